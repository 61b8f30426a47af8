/*
 * Connects the scene graph to the entity factory: the hooks read a record's key and position and
 * create entities from it, and the releaser takes them back. The factory is captured by reference,
 * so it must outlive both the hooks and the releaser. The hooks are reached through the class,
 * while the releaser belongs to the one graph passed in.
 */
#include "entity/SceneGraphEntityHooks.h"

#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "entity/EntityAppearance.h"
#include "entity/EntityObjectClass.h"
#include "world/SceneGraphClass.h"

void InstallSceneGraphEntityHooks(CEntityFactory& factory, SceneGraphClass& graph) {
    SceneGraphHooks& hooks = SceneGraphClass::Hooks();
    hooks.recordKey = [](const EntityCreateInfo& record) { return record.m_ID; };
    // Hands out a pointer into the record itself, valid only as long as the record is.
    hooks.recordPosition = [](EntityCreateInfo& record) { return &record.m_Position; };
    hooks.createFromServerRecord = [&factory](EntityCreateInfo& record, const GR_NewEntityItem* items) {
        return static_cast<SceneGraphEntity*>(factory.CreateWorldEntity(&record, items));
    };
    // The local player is registered by AddLocalPlayer itself, after the camera is attached.
    hooks.createLocalPlayer = [&factory](EntityCreateInfo& record) -> SceneGraphEntity* {
        // The pool is chosen by the kind in the record's identity. When it gives no entity, the
        // hook returns null and nothing is set up.
        EntityObjectClass* e = factory.AllocFromPool(SceneGraphEntity::KindOf(record.m_ID));
        if (e == nullptr) return nullptr;
        // The character's looks before the set-up, which may dress a model at once.
        ApplyCharacterLook(dynamic_cast<CPlayer*>(e), record);
        e->Setup(&record.m_ID, record.m_Name.c_str(), &record.m_Position, &record.m_Rotation, &record.m_Scale,
                 1, record.m_InitialState);
        return e;
    };
    // An entity that is not an EntityObjectClass is not handed to the factory.
    graph.SetEntityReleaser([&factory](SceneGraphEntity* e) {
        if (auto* object = dynamic_cast<EntityObjectClass*>(e)) factory.ReleaseEntity(object);
    });
}
