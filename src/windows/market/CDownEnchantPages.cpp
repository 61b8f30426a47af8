/*
 * Takes an item dropped on a cell, sends the request to lower its requirement, and applies the
 * server's reply, with two pages that differ in their cells, checks, fees and message numbers. A
 * click on the enchant button leads through StartEnchant to SendEnchantRequest, and StoreReply
 * then keeps the answer until Update sees the roll end and calls ProcessReplies. The awaiting flag
 * ties these steps together: while it is set a reply waits for the roll, and once Reset has
 * cleared it a late reply is applied on arrival. Items in the page are marked in use, so leaving a
 * step must go through Reset and ClearEnchantItem to free them.
 */
#include <cstdio>
#include <string>
#include <utility>

#include "core/CBugReport.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "platform/win32/Module.h"
#include "tables/CItemEnchantTable.h"
#include "tables/CItemScript.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIGauge.h"
#include "windows/market/CDownEnchantMgr.h"
#include "windows/quest/CTutorialMgr.h"

namespace {

// These two are line kinds for enchant::Line: the first goes with drops and clicks the page turns
// down, the second with the outcome of a reply.
constexpr int kEnchantRefusalKind = 6;
constexpr int kEnchantResultKind = 12;
constexpr int32_t kEnchantReportCode = 3962;
// A reply that never comes must not hold the page (and the item requests) for good.
constexpr float kEnchantReplyTimeout = 60.0f;

// A page without an owner passes a null window manager on, and the callers test the result before
// using it.
CUIEffect_SF* EnchantResultWindow(const CDownEnchantMgr* owner) {
    return enchant::ResultWindow(owner ? owner->GetWindows() : nullptr);
}

// Appends the least significant byte first, whatever the machine's own order: 0x0000142F goes out
// as 2F 14 00 00.
void EnchantPutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The item goes to the place the server names: only a real, free place of the bags; anything else keeps
// it where it is (and says so), so the slot grid and the item never disagree.
void EnchantMoveToRecordPlace(HalixItemSlotManager* slots, HalixItem& item, int inven, int slot) {
    if (!slots) return;
    // The order matters: the inventory number must be in range before it is asked for its state or
    // its slot count.
    if (inven >= slots->GetInventoryCount() || !slots->IsInvenActive(inven) ||
        slot >= slots->GetSlotCount(inven)) {
        ClientLog("enchant: the reply names inventory %d slot %d, which does not exist; the item stays",
                  inven, slot);
        return;
    }
    HalixItem* there = slots->GetItem(inven, slot);
    if (there == &item) return;
    if (there) {
        ClientLog("enchant: the reply names inventory %d slot %d, which holds another item; the item stays",
                  inven, slot);
        return;
    }
    // The old place is emptied only if the grid really holds this item there; otherwise the
    // removal would take out a different item.
    if (slots->GetItem(item.GetInven(), item.GetSlot()) == &item)
        slots->RemoveItem(item.GetInven(), item.GetSlot());
    slots->SetItem(inven, slot, &item, "Enchant Slot");
}

// Uses the texture manager's program folder when that manager exists, else the folder of the
// running module.
std::string EnchantTablePath() {
    const CUITextureMgr* textures = CUITextureMgr::GetInstance();
    return (textures ? textures->GetProgramFolder() : win32::GetModuleFolder()) + "\\data\\ItemEnchant.bin";
}

}  // namespace

// ---- the shared page ----

CDownEnchantPage::CDownEnchantPage(CDownEnchantMgr* owner, int moneySlots)
    : CUIBase(kSubWindowId),
      m_pOwner(owner),
      m_MoneySlots(moneySlots),
      m_Received(static_cast<size_t>(2 * moneySlots), 0),
      m_Replies(static_cast<size_t>(2 * moneySlots)) {}

// Defined here because the header only forward-declares CItemEnchantTable, and the unique_ptr
// needs the complete type to delete it.
CDownEnchantPage::~CDownEnchantPage() = default;

// On a wrong layout the fee table is never created, so m_pTable stays null; FeeEntry and
// UpdateCostLabels both test for that.
bool CDownEnchantPage::LoadPage(const char* layout, int controlCount) {
    if (!LoadCountedLayout(*this, layout, controlCount)) return false;
    m_pTable = std::make_unique<CItemEnchantTable>();
    m_pTable->Load(EnchantTablePath().c_str());
    return true;
}

// Looked up afresh by id on each call, so a caller must test for null even if an item was placed
// earlier, and should not keep the pointer across a reply.
HalixItem* CDownEnchantPage::GetTargetItem() const {
    return enchant::FindItem(m_Target);
}

HalixItem* CDownEnchantPage::GetEnchantItem() const {
    return enchant::FindItem(m_EnchantItem);
}

// Tells the payment from the request kind, so m_RequestKind must be set first. On the stat page
// cell 5 has kind 2 for money and 1 + 3 + 5 / 4 = 5 for an enchant item. Without a selected cell,
// cell 0 stands in to keep a negative index out of the cell arithmetic.
bool CDownEnchantPage::UsesEnchantItem() const {
    return m_RequestKind == EnchantItemKindOfCell(m_SelectedCell < 0 ? 0 : m_SelectedCell);
}

bool CDownEnchantPage::PlaceEnchantItem(HalixItem* item) {
    // One enchant item at a time: a second is refused without a text while the first can still be
    // found.
    if (!item || GetEnchantItem() || item->IsInUse()) return false;
    if (item->GetAttribute(kItemAttrKind) != EnchantItemKind()) {
        enchant::Line(703, kEnchantRefusalKind);
        return false;
    }
    enchant::ScriptSound(*item);
    // The mark stays until ClearEnchantItem takes it off; Reset does not touch the enchant item.
    item->SetInUse(true);
    m_EnchantItem = item->GetID();
    return true;
}

bool CDownEnchantPage::HasReceived(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < m_Received.size() &&
           m_Received[static_cast<size_t>(slot)];
}

// The inverse of CellControl, found by trying the cells in turn; -1 tells the callers that the
// control is a button, a label or the title.
int CDownEnchantPage::CellOfControl(int control) const {
    for (int cell = 0; cell < CellCount(); ++cell)
        if (CellControl(cell) == control) return cell;
    return -1;
}

void CDownEnchantPage::StoreReply(int slot, const EnchantReplyRecord& record) {
    if (slot < 0 || static_cast<size_t>(slot) >= m_Replies.size()) return;
    // Record and flag are both in place before ApplyReply runs, since it reads the record from the
    // slot and clears the flag afterwards.
    m_Replies[static_cast<size_t>(slot)] = record;
    m_Received[static_cast<size_t>(slot)] = 1;
    if (!m_Awaiting) {
        // Nothing waits for it (the page was reset or hidden meanwhile): the server's answer is applied now.
        ApplyReply(slot);
        return;
    }
    // While the request is awaited only the animation learns the outcome here; the item and the
    // money change when ProcessReplies runs.
    if (CUIEffect_SF* result = EnchantResultWindow(m_pOwner)) result->Start(record.success != 0);
}

// Returns the page to its empty state, but leaves m_EnchantItem to ClearEnchantItem. It also keeps
// m_SentEnchantItem, because a reply that comes after the reset still has to use that item up.
void CDownEnchantPage::Reset() {
    if (!enchant::LocalPlayerExists()) return;
    if (m_pOwner) m_pOwner->DeleteGauge();
    if (CUIEffect_SF* result = EnchantResultWindow(m_pOwner)) result->Hide();
    for (uint8_t& received : m_Received) received = 0;
    m_Hovered = false;
    m_SelectedCell = -1;
    m_CellValue = -1;
    m_Cost = -1;
    m_RequestKind = 0;
    // Another window's pending request is not this page's to release.
    const bool ownRequest = m_Awaiting != 0;
    // From here on StoreReply applies an arriving reply at once, so the flag had to be read into
    // ownRequest beforehand.
    m_Awaiting = 0;
    if (HalixItem* target = GetTargetItem()) {
        enchant::ScriptSound(*target);
        target->SetInUse(false);
    }
    m_Target = HalixID2();
    for (EnchantReplyRecord& reply : m_Replies) reply = EnchantReplyRecord{};
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal(); slots && ownRequest)
        slots->ReleaseRequest();
}

void CDownEnchantPage::ClearEnchantItem() {
    if (!enchant::LocalPlayerExists()) return;
    m_EnchantItemMode = 0;
    if (HalixItem* item = enchant::FindItem(m_EnchantItem)) {
        enchant::ScriptSound(*item);
        item->SetInUse(false);
    }
    m_EnchantItem = HalixID2();
}

// The cell is selected before the item is checked, so a refused item leaves a selection without a
// target; the enchant button and SendEnchantRequest therefore test the target as well.
bool CDownEnchantPage::PlaceTargetItem(int control, HalixItem* item) {
    if (!item) return false;
    if (GetTargetItem()) {
        enchant::Line(704, kEnchantRefusalKind);
        return false;
    }
    m_SelectedCell = CellOfControl(control);
    if (m_SelectedCell < 0) return false;
    m_CellValue = CellValue(m_SelectedCell);
    // CanLower comes first and shows its own refusal text, whereas an item already in use is
    // turned down silently.
    if (!CanLower(m_SelectedCell, *item) || item->IsInUse()) return false;
    const CItemScript* script = item->GetScript();
    enchant::Sound(script && !script->m_Sound2.empty() ? script->m_Sound2.c_str() : "pickup.wav");
    m_Target = item->GetID();
    item->SetInUse(true);
    return true;
}

bool CDownEnchantPage::HasEnoughMoney() {
    // The fee is the one UpdateCostLabels found while drawing; -1 stands for no known fee and
    // passes.
    if (m_Cost == -1 || enchant::LocalMoney() >= m_Cost) return true;
    enchant::Line(2300, kEnchantRefusalKind);
    Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice23.wav");
    return false;
}

void CDownEnchantPage::StartEnchant(int16_t kind) {
    // Stored before sending, because UsesEnchantItem and RequestMessage both derive their answer
    // from it.
    m_RequestKind = kind;
    if (m_Awaiting || !SendEnchantRequest()) return;
    // Gauge and animation start only after the request has gone out, so a refused request leaves
    // nothing running.
    if (m_pOwner) m_pOwner->StartGauge();
    if (CUIEffect_SF* result = EnchantResultWindow(m_pOwner)) result->Show();
}

// Builds the body as NPC id (4 bytes), target type and id (8), its inventory and slot (2), the
// same 10 bytes for an enchant item if one pays, and the cell value (1). That makes 15 bytes for
// money and 25 with an enchant item.
bool CDownEnchantPage::SendEnchantRequest() {
    if (!enchant::LocalPlayerExists() || m_Awaiting) return false;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    HalixItem* target = GetTargetItem();
    const bool paidWithItem = UsesEnchantItem();
    HalixItem* payment = paidWithItem ? GetEnchantItem() : nullptr;
    // A cell value below 1 includes the -1 of an empty selection. If another request is pending,
    // Reset does not release it, because m_Awaiting is still 0 at this point.
    if (!slots || !target || !m_pOwner || slots->IsRequestPending() || m_CellValue < 1 ||
        (paidWithItem && !payment)) {
        ClearEnchantItem();
        Reset();
        return false;
    }
    std::vector<uint8_t> body;
    EnchantPutLe32(body, m_pOwner->GetNpcKey().m_ID);
    EnchantPutLe32(body, target->GetID().m_Type);
    EnchantPutLe32(body, target->GetID().m_ID);
    body.push_back(static_cast<uint8_t>(target->GetInven()));
    body.push_back(static_cast<uint8_t>(target->GetSlot()));
    if (payment) {
        EnchantPutLe32(body, payment->GetID().m_Type);
        EnchantPutLe32(body, payment->GetID().m_ID);
        body.push_back(static_cast<uint8_t>(payment->GetInven()));
        body.push_back(static_cast<uint8_t>(payment->GetSlot()));
    }
    body.push_back(static_cast<uint8_t>(m_CellValue));
    if (!slots->SendPlainRequest(RequestMessage(), body.data(), body.size())) {
        if (paidWithItem) ClearEnchantItem();
        Reset();
        return false;
    }
    slots->SetBusyState(10);
    // Set only after a successful send; from now on this page owns the pending request and has to
    // release it.
    m_Awaiting = 1;
    // Null for a money request. Kept apart from m_EnchantItem, which ClearEnchantItem may empty
    // before the reply arrives.
    m_SentEnchantItem = payment ? payment->GetID() : HalixID2();
    return true;
}

// Ends a request, whether the roll has finished or the page is being hidden. The stat page looks
// through slots 0 to 2 and then 3 to 5, the rank page through slot 0 and then slot 1; with no
// reply in, it just lets the items go.
void CDownEnchantPage::ProcessReplies() {
    if (!enchant::LocalPlayerExists()) return;
    // The first money reply and, separately, the first reply paid with an enchant item.
    for (const auto& [first, end] : {std::pair{0, m_MoneySlots}, std::pair{m_MoneySlots, 2 * m_MoneySlots}})
        for (int slot = first; slot < end; ++slot)
            if (m_Received[static_cast<size_t>(slot)]) {
                ApplyReply(slot);
                break;
            }
    // Must follow the replies: ApplyReplyRecord still needs the target for its feedback and the
    // awaiting flag for the release.
    ClearEnchantItem();
    Reset();
}

void CDownEnchantPage::ApplyReplyRecord(int slot, const ReplyRule& rule) {
    if (slot < 0 || static_cast<size_t>(slot) >= m_Replies.size()) return;
    const EnchantReplyRecord record = m_Replies[static_cast<size_t>(slot)];
    const bool success = record.success != 0;
    const bool paidWithItem = rule.enchantItemLabel != nullptr;
    const int32_t attribute = rule.attribute;
    const bool duplicateCheck = rule.duplicateCheck;
    const char* slotWrongBody = rule.slotWrongBody;
    HalixItem* target = GetTargetItem();
    if (!target) {
        // The page no longer has its target, so this line replaces the sound and effect; the
        // changes below still reach the item named by the record.
        enchant::Line(1101, kEnchantResultKind);
    } else if (success || rule.failureFeedback) {
        enchant::Sound(success ? "suces.wav" : "fail.wav");
        enchant::Line(success ? 700 : 701, kEnchantResultKind);
        enchant::ResultEffect(success);
        if (success) enchant::ScriptSound(*target);
    }
    // The server changed the item the record names, whichever the page holds.
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // Without failure feedback (stat slots 3 to 5) a failed enchant leaves the item's value and
    // place alone.
    HalixItem* named = success || rule.failureFeedback ? enchant::FindItem(record.item) : nullptr;
    if (named) {
        // The record carries the resulting requirement, not the amount taken off, so it overwrites
        // the attribute.
        if (success && attribute >= 0) named->SetAttribute(attribute, record.value);
        // This check has to come before the move, which leaves the item where it is when the place
        // is occupied.
        if (success && duplicateCheck && slots) {
            const HalixItem* there = slots->GetItem(record.inven, record.slot);
            if (there && there != named) {
                char body[512];
                std::snprintf(body, sizeof body,
                              "Inven:%d, Slot:%d, Cur Item:%s Id:%x, Rank Enchant Item:%s Id:%x",
                              record.inven, record.slot, there->GetItemName().c_str(), there->GetID().m_ID,
                              named->GetItemName().c_str(), named->GetID().m_ID);
                SendBugReport(kEnchantReportCode, "Rank Enchant Item Slot Duplicate", body);
            }
        }
        const bool moved = named->GetInven() != record.inven || named->GetSlot() != record.slot;
        // The stat page reports a differing place for success and failure alike, the rank page
        // only for success; the move itself is tried in both cases.
        if (moved && (success || !duplicateCheck))
            SendBugReport(kEnchantReportCode, "Item Slot Wrong", slotWrongBody);
        if (moved) EnchantMoveToRecordPlace(slots, *named, record.inven, record.slot);
    }
    if (!paidWithItem) {
        // The record holds the new balance, not the fee, so it is set as it stands, also after a
        // failure.
        enchant::SetLocalMoney(record.money);
    } else if (success) {
        // The enchant item that went out with the request is used up, also when the page let it go.
        const HalixID2 used = m_SentEnchantItem.IsNull() ? m_EnchantItem : m_SentEnchantItem;
        if (HalixItem* payment = enchant::FindItem(used); payment && slots) {
            // The page forgets the id before the item is deleted, so a later ClearEnchantItem has
            // nothing to look up; the copy in `used` still serves the comparison.
            if (m_EnchantItem == used) m_EnchantItem = HalixID2();
            slots->DeleteSlotItem(payment, __LINE__, __FILE__, rule.enchantItemLabel);
        }
    }
    if (paidWithItem) m_SentEnchantItem = HalixID2();
    m_Replies[static_cast<size_t>(slot)] = EnchantReplyRecord{};
    m_Received[static_cast<size_t>(slot)] = 0;
    // For a late reply the flag is already 0 and Reset has released the request, so a newer
    // request of another window is left alone.
    if (slots && m_Awaiting) slots->ReleaseRequest();
}

// Called on each draw, and the place where m_Cost gets its value. With an enchant item the label
// is emptied and m_Cost stays as it was, which the enchant button allows for by checking money
// only when no enchant item is placed.
void CDownEnchantPage::UpdateCostLabels() {
    HalixItem* target = GetTargetItem();
    if (!target || !m_pTable) {
        for (int cell = 0; cell < CellCount(); ++cell) SetControlText(*this, CostLabel(cell), "");
        return;
    }
    if (m_SelectedCell < 0 || m_SelectedCell >= CellCount()) return;
    std::string label;
    if (m_EnchantItem.IsNull()) {
        if (const ItemEnchantEntry* entry = FeeEntry(target->GetID().m_Type, m_SelectedCell)) {
            m_Cost = entry->m_Value2;
            FontClass::FormatMoney(label, m_Cost);
        }
    }
    SetControlText(*this, CostLabel(m_SelectedCell), label);
}

bool CDownEnchantPage::OnLButtonDown() {
    // While the gauge shows, presses and releases are refused, so the target and the cell cannot
    // change under a running request.
    if (m_pOwner && m_pOwner->GetGauge() && m_pOwner->GetGauge()->IsVisible()) return false;
    return PressFirstControl(kTitle, m_GrabX, m_GrabY) >= 0;
}

// Asks each control two things: whether a click on it has ended, and, if not, whether the button
// was released over it, which may drop the held item there.
bool CDownEnchantPage::OnLButtonUp() {
    if (m_pOwner && m_pOwner->GetGauge() && m_pOwner->GetGauge()->IsVisible()) return false;
    CUIWindowMgr* windows = m_pOwner ? m_pOwner->GetWindows() : nullptr;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        if (control->OnLButtonUp()) {
            if (i == kClose1 || i == kClose2) {
                ClearEnchantItem();
                Reset();
                enchant::Sound("click.wav");
                if (windows) windows->CloseWindowById(CDownEnchantMgr::kWindowId);
            } else if (i == kEnchantButton) {
                enchant::Sound("click.wav");
                if (m_EnchantItem.IsNull() && !HasEnoughMoney()) {
                    Reset();
                    return false;
                }
                if (m_Awaiting) return false;
                if (GetTargetItem() && m_SelectedCell >= 0 && m_SelectedCell < CellCount())
                    StartEnchant(m_EnchantItem.IsNull() ? RequestKindOfCell(m_SelectedCell)
                                                        : EnchantItemKindOfCell(m_SelectedCell));
            } else if (CellOfControl(i) >= 0) {
                // Clicking a cell takes the target back out; an enchant item already placed stays.
                enchant::Sound("click.wav");
                Reset();
            } else if (i == kPageButton) {
                ClearEnchantItem();
                Reset();
                // The pages are switched between closing and reopening the manager window, after
                // both items have been let go.
                enchant::Sound("click.wav");
                if (windows) windows->CloseWindowById(CDownEnchantMgr::kWindowId);
                if (m_pOwner) m_pOwner->SelectPage(OtherPage());
                if (windows) windows->OpenWindowById(CDownEnchantMgr::kWindowId, 0);
            }
            return true;
        }
        if (control->OnLButtonUpInside()) {
            CMouseHandler* mouse = CMouseHandler::GetInstance();
            HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
            if (!held) return false;
            // Items held from inventory 0 are not accepted; the mouse lets them go.
            if (held->GetInven() == 0) {
                mouse->ResetHeld();
                return false;
            }
            // An item of the page's enchant-item kind pays for the enchant instead of money.
            m_EnchantItemMode = held->GetAttribute(kItemAttrKind) == EnchantItemKind() ? 1 : 0;
            if (m_EnchantItemMode) {
                if (!PlaceEnchantItem(held)) return false;
                mouse->ResetHeld();
                return true;
            }
            // A control that is no cell makes this fail, and the item then stays on the mouse.
            if (!PlaceTargetItem(i, held)) return false;
            mouse->ResetHeld();
        }
    }
    return false;
}

// A drag moves the page first, and the manager window then follows to the same corner. The hover
// flag is worked out anew on each move and holds only over the selected cell with a target; Draw
// uses it for the tooltip.
bool CDownEnchantPage::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_GrabX, m_GrabY);
    if (m_pOwner && (m_pOwner->m_X != m_X || m_pOwner->m_Y != m_Y)) m_pOwner->SetPosition(m_X, m_Y);
    m_EnchantItemMode = 0;
    m_Hovered = false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        if (control->OnMouseHover() && m_SelectedCell >= 0 && i == CellControl(m_SelectedCell) &&
            !m_Target.IsNull())
            m_Hovered = true;
    }
    return IsMouseOver();
}

void CDownEnchantPage::Update(float elapsedSeconds) {
    CUIGauge* gauge = m_pOwner ? m_pOwner->GetGauge() : nullptr;
    if (!gauge) return;
    bool received = false;
    for (uint8_t flag : m_Received) received = received || flag;
    if (enchant::AdvanceRoll(*gauge, EnchantResultWindow(m_pOwner), received, elapsedSeconds)) {
        // This resets the page and so deletes the gauge; the return keeps `gauge` from being used
        // afterwards.
        ProcessReplies();
        return;
    }
    // The gauge's elapsed time doubles as the reply timer, running on past its 4 seconds. A reply
    // already received rules the timeout out, and one arriving after it is applied directly by
    // StoreReply.
    if (!received && gauge->m_Elapsed >= kEnchantReplyTimeout) {
        ClientLog("enchant: no reply after %.0f seconds; the page lets the item go", kEnchantReplyTimeout);
        ClearEnchantItem();
        Reset();
    }
}

void CDownEnchantPage::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    // Runs before the front controls are drawn so that the fee appears in the same frame; icon,
    // tooltip, gauge and animation follow on top.
    UpdateCostLabels();
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    HalixItem* target = GetTargetItem();
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CUIControlBase* cell = m_SelectedCell >= 0 && m_SelectedCell < CellCount()
                                     ? GetControl(CellControl(m_SelectedCell))
                                     : nullptr;
    if (target && catalogue && cell) {
        UI2DBatcher& batcher = GetUI2DBatcher();
        if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(target)))
            batcher.DrawTexture(icon, cell->m_X, cell->m_Y, 2);
    }
    if (m_Hovered && target && catalogue) catalogue->ShowItemToolTip(target, 1, 1, 0, 0, -1);
    if (CUIGauge* gauge = m_pOwner ? m_pOwner->GetGauge() : nullptr) gauge->Draw();
    if (CUIEffect_SF* result = EnchantResultWindow(m_pOwner); result && result->IsVisible()) result->Draw();
}

void CDownEnchantPage::Hide() {
    CUIBase::Hide();
    if (CUIEffect_SF* result = EnchantResultWindow(m_pOwner)) result->Hide();
    // A reply already in is applied without waiting for the animation. If none is in, the page is
    // emptied and the awaiting flag cleared.
    ProcessReplies();
}

void CDownEnchantPage::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

// ---- the stat page ----

CAbilityDown::CAbilityDown(CDownEnchantMgr* owner) : CDownEnchantPage(owner, 3) {
    // The 29 controls are 0 to 3 for title and buttons, 4 to 12 for cells, 13 to 21 for fee
    // labels, 22 for the page button, 23 to 25 for the cells that lower by 4 and 26 to 28 for
    // their labels.
    LoadPage("Enchant_Stat.ui", kControlCount);
    ClearEnchantItem();
    Reset();
}

void CAbilityDown::Show() {
    CUIBase::Show();
    StoreTutorialPosition();
}

void CAbilityDown::Draw() {
    // Stored again on each draw so that the tutorial's mark follows a dragged window.
    StoreTutorialPosition();
    CDownEnchantPage::Draw();
}

void CAbilityDown::StoreTutorialPosition() const {
    // The tutorial points at the stat page's controls from its corner; the rank page is not one of its marks.
    if (CTutorialMgr* tutorial = CTutorialMgr::GetInstance()) tutorial->m_AbilityDownPos = {m_X, m_Y};
}

// Four cells in a row belong to one stat: 0 to 3 give 6, 4 to 7 give 7, 8 to 11 give 8. Outside
// that range -1 sends FeeEntry to its null default.
int32_t CAbilityDown::StatOfCell(int cell) {
    return cell >= 0 && cell < kCells ? 6 + cell / 4 : -1;
}

// The fourth cell of each stat lies behind the page button in the layout. Cell 6 is stat 1, n 2,
// so control 4 + 3 + 2 = 9; cell 7 is stat 1, n 3, so control 23 + 1 = 24.
int CAbilityDown::CellControl(int cell) const {
    const int stat = cell / 4, n = cell % 4;
    return n < 3 ? 4 + stat * 3 + n : 23 + stat;
}

// Split in the same way as CellControl: cell 6 has label 13 + 3 + 2 = 18, cell 7 has label 26 + 1
// = 27.
int CAbilityDown::CostLabel(int cell) const {
    const int stat = cell / 4, n = cell % 4;
    return n < 3 ? 13 + stat * 3 + n : 26 + stat;
}

int CAbilityDown::CellValue(int cell) const {
    return cell % 4 + 1;
}

bool CAbilityDown::CanLower(int cell, const HalixItem& item) const {
    const int32_t requirement = item.GetAttribute(StatOfCell(cell));
    // At least 1 must remain: a requirement of 5 can drop by 4 to 1, but one of 4 cannot, since it
    // would reach 0.
    if (requirement <= 1 || requirement - CellValue(cell) <= 0) {
        enchant::Line(719, kEnchantRefusalKind);
        return false;
    }
    return true;
}

const ItemEnchantEntry* CAbilityDown::FeeEntry(uint32_t itemType, int cell) const {
    if (!m_pTable) return nullptr;
    const auto type = static_cast<int32_t>(itemType);
    switch (StatOfCell(cell)) {
        case 6:
            return m_pTable->GetStrengthEntry(type, CellValue(cell));
        case 7:
            return m_pTable->GetDexterityEntry(type, CellValue(cell));
        case 8:
            return m_pTable->GetIntelligenceEntry(type, CellValue(cell));
        default:
            return nullptr;
    }
}

// Kinds 1 to 3 are paid with money and 4 to 6 with an enchant item, in the order strength,
// dexterity, intelligence; kind 1 takes the default.
uint16_t CAbilityDown::RequestMessage() const {
    switch (m_RequestKind) {
        case 2:
            return 0x1411;
        case 3:
            return 0x1412;
        case 4:
            return 0x1430;
        case 5:
            return 0x1431;
        case 6:
            return 0x1432;
        default:
            return 0x1410;
    }
}

void CAbilityDown::ApplyReply(int slot) {
    static const char* const kBodies[] = {"Strength Enchant Item Slot Wrong",
                                          "Dexterity Enchant Item Slot Wrong",
                                          "Intelligence Enchant Item Slot Wrong"};
    if (slot < 0 || slot > 5) return;
    // Slots 3 to 5 repeat the stats of 0 to 2: slot 4 gives stat 1, so attribute 7, paid with an
    // enchant item and without failure feedback.
    const int stat = slot % 3;
    ApplyReplyRecord(slot,
                     {6 + stat, kBodies[stat], false, slot >= 3 ? "AbilityDownItem" : nullptr, slot < 3});
}

// ---- the rank page ----

CRankDown::CRankDown(CDownEnchantMgr* owner) : CDownEnchantPage(owner, 1) {
    LoadPage("Enchant_Rank.ui", kControlCount);
    ClearEnchantItem();
    Reset();
}

bool CRankDown::CanLower(int cell, const HalixItem& item) const {
    const int32_t requirement = item.GetAttribute(11);
    // The cell names the rank to reach, which must be exactly one below the present one. Cell 4
    // stands for rank 9 - 4 = 5 and takes only an item with requirement 6.
    if (requirement >= 2 && requirement - CellValue(cell) == 1) return true;
    enchant::Line(720, kEnchantRefusalKind);
    return false;
}

const ItemEnchantEntry* CRankDown::FeeEntry(uint32_t itemType, int cell) const {
    return m_pTable ? m_pTable->GetRankEntry(static_cast<int32_t>(itemType), CellValue(cell)) : nullptr;
}

// Slot 0 is the money reply and slot 1 the one paid with an enchant item; unlike on the stat page,
// both give failure feedback and check for an occupied place.
void CRankDown::ApplyReply(int slot) {
    if (slot != 0 && slot != 1) return;
    ApplyReplyRecord(slot,
                     {11, "Rank Enchant Item Slot Wrong", true, slot == 1 ? "RankDownItem" : nullptr, true});
}
