#pragma once
// The NPC shop's and the item mall's slot tables.
// Minimal for now: empty tables, created once by the first Gate frame; the NPC-trade and market issues
// fill them.
class CNpcTradeShopSlot {
public:
    CNpcTradeShopSlot() = default;
    virtual ~CNpcTradeShopSlot() = default;
    CNpcTradeShopSlot(const CNpcTradeShopSlot&) = delete;
    CNpcTradeShopSlot& operator=(const CNpcTradeShopSlot&) = delete;
};

class CMallTradeShopSlot : public CNpcTradeShopSlot {};
