/*
 * Runs a merchant window with one goods grid: a press on a cell picks up and selects the goods,
 * the buy button sends a purchase, and releasing an inventory item over the window offers it for
 * sale. The NPC is looked up again from the shop's key whenever it is needed, and the selection is
 * kept as slot plus item id, so both are checked again before use. Goods that can stack go through
 * a count input, which takes over the mouse clicks and moves while it exists and whose answer
 * Update picks up. Update also asks for the shop to close when the NPC is gone or too far away.
 */
#include "windows/npc/CUICommonNpcTrade.h"

#include <cmath>
#include <cstdio>

#include "core/HalixException.h"
#include "core/ServiceHub.h"
#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "item/CInventorySlotManager.h"
#include "item/CNpcShopPages.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/npc/CNpcTrade.h"
#include "windows/npc/CNpcTradeBase.h"
#include "windows/npc/NpcShopLinks.h"
#include "world/SceneGraphClass.h"

namespace {

// Attribute index handed to GetAttribute, not an amount of money.
constexpr int32_t kCommonUnitPrice = 3;
constexpr int32_t kCommonCountCaption = 4000;
constexpr int32_t kCommonNoMoneyText = 2300;

// A missing NPC, shop or page set all come out as null, so callers need only one test.
const CInventorySlotManager* CommonGoods(CNpc* npc) {
    CNpcShopPages* shop = npc ? npc->GetShop() : nullptr;
    return shop ? shop->GetPages() : nullptr;
}

std::pair<int, int> CommonMouse() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? std::pair<int, int>{input->GetMouseX(), input->GetMouseY()} : std::pair<int, int>{0, 0};
}

void CommonItemError(int32_t code) {
    HalixItemManager::ShowItemErrorCode(code);
}

}  // namespace

// If the layout fails to load, m_Cells stays empty and GetCell answers null for every index, which
// the drawing code tolerates.
CUICommonNpcTrade::CUICommonNpcTrade(CNpcTrade* shop) : CNpcTrader(shop, kWindowId) {
    if (!LoadCountedLayout(*this, kLayout, kControlCount)) return;
    for (int i = 0; i < kCellCount; ++i) m_Cells.push_back(GetControl(kFirstCell + i));
}

CUICommonNpcTrade::~CUICommonNpcTrade() = default;

CUIControlBase* CUICommonNpcTrade::GetCell(int index) const {
    return index >= 0 && index < static_cast<int>(m_Cells.size()) ? m_Cells[static_cast<size_t>(index)]
                                                                  : nullptr;
}

// No entity pointer is kept between calls, because the NPC may leave the scene at any time. A
// non-null result also proves that m_pShop is set, which the buying code relies on.
CNpc* CUICommonNpcTrade::FindShopNpc() const {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    if (!scene || !m_pShop || m_pShop->GetNpcKey().IsNull()) return nullptr;
    return dynamic_cast<CNpc*>(scene->FindEntity(m_pShop->GetNpcKey()));
}

int32_t CUICommonNpcTrade::FirstRow() const {
    const auto* bar = dynamic_cast<const CUIControlScrollBar*>(GetControl(kScrollBar));
    return bar ? bar->m_Position : 0;
}

// The slot alone is not enough: if the goods page changed since the click, another item may sit
// there. The id must still match, otherwise nothing counts as selected and nothing is bought.
HalixItem* CUICommonNpcTrade::GetSelectedGoods() const {
    if (m_SelectedSlot < 0) return nullptr;
    const CInventorySlotManager* goods = CommonGoods(FindShopNpc());
    if (!goods || m_SelectedSlot >= goods->GetSlotCount(0)) return nullptr;
    HalixItem* item = goods->GetItem(0, m_SelectedSlot);
    return item && item->GetID() == m_SelectedId ? item : nullptr;
}

void CUICommonNpcTrade::CloseCountInput() {
    if (m_pCountInput) m_pCountInput->Hide();
    m_pCountInput.reset();
}

// An open count input gets the click alone, so the selection cannot change while a count is being
// typed.
bool CUICommonNpcTrade::OnLButtonDown() {
    m_HoveredId = HalixID2();
    if (m_pCountInput) return m_pCountInput->OnLButtonDown();
    CUIControlBase* taken = nullptr;
    GetLButtonDownControl(&taken);
    if (!taken) return false;
    const int index = GetControlIndex(taken);
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (index == kTitle) {
        const auto [mx, my] = CommonMouse();
        // Keeps the distance from the window corner to the mouse. With the window at x 100 and the
        // mouse at 110 this is 10; when the mouse reaches 150, OnMouseMove puts the window at 140.
        m_GrabX = mx - m_X;
        m_GrabY = my - m_Y;
    } else if (index >= kFirstCell && index < kFirstCell + kCellCount && mouse && !mouse->HasHeldItem()) {
        // The grid shows a window onto the goods page. With the scroll bar at row 2, control 12 is
        // cell 7 and goods index 7 + 2 * 6 = 19.
        const int32_t goodsIndex = index - kFirstCell + FirstRow() * kColumns;
        const CInventorySlotManager* goods = CommonGoods(FindShopNpc());
        HalixItem* item =
            goods && goodsIndex < goods->GetSlotCount(0) ? goods->GetItem(0, goodsIndex) : nullptr;
        if (item) {
            if (const CItemScript* script = item->GetScript(); script && !script->m_Sound2.empty())
                Services().Sound().PlayInterfaceSound(script->m_Sound2.c_str());
            // The mouse handler is told page, slot and owner along with the item, so whoever
            // receives the drop can tell where it came from. An item found here implies a live
            // NPC, hence m_pShop is not null.
            mouse->SetHeldShopItem(item);
            mouse->SetSourcePage(0);
            mouse->SetSourceSlot(goodsIndex);
            mouse->SetSourceOwnerId(m_pShop->GetNpcKey());
            m_SelectedPage = 0;
            m_SelectedSlot = goodsIndex;
            m_SelectedId = item->GetID();
        }
    }
    return true;
}

bool CUICommonNpcTrade::OnLButtonUp() {
    m_HoveredId = HalixID2();
    if (m_pCountInput) return m_pCountInput->OnLButtonUp();
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // A held item with a non-zero inventory number belongs to the player and is offered for sale
    // as a whole stack. This comes before the control test, so the release counts as a sale even
    // over a button.
    if (HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr; held && held->GetInven() != 0) {
        NpcShopTrySell(m_pShop ? m_pShop->GetNpcKey() : HalixID2(), held, mouse->m_SourcePage,
                       mouse->m_SourceSlot, held->GetCurStack());
        return true;
    }
    CUIControlBase* taken = nullptr;
    GetLButtonUpControl(&taken);
    // Released over no control: an ordinary held item is let go and the click is used up, while
    // held shop goods are let go and the click is passed on.
    if (!taken) {
        if (mouse && mouse->GetHeldItem()) {
            mouse->SetHeldItem(nullptr);
            return true;
        }
        if (mouse) mouse->SetHeldShopItem(nullptr);
        return false;
    }
    const int index = GetControlIndex(taken);
    if (index == kClose1 || index == kClose2) {
        Services().Sound().PlayInterfaceSound("click.wav");
        // Closing goes through the window manager by the shop's window id, since this window is
        // only a part of that shop; without a manager the shop is hidden directly.
        if (CUIWindowMgr* windows = m_pShop ? m_pShop->GetWindows() : nullptr)
            windows->CloseWindowById(CNpcTrade::kWindowId);
        else if (m_pShop)
            m_pShop->Hide();
    } else if (index == kBuy) {
        Services().Sound().PlayInterfaceSound("click.wav");
        BuySelected();
    }
    return true;
}

bool CUICommonNpcTrade::OnMouseMove() {
    m_HoveredId = HalixID2();
    if (m_pCountInput) return m_pCountInput->OnMouseMove();
    CUIControlBase* title = GetControl(kTitle);
    if (title && title->m_Pressed) {
        auto [x, y] = CommonMouse();
        x -= m_GrabX;
        y -= m_GrabY;
        // Snapping changes x and y in place, so the shop is moved to the corrected position and
        // not to the raw mouse position.
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        m_X = x;
        m_Y = y;
        if (m_pShop) m_pShop->MoveTo(x, y);
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (HalixItem* held = mouse ? mouse->GetHeldShopItem() : nullptr)
        if (CMouseCursor* cursor = CMouseCursor::GetInstance())
            if (HalixItemManager* items = HalixItemManager::GetInstance())
                cursor->SetCursorImage(items->GetItemIconNoLog(held));
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CUICommonNpcTrade::OnMouseWheel(int delta) {
    auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScrollBar));
    return bar && bar->OnMouseWheel(delta);
}

void CUICommonNpcTrade::BuySelected() {
    HalixItem* goods = GetSelectedGoods();
    if (!goods) return;
    // Only goods with a maximum stack of exactly 1 are bought at once; all others ask for a count
    // first, and Update then does the money check.
    if (goods->GetAttribute(kItemAttrMaxStack) != 1) {
        OpenCountInput();
        return;
    }
    if (goods->GetAttribute(kCommonUnitPrice) > CNpcTradeBase::PlayerMoney()) {
        const char* text = g_pTextTable ? g_pTextTable->GetText(kCommonNoMoneyText) : nullptr;
        Services().Chat().AddSystemMessage(text ? text : "", 6);
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice23.wav");
        return;
    }
    // The last argument is true only in shop mode 2. The request names slot and item type, with a
    // fixed count of 1.
    NpcShopTryBuy(m_pShop->GetNpcKey(), m_SelectedPage, m_SelectedSlot, goods->GetID().m_Type, 1,
                  m_pShop->GetShopMode() == 2);
}

void CUICommonNpcTrade::OpenCountInput() {
    HalixItem* goods = GetSelectedGoods();
    if (!goods) return;
    // Drops an earlier input first, so that at most one exists.
    CloseCountInput();
    const auto [mx, my] = CommonMouse();
    m_pCountInput =
        std::make_unique<CUIItemCountInput>(this, mx, my, 32, 32, CUIItemCountInput::kDigitLimit, false, 0);
    const char* text = g_pTextTable ? g_pTextTable->GetText(kCommonCountCaption) : nullptr;
    char caption[512];
    std::snprintf(caption, sizeof(caption), "%s (MAX:%d)", text ? text : "",
                  goods->GetAttribute(kItemAttrMaxStack));
    m_pCountInput->Reset(caption);
    m_pCountInput->Show();
}

void CUICommonNpcTrade::Update(float elapsedSeconds) {
    if (m_pCountInput) {
        m_pCountInput->Update(elapsedSeconds);
        // Result 1 is a confirmed count and 2 a cancel; with any other value the input stays open
        // and is asked again next frame.
        const int32_t result = m_pCountInput->GetDialogResult();
        if (result == 1) {
            const int64_t count = m_pCountInput->m_Count;
            // The goods are looked up again at confirmation. If they vanished while the player
            // typed, no request goes out and the input just closes.
            HalixItem* goods = GetSelectedGoods();
            if (count <= 0) {
                CommonItemError(40);
            } else if (goods) {
                // The request carries one byte of count: larger counts are refused, never cut.
                if (count > goods->GetAttribute(kItemAttrMaxStack) || count > kMaxCountSent)
                    CommonItemError(14);
                else if (CNpcTradeBase::CostOf(count, goods->GetAttribute(kCommonUnitPrice)) >
                         CNpcTradeBase::PlayerMoney())
                    CommonItemError(7);
                else
                    NpcShopTryBuy(m_pShop->GetNpcKey(), m_SelectedPage, m_SelectedSlot, goods->GetID().m_Type,
                                  static_cast<int32_t>(count), m_pShop->GetShopMode() == 2);
            }
            // Closes after a refusal as well as after a purchase; a refused count has to be
            // entered in a new input.
            CloseCountInput();
        } else if (result == 2) {
            CloseCountInput();
        }
    }
    const CNpc* npc = FindShopNpc();
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (npc && player) {
        const D3DXVECTOR3 a = npc->GetPosition(), b = player->GetPosition();
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        // Within range is the only way to leave early. A missing NPC or local player falls through
        // to the closing code below, just like too great a distance.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) <= CNpcTradeBase::kMaxNpcDistance) return;
    }
    CloseCountInput();
    if (CUIWindowMgr* windows = m_pShop ? m_pShop->GetWindows() : nullptr)
        windows->RequestCloseWindow(CNpcTrade::kWindowId);
}

void CUICommonNpcTrade::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    CNpc* npc = FindShopNpc();
    if (!npc) return;
    const CInventorySlotManager* goods = CommonGoods(npc);
    const int first = FirstRow() * kColumns;
    const int slots = goods ? goods->GetSlotCount(0) : 0;
    HalixItemManager* items = HalixItemManager::GetInstance();
    UI2DBatcher& batcher = GetUI2DBatcher();
    HalixItem* hovered = nullptr;
    // Stops at the last cell or the last goods slot, whichever comes first. Empty slots still use
    // up a cell, which keeps cell and slot numbers in step with OnLButtonDown.
    for (int c = 0, i = first; c < kCellCount && i < slots; ++c, ++i) {
        HalixItem* item = goods->GetItem(0, i);
        CUIControlBase* cell = GetCell(c);
        if (!item || !cell) continue;
        // The hovered id is taken from the cell's hover flag while drawing; the mouse handlers
        // clear it, so a tooltip does not outlive the next mouse event.
        if (cell->m_Hover) m_HoveredId = item->GetID();
        if (!m_HoveredId.IsNull() && item->GetID() == m_HoveredId) hovered = item;
        if (HalixTexture* icon = items ? batcher.GetTexture(items->GetItemIconHandle(item)) : nullptr)
            batcher.DrawTexture(icon, cell->m_X, cell->m_Y, 2);
        if (item->GetCurStack() > 1)
            if (FontClass* fonts = FontClass::GetInstance()) {
                const RECT rect{cell->m_X + 2, cell->m_Y + 22, cell->m_X + 32, cell->m_Y + 32};
                fonts->PutStringToRect(2, rect, 1, 2, 2, "%d", item->GetCurStack());
            }
    }
    // Controls from kFirstHidden on are left out. The cells are drawn after the icons and so lie
    // over them.
    for (int i = 0; i < GetControlCount() && i < kFirstHidden; ++i) DrawControl(GetControl(i));
    if (HalixItem* selected = GetSelectedGoods()) {
        if (!selected->GetScript())
            HalixException(10, "pScript is null", "no function info", "Interface3/CommonNpcTrade", __LINE__);
        std::string money;
        // The price shown is for the whole displayed stack: 10 pieces at a unit price of 5 are
        // passed to CostOf as count 10 and price 5.
        FontClass::FormatMoney(
            money, CNpcTradeBase::CostOf(selected->GetCurStack(), selected->GetAttribute(kCommonUnitPrice)));
        if (auto* price = dynamic_cast<CUIControlTextBox*>(GetControl(kPriceBox))) price->SetText(money);
        // The mark is the cell's child 1 and is drawn only while the selected slot is scrolled
        // into view. With first = 12, slots 12 to 41 are visible and slot 19 marks cell 7.
        if (m_SelectedSlot >= first && m_SelectedSlot < first + kCellCount)
            if (CUIControlBase* cell = GetCell(m_SelectedSlot - first)) DrawControl(cell->GetChild(1));
    }
    if (hovered && items) items->ShowItemToolTip(hovered, 0, 1, 0, 0, -1);
    if (m_pCountInput) m_pCountInput->Draw();
}

void CUICommonNpcTrade::Show() {
    m_Visible = 1;
}

// Forgets the selection and the count input, so a reopened shop cannot buy what was picked at an
// earlier visit.
void CUICommonNpcTrade::Hide() {
    m_Visible = 0;
    m_SelectedPage = m_SelectedSlot = -1;
    m_SelectedId = HalixID2();
    CloseCountInput();
}

void CUICommonNpcTrade::SetRect(int x, int y, int, int) {
    m_X = x;
    m_Y = y;
}

// Unlike SetRect, which only stores the corner, this also lays the controls out again.
void CUICommonNpcTrade::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

bool CUICommonNpcTrade::IsMouseOver() {
    // The count input may lie outside the window's rectangle, yet the mouse over it still counts
    // as over the window.
    if (m_pCountInput && m_pCountInput->IsMouseOver()) return true;
    const auto [mx, my] = CommonMouse();
    return IsPointInside(mx, my);
}
