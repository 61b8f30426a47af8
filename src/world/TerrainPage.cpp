#include "world/TerrainPage.h"

#include <algorithm>
#include <cmath>

namespace {
void TerrainPageNormalize(D3DXVECTOR3* n) {
    float len = std::sqrt(n->x * n->x + n->y * n->y + n->z * n->z);
    if (len != 0.0f) {
        n->x /= len;
        n->y /= len;
        n->z /= len;
    }
}
}  // namespace

TerrainPage::TerrainPage(int32_t pageX, int32_t pageZ, float cellSize, std::vector<float> heights)
    : m_PageX(pageX), m_PageZ(pageZ), m_fCellSize(cellSize), m_Heights(std::move(heights)) {
    m_Heights.resize(static_cast<size_t>(kVertices) * kVertices, 0.0f);
}

TerrainPage::~TerrainPage() = default;

float TerrainPage::GetCellHeight(int i, int j) const {
    i = std::clamp(i, 1, 511);
    j = std::clamp(j, 1, 511);
    return m_Heights[i + kVertices * j];
}

float TerrainPage::GetHeight(float lx, float lz) const {
    float e = std::trunc(m_fCellSize);
    if (e <= 0.0f) return 0.0f;
    int i = std::clamp(static_cast<int>(lx / e), 0, 511);
    int j = std::clamp(static_cast<int>(lz / e), 0, 511);
    float x0 = e * i, z0 = e * j, z1 = z0 + e;
    float h00 = m_Heights[i + kVertices * j], h10 = m_Heights[i + 1 + kVertices * j];
    float h01 = m_Heights[i + kVertices * (j + 1)], h11 = m_Heights[i + 1 + kVertices * (j + 1)];
    D3DXVECTOR3 u, v;
    if ((lx - x0) + (lz - z0) <= e) {
        u = D3DXVECTOR3(0, h01 - h00, e);
        v = D3DXVECTOR3(e, h10 - h00, 0);
    } else {
        u = D3DXVECTOR3(0, h10 - h11, -e);
        v = D3DXVECTOR3(-e, h01 - h11, 0);
    }
    D3DXVECTOR3 n(v.z * u.y - v.y * u.z, u.z * v.x - v.z * u.x, v.y * u.x - u.y * v.x);
    TerrainPageNormalize(&n);
    if (n.y == 0.0f) return h01;
    return h01 + (n.x * (x0 - lx) + n.z * (z1 - lz)) / n.y;
}

int TerrainPage::GetNormal(float lx, float lz, D3DXVECTOR3* n) const {
    float e = std::trunc(m_fCellSize);
    if (e <= 0.0f) {
        *n = D3DXVECTOR3(0, 1, 0);
        return 1;
    }
    int i = std::clamp(static_cast<int>(lx / e), 0, 511);
    int j = std::clamp(static_cast<int>(lz / e), 0, 511);
    float x0 = e * i, z0 = e * j, x1 = x0 + e, z1 = z0 + e;
    float h00 = GetHeight(x0, z0), h10 = GetHeight(x1, z0), h01 = GetHeight(x0, z1), h11 = GetHeight(x1, z1);
    if ((lx - x0) + (lz - z0) <= e)
        *n = D3DXVECTOR3(-e * (h10 - h00), e * e, -e * (h01 - h00));
    else
        *n = D3DXVECTOR3(e * (h01 - h11), e * e, e * (h10 - h11));
    TerrainPageNormalize(n);
    return 1;
}

void TerrainPage::GetVertexNormal(int i, int j, D3DXVECTOR3* n) const {
    i = std::clamp(i, 1, 511);
    j = std::clamp(j, 1, 511);
    float e = m_fCellSize;
    auto h = [this](int a, int b) { return m_Heights[a + kVertices * b]; };
    D3DXVECTOR3 sum(0, 0, 0);
    const int quads[4][4] = {{1, 0, 0, 1}, {1, 0, 0, -1}, {-1, 0, 0, -1}, {-1, 0, 0, 1}};
    float hc = h(i, j);
    for (const auto& q : quads) {
        D3DXVECTOR3 a(q[0] * e, h(i + q[0], j) - hc, 0);
        D3DXVECTOR3 b(0, h(i, j + q[3]) - hc, q[3] * e);
        D3DXVECTOR3 c(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        if (c.y < 0) c = D3DXVECTOR3(-c.x, -c.y, -c.z);
        TerrainPageNormalize(&c);
        sum.x += c.x;
        sum.y += c.y;
        sum.z += c.z;
    }
    *n = D3DXVECTOR3(sum.x * 0.25f, sum.y * 0.25f, sum.z * 0.25f);
    TerrainPageNormalize(n);
}

bool TerrainPage::TestAttribute(uint32_t bit, float lx, float lz) const {
    if (m_Attributes.empty() || m_fCellSize <= 0.0f) return false;
    int i = std::clamp(static_cast<int>(lx / m_fCellSize), 0, 511);
    int j = std::clamp(static_cast<int>(lz / m_fCellSize), 0, 511);
    return (m_Attributes[i + kCells * j] & bit) != 0;
}
