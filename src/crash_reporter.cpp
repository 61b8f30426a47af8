// The reporter the client's crash capture starts (fork and exec): a crash's bug report with its dump,
// or the mail of a buffer overrun's dump; and the one the start-up hands an engine error's report.
#include <cstring>

#include "core/CBugReport.h"
#include "platform/win32/CrashCapture.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], win32::kCrashReportMode) == 0) return RunCrashBugReport(argc, argv);
    if (argc == 2) return win32::RunEngineErrorReport(argv[1]);
    return win32::RunCrashReporter(argc, argv);
}
