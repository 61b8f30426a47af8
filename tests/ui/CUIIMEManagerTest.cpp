/*
 * Feeds scripted candidate lists to the input-method manager and checks which rows, numbers and
 * frame pieces it draws. A test that needs a layout writes it first, then StartWith sets the input
 * language and builds a manager, which picks its window by that language. Candidates and CloseList
 * change the list and send the matching notification; Frame then runs one update and one draw, and
 * the test reads the batches. A manager lives on between the steps of a test, so later steps also
 * show whether earlier rows are gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditControlTestEnv.h"
#include "fixtures/UiLayoutWriter.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIIMEJapanese.h"
#include "ui/CUIIMEKorea.h"
#include "ui/CUIIMEManager.h"

namespace {

// Chatting_Korea.ui: two frame controls, then the nine candidate text boxes.
std::string KoreanLayout() {
    // The two frame controls come first, which puts the candidate text boxes at control index 2
    // and up; the lookups by index in the Korean test rely on this order.
    fixtures::UiLayout layout;
    layout.controls.push_back(fixtures::UiImageRecord(0, 0, 0, 100, 200, 130));
    layout.controls.push_back(fixtures::UiImageRecord(0, 0, 0, 100, 20, 131));
    for (int i = 0; i < 9; ++i)
        layout.controls.push_back(fixtures::UiTextBoxRecord(0, 4, 20 + 20 * i, 90, 20, ""));
    return fixtures::WriteUiLayout(layout);
}

// ChildDlg.ui: one control and the nine frame pieces.
std::string FramedLayout() {
    fixtures::UiLayout layout = fixtures::UiFramePiecesLayout(140);
    layout.controls.push_back(fixtures::UiRecord{});
    return fixtures::WriteUiLayout(layout);
}

// Each text carries its own index, so an expected row such as "c10" names the exact candidate and
// a page that starts one off shows up as a wrong text.
std::vector<std::string> Numbered(int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back("c" + std::to_string(i));
    return texts;
}

class CUIIMEManagerTest : public uitest::EditFixture {
protected:
    // A manager built for the layout's input language, as at start-up.
    void StartWith(ime::HKL layout) {
        // The old manager is destroyed first, since assigning over it would build the new one
        // while the old one still exists. The language must be set before construction: the window
        // is chosen then and does not follow a later change.
        m_Ime.reset();
        GetInputLocale().OnInputLanguageChange(m_Main, 0, static_cast<LPARAM>(layout));
        m_Ime = std::make_unique<CUIIMEManager>();
    }
    void Candidates(int count, DWORD start, DWORD size, DWORD selection = 0) {
        // The selection is an index into the whole list, not into the page: start 9 with selection
        // 10 selects the second row. The state is stored before the notification, so the new list
        // is in place when the locale handles it.
        ime::CandidateState state;
        state.candidates = Numbered(count);
        state.pageStart = start;
        state.pageSize = size;
        state.selection = selection;
        ime::SetCandidates(state);
        GetInputLocale().OnImeNotify(m_Main, ime::IMN_OPENCANDIDATE, 0);
    }
    void CloseList() {
        // No update runs here, so a test can still see the window shown between the notification
        // and the next Frame.
        ime::CloseCandidates();
        GetInputLocale().OnImeNotify(m_Main, ime::IMN_CLOSECANDIDATE, 0);
    }
    void Frame() {
        // Without clearing, rows from an earlier frame would stay in the batches and a hidden
        // window would look drawn.
        env.batcher.Clear();
        m_Ime->Update(0.0f);
        m_Ime->Draw();
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        // The cast is unchecked, so the caller must already have made sure of the Korean window
        // and its eleven controls.
        for (int i = CUIIMEKorea::kFirstBox; i < CUIIMEKorea::kFirstBox + CUIIMEKorea::kBoxCount; ++i)
            texts.push_back(
                static_cast<CUIControlTextBox*>(m_Ime->GetLanguageWindow()->GetControl(i))->GetText());
        return texts;
    }
};

TEST_F(CUIIMEManagerTest, KoreanBoxesShowTheNumberedPageAndClampLargePages) {
    env.dir.Write("bitmaps/interface4/UI/Chatting_Korea.ui", KoreanLayout());
    StartWith(ime::kKoreanLayout);
    ASSERT_NE(dynamic_cast<CUIIMEKorea*>(m_Ime->GetLanguageWindow()), nullptr);
    ASSERT_EQ(m_Ime->GetLanguageWindow()->GetControlCount(), 11);
    EXPECT_EQ(m_Ime->GetLanguageWindow()->GetId(), 208);

    // Box i shows the digit i + 1 and then candidate start + i: with start 9 the third box reads
    // "3c11". One manager runs through the cases in order, so the empty boxes of the second case
    // also prove that the first page's texts were cleared.
    const struct {
        int count;
        DWORD start, size;
        bool shown;
        std::vector<std::string> boxes;
    } cases[] = {
        {20, 9, 9, true, {"1c9", "2c10", "3c11", "4c12", "5c13", "6c14", "7c15", "8c16", "9c17"}},
        {4, 0, 9, true, {"1c0", "2c1", "3c2", "4c3", "", "", "", "", ""}},
        // Twelve to a page: the first nine fit the nine boxes.
        {20, 0, 12, true, {"1c0", "2c1", "3c2", "4c3", "5c4", "6c5", "7c6", "8c7", "9c8"}},
        {5, 3, 0, false, {}},  // a page size of 0 shows nothing
        {3, 6, 9, false, {}},  // a page starting past the count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " from " << c.start << " by " << c.size);
        Candidates(c.count, c.start, c.size);
        Frame();
        EXPECT_EQ(m_Ime->IsCandidateShown(), c.shown);
        if (!c.shown) {
            EXPECT_TRUE(Texts().empty());
            continue;
        }
        EXPECT_EQ(Boxes(), c.boxes);
        auto* first = static_cast<CUIControlTextBox*>(m_Ime->GetLanguageWindow()->GetControl(2));
        EXPECT_EQ(first->m_Colour, 0xFFFFFF00u);
        EXPECT_FALSE(Texts().empty()) << "the boxes are drawn";
    }

    // Show and Hide leave the Korean window alone; the closed list hides it at the next update.
    Candidates(4, 0, 9);
    Frame();
    m_Ime->Hide();
    EXPECT_TRUE(m_Ime->IsCandidateShown());
    CloseList();
    EXPECT_TRUE(m_Ime->IsCandidateShown());
    Frame();
    EXPECT_FALSE(m_Ime->IsCandidateShown());
    EXPECT_TRUE(Texts().empty());
}

TEST_F(CUIIMEManagerTest, JapaneseWindowSitsAtTheScreenCentreSizedToThePage) {
    env.dir.Write("bitmaps/interface4/UI/ChildDlg.ui", FramedLayout());
    StartWith(0x04110411);
    auto* window = dynamic_cast<CUIIMEJapanese*>(m_Ime->GetLanguageWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetFrame(), nullptr);

    Candidates(3, 0, 9);
    Frame();
    ASSERT_TRUE(m_Ime->IsCandidateShown());
    // The screen centre is the window's top-left position, not its middle. Height 80 is three rows
    // of 20 plus a footer of 20: the candidates present count, not the page size of nine.
    EXPECT_EQ(window->m_X, 512);
    EXPECT_EQ(window->m_Y, 384);
    EXPECT_EQ(window->m_Height, 80) << "three rows and the footer";
    EXPECT_EQ(window->m_Width, 2 * 6 + 20 + 12);
    EXPECT_EQ(window->GetFrame()->m_Height, 80);
    EXPECT_NE(Find("c2"), nullptr);
    // The footer prints the selection index as it is, counted from 0, before the number of
    // candidates.
    EXPECT_NE(Find("0 / 3"), nullptr);

    // The rows are the page holding the selection, never past the count.
    Candidates(5, 0, 3, 4);
    Frame();
    std::vector<std::string> rows;
    for (const auto& t : Texts()) rows.push_back(t.text);
    // Selection 4 with three to a page falls on page 4 / 3 = 1, which starts at 3; the count of 5
    // ends it after c4. The row numbers run through the whole list here, so c3 is number 4.
    EXPECT_EQ(rows, (std::vector<std::string>{"c3", "4 ", "c4", "5 ", "4 / 5"}));
    EXPECT_EQ(Find("c4")->colour, CUIIMECommon::kSelectedColour);
    EXPECT_EQ(Find("4 / 5")->rect.top, 384 + 40);

    Candidates(5, 0, 0);
    Frame();
    EXPECT_FALSE(m_Ime->IsCandidateShown());
    EXPECT_TRUE(Texts().empty());
}

TEST_F(CUIIMEManagerTest, TraditionalChineseDrawsFrameRowsAndSelection) {
    env.dir.Write("bitmaps/interface4/UI/ChildDlg.ui", FramedLayout());
    StartWith(0x04040404);
    Candidates(12, 9, 9, 10);
    Frame();
    ASSERT_TRUE(m_Ime->IsCandidateShown());
    EXPECT_FALSE(env.batcher.sprites.empty()) << "the frame";
    std::vector<std::string> rows;
    for (const auto& t : Texts()) rows.push_back(t.text);
    // The page starts at 9 and the count of 12 cuts it to three rows. Unlike in the Japanese
    // window the numbers restart with the page: c9 is number 1.
    EXPECT_EQ(rows, (std::vector<std::string>{"c9", "1 ", "c10", "2 ", "c11", "3 ", "10 / 12"}));
    EXPECT_EQ(Find("c10")->colour, CUIIMECommon::kSelectedColour);
    EXPECT_EQ(Find("c9")->colour, CUIIMECommon::kCandidateColour);
    EXPECT_EQ(Find("c10")->rect.top, 384 + 20);
    EXPECT_EQ(Find("10 / 12")->rect.top, 384 + 60);
}

TEST_F(CUIIMEManagerTest, OtherLanguagesHaveNoWindowAndTheSlotsDoNothing) {
    // There is no window object for this language, so the calls below must all work without one.
    StartWith(0x04090409);
    EXPECT_EQ(m_Ime->GetLanguageWindow(), nullptr);
    Candidates(3, 0, 9);
    m_Ime->Show();
    Frame();
    EXPECT_FALSE(m_Ime->IsCandidateShown());
    EXPECT_FALSE(m_Ime->OnLButtonDown());
    EXPECT_FALSE(m_Ime->OnMouseMove());
    EXPECT_FALSE(m_Ime->IsMouseOver());
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(env.batcher.sprites.empty());

    // Started Korean, the window stays Korean whatever the language becomes later.
    StartWith(ime::kKoreanLayout);
    GetInputLocale().OnInputLanguageChange(m_Main, 0, 0x04110411);
    EXPECT_NE(dynamic_cast<CUIIMEKorea*>(m_Ime->GetLanguageWindow()), nullptr);
}

}  // namespace
