#pragma once
// The live entities of one group: lookups by identity, type word or serial, the per-frame update
// in map order and the collection of entities that reached the removal state.
// Minimal for now: no aura pass, quest marks, statue status or guild names (the skill, NPC,
// statue and guild issues add them).
#include <cstdint>
#include <map>
#include <vector>

#include "core/HalixID2.h"

class EntityObjectClass;

class EntityManagerClass {
public:
    EntityManagerClass() = default;
    // Releases every entity still held to the factory.
    ~EntityManagerClass();
    EntityManagerClass(const EntityManagerClass&) = delete;
    EntityManagerClass& operator=(const EntityManagerClass&) = delete;

    void AddEntity(EntityObjectClass* entity);
    void RemoveEntity(HalixID2 id);
    EntityObjectClass* FindEntity(const HalixID2& id) const;
    EntityObjectClass* FindByTypeWord(uint32_t typeWord) const;
    EntityObjectClass* FindBySerial(uint32_t serial) const;
    void UpdateAll(bool auraPass);
    const std::vector<EntityObjectClass*>& GetRemovalList() const { return m_Removal; }
    size_t Count() const { return m_Entities.size(); }

private:
    std::map<HalixID2, EntityObjectClass*> m_Entities;
    std::vector<EntityObjectClass*> m_Removal;
};
