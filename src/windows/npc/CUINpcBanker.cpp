#include "windows/npc/CUINpcBanker.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "item/GR_Item.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemSlotHooks.h"
#include "net/messages/ProtocolCatalogue.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CKeyboardInput.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/market/CItemInventory.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kBankChatKind = 6;
constexpr int32_t kBankRefusedText = 2124;
constexpr int32_t kBankAmmoSplitText = 1905213;
constexpr int32_t kBankSplitText = 4004;
constexpr int32_t kBankMoneyText = 2118;
constexpr int32_t kBankReportCode = 3962;
constexpr int32_t kBankAttrKind = 0;
constexpr int32_t kBankAttrGrade = 1;
constexpr int32_t kBankAttrMaxStack = 10;
constexpr int32_t kBankInventoryWindow = 1;
constexpr int32_t kBankMaxSentCount = 255;
constexpr size_t kBankRecordSize = 55;
constexpr size_t kBankRecords = 108;

CUINpcBanker* g_pNpcBanker = nullptr;
bool g_BankSlotReported = false;
bool g_BankItemReported = false;

std::string BankText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

void BankLine(const std::string& text) {
    Services().Chat().AddSystemMessage(text.c_str(), kBankChatKind);
}

void BankSound(const std::string& name) {
    if (!name.empty()) Services().Sound().PlayInterfaceSound(name.c_str());
}

void BankClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

// The Shift state of item drags: the inventory's (a seam tests set), else the keyboard's.
bool BankShiftHeld() {
    const CItemInventoryHooks& hooks = CItemInventory::Hooks();
    if (hooks.shiftHeld.IsSet()) return hooks.shiftHeld();
    const CKeyboardInput* keyboard = CKeyboardInput::GetInstance();
    return keyboard && keyboard->IsShiftHeld();
}

std::pair<int, int> BankMouse() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? std::pair<int, int>{input->GetMouseX(), input->GetMouseY()} : std::pair<int, int>{0, 0};
}

int64_t BankU64(ByteReader& r, size_t at) {
    r.Seek(at);
    const uint64_t low = r.U32();
    const uint64_t high = r.U32();
    return static_cast<int64_t>((high << 32) | low);
}

bool BankSlotCountValid(int32_t count) {
    return count == 54 || count == 72 || count == 90 || count == 108;
}

}  // namespace

// ---- the window ----

CUINpcBanker::CUINpcBanker(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    g_pNpcBanker = this;
    if (!LoadCountedLayout(*this, "Bank.ui", kControlCount)) return;
    SetPosition((g_UIScreenWidth - m_Width) / 2, (g_UIScreenHeight - m_Height) / 2);
}

CUINpcBanker::~CUINpcBanker() {
    ClearItems();
    if (g_pNpcBanker == this) g_pNpcBanker = nullptr;
}

CUINpcBanker* CUINpcBanker::Find() {
    if (CFeatureSwitch::Instance().IsEnabled(135)) return nullptr;
    return g_pNpcBanker;
}

void CUINpcBanker::ClearItems() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    for (std::unique_ptr<HalixItem>& item : m_Items) {
        // The mouse may still hold it on its way to the inventory.
        if (item && mouse && mouse->m_pHeldItem == item.get()) mouse->ResetHeld();
        item.reset();
    }
}

void CUINpcBanker::SetSlotCount(int32_t /*count*/) {
    m_SlotCount = kSlots;
}

void CUINpcBanker::SetBankItem(HalixItem* item, int32_t slot, int32_t source) {
    if (!item) return;
    std::unique_ptr<HalixItem> owned(item);
    if (slot < 0 || slot >= m_SlotCount) {
        ClientLog("bank: item %u for slot %d outside the bank's %d slots dropped", item->GetID().m_ID, slot,
                  m_SlotCount);
        if (!g_BankSlotReported) {
            g_BankSlotReported = true;
            char body[512];
            std::snprintf(body, sizeof body,
                          "Add Item To Bank Error(SLOT) Slot:%d not Empty..ItemName: %s(%u) "
                          "errinfoORdeposit:(%d)",
                          slot, item->GetItemName().c_str(), item->GetID().m_ID, source);
            SendBugReport(kBankReportCode, "Add Item To Bank Error", body);
        }
        return;
    }
    std::unique_ptr<HalixItem>& cell = m_Items[static_cast<size_t>(slot)];
    if (cell) {
        if (!g_BankItemReported) {
            g_BankItemReported = true;
            char body[512];
            std::snprintf(body, sizeof body,
                          "Add Item To Bank Error(ITEM) Slot:%d not Empty..NewItemName: %s(%u)  OldItemName: "
                          "%s(%u) errinfoORdeposit:(%d)",
                          slot, item->GetItemName().c_str(), item->GetID().m_ID, cell->GetItemName().c_str(),
                          cell->GetID().m_ID, source);
            SendBugReport(kBankReportCode, "Add Item To Bank Error", body);
        }
        delete ReleaseBankItem(slot);
    }
    owned->SetSlot(slot);
    owned->SetInUse(false);
    cell = std::move(owned);
}

void CUINpcBanker::AddItemToBank(uint32_t itemId, int32_t slot) {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    HalixItem* item = slots ? slots->FindItemByID(itemId) : nullptr;
    if (!item) return;
    // The bags let go of it without deleting it: the bank owns it from here.
    if (!slots->ClearSlotItem(item, __LINE__, "Interface3/UINpcBanker", "AddItemToBank")) return;
    if (CFeatureSwitch::Instance().IsEnabled(150) && item->GetTimeStamp() > 0.0) item->SetTimeStamp();
    SetBankItem(item, slot, 2);
}

HalixItem* CUINpcBanker::GetBankItem(int32_t slot) const {
    return slot >= 0 && slot < kSlots ? m_Items[static_cast<size_t>(slot)].get() : nullptr;
}

HalixItem* CUINpcBanker::ReleaseBankItem(int32_t slot) {
    if (slot < 0 || slot >= kSlots) return nullptr;
    HalixItem* item = m_Items[static_cast<size_t>(slot)].release();
    if (CMouseHandler* mouse = CMouseHandler::GetInstance(); item && mouse && mouse->m_pHeldItem == item)
        mouse->ResetHeld();
    return item;
}

void CUINpcBanker::MoveBankItem(int32_t source, int32_t target) {
    if (!GetBankItem(source) || target < 0 || target >= m_SlotCount || GetBankItem(target)) return;
    std::unique_ptr<HalixItem>& from = m_Items[static_cast<size_t>(source)];
    from->SetSlot(target);
    m_Items[static_cast<size_t>(target)] = std::move(from);
}

void CUINpcBanker::SplitBankItem(uint32_t newId, int32_t source, int32_t sourceCount, int32_t target,
                                 int32_t targetCount) {
    HalixItem* from = GetBankItem(source);
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!from || !catalogue || target < 0 || target >= m_SlotCount || GetBankItem(target)) return;
    HalixItem* created = catalogue->CreateItemFromID(HalixID2(from->GetID().m_Type, newId));
    if (!created) return;
    from->SetCurStack(sourceCount, "Bank Split");
    created->SetCurStack(targetCount, "Bank Split");
    SetBankItem(created, target, 0);
}

void CUINpcBanker::MergeBankItems(int32_t source, int32_t sourceCount, int32_t target, int32_t targetCount) {
    HalixItem* to = GetBankItem(target);
    if (HalixItem* from = GetBankItem(source); from && from != to) {
        if (sourceCount != 0)
            from->SetCurStack(sourceCount, "Bank Merge");
        else
            delete ReleaseBankItem(source);
    }
    if (to) to->SetCurStack(targetCount, "Bank Merge");
}

void CUINpcBanker::SwapBankItems(int32_t a, int32_t b) {
    HalixItem* first = GetBankItem(a);
    HalixItem* second = GetBankItem(b);
    if (!first || !second || a == b) return;
    std::swap(m_Items[static_cast<size_t>(a)], m_Items[static_cast<size_t>(b)]);
    first->SetSlot(b);
    second->SetSlot(a);
}

void CUINpcBanker::PrintBankError(int32_t code) {
    int32_t text = 0;
    if (code == 1) {
        text = 2101;
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice23.wav");
    } else if (code >= 2 && code <= 10) {
        text = code + 2100;
    } else if (code == 11 || code == 12) {
        text = 2111;
    } else if (code >= 13 && code <= 17) {
        text = code + 2099;
    } else if (code == 22) {
        text = 2911;
    } else if (code == 23) {
        text = 2124;
    } else if (code == 31) {
        text = 5610;
    } else if (code == 33) {
        text = 2136;
    } else if (code == 40) {
        text = 2912;
    }
    if (text != 0) {
        BankLine(BankText(text));
        return;
    }
    char line[64];
    std::snprintf(line, sizeof line, "Undefined Error EBANK : [%d]", code);
    BankLine(line);
}

bool CUINpcBanker::IsItemRefused(const HalixItem* item) {
    if (!item) return true;
    const int32_t kind = item->GetAttribute(kBankAttrKind);
    const int32_t grade = item->GetAttribute(kBankAttrGrade);
    if (kind == 43 || kind == 44 || kind == 45 || kind == 110 || grade == 5 || grade == 9 || grade == 10 ||
        grade == 12 || grade == 14) {
        BankLine(BankText(kBankRefusedText));
        return true;
    }
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    return catalogue && catalogue->IsCursorItemBound();
}

bool CUINpcBanker::IsNpcInRange() const {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    const auto* npc =
        scene && !m_Owner.IsNull() ? dynamic_cast<NetEntityClass2*>(scene->FindEntity(m_Owner)) : nullptr;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!npc || !player) return false;
    const D3DXVECTOR3 a = npc->GetPosition(), b = player->GetPosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kNpcRange;
}

bool CUINpcBanker::SendRemoteOpen(const HalixItem& item) {
    if (m_OpenPending) return false;
    std::vector<uint8_t> body;
    for (uint32_t v : {item.GetID().m_Type, item.GetID().m_ID})
        for (int i = 0; i < 4; ++i) body.push_back(static_cast<uint8_t>(v >> (8 * i)));
    body.push_back(static_cast<uint8_t>(item.GetInven()));
    body.push_back(static_cast<uint8_t>(item.GetSlot()));
    const uint16_t id =
        CFeatureSwitch::Instance().IsEnabled(100) ? kRemoteOpenExchangeMessage : kRemoteOpenMessage;
    if (SendItemMessage(id, body.data(), body.size()) != 0) return false;
    m_Owner = HalixID2();
    m_Exchange.banker = HalixID2();
    m_OpenPending = 1;
    m_RemoteItem = item.GetID();
    return true;
}

bool CUINpcBanker::OpenMoneyInput(bool deposit) {
    const auto [mx, my] = BankMouse();
    m_pMoneyInput =
        std::make_unique<CUIItemCountInput>(this, mx, my, 32, 32, CUIItemCountInput::kDigitLimit, false, 0);
    m_pMoneyInput->Reset(BankText(kBankMoneyText).c_str());
    m_pMoneyInput->Show();
    m_MoneyDeposit = deposit ? 1 : 0;
    return true;
}

void CUINpcBanker::OpenSplitInput(HalixItem* item) {
    const auto [mx, my] = BankMouse();
    m_pSplitInput =
        std::make_unique<CUIItemCountInput>(this, mx, my, 32, 32, CUIItemCountInput::kDigitLimit, false, 0);
    const std::string message = item->GetItemName() + BankText(kBankSplitText);
    m_pSplitInput->Reset(message.c_str());
    m_pSplitInput->Show();
}

void CUINpcBanker::FinishMoneyInput() {
    const int64_t amount = m_pMoneyInput ? m_pMoneyInput->m_Count : 0;
    m_pMoneyInput.reset();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots || amount <= 0) return;
    const auto low = static_cast<uint32_t>(static_cast<uint64_t>(amount));
    const auto high = static_cast<uint32_t>(static_cast<uint64_t>(amount) >> 32);
    if (m_MoneyDeposit)
        slots->TryDepositMoney(low, high, m_Owner.m_Type, m_Owner.m_ID);
    else
        slots->TryWithdrawMoney(low, high, m_Owner.m_Type, m_Owner.m_ID);
}

bool CUINpcBanker::SendSlotRequest(uint16_t id, int32_t source, int32_t target, int32_t count) {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    HalixItem* item = GetBankItem(source);
    if (!slots || !item || source < 0 || source >= m_SlotCount || target < 0 || target >= m_SlotCount)
        return false;
    std::vector<uint8_t> body;
    auto u32 = [&body](uint32_t v) {
        for (int i = 0; i < 4; ++i) body.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    u32(m_Owner.m_ID);
    if (id != kSwapMessage) u32(item->GetID().m_ID);
    body.push_back(static_cast<uint8_t>(source));
    body.push_back(static_cast<uint8_t>(target));
    if (id == kSplitMessage || id == kMergeMessage) {
        // One byte on the wire: a part of the stack (all of it only to merge), never more than 255.
        const int32_t stack = item->GetCurStack();
        const bool merge = id == kMergeMessage;
        if (count < 1 || count > kBankMaxSentCount || (merge ? count > stack : count >= stack)) return false;
        body.push_back(static_cast<uint8_t>(count));
    }
    return slots->SendPlainRequest(id, body.data(), body.size());
}

bool CUINpcBanker::DropOnCell(int32_t slot) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!mouse || !slots) return false;
    if (HalixItem* held = mouse->GetHeldItem()) {
        if (held->GetInven() == 0) return false;
        if (IsItemRefused(held) || GetBankItem(slot)) return false;
        if (slots->TryDepositToBank(held, m_Owner.m_Type, m_Owner.m_ID, slot, -1))
            if (const CItemScript* script = held->GetScript()) BankSound(script->m_Sound2);
        mouse->ResetHeld();
        return true;
    }
    if (mouse->GetHeldKind() != CMouseHandler::kHeldBankItem) return false;
    HalixItem* held = mouse->m_pHeldItem;
    const CItemScript* script = held ? held->GetScript() : nullptr;
    if (!held || !script || mouse->m_SourceSlot == slot) {
        mouse->ResetHeld();
        return true;
    }
    m_MoveSource = mouse->m_SourceSlot;
    m_MoveTarget = slot;
    const int32_t maxStack = held->GetAttribute(kBankAttrMaxStack);
    const int32_t stack = held->GetCurStack();
    if (maxStack > 1 && stack > 1 && BankShiftHeld()) {
        const int32_t kind = held->GetAttribute(kBankAttrKind);
        if (kind == 29 || kind == 30) {
            BankLine(BankText(kBankAmmoSplitText));
            return false;
        }
        OpenSplitInput(held);
        return true;
    }
    if (!slots->IsRequestPending()) {
        const HalixItem* target = GetBankItem(slot);
        bool sent;
        if (!target)
            sent = SendSlotRequest(kMoveMessage, m_MoveSource, slot, 0);
        else if (target->GetID().m_Type != held->GetID().m_Type)
            sent = SendSlotRequest(kSwapMessage, m_MoveSource, slot, 0);
        else if (maxStack >= 2 && maxStack >= stack + target->GetCurStack())
            sent = SendSlotRequest(kMergeMessage, m_MoveSource, slot, stack);
        else
            sent = SendSlotRequest(kSwapMessage, m_MoveSource, slot, 0);
        if (sent) BankSound(script->m_Sound2);
    }
    ResetMove();
    return false;
}

void CUINpcBanker::UpdateSplitInput() {
    if (!m_pSplitInput) return;
    const int32_t result = m_pSplitInput->GetDialogResult();
    if (result == 0) return;
    if (result == 1) {
        const int64_t count = m_pSplitInput->m_Count;
        HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
        const HalixItem* source = GetBankItem(m_MoveSource);
        if (count > 0 && count <= kBankMaxSentCount && source && m_MoveTarget >= 0 &&
            m_MoveTarget < m_SlotCount) {
            // The input stays up until the pending request is answered.
            if (slots && slots->IsRequestPending()) return;
            const HalixItem* target = GetBankItem(m_MoveTarget);
            if (!target)
                SendSlotRequest(kSplitMessage, m_MoveSource, m_MoveTarget, static_cast<int32_t>(count));
            else if (target->GetID().m_Type == source->GetID().m_Type)
                SendSlotRequest(kMergeMessage, m_MoveSource, m_MoveTarget, static_cast<int32_t>(count));
        }
    }
    m_pSplitInput.reset();
    ResetMove();
}

bool CUINpcBanker::OnLButtonDown() {
    m_Hovered = -1;
    if (m_pMoneyInput && m_pMoneyInput->OnLButtonDown()) return true;
    if (m_pSplitInput && m_pSplitInput->IsMouseOver() && m_pSplitInput->OnLButtonDown()) return true;
    if (HasInput()) return false;
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index < 0) return false;
    if (index == kTitle) GrabWindow(*this, m_DragX, m_DragY);
    if (index >= kFirstCell && index < kFirstCell + kSlots) {
        HalixItem* item = GetBankItem(index - kFirstCell);
        const CItemScript* script = item ? item->GetScript() : nullptr;
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        if (script && mouse) {
            BankSound(script->m_Sound1);
            mouse->PickUpItem(item, CMouseHandler::kHeldBankItem);
            mouse->SetSourceSlot(item->GetSlot());
            mouse->SetSourceOwnerId(m_Owner);
            const HalixItemManager* catalogue = HalixItemManager::GetInstance();
            if (CMouseCursor* cursor = CMouseCursor::GetInstance(); cursor && catalogue)
                cursor->SetCursorImage(catalogue->GetItemIconNoLog(item));
        }
    }
    return true;
}

bool CUINpcBanker::OnLButtonUp() {
    m_Hovered = -1;
    if (m_pMoneyInput && m_pMoneyInput->OnLButtonUp()) {
        if (m_pMoneyInput->GetDialogResult() == 1)
            FinishMoneyInput();
        else if (m_pMoneyInput->GetDialogResult() == 2)
            m_pMoneyInput.reset();
        return true;
    }
    if (m_pSplitInput && m_pSplitInput->OnLButtonUp()) return true;
    if (HasInput()) return false;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (mouse && mouse->IsDropMarked()) {
        OpenMoneyInput(true);
        mouse->ResetHeld();
        return true;
    }
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index == kClose) {
        BankClick();
        if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
        return true;
    }
    if (index == kWithdrawButton) {
        BankClick();
        OpenMoneyInput(false);
        return true;
    }
    if (index >= 0 && (index < kFirstCell || index >= kFirstCell + kSlots)) return true;
    for (int c = kFirstCell; c < kFirstCell + kSlots; ++c) {
        CUIControlBase* cell = GetControl(c);
        if (cell && cell->OnLButtonUpInside()) return DropOnCell(c - kFirstCell);
    }
    return false;
}

bool CUINpcBanker::OnMouseMove() {
    m_Hovered = -1;
    if (m_pMoneyInput) {
        m_pMoneyInput->OnMouseMove();
        if (m_pMoneyInput->IsMouseOver())
            if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    }
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (control && control->OnMouseHover() && i >= kFirstCell && i < kFirstCell + kSlots)
            m_Hovered = i - kFirstCell;
    }
    return IsMouseOver();
}

void CUINpcBanker::Update(float elapsedSeconds) {
    if (!m_OpenedRemotely && m_Visible && !IsNpcInRange() && m_pWindows)
        m_pWindows->RequestCloseWindow(kWindowId);
    if (m_pMoneyInput) {
        m_pMoneyInput->Update(elapsedSeconds);
        const int32_t result = m_pMoneyInput->GetDialogResult();
        if (result == 1)
            FinishMoneyInput();
        else if (result == 2)
            m_pMoneyInput.reset();
    }
    if (m_pSplitInput) {
        m_pSplitInput->Update(elapsedSeconds);
        UpdateSplitInput();
    }
}

void CUINpcBanker::Draw() {
    std::string money;
    FontClass::FormatMoney(money, m_Exchange.bankMoney);
    SetControlText(*this, kMoneyText, money);
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    UI2DBatcher& batcher = GetUI2DBatcher();
    for (int s = 0; s < kSlots && catalogue; ++s) {
        HalixItem* item = GetBankItem(s);
        const CUIControlBase* cell = GetControl(kFirstCell + s);
        if (!item || !cell) continue;
        if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
            batcher.DrawTexture(icon, cell->m_X, cell->m_Y, 2);
        if (FontClass* fonts = FontClass::GetInstance(); fonts && item->GetCurStack() > 1) {
            const RECT rect{cell->m_X + 2, cell->m_Y + 22, cell->m_X + 32, cell->m_Y + 32};
            fonts->PutStringToRect(2, rect, 1, 0xFFFFFFFF, 2, "%d", item->GetCurStack());
        }
    }
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    if (m_pMoneyInput)
        m_pMoneyInput->Draw();
    else if (m_pSplitInput)
        m_pSplitInput->Draw();
    else if (HalixItem* hovered = GetBankItem(m_Hovered); hovered && catalogue)
        catalogue->ShowItemToolTip(hovered, 1, 0, 0, 0, 100);
}

void CUINpcBanker::Show() {
    CUIBase::Show();
    m_OpenedRemotely = m_pWindows && m_pWindows->IsWindowOpenWithParam(kWindowId, 1) ? 1 : 0;
}

void CUINpcBanker::Hide() {
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->SetRemoteBankFlag(false);
    m_OpenPending = 0;
    ClearItems();
    m_pMoneyInput.reset();
    m_Exchange.setAside = 0;
    m_OpenedRemotely = 0;
    CUIBase::Hide();
}

void CUINpcBanker::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    SetPosition(x, y);
}

void CUINpcBanker::SetPosition(int x, int y) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUINpcBanker::IsMouseOver() {
    return (m_pMoneyInput && m_pMoneyInput->IsMouseOver()) ||
           (m_pSplitInput && m_pSplitInput->IsMouseOver()) || CUIBase::IsMouseOver();
}

// ---- read functions ----

bool ReadBankOpenReply(const std::vector<uint8_t>& body, size_t at, bool withExchange, BankOpenReply& out) {
    const size_t header = at + (withExchange ? 18 : 10);
    if (body.empty() || body.size() < header + kBankRecords * kBankRecordSize) return false;
    ByteReader r(body.data(), body.size());
    out.result = body[0];
    out.money = BankU64(r, at);
    out.slotCount = body[at + 8];
    out.hasExchange = withExchange;
    out.exchange = withExchange ? BankU64(r, at + 9) : 0;
    const size_t count = std::min<size_t>(body[header - 1], kBankRecords);
    out.recordOffsets.clear();
    for (size_t i = 0; i < count; ++i) out.recordOffsets.push_back(header + i * kBankRecordSize);
    return out.result != 0 || BankSlotCountValid(out.slotCount);
}

namespace {

// Fills the bank from a successful reply and opens it (parameter 1: opened remotely) with the inventory.
void FillBank(CUINpcBanker& bank, const std::vector<uint8_t>& body, const BankOpenReply& reply,
              int32_t parameter) {
    bank.ClearItems();
    bank.SetMoney(reply.money);
    bank.SetSlotCount(reply.slotCount);
    if (reply.hasExchange) bank.ExchangeNumbers().exchangeable = reply.exchange;
    ByteReader r(body.data(), body.size());
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    for (size_t at : reply.recordOffsets) {
        const GR_Item record = ReadItemRecordAt(r, at);
        if (catalogue) bank.SetBankItem(catalogue->CreateItemFromGR(record), record.slot, 1);
    }
    bank.SetOpenPending(false);
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) {
        windows->OpenWindowById(CUINpcBanker::kWindowId, parameter);
        windows->OpenWindowById(kBankInventoryWindow, 0);
    }
}

int ReadBankOpen(CPacketReader* reader, bool withExchange) {
    const size_t size = (withExchange ? 19 : 11) + kBankRecords * kBankRecordSize;
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, size, "bank contents");
    CUINpcBanker* bank = CUINpcBanker::Find();
    if (body.empty() || !bank) return 0;
    BankOpenReply reply;
    if (!ReadBankOpenReply(body, 1, withExchange, reply)) {
        ClientLog("bank: contents with slot count %d dropped", body[9]);
        bank->SetOpenPending(false);
        return 0;
    }
    if (reply.result != 0) {
        CUINpcBanker::PrintBankError(reply.result);
        bank->SetOpenPending(false);
        return 0;
    }
    FillBank(*bank, body, reply, 0);
    return 0;
}

// The remote open replies: item type, id, inventory, slot and stack left of the used item, then the
// contents. Either way the used item is released; on success it is used up by one.
int ReadRemoteBankOpen(CPacketReader* reader, bool withExchange) {
    const size_t size = (withExchange ? 30 : 22) + kBankRecords * kBankRecordSize;
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, size, "remote bank contents");
    CUINpcBanker* bank = CUINpcBanker::Find();
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (body.empty() || !bank) return 0;
    BankOpenReply reply;
    const bool read = ReadBankOpenReply(body, 12, withExchange, reply);
    if (!read || reply.result != 0) {
        if (!read)
            ClientLog("bank: remote contents with slot count %d dropped", body[20]);
        else
            HalixItemManager::ShowItemErrorCode(reply.result);
        bank->SetOpenPending(false);
        const HalixItem* used =
            slots && !bank->GetRemoteItem().IsNull() ? slots->FindItemByID2(bank->GetRemoteItem()) : nullptr;
        if (used)
            slots->UseRemoteBankItemResult(used->GetID().m_Type, used->GetID().m_ID, used->GetInven(),
                                           used->GetSlot(), used->GetCurStack(), true);
        bank->ForgetRemoteItem();
        return 0;
    }
    FillBank(*bank, body, reply, 1);
    bank->ForgetRemoteItem();
    ByteReader r(body.data(), body.size());
    r.Seek(1);
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    if (slots) slots->UseRemoteBankItemResult(type, id, body[9], body[10], body[11], false);
    return 0;
}

// The move replies first free the item slot manager, then print an error or apply the change.
CUINpcBanker* BankMoveReply(const std::vector<uint8_t>& body) {
    if (body.empty()) return nullptr;
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->ReleaseRequest();
    CUINpcBanker* bank = CUINpcBanker::Find();
    if (!bank) return nullptr;
    if (body[0] != 0) {
        CUINpcBanker::PrintBankError(body[0]);
        return nullptr;
    }
    return bank;
}

}  // namespace

int Unflat_1D2A(CPacketReader* reader) {
    return ReadBankOpen(reader, false);
}

int Unflat_1D2B(CPacketReader* reader) {
    return ReadBankOpen(reader, true);
}

int Unflat_1448(CPacketReader* reader) {
    return ReadRemoteBankOpen(reader, false);
}

int Unflat_1449(CPacketReader* reader) {
    return ReadRemoteBankOpen(reader, true);
}

int Unflat_1D12(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 1, "bank enlargement");
    CUINpcBanker* bank = CUINpcBanker::Find();
    if (body.empty() || !bank) return 0;
    if (body[0] != 0) {
        CUINpcBanker::PrintBankError(body[0]);
        return 0;
    }
    // Six more cells, within the window's own.
    bank->SetSlotCount(bank->GetSlotCount() + 6);
    return 0;
}

int Unflat_1D13(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 8, "bank money");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    if (CUINpcBanker* bank = CUINpcBanker::Find()) bank->SetMoney(BankU64(r, 0));
    return 0;
}

int Unflat_1D14(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 3, "bank move");
    if (CUINpcBanker* bank = BankMoveReply(body)) bank->MoveBankItem(body[1], body[2]);
    return 0;
}

int Unflat_1D15(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 9, "bank split");
    if (CUINpcBanker* bank = BankMoveReply(body)) {
        ByteReader r(body.data(), body.size());
        r.Seek(1);
        const uint32_t newId = r.U32();
        bank->SplitBankItem(newId, body[5], body[6], body[7], body[8]);
    }
    return 0;
}

int Unflat_1D16(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 5, "bank merge");
    if (CUINpcBanker* bank = BankMoveReply(body)) bank->MergeBankItems(body[1], body[2], body[3], body[4]);
    return 0;
}

int Unflat_1D17(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 3, "bank swap");
    if (CUINpcBanker* bank = BankMoveReply(body)) bank->SwapBankItems(body[1], body[2]);
    return 0;
}

int RegisterBankMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1D12, nullptr, nullptr, "Unflat_1D12", Unflat_1D12},
        {0x1D13, nullptr, nullptr, "Unflat_1D13", Unflat_1D13},
        {0x1D14, nullptr, nullptr, "Unflat_1D14", Unflat_1D14},
        {0x1D15, nullptr, nullptr, "Unflat_1D15", Unflat_1D15},
        {0x1D16, nullptr, nullptr, "Unflat_1D16", Unflat_1D16},
        {0x1D17, nullptr, nullptr, "Unflat_1D17", Unflat_1D17},
        {0x1D2A, nullptr, nullptr, "Unflat_1D2A", Unflat_1D2A},
        {0x1D2B, nullptr, nullptr, "Unflat_1D2B", Unflat_1D2B},
        {0x1448, nullptr, nullptr, "Unflat_1448", Unflat_1448},
        {0x1449, nullptr, nullptr, "Unflat_1449", Unflat_1449},
    };
    return RegisterMessageFunctions(kFunctions);
}
