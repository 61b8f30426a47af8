/*
 * Lowers the strength, dexterity and intelligence requirements of one item by spending a point
 * item. Show picks up the point item that opened the window, Drop adds the target, and after the
 * confirmation SendRequest names both to the server. The handler passes a good reply to
 * StoreReply, where it waits for the gauge or is applied at once if the window has stopped
 * waiting. Reset gives up only the target, so another can be dropped, while ReleaseAll also
 * forgets the point item.
 */
#include "windows/market/CUIDownEnchantItem.h"

#include <string>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "tables/CItemScript.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIGauge.h"
#include "windows/market/CDownEnchantMgr.h"

namespace {

constexpr int kPointRefusalKind = 6;
constexpr int kPointResultKind = 12;

CUIDownEnchantItem* g_pDownEnchantItem = nullptr;

}  // namespace

bool ReadEnchantPointReplyRecord(const std::vector<uint8_t>& body, EnchantPointReplyRecord& out) {
    if (body.size() < EnchantPointReplyRecord::kSize) return false;
    ByteReader r(body.data(), body.size());
    out.result = r.U8();
    const uint32_t pointType = r.U32();
    const uint32_t pointId = r.U32();
    out.point = HalixID2(pointType, pointId);
    out.pointInven = r.U8();
    out.pointSlot = r.U8();
    const uint32_t targetType = r.U32();
    const uint32_t targetId = r.U32();
    out.target = HalixID2(targetType, targetId);
    // The fields before this end at byte 18, and bytes 19 to 59 are passed over unread. Three
    // 16-bit values from byte 60 end at 66, the full record size.
    r.Seek(60);
    out.strength = r.I16();
    out.dexterity = r.I16();
    out.intelligence = r.I16();
    return r.Ok();
}

CUIDownEnchantItem::CUIDownEnchantItem(CUIWindowMgr* windows)
    : CDownEnchantWindow(windows, kWindowId, "CUIDownEnchantItem") {
    g_pDownEnchantItem = this;
    LoadCountedLayout(*this, "07_Enchant_S.ui", kControlCount);
}

CUIDownEnchantItem::~CUIDownEnchantItem() {
    // The check keeps a newer window's registration when an older one is destroyed after it.
    if (g_pDownEnchantItem == this) g_pDownEnchantItem = nullptr;
}

CUIDownEnchantItem* CUIDownEnchantItem::Find() {
    return g_pDownEnchantItem;
}

HalixItem* CUIDownEnchantItem::GetPointItem() const {
    return enchant::FindItem(m_Point);
}

bool CUIDownEnchantItem::SendRequest() {
    if (!enchant::LocalPlayerExists() || m_Awaiting) return false;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    HalixItem* point = GetPointItem();
    HalixItem* target = GetTargetItem();
    // The items are held by id and looked up again here, so one that vanished while the dialog was
    // open ends the attempt before anything is sent.
    if (!slots || !point || !target) {
        Reset();
        return false;
    }
    ByteWriter w;
    // The point item comes first, then the target, each as type, id, bag and slot: ten bytes
    // apiece, 20 in all.
    w.U32(point->GetID().m_Type).U32(point->GetID().m_ID);
    w.U8(static_cast<uint8_t>(point->GetInven())).U8(static_cast<uint8_t>(point->GetSlot()));
    w.U32(target->GetID().m_Type).U32(target->GetID().m_ID);
    w.U8(static_cast<uint8_t>(target->GetInven())).U8(static_cast<uint8_t>(target->GetSlot()));
    if (!slots->SendPlainRequest(kRequestMessage, w.Bytes().data(), w.Bytes().size())) {
        Reset();
        return false;
    }
    slots->SetBusyState(9);
    // Set only once the request has gone out; a failed send returns above with the window not
    // waiting.
    m_Awaiting = 1;
    return true;
}

void CUIDownEnchantItem::StartEnchant() {
    // The previous gauge is dropped before sending, and the new one starts only if the send
    // succeeded.
    m_pGauge.reset();
    if (m_Awaiting || !SendRequest()) return;
    StartGauge();
}

void CUIDownEnchantItem::StoreReply(const EnchantPointReplyRecord& record) {
    // Must precede the branch, because ApplyRecord takes its values from m_Reply.
    m_Reply = record;
    // The window let go meanwhile: the server's change is kept at once.
    if (!TakeReply(record.result == 0)) ApplyRecord(false);
}

void CUIDownEnchantItem::ApplyRecord(bool answersRequest) {
    if (m_Reply.result != 0) return;
    // The result sound, line and effect belong to the window's own request. A late reply skips
    // them but still updates the item below.
    if (answersRequest && GetTargetItem()) {
        enchant::Sound("suces.wav");
        enchant::Line(700, kPointResultKind);
        enchant::ResultEffect(true);
    }
    if (HalixItem* named = enchant::FindItem(m_Reply.target)) {
        // These are the new requirements themselves, not differences, so applying the same record
        // twice gives the same item.
        named->SetAttribute(6, m_Reply.strength);
        named->SetAttribute(7, m_Reply.dexterity);
        named->SetAttribute(8, m_Reply.intelligence);
    }
}

void CUIDownEnchantItem::ProcessReply() {
    if (!enchant::LocalPlayerExists()) return;
    // Applied before Reset, which lets go of the target that ApplyRecord looks for.
    if (m_Received) ApplyRecord(true);
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->ReleaseRequest();
    Reset();
}

void CUIDownEnchantItem::Reset() {
    if (!enchant::LocalPlayerExists()) return;
    // m_Point is kept, so the player can drop another target without using the point item again.
    LetTargetGo();
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->ReleaseRequest();
}

void CUIDownEnchantItem::ReleaseAll() {
    // A window that holds nothing has no request of its own to release.
    const bool holding = !m_Point.IsNull() || m_Awaiting;
    // Unlike Reset, this runs even without a local player. Whether anything was held is read
    // above, before the ids are cleared, so a second call in a row releases no request.
    if (HalixItem* point = GetPointItem()) point->SetInUse(false);
    m_Point = HalixID2();
    if (HalixItem* target = GetTargetItem()) target->SetInUse(false);
    m_Target = HalixID2();
    m_Awaiting = 0;
    m_Received = 0;
    m_pGauge.reset();
    DeleteDialog();
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal(); slots && holding)
        slots->ReleaseRequest();
}

bool CUIDownEnchantItem::Drop(int control) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    if (!held) return false;
    // The upper half of the type is the category: 0x00290003 gives 41. Items with no level
    // requirement are refused along with the wrong categories.
    const uint32_t category = held->GetID().m_Type >> 16;
    if (held->GetAttribute(5) == 0 || (category != 40 && category != 41 && category != 56)) {
        enchant::Line(703, kPointRefusalKind);
        return false;
    }
    if (held->GetInven() == 0) {
        mouse->ResetHeld();
        return false;
    }
    // Checked after the refusals above, so an unsuitable item gets its message on any control,
    // while a suitable one on the wrong control is turned down silently.
    if (held->IsInUse() || GetTargetItem() || control != kCell) return false;
    enchant::ScriptSound(*held);
    held->SetInUse(true);
    m_Target = held->GetID();
    mouse->ResetHeld();
    return true;
}

void CUIDownEnchantItem::OnButton(int control) {
    if (control == kClose1 || control == kClose2) {
        enchant::Sound("click.wav");
        ReleaseAll();
        if (m_pWindows) m_pWindows->ToggleWindowById(kWindowId);
    } else if (control == kEnchantButton) {
        HalixItem* target = GetTargetItem();
        if (!target) return;
        DeleteDialog();
        enchant::Sound("click.wav");
        // An item without a script never reaches the confirmation; the window lets it go.
        if (!target->GetScript()) {
            Reset();
            return;
        }
        OpenDialog({10006});
    } else if (control == kCell) {
        Reset();
    }
}

void CUIDownEnchantItem::Update(float elapsedSeconds) {
    if (!m_pGauge) return;
    if (AdvanceGauge(elapsedSeconds)) {
        ProcessReply();
        // One point item serves one enchant, so the window asks to close after the reply is
        // processed. The timeout below leaves it open instead.
        if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
        return;
    }
    if (ReplyTimedOut()) {
        ClientLog("enchant point: no reply after %.0f seconds; the window lets the items go", kReplyTimeout);
        Reset();
    }
}

void CUIDownEnchantItem::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    DrawTarget(GetTargetItem(), kCell);
    DrawOverlays();
}

void CUIDownEnchantItem::Show() {
    // The point item must be known before the label is built, since the label comes from its
    // attributes. An id already held is not replaced.
    CUIBase::Show();
    // The item use marked the point item as its request's item before opening the window.
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal(); slots && m_Point.IsNull())
        if (HalixItem* point = slots->GetDragItem()) m_Point = point->GetID();
    m_Label.clear();
    // The last nonzero attribute in the order 62, 66, 64 decides. With 62 at 4 and 64 at 2, the
    // label is first "4 Point" and ends as "All point". With none set it stays empty.
    if (const HalixItem* point = GetPointItem())
        for (int32_t attribute : {62, 66, 64})
            if (const int32_t value = point->GetAttribute(attribute); value != 0)
                m_Label = value == 4 ? "4 Point" : "All point";
    SetControlText(*this, kLabel, m_Label);
}

void CUIDownEnchantItem::Hide() {
    CUIBase::Hide();
    if (CUIEffect_SF* result = ResultWindow()) result->Hide();
    // Has to come before ReleaseAll, which clears m_Received and the target and would drop the
    // stored reply.
    if (m_Received) ProcessReply();
    // However the window closes, both items and the item requests are let go; a later reply is applied
    // when it comes.
    ReleaseAll();
}

int Unflat_1441(CPacketReader* reader) {
    const std::vector<uint8_t> body =
        ReadItemReplyBody(reader, EnchantPointReplyRecord::kSize, "enchant point");
    EnchantPointReplyRecord record;
    const bool whole = ReadEnchantPointReplyRecord(body, record);
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (slots) slots->SetBusyState(0);
    CUIDownEnchantItem* window = CUIDownEnchantItem::Find();
    if (!window) return 0;
    if (!whole) {
        // A cut answer stores nothing; the window lets go of its item.
        window->Reset();
        return 0;
    }
    // On a refusal neither item is changed here: the record is not stored and the point item is
    // not settled.
    if (record.result != 0) {
        enchant::Line(record.result == 32 ? 703 : 0, kPointResultKind);
        window->Reset();
        return 0;
    }
    window->StoreReply(record);
    // The point item is settled at once, by the id and place in the record, while the target's new
    // values may still wait for the gauge. Later lookups of m_Point therefore have to accept null.
    if (slots)
        slots->UseMallEnchantItemResult(0, record.point.m_Type, record.point.m_ID, record.pointInven,
                                        record.pointSlot);
    return 0;
}

int RegisterEnchantPointMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1441, nullptr, nullptr, "Unflat_1441", Unflat_1441},
    };
    // Lists the one message this window sends; its reply arrives under the same number.
    static const uint16_t kSent[] = {0x1441};
    MarkSentMessages("enchant point item window", kSent);
    return RegisterMessageFunctions(kFunctions);
}
