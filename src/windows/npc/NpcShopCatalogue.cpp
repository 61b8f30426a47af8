/*
 * Describes the NPC shops as two constant tables, one of shop tabs and one of merchants that group
 * up to three tabs. Merchant rows find their tabs by class name, so a name has to be spelled the
 * same in both tables. Callers reach a merchant by index or by kind, and a tab by class name.
 * Nothing changes after the tables are built, and the pointers handed out stay valid until the
 * program ends, so callers must not free them. A failed lookup gives null, 0 or -1, depending on
 * the function.
 */
#include "windows/npc/NpcShopCatalogue.h"

#include <cstring>
#include <iterator>

namespace npcshop {
namespace {

// Control roles from 36 on, by layout group.
constexpr int kNo = -1;

// clang-format off
const NpcTabTraits kTabs[] = {
    // class, id, layout, controls, page, source, tab A (control, code), tab B, discount, first label,
    // labels by mode always, plain price, count box blocks press, keep price on hide
    {"CNpcOneHandSwordTrade", 103, "NpcTrade1_1.ui", 41, 0, "Interface3/NpcOneHandSwordTrade", 36, 104, kNo, kNo, 37, 38, false, false, false, false},
    {"CNpcBothHandSwordTrade", 104, "NpcTrade1_2.ui", 41, 1, "Interface3/NpcBothHandSwordTrade", 36, 103, kNo, kNo, 37, 38, false, false, true, false},
    {"CNpcBowTrade", 105, "NpcTrade4_1.ui", 42, 0, "Interface3/NpcBowTrade", 36, 106, 38, 107, 37, 39, false, false, true, false},
    {"CNpcCrossbowTrade", 106, "NpcTrade4_2.ui", 42, 1, "Interface3/NpcCrossbowTrade", 36, 105, 38, 107, 37, 39, false, false, true, false},
    {"CNpcArrowTrade", 107, "NpcTrade4_3.ui", 42, 2, "Interface3/NpcArrowTrade", 36, 105, 38, 106, 37, 39, false, false, true, false},
    {"CNpcWandTrade", 108, "NpcTrade3_1.ui", 41, 0, "Interface3/NpcWandTrade", 36, 109, kNo, kNo, 37, 38, false, false, true, false},
    {"CNpcStaffTrade", 109, "NpcTrade3_2.ui", 41, 1, "Interface3/NpcStaffTrade", 36, 108, kNo, kNo, 37, 38, true, false, true, true},
    {"CNpcArmorsuitTrade", 110, "NpcTrade2_1.ui", 41, 0, "Interface3/NpcArmorsuitTrade", 36, 111, kNo, kNo, 37, 38, false, false, true, false},
    {"CNpcShieldTrade", 111, "NpcTrade2_2.ui", 41, 1, "Interface3/NpcShieldTrade", 36, 110, kNo, kNo, 37, 38, false, false, false, false},
    {"CNpcPortionTrade", 112, "NpcTrade5_1.ui", 42, 0, "Interface3/NpcPortionTrade", 36, 114, 38, 113, 37, 39, false, false, true, false},
    {"CNpcScrollTrade", 113, "NpcTrade5_3.ui", 42, 2, "Interface3/NpcScrollTrade", 36, 112, 38, 114, 37, 39, false, false, false, false},
    {"CNpcVariousThingsTrade", 114, "NpcTrade5_2.ui", 42, 1, "Interface3/NpcVariousThingsTrade", 36, 112, 38, 113, 37, 39, false, false, true, false},
    {"CNpcRidingTrade", 115, "NpcTrade6.ui", 40, 0, "Interface3/NpcRidingTrade", kNo, kNo, kNo, kNo, 36, 37, false, false, false, false},
    {"CNpcPetTradeUI", 253, "NpcTrade7_1.ui", 41, 0, "Interface3/NpcPetTrade", 36, 1, kNo, kNo, 37, 38, false, false, false, false},
    {"CNpcPetFoodTrade", 253, "NpcTrade7_2.ui", 41, 1, "Interface3/NpcPetFoodTrade", 36, 0, kNo, kNo, 37, 38, false, false, false, false},
    {"CNpcFishingTradeUI", 253, "NpcTrade8.ui", 37, 0, "Interface3/NpcFishingTrade", kNo, kNo, kNo, kNo, 36, kNo, false, false, false, false},
    {"CNpcCostumeTradeUI", 253, "NpcTrade9.ui", 37, 0, "Interface3/NpcCostumeTrade", kNo, kNo, kNo, kNo, 36, kNo, false, false, false, false},
    {"CNpcGuildWarTrade", 253, "NpcTrade10.ui", 36, 0, "Interface3/NpcGuildWarTrade", kNo, kNo, kNo, kNo, kNo, kNo, false, false, false, false},
    {"CNpcBuffScrollTrade", 253, "NpcTrade11.ui", 36, 0, "Interface3/NpcBuffScrollTrade", kNo, kNo, kNo, kNo, kNo, kNo, false, false, false, false},
    {"CNpcTimelimitWeaponTrade", 309, "NpcTrade12_1.ui", 39, 0, "Interface3/NpcTimelimitWeaponTrade", 36, 1, 38, 2, 37, kNo, false, true, true, false},
    {"CNpcTimelimitArmorTrade", 309, "NpcTrade12_2.ui", 39, 1, "Interface3/NpcTimelimitArmorTrade", 36, 0, 38, 2, 37, kNo, false, true, true, false},
    {"CNpcTimelimitAccessoryTrade", 309, "NpcTrade12_3.ui", 39, 2, "Interface3/NpcTimelimitAccessoryTrade", 36, 0, 38, 1, 37, kNo, false, true, true, false},
    {"CNpcSpecialTrade_1", 327, "08_NpcTrade13.ui", 37, 0, "Interface3/UINpcSpecialTrade_1", kNo, kNo, kNo, kNo, kNo, kNo, false, true, true, false},
    {"CNpcProductTrade", 253, "NJ_TRADER_CRAFT_1.ui", 40, 0, "Interface3/NpcProductTrade", 36, 1, 38, 2, 37, kNo, false, false, false, false},
    {"CNpcResourceTrade", 253, "NJ_TRADER_CRAFT_2.ui", 40, 1, "Interface3/NpcResourceTrade", 36, 0, 38, 2, 37, kNo, false, false, false, false},
    {"CNpcRecipeTrade", 253, "NJ_TRADER_CRAFT_3.ui", 40, 2, "Interface3/NpcRecipeTrade", 36, 0, 38, 1, 37, kNo, false, false, false, false},
};
// clang-format on

const NpcTabTraits* Tab(const char* name) {
    // A misspelled name yields null, which looks exactly like an unused tab slot in a merchant
    // row, so such a tab would vanish without any error.
    return FindTabTraits(name);
}

// Keeps the feature number and the kind next to the traits. MerchantTraits hands out only the
// traits part; the other two are reached through their own lookups.
struct MerchantRow {
    NpcMerchantTraits traits;
    uint32_t feature;
    // Different in every row, so a kind leads back to one index. The values have gaps and do not
    // follow row order, so an index cannot be computed from them.
    int32_t kind;
};

// Built on the first call. Row order is the merchant index, so kProduct must stay the last row and
// kCommon must keep its place. In each row the codes line up with the tabs and -1 fills the empty
// slots: CNpcEtcTrade lists 112, 114, 113 because its second tab has id 114 and its third 113, the
// order of their page numbers 0, 1, 2.
const MerchantRow* Merchants() {
    using F = NpcMerchantTraits;
    // clang-format off
    static const MerchantRow rows[] = {
        {{"CNpcWeaponTrade", 91, F::kByIndex, {Tab("CNpcOneHandSwordTrade"), Tab("CNpcBothHandSwordTrade"), nullptr}, {103, 104, -1}, false, false, false}, 0, 0x101},
        {{"CNpcLongWeaponTrade", 92, F::kByIndex, {Tab("CNpcBowTrade"), Tab("CNpcCrossbowTrade"), Tab("CNpcArrowTrade")}, {105, 106, 107}, false, true, false}, 0, 0x102},
        {{"CNpcMagicWeaponTrade", 93, F::kByIndex, {Tab("CNpcWandTrade"), Tab("CNpcStaffTrade"), nullptr}, {108, 109, -1}, false, false, false}, 0, 0x103},
        {{"CNpcArmorTrade", 94, F::kByIndex, {Tab("CNpcArmorsuitTrade"), Tab("CNpcShieldTrade"), nullptr}, {110, 111, -1}, false, false, false}, 0, 0x104},
        {{"CNpcEtcTrade", 95, F::kByIndex, {Tab("CNpcPortionTrade"), Tab("CNpcVariousThingsTrade"), Tab("CNpcScrollTrade")}, {112, 114, 113}, false, false, false}, 0, 0x105},
        {{"CUICommonNpcTrade", 96, F::kByIndex, {nullptr, nullptr, nullptr}, {-1, -1, -1}, false, false, false}, 0, 0x501},
        {{"CNpcRidingTrader", 98, F::kByIndex, {Tab("CNpcRidingTrade"), nullptr, nullptr}, {115, -1, -1}, false, false, false}, 0, 0x106},
        {{"CNpcPetTrader", 99, F::kDirect, {Tab("CNpcPetTradeUI"), Tab("CNpcPetFoodTrade"), nullptr}, {0, 1, -1}, false, false, true}, 0, 0x107},
        {{"CNpcFishingTrader", 100, F::kDirect, {Tab("CNpcFishingTradeUI"), nullptr, nullptr}, {0, -1, -1}, false, false, true}, 53, 0x109},
        {{"CNpcCostumeTrader", 101, F::kDirect, {Tab("CNpcCostumeTradeUI"), nullptr, nullptr}, {0, -1, -1}, false, false, true}, 79, 0x10A},
        {{"CNpcGuildWarTrader", 102, F::kDirect, {Tab("CNpcGuildWarTrade"), nullptr, nullptr}, {0, -1, -1}, false, false, true}, 102, 0x10B},
        {{"CNpcBuffScrollTrader", 102, F::kDirect, {Tab("CNpcBuffScrollTrade"), nullptr, nullptr}, {0, -1, -1}, false, false, true}, 105, 0x10C},
        {{"CNpcTimelimitEquipTrade", 309, F::kByIndex, {Tab("CNpcTimelimitWeaponTrade"), Tab("CNpcTimelimitArmorTrade"), Tab("CNpcTimelimitAccessoryTrade")}, {0, 1, 2}, false, false, false}, 150, 0x10D},
        {{"CNpcSpecialTrade", 327, F::kByIndex, {Tab("CNpcSpecialTrade_1"), nullptr, nullptr}, {0, -1, -1}, false, false, false}, 170, 0x10E},
        {{"CNpcProductTrader", 342, F::kByIndex, {Tab("CNpcProductTrade"), Tab("CNpcResourceTrade"), Tab("CNpcRecipeTrade")}, {0, 1, 2}, true, false, true}, 0, 0x10F},
    };
    // clang-format on
    return rows;
}

}  // namespace

// Searches by name because ids are not unique: 253 and 309 each belong to several tabs. The name
// must not be null, as strcmp reads it straight away. An unknown name gives null.
const NpcTabTraits* FindTabTraits(const char* className) {
    for (const NpcTabTraits& traits : kTabs)
        if (std::strcmp(traits.className, className) == 0) return &traits;
    return nullptr;
}

// Gives the whole tab table in its written order. The count may be left out by passing null, but
// the array has no end marker, so a caller that walks it needs the count.
const NpcTabTraits* AllTabTraits(size_t* count) {
    if (count) *count = std::size(kTabs);
    return kTabs;
}

const NpcMerchantTraits* MerchantTraits(int index) {
    // The range is tested before the table is indexed. kCommon is refused too, although
    // MerchantIndexForKind can return it, so the result needs a null test even for an index that
    // came from there.
    if (index < 0 || index > kProduct || index == kCommon) return nullptr;
    return &Merchants()[index].traits;
}

uint32_t MerchantFeature(int index) {
    // 0 is the answer both for an index out of range and for a row that names no feature, so the
    // caller cannot tell the two apart. Unlike MerchantTraits, this accepts kCommon.
    return index < 0 || index > kProduct ? 0 : Merchants()[index].feature;
}

int MerchantIndexForKind(int32_t kind) {
    // kProduct itself is included, being the last row. Kind 0x109 matches CNpcFishingTrader at
    // index 8, while 0x108 is in no row and gives -1.
    for (int i = 0; i <= kProduct; ++i)
        if (Merchants()[i].kind == kind) return i;
    // The other two lookups treat -1 as out of range, so an unknown kind can be passed on to them
    // and comes back as null or 0.
    return -1;
}

}  // namespace npcshop
