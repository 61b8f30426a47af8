/*
 * Hosts up to three goods tabs and forwards input, updates and drawing to the current one, which
 * is a plain pointer into the owned tab array. SelectTab turns a code into an array index. In the
 * kByIndex form the index is stored and Show makes that tab current, while in the kDirect form the
 * tab becomes current at once but stays hidden until Show is called.
 */
#include "windows/npc/CNpcTrader.h"

#include "ui/CUIItemCountInput.h"
#include "ui/UIWindowFrame.h"
#include "windows/npc/CNpcTrade.h"
#include "windows/npc/CNpcTradeBase.h"

// Leaves the traits null, so Show only sets the visible flag and SelectTab does nothing.
CNpcTrader::CNpcTrader(CNpcTrade* shop, int32_t windowId) : CUIBase(windowId), m_pShop(shop) {}

CNpcTrader::CNpcTrader(CNpcTrade* shop, const NpcMerchantTraits& traits)
    : CUIBase(traits.windowId), m_pShop(shop), m_pTraits(&traits) {
    LoadWindowLayout(*this, kLayout);
    ArrangeControls();
    for (size_t i = 0; i < m_Tabs.size(); ++i)
        if (traits.tabs[i]) m_Tabs[i] = std::make_unique<CNpcTradeBase>(this, *traits.tabs[i]);
    // Must follow the tab creation, since SelectTab looks up the tab objects.
    if (traits.selectFirstTabAtStart) SelectTab(traits.codes[0]);
}

// Defined here because destroying the tabs needs the complete CNpcTradeBase type, which the header
// only forward-declares.
CNpcTrader::~CNpcTrader() = default;

CNpcTradeBase* CNpcTrader::GetTab(int index) const {
    return index >= 0 && index < static_cast<int>(m_Tabs.size()) ? m_Tabs[static_cast<size_t>(index)].get()
                                                                 : nullptr;
}

bool CNpcTrader::OnLButtonDown() {
    return m_pCurrentTab && m_pCurrentTab->OnLButtonDown();
}

bool CNpcTrader::OnLButtonUp() {
    return m_pCurrentTab && m_pCurrentTab->OnLButtonUp();
}

bool CNpcTrader::OnLButtonDblClk() {
    return m_pCurrentTab && m_pCurrentTab->OnLButtonDblClk();
}

bool CNpcTrader::OnMouseMove() {
    if (m_pCurrentTab) m_pCurrentTab->OnMouseMove();
    return false;
}

bool CNpcTrader::OnMouseWheel(int delta) {
    return m_pCurrentTab && m_pCurrentTab->OnMouseWheel(delta);
}

void CNpcTrader::Update(float elapsedSeconds) {
    if (m_pCurrentTab) m_pCurrentTab->Update(elapsedSeconds);
}

void CNpcTrader::Draw() {
    if (!m_pCurrentTab) return;
    m_pCurrentTab->Draw();
    // Drawn after the tab so that the count box lies on top of it.
    if (CUIItemCountInput* count = m_pCurrentTab->GetCountInput()) count->Draw();
}

bool CNpcTrader::IsMouseOver() {
    return m_pCurrentTab && m_pCurrentTab->IsMouseOver();
}

void CNpcTrader::Show() {
    m_Visible = 1;
    if (!m_pTraits) return;
    if (m_pTraits->form == NpcMerchantTraits::kByIndex) {
        int index = m_TabIndex;
        // Changes only the local index: a stored 2 opens tab 0 in a surcharge shop, yet m_TabIndex
        // stays 2 for a later Show elsewhere.
        if (m_pTraits->surchargeBlocksLastTab && index == 2 && CNpcTrade::IsSurchargeShop()) index = 0;
        CNpcTradeBase* tab = GetTab(index);
        if (!tab) return;
        m_pCurrentTab = tab;
    }
    if (!m_pCurrentTab) return;
    m_pCurrentTab->SetPosition(m_X, m_Y);
    m_pCurrentTab->Show();
}

void CNpcTrader::Hide() {
    m_Visible = 0;
    if (!m_pCurrentTab) return;
    m_pCurrentTab->Hide();
    // The tab object survives in m_Tabs; the next Show finds it again through m_TabIndex.
    if (m_pTraits && m_pTraits->form == NpcMerchantTraits::kByIndex && !m_pTraits->keepsTabOnHide)
        m_pCurrentTab = nullptr;
}

void CNpcTrader::SetRect(int x, int y, int, int) {
    m_X = x;
    m_Y = y;
}

void CNpcTrader::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    const bool allTabs =
        m_pTraits && (m_pTraits->form == NpcMerchantTraits::kDirect || m_pTraits->keepsTabOnHide);
    if (allTabs) {
        for (auto& tab : m_Tabs)
            if (tab) tab->SetPosition(x, y);
    } else if (m_pCurrentTab) {
        // The other tabs catch up later, when Show passes them the stored position.
        m_pCurrentTab->SetPosition(x, y);
    }
}

void CNpcTrader::SelectTab(int32_t code) {
    if (!m_pTraits) return;
    if (m_pCurrentTab) m_pCurrentTab->Hide();
    int index = -1;
    for (int i = 0; i < static_cast<int>(m_pTraits->codes.size()); ++i)
        if (m_pTraits->codes[static_cast<size_t>(i)] == code && m_pTraits->tabs[static_cast<size_t>(i)])
            index = i;
    if (m_pTraits->form == NpcMerchantTraits::kDirect) {
        if (index >= 0) m_pCurrentTab = GetTab(index);
        return;
    }
    // A blocked or unknown code leaves m_TabIndex alone, so Show reopens the tab chosen before.
    if (index == 2 && m_pTraits->surchargeBlocksLastTab && CNpcTrade::IsSurchargeShop()) index = -1;
    if (index >= 0) m_TabIndex = index;
    Show();
}

void CNpcTrader::MoveShop(int x, int y) {
    m_X = x;
    m_Y = y;
    if (m_pShop) m_pShop->MoveTo(x, y);
}
