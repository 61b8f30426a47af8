#include "windows/market/CItemInventory.h"

#include "item/HalixItemSlotManager.h"

CItemInventory::CItemInventory(CUIWindowMgr* owner, int x, int y, int width, int height)
    : CUIBase(1, x, y, width, height), m_pOwner(owner) {}

CItemInventory::~CItemInventory() = default;

int CItemInventory::SelectBag(int32_t) {
    return -1;
}

void CItemInventory::DropItem(HalixItem*, int32_t, int32_t, int32_t) {}

bool CItemInventory::BeginDropMoney() {
    return false;
}
