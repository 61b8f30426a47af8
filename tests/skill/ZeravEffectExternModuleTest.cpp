// The game's answers to the effect engine: struck points from collision shapes or the spine and head,
// the live and target positions, entities that left the world, and flying objects.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "effect/UFO_Entity.h"
#include "skill/ZeravEffectExternModule.h"
#include "support/FlatEntityWorld.h"
#include "world/EntityCollisionBase.h"

namespace {

using testsupport::FlatWorldEntity;

// The model layer is the one neighbour stood in for: which entities have a loaded actor, whether it has
// an instance (the entity's own address) and the world positions of its bones.
class ModuleWithActors : public ZeravEffectExternModule {
public:
    struct Actor {
        bool loaded = true;
        bool instance = true;
        std::map<std::string, D3DXVECTOR3> bones;
    };
    std::map<const EntityObjectClass*, Actor> actors;

protected:
    bool HasLoadedActor(EntityObjectClass& entity) override {
        const auto it = actors.find(&entity);
        return it != actors.end() && it->second.loaded;
    }
    HalixActorInst* ActorInstanceOf(EntityObjectClass& entity) override {
        const auto it = actors.find(&entity);
        return it != actors.end() && it->second.instance ? reinterpret_cast<HalixActorInst*>(&entity)
                                                         : nullptr;
    }
    bool GetActorBone(HalixActorInst* actor, const std::string& bone, D3DXVECTOR3* out) override {
        const auto it = actors.find(reinterpret_cast<EntityObjectClass*>(actor));
        if (it == actors.end()) return false;
        const auto found = it->second.bones.find(bone);
        if (found == it->second.bones.end()) return false;
        *out = found->second;
        return true;
    }
};

void ExpectNear(const D3DXVECTOR3& got, const D3DXVECTOR3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

struct ZeravEffectExternModuleTest : ::testing::Test {
    testsupport::FlatEntityWorld world;
    ModuleWithActors module;
    FlatWorldEntity* boar = world.Add(0x40001, 1, D3DXVECTOR3(1000, 50, 1000));
    FlatWorldEntity* hunter = world.Add(0x30001, 2, D3DXVECTOR3(1100, 50, 1000));
    const D3DXVECTOR3 kUnset{-7, -7, -7};

    static void Shape(EntityObjectClass* e, uint32_t kind, float radius) {
        auto* shape = new EntityCollisionBase(kind);
        shape->m_fCollisionRadius = radius;
        delete e->GetCollisionBase();
        e->SetCollisionBase(shape);
    }
    static void Box(EntityObjectClass* e, float height, float radius) {
        auto* box = new CBoxCollisionBase;
        box->Build(D3DXVECTOR3(-10, 0, -10), D3DXVECTOR3(10, height, 10), e);
        box->m_fCollisionRadius = radius;
        delete e->GetCollisionBase();
        e->SetCollisionBase(box);
    }
};

TEST_F(ZeravEffectExternModuleTest, StruckPointsFromTwoShapes) {
    // 100 apart along x: the struck point sits 0.35 of the entity's radius towards the other, at the
    // lower of the two heights; the nudged point one unit back towards the entity's side.
    Shape(boar, 2, 20.0f);
    Shape(hunter, 2, 30.0f);
    D3DXVECTOR3 out = kUnset;
    EXPECT_TRUE(module.EEM_GetTargetBonePosition(boar, &out, hunter));
    ExpectNear(out, D3DXVECTOR3(1007, 70, 1000));
    EXPECT_TRUE(module.EEM_GetEntityBonePosition(boar, &out, hunter));
    ExpectNear(out, D3DXVECTOR3(1006, 70, 1000));

    // Boxes give 0.7 of their heights; a box against a sphere-like shape 0.7 of the radius.
    Box(hunter, 100.0f, 30.0f);
    Box(boar, 40.0f, 20.0f);
    EXPECT_TRUE(module.EEM_GetTargetBonePosition(boar, &out, hunter));
    ExpectNear(out, D3DXVECTOR3(1007, 50 + 28, 1000));
    Shape(boar, 2, 20.0f);
    EXPECT_TRUE(module.EEM_GetTargetBonePosition(boar, &out, hunter));
    ExpectNear(out, D3DXVECTOR3(1007, 50 + 14, 1000));

    // Without a shape on either side: 100 above the entity (the nudged form one unit along z).
    delete boar->GetCollisionBase();
    boar->SetCollisionBase(nullptr);
    EXPECT_TRUE(module.EEM_GetTargetBonePosition(boar, &out, hunter));
    ExpectNear(out, D3DXVECTOR3(1000, 150, 1000));
    EXPECT_TRUE(module.EEM_GetEntityBonePosition(boar, &out, hunter));
    ExpectNear(out, D3DXVECTOR3(1000, 150, 1001));
}

TEST_F(ZeravEffectExternModuleTest, StruckAndHitPointsFromSpineAndHead) {
    ModuleWithActors::Actor& actor = module.actors[boar];
    D3DXVECTOR3 out = kUnset;
    // Both bones missing: 120 and 180 above the feet, nine tenths towards the spine.
    EXPECT_TRUE(module.EEM_GetTargetBonePosition(boar, &out, nullptr));
    ExpectNear(out, D3DXVECTOR3(1000, 50 + 126, 1000));
    actor.bones["Bip01 Spine"] = {1000, 150, 1000};
    actor.bones["Bip01 Head"] = {1010, 250, 1000};
    EXPECT_TRUE(module.EEM_GetEntityHeadPosition(boar, &out));
    ExpectNear(out, D3DXVECTOR3(1001, 160, 1000));
    // Nudged along the facing, flattened: an unturned entity faces -z.
    EXPECT_TRUE(module.EEM_GetEntityBonePosition(boar, &out, nullptr));
    ExpectNear(out, D3DXVECTOR3(1001, 160, 999));
    boar->SetRotation(D3DXVECTOR3(0, static_cast<float>(M_PI) / 2, 0));
    EXPECT_TRUE(module.EEM_GetEntityBonePosition(boar, &out, nullptr));
    ExpectNear(out, D3DXVECTOR3(1000, 160, 1000));

    // No instance, or no loaded actor.
    actor.instance = false;
    EXPECT_FALSE(module.EEM_GetTargetBonePosition(boar, &out, nullptr));
    ExpectNear(out, D3DXVECTOR3(0, 170, 0));
    EXPECT_FALSE(module.EEM_GetEntityBonePosition(boar, &out, nullptr));
    ExpectNear(out, D3DXVECTOR3(0, 0, 0));
    EXPECT_FALSE(module.EEM_GetEntityHeadPosition(boar, &out));
    ExpectNear(out, D3DXVECTOR3(0, 170, 0));
    actor.loaded = false;
    EXPECT_FALSE(module.EEM_GetEntityBonePosition(boar, &out, nullptr));
    ExpectNear(out, D3DXVECTOR3(0, 0, 1));
}

TEST_F(ZeravEffectExternModuleTest, LiveAndTargetPositions) {
    module.actors[boar];
    D3DXVECTOR3 out = kUnset;
    EXPECT_TRUE(module.EEM_GetLiveEntityPosition(boar, &out));
    ExpectNear(out, D3DXVECTOR3(1000, 150, 1000));
    EXPECT_FALSE(module.EEM_GetLiveEntityPosition(hunter, &out)) << "no loaded actor";
    ExpectNear(out, D3DXVECTOR3(0, 0, 0));

    EXPECT_TRUE(module.EEM_GetTargetPosition(boar, &out, hunter));
    ExpectNear(out, D3DXVECTOR3(1100, 200, 1000));
    // Without a target the owner's place is written but is no answer.
    out = kUnset;
    EXPECT_FALSE(module.EEM_GetTargetPosition(boar, &out, nullptr));
    ExpectNear(out, D3DXVECTOR3(1000, 50, 1000));
    EXPECT_FALSE(module.EEM_GetDefaultPosition(boar, &out, hunter));
    ExpectNear(out, D3DXVECTOR3(0, 0, 0));
}

TEST_F(ZeravEffectExternModuleTest, EntitiesThatLeftTheWorldAndNullObjects) {
    module.actors[boar];
    // Another object under the boar's id: the boar itself is no longer in the world.
    FlatWorldEntity stray(0x40001, 1, D3DXVECTOR3(0, 0, 0), 0x60006);
    world.graph.RemoveEntity(boar);
    world.graph.AddEntity(&stray);
    const D3DXVECTOR3 kKept{5, 5, 5};
    D3DXVECTOR3 out = kKept;
    EXPECT_FALSE(module.EEM_GetEntityBonePosition(boar, &out, nullptr));
    EXPECT_FALSE(module.EEM_GetEntityHeadPosition(boar, &out));
    EXPECT_FALSE(module.EEM_GetLiveEntityPosition(boar, &out));
    EXPECT_FALSE(module.EEM_GetTargetPosition(hunter, &out, boar));
    ExpectNear(out, kKept);
    world.graph.RemoveEntity(&stray);
    EXPECT_FALSE(module.EEM_GetTargetBonePosition(boar, &out, nullptr));
    ExpectNear(out, kKept);
    EXPECT_EQ(module.FindEffectTarget(boar->GetID()), nullptr);
    EXPECT_EQ(module.FindEffectTarget(HalixID2(0, boar->GetID().m_ID)), nullptr);
    world.graph.AddEntity(boar);
    EXPECT_EQ(module.FindEffectTarget(boar->GetID()),
              static_cast<void*>(static_cast<EntityObjectClass*>(boar)));
    EXPECT_EQ(module.FindEffectTarget(HalixID2(0, boar->GetID().m_ID)),
              static_cast<void*>(static_cast<EntityObjectClass*>(boar)))
        << "a hit effect knows its attacker by id alone";

    struct Case {
        const char* slot;
        bool answer;
        D3DXVECTOR3 want;
    };
    HalixActorInst* actor = reinterpret_cast<HalixActorInst*>(&out);
    HalixID2 id(1, 1);
    const Case cases[] = {
        {"actor", module.EEM_GetEntityActorInst(nullptr, &actor), {0, 0, 0}},
        {"position", module.EEM_GetEntityPosition(nullptr, &(out = kKept)), {0, 0, 0}},
        {"angle", module.EEM_GetEntityAngle(nullptr, &(out = kKept)), {0, 0, 0}},
        {"id", module.EEM_GetEntityID(nullptr, &id), {0, 0, 0}},
        {"object", module.EEM_GetObjectPosition(nullptr, &(out = kKept)), {0, 0, 0}},
        {"object direction", module.EEM_GetObjectSecondPosition(boar, &(out = kKept)), {0, 0, 0}},
        {"struck", module.EEM_GetTargetBonePosition(nullptr, &(out = kKept), hunter), {0, 170, 0}},
        {"nudged", module.EEM_GetEntityBonePosition(nullptr, &(out = kKept), hunter), {0, 0, 0}},
        {"hit", module.EEM_GetEntityHeadPosition(nullptr, &(out = kKept)), {0, 170, 0}},
        {"live", module.EEM_GetLiveEntityPosition(nullptr, &(out = kKept)), {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.answer) << c.slot;
    EXPECT_EQ(actor, nullptr);
    EXPECT_TRUE(id.IsNull());
    // The last one asked wrote its default.
    ExpectNear(out, D3DXVECTOR3(0, 0, 0));
}

TEST_F(ZeravEffectExternModuleTest, OwnersAnswerTheirPlacesAndFlyingObjectsTheirs) {
    module.actors[boar].instance = true;
    boar->SetRotation(D3DXVECTOR3(0.1f, 0.2f, 0.3f));
    D3DXVECTOR3 out;
    EXPECT_TRUE(module.EEM_GetEntityPosition(boar, &out));
    ExpectNear(out, D3DXVECTOR3(1000, 50, 1000));
    EXPECT_TRUE(module.EEM_GetEntityAngle(boar, &out));
    ExpectNear(out, D3DXVECTOR3(0.1f, 0.2f, 0.3f));
    HalixID2 id;
    EXPECT_TRUE(module.EEM_GetEntityID(boar, &id));
    EXPECT_EQ(id, HalixID2(0x40001, 1));
    HalixActorInst* actor = nullptr;
    EXPECT_TRUE(module.EEM_GetEntityActorInst(boar, &actor));
    EXPECT_EQ(actor, reinterpret_cast<HalixActorInst*>(static_cast<EntityObjectClass*>(boar)));
    EXPECT_FALSE(module.EEM_GetEntityActorInst(hunter, &actor)) << "no loaded actor";

    UFO_Entity arrow;
    arrow.m_Position = {1, 2, 3};
    arrow.m_Direction = {0, 0, 1};
    EXPECT_TRUE(module.EEM_GetObjectPosition(&arrow, &out));
    ExpectNear(out, D3DXVECTOR3(1, 2, 3));
    EXPECT_TRUE(module.EEM_GetObjectSecondPosition(&arrow, &out));
    ExpectNear(out, D3DXVECTOR3(0, 0, 1));
    // A flying object is never taken for an entity.
    EXPECT_FALSE(module.EEM_GetEntityPosition(&arrow, &out));
    EXPECT_FALSE(module.EEM_GetEntityID(&arrow, &id));
}

}  // namespace
