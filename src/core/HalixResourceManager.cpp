/*
 * Owns the engine's resources in one map per category, keeps each category's memory near its
 * budget and hands out pooled objects. FindOrReloadResource stamps the access time, recreates
 * unloaded data, takes a reference and then trims the category. Trims unload only resources
 * without references, so callers must pair each reference with ReleaseResource, which also marks
 * the category dirty for another pass. The manager lock covers the maps, factory, usage and trim
 * state; nested calls take it again, so it must be recursive, and a resource's own lock comes
 * after it. Object pools, pool classes and name sets have separate locks.
 */
#include "core/HalixResourceManager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "core/HalixResFactory.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"

// GetUsage reads these three for textures and vertex data. AddUsage and ReleaseUsage leave them
// alone, so the code that allocates and frees the buffers has to keep them current.
std::atomic<int64_t> TextureMemoryBytes{0};
std::atomic<int64_t> StaticVertexBufferBytes{0};
std::atomic<int64_t> StaticIndexBufferBytes{0};

std::atomic<HalixResourceManager*> HalixResourceManager::s_Instance{nullptr};

namespace {
constexpr const char* kResManagerSource = "Actor/HalixResourceManager";
// Indexed by pool number: pool 1 starts with 1000 objects and pool 12 with 4000. Entry 0 is a
// filler, since ValidPool starts at 1.
constexpr int kPoolCounts[HalixResourceManager::kPoolCount] = {0,   1000, 200,  200,  1000, 200, 200, 1000,
                                                               200, 1000, 1000, 3000, 4000, 200, 200};

struct PoolClass {
    HalixResourceManager::PoolMaker make;
    HalixResourceManager::PoolDeleter destroy;
};
std::mutex g_PoolClassLock;
// Kept apart from any manager: classes registered early are picked up by the constructor, later
// ones by RegisterPoolClass.
std::array<PoolClass, HalixResourceManager::kPoolCount> g_PoolClasses;

std::mutex g_NameSetLock;
std::array<std::set<std::string>, 4> g_NameSets;

int64_t Now() {
    return static_cast<int64_t>(time(nullptr));
}

bool ValidPool(int pool) {
    return pool >= 1 && pool < HalixResourceManager::kPoolCount;
}
}  // namespace

// Types 10 and 30 fall through to kCommon, as does any type not listed, so an unknown type is
// budgeted there too.
HalixResourceManager::Category HalixResourceManager::CategoryOf(uint32_t resourceType) {
    switch (resourceType) {
        case 20:
            return kVertex;
        case 50:
            return kTexture;
        case 60:
        case 70:
            return kSound;
        default:
            return kCommon;
    }
}

HalixResourceManager::HalixResourceManager() {
    // Published before the pools are built. RegisterPoolClass stores its class first and looks for
    // a manager second, so when both run at once at least one side builds the pool, and BuildPool
    // ignores the second attempt.
    s_Instance.store(this);
    // A clean flag would make TrimPass return early, so every category starts dirty and the first
    // pass over budget does its walk.
    m_Dirty.fill(true);
    m_Resume.fill(ResHandle::Null());
    for (int pool = 1; pool < kPoolCount; ++pool) BuildPool(pool);
}

HalixResourceManager::~HalixResourceManager() {
    {
        std::lock_guard lock(m_Lock);
        // Resources are deleted whatever their reference count. The factory, object pools and
        // instance pointer are still in place, so a Destroy override can reach them, but it must
        // not erase its own entry from the map being walked.
        for (ResMap& pool : m_Pools) {
            for (auto& [handle, resource] : pool) {
                resource->Destroy();
                delete resource;
            }
            pool.clear();
        }
        for (Memo& memo : m_Memo) memo = Memo{};
        m_Factory.reset();
    }
    {
        std::lock_guard lock(g_NameSetLock);
        for (auto& set : g_NameSets) set.clear();
    }
    {
        std::lock_guard lock(m_ObjectPoolsLock);
        for (auto& pool : m_ObjectPools) pool.reset();
    }
    HalixResourceManager* self = this;
    // Leaves the pointer alone if a newer manager has replaced this one.
    s_Instance.compare_exchange_strong(self, nullptr);
}

// ---- object pools ----

int HalixResourceManager::PoolInitialCount(int pool) {
    return ValidPool(pool) ? kPoolCounts[pool] : 0;
}

void HalixResourceManager::RegisterPoolClass(int pool, PoolMaker make, PoolDeleter destroy) {
    if (!ValidPool(pool) || !make || !destroy) return;
    {
        std::lock_guard lock(g_PoolClassLock);
        g_PoolClasses[static_cast<size_t>(pool)] = PoolClass{std::move(make), std::move(destroy)};
    }
    if (HalixResourceManager* manager = GetInstance()) manager->BuildPool(pool);
}

void HalixResourceManager::BuildPool(int pool) {
    PoolClass cls;
    {
        std::lock_guard lock(g_PoolClassLock);
        // Copied out so that g_PoolClassLock is free before m_ObjectPoolsLock is taken. The pool
        // number is not checked here; both callers pass 1 to kPoolCount - 1.
        cls = g_PoolClasses[static_cast<size_t>(pool)];
    }
    if (!cls.make) return;
    std::lock_guard lock(m_ObjectPoolsLock);
    // A pool in use keeps its objects; they were made by the class it was built with.
    if (m_ObjectPools[static_cast<size_t>(pool)]) return;
    auto p =
        std::make_unique<ObjectPool<void>>(static_cast<size_t>(kPoolCounts[pool]), cls.make, cls.destroy);
    m_ObjectPools[static_cast<size_t>(pool)] = std::move(p);
}

void* HalixResourceManager::TakeObject(int pool) {
    if (!ValidPool(pool)) return nullptr;
    ObjectPool<void>* p;
    {
        std::lock_guard lock(m_ObjectPoolsLock);
        // The pointer is used after the unlock. That holds because a built pool is not replaced,
        // only reset by the destructor, so no call may overlap destruction.
        p = m_ObjectPools[static_cast<size_t>(pool)].get();
    }
    return p ? p->Take() : nullptr;
}

void HalixResourceManager::GiveObject(int pool, void* object) {
    if (!ValidPool(pool) || !object) return;
    ObjectPool<void>* p;
    {
        std::lock_guard lock(m_ObjectPoolsLock);
        p = m_ObjectPools[static_cast<size_t>(pool)].get();
    }
    if (p) p->Give(object);
}

size_t HalixResourceManager::PoolAvailable(int pool) const {
    if (!ValidPool(pool)) return 0;
    std::lock_guard lock(m_ObjectPoolsLock);
    const auto& p = m_ObjectPools[static_cast<size_t>(pool)];
    return p ? p->Available() : 0;
}

// ---- lookups ----

HalixResource* HalixResourceManager::FindLocked(ResHandle handle) const {
    // The caller must hold m_Lock. Neither the access time nor the reference count changes.
    const ResMap& pool = m_Pools[CategoryOf(handle)];
    auto it = pool.find(handle);
    return it == pool.end() ? nullptr : it->second;
}

// The first request takes one reference through FindOrReloadResource, and the memo keeps it until
// FlushMemoMaps. Later requests return the stored pointer without a new reference, so callers must
// not release what they get. The order of memos is that of the array in FlushMemoMaps: 0 texture,
// 1 vertex, 2 common.
HalixResource* HalixResourceManager::GetMemo(int memo, ResHandle handle) {
    Memo& m = m_Memo[static_cast<size_t>(memo)];
    auto it = m.map.find(handle);
    if (it != m.map.end()) return it->second;
    HalixResource* resource = FindOrReloadResource(handle);
    if (!resource) return nullptr;
    m.bytes += resource->GetSize();
    m.map.emplace(handle, resource);
    return resource;
}

void HalixResourceManager::FlushMemoMaps() {
    const int64_t now = Now();
    const Category against[3] = {kTexture, kVertex, kCommon};
    for (size_t i = 0; i < m_Memo.size(); ++i) {
        Memo& m = m_Memo[i];
        // With a texture budget of 40,000,000, memo 0 is flushed once it holds more than
        // 20,000,000 bytes; exactly half stays.
        if (m.bytes <= int64_t{m_Budget[against[i]]} / 2) continue;
        for (auto& [handle, resource] : m.map) {
            // Memo hits do not update the access time, so it is set now and trims see a recent
            // use. It has to come before the release, after which another thread may destroy the
            // resource.
            resource->SetLastAccess(now);
            ReleaseResource(handle);
        }
        m.map.clear();
        m.bytes = 0;
    }
}

HalixResource* HalixResourceManager::FindResource(ResHandle handle) {
    // The lock ends with the call and no reference is taken, so the pointer is not pinned. Use
    // AddRefResource to keep the resource.
    std::lock_guard lock(m_Lock);
    return FindLocked(handle);
}

HalixResource* HalixResourceManager::AddRefResource(ResHandle handle) {
    // The reference is taken under the lock so that a trim pass never unloads it in between.
    std::lock_guard lock(m_Lock);
    HalixResource* resource = FindLocked(handle);
    if (resource) resource->AddRef();
    return resource;
}

int HalixResourceManager::ReleaseResource(ResHandle handle) {
    HalixResource* resource;
    {
        std::lock_guard lock(m_Lock);
        resource = FindLocked(handle);
        if (!resource) return -1;
        // The release may leave something new to unload, so a category that TrimPass had given up
        // on is worth walking again.
        m_Dirty[CategoryOf(handle)] = true;
    }
    // The memo maps and DestroyResource's check keep a referenced resource alive here.
    // An unbalanced release leaves the count at 0 but answers -1, so callers can report it.
    int32_t count = resource->DropRef();
    if (count < 0)
        ClientLogOnce("res-unbalanced:" + resource->GetName(), "resource %s released more often than taken",
                      resource->GetName().c_str());
    return count;
}

int HalixResourceManager::ReleaseResourceOf(HalixResource* resource) {
    if (!resource || resource->GetHandle().IsNull()) return -1;
    return ReleaseResource(resource->GetHandle());
}

// On success the manager owns the resource and later deletes it. On null or a duplicate handle it
// returns false, the existing entry stays and the caller keeps the object.
bool HalixResourceManager::AddResource(ResHandle handle, HalixResource* resource) {
    if (!resource) return false;
    std::lock_guard lock(m_Lock);
    if (!m_Pools[CategoryOf(handle)].emplace(handle, resource).second) {
        HalixException(10, "Duplicate ResHandle!", "no function info", kResManagerSource, __LINE__);
        return false;
    }
    resource->SetHandle(handle);
    return true;
}

bool HalixResourceManager::AddLoadedResource(ResHandle handle, HalixResource* resource) {
    std::lock_guard lock(m_Lock);
    if (!AddResource(handle, resource)) return false;
    // Only loaded data is counted here. An unloaded resource is counted when FindOrReloadResource
    // recreates it, and counting it now would add its size twice.
    if (!resource->IsUnloaded()) AddUsage(handle.Category(), resource->GetSize());
    return true;
}

bool HalixResourceManager::DestroyResource(ResHandle handle) {
    HalixResource* resource;
    {
        // Erased before it is destroyed, so no other thread can find it half-destroyed.
        std::lock_guard lock(m_Lock);
        ResMap& pool = m_Pools[CategoryOf(handle)];
        auto it = pool.find(handle);
        // A resource still referenced is refused, so holders of a reference can rely on their
        // pointer.
        if (it == pool.end() || it->second->GetRefCount() > 0) return false;
        resource = it->second;
        pool.erase(it);
        if (m_Factory) {
            // Unregister needs the name that RemoveName deletes, so this order matters.
            m_Factory->Unregister(handle);
            m_Factory->RemoveName(handle);
        }
        if (!resource->IsUnloaded()) ReleaseUsage(handle.Category(), resource->GetSize());
    }
    resource->Destroy();
    delete resource;
    return true;
}

// ---- factory forwarding ----

ResHandle HalixResourceManager::FindHandle(const ResourceRequest& request) {
    // Creates the resource when the name is new. Holding the lock across search and creation stops
    // two threads from making the same resource twice.
    std::lock_guard lock(m_Lock);
    return m_Factory ? m_Factory->GetHandle(request) : ResHandle::Null();
}

ResHandle HalixResourceManager::CreateHandle(const ResourceRequest& request, const std::string& key) {
    std::lock_guard lock(m_Lock);
    return m_Factory ? m_Factory->GetHandleForKey(request, key) : ResHandle::Null();
}

void HalixResourceManager::RegisterHandleName(ResHandle handle, const std::string& name) {
    // SetBudgets may replace the factory on another thread.
    std::lock_guard lock(m_Lock);
    if (m_Factory) m_Factory->RegisterName(handle, name);
}

std::string HalixResourceManager::GetResourceName(ResHandle handle) {
    std::lock_guard lock(m_Lock);
    return m_Factory ? m_Factory->GetName(handle) : std::string();
}

// ---- other ----

void HalixResourceManager::SetTextureDetail(int level) {
    // Level 7 becomes 2 and -3 becomes 0. An unchanged level skips the walk over all textures.
    if (level > 2) level = 2;
    if (level < 0) level = 0;
    if (m_TextureDetail.load() == level) return;
    std::lock_guard lock(m_Lock);
    m_TextureDetail.store(level);
    for (auto& [handle, resource] : m_Pools[kTexture])
        if (handle.Kind() != 50 && !resource->IsUnloaded()) resource->ApplyTextureDetail(level);
}

bool HalixResourceManager::IsNameRegistered(int set, const std::string& name) {
    if (set < 0 || set > 3) return false;
    std::lock_guard lock(g_NameSetLock);
    return g_NameSets[static_cast<size_t>(set)].count(name) != 0;
}

void HalixResourceManager::RegisterPartName(const std::string& name) {
    std::lock_guard lock(g_NameSetLock);
    g_NameSets[3].insert(name);
}

size_t HalixResourceManager::ResourceCount(Category c) const {
    std::lock_guard lock(m_Lock);
    return m_Pools[c].size();
}

// ---- budgets and trims ----

bool HalixResourceManager::SetBudgets(uint32_t common, uint32_t texture, uint32_t vertex, uint32_t sound) {
    // All four budgets are checked before anything changes. The first one below its minimum is
    // shown to the user and ends the process.
    const char* failure = nullptr;
    if (common < kMinCommonBudget)
        failure = "common memory buffer > 20 mega";
    else if (texture < kMinTextureBudget)
        failure = "texture buffer > 30 mega";
    else if (vertex < kMinVertexBudget)
        failure = "vertex buffer  > 10 mega";
    else if (sound < kMinSoundBudget)
        failure = "sound memory buffer > 10 mega";
    if (failure) {
        win32::MessageBox(nullptr, failure, "", MB_OK);
        win32::ExitProcess(0);
        return false;
    }
    std::lock_guard lock(m_Lock);
    // The resources themselves stay alive: whoever registered them still holds them.
    for (ResMap& pool : m_Pools) pool.clear();
    m_CommonUsage = 0;
    m_SoundUsage = 0;
    // The new category factories start their serials afresh, so their handles can equal old ones.
    // Clearing the maps together with the factory keeps such handles from clashing as duplicates.
    m_Factory.reset();
    m_Factory = std::make_unique<HalixResFactory>();
    m_Budget[kCommon] = common;
    TrimCommon();
    m_Budget[kTexture] = texture;
    TrimTexture();
    m_Budget[kVertex] = vertex;
    TrimVertex();
    m_Budget[kSound] = sound;
    TrimSound();
    return true;
}

void HalixResourceManager::ReportTooBig(uint32_t bytes) {
    if (bytes > kTooBig)
        HalixException(10, "Resource Too Big!", "no function info", kResManagerSource, __LINE__);
}

void HalixResourceManager::AddUsage(uint32_t resourceType, uint32_t bytes) {
    ReportTooBig(bytes);
    std::lock_guard lock(m_Lock);
    switch (CategoryOf(resourceType)) {
        case kSound:
            m_SoundUsage += bytes;
            break;
        case kCommon:
            // Common data counts double: 1,000 bytes add 2,000. ReleaseUsage and the sum in
            // TrimPass use the same factor and must change with it.
            m_CommonUsage += 2 * int64_t{bytes};
            break;
        default:
            break;
    }
}

void HalixResourceManager::ReleaseUsage(uint32_t resourceType, uint32_t bytes) {
    ReportTooBig(bytes);
    std::lock_guard lock(m_Lock);
    switch (CategoryOf(resourceType)) {
        case kSound:
            // Clamped so that releasing more than was counted, say 300 bytes from a usage of 200,
            // gives 0 and not a negative usage that would hide later growth.
            m_SoundUsage = std::max<int64_t>(0, m_SoundUsage - bytes);
            break;
        case kCommon:
            m_CommonUsage = std::max<int64_t>(0, m_CommonUsage - 2 * int64_t{bytes});
            break;
        default:
            break;
    }
}

uint64_t HalixResourceManager::GetUsage(Category c) const {
    std::lock_guard lock(m_Lock);
    int64_t v = 0;
    switch (c) {
        case kCommon:
            v = m_CommonUsage;
            break;
        case kSound:
            v = m_SoundUsage;
            break;
        case kTexture:
            v = TextureMemoryBytes.load();
            break;
        case kVertex:
            v = StaticVertexBufferBytes.load() + StaticIndexBufferBytes.load();
            break;
        default:
            break;
    }
    // The shared counters are signed and could dip below 0; cast directly, a negative value would
    // look like an enormous usage and set off trims.
    return v < 0 ? 0 : static_cast<uint64_t>(v);
}

uint32_t HalixResourceManager::GetBudget(Category c) const {
    std::lock_guard lock(m_Lock);
    return m_Budget[c];
}

bool HalixResourceManager::IsDirty(Category c) const {
    std::lock_guard lock(m_Lock);
    return m_Dirty[c];
}

ResHandle HalixResourceManager::GetResumePoint(Category c) const {
    std::lock_guard lock(m_Lock);
    return m_Resume[c];
}

float HalixResourceManager::GetTrimmedBytes() const {
    std::lock_guard lock(m_Lock);
    return m_TrimmedBytes;
}

void HalixResourceManager::ResetTrimmedBytes() {
    std::lock_guard lock(m_Lock);
    m_TrimmedBytes = 0.0f;
}

// Returns null only for an unknown handle. Any other result carries a reference the caller must
// release, even if the data could not be loaded.
HalixResource* HalixResourceManager::FindOrReloadResource(ResHandle handle) {
    std::lock_guard lock(m_Lock);
    HalixResource* resource = FindLocked(handle);
    if (!resource) return nullptr;
    resource->SetLastAccess(Now());
    if (resource->IsUnloaded()) {
        bool ok = resource->Recreate();
        if (!ok) {
            // One retry after freeing about 5 MB (0x500000) in the same category. This resource is
            // unloaded itself, so FreeMemory passes over it.
            FreeMemory(handle.Category(), 0x500000);
            ok = resource->Recreate();
        }
        if (!ok) {
            char text[1400];
            snprintf(text, sizeof text, "retry res  failed [path:%s][ResCnt:%d][Size:%d]",
                     resource->GetName().c_str(), resource->GetRefCount(),
                     static_cast<int>(resource->GetSize()));
            HalixException(10, text, "no function info", kResManagerSource, __LINE__);
            resource->AddRef();
            return resource;
        }
        AddUsage(handle.Category(), resource->GetSize());
    }
    // The reference must come before Trim; with a count of 0 the resource just loaded could be
    // unloaded again before the caller sees it.
    resource->AddRef();
    Trim(handle.Category());
    return resource;
}

void HalixResourceManager::FreeMemory(uint32_t resourceType, int32_t bytes) {
    std::lock_guard lock(m_Lock);
    int64_t sum = 0;
    int count = 0;
    // Walks in map order, not by age. Given 0x500000 bytes and resources of 2,000,000 each, it
    // stops after the third, when the sum of 6,000,000 passes 5,242,880. Evict must not remove
    // entries from this map.
    for (auto& [handle, resource] : m_Pools[CategoryOf(resourceType)]) {
        if (resource->IsUnloaded() || resource->GetRefCount() != 0) continue;
        ++count;
        // Read before Evict, since a derived class may change its size when it frees its data.
        uint32_t size = resource->GetSize();
        sum += size;
        resource->Evict();
        ReleaseUsage(handle.Category(), size);
        if (sum > bytes || count > 200) break;
    }
}

bool HalixResourceManager::Trim(uint32_t resourceType) {
    return TrimPass(CategoryOf(resourceType));
}

bool HalixResourceManager::TrimPass(Category c) {
    std::lock_guard lock(m_Lock);
    // Being within budget counts as success. A clean flag means an earlier walk fell short of its
    // threshold, so walking again is pointless until a release marks the category dirty.
    if (GetUsage(c) <= m_Budget[c] || !m_Dirty[c]) return true;

    const bool twice = c == kCommon;
    // The size of one batch, not the distance to the budget. With unused textures of 6,000,000
    // bytes each, the walk stops at the third, when the sum reaches 18,000,000.
    const double threshold = c == kTexture ? 15000000.0 : 10000000.0;
    ResMap& pool = m_Pools[c];

    // Continues where the last pass stopped, so successive passes move through the category and do
    // not rescan its front.
    auto it = m_Resume[c].IsNull() ? pool.begin() : pool.find(m_Resume[c]);
    // Least recently used on top.
    auto newerFirst = [](HalixResource* a, HalixResource* b) { return a->IsNewerThan(*b); };
    std::vector<HalixResource*> heap;
    uint64_t sum = 0;
    bool reached = false;
    int visited = 0;
    for (; it != pool.end() && visited < kMaxVisited; ++it, ++visited) {
        HalixResource* r = it->second;
        if (r->IsUnloaded() || r->GetRefCount() != 0) continue;
        heap.push_back(r);
        // The comparator ranks newer as smaller, and a standard heap keeps its largest element on
        // top. With access times 300, 100 and 200, the one from 100 is popped first.
        std::push_heap(heap.begin(), heap.end(), newerFirst);
        sum += twice ? 2 * uint64_t{r->GetSize()} : r->GetSize();
        if (static_cast<double>(sum) >= threshold) {
            reached = true;
            break;
        }
    }
    // After a full batch this is the last resource collected, which the next pass skips if it is
    // unloaded by then. After the visit limit it is the first one not yet seen.
    m_Resume[c] = it == pool.end() ? ResHandle::Null() : it->first;

    // ReleaseUsage only looks at the category behind the type, so one representative type serves
    // for each.
    const uint32_t releaseType = c == kCommon ? 10 : c == kVertex ? 20 : c == kTexture ? 50 : 60;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), newerFirst);
        HalixResource* r = heap.back();
        heap.pop_back();
        std::lock_guard resourceLock(r->GetLock());
        // A reference taken outside the manager lock since the walk keeps the resource.
        if (r->GetRefCount() != 0) continue;
        uint32_t size = r->GetSize();
        r->Unload();
        // Usage is given back only if the data is really gone; an Unload that left it in place
        // must not lower the count.
        if (r->IsUnloaded()) {
            ReportTooBig(size);
            ReleaseUsage(releaseType, size);
        }
    }
    if (c == kTexture || c == kVertex) m_TrimmedBytes += static_cast<float>(sum);
    // The walk ran out of entries or visits before filling a batch. The flag is cleared so that
    // later calls return at once until ReleaseResource sets it again.
    if (!reached) {
        m_Dirty[c] = false;
        return false;
    }
    return true;
}
