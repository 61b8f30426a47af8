/*
 * Holds three sets of fishing data, each read from its own file: baits by item type, reward values
 * grouped under a key, and special rewards. Load picks by kind which files to read, with 3
 * standing for the three together. The loaders pass raw records to the matching Add method, which
 * ignores short records and reads fields at fixed offsets.
 */
#include "tables/CFishingItemTable.h"

#include <string>

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

namespace {

template <typename Fn>
bool LoadRecords(const char* folder, const char* name, size_t recordSize, Fn&& add) {
    CBinTableReader reader(recordSize);
    const std::string path = std::string(folder) + name;
    if (!reader.Load(path.c_str())) return false;
    for (const auto& rec : reader.Records()) add(rec.data(), rec.size());
    return true;
}

}  // namespace

CFishingItemTable::CFishingItemTable() = default;

CFishingItemTable::~CFishingItemTable() {
    m_Baits.clear();
    m_RewardGroups.clear();
    m_SpecialRewards.clear();
}

bool CFishingItemTable::Load(const char* folder, const CItemScriptTable* scripts, int kind) {
    if (!folder || !scripts) return false;
    m_Scripts = scripts;
    switch (kind) {
        case 0:
            LoadBaits(folder);
            break;
        case 1:
            LoadRewards(folder);
            break;
        case 2:
            LoadSpecialRewards(folder);
            break;
        case 3:
            LoadBaits(folder);
            LoadRewards(folder);
            LoadSpecialRewards(folder);
            break;
        default:
            break;
    }
    return true;
}

bool CFishingItemTable::LoadBaits(const char* folder) {
    if (!folder) return false;
    return LoadRecords(folder, "\\ItemFishingBait.bin", kBaitRecordSize, [this](const uint8_t* r, size_t n) {
        // Records with a non-zero leading word are left out here, in the callback, so a direct
        // call of AddBait does not apply that test.
        if (RecordView(r, n).U32(0) == 0) AddBait(r, n);
    });
}

bool CFishingItemTable::LoadRewards(const char* folder) {
    if (!folder) return false;
    return LoadRecords(folder, "\\ItemFishingReward.bin", kRewardRecordSize,
                       [this](const uint8_t* r, size_t n) {
                           if (RecordView(r, n).U32(0) == 0) AddReward(r, n);
                       });
}

bool CFishingItemTable::LoadSpecialRewards(const char* folder) {
    if (!folder) return false;
    return LoadRecords(folder, "\\ItemFishingSpecialReward.bin", kSpecialRewardRecordSize,
                       [this](const uint8_t* r, size_t n) { AddSpecialReward(r, n); });
}

void CFishingItemTable::AddBait(const uint8_t* record, size_t size) {
    if (size < kBaitRecordSize) return;
    RecordView v(record, size);
    auto bait = std::make_unique<FishingBait>();
    // Attribute ids map to consecutive integers: 77 is read at 28, 78 at 32 and 80 at 40.
    for (int32_t id = 77; id <= 80; ++id)
        bait->m_Attributes[id] = v.I32(28 + 4 * static_cast<size_t>(id - 77));
    bait->m_ItemType = v.I32(8);
    bait->m_Value1 = v.I32(12);
    bait->m_Value2 = v.I32(16);
    bait->m_Value3 = v.I32(20);
    bait->m_CatchZoneHeight = v.I32(24);
    const int32_t key = bait->m_ItemType;
    // The first bait of an item type stays; emplace drops a later one.
    m_Baits.emplace(key, std::move(bait));
}

void CFishingItemTable::AddReward(const uint8_t* record, size_t size) {
    if (size < kRewardRecordSize) return;
    RecordView v(record, size);
    const int32_t key = v.I32(8);
    const int32_t value = v.I32(12);
    // Creates an empty slot for a new key, filled just below. A group therefore exists even if its
    // values are all zero or negative and its list stays empty.
    auto& group = m_RewardGroups[key];
    if (!group) {
        group = std::make_unique<FishingRewardGroup>();
        group->m_Key = key;
    }
    if (value > 0) group->m_Rewards.push_back(value);
}

void CFishingItemTable::AddSpecialReward(const uint8_t* record, size_t size) {
    if (size < kSpecialRewardRecordSize) return;
    RecordView v(record, size);
    auto reward = std::make_unique<FishingSpecialReward>();
    // The key is at 4 in this layout, and the values follow from 8 in steps of four.
    for (size_t k = 0; k < reward->m_Values.size(); ++k) reward->m_Values[k] = v.I32(8 + 4 * k);
    m_SpecialRewards.emplace(v.I32(4), std::move(reward));
}

const FishingBait* CFishingItemTable::GetBait(int32_t itemType) const {
    auto it = m_Baits.find(itemType);
    return it == m_Baits.end() ? nullptr : it->second.get();
}
