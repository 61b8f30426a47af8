#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <vector>

#include "ZeravVersion.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/CommandLine.h"
#include "platform/win32/Crt.h"
#include "platform/win32/Version.h"

namespace {

TEST(Win32TextTest, CodePage949ConvertsBothWays) {
    const std::string cp949 = "\xC7\xD1\xB1\xDB abc";  // "한글 abc"
    EXPECT_EQ(win32::CodePageToUtf8(cp949), "한글 abc");
    EXPECT_EQ(win32::Utf8ToCodePage("한글 abc"), cp949);
    // A lead byte without its trail, and a character 949 does not have.
    EXPECT_EQ(win32::CodePageToUtf8("a\xC7"), "a?");
    EXPECT_EQ(win32::Utf8ToCodePage("x\xF0\x9F\x98\x80y"), "x?y");
    EXPECT_EQ(win32::CodePageToUtf8("plain", 12345), "plain");
}

// An unmapped pair at the very end of the text (the converter steps over it itself): one '?', and no
// step past the end (a read of the whole address space under the old code).
TEST(Win32TextTest, AnUnmappedPairAtTheEndIsOneQuestionMark) {
    EXPECT_EQ(win32::CodePageToUtf8("a\xA2\xE8"), "a?");
    EXPECT_EQ(win32::CodePageToUtf8("\xA2\xE8"), "?");
    wchar_t wide[8] = {};
    ASSERT_EQ(win32::MultiByteToWideChar(win32::CP_KOREAN, 0, "a\xA2\xE8", 3, wide, 8), 2);
    EXPECT_EQ(wide[0], L'a');
    EXPECT_EQ(wide[1], L'?');
}

// The output must hold the characters, not the bytes; plain bytes convert alike in every code page.
TEST(Win32TextTest, WideConversionFitsCharactersNotBytes) {
    const char korean[] = "\xC7\xD1\xB1\xDB";  // "한글": 5 bytes with the terminator, 3 units
    wchar_t out[8] = {};
    EXPECT_EQ(win32::MultiByteToWideChar(win32::CP_KOREAN, 0, korean, -1, out, 3), 3);
    EXPECT_EQ(std::wstring(out), L"한글");
    EXPECT_EQ(win32::MultiByteToWideChar(win32::CP_KOREAN, 0, korean, -1, out, 2), 0);
    EXPECT_EQ(win32::MultiByteToWideChar(win32::CP_KOREAN, 0, korean, -1, nullptr, 0), 3);
    for (UINT codePage : {0u, 949u, 932u, 1252u, 65001u}) {
        SCOPED_TRACE(codePage);
        std::fill(std::begin(out), std::end(out), L'x');
        EXPECT_EQ(win32::MultiByteToWideChar(codePage, 0, "a b", -1, out, 4), 4);
        EXPECT_EQ(std::wstring(out), L"a b");
        EXPECT_EQ(win32::MultiByteToWideChar(codePage, 0, "a b", -1, out, 3), 0);
        EXPECT_EQ(win32::MultiByteToWideChar(codePage, 0, "a b", 3, nullptr, 0), 3);
        EXPECT_EQ(win32::MultiByteToWideChar(codePage, 0, "a\0b", 3, out, 8), 3);  // a terminator inside
        EXPECT_EQ(out[2], L'b');
    }
}

TEST(Win32TextTest, CrtHelpersBehaveAsTheWindowsRuntime) {
    const struct {
        const char* text;
        int value;
    } numbers[] = {{"42", 42},
                   {"  -17xyz", -17},
                   {"+8", 8},
                   {"abc", 0},
                   {"", 0},
                   {"- 1", 0},
                   {"2147483647", INT_MAX},
                   {"2147483648", INT_MAX},
                   {"-2147483648", INT_MIN},
                   {"-99999999999999999999", INT_MIN}};
    for (const auto& n : numbers) EXPECT_EQ(win32::CrtAtoi(n.text), n.value) << n.text;

    EXPECT_EQ(win32::CrtStricmp("KR", "kr"), 0);
    EXPECT_LT(win32::CrtStricmp("a", "B"), 0);
    EXPECT_GT(win32::CrtStricmp("ab", "A"), 0);
    EXPECT_FALSE(win32::EqualsIgnoreCase("KR", "KR "));

    win32::CrtSrand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected) EXPECT_EQ(win32::CrtRand(), e);
}

TEST(Win32TextTest, ProcessArgumentsAndVersion) {
    const char* argv[] = {"zerav", "a&b", "c"};
    win32::SetProcessArguments(3, argv);
    EXPECT_EQ(win32::ProcessArgumentCount(), 3);
    EXPECT_STREQ(win32::ProcessArgument(1), "a&b");
    EXPECT_EQ(win32::ProcessArgument(3), nullptr);
    EXPECT_EQ(win32::ProcessArgument(-1), nullptr);
    EXPECT_EQ(win32::GetCommandLine(), "a&b c");

    win32::FileVersion version;
    ASSERT_TRUE(win32::GetModuleFileVersion(&version));
    EXPECT_EQ(version.fileVersionMS, (DWORD{ZERAV_VERSION_MAJOR} << 16) | ZERAV_VERSION_MINOR);
    EXPECT_EQ(version.fileVersionLS, (DWORD{ZERAV_VERSION_PATCH} << 16) | ZERAV_VERSION_TWEAK);
}

// The program's options stand before the launcher's line and leave it as the launcher passed it.
TEST(Win32TextTest, ClientOptionsComeBeforeTheLauncherLine) {
    const std::string line = "https://login.zerav.example&0&KR&0";
    struct Case {
        std::vector<const char*> argv;
        std::string data;
        bool help, version, report;
        std::vector<std::string> left;  // after the program's name
        bool error;
    } cases[] = {
        {{"zerav", line.c_str()}, "", false, false, false, {line}, false},
        {{"zerav", "--data", "/games/z", line.c_str()}, "/games/z", false, false, false, {line}, false},
        {{"zerav", "--data=/games/z", "--wiring-report", line.c_str()},
         "/games/z",
         false,
         false,
         true,
         {line},
         false},
        // After the launcher's line nothing is ours but the old report switch; a blank line stays a line.
        {{"zerav", line.c_str(), "--data", "x"}, "", false, false, false, {line, "--data", "x"}, false},
        {{"zerav", line.c_str(), "--wiring-report"}, "", false, false, true, {line}, false},
        {{"zerav", "--", "--data"}, "", false, false, false, {"--data"}, false},
        {{"zerav", "--help"}, "", true, false, false, {}, false},
        {{"zerav", "-h", "--version"}, "", true, true, false, {}, false},
        {{"zerav", ""}, "", false, false, false, {""}, false},
        {{"zerav", "--data"}, "", false, false, false, {}, true},
        {{"zerav", "--data="}, "", false, false, false, {}, true},
        {{"zerav", "--date", "/games/z"}, "", false, false, false, {}, true},
    };
    for (const Case& c : cases) {
        const win32::ClientOptions options =
            win32::ParseClientOptions(static_cast<int>(c.argv.size()), c.argv.data());
        const std::string name = c.argv.size() > 1 ? c.argv[1] : "";
        EXPECT_EQ(!options.error.empty(), c.error) << name << ": " << options.error;
        if (c.error) continue;
        EXPECT_EQ(options.dataFolder, c.data) << name;
        EXPECT_EQ(options.help, c.help) << name;
        EXPECT_EQ(options.version, c.version) << name;
        EXPECT_EQ(options.wiringReport, c.report) << name;
        ASSERT_FALSE(options.arguments.empty());
        EXPECT_STREQ(options.arguments[0], "zerav");
        std::vector<std::string> left(options.arguments.begin() + 1, options.arguments.end());
        EXPECT_EQ(left, c.left) << name;
    }
}

TEST(Win32CrtTest, LocalTimeFailsOutsideTheRuntimesRange) {
    std::tm t{};
    EXPECT_FALSE(win32::CrtLocalTime(-1, &t));
    EXPECT_FALSE(win32::CrtLocalTime(32535216000LL, &t));
    EXPECT_FALSE(win32::CrtLocalTime(0, nullptr));
    ASSERT_TRUE(win32::CrtLocalTime(86400 * 365, &t));
    // The turn of 1970 to 1971 in UTC; the local zone may be on either side.
    EXPECT_TRUE(t.tm_year == 70 || t.tm_year == 71);
    EXPECT_TRUE(win32::CrtLocalTime(32535215999LL - 86400, &t));
    EXPECT_EQ(t.tm_year + 1900, 3000);
}

}  // namespace
