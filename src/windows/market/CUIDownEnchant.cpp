/*
 * Takes one item through a level reduction, from the drop on a cell to the applied server reply.
 * Drop stores the item's id and a step, OnButton prices the step and opens the confirmation, and
 * SendLevelDownRequest sends the request, either for money or with a conservation item. The
 * message handlers find the window through a file-wide pointer and hand it the record, which waits
 * until Update sees the gauge finish or Hide applies it early. A reply the window no longer waits
 * for changes the items at once, without the result sound or effect. Reset is the shared way back
 * to an empty window.
 */
#include "windows/market/CUIDownEnchant.h"

#include <string>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "tables/CItemScript.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIGauge.h"
#include "windows/market/CDownEnchantMgr.h"
#include "windows/quest/CTutorialMgr.h"

namespace {

constexpr int kLevelDownRefusalKind = 6;
constexpr int kLevelDownResultKind = 12;
// The same index serves the script's base level, the item's current level and the value written
// back from a reply.
constexpr int32_t kLevelDownAttrLevel = 5;

CUIDownEnchant* g_pDownEnchant = nullptr;

// Steps count from 1 but the fee array from 0, so step 3 reads index 2. A result of 0 also stands
// for a missing script or a step out of range, so OnButton tests the script itself before it opens
// the dialog.
int64_t LevelDownFee(const HalixItem& item, int step) {
    const CItemScript* script = item.GetScript();
    if (!script || step < 1 || step > 3) return 0;
    return script->m_LevelDownFees[static_cast<size_t>(step - 1)];
}

}  // namespace

bool ReadLevelDownReplyRecord(const std::vector<uint8_t>& body, LevelDownReplyRecord& out) {
    if (body.size() < LevelDownReplyRecord::kSize) return false;
    ByteReader r(body.data(), body.size());
    out.result = r.U8();
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    out.item = HalixID2(type, id);
    out.success = r.U8();
    // Ten bytes have been read by now, so this passes over bytes 10 and 11. The value, the two
    // money halves and the destroyed flag then fill bytes 12 to 21, which ends exactly at kSize.
    r.Seek(12);
    out.value = r.U8();
    // The low half comes first. Both halves are widened to 64 bits before the shift: low 5 and
    // high 1 give 4294967301.
    const uint64_t low = r.U32();
    const uint64_t high = r.U32();
    out.money = static_cast<int64_t>((high << 32) | low);
    out.destroyed = r.U8();
    return r.Ok();
}

CUIDownEnchant::CUIDownEnchant(CUIWindowMgr* windows)
    : CDownEnchantWindow(windows, kWindowId, "CUIDownEnchant") {
    g_pDownEnchant = this;
    LoadCountedLayout(*this, "Enchant.ui", kControlCount);
}

CUIDownEnchant::~CUIDownEnchant() {
    // If a newer window has registered itself in the meantime, its pointer must survive the
    // destruction of the older one.
    if (g_pDownEnchant == this) g_pDownEnchant = nullptr;
}

CUIDownEnchant* CUIDownEnchant::Find() {
    return g_pDownEnchant;
}

bool CUIDownEnchant::CanLowerLevel(const HalixItem& item, int step) const {
    const CItemScript* script = item.GetScript();
    if (!script) return true;
    const int32_t base = script->GetAttribute(kLevelDownAttrLevel);
    // The comparison is strict, so at least one level must remain: an item at level 3 may lose 2
    // levels but not 3. An item without a script passes here and is stopped later, in OnButton.
    if (base > 1 && item.GetAttribute(kLevelDownAttrLevel) > step) return true;
    enchant::Line(714, kLevelDownRefusalKind);
    return false;
}

bool CUIDownEnchant::HasEnoughMoney() {
    // Compares with m_Cost, so the caller must set the cost first. Money equal to the fee is
    // enough.
    if (enchant::LocalMoney() >= m_Cost) return true;
    enchant::Line(2300, kLevelDownRefusalKind);
    Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice23.wav");
    return false;
}

void CUIDownEnchant::StartLevelDown() {
    // The old gauge goes first and a new one starts only after a successful send, so a failed
    // request leaves no gauge for Update to advance.
    m_pGauge.reset();
    if (m_Awaiting || !SendLevelDownRequest()) return;
    StartGauge();
}

bool CUIDownEnchant::SendLevelDownRequest() {
    // Returns without Reset, because a Reset here would let go of the item that the running
    // request still needs.
    if (!enchant::LocalPlayerExists() || m_Awaiting) return false;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    HalixItem* target = GetTargetItem();
    // If another window's request is pending, m_Awaiting is still 0 here, so the Reset below frees
    // this window's items but leaves that request alone.
    if (!slots || !target || slots->IsRequestPending() || m_Step < 1 || m_Step > 3) {
        Reset();
        return false;
    }
    HalixItem* conserve = GetConserveItem();
    ByteWriter w;
    w.U32(m_NpcKey.m_Type);
    w.U32(m_NpcKey.m_ID);
    w.U32(target->GetID().m_Type);
    w.U32(target->GetID().m_ID);
    w.U8(static_cast<uint8_t>(target->GetInven()));
    w.U8(static_cast<uint8_t>(target->GetSlot()));
    // The ten extra bytes sit between the target and the step. By field widths the plain request
    // has 20 bytes and this one 30, each with its own message number.
    if (conserve) {
        w.U32(conserve->GetID().m_Type);
        w.U32(conserve->GetID().m_ID);
        w.U8(static_cast<uint8_t>(conserve->GetInven()));
        w.U8(static_cast<uint8_t>(conserve->GetSlot()));
    }
    // The step travels as a signed change of level, so step 2 is sent as -2.
    w.I16(static_cast<int16_t>(-m_Step));
    if (!slots->SendPlainRequest(conserve ? kConserveMessage : kRequestMessage, w.Bytes().data(),
                                 w.Bytes().size())) {
        Reset();
        return false;
    }
    slots->SetBusyState(9);
    // Set only after the send succeeded, since Reset reads it to decide whether there is a request
    // of this window to release.
    m_Awaiting = 1;
    // A plain request stores a null id here, so an item left from an earlier request cannot be
    // taken for this one's payment.
    m_SentConserveItem = conserve ? conserve->GetID() : HalixID2();
    DeleteDialog();
    return true;
}

void CUIDownEnchant::StoreReply(const LevelDownReplyRecord& record) {
    // Stored before the branch because ApplyRecord reads m_Reply and not the argument.
    m_Reply = record;
    // Nothing waits for it (the window was closed meanwhile): the server's change is kept at once.
    if (TakeReply(record.success != 0))
        m_PlainStored = 1;
    else
        ApplyRecord(false);
}

void CUIDownEnchant::StoreConserveReply(const LevelDownReplyRecord& record) {
    m_ConserveReply = record;
    if (TakeReply(record.success != 0))
        m_ConserveStored = 1;
    else
        ApplyConserveRecord(false);
}

HalixItem* CUIDownEnchant::GetConserveItem() const {
    return enchant::FindItem(m_ConserveItem);
}

bool CUIDownEnchant::PlaceConserveItem(HalixItem* item) {
    // Only one conservation item is held at a time; a second is turned down until the first is
    // released or used up.
    if (!item || GetConserveItem() || item->IsInUse() ||
        item->GetAttribute(kItemAttrKind) != kConserveItemKind)
        return false;
    enchant::ScriptSound(*item);
    item->SetInUse(true);
    m_ConserveItem = item->GetID();
    return true;
}

void CUIDownEnchant::ReleaseConserveItem() {
    if (HalixItem* item = GetConserveItem()) item->SetInUse(false);
    m_ConserveItem = HalixID2();
    m_ConserveMode = 0;
}

void CUIDownEnchant::ApplyConserveRecord(bool answersRequest) {
    const LevelDownReplyRecord& record = m_ConserveReply;
    const bool success = record.success != 0;
    // Sound, message and effect need a success, a reply to the window's own request and a target
    // that still exists. A failed record changes no level below.
    if (success && answersRequest && GetTargetItem()) {
        enchant::Sound("suces.wav");
        enchant::Line(700, kLevelDownResultKind);
        enchant::ResultEffect(true);
    }
    if (HalixItem* named = success ? enchant::FindItem(record.item) : nullptr)
        named->SetAttribute(kLevelDownAttrLevel, record.value);
    // Used up on both outcomes; the money stays.
    const HalixID2 used = m_SentConserveItem.IsNull() ? m_ConserveItem : m_SentConserveItem;
    if (HalixItem* item = enchant::FindItem(used)) {
        // The id is cleared before the item is deleted, so the Reset that follows in ProcessReply
        // has no deleted item to look up.
        if (m_ConserveItem == used) m_ConserveItem = HalixID2();
        if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
            slots->DeleteSlotItem(item, __LINE__, __FILE__, "ConserItem");
    }
    m_SentConserveItem = HalixID2();
}

void CUIDownEnchant::ApplyRecord(bool answersRequest) {
    const LevelDownReplyRecord& record = m_Reply;
    const bool success = record.success != 0;
    // For a late reply the target stays null, which silences the result lines and also keeps the
    // comparison with the named item below false.
    HalixItem* target = answersRequest ? GetTargetItem() : nullptr;
    if (target) {
        enchant::Sound(success ? "suces.wav" : "fail.wav");
        enchant::Line(success ? 700 : 701, kLevelDownResultKind);
        enchant::ResultEffect(success);
    }
    // The item the record names, whichever the window holds.
    if (HalixItem* named = enchant::FindItem(record.item)) {
        // The value is the new level itself, not a difference, and it is written on failure too.
        named->SetAttribute(kLevelDownAttrLevel, record.value);
        if (!success && record.destroyed) {
            if (named == target) m_Target = HalixID2();
            if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
                slots->DeleteSlotItem(named, __LINE__, __FILE__, "Level Down Enchant");
            enchant::Line(400005, kLevelDownRefusalKind);
        }
    }
    // The record carries the full balance, so it replaces the local money even when the named item
    // can no longer be found.
    enchant::SetLocalMoney(record.money);
}

void CUIDownEnchant::ProcessReply() {
    if (!enchant::LocalPlayerExists()) return;
    // Both records are applied before Reset, which clears the stored flags and lets go of the
    // target that ApplyRecord looks up.
    if (m_PlainStored) ApplyRecord(true);
    if (m_ConserveStored) ApplyConserveRecord(true);
    Reset();
}

void CUIDownEnchant::Reset() {
    if (!enchant::LocalPlayerExists()) return;
    // Another window's pending request is not this window's to release.
    const bool ownRequest = m_Awaiting != 0;
    // The request flag was read above this call, so the release at the end does not depend on what
    // letting the target go does to m_Awaiting. m_SentConserveItem is left alone because a late
    // reply still needs it.
    LetTargetGo();
    ReleaseConserveItem();
    m_PlainStored = 0;
    m_ConserveStored = 0;
    m_Step = 0;
    m_Cost = 0;
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal(); slots && ownRequest)
        slots->ReleaseRequest();
}

bool CUIDownEnchant::IsNpcInRange() const {
    return enchant::NpcInRange(m_NpcKey, CDownEnchantMgr::kNpcRange);
}

bool CUIDownEnchant::Drop(int control) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    if (!held) return false;
    if (held->GetAttribute(kItemAttrKind) != kConserveItemKind &&
        held->GetAttribute(kLevelDownAttrLevel) == 0) {
        enchant::Line(703, kLevelDownRefusalKind);
        return false;
    }
    // A conservation item pays instead of money.
    m_ConserveMode = held->GetAttribute(kItemAttrKind) == kConserveItemKind ? 1 : 0;
    // The category is the upper 16 bits of the type: 0x00280005 gives 40.
    const uint32_t category = held->GetID().m_Type >> 16;
    if (!m_ConserveMode && category != 40 && category != 41 && category != 56) {
        enchant::Line(703, kLevelDownRefusalKind);
        return false;
    }
    if (held->GetAttribute(78) > 0 && CFeatureSwitch::Instance().IsEnabled(150)) {
        enchant::Line(703, kLevelDownRefusalKind);
        return false;
    }
    if (held->GetInven() == 0) {
        mouse->ResetHeld();
        return false;
    }
    if (m_ConserveMode) {
        // A conservation item may go on any of the three cells, before or after the target, and
        // does not change the step.
        if (control < kFirstCell || control >= kFirstCell + 3 || !PlaceConserveItem(held)) return false;
        mouse->ResetHeld();
        return true;
    }
    if (GetTargetItem() || held->IsInUse()) return false;
    if (control < kFirstCell || control >= kFirstCell + 3) return false;
    // The cell picks the step: controls 4, 5 and 6 mean 1, 2 and 3 levels.
    const int step = control - kFirstCell + 1;
    if (!CanLowerLevel(*held, step)) return false;
    enchant::ScriptSound(*held);
    held->SetInUse(true);
    m_Target = held->GetID();
    m_Step = step;
    mouse->ResetHeld();
    return true;
}

void CUIDownEnchant::OnButton(int control) {
    if (control == kClose1 || control == kClose2) {
        enchant::Sound("click.wav");
        if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
    } else if (control == kEnchantButton) {
        HalixItem* target = GetTargetItem();
        if (!target) return;
        DeleteDialog();
        // The fee is worked out again at the click, and HasEnoughMoney reads it next. A
        // conservation item makes it 0 and skips the money check.
        m_Cost = GetConserveItem() ? 0 : LevelDownFee(*target, m_Step);
        if (!GetConserveItem() && !HasEnoughMoney()) {
            Reset();
            return;
        }
        enchant::Sound("click.wav");
        if (!target->GetScript()) return;
        OpenDialog({10004, 10006});
    } else if (control >= kFirstCell && control < kFirstCell + 3 && m_Step == control - kFirstCell + 1) {
        // Reached only from the cell of the current step; a click on either of the other two cells
        // does nothing.
        Reset();
    }
}

void CUIDownEnchant::Update(float elapsedSeconds) {
    // Walking away from the NPC does not close the window while a gauge exists, so a started
    // request can run to its reply or its timeout.
    if (!IsNpcInRange() && !m_pGauge && m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
    if (!m_pGauge) return;
    if (AdvanceGauge(elapsedSeconds)) {
        ProcessReply();
        return;
    }
    // After this Reset a reply may still arrive; StoreReply or StoreConserveReply then applies it
    // directly.
    if (ReplyTimedOut()) {
        ClientLog("level down: no reply after %.0f seconds; the window lets the item go", kReplyTimeout);
        Reset();
    }
}

void CUIDownEnchant::StoreTutorialPosition() const {
    // The tutorial points at this window's controls from its corner.
    if (CTutorialMgr* tutorial = CTutorialMgr::GetInstance()) tutorial->m_DownEnchantPos = {m_X, m_Y};
}

void CUIDownEnchant::Draw() {
    StoreTutorialPosition();
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    // All three labels are emptied first, so a fee from an earlier step does not stay visible.
    // Step 2 writes label 8 and draws its item on cell 5.
    for (int i = 0; i < 3; ++i) SetControlText(*this, kFirstLabel + i, "");
    HalixItem* target = GetTargetItem();
    if (target && !GetConserveItem() && m_Step >= 1 && m_Step <= 3) {
        m_Cost = LevelDownFee(*target, m_Step);
        std::string label;
        FontClass::FormatMoney(label, m_Cost);
        SetControlText(*this, kFirstLabel + m_Step - 1, label);
    }
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    if (m_Step >= 1 && m_Step <= 3) DrawTarget(target, kFirstCell + m_Step - 1);
    DrawOverlays();
}

void CUIDownEnchant::Show() {
    CUIBase::Show();
    StoreTutorialPosition();
}

void CUIDownEnchant::Hide() {
    CUIBase::Hide();
    if (CUIEffect_SF* result = ResultWindow()) result->Hide();
    // A reply that came before the gauge ended is applied now instead of being lost with the
    // Reset. ProcessReply does its own Reset.
    if (m_PlainStored || m_ConserveStored) {
        ProcessReply();
        return;
    }
    // A request still waiting lets its item and the item requests go; its reply is applied when it comes.
    Reset();
}

int Unflat_1403(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, LevelDownReplyRecord::kSize, "level down");
    LevelDownReplyRecord record;
    const bool whole = ReadLevelDownReplyRecord(body, record);
    // Ends the busy state 9 set at sending, before the early returns, so it is lifted even when
    // the window is gone or the record is cut.
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->SetBusyState(0);
    CUIDownEnchant* window = CUIDownEnchant::Find();
    if (!window) return 0;
    if (!whole) {
        // A cut answer stores nothing; the window lets go of its item.
        window->Reset();
        return 0;
    }
    // A nonzero result means no record is stored, so level and money stay as they are. This
    // differs from a zero result with success 0, which is a failed attempt and goes through
    // StoreReply.
    if (record.result != 0) {
        enchant::Line(record.result == 32 ? 703 : 0, 12);
        window->Reset();
        return 0;
    }
    window->StoreReply(record);
    return 0;
}

int Unflat_142E(CPacketReader* reader) {
    const std::vector<uint8_t> body =
        ReadItemReplyBody(reader, LevelDownReplyRecord::kSize, "level down with conservation");
    LevelDownReplyRecord record;
    const bool whole = ReadLevelDownReplyRecord(body, record);
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->SetBusyState(0);
    CUIDownEnchant* window = CUIDownEnchant::Find();
    if (!window) return 0;
    if (!whole) {
        // A cut answer stores nothing; the window lets go of its item.
        window->Reset();
        return 0;
    }
    if (record.result != 0) {
        enchant::Line(record.result == 32 ? 703 : 0, 12);
        window->Reset();
        return 0;
    }
    // Goes to the separate conservation record, whose handling uses up the item and leaves the
    // money alone.
    window->StoreConserveReply(record);
    return 0;
}

int RegisterLevelDownMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1403, nullptr, nullptr, "Unflat_1403", Unflat_1403},
        {0x142E, nullptr, nullptr, "Unflat_142E", Unflat_142E},
    };
    // Static storage keeps both tables valid after this function returns.
    static const uint16_t kSent[] = {0x1403, 0x142E};
    MarkSentMessages("level-down enchant window", kSent);
    return RegisterMessageFunctions(kFunctions);
}
