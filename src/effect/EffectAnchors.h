#pragma once
// Where an effect's owner, its bones and the reserved anchor names ("UFO_bone", "Struck_bone",
// "Target_bone", "HitPos" and their variants) are, asked of the game's effect extern module.
#include <cstdint>
#include <string>

#include "platform/d3d9/D3DXMath.h"

class EffectInstance;
class HalixActorInst;

// The owner kind of an effect that follows a flying object.
constexpr int32_t kEffectOwnerFlyingObject = 1;
// The owner kind of an effect placed at a point of the world: its instance holds the position.
constexpr int32_t kEffectOwnerWorldPosition = 3;

// target: the entity the effect aims at, or null.
bool GetEffectBonePosition(void* entity, const std::string& bone, D3DXVECTOR3* out, void* target);
bool GetEffectObjectPosition(void* entity, int32_t ownerKind, D3DXVECTOR3* out);
void GetEffectObjectAngle(void* entity, int32_t ownerKind, D3DXVECTOR3* out);
// Always true: the zero vector when there is no actor or the actor lacks the bone.
bool GetActorBonePosition(HalixActorInst* actor, void* entity, const std::string& bone, D3DXVECTOR3* out);
// The instance's target as it stands now: null when it has none or it has left the world.
void* GetEffectTarget(const EffectInstance* instance);
