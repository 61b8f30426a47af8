/*
 * Checks how the amounts of physical and video memory turn into the engine's memory budgets and
 * its memory class. MakeInfo packs made-up machine facts into a DxDiagInfo, ChooseMemoryBudgets
 * turns that into a MemoryBudgets, and the tests compare the fields. A budget structure already
 * holds start values, so a large machine is recognised by nothing having changed. The second test
 * follows the text that the display devices add to the system summary.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DxDiagInfo.h"
#include "shell/MemoryBudgets.h"

namespace {

constexpr uint64_t kBudgetMB = 1024 * 1024;
// The result has 32 bits, so the argument must stay below 4096; kBudgetMB has 64 bits because the
// cases describe machines of 4096 MB.
constexpr uint32_t M(uint32_t megabytes) {
    return megabytes * 1024 * 1024;
}

std::unique_ptr<DxDiagInfo> MakeInfo(uint64_t physical, const std::vector<uint64_t>& videoMemory) {
    sysinfo::MachineInfo machine;
    // A size of 0 stands for a failed query, so the record is marked invalid as well.
    machine.memory.valid = physical != 0;
    machine.memory.physicalBytes = physical;
    for (uint64_t bytes : videoMemory) {
        sysinfo::DisplayDevice device;
        device.videoMemoryBytes = bytes;
        machine.displays.push_back(device);
    }
    auto info = std::make_unique<DxDiagInfo>();
    info->Fill(machine);
    return info;
}

TEST(BudgetTest, PhysicalAndDisplayMemoryChooseTheBudgets) {
    const struct {
        const char* name;
        uint64_t physical;
        std::vector<uint64_t> video;
        MemoryBudgets expected;
    } cases[] = {
        {"2 GB keeps the start values", 2048 * kBudgetMB, {}, {M(60), M(80), M(60), M(25), 3}},
        {"768 MB", 768 * kBudgetMB, {}, {M(40), M(50), M(40), M(14), 2}},
        {"256 MB", 256 * kBudgetMB, {}, {M(30), M(40), M(40), M(14), 1}},
        {"exactly 500 MB changes nothing", 0x1F400000, {}, {M(60), M(80), M(60), M(25), 3}},
        {"exactly 1000 MB changes nothing", 0x3E800000, {}, {M(60), M(80), M(60), M(25), 3}},
        {"unknown memory (0) is below 500 MB", 0, {}, {M(30), M(40), M(40), M(14), 1}},
        {"32 MB of video memory", 4096 * kBudgetMB, {32 * kBudgetMB}, {M(60), M(40), M(40), M(25), 1}},
        {"64 MB of video memory", 4096 * kBudgetMB, {64 * kBudgetMB}, {M(60), M(50), M(40), M(25), 2}},
        {"128 MB of video memory", 4096 * kBudgetMB, {128 * kBudgetMB}, {M(60), M(80), M(60), M(25), 3}},
        {"unknown video memory is skipped",
         4096 * kBudgetMB,
         {0, 32 * kBudgetMB},
         {M(60), M(40), M(40), M(25), 1}},
        {"only the first device with a size counts",
         4096 * kBudgetMB,
         {256 * kBudgetMB, 32 * kBudgetMB},
         {M(60), M(80), M(60), M(25), 3}},
        {"class is only lowered", 256 * kBudgetMB, {64 * kBudgetMB}, {M(30), M(50), M(40), M(14), 1}},
    };
    // The last case shows both rules meeting: 256 MB gives a texture budget of 40 MB and class 1,
    // then 64 MB of video memory sets the texture budget to 50 MB but leaves the class at 1, not
    // 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = MakeInfo(c.physical, c.video);
        MemoryBudgets budgets;
        ChooseMemoryBudgets(info.get(), &budgets, nullptr);
        EXPECT_EQ(budgets.common, c.expected.common);
        EXPECT_EQ(budgets.texture, c.expected.texture);
        EXPECT_EQ(budgets.vertex, c.expected.vertex);
        EXPECT_EQ(budgets.sound, c.expected.sound);
        EXPECT_EQ(budgets.memoryClass, c.expected.memoryClass);
    }
}

TEST(BudgetTest, EveryDeviceTextGoesToTheSummaryUntilOneHasASize) {
    auto info = MakeInfo(4096 * kBudgetMB, {0, 64 * kBudgetMB, 32 * kBudgetMB});
    std::string summary = "os, ";
    MemoryBudgets budgets;
    ChooseMemoryBudgets(info.get(), &budgets, &summary);
    // The device of size 0 adds "vmemn/a", the next adds "vmem64.0 MB" and ends the walk, so the
    // 32 MB device leaves no text.
    EXPECT_EQ(summary, "os, vmemn/avmem64.0 MB");
    EXPECT_EQ(budgets.texture, M(50));

    MemoryBudgets untouched;
    // Without machine facts the start values stay, here 80 MB for textures.
    ChooseMemoryBudgets(nullptr, &untouched, &summary);
    EXPECT_EQ(untouched.texture, M(80));
}

}  // namespace
