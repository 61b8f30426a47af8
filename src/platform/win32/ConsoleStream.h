#pragma once
// The developer console's streams: a line reader over a file descriptor (standard input or a pty)
// whose wait a stop signal from another thread ends at once, so a console blocked on input never
// holds up the shutdown.
#include <atomic>
#include <cstddef>
#include <string>

namespace win32 {

// A signal one thread sets and another waits for (the console thread's stop event).
class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    bool Valid() const { return m_Fd >= 0; }
    void Set();
    void Clear();
    bool IsSet() const { return m_bSet.load(); }
    // True when the signal is set, at once or within `milliseconds`.
    bool Wait(int milliseconds) const;
    int Fd() const { return m_Fd; }

private:
    int m_Fd = -1;
    std::atomic<bool> m_bSet{false};
};

class ConsoleLineReader {
public:
    enum class Result { Line, Stopped, Closed };

    // The descriptor stays the caller's.
    explicit ConsoleLineReader(int fd) : m_Fd(fd) {}

    // One line without its CR/LF, cut to maxBytes; waits until a line, the stop signal or the end of input.
    Result ReadLine(std::string* line, size_t maxBytes, const StopSignal& stop);

private:
    bool TakeLine(std::string* line, size_t maxBytes);

    int m_Fd;
    std::string m_Pending;
};

// Writes all bytes (retrying short writes); false on an error.
bool WriteAllTo(int fd, const char* bytes, size_t size);

}  // namespace win32
