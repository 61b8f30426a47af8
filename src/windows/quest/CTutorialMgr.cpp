/*
 * Turns the names and numbers of script actions into effects on screen: highlight boxes, a cursor
 * that walks to a target, notices and pictures. A target name is looked up in m_TargetNames, the
 * index found there selects a row of kTutorialTargets, and GetTargetScreenPos turns that row into
 * a point for SetBox and AimMacro. Every eighth Update runs the script, whose actions call back
 * into this manager. A cursor walk begun by StartMacro moves on with each Update until m_MacroIdle
 * is true again. Windows are looked up by id when needed, and a missing one is passed over.
 */
#include "windows/quest/CTutorialMgr.h"

#include <cstdlib>

#include "core/BoundedFileRead.h"
#include "core/ClientLog.h"
#include "platform/d3d9/D3DXTexture.h"
#include "platform/win32/Module.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixTexture.h"
#include "tables/CTextTable.h"
#include "ui/CUIBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIScreen.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CQuestItemDisplayer.h"
#include "windows/quest/CTutorialScript.h"
#include "windows/quest/CUITutorialWindows.h"

namespace {

// Both folders begin and end with a backslash, because they are joined directly between the
// program folder and a file name.
constexpr const char* kTutorialBoxFolder = "\\bitmaps\\interface4\\Tutorial\\";
constexpr const char* kTutorialPictureFolder = "\\bitmaps\\interface4\\tutorial\\";

// Where a target lies: a named control of a window, a window (plus an offset), one of the three
// positions other windows report, or nothing.
enum class TargetBase : uint8_t { Control, Window, Composition, DownEnchant, AbilityDown, None };

// The position of a row is the index that TargetIndex returns and GetTargetScreenPos takes. Rows
// and kTargetCount have to change together: a count above the number of rows would leave a null
// name for BuildTargetNames to turn into a std::string.
struct TutorialTarget {
    const char* name;
    TargetBase base;
    // Read for Control and Window rows. 0 is a real id too, as in the STATUS row.
    int32_t window;
    const char* control;
    // Added to the base point of Window, Composition, DownEnchant and AbilityDown rows; Control
    // rows ignore it.
    int dx, dy;
};

// clang-format off
constexpr TutorialTarget kTutorialTargets[CTutorialMgr::kTargetCount] = {
    {"KILLBOOK", TargetBase::Control, 8, "CO_PVPUI", 0, 0},
    {"STATUS", TargetBase::Control, 0, "CO_CHARINFO", 0, 0},
    {"INVENTORY", TargetBase::Control, 0, "CO_INVENTORY", 0, 0},
    {"CSKILL", TargetBase::Control, 0, "CO_SKILL", 0, 0},
    {"QUEST", TargetBase::Control, 0, "CO_QUEST", 0, 0},
    {"CPARTY", TargetBase::Control, 0, "CO_PARTY", 0, 0},
    {"QUESTALARM", TargetBase::Control, 286, "CO_QUEST_ICON", 0, 0},
    {"FULLMAP", TargetBase::Control, 12, "CO_WORLDMAP_BTN", 0, 0},
    {"VIEWCHAR", TargetBase::Control, 12, "CO_PLAYERSHOW1", 0, 0},
    {"LEVELICON", TargetBase::None, 0, nullptr, 0, 0},
    {"MODE", TargetBase::Window, 24, nullptr, 0, 0},
    {"CHARACTER", TargetBase::Window, 8, nullptr, 0, 0},
    {"CMINIMAP", TargetBase::Control, 12, "CO_TITLEBAR", 0, 0},
    {"CWEAPON", TargetBase::Control, 7, "CO_WEAPON", 0, 0},
    {"CARROW", TargetBase::Control, 7, "CO_ARROW", 0, 0},
    {"CSTRUP", TargetBase::Window, 313, nullptr, 335, 82},
    {"CHPUP", TargetBase::Window, 313, nullptr, 484, 82},
    {"CINTUP", TargetBase::Window, 313, nullptr, 335, 104},
    {"CDEXUP", TargetBase::Window, 313, nullptr, 484, 104},
    {"CMENUP", TargetBase::Window, 313, nullptr, 335, 126},
    {"CQUKUP", TargetBase::Window, 313, nullptr, 484, 126},
    {"CFIELD1", TargetBase::Window, 76, nullptr, 131, 192},
    {"CFIELD2", TargetBase::Window, 76, nullptr, 379, 275},
    {"CSKIUP1", TargetBase::Window, 14, nullptr, 75, 110},
    {"CSKIUP2", TargetBase::Window, 14, nullptr, 185, 110},
    {"CSKIUP2_1", TargetBase::Window, 14, nullptr, 222, 110},
    {"CSKIUP2_2", TargetBase::Window, 14, nullptr, 295, 110},
    {"CSKIUP3", TargetBase::Window, 14, nullptr, 148, 110},
    {"CSKILV", TargetBase::Window, 14, nullptr, 140, 617},
    {"CINCWEAPON1", TargetBase::Composition, 0, nullptr, 9, 225},
    {"CINCWEAPON2", TargetBase::Composition, 0, nullptr, 57, 225},
    {"CINCOPT1", TargetBase::Composition, 0, nullptr, 105, 225},
    {"CINCOPT2", TargetBase::Composition, 0, nullptr, 153, 225},
    {"CINCOPT3", TargetBase::Composition, 0, nullptr, 201, 225},
    {"CDOWNINC1", TargetBase::DownEnchant, 0, nullptr, 19, 72},
    {"CDOWNINC2", TargetBase::DownEnchant, 0, nullptr, 19, 125},
    {"CDOWNINC3", TargetBase::DownEnchant, 0, nullptr, 19, 178},
    {"CSTRINC", TargetBase::AbilityDown, 0, nullptr, 41, 69},
    {"CDEXINC", TargetBase::AbilityDown, 0, nullptr, 41, 246},
    {"CINTINC", TargetBase::AbilityDown, 0, nullptr, 41, 423},
    {"CALLINC1", TargetBase::AbilityDown, 0, nullptr, 41, 189},
    {"CALLINC2", TargetBase::AbilityDown, 0, nullptr, 41, 366},
    {"CALLINC3", TargetBase::AbilityDown, 0, nullptr, 41, 543},
    {"CRANKINC", TargetBase::AbilityDown, 0, nullptr, 16, 529},
    {"CINVEN1", TargetBase::Window, 1, nullptr, 17, 70},
    {"CINVEN2", TargetBase::Window, 1, nullptr, 55, 70},
};
// clang-format on

constexpr const char* kTutorialBoxFiles[CTutorialMgr::kBoxCount] = {
    "Font_Mark.gtx",     "tuto_sbox_a01.gtx", "tuto_sbox_a01.gtx", "tuto_sbox_a01.gtx",
    "tuto_sbox_a01.gtx", "tuto_sbox_a01.gtx", "tuto_sbox_a01.gtx", "tuto_sbox_b01.gtx",
    "tuto_sbox_b01.gtx", "tuto_sbox_b01.gtx", "tuto_sbox_c01.gtx", "tuto_sbox_c02.gtx",
    "tuto_sbox_c03.gtx", "tuto_sbox_d01.gtx", "tuto_sbox_e01.gtx", "tuto_sbox_e02.gtx"};

// Null when there is no window manager, or when window 305 is absent or of another class, so
// callers test the result each time.
CUITutorialMacroMouse* TutorialMacroWindow() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUITutorialMacroMouse*>(windows->FindWindowById(CTutorialMgr::kMacroWindow))
                   : nullptr;
}

// Direction of travel along one axis. Equal values give 1, which has no effect because StepLine
// does not step along an axis whose delta is 0.
int TutorialSign(int from, int to) {
    return to >= from ? 1 : -1;
}

}  // namespace

// A function-local static, so the hooks exist from the first call on, whatever the order in which
// other statics are set up.
TutorialSlotHooks& GetTutorialSlotHooks() {
    static TutorialSlotHooks hooks;
    return hooks;
}

// The script is built, and with loadScript also parsed, before s_pInstance and the target names
// are set. That order works because parsing stores target names as plain text, and they are looked
// up when an action runs.
CTutorialMgr::CTutorialMgr(bool loadScript) {
    m_Script = std::make_unique<CTutorialScript>(this, loadScript);
    s_pInstance = this;
    LoadBoxTextures();
    BuildTargetNames();
}

CTutorialMgr::~CTutorialMgr() {
    // If a newer manager was built before this one is deleted, s_pInstance already points to the
    // newer one and must stay.
    if (s_pInstance == this) s_pInstance = nullptr;
    m_Started = false;
    m_Paused = false;
}

// Several boxes share one picture file, yet each keeps its own handle, so DrawBoxes can use the
// same index for box and texture.
void CTutorialMgr::LoadBoxTextures() {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!textures) return;
    for (int i = 0; i < kBoxCount; ++i)
        m_BoxTextures[i] =
            textures->LoadTexture(textures->GetProgramFolder() + kTutorialBoxFolder + kTutorialBoxFiles[i],
                                  CUITextureMgr::kLoadParameter);
}

void CTutorialMgr::BuildTargetNames() {
    for (int32_t i = 0; i < kTargetCount; ++i) m_TargetNames.emplace(kTutorialTargets[i].name, i);
}

int32_t CTutorialMgr::TargetIndex(const std::string& name) const {
    const auto found = m_TargetNames.find(name);
    return found == m_TargetNames.end() ? -1 : found->second;
}

// Takes effect once per manager; a repeated call returns at once.
void CTutorialMgr::Start() {
    if (m_Started) return;
    m_Started = true;
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    if (!windows) return;
    // These five ids are the windows that the Control rows of kTutorialTargets refer to. A new
    // Control row on another window needs its id here as well.
    for (int32_t id : {0, 286, 12, 8, 7})
        if (CUIBase* window = windows->FindWindowById(id)) window->InitControlNames();
}

void CTutorialMgr::Update(double elapsedSeconds) {
    // The counter runs 0 to 7 and wraps, so the script gets one pass in eight calls. It is handed
    // the time of this one call, not the sum of the eight, which is why the script divides its
    // WAIT times by eight.
    const bool pass = s_FrameCounter == 7;
    s_FrameCounter = static_cast<uint8_t>((s_FrameCounter + 1) & 7);
    if (pass) m_Script->Update(elapsedSeconds);
    // Runs on each call, not one in eight, so that the cursor moves smoothly. It follows the
    // script pass, so a macro started in that pass already takes its first steps here.
    if (!m_MacroIdle) StepMacro(m_MacroTarget);
}

void CTutorialMgr::DrawBoxes() {
    for (int i = 0; i < kBoxCount; ++i) {
        if (!m_Boxes[i].visible || m_BoxTextures[i].IsNull()) continue;
        HalixTexture* texture = GetUI2DBatcher().GetTexture(m_BoxTextures[i]);
        if (texture)
            GetUI2DBatcher().DrawTextureColorEx(texture, m_Boxes[i].x, m_Boxes[i].y, 255, 255, 255, 255, 2,
                                                0.0f, 1.0f);
    }
}

// Finds the point of a target at this moment; nothing follows a window that moves later. An index
// outside the table gives (0, 0).
CTutorialMgr::Point CTutorialMgr::GetTargetScreenPos(int32_t target, bool exact) const {
    Point p;
    if (target < 0 || target >= kTargetCount) return p;
    const TutorialTarget& t = kTutorialTargets[target];
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    const auto windowPoint = [&](auto&& get) {
        if (!windows) return;
        const auto [x, y] = get();
        p = {x, y};
    };
    switch (t.base) {
        case TargetBase::Control:
            windowPoint([&] { return windows->GetNamedControlScreenPos(t.window, t.control, exact); });
            break;
        case TargetBase::Window:
            windowPoint([&] { return windows->GetWindowScreenPos(t.window, exact); });
            // If window 313 is reported at (100, 50), CSTRUP with its offset (335, 82) gives (435,
            // 132).
            p.x += t.dx;
            p.y += t.dy;
            break;
        case TargetBase::Composition:
            // The three stored positions are written by other windows, so the result is as recent
            // as their last write.
            p = {m_CompositionPos.x + t.dx, m_CompositionPos.y + t.dy};
            break;
        case TargetBase::DownEnchant:
            p = {m_DownEnchantPos.x + t.dx, m_DownEnchantPos.y + t.dy};
            break;
        case TargetBase::AbilityDown:
            p = {m_AbilityDownPos.x + t.dx, m_AbilityDownPos.y + t.dy};
            break;
        case TargetBase::None:
            break;
    }
    // Inexact points lie 3 pixels up and to the left, so CSTRUP in the example above becomes (432,
    // 129).
    if (!exact) {
        p.x -= 3;
        p.y -= 3;
    }
    return p;
}

void CTutorialMgr::SetBox(int32_t box, int32_t visible, const std::string& target) {
    const int32_t index = TargetIndex(target);
    if (box < 0 || box >= kBoxCount) return;
    // Only the value 1 shows the box. This happens before the name is judged, so an unknown target
    // still shows or hides the box, which then keeps its earlier place.
    m_Boxes[box].visible = visible == 1;
    if (index < 0) return;
    // Box 0, which draws Font_Mark.gtx, sits on the exact point; the other boxes take the point
    // shifted by 3 pixels.
    const Point p = GetTargetScreenPos(index, box == 0);
    m_Boxes[box].x = p.x;
    m_Boxes[box].y = p.y;
}

void CTutorialMgr::StartMacro(const std::string& target) {
    // An unknown name stores -1. If a walk is under way, the next Update passes that -1 to
    // StepMacro, which ends the walk.
    m_MacroTarget = TargetIndex(target);
    if (m_MacroTarget < 0) return;
    m_MacroPending = true;
    // Placed before StepMacro, because AimMacro takes the cursor's position as the start of the
    // line.
    if (CUITutorialMacroMouse* cursor = TutorialMacroWindow())
        cursor->SetPosition(g_UIScreenWidth / 2, g_UIScreenHeight / 2);
    StepMacro(m_MacroTarget);
}

// Has two phases. With a macro pending and none running, it opens the cursor window and aims the
// line; later calls walk that line until its end is reached.
void CTutorialMgr::StepMacro(int32_t target) {
    if (target < 0) {
        m_MacroPending = false;
        m_MacroIdle = true;
        return;
    }
    CUITutorialMacroMouse* cursor = TutorialMacroWindow();
    if (m_MacroPending && m_MacroIdle) {
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->OpenWindowById(kMacroWindow, 0);
        // The speed grows with the screen width: 1280 pixels give 12 line steps per call.
        m_StepsPerFrame = g_UIScreenWidth / 100;
        AimMacro(target);
        m_MacroPending = false;
        m_MacroIdle = false;
        return;
    }
    for (int i = 0; i < m_StepsPerFrame; ++i) {
        StepLine();
        if (m_LineCur == m_LineEnd) {
            m_MacroPending = false;
            m_MacroIdle = true;
            // Reached once per walk, since m_MacroIdle is now true and Update stops calling.
            if (cursor) {
                cursor->ApplyAnchor(4);
                cursor->StartHideCountdown();
            }
            return;
        }
    }
}

// Sets up the integer line that StepLine walks: absolute distances, a direction for each axis and
// an error of 0.
void CTutorialMgr::AimMacro(int32_t target) {
    const Point end = GetTargetScreenPos(target, true);
    // (0, 0) stands for "no position", as a LEVELICON target gives.
    if (end == Point{}) {
        // No point to walk to: the cursor stays where it is instead of walking a stale line.
        m_LineStart = m_LineCur = m_LineEnd = Point{};
        m_LineDelta = Point{};
        // With start, current and end equal and the delta zero, the next StepMacro finds the end
        // already reached and finishes normally, including the hide countdown.
        if (const CUITutorialMacroMouse* cursor = TutorialMacroWindow())
            m_LineStart = m_LineCur = m_LineEnd = Point{cursor->m_X, cursor->m_Y};
        return;
    }
    m_LineEnd = end;
    const CUITutorialMacroMouse* cursor = TutorialMacroWindow();
    m_LineStart = cursor ? Point{cursor->m_X, cursor->m_Y} : Point{};
    m_LineDelta = {std::abs(m_LineEnd.x - m_LineStart.x), std::abs(m_LineEnd.y - m_LineStart.y)};
    m_LineStep = {TutorialSign(m_LineStart.x, m_LineEnd.x), TutorialSign(m_LineStart.y, m_LineEnd.y)};
    m_LineCur = m_LineStart;
    m_LineError = 0;
}

// One step of Bresenham's line algorithm. The longer axis moves by one pixel each time, and the
// shorter one when the error reaches half the longer distance. With a delta of (10, 4), y moves on
// steps 2, 4, 7 and 9, and the line ends exactly on its target, which the equality test in
// StepMacro relies on.
void CTutorialMgr::StepLine() {
    // The window is placed before the point moves on, so it trails m_LineCur by one step.
    if (CUITutorialMacroMouse* cursor = TutorialMacroWindow()) cursor->SetPosition(m_LineCur.x, m_LineCur.y);
    if (m_LineDelta.x > m_LineDelta.y) {
        if (m_LineDelta.x == 0) return;
        m_LineError += m_LineDelta.y;
        if (2 * m_LineError >= m_LineDelta.x) {
            m_LineCur.y += m_LineStep.y;
            m_LineError -= m_LineDelta.x;
        }
        m_LineCur.x += m_LineStep.x;
    } else {
        if (m_LineDelta.y == 0) return;
        m_LineError += m_LineDelta.x;
        if (2 * m_LineError >= m_LineDelta.y) {
            m_LineCur.x += m_LineStep.x;
            m_LineError -= m_LineDelta.y;
        }
        m_LineCur.y += m_LineStep.y;
    }
}

void CTutorialMgr::ShowPauseMessage(bool on) {
    // The displayer is looked up and coloured once, then kept as a pointer this class does not
    // own. While none is available, each call tries again.
    if (!m_pPauseDisplay) {
        CMainInterface* main = CMainInterface::GetInstance();
        m_pPauseDisplay = main ? main->GetNoticeDisplayer(2) : nullptr;
        if (!m_pPauseDisplay) return;
        m_pPauseDisplay->SetColour(186, 255, 97);
    }
    m_pPauseDisplay->ShowText(GameText(on ? 1486 : 1487), 3.0f, 6);
}

void CTutorialMgr::SetMouseAnimation(const std::string& name) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    if (!windows) return;
    // The name goes to both windows that can show a mouse animation, whichever of them exist.
    if (auto* dialog =
            dynamic_cast<CUITutorialScreenDlg3*>(windows->FindWindowById(CUITutorialScreenDlg3::kWindowId)))
        dialog->SetMouseMode(name);
    if (auto* mouse = dynamic_cast<CUITutorialMouse*>(windows->FindWindowById(CUITutorialMouse::kWindowId)))
        mouse->SetMouseMode(name);
}

void CTutorialMgr::SetTitle(const std::string& text) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    CUIBase* dialog = windows ? windows->FindWindowById(CUITutorialScreenDlg3::kWindowId) : nullptr;
    if (auto* title =
            dialog ? dynamic_cast<CUIControlTextBox*>(dialog->GetControl(CUITutorialScreenDlg3::kTitleBox))
                   : nullptr)
        title->SetText(text);
}

void CTutorialMgr::ShowPicture(int32_t dialog, const std::string& file, int32_t mode) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    if (!windows) return;
    // 1 and 2 select windows 302 and 303; any other number falls to 304.
    const int32_t id = dialog == 1 ? 302 : dialog == 2 ? 303 : 304;
    if (auto* screen = dynamic_cast<CUITutorialScreenDlg*>(windows->FindWindowById(id)))
        screen->LoadPicture(file, mode);
}

bool CTutorialMgr::ReadPictureBytes(const std::string& file, std::vector<uint8_t>& out) {
    // Cleared first, so each failing path leaves the output empty.
    out.clear();
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    const std::string path =
        (textures ? textures->GetProgramFolder() : win32::GetModuleFolder()) + kTutorialPictureFolder + file;
    std::string bytes;
    const BoundedRead read = ReadBoundedFileOrLoose(path, kMaxPictureBytes, bytes);
    if (read == BoundedRead::kTooLarge)
        ClientLogOnce("tutorial-picture:" + file, "tutorial picture %s is larger than %zu bytes; not shown",
                      file.c_str(), kMaxPictureBytes);
    if (read != BoundedRead::kRead || bytes.empty()) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool CTutorialMgr::LoadPicture(HalixTexture& sprite, const std::string& file) {
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
    // Without a device the function returns before the file is read and before the sprite is
    // touched.
    if (!d3d) return false;
    std::vector<uint8_t> bytes;
    if (!ReadPictureBytes(file, bytes)) return false;
    // Renderer and size are set before decoding, so they stay changed even when the decoding
    // fails.
    sprite.SetRenderer(system, system->GetMultiRender());
    sprite.SetSize(kPictureWidth, kPictureHeight);
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(d3d, bytes.data(), static_cast<UINT>(bytes.size()), 0, 0,
                                                   0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                   D3DX_DEFAULT, 0, nullptr, nullptr, &texture)) ||
        !texture)
        return false;
    // D3DX rounds sizes taken from the file up to powers of two, so a picture 342 rows high can
    // become a texture of 512. The real size is therefore read back from level 0.
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    // Nothing here releases the texture afterwards; the reference created above goes to the
    // sprite.
    sprite.TakeTexture(texture, static_cast<int>(desc.Width), static_cast<int>(desc.Height));
    return true;
}

D3DXVECTOR3 CTutorialMgr::GetDestination() const {
    // With a script but no valid destination, the result is (-1, -1, -1) from the script.
    return m_Script ? m_Script->GetDestinationPos() : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}
