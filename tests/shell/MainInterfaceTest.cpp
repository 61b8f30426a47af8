// The main interface as the client builds it: the composition root's window classes, the window
// manager it owns, the game frame that forwards to it. Faked: the fonts and textures (fixed-width fake
// font, recording batcher), the program and state folders (temporary), the local player (a plain scene
// entity through the frame's player source) and, for the routing case, window 7 (a recording window in
// place of the character window, which is built elsewhere).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "core/LoginState.h"
#include "entity/EntityKindHooks.h"
#include "fixtures/SetLayoutWriter.h"
#include "fixtures/UiLayoutWriter.h"
#include "platform/win32/Module.h"
#include "platform/win32/Paths.h"
#include "shell/CGameOptionStore.h"
#include "shell/CompositionRoot.h"
#include "shell/GameDocFrameClass.h"
#include "sound/CZoneBgmPlayer.h"
#include "support/FrontEndLayouts.h"
#include "support/PlainSceneEntity.h"
#include "support/TempDir.h"
#include "ui/CIconBase.h"
#include "ui/CIconList.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIGameWindow.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIToolTipBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/QuickSlotLayout.h"
#include "windows/hud/WindowLayoutFile.h"

namespace {

constexpr int32_t kCharacterWindow = 7;  // 0, 70, 300 x 510 in the table

// Takes the place of the character window under its class name and notes which mouse calls arrive.
// Only the left press runs the base window's handling; the other overrides log and return a fixed
// answer.
class PressRecordingWindow : public CUIGameWindow {
public:
    PressRecordingWindow(CUIWindowMgr* manager, int32_t id, const CUIWindowMgr::WindowRect& rect)
        : CUIGameWindow(manager, id, "CUICharacterInfoWindow", rect.x, rect.y, rect.width, rect.height) {}
    bool OnLButtonDown() override {
        ++presses;
        // The base call is an argument, so it runs before the event is logged, and its own answer
        // is what the caller gets.
        return Log("ldown", CUIGameWindow::OnLButtonDown());
    }
    bool OnLButtonUp() override { return Log("lup", true); }
    bool OnLButtonDblClk() override { return Log("ldbl", true); }
    bool OnRButtonDown() override { return Log("rdown", true); }
    bool OnRButtonUp() override { return Log("rup", true); }
    bool OnRButtonDblClk() override { return Log("rdbl", true); }
    bool OnMouseWheel(int) override { return Log("wheel", true); }
    bool OnMouseMove() override { return Log("move", false); }
    bool Log(const char* what, bool result) {
        events.push_back(what);
        return result;
    }
    int presses = 0;
    std::vector<std::string> events;
};

// Window 11 with four of its six bars, keeping what the layout gives it.
class FakeQuickSlots : public CUIGameWindow, public QuickSlotLayout {
public:
    FakeQuickSlots(CUIWindowMgr* manager, int32_t id) : CUIGameWindow(manager, id, "CUIQuickSlotMgr") {}
    // Answering false for bars 4 and 5 tells the caller that they do not exist, which is why a
    // saved file holds four bars instead of six.
    bool GetBar(int32_t bar, Bar* out) const override {
        if (bar < 0 || bar >= 4) return false;
        *out = bars[bar];
        return true;
    }
    void ApplyBar(int32_t bar, const Bar& values, bool) override { bars[bar] = values; }
    bool GetSlot(int32_t bar, int32_t slot, HalixID2* content) const override {
        auto it = slots.find({bar, slot});
        if (it == slots.end()) return false;
        *content = it->second;
        return true;
    }
    void SetSlot(int32_t bar, int32_t slot, const HalixID2& content) override {
        slots[{bar, slot}] = content;
    }

    Bar bars[4];
    std::map<std::pair<int32_t, int32_t>, HalixID2> slots;
};

// Each test gets fresh state and program folders, while the window classes, hooks and log sink
// belong to the whole process. SetUp installs the classes before a test builds an interface,
// because the interface makes its windows from what is registered by then.
class MainInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* root = std::getenv("ZERAV_DRIVE_ROOT")) savedRoot = root;
        setenv("ZERAV_DRIVE_ROOT", state.Path().c_str(), 1);
        // The program folder is taken from this module path, and the layout files with the old
        // name are looked for there.
        win32::SetModuleFileNameForTesting(program.Join("zerav"));
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        InstallInterfaceWiring();
        InstallHudWiring();
        // The menu bar opens at start-up only with its layout.
        env.dir.Write("bitmaps/interface4/UI/MainMenuBar.ui",
                      fixtures::WriteUiLayout(testsupport::MainMenuBarLayout()));
        // Messages logged once per process would otherwise be missing if an earlier test had
        // already caused them.
        ResetClientLogOnceForTesting();
        SetClientLogSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        // The sink captures the fixture and writes to its log, so it is removed before the fixture
        // goes.
        SetClientLogSink(nullptr);
        GetEntityKindHooks().nameDisplayFlag = nullptr;
        CGameOptionStore::SetLayoutSaveHook(nullptr);
        // Tests register classes whose lambdas hold references to their own locals. Left
        // registered, they could be called by a later interface after those locals are gone.
        CUIWindowMgr::ClearWindowClasses();
        CUIWindowMgr::Hooks() = {};
        win32::SetModuleFileNameForTesting("");
        if (savedRoot.empty())
            unsetenv("ZERAV_DRIVE_ROOT");
        else
            setenv("ZERAV_DRIVE_ROOT", savedRoot.c_str(), 1);
    }

    // Gives null for a window the interface did not build, so a test that cannot count on a window
    // checks first.
    static CUIBase* Window(CMainInterface& ui, int32_t id) { return ui.GetWindowMgr()->FindWindowById(id); }
    static std::vector<int32_t> ScreenIcons(CMainInterface& ui) {
        std::vector<int32_t> ids;
        for (CIconBase* icon : ui.GetIconList()->GetIcons()) ids.push_back(icon->GetIconId());
        return ids;
    }
    // The icon goes to the icon list, while its data stays with the caller's vector, which
    // therefore has to outlive the interface.
    static CUIIcon* AddScreenIcon(CMainInterface& ui, int32_t windowId, int x, int y,
                                  std::vector<std::unique_ptr<CUIIconData>>& data) {
        data.push_back(std::make_unique<CUIIconData>());
        data.back()->m_WindowId = windowId;
        auto* icon = new CUIIcon(ui.GetIconList(), x, y, 32, 32, 0x200000, static_cast<uint32_t>(windowId),
                                 data.back().get());
        ui.GetIconList()->AddIcon(icon);
        return icon;
    }

    uitest::UiEnv env;
    testsupport::TempDir state;
    testsupport::TempDir program;
    std::vector<std::string> log;
    std::string savedRoot;
};

// Each layer present at the mouse takes the press before the ones below it: message box, window,
// icon layer, and the tooltip box last (which hides and leaves the event to nobody).
TEST_F(MainInterfaceTest, ThePressGoesToTheTopmostLayerUnderTheMouse) {
    // The factory writes the newest window here whenever an interface builds its windows. It is
    // set back to null after each case, so the check after the next frame proves that this frame
    // made its own.
    PressRecordingWindow* window = nullptr;
    CUIWindowMgr::RegisterWindowClass("CUICharacterInfoWindow",
                                      [&](CUIWindowMgr& m, int32_t id, const CUIWindowMgr::WindowRect& r,
                                          uint32_t) { return window = new PressRecordingWindow(&m, id, r); });
    CVariableManagerClass variables;
    variables.SetFloat("LOCALMODE", 1.0f);
    CVariableManagerClass::SetInstance(&variables);
    testsupport::PlainSceneEntity player(HalixID2(0x30180, 23), D3DXVECTOR3(0, 0, 0));
    std::function<SceneGraphEntity*()> savedSource = GameDocFrameClass::LocalPlayerSource();
    // The lambda holds a reference to the player on this stack frame, so the former source is put
    // back before the test returns.
    GameDocFrameClass::LocalPlayerSource() = [&]() -> SceneGraphEntity* { return &player; };
    env.dir.Write("bitmaps/interface4/UI/MSGBOX.UI",
                  fixtures::WriteUiLayout(testsupport::MessageBoxLayout()));
    CUIToolTipBox tooltip;
    CUIMsgBoxMgr boxes;

    enum Taker { kBox, kWindow, kIcon, kNobody };
    // The first four cases take away the topmost remaining layer one at a time; the last shows
    // that a box takes the press with no window or icon below it.
    const struct {
        bool box, window, icon;
        Taker taker;
    } cases[] = {
        {true, true, true, kBox},       {false, true, true, kWindow}, {false, false, true, kIcon},
        {false, false, false, kNobody}, {true, false, false, kBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << c.box << " window " << c.window << " icon " << c.icon);
        GameDocFrameClass frame(3);
        CMainInterface& ui = *frame.GetMainInterface();
        ASSERT_NE(window, nullptr);
        std::vector<std::unique_ptr<CUIIconData>> data;
        // This point lies in window 7, which covers 0 to 300 across and 70 to 580 down. The box of
        // a box case covers 40 to 240 and 140 to 260, wholly inside the window, so both layers are
        // under the mouse after the point moves to the button.
        int x = 100, y = 200;
        if (c.box) {
            CUIMsgBox* box =
                boxes.ShowMessageBox(253, 9, HalixID2(), 40, 140, 200, 120, "box", true, true, 0);
            ASSERT_NE(box, nullptr);
            ASSERT_GT(box->GetControlCount(), 0);
            // A box takes a press on its buttons: the icon goes under the OK button.
            const CUIControlBase* ok = box->GetControl(0);
            x = ok->m_X + ok->m_Width / 2;
            y = ok->m_Y + ok->m_Height / 2;
        }
        if (c.window) ui.GetWindowMgr()->OpenWindowById(kCharacterWindow, 0);
        // The icon is 32 by 32 and starts 5 pixels left of and above the point, so the mouse is 5
        // pixels inside it.
        if (c.icon) AddScreenIcon(ui, 16, x - 5, y - 5, data);
        // The tooltip is filled in every case. Its entries are gone after the press only if no
        // higher layer took the event.
        tooltip.Show();
        tooltip.AddText("tip", 13);
        env.MoveMouse(x, y);

        frame.OnLButtonDown();

        EXPECT_EQ(window->presses, c.taker == kWindow ? 1 : 0);
        EXPECT_EQ(ui.GetIconList()->GetPicked() != nullptr, c.taker == kIcon);
        EXPECT_EQ(tooltip.GetEntries().empty(), c.taker == kNobody);
        // The boxes and the tooltip outlive the frame; a box left open would take the press of the
        // next case.
        boxes.CloseAll();
        tooltip.Hide();
        window = nullptr;
    }
    GameDocFrameClass::LocalPlayerSource() = savedSource;
    CVariableManagerClass::SetInstance(nullptr);
}

// Every mouse slot of the game frame reaches the window under the mouse through the main interface.
TEST_F(MainInterfaceTest, EveryMouseSlotOfTheGameFrameReachesTheWindows) {
    PressRecordingWindow* window = nullptr;
    CUIWindowMgr::RegisterWindowClass("CUICharacterInfoWindow",
                                      [&](CUIWindowMgr& m, int32_t id, const CUIWindowMgr::WindowRect& r,
                                          uint32_t) { return window = new PressRecordingWindow(&m, id, r); });
    CVariableManagerClass variables;
    variables.SetFloat("LOCALMODE", 1.0f);
    CVariableManagerClass::SetInstance(&variables);
    testsupport::PlainSceneEntity player(HalixID2(0x30180, 23), D3DXVECTOR3(0, 0, 0));
    std::function<SceneGraphEntity*()> savedSource = GameDocFrameClass::LocalPlayerSource();
    GameDocFrameClass::LocalPlayerSource() = [&]() -> SceneGraphEntity* { return &player; };
    {
        GameDocFrameClass frame(3);
        ASSERT_NE(window, nullptr);
        // The character window is not among the start-up windows, so it has to be opened before
        // the mouse can hit it.
        frame.GetMainInterface()->GetWindowMgr()->OpenWindowById(kCharacterWindow, 0);
        env.MoveMouse(100, 200);
        frame.OnMouseMove();
        frame.OnLButtonDown();
        frame.OnLButtonUp();
        frame.OnLButtonDblClk();
        frame.OnRButtonDown();
        frame.OnRButtonUp();
        frame.OnRButtonDblClk();
        frame.OnMouseWheel(1);
        for (const char* event : {"move", "ldown", "lup", "ldbl", "rdown", "rup", "rdbl", "wheel"})
            EXPECT_NE(std::find(window->events.begin(), window->events.end(), event), window->events.end())
                << event;
    }
    GameDocFrameClass::LocalPlayerSource() = savedSource;
    CVariableManagerClass::SetInstance(nullptr);
}

TEST_F(MainInterfaceTest, ASavedLayoutComesBackForItsOwnServerAndCharacterOnly) {
    std::vector<std::unique_ptr<CUIIconData>> data;
    {
        CMainInterface ui;
        ui.GetWindowMgr()->OpenWindowById(kCharacterWindow, 0);
        // Moved away from the table's 0, 70, so the 123, 145 read back later can only come from
        // the file.
        Window(ui, kCharacterWindow)->SetRect(123, 145, 300, 510);
        AddScreenIcon(ui, 16, 300, 40, data);
        AddScreenIcon(ui, 48, 10, 10, data);
        ui.SaveWindowLayout(1, 23);
    }
    // The icons pointed into this data, so it is cleared only after their interface has gone.
    data.clear();
    // Server 1 with character 23 and server 12 with character 3 both give 123 when the numbers are
    // simply joined, so the path has to keep them apart.
    EXPECT_NE(CMainInterface::LayoutPath(1, 23), CMainInterface::LayoutPath(12, 3));
    EXPECT_EQ(CMainInterface::LayoutPath(1, 23).rfind(state.Path(), 0), 0u);
    {
        CMainInterface ui;
        EXPECT_FALSE(ui.LoadWindowLayout(12, 3));
        ASSERT_TRUE(ui.LoadWindowLayout(1, 23));
        CUIBase* window = Window(ui, kCharacterWindow);
        EXPECT_TRUE(ui.GetWindowMgr()->IsWindowOpen(kCharacterWindow));
        EXPECT_EQ(window->m_X, 123);
        EXPECT_EQ(window->m_Y, 145);
        EXPECT_EQ(ScreenIcons(ui), std::vector<int32_t>{16});
        EXPECT_EQ(ui.GetIconList()->GetIcons()[0]->m_X, 300);
        // The startup windows open after the file's own.
        EXPECT_TRUE(ui.GetWindowMgr()->IsWindowOpen(0));
        EXPECT_TRUE(ui.GetWindowMgr()->IsWindowOpen(8));
    }
    // What the save wrote is what the format lists: every existing window of 0-20, then no bars and no
    // slots (the quick-slot manager keeps none yet), then the one kept icon.
    std::ifstream in(CMainInterface::LayoutPath(1, 23), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    windowlayout::File file;
    ASSERT_TRUE(
        windowlayout::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file, nullptr));
    EXPECT_EQ(file.version, 0x3FFAE148);
    // Windows that were not built have no record, so the check is a lower bound and not the full
    // 21.
    EXPECT_GE(file.windows.size(), 15u);
    EXPECT_TRUE(file.bars.empty());
    EXPECT_TRUE(file.slots.empty());
    // One record for two icons: the icon of window 48 is already left out by the save, not just by
    // the load.
    ASSERT_EQ(file.icons.size(), 1u);
    EXPECT_EQ(file.icons[0].windowId, 16);
}

TEST_F(MainInterfaceTest, AWrittenFileAppliesPositionsOnlyAndNeverOpensTheModalOrMapWindows) {
    fixtures::SetLayout layout;
    // A record is id, x, y, width, height and an open flag. The 999 by 999 must not reach the
    // window, and the records for 13, 34, 40, 28 and 288 ask to be opened so that the refusal
    // shows.
    layout.windows = {{kCharacterWindow, 40, 60, 999, 999, 1},
                      {13, 5, 5, 700, 600, 1},
                      {34, 0, 0, 10, 10, 1},
                      {40, 0, 0, 10, 10, 1},
                      {28, 0, 0, 10, 10, 1},
                      {288, 0, 0, 10, 10, 1},
                      {12, 400, 400, 10, 10, 1}};
    // Of these four records one icon remains: windows 48 and 27 give none, and the two for window
    // 16 give one between them.
    layout.icons = {{48, 1, 1}, {27, 2, 2}, {16, 500, 20}, {16, 600, 20, 0x210000}};
    state.Write("layouts/5_77.set", fixtures::WriteSetLayout(layout));

    CMainInterface ui;
    // Window 12 may be missing, and its place before the load is noted because the file's 400, 400
    // must leave it where it was.
    const int minimapX = Window(ui, 12) ? Window(ui, 12)->m_X : 0;
    ASSERT_TRUE(ui.LoadWindowLayout(5, 77));
    CUIBase* window = Window(ui, kCharacterWindow);
    EXPECT_EQ(window->m_X, 40);
    EXPECT_EQ(window->m_Y, 60);
    EXPECT_EQ(window->m_Width, 300);
    EXPECT_EQ(window->m_Height, 510);
    for (int32_t id : {13, 34, 40, 28, 288}) EXPECT_FALSE(ui.GetWindowMgr()->IsWindowOpen(id)) << id;
    if (Window(ui, 12)) {
        EXPECT_EQ(Window(ui, 12)->m_X, minimapX);
    }
    EXPECT_EQ(ScreenIcons(ui), std::vector<int32_t>{16});
}

TEST_F(MainInterfaceTest, TheOldFileNameIsReadOnlyWhileTheNewOneIsMissing) {
    fixtures::SetLayout old;
    old.windows = {{kCharacterWindow, 11, 12, 300, 510, 1}};
    // The old name joins server and character without a separator and lies in the program folder:
    // 1 and 23 make 123.set.
    program.Write("123.set", fixtures::WriteSetLayout(old));
    {
        CMainInterface ui;
        ASSERT_TRUE(ui.LoadWindowLayout(1, 23));
        EXPECT_EQ(Window(ui, kCharacterWindow)->m_X, 11);
    }
    fixtures::SetLayout current;
    current.windows = {{kCharacterWindow, 77, 78, 300, 510, 1}};
    state.Write("layouts/1_23.set", fixtures::WriteSetLayout(current));
    CMainInterface ui;
    ASSERT_TRUE(ui.LoadWindowLayout(1, 23));
    EXPECT_EQ(Window(ui, kCharacterWindow)->m_X, 77);
}

// A lying count or an index out of range stops the reading: the records before it still apply, the
// startup windows open, the fault is logged once, nothing is read out of bounds.
TEST_F(MainInterfaceTest, ACorruptFileKeepsWhatCameBeforeTheFault) {
    // One good record in each section, in file order: windows, bars, slots, icons. The icon comes
    // last, so whether it appears tells if the reading reached the end.
    auto base = [] {
        fixtures::SetLayout l;
        l.windows = {{kCharacterWindow, 31, 32, 300, 510, 1}};
        l.bars = {{0, 5, 5, 0, 1, 0}};
        l.slots = {{0x210000, 1, 0, 3}};
        l.icons = {{16, 50, 60}};
        return l;
    };
    struct Case {
        const char* name;
        void (*corrupt)(fixtures::SetLayout&);
        bool windowApplied;
        // A record out of range is passed over and the rest is read; anything else stops the reading.
        bool skipped = false;
    };
    // Six bars of ten slots exist, so bar 6, slot 10 and bar -1 are the first values outside. A
    // wrong index costs that record only, a wrong count ends the reading, and only a wrong window
    // count also loses the window.
    const Case cases[] = {
        {"window count huge", [](fixtures::SetLayout& l) { l.windowCount = 0x7FFFFFFF; }, false},
        {"window count negative", [](fixtures::SetLayout& l) { l.windowCount = -5; }, false},
        {"bar count 7", [](fixtures::SetLayout& l) { l.barCount = 7; }, true},
        {"bar index 6", [](fixtures::SetLayout& l) { l.bars[0].bar = 6; }, true, true},
        {"slot count past the end", [](fixtures::SetLayout& l) { l.slotCount = 60; }, true},
        {"slot index 10", [](fixtures::SetLayout& l) { l.slots[0].slot = 10; }, true, true},
        {"slot bar -1", [](fixtures::SetLayout& l) { l.slots[0].bar = -1; }, true, true},
        {"icon count past the end", [](fixtures::SetLayout& l) { l.iconCount = 1000000; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::SetLayout layout = base();
        c.corrupt(layout);
        std::string bytes = fixtures::WriteSetLayout(layout);
        state.Write("layouts/2_2.set", bytes);
        // Cleared for each case, or the once-only message would be logged for the first case
        // alone.
        ResetClientLogOnceForTesting();
        log.clear();
        CMainInterface ui;
        ASSERT_TRUE(ui.LoadWindowLayout(2, 2));
        EXPECT_EQ(Window(ui, kCharacterWindow)->m_X == 31, c.windowApplied);
        // The icon section is the last one, so an icon exists only where the fault was passed
        // over.
        EXPECT_EQ(ui.GetIconList()->GetIcons().empty(), !c.skipped);
        EXPECT_TRUE(ui.GetWindowMgr()->IsWindowOpen(0));
        auto logged = [&](const char* text) {
            return std::count_if(log.begin(), log.end(),
                                 [&](const std::string& l) { return l.find(text) != std::string::npos; });
        };
        EXPECT_EQ(logged("the records before it"), c.skipped ? 0 : 1);
        EXPECT_EQ(logged("out of range are passed over"), c.skipped ? 1 : 0);
    }
    // A file cut short anywhere reads what fits.
    const std::string whole = fixtures::WriteSetLayout(base());
    // Tries every length short of the whole file. The return value is not looked at, since the
    // check is on the amount: a window record takes 28 bytes and an icon 16, so one of each needs
    // at least 44 bytes, and a larger sum than the cut would mean records read from beyond it.
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        windowlayout::File file;
        windowlayout::Read(reinterpret_cast<const uint8_t*>(whole.data()), cut, &file, nullptr);
        EXPECT_LE(file.windows.size() * 28 + file.icons.size() * 16, cut);
    }
}

// The type word of a window record is not what names the window: the record applies by its id and
// the sections after it are read.
TEST_F(MainInterfaceTest, AWindowRecordOfAnotherTypeWordAppliesAndTheRestIsRead) {
    fixtures::SetLayout layout;
    layout.windows = {{kCharacterWindow, 31, 32, 300, 510, 1, 0x1234}};
    layout.icons = {{16, 50, 60}};
    state.Write("layouts/2_3.set", fixtures::WriteSetLayout(layout));
    log.clear();
    CMainInterface ui;
    ASSERT_TRUE(ui.LoadWindowLayout(2, 3));
    EXPECT_EQ(Window(ui, kCharacterWindow)->m_X, 31);
    EXPECT_EQ(ScreenIcons(ui), std::vector<int32_t>{16});
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("window layout") != std::string::npos;
    }));
}

TEST_F(MainInterfaceTest, EnteringTheWorldLoadsTheLayoutAndLeavingSavesIt) {
    CVariableManagerClass variables;
    variables.SetFloat("LOCALMODE", 1.0f);
    CVariableManagerClass::SetInstance(&variables);
    // The character half of the file name comes from the player's id 23 and the server half from
    // the login state's 4, hence 4_23.set.
    testsupport::PlainSceneEntity player(HalixID2(0x30180, 23), D3DXVECTOR3(0, 0, 0));
    std::function<SceneGraphEntity*()> savedSource = GameDocFrameClass::LocalPlayerSource();
    GameDocFrameClass::LocalPlayerSource() = [&]() -> SceneGraphEntity* { return &player; };
    const int32_t savedServer = g_LoginState.serverNumber;
    g_LoginState.serverNumber = 4;
    fixtures::SetLayout layout;
    layout.windows = {{kCharacterWindow, 222, 33, 300, 510, 1}};
    state.Write("layouts/4_23.set", fixtures::WriteSetLayout(layout));
    {
        GameDocFrameClass frame(3);
        // The in-world flag is not yet set, so this update must not load the file although it
        // already exists.
        frame.Update(0.1);  // not in the world yet
        EXPECT_FALSE(frame.GetMainInterface()->GetWindowMgr()->IsWindowOpen(kCharacterWindow));
        // The load hangs on this flag and happens in an update, not when the frame is made.
        g_InWorldFlag = true;
        frame.Update(0.1);
        CUIBase* window = frame.GetMainInterface()->GetWindowMgr()->FindWindowById(kCharacterWindow);
        EXPECT_TRUE(frame.GetMainInterface()->GetWindowMgr()->IsWindowOpen(kCharacterWindow));
        EXPECT_EQ(window->m_X, 222);
        window->SetRect(250, 34, 300, 510);
        // Saving the options saves the layout while the character plays.
        CGameOptionStore options(false);
        // Save reaches the layout through the layout save hook that the wiring installs and
        // TearDown clears.
        options.Save();
        std::ifstream in(CMainInterface::LayoutPath(4, 23), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        windowlayout::File file;
        ASSERT_TRUE(
            windowlayout::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file, nullptr));
        const auto saved =
            std::find_if(file.windows.begin(), file.windows.end(),
                         [](const windowlayout::WindowRecord& r) { return r.id == kCharacterWindow; });
        ASSERT_NE(saved, file.windows.end());
        EXPECT_EQ(saved->x, 250);
        // Moved once more after the options were saved; only the end of the frame can write the
        // 260 read back below.
        window->SetRect(260, 34, 300, 510);
    }
    {
        CMainInterface ui;
        ASSERT_TRUE(ui.LoadWindowLayout(4, 23));
        EXPECT_EQ(Window(ui, kCharacterWindow)->m_X, 260);
    }
    // Without a file the startup windows open.
    g_LoginState.serverNumber = 9;
    {
        GameDocFrameClass frame(3);
        g_InWorldFlag = true;
        frame.Update(0.1);
        EXPECT_TRUE(frame.GetMainInterface()->GetWindowMgr()->IsWindowOpen(0));
        EXPECT_FALSE(frame.GetMainInterface()->GetWindowMgr()->IsWindowOpen(kCharacterWindow));
    }
    g_InWorldFlag = false;
    g_LoginState.serverNumber = savedServer;
    GameDocFrameClass::LocalPlayerSource() = savedSource;
    CVariableManagerClass::SetInstance(nullptr);
}

TEST_F(MainInterfaceTest, ZoneCountdownTextAndColour) {
    // The number shown is the limit less the timer, cut down to a whole: 30 - 25.7 = 4.3 gives 4,
    // and 30 - 20.5 = 9.5 gives 9. At 10 the text is still white, at 9 it is red. When the timer
    // equals the limit the text is empty but still shown; below 0 or past the limit nothing is
    // shown.
    const struct {
        float timer;
        int limit;
        const char* prefix;
        bool guildWar, shown;
        const char* text;
        uint32_t colour;
    } cases[] = {
        {25.7f, 30, "War", true, true, "War 4", CMainInterface::kRed},
        {20.0f, 30, nullptr, false, true, "10", CMainInterface::kWhite},
        {20.5f, 30, nullptr, false, true, "9", CMainInterface::kRed},
        {0.0f, 60, nullptr, false, true, "60", CMainInterface::kWhite},
        {30.0f, 30, "War", true, true, "", CMainInterface::kRed},
        {-1.0f, 30, nullptr, false, false, "", CMainInterface::kWhite},
        {30.5f, 30, nullptr, false, false, "", CMainInterface::kWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer);
        const CMainInterface::Countdown got =
            CMainInterface::ZoneCountdown(c.timer, c.limit, c.prefix, c.guildWar);
        EXPECT_EQ(got.shown, c.shown);
        EXPECT_EQ(got.text, c.text);
        if (c.shown) {
            EXPECT_EQ(got.colour, c.colour);
        }
    }
}

// The quick-slot bars and slots go through the file with the bars that exist; bar 0 gets its default
// slots before the file is read, and a layout variant other than 0 or 1 is left as it was.
TEST_F(MainInterfaceTest, QuickSlotBarsAndSlotsComeBack) {
    FakeQuickSlots* quick = nullptr;
    CUIWindowMgr::RegisterWindowClass(
        "CUIQuickSlotMgr", [&](CUIWindowMgr& m, int32_t id, const CUIWindowMgr::WindowRect&, uint32_t) {
            return quick = new FakeQuickSlots(&m, id);
        });
    {
        CMainInterface ui;
        ASSERT_NE(quick, nullptr);
        quick->bars[2] = {700, 40, 1, true, true};
        quick->slots[{3, 7}] = HalixID2(0x50000, 44);
        ui.SaveWindowLayout(1, 1);
    }
    std::ifstream in(CMainInterface::LayoutPath(1, 1), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    windowlayout::File file;
    ASSERT_TRUE(
        windowlayout::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file, nullptr));
    EXPECT_EQ(file.bars.size(), 4u);
    ASSERT_EQ(file.slots.size(), 1u);
    // The saved file is altered before it goes back: 7 is no valid variant, while x = 5 is fine,
    // which shows that the rest of the record still applies.
    file.bars[1].variant = 7;
    file.bars[1].x = 5;
    state.Write("layouts/1_1.set", windowlayout::Write(file));

    CMainInterface ui;
    // Preset to 1, so that a variant left as it was has a value of its own to be recognised by.
    quick->bars[1].variant = 1;
    ASSERT_TRUE(ui.LoadWindowLayout(1, 1));
    EXPECT_EQ(quick->bars[2].x, 700);
    EXPECT_EQ(quick->bars[2].variant, 1);
    EXPECT_TRUE(quick->bars[2].visible);
    EXPECT_TRUE(quick->bars[2].pinned);
    EXPECT_EQ(quick->bars[1].x, 5);
    EXPECT_EQ(quick->bars[1].variant, 1);
    EXPECT_EQ(quick->slots[std::make_pair(3, 7)], HalixID2(0x50000, 44));
    // The file held a single slot, in bar 3, so this default was put in by the load.
    EXPECT_EQ(quick->slots[std::make_pair(0, 9)], HalixID2(0x210000, 1));
}

// NPCs show their info by the option window's NPC name switch.
TEST_F(MainInterfaceTest, TheNpcNameSwitchIsTheNameDisplayFlag) {
    CGameOptionStore options(false);
    for (uint8_t on : {0, 1}) {
        options.m_ShowFlags[1] = on;
        // The neighbouring switches get the opposite value, so a flag read from the wrong index
        // would fail in both rounds.
        options.m_ShowFlags[0] = options.m_ShowFlags[2] = static_cast<uint8_t>(!on);
        EXPECT_EQ(GetEntityKindHooks().nameDisplayFlag(), on != 0);
    }
}

TEST_F(MainInterfaceTest, TheGameFrameTicksTheZonePlayerAndLeavingTheWorldResetsIt) {
    HalixSystemClass system;
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    // The ramp is switched on for version 15 and that version's key is then chosen. The switch is
    // shared by the whole process, so the end of the test turns the feature off again.
    features.SetFeatureForVersions(CZoneBgmPlayer::kFeatureMusicRamp, 1, {15});
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[15]);
    testsupport::PlainSceneEntity player(HalixID2(0x30180, 23), D3DXVECTOR3(0, 0, 0));
    std::function<SceneGraphEntity*()> savedSource = GameDocFrameClass::LocalPlayerSource();
    GameDocFrameClass::LocalPlayerSource() = [&]() -> SceneGraphEntity* { return &player; };
    // Declared outside the frame's block, since the toggle is read again after the frame has gone.
    CZoneBgmPlayer zone;
    {
        GameDocFrameClass frame(3);
        zone.StartMusicRamp(60, 1, 1);
        zone.FlipToggle();
        // Two updates of 0.6 s: the first leaves 0.6 on the clock, below one second, and the
        // second brings it to 1.2 and the first tick.
        frame.Update(0.6);
        EXPECT_FLOAT_EQ(zone.GetRampVolume(), 1.0f) << "no tick within the first second";
        frame.Update(0.6);
        EXPECT_FLOAT_EQ(zone.GetRampVolume(), 0.45f);
        // Still set while the frame lives, so the cleared toggle after the block is the work of
        // the frame's end.
        EXPECT_TRUE(zone.GetToggle());
    }
    EXPECT_FALSE(zone.GetToggle()) << "the frame's end is the player leaving the world";
    GameDocFrameClass::LocalPlayerSource() = savedSource;
    features.SetFeatureForVersions(CZoneBgmPlayer::kFeatureMusicRamp, 0, {15});
    features.SetVersionKey("");
}

}  // namespace
