#pragma once
// The inventory window (window 1): shows the local player's bags and turns mouse gestures into item
// requests of the item slot manager.
#include <cstdint>

#include "ui/CUIBase.h"

class CUIWindowMgr;
class HalixItem;

class CItemInventory : public CUIBase {
public:
    CItemInventory(CUIWindowMgr* owner, int x, int y, int width, int height);
    ~CItemInventory() override;

    int SelectBag(int32_t inventory);
    void DropItem(HalixItem* item, int32_t inventory, int32_t slot, int32_t count);
    bool BeginDropMoney();

protected:
    CUIWindowMgr* m_pOwner = nullptr;
};
