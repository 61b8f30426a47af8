// The actor's draw: range states and their fades, special passes, the mouse-over highlight and the
// missing-animation report, through the entity's own actor and the fake model layer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entity/EntityMouseOverLight.h"
#include "entity/KindWorld.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixLightManager.h"
#include "support/BugReportCapture.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"

namespace {

using testsupport::FakeActorModel;

struct ActorDrawWorld : testsupport::KindWorld {
    ActorDrawWorld() {
        engine.CreateCamera(0.785398f, 800, 600, 10.0f, 80000.0f);
        engine.GetCamera()->SetLookAt(0.0f, 100.0f, 0.0f, 0.0f, 100.0f, 1000.0f);
        engine.SetLightManager(&lights);
        Halix3DClass::SetInstance(&engine);
        Halix3DClass::Hooks().drawOpaqueMeshes = [this] {
            flushedLights.push_back(lights.GetActorPointLight());
        };
    }
    ~ActorDrawWorld() override {
        Halix3DClass::Hooks().drawOpaqueMeshes = nullptr;
        Halix3DClass::SetInstance(nullptr);
        HalixActorFade::s_fCharacterDrawDistance = 8000.0f;
    }

    // A monster straight ahead of the eye, placed and animated once.
    NetEntityClass2* Monster(float z) {
        NetEntityClass2* m = Add(0x40001, ++serial, {0.0f, 0.0f, z});
        EXPECT_TRUE(m && m->IsActorReady());
        m->UpdateAnimatedActor(true);
        return m;
    }
    static FakeActorModel::Inst* Model(EntityObjectClass* e) {
        return FakeActorModel::I(e->GetActor()->GetActorInstance());
    }
    // Draws once in a normal pass; the alpha drawn, or -1 when nothing was drawn.
    static int Draw(EntityObjectClass* e, int pass = 0, HalixActorInst* mount = nullptr) {
        FakeActorModel::Inst* inst = Model(e);
        const int before = inst->renders;
        e->GetActor()->Render(pass, e, mount);
        return inst->renders == before ? -1 : inst->alpha;
    }

    Halix3DClass engine;
    HalixLightManager lights{&engine};
    std::vector<HalixActorPointLight> flushedLights;
    uint32_t serial = 1;
};

TEST_F(ActorDrawWorld, AMovingEntitysRangeFollowsTheCharacterDistanceWithABand) {
    NetEntityClass2* m = Monster(3000.0f);
    HalixActorFade& fade = m->GetActor()->GetFade();
    EXPECT_TRUE(HalixActorFade::IsWithinNearRange(m)) << "half the character distance";
    // The collision radius of the fake model is about 28: the distances are those of the feet's circle.
    struct Step {
        float z;
        int32_t target;
    } steps[] = {{5000, 0}, {8050, 0}, {8300, -1}, {8050, -1}, {7800, 0}};
    for (const Step& s : steps) {
        m->SetPosition(D3DXVECTOR3(0.0f, 0.0f, s.z));
        EXPECT_FALSE(HalixActorFade::IsWithinNearRange(m)) << s.z;
        EXPECT_EQ(fade.UpdateRangeState(m), s.target) << s.z;
    }
    HalixActorFade::s_fCharacterDrawDistance = 6000.0f;
    m->SetPosition(D3DXVECTOR3(0.0f, 0.0f, 6300.0f));
    EXPECT_EQ(fade.UpdateRangeState(m), -1) << "the option's distance";
}

TEST_F(ActorDrawWorld, AMonsterFadesInOverASecondAndOutWhenItLeaves) {
    NetEntityClass2* m = Monster(5000.0f);
    EXPECT_EQ(Draw(m), 0) << "the fade starts from nothing";
    clock.Advance(0.5);
    Draw(m);  // a draw shows the alpha of the fade step before it
    const int half = Draw(m);
    EXPECT_GT(half, 100);
    EXPECT_LT(half, 160);
    clock.Advance(0.6);
    Draw(m);  // the fade ends after this draw
    EXPECT_EQ(Draw(m), 255);
    EXPECT_EQ(Model(m)->renderType, 0);

    // Leaving the character distance: the model fades out, then is no longer drawn.
    m->SetPosition(D3DXVECTOR3(0.0f, 0.0f, 8400.0f));
    EXPECT_EQ(Draw(m), 255);
    clock.Advance(0.5);
    Draw(m);
    const int out = Draw(m);
    EXPECT_GT(out, 100);
    EXPECT_LT(out, 160);
    clock.Advance(0.6);
    Draw(m);
    EXPECT_EQ(Draw(m), -1);
    EXPECT_EQ(Draw(m), -1);

    // Back near: drawn opaque at once, without a fade.
    m->SetPosition(D3DXVECTOR3(0.0f, 0.0f, 1000.0f));
    EXPECT_EQ(Draw(m), 255);
    EXPECT_FALSE(m->GetActor()->GetFade().m_bFading);

    // Coming near while a fade runs ends it.
    m->SetPosition(D3DXVECTOR3(0.0f, 0.0f, 8400.0f));
    Draw(m);
    EXPECT_TRUE(m->GetActor()->GetFade().m_bFading);
    m->SetPosition(D3DXVECTOR3(0.0f, 0.0f, 1000.0f));
    EXPECT_EQ(Draw(m), 255);
    EXPECT_FALSE(m->GetActor()->GetFade().m_bFading);
}

TEST_F(ActorDrawWorld, TheTranslucentLookStaysAcrossRanges) {
    NetEntityClass2* m = Monster(1000.0f);
    m->GetActor()->GetFade().SetTranslucent(true);
    for (float z : {1000.0f, 5000.0f, 8050.0f, 3000.0f}) {
        m->SetPosition(D3DXVECTOR3(0.0f, 0.0f, z));
        EXPECT_EQ(Draw(m), 120) << z;
        clock.Advance(2.0);
    }
    m->GetActor()->GetFade().SetTranslucent(false);
    EXPECT_EQ(Draw(m), 255);
}

TEST_F(ActorDrawWorld, SpecialPassesDrawOneInstanceOpaqueInTheirOwnType) {
    NetEntityClass2* m = Monster(5000.0f);
    EXPECT_EQ(Draw(m, 19), 255);
    EXPECT_EQ(Model(m)->renderType, 19);
    EXPECT_FALSE(m->GetActor()->GetFade().m_bFading) << "no fade step in a special pass";

    // The world's own shadow pass marks the entity instead of passing a type.
    m->SetSceneRenderMode(2);
    EXPECT_EQ(Draw(m), 255);
    EXPECT_EQ(Model(m)->renderType, 0);
    m->SetSceneRenderMode(0);

    // The shadow pass given a mount draws the mount alone (the rider's shadow is its own call); any other
    // special pass, a reflection, draws the rider on its mount.
    ActorCoreLoadArgs args;
    args.m_ModelName = "mount";
    HalixActorInst* mount = model.CreateInstance(model.CreateCore(args), 0x40001, false);
    const int rider = Model(m)->renders;
    m->GetActor()->Render(19, m, mount);
    EXPECT_EQ(Model(m)->renders, rider);
    EXPECT_EQ(FakeActorModel::I(mount)->renders, 1);
    EXPECT_EQ(FakeActorModel::I(mount)->renderType, 19);
    m->GetActor()->Render(22, m, mount);
    EXPECT_EQ(Model(m)->renders, rider + 1);
    EXPECT_EQ(Model(m)->renderType, 22);
    EXPECT_EQ(FakeActorModel::I(mount)->renders, 2);
    EXPECT_EQ(FakeActorModel::I(mount)->renderType, 22);
    model.DestroyInstance(mount);
}

TEST_F(ActorDrawWorld, TheMouseOverLightDrawsTheHighlightPassUntilItEnds) {
    NetEntityClass2* m = Monster(1000.0f);
    EntityMouseOverLight& light = m->GetMouseOverLight();
    light.m_bOn = 1;
    light.m_fFactor = 0.5f;
    light.m_fStartTime = static_cast<float>(system.GetElapsedTime());
    light.m_Position = D3DXVECTOR3(10.0f, 250.0f, 800.0f);
    light.m_fRed = light.m_fGreen = light.m_fBlue = 1.0f;
    light.m_fAttenuation1 = 0.0025f;

    Draw(m);
    EXPECT_EQ(Model(m)->renderType, 23);
    ASSERT_EQ(flushedLights.size(), 1u) << "drawn at once under the entity's light";
    EXPECT_FLOAT_EQ(flushedLights[0].position.y, 250.0f);
    EXPECT_FLOAT_EQ(flushedLights[0].diffuse.x, 1.0f);
    EXPECT_FLOAT_EQ(flushedLights[0].attenuation.y, 0.0025f);
    EXPECT_TRUE(light.m_bOn) << "within its half second";

    clock.Advance(0.6);
    Draw(m);
    EXPECT_EQ(Model(m)->renderType, 23);
    EXPECT_FALSE(light.m_bOn) << "ended once the duration passed";
    Draw(m);
    EXPECT_EQ(Model(m)->renderType, 0);
    EXPECT_EQ(flushedLights.size(), 2u);

    // A cancel request ends it after one more highlighted draw.
    light.m_bOn = 1;
    light.m_bSecond = 1;
    Draw(m);
    EXPECT_EQ(Model(m)->renderType, 23);
    EXPECT_FALSE(light.m_bOn);
    EXPECT_FALSE(light.m_bSecond);
}

// The load code of the current animation's resource, by the kind of the type word asked about.
TEST_F(ActorDrawWorld, TheAnimationLoadCodeFollowsTheResourceStateAndTheKindAsked) {
    NetEntityClass2* goblin = Monster(1000.0f);
    goblin->GetActor()->PlayAnimation(11, false, nullptr);
    struct Case {
        int state;  // -1: the model has no resource for it
        int player, other;
    };
    for (const Case& c :
         {Case{-1, 200, 14}, Case{1, 201, 15}, Case{2, 200, 14}, Case{3, 202, 16}, Case{0, 202, 16}}) {
        model.m_AnimationStates.clear();
        if (c.state >= 0) model.m_AnimationStates["ani_attack1"] = c.state;
        EXPECT_EQ(goblin->GetActor()->GetAnimationLoadCode(0x30100), c.player) << c.state;
        EXPECT_EQ(goblin->GetActor()->GetAnimationLoadCode(0x40001), c.other) << c.state;
    }
    // Nothing requested yet: not loaded.
    model.m_AnimationStates["ani_stand"] = 1;
    CDynamicActor unloaded(goblin, nullptr);
    EXPECT_EQ(unloaded.GetAnimationLoadCode(0x30100), 200);
    EXPECT_EQ(unloaded.GetAnimationLoadCode(0x40001), 14);
}

// A new animation restarts the swing and struck timing of server-driven entities only: a trap (kind 65)
// is not one, though it is built like them.
TEST_F(ActorDrawWorld, ANewAnimationRestartsTheSwingTimingOfServerDrivenEntitiesOnly) {
    AddScript(0x410001);
    NetEntityClass2* goblin = Add(0x40001, 0x61, {0.0f, 0.0f, 1000.0f});
    NetEntityClass2* trap = Add(0x410001, 0x62, {0.0f, 0.0f, 1200.0f});
    ASSERT_TRUE(goblin && trap && trap->IsActorReady());
    for (NetEntityClass2* e : {goblin, trap}) {
        e->GetAniSF()->SetNearHitPhase(3);
        e->GetActor()->PlayAnimation(11, false, nullptr);
    }
    EXPECT_EQ(goblin->GetAniSF()->GetNearHitPhase(), 0);
    EXPECT_EQ(trap->GetAniSF()->GetNearHitPhase(), 3);
}

TEST_F(ActorDrawWorld, AMissingAnimationIsReportedWithTheActorsName) {
    AddModelScript<PlayerScript>(0x30180, "model_3", [](PlayerScript& s) { s.m_ModelCode = 0x170180; });
    // Not a class of the table.
    AddModelScript<PlayerScript>(0x30181, "model_3", [](PlayerScript& s) { s.m_ModelCode = 0x170300; });
    CTextTable texts("nodata");
    CTextTable* previous = g_pTextTable;
    g_pTextTable = &texts;
    testsupport::AddText(texts, 1905282, "Knight");
    testsupport::AddText(texts, 1905295, "Someone");
    model.m_Animations = {"ani_stand"};
    testsupport::BugReportCapture reports;

    NetEntityClass2* goblin = Add(0x40001, 0x51, {0.0f, 0.0f, 1000.0f});
    auto* knight = Add<CPlayer>(0x30180, 0x52, {0.0f, 0.0f, 1200.0f});
    auto* someone = Add<CPlayer>(0x30181, 0x53, {0.0f, 0.0f, 1400.0f});
    ASSERT_TRUE(goblin && knight && someone);
    goblin->GetActor()->PlayAnimation(14, false, nullptr);
    knight->GetActor()->PlayAnimation(14, false, nullptr);
    someone->GetActor()->PlayAnimation(14, false, nullptr);
    goblin->GetActor()->PlayAnimation(0, false, nullptr);  // it has that one

    std::vector<std::string> bodies;
    for (const auto& r : reports.Reports())
        if (r.subject.find("ani missing report") != std::string::npos &&
            r.body.find("Ani Frame : 14 ") != std::string::npos)
            bodies.push_back(r.body);
    g_pTextTable = previous;
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_NE(bodies[0].find("ID:51, Type:40001, ActorName : e | Ani Frame : 14 | miss ani ani_struck1 "),
              std::string::npos)
        << bodies[0];
    EXPECT_NE(
        bodies[1].find("ID:52, Type:30180, ActorName : Knight | Ani Frame : 14 | miss ani ani_struck1 "),
        std::string::npos)
        << bodies[1];
    EXPECT_NE(bodies[2].find("ActorName : Someone |"), std::string::npos) << bodies[2];
}

}  // namespace
