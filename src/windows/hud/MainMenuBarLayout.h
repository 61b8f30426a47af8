#pragma once
// What the layout file and the restored screen icons need of the main menu bar (window 0). The menu
// bar implements it; the main interface finds it on the window manager's menu bar (a bar whose layout
// is missing still answers).
#include <cstdint>

#include "core/ResHandle.h"

class MainMenuBarLayout {
public:
    virtual ~MainMenuBarLayout() = default;
    virtual bool IsCollapsed() const = 0;
    virtual void SetCollapsed(bool collapsed) = 0;
    // The hover and the normal picture of the menu button that opens the window; empty when none.
    virtual ResHandle GetWindowButtonImage(int32_t windowId) const = 0;
    virtual ResHandle GetWindowButtonImage2(int32_t windowId) const = 0;
};
