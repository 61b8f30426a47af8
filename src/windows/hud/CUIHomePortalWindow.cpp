/*
 * Fills one list box from one of two sources and acts on the clicked row by its index, so the rows
 * and the vector behind them must keep the same order. For a scroll, TakeHomePortalItem stores the
 * item's key and opens the window; Show rebuilds the rows, a click on a row records the choice,
 * and OK looks the item up by its key before using it. In animation mode a click on a row plays
 * the animation at once. Hide drops the animation entries and returns to portal mode, so that list
 * has to be supplied again for each opening.
 */
#include "windows/hud/CUIHomePortalWindow.h"

#include <cstdio>

#include "anim/HalixActorInst.h"
#include "core/ClientGlobals.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/HalixActorClass.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CPortalTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIIMECommon.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"

namespace {

constexpr int kPortalListFont = 3;
constexpr int kPortalRowColour = 13;
constexpr int kPortalNoticeKind = 12;
constexpr int32_t kNothingPickedText = 76;

// The staff's list plays the chosen animation on the local player.
void PlayListedAnimation(const std::string& name) {
    // Player, actor and instance may each be missing; the request is then dropped without a
    // message.
    CPlayer* player = CPlayer::GetLocalPlayer();
    HalixActorClass* actor = player ? player->GetActor() : nullptr;
    HalixActorInst* instance = actor ? actor->GetActorInstance() : nullptr;
    if (instance) instance->PlayAnimation(name, 0, 0, false, 0, -1, 1.0f, 0.25);
}

}  // namespace

CUIHomePortalWindow::CUIHomePortalWindow(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    LoadCountedLayout(*this, "Portal.ui", kControlCount);
}

CUIHomePortalWindow* CUIHomePortalWindow::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIHomePortalWindow*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CUIHomePortalWindow::SetItem(const HalixItem* item) {
    m_ItemKey = item ? item->GetID() : HalixID2();
}

void CUIHomePortalWindow::AddAnimationEntry(int32_t id, const std::string& name) {
    m_Animations.push_back({id, name});
}

void CUIHomePortalWindow::FillList() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list) return;
    list->Clear();
    list->SetFont(kPortalListFont);
    if (m_Mode == kPortalMode) {
        // The old choice goes together with the old rows, so a pick from an earlier opening does
        // not count for the new list.
        m_ChosenId = 0;
        m_Picked = 0;
        m_Portals.clear();
        const CPortalTable* portals = CPortalTable::GetInstance();
        const CPlayer* player = CPlayer::GetLocalPlayer();
        if (portals && player) {
            for (const PortalListEntry& entry : portals->m_ListB) {
                // A portal that is skipped gets neither an entry nor a row. If the first of three
                // portals is refused, row 0 is m_Portals[0], which is the second entry of m_ListB.
                if (!IsHomePortalForRace(entry.m_Id, player->GetID().m_Type)) continue;
                m_Portals.push_back({entry.m_Id, entry.m_Name});
                list->AddText((" " + entry.m_Name).c_str(), kPortalRowColour, 1);
            }
        }
    } else {
        for (const Entry& entry : m_Animations) {
            char row[160];
            // Id 7 with the name "walk" gives "[7] walk". Text beyond 159 characters is cut, but
            // only in the row: a click takes the full name from m_Animations.
            std::snprintf(row, sizeof row, "[%d] %s", static_cast<int>(entry.id), entry.name.c_str());
            list->AddText(row, kPortalRowColour, 1);
        }
    }
    list->SetRect(list->m_X, list->m_Y, list->m_Width, list->m_Height);
    list->SetTopRow(0);
}

void CUIHomePortalWindow::Close() {
    if (m_pWindows)
        m_pWindows->CloseWindowById(kWindowId);
    else
        Hide();
}

bool CUIHomePortalWindow::OnLButtonDown() {
    return PressFirstControl(kDragBar, m_DragX, m_DragY) >= 0;
}

bool CUIHomePortalWindow::OnLButtonUp() {
    // A release that a control takes counts as handled even when no branch below applies, such as
    // one on the drag bar or on OK in animation mode.
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    const int selected = list ? list->GetSelectedIndex() : -1;
    if (index == kList && selected >= 0) {
        if (m_Mode == kPortalMode && selected < static_cast<int>(m_Portals.size())) {
            m_Picked = 1;
            m_ChosenId = m_Portals[static_cast<size_t>(selected)].id;
        } else if (m_Mode == kAnimationMode && selected < static_cast<int>(m_Animations.size())) {
            PlayListedAnimation(m_Animations[static_cast<size_t>(selected)].name);
        }
    } else if (index == kOk && m_Mode == kPortalMode) {
        Services().Sound().PlayInterfaceSound("click.wav");
        // m_Picked tells that a row was clicked since the portal list was last filled; the
        // selection must also still name an entry.
        if (m_Picked && selected >= 0 && selected < static_cast<int>(m_Portals.size())) {
            // The id is not an argument of TryUseGeneralScroll, so it is stored first and
            // GetChosenId already gives this row's id during the call.
            m_ChosenId = m_Portals[static_cast<size_t>(selected)].id;
            HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
            // The key is resolved only at this point. If it leads to no item, the window closes
            // and nothing is used.
            HalixItem* item = items && !m_ItemKey.IsNull() ? items->FindItemByID2(m_ItemKey) : nullptr;
            if (item) items->TryUseGeneralScroll(item);
            Close();
        } else {
            // The window stays open in this case, so the player can still pick a row.
            const char* text = g_pTextTable ? g_pTextTable->GetText(kNothingPickedText) : nullptr;
            Services().Chat().AddSystemMessage(text ? text : "", kPortalNoticeKind);
        }
    } else if (index == kClose) {
        Services().Sound().PlayInterfaceSound("click.wav");
        Close();
    }
    return true;
}

bool CUIHomePortalWindow::OnMouseMove() {
    const CUIControlBase* bar = GetControl(kDragBar);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    // The drag offsets keep the grabbed point under the mouse: with m_DragX at 30 and the mouse at
    // 400, the window's left edge goes to 370.
    if (bar && bar->m_Pressed && input)
        SetRect(input->GetMouseX() - m_DragX, input->GetMouseY() - m_DragY, m_Width, m_Height);
    // The first control that reports a hover ends the loop; those after it get no call for this
    // move.
    for (CUIControlBase* control : m_Controls)
        if (control && control->OnMouseHover()) return true;
    return IsMouseOver();
}

void CUIHomePortalWindow::Draw() {
    if (CUIIMECommon::IsDeviceLost()) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUIHomePortalWindow::Show() {
    CUIBase::Show();
    FillList();
}

void CUIHomePortalWindow::Hide() {
    CUIBase::Hide();
    m_Animations.clear();
    m_Mode = kPortalMode;
}

void CUIHomePortalWindow::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}

bool TakeHomePortalItem(HalixItem* item) {
    CUIHomePortalWindow* window = CUIHomePortalWindow::Find();
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    if (!item || !window || !windows) return false;
    // The key has to be in place before the window opens, as OK works from the stored key alone.
    window->SetItem(item);
    windows->OpenWindowById(CUIHomePortalWindow::kWindowId, 0);
    return true;
}
