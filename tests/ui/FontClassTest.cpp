/*
 * Checks the font manager: which fonts it creates, how it measures, wraps and formats text, what
 * it queues for drawing, and its helpers for money, names and percent signs. Fake faces give fixed
 * character widths, so expected pixel values can be worked out by hand. Draw calls end up in a
 * recording batcher, whose entries show text, colour, format, layer and effects. Font index 5 is
 * never created and 15 is past the last, so both serve as the missing font.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "fixtures/FakeFont.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/MessageBox.h"
#include "support/Recording2DBatcher.h"
#include "ui/FontClass.h"

namespace {

// Two-byte characters of code page 949.
const std::string kGa = "\xB0\xA1";    // 가
const std::string kNa = "\xB3\xAA";    // 나
const std::string kDa = "\xB4\xD9";    // 다
const std::string kJamo = "\xA4\xA1";  // ㄱ, a Hangul letter, not a syllable

// Builds a fresh set of fonts for each test and resets the global state the tests touch, so that a
// quit request, world flag or server check does not leak into the next one.
class FontClassTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The variables must be registered before Make, because FontClass reads settings such as
        // FontWidth while it creates its fonts.
        CVariableManagerClass::SetInstance(&m_Variables);
        Make(0);
    }
    void TearDown() override {
        // The fonts go first, while the variables they read are still registered.
        m_Fonts.reset();
        FontClass::FaceFactorySeam() = nullptr;
        FontClass::SetChannelServerCheck(nullptr);
        CVariableManagerClass::SetInstance(nullptr);
        g_bQuitGame = false;
        g_InWorldFlag = false;
    }
    // Replaces the whole font set. The old one is destroyed before the new one is built; a plain
    // assignment would construct the second while the first still held the single instance.
    // m_Descs is emptied so that it describes the latest set only.
    void Make(int language) {
        m_Fonts.reset();
        m_Descs.clear();
        FontClass::FaceFactorySeam() = fixtures::FakeFontFactory(6, 12, &m_Descs);
        m_Fonts = std::make_unique<FontClass>(language);
    }

    CVariableManagerClass m_Variables;
    // It is not handed to FontClass anywhere here, yet receives its texts, so it has to exist
    // before anything is drawn.
    testsupport::Recording2DBatcher m_Batcher;
    std::vector<D3DXFONT_DESCA> m_Descs;
    std::unique_ptr<FontClass> m_Fonts;
};

TEST_F(FontClassTest, MakesTheFourteenFontsInOrder) {
    // SetUp has already built a set without this setting, so the fonts must be made again for it
    // to take effect.
    m_Variables.SetFloat("FontWidth", 3.0f);
    Make(0);
    ASSERT_EQ(m_Descs.size(), 14u);
    // The arrays below run in creation order, not by index: position 3 is font 12, with height 14.
    // Index 5 is absent.
    const int order[] = {1, 7, 8, 12, 13, 9, 10, 11, 0, 2, 4, 3, 6, 14};
    const int heights[] = {13, 12, 12, 14, 15, 16, 18, 20, 50, 11, 13, 11, 30, 20};
    const unsigned weights[] = {0, 400, 400, 400, 400, 400, 400, 400, 800, 400, 600, 600, 700, 700};
    // Fonts 7 to 13 keep width 0, whatever FontWidth says; the others take its value 3.
    const unsigned widths[] = {3, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3};
    for (size_t i = 0; i < 14; ++i) {
        EXPECT_EQ(m_Descs[i].Height, heights[i]) << "font " << order[i];
        EXPECT_EQ(m_Descs[i].Weight, weights[i]) << "font " << order[i];
        EXPECT_EQ(m_Descs[i].Width, widths[i]) << "font " << order[i];
        EXPECT_EQ(m_Descs[i].CharSet, DEFAULT_CHARSET);
        EXPECT_EQ(m_Fonts->GetFontHeight(order[i]), heights[i]);
    }
    EXPECT_EQ(m_Descs[0].Quality, ANTIALIASED_QUALITY);
    EXPECT_EQ(m_Descs[1].Quality, NONANTIALIASED_QUALITY);
    // The descriptor holds the name in the client's code page, while this source file is UTF-8, so
    // the literal is converted before comparing.
    EXPECT_EQ(std::string(m_Descs[0].FaceName), win32::Utf8ToCodePage("굴림"));
    EXPECT_TRUE(m_Fonts->AllFontsCreated());
    EXPECT_EQ(FontClass::GetInstance(), m_Fonts.get());

    Make(3);
    EXPECT_EQ(std::string(m_Descs[0].FaceName), "zeravV3");
}

TEST_F(FontClassTest, AFailedFontStopsTheClientAndLeavesTheRestAbsent) {
    win32::ClearMessageBoxHistory();
    // The fixture's set is removed because the test builds its own with a factory that fails.
    m_Fonts.reset();
    int made = 0;
    FontClass::FaceFactorySeam() = [&made](const D3DXFONT_DESCA& desc,
                                           HRESULT* result) -> std::unique_ptr<UIFontFace> {
        // The fourth font created is number 12. Fonts 1, 7 and 8 exist by then, so GetFace(8)
        // works, while 12 and everything later in the order, such as 2, stay null.
        if (++made == 4) {
            *result = D3DERR_INVALIDCALL;
            return nullptr;
        }
        *result = S_OK;
        return std::make_unique<fixtures::FakeFont>(6, 12, desc.Height);
    };
    FontClass fonts(0);
    EXPECT_FALSE(fonts.AllFontsCreated());
    EXPECT_TRUE(g_bQuitGame);
    EXPECT_NE(fonts.GetFace(8), nullptr);
    EXPECT_EQ(fonts.GetFace(12), nullptr);
    EXPECT_EQ(fonts.GetFace(2), nullptr);
    auto boxes = win32::MessageBoxHistory();
    // One box, although many fonts are missing: creation stops at the first failure.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Font Create");
    EXPECT_EQ(fonts.GetTextWidth("abc", 2), -1);
}

// One-byte characters are 6 pixels wide, two-byte ones 12, a lone lead byte 6.
TEST_F(FontClassTest, FitCountIsTheFirstPrefixThatReachesTheWidth) {
    struct Case {
        std::string text;
        int width;
        int expected;
    } cases[] = {
        {"abc", 100, 3},
        {"abc", 18, 3},  // the whole text fits
        {"abc", 12, 2},  // "ab" reaches 12
        {"abc", 7, 2},   // reached, not the longest prefix within 7
        {"abc", 6, 1},
        {"abc", 17, 0},      // only the whole text passes 17: no prefix reaches it
        {"abc", 0, 0},       // the empty prefix already reaches 0
        {kGa + kNa, 13, 2},  // the second character is measured by its lead byte: 18
        {kGa + kNa, 18, 2},
        {kGa + kNa, 19, 0},
        {"a" + kGa + "b", 7, 1},
        {"a" + kGa + "b", 12, 1},
        {"a" + kGa + "b", 13, 3},
        {kGa, 5, 0},
        {"ab\xB0", 12, 2},  // a lead byte without its trail byte counts as one
        {"ab\xB0", 100, 3},
        {"", 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Fonts->GetFitCount(2, c.text.c_str(), c.width), c.expected) << c.text << " @" << c.width;
    EXPECT_EQ(m_Fonts->GetFitCount(2, nullptr, 100), 0);
    // A missing font gives 0, the same value as a text that has no matching prefix, so callers
    // can't tell the two apart.
    EXPECT_EQ(m_Fonts->GetFitCount(5, "abc", 1), 0);
    // Texts of 1024 bytes and more are refused with 0; 1023 is the longest one measured.
    EXPECT_EQ(m_Fonts->GetFitCount(2, std::string(1024, 'a').c_str(), 100000), 0);
    EXPECT_EQ(m_Fonts->GetFitCount(2, std::string(1023, 'a').c_str(), 100000), 1023);
}

// Breaking a line of mixed text into rows the way message boxes do: never a split character.
TEST_F(FontClassTest, FitCountWrapsMixedTextIntoWholeRows) {
    const std::string text = kGa + "ab" + kNa + kDa + "c" + kGa + kNa + "d";
    std::vector<std::string> rows;
    for (size_t at = 0; at < text.size();) {
        int n = m_Fonts->GetFitCount(2, text.c_str() + at, 30);
        // A result of 0 would leave the position where it is and loop forever, so the test stops
        // here.
        ASSERT_GT(n, 0) << at;
        rows.push_back(text.substr(at, static_cast<size_t>(n)));
        at += static_cast<size_t>(n);
    }
    // With limit 30, row one has 24 pixels and the lead byte of kNa would make 30, so it ends
    // before kNa. Row two is 12 + 12 + 6 = 30 and reaches the limit exactly. The rest is also 30
    // wide and fits whole.
    EXPECT_EQ(rows, (std::vector<std::string>{kGa + "ab", kNa + kDa + "c", kGa + kNa + "d"}));
}

TEST_F(FontClassTest, MeasuresWithFailureValues) {
    EXPECT_EQ(m_Fonts->GetTextWidth(("a" + kGa).c_str(), 2), 18);
    EXPECT_EQ(m_Fonts->GetStringWidth(2, "abcd", 1), 24);
    EXPECT_EQ(m_Fonts->GetWideTextWidth(u"\uAC00a", 2), 18);
    // Cut to the 1023 bytes of the conversion buffer in whole characters: 511 syllables.
    EXPECT_EQ(m_Fonts->GetWideTextWidth(std::u16string(600, u'\uAC00').c_str(), 2), 511 * 12);
    SIZE size;
    // On failure the size is still written, as -1 by -1, so callers don't read leftover values.
    EXPECT_FALSE(m_Fonts->MeasureText("abc", &size, 5));
    EXPECT_EQ(size.cx, -1);
    EXPECT_EQ(size.cy, -1);
    EXPECT_EQ(m_Fonts->GetTextWidth("abc", 15), -1);
    EXPECT_EQ(m_Fonts->GetTextWidth(nullptr, 2), -1);
    // Measuring accepts up to 2047 bytes, more than the 1023 of GetFitCount and the draw calls.
    EXPECT_EQ(m_Fonts->GetTextWidth(std::string(2048, 'a').c_str(), 2), -1);
    EXPECT_EQ(m_Fonts->GetTextWidth(std::string(2047, 'a').c_str(), 2), 2047 * 6);
    EXPECT_EQ(m_Fonts->GetLineHeight(9), 16);
    EXPECT_EQ(m_Fonts->GetFontHeight(5), -1);
    EXPECT_EQ(m_Fonts->GetFont(2), nullptr);  // fake faces have no Direct3D font
}

TEST_F(FontClassTest, DrawTextInRectQueuesBoundedTexts) {
    RECT rect{1, 2, 300, 40};
    m_Fonts->DrawTextInRect(2, rect, 3, 0xFF00FF00, 2, 2, std::string(1023, 'x').c_str());
    m_Fonts->DrawTextInRect(2, rect, 3, 0xFF00FF00, 2, 2, std::string(1024, 'x').c_str());
    m_Fonts->DrawTextInRect(2, rect, 3, 0xFF00FF00, 2, 2, "");
    m_Fonts->DrawTextInRect(5, rect, 3, 0xFF00FF00, 2, 2, "x");
    m_Fonts->DrawTextInRect(15, rect, 3, 0xFF00FF00, 2, 2, "x");
    // Five calls, one entry: the text of 1024 bytes, the empty text and the two missing fonts are
    // dropped without a trace.
    ASSERT_EQ(m_Batcher.texts.size(), 1u);
    const auto& text = m_Batcher.texts[0];
    EXPECT_EQ(text.text.size(), 1023u);
    EXPECT_EQ(text.font, m_Fonts->GetFace(2));
    EXPECT_EQ(text.colour, 0xFF00FF00u);
    // Alignment key 3 becomes format 0x15, as in the table of the format test below.
    EXPECT_EQ(text.format, 0x15u);
    EXPECT_EQ(text.effects, 2u);
    EXPECT_EQ(text.layer, 2);
    EXPECT_EQ(text.rect.right, 300);

    m_Batcher.Clear();
    m_Variables.SetFloat("FontShadow", 1.0f);
    m_Fonts->DrawTextInRect(2, rect, 1, 0xFFFFFFFF, 1, 0, "shadowed");
    // The two calls differ only in their last argument, 0 and 2, and both are recorded with
    // effects 1 while FontShadow is set.
    m_Fonts->DrawTextInRect(2, rect, 1, 0xFFFFFFFF, 1, 2, "shadowed");
    m_Fonts->DrawTextInRectARGB(2, "argb", rect, 0x80, 1, 2, 3, 7, 3, 0);
    ASSERT_EQ(m_Batcher.texts.size(), 3u);
    EXPECT_EQ(m_Batcher.texts[0].effects, 1u);
    EXPECT_EQ(m_Batcher.texts[1].effects, 1u);
    EXPECT_EQ(m_Batcher.texts[2].effects, 0u);  // the ARGB form does not read FontShadow
    // The four channel arguments are packed as alpha, red, green, blue: 0x80, 1, 2, 3 give
    // 0x80010203.
    EXPECT_EQ(m_Batcher.texts[2].colour, 0x80010203u);
    EXPECT_EQ(m_Batcher.texts[2].format, 0x6u);

    m_Batcher.Clear();
    // While disabled, both the rectangle and the position calls queue nothing.
    m_Fonts->SetEnabled(false);
    m_Fonts->DrawTextInRect(2, rect, 1, 0xFFFFFFFF, 1, 0, "off");
    m_Fonts->PutString(2, 0, 0, 1, "off");
    EXPECT_TRUE(m_Batcher.texts.empty());
}

TEST_F(FontClassTest, FormatFlagsOfTheAlignmentKeys) {
    // Indexed by the key. Keys 3 and 6 share a format, and 8 and 9 fall back to 0, like key 0.
    const uint32_t expected[] = {0, 0x4, 0x24, 0x15, 0x21, 0x2010, 0x15, 0x6, 0, 0};
    for (int key = 0; key <= 9; ++key) EXPECT_EQ(FontClass::GetFormatFlags(key), expected[key]) << key;
}

TEST_F(FontClassTest, PutStringClipsToTheViewportAndDrawsWhite) {
    // The left edge -5 is moved to 0. The bottom is normally the top plus 20, here 30, and the
    // right edge is 1022.
    m_Fonts->PutString(2, -5, 10, 2, "%d gold", 5);
    ASSERT_EQ(m_Batcher.texts.size(), 1u);
    const auto& text = m_Batcher.texts[0];
    EXPECT_EQ(text.text, "5 gold");
    EXPECT_EQ(text.rect.left, 0);
    EXPECT_EQ(text.rect.top, 10);
    EXPECT_EQ(text.rect.right, 1022);
    EXPECT_EQ(text.rect.bottom, 30);
    EXPECT_EQ(text.colour, 0xFFFFFFFFu);
    EXPECT_EQ(text.effects, 1u);
    EXPECT_EQ(text.format, 0x4u);
    EXPECT_EQ(m_Fonts->GetLastFontIndex(), 2);

    m_Batcher.Clear();
    // 768 and 1024 are the first positions outside. With y = -21 the bottom would be -1, so
    // nothing of the text could be seen.
    m_Fonts->PutString(2, 10, 768, 2, "below");
    m_Fonts->PutString(2, 1024, 10, 2, "right");
    m_Fonts->PutString(2, 10, -21, 2, "above");
    EXPECT_TRUE(m_Batcher.texts.empty());
    m_Fonts->PutString(2, 10, 750, 2, "low");
    ASSERT_EQ(m_Batcher.texts.size(), 1u);
    // 750 + 20 would be 770, so the bottom is cut to 766.
    EXPECT_EQ(m_Batcher.texts[0].rect.bottom, 766);
}

// Received texts (names, queued lines) are drawn as they are, never used as formats.
TEST_F(FontClassTest, QueuedAndPlainTextsAreNotFormats) {
    // A formatting pass would at least turn "%%" into "%" and take arguments nobody passed, so an
    // unchanged text shows that none took place. PrintfAt gets it as the argument of "%s" for the
    // same reason.
    const std::string hostile = "100%s%n%d%%";
    m_Fonts->PutQueuedString(FontTextEntry{2, 5, 6, hostile});
    m_Fonts->PutQueuedStringLayer(FontTextLayerEntry{2, 5, 6, 1, hostile});
    m_Fonts->PutStringToRectText(2, RECT{0, 0, 100, 20}, 3, 0xFF0000FF, 2, hostile.c_str());
    m_Fonts->PrintfAt(2, 1, 1, "%s", hostile.c_str());
    ASSERT_EQ(m_Batcher.texts.size(), 4u);
    for (const auto& text : m_Batcher.texts) EXPECT_EQ(text.text, hostile);
    // An entry without a layer of its own goes to layer 3; the layered form uses the one it
    // carries.
    EXPECT_EQ(m_Batcher.texts[0].layer, 3);
    EXPECT_EQ(m_Batcher.texts[1].layer, 1);
    EXPECT_EQ(m_Batcher.texts[1].font, m_Fonts->GetFace(2));
    EXPECT_EQ(m_Batcher.texts[2].effects, 1u);
    EXPECT_EQ(m_Batcher.texts[3].layer, 3);
}

TEST_F(FontClassTest, FormattingIsBounded) {
    const std::string longText(3000, 'y');
    m_Fonts->PrintfAt(2, 0, 0, "%s", longText.c_str());
    m_Fonts->PutStringToRect(2, RECT{0, 0, 100, 20}, 3, 0xFFFFFFFF, 2, "%s", longText.c_str());
    m_Fonts->PutStringToRect(2, RECT{0, 0, 100, 20}, 3, 0xFFFFFFFF, 2, "%s", "");
    // The third call formats to an empty text and queues nothing. The two long results are cut to
    // 1023 bytes rather than dropped.
    ASSERT_EQ(m_Batcher.texts.size(), 2u);
    EXPECT_EQ(m_Batcher.texts[0].text.size(), 1023u);
    EXPECT_EQ(m_Batcher.texts[1].text.size(), 1023u);

    m_Batcher.Clear();
    const std::string longFormat(1024, 'z');
    m_Fonts->PutStringToRect(2, RECT{0, 0, 100, 20}, 3, 0xFFFFFFFF, 2, "%s", "");
    // A format string of 1024 characters is refused altogether, unlike a long result, which is
    // cut.
    m_Fonts->PutStringToRect(2, RECT{0, 0, 100, 20}, 3, 0xFFFFFFFF, 2, longFormat.c_str(), 0);
    m_Fonts->PutWholeStringToRect(2, RECT{0, 0, 100, 20}, 3, 2, "%d%%", 50);
    ASSERT_EQ(m_Batcher.texts.size(), 1u);
    EXPECT_EQ(m_Batcher.texts[0].text, "50%");
    EXPECT_EQ(m_Batcher.texts[0].colour, 0xFFFFFFFFu);
}

TEST_F(FontClassTest, EscapePercentFitsTheCallersBuffer) {
    char text[16] = "50% off";
    FontClass::EscapePercent(text, sizeof(text));
    EXPECT_STREQ(text, "50%% off");

    char tight[6] = "%%%";
    // Three doubled signs need 6 bytes and a terminator, 7 in all. In 6 bytes only two whole pairs
    // fit: a half pair would act as a format code again.
    FontClass::EscapePercent(tight, sizeof(tight));
    EXPECT_STREQ(tight, "%%%%");

    char korean[5] = {};
    std::snprintf(korean, sizeof(korean), "%s%%", kGa.c_str());
    // The capacity passed is 4. The character takes 2 bytes, the doubled sign 2 and the terminator
    // 1, which makes 5, so the sign is left out and the character stays whole.
    FontClass::EscapePercent(korean, 4);
    EXPECT_EQ(std::string(korean), kGa);

    EXPECT_EQ(FontClass::EscapePercent(std::string_view("a%b%")), "a%%b%%");
}

TEST_F(FontClassTest, MoneyGroupsAndSizeCodes) {
    struct Money {
        int64_t amount;
        const char* text;
        int groups;
    } money[] = {{0, "0", 0}, {999, "999", 0},           {1000, "1,000", 1}, {1000000, "1,000,000", 2},
                 {-5, "", 0}, {1234567, "1,234,567", 2}, {1005, "1,005", 1}};
    for (const Money& m : money) {
        // Starts with content so that the empty result for -5 proves the string was overwritten.
        std::string out = "junk";
        EXPECT_EQ(FontClass::FormatMoney(out, m.amount), m.groups) << m.amount;
        EXPECT_EQ(out, m.text);
    }
    struct Size {
        int code;
        int plain, bold;
    } sizes[] = {{0, 2, 3},    {12, 2, 3}, {14, 8, 7}, {16, 9, 9}, {18, 10, 10},
                 {20, 11, 14}, {30, 6, 6}, {50, 0, 0}, {17, 2, 2}, {-1, 2, 2}};
    for (const Size& s : sizes) {
        EXPECT_EQ(FontClass::GetFontIndexBySize(s.code, false), s.plain) << s.code;
        EXPECT_EQ(FontClass::GetFontIndexBySize(s.code, true), s.bold) << s.code;
    }
    EXPECT_TRUE(FontClass::HasSpace("a b"));
    EXPECT_FALSE(FontClass::HasSpace(""));
    EXPECT_FALSE(FontClass::HasSpace(nullptr));
    // An empty text has no character that is not a digit, so it passes; null does not.
    EXPECT_TRUE(FontClass::IsAllDigits(""));
    EXPECT_FALSE(FontClass::IsAllDigits(nullptr));
}

// Code 0 accepts a name. The others seen here are 1 too short, 2 too long, 4 a two-byte character
// that is no syllable, 5 a character not allowed, 6 digits only and 7 null. Lengths count bytes:
// kGa + kNa is 4 long and passes, 14 letters pass and 15 do not.
TEST_F(FontClassTest, NamesAreCheckedInOrder) {
    struct Case {
        std::string name;
        int code;
    } cases[] = {
        {"abc", 1},
        {"abc1", 0},
        {"1234", 6},
        {"ab_cd", 5},
        {"ab cd", 5},
        {kJamo + kJamo + kJamo + kJamo, 4},
        {kGa + kNa, 0},
        {std::string(15, 'a'), 2},
        {"ab@cd", 5},
        {kGa + "\xC9\xA1", 4},  // lead byte past the syllables
        {std::string(14, 'a'), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(m_Fonts->ValidateName(c.name.c_str()), c.code) << c.name;
    EXPECT_EQ(m_Fonts->ValidateName(nullptr), 7);
    EXPECT_EQ(m_Fonts->ValidateLongName(std::string(15, 'a').c_str()), 0);
    EXPECT_EQ(m_Fonts->ValidateLongName(std::string(21, 'a').c_str()), 2);

    // On a channel server in the world a name may carry its server after '@'.
    FontClass::SetChannelServerCheck([] { return true; });
    EXPECT_EQ(m_Fonts->ValidateName("ab@cd"), 5);
    g_InWorldFlag = true;
    // The underscore would give code 5 in a plain name, so the part after '@' is not held to the
    // same rule. Both the server check and the world flag are needed: with either one missing the
    // result is 5.
    EXPECT_EQ(m_Fonts->ValidateName("ab@c_"), 0);
    FontClass::SetChannelServerCheck([] { return false; });
    EXPECT_EQ(m_Fonts->ValidateName("ab@cd"), 5);
}

TEST_F(FontClassTest, ColourSlotsWorldAndDirectTexts) {
    EXPECT_EQ(m_Fonts->GetColor(), 0x7CE9E9E9u);
    m_Fonts->PushColor();
    // Colour and font index are saved separately, so each needs its own push and pop.
    m_Fonts->PushFontIndex();
    m_Fonts->SetColor(255, 1, 2, 3);
    m_Fonts->DrawTextDirect(4, RECT{0, 0, 50, 20}, 2, "%d%%", 7);
    EXPECT_EQ(m_Fonts->GetLastFontIndex(), 4);
    m_Fonts->PopColor();
    m_Fonts->PopFontIndex();
    EXPECT_EQ(m_Fonts->GetColor(), 0x7CE9E9E9u);
    // The starting index is 5, for which no font exists; a font has to be chosen before the index
    // is used for drawing.
    EXPECT_EQ(m_Fonts->GetLastFontIndex(), 5);

    D3DXVECTOR3 offset{0.0f, 1.0f, 0.0f}, at{1.0f, 2.0f, 3.0f};
    m_Fonts->DrawWorldText(1, RECT{-20, 0, 20, 14}, 4, 0xFFFFFF00, offset, at, "Name%", nullptr);
    ASSERT_EQ(m_Batcher.texts.size(), 2u);
    EXPECT_TRUE(m_Batcher.texts[0].immediate);
    EXPECT_EQ(m_Batcher.texts[0].text, "7%");
    // The direct text takes the colour set by SetColor, as the call itself has no colour argument.
    EXPECT_EQ(m_Batcher.texts[0].colour, 0xFF010203u);
    EXPECT_EQ(m_Batcher.texts[0].format, 0x24u);
    EXPECT_TRUE(m_Batcher.texts[1].world);
    EXPECT_EQ(m_Batcher.texts[1].effects, 2u);
    EXPECT_EQ(m_Batcher.texts[1].text, "Name%");
}

TEST_F(FontClassTest, DeviceLossReachesEveryFace) {
    m_Fonts->OnLostDevice();
    m_Fonts->OnResetDevice();
    // The count is 1 although fourteen fonts exist, so it counts device events and not faces.
    EXPECT_EQ(m_Fonts->GetLostCalls(), 1);
    EXPECT_EQ(m_Fonts->GetResetCalls(), 1);
}

}  // namespace
