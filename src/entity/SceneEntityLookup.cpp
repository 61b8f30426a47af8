/*
 * Asks the scene graph for the entity under an identity and narrows it with dynamic_cast, so an
 * entity of another class comes back as null. The two lookups differ only in the class they cast
 * to.
 */
#include "entity/SceneEntityLookup.h"

#include "entity/EntityObjectClass.h"
#include "entity/NetEntityClass2.h"
#include "world/SceneGraphClass.h"

EntityObjectClass* FindSceneEntity(const HalixID2& id) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph == nullptr || id.IsNull()) return nullptr;
    return dynamic_cast<EntityObjectClass*>(graph->FindEntity(id));
}

NetEntityClass2* FindSceneNetEntity(const HalixID2& id) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph == nullptr || id.IsNull()) return nullptr;
    return dynamic_cast<NetEntityClass2*>(graph->FindEntity(id));
}
