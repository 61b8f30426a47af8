/*
 * Builds the reason list from a table, follows the local player's scene target and sends a points
 * request for that target. The constructor reads the reasons before it fills the combo, and a
 * combo row maps to a reason by subtracting one, because row 0 is a header. Draw refreshes the
 * target key and texts each frame; Send resolves that key again, checks the typed number against
 * the chosen reason's range and closes the window once the request is out. Mouse releases reach
 * Send and Cancel through the control's index.
 */
#include "windows/hud/CUIGMBlackPoint.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/LoginState.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "tables/CBlackPointTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlComboBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CChatWindows.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr const char* kPenaltyLayout = "Gm_Score.ui";
constexpr int32_t kHeaderRowText = 1900061;
constexpr int32_t kPointsUnitText = 1900060;
constexpr int32_t kPointsOutOfRangeText = 1900063;
constexpr int32_t kCancelText = 10003;

// Uses the chat windows when they exist and the service hub's chat otherwise, so feedback does not
// depend on the chat windows having been created.
void PenaltyFeedback(int32_t textId) {
    if (CChatWindows* chat = CChatWindows::GetInstance())
        chat->AddSystemMessage(GameText(textId), CUIGMBlackPoint::kFeedbackKind);
    else
        Services().Chat().AddSystemMessage(GameText(textId), CUIGMBlackPoint::kFeedbackKind);
}

// A whole decimal number in the 32-bit range; false for anything else.
bool ParsePoints(const std::string& text, int32_t* points) {
    // Digits are checked by hand because strtoll alone would accept leading blanks, a plus sign
    // and trailing text: "-5" passes, while "+5", "-" and "5x" are refused.
    if (text.empty()) return false;
    const char* digits = text.c_str() + (text[0] == '-' ? 1 : 0);
    if (!*digits) return false;
    for (const char* p = digits; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number. 3000000000 converts without ERANGE and is refused by the INT32_MAX
    // test.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    *points = static_cast<int32_t>(value);
    return true;
}

}  // namespace

// Keeps the table's order. A record whose reads fail is left out, so positions in the result count
// accepted reasons and not table records.
std::vector<GMPenaltyReason> ReadPenaltyReasons(const CBlackPointTable& table) {
    std::vector<GMPenaltyReason> reasons;
    for (const CBlackPointTable::BlackPointRecord& record : table.BlackPoints()) {
        ByteReader r(record.data(), record.size());
        r.Seek(4);
        GMPenaltyReason reason;
        reason.code = r.U8();
        // The code takes one byte at offset 4; this skips bytes 5 to 7 to reach the two 32-bit
        // limits.
        r.Seek(8);
        reason.minimum = r.I32();
        reason.maximum = r.I32();
        // The name takes what follows the 16 fixed bytes: a 48-byte record leaves 32 for it.
        reason.name = r.FixedString(record.size() - 16);
        if (r.Ok()) reasons.push_back(std::move(reason));
    }
    return reasons;
}

CUIGMBlackPoint::CUIGMBlackPoint(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pWindows(windows) {
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    const std::string folder = textures ? textures->GetProgramFolder() : std::string();
    m_pTable = std::make_unique<CBlackPointTable>(folder.c_str());
    m_Reasons = ReadPenaltyReasons(*m_pTable);
    LoadWindowLayout(*this, kPenaltyLayout);
    ApplyAnchor(kAnchorCentre);
    // The edit control below is created from the edit box's position and size, so the controls are
    // arranged first.
    ArrangeControls();
    if (CUIControlEditBox* edit = PointsEdit()) {
        edit->CreateEditControl(kEditFont, edit->m_X, edit->m_Y, edit->m_Width, edit->m_Height, kEditLimit);
        if (EditControlClass* input = edit->GetEditControl()) input->ClearText();
    }
    FillReasonList();
}

CUIGMBlackPoint::~CUIGMBlackPoint() = default;

CUIControlComboBox* CUIGMBlackPoint::Reasons() const {
    return dynamic_cast<CUIControlComboBox*>(GetControl(kReasons));
}

CUIControlEditBox* CUIGMBlackPoint::PointsEdit() const {
    return dynamic_cast<CUIControlEditBox*>(GetControl(kPointsEdit));
}

// Can be called again: the old rows are cleared and the selection returns to the header, row 0.
void CUIGMBlackPoint::FillReasonList() {
    CUIControlComboBox* combo = Reasons();
    CUIControlListBox* list = combo ? combo->GetList() : nullptr;
    m_SelectedReason = 0;
    if (!list) return;
    list->Clear();
    combo->AddText(GameText(kHeaderRowText), kRowColour);
    const std::string unit = GameText(kPointsUnitText);
    for (const GMPenaltyReason& reason : m_Reasons) {
        const std::string row = reason.name + " <" + std::to_string(reason.minimum) + unit + " ~ " +
                                std::to_string(reason.maximum) + unit + ">";
        combo->AddText(row.c_str(), kRowColour);
    }
    combo->SetSelectedIndex(0);
}

// Row 0 means no reason chosen, so with four reasons the accepted rows are 0 to 4; other rows
// leave the selection as it was.
void CUIGMBlackPoint::SelectReason(int row) {
    if (row < 0 || row > static_cast<int>(m_Reasons.size())) return;
    m_SelectedReason = row;
    if (CUIControlComboBox* combo = Reasons()) combo->SetSelectedIndex(row);
}

void CUIGMBlackPoint::UpdateTargetInfo() {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    const SceneGraphClass* graph = SceneGraphClass::GetInstance();
    const auto* target =
        local && graph ? dynamic_cast<const CPlayer*>(graph->FindPlayerById(local->GetSceneTarget().m_ID))
                       : nullptr;
    // Cleared when the scene target is no player, which makes Send stop before it builds a
    // request.
    m_Target = target ? target->GetID() : HalixID2();
    if (!target) return;
    SetControlText(*this, kPointsText, std::to_string(m_CurrentPoints));
    SetControlText(*this, kNameText, target->GetName());
    SetControlText(*this, kServerText, g_LoginState.serverName);
}

void CUIGMBlackPoint::SetPointsText(const std::string& text) {
    CUIControlEditBox* edit = PointsEdit();
    if (EditControlClass* input = edit ? edit->GetEditControl() : nullptr) input->SetText(text);
}

std::string CUIGMBlackPoint::GetPointsText() const {
    CUIControlEditBox* edit = PointsEdit();
    if (!edit || !edit->GetEditControl()) return {};
    char buffer[1024] = {};
    edit->GetText(buffer);
    // Keeps the text terminated even when the buffer has been filled to its last byte.
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

void CUIGMBlackPoint::CloseSelf() {
    if (m_pWindows)
        m_pWindows->CloseWindowById(kWindowId);
    else
        Hide();
}

void CUIGMBlackPoint::Cancel() {
    PenaltyFeedback(kCancelText);
    SetPointsText("");
    Services().Sound().PlayInterfaceSound("click.wav");
    CloseSelf();
}

// An empty text, the header row or a vanished target ends the call without a message and leaves
// the input alone; a number that does not parse or lies out of range clears the text and is
// reported.
void CUIGMBlackPoint::Send() {
    Services().Sound().PlayInterfaceSound("click.wav");
    const std::string typed = GetPointsText();
    if (typed.empty() || m_SelectedReason <= 0 || m_SelectedReason > static_cast<int>(m_Reasons.size()))
        return;
    const SceneGraphClass* graph = SceneGraphClass::GetInstance();
    const auto* target =
        graph && !m_Target.IsNull() ? dynamic_cast<const CPlayer*>(graph->FindEntity(m_Target)) : nullptr;
    if (!target) return;
    // Row 1 is m_Reasons[0]; the check above has ruled out row 0 and rows past the list.
    const GMPenaltyReason& reason = m_Reasons[static_cast<size_t>(m_SelectedReason - 1)];
    int32_t points = 0;
    if (!ParsePoints(typed, &points) || points < reason.minimum || points > reason.maximum) {
        SetPointsText("");
        PenaltyFeedback(kPointsOutOfRangeText);
        return;
    }
    ByteWriter body;
    // The name is cut to 20 bytes so that the 21-byte field keeps room for a terminating zero.
    body.FixedString(target->GetName().substr(0, kNameField - 1), kNameField).U8(reason.code).I32(points);
    CDisposer* disposer = CDisposer::GetInstance();
    // A non-zero result counts as not sent. Returning here keeps the typed points and the open
    // window, so the send can be repeated.
    if (!disposer || disposer->SendProtocol(kPenaltyRequest, body.Bytes().data()) != 0) {
        ClientLogOnce("gm.penalty.unsent",
                      "GM penalty: the request was not sent; the window keeps its input");
        return;
    }
    SetPointsText("");
    CloseSelf();
}

bool CUIGMBlackPoint::OnLButtonDown() {
    CUIControlComboBox* combo = Reasons();
    // An open combo gets the press alone, so controls lying under its dropped list do not react.
    if (combo && combo->m_Open) return combo->OnLButtonDown();
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        if (i == kDragHandle) GrabWindow(*this, m_DragX, m_DragY);
        return true;
    }
    return false;
}

// Returns true just when the open combo takes the release. Cancel and Send end the loop at once,
// because both may close the window.
bool CUIGMBlackPoint::OnLButtonUp() {
    CUIControlComboBox* combo = Reasons();
    if (combo && combo->m_Open) {
        if (!combo->OnLButtonUp()) return false;
        const int row = combo->GetSelectedIndex();
        if (row >= 0 && row != m_SelectedReason) SelectReason(row);
        combo->m_Open = 0;
        return true;
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        if (i == kCancelA || i == kCancelB) {
            Cancel();
            return false;
        }
        if (i == kSend) {
            Send();
            return false;
        }
    }
    return false;
}

bool CUIGMBlackPoint::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kDragHandle), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CUIGMBlackPoint::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // Runs before the front controls are drawn, so the name, points and server texts already show
    // this frame's target.
    UpdateTargetInfo();
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUIGMBlackPoint::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}
