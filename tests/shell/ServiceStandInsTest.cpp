// The composition root's stand-ins for the subsystems not built yet: installed in every slot, each says
// it is a stand-in, answers as if nothing were held, and logs the first use of each operation once.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "shell/CompositionRoot.h"
#include "shell/WiringCheck.h"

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
        // The frame manager's screens are the shell's own, the targeting is the entities', the effects
        // are the effect engine's, the skills the skill system's and the item windows the items'; every
        // other slot waits for its subsystem.
        EXPECT_EQ(slot.standIn, slot.name != "screens" && slot.name != "targeting" &&
                                    slot.name != "effects" && slot.name != "item windows" &&
                                    slot.name != "skills")
            << slot.name;
        EXPECT_FALSE(slot.subsystem.empty()) << slot.name;
    }
    ServiceHub& hub = Services();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(hub.Skills().TakeDelayedRemovals().empty());
        EXPECT_FALSE(hub.Skills().HidingAllowanceOver(nullptr));
        EXPECT_FALSE(hub.Targeting().IsKeyboardControl());
        EXPECT_FALSE(hub.ItemWindows().IsUseItemCasting(nullptr));
    }
    // The skills, the targeting and the item windows answer from their own managers: nothing to log.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// The skill system serves every method of its slot: the wiring report shows no stand-in for it, and
// what a stand-in still cannot answer names the function that will.
TEST_F(ServiceStandInsTest, TheSkillSlotLeavesNoMethodUnserved) {
    InstallServices();
    uint16_t skill = 1;
    uint32_t serial = 1;
    EXPECT_FALSE(Services().Skills().CastingSkill(nullptr, &skill, &serial));
    EXPECT_FALSE(Services().Skills().ShouldHideEntity(nullptr));
    EXPECT_TRUE(lines.empty()) << lines.front();

    for (const ServiceHub::Slot& slot : Services().Census()) {
        if (slot.name == "skills") {
            EXPECT_TRUE(slot.unserved.empty());
        }
        for (const ServiceBase::UnservedMethod& m : slot.unserved) {
            const std::string filler = m.filler;
            EXPECT_NE(filler.find("::"), std::string::npos) << slot.name << " " << m.method;
        }
    }
    const std::string report = FormatWiringReport(BuildWiringReport());
    EXPECT_EQ(report.find("stand-in: service item windows"), std::string::npos) << report;
    EXPECT_EQ(report.find("stand-in: service skills"), std::string::npos) << report;
    EXPECT_EQ(report.find("  MayPush: "), std::string::npos);
}

}  // namespace
