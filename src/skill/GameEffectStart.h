#pragma once
// The client's starts and stops of game effects on an entity's effect list. Entry starts hand back a
// handle: high 16 bits the entry's effect id (entity kinds 7, 8 and 9 add 10000, 10001, 10002), low 16
// bits a running number below 10000; -1 when nothing started.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/D3DXMath.h"
#include "skill/GameEffectTable.h"

class CEntityScriptTable;
class EffectInstance;
class EntityEffectList;

int32_t CreateEntityGameEffect(void* owner, int32_t kind, GameEffectEntry entry, EntityEffectList* list,
                               int32_t param1 = 0, int32_t param2 = 0);
int32_t CreatePositionGameEffect(float x, float y, float z, int32_t kind, GameEffectEntry entry,
                                 EntityEffectList* list);
// The accepted instance (the list owns it), or null when out of sight or not started.
EffectInstance* CreatePositionEffectIfVisible(float x, float y, float z, int32_t kind, GameEffectEntry entry,
                                              EntityEffectList* list);
// The new running number, or -1. The instance's handle stays 0.
int32_t CreateNamedEffect(void* owner, int32_t kind, const char* name, EntityEffectList* list);
// The effect an effect object's script names (kind-12 type words only, with a non-zero effect switch),
// started as by name. The entity id is not used.
int32_t CreateEntityScriptEffect(void* entity, int32_t kind, const CEntityScriptTable* scripts,
                                 uint32_t typeWord, uint32_t entityId, EntityEffectList* list);
// The offset (owner to the beam's far end) belongs to this start's instance only: the shared template
// is left as it is, so other starts of it are not moved.
void CreateEntityEffectWithOffset(void* owner, int32_t kind, const D3DXVECTOR3& offset,
                                  const std::string& name, EntityEffectList* list);
// handle -1 stops all; group compares the high 16 bits only. Non-zero for a null list.
int StopGameEffect(EntityEffectList* list, int32_t handle, bool group);

// The handle counter, for the tests and the console.
uint32_t GetGameEffectCounter();
void SetGameEffectCounter(uint32_t value);

void CollectEffectTemplateNames(std::vector<std::string>* names);
