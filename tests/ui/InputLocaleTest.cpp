/*
 * Checks how the keyboard layout decides language, code page and input method, and how candidates
 * and reading text are converted for it. OnInputLanguageChange sets the locale that later calls
 * use, so it comes first in most tests. Notices are passed to the locale directly here, without a
 * Pump.
 */
#include <cstring>
#include <vector>

#include "ui/UiInputTestSupport.h"

namespace {

class InputLocaleTest : public uitest::InputFixture {};

TEST_F(InputLocaleTest, LayoutsGiveLanguageAndCodePage) {
    struct Case {
        ime::HKL layout;
        uint16_t primary;
        uint16_t codePage;
    } cases[] = {
        {0x04120412, 0x12, 949},  {0x04110411, 0x11, 932},  {0xE0080404, 0x04, 950},  {0xE00E0804, 0x04, 936},
        {0x04090409, 0x09, 1252}, {0x04190419, 0x19, 1252}, {0x04080408, 0x08, 1253}, {0x041E041E, 0x1E, 874},
    };
    InputLocale& locale = GetInputLocale();
    for (const Case& c : cases) {
        locale.OnInputLanguageChange(m_Main, 0, static_cast<LPARAM>(c.layout));
        EXPECT_EQ(locale.GetPrimaryLanguage(), c.primary) << std::hex << c.layout;
        EXPECT_EQ(locale.GetCodePage(), c.codePage) << std::hex << c.layout;
        EXPECT_EQ(locale.GetImeId(), 0u);
    }
    EXPECT_EQ(LanguageToCharset(0x0C04), 0) << "Chinese of another sub-language";
    EXPECT_EQ(CharsetToCodePage(204), 1252u);
}

TEST_F(InputLocaleTest, KnownChineseInputMethodsAreIdentifiedByFileAndVersion) {
    // Starts non-zero so that the checks show it is written.
    uint32_t flags = 7;
    // Traditional Chinese 6.0 without the reading export: known file, accepted version.
    EXPECT_EQ(InputLocale::IdentifyImeFrom(0xE0080404, "tintlgnt.ime", false, 0x00060000, 0x12345678, &flags),
              0x06000404u);
    EXPECT_EQ(flags, 0x5678u);
    EXPECT_EQ(InputLocale::IdentifyImeFrom(0xE0080404, "TINTLGNT.IME", false, 0x00050003, 0, &flags), 0u);
    EXPECT_EQ(InputLocale::IdentifyImeFrom(0xE0080404, "OTHER.IME", false, 0x00060000, 0, &flags), 0u);
    // With the reading export an unlisted file is accepted; the line above refuses the same file
    // without it.
    EXPECT_EQ(InputLocale::IdentifyImeFrom(0xE0080404, "OTHER.IME", true, 0x00070001, 0, &flags),
              0x07010404u);
    EXPECT_EQ(InputLocale::IdentifyImeFrom(0xE00E0804, "MSSCIPYA.IME", false, 0x00050003, 0, &flags),
              0x05030804u);
    // A Korean layout gives 0 even with a known file and the export.
    EXPECT_EQ(InputLocale::IdentifyImeFrom(0x04120412, "TINTLGNT.IME", true, 0x00060000, 0, &flags), 0u);
    EXPECT_EQ(flags, 0u);
}

TEST_F(InputLocaleTest, CandidatesAndReadingStringInTheLocalesCodePage) {
    InputLocale& locale = GetInputLocale();
    locale.OnInputLanguageChange(m_Main, 0, 0x04110411);
    ime::CandidateState state;
    state.candidates = {"\xE6\xBC\xA2", "\xE6\x84\x9F"};
    state.selection = 1;
    state.pageStart = 0;
    state.pageSize = 9;
    ime::SetCandidates(state);
    // SetCandidates changes only the input method; the locale copies the list when it gets the
    // notice.
    locale.OnImeNotify(m_Main, ime::IMN_CHANGECANDIDATE, 0);
    EXPECT_EQ(locale.GetCandidateCount(), 2u);
    EXPECT_EQ(locale.GetCandidateSelection(), 1u);
    EXPECT_EQ(locale.GetCandidatePageSize(), 9u);
    char buffer[8] = {};
    EXPECT_EQ(locale.GetCandidate(0, buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer, 2), "\x8a\xbf") << "code page 932";
    // The character needs two bytes, and half of one is never written.
    EXPECT_EQ(locale.GetCandidate(0, buffer, 1), 0) << "too small";
    EXPECT_EQ(locale.GetCandidate(2, buffer, sizeof buffer), 0) << "past the count";

    locale.OnInputLanguageChange(m_Main, 0, 0xE0080404);
    locale.SetReadingStringForTesting(u"\u3105");  // a phonetic symbol, two bytes in code page 950
    // A null buffer asks for the length needed.
    EXPECT_EQ(locale.GetReadingString(nullptr, 0), 2);
    EXPECT_EQ(locale.GetReadingString(buffer, 1), 0);

    locale.OnImeNotify(m_Main, ime::IMN_CLOSECANDIDATE, 0);
    EXPECT_EQ(locale.GetCandidateCount(), 0u);
    EXPECT_EQ(locale.GetCandidate(0, buffer, sizeof buffer), 0);
    EXPECT_FALSE(m_Ime->IsCandidateShown());
}

TEST_F(InputLocaleTest, WideToMultiByteReportsNeedAndRefusesSmallBuffers) {
    const uint16_t text[] = {0xD55C, 'a'};
    EXPECT_EQ(WideToMultiByte(949, text, 2, nullptr, 0), 3);
    char out[4] = {};
    // Three bytes are needed, so two give 0 instead of a shortened text. Exactly three are enough,
    // since no terminator is counted.
    EXPECT_EQ(WideToMultiByte(949, text, 2, out, 2), 0);
    EXPECT_EQ(WideToMultiByte(949, text, 2, out, 3), 3);
    EXPECT_EQ(std::string(out, 3),
              "\xC7\xD1"
              "a");
}

TEST_F(InputLocaleTest, IndicatorFollowsLanguageAndOpenStatus) {
    InputLocale& locale = GetInputLocale();
    locale.OnInputLanguageChange(m_Main, 0, 0x04120412);
    EXPECT_FALSE(locale.GetIndicatorFlag());
    EXPECT_EQ(locale.GetImeState(), 1);
    ime::SetOpenStatus(false, 0);
    // The locale learns of the closed state through this notice, and a Korean layout then goes
    // from 1 to 0.
    locale.OnImeNotify(m_Main, ime::IMN_SETOPENSTATUS, 0);
    EXPECT_EQ(locale.GetImeState(), 0);
    locale.OnInputLanguageChange(m_Main, 0, 0xE0080404);
    EXPECT_TRUE(locale.GetIndicatorFlag());
    // The input method is still closed from above, yet the Chinese layout gives 2, not 0.
    EXPECT_EQ(locale.GetImeState(), 2) << "Chinese without native conversion: alphanumeric";
    locale.OnInputLanguageChange(m_Main, 0, 0x04090409);
    EXPECT_EQ(locale.GetImeState(), 0);
}

}  // namespace
