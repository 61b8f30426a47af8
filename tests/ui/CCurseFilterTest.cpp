/*
 * Writes scrambled word lists to a temporary folder, loads them into a CCurseFilter and checks
 * both its return values and the text that Check masks in place.
 */
#include <gtest/gtest.h>

#include "fixtures/CurseFileWriter.h"
#include "support/TempDir.h"
#include "ui/CCurseFilter.h"

namespace {

using testsupport::TempDir;
using testsupport::WriteCurseFile;

// The list is written with the filter's own shift, so Load can undo it.
std::string WriteList(const TempDir& dir, const std::vector<std::string>& words,
                      const std::string& sep = ",\r\n") {
    return dir.Write("data/curse.cdf", WriteCurseFile(words, sep, CCurseFilter::kScrambleShift));
}

struct CurseCase {
    std::vector<std::string> words;
    std::string text;
    // Tells whether something was masked and is not a count: "banana" loses three letters and
    // still gives 1.
    int found;
    std::string expected;
};

TEST(CCurseFilterTest, MasksListedWordsAcrossSeparators) {
    // The longest listed word wins, so "xa.b.cy" loses a, b and c while the dots stay. "abd" falls
    // back to "ab", and "aab" matches from its second letter.
    const CurseCase cases[] = {
        {{"ab", "abc"}, "xa.b.cy", 1, "x?.?.?y"},
        {{"ab", "abc"}, "abd", 1, "??d"},
        {{"ab", "abc"}, "ab", 1, "??"},
        {{"ab", "abc"}, "aab", 1, "a??"},
        {{"ab", "abc"}, "xyz", 0, "xyz"},
        {{"ab", "abc"}, "", 0, ""},
        {{"ab", "abc"}, "a b\tc", 1, "? ?\t?"},
        {{"ab", "abc"}, "a\rb", 0, "a\rb"},  // CR is no separator
        {{"a", "ab"}, "a", 0, "a"},
        {{"a", "ab"}, "xab", 1, "x??"},
        {{"a"}, "banana", 1, "b?n?n?"},
        // Code page 949: two Hangul syllables, spread out with a dot.
        {{"\xB9\xD9\xBA\xB8"}, "x\xB9\xD9.\xBA\xB8!", 1, "x?.?!"},
    };
    for (const CurseCase& c : cases) {
        TempDir dir;
        CCurseFilter filter;
        filter.SetCodePage(949);
        ASSERT_EQ(filter.Load(WriteList(dir, c.words)), 1);
        std::string text = c.text;
        EXPECT_EQ(filter.Check(text), c.found) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(CCurseFilterTest, LongTextsAreCheckedWhole) {
    TempDir dir;
    CCurseFilter filter;
    ASSERT_EQ(filter.Load(WriteList(dir, {"ab"})), 1);
    // The word starts at offset 600, so a check that stopped early would miss it.
    std::string text = std::string(600, 'x') + "ab";
    EXPECT_EQ(filter.Check(text), 1);
    EXPECT_EQ(text, std::string(600, 'x') + "??");
}

TEST(CCurseFilterTest, LoadOutcomes) {
    TempDir dir;
    CCurseFilter filter;
    EXPECT_EQ(CCurseFilter::GetInstance(), &filter);

    // A missing file counts as loaded and returns 1, whereas an empty file returns 0 and leaves
    // the filter unloaded.
    EXPECT_EQ(filter.Load(dir.Join("data/missing.cdf")), 1);
    EXPECT_TRUE(filter.IsLoaded());

    EXPECT_EQ(filter.Load(dir.Write("data/empty.cdf", "")), 0);
    EXPECT_FALSE(filter.IsLoaded());
    std::string text = "ab";
    EXPECT_EQ(filter.Check(text), 0);

    // A second load replaces the list; words end at a zero byte.
    std::string stored = WriteCurseFile({"ab"}, " ", CCurseFilter::kScrambleShift) + '\0' +
                         WriteCurseFile({"cd"}, " ", CCurseFilter::kScrambleShift);
    ASSERT_EQ(filter.Load(dir.Write("data/curse.cdf", stored)), 1);
    text = "ab cd";
    EXPECT_EQ(filter.Check(text), 1);
    EXPECT_EQ(text, "?? cd");
}

}  // namespace
