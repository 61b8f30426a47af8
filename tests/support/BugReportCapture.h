#pragma once
// Captures the bug reports sent while it lives: a reporter of its own posting to a loopback server.
// Reports() waits for them and gives each one's subject (without the running count) and body.
#include <memory>
#include <string>
#include <vector>

class CBugReport;
class CVariableManagerClass;

namespace testsupport {

class LoopbackHttpServer;

class BugReportCapture {
public:
    struct Report {
        std::string subject;
        std::string body;
    };

    BugReportCapture();
    ~BugReportCapture();
    BugReportCapture(const BugReportCapture&) = delete;
    BugReportCapture& operator=(const BugReportCapture&) = delete;

    std::vector<Report> Reports();
    // Reports whose subject or body contains the text.
    size_t Count(const std::string& text);

private:
    std::unique_ptr<LoopbackHttpServer> m_Server;
    std::unique_ptr<CVariableManagerClass> m_Vars;
    std::unique_ptr<CBugReport> m_Reporter;
    CVariableManagerClass* m_PreviousVars = nullptr;
    CBugReport* m_PreviousReporter = nullptr;
};

}  // namespace testsupport
