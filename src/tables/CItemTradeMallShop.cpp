/*
 * Files one mall shop's goods by page. The constructor passes the list through AddItem, which
 * drops an entry without a script, with a kind that is not offered or with a page outside 1 to 11,
 * so list order is kept within each page.
 */
#include "tables/CItemTradeMallShop.h"

#include "tables/CItemScript.h"

namespace {

bool MallKindIn(int32_t kind, int32_t first, int32_t last) {
    return kind >= first && kind <= last;
}

}  // namespace

CItemTradeMallShop::CItemTradeMallShop(const ShopItemList& items) {
    for (const ShopItemEntry& entry : items) AddItem(entry);
}

CItemTradeMallShop::~CItemTradeMallShop() {
    for (int g = kGroupCount - 1; g >= 0; --g) m_Groups[static_cast<size_t>(g)].clear();
}

// Kinds 1 to 176 are offered unless listed here: 46 and 176 pass, while 47 and 175 are refused.
bool CItemTradeMallShop::IsOfferedKind(int32_t k) {
    if (k <= 0 || k > 176) return false;
    const bool never = k == 31 || k == 33 || MallKindIn(k, 47, 51) || MallKindIn(k, 54, 57) ||
                       MallKindIn(k, 60, 65) || MallKindIn(k, 75, 79) || k == 85 || MallKindIn(k, 89, 92) ||
                       MallKindIn(k, 99, 105) || k == 107 || k == 111 || k == 113 || k == 114 ||
                       MallKindIn(k, 117, 119) || k == 124 || k == 130 || k == 131 ||
                       MallKindIn(k, 133, 147) || k == 151 || k == 152 || MallKindIn(k, 156, 175);
    return !never;
}

void CItemTradeMallShop::AddItem(const ShopItemEntry& entry) {
    if (!entry.m_Script) return;
    if (!IsOfferedKind(entry.m_Script->GetAttribute(kItemAttrKind))) return;
    const int32_t page = entry.m_Level;
    if (page < 1 || page > kGroupCount) return;
    // Pages count from 1 and groups from 0, so page 11 lands in group 10.
    m_Groups[static_cast<size_t>(page - 1)].push_back(entry);
}

const CItemTradeMallShop::Group& CItemTradeMallShop::GetGroup(int index) const {
    // An index out of range gets this shared empty group, so the returned reference stays valid.
    static const Group kEmpty;
    return index >= 0 && index < kGroupCount ? m_Groups[static_cast<size_t>(index)] : kEmpty;
}
