#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "UiControlTestEnv.h"
#include "core/CFeatureSwitch.h"
#include "support/RecordingServices.h"
#include "ui/CIconBase.h"
#include "ui/CIconList.h"
#include "ui/CUIBase.h"
#include "ui/CUIWindowMgr.h"

namespace {

// The second number is what DrawnIds reports, so an expected 101, 102 or 103 tells which of the
// three pictures was drawn.
constexpr ResHandle kNormal{0x320032, 101};
constexpr ResHandle kPressed{0x320032, 102};
constexpr ResHandle kHover{0x320032, 103};

class CIconListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from empty hooks, so that a callback not set below stays unset whatever ran
        // before.
        CIconBase::Hooks() = {};
        CIconBase::Hooks().setCursorKind = [this](int kind) { cursorKind = kind; };
        CIconBase::Hooks().doAction = [this](int32_t n) { used.push_back("action " + std::to_string(n)); };
    }
    // The two callbacks capture this fixture; left installed, they would point to a destroyed
    // object once the test is over.
    void TearDown() override { CIconBase::Hooks() = {}; }

    // Makes an icon of 32 by 32 with all three pictures and puts it in the list. The tests do not
    // delete the returned pointer; it is for looking at the icon while the list holds it.
    CUIIcon* NewIcon(int32_t id, int x, int y, CUIIconData* data = nullptr) {
        auto* icon = new CUIIcon(&list, x, y, 32, 32, 0, static_cast<uint32_t>(id), data);
        icon->SetSlotInfo(kNormal, kPressed, kHover);
        list.AddIcon(icon);
        return icon;
    }
    // Press and release at a point through the list, as the main interface routes them.
    bool Click(int x, int y) {
        // The pointer has to move first, since PickIcon and HandleClick work from the current
        // mouse position. ClearPicked comes between them so that the icon is no longer picked, as
        // after a release without a drag, when the click is handled.
        env.MoveMouse(x, y);
        list.PickIcon();
        list.ClearPicked();
        return list.HandleClick();
    }
    // Gives the ids in drawing order for the sprites gathered since the last Clear, so tests that
    // draw repeatedly clear the batcher first.
    std::vector<int> DrawnIds() {
        std::vector<int> ids;
        for (const auto& sprite : env.batcher.sprites) ids.push_back(env.IdOf(sprite.texture));
        return ids;
    }

    // Declared ahead of the list, so it is built before it and still exists while the list is
    // being destroyed.
    uitest::UiEnv env;
    CIconList list;
    int cursorKind = 0;
    std::vector<std::string> used;
    bool skillLocked = false;
    // Stands in for the local player's skill slot manager: uses are recorded, the lock is skillLocked.
    struct Skills : testsupport::FakeSkills {
        explicit Skills(CIconListTest& t) : test(t) {}
        void UseSkill(int32_t id) override { test.used.push_back("skill " + std::to_string(id)); }
        bool IsSkillLocked(const CSkillIcon&) override { return test.skillLocked; }
        CIconListTest& test;
    } skills{*this};
    // Stands in for the inventory: the stack count of item (0x2B0001, 9).
    struct Items : testsupport::FakeItemWindows {
        // Any other key gives -1, so a test that sees a count also knows the icon asked with both
        // halves of its id.
        int ItemStackCount(const HalixID2& key) override { return key == HalixID2(0x2B0001, 9) ? stack : -1; }
        int stack = -1;
    } items;
};

TEST_F(CIconListTest, PicturesFollowPressAndHover) {
    CUIIcon* icon = NewIcon(5, 100, 100);
    icon->m_HoverImage = ResHandle();
    // Columns: pressed state, hover state, whether a pressed and a hover picture exist, and the
    // picture expected. A state whose picture is missing falls back to the normal one: pressed
    // without a pressed picture gives 101, not the hover picture.
    const struct {
        bool pressed, hover;
        bool pressedImage, hoverImage;
        int expected;
    } cases[] = {
        {true, false, true, true, 102},  {true, false, false, true, 101}, {false, true, true, true, 103},
        {false, true, true, false, 101}, {false, false, true, true, 101},
    };
    for (const auto& c : cases) {
        // The state is set directly on the icon, so the result depends on this row and not on the
        // mouse.
        icon->m_Pressed = c.pressed;
        icon->m_PressedImage = c.pressedImage ? kPressed : ResHandle();
        icon->m_HoverImage = c.hoverImage ? kHover : ResHandle();
        env.batcher.Clear();
        icon->DrawIcon(c.hover);
        EXPECT_EQ(DrawnIds(), std::vector<int>{c.expected}) << c.pressed << c.hover;
    }
}

// Draws 76 times, two cycles of 38. One drawing in a cycle shows nothing, which makes the two
// missing ones. The values 20 at index 0 and 240 at index 11 fit a rise of 20 a drawing (12 x 20 =
// 240).
TEST_F(CIconListTest, BlinkCyclesEvery38DrawingsUpTo245) {
    CUIIcon* icon = NewIcon(5, 100, 100);
    list.SetBlink(5, true);
    std::vector<int> alphas;
    int missing = 0;
    for (int draw = 0; draw < 76; ++draw) {
        // A drawing that adds no sprite is the invisible step of the blink. It is counted and not
        // stored, so indexes into alphas count visible drawings only.
        const size_t before = env.batcher.sprites.size();
        icon->DrawIcon(false);
        if (env.batcher.sprites.size() == before)
            ++missing;
        else
            alphas.push_back(env.batcher.sprites.back().alpha);
    }
    EXPECT_EQ(missing, 2);
    EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()), 245);
    EXPECT_EQ(alphas.front(), 20);
    EXPECT_EQ(alphas[11], 240);
    EXPECT_EQ(alphas[36], 5);
    // Switching the blink off must also reset the fade, or the icon would stay half transparent
    // from where the cycle stopped.
    list.SetBlink(5, false);
    icon->DrawIcon(false);
    EXPECT_EQ(env.batcher.sprites.back().alpha, 255);
    EXPECT_EQ(icon->m_Fade, 0);
}

// A stack of one gets no number. From two on the count is drawn near the icon's lower left: for an
// icon at (10, 10) the text starts at (12, 30), 2 to the right and 20 down.
TEST_F(CIconListTest, ItemStackCountsFromTwo) {
    items.stack = 1;
    auto* icon = new CItemIcon(&list, 10, 10, 32, 32, 0x2B0001, 9, nullptr);
    list.AddIcon(icon);
    icon->DrawIcon(false);
    EXPECT_TRUE(env.batcher.texts.empty());
    items.stack = 2;
    icon->DrawIcon(false);
    ASSERT_EQ(env.batcher.texts.size(), 1u);
    EXPECT_EQ(env.batcher.texts[0].text, "2");
    EXPECT_EQ(env.batcher.texts[0].rect.left, 12);
    EXPECT_EQ(env.batcher.texts[0].rect.top, 30);
}

TEST_F(CIconListTest, SkillInUseIsDarkWhateverTheMouse) {
    skillLocked = true;
    auto* icon = new CSkillIcon(&list, 0, 0, 32, 32, 0, 7, nullptr, 77);
    icon->SetImages(kNormal, kPressed);
    list.AddIcon(icon);
    // Tries the icon at rest, then pressed and hovered together. While the skill is locked both
    // passes must give the normal picture at alpha 170 with red lowered to 100.
    for (bool hover : {false, true}) {
        icon->m_Pressed = hover;
        env.batcher.Clear();
        icon->DrawIcon(hover);
        ASSERT_EQ(env.batcher.sprites.size(), 1u);
        EXPECT_EQ(env.IdOf(env.batcher.sprites[0].texture), 101);
        EXPECT_EQ(env.batcher.sprites[0].alpha, 170);
        EXPECT_EQ(env.batcher.sprites[0].red, 100);
    }
    // m_Pressed is still true from the last pass, so the pressed picture appears as soon as the
    // lock is gone.
    skillLocked = false;
    env.batcher.Clear();
    icon->DrawIcon(true);
    EXPECT_EQ(env.IdOf(env.batcher.sprites[0].texture), 102);
}

// Uses three icons: one tied to window 1 through its data, one without data, and an action. The
// second click on the same icon takes the selection back and closes the window again.
TEST_F(CIconListTest, ClicksUseAndToggleTheSelection) {
    CUIWindowMgr windows;
    CUIIconData inventory{1};
    CUIIcon* a = NewIcon(5, 100, 100, &inventory);
    CUIIcon* b = NewIcon(6, 200, 100);
    auto* action = new CActionIcon(&list, 300, 100, 32, 32, 0, 8, 2);
    list.AddIcon(action);
    EXPECT_TRUE(Click(110, 110));
    EXPECT_EQ(list.GetSelected(), a);
    EXPECT_TRUE(windows.IsWindowOpen(1)) << "the shortcut toggles its window";
    EXPECT_TRUE(Click(110, 110));
    EXPECT_EQ(list.GetSelected(), nullptr);
    EXPECT_FALSE(windows.IsWindowOpen(1));
    EXPECT_TRUE(Click(210, 110));
    EXPECT_TRUE(Click(310, 110));
    EXPECT_EQ(list.GetSelected(), action);
    // The window shortcut and the plain icon left no entry; the action's single click left one.
    EXPECT_EQ(used, (std::vector<std::string>{"action 2"}));
    (void)b;

    env.MoveMouse(310, 110);
    // The button press is given to the icon itself, then the list handles the double click, which
    // uses the action a second time. The right double click at the same point is not taken.
    action->OnLButtonDown();
    EXPECT_TRUE(list.HandleDoubleClick());
    EXPECT_EQ(used.size(), 2u);
    EXPECT_FALSE(list.HandleRightDoubleClick());

    auto* warp = new CSkillIcon(&list, 400, 100, 32, 32, 0, 9, nullptr, CSkillIcon::kPortalWarpSkill);
    list.AddIcon(warp);
    // This skill id opens window 165 when used, so the test looks at the window manager instead of
    // used.
    warp->Use();
    EXPECT_TRUE(windows.IsWindowOpen(165));
}

TEST_F(CIconListTest, DroppingAHeldIconMakesANewOneOnlyOnFreeScreen) {
    CUIWindowMgr windows;
    // Window 1 covers the square from 0 to 300: the drop at (50, 50) falls on it and the one at
    // (500, 400) on free screen.
    windows.FindWindowById(1)->SetRect(0, 0, 300, 300);
    windows.OpenWindowById(1, 0);
    // Allocated on the heap because the drop deletes it; this is also why the second half needs a
    // new one.
    auto* held = new CUIIcon(nullptr, 5, 5, 32, 32, 0, 13, nullptr);
    held->SetImages(kNormal, kPressed);
    env.mouse.SetHeldIcon(held);
    env.MoveMouse(50, 50);
    windows.OnMouseMove();
    EXPECT_FALSE(list.HandleClick());
    EXPECT_TRUE(list.GetIcons().empty());
    EXPECT_EQ(env.mouse.GetHeldIcon(), nullptr) << "the hold is deleted";

    held = new CUIIcon(nullptr, 5, 5, 32, 32, 0, 13, nullptr);
    held->SetImages(kNormal, kPressed);
    env.mouse.SetHeldIcon(held);
    env.MoveMouse(500, 400);
    EXPECT_FALSE(list.HandleClick());
    ASSERT_EQ(list.GetIcons().size(), 1u);
    // The new icon is a different object that takes over the id and pictures of the held one and
    // is placed at the pointer. HandleClick still returns false for this drop.
    CIconBase* made = list.GetIcons()[0];
    EXPECT_NE(dynamic_cast<CUIIcon*>(made), nullptr);
    EXPECT_EQ(made->m_X, 500);
    EXPECT_EQ(made->m_Y, 400);
    EXPECT_EQ(made->GetIconId(), 13);
    EXPECT_EQ(made->GetPressedImage(), kPressed);
    EXPECT_EQ(env.mouse.GetHeldIcon(), nullptr);
    EXPECT_EQ(cursorKind, 1);
}

TEST_F(CIconListTest, DragMovesThePickedIconAndRestoreBringsItBack) {
    CUIIcon* icon = NewIcon(5, 100, 100);
    // The pointer grabs the icon 10 right of and 20 below its corner. The drag keeps that offset:
    // pointer (400, 300) puts the corner at (390, 280).
    env.MoveMouse(110, 120);
    ASSERT_TRUE(list.PickIcon());
    EXPECT_TRUE(env.mouse.IsUITookMouse());
    env.MoveMouse(400, 300);
    EXPECT_FALSE(list.DragPicked());
    EXPECT_EQ(icon->m_X, 390);
    EXPECT_EQ(icon->m_Y, 280);
    EXPECT_EQ(env.mouse.GetHeldListIcon(), icon);
    env.batcher.Clear();
    list.DrawAll();
    EXPECT_TRUE(env.batcher.sprites.empty()) << "the held list icon is drawn by the cursor";
    list.RestorePicked();
    EXPECT_EQ(icon->m_X, 100);
    EXPECT_EQ(icon->m_Y, 100);
}

TEST_F(CIconListTest, RemovingAnIconLeavesNothingPointingAtIt) {
    CUIIcon* icon = NewIcon(5, 100, 100);
    NewIcon(6, 200, 100);
    // An id that is not in the list must leave it unchanged.
    list.RemoveIconById(99);
    EXPECT_EQ(list.GetIcons().size(), 2u);
    // The click selects the icon; the pick and drag that follow make it the picked, dragged and
    // held icon too. Now every pointer checked below refers to the icon about to be removed.
    Click(110, 110);
    env.MoveMouse(110, 110);
    list.PickIcon();
    env.MoveMouse(150, 150);
    list.DragPicked();
    ASSERT_EQ(list.GetSelected(), icon);
    ASSERT_EQ(env.mouse.GetHeldListIcon(), icon);
    list.RemoveIcon(icon);
    EXPECT_EQ(list.GetSelected(), nullptr);
    EXPECT_EQ(list.GetPicked(), nullptr);
    EXPECT_EQ(list.GetDragSource(), nullptr);
    EXPECT_EQ(env.mouse.GetHeldListIcon(), nullptr);
    // These calls would use the removed icon if a pointer to it had been left anywhere, so getting
    // through them is part of the test.
    list.RestorePicked();
    list.DragPicked();
    list.DrawAll();
    EXPECT_FALSE(list.HasIcon(5));
    EXPECT_TRUE(list.HasIcon(6));
}

TEST_F(CIconListTest, IconsOfWindows48And27StayBelowTheMiniMap) {
    CUIIcon* pets = NewIcon(48, 500, 500);
    CUIIcon* quests = NewIcon(27, 600, 500);
    // Drawing overrides the positions given above. Without a window manager the two icons go to x
    // 0, at y 32 and 65.
    list.DrawAll();
    EXPECT_EQ(std::make_pair(pets->m_X, pets->m_Y), std::make_pair(0, 32));
    EXPECT_EQ(std::make_pair(quests->m_X, quests->m_Y), std::make_pair(0, 65));
    CUIWindowMgr windows;
    // With window 12 at (800, 0), 200 wide and 150 high, x is 800 + 200 - 32 = 968, flush with its
    // right edge, and y is its bottom plus the earlier offsets: 150 + 32 = 182 and 150 + 65 = 215.
    windows.FindWindowById(12)->SetRect(800, 0, 200, 150);
    list.DrawAll();
    EXPECT_EQ(std::make_pair(pets->m_X, pets->m_Y), std::make_pair(968, 182));
    EXPECT_EQ(std::make_pair(quests->m_X, quests->m_Y), std::make_pair(968, 215));
}

}  // namespace
