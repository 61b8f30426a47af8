// The developer console on a pseudo-terminal: the reader thread runs typed lines through the command
// list, printing is locked across threads, and closing never waits for a line that does not come.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/CDebugConsole.h"
#include "support/ConsolePty.h"

namespace {

class RecordingCommand final : public ShellCommand {
public:
    RecordingCommand() : ShellCommand("record", "records its words") {}
    int Execute(const std::vector<std::string>& words) override {
        runs.push_back(words);
        CDebugConsole::GetInstance()->Print("recorded %zu\n", words.size());
        return 0;
    }
    std::vector<std::vector<std::string>> runs;
};

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.Ok());
        CDebugConsole::Streams() = [this] { return std::pair<int, int>(pty.ConsoleFd(), pty.ConsoleFd()); };
        CShellCommandList::GetInstance()->Register(&record);
    }
    void TearDown() override {
        CShellCommandList::GetInstance()->Unregister(&record);
        CDebugConsole::Destroy();
        CDebugConsole::Streams() = nullptr;
    }
    testsupport::ConsolePty pty;
    RecordingCommand record;
};

TEST_F(ConsoleTest, TypedLinesRunTheirCommandsAndUnknownWordsAreNamed) {
    CDebugConsole* console = CDebugConsole::GetInstance();
    EXPECT_FALSE(console->Print("hidden\n")) << "a hidden console writes nothing";
    console->Show(1);
    pty.ReadUntil("ES>>");
    pty.Type("help\n");
    EXPECT_EQ(pty.ReadUntil("ES>>"),
              "Command List ======================================================\n"
              " 0 : exit_console\n 1 : help\n 2 : record\nES>>");
    pty.Type("Help\r\n");
    EXPECT_EQ(pty.ReadUntil("ES>>"), "Help is not registed command!\nES>>") << "names match case and all";
    pty.Type("  record a  b \n");
    EXPECT_EQ(pty.ReadUntil("ES>>"), "recorded 4\nES>>");
    ASSERT_EQ(record.runs.size(), 1u);
    EXPECT_EQ(record.runs[0], (std::vector<std::string>{"record", "a", "b", ""}))
        << "no empty first word; a final blank leaves an empty last word";
}

TEST_F(ConsoleTest, ExitConsoleHidesUntilShownAgain) {
    CDebugConsole* console = CDebugConsole::GetInstance();
    console->Show(1);
    pty.ReadUntil("ES>>");
    pty.Type("exit_console\n");
    for (int i = 0; i < 200 && console->IsVisible(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(console->IsVisible());
    EXPECT_EQ(pty.ReadUntil("ES>>", std::chrono::milliseconds(700)), "") << "no prompt while hidden";
    console->Show(256);
    EXPECT_FALSE(console->IsVisible()) << "only the low byte counts";
    console->Show(1);
    EXPECT_EQ(pty.ReadUntil("ES>>"), "ES>>");
}

TEST_F(ConsoleTest, ClosingWhileTheReaderWaitsForALineReturnsAtOnce) {
    CDebugConsole::GetInstance()->Show(1);
    pty.ReadUntil("ES>>");
    const auto start = std::chrono::steady_clock::now();
    CDebugConsole::Destroy();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(CDebugConsole::Exists());
}

TEST_F(ConsoleTest, PrintsFromSeveralThreadsKeepTheirLinesWhole) {
    CDebugConsole* console = CDebugConsole::GetInstance();
    console->Show(1);
    pty.ReadUntil("ES>>");
    const std::string a(300, 'a'), b(300, 'b');
    std::string out;
    std::thread reader(
        [&] { out = pty.ReadUntil("END\n", std::chrono::seconds(20)); });  // the pty holds little
    std::thread other([&] {
        for (int i = 0; i < 50; ++i) console->Print("%s\n", b.c_str());
    });
    for (int i = 0; i < 50; ++i) console->Print("%s\n", a.c_str());
    other.join();
    console->Print("END\n");
    reader.join();
    int lines = 0;
    for (size_t at = 0, next; (next = out.find('\n', at)) != std::string::npos; at = next + 1) {
        const std::string line = out.substr(at, next - at);
        if (line == "END") break;
        EXPECT_TRUE(line == a || line == b) << line.substr(0, 40);
        ++lines;
    }
    EXPECT_EQ(lines, 100);
}

}  // namespace
