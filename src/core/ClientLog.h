#pragma once
// The client's own diagnostic log: one line per call, to standard error and to any sink a test sets.
// Used for faults in data and messages (a bad count, a short file) that the game otherwise skips.
#include <atomic>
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
// Changes whenever the ClientLogOnce keys are forgotten.
unsigned ClientLogOnceGeneration();

// Remembers that a caller's ClientLogOnce line was written (until the keys are forgotten), so a caller
// asked every frame skips building and looking up its key.
class ClientLogOnceMark {
public:
    bool Written() const { return m_WrittenIn.load(std::memory_order_relaxed) == ClientLogOnceGeneration(); }
    void Mark() const { m_WrittenIn.store(ClientLogOnceGeneration(), std::memory_order_relaxed); }

private:
    mutable std::atomic<unsigned> m_WrittenIn{0};
};

// Tests capture lines here; pass nullptr to restore the default. Standard error can be silenced.
void SetClientLogSink(std::function<void(std::string_view line)> sink);
void SetClientLogToStderr(bool enabled);

// Forgets which ClientLogOnce keys have been written, so a test can see its own first line.
void ResetClientLogOnceForTesting();
