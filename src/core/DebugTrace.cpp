/*
 * Routes developer text to several outputs and keeps two records: an item log on disk and a
 * once-per-kind activity trace in memory. DebugPrint picks its outputs from a variable read on
 * each call. The item log is opened on demand, when its feature is enabled for the current version
 * key, and its file handle and path share one lock. The activity trace has a lock of its own.
 */
#include "core/DebugTrace.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ServiceHub.h"
#include "platform/win32/Paths.h"

namespace {

constexpr int kDebugPrintChatKind = 12;

constexpr uint32_t kItemLogFeature = 7;

std::mutex g_ItemLogLock;
FILE* g_ItemLog = nullptr;
std::string g_ItemLogPath = "c:\\ZeravItem.log";

// The caller must hold g_ItemLogLock. Mode "w" empties an existing file, so each reopening starts
// the log afresh.
bool OpenLocked() {
    if (g_ItemLog) return true;
    g_ItemLog = win32::OpenFile(g_ItemLogPath, "w");
    if (!g_ItemLog) return false;
    // Unbuffered, so each entry is handed to the system at once instead of waiting for fclose.
    std::setvbuf(g_ItemLog, nullptr, _IONBF, 0);
    return true;
}

void CloseLocked() {
    if (g_ItemLog) std::fclose(g_ItemLog);
    g_ItemLog = nullptr;
}

// Closes a log still open when the process ends.
struct ItemLogCloser {
    // Runs before g_ItemLogLock is destroyed, because statics in one file are destroyed in reverse
    // order of definition.
    ~ItemLogCloser() {
        std::lock_guard lock(g_ItemLogLock);
        CloseLocked();
    }
} g_ItemLogCloser;

}  // namespace

void DebugTrace(const char*, ...) {}

void DebugPrintf(const char*, ...) {}

void DebugPrint(const char* text) {
    if (!text) return;
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    const float level = variables ? variables->GetFloat("KwibPrint") : 0.0f;
    // 4 selects all three outputs, 2 only the chat and 1 only the client log; other values, or no
    // registry, print nothing.
    const bool trace = level == 4.0f;
    const bool chat = trace || level == 2.0f;
    const bool debugger = trace || level == 1.0f;
    if (trace) DebugTrace("%s", text);
    if (chat) Services().Chat().AddSystemMessage(text, kDebugPrintChatKind);
    if (debugger) ClientLog("%s", text);
}

void WriteItemLog(const char* fmt, ...) {
    if (!CFeatureSwitch::Instance().IsEnabled(kItemLogFeature)) return;
    char text[1024];
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (n < 0) return;
    // A longer entry is cut to 1023 bytes, the last byte of the buffer being the NUL.
    size_t len = static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1;
    std::lock_guard lock(g_ItemLogLock);
    if (!OpenLocked()) return;
    std::fwrite(text, 1, len, g_ItemLog);
}

void OpenItemLog() {
    if (!CFeatureSwitch::Instance().IsEnabled(kItemLogFeature)) return;
    std::lock_guard lock(g_ItemLogLock);
    OpenLocked();
}

void CloseItemLog() {
    std::lock_guard lock(g_ItemLogLock);
    CloseLocked();
}

// Empties the file but leaves the log closed; the next WriteItemLog opens it again. A log that
// isn't open is left as it is.
void ResetItemLog() {
    std::lock_guard lock(g_ItemLogLock);
    if (!g_ItemLog) return;
    CloseLocked();
    if (FILE* f = win32::OpenFile(g_ItemLogPath, "w")) std::fclose(f);
}

bool IsItemLogOpen() {
    std::lock_guard lock(g_ItemLogLock);
    return g_ItemLog != nullptr;
}

// An open log keeps writing to its old file; the new path counts from the next opening.
void SetItemLogPath(const char* windowsPath) {
    std::lock_guard lock(g_ItemLogLock);
    g_ItemLogPath = windowsPath ? windowsPath : "c:\\ZeravItem.log";
}

std::string GetItemLogPath() {
    std::lock_guard<std::mutex> lock(g_ItemLogLock);
    return g_ItemLogPath;
}

namespace {
std::mutex g_ActivityLock;
std::string g_ActivityTrace;
bool g_ActivityDone[static_cast<size_t>(ActivityTraceOnce::Count)] = {};
}  // namespace

bool AppendActivityTraceOnce(ActivityTraceOnce kind, const char* line) {
    const size_t index = static_cast<size_t>(kind);
    // Count itself is not a kind, and the flag array has no slot for it.
    if (index >= static_cast<size_t>(ActivityTraceOnce::Count) || !line) return false;
    std::lock_guard lock(g_ActivityLock);
    if (g_ActivityDone[index]) return false;
    g_ActivityDone[index] = true;
    // Appended as given, so any line break must be part of `line`.
    g_ActivityTrace += line;
    return true;
}

std::string ActivityTraceText() {
    std::lock_guard lock(g_ActivityLock);
    return g_ActivityTrace;
}
