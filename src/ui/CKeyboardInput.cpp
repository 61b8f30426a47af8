/*
 * Turns buffered keyboard events into game actions. ProcessKeys reads one batch from the device,
 * records Ctrl, Shift and Alt itself and passes the other keys to HandleKey, which filters them by
 * game state and then calls the installed CKeyboardGamePartner. A false from HandleKey ends the
 * batch, while true moves on to the next event. The held flags outlive the batch, so
 * ToggleWindowHotkey and IsForceAttack can use them between reads. Create has to succeed first;
 * without a device ProcessKeys returns at once.
 */
#include "ui/CKeyboardInput.h"

#include <cstring>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "platform/ime/Imm.h"
#include "platform/win32/Window.h"
#include "ui/CKeyboardGamePartner.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/InputDeviceClass.h"

namespace {

// Acquire may keep answering lost input (the window is gone, the system holds the keyboard):
// try a few times, then give the frame up.
constexpr int kMaxReacquireAttempts = 3;

bool KeyboardFeature(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

// Hands the pointer out by reference so that Set can write what Get reads. It is null until Set is
// called.
CKeyboardGamePartner*& InstalledKeyboardPartner() {
    static CKeyboardGamePartner* s_Partner = nullptr;
    return s_Partner;
}

}  // namespace

// Spares callers a null check: with no partner installed they get a plain instance of the base
// class. Do not keep the reference for long, since Set can replace the partner.
CKeyboardGamePartner& CKeyboardGamePartner::Get() {
    static CKeyboardGamePartner s_Nobody;
    CKeyboardGamePartner* partner = InstalledKeyboardPartner();
    return partner ? *partner : s_Nobody;
}

// Stores the pointer without taking ownership. The owner has to call Set(nullptr) before
// destroying the installed object, which also brings the do-nothing partner back.
void CKeyboardGamePartner::Set(CKeyboardGamePartner* partner) {
    InstalledKeyboardPartner() = partner;
}

HRESULT CreateGameKeyboardDevice(std::unique_ptr<input::KeyboardDevice>& device) {
    // The old device is let go before the new one is built, so a failure below leaves the caller
    // with null and not with the earlier device.
    if (device) {
        device->Unacquire();
        device.reset();
    }
    // The devices come from the input device object's interface; without it there are none.
    if (!InputDeviceClass::GetInstance()) return input::DIERR_NOTINITIALIZED;
    // The new device stays in a local until the set-up steps have succeeded; an early return
    // destroys it.
    auto created = std::make_unique<input::KeyboardDevice>();
    HRESULT hr = created->SetDataFormat();
    if (FAILED(hr)) return hr;
    hr = created->SetCooperativeLevel(g_hWnd, input::DISCL_FOREGROUND | input::DISCL_NONEXCLUSIVE);
    if (FAILED(hr)) {
        created->Unacquire();
        return hr;
    }
    // DirectInput does not let the buffer size change on an acquired device, so this has to come
    // before Acquire.
    hr = created->SetBufferSize(CKeyboardInput::kBufferedEvents);
    if (FAILED(hr)) return hr;
    // The result is not passed on: foreground mode can refuse the keyboard while another window is
    // in front, and 0 still means that the set-up is complete.
    created->Acquire();
    device = std::move(created);
    return 0;
}

bool ReadGameKeyboardEvents(input::KeyboardDevice& device, input::DIDEVICEOBJECTDATA* events, DWORD* count) {
    HRESULT hr = device.GetDeviceData(events, count);
    if (SUCCEEDED(hr)) return true;
    *count = 0;
    // Only lost input leads to a new Acquire; other errors just give up the frame. The loop ends
    // at the first answer that is not DIERR_INPUTLOST. Even a successful Acquire is followed by
    // false, so reading resumes with the next call.
    if (hr == input::DIERR_INPUTLOST) {
        for (int attempt = 0; attempt < kMaxReacquireAttempts; ++attempt)
            if (device.Acquire() != input::DIERR_INPUTLOST) break;
    }
    return false;
}

CKeyboardInput::CKeyboardInput() {
    Reset();
    s_pInstance = this;
}

// Clears the instance only if it is still this object: with A built and then B, destroying A
// leaves B installed.
CKeyboardInput::~CKeyboardInput() {
    Release();
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Drops the device without the Unacquire that Release does first. Create is needed afterwards
// before keys are read again.
void CKeyboardInput::Reset() {
    m_pDevice.reset();
    std::memset(m_Unused, 0, sizeof m_Unused);
    m_bShift = m_bCtrl = m_bAlt = m_Spare = 0;
    m_bLeft = m_bRight = m_bUp = m_bDown = 0;
    m_bNumpadMap = 0;
}

HRESULT CKeyboardInput::Create() {
    return CreateGameKeyboardDevice(m_pDevice);
}

void CKeyboardInput::Release() {
    if (!m_pDevice) return;
    m_pDevice->Unacquire();
    m_pDevice.reset();
}

// Without an option store no window hotkey works. With HotkeysNeedCtrl on, the key alone does
// nothing; with it off, Ctrl makes no difference. The result tells whether the toggle was
// requested.
bool CKeyboardInput::ToggleWindowHotkey(int32_t windowId) {
    CKeyboardGamePartner& game = CKeyboardGamePartner::Get();
    if (!game.OptionStoreExists()) return false;
    if (game.HotkeysNeedCtrl() && !m_bCtrl) return false;
    game.ToggleWindow(windowId);
    return true;
}

// With features 42 and 102 both off, Ctrl alone decides. With either on, a local player in a free
// battle or guild war zone gets true without Ctrl; elsewhere Ctrl decides again.
bool CKeyboardInput::IsForceAttack() const {
    if (!KeyboardFeature(42) && !KeyboardFeature(102)) return m_bCtrl != 0;
    CKeyboardGamePartner& game = CKeyboardGamePartner::Get();
    if (game.LocalPlayerExists() && (game.InFreeBattleZone() || game.InGuildWarZone())) return true;
    return m_bCtrl != 0;
}

// The constant false is meant to be returned straight from HandleKey, so that one statement shows
// the text and ends the batch.
bool CKeyboardInput::Notice(int32_t textId) {
    CKeyboardGamePartner::Get().ChatNotice(textId);
    return false;
}

void CKeyboardInput::ProcessKeys() {
    CKeyboardGamePartner& game = CKeyboardGamePartner::Get();
    if (!game.LocalPlayerExists() || game.CameraInOverviewMode() || !m_pDevice) return;
    input::DIDEVICEOBJECTDATA events[kBufferedEvents];
    DWORD count = kBufferedEvents;
    if (!ReadGameKeyboardEvents(*m_pDevice, events, &count)) return;

    // With the main window in focus the keys are hotkeys, so an unfinished IME composition is
    // completed and its candidate list closed. This happens after each successful read, even one
    // without events.
    if (g_hWnd && win32::GetFocus() == g_hWnd) {
        if (ime::HIMC context = ime::ImmGetContext(g_hWnd)) {
            ime::ImmNotifyIME(context, ime::NI_COMPOSITIONSTR, 0, ime::CPS_COMPLETE);
            ime::ImmNotifyIME(context, ime::NI_CLOSECANDIDATE, 0, 0);
            ime::ImmReleaseContext(g_hWnd, context);
        }
    }
    // Events are handled in order, so a modifier counts for the keys after it in the same batch:
    // Shift down (42) and then code 3 selects quick-slot bar 1.
    for (DWORD i = 0; i < count; ++i) {
        uint32_t key = events[i].dwOfs;
        bool press = (events[i].dwData & 0x80) != 0;
        // Modifiers are recorded before the focus test and HandleKey's filters, so those do not
        // keep them from being tracked. The left and right keys share one flag.
        switch (key) {
            case 29:
            case 157:
                m_bCtrl = press;
                continue;
            case 42:
            case 54:
                m_bShift = press;
                continue;
            case 56:
            case 184:
                m_bAlt = press;
                continue;
            default:
                break;
        }
        // Where the key went when typed, not where the focus is now: the digits of a chat line are
        // no quick-slot keys once its Enter has handed the focus back.
        bool mainFocus = g_hWnd && events[i].hFocus == g_hWnd;
        if (!HandleKey(key, press, mainFocus)) return;
    }
}

bool CKeyboardInput::HandleKey(uint32_t key, bool press, bool focus) {
    CKeyboardGamePartner& game = CKeyboardGamePartner::Get();
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    EditTextInputClass* chat = pool ? pool->GetChatInput() : nullptr;

    // Windows 40, 28 and 288 shut out every key but Tab (15). Returning true lets the later
    // events, modifiers among them, still be looked at.
    if (game.WindowManagerExists() && key != 15 &&
        (game.IsWindowOpen(40) || game.IsWindowOpen(28) || game.IsWindowOpen(288)))
        return true;
    // The card game and the mini-game channel let only Space (57) through.
    if (KeyboardFeature(149) && game.CardGameInPlay() && key != 57) return true;
    if (game.MiniGameChannelOpen() && key != 57) return true;
    if (game.InputLocked()) return true;
    // State 3 takes Escape for itself and moves on to 4, on press or release and without a focus
    // test.
    if (key == 1 && game.AutoActionState() == 3) {
        game.SetAutoActionState(4);
        return false;
    }
    if (KeyboardFeature(153) && game.OverlayShown() && key == 1) {
        game.HideOverlay();
        return false;
    }
    // This key works on release. Once the pool has taken it, the rest of the batch is dropped, so
    // what was typed after it is not read as hotkeys.
    if (!press && focus && chat && game.LocalPlayerExists() && key == 43) {
        game.PlaySound("chat_up.wav");
        if (pool->OnChatActivateKey(chat->GetWindow())) return false;
    }
    // The chat line's Space is read by the line itself when the key is released (EditTextInputWndProc).

    bool act = focus && press;
    // Cases testing act need a press with the main window in focus; those testing press alone also
    // work while an edit line has it. A break leads to the final true, so the batch goes on.
    switch (key) {
        case 1:
            if (!act) break;
            game.PlaySound("click.wav");
            game.CloseTopWindowOnEscape();
            game.CancelQueuedSkills();
            break;
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            if (!act) break;
            // The digit keys 1 to 6 have codes 2 to 7, so subtracting 2 gives 0 to 5: digit 4
            // (code 5) uses slot 3, or with Shift selects bar 3.
            if (m_bShift)
                game.SelectQuickSlotBar(static_cast<int32_t>(key) - 2);
            else
                game.UseQuickSlot(static_cast<int32_t>(key) - 2);
            // With the variable VG1LOG at 1 or more, codes 5 and 6 also ask for test mode 1 or 2,
            // on top of the quick-slot action above.
            if (key == 5 || key == 6) {
                CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
                if (variables && variables->GetFloat("VG1LOG") >= 1.0f)
                    game.EnterBaccaratTestMode(key == 5 ? 1 : 2);
            }
            break;
        case 8:
        case 9:
        case 10:
        case 11:
            // Codes 8 to 11 give slots 6 to 9; Shift makes no difference here.
            if (act) game.UseQuickSlot(static_cast<int32_t>(key) - 2);
            break;
        case 15:
            if (press && !m_bAlt) game.ToggleUIActive();
            break;
        case 16:
            if (!act) break;
            if (game.InPrison()) return Notice(1900089);
            ToggleWindowHotkey(25);
            break;
        case 19:
            // Once window 28 is open, the filter at the top drops this key, so it opens the window
            // but does not close it. Window 40 under code 45 works the same way.
            if (act) ToggleWindowHotkey(28);
            break;
        case 22:
            if (!act || !KeyboardFeature(151)) break;
            game.SendProtocol(0x1A1C);
            // Nothing answering 0x1A1C opens the hunting window, so the key opens it itself.
            ToggleWindowHotkey(310);
            break;
        case 23:
            if (act) ToggleWindowHotkey(1);
            break;
        case 24:
            if (!act) break;
            if (game.WindowExists(16) && game.OptionPageShown()) game.CloseOptionPages();
            ToggleWindowHotkey(16);
            break;
        case 25:
            if (!act) break;
            if (game.InPrison()) return Notice(1900088);
            ToggleWindowHotkey(15);
            break;
        case 30:
            if (act) ToggleWindowHotkey(11);
            break;
        case 31:
            if (act) ToggleWindowHotkey(14);
            break;
        case 32:
            if (act) ToggleWindowHotkey(17);
            break;
        case 33:
            if (!act) break;
            if (!KeyboardFeature(85)) return Notice(106);
            if (game.InPrison()) return Notice(1900085);
            ToggleWindowHotkey(46);
            break;
        case 34:
            if (!act) break;
            // Alt is tested before the prison check, so the chat mode can be changed in prison
            // too.
            if (m_bAlt) {
                game.ChatSetMode(2);
                break;
            }
            if (game.InPrison()) return Notice(1900086);
            if (KeyboardFeature(93)) {
                if (game.InGuild())
                    ToggleWindowHotkey(262);
                else
                    game.ChatNotice(7736);  // a plain chat line: the batch goes on
            } else {
                ToggleWindowHotkey(18);
            }
            break;
        case 37:
            if (act && KeyboardFeature(12)) ToggleWindowHotkey(26);
            break;
        case 38:
            if (!act) break;
            if (game.InPrison()) return Notice(1900087);
            ToggleWindowHotkey(47);
            break;
        case 41:
            // Asks for an inactive chat line, not for main-window focus, so the key does not
            // switch bars while the player is typing there.
            if (press && chat && !chat->IsActive()) game.NextQuickSlotBar();
            break;
        case 44:
            if (act) game.DoBasicAction(1);
            break;
        case 45:
            if (act && m_bAlt) ToggleWindowHotkey(40);
            break;
        case 46:
            if (act) ToggleWindowHotkey(313);
            break;
        case 49:
            if (act && KeyboardFeature(115)) ToggleWindowHotkey(287);
            break;
        case 50:
            if (!act) break;
            // The order decides: the guild war zone (with feature 102) wins over areas 191 to 194,
            // and window 13 is left for everywhere else.
            if (KeyboardFeature(102) && game.InGuildWarZone())
                ToggleWindowHotkey(75);
            else if (game.InAreas191To194())
                ToggleWindowHotkey(76);
            else
                ToggleWindowHotkey(13);
            break;
        case 57:
            if (act && game.WorldLoaded() && !game.FishingTakesSpace()) game.DoBasicAction(2);
            break;
        case 59:
            if (press) game.TargetSelf();
            break;
        case 60:
        case 61:
        case 62:
        case 63:
        case 64:
            // Codes 60 to 64 give party members 1 to 5.
            if (press) game.TargetPartyMember(static_cast<int32_t>(key) - 59);
            break;
        case 65:
            if (press) game.ChatSetMode(1);
            break;
        case 66:
            if (press) game.ChatSetMode(2);
            break;
        case 67:
            if (press) game.ChatInsertCommandPrefix();
            break;
        case 68:
            if (press) game.ChatSetMode(0);
            break;
        case 69:
            if (act && game.WorldLoaded()) game.FlipHoldSwitch();
            break;
        case 72:
        case 75:
        case 77:
        case 80:
            // These keys fill only the last two arguments of MapScroll, while the arrow keys below
            // fill both pairs.
            if (!m_bNumpadMap || !act || !game.WorldLoaded()) break;
            if (key == 72) game.MapScroll(0, 0, 0, -1);
            if (key == 75) game.MapScroll(0, 0, -1, 0);
            if (key == 77) game.MapScroll(0, 0, 1, 0);
            if (key == 80) game.MapScroll(0, 0, 0, 1);
            break;
        case 88:
            if (press && KeyboardFeature(1) && (game.CurrentRegionMarked() || game.InAreas191To194()))
                game.ToggleZoneSound();
            break;
        case 199:
            if (act && !KeyboardFeature(74)) game.TargetNextNpc();
            break;
        case 200:
        case 203:
        case 205:
        case 208:
            // Only focus is tested, not press, because a release has to get through to clear its
            // held flag.
            if (!focus || !game.WorldLoaded() || !game.GameCameraExists()) break;
            if (m_bNumpadMap && game.MapManagerExists()) {
                if (key == 200) game.MapScroll(0, -1, 0, -1);
                if (key == 203) game.MapScroll(-1, 0, -1, 0);
                if (key == 205) game.MapScroll(1, 0, 1, 0);
                if (key == 208) game.MapScroll(0, 1, 0, 1);
            } else {
                uint8_t held = press ? 1 : 0;
                if (key == 200) m_bUp = held;
                if (key == 203) m_bLeft = held;
                if (key == 205) m_bRight = held;
                if (key == 208) m_bDown = held;
            }
            break;
        case 201:
            if (act && game.WorldLoaded()) game.ChatScrollPage(-1);
            break;
        case 207:
            if (act) game.TargetNextTab();
            break;
        case 209:
            if (act && game.WorldLoaded()) game.ChatScrollPage(1);
            break;
        case 210:
            if (press) game.PrevQuickSlotBar();
            break;
        case 211:
            if (press) game.NextQuickSlotBar();
            break;
        default:
            break;
    }
    return true;
}
