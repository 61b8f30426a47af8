/*
 * Builds a complete entity setup in its constructor and takes the process-wide parts of it down
 * again in its destructor. Scripts and animation names are registered first, then the graph member
 * becomes the global scene graph and is hooked to the factory. Tests then create entities with Add
 * or AddLocalPlayer, which send an EntityCreateInfo through the graph, and read results back
 * through Playing and Looping. The scene graph instance, hook structs, feature switches and script
 * table are shared by the whole process, so anything new the constructor or a test sets there
 * needs a matching reset in the destructor.
 */
#pragma once
// A small world for the entity-kind tests: scripts for a player, monsters, NPCs and ground items, a
// fake model layer with loading suspended (actors load at once), a scene graph the factory creates
// into, and a router for entity messages. Hooks installed by a test are reset when it ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "entity/ActorCacheManager.h"
#include "entity/CD3DTextureDeleter.h"
#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityKinds.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/SceneGraphEntityHooks.h"
#include "support/EntityModelBase.h"
#include "support/FakeActorModel.h"
#include "support/FlatEntityWorld.h"
#include "support/ManualClock.h"
#include "tables/AnimationNameTable.h"
#include "tables/CEntityScriptTable.h"
#include "world/SceneGraphClass.h"

namespace testsupport {

struct KindWorld : ::testing::Test, EntityModelBase {
    KindWorld() : EntityModelBase(16) {
        for (uint32_t type : {0x30100u, 0x30200u, 0x30880u, 0x38080u, 0xB0000u, 0xB0001u, 0xB0023u})
            AddScript(type);
        AddModelScript<MonsterScript>(0x40001, "model_4", [](MonsterScript& s) { s.m_Word108 = 120; });
        AddModelScript<MonsterScript>(0x330001, "model_51", [](MonsterScript& s) { s.m_Word108 = 30; });
        AddModelScript<NpcScript>(0x50001, "model_5", [](NpcScript& s) {
            s.m_Text2 = "Smith";
            s.m_Text180 = "Sells blades";
            s.m_FunctionCode = 0x101;
            s.m_Byte237 = 0;
        });
        // Without a table instance the names are skipped and the rest of the setup still runs.
        if (AnimationNameTable* names = AnimationNameTable::GetInstance()) {
            // The position in the list is the animation id: "ani_attackmode" is entry 9 and
            // "ani_struck3" entry 16. A nullptr keeps later ids in place and leaves its own id
            // unnamed, so the loop bound must match the 17 entries.
            const char* list[] = {"ani_stand",   "ani_walk",    "ani_run",     "ani_idle1", nullptr,
                                  "ani_sitdown", "ani_sit",     nullptr,       nullptr,     "ani_attackmode",
                                  nullptr,       "ani_attack1", "ani_attack2", nullptr,     "ani_struck1",
                                  nullptr,       "ani_struck3"};
            for (int i = 0; i < 17; ++i)
                if (list[i]) names->Insert(i, list[i]);
            names->Insert(19, "ani_die1");
            names->Insert(20, "ani_died1");
            names->Insert(77, "ani_skill77");
        }
        UseScripts();
        SceneGraphClass::SetInstance(&graph);
        InstallSceneGraphEntityHooks(factory, graph);
        DeliverEntityMessagesToScene(router);
        // Read before the next line overwrites it, so that the destructor can put it back.
        oldFeatureKey = CFeatureSwitch::Instance().GetVersionKey();
        CFeatureSwitch::Instance().SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
    }
    // Files a script of kind Script drawn with `model`; `fill` sets the rest first.
    template <class Script, class Fill>
    void AddModelScript(uint32_t type, const char* model, Fill fill) {
        auto script = std::make_unique<Script>();
        // Set before fill runs, so fill may still replace the model name. Ownership moves to the
        // table afterwards, so fill must not rely on keeping the script.
        script->m_Text4 = model;
        fill(*script);
        scripts.RegisterScript(type, std::move(script));
    }

    ~KindWorld() override {
        // A feature listed twice is simply set to 0 twice. This runs while the test's version key
        // is still current.
        for (uint32_t f : features) CFeatureSwitch::Instance().SetFeatureForVersions(f, 0, {0});
        CFeatureSwitch::Instance().SetVersionKey(oldFeatureKey);
        // Entities go while the hooks and releaser are still installed; the resets below would
        // otherwise take those away first.
        graph.ClearAll();
        SceneGraphClass::Hooks() = SceneGraphHooks{};
        graph.SetEntityReleaser(nullptr);
        // The graph is a member and dies right after this body, so the global pointer must not
        // outlive it.
        SceneGraphClass::SetInstance(nullptr);
        GetEntityKindHooks() = EntityKindHooks{};
        GetPlayerHooks() = PlayerHooks{};
        GetNetEntityStateHooks() = NetEntityStateHooks{};
        EntityTemplateDb::SetScriptTable(nullptr);
        ResetPerformanceTime();
    }

    void Feature(uint32_t feature, bool on) {
        CFeatureSwitch::Instance().SetFeatureForVersions(feature, on ? 1 : 0, {0});
        // Recorded even when switched off, so the destructor resets it too.
        features.push_back(feature);
    }

    template <class T = NetEntityClass2>
    T* Add(uint32_t type, uint32_t serial, D3DXVECTOR3 pos = {0, 0, 0}, uint32_t state = 0x60006) {
        EntityCreateInfo r;
        r.m_ID = HalixID2(type, serial);
        r.m_Name = "e";
        r.m_Position = pos;
        r.m_InitialState = StateID(state);
        graph.AddNetEntity(r, nullptr);
        // Looks the entity up by id, since the result comes from the graph and not from the call
        // above. Gives null when nothing is found or the entity is not a T.
        return dynamic_cast<T*>(graph.FindEntity(r.m_ID));
    }

    CPlayer* AddLocalPlayer(uint32_t type = 0x30100, D3DXVECTOR3 pos = {0, 0, 0}) {
        EntityCreateInfo r;
        // The serial is fixed at 1, so Add with the same type needs another serial to get a
        // distinct id.
        r.m_ID = HalixID2(type, 1);
        r.m_Name = "me";
        r.m_Position = pos;
        auto* p = dynamic_cast<CPlayer*>(graph.AddLocalPlayer(r));
        graph.SetLocalPlayerKey(r.m_ID);
        return p;
    }

    // The entity must already have an actor with a model instance, as nothing here checks for
    // null.
    static std::string Playing(EntityObjectClass* e) {
        return FakeActorModel::I(e->GetActor()->GetActorInstance())->playing;
    }
    static bool Looping(EntityObjectClass* e) {
        return FakeActorModel::I(e->GetActor()->GetActorInstance())->loop;
    }

    std::string oldFeatureKey;
    std::vector<uint32_t> features;
    FlatGround ground;  // walking needs ground: away from the origin, at FlatGround::kGround
    // Declared before graph, so it is destroyed after it and is still there while the graph is
    // torn down.
    CEntityFactory factory{0.01f};
    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};
};

}  // namespace testsupport
