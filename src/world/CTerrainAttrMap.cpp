#include "world/CTerrainAttrMap.h"

#include <cmath>
#include <string>

#include "core/EngineMemoryFile.h"
#include "world/TerrainPage.h"

CTerrainAttrMap::CTerrainAttrMap(TerrainPage* page) : m_pPage(page) {
    m_Rows.resize(static_cast<size_t>(m_Width));
    for (auto& row : m_Rows) row = new uint8_t[static_cast<size_t>(m_Height)]();
}

CTerrainAttrMap::~CTerrainAttrMap() {
    for (uint8_t* row : m_Rows) delete[] row;
}

bool CTerrainAttrMap::Load(const std::string& path) {
    EngineMemoryFile file;
    if (!file.Load(path)) return false;
    std::string tag;
    float version = 0.0f;
    int32_t width = 0, height = 0;
    if (!file.ReadString(tag) || !file.ReadFloat(&version) || !file.ReadInt(&width) || !file.ReadInt(&height))
        return false;
    if (width != m_Width || height != m_Height) return false;
    // All rows must be there before any is taken, so a short file leaves the map as it was.
    if (file.Remaining() < m_Width * m_Height) return false;
    for (uint8_t* row : m_Rows) file.Read(row, m_Height);
    return true;
}

int CTerrainAttrMap::TestBit(uint32_t bit, float x, float z) const {
    float c = m_pPage ? m_pPage->GetCellSize() : 0.0f;
    if (c <= 0.0f) return 0;
    float fx = std::trunc(x / c), fz = std::trunc(z / c);
    // Clamped as floats: far or non-finite positions must not reach the integer conversion.
    int xi = !(fx >= 0.0f) ? 0 : fx >= static_cast<float>(m_Width) ? m_Width - 1 : static_cast<int>(fx);
    int zi = !(fz >= 0.0f) ? 0 : fz >= static_cast<float>(m_Height) ? m_Height - 1 : static_cast<int>(fz);
    return (m_Rows[static_cast<size_t>(xi)][zi] >> (bit & 31)) & 1;
}
