/*
 * Sends each request to one of the actor caches and starts the loading of player and mount models
 * ahead of use. The upper half of a type word picks the cache, and the key returned for a part
 * carries that type word, so later lookups and releases reach the cache that built it. Collision
 * meshes and terrain pages go to the last cache, which is also the first when there is just one.
 */
#include "entity/ActorCacheManager.h"

#include "entity/EntityTemplateDb.h"
#include "tables/EntityScript.h"

ActorCacheManager::ActorCacheManager(bool extraCaches)
    : m_ExtraCaches(extraCaches), m_Count(extraCaches ? 3 : 1) {
    m_Caches[0] = std::make_unique<ActorCache>(false);
    for (int i = 1; i < m_Count; ++i) m_Caches[i] = std::make_unique<ActorCache>(true);
    s_pInstance = this;
    // Installed last, because a collision request needs the caches to exist.
    CollisionMeshSource::Install(this);
}

CollisionMeshHandle ActorCacheManager::RequestCollisionMesh(const std::string& fileName,
                                                            const D3DXVECTOR3& position,
                                                            const D3DXVECTOR3& rotation) {
    ActorCache* cache = WorldCache();
    return CollisionMeshHandle{reinterpret_cast<uintptr_t>(cache),
                               cache->RequestCollision(fileName, position, rotation)};
}

CollisionQuadTree* ActorCacheManager::FindCollisionMesh(uint32_t requestId) {
    return WorldCache()->FindCollision(requestId);
}

void ActorCacheManager::ReleaseCollisionMesh(const CollisionMeshHandle& handle) {
    if (handle.IsNull()) return;
    WorldCache()->QueueCollisionRelease(handle.id);
}

// Both global pointers are cleared before the caches go, and just when they still point here, so a
// manager created later keeps its place. Resetting a cache joins its loader.
ActorCacheManager::~ActorCacheManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
    if (CollisionMeshSource::Get() == this) CollisionMeshSource::Install(nullptr);
    for (int i = m_Count - 1; i >= 0; --i) m_Caches[i].reset();
}

// Build, lookup and release must agree on this choice, since holders and serials belong to one
// cache. With three caches, 0x30180 has kind 3 and goes to index 0, while kind 50 goes to index 1.
ActorCache* ActorCacheManager::CacheForKind(uint32_t kind) const {
    if (m_Count == 1) return m_Caches[0].get();
    switch (kind) {
        case 3:
        case 4:
        case 5:
        case 11:
        case 27:
        case 49:
        case 51:
        case 71:
        case 76:
            return m_Caches[0].get();
        default:
            return m_Caches[1].get();
    }
}

HalixID2 ActorCacheManager::RequestActorPart(const HalixID2& entity, bool isStatic, int32_t category,
                                             const std::string& model, const std::string& folder,
                                             const D3DXVECTOR3& pos, const D3DXVECTOR3& rot, bool immediate,
                                             EntityObjectClass* owner, int32_t part) {
    return CacheForKind(entity.m_Type >> 16)
        ->RequestActorPart(entity, isStatic, category, model, folder, pos, rot, immediate, owner, part);
}

// Kinds other than 50 are looked up as part 0, whatever part is passed. RequestActorPart hands the
// part on unchanged, so those kinds have to be requested with part 0 to be found here.
HalixActorInst* ActorCacheManager::GetPartInstance(const HalixID2& key, int32_t part) {
    uint32_t kind = key.m_Type >> 16;
    return CacheForKind(kind)->GetPartInstance(key, kind == 50 ? part : 0);
}

void ActorCacheManager::ReleasePart(const HalixID2& key, int32_t part) {
    uint32_t kind = key.m_Type >> 16;
    CacheForKind(kind)->QueueReleasePart(key, kind == 50 ? part : 0);
}

ActorCoreHolder* ActorCacheManager::FindCoreHolder(uint32_t typeWord, int32_t part) {
    return CacheForKind(typeWord >> 16)->FindCoreHolder(typeWord, part);
}

uint32_t ActorCacheManager::RequestTerrainPage(int32_t x, int32_t z) {
    return WorldCache()->RequestTerrainPage(x, z);
}

void ActorCacheManager::ReleaseTerrainPage(uint32_t serial) {
    WorldCache()->QueueTerrainRelease(serial);
}

// The wait is passed to the first cache alone, so the screen fades once and not once per cache.
void ActorCacheManager::SuspendLoading(bool on, bool wait) {
    m_Caches[0]->SetSuspended(on, wait);
    for (int i = 1; i < m_Count; ++i) m_Caches[i]->SetSuspended(on, false);
}

void ActorCacheManager::PreloadPlayerModels() {
    ++m_PreloadSteps;
    static constexpr uint32_t kPlayers[] = {0x30180, 0x30104, 0x30288, 0x3020C, 0x30490, 0x30414, 0x30898,
                                            0x3081C, 0x380B8, 0x3803C, 0x320A8, 0x3202C, 0x310A0, 0x31024};
    for (uint32_t type : kPlayers) {
        const EntityScript* s = EntityTemplateDb::FindScript(type);
        if (!s || s->m_Text4.empty()) continue;
        // The returned key is dropped: what lasts is the core in its holder, which later requests
        // for the same model share. These types all have kind 3, so index 0 matches CacheForKind.
        m_Caches[0]->RequestActorPart(HalixID2(type, 0), false, 20, s->m_Text4,
                                      EntityTemplateDb::GetProgramFolder() + "\\model\\player", {0, 0, 0},
                                      {0, 0, 0}, false, nullptr, 0);
    }
}

void ActorCacheManager::PreloadMountModels() {
    ++m_PreloadSteps;
    static constexpr struct {
        uint32_t type;
        const char* file;
    } kMounts[] = {{0x39, "m_v_horse.gbf"},     {0x3A, "m_v_unicon.gbf"}, {0x3B, "m_v_wolf.gbf"},
                   {0x3C, "m_v_lizard.gbf"},    {0x44, "m_v_dragon.gbf"}, {0x46, "m_v_tiger.gbf"},
                   {0x4A, "m_v_horse_all.gbf"}, {0x45, "m_v_spider.gbf"}, {0x4D, "m_v_rhino.gbf"}};
    // These type words have an upper half of 0, hence kind 0. The holder is named by type, not by
    // file: 0x39 without a script is listed as "57".
    for (const auto& m : kMounts)
        CacheForKind(0)->RequestActorPart(HalixID2(m.type, 0), false, 30, m.file,
                                          EntityTemplateDb::GetProgramFolder() + "\\model\\monster",
                                          {0, 0, 0}, {0, 0, 0}, false, nullptr, 0);
}
