#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GemFileSystem.h"
#include "entity/CPlayer.h"
#include "fixtures/GemPackWriter.h"
#include "fixtures/TutorialScriptWriter.h"
#include "shell/CompositionRoot.h"
#include "shell/TutorialWiring.h"
#include "support/FlatEntityWorld.h"
#include "support/ScopedFeatures.h"
#include "support/TextTables.h"
#include "support/TutorialLayouts.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/npc/PortalWarps.h"
#include "windows/quest/CTutorialMgr.h"
#include "windows/quest/CTutorialScript.h"
#include "windows/quest/CUITutorialWindows.h"
#include "windows/quest/QuestSystemManager.h"

namespace {

using fixtures::TutorialScriptWriter;
using testsupport::ScopedFeatures;

constexpr uint32_t kHeroType = 0x30100;  // race bits 0x100: the first race
constexpr float kHeroX = 1000.0f, kHeroZ = 1000.0f;

// The local player in a flat world, the real window manager with the program's tutorial windows and
// the test layouts, and a manager whose script the test writes itself.
class TutorialWorld : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteTutorialLayouts(env.dir.Path());
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        HalixID2 id(kHeroType, 7);
        D3DXVECTOR3 pos(kHeroX, testsupport::FlatGround::kGround, kHeroZ), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        InstallInterfaceWiring();
        InstallTutorialWiring();
        windows = std::make_unique<CUIWindowMgr>();
        CTutorialMgr::ResetFrameCounterForTesting();
    }
    void TearDown() override {
        manager.reset();
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        GetTutorialSlotHooks() = TutorialSlotHooks{};
        GetPortalWarpHooks() = PortalWarpHooks{};
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
    }

    CTutorialScript& Script(const std::string& text) {
        manager = std::make_unique<CTutorialMgr>(false);
        manager->GetScript().LoadFromText(text);
        manager->GetScript().SetAreaSlotForTesting(0);
        return manager->GetScript();
    }
    template <class T>
    T* Window(int32_t id) {
        return dynamic_cast<T*>(windows->FindWindowById(id));
    }
    void Click(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        env.MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        env.input.m_LeftButton = 1;
        windows->OnLButtonDown();
        env.input.m_LeftButton = 0;
        windows->OnLButtonUp();
    }

    ScopedFeatures features{{153, 1}};
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer hero;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<CTutorialMgr> manager;
};

TEST_F(TutorialWorld, ReaderKeepsTheFieldsOfEachLineAndDropsMalformedOnes) {
    const std::string longMsg = "MSG " + std::string(1019, 'a');  // 1023 bytes: the rest is a line of its own
    const CTutorialScript& s =
        Script(TutorialScriptWriter()
                   .Comment("rectangles")
                   .Pos(100, 200, 10, 20)
                   .Area('1')
                   .Pos(1, 2, 3, 4)
                   .Area('9')
                   .Line("POS(5, 6)")
                   .Line("POS(a, 1, 2, 3)")
                   .Line(" POS(7, 7, 8, 8)")
                   .Block({"IFSWITCH 3 7", "IFKILLMON 2.9 3 1", "IFOPEN INVENTORY 0", "IFRACE MARTIAN 0",
                           "IFBOGUS 1", "IFPOS", "IFPOS x"},
                          {"MSG \"Hello there, friend\"", "TITLE Two words", "WAIT 1000", "OPEN NOWHERE",
                           "(,)", "PIC pic.png 2 1", "BOX 3 x INVENTORY", "ALWAYS"})
                   .Line("SWITCH 1 1")
                   .Block({"ALWAYS"}, {"REWIND", longMsg + "SWITCH 9 8"})
                   .Text());
    const std::vector<TutorialPosRect> slot0{{10, 20, 100, 200}},
        slot1{{131082, 20, 131172, 200}, {1, 2, 3, 4}}, slot2{{10, -131052, 100, -130872}},
        slot3{{131082, -131052, 131172, -130872}};
    const auto same = [](const std::vector<TutorialPosRect>& a, const std::vector<TutorialPosRect>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x1 != b[i].x1 || a[i].z1 != b[i].z1 || a[i].x2 != b[i].x2 || a[i].z2 != b[i].z2)
                return false;
        return true;
    };
    EXPECT_TRUE(same(s.GetRects(0), slot0)) << "ordered bounds; malformed and indented lines add nothing";
    EXPECT_TRUE(same(s.GetRects(1), slot1)) << "slot 0 shifts a copy east; the @1 line adds to slot 1 only";
    EXPECT_TRUE(same(s.GetRects(2), slot2));
    EXPECT_TRUE(same(s.GetRects(3), slot3));

    ASSERT_EQ(s.GetBlocks().size(), 2u);
    const auto& c = s.GetBlocks()[0].conditions;
    ASSERT_EQ(c.size(), 5u) << "unknown keyword and missing argument dropped; a non-number stays -1";
    EXPECT_EQ((std::vector<int32_t>{c[0].kind, c[0].B, c[0].A}), (std::vector<int32_t>{7, 3, 7}));
    EXPECT_EQ((std::vector<int32_t>{c[1].kind, c[1].B, c[1].A}), (std::vector<int32_t>{11, 3, 1}));
    EXPECT_FLOAT_EQ(c[1].C, 2.9f);
    EXPECT_EQ((std::vector<int32_t>{c[2].kind, c[2].A, c[2].B}), (std::vector<int32_t>{9, 1, 0}));
    EXPECT_EQ((std::vector<int32_t>{c[3].kind, c[3].A, c[3].B}), (std::vector<int32_t>{12, -1, 0}));
    EXPECT_EQ((std::vector<int32_t>{c[4].kind, c[4].A}), (std::vector<int32_t>{0, -1}));

    const auto& a = s.GetBlocks()[0].actions;
    ASSERT_EQ(a.size(), 5u) << "unknown window, empty statement and condition keyword dropped";
    EXPECT_EQ(a[0].Text, "Hello there") << "the text ends at the comma";
    EXPECT_EQ(a[1].Text, "Two") << "a title is one word";
    EXPECT_EQ((std::vector<int32_t>{a[2].kind, a[2].A, a[2].B}), (std::vector<int32_t>{7, 125, 125}));
    EXPECT_EQ((std::vector<int32_t>{a[3].kind, a[3].A, a[3].B}), (std::vector<int32_t>{10, 2, 1}));
    EXPECT_EQ(a[3].Text, "pic.png");
    EXPECT_EQ((std::vector<int32_t>{a[4].kind, a[4].A, a[4].B}), (std::vector<int32_t>{11, 3, -1}));
    EXPECT_EQ(a[4].Text, "INVENTORY");

    const auto& b = s.GetBlocks()[1].actions;
    ASSERT_EQ(b.size(), 4u) << "the line between the blocks joins the next one; the cut line's rest is read";
    EXPECT_EQ((std::vector<int32_t>{b[0].kind, b[0].A, b[0].B}), (std::vector<int32_t>{2, 1, 1}));
    EXPECT_EQ(b[1].kind, CTutorialScript::kRewind);
    EXPECT_EQ(b[2].Text.size(), 1019u);
    EXPECT_EQ((std::vector<int32_t>{b[3].kind, b[3].A, b[3].B}), (std::vector<int32_t>{2, 9, 8}));
}

TEST_F(TutorialWorld, AreaSlotLinesFollowTheirDigit) {
    const struct {
        std::string text;
        int32_t slot;
    } cases[] = {{"@2\r\n", 2}, {"@3", 3}, {"@2\r\n@", 2}, {"@\r\n", 0}, {"@7\r\n", 0}, {"@/\r\n", 0}};
    for (const auto& c : cases) {
        CTutorialScript script(nullptr, false);
        script.LoadFromText(c.text);
        EXPECT_EQ(script.GetAreaSlot(), c.slot) << c.text;
    }
}

TEST_F(TutorialWorld, APassRunsBlocksWhoseConditionsHoldFromWhereTheyStopped) {
    CTutorialScript& s = Script(TutorialScriptWriter()
                                    .Block({"IFSWITCH 0 1"}, {"SWITCH 1 1"})
                                    .Block({}, {"SWITCH 2 1"})
                                    .Block({"ALWAYS"}, {"SWITCH 3 1", "REWIND", "SWITCH 4 1"})
                                    .Block({"ALWAYS"}, {"WAIT 1000", "SWITCH 5 1"})
                                    .Block({"ALWAYS"}, {"WAIT 7", "SWITCH 6 1"})
                                    .Text());
    s.Update(0.033);
    EXPECT_EQ(s.GetSwitch(1), 0);
    EXPECT_EQ(s.GetSwitch(2), 0) << "a block without conditions follows the block before it";
    EXPECT_EQ(s.GetSwitch(3), 1);
    EXPECT_EQ(s.GetSwitch(4), 1) << "actions after a rewind run in the same pass";
    EXPECT_EQ(s.GetBlocks()[2].nextAction, 1) << "and count from 0 again";
    EXPECT_EQ(s.GetSwitch(6), 1) << "a wait below 8 ms does not wait";
    EXPECT_EQ(s.GetBlocks()[3].actions[0].A, 92);
    for (int32_t left : {59, 26, -7}) {
        s.Update(0.033);
        EXPECT_EQ(s.GetBlocks()[3].actions[0].A, left);
        EXPECT_EQ(s.GetSwitch(5), 0);
    }
    s.Update(0.033);
    EXPECT_EQ(s.GetSwitch(5), 1) << "the fifth pass reloads the wait and goes on";
    EXPECT_EQ(s.GetBlocks()[3].actions[0].A, 125);

    CTutorialScript& first = Script(TutorialScriptWriter().Block({}, {"SWITCH 2 1"}).Text());
    first.Update(0.033);
    EXPECT_EQ(first.GetSwitch(2), 1) << "placed first, a block without conditions runs";
}

TEST_F(TutorialWorld, ConditionsTestTheWorldTheQuestsAndTheWindows) {
    const struct {
        const char* condition;
        bool holds;
    } cases[] = {
        {"IFPOS 0", true},
        {"IFNPOS 0", false},
        {"IFPOS 1", false},  // on the edge
        {"IFPOS 9", false},
        {"IFNPOS 9", true},
        {"IFRACE MARTIAN 0", true},
        {"IFRACE MARTIAN 1", false},
        {"IFRACE HUMAN 1", true},
        {"IFRACE ELF 1", false},
        {"IFKILLMON 0 3 1", true},
        {"IFKILLMON 1 3 1", false},
        {"IFOPEN UITUTOHELPMARK 0", true},
        {"IFOPEN UITUTOHELPMARK 1", false},
        {"IFPAUSE 0", true},
        {"IFPQUEST 1", false},
        {"IFNPQUEST 1", true},
        {"IFNCQUEST 1", true},
        {"IFWEAPON 0", true},
        {"IFSUBQUEST 1 0", false},
        {"IFSWITCH 300 0", false},
    };
    for (const auto& c : cases) {
        CTutorialScript& s = Script(TutorialScriptWriter()
                                        .Pos(900, 900, 1100, 1100)
                                        .Pos(500, 500, kHeroX, 1100)
                                        .Block({c.condition}, {"SWITCH 0 1"})
                                        .Text());
        s.Update(0.033);
        EXPECT_EQ(s.GetSwitch(0) == 1, c.holds) << c.condition;
    }
    // The pause flag and an open window change the answers.
    CTutorialScript& s =
        Script(TutorialScriptWriter().Block({"IFPAUSE 1", "IFOPEN UITUTOHELPMARK 1"}, {"SWITCH 0 1"}).Text());
    manager->SetPaused(true);
    windows->OpenWindowById(CUITutorialHelpMark::kWindowId, 0);
    s.Update(0.033);
    EXPECT_EQ(s.GetSwitch(0), 1);
}

TEST_F(TutorialWorld, TheDestinationIsTheCentreOfItsRectangle) {
    CTutorialScript& s =
        Script(TutorialScriptWriter().Pos(-5, 10, 100, 31).Block({}, {"DEST 0", "NAVI 1"}).Text());
    s.Update(0.0);
    EXPECT_TRUE(manager->IsNavigating());
    const D3DXVECTOR3 d = manager->GetDestination();
    EXPECT_EQ(d.x, 47.0f);
    EXPECT_EQ(d.z, 20.0f);
    EXPECT_EQ(d.y, 6000.0f);
    for (int32_t slot : {-1, 4}) {
        s.SetAreaSlotForTesting(slot);
        EXPECT_EQ(manager->GetDestination().x, -1.0f) << slot;
    }
    s.SetAreaSlotForTesting(0);
    s.LoadFromText(TutorialScriptWriter().Block({}, {"DEST 1"}).Text());
    s.Update(0.0);
    EXPECT_EQ(manager->GetDestination().z, -1.0f) << "an index past the slot's rectangles";
}

// A pack that covers the tutorial folder but lacks a file leaves the loose copy to be read: the script
// and a picture come from the folder, a picture the pack has comes from the pack.
TEST_F(TutorialWorld, FilesThePackLacksAreReadFromTheTutorialFolder) {
    testsupport::GemPackWriter pack;
    pack.Add("packed.bmp", "from the pack");
    ASSERT_TRUE(pack.Write(env.dir.Join("tutorial.pak")));
    env.dir.Write("gem.cfg", testsupport::GemConfigLine("\\tutorial\\", "tutorial.pak"));
    env.dir.Write("bitmaps/interface4/tutorial/tutorial.rsc",
                  TutorialScriptWriter().Block({"ALWAYS"}, {"SWITCH 0 1"}).Text());
    env.dir.Write("bitmaps/interface4/tutorial/loose.bmp", "from the folder");
    env.dir.Write("bitmaps/interface4/tutorial/packed.bmp", "the folder's copy");
    GemFileSystemConfig config;
    config.usePacks = true;
    config.mapPacks = true;
    config.createMapping = true;
    config.baseFolder = env.dir.Path() + "/";
    GemFileSystem files(config);
    ASSERT_EQ(files.ConfigResult(), 0);
    ASSERT_EQ(GemFileSystem::Instance(), &files);

    manager = std::make_unique<CTutorialMgr>(true);
    EXPECT_EQ(manager->GetScript().GetBlocks().size(), 1u);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(CTutorialMgr::ReadPictureBytes("loose.bmp", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "from the folder");
    ASSERT_TRUE(CTutorialMgr::ReadPictureBytes("packed.bmp", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "from the pack");
    EXPECT_FALSE(CTutorialMgr::ReadPictureBytes("nowhere.bmp", bytes));
    manager.reset();
}

TEST_F(TutorialWorld, TheManagerRunsTheScriptOnEveryEighthFrame) {
    CTutorialScript& s = Script(TutorialScriptWriter().Block({"ALWAYS"}, {"SWITCH 0 1", "PAUSE"}).Text());
    for (int frame = 0; frame < 7; ++frame) manager->Update(0.033);
    EXPECT_EQ(s.GetSwitch(0), 0);
    manager->Update(0.033);
    EXPECT_EQ(s.GetSwitch(0), 1);
    EXPECT_TRUE(manager->IsPaused());
}

TEST_F(TutorialWorld, BoxesTakeTheirTargetsPointOnce) {
    Script("");
    auto* mark = Window<CUITutorialHelpMark>(CUITutorialHelpMark::kWindowId);
    ASSERT_NE(mark, nullptr);
    manager->m_CompositionPos = {200, 100};
    manager->SetBox(3, 1, "CINCOPT1");
    EXPECT_TRUE(manager->GetBox(3).visible);
    EXPECT_EQ(manager->GetBox(3).x, 302) << "corner minus 3 for every box but the mark";
    EXPECT_EQ(manager->GetBox(3).y, 322);
    manager->SetBox(0, 1, "CINCOPT1");
    EXPECT_EQ(manager->GetBox(0).x, 305) << "box 0 takes the exact point";
    manager->m_CompositionPos = {0, 0};
    EXPECT_EQ(manager->GetBox(3).x, 302) << "the box keeps its point";

    manager->SetBox(3, 0, "NOSUCHTARGET");
    EXPECT_FALSE(manager->GetBox(3).visible);
    EXPECT_EQ(manager->GetBox(3).x, 302) << "an unknown name leaves the point";
    manager->SetBox(5, 1, "QUEST");
    EXPECT_EQ(manager->GetBox(5).x, -3) << "a control of a closed window";
    manager->SetBox(0, 1, "QUEST");
    EXPECT_EQ(manager->GetBox(0).x, 0);
    manager->SetBox(16, 1, "QUEST");
    manager->SetBox(-1, 1, "QUEST");
}

TEST_F(TutorialWorld, TheMacroCursorWalksToItsTargetAndHidesAfterAHundredDraws) {
    Script("");
    auto* cursor = Window<CUITutorialMacroMouse>(CUITutorialMacroMouse::kWindowId);
    ASSERT_NE(cursor, nullptr);
    // Straight below the cursor's corner once it is centred on the screen (496, 368).
    manager->m_CompositionPos = {496 - 9, 468 - 225};
    manager->StartMacro("CINCWEAPON1");
    EXPECT_TRUE(windows->IsWindowOpen(CUITutorialMacroMouse::kWindowId));
    EXPECT_FALSE(manager->IsMacroIdle());
    EXPECT_EQ(manager->GetStepsPerFrame(), 10);
    CTutorialMgr::ResetFrameCounterForTesting();
    manager->Update(0.01);
    EXPECT_EQ(manager->GetLineCur(), (CTutorialMgr::Point{496, 378})) << "one pixel a step on the long axis";
    for (int frame = 0; frame < 8; ++frame) manager->Update(0.01);
    EXPECT_FALSE(manager->IsMacroIdle());
    manager->Update(0.01);
    EXPECT_TRUE(manager->IsMacroIdle());
    EXPECT_EQ(cursor->GetHideCountdown(), 100);
    for (int draw = 0; draw < 100; ++draw) cursor->Draw();
    windows->Update(0.01f);
    EXPECT_TRUE(windows->IsWindowOpen(CUITutorialMacroMouse::kWindowId));
    cursor->Draw();
    windows->Update(0.01f);
    EXPECT_FALSE(windows->IsWindowOpen(CUITutorialMacroMouse::kWindowId)) << "the 101st draw closes it";
    EXPECT_EQ(cursor->GetHideCountdown(), -2);

    // A target on the cursor's own point arrives at once; one at (0, 0) does not move it.
    manager->m_CompositionPos = {496 - 9, 368 - 225};
    manager->StartMacro("CINCWEAPON1");
    manager->Update(0.01);
    EXPECT_TRUE(manager->IsMacroIdle());
    manager->m_CompositionPos = {-9, -225};
    manager->StartMacro("CINCWEAPON1");
    manager->Update(0.01);
    EXPECT_TRUE(manager->IsMacroIdle());
    EXPECT_EQ(cursor->m_X, 496);
    EXPECT_EQ(cursor->m_Y, 368);
    manager->StartMacro("NOSUCHTARGET");
    EXPECT_EQ(manager->GetMacroTarget(), -1);
}

TEST_F(TutorialWorld, TheMouseWindowAlternatesItsPictureAndClosesAfterFiveSeconds) {
    Script("");
    auto* mouse = Window<CUITutorialMouse>(CUITutorialMouse::kWindowId);
    ASSERT_NE(mouse, nullptr);
    windows->OpenWindowById(CUITutorialMouse::kWindowId, 0);
    manager->SetMouseAnimation("LCLICK");
    const struct {
        float step;
        int frame;
    } steps[] = {{0.5f, 3}, {0.6f, 2}, {1.0f, 3}, {1.0f, 2}};
    for (const auto& s : steps) {
        windows->Update(s.step);
        EXPECT_EQ(mouse->GetAnimation().m_Frame, s.frame) << mouse->GetAnimation().m_AnimTime;
    }
    EXPECT_TRUE(windows->IsWindowOpen(CUITutorialMouse::kWindowId));
    windows->Update(1.9f);
    windows->Update(0.0f);
    EXPECT_FALSE(windows->IsWindowOpen(CUITutorialMouse::kWindowId));

    for (const char* steady : {"IDLE", "NOSUCH"}) {
        windows->OpenWindowById(CUITutorialMouse::kWindowId, 0);
        manager->SetMouseAnimation(steady);
        for (float step : {0.5f, 1.0f}) {
            windows->Update(step);
            EXPECT_EQ(mouse->GetAnimation().m_Frame, 2) << steady;
        }
    }
    auto* dialog3 = Window<CUITutorialScreenDlg3>(CUITutorialScreenDlg3::kWindowId);
    ASSERT_NE(dialog3, nullptr);
    EXPECT_EQ(dialog3->GetAnimation().m_ModeA, 0);
}

TEST_F(TutorialWorld, ScreenDialogsShowTheirPictureAndTitle) {
    Script("");
    auto* dialog2 = Window<CUITutorialScreenDlg2>(CUITutorialScreenDlg2::kWindowId);
    auto* dialog3 = Window<CUITutorialScreenDlg3>(CUITutorialScreenDlg3::kWindowId);
    ASSERT_TRUE(dialog2 && dialog3);
    manager->ShowPicture(2, "a.gtx", 0);
    EXPECT_EQ(dialog2->GetPictureMode(), 0);
    EXPECT_FALSE(dialog2->HasSprite()) << "interface-texture pictures alone show nothing in dialog 2";
    env.batcher.Clear();
    dialog2->Draw();
    const size_t drawn = env.batcher.sprites.size();
    manager->ShowPicture(2, "missing.png", 1);
    EXPECT_TRUE(dialog2->HasSprite());
    env.batcher.Clear();
    dialog2->Draw();
    EXPECT_EQ(env.batcher.sprites.size(), drawn) << "a picture that did not load draws nothing";

    manager->SetTitle("Welcome");
    auto* title = dynamic_cast<CUIControlTextBox*>(dialog3->GetControl(CUITutorialScreenDlg3::kTitleBox));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Welcome");

    // Dialog 3 closes 10 seconds after being shown.
    windows->OpenWindowById(CUITutorialScreenDlg3::kWindowId, 0);
    windows->Update(9.9f);
    EXPECT_TRUE(windows->IsWindowOpen(CUITutorialScreenDlg3::kWindowId));
    windows->Update(0.2f);
    windows->Update(0.0f);
    EXPECT_FALSE(windows->IsWindowOpen(CUITutorialScreenDlg3::kWindowId));
}

TEST_F(TutorialWorld, PicturesAreReadWholeOrRefused) {
    const struct {
        size_t size;
        bool read;
    } cases[] = {
        {CTutorialMgr::kMaxPictureBytes, true}, {CTutorialMgr::kMaxPictureBytes + 1, false}, {0, false}};
    for (const auto& c : cases) {
        env.dir.Write("bitmaps/interface4/tutorial/p.png", std::string(c.size, 'x'));
        std::vector<uint8_t> bytes;
        EXPECT_EQ(CTutorialMgr::ReadPictureBytes("p.png", bytes), c.read) << c.size;
        EXPECT_EQ(bytes.size(), c.read ? c.size : 0u);
    }
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(CTutorialMgr::ReadPictureBytes("none.png", bytes));
}

TEST_F(TutorialWorld, TheWorldWindowListsItsTextsAndLeadsToTheConfirmWindow) {
    testsupport::AddText(texts, 1447, "Head");
    testsupport::AddText(texts, 1448, "One");
    testsupport::AddText(texts, 1450, "Three");
    CTutorialScript& s = Script(TutorialScriptWriter().Block({}, {"SETMSG 1"}).Text());
    auto* worldWindow = Window<CUITutorialWorld>(CUITutorialWorld::kWindowId);
    ASSERT_NE(worldWindow, nullptr);
    s.Update(0.0);
    const auto* lower =
        dynamic_cast<CUIControlListBox*>(worldWindow->GetControl(CUITutorialWorld::kLowerList));
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->GetRowCount(), 2) << "empty texts make no row";

    windows->OpenWindowById(CUITutorialWorld::kWindowId, 0);
    Click(*worldWindow, 4);
    EXPECT_FALSE(windows->IsWindowOpen(CUITutorialWorld::kWindowId));
    ASSERT_TRUE(windows->IsWindowOpen(CUITutorialConfirm::kWindowId));
    // Outside the tutorial areas the confirm button only closes the window.
    bool ended = false;
    GetPortalWarpHooks().endTutorial = [&ended] { ended = true; };
    Click(*Window<CUIBase>(CUITutorialConfirm::kWindowId), 0);
    EXPECT_FALSE(windows->IsWindowOpen(CUITutorialConfirm::kWindowId));
    EXPECT_FALSE(ended);
}

TEST_F(TutorialWorld, TheHelpMarkFollowsItsTitleBarInsideTheScreen) {
    auto* mark = Window<CUITutorialHelpMark>(CUITutorialHelpMark::kWindowId);
    ASSERT_NE(mark, nullptr);
    windows->OpenWindowById(CUITutorialHelpMark::kWindowId, 0);
    const int x0 = mark->m_X, y0 = mark->m_Y;
    env.MoveMouse(x0 + 10, y0 + 5);
    env.input.m_LeftButton = 1;
    windows->OnLButtonDown();
    env.MoveMouse(x0 + 60, y0 + 10);
    windows->OnMouseMove();
    EXPECT_EQ(mark->m_X, x0 + 50);
    EXPECT_EQ(mark->m_Y, y0 + 5);
    env.MoveMouse(-500, -500);
    mark->OnMouseMove();  // the pointer has left the window: the held window follows it all the same
    EXPECT_EQ(mark->m_X, 0);
    EXPECT_EQ(mark->m_Y, 0);
    env.input.m_LeftButton = 0;
    windows->OnLButtonUp();
}

}  // namespace
