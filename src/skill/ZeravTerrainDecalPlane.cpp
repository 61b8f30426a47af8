/*
 * Lays a textured square on the ground as a grid of quads holding corners, texture coordinates and
 * colour. Build samples terrain and object height at the centre, then hands over to the flat or
 * the terrain-following variant; Place first stores the angles, alpha and matrix that the rotated
 * build reads. Drawing needs an earlier successful build, which m_bBuilt records. Textures are
 * fetched from the manager singleton at each draw, so one built square can be drawn with different
 * indices.
 */
#include "skill/ZeravTerrainDecalPlane.h"

#include <cmath>
#include <string>

#include "core/FloatToInt.h"
#include "core/HalixException.h"
#include "core/HalixID2.h"
#include "core/HalixResourceManager.h"
#include "effect/EffectEngine.h"
#include "render/Halix3DClass.h"
#include "world/PhysicsClass.h"
#include "world/TerrainSystemClass.h"

namespace {

// Corners sit this far above the height found, since polygons at exactly the ground's height would
// fight with it for depth.
constexpr float kLift = 10.0f;
// An object counts as the ground when it stands at least this much above the terrain.
constexpr float kObjectAboveTerrain = 10.0f;
constexpr int kGroundProbeOffset = 100;
// Larger squares are taken for bad input.
constexpr float kMaxSize = 1.0e6f;

// Alpha goes in the top byte over white: 128 gives 0x80FFFFFF. The cast comes before the shift
// because a promoted int would overflow for alphas from 128 up.
uint32_t WhiteWithAlpha(uint8_t alpha) {
    return static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu;
}

int TerrainCellOf(float v) {
    return FloatToCell(v * (1.0f / ZeravTerrainDecalPlane::kTerrainCell));
}

// The grid lines from `start` in steps of size / 10; a line that falls into another terrain cell
// than the line before it moves back to the start of its cell.
void GridLines(float start, float size, float (&lines)[ZeravTerrainDecalPlane::kGrid + 1]) {
    lines[0] = start;
    // With start 100 and size 1000 the steps give 200, 300, 400, 500 and 600; 600 lies in the cell
    // that starts at 512, so lines[5] becomes 512 and lines[6] stays at 700.
    for (int k = 1; k <= ZeravTerrainDecalPlane::kGrid; ++k) {
        float line = start + static_cast<float>(k) * size / static_cast<float>(ZeravTerrainDecalPlane::kGrid);
        const int cell = TerrainCellOf(line);
        if (cell != TerrainCellOf(lines[k - 1]))
            line = static_cast<float>(cell) * ZeravTerrainDecalPlane::kTerrainCell;
        lines[k] = line;
    }
}

// Corner order of a cell: 0 and 1 the low-x side (low z, high z), 2 and 3 the high-x side.
constexpr int kCornerX[4] = {0, 0, 1, 1};
constexpr int kCornerZ[4] = {0, 1, 0, 1};

}  // namespace

ZeravTerrainDecalPlane::ZeravTerrainDecalPlane() {
    // Identity has no translation, so a rotated Build needs Place to have set the real matrix;
    // otherwise the corners stay relative to the centre.
    D3DXMatrixIdentity(&m_Transform);
}

ZeravTerrainDecalPlane::~ZeravTerrainDecalPlane() = default;

bool ZeravTerrainDecalPlane::Build(const D3DXVECTOR3& centre, float width, float depth, bool rotate) {
    // Cleared first, so a failed rebuild draws nothing instead of old cells.
    m_bBuilt = false;
    if (!m_bEnabled) return false;
    // The size tests are written as negated ranges so that NaN, which fails each comparison, is
    // rejected too.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z) ||
        !(width > 0.0f && width < kMaxSize) || !(depth > 0.0f && depth < kMaxSize))
        return false;
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    float terrainHeight = 0.0f;
    if (!terrain || !terrain->GetHeight(centre.x, centre.z, &terrainHeight)) return false;
    float ground = terrainHeight;
    // The probe is a copy because the call writes the height found into its y. Without physics,
    // ground equals the terrain height and the terrain variant is chosen.
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) {
        D3DXVECTOR3 probe = centre;
        physics->GetGroundHeight(HalixID2(), &probe, nullptr, kGroundProbeOffset);
        ground = probe.y;
    }
    // Terrain at 100 with ground at 110 builds flat; ground at 109 follows the terrain.
    const bool built = terrainHeight + kObjectAboveTerrain <= ground
                           ? BuildFlat(centre, width, depth, ground, rotate)
                           : BuildOnTerrain(centre, width, depth, rotate);
    if (!built) return false;
    // Alpha is baked into the corner colours here, so a new alpha shows only after another build.
    const uint32_t colour = WhiteWithAlpha(m_Alpha);
    for (EffectPolygon& cell : m_Cells)
        for (uint32_t& c : cell.m_Colours) c = colour;
    m_bBuilt = true;
    return true;
}

bool ZeravTerrainDecalPlane::BuildFlat(const D3DXVECTOR3& centre, float width, float depth, float ground,
                                       bool rotate) {
    const float x0 = centre.x - width / 2.0f, z0 = centre.z - depth / 2.0f;
    const float cellWidth = width / kGrid, cellDepth = depth / kGrid;
    for (int r = 0; r < kGrid; ++r) {
        for (int i = 0; i < kGrid; ++i) {
            EffectPolygon& cell = m_Cells[r * kGrid + i];
            for (int k = 0; k < 4; ++k) {
                const float x = x0 + static_cast<float>(i + kCornerX[k]) * cellWidth;
                const float z = z0 + static_cast<float>(r + kCornerZ[k]) * cellDepth;
                D3DXVECTOR3 corner(x, ground + kLift, z);
                if (rotate) {
                    // m_Transform rotates about the origin and then moves to the centre, so the
                    // corner must first be made relative to the centre.
                    const D3DXVECTOR3 local = corner - centre;
                    D3DXVec3TransformCoord(&corner, &local, &m_Transform);
                }
                cell.m_Corners[k] = corner;
                cell.m_UV[k][0] = (x - x0) / width;
                cell.m_UV[k][1] = 1.0f - (z - z0) / depth;
            }
        }
    }
    return true;
}

bool ZeravTerrainDecalPlane::BuildOnTerrain(const D3DXVECTOR3& centre, float width, float depth,
                                            bool rotate) {
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    const float x0 = centre.x - width / 2.0f, z0 = centre.z - depth / 2.0f;
    float xs[kGrid + 1], zs[kGrid + 1];
    GridLines(x0, width, xs);
    GridLines(z0, depth, zs);
    // Neighbouring cells take shared corners from this one table, so they meet without gaps. All
    // 121 heights are read before a cell is written, and one failed lookup ends the build.
    float heights[kGrid + 1][kGrid + 1];
    for (int r = 0; r <= kGrid; ++r)
        for (int i = 0; i <= kGrid; ++i)
            if (!terrain->GetHeight(xs[i], zs[r], &heights[r][i])) return false;
    for (int r = 0; r < kGrid; ++r) {
        for (int i = 0; i < kGrid; ++i) {
            EffectPolygon& cell = m_Cells[r * kGrid + i];
            for (int k = 0; k < 4; ++k) {
                const int ci = i + kCornerX[k], cr = r + kCornerZ[k];
                D3DXVECTOR3 corner(xs[ci], heights[cr][ci] + kLift, zs[cr]);
                if (rotate) {
                    const D3DXVECTOR3 local = corner - centre;
                    D3DXVec3TransformCoord(&corner, &local, &m_Transform);
                    // Added after the transform, so it raises the corner straight up whatever the
                    // pitch and roll.
                    corner.y += 1.0f;
                }
                cell.m_Corners[k] = corner;
                // Uses the snapped line, so a cell narrowed by snapping shows a narrower strip of
                // the texture and the picture is not squeezed.
                cell.m_UV[k][0] = (xs[ci] - x0) / width;
                cell.m_UV[k][1] = (zs[cr] - z0) / depth;
            }
        }
    }
    return true;
}

void ZeravTerrainDecalPlane::Place(const D3DXVECTOR3& centre, const D3DXVECTOR3& angles, float width,
                                   float depth, uint8_t alpha) {
    m_Angles = angles;
    m_Alpha = alpha;
    D3DXMATRIX rotation, translation;
    D3DXMatrixRotationYawPitchRoll(&rotation, angles.y, angles.x, angles.z);
    D3DXMatrixTranslation(&translation, centre.x, centre.y, centre.z);
    // Rotation first, then translation: the reverse order would swing the square around the world
    // origin.
    D3DXMatrixMultiply(&m_Transform, &rotation, &translation);
    Build(centre, width, depth, true);
}

void ZeravTerrainDecalPlane::Draw(int textureIndex) {
    DrawCells(textureIndex, false);
}

void ZeravTerrainDecalPlane::DrawFootprint(int textureIndex) {
    DrawCells(textureIndex, true);
}

void ZeravTerrainDecalPlane::DrawCells(int textureIndex, bool alphaBlend) {
    if (!m_bEnabled || !m_bBuilt) return;
    const ZeravTerrainDecalPlaneTextureManager* textures =
        ZeravTerrainDecalPlaneTextureManager::GetInstance();
    const ResHandle texture = textures ? textures->GetTexture(textureIndex) : ResHandle::Null();
    Halix3DClass* system = Halix3DClass::Get();
    for (EffectPolygon& cell : m_Cells) {
        cell.Create(system, 0.0f, 0.5f, nullptr, texture);
        cell.Draw(alphaBlend);
    }
}

// The position in this list is the index given to GetTexture, so inserting or reordering changes
// what callers get.
const char* const ZeravTerrainDecalPlaneTextureManager::kTextureNames[kTextureCount] = {
    "Mzone_RB09R.gtx",
    "Mzone_RC07B.gtx",
    "Mzone_RB07B.gtx",
    "Mzone_RA07B.gtx",
    "Rwave_RC04B.gtx",
    "BG_Etc_FootLineL_A01.gtx",
    "BG_Etc_FootLineR_A01.gtx",
    "BG_Etc_FootLine_Horse.gtx",
    "BG_Etc_FootLine_Lizard.gtx",
    "BG_Etc_FootLine_Wolf.gtx",
    "Area_lockRline_A01R.gtx",
    "Area_PollutionMind_A01P.gtx",
    "Area_AreaToxicPotion_A01R.gtx",
};

ZeravTerrainDecalPlaneTextureManager::ZeravTerrainDecalPlaneTextureManager() {
    s_pInstance = this;
    m_Textures.reserve(kTextureCount);
    for (const char* name : kTextureNames) {
        std::string path;
        const ResHandle handle = FindEffectBitmap(name, &path);
        if (handle.IsNull())
            HalixException(10, "Invalid Handle res : " + path, "no function info",
                           "effectengine\\ZeravTerrainDecalPlane", 0);
        m_Textures.push_back(handle);
    }
}

ZeravTerrainDecalPlaneTextureManager::~ZeravTerrainDecalPlaneTextureManager() {
    // Only the registered instance clears the pointer, so destroying an older one leaves a newer
    // one in place.
    if (s_pInstance == this) s_pInstance = nullptr;
}

ResHandle ZeravTerrainDecalPlaneTextureManager::GetTexture(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_Textures.size()) return ResHandle::Null();
    return m_Textures[static_cast<size_t>(index)];
}
