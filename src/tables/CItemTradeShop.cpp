/*
 * Sorts one NPC shop's goods into category groups. AddItem reads grade and kind from the entry's
 * script, lets GroupOfKind choose the group, and files the entry through Put, which also remembers
 * the group for entries without a script that come next. The result therefore depends on the order
 * of the list.
 */
#include "tables/CItemTradeShop.h"

#include "tables/CItemScript.h"

namespace {

constexpr int32_t kKindBoth = 32;
constexpr int32_t kKindAnyGrade = 53;
constexpr int kGroupOfGrade7 = 12;
constexpr int kSecondGroupOfKind32 = 22;

bool TradeKindIn(int32_t kind, int32_t first, int32_t last) {
    return kind >= first && kind <= last;
}

}  // namespace

CItemTradeShop::CItemTradeShop(const ShopItemList& items) {
    for (const ShopItemEntry& entry : items) AddItem(entry);
}

// Groups 12 and 13 are not returned from here; AddItem fills 12 by grade, whatever the kind.
int CItemTradeShop::GroupOfKind(int32_t k) {
    if (TradeKindIn(k, 1, 4)) return 0;
    if (TradeKindIn(k, 5, 8)) return 1;
    if (k == 11) return 2;
    if (k == 12) return 3;
    if (k == 29 || k == 30) return 4;
    if (k == 9) return 5;
    if (k == 10) return 6;
    if (TradeKindIn(k, 13, 17)) return 7;
    if (k == 18) return 8;
    if (TradeKindIn(k, 24, 27) || TradeKindIn(k, 82, 84)) return 9;
    if (TradeKindIn(k, 19, 23) || k == 28 || k == 32 || TradeKindIn(k, 34, 42) || k == 73 || k == 74 ||
        k == 81 || k == 86 || k == 97 || k == 115 || k == 116 || k == 128 || k == 129 || k == 166 || k == 167)
        return 10;
    if (TradeKindIn(k, 43, 46) || k == 52 || k == 110) return 11;
    if (k == 53) return 14;
    if (TradeKindIn(k, 66, 68) || k == 93 || TradeKindIn(k, 121, 123) || TradeKindIn(k, 148, 150)) return 15;
    if (TradeKindIn(k, 69, 72) || k == 94 || TradeKindIn(k, 125, 127) || TradeKindIn(k, 153, 155) || k == 176)
        return 16;
    if (k == 98 || k == 108) return 17;
    if (k == 87) return 18;
    if (k == 88 || k == 96 || k == 109) return 19;
    if (k == 112) return 20;
    if (TradeKindIn(k, 135, 144)) return 21;
    if (k == 133) return 22;
    if (k == 147) return 23;
    return -1;
}

void CItemTradeShop::Put(int group, const ShopItemEntry& entry) {
    m_Groups[static_cast<size_t>(group)].push_back(entry);
    m_LastGroup = group;
}

void CItemTradeShop::AddItem(const ShopItemEntry& entry) {
    // An entry without a script is dropped if nothing has been filed yet. One that follows a
    // rejected entry still joins the last group that was really filled.
    if (!entry.m_Script) {
        // Entries without a script follow the group filled last.
        if (m_LastGroup >= 0) m_Groups[static_cast<size_t>(m_LastGroup)].push_back(entry);
        return;
    }
    const int32_t grade = entry.m_Script->GetAttribute(kItemAttrGrade);
    const int32_t kind = entry.m_Script->GetAttribute(kItemAttrKind);
    if (grade == 7) {
        Put(kGroupOfGrade7, entry);
        return;
    }
    // Grades other than 0, 7 and 17 are refused, except for kind 53, which goes to group 14 at
    // such grades too.
    if (grade != 0 && grade != 17 && kind != kKindAnyGrade) return;
    // Kind 32 is filed twice, in group 22 and then in group 10. Since 10 comes last, entries
    // without a script that follow go to group 10.
    if (kind == kKindBoth) Put(kSecondGroupOfKind32, entry);
    const int group = GroupOfKind(kind);
    if (group >= 0) Put(group, entry);
}

const CItemTradeShop::Group& CItemTradeShop::GetGroup(int index) const {
    static const Group kEmpty;
    return index >= 0 && index < kGroupCount ? m_Groups[static_cast<size_t>(index)] : kEmpty;
}
