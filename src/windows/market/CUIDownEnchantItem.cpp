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
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIGauge.h"
#include "windows/market/CDownEnchantMgr.h"

namespace {

constexpr int kPointRefusalKind = 6;
constexpr int kPointResultKind = 12;
constexpr float kPointReplyTimeout = 60.0f;

CUIDownEnchantItem* g_pDownEnchantItem = nullptr;

CUIEffect_SF* PointResultWindow(CUIWindowMgr* windows) {
    return windows ? dynamic_cast<CUIEffect_SF*>(windows->FindWindowById(CUIEffect_SF::kWindowId)) : nullptr;
}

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
    r.Seek(60);
    out.strength = r.I16();
    out.dexterity = r.I16();
    out.intelligence = r.I16();
    return r.Ok();
}

CUIDownEnchantItem::CUIDownEnchantItem(CUIWindowMgr* windows)
    : CUIGameWindow(windows, kWindowId, "CUIDownEnchantItem"), m_pWindows(windows) {
    g_pDownEnchantItem = this;
    LoadCountedLayout(*this, "07_Enchant_S.ui", kControlCount);
}

CUIDownEnchantItem::~CUIDownEnchantItem() {
    DeleteDialog();
    m_pGauge.reset();
    if (g_pDownEnchantItem == this) g_pDownEnchantItem = nullptr;
}

CUIDownEnchantItem* CUIDownEnchantItem::Find() {
    return g_pDownEnchantItem;
}

HalixItem* CUIDownEnchantItem::GetTargetItem() const {
    return enchant::FindItem(m_Target);
}

HalixItem* CUIDownEnchantItem::GetPointItem() const {
    return enchant::FindItem(m_Point);
}

void CUIDownEnchantItem::DeleteDialog() {
    if (m_pDialog) m_pDialog->Hide();
    m_pDialog.reset();
}

bool CUIDownEnchantItem::SendRequest() {
    if (!enchant::LocalPlayerExists() || m_Awaiting) return false;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    HalixItem* point = GetPointItem();
    HalixItem* target = GetTargetItem();
    if (!slots || !point || !target) {
        Reset();
        return false;
    }
    ByteWriter w;
    w.U32(point->GetID().m_Type).U32(point->GetID().m_ID);
    w.U8(static_cast<uint8_t>(point->GetInven())).U8(static_cast<uint8_t>(point->GetSlot()));
    w.U32(target->GetID().m_Type).U32(target->GetID().m_ID);
    w.U8(static_cast<uint8_t>(target->GetInven())).U8(static_cast<uint8_t>(target->GetSlot()));
    if (!slots->SendPlainRequest(kRequestMessage, w.Bytes().data(), w.Bytes().size())) {
        Reset();
        return false;
    }
    slots->SetBusyState(9);
    m_Awaiting = 1;
    return true;
}

void CUIDownEnchantItem::StartEnchant() {
    m_pGauge.reset();
    if (m_Awaiting || !SendRequest()) return;
    m_pGauge = std::make_unique<CUIGauge>(this);
    m_pGauge->m_Total = kGaugeDuration;
    m_pGauge->m_Elapsed = 0.0f;
    m_pGauge->Show();
    enchant::Sound("ing.wav");
    if (CUIEffect_SF* result = PointResultWindow(m_pWindows)) result->Show();
}

void CUIDownEnchantItem::StoreReply(const EnchantPointReplyRecord& record) {
    m_Reply = record;
    if (!m_Awaiting) {
        // The window let go meanwhile: the server's change is kept at once.
        ApplyRecord(false);
        return;
    }
    m_Received = 1;
    if (CUIEffect_SF* result = PointResultWindow(m_pWindows)) result->Start(record.result == 0);
}

void CUIDownEnchantItem::ApplyRecord(bool answersRequest) {
    if (m_Reply.result != 0) return;
    if (answersRequest && GetTargetItem()) {
        enchant::Sound("suces.wav");
        enchant::Line(700, kPointResultKind);
        enchant::ResultEffect(true);
    }
    if (HalixItem* named = enchant::FindItem(m_Reply.target)) {
        named->SetAttribute(6, m_Reply.strength);
        named->SetAttribute(7, m_Reply.dexterity);
        named->SetAttribute(8, m_Reply.intelligence);
    }
}

void CUIDownEnchantItem::ProcessReply() {
    if (!enchant::LocalPlayerExists()) return;
    if (m_Received) ApplyRecord(true);
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->ReleaseRequest();
    Reset();
}

void CUIDownEnchantItem::Reset() {
    if (!enchant::LocalPlayerExists()) return;
    if (HalixItem* target = GetTargetItem()) {
        if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->PlayItemSound(target->GetID().m_Type);
        target->SetInUse(false);
    }
    m_Target = HalixID2();
    m_Awaiting = 0;
    m_Received = 0;
    m_Hover = false;
    m_pGauge.reset();
    if (CUIEffect_SF* result = PointResultWindow(m_pWindows)) result->Hide();
    DeleteDialog();
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->ReleaseRequest();
}

void CUIDownEnchantItem::ReleaseAll() {
    // A window that holds nothing has no request of its own to release.
    const bool holding = !m_Point.IsNull() || m_Awaiting;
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
    const uint32_t category = held->GetID().m_Type >> 16;
    if (held->GetAttribute(5) == 0 || (category != 40 && category != 41 && category != 56)) {
        enchant::Line(703, kPointRefusalKind);
        return false;
    }
    if (held->GetInven() == 0) {
        mouse->ResetHeld();
        return false;
    }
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
        if (!target->GetScript()) {
            Reset();
            return;
        }
        const InputDeviceClass* input = InputDeviceClass::GetInstance();
        const int mx = input ? input->GetMouseX() : 0, my = input ? input->GetMouseY() : 0;
        m_pDialog = std::make_unique<CUIChildDlg>(kDialogId, mx, my, 0, 0, "", 0, true, true, false);
        m_pDialog->SetMessage(enchant::Text(10006).c_str(), 13);
        m_pDialog->SetPosition(mx, my);
        m_pDialog->Show();
    } else if (control == kCell) {
        Reset();
    }
}

bool CUIDownEnchantItem::OnLButtonDown() {
    if (m_pGauge && m_pGauge->IsVisible()) return false;
    if (m_pDialog) return m_pDialog->OnLButtonDown();
    return PressFirstControl(kTitle, m_GrabX, m_GrabY) >= 0;
}

bool CUIDownEnchantItem::OnLButtonUp() {
    if (m_pGauge && m_pGauge->IsVisible()) return false;
    if (m_pDialog) {
        if (!m_pDialog->OnLButtonUp()) return false;
        enchant::Sound("click.wav");
        const int32_t answer = m_pDialog->GetResult();
        if (answer == CUIChildDlg::kOk) {
            DeleteDialog();
            if (m_Awaiting) return false;
            StartEnchant();
        } else if (answer == CUIChildDlg::kCancel) {
            Reset();
        }
        return true;
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        if (control->OnLButtonUp()) {
            OnButton(i);
            return true;
        }
        if (control->OnLButtonUpInside() && Drop(i)) return true;
    }
    return false;
}

bool CUIDownEnchantItem::OnMouseMove() {
    if (m_pGauge) m_pGauge->OnMouseMove();
    if (m_pDialog) {
        m_pDialog->OnMouseMove();
        return false;
    }
    FollowDragHandle(*this, GetControl(kTitle), m_GrabX, m_GrabY);
    m_Hover = false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (control && control->OnMouseHover() && i == kCell && !m_Target.IsNull()) m_Hover = true;
    }
    return IsMouseOver();
}

void CUIDownEnchantItem::Update(float elapsedSeconds) {
    if (!m_pGauge) return;
    m_pGauge->Update(elapsedSeconds);
    CUIEffect_SF* result = PointResultWindow(m_pWindows);
    bool finished = false;
    if (result && result->IsVisible()) {
        if (!result->IsDone())
            result->Update(elapsedSeconds);
        else if (m_pGauge->IsFull())
            finished = true;
        if (finished) result->Hide();
    } else if (m_Received && m_pGauge->IsFull()) {
        finished = true;
    }
    if (finished) {
        ProcessReply();
        if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
        return;
    }
    if (!m_Received && m_pGauge->m_Elapsed >= kPointReplyTimeout) {
        ClientLog("enchant point: no reply after %.0f seconds; the window lets the items go",
                  kPointReplyTimeout);
        Reset();
    }
}

void CUIDownEnchantItem::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    HalixItem* target = GetTargetItem();
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (target && catalogue) {
        if (const CUIControlBase* cell = GetControl(kCell)) {
            UI2DBatcher& batcher = GetUI2DBatcher();
            if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(target)))
                batcher.DrawTexture(icon, cell->m_X, cell->m_Y, 2);
        }
        if (m_Hover) catalogue->ShowItemToolTip(target, 1, 1, 0, 0, -1);
    }
    if (m_pDialog) m_pDialog->Draw();
    if (m_pGauge) m_pGauge->Draw();
    if (CUIEffect_SF* result = PointResultWindow(m_pWindows); result && result->IsVisible()) result->Draw();
}

void CUIDownEnchantItem::Show() {
    CUIBase::Show();
    // The item use marked the point item as its request's item before opening the window.
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal(); slots && m_Point.IsNull())
        if (HalixItem* point = slots->GetDragItem()) m_Point = point->GetID();
    m_Label.clear();
    if (const HalixItem* point = GetPointItem())
        for (int32_t attribute : {62, 66, 64})
            if (const int32_t value = point->GetAttribute(attribute); value != 0)
                m_Label = value == 4 ? "4 Point" : "All point";
    SetControlText(*this, kLabel, m_Label);
}

void CUIDownEnchantItem::Hide() {
    CUIBase::Hide();
    if (CUIEffect_SF* result = PointResultWindow(m_pWindows)) result->Hide();
    if (m_Received) ProcessReply();
    // However the window closes, both items and the item requests are let go; a later reply is applied
    // when it comes.
    ReleaseAll();
}

void CUIDownEnchantItem::SetRect(int x, int y, int, int) {
    SetPosition(x, y);
}

void CUIDownEnchantItem::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

bool CUIDownEnchantItem::IsMouseOver() {
    if (m_pDialog && m_pDialog->IsMouseOver()) return true;
    return CUIBase::IsMouseOver();
}

int Unflat_1441(CPacketReader* reader) {
    const std::vector<uint8_t> body =
        ReadItemReplyBody(reader, EnchantPointReplyRecord::kSize, "enchant point");
    EnchantPointReplyRecord record;
    if (!ReadEnchantPointReplyRecord(body, record)) return 0;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (slots) slots->SetBusyState(0);
    CUIDownEnchantItem* window = CUIDownEnchantItem::Find();
    if (!window) return 0;
    if (record.result != 0) {
        enchant::Line(record.result == 32 ? 703 : 0, kPointResultKind);
        window->Reset();
        return 0;
    }
    window->StoreReply(record);
    if (slots)
        slots->UseMallEnchantItemResult(0, record.point.m_Type, record.point.m_ID, record.pointInven,
                                        record.pointSlot);
    return 0;
}

int RegisterEnchantPointMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1441, nullptr, nullptr, "Unflat_1441", Unflat_1441},
    };
    static const uint16_t kSent[] = {0x1441};
    MarkSentMessages("enchant point item window", kSent);
    return RegisterMessageFunctions(kFunctions);
}
