/*
 * Checks a list of multi-cell rows: sorting by header press, scrolling, selection and the pooling
 * of cells. MakeList builds the child tree the control expects and sets positions by hand, and the
 * tests then work through mouse events or by calling Sort and ScrollToRow directly. Sort column
 * and direction are static members shared by all lists, so they have to be reset before each test.
 * Click cells belong to screen positions, not to rows, which is why a selected index depends on
 * the top row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/CUIControlBox.h"
#include "ui/CUIControlItemListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/UiControlBuilders.h"
#include "ui/UiControlTestEnv.h"

namespace {

class ItemListBoxTest : public ::testing::Test {
protected:
    // Without this reset, a test that presses a header would leave its column and direction to the
    // next one, and the first press there could sort the other way.
    void SetUp() override {
        CUIControlItemListBox::s_SortColumn = 0;
        CUIControlItemListBox::s_Ascending = true;
    }
    // Two columns (name, count: numeric) under a 20-pixel header; rows 16 high, gap 4.
    std::unique_ptr<CUIControlItemListBox> MakeList(int height) {
        // The order of the AddChild calls matters: 0 is the selection frame, 1 the scroll bar, 2
        // the header and 3 the columns. Tests reach the last two by index.
        auto list = std::make_unique<CUIControlItemListBox>();
        auto* selection = new CUIControlBox();
        for (int32_t t : {160, 161, 162}) selection->AddChild(uitest::NewImage(t, 4, 16));
        list->AddChild(selection);
        list->AddChild(uitest::NewScrollBar(1, 12, height));
        auto* header = new CUIControlBox();
        header->m_Height = 20;
        for (int i = 0; i < 2; ++i) {
            CUIControlButton* b = uitest::NewButton(80, 20, 163);
            b->m_OffsetX = 80 * i;
            header->AddChild(b);
        }
        list->AddChild(header);
        auto* columns = new CUIControlBox();
        for (int i = 0; i < 2; ++i) {
            auto* column = new CUIControlTextBox();
            column->m_OffsetX = 80 * i;
            column->m_Width = 80;
            column->m_Height = 16;
            columns->AddChild(column);
        }
        list->AddChild(columns);
        // One flag per column, in column order: the first compares as text, the second as numbers.
        list->AddColumnFlag(false);
        list->AddColumnFlag(true);
        // Rows are 16 + 4 = 20 pixels apart, so a height of 20 + 5 * 20 leaves room for exactly
        // five rows below the header.
        list->m_RowGap = 4;
        list->Arrange();
        list->SetRect(0, 0, 172, height);
        // The list sits at the origin, so offsets can serve directly as screen positions; the
        // columns start at y 20, right below the header.
        for (CUIControlBase* c : list->m_Children) c->SetPosition(c->m_OffsetX, c->m_OffsetY);
        for (CUIControlBase* h : list->GetChild(2)->m_Children) h->SetPosition(h->m_OffsetX, 0);
        for (CUIControlBase* c : list->GetChild(3)->m_Children) c->SetPosition(c->m_OffsetX, 20);
        return list;
    }
    // Returns one column from top to bottom in the current row order, with a dash for a row that
    // has no cell there.
    std::vector<std::string> Column(const CUIControlItemListBox& list, int column) {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetRowCount(); ++i) {
            const CUIListBoxCell* cell = list.GetItem(i)->GetCell(column);
            out.push_back(cell ? cell->m_Text : "-");
        }
        return out;
    }

    uitest::UiEnv env;
};

// A layout's box of huge height with rows one pixel apart: no more click cells than rows the screen
// can show, and the rows still answer clicks.
TEST_F(ItemListBoxTest, AHugeBoxMakesNoMoreCellsThanTheScreenShows) {
    uitest::UiEnv env;
    auto list = MakeList(20 + 5 * 20);
    // Column height 0 plus gap 1 gives a row step of one pixel, the case in which a huge height
    // asks for the most click cells.
    for (CUIControlBase* c : list->GetChild(3)->m_Children) c->m_Height = 0;
    list->m_RowGap = 1;
    // Heights at and near the int limit also catch sums that would overflow while the rows are
    // counted.
    for (int height : {INT32_MAX, INT32_MAX - 3, 1 << 30}) {
        list->SetRect(0, 0, 172, height);
        EXPECT_GT(list->GetVisibleRowCount(), 1000000) << height;
        EXPECT_GT(list->GetCellCount(), 0) << height;
        EXPECT_LE(list->GetCellCount(), 2 * 1080) << height;
    }
    list->AddRow("first");
    list->AddRow("second");
    ASSERT_NE(list->GetCell(1), nullptr);
    EXPECT_EQ(list->GetCell(1)->m_Y, list->GetCell(0)->m_Y + 1);
}

TEST_F(ItemListBoxTest, HeaderPressesSortAndFlipTheSharedDirection) {
    auto list = MakeList(20 + 5 * 20);
    // As text, descending order would be 950, 3, 1,200. The expected 1,200, 950, 3 needs a numeric
    // comparison that reads past the comma.
    for (const char* name : {"b", "a", "c"})
        list->AddRow(name)->AddCell(name[0] == 'a' ? "1,200" : name[0] == 'b' ? "950" : "3");
    env.MoveMouse(100, 5);  // second header: the numeric column
    EXPECT_TRUE(list->OnLButtonDown());
    EXPECT_FALSE(CUIControlItemListBox::s_Ascending);  // the first press sorts descending
    EXPECT_EQ(Column(*list, 1), (std::vector<std::string>{"1,200", "950", "3"}));
    EXPECT_TRUE(list->OnLButtonDown());
    EXPECT_EQ(Column(*list, 1), (std::vector<std::string>{"3", "950", "1,200"}));
    env.MoveMouse(10, 5);  // the other header keeps flipping the one direction
    EXPECT_TRUE(list->OnLButtonDown());
    EXPECT_EQ(Column(*list, 0), (std::vector<std::string>{"c", "b", "a"}));

    // With sorting off the header still takes the press, but the rows stay put; a sort would have
    // flipped them to a, b, c.
    list->m_Sortable = 0;
    EXPECT_TRUE(list->OnLButtonDown());
    EXPECT_EQ(Column(*list, 0), (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(ItemListBoxTest, RowsWithoutTheSortCellGoLast) {
    auto list = MakeList(20 + 5 * 20);
    // Enough rows for the sort to leave insertion sort; every third has no second cell.
    for (int i = 0; i < 90; ++i) {
        CUIListBoxItem2* row = list->AddRow(std::to_string(i).c_str());
        // Rows 0, 3, 6 and so on get no second cell: 30 of 90, so indexes 60 to 89 must hold them
        // in both directions. The formula mixes the other values, for example 37, 74, 47 for rows
        // 1, 2 and 4.
        if (i % 3) row->AddCell(std::to_string((i * 37) % 101).c_str());
    }
    for (bool ascending : {true, false}) {
        CUIControlItemListBox::s_SortColumn = 1;
        CUIControlItemListBox::s_Ascending = ascending;
        list->Sort();
        const std::vector<std::string> values = Column(*list, 1);
        for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i] == "-", i >= 60) << i;
        for (size_t i = 1; i < 60; ++i) {
            const int a = std::stoi(values[i - 1]), b = std::stoi(values[i]);
            EXPECT_TRUE(ascending ? a <= b : a >= b) << i;
        }
    }
}

TEST_F(ItemListBoxTest, ScrollingSelectionAndClearing) {
    auto list = MakeList(20 + 5 * 20);
    for (int i = 0; i < 10; ++i) list->AddRow(("row " + std::to_string(i)).c_str());
    ASSERT_EQ(list->GetVisibleRowCount(), 5);
    // With five rows in view the top becomes 7 - 5 = 2, so rows 2 to 6 show. The calls with -1 and
    // 11 lie outside the ten rows and change nothing.
    list->ScrollToRow(7);
    EXPECT_EQ(list->m_TopRow, 2);
    list->ScrollToRow(-1);
    list->ScrollToRow(11);
    EXPECT_EQ(list->m_TopRow, 2);

    CUIControlButton* cell = list->GetCell(1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->m_Y, 20 + 20);
    // The second click cell stands for row 3, because the index is the top row 2 plus the cell's
    // own 1.
    env.MoveMouse(cell->m_X + 3, cell->m_Y + 3);
    list->OnLButtonDown();
    EXPECT_TRUE(list->OnLButtonUp());
    EXPECT_EQ(list->GetSelectedIndex(), 3);
    EXPECT_EQ(list->m_Clicked, 1);

    env.batcher.Clear();
    env.MoveMouse(500, 500);
    list->Draw();
    std::vector<std::string> drawn;
    for (const auto& t : env.batcher.texts) drawn.push_back(t.text);
    EXPECT_EQ(drawn, (std::vector<std::string>{"row 2", "row 3", "row 4", "row 5", "row 6"}));

    // AddRow gave each of the ten rows a single cell, so clearing hands exactly ten back to the
    // pool.
    const size_t idle = CUIListBoxCell::PoolAvailable();
    list->ClearRows();
    EXPECT_EQ(CUIListBoxCell::PoolAvailable(), idle + 10);
    EXPECT_EQ(list->GetSelectedIndex(), 3);  // kept until the next selection
    // Row 3 is gone by now, so selecting it again yields -1.
    list->SetSelectedIndex(3);
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    EXPECT_EQ(list->AddRow("fresh")->GetCell(1), nullptr);
}

}  // namespace
