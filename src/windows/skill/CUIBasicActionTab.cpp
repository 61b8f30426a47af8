/*
 * Shows one of two button pages and turns their clicks into basic actions. The manager window
 * forwards input, updates and drawing to the current page, and moves both pages together so that
 * they share one position. A page finds the control that took the mouse, applies its own refusal
 * rules, and maps the control index to an action number with ActionOf. A click hands that number
 * to CBasicAction, while a press puts it on the mouse handler.
 */
#include "windows/skill/CUIBasicActionTab.h"

#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CTextTable.h"
#include "ui/CIconBase.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/skill/CBasicAction.h"

namespace {

constexpr uint32_t kNoNextNpcFeature = 74;
constexpr uint32_t kNoPositionFeature = 75;
constexpr uint32_t kExpressionPageFeature = 84;
constexpr uint32_t kCheerFeature = 55;
constexpr uint32_t kDanceFeature = 79;
constexpr uint32_t kPvpLockedBit = 0x40;
constexpr int kEventSlot = 14;

bool On(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

void PageLine(int32_t id, int kind) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    Services().Chat().AddSystemMessage(text ? text : "", kind);
}

std::pair<int, int> PageMouse() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? std::pair<int, int>{input->GetMouseX(), input->GetMouseY()} : std::pair<int, int>{0, 0};
}

// The event item counts only in slot 14 of inventory 0. Without a local player or slot manager the
// answer is no.
bool WearsEventItem() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const HalixItemSlotManager* slots = player ? player->GetItemSlots() : nullptr;
    return slots && slots->GetItem(0, kEventSlot) != nullptr;
}

// A control missing from the layout is skipped. Without hide, the control stays visible but
// disabled.
void DisableControl(CUIControlBase* control, bool hide) {
    if (!control) return;
    control->m_Enabled = 0;
    if (hide) control->SetVisible(false);
}

}  // namespace

CUIBasicActionPage::CUIBasicActionPage(CUIBasicActionTab* manager, int32_t pageId, const char* layout,
                                       int controls)
    : CUIBase(pageId), m_pManager(manager) {
    LoadCountedLayout(*this, layout, controls);
}

bool CUIBasicActionPage::OnLButtonDown() {
    const auto [mx, my] = PageMouse();
    if (!IsPointInside(mx, my)) return false;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // Set before the controls are asked, so a press on an empty part of the page is also marked as
    // taken by the interface, although the function then returns false.
    if (mouse) mouse->SetUITookMouse(true);
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        // The offset from the page's corner to the mouse, kept for the drag in OnMouseMove. A page
        // at 100, 50 pressed at 130, 60 stores 30, 10; with the mouse at 200, 160 the window is
        // then asked to move to 170, 150.
        if (i == kGrab) {
            m_GrabX = mx - m_X;
            m_GrabY = my - m_Y;
        } else if (const int32_t action = ActionOf(i); action >= 0 && MayHold(i)) {
            Services().Sound().PlayInterfaceSound("pickup.wav");
            if (mouse) mouse->SetHeldAction(action);
        }
        return true;
    }
    return false;
}

bool CUIBasicActionPage::OnLButtonUp() {
    const auto [mx, my] = PageMouse();
    if (!IsPointInside(mx, my)) return false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        // The refusal comes before any button's role is looked at, so a page's rule can block the
        // page button as well as the actions. What the caller gets back then depends on the page:
        // false from the action page, true from the expression page.
        if (RefuseClick(i)) return RefusalTakesClick();
        if (i == kClose) {
            Services().Sound().PlayInterfaceSound("click.wav");
            m_pManager->CloseWindow();
        } else if (i == PageButton()) {
            Services().Sound().PlayInterfaceSound("click.wav");
            // Page 0 leads to page 1 and anything else back to page 0, so both pages share this
            // code although their button has a different index on each.
            m_pManager->SelectTab(m_pManager->GetCurrentPage() == m_pManager->GetPage(0) ? 1 : 0);
        } else if (const int32_t action = ActionOf(i); action >= 0) {
            Services().Sound().PlayInterfaceSound("click.wav");
            CBasicAction::Get().DoAction(action);
        }
        return true;
    }
    return false;
}

// Does three things on each move: keeps the held action's icon on the cursor, drags the window
// while the grab control is pressed, and lets the controls update their hover state. It returns
// false even during a drag.
bool CUIBasicActionPage::OnMouseMove() {
    const CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (const int32_t held = mouse ? mouse->GetHeldActionIndex() : -1;
        held != -1 && CIconBase::Hooks().setCursorImage)
        CIconBase::Hooks().setCursorImage(CBasicAction::Get().GetActionIcon(held));
    if (CUIControlBase* grab = GetControl(kGrab); grab && grab->m_Pressed) {
        const auto [mx, my] = PageMouse();
        // The manager is moved, not this page; its SetRect then places both pages.
        m_pManager->SetRect(mx - m_GrabX, my - m_GrabY, m_Width, m_Height);
    }
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    return false;
}

void CUIBasicActionPage::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i)
        if (Drawn(i)) DrawControl(GetControl(i));
}

// Width and height are ignored, so the page keeps the size it has.
void CUIBasicActionPage::SetRect(int x, int y, int, int) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

CUIBasicActionTab_Action::CUIBasicActionTab_Action(CUIBasicActionTab* manager)
    : CUIBasicActionPage(manager, 0, "BasicAction_Move_1.ui", 24) {
    // A page that cannot open keeps its controls as they are.
    if (!m_Openable) return;
    // These two features switch something off when enabled: 74 removes control 11, which is action
    // 7, and 75 removes control 10, which is action 6. Feature 84 works the other way round:
    // without it the page button is disabled but still visible.
    if (On(kNoNextNpcFeature)) DisableControl(GetControl(11), true);
    if (On(kNoPositionFeature)) DisableControl(GetControl(10), true);
    if (!On(kExpressionPageFeature)) DisableControl(GetControl(PageButton()), false);
}

// Controls 4 to 16 give actions 0 to 12, so control 9 is action 5, the trade.
int32_t CUIBasicActionTab_Action::ActionOf(int control) const {
    return control >= 4 && control <= 16 ? control - 4 : -1;
}

// While the player has flag 0x40, a click on any control except close is answered with a chat
// line. Without a local player nothing is refused.
bool CUIBasicActionTab_Action::RefuseClick(int control) const {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (control == kClose || !player || (player->GetPvpFlags() & kPvpLockedBit) == 0) return false;
    PageLine(70396, 12);
    return true;
}

CUIBasicActionTab_Expression::CUIBasicActionTab_Expression(CUIBasicActionTab* manager)
    : CUIBasicActionPage(manager, 1, "BasicAction_Move_2.ui", 23) {}

// Controls 3 to 21 give actions 13 to 31: control 3 is 13 and control 20 is 30. A control whose
// feature is off gives -1, so it can be neither performed nor put on the mouse.
int32_t CUIBasicActionTab_Expression::ActionOf(int control) const {
    if (control >= 3 && control <= 18) return control + 10;
    if (control == 19 || control == 20) return On(kCheerFeature) ? control + 10 : -1;
    if (control == 21) return On(kDanceFeature) ? 31 : -1;
    return -1;
}

// Controls from 19 up need the event item before their action goes on the mouse. Control 21 is
// refused without a chat line.
bool CUIBasicActionTab_Expression::MayHold(int control) const {
    if (control < 19 || WearsEventItem()) return true;
    if (control != 21) PageLine(1901111, 6);
    return false;
}

// With the cheer feature off there is no refusal line, because ActionOf already gives -1 and the
// click does nothing.
bool CUIBasicActionTab_Expression::RefuseClick(int control) const {
    if ((control != 19 && control != 20) || !On(kCheerFeature) || WearsEventItem()) return false;
    PageLine(1900104, 6);
    return true;
}

// This affects drawing only; the hidden controls still get mouse input, and ActionOf keeps them
// from acting.
bool CUIBasicActionTab_Expression::Drawn(int control) const {
    return (control != 19 && control != 20) || On(kCheerFeature);
}

CUIBasicActionTab::CUIBasicActionTab(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    // The pages come first because the manager copies its layout from the action page. Its own
    // layout file must bring no controls; if it does, the window is marked as not openable and the
    // copy is skipped.
    m_pAction = std::make_unique<CUIBasicActionTab_Action>(this);
    m_pExpression = std::make_unique<CUIBasicActionTab_Expression>(this);
    m_pCurrent = m_pAction.get();
    LoadWindowLayout(*this, "BasicAction_Move_Mgr.ui");
    if (GetControlCount() != 0) {
        m_Openable = 0;
        return;
    }
    CopyLayout(m_pAction.get());
}

CUIBasicActionTab::~CUIBasicActionTab() = default;

CUIBasicActionPage* CUIBasicActionTab::GetPage(int n) const {
    return n == 0   ? static_cast<CUIBasicActionPage*>(m_pAction.get())
           : n == 1 ? static_cast<CUIBasicActionPage*>(m_pExpression.get())
                    : nullptr;
}

// Only the pointer changes, and an unknown number leaves the current page in place.
void CUIBasicActionTab::SelectTab(int n) {
    if (CUIBasicActionPage* page = GetPage(n)) m_pCurrent = page;
}

void CUIBasicActionTab::CloseWindow() {
    if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
}

bool CUIBasicActionTab::OnLButtonDown() {
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CUIBasicActionTab::OnLButtonUp() {
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

bool CUIBasicActionTab::OnMouseMove() {
    return m_pCurrent && m_pCurrent->OnMouseMove();
}

void CUIBasicActionTab::Update(float elapsedSeconds) {
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CUIBasicActionTab::Draw() {
    if (m_pCurrent) m_pCurrent->Draw();
}

void CUIBasicActionTab::Show() {
    CUIBase::Show();
    if (m_pCurrent) m_pCurrent->Show();
}

void CUIBasicActionTab::Hide() {
    CUIBase::Hide();
    if (m_pCurrent) m_pCurrent->Hide();
}

void CUIBasicActionTab::SetRect(int x, int y, int, int) {
    // The snap uses the window's own size, not the one passed in, and runs before the position is
    // stored and given to the pages.
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    ArrangeControls();
    PlacePages();
}

// The page not shown is moved too, so switching pages does not make the window jump.
void CUIBasicActionTab::PlacePages() {
    for (CUIBasicActionPage* page : {GetPage(0), GetPage(1)}) page->SetRect(m_X, m_Y, m_Width, m_Height);
}

void CUIBasicActionTab::KeepPositionOnResize() {
    RescaleToScreen();
    PlacePages();
}

void CUIBasicActionTab::ResetToLayoutPosition() {
    // The manager's layout is the action page's: its anchor offsets, size and anchor kind.
    CopyLayout(m_pAction.get());
    // The anchor kind comes from the layout just copied, so the copy must come first, and the
    // pages follow once the window has its place.
    ApplyAnchor(m_AnchorKind);
    PlacePages();
}
