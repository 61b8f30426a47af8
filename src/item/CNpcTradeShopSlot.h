#pragma once
// The NPC shop's and the item mall's slot tables.
// Minimal for now: empty tables that exist once, as the gate frame creates them; the NPC-trade and
// market issues fill them.
class CNpcTradeShopSlot {
public:
    CNpcTradeShopSlot() {
        if (!s_pInstance) s_pInstance = this;
    }
    virtual ~CNpcTradeShopSlot() {
        if (s_pInstance == this) s_pInstance = nullptr;
    }
    CNpcTradeShopSlot(const CNpcTradeShopSlot&) = delete;
    CNpcTradeShopSlot& operator=(const CNpcTradeShopSlot&) = delete;
    static CNpcTradeShopSlot* GetInstance() { return s_pInstance; }

private:
    inline static CNpcTradeShopSlot* s_pInstance = nullptr;
};

class CMallTradeShopSlot {
public:
    CMallTradeShopSlot() {
        if (!s_pInstance) s_pInstance = this;
    }
    virtual ~CMallTradeShopSlot() {
        if (s_pInstance == this) s_pInstance = nullptr;
    }
    CMallTradeShopSlot(const CMallTradeShopSlot&) = delete;
    CMallTradeShopSlot& operator=(const CMallTradeShopSlot&) = delete;
    static CMallTradeShopSlot* GetInstance() { return s_pInstance; }

private:
    inline static CMallTradeShopSlot* s_pInstance = nullptr;
};
