#pragma once
// Bug reports: a form posted to the report page, plus an FTP upload of a crash dump.
// The report context (server name, last start-up step, system summary) is kept here by the
// Parts that know it. The page and FTP hosts come from console variables and are empty by
// default, in which case nothing leaves the machine.
//   bugreport_host         scheme://host[:port] of the report page, e.g. https://reports.example.org
//   bugreport_ftphost      host[:port] of the dump FTP server
//   bugreport_ftpuser      FTP user ("bugup" when empty)
//   bugreport_ftppassword  FTP password
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class CBugReport {
public:
    static constexpr int kMaxReportsWithoutDump = 100;
    static constexpr int32_t kExtraInfoKeyCode = 3962;
    static constexpr size_t kMaxFormLength = 2047;
    static constexpr size_t kReplyBufferSize = 512;
    static constexpr const char* kReportPath = "/closebeta/bug_report/zerav_report.asp";

    CBugReport();
    // Stops the sender: the transfer in flight is abandoned, queued reports are dropped.
    ~CBugReport();
    CBugReport(const CBugReport&) = delete;
    CBugReport& operator=(const CBugReport&) = delete;

    // The reporter SendBugReport uses: a process-wide one unless a test installed its own.
    static CBugReport& Current();
    // Installs a reporter (null restores the process-wide one); returns the one before.
    static CBugReport* SetCurrent(CBugReport* reporter);

    // Builds the report on the calling thread and queues it for the sender thread, which posts
    // reports one after another. A report with a dump goes ahead of queued reports without one
    // and waits (bounded) until it went out, as the process is usually about to end.
    void Send(int32_t keyCode, std::string_view subject, std::string_view body,
              std::string_view dumpPath = {});

    // Past the reports that go without a dump: counts one more and answers true, so a caller can skip
    // building a report that would be dropped.
    bool DropPastLimit();

    // Waits until every queued report was handled; false on time-out.
    bool Flush(std::chrono::milliseconds timeout);

    void SetServerName(std::string_view name);
    std::string GetServerName() const;
    void SetStepText(std::string_view text);
    std::string GetStepText() const;
    void SetSysinfo(std::string_view text);
    std::string GetSysinfo() const;
    void SetModuleName(std::string_view text);  // kept (264 bytes); nothing reads it
    std::string GetModuleName() const;
    // The program's version text ("%u,%u,%u,%u"); empty when the program has none.
    void SetVersionText(std::string_view text);
    int GetReportCount() const;

    // The context a crash report carries from the crashed client to the reporter program: program
    // path, version text, server name, system summary and start-up step, separated by NUL bytes.
    std::string CrashContext() const;
    void SetCrashContext(std::string_view fields);

    // Where reports go, read from the console variables at each report.
    struct Settings {
        std::string host;
        std::string ftpHost;
        std::string ftpUser;
        std::string ftpPassword;
        std::string localAddress;  // the last IPv4 address of this host, for a dump's remote name
    };

private:
    // A report as built for sending: the post (when a host is set) and the dump upload (when an FTP host is).
    struct Prepared {
        std::string url;
        std::string form;
        std::string dumpPath;
        std::string remoteDumpName;
        std::string ftpHost;
        std::string ftpUser;
        std::string ftpPassword;
    };
    struct Job {
        Prepared report;
        uint64_t serial = 0;
        bool hasDump = false;
    };
    bool SendLocked(int32_t keyCode, std::string_view subject, std::string_view body,
                    std::string_view dumpPath, int lastError, const Settings& settings, uint64_t& serial);
    void Enqueue(Prepared report, bool hasDump, uint64_t& serial);
    bool IsPendingLocked(uint64_t serial) const;
    void Worker();
    std::string CrashContextLocked() const;
    // Hands the context to the crash capture, which keeps it for a crash.
    void PublishCrashContextLocked() const;

    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::deque<Job> m_Queue;
    std::thread m_Thread;
    bool m_Stop = false;
    uint64_t m_NextSerial = 1;
    uint64_t m_InFlight = 0;  // serial of the job being sent, 0 when idle
    std::atomic<bool> m_Cancel{false};

    std::string m_ServerName;
    std::string m_StepText;
    std::string m_Sysinfo;
    std::string m_ModuleName;
    std::string m_VersionText;
    // Set only in the crash reporter, from the crashed client's context.
    std::string m_ProgramPath;
    int m_ReportCount = 0;
    bool m_ExtraInfoPending = true;
    bool m_DevBuildSent = false;
};

// What every Part calls. An empty dump path means none.
void SendBugReport(int32_t keyCode, std::string_view subject, std::string_view body,
                   std::string_view dumpPath = {});
// For a report without a dump whose body costs to build: true when it would be dropped (and it is
// counted as sent, as SendBugReport would).
bool BugReportDropped();
void SetReportModuleName(std::string_view text);

// The reporter program's bug report of a crash: argv = reporter, "report", dump path, subject,
// configuration path (the report hosts), the crash context on standard input. Sends keycode 0, the
// subject, the body "mini" and the dump (a dump that cannot be read is left out of the upload, the
// report still goes). 0 when the report was handled in time, 1 otherwise.
int RunCrashBugReport(int argc, char** argv);
