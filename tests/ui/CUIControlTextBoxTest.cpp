/*
 * Tests how a text box stores a text, shortens it to its width and draws it. SetText keeps the
 * full text and, when fitting is on, works out a separate display text ending in three dots; Draw
 * picks between the two. The display text is worked out when the text changes, not when the width
 * does. Further tests cover the text index overlay, extreme rectangles and copying.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/CVariableManagerClass.h"
#include "ui/CUIControlTextBox.h"
#include "ui/UiControlTestEnv.h"

namespace {

class TextBoxTest : public ::testing::Test {
protected:
    CUIControlTextBox& Box(int width) {
        box.SetRect(10, 40, width, 16);
        box.m_FitText = 1;
        box.m_FontSize = 0;  // font index 2, six pixels a character
        // The font index is derived from m_FontSize, so it has to be refreshed after the field is
        // written directly.
        box.RefreshFontIndex();
        return box;
    }

    uitest::UiEnv env;
    CUIControlTextBox box;
};

TEST_F(TextBoxTest, FittingCutsAfterTheLastNarrowerPrefix) {
    struct Case {
        int width;
        std::string text;
        std::string shown;
    };
    const std::string hangul = "\xB0\xA1\xB3\xAA\xB4\xD9\xB6\xF3\xB8\xB6";  // five syllables, 12 pixels each
    // The limit is the width minus 18 pixels for the dots. At width 100 it is 82, so 13 characters
    // (78) fit. At width 18 nothing is left for text and the whole text stays. A text of 256 bytes
    // is left uncut, while one of 255 is shortened.
    const Case cases[] = {
        {100, "abc", "abc"},
        {100, "abcdefghijklmnop", "abcdefghijklm..."},  // limit 82: 14 characters are 84 wide
        {60, hangul, "\xB0\xA1\xB3\xAA\xB4\xD9..."},    // limit 42: the fourth syllable reaches 48
        {18, "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz"},
        {100, std::string(256, 'x'), std::string(256, 'x')},
        {100, std::string(255, 'x'), std::string(13, 'x') + "..."},
        {100, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        CUIControlTextBox& b = Box(c.width);
        // All cases share one box, so the stored text is emptied before the next one is set.
        b.m_Text.clear();
        b.SetText(c.text);
        EXPECT_EQ(b.m_DisplayText, c.shown);
        EXPECT_EQ(b.GetText(), c.text);
    }
}

TEST_F(TextBoxTest, TheSameTextKeepsItsDisplayText) {
    CUIControlTextBox& b = Box(100);
    b.SetText("abcdefghijklmnop");
    b.m_Width = 400;
    // At width 400 the text, 96 pixels wide, would fit, yet setting an equal text does not fit it
    // again.
    b.SetText("abcdefghijklmnop");
    EXPECT_EQ(b.m_DisplayText, "abcdefghijklm...");
    // With fitting off, Draw uses the full text and ignores the shortened one still stored.
    b.m_FitText = 0;
    env.batcher.Clear();
    b.Draw();
    ASSERT_EQ(env.batcher.texts.size(), 1u);
    EXPECT_EQ(env.batcher.texts[0].text, "abcdefghijklmnop");
}

TEST_F(TextBoxTest, TextIndexOverlayOnlyForTextsFromTheTable) {
    CVariableManagerClass variables;
    // The global instance points at a local object, so it is set back to null before the test
    // returns.
    CVariableManagerClass::SetInstance(&variables);
    variables.RegisterVariable(std::make_unique<CVariable>("SHOW_UI_TEXT_INDEX", "1"));
    CUIControlTextBox& b = Box(100);
    b.SetText("label");
    // The overlay needs both a nonzero text id and the variable set; each is turned off in turn
    // below. It fills the 12 pixels above the box, from y 28 to 40.
    b.m_TextId = 1234;
    b.Draw();
    ASSERT_EQ(env.batcher.texts.size(), 2u);
    EXPECT_EQ(env.batcher.texts[1].text, "[1234]");
    EXPECT_EQ(env.batcher.texts[1].colour, 0xB4FF0000u);
    EXPECT_EQ(env.batcher.texts[1].rect.top, 40 - 12);
    EXPECT_EQ(env.batcher.texts[1].rect.bottom, 40);

    env.batcher.Clear();
    b.m_TextId = 0;
    b.Draw();
    EXPECT_EQ(env.batcher.texts.size(), 1u);

    env.batcher.Clear();
    b.m_TextId = 1234;
    variables.SetFloat("SHOW_UI_TEXT_INDEX", 0);
    b.Draw();
    EXPECT_EQ(env.batcher.texts.size(), 1u);
    CVariableManagerClass::SetInstance(nullptr);
}

TEST_F(TextBoxTest, ARectangleBeyondTheIntRangeIsDrawnClamped) {
    box.SetText("far");
    // Left plus width would pass the largest int, and signed overflow is undefined in C++. The far
    // edge must stop at the limit instead, and likewise at the smallest int for the negative width
    // below.
    box.SetRect(INT32_MAX - 5, INT32_MAX - 5, 100, 100);
    box.Draw();
    box.DrawAt(INT32_MIN + 5, 0, -100, 16);
    ASSERT_EQ(env.batcher.texts.size(), 2u);
    EXPECT_EQ(env.batcher.texts[0].rect.left, INT32_MAX - 5);
    EXPECT_EQ(env.batcher.texts[0].rect.right, INT32_MAX);
    EXPECT_EQ(env.batcher.texts[0].rect.bottom, INT32_MAX);
    EXPECT_EQ(env.batcher.texts[1].rect.right, INT32_MIN);
}

TEST_F(TextBoxTest, CopyKeepsTheLookButNotTheFit) {
    CUIControlTextBox& b = Box(100);
    b.SetText("abcdefghijklmnop");
    b.m_Colour = 0xFF00FF00;
    // Set before SetFont, so that the index chosen for size 12 is the bold one, which the copy
    // must carry too.
    b.m_BoldFlag = 1;
    b.SetFont(12);
    b.m_TextId = 9;
    b.m_AlignKey = 7;
    CUIControlTextBox copy(b);
    EXPECT_EQ(copy.GetText(), "abcdefghijklmnop");
    EXPECT_EQ(copy.m_Colour, 0xFF00FF00u);
    EXPECT_EQ(copy.m_FontIndex, FontClass::GetFontIndexBySize(12, true));
    EXPECT_EQ(copy.m_TextId, 9);
    EXPECT_EQ(copy.m_AlignKey, 7);
    // The copy starts with fitting off and no display text, so it draws its full text until
    // fitting is turned on again.
    EXPECT_EQ(copy.m_FitText, 0);
    EXPECT_TRUE(copy.m_DisplayText.empty());
    EXPECT_EQ(copy.m_Width, 100);
}

}  // namespace
