/*
 * Maps world positions to terrain pages in a 16-wide key grid, answers ground queries from them,
 * and draws them. Queries go through PageAt, which finds the page and converts the position to
 * page-local coordinates before the page itself is asked. m_PageLock guards the slot map and the
 * retired list shared by the loader and main threads; load failures cross threads through a queue
 * with its own lock. SetCellSize has to run before world positions can resolve to different pages.
 * RenderPages creates the shared buffers on demand and shifts the camera into each page's
 * coordinates.
 */
#include "world/TerrainSystemClass.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "core/CBugReport.h"
#include "core/CVariableManagerClass.h"
#include "core/FloatToInt.h"
#include "core/HalixResourceManager.h"
#include "core/PerformanceTime.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixIndexBufferPool.h"
#include "render/HalixVertexBuffer.h"
#include "world/HalixWaterSurface.h"
#include "world/RegionSystem.h"
#include "world/TerrainHorizonOcclusion.h"
#include "world/TerrainPage.h"
#include "world/TerrainQuadTree.h"

void TerrainSystemClass::ReleaseDeviceObjects() {
    if (m_pWater) m_pWater->ReleaseDeviceObjects();
}

void TerrainSystemClass::RestoreDeviceObjects() {
    if (m_pWater && !m_pWater->RestoreDeviceObjects())
        SendBugReport(0, "failed", "fail to create watersurface");
}

// Fills the map with empty slots, so GetPage returns null for a grid position until SetPageInSlot
// links a page there. The water surface comes before the horizon because the horizon takes its
// size from the water's camera, or 0 by 0 when there is none.
TerrainSystemClass::TerrainSystemClass(int pageCount)
    : m_pNodePool(std::make_shared<TerrainQuadNodePool>(200)) {
    s_pInstance = this;
    g_pTerrainSystem = this;
    m_pWater = std::make_unique<HalixWaterSurface>(this);
    if (!m_pWater->RestoreDeviceObjects()) SendBugReport(0, "failed", "fail to create watersurface");
    HalixCamera* camera = m_pWater->GetCamera();
    m_pHorizon =
        std::make_unique<OcclusionHorizon>(camera ? static_cast<int32_t>(camera->GetViewportWidth()) : 0,
                                           camera ? static_cast<int32_t>(camera->GetViewportHeight()) : 0);
    for (int z = 0; z < pageCount; ++z)
        for (int x = 0; x < pageCount; ++x) {
            auto slot = std::make_unique<TerrainPageSlot>();
            slot->m_PageX = x;
            slot->m_PageZ = z;
            // The row stride is 16 whatever pageCount is: page (3, 2) gets key 35, the same key
            // TerrainPageKey computes for lookups.
            m_Pages[x + z * 16] = std::move(slot);
        }
}

// Pages are freed in the body, while the pools and texture managers they draw with still exist as
// members. The page lock is held to the end of the body, so a page's destructor must not call back
// into a method that takes it.
TerrainSystemClass::~TerrainSystemClass() {
    HalixIndexBufferFactory::ReleaseStaticIndexBuffer(m_pStripBuffer);
    HalixIndexBufferFactory::ReleaseStaticIndexBuffer(m_pListBuffer);
    std::lock_guard lock(m_PageLock);
    for (auto& [key, slot] : m_Pages) delete slot->m_pPage;
    // A retired page may still be linked in a slot, in which case the loop above has already
    // deleted it. Comparing against the slots avoids a second delete, so the map may be cleared
    // only after this loop.
    for (TerrainPage* page : m_Retired) {
        bool linked = false;
        for (auto& [key, slot] : m_Pages) linked = linked || slot->m_pPage == page;
        if (!linked) delete page;
    }
    m_Pages.clear();
    if (s_pInstance == this) s_pInstance = nullptr;
    if (g_pTerrainSystem == this) g_pTerrainSystem = nullptr;
}

// A page is 512 cells wide: a cell size of 64 gives pages of 32768 units. Until this is called
// both page sizes are 0 and WorldToPage answers page (0, 0) for any position.
void TerrainSystemClass::SetCellSize(float s) {
    m_fCellSize = s;
    m_nPageSizeX = m_nPageSizeZ = FloatToInt(512.0f * s);
}

void TerrainSystemClass::WorldToPage(float x, float z, int* px, int* pz) const {
    *px = m_nPageSizeX ? FloatToCell(x / static_cast<float>(m_nPageSizeX)) : 0;
    *pz = m_nPageSizeZ ? FloatToCell(z / static_cast<float>(m_nPageSizeZ)) : 0;
}

// With pages of 32768 units, x = 40000 lies in page 1 and becomes local x = 7232.
void TerrainSystemClass::WorldToPageLocal(float x, float z, float* lx, float* lz) const {
    int px = 0, pz = 0;
    WorldToPage(x, z, &px, &pz);
    *lx = x - static_cast<float>(m_nPageSizeX) * static_cast<float>(px);
    *lz = z - static_cast<float>(m_nPageSizeZ) * static_cast<float>(pz);
}

// The product is taken in 64 bits because page index times page size can exceed the 32-bit range
// before it becomes a float.
void TerrainSystemClass::GetPageOrigin(int px, int pz, float* x, float* z) const {
    *x = static_cast<float>(static_cast<int64_t>(px) * m_nPageSizeX);
    *z = static_cast<float>(static_cast<int64_t>(pz) * m_nPageSizeZ);
}

namespace {

// Pages live in a row of 16: an index outside it would alias another page's key.
bool TerrainPageKey(int px, int pz, int* key) {
    // For example (16, 0) would give key 16, which belongs to page (0, 1).
    if (px < 0 || pz < 0 || px >= 16 || pz >= 16) return false;
    *key = px + pz * 16;
    return true;
}

}  // namespace

// Returns the slot even when no page is linked in it. The lock covers only the map lookup, not
// what the caller then reads through the pointer.
TerrainPageSlot* TerrainSystemClass::FindPage(int px, int pz) {
    int key = 0;
    if (!TerrainPageKey(px, pz, &key)) return nullptr;
    std::lock_guard lock(m_PageLock);
    auto it = m_Pages.find(key);
    return it == m_Pages.end() ? nullptr : it->second.get();
}

TerrainPage* TerrainSystemClass::GetPage(int px, int pz) {
    // The page is read under the lock; only the main thread unlinks pages, so the pointer stays
    // valid for the caller's query on that thread.
    int key = 0;
    if (!TerrainPageKey(px, pz, &key)) return nullptr;
    std::lock_guard lock(m_PageLock);
    auto it = m_Pages.find(key);
    if (it == m_Pages.end() || !it->second->m_pPage) return nullptr;
    TerrainPage* page = it->second->m_pPage;
    // Each successful query moves the last-use time to 30.0 past the current clock value, so
    // ground queries count as use of the page. PeekPage leaves the time alone.
    page->SetLastUse(GetPerformanceTime() + 30.0);
    return page;
}

TerrainPage* TerrainSystemClass::PeekPage(int px, int pz) {
    int key = 0;
    if (!TerrainPageKey(px, pz, &key)) return nullptr;
    std::lock_guard lock(m_PageLock);
    auto it = m_Pages.find(key);
    return it == m_Pages.end() ? nullptr : it->second->m_pPage;
}

// Writes lx and lz only when a page is found; callers initialise them and must check the result
// before using them.
TerrainPage* TerrainSystemClass::PageAt(float x, float z, float* lx, float* lz) {
    int px = 0, pz = 0;
    WorldToPage(x, z, &px, &pz);
    TerrainPage* page = GetPage(px, pz);
    if (page) WorldToPageLocal(x, z, lx, lz);
    return page;
}

// A missing page gives height 0 and false, so the return value is what tells it from real ground
// at height 0.
bool TerrainSystemClass::GetHeight(float x, float z, float* h) {
    float lx = 0, lz = 0;
    TerrainPage* page = PageAt(x, z, &lx, &lz);
    *h = page ? page->GetHeight(lx, lz) : 0.0f;
    return page != nullptr;
}

// Takes cell indices over the whole terrain rather than world units: ix = 1000 is cell 488 of page
// 1.
bool TerrainSystemClass::GetCellHeight(int ix, int iz, float* h) {
    int px = ix / 512, pz = iz / 512;
    TerrainPage* page = GetPage(px, pz);
    if (!page) {
        *h = 0.0f;
        return false;
    }
    *h = page->GetCellHeight(ix - 512 * px, iz - 512 * pz);
    return true;
}

// Without a page the normal points straight up, so a caller that ignores the result still gets a
// unit vector.
bool TerrainSystemClass::GetNormal(float x, float z, D3DXVECTOR3* n) {
    float lx = 0, lz = 0;
    TerrainPage* page = PageAt(x, z, &lx, &lz);
    if (!page) {
        *n = D3DXVECTOR3(0, 1, 0);
        return false;
    }
    page->GetNormal(lx, lz, n);
    return true;
}

bool TerrainSystemClass::TestAttribute(uint32_t bit, float x, float, float z) {
    float lx = 0, lz = 0;
    TerrainPage* page = PageAt(x, z, &lx, &lz);
    return page && page->TestAttribute(bit, lx, lz);
}

// One step of view range reaches 32 cells to each side. At cell 500 with range 1 the span is 468
// to 532, which gives pages 0 to 1. Past the far edge of the grid the clamped maximum falls below
// the minimum; the result is still true, so callers must accept an empty range.
bool TerrainSystemClass::ComputePageRange(int* minPx, int* maxPx, int* minPz, int* maxPz,
                                          const D3DXVECTOR3& pos) const {
    int cx = m_fCellSize ? FloatToCell(pos.x / m_fCellSize) : 0;
    int cz = m_fCellSize ? FloatToCell(pos.z / m_fCellSize) : 0;
    *minPx = std::max(0, (cx - 32 * m_nViewRange) / 512);
    *maxPx = std::min(m_nPagesX - 1, (cx + 32 * m_nViewRange) / 512);
    *minPz = std::max(0, (cz - 32 * m_nViewRange) / 512);
    *maxPz = std::min(m_nPagesZ - 1, (cz + 32 * m_nViewRange) / 512);
    return true;
}

// Treats the page as 8 by 8 blocks and looks for one within radius of the block that holds (dx,
// dz). From block (10, 3) the nearest is (7, 3) at distance 3, so radius 3 succeeds and radius 2
// fails.
bool TerrainSystemClass::IsPageInRange(float dx, float, float dz, float blockSize, int radius) const {
    if (blockSize == 0.0f) return false;
    const double bx = FloatToCell(dx / blockSize), bz = FloatToCell(dz / blockSize);
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            double d = std::sqrt((i - bx) * (i - bx) + (j - bz) * (j - bz));
            // The cast drops the fraction, so a block at distance 3.9 still counts as within
            // radius 3.
            if (static_cast<int>(d) <= radius) return true;
        }
    return false;
}

void TerrainSystemClass::AddPageSlot(int key, std::unique_ptr<TerrainPageSlot> slot) {
    std::lock_guard lock(m_PageLock);
    // An existing slot wins: try_emplace then leaves the argument unmoved, and it is destroyed on
    // return. A slot does not own its page, so a page linked in the discarded slot is not freed
    // with it.
    m_Pages.try_emplace(key, std::move(slot));
}

// Creates the slot if the key has none. A page already linked is overwritten without being
// deleted, so its pointer must be taken with UnlinkPage first.
void TerrainSystemClass::SetPageInSlot(int key, TerrainPage* page) {
    std::lock_guard lock(m_PageLock);
    auto& slot = m_Pages[key];
    if (!slot) slot = std::make_unique<TerrainPageSlot>();
    slot->m_pPage = page;
}

TerrainPage* TerrainSystemClass::UnlinkPage(int key) {
    std::lock_guard lock(m_PageLock);
    auto it = m_Pages.find(key);
    if (it == m_Pages.end()) return nullptr;
    TerrainPage* page = it->second->m_pPage;
    // The slot stays in the map with a null page, ready for a later SetPageInSlot.
    it->second->m_pPage = nullptr;
    return page;
}

bool TerrainSystemClass::TakePage(TerrainPage* page) {
    std::lock_guard lock(m_PageLock);
    for (auto& [key, slot] : m_Pages)
        if (slot->m_pPage == page) {
            m_Retired.push_back(page);
            return false;
        }
    return true;
}

// Pages are unlinked under the lock and deleted after it is released. By then no lookup can return
// them, and the loader is not held up while they are destroyed.
int TerrainSystemClass::UnlinkRetiredPages() {
    std::vector<TerrainPage*> retired;
    {
        std::lock_guard lock(m_PageLock);
        retired.swap(m_Retired);
        for (TerrainPage* page : retired)
            for (auto& [key, slot] : m_Pages)
                if (slot->m_pPage == page) slot->m_pPage = nullptr;
    }
    for (TerrainPage* page : retired) delete page;
    return static_cast<int>(retired.size());
}

TerrainPage* TerrainSystemClass::LoadPage(const TerrainPageDesc& desc) {
    // The descriptor has to be stored before the page is constructed: the page receives only this
    // object and reads its input through GetPageDesc.
    m_PageDesc = desc;
    auto* page = new TerrainPage(this);
    // Warnings are queued even for a page that loads, so a non-empty failure queue does not mean
    // that a page is absent.
    for (const std::string& warning : page->GetLoadWarnings()) QueuePageFailure(warning);
    if (page->IsLoaded()) return page;
    if (!page->WasLoadErrorShown()) QueuePageFailure(page->GetLoadError());
    delete page;
    return nullptr;
}

void TerrainSystemClass::QueuePageFailure(const std::string& text) {
    std::lock_guard lock(m_FailureLock);
    m_Failures.push_back(text);
}

int TerrainSystemClass::ReportPageFailures() {
    std::vector<std::string> failures;
    {
        std::lock_guard lock(m_FailureLock);
        // Swapping the queue out keeps the lock short: the loader can queue more failures while
        // the reports are sent, and those wait for the next call.
        failures.swap(m_Failures);
    }
    for (const std::string& text : failures) SendBugReport(0, "ERR", text);
    return static_cast<int>(failures.size());
}

// The console variable is tested first and can only force the list path on; at 0 the device
// decides. Without a device the answer is false.
bool TerrainSystemClass::UsesIndexListPath() const {
    if (CVariableManagerClass* vars = CVariableManagerClass::GetInstance())
        if (vars->GetFloat("TERRAIN_INDEXLIST") != 0.0f) return true;
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    return device && device->GetD3DDevice() && (!device->SupportsShaderModel2() || device->IsNvidia());
}

ResHandle TerrainSystemClass::FindAlphaHandle(const std::string& path, const std::string& name) {
    std::lock_guard lock(m_AlphaLock);
    // The cache is keyed by name alone, so once a name is found, later calls get the same handle
    // whatever path they pass.
    if (auto it = m_AlphaHandles.find(name); it != m_AlphaHandles.end()) return it->second;
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    ResHandle handle = manager ? manager->FindHandle({lower, 20, {}, 1}) : ResHandle::Null();
    // A failed lookup is not cached, so a resource registered later can still be found under the
    // same name.
    if (handle.IsNull()) return handle;
    m_AlphaHandles.emplace(name, handle);
    return handle;
}

// Expects vertices stored as interleaved row pairs, with the last row on its own at c * n. The
// first c / 2 strips run through the pairs, the next ones join each pair to the following one, and
// the last joins the final pair to the single row. c must be even and at least 2. For c = 16 that
// is 16 strips of 34 indices over 289 vertices.
std::vector<uint16_t> TerrainSystemClass::BuildPatchStrips(int c) {
    const int n = c + 1;
    std::vector<std::vector<int>> strips(static_cast<size_t>(c));
    for (int p = 0; p < c / 2; ++p)
        for (int l = 0; l < 2 * n; ++l) strips[static_cast<size_t>(p)].push_back(2 * n * p + l);
    for (int p = 0; p + 1 < c / 2; ++p)
        for (int k = 0; k < n; ++k) {
            strips[static_cast<size_t>(c / 2 + p)].push_back(
                strips[static_cast<size_t>(p)][static_cast<size_t>(2 * k + 1)]);
            strips[static_cast<size_t>(c / 2 + p)].push_back(
                strips[static_cast<size_t>(p + 1)][static_cast<size_t>(2 * k)]);
        }
    for (int k = 0; k < n; ++k) {
        strips[static_cast<size_t>(c - 1)].push_back(
            strips[static_cast<size_t>(c / 2 - 1)][static_cast<size_t>(2 * k + 1)]);
        strips[static_cast<size_t>(c - 1)].push_back(c * n + k);
    }
    std::vector<int> list = strips[0];
    for (size_t s = 1; s < strips.size(); ++s) {
        const std::vector<int>& next = strips[s];
        // Repeating the end of one strip and the start of the next makes only zero-area triangles
        // between them. Four extra indices are an even number, so each strip starts at an even
        // position and keeps its winding. For c = 16 the joined strip has 16 * 34 + 15 * 4 = 604
        // indices.
        list.insert(list.end(), {list.back(), next[0], next[0], next[1]});
        list.insert(list.end(), next.begin(), next.end());
    }
    std::vector<uint16_t> out;
    out.reserve(list.size() * 16);
    for (int k = 0; k < 16; ++k)
        for (int v : list) out.push_back(static_cast<uint16_t>(v + n * n * k));
    return out;
}

// Numbers vertices row by row, 17 to a row, unlike the interleaved pairs of BuildPatchStrips. Cell
// (0, 0) gives triangles 0, 17, 1 and 1, 17, 18; a patch takes 16 * 16 * 6 = 1536 indices.
std::vector<uint16_t> TerrainSystemClass::BuildPatchTriangleList() {
    std::vector<uint16_t> out;
    out.reserve(1536 * 16);
    for (int k = 0; k < 16; ++k)
        for (int r = 0; r < 16; ++r)
            for (int q = 0; q < 16; ++q) {
                int v = r * 17 + q + 289 * k;
                for (int d : {0, 17, 1, 1, 17, 18}) out.push_back(static_cast<uint16_t>(v + d));
            }
    return out;
}

// Each resource is created only while it is null, so this can run every frame, and a strip buffer
// that could not be made is tried again on the next call.
bool TerrainSystemClass::EnsureRenderResources() {
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    if (!device || !device->GetD3DDevice()) return false;
    if (!m_pVertexPool) {
        // 4624 is 16 patches of 17 * 17 vertices, the range that the 16 copies in the strip buffer
        // address.
        m_pVertexPool = std::make_shared<TerrainVertexBufferPool>(4624, 44, 0x252u, 64);
        m_pNodePool->SetVertexPool(m_pVertexPool);
    }
    if (!m_pIndexPool) m_pIndexPool = std::make_unique<HalixIndexBufferPool>(device, kIndexPoolCapacity);
    if (!m_pStripBuffer) {
        std::vector<uint16_t> strips = BuildPatchStrips(16);
        m_StripBase = HalixIndexBufferFactory(device).CreateStaticIndexBuffer(static_cast<int>(strips.size()),
                                                                              strips.data(), &m_pStripBuffer);
    }
    return m_pStripBuffer != nullptr && m_pVertexPool->CreatedCount() > 0;
}

// Built on first request. GetTriangleListBase is meaningful only after this has returned a buffer;
// without a device it returns null and a later call tries again.
IDirect3DIndexBuffer9* TerrainSystemClass::GetTriangleListBuffer() {
    Halix3DClass* system = Halix3DClass::Get();
    if (!m_pListBuffer && system && system->GetDevice()) {
        std::vector<uint16_t> list = BuildPatchTriangleList();
        m_ListBase = HalixIndexBufferFactory(system->GetDevice())
                         .CreateStaticIndexBuffer(static_cast<int>(list.size()), list.data(), &m_pListBuffer);
    }
    return m_pListBuffer;
}

void TerrainSystemClass::RenderPages(int a, int maxLayers, int b, int c) {
    Halix3DClass* system = Halix3DClass::Get();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    if (!camera || !EnsureRenderResources()) return;
    const int saved = m_nMaxLayersPerPass;
    if (maxLayers != 0) m_nMaxLayersPerPass = maxLayers;
    // Copied by value, since SetLookAt below changes the camera and every page needs the original
    // world position.
    const D3DXVECTOR3 eye = *camera->GetEyePosition(), target = *camera->GetTarget();
    // Held while all pages draw, so none can be unlinked or freed midway. The mutex is not
    // recursive: a page that calls GetPage or a height query here would deadlock.
    std::lock_guard lock(m_PageLock);
    for (auto& [key, slot] : m_Pages) {
        TerrainPage* page = slot->m_pPage;
        if (!page) continue;
        const auto ox = static_cast<float>(page->GetPageX() * m_nPageSizeX);
        const auto oz = static_cast<float>(page->GetPageZ() * m_nPageSizeZ);
        // Eye and target shift by the same offset, so the view direction is unchanged while the
        // page draws in its own coordinates.
        camera->SetLookAt(eye.x - ox, eye.y, eye.z - oz, target.x - ox, target.y, target.z - oz);
        page->Render(a, eye.x - ox, eye.z - oz, b, c);
        camera->SetLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z);
    }
    m_nMaxLayersPerPass = saved;
}
