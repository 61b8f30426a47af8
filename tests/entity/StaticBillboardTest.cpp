// Far static objects are drawn as their picture instead of their model.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "entity/ActorCacheManager.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityClass2.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "support/FakeActorModel.h"
#include "tables/CEntityScriptTable.h"

namespace {

TEST(StaticBillboardRangeTest, TheSwitchFollowsTheFarPlaneUpTo40000) {
    struct Case {
        float distance, farPlane;
        bool far;
    };
    for (const Case& c :
         {Case{6000.5f, 8000.0f, true}, Case{6000.0f, 8000.0f, false}, Case{40000.5f, 100000.0f, true},
          Case{39999.0f, 100000.0f, false}, Case{1500.0f, 500.0f, true}, Case{NAN, 8000.0f, false}})
        EXPECT_EQ(StaticActorClass::IsFar(c.distance, c.farPlane), c.far) << c.distance << " " << c.farPlane;
}

struct StaticBillboardTest : ::testing::Test {
    StaticBillboardTest() {
        auto s = std::make_unique<EntityScript>();
        s->m_Text1 = "Tower";
        s->m_Text4 = "o_tower.gbf";
        s->m_Value5 = 2;
        scripts.RegisterScript(0x70001, std::move(s));
        EntityTemplateDb::SetScriptTable(&scripts);
        engine.CreateCamera(0.785398f, 800, 600, 10.0f, 8000.0f);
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
        EntityTemplateDb::SetScriptTable(nullptr);
    }
    struct Drawn {
        uint32_t type;
        float z;
        int alpha;
    };
    testsupport::FakeActorModel model;
    CEntityScriptTable scripts{""};
    EntityTemplateDb db{nullptr};
    Halix3DClass engine;
    std::vector<Drawn> drawn;
    bool answer = true;
};

TEST_F(StaticBillboardTest, AFarObjectDrawsItsPictureAndTheModelOnlyWhenThereIsNone) {
    ActorCacheManager cache(false);
    NetEntityClass2 tower;
    HalixID2 id(0x70001, 1);
    D3DXVECTOR3 at(0.0f, 0.0f, 7000.0f), rotation(0, 0, 0), scale(1, 1, 1);
    tower.Setup(&id, "tower", &at, &rotation, &scale, 0, StateID(0x60006));
    HalixActorClass* actor = tower.GetActor();
    ASSERT_NE(actor, nullptr);
    ASSERT_NE(dynamic_cast<StaticActorClass*>(actor), nullptr);
    for (int i = 0; i < 500 && !tower.IsActorReady(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(tower.IsActorReady());
    auto* inst = testsupport::FakeActorModel::I(actor->GetActorInstance());

    actor->Render(0, &tower, nullptr);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].type, 0x70001u);
    EXPECT_FLOAT_EQ(drawn[0].z, 7000.0f);
    EXPECT_EQ(drawn[0].alpha, 255);
    EXPECT_EQ(inst->renders, 0);

    // Special passes (shadows, reflections) always draw the model.
    actor->Render(22, &tower, nullptr);
    EXPECT_EQ(drawn.size(), 1u);
    EXPECT_EQ(inst->renders, 1);

    // No picture drawn: the model stands in.
    answer = false;
    actor->Render(0, &tower, nullptr);
    EXPECT_EQ(inst->renders, 2);

    // Near: the model, without asking.
    answer = true;
    tower.SetPosition(D3DXVECTOR3(0.0f, 0.0f, 3000.0f));
    const size_t asked = drawn.size();
    actor->Render(0, &tower, nullptr);
    EXPECT_EQ(drawn.size(), asked);
    EXPECT_EQ(inst->renders, 3);
    delete tower.GetActor();
    tower.SetActor(nullptr);
}

}  // namespace
