// Dragging a window by its handle moves the window and every control with it, so the controls stay where
// they are drawn and clicked. The windows come from the window table with their layouts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "InteractionWiringReset.h"
#include "fixtures/UiLayoutWriter.h"
#include "shell/CompositionRoot.h"
#include "support/AreaWarLayouts.h"
#include "support/CraftingLayouts.h"
#include "support/FrontEndLayouts.h"
#include "support/ItemExplainLayouts.h"
#include "support/PartyLayouts.h"
#include "support/PetLayouts.h"
#include "support/ScopedFeatures.h"
#include "ui/CUIBase.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"

namespace {

// A layout of n plain buttons in a row under a title button.
fixtures::UiLayout ButtonRow(int n) {
    fixtures::UiLayout layout;
    layout.width = 300;
    layout.height = 200;
    // Button 0 is the 280 wide title at the top left corner. The others are 16 wide at y 40 and x
    // 10 + 20 * i, so button 1 sits at 30 and button 8 at 170.
    for (int i = 0; i < n; ++i)
        layout.controls.push_back(
            fixtures::UiPictureButton(i == 0 ? 0 : 10 + 20 * i, i == 0 ? 0 : 40, i == 0 ? 280 : 16, 16, 101));
    return layout;
}

class WindowDragTest : public ::testing::Test {
protected:
    // The order matters: screen size and layout files first, then the window classes, and last the
    // manager that creates windows from both.
    void SetUp() override {
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        const std::string folder = env.dir.Path();
        testsupport::WriteFrontEndLayouts(folder);
        testsupport::WriteCraftingLayouts(folder, 101, 102);
        testsupport::WriteItemExplainLayouts(folder);
        testsupport::WritePartyLayouts(folder);
        testsupport::WritePetLayouts(folder);
        testsupport::WriteAreaWarLayouts(folder);
        env.dir.Write("bitmaps/interface4/UI/Guild_Seach.ui", fixtures::WriteUiLayout(ButtonRow(9)));
        env.dir.Write("bitmaps/interface4/UI/Guild_Seach_Help.ui", fixtures::WriteUiLayout(ButtonRow(2)));
        // Classes left by an earlier test are dropped, so the table holds what the two installs
        // below register.
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
    }
    // The manager goes first, while the classes and wiring its windows were made with are still in
    // place.
    void TearDown() override {
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        interactiontest::ResetInteractionWiring();
    }

    // Declared first, so the features are set before SetUp registers any window and are restored
    // after the windows and the environment are gone.
    testsupport::ScopedFeatures features{{77, 1}, {93, 1}, {94, 1}};
    uitest::UiEnv env;
    std::unique_ptr<CUIWindowMgr> windows;
};

// Each window is driven through its own mouse handlers, not through the manager, so the result
// doesn't depend on which window is on top. A failed ASSERT ends the whole test and leaves the
// remaining rows unchecked, while a failed EXPECT lets the loop go on; the id in each message
// tells the rows apart.
TEST_F(WindowDragTest, TheControlsFollowAWindowDraggedByItsHandle) {
    const struct {
        int32_t id;
        int handle;
    } cases[] = {
        {7, 0},    // character status
        {15, 0},   // party
        {39, 0},   // treasure box
        {254, 0},  // pet loot options
        {272, 0},  // guild member search
        {273, 0},  // its help
        {322, 0},  // production item
        {326, 0},  // recipe information
        {335, 0},  // recipe sort list
        {336, 0},  // socket booster
    };
    for (const auto& c : cases) {
        CUIBase* window = windows->FindWindowById(c.id);
        ASSERT_NE(window, nullptr) << c.id;
        // Guards the handle index used below and shows that the layout was loaded, since a window
        // without one would have no controls to drag.
        ASSERT_GT(window->GetControlCount(), c.handle) << c.id << " has its layout";
        windows->OpenWindowById(c.id, 0);
        window->SetPosition(200, 150);
        // Offsets are taken after SetPosition, relative to the window's corner. An empty control
        // slot stores (0, 0), so that the list index stays equal to the control index.
        std::vector<std::pair<int, int>> offsets;
        for (int i = 0; i < window->GetControlCount(); ++i) {
            const CUIControlBase* control = window->GetControl(i);
            offsets.emplace_back(control ? control->m_X - window->m_X : 0,
                                 control ? control->m_Y - window->m_Y : 0);
        }
        const CUIControlBase* handle = window->GetControl(c.handle);
        ASSERT_NE(handle, nullptr) << c.id;
        // Two pixels inside the handle's corner, so the press lands on the handle and not on its
        // edge.
        const int grabX = handle->m_X + 2, grabY = handle->m_Y + 2;
        env.MoveMouse(grabX, grabY);
        window->OnMouseMove();
        env.input.m_LeftButton = 1;
        window->OnLButtonDown();
        // The cursor travels (60, 45) from the grab point, so a window placed at (200, 150) must
        // end at (260, 195), wherever on the handle it was grabbed.
        env.MoveMouse(grabX + 60, grabY + 45);
        window->OnMouseMove();
        EXPECT_EQ(window->m_X, 260) << c.id;
        EXPECT_EQ(window->m_Y, 195) << c.id;
        for (int i = 0; i < window->GetControlCount(); ++i) {
            const CUIControlBase* control = window->GetControl(i);
            if (!control) continue;
            EXPECT_EQ(control->m_X - window->m_X, offsets[static_cast<size_t>(i)].first)
                << c.id << " control " << i;
            EXPECT_EQ(control->m_Y - window->m_Y, offsets[static_cast<size_t>(i)].second)
                << c.id << " control " << i;
        }
        // Releasing the button and closing the window ends the drag, so the next row starts with
        // the button up and this window out of the way.
        window->OnLButtonUp();
        env.input.m_LeftButton = 0;
        windows->CloseWindowById(c.id);
    }
}

// The area war windows follow their title the same way (a box in these layouts, so placed directly).
TEST_F(WindowDragTest, TheControlsFollowTheAreaWarEntranceAndInformationWindows) {
    for (const int32_t id : {195, 196, 197}) {
        CUIBase* window = windows->FindWindowById(id);
        ASSERT_NE(window, nullptr) << id;
        // Control 0 is read next, so an empty window has to stop the test here.
        ASSERT_GT(window->GetControlCount(), 0) << id;
        window->SetPosition(100, 100);
        const CUIControlBase* title = window->GetControl(0);
        const int dx = title->m_X - window->m_X, dy = title->m_Y - window->m_Y;
        // The window moves by (233, 122). A title left behind would change its offset from dx to
        // dx - 233 and from dy to dy - 122, which the two checks below would report.
        window->SetPosition(333, 222);
        EXPECT_EQ(title->m_X - window->m_X, dx) << id;
        EXPECT_EQ(title->m_Y - window->m_Y, dy) << id;
    }
}

}  // namespace
