/*
 * Checks the wildcard matcher on fixed pattern and name pairs, then runs the folder search on a
 * real temporary tree, where case, separators and folders also come into play.
 */
#include <gtest/gtest.h>

#include "platform/win32/FindFiles.h"
#include "support/TempDir.h"

using testsupport::TempDir;

TEST(FindFiles, NamePatternsMatchIgnoringCase) {
    // "a?c*" wants exactly one character between a and c, so "ABCdef" matches and "ac" does not.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.gbf", "fire.gbf", true},  {"*.gbf", "FIRE.GBF", true},
        {"*.gbf", ".gbf", true},      {"*.gbf", "fire.gbf.bak", false},
        {"*.gbf", "fire.gb", false},  {"a?c*", "ABCdef", true},
        {"a?c*", "ac", false},        {"*a*b*", "xxaxxbxx", true},
        {"*a*b", "xxaxxbxxc", false}, {"*", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(win32::MatchFileName(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(FindFiles, ListsMatchingRegularFilesOfAWindowsStyleFolder) {
    TempDir dir;
    dir.Write("Model/Effect/Bin/Ring.GBF", "x");
    dir.Write("Model/Effect/Bin/fire.gbf", "x");
    dir.Write("Model/Effect/Bin/fire.gbf.bak", "x");
    dir.Write("Model/Effect/Bin/inside.gbf/deeper.gbf", "x");
    // Starts filled, so the comparison proves that old entries are dropped and not appended to.
    std::vector<std::string> names{"left over"};
    // The folder inside.gbf fits the pattern but is neither listed nor entered.
    ASSERT_TRUE(win32::FindFiles(dir.Path() + "\\model\\effect\\bin\\*.gbf", names));
    EXPECT_EQ(names, (std::vector<std::string>{"Ring.GBF", "fire.gbf"}));
    // A failed search must empty the list too.
    EXPECT_FALSE(win32::FindFiles(dir.Path() + "\\model\\missing\\*.gbf", names));
    EXPECT_TRUE(names.empty());
}
