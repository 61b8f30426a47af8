#pragma once
// A merchant window of the NPC shop: hosts one to three category tabs and passes input, frame calls
// and drawing to its current tab. The merchant windows differ in their tabs and in how a tab code
// selects one (NpcMerchantTraits).
#include <array>
#include <cstdint>
#include <memory>

#include "ui/CUIBase.h"

class CNpcTrade;
class CNpcTradeBase;
struct NpcTabTraits;

struct NpcMerchantTraits {
    enum Form : uint8_t {
        // The tab index picks the tab at Show; Hide drops the current tab.
        kByIndex,
        // Codes make a tab current at once; Hide keeps it; positions go to every tab.
        kDirect,
    };
    const char* className;
    int32_t windowId;
    Form form;
    std::array<const NpcTabTraits*, 3> tabs;
    // The SelectTab code of each tab; -1 for none.
    std::array<int32_t, 3> codes;
    // Crafting goods: kByIndex, but Hide keeps the current tab and positions go to every tab.
    bool keepsTabOnHide;
    // Long weapons: the arrow tab is out of reach in a surcharge shop.
    bool surchargeBlocksLastTab;
    // Pet, fishing, costume, guild war, buff scroll and crafting start on their first tab.
    bool selectFirstTabAtStart;
};

class CNpcTrader : public CUIBase {
public:
    static constexpr const char* kLayout = "NpcTrade_Mgr.ui";

    CNpcTrader(CNpcTrade* shop, const NpcMerchantTraits& traits);
    ~CNpcTrader() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    virtual void SelectTab(int32_t code);

    void MoveShop(int x, int y);
    CNpcTrade* GetShop() const { return m_pShop; }
    const NpcMerchantTraits* GetTraits() const { return m_pTraits; }
    CNpcTradeBase* GetCurrentTab() const { return m_pCurrentTab; }
    CNpcTradeBase* GetTab(int index) const;
    int32_t GetTabIndex() const { return m_TabIndex; }

protected:
    // For the common trade window, which has no tabs.
    CNpcTrader(CNpcTrade* shop, int32_t windowId);

    CNpcTrade* m_pShop;
    const NpcMerchantTraits* m_pTraits = nullptr;
    int32_t m_TabIndex = 0;
    CNpcTradeBase* m_pCurrentTab = nullptr;
    std::array<std::unique_ptr<CNpcTradeBase>, 3> m_Tabs;
};
