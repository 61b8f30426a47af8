/*
 * Serialises quests into the bytes of a quest file for a chosen data version. WriteFile saves what
 * FileBytes builds, and FileBytes puts the version, the header and the quest count before one
 * QuestInto record per quest; QuestBytes gives such a record alone. Nearly all fields carry no tag
 * or length, so a reader depends on the exact order, widths and version checks, and one wrong byte
 * shifts everything after it. Versions are not range checked.
 */
#include "support/QuestFileWriter.h"

#include <fstream>

#include "core/ByteReader.h"

namespace questfile {
namespace {

void Str(ByteWriter& w, const std::string& s) {
    w.LengthString(s);
}

// Item counts grew from one byte to two at version 22. Below that n has to fit a byte: 300 would
// be written as 44.
void Count(ByteWriter& w, uint32_t version, uint16_t n) {
    if (version < 22)
        w.U8(static_cast<uint8_t>(n));
    else
        w.U16(n);
}

void ItemMap(ByteWriter& w, uint32_t version, const std::vector<std::pair<int32_t, uint16_t>>& items) {
    w.I16(static_cast<int16_t>(items.size()));
    for (const auto& [type, n] : items) {
        w.I32(type);
        Count(w, version, n);
    }
}

// Takes up the same room whatever r holds: ten pairs, so two options are followed by sixteen zero
// values and an eleventh is dropped. The optionCount field is written separately by the callers
// and is not checked against the list.
void Options(ByteWriter& w, const Reward& r) {
    for (size_t i = 0; i < 10; ++i) {
        w.I32(i < r.options.size() ? r.options[i].first : 0);
        w.I32(i < r.options.size() ? r.options[i].second : 0);
    }
}

void SubQuestBytes(ByteWriter& w, uint32_t version, int32_t questId, const SubQuest& s) {
    // The kind is written twice. Setting outerKind to 0 or more makes the first byte differ from
    // the second, and the second, s.kind, selects the body below.
    w.U8(s.outerKind < 0 ? s.kind : static_cast<uint8_t>(s.outerKind));
    w.U8(s.kind).U8(s.index);
    w.I16(static_cast<int16_t>(s.prerequisites.size()));
    for (uint8_t p : s.prerequisites) w.U8(p);
    w.U8(255).I32(s.questId ? s.questId : questId);
    Str(w, s.name);
    w.U8(0).I32(0).I32(0).I32(s.timeLimit);
    if (version >= 2) w.I32(s.valueKind).I32(s.valueA).I32(s.valueB).Zeros(12);
    switch (s.kind) {
        case 0:
            w.I32(s.targetNpc);
            ItemMap(w, version, s.handIn);
            ItemMap(w, version, s.secondItems);
            Str(w, s.talkDialog);
            Str(w, s.retalkDialog);
            break;
        case 1: {
            w.I32(s.targetItem);
            // groupCount replaces the real number of groups, both in the file and in the loop.
            // With groupCount 3 and one group, two empty groups follow it; with a smaller count
            // the surplus groups are left out.
            const int32_t groups = s.groupCount.value_or(static_cast<int32_t>(s.groups.size()));
            w.I32(groups);
            for (int32_t g = 0; g < groups; ++g) {
                const std::vector<int32_t> none;
                const std::vector<int32_t>& types =
                    g < static_cast<int32_t>(s.groups.size()) ? s.groups[g] : none;
                // From version 19 a group is a count and its types. Before that it has a fixed
                // number of slots, ten from version 7 and five earlier, so {11, 12} in version 5
                // becomes 11, 12, -1, -1, -1 and types beyond the last slot are dropped.
                if (version >= 19) {
                    w.I32(static_cast<int32_t>(types.size()));
                    for (int32_t t : types) w.I32(t);
                    w.U8(50);
                } else {
                    const size_t slots = version >= 7 ? 10 : 5;
                    for (size_t i = 0; i < slots; ++i) w.I32(i < types.size() ? types[i] : -1);
                    w.U8(50).Zeros(3);
                }
            }
            w.U16(s.requiredCount).U8(1);
            break;
        }
        case 2:
            if (version >= 19) {
                w.I32(static_cast<int32_t>(s.monsters.size()));
                for (int32_t m : s.monsters) w.I32(m);
            } else {
                // Same slot counts as the item groups, but unused slots hold 0 instead of -1.
                const size_t slots = version >= 7 ? 10 : 5;
                for (size_t i = 0; i < slots; ++i) w.I32(i < s.monsters.size() ? s.monsters[i] : 0);
            }
            w.I32(-1).U16(s.requiredCount).U8(1).I32(1);
            break;
        case 4:
            // Before version 17 this kind has no body at all, so zones set by a test do not reach
            // the file.
            if (version >= 17) {
                w.I32(static_cast<int32_t>(s.zones.size()));
                for (const auto& [region, area] : s.zones) w.I32(region).I32(area);
            }
            break;
        case 6:
            w.I16(static_cast<int16_t>(s.texts.size()));
            for (const std::string& t : s.texts) Str(w, t);
            break;
        // Other kinds, including the default 3, end after the common fields.
        default:
            break;
    }
}

void QuestInto(ByteWriter& w, uint32_t version, const Quest& q) {
    Str(w, q.name);
    Str(w, q.secondText);
    w.I32(q.questId).I32(q.startNpc).I32(q.endNpc);
    w.I16(q.minLevel).I16(q.maxLevel).I16(q.questLevel).U16(q.classMask).U8(q.chainFlag);
    w.I32(q.prevQuestId).I32(q.nextQuestId);
    w.U8(q.hidden).U8(q.repeatable).U8(q.tag11009).U8(q.extraFlag2);
    w.U32(q.expReward).U32(q.moneyReward).I32(q.extraValue).I32(q.rewardChoiceCount);
    w.I16(static_cast<int16_t>(q.rewards.size()));
    for (const Reward& r : q.rewards) {
        w.I32(r.itemType);
        Count(w, version, r.count);
        // Older versions store only the item and count here, so flag, value and options are lost.
        if (version >= 18) {
            w.U8(r.flag).I32(r.value).I32(r.optionCount);
            Options(w, r);
        }
    }
    ItemMap(w, version, q.requiredItems);
    w.I16(static_cast<int16_t>(q.stateDialogs.size()));
    for (const auto& [key, file] : q.stateDialogs) {
        w.U8(key);
        Str(w, file);
    }
    w.I16(static_cast<int16_t>(q.subQuests.size()));
    for (const SubQuest& s : q.subQuests) SubQuestBytes(w, version, q.questId, s);
    w.I32(q.timeLimit).U8(0).Zeros(32);
    // The only field pair in the record that a later version drops again: version 18 no longer has
    // it.
    if (version >= 1 && version <= 17) w.U8(q.oldRewardFlag).I32(q.oldRewardValue);
    if (version >= 2) {
        w.I32(static_cast<int32_t>(q.conditions.size()));
        // Each condition fills 24 bytes, 11 of them zero padding.
        for (const Condition& c : q.conditions)
            w.I32(c.kind).U8(c.standingId).Zeros(3).U32(c.minimum).U32(c.maximum).Zeros(8);
        w.I32(q.specialKind).I32(q.specialValue).Zeros(16);
    }
    if (version >= 3) w.U8(q.extraFlag1);
    if (version >= 4) w.U8(q.classChange);
    if (version >= 5) w.I32(q.typeCode);
    if (version >= 6) w.U8(q.tag11014);
    if (version >= 8) {
        w.U8(q.timeAttack).Zeros(32);
        w.I32(q.timeAttackValue1).I32(q.timeAttackValue2).I32(q.timeAttackValue3).I32(q.timeAttackLimit);
        w.Bytes(q.days, 7);
        w.I32(static_cast<int32_t>(q.rankRewards.size()));
        for (const RankReward& rr : q.rankRewards) {
            w.I32(rr.rank).I32(rr.money).I32(rr.exp);
            // The count is two bytes in both forms, so it must not go through Count, which would
            // write one byte before version 22. hasValue exists only in the older form.
            if (version >= 18) {
                w.I32(rr.item.itemType)
                    .U16(rr.item.count)
                    .U8(rr.item.flag)
                    .U8(0)
                    .I32(rr.item.value)
                    .I32(rr.item.optionCount);
                Options(w, rr.item);
            } else {
                w.I32(rr.item.itemType)
                    .U16(rr.item.count)
                    .Zeros(2)
                    .U8(rr.hasValue ? 1 : 0)
                    .Zeros(3)
                    .I32(rr.item.value);
            }
        }
        w.I32(q.timeAttackValue4);
        // All three strings are written even when empty, without a count.
        for (const std::string& d : q.timeAttackDialogs) Str(w, d);
    }
    if (version >= 9) w.U8(q.newDialogs);
    if (version >= 17) w.U8(q.tag7578);
    if (version >= 20) w.U8(q.extraFlag3);
    // The last field added. Version 22 changes only the width in Count, and version 23 is written
    // just like 22.
    if (version >= 21) w.U8(q.extraFlag4).U8(q.extraFlag5).U8(q.extraFlag6);
}

}  // namespace

std::string QuestBytes(uint32_t version, const Quest& q) {
    ByteWriter w;
    QuestInto(w, version, q);
    return w.Str();
}

std::string FileBytes(uint32_t version, const std::vector<Quest>& quests, const Header& header) {
    ByteWriter w;
    w.U32(version);
    if (version >= 6 && version <= 15) w.I32(header.multiplierInt);
    if (version >= 16) {
        // The float follows only when the flag is 1, so the quest count's position depends on it.
        // Versions before 6 have no multiplier.
        w.U8(header.multiplierOn ? 1 : 0);
        if (header.multiplierOn) w.F32(header.multiplier);
    }
    w.I16(static_cast<int16_t>(quests.size()));
    for (const Quest& q : quests) QuestInto(w, version, q);
    return w.Str();
}

bool WriteFile(const std::string& path, uint32_t version, const std::vector<Quest>& quests,
               const Header& header) {
    const std::string bytes = FileBytes(version, quests, header);
    // Binary mode keeps Windows from turning each 0x0A byte into two. If the path can't be opened
    // the write does nothing and the result is false.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace questfile
