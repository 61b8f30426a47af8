#pragma once
// Names and sound settings of the world's places: regions (Region.bin), the rooms inside them
// (Room.bin) and sound regions (RegionDefForSound.bin), by the ids the region attribute map holds.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct RegionEntry {
    uint32_t id = 0;
    std::string keyName;
    std::string text1;
    std::string displayName;
    std::array<std::string, 8> texts3To10;
    std::string ambience;     // looping ambience stream
    std::string music;        // the region's track
    std::string randomMusic;  // non-empty: the region plays random zone tracks
    int32_t mapLayer = 0;
};

struct RoomEntry {
    uint32_t id = 0;
    std::string text0;
    std::string displayName;
    std::string text2;
    std::string parentRegionKey;  // the region whose ambience the room takes when it has none
    std::string ambience;         // looping ambience stream
    std::string music;            // the room's track
    std::string randomMusic;
    int32_t mapLayer = 0;
    uint8_t flag1 = 0;
    uint8_t flag2 = 0;
    uint8_t flag3 = 0;
};

struct SoundRegionEntry {
    uint32_t id = 0;
    std::array<std::string, 3> texts0To2;
    std::string ambience;  // the ambience loop, under the "Ambi" sound folder
    std::string music;
    std::string text5;
};

class CRegionTable {
public:
    static constexpr size_t kRegionRecordSize = 708;
    static constexpr size_t kRoomRecordSize = 364;
    static constexpr size_t kSoundRegionRecordSize = 304;
    static constexpr size_t kTextSize = 50;

    explicit CRegionTable(const char* dataFolder);
    ~CRegionTable();
    CRegionTable(const CRegionTable&) = delete;
    CRegionTable& operator=(const CRegionTable&) = delete;

    const RoomEntry* GetRoom(uint32_t id) const;
    const RegionEntry* GetRegion(uint32_t id) const;
    const SoundRegionEntry* GetSoundRegion(uint32_t id) const;
    void GetRoomIds(std::vector<uint32_t>& ids) const;
    void GetRegionIds(std::vector<uint32_t>& ids) const;
    void GetSoundRegionIds(std::vector<uint32_t>& ids) const;
    const RegionEntry* FindRegionByKeyName(std::string_view keyName) const;
    // The room's display name, else the region's, else "".
    std::string GetPlaceName(uint32_t regionId, uint32_t roomId) const;

    void AddRegionRecord(const uint8_t* record, size_t size);
    void AddRoomRecord(const uint8_t* record, size_t size);
    void AddSoundRegionRecord(const uint8_t* record, size_t size);

private:
    std::map<uint32_t, std::unique_ptr<RoomEntry>> m_Rooms;
    std::map<uint32_t, std::unique_ptr<RegionEntry>> m_Regions;
    std::map<uint32_t, std::unique_ptr<SoundRegionEntry>> m_SoundRegions;
};

// The process's region table; the world's region system creates it.
extern CRegionTable* g_pRegionTable;
