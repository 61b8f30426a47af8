#pragma once
// One terrain page: its 513 x 513 height samples and the ground queries on them.
// Minimal for now: built from a height grid only; the page files, quad tree, layers, water and
// attribute map come with the page loading issue.
#include <cstdint>
#include <vector>

#include "platform/d3d9/D3DXMath.h"

class CTerrainAttrMap;

class TerrainPage {
public:
    static constexpr int kVertices = 513;
    static constexpr int kCells = 512;

    // heights: 513 x 513 samples, x fastest; a shorter grid is padded with 0.
    TerrainPage(int32_t pageX, int32_t pageZ, float cellSize, std::vector<float> heights);
    virtual ~TerrainPage();
    TerrainPage(const TerrainPage&) = delete;
    TerrainPage& operator=(const TerrainPage&) = delete;

    float GetCellHeight(int i, int j) const;
    float GetHeight(float lx, float lz) const;
    int GetNormal(float lx, float lz, D3DXVECTOR3* n) const;
    void GetVertexNormal(int i, int j, D3DXVECTOR3* n) const;

    int32_t GetPageX() const { return m_PageX; }
    int32_t GetPageZ() const { return m_PageZ; }
    double GetLastUse() const { return m_LastUse; }
    void SetLastUse(double t) { m_LastUse = t; }
    // Bit test of the page's attribute map; false without one.
    bool TestAttribute(uint32_t bit, float lx, float lz) const;
    // Attribute bits per cell (512 x 512, x fastest); empty means none.
    void SetAttributes(std::vector<uint8_t> bits) { m_Attributes = std::move(bits); }

private:
    int32_t m_PageX, m_PageZ;
    float m_fCellSize;
    std::vector<float> m_Heights;
    std::vector<uint8_t> m_Attributes;
    double m_LastUse = 0.0;
};
