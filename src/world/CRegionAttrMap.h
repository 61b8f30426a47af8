#pragma once
// Which region, area code and zone a world position lies in, from the region files of the 8 x 8
// map tiles (262144 units each, 512 x 512 cells of 512 units).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/D3DXMath.h"

class CRegionAttrTile;
class CRegionTable;
struct RegionEntry;

class CRegionAttrMap {
public:
    static constexpr float kTileSize = 262144.0f;
    static constexpr float kCellSize = 512.0f;

    CRegionAttrMap();
    virtual ~CRegionAttrMap();
    CRegionAttrMap(const CRegionAttrMap&) = delete;
    CRegionAttrMap& operator=(const CRegionAttrMap&) = delete;

    void InitTileSlots();
    void LoadRegionFiles(const std::string& worldFolder);
    void AddTile(const std::string& path, int a, int b, int kind);
    static std::string MakeRegionFileName(int kind, int a, int b);

    // False for positions outside the tiles (negative cell indexes included).
    static bool WorldToTileCell(float x, float z, int* tile, int* cellX, int* cellZ);
    static bool WorldToTileCellFlipped(float x, float z, int* tile, int* cellX, int* cellZ);
    static void WorldToTile(float x, float z, int* tx, int* tz);

    uint8_t GetAreaCodeAt(float x, float z);
    uint8_t GetRegionIdAt(float x, float z);
    void GetCellBytesAt(float x, float z, uint8_t* high, uint8_t* low);
    const RegionEntry* GetRegionAt(float x, float z);
    uint16_t GetServerCellAt(float x, float z, uint16_t* cell);
    uint32_t GetRegionIdInTile(int tile, int x, int z);
    uint32_t GetAreaCodeInTile(int tile, int x, int z);
    bool HasTileAt(const D3DXVECTOR3& p);
    int GetBlockAge(int tx, int tz, int bx, int bz);
    void AgeTiles(float dt);

    bool IsInFreeBattleZone(const D3DXVECTOR3& p);
    bool IsInFishingZone(const D3DXVECTOR3& p);
    bool IsInWorldCupZone(const D3DXVECTOR3& p);
    bool IsInLacon4F(const D3DXVECTOR3& p);
    bool IsInDuckDungeon(const D3DXVECTOR3& p);
    bool IsInPrison(const D3DXVECTOR3& p);
    bool IsInGuildWarZone(const D3DXVECTOR3& p);
    bool IsInSecondGuildWarZone(const D3DXVECTOR3& p);
    int GetGuildWarZoneArea(const D3DXVECTOR3& p);
    bool IsInArea147(const D3DXVECTOR3& p);
    bool IsInArea201(const D3DXVECTOR3& p);
    // The reserved value (0, 0) inside area 201; -1 outside it or without the reserved table.
    int32_t GetArea201Value(const D3DXVECTOR3& p);
    bool IsInAreas191To194(const D3DXVECTOR3& p);
    int GetArea191Index(const D3DXVECTOR3& p);
    bool IsInAreas195To198(const D3DXVECTOR3& p);
    int GetAreaCode195To198(const D3DXVECTOR3& p);
    bool IsInMapTile44(const D3DXVECTOR3& p);
    static bool IsDungeonTile(int tx, int tz);
    static bool IsTile40(int tx, int tz) { return tx == 4 && tz == 0; }

    CRegionAttrTile* GetClientTile(int index) const;

private:
    // The client cell at a position, false when the tile is missing.
    bool ClientCell(float x, float z, uint16_t* cell);
    bool InTileWithArea(const D3DXVECTOR3& p, int tx, int tz, int lo, int hi);

    std::vector<std::unique_ptr<CRegionAttrTile>> m_ClientTiles;
    std::vector<std::unique_ptr<CRegionAttrTile>> m_ServerTiles;
};

CRegionAttrMap* GetRegionAttrMap();
CRegionTable* GetRegionTable();
// The world folder of the region files ("" until CreateRegionSystem).
const std::string& GetRegionWorldFolder();
void SetRegionWorldFolder(const std::string& folder);
