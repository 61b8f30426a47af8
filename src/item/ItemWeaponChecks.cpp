// The equipped weapon's type code and ammunition, the server's timed restriction and block flag, and
// the notice of held items about to run out.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CBiotic.h"
#include "entity/NetEntityClass2.h"
#include "item/CEquipManager.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"

namespace {

constexpr int32_t kKindBow = 11;
constexpr int32_t kKindCrossbow = 12;
constexpr int32_t kAttrItemGroup = 1;
constexpr uint32_t kOffHandWeaponFeature = 56;
constexpr int32_t kAttrTimeLimit = 78;
// Above it the item keeps an expiry time; below it a duration counted from its time stamp.
constexpr int32_t kTimeLimitFixed = 1000000;
constexpr int32_t kTextExpiresIn = 500014;
constexpr int32_t kTextMinutes = 500015;

void ShowText(const char* text) {
    Services().Chat().AddSystemMessage(text, 12);
}

// An empty slot gives -1, which equals no weapon or ammunition kind, so callers compare without a
// null test of their own.
int32_t WeaponKindOf(const HalixItem* item) {
    return item ? item->GetAttribute(kItemAttrKind) : -1;
}

// Whole seconds left of a time-limited item. False for an item without a limit, with the limit of exactly
// 1000000 (neither clock applies to it) or whose time no message has told yet.
bool ItemSecondsLeft(const HalixItem& item, double now, int64_t* left) {
    const int32_t limit = item.GetAttribute(kAttrTimeLimit);
    if (limit <= 0 || limit == kTimeLimitFixed || !item.HasExpiry()) return false;
    // An expiry of 4100 at clock 500 leaves 3600 seconds. A duration of 3600 stamped at 500 leaves
    // 3600 - 300 = 3300 at clock 800.
    const double s =
        limit > kTimeLimitFixed ? item.GetExpiry() - now : item.GetExpiry() - (now - item.GetTimeStamp());
    // Has to come before the clamp, which lets NaN through; converting that to an integer is
    // undefined. The clamp then keeps large values within 64 bits. An overdue item gives a
    // negative count.
    if (!std::isfinite(s)) return false;
    *left = static_cast<int64_t>(std::trunc(std::clamp(s, -1e15, 1e15)));
    return true;
}

}  // namespace

// Compares pointers, so another weapon of the same kind also gives 8. Code 1 is a bow without
// arrows and 2 a crossbow without bolts; other weapons need no ammunition and give 0.
// ShowAmmoError takes these codes.
int32_t HalixItemSlotManager::CheckAmmoForWeapon(const HalixItem* weapon) const {
    const HalixItem* equipped = GetItem(kEquipInven, kWeaponSlot);
    if (!weapon || weapon != equipped) return 8;
    const int32_t ammo = WeaponKindOf(GetItem(kEquipInven, kAmmoSlot));
    const int32_t kind = WeaponKindOf(weapon);
    if (kind == kKindBow && ammo != kKindArrow) return 1;
    if (kind == kKindCrossbow && ammo != kKindBolt) return 2;
    return 0;
}

// An empty weapon slot counts as no error here, where the other overload would answer 8 for null.
int32_t HalixItemSlotManager::CheckAmmoForWeapon() const {
    const HalixItem* weapon = GetItem(kEquipInven, kWeaponSlot);
    return weapon ? CheckAmmoForWeapon(weapon) : 0;
}

// A code missing from the table, such as 8, falls back to text 3305 without a voice. Callers
// should test for 0 first, since it would show that text too.
void HalixItemSlotManager::ShowAmmoError(int32_t code) const {
    struct Row {
        int32_t code;
        int32_t text;
        const char* voice;
    };
    static constexpr Row kRows[] = {{1, 3301, "SystemVoice\\sys_voice12.wav"},
                                    {2, 3302, "SystemVoice\\sys_voice13.wav"},
                                    {3, 3303, "SystemVoice\\sys_voice12.wav"},
                                    {4, 3304, "SystemVoice\\sys_voice13.wav"},
                                    {20, 2314, nullptr}};
    int32_t text = 3305;
    for (const Row& row : kRows) {
        if (row.code != code) continue;
        text = row.text;
        if (row.voice) Services().Sound().PlaySystemVoice(row.voice);
    }
    ShowText(GameText(text));
}

// The off hand is asked first, so with the feature on a kind 1 item there gives 14 whatever the
// main weapon is. Otherwise the weapon's kind indexes the table: a bow (11) gives 6 and a crossbow
// (12) gives 7. An empty slot or a kind outside 1 to 12 gives 0.
int32_t HalixItemSlotManager::GetWeaponTypeCode() const {
    if (CFeatureSwitch::Instance().IsEnabled(kOffHandWeaponFeature) &&
        WeaponKindOf(GetItem(kEquipInven, kOffHandSlot)) == 1)
        return 14;
    static constexpr int32_t kCodes[] = {0, 1, 2, 3, 9, 15, 8, 10, 13, 11, 16, 6, 7};
    const int32_t kind = WeaponKindOf(GetItem(kEquipInven, kWeaponSlot));
    return kind >= 1 && kind <= 12 ? kCodes[kind] : 0;
}

// Searches every inventory, the equipped items included, under the lock so that slots do not
// change midway. The kind must not be -1: the match on kind is also what proves the slot is filled
// before the group is read.
bool HalixItemSlotManager::HasGrade9Ammo(int32_t kind) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (int inven = 0; inven < GetInventoryCount(); ++inven) {
        const int slots = GetSlotCount(inven);
        for (int slot = 0; slot < slots; ++slot) {
            const HalixItem* item = GetItem(inven, slot);
            if (WeaponKindOf(item) == kind && item->GetAttribute(kAttrItemGroup) == 9) return true;
        }
    }
    return false;
}

int32_t HalixItemSlotManager::GetWeightLevel() const {
    const NetEntityClass2* owner = UseOwner();
    const EntityStatRecord* stats = owner ? owner->GetStats() : nullptr;
    // Without a maximum (no status record yet) every weight would read as the heaviest level, which
    // stops the player: such a player carries no load.
    const int64_t maximum = stats ? stats->m_W3 : 0;
    if (maximum <= 0) return 0;
    // With a maximum of 100, a weight of 99 is level 0, 100 to 199 level 1, 200 to 299 level 2 and
    // 300 or more level 3. The 64-bit maximum keeps the multiples from overflowing.
    const int64_t weight = GetCarriedWeight();
    if (weight < maximum) return 0;
    if (weight < 2 * maximum) return 1;
    return weight < 3 * maximum ? 2 : 3;
}

// The lock covers both the test of the inventory and the use of its item, so the item cannot be
// exchanged in between.
void HalixItemSlotManager::ReattachEquipSlot(EquipEntity* entity, HalixActorInst* model, int slot) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    CEquipManager* equip = CEquipManager::GetInstance();
    if (!equip || !IsInvenActive(kEquipInven)) return;
    equip->EquipItem(entity, model, GetItem(kEquipInven, slot), nullptr, slot, false);
}

// Zero minutes lifts the restriction. Otherwise the length is kept in seconds, 30 minutes as 1800,
// while m_RestrictionStart is left as it is.
void HalixItemSlotManager::StartTimedBan(int32_t minutes) {
    if (minutes == 0) return EndTimedBan();
    char line[512];
    std::snprintf(line, sizeof(line), "%s %d %s", GameText(2335), static_cast<int>(minutes), GameText(2337));
    ShowText(line);
    m_RestrictionLength = static_cast<float>(minutes) * 60.0f;
}

// A length of 0 is the mark for no restriction, which GetTimedStateMinutesLeft tests.
void HalixItemSlotManager::EndTimedBan() {
    m_RestrictionLength = 0.0f;
    ShowText(GameText(2340));
}

// Asking is also what ends an overdue restriction, with its text, so this is no plain getter.
// Minutes are rounded up: 1800 seconds with 61 passed leave 1739, which is 28 minutes and 59
// seconds and reads as 29.
int32_t HalixItemSlotManager::GetTimedStateMinutesLeft() {
    if (m_RestrictionLength <= 0.0f) return 0;
    const double now = Now();
    const double passed = now - m_RestrictionStart;
    if (passed > m_RestrictionLength) {
        EndTimedBan();
        return 0;
    }
    // A float length near 2^31 seconds need not fit an int: count in 64 bits.
    const int64_t seconds = static_cast<int64_t>(static_cast<double>(m_RestrictionLength) - passed);
    return static_cast<int32_t>(seconds / 60 + (seconds % 60 != 0 ? 1 : 0));
}

// A 1 shows its text every time, a 0 only after a non-zero value, so repeated zeros stay silent.
// Other values leave m_BlockFlag alone but are remembered, and a following 0 then shows its text.
void HalixItemSlotManager::SetBlockFlag(int32_t value) {
    if (value == 0 && m_LastBlockValue != 0) {
        ShowText(GameText(1065));
        m_BlockFlag = 0;
    } else if (value == 1) {
        ShowText(GameText(1064));
        m_BlockFlag = 1;
    }
    m_LastBlockValue = static_cast<uint8_t>(value);
}

// Finds the first item whose time left lies around the given seconds: 600 with a window of 10
// accepts 595 to 605. The 64-bit bounds cannot overflow. One call reports one item at most, and a
// further call within the window can report the same one again.
HalixItem* HalixItemSlotManager::NotifyExpiringItem(int32_t seconds, int32_t window) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    const double now = Now();
    const int64_t low = static_cast<int64_t>(seconds) - window / 2;
    const int64_t high = static_cast<int64_t>(seconds) + window / 2;
    for (int inven = 0; inven < GetInventoryCount(); ++inven) {
        const int slots = GetSlotCount(inven);
        for (int slot = 0; slot < slots; ++slot) {
            HalixItem* item = GetItem(inven, slot);
            int64_t left = 0;
            if (!item || !ItemSecondsLeft(*item, now, &left) || left < low || left > high) continue;
            const std::string name = item->GetItemName();
            char line[512];
            // The line names the asked threshold, not the exact rest: 600 seconds read as 10
            // minutes even when 597 are left.
            std::snprintf(line, sizeof(line), "%s %s %d%s", name.c_str(), GameText(kTextExpiresIn),
                          static_cast<int>(seconds / 60), GameText(kTextMinutes));
            ShowText(line);
            m_ExpiryNoticePending = 1;
            return item;
        }
    }
    return nullptr;
}
