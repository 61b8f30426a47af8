#pragma once
// The shop's tab classes and merchant windows as data: layouts, window ids, goods pages, control roles
// and tab codes.
#include <cstddef>

#include "windows/npc/CNpcTradeBase.h"
#include "windows/npc/CNpcTrader.h"

namespace npcshop {

enum MerchantIndex : int {
    kWeapon,
    kLongWeapon,
    kMagicWeapon,
    kArmor,
    kEtc,
    kCommon,
    kRiding,
    kPet,
    kFishing,
    kCostume,
    kGuildWar,
    kBuffScroll,
    kTimelimitEquip,
    kSpecial,
    kProduct,
};

const NpcTabTraits* FindTabTraits(const char* className);
const NpcTabTraits* AllTabTraits(size_t* count);
// The merchant window traits of a creation index (the common trade window has none).
const NpcMerchantTraits* MerchantTraits(int index);
// The feature that must be on for a creation index to exist; 0 for always.
uint32_t MerchantFeature(int index);
// The creation index of a merchant kind; -1 for none.
int MerchantIndexForKind(int32_t kind);

}  // namespace npcshop
