/*
 * Shares Direct3D buffers between polygon parts with equal geometry. A shape is stored under one
 * id in two maps: its buffers and hold count in m_Entries, its geometry record in the key map of
 * its kind. A caller looks for a record with a Find method, takes a hold on a hit through
 * AcquireBuffers, or hands over new buffers through a Register method, and gives the hold back
 * with Release. Sweep later removes what is unheld. Code that adds or removes an entry must treat
 * its key the same way, or lookups and counts drift apart.
 */
#include "effect/polygon/PolyDataCache.h"

#include "core/ClientLog.h"
#include "effect/EffectTimer.h"
#include "platform/d3d9/D3D9.h"

namespace {

// The one clock for both the lastUse stamps and the sweep, so the two can be compared directly.
float Now() {
    return static_cast<float>(EffectTimer::Now());
}

// A linear scan in id order: the first key that matches and still has an entry wins. The key maps
// are ordered by id, not by geometry, so the cost grows with the number of shapes of that kind.
template <class Key, class Match>
PolyData* FindIn(const std::map<uint32_t, Key>& keys,
                 const std::map<uint32_t, std::unique_ptr<PolyData>>& entries, Match match) {
    for (const auto& [id, key] : keys) {
        if (!match(key)) continue;
        auto it = entries.find(id);
        if (it != entries.end()) return it->second.get();
    }
    return nullptr;
}

}  // namespace

// Gives up the one COM reference the cache took over at registration. Either pointer may be null.
PolyData::~PolyData() {
    if (vertexBuffer) vertexBuffer->Release();
    if (indexBuffer) indexBuffer->Release();
}

PolyDataCache::PolyDataCache() {
    s_pInstance = this;
}

// Frees every entry whatever its refCount, so buffers handed out by AcquireBuffers must no longer
// be in use. The static pointer is cleared only if it still names this object, which leaves a
// later cache's registration alone.
PolyDataCache::~PolyDataCache() {
    m_Cylinders.clear();
    m_Quads.clear();
    m_Ellipses.clear();
    m_Entries.clear();
    if (s_pInstance == this) s_pInstance = nullptr;
}

PolyData* PolyDataCache::FindCylinder(const SEP_DATA_Cylinder& k) const {
    return FindIn(m_Cylinders, m_Entries, [&k](const SEP_DATA_Cylinder& e) {
        // Floats are compared exactly, so only records with identical values share buffers. Each
        // field BuildCylinderVertices reads has to be compared here; a field left out would give a
        // part another shape's vertices.
        return e.SubDivision == k.SubDivision && e.BottomRadius == k.BottomRadius &&
               e.TopRadius == k.TopRadius && e.Height == k.Height &&
               e.AdjustFactorCreationYPos == k.AdjustFactorCreationYPos && e.MapingMethod == k.MapingMethod &&
               e.height_tiling_ratio == k.height_tiling_ratio &&
               e.width_tiling_ratio == k.width_tiling_ratio &&
               (e.TopRadius > e.BottomRadius) == (k.TopRadius > k.BottomRadius);
    });
}

// SpinSpeed and FacingMode are left out because BuildQuadVertices uses only the two sizes. Quads
// that spin or face differently can therefore share buffers.
PolyData* PolyDataCache::FindQuad(const SEP_DATA_Quad& k) const {
    return FindIn(m_Quads, m_Entries,
                  [&k](const SEP_DATA_Quad& e) { return e.Width == k.Width && e.Height == k.Height; });
}

PolyData* PolyDataCache::FindEllipse(const SEP_DATA_Ellipse& k) const {
    return FindIn(m_Ellipses, m_Entries, [&k](const SEP_DATA_Ellipse& e) {
        return e.RingNO == k.RingNO && e.DivisionNO == k.DivisionNO && e.size_x == k.size_x &&
               e.size_y == k.size_y && e.size_z == k.size_z && e.SEP_ELLIPSE_TYPE == k.SEP_ELLIPSE_TYPE;
    });
}

// Adds a hold and restarts the keep time. The buffers are handed out without AddRef, so they are
// borrowed: they last as long as the hold, which Release must end once. A null entry leaves the
// outputs untouched, and any output pointer may be null.
void PolyDataCache::AcquireBuffers(PolyData* entry, IDirect3DVertexBuffer9** vertexBuffer,
                                   IDirect3DIndexBuffer9** indexBuffer, uint32_t* vertexCount,
                                   uint32_t* triangleCount) {
    if (!entry) return;
    ++entry->refCount;
    entry->lastUse = Now();
    if (vertexBuffer) *vertexBuffer = entry->vertexBuffer;
    if (indexBuffer) *indexBuffer = entry->indexBuffer;
    if (vertexCount) *vertexCount = entry->vertexCount;
    if (triangleCount) *triangleCount = entry->triangleCount;
}

// Compares addresses without reading through the argument, so null or an entry already swept
// matches nothing. lastUse is not renewed here: the keep time runs from the last acquisition, not
// from the release.
void PolyDataCache::Release(PolyData* entry) {
    // Only an entry of this cache: a stale pointer is never written through.
    for (const auto& [id, held] : m_Entries) {
        if (held.get() == entry) {
            --entry->refCount;
            return;
        }
    }
}

// Shared tail of the three public Register methods, which add the key afterwards. The new entry
// starts with refCount 1, so the registering caller already holds it and must not acquire it again
// for the same use.
PolyData* PolyDataCache::Register(uint32_t kind, IDirect3DVertexBuffer9* vertexBuffer,
                                  IDirect3DIndexBuffer9* indexBuffer, uint32_t vertexCount,
                                  uint32_t triangleCount, uint32_t* id) {
    // The entry takes the buffers before the size check, so ownership has passed to the cache on
    // both outcomes.
    auto entry = std::make_unique<PolyData>();
    entry->kind = kind;
    entry->lastUse = Now();
    entry->vertexBuffer = vertexBuffer;
    entry->indexBuffer = indexBuffer;
    entry->vertexCount = vertexCount;
    entry->triangleCount = triangleCount;
    // This check also lets the id search below end: ids run from 0 to kMaxEntries - 1, and with
    // fewer entries than that at least one is free.
    if (m_Entries.size() >= kMaxEntries) {
        ClientLogOnce("effects.polydata.full", "effects: the shape cache holds %u shapes; no more are shared",
                      kMaxEntries);
        return nullptr;  // the entry releases the buffers
    }
    // A wrapped counter steps over the ids still in use.
    uint32_t next = m_IdCounter++ % kMaxEntries;
    while (m_Entries.count(next)) next = m_IdCounter++ % kMaxEntries;
    *id = next;
    // Taken before the move, which empties entry. The pointer stays valid while other entries come
    // and go, because the map holds the PolyData by unique_ptr.
    PolyData* raw = entry.get();
    m_Entries.emplace(next, std::move(entry));
    return raw;
}

PolyData* PolyDataCache::RegisterCylinderBuffers(const SEP_DATA_Cylinder& key, IDirect3DVertexBuffer9* vb,
                                                 IDirect3DIndexBuffer9* ib, uint32_t vertexCount,
                                                 uint32_t triangleCount) {
    uint32_t id = 0;
    PolyData* entry = Register(PolyData::kCylinder, vb, ib, vertexCount, triangleCount, &id);
    // The key is stored only on success; after a refusal id was never written and a key would
    // point at no entry.
    if (entry) m_Cylinders.emplace(id, key);
    return entry;
}

PolyData* PolyDataCache::RegisterQuadBuffers(const SEP_DATA_Quad& key, IDirect3DVertexBuffer9* vb,
                                             IDirect3DIndexBuffer9* ib, uint32_t vertexCount,
                                             uint32_t triangleCount) {
    uint32_t id = 0;
    PolyData* entry = Register(PolyData::kQuad, vb, ib, vertexCount, triangleCount, &id);
    if (entry) m_Quads.emplace(id, key);
    return entry;
}

PolyData* PolyDataCache::RegisterEllipseBuffers(const SEP_DATA_Ellipse& key, IDirect3DVertexBuffer9* vb,
                                                IDirect3DIndexBuffer9* ib, uint32_t vertexCount,
                                                uint32_t triangleCount) {
    uint32_t id = 0;
    PolyData* entry = Register(PolyData::kEllipse, vb, ib, vertexCount, triangleCount, &id);
    if (entry) m_Ellipses.emplace(id, key);
    return entry;
}

void PolyDataCache::GetMapSizes(int* cylinders, int* quads, int* ellipses) const {
    if (cylinders) *cylinders = static_cast<int>(m_Cylinders.size());
    if (quads) *quads = static_cast<int>(m_Quads.size());
    if (ellipses) *ellipses = static_cast<int>(m_Ellipses.size());
}

void PolyDataCache::Sweep() {
    const float now = Now();
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        const PolyData& entry = *it->second;
        // With a last acquisition at 100 s, an unheld entry survives a sweep at 110 s and goes at
        // 110.5 s. One held for a minute and then released can go at the very next sweep.
        if (entry.refCount > 0 || !(now > entry.lastUse + kKeepSeconds)) {
            ++it;
            continue;
        }
        // The key goes first, while the iterator and the entry's kind can still be read.
        if (entry.kind == PolyData::kCylinder)
            m_Cylinders.erase(it->first);
        else if (entry.kind == PolyData::kQuad)
            m_Quads.erase(it->first);
        else
            m_Ellipses.erase(it->first);
        it = m_Entries.erase(it);
    }
}
