// Large static objects (kind 7) switch between their model, their far picture and nothing by distance.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "entity/KindWorld.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"

namespace {

using testsupport::FakeActorModel;

struct StaticBillboardTest : testsupport::KindWorld {
    StaticBillboardTest() {
        auto s = std::make_unique<EntityScript>();
        s->m_Text1 = "Tower";
        s->m_Text4 = "o_tower.gbf";
        s->m_Value5 = 2;
        scripts.RegisterScript(0x70001, std::move(s));
        engine.CreateCamera(0.785398f, 800, 600, 10.0f, 80000.0f);
        engine.GetCamera()->SetLookAt(0.0f, 100.0f, 0.0f, 0.0f, 100.0f, 1000.0f);
        Halix3DClass::SetInstance(&engine);
        GetActorBillboardHooks().drawFarBillboard = [this](uint32_t type, const D3DXVECTOR3& at, int alpha) {
            drawn.push_back({type, at.z, alpha});
            return answer;
        };
    }
    ~StaticBillboardTest() override {
        GetActorBillboardHooks().drawFarBillboard = nullptr;
        Halix3DClass::SetInstance(nullptr);
        if (tower.GetActor()) {
            delete tower.GetActor();
            tower.SetActor(nullptr);
        }
    }
    void Place(float z) { tower.SetPosition(D3DXVECTOR3(0.0f, 0.0f, z)); }
    // One normal-pass draw: what it drew.
    enum Drew { kNothing, kModel, kPicture };
    Drew Render(int pass = 0) {
        const size_t pictures = drawn.size();
        const int models = Inst()->renders;
        tower.GetActor()->Render(pass, &tower, nullptr);
        if (Inst()->renders != models) return kModel;
        return drawn.size() != pictures && answer ? kPicture : kNothing;
    }
    FakeActorModel::Inst* Inst() { return FakeActorModel::I(tower.GetActor()->GetActorInstance()); }
    HalixActorFade& Fade() { return tower.GetActor()->GetFade(); }

    struct Drawn {
        uint32_t type;
        float z;
        int alpha;
    };
    Halix3DClass engine;
    NetEntityClass2 tower;
    std::vector<Drawn> drawn;
    bool answer = true;
};

TEST_F(StaticBillboardTest, AFarObjectShowsItsPictureBetween40000AndItsFarLimit) {
    HalixID2 id(0x70001, 1);
    D3DXVECTOR3 at(0.0f, 0.0f, 20000.0f), rotation(0, 0, 0), scale(1, 1, 1);
    tower.Setup(&id, "tower", &at, &rotation, &scale, 0, StateID(0x60006));
    ASSERT_NE(dynamic_cast<StaticActorClass*>(tower.GetActor()), nullptr);
    ASSERT_TRUE(tower.IsActorReady());

    // Near: the model, opaque once its first fade step ran (kind 7 never fades its alpha).
    EXPECT_EQ(Render(), kModel);
    EXPECT_EQ(Render(), kModel);
    EXPECT_EQ(Inst()->alpha, 255);
    clock.Advance(1.1);
    EXPECT_EQ(Render(), kModel);
    EXPECT_EQ(Fade().m_nShown, 0);

    // Beyond 40000 (far plane 80000: the far limit is 64000 less 1000): the picture, after the switch.
    Place(45000.0f);
    EXPECT_EQ(Render(), kModel) << "the model while the switch runs";
    clock.Advance(1.1);
    EXPECT_EQ(Render(), kModel);
    EXPECT_EQ(Fade().m_nShown, 1);
    EXPECT_EQ(Render(), kPicture);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().type, 0x70001u);
    EXPECT_FLOAT_EQ(drawn.back().z, 45000.0f);
    EXPECT_EQ(drawn.back().alpha, 255);

    // Special passes (shadows, reflections) draw the model.
    const size_t pictures = drawn.size();
    EXPECT_EQ(Render(22), kModel);
    EXPECT_EQ(Inst()->renderType, 22);
    EXPECT_EQ(drawn.size(), pictures);

    // No picture drawn: the model stands in.
    answer = false;
    EXPECT_EQ(Render(), kModel);
    answer = true;

    // Past the far limit: the picture fades out, then nothing is drawn and the fade starts over.
    Place(70000.0f);
    EXPECT_EQ(Render(), kPicture);
    clock.Advance(1.1);
    Render();
    EXPECT_EQ(Fade().m_nShown, -1);
    EXPECT_EQ(Render(), kNothing);
    EXPECT_EQ(Fade().m_nShown, -1);
    EXPECT_EQ(Fade().m_nTarget, 0) << "reset while out of range";
}

TEST_F(StaticBillboardTest, OtherStaticObjectsUseTheirNearLimitOrTheObjectDistance) {
    auto rock = std::make_unique<EntityScript>();
    rock->m_Text4 = "o_rock.gbf";
    scripts.RegisterScript(0x80001, std::move(rock));
    HalixID2 id(0x80001, 1);
    D3DXVECTOR3 at(0.0f, 0.0f, 10000.0f), rotation(0, 0, 0), scale(1, 1, 1);
    tower.Setup(&id, "rock", &at, &rotation, &scale, 0, StateID(0x60006));
    ASSERT_TRUE(tower.GetFlags() & EntityObjectClass::kFlagStatic);
    EXPECT_TRUE(HalixActorFade::IsWithinNearRange(&tower)) << "12000";
    // N = max(6 r, 15000), at most the far plane less 6000; beyond N - 1000 out of range, no band.
    struct Case {
        float z;
        int32_t target;
    };
    for (const Case& c : {Case{13000, 0}, Case{14100, -1}, Case{13900, 0}}) {
        Place(c.z);
        EXPECT_EQ(Fade().UpdateRangeState(&tower), c.target) << c.z;
    }
    EXPECT_FALSE(HalixActorFade::IsWithinNearRange(&tower));

    // Objects left out of the scene's draw pass (kind 9) go by the object distance option.
    NetEntityClass2 bush;
    auto script = std::make_unique<EntityScript>();
    script->m_Text4 = "o_bush.gbf";
    scripts.RegisterScript(0x90001, std::move(script));
    HalixID2 bushId(0x90001, 2);
    at = D3DXVECTOR3(0.0f, 0.0f, 3500.0f);
    bush.Setup(&bushId, "bush", &at, &rotation, &scale, 0, StateID(0x60006));
    ASSERT_TRUE(bush.IsHiddenInScene());
    EXPECT_TRUE(HalixActorFade::IsWithinNearRange(&bush)) << "half the object distance";
    HalixActorFade& fade = bush.GetActor()->GetFade();
    for (const Case& c : {Case{7800, 0}, Case{8000, -1}, Case{7800, 0}}) {
        bush.SetPosition(D3DXVECTOR3(0.0f, 0.0f, c.z));
        EXPECT_EQ(fade.UpdateRangeState(&bush), c.target) << c.z;
    }
    HalixActorFade::s_fObjectDrawDistance = 5000.0f;
    EXPECT_EQ(fade.UpdateRangeState(&bush), -1) << "the option's distance";
    HalixActorFade::s_fObjectDrawDistance = 8000.0f;
    delete bush.GetActor();
    bush.SetActor(nullptr);
}

}  // namespace
