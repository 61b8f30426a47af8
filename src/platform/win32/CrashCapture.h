#pragma once
// Crash capture: handlers for the fatal signals, on an alternate stack, write one dump of the crashing
// thread (our format below) and hand it to a separate reporter program (fork and exec), which sends it
// home as a bug report (the form post with the dump uploaded beside it); then the signal goes on to the
// handler that was there before (by default the process ends as it would have). Only the first crash of
// a run is written and reported; a crash on a second thread waits for that report and passes on. A
// detected stack buffer overrun writes the dump, mails it, shows a box and ends the process with 1.
// Report endpoints are operator configuration and off by default.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

struct CrashReportSettings {
    std::string dumpPath;
    // The reporter program; empty: the dump is written and nothing is sent.
    std::string reporterPath;
    // The client's configuration, where the reporter finds the report hosts.
    std::string configPath;
    // The buffer overrun's mail; no server: it is not mailed.
    std::string mailServer;
    int mailPort = 25;
    std::string greetingHost = "localhost";
    std::string sender;
    std::string recipients;  // comma-separated
};

// Dump file: "ZVDUMP01", then little-endian u32 signal, i32 code, u64 fault address, u64 instruction
// pointer, u64 stack pointer, u32 process id, u32 thread id, u32 frame count, u32 stack byte count, the
// frames (u64 each), then the bytes of the stack from the stack pointer up.
struct CrashDump {
    static constexpr char kMagic[8] = {'Z', 'V', 'D', 'U', 'M', 'P', '0', '1'};
    static constexpr uint32_t kMaxFrames = 64;
    static constexpr uint32_t kMaxStackBytes = 8192;
    uint32_t signal = 0;
    int32_t code = 0;
    uint64_t faultAddress = 0;
    uint64_t instructionPointer = 0;
    uint64_t stackPointer = 0;
    uint32_t processId = 0;
    uint32_t threadId = 0;
    std::vector<uint64_t> frames;
    std::vector<uint8_t> stack;
};
// False for a file that is not a whole dump (counts beyond the limits, short data, another magic).
bool ReadCrashDump(const std::vector<uint8_t>& bytes, CrashDump* dump);

// Installs (or re-installs with new settings) the handlers; false when the alternate stack or a
// handler could not be set.
bool InstallCrashCapture(const CrashReportSettings& settings);
// Puts the previous handlers back.
void RemoveCrashCapture();

// Gives the calling thread an alternate signal stack of its own, freed when the thread ends: a thread
// whose stack overflows reaches the handler only on one. Every thread the client starts calls it.
void PrepareThreadForCrashCapture();

// What a crash report carries besides the dump: the bug report's context (server name, start-up step,
// system summary, version text, program path), kept current by the bug report and handed to the
// reporter program on its standard input, the fields separated by NUL bytes.
void SetCrashReportContext(std::string_view fields);

// The subject of a crash report: "minidump " then the code segment and the instruction address,
// "%04X:%08X " (for example "minidump 0033:0043BA50 "). Needs no allocation.
void FormatCrashSubject(uint32_t codeSegment, uint64_t address, char (&out)[80]);

// Called when a stack cookie check fails: dump, mail, the "Buffer Overrun" box, exit code 1.
[[noreturn]] void CrashBufferOverrunHandler(void* returnAddress);

// The mail dialogue (plain SMTP, one attempt, 5 s time-outs): the dump's raw bytes as the body of a
// mail whose subject names the local address; the file is deleted after a mail that carried it. A dump
// that cannot be read goes out as a mail without a body. False on any refused step or failed send.
bool MailCrashDump(const std::string& server, int port, const std::string& greetingHost,
                   const std::string& sender, const std::string& recipients, const std::string& filePath);

// The reporter program's mail: argv = reporter, dump path, server, port, greeting host, sender,
// recipients. 0 when the mail went through, 1 otherwise (the reason on standard error).
int RunCrashReporter(int argc, char** argv);

// The reporter started with one argument: the client's engine error report (its full text). The
// report is added to "engine-error.txt" in the user's state folder, with the time it came, and the
// file named on standard error. 0 when it was written, 1 otherwise.
int RunEngineErrorReport(const char* report);

// The reporter's first argument that asks for the bug report instead of the mail:
// reporter, "report", dump path, subject, configuration path; the context on standard input.
constexpr const char* kCrashReportMode = "report";

}  // namespace win32
