#pragma once

#include "ui/CUIWindowMgr.h"

// A window built with no arguments; one the table gives a screen rectangle takes it after its layout.
template <typename T>
void RegisterDefaultWindowClass(const char* name) {
    CUIWindowMgr::RegisterWindowClass(
        name, [](CUIWindowMgr&, int32_t, const CUIWindowMgr::WindowRect& r, uint32_t) -> CUIBase* {
            T* window = new T();
            if (r.given) window->SetRect(r.x, r.y, r.width, r.height);
            return window;
        });
}
