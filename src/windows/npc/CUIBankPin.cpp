/*
 * Guards the bank and the guild warehouse with a PIN through two windows: one asks for the PIN and
 * carries on with the chosen action once the server accepts it, the other switches the PIN on or
 * off and sets a new one. The PIN is sent as an MD5 digest in a fixed-size field. Three read
 * functions bring the server's answers to the entry window, which they reach through one file-wide
 * pointer. The change window reads the NPC and lock kind from the entry window, so that object
 * must stay alive, though hidden, while a change is made.
 */
#include "windows/npc/CUIBankPin.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "entity/NetEntityClass2.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemSlotHooks.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/crypto/LibCrypto.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/npc/CUIBankBase.h"
#include "windows/npc/CUINpcMenu.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kPinErrorKind = 6;
constexpr int kPinNoticeKind = 12;
constexpr int kPinEditFont = 0;
constexpr int32_t kPinThirdWrongText = 70405;
constexpr int32_t kPinChangedText = 70402;
constexpr int32_t kPinMismatchText = 70409;
constexpr int32_t kPinLengthText = 70408;
constexpr int32_t kPinCharacterText = 70407;
constexpr int32_t kPinConfirmText = 70400;
constexpr int32_t kPinConfirmDialog = 296;
constexpr int32_t kPinGuildWarehouseWindow = 180;
constexpr float kPinNpcRange = 1000.0f;

CUIBank_SecretNum* g_pPinEntry = nullptr;

std::string PinText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    // A missing table or text becomes an empty string, so callers can append to the result or pass
    // it on without a check.
    return text ? text : "";
}

void PinLine(const std::string& text, int kind) {
    Services().Chat().AddSystemMessage(text.c_str(), kind);
}

CUIControlEditBox* PinEdit(const CUIBase& window, int control) {
    // The cast gives null when the control is missing or is not an edit box, and the helpers built
    // on this one then do nothing or return nothing.
    return dynamic_cast<CUIControlEditBox*>(window.GetControl(control));
}

EditControlClass* PinInput(const CUIBase& window, int control) {
    CUIControlEditBox* box = PinEdit(window, control);
    return box ? box->GetEditControl() : nullptr;
}

void CreatePinEdit(CUIBase& window, int control) {
    CUIControlEditBox* box = PinEdit(window, control);
    if (!box) return;
    // The input takes its rectangle from the layout's control, so the layout must be loaded before
    // this runs.
    box->CreateEditControl(kPinEditFont, box->m_X, box->m_Y, box->m_Width, box->m_Height,
                           CUIBank_SecretNum::kEditLimit);
    if (EditControlClass* input = box->GetEditControl()) input->SetPassword(true);
}

std::string PinEditText(const CUIBase& window, int control) {
    const CUIControlEditBox* box = PinEdit(window, control);
    // The buffer starts zeroed, so a missing edit box reads as an empty text.
    char buffer[1024] = {};
    if (box) box->GetText(buffer);
    return buffer;
}

CUIControlCheckBox* PinCheck(const CUIBase& window, int control) {
    return dynamic_cast<CUIControlCheckBox*>(window.GetControl(control));
}

void DrawPinControls(CUIBase& window) {
    // Back controls are drawn first so that they lie beneath the others.
    for (int i = 0; i < window.GetBackControlCount(); ++i) window.DrawControl(window.GetBackControl(i));
    for (int i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(i));
}

}  // namespace

// ---- the PIN entry window ----

CUIBank_SecretNum::CUIBank_SecretNum(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    // Set before the layout is loaded, so Find returns this window even when loading fails and the
    // constructor leaves early.
    g_pPinEntry = this;
    if (!LoadCountedLayout(*this, "07_Pass.ui", kControlCount)) return;
    CreatePinEdit(*this, kEdit);
    SetPosition((g_UIScreenWidth - m_Width) / 2, (g_UIScreenHeight - m_Height) / 2);
}

CUIBank_SecretNum::~CUIBank_SecretNum() {
    // The check keeps the pointer of a newer window intact if that one was created before this one
    // is destroyed.
    if (g_pPinEntry == this) g_pPinEntry = nullptr;
}

CUIBank_SecretNum* CUIBank_SecretNum::Find() {
    return g_pPinEntry;
}

bool CUIBank_SecretNum::HashPin(const std::string& text, std::array<char, kDigestField>& field) {
    // The digest takes 32 characters and has no terminator of its own; the rest of the field stays
    // zero.
    field.fill('\0');
    const std::string digest = crypto::Md5HexUpper(text.data(), text.size());
    // Any other length means that no digest was made. The callers then send nothing, so a
    // half-filled field never goes out.
    if (digest.size() != 32) {
        ClientLogOnce("bank pin md5", "bank PIN: no MD5 to be had; the PIN is not sent");
        return false;
    }
    std::memcpy(field.data(), digest.data(), digest.size());
    return true;
}

void CUIBank_SecretNum::ShowPinError(int32_t code) {
    int32_t text = 0;
    switch (code) {
        case 35:
            text = 70412;
            break;
        case 36:
            text = 70404;
            break;
        case 37:
            text = 70413;
            break;
        case 38:
            text = 70414;
            break;
        case 39:
            text = 70415;
            break;
        default:
            break;
    }
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "[%d]", code);
    // The code is shown even when it has no text: 36 gives text 70404 followed by "[36]", while 50
    // gives just "[50]".
    PinLine((text ? PinText(text) : std::string()) + suffix, kPinErrorKind);
}

void CUIBank_SecretNum::SetNpc(uint32_t type, uint32_t id) {
    m_Npc = HalixID2(type, id);
    const auto* script = dynamic_cast<const NpcScript*>(EntityTemplateDb::FindScript(type));
    if (!script) return;
    // Lock kind 0 is the guild warehouse and 1 the bank. For any other function code, or an NPC
    // without a script, the earlier kind is kept although the NPC has already changed.
    if (script->GetFunctionCode() == 7)
        m_LockKind = 0;
    else if (script->GetFunctionCode() == 1)
        m_LockKind = 1;
}

void CUIBank_SecretNum::SetPinState(bool bank, bool guildWarehouse) {
    m_BankPin = bank ? 1 : 0;
    m_GuildPin = guildWarehouse ? 1 : 0;
}

void CUIBank_SecretNum::SetLocked(int32_t lockKind, bool on) {
    // A kind other than 0 or 1 changes neither flag.
    if (lockKind == 0) m_GuildPin = on ? 1 : 0;
    if (lockKind == 1) m_BankPin = on ? 1 : 0;
}

bool CUIBank_SecretNum::IsNpcInRange() const {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    const auto* npc =
        scene && !m_Npc.IsNull() ? dynamic_cast<NetEntityClass2*>(scene->FindEntity(m_Npc)) : nullptr;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // Without the NPC or the local player the answer is "out of range", so the windows that depend
    // on it close when the NPC disappears.
    if (!npc || !player) return false;
    const D3DXVECTOR3 a = npc->GetPosition(), b = player->GetPosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // The distance is measured in three dimensions and the limit is included: offsets of 600, 800
    // and 0 give exactly 1000 and pass.
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kPinNpcRange;
}

void CUIBank_SecretNum::SetRemoteItem(const HalixID2& item) {
    m_RemoteItem = item;
    // A remote opening has no NPC. Update skips its range check while the item is set, and the
    // lock is always the bank's.
    m_Npc = HalixID2();
    m_LockKind = 1;
    m_Action = kActionBank;
}

void CUIBank_SecretNum::SetEditText(const char* text) {
    if (EditControlClass* input = PinInput(*this, kEdit)) input->SetText(text);
}

bool CUIBank_SecretNum::SendPin() {
    std::array<char, kDigestField> field;
    if (!HashPin(PinEditText(*this, kEdit), field)) return false;
    std::array<uint8_t, 1 + kDigestField> body{};
    // The body is one byte of lock kind followed by the digest field. True means only that the
    // message was sent; the verdict arrives later in OnPinReply.
    body[0] = static_cast<uint8_t>(m_LockKind);
    std::memcpy(body.data() + 1, field.data(), field.size());
    return SendItemMessage(kPinMessage, body.data(), body.size()) == 0;
}

void CUIBank_SecretNum::OnPinReply(int32_t result) {
    if (result != 0) {
        ShowPinError(result);
        // Only wrong PINs are counted, since the increment runs after the code has matched. The
        // third one closes the window, and Hide sets the count back to 0.
        if (result == kWrongPinCode && ++m_WrongCount > 2) {
            PinLine(PinText(kPinThirdWrongText), kPinNoticeKind);
            if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
        }
        return;
    }
    switch (m_Action) {
        case kActionBank: {
            CUIBankBase* bank = CUIBankBase::Find();
            // An opening already under way is left alone, so a second accepted PIN does not ask
            // for the bank again.
            if (!bank || bank->IsOpenPending()) return;
            if (!m_RemoteItem.IsNull()) {
                const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
                const HalixItem* item = slots ? slots->FindItemByID2(m_RemoteItem) : nullptr;
                // If the item is gone or the request fails, the window stays open with the item
                // kept. On success the item must be cleared before the window closes, because Hide
                // would otherwise take away its in-use mark.
                if (!item || !bank->SendRemoteOpen(*item)) return;
                // The bank remembers the item now.
                m_RemoteItem = HalixID2();
                if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
                return;
            }
            const uint32_t key[2] = {m_Npc.m_Type, m_Npc.m_ID};
            // Feature 100 decides which open message is sent; both carry the NPC's type and id.
            const uint16_t open = CFeatureSwitch::Instance().IsEnabled(100) ? 0x1D2B : 0x1D2A;
            if (SendItemMessage(open, key, sizeof key) != 0) return;
            // The bank's owner and pending state are set only after the request has gone out, so a
            // failed send leaves the bank unchanged and this window open.
            bank->SetOwner(m_Npc);
            bank->ExchangeNumbers().banker = m_Npc;
            bank->SetOpenPending(true);
            if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
            break;
        }
        case kActionGuildWarehouse:
            // The PIN window closes only if the warehouse window really opened, so the player can
            // try again otherwise.
            if (m_pWindows &&
                OpenNpcServiceWindow(*m_pWindows, kPinGuildWarehouseWindow, m_Npc, 0, false, false))
                m_pWindows->CloseWindowById(kWindowId);
            break;
        case kActionChangeBank:
        case kActionChangeGuild:
            // Both kinds of change share one window. It finds out which lock is meant from this
            // window's lock kind, which Hide leaves as it is.
            if (m_pWindows && m_pWindows->FindWindowById(CUIBank_SecretNumAdjustment::kWindowId)) {
                m_pWindows->OpenWindowById(CUIBank_SecretNumAdjustment::kWindowId, 0);
                m_pWindows->CloseWindowById(kWindowId);
            }
            break;
        default:
            break;
    }
}

bool CUIBank_SecretNum::OnLButtonDown() {
    return FirstControlTaking(&CUIControlBase::OnLButtonDown) >= 0;
}

bool CUIBank_SecretNum::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index == kClose && m_pWindows) m_pWindows->CloseWindowById(kWindowId);
    // The window stays open after sending; OnPinReply closes it or shows the error.
    if (index == kOk) SendPin();
    return index >= 0;
}

bool CUIBank_SecretNum::OnMouseMove() {
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    return IsMouseOver();
}

void CUIBank_SecretNum::Update(float /*elapsedSeconds*/) {
    // An opening through an item is not tied to a place, so the range check applies only without
    // one.
    if (m_Visible && m_RemoteItem.IsNull() && !IsNpcInRange() && m_pWindows)
        m_pWindows->RequestCloseWindow(kWindowId);
}

void CUIBank_SecretNum::Draw() {
    DrawPinControls(*this);
}

void CUIBank_SecretNum::Show() {
    CUIBase::Show();
    // A change asked for without a PIN set goes straight to the change window.
    if (m_Action == 0 && m_LockKind >= 0) m_Action = m_LockKind == 0 ? kActionChangeGuild : kActionChangeBank;
    if ((m_Action == kActionChangeBank || m_Action == kActionChangeGuild) && !IsLocked(m_LockKind) &&
        m_pWindows) {
        m_pWindows->RequestCloseWindow(kWindowId);
        m_pWindows->OpenWindowById(CUIBank_SecretNumAdjustment::kWindowId, 0);
    }
}

void CUIBank_SecretNum::Hide() {
    // The typed PIN is removed on closing, so it is not there when the window is shown again.
    if (EditControlClass* input = PinInput(*this, kEdit)) input->ClearText();
    m_WrongCount = 0;
    // An item still held here belongs to an opening that was not completed, so its in-use mark is
    // taken off.
    if (!m_RemoteItem.IsNull()) {
        const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
        if (HalixItem* item = slots ? slots->FindItemByID2(m_RemoteItem) : nullptr) item->SetInUse(false);
        m_RemoteItem = HalixID2();
    }
    CUIBase::Hide();
}

void CUIBank_SecretNum::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

// ---- the PIN change window ----

CUIBank_SecretNumAdjustment::CUIBank_SecretNumAdjustment(CUIWindowMgr* windows)
    : CUIBase(kWindowId), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, "07_Pass_Pass.ui", kControlCount)) return;
    // The edits are created between loading the layout, which supplies their controls, and
    // SetPosition, which arranges them.
    CreatePinEdit(*this, kNewPin);
    CreatePinEdit(*this, kConfirmPin);
    SetPosition((g_UIScreenWidth - m_Width) / 2, (g_UIScreenHeight - m_Height) / 2);
}

CUIBank_SecretNumAdjustment::~CUIBank_SecretNumAdjustment() = default;

bool CUIBank_SecretNumAdjustment::CheckNewPin(const std::string& pin) {
    // Four to eight characters are accepted: "abc" is too short, "abcd" and "abcd1234" pass, and
    // nine characters are too many.
    if (pin.size() <= 3 || pin.size() >= 9) {
        PinLine(PinText(kPinLengthText), kPinNoticeKind);
        return false;
    }
    for (char c : pin) {
        // Plain range tests admit only ASCII letters and digits and do not depend on the locale.
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!digit && !letter) {
            PinLine(PinText(kPinCharacterText), kPinNoticeKind);
            return false;
        }
    }
    return true;
}

std::string CUIBank_SecretNumAdjustment::EditText(int control) const {
    return PinEditText(*this, control);
}

void CUIBank_SecretNumAdjustment::SetTexts(const char* newPin, const char* confirmPin) {
    if (EditControlClass* input = PinInput(*this, kNewPin)) input->SetText(newPin);
    if (EditControlClass* input = PinInput(*this, kConfirmPin)) input->SetText(confirmPin);
}

void CUIBank_SecretNumAdjustment::ClearEdits() {
    SetTexts("", "");
}

void CUIBank_SecretNumAdjustment::EnableEdits(bool enabled) {
    for (int control : {kNewPin, kConfirmPin})
        if (EditControlClass* input = PinInput(*this, control)) input->SetEnabled(enabled);
}

void CUIBank_SecretNumAdjustment::SetPinOn(bool on) {
    // The two check boxes work as a pair, and the first is the only record of the choice that
    // IsPinOn reads. Switching off also empties and disables both edits.
    if (CUIControlCheckBox* box = PinCheck(*this, kPinOn)) box->SetChecked(on);
    if (CUIControlCheckBox* box = PinCheck(*this, kPinOff)) box->SetChecked(!on);
    if (!on) ClearEdits();
    EnableEdits(on);
}

bool CUIBank_SecretNumAdjustment::IsPinOn() const {
    const CUIControlCheckBox* box = PinCheck(*this, kPinOn);
    return box && box->IsChecked();
}

void CUIBank_SecretNumAdjustment::OpenConfirm() {
    // The dialog sits a quarter of the way into the window: at x = 200 with a width of 400 it
    // starts at 300. While m_pConfirm is set, the mouse goes to the dialog alone.
    m_pConfirm = std::make_unique<CUIChildDlg>(kPinConfirmDialog, m_X + m_Width / 4, m_Y + m_Height / 4, 0, 0,
                                               PinText(kPinConfirmText).c_str(), 0, true, true, false);
    m_pConfirm->ResetMessage(PinText(kPinConfirmText).c_str());
    m_pConfirm->SetPosition(m_X + m_Width / 4, m_Y + m_Height / 4);
    m_pConfirm->Show();
}

void CUIBank_SecretNumAdjustment::Close() {
    if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

bool CUIBank_SecretNumAdjustment::OnLButtonDown() {
    if (m_pConfirm) return m_pConfirm->OnLButtonDown();
    return PressFirstControl(kTitle, m_DragX, m_DragY) >= 0;
}

bool CUIBank_SecretNumAdjustment::OnLButtonUp() {
    if (m_pConfirm) {
        m_pConfirm->OnLButtonUp();
        // The dialog's result is not handled here; Update picks it up, so the dialog is not
        // destroyed inside its own mouse call.
        return true;
    }
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    switch (index) {
        case kClose:
        case kCancel:
            Close();
            break;
        case kPinOn:
            SetPinOn(true);
            break;
        case kPinOff:
            SetPinOn(false);
            break;
        case kOk:
            // Switching the PIN off needs no text and goes straight to the question. Switching it
            // on first requires two equal texts and then a valid PIN, so a mismatch is reported
            // before a bad length.
            if (!IsPinOn()) {
                OpenConfirm();
            } else if (EditText(kNewPin) != EditText(kConfirmPin)) {
                PinLine(PinText(kPinMismatchText), kPinNoticeKind);
            } else if (CheckNewPin(EditText(kNewPin))) {
                OpenConfirm();
            }
            break;
        default:
            break;
    }
    return index >= 0;
}

bool CUIBank_SecretNumAdjustment::OnMouseMove() {
    if (m_pConfirm) {
        m_pConfirm->OnMouseMove();
        return m_pConfirm->IsMouseOver() || IsMouseOver();
    }
    // The title drag is followed only without a dialog, so the window cannot slide away from under
    // its question.
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    return IsMouseOver();
}

void CUIBank_SecretNumAdjustment::Update(float elapsedSeconds) {
    const CUIBank_SecretNum* entry = CUIBank_SecretNum::Find();
    // The change needs an NPC within range. With a remote item set the entry window has none, so
    // this window closes then too.
    if (m_Visible && (!entry || !entry->IsNpcInRange())) Close();
    if (m_pConfirm) {
        m_pConfirm->Update(elapsedSeconds);
        const int32_t result = m_pConfirm->GetResult();
        if (result == CUIChildDlg::kOk) {
            m_pConfirm.reset();
            // The fields are read after this call, so Hide, which empties them, must not run
            // before the message below is built.
            Close();
            std::array<char, CUIBank_SecretNum::kDigestField> field;
            const bool on = IsPinOn();
            if (CUIBank_SecretNum::HashPin(on ? EditText(kConfirmPin) : std::string(), field)) {
                std::array<uint8_t, 2 + CUIBank_SecretNum::kDigestField> body{};
                // The body is lock kind, on flag and digest field, in that order. Without the
                // entry window the kind is -1, sent as 255.
                body[0] = static_cast<uint8_t>(entry ? entry->GetLockKind() : -1);
                body[1] = on ? 1 : 0;
                std::memcpy(body.data() + 2, field.data(), field.size());
                SendItemMessage(kChangeMessage, body.data(), body.size());
            }
        } else if (result == CUIChildDlg::kCancel) {
            // Cancel removes only the question; the texts and check boxes stay as they were for
            // another try.
            m_pConfirm.reset();
        }
    }
    // Enter or Tab in the new PIN moves on to the confirmation.
    EditControlClass* first = PinInput(*this, kNewPin);
    EditControlClass* second = PinInput(*this, kConfirmPin);
    // The caret is put at the end so that typing continues after any text already in the second
    // field.
    if (first && second && first->HasFocus() && (first->IsEnterPressed() || first->IsTabPressed())) {
        first->KillFocus();
        second->SetFocus();
        second->MoveCaretToEnd();
    }
}

void CUIBank_SecretNumAdjustment::Draw() {
    DrawPinControls(*this);
    if (m_pConfirm) m_pConfirm->Draw();
}

void CUIBank_SecretNumAdjustment::Show() {
    const CUIBank_SecretNum* entry = CUIBank_SecretNum::Find();
    const int32_t kind = entry ? entry->GetLockKind() : -1;
    if (kind == 0 || kind == 1) {
        // Starts from the lock's present state, so an unprotected lock opens with "off" ticked and
        // the edits disabled. With an unknown kind only the check boxes are set.
        SetPinOn(entry->IsLocked(kind));
    } else if (CUIControlCheckBox* off = PinCheck(*this, kPinOff)) {
        off->SetChecked(true);
        if (CUIControlCheckBox* on = PinCheck(*this, kPinOn)) on->SetChecked(false);
    }
    CUIBase::Show();
}

void CUIBank_SecretNumAdjustment::Hide() {
    ClearEdits();
    // An unanswered question goes with the window, so Update cannot act on it later.
    m_pConfirm.reset();
    CUIBase::Hide();
}

void CUIBank_SecretNumAdjustment::SetPosition(int x, int y) {
    // Snapping may change x and y, so it comes before the position is stored and the controls are
    // arranged.
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

// ---- read functions ----

int Unflat_1D18(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 3, "bank PIN state");
    CUIBank_SecretNum* entry = CUIBank_SecretNum::Find();
    if (body.empty() || !entry) return 0;
    // Byte 0 is the error code, byte 1 the guild warehouse flag and byte 2 the bank flag.
    // SetPinState takes the bank first, hence the swapped order: 0, 1, 0 means the warehouse has a
    // PIN and the bank has none.
    if (body[0] != 0) {
        CUIBank_SecretNum::ShowPinError(body[0]);
        return 0;
    }
    entry->SetPinState(body[2] != 0, body[1] != 0);
    entry->SetStateReceived(true);
    return 0;
}

int Unflat_8005(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 1, "bank PIN");
    if (body.empty()) return 0;
    // An acceptance without the entry window is dropped, since the action to carry on with is
    // stored there. An error is still shown.
    if (CUIBank_SecretNum* entry = CUIBank_SecretNum::Find())
        entry->OnPinReply(body[0]);
    else if (body[0] != 0)
        CUIBank_SecretNum::ShowPinError(body[0]);
    return 0;
}

int Unflat_8006(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 2, "bank PIN change");
    if (body.empty()) return 0;
    // The answer is the PIN window's: without it there is nothing to update or tell.
    CUIBank_SecretNum* entry = CUIBank_SecretNum::Find();
    if (!entry) return 0;
    if (body[0] != 0) {
        CUIBank_SecretNum::ShowPinError(body[0]);
        return 0;
    }
    // The reply does not name its lock, so the new state goes to the lock kind the entry window
    // holds at this moment.
    entry->SetLocked(entry->GetLockKind(), body[1] != 0);
    PinLine(PinText(kPinChangedText), kPinNoticeKind);
    return 0;
}

int RegisterBankPinMessages() {
    // The table is static, so its entries outlive this call.
    static const MessageFunctions kFunctions[] = {
        {0x1D18, nullptr, nullptr, "Unflat_1D18", Unflat_1D18},
        {0x8005, nullptr, nullptr, "Unflat_8005", Unflat_8005},
        {0x8006, nullptr, nullptr, "Unflat_8006", Unflat_8006},
    };
    return RegisterMessageFunctions(kFunctions);
}
