#pragma once
// The faces of nearby model collisions (bridges, decks, platforms) that take an actor's projected shadow
// besides the terrain.
#include <vector>

#include "platform/d3d9/D3DXMath.h"
#include "render/HalixShadowClass.h"

class SceneGraphClass;
class SceneGraphEntity;

// How far from the caster, on every axis, a face may lie and still take its shadow.
constexpr float kShadowReceiverReach = 200.0f;

// Replaces out with the upward faces (at most 45 degrees off) of the loaded model collisions within reach
// of position, as whole triangles: corners relative to eye and one unit up, each with the face's normal and
// white. The caster's own collision is left out.
void GatherShadowReceiverFaces(SceneGraphClass& graph, const SceneGraphEntity* caster,
                               const D3DXVECTOR3& position, const D3DXVECTOR3& eye,
                               std::vector<HalixShadowVertex>* out);
