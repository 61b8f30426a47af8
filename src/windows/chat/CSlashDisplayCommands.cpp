// The staff's display, effect and diagnostic commands: the tutorial toggle, hiding parts of the screen
// for clean pictures, the frame rate, the key movement mode, the animation test, the log window of the
// diagnostic logging library and a few printed values.
#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "anim/HalixActorInst.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "entity/HalixActorClass.h"
#include "platform/win32/DynamicLibrary.h"
#include "tables/AnimationNameTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "windows/chat/CSlashCommandMgr.h"
#include "windows/chat/SlashCommandSupport.h"
#include "windows/chat/SlashDisplayHooks.h"
#include "windows/guildwar/CUIAreaOccupyGuildWarNpcMgr.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CQuestItemDisplayer.h"
#include "windows/hud/CUIHomePortalWindow.h"
#include "windows/hud/CUIRespawn.h"
#include "windows/pets/CUIPetMgr.h"
#include "windows/quest/CTutorialMgr.h"

namespace {

// Runs the display command ids of the processor: it toggles parts of the screen, passes switches
// on through optional hooks, and drives the diagnostic log library. RunDisplayCommand dispatches
// by id and hands id 18 to RunAnimationTest, which plays or lists animations. The cases look up
// live singletons or hooks at the moment of use and skip their work when one is absent. The hook
// set and the log library are each one object for the whole process, so a change made through
// their accessors is seen by the next command.
constexpr int kDisplayPrintKind = 12;
constexpr int kDisplayInfoKind = 6;
constexpr int32_t kMainMenuBarWindow = 0;
constexpr int32_t kNamedPositionWindow = 234;
constexpr uint32_t kKeyMovingFeature = 163;

// A digit string as a number (large ones held at the largest int); false for anything else.
bool DisplayNumber(const char* token, int32_t* out) {
    // Without the empty test a blank token would pass the loop untouched and come out as 0.
    if (token == nullptr || *token == '\0') return false;
    int64_t value = 0;
    for (const char* p = token; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        // Growth stops once the value passes INT32_MAX, so the 64-bit sum cannot overflow, yet the
        // scan goes on so that a later non-digit still refuses the token. "99999999999" stops at
        // 9999999999 and is returned as 2147483647.
        if (value <= INT32_MAX) value = value * 10 + (*p - '0');
    }
    *out = value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
    return true;
}

// An integer as the C conversion reads it (none gives 0); false only for a missing token.
bool DisplayInteger(const char* token, int32_t* out) {
    if (token == nullptr) return false;
    // "12abc" gives 12 and "abc" gives 0; the clamp matters where long is wider than 32 bits.
    const long value = std::strtol(token, nullptr, 10);
    *out = static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
    return true;
}

void ToggleTextDrawing() {
    if (FontClass* fonts = FontClass::GetInstance()) fonts->SetEnabled(!fonts->IsEnabled());
}

// Each of the two flags is inverted from its own current value, not set to a common one.
void ToggleLocalPlayerShown() {
    if (CPlayer* player = SlashLocalPlayer()) {
        player->SetVisible(!player->IsVisible());
        CBioticTarget& target = player->GetBioticTarget();
        target.SetDisplayed(!target.IsDisplayed());
    }
}

void ToggleMenuBar() {
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->ToggleWindowById(kMainMenuBarWindow);
}

}  // namespace

// The hook set is built on the first call and the same object is returned from then on, so callers
// may fill in or replace hooks through this reference.
SlashDisplayHooks& GetSlashDisplayHooks() {
    static SlashDisplayHooks hooks;
    return hooks;
}

CDiagnosticLogLibrary& CDiagnosticLogLibrary::Instance() {
    static CDiagnosticLogLibrary library;
    return library;
}

// Loads the library once, then makes sure a log object exists and shows it. A repeated call skips
// the lookups but still runs the last two steps, so it brings the log up again. The result is
// false only when the library itself cannot be loaded.
bool CDiagnosticLogLibrary::Load() {
    if (!m_pLibrary) {
        // A name hook, when set, replaces the default file name; it is asked only while no library
        // is loaded.
        const auto& name = GetSlashDisplayHooks().logLibraryName;
        m_pLibrary = win32::LoadDynamicLibrary(name ? name() : std::string(kDefaultFileName));
        if (!m_pLibrary) return false;
        m_Create = reinterpret_cast<CreateFn>(win32::FindLibraryEntry(m_pLibrary, "DiagnosticLogCreate"));
        m_Log = reinterpret_cast<LogFn>(win32::FindLibraryEntry(m_pLibrary, "DiagnosticLogWrite"));
        m_Message = reinterpret_cast<MessageFn>(win32::FindLibraryEntry(m_pLibrary, "DiagnosticLogMessage"));
        m_Variable =
            reinterpret_cast<VariableFn>(win32::FindLibraryEntry(m_pLibrary, "DiagnosticLogVariable"));
        m_ShowStatus =
            reinterpret_cast<ShowStatusFn>(win32::FindLibraryEntry(m_pLibrary, "DiagnosticLogShow"));
    }
    // Kept outside the load block so that a later call tries again when no log object came back
    // the first time.
    if (!m_pLogObject && m_Create) m_pLogObject = m_Create(g_hWnd);
    if (m_ShowStatus) m_ShowStatus(m_pLogObject, 5);
    return true;
}

// The order matters: the hide call needs the library's code still in memory, and the final reset
// drops the entry pointers, which would otherwise point into a freed library. After it Load starts
// from nothing again.
void CDiagnosticLogLibrary::Unload() {
    if (!m_pLibrary) return;
    if (m_ShowStatus) m_ShowStatus(m_pLogObject, 0);
    m_pLogObject = nullptr;
    win32::FreeDynamicLibrary(m_pLibrary);
    *this = CDiagnosticLogLibrary{};
}

// Null when the library is not loaded or lacks the message entry, otherwise whatever that entry
// returns.
const char* CDiagnosticLogLibrary::NextMessage() const {
    return m_pLibrary && m_Message ? m_Message(m_pLogObject) : nullptr;
}

// The result is fixed for each id and says nothing about success: 51 returns true even without a
// frame rate hook, and 91 returns false after resetting the windows.
bool CSlashCommandMgr::RunDisplayCommand(int32_t id, Arguments& args) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    SlashDisplayHooks& hooks = GetSlashDisplayHooks();
    switch (id) {
        case 18:
            return RunAnimationTest(args);
        case 20:
            SlashPrint("Tutorial Test", kDisplayPrintKind);
            // The existence of the tutorial manager is the toggle state. Creating and removing it
            // is left to the slot hooks, so nothing here owns it.
            if (CTutorialMgr::GetInstance()) {
                if (const auto& remove = GetTutorialSlotHooks().remove) remove();
            } else if (const auto& create = GetTutorialSlotHooks().create) {
                create();
            }
            return true;
        // These ids are accepted and have no effect here.
        case 21:
        case 58:
        case 60:
        case 61:
        case 100:
            return true;
        case 27:
            // Does the work of 29, 30 and 28 in one go, each part flipped from its present state.
            // If 28 has already hidden the player, 27 shows the player again while it turns the
            // text off.
            ToggleTextDrawing();
            ToggleMenuBar();
            ToggleLocalPlayerShown();
            return true;
        case 28:
            ToggleLocalPlayerShown();
            return true;
        case 29:
            ToggleTextDrawing();
            return true;
        case 30:
            ToggleMenuBar();
            return true;
        case 31:
        case 52:
            // The cast gives null for a window of another type as well as for none, so the call is
            // skipped in both cases.
            if (auto* respawn =
                    windows ? dynamic_cast<CUIRespawn*>(windows->FindWindowById(CUIRespawn::kWindowId))
                            : nullptr)
                respawn->SetBindPosition(0);
            return true;
        case 51:
            if (hooks.toggleFrameRate) hooks.toggleFrameRate();
            return true;
        case 73:
            // No window registers under this id; opening it does nothing visible.
            args.NextToken();
            if (windows) windows->OpenWindowById(kNamedPositionWindow, 0);
            return false;
        case 85: {
            const char* mode = args.NextToken();
            // The feature test comes before both hooks, so with the feature off neither the option
            // nor the key control changes.
            if (!mode || !CFeatureSwitch::Instance().IsEnabled(kKeyMovingFeature)) return false;
            // Case is ignored, and every word other than "on" means off: "ON" switches on, "off"
            // and "1" switch off.
            const bool on = strcasecmp(mode, "on") == 0;
            // The message appears only when the option hook exists and returns true; the key
            // control hook below runs either way.
            if (hooks.setOptionKeyMoving && hooks.setOptionKeyMoving(on))
                SlashPrint(on ? "Key Control Mode Change! [On]" : "Key Control Mode Change! [Off]",
                           kDisplayPrintKind);
            if (hooks.setKeyControl) hooks.setKeyControl(on);
            return false;
        }
        case 88:
            if (const CUIPetMgr* pets = CUIPetMgr::Find()) pets->PrintWindowState();
            return false;
        case 89: {
            int32_t mode = -1;
            if (!DisplayInteger(args.NextToken(), &mode)) return false;
            // A word without digits reads as 0 and so unloads; other numbers, such as 2, do
            // nothing.
            if (mode == 1)
                CDiagnosticLogLibrary::Instance().Load();
            else if (mode == 0)
                CDiagnosticLogLibrary::Instance().Unload();
            return false;
        }
        case 91:
            if (windows) windows->ResetWindowPositions();
            return false;
        case 107: {
            int32_t textId = 0;
            const char* token = args.NextToken();
            if (!token) return false;
            textId = std::atoi(token);
            std::string line = SlashText(textId);
            line += "=>";
            // Without a text table the printed line ends at "=>".
            if (g_pTextTable) line += g_pTextTable->GetVoiceFile(textId, g_pTextTable->m_VoiceSet);
            SlashPrint(line.c_str(), kDisplayInfoKind);
            return false;
        }
        case 108: {
            int32_t size = 0;
            if (!DisplayInteger(args.NextToken(), &size)) size = 0;
            // Sizes 1 to 8 pass unchanged, 9 becomes 15, and the rest, a missing argument
            // included, becomes 0: 5 gives 5, 12 gives 0.
            size = size >= 1 && size <= 8 ? size : size == 9 ? 15 : 0;
            const CMainInterface* ui = CMainInterface::GetInstance();
            CQuestItemDisplayer* notice = ui ? ui->GetNoticeDisplayer(0) : nullptr;
            // The override is applied only while the guild war manager exists and the interface
            // has its notice displayer 0.
            if (CUIAreaOccupyGuildWarNpcMgr::Find() && notice) notice->SetFontOverride(true, size);
            return false;
        }
        default:  // 26, 45, 63 and the words that do nothing
            return false;
    }
}

// One token chooses between help, the animation list and playing; a missing token counts as "/?".
// Every path returns false.
bool CSlashCommandMgr::RunAnimationTest(Arguments& args) {
    const char* token = args.NextToken();
    const std::string argument = token ? token : "/?";
    if (strcasecmp(argument.c_str(), "/?") == 0) {
        SlashPrint("/viewani [value]", kDisplayPrintKind);
        SlashPrint(SlashText(110107), kDisplayPrintKind);
        return false;
    }
    const AnimationNameTable* names = AnimationNameTable::GetInstance();
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    if (strcasecmp(argument.c_str(), "list") == 0) {
        CUIHomePortalWindow* list = CUIHomePortalWindow::Find();
        // All three objects are checked before the first entry is added, so the list is not filled
        // without a way to open it.
        if (!names || !list || !windows) return false;
        for (const auto& [id, name] : names->GetNames()) list->AddAnimationEntry(id, name);
        list->SetMode(CUIHomePortalWindow::kAnimationMode);
        windows->OpenWindowById(CUIHomePortalWindow::kWindowId, 0);
        return false;
    }
    CPlayer* player = SlashLocalPlayer();
    HalixActorClass* actor = player ? player->GetActor() : nullptr;
    HalixActorInst* instance = actor ? actor->GetActorInstance() : nullptr;
    // A missing player, actor or actor instance ends the test without a message.
    if (!instance) return false;
    std::string name = argument;
    int32_t animationId = 0;
    // Only a pure digit string is an id to look up in the name table; anything else, "-3"
    // included, is tried as an animation name.
    if (DisplayNumber(argument.c_str(), &animationId)) {
        if (!names) return false;
        name = names->GetName(animationId);
    }
    // The failure line shows the resolved name, so a typed id reveals which animation it stood
    // for.
    if (!instance->PlayAnimation(name, 0, 0, false, 0, -1, 1.0f, 0.25))
        SlashPrint(("ChangeAnimation " + name + " Failed!!").c_str(), kDisplayPrintKind);
    return false;
}
