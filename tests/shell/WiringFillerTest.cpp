// The wiring check's own guard: a waiting entry must name its filler, and fails once that filler exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/Hook.h"
#include "shell/WiringCheck.h"

namespace {

// True if a line starts with the prefix; rfind with position 0 looks at the start only. A prefix
// is enough because report lines can go on after the hook's name, for example with the filler in
// brackets.
bool Lists(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

// A name ends at the first opening bracket outside template arguments. The one in
// std::function<void (int)> is therefore passed over, and the call operator is cut down to
// "operator". A symbol that starts with the anonymous namespace has nothing before that bracket
// and gives an empty name.
TEST(WiringFillerTest, SymbolNamesLoseTheirParametersAndAnonymousOnesAreDropped) {
    const struct {
        const char* symbol;
        const char* name;
    } cases[] = {
        {"HalixItemSlotManager::GetWeaponTypeCode(int) const", "HalixItemSlotManager::GetWeaponTypeCode"},
        {"RegisterGuildMessages()", "RegisterGuildMessages"},
        {"GuildDataManager::GetGuildRankName[abi:cxx11](int)", "GuildDataManager::GetGuildRankName"},
        {"Pool<Item, std::less<int> >::Take(int)", "Pool<Item, std::less<int> >::Take"},
        {"std::function<void (int)>::operator()(int) const", "std::function<void (int)>::operator"},
        {"(anonymous namespace)::Helper(int)", ""},
        {"plain_c_symbol", "plain_c_symbol"},
    };
    for (const auto& c : cases) EXPECT_EQ(FunctionNameOfSymbol(c.symbol), c.name) << c.symbol;
}

TEST(WiringFillerTest, AnNmListingGivesOnlyDefinedCode) {
    // The letters T, W and t mark code and are kept, local functions included. Data (D, B, r), the
    // object file's heading and the empty line give no name.
    const std::set<std::string> names = FunctionNamesOfNmListing(
        "\n"
        "ItemUse.cpp.o:\n"
        "0000000000000010 T HalixItemSlotManager::GetWeaponTypeCode(int) const\n"
        "0000000000000020 W CChatWindows::AddSystemMessage(char const*, int)\n"
        "0000000000000030 t LocalHelper(int)\n"
        "0000000000000040 D g_SomeTable\n"
        "0000000000000050 B g_Counter\n"
        "0000000000000060 r .LC0\n");
    EXPECT_EQ(names, (std::set<std::string>{"HalixItemSlotManager::GetWeaponTypeCode",
                                            "CChatWindows::AddSystemMessage", "LocalHelper"}));
}

// A planted waiting hook: its filler exists in this very program, so the check must fail on it.
TEST(WiringFillerTest, AWaitingEntryWhoseFillerExistsOrWhichNamesNoneFails) {
    // The hooks are not passed to BuildWiringReport, which has to find them by these names. They
    // must stay alive until the last report is built.
    Hook<std::function<void()>> planted{"PlantedWiringTest.hook"};
    Hook<std::function<void()>> unnamed{"PlantedWiringTest.unnamed"};
    Hook<std::function<void()>> later{"PlantedWiringTest.later"};
    // The third field names the filler: one that exists, none at all, and one that does not exist.
    std::vector<WiringListEntry> list = {
        {"PlantedWiringTest.hook", "a test subsystem", "FunctionNameOfSymbol"},
        {"PlantedWiringTest.unnamed", "a test subsystem"},
        {"PlantedWiringTest.later", "a test subsystem", "NotWrittenYet::Fill"},
    };
    const std::set<std::string>& defined = DefinedFunctionNames();
    // With no symbols read, no filler would ever be found and the check on the first hook would
    // fail for the wrong reason.
    ASSERT_TRUE(defined.count("FunctionNameOfSymbol")) << "the test binary's own symbols were not read";

    const WiringReport report = BuildWiringReport(WiringStage::StartUp, list, defined);
    EXPECT_TRUE(Lists(report.fillerDefined, "PlantedWiringTest.hook (FunctionNameOfSymbol exists)"));
    EXPECT_TRUE(Lists(report.withoutFiller, "PlantedWiringTest.unnamed"));
    // Waiting for a function not yet defined is allowed, so this entry is in neither failing list
    // and appears in the text with its filler.
    EXPECT_FALSE(Lists(report.fillerDefined, "PlantedWiringTest.later"));
    EXPECT_FALSE(Lists(report.withoutFiller, "PlantedWiringTest.later"));
    EXPECT_FALSE(report.Passes());
    const std::string text = FormatWiringReport(report);
    EXPECT_NE(text.find("WAITING THOUGH ITS FILLER EXISTS: PlantedWiringTest.hook"), std::string::npos) << text;
    EXPECT_NE(text.find("PlantedWiringTest.later <- NotWrittenYet::Fill"), std::string::npos) << text;

    // Installed, the entry no longer waits: the list says to take it off instead.
    planted = [] {};
    // A report shows the state at the time it was built, so a new one is needed after the hook is
    // filled.
    const WiringReport installed = BuildWiringReport(WiringStage::StartUp, list, defined);
    EXPECT_FALSE(Lists(installed.fillerDefined, "PlantedWiringTest.hook"));
    EXPECT_TRUE(Lists(installed.installedButListed, "PlantedWiringTest.hook"));
}

}  // namespace
