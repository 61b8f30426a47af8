#pragma once
// The watch (window 319): one line with the date and time of the game clock, built when the server sends
// its time and once a minute after that. The crafting windows read the time it last showed.
#include <cstdint>
#include <string>

#include "ui/CUIBase.h"

class CUIWindowMgr;

class CUIWatch : public CUIBase {
public:
    static constexpr int32_t kWindowId = 319;
    static constexpr int kControlCount = 2;
    static constexpr int kFrame = 0;
    static constexpr int kTimeText = 1;
    static constexpr size_t kTextSize = 128;

    explicit CUIWatch(CUIWindowMgr* windows);

    // The window of the running client, null when there is none (feature 166 off).
    static CUIWatch* Find();
    // The line for a clock time: year, month, day, hour and minute, each followed by its unit word, at
    // most kTextSize - 1 bytes and never ending in half a double-byte character.
    static std::string ComposeTimeText(int64_t seconds);

    // Takes the timer's clock time and builds the line again, open or not.
    void UpdateTime();
    int64_t GetTime() const { return m_ShownTime; }
    const char* GetTimeText() const { return m_TimeText; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    CUIWindowMgr* m_pWindows;
    int64_t m_ShownTime = 0;
    char m_TimeText[kTextSize] = {};
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};
