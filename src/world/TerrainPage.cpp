/*
 * Turns a page's files into ground data and answers height, normal and attribute queries in
 * page-local coordinates. The loading constructor works in a fixed order: heights first, because
 * the quad tree samples them while it is being built, then colour texture, layers, tree, water and
 * attributes. A failed heightmap or layer file sets m_LoadError and ends the loading, while bad
 * colour, water or attribute data leaves a loaded page without that part. The queries index one
 * height array, x fastest, with a stride of 513. Drawing and block streaming are passed on to the
 * quad tree and the water mesh.
 */
#include "world/TerrainPage.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/EngineMemoryFile.h"
#include "core/FloatToInt.h"
#include "core/GemFileSystem.h"
#include "core/PerformanceTime.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"
#include "render/Halix3DClass.h"
#include "render/HalixPixelTexture.h"
#include "world/CTerrainAttrMap.h"
#include "world/TerrainLayerSet.h"
#include "world/TerrainQuadTree.h"
#include "world/WaterSurfaceMesh.h"

namespace {
// A vector of length zero is left as it is, so a degenerate normal stays (0, 0, 0) instead of
// becoming NaN.
void TerrainPageNormalize(D3DXVECTOR3* n) {
    float len = std::sqrt(n->x * n->x + n->y * n->y + n->z * n->z);
    if (len != 0.0f) {
        n->x /= len;
        n->y /= len;
        n->z /= len;
    }
}

// Larger files cannot be a page's heightmap in either form; they count as a wrong size unread.
constexpr long long kTerrainPageMaxHeightmapBytes = 64ll << 20;

// The format must take exactly two ints. Text beyond 95 characters is cut off by snprintf.
std::string TerrainPageFault(const char* format, int32_t px, int32_t pz) {
    char text[96];
    std::snprintf(text, sizeof text, format, static_cast<int>(px), static_cast<int>(pz));
    return text;
}
}  // namespace

// Relaxed order is enough: only the uniqueness of the number matters, and no other data is
// published through it. Counting starts at 1, so 0 is not the serial of a page.
uint64_t NextTerrainPageSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

TerrainPage::TerrainPage(int32_t pageX, int32_t pageZ, float cellSize, std::vector<float> heights)
    : m_PageX(pageX), m_PageZ(pageZ), m_Heights(std::move(heights)), m_fCellSize(cellSize) {
    // Also cuts a grid that is too long, so the 513-stride lookups hold for whatever the caller
    // passed. Such a page has no owner, layers or quad tree, and Render does nothing on it.
    m_Heights.resize(static_cast<size_t>(kVertices) * kVertices, 0.0f);
}

// m_PageX and m_PageZ can read m_Desc only because m_Desc is declared before them: members are
// initialised in declaration order, not in the order of this list.
TerrainPage::TerrainPage(TerrainSystemClass* owner)
    : m_Desc(owner->GetPageDesc()),
      m_PageX(m_Desc.m_PageX),
      m_PageZ(m_Desc.m_PageZ),
      m_pOwner(owner),
      m_fCellSize(owner->GetCellSize()) {
    if (!LoadHeightmap(m_Desc.m_PageFolder, m_Desc.m_HeightmapFile)) return;
    LoadColorMap(m_Desc.m_PageFolder, m_Desc.m_ColorMapFile);
    if (!IsLoaded()) return;
    m_pLayerSet = std::make_unique<TerrainLayerSet>(this);
    if (!m_Desc.m_LayerFile.empty() && !m_pLayerSet->Load(m_Desc.m_PageFolder + m_Desc.m_LayerFile)) {
        // The page's own error text goes in front of the layer set's. Returning here leaves
        // m_pQuadTree null, which Render and UpdateNearBlocks check for.
        m_LoadError = TerrainPageFault("map %d %d ", m_PageX, m_PageZ) + m_pLayerSet->GetLoadError();
        m_bLoadErrorShown = m_pLayerSet->WasLoadErrorShown();
        return;
    }
    m_pQuadTree = std::make_unique<TerrainQuadTree>(this, owner->GetNodePool());
    if (m_Desc.m_bHasWater) CreateWaterMesh();
    // The result is ignored on purpose of the page's state: an unreadable attribute file does not
    // make IsLoaded false.
    if (!m_Desc.m_AttrMapFile.empty()) LoadAttributes(m_Desc.m_PageFolder + m_Desc.m_AttrMapFile);
    m_LastUse = GetPerformanceTime();
    m_fDetailValue = 700.0f;
}

// Defined here and not in the header, because the unique_ptr members need the complete types to
// delete them.
TerrainPage::~TerrainPage() = default;

// Water levels beyond this are no terrain's; they would put the surface out of every view.
constexpr float kTerrainPageMaxWaterLevel = 1.0e7f;

// A level of NaN, infinity or beyond the limit in either direction adds a warning and no mesh;
// m_LoadError stays empty, so the page still counts as loaded.
void TerrainPage::CreateWaterMesh() {
    float level = m_Desc.m_fWaterLevel;
    if (!std::isfinite(level) || std::fabs(level) > kTerrainPageMaxWaterLevel) {
        m_LoadWarnings.push_back(TerrainPageFault("map %d %d water level wrong ", m_PageX, m_PageZ));
        return;
    }
    auto mesh = std::make_unique<TerrainWaterMesh>(this, m_Desc.m_WaterValue, m_Desc.m_WaterValue, level,
                                                   m_Desc.m_WaterTexture1, m_Desc.m_WaterTexture2,
                                                   m_Desc.m_WaterColor);
    SetWaterMesh(std::move(mesh));
}

// Two forms are told apart by size alone: a file of exactly 8 + 513 * 513 * 2 = 526346 bytes has a
// header with two sizes, anything else is taken as bare samples. A bare 526338-byte file gives
// 263169 values and a side of 513. True with 0 x 0 means the file was there but holds no grid,
// which LoadHeightmap treats differently from false.
bool TerrainPage::ReadHeightmapFile(const std::string& path, std::vector<uint16_t>* values, int32_t* width,
                                    int32_t* height) {
    GemFileSystem& fs = GemFileSystem::Get();
    GemFile* file = fs.Open(path);
    if (!file) return false;
    long long size = fs.GetSize(file);
    std::vector<uint8_t> bytes;
    // A negative size counts as a failed read. An empty file does not: it skips fs.Read and ends
    // as 0 x 0.
    bool read = size >= 0;
    if (read && size <= kTerrainPageMaxHeightmapBytes) {
        bytes.resize(static_cast<size_t>(size));
        read = bytes.empty() || fs.Read(file, bytes.data(), bytes.size());
    }
    // Closed before any of the returns below, so no path leaves the file open.
    fs.Close(file);
    if (!read) return false;
    values->clear();
    *width = 0;
    *height = 0;
    if (size > kTerrainPageMaxHeightmapBytes) return true;

    ByteReader in(bytes.data(), bytes.size());
    if (size == kHeaderHeightmapSize) {
        int32_t w = in.I32(), h = in.I32();
        // A header claiming more heights than the file holds is a wrong size, not a read past the end.
        if (w <= 0 || h <= 0 || int64_t{w} * h * 2 > size - 8) return true;
        // Both factors are positive and their product is bounded by the file size by now. A header
        // of 1026 x 256 gives 262656 values and a side of 512, which fails the caller's check for
        // 513.
        values->resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (uint16_t& v : *values) v = in.U16();
        // Only the count matters: the heights are a square grid in row order whatever the two sizes say.
        const auto side = static_cast<int32_t>(std::sqrt(static_cast<double>(values->size())));
        *width = side;
        *height = side;
        return in.Ok();
    }
    // Bytes after the last whole row are not read.
    auto side = static_cast<int32_t>(std::sqrt(static_cast<double>(size / 2)));
    // Reached with side 0 by files of 0 or 1 bytes.
    if (side <= 0) return true;
    // Rows are flipped while reading: for side 2, the file order a b c d is stored as c d a b, so
    // row 0 ends up first in memory.
    values->assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    // The file holds the grid's last row first.
    for (int32_t z = side - 1; z >= 0; --z)
        for (int32_t x = 0; x < side; ++x)
            (*values)[static_cast<size_t>(x) + static_cast<size_t>(z) * side] = in.U16();
    *width = side;
    *height = side;
    return in.Ok();
}

// Maps 0 to the owner's minimum and 65535 to its maximum. With -500 and 6053.5 the step is 0.1, so
// the value 5000 becomes height 0. Without an owner both limits are 0 and the ground is flat at 0.
// m_Width and m_Height must be set first, and values must hold at least their product.
void TerrainPage::ConvertHeights(const std::vector<uint16_t>& values) {
    float minimum = m_pOwner ? m_pOwner->GetMinHeight() : 0.0f;
    float maximum = m_pOwner ? m_pOwner->GetMaxHeight() : 0.0f;
    auto step = static_cast<float>((maximum - minimum) / 65535.0f);
    m_Heights.resize(values.size());
    for (int32_t z = 0; z < m_Height; ++z)
        for (int32_t x = 0; x < m_Width; ++x) {
            size_t i = static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(m_Width);
            m_Heights[i] = minimum + static_cast<float>(values[i]) * step;
        }
}

bool TerrainPage::LoadHeightmap(const std::string& folder, const std::string& name) {
    std::vector<uint16_t> values;
    int32_t w = 0, h = 0;
    int wantX = m_pOwner ? m_pOwner->GetVerticesPerPageX() : kVertices;
    int wantZ = m_pOwner ? m_pOwner->GetVerticesPerPageZ() : kVertices;
    const bool read = ReadHeightmapFile(folder + name, &values, &w, &h);
    // An unreadable file and a wrong grid size both end with no heights and the same error text;
    // only the wrong size opens the box below.
    if (!read || w != wantX || h != wantZ) {
        m_Heights.clear();
        m_LoadError = TerrainPageFault("map %d %d heightmapsize wrong ", m_PageX, m_PageZ);
        // A file that cannot be opened fails the page with a report: a flat page would let entities
        // walk on ground that is not there. A wrong size means broken data files: the box, then the end.
        if (read) {
            m_bLoadErrorShown = true;
            win32::MessageBox(nullptr, m_LoadError.c_str(), "ERR", MB_OK);
            win32::ExitProcess(0);
        }
        return false;
    }
    m_Width = w;
    m_Height = h;
    ConvertHeights(values);
    return true;
}

// An empty name gives a plain 512 x 512 texture with all three channels at 200. A file holds width
// and height, then the whole red plane, the green one and the blue one.
void TerrainPage::LoadColorMap(const std::string& folder, const std::string& name) {
    m_Red.clear();
    m_Green.clear();
    m_Blue.clear();
    if (name.empty()) {
        m_ColorMapSize = 512;
        m_Red.assign(512 * 512, 200);
        m_Green = m_Red;
        m_Blue = m_Red;
    } else {
        EngineMemoryFile file;
        if (!file.Load(folder + name)) return;
        ByteReader in(file.GetData(), static_cast<size_t>(file.GetSize()));
        int32_t w = in.I32(), h = in.I32();
        // Planes that the file does not hold leave the page without a colour texture, as an unreadable
        // file does; the texture is square with the width as side.
        const size_t rest = in.Remaining();
        // Dividing the remaining bytes by 3 gives the room for one plane. A 512 x 512 map needs
        // 262144 bytes per plane, so at least 786432 bytes must follow the two sizes. The sign
        // tests come first because the product is formed from unsigned values.
        if (!in.Ok() || w <= 0 || h <= 0 || w > kMaxColorMapSize || h > kMaxColorMapSize ||
            uint64_t(uint32_t(w)) * uint32_t(h) > rest / 3) {
            ClientLogOnce("terrain.colormap", "map %d %d colour map %s: %d x %d does not fit %zu bytes",
                          static_cast<int>(m_PageX), static_cast<int>(m_PageZ), name.c_str(),
                          static_cast<int>(w), static_cast<int>(h), rest);
            return;
        }
        const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
        const size_t square = static_cast<size_t>(w) * static_cast<size_t>(w);
        m_ColorMapSize = w;
        for (auto* plane : {&m_Red, &m_Green, &m_Blue}) {
            plane->resize(n);
            in.ReadBytes(plane->data(), n);
            // Fewer rows than the width: the rows beyond are black.
            if (n < square) plane->resize(square, 0);
        }
    }
    BuildColorTexture();
    // The planes are needed only to fill the texture. clear alone would keep their capacity for
    // the life of the page, hence shrink_to_fit.
    m_Red.clear();
    m_Red.shrink_to_fit();
    m_Green.clear();
    m_Green.shrink_to_fit();
    m_Blue.clear();
    m_Blue.shrink_to_fit();
}

// Each plane must hold at least m_ColorMapSize squared bytes, row by row; LoadColorMap pads them
// to that before it calls this.
void TerrainPage::BuildColorTexture() {
    m_pColorTexture.reset();
    Halix3DClass* system = Halix3DClass::Get();
    m_pColorTexture =
        std::make_unique<HalixPixelTexture>(system, system ? system->GetMultiRender() : nullptr);
    int size = m_ColorMapSize;
    if (!m_pColorTexture->CreateArgb(size, size, 1) || !m_pColorTexture->Lock(0)) return;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) {
            size_t k = static_cast<size_t>(j) + static_cast<size_t>(i) * static_cast<size_t>(size);
            m_pColorTexture->SetPixel(j, i, m_Red[k], m_Green[k], m_Blue[k], 255);
        }
    m_pColorTexture->Unlock(0);
}

// Clamping to 1..511 makes the outermost samples repeat their inner neighbours: index 0 reads
// sample 1 and 512 reads sample 511. GetHeight does use the outer samples.
float TerrainPage::GetCellHeight(int i, int j) const {
    i = std::clamp(i, 1, 511);
    j = std::clamp(j, 1, 511);
    return m_Heights[i + kVertices * j];
}

// Finds the cell, picks one of its two triangles and solves that triangle's plane for the height.
// Positions outside the page use the nearest border cell with its plane extended. The cell size is
// truncated to a whole number, so one below 1 gives 0.
float TerrainPage::GetHeight(float lx, float lz) const {
    float e = std::trunc(m_fCellSize);
    if (e <= 0.0f) return 0.0f;
    // The limit of 511 keeps i + 1 and j + 1 within the 513 samples. At the far edge the offset in
    // the cell becomes e, which yields sample 512 itself.
    int i = std::clamp(FloatToCell(lx / e), 0, 511);
    int j = std::clamp(FloatToCell(lz / e), 0, 511);
    float x0 = e * i, z0 = e * j, z1 = z0 + e;
    float h00 = m_Heights[i + kVertices * j], h10 = m_Heights[i + 1 + kVertices * j];
    float h01 = m_Heights[i + kVertices * (j + 1)], h11 = m_Heights[i + 1 + kVertices * (j + 1)];
    D3DXVECTOR3 u, v;
    // The cell is split along the diagonal from h10 to h01. Both pairs of edge vectors are ordered
    // so that the cross product below points up.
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
    // Corner h01 belongs to both triangles, so one formula serves both. With e = 100, h00 = h01 =
    // 0 and h10 = 100, the point (50, 0) has a normal along (-1, 1, 0) and the height 0 + 50 = 50.
    return h01 + (n.x * (x0 - lx) + n.z * (z1 - lz)) / n.y;
}

int TerrainPage::GetNormal(float lx, float lz, D3DXVECTOR3* n) const {
    float e = std::trunc(m_fCellSize);
    if (e <= 0.0f) {
        *n = D3DXVECTOR3(0, 1, 0);
        return 1;
    }
    int i = std::clamp(FloatToCell(lx / e), 0, 511);
    int j = std::clamp(FloatToCell(lz / e), 0, 511);
    float x0 = e * i, z0 = e * j, x1 = x0 + e, z1 = z0 + e;
    float h00 = GetHeight(x0, z0), h10 = GetHeight(x1, z0), h01 = GetHeight(x0, z1), h11 = GetHeight(x1, z1);
    // The same triangle split as in GetHeight, with the cross products written out. For e = 100
    // and h10 - h00 = 100 on otherwise level ground this is (-10000, 10000, 0), normalised to
    // about (-0.707, 0.707, 0).
    if ((lx - x0) + (lz - z0) <= e)
        *n = D3DXVECTOR3(-e * (h10 - h00), e * e, -e * (h01 - h00));
    else
        *n = D3DXVECTOR3(e * (h01 - h11), e * e, e * (h10 - h11));
    TerrainPageNormalize(n);
    return 1;
}

// Averages the unit normals of the four triangles around the vertex. The clamp keeps all neighbour
// reads inside the grid, so border vertices take the normal of the next vertex inward.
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
        // The cross product points down for the first and third quadrant because their edges turn
        // the other way. Without the flip the four normals would cancel out instead of adding up.
        if (c.y < 0) c = D3DXVECTOR3(-c.x, -c.y, -c.z);
        TerrainPageNormalize(&c);
        sum.x += c.x;
        sum.y += c.y;
        sum.z += c.z;
    }
    *n = D3DXVECTOR3(sum.x * 0.25f, sum.y * 0.25f, sum.z * 0.25f);
    TerrainPageNormalize(n);
}

// False means either that the bit is clear or that the page has no attribute map.
bool TerrainPage::TestAttribute(uint32_t bit, float lx, float lz) const {
    return m_pAttrMap && m_pAttrMap->TestBit(bit, lx, lz) != 0;
}

void TerrainPage::SetWaterMesh(std::unique_ptr<TerrainWaterMesh> mesh) {
    m_pWaterMesh = std::move(mesh);
}

bool TerrainPage::LoadAttributes(const std::string& path) {
    // A page whose file cannot be read keeps an empty map: no cell carries a flag.
    m_pAttrMap = std::make_unique<CTerrainAttrMap>(this);
    // The new map is already in place, so after a failed read the old flags are gone as well.
    return m_pAttrMap->Load(path);
}

void TerrainPage::Render(int, float lx, float lz, int a, int b) {
    if (!m_pQuadTree || m_fCellSize <= 0.0f) return;
    // Turns the camera position into a patch column and row, 16 cells to a patch: cell 40 lies in
    // patch 2.
    int cx = FloatToCell(lx / m_fCellSize) / 16;
    int cz = FloatToCell(lz / m_fCellSize) / 16;
    m_pQuadTree->Render(cx, cz, a, b);
}

// Water and ground are streamed with the same arguments, and either part may be absent.
void TerrainPage::UpdateNearBlocks(float lx, float y, float lz, float blockSize, int radius,
                                   bool oneAtATime) {
    if (m_pWaterMesh) m_pWaterMesh->StreamBlocks(lx, y, lz, blockSize, radius, oneAtATime);
    if (m_pQuadTree) m_pQuadTree->UpdateNearBlocks(lx, y, lz, blockSize, radius, oneAtATime);
}
