/*
 * Captures fatal signals and stack-cookie failures, writes a small binary dump and starts a
 * separate reporter process to send it. InstallCrashCapture fills the global state first and hooks
 * the signals last, so a handler only reads prepared paths and argument lists. A signal runs
 * through CrashSignalHandler, WriteDump, ReportCrash and then PassOn to the earlier handler; an
 * overrun takes its own path, which mails the dump and exits. The mail functions belong to the
 * reporter process, where ordinary library calls are allowed. Threads other than the installing
 * one must call PrepareThreadForCrashCapture themselves.
 */
#include "platform/win32/CrashCapture.h"

#include <arpa/inet.h>
#include <execinfo.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/win32/MessageBox.h"
#include "platform/win32/Paths.h"

namespace win32 {

namespace {

// A signal's position here is also the position of its saved handler in CaptureState::previous.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kSignalCount = sizeof(kFatalSignals) / sizeof(kFatalSignals[0]);
constexpr size_t kAltStackSize = 64 * 1024;
constexpr int kMailTimeoutMs = 5000;
constexpr size_t kReplyBuffer = 2048;
constexpr size_t kFileChunk = 1024;
// A crash on a second thread waits this long for the first report before passing on.
constexpr int kSecondCrashWaitMs = 30000;

// Everything the handlers need is prepared at installation: they only read these.
struct CaptureState {
    char dumpPath[4096] = {};
    char reporterPath[4096] = {};
    char configPath[4096] = {};
    // These strings own the text that mailArgv points into, so the pointers must be set again
    // whenever a string is assigned.
    std::string mailArgs[7];
    char* mailArgv[8] = {};
    // True only when both a reporter and a mail server are configured; it decides whether an
    // overrun is mailed.
    bool mail = false;
    struct sigaction previous[kSignalCount] = {};
    bool installed = false;
};

CaptureState g_State;
std::atomic<int> g_Reported{0};
std::atomic<int> g_ReportDone{0};
// Serialises the two handlers (a crash and a buffer overrun on two threads).
std::atomic<int> g_HandlerBusy{0};

// The bug report's context, two buffers so that a crash reads a whole one while the other is written.
constexpr size_t kContextSize = 16 * 1024;
char g_Context[2][kContextSize];
size_t g_ContextLength[2] = {};
std::atomic<int> g_ContextCurrent{0};
std::atomic<int> g_ContextWriting{0};

// The calling thread's alternate signal stack; taken down before it is freed at the thread's end.
struct ThreadAltStack {
    void* memory = nullptr;
    ~ThreadAltStack() {
        if (!memory) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        std::free(memory);
    }
};
thread_local ThreadAltStack t_AltStack;

// Little-endian whatever the host: the value 0x1234 in 4 bytes becomes 34 12 00 00.
void PutLe(uint8_t* out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Gives up silently on an error, since a handler has nobody to tell. A dump cut short this way is
// turned down by ReadCrashDump, whose size check is exact.
void WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        size -= static_cast<size_t>(n);
    }
}

// Tries every 10 ms for up to 30 seconds. An atomic is polled because a mutex must not be locked
// in a signal handler. On false the callers still go on with their report and merely skip the
// unlock, so a stuck handler cannot suppress it.
bool LockHandlers() {
    for (int waited = 0; waited < kSecondCrashWaitMs; waited += 10) {
        int expected = 0;
        if (g_HandlerBusy.compare_exchange_strong(expected, 1)) return true;
        usleep(10000);
    }
    return false;
}

void UnlockHandlers() {
    g_HandlerBusy = 0;
}

// Fields the platform does not supply stay 0; a zero sp makes WriteDump leave out the stack bytes,
// and the code segment is filled in on x86-64 only.
struct ContextRegisters {
    uint64_t ip = 0;
    uint64_t sp = 0;
    uint32_t codeSegment = 0;
};

ContextRegisters RegistersOf(const ucontext_t* context) {
    ContextRegisters r;
    if (!context) return r;
#if defined(__x86_64__)
    r.ip = static_cast<uint64_t>(context->uc_mcontext.gregs[REG_RIP]);
    r.sp = static_cast<uint64_t>(context->uc_mcontext.gregs[REG_RSP]);
    // The kernel packs several segment registers into this one slot; CS is its low 16 bits.
    r.codeSegment = static_cast<uint32_t>(context->uc_mcontext.gregs[REG_CSGSFS] & 0xFFFF);
#elif defined(__aarch64__)
    r.ip = context->uc_mcontext.pc;
    r.sp = context->uc_mcontext.sp;
#endif
    return r;
}

// Layout: a 56-byte head, then 8 bytes per frame, then the raw stack bytes. With 3 frames and 100
// stack bytes the file has 56 + 24 + 100 = 180 bytes. ReadCrashDump reads the same offsets, so
// both must change together. An earlier dump at the path is overwritten.
void WriteDump(int signal, const siginfo_t* info, const ContextRegisters& registers) {
    const int fd = open(g_State.dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const uint64_t ip = registers.ip, sp = registers.sp;
    void* frames[CrashDump::kMaxFrames];
    const int frameCount = backtrace(frames, static_cast<int>(CrashDump::kMaxFrames));
    // The stack bytes are copied by the kernel, which refuses an unreadable range instead of faulting.
    uint32_t stackBytes = 0;
    // Static so that it takes no room on the 64 KiB alternate stack the handler may be running on.
    static uint8_t stack[CrashDump::kMaxStackBytes];
    if (sp) {
        int pipes[2];
        // Non-blocking, because nobody reads while the stack is written: a range larger than the
        // pipe gives a short count instead of hanging the handler.
        if (pipe2(pipes, O_CLOEXEC | O_NONBLOCK) == 0) {
            // Raw system calls: a checked write would object to the stack's guard bytes.
            const long n = syscall(SYS_write, pipes[1], reinterpret_cast<const void*>(sp), sizeof stack);
            const long got = n > 0 ? syscall(SYS_read, pipes[0], stack, static_cast<size_t>(n)) : 0;
            stackBytes = got > 0 ? static_cast<uint32_t>(got) : 0;
            close(pipes[0]);
            close(pipes[1]);
        }
    }
    uint8_t head[8 + 4 + 4 + 8 + 8 + 8 + 4 + 4 + 4 + 4];
    std::memcpy(head, CrashDump::kMagic, 8);
    PutLe(head + 8, static_cast<uint32_t>(signal), 4);
    PutLe(head + 12, static_cast<uint32_t>(info ? info->si_code : 0), 4);
    PutLe(head + 16, reinterpret_cast<uint64_t>(info ? info->si_addr : nullptr), 8);
    PutLe(head + 24, ip, 8);
    PutLe(head + 32, sp, 8);
    PutLe(head + 40, static_cast<uint32_t>(getpid()), 4);
    PutLe(head + 44, static_cast<uint32_t>(syscall(SYS_gettid)), 4);
    PutLe(head + 48, static_cast<uint32_t>(frameCount > 0 ? frameCount : 0), 4);
    PutLe(head + 52, stackBytes, 4);
    WriteAll(fd, head, sizeof head);
    for (int i = 0; i < frameCount; ++i) {
        uint8_t frame[8];
        PutLe(frame, reinterpret_cast<uint64_t>(frames[i]), 8);
        WriteAll(fd, frame, sizeof frame);
    }
    WriteAll(fd, stack, stackBytes);
    // Pushes the dump to the disk before the reporter starts and before the process dies.
    fsync(fd);
    close(fd);
}

// Starts the reporter with argv (and `input` on its standard input) and waits for it.
void RunReporter(char* const* argv, const char* input, size_t inputLength) {
    if (!g_State.reporterPath[0]) return;
    int pipes[2] = {-1, -1};
    if (input && pipe2(pipes, O_CLOEXEC) != 0) return;
    const pid_t child = fork();
    if (child == 0) {
        // The duplicate on standard input survives the exec, while both original pipe ends close
        // with it. If the child kept the writing end, the reporter would never see the end of its
        // input.
        if (input) dup2(pipes[0], STDIN_FILENO);
        execv(g_State.reporterPath, argv);
        // Reached only when execv fails. A plain exit would run the crashed program's exit
        // handlers in the child.
        _exit(127);
    }
    if (input) {
        // The parent drops its reading end before writing and closes the writing end afterwards,
        // which marks the end of the input; waiting first would leave a reporter that reads to the
        // end stuck.
        close(pipes[0]);
        if (child > 0) WriteAll(pipes[1], input, inputLength);
        close(pipes[1]);
    }
    if (child < 0) return;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// The bug report of a crash: keycode 0, the subject, the body "mini" and the dump.
void ReportCrash(const ContextRegisters& registers) {
    char subject[80];
    FormatCrashSubject(registers.codeSegment, registers.ip, subject);
    char mode[] = "report";
    char* argv[] = {g_State.reporterPath, mode, g_State.dumpPath, subject, g_State.configPath, nullptr};
    const int current = g_ContextCurrent.load();
    // The buffer pointer is never null, so the reporter gets a pipe even when no context was set
    // and then reads an immediate end of input.
    RunReporter(argv, g_Context[current], g_ContextLength[current]);
}

size_t SignalIndex(int signal) {
    for (size_t i = 0; i < kSignalCount; ++i)
        if (kFatalSignals[i] == signal) return i;
    return 0;
}

void PassOn(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = g_State.previous[SignalIndex(signal)];
    if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    // An earlier SIG_IGN is treated like the default action, so an ignored fault still ends the
    // process.
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler) {
        previous.sa_handler(signal);
        return;
    }
    // The default action: back to it, and the signal again (a fault repeats on return).
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // An abort or a signal sent by a process (si_code of 0 or less) does not recur by itself, so
    // it is raised again. It is blocked while this handler runs and takes effect on return.
    if (signal == SIGABRT || (info && info->si_code <= 0)) raise(signal);
}

// Only the first crash since installation is reported. Later ones wait for it up to 30 seconds,
// since passing on at once could end the process in the middle of the report.
void CrashSignalHandler(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    if (g_Reported.exchange(1) == 0) {
        const bool locked = LockHandlers();
        const ContextRegisters registers = RegistersOf(static_cast<const ucontext_t*>(context));
        WriteDump(signal, info, registers);
        ReportCrash(registers);
        if (locked) UnlockHandlers();
        g_ReportDone = 1;
    } else {
        for (int waited = 0; !g_ReportDone.load() && waited < kSecondCrashWaitMs; waited += 10) usleep(10000);
    }
    errno = savedErrno;
    PassOn(signal, info, context);
}

void CopyText(char* out, size_t size, const std::string& text) {
    std::snprintf(out, size, "%s", text.c_str());
}

// ---- the reporter side ----

bool SendText(int socketFd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = send(socketFd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Reads one whole reply; its code is not looked at (the mail goes on whatever the server says).
// False only when the connection fails.
bool ReadReply(int socketFd) {
    char reply[kReplyBuffer];
    size_t have = 0;
    for (;;) {
        // One byte is held back for the terminator that strstr needs.
        const ssize_t n = recv(socketFd, reply + have, sizeof reply - 1 - have, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        have += static_cast<size_t>(n);
        reply[have] = '\0';
        // The last line of a reply has a blank after its code ("250 ok\r\n"; "250-more" continues).
        const char* lineStart = reply;
        for (const char* p = reply; (p = std::strstr(p, "\r\n")) != nullptr; p += 2) {
            // In "250-a\r\n250 b\r\n" the first line has a dash at index 3 and is passed over; the
            // second has a blank there and ends the reply.
            if (p - lineStart >= 4 && lineStart[3] == ' ') return true;
            lineStart = p + 2;
        }
        // A reply that fills the buffer counts as complete, because there is no room to look for
        // its last line.
        if (have >= sizeof reply - 1) return true;
    }
}

bool Step(int socketFd, const std::string& text) {
    return SendText(socketFd, text) && ReadReply(socketFd);
}

// Uses the first IPv4 address found. The caller closes the returned socket; -1 stands for any
// failure.
int Connect(const std::string& server, int port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(server.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return -1;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        // 5000 ms becomes 5 seconds for each single send or receive, not for the whole mail. The
        // limits are set before connect because Linux applies the send limit to it as well.
        timeval limit{kMailTimeoutMs / 1000, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        if (connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
            close(fd);
            freeaddrinfo(found);
            return -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

std::string LocalAddressText(int socketFd) {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    uint8_t bytes[4] = {};
    // The address is in network order, so its bytes in memory already stand in the order they are
    // printed. On failure the text shows four zeros.
    if (getsockname(socketFd, reinterpret_cast<sockaddr*>(&local), &size) == 0)
        std::memcpy(bytes, &local.sin_addr.s_addr, 4);
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

}  // namespace

// The counts are checked against their maximums before they enter the size sum. When false comes
// back after the magic matched, the fields before the frames may already be overwritten, so the
// dump must not be used.
bool ReadCrashDump(const std::vector<uint8_t>& bytes, CrashDump* dump) {
    constexpr size_t kHead = 56;
    if (bytes.size() < kHead || std::memcmp(bytes.data(), CrashDump::kMagic, 8) != 0) return false;
    const auto le = [&bytes](size_t at, int count) {
        uint64_t v = 0;
        for (int i = 0; i < count; ++i)
            v |= static_cast<uint64_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
        return v;
    };
    dump->signal = static_cast<uint32_t>(le(8, 4));
    dump->code = static_cast<int32_t>(le(12, 4));
    dump->faultAddress = le(16, 8);
    dump->instructionPointer = le(24, 8);
    dump->stackPointer = le(32, 8);
    dump->processId = static_cast<uint32_t>(le(40, 4));
    dump->threadId = static_cast<uint32_t>(le(44, 4));
    const uint64_t frames = le(48, 4), stack = le(52, 4);
    if (frames > CrashDump::kMaxFrames || stack > CrashDump::kMaxStackBytes) return false;
    if (bytes.size() != kHead + frames * 8 + stack) return false;
    dump->frames.clear();
    for (uint64_t i = 0; i < frames; ++i) dump->frames.push_back(le(kHead + i * 8, 8));
    dump->stack.assign(bytes.begin() + static_cast<long>(kHead + frames * 8), bytes.end());
    return true;
}

// May be called again to change the settings: the state is refreshed and a new report allowed, but
// the handlers stay as they are. False when the dump path is empty or has 4096 or more characters,
// or when the alternate stack or a handler cannot be set up.
bool InstallCrashCapture(const CrashReportSettings& settings) {
    if (settings.dumpPath.empty() || settings.dumpPath.size() >= sizeof g_State.dumpPath) return false;
    CopyText(g_State.dumpPath, sizeof g_State.dumpPath, settings.dumpPath);
    CopyText(g_State.reporterPath, sizeof g_State.reporterPath, settings.reporterPath);
    CopyText(g_State.configPath, sizeof g_State.configPath, settings.configPath);
    g_State.mail = !settings.reporterPath.empty() && !settings.mailServer.empty();
    const std::string args[7] = {
        settings.reporterPath, settings.dumpPath, settings.mailServer, std::to_string(settings.mailPort),
        settings.greetingHost, settings.sender,   settings.recipients};
    for (size_t i = 0; i < 7; ++i) {
        g_State.mailArgs[i] = args[i];
        g_State.mailArgv[i] = g_State.mailArgs[i].data();
    }
    g_State.mailArgv[7] = nullptr;
    g_Reported = 0;
    g_ReportDone = 0;
    // backtrace loads its unwinder on first use: not inside a handler.
    void* warm[1];
    backtrace(warm, 1);
    PrepareThreadForCrashCapture();
    if (!t_AltStack.memory) return false;
    // Hooking a second time would save our own handler as the previous one, and PassOn would then
    // call it without end.
    if (g_State.installed) return true;
    struct sigaction action {};
    action.sa_sigaction = &CrashSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kSignalCount; ++i)
        if (sigaction(kFatalSignals[i], &action, &g_State.previous[i]) != 0) return false;
    g_State.installed = true;
    return true;
}

// Restores only the signal handlers. The paths and mail arguments stay, so a buffer overrun is
// still captured afterwards.
void RemoveCrashCapture() {
    if (!g_State.installed) return;
    for (size_t i = 0; i < kSignalCount; ++i) sigaction(kFatalSignals[i], &g_State.previous[i], nullptr);
    g_State.installed = false;
}

// An alternate stack belongs to one thread, and without it a stack overflow leaves the handler no
// stack to run on. Repeated calls do nothing.
void PrepareThreadForCrashCapture() {
    if (t_AltStack.memory) return;
    void* memory = std::malloc(kAltStackSize);
    if (!memory) return;
    stack_t alternate{};
    alternate.ss_sp = memory;
    alternate.ss_size = kAltStackSize;
    if (sigaltstack(&alternate, nullptr) != 0) {
        std::free(memory);
        return;
    }
    // Recorded only once the kernel has accepted the stack, so the destructor takes down nothing
    // that was not registered.
    t_AltStack.memory = memory;
}

void SetCrashReportContext(std::string_view fields) {
    // One writer at a time fills the buffer the handlers are not reading, then makes it the current one.
    while (g_ContextWriting.exchange(1) != 0) usleep(100);
    const int next = 1 - g_ContextCurrent.load();
    // Fields beyond 16 KiB are cut off.
    const size_t length = std::min(fields.size(), kContextSize);
    std::memcpy(g_Context[next], fields.data(), length);
    g_ContextLength[next] = length;
    // Switching the index comes last: a handler that sees the new index also sees the finished
    // bytes and their length.
    g_ContextCurrent = next;
    g_ContextWriting = 0;
}

// Segment 0x33 and address 0x401000 give "minidump 0033:00401000 " with the trailing blank. The
// address has at least 8 digits and grows as needed, so 0x7F1234567890 prints 12. The longest text
// takes 32 bytes with its terminator.
void FormatCrashSubject(uint32_t codeSegment, uint64_t address, char (&out)[80]) {
    static const char kDigits[] = "0123456789ABCDEF";
    size_t at = 0;
    for (const char c : std::string_view("minidump ")) out[at++] = c;
    for (int shift = 12; shift >= 0; shift -= 4) out[at++] = kDigits[(codeSegment >> shift) & 0xF];
    out[at++] = ':';
    int digits = 8;
    while (digits < 16 && (address >> (4 * digits)) != 0) ++digits;
    for (int i = digits - 1; i >= 0; --i) out[at++] = kDigits[(address >> (4 * i)) & 0xF];
    out[at++] = ' ';
    out[at] = '\0';
}

// There is no signal here, so the dump carries signal 0, no fault address and the failed
// function's return address as ip. The mail arguments are in the order RunCrashReporter reads
// them.
void CrashBufferOverrunHandler(void* returnAddress) {
    const bool locked = LockHandlers();
    ContextRegisters registers;
    registers.ip = reinterpret_cast<uint64_t>(returnAddress);
    registers.sp = reinterpret_cast<uint64_t>(__builtin_frame_address(0));
    if (g_State.dumpPath[0]) WriteDump(0, nullptr, registers);
    if (g_State.mail) RunReporter(g_State.mailArgv, nullptr, 0);
    // Released before the message is shown, so a crash handler waiting on another thread can go on
    // meanwhile.
    if (locked) UnlockHandlers();
    // "자세한 문의사항은 제라브 홈페이지에서 1:1 문의로 해주시기 바랍니다." in code page 949.
    MessageBox(nullptr,
               "\xC0\xDA\xBC\xBC\xC7\xD1 \xB9\xAE\xC0\xC7\xBB\xE7\xC7\xD7\xC0\xBA \xC1\xA6\xB6\xF3\xBA\xEA "
               "\xC8\xA8\xC6\xE4\xC0\xCC\xC1\xF6\xBF\xA1\xBC\xAD 1:1 \xB9\xAE\xC0\xC7\xB7\xCE "
               "\xC7\xD8\xC1\xD6\xBD\xC3\xB1\xE2 \xB9\xD9\xB6\xF8\xB4\xCF\xB4\xD9.",
               "Buffer Overrun", MB_OK);
    // Leaves without destructors or exit handlers, since memory around the overrun can no longer
    // be relied on.
    _exit(1);
}

bool MailCrashDump(const std::string& server, int port, const std::string& greetingHost,
                   const std::string& sender, const std::string& recipients, const std::string& filePath) {
    // A dump that cannot be read still goes out as a mail without a body: the crash is known then.
    const int file = open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
    const int fd = Connect(server, port);
    if (fd < 0) {
        if (file >= 0) close(file);
        return false;
    }
    // The server speaks first, so its greeting is read before anything is sent.
    bool ok = ReadReply(fd) && Step(fd, "HELO " + greetingHost + "\r\n") &&
              Step(fd, "MAIL From: <" + sender + ">\r\n");
    size_t at = 0;
    // Recipients are separated by any run of commas and blanks: "one, two" gives two RCPT steps,
    // and a trailing comma adds none.
    while (ok && at < recipients.size()) {
        at = recipients.find_first_not_of(", ", at);
        if (at == std::string::npos) break;
        const size_t end = recipients.find_first_of(", ", at);
        const std::string one =
            recipients.substr(at, end == std::string::npos ? std::string::npos : end - at);
        ok = Step(fd, "RCPT To: <" + one + ">\r\n");
        at = end == std::string::npos ? recipients.size() : end;
    }
    ok = ok && Step(fd, "DATA\r\n");
    // After DATA the server answers only once the mail has ended, so header and body go out
    // through SendText; a Step would wait for a reply that does not come.
    ok = ok && SendText(fd, "From: <" + sender + ">\r\nSubject: Exception (" + LocalAddressText(fd) +
                                ")\r\n\r\n\r\n");
    // The raw bytes, a dot at the start of a line doubled so that no line of them ends the mail.
    char chunk[kFileChunk];
    bool lineStart = true;
    char previous = '\0';
    for (ssize_t n; ok && file >= 0 && (n = read(file, chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        std::string out;
        for (ssize_t i = 0; i < n; ++i) {
            if (lineStart && chunk[i] == '.') out.push_back('.');
            out.push_back(chunk[i]);
            // A line starts only after CR and LF together. The previous byte is kept across
            // chunks, so a pair split at a 1024-byte boundary still counts.
            lineStart = previous == '\r' && chunk[i] == '\n';
            previous = chunk[i];
        }
        ok = SendText(fd, out);
    }
    if (file >= 0) close(file);
    // The leading CRLF closes whatever line the raw bytes ended in, so that the final dot stands
    // alone.
    ok = ok && Step(fd, "\r\n.\r\n");
    if (ok) Step(fd, "QUIT\r\n");
    close(fd);
    // The dump is deleted only after the whole dialogue went through; otherwise it stays on disk.
    if (ok && file >= 0) unlink(filePath.c_str());
    return ok;
}

// Runs as its own process and returns its exit status, 0 when the mail went through and 1
// otherwise. A port text that is no number becomes 0 through atoi and is refused.
int RunCrashReporter(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(
            stderr,
            "crash reporter: dump path, server, port, greeting host, sender and recipients expected\n");
        return 1;
    }
    const int port = std::atoi(argv[3]);
    if (port <= 0 || port > 65535) {
        std::fprintf(stderr, "crash reporter: port %s is no port\n", argv[3]);
        return 1;
    }
    if (access(argv[1], R_OK) != 0)
        std::fprintf(stderr, "crash reporter: no dump at %s; the mail goes without it\n", argv[1]);
    if (!MailCrashDump(argv[2], port, argv[4], argv[5], argv[6], argv[1])) {
        std::fprintf(stderr, "crash reporter: the mail to %s:%d did not go through\n", argv[2], port);
        return 1;
    }
    return 0;
}

// Reports are appended, each under a line with its local time, so earlier ones are kept. A null
// report is written as empty text.
int RunEngineErrorReport(const char* report) {
    const std::string folder = StateFolder();
    const std::string path = folder + "/engine-error.txt";
    CreateDirectories(folder);
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        std::fprintf(stderr, "zerav: engine error (the report could not be written to %s):\n%s\n",
                     path.c_str(), report ? report : "");
        return 1;
    }
    char when[64] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(when, sizeof(when), "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(file, "== %s\n%s\n", when, report ? report : "");
    // Buffered text may reach the disk only at fclose, so its result decides the exit status.
    const bool written = std::fclose(file) == 0;
    std::fprintf(stderr, "zerav: the client stopped on an engine error; the report is in %s\n", path.c_str());
    return written ? 0 : 1;
}

}  // namespace win32

// Code built with the stack protector ends here when a stack cookie check fails, instead of in the C
// library's abort: the buffer overrun is captured and reported.
extern "C" [[noreturn]] void __stack_chk_fail() {
    // The return address lies in the function whose cookie check failed; taken any deeper, it
    // would point into this handler.
    win32::CrashBufferOverrunHandler(__builtin_return_address(0));
}
