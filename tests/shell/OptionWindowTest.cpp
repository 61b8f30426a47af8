/*
 * Drives the option window's video, sound and game pages by simulated mouse clicks and checks what
 * reaches the option store and the display switch. SetUp builds the store and installs the
 * program's wiring, then replaces the display switch with a recorder; a test calls Build for a
 * window manager, Open to show the window, and the click helpers to act on it. A click travels
 * through the window manager to the page, whose effect is read back from the store, the recorded
 * switches or the control itself. The wiring hooks and screen size are global, so TearDown puts
 * them back or empties them after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "fixtures/UiLayoutWriter.h"
#include "platform/win32/DisplaySettings.h"
#include "shell/CGameOptionStore.h"
#include "shell/CompositionRoot.h"
#include "shell/OptionWindowWiring.h"
#include "shell/options/CUIOptionMgr.h"
#include "support/OptionWindowLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/TempDir.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlComboBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlSlider.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "world/HalixWorldClass.h"

namespace {

// Depth and frequency are the same for every mode, so the modes in the fake list differ by size
// alone, and each size row of the resolution list ends in "32bit".
win32::DEVMODE OptionMode(DWORD width, DWORD height) {
    win32::DEVMODE mode;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmBitsPerPel = 32;
    mode.dmDisplayFrequency = 60;
    return mode;
}

// The values the three pages put back, side by side for one comparison.
auto OptionValues(const CGameOptionStore& s) {
    return std::make_tuple(s.m_ShowFlags, s.m_BmpScreenshots, s.m_JpegScreenshots, s.m_Shadows,
                           s.m_DetailLevel, s.m_ViewRange, s.m_PlayerLimit, s.m_PlayerLimitAuto, s.m_MasterOn,
                           s.m_MusicOn, s.m_MusicVolume, s.m_SoundVolume, s.m_ListenerFollowsPlayer,
                           s.m_VoicesOn, s.m_VoiceSet1, s.m_VoiceSet0, s.m_DisplaySwitch2);
}

// The program's option store over a fake list of display modes (1024x768 twice in a row, 1280x720, which
// only the wide list keeps), the real window manager with the program's window classes and the sample's
// option layouts; the display switch, outside the process, records and takes the new size.
class OptionWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder function is copied before it is replaced, because TearDown hands this copy
        // back. The replacement must stand before the store is constructed below, so that the
        // store finds the test's temporary directory in place.
        savedFolder = static_cast<const std::function<std::string()>&>(CGameOptionStore::Folder());
        CGameOptionStore::Folder() = [this] { return optionDir.Path(); };
        CVariableManagerClass::SetInstance(&variables);
        variables.SetFloat("WINDOWMODE", 0.0f);
        win32::SetDisplayModesForTesting({OptionMode(800, 600), OptionMode(1024, 768), OptionMode(1024, 768),
                                          OptionMode(1280, 720), OptionMode(1280, 1024)},
                                         OptionMode(1280, 1024));
        savedWidth = g_ScreenWidth;
        savedHeight = g_ScreenHeight;
        // The size in use is 1024x768, which is a size in the fake list. With "Window Mode" as row
        // 0 and 800x600 as row 1, this makes row 2 the selected one when a test builds the window.
        g_ScreenWidth = 1024;
        g_ScreenHeight = 768;
        testsupport::WriteOptionWindowLayouts(env.dir.Path());
        store = std::make_unique<CGameOptionStore>(false);
        store->SetDepth(32);
        InstallInterfaceWiring();
        InstallOptionWindowWiring();
        // Checked before the hook is overwritten below: the recorder would hide a wiring that had
        // never set the display switch.
        EXPECT_TRUE(CUIVideoOption::Hooks().changeDisplayMode.IsSet());
        // The display lies outside the process: the switch is recorded instead.
        CUIVideoOption::Hooks().changeDisplayMode = [this](bool windowed, int w, int h, int depth, bool) {
            switches.push_back({static_cast<uint8_t>(windowed), w, h, depth});
            variables.SetFloat("WINDOWMODE", windowed ? 1.0f : 0.0f);
            g_ScreenWidth = w;
            g_ScreenHeight = h;
            return true;
        };
    }
    void TearDown() override {
        // The windows go first, while the store, the hooks and the variable manager they may use
        // still exist. The hooks are cleared next, before the store is destroyed, since the
        // recorder captures this fixture and the wiring's functions work on the store.
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        CUIVideoOption::Hooks() = OptionWindowHooks{};
        HalixWorldClass::Hooks().decorationsOn = nullptr;
        GetPlayerHooks().storeCharacterOptions = nullptr;
        store.reset();
        win32::SetDisplayModesForTesting({}, {});
        CVariableManagerClass::SetInstance(nullptr);
        CGameOptionStore::Folder() = savedFolder;
        g_ScreenWidth = savedWidth;
        g_ScreenHeight = savedHeight;
    }

    // Makes a new window manager and returns its option window, or null when the manager has none,
    // which is why the tests assert on the result. The old manager is destroyed before the new one
    // is built, so a window or page pointer from an earlier Build must not be used again.
    // RefreshControls brings the controls in line with the current state before the test reads
    // them.
    CUIOptionMgr* Build() {
        windows.reset();
        windows = std::make_unique<CUIWindowMgr>();
        auto* window = dynamic_cast<CUIOptionMgr*>(windows->FindWindowById(CUIOptionMgr::kWindowId));
        if (window) window->RefreshControls();
        return window;
    }
    void Open() { windows->OpenWindowById(CUIOptionMgr::kWindowId, 0); }
    bool IsOpen() const { return windows->IsWindowOpen(CUIOptionMgr::kWindowId); }
    // Plays a full click: the position is set first, then the button state changes ahead of the
    // matching event, so a handler that polls the input sees the same state as the event tells.
    // Close requests are carried out last; without that step a window whose Cancel was clicked
    // could still count as open.
    void ClickAt(int x, int y) {
        env.MoveMouse(x, y);
        env.input.m_LeftButton = 1;
        windows->OnLButtonDown();
        env.input.m_LeftButton = 0;
        windows->OnLButtonUp();
        windows->ProcessCloseRequests();
    }
    // Aims at the control's centre: one at x 100 with width 31 is clicked at 100 + 15 = 115. The
    // control serves only to supply a position, and the window manager decides what the click
    // hits. A failed ASSERT leaves this helper but not the calling test, which goes on without the
    // click.
    void Click(const CUIBase& page, int index) {
        const CUIControlBase* control = page.GetControl(index);
        ASSERT_NE(control, nullptr) << index;
        ClickAt(control->m_X + control->m_Width / 2, control->m_Y + control->m_Height / 2);
    }
    // A control that is missing or is not a check box reads as unchecked, so a true result also
    // proves that the index names a check box.
    bool Checked(const CUIBase& page, int index) const {
        auto* box = dynamic_cast<CUIControlCheckBox*>(page.GetControl(index));
        return box && box->IsChecked();
    }
    // Opens the resolution list (unless it is open) and clicks its row.
    void PickResolution(CUIVideoOption& video, int row) {
        auto* combo = dynamic_cast<CUIControlComboBox*>(video.GetControl(CUIVideoOption::kResolution));
        ASSERT_NE(combo, nullptr);
        // Child 1 of the combo box is the part that is clicked to drop the list. The click is left
        // out when the list is already open, as it is after the row in use has been picked,
        // because the same button could close it again.
        const CUIControlBase* drop = combo->GetChild(1);
        if (!combo->m_Open) ClickAt(drop->m_X + drop->m_Width / 2, drop->m_Y + drop->m_Height / 2);
        ASSERT_TRUE(combo->m_Open);
        const CUIControlBase* cell = combo->GetList()->GetCell(row);
        ASSERT_NE(cell, nullptr) << row;
        ClickAt(cell->m_X + 2, cell->m_Y + cell->m_Height / 2);
    }
    std::vector<std::string> RowTexts(const CUIVideoOption& video) const {
        // Without a combo box the loop condition fails at once and the result is empty, which then
        // differs from any expected list.
        auto* combo = dynamic_cast<CUIControlComboBox*>(video.GetControl(CUIVideoOption::kResolution));
        std::vector<std::string> rows;
        for (int i = 0; combo && i < combo->GetRowCount(); ++i)
            rows.emplace_back(combo->GetList()->GetRowText(i));
        return rows;
    }

    // Members are destroyed in reverse order, so the directory, declared first, outlives the store
    // and the windows that are declared after it.
    testsupport::TempDir optionDir;
    std::function<std::string()> savedFolder;
    CVariableManagerClass variables;
    int savedWidth = 0, savedHeight = 0;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    std::unique_ptr<CGameOptionStore> store;
    std::unique_ptr<CUIWindowMgr> windows;
    // One entry for each call of the recording switch, oldest first. Tests check the count as well
    // as the contents, so a switch too many is noticed too.
    std::vector<OptionDisplayMode> switches;
};

TEST_F(OptionWindowTest, TheResolutionListKeepsTheAllowedSizesOnceEach) {
    const struct {
        int wide;
        std::vector<std::string> rows;
    } cases[] = {
        {0, {"Window Mode", "800*600  32bit", "1024*768  32bit", "1280*1024  32bit"}},
        {1, {"Window Mode", "800*600  32bit", "1024*768  32bit", "1280*720  32bit", "1280*1024  32bit"}},
    };
    for (const auto& c : cases) {
        // The feature value must be set before Build, as the list is made with the window. With 0
        // the 1280x720 mode is dropped and four rows remain; with 1 it takes row 3 and 1280x1024
        // moves to row 4. Row 2 stays 1024x768 in both cases, although the display reports that
        // size twice.
        testsupport::ScopedFeatures features({{67, c.wide}});
        CUIOptionMgr* window = Build();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(RowTexts(*window->GetVideoPage()), c.rows) << "feature 67 " << c.wide;
        EXPECT_EQ(window->GetVideoPage()->GetSelectedMode(), 2) << "the mode in use is 1024x768";
    }
}

TEST_F(OptionWindowTest, APickedResolutionSwitchesAtOnceAndCancelSwitchesBack) {
    CUIOptionMgr* window = Build();
    ASSERT_NE(window, nullptr);
    Open();
    ASSERT_TRUE(IsOpen());
    CUIVideoOption& video = *window->GetVideoPage();

    // Picking the row in use neither switches the mode nor closes the list. The next pick
    // therefore finds the list open and goes straight to its row.
    PickResolution(video, 2);
    EXPECT_TRUE(switches.empty()) << "the row in use changes nothing";
    EXPECT_TRUE(dynamic_cast<CUIControlComboBox*>(video.GetControl(CUIVideoOption::kResolution))->m_Open);

    // Row 3 is 1280x1024 here. The switch is requested by the pick itself, before OK, and the
    // window stays open across the change of screen size.
    PickResolution(video, 3);
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(std::tie(switches[0].windowed, switches[0].width, switches[0].height, switches[0].depth),
              std::make_tuple(uint8_t{0}, 1280, 1024, 32));
    EXPECT_EQ(g_ScreenWidth, 1280);
    EXPECT_TRUE(IsOpen());

    Click(video, CUIVideoOption::kCancel);
    EXPECT_FALSE(IsOpen());
    // Cancel makes a second request, for the 1024x768 the window opened with, and the selection
    // returns to row 2.
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(std::tie(switches[1].width, switches[1].height), std::make_tuple(1024, 768));
    EXPECT_EQ(video.GetSelectedMode(), 2);

    // Accepted, the new mode is the baseline: closing by Escape afterwards switches nothing.
    Open();
    // Row 0 is "Window Mode", so the third request carries windowed 1. After OK, Escape has
    // nothing to undo and the count must stay at 3.
    PickResolution(video, 0);
    ASSERT_EQ(switches.size(), 3u);
    EXPECT_EQ(switches[2].windowed, 1);
    Click(video, CUIVideoOption::kOk);
    Open();
    windows->CloseTopWindowOnEscape();
    windows->ProcessCloseRequests();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(switches.size(), 3u);
}

// A client running at a size the display does not list (no row selected) still gets it back on Cancel.
TEST_F(OptionWindowTest, CancelPutsBackAnOpeningModeTheListDoesNotHold) {
    // The size is changed before Build, so the page finds no matching row and reports -1 as its
    // selection.
    g_ScreenWidth = 1152;
    g_ScreenHeight = 864;
    CUIOptionMgr* window = Build();
    ASSERT_NE(window, nullptr);
    Open();
    CUIVideoOption& video = *window->GetVideoPage();
    ASSERT_EQ(video.GetSelectedMode(), -1);
    Click(video, CUIVideoOption::kCancel);
    EXPECT_TRUE(switches.empty()) << "nothing was changed";

    Open();
    PickResolution(video, 3);
    ASSERT_EQ(switches.size(), 1u);
    Click(video, CUIVideoOption::kCancel);
    EXPECT_FALSE(IsOpen());
    ASSERT_EQ(switches.size(), 2u);
    // The opening mode has to be kept as a size and not as a row number, since -1 names no row.
    // Picking row 3 asks for 1280x1024, and Cancel then asks for 1152x864 at depth 32, full
    // screen.
    EXPECT_EQ(std::tie(switches[1].windowed, switches[1].width, switches[1].height, switches[1].depth),
              std::make_tuple(uint8_t{0}, 1152, 864, 32));
    EXPECT_EQ(video.GetSelectedMode(), -1);
}

TEST_F(OptionWindowTest, AModeTheDisplayRefusesLeavesTheModeInUse) {
    CUIOptionMgr* window = Build();
    ASSERT_NE(window, nullptr);
    Open();
    int asked = 0;
    // Replaces the recorder with a switch that refuses and counts. After the refusal the page and
    // the combo box must both still show row 2, and Cancel must not ask again: the count stays at
    // 1.
    CUIVideoOption::Hooks().changeDisplayMode = [&](bool, int, int, int, bool) {
        ++asked;
        return false;
    };
    CUIVideoOption& video = *window->GetVideoPage();
    PickResolution(video, 3);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(video.GetSelectedMode(), 2);
    auto* combo = dynamic_cast<CUIControlComboBox*>(video.GetControl(CUIVideoOption::kResolution));
    EXPECT_EQ(combo->GetSelectedIndex(), 2);
    Click(video, CUIVideoOption::kCancel);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(asked, 1) << "nothing to switch back";
}

TEST_F(OptionWindowTest, EveryWayOfClosingButOkPutsTheOpenedValuesBack) {
    CUIOptionMgr* window = Build();
    ASSERT_NE(window, nullptr);
    // Taken before the window is first opened. Each round must come back to these values, so every
    // way of closing starts from the same state as the one before it.
    const auto opened = OptionValues(*store);
    // Each way of closing after the same changes on all three pages.
    const struct {
        const char* name;
        std::function<void()> close;
    } closes[] = {
        {"cancel", [&] { Click(*window->GetGamePage(), CUIGameOption::kCancel); }},
        {"close button", [&] { Click(*window->GetSoundPage(), CUISoundOption::kClose); }},
        {"escape",
         [&] {
             windows->CloseTopWindowOnEscape();
             windows->ProcessCloseRequests();
         }},
    };
    for (const auto& c : closes) {
        Open();
        window->SelectPage(CUIOptionMgr::kVideoPage);
        Click(*window->GetVideoPage(), CUIVideoOption::kShadows);
        Click(*window->GetVideoPage(), CUIVideoOption::kQualityLow);
        Click(*window->GetVideoPage(), CUIVideoOption::kSoundTab);
        CUISoundOption& soundPage = *window->GetSoundPage();
        Click(soundPage, CUISoundOption::kMusicOn);
        Click(soundPage, CUISoundOption::kListenerAtCamera);
        Click(soundPage, CUISoundOption::kGameTab);
        CUIGameOption& game = *window->GetGamePage();
        Click(game, CUIGameOption::kFirstFlag);
        Click(game, CUIGameOption::kBmp);
        // Proves that the clicks did change something; otherwise the comparison after closing
        // would pass without any value having been put back.
        ASSERT_NE(OptionValues(*store), opened) << c.name;
        EXPECT_FALSE(Checked(game, CUIGameOption::kFirstFlag));
        EXPECT_FALSE(store->m_BmpScreenshots) << "BMP while set: cleared, JPG set";
        EXPECT_TRUE(store->m_JpegScreenshots);
        EXPECT_EQ(store->m_MusicOn, 0);
        EXPECT_EQ(store->m_DetailLevel, 0);

        c.close();
        EXPECT_FALSE(IsOpen()) << c.name;
        EXPECT_EQ(OptionValues(*store), opened) << c.name;
        // The store alone is not enough: the check boxes must also show the restored values, or
        // the next opening would display settings that are not in force.
        EXPECT_TRUE(Checked(game, CUIGameOption::kFirstFlag)) << c.name;
        EXPECT_TRUE(Checked(game, CUIGameOption::kBmp)) << c.name;
        EXPECT_TRUE(Checked(soundPage, CUISoundOption::kMusicOn)) << c.name;
        EXPECT_TRUE(Checked(soundPage, CUISoundOption::kListenerAtPlayer)) << c.name;
    }
}

TEST_F(OptionWindowTest, OkOnAnyPageMakesEveryPageTheNewBaseline) {
    CUIOptionMgr* window = Build();
    ASSERT_NE(window, nullptr);
    Open();
    window->SelectPage(CUIOptionMgr::kGamePage);
    Click(*window->GetGamePage(), CUIGameOption::kFirstFlag + 1);
    Click(*window->GetGamePage(), CUIGameOption::kVideoTab);
    // OK is clicked on the video page although the change was made on the game page, so accepting
    // must cover all pages. Flag 1 went from 1 to 0 and is now the baseline; the second round sets
    // it to 1 and Cancel returns it to 0.
    Click(*window->GetVideoPage(), CUIVideoOption::kOk);
    ASSERT_FALSE(IsOpen());
    EXPECT_EQ(store->m_ShowFlags[1], 0);

    Open();
    window->SelectPage(CUIOptionMgr::kGamePage);
    Click(*window->GetGamePage(), CUIGameOption::kFirstFlag + 1);
    EXPECT_EQ(store->m_ShowFlags[1], 1);
    Click(*window->GetGamePage(), CUIGameOption::kCancel);
    EXPECT_EQ(store->m_ShowFlags[1], 0) << "the value OK accepted, not the one the window first opened with";
}

TEST_F(OptionWindowTest, VolumeSlidersApplyWhileDraggingAndVoiceKindsExcludeEachOther) {
    testsupport::ScopedFeatures features({{70, 1}});
    CUIOptionMgr* window = Build();
    ASSERT_NE(window, nullptr);
    Open();
    window->SelectPage(CUIOptionMgr::kSoundPage);
    CUISoundOption& page = *window->GetSoundPage();
    auto* music = dynamic_cast<CUIControlSlider*>(page.GetControl(CUISoundOption::kMusicVolume));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->m_Maximum, 100);
    const int opened = store->m_MusicVolume;
    music->SetValue(80);
    // The slider's value is set directly and a mouse move is sent with no button release after it,
    // so 80 can reach the store only through the handling of the move.
    windows->OnMouseMove();
    EXPECT_EQ(store->m_MusicVolume, 80) << "before the button is released";

    // Puts the store in a known state, kind A on and kind B off. The click on B must then turn A
    // off as well, giving 0 for m_VoiceSet1 and 1 for m_VoiceSet0.
    store->SetVoiceSet1(true);
    store->SetVoiceSet0(false);
    Click(page, CUISoundOption::kVoiceKindB);
    EXPECT_EQ(std::tie(store->m_VoiceSet1, store->m_VoiceSet0), std::make_tuple(uint8_t{0}, uint8_t{1}));
    EXPECT_FALSE(Checked(page, CUISoundOption::kVoiceKindA));
    EXPECT_TRUE(Checked(page, CUISoundOption::kVoiceKindB));

    // Voice off: both kinds off and disabled; the kinds' buttons change nothing then.
    Click(page, CUISoundOption::kVoiceOn);
    EXPECT_EQ(store->m_VoicesOn, 0);
    EXPECT_EQ(std::tie(store->m_VoiceSet1, store->m_VoiceSet0), std::make_tuple(uint8_t{0}, uint8_t{0}));
    Click(page, CUISoundOption::kVoiceKindA);
    Click(page, CUISoundOption::kVoiceKindB);
    EXPECT_EQ(std::tie(store->m_VoiceSet1, store->m_VoiceSet0), std::make_tuple(uint8_t{0}, uint8_t{0}));

    Click(page, CUISoundOption::kCancel);
    EXPECT_EQ(store->m_MusicVolume, opened);
    EXPECT_EQ(store->m_VoicesOn, 1);
}

// On the game page the title and the page's own tab take the click but do nothing and play nothing; the
// other buttons click.
TEST_F(OptionWindowTest, TheGamePagesTitleAndOwnTabTakeTheClickSilently) {
    CUIOptionMgr* window = Build();
    ASSERT_NE(window, nullptr);
    Open();
    window->SelectPage(CUIOptionMgr::kGamePage);
    CUIGameOption& page = *window->GetGamePage();
    for (const int index : {CUIGameOption::kTitle, CUIGameOption::kTab}) {
        const CUIControlBase* control = page.GetControl(index);
        ASSERT_NE(control, nullptr);
        sound.sounds.clear();
        env.MoveMouse(control->m_X + control->m_Width / 2, control->m_Y + control->m_Height / 2);
        env.input.m_LeftButton = 1;
        // The page is called directly, not through the window manager, because the test needs the
        // result of OnLButtonUp: true means the click was taken. The sound list is emptied before
        // each click, so it holds what that click played.
        page.OnLButtonDown();
        env.input.m_LeftButton = 0;
        EXPECT_TRUE(page.OnLButtonUp()) << index;
        EXPECT_TRUE(sound.sounds.empty()) << index;
        EXPECT_EQ(window->GetCurrentPage(), &page) << index;
    }
    Click(page, CUIGameOption::kFirstFlag);
    EXPECT_EQ(sound.sounds, std::vector<std::string>{"click.wav"});
}

// Voice kind A without its voice set (feature 70 off): the three-second notice stands in the middle of the
// screen.
TEST_F(OptionWindowTest, VoiceKindAWithoutItsSetShowsItsNoticeCentred) {
    testsupport::ScopedFeatures features({{70, 0}});
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    // A box manager is created only when none exists yet, and then lives until the end of the
    // test. It has to be there before the click that shows the notice.
    if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
    CUIOptionMgr* window = Build();
    ASSERT_NE(window, nullptr);
    Open();
    window->SelectPage(CUIOptionMgr::kSoundPage);
    Click(*window->GetSoundPage(), CUISoundOption::kVoiceKindA);
    CUIMsgBox* box = CUIMsgBoxMgr::GetInstance()->FindBoxByKind(9);
    ASSERT_NE(box, nullptr);
    // Both halves are whole-number divisions done separately: a box 301 wide on a screen 1024 wide
    // would stand at 512 - 150 = 362.
    EXPECT_EQ(box->m_X, g_UIScreenWidth / 2 - box->m_Width / 2);
    EXPECT_EQ(box->m_Y, g_UIScreenHeight / 2 - box->m_Height / 2);
    CUIMsgBoxMgr::GetInstance()->CloseAll();
}

TEST_F(OptionWindowTest, TheNearestViewDistanceLeavesThePlacedDecorationsOut) {
    const auto& decorations = HalixWorldClass::Hooks().decorationsOn;
    ASSERT_TRUE(decorations);
    for (int range : {0, 1, 2}) {
        // The hook is asked again after each change, so it has to read the store's current value:
        // range 0 gives false, 1 and 2 give true.
        store->SetViewRange(range);
        EXPECT_EQ(decorations(), range != 0) << range;
    }
}

TEST_F(OptionWindowTest, TheServersCharacterOptionsReachTheStore) {
    ASSERT_TRUE(GetPlayerHooks().storeCharacterOptions);
    // The two arguments differ, so the checks also show which goes where: the first to
    // m_DisplaySwitch1, the second to m_PlayerWord.
    GetPlayerHooks().storeCharacterOptions(0, 0x10);
    EXPECT_EQ(store->m_DisplaySwitch1, 0);
    EXPECT_EQ(store->m_PlayerWord, 0x10);
}

TEST_F(OptionWindowTest, AManagerLayoutWithControlsNeverOpens) {
    fixtures::UiLayout layout = testsupport::OptionManagerLayout();
    // One picture control is enough to make CanOpen false. The window still exists and is found by
    // Build; the request to open it just has no effect. The layout is written before Build so that
    // the new manager can load it.
    layout.controls.push_back(fixtures::UiPictureRecord(0, 0, 10, 10, 0));
    env.dir.Write("bitmaps/interface4/UI/Option_Mgr.ui", fixtures::WriteUiLayout(layout));
    CUIOptionMgr* window = Build();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->CanOpen());
    Open();
    EXPECT_FALSE(IsOpen());
}

}  // namespace
