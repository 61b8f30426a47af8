#include "windows/market/CUIConsignmentSellMgr.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "core/ByteReader.h"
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
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kMarketChatKind = 6;
constexpr int32_t kMarketAttrGrade = 1;
constexpr int32_t kMarketAttrRowValue = 5;
constexpr int32_t kMarketAttrStack = 9;

CUIConsignmentSellMgr* g_pConsignmentMarket = nullptr;

std::string MarketText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

void MarketLine(const std::string& text) {
    Services().Chat().AddSystemMessage(text.c_str(), kMarketChatKind);
}

void MarketClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

HalixItemSlotManager* MarketSlots() {
    return HalixItemSlotManager::GetLocal();
}

}  // namespace

CUIConsignmentSellSearchedItem::CUIConsignmentSellSearchedItem() = default;
CUIConsignmentSellSearchedItem::~CUIConsignmentSellSearchedItem() = default;

// ---- the shared page ----

CUIConsignmentPage::CUIConsignmentPage(int32_t id, CUIConsignmentSellMgr* market, int capacity)
    : CUIBase(id), m_pMarket(market), m_Listings(static_cast<size_t>(capacity)) {}

CUIConsignmentPage::~CUIConsignmentPage() {
    DeleteListings();
}

const CUIConsignmentSellSearchedItem* CUIConsignmentPage::GetListing(int index) const {
    return index >= 0 && index < GetCapacity() ? m_Listings[static_cast<size_t>(index)].get() : nullptr;
}

void CUIConsignmentPage::SetListing(int index, std::unique_ptr<CUIConsignmentSellSearchedItem> listing) {
    if (index < 0 || index >= GetCapacity()) return;
    m_Listings[static_cast<size_t>(index)] = std::move(listing);
}

void CUIConsignmentPage::DeleteListings() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    for (std::unique_ptr<CUIConsignmentSellSearchedItem>& listing : m_Listings) {
        if (listing && listing->item && mouse) mouse->ForgetItem(listing->item.get());
        listing.reset();
    }
}

void CUIConsignmentPage::Update(float /*elapsedSeconds*/) {
    if (m_pMarket && !m_pMarket->IsNpcInRange()) m_pMarket->RequestCloseMarket();
}

bool CUIConsignmentPage::OnMouseMove() {
    CUIControlBase* title = GetControl(0);
    if (title && title->m_Pressed && m_pMarket) {
        const InputDeviceClass* input = InputDeviceClass::GetInstance();
        if (input)
            m_pMarket->SetRect(input->GetMouseX() - m_DragX, input->GetMouseY() - m_DragY, m_Width, m_Height);
    }
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    return CUIBase::IsMouseOver();
}

bool CUIConsignmentPage::GrabOrHover(int index) {
    if (index != 0) return false;
    GrabWindow(*this, m_DragX, m_DragY);
    return true;
}

void CUIConsignmentPage::DrawItemIcon(HalixItem* item, int control) {
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CUIControlBase* button = GetControl(control);
    if (!item || !button || !catalogue) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
        batcher.DrawTexture(icon, button->m_X, button->m_Y, 2);
    if (FontClass* fonts = FontClass::GetInstance(); fonts && item->GetAttribute(kMarketAttrStack) > 1) {
        const RECT rect{button->m_X + 2, button->m_Y + 22, button->m_X + 32, button->m_Y + 32};
        fonts->PutStringToRect(2, rect, 1, 0xFFFFFFFF, 2, "%d", item->GetAttribute(kMarketAttrStack));
    }
}

// ---- the register page ----

CUIConsignmentRegisteItem::CUIConsignmentRegisteItem(CUIConsignmentSellMgr* market)
    : CUIConsignmentPage(kWindowId, market, kListings) {
    if (!LoadCountedLayout(*this, "Trade_Consignment_2.ui", kControlCount)) return;
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kPriceEdit))) {
        edit->m_EditStyle = 2;
        edit->CreateEditControl(2, edit->m_X, edit->m_Y, edit->m_Width, edit->m_Height, 30);
    }
}

HalixItem* CUIConsignmentRegisteItem::GetRegisterItem() const {
    HalixItemSlotManager* slots = MarketSlots();
    return slots && !m_RegisterItem.IsNull() ? slots->FindItemByID2(m_RegisterItem) : nullptr;
}

void CUIConsignmentRegisteItem::SetRegisterItem(HalixItem* item) {
    if (!item || !m_RegisterItem.IsNull()) return;
    m_RegisterItem = item->GetID();
    m_RegisterPrice = 0;
}

void CUIConsignmentRegisteItem::SetPriceText(const std::string& text) {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kPriceEdit));
    if (EditControlClass* input = edit ? edit->GetEditControl() : nullptr) input->SetText(text.c_str());
}

int64_t CUIConsignmentRegisteItem::ReadPrice() const {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kPriceEdit));
    const EditControlClass* input = edit ? edit->GetEditControl() : nullptr;
    if (!input) return 0;
    char text[EditTextInputClass::kTextBytes] = {};
    input->GetText(text);
    return CUIItemCountInput::ParseCount(text);
}

int64_t CUIConsignmentRegisteItem::FeeFor(int64_t price) {
    const int64_t fee = price / 20;
    return fee < 1 ? 1 : fee;
}

void CUIConsignmentRegisteItem::RequestList() {
    CUIConsignmentSellMgr::SendListRequest(CUIConsignmentSellMgr::kListKindRegistered);
}

void CUIConsignmentRegisteItem::EndRequest() {
    // Only a request this page sent holds the item slot manager.
    if (m_Pending)
        if (HalixItemSlotManager* slots = MarketSlots()) slots->ReleaseRequest();
    m_Pending = 0;
}

void CUIConsignmentRegisteItem::ClearList() {
    DeleteListings();
    for (int k = 0; k < kRows; ++k)
        for (int field = 1; field < kRowStride; ++field)
            SetControlText(*this, kFirstRow + kRowStride * k + field, "");
    if (!m_Pending) {
        if (HalixItem* item = GetRegisterItem()) item->SetInUse(false);
        m_RegisterItem = HalixID2();
    }
    m_Fee = 0;
    m_Selected = -1;
}

void CUIConsignmentRegisteItem::SetRegisteredCount(int count) {
    m_RegisteredCount = count;
    int present = 0;
    for (const auto& listing : m_Listings) present += listing ? 1 : 0;
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScrollBar))) {
        bar->SetRange(0, present, kRows, 0);
        bar->Arrange();
    }
}

void CUIConsignmentRegisteItem::ReportError(int32_t code) {
    int32_t text = 0;
    if (code == 1) text = 2500;
    if (code == 6) text = 2505;
    if (code == 7) text = 2506;
    if (code == 8) text = 2507;
    if (code == 9) text = 2516;
    if (code == 13) text = 2517;
    if (code == 14) text = 2518;
    if (code == 16) text = 3451;
    if (text == 0) {
        MarketLine("UnDefine error : " + std::to_string(code));
        return;
    }
    MarketLine(MarketText(text));
    if (code == 1) Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice23.wav");
}

void CUIConsignmentRegisteItem::OnRegisterOk() {
    HalixItemSlotManager* slots = MarketSlots();
    if (HalixItem* item = GetRegisterItem(); item && slots)
        slots->DeleteSlotItem(item, __LINE__, __FILE__, "Delete Consign Registing Item");
    m_RegisterItem = HalixID2();
    EndRequest();
    MarketLine(MarketText(90001));
    m_Fee = 0;
    RequestList();
}

void CUIConsignmentRegisteItem::OnRegisterFailed(int32_t code) {
    if (HalixItem* item = GetRegisterItem()) item->SetInUse(false);
    m_RegisterItem = HalixID2();
    EndRequest();
    m_Fee = 0;
    if (code == 7)
        ReportError(1);
    else
        MarketLine(MarketText(code == 94 ? 3451 : 2517));
    RequestList();
}

void CUIConsignmentRegisteItem::OnCancelOk() {
    EndRequest();
    const CUIConsignmentSellSearchedItem* listing = GetListing(m_Selected);
    if (listing) {
        MarketLine((listing->item ? listing->item->GetItemName() : std::string()) + MarketText(2506));
        SetListing(m_Selected, nullptr);
        m_Selected = -1;
    } else {
        MarketLine(MarketText(2506));
    }
    RequestList();
}

void CUIConsignmentRegisteItem::OnCancelFailed(int32_t code) {
    EndRequest();
    MarketLine(MarketText(code == 94 ? 3451 : 2517));
    RequestList();
}

void CUIConsignmentRegisteItem::Show() {
    RequestList();
    CUIBase::Show();
}

void CUIConsignmentRegisteItem::Hide() {
    CUIBase::Hide();
    ClearList();
}

bool CUIConsignmentRegisteItem::DropOnSlot() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItemSlotManager* slots = MarketSlots();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!held || !slots || slots->IsRequestPending() || m_Pending) return false;
    if (catalogue && catalogue->IsCursorItemBound()) return false;
    if ((held->GetID().m_Type >> 16) == 62 && held->GetOption(47) != 0) {
        MarketLine(MarketText(1004));
        return false;
    }
    CUIControlBase* slot = GetControl(kRegisterSlot);
    if (!slot || !slot->OnLButtonUpInside() || !m_RegisterItem.IsNull() || held->GetInven() == 0)
        return false;
    const int32_t grade = held->GetAttribute(kMarketAttrGrade);
    if (grade == 5 || grade == 9 || grade == 10 || grade == 12 || grade == 14 || grade == 18 || grade == 19) {
        MarketLine(MarketText(1004));
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice04.wav");
        return false;
    }
    if (held->IsInUse()) return false;
    SetRegisterItem(held);
    held->SetInUse(true);
    mouse->ResetHeld();
    return true;
}

void CUIConsignmentRegisteItem::PressControl(int index) {
    HalixItemSlotManager* slots = MarketSlots();
    if (index >= kFirstRow && index < kFirstRow + kRows * kRowStride) {
        const auto* bar = dynamic_cast<const CUIControlScrollBar*>(GetControl(kScrollBar));
        m_Selected = (bar ? bar->m_Position : 0) + (index - kFirstRow) / kRowStride;
        return;
    }
    MarketClick();
    if (index == kClose) {
        if (!m_Pending && m_pMarket) m_pMarket->RequestCloseMarket();
    } else if (index == kSearchTab || index == kStorageTab) {
        if (m_pMarket)
            m_pMarket->ShowPage(index == kSearchTab ? CUIConsignmentSellMgr::kSearchPageId
                                                    : CUIConsignmentStorage::kWindowId);
    } else if (index == kRegisterButton) {
        HalixItem* item = GetRegisterItem();
        if (!item || m_Pending || !slots) return;
        if (m_RegisteredCount >= kListings) {
            MarketLine(MarketText(2507));
            return;
        }
        const int64_t price = ReadPrice();
        if (price <= 0) {
            MarketLine(MarketText(2516));
            return;
        }
        m_RegisterPrice = price;
        uint8_t body[18];
        const auto bits = static_cast<uint64_t>(price);
        const uint32_t words[2] = {item->GetID().m_Type, item->GetID().m_ID};
        for (int w = 0; w < 2; ++w)
            for (int i = 0; i < 4; ++i) body[4 * w + i] = static_cast<uint8_t>(words[w] >> (8 * i));
        body[8] = static_cast<uint8_t>(item->GetInven());
        body[9] = static_cast<uint8_t>(item->GetSlot());
        for (int i = 0; i < 8; ++i) body[10 + i] = static_cast<uint8_t>(bits >> (8 * i));
        if (slots->SendPlainRequest(kRegisterMessage, body, sizeof body)) m_Pending = 1;
    } else if (index == kCancelButton) {
        const CUIConsignmentSellSearchedItem* listing = GetListing(m_Selected);
        if (!listing || !listing->item || !slots || slots->IsRequestPending()) return;
        uint8_t body[8];
        const uint32_t words[2] = {listing->item->GetID().m_Type, listing->item->GetID().m_ID};
        for (int w = 0; w < 2; ++w)
            for (int i = 0; i < 4; ++i) body[4 * w + i] = static_cast<uint8_t>(words[w] >> (8 * i));
        if (slots->SendPlainRequest(kCancelMessage, body, sizeof body)) m_Pending = 1;
    }
}

bool CUIConsignmentRegisteItem::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (control && control->OnLButtonUp()) {
            PressControl(i);
            return true;
        }
        if (i == kRegisterSlot && DropOnSlot()) return true;
    }
    return false;
}

bool CUIConsignmentRegisteItem::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    GrabOrHover(index);
    return index >= 0;
}

bool CUIConsignmentRegisteItem::OnMouseWheel(int delta) {
    CUIControlBase* bar = GetControl(kScrollBar);
    return bar && bar->OnMouseWheel(delta);
}

void CUIConsignmentRegisteItem::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    DrawControl(GetControl(kPriceEdit));
    m_Fee = FeeFor(ReadPrice());
    std::string fee;
    FontClass::FormatMoney(fee, m_Fee);
    SetControlText(*this, kFeeText, fee);
    SetControlText(*this, kHoursText, "24");
    for (int i = 0; i < GetControlCount(); ++i)
        if (i != kPriceEdit) DrawControl(GetControl(i));
    DrawItemIcon(GetRegisterItem(), kRegisterSlot);
    const auto* bar = dynamic_cast<const CUIControlScrollBar*>(GetControl(kScrollBar));
    const int first = bar ? bar->m_Position : 0;
    for (int k = 0; k < kRows; ++k) {
        const CUIConsignmentSellSearchedItem* listing = GetListing(first + k);
        const CItemScript* script =
            listing && listing->item ? listing->item->GetItemScript(__LINE__, __FILE__) : nullptr;
        if (!script) break;
        const int base = kFirstRow + kRowStride * k;
        DrawItemIcon(listing->item.get(), base);
        if (first + k == m_Selected)
            if (CUIControlBase* button = GetControl(base))
                if (CUIControlBase* mark = button->GetChild(1)) mark->Draw();
        std::string price;
        FontClass::FormatMoney(price, listing->price);
        char time[32];
        if (listing->minutes > 0)
            std::snprintf(time, sizeof time, "%dh %dm", listing->minutes / 60, listing->minutes % 60);
        else
            std::snprintf(time, sizeof time, "overtime");
        SetControlText(*this, base + 1, script->m_Name);
        SetControlText(*this, base + 2, std::to_string(listing->item->GetAttribute(kMarketAttrRowValue)));
        SetControlText(*this, base + 3, price);
        SetControlText(*this, base + 4, time);
    }
}

// ---- the storage page ----

CUIConsignmentStorage::CUIConsignmentStorage(CUIConsignmentSellMgr* market)
    : CUIConsignmentPage(kWindowId, market, kListings) {
    LoadCountedLayout(*this, "Trade_Consignment_3.ui", kControlCount);
}

void CUIConsignmentStorage::ClearList() {
    DeleteListings();
    for (int k = 0; k < kListings; ++k) SetControlText(*this, kFirstEntry + 2 * k + 1, "");
    m_Money = 0;
    m_EntryCount = 0;
    m_TakeAll = 0;
    m_TakeNext = 0;
}

void CUIConsignmentStorage::RemoveEntry(int index) {
    if (index < 0 || index >= m_EntryCount || index >= kListings) return;
    SetListing(index, nullptr);
    SetControlText(*this, kFirstEntry + 2 * index + 1, "");
    --m_EntryCount;
}

void CUIConsignmentStorage::RequestList() {
    CUIConsignmentSellMgr::SendListRequest(CUIConsignmentSellMgr::kListKindStorage);
}

void CUIConsignmentStorage::ReportError(int32_t code) {
    switch (code) {
        case 10:
            MarketLine(MarketText(2511));
            break;
        case 11:
            MarketLine(MarketText(2508));
            MarketLine(MarketText(2510));
            break;
        case 12:
            MarketLine(MarketText(2509));
            MarketLine(MarketText(2510));
            break;
        case 13:
            MarketLine(MarketText(2517));
            break;
        case 14:
            MarketLine(MarketText(2518));
            break;
        case 17:
            MarketLine(MarketText(5610));
            break;
        default:
            MarketLine(MarketText(2509));
            break;
    }
}

std::string CUIConsignmentStorage::TimeText(int32_t minutes) {
    if (minutes <= 0) return "overtime";
    char text[128];
    std::snprintf(text, sizeof text, "%d%s %d%s", minutes / 1440, MarketText(111002).c_str(),
                  (minutes / 60) % 24, MarketText(600024).c_str());
    return text;
}

HalixItem* CUIConsignmentStorage::HoldEntry(int index, bool withSound) {
    const CUIConsignmentSellSearchedItem* listing = GetListing(index);
    HalixItem* item = listing ? listing->item.get() : nullptr;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CItemScript* script = item && catalogue ? catalogue->FindScript(item->GetID().m_Type) : nullptr;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!script || !mouse) return nullptr;
    if (withSound && !script->m_Sound1.empty())
        Services().Sound().PlayInterfaceSound(script->m_Sound1.c_str());
    mouse->PickUpItem(item, CMouseHandler::kHeldConsignmentItem);
    mouse->SetSourceSlot(item->GetSlot());
    if (withSound)
        if (CMouseCursor* cursor = CMouseCursor::GetInstance())
            cursor->SetCursorImage(catalogue->GetItemIconNoLog(item));
    return item;
}

// The last entry held, sent and let go; false (the take-all over) when it cannot go.
bool CUIConsignmentStorage::SendLastEntry() {
    HalixItemSlotManager* slots = MarketSlots();
    HalixItem* item = HoldEntry(m_EntryCount - 1, false);
    if (!item) {
        MarketLine(MarketText(2509));
        MarketLine(MarketText(2510));
        return false;
    }
    const bool sent = slots && slots->TryMoveItemFromConsignStorage(item);
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ResetHeld();
    return sent;
}

void CUIConsignmentStorage::OnWithdrawItemOk() {
    if (!m_TakeAll) {
        RequestList();
        return;
    }
    RemoveEntry(m_EntryCount - 1);
    if (m_EntryCount > 0 && GetListing(m_EntryCount - 1)) {
        m_TakeNext = 1;
        return;
    }
    m_TakeAll = 0;
    RequestList();
}

void CUIConsignmentStorage::OnWithdrawItemFailed(int32_t code) {
    m_TakeAll = 0;
    m_TakeNext = 0;
    ReportError(code);
}

void CUIConsignmentStorage::OnWithdrawMoneyFailed() {
    MarketLine(MarketText(2508));
    MarketLine(MarketText(2510));
}

void CUIConsignmentStorage::Update(float elapsedSeconds) {
    CUIConsignmentPage::Update(elapsedSeconds);
    if (!m_TakeNext) return;
    m_TakeNext = 0;
    if (!m_TakeAll) return;
    if (!SendLastEntry()) {
        m_TakeAll = 0;
        RequestList();
    }
}

void CUIConsignmentStorage::Show() {
    RequestList();
    CUIBase::Show();
}

void CUIConsignmentStorage::Hide() {
    CUIBase::Hide();
    ClearList();
}

bool CUIConsignmentStorage::OnLButtonDown() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index < 0) return false;
    GrabOrHover(index);
    if (index == kTakeAllButton) {
        if (m_EntryCount == 0) {
            ReportError(10);
        } else if (!m_TakeAll) {
            m_TakeAll = SendLastEntry() ? 1 : 0;
        }
    } else if (index >= kFirstEntry && index < kFirstEntry + 2 * kListings &&
               (index - kFirstEntry) % 2 == 0) {
        HoldEntry((index - kFirstEntry) / 2, true);
    } else if (index == kWithdrawButton) {
        if (m_Money > 0) {
            uint8_t body[8];
            const auto bits = static_cast<uint64_t>(m_Money);
            for (int i = 0; i < 8; ++i) body[i] = static_cast<uint8_t>(bits >> (8 * i));
            SendItemMessage(kMoneyMessage, body, sizeof body);
        } else {
            MarketLine(MarketText(2517));
        }
    }
    return true;
}

bool CUIConsignmentStorage::OnLButtonDblClk() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (index < kFirstEntry || index >= kFirstEntry + 2 * kListings || (index - kFirstEntry) % 2 != 0)
        return false;
    HalixItem* item = HoldEntry((index - kFirstEntry) / 2, true);
    if (!item) return false;
    if (HalixItemSlotManager* slots = MarketSlots()) slots->TryMoveItemFromConsignStorage(item);
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ResetHeld();
    return true;
}

bool CUIConsignmentStorage::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    if (index == kClose || index == kSearchTab || index == kRegisterTab) MarketClick();
    if (index == kClose && m_pMarket) m_pMarket->RequestCloseMarket();
    if ((index == kSearchTab || index == kRegisterTab) && m_pMarket)
        m_pMarket->ShowPage(index == kSearchTab ? CUIConsignmentSellMgr::kSearchPageId
                                                : CUIConsignmentRegisteItem::kWindowId);
    return true;
}

void CUIConsignmentStorage::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    for (int k = 0; k < kListings; ++k) {
        const CUIConsignmentSellSearchedItem* listing = GetListing(k);
        if (!listing) break;
        DrawItemIcon(listing->item.get(), kFirstEntry + 2 * k);
        SetControlText(*this, kFirstEntry + 2 * k + 1, TimeText(listing->minutes));
    }
    std::string money;
    FontClass::FormatMoney(money, m_Money);
    SetControlText(*this, kMoneyText, money);
}

// ---- the market window ----

CUIConsignmentSellMgr::CUIConsignmentSellMgr(CUIWindowMgr* windows)
    : CUIBase(kWindowId), m_pWindows(windows) {
    g_pConsignmentMarket = this;
    m_pRegister = std::make_unique<CUIConsignmentRegisteItem>(this);
    m_pStorage = std::make_unique<CUIConsignmentStorage>(this);
}

CUIConsignmentSellMgr::~CUIConsignmentSellMgr() {
    if (g_pConsignmentMarket == this) g_pConsignmentMarket = nullptr;
}

CUIConsignmentSellMgr* CUIConsignmentSellMgr::Find() {
    return g_pConsignmentMarket;
}

bool CUIConsignmentSellMgr::IsNpcInRange() const {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    const SceneGraphEntity* npc = scene && !m_Npc.IsNull() ? scene->FindEntity(m_Npc) : nullptr;
    const auto* entity = dynamic_cast<const NetEntityClass2*>(npc);
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!entity || !player) return false;
    const D3DXVECTOR3 a = entity->GetPosition(), b = player->GetPosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kNpcRange;
}

void CUIConsignmentSellMgr::RequestCloseMarket() {
    if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
}

bool CUIConsignmentSellMgr::SendListRequest(int kind) {
    const auto byte = static_cast<uint8_t>(kind);
    return SendItemMessage(kListMessage, &byte, 1) == 0;
}

void CUIConsignmentSellMgr::ShowPage(int32_t id) {
    CUIBase* page = id == CUIConsignmentRegisteItem::kWindowId ? static_cast<CUIBase*>(m_pRegister.get())
                    : id == CUIConsignmentStorage::kWindowId   ? static_cast<CUIBase*>(m_pStorage.get())
                                                               : nullptr;
    if (!page || page == m_pCurrent) return;
    if (m_pCurrent) m_pCurrent->Hide();
    m_pCurrent = page;
    page->Show();
}

void CUIConsignmentSellMgr::RequestConsignList() {
    if (m_pStorage) m_pStorage->SetMoney(0);
    SendListRequest(kListKindStorage);
}

void CUIConsignmentSellMgr::OnListResult(const std::vector<uint8_t>& body) {
    if (body.size() < kListSize) return;
    const int kind = body[1];
    CUIConsignmentPage* page = nullptr;
    if (kind == kListKindRegistered && m_pCurrent == m_pRegister.get()) page = m_pRegister.get();
    if (kind == kListKindStorage && m_pCurrent == m_pStorage.get()) page = m_pStorage.get();
    if (!page) {
        MarketLine(GameText(2517) ? MarketText(2517) : "Failed!!");
        return;
    }
    ByteReader r(body.data(), body.size());
    const int count = body[10] < kListEntries ? body[10] : kListEntries;
    if (body[10] > page->GetCapacity())
        ClientLog("consignment: list of %d entries for a page of %d; the rest ignored", body[10],
                  page->GetCapacity());
    if (page == m_pRegister.get()) m_pRegister->ClearList();
    if (page == m_pStorage.get()) {
        m_pStorage->ClearList();
        r.Seek(2);
        const uint64_t low = r.U32();
        const uint64_t high = r.U32();
        m_pStorage->SetMoney(static_cast<int64_t>((high << 32) | low));
    }
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    int stored = 0;
    for (int i = 0; i < count && i < page->GetCapacity(); ++i) {
        const size_t at = 11 + static_cast<size_t>(i) * kEntrySize;
        auto listing = std::make_unique<CUIConsignmentSellSearchedItem>();
        if (catalogue) listing->item.reset(catalogue->CreateItemFromGR(ReadItemRecordAt(r, at)));
        r.Seek(at + 55);
        const int32_t minutes = r.I32();
        const uint64_t low = r.U32();
        const uint64_t high = r.U32();
        listing->minutes = minutes < 0 ? 0 : minutes;
        listing->price = static_cast<int64_t>((high << 32) | low);
        page->SetListing(i, std::move(listing));
        ++stored;
    }
    if (page == m_pRegister.get()) m_pRegister->SetRegisteredCount(stored);
    if (page == m_pStorage.get()) m_pStorage->SetEntryCount(stored);
}

void CUIConsignmentSellMgr::Show() {
    CUIBase::Show();
    Services().Sound().PlayInterfaceSound("openwindow.wav");
    // The search page is not built: the market opens on its register page.
    m_pCurrent = nullptr;
    ShowPage(CUIConsignmentRegisteItem::kWindowId);
}

void CUIConsignmentSellMgr::Hide() {
    if (m_pCurrent) {
        Services().Sound().PlayInterfaceSound("openwindow.wav");
        m_pCurrent->Hide();
        m_pCurrent = nullptr;
    }
    CUIBase::Hide();
}

void CUIConsignmentSellMgr::Update(float elapsedSeconds) {
    if (!IsNpcInRange()) RequestCloseMarket();
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CUIConsignmentSellMgr::Draw() {
    if (m_pCurrent) m_pCurrent->Draw();
}

bool CUIConsignmentSellMgr::OnLButtonDown() {
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CUIConsignmentSellMgr::OnLButtonUp() {
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

bool CUIConsignmentSellMgr::OnLButtonDblClk() {
    return m_pCurrent && m_pCurrent->OnLButtonDblClk();
}

bool CUIConsignmentSellMgr::OnMouseMove() {
    return m_pCurrent && m_pCurrent->OnMouseMove();
}

bool CUIConsignmentSellMgr::OnMouseWheel(int delta) {
    return m_pCurrent && m_pCurrent->OnMouseWheel(delta);
}

bool CUIConsignmentSellMgr::IsMouseOver() {
    return m_pCurrent && m_pCurrent->IsMouseOver();
}

void CUIConsignmentSellMgr::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    for (CUIBase* page :
         {static_cast<CUIBase*>(m_pRegister.get()), static_cast<CUIBase*>(m_pStorage.get())}) {
        if (!page) continue;
        page->SetPosition(m_X, m_Y);
        page->ArrangeControls();
    }
}

// ---- read functions ----

int Unflat_1D19(CPacketReader* reader) {
    const std::vector<uint8_t> body =
        ReadItemReplyBody(reader, CUIConsignmentSellMgr::kListSize, "consignment list");
    CUIConsignmentSellMgr* market = CUIConsignmentSellMgr::Find();
    if (body.empty() || !market || body[0] != 0) return 0;
    market->OnListResult(body);
    return 0;
}

int Unflat_1D1A(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 18, "consignment register");
    CUIConsignmentSellMgr* market = CUIConsignmentSellMgr::Find();
    CUIConsignmentRegisteItem* page = market ? market->GetRegisterPage() : nullptr;
    if (body.empty() || !page) return 0;
    if (body[0] == 0)
        page->OnRegisterOk();
    else
        page->OnRegisterFailed(body[0]);
    return 0;
}

int Unflat_1D1B(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 9, "consignment cancel");
    CUIConsignmentSellMgr* market = CUIConsignmentSellMgr::Find();
    CUIConsignmentRegisteItem* page = market ? market->GetRegisterPage() : nullptr;
    if (body.empty() || !page) return 0;
    if (body[0] == 0)
        page->OnCancelOk();
    else
        page->OnCancelFailed(body[0]);
    return 0;
}

int Unflat_1D1E(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 1, "consignment money");
    CUIConsignmentSellMgr* market = CUIConsignmentSellMgr::Find();
    if (body.empty() || !market) return 0;
    if (body[0] == 0)
        market->RequestConsignList();
    else if (CUIConsignmentStorage* storage = market->GetStoragePage())
        storage->OnWithdrawMoneyFailed();
    return 0;
}

int RegisterConsignmentMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1D19, nullptr, nullptr, "Unflat_1D19", Unflat_1D19},
        {0x1D1A, nullptr, nullptr, "Unflat_1D1A", Unflat_1D1A},
        {0x1D1B, nullptr, nullptr, "Unflat_1D1B", Unflat_1D1B},
        {0x1D1E, nullptr, nullptr, "Unflat_1D1E", Unflat_1D1E},
    };
    return RegisterMessageFunctions(kFunctions);
}
