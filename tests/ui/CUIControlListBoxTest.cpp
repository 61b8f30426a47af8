/*
 * Covers the plain list box and two controls tested in the same fixture, the check box and the
 * combo box. Text passed to AddText is split at line breaks, wrapped to the width without cutting
 * a two-byte character, and stored in rows that come from a pool. Some rows are selectable and
 * others not, and clicks count only the selectable ones. The tests move the mouse, send a press
 * and a release as a pair, and read state from the control or from the recorded drawing.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ClientLog.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlComboBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/UiControlBuilders.h"
#include "ui/UiControlTestEnv.h"

namespace {

class ListBoxTest : public ::testing::Test {
protected:
    // A list at (10, 20) of the given size; rows are font height + gap 3 apart.
    std::unique_ptr<CUIControlListBox> MakeList(int width, int height, bool withBar) {
        // The image is child 0 and the optional scroll bar child 1, so a list without a bar simply
        // has one child fewer.
        auto list = std::make_unique<CUIControlListBox>();
        list->AddChild(uitest::NewImage(140, width, 12));
        if (withBar) list->AddChild(uitest::NewScrollBar(1, 12, height));
        list->Arrange();
        list->SetFont(2);
        list->SetRect(10, 20, width, height);
        return list;
    }
    // Derived from the font in use, so that expected row positions follow the font height.
    int Step() const { return env.FontHeight(2) + 3; }

    uitest::UiEnv env;
};

TEST_F(ListBoxTest, LineBreaksInsideTheTextStartRows) {
    auto list = MakeList(300, 100, false);
    EXPECT_EQ(list->AddText("one\r\ntwo\r\nthree", 13, 1), 3);
    // A break at the very end starts no empty row, and its characters stay in the row's text.
    EXPECT_EQ(list->AddText("ends\r\n", 13, 1), 1);
    ASSERT_EQ(list->GetRowCount(), 4);
    EXPECT_STREQ(list->GetRowText(1), "two");
    EXPECT_STREQ(list->GetRowText(3), "ends\r\n");
    // A return of 0 has two meanings here. The 2048-byte text adds no row, while the unselectable
    // text adds one that is not counted, hence 4 + 0 + 1 = 5 rows.
    EXPECT_EQ(list->AddText(std::string(2048, 'x').c_str(), 13, 1), 0);
    EXPECT_EQ(list->AddText("not selectable", 13, 0), 0);
    EXPECT_EQ(list->GetRowCount(), 5);
}

TEST_F(ListBoxTest, WrapsCodePage949TextBetweenCharacters) {
    auto list = MakeList(60, 100, false);  // ten byte characters, five two-byte ones
    // Four two-byte characters reach the width: a row holds four, never half of one.
    const std::string hangul = "\xB0\xA1\xB3\xAA\xB4\xD9\xB6\xF3\xB8\xB6\xB9\xD9";  // six syllables
    // Each syllable is 12 pixels wide. Four take 48, and a fifth would bring the row to the full
    // 60, so the first row ends after 8 bytes and the second gets the other two syllables.
    list->AddText(hangul.c_str(), 13, 0);
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(std::string(list->GetRowText(0)), hangul.substr(0, 8));
    EXPECT_EQ(std::string(list->GetRowText(1)), hangul.substr(8));

    list->Clear();
    const std::string mixed =
        "ab\xB0\xA1"
        "cdefgh\xB3\xAA"
        "ij";  // 2 + 12 + 36 + 12 + 12 = 74 pixels
    list->AddText(mixed.c_str(), 13, 0);
    ASSERT_EQ(list->GetRowCount(), 2);
    std::string joined;
    for (int i = 0; i < list->GetRowCount(); ++i) {
        const std::string row = list->GetRowText(i);
        int lead = 0;
        // Follows the byte pairs: a byte with the high bit set opens a character and the byte
        // after it closes it. A row cut after \xB0 would end with lead at 1.
        for (unsigned char c : row) lead = (lead == 0 && (c & 0x80)) ? 1 : 0;
        EXPECT_EQ(lead, 0) << "row " << i << " ends inside a character";
        joined += row;
    }
    // Joining the rows must give back the input, so wrapping may neither drop nor repeat a byte.
    EXPECT_EQ(joined, mixed);
}

TEST_F(ListBoxTest, FullListDropsTheOldestAndFollowsTheEnd) {
    auto list = MakeList(300, 5 * Step() - 2, true);
    const int visible = list->m_VisibleRows;
    ASSERT_GT(visible, 0);
    // The list holds 500 rows unless told otherwise, so the 501st pushes out row 1. The view was
    // at the end and stays there.
    for (int i = 1; i <= 501; ++i) list->AddText(("row " + std::to_string(i)).c_str(), 13, 1);
    EXPECT_EQ(list->GetRowCount(), 500);
    EXPECT_STREQ(list->GetRowText(0), "row 2");
    EXPECT_EQ(list->m_pScrollBar->m_Position, 500 - visible);
    EXPECT_EQ(list->m_TopRow, 500 - visible);

    // Scrolled up, the rows below the view stay below it.
    list->m_pScrollBar->SetPosition(100);
    // Raising the limit first keeps the next row from dropping an old one. The count goes from 500
    // to 501 and the position from 100 to 101, so 400 rows still lie between the top row and the
    // end.
    list->SetMaxRows(1000);
    list->AddText("more", 13, 1);
    EXPECT_EQ(list->m_pScrollBar->m_Position, 101);
}

TEST_F(ListBoxTest, SelectionCountsSelectableRowsOnly) {
    auto list = MakeList(300, 200, false);
    list->AddText("title", 13, 0);
    list->AddText("first", 13, 1);
    list->AddText("gap", 13, 0);
    list->AddText("second", 13, 1);
    ASSERT_EQ(list->GetCellCount(), 2);
    // Cells exist for selectable rows only: cell 1 is "second", which is row 3 on screen, hence
    // three steps below the list's top at 20.
    CUIControlButton* cell = list->GetCell(1);
    EXPECT_EQ(cell->m_Y, 20 + 3 * Step());
    env.MoveMouse(cell->m_X + 5, cell->m_Y + 2);
    EXPECT_TRUE(list->OnLButtonDown());
    EXPECT_TRUE(list->OnLButtonUp());
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_EQ(list->m_Clicked, 1);
    EXPECT_STREQ(list->GetSelectedText(), "first");  // the row at the selected index
    EXPECT_TRUE(env.mouse.IsUITookMouse());

    list->Clear();
    // Clearing drops the selection at once, and lookups on the empty list answer with null instead
    // of a stale pointer.
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    EXPECT_EQ(list->GetSelectedText(), nullptr);
    EXPECT_EQ(list->GetRowText(0), nullptr);
}

TEST_F(ListBoxTest, PooledRowsComeBackClean) {
    auto list = MakeList(300, 200, false);
    // Fills every text column and the data value, then returns the row to the pool. A new row may
    // be that same object, so leftovers would show up as old link texts or as 77.
    list->AppendTextWithLinks("a", "one", "two", "three", "four", 14, 1);
    list->SetRowData(0, 77);
    list->Clear();
    list->AddText("b", 13, 0);
    const CUIListBoxItem* row = list->GetRow(0);
    ASSERT_NE(row, nullptr);
    for (const std::string& column : row->m_Column) EXPECT_TRUE(column.empty());
    EXPECT_EQ(row->m_Data, 0u);
}

TEST_F(ListBoxTest, ColourIndexesOutsideThePaletteAreClamped) {
    std::vector<std::string> log;
    SetClientLogToStderr(false);
    SetClientLogSink([&](std::string_view line) { log.emplace_back(line); });
    // The warning is written only once, so an earlier test could have used it up; resetting that
    // memory makes the count below dependable.
    ResetClientLogOnceForTesting();
    auto list = MakeList(300, 200, false);
    // -5 becomes index 0 and 47 becomes 46, the last entry. Two bad indexes still produce a single
    // log line.
    list->AddText("low", -5, 0);
    list->AddText("high", 47, 0);
    list->AddText("white", 13, 0);
    list->Draw();
    ASSERT_EQ(env.batcher.texts.size(), 3u);
    EXPECT_EQ(env.batcher.texts[0].colour, CUIControlListBox::kPalette[0]);
    EXPECT_EQ(env.batcher.texts[1].colour, CUIControlListBox::kPalette[46]);
    EXPECT_EQ(env.batcher.texts[2].colour, 0xFFFFFFFFu);
    EXPECT_EQ(log.size(), 1u);
    // The sink holds a reference to the local vector, so it must be removed before the vector is
    // destroyed.
    SetClientLogSink(nullptr);
    SetClientLogToStderr(true);
}

TEST_F(ListBoxTest, CheckBoxTogglesOnlyOnAPressAndReleaseInside) {
    CUIControlCheckBox box;
    for (int32_t t : {150, 151, 152, 153}) box.AddChild(uitest::NewImage(t, 10, 10));
    box.SetRect(0, 0, 10, 10);
    EXPECT_TRUE(box.CheckIntegrity());
    env.MoveMouse(5, 5);
    EXPECT_TRUE(box.OnLButtonDown());
    // Releasing outside drops the press without toggling. The flag must be cleared here, or a
    // later release inside would toggle a box that was not pressed again.
    env.MoveMouse(50, 5);
    EXPECT_FALSE(box.OnLButtonUp());
    EXPECT_FALSE(box.IsChecked());
    EXPECT_EQ(box.m_CheckPressed, 0);
    // The opposite case: the press misses the box, so the release inside it finds nothing to
    // finish.
    EXPECT_FALSE(box.OnLButtonDown());
    env.MoveMouse(5, 5);
    EXPECT_FALSE(box.OnLButtonUp());
    EXPECT_TRUE(box.OnLButtonDown());
    EXPECT_TRUE(box.OnLButtonUp());
    EXPECT_TRUE(box.IsChecked());
    env.batcher.Clear();
    box.Draw();  // hover image, then the check mark
    ASSERT_EQ(env.batcher.sprites.size(), 2u);
    EXPECT_EQ(env.IdOf(env.batcher.sprites[0].texture), 151);
    EXPECT_EQ(env.IdOf(env.batcher.sprites[1].texture), 153);
}

TEST_F(ListBoxTest, ComboOpensSelectsAndCloses) {
    CUIControlComboBox combo;
    auto* area = uitest::NewImage(154, 80, 14);
    combo.AddChild(area);
    CUIControlButton* drop = uitest::NewButton(14, 14, 155);
    drop->m_OffsetX = 80;
    combo.AddChild(drop);
    // The list starts at y 14, just below the closed box, and its width of 94 covers the text area
    // (80) plus the button (14).
    auto* list = new CUIControlListBox();
    list->m_OffsetY = 14;
    list->m_Width = 94;
    list->m_Height = 4 * Step();
    // The combo's AddText takes no selectable flag, so the list itself has to treat all its rows
    // as selectable.
    list->m_AllSelectable = 1;
    combo.AddChild(list);
    combo.Arrange();
    combo.SetRect(0, 0, 94, 14);
    combo.AddText("alpha", 13);
    combo.AddText("beta", 13);
    ASSERT_EQ(combo.GetRowCount(), 2);

    auto click = [&](int x, int y) {
        env.MoveMouse(x, y);
        const bool down = combo.OnLButtonDown();
        // OnLButtonUp stands first on purpose: with the operands swapped, a press that was taken
        // would skip the release by short-circuit and leave the control pressed.
        return combo.OnLButtonUp() || down;
    };
    EXPECT_TRUE(click(85, 5));
    EXPECT_EQ(combo.m_Open, 1);
    EXPECT_TRUE(click(5, 14 + Step() + 2));  // beta
    EXPECT_EQ(combo.GetSelectedIndex(), 1);
    EXPECT_EQ(combo.m_Open, 0);
    click(85, 5);
    EXPECT_TRUE(click(5, 14 + Step() + 2));  // beta again: stays open
    EXPECT_EQ(combo.m_Open, 1);
    // A click elsewhere closes the list, reports that it was not taken and keeps the selection.
    EXPECT_FALSE(click(300, 300));
    EXPECT_EQ(combo.m_Open, 0);
    EXPECT_EQ(combo.GetSelectedIndex(), 1);

    env.batcher.Clear();
    combo.Draw();
    ASSERT_EQ(env.batcher.texts.size(), 1u);
    EXPECT_EQ(env.batcher.texts[0].text, "beta");

    // Disabled, it passes no hover on, even to a child a layout left enabled.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(false);
    env.MoveMouse(85, 5);
    combo.OnMouseHover();
    EXPECT_EQ(drop->m_Hover, 1);
    env.MoveMouse(300, 300);
    // Clears the button's hover state directly, so that a 1 in the last check could only come from
    // the disabled combo passing the hover on.
    drop->OnMouseHover();
    combo.m_Enabled = 0;
    env.MoveMouse(85, 5);
    combo.OnMouseHover();
    EXPECT_EQ(drop->m_Hover, 0);
}

}  // namespace
