/*
 * Drives a CUIChatListBox over a real list box control loaded from a layout file that the fixture
 * writes. Rows go in through the control, while scrolling, drawing and mouse input go through the
 * chat wrapper. The results are read from the texts queued in the recording batcher and from the
 * scroll bar's position. The batcher accumulates, so it is cleared before a draw that is to be
 * measured.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/UiLayoutWriter.h"
#include "ui/CUIBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/UiControlTestEnv.h"
#include "windows/chat/CUIChatListBox.h"

namespace {

// A window holding one list box (300 x 100 at 20, 30) with a selection picture and a scroll bar.
class ChatListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::UiLayout layout;
        layout.width = 400;
        layout.height = 200;
        fixtures::UiRecord list = fixtures::UiImageRecord(1, 20, 30, 300, 100, 0);
        list.type = fixtures::kUiListBox;
        list.children = {fixtures::UiImageRecord(0, 0, 0, 300, 14, 120),
                         fixtures::UiScrollBarRecord(0, 0, 0, 100)};
        layout.controls = {list};
        window.LoadUIFile(env.dir.Write("list.ui", fixtures::WriteUiLayout(layout)).c_str());
        window.ArrangeControls();
        control = dynamic_cast<CUIControlListBox*>(window.GetControl(0));
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->m_pScrollBar, nullptr);
    }

    // Declared before the window, so it is built first and destroyed last; control is a plain
    // pointer into the window.
    uitest::UiEnv env;
    CUIBase window{253};
    CUIControlListBox* control = nullptr;
};

TEST_F(ChatListBoxTest, KeepsSixtyRowsAndDrawsTheVisibleOnesInTheirColours) {
    CUIChatListBox chat(control);
    for (int i = 1; i <= 61; ++i) control->AddText(("line " + std::to_string(i)).c_str(), i % 2 ? 25 : 27, 0);
    ASSERT_EQ(control->GetRowCount(), CUIChatListBox::kMaxRows);
    EXPECT_STREQ(control->GetRowText(0), "line 2");
    chat.ScrollToEnd();
    const int visible = control->GetVisibleRowCount();
    ASSERT_GT(visible, 0);
    env.batcher.Clear();
    chat.Draw();
    ASSERT_EQ(env.batcher.texts.size(), static_cast<size_t>(visible));
    EXPECT_EQ(env.batcher.texts.back().text, "line 61");
    EXPECT_EQ(env.batcher.texts.back().colour, CUIControlListBox::kPalette[25]);
    const int step = env.FontHeight(CUIChatListBox::kFont) + CUIChatListBox::kRowGap;
    EXPECT_EQ(env.batcher.texts[1].rect.top - env.batcher.texts[0].rect.top, step);

    // Dragged to the top, the oldest kept rows show.
    control->m_pScrollBar->SetPosition(0);
    env.batcher.Clear();
    chat.Draw();
    EXPECT_EQ(env.batcher.texts.front().text, "line 2");
}

TEST_F(ChatListBoxTest, TextStartsBesideTheScrollBarOnItsSide) {
    CUIChatListBox chat(control);
    control->AddText("row", 13, 0);
    // With the bar on the left, text begins 2 pixels past its right edge; with the bar on the
    // right, 2 pixels inside the box.
    const struct {
        bool right;
        int left;
    } cases[] = {{false, control->m_X + 2 + control->m_pScrollBar->m_OffsetX + control->m_pScrollBar->m_Width},
                 {true, control->m_X + 2}};
    for (const auto& c : cases) {
        chat.m_ScrollBarRight = c.right;
        chat.Refit();
        env.batcher.Clear();
        chat.Draw();
        ASSERT_EQ(env.batcher.texts.size(), 1u);
        EXPECT_EQ(env.batcher.texts[0].rect.left, c.left) << c.right;
    }
}

TEST_F(ChatListBoxTest, HiddenBoxForwardsNoButtonsButTheWheelStillScrolls) {
    CUIChatListBox chat(control);
    for (int i = 0; i < 30; ++i) control->AddText("row", 13, 0);
    chat.ScrollToEnd();
    chat.m_Shown = false;
    // The pointer is put inside the box, so the refused clicks come from m_Shown and not from a
    // miss.
    env.MoveMouse(control->m_X + 5, control->m_Y + 5);
    EXPECT_FALSE(chat.OnLButtonDown());
    EXPECT_FALSE(chat.OnLButtonUp());
    const int before = control->m_pScrollBar->m_Position;
    // A positive wheel value moves towards older rows: 2 lowers the position by 2.
    EXPECT_TRUE(chat.OnMouseWheel(2));
    EXPECT_EQ(control->m_pScrollBar->m_Position, before - 2);

    // Without a control, input is refused and drawing queues nothing.
    CUIChatListBox none(nullptr);
    EXPECT_FALSE(none.OnLButtonDown());
    EXPECT_FALSE(none.OnMouseWheel(1));
    env.batcher.Clear();
    none.Draw();
    EXPECT_TRUE(env.batcher.texts.empty());
}

}  // namespace
