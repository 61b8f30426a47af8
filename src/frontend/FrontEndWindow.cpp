/*
 * Gives the front-end windows one shared set of load, input and draw steps over a CUIBase's
 * control lists. A press or release must first pass FrontEndTakeMouse, which claims the mouse in
 * the shared CMouseHandler, and only then reaches the controls in ascending index order. Hovering
 * skips that gate, so it neither needs nor changes the claim.
 */
#include "frontend/FrontEndWindow.h"

#include "core/ServiceHub.h"
#include "platform/win32/Module.h"
#include "platform/win32/Process.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIBase.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUITextureMgr.h"

FrontEndHooks& GetFrontEndHooks() {
    static FrontEndHooks hooks = [] {
        FrontEndHooks defaults;
        defaults.openPage = [](const std::string& address) { win32::ShellExecuteOpen(address); };
        return defaults;
    }();
    return hooks;
}

std::string FrontEndProgramFolder() {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    return textures ? textures->GetProgramFolder() : win32::GetModuleFolder();
}

bool LoadFrontEndLayout(CUIBase& window, const char* fileName) {
    // The literal begins with the separator, so the folder is expected without a trailing one. The
    // joined string is a temporary that lives until the call returns.
    if (!window.LoadUIFile((FrontEndProgramFolder() + "\\bitmaps\\interface4\\UI\\" + fileName).c_str())) {
        window.m_Openable = 0;
        return false;
    }
    window.ArrangeControls();
    return true;
}

int FrontEndControlIndex(const CUIBase& window, const CUIControlBase* control) {
    return window.GetControlIndex(control);
}

bool FrontEndTakeMouse(CUIBase& window) {
    if (!window.IsMouseOver()) return false;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // A missing mouse handler does not block the window: being under the mouse is then enough.
    if (mouse && mouse->IsUITookMouse()) return false;
    if (mouse) mouse->SetUITookMouse(true);
    return true;
}

bool FrontEndLButtonDown(CUIBase& window) {
    if (!FrontEndTakeMouse(window)) return false;
    for (int i = 0; i < window.GetControlCount(); ++i)
        if (CUIControlBase* control = window.GetControl(i); control && control->OnLButtonDown()) break;
    return true;
}

bool FrontEndLButtonUp(CUIBase& window, int& clicked) {
    clicked = -1;
    if (!FrontEndTakeMouse(window)) return false;
    // The loop ends once clicked holds an index: if controls 0 and 1 refuse and 2 reports a click,
    // clicked is 2 and control 3 is not asked. A true return with -1 means the window took the
    // mouse but no control was clicked.
    for (int i = 0; i < window.GetControlCount() && clicked < 0; ++i)
        if (CUIControlBase* control = window.GetControl(i); control && control->OnLButtonUp()) clicked = i;
    return true;
}

void FrontEndHoverControls(CUIBase& window) {
    for (int i = 0; i < window.GetControlCount(); ++i)
        if (CUIControlBase* control = window.GetControl(i)) control->OnMouseHover();
}

void DrawFrontEndBackControls(CUIBase& window) {
    for (int i = 0; i < window.GetBackControlCount(); ++i) window.DrawControl(window.GetBackControl(i));
}

void DrawFrontEndControls(CUIBase& window) {
    DrawFrontEndBackControls(window);
    for (int i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(i));
}

void PlayFrontEndSound(const char* fileName) {
    Services().Sound().PlayInterfaceSound(fileName);
}

void RequestClientQuit() {
    if (CUIMsgBoxMgrHooks& hooks = CUIMsgBoxMgr::Hooks(); hooks.requestQuit) hooks.requestQuit();
}

const char* FrontEndText(int32_t id) {
    return GameText(id);
}
