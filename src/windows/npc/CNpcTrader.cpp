#include "windows/npc/CNpcTrader.h"

#include "ui/CUIItemCountInput.h"
#include "ui/UIWindowFrame.h"
#include "windows/npc/CNpcTrade.h"
#include "windows/npc/CNpcTradeBase.h"

CNpcTrader::CNpcTrader(CNpcTrade* shop, int32_t windowId) : CUIBase(windowId), m_pShop(shop) {}

CNpcTrader::CNpcTrader(CNpcTrade* shop, const NpcMerchantSpec& spec)
    : CUIBase(spec.windowId), m_pShop(shop), m_pSpec(&spec) {
    LoadWindowLayout(*this, kLayout);
    ArrangeControls();
    for (size_t i = 0; i < m_Tabs.size(); ++i)
        if (spec.tabs[i]) m_Tabs[i] = std::make_unique<CNpcTradeBase>(this, *spec.tabs[i]);
    if (spec.selectFirstTabAtStart) SelectTab(spec.codes[0]);
}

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
    if (CUIItemCountInput* count = m_pCurrentTab->GetCountInput()) count->Draw();
}

bool CNpcTrader::IsMouseOver() {
    return m_pCurrentTab && m_pCurrentTab->IsMouseOver();
}

void CNpcTrader::Show() {
    m_Visible = 1;
    if (!m_pSpec) return;
    if (m_pSpec->form == NpcMerchantSpec::kByIndex) {
        int index = m_TabIndex;
        if (m_pSpec->surchargeBlocksLastTab && index == 2 && CNpcTrade::IsSurchargeShop()) index = 0;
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
    if (m_pSpec && m_pSpec->form == NpcMerchantSpec::kByIndex && !m_pSpec->keepsTabOnHide)
        m_pCurrentTab = nullptr;
}

void CNpcTrader::SetRect(int x, int y, int, int) {
    m_X = x;
    m_Y = y;
}

void CNpcTrader::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    const bool allTabs = m_pSpec && (m_pSpec->form == NpcMerchantSpec::kDirect || m_pSpec->keepsTabOnHide);
    if (allTabs) {
        for (auto& tab : m_Tabs)
            if (tab) tab->SetPosition(x, y);
    } else if (m_pCurrentTab) {
        m_pCurrentTab->SetPosition(x, y);
    }
}

void CNpcTrader::SelectTab(int32_t code) {
    if (!m_pSpec) return;
    if (m_pCurrentTab) m_pCurrentTab->Hide();
    int index = -1;
    for (int i = 0; i < static_cast<int>(m_pSpec->codes.size()); ++i)
        if (m_pSpec->codes[static_cast<size_t>(i)] == code && m_pSpec->tabs[static_cast<size_t>(i)])
            index = i;
    if (m_pSpec->form == NpcMerchantSpec::kDirect) {
        if (index >= 0) m_pCurrentTab = GetTab(index);
        return;
    }
    if (index == 2 && m_pSpec->surchargeBlocksLastTab && CNpcTrade::IsSurchargeShop()) index = -1;
    if (index >= 0) m_TabIndex = index;
    Show();
}

void CNpcTrader::MoveShop(int x, int y) {
    m_X = x;
    m_Y = y;
    if (m_pShop) m_pShop->MoveTo(x, y);
}
