/*
 * Types slash command lines into the window manager's command processor and checks what they
 * change: text drawing, the local player's visibility, window 0, the tutorial, key control and the
 * diagnostic log library. SetUp makes a player of grade 250 the local player and installs the
 * wiring before it creates the window manager that owns the processor. The tests call Run() and
 * then read the objects the command should have reached. Text table, hooks, window classes and log
 * library are global, so TearDown puts them back for the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "entity/CPlayer.h"
#include "shell/CUserCtrlManager.h"
#include "shell/CompositionRoot.h"
#include "shell/DisplayCommandWiring.h"
#include "shell/MainWindowProc.h"
#include "shell/TutorialWiring.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UiControlTestEnv.h"
#include "windows/chat/CSlashCommandMgr.h"
#include "windows/chat/SlashDisplayHooks.h"
#include "windows/quest/CTutorialMgr.h"
#include "windows/quest/CTutorialScript.h"

namespace {

// A staff player, the window manager and the slash-command processor with the program's wiring for the
// display commands; the game frame's tutorial slot is the one neighbour played here.
class DisplayCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // "tuto", "usekeymoving" and "console" get no entry here, yet the tests type them too;
        // just the words below come from the table.
        for (auto [id, word] : {std::pair{110084, "hideall"},
                                {130001, "hideme"},
                                {130002, "hidetext"},
                                {130003, "hidemenu"},
                                {130005, "framerate"}})
            testsupport::AddText(texts, id, word);
        // The fixture's table dies with the test, so the previous pointer is kept for TearDown;
        // otherwise the global would dangle.
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        HalixID2 id(0x30100, 9);
        D3DXVECTOR3 pos(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        hero.SetGrade(250);
        InstallInterfaceWiring();
        InstallTutorialWiring();
        InstallDisplayCommandWiring();
        InstallSlashWiring();
        // The hooks are held by reference and the lambdas capture this, so TearDown has to
        // overwrite them before the fixture is gone.
        TutorialSlotHooks& slot = GetTutorialSlotHooks();
        slot.create = [this] {
            tutorial = std::make_unique<CTutorialMgr>(false);
            tutorial->Start();
        };
        slot.remove = [this] { tutorial.reset(); };
        windows = std::make_unique<CUIWindowMgr>();
        slash = CSlashCommandMgr::GetInstance();  // the window manager's own
    }
    void TearDown() override {
        tutorial.reset();
        windows.reset();
        // The library object is a singleton: a console test that stops half way would otherwise
        // leave it loaded for the next test.
        CDiagnosticLogLibrary::Instance().Unload();
        CUIWindowMgr::ClearWindowClasses();
        GetTutorialSlotHooks() = TutorialSlotHooks{};
        GetSlashDisplayHooks() = SlashDisplayHooks{};
        // The graph was given the address of a fixture member, so the player leaves it before
        // being destroyed.
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
    }
    // The assertion ends this helper alone; the calling test carries on.
    void Run(const char* line) {
        ASSERT_NE(slash, nullptr);
        slash->ExecuteCommand(line, nullptr);
    }

    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingChat chat;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer hero;
    std::unique_ptr<CUIWindowMgr> windows;
    CSlashCommandMgr* slash = nullptr;
    std::unique_ptr<CTutorialMgr> tutorial;
};

TEST_F(DisplayCommandTest, ScreenCaptureCommandsToggleTheirPartsAndTwiceRestoreThem) {
    // Packing the four flags into a tuple lets one comparison prove that a second run restored
    // everything.
    const auto state = [this] {
        return std::make_tuple(FontClass::GetInstance()->IsEnabled(), hero.IsVisible(),
                               hero.GetBioticTarget().IsDisplayed(), windows->IsWindowOpen(0));
    };
    const auto before = state();
    // The flags mark what must differ from the state before, not what must be hidden; "player"
    // covers both the model and its biotic target.
    const struct {
        const char* line;
        bool text, player, menu;
    } cases[] = {{"hideall", true, true, true},
                 {"hideme", false, true, false},
                 {"hidetext", true, false, false},
                 {"hidemenu", false, false, true}};
    for (const auto& c : cases) {
        Run(c.line);
        const auto once = state();
        EXPECT_EQ(std::get<0>(once) != std::get<0>(before), c.text) << c.line;
        EXPECT_EQ(std::get<1>(once) != std::get<1>(before), c.player) << c.line;
        EXPECT_EQ(std::get<2>(once) != std::get<2>(before), c.player) << c.line;
        Run(c.line);
        EXPECT_EQ(state(), before) << c.line << " twice";
    }
}

TEST_F(DisplayCommandTest, TheTutorialCommandStartsATutorialAndRemovesItAgain) {
    Run("tuto");
    ASSERT_NE(CTutorialMgr::GetInstance(), nullptr);
    EXPECT_TRUE(CTutorialMgr::GetInstance()->IsStarted());
    // Switch 4 marks this script, so reading 0 after the third command proves that a new manager
    // was built.
    CTutorialMgr::GetInstance()->GetScript().SetSwitch(4, 1);
    Run("tuto");
    EXPECT_EQ(CTutorialMgr::GetInstance(), nullptr);
    Run("tuto");
    ASSERT_NE(CTutorialMgr::GetInstance(), nullptr);
    EXPECT_EQ(CTutorialMgr::GetInstance()->GetScript().GetSwitch(4), 0) << "a fresh script";
    // A grade without commands of this kind cannot.
    hero.SetGrade(2);
    Run("tuto");
    // A permitted command would have removed the running tutorial, so its survival shows the
    // refusal.
    EXPECT_NE(CTutorialMgr::GetInstance(), nullptr);
}

TEST_F(DisplayCommandTest, KeyMovingFollowsItsFeatureAndItsArgument) {
    // One object serves all the cases, so state carries over: "maybe" has to turn off what "ON"
    // turned on, and the bare command follows a case that ended at 1.
    CUserCtrlManager control;
    const struct {
        int feature;
        const char* line;
        int keyControl;
    } cases[] = {{0, "usekeymoving on", 0},
                 {1, "usekeymoving ON", 1},
                 {1, "usekeymoving maybe", 0},
                 {1, "usekeymoving on", 1},
                 {1, "usekeymoving", 1}};
    for (const auto& c : cases) {
        testsupport::ScopedFeatures features{{163, c.feature}};
        Run(c.line);
        EXPECT_EQ(control.IsKeyControl(), c.keyControl != 0) << c.line << " with feature " << c.feature;
    }
}

TEST_F(DisplayCommandTest, TheLogWindowLibraryIsLoadedOnceAndUnloaded) {
    GetSlashDisplayHooks().logLibraryName = [] { return std::string("libzerav-no-such-log.so"); };
    Run("console 1");
    EXPECT_FALSE(CDiagnosticLogLibrary::Instance().IsLoaded()) << "a library that does not load: nothing";
    // A library without the entry points loads and answers no lines.
    GetSlashDisplayHooks().logLibraryName = [] { return std::string("libm.so.6"); };
    Run("console 1");
    // Loading twice and unloading once must still end unloaded, so repeated loads may not add up.
    Run("console 1");
    EXPECT_TRUE(CDiagnosticLogLibrary::Instance().IsLoaded());
    // Calling an empty std::function throws, hence the check before the call.
    ASSERT_TRUE(static_cast<bool>(WindowProcHooks().diagnosticMessage));
    EXPECT_EQ(WindowProcHooks().diagnosticMessage(), nullptr);
    // Neither 0 nor 1: the loaded library stays as it is.
    Run("console 7");
    EXPECT_TRUE(CDiagnosticLogLibrary::Instance().IsLoaded());
    Run("console 0");
    EXPECT_FALSE(CDiagnosticLogLibrary::Instance().IsLoaded());
}

}  // namespace
