/*
 * Formats log lines into a fixed buffer and sends them to one process-wide sink or, if none is
 * set, straight to a file descriptor. Print and PrintTo both go through VPrintTo, which drops
 * output for a disabled console; PrintError first builds its two-line text and then uses PrintTo.
 * The sink and its mutex are shared by all consoles. Two free functions turn errno values into
 * WinSock codes and those codes into names, so a failed POSIX call can be logged in WinSock terms.
 */
#include "net/vkConsole.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {
// Guards g_Sink, both when it is replaced and while it is being called.
std::mutex g_SinkLock;
std::function<void(int, std::string_view)> g_Sink;

// Returns a view into buf, so the result is valid just as long as the caller's buffer. Taking the
// array by reference keeps its real size, which lets sizeof give 512 here instead of a pointer's
// size.
std::string_view Format(char (&buf)[vkConsole::kLineBytes], const char* fmt, va_list args) {
    int n = vsnprintf(buf, sizeof(buf), fmt, args);
    // A negative result means a formatting error and becomes an empty line.
    if (n < 0) n = 0;
    // vsnprintf returns the length the full text would have had, not what it stored. For a
    // 600-character line it returns 600, while the buffer holds 511 characters and the terminator,
    // so the length is cut to 511.
    if (static_cast<size_t>(n) >= sizeof(buf)) n = sizeof(buf) - 1;
    return std::string_view(buf, static_cast<size_t>(n));
}
}  // namespace

// A disabled console keeps both handles at 0, which VPrintTo treats as no output.
vkConsole::vkConsole(bool enabled) : m__bEnabled(enabled) {
    if (enabled) {
        m__hStdErr = kStdErr;
        m__hStdOut = kStdOut;
    }
}

// Waits for a sink call in progress on another thread, so once this returns the old sink is no
// longer running. An empty function makes Write use the descriptors again.
void vkConsole::SetSink(std::function<void(int, std::string_view)> sink) {
    std::lock_guard lock(g_SinkLock);
    g_Sink = std::move(sink);
}

// Returns the byte count, or -1 if the descriptor fails, even when part of the text has already
// gone out.
int vkConsole::Write(int handle, std::string_view text) {
    {
        std::lock_guard lock(g_SinkLock);
        if (g_Sink) {
            // Runs with g_SinkLock held, and std::mutex is not recursive: a sink must not call
            // SetSink or print through an enabled console, or it would deadlock.
            g_Sink(handle, text);
            return static_cast<int>(text.size());
        }
    }
    size_t done = 0;
    while (done < text.size()) {
        // write may accept fewer bytes than asked, so the loop continues from what is done: if 100
        // of 300 bytes went out, the next call offers the remaining 200. A call interrupted by a
        // signal is repeated.
        ssize_t n = ::write(handle, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        done += static_cast<size_t>(n);
    }
    return static_cast<int>(done);
}

int vkConsole::VPrintTo(int handle, const char* fmt, va_list args) {
    if (!m__bEnabled || !handle) return 0;
    char buf[kLineBytes];
    return Write(handle, Format(buf, fmt, args));
}

int vkConsole::Print(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const int written = VPrintTo(m__hStdOut, fmt, args);
    va_end(args);
    return written;
}

int vkConsole::PrintTo(int handle, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const int written = VPrintTo(handle, fmt, args);
    va_end(args);
    return written;
}

// systemError must be an errno value, since strerror looks it up; a WinSock code from
// WSAErrorFromErrno does not belong here.
int vkConsole::PrintError(int systemError, const char* fmt, ...) {
    if (!m__bEnabled) return 0;
    char user[kLineBytes];
    va_list args;
    va_start(args, fmt);
    // Copied into a string because the combined text is formatted in a second step. That step has
    // the same 512-byte limit for both lines together, so a very long user text leaves less room
    // for the system text.
    std::string user_text(Format(user, fmt, args));
    va_end(args);
    const char* system = std::strerror(systemError);
    return PrintTo(m__hStdErr, "User: %s\nSystem: (%u) %s\n", user_text.c_str(),
                   static_cast<unsigned>(systemError), system ? system : "");
}

namespace {
struct ErrorName {
    int code;
    const char* name;
};

// Searched from the front by exact code, so the order of entries carries no meaning as long as
// codes stay unique.
constexpr ErrorName kErrorNames[] = {
    {0, "WSA_INVALID_EVENT"},
    {6, "WSA_INVALID_HANDLE"},
    {8, "WSA_NOT_ENOUGH_MEMORY"},
    {64, "WSA_MAXIMUM_WAIT_EVENTS"},
    {87, "WSA_INVALID_PARAMETER"},
    {192, "WSA_WAIT_IO_COMPLETION"},
    {258, "WSA_WAIT_TIMEOUT"},
    {995, "WSA_OPERATION_ABORTED"},
    {996, "WSA_IO_INCOMPLETE"},
    {997, "WSA_IO_PENDING"},
    {-1, "WSA_WAIT_FAILED"},
    {10004, "WSAEINTR"},
    {10009, "WSAEBADF"},
    {10013, "WSAEACCES"},
    {10014, "WSAEFAULT"},
    {10022, "WSAEINVAL"},
    {10024, "WSAEMFILE"},
    {10035, "WSAEWOULDBLOCK"},
    {10036, "WSAEINPROGRESS"},
    {10037, "WSAEALREADY"},
    {10038, "WSAENOTSOCK"},
    {10039, "WSAEDESTADDRREQ"},
    {10040, "WSAEMSGSIZE"},
    {10041, "WSAEPROTOTYPE"},
    {10042, "WSAENOPROTOOPT"},
    {10043, "WSAEPROTONOSUPPORT"},
    {10044, "WSAESOCKTNOSUPPORT"},
    {10045, "WSAEOPNOTSUPP"},
    {10046, "WSAEPFNOSUPPORT"},
    {10047, "WSAEAFNOSUPPORT"},
    {10048, "WSAEADDRINUSE"},
    {10049, "WSAEADDRNOTAVAIL"},
    {10050, "WSAENETDOWN"},
    {10051, "WSAENETUNREACH"},
    {10052, "WSAENETRESET"},
    {10053, "WSAECONNABORTED"},
    {10054, "WSAECONNRESET"},
    {10055, "WSAENOBUFS"},
    {10056, "WSAEISCONN"},
    {10057, "WSAENOTCONN"},
    {10058, "WSAESHUTDOWN"},
    {10059, "WSAETOOMANYREFS"},
    {10060, "WSAETIMEDOUT"},
    {10061, "WSAECONNREFUSED"},
    {10062, "WSAELOOP"},
    {10063, "WSAENAMETOOLONG"},
    {10064, "WSAEHOSTDOWN"},
    {10065, "WSAEHOSTUNREACH"},
    {10066, "WSAENOTEMPTY"},
    {10067, "WSAEPROCLIM"},
    {10068, "WSAEUSERS"},
    {10069, "WSAEDQUOT"},
    {10070, "WSAESTALE"},
    {10071, "WSAEREMOTE"},
    {10091, "WSASYSNOTREADY"},
    {10092, "WSAVERNOTSUPPORTED"},
    {10093, "WSANOTINITIALISED"},
    {10101, "WSAEDISCON"},
    {10102, "WSAENOMORE"},
    {10103, "WSAECANCELLED"},
    {10104, "WSAEINVALIDPROCTABLE"},
    {10105, "WSAEINVALIDPROVIDER"},
    {10106, "WSAEPROVIDERFAILEDINIT"},
    {10107, "WSASYSCALLFAILURE"},
    {10108, "WSASERVICE_NOT_FOUND"},
    {10109, "WSATYPE_NOT_FOUND"},
    {10110, "WSA_E_NO_MORE"},
    {10111, "WSA_E_CANCELLED"},
    {10112, "WSAEREFUSED"},
    {11001, "WSAHOST_NOT_FOUND"},
    {11002, "WSATRY_AGAIN"},
    {11003, "WSANO_RECOVERY"},
    {11004, "WSANO_DATA"},
    {11005, "WSA_QOS_RECEIVERS"},
    {11006, "WSA_QOS_SENDERS"},
    {11007, "WSA_QOS_NO_SENDERS"},
    {11008, "WSA_QOS_NO_RECEIVERS"},
    {11009, "WSA_QOS_REQUEST_CONFIRMED"},
    {11010, "WSA_QOS_ADMISSION_FAILURE"},
    {11011, "WSA_QOS_POLICY_FAILURE"},
    {11012, "WSA_QOS_BAD_STYLE"},
    {11013, "WSA_QOS_BAD_OBJECT"},
    {11014, "WSA_QOS_TRAFFIC_CTRL_ERROR"},
    {11015, "WSA_QOS_GENERIC_ERROR"},
};
}  // namespace

// The returned pointer refers to a string literal, so it stays valid and is complete even if the
// copy in buffer is cut to size - 1 characters. A null buffer or zero size skips the copy. Code 0
// has its own entry, so it does not give the unknown text.
const char* GetWSAErrorName(char* buffer, size_t size, int code) {
    const char* name = "Unknown Error Code";
    for (const ErrorName& e : kErrorNames) {
        if (e.code == code) {
            name = e.name;
            break;
        }
    }
    if (buffer && size) snprintf(buffer, size, "%s", name);
    return name;
}

// Several errno values share one code, so the mapping cannot be reversed: EMFILE and ENFILE both
// give 10024, ENOBUFS and ENOMEM both give 10055.
int WSAErrorFromErrno(int err) {
    switch (err) {
        case 0:
            return 0;
        case EINTR:
            return 10004;
        case EBADF:
            return 10009;
        case EACCES:
            return 10013;
        case EFAULT:
            return 10014;
        case EINVAL:
            return 10022;
        case EMFILE:
        case ENFILE:
            return 10024;
        // EWOULDBLOCK has the same value as EAGAIN on Linux, where a second case label for it
        // would not compile.
        case EAGAIN:
            return 10035;
        case EINPROGRESS:
            return 10036;
        case EALREADY:
            return 10037;
        case ENOTSOCK:
            return 10038;
        case EDESTADDRREQ:
            return 10039;
        case EMSGSIZE:
            return 10040;
        case EPROTOTYPE:
            return 10041;
        case ENOPROTOOPT:
            return 10042;
        case EPROTONOSUPPORT:
            return 10043;
        case ESOCKTNOSUPPORT:
            return 10044;
        case EOPNOTSUPP:
            return 10045;
        case EPFNOSUPPORT:
            return 10046;
        case EAFNOSUPPORT:
            return 10047;
        case EADDRINUSE:
            return 10048;
        case EADDRNOTAVAIL:
            return 10049;
        case ENETDOWN:
            return 10050;
        case ENETUNREACH:
            return 10051;
        case ENETRESET:
            return 10052;
        case ECONNABORTED:
            return 10053;
        case ECONNRESET:
        // A send to a connection the peer has closed fails with EPIPE on POSIX; it is reported
        // like a reset, WSAECONNRESET.
        case EPIPE:
            return 10054;
        case ENOBUFS:
        case ENOMEM:
            return 10055;
        case EISCONN:
            return 10056;
        case ENOTCONN:
            return 10057;
        case ESHUTDOWN:
            return 10058;
        case ETIMEDOUT:
            return 10060;
        case ECONNREFUSED:
            return 10061;
        case EHOSTDOWN:
            return 10064;
        case EHOSTUNREACH:
            return 10065;
        default:
            // An errno without a counterpart above becomes WSASYSCALLFAILURE, so a non-zero errno
            // does not turn into 0.
            return 10107;
    }
}
