/*
 * Gives a warp its three steps, meant to run in order: load the area, drop the point to the
 * ground, place the entity. The point is shared by reference, so the drop must come before the
 * placement.
 */
#include "entity/WarpPlacement.h"

#include "entity/ActorCacheManager.h"
#include "entity/NetEntityClass2.h"
#include "world/HalixWorldClass.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"

void LoadWarpArea(const D3DXVECTOR3& destination) {
    ActorCacheManager* cache = ActorCacheManager::GetInstance();
    if (cache) cache->SuspendLoading(true, true);
    if (HalixWorldClass* world = HalixWorldClass::GetInstance())
        world->LoadAreaAt(destination.x, destination.y, destination.z, 0);
    // Pairs with the hold above; without it model loading would stay suspended after the warp.
    if (cache) cache->SuspendLoading(false, true);
}

void DropWarpDestination(const HalixID2& excluded, D3DXVECTOR3* destination, int probe) {
    PhysicsClass* physics = PhysicsClass::GetInstance();
    if (!physics || !destination) return;
    // The call needs somewhere to put the ground normal, which is not used here.
    D3DXVECTOR3 normal(0.0f, 0.0f, 0.0f);
    physics->GetGroundHeight(excluded, destination, &normal, probe);
}

void PlaceWarpedEntity(NetEntityClass2* entity, const D3DXVECTOR3& destination) {
    if (!entity) return;
    // Without a scene graph only the move target is set.
    entity->SetMoveTarget(destination, 0, 1);
    if (SceneGraphClass* scene = SceneGraphClass::GetInstance())
        scene->SetEntityPosition(entity, destination.x, destination.y, destination.z);
}
