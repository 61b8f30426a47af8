// Crash capture in a forked child that crashes: one dump, one mail to a loopback mail server carrying
// it, and the process still ends by its signal. The reporter is the real program, started as the
// client starts it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/CrashCapture.h"
#include "support/LoopbackSmtpServer.h"
#include "support/TempDir.h"

// The build passes the reporter built beside the tests; a compile on its own looks for it on the path.
#ifndef ZERAV_CRASH_REPORTER
#define ZERAV_CRASH_REPORTER "zerav-crash-reporter"
#endif

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

win32::CrashReportSettings Settings(const std::string& dump, uint16_t port) {
    win32::CrashReportSettings s;
    s.dumpPath = dump;
    s.reporterPath = ZERAV_CRASH_REPORTER;
    s.mailServer = "127.0.0.1";
    s.mailPort = port;
    s.greetingHost = "test-host";
    s.sender = "client@zerav.example";
    s.recipients = " crash@zerav.example,, dev@zerav.example";
    return s;
}

// Runs `crash` in a forked child with the capture installed; the child's wait status.
template <typename Crash>
int CrashInChild(const win32::CrashReportSettings& settings, Crash crash) {
    const pid_t child = fork();
    if (child == 0) {
        if (!win32::InstallCrashCapture(settings)) _exit(3);
        crash();
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// The handler that was there before decides how the child ends: the signal's default action, or a
// sanitizer's report and exit in checked builds. Either way it did not run on (exit codes 3 and 4).
bool EndedByTheCrash(int status, int signal) {
    if (WIFSIGNALED(status)) return WTERMSIG(status) == signal;
    return WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3 &&
           WEXITSTATUS(status) != 4;
}

void Fault() {
    volatile int* nowhere = reinterpret_cast<volatile int*>(0x10);
    *nowhere = 1;
}

const std::string kHeaderStart = "From: <client@zerav.example>\r\nSubject: Exception (127.0.0.1)\r\n\r\n\r\n";

TEST(CrashCapture, ACrashingChildMailsOneDumpAndStillEndsByItsSignal) {
    testsupport::LoopbackSmtpServer server;
    testsupport::TempDir dir;
    const std::string dump = dir.Join("zvmini.dmp");
    const int status = CrashInChild(Settings(dump, server.Port()), Fault);
    ASSERT_TRUE(EndedByTheCrash(status, SIGSEGV)) << status;
    ASSERT_TRUE(server.WaitForConnections(1));
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    const auto& mail = mails[0];
    EXPECT_EQ(mail.commands, (std::vector<std::string>{"HELO test-host", "MAIL From: <client@zerav.example>",
                                                       "RCPT To: <crash@zerav.example>",
                                                       "RCPT To: <dev@zerav.example>", "DATA", "QUIT"}));
    ASSERT_TRUE(mail.complete);
    ASSERT_EQ(mail.data.compare(0, kHeaderStart.size(), kHeaderStart), 0) << mail.data.substr(0, 80);
    ASSERT_GE(mail.data.size(), kHeaderStart.size() + 2);
    const std::string body =
        mail.data.substr(kHeaderStart.size(), mail.data.size() - kHeaderStart.size() - 2);
    win32::CrashDump parsed;
    ASSERT_TRUE(win32::ReadCrashDump(std::vector<uint8_t>(body.begin(), body.end()), &parsed));
    EXPECT_EQ(parsed.signal, static_cast<uint32_t>(SIGSEGV));
    EXPECT_EQ(parsed.faultAddress, 0x10u);
    EXPECT_NE(parsed.instructionPointer, 0u);
    EXPECT_FALSE(parsed.frames.empty());
    EXPECT_FALSE(parsed.stack.empty());
    EXPECT_FALSE(Exists(dump)) << "a dump that was mailed is deleted";
}

TEST(CrashCapture, TwoThreadsCrashingTogetherGiveOneReport) {
    testsupport::LoopbackSmtpServer server;
    testsupport::TempDir dir;
    const int status = CrashInChild(Settings(dir.Join("zvmini.dmp"), server.Port()), [] {
        std::thread other([] { std::raise(SIGBUS); });
        std::raise(SIGFPE);
        other.join();
    });
    ASSERT_TRUE(WIFSIGNALED(status) || EndedByTheCrash(status, 0)) << status;
    ASSERT_TRUE(server.WaitForConnections(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(server.Mails().size(), 1u);
}

TEST(CrashCapture, WithoutAMailServerTheDumpStaysAndNothingIsSent) {
    testsupport::LoopbackSmtpServer server;
    testsupport::TempDir dir;
    win32::CrashReportSettings settings = Settings(dir.Join("zvmini.dmp"), server.Port());
    settings.mailServer.clear();
    const int status = CrashInChild(settings, [] { std::abort(); });
    ASSERT_TRUE(EndedByTheCrash(status, SIGABRT)) << status;
    win32::CrashDump parsed;
    ASSERT_TRUE(win32::ReadCrashDump(ReadFile(dir.Join("zvmini.dmp")), &parsed));
    EXPECT_EQ(parsed.signal, static_cast<uint32_t>(SIGABRT));
    EXPECT_FALSE(server.WaitForConnections(1, std::chrono::milliseconds(200)));
}

TEST(CrashCapture, AMailThatCannotCarryItsDumpIsAFailure) {
    testsupport::LoopbackSmtpServer server;
    testsupport::TempDir dir;
    const std::string missing = dir.Join("none.dmp");
    EXPECT_FALSE(win32::MailCrashDump("127.0.0.1", server.Port(), "h", "a@b", "c@d", missing));
    std::string port = std::to_string(server.Port());
    std::vector<std::string> args = {"reporter", missing, "127.0.0.1", port, "h", "a@b", "c@d"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    EXPECT_EQ(win32::RunCrashReporter(static_cast<int>(argv.size()), argv.data()), 1);
    EXPECT_FALSE(server.WaitForConnections(1, std::chrono::milliseconds(200))) << "no mail without its dump";

    // A refused recipient: no mail, and the dump is kept for another try.
    const std::string dump = dir.Join("kept.dmp");
    std::ofstream(dump) << "dump\r\n.line";
    server.Refuse("RCPT", "550 no such user");
    EXPECT_FALSE(win32::MailCrashDump("127.0.0.1", server.Port(), "h", "a@b", "c@d", dump));
    EXPECT_TRUE(Exists(dump));
}

TEST(CrashCapture, ADumpWithCountsBeyondItsBytesIsRefused) {
    std::vector<uint8_t> bytes(56, 0);
    std::copy(std::begin(win32::CrashDump::kMagic), std::end(win32::CrashDump::kMagic), bytes.begin());
    win32::CrashDump parsed;
    EXPECT_TRUE(win32::ReadCrashDump(bytes, &parsed));
    bytes[48] = 1;  // one frame that is not there
    EXPECT_FALSE(win32::ReadCrashDump(bytes, &parsed));
    bytes[48] = 0;
    bytes[55] = 0x80;  // a stack far beyond the limit
    EXPECT_FALSE(win32::ReadCrashDump(bytes, &parsed));
}

}  // namespace
