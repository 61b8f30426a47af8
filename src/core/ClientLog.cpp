/*
 * Formats each message into a fixed buffer, strips trailing line breaks and writes it under one
 * lock to standard error and the sink. ClientLogOnce first claims its key in a set; the generation
 * counter tells callers' marks when that set was emptied.
 */
#include "core/ClientLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace {
std::mutex g_LogLock;
std::function<void(std::string_view)> g_Sink;
bool g_ToStderr = true;
std::set<std::string, std::less<>> g_OnceKeys;
// Starts at 1 so that a new ClientLogOnceMark, which holds 0, reads as not yet written.
std::atomic<unsigned> g_OnceGeneration{1};

void WriteLine(const char* fmt, va_list args) {
    char buf[2048];
    int n = vsnprintf(buf, sizeof(buf), fmt, args);
    // vsnprintf returns the length the full text would have, so 3000 is clamped to the 2047 bytes
    // stored.
    std::string_view line(buf, n < 0 ? 0 : (static_cast<size_t>(n) < sizeof(buf) ? n : sizeof(buf) - 1));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    std::lock_guard lock(g_LogLock);
    if (g_ToStderr) fprintf(stderr, "[zerav] %.*s\n", static_cast<int>(line.size()), line.data());
    // The sink runs with g_LogLock held, so it must not log or change the log's settings itself.
    if (g_Sink) g_Sink(line);
}
}  // namespace

void ClientLog(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    WriteLine(fmt, args);
    va_end(args);
}

bool ClientLogOnce(std::string_view key, const char* fmt, ...) {
    {
        // This scope ends before WriteLine, which takes the same non-recursive mutex.
        std::lock_guard lock(g_LogLock);
        if (!g_OnceKeys.emplace(key).second) return false;
    }
    va_list args;
    va_start(args, fmt);
    WriteLine(fmt, args);
    va_end(args);
    return true;
}

unsigned ClientLogOnceGeneration() {
    return g_OnceGeneration.load(std::memory_order_relaxed);
}

void SetClientLogSink(std::function<void(std::string_view)> sink) {
    std::lock_guard lock(g_LogLock);
    g_Sink = std::move(sink);
}

void SetClientLogToStderr(bool enabled) {
    std::lock_guard lock(g_LogLock);
    g_ToStderr = enabled;
}

void ResetClientLogOnceForTesting() {
    std::lock_guard lock(g_LogLock);
    g_OnceKeys.clear();
    g_OnceGeneration.fetch_add(1, std::memory_order_relaxed);
}
