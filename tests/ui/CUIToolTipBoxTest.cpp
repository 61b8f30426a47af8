/*
 * Checks the size, place, text and mouse behaviour of the tooltip box. Hover repeats the steps of
 * one frame, after which the tests read the box's rectangle and entries, or draw it and read what
 * the batcher recorded. Expected widths rest on the test font's fixed character width: 20
 * characters measure 120 pixels, so one takes 6. A layout file supplies the frame; without it the
 * box must draw nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiControlTestEnv.h"
#include "fixtures/UiLayoutWriter.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIToolTipBox.h"

namespace {

// ChildDlg.ui: one control and the nine frame pieces.
std::string ToolTipLayout() {
    fixtures::UiLayout layout = fixtures::UiFramePiecesLayout(130);
    fixtures::UiRecord box;
    box.type = fixtures::kUiBox;
    layout.controls.push_back(box);
    return fixtures::WriteUiLayout(layout);
}

class CUIToolTipBoxTest : public ::testing::Test {
protected:
    // What a hovered element does every frame.
    void Hover(int x, int y, const std::string& text) {
        env.MoveMouse(x, y);
        tip.Hide();
        tip.Show();
        tip.SetPosition(x, y);
        tip.AddText(text.c_str(), 13);
    }

    // Members are constructed in this order: the environment provides the folder, the layout is
    // written into it, and only then is the box created, so that it finds the file.
    uitest::UiEnv env;
    std::string layoutPath = env.dir.Write("bitmaps/interface4/UI/ChildDlg.ui", ToolTipLayout());
    CUIToolTipBox tip;
};

TEST_F(CUIToolTipBoxTest, SizeAndPlaceFollowTheTextAndThePointer) {
    ASSERT_TRUE(tip.HasFrame());
    EXPECT_EQ(CUIToolTipBox::GetInstance(), &tip);
    // Width is the text plus 12, with the text capped at 170 pixels: 67 characters give 402
    // pixels, 1 + 402 / 170 = 3 lines, width 182 and height 38 + 2 * 18 = 74. The last two cases
    // push the box against the right and the top edge of the screen.
    const struct {
        int mouseX, mouseY, chars;
        int x, y, width, height;
    } cases[] = {
        {300, 300, 20, 300, 300 - 38, 132, 38},  // 120 pixels: one line, bottom on the pointer
        {300, 300, 67, 300, 300 - 74, 182, 74},  // 402 pixels: 1 + 402 / 170 lines
        {1014, 300, 20, 1024 - 132 - 1, 262, 132, 38},
        {300, 10, 20, 300, 0, 132, 38},
    };
    for (const auto& c : cases) {
        Hover(c.mouseX, c.mouseY, std::string(static_cast<size_t>(c.chars), 'w'));
        EXPECT_EQ(tip.m_X, c.x) << c.chars << " at " << c.mouseX;
        EXPECT_EQ(tip.m_Y, c.y) << c.chars << " at " << c.mouseY;
        EXPECT_EQ(tip.m_Width, c.width);
        EXPECT_EQ(tip.m_Height, c.height);
        EXPECT_TRUE(tip.IsVisible());
    }
}

TEST_F(CUIToolTipBoxTest, TextsJoinInOneEntryAndMovesEmptyTheBox) {
    Hover(300, 300, "first");
    tip.AddText("", 13);
    tip.AddText("second", 20);
    // The empty text adds nothing, and the second text joins the first entry, whose colour 13 wins
    // over 20.
    ASSERT_EQ(tip.GetEntries().size(), 1u);
    EXPECT_EQ(tip.GetEntries()[0]->text, "first\nsecond");
    EXPECT_EQ(tip.GetEntries()[0]->colourIndex, 13);
    EXPECT_EQ(tip.m_Width, 12 * uitest::kCharWidth + 12) << "measured as one string";

    env.batcher.Clear();
    tip.Draw();
    ASSERT_EQ(env.batcher.texts.size(), 1u);
    const auto& drawn = env.batcher.texts[0];
    EXPECT_EQ(drawn.text, "first\nsecond");
    EXPECT_EQ(drawn.colour, CUIControlListBox::GetPaletteColour(13));
    EXPECT_EQ(drawn.rect.left, tip.m_X);
    EXPECT_EQ(drawn.rect.right, tip.m_X + tip.m_Width);
    EXPECT_EQ(drawn.rect.top, tip.m_Y + 10);
    EXPECT_EQ(drawn.layer, 2);

    env.mouse.SetUITookMouse(false);
    EXPECT_FALSE(tip.OnLButtonUp()) << "the pointer is just below the box";
    EXPECT_FALSE(env.mouse.IsUITookMouse());
    Hover(300, 300, "first");
    env.MoveMouse(tip.m_X + 1, tip.m_Y + 1);
    EXPECT_FALSE(tip.OnLButtonDown()) << "the windows below still get the click";
    EXPECT_TRUE(env.mouse.IsUITookMouse());
    EXPECT_FALSE(tip.IsVisible());
    EXPECT_TRUE(tip.GetEntries().empty());

    Hover(300, 300, "again");
    // A move of one pixel without a new Hover is enough to hide the box.
    env.MoveMouse(301, 300);
    EXPECT_FALSE(tip.OnMouseMove());
    EXPECT_FALSE(tip.IsVisible());
    env.batcher.Clear();
    tip.Draw();
    EXPECT_TRUE(env.batcher.texts.empty());
}

TEST(CUIToolTipBoxNoLayout, StaysWithoutAFrameAndDrawsNothing) {
    uitest::UiEnv env;
    CUIToolTipBox tip;
    EXPECT_FALSE(tip.HasFrame());
    tip.Show();
    tip.AddText("text", 13);
    tip.Update(0.1f);
    tip.Update(0.1f);
    tip.Draw();
    EXPECT_TRUE(env.batcher.texts.empty());
    EXPECT_TRUE(env.batcher.sprites.empty());
}

}  // namespace
