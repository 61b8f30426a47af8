/*
 * Runs two guild windows that own their pages and keep a non-owning pointer to the page on show,
 * through which input, updates and drawing pass. Switching pages hides the old one, moves the
 * pointer and shows the new one; moving gives the window and its pages one shared position, so a
 * switch does not make the window jump. The second-generation window can also hold a confirmation
 * dialog, which takes mouse input ahead of the page and whose answer is polled on update, not
 * handled in the click. Both constructors load the layout, build the pages and then place them, in
 * that order.
 */
#include "windows/guild/CGuildWindowMgr.h"

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/CGuildHelp_2.h"
#include "windows/guild/CGuildManager_2.h"
#include "windows/guild/CRankManager_2.h"
#include "windows/guild/CRankMemberList.h"
#include "windows/guild/CUIGuildHelp.h"
#include "windows/guild/CUIGuildMemberMgr.h"
#include "windows/guild/CUIGuildMsgManager.h"
#include "windows/guild/CUIGuildSkill.h"

namespace {

constexpr int32_t kOwnerDialogId = 131;
constexpr int32_t kMemberActionText = 7557;
constexpr int kDialogRow = 200;
// Feature switch that must be on before the third-generation window will show its skill page.
constexpr uint32_t kSkillPageSwitch = 98;

// The owner's layout gives its rectangle only: any control makes the window unopenable.
void LoadOwnerLayout(CUIBase& owner) {
    LoadWindowLayout(owner, "Guild_Mgr_Z.ui");
    // Clearing m_Openable makes CanOpen refuse the window.
    if (owner.GetControlCount() != 0)
        owner.m_Openable = 0;
    else
        owner.ArrangeControls();
}

template <typename Window>
Window* FindGuildWindow(int32_t id) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    // A dynamic_cast of null gives null, so an absent window, a window of another type and a
    // missing manager all look the same to the caller.
    return windows ? dynamic_cast<Window*>(windows->FindWindowById(id)) : nullptr;
}

}  // namespace

// ---- Second generation ----

CGuildWindowMgr2::CGuildWindowMgr2(CUIWindowMgr* owner) : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    LoadOwnerLayout(*this);
    m_pFormation = std::make_unique<CRankManager_2>(this);
    m_pMemberLists = std::make_unique<CRankMemberListMgr>(this);
    m_pGuildManager = std::make_unique<CGuildManager_2>(this);
    m_pHelp = std::make_unique<CGuildHelp_2>(this);
    m_pCurrent = m_pFormation.get();
    // Must follow the creation of the pages, since it is what puts them at the position read from
    // the layout.
    MovePages(m_X, m_Y);
}

// The pages go while the window is still whole, in an order that differs from the
// reverse-declaration order the members would otherwise follow. The current-page pointer is
// cleared first because it points into one of them.
CGuildWindowMgr2::~CGuildWindowMgr2() {
    m_pCurrent = nullptr;
    m_pFormation.reset();
    m_pMemberLists.reset();
    m_pGuildManager.reset();
    m_pHelp.reset();
    CloseConfirmDialog();
}

CGuildWindowMgr2* CGuildWindowMgr2::Find() {
    return FindGuildWindow<CGuildWindowMgr2>(kWindowId);
}

CUIBase* CGuildWindowMgr2::PageById(int32_t pageId) const {
    if (pageId == kGuildManagerPage) return m_pGuildManager.get();
    if (pageId == kFormationPage) return m_pFormation.get();
    if (pageId == kMemberListPage) return m_pMemberLists.get();
    if (pageId == kHelpPage) return m_pHelp.get();
    return nullptr;
}

void CGuildWindowMgr2::CloseSelf() {
    if (m_pOwner) m_pOwner->CloseWindowById(GetId());
}

// An unknown id leaves no current page: the old one is hidden, and clicks then return false until
// a valid page is chosen. Choosing the page already on show hides and shows it again.
void CGuildWindowMgr2::ShowPage(int32_t pageId) {
    if (m_pCurrent) m_pCurrent->Hide();
    m_pCurrent = PageById(pageId);
    if (m_pCurrent) m_pCurrent->Show();
}

void CGuildWindowMgr2::MovePages(int x, int y) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    // The base version is named explicitly because this class's own SetPosition calls MovePages,
    // and an unqualified call would recurse without end.
    CUIBase::SetPosition(x, y);
    if (m_pFormation) m_pFormation->SetPosition(x, y);
    if (m_pMemberLists) m_pMemberLists->SetPosition(x, y);
    if (m_pGuildManager) m_pGuildManager->SetPosition(x, y);
    if (m_pHelp) m_pHelp->SetPosition(x, y);
}

void CGuildWindowMgr2::ConfirmMemberAction(uint32_t characterId, const std::string& name) {
    // Must come before the new id is stored, because closing resets m_ConfirmId to 0. It also
    // means an id of 0 dismisses an open dialog without opening another.
    CloseConfirmDialog();
    if (characterId == 0) return;
    m_ConfirmId = characterId;
    const char* text = GameText(kMemberActionText);
    const std::string message = name + (text ? text : "");
    m_pConfirm =
        std::make_unique<CUIChildDlg>(kOwnerDialogId, 0, 0, 0, 0, message.c_str(), 0, true, true, false);
    m_pConfirm->Show();
    m_pConfirm->CenterHorizontally(kDialogRow);
}

void CGuildWindowMgr2::CloseConfirmDialog() {
    if (m_pConfirm) m_pConfirm->Hide();
    m_pConfirm.reset();
    m_ConfirmId = 0;
}

void CGuildWindowMgr2::ApplyGuildInfo(const uint8_t* body, size_t size) {
    if (m_pGuildManager) m_pGuildManager->ApplyGuildInfo(body, size);
}

void CGuildWindowMgr2::ApplyMemberAuthority(const uint8_t* body, size_t size) {
    if (m_pGuildManager) m_pGuildManager->ApplyMemberAuthority(body, size);
}

// An open dialog is modal: its result is returned even when it is false, so a click beside it
// never reaches the page.
bool CGuildWindowMgr2::OnLButtonDown() {
    if (m_pConfirm) return m_pConfirm->OnLButtonDown();
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CGuildWindowMgr2::OnLButtonUp() {
    if (m_pConfirm) return m_pConfirm->OnLButtonUp();
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

bool CGuildWindowMgr2::OnMouseMove() {
    if (m_pConfirm) return m_pConfirm->OnMouseMove();
    return m_pCurrent && m_pCurrent->OnMouseMove();
}

// The wheel is reported as unhandled even when the page received it.
bool CGuildWindowMgr2::OnMouseWheel(int delta) {
    if (!m_pConfirm && m_pCurrent) m_pCurrent->OnMouseWheel(delta);
    return false;
}

void CGuildWindowMgr2::Update(float elapsedSeconds) {
    if (m_pConfirm) {
        m_pConfirm->Update(elapsedSeconds);
        const int32_t result = m_pConfirm->GetResult();
        // While the question is unanswered the page below is not updated.
        if (result == CUIChildDlg::kNoAnswer) return;
        // Only OK sends the request, whose body is the 32-bit id kept since the dialog opened. Any
        // other answer just closes the dialog, and the page resumes updating in the same call.
        if (result == CUIChildDlg::kOk) {
            ByteWriter body;
            body.U32(m_ConfirmId);
            if (CDisposer* disposer = CDisposer::GetInstance())
                disposer->SendProtocol(kMemberActionRequest, body.Str().data());
        }
        CloseConfirmDialog();
    }
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CGuildWindowMgr2::Draw() {
    if (!m_Visible) return;
    if (m_pCurrent) m_pCurrent->Draw();
    // Drawn after the page so that it lies on top.
    if (m_pConfirm) m_pConfirm->Draw();
}

void CGuildWindowMgr2::Show() {
    CUIBase::Show();
    if (m_pCurrent) m_pCurrent->Show();
}

void CGuildWindowMgr2::Hide() {
    CUIBase::Hide();
    // Hiding drops an unanswered question without sending anything. The current page is kept, so
    // the next Show returns to it.
    CloseConfirmDialog();
    if (m_pCurrent) m_pCurrent->Hide();
}

// The width and height passed in are ignored; the size stays as loaded from the layout.
void CGuildWindowMgr2::SetRect(int x, int y, int, int) {
    MovePages(x, y);
}

void CGuildWindowMgr2::SetPosition(int x, int y) {
    MovePages(x, y);
}

bool CGuildWindowMgr2::IsMouseOver() {
    if (m_pCurrent) return m_pCurrent->IsMouseOver();
    return m_pConfirm && m_pConfirm->IsMouseOver();
}

// ---- Third generation ----

CGuildWindowMgr3::CGuildWindowMgr3(CUIWindowMgr* owner) : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    LoadOwnerLayout(*this);
    m_pMembers = std::make_unique<CUIGuildMemberMgr>(this);
    m_pSkills = std::make_unique<CUIGuildSkill>(this);
    // The callback captures this window, which owns the skill page, so the window must outlive any
    // call to it.
    m_pSkills->SetTabSwitch([this](int32_t page) { ShowPage(page); });
    m_pSkills->Hide();
    m_pMessages = std::make_unique<CUIGuildMsgManager>(this);
    m_pHelp = std::make_unique<CUIGuildHelp>(this);
    m_pHelp->Hide();
    m_pCurrent = m_pMembers.get();
    MovePages(m_X, m_Y);
}

CGuildWindowMgr3::~CGuildWindowMgr3() {
    m_pCurrent = nullptr;
    m_pMessages.reset();
    m_pSkills.reset();
    m_pMembers.reset();
    m_pHelp.reset();
}

CGuildWindowMgr3* CGuildWindowMgr3::Find() {
    return FindGuildWindow<CGuildWindowMgr3>(kWindowId);
}

void CGuildWindowMgr3::ShowPage(int32_t pageId) {
    // Tested before anything is hidden, so a refused switch leaves the current page on show.
    if (pageId == kSkillPage && !CFeatureSwitch::Instance().IsEnabled(kSkillPageSwitch)) return;
    if (m_pCurrent) m_pCurrent->Hide();
    // Cleared first so that an id matching no page ends with no current page instead of a hidden
    // one that still takes input.
    m_pCurrent = nullptr;
    if (pageId == kMemberPage)
        m_pCurrent = m_pMembers.get();
    else if (pageId == kSkillPage)
        m_pCurrent = m_pSkills.get();
    else if (pageId == kMessagePage)
        m_pCurrent = m_pMessages.get();
    else if (pageId == kHelpPage)
        m_pCurrent = m_pHelp.get();
    if (m_pCurrent) m_pCurrent->Show();
}

void CGuildWindowMgr3::MovePages(int x, int y) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    CUIBase::SetPosition(x, y);
    if (m_pMembers) m_pMembers->SetPosition(x, y);
    if (m_pMessages) m_pMessages->SetPosition(x, y);
    if (m_pSkills) m_pSkills->SetPosition(x, y);
    if (m_pHelp) m_pHelp->SetPosition(x, y);
}

// Goes to the member page whether or not it is the one on show, so its list stays current in the
// background.
void CGuildWindowMgr3::RemoveMember(uint32_t characterId) {
    if (m_pMembers) m_pMembers->RemoveMember(characterId);
}

void CGuildWindowMgr3::RefreshMemberList() {
    if (m_pMembers) m_pMembers->RefreshMemberList();
}

bool CGuildWindowMgr3::OnLButtonDown() {
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CGuildWindowMgr3::OnLButtonUp() {
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

bool CGuildWindowMgr3::OnLButtonDblClk() {
    return m_pCurrent && m_pCurrent->OnLButtonDblClk();
}

bool CGuildWindowMgr3::OnMouseMove() {
    return m_pCurrent && m_pCurrent->OnMouseMove();
}

bool CGuildWindowMgr3::OnRButtonDown() {
    return m_pCurrent && m_pCurrent->OnRButtonDown();
}

bool CGuildWindowMgr3::OnRButtonUp() {
    return m_pCurrent && m_pCurrent->OnRButtonUp();
}

bool CGuildWindowMgr3::OnMouseWheel(int delta) {
    if (m_pCurrent) m_pCurrent->OnMouseWheel(delta);
    return false;
}

void CGuildWindowMgr3::Update(float elapsedSeconds) {
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CGuildWindowMgr3::Draw() {
    if (m_Visible && m_pCurrent) m_pCurrent->Draw();
}

void CGuildWindowMgr3::Show() {
    CUIBase::Show();
    if (m_pCurrent) m_pCurrent->Show();
}

void CGuildWindowMgr3::Hide() {
    CUIBase::Hide();
    if (m_pCurrent) m_pCurrent->Hide();
}

void CGuildWindowMgr3::SetRect(int x, int y, int, int) {
    MovePages(x, y);
}

void CGuildWindowMgr3::SetPosition(int x, int y) {
    MovePages(x, y);
}

bool CGuildWindowMgr3::IsMouseOver() {
    return m_pCurrent && m_pCurrent->IsMouseOver();
}

namespace {

// A template because both window classes have MovePages but the base class they share is not
// relied on for it.
template <class Owner>
bool DragGuildPageGroup(CUIBase& page, int title, int dragX, int dragY, Owner* owner) {
    const CUIControlBase* bar = page.GetControl(title);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    // The new corner is the mouse position minus the drag offset: a mouse at (300, 200) with an
    // offset of (40, 10) asks for (260, 190), which MovePages then snaps to the screen. Without a
    // pressed title control, an input device or an owner, nothing moves.
    if (bar && bar->m_Pressed && input && owner)
        owner->MovePages(input->GetMouseX() - dragX, input->GetMouseY() - dragY);
    // Runs after any move, so the controls test the mouse against their new places.
    for (CUIControlBase* control : page.m_Controls)
        if (control) control->OnMouseHover();
    return page.IsMouseOver();
}

}  // namespace

bool DragGuildHelpPage(CUIBase& page, int title, int dragX, int dragY, CGuildWindowMgr2* owner) {
    return DragGuildPageGroup(page, title, dragX, dragY, owner);
}

bool DragGuildHelpPage(CUIBase& page, int title, int dragX, int dragY, CGuildWindowMgr3* owner) {
    return DragGuildPageGroup(page, title, dragX, dragY, owner);
}
