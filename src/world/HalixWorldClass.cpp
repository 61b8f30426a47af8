/*
 * Streams the world around a view point and runs its share of the frame. LoadAreaAt reads page
 * headers and placement files into page slots and requests terrain, then UpdateCells turns the
 * records of near cells into entities and releases those of far ones; UncachePages later drops
 * pages that are old or too many. Creating and releasing entities and terrain goes through a
 * shared hook table whose entries may be unset. Update retires pages, draws the water reflection
 * and marks shadow casters, in that order.
 */
#include "world/HalixWorldClass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/ByteReader.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "core/FloatToInt.h"
#include "core/GemFileSystem.h"
#include "core/PerformanceTime.h"
#include "platform/d3d9/D3D9.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixCloudDome.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixFrustum.h"
#include "render/HalixLightManager.h"
#include "render/HalixRenderResources.h"
#include "tables/CEntityScriptTable.h"
#include "tables/EntityScript.h"
#include "world/CClientProjectShadow.h"
#include "world/EntityCollisionBase.h"
#include "world/EnviornmentSystemClass.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"
#include "world/SkyDome.h"
#include "world/TerrainPage.h"
#include "world/TerrainQuadTree.h"
#include "world/TerrainSystemClass.h"
#include "world/WorldTerrainHolder.h"

namespace {

// Files larger than this are refused rather than read whole.
constexpr long long kWorldFileMaxBytes = 64ll << 20;

// One header reused by LoadAreaAt for page after page, so its contents last only until the next
// Load. BuildTerrainPage uses a local header and leaves this one alone.
WorldPageHeader g_WorldPageHeader;

// Without a variable manager each switch reads as 0: portals stay hidden, and placements are still
// loaded because NOT_LOAD_WORLD_ETI counts as off.
float WorldConsoleFloat(const char* name) {
    CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    return vars ? vars->GetFloat(name) : 0.0f;
}

double WorldNow() {
    return GetPerformanceTime();
}

// The whole file through the pack layer (safe on the loader thread: no reports, no exceptions).
bool ReadWorldFile(const std::string& path, std::vector<uint8_t>& out) {
    GemFileSystem& fs = GemFileSystem::Get();
    GemFile* file = fs.Open(path);
    if (!file) return false;
    const long long size = fs.GetSize(file);
    // Checked before the resize, so an empty, negative or oversized length never turns into an
    // allocation.
    bool ok = size > 0 && size <= kWorldFileMaxBytes;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        ok = fs.Read(file, out.data(), out.size());
    }
    // Closed on both paths. After a failed read the buffer has its full size but no valid
    // contents, so callers must go by the result.
    fs.Close(file);
    return ok;
}

// A length-prefixed string cut at its first zero byte.
bool ReadWorldString(ByteReader& in, std::string& out) {
    if (!in.LengthString(out)) return false;
    // strnlen stays within the string even if it holds no zero byte. Without the cut, bytes after
    // a zero would remain part of the string and spoil comparisons and joined paths.
    out.resize(strnlen(out.c_str(), out.size()));
    return true;
}

void WorldEvictDeviceResources() {
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    // Frees the video memory copies of managed resources; Direct3D keeps its system memory copies
    // and uploads them again on next use.
    if (IDirect3DDevice9* d = device ? device->GetD3DDevice() : nullptr) d->EvictManagedResources();
}

std::string WorldPageName(int32_t x, int32_t z) {
    char name[32];
    std::snprintf(name, sizeof name, "%d-%d", x, z);
    return name;
}

}  // namespace

WorldPageHeader& GetWorldPageHeader() {
    return g_WorldPageHeader;
}

// Must be called before Load, which builds the page folder and the water texture paths from these
// folders.
void WorldPageHeader::SetDataFolder(const std::string& data) {
    m_DataFolder = data;
    m_TextureFolder = data + "\\world\\texture\\";
    m_DevelopTextureFolder = data + "\\world\\developtexture\\";
}

// Reads one page's .map file into the members. They are filled while reading, so after a false
// result they can hold a mixture; m_PageX and m_PageZ change only on success.
bool WorldPageHeader::Load(int32_t x, int32_t z) {
    m_PageFolder = m_DataFolder + "\\world\\" + WorldPageName(x, z) + "\\";
    m_FileName = WorldPageName(x, z) + ".map";
    std::vector<uint8_t> bytes;
    if (!ReadWorldFile(m_PageFolder + m_FileName, bytes)) return false;
    ByteReader in(bytes.data(), bytes.size());
    const float version = in.F32();
    const int32_t fileX = in.I32(), fileZ = in.I32();
    // The results are not tested one by one; in.Ok() afterwards decides for the whole run of
    // reads.
    for (std::string& name : m_Names) ReadWorldString(in, name);
    // The water block is read only from version 1.1 on. Comparing with the float literal lets a
    // stored 1.1 pass exactly.
    if (in.Ok() && version >= 1.1f) {
        for (int32_t& value : m_Ints) value = FloatToInt(in.F32());
        m_WaterLevel = in.F32();
        for (std::string& texture : m_WaterTexture) {
            ReadWorldString(in, texture);
            texture = m_TextureFolder + texture;
        }
        for (float& value : m_WaterValues) value = in.F32();
        // The first water value is used as an int (FillDesc): NaN gives 0, the far ones the int's ends.
        if (in.Ok() && FloatToInt(m_WaterValues[0]) != std::trunc(m_WaterValues[0]))
            ClientLogOnce("worldpage.water", "world page file %s: water value %g outside the int range",
                          m_FileName.c_str(), m_WaterValues[0]);
    }
    if (!in.Ok()) {
        ClientLogOnce("worldpage:" + m_FileName, "world page file %s is short", m_FileName.c_str());
        return false;
    }
    // Compared only after the file has proved long enough, so a short file is reported as short
    // and not as the wrong page.
    if (fileX != x || fileZ != z) {
        // The stored page and the request disagree: broken data files.
        char text[96];
        std::snprintf(text, sizeof text, "request %d %d : file %d %d", x, z, static_cast<int>(fileX),
                      static_cast<int>(fileZ));
        win32::MessageBox(nullptr, text, "ERR", MB_OK);
        win32::ExitProcess(0);
        return false;
    }
    m_PageX = x;
    m_PageZ = z;
    return true;
}

// Hands the loaded header to the terrain loader. Name 3 is passed over because it is the placement
// file, which LoadAreaAt reads itself. For the colour, stored values 10, 20, 30 and 128 in
// m_Ints[1] to m_Ints[4] become 0x800A141E.
void WorldPageHeader::FillDesc(TerrainPageDesc& desc) const {
    desc.m_PageX = m_PageX;
    desc.m_PageZ = m_PageZ;
    desc.m_PageFolder = m_PageFolder;
    desc.m_HeightmapFile = m_Names[0];
    desc.m_LayerFile = m_Names[1];
    desc.m_ColorMapFile = m_Names[2];
    desc.m_AttrMapFile = m_Names[4];
    desc.m_bHasWater = m_Ints[0] != 0 ? 1 : 0;
    // Stored red, green, blue, alpha; the vertices take A8R8G8B8.
    desc.m_WaterColor =
        (static_cast<uint32_t>(m_Ints[4]) & 0xFF) << 24 | (static_cast<uint32_t>(m_Ints[1]) & 0xFF) << 16 |
        (static_cast<uint32_t>(m_Ints[2]) & 0xFF) << 8 | (static_cast<uint32_t>(m_Ints[3]) & 0xFF);
    desc.m_fWaterLevel = m_WaterLevel;
    desc.m_WaterTexture1 = m_WaterTexture[0];
    desc.m_WaterTexture2 = m_WaterTexture[1];
    desc.m_WaterValue = FloatToInt(m_WaterValues[0]);
}

// Hands out the records that have no entity yet. The pointers lead into m_Records, so they hold
// only until that vector grows. The cell counts as loaded from here on, even if some entities are
// then skipped or fail, so those records get another try only after the cell has been released and
// approached again.
void WorldCell::CollectPending(std::vector<PlacementRecord*>& out, double now) {
    for (PlacementRecord& record : m_Records)
        if (!record.m_pEntity) out.push_back(&record);
    m_Loaded = 1;
    m_LoadTime = now;
}

void WorldCell::Release(HalixWorldClass& world) {
    // Until something has been created or the latch is set, a release does nothing and the cell
    // stays loaded. Once latched, releases go on working even after the count has dropped back to
    // 0.
    if (world.GetCreatedCount() != 0) world.SetReleaseLatch();
    if (!world.IsReleaseLatched()) return;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    auto& release = HalixWorldClass::Hooks().releaseEntity;
    for (PlacementRecord& record : m_Records) {
        if (!record.m_pEntity) continue;
        // Taken out of the scene graph before the release, so the graph is not left holding a
        // pointer to an entity that may be gone.
        if (graph) graph->RemoveEntity(record.m_pEntity);
        if (release) release(record.m_pEntity);
        world.AdjustCreatedCount(-1);
        // A null entity is what lets CollectPending offer this record again when the viewer
        // returns.
        record.m_pEntity = nullptr;
    }
    m_Loaded = 0;
}

// A function-local static, so it is built on first use whatever the start-up order. While it is
// empty, GetDataFolder falls back to the module path.
std::string& HalixWorldClass::DataFolderOverride() {
    static std::string folder;
    return folder;
}

std::string HalixWorldClass::GetDataFolder() {
    if (!DataFolderOverride().empty()) return DataFolderOverride();
    Halix3DClass* system = Halix3DClass::Get();
    return system ? std::string(system->GetModulePath()) : std::string();
}

WorldStreamingHooks& HalixWorldClass::Hooks() {
    static WorldStreamingHooks hooks;
    return hooks;
}

// Builds one page with a header of its own, so it does not disturb the shared one LoadAreaAt works
// with. A failure is queued instead of shown, and Update reports the queue later.
TerrainPage* HalixWorldClass::BuildTerrainPage(int32_t x, int32_t z) {
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    if (!terrain) return nullptr;
    WorldPageHeader header;
    header.SetDataFolder(GetDataFolder());
    if (!header.Load(x, z)) {
        terrain->QueuePageFailure("world page " + WorldPageName(x, z) + " cannot be read");
        return nullptr;
    }
    TerrainPageDesc desc;
    header.FillDesc(desc);
    return terrain->LoadPage(desc);
}

HalixWorldClass::HalixWorldClass(Halix3DClass* owner, CEntityScriptTable* templates)
    : m_pOwner(owner), m_pTemplates(templates) {
    // Each slot is filled here and kept for the life of the world; the destructor uses them
    // without a null test.
    for (auto& slot : m_Slots) slot = std::make_unique<WorldPageSlot>();
    ScanPageFiles();
    const std::string data = GetDataFolder();
    m_Preference.Load(data + "\\world\\pref\\base.prf");
    m_Preference.ApplyLightingAndFog(true);
    // Starting from a fresh header drops values left by an earlier world. It also empties the
    // folders, so SetDataFolder has to follow, before the holder is configured with it.
    g_WorldPageHeader = WorldPageHeader();
    g_WorldPageHeader.SetDataFolder(data);
    m_pHolder = std::make_unique<WorldTerrainHolder>(owner, this);
    m_pHolder->ConfigureTerrain(m_Preference, g_WorldPageHeader);
    m_pHolder->CreateSky(m_Preference);
    if (HalixCamera* camera = owner ? owner->GetCamera() : nullptr) camera->SetFarPlane(80000.0f);
    m_pSceneGraph = std::make_unique<SceneGraphClass>(owner, this, templates, D3DXVECTOR3(0.0f, 0.0f, 0.0f),
                                                      10000.0f, 108140.0f, 15000.0f, 500.0f);
    SceneGraphClass::SetInstance(m_pSceneGraph.get());
    s_pInstance = this;
    m_Created = 1;
    // One empty pass so the sky has been updated before the first frame.
    if (TerrainSystemClass* terrain = GetTerrain(); terrain && terrain->BeginReflection(true)) {
        m_pHolder->UpdateSky();
        terrain->EndReflection(true);
    }
}

HalixWorldClass::~HalixWorldClass() {
    // Cells first: they release their entities through the scene graph.
    for (auto& slot : m_Slots)
        for (WorldCell& cell : slot->m_Cells) {
            // Forces the latch so that Release does its work even if no entity was counted.
            m_ReleaseLatch = 1;
            cell.Release(*this);
        }
    // Cleared only if the registered graph is this world's own, so a graph installed by another
    // world stays in place.
    if (SceneGraphClass::GetInstance() == m_pSceneGraph.get()) SceneGraphClass::SetInstance(nullptr);
    m_pSceneGraph.reset();
    // Pages the loader made stay the loader's: the terrain frees only what was given to it outright,
    // else the actor cache, which goes after the world, frees them a second time.
    if (TerrainSystemClass* terrain = GetTerrain())
        for (int x = 0; x < kPageSlots; ++x)
            for (int z = 0; z < kPageSlots; ++z)
                if (TerrainPageSlot* record = terrain->FindPage(x, z); record && record->m_LoadRequest != 0)
                    terrain->UnlinkPage(x + z * 16);
    // Goes after the unlinking above, because GetTerrain reaches the terrain through the holder.
    m_pHolder.reset();
    if (s_pInstance == this) s_pInstance = nullptr;
}

TerrainSystemClass* HalixWorldClass::GetTerrain() const {
    return m_pHolder ? m_pHolder->GetTerrain() : nullptr;
}

// Notes once which pages have a terrain or sound file, so that LoadAreaAt can skip missing pages
// without asking the file system each time.
void HalixWorldClass::ScanPageFiles() {
    m_PageFiles.clear();
    GemFileSystem& fs = GemFileSystem::Get();
    const std::string data = GetDataFolder();
    for (int32_t x = 0; x < kScannedPages; ++x)
        for (int32_t z = 0; z < kScannedPages; ++z) {
            const std::string folder = data + "\\world\\" + WorldPageName(x, z) + "\\";
            std::string page = folder + WorldPageName(x, z) + ".map";
            std::string sound = folder + WorldPageName(x, z) + "Sound.eti";
            int32_t flags = 0;
            if (fs.GetFileSize(page) != 0) flags |= kPageFile;
            if (fs.GetFileSize(sound) != 0) flags |= kSoundFile;
            // This map is keyed x + z * 100, while the terrain's page slots use x + z * 16: page
            // (3, 2) is 203 here and 35 there. The two keys must not be mixed.
            m_PageFiles[x + z * 100] = flags;
        }
}

// Reads one placement file and sorts its records into the slot's cells. Stored positions are
// relative to the page; the origin turns them into world positions. It appends, so reading the
// same file twice would place everything twice.
bool HalixWorldClass::ReadPlacementFile(const std::string& path, WorldPageSlot& slot, float originX,
                                        float originY, float originZ, float cellSize) {
    std::vector<uint8_t> bytes;
    if (!ReadWorldFile(path, bytes)) return false;
    ByteReader in(bytes.data(), bytes.size());
    float version = 0.0f;
    std::string tag;
    // The tag is optional. A file without it is read again from its first byte as version 0, since
    // the attempt has already consumed data.
    if (ReadWorldString(in, tag) && tag == "ZERAVENTITY") {
        version = in.F32();
    } else {
        in = ByteReader(bytes.data(), bytes.size());
    }
    TerrainSystemClass* terrain = GetTerrain();
    // A page is 512 terrain cells wide: a cell size of 50 gives 25600.
    const float pageSize = terrain ? static_cast<float>(FloatToInt(terrain->GetCellSize() * 512.0f)) : 0.0f;
    // Both sizes include the 8 skipped bytes, type and serial (8) and nine floats (36), together
    // 52; from version 1.0 the light values add 16. A new field has to change these sizes too.
    const size_t recordSize = version >= 1.0f ? 68 : 52;
    const bool showPortals = WorldConsoleFloat("SHOW_POTAL") != 0.0f;
    while (in.Ok() && in.Remaining() > 0) {
        // A cut-off tail ends the loop, but the records read before it are kept.
        if (in.Remaining() < recordSize) {
            ClientLogOnce("placement:" + path, "placement file %s ends inside a record", path.c_str());
            break;
        }
        in.Skip(8);
        const uint32_t type = in.U32();
        const uint32_t serial = in.U32();
        PlacementRecord record;
        // Braces guarantee left to right evaluation, so x, y and z are read in file order. As
        // ordinary function arguments the reads could happen in another order.
        record.m_Position = {in.F32(), in.F32(), in.F32()};
        record.m_Rotation = {in.F32(), in.F32(), in.F32()};
        record.m_Scale = {in.F32(), in.F32(), in.F32()};
        if (version >= 1.0f)
            for (int32_t& value : record.m_LightValues) value = in.I32();
        // Skipped only after the whole record has been consumed, so the reader stays aligned on
        // the next one. The same holds for the other filters below.
        if (cellSize <= 0.0f || pageSize <= 0.0f) continue;
        // Worked out before the origin is added, because cells are counted from the page's own
        // corner.
        const float cx = record.m_Position.x / cellSize, cz = record.m_Position.z / cellSize;
        record.m_Position += D3DXVECTOR3(originX, originY, originZ);
        const int tileX = FloatToCell(record.m_Position.x / pageSize) / kPageSlots;
        const int tileZ = FloatToCell(record.m_Position.z / pageSize) / kPageSlots;
        // Mixes the map tile into the upper half of the serial, so equal serials in different
        // tiles get different keys as long as they fit in 16 bits. Tile (2, 1) gives 102, which
        // adds 0x660000.
        record.m_Key = HalixID2(type, serial + (static_cast<uint32_t>(tileZ * 100 + tileX) << 16));
        const uint32_t kind = type >> 16;
        // The upper 16 bits of the type are the kind. Kinds 5, 50 and 51 are never placed from
        // these files, and kind 29 only when SHOW_POTAL is on.
        if (kind == 5 || kind == 50 || kind == 51) continue;
        if (kind == 29 && !showPortals) continue;
        // Truncated toward zero: a record just before the page's edge still falls in cell 0.
        const int cellX = FloatToCell(cx), cellZ = FloatToCell(cz);
        if (cellX < 0 || cellX >= WorldPageSlot::kCells || cellZ < 0 || cellZ >= WorldPageSlot::kCells)
            continue;
        // Row by x, column by z; UpdatePageCells indexes the cells the same way.
        slot.m_Cells[static_cast<size_t>(cellX * WorldPageSlot::kCells + cellZ)].m_Records.push_back(record);
    }
    // Set even if records were filtered out or the tail was short, so LoadAreaAt does not read the
    // file again and duplicate what is there.
    slot.m_Loaded = 1;
    return true;
}

void HalixWorldClass::MapTileOf(float x, float z, int* tileX, int* tileZ) const {
    TerrainSystemClass* terrain = GetTerrain();
    int px = 0, pz = 0;
    if (terrain) terrain->WorldToPage(x, z, &px, &pz);
    *tileX = px / kPageSlots;
    *tileZ = pz / kPageSlots;
}

// A block is 64 terrain cells, 3200 for a cell size of 50. Placement cells are half of that, 1600,
// which is why UpdatePageCells halves it and LoadAreaAt passes 32 cells as the cell size.
float HalixWorldClass::BlockSize() const {
    TerrainSystemClass* terrain = GetTerrain();
    return terrain ? static_cast<float>(FloatToInt(terrain->GetCellSize() * 64.0f)) : 0.0f;
}

// Gives 1 to 3, the far plane measured in whole blocks. With blocks of 3200, a far plane of 80000
// gives 25 and is cut to 3, while 5000 gives 1. It stays at 1 while loading is suspended and for
// five seconds after it resumes.
int HalixWorldClass::DetailLevel(float blockSize) const {
    const WorldStreamingHooks& hooks = Hooks();
    if (hooks.isLoadingSuspended && hooks.isLoadingSuspended()) return 1;
    if (hooks.getResumeTime && WorldNow() - hooks.getResumeTime() < 5.0) return 1;
    HalixCamera* camera = m_pOwner ? m_pOwner->GetCamera() : nullptr;
    const float farPlane = camera ? camera->GetFarPlane() : 80000.0f;
    const int level = blockSize > 0.0f ? FloatToCell(farPlane / blockSize) : 1;
    return std::clamp(level, 1, 3);
}

// Acts only when the view point enters or leaves the special tile. The flag it keeps also decides
// the page range in LoadAreaAt, whether UpdatePageCells releases far cells and whether
// UncachePagesIfAllowed does anything.
void HalixWorldClass::UpdateRegionPreference(float x, float, float z) {
    int tileX = 0, tileZ = 0;
    MapTileOf(x, z, &tileX, &tileZ);
    const bool inTile = tileX == kSpecialTileX && tileZ == kSpecialTileZ;
    if (inTile == (m_InSpecialTile != 0)) return;
    CMapPreference preference;
    preference.Load(GetDataFolder() + "\\world\\pref\\base.prf");
    preference.ApplyLightingAndFog(true);
    if (EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance())
        environment->SetFixedTimeMode(!inTile);
    m_InSpecialTile = inTile ? 1 : 0;
    WorldEvictDeviceResources();
}

// Loads what is missing around a point, then updates the cells. Pages that are already requested
// are skipped, so it can be called repeatedly as the viewer moves.
void HalixWorldClass::LoadAreaAt(float x, float y, float z, int flag) {
    // Comes first because the page range below depends on the special tile flag it may change.
    UpdateRegionPreference(x, y, z);
    TerrainSystemClass* terrain = GetTerrain();
    if (!terrain) return;
    // Starts as an empty range, with max below min, so an unset range loads nothing.
    int minX = 0, maxX = -1, minZ = 0, maxZ = -1;
    if (m_InSpecialTile) {
        int tileX = 0, tileZ = 0;
        MapTileOf(x, z, &tileX, &tileZ);
        minX = std::max(0, tileX * kPageSlots);
        maxX = std::min(kPageSlots - 1, tileX * kPageSlots + kPageSlots - 1);
        minZ = std::max(0, tileZ * kPageSlots);
        maxZ = std::min(kPageSlots - 1, tileZ * kPageSlots + kPageSlots - 1);
    } else {
        terrain->ComputePageRange(&minX, &maxX, &minZ, &maxZ, D3DXVECTOR3(x, y, z));
        minX = std::max(minX, 0);
        minZ = std::max(minZ, 0);
        maxX = std::min(maxX, kPageSlots - 1);
        maxZ = std::min(maxZ, kPageSlots - 1);
    }
    const float blockSize = BlockSize();
    const int detail = DetailLevel(blockSize);
    const float cellSize = static_cast<float>(FloatToInt(terrain->GetCellSize() * 32.0f));
    const bool loadPlacements = WorldConsoleFloat("NOT_LOAD_WORLD_ETI") == 0.0f;
    WorldStreamingHooks& hooks = Hooks();
    for (int px = minX; px <= maxX; ++px)
        for (int pz = minZ; pz <= maxZ; ++pz) {
            float ox = 0.0f, oz = 0.0f;
            terrain->GetPageOrigin(px, pz, &ox, &oz);
            // The rectangle is only a first cut; this tests the page itself, with the view point
            // moved into its coordinates.
            if (!terrain->IsPageInRange(x - ox, y, z - oz, blockSize, detail)) continue;
            TerrainPageSlot* record = terrain->FindPage(px, pz);
            // A non-zero request means that the page was already asked for. With no request hook
            // it stays 0 and the page is considered again on the next call.
            if (record && record->m_LoadRequest != 0) continue;
            auto file = m_PageFiles.find(px + pz * 100);
            if (file == m_PageFiles.end() || !(file->second & kPageFile)) continue;
            WorldPageHeader& header = g_WorldPageHeader;
            if (!header.Load(px, pz)) continue;
            const int key = px + pz * 16;
            // The terrain takes ownership of the new slot, so the pointer is fetched again through
            // FindPage.
            if (!record) {
                terrain->AddPageSlot(key, std::make_unique<TerrainPageSlot>());
                record = terrain->FindPage(px, pz);
            }
            record->m_PageX = px;
            record->m_PageZ = pz;
            record->m_LoadRequest = hooks.requestTerrainPage ? hooks.requestTerrainPage(px, pz) : 0;
            WorldPageSlot& slot = GetPageSlot(px, pz);
            // Placements are read once per slot. ReleasePage drops the entities but keeps the
            // records, so a returning page needs no second read.
            if (!header.m_Names[3].empty() && !slot.m_Loaded && loadPlacements) {
                const double start = WorldNow();
                ReadPlacementFile(header.m_PageFolder + header.m_Names[3], slot, ox, 0.0f, oz, cellSize);
                DebugTrace("loadingpreentity %f  \n", WorldNow() - start);
                // Sits inside the test above because the first read already marks the slot as
                // loaded; a separate check of m_Loaded here would keep the sounds out.
                if (file->second & kSoundFile) {
                    ReadPlacementFile(header.m_PageFolder + WorldPageName(px, pz) + "Sound.eti", slot, ox,
                                      0.0f, oz, cellSize);
                    DebugTrace("loadingpresound %f  \n", WorldNow() - start);
                }
            }
            terrain->GetPage(px, pz);
        }
    UpdateCells(x, y, z, flag);
}

// Loads the area with streaming suspended, so that placements are reloaded only after the pages
// have been requested, and loading resumes last.
void HalixWorldClass::ReloadAreaAt(float x, float y, float z) {
    WorldStreamingHooks& hooks = Hooks();
    if (hooks.suspendLoading) hooks.suspendLoading(true, false);
    LoadAreaAt(x, y, z, 0);
    if (hooks.reloadPlacements) hooks.reloadPlacements();
    if (hooks.suspendLoading) hooks.suspendLoading(false, true);
}

void HalixWorldClass::UpdateCells(float x, float y, float z, int flag) {
    TerrainSystemClass* terrain = GetTerrain();
    if (!terrain) return;
    // Kept as the fallback eye position for UpdatePageCells when there is no camera.
    m_ViewPoint = D3DXVECTOR3(x, y, z);
    const float blockSize = BlockSize();
    const int detail = DetailLevel(blockSize);
    for (int px = 0; px < kPageSlots; ++px)
        for (int pz = 0; pz < kPageSlots; ++pz) {
            TerrainPageSlot* record = terrain->FindPage(px, pz);
            if (!record) continue;
            float ox = 0.0f, oz = 0.0f;
            terrain->GetPageOrigin(px, pz, &ox, &oz);
            // Entities depend only on the page having been requested, whereas the near blocks need
            // the page itself, which may not have arrived yet.
            if (record->m_LoadRequest != 0) UpdatePageCells(GetPageSlot(px, pz), x - ox, z - oz, blockSize);
            if (TerrainPage* page = terrain->PeekPage(px, pz))
                page->UpdateNearBlocks(x - ox, y, z - oz, blockSize, detail, flag != 0);
        }
}

// The distance is cut to a whole number, so the real limit is anything below kNearCells + 1: an
// offset of (2, 2) is 2.83 and counts as 2.
bool HalixWorldClass::IsCellNear(int cx, int cz, int cellX, int cellZ) const {
    const double dx = cellX - cx, dz = cellZ - cz;
    return static_cast<int>(std::sqrt(dx * dx + dz * dz)) <= kNearCells;
}

// Loads near cells first and releases far ones afterwards. New records are gathered over all cells
// before any entity is created, so the nearest come first whichever cell they are in.
void HalixWorldClass::UpdatePageCells(WorldPageSlot& slot, float relX, float relZ, float blockSize) {
    if (blockSize <= 0.0f) return;
    const float half = blockSize / 2.0f;
    // May fall outside the page's own cells when the viewer stands on a neighbouring page; the
    // distance test still works.
    const int cx = FloatToCell(relX / half), cz = FloatToCell(relZ / half);
    const double now = WorldNow();
    std::vector<PlacementRecord*> pending;
    for (int i = 0; i < WorldPageSlot::kCells; ++i)
        for (int j = 0; j < WorldPageSlot::kCells; ++j) {
            WorldCell& cell = slot.m_Cells[static_cast<size_t>(i * WorldPageSlot::kCells + j)];
            if (!cell.m_Loaded && IsCellNear(cx, cz, i, j)) cell.CollectPending(pending, now);
        }

    if (!pending.empty()) {
        D3DXVECTOR3 eye = m_ViewPoint;
        if (HalixCamera* camera = m_pOwner ? m_pOwner->GetCamera() : nullptr) eye = *camera->GetEyePosition();
        const WorldStreamingHooks& hooks = Hooks();
        auto manhattan = [&eye](const PlacementRecord* r) {
            return std::fabs(r->m_Position.x - eye.x) + std::fabs(r->m_Position.z - eye.z);
        };
        auto radius = [&](const PlacementRecord* r) -> float {
            const EntityScript* script = m_pTemplates ? m_pTemplates->FindScript(r->m_Key.m_Type) : nullptr;
            return script ? script->m_Value2 : 0.0f;
        };
        std::vector<std::pair<float, PlacementRecord*>> large, other;
        for (PlacementRecord* r : pending) {
            // Kind 6 goes into its own list, which is created first. Its distance is reduced by
            // the script's value, so a big object counts from its near side: 1000 away with a
            // value of 300 sorts as 700.
            if (SceneGraphEntity::KindOf(r->m_Key) == 6)
                large.emplace_back(manhattan(r) - radius(r), r);
            else
                other.emplace_back(manhattan(r), r);
        }
        auto nearer = [](const auto& a, const auto& b) { return a.first < b.first; };
        std::stable_sort(large.begin(), large.end(), nearer);
        std::stable_sort(other.begin(), other.end(), nearer);
        // An unset hook means that decorations are on; when off, kinds 9 and 20 are passed over.
        const bool decorations = !hooks.decorationsOn || hooks.decorationsOn();
        for (auto* list : {&large, &other})
            for (auto& [distance, r] : *list) {
                const uint32_t kind = SceneGraphEntity::KindOf(r->m_Key);
                if ((kind == 9 || kind == 20) && !decorations) continue;
                if (!hooks.createPlacedEntity) continue;
                // The stored scale is honoured for kind 30 alone; other kinds are created at
                // normal size whatever the file says.
                const D3DXVECTOR3 scale = kind == 30 ? r->m_Scale : D3DXVECTOR3(1.0f, 1.0f, 1.0f);
                r->m_pEntity = hooks.createPlacedEntity(r->m_Key, r->m_Position, r->m_Rotation, scale);
                if (kind == 13 && r->m_pEntity && hooks.placeLight)
                    hooks.placeLight(r->m_pEntity, r->m_LightValues);
                // Balanced by the -1 in WorldCell::Release, which also uses this count to decide
                // whether releasing may start. Counting failed creations would upset both.
                if (r->m_pEntity) ++m_CreatedCount;
            }
    }

    // Inside the special tile nothing is released by distance.
    if (m_InSpecialTile) return;
    for (int i = 0; i < WorldPageSlot::kCells; ++i)
        for (int j = 0; j < WorldPageSlot::kCells; ++j) {
            WorldCell& cell = slot.m_Cells[static_cast<size_t>(i * WorldPageSlot::kCells + j)];
            // The time runs from when the cell was loaded, not from when it was last near. It
            // keeps a viewer who moves back and forth over the limit from creating and deleting
            // the same entities repeatedly.
            if (cell.m_Loaded && !IsCellNear(cx, cz, i, j) && now - cell.m_LoadTime >= kCellKeepSeconds)
                cell.Release(*this);
        }
}

// Releases the page's cells whatever their distance or age. It does not check the coordinates
// itself; ReleasePage does so before calling.
void HalixWorldClass::ReleasePageCells(int32_t x, int32_t z) {
    WorldPageSlot& slot = GetPageSlot(x, z);
    if (slot.m_Loaded)
        for (WorldCell& cell : slot.m_Cells) cell.Release(*this);
    WorldEvictDeviceResources();
}

void HalixWorldClass::ReleasePage(int32_t x, int32_t z) {
    TerrainSystemClass* terrain = GetTerrain();
    if (!terrain || x < 0 || z < 0 || x >= kPageSlots || z >= kPageSlots) return;
    TerrainPageSlot* record = terrain->FindPage(x, z);
    if (!record) return;
    ReleasePageCells(x, z);
    // Copied before the unlink, because the handle is still needed to tell the loader. The slot
    // record is written once more at the end, so it has to outlive UnlinkPage.
    const uint32_t handle = record->m_LoadRequest;
    // Unlinked first, so the loader may free the page as soon as it takes the release.
    terrain->UnlinkPage(x + z * 16);
    if (handle != 0 && Hooks().releaseTerrainPage) Hooks().releaseTerrainPage(handle);
    // With the request cleared, LoadAreaAt sees the page as missing and can ask for it again.
    record->m_LoadRequest = 0;
}

void HalixWorldClass::UncachePagesIfAllowed() {
    if (!m_InSpecialTile) UncachePages();
}

// First releases every page unused for longer than the timeout, then, if more than kMaxCachedPages
// remain, the one used longest ago. Only one goes per call, so three pages over the limit take
// three calls.
void HalixWorldClass::UncachePages() {
    TerrainSystemClass* terrain = GetTerrain();
    if (!terrain) return;
    const double now = WorldNow();
    for (int px = 0; px < kPageSlots; ++px)
        for (int pz = 0; pz < kPageSlots; ++pz) {
            TerrainPage* page = terrain->PeekPage(px, pz);
            if (page && page->GetLastUse() < now - kPageTimeoutSeconds) {
                ReleasePage(px, pz);
                DebugTrace("uncache world timeout %d %d", px, pz);
            }
        }
    int loaded = 0, oldestX = -1, oldestZ = -1;
    double oldest = 0.0;
    for (int px = 0; px < kPageSlots; ++px)
        for (int pz = 0; pz < kPageSlots; ++pz) {
            TerrainPage* page = terrain->PeekPage(px, pz);
            if (!page) continue;
            ++loaded;
            // The negative index marks that nothing has been chosen yet, so the first page found
            // is taken whatever its time.
            if (oldestX < 0 || page->GetLastUse() < oldest) {
                oldest = page->GetLastUse();
                oldestX = px;
                oldestZ = pz;
            }
        }
    if (loaded > kMaxCachedPages) ReleasePage(oldestX, oldestZ);
}

void HalixWorldClass::UnloadTile(int32_t tileX, int32_t tileZ) {
    for (int px = 0; px < kPageSlots; ++px)
        for (int pz = 0; pz < kPageSlots; ++pz)
            if (px / kPageSlots == tileX && pz / kPageSlots == tileZ) ReleasePage(px, pz);
}

void HalixWorldClass::RenderTerrain(double /*elapsed*/) {
    if (TerrainSystemClass* terrain = GetTerrain()) terrain->RenderPages(0, 0, 0, 0);
}

void HalixWorldClass::DrawSky() {
    HalixRenderResources* resources = m_pOwner ? m_pOwner->GetRenderResources() : nullptr;
    if (HalixCloudDome* sky = resources ? resources->GetCloudDome() : nullptr) sky->Render();
    if (SkyDome* dome = m_pHolder ? m_pHolder->GetSkyDome() : nullptr) dome->RenderLensFlare();
}

void HalixWorldClass::DrawSkyDome() {
    if (SkyDome* dome = m_pHolder ? m_pHolder->GetSkyDome() : nullptr) dome->Render(0.0f);
}

void HalixWorldClass::Update(double elapsed) {
    m_FrameCounter = (m_FrameCounter + 1) % 10;
    HalixD3DDevice* device = m_pOwner ? m_pOwner->GetDevice() : nullptr;
    // With a lost device the rest of the frame is skipped, so the clock and weather stand still
    // too.
    if (device && device->IsLost()) return;
    if (EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance()) {
        // LOCALMODE moves the clock by a fixed 0.5 per call, regardless of the elapsed time.
        if (WorldConsoleFloat("LOCALMODE") != 0.0f) environment->AdvanceClock(0.5f);
        environment->UpdateWeather(static_cast<float>(elapsed));
    }
    if (HalixLightManager* lights = m_pOwner ? m_pOwner->GetLightManager() : nullptr) lights->UpdateLights();
    TerrainSystemClass* terrain = GetTerrain();
    if (!terrain) return;
    // Runs before the water, reflection and shadow steps, so they no longer meet pages that were
    // due to be unlinked.
    terrain->UnlinkRetiredPages();
    terrain->ReportPageFailures();
    // Also builds each water mesh's draw list for this frame's camera; the scene flush draws them.
    RenderWaterReflection(*terrain, terrain->IsWaterVisible());
    UpdateShadowCasters();
    DebugTrace("process ter4 %f", elapsed);
}

// Collects the entities around the local player, or around the camera's eye if there is no player;
// with neither, the list stays empty.
void HalixWorldClass::CollectShadowCasters() {
    m_ShadowCasters.clear();
    SceneGraphClass* graph = m_pSceneGraph.get();
    HalixCamera* camera = m_pOwner ? m_pOwner->GetCamera() : nullptr;
    if (!graph) return;
    const SceneGraphEntity* player = graph->GetLocalPlayer();
    D3DXVECTOR3 centre(0, 0, 0);
    if (player)
        centre = player->GetScenePosition();
    else if (camera)
        centre = *camera->GetEyePosition();
    else
        return;
    graph->CollectInRangeAll(D3DXVECTOR4(centre.x, centre.y, centre.z, kShadowRadius));
    for (SceneGraphEntity* e : graph->GetRangeResults()) {
        const uint32_t kind = SceneGraphEntity::KindOf(e->GetSceneKey());
        if (kind != 3 && kind != 4 && kind != 6 && kind != 7 && kind != 10 && kind != 65) continue;
        const EntityCollisionBase* collision = e->GetSceneCollision();
        // An entity without collision data has no radius to test, so it is kept. Others are
        // dropped only when their sphere lies wholly outside the view.
        if (camera && collision) {
            const D3DXVECTOR3& p = e->GetScenePosition();
            const float c[3] = {p.x, p.y, p.z};
            if (camera->GetFrustum()->CullSphere(6, c, collision->GetBoundingRadius()) ==
                HalixFrustum::kOutside)
                continue;
        }
        m_ShadowCasters.push_back(e);
    }
}

void HalixWorldClass::UpdateShadowCasters() {
    const CClientProjectShadow* shadows = CClientProjectShadow::GetInstance();
    if (!shadows || !shadows->IsEnabled()) return;
    // The light-space shadow map never becomes ready here, so no caster is drawn into one.
    CollectShadowCasters();
    PhysicsClass* physics = PhysicsClass::GetInstance();
    for (SceneGraphEntity* e : m_ShadowCasters) {
        if (e->IsSceneHidden()) continue;
        const uint32_t kind = SceneGraphEntity::KindOf(e->GetSceneKey());
        if ((kind == 3 || kind == 5 || kind == 27) && physics) {
            const D3DXVECTOR3& p = e->GetScenePosition();
            // The probe runs from 10 units above the entity to 20 below: for y = 100, from 110 to
            // 80. Starting above keeps a surface level with the feet from being missed. Only
            // whether something was hit is used; end and normal are discarded.
            D3DXVECTOR3 end(p.x, p.y - 20.0f, p.z);
            D3DXVECTOR3 normal(0, 0, 0);
            const HalixID2 self = e->GetSceneKey();
            e->SetOnObject(physics->TraceSegment(&self, D3DXVECTOR3(p.x, p.y + 10.0f, p.z), &end, &normal) !=
                           nullptr);
        }
        e->SetCastShadow(true);
    }
    // Raw pointers: nothing may read them after a later message deletes an entity.
    m_ShadowCasters.clear();
}

// Falls back to 0 just as GetWaterHeightAtCamera does, so the clip plane and the mirror level
// agree. Mirroring moves the eye only in y, so this finds the same water during the pass.
float HalixWorldClass::ReflectionWaterHeight(TerrainSystemClass& terrain, const HalixCamera& camera) {
    const D3DXVECTOR3& eye = *camera.GetEyePosition();
    float h = 0.0f;
    if (terrain.GetWaterHeight(eye.x, eye.z, &h)) return h;
    // Asked every frame: a box here would stop the game until closed.
    ClientLogOnce("world.reflection.height", "world: no water height under the camera (1905265); 0 used");
    return 0.0f;
}

void HalixWorldClass::RenderWaterReflection(TerrainSystemClass& terrain, bool waterVisible) {
    // If the pass did not start, neither the drawing nor EndReflection may run, since the camera
    // was not mirrored.
    if (!terrain.BeginReflection(waterVisible)) return;
    if (m_pHolder) m_pHolder->UpdateSky();
    HalixD3DDevice* device = m_pOwner ? m_pOwner->GetDevice() : nullptr;
    HalixCamera* camera = m_pOwner ? m_pOwner->GetCamera() : nullptr;
    if (device && camera && device->CanRenderToTexture()) {
        // Terrain pages draw in page coordinates (shifted in x and z only), the scene objects relative
        // to the eye: the same water plane, written for each.
        float h = ReflectionWaterHeight(terrain, *camera);
        // The plane keeps points where y - h is not negative: with h at 100, a point at 130 gives
        // 30 and stays, one at 70 gives -30 and is cut. Otherwise ground below the water would
        // show up in the mirror image.
        camera->SetClipPlane(D3DXPLANE(0.0f, 1.0f, 0.0f, -h));
        camera->SetClipPlaneEnabled(true);
        terrain.RenderPages(0, 0, 0, 0);
        // The dome after the ground: it fills only what the mirrored ground left open.
        if (SkyDome* dome = m_pHolder ? m_pHolder->GetSkyDome() : nullptr) dome->Render(0.05f);
        h = ReflectionWaterHeight(terrain, *camera);
        // The same plane for positions relative to the eye. With h at 100 and the mirrored eye at
        // 70 the constant is -30; a point at world height 130 is 60 above the eye, and 60 - 30
        // gives 30 as before.
        camera->SetClipPlane(D3DXPLANE(0.0f, 1.0f, 0.0f, camera->GetEyePosition()->y - h));
        if (m_pSceneGraph) m_pSceneGraph->RenderReflections();
    }
    terrain.EndReflection(waterVisible);
    // Switched off after the pass, or the normal scene would be cut at the water plane as well.
    if (camera) camera->SetClipPlaneEnabled(false);
}
