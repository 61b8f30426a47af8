#pragma once
// The menu explain window (window 44): a one-text description of a main-menu function with the menu
// button's icon. Callers store the function's window id and the icon's interface picture (held by its
// handle) with SetMenu before opening it; a caller that only knows the window id stores it in m_Values[0].
#include <cstdint>
#include <string>

#include "core/ResHandle.h"
#include "windows/market/CExplainWindow.h"

class CMenuExplain : public CExplainWindow {
public:
    static constexpr int32_t kWindowId = 44;
    static constexpr int kControlCount = 5;
    static constexpr const char* kLayoutFile = "Explain_Window.ui";

    explicit CMenuExplain(CUIWindowMgr* windows);
    ~CMenuExplain() override;

    static CMenuExplain* Find(CUIWindowMgr* windows);
    // The description of a menu window id; false for ids without one.
    static bool DescriptionOf(int32_t windowId, std::string& text);

    void SetMenu(int32_t windowId, ResHandle icon);
    int32_t GetMenuWindowId() const { return m_MenuWindowId; }
    const std::string& GetDescription() const { return m_Description; }

    void Show() override;
    void Hide() override;
    void Draw() override;

private:
    int32_t m_MenuWindowId = -1;
    ResHandle m_Icon;
    std::string m_Description;
};

// What a menu button or quick slot does on a right-click: the icon must name a picture, then the
// window gets the pair, "openwindow.wav" plays and window 44 opens. False when nothing opened.
bool OpenMenuExplain(CUIWindowMgr* windows, int32_t menuWindowId, ResHandle icon);
