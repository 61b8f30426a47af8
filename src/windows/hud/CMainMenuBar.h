#pragma once
// The menu bar at the lower left of the screen (window 0): a start button and a strip of window
// buttons that slides out to its right and back in over half a second. A click on a window button
// toggles that window, a right click opens its explanation popup, and dragging a button out of the
// bar makes a shortcut icon of that window. The expanded flag is what the per-character layout file
// keeps for window 0.
#include <cstdint>
#include <string>

#include "core/ResHandle.h"
#include "ui/CUIBase.h"
#include "windows/hud/MainMenuBarLayout.h"

class CUIIcon;
class CUIWindowMgr;
struct CUIIconData;

class CMainMenuBar : public CUIBase, public MainMenuBarLayout {
public:
    static constexpr int32_t kWindowId = 0;
    static constexpr int kControlCount = 19;
    static constexpr float kSlideSeconds = 0.5f;
    // The layout's flag that lets the window take any size; without it the bar keeps its own.
    static constexpr int32_t kResizableLayout = 1;
    static constexpr uint32_t kShortcutKind = 0x200000;
    static constexpr int kShortcutSize = 32;
    static constexpr int32_t kExplainWindow = 44;
    static constexpr int32_t kNoWindow = -1;

    // Control indexes, bound to the layout's CO_ names.
    enum Control : int {
        kMovingImage = 0,
        kStartMenu = 1,
        kClose = 2,
        kCharInfo = 3,
        kInventory = 4,
        kSkill = 5,
        kQuest = 6,
        kQuickSlot = 7,
        kParty = 8,
        kGuild = 9,
        kClientStoreSearch = 10,
        kAction = 11,
        kFindFriend = 12,
        kGmRequest = 13,
        kChatWindow = 14,
        kOption = 15,
        kRestart = 16,
        kExit = 17,
        kOpen = 18,
    };
    static constexpr int kFirstWindowButton = kCharInfo;
    static constexpr int kLastWindowButton = kExit;

    // The control names in index order.
    static const char* const kControlNames[kControlCount];

    CMainMenuBar(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CMainMenuBar() override;

    // Expanded: every control but CO_OPEN takes part; collapsed: only CO_STARTMENU and CO_OPEN.
    void SetExpanded(bool expanded);
    bool IsExpanded() const { return m_Expanded; }
    // The same flag seen from the other side, as the layout loader names it.
    void SetCollapsed(bool collapsed) override { SetExpanded(!collapsed); }
    bool IsCollapsed() const override { return !m_Expanded; }
    bool IsSliding() const { return m_Sliding; }
    float GetSlideTime() const { return m_SlideTime; }

    // The window a control index opens; kNoWindow for other controls and out-of-range indexes.
    int32_t GetButtonWindowId(int index) const;
    // The normal (image child 0) and hover (child 1) pictures of the window button bound to that
    // window; the null handle when no window button opens it.
    ResHandle GetButtonImage(int32_t windowId) const;
    ResHandle GetButtonHoverImage(int32_t windowId) const;
    // The layout loader's names for them: the hover picture, then the normal one.
    ResHandle GetWindowButtonImage(int32_t windowId) const override { return GetButtonHoverImage(windowId); }
    ResHandle GetWindowButtonImage2(int32_t windowId) const override { return GetButtonImage(windowId); }

    // A new shortcut icon of the window button at the index (owned by the caller), or null when
    // the index is not a window button or its window does not exist.
    CUIIcon* CreateShortcutIcon(int index);
    void SetCursorToButtonImage(int index);
    // The record a shortcut icon of the window points at; lives as long as the process, so icons
    // restored from a layout file or kept by the icon layer never outlive it.
    static CUIIconData* ShortcutData(int32_t windowId);

    void InitControlNames() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;
    int32_t GetControlIndexByName(std::string name) override;

private:
    bool IsWindowButton(int index) const { return index >= kFirstWindowButton && index <= kLastWindowButton; }
    // Whether the control takes mouse events and is drawn in the current state.
    bool TakesPart(int index) const;
    void StartSlide();
    void DrawSlide();
    // Index of the first taking-part control whose operation takes the event; -1 when none.
    int FirstTaker(bool (CUIControlBase::*operation)());
    bool ClickWindowButton(int index);
    ResHandle ButtonImage(int32_t windowId, int child) const;
    ResHandle ControlImage(int index, int child) const;
    void FillWindowIds();

    CUIWindowMgr* m_pWindows;
    bool m_Expanded = true;
    bool m_Sliding = false;
    float m_SlideTime = 0.0f;
    float m_SlideDuration = kSlideSeconds;
    int32_t m_ButtonWindowIds[kControlCount];
};
