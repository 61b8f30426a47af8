/*
 * Keeps one group's entities in an ordered map for walking and in a flat hash table for lookups by
 * identity; adding and removing change both, so the two must stay in step. A frame update walks a
 * copy of the identities and looks each one up again before touching it, because handlers may
 * change the group meanwhile. Entities in the removal state go to a list for the owner, the rest
 * run their update. The optional aura pass then tests the listed receivers against the listed
 * sources by distance.
 */
#include "world/EntityManagerClass.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>

#include "core/CBugReport.h"
#include "core/HalixException.h"
#include "world/SceneGraphClass.h"

SceneGraphEntity* EntityIdIndex::Find(uint64_t key) const {
    // An empty table has a shift of 64, which is undefined on a 64-bit value, so Home must not run
    // before Grow has set the size.
    if (m_Slots.empty()) return nullptr;
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        const Slot& s = m_Slots[i];
        // A free slot proves the key absent: Set fills the first free slot of a run and Erase
        // closes its holes.
        if (!s.entity) return nullptr;
        if (s.key == key) return s.entity;
    }
}

// A null entity marks a free slot, so it cannot be stored and means erase instead.
void EntityIdIndex::Set(uint64_t key, SceneGraphEntity* entity) {
    if (!entity) {
        Erase(key);
        return;
    }
    // Growing first keeps at least half the slots free, so every probe ends: with 64 slots, the
    // 33rd key doubles the table.
    if ((m_Count + 1) * 2 > m_Slots.size()) Grow();
    const size_t mask = m_Slots.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        Slot& s = m_Slots[i];
        if (!s.entity) {
            s = {key, entity};
            ++m_Count;
            return;
        }
        if (s.key == key) {
            s.entity = entity;
            return;
        }
    }
}

void EntityIdIndex::Erase(uint64_t key) {
    if (m_Slots.empty()) return;
    const size_t mask = m_Slots.size() - 1;
    size_t i = Home(key);
    while (m_Slots[i].entity && m_Slots[i].key != key) i = (i + 1) & mask;
    if (!m_Slots[i].entity) return;
    // Later slots of the run move back into the hole unless their home lies after it, so no probe
    // stops short of its key.
    for (size_t j = (i + 1) & mask; m_Slots[j].entity; j = (j + 1) & mask) {
        const size_t home = Home(m_Slots[j].key);
        // Distances wrap with the mask. With the hole at 5 and an entry at 7, home 5 gives 2 >= 2
        // and moves it; home 6 gives 1 >= 2 and leaves it, since a probe from 6 never crosses the
        // hole.
        if (((j - home) & mask) >= ((j - i) & mask)) {
            m_Slots[i] = m_Slots[j];
            i = j;
        }
    }
    m_Slots[i] = Slot{};
    --m_Count;
}

void EntityIdIndex::Clear() {
    m_Slots.clear();
    m_Count = 0;
    m_Shift = 64;
}

void EntityIdIndex::Grow() {
    std::vector<Slot> old = std::move(m_Slots);
    // Sizes stay powers of two, as the masks require. For 64 slots the shift is 58, leaving the
    // top six bits as an index of 0 to 63.
    const size_t size = old.empty() ? 64 : old.size() * 2;
    m_Slots.assign(size, Slot{});
    m_Shift = 64 - std::countr_zero(size);
    m_Count = 0;
    for (const Slot& s : old)
        if (s.entity) Set(s.key, s.entity);
}

void EntityManagerClass::AddEntity(SceneGraphEntity* e) {
    if (!e) return;
    auto [it, inserted] = m_Entities.emplace(e->GetSceneKey(), e);
    if (inserted) {
        m_Index.Set(IndexKey(e->GetSceneKey()), e);
        return;
    }
    char body[512];
    const D3DXVECTOR3& p = e->GetScenePosition();
    const HalixID2& id = e->GetSceneKey();
    // The name is data, never a format.
    std::snprintf(body, sizeof(body), "Type:%x, Id:%x,  Name:%s,   x:%f,  y:%f,  z:%f", id.m_Type, id.m_ID,
                  e->GetSceneName(), p.x, p.y, p.z);
    SendBugReport(302, "Entity Duplicate!", body);
    HalixException error(10, "Entity Duplicate!", "no function info");
}

void EntityManagerClass::RemoveEntity(HalixID2 id) {
    // The identity is a copy, so it stays usable for the index even if the caller passed the key
    // of the erased map node.
    if (m_Entities.erase(id)) {
        m_Index.Erase(IndexKey(id));
        return;
    }
    char body[96];
    std::snprintf(body, sizeof(body), "RemoveEntity Error %d : %d\n", id.m_Type, id.m_ID);
    SendBugReport(302, "EntityManagerClass::RemoveEntity Error!", body);
    HalixException error(10, "Entity Not Exist!", "no function info");
}

SceneGraphEntity* EntityManagerClass::FindEntity(const HalixID2& id) const {
    return m_Index.Find(IndexKey(id));
}

SceneGraphEntity* EntityManagerClass::FindByTypeWord(uint32_t typeWord) const {
    for (const auto& [id, e] : m_Entities)
        if (id.m_Type == typeWord) return e;
    return nullptr;
}

SceneGraphEntity* EntityManagerClass::FindBySerial(uint32_t serial) const {
    for (const auto& [id, e] : m_Entities)
        if (id.m_ID == serial) return e;
    return nullptr;
}

namespace {
// The aura pass counts at most this many receivers and sources a frame; later ones are left out.
constexpr size_t kAuraListCount = 149;

struct AuraList {
    std::array<HalixID2, kAuraListCount> ids;
    std::array<SceneGraphEntity*, kAuraListCount> entities{};
    size_t count = 0;
    void Add(const HalixID2& id) {
        if (count < kAuraListCount) ids[count++] = id;
    }
};

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Entities looked up again: a handler may have removed one after it was listed.
size_t Resolve(const EntityManagerClass& manager, AuraList& list) {
    size_t n = 0;
    for (size_t i = 0; i < list.count; ++i)
        if (SceneGraphEntity* e = manager.FindEntity(list.ids[i])) list.entities[n++] = e;
    return n;
}
}  // namespace

void EntityManagerClass::UpdateAll(bool auraPass) {
    // Pointers from the previous call are dropped here, so the removal list holds for one update
    // only.
    m_Removal.clear();
    m_Removal.shrink_to_fit();
    // The lists are static and shared by all managers, so one update must finish before another
    // starts.
    static AuraList s_Receivers, s_Sources;
    s_Receivers.count = 0;
    s_Sources.count = 0;
    // Handlers may add or remove entities while they run: walk a snapshot of the identities.
    m_Snapshot.clear();
    m_Snapshot.reserve(m_Entities.size());
    for (const auto& [id, e] : m_Entities) m_Snapshot.push_back(id);
    for (const HalixID2& id : m_Snapshot) {
        SceneGraphEntity* e = FindEntity(id);
        if (!e) continue;
        if (e->GetSceneState() == kRemovalState) {
            m_Removal.push_back(e);
            continue;
        }
        e->SceneFrameUpdate();
        // The update may have removed this very entity, so the pointer is fetched again before its
        // roles are read.
        if (!auraPass || !(e = FindEntity(id))) continue;
        const uint32_t roles = e->GetSceneAuraRoles();
        if (roles & SceneGraphEntity::kAuraReceiver) s_Receivers.Add(id);
        if (roles & SceneGraphEntity::kAuraSource) s_Sources.Add(id);
    }
    if (!auraPass || s_Receivers.count == 0 || s_Sources.count == 0) return;
    const size_t receivers = Resolve(*this, s_Receivers);
    const size_t sources = Resolve(*this, s_Sources);
    for (size_t b = 0; b < sources; ++b) {
        SceneGraphEntity* source = s_Sources.entities[b];
        const float radius = source->GetSceneAuraRadius();
        if (!std::isfinite(radius)) continue;
        for (size_t a = 0; a < receivers; ++a) {
            SceneGraphEntity* receiver = s_Receivers.entities[a];
            // The edge counts as inside: an offset of (3, 4, 0) is in a radius of 5.
            if (Distance(receiver->GetScenePosition(), source->GetScenePosition()) <= radius)
                receiver->SetSceneInAura();
        }
    }
}
