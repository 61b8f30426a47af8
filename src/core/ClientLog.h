#pragma once
// The client's own diagnostic log: one line per call, to standard error and to any sink a test sets.
// Used for faults in data and messages (a bad count, a short file) that the game otherwise skips.
#include <functional>
#include <string_view>

#if defined(__GNUC__)
#define ZERAV_PRINTF(fmtIndex, argIndex) __attribute__((format(printf, fmtIndex, argIndex)))
#else
#define ZERAV_PRINTF(fmtIndex, argIndex)
#endif

// Formats and writes one line. Text from data or servers goes in as an argument, never as fmt.
void ClientLog(const char* fmt, ...) ZERAV_PRINTF(1, 2);

// Like ClientLog, but only the first time for a given key in this run; returns whether it wrote.
bool ClientLogOnce(std::string_view key, const char* fmt, ...) ZERAV_PRINTF(2, 3);

// Tests capture lines here; pass nullptr to restore the default. Standard error can be silenced.
void SetClientLogSink(std::function<void(std::string_view line)> sink);
void SetClientLogToStderr(bool enabled);

// Forgets which ClientLogOnce keys have been written, so a test can see its own first line.
void ResetClientLogOnceForTesting();
