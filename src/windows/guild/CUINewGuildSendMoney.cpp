/*
 * Checks an amount of money typed by the player, sends it as a transfer request and remembers it
 * as pending. The send button leads to SendGuildMoney, which refuses a second transfer while one
 * is pending, then has ParseAmount read the text and compares the result with the player's money.
 * The pending amount ends when SetPendingAmount is given 0, or inside GetPendingAmount once the
 * local player is no longer the sender.
 */
#include "windows/guild/CUINewGuildSendMoney.h"

#include <limits>

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/ItemSlotHooks.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/EditControlClass.h"
#include "ui/UIWindowFrame.h"

namespace {

constexpr int kGuildSendFont = 2;
// Far more than the 19 digits of the largest int64_t, so ParseAmount must cope with numbers that
// don't fit.
constexpr int kGuildSendTextLimit = 128;
constexpr int kGuildSendChatKind = 6;
constexpr int32_t kGuildSendPendingText = 7758;
constexpr int32_t kGuildSendEmptyText = 7759;
constexpr int32_t kGuildSendNotDigitText = 7760;
constexpr int32_t kGuildSendTooMuchText = 7619;

void GuildSendChat(int32_t textId) {
    const char* text = GameText(textId);
    Services().Chat().AddSystemMessage(text ? text : "", kGuildSendChatKind);
}

EntityStatRecord* GuildSendMoneyRecord() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetStats() : nullptr;
}

}  // namespace

CUINewGuildSendMoney::CUINewGuildSendMoney() : CUIBase(kWindowId, 0, 0, 0, 0) {
    if (!LoadCountedLayout(*this, "guildmoney_send.ui", kControlCount)) return;
    if (CUIControlEditBox* box = GetAmountBox()) {
        box->CreateEditControl(kGuildSendFont, box->m_X, box->m_Y, box->m_Width, box->m_Height,
                               kGuildSendTextLimit);
        if (EditControlClass* input = box->GetEditControl()) {
            input->SetNumeric(true);
            input->ClearText();
        }
    }
}

CUINewGuildSendMoney::~CUINewGuildSendMoney() = default;

// Null when the control is missing or is not an edit box, so callers have to check.
CUIControlEditBox* CUINewGuildSendMoney::GetAmountBox() const {
    return dynamic_cast<CUIControlEditBox*>(GetControl(kAmountBox));
}

// The amount is meant for use only with kNumber: "12x" returns kNotDigit but leaves 12 in it.
CUINewGuildSendMoney::AmountText CUINewGuildSendMoney::ParseAmount(const std::string& text, int64_t& amount) {
    amount = 0;
    if (text.empty()) return AmountText::kEmpty;
    bool tooLarge = false;
    for (const char c : text) {
        if (c < '0' || c > '9') return AmountText::kNotDigit;
        const int digit = c - '0';
        // Keeps scanning after an overflow, so a later character that is no digit still gives
        // kNotDigit.
        if (tooLarge) continue;
        // Tests before multiplying, since signed overflow is undefined. After 922337203685477580 a
        // 7 still fits and gives the maximum, while an 8 is too large.
        if (amount > (std::numeric_limits<int64_t>::max() - digit) / 10) {
            tooLarge = true;
            continue;
        }
        amount = amount * 10 + digit;
    }
    if (tooLarge) {
        amount = std::numeric_limits<int64_t>::max();
        return AmountText::kTooLarge;
    }
    return AmountText::kNumber;
}

int64_t CUINewGuildSendMoney::GetPendingAmount() {
    // A transfer sent by a local player who has since left the world is never answered.
    if (m_PendingAmount > 0) {
        CPlayer* player = CPlayer::GetLocalPlayer();
        // Both pointer and key are compared, because a new player object may be created at the old
        // address.
        if (player != m_pPendingPlayer || !player || !(player->GetSceneKey() == m_PendingPlayerKey))
            SetPendingAmount(0);
    }
    return m_PendingAmount;
}

// Records the present local player as the sender, so call it while that player is still the one
// who sent the transfer. Zero or a negative amount clears both.
void CUINewGuildSendMoney::SetPendingAmount(int64_t amount) {
    m_PendingAmount = amount > 0 ? amount : 0;
    CPlayer* player = m_PendingAmount > 0 ? CPlayer::GetLocalPlayer() : nullptr;
    m_pPendingPlayer = player;
    m_PendingPlayerKey = player ? player->GetSceneKey() : HalixID2();
}

std::string CUINewGuildSendMoney::GetAmountText() const {
    CUIControlEditBox* box = GetAmountBox();
    if (!box) return {};
    char buffer[1024] = {};
    box->GetText(buffer);
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

void CUINewGuildSendMoney::SetAmountText(const char* text) {
    CUIControlEditBox* box = GetAmountBox();
    if (EditControlClass* input = box ? box->GetEditControl() : nullptr) input->SetText(text ? text : "");
}

void CUINewGuildSendMoney::SendGuildMoney() {
    EntityStatRecord* money = GuildSendMoneyRecord();
    if (!money) return;
    if (GetPendingAmount() > 0) {
        GuildSendChat(kGuildSendPendingText);
        return;
    }
    int64_t amount = 0;
    switch (ParseAmount(GetAmountText(), amount)) {
        case AmountText::kEmpty:
            GuildSendChat(kGuildSendEmptyText);
            return;
        case AmountText::kNotDigit:
            GuildSendChat(kGuildSendNotDigitText);
            return;
        case AmountText::kTooLarge:
            GuildSendChat(kGuildSendTooMuchText);
            return;
        case AmountText::kNumber:
            break;
    }
    // Text such as "000" parses as a number, so zero is caught here and answered like an empty
    // box.
    if (amount == 0) {
        GuildSendChat(kGuildSendEmptyText);
        return;
    }
    if (static_cast<uint64_t>(amount) > money->m_Money) {
        GuildSendChat(kGuildSendTooMuchText);
        return;
    }
    uint8_t body[8];
    // Lowest byte first whatever the machine's byte order: 1000 (0x3E8) becomes E8 03 and six zero
    // bytes.
    for (int i = 0; i < 8; ++i) body[i] = static_cast<uint8_t>(static_cast<uint64_t>(amount) >> (8 * i));
    // Pending only if the send returned 0; after a failed send the player can try again at once.
    if (SendItemMessage(kTransferRequest, body, sizeof body) == 0) SetPendingAmount(amount);
}

bool CUINewGuildSendMoney::OnLButtonDown() {
    return FirstControlTaking(&CUIControlBase::OnLButtonDown) >= 0;
}

bool CUINewGuildSendMoney::OnLButtonUp() {
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (released == kSendButton) {
        SendGuildMoney();
        return true;
    }
    if (released == kCloseButton) {
        Services().Sound().PlayInterfaceSound("click.wav");
        Hide();
        return true;
    }
    // A release on the amount box is reported as not taken, unlike a press on it.
    return false;
}

bool CUINewGuildSendMoney::OnMouseMove() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return false;
}

void CUINewGuildSendMoney::Draw() {
    if (!m_Visible) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

// Empties the text so the window reopens blank, but leaves the pending amount alone.
void CUINewGuildSendMoney::Hide() {
    m_Visible = 0;
    SetAmountText("");
}
