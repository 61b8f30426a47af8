#pragma once
// The on-screen displays of the area-occupation war: the state display (283) that shows a picture for
// six seconds, the points window (192) and the score board (282) that runs inside the guild-war zone.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"
#include "ui/UIControlDraw.h"
#include "ui/UIWindowFrame.h"

// True while the local player stands in the guild-war zone (false without a player or region map).
bool LocalPlayerInGuildWarZone();
// The clock every countdown and display time of the war reads (seconds).
double AreaWarClock();
// Sends a one-byte request of the war family (the byte carries no value and is sent as 0).
bool SendAreaWarRequest(uint16_t id, uint8_t value = 0);

// A window whose text boxes keep their texts also without a layout (the tests and a missing file).
class CAreaWarTextWindow : public CUIBase {
public:
    using CUIBase::CUIBase;
    // The controls move with the window.
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    void SetFieldText(int control, const std::string& text);
    std::string GetFieldText(int control) const;

private:
    std::map<int, std::string> m_Fields;
};

class CUIAreaOccupyGuildWar_StateDisplayer : public CUIBase {
public:
    static constexpr int32_t kWindowId = 283;
    static constexpr int kControlCount = 9;
    static constexpr double kShowSeconds = 6.0;

    CUIAreaOccupyGuildWar_StateDisplayer();
    static CUIAreaOccupyGuildWar_StateDisplayer* Find();

    void SetWarPhase(int32_t phase);
    void ShowNoticeA();
    void ShowNoticeB();
    int32_t GetPicture() const { return m_Picture; }
    double GetShowTime() const { return m_ShowTime; }

    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Hide() override;

private:
    void SetPicture(int32_t index);
    bool Expired() const;

    int32_t m_Picture = -1;
    double m_ShowTime = 0.0;
};

class CUIAreaOccupyGuildWarCurPoint : public CAreaWarTextWindow {
public:
    static constexpr int32_t kWindowId = 192;
    static constexpr int kControlCount = 8;
    static constexpr uint16_t kPointsRequest = 0x2218;

    CUIAreaOccupyGuildWarCurPoint();
    static CUIAreaOccupyGuildWarCurPoint* Find();

    // The 35-byte reply with result 0.
    void OnPoints(const uint8_t* block, size_t size);

    void Show() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;

private:
    WindowDrag m_Drag;
};

class CUIAreaOccupyGuildWarScore : public CAreaWarTextWindow {
public:
    static constexpr int32_t kWindowId = 282;
    static constexpr int kControlCount = 14;
    static constexpr int kRows = 10;
    static constexpr int kFirstRowButton = 5;
    static constexpr int kRowButtons = 9;
    static constexpr float kAlertSeconds = 20.0f;

    CUIAreaOccupyGuildWarScore();
    static CUIAreaOccupyGuildWarScore* Find();

    // The first row whose key has that type word (the id is not compared); kRows when none.
    int FindRow(uint32_t typeWord, uint32_t id) const;
    void SetRowVisible(int row, bool visible);
    bool IsRowVisible(int row) const;
    int CountVisibleRows();
    void SetOwnedCount(int32_t n);
    void SetCounter(int32_t n);
    int32_t GetCounter() const { return m_Counter; }
    int32_t GetOwnedCount() const { return m_Owned; }
    void Reset();
    void OnWarStatus(int32_t remainingSeconds);
    void LoadAreaObjects();
    void ClearBlinkTimers();
    // A row outside 0-9 (a key found in no row) is ignored.
    void SetBlinkTimer(int row, float seconds);
    float GetBlinkTimer(int row) const;
    void SetRowKey(int row, const HalixID2& key);
    const HalixID2& GetRowKey(int row) const { return m_Keys[static_cast<size_t>(row)]; }
    // Whole seconds left of the war, never below 0.
    int32_t GetSecondsLeft() const;
    static std::string FormatCountdown(int32_t seconds);

    void Show() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;

private:
    void SetFieldMoney(int control, int64_t value);

    WindowDrag m_Drag;

    std::array<HalixID2, kRows> m_Keys{};
    std::array<float, kRows> m_Blink{};
    int32_t m_RemainingSeconds = 0;
    double m_ReceivedAt = 0.0;
    int32_t m_Counter = 0;
    int32_t m_Owned = 0;
    UIPulse m_BlinkPulse;
};
