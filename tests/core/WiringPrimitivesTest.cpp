#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "core/Hook.h"
#include "core/ServiceHub.h"

namespace {

class WiringPrimitivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetClientLogOnceForTesting();
        SetClientLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override { SetClientLogSink(nullptr); }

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
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(hooks.add);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("WiringPrimitivesTest.add"), std::string::npos) << lines[0];

        auto census = HookBase::Census();
        ASSERT_NE(Find(census, "WiringPrimitivesTest.add"), nullptr);
        EXPECT_FALSE(Find(census, "WiringPrimitivesTest.add")->set);
        EXPECT_TRUE(Find(census, "WiringPrimitivesTest.ready")->set);

        // A copy is a live hook of the same name; one set instance makes the name set.
        TwoHooks copy = hooks;
        copy.add = [](int x) { return x + 1; };
        EXPECT_TRUE(copy.add);
        EXPECT_EQ(copy.add(1), 2);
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
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("sound"), std::string::npos) << lines[0];
}

}  // namespace
