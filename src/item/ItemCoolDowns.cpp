// Item cool-downs: a use of a group's kind waits until the group's last confirmed use has run out.
#include <iterator>

#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/NetEntityClass2.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemCoolDownOverlay.h"
#include "item/ItemSlotHooks.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CIconBase.h"
#include "ui/CUICoolingTimeImage.h"

namespace {

// A kind's position in this table is its index into m_CoolDownStart and m_CoolDownLength: kind 24
// is group 0, kind 130 is group 12. A kind that is not listed has no group, and the setters ignore
// it.
constexpr int32_t kGroupKinds[HalixItemSlotManager::kCoolDownGroups] = {24, 25, 26,  27,  81,  82, 83,
                                                                        84, 86, 102, 108, 114, 130};
constexpr int32_t kAttrCoolTime = 23;
constexpr int32_t kAttrAutoCoolTime = 75;
constexpr int32_t kOptionTimedCoolTime = 73;
constexpr int32_t kKindAutoItem = 81;
constexpr int32_t kKindTimed = 130;
constexpr int32_t kKindGuildPoint = 114;
constexpr double kPetItemLengthMs = 60000.0;
constexpr const char* kCoolDownVoice = "SystemVoice\\sys_voice07.wav";

// Each kind here must also stand in kGroupKinds, because SetCoolTimeLength leaves before this test
// when a kind has no group. The other grouped kinds, such as 26 and 81, keep their full length.
bool IsReducedKind(int32_t kind) {
    return kind == 24 || kind == 25 || kind == 27 || kind == 82 || kind == 83 || kind == 84;
}

void ShowCoolDownText(int32_t textId) {
    Services().Chat().AddSystemMessage(GameText(textId), 12);
}

}  // namespace

// The clock counts seconds, and so do the stored starts, while lengths are kept in milliseconds.
// Code that combines the two has to convert, as IsCoolingDown does.
double HalixItemSlotManager::Now() {
    return GetPerformanceTime();
}

// The -1 must be tested before the result is used as an index.
int HalixItemSlotManager::CoolDownGroupOf(int32_t kind) {
    for (int i = 0; i < kCoolDownGroups; ++i)
        if (kGroupKinds[i] == kind) return i;
    return -1;
}

bool HalixItemSlotManager::IsPetCoolDownKind(int32_t kind) {
    return (kind >= 66 && kind <= 68) || kind == 93 || (kind >= 121 && kind <= 123) ||
           (kind >= 148 && kind <= 150);
}

// A kind without a group gives the same 0.0 as a cleared one, which DrawItemIconCoolDown takes as
// nothing to draw.
double HalixItemSlotManager::GetCoolTimeStart(int32_t kind) const {
    const int group = CoolDownGroupOf(kind);
    return group < 0 ? 0.0 : m_CoolDownStart[group];
}

// Time already run moves the start back: 5 elapsed seconds at clock 100 store 95, so the wait ends
// 5 seconds sooner.
void HalixItemSlotManager::SetCoolTimeStart(int32_t kind, double elapsedSeconds) {
    const int group = CoolDownGroupOf(kind);
    if (group < 0) return;
    m_CoolDownStart[group] = elapsedSeconds == 0.0 ? Now() : Now() - elapsedSeconds;
}

// Pet kinds own no group, so their length is the fixed minute and SetCoolTimeLength cannot change
// it.
double HalixItemSlotManager::GetCoolTimeLength(int32_t kind) const {
    const int group = CoolDownGroupOf(kind);
    if (group >= 0) return m_CoolDownLength[group];
    return IsPetCoolDownKind(kind) ? kPetItemLengthMs : 0.0;
}

// Expects the full length in milliseconds. The reduction is a fraction: 0.2 turns 10000 into 8000.
// The stored value is already reduced, so feeding GetCoolTimeLength back in here would shorten it
// twice.
void HalixItemSlotManager::SetCoolTimeLength(int32_t kind, double lengthMs) {
    const int group = CoolDownGroupOf(kind);
    if (group < 0) return;
    if (IsReducedKind(kind)) {
        const ItemSlotHooks& hooks = GetItemSlotHooks();
        const float reduction = hooks.coolTimeReduction ? hooks.coolTimeReduction(m_pOwner) : 0.0f;
        if (reduction > 0.0f) lengthMs -= reduction * lengthMs;
    }
    m_CoolDownLength[group] = lengthMs;
}

// A start of 100 with a length of 3000 blocks until 103, and at exactly 103 the wait is over. A
// kind without a group never waits here.
bool HalixItemSlotManager::IsCoolingDown(int32_t kind) const {
    const int group = CoolDownGroupOf(kind);
    if (group < 0) return false;
    return m_CoolDownStart[group] + m_CoolDownLength[group] * 0.001 > Now();
}

// Starts the full wait from now. For kind 81 a non-zero attribute 75 replaces the common length; a
// zero there falls back to attribute 23.
void HalixItemSlotManager::StartItemCoolTime(const HalixItem* item) {
    if (!item) return;
    const int32_t kind = item->GetAttribute(kItemAttrKind);
    if (CoolDownGroupOf(kind) < 0) return;
    int32_t length = item->GetAttribute(kAttrCoolTime);
    if (kind == kKindAutoItem && item->GetAttribute(kAttrAutoCoolTime) != 0)
        length = item->GetAttribute(kAttrAutoCoolTime);
    SetCoolTimeStart(kind, 0.0);
    SetCoolTimeLength(kind, length);
}

// Keeps the wait of kind 130 in step with the item's option. The group index goes unchecked
// because 130 is in kGroupKinds; taking it out of the table would make the index -1.
void HalixItemSlotManager::ApplyTimedCoolTime(HalixItem* item, bool fromServer) {
    if (!item || item->GetAttribute(kItemAttrKind) != kKindTimed) return;
    const int group = CoolDownGroupOf(kKindTimed);
    const int32_t length = item->GetAttribute(kAttrCoolTime);
    // With a length of 60000 and 20 seconds remaining, 60 - 20 = 40 seconds have run, so the start
    // lies 40 seconds back. Nothing remaining clears the group instead of computing a start.
    if (fromServer) {
        const int32_t remaining = item->GetOption(kOptionTimedCoolTime);
        if (remaining == 0) {
            m_CoolDownStart[group] = m_CoolDownLength[group] = 0.0;
            return;
        }
        // The option holds the seconds still to wait; the rest of the length has already run.
        SetCoolTimeStart(kKindTimed, length * 0.001 - remaining);
    } else {
        item->SetOption(kOptionTimedCoolTime, length);
        SetCoolTimeStart(kKindTimed, 0.0);
    }
    SetCoolTimeLength(kKindTimed, length);
}

// True means the use may go ahead. A missing item is refused silently; a running cool-down is
// refused with the text, and with the voice if one is given.
bool HalixItemSlotManager::CheckGroupCoolTime(const HalixItem* item, int32_t textId,
                                              const char* voice) const {
    if (!item) return false;
    if (!IsCoolingDown(item->GetAttribute(kItemAttrKind))) return true;
    ShowCoolDownText(textId);
    if (voice) Services().Sound().PlaySystemVoice(voice);
    return false;
}

// The target, teleport, potion and event checks differ only in text and voice. The item's own kind
// picks the group, so the choice of check does not change which cool-down is tested.
bool HalixItemSlotManager::CheckTargetItemCoolTime(const HalixItem* item) const {
    return CheckGroupCoolTime(item, 1105, nullptr);
}

bool HalixItemSlotManager::CheckTeleportCoolTime(const HalixItem* item) const {
    return CheckGroupCoolTime(item, 1900000, nullptr);
}

bool HalixItemSlotManager::CheckPotionCoolTime(const HalixItem* item) const {
    return CheckGroupCoolTime(item, 1108, kCoolDownVoice);
}

bool HalixItemSlotManager::CheckEventItemCoolTime(const HalixItem* item) const {
    return CheckGroupCoolTime(item, 1108, nullptr);
}

// Scrolls share one clock whatever their kind, so no group is consulted.
bool HalixItemSlotManager::CheckScrollCoolTime(const HalixItem* item) const {
    if (!item) return false;
    // Whole seconds: a 2999 ms scroll waits two seconds.
    const int32_t seconds = item->GetAttribute(kAttrCoolTime) / 1000;
    // With the clock at 100 and a length of 2999, the use is refused until 102. A length below
    // 1000 divides to zero seconds.
    if (!(m_ScrollClock + seconds > Now())) return true;
    ShowCoolDownText(1108);
    Services().Sound().PlaySystemVoice(kCoolDownVoice);
    return false;
}

// Needs no item, since the kind is fixed; the refusal shows a text and plays no voice.
bool HalixItemSlotManager::CheckGuildPointCoolTime() const {
    if (!IsCoolingDown(kKindGuildPoint)) return true;
    ShowCoolDownText(1105);
    return false;
}

// Looks up with find, so asking about an unknown skill adds no entry to the map.
double HalixItemSlotManager::GetBuffSkillCoolStart(int32_t skillId) const {
    const auto it = m_BuffSkillStart.find(skillId);
    return it == m_BuffSkillStart.end() ? 0.0 : it->second;
}

double HalixItemSlotManager::GetBuffSkillCoolLength(int32_t skillId) const {
    const auto it = m_BuffSkillLength.find(skillId);
    return it == m_BuffSkillLength.end() ? 0.0 : it->second;
}

// Start and length are written together, so a skill present in one map is present in the other.
// Setting a skill again restarts its wait.
void HalixItemSlotManager::SetBuffSkillCoolTime(int32_t skillId, double lengthMs) {
    if (skillId <= 0) return;
    m_BuffSkillStart[skillId] = Now();
    m_BuffSkillLength[skillId] = lengthMs;
}

// Zero start and length make IsCoolingDown false for each group and keep the overlay from drawing
// it.
void HalixItemSlotManager::ClearCoolTimes() {
    for (int i = 0; i < kCoolDownGroups; ++i) m_CoolDownStart[i] = m_CoolDownLength[i] = 0.0;
    m_ScrollClock = 0.0;
    m_BuffSkillStart.clear();
    m_BuffSkillLength.clear();
}

// Chooses where start and total come from, then draws from those two alone. Every branch must
// yield a start in seconds and a total in milliseconds.
void DrawItemIconCoolDown(const CItemIcon& icon) {
    const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    CUICoolingTimeImage* overlay = CUICoolingTimeImage::Find();
    if (!items || !overlay || !icon.m_pItem) return;
    const HalixItem& item = *icon.m_pItem;
    const int32_t kind = item.GetAttribute(kItemAttrKind);
    // The item class is the upper half of the type word: 0x002E0005 gives 46. It is tested before
    // the kind, so an item of class 46 uses the scroll clock whatever its kind.
    const uint32_t itemClass = item.GetID().m_Type >> 16;
    // Scrolls run on the scroll clock and pet items on their own use time; the rest on their group.
    double start = 0.0, total = 0.0;
    if (itemClass == 46) {
        start = items->GetScrollCoolStart();
        total = item.GetAttribute(kAttrCoolTime);
    } else if ((kind >= 66 && kind <= 68) || kind == 93 || (kind >= 121 && kind <= 123) ||
               (kind >= 148 && kind <= 152)) {
        start = item.GetTimeStamp();
        total = items->GetCoolTimeLength(kind);
    } else {
        start = items->GetCoolTimeStart(kind);
        // The cast drops the fraction a reduction can leave, so 7999.6 becomes 7999.
        total = static_cast<double>(static_cast<int64_t>(items->GetCoolTimeLength(kind)));
    }
    // Either value at zero means no wait was started or none is defined.
    if (start <= 0.0 || total <= 0.0) return;
    // A start of 100 seen at 101.5 gives 1500 elapsed milliseconds, comparable with the total.
    const double elapsed = (GetPerformanceTime() - start) * 1000.0;
    if (elapsed < total)
        overlay->DrawItemCoolTime(static_cast<float>(total), static_cast<float>(elapsed), icon.m_X, icon.m_Y);
}

// Reads the group cool-down alone. Without a local slot manager or an item the answer is that the
// wait is over.
bool IsItemIconCoolDownOver(const CItemIcon& icon) {
    const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    if (!items || !icon.m_pItem) return true;
    return !items->IsCoolingDown(icon.m_pItem->GetAttribute(kItemAttrKind));
}
