#include "windows/chat/CChannelChatWindows.h"

#include <algorithm>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CSlashCommandMgr.h"
#include "windows/chat/SlashCommandSupport.h"

namespace {

constexpr uint32_t kAttachableSystemWindow = 191;
// The system window sits this far into the main chat window when attached.
constexpr int kAttachedOverlap = 70;

// The party and alliance windows' own labels: kind 2 gets the rank label and kinds 17 and 18 none.
std::string OwnTablePrefix(uint16_t kind) {
    switch (kind) {
        case 0:
            return SlashText(100062);
        case 1:
            return SlashText(100063);
        case 2:
            return SlashText(100064);
        case 3:
            return SlashText(100061);
        case 4:
            return SlashText(100065);
        case 5: {
            const CChatWindows* chat = CChatWindows::GetInstance();
            return (chat ? chat->m_WhisperName : std::string()) + SlashText(100066);
        }
        default:
            return {};
    }
}

}  // namespace

CChannelChatWindow::CChannelChatWindow(CUIWindowMgr* manager, const Design& design)
    : CUIChatBaseWindow(design.id, 0, 0, 0, 0), m_pWindowMgr(manager), m_Prefixes(design.prefixes) {
    m_ChatKind = design.sendKind;
    for (Filter flag : design.defaultFilters) m_Filters.set(flag);
    LoadWindowLayout(*this, design.layoutFile);
    if (design.requiredControls >= 0 && GetControlCount() != design.requiredControls) {
        m_Openable = 0;  // the rest of the client works without this window
        return;
    }
    ArrangeControls();
    if ((m_pList = dynamic_cast<CUIControlListBox*>(GetControl(kListControl)))) {
        m_pList->SetMaxRows(kMaxRows);
        m_ListLayoutHeight = m_pList->m_Height;
    }
    if (design.hasInput) {
        if ((m_pInput = dynamic_cast<CUIControlEditBox*>(GetControl(kInputControl)))) {
            m_pInput->CreateEditControl(kInputFont, m_pInput->m_X, m_pInput->m_Y, m_pInput->m_Width,
                                        m_pInput->m_Height, kMaxInput);
            if (EditControlClass* edit = m_pInput->GetEditControl()) {
                edit->SetHideWhenInactive(true);
                edit->SetOwnerWindowId(design.id);
                edit->SetTextColor(255, 221, 221, 221);
            }
        }
    }
    RefreshChatKind();
}

CChannelChatWindow::~CChannelChatWindow() = default;

bool CChannelChatWindow::ShowsKind(uint16_t kind) const {
    switch (kind) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            return m_Filters.test(kind);
        case 6:
            return true;
        case 7:
        case 8:
        case 9:
            return m_Filters.test(kKinds7To9);
        case 10:
            return m_Filters.test(kKind10);
        case 11:
        case 12:
            return m_Filters.test(kKinds11To12);
        case 13:
            return ShowsNotices();
        case 16:
        case 21:
            return ShowsSystemNotices();
        case 17:
            return m_Filters.test(kKind17);
        default:
            return false;
    }
}

void CChannelChatWindow::AddChatLine(uint16_t kind, const char* text, int32_t colourIndex) {
    if (!text || !m_pList || !ShowsKind(kind)) return;
    m_pList->AddText(text, colourIndex, 0, kRowFlag, 0, 0, kRowStyle);
    m_pList->SetTopRow(std::max(0, m_pList->GetRowCount() - std::max(1, m_pList->m_VisibleRows)));
}

std::string CChannelChatWindow::PrefixFor(uint16_t kind) const {
    switch (m_Prefixes) {
        case Prefixes::kOwnTable:
            return OwnTablePrefix(kind);
        case Prefixes::kChatWindowSet: {
            CChatWindows* chat = CChatWindows::GetInstance();
            return chat ? chat->GetKindPrefix(kind) : std::string();
        }
        default:
            return {};
    }
}

void CChannelChatWindow::RefreshChatKind() {
    if (!m_pInput) return;
    m_Prefix = PrefixFor(m_ChatKind);
    if (EditControlClass* edit = m_pInput->GetEditControl()) edit->SetLabel(m_Prefix.c_str());
}

void CChannelChatWindow::Update(float) {
    SubmitEditText();
}

void CChannelChatWindow::SubmitEditText() {
    EditControlClass* edit = m_pInput ? m_pInput->GetEditControl() : nullptr;
    if (!edit || !edit->IsEnterPressed()) return;
    char text[EditTextInputClass::kTextBytes] = {};
    edit->GetText(text);
    text[sizeof text - 1] = '\0';
    if (text[0]) SubmitChannelLine(text);
    edit->ClearText();
    edit->KillFocus();
}

void CChannelChatWindow::SubmitChannelLine(const char* text) {
    if (!text || !*text) return;
    std::string line = text;
    if (const FontClass* fonts = FontClass::GetInstance()) fonts->IsCurseWord(line);
    if (line[0] == '/') {
        if (CSlashCommandMgr* commands = CSlashCommandMgr::GetInstance())
            commands->ExecuteCommand(line.c_str() + 1, this);
        return;
    }
    if (m_ChatKind == 5) {
        const CChatWindows* chat = CChatWindows::GetInstance();
        SlashSendChat(5, line.c_str(), chat ? chat->m_WhisperName.c_str() : "", this);
        return;
    }
    const CPlayer* player = SlashLocalPlayer();
    SlashSendChat(m_ChatKind, line.c_str(), player ? player->GetName().c_str() : "", this);
}

void CChannelChatWindow::Draw() {
    if (!m_Visible) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (int i = 0; i < GetControlCount(); ++i)
        if (DrawsControl(i)) DrawControl(GetControl(i));
}

void CChannelChatWindow::SetRect(int x, int y, int width, int height) {
    SnapWindowPosToScreen(x, y, width, height);
    CUIChatBaseWindow::SetRect(x, y, width, height);
    Arrange();
}

void CChannelChatWindow::Arrange() {
    ArrangeControls();
    const int grow = m_Height - m_LayoutHeight;
    if (!grow) return;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !SitsOnBottomEdge(i)) continue;
        if (control == m_pInput)
            m_pInput->SetRect(control->m_X, control->m_Y + grow, control->m_Width, control->m_Height);
        else
            control->SetRect(control->m_X, control->m_Y + grow, control->m_Width, control->m_Height);
    }
    if (m_pList)
        m_pList->SetRect(m_pList->m_X, m_pList->m_Y, m_pList->m_Width,
                         std::max(0, m_ListLayoutHeight + grow));
}

int CChannelChatWindow::IndexOf(const CUIControlBase* control) const {
    return GetControlIndex(control);
}

void CChannelChatWindow::PlayClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

bool CChannelChatWindow::TakesMouseWhenLocked(int index) const {
    return index == kPopupButton || index == kHandle || index == kOptionsButton || index == kInputControl;
}

bool CChannelChatWindow::IsMouseOver() {
    if (!CUIBase::IsMouseOver()) return false;
    if (!IsLocked()) return true;
    for (int i = 0; i < GetControlCount(); ++i) {
        const CUIControlBase* control = GetControl(i);
        if (control && TakesMouseWhenLocked(i) &&
            IsMouseInRect(control->m_X, control->m_Y, control->m_Width, control->m_Height))
            return true;
    }
    const CUIControlBase* bar = m_pList ? m_pList->m_pScrollBar : nullptr;
    return bar && IsMouseInRect(bar->m_X, bar->m_Y, bar->m_Width, bar->m_Height);
}

bool CChannelChatWindow::OnLButtonDown() {
    if (!IsMouseOver()) return false;
    if (EditControlClass* edit = m_pInput ? m_pInput->GetEditControl() : nullptr) edit->SetFocus();
    CUIControlBase* pressed = nullptr;
    GetLButtonDownControl(&pressed);
    if (!pressed) return false;
    if (IndexOf(pressed) == kHandle) {
        const InputDeviceClass* input = InputDeviceClass::GetInstance();
        m_HandleHeld = true;
        m_Moved = false;
        m_DragX = (input ? input->GetMouseX() : 0) - m_X;
        m_DragY = (input ? input->GetMouseY() : 0) - m_Y;
    }
    return true;
}

bool CChannelChatWindow::OnMouseMove() {
    const bool follow = (m_HandleHeld && !IsLocked()) || m_FollowDrag;
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!follow || !input) {
        for (CUIControlBase* control : m_Controls)
            if (control) control->OnMouseHover();
        return false;
    }
    SetRect(input->GetMouseX() - m_DragX, input->GetMouseY() - m_DragY, m_Width, m_Height);
    m_Moved = true;
    OnDragged();
    return true;
}

bool CChannelChatWindow::OnLButtonUp() {
    m_FollowDrag = false;
    const bool wasHeld = m_HandleHeld;
    m_HandleHeld = false;
    CUIControlBase* released = nullptr;
    if (!GetLButtonUpControl(&released) || !released) return false;
    const int index = IndexOf(released);
    if (index == kHandle) {
        PlayClick();
        if (wasHeld && !m_Moved) OnHandleClick();
        return true;
    }
    return OnControlClick(index);
}

void CChannelChatWindow::OnHandleClick() {
    m_Filters.reset(kLock);
    if (m_pWindowMgr) m_pWindowMgr->CloseWindowById(m_Id);
}

bool CChannelChatWindow::OnControlClick(int index) {
    if (index == kOptionsButton) PlayClick();
    return true;
}

void CChannelChatWindow::Hide() {
    CUIChatBaseWindow::Hide();
    if (EditControlClass* edit = m_pInput ? m_pInput->GetEditControl() : nullptr) edit->KillFocus();
}

CPartyChatWindow::CPartyChatWindow(CUIWindowMgr* manager)
    : CChannelChatWindow(
          manager,
          {kWindowId, 1, "Chatting_Party.ui", 16, {kKind1, kWhisper, kLock}, Prefixes::kOwnTable, true}) {}

CGuildChatWindow::CGuildChatWindow(CUIWindowMgr* manager)
    : CChannelChatWindow(manager, {kWindowId,
                                   2,
                                   "Chatting_Guild_2.ui",
                                   -1,
                                   {kKind2, kWhisper, kLock},
                                   Prefixes::kChatWindowSet,
                                   true}) {}

CAllianceChatWindow::CAllianceChatWindow(CUIWindowMgr* manager)
    : CChannelChatWindow(
          manager,
          {kWindowId, 4, "Chatting_Formation.ui", 16, {kKind4, kWhisper, kLock}, Prefixes::kOwnTable, true}) {
}

CRankChatWindow::CRankChatWindow(CUIWindowMgr* manager)
    : CChannelChatWindow(manager, {kWindowId,
                                   17,
                                   "Chatting_Guild.ui",
                                   -1,
                                   {kKind2, kKind17, kWhisper, kLock},
                                   Prefixes::kChatWindowSet,
                                   true}) {}

CSystemChatWindow::CSystemChatWindow(CUIWindowMgr* manager)
    : CChannelChatWindow(manager, {kWindowId,
                                   0,
                                   "Chatting_System.ui",
                                   17,
                                   {kKinds7To9, kKind10, kKinds11To12, kLock},
                                   Prefixes::kNone,
                                   false}) {}

bool CSystemChatWindow::TakesMouseWhenLocked(int index) const {
    return index == kPopupButton || index == kHandle || index == kOptionsButton || index == kAttachButton ||
           index == kDetachButton;
}

bool CSystemChatWindow::DrawsControl(int index) const {
    if (index == kAttachButton || index == kDetachButton)
        return CFeatureSwitch::Instance().IsEnabled(kAttachableSystemWindow);
    return index <= 5;
}

void CSystemChatWindow::OnHandleClick() {}  // never docks into the main chat window

bool CSystemChatWindow::OnControlClick(int index) {
    if ((index == kAttachButton || index == kDetachButton) &&
        CFeatureSwitch::Instance().IsEnabled(kAttachableSystemWindow)) {
        PlayClick();
        const bool free = index == kDetachButton;
        if (free != m_Free) SetPlacement(free);
        return true;
    }
    return CChannelChatWindow::OnControlClick(index);
}

void CSystemChatWindow::FitRows(int rows) {
    if (!m_pList) return;
    const int listHeight = rows * (m_pList->m_FontHeight + m_pList->m_RowGap) + m_pList->m_TopOffset + 3;
    const int height = std::max(1, m_LayoutHeight - m_ListLayoutHeight + listHeight);
    SetRect(m_X, m_Y + m_Height - height, m_Width, height);
}

void CSystemChatWindow::SetPlacement(bool free) {
    if (!CFeatureSwitch::Instance().IsEnabled(kAttachableSystemWindow)) return;
    m_Free = free;
    if (free) {
        ApplyAnchor(kAnchorBottomRight);
        FitRows(kFreeRows);
        return;
    }
    const CUIBase* main = m_pWindowMgr ? m_pWindowMgr->FindWindowById(kMainChatWindow) : nullptr;
    if (!main) return;
    FitRows(kAttachedRows);
    SetRect(main->m_X, main->m_Y - m_Height + kAttachedOverlap, m_Width, m_Height);
}
