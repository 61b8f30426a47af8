/*
 * Runs the card-game shop window: it builds the pages of goods, shows one tab of them at a time
 * and sends the purchase of the chosen slot to the card-game manager. BuildGoods has to run first;
 * until then the tab is -1, GoodsAt yields null and no goods are drawn. A left click travels from
 * OnLButtonUp through Click to the tab, slot or buy action. Left clicks and mouse moves go to an
 * open top-up window first, then to the message dialog, and only then to the shop's own controls.
 * The tab and the selected slot are the shared state, so a change of tab drops the selection and
 * the shown price.
 */
#include "windows/minigames/CUICardGameMall.h"

#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/CInventorySlotManager.h"
#include "item/CMallShopPages.h"
#include "item/CNpcTradeShopSlot.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/market/CItemExplain.h"
#include "windows/market/CPetExplain.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CUICardGameChannel.h"
#include "windows/minigames/CUICardGameMoney.h"

namespace {

constexpr int32_t kMallShopNumber = 1;
// The price is read from the item's script, the count from the item itself, so the two indices
// belong to different attribute sets.
constexpr int32_t kMallAttrPrice = 3;
constexpr int32_t kMallAttrCount = 9;
constexpr uint32_t kMallTabColour = 0xFFFFFF00;

void MallClickSound() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

}  // namespace

// A layout that fails to load leaves m_Usable false and the control pointers null, which is why
// the other methods test each pointer before use. Slot i owns three controls at fixed distances:
// slot 3 has its button at 21, its name at 35 and its box at 49.
CUICardGameMall::CUICardGameMall(CUICardGame* root) : CUIBase(253), m_pRoot(root) {
    if (!LoadCountedLayout(*this, "07_Card_Moll.ui", kControlCount)) return;
    m_Usable = true;
    for (int i = 0; i < kSlots; ++i) {
        m_pSlotButtons[i] = dynamic_cast<CUIControlButton*>(GetControl(kFirstSlot + i));
        m_pSlotNames[i] = dynamic_cast<CUIControlTextBox*>(GetControl(kFirstName + i));
        if (m_pSlotNames[i]) m_pSlotNames[i]->SetText("");
        m_pSlotBoxes[i] = GetControl(kFirstBox + i);
    }
    m_pPriceText = dynamic_cast<CUIControlTextBox*>(GetControl(5));
    m_pMoneyText = dynamic_cast<CUIControlTextBox*>(GetControl(6));
    if (m_pPriceText) m_pPriceText->SetText("");
    if (m_pMoneyText) m_pMoneyText->SetText("");
}

// The dialog goes through CloseDialog so that it is hidden before it is destroyed.
CUICardGameMall::~CUICardGameMall() {
    m_Tab = -1;
    m_pGoods.reset();
    CloseDialog();
}

// Zero before BuildGoods and after ClearGoods, which makes SelectTab refuse each tab then.
int32_t CUICardGameMall::CategoryCount() const {
    return m_pGoods ? m_pGoods->PageCount() : 0;
}

// Checks the tab and slot against the real page sizes as well as the layout's limits, since a page
// may hold fewer than fourteen slots. Callers can therefore pass a slot without knowing how full
// the tab is, but must handle null.
HalixItem* CUICardGameMall::GoodsAt(int32_t slot) const {
    if (!m_pGoods || m_Tab < 0 || slot < 0 || slot >= kSlots) return nullptr;
    const CInventorySlotManager* pages = m_pGoods->GetPages();
    if (!pages || m_Tab >= pages->GetInventoryCount() || slot >= pages->GetSlotCount(m_Tab)) return nullptr;
    return pages->GetItem(m_Tab, slot);
}

// A unit price of 300 with a count of 5 gives 1500; a count of 0 or less leaves the 300 as it is.
// The product is formed in 64 bits, so large stacks do not overflow an int32_t. An item without a
// script costs 0.
int64_t CUICardGameMall::GoodsPrice(const HalixItem& item) {
    const CItemScript* script = item.GetScript();
    if (!script) return 0;
    int64_t price = script->GetAttribute(kMallAttrPrice);
    const int32_t count = item.GetAttribute(kMallAttrCount);
    if (count > 0) price *= count;
    return price;
}

// The caption is child 3 of the tab's button, not a control of its own, so it is looked up through
// the button; null if either is absent.
CUIControlTextBox* CUICardGameMall::Caption(int tab) const {
    CUIControlBase* button = GetControl(kFirstTab + tab);
    return button ? dynamic_cast<CUIControlTextBox*>(button->GetChild(3)) : nullptr;
}

void CUICardGameMall::CloseDialog() {
    if (!m_pDialog) return;
    m_pDialog->Hide();
    m_pDialog.reset();
}

// A window counts as open only when the channel's flag is set and this class has stored its
// pointer. The pointers stay set after a window closes, so the flag is what ends the forwarding.
// The exchange window wins if both flags are set.
CUIBase* CUICardGameMall::OpenTopUp() const {
    CUICardGameChannel* channel = m_pRoot ? m_pRoot->GetChannel() : nullptr;
    if (!channel) return nullptr;
    if (channel->m_ExchangeOpen && m_pExchange) return m_pExchange;
    if (channel->m_WebRechargeOpen && m_pWebRecharge) return m_pWebRecharge;
    return nullptr;
}

bool CUICardGameMall::OnLButtonDown() {
    if (CUIBase* topUp = OpenTopUp()) return topUp->OnLButtonDown();
    // An open dialog swallows the click whether or not it hit a button, which keeps the shop
    // behind it from reacting.
    if (m_pDialog) {
        m_pDialog->OnLButtonDown();
        return true;
    }
    for (CUIControlBase* c : m_Controls)
        if (c && c->OnLButtonDown()) return true;
    return false;
}

// Actions fire on release, not on press. The index of the first control that takes the release
// selects the action, so the order of controls in the layout matters.
bool CUICardGameMall::OnLButtonUp() {
    if (CUIBase* topUp = OpenTopUp()) return topUp->OnLButtonUp();
    if (m_pDialog) {
        m_pDialog->OnLButtonUp();
        // The shop's dialogs are opened with the OK button alone, so no other answer needs
        // handling.
        if (m_pDialog->GetResult() == CUIChildDlg::kOk) CloseDialog();
        return true;
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (c && c->OnLButtonUp()) {
            Click(i);
            return true;
        }
    }
    return false;
}

bool CUICardGameMall::OnMouseMove() {
    if (CUIBase* topUp = OpenTopUp()) return topUp->OnMouseMove();
    if (m_pDialog) {
        m_pDialog->OnMouseMove();
        return true;
    }
    for (CUIControlBase* c : m_Controls)
        if (c) c->OnMouseHover();
    // ShowGoodsInfo turns the tooltip off; the next mouse move over the bare shop turns it on
    // again.
    m_TooltipAllowed = 1;
    return IsMouseOver();
}

bool CUICardGameMall::OnRButtonDown() {
    for (CUIControlBase* c : m_Controls)
        if (c && c->OnRButtonDown()) return true;
    return false;
}

bool CUICardGameMall::OnRButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (!c || !c->OnRButtonUp()) continue;
        // Only the goods slots react to the right button. Another control that takes the release
        // still ends the search and counts as handled.
        if (i >= kFirstSlot && i < kFirstSlot + kSlots) ShowGoodsInfo(i - kFirstSlot);
        return true;
    }
    return false;
}

// Fixed buttons are matched first, then the ranges: 7 to 17 are tabs and 18 to 31 are slots, so
// index 20 selects slot 2.
bool CUICardGameMall::Click(int index) {
    switch (index) {
        case 1:
        case 60:
            Leave();
            Services().Sound().PlayInterfaceSound("MiniCardGame\\b_click_01.wav");
            return true;
        case 2:
            MallClickSound();
            OpenExchangeMoney();
            return true;
        case 3:
            MallClickSound();
            RequestWebMoney();
            return true;
        case 4:
            MallClickSound();
            BuyGoods();
            return true;
        default:
            break;
    }
    if (index >= kFirstTab && index < kFirstTab + kTabs) {
        MallClickSound();
        SelectTab(index - kFirstTab);
        return true;
    }
    if (index >= kFirstSlot && index < kFirstSlot + kSlots) {
        MallClickSound();
        SelectGoods(index - kFirstSlot);
        return true;
    }
    return false;
}

void CUICardGameMall::Update(float seconds) {
    if (CUIBase* topUp = OpenTopUp()) {
        topUp->Update(seconds);
        return;
    }
    if (m_pDialog) m_pDialog->Update(seconds);
    // Runs on each update without a top-up window, because the pressed look of the current tab has
    // to be set again after the buttons handle the mouse.
    KeepTabPressed();
}

// The order sets the layers: background, controls, the selection mark, the goods' icons, and last
// the window or dialog that must lie on top. A dialog is not drawn while a top-up window is open.
void CUICardGameMall::Draw() {
    for (CUIControlBase* c : m_BackControls) DrawControl(c);
    for (CUIControlBase* c : m_Controls) DrawControl(c);
    if (m_SelectedSlot >= 0 && m_SelectedSlot < kSlots && m_pSlotButtons[m_SelectedSlot])
        if (CUIControlBase* mark = m_pSlotButtons[m_SelectedSlot]->GetChild(1)) mark->Draw();
    DrawGoods();
    if (CUIBase* topUp = OpenTopUp())
        topUp->Draw();
    else if (m_pDialog)
        m_pDialog->Draw();
}

// Draws the icons and stack numbers of the current tab and finds the item under the mouse on the
// way. A page with more slots than the window has is not drawn, as the slot arrays hold only
// fourteen entries.
void CUICardGameMall::DrawGoods() {
    if (!m_pGoods || m_Tab < 0) return;
    const CInventorySlotManager* pages = m_pGoods->GetPages();
    if (!pages || m_Tab >= pages->GetInventoryCount()) return;
    const int count = pages->GetSlotCount(m_Tab);
    if (count <= 0 || count > kSlots) return;
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    UI2DBatcher& batcher = GetUI2DBatcher();
    bool hovered = false;
    for (int i = 0; i < count; ++i) {
        HalixItem* item = pages->GetItem(m_Tab, i);
        if (!item) continue;
        if (m_pSlotButtons[i] && m_pSlotButtons[i]->m_Hover) {
            m_pHoveredGoods = item;
            hovered = true;
        }
        const CUIControlBase* box = m_pSlotBoxes[i];
        if (!box || !catalogue) continue;
        if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
            batcher.DrawTexture(icon, box->m_X, box->m_Y, 2);
        const int32_t stack = item->GetAttribute(kMallAttrCount);
        // The number is drawn for stacks of two or more; a single item shows its icon alone.
        if (FontClass* fonts = FontClass::GetInstance(); fonts && stack > 1) {
            const RECT rect{box->m_X + 2, box->m_Y + 22, box->m_X + 32, box->m_Y + 32};
            fonts->PutStringToRect(2, rect, 1, 0xFFFFFFFF, 2, "%d", stack);
        }
    }
    // The tooltip waits until the loop is done so that icons of later slots do not cover it.
    if (hovered && m_TooltipAllowed && catalogue) catalogue->ShowItemToolTip(m_pHoveredGoods, 0, 1, 0, 0, -1);
}

// Ignores the given position and centres the window: a width of 400 on a screen of 1024 gives x =
// 512 - 200 = 312. The controls are arranged afterwards because they follow the window's new
// place.
void CUICardGameMall::SetPosition(int, int) {
    m_X = g_UIScreenWidth / 2 - m_Width / 2;
    m_Y = g_UIScreenHeight / 2 - m_Height / 2;
    ArrangeControls();
}

// Rebuilds the goods from the shop table and opens the first tab. The hovered and bought items are
// forgotten along with the old pages they were taken from, so neither pointer outlives its page.
void CUICardGameMall::BuildGoods() {
    m_Tab = -1;
    m_pGoods.reset();
    m_pHoveredGoods = nullptr;
    m_pBuyItem = nullptr;
    const CMallTradeShopSlot* table = CMallTradeShopSlot::GetInstance();
    m_pGoods = std::make_unique<CMallShopPages>(kMallShopNumber, table ? table->GetShops() : nullptr);
    m_pGoods->Fill(0);
    if (CategoryCount() > 0) {
        // The tab has to be set before the names are filled, since GoodsAt reads m_Tab.
        m_Tab = 0;
        FillGoodsNames();
        if (m_pPriceText) m_pPriceText->SetText("");
        m_SelectedSlot = -1;
        HighlightTab(kFirstTab, kMallTabColour);
    }
    ClearEmptyTabCaptions();
    HighlightTab(kFirstTab, kMallTabColour);
}

// Drops the pages together with the item pointers and the selection that refer to them.
void CUICardGameMall::ClearGoods() {
    m_Tab = -1;
    m_SelectedSlot = -1;
    m_pHoveredGoods = nullptr;
    m_pBuyItem = nullptr;
    m_pGoods.reset();
}

// Refuses tabs that have no category, so with 4 categories only tabs 0 to 3 respond. Clicking the
// current tab again does not refill the names but still clears the price and the selection.
void CUICardGameMall::SelectTab(int32_t tab) {
    if (tab < 0 || tab >= kTabs || tab >= CategoryCount()) return;
    if (tab != m_Tab) {
        m_Tab = tab;
        FillGoodsNames();
    }
    if (m_pPriceText) m_pPriceText->SetText("");
    m_SelectedSlot = -1;
    HighlightTab(tab + kFirstTab, kMallTabColour);
}

// Blanks all the names first, so slots the new tab does not fill keep no name from the previous
// one.
void CUICardGameMall::FillGoodsNames() {
    for (int i = 0; i < kSlots; ++i) {
        m_pSlotNames[i] = dynamic_cast<CUIControlTextBox*>(GetControl(kFirstName + i));
        if (m_pSlotNames[i]) m_pSlotNames[i]->SetText("");
    }
    for (int i = 0; i < kSlots; ++i) {
        HalixItem* item = GoodsAt(i);
        if (item && item->GetScript() && m_pSlotNames[i]) m_pSlotNames[i]->SetText(item->GetScript()->m_Name);
    }
}

// Takes a control index, not a tab number: tab 2 is passed as 9. The flags it sets in m_TabPressed
// are what KeepTabPressed acts on, so just one tab stays down.
void CUICardGameMall::HighlightTab(int index, uint32_t colour) {
    for (int tab = 0; tab < kTabs; ++tab) {
        CUIControlBase* button = GetControl(kFirstTab + tab);
        CUIControlTextBox* caption = Caption(tab);
        if (kFirstTab + tab == index) {
            m_TabPressed[tab] = 1;
            if (caption) caption->m_Colour = caption->m_HoverColour = caption->m_PressedColour = colour;
            continue;
        }
        m_TabPressed[tab] = 0;
        if (button) button->m_Pressed = 0;
        if (caption) {
            caption->m_Colour = 0xFFC8C8C8;
            caption->m_HoverColour = 0xFFFFFFFF;
            caption->m_PressedColour = 0xFFFFFFFF;
        }
    }
}

// Counts only tabs that have a caption. With 4 categories and all eleven captions present, the
// first four keep their text and the other seven are emptied.
void CUICardGameMall::ClearEmptyTabCaptions() {
    int k = 0;
    for (int tab = 0; tab < kTabs; ++tab) {
        CUIControlTextBox* caption = Caption(tab);
        if (!caption) continue;
        if (k >= CategoryCount()) caption->SetText("");
        ++k;
    }
}

void CUICardGameMall::KeepTabPressed() {
    for (int tab = 0; tab < kTabs; ++tab)
        if (m_TabPressed[tab])
            if (CUIControlBase* button = GetControl(kFirstTab + tab)) button->m_Pressed = 1;
}

// An empty slot clears the selection and the price, while an item without a script leaves both as
// they were. The price shown covers the whole stack.
void CUICardGameMall::SelectGoods(int32_t slot) {
    if (slot < 0 || slot >= kSlots) return;
    HalixItem* item = GoodsAt(slot);
    if (!item) {
        if (m_pPriceText) m_pPriceText->SetText("");
        m_SelectedSlot = -1;
        return;
    }
    if (!item->GetScript()) return;
    std::string text;
    FontClass::FormatMoney(text, GoodsPrice(*item));
    if (m_pPriceText) m_pPriceText->SetText(text);
    m_SelectedSlot = slot;
}

void CUICardGameMall::BuyGoods() {
    CCardGameManager* manager = m_pRoot ? m_pRoot->GetManager() : nullptr;
    if (!manager) return;
    // Covers both an unbuilt shop and a tab where no slot has been picked.
    if (m_Tab < 0 || m_SelectedSlot < 0) {
        ShowBuyResult(3);
        return;
    }
    HalixItem* item = GoodsAt(m_SelectedSlot);
    if (!item || !item->GetScript()) return;
    // Remembered before the request so that ShowBuyResult can name the item when the success
    // message is shown later.
    m_pBuyItem = item;
    // Only the unit price is checked here; the server decides about the rest.
    if (m_CardMoney < item->GetScript()->GetAttribute(kMallAttrPrice)) {
        ShowBuyResult(2);
        return;
    }
    manager->RequestBuyMallItem(item, m_Tab, m_SelectedSlot, 1);
}

// Each kind picks its text; only kind 1 adds the item's name and a second line. An unknown kind
// still opens the dialog, with an empty message.
void CUICardGameMall::ShowBuyResult(int32_t kind) {
    std::string message;
    const char* second = nullptr;
    switch (kind) {
        case 1:
            if (m_pBuyItem && m_pBuyItem->GetScript()) message = m_pBuyItem->GetScript()->m_Name;
            message += GameText(4001);
            second = GameText(19401);
            break;
        case 2:
            message = GameText(19402);
            break;
        case 3:
            message = GameText(19403);
            break;
        case 4:
            message = GameText(19404);
            break;
        case 5:
            message = GameText(19405);
            break;
        case 6: {
            const CPlayer* local = CPlayer::GetLocalPlayer();
            // Without a local player the state counts as 0, which selects text 19406.
            const uint32_t state = local ? local->GetState().Get() : 0;
            message = GameText(state == 0x00060014 || state == 0x00060015 ? 1400039 : 19406);
            break;
        }
        default:
            break;
    }
    CloseDialog();
    m_pDialog = std::make_unique<CUIChildDlg>(131, 0, 0, 0, 0, message.c_str(), 32, true, false, false);
    if (second) m_pDialog->SetMessage(second, 13);
    m_pDialog->CenterOnScreen();
    m_pDialog->Show();
}

// Shows the item in the explanation window. If that window is already open it is closed first, so
// it is opened anew with the item just set.
void CUICardGameMall::ShowGoodsInfo(int32_t slot) {
    if (slot < 0 || slot >= kSlots) return;
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    auto* explain =
        windows ? dynamic_cast<CItemExplain*>(windows->FindWindowById(CItemExplain::kWindowId)) : nullptr;
    HalixItem* item = GoodsAt(slot);
    if (!explain || !item) return;
    if (explain->IsVisible()) windows->CloseWindowById(CItemExplain::kWindowId);
    explain->SetItem(item);
    Services().Sound().PlayInterfaceSound("openwindow.wav");
    windows->OpenWindowById(CItemExplain::kWindowId, 0);
    m_TooltipAllowed = 0;
    if (CFeatureSwitch::Instance().IsEnabled(44))
        if (CPetExplain* pet = CPetExplain::Find(windows)) {
            pet->SetItem(item);
            // The pet window must be given the item first, as HasPet is asked about that item.
            if (pet->HasPet()) windows->OpenWindowById(CPetExplain::kWindowId, 0);
        }
}

void CUICardGameMall::OpenExchangeMoney() {
    CUICardGameChannel* channel = m_pRoot ? m_pRoot->GetChannel() : nullptr;
    if (!channel) return;
    channel->OpenExchangeMoney();
    // Kept so that OpenTopUp can forward input and drawing to the window while the channel reports
    // it open.
    m_pExchange = channel->GetExchange();
}

void CUICardGameMall::RequestWebMoney() {
    CUICardGameChannel* channel = m_pRoot ? m_pRoot->GetChannel() : nullptr;
    if (!channel) return;
    channel->RequestWebMoney();
    m_pWebRecharge = channel->GetWebRecharge();
}

// The stored amount is the one BuyGoods compares with the price, so it has to be refreshed
// whenever the balance changes.
void CUICardGameMall::SetCardMoney(int64_t money) {
    m_CardMoney = money;
    std::string text;
    FontClass::FormatMoney(text, money);
    if (m_pMoneyText) m_pMoneyText->SetText(text);
}

void CUICardGameMall::Leave() {
    if (CCardGameManager* manager = m_pRoot ? m_pRoot->GetManager() : nullptr) manager->LeaveMall();
}
