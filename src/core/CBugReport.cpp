/*
 * Turns error and crash reports into web form posts and dump uploads, which one background thread
 * sends. Send reads the settings, builds the form under m_Lock and queues it; the worker takes
 * jobs from the front and does the network calls without the lock. A report with a dump goes ahead
 * of the plain ones and its sender waits for it, while plain reports stop at a fixed count. Each
 * change to the report state also refreshes a context string for crash capture, from which a
 * separate crash reporter run restores the client's state and sends the last report.
 */
#include "core/CBugReport.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "core/CVariableManagerClass.h"
#include "platform/inet/Inet.h"
#include "platform/win32/CrashCapture.h"
#include "platform/win32/Module.h"
#include "platform/win32/Thread.h"

namespace {

// Reporter set in place of the process-wide one, not owned; null means the process-wide one is
// used.
std::atomic<CBugReport*> g_Current{nullptr};

constexpr inet::HttpTimeouts kPostTimeouts{5000, 15000};
constexpr inet::HttpTimeouts kUploadTimeouts{5000, 45000};
// Bounds both the wait of a Send with a dump and the crash reporter's final Flush.
constexpr auto kDumpReportWait = std::chrono::seconds(60);

using ReportSettings = CBugReport::Settings;

// Runs for each report that passes the early limit check, so changed variables count from the next
// one. Without a variable manager both hosts stay empty and nothing is queued. Slashes at the end
// of the host are removed because the report path is appended to it.
ReportSettings ReadSettings() {
    ReportSettings s;
    if (CVariableManagerClass* vars = CVariableManagerClass::GetInstance()) {
        s.host = vars->GetString("bugreport_host");
        s.ftpHost = vars->GetString("bugreport_ftphost");
        s.ftpUser = vars->GetString("bugreport_ftpuser");
        s.ftpPassword = vars->GetString("bugreport_ftppassword");
    }
    while (!s.host.empty() && s.host.back() == '/') s.host.pop_back();
    if (s.ftpUser.empty()) s.ftpUser = "bugup";
    return s;
}

// Folds only the letters A to Z, so the result does not depend on the locale.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The program file's last-write time in UTC; all zero when it cannot be read.
struct tm ProgramFileTime(const std::string& path) {
    struct tm t {};
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return t;
    time_t when = st.st_mtime;
    if (!gmtime_r(&when, &t)) return {};
    // From here the fields are meant for printing, with the full year and months from 1, and no
    // longer suit the C time functions.
    t.tm_year += 1900;
    t.tm_mon += 1;
    return t;
}

// The last IPv4 address of the local host name, dotted; empty when there is none.
std::string LocalAddress() {
    char name[256] = {};
    // One byte less than the buffer is offered, so the zero fill ends the name even when it is
    // cut.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    addrinfo hints{};
    // Limits the list to IPv4, which the cast to sockaddr_in below relies on.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &list) != 0 || !list) return {};
    std::string last;
    for (addrinfo* a = list; a; a = a->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        auto* in = reinterpret_cast<sockaddr_in*>(a->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) last = text;
    }
    freeaddrinfo(list);
    return last;
}

// Builds the form with every value percent-encoded. The limit counts the text before encoding,
// as the fixed form buffer did, so a value of escaped bytes is not cut to a third.
class FormBuilder {
public:
    explicit FormBuilder(size_t limit) : m_Room(limit) {}
    FormBuilder& Field(std::string_view separatorAndName, std::string_view value) {
        Add(separatorAndName, false);
        Add(value, true);
        return *this;
    }
    std::string Take() { return std::move(m_Form); }

private:
    void Add(std::string_view text, bool encode) {
        // Cutting before encoding means an escape is never split. Names use up room as well: with
        // a limit of 10, "subject=" takes 8 and leaves two characters of the value. Once the room
        // is gone, later fields vanish entirely.
        text = text.substr(0, m_Room);
        m_Room -= text.size();
        m_Form += encode ? inet::FormEncodeValue(text) : std::string(text);
    }
    size_t m_Room;
    std::string m_Form;
};

}  // namespace

CBugReport::CBugReport() = default;

// Queued reports are dropped, so call Flush first if they matter. The cancel flag reaches a
// transfer already under way, and the join keeps the members alive until the worker has left them.
CBugReport::~CBugReport() {
    {
        std::lock_guard lock(m_Lock);
        m_Stop = true;
        m_Queue.clear();
    }
    m_Cancel.store(true);
    m_Changed.notify_all();
    if (m_Thread.joinable()) m_Thread.join();
}

CBugReport& CBugReport::Current() {
    if (CBugReport* r = g_Current.load()) return *r;
    // Never destroyed: a report may be in flight while the process exits.
    static CBugReport* processReporter = new CBugReport();
    return *processReporter;
}

// Returns the reporter set before, or null, so that the caller can put it back. The new one must
// outlive its time as current.
CBugReport* CBugReport::SetCurrent(CBugReport* reporter) {
    return g_Current.exchange(reporter);
}

// Below the limit nothing is counted, because SendLocked counts the report itself. It takes
// m_Lock, so Send calls it before locking.
bool CBugReport::DropPastLimit() {
    std::lock_guard lock(m_Lock);
    if (m_ReportCount < kMaxReportsWithoutDump) return false;
    // Dropped reports count too, so the number in a later dump report's subject includes them.
    ++m_ReportCount;
    PublishCrashContextLocked();
    return true;
}

// A plain report returns once it is queued; one with a dump blocks until the worker has dealt with
// it, the wait runs out or the reporter stops.
void CBugReport::Send(int32_t keyCode, std::string_view subject, std::string_view body,
                      std::string_view dumpPath) {
    // Saved first, since the calls below may change errno before it goes into the report.
    int lastError = errno;
    if (dumpPath.empty() && DropPastLimit()) return;
    ReportSettings settings = ReadSettings();
    // The host look-up may wait on the resolver: done before taking the lock.
    if (!dumpPath.empty()) settings.localAddress = LocalAddress();
    uint64_t serial = 0;
    std::unique_lock lock(m_Lock);
    bool queued = SendLocked(keyCode, subject, body, dumpPath, lastError, settings, serial);
    // Needed even when nothing was queued, because the count has changed.
    PublishCrashContextLocked();
    // The wait releases m_Lock, which lets the worker take the job; the serial tells this report
    // from others in the queue.
    if (queued && !dumpPath.empty())
        m_Changed.wait_for(lock, kDumpReportWait, [&] { return !IsPendingLocked(serial) || m_Stop; });
}

// The caller holds m_Lock. The result says whether this report was queued, and serial is set only
// in that case.
bool CBugReport::SendLocked(int32_t keyCode, std::string_view subject, std::string_view body,
                            std::string_view dumpPath, int lastError, const ReportSettings& settings,
                            uint64_t& serial) {
    ++m_ReportCount;
    // Repeats the early test, since several threads can pass that one before any of them has
    // counted. The report that reaches the limit still goes; the next one does not.
    if (dumpPath.empty() && m_ReportCount > kMaxReportsWithoutDump) return false;

    // The report carries the executable's name and last-write time.
    // The crash reporter reports for the client that crashed, not for itself.
    std::string programPath = m_ProgramPath.empty() ? win32::GetModuleFileName() : m_ProgramPath;
    struct tm t = ProgramFileTime(programPath);

    // Accepts both kinds of slash; with none, npos + 1 is 0 and the whole path is the name.
    std::string fileName = programPath.substr(programPath.find_last_of("/\\") + 1);
    if (fileName.size() > 79) fileName.resize(79);
    char modname[80];
    // Error 2 in game.exe gives "game.exe[@ERR(2)]"; a very long name loses part of this suffix.
    std::snprintf(modname, sizeof modname, "%s[@ERR(%d)]", fileName.c_str(), lastError);

    std::string remoteDumpName;
    if (!dumpPath.empty()) {
        char name[100];
        // The time is that of the program file, not of the crash: 14:05:09 gives a name ending in
        // "_14_5_9.dmp".
        std::snprintf(name, sizeof name, "%s_%d_%d_%d.dmp", settings.localAddress.c_str(), t.tm_hour,
                      t.tm_min, t.tm_sec);
        remoteDumpName = name;
    }

    char keycode[16];
    // The cast makes negative codes print as eight digits: -1 becomes ffffffff, and 255 becomes
    // 000000ff.
    std::snprintf(keycode, sizeof keycode, "%08x", static_cast<uint32_t>(keyCode));
    std::string numberedSubject = std::string(subject) + "(" + std::to_string(m_ReportCount) + ")";
    // The order matters when the limit cuts the form: a very long body pushes out the fields after
    // it, not those before.
    std::string form = FormBuilder(kMaxFormLength)
                           .Field("modname=", modname)
                           .Field("&version=", m_VersionText)
                           .Field("&keycode=", keycode)
                           .Field("&subject=", numberedSubject)
                           .Field("&body=", body)
                           .Field("&Servername=", m_ServerName)
                           .Field("&dumpfile=", remoteDumpName)
                           .Field("&strSysinfo=", m_Sysinfo)
                           .Take();

    // A development build posts only its first report, and ExtraInfo reports.
    if (EqualsNoCase(fileName, "peltoclient.exe")) {
        // An ExtraInfo report reopens the gate, so one more ordinary report may follow it.
        if (keyCode == kExtraInfoKeyCode) {
            m_DevBuildSent = false;
        } else {
            // This report has already been counted, and returning here also skips the ExtraInfo
            // step below.
            if (m_DevBuildSent) return false;
            m_DevBuildSent = true;
        }
    }

    // The post and the upload are independent: an empty url or ftpHost tells the worker to skip
    // that part.
    Prepared report;
    if (!settings.host.empty()) {
        char date[96];
        // The doubled percent sign prints one, so date and time are joined by an encoded space,
        // "%20".
        std::snprintf(date, sizeof date, "?date%d/%d/%d%%20%d:%d:%d", t.tm_year, t.tm_mon, t.tm_mday,
                      t.tm_hour, t.tm_min, t.tm_sec);
        report.url = settings.host + kReportPath + date;
        report.form = std::move(form);
    }
    if (!dumpPath.empty() && !remoteDumpName.empty() && !settings.ftpHost.empty()) {
        report.dumpPath = dumpPath;
        report.remoteDumpName = remoteDumpName;
        report.ftpHost = settings.ftpHost;
        report.ftpUser = settings.ftpUser;
        report.ftpPassword = settings.ftpPassword;
    }
    bool queued = !report.url.empty() || !report.ftpHost.empty();
    if (queued) Enqueue(std::move(report), !dumpPath.empty(), serial);

    // Sends one follow-up report with the step text, once that text and the server name are both
    // known. The flag is cleared before the nested call, which therefore cannot start another. The
    // follow-up counts against the limit like any plain report.
    if (m_ExtraInfoPending && !m_StepText.empty() && !m_ServerName.empty()) {
        m_ExtraInfoPending = false;
        m_DevBuildSent = false;
        std::string step = m_StepText;
        // Kept apart so that serial still names the outer report, the one Send waits for.
        uint64_t ignored = 0;
        SendLocked(kExtraInfoKeyCode, "ExtraInfo ", step, {}, lastError, settings, ignored);
        m_StepText.clear();
        PublishCrashContextLocked();
    }
    return queued;
}

// Dumps go before plain reports but after earlier dumps: D1, P1, P2 with D2 added becomes D1, D2,
// P1, P2. The caller holds m_Lock, so a worker started here waits until it is released. Serials
// must not be 0, which m_InFlight uses for idle.
void CBugReport::Enqueue(Prepared report, bool hasDump, uint64_t& serial) {
    serial = m_NextSerial++;
    auto at = m_Queue.end();
    if (hasDump) {
        at = m_Queue.begin();
        while (at != m_Queue.end() && at->hasDump) ++at;
    }
    m_Queue.insert(at, Job{std::move(report), serial, hasDump});
    if (!m_Thread.joinable()) m_Thread = win32::StartThread([this] { Worker(); });
    m_Changed.notify_all();
}

// Pending covers both waiting in the queue and being sent; the caller holds m_Lock.
bool CBugReport::IsPendingLocked(uint64_t serial) const {
    if (m_InFlight == serial) return true;
    for (const Job& job : m_Queue)
        if (job.serial == serial) return true;
    return false;
}

void CBugReport::Worker() {
    std::unique_lock lock(m_Lock);
    for (;;) {
        m_Changed.wait(lock, [&] { return m_Stop || !m_Queue.empty(); });
        // Stopping wins over jobs still in the queue.
        if (m_Stop) return;
        Job job = std::move(m_Queue.front());
        m_Queue.pop_front();
        // Set under the same lock as the removal, so Flush never sees an empty queue and an idle
        // worker while a job is in hand.
        m_InFlight = job.serial;
        // Released for the network calls, so that senders and setters are not held up by a slow
        // server.
        lock.unlock();

        // The reply and the results of both calls are ignored; a failed report is not tried again.
        std::string reply;
        if (!job.report.url.empty())
            inet::HttpPostForm(job.report.url, reply, kReplyBufferSize, job.report.form, kPostTimeouts,
                               &m_Cancel);
        if (!job.report.ftpHost.empty())
            inet::FtpUploadFile(job.report.ftpHost, job.report.ftpUser, job.report.ftpPassword,
                                job.report.dumpPath, job.report.remoteDumpName, kUploadTimeouts, &m_Cancel);

        lock.lock();
        m_InFlight = 0;
        // Wakes a Send waiting for this serial and a Flush waiting for the idle state.
        m_Changed.notify_all();
    }
}

// False means the time ran out. Reports queued during the wait have to finish too.
bool CBugReport::Flush(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_Lock);
    return m_Changed.wait_for(lock, timeout, [&] { return m_Queue.empty() && m_InFlight == 0; });
}

// The new text applies from the next report on, since queued forms are already built. Publishing
// at once lets a crash right afterwards carry it.
void CBugReport::SetServerName(std::string_view name) {
    std::lock_guard lock(m_Lock);
    m_ServerName.assign(name);
    PublishCrashContextLocked();
}
std::string CBugReport::GetServerName() const {
    std::lock_guard lock(m_Lock);
    return m_ServerName;
}
void CBugReport::SetStepText(std::string_view text) {
    std::lock_guard lock(m_Lock);
    m_StepText.assign(text);
    PublishCrashContextLocked();
}
std::string CBugReport::GetStepText() const {
    std::lock_guard lock(m_Lock);
    return m_StepText;
}
void CBugReport::SetSysinfo(std::string_view text) {
    std::lock_guard lock(m_Lock);
    m_Sysinfo.assign(text);
    PublishCrashContextLocked();
}
std::string CBugReport::GetSysinfo() const {
    std::lock_guard lock(m_Lock);
    return m_Sysinfo;
}
void CBugReport::SetModuleName(std::string_view text) {
    std::lock_guard lock(m_Lock);
    // Not published, as the crash context has no field for the module name.
    m_ModuleName.assign(text.substr(0, 263));
}
std::string CBugReport::GetModuleName() const {
    std::lock_guard lock(m_Lock);
    return m_ModuleName;
}
void CBugReport::SetVersionText(std::string_view text) {
    std::lock_guard lock(m_Lock);
    m_VersionText.assign(text);
    PublishCrashContextLocked();
}
int CBugReport::GetReportCount() const {
    std::lock_guard lock(m_Lock);
    return m_ReportCount;
}

// The crash reporter goes on from the client's reports: the count and the ExtraInfo flag travel with the
// texts.
std::string CBugReport::CrashContextLocked() const {
    // Seven fields separated by zero bytes, with the program path first. SetCrashContext reads
    // them by position, so both must keep the same order.
    std::string fields = win32::GetModuleFileName();
    const std::string count = std::to_string(m_ReportCount), extraInfo = m_ExtraInfoPending ? "1" : "0";
    for (const std::string* field :
         {&m_VersionText, &m_ServerName, &m_Sysinfo, &m_StepText, &count, &extraInfo}) {
        fields.push_back('\0');
        fields += *field;
    }
    return fields;
}

void CBugReport::PublishCrashContextLocked() const {
    // A reporter that is not the current one must not overwrite the context of the one that is.
    if (this == &Current()) win32::SetCrashReportContext(CrashContextLocked());
}

std::string CBugReport::CrashContext() const {
    std::lock_guard lock(m_Lock);
    return CrashContextLocked();
}

// Missing text fields become empty, while a missing count or flag leaves the present value.
void CBugReport::SetCrashContext(std::string_view fields) {
    std::string parts[7];
    size_t at = 0;
    for (std::string& part : parts) {
        // After the last field the position is one past the end, which stops the loop: for "a",
        // zero, "b" it runs 0, 2, 4 against a size of 3. A position equal to the size still yields
        // one empty field.
        if (at > fields.size()) break;
        const size_t end = std::min(fields.find('\0', at), fields.size());
        part.assign(fields.substr(at, end - at));
        at = end + 1;
    }
    std::lock_guard lock(m_Lock);
    m_ProgramPath = parts[0];
    m_VersionText = parts[1];
    m_ServerName = parts[2];
    m_Sysinfo = parts[3];
    m_StepText = parts[4];
    // At most nine digits are accepted, so the largest value, 999999999, fits an int and the
    // conversion cannot overflow.
    const std::string& count = parts[5];
    if (!count.empty() && count.size() < 10 && count.find_first_not_of("0123456789") == std::string::npos)
        m_ReportCount = std::stoi(count);
    if (!parts[6].empty()) m_ExtraInfoPending = parts[6] != "0";
}

// Expects the dump path, subject and configuration file as arguments 2 to 4, and the crash context
// on standard input.
int RunCrashBugReport(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "crash reporter: report, dump path, subject and configuration expected\n");
        return 1;
    }
    std::string context;
    char chunk[4096];
    for (ssize_t n; (n = read(STDIN_FILENO, chunk, sizeof chunk)) != 0;) {
        // An interrupted read is repeated; any other error ends the input with what has arrived.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        context.append(chunk, static_cast<size_t>(n));
    }
    CVariableManagerClass variables;
    // ReadSettings finds its values through this instance. The object lives on the stack, so it is
    // unregistered before the return.
    CVariableManagerClass::SetInstance(&variables);
    variables.LoadConfigFile(argv[4]);
    CBugReport& reports = CBugReport::Current();
    // Comes before Send, so the report names the crashed program and goes on with its numbering: a
    // count of 4 makes this one "(5)".
    reports.SetCrashContext(context);
    const bool readable = access(argv[2], R_OK) == 0;
    if (!readable)
        std::fprintf(stderr, "crash reporter: no dump at %s; the report goes without it\n", argv[2]);
    // Without a readable dump this is a plain report: it falls under the count limit and Send does
    // not wait, which leaves the waiting to Flush.
    reports.Send(0, argv[3], "mini", readable ? argv[2] : "");
    const bool done = reports.Flush(kDumpReportWait);
    CVariableManagerClass::SetInstance(nullptr);
    // Success means that the queue was emptied in time, not that the server accepted the report.
    return done ? 0 : 1;
}

void SendBugReport(int32_t keyCode, std::string_view subject, std::string_view body,
                   std::string_view dumpPath) {
    CBugReport::Current().Send(keyCode, subject, body, dumpPath);
}

// True has already counted the report as dropped, so the caller should not pass it to
// SendBugReport as well.
bool BugReportDropped() {
    return CBugReport::Current().DropPastLimit();
}

void SetReportModuleName(std::string_view text) {
    CBugReport::Current().SetModuleName(text);
}
