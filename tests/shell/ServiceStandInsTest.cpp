// The composition root's stand-ins for the subsystems not built yet: installed in every slot, each says
// it is a stand-in, answers as if nothing were held, and logs the first use of each operation once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "shell/CompositionRoot.h"

namespace {

class ServiceStandInsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetClientLogOnceForTesting();
        SetClientLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override { SetClientLogSink(nullptr); }

    std::vector<std::string> lines;
};

TEST_F(ServiceStandInsTest, EverySlotIsInstalledAndEachStandInLogsEachOperationOnce) {
    InstallServices();
    for (const ServiceHub::Slot& slot : Services().Census()) {
        EXPECT_TRUE(slot.installed) << slot.name;
        // The frame manager's screens are the shell's own, the targeting is the entities' and the effects
        // are the effect engine's; every other slot waits for its subsystem.
        EXPECT_EQ(slot.standIn, slot.name != "screens" && slot.name != "targeting" && slot.name != "effects")
            << slot.name;
        EXPECT_FALSE(slot.subsystem.empty()) << slot.name;
    }
    ServiceHub& hub = Services();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(hub.Skills().TakeDelayedRemovals().empty());
        hub.Skills().ResetHidingAllowance(nullptr);
        EXPECT_FALSE(hub.Targeting().IsKeyboardControl());
        EXPECT_FALSE(hub.ItemWindows().IsUseItemCasting(nullptr));
    }
    const std::vector<std::string> named = {"TakeDelayedRemovals", "ResetHidingAllowance",
                                            "IsKeyboardControl", "IsUseItemCasting"};
    ASSERT_EQ(lines.size(), named.size());
    for (size_t i = 0; i < named.size(); ++i) {
        EXPECT_NE(lines[i].find(named[i] + " asked"), std::string::npos) << lines[i];
        EXPECT_EQ(lines[i].find("is empty"), std::string::npos)
            << "a stand-in, not an empty slot: " << lines[i];
    }
}

}  // namespace
