/*
 * Owns the in-game interface and passes input, frame updates and drawing on to its parts. Mouse
 * events are offered to one part after another until one takes them, while Update and Draw visit
 * the parts in a fixed order. EnterWorld records which character's layout is in use and restores
 * it from a file; the destructor saves it again while the windows and icons still exist. Optional
 * parts depend on feature switches read in the constructor, and later code tests the stored flags
 * before touching them.
 */
#include "windows/hud/CMainInterface.h"

#include <cstdio>
#include <cstring>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "core/LoginState.h"
#include "entity/CPlayer.h"
#include "platform/win32/Module.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Time.h"
#include "render/Halix3DClass.h"
#include "skill/EffectSynthesizer.h"
#include "skill/EffectSystem.h"
#include "tables/CTextTable.h"
#include "ui/CIconBase.h"
#include "ui/CIconList.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIBase.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIToolTipBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIScreen.h"
#include "windows/chat/CChatWindow.h"
#include "windows/hud/CGuildMsgDisplayer.h"
#include "windows/hud/CQuestItemDisplayer.h"
#include "windows/hud/CRegionNameDisplayer.h"
#include "windows/hud/CUIEffectMgr.h"
#include "windows/hud/MainMenuBarLayout.h"
#include "windows/hud/QuickSlotLayout.h"
#include "windows/hud/WindowLayoutFile.h"
#include "windows/quest/CTutorialMgr.h"
#include "windows/skill/CUIRaceSkillWindows.h"
#include "world/CRegionAttrMap.h"
#include "world/CameraMouseLook.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int32_t kExitWindow = 40;
constexpr int32_t kMainChatWindow = 2;
// LoadWindowLayout does not open these even when their record says open; a record that says closed
// still closes them.
constexpr int32_t kNeverOpenedFromFile[] = {34, kExitWindow, 28, 288};
// Shortcut icons to these windows are neither written by SaveWindowLayout nor created by
// LoadWindowLayout.
constexpr int32_t kIconsNotKept[] = {48, 27};
constexpr int kIconSize = 32;
constexpr int kAgeRatingLeft = 191;
constexpr int kAgeRatingStep = 64;
constexpr const char* kAgeRatingPictures[] = {"Zerav_Grade_18.gtx", "Zerav_Grade_Gambling1.gtx",
                                              "Zerav_Grade_Violence3.gtx"};

bool Contains(const int32_t* first, const int32_t* last, int32_t id) {
    for (; first != last; ++first)
        if (*first == id) return true;
    return false;
}

bool IconNotKept(int32_t windowId) {
    return Contains(std::begin(kIconsNotKept), std::end(kIconsNotKept), windowId);
}

std::string ProgramFolder() {
    Halix3DClass* system = Halix3DClass::Get();
    // Before the render system exists the folder comes from the program module instead.
    return system ? std::string(system->GetModulePath()) : win32::GetModuleFolder();
}

// The whole file when it is a regular file of a sensible size; empty otherwise.
std::string ReadLayoutBytes(const std::string& path) {
    std::string bytes;
    FILE* file = win32::OpenRegularFile(path);
    if (!file) return bytes;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        bytes.append(buffer, got);
        // Tested after each block, so memory use stays within one block of the limit. The result
        // is then empty, and LoadWindowLayout treats the file as if there were none.
        if (static_cast<long long>(bytes.size()) > CMainInterface::kMaxLayoutFileSize) {
            ClientLogOnce("layout.toolarge", "window layout %s is too large; it is not read", path.c_str());
            bytes.clear();
            break;
        }
    }
    std::fclose(file);
    return bytes;
}

}  // namespace

std::string JoinStrings(const char* first, const char* second) {
    // A null argument counts as empty text; building a std::string from a null pointer is
    // undefined.
    std::string joined = first ? first : "";
    joined += second ? second : "";
    return joined;
}

CMainInterface::CMainInterface() {
    // Set before the parts are built, so code that runs during their construction can already find
    // this object, though parts built later are still null.
    s_pInstance = this;
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    m_pWindowMgr = std::make_unique<CUIWindowMgr>();
    m_pIconList = std::make_unique<CIconList>();
    m_pRegionName = std::make_unique<CRegionNameDisplayer>();
    for (int i = 0; i < 3; ++i) m_pNotices[i] = std::make_unique<CQuestItemDisplayer>();
    m_pNotices[1]->SetBackgroundImages("font_back_a.gtx", "font_back_b.gtx");
    m_pGuildMessages = std::make_unique<CGuildMsgDisplayer>();
    // The main chat window's input line is the pool's chat input (Enter and Space reach it).
    if (auto* chat = dynamic_cast<CChatWindow*>(m_pWindowMgr->FindWindowById(kMainChatWindow)))
        if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance())
            pool->SetChatInput(chat->GetInputControl());
    m_pEffects = std::make_unique<CUIEffectMgr>();
    m_bFourthNotice = features.IsEnabled(kFeatureFourthNotice);
    // Slot 3 stays null unless the feature is on. Update and Draw rely on m_bFourthNotice alone
    // before they dereference it, so flag and object must be set together.
    if (m_bFourthNotice) m_pNotices[3] = std::make_unique<CQuestItemDisplayer>();
    m_bAgeRating = features.IsEnabled(kFeatureAgeRating);
    if (m_bAgeRating) {
        m_AgeRatingLastShown = 0;
        // Times are in milliseconds: the pictures show for 3 seconds, and a new showing starts one
        // hour after the previous one began.
        m_AgeRatingShowTime = 3000;
        m_AgeRatingInterval = 3600000;
        // Without a texture manager the handles stay null and DrawAgeRating skips them.
        if (CUITextureMgr* textures = CUITextureMgr::GetInstance()) {
            const std::string folder = ProgramFolder() + "\\bitmaps\\interface4\\etc\\";
            for (int i = 0; i < 3; ++i)
                m_AgeRating[i] =
                    textures->LoadTexture(folder + kAgeRatingPictures[i], CUITextureMgr::kLoadParameter);
        }
    }
}

CMainInterface::~CMainInterface() {
    // Must come first, because saving reads the window manager and the icon list that are released
    // below.
    SaveCurrentLayout();
    // The icons go before the window records they point at, the windows before the rest.
    m_pWindowMgr.reset();
    m_pIconList.reset();
    // Icons made by LoadWindowLayout hold raw pointers into these records, so the records have to
    // outlive the icon list.
    m_IconData.clear();
    // Cleared only when it still points here, so that destroying an older object does not
    // unregister a newer one.
    if (s_pInstance == this) s_pInstance = nullptr;
}

CQuestItemDisplayer* CMainInterface::GetNoticeDisplayer(int index) const {
    // Index 3 is valid but gives null while the fourth notice is switched off, so callers need a
    // null check even for indexes in range.
    return index >= 0 && index < 4 ? m_pNotices[index].get() : nullptr;
}

MainMenuBarLayout* CMainInterface::MenuBarLayout() const {
    // Null when there is no menu bar or it is of another type; the save and load code checks for
    // that.
    return dynamic_cast<MainMenuBarLayout*>(m_pWindowMgr->GetMainMenuBar());
}

QuickSlotLayout* CMainInterface::QuickSlots() const {
    return dynamic_cast<QuickSlotLayout*>(m_pWindowMgr->FindWindowById(kQuickSlotWindow));
}

bool CMainInterface::OnLButtonDown() {
    // Reset before the press is routed, so a flag left by an earlier press does not carry over.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(false);
    // Message boxes come first, then windows, icons and the tooltip box. The first to take the
    // press ends the chain, so a box can keep a click from the window under it.
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance(); boxes && boxes->RouteMouseDown()) return true;
    if (m_pWindowMgr->OnLButtonDown()) return true;
    if (m_pIconList->PickIcon()) return true;
    CUIToolTipBox* tip = CUIToolTipBox::GetInstance();
    return tip && tip->OnLButtonDown();
}

bool CMainInterface::OnLButtonUp() {
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance(); boxes && boxes->RouteClick()) return true;
    if (m_pWindowMgr->OnLButtonUp()) {
        // The window has used the release, so the icon picked at the press is let go; otherwise
        // later mouse moves would go on dragging it.
        m_pIconList->ClearPicked();
        return true;
    }
    if (m_pIconList->HandleClick()) return true;
    if (CUIToolTipBox* tip = CUIToolTipBox::GetInstance(); tip && tip->OnLButtonUp()) return true;
    // Reached when nothing took the release: an icon still held by the mouse is reset, and the
    // event is reported as not handled.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance(); mouse && mouse->GetHeldIcon())
        mouse->ResetHeld();
    return false;
}

bool CMainInterface::OnLButtonDblClk() {
    // Icons get the double click only if the window manager declines it.
    return m_pWindowMgr->OnLButtonDblClk() || m_pIconList->HandleDoubleClick();
}

bool CMainInterface::OnRButtonDown() {
    return m_pWindowMgr->OnRButtonDown();
}

bool CMainInterface::OnRButtonUp() {
    return m_pWindowMgr->OnRButtonUp();
}

bool CMainInterface::OnRButtonDblClk() {
    return m_pWindowMgr->OnRButtonDblClk() || m_pIconList->HandleRightDoubleClick();
}

bool CMainInterface::OnMouseWheel(int delta) {
    m_pWindowMgr->OnMouseWheel(delta);
    // Reported as not handled even if a window scrolled, so the caller may go on using the wheel.
    return false;
}

bool CMainInterface::OnMouseMove() {
    m_pWindowMgr->OnMouseMove();
    // While an icon is being dragged the move counts as taken and the tooltip box does not see it.
    if (m_pIconList->DragPicked()) return true;
    if (CUIToolTipBox* tip = CUIToolTipBox::GetInstance()) tip->OnMouseMove();
    return false;
}

void CMainInterface::Update(float elapsedSeconds) {
    if (CameraMouseControl* look = CameraMouseControl::GetInstance()) look->Update();
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->UpdateAll(elapsedSeconds);
    // Runs before the window manager's update, so a window changed here is updated in the same
    // frame.
    RefreshLocalRaceSkillWindow(*m_pWindowMgr);
    m_pWindowMgr->Update(elapsedSeconds);
    m_pRegionName->Update(elapsedSeconds);
    for (int i = 0; i < 3; ++i) m_pNotices[i]->Update(elapsedSeconds);
    if (m_bFourthNotice) m_pNotices[3]->Update(elapsedSeconds);
    m_pGuildMessages->Update(elapsedSeconds);
    m_pEffects->Update(elapsedSeconds);
}

void CMainInterface::Draw(const SceneGraphEntity* player) {
    // Without a player nothing is drawn, and the age rating timing does not advance either.
    if (!player) return;
    DrawZeravTimeOverlay();
    EffectSynthesizer::ShowSoundDebug();
    ShowEffectPerformance();
    // Icons are drawn before windows, then message boxes, tutorial boxes and the tooltip, with the
    // notices and effects after them. A new part has to be placed in this sequence with care.
    m_pIconList->DrawAll();
    m_pWindowMgr->Draw();
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->DrawAll();
    if (CTutorialMgr* tutorial = CTutorialMgr::GetInstance()) tutorial->DrawBoxes();
    if (CUIToolTipBox* tip = CUIToolTipBox::GetInstance()) tip->Draw();
    m_pRegionName->Draw();
    for (int i = 0; i < 3; ++i) m_pNotices[i]->Draw();
    if (m_bFourthNotice) m_pNotices[3]->Draw();
    m_pGuildMessages->Draw();
    m_pEffects->Draw();
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    CRegionAttrMap* regions = GetRegionAttrMap();
    // The countdowns need the region map to tell which zone the player stands in; without a map
    // they are left out.
    if (regions) {
        const D3DXVECTOR3 position = player->GetScenePosition();
        if (features.IsEnabled(kFeatureFreeBattleCountdown) && regions->IsInFreeBattleZone(position))
            DrawZoneCountdown(*player, 60, nullptr, false);
        if (features.IsEnabled(kFeatureGuildWarCountdown) && regions->IsInGuildWarZone(position))
            DrawZoneCountdown(*player, 30, GameText(kGuildWarPrefixText), true);
    }
    if (m_bAgeRating) DrawAgeRating();
}

CMainInterface::Countdown CMainInterface::ZoneCountdown(float timer, int limit, const char* prefix,
                                                        bool guildWarZone) {
    Countdown out;
    // Outside 0 to limit the untouched default result goes back, and DrawZoneCountdown decides by
    // its shown field.
    if (timer < 0.0f || timer > static_cast<float>(limit)) return out;
    // The fraction is cut off, so zero is reached within the last second: with a limit of 60, a
    // timer of 59.5 already gives 0 and takes the final branch.
    const int remaining = static_cast<int>(static_cast<float>(limit) - timer);
    out.shown = true;
    if (remaining > 0) {
        char text[300];
        if (prefix)
            std::snprintf(text, sizeof(text), "%s %d", prefix, remaining);
        else
            std::snprintf(text, sizeof(text), "%d", remaining);
        out.text = text;
        out.colour = remaining > 9 ? kWhite : kRed;
    } else {
        // The guild war zone ends its countdown with an empty text, the other zone with a closing
        // message.
        out.text = guildWarZone ? "" : GameText(kCountdownOverText);
        out.colour = kRed;
    }
    return out;
}

void CMainInterface::DrawZoneCountdown(const SceneGraphEntity& localPlayer, int limit, const char* prefix,
                                       bool guildWarZone) {
    const auto* player = dynamic_cast<const CPlayer*>(&localPlayer);
    // The timer exists only on CPlayer, so other entities get no countdown.
    if (!player) return;
    const Countdown countdown = ZoneCountdown(player->GetProtectionElapsed(), limit, prefix, guildWarZone);
    FontClass* fonts = FontClass::GetInstance();
    if (!countdown.shown || !fonts) return;
    SIZE size{};
    fonts->MeasureText(countdown.text.c_str(), &size, 0);
    RECT rect{};
    // Centres the text: on a screen 1920 wide a text of 100 runs from 910 to 1010.
    rect.left = (g_UIScreenWidth - size.cx) / 2;
    rect.top = g_UIScreenHeight / 5;
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    fonts->PutStringToRectText(0, rect, 3, countdown.colour, 3, countdown.text.c_str());
}

// One time stamp drives the whole cycle: shortly after it the pictures are drawn, then nothing
// happens until the interval has passed, and then the stamp is renewed so that the next call draws
// again.
void CMainInterface::DrawAgeRating() {
    // The stamp is not renewed while this window is open, so a showing that falls due meanwhile
    // starts after it closes.
    if (m_pWindowMgr->IsWindowOpen(kCardGameWindow)) return;
    const uint32_t now = win32::timeGetTime();
    // Unsigned subtraction keeps the age right when the 32-bit clock wraps: a stamp of 0xFFFFFF00
    // and a clock of 0x100 give 512 milliseconds.
    if (now - m_AgeRatingLastShown <= m_AgeRatingShowTime) {
        const CUIBase* minimap = m_pWindowMgr->FindWindowById(kMinimapWindow);
        // The pictures are placed relative to the minimap, so without it there is no position for
        // them.
        if (!minimap) return;
        for (int i = 0; i < 3; ++i) {
            HalixTexture* picture =
                m_AgeRating[i].IsNull() ? nullptr : GetUI2DBatcher().GetTexture(m_AgeRating[i]);
            if (picture)
                DrawUITexture(minimap->m_X - kAgeRatingLeft + kAgeRatingStep * i, minimap->m_Y, -1, -1,
                              picture, 0, 0, 0.0f, 0, nullptr);
        }
    } else if (now - m_AgeRatingLastShown >= m_AgeRatingInterval) {
        m_AgeRatingLastShown = now;
    }
}

// The player is only checked for null and not used further. Null is reported and answered with
// null; otherwise the result is whatever the window manager finds, which callers should test too.
CUIBase* CMainInterface::InitParty(const SceneGraphEntity* localPlayer) {
    if (!localPlayer) {
        HalixException(10, "wrong call InitParty", "no function info", "Interface3/MainInterface3", 0);
        return nullptr;
    }
    // The party data reaches the party windows with the party windows themselves.
    return m_pWindowMgr->FindWindowById(kMiniPartyWindow);
}

std::string CMainInterface::LayoutPath(int32_t serverNumber, uint32_t characterId) {
    char name[48];
    // The underscore keeps names distinct: server 1 with character 23 gives "1_23.set", server 12
    // with character 3 gives "12_3.set".
    std::snprintf(name, sizeof(name), "%d_%u.set", static_cast<int>(serverNumber), characterId);
    return win32::StateFolder() + "/layouts/" + name;
}

// Used for reading only, when LayoutPath has no file. Saving goes to LayoutPath, so after the
// first successful save the old file is no longer consulted.
std::string CMainInterface::OldLayoutPath(int32_t serverNumber, uint32_t characterId) {
    char name[48];
    std::snprintf(name, sizeof(name), "\\%d%u.set", static_cast<int>(serverNumber), characterId);
    return ProgramFolder() + name;
}

void CMainInterface::EnterWorld(int32_t serverNumber, uint32_t characterId) {
    // From here on SaveCurrentLayout has a file to write to; before the first EnterWorld it does
    // nothing, so leaving early cannot create a layout for an unknown character.
    m_bLayoutOwnerKnown = true;
    m_LayoutServer = serverNumber;
    m_LayoutCharacter = characterId;
    RefreshLocalRaceSkillWindow(*m_pWindowMgr);
    // LoadWindowLayout opens the startup windows itself when it succeeds, so they are opened here
    // only when there was no usable file.
    if (!LoadWindowLayout(serverNumber, characterId)) m_pWindowMgr->OpenStartupWindows();
    // Comes last because it has to work on the positions and open states restored above.
    m_pWindowMgr->RelayoutWindows();
}

void CMainInterface::SaveCurrentLayout() {
    if (m_bLayoutOwnerKnown) SaveWindowLayout(m_LayoutServer, m_LayoutCharacter);
}

// Collects the state of windows, bars, slots and icons into one File record, turns it into bytes
// and replaces the character's file. Failures are logged and not reported to the caller.
void CMainInterface::SaveWindowLayout(int32_t serverNumber, uint32_t characterId) {
    windowlayout::File file;
    MainMenuBarLayout* menuBar = MenuBarLayout();
    for (int32_t id = 0; id <= windowlayout::kLastLayoutWindow; ++id) {
        const CUIBase* window = m_pWindowMgr->FindWindowById(id);
        // Ids without a window get no record, so loading leaves them alone.
        if (!window) continue;
        windowlayout::WindowRecord r;
        r.id = id;
        r.x = window->m_X;
        r.y = window->m_Y;
        r.width = window->m_Width;
        r.height = window->m_Height;
        // For the main menu bar the open field holds whether it is collapsed, and LoadWindowLayout
        // reads it back that way. Other windows store whether they are open.
        if (id == CUIWindowMgr::kMainMenuBar)
            r.open = menuBar && menuBar->IsCollapsed() ? 1 : 0;
        else
            r.open = m_pWindowMgr->IsWindowOpen(id) ? 1 : 0;
        file.windows.push_back(r);
    }
    // Without the quick-slot manager the counts say that no bar and no slot follow, so the icons after
    // them are still found.
    if (const QuickSlotLayout* quickSlots = QuickSlots()) {
        for (int32_t bar = 0; bar < windowlayout::kBarCount; ++bar) {
            QuickSlotLayout::Bar values;
            if (quickSlots->GetBar(bar, &values))
                file.bars.push_back(
                    {bar, values.x, values.y, values.variant, values.visible ? 1 : 0, values.pinned ? 1 : 0});
        }
        for (int32_t bar = 0; bar < windowlayout::kBarCount; ++bar)
            for (int32_t slot = 0; slot < windowlayout::kSlotsPerBar; ++slot) {
                HalixID2 content;
                if (quickSlots->GetSlot(bar, slot, &content))
                    file.slots.push_back({content.m_Type, content.m_ID, bar, slot});
            }
    }
    for (const CIconBase* icon : m_pIconList->GetIcons()) {
        const auto* shortcut = dynamic_cast<const CUIIcon*>(icon);
        // Only shortcuts to windows are kept; other icons in the list are passed over.
        if (!shortcut || shortcut->m_KeyWord1 != windowlayout::kWindowKeyType) continue;
        const int32_t windowId = shortcut->GetIconId();
        if (IconNotKept(windowId)) continue;
        file.icons.push_back({windowlayout::kWindowKeyType, windowId, shortcut->m_X, shortcut->m_Y});
    }
    const std::string bytes = windowlayout::Write(file);
    const std::string path = LayoutPath(serverNumber, characterId);
    const std::string temporary = path + ".new";
    // Written beside and then renamed, so a failed write never leaves half a layout.
    FILE* out = win32::OpenFile(temporary, "wb");
    if (!out) {
        ClientLog("window layout: cannot write %s", temporary.c_str());
        return;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Buffered data may reach the disk only at the close, so a failed close counts as a failed
    // write. The file is closed even when fwrite fell short.
    const bool closed = std::fclose(out) == 0;
    // The rename is tried only after a complete write and close; in the other cases the temporary
    // file is deleted and the layout under the final name is not touched.
    if (!written || !closed ||
        std::rename(win32::HostPath(temporary).c_str(), win32::HostPath(path).c_str()) != 0) {
        ClientLog("window layout: cannot write %s", path.c_str());
        win32::DeleteFile(temporary);
    }
    win32::FlushPathIndex();
}

// Returns false when no bytes could be read, in which case only the default slots have been set. A
// file that is damaged part of the way still counts as loaded.
bool CMainInterface::LoadWindowLayout(int32_t serverNumber, uint32_t characterId) {
    QuickSlotLayout* quickSlots = QuickSlots();
    if (quickSlots) {
        // Defaults for slots 0, 1 and 9 of the first bar. They are set before the file is read, so
        // they hold without a file, and slot records applied further down overwrite them.
        quickSlots->SetSlot(0, 0, HalixID2(kDefaultSlotType, 0));
        quickSlots->SetSlot(0, 1, HalixID2(kDefaultSlotType, 2));
        quickSlots->SetSlot(0, 9, HalixID2(kDefaultSlotType, 1));
    }
    std::string path = LayoutPath(serverNumber, characterId);
    if (!win32::FileExists(path)) path = OldLayoutPath(serverNumber, characterId);
    const std::string bytes = ReadLayoutBytes(path);
    // A missing, empty or oversized file ends here, and EnterWorld opens the startup windows
    // instead.
    if (bytes.empty()) return false;
    windowlayout::File file;
    std::string fault;
    // A failed read is logged but does not stop the load, since the File still carries the records
    // read before the fault.
    if (!windowlayout::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file, &fault))
        ClientLogOnce("layout.fault", "window layout %s: %s; the records before it are used", path.c_str(),
                      fault.c_str());
    if (file.skippedWindows > 0)
        ClientLogOnce("layout.skipped",
                      "window layout %s: %d records of windows it does not keep are passed over",
                      path.c_str(), file.skippedWindows);
    if (file.skippedBars > 0 || file.skippedSlots > 0)
        ClientLogOnce("layout.skippedslots",
                      "window layout %s: %d bar and %d slot records out of range are passed over",
                      path.c_str(), file.skippedBars, file.skippedSlots);
    MainMenuBarLayout* menuBar = MenuBarLayout();
    for (const windowlayout::WindowRecord& r : file.windows) {
        CUIBase* window = m_pWindowMgr->FindWindowById(r.id);
        if (!window) continue;
        const bool keepsPosition =
            r.id == CUIWindowMgr::kMainMenuBar || r.id == kMinimapWindow || r.id == kWorldMapWindow;
        // Only the position is taken from the record; the window keeps its present size although
        // width and height are saved too.
        if (!keepsPosition) window->SetRect(r.x, r.y, window->m_Width, window->m_Height);
        // The world map is closed whatever its record says.
        if (r.open == 0 || r.id == kWorldMapWindow)
            m_pWindowMgr->CloseWindowById(r.id);
        else if (!Contains(std::begin(kNeverOpenedFromFile), std::end(kNeverOpenedFromFile), r.id))
            m_pWindowMgr->OpenWindowById(r.id, 0);
        // Only the value 1 collapses the bar, while for other windows anything but 0 means open.
        if (r.id == CUIWindowMgr::kMainMenuBar && menuBar) menuBar->SetCollapsed(r.open == 1);
    }
    if (quickSlots) {
        const bool positionLast = CFeatureSwitch::Instance().IsEnabled(kFeatureBarPositionLast);
        for (const windowlayout::BarRecord& r : file.bars) {
            QuickSlotLayout::Bar values;
            // Starting from the bar's current values keeps whatever the record does not replace,
            // such as a variant other than 0 or 1. A bar the manager does not know is skipped.
            if (!quickSlots->GetBar(r.bar, &values)) continue;
            values.x = r.x;
            values.y = r.y;
            // Other variants are left as the bar has them.
            if (r.variant == 0 || r.variant == 1) values.variant = r.variant;
            values.pinned = r.pinned != 0;
            // A bar the file marks hidden is left as it is.
            values.visible = r.visible != 0;
            quickSlots->ApplyBar(r.bar, values, positionLast);
        }
        for (const windowlayout::SlotRecord& r : file.slots)
            quickSlots->SetSlot(r.bar, r.slot, HalixID2(r.type, r.id));
    } else if (!file.bars.empty() || !file.slots.empty()) {
        ClientLogOnce("layout.quickslots",
                      "window layout: no quick-slot manager; %zu bars and %zu slots are not applied",
                      file.bars.size(), file.slots.size());
    }
    CUIBase* menuBarWindow = m_pWindowMgr->GetMainMenuBar();
    for (const windowlayout::IconRecord& r : file.icons) {
        // The same filter as in saving is applied again, so an older file that still holds such an
        // icon does not bring it back. Without a main menu bar no icons are made.
        if (IconNotKept(r.windowId) || r.type != windowlayout::kWindowKeyType || !menuBarWindow) continue;
        CUIBase* window = m_pWindowMgr->FindWindowById(r.windowId);
        if (!window) continue;
        auto data = std::make_unique<CUIIconData>();
        data->m_WindowId = r.windowId;
        // The icon keeps a raw pointer to the data, so the data needs an owner that lives longer;
        // m_IconData takes that role below. Moving the unique_ptr does not change the address the
        // icon holds.
        auto* icon = new CUIIcon(m_pIconList.get(), r.x, r.y, kIconSize, kIconSize,
                                 windowlayout::kWindowKeyType, static_cast<uint32_t>(r.windowId), data.get());
        // The pictures are those of the menu bar's button for the same window; without the menu
        // bar layout none are set here.
        if (menuBar)
            icon->SetImages(menuBar->GetWindowButtonImage2(r.windowId),
                            menuBar->GetWindowButtonImage(r.windowId));
        m_IconData.push_back(std::move(data));
        m_pIconList->AddIcon(icon);
    }
    // Runs after the records are applied, so a close call made for one of them cannot undo what is
    // opened here.
    m_pWindowMgr->OpenStartupWindows();
    return true;
}
