/*
 * Runs the guild manager page: two tab slots, a notice editor, and dialogs for naming a player,
 * confirming that name and dissolving the guild. Clicks go first to an open box, then to the
 * page's own controls, then to the upper and the lower tab. Tabs and buttons send requests, and
 * replies come back through ApplyGuildInfo and ApplyMemberAuthority, mostly into the shared
 * GuildDataManager that the tabs read on each draw. Dialog answers are not handled in the click
 * itself but polled in Update, which must therefore run regularly. The manager owns all its tabs
 * and boxes; the slots only point at them.
 */
#include "windows/guild/CGuildManager_2.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "net/CDisposer.h"
#include "platform/ime/Imm.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CChatWindows.h"
#include "windows/guild/CGuildAuthorityTabs.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/GuildChildDialog.h"
#include "windows/guild/GuildDataManager.h"

namespace {

// All three dialogs share this id, so they are told apart by the member that holds them, not by
// id.
constexpr int32_t kMgrDialogId = 131;
constexpr uint16_t kGuildInfoRequest = 0x1C03;
constexpr uint16_t kGuildNoticeRequest = 0x1C0B;
constexpr uint16_t kAllianceNoticeRequest = 0x1C0C;
constexpr uint16_t kNamedMemberRequest = 0x1C08;
constexpr uint16_t kNamedMemberRequestAlt = 0x1C1C;
constexpr uint16_t kDissolveRequest = 0x1C02;
constexpr int32_t kNoGuildText = 7641;
constexpr int32_t kNameDialogText = 7634;
constexpr int32_t kConfirmDialogText = 7509;
constexpr int32_t kDissolveDialogText = 7559;
constexpr int32_t kGuildWarWindow = 174;
constexpr uint32_t kGuildWarSwitch = 47;
constexpr uint32_t kLeaveAltSwitch = 16;
constexpr int kNoticeFont = 2;
// Word-wrapped from the top left.
constexpr int kNoticeWrap = 5;
constexpr uint32_t kNoticeColour = 0xFFFFFFFF;
// Twenty bytes of name and a terminating zero.
constexpr size_t kMgrNameBodySize = 21;
// Ends exactly after the last field ApplyGuildInfo reads: offset 150 plus 18 bytes.
constexpr size_t kGuildInfoBlock = 168;

void ManagerClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

// True only when a disposer exists and SendProtocol returns 0.
bool ManagerSend(uint16_t id, const void* body) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(id, body) == 0;
}

std::string ManagerText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

// The default of -1 matches no index, so every control is drawn; the info tabs pass 1 to leave
// their notice area to MgrDrawNotice.
void MgrDrawLayout(CUIBase& window, int skipControl = -1) {
    for (CUIControlBase* control : window.m_BackControls) window.DrawControl(control);
    for (int i = 0; i < window.GetControlCount(); ++i)
        if (i != skipControl) window.DrawControl(window.GetControl(i));
}

// A notice wrapped into a control's rectangle, in the control's font and colour when it is a text box.
void MgrDrawNotice(CUIBase& window, int control, const std::string& text) {
    const CUIControlBase* area = window.GetControl(control);
    FontClass* fonts = FontClass::GetInstance();
    if (!area || !fonts || text.empty()) return;
    const auto* box = dynamic_cast<const CUIControlTextBox*>(area);
    // Controls store a width and height while RECT wants edges: x 10 with width 200 gives a right
    // edge of 210.
    const RECT rect{area->m_X, area->m_Y, area->m_X + area->m_Width, area->m_Y + area->m_Height};
    fonts->PutStringToRectText(box ? box->m_FontIndex : kNoticeFont, rect, kNoticeWrap,
                               box ? box->m_Colour : kNoticeColour, 2, text.c_str());
}

std::string MgrFieldText(const uint8_t* field, size_t width) {
    // The search is bounded by the field, so a field filled to its last byte without a zero is
    // still read correctly. In an 18-byte field with a zero at offset 5, the result has 5
    // characters.
    const void* end = std::memchr(field, 0, width);
    return std::string(reinterpret_cast<const char*>(field),
                       end ? static_cast<const uint8_t*>(end) - field : width);
}

// Leaves x and y untouched when there is no input device, so callers must initialise them or test
// the result.
bool MgrMouseAt(int& x, int& y) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return false;
    x = input->GetMouseX();
    y = input->GetMouseY();
    return true;
}

// The dialog is created at the mouse, or at 0, 0 without an input device, and moved to the centre
// only on request. The caller owns it and polls its result in Update.
std::unique_ptr<CUIChildDlg> MgrOpenDialog(int32_t textId, bool withEdit, bool centred) {
    int x = 0, y = 0;
    MgrMouseAt(x, y);
    auto dialog = std::make_unique<CUIChildDlg>(kMgrDialogId, x, y, 0, 0, ManagerText(textId).c_str(), 0,
                                                true, true, withEdit);
    dialog->Show();
    if (centred) dialog->CenterOnScreen();
    return dialog;
}

}  // namespace

// ---- Upper tabs ----

CGuildInfoTab_2::CGuildInfoTab_2(CGuildManager_2* owner) : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    LoadCountedLayout(*this, "Guild_Guild_Tab1_Z.ui", kControlCount);
}

void CGuildInfoTab_2::Show() {
    CUIBase::Show();
    if (GuildDataManager::Instance().HasGuild()) {
        // Every showing asks for a fresh page 0. Until the reply arrives, Draw uses what
        // GuildDataManager already holds.
        CGuildManager_2::RequestGuildInfo(0);
    } else {
        Services().Chat().AddSystemMessage(ManagerText(kNoGuildText).c_str(), 2);
    }
}

void CGuildInfoTab_2::Draw() {
    const GuildDataManager& guilds = GuildDataManager::Instance();
    SetControlText(*this, 2, guilds.GetGuildName());
    SetControlText(*this, 3, guilds.GetAllianceName());
    SetControlText(*this, 4, guilds.GetGuildMasterName());
    SetControlText(*this, 5, std::to_string(guilds.GetMemberCount()));
    // Control 1 is skipped here and its rectangle used for the wrapped notice instead. The texts
    // above must be set before this call draws them.
    MgrDrawLayout(*this, 1);
    MgrDrawNotice(*this, 1, guilds.GetNotice());
}

bool CGuildInfoTab_2::OnLButtonDown() {
    return FirstControlTaking(&CUIControlBase::OnLButtonDown) >= 0;
}

bool CGuildInfoTab_2::OnMouseMove() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CGuildInfoTab_2::OnLButtonUp() {
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (clicked < 0) return false;
    if (clicked == 0) {
        ManagerClick();
        // Without an alliance the tab does not change, though the click is still heard and taken.
        if (GuildDataManager::Instance().HasAlliance() && m_pOwner)
            m_pOwner->ShowTab(CGuildManager_2::kAllianceTab);
    } else if (clicked == 6) {
        ManagerClick();
        if (m_pOwner) m_pOwner->OpenNoticeBox();
    }
    return true;
}

CAllianceInfoTab_2::CAllianceInfoTab_2(CGuildManager_2* owner)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    LoadCountedLayout(*this, "Guild_Guild_Tab2_Z.ui", kControlCount);
}

void CAllianceInfoTab_2::Show() {
    CUIBase::Show();
    if (GuildDataManager::Instance().HasAlliance()) {
        // Kind 1 asks for the alliance page, the counterpart of kind 0 on the guild tab.
        CGuildManager_2::RequestGuildInfo(1);
    } else {
        Services().Chat().AddSystemMessage(ManagerText(kNoGuildText).c_str(), 2);
    }
}

void CAllianceInfoTab_2::Draw() {
    const GuildDataManager& guilds = GuildDataManager::Instance();
    SetControlText(*this, 2, guilds.GetAllianceName());
    SetControlText(*this, 3, guilds.GetAllianceMasterName());
    SetControlText(*this, 4, std::to_string(guilds.GetAllianceMemberCount()));
    MgrDrawLayout(*this, 1);
    // Uses the alliance's own notice, which is stored apart from the guild's.
    MgrDrawNotice(*this, 1, guilds.GetAllianceNotice());
}

bool CAllianceInfoTab_2::OnLButtonDown() {
    return FirstControlTaking(&CUIControlBase::OnLButtonDown) >= 0;
}

bool CAllianceInfoTab_2::OnMouseMove() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CAllianceInfoTab_2::OnLButtonUp() {
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (clicked < 0) return false;
    if (clicked == 0) {
        ManagerClick();
        // Goes back to the guild tab in the same upper slot; the tab objects survive the switch,
        // so this handler can finish normally.
        if (m_pOwner) m_pOwner->ShowTab(CGuildManager_2::kInfoTab);
    } else if (clicked == 5) {
        ManagerClick();
        if (m_pOwner) m_pOwner->OpenNoticeBox();
    }
    return true;
}

// ---- Notice box ----

CGuildInfoMsgBox_2::CGuildInfoMsgBox_2(CGuildManager_2* owner, int32_t tabId)
    : CUIBase(tabId, 0, 0, 0, 0), m_pOwner(owner) {
    if (!LoadCountedLayout(*this, "Guild_Messege.ui", kControlCount)) return;
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kEditBox));
    if (!box) return;
    box->CreateEditControl(kNoticeFont, box->m_X, box->m_Y, box->m_Width, box->m_Height, kTextLimit);
    // Notices are written in the native script: open the input method in its native mode.
    EditControlClass* input = box->GetEditControl();
    // Without an edit control, or without an input context for its window, the input method is
    // left alone. A context that was obtained has to be released with the same window.
    if (ime::HIMC context = input ? ime::ImmGetContext(input->GetWindow()) : nullptr) {
        DWORD conversion = 0, sentence = 0;
        ime::ImmGetConversionStatus(context, &conversion, &sentence);
        ime::SetOpenStatus(true, 1);
        ime::ImmReleaseContext(input->GetWindow(), context);
    }
}

std::string CGuildInfoMsgBox_2::GetNoticeText() const {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kEditBox));
    if (!box) return {};
    char buffer[1024] = {};
    box->GetText(buffer);
    // Guarantees a terminator inside the buffer before it is turned into a string.
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

bool CGuildInfoMsgBox_2::OnLButtonDown() {
    return FirstControlTaking(&CUIControlBase::OnLButtonDown) >= 0;
}

bool CGuildInfoMsgBox_2::OnMouseMove() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CGuildInfoMsgBox_2::OnLButtonUp() {
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (clicked == 0) {
        ManagerClick();
        char body[kBodySize] = {};
        const std::string text = GetNoticeText();
        // The copy is capped at kMaxNotice and the body starts zeroed, so a short notice is
        // followed by zeros.
        std::memcpy(body, text.data(), std::min(text.size(), kMaxNotice));
        // A box opened over the alliance tab sends the alliance notice; any other id sends the
        // guild notice.
        ManagerSend(m_Id == CGuildManager_2::kAllianceTab ? kAllianceNoticeRequest : kGuildNoticeRequest,
                    body);
        // Only a flag is set, because the manager owns this box and destroying it here would
        // delete the object whose method is still running. The manager checks the flag once the
        // handler has returned.
        m_Closing = true;
    } else if (clicked == 1) {
        ManagerClick();
        m_Closing = true;
    }
    return clicked >= 0;
}

void CGuildInfoMsgBox_2::Draw() {
    if (!m_Visible) return;
    MgrDrawLayout(*this);
}

// ---- Guild manager ----

CGuildManager_2::CGuildManager_2(CGuildWindowMgr2* owner) : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    // If the layout fails, the tabs and slots stay null; the other methods test them for that
    // reason.
    if (!LoadCountedLayout(*this, "Guild_Guild_Z.ui", kControlCount)) return;
    m_pInfo = std::make_unique<CGuildInfoTab_2>(this);
    m_pAlliance = std::make_unique<CAllianceInfoTab_2>(this);
    m_pGrade = std::make_unique<CGuildGradeAuthorityTab_2>(this);
    m_pMember = std::make_unique<CGuildMemberAuthorityTab_2>(this);
    // The page starts with the guild information above and the grade authorities below.
    m_pUpper = m_pInfo.get();
    m_pLower = m_pGrade.get();
    // The war button is disabled once, at construction; a later change of the switch is not picked
    // up here.
    if (!CFeatureSwitch::Instance().IsEnabled(kGuildWarSwitch))
        if (CUIControlBase* war = GetControl(kGuildWarButton)) war->SetEnable(false);
}

CGuildManager_2::~CGuildManager_2() {
    // The slots point into the tabs owned below, so they are cleared before the tabs go.
    m_pUpper = m_pLower = nullptr;
    m_pInfo.reset();
    m_pAlliance.reset();
    m_pGrade.reset();
    m_pMember.reset();
    CloseGuildDialog(m_pNameDialog);
    CloseGuildDialog(m_pConfirmDialog);
    CloseGuildDialog(m_pDissolveDialog);
    m_pNoticeBox.reset();
}

bool CGuildManager_2::RequestGuildInfo(uint8_t kind) {
    // The body is the single kind byte: 0 for the guild, 1 for the alliance.
    return ManagerSend(kGuildInfoRequest, &kind);
}

// Each tab id belongs to one of two slots, so a switch in one half leaves the other as it is.
// Opening the alliance tab, for instance, replaces the information tab above while the grade or
// member tab stays below.
void CGuildManager_2::ShowTab(int32_t tabId) {
    CUIBase* next = nullptr;
    CUIBase** slot = nullptr;
    switch (tabId) {
        case kInfoTab:
            next = m_pInfo.get(), slot = &m_pUpper;
            break;
        case kAllianceTab:
            next = m_pAlliance.get(), slot = &m_pUpper;
            break;
        case kGradeTab:
            next = m_pGrade.get(), slot = &m_pLower;
            break;
        case kMemberTab:
            next = m_pMember.get(), slot = &m_pLower;
            break;
        default:
            return;
    }
    // Choosing the tab already in the slot does nothing, so it neither repeats its request nor
    // loses what the user has entered.
    if (!next || *slot == next) return;
    // The old tab is hidden before the new one is shown. Hide and Show do real work: the member
    // tab drops its look-up, the grade tab reloads its rate and the information tabs send
    // requests.
    if (*slot) (*slot)->Hide();
    *slot = next;
    next->Show();
}

void CGuildManager_2::OpenNoticeBox() {
    // At most one notice box exists; opening again discards the earlier one with its text.
    CloseNoticeBox();
    if (!m_pUpper) return;
    // The upper tab's id travels with the box and decides where the notice goes, so it is taken
    // now and does not depend on a later tab change.
    m_pNoticeBox = std::make_unique<CGuildInfoMsgBox_2>(this, m_pUpper->GetId());
    m_pNoticeBox->Show();
    m_pNoticeBox->ApplyAnchor(4);
    m_pNoticeBox->SetPosition(m_pNoticeBox->m_X, m_pNoticeBox->m_Y);
}

void CGuildManager_2::CloseNoticeBox() {
    if (!m_pNoticeBox) return;
    m_pNoticeBox->Hide();
    m_pNoticeBox.reset();
}

void CGuildManager_2::ApplyGuildInfo(const uint8_t* body, size_t size) {
    // The zeroed block lets a null or short body be read at fixed offsets, with missing bytes as
    // zero.
    uint8_t block[kGuildInfoBlock] = {};
    if (body) std::memcpy(block, body, std::min(size, sizeof block));
    const int kind = block[1];
    // Replies of other kinds are ignored before any stored guild data changes.
    if (kind != 0 && kind != 1) return;
    const int32_t guildId = ByteReader(block + 2, 4).I32();
    const int32_t members = ByteReader(block + 45, 4).I32();
    GuildDataManager& guilds = GuildDataManager::Instance();
    // The fields lie back to back: id at 2 to 5, texts at 6 to 23 and 24 to 44, the member count
    // at 45 to 48, and the notice at 49 to 149. A change to one width shifts all the offsets after
    // it.
    guilds.ApplyInfoPage(kind, MgrFieldText(block + 6, 18), MgrFieldText(block + 24, 21), members,
                         MgrFieldText(block + 49, 101), guildId);
    // The last 18 bytes are an alliance name only on the guild page, so an alliance reply must not
    // overwrite the stored name from them.
    if (kind == 0) guilds.SetAllianceName(MgrFieldText(block + 150, 18));
}

void CGuildManager_2::ApplyMemberAuthority(const uint8_t* body, size_t size) {
    // Goes to the member tab itself and not to the lower slot, so the reply is applied even while
    // the grade tab is showing.
    if (m_pMember) m_pMember->ApplyLookUp(body, size);
}

void CGuildManager_2::Show() {
    CUIBase::Show();
    // Showing the tabs in use repeats their work on each opening: the upper one asks for its page
    // and the lower one prepares its own state.
    if (m_pUpper) m_pUpper->Show();
    if (m_pLower) m_pLower->Show();
}

void CGuildManager_2::Hide() {
    CUIBase::Hide();
    if (m_pUpper) m_pUpper->Hide();
    if (m_pLower) m_pLower->Hide();
    // Open questions are closed with the page, so none can be answered after it has gone.
    CloseGuildDialog(m_pNameDialog);
    CloseGuildDialog(m_pConfirmDialog);
    CloseGuildDialog(m_pDissolveDialog);
    CloseNoticeBox();
    // Hiding can happen in the middle of a title drag; clearing the flag keeps the page from
    // jumping when it is shown again.
    m_Dragging = false;
}

void CGuildManager_2::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
    // Hidden tabs are moved as well, so a tab chosen later appears in the right place.
    for (CUIBase* tab :
         std::initializer_list<CUIBase*>{m_pInfo.get(), m_pAlliance.get(), m_pGrade.get(), m_pMember.get()})
        if (tab) tab->SetPosition(x, y);
}

void CGuildManager_2::Draw() {
    if (!m_Visible) return;
    SetControlText(*this, 2, GuildDataManager::Instance().GetGuildName());
    MgrDrawLayout(*this);
    // The tabs are drawn over the page's layout and the boxes last, which puts the boxes on top.
    if (m_pUpper) m_pUpper->Draw();
    if (m_pLower) m_pLower->Draw();
    if (m_pNameDialog) m_pNameDialog->Draw();
    if (m_pConfirmDialog) m_pConfirmDialog->Draw();
    if (m_pNoticeBox) m_pNoticeBox->Draw();
    if (m_pDissolveDialog) m_pDissolveDialog->Draw();
}

// The dissolve dialog is left out because the click handlers treat it separately: it takes every
// click, while for these boxes the handler returns the box's own answer.
CUIBase* CGuildManager_2::FirstOpenBox() const {
    if (m_pNameDialog) return m_pNameDialog.get();
    if (m_pConfirmDialog) return m_pConfirmDialog.get();
    if (m_pNoticeBox) return m_pNoticeBox.get();
    return nullptr;
}

bool CGuildManager_2::IsMouseOver() {
    // Boxes may reach beyond the page's rectangle, so the mouse over one of them counts as over
    // the page.
    for (CUIBase* box : std::initializer_list<CUIBase*>{m_pNameDialog.get(), m_pConfirmDialog.get(),
                                                        m_pNoticeBox.get(), m_pDissolveDialog.get()})
        if (box && box->IsMouseOver()) return true;
    return CUIBase::IsMouseOver();
}

bool CGuildManager_2::OnLButtonDown() {
    // While a box is open it is the sole receiver of presses; controls and tabs behind it get
    // none.
    if (CUIBase* box = FirstOpenBox()) return box->OnLButtonDown();
    if (m_pDissolveDialog) {
        m_pDissolveDialog->OnLButtonDown();
        return true;
    }
    const int pressed = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (pressed >= 0) {
        if (pressed == 0) {
            m_Dragging = true;
            // Stores the grab values that OnMouseMove subtracts from the mouse position during the
            // drag.
            GrabWindow(*this, m_GrabX, m_GrabY);
        }
        return true;
    }
    if (m_pUpper && m_pUpper->OnLButtonDown()) return true;
    return m_pLower && m_pLower->OnLButtonDown();
}

bool CGuildManager_2::OnMouseMove() {
    for (CUIBase* box : std::initializer_list<CUIBase*>{m_pNameDialog.get(), m_pConfirmDialog.get(),
                                                        m_pNoticeBox.get(), m_pDissolveDialog.get()})
        if (box) box->OnMouseMove();
    const CUIControlBase* title = GetControl(0);
    // Needs both the flag and a title that is still pressed, so the drag also ends when the title
    // loses its press without a release reaching this page.
    if (m_Dragging && title && title->m_Pressed && m_pOwner) {
        int x = 0, y = 0;
        // With the mouse at 500, 300 and grab values of 40, 10, the owner is asked to move to 460,
        // 290. The owner is moved, not this page alone, so that its pages stay together.
        if (MgrMouseAt(x, y)) m_pOwner->MovePages(x - m_GrabX, y - m_GrabY);
    }
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    if (m_pUpper) m_pUpper->OnMouseMove();
    if (m_pLower) m_pLower->OnMouseMove();
    return IsMouseOver();
}

bool CGuildManager_2::OnLButtonUp() {
    // Cleared before anything else, because each path below returns and a release must end the
    // drag on all of them.
    m_Dragging = false;
    if (CUIBase* box = FirstOpenBox()) {
        const bool taken = box->OnLButtonUp();
        // The box has finished its handler by now, so it can be destroyed if it asked to close.
        if (m_pNoticeBox && m_pNoticeBox->IsClosing()) CloseNoticeBox();
        return taken;
    }
    if (m_pDissolveDialog) {
        m_pDissolveDialog->OnLButtonUp();
        return true;
    }
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (clicked < 0) {
        const bool upper = m_pUpper && m_pUpper->OnLButtonUp();
        // The lower tab sees the release only when the upper tab did not take it.
        const bool lower = !upper && m_pLower && m_pLower->OnLButtonUp();
        if (m_pNoticeBox && m_pNoticeBox->IsClosing()) CloseNoticeBox();
        return upper || lower;
    }
    OnControlClicked(clicked);
    return true;
}

void CGuildManager_2::OnControlClicked(int control) {
    // The title and the guild name are no buttons, so they return before the click sound.
    if (control == 0 || control == 2) return;
    ManagerClick();
    GuildDataManager& guilds = GuildDataManager::Instance();
    switch (control) {
        case 1:
            if (m_pOwner) m_pOwner->CloseSelf();
            break;
        case 3:
            if (m_pOwner) m_pOwner->ShowPage(CGuildWindowMgr2::kFormationPage);
            break;
        case 4:
            if (m_pOwner) m_pOwner->ShowPage(CGuildWindowMgr2::kMemberListPage);
            break;
        case 5:
            // The question is put only to a member of a guild whose id differs from the local
            // player's own id.
            if (guilds.GetGuildId() != 0 &&
                static_cast<uint32_t>(guilds.GetGuildId()) != GuildDataManager::LocalPlayerId()) {
                // The same switch selects the request id for the named member in Update.
                if (CFeatureSwitch::Instance().IsEnabled(kLeaveAltSwitch))
                    guilds.ConfirmLeaveGuildAlt();
                else
                    guilds.ConfirmLeaveGuild();
            }
            break;
        case 6:
            OpenNameDialog();
            break;
        case 7:
            // Only the guild's master gets the dissolve question; for others the click just
            // sounds.
            if (guilds.HasGuild() && guilds.IsMaster()) OpenDissolveDialog();
            break;
        case 8:
            if (m_pOwner) m_pOwner->ShowPage(CGuildWindowMgr2::kHelpPage);
            break;
        case 9:
            if (m_pOwner && m_pOwner->GetOwner()) m_pOwner->GetOwner()->OpenWindowById(kGuildWarWindow, 0);
            break;
        default:
            break;
    }
}

void CGuildManager_2::OpenNameDialog() {
    CloseGuildDialog(m_pNameDialog);
    // The only dialog of the three with an input field; it opens centred.
    m_pNameDialog = MgrOpenDialog(kNameDialogText, true, true);
}

void CGuildManager_2::OpenConfirmDialog() {
    CloseGuildDialog(m_pConfirmDialog);
    // This one stays where the mouse was instead of being centred.
    m_pConfirmDialog = MgrOpenDialog(kConfirmDialogText, false, false);
}

void CGuildManager_2::OpenDissolveDialog() {
    CloseGuildDialog(m_pDissolveDialog);
    m_pDissolveDialog = MgrOpenDialog(kDissolveDialogText, false, true);
}

void CGuildManager_2::CloseChildDlg(std::unique_ptr<CUIChildDlg>& dialog) {
    CloseGuildDialog(dialog);
}

// Polls the dialogs in a fixed order. An unanswered one returns early, so those after it are not
// updated while it is open.
void CGuildManager_2::Update(float elapsedSeconds) {
    if (m_pNameDialog) {
        m_pNameDialog->Update(elapsedSeconds);
        const int32_t result = m_pNameDialog->GetResult();
        if (result == CUIChildDlg::kNoAnswer) return;
        if (result == CUIChildDlg::kOk) {
            // The name is copied out because the name dialog closes before the confirmation is
            // answered.
            m_EnteredName = m_pNameDialog->GetInputText();
            const FontClass* fonts = FontClass::GetInstance();
            // Without a FontClass the check counts as passed, and the length test before sending
            // still applies.
            const int check = fonts ? fonts->ValidateLongName(m_EnteredName.c_str()) : 0;
            if (check != 0) {
                if (CChatWindows* chat = CChatWindows::GetInstance()) chat->PrintNameCheckResult(check);
            } else {
                OpenConfirmDialog();
            }
        }
        // Closed after any answer, including cancel or a rejected name, so another try has to
        // start from the button again.
        CloseChildDlg(m_pNameDialog);
    }
    if (m_pConfirmDialog) {
        m_pConfirmDialog->Update(elapsedSeconds);
        const int32_t result = m_pConfirmDialog->GetResult();
        if (result == CUIChildDlg::kNoAnswer) return;
        // A name of up to 20 bytes fits the zeroed 21-byte body with its terminator; longer or
        // empty names are dropped without a request.
        if (result == CUIChildDlg::kOk && !m_EnteredName.empty() && m_EnteredName.size() <= 20) {
            char body[kMgrNameBodySize] = {};
            std::memcpy(body, m_EnteredName.data(), m_EnteredName.size());
            ManagerSend(CFeatureSwitch::Instance().IsEnabled(kLeaveAltSwitch) ? kNamedMemberRequestAlt
                                                                              : kNamedMemberRequest,
                        body);
        }
        CloseChildDlg(m_pConfirmDialog);
    }
    if (m_pDissolveDialog) {
        m_pDissolveDialog->Update(elapsedSeconds);
        const int32_t result = m_pDissolveDialog->GetResult();
        if (result == CUIChildDlg::kNoAnswer) return;
        // The request has no body. The master test was made when the dialog was opened, not here.
        if (result == CUIChildDlg::kOk) ManagerSend(kDissolveRequest, nullptr);
        CloseChildDlg(m_pDissolveDialog);
    }
}
