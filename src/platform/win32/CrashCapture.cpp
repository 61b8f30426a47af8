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

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace win32 {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kSignalCount = sizeof(kFatalSignals) / sizeof(kFatalSignals[0]);
constexpr size_t kAltStackSize = 64 * 1024;
constexpr int kMailTimeoutMs = 5000;
constexpr size_t kReplyBuffer = 2048;
constexpr size_t kFileChunk = 1024;
// A crash on a second thread waits this long for the first report before passing on.
constexpr int kSecondCrashWaitMs = 30000;

// Everything the handler needs is prepared at installation: it only reads these.
struct CaptureState {
    char dumpPath[4096] = {};
    char reporterPath[4096] = {};
    std::string args[7];
    char* argv[8] = {};
    bool report = false;
    struct sigaction previous[kSignalCount] = {};
    bool installed = false;
};

CaptureState g_State;
std::atomic<int> g_Reported{0};
std::atomic<int> g_ReportDone{0};
void* g_AltStack = nullptr;

void PutLe(uint8_t* out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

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

void WriteDump(int signal, const siginfo_t* info, const ucontext_t* context) {
    const int fd = open(g_State.dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    uint64_t ip = 0, sp = 0;
#if defined(__x86_64__)
    if (context) {
        ip = static_cast<uint64_t>(context->uc_mcontext.gregs[REG_RIP]);
        sp = static_cast<uint64_t>(context->uc_mcontext.gregs[REG_RSP]);
    }
#elif defined(__aarch64__)
    if (context) {
        ip = context->uc_mcontext.pc;
        sp = context->uc_mcontext.sp;
    }
#endif
    void* frames[CrashDump::kMaxFrames];
    const int frameCount = backtrace(frames, static_cast<int>(CrashDump::kMaxFrames));
    // The stack bytes are copied by the kernel, which refuses an unreadable range instead of faulting.
    uint32_t stackBytes = 0;
    static uint8_t stack[CrashDump::kMaxStackBytes];
    if (sp) {
        int pipes[2];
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
    fsync(fd);
    close(fd);
}

void RunReporter() {
    if (!g_State.report) return;
    const pid_t child = fork();
    if (child == 0) {
        execv(g_State.reporterPath, g_State.argv);
        _exit(127);
    }
    if (child < 0) return;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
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
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler) {
        previous.sa_handler(signal);
        return;
    }
    // The default action: back to it, and the signal again (a fault repeats on return).
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    if (signal == SIGABRT || (info && info->si_code <= 0)) raise(signal);
}

void CrashSignalHandler(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    if (g_Reported.exchange(1) == 0) {
        WriteDump(signal, info, static_cast<const ucontext_t*>(context));
        RunReporter();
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

// One reply; true when it is a positive one (2xx or 3xx).
bool ReadReply(int socketFd) {
    char reply[kReplyBuffer];
    size_t have = 0;
    for (;;) {
        const ssize_t n = recv(socketFd, reply + have, sizeof reply - 1 - have, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        have += static_cast<size_t>(n);
        reply[have] = '\0';
        // The last line of a reply has a blank after its code ("250 ok\r\n"; "250-more" continues).
        const char* lineStart = reply;
        for (const char* p = reply; (p = std::strstr(p, "\r\n")) != nullptr; p += 2) {
            if (p - lineStart >= 4 && lineStart[3] == ' ') return lineStart[0] == '2' || lineStart[0] == '3';
            lineStart = p + 2;
        }
        if (have >= sizeof reply - 1) return reply[0] == '2' || reply[0] == '3';
    }
}

bool Step(int socketFd, const std::string& text) {
    return SendText(socketFd, text) && ReadReply(socketFd);
}

int Connect(const std::string& server, int port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(server.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return -1;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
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
    if (getsockname(socketFd, reinterpret_cast<sockaddr*>(&local), &size) == 0)
        std::memcpy(bytes, &local.sin_addr.s_addr, 4);
    char text[48];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

}  // namespace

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

bool InstallCrashCapture(const CrashReportSettings& settings) {
    if (settings.dumpPath.empty() || settings.dumpPath.size() >= sizeof g_State.dumpPath) return false;
    CopyText(g_State.dumpPath, sizeof g_State.dumpPath, settings.dumpPath);
    CopyText(g_State.reporterPath, sizeof g_State.reporterPath, settings.reporterPath);
    g_State.report = !settings.reporterPath.empty() && !settings.mailServer.empty();
    const std::string args[7] = {
        settings.reporterPath, settings.dumpPath, settings.mailServer, std::to_string(settings.mailPort),
        settings.greetingHost, settings.sender,   settings.recipients};
    for (size_t i = 0; i < 7; ++i) {
        g_State.args[i] = args[i];
        g_State.argv[i] = g_State.args[i].data();
    }
    g_State.argv[7] = nullptr;
    g_Reported = 0;
    g_ReportDone = 0;
    // backtrace loads its unwinder on first use: not inside a handler.
    void* warm[1];
    backtrace(warm, 1);
    if (!g_AltStack) {
        g_AltStack = std::malloc(kAltStackSize);
        if (!g_AltStack) return false;
    }
    stack_t alternate{};
    alternate.ss_sp = g_AltStack;
    alternate.ss_size = kAltStackSize;
    if (sigaltstack(&alternate, nullptr) != 0) return false;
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

void RemoveCrashCapture() {
    if (!g_State.installed) return;
    for (size_t i = 0; i < kSignalCount; ++i) sigaction(kFatalSignals[i], &g_State.previous[i], nullptr);
    g_State.installed = false;
}

bool MailCrashDump(const std::string& server, int port, const std::string& greetingHost,
                   const std::string& sender, const std::string& recipients, const std::string& filePath) {
    const int file = open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;  // a mail without its dump would tell nothing
    const int fd = Connect(server, port);
    if (fd < 0) {
        close(file);
        return false;
    }
    bool ok = ReadReply(fd) && Step(fd, "HELO " + greetingHost + "\r\n") &&
              Step(fd, "MAIL From: <" + sender + ">\r\n");
    size_t at = 0;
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
    ok = ok && SendText(fd, "From: <" + sender + ">\r\nSubject: Exception (" + LocalAddressText(fd) +
                                ")\r\n\r\n\r\n");
    // The raw bytes, a dot at the start of a line doubled so that no line of them ends the mail.
    char chunk[kFileChunk];
    bool lineStart = true;
    char previous = '\0';
    for (ssize_t n; ok && (n = read(file, chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        std::string out;
        for (ssize_t i = 0; i < n; ++i) {
            if (lineStart && chunk[i] == '.') out.push_back('.');
            out.push_back(chunk[i]);
            lineStart = previous == '\r' && chunk[i] == '\n';
            previous = chunk[i];
        }
        ok = SendText(fd, out);
    }
    close(file);
    ok = ok && Step(fd, "\r\n.\r\n");
    if (ok) Step(fd, "QUIT\r\n");
    close(fd);
    if (ok) unlink(filePath.c_str());
    return ok;
}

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
    if (access(argv[1], R_OK) != 0) {
        std::fprintf(stderr, "crash reporter: no dump at %s; nothing was sent\n", argv[1]);
        return 1;
    }
    if (!MailCrashDump(argv[2], port, argv[4], argv[5], argv[6], argv[1])) {
        std::fprintf(stderr, "crash reporter: the mail to %s:%d did not go through\n", argv[2], port);
        return 1;
    }
    return 0;
}

}  // namespace win32
