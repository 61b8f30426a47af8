#include "support/BugReportCapture.h"

#include <chrono>
#include <mutex>
#include <vector>

#include "core/CBugReport.h"
#include "core/CVariableManagerClass.h"
#include "support/LoopbackHttpServer.h"

namespace testsupport {

BugReportCapture::BugReportCapture()
    : m_Server(std::make_unique<LoopbackHttpServer>()),
      m_Vars(std::make_unique<CVariableManagerClass>()),
      m_Reporter(std::make_unique<CBugReport>()) {
    m_Vars->SetString("bugreport_host", m_Server->BaseUrl());
    m_PreviousVars = CVariableManagerClass::GetInstance();
    CVariableManagerClass::SetInstance(m_Vars.get());
    m_PreviousReporter = CBugReport::SetCurrent(m_Reporter.get());
}

BugReportCapture::~BugReportCapture() {
    CBugReport::SetCurrent(m_PreviousReporter);
    CVariableManagerClass::SetInstance(m_PreviousVars);
    // A client's loader thread may be inside a report it began on this reporter and its settings: both are
    // kept for the rest of the process, as the client's own reporter is.
    static std::mutex lock;
    static std::vector<std::unique_ptr<CBugReport>> reporters;
    static std::vector<std::unique_ptr<CVariableManagerClass>> settings;
    std::lock_guard guard(lock);
    reporters.push_back(std::move(m_Reporter));
    settings.push_back(std::move(m_Vars));
}

std::vector<BugReportCapture::Report> BugReportCapture::Reports() {
    m_Reporter->Flush(std::chrono::seconds(60));
    std::vector<Report> out;
    for (const auto& request : m_Server->Requests()) {
        auto form = LoopbackHttpServer::ParseForm(request.body);
        if (form.size() < 5) continue;
        std::string subject = form[3].second;
        // The reporter appends the running count: "subject(n)".
        if (!subject.empty() && subject.back() == ')') {
            size_t open = subject.rfind('(');
            if (open != std::string::npos) subject.resize(open);
        }
        out.push_back(Report{subject, form[4].second});
    }
    return out;
}

size_t BugReportCapture::Count(const std::string& text) {
    size_t n = 0;
    for (const Report& r : Reports())
        if (r.subject.find(text) != std::string::npos || r.body.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace testsupport
