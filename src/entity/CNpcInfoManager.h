#pragma once
// Where the NPCs and the guild-war statues stand before the server shows them: the ".npc" file of
// each map tile and the ".statue" file of the guild-war tile, read once for the map windows.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"

struct NpcMarkerInfo {
    HalixID2 m_Key;
    std::string m_Name;
    std::string m_Description;
    int32_t m_FunctionCode = 0;
    D3DXVECTOR3 m_Position{0, 0, 0};
    uint8_t m_bShownOnMaps = 1;
};

struct CMiniMapMarker {
    uint8_t m_Kind = 0;
    HalixID2 m_Key;
    D3DXVECTOR3 m_Position{0, 0, 0};
    std::string m_Name;
    uint16_t m_IconValue = 0;
};

// One record of a placement file, in world coordinates.
struct PlacementFileEntry {
    HalixID2 m_ID;
    D3DXVECTOR3 m_Position{0, 0, 0};
    D3DXVECTOR3 m_Rotation{0, 0, 0};
    D3DXVECTOR3 m_Scale{0, 0, 0};
};

// Reads one placement file. False when it cannot be loaded or is empty. A record cut short by the
// end of the file ends the reading; the records before it are kept.
bool ReadPlacementFile(const std::string& path, int tileX, int tileZ, std::vector<PlacementFileEntry>* out);
// The serial of a placed entity: its local id plus its terrain page in the high word.
uint32_t MakePlacementSerial(int32_t localId, float worldX, float worldZ);

class CNpcInfoManager {
public:
    CNpcInfoManager();
    virtual ~CNpcInfoManager();
    CNpcInfoManager(const CNpcInfoManager&) = delete;
    CNpcInfoManager& operator=(const CNpcInfoManager&) = delete;

    static CNpcInfoManager* GetInstance() { return s_pInstance; }

    // folder: the program folder; empty means the running program's.
    void LoadAll(bool load, const std::string& folder = {});
    void LoadTile(const std::string& path, int tileX, int tileZ);
    std::vector<NpcMarkerInfo> GetNpcInfo(int tileX, int tileZ) const;
    bool IsLoaded() const { return m_bLoaded != 0; }

private:
    inline static CNpcInfoManager* s_pInstance = nullptr;
    std::map<int, std::map<int, std::vector<NpcMarkerInfo>>> m_Tiles;
    uint8_t m_bLoaded = 0;
};

class CStatueInfoManager {
public:
    CStatueInfoManager();
    virtual ~CStatueInfoManager();
    CStatueInfoManager(const CStatueInfoManager&) = delete;
    CStatueInfoManager& operator=(const CStatueInfoManager&) = delete;

    static CStatueInfoManager* GetInstance() { return s_pInstance; }

    void LoadAll(bool load, const std::string& folder = {});
    void LoadFile(const std::string& path, int tileX, int tileZ);
    std::vector<CMiniMapMarker> GetStatueInfo(int area) const;
    bool IsLoaded() const { return m_bLoaded != 0; }

private:
    inline static CStatueInfoManager* s_pInstance = nullptr;
    std::map<int, std::vector<CMiniMapMarker>> m_Areas;
    uint8_t m_bLoaded = 0;
};
