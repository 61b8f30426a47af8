#pragma once
// The NPC shop (window 34): draws nothing itself, owns one merchant window per merchant kind and makes
// the one of the NPC's kind current when it opens. Keeps the NPC key and the shop mode for all of them.
#include <array>
#include <cstdint>
#include <memory>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"

class CNpcTrader;
class CUIWindowMgr;
class NetEntityClass2;

class CNpcTrade : public CUIBase {
public:
    static constexpr int32_t kWindowId = 34;
    static constexpr int kMerchantCount = 15;
    static constexpr uint32_t kNpcKind = 5;
    static constexpr int32_t kMerchantBit = 0x100;
    static constexpr int32_t kCommonTradeKind = 0x501;
    static constexpr const char* kLayout = "NpcTrade_Mgr.ui";

    explicit CNpcTrade(CUIWindowMgr* windows);
    ~CNpcTrade() override;

    static CNpcTrade* GetInstance() { return s_pInstance; }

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
    // Off when the common trade window's layout is wrong.
    bool CanOpen() override { return m_Openable != 0; }

    void SetNpc(const HalixID2& npc);
    void SetNpcEntity(NetEntityClass2* npc);
    void MoveTo(int x, int y);
    void BuyHeldShopItem();
    void DestroyMerchantWindows();

    // The merchant window of a merchant kind; null for none or a switched-off one.
    CNpcTrader* MerchantForKind(int32_t kind) const;
    CNpcTrader* GetMerchant(int index) const { return m_Merchants[static_cast<size_t>(index)].get(); }
    CNpcTrader* GetCurrentMerchant() const { return m_pCurrentMerchant; }
    const HalixID2& GetNpcKey() const { return m_NpcKey; }
    int16_t GetShopMode() const { return m_ShopMode; }
    void SetShopMode(int16_t mode) { m_ShopMode = mode; }
    CUIWindowMgr* GetWindows() const { return m_pWindows; }

    // The item catalogue's shop price flag: set by the surcharge-shop function of the NPC menu together
    // with shop mode 2, cleared on close; the item tooltips raise their buy prices while it is set.
    static bool IsSurchargeShop();
    static void SetSurchargeShop(bool on);

private:
    void CreateMerchantWindows();

    inline static CNpcTrade* s_pInstance = nullptr;
    CUIWindowMgr* m_pWindows;
    CNpcTrader* m_pCurrentMerchant = nullptr;
    std::array<std::unique_ptr<CNpcTrader>, kMerchantCount> m_Merchants;
    HalixID2 m_NpcKey;
    int16_t m_ShopMode = 0;
};
