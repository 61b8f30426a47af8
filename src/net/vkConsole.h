#pragma once
// The TCP library's own console log. Silent unless the client was made with its console flag set;
// the game makes its clients with the flag clear. Lines are cut to 512 bytes.
#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/ClientLog.h"

class vkConsole {
public:
    static constexpr int kStdOut = 1;
    static constexpr int kStdErr = 2;
    static constexpr size_t kLineBytes = 512;

    explicit vkConsole(bool enabled);
    virtual ~vkConsole() = default;

    bool IsEnabled() const { return m__bEnabled; }
    // Count of bytes written, 0 when disabled, -1 when writing failed.
    int Print(const char* fmt, ...) ZERAV_PRINTF(2, 3);
    int PrintTo(int handle, const char* fmt, ...) ZERAV_PRINTF(3, 4);
    // The caller's text with the system's text for an errno value.
    int PrintError(int systemError, const char* fmt, ...) ZERAV_PRINTF(3, 4);

    // Where enabled consoles write (tests capture lines here); null restores the standard streams.
    static void SetSink(std::function<void(int handle, std::string_view text)> sink);

protected:
    int VPrintTo(int handle, const char* fmt, va_list args) ZERAV_PRINTF(3, 0);
    int StdOutHandle() const { return m__hStdOut; }

private:
    int Write(int handle, std::string_view text);

    bool m__bEnabled = false;
    int m__hStdOut = 0;
    int m__hStdErr = 0;
};

// The WinSock name of an error code ("WSAECONNRESET" for 10054), or "Unknown Error Code".
const char* GetWSAErrorName(char* buffer, size_t size, int code);
// The WinSock code matching a POSIX errno value, so the library's logs and stored codes read alike.
int WSAErrorFromErrno(int err);
