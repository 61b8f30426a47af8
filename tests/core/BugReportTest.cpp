/*
 * Runs CBugReport and the HTTP form code beneath it against real servers on the loopback
 * interface. The fixture points the bugreport variables at a local HTTP server, installs them as
 * the global variable manager and fixes the program's name and file time. A test then calls Send,
 * which numbers a report and hands it to a background sender; Posted waits for the queue to drain
 * and returns what the server received. A small FTP server takes the dump uploads, and HeldServer
 * blocks replies so that order and waiting can be observed.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <atomic>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/CBugReport.h"
#include "core/CVariableManagerClass.h"
#include "platform/inet/Inet.h"
#include "platform/win32/Module.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"

namespace {

using testsupport::LoopbackHttpServer;
using Form = std::vector<std::pair<std::string, std::string>>;

// A passive-mode FTP server on 127.0.0.1 that takes one session at a time and keeps what is stored.
class LoopbackFtpServer {
public:
    // The socket listens before the thread starts, so Host() gives a usable port as soon as the
    // constructor returns.
    LoopbackFtpServer() {
        m_Listen = Listen(m_Port);
        m_Thread = std::thread([this] { Serve(); });
    }
    // Serve looks at the flag between polls of 50 ms, so an idle server stops quickly. The join
    // comes before the close because the thread still polls that descriptor.
    ~LoopbackFtpServer() {
        m_Stop = true;
        if (m_Thread.joinable()) m_Thread.join();
        ::close(m_Listen);
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_Port); }
    std::map<std::string, std::string> Files() const {
        // Session runs on the server's thread and fills these members under the same lock, so the
        // accessors return copies taken while holding it.
        std::lock_guard lock(m_Lock);
        return m_Files;
    }
    int StoreCount() const {
        std::lock_guard lock(m_Lock);
        return m_Stores;
    }
    std::string User() const {
        std::lock_guard lock(m_Lock);
        return m_User;
    }
    std::string Password() const {
        std::lock_guard lock(m_Lock);
        return m_Password;
    }
    // The data-port commands the client gave (passive mode is refused).
    std::vector<std::string> Modes() const {
        std::lock_guard lock(m_Lock);
        return m_Modes;
    }

private:
    static int Listen(uint16_t& port) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays zero, which makes the system pick a free one; getsockname below reads
        // back which. Test programs running side by side therefore do not collide.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd, 4);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        return fd;
    }
    static void Reply(int fd, const std::string& line) {
        // Commands and replies on the control connection end in CR LF. MSG_NOSIGNAL in the send
        // below keeps a client that has already hung up from ending the test program with SIGPIPE.
        std::string out = line + "\r\n";
        (void)!::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
    }
    void Serve() {
        while (!m_Stop) {
            pollfd p{m_Listen, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int fd = ::accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // A client that goes silent for five seconds ends its session, because recv then
            // fails. Without this, the destructor's join could wait forever.
            timeval tv{5, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            Session(fd);
            ::close(fd);
        }
    }
    void Session(int fd) {
        Reply(fd, "220 ready");
        uint16_t activePort = 0;
        // TCP keeps no line boundaries: one recv may bring half a command or several. Bytes gather
        // here, and one whole line at a time is cut off the front.
        std::string pending;
        char buf[512];
        for (;;) {
            size_t eol;
            while ((eol = pending.find("\r\n")) == std::string::npos) {
                ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) return;
                pending.append(buf, static_cast<size_t>(n));
            }
            std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 2);
            // For a command without an argument, find returns npos, the verb is the whole line and
            // arg stays empty.
            std::string verb = line.substr(0, line.find(' '));
            std::string arg = line.size() > verb.size() ? line.substr(verb.size() + 1) : "";
            // Held for the whole command, including a file transfer. A test asking for Files() or
            // StoreCount() sees a store either not at all or complete with its content.
            std::lock_guard lock(m_Lock);
            if (verb == "USER") {
                m_User = arg;
                Reply(fd, "331 password");
            } else if (verb == "PASS") {
                m_Password = arg;
                Reply(fd, "230 logged in");
            } else if (verb == "PWD") {
                Reply(fd, "257 \"/\"");
            } else if (verb == "TYPE") {
                Reply(fd, "200 type set");
            } else if (verb == "EPRT" || verb == "PORT") {
                // Active mode: the client listens and the server connects to it. EPRT is "|1|host|port|",
                // PORT "h1,h2,h3,h4,p1,p2".
                activePort = 0;
                if (verb == "EPRT" && arg.size() > 1) {
                    const char delimiter = arg[0];
                    const size_t portEnd = arg.rfind(delimiter);
                    const size_t portStart = arg.rfind(delimiter, portEnd - 1) + 1;
                    activePort = static_cast<uint16_t>(std::stoi(arg.substr(portStart, portEnd - portStart)));
                } else if (verb == "PORT") {
                    // The last two numbers are the high and low byte of the port:
                    // "127,0,0,1,195,80" gives 195 * 256 + 80 = 50000.
                    const size_t last = arg.rfind(','), before = arg.rfind(',', last - 1);
                    activePort =
                        static_cast<uint16_t>(std::stoi(arg.substr(before + 1, last - before - 1)) * 256 +
                                              std::stoi(arg.substr(last + 1)));
                }
                m_Modes.push_back(verb);
                Reply(fd, "200 port set");
            } else if (verb == "STOR" && activePort != 0) {
                Reply(fd, "150 send");
                int conn = Connect(activePort);
                // A data port serves one transfer. A further STOR without a new EPRT or PORT gets
                // the 502 reply.
                activePort = 0;
                std::string content;
                if (conn >= 0) {
                    ::setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &tv5, sizeof tv5);
                    ssize_t n;
                    // The client marks the end of the file by closing the data connection, so
                    // reading goes on until recv returns 0 or fails.
                    while ((n = ::recv(conn, buf, sizeof buf, 0)) > 0)
                        content.append(buf, static_cast<size_t>(n));
                    ::close(conn);
                }
                m_Files[arg] = content;
                ++m_Stores;
                Reply(fd, "226 stored");
            } else if (verb == "QUIT") {
                Reply(fd, "221 bye");
                break;
            } else {
                // Passive-mode requests end up here too, which makes the client fall back to EPRT
                // or PORT.
                Reply(fd, "502 not implemented");
            }
        }
    }

    static int Connect(uint16_t port) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    timeval tv5{5, 0};
    int m_Listen = -1;
    uint16_t m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
    mutable std::mutex m_Lock;
    std::map<std::string, std::string> m_Files;
    std::string m_User, m_Password;
    std::vector<std::string> m_Modes;
    int m_Stores = 0;
};

bool IsInteger(std::string_view s) {
    // Takes off one leading minus. A lone "-" is then empty and is refused.
    if (!s.empty() && s[0] == '-') s.remove_prefix(1);
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Every '%' starts an escape of two lower-case hex digits.
bool EscapesAreWhole(std::string_view s) {
    // An escape cut off at the end, such as "%4", fails because two more characters have to follow
    // the percent sign.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') continue;
        if (i + 2 >= s.size() ||
            std::string_view("0123456789abcdef").find(s[i + 1]) == std::string_view::npos ||
            std::string_view("0123456789abcdef").find(s[i + 2]) == std::string_view::npos)
            return false;
    }
    return true;
}

bool IsDottedQuadOrEmpty(std::string_view s) {
    if (s.empty()) return true;
    int dots = 0;
    for (char c : s) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 3;
}

Form ParseForm(const std::string& body) {
    return LoopbackHttpServer::ParseForm(body);
}

std::string Field(const Form& form, const std::string& name) {
    for (const auto& [k, v] : form)
        if (k == name) return v;
    // Differs from an empty value, so a test can tell a field that was not sent from one sent
    // blank.
    return "<missing>";
}

// Polls every 10 ms for up to 5 s; returns whether done() came true.
template <typename Done>
bool WaitUntil(Done done) {
    for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

// Makes the server hold every request it takes until Release().
class HeldServer {
public:
    // Takes the gate before installing the handler, so even the first request is stopped.
    explicit HeldServer(LoopbackHttpServer& server) : m_Held(m_Gate) {
        server.SetHandler([this](const LoopbackHttpServer::Request&) {
            m_Entered = true;
            // Waits while the test holds the gate. After Release each handler passes through in
            // turn and gives the default response.
            std::lock_guard wait(m_Gate);
            return LoopbackHttpServer::Response{};
        });
    }
    // Whether a request reached the handler in time.
    bool WaitEntered() {
        return WaitUntil([this] { return m_Entered.load(); });
    }
    void Release() { m_Held.unlock(); }

private:
    std::mutex m_Gate;
    // Declared after the mutex it locks, so it is initialised after it and destroyed before it. It
    // also unlocks on destruction if a test ends without calling Release.
    std::unique_lock<std::mutex> m_Held;
    std::atomic<bool> m_Entered{false};
};

class BugReport : public ::testing::Test {
protected:
    void SetUp() override {
        m_Vars.SetString("bugreport_host", m_Server.BaseUrl() + "/");
        // The reporter reads its settings through the global instance. The previous one is kept
        // and restored in TearDown, since m_Vars does not outlive the test.
        m_PreviousVars = CVariableManagerClass::GetInstance();
        CVariableManagerClass::SetInstance(&m_Vars);
        SetProgram("zerav.exe");
    }
    void TearDown() override {
        CVariableManagerClass::SetInstance(m_PreviousVars);
        win32::SetModuleFileNameForTesting("");
    }

    // A program file last written at 2021-03-04 05:06:07 UTC.
    void SetProgram(const std::string& name) {
        std::string path = m_Dir.Write(name, "program");
        struct tm t {};
        // tm counts years from 1900 and months from 0, so 121 and 2 mean March 2021. timegm takes
        // the fields as UTC, whatever the machine's time zone is.
        t.tm_year = 121;
        t.tm_mon = 2;
        t.tm_mday = 4;
        t.tm_hour = 5;
        t.tm_min = 6;
        t.tm_sec = 7;
        utimbuf times{timegm(&t), timegm(&t)};
        ASSERT_EQ(::utime(path.c_str(), &times), 0);
        win32::SetModuleFileNameForTesting(path);
    }
    std::vector<LoopbackHttpServer::Request> Posted() {
        // Waits for the background sender, so that the list is complete for what was sent so far.
        // The server keeps its requests: a second call in one test returns the earlier ones as
        // well.
        EXPECT_TRUE(m_Reporter.Flush(std::chrono::seconds(60)));
        return m_Server.Requests();
    }

    testsupport::TempDir m_Dir;
    LoopbackHttpServer m_Server;
    CVariableManagerClass m_Vars;
    CVariableManagerClass* m_PreviousVars = nullptr;
    // Declared last and so destroyed first, while the server and the variables it works with still
    // exist.
    CBugReport m_Reporter;
};

TEST_F(BugReport, PostsTheFormWithEveryValueEncoded) {
    m_Reporter.SetServerName("Server 1&2");
    m_Reporter.SetSysinfo("Linux 6.1, PhysicalMemory:8GB, PageFile:2GB, vmem=512%");
    m_Reporter.SetVersionText("1,0,3,7");
    m_Reporter.Send(0x1234, "subj a&b=c", "body 100% done\r\n\t\xb0\xa1");

    auto posted = Posted();
    ASSERT_EQ(posted.size(), 1u);
    const auto& req = posted[0];
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.version, "HTTP/1.0");
    EXPECT_EQ(req.Path(), "/closebeta/bug_report/zerav_report.asp");
    // The program's file time goes into the query without leading zeros, with its one space
    // escaped.
    EXPECT_EQ(req.Query(), "date2021/3/4%205:6:7");
    EXPECT_EQ(req.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(req.Header("User-Agent"), "Mozilla/4.0 (Compatible; MSIE 4.0b2; Update; Windows 95)");
    // No bare space, tab or line end may remain in the body. The high bytes and the percent sign
    // are checked through the decoded fields below.
    EXPECT_EQ(req.body.find_first_of(" \r\n\t"), std::string::npos);

    Form form = ParseForm(req.body);
    const char* names[] = {"modname", "version",    "keycode",  "subject",
                           "body",    "Servername", "dumpfile", "strSysinfo"};
    ASSERT_EQ(form.size(), 8u) << req.body;
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(form[i].first, names[i]);
    std::string modname = Field(form, "modname");
    const std::string head = "zerav.exe[@ERR(", tail = ")]";
    // Keeps the substr calls below in range and requires at least one character between the fixed
    // head and tail.
    ASSERT_GT(modname.size(), head.size() + tail.size()) << modname;
    EXPECT_EQ(modname.substr(0, head.size()), head);
    EXPECT_EQ(modname.substr(modname.size() - tail.size()), tail);
    EXPECT_TRUE(
        IsInteger(std::string_view(modname).substr(head.size(), modname.size() - head.size() - tail.size())))
        << modname;
    EXPECT_EQ(Field(form, "version"), "1,0,3,7");
    EXPECT_EQ(Field(form, "keycode"), "00001234");
    // The number in brackets is the reporter's running count, added to the subject the caller
    // gave.
    EXPECT_EQ(Field(form, "subject"), "subj a&b=c(1)");
    EXPECT_EQ(Field(form, "body"), "body 100% done\r\n\t\xb0\xa1");
    EXPECT_EQ(Field(form, "Servername"), "Server 1&2");
    EXPECT_EQ(Field(form, "dumpfile"), "");
    EXPECT_EQ(Field(form, "strSysinfo"), "Linux 6.1, PhysicalMemory:8GB, PageFile:2GB, vmem=512%");
}

TEST_F(BugReport, FormLimitCountsTheTextBeforeEncoding) {
    m_Reporter.SetServerName("S1");
    m_Reporter.SetSysinfo("os");
    struct Case {
        size_t bodyLength;
        char byte;
        size_t fields;
    };
    // Escaped bytes take three characters on the wire but count once; a body past the limit cuts
    // the form there and the fields after it are lost, as they always were.
    const Case cases[] = {{1500, '\xb0', 8}, {1500, ' ', 8}, {3000, ' ', 5}, {3000, 'k', 5}};
    // The first case needs 4500 characters on the wire for 1500 bytes and still keeps its eight
    // fields. The 3000-byte bodies are over the limit even before encoding, so the form ends
    // inside body, its fifth field.
    for (const Case& c : cases) m_Reporter.Send(-1, "s", std::string(c.bodyLength, c.byte));

    auto posted = Posted();
    ASSERT_EQ(posted.size(), std::size(cases));
    for (size_t i = 0; i < posted.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        EXPECT_TRUE(EscapesAreWhole(posted[i].body));
        Form form = ParseForm(posted[i].body);
        ASSERT_EQ(form.size(), c.fields);
        std::string raw;
        // Rebuilds the form as it was before encoding, with its "=" and "&" signs, because that is
        // the length the limit applies to.
        for (const auto& [k, v] : form) raw += (raw.empty() ? "" : "&") + k + "=" + v;
        std::string body = Field(form, "body");
        EXPECT_EQ(body, std::string(body.size(), c.byte));
        // Key code -1 printed as eight hex digits.
        EXPECT_EQ(Field(form, "keycode"), "ffffffff");
        if (c.fields == 8) {
            EXPECT_EQ(body.size(), c.bodyLength);
            EXPECT_EQ(Field(form, "strSysinfo"), "os");
        } else {
            // The cut form fills the limit exactly, so the body loses no more than it has to.
            EXPECT_EQ(raw.size(), CBugReport::kMaxFormLength);
        }
    }
}

TEST_F(BugReport, HundredReportsWithoutDumpThenDumpsStillGo) {
    LoopbackFtpServer ftp;
    m_Vars.SetString("bugreport_ftphost", ftp.Host());
    m_Vars.SetString("bugreport_ftppassword", "secret");
    // The explicit length 7 keeps the zero byte inside the literal, which a plain C string would
    // end at. The file is 7 + 3000 = 3007 bytes long.
    std::string dump = m_Dir.Write("zvmini.dmp", std::string("MDMP\0\1\2", 7) + std::string(3000, 'd'));

    // Below the limit the call returns false and counts nothing; otherwise the total further down
    // would be 103 instead of 102.
    EXPECT_FALSE(m_Reporter.DropPastLimit());
    // The 101st report still takes a number but is not posted.
    for (int i = 0; i < 101; ++i) m_Reporter.Send(7, "loop", "b");
    EXPECT_EQ(Posted().size(), 100u);
    // A caller skipping a report it would build in vain counts it as SendBugReport does.
    EXPECT_TRUE(m_Reporter.DropPastLimit());
    EXPECT_EQ(m_Reporter.GetReportCount(), 102);

    // A report with a dump is posted even past the limit, and it carries the next number, 103.
    m_Reporter.Send(0, "minidump 0033:00401000 ", "mini", dump);
    EXPECT_EQ(m_Reporter.GetReportCount(), 103);
    auto posted = Posted();
    ASSERT_EQ(posted.size(), 101u);
    Form form = ParseForm(posted.back().body);
    EXPECT_EQ(Field(form, "subject"), "minidump 0033:00401000 (103)");
    // The name sent in the form is also the name the file was stored under, which links a report
    // to its dump. It ends with the program's hour, minute and second.
    std::string remote = Field(form, "dumpfile");
    const std::string suffix = "_5_6_7.dmp";
    ASSERT_GE(remote.size(), suffix.size());
    EXPECT_EQ(remote.substr(remote.size() - suffix.size()), suffix);
    EXPECT_TRUE(IsDottedQuadOrEmpty(std::string_view(remote).substr(0, remote.size() - suffix.size())))
        << remote;

    auto files = ftp.Files();
    ASSERT_EQ(files.count(remote), 1u);
    EXPECT_EQ(files[remote], testsupport::ReadWholeFile(dump));
    EXPECT_EQ(ftp.User(), "bugup");
    EXPECT_EQ(ftp.Password(), "secret");
    EXPECT_EQ(testsupport::ReadWholeFile(dump).size(), 3007u) << "the local dump stays";

    m_Vars.SetString("bugreport_host", "");
    m_Reporter.Send(0, "minidump", "mini", dump);
    // Read without a flush in between: Send with a dump has finished the upload by the time it
    // returns.
    EXPECT_EQ(ftp.StoreCount(), 2) << "the upload does not depend on the report page";
    // Active mode: the server refuses passive mode, and each upload gave its own data port.
    EXPECT_EQ(ftp.Modes().size(), 2u);
    EXPECT_EQ(Posted().size(), 101u);
}

TEST_F(BugReport, ExtraInfoFollowsTheFirstReportOnceAServerIsChosen) {
    m_Reporter.SetStepText("before option");
    // No server is chosen yet, so this report goes alone and the step text stays in place for
    // later.
    m_Reporter.Send(1, "first", "b");
    m_Reporter.SetServerName("Zerav-1");
    // The first report after a server is known. The ExtraInfo report follows it, takes number 3
    // and carries the step text as its body.
    m_Reporter.Send(2, "second", "b");
    m_Reporter.SetStepText("later step");
    // ExtraInfo goes out once for a reporter, so the new step text brings no second one and is not
    // cleared.
    m_Reporter.Send(3, "third", "b");

    auto posted = Posted();
    ASSERT_EQ(posted.size(), 4u);
    const char* subjects[] = {"first(1)", "second(2)", "ExtraInfo (3)", "third(4)"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Field(ParseForm(posted[i].body), "subject"), subjects[i]);
    Form extra = ParseForm(posted[2].body);
    EXPECT_EQ(Field(extra, "keycode"), "00000f7a");
    EXPECT_EQ(Field(extra, "body"), "before option");
    EXPECT_EQ(Field(extra, "Servername"), "Zerav-1");
    EXPECT_EQ(m_Reporter.GetStepText(), "later step") << "cleared after the ExtraInfo report only";
}

// The crash reporter takes over the client's reports: its dump report carries the next number, and the
// ExtraInfo report that went out already does not go again.
TEST_F(BugReport, TheCrashReporterGoesOnFromTheClientsCountAndExtraInfo) {
    m_Reporter.SetServerName("Zerav-1");
    m_Reporter.SetStepText("halix item manager");
    m_Reporter.Send(1, "first", "b");
    m_Reporter.SetStepText("later step");
    m_Reporter.Send(2, "second", "b");
    // Two reports and the ExtraInfo that followed the first.
    ASSERT_EQ(Posted().size(), 3u);

    CBugReport crash;
    // Hands over the count of 3 and the fact that ExtraInfo was sent. A fresh reporter without
    // this would start again at 1.
    crash.SetCrashContext(m_Reporter.CrashContext());
    crash.Send(0, "minidump 0033:00401000 ", "mini");
    EXPECT_TRUE(crash.Flush(std::chrono::seconds(60)));
    auto posted = m_Server.Requests();
    ASSERT_EQ(posted.size(), 4u) << "no second ExtraInfo report";
    EXPECT_EQ(Field(ParseForm(posted[3].body), "subject"), "minidump 0033:00401000 (4)");
}

TEST_F(BugReport, DevelopmentBuildPostsOnlyItsFirstReport) {
    SetProgram("PeltoClient.EXE");
    m_Reporter.Send(1, "a", "b");
    m_Reporter.Send(2, "b", "b");
    m_Reporter.Send(CBugReport::kExtraInfoKeyCode, "c", "b");
    m_Reporter.Send(4, "d", "b");
    m_Reporter.Send(5, "e", "b");
    std::vector<std::string> subjects;
    for (const auto& req : Posted()) subjects.push_back(Field(ParseForm(req.body), "subject"));
    // Reports 2 and 5 are counted but not posted, so the numbers have gaps. The one with the
    // ExtraInfo key code goes through, and so does the report right after it.
    EXPECT_EQ(subjects, (std::vector<std::string>{"a(1)", "c(3)", "d(4)"}));
}

TEST_F(BugReport, NoHostSendsNothing) {
    m_Vars.SetString("bugreport_host", "");
    m_Reporter.Send(1, "a", "b");
    CVariableManagerClass::SetInstance(nullptr);
    // With no variable manager installed, Send still counts the report and returns without
    // posting. TearDown puts the previous manager back.
    m_Reporter.Send(1, "a", "b");
    EXPECT_TRUE(m_Reporter.Flush(std::chrono::seconds(5)));
    EXPECT_EQ(m_Server.RequestCount(), 0u);
    EXPECT_EQ(m_Reporter.GetReportCount(), 2);
}

TEST_F(BugReport, SendDoesNotWaitForTheServer) {
    HeldServer held(m_Server);
    auto start = std::chrono::steady_clock::now();
    m_Reporter.Send(1, "a", "b");
    m_Reporter.Send(2, "b", "b");
    auto spent = std::chrono::steady_clock::now() - start;
    // A zero timeout asks whether anything is still pending. Both posts are, because the server
    // has not answered yet.
    EXPECT_FALSE(m_Reporter.Flush(std::chrono::milliseconds(0)));
    held.Release();
    EXPECT_EQ(Posted().size(), 2u);
    EXPECT_LT(spent, std::chrono::seconds(2));
}

TEST_F(BugReport, DumpReportGoesAheadOfQueuedReports) {
    HeldServer held(m_Server);
    std::string dump = m_Dir.Write("zvmini.dmp", "MDMP");
    m_Reporter.Send(1, "a", "b");
    // Report 1 has to be in flight before the others are queued; otherwise the dump report could
    // overtake it too and the expected order would not hold.
    ASSERT_TRUE(held.WaitEntered());
    m_Reporter.Send(2, "b", "b");
    m_Reporter.Send(3, "c", "b");
    // On a thread of its own, because Send with a dump waits for its work while the server is
    // still held. Called from this thread, it would keep Release from being reached.
    std::thread crash([&] { m_Reporter.Send(4, "d", "b", dump); });
    // The count reaches 4 once the dump report has its number, so the server is released only
    // after that.
    WaitUntil([&] { return m_Reporter.GetReportCount() >= 4; });
    held.Release();
    crash.join();

    std::vector<std::string> subjects;
    for (const auto& req : Posted()) subjects.push_back(Field(ParseForm(req.body), "subject"));
    EXPECT_EQ(subjects, (std::vector<std::string>{"a(1)", "d(4)", "b(2)", "c(3)"}));
}

TEST_F(BugReport, DestroyingTheReporterAbandonsAPostInFlight) {
    HeldServer held(m_Server);
    auto reporter = std::make_unique<CBugReport>();
    reporter->Send(1, "a", "b");
    reporter->Send(2, "b", "b");
    ASSERT_TRUE(held.WaitEntered());

    auto start = std::chrono::steady_clock::now();
    // The server is still holding the first post, so destruction has to give it up rather than
    // wait for a reply.
    reporter.reset();
    auto spent = std::chrono::steady_clock::now() - start;
    held.Release();
    EXPECT_LT(spent, std::chrono::seconds(3));
    EXPECT_TRUE(m_Server.WaitForRequests(1, std::chrono::seconds(5)));
    EXPECT_EQ(m_Server.RequestCount(), 1u) << "the queued report is dropped";
}

TEST(HttpPostForm, ReplyLimitsAndFailures) {
    LoopbackHttpServer server;
    struct Case {
        const char* label;
        LoopbackHttpServer::Response response;
        int result;
        size_t replySize;
    };
    // The buffer is 512 bytes, which leaves 511 for text. A reply without a stated length is cut
    // to that, while a stated length of 1000 is refused outright and 511 just fits.
    const Case cases[] = {
        {"short reply", {200, "OK", {}, "thanks", true}, inet::kHttpOk, 6},
        {"no length, cut to buffer - 1", {200, "OK", {}, std::string(1000, 'r'), false}, inet::kHttpOk, 511},
        {"stated length too big", {200, "OK", {}, std::string(1000, 'r'), true}, inet::kHttpFailed, 0},
        {"length exactly buffer - 1", {200, "OK", {}, std::string(511, 'r'), true}, inet::kHttpOk, 511},
        {"server error", {500, "Internal", {}, "no", true}, inet::kHttpFailed, 0},
        {"authentication asked",
         {401, "Unauthorized", {{"WWW-Authenticate", "Basic"}}, "", true},
         inet::kHttpFailed,
         0},
        {"headers too big", {200, "OK", {{"X-Pad", std::string(600, 'p')}}, "x", true}, inet::kHttpFailed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.SetHandler([&](const LoopbackHttpServer::Request&) { return c.response; });
        // Old text shows that a failed call empties the reply instead of leaving what was there.
        std::string reply = "stale";
        EXPECT_EQ(inet::HttpPostForm(server.BaseUrl() + "/r.asp", reply, 512, std::string_view("a=1")),
                  c.result);
        EXPECT_EQ(reply.size(), c.replySize);
    }
    auto requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].body, "a=1");
}

TEST(HttpPostForm, BadUrlsAndNoServer) {
    std::string reply;
    EXPECT_EQ(inet::HttpPostForm("ftp://127.0.0.1/x", reply, 512, std::nullopt), inet::kHttpBadUrl);
    EXPECT_EQ(inet::HttpPostForm("http://", reply, 512, std::nullopt), inet::kHttpBadUrl);
    // The host contains a space and the port is above 65535, the highest there is.
    EXPECT_EQ(inet::HttpPostForm("http://exa mple.com:99999/", reply, 512, std::nullopt), inet::kHttpBadUrl);

    uint16_t closedPort;
    {
        LoopbackHttpServer gone;
        // The server is destroyed at the end of this block, which leaves a port that was free a
        // moment ago and has no listener.
        closedPort = gone.Port();
    }
    EXPECT_EQ(inet::HttpPostForm("http://127.0.0.1:" + std::to_string(closedPort) + "/", reply, 512, "a=1"),
              inet::kHttpFailed);
}

TEST(FormEncoding, UrlEncodeAndFormValues) {
    // Only the characters named in the last argument are escaped, so "&", "=" and "%" pass through
    // unchanged.
    EXPECT_EQ(inet::UrlEncode("a b\tc\r\nd&e=f%", 100, " \r\n\t"), "a%20b%09c%0d%0ad&e=f%");
    // A replacement that would reach the capacity is not made.
    EXPECT_EQ(inet::UrlEncode("a b c", 8, " "), "a%20b c");
    // Each escape adds two characters to the five of "a b c". The first makes 7, which is under a
    // capacity of 8 but reaches 7, so here nothing is replaced; with 8, the second would make 9
    // and is left out.
    EXPECT_EQ(inet::UrlEncode("a b c", 7, " "), "a b c");
    // Unlike UrlEncode, this takes no list of characters: letters, digits and "-_.~" stay, and the
    // other bytes here become lower-case escapes, including "&" and "=", which would otherwise
    // split the form.
    EXPECT_EQ(inet::FormEncodeValue("Az09-_.~ &=%+/\xb0\x01"), "Az09-_.~%20%26%3d%25%2b%2f%b0%01");
}

}  // namespace
