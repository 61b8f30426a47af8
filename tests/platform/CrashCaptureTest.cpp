// Crash capture in a forked child that crashes: one dump, one bug report to a loopback report page
// naming it, and the process still ends by its signal; a buffer overrun mails its dump to a loopback
// mail server, shows its box and ends with 1. The reporter is the real program, started as the client
// starts it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/CrashCapture.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Thread.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackSmtpServer.h"
#include "support/TempDir.h"

// The build passes the reporter built beside the tests; a compile on its own looks for it on the path.
#ifndef ZERAV_CRASH_REPORTER
#define ZERAV_CRASH_REPORTER "zerav-crash-reporter"
#endif

extern "C" void __stack_chk_fail();

namespace {

using testsupport::LoopbackHttpServer;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    const std::string text = ReadText(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// A client folder: config.cfg naming the report page, the dump beside it.
struct ClientFolder {
    testsupport::TempDir dir;
    std::string dump = dir.Join("zvmini.dmp");
    std::string config = dir.Join("config.cfg");

    explicit ClientFolder(const std::string& reportHost) {
        std::ofstream(config) << "setvariable bugreport_host " << reportHost << "\n";
    }
    win32::CrashReportSettings Settings() const {
        win32::CrashReportSettings s;
        s.dumpPath = dump;
        s.reporterPath = ZERAV_CRASH_REPORTER;
        s.configPath = config;
        return s;
    }
};

win32::CrashReportSettings MailSettings(const std::string& dump, uint16_t port) {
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

// Runs `crash` in a forked child with the capture installed and the crash context set; the child's
// wait status.
template <typename Crash>
int CrashInChild(const win32::CrashReportSettings& settings, Crash crash) {
    const pid_t child = fork();
    if (child == 0) {
        if (!win32::InstallCrashCapture(settings)) _exit(3);
        win32::SetCrashReportContext(
            std::string("zerav\0"
                        "1,0,0,7\0"
                        "Test Server\0"
                        "sysinfo\0",
                        28));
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

int Recurse(int depth) {
    if (depth == std::numeric_limits<int>::max()) return 0;
    volatile char pad[2048];
    pad[0] = static_cast<char>(depth);
    return Recurse(depth + 1) + pad[0];
}

std::string FormValue(const std::string& form, const std::string& name) {
    const std::string key = name + "=";
    for (size_t at = 0; at < form.size();) {
        const size_t end = std::min(form.find('&', at), form.size());
        if (form.compare(at, key.size(), key) == 0) {
            std::string value;
            for (size_t i = at + key.size(); i < end; ++i) {
                if (form[i] == '%' && i + 2 < end) {
                    value.push_back(static_cast<char>(std::stoi(form.substr(i + 1, 2), nullptr, 16)));
                    i += 2;
                } else {
                    value.push_back(form[i]);
                }
            }
            return value;
        }
        at = end + 1;
    }
    return "<none>";
}

std::vector<LoopbackHttpServer::Request> WaitForPosts(const LoopbackHttpServer& server, size_t count) {
    for (int waited = 0; waited < 10000; waited += 20) {
        auto requests = server.Requests();
        if (requests.size() >= count) return requests;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return server.Requests();
}

const std::string kHeaderStart = "From: <client@zerav.example>\r\nSubject: Exception (127.0.0.1)\r\n\r\n\r\n";

TEST(CrashCapture, ACrashingChildReportsOneDumpAndStillEndsByItsSignal) {
    LoopbackHttpServer server;
    ClientFolder folder(server.BaseUrl());
    const int status = CrashInChild(folder.Settings(), Fault);
    ASSERT_TRUE(EndedByTheCrash(status, SIGSEGV)) << status;
    const auto posts = WaitForPosts(server, 1);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Path(), "/closebeta/bug_report/zerav_report.asp");
    const std::string& form = posts[0].body;
    const std::string subject = FormValue(form, "subject");
    // "minidump CCCC:AAAAAAAA (1)": the code segment and the faulting instruction, numbered.
    EXPECT_EQ(subject.rfind("minidump ", 0), 0u) << subject;
    EXPECT_EQ(subject.find(':'), 13u) << subject;
    EXPECT_EQ(subject.substr(subject.size() - 4), " (1)") << subject;
    EXPECT_EQ(FormValue(form, "body"), "mini");
    EXPECT_EQ(FormValue(form, "keycode"), "00000000");
    EXPECT_EQ(FormValue(form, "Servername"), "Test Server");
    EXPECT_EQ(FormValue(form, "version"), "1,0,0,7");
    EXPECT_NE(FormValue(form, "dumpfile"), "") << "the dump goes with the report";
    win32::CrashDump parsed;
    ASSERT_TRUE(win32::ReadCrashDump(ReadFile(folder.dump), &parsed));
    EXPECT_EQ(parsed.signal, static_cast<uint32_t>(SIGSEGV));
    EXPECT_EQ(parsed.faultAddress, 0x10u);
    EXPECT_NE(parsed.instructionPointer, 0u);
    EXPECT_FALSE(parsed.frames.empty());
    EXPECT_FALSE(parsed.stack.empty());
}

TEST(CrashCapture, TwoThreadsCrashingTogetherGiveOneReport) {
    LoopbackHttpServer server;
    ClientFolder folder(server.BaseUrl());
    const int status = CrashInChild(folder.Settings(), [] {
        std::thread other([] { std::raise(SIGBUS); });
        std::raise(SIGFPE);
        other.join();
    });
    ASSERT_TRUE(WIFSIGNALED(status) || EndedByTheCrash(status, 0)) << status;
    ASSERT_EQ(WaitForPosts(server, 1).size(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(server.Requests().size(), 1u);
}

// Each thread the client starts has its own signal stack: an overflow on one is still captured. The
// address sanitizer gives every thread a signal stack of its own, which would hide a thread without one:
// the crashing child is this test program started again without them.
TEST(CrashCapture, AStackOverflowOnAClientThreadIsReported) {
    if (const char* folder = std::getenv("ZERAV_OVERFLOW_FOLDER")) {
        win32::CrashReportSettings settings;
        settings.dumpPath = std::string(folder) + "/zvmini.dmp";
        settings.configPath = std::string(folder) + "/config.cfg";
        settings.reporterPath = ZERAV_CRASH_REPORTER;
        if (!win32::InstallCrashCapture(settings)) _exit(3);
        std::thread worker = win32::StartThread([] { Recurse(0); });
        worker.join();
        _exit(4);
    }
    LoopbackHttpServer server;
    ClientFolder folder(server.BaseUrl());
    const pid_t child = fork();
    if (child == 0) {
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(sanitizer ? sanitizer : "") + ":use_sigaltstack=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        setenv("ZERAV_OVERFLOW_FOLDER", folder.dir.Path().c_str(), 1);
        execl("/proc/self/exe", "platform_tests",
              "--gtest_filter=CrashCapture.AStackOverflowOnAClientThreadIsReported",
              static_cast<char*>(nullptr));
        _exit(5);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(EndedByTheCrash(status, SIGSEGV)) << status;
    ASSERT_EQ(WaitForPosts(server, 1).size(), 1u);
    win32::CrashDump parsed;
    ASSERT_TRUE(win32::ReadCrashDump(ReadFile(folder.dump), &parsed));
    EXPECT_EQ(parsed.signal, static_cast<uint32_t>(SIGSEGV));
}

TEST(CrashCapture, ADumpThatCannotBeWrittenStillSendsTheReportWithoutIt) {
    LoopbackHttpServer server;
    ClientFolder folder(server.BaseUrl());
    win32::CrashReportSettings settings = folder.Settings();
    settings.dumpPath = folder.dir.Join("no-such-folder/zvmini.dmp");
    const int status = CrashInChild(settings, [] { std::abort(); });
    ASSERT_TRUE(EndedByTheCrash(status, SIGABRT)) << status;
    const auto posts = WaitForPosts(server, 1);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(FormValue(posts[0].body, "body"), "mini");
    EXPECT_EQ(FormValue(posts[0].body, "dumpfile"), "");
}

TEST(CrashCapture, WithoutAReporterTheDumpStaysAndNothingIsSent) {
    LoopbackHttpServer server;
    ClientFolder folder(server.BaseUrl());
    win32::CrashReportSettings settings = folder.Settings();
    settings.reporterPath.clear();
    const int status = CrashInChild(settings, [] { std::abort(); });
    ASSERT_TRUE(EndedByTheCrash(status, SIGABRT)) << status;
    win32::CrashDump parsed;
    ASSERT_TRUE(win32::ReadCrashDump(ReadFile(folder.dump), &parsed));
    EXPECT_EQ(parsed.signal, static_cast<uint32_t>(SIGABRT));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(server.Requests().empty());
}

// A smashed stack: the dump is mailed (or, when it cannot be written, the mail goes without it), the box
// is shown and the process ends with 1.
TEST(CrashCapture, ABufferOverrunMailsItsDumpShowsTheBoxAndExitsWithOne) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "dump written" : "no dump");
        testsupport::LoopbackSmtpServer server;
        testsupport::TempDir dir;
        const std::string dump = writable ? dir.Join("zvmini.dmp") : dir.Join("none/zvmini.dmp");
        const std::string errors = dir.Join("stderr.txt");
        const int status = CrashInChild(MailSettings(dump, server.Port()), [&errors] {
            const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, STDERR_FILENO);
            win32::PushMessageBoxAnswer(IDOK);
            __stack_chk_fail();
        });
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(ReadText(errors).find("[message box] Buffer Overrun: "), std::string::npos)
            << ReadText(errors);
        ASSERT_TRUE(server.WaitForConnections(1));
        const auto mails = server.Mails();
        ASSERT_EQ(mails.size(), 1u);
        const auto& mail = mails[0];
        EXPECT_EQ(mail.commands,
                  (std::vector<std::string>{"HELO test-host", "MAIL From: <client@zerav.example>",
                                            "RCPT To: <crash@zerav.example>", "RCPT To: <dev@zerav.example>",
                                            "DATA", "QUIT"}));
        ASSERT_TRUE(mail.complete);
        ASSERT_EQ(mail.data.compare(0, kHeaderStart.size(), kHeaderStart), 0) << mail.data.substr(0, 80);
        const std::string body = mail.data.substr(kHeaderStart.size());
        if (!writable) {
            EXPECT_EQ(body, "\r\n");
            continue;
        }
        win32::CrashDump parsed;
        const std::string bytes = body.substr(0, body.size() - 2);
        ASSERT_TRUE(win32::ReadCrashDump(std::vector<uint8_t>(bytes.begin(), bytes.end()), &parsed));
        EXPECT_EQ(parsed.signal, 0u);
        EXPECT_NE(parsed.instructionPointer, 0u);
        EXPECT_FALSE(Exists(dump)) << "a dump that was mailed is deleted";
    }
}

// The replies are read, not weighed: a refused recipient still gets the others their RCPT, then DATA, the
// message and QUIT, and the dump is deleted once it went out.
TEST(CrashCapture, ARefusedReplyDoesNotStopTheMail) {
    testsupport::LoopbackSmtpServer server;
    testsupport::TempDir dir;
    const std::string dump = dir.Join("sent.dmp");
    std::ofstream(dump) << "dump\r\n.line";
    server.Refuse("RCPT", "550 no such user");
    server.Refuse("MAIL", "451 try later");
    EXPECT_TRUE(win32::MailCrashDump("127.0.0.1", server.Port(), "h", "a@b", "c@d, e@f", dump));
    ASSERT_TRUE(server.WaitForConnections(1));
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].commands, (std::vector<std::string>{"HELO h", "MAIL From: <a@b>", "RCPT To: <c@d>",
                                                           "RCPT To: <e@f>", "DATA", "QUIT"}));
    EXPECT_TRUE(mails[0].complete);
    EXPECT_FALSE(Exists(dump));
}

TEST(CrashCapture, TheSubjectNamesTheCodeSegmentAndTheAddress) {
    char subject[80];
    win32::FormatCrashSubject(0x1B, 0x43BA50, subject);
    EXPECT_STREQ(subject, "minidump 001B:0043BA50 ");
    win32::FormatCrashSubject(0x33, 0x7F12345678ABull, subject);
    EXPECT_STREQ(subject, "minidump 0033:7F12345678AB ");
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

// An engine error's report, as the start-up hands it over: kept whole in the state folder, each one
// after the last, and a folder that cannot be made is a failure.
TEST(CrashCapture, AnEngineErrorReportIsKeptInTheStateFolder) {
    testsupport::TempDir dir;
    const char* drive = std::getenv("ZERAV_DRIVE_ROOT");
    const std::string savedDrive = drive ? drive : "";
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string savedState = state ? state : "";
    const bool hadState = state != nullptr;
    unsetenv("ZERAV_DRIVE_ROOT");
    setenv("XDG_STATE_HOME", dir.Path().c_str(), 1);
    const std::string first = "Resource Failed! %s %n\nline two";
    EXPECT_EQ(win32::RunEngineErrorReport(first.c_str()), 0);
    EXPECT_EQ(win32::RunEngineErrorReport("second"), 0);
    const std::string kept = testsupport::ReadWholeFile(dir.Path() + "/zerav/engine-error.txt");
    const size_t at = kept.find(first);
    EXPECT_NE(at, std::string::npos) << kept;
    EXPECT_NE(kept.find("second", at), std::string::npos) << kept;
    EXPECT_EQ(kept.rfind("== ", 0), 0u);

    const std::string blocked = dir.Write("file", "x");
    setenv("XDG_STATE_HOME", blocked.c_str(), 1);
    EXPECT_EQ(win32::RunEngineErrorReport("third"), 1);
    if (hadState)
        setenv("XDG_STATE_HOME", savedState.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
    if (!savedDrive.empty() || drive) setenv("ZERAV_DRIVE_ROOT", savedDrive.c_str(), 1);
}

}  // namespace
