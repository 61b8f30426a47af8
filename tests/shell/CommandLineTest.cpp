/*
 * Feeds launcher arguments to the parser and compares both of its outputs: the returned result and
 * the settings it fills in. A table covers arguments of ordinary length, and a separate test
 * covers one that exceeds the parser's buffer and is reported in the log.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "shell/LaunchCommandLine.h"
#include "shell/ProductConstants.h"

namespace {

// One row of the table: the argument, then the expected token count, settings and nation check.
struct Case {
    const char* name;
    std::string argument;
    bool absent;  // no argument at all
    int tokens;
    std::string address;
    int video;
    int listMode;
    int notInfoSite;
    bool nationValid;
};

std::string Repeat(char c, size_t n) {
    return std::string(n, c);
}

TEST(CommandLineTest, LauncherArgumentTable) {
    const std::string partner = kPartnerKeyword;
    // Lowers every second character, so the keyword matches only if letter case is ignored.
    std::string mixedPartner = partner;
    for (size_t i = 0; i < mixedPartner.size(); i += 2)
        mixedPartner[i] = static_cast<char>(std::tolower(mixedPartner[i]));
    const std::string address127 = "http://" + Repeat('a', 120);
    const std::string address128 = "http://" + Repeat('a', 121);
    const Case cases[] = {
        {"no argument", "", true, 0, "", 0, 0, 0, true},
        {"only separators", "&&&", false, 0, "", 0, 0, 0, true},
        {"address only", "http://login.example/", false, 1, "http://login.example", 0, 0, 1, true},
        {"one slash removed", "http://login.example//", false, 1, "http://login.example/", 0, 0, 1, true},
        {"all four, nation in lower case", "http://login.example/&0&kr&1", false, 4, "http://login.example",
         0, 1, 1, true},
        {"another nation", "http://login.example&1&JP", false, 3, "http://login.example", 1, 0, 1, false},
        {"nation absent counts as KR", "http://login.example&1", false, 2, "http://login.example", 1, 0, 1,
         true},
        {"empty tokens skipped", "http://login.example&&1&&Kr", false, 3, "http://login.example", 1, 0, 1,
         true},
        {"later tokens mean nothing", "a&0&KR&2&9&x", false, 6, "a", 0, 2, 1, true},
        {"non-numbers read as 0", "a&video&KR&list", false, 4, "a", 0, 0, 1, true},
        {"numbers read as far as they go", "a& 7x&KR&-3", false, 4, "a", 7, -3, 1, true},
        {"huge numbers clamp", "a&99999999999&KR&-99999999999", false, 4, "a", 2147483647, -2147483647 - 1, 1,
         true},
        {"partner keyword", partner, false, 1, kDefaultLoginAddress, 0, 1, 1, true},
        {"partner keyword in any case", mixedPartner + "&1", false, 2, kDefaultLoginAddress, 1, 1, 1, true},
        {"fourth token overrides the partner's list mode", partner + "&0&KR&0", false, 4,
         kDefaultLoginAddress, 0, 0, 1, true},
        {"information site", kInfoSiteAddress, false, 1, kInfoSiteAddress, 0, 0, 0, true},
        {"information site with its slash", std::string(kInfoSiteAddress) + "/", false, 1, kInfoSiteAddress,
         0, 0, 0, true},
        {"127 characters are used", address127, false, 1, address127, 0, 0, 1, true},
        {"128 characters are ignored", address128 + "&1&KR&1", false, 4, "", 1, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientLaunchSettings settings;
        // The nation token is compared with this value, so "kr" passes and "JP" does not.
        settings.m_Nation = "KR";
        // An absent argument is passed as a null pointer, which is a different input from an empty
        // string.
        LaunchCommandLine result = ParseLaunchCommandLine(c.absent ? nullptr : c.argument.c_str(), settings);
        EXPECT_EQ(result.m_TokenCount, c.tokens);
        EXPECT_EQ(settings.m_LoginAddress, c.address);
        EXPECT_EQ(settings.m_VideoFlag, c.video);
        EXPECT_EQ(settings.m_ServerListMode, c.listMode);
        EXPECT_EQ(settings.m_NotInfoSite, c.notInfoSite);
        EXPECT_EQ(result.m_NationValid, c.nationValid);
        EXPECT_FALSE(result.m_Truncated);
    }
}

TEST(CommandLineTest, OverlongArgumentIsCutAndSaidSo) {
    std::vector<std::string> lines;
    SetClientLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
    SetClientLogToStderr(false);

    // The nation token lies past the first 1023 characters, so it is never seen.
    std::string argument = Repeat('x', 1020) + "&1&JP&5";
    ClientLaunchSettings settings;
    settings.m_Nation = "KR";
    LaunchCommandLine result = ParseLaunchCommandLine(argument.c_str(), settings);

    // The sink writes into a local vector, so it is removed before the checks, where a failing
    // ASSERT would leave the function early.
    SetClientLogSink(nullptr);
    SetClientLogToStderr(true);
    EXPECT_TRUE(result.m_Truncated);
    EXPECT_EQ(result.m_TokenCount, 2);
    // The address that survives the cut still has 1020 characters, over the 127 allowed, so it is
    // ignored and gets a log line of its own.
    EXPECT_EQ(settings.m_LoginAddress, "");
    EXPECT_EQ(settings.m_VideoFlag, 1);
    EXPECT_EQ(settings.m_ServerListMode, 0);
    EXPECT_TRUE(result.m_NationValid);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("1027 characters"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("login address"), std::string::npos) << lines[1];
}

}  // namespace
