#pragma once
// The steps every warp of the local player shares: the world around the destination is loaded with
// model loading held, the destination is put on the ground, and the player is placed there.
#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"

class NetEntityClass2;

// Holds model loading until the loader queue is empty, loads the area at the point, releases loading.
void LoadWarpArea(const D3DXVECTOR3& destination);
// Drops the point onto the ground below (a ray from probe units above it; nearly every warp probes 100),
// the entity of the key excluded.
void DropWarpDestination(const HalixID2& excluded, D3DXVECTOR3* destination, int probe = 100);
// Makes the point the entity's move target (mode 1) and moves it there in the scene graph.
void PlaceWarpedEntity(NetEntityClass2* entity, const D3DXVECTOR3& destination);
