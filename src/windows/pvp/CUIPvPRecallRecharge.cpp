/*
 * Lists the player's death records, lets one killer be chosen and turns that choice into a money
 * request, an item request or a picked id. Show clears the records and asks for the death list;
 * the rows come back when RefreshPvPWindows calls FillList, which also drops the selection.
 * Confirm checks the choice and, outside item and pick mode, opens a dialog that Update polls and
 * AnswerDialog settles. A sent money request sets m_Pending, which blocks further confirms until
 * ClearPending or the time-out. Hide resets the modes but keeps m_Pending and m_PickedId.
 */
#include "windows/pvp/CUIPvPRecallRecharge.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "net/CDisposer.h"
#include "tables/CReservedDefTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/pvp/CUIPvPWindow.h"
#include "world/SceneGraphClass.h"

using namespace pvpui;

namespace {

constexpr uint32_t kRechargeListRaceSwitch = 145;
constexpr int kRechargedText = 406;
constexpr int kRechargeDialogId = 253;

double RechargeClock() {
    HalixSystemClass* clock = HalixSystemClass::GetInstance();
    return clock ? clock->GetElapsedTime() : 0.0;
}

CUIWindowMgr* RechargeWindows() {
    return CUIWindowMgr::GetInstance();
}

bool RechargeSend(uint16_t id, const void* body) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(id, body) == 0;
}

// Writes the low byte first whatever the machine's byte order: 0x12345678 becomes 78 56 34 12.
void PutU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

CUIPvPRecallRecharge::CUIPvPRecallRecharge() : CUIBase(kWindowId) {
    LoadCountedLayout(*this, "KillingList_RC.ui", kControlCount);
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kListControl))) {
        list->SetMaxRows(PvPStateLink::kMaxRecords);
        // Controls 3 and 4 head columns 0 and 1; taking their widths keeps the rows lined up with
        // the layout.
        for (int column = 0; column < 2; ++column)
            if (const CUIControlBase* header = GetControl(3 + column))
                list->SetColumnWidth(column, header->m_Width);
    }
}

// Defined here because the header only declares CUIChildDlg, and the unique_ptr needs the complete
// type to delete the dialog.
CUIPvPRecallRecharge::~CUIPvPRecallRecharge() = default;

CUIPvPRecallRecharge* CUIPvPRecallRecharge::Find() {
    CUIWindowMgr* windows = RechargeWindows();
    return windows ? dynamic_cast<CUIPvPRecallRecharge*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CUIPvPRecallRecharge::StartItemMode(const ItemRef& item) {
    m_Item = item;
    m_ItemMode = true;
}

// Controls 0 and 1, which OnLButtonUp treats as confirm and close, stay hidden until Hide shows
// them again. An earlier pick is cleared, so GetPickedCharacterId gives 0 until this round's
// choice is made.
void CUIPvPRecallRecharge::StartPickMode(const HalixID2& npc) {
    m_Npc = npc;
    m_PickMode = true;
    m_PickedId = 0;
    for (int control : {0, 1})
        if (CUIControlBase* button = GetControl(control)) button->SetVisible(false);
}

uint32_t CUIPvPRecallRecharge::GetSelectedCharacterId() const {
    if (m_Selected < 0 || static_cast<size_t>(m_Selected) >= m_Listed.size()) return 0;
    return m_Listed[static_cast<size_t>(m_Selected)].GetSerial();
}

// A row outside m_Listed becomes -1: with 3 records listed, row 3 clears the selection here and in
// the list control.
void CUIPvPRecallRecharge::SelectRow(int row) {
    m_Selected = row >= 0 && static_cast<size_t>(row) < m_Listed.size() ? row : -1;
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kListControl)))
        list->SetSelectedIndex(m_Selected);
}

// Rebuilds m_Listed and the visible rows together. Row n must stand for m_Listed[n], because
// OnLButtonUp passes the control's row index straight to SelectRow.
void CUIPvPRecallRecharge::FillList() {
    m_Listed.clear();
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kListControl));
    if (list) list->Clear();
    CClientPvPSystem* pvp = LocalPvPSystem();
    const bool raceSwitch = CFeatureSwitch::Instance().IsEnabled(kRechargeListRaceSwitch);
    const bool ownBit0 = pvp && pvp->IsOwnerFlagBit0();
    PvPRecord r;
    // The index i counts source records and m_Listed.size() the accepted ones, so skipped records
    // do not use up the kMaxRecords rows.
    for (size_t i = 0; pvp && m_Listed.size() < static_cast<size_t>(PvPStateLink::kMaxRecords) &&
                       pvp->GetDeathRecord(i, &r);
         ++i) {
        // Item mode takes every record, even with flag E set, and Confirm refuses those later.
        // Otherwise a record needs flag D set and flag E clear, or the mark, which lets it in
        // whatever the flags are.
        const bool take = m_ItemMode || (r.GetFlagD() != 0 && r.GetFlagE() == 0) || IsMarked(r);
        if (!take) continue;
        m_Listed.push_back(r);
        if (!list) continue;
        const std::string race = RaceText(r.GetType());
        // With the switch on, bit 0 of the record's value F decides row by row; with it off, the
        // owner's flag decides for the whole list.
        const bool hideName = raceSwitch ? (r.GetValueF() & 1u) != 0 : ownBit0;
        const std::string name = hideName ? race : r.GetName();
        list->AppendText(race.c_str(), name.c_str(), r.IsValid() ? 13 : 35, 1);
    }
    if (list) list->SetTopRow(0);
    SelectRow(-1);
}

// Without a local player the cost is 0 and the result true. A missing table or a negative entry
// gives false, with *cost left at 0.
bool CUIPvPRecallRecharge::RechargeCost(uint64_t* cost) {
    *cost = 0;
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return true;
    if (!g_pReservedDefTable) return false;
    const int32_t value =
        g_pReservedDefTable->GetInt(11, IsSpecialRace(player->GetSceneKey().m_Type) ? 23 : 22);
    if (value < 0) return false;
    *cost = static_cast<uint64_t>(value);
    return true;
}

// Returns true when the confirm must stop. A missing PvP window stops it silently, and so does a
// pending request, since ErrorText gives no text for code 14; a missing selection is reported with
// code 13.
bool CUIPvPRecallRecharge::Refused() {
    if (!CUIPvPWindow::Find()) return true;
    // A request sent at 100.0 still blocks at 130.0 and gives way just after that.
    if (m_Pending && RechargeClock() - m_PendingSince > kPendingSeconds) {
        ClientLogOnce("pvp.recharge.timeout",
                      "pvp: recall recharge reply did not come; the window takes requests again");
        m_Pending = false;
    }
    if (m_Pending) {
        CUIPvPWindow::PrintResult(14);
        return true;
    }
    if (GetSelectedCharacterId() == 0) {
        CUIPvPWindow::PrintResult(13);
        return true;
    }
    return false;
}

// The id is stored before the close, and Hide leaves m_PickedId alone, so the choice can still be
// read afterwards.
void CUIPvPRecallRecharge::FinishPick(uint32_t id) {
    m_PickedId = id;
    if (CUIWindowMgr* windows = RechargeWindows()) windows->CloseWindowById(kWindowId);
}

void CUIPvPRecallRecharge::Confirm() {
    if (Refused()) return;
    // Refused returned false, so the selected id was not 0 and m_Selected is a valid index here.
    const PvPRecord& record = m_Listed[static_cast<size_t>(m_Selected)];
    if (m_ItemMode) {
        if (record.GetFlagE() != 0) {
            Services().Chat().AddSystemMessage(GameTextOf(kRechargedText).c_str(), kErrorChatKind);
            return;
        }
        if (m_PickMode) return FinishPick(record.GetSerial());
        // Type fills bytes 0 to 3, id 4 to 7, inventory 8, slot 9 and the killer's serial 10 to
        // 13. This path does not set m_Pending.
        uint8_t body[14] = {};
        PutU32(body, m_Item.type);
        PutU32(body + 4, m_Item.id);
        body[8] = m_Item.inventory;
        body[9] = m_Item.slot;
        PutU32(body + 10, record.GetSerial());
        RechargeSend(kItemRecharge, body);
        return;
    }
    if (m_PickMode) return FinishPick(record.GetSerial());
    uint64_t cost = 0;
    if (!RechargeCost(&cost)) {
        // No price is more than any purse: the player hears the not-enough-money refusal.
        ClientLogOnce("pvp.recharge.cost",
                      "pvp: the recall recharge cost is not in the reserved table; refused");
        CUIPvPWindow::PrintResult(12);
        return;
    }
    CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    const uint64_t money = stats ? stats->m_Money : 0;
    // A missing player or stats record counts as no money, so a cost above 0 is refused before a
    // dialog opens.
    if (money < cost) {
        CUIPvPWindow::PrintResult(12);
        return;
    }
    int x = 0, y = 0;
    if (InputDeviceClass* input = InputDeviceClass::GetInstance())
        x = input->GetMouseX(), y = input->GetMouseY();
    char text[512];
    std::snprintf(text, sizeof(text), "%s [%" PRIu64 "]%s", GameTextOf(400).c_str(), cost,
                  GameTextOf(405).c_str());
    m_pDialog = std::make_unique<CUIChildDlg>(kRechargeDialogId, x, y, 0, 0, text, 0, true, true, false);
    m_pDialog->CenterHorizontally();
    m_pDialog->Show();
}

bool CUIPvPRecallRecharge::SendMoneyRecharge(uint32_t killer) {
    uint8_t body[8] = {};
    PutU32(body, m_Npc.m_ID);
    PutU32(body + 4, killer);
    return RechargeSend(kMoneyRecharge, body);
}

// The dialog is destroyed first, so its answer is taken once. The selection is read now, not when
// the dialog opened: if FillList ran in between, it is gone and a yes sends nothing.
void CUIPvPRecallRecharge::AnswerDialog(bool accept) {
    if (!m_pDialog) return;
    m_pDialog.reset();
    if (!accept) return;
    const uint32_t killer = GetSelectedCharacterId();
    if (killer == 0) return;
    if (m_PickMode) return FinishPick(killer);
    // A failed send leaves m_Pending clear, so the player can try again at once.
    if (SendMoneyRecharge(killer)) {
        m_Pending = true;
        m_PendingSince = RechargeClock();
    }
}

void CUIPvPRecallRecharge::Show() {
    m_Listed.clear();
    m_Selected = -1;
    CUIBase::Show();
    RequestList(false);
}

void CUIPvPRecallRecharge::Hide() {
    // The item taken for a recharge is let go (its use marker cleared) when no request took it along.
    if (m_ItemMode)
        if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
            if (HalixItem* item = slots->FindItemByID2(HalixID2(m_Item.type, m_Item.id)))
                item->SetInUse(false);
    // An NPC left from an earlier opening would close the next one when the player is far from it.
    m_Npc = HalixID2();
    m_PickMode = false;
    m_ItemMode = false;
    m_Item = ItemRef{};
    m_pDialog.reset();
    for (int control : {0, 1})
        if (CUIControlBase* button = GetControl(control)) button->SetVisible(true);
    CUIBase::Hide();
    // The pending flag stays: only the reply (or its time-out) may end a recharge in flight.
}

void CUIPvPRecallRecharge::Update(float elapsedSeconds) {
    if (!IsVisible()) return;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    CPlayer* player = CPlayer::GetLocalPlayer();
    // With a null NPC the distance does not count, and an NPC that is not found in the scene
    // leaves the window open too.
    if (graph && player && !m_Npc.IsNull()) {
        if (const SceneGraphEntity* npc = graph->FindEntity(m_Npc)) {
            const D3DXVECTOR3& p = npc->GetScenePosition();
            const D3DXVECTOR3& q = player->GetPosition();
            const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
            // Offsets of 600, 800 and 0 give exactly 1000 and keep the window open; a third offset
            // of 100 makes it about 1005 and closes it.
            if (std::sqrt(dx * dx + dy * dy + dz * dz) > kNpcReach) {
                if (CUIWindowMgr* windows = RechargeWindows()) windows->RequestCloseWindow(kWindowId);
                return;
            }
        }
    }
    if (!m_pDialog) return;
    m_pDialog->Update(elapsedSeconds);
    const int32_t result = m_pDialog->GetResult();
    // AnswerDialog destroys the dialog, so m_pDialog must not be used after this call.
    if (result != CUIChildDlg::kNoAnswer) AnswerDialog(result == CUIChildDlg::kOk);
}

void CUIPvPRecallRecharge::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    if (m_pDialog) m_pDialog->Draw();
}

bool CUIPvPRecallRecharge::OnLButtonDown() {
    if (m_pDialog) return m_pDialog->OnLButtonDown();
    CUIControlBase* control = nullptr;
    if (!GetLButtonDownControl(&control) || !control) return IsMouseOver();
    if (GetControlIndex(control) == 5) {
        if (InputDeviceClass* input = InputDeviceClass::GetInstance()) {
            // With the window at x 200 and the mouse at 250 the offset is 50; moving the mouse to
            // 300 then asks for x 250, before the snap to the screen.
            m_DragX = input->GetMouseX() - m_X;
            m_DragY = input->GetMouseY() - m_Y;
            m_Dragging = true;
        }
    }
    return true;
}

bool CUIPvPRecallRecharge::OnLButtonUp() {
    // Cleared before the dialog can take the release, or a drag would go on after the button is
    // up.
    m_Dragging = false;
    if (m_pDialog) return m_pDialog->OnLButtonUp();
    CUIControlBase* control = nullptr;
    if (!GetLButtonUpControl(&control) || !control) return IsMouseOver();
    const int index = GetControlIndex(control);
    if (index == 0) {
        Confirm();
    } else if (index == 1) {
        if (CUIWindowMgr* windows = RechargeWindows()) windows->CloseWindowById(kWindowId);
    } else if (index == kListControl) {
        if (auto* list = dynamic_cast<CUIControlListBox*>(control)) SelectRow(list->GetSelectedIndex());
    }
    return true;
}

bool CUIPvPRecallRecharge::OnMouseMove() {
    if (m_pDialog) m_pDialog->OnMouseMove();
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (m_Dragging && input) {
        int x = input->GetMouseX() - m_DragX, y = input->GetMouseY() - m_DragY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        SetRect(x, y, m_Width, m_Height);
        ArrangeControls();
    }
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    return IsMouseOver();
}

bool CUIPvPRecallRecharge::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(kListControl);
    return list && list->OnMouseWheel(delta);
}

bool CUIPvPRecallRecharge::IsMouseOver() {
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    // The dialog is tested on its own because it may reach outside this window's rectangle.
    if (m_pDialog && m_pDialog->IsMouseOver()) return true;
    return IsVisible() && input && IsPointInside(input->GetMouseX(), input->GetMouseY());
}
