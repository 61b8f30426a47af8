#pragma once
// The production action window (window 321): during a red-box event, the action the server asks for
// and its action item's icon, with a 3-second timer bar. The gauge opens, places and closes it.
#include <cstdint>
#include <string>

#include "core/ResHandle.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;

class CUIProductionAction : public CUIBase {
public:
    static constexpr int32_t kWindowId = 321;
    static constexpr int kControlCount = 4;
    static constexpr int kText = 0, kIcon = 1, kTimerBar = 2, kSeconds = 3;
    static constexpr uint32_t kBarMs = 3000;
    static constexpr const char* kLayoutFile = "08_Made_3.ui";

    explicit CUIProductionAction(CUIWindowMgr* windows);
    ~CUIProductionAction() override;

    static CUIProductionAction* Find(CUIWindowMgr* windows);

    void SetAction(ResHandle icon, const std::string& text);
    void Draw() override;
    void Show() override;
    void Hide() override;
    bool CanOpen() override { return m_Openable != 0; }

    ResHandle GetIcon() const { return m_Icon; }

private:
    void DrawTimerBar();

    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    uint32_t m_StartTime = 0;
    ResHandle m_Icon;
    int32_t m_Sound = 0;
};
