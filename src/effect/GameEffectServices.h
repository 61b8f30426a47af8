#pragma once
// The hub's effect services over the effect engine: named effects started on an entity's effect list,
// stopped, and the registered lists drawn once a frame.
#include <cstdint>
#include <functional>

#include "core/ServiceHub.h"

class EntityEffectList;

class GameEffectServices final : public EffectServices {
public:
    // The entity's effect list; the entities' library answers it (null when the entity has none).
    using ListOf = std::function<EntityEffectList*(EntityObjectClass*)>;

    explicit GameEffectServices(ListOf listOf) : m_ListOf(std::move(listOf)) {}

    void CreateNamedEffect(EntityObjectClass* entity, const char* name) override;
    void StopAllEffects(EntityObjectClass* entity) override;
    void RenderEffects() override;

    // The running number of the last start by name (0 to 9999), or -1 when it failed.
    int32_t StartNamedEffect(EntityObjectClass* entity, int32_t kind, const char* name);

private:
    ListOf m_ListOf;
    uint32_t m_Counter = 0;
};
