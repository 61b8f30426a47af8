/*
 * Implements the tutorial's windows on one base class that loads a layout, anchors it to the
 * screen and passes button releases to OnControlUp, which windows with several buttons override.
 * The mouse hint and the picture dialogs count the time since Show and ask the window manager to
 * close them when it runs out, while the macro cursor counts draw calls instead. A small animation
 * object, used by two of the windows, picks which picture control is drawn. Registration at the
 * end gives the window manager a factory for each class.
 */
#include "windows/quest/CUITutorialWindows.h"

#include <cmath>

#include "entity/CPlayer.h"
#include "render/HalixTexture.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/npc/PortalWarps.h"
#include "windows/quest/CTutorialMgr.h"
#include "world/CRegionAttrMap.h"

namespace {

// Ends in a backslash because a bare file name is appended to it.
constexpr const char* kTutorialInterfaceFolder = "\\bitmaps\\interface4\\Tutorial\\";
constexpr int kTutorialAnchorLeft = 3;
constexpr int kTutorialAnchorCentre = 4;
constexpr int kTutorialAnchorRight = 5;

// Keeps bad time steps out of the counters. A NaN once added would stay there and make every later
// closing test false, a negative step would prolong the display, and an infinite one would end it
// at once.
bool TutorialElapsedOk(float elapsed) {
    return std::isfinite(elapsed) && elapsed >= 0.0f;
}

}  // namespace

// An anchor of 0 keeps the position from the layout. The shift is added after anchoring, so it
// counts from the anchored place, and the controls are arranged last, when the position is final.
CUITutorialWindow::CUITutorialWindow(int32_t id, CUIWindowMgr* windows, const char* layout, int32_t anchor,
                                     int shiftX, bool draggable, int closeControl)
    : CUIBase(id), m_pWindows(windows), m_Draggable(draggable), m_CloseControl(closeControl) {
    LoadWindowLayout(*this, layout);
    if (anchor != 0) ApplyAnchor(anchor);
    m_X += shiftX;
    ArrangeControls();
}

bool CUITutorialWindow::OnLButtonDown() {
    // The result is the index of the control that took the click, or negative for none. Control 0
    // doubles as the drag handle in windows that may be dragged.
    const int pressed = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (pressed == 0 && m_Draggable) {
        m_Drag.Begin(*this);
    }
    return pressed >= 0;
}

// Unlike the press, the release goes to every control, not just up to the first that takes it. The
// result is false even when a button has acted, so callers can't use it to tell whether the click
// was used.
bool CUITutorialWindow::OnLButtonUp() {
    m_Drag.End();
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (control && control->OnLButtonUp()) OnControlUp(i);
    }
    return false;
}

bool CUITutorialWindow::OnMouseMove() {
    m_Drag.Follow(*this);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CUITutorialWindow::IsMouseOver() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return false;
    const int x = input->GetMouseX(), y = input->GetMouseY();
    // Right and bottom edges are outside: a window at x 100 with width 50 covers 100 to 149.
    return x >= m_X && x < m_X + m_Width && y >= m_Y && y < m_Y + m_Height;
}

void CUITutorialWindow::Draw() {
    DrawControls();
}

void CUITutorialWindow::DrawControls() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

// The default handles just the one close button. An override replaces this, so m_CloseControl has
// no effect there unless the override checks it.
void CUITutorialWindow::OnControlUp(int index) {
    if (index == m_CloseControl) CloseSelf();
}

void CUITutorialWindow::CloseSelf() {
    if (m_pWindows)
        m_pWindows->CloseWindowById(m_Id);
    else
        Hide();
}

// The mouse animation.

void TutorialMouseAnimation::SetModeIndex(int32_t index) {
    // Each row is a pair: the first value applies in even seconds, the second in odd ones. Row 4
    // holds 2 twice and so shows a steady picture, while row 0 alternates between 1 and 0.
    static constexpr int32_t kModes[5][2] = {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 2}};
    if (index >= 0 && index < 5) {
        m_ModeA = kModes[index][0];
        m_ModeB = kModes[index][1];
    } else {
        // Both values 0 give frame 2 all the time.
        m_ModeA = m_ModeB = 0;
    }
}

void TutorialMouseAnimation::SetMouseMode(const std::string& name) {
    const auto found = m_ModeNames.find(name);
    // An unknown name becomes -1, which SetModeIndex treats as out of range.
    SetModeIndex(found == m_ModeNames.end() ? -1 : found->second);
}

void TutorialMouseAnimation::Advance(float elapsed) {
    m_AnimTime += elapsed;
    // Converting a float too large for int32_t is undefined, so the seconds fall back to 0 well
    // before that limit.
    m_AnimSeconds = m_AnimTime < 2.0e9f ? static_cast<int32_t>(m_AnimTime) : 0;
    // The first two controls aren't animation pictures, hence the 2. With row 1, {2, 0}, a time of
    // 0.4 is second 0 and gives frame 4; 1.2 is second 1 and gives frame 2. The table's values 0
    // to 3 keep the frame within 2 to 5.
    m_Frame = (m_AnimSeconds % 2 == 0 ? m_ModeA : m_ModeB) + 2;
}

CUITutorialMouse::CUITutorialMouse(CUIWindowMgr* windows)
    : CUITutorialWindow(kWindowId, windows, "07_Screen_Dlg_Mouse.ui", kTutorialAnchorLeft, 40, false, 0) {}

void CUITutorialMouse::Update(float elapsedSeconds) {
    if (!TutorialElapsedOk(elapsedSeconds)) return;
    m_Animation.Advance(elapsedSeconds);
    m_ShownTime += elapsedSeconds;
    // Closes once the full 5 seconds are reached. The request is repeated on later updates until
    // Show resets the time.
    if (5.0f - m_ShownTime <= 0.0f && m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

void CUITutorialMouse::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // Controls 0 and 1 are always drawn, plus the one picture the animation has chosen. The other
    // pictures share the layout but are skipped.
    for (int i = 0; i < GetControlCount() && i <= 5; ++i)
        if (i < 2 || i == m_Animation.m_Frame) DrawControl(GetControl(i));
}

void CUITutorialMouse::Show() {
    // Without this reset a window shown a second time would still carry its old time and ask to be
    // closed on its next update.
    m_ShownTime = 0.0f;
    m_Animation.Reset();
    CUIBase::Show();
}

CUITutorialHelpChange::CUITutorialHelpChange(CUIWindowMgr* windows)
    : CUITutorialWindow(kWindowId, windows, "07_Help_Change.ui", kTutorialAnchorLeft, 100, false, 0) {}

CUITutorialHelpMark::CUITutorialHelpMark(CUIWindowMgr* windows)
    : CUITutorialWindow(kWindowId, windows, "07_Help_Mark.ui", kTutorialAnchorCentre, 0, true, 1) {}

CUITutorialWorld::CUITutorialWorld(CUIWindowMgr* windows)
    : CUITutorialWindow(kWindowId, windows, "07_Zerav_World.ui", kTutorialAnchorLeft, 50, true) {
    // The lists are filled once, at creation. Both ends of a range are included, so each list asks
    // for 19 texts.
    FillListFromTexts(kUpperList, 1920001, 1920019);
    FillListFromTexts(kLowerList, 1920021, 1920039);
}

void CUITutorialWorld::FillListFromTexts(int control, int32_t firstText, int32_t lastText) {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(control));
    if (!list) return;
    for (int32_t id = firstText; id <= lastText; ++id) {
        const char* text = GameText(id);
        // Missing or empty texts add no row, so gaps in the number range leave no blank lines.
        if (text && *text) list->AddText(text, 13, 0, 15, 0, 0, 2);
    }
    list->SetRect(list->m_X, list->m_Y, list->m_Width, list->m_Height);
    list->SetTopRow(0);
}

void CUITutorialWorld::ClearList(int control) {
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(control))) list->Clear();
}

void CUITutorialWorld::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

void CUITutorialWorld::OnControlUp(int index) {
    // Controls 1 and 3 just close the window; control 4 first opens the confirmation and then
    // closes this window. Releases on other controls do nothing.
    if (index == 1 || index == 3) {
        CloseSelf();
    } else if (index == 4) {
        if (m_pWindows) m_pWindows->OpenWindowById(kConfirmWindow, 0);
        CloseSelf();
    }
}

// Screen dialogs.

CUITutorialScreenDlg::CUITutorialScreenDlg(int32_t id, CUIWindowMgr* windows, const char* layout,
                                           int pictureBox, const RECT& source, bool spriteAtCreation,
                                           float lifetime)
    : CUITutorialWindow(id, windows, layout, kTutorialAnchorRight, -50, false, 0),
      m_PictureBox(pictureBox),
      m_Source(source),
      m_Lifetime(lifetime) {
    // DrawPicture looks for a texture only once this object exists. Here it is still empty, so
    // creating it shows nothing by itself.
    if (spriteAtCreation) m_Sprite = std::make_unique<HalixTexture>();
}

CUITutorialScreenDlg::~CUITutorialScreenDlg() = default;

void CUITutorialScreenDlg::LoadPicture(const std::string& file, int32_t mode) {
    // Without the tutorial manager the call changes nothing, and an earlier picture stays.
    if (!CTutorialMgr::GetInstance()) return;
    m_PictureFromFile = mode;
    if (mode != 0) {
        // A non-zero mode loads into a new object, dropping the previous picture. Mode 0 goes
        // through the texture manager and keeps only a handle, which is null if there is no such
        // manager.
        m_Sprite = std::make_unique<HalixTexture>();
        CTutorialMgr::LoadPicture(*m_Sprite, file);
        return;
    }
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    m_PictureHandle =
        textures ? textures->LoadTexture(textures->GetProgramFolder() + kTutorialInterfaceFolder + file,
                                         CUITextureMgr::kLoadParameter)
                 : ResHandle();
}

void CUITutorialScreenDlg::Update(float elapsedSeconds) {
    if (!TutorialElapsedOk(elapsedSeconds)) return;
    m_ShownTime += elapsedSeconds;
    // Uses the lifetime and id given to the constructor, so dialogs that differ only in these need
    // no Update of their own.
    if (m_Lifetime - m_ShownTime <= 0.0f && m_pWindows) m_pWindows->RequestCloseWindow(m_Id);
}

void CUITutorialScreenDlg::Draw() {
    DrawControls();
    DrawPicture();
}

void CUITutorialScreenDlg::Show() {
    m_ShownTime = 0.0f;
    CUIBase::Show();
}

void CUITutorialScreenDlg::DrawPicture() {
    if (!m_Sprite) return;
    // The box control supplies only the position; how much of the texture is shown comes from
    // m_Source.
    const CUIControlBase* box = GetControl(m_PictureBox);
    if (!box) return;
    HalixTexture* texture = nullptr;
    if (m_PictureFromFile != 0)
        texture = m_Sprite->GetTexture() ? m_Sprite.get() : nullptr;
    else if (!m_PictureHandle.IsNull())
        texture = GetUI2DBatcher().GetTexture(m_PictureHandle);
    if (!texture) return;
    // The colour's fourth component is passed first, followed by the other three in order.
    GetUI2DBatcher().DrawTextureRectColorEx(texture, &m_Source, box->m_X, box->m_Y, m_Colour[3], m_Colour[0],
                                            m_Colour[1], m_Colour[2], 2, 0.0f, 1.0f);
}

CUITutorialScreenDlg1::CUITutorialScreenDlg1(CUIWindowMgr* windows)
    : CUITutorialScreenDlg(kWindowId, windows, "07_Screen_Dlg_1.ui", 1, RECT{0, 5, 256, 342}, true, 5.0f) {}

CUITutorialScreenDlg2::CUITutorialScreenDlg2(CUIWindowMgr* windows)
    : CUITutorialScreenDlg(kWindowId, windows, "07_Screen_Dlg_2.ui", 1, RECT{0, 5, 342, 256}, false, 5.0f) {}

CUITutorialScreenDlg3::CUITutorialScreenDlg3(CUIWindowMgr* windows)
    : CUITutorialScreenDlg(kWindowId, windows, "07_Screen_Dlg_3.ui", 6, RECT{0, 5, 197, 217}, false, 10.0f) {}

// Replaces the base version and measures the 10 seconds on the animation's clock, so m_Lifetime
// isn't consulted here.
void CUITutorialScreenDlg3::Update(float elapsedSeconds) {
    if (!TutorialElapsedOk(elapsedSeconds)) return;
    m_Animation.Advance(elapsedSeconds);
    m_ShownTime += elapsedSeconds;
    if (10.0f - m_Animation.m_AnimTime <= 0.0f && m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

void CUITutorialScreenDlg3::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // The loop ends at control 5, so control 6, the picture's box, is never drawn itself and only
    // marks where DrawPicture puts the picture.
    for (int i = 0; i < GetControlCount() && i <= 5; ++i)
        if (i < 2 || i == m_Animation.m_Frame) DrawControl(GetControl(i));
    DrawPicture();
}

void CUITutorialScreenDlg3::Show() {
    m_Animation.Reset();
    CUITutorialScreenDlg::Show();
}

// The macro cursor.

CUITutorialMacroMouse::CUITutorialMacroMouse(CUIWindowMgr* windows)
    : CUITutorialWindow(kWindowId, windows, "07_Cuser_Mecro.ui", 0, 0, false) {
    // The layout's centre has to be taken before the next line overwrites the size. SetPosition
    // comes last and decides the final place around that centre.
    const int centreX = m_X + m_Width / 2, centreY = m_Y + m_Height / 2;
    m_Width = m_Height = kSize;
    ApplyAnchor(kTutorialAnchorCentre);
    SetPosition(centreX, centreY);
}

void CUITutorialMacroMouse::Draw() {
    // Moves half a step per draw and wraps after 3.5. From 0 the values 0.5, 1.0, 1.5 up to 3.5
    // and back to 0 pick controls 0, 1, 1, 2, 2, 3, 3, 0, so each picture lasts two draws and a
    // cycle eight. The speed therefore follows the frame rate.
    m_Phase = m_Phase < 3.5f ? m_Phase + 0.5f : 0.0f;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    if (CUIControlBase* picture = GetControl(static_cast<int>(m_Phase))) DrawControl(picture);
    // Counts draws, not seconds. Set to 2, it drops to 1 and 0 on two draws and the third asks for
    // the close. A negative value leaves the cursor up with no limit.
    if (m_HideCountdown > 0)
        --m_HideCountdown;
    else if (m_HideCountdown == 0 && m_pWindows)
        m_pWindows->RequestCloseWindow(kWindowId);
}

void CUITutorialMacroMouse::Hide() {
    CUIBase::Hide();
    ApplyAnchor(kTutorialAnchorCentre);
    SetPosition(0, 0);
    m_Phase = 0.0f;
    // Negative turns the countdown off, so the next showing has no limit until a new count is set.
    m_HideCountdown = -2;
}

// Takes the centre of the cursor, not its top left corner as the other windows do, and forces the
// fixed size on every call.
void CUITutorialMacroMouse::SetPosition(int x, int y) {
    m_Width = m_Height = kSize;
    m_X = x - kSize / 2;
    m_Y = y - kSize / 2;
    ArrangeControls();
}

CUITutorialConfirm::CUITutorialConfirm(CUIWindowMgr* windows)
    : CUITutorialWindow(kWindowId, windows, "07_tutoconfirm.ui", kTutorialAnchorCentre, 0, false) {}

void CUITutorialConfirm::OnControlUp(int index) {
    if (index == 1) {
        CloseSelf();
    } else if (index == 0) {
        // The window closes whether or not the warp follows. The warp needs a local player, a
        // region map and a position inside areas 191 to 194; otherwise accepting only closes the
        // window.
        CloseSelf();
        const CPlayer* player = CPlayer::GetLocalPlayer();
        CRegionAttrMap* regions = GetRegionAttrMap();
        if (player && regions && regions->IsInAreas191To194(player->GetScenePosition()))
            WarpToClassStartPortal();
    }
}

void RegisterTutorialWindows() {
    // Wraps a one-argument maker in the longer signature the window manager expects. The id,
    // rectangle and last argument are dropped, since these windows take their id from their
    // constructors and their place from layout and anchor.
    const auto add = [](const char* name, auto make) {
        CUIWindowMgr::RegisterWindowClass(
            name,
            [make](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
                return make(&manager);
            });
    };
    add("CUITutorialMouse", [](CUIWindowMgr* m) -> CUIBase* { return new CUITutorialMouse(m); });
    add("CUITutorialHelpChange", [](CUIWindowMgr* m) -> CUIBase* { return new CUITutorialHelpChange(m); });
    add("CUITutorialHelpMark", [](CUIWindowMgr* m) -> CUIBase* { return new CUITutorialHelpMark(m); });
    add("CUITutorialWorld", [](CUIWindowMgr* m) -> CUIBase* { return new CUITutorialWorld(m); });
    add("CUITutorialScreenDlg1", [](CUIWindowMgr* m) -> CUIBase* { return new CUITutorialScreenDlg1(m); });
    add("CUITutorialScreenDlg2", [](CUIWindowMgr* m) -> CUIBase* { return new CUITutorialScreenDlg2(m); });
    add("CUITutorialScreenDlg3", [](CUIWindowMgr* m) -> CUIBase* { return new CUITutorialScreenDlg3(m); });
    add("CUITutorialMacroMouse", [](CUIWindowMgr* m) -> CUIBase* { return new CUITutorialMacroMouse(m); });
    add("CUITutorialConfirm", [](CUIWindowMgr* m) -> CUIBase* { return new CUITutorialConfirm(m); });
}
