/*
 * Reads placement files and turns their records into marker lists for NPCs, keyed by tile, and for
 * statues, keyed by guild-war area. ReadPlacementFile decodes the records, moves them into world
 * coordinates and builds their ids; LoadTile and LoadFile keep the wanted kind and add names from
 * the entity scripts. The scripts, the text table, the terrain and the region map are consulted
 * during loading, so they need to be ready before LoadAll. Lookups return copies, and an unknown
 * key gives an empty list.
 */
#include "entity/CNpcInfoManager.h"

#include <cstdio>
#include <cstring>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/EngineMemoryFile.h"
#include "core/FloatToInt.h"
#include "entity/EntityTemplateDb.h"
#include "platform/win32/Module.h"
#include "render/Halix3DClass.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "world/CRegionAttrMap.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr char kPlacementTag[] = "ZERAVENTITY";
constexpr float kPlacementTileSize = 262144.0f;
// Divides a terrain cell index into the page index that goes into a serial.
constexpr int kPlacementCellsPerPage = 512;
constexpr int32_t kPlacementDefaultNameText = 1905222;

// An explicit folder wins, then the engine's module path, then the folder of the running module.
std::string PlacementProgramFolder(const std::string& folder) {
    if (!folder.empty()) return folder;
    if (Halix3DClass* system = Halix3DClass::Get()) return system->GetModulePath();
    return win32::GetModuleFolder();
}

std::string PlacementDefaultName() {
    return g_pTextTable ? std::string(g_pTextTable->GetText(kPlacementDefaultNameText)) : std::string();
}

D3DXVECTOR3 ReadPlacementVector(ByteReader& r) {
    // x and y are read in their own statement because C++ does not fix the order in which call
    // arguments are evaluated; only z may be read inside the call.
    float x = r.F32(), y = r.F32();
    return D3DXVECTOR3(x, y, r.F32());
}

}  // namespace

// Page x 3 and page z 2 give page number 203, so local id 7 becomes 203 * 65536 + 7 = 13303815.
// Without a usable cell size the serial is just the local id.
uint32_t MakePlacementSerial(int32_t localId, float worldX, float worldZ) {
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    float cell = terrain ? terrain->GetCellSize() : 0.0f;
    int px = 0, pz = 0;
    if (cell > 0.0f) {
        px = FloatToCell(worldX / cell) / kPlacementCellsPerPage;
        pz = FloatToCell(worldZ / cell) / kPlacementCellsPerPage;
    } else {
        ClientLogOnce("placement-cell-size", "placement: no terrain cell size, serials keep page 0");
    }
    return static_cast<uint32_t>(localId) + static_cast<uint32_t>(pz * 100 + px) * 65536u;
}

// Records are appended to out, which is not cleared first.
bool ReadPlacementFile(const std::string& path, int tileX, int tileZ, std::vector<PlacementFileEntry>* out) {
    EngineMemoryFile file;
    if (!file.Load(path) || file.GetSize() <= 0) return false;
    ByteReader r(file.GetData(), static_cast<size_t>(file.GetSize()));
    // A file without the tag starts with its first record; so does one whose first word is no
    // usable tag length (a negative one, 1024 or more, or past the end).
    float version = 0.0f;
    int32_t tagLength = r.I32();
    // The terminating zero is not part of the tag in the file, hence 11 bytes.
    const size_t tagSize = sizeof kPlacementTag - 1;
    // The extra 4 bytes make sure that the version float after the tag is present too.
    if (r.Ok() && tagLength == static_cast<int32_t>(tagSize) && r.Remaining() >= tagSize + 4 &&
        std::memcmp(r.Current(), kPlacementTag, tagSize) == 0) {
        r.Skip(tagSize);
        version = r.F32();
    } else {
        // The word just read belongs to the first record, so reading starts over with version 0.
        r.Seek(0);
    }
    // Four words and nine floats make 52 bytes; from version 1 on, 16 more follow, which are
    // skipped below.
    const size_t recordSize = version >= 1.0f ? 68 : 52;
    while (r.Remaining() > 0) {
        if (r.Remaining() < recordSize) {
            ClientLogOnce("placement-truncated:" + path,
                          "placement: %s ends inside a record at %zu; kept %zu", path.c_str(), r.Position(),
                          out->size());
            break;
        }
        // The first two words are not used, but must be read to reach the type.
        r.I32();
        r.I32();
        PlacementFileEntry rec;
        uint32_t type = r.U32();
        int32_t localId = r.I32();
        rec.m_Position = ReadPlacementVector(r);
        rec.m_Rotation = ReadPlacementVector(r);
        rec.m_Scale = ReadPlacementVector(r);
        // File positions are relative to the tile. The shift has to come before
        // MakePlacementSerial, which derives the page from world coordinates: tile 2 adds 524288.
        rec.m_Position.x += static_cast<float>(tileX) * kPlacementTileSize;
        rec.m_Position.z += static_cast<float>(tileZ) * kPlacementTileSize;
        rec.m_ID = HalixID2(type, MakePlacementSerial(localId, rec.m_Position.x, rec.m_Position.z));
        if (recordSize == 68) r.Skip(16);
        out->push_back(rec);
    }
    return true;
}

CNpcInfoManager::CNpcInfoManager() {
    s_pInstance = this;
}

CNpcInfoManager::~CNpcInfoManager() {
    m_Tiles.clear();
    // A newer manager may have taken over the pointer; then it stays.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CNpcInfoManager::LoadAll(bool load, const std::string& folder) {
    if (!load || m_bLoaded) return;
    static constexpr int kTiles[][2] = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 0}, {2, 1},
                                        {2, 2}, {2, 3}, {2, 4}, {3, 0}, {3, 1}, {3, 2}, {0, 3},
                                        {0, 4}, {3, 3}, {3, 4}, {5, 0}, {6, 0}, {4, 0}};
    const std::string base = PlacementProgramFolder(folder) + "\\world\\";
    for (const auto& tile : kTiles) {
        char name[64];
        std::snprintf(name, sizeof name, "%d-%d\\%d-%d.npc", tile[0], tile[1], tile[0], tile[1]);
        LoadTile(base + name, tile[0], tile[1]);
    }
    // Set even when tile files were missing, so a later LoadAll does not try them again.
    m_bLoaded = 1;
}

void CNpcInfoManager::LoadTile(const std::string& path, int tileX, int tileZ) {
    std::vector<PlacementFileEntry> records;
    if (!ReadPlacementFile(path, tileX, tileZ, &records)) return;
    std::vector<NpcMarkerInfo> list;
    for (const PlacementFileEntry& rec : records) {
        // The high word of the type is the kind; a file may hold others, which are passed over.
        if ((rec.m_ID.m_Type >> 16) != 5) continue;
        NpcMarkerInfo info;
        info.m_Key = rec.m_ID;
        info.m_Position = rec.m_Position;
        // A missing script, or one of another class, still yields a marker with the default name,
        // function code 0 and shown on maps.
        const auto* npc = dynamic_cast<const NpcScript*>(EntityTemplateDb::FindScript(rec.m_ID.m_Type));
        if (npc) {
            info.m_Name = npc->m_Text2;
            info.m_Description = npc->m_Text180;
            info.m_FunctionCode = npc->GetFunctionCode();
            info.m_bShownOnMaps = npc->m_Byte237;
        } else {
            info.m_Name = PlacementDefaultName();
        }
        list.push_back(std::move(info));
    }
    // try_emplace keeps a list that is already there, so loading the same tile twice does not
    // replace the first result.
    m_Tiles[tileX].try_emplace(tileZ, std::move(list));
}

std::vector<NpcMarkerInfo> CNpcInfoManager::GetNpcInfo(int tileX, int tileZ) const {
    auto column = m_Tiles.find(tileX);
    if (column == m_Tiles.end()) return {};
    auto tile = column->second.find(tileZ);
    return tile == column->second.end() ? std::vector<NpcMarkerInfo>() : tile->second;
}

CStatueInfoManager::CStatueInfoManager() {
    s_pInstance = this;
}

CStatueInfoManager::~CStatueInfoManager() {
    m_Areas.clear();
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CStatueInfoManager::LoadAll(bool load, const std::string& folder) {
    if (!load || m_bLoaded) return;
    LoadFile(PlacementProgramFolder(folder) + "\\world\\" + "4-0\\4-0.statue", 4, 0);
    m_bLoaded = 1;
}

void CStatueInfoManager::LoadFile(const std::string& path, int tileX, int tileZ) {
    std::vector<PlacementFileEntry> records;
    if (!ReadPlacementFile(path, tileX, tileZ, &records)) return;
    std::vector<CMiniMapMarker> areas[3];
    CRegionAttrMap* regions = GetRegionAttrMap();
    for (const PlacementFileEntry& rec : records) {
        if ((rec.m_ID.m_Type >> 16) != 71) continue;
        CMiniMapMarker marker;
        marker.m_Key = rec.m_ID;
        marker.m_Position = rec.m_Position;
        const auto* statue = dynamic_cast<const StatueScript*>(EntityTemplateDb::FindScript(rec.m_ID.m_Type));
        if (statue) {
            marker.m_Kind = 1;
            marker.m_Name = statue->m_Text2;
            marker.m_IconValue = statue->m_Word108;
        } else {
            marker.m_Name = PlacementDefaultName();
        }
        // Without a region map the area is 0, and every statue is dropped by the range test below.
        int area = regions ? regions->GetGuildWarZoneArea(rec.m_Position) : 0;
        if (area >= 1 && area <= 3) areas[area - 1].push_back(std::move(marker));
    }
    // All three areas get an entry, even an empty one. As these entries are never overwritten, a
    // second load leaves the first lists standing.
    for (int i = 0; i < 3; ++i) m_Areas.try_emplace(i + 1, std::move(areas[i]));
}

std::vector<CMiniMapMarker> CStatueInfoManager::GetStatueInfo(int area) const {
    auto it = m_Areas.find(area);
    return it == m_Areas.end() ? std::vector<CMiniMapMarker>() : it->second;
}
