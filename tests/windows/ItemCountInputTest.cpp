/*
 * Checks how a count typed into the item count box becomes a number and when the box takes it.
 * Text reaches the box through its edit control, and the count in m_Count changes on an OK click,
 * which parses that text, or on Reset, which clears it. The tests open a box through the fixture,
 * click its controls by number and compare the result, the count and the position. The owner has
 * to put the result back to kNoAnswer before it waits for another answer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "fixtures/UiLayoutWriter.h"
#include "support/FrontEndLayouts.h"
#include "support/RecordingServices.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIItemCountInput.h"
#include "ui/EditControlClass.h"
#include "ui/EditControlTestEnv.h"
#include "ui/UIScreen.h"

namespace {

constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

// Leading blanks are skipped, a sign counts when a digit follows it directly, and reading stops at
// the first other character, so "12ab34" gives 12 and "- 3" gives 0. Values past either end are
// clamped: 9223372036854775808, one above the maximum, gives the maximum.
TEST(ItemCountParseTest, ReadsSignedDecimalsAndSaturates) {
    const struct {
        const char* text;
        int64_t count;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"  42", 42},
        {"\t7", 7},
        {"12ab34", 12},
        {"-5", -5},
        {"+9", 9},
        {"- 3", 0},
        {"0", 0},
        {"9223372036854775807", kMax64},
        {"9223372036854775808", kMax64},
        {"9999999999999999999", kMax64},
        {"99999999999999999999999", kMax64},
        {"-9223372036854775808", kMin64},
        {"-9999999999999999999", kMin64},
        {"256", 256},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUIItemCountInput::ParseCount(c.text), c.count) << '"' << c.text << '"';
}

// The sample's child dialog layout; the box is driven by clicks as the owner forwards them.
class ItemCountInputTest : public uitest::EditFixture {
protected:
    // The screen size is fixed because the position test expects edges at 1024 and 768, and the
    // layout is written before a box is opened.
    void SetUp() override {
        EditFixture::SetUp();
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        env.dir.Write("bitmaps/interface4/UI/Trade_Window.ui",
                      fixtures::WriteUiLayout(testsupport::ChildDialogLayout()));
    }
    std::unique_ptr<CUIItemCountInput> Open(int x, int y, bool maxButton = false, int32_t maxValue = 0) {
        MoveMouse(x, y);
        auto box = std::make_unique<CUIItemCountInput>(nullptr, x, y, 32, 32, CUIItemCountInput::kDigitLimit,
                                                       maxButton, maxValue);
        box->Reset("How many?");
        return box;
    }
    // Press and release over a dialog control, as the owner forwards them.
    bool Click(CUIItemCountInput& box, int control) {
        // The pointer is put two pixels inside the control and moved before the press. The result
        // is that of the release.
        const CUIControlBase* c = box.GetDialog()->GetControl(control);
        MoveMouse(c->m_X + 2, c->m_Y + 2);
        box.OnMouseMove();
        box.OnLButtonDown();
        return box.OnLButtonUp();
    }
    std::string EditText(const CUIItemCountInput& box) const {
        char text[EditControlClass::kTextBytes] = {};
        box.GetDialog()->GetEditBox()->GetText(text);
        return text;
    }

    testsupport::RecordingSound sound;
};

TEST_F(ItemCountInputTest, OkReadsTheCountCancelKeepsItAndAReopenedBoxCountsAgain) {
    auto box = Open(300, 300);
    ASSERT_TRUE(box->IsShown());
    EXPECT_EQ(box->GetDialogResult(), CUIChildDlg::kNoAnswer);

    // An empty box confirms with count 0.
    EXPECT_TRUE(Click(*box, 0));
    EXPECT_EQ(box->GetDialogResult(), CUIChildDlg::kOk);
    EXPECT_EQ(box->m_Count, 0);

    // The owner refuses and keeps the box open; the second OK counts again.
    box->SetEditNumber(0);
    box->SetDialogResult(CUIChildDlg::kNoAnswer);
    box->SetEditText("  25 pieces");
    // An update between two clicks must not produce an answer by itself.
    box->Update(0.016f);
    EXPECT_EQ(box->GetDialogResult(), CUIChildDlg::kNoAnswer);
    EXPECT_TRUE(Click(*box, 0));
    EXPECT_EQ(box->m_Count, 25);

    box->Reset("again");
    EXPECT_EQ(box->m_Count, 0);
    EXPECT_EQ(EditText(*box), "");
    // Cancel must not read the text: it would parse to -3, yet the count stays 0.
    box->SetEditText("-3");
    EXPECT_TRUE(Click(*box, 1));
    EXPECT_EQ(box->GetDialogResult(), CUIChildDlg::kCancel);
    EXPECT_EQ(box->m_Count, 0);
}

TEST_F(ItemCountInputTest, MaxButtonFillsTheEditBoxButOnlyOkTakesIt) {
    auto box = Open(300, 300, true, 50);
    // Control 6 is the max button; it writes maxValue as text, and the count stays 0 until control
    // 0 parses it.
    Click(*box, 6);
    EXPECT_EQ(EditText(*box), "50");
    EXPECT_EQ(box->GetDialogResult(), CUIChildDlg::kNoAnswer);
    EXPECT_EQ(box->m_Count, 0);
    EXPECT_TRUE(Click(*box, 0));
    EXPECT_EQ(box->m_Count, 50);
}

TEST_F(ItemCountInputTest, ContextDefaultsAndResetRestoreThem) {
    auto box = Open(300, 300);
    EXPECT_EQ(box->m_First, 255);
    EXPECT_EQ(box->m_Fourth, 255);
    box->SetContext(3, 1, 77, 1, 2, 3, 4);
    EXPECT_EQ(box->m_Kind, 3);
    EXPECT_EQ(box->m_Flag, 1);
    EXPECT_EQ(box->m_ContextId, 77);
    EXPECT_EQ(box->m_Third, 3);
    box->Reset("x");
    EXPECT_EQ(box->m_Kind, 0);
    EXPECT_EQ(box->m_Flag, 0);
    EXPECT_EQ(box->m_ContextId, 0);
    EXPECT_EQ(box->m_First, 255);
    EXPECT_EQ(box->m_Second, 255);
    EXPECT_EQ(box->m_Third, 255);
    EXPECT_EQ(box->m_Fourth, 255);
}

TEST_F(ItemCountInputTest, OpensInsideTheScreenAndSticksToNearEdges) {
    // A box of any size opened at 1020, 760 would cross the edges, so it is pushed back until its
    // right and bottom sides lie on them.
    auto right = Open(1020, 760);
    EXPECT_EQ(right->m_X + right->m_Width, 1024);
    EXPECT_EQ(right->m_Y + right->m_Height, 768);
    EXPECT_EQ(right->GetDialog()->m_X, right->m_X);
    EXPECT_EQ(right->GetDialog()->m_Y, right->m_Y);

    // Distances below 10 snap to the edge: 9 and 5 become 0, while 10 stays 10.
    auto left = Open(9, 5);
    EXPECT_EQ(left->m_X, 0);
    EXPECT_EQ(left->m_Y, 0);
    auto inside = Open(10, 10);
    EXPECT_EQ(inside->m_X, 10);
    EXPECT_EQ(inside->m_Y, 10);
}

TEST_F(ItemCountInputTest, AnInactiveBoxIgnoresInput) {
    auto box = Open(300, 300);
    box->SetEditText("4");
    // The text 4 would be counted by an active box; here the click is refused and the count stays
    // 0.
    box->m_Active = 0;
    EXPECT_FALSE(Click(*box, 0));
    EXPECT_EQ(box->m_Count, 0);
}

}  // namespace
