/*
 * Gives a console thread line-by-line input that another thread can interrupt. StopSignal pairs an
 * atomic flag, which holds the answer, with an eventfd, which only wakes a poll; ConsoleLineReader
 * polls that descriptor beside its input and collects bytes until a line is complete. WriteAllTo
 * is the output side and needs neither.
 */
#include "platform/win32/ConsoleStream.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace win32 {

namespace {
constexpr size_t kReadChunk = 256;
// A line longer than this without a line feed is taken as it stands.
constexpr size_t kPendingLimit = 4096;
}  // namespace

StopSignal::StopSignal() : m_Fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StopSignal::~StopSignal() {
    if (m_Fd >= 0) close(m_Fd);
}

// The flag goes up before the eventfd is written, so a thread woken by the descriptor already
// finds IsSet true.
void StopSignal::Set() {
    m_bSet = true;
    if (m_Fd < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(m_Fd, &one, sizeof one);
}

// Reading an eventfd resets its count to zero; it is non-blocking, so clearing an unset signal
// returns at once.
void StopSignal::Clear() {
    m_bSet = false;
    if (m_Fd < 0) return;
    uint64_t value = 0;
    [[maybe_unused]] const ssize_t taken = read(m_Fd, &value, sizeof value);
}

bool StopSignal::Wait(int milliseconds) const {
    if (IsSet()) return true;
    if (m_Fd < 0) {
        if (milliseconds > 0) usleep(static_cast<useconds_t>(milliseconds) * 1000);
        return IsSet();
    }
    pollfd p{m_Fd, POLLIN, 0};
    while (poll(&p, 1, milliseconds) < 0 && errno == EINTR) {
    }
    return IsSet();
}

// From "ab\r\ncd" this takes "ab" and leaves "cd" for the next call. Bytes beyond maxBytes are
// dropped, not kept for the next line.
bool ConsoleLineReader::TakeLine(std::string* line, size_t maxBytes) {
    const size_t end = m_Pending.find('\n');
    if (end == std::string::npos && m_Pending.size() < kPendingLimit) return false;
    const size_t length = end == std::string::npos ? m_Pending.size() : end;
    std::string taken = m_Pending.substr(0, length);
    m_Pending.erase(0, end == std::string::npos ? length : length + 1);
    if (!taken.empty() && taken.back() == '\r') taken.pop_back();
    if (taken.size() > maxBytes) taken.resize(maxBytes);
    *line = std::move(taken);
    return true;
}

ConsoleLineReader::Result ConsoleLineReader::ReadLine(std::string* line, size_t maxBytes,
                                                      const StopSignal& stop) {
    for (;;) {
        if (TakeLine(line, maxBytes)) return Result::Line;
        if (stop.IsSet()) return Result::Stopped;
        pollfd fds[2] = {{m_Fd, POLLIN, 0}, {stop.Fd(), POLLIN, 0}};
        // Without an eventfd nothing can wake the poll, so it returns every 100 ms to look at the
        // flag.
        const int count = poll(fds, stop.Valid() ? 2 : 1, stop.Valid() ? -1 : 100);
        if (count < 0 && errno != EINTR) return Result::Closed;
        if (stop.IsSet()) return Result::Stopped;
        if (count <= 0 || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char chunk[kReadChunk];
        const ssize_t got = read(m_Fd, chunk, sizeof chunk);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) {
            if (m_Pending.empty()) return Result::Closed;
            // The added line feed lets TakeLine deliver the rest; the next read at the end of
            // input then finds nothing pending and reports Closed.
            m_Pending.push_back('\n');  // the last line without its line feed
            continue;
        }
        m_Pending.append(chunk, static_cast<size_t>(got));
    }
}

bool WriteAllTo(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace win32
