#pragma once
// Sends the bug reports made while it lives to a reporter of its own, which counts them.
#include "core/CBugReport.h"

namespace testsupport {

struct BugReportScope {
    BugReportScope() : previous(CBugReport::SetCurrent(&reporter)) {}
    ~BugReportScope() { CBugReport::SetCurrent(previous); }
    BugReportScope(const BugReportScope&) = delete;
    BugReportScope& operator=(const BugReportScope&) = delete;

    CBugReport reporter;
    CBugReport* previous;
};

}  // namespace testsupport
