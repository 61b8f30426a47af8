#pragma once
// The live entities of one group of the scene graph: lookups by identity, type word or serial, the
// per-frame update in map order and the collection of entities that reached the removal state. The
// scene graph owns eight and is the only registry of entities.
// The scene graph sets NPC quest marks and statue status, the guild data the players' guild names.
// With the aura pass (the player manager) the receivers standing within a source's aura radius get
// their in-aura flag set; every server-driven entity's frame step clears it first.
#include <cstdint>
#include <map>
#include <vector>

#include "core/HalixID2.h"

class SceneGraphEntity;

// Entities by 64-bit identity in one flat table (linear probing, at most half full): a lookup reads
// one or two adjacent slots where a node-based map reads three scattered lines.
class EntityIdIndex {
public:
    SceneGraphEntity* Find(uint64_t key) const;
    void Set(uint64_t key, SceneGraphEntity* entity);
    void Erase(uint64_t key);
    void Clear();
    size_t Size() const { return m_Count; }

private:
    struct Slot {
        uint64_t key = 0;
        SceneGraphEntity* entity = nullptr;  // null: free
    };
    size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> m_Shift); }
    void Grow();

    std::vector<Slot> m_Slots;
    size_t m_Count = 0;
    int m_Shift = 64;
};

class EntityManagerClass {
public:
    static constexpr uint32_t kRemovalState = 0x80003;
    using Map = std::map<HalixID2, SceneGraphEntity*>;

    EntityManagerClass() = default;
    EntityManagerClass(const EntityManagerClass&) = delete;
    EntityManagerClass& operator=(const EntityManagerClass&) = delete;

    // A second entity under a registered identity is reported and left out.
    void AddEntity(SceneGraphEntity* entity);
    // Reports an identity that is not registered.
    void RemoveEntity(HalixID2 id);
    SceneGraphEntity* FindEntity(const HalixID2& id) const;
    SceneGraphEntity* FindByTypeWord(uint32_t typeWord) const;
    SceneGraphEntity* FindBySerial(uint32_t serial) const;
    // Entities already in the removal state are only collected; the others run their frame update,
    // then, with the aura pass, the in-aura flags are set.
    void UpdateAll(bool auraPass);
    const std::vector<SceneGraphEntity*>& GetRemovalList() const { return m_Removal; }
    size_t Count() const { return m_Entities.size(); }
    const Map& Entities() const { return m_Entities; }
    // Forgets every entity without releasing any (their owner does).
    void Clear() {
        m_Entities.clear();
        m_Index.Clear();
    }

private:
    static uint64_t IndexKey(const HalixID2& id) { return static_cast<uint64_t>(id.m_Type) << 32 | id.m_ID; }

    Map m_Entities;
    // The same entities hashed by identity: a frame looks entities up many times each, the map keeps the
    // order.
    EntityIdIndex m_Index;
    std::vector<SceneGraphEntity*> m_Removal;
    // The identities walked by UpdateAll, kept to reuse the storage.
    std::vector<HalixID2> m_Snapshot;
};
