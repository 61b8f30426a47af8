#include "sound/SoundErrorReport.h"

#include <cstdio>

#include "core/CBugReport.h"

std::string FormatSoundError(const SoundErrorRecord& record) {
    char code[32];
    std::snprintf(code, sizeof code, "Err Code : %x  |  ", record.code);
    char line[32];
    std::snprintf(line, sizeof line, " line : %d", record.line);
    // The description and file name may come from data: appended, never formatted.
    return code + record.description + "  file : " + record.file + line;
}

void ReportSoundError(const SoundErrorRecord& record) {
    SendBugReport(0, "Sound Error Report", FormatSoundError(record));
}
