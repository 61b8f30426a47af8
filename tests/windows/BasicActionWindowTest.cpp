/*
 * Operates the basic action window with mouse presses and releases, as a player would, and checks
 * its pages, chat lines and the action held on the mouse. The window manager builds the window
 * from layout files written by the fixture, so a test sets its feature switches and then calls
 * Build. Press and Click aim at controls of the page now showing, so the same control number can
 * mean something else after a page change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "InteractionWiringReset.h"
#include "entity/CPlayer.h"
#include "item/ItemTextsKit.h"
#include "shell/CompositionRoot.h"
#include "support/FlatEntityWorld.h"
#include "support/InteractionLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/skill/CUIBasicActionTab.h"

namespace basicactionwindow {
namespace {

using Tab = CUIBasicActionTab;

// The basic action window built by the window manager through the program's window classes, on the
// sample-style layouts, with the local player in a flat world.
class BasicActionWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layouts must be on disk before Build, since the window takes its controls from them
        // while the manager constructs it.
        testsupport::WriteBasicActionLayouts(env.dir.Path());
        const HalixID2 key(0x30100, 77);
        const D3DXVECTOR3 pos(1000, 0, 2000), rot(0, 0, 0), scale(1, 1, 1);
        me.Setup(&key, "Me", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&me);
        world.graph.SetLocalPlayerKey(key);
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
    }
    // Kept apart from SetUp so that a test can choose its features first, and may run twice in one
    // test. The old recorder and manager are destroyed before new ones exist, which leaves the
    // previous tab pointer dangling until it is looked up again. A failed ASSERT returns from
    // Build alone, not from the calling test.
    void Build() {
        chat.reset();
        windows.reset();
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        tab = dynamic_cast<Tab*>(windows->FindWindowById(Tab::kWindowId));
        ASSERT_NE(tab, nullptr);
        windows->OpenWindowById(Tab::kWindowId, 0);
        ASSERT_TRUE(windows->IsWindowOpen(Tab::kWindowId));
    }
    void TearDown() override {
        // The mouse can still hold an action picked up by a press, so it is emptied before the
        // windows go.
        env.mouse.ResetHeld();
        chat.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        world.graph.RemoveEntity(&me);
        world.graph.SetLocalPlayerKey(HalixID2());
    }
    // Aims at the middle of the control and leaves the button down, which is how an action is
    // picked up for a quick slot. Click adds the release.
    void Press(int control) {
        const CUIControlBase* c = tab->GetCurrentPage()->GetControl(control);
        ASSERT_NE(c, nullptr);
        env.MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        env.input.m_LeftButton = 1;
        windows->OnLButtonDown();
    }
    void Click(int control) {
        Press(control);
        env.input.m_LeftButton = 0;
        windows->OnLButtonUp();
    }
    std::string LastLine() const { return chat->lines.empty() ? "(none)" : chat->lines.back(); }

    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    itemtest::ScopedTexts texts{70396, 1901111, 1900104};
    CPlayer me;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    Tab* tab = nullptr;
};

TEST_F(BasicActionWindowTest, AScreenResizeMovesBothPagesWithTheWindowAndAResetPutsThemAtTheLayoutPlace) {
    Build();
    const int32_t width = g_UIScreenWidth, height = g_UIScreenHeight;
    const int32_t refWidth = g_UIReferenceScreenWidth, refHeight = g_UIReferenceScreenHeight;
    // Makes the present screen the reference size, so that doubling the screen below scales the
    // window's place up from 200 and 150. These sizes are globals, which is why the old values are
    // saved and put back at the end.
    g_UIReferenceScreenWidth = width;
    g_UIReferenceScreenHeight = height;
    const int homeX = tab->m_X, homeY = tab->m_Y;
    auto pagesFollow = [&](const char* what) {
        for (int n = 0; n < 2; ++n) {
            EXPECT_EQ(tab->GetPage(n)->m_X, tab->m_X) << what << ", page " << n;
            EXPECT_EQ(tab->GetPage(n)->m_Y, tab->m_Y) << what << ", page " << n;
        }
    };
    tab->SetPosition(200, 150);
    g_UIScreenWidth = width * 2;
    g_UIScreenHeight = height * 2;
    windows->RescaleWindowsToScreen();
    EXPECT_GT(tab->m_X, 200);
    EXPECT_GT(tab->m_Y, 150);
    pagesFollow("rescaled");

    g_UIScreenWidth = width;
    g_UIScreenHeight = height;
    windows->ResetWindowPositions();
    EXPECT_EQ(tab->m_X, homeX);
    EXPECT_EQ(tab->m_Y, homeY);
    pagesFollow("reset");
    g_UIReferenceScreenWidth = refWidth;
    g_UIReferenceScreenHeight = refHeight;
}

TEST_F(BasicActionWindowTest, AClickPerformsTheActionAndAPressHoldsItForAQuickSlot) {
    Build();
    Click(10);  // action 6: the position lines
    ASSERT_GE(chat->lines.size(), 3u);
    // The position action ends with three lines, X third from the end and Z last. Calling rfind
    // with position 0 tests for a prefix, so digits after the whole number do not matter.
    EXPECT_EQ(chat->lines[chat->lines.size() - 3].rfind("X : 1000", 0), 0u);
    EXPECT_EQ(LastLine().rfind("Z : 2000", 0), 0u);
    Press(5);
    EXPECT_EQ(env.mouse.GetHeldActionIndex(), 1);
}

TEST_F(BasicActionWindowTest, ThePageButtonNeedsItsFeatureAndAPvpLockRefusesAllButClose) {
    {
        testsupport::ScopedFeatures features({{84, 0}});
        Build();
        Click(3);
        EXPECT_EQ(tab->GetCurrentPage(), tab->GetPage(0));
    }
    testsupport::ScopedFeatures features({{84, 1}, {75, 0}});
    Build();
    Click(3);
    EXPECT_EQ(tab->GetCurrentPage(), tab->GetPage(1));
    Click(2);
    ASSERT_EQ(tab->GetCurrentPage(), tab->GetPage(0));

    // Sets the flag that locks the window. From here the action click yields a single refusal line
    // and the page button does nothing, yet control 1 still closes the window.
    me.SetPlayerFlags(0x40);
    const size_t lines = chat->lines.size();
    Click(10);
    EXPECT_EQ(chat->lines.size(), lines + 1) << "no position lines";
    EXPECT_EQ(LastLine(), "T70396");
    Click(3);
    EXPECT_EQ(tab->GetCurrentPage(), tab->GetPage(0));
    Click(1);
    EXPECT_FALSE(windows->IsWindowOpen(Tab::kWindowId));
}

TEST_F(BasicActionWindowTest, EventExpressionsNeedTheEventItem) {
    testsupport::ScopedFeatures features({{84, 1}, {55, 1}});
    Build();
    Click(3);
    ASSERT_EQ(tab->GetCurrentPage(), tab->GetPage(1));
    Press(19);
    // An index of -1 means that the mouse holds nothing.
    EXPECT_EQ(env.mouse.GetHeldActionIndex(), -1);
    EXPECT_EQ(LastLine(), "T1901111");
    // The release is sent by hand because the press has already happened and its answer is
    // checked. Press and release refuse with different texts.
    env.input.m_LeftButton = 0;
    EXPECT_TRUE(tab->OnLButtonUp()) << "the refused click is taken";
    EXPECT_EQ(LastLine(), "T1900104");
}

}  // namespace
}  // namespace basicactionwindow
