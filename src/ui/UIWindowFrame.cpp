/*
 * Loads window layouts from disk or from bytes read earlier, builds the nine-piece frames around
 * windows, and moves and closes windows for the mouse. The loaders share one rule: a window whose
 * layout does not have the expected number of controls gets m_Openable 0 and is not arranged.
 * LoadFramedLayout chains load, count check and frame, while both drag helpers turn the mouse
 * position back into a corner and snap it to the screen before moving the window.
 */
#include "ui/UIWindowFrame.h"

#include <string>

#include "core/ServiceHub.h"
#include "platform/win32/Module.h"
#include "ui/CUIBase.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIScreen.h"

// Pieces 0, 4 and 8 lie on the diagonal of the three by three grid, so together they give the
// width of each column and the height of each row. Pieces in the same row or column are taken to
// match them.
std::unique_ptr<CUIFlexibleSizeWindow> CreateNinePieceFrame(CUIControlBase* const (&pieces)[9], int x, int y,
                                                            int width, int height) {
    for (CUIControlBase* piece : pieces)
        if (!piece) return nullptr;
    auto frame = std::make_unique<CUIFlexibleSizeWindow>();
    frame->Init(x, y, width, height, pieces[0]->m_Width2, pieces[4]->m_Width2, pieces[8]->m_Width2,
                pieces[0]->m_Height2, pieces[4]->m_Height2, pieces[8]->m_Height2);
    // Without a texture manager the handles stay as constructed and the frame is still returned,
    // so a non-null frame does not prove that its pictures were found.
    ResHandle images[9];
    if (CUITextureMgr* textures = CUITextureMgr::GetInstance())
        for (int i = 0; i < 9; ++i) images[i] = textures->GetTexture(pieces[i]->GetImageTextureId());
    frame->SetFrameImages(images);
    return frame;
}

std::unique_ptr<CUIFlexibleSizeWindow> CreateWindowFrame(const CUIBase& window) {
    CUIControlBase* pieces[9];
    for (int i = 0; i < 9; ++i) pieces[i] = window.GetBackControl(i);
    return CreateNinePieceFrame(pieces, window.m_X, window.m_Y, window.m_Width, window.m_Height);
}

namespace {

// The texture manager's program folder comes first; the module's own folder stands in while no
// manager exists.
std::string FrameLayoutPath(const char* fileName) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    const std::string folder = textures ? textures->GetProgramFolder() : win32::GetModuleFolder();
    return folder + "\\bitmaps\\interface4\\UI\\" + fileName;
}

// Controls are reached by index, so a layout with another count could put a different control
// behind each number. Arranging is therefore skipped and the window marked instead.
bool FrameKeepCounted(CUIBase& window, int controlCount) {
    if (window.GetControlCount() != controlCount) {
        window.m_Openable = 0;
        return false;
    }
    window.ArrangeControls();
    return true;
}

}  // namespace

void LoadWindowLayout(CUIBase& window, const char* fileName) {
    window.LoadUIFile(FrameLayoutPath(fileName).c_str());
}

bool ReadWindowLayout(const char* fileName, WindowLayoutBytes& layout) {
    layout.path = FrameLayoutPath(fileName);
    return CUIBase::ReadUIFile(layout.path.c_str(), layout.data);
}

// A failed load returns before the count is looked at, so a partly loaded layout cannot pass by
// having the right number of controls.
bool LoadCountedLayout(CUIBase& window, const WindowLayoutBytes& layout, int controlCount) {
    if (!window.LoadUIFileFromMemory(layout.data.data(), layout.data.size(), layout.path.c_str())) {
        window.m_Openable = 0;
        return false;
    }
    return FrameKeepCounted(window, controlCount);
}

bool LoadCountedLayout(CUIBase& window, const char* fileName, int controlCount) {
    LoadWindowLayout(window, fileName);
    return FrameKeepCounted(window, controlCount);
}

// The flag is set here as well because the count can be right while one of the nine background
// pieces is missing.
std::unique_ptr<CUIFlexibleSizeWindow> LoadFramedLayout(CUIBase& window, const char* fileName,
                                                        int controlCount) {
    std::unique_ptr<CUIFlexibleSizeWindow> frame;
    if (LoadCountedLayout(window, fileName, controlCount)) frame = CreateWindowFrame(window);
    if (!frame) window.m_Openable = 0;
    return frame;
}

// On a 1024 wide screen a 200 wide window at x 820 ends at 1020, past 1014, and moves to 824; at x
// 814 it ends at 1014 exactly and stays. The near edge is tested first, so a position of 9 or less
// becomes 0 whatever the size.
void SnapWindowPosToScreen(int& x, int& y, int width, int height) {
    if (x <= 9)
        x = 0;
    else if (x + width > g_UIScreenWidth - 10)
        x = g_UIScreenWidth - width;
    if (y <= 9)
        y = 0;
    else if (y + height > g_UIScreenHeight - 10)
        y = g_UIScreenHeight - height;
}

// Without an input device the two offsets keep their earlier values, so the caller should have
// initialised them.
void GrabWindow(const CUIBase& window, int& dragX, int& dragY) {
    if (const InputDeviceClass* input = InputDeviceClass::GetInstance()) {
        dragX = input->GetMouseX() - window.m_X;
        dragY = input->GetMouseY() - window.m_Y;
    }
}

void FollowDragHandle(CUIBase& window, const CUIControlBase* handle, int dragX, int dragY) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input || !handle || !handle->m_Pressed) return;
    int x = input->GetMouseX() - dragX, y = input->GetMouseY() - dragY;
    SnapWindowPosToScreen(x, y, window.m_Width, window.m_Height);
    window.SetPosition(x, y);
}

// An inactive drag is folded into the missing input case, so callers may call this on every mouse
// move without testing m_Active.
void WindowDrag::Follow(CUIBase& window) const {
    const InputDeviceClass* input = m_Active ? InputDeviceClass::GetInstance() : nullptr;
    if (!input) return;
    int x = input->GetMouseX() - m_GrabX, y = input->GetMouseY() - m_GrabY;
    SnapWindowPosToScreen(x, y, window.m_Width, window.m_Height);
    window.SetPosition(x, y);
}

void CloseWithClick(CUIBase& window, CUIWindowMgr* windows) {
    Services().Sound().PlayInterfaceSound("click.wav");
    if (windows)
        windows->CloseWindowById(window.GetId());
    else
        window.Hide();
}

void SetControlText(CUIBase& window, int index, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index))) box->SetText(text);
}
