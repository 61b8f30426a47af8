/*
 * Loads a terrain page's texture layers and answers, patch by patch, which triangles each layer
 * draws. Load reads the layer file and, depending on its version, keeps alpha bytes just long
 * enough to compute coverage and index lists, takes stored lists from the same file, or leaves
 * them to TerrainIndexListCache, which reads them when a patch is asked for. GetPatchIndexLists
 * hides these cases behind one call and falls back to whole-patch lists. Presence bytes run
 * through it all: 0 means drawn, and list k belongs to the k-th layer whose byte is 0, so whatever
 * changes presence must keep the lists in step. Presence blocks come from a locked pool shared by
 * all layer sets, and layer textures are shared by file name.
 */
#include "world/TerrainLayerSet.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/CBugReport.h"
#include "core/ClientLog.h"
#include "core/EngineMemoryFile.h"
#include "core/GemFileSystem.h"
#include "core/HalixResourceManager.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"
#include "render/Halix3DClass.h"
#include "render/HalixPixelTexture.h"
#include "render/HalixTexture.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {

// 16 x 16 cells have 17 x 17 corners, so valid vertex indices run from 0 to 288.
constexpr int kLayerPatchVertices = 17 * 17;
// More layers than any page is drawn with; the file's count is refused above it.
constexpr int32_t kLayerSetMaxLayers = 256;

// Reads an i32 length and then that many bytes. The length is checked against the bytes left
// before anything is copied, so a corrupt length cannot read past the buffer. Zero is accepted and
// gives an empty string; on failure the output is left unchanged.
bool ReadLayerString(ByteReader& in, std::string* out) {
    int32_t n = in.I32();
    if (!in.Ok() || n < 0 || n > TerrainLayerSet::kMaxStringLength || static_cast<size_t>(n) > in.Remaining())
        return false;
    out->assign(reinterpret_cast<const char*>(in.Current()), static_cast<size_t>(n));
    return in.Skip(static_cast<size_t>(n));
}

std::string LayerLowerCase(std::string s) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which plain
    // char can hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The resource manager hands out handles for any name; a file that is not there must fail now,
// not draw an empty texture later.
bool LayerFileExists(const std::string& path) {
    GemFileSystem& fs = GemFileSystem::Get();
    GemFile* file = fs.Open(path);
    if (!file) return false;
    fs.Close(file);
    return true;
}

// Yields null when there is no manager, when the handle is null, or when the resource is not a
// HalixTexture, so callers get one "no texture" result for all three.
IDirect3DBaseTexture9* LayerResourceTexture(const ResHandle& handle) {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    if (!manager || handle.IsNull()) return nullptr;
    auto* texture = dynamic_cast<HalixTexture*>(manager->GetResource(handle));
    return texture ? texture->GetTexture() : nullptr;
}

}  // namespace

// Each count must be a multiple of 3 and at most 1536 (16 x 16 cells x 2 triangles x 3 indices),
// and its bytes must still be in the buffer before the vector is sized. On failure the output may
// be partly filled and should be dropped.
bool ReadTerrainPatchIndexLists(ByteReader& in, TerrainPatchIndexLists* out) {
    for (TerrainPatchIndexLists::List& list : out->m_Lists) {
        int32_t count = in.I32();
        if (!in.Ok() || count < 0 || count > TerrainPatchIndexLists::kWholePatch || count % 3 != 0 ||
            static_cast<size_t>(count) * 2 > in.Remaining())
            return false;
        list.count = count;
        list.indices.resize(static_cast<size_t>(count));
        // A whole-patch list is exempt from the range check, but its indices are still read so
        // that the reader ends up at the next list.
        for (uint16_t& v : list.indices) {
            v = in.U16();
            if (v >= kLayerPatchVertices && count != TerrainPatchIndexLists::kWholePatch) return false;
        }
        // The whole-patch list draws from the shared triangle list; its stored indices are not used.
        if (count == TerrainPatchIndexLists::kWholePatch) list.indices.clear();
    }
    return in.Ok();
}

TerrainPresenceMapPool& TerrainPresenceMapPool::Instance() {
    static TerrainPresenceMapPool pool;
    return pool;
}

TerrainPresenceMapPool::TerrainPresenceMapPool() {
    // The reserve only sets aside room for pointers; the pool starts with 20 blocks. m_Owned holds
    // the memory for the pool's lifetime, while m_Free lists the blocks not in use.
    m_Free.reserve(5244);
    for (int i = 0; i < 20; ++i) {
        m_Owned.push_back(std::make_unique<uint8_t[]>(1024));
        m_Free.push_back(m_Owned.back().get());
    }
}

// Adds 30 more blocks when none are free, so it does not run dry. A block comes back with whatever
// its last user left in it, which is why TerrainLayer fills it on construction.
uint8_t* TerrainPresenceMapPool::Take() {
    std::lock_guard lock(m_Lock);
    if (m_Free.empty()) {
        for (int i = 0; i < 30; ++i) {
            m_Owned.push_back(std::make_unique<uint8_t[]>(1024));
            m_Free.push_back(m_Owned.back().get());
        }
    }
    uint8_t* block = m_Free.back();
    m_Free.pop_back();
    return block;
}

// Each block must be given back once: a second return would list it twice and hand the same map to
// two layers. Null is ignored.
void TerrainPresenceMapPool::GiveBack(uint8_t* block) {
    if (!block) return;
    std::lock_guard lock(m_Lock);
    m_Free.push_back(block);
}

size_t TerrainPresenceMapPool::FreeCount() {
    std::lock_guard lock(m_Lock);
    return m_Free.size();
}

TerrainLayer::TerrainLayer() : m_pPresence(TerrainPresenceMapPool::Instance().Take()) {
    // Filling with 1 marks the layer absent on each of the 1024 patches, so patches the file does
    // not describe stay undrawn.
    std::memset(m_pPresence, 1, 1024);
}

TerrainLayer::~TerrainLayer() {
    TerrainPresenceMapPool::Instance().GiveBack(m_pPresence);
}

TerrainLayerSet::TerrainLayerSet(TerrainPage* page) : m_pPage(page) {}

TerrainLayerSet::~TerrainLayerSet() = default;

TerrainSystemClass* TerrainLayerSet::Owner() const {
    return m_pPage ? m_pPage->GetOwner() : nullptr;
}

// Leaves the set without layers or lists, so a half-read file is never drawn. It returns false so
// that callers can write "return Fail(...)".
bool TerrainLayerSet::Fail(const std::string& text) {
    m_Layers.clear();
    m_Lists.clear();
    m_LoadError = text;
    return false;
}

// The shown flag is set before the report goes out, so the error already counts as reported by the
// time the process is told to end.
bool TerrainLayerSet::FailAlphaTexture() {
    Fail("terrain alphatex failed");
    m_bLoadErrorShown = true;
    SendBugReport(0, "terraintex ", "terrain alphatex failed");
    win32::ExitProcess(1);
    return false;
}

bool TerrainLayerSet::FailLayerFilter() {
    Fail("LAYERFILTER FAILED");
    m_bLoadErrorShown = true;
    win32::MessageBox(nullptr, "LAYERFILTER FAILED", "ERR", MB_OK);
    win32::ExitProcess(1);
    return false;
}

bool TerrainLayerSet::CreateAlphaTexture(HalixPixelTexture* texture) {
    if (texture->CreateArgb(kAlphaSide, kAlphaSide, 1)) return true;
    // Out of texture memory: idle textures make room for one more try.
    if (HalixResourceManager* resources = HalixResourceManager::GetInstance())
        resources->FreeMemory(50, 0x500000);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The second attempt is final, and it is made even when there is no resource manager to free
    // memory.
    return texture->CreateArgb(kAlphaSide, kAlphaSide, 1);
}

bool TerrainLayerSet::Load(const std::string& path) {
    EngineMemoryFile file;
    if (!file.Load(path)) return true;
    // Clearing comes after the file has opened, so a missing file leaves the earlier contents in
    // place.
    m_Layers.clear();
    m_Lists.clear();
    ByteReader in(file.GetData(), static_cast<size_t>(file.GetSize()));
    m_fVersion = in.F32();
    int32_t count = in.I32();
    int32_t perSide = in.I32();
    // The presence map is 32 x 32 bytes: a larger side would write past it.
    if (!in.Ok() || count < 0 || count > kLayerSetMaxLayers || perSide <= 0 || perSide > 32)
        return Fail("terrain layer file wrong " + path);
    m_PatchesPerSide = perSide;
    TerrainSystemClass* owner = Owner();
    Halix3DClass* system = Halix3DClass::Get();
    const std::string folder = m_pPage ? m_pPage->GetDesc().m_PageFolder : std::string();
    for (int32_t n = 0; n < count; ++n) {
        // The layer joins m_Layers only once its record is complete. An early return destroys it,
        // which hands its presence block back to the pool.
        auto layer = std::make_unique<TerrainLayer>();
        if (!ReadLayerString(in, &layer->m_Name) || !ReadLayerString(in, &layer->m_TextureFile))
            return Fail("terrain layer file wrong " + path);
        // The texture is registered as soon as its name is known and stays in the manager even if
        // the rest of this file is refused.
        if (owner) owner->GetLayerTextureManager().Add(layer->m_TextureFile);
        layer->m_fScale = in.F32();
        layer->m_fRotation = in.F32();
        layer->m_AbsentFromPage = in.I32();
        layer->m_PatchesPerSide = perSide;
        // Rows in the map are 32 bytes apart whatever perSide is. With perSide 16, bytes 0 to 15,
        // 32 to 47 and so on are filled and the rest keep their 1. A short read is caught by the
        // Ok() test after the loop.
        for (int32_t x = 0; x < perSide; ++x)
            in.ReadBytes(layer->m_pPresence + x * 32, static_cast<size_t>(perSide));
        if (!in.Ok()) return Fail("terrain layer file wrong " + path);
        if (m_fVersion < 2.0f) {
            layer->m_Alpha.resize(static_cast<size_t>(kAlphaSide) * kAlphaSide);
            if (!in.ReadBytes(layer->m_Alpha.data(), layer->m_Alpha.size()))
                return Fail("terrain layer file wrong " + path);
            // Without a renderer no texture is made, but the alpha bytes stay, since coverage and
            // lists are computed from them.
            if (system && system->GetMultiRender()) {
                layer->m_pAlphaTexture =
                    std::make_unique<HalixPixelTexture>(system, system->GetMultiRender());
                if (!CreateAlphaTexture(layer->m_pAlphaTexture.get()) || !layer->m_pAlphaTexture->Lock(0))
                    return FailAlphaTexture();
                for (int y = 0; y < kAlphaSide; ++y)
                    for (int x = 0; x < kAlphaSide; ++x) {
                        // The same value goes into all four channels, so the argument order of
                        // SetPixel does not matter here.
                        int a = layer->m_Alpha[static_cast<size_t>(x + kAlphaSide * y)];
                        layer->m_pAlphaTexture->SetPixel(x, y, a, a, a, a);
                    }
                layer->m_pAlphaTexture->Unlock(0);
            }
        } else {
            std::string name;
            if (!ReadLayerString(in, &name)) return Fail("terrain layer file wrong " + path);
            const std::string alphaPath = folder + "layer\\" + name;
            // A missing owner gives a null handle just as a missing file does, and either one ends
            // in FailAlphaTexture.
            layer->m_AlphaHandle = owner && LayerFileExists(alphaPath)
                                       ? owner->FindAlphaHandle(alphaPath, name)
                                       : ResHandle::Null();
            if (layer->m_AlphaHandle.IsNull()) return FailAlphaTexture();
        }
        m_Layers.push_back(std::move(layer));
    }
    // The file always holds 32 x 32 records here, regardless of perSide, with x running fastest,
    // while m_Lists is indexed [x * 32 + z]. Swapping the loops would give patches each other's
    // lists.
    if (m_fVersion == 2.0f) {
        m_Lists.resize(32 * 32);
        for (int z = 0; z < 32; ++z)
            for (int x = 0; x < 32; ++x)
                if (!ReadTerrainPatchIndexLists(in, &m_Lists[static_cast<size_t>(x * 32 + z)]))
                    return Fail("terrain layer index list wrong " + path);
        // The lists are parsed even when they are not wanted, so a damaged file is still refused.
        // Swapping with an empty vector releases the memory, which clear() would not have to do.
        if (!owner || !owner->UsesIndexListPath()) std::vector<TerrainPatchIndexLists>().swap(m_Lists);
    }
    if (m_fVersion < 2.0f) {
        // Coverage must come first, because BuildIndexLists skips the patches it marks absent.
        // Both read m_Alpha, so the bytes are released only after them.
        ComputeCoverage();
        if (!BuildIndexLists()) return FailLayerFilter();
        for (auto& layer : m_Layers) std::vector<uint8_t>().swap(layer->m_Alpha);
    }
    return true;
}

// Replaces the presence bytes and page flag of each layer that has alpha bytes. Patch (x, z) owns
// 16 x 16 texels: patch (2, 3) covers texels 32 to 47 by 48 to 63 and is stored at byte 2 * 32 + 3
// = 67.
void TerrainLayerSet::ComputeCoverage() {
    const int side = kAlphaSide;
    auto alpha = [side](const TerrainLayer& l, int x, int z) {
        return l.m_Alpha[static_cast<size_t>(x + side * z)];
    };
    for (size_t li = 0; li < m_Layers.size(); ++li) {
        TerrainLayer& layer = *m_Layers[li];
        if (layer.m_Alpha.empty()) continue;
        layer.m_AbsentFromPage = 1;
        std::memset(layer.m_pPresence, 1, 1024);
        bool anywhere = false;
        for (int x = 0; x < 32; ++x)
            for (int z = 0; z < 32; ++z) {
                bool present = false;
                for (int dz = 0; dz < 16 && !present; ++dz)
                    for (int dx = 0; dx < 16 && !present; ++dx)
                        present = alpha(layer, 16 * x + dx, 16 * z + dz) != 0;
                if (!present) continue;
                // Marked present first, then set back to 1 below if later layers hide it. The last
                // layer has nothing after it and so cannot be hidden.
                layer.m_pPresence[x * 32 + z] = 0;
                // Fully covered by the layers drawn after it: not drawn here.
                bool covered = li + 1 < m_Layers.size();
                for (int dz = 0; dz < 16 && covered; ++dz)
                    for (int dx = 0; dx < 16 && covered; ++dx) {
                        // The strongest later layer must reach 255 at each of the 256 texels. Two
                        // layers that are opaque on one half each cover the patch together, but
                        // two at 200 do not add up. Later layers are judged by their alpha and not
                        // their presence, so the result does not depend on processing order.
                        int most = 0;
                        for (size_t later = li + 1; later < m_Layers.size(); ++later)
                            if (!m_Layers[later]->m_Alpha.empty())
                                most = std::max<int>(most, alpha(*m_Layers[later], 16 * x + dx, 16 * z + dz));
                        covered = most == 255;
                    }
                if (covered)
                    layer.m_pPresence[x * 32 + z] = 1;
                else
                    anywhere = true;
            }
        // The page flag is cleared only if at least one patch remains visible.
        if (anywhere) layer.m_AbsentFromPage = 0;
    }
}

// Gives each patch up to four lists, filled in layer order. On false, m_Lists is only partly built
// and the caller has to discard it, as Load does through Fail.
bool TerrainLayerSet::BuildIndexLists() {
    m_Lists.assign(32 * 32, TerrainPatchIndexLists());
    m_SkippedTriangles = 0;
    const int side = kAlphaSide;
    std::vector<uint16_t> scratch;
    scratch.reserve(16 * 16 * 6);
    for (int x = 0; x < 32; ++x)
        for (int z = 0; z < 32; ++z) {
            TerrainPatchIndexLists& record = m_Lists[static_cast<size_t>(x * 32 + z)];
            size_t slot = 0;
            for (auto& layerPtr : m_Layers) {
                TerrainLayer& layer = *layerPtr;
                if (layer.m_Alpha.empty() || !layer.IsPresent(x, z)) continue;
                // Only the low side is clamped, which serves the lookups at tx - 1 and tz - 1. The
                // high side needs no clamp because cells at 511 are emitted without a lookup, so
                // tx + 1 is at most 511.
                auto a = [&](int tx, int tz) {
                    return layer.m_Alpha[static_cast<size_t>(std::max(tx, 0) + side * std::max(tz, 0))];
                };
                scratch.clear();
                for (int r = 0; r < 16; ++r)
                    for (int q = 0; q < 16; ++q) {
                        int tx = 16 * x + q, tz = 16 * z + r;
                        // A cell is kept if its own texel, one of the three beyond it, or one of
                        // three on the lower side is non-zero. For q or r = 0 the lower ones lie
                        // in the neighbouring patch, or are clamped at the page edge.
                        bool emit = tx > 510 || tz > 510;
                        if (!emit)
                            emit = a(tx, tz) || a(tx, tz + 1) || a(tx + 1, tz) || a(tx + 1, tz + 1) ||
                                   a(tx - 1, tz - 1) || a(tx - 1, tz) || a(tx, tz - 1);
                        if (!emit) {
                            m_SkippedTriangles += 2;
                            continue;
                        }
                        // Two triangles share the diagonal from v + 1 to v + 17. For r = 1, q = 2,
                        // v is 19 and the triangles are 19, 36, 20 and 20, 36, 37. The last cell
                        // has v = 270 and reaches 288, the highest valid index.
                        auto v = static_cast<uint16_t>(17 * r + q);
                        scratch.insert(scratch.end(),
                                       {v, static_cast<uint16_t>(v + 17), static_cast<uint16_t>(v + 1),
                                        static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 17),
                                        static_cast<uint16_t>(v + 18)});
                    }
                // A layer without a kept cell takes no slot, so its presence is withdrawn too;
                // otherwise the lists after it would be matched to the wrong layers.
                if (scratch.empty()) {
                    layer.m_pPresence[x * 32 + z] = 1;
                    continue;
                }
                if (slot == 4) return false;
                // A full patch gives 1536, the same value as kWholePatch. Here the indices stay
                // filled in, unlike those of whole-patch lists read from a file.
                record.m_Lists[slot].count = static_cast<int32_t>(scratch.size());
                record.m_Lists[slot].indices = scratch;
                ++slot;
            }
        }
    return true;
}

// The caller does not own the result. A whole-patch result is overwritten by the next such call,
// and one from the cache lasts until the cache drops its records, so use it before asking for
// more.
const TerrainPatchIndexLists* TerrainLayerSet::GetPatchIndexLists(int col, int row) {
    if (col < 0 || col >= 32 || row < 0 || row >= 32) return &m_Empty;
    if (m_fVersion < 3.0f) {
        if (!m_Lists.empty()) return &m_Lists[static_cast<size_t>(col * 32 + row)];
        return WholePatchLists(col, row);
    }
    TerrainSystemClass* owner = Owner();
    if (!owner || !m_pPage) return WholePatchLists(col, row);
    std::string error;
    const TerrainPatchIndexLists* lists = owner->GetIndexListCache().Get(
        m_pPage->GetDesc().m_PageFolder, m_pPage->GetPageX(), m_pPage->GetPageZ(), col, row, &error);
    // The error is set only on the first request that meets a bad block; later ones get null
    // without text, so the failure is queued once and not on each draw.
    if (!error.empty()) owner->QueuePageFailure(error);
    return lists ? lists : WholePatchLists(col, row);
}

// Pages without stored lists draw every present layer over the whole patch rather than not at all.
const TerrainPatchIndexLists* TerrainLayerSet::WholePatchLists(int col, int row) {
    // Rebuilt in one shared member on each call. Only the counts are set, because whole-patch
    // lists draw from the shared triangle list.
    m_Whole = TerrainPatchIndexLists();
    // Slots are taken in layer order, and present layers beyond the fourth are left out. Only the
    // low byte of m_AbsentFromPage counts, so 0x100 would still be drawn.
    size_t slot = 0;
    for (const auto& layer : m_Layers)
        if (slot < 4 && (layer->m_AbsentFromPage & 0xFF) == 0 && layer->IsPresent(col, row))
            m_Whole.m_Lists[slot++].count = TerrainPatchIndexLists::kWholePatch;
    return &m_Whole;
}

IDirect3DBaseTexture9* TerrainLayerSet::GetLayerTexture(int i) const {
    TerrainSystemClass* owner = Owner();
    if (i < 0 || i >= GetLayerCount() || !owner) return nullptr;
    return owner->GetLayerTextureManager().Find(m_Layers[static_cast<size_t>(i)]->m_TextureFile);
}

// Files below 2.0 own their alpha textures; later ones resolve a resource handle at each call,
// which may give null.
IDirect3DBaseTexture9* TerrainLayerSet::GetAlphaTexture(int i) const {
    if (i < 0 || i >= GetLayerCount()) return nullptr;
    const TerrainLayer& layer = *m_Layers[static_cast<size_t>(i)];
    if (m_fVersion < 2.0f) return layer.m_pAlphaTexture ? layer.m_pAlphaTexture->GetTexture() : nullptr;
    return LayerResourceTexture(layer.m_AlphaHandle);
}

std::string TerrainLayerTextureManager::ResourcePath(const std::string& name) const {
    std::string path = (m_pOwner ? m_pOwner->GetTextureFolder(2) : std::string()) + name;
    size_t sep = path.find_last_of("\\/");
    // Only a dot after the last separator starts an extension: "rock.tga" becomes "rock.gtx",
    // while "a.b\rock" keeps its folder and becomes "a.b\rock.gtx".
    size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) path.resize(dot);
    return LayerLowerCase(path + ".gtx");
}

void TerrainLayerTexture::Load(const std::string& resourcePath) {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    m_Handle = manager && LayerFileExists(resourcePath) ? manager->FindHandle({resourcePath, 20, {}, 1})
                                                        : ResHandle::Null();
    if (m_Handle.IsNull()) SendBugReport(0, "terraintex ", "terrain tex failed");
}

// The lock is held through the load, so two threads adding one name load it once. A name whose
// file is missing keeps its null entry and is not tried again. Names are compared as written, so
// two spellings that differ in case get separate entries for the same resource path.
void TerrainLayerTextureManager::Add(const std::string& name) {
    std::lock_guard lock(m_Lock);
    if (m_Textures.count(name)) return;
    TerrainLayerTexture texture;
    texture.m_Name = name;
    texture.Load(ResourcePath(name));
    m_Textures.emplace(name, std::move(texture));
}

IDirect3DBaseTexture9* TerrainLayerTextureManager::Find(const std::string& name) {
    ResHandle handle;
    {
        // Only the handle is copied under the lock; the resource is looked up after release, so a
        // slow lookup does not hold up Add.
        std::lock_guard lock(m_Lock);
        auto it = m_Textures.find(name);
        if (it == m_Textures.end()) return nullptr;
        handle = it->second.m_Handle;
    }
    return LayerResourceTexture(handle);
}

// A miss loads the whole 4 x 4 block around the patch. Nothing here locks, so callers must not
// overlap.
const TerrainPatchIndexLists* TerrainIndexListCache::Get(const std::string& pageFolder, int pageX, int pageZ,
                                                         int col, int row, std::string* error) {
    // For page (3, 2), column 5, row 6 the key is 2030605. Its block is (1, 1), with block key
    // 2030404 and file "lay1-1.ilc". Pages stay distinct while pageX is between 0 and 99.
    const int32_t key = Key(pageX, pageZ, col, row);
    if (auto it = m_ByKey.find(key); it != m_ByKey.end()) {
        // splice moves the node without copying it, so the iterators in m_ByKey stay valid.
        m_Records.splice(m_Records.end(), m_Records, it->second);
        return it->second->get();
    }
    const int bx = col / 4, bz = row / 4;
    const int32_t blockKey = Key(pageX, pageZ, bx * 4, bz * 4);
    if (m_FailedBlocks.count(blockKey)) return nullptr;
    // Tested before loading, so the total can pass the budget by one block, at most 16 x 4 x 1536
    // = 98304 indices. Clearing invalidates every list pointer handed out so far, while
    // m_FailedBlocks is kept.
    if (m_TotalIndices >= kIndexBudget) {
        m_Records.clear();
        m_ByKey.clear();
        m_TotalIndices = 0;
    }
    char name[64];
    std::snprintf(name, sizeof name, "lay%d-%d.ilc", bx, bz);
    const std::string path = pageFolder + "layer\\" + name;
    EngineMemoryFile file;
    std::vector<std::unique_ptr<TerrainPatchIndexLists>> block;
    bool ok = file.Load(path);
    if (!ok) {
        // Lists the page was built for and cannot find: broken data files.
        m_FailedBlocks[blockKey] = true;
        win32::MessageBox(nullptr, "indexlistread fault", "err", MB_OK);
        win32::ExitProcess(1);
        return nullptr;
    }
    {
        ByteReader in(file.GetData(), static_cast<size_t>(file.GetSize()));
        // The file stores x fastest within z. Records wait in "block" until all 16 have parsed, so
        // a damaged file adds nothing to the cache.
        for (int z = 4 * bz; z < 4 * bz + 4 && ok; ++z)
            for (int x = 4 * bx; x < 4 * bx + 4 && ok; ++x) {
                auto record = std::make_unique<TerrainPatchIndexLists>();
                ok = ReadTerrainPatchIndexLists(in, record.get());
                record->m_Key = Key(pageX, pageZ, x, z);
                block.push_back(std::move(record));
            }
    }
    if (!ok) {
        m_FailedBlocks[blockKey] = true;
        if (error) *error = "indexlistread fault " + path;
        ClientLogOnce("terrain-ilc:" + path, "%s: index lists bad", path.c_str());
        return nullptr;
    }
    const TerrainPatchIndexLists* result = nullptr;
    for (auto& record : block) {
        // Whole-patch lists count as 1536 here although their indices were dropped after reading.
        for (const auto& list : record->m_Lists) m_TotalIndices += list.count;
        const int32_t k = record->m_Key;
        if (auto old = m_ByKey.find(k); old != m_ByKey.end()) m_Records.erase(old->second);
        m_Records.push_back(std::move(record));
        m_ByKey[k] = std::prev(m_Records.end());
        // m_Records keeps ownership; the caller gets a plain pointer to the requested record, one
        // of the 16 just added.
        if (k == key) result = m_Records.back().get();
    }
    return result;
}
