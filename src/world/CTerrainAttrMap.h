#pragma once
// One flag byte per cell of a terrain page (512 x 512); every bit is an independent designer flag.
#include <cstdint>
#include <string>
#include <vector>

class TerrainPage;

class CTerrainAttrMap {
public:
    explicit CTerrainAttrMap(TerrainPage* page);
    virtual ~CTerrainAttrMap();
    CTerrainAttrMap(const CTerrainAttrMap&) = delete;
    CTerrainAttrMap& operator=(const CTerrainAttrMap&) = delete;

    // False when the file cannot be read or its sizes differ; the map is then unchanged.
    bool Load(const std::string& path);
    // x, z: page-local world coordinates, clamped to the page's border cells.
    int TestBit(uint32_t bit, float x, float z) const;

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    uint8_t* GetRow(int x) { return m_Rows[static_cast<size_t>(x)]; }

private:
    int32_t m_Width = 512;
    int32_t m_Height = 512;
    TerrainPage* m_pPage;
    std::vector<uint8_t*> m_Rows;
};
