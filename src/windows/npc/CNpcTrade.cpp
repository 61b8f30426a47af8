/*
 * Passes the shop window's input, updates and drawing on to the merchant window that fits the
 * current NPC. SetNpc or SetNpcEntity must store the NPC's key before Show, which finds the NPC's
 * script, reads its function code and picks the merchant; if a step fails, Show asks the window
 * manager to close the shop. The merchant windows are owned by the array, and m_pCurrentMerchant
 * only points into it. Hide clears that pointer, the key, the shop mode and the surcharge flag, so
 * the next opening needs a key set again.
 */
#include "windows/npc/CNpcTrade.h"

#include "core/CFeatureSwitch.h"
#include "entity/CNpc.h"
#include "entity/EntityTemplateDb.h"
#include "item/HalixItemManager.h"
#include "tables/EntityScript.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/npc/CNpcTradeBase.h"
#include "windows/npc/CNpcTrader.h"
#include "windows/npc/CUICommonNpcTrade.h"
#include "windows/npc/NpcShopCatalogue.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kGuildWarFeature = 102;

// Feature 0 marks a merchant without a switch. The answer is asked for again on later use, so a
// merchant switched off after construction is no longer handed out by MerchantForKind.
bool NpcTradeMerchantBuilt(int index) {
    const uint32_t feature = npcshop::MerchantFeature(index);
    return feature == 0 || CFeatureSwitch::Instance().IsEnabled(feature);
}

}  // namespace

CNpcTrade::CNpcTrade(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    // Registered before the merchant windows are built, so GetInstance already works inside their
    // constructors.
    s_pInstance = this;
    LoadWindowLayout(*this, kLayout);
    ArrangeControls();
    DestroyMerchantWindows();
    CreateMerchantWindows();
    CUIBase::SetPosition(m_X, m_Y);
    // Needs the merchant windows to exist, since it also places each of them at the snapped
    // position.
    SetPosition(m_X, m_Y);
}

CNpcTrade::~CNpcTrade() {
    DestroyMerchantWindows();
    // A newer shop may have registered itself meanwhile; its pointer must stay.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CNpcTrade::DestroyMerchantWindows() {
    // Cleared first because it points at one of the windows destroyed on the next line.
    m_pCurrentMerchant = nullptr;
    for (auto& merchant : m_Merchants) merchant.reset();
}

void CNpcTrade::CreateMerchantWindows() {
    // An entry stays null when its merchant is switched off or has no traits, so users of the
    // array have to test for null.
    for (int i = 0; i < kMerchantCount; ++i) {
        if (!NpcTradeMerchantBuilt(i)) continue;
        if (i == npcshop::kCommon) {
            auto common = std::make_unique<CUICommonNpcTrade>(this);
            // The common window's layout decides whether the whole shop can open.
            if (!common->m_Openable) m_Openable = 0;
            m_Merchants[static_cast<size_t>(i)] = std::move(common);
        } else if (const NpcMerchantTraits* traits = npcshop::MerchantTraits(i)) {
            m_Merchants[static_cast<size_t>(i)] = std::make_unique<CNpcTrader>(this, *traits);
        }
    }
}

CNpcTrader* CNpcTrade::MerchantForKind(int32_t kind) const {
    const int index = npcshop::MerchantIndexForKind(kind);
    if (index < 0 || !NpcTradeMerchantBuilt(index)) return nullptr;
    return m_Merchants[static_cast<size_t>(index)].get();
}

bool CNpcTrade::OnLButtonDown() {
    return m_pCurrentMerchant && m_pCurrentMerchant->OnLButtonDown();
}

bool CNpcTrade::OnLButtonUp() {
    return m_pCurrentMerchant && m_pCurrentMerchant->OnLButtonUp();
}

bool CNpcTrade::OnLButtonDblClk() {
    return m_pCurrentMerchant && m_pCurrentMerchant->OnLButtonDblClk();
}

bool CNpcTrade::OnMouseMove() {
    if (m_pCurrentMerchant) m_pCurrentMerchant->OnMouseMove();
    // The merchant's own answer is dropped; the result says whether the mouse is over its window.
    return IsMouseOver();
}

bool CNpcTrade::OnMouseWheel(int delta) {
    return m_pCurrentMerchant && m_pCurrentMerchant->OnMouseWheel(delta);
}

void CNpcTrade::Update(float) {
    if (m_pCurrentMerchant) m_pCurrentMerchant->Update(0.0f);
}

void CNpcTrade::Draw() {
    if (m_pCurrentMerchant) m_pCurrentMerchant->Draw();
}

bool CNpcTrade::IsMouseOver() {
    return m_pCurrentMerchant && m_pCurrentMerchant->IsMouseOver();
}

void CNpcTrade::Show() {
    m_Visible = 1;
    // Reopening for another NPC without a Hide between must not leave the former merchant shown.
    if (m_pCurrentMerchant) {
        m_pCurrentMerchant->Hide();
        m_pCurrentMerchant = nullptr;
    }
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    auto* npc = scene ? dynamic_cast<CNpc*>(scene->FindEntity(m_NpcKey)) : nullptr;
    // The high half of the type is the entity kind: 0x00050012 gives 5 and passes.
    const auto* script = npc && (m_NpcKey.m_Type >> 16) == kNpcKind
                             ? dynamic_cast<const NpcScript*>(EntityTemplateDb::FindScript(m_NpcKey.m_Type))
                             : nullptr;
    if (!script) {
        if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
        return;
    }
    const int32_t kind = script->GetFunctionCode();
    // Only codes with bit 0x100 name a merchant: 0x501 has it, 0x402 does not and closes the shop.
    CNpcTrader* merchant = (kind & kMerchantBit) ? MerchantForKind(kind) : nullptr;
    if (!merchant) {
        // Nothing to trade here: close rather than stay open and invisible.
        if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
        return;
    }
    m_pCurrentMerchant = merchant;
    m_pCurrentMerchant->Show();
}

void CNpcTrade::Hide() {
    m_Visible = 0;
    m_ShopMode = 0;
    // The merchant is hidden while the NPC key is still set, so its Hide can still look the NPC
    // up.
    if (m_pCurrentMerchant) {
        m_pCurrentMerchant->Hide();
        m_pCurrentMerchant = nullptr;
    }
    m_NpcKey = HalixID2();
    SetSurchargeShop(false);
}

bool CNpcTrade::IsSurchargeShop() {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    return catalogue && catalogue->m_ShopPriceFlag != 0;
}

void CNpcTrade::SetSurchargeShop(bool on) {
    if (HalixItemManager* catalogue = HalixItemManager::GetInstance())
        catalogue->m_ShopPriceFlag = on ? 1 : 0;
}

void CNpcTrade::SetRect(int x, int y, int, int) {
    SetPosition(x, y);
    // Uses m_X and m_Y rather than the arguments, because SetPosition may have snapped them to the
    // screen.
    if (CFeatureSwitch::Instance().IsEnabled(kGuildWarFeature))
        if (CNpcTrader* guildWar = m_Merchants[npcshop::kGuildWar].get()) guildWar->SetPosition(m_X, m_Y);
}

void CNpcTrade::SetPosition(int x, int y) {
    // Adjusts x and y in place, so the merchant windows below receive the corrected position and
    // stay aligned with the shop.
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    for (int i = 0; i < kMerchantCount; ++i)
        if (m_Merchants[static_cast<size_t>(i)] && NpcTradeMerchantBuilt(i))
            m_Merchants[static_cast<size_t>(i)]->SetPosition(x, y);
}

// A key of another kind, or an NPC that is not in the scene, leaves the former key in place.
void CNpcTrade::SetNpc(const HalixID2& npc) {
    if ((npc.m_Type >> 16) != kNpcKind) return;
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    auto* entity = scene ? dynamic_cast<CNpc*>(scene->FindEntity(npc)) : nullptr;
    if (!entity) return;
    m_NpcKey = npc;
    entity->GetShop();
}

// Stores the key of any entity without testing its kind; Show makes that test and closes the shop
// for a wrong one.
void CNpcTrade::SetNpcEntity(NetEntityClass2* npc) {
    if (!npc) return;
    m_NpcKey = npc->GetID();
    if (auto* shopNpc = dynamic_cast<CNpc*>(npc)) shopNpc->GetShop();
}

void CNpcTrade::MoveTo(int x, int y) {
    m_X = x;
    m_Y = y;
    SetPosition(x, y);
}

// Acts on the goods selected in the current tab; with no tab or no valid selection nothing is
// bought.
void CNpcTrade::BuyHeldShopItem() {
    if (m_pCurrentMerchant)
        if (CNpcTradeBase* tab = m_pCurrentMerchant->GetCurrentTab()) tab->BuySelected();
}
