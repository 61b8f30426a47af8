/*
 * Turns requests for model parts, collision meshes and terrain pages into loaded objects, normally
 * on the cache's own loader thread. A request gets a serial at once and joins a queue; RunLoader
 * takes it off, and Execute builds the result and lists it under that serial. Callers poll with
 * the serial and get null until the result is there. Releases use the same queue, so they run
 * after builds queued before them. While loading is suspended, new builds run on the caller's
 * thread instead. Queue, holder names, pages and collisions each have their own lock.
 */
#include "entity/ActorCache.h"

#include <chrono>

#include "core/ClientGlobals.h"
#include "core/PerformanceTime.h"
#include "entity/ActorModelPort.h"
#include "entity/CEntityFactory.h"
#include "entity/EntityTemplateDb.h"
#include "platform/win32/Thread.h"
#include "tables/EntityScript.h"
#include "world/CollisionQuadTree.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {
std::mutex g_ActorCachePageBuilderLock;
ActorCache::PageBuilder g_ActorCachePageBuilder;
}  // namespace

ActorCoreHolder::~ActorCoreHolder() {
    ActorModelPort* port = ActorModelPort::Get();
    for (auto& [serial, inst] : m_Instances)
        if (port) port->DestroyInstance(inst);
}

HalixActorInst* ActorCoreHolder::FindInstance(uint32_t serial) {
    std::lock_guard lock(m_Lock);
    auto it = m_Instances.find(serial);
    return it == m_Instances.end() ? nullptr : it->second;
}

void ActorCoreHolder::AddInstance(uint32_t serial, HalixActorInst* inst) {
    std::lock_guard lock(m_Lock);
    m_Instances[serial] = inst;
}

// Unlinks the instance under the lock and destroys it afterwards, so lookups do not wait for the
// model layer. An unknown serial is ignored. Pointers obtained earlier from FindInstance are
// invalid once this has run.
void ActorCoreHolder::RemoveInstance(uint32_t serial) {
    HalixActorInst* inst = nullptr;
    {
        std::lock_guard lock(m_Lock);
        auto it = m_Instances.find(serial);
        if (it == m_Instances.end()) return;
        inst = it->second;
        m_Instances.erase(it);
    }
    if (ActorModelPort* port = ActorModelPort::Get()) port->DestroyInstance(inst);
}

size_t ActorCoreHolder::InstanceCount() {
    std::lock_guard lock(m_Lock);
    return m_Instances.size();
}

ActorCache::ActorCache(bool worldLoader) : m_bWorldLoader(worldLoader) {
    m_Thread = win32::StartThread([this] { RunLoader(); });
}

// The loader is joined first, so it can no longer add a page while the map is walked. A page that
// TakePage does not give up stays with the terrain system and is not deleted here.
ActorCache::~ActorCache() {
    Stop();
    std::lock_guard lock(m_PageLock);
    for (auto& [serial, page] : m_Pages) {
        TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
        if (!terrain || terrain->TakePage(page)) delete page;
    }
}

// The flag changes under the queue lock, so the loader cannot test it, miss the notify and then go
// to sleep. A request in hand is finished before the join returns, and a second call finds nothing
// to join.
void ActorCache::Stop() {
    {
        std::lock_guard lock(m_QueueLock);
        m_bStop = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable()) m_Thread.join();
}

void ActorCache::SetPageBuilder(PageBuilder builder) {
    std::lock_guard lock(g_ActorCachePageBuilderLock);
    g_ActorCachePageBuilder = std::move(builder);
}

void ActorCache::RunLoader() {
    using namespace std::chrono_literals;
    std::unique_lock lock(m_QueueLock);
    while (!m_bStop) {
        if (m_Queue.empty()) {
            // Rests while idle, woken early by a new request or the stop.
            m_Wake.wait_for(lock, m_bWorldLoader ? 100ms : 1000ms,
                            [this] { return m_bStop || !m_Queue.empty(); });
            continue;
        }
        // With 25 requests waiting, a world loader takes all 25 as one batch; the other kind runs
        // 10, 10 and 5, with no rest between because the queue is not yet empty.
        size_t n = m_bWorldLoader ? m_Queue.size() : std::min<size_t>(m_Queue.size(), 10);
        for (size_t i = 0; i < n && !m_bStop && !m_Queue.empty(); ++i) {
            ActorCacheRequest r = std::move(m_Queue.front());
            m_Queue.pop_front();
            // Counted before the lock is released; otherwise IsIdle could see an empty queue and
            // no build while this request is still in hand.
            ++m_Building;
            lock.unlock();
            Execute(r);
            --m_Building;
            lock.lock();
        }
    }
}

void ActorCache::Push(const ActorCacheRequest& request) {
    {
        std::lock_guard lock(m_QueueLock);
        m_Queue.push_back(request);
    }
    m_Wake.notify_one();
}

bool ActorCache::IsIdle() {
    std::lock_guard lock(m_QueueLock);
    return m_Queue.empty() && m_Building.load() == 0;
}

size_t ActorCache::QueuedCount() {
    std::lock_guard lock(m_QueueLock);
    return m_Queue.size();
}

size_t ActorCache::CoreCount() {
    std::lock_guard lock(m_NameLock);
    return m_Holders.size();
}

std::string ActorCache::GetModelName(uint32_t typeWord) {
    if (const EntityScript* s = EntityTemplateDb::FindScript(typeWord)) return s->m_Text4;
    return std::to_string(typeWord);
}

// Equal names mean a shared core. Type word 0x320007 has kind 50, so part 2 gives
// "SiegeBuilding#3276807#2"; a non-zero part takes this form for other kinds too. Builds and
// lookups must pass the same part, or they end up at different holders.
std::string ActorCache::HolderName(uint32_t typeWord, int32_t part) {
    if (part == 0 && (typeWord >> 16) != 50) return GetModelName(typeWord);
    // Siege buildings share their script's template name: their cores go by type word and status.
    return "SiegeBuilding#" + std::to_string(typeWord) + "#" + std::to_string(part);
}

// Looks up without creating. Holders are not removed while the cache lives, so the pointer stays
// good after the lock is released, though its core may still be null.
ActorCoreHolder* ActorCache::FindCoreHolder(uint32_t typeWord, int32_t part) {
    std::string name = HolderName(typeWord, part);
    std::lock_guard lock(m_NameLock);
    auto it = m_Holders.find(name);
    return it == m_Holders.end() ? nullptr : it->second.get();
}

// Sharing goes by name alone: the first request's model, folder, category and static flag decide
// the core, and later requests with that name get it whatever theirs are.
ActorCoreHolder* ActorCache::FindOrCreateHolder(const ActorCacheRequest& r, bool* built) {
    std::string name = HolderName(r.m_ModelKey.m_Type, r.m_Part);
    ActorCoreHolder* holder = nullptr;
    {
        // Two builders of one model find one holder and so share one core.
        std::lock_guard lock(m_NameLock);
        std::unique_ptr<ActorCoreHolder>& slot = m_Holders[name];
        if (!slot) slot = std::make_unique<ActorCoreHolder>();
        holder = slot.get();
    }
    // The model is read outside the name lock: lookups of other models, and of this one, go on meanwhile.
    if (built) *built = false;
    // A null returned here, from a missing port or a failed load, is kept as the core and not
    // tried again. A caller that waited for another's build sees built as false.
    holder->EnsureCore([&]() -> HalixActorCoreClass* {
        if (built) *built = true;
        ActorModelPort* port = ActorModelPort::Get();
        ActorCoreLoadArgs args{r.m_ModelName, r.m_Folder, r.m_TemplateCategory, r.m_bStatic != 0};
        return port ? port->CreateCore(args) : nullptr;
    });
    return holder;
}

// Runs on the loader (now is false) or directly on the requesting thread (now is true). When the
// game is quitting, no port is installed or no instance could be made, nothing is listed and
// lookups for the serial stay null.
void ActorCache::BuildActorPart(const ActorCacheRequest& r, bool now) {
    if (g_bQuitGame) return;
    bool built = false;
    ActorCoreHolder* holder = FindOrCreateHolder(r, &built);
    ActorModelPort* port = ActorModelPort::Get();
    if (!port) return;
    if (EntityTemplateDb* db = EntityTemplateDb::GetInstance())
        db->RegisterModelBounds(r.m_ModelKey.m_Type, port->GetCoreBounds(holder->GetCore()),
                                holder->GetCore() ? r.m_ModelName : std::string(), r.m_Folder);
    HalixID2 key = r.m_ModelKey;
    uint32_t kind = key.m_Type >> 16;
    bool shadow =
        !r.m_bStatic && (now ? (kind == 3 || kind == 4 || kind == 5 || kind == 27) : IsNetEntityKind(&key));
    HalixActorInst* inst = port->CreateInstance(holder->GetCore(), key.m_Type, shadow);
    if (!inst) return;
    port->SetMixerEnabled(inst, false);
    // A kept core's meshes and textures may have been trimmed since it loaded.
    if (!built) port->TouchResources(inst);
    // Built at once for no entity (a preview): nothing else will start an animation on it.
    if (now && !r.m_pEntity) {
        if (kind == 3)
            port->PlayAnimation(inst, GetAnimationName(131), true, 0.25f);
        else if (kind == 4 || kind == 5 || kind == 22 || kind == 27)
            port->PlayAnimation(inst, GetAnimationName(0), true, 0.25f);
        else
            port->PlayFirstAnimation(inst, true, 0.25f);
    }
    // Listed last: from here GetPartInstance can hand the instance to another thread, so mixer,
    // resources and first animation must be settled before.
    holder->AddInstance(key.m_ID, inst);
}

void ActorCache::BuildStaticPart(const ActorCacheRequest& r) {
    if (g_bQuitGame) return;
    bool built = false;
    ActorCoreHolder* holder = FindOrCreateHolder(r, &built);
    ActorModelPort* port = ActorModelPort::Get();
    if (!port) return;
    if (EntityTemplateDb* db = EntityTemplateDb::GetInstance())
        db->RegisterModelBounds(r.m_ModelKey.m_Type, port->GetCoreBounds(holder->GetCore()),
                                holder->GetCore() ? r.m_ModelName : std::string(), r.m_Folder);
    HalixActorInst* inst = port->CreateInstance(holder->GetCore(), r.m_ModelKey.m_Type, false);
    if (!inst) return;
    port->SetMixerEnabled(inst, false);
    if (!built) port->TouchResources(inst);
    // Placed objects never move: their one placement is made here, before anyone can draw them.
    port->Update(inst, r.m_Position, r.m_Rotation, true, 1.0f, 0.0f, 1.0f);
    holder->AddInstance(r.m_ModelKey.m_ID, inst);
}

void ActorCache::Execute(const ActorCacheRequest& r) {
    switch (r.m_Kind) {
        case kBuildPart:
            if (r.m_bStatic)
                BuildStaticPart(r);
            else
                BuildActorPart(r, false);
            break;
        case kReleasePart:
            if (g_bQuitGame) break;
            if (ActorCoreHolder* holder = FindCoreHolder(r.m_ModelKey.m_Type, r.m_Part))
                holder->RemoveInstance(r.m_ModelKey.m_ID);
            break;
        case kBuildPage:
            BuildTerrainPage(r);
            break;
        case kReleasePage:
            FreeTerrainPage(r.m_ModelKey.m_ID);
            break;
        case kBuildCollision: {
            auto mesh = std::make_unique<CollisionQuadTree>();
            mesh->Load(r.m_ModelName, r.m_Position, r.m_Rotation, D3DXVECTOR3(1, 1, 1));
            std::lock_guard lock(m_CollisionLock);
            m_Collisions[r.m_ModelKey.m_ID] = std::move(mesh);
            break;
        }
        case kReleaseCollision: {
            // Declared before the guard and so destroyed after it: the mesh is freed when the lock
            // is already open.
            std::unique_ptr<CollisionQuadTree> mesh;
            std::lock_guard lock(m_CollisionLock);
            auto it = m_Collisions.find(r.m_ModelKey.m_ID);
            if (it != m_Collisions.end()) {
                mesh = std::move(it->second);
                m_Collisions.erase(it);
            }
            break;
        }
        default:
            break;
    }
    ++m_Executed;
}

HalixID2 ActorCache::RequestActorPart(const HalixID2& entity, bool isStatic, int32_t category,
                                      const std::string& model, const std::string& folder,
                                      const D3DXVECTOR3& pos, const D3DXVECTOR3& rot, bool immediate,
                                      EntityObjectClass* owner, int32_t part) {
    ActorCacheRequest r;
    r.m_Kind = kBuildPart;
    // Parts, pages and collisions of one cache draw from the same counter, starting at 1, so a
    // serial identifies a result within its cache but not across caches.
    r.m_ModelKey = HalixID2(entity.m_Type, ++m_Serial);
    r.m_Entity = entity;
    r.m_ModelName = model;
    r.m_Folder = folder;
    r.m_pEntity = owner;
    r.m_bStatic = isStatic ? 1 : 0;
    r.m_TemplateCategory = category;
    r.m_Position = pos;
    r.m_Rotation = rot;
    r.m_Part = part;
    // Suspension has the effect of an immediate request: the part is built before the key is
    // returned. BuildActorPart then gets now as true, so a part without an owner also starts an
    // animation.
    if (!immediate && !m_bSuspended)
        Push(r);
    else if (isStatic)
        BuildStaticPart(r);
    else
        BuildActorPart(r, true);
    return r.m_ModelKey;
}

uint32_t ActorCache::RequestTerrainPage(int32_t x, int32_t z) {
    ActorCacheRequest r;
    r.m_Kind = kBuildPage;
    r.m_ModelKey = HalixID2(0, ++m_Serial);
    r.m_PageX = x;
    r.m_PageZ = z;
    // When suspended, the loop first lets the loader take everything queued, page releases
    // included. The last request may still be running then; m_PageLock keeps two page builds from
    // overlapping.
    if (!m_bSuspended) {
        Push(r);
    } else {
        while (QueuedCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        BuildTerrainPage(r);
    }
    return r.m_ModelKey.m_ID;
}

// Queued even while loading is suspended, so the release cannot overtake a build of the same key
// that is still waiting.
void ActorCache::QueueReleasePart(const HalixID2& key, int32_t part) {
    ActorCacheRequest r;
    r.m_Kind = kReleasePart;
    r.m_ModelKey = key;
    r.m_Part = part;
    Push(r);
}

uint32_t ActorCache::RequestCollision(const std::string& path, const D3DXVECTOR3& pos,
                                      const D3DXVECTOR3& rot) {
    ActorCacheRequest r;
    r.m_Kind = kBuildCollision;
    r.m_ModelKey = HalixID2(0, ++m_Serial);
    r.m_ModelName = path;
    r.m_Position = pos;
    r.m_Rotation = rot;
    // While loading is suspended (a teleport) the collision is there before the request returns.
    if (m_bSuspended)
        Execute(r);
    else
        Push(r);
    return r.m_ModelKey.m_ID;
}

CollisionQuadTree* ActorCache::FindCollision(uint32_t serial) {
    std::lock_guard lock(m_CollisionLock);
    auto it = m_Collisions.find(serial);
    return it == m_Collisions.end() ? nullptr : it->second.get();
}

void ActorCache::QueueCollisionRelease(uint32_t serial) {
    ActorCacheRequest r;
    r.m_Kind = kReleaseCollision;
    r.m_ModelKey = HalixID2(0, serial);
    Push(r);
}

void ActorCache::QueueTerrainRelease(uint32_t serial) {
    ActorCacheRequest r;
    r.m_Kind = kReleasePage;
    r.m_ModelKey = HalixID2(0, serial);
    Push(r);
}

HalixActorInst* ActorCache::GetPartInstance(const HalixID2& key, int32_t part) {
    ActorCoreHolder* holder = FindCoreHolder(key.m_Type, part);
    return holder ? holder->FindInstance(key.m_ID) : nullptr;
}

void ActorCache::BuildTerrainPage(const ActorCacheRequest& r) {
    PageBuilder builder;
    {
        std::lock_guard lock(g_ActorCachePageBuilderLock);
        builder = g_ActorCachePageBuilder;
    }
    if (!builder) return;
    // Held through the build, so FindTerrainPage waits for it, and the builder must not call back
    // into this cache's page functions: the mutex is not recursive.
    std::lock_guard lock(m_PageLock);
    TerrainPage* page = builder(r.m_PageX, r.m_PageZ);
    if (!page) return;
    // Slots run row by row, 16 to a row: page x 3, z 2 goes to 3 + 2 * 16 = 35. An x outside 0 to
    // 15 would land in another row.
    if (TerrainSystemClass* terrain = TerrainSystemClass::GetInstance())
        terrain->SetPageInSlot(r.m_PageX + r.m_PageZ * 16, page);
    m_Pages[r.m_ModelKey.m_ID] = page;
}

// The serial stops resolving as soon as the entry is erased, even if the page itself lives on with
// the terrain system. A serial with no page is ignored.
void ActorCache::FreeTerrainPage(uint32_t serial) {
    TerrainPage* page = nullptr;
    {
        std::lock_guard lock(m_PageLock);
        auto it = m_Pages.find(serial);
        if (it == m_Pages.end()) return;
        page = it->second;
        m_Pages.erase(it);
    }
    // Only a page the terrain system no longer links is freed; a linked one is handed back to the
    // main thread, which unlinks it under the page lock first.
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    if (terrain && !terrain->TakePage(page)) return;
    delete page;
}

TerrainPage* ActorCache::FindTerrainPage(uint32_t serial) {
    std::lock_guard lock(m_PageLock);
    auto it = m_Pages.find(serial);
    return it == m_Pages.end() ? nullptr : it->second;
}

Hook<std::function<void()>>& ActorCache::FadeOut() {
    static Hook<std::function<void()>> hook{"ActorCache.fadeOut"};
    return hook;
}

// Suspending does not halt the loader: requests already queued go on, while new builds move to the
// caller's thread. The resume time is set on the change from suspended to running, so repeated
// calls with false leave it alone.
void ActorCache::SetSuspended(bool on, bool wait) {
    if (m_bSuspended && !on) m_ResumeTime = GetPerformanceTime();
    m_bSuspended = on;
    // Whatever loads while suspended stalls the frame: the player sees a dark screen, not a frozen one.
    if (on && wait)
        if (const auto& fade = FadeOut()) fade();
}
