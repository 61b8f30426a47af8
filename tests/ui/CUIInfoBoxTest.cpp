#include <gtest/gtest.h>

#include <string>

#include "UiControlTestEnv.h"
#include "fixtures/UiLayoutWriter.h"
#include "support/BugReportCapture.h"
#include "support/FrontEndLayouts.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/CUIInfoBox.h"

namespace {

// ChildDlg.ui: one control and the nine frame pieces (4 x 4); the box reads only the pieces.
std::string InfoBoxLayout() {
    fixtures::UiLayout layout = fixtures::UiFramePiecesLayout(140);
    fixtures::UiRecord box;
    box.type = fixtures::kUiBox;
    layout.controls.push_back(box);
    return fixtures::WriteUiLayout(layout);
}

class CUIInfoBoxTest : public ::testing::Test {
protected:
    // What a window wanting the box does each frame: the box at the mouse, then its lines.
    void Hover(int x, int y) {
        env.MoveMouse(x, y);
        box.Hide();
        box.SetPosition(x, y);
    }
    std::string Chars(int n, char c = 'w') const { return std::string(static_cast<size_t>(n), c); }
    int PlainHeight() const { return env.FontHeight(CUIInfoBox::kFont) + CUIInfoBox::kLineSpacing; }
    int LineHeight() const { return env.font->GetLineHeight(CUIInfoBox::kFont); }

    uitest::UiEnv env;
    std::string layoutPath = env.dir.Write("bitmaps/interface4/UI/ChildDlg.ui", InfoBoxLayout());
    CUIInfoBox box{nullptr, 100, 100, 100, 100};
};

TEST_F(CUIInfoBoxTest, StandsBesideTheMouseInsideTheViewport) {
    ASSERT_NE(box.GetFrame(), nullptr);
    EXPECT_EQ(box.m_Width, 0);
    const int h = PlainHeight();
    const struct {
        int mouseX, mouseY, x, y;
    } cases[] = {
        {300, 300, 300, 300 - h},                            // above the pointer
        {300, 5, 300, 5 + 30},                               // too close to the top: 30 below it
        {1020, 760, 1024 - 10 - 120 - 1, 768 - 10 - h - 1},  // pulled left and up
        {2, 300, 10, 300 - h},                               // at least 10 from the left edge
    };
    for (const auto& c : cases) {
        Hover(c.mouseX, c.mouseY);
        ASSERT_EQ(box.AddLine(Chars(20).c_str(), 13, false), 1);
        EXPECT_EQ(box.m_X, c.x) << c.mouseX;
        EXPECT_EQ(box.m_Y, c.y) << c.mouseY;
        EXPECT_EQ(box.m_Width, 120);
        EXPECT_EQ(box.m_Height, h);
        const CUIFlexibleSizeWindow& frame = *box.GetFrame();
        EXPECT_EQ(frame.m_X, box.m_X - 10);
        EXPECT_EQ(frame.m_Width, box.m_Width + 20);
    }
    // The last box near the corner: its frame ends one pixel short of the viewport's edges.
    Hover(1020, 760);
    box.AddLine(Chars(20).c_str(), 13, false);
    EXPECT_EQ(box.GetFrame()->m_X + box.GetFrame()->m_Width, 1023);
    EXPECT_EQ(box.GetFrame()->m_Y + box.GetFrame()->m_Height, 767);
}

TEST_F(CUIInfoBoxTest, WrappedLinesAreLaidOutAsTwoHalves) {
    Hover(300, 400);
    EXPECT_EQ(box.AddLine("", 13, true), 0);
    EXPECT_EQ(box.AddLine(nullptr, 13, true), 0);
    EXPECT_TRUE(box.GetLines().empty());
    EXPECT_EQ(box.m_Height, 0);

    // The first line of an empty box has no width to wrap to: measured whole.
    box.AddLine(Chars(120).c_str(), 13, true);
    EXPECT_EQ(box.GetLines()[0]->width, 720);

    // After a narrow plain line, a 720-pixel description wraps to (720 + 50) / 2.
    Hover(300, 400);
    box.AddLine(Chars(10).c_str(), 13, false);
    box.AddLine(Chars(120).c_str(), 13, true);
    EXPECT_EQ(box.GetLines()[1]->width, 385);
    EXPECT_EQ(box.GetLines()[1]->height, 2 * LineHeight() + 5);
    EXPECT_EQ(box.GetLines()[0]->width, 60) << "a plain line keeps its size";
    EXPECT_EQ(box.m_Width, 385);
    EXPECT_EQ(box.m_Height, PlainHeight() + 2 * LineHeight() + 5);

    // A wider line re-measures the narrower wrapped one; growing does not grow the box again.
    Hover(300, 400);
    box.AddLine(Chars(20).c_str(), 13, true);
    box.AddLine(Chars(50).c_str(), 13, false);
    EXPECT_EQ(box.GetLines()[0]->width, 85);
    EXPECT_EQ(box.GetLines()[0]->height, 2 * LineHeight() + 5);
    EXPECT_EQ(box.m_Height, 2 * PlainHeight());
}

TEST_F(CUIInfoBoxTest, DrawsEachLineInItsTableColourAndEmptiesOnHide) {
    Hover(300, 400);
    box.AddLine("plain", 13, false);
    box.AddLine("faint", 41, false);
    box.AddLine("outside", 47, false);
    box.AddLine("negative", -5, false);
    env.batcher.Clear();
    box.Draw();
    ASSERT_EQ(env.batcher.texts.size(), 4u);
    EXPECT_EQ(env.batcher.texts[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(env.batcher.texts[1].colour, 0x0FFF7320u);
    EXPECT_EQ(env.batcher.texts[2].colour, 0xFFFFFFFFu) << "an index past the table draws white";
    EXPECT_EQ(env.batcher.texts[3].colour, 0xFFFFFFFFu);
    EXPECT_EQ(env.batcher.texts[1].rect.top, env.batcher.texts[0].rect.bottom);
    EXPECT_EQ(env.batcher.texts[0].rect.left, box.m_X);
    EXPECT_EQ(env.batcher.texts[0].rect.right, box.m_X + box.m_Width);
    EXPECT_FALSE(env.batcher.sprites.empty()) << "the frame draws under the lines";

    box.Hide();
    EXPECT_TRUE(box.GetLines().empty());
    EXPECT_EQ(box.m_Width, 0);
    EXPECT_EQ(box.m_Height, 0);
}

TEST_F(CUIInfoBoxTest, ABoxWithoutFrameReportsOnceAndDrawsNothing) {
    testsupport::BugReportCapture reports;
    env.dir.Write("bitmaps/interface4/UI/ChildDlg.ui", "");
    CUIInfoBox bare(nullptr, 100, 100, 100, 100);
    EXPECT_EQ(bare.GetFrame(), nullptr);
    bare.AddLine("text", 13, false);
    bare.Update(0.03f);
    bare.Update(0.03f);
    env.batcher.Clear();
    bare.Draw();
    EXPECT_TRUE(env.batcher.texts.empty());
    EXPECT_EQ(reports.Count("m_pBackground"), 1u);
}

TEST_F(CUIInfoBoxTest, TheSamplesFrameLayoutGivesTheBoxItsFrame) {
    testsupport::WriteFrontEndLayouts(env.dir.Path());
    CUIInfoBox sample(nullptr, 100, 100, 100, 100);
    ASSERT_NE(sample.GetFrame(), nullptr);
    EXPECT_EQ(sample.GetFrame()->m_PieceWidth[0], 8);
}

}  // namespace
