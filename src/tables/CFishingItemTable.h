/*
 * Declares three collections of fishing records, each filled from binary records of its own size:
 * 44 bytes for baits, 16 for rewards and 32 for special rewards. Load takes a kind that selects
 * which collections to read, and the Add methods take one raw record with its length. The maps own
 * their records through unique_ptr, while the script table is held as a plain pointer.
 */
#pragma once
// Fishing data: baits and how they shape the gauge, reward groups and special rewards.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CItemScriptTable;

struct FishingBait {
    virtual ~FishingBait() = default;

    std::map<int32_t, int32_t> m_Attributes;  // attributes 77 to 80
    int32_t m_ItemType = 0;
    int32_t m_Value1 = 0;
    int32_t m_Value2 = 0;
    int32_t m_Value3 = 0;
    int32_t m_CatchZoneHeight = 0;
};

struct FishingRewardGroup {
    virtual ~FishingRewardGroup() = default;

    std::vector<int32_t> m_Rewards;
    int32_t m_Key = 0;
};

struct FishingSpecialReward {
    virtual ~FishingSpecialReward() = default;

    std::array<int32_t, 6> m_Values{};
};

class CFishingItemTable {
public:
    static constexpr size_t kBaitRecordSize = 44;
    static constexpr size_t kRewardRecordSize = 16;
    static constexpr size_t kSpecialRewardRecordSize = 32;

    CFishingItemTable();
    ~CFishingItemTable();
    CFishingItemTable(const CFishingItemTable&) = delete;
    CFishingItemTable& operator=(const CFishingItemTable&) = delete;

    // kind 0 baits, 1 rewards, 2 special rewards, 3 all three; false only for a null argument.
    bool Load(const char* folder, const CItemScriptTable* scripts, int kind);
    bool LoadBaits(const char* folder);
    bool LoadRewards(const char* folder);
    bool LoadSpecialRewards(const char* folder);
    void AddBait(const uint8_t* record, size_t size);
    void AddReward(const uint8_t* record, size_t size);
    void AddSpecialReward(const uint8_t* record, size_t size);

    const FishingBait* GetBait(int32_t itemType) const;

    // Starts null. The class is only forward-declared here, so code that looks inside it needs its
    // full header.
    const CItemScriptTable* m_Scripts = nullptr;
    // Erasing an entry destroys its record, so a plain pointer taken from these maps lasts only as
    // long as the entry does.
    std::map<int32_t, std::unique_ptr<FishingBait>> m_Baits;
    std::map<int32_t, std::unique_ptr<FishingRewardGroup>> m_RewardGroups;
    std::map<int32_t, std::unique_ptr<FishingSpecialReward>> m_SpecialRewards;
};
