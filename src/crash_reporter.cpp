// The reporter the client's crash capture starts (fork and exec): a crash's bug report with its dump,
// or the mail of a buffer overrun's dump.
#include <cstring>

#include "core/CBugReport.h"
#include "platform/win32/CrashCapture.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], win32::kCrashReportMode) == 0) return RunCrashBugReport(argc, argv);
    return win32::RunCrashReporter(argc, argv);
}
