/*
 * Drives the edit control through window messages and simulated SDL text input, then checks the
 * text, position and colour of what it draws. Input arrives as UTF-8 from SDL or as code page 949
 * bytes in WM_CHAR, and the control stores and draws code page 949. A check usually runs in a
 * fixed order: feed input, pump it if it came through SDL, put the caret in its visible phase,
 * redraw, then search the recorded texts. Expected positions are built from 6 pixels per byte, so
 * a Korean syllable is 12 wide.
 */
#include <gtest/gtest.h>

#include <string>

#include "EditControlTestEnv.h"
#include "platform/win32/CodePage.h"
#include "ui/EditControlClass.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
// Two bytes but one character, so byte offsets and character counts differ wherever these
// syllables appear. They are the code page 949 forms of the UTF-8 syllables fed through m_Input
// below.
const std::string kHan = "\xC7\xD1";  // a Korean syllable in code page 949
const std::string kGeul = "\xB1\xDB";

class EditControlClassTest : public uitest::EditFixture {
protected:
    void Type(const EditControlClass& edit, const std::string& bytes) {
        // The unsigned loop variable keeps bytes above 0x7F, such as Korean lead bytes, from being
        // sign-extended in the message parameter.
        for (unsigned char c : bytes) win32::SendMessage(edit.GetWindow(), WM_CHAR, c, 1);
    }
    void Select(const EditControlClass& edit, int start, int end) {
        // Offsets count bytes of the stored text, not characters or drawn asterisks.
        win32::SendMessage(edit.GetWindow(), EM_SETSEL, static_cast<WPARAM>(start), end);
    }
    void Redraw(EditControlClass& edit) {
        // Without clearing first, texts from the previous frame would still be found and the
        // checks for absent text would fail.
        env.batcher.Clear();
        edit.Draw();
    }
    // The caret is recorded as an ordinary "|" text, so no field text in these tests may be a lone
    // bar.
    const uitest::RecordedText* Caret() const { return Find("|"); }
    // Returns the first match or null. The caret is skipped because it can share a colour with the
    // text.
    const uitest::RecordedText* InColour(uint32_t colour) const {
        for (const auto& t : Texts())
            if (t.colour == colour && t.text != "|") return &t;
        return nullptr;
    }
};

TEST_F(EditControlClassTest, KoreanTypedThroughSdlDrawsCompositionCaretAndCandidates) {
    EditControlClass edit(2, 100, 50, 200, 16, 64, 0);
    ASSERT_TRUE(edit.SetFocus());
    m_Input.Editing("\xE3\x85\x8E", 1);  // the first jamo, then the syllable it grows into
    m_Input.Editing("\xED\x95\x9C", 1);
    Pump();
    CaretOn();
    Redraw(edit);
    // The syllable being composed sits at the caret in the text colour; the caret, magenta while
    // composing, follows it.
    const uitest::RecordedText* composed = Find(kHan);
    ASSERT_NE(composed, nullptr);
    EXPECT_EQ(composed->rect.left, 100);
    EXPECT_EQ(composed->colour, kWhite);
    ASSERT_NE(Caret(), nullptr);
    // Field left 100, plus the 12-pixel syllable, less the 6-pixel bar, plus the Korean step of 3,
    // gives 109.
    EXPECT_EQ(Caret()->rect.left, 100 + 12 - 6 + 3);
    EXPECT_EQ(Caret()->colour, EditControlClass::kComposingCaretColour);

    // Hanja candidates open for the syllable; the Korean window shows while a page exists.
    ime::CandidateState candidates;
    candidates.candidates = {"\xE9\x9F\x93", "\xE6\xBC\xA2"};
    ime::SetCandidates(candidates);
    Pump();
    m_Ime->Update(0.0f);
    EXPECT_TRUE(m_Ime->IsCandidateShown());
    EXPECT_EQ(GetInputLocale().GetCandidateCount(), 2u);
    ime::CloseCandidates();

    // Commits the first syllable and starts composing a second, so stored and composing text exist
    // together.
    m_Input.Text("\xED\x95\x9C");
    m_Input.Editing("\xEA\xB8\x80", 1);
    Pump();
    char text[EditControlClass::kDrawBytes];
    // Only the committed syllable comes back; the one still being composed is not part of the
    // stored text.
    edit.GetText(text);
    EXPECT_EQ(std::string(text), kHan) << "committed syllables arrive as code page 949 bytes";
    Redraw(edit);
    ASSERT_NE(Find(kHan), nullptr);
    ASSERT_NE(Find(kGeul), nullptr);
    EXPECT_EQ(Find(kGeul)->rect.left, 100 + 12);

    m_Input.Text("\xEA\xB8\x80");
    Pump();
    Redraw(edit);
    // Once committed, both syllables are drawn as a single run, where before the second was a
    // separate text at 112.
    EXPECT_EQ(Find(kHan + kGeul)->colour, kWhite);
    EXPECT_EQ(Caret()->rect.left, 100 + 24 - 6 + 3);
    EXPECT_EQ(Caret()->colour, kWhite);

    // Unfocused: no caret, and the candidate window is told to hide.
    win32::SetFocus(m_Main);
    Redraw(edit);
    EXPECT_EQ(Caret(), nullptr);
    EXPECT_NE(Find(kHan + kGeul), nullptr);
}

TEST_F(EditControlClassTest, PasswordShowsOneAsteriskPerCharacterAndClampsTheSelection) {
    EditControlClass pin(2, 0, 0, 200, 16, 16, 0);
    pin.SetPassword(true);
    pin.SetFocus();
    Type(pin, "abc");
    CaretOn();
    Redraw(pin);
    EXPECT_NE(Find("***"), nullptr);
    EXPECT_EQ(Find("abc"), nullptr);
    // Three asterisks take 18 pixels; adding 4 and taking off the 6-pixel bar gives 16.
    EXPECT_EQ(Caret()->rect.left, 3 * 6 + 4 - 6);

    Select(pin, 1, 3);
    Redraw(pin);
    ASSERT_NE(InColour(EditControlClass::kSelectionColour), nullptr);
    EXPECT_EQ(InColour(EditControlClass::kSelectionColour)->text, "**");
    EXPECT_EQ(InColour(EditControlClass::kSelectionColour)->rect.left, 6);

    // Five bytes, three characters: the selection of the last two characters covers their two
    // asterisks, not bytes 2 to 5 of a three-byte display text.
    pin.SetText((kHan + kGeul + "a").c_str());
    // Byte 2 is where the second syllable starts and byte 5 is the end, so characters 1 to 3 are
    // selected and the highlight starts one asterisk in, at 6.
    Select(pin, 2, 5);
    Redraw(pin);
    EXPECT_NE(Find("***"), nullptr);
    ASSERT_NE(InColour(EditControlClass::kSelectionColour), nullptr);
    EXPECT_EQ(InColour(EditControlClass::kSelectionColour)->text, "**");
    EXPECT_EQ(InColour(EditControlClass::kSelectionColour)->rect.left, 6);

    // A syllable being composed does not add an asterisk, and is never shown.
    pin.MoveCaretToEnd();
    m_Input.Editing("\xED\x95\x9C", 1);
    Pump();
    Redraw(pin);
    EXPECT_NE(Find("***"), nullptr);
    EXPECT_EQ(Find("****"), nullptr);
    EXPECT_EQ(Find(kHan), nullptr);
}

TEST_F(EditControlClassTest, WideTextShowsItsTailAndPercentSignsStayText) {
    const struct {
        const char* label;
        std::string text;
        int drawWidth;
        std::string shown;
        int textLeft;
    } cases[] = {
        {"", "abc", 60, "abc", 0},
        {"", "a" + kHan + "bcdefghi", 60, kHan + "bcdefghi", 0},
        // 54 pixels of room after the label: the two-byte character at the cut goes whole.
        {"To:", "a" + kHan + "bcdefghi", 72, "bcdefghi", 18},
        {"", "5% off %s", 100, "5% off %s", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EditControlClass edit(2, 0, 0, c.drawWidth, 16, 64, 0);
        edit.SetLabel(c.label);
        edit.SetText(c.text);
        Redraw(edit);
        const uitest::RecordedText* shown = Find(c.shown);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->rect.left, c.textLeft);
        if (*c.label) {
            EXPECT_NE(Find(c.label), nullptr);
        }
    }

    EditControlClass edit(2, 0, 0, 60, 16, 64, 0);
    // 1023 characters is the longest label kept; one more leaves the label empty instead of
    // truncated.
    edit.SetLabel(std::string(1023, 'x').c_str());
    EXPECT_EQ(edit.GetLabel().size(), 1023u);
    edit.SetLabel(std::string(1024, 'x').c_str());
    EXPECT_TRUE(edit.GetLabel().empty());
}

TEST_F(EditControlClassTest, NumericFieldShowsMoneyAndJapaneseZeroShowsNothing) {
    EditControlClass amount(2, 0, 0, 200, 16, 16, 0);
    amount.SetNumeric(true);
    amount.SetText("1234567");
    Redraw(amount);
    EXPECT_NE(Find("1,234,567"), nullptr);

    amount.SetText("0");
    Redraw(amount);
    EXPECT_NE(Find("0"), nullptr);
    GetInputLocale().OnInputLanguageChange(m_Main, 0, 0x04110411);
    Redraw(amount);
    // The field never takes focus here, so no caret is recorded and the list can be completely
    // empty.
    EXPECT_TRUE(Texts().empty());
}

// A numeric field's caret stands after the money-formatted text, with the language's own step: three
// pixels more for Korean, none for English.
TEST_F(EditControlClassTest, NumericCaretFollowsTheShownTextWithTheLanguagesStep) {
    EditControlClass amount(2, 100, 50, 200, 16, 16, 0);
    amount.SetNumeric(true);
    amount.SetText("1234567");
    ASSERT_TRUE(amount.SetFocus());
    // Seven digits and two commas make nine characters, 54 pixels. The caret is therefore expected
    // at 151 for Korean and 148 for English.
    const int shown = 9 * uitest::kCharWidth, bar = uitest::kCharWidth;
    for (const auto& [layout, step] : {std::pair{0x04120412u, 3}, std::pair{0x04090409u, 0}}) {
        GetInputLocale().OnInputLanguageChange(m_Main, 0, layout);
        CaretOn();
        Redraw(amount);
        ASSERT_NE(Caret(), nullptr) << std::hex << layout;
        EXPECT_EQ(Caret()->rect.left, 100 + shown - bar + step) << std::hex << layout;
    }
}

TEST_F(EditControlClassTest, CaretBlinksOffAQuarterSecondEachSecond) {
    EditControlClass edit(2, 0, 0, 200, 16, 64, 0);
    edit.SetFocus();
    std::string shown;
    for (int frame = 0; frame < 8; ++frame) {
        // A step slightly over a quarter second cannot land twice in one off period. Eight steps
        // cover 2.08 seconds, so two frames lack the caret.
        clock.Advance(0.26);
        Redraw(edit);
        shown += Caret() ? '|' : '.';
    }
    EXPECT_EQ(shown, "|||.|||.");
}

TEST_F(EditControlClassTest, MultiLineDrawsLinesSelectionAndCaretByLine) {
    EditControlClass notes(2, 10, 20, 200, 60, 256, ES_MULTILINE);
    notes.SetFocus();
    Type(notes, "ab\rcd");
    const int step = env.FontHeight(2) + notes.GetLineSpacing();
    // The typed "\r" occupies two bytes in the stored text, which puts "c" at offset 4 and the
    // selection end at 5.
    Select(notes, 1, 5);  // "b", the line break, "c"
    CaretOn();
    Redraw(notes);
    ASSERT_NE(Find("ab"), nullptr);
    ASSERT_NE(Find("cd"), nullptr);
    EXPECT_EQ(Find("cd")->rect.top, 20 + step);
    std::vector<std::string> selected;
    for (const auto& t : Texts())
        if (t.colour == EditControlClass::kSelectionColour) selected.push_back(t.text);
    // The line break yields no highlight of its own; each line contributes just its selected part.
    EXPECT_EQ(selected, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(Find("b")->rect.left, 10 + 6);
    EXPECT_EQ(Find("c")->rect.left, 10);
    ASSERT_NE(Caret(), nullptr);
    // The caret sits at the selection's end, after "c" on the second line: one character in, less
    // the bar width.
    EXPECT_EQ(Caret()->rect.left, 10 + 6 - 6);
    EXPECT_EQ(Caret()->rect.top, 20 + step);
}

}  // namespace
