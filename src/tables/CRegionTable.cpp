/*
 * Reads three binary tables into id-keyed maps during construction and answers lookups from them
 * afterwards. A record passes through a RecordView into a heap entry, which joins its map only if
 * the view is still Ok after the last field. The maps own the entries and nothing here removes
 * one, so the raw pointers handed out last as long as the table.
 */
#include "tables/CRegionTable.h"

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

// Starts null, and the constructor does not set it, so the creator has to assign it.
CRegionTable* g_pRegionTable = nullptr;

namespace {

template <typename Map>
auto FindEntry(const Map& map, uint32_t id) -> decltype(map.begin()->second.get()) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second.get();
}

// Replaces whatever the caller's list held; the map's order makes the ids ascending.
template <typename Map>
void Ids(const Map& map, std::vector<uint32_t>& ids) {
    ids.clear();
    for (const auto& [id, entry] : map) ids.push_back(id);
}

}  // namespace

CRegionTable::CRegionTable(const char* dataFolder) {
    // A null folder becomes "", because building a std::string from a null pointer is undefined.
    const std::string folder = dataFolder ? dataFolder : "";
    {
        CBinTableReader reader(kRegionRecordSize);
        if (reader.LoadModeVariantDirect((folder + "\\Region.bin").c_str()))
            for (const TableRecord rec : reader.Records()) AddRegionRecord(rec.data(), rec.size());
    }
    {
        CBinTableReader reader(kRoomRecordSize);
        if (reader.LoadModeVariantDirect((folder + "\\Room.bin").c_str()))
            for (const TableRecord rec : reader.Records()) AddRoomRecord(rec.data(), rec.size());
    }
    CBinTableReader reader(kSoundRegionRecordSize);
    if (reader.LoadDirect((folder + "\\RegionDefForSound.bin").c_str()))
        for (const TableRecord rec : reader.Records()) AddSoundRegionRecord(rec.data(), rec.size());
}

CRegionTable::~CRegionTable() = default;

// Fourteen 50-byte texts lie between the id and the map layer: 4 + 14 * 50 = 704.
void CRegionTable::AddRegionRecord(const uint8_t* record, size_t size) {
    RecordView v(record, size);
    auto e = std::make_unique<RegionEntry>();
    e->id = v.U32(0);
    e->keyName = v.Text(4, kTextSize);
    e->text1 = v.Text(54, kTextSize);
    e->displayName = v.Text(104, kTextSize);
    for (size_t i = 0; i < e->texts3To10.size(); ++i)
        e->texts3To10[i] = v.Text(154 + i * kTextSize, kTextSize);
    e->music = v.Text(554, kTextSize);
    e->ambience = v.Text(604, kTextSize);
    e->randomMusic = v.Text(654, kTextSize);
    e->mapLayer = v.I32(704);
    if (!v.Ok()) return;
    const uint32_t id = e->id;
    // emplace leaves an existing entry alone, so the first record with a given id wins and a later
    // duplicate is discarded.
    m_Regions.emplace(id, std::move(e));
}

void CRegionTable::AddRoomRecord(const uint8_t* record, size_t size) {
    RecordView v(record, size);
    auto e = std::make_unique<RoomEntry>();
    e->id = v.U32(0);
    e->text0 = v.Text(4, kTextSize);
    e->displayName = v.Text(54, kTextSize);
    e->text2 = v.Text(104, kTextSize);
    e->parentRegionKey = v.Text(154, kTextSize);
    e->music = v.Text(204, kTextSize);
    e->ambience = v.Text(254, kTextSize);
    e->randomMusic = v.Text(304, kTextSize);
    // The seven texts end at 354, so two unread bytes precede this field at 356.
    e->mapLayer = v.I32(356);
    e->flag1 = v.U8(360);
    e->flag2 = v.U8(361);
    e->flag3 = v.U8(362);
    if (!v.Ok()) return;
    const uint32_t id = e->id;
    m_Rooms.emplace(id, std::move(e));
}

void CRegionTable::AddSoundRegionRecord(const uint8_t* record, size_t size) {
    RecordView v(record, size);
    auto e = std::make_unique<SoundRegionEntry>();
    e->id = v.U32(0);
    for (size_t i = 0; i < e->texts0To2.size(); ++i) e->texts0To2[i] = v.Text(4 + i * kTextSize, kTextSize);
    e->music = v.Text(154, kTextSize);
    e->ambience = v.Text(204, kTextSize);
    e->text5 = v.Text(254, kTextSize);
    if (!v.Ok()) return;
    const uint32_t id = e->id;
    m_SoundRegions.emplace(id, std::move(e));
}

const RoomEntry* CRegionTable::GetRoom(uint32_t id) const {
    return FindEntry(m_Rooms, id);
}
const RegionEntry* CRegionTable::GetRegion(uint32_t id) const {
    return FindEntry(m_Regions, id);
}
const SoundRegionEntry* CRegionTable::GetSoundRegion(uint32_t id) const {
    return FindEntry(m_SoundRegions, id);
}

void CRegionTable::GetRoomIds(std::vector<uint32_t>& ids) const {
    Ids(m_Rooms, ids);
}
void CRegionTable::GetRegionIds(std::vector<uint32_t>& ids) const {
    Ids(m_Regions, ids);
}
void CRegionTable::GetSoundRegionIds(std::vector<uint32_t>& ids) const {
    Ids(m_SoundRegions, ids);
}

// Scans in ascending id order, so of two regions with equal key names the lower id is returned;
// the comparison is case-sensitive.
const RegionEntry* CRegionTable::FindRegionByKeyName(std::string_view keyName) const {
    for (const auto& [id, entry] : m_Regions)
        if (entry->keyName == keyName) return entry.get();
    return nullptr;
}

std::string CRegionTable::GetPlaceName(uint32_t regionId, uint32_t roomId) const {
    // The room's existence decides, not its text: a known room with an empty display name gives ""
    // and the region is not consulted.
    if (const RoomEntry* room = GetRoom(roomId)) return room->displayName;
    if (const RegionEntry* region = GetRegion(regionId)) return region->displayName;
    return {};
}
