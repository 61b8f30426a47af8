/*
 * Checks how hooks and service slots behave while nothing is installed in them: they give harmless
 * answers and log their name once. The fixture sends client log lines into a vector and forgets
 * which lines were already written, so each test counts from zero. Service slots belong to a
 * shared hub, so the tests save what is installed, empty the slots, ask, and put everything back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "core/Hook.h"
#include "core/ServiceHub.h"
#include "platform/d3d9/D3DXMath.h"

namespace {

class WiringPrimitivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetClientLogOnceForTesting();
        SetClientLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    // The sink captures the fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { SetClientLogSink(nullptr); }

    // The result points into the given vector. A temporary census is therefore usable only within
    // the same expression, and a kept one must outlive the pointer.
    static const HookBase::Entry* Find(const std::vector<HookBase::Entry>& census, const std::string& name) {
        auto it = std::find_if(census.begin(), census.end(), [&](const auto& e) { return e.name == name; });
        return it == census.end() ? nullptr : &*it;
    }

    std::vector<std::string> lines;
};

struct TwoHooks {
    Hook<std::function<int(int)>> add{"WiringPrimitivesTest.add"};
    Hook<std::function<void()>> ready{"WiringPrimitivesTest.ready", [] {}};
};

TEST_F(WiringPrimitivesTest, AnEmptyHookSaysItsNameOnceAndTheCensusSeesEveryLiveHook) {
    {
        TwoHooks hooks;
        // Testing the empty hook as a condition is what writes the line; the second and third
        // tests add nothing.
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(hooks.add);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("WiringPrimitivesTest.add"), std::string::npos) << lines[0];
        // Forgetting the written keys lets the same hook say it again, once.
        ResetClientLogOnceForTesting();
        for (int i = 0; i < 2; ++i) EXPECT_FALSE(hooks.add);
        EXPECT_EQ(lines.size(), 2u);

        auto census = HookBase::Census();
        ASSERT_NE(Find(census, "WiringPrimitivesTest.add"), nullptr);
        EXPECT_FALSE(Find(census, "WiringPrimitivesTest.add")->set);
        EXPECT_TRUE(Find(census, "WiringPrimitivesTest.ready")->set);

        // A copy is a live hook of the same name; one set instance makes the name set.
        TwoHooks copy = hooks;
        copy.add = [](int x) { return x + 1; };
        EXPECT_TRUE(copy.add);
        EXPECT_EQ(copy.add(1), 2);
        // The original is still empty here, so the entry is set through the copy alone.
        EXPECT_TRUE(Find(HookBase::Census(), "WiringPrimitivesTest.add")->set);
        hooks = copy;  // assignment copies the callable, not the registration
        EXPECT_EQ(hooks.add(2), 3);
    }
    EXPECT_EQ(Find(HookBase::Census(), "WiringPrimitivesTest.add"), nullptr)
        << "destroyed hooks leave the census";
}

TEST_F(WiringPrimitivesTest, AnEmptyServiceSlotAnswersNothingAndSaysItsNameOnce) {
    ServiceHub& hub = Services();
    SoundServices* saved = hub.InstalledSound();
    hub.SetSound(nullptr);
    EXPECT_EQ(hub.Sound().PlayInterfaceSound("click.wav"), -1);
    EXPECT_FALSE(hub.Sound().IsMusicPlaying("song.mp3"));
    hub.SetSound(saved);
    // Two different questions produced one line: the limit is per slot, not per method. The slot
    // is restored first, since a failing ASSERT leaves the test at once.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("sound"), std::string::npos) << lines[0];
}

// The callers rely on these answers of an empty slot: they are what an unset hook used to mean there.
TEST_F(WiringPrimitivesTest, EmptySkillTargetingAndItemSlotsAnswerAsIfNothingWereHeld) {
    ServiceHub& hub = Services();
    SkillServices* savedSkills = hub.InstalledSkills();
    EffectServices* savedEffects = hub.InstalledEffects();
    TargetingServices* savedTargeting = hub.InstalledTargeting();
    ItemWindowServices* savedItems = hub.InstalledItemWindows();
    hub.SetSkills(nullptr);
    hub.SetEffects(nullptr);
    hub.SetTargeting(nullptr);
    hub.SetItemWindows(nullptr);

    // Up to the restoring calls the checks are EXPECT, so a failure cannot leave the shared hub
    // with empty slots for later tests.
    SkillServices& skills = hub.Skills();
    EXPECT_NE(skills.SkillTargetFlag(101), 0u) << "an unknown skill needs its target";
    EXPECT_TRUE(skills.IsSupportSkill(nullptr, 101)) << "no attack is recorded without a skill table";
    EXPECT_EQ(skills.SkillKind(101), 0u);
    EXPECT_EQ(skills.GetHidingEffect(nullptr), -1);
    // Recognizable start values: an empty slot that wrote to its outputs would change the 5.
    uint16_t skill = 5;
    HalixID2 target(3, 4);
    // The entity is never looked at; core cannot build one.
    alignas(16) unsigned char storage[64] = {};
    NetEntityClass2& nobody = *reinterpret_cast<NetEntityClass2*>(storage);
    EXPECT_FALSE(skills.FirstQueuedSkill(nobody, &skill, &target));
    EXPECT_EQ(skill, 5) << "outputs untouched";
    EXPECT_FLOAT_EQ(skills.PlayerSpeedFirstRule(nobody, 350.0f), 350.0f);
    // The first speed comes back, not the 400, so the second rule changes nothing either.
    EXPECT_FLOAT_EQ(skills.PlayerSpeedSecondRule(nobody, 350.0f, 400.0f), 350.0f);
    D3DXVECTOR3 goal(1, 2, 3);
    skills.ClampMoveTarget(&goal);
    EXPECT_FLOAT_EQ(goal.z, 3.0f);
    EXPECT_TRUE(skills.TakeDelayedRemovals().empty());
    // It returns nothing to check; the call is made so that the effects slot logs its name.
    hub.Effects().RenderEffects();

    TargetingServices& targeting = hub.Targeting();
    EXPECT_TRUE(targeting.PickedEntity().IsNull());
    EXPECT_TRUE(targeting.GetAttackableTarget(nullptr).IsNull());
    EXPECT_FALSE(targeting.HasUserControl());

    ItemWindowServices& items = hub.ItemWindows();
    EXPECT_EQ(items.ItemStackCount(HalixID2(0x2B0001, 9)), -1);
    EXPECT_EQ(items.CheckCanObtainItem(), 0);
    EXPECT_FALSE(items.IsUseItemCasting(nullptr));
    EXPECT_TRUE(items.IsUseItemIdle(nullptr));

    hub.SetSkills(savedSkills);
    hub.SetEffects(savedEffects);
    hub.SetTargeting(savedTargeting);
    hub.SetItemWindows(savedItems);
    // The whole vector is compared, so the names must stand in the order in which the slots are
    // first asked: skills, effects, targeting, item windows.
    std::vector<std::string> named;
    for (const char* slot : {"skills", "effects", "targeting", "item windows"})
        named.push_back(std::string("service slot ") + slot + " is empty: nothing installed it");
    EXPECT_EQ(lines, named) << "each empty slot says its name once, whatever is asked of it";
}

}  // namespace
