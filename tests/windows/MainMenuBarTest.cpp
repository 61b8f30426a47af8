/*
 * Drives the main menu bar and the exit window through the real window manager, from mouse input
 * to opened windows, chat lines, sounds and drawn sprites. The fixture writes layouts and texts to
 * a temporary folder and registers the window classes; Build then creates the manager, opens the
 * start-up windows and looks up the two windows under test. Most clicks travel through the
 * manager, but some tests set a control's pressed flag and call the bar directly to see its return
 * value. Time passes only through Update, so slides and the quit countdown are stepped exactly.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "fixtures/RegionFileWriter.h"
#include "fixtures/TableWriter.h"
#include "render/HalixTexture.h"
#include "shell/CompositionRoot.h"
#include "shell/ItemExplainWiring.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/ItemExplainLayouts.h"
#include "support/RecordingServices.h"
#include "tables/CTextTable.h"
#include "ui/CIconBase.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/hud/CMainMenuBar.h"
#include "windows/hud/CUIExitWindow.h"
#include "world/CRegionAttrMap.h"
#include "world/RegionSystem.h"

namespace {

// The menu pictures share one resource kind and differ only in the id, so the tests can compare
// handles by id alone.
ResHandle MenuTexture(int32_t id) {
    return ResHandle{0x320032, static_cast<uint32_t>(id)};
}

using MenuBarIds = testsupport::FrontEndTextureIds;
using Bar = CMainMenuBar;

// The real window manager with the production window classes, on the sample's menu bar and child
// dialog layouts. Faked: the display (recording batcher, fixed-width fonts), sound and chat (the
// neighbours whose calls are checked).
class MainMenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string ui = "bitmaps/interface4/UI/";
        env.dir.Write(ui + "MainMenuBar.ui", fixtures::WriteUiLayout(testsupport::MainMenuBarLayout()));
        env.dir.Write(ui + "Trade_Window.ui", fixtures::WriteUiLayout(testsupport::ChildDialogLayout()));
        env.dir.Write(ui + "Explain_Window.ui",
                      fixtures::WriteUiLayout(testsupport::ExplainWindowLayout(0, 0)));
        // Relies on the menu texture ids being consecutive; both ends are included.
        for (int32_t id = MenuBarIds::kMenuStrip; id <= MenuBarIds::kMenuExitHover; ++id) {
            const ResHandle handle = MenuTexture(id);
            (*env.textures)[id] = handle;
            // The map owns the textures and also serves to turn a drawn sprite's texture pointer
            // back into its id. The batcher gets only the bare pointer.
            m_Textures[id] = std::make_unique<HalixTexture>();
            env.batcher.AddTexture(handle, m_Textures[id].get());
        }
        testsupport::tables::WriteTextTable(env.dir.Join("Text.bin"), {{60, "Bye"},
                                                                       {61, "!"},
                                                                       {62, "Closing."},
                                                                       {63, "Left:"},
                                                                       {64, "Now."},
                                                                       {106, "no search"},
                                                                       {7736, "no guild"},
                                                                       {1900091, "in prison"}});
        table = std::make_unique<CTextTable>(env.dir.Path().c_str());
        // The global borrows the table that the fixture owns, so TearDown has to clear it before
        // the table dies with the fixture.
        g_pTextTable = table.get();
        g_QuitCountdown = 0;
        // Installing comes before Build in each test, since the manager needs the registered
        // classes to make its windows.
        InstallInterfaceWiring();
        InstallHudWiring();
        InstallItemExplainWiring();
    }
    // The windows are destroyed while the player, region system and texts are still there. The
    // player is taken out of the graph before its owner frees it. The countdown is global and
    // would otherwise carry over into the next test.
    void TearDown() override {
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        if (player) world.graph.RemoveEntity(player.get());
        DestroyRegionSystem();
        g_pTextTable = nullptr;
        g_QuitCountdown = 0;
    }

    // A failed assertion here ends only this helper, not the test that called it. The bar and
    // exitWindow pointers are valid only until windows is reset.
    void Build() {
        windows = std::make_unique<CUIWindowMgr>();
        windows->OpenStartupWindows();
        bar = dynamic_cast<Bar*>(windows->FindWindowById(Bar::kWindowId));
        exitWindow = dynamic_cast<CUIExitWindow*>(windows->FindWindowById(CUIExitWindow::kWindowId));
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(exitWindow, nullptr);
    }
    // Works before or after Build, because the player is found through the graph's local key. Call
    // it at most once per test: a second call would free the first player while the graph still
    // lists it.
    void AddLocalPlayer(const char* name,
                        const D3DXVECTOR3& position = {1000, testsupport::FlatGround::kGround, 1000}) {
        player = std::make_unique<CPlayer>();
        const HalixID2 id(0x30000, 77);
        const D3DXVECTOR3 rotation(0, 0, 0), scale(1, 1, 1);
        player->Setup(&id, name, &position, &rotation, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(player.get());
        world.graph.SetLocalPlayerKey(id);
    }
    // A left click at the control's centre, routed by the window manager.
    void Click(const CUIControlBase* control) {
        ASSERT_NE(control, nullptr);
        env.MoveMouse(control->m_X + control->m_Width / 2, control->m_Y + control->m_Height / 2);
        // The button state is set before the press is routed and cleared before the release, so
        // code that reads the input state sees the same as in a real click.
        env.input.m_LeftButton = 1;
        windows->OnLButtonDown();
        env.input.m_LeftButton = 0;
        windows->OnLButtonUp();
    }
    void ClickBar(int index) { Click(bar->GetControl(index)); }
    // Needs the exit window's dialog to exist. The lines can change in Draw, so tests that let
    // time pass draw before reading them.
    std::vector<std::string> ExitLines() const {
        std::vector<std::string> lines;
        for (const auto& line : exitWindow->GetDialog()->GetLines()) lines.push_back(line->text);
        return lines;
    }

    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    std::unique_ptr<CTextTable> table;
    std::unique_ptr<CPlayer> player;
    std::unique_ptr<CUIWindowMgr> windows;
    Bar* bar = nullptr;
    CUIExitWindow* exitWindow = nullptr;
    std::map<int32_t, std::unique_ptr<HalixTexture>> m_Textures;
};

TEST_F(MainMenuBarTest, StartUpOpensTheBarWhoseWindowButtonsToggleTheirWindows) {
    Build();
    EXPECT_TRUE(windows->IsWindowOpen(Bar::kWindowId));
    EXPECT_EQ(bar->GetControlCount(), Bar::kControlCount);
    EXPECT_EQ(bar->m_Y + bar->m_Height, 768) << "the bar sits on the lower screen edge";
    EXPECT_TRUE(bar->IsExpanded());
    EXPECT_FALSE(bar->GetControl(Bar::kOpen)->m_Visible);

    const struct {
        int button;
        int32_t window;
    } buttons[] = {{Bar::kCharInfo, 313},  {Bar::kInventory, 1}, {Bar::kSkill, 14},   {Bar::kQuest, 25},
                   {Bar::kQuickSlot, 11},  {Bar::kParty, 15},    {Bar::kGuild, 18},   {Bar::kAction, 17},
                   {Bar::kFindFriend, 47}, {Bar::kOption, 16},   {Bar::kRestart, 28}, {Bar::kExit, 40}};
    // The click is expected to toggle. A closed window opens (exists and not wasOpen), the quick
    // slots, open since start-up, close, and a window that was never built stays shut. The sound
    // is expected in all three cases.
    for (const auto& b : buttons) {
        EXPECT_EQ(bar->GetButtonWindowId(b.button), b.window);
        // A window of a later subsystem may not be built in this edition: then nothing opens.
        const bool exists = windows->FindWindowById(b.window) != nullptr;
        const bool wasOpen = windows->IsWindowOpen(b.window);  // the quick slots open at start-up
        sound.sounds.clear();
        ClickBar(b.button);
        EXPECT_EQ(windows->IsWindowOpen(b.window), exists && !wasOpen) << Bar::kControlNames[b.button];
        EXPECT_EQ(sound.sounds, std::vector<std::string>{"openwindow.wav"}) << Bar::kControlNames[b.button];
        // A modal window takes every click until it closes.
        if (CUIWindowMgr::IsModalWindow(b.window))
            windows->CloseWindowById(b.window);
        else
            ClickBar(b.button);
        // The second step must restore the first state, so that no window left open disturbs the
        // next button.
        EXPECT_EQ(windows->IsWindowOpen(b.window), wasOpen) << Bar::kControlNames[b.button];
    }
    EXPECT_NE(windows->FindWindowById(1), nullptr);

    // No window: the chat button and the help button without its feature do nothing.
    const size_t open = windows->GetOpenWindows().size();
    sound.sounds.clear();
    for (int button : {Bar::kChatWindow, Bar::kGmRequest}) ClickBar(button);
    EXPECT_EQ(windows->GetOpenWindows().size(), open);
    EXPECT_TRUE(sound.sounds.empty());
    EXPECT_TRUE(chat.lines.empty());

    // A right click opens the explanation window once, with one sound; not for the help or chat buttons.
    for (int button : {Bar::kChatWindow, Bar::kGmRequest, Bar::kSkill}) {
        const CUIControlBase* control = bar->GetControl(button);
        // Aiming 20 pixels down keeps the cursor clear of the chat window that overlaps the bar's
        // upper rows.
        env.MoveMouse(control->m_X + 4, control->m_Y + 20);
        windows->OnRButtonDown();
        windows->OnRButtonUp();
        EXPECT_EQ(windows->IsWindowOpen(Bar::kExplainWindow), button == Bar::kSkill)
            << Bar::kControlNames[button];
    }
    // The list was last cleared before the chat and help clicks, so this one sound covers
    // everything since then.
    EXPECT_EQ(sound.sounds, std::vector<std::string>{"openwindow.wav"});
}

TEST_F(MainMenuBarTest, RefusedButtonsSayWhyAndOpenNothing) {
    Build();
    AddLocalPlayer("Arden");
    world.SetFeature(85, false);
    // With feature 85 off, the search button answers with text 106 and its window 46 stays closed.
    ClickBar(Bar::kClientStoreSearch);
    EXPECT_FALSE(windows->IsWindowOpen(46));
    // With the guild windows of feature 93, the guild button needs a guild.
    world.SetFeature(93, true);
    ClickBar(Bar::kGuild);
    EXPECT_FALSE(windows->IsWindowOpen(bar->GetButtonWindowId(Bar::kGuild)));
    EXPECT_EQ(chat.lines, (std::vector<std::string>{"no search", "no guild"}));
    EXPECT_EQ(chat.kinds, (std::vector<int>{12, 12}));
    // A refused click is not taken; with a guild it goes through.
    bar->GetControl(Bar::kGuild)->m_Pressed = 1;
    // The cursor still rests on the guild button from the last click. Calling the bar directly
    // exposes the return value: false lets the click go on to others, true takes it.
    EXPECT_FALSE(bar->OnLButtonUp());
    player->SetGuild(5, "Hawks");
    bar->GetControl(Bar::kGuild)->m_Pressed = 1;
    EXPECT_TRUE(bar->OnLButtonUp());
    // Two refusals by click and one by the direct call make three lines; the accepted click adds
    // none.
    EXPECT_EQ(chat.lines.size(), 3u);
}

TEST_F(MainMenuBarTest, InPrisonOnlyTheSocialButtonsAreRefused) {
    // Map tile 5-0 is all prison (area 124).
    testsupport::TempDir regions;
    // The lambda gives area 124 for whatever cell it is asked about, so the exact spot within the
    // tile does not matter.
    regions.Write("5-0.rdf", testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(124); }));
    CreateRegionSystem("", regions.Path().c_str());
    // The x coordinate lies 1000 units into the sixth tile (index 5) and z is within tile 0, which
    // matches the file name 5-0.
    AddLocalPlayer("Arden", {5 * CRegionAttrMap::kTileSize + 1000, 0, 1000});
    ASSERT_TRUE(GetRegionAttrMap()->IsInPrison(player->GetPosition()));
    Build();
    // With the search feature on, only the prison can be the reason for refusing that button;
    // otherwise the text for the missing feature could appear instead.
    world.SetFeature(85, true);
    for (int button : {Bar::kQuest, Bar::kParty, Bar::kGuild, Bar::kClientStoreSearch, Bar::kFindFriend}) {
        chat.lines.clear();
        // Pressing by flag and releasing on the bar itself shows that the refused click is also
        // reported as not taken.
        bar->GetControl(button)->m_Pressed = 1;
        env.MoveMouse(bar->GetControl(button)->m_X + 4, bar->GetControl(button)->m_Y + 20);
        EXPECT_FALSE(bar->OnLButtonUp()) << Bar::kControlNames[button];
        EXPECT_EQ(chat.lines, std::vector<std::string>{"in prison"}) << Bar::kControlNames[button];
        EXPECT_FALSE(windows->IsWindowOpen(bar->GetButtonWindowId(button)));
    }
    chat.lines.clear();
    // Inventory and options still open in prison, and without a chat line.
    for (int button : {Bar::kInventory, Bar::kOption}) {
        ClickBar(button);
        EXPECT_TRUE(windows->IsWindowOpen(bar->GetButtonWindowId(button))) << Bar::kControlNames[button];
    }
    EXPECT_TRUE(chat.lines.empty());
}

TEST_F(MainMenuBarTest, SlidesCollapseAndExpandAfterHalfASecond) {
    Build();
    ClickBar(Bar::kStartMenu);
    EXPECT_TRUE(bar->IsSliding());
    // The state holds until the slide ends: window buttons still work meanwhile.
    ClickBar(Bar::kInventory);
    EXPECT_TRUE(windows->IsWindowOpen(1));
    bar->Update(0.3f);
    // 0.3 + 0.19 = 0.49 seconds, just short of the half second, so the bar still counts as
    // expanded. The next 0.01 completes the slide.
    bar->Update(0.19f);
    EXPECT_TRUE(bar->IsExpanded());
    bar->Update(0.01f);
    EXPECT_FALSE(bar->IsExpanded());
    EXPECT_FALSE(bar->IsSliding());
    const CUIControlBase* open = bar->GetControl(Bar::kOpen);
    EXPECT_TRUE(open->m_Visible && open->m_Enabled);

    // Collapsed, only the start and open buttons are the bar: the strip's place lets clicks through.
    ClickBar(Bar::kInventory);
    // The inventory window was opened during the slide. Had this click reached the hidden button,
    // it would have toggled the window shut.
    EXPECT_TRUE(windows->IsWindowOpen(1));
    EXPECT_FALSE(bar->IsMouseOver());
    ClickBar(Bar::kOpen);
    EXPECT_TRUE(bar->IsSliding());
    // One step of exactly 0.5 seconds is enough to finish; the open button is then hidden and
    // disabled again.
    bar->Update(0.5f);
    EXPECT_TRUE(bar->IsExpanded());
    EXPECT_FALSE(open->m_Visible || open->m_Enabled);

    // The layout loader's form: its flag is the collapsed state.
    bar->SetCollapsed(true);
    EXPECT_TRUE(bar->IsCollapsed());
    EXPECT_TRUE(open->m_Visible);
    bar->SetExpanded(true);
    // The 5 by 5 size is ignored. 540 is the 40-pixel start button plus the 500 pixels of strip
    // and close button.
    bar->SetRect(200, 100, 5, 5);
    EXPECT_EQ(bar->m_Width, 540) << "the bar keeps its own size";
}

// The revealed width is 500 * time / 0.5 when expanding and 500 minus that when collapsing. At
// 0.01 s it is 10 pixels, all from the 16-pixel close picture, whose source starts at 16 - 10 = 6.
// At 0.25 s it is 250: the whole close picture and 234 pixels of strip, whose source starts at 484
// - 234 = 250. Collapsing at 0.49 s again leaves 10.
TEST_F(MainMenuBarTest, SlideRevealsTheStripFromTheCloseButtonEnd) {
    Build();
    // Strip 484 + close 16 = 500 wide, drawn right of the 40-pixel start button.
    const struct {
        bool collapsing;
        float time;
        std::vector<std::pair<int32_t, RECT>> drawn;  // texture, source rectangle (none: whole)
    } cases[] = {
        {false, 0.0f, {}},
        {false, 0.01f, {{MenuBarIds::kMenuClose, {6, 0, 16, 36}}}},
        {false, 0.25f, {{MenuBarIds::kMenuStrip, {250, 0, 484, 36}}, {MenuBarIds::kMenuClose, {0, 0, 0, 0}}}},
        {true, 0.25f, {{MenuBarIds::kMenuStrip, {250, 0, 484, 36}}, {MenuBarIds::kMenuClose, {0, 0, 0, 0}}}},
        {true, 0.49f, {{MenuBarIds::kMenuClose, {6, 0, 16, 36}}}},
    };
    for (const auto& c : cases) {
        // The starting state is the opposite of where the slide goes: a collapsing case begins
        // expanded, an expanding one collapsed.
        bar->SetExpanded(c.collapsing);
        ClickBar(Bar::kStartMenu);
        bar->Update(c.time);
        // Dropping earlier sprites leaves only those of this one Draw.
        env.batcher.Clear();
        bar->Draw();
        std::vector<std::pair<int32_t, RECT>> drawn;
        std::vector<int> xs;
        for (const auto& s : env.batcher.sprites) {
            int32_t texture = 0;
            for (const auto& [id, t] : m_Textures)
                if (t.get() == s.texture) texture = id;
            if (texture == MenuBarIds::kMenuStrip || texture == MenuBarIds::kMenuClose) {
                // A sprite without a source rectangle is recorded as all zeros, the table's mark
                // for a whole picture.
                drawn.push_back({texture, s.hasSource ? s.source : RECT{0, 0, 0, 0}});
                xs.push_back(s.x);
            }
        }
        ASSERT_EQ(drawn.size(), c.drawn.size()) << c.collapsing << " " << c.time;
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].first, c.drawn[i].first);
            EXPECT_EQ(drawn[i].second.left, c.drawn[i].second.left) << c.collapsing << " " << c.time;
            EXPECT_EQ(drawn[i].second.right, c.drawn[i].second.right);
        }
        // The strip starts right of the start button; the close picture ends where the reveal ends.
        if (drawn.size() == 2) {
            EXPECT_EQ(xs[0], 40);
            // The close picture follows the 234 visible strip pixels: 40 + 234 = 274.
            EXPECT_EQ(xs[1], 40 + 250 - 16);
        } else if (drawn.size() == 1) {
            EXPECT_EQ(xs[0], 40);
        }
        // A full second ends any slide, so the next case does not start in the middle of one.
        bar->Update(1.0f);
    }
}

TEST_F(MainMenuBarTest, DraggingAWindowButtonMakesAShortcutOfItsWindow) {
    Build();
    const CUIControlBase* inventory = bar->GetControl(Bar::kInventory);
    // The start-up chat window stub overlaps the bar's upper rows: press on the button's lower half.
    env.MoveMouse(inventory->m_X + 5, inventory->m_Y + 25);
    env.input.m_LeftButton = 1;
    windows->OnLButtonDown();
    // The move takes the cursor 40 pixels above the button while the left button is still held,
    // which turns the press into a drag.
    env.MoveMouse(inventory->m_X + 5, inventory->m_Y - 40);
    windows->OnMouseMove();
    auto* icon = dynamic_cast<CUIIcon*>(env.mouse.GetHeldIcon());
    ASSERT_NE(icon, nullptr);
    // The icon's key pairs the shortcut kind with the window id, here 1 for the inventory, and its
    // data repeats that id.
    EXPECT_EQ(icon->GetKey(), HalixID2(Bar::kShortcutKind, 1));
    ASSERT_NE(icon->m_pData, nullptr);
    EXPECT_EQ(icon->m_pData->m_WindowId, 1);
    EXPECT_EQ(icon->m_NormalImage, bar->GetButtonImage(1));
    EXPECT_EQ(icon->m_HoverImage, bar->GetButtonHoverImage(1));
    EXPECT_EQ(icon->m_NormalImage, MenuTexture(MenuBarIds::kMenuButton));
    EXPECT_EQ(icon->m_PressedImage, MenuTexture(MenuBarIds::kMenuButtonHover));
    // Using the shortcut opens the window without any click on the bar.
    icon->Use();
    EXPECT_TRUE(windows->IsWindowOpen(1));

    // The layout loader's names: hover first, normal second; nothing for a window without a button.
    EXPECT_EQ(bar->GetWindowButtonImage(40), MenuTexture(MenuBarIds::kMenuExitHover));
    EXPECT_EQ(bar->GetWindowButtonImage2(40), MenuTexture(MenuBarIds::kMenuExit));
    EXPECT_TRUE(bar->GetButtonImage(-1).IsNull());
    EXPECT_TRUE(bar->GetButtonImage(999).IsNull());
    // No shortcut of the chat button (no window) or of a control that is not a window button.
    for (int index : {int{Bar::kChatWindow}, int{Bar::kStartMenu}, int{Bar::kOpen}, -1, 19})
        EXPECT_EQ(bar->CreateShortcutIcon(index), nullptr) << index;
}

TEST_F(MainMenuBarTest, ExitButtonPositionIsFoundByName) {
    Build();
    const CUIControlBase* exit = bar->GetControl(Bar::kExit);
    const auto [x, y] = windows->GetNamedControlScreenPos(Bar::kWindowId, "CO_EXIT", true);
    EXPECT_EQ(x, exit->m_X + exit->m_Width / 2);
    EXPECT_EQ(y, exit->m_Y + exit->m_Height / 2);
    // An unknown name yields 0, not a negative index.
    EXPECT_EQ(bar->GetControlIndexByName("CO_NOTHING"), 0);
}

TEST_F(MainMenuBarTest, ExitWindowCountsDownFifteenSecondsThenAsksToQuitOnce) {
    AddLocalPlayer("Arden");
    Build();
    ClickBar(Bar::kExit);
    ASSERT_TRUE(windows->IsWindowOpen(CUIExitWindow::kWindowId));
    // The first line joins text 60, the player's name in brackets and text 61; the last joins text
    // 63 and the seconds left.
    EXPECT_EQ(ExitLines(), (std::vector<std::string>{"Bye [Arden]!", "Closing.", "Left: 15"}));
    windows->Update(0.4f);
    windows->Draw();
    EXPECT_EQ(ExitLines().back(), "Left: 15") << "14.6 seconds left print as 15";
    // 0.4 + 14.5 = 14.9 seconds have passed. The remaining 0.1 prints as 0 while 14.6 printed as
    // 15, so the number is rounded to the nearest second.
    windows->Update(14.5f);
    windows->Draw();
    EXPECT_EQ(ExitLines().back(), "Left: 0");
    EXPECT_EQ(g_QuitCountdown.load(), 0);

    // Cancel at 14.9 s: closed, nothing asked; opened again it starts from 15.
    Click(exitWindow->GetDialog()->GetControl(1));
    EXPECT_FALSE(windows->IsWindowOpen(CUIExitWindow::kWindowId));
    // The five seconds would carry the old count past fifteen; a closed window must not count on.
    windows->Update(5.0f);
    EXPECT_EQ(g_QuitCountdown.load(), 0);
    ClickBar(Bar::kExit);
    ASSERT_TRUE(windows->IsWindowOpen(CUIExitWindow::kWindowId));
    EXPECT_EQ(ExitLines().back(), "Left: 15");

    windows->Update(15.0f);
    EXPECT_EQ(g_QuitCountdown.load(), 0) << "asks only once the fifteen seconds are past";
    // The limit is strict: at exactly 15.0 nothing is asked, and the smallest step beyond it sets
    // the counter to 1.
    windows->Update(0.01f);
    EXPECT_EQ(g_QuitCountdown.load(), 1);
    windows->Draw();
    EXPECT_EQ(ExitLines().back(), "Now.");
    // The main loop counts on from 1; the window does not start it again.
    g_QuitCountdown = 3;
    // The time is still past fifteen seconds here, so a window that asked on every update would
    // put the counter back to 1.
    windows->Update(1.0f);
    EXPECT_EQ(g_QuitCountdown.load(), 3);
    EXPECT_TRUE(windows->IsWindowOpen(CUIExitWindow::kWindowId));
}

TEST_F(MainMenuBarTest, ExitWindowWithoutPlayerOrLayoutsStaysQuiet) {
    // No local player: an empty first line.
    Build();
    ClickBar(Bar::kExit);
    EXPECT_EQ(ExitLines().front(), "");
    windows->CloseWindowById(CUIExitWindow::kWindowId);
    windows.reset();

    // Neither layout in the folder: the bar is never opened and nothing breaks.
    env.dir.Write("bitmaps/interface4/UI/MainMenuBar.ui", "");
    env.dir.Write("bitmaps/interface4/UI/Trade_Window.ui", "");
    // The new manager reads the emptied layouts. The bar and exitWindow pointers came from the old
    // one, so the rest goes by window id.
    windows = std::make_unique<CUIWindowMgr>();
    windows->OpenStartupWindows();
    EXPECT_FALSE(windows->IsWindowOpen(Bar::kWindowId));
    // Opening, updating, drawing and clicking must all cope with an exit window that has no usable
    // layout.
    windows->OpenWindowById(CUIExitWindow::kWindowId, 0);
    windows->Update(1.0f);
    windows->Draw();
    env.MoveMouse(512, 384);
    windows->OnLButtonDown();
    windows->OnLButtonUp();
}

}  // namespace
