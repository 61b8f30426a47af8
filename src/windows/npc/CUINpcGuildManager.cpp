/*
 * Lets the player found a guild: a name is typed, a question with the fee is confirmed, and a
 * request goes to the server. Show turns away players of too low a rank unless feature 93 is on,
 * in which case the request carries a quest id instead. The register button or Enter opens the
 * dialog, and Update polls it for the answer, since the dialog does not call back. Once answered,
 * the dialog is dropped and the window asks to close, whatever the answer was.
 */
#include "windows/npc/CUINpcGuildManager.h"

#include <cstring>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItemSlotManager.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CChatWindows.h"
#include "windows/npc/CNpcTradeBase.h"
#include "windows/quest/QuestSystemManager.h"

namespace {

constexpr int32_t kGuildDialogId = 127;
constexpr int kGuildNameFont = 2;
constexpr int32_t kGuildFeeText = 1500288;
constexpr int32_t kGuildQuestionText = 400018;
constexpr int32_t kGuildNoQuestText = 7649;
constexpr uint8_t kGuildRankTooLow = 112;
constexpr uint8_t kGuildMoneyTooLow = 63;
constexpr int kGuildFounderRank = 3;

// Gives an empty string when the table or the text is missing, because a std::string must not be
// built from a null pointer.
std::string GuildText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

// The code is dropped silently when the guild hook is not set or gives no object.
void GuildResult(uint8_t code) {
    const SocialMessageHooks& hooks = GetSocialMessageHooks();
    if (GuildLink* guild = hooks.guild ? hooks.guild() : nullptr) guild->ShowResultMessage(code);
}

bool GuildFoundWithQuest() {
    return CFeatureSwitch::Instance().IsEnabled(93);
}

// Null when the layout did not load or the control is not an edit box, so every caller checks the
// result.
CUIControlEditBox* GuildNameBox(const CUIBase& window) {
    return dynamic_cast<CUIControlEditBox*>(window.GetControl(CUINpcGuildManager::kNameEdit));
}

// Builds the part both requests share: the name in a fixed field padded with zeros, then the NPC's
// type and id as 4 bytes each. At most kNameField - 1 bytes of the name are copied, so the field
// always ends in a zero and a longer name is cut.
std::string GuildNameField(const std::string& name, const HalixID2& npc) {
    std::string body(CUINpcGuildManager::kNameField, '\0');
    std::memcpy(body.data(), name.data(), std::min(name.size(), CUINpcGuildManager::kNameField - 1));
    ByteWriter w;
    w.U32(npc.m_Type).U32(npc.m_ID);
    body.append(reinterpret_cast<const char*>(w.Bytes().data()), w.Bytes().size());
    return body;
}

}  // namespace

std::string BuildGuildFoundBody(const std::string& name, const HalixID2& npc) {
    return GuildNameField(name, npc);
}

// The same body as the plain request with the quest id added as 4 more bytes, which makes it
// kNameField + 12 bytes long.
std::string BuildGuildFoundQuestBody(const std::string& name, const HalixID2& npc, int32_t questId) {
    std::string body = GuildNameField(name, npc);
    ByteWriter w;
    w.I32(questId);
    body.append(reinterpret_cast<const char*>(w.Bytes().data()), w.Bytes().size());
    return body;
}

CUINpcGuildManager::CUINpcGuildManager(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    // Without the table m_Fee keeps its starting value, and both the dialog and the money check
    // test for kUnknownFee before using it.
    if (g_pReservedDefTable) {
        m_Fee = g_pReservedDefTable->GetInt(14, 21);
    } else {
        ClientLog("guild founding: no reserved-value table; the founding fee is unknown");
    }
    if (!LoadCountedLayout(*this, "GuildName.ui", kControlCount)) return;
    if (CUIControlEditBox* box = GuildNameBox(*this)) {
        box->CreateEditControl(kGuildNameFont, box->m_X, box->m_Y, box->m_Width, box->m_Height, kNameLimit);
        // The edit control has its own place on the screen, so the box is given its rectangle
        // again here and after each move in SetPosition.
        box->SetRect(box->m_X, box->m_Y, box->m_Width, box->m_Height);
    }
}

CUINpcGuildManager::~CUINpcGuildManager() = default;

std::string CUINpcGuildManager::NameText() const {
    // The buffer starts zeroed, so a missing box reads as an empty name.
    char buffer[1024] = {};
    if (const CUIControlEditBox* box = GuildNameBox(*this)) box->GetText(buffer);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

void CUINpcGuildManager::OpenConfirmDialog() {
    // An earlier dialog is dropped first, so asking again replaces the question and its answer.
    m_pDialog.reset();
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const int mx = input ? input->GetMouseX() : 0, my = input ? input->GetMouseY() : 0;
    // Stays empty when there is no text table; the dialog then opens without a fee line.
    char fee[512] = {};
    if (g_pTextTable) {
        if (m_Fee == kUnknownFee) {
            // A missing table must not read as the largest fee there is.
            ClientLogOnce("guild fee unknown",
                          "guild founding: the founding fee is unknown; asked without it");
            g_pTextTable->FormatText(kGuildFeeText, fee, sizeof fee, "%s", "?");
        } else {
            // The cast matches the argument to %u, which reads an unsigned 32-bit value from the
            // variable arguments.
            g_pTextTable->FormatText(kGuildFeeText, fee, sizeof fee, "%u", static_cast<uint32_t>(m_Fee));
        }
    }
    m_pDialog = std::make_unique<CUIChildDlg>(kGuildDialogId, mx, my, 0, 0, fee, 0, true, true, false);
    m_pDialog->SetMessage(GuildText(kGuildQuestionText).c_str(), 13);
    m_pDialog->CenterHorizontally();
    m_pDialog->Show();
}

// Checks the name, then sends the request that fits feature 93. A refused name or a missing quest
// returns false before anything is sent and leaves the typed text in place; after a send attempt
// the box is emptied, even if the send returned false.
bool CUINpcGuildManager::SubmitGuildName() {
    const std::string name = NameText();
    const FontClass* fonts = FontClass::GetInstance();
    if (const int check = fonts ? fonts->ValidateName(name.c_str()) : 0; check != 0) {
        if (CChatWindows* chat = CChatWindows::GetInstance())
            chat->PrintNameCheckResult(check);
        else
            ClientLog("guild founding: the name is refused (name check %d)", check);
        return false;
    }
    bool sent = false;
    if (GuildFoundWithQuest()) {
        const int32_t quest = QuestSystemManager::Instance().GetGuildQuestId();
        // -1 means there is no guild quest to name in the request, so the player gets a message
        // instead.
        if (quest == -1) {
            QuestSystemManager::Instance().ShowQuestMessage(GuildText(kGuildNoQuestText));
            return false;
        }
        const std::string body = BuildGuildFoundQuestBody(name, m_Npc, quest);
        sent = HalixItemSlotManager::SendUnlockedRequest(kFoundQuestRequest, body.data(), body.size());
    } else {
        const std::string body = BuildGuildFoundBody(name, m_Npc);
        sent = HalixItemSlotManager::SendUnlockedRequest(kFoundRequest, body.data(), body.size());
    }
    if (CUIControlEditBox* box = GuildNameBox(*this))
        if (EditControlClass* input = box->GetEditControl()) input->SetText("");
    return sent;
}

bool CUINpcGuildManager::OnLButtonDown() {
    // The dialog is asked first, but a press it does not take still reaches the window's controls.
    if (m_pDialog && m_pDialog->OnLButtonDown()) return true;
    return FirstControlTaking(&CUIControlBase::OnLButtonDown) >= 0;
}

bool CUINpcGuildManager::OnLButtonUp() {
    if (m_pDialog && m_pDialog->OnLButtonUp()) return true;
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index == kRegister) {
        Services().Sound().PlayInterfaceSound("click.wav");
        OpenConfirmDialog();
    } else if (index == kClose) {
        CloseWithClick(*this, m_pWindows);
    }
    return index >= 0;
}

bool CUINpcGuildManager::OnMouseMove() {
    // Runs before the dialog is asked, because the dialog may end the function and the controls
    // would then miss their hover call.
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    if (m_pDialog && m_pDialog->OnMouseMove()) return true;
    return CUIBase::IsMouseOver();
}

bool CUINpcGuildManager::IsMouseOver() {
    return (m_pDialog && m_pDialog->IsMouseOver()) || CUIBase::IsMouseOver();
}

void CUINpcGuildManager::Update(float elapsedSeconds) {
    if (m_pDialog) {
        m_pDialog->Update(elapsedSeconds);
        const int32_t result = m_pDialog->GetResult();
        // While the question is open this return also keeps Enter in the name box from opening a
        // new dialog.
        if (result == CUIChildDlg::kNoAnswer) return;
        // Having exactly the fee is enough: with a fee of 1000, 999 is refused here with a message
        // and 1000 goes on to SubmitGuildName.
        if (result == CUIChildDlg::kOk) {
            // An unknown fee is left to the server.
            if (m_Fee != kUnknownFee && CNpcTradeBase::PlayerMoney() < m_Fee)
                GuildResult(kGuildMoneyTooLow);
            else
                SubmitGuildName();
        }
        // The dialog must go once its answer is used; if it stayed, the next Update would read the
        // same result and submit again.
        m_pDialog.reset();
        if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
        return;
    }
    const CUIControlEditBox* box = GuildNameBox(*this);
    const EditControlClass* input = box ? box->GetEditControl() : nullptr;
    if (input && input->IsEnterPressed()) OpenConfirmDialog();
}

void CUINpcGuildManager::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
    // Drawn last so that the question lies over the window.
    if (m_pDialog) m_pDialog->Draw();
}

void CUINpcGuildManager::Show() {
    CUIBase::Show();
    // With feature 93 on, the rank is not checked here.
    if (GuildFoundWithQuest()) return;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // Rank 2 is turned away and rank 3 may stay; with no local player the check is skipped.
    if (player && player->GetGuildRank() < kGuildFounderRank) {
        GuildResult(kGuildRankTooLow);
        if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
    }
}

void CUINpcGuildManager::Hide() {
    CUIBase::Hide();
    // Drops an unanswered question, so it does not come back when the window is shown again.
    m_pDialog.reset();
}

void CUINpcGuildManager::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    // Must come before the SetRect below, which reads the box's position after the controls have
    // been arranged.
    ArrangeControls();
    if (CUIControlEditBox* box = GuildNameBox(*this))
        box->SetRect(box->m_X, box->m_Y, box->m_Width, box->m_Height);
}

void RegisterGuildFoundMessages() {
    // Both requests are listed, since feature 93 decides only at sending time which one is used.
    static const uint16_t kSent[] = {CUINpcGuildManager::kFoundRequest,
                                     CUINpcGuildManager::kFoundQuestRequest};
    MarkSentMessages("guild founding", kSent);
}
