/*
 * Hands out one shared hook table, built on first use, and reads a move speed from monster scripts
 * only.
 */
#include "entity/EntityKindHooks.h"

#include "tables/EntityScript.h"

EntityKindHooks& GetEntityKindHooks() {
    static EntityKindHooks s_Hooks;
    return s_Hooks;
}

int16_t GetTemplateMoveSpeed(const EntityScript* script) {
    if (const auto* monster = dynamic_cast<const MonsterScript*>(script))
        return static_cast<int16_t>(monster->m_Word108);
    return 0;
}
