/*
 * Maps world positions to 16-bit cells, whose low byte is the area code and whose high byte is the
 * region id. LoadRegionFiles creates a tile object for each listed file that opens; the tile reads
 * its cells later, on lookup. Position queries run through WorldToTileCell to the tile's GetCell,
 * and the zone tests compare the tile and the area code with fixed values. Tiles rebuild their
 * file path from the global world folder, so SetRegionWorldFolder has to be called before the
 * first cell lookup. AgeTiles lets tiles drop blocks from memory.
 */
#include "world/CRegionAttrMap.h"

#include <cstdio>

#include "core/FloatToInt.h"
#include "core/GemFileSystem.h"
#include "platform/win32/Paths.h"
#include "tables/CRegionTable.h"
#include "tables/CReservedDefTable.h"
#include "world/CRegionAttrTile.h"

namespace {
CRegionAttrMap* g_pRegionAttrMap = nullptr;
std::string g_RegionWorldFolder;
// Sum of dt since the last ageing pass in AgeTiles. It lives outside the class, so several maps
// would share it.
float g_RegionAgeing = 0.0f;

// When the packed file layer exists its answer is final; the plain file is tested only without it.
// RegionTileFile chooses in the same way, so a file accepted here is later opened through the same
// layer.
bool RegionFileOpens(const std::string& path) {
    if (GemFileSystem* fs = GemFileSystem::Instance()) {
        GemFile* f = fs->Open(path);
        if (!f) return false;
        fs->Close(f);
        return true;
    }
    return win32::FileExists(path);
}
}  // namespace

CRegionAttrMap* GetRegionAttrMap() {
    return g_pRegionAttrMap;
}

const std::string& GetRegionWorldFolder() {
    return g_RegionWorldFolder;
}

void SetRegionWorldFolder(const std::string& folder) {
    g_RegionWorldFolder = folder;
}

CRegionAttrMap::CRegionAttrMap() {
    // The map constructed last becomes the one GetRegionAttrMap returns.
    g_pRegionAttrMap = this;
    InitTileSlots();
}

CRegionAttrMap::~CRegionAttrMap() {
    // Destroying an older map must not clear the pointer to a newer one.
    if (g_pRegionAttrMap == this) g_pRegionAttrMap = nullptr;
}

// Makes one slot per tile, indexed a + b * 8 and null until AddTile fills it. It has to run before
// any lookup, because the slots are indexed without a size check.
void CRegionAttrMap::InitTileSlots() {
    m_ClientTiles.resize(64);
    m_ServerTiles.resize(64);
}

// Builds the path a tile opens: kind 1 with a = 5 and b = 3 gives "<folder>\5-3_s.nrd". The result
// is empty without a world folder or for a bad kind or index, which LoadBlock takes as a failed
// read.
std::string CRegionAttrMap::MakeRegionFileName(int kind, int a, int b) {
    if (g_RegionWorldFolder.empty() || a < 0 || a >= 8 || b < 0 || b >= 8 || (kind != 0 && kind != 1))
        return {};
    char name[32];
    std::snprintf(name, sizeof(name), kind == 0 ? "%d-%d.rdf" : "%d-%d_s.nrd", a, b);
    return g_RegionWorldFolder + "\\" + name;
}

// The path serves only to test that the file opens and is not kept. The tile asks
// MakeRegionFileName again for each block, so the folder used here must be the one set by
// SetRegionWorldFolder. Tile (5, 3) goes to slot 5 + 3 * 8 = 29; adding it again replaces the old
// tile and its loaded blocks.
void CRegionAttrMap::AddTile(const std::string& path, int a, int b, int kind) {
    if (a < 0 || a > 7 || b < 0 || b > 7) return;
    if (!RegionFileOpens(path)) return;
    auto& tiles = kind == 0 ? m_ClientTiles : m_ServerTiles;
    tiles[a + b * 8] = std::make_unique<CRegionAttrTile>(kind, a, b);
}

void CRegionAttrMap::LoadRegionFiles(const std::string& worldFolder) {
    // Candidates only: a file that does not open leaves its slot null. The two lists differ, for
    // example (5, 1) is in the client list alone, so a position can have a client cell and no
    // server cell.
    static constexpr int kClient[][2] = {{1, 1}, {1, 0}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 0}, {2, 2},
                                         {2, 3}, {2, 4}, {3, 3}, {3, 4}, {5, 1}, {7, 7}, {5, 3}, {5, 4},
                                         {5, 0}, {4, 1}, {5, 5}, {6, 0}, {6, 1}, {4, 0}, {4, 4}, {3, 0},
                                         {3, 1}, {3, 2}, {0, 3}, {0, 4}, {6, 2}};
    static constexpr int kServer[][2] = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 0}, {2, 1},
                                         {2, 2}, {2, 3}, {2, 4}, {3, 3}, {3, 4}, {5, 0}, {3, 0},
                                         {3, 1}, {3, 2}, {4, 0}, {5, 3}, {6, 0}, {6, 2}};
    char name[32];
    for (const auto& t : kClient) {
        std::snprintf(name, sizeof(name), "\\%d-%d.rdf", t[0], t[1]);
        AddTile(worldFolder + name, t[0], t[1], 0);
    }
    for (const auto& t : kServer) {
        std::snprintf(name, sizeof(name), "\\%d-%d_s.nrd", t[0], t[1]);
        AddTile(worldFolder + name, t[0], t[1], 1);
    }
}

// Does no range check, so the indexes can lie outside 0 to 7.
void CRegionAttrMap::WorldToTile(float x, float z, int* tx, int* tz) {
    *tx = FloatToCell(x / kTileSize);
    *tz = FloatToCell(z / kTileSize);
}

// Splits a position into a tile and a cell within it: x = 263168, z = 512 gives tx 1 and tz 0, so
// tile 1, cellX 1024 / 512 = 2 and cellZ 1. The outputs are written even when the result is false,
// so test the result before indexing with them.
bool CRegionAttrMap::WorldToTileCell(float x, float z, int* tile, int* cellX, int* cellZ) {
    int tx = 0, tz = 0;
    WorldToTile(x, z, &tx, &tz);
    *tile = tx + tz * 8;
    *cellX = FloatToCell((x - static_cast<float>(tx) * kTileSize) / kCellSize);
    *cellZ = FloatToCell((z - static_cast<float>(tz) * kTileSize) / kCellSize);
    // Coordinates just below 0 truncate into tile 0 with negative cells: outside every tile.
    return tx >= 0 && tz >= 0 && tx < 8 && tz < 8 && *cellX >= 0 && *cellZ >= 0;
}

// As WorldToTileCell, but with cellZ counted from the opposite edge: 511 becomes 1 and 0 becomes
// 512.
bool CRegionAttrMap::WorldToTileCellFlipped(float x, float z, int* tile, int* cellX, int* cellZ) {
    bool ok = WorldToTileCell(x, z, tile, cellX, cellZ);
    *cellZ = 512 - *cellZ;
    return ok;
}

CRegionAttrTile* CRegionAttrMap::GetClientTile(int index) const {
    return index >= 0 && index < 64 ? m_ClientTiles[index].get() : nullptr;
}

// Leaves *cell untouched on false. True only means that the tile exists: a block that cannot be
// read still yields cell value 0.
bool CRegionAttrMap::ClientCell(float x, float z, uint16_t* cell) {
    int tile = 0, cx = 0, cz = 0;
    if (!WorldToTileCell(x, z, &tile, &cx, &cz)) return false;
    CRegionAttrTile* t = GetClientTile(tile);
    if (!t) return false;
    *cell = t->GetCell(cx, cz);
    return true;
}

// 0 stands for no tile and for an unreadable block as well as for a stored 0, so callers cannot
// tell these apart.
uint8_t CRegionAttrMap::GetAreaCodeAt(float x, float z) {
    uint16_t cell = 0;
    return ClientCell(x, z, &cell) ? static_cast<uint8_t>(cell & 0xFF) : 0;
}

uint8_t CRegionAttrMap::GetRegionIdAt(float x, float z) {
    uint16_t cell = 0;
    return ClientCell(x, z, &cell) ? static_cast<uint8_t>(cell >> 8) : 0;
}

// Both outputs keep their old values when there is no cell, so the caller has to set them
// beforehand.
void CRegionAttrMap::GetCellBytesAt(float x, float z, uint8_t* high, uint8_t* low) {
    uint16_t cell = 0;
    if (!ClientCell(x, z, &cell)) return;
    *high = static_cast<uint8_t>(cell >> 8);
    *low = static_cast<uint8_t>(cell & 0xFF);
}

const RegionEntry* CRegionAttrMap::GetRegionAt(float x, float z) {
    // Stricter than ClientCell, which accepts a coordinate of exactly 0.
    if (x <= 0 || z <= 0) return nullptr;
    uint16_t cell = 0;
    if (!ClientCell(x, z, &cell)) return nullptr;
    CRegionTable* table = GetRegionTable();
    return table ? table->GetRegion(cell >> 8) : nullptr;
}

// Returns 0 without a server tile and then leaves *cell alone; cell may be null when only the
// return value is wanted.
uint16_t CRegionAttrMap::GetServerCellAt(float x, float z, uint16_t* cell) {
    int tile = 0, cx = 0, cz = 0;
    if (!WorldToTileCell(x, z, &tile, &cx, &cz) || !m_ServerTiles[tile]) return 0;
    uint16_t v = m_ServerTiles[tile]->GetCell(cx, cz);
    if (cell) *cell = v;
    return v;
}

// z is counted from the far edge: 1 reads row 511 and 512 reads row 0. 100000 marks a missing tile
// and cannot be mistaken for an id, which is at most 255.
uint32_t CRegionAttrMap::GetRegionIdInTile(int tile, int x, int z) {
    CRegionAttrTile* t = tile >= 0 && tile < 64 ? m_ClientTiles[tile].get() : nullptr;
    return t ? t->GetHighByte(x, 512 - z) : 100000;
}

uint32_t CRegionAttrMap::GetAreaCodeInTile(int tile, int x, int z) {
    CRegionAttrTile* t = tile >= 0 && tile < 64 ? m_ClientTiles[tile].get() : nullptr;
    return t ? (t->GetCell(x, 512 - z) & 0xFF) : 100000;
}

// Looks only for the tile object and reads no block, so a true result does not promise readable
// cells.
bool CRegionAttrMap::HasTileAt(const D3DXVECTOR3& p) {
    if (p.x <= 0 || p.z <= 0) return false;
    int tile = 0, cx = 0, cz = 0;
    return WorldToTileCell(p.x, p.z, &tile, &cx, &cz) && m_ClientTiles[tile] != nullptr;
}

// The range test is needed because the tile indexes its ages unchecked. A missing tile gives 0, a
// block not in memory 500 and a block just read 1.
int CRegionAttrMap::GetBlockAge(int tx, int tz, int bx, int bz) {
    if (tx < 0 || tz < 0 || tx >= 8 || tz >= 8 || bx < 0 || bz < 0 || bx >= 8 || bz >= 8) return 0;
    CRegionAttrTile* t = m_ClientTiles[tx + tz * 8].get();
    return t ? static_cast<int>(t->GetBlockAge(bx, bz)) : 0;
}

void CRegionAttrMap::AgeTiles(float dt) {
    g_RegionAgeing += dt;
    if (g_RegionAgeing < 15.0f) return;
    g_RegionAgeing = 0.0f;
    for (auto& t : m_ClientTiles)
        if (t) t->AgeBlocks(dt);
    for (auto& t : m_ServerTiles)
        if (t) t->AgeBlocks(dt);
}

// Area codes count only within the given tile, and lo and hi are both inclusive. Missing data
// reads as code 0, so any range starting above 0 is false there.
bool CRegionAttrMap::InTileWithArea(const D3DXVECTOR3& p, int tx, int tz, int lo, int hi) {
    int x = 0, z = 0;
    WorldToTile(p.x, p.z, &x, &z);
    if (x != tx || z != tz) return false;
    int area = GetAreaCodeAt(p.x, p.z);
    return area >= lo && area <= hi;
}

bool CRegionAttrMap::IsInFreeBattleZone(const D3DXVECTOR3& p) {
    return InTileWithArea(p, 4, 0, 125, 125);
}
bool CRegionAttrMap::IsInFishingZone(const D3DXVECTOR3& p) {
    return InTileWithArea(p, 6, 0, 141, 141);
}
bool CRegionAttrMap::IsInWorldCupZone(const D3DXVECTOR3& p) {
    return InTileWithArea(p, 5, 0, 139, 139);
}
// Shares tile (5, 0) with the tests for codes 139 and 124; only the area code separates the three.
bool CRegionAttrMap::IsInLacon4F(const D3DXVECTOR3& p) {
    return InTileWithArea(p, 5, 0, 142, 145);
}
bool CRegionAttrMap::IsInDuckDungeon(const D3DXVECTOR3& p) {
    return InTileWithArea(p, 5, 3, 146, 146);
}
bool CRegionAttrMap::IsInPrison(const D3DXVECTOR3& p) {
    return InTileWithArea(p, 5, 0, 124, 124);
}
bool CRegionAttrMap::IsInGuildWarZone(const D3DXVECTOR3& p) {
    return InTileWithArea(p, 4, 0, 181, 186);
}
bool CRegionAttrMap::IsInArea147(const D3DXVECTOR3& p) {
    return InTileWithArea(p, 6, 0, 147, 147);
}
bool CRegionAttrMap::IsInArea201(const D3DXVECTOR3& p) {
    return InTileWithArea(p, 6, 2, 201, 201);
}

// Codes 184 to 186 are the upper half of the 181 to 186 that IsInGuildWarZone accepts.
bool CRegionAttrMap::IsInSecondGuildWarZone(const D3DXVECTOR3& p) {
    if (!IsInGuildWarZone(p)) return false;
    int area = GetAreaCodeAt(p.x, p.z);
    return area >= 184 && area <= 186;
}

// Folds the two groups of three codes onto the same numbers: 181 and 184 give 1, 182 and 185 give
// 3, 183 and 186 give 2. The numbers do not follow the order of the codes; 0 means outside the
// zone.
int CRegionAttrMap::GetGuildWarZoneArea(const D3DXVECTOR3& p) {
    if (!IsInGuildWarZone(p)) return 0;
    switch (GetAreaCodeAt(p.x, p.z)) {
        case 181:
        case 184:
            return 1;
        case 182:
        case 185:
            return 3;
        case 183:
        case 186:
            return 2;
        default:
            return 0;
    }
}

int32_t CRegionAttrMap::GetArea201Value(const D3DXVECTOR3& p) {
    if (!IsInArea201(p) || !g_pReservedDefTable) return -1;
    return g_pReservedDefTable->GetInt(0, 0);
}

bool CRegionAttrMap::IsInAreas191To194(const D3DXVECTOR3& p) {
    return p.x > 0 && p.z > 0 && InTileWithArea(p, 4, 1, 191, 194);
}

// Gives 0 to 3, for example 2 for code 193, or -1 for other codes. The tile is not checked here;
// IsInAreas191To194 does that.
int CRegionAttrMap::GetArea191Index(const D3DXVECTOR3& p) {
    int area = GetAreaCodeAt(p.x, p.z);
    return area >= 191 && area <= 194 ? area - 191 : -1;
}

bool CRegionAttrMap::IsInAreas195To198(const D3DXVECTOR3& p) {
    return p.x > 0 && p.z > 0 && InTileWithArea(p, 5, 3, 195, 198);
}

// Returns the code itself, not an index, and does not check the tile. 0 is free to mean "none"
// because the codes start at 195.
int CRegionAttrMap::GetAreaCode195To198(const D3DXVECTOR3& p) {
    int area = GetAreaCodeAt(p.x, p.z);
    return area >= 195 && area <= 198 ? area : 0;
}

// Pure grid arithmetic: it can be true even when no region file was found for the tile.
bool CRegionAttrMap::IsInMapTile44(const D3DXVECTOR3& p) {
    int tx = 0, tz = 0;
    WorldToTile(p.x, p.z, &tx, &tz);
    return p.x > 0 && p.z > 0 && tx == 4 && tz == 4;
}

// A fixed list that does not depend on the loaded tiles. (5, 2) is not in it although its
// neighbours (5, 1) and (5, 3) are; indexes outside the map match nothing.
bool CRegionAttrMap::IsDungeonTile(int tx, int tz) {
    static constexpr int kDungeons[][2] = {{4, 0}, {5, 0}, {5, 1}, {5, 3}, {5, 4},
                                           {5, 5}, {6, 0}, {6, 1}, {6, 2}};
    for (const auto& d : kDungeons)
        if (d[0] == tx && d[1] == tz) return true;
    return false;
}
