/*
 * Runs one tab of a merchant window: a scrolling grid of the NPC's goods whose clicks become buy
 * and sell requests. A press on a cell selects goods by page, slot and id; BuySelected then buys a
 * single item at once or opens the count box, whose answer Update collects in a later frame. While
 * the discount flag is set, both ways lead to the discount box, and its confirmation in
 * OnLButtonUp sends the request. The tab keeps no pointer to goods or NPC but looks them up by key
 * each time, and Update closes the shop when the NPC is gone or too far away.
 */
#include "windows/npc/CNpcTradeBase.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "core/ServiceHub.h"
#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "item/CInventorySlotManager.h"
#include "item/CNpcShopPages.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "net/CDisposer.h"
#include "tables/CItemScript.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIDisCount.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/InputLocale.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/npc/CNpcTrade.h"
#include "windows/npc/CNpcTrader.h"
#include "windows/npc/NpcShopLinks.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kShopModeLabelFeature = 27;
constexpr uint32_t kNpcTaxFeature = 94;
constexpr int32_t kItemAttrUnitPrice = 3;
constexpr int kShopMessageKind = 6;
constexpr int32_t kNoMoneyText = 2300;
constexpr int32_t kCountCaptionText = 400003;
constexpr int32_t kDiscountTextBefore = 4009;
constexpr int32_t kDiscountTextAfter = 4010;
constexpr uint16_t kJapaneseLanguage = 0x11;
// Used when the table is missing or holds an unusable rate.
constexpr float kDefaultSurcharge = 1.3f;
constexpr const char* kNoMoneyVoice = "SystemVoice\\sys_voice23.wav";

// A missing table or text gives an empty string, so callers can join the result without a test.
std::string TradeText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

void TradeChat(const std::string& text) {
    Services().Chat().AddSystemMessage(text.c_str(), kShopMessageKind);
}

}  // namespace

int64_t CNpcTradeBase::PlayerMoney() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    if (!stats) return 0;
    // Clamped rather than cast: an amount above the signed maximum would turn negative and make
    // everything look too expensive.
    return stats->m_Money > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
               ? std::numeric_limits<int64_t>::max()
               : static_cast<int64_t>(stats->m_Money);
}

// A refused count must never look affordable through a wrap.
int64_t CNpcTradeBase::CostOf(int64_t count, int64_t price) {
    if (count <= 0 || price <= 0) return 0;
    // Dividing first finds the overflow without causing it. At price 3 the largest count that
    // still multiplies is 3074457345618258602; one more returns the maximum, which exceeds any
    // smaller purse.
    if (count > std::numeric_limits<int64_t>::max() / price) return std::numeric_limits<int64_t>::max();
    return count * price;
}

namespace {

// Writes the low byte first whatever the machine's byte order: 0x00050012 becomes 12 00 05 00.
// Going byte by byte also allows offsets that are not multiples of four.
void TradePutU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

std::pair<int, int> TradeMouse() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? std::pair<int, int>{input->GetMouseX(), input->GetMouseY()} : std::pair<int, int>{0, 0};
}

void TradeDrawIcon(const HalixItem* item, int x, int y) {
    HalixItemManager* items = HalixItemManager::GetInstance();
    if (!items || !item) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* icon = batcher.GetTexture(items->GetItemIconHandle(item)))
        batcher.DrawTexture(icon, x, y, 2);
}

}  // namespace

CNpcTradeBase::CNpcTradeBase(CNpcTrader* merchant, const NpcTabTraits& traits)
    : CUIBase(traits.windowId), m_pTraits(&traits), m_pMerchant(merchant) {
    // A failed layout leaves the cell list empty and the scroll bar null, which is why later code
    // tests both.
    if (!LoadCountedLayout(*this, traits.layout, traits.controls)) return;
    for (int i = 0; i < kCellCount; ++i) m_Cells.push_back(GetControl(kFirstCell + i));
    m_pScrollBar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScrollBar));
    // The goods can be counted only when the shop already has an NPC; otherwise Show sets the
    // range.
    if (!ShopNpcKey().IsNull()) {
        RefreshScrollRange();
        m_FirstRow = 0;
    }
}

CNpcTradeBase::~CNpcTradeBase() {
    // Frees a coupon still lying in the discount box; without this its in-use mark would outlive
    // the tab.
    CancelDiscount();
}

const HalixID2& CNpcTradeBase::ShopNpcKey() const {
    // The method returns a reference, so the fallback key needs static storage. With a shop the
    // reference is to the shop's own key, which Hide resets.
    static const HalixID2 none;
    const CNpcTrade* shop = m_pMerchant ? m_pMerchant->GetShop() : nullptr;
    return shop ? shop->GetNpcKey() : none;
}

int32_t CNpcTradeBase::ShopMode() const {
    const CNpcTrade* shop = m_pMerchant ? m_pMerchant->GetShop() : nullptr;
    return shop ? shop->GetShopMode() : 0;
}

// Null when the scene, the key or the entity is missing, or when the entity is not a CNpc; callers
// treat all these alike.
CNpc* CNpcTradeBase::FindShopNpc() const {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    const HalixID2& key = ShopNpcKey();
    if (!scene || key.IsNull()) return nullptr;
    return dynamic_cast<CNpc*>(scene->FindEntity(key));
}

namespace {

const CInventorySlotManager* TradeGoods(CNpc* npc) {
    CNpcShopPages* shop = npc ? npc->GetShop() : nullptr;
    return shop ? shop->GetPages() : nullptr;
}

}  // namespace

CUIControlBase* CNpcTradeBase::GetCell(int index) const {
    return index >= 0 && index < static_cast<int>(m_Cells.size()) ? m_Cells[static_cast<size_t>(index)]
                                                                  : nullptr;
}

// The outputs are written only on success, so the caller must not read them after false.
bool CNpcTradeBase::ResolveGoodsSlot(int32_t index, int32_t* page, int32_t* slot) const {
    const CInventorySlotManager* goods = TradeGoods(FindShopNpc());
    if (!goods || index < 0 || index >= goods->GetSlotCount(m_pTraits->page)) return false;
    *page = m_pTraits->page;
    *slot = index;
    return true;
}

HalixItem* CNpcTradeBase::GetSelectedGoods() const {
    if (m_SelectedPage < 0 || m_SelectedSlot < 0) return nullptr;
    const CInventorySlotManager* goods = TradeGoods(FindShopNpc());
    if (!goods || m_SelectedSlot >= goods->GetSlotCount(m_SelectedPage)) return nullptr;
    HalixItem* item = goods->GetItem(m_SelectedPage, m_SelectedSlot);
    // The id is compared because the slot may hold other goods by now; a changed slot then reads
    // as no selection instead of buying the wrong item.
    return item && item->GetID() == m_SelectedId ? item : nullptr;
}

void CNpcTradeBase::SelectGoods(int32_t page, int32_t slot, HalixItem* goods) {
    m_SelectedPage = page;
    m_SelectedSlot = slot;
    m_SelectedId = goods ? goods->GetID() : HalixID2();
}

void CNpcTradeBase::ClearSelection() {
    m_SelectedPage = m_SelectedSlot = -1;
    m_SelectedId = HalixID2();
}

void CNpcTradeBase::RefreshScrollRange() {
    const CInventorySlotManager* goods = TradeGoods(FindShopNpc());
    const int count = goods ? goods->GetSlotCount(m_pTraits->page) : 0;
    // The added row makes room for a partly filled last one, since the division rounds down. With
    // no goods the range still has one row.
    if (m_pScrollBar) m_pScrollBar->SetRange(0, count / kColumns + 1, kVisibleRows, 0);
}

// The deferred form only asks the window manager to close; the close buttons use the immediate
// one. Without a manager the shop is hidden directly.
void CNpcTradeBase::CloseShopWindow(bool deferred) const {
    CNpcTrade* shop = m_pMerchant ? m_pMerchant->GetShop() : nullptr;
    CUIWindowMgr* windows = shop ? shop->GetWindows() : nullptr;
    if (!windows) {
        if (shop) shop->Hide();
        return;
    }
    if (deferred)
        windows->RequestCloseWindow(CNpcTrade::kWindowId);
    else
        windows->CloseWindowById(CNpcTrade::kWindowId);
}

void CNpcTradeBase::CloseCountInput() {
    if (m_pCountInput) m_pCountInput->Hide();
    m_pCountInput.reset();
}

bool CNpcTradeBase::OnLButtonDown() {
    m_HoveredId = HalixID2();
    // The count box gets the press first. If it declines, the tab's traits decide whether the
    // press ends here or goes on to the tab's controls.
    if (m_pCountInput) {
        if (m_pCountInput->OnLButtonDown()) return true;
        if (m_pTraits->countBoxBlocksPress) return false;
    } else if (m_pDiscount && m_pDiscount->OnLButtonDown()) {
        return true;
    }
    CUIControlBase* taken = nullptr;
    if (!GetLButtonDownControl(&taken) || !taken) return false;
    const int index = GetControlIndex(taken);
    if (index == kTitle) {
        const auto [mx, my] = TradeMouse();
        // Remembers where the title was grabbed: with the mouse at 250 and the window at 200 the
        // offset is 50, so a move to 260 puts the window at 210.
        m_GrabX = mx - m_X;
        m_GrabY = my - m_Y;
    } else if (index >= kFirstCell && index < kFirstCell + kCellCount) {
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        int32_t page = 0, slot = 0;
        // With a bag item on the mouse a cell press selects nothing; the release then offers that
        // item for sale. The goods index is the cell's number plus the cells of the rows scrolled
        // past.
        if (mouse && !mouse->HasHeldItem() &&
            ResolveGoodsSlot(index - kFirstCell + m_FirstRow * kColumns, &page, &slot)) {
            const CInventorySlotManager* goods = TradeGoods(FindShopNpc());
            if (HalixItem* item = goods ? goods->GetItem(page, slot) : nullptr) {
                if (const CItemScript* script = item->GetScript(); script && !script->m_Sound2.empty())
                    Services().Sound().PlayInterfaceSound(script->m_Sound2.c_str());
                // The mouse needs the goods together with their page, slot and NPC. The tab's own
                // selection is kept apart from it and outlives the release, since the buy button
                // works from it.
                mouse->SetHeldShopItem(item);
                mouse->SetSourcePage(page);
                mouse->SetSourceSlot(slot);
                mouse->SetSourceOwnerId(ShopNpcKey());
                SelectGoods(page, slot, item);
            }
        }
    } else if (index == kScrollBar && m_pScrollBar) {
        m_FirstRow = m_pScrollBar->m_Position;
    }
    return true;
}

bool CNpcTradeBase::OnLButtonUp() {
    m_HoveredId = HalixID2();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (m_pCountInput) {
        if (m_pCountInput->OnLButtonUp()) return true;
        // The trait works the other way round on release: a tab that blocks the press lets the
        // release through to its controls, and the others stop it here.
        if (!m_pTraits->countBoxBlocksPress) return false;
    } else if (m_pDiscount) {
        // A release the box does not take goes on to the tab's own controls.
        if (m_pDiscount->IsMouseOver()) {
            // Runs before the box handles the release, so a coupon dropped on the box is already
            // in place when the result is read.
            TakeCoupon();
            if (m_pDiscount->OnLButtonUp()) {
                // Result 1 is the confirmation and 2 the cancel. The money is checked again here,
                // as it may have changed while the box was open.
                if (m_pDiscount->GetResult() == 1) {
                    if (!CheckMoneyForCount()) {
                        CancelDiscount();
                    } else if (HasCoupon()) {
                        // A sent request has already given up its coupon in SendDiscountBuy; a
                        // failed one still holds it, and CancelDiscount frees it.
                        if (!SendDiscountBuy(m_Count)) CancelDiscount();
                    } else {
                        BuyWithoutCoupon(m_Count > 0 ? m_Count : 1);
                    }
                    CloseDiscountWindow();
                } else if (m_pDiscount->GetResult() == 2) {
                    CancelDiscount();
                }
                return true;
            }
        }
    } else if (HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr; held && held->GetInven() != 0) {
        // Reached only while neither box is open. The whole stack of the held bag item is offered,
        // wherever in the tab the button is released.
        NpcShopTrySell(ShopNpcKey(), held, mouse->m_SourcePage, mouse->m_SourceSlot, held->GetCurStack());
        return true;
    } else if (m_pScrollBar && m_pScrollBar->OnLButtonUp()) {
        m_FirstRow = m_pScrollBar->m_Position;
        return true;
    }

    if (HalixItem* shopItem = mouse ? mouse->GetHeldShopItem() : nullptr)
        if (const CItemScript* script = shopItem->GetScript(); script && !script->m_Sound1.empty())
            Services().Sound().PlayInterfaceSound(script->m_Sound1.c_str());
    CUIControlBase* taken = nullptr;
    GetLButtonUpControl(&taken);
    // A release over no control puts down what the mouse holds. A bag item uses up the release;
    // shop goods do not, so the caller may go on with it.
    if (!taken) {
        if (mouse && mouse->GetHeldItem()) {
            mouse->SetHeldItem(nullptr);
            return true;
        }
        if (mouse) mouse->SetHeldShopItem(nullptr);
        return false;
    }
    const int index = GetControlIndex(taken);
    const auto click = [] { Services().Sound().PlayInterfaceSound("click.wav"); };
    if (index == kClose1 || index == kClose2) {
        click();
        CloseShopWindow(false);
    } else if (index == kBuy) {
        click();
        BuySelected();
    } else if (index >= 0 && index == m_pTraits->tabControlA) {
        click();
        if (m_pMerchant) m_pMerchant->SelectTab(m_pTraits->tabCodeA);
    } else if (index >= 0 && index == m_pTraits->tabControlB) {
        click();
        if (m_pMerchant) m_pMerchant->SelectTab(m_pTraits->tabCodeB);
    } else if (index >= 0 && index == m_pTraits->discountControl) {
        click();
        // Set before the call, because BuySelected and later Update read it to choose the discount
        // box over a direct purchase.
        m_DiscountPurchase = 1;
        BuySelected();
    }
    return true;
}

bool CNpcTradeBase::OnMouseMove() {
    m_HoveredId = HalixID2();
    // An open box takes the move alone: no dragging, scrolling or hover change reaches the tab
    // below it.
    if (m_pCountInput) return m_pCountInput->OnMouseMove();
    if (m_pDiscount) return m_pDiscount->OnMouseMove();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (HalixItem* held = mouse ? mouse->GetHeldShopItem() : nullptr)
        if (CMouseCursor* cursor = CMouseCursor::GetInstance())
            if (HalixItemManager* items = HalixItemManager::GetInstance())
                cursor->SetCursorImage(items->GetItemIconNoLog(held));
    if (m_pScrollBar) {
        m_pScrollBar->OnMouseHover();
        m_FirstRow = m_pScrollBar->m_Position;
    }
    CUIControlBase* title = GetControl(kTitle);
    // The window follows the mouse while the title is pressed, keeping the grab offset. MoveShop
    // carries the snapped position on to the whole shop.
    if (title && title->m_Pressed) {
        auto [x, y] = TradeMouse();
        x -= m_GrabX;
        y -= m_GrabY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        m_X = x;
        m_Y = y;
        if (m_pMerchant) m_pMerchant->MoveShop(x, y);
    }
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return false;
}

bool CNpcTradeBase::OnMouseWheel(int delta) {
    if (!m_pScrollBar) return false;
    const bool taken = m_pScrollBar->OnMouseWheel(delta);
    m_FirstRow = m_pScrollBar->m_Position;
    return taken;
}

void CNpcTradeBase::BuySelected() {
    HalixItem* goods = GetSelectedGoods();
    if (!goods) return;
    m_Count = 1;
    const int32_t maxStack = goods->GetAttribute(kItemAttrMaxStack);
    // Goods that do not stack need no count and are checked against the price of one. For the
    // others Update checks the money once the count is known.
    if (maxStack == 1) {
        if (goods->GetAttribute(kItemAttrUnitPrice) > PlayerMoney()) {
            TradeChat(TradeText(kNoMoneyText));
            Services().Sound().PlaySystemVoice(kNoMoneyVoice);
        } else if (m_DiscountPurchase) {
            OpenDiscountWindow();
        } else {
            BuyWithoutCoupon(1);
        }
        return;
    }
    // OpenCountInput does nothing without this flag, so it has to be set first.
    m_CountPending = 1;
    OpenCountInput();
}

bool CNpcTradeBase::BuyWithoutCoupon(int64_t count) {
    HalixItem* goods = GetSelectedGoods();
    if (!goods) return false;
    // The request carries the count in one byte; a larger count would buy its low 8 bits.
    if (count > kMaxCountSent) {
        ShowTradeMessage(14);
        return false;
    }
    // The last argument tells the purchase that the shop is in mode 2, the surcharge shop.
    return NpcShopTryBuy(ShopNpcKey(), m_SelectedPage, m_SelectedSlot, goods->GetID().m_Type,
                         static_cast<int32_t>(count), ShopMode() == 2);
}

void CNpcTradeBase::OpenCountInput() {
    HalixItem* goods = GetSelectedGoods();
    if (!m_CountPending || !goods) return;
    CloseCountInput();
    const int32_t maxStack = goods->GetAttribute(kItemAttrMaxStack);
    const auto [mx, my] = TradeMouse();
    // A maximum stack of zero or less opens the box without an upper limit.
    m_pCountInput = std::make_unique<CUIItemCountInput>(this, mx, my, 32, 32, CUIItemCountInput::kDigitLimit,
                                                        maxStack >= 1, maxStack >= 1 ? maxStack : 0);
    char caption[512];
    std::snprintf(caption, sizeof(caption), "%s %d)", TradeText(kCountCaptionText).c_str(), maxStack);
    m_pCountInput->Reset(caption);
    m_pCountInput->Show();
    // Starts empty for Japanese input. Otherwise it repeats the last count if the same goods in
    // the same slot were bought before, and else starts at 1.
    if (GetInputLocale().GetPrimaryLanguage() == kJapaneseLanguage)
        m_pCountInput->SetEditText("");
    else if (goods->GetID() == m_LastGoodsId && m_SelectedSlot == m_LastGoodsSlot)
        m_pCountInput->SetEditNumber(m_LastCount);
    else
        m_pCountInput->SetEditText("1");
}

bool CNpcTradeBase::CheckMoneyForCount() {
    HalixItem* goods = GetSelectedGoods();
    if (!goods) return false;
    // A count that was never set is priced as one, matching what SendDiscountBuy sends.
    const int64_t count = m_Count > 0 ? m_Count : 1;
    if (CostOf(count, goods->GetAttribute(kItemAttrUnitPrice)) > PlayerMoney()) {
        ShowTradeMessage(7);
        return false;
    }
    return true;
}

void CNpcTradeBase::Update(float elapsedSeconds) {
    if (m_pCountInput) {
        m_pCountInput->Update(elapsedSeconds);
        // Result 1 is a confirmed count and 2 a cancel; other values leave the box open for the
        // next frame.
        const int32_t result = m_pCountInput->GetDialogResult();
        if (result == 1) {
            m_Count = m_pCountInput->m_Count;
            HalixItem* goods = GetSelectedGoods();
            if (m_Count <= 0) {
                ShowTradeMessage(40);
            } else if (m_CountPending && goods) {
                // The order decides which message appears: a zero count first, then a count above
                // the stack or the sendable limit, then missing money. Only a count that passes
                // all three is bought.
                if (m_Count > goods->GetAttribute(kItemAttrMaxStack) || m_Count > kMaxCountSent) {
                    ShowTradeMessage(14);
                } else if (!CheckMoneyForCount()) {
                } else if (m_DiscountPurchase) {
                    OpenDiscountWindow();
                } else {
                    // The next box starts at this count even when the item slots turn the purchase down.
                    m_LastGoodsId = goods->GetID();
                    m_LastGoodsSlot = m_SelectedSlot;
                    BuyWithoutCoupon(m_Count);
                    m_LastCount = static_cast<int32_t>(m_Count);
                }
            }
            // The box closes even when the count was refused, so another try begins at the buy
            // button.
            CloseCountInput();
            m_CountPending = 0;
        } else if (result == 2) {
            CloseCountInput();
            m_CountPending = 0;
            // Clears the discount flag as well; left set, the next ordinary purchase would open
            // the discount box.
            if (m_DiscountPurchase) CancelDiscount();
        }
    }
    const CNpc* npc = FindShopNpc();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // A missing NPC or player falls through to the closing code, the same as too great a distance,
    // which is measured in three dimensions.
    if (npc && player) {
        const D3DXVECTOR3 a = npc->GetPosition(), b = player->GetPosition();
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) <= kMaxNpcDistance) return;
    }
    CloseCountInput();
    // Only requests the close, since this code is itself running inside the update of the window
    // to be closed.
    CloseShopWindow(true);
    if (m_DiscountPurchase) CancelDiscount();
}

float CNpcTradeBase::GetShopSurchargeRate() {
    if (!g_pReservedDefTable) return kDefaultSurcharge;
    const float rate = g_pReservedDefTable->GetFloat(5, 8);
    // NaN, infinite and negative rates give way to the default; a rate of 0 is accepted.
    return std::isfinite(rate) && rate >= 0.0f ? rate : kDefaultSurcharge;
}

// Price of the whole stack on offer, with the surcharge applied before the tax. A single item at
// 33 with a rate of 1.5 gives 49.5, cut to 49; a tax of 10 percent adds 4, making 53. The
// affordability checks in this class work from the bare unit price.
int64_t CNpcTradeBase::ShownPrice() const {
    HalixItem* goods = GetSelectedGoods();
    if (!goods) return 0;
    int64_t price = CostOf(goods->GetCurStack(), goods->GetAttribute(kItemAttrUnitPrice));
    if (m_pTraits->plainPrice) return price;
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    if (features.IsEnabled(kShopModeLabelFeature) && ShopMode() == 2)
        price = static_cast<int64_t>(std::trunc(static_cast<double>(price) * GetShopSurchargeRate()));
    // The tax applies only to an NPC whose owner guild has a name, and it is reckoned on the price
    // after the surcharge.
    if (features.IsEnabled(kNpcTaxFeature))
        if (const CNpc* npc = FindShopNpc(); npc && !npc->GetOwnerGuildName().empty())
            price += price * npc->GetRateA() / 100;
    return price;
}

void CNpcTradeBase::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    CNpc* npc = FindShopNpc();
    if (!npc) return;
    const CInventorySlotManager* goods = TradeGoods(npc);
    const int32_t page = m_pTraits->page;
    const int slots = goods ? goods->GetSlotCount(page) : 0;
    HalixItem* hovered = nullptr;
    // Walks cells and goods together from the first visible row and stops at whichever runs out
    // first.
    for (int c = 0, i = m_FirstRow * kColumns; c < kCellCount && i < slots; ++c, ++i) {
        HalixItem* item = goods->GetItem(page, i);
        CUIControlBase* cell = GetCell(c);
        if (!item || !cell) continue;
        // The id stays set between frames while the mouse rests, because only mouse events and
        // Hide clear it; the tooltip therefore does not flicker off.
        if (cell->m_Hover) m_HoveredId = item->GetID();
        if (!m_HoveredId.IsNull() && item->GetID() == m_HoveredId) hovered = item;
        TradeDrawIcon(item, cell->m_X, cell->m_Y);
        if (item->GetCurStack() > 1)
            if (FontClass* fonts = FontClass::GetInstance()) {
                const RECT rect{cell->m_X + 2, cell->m_Y + 22, cell->m_X + 32, cell->m_Y + 32};
                fonts->PutStringToRect(2, rect, 1, 2, 2, "%d", item->GetCurStack());
            }
    }
    for (int i = 0; i < GetControlCount(); ++i)
        if (IsControlShown(i)) DrawControl(GetControl(i));
    if (HalixItem* selected = GetSelectedGoods()) {
        if (!selected->GetScript())
            HalixException(10, "pScript is null", "no function info", m_pTraits->source, __LINE__);
        std::string money;
        FontClass::FormatMoney(money, ShownPrice());
        if (auto* price = dynamic_cast<CUIControlTextBox*>(GetControl(kPriceBox))) price->SetText(money);
        const int first = m_FirstRow * kColumns;
        // The selection can be scrolled out of view, and the marker, child 1 of the cell, is drawn
        // only when its slot lies in the visible range.
        if (m_SelectedSlot >= first && m_SelectedSlot < first + kCellCount)
            if (CUIControlBase* cell = GetCell(m_SelectedSlot - first)) DrawControl(cell->GetChild(1));
    }
    DrawDiscountWindow();
    // Drawn last so that the tooltip lies over the icons, the controls and the discount box.
    if (HalixItemManager* catalogue = hovered ? HalixItemManager::GetInstance() : nullptr)
        catalogue->ShowItemToolTip(hovered, 0, 1, 0, 0, -1);
}

// Three consecutive labels stand for shop modes 0 to 2 and one of them is shown. With the first at
// 20, mode 2 shows 22 and hides 20 and 21. A mode outside that range shows all three, and a
// negative first label means the tab has none.
bool CNpcTradeBase::IsControlShown(int index) const {
    const int first = m_pTraits->firstLabel;
    if (first < 0 || index < first || index > first + 2) return true;
    const bool byMode =
        m_pTraits->labelsAlwaysByMode || CFeatureSwitch::Instance().IsEnabled(kShopModeLabelFeature);
    // Without the feature or the trait the label of mode 0 is shown, whatever the shop's mode.
    const int mode = byMode ? ShopMode() : 0;
    return mode < 0 || mode > 2 || index == first + mode;
}

void CNpcTradeBase::Show() {
    m_Visible = 1;
    m_FirstRow = 0;
    RefreshScrollRange();
}

void CNpcTradeBase::Hide() {
    m_Visible = 0;
    m_HoveredId = HalixID2();
    // Dropped so that no choice from this NPC is carried to the next. The last bought goods and
    // count are kept and can fill the next count box.
    ClearSelection();
    CloseCountInput();
    m_CountPending = 0;
    if (!m_pTraits->keepPriceOnHide)
        if (auto* price = dynamic_cast<CUIControlTextBox*>(GetControl(kPriceBox))) price->SetText("");
}

void CNpcTradeBase::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

bool CNpcTradeBase::IsMouseOver() {
    // The boxes open at the mouse and can reach beyond the tab's rectangle, so they are asked
    // before the tab's own area.
    if (m_pCountInput && m_pCountInput->IsMouseOver()) return true;
    if (m_pDiscount && m_pDiscount->IsMouseOver()) return true;
    const auto [mx, my] = TradeMouse();
    return IsPointInside(mx, my);
}

void CNpcTradeBase::OpenDiscountWindow() {
    // The old box goes first, so a failure below leaves no box with another item's text.
    m_pDiscount.reset();
    HalixItem* goods = GetSelectedGoods();
    if (!goods) return;
    const std::string before = TradeText(kDiscountTextBefore), after = TradeText(kDiscountTextAfter);
    const std::string name = goods->GetItemName();
    // An overlong message opens no box at all rather than a shortened one.
    if (before.size() + name.size() + after.size() >= 1000) return;
    m_pDiscount = std::make_unique<CUIDisCount>(CUIDisCount::kWindowId);
    m_pDiscount->SetMessage((before + " " + name + " " + after).c_str(), 13);
    const auto [mx, my] = TradeMouse();
    m_pDiscount->SetPosition(mx, my);
    m_pDiscount->Show();
}

void CNpcTradeBase::DrawDiscountWindow() {
    if (m_pDiscount) m_pDiscount->Draw();
}

HalixItem* CNpcTradeBase::FindCoupon() const {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // The local slots are searched only when a coupon id is set; a coupon that has left the bag
    // gives null.
    return slots && HasCoupon() ? slots->FindItemByID2(m_CouponId) : nullptr;
}

bool CNpcTradeBase::TakeCoupon() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
    if (!held || held->IsInUse() || !m_pDiscount) return false;
    // A held item of another kind stays on the mouse, and any coupon placed before stays in the
    // box.
    if (held->GetAttribute(kItemAttrKind) != kCouponKind) {
        ShowTradeMessage(53);
        return false;
    }
    // A coupon placed before goes back to the bag.
    if (HalixItem* previous = FindCoupon()) previous->SetInUse(false);
    // Overwritten only after the former coupon is released, because that coupon can be found
    // through this id alone.
    m_CouponId = held->GetID();
    if (HalixItemManager* items = HalixItemManager::GetInstance())
        m_pDiscount->SetCouponPicture(items->GetItemIconHandle(held));
    // The mark goes with the coupon while it lies in the box; TakeCoupon refuses a marked item and
    // CancelDiscount lifts the mark.
    held->SetInUse(true);
    mouse->ResetHeld();
    return true;
}

void CNpcTradeBase::CancelDiscount() {
    // The lookup needs the id, so the mark is lifted before the id is cleared.
    if (HalixItem* coupon = FindCoupon()) coupon->SetInUse(false);
    m_CouponId = HalixID2();
    CloseDiscountWindow();
}

// Leaves the coupon alone; callers that give up the purchase use CancelDiscount instead.
void CNpcTradeBase::CloseDiscountWindow() {
    m_pDiscount.reset();
    m_DiscountPurchase = 0;
}

// Unlike CancelDiscount this keeps the coupon's in-use mark, since the request just sent refers to
// that coupon.
void CNpcTradeBase::FinishDiscountSend() {
    m_CouponId = HalixID2();
    CloseDiscountWindow();
}

bool CNpcTradeBase::SendDiscountBuy(int64_t count) {
    HalixItem* goods = GetSelectedGoods();
    HalixItem* coupon = FindCoupon();
    const HalixID2& npc = ShopNpcKey();
    if (!goods || !coupon || npc.IsNull()) return false;
    // The count travels in one byte at offset 18, so a larger one is refused before the body is
    // built.
    if (count > kMaxCountSent) {
        ShowTradeMessage(14);
        return false;
    }
    uint8_t body[kDiscountBodySize] = {};
    TradePutU32(body + 0, npc.m_Type);
    TradePutU32(body + 4, npc.m_ID);
    TradePutU32(body + 8, goods->GetID().m_Type);
    TradePutU32(body + 12, goods->GetID().m_ID);
    // Page, slot and count take one byte each, so the coupon's id follows at the unaligned offset
    // 19, and the last byte, 25, tells whether the shop is in mode 2.
    body[16] = static_cast<uint8_t>(m_SelectedPage);
    body[17] = static_cast<uint8_t>(m_SelectedSlot);
    body[18] = static_cast<uint8_t>(count > 0 ? count : 1);
    TradePutU32(body + 19, coupon->GetID().m_ID);
    body[23] = static_cast<uint8_t>(coupon->GetInven());
    body[24] = static_cast<uint8_t>(coupon->GetSlot());
    body[25] = ShopMode() == 2 ? 1 : 0;
    coupon->SetInUse(true);
    // The item requests' road to the dispatcher.
    const ItemSlotHooks& hooks = GetItemSlotHooks();
    CDisposer* disposer = CDisposer::GetInstance();
    // Zero means sent. An installed hook takes precedence over the dispatcher, and with neither
    // the 1 counts as a failure.
    const int sent = hooks.send ? hooks.send(kDiscountBuyMessage, body, sizeof(body))
                                : (disposer ? disposer->SendProtocol(kDiscountBuyMessage, body) : 1);
    // The coupon id is kept on failure, so the caller's CancelDiscount can still find the coupon
    // and lift its mark.
    if (sent != 0) return false;
    FinishDiscountSend();
    return true;
}

// Turns a reason number into a chat line, with a voice for missing money. An unlisted reason shows
// the general text with the number attached, so 99 ends the line with 99.
void CNpcTradeBase::ShowTradeMessage(int32_t reason) {
    switch (reason) {
        case 7:
            TradeChat(TradeText(2101));
            Services().Sound().PlaySystemVoice(kNoMoneyVoice);
            break;
        case 14:
            TradeChat(TradeText(2321));
            break;
        case 40:
            TradeChat(TradeText(2322));
            break;
        case 53:
            TradeChat(TradeText(2501));
            break;
        case 54:
            TradeChat(TradeText(2503));
            break;
        case 0:
            TradeChat("");
            break;
        default:
            TradeChat(TradeText(1905211) + std::to_string(reason));
            break;
    }
}
