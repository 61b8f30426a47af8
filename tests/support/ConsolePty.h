#pragma once
// A pseudo-terminal for the developer console: the console reads and writes the terminal's side, the
// test types lines into the other side and reads what the console printed. Raw mode, so nothing is
// echoed. Header-only.
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

namespace testsupport {

class ConsolePty {
public:
    ConsolePty() {
        if (openpty(&m_Master, &m_Slave, nullptr, nullptr, nullptr) != 0) return;
        termios mode{};
        tcgetattr(m_Slave, &mode);
        cfmakeraw(&mode);
        tcsetattr(m_Slave, TCSANOW, &mode);
    }
    ~ConsolePty() {
        if (m_Master >= 0) close(m_Master);
        if (m_Slave >= 0) close(m_Slave);
    }
    ConsolePty(const ConsolePty&) = delete;
    ConsolePty& operator=(const ConsolePty&) = delete;

    bool Ok() const { return m_Master >= 0 && m_Slave >= 0; }
    int ConsoleFd() const { return m_Slave; }

    void Type(std::string_view line) { [[maybe_unused]] auto n = write(m_Master, line.data(), line.size()); }

    // What the console printed until `until` appears in it or the time is up; the text is consumed.
    std::string ReadUntil(std::string_view until, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (m_Output.find(until) == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p{m_Master, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char chunk[512];
            const ssize_t got = read(m_Master, chunk, sizeof chunk);
            if (got > 0) m_Output.append(chunk, static_cast<size_t>(got));
        }
        const size_t at = m_Output.find(until);
        const size_t taken = at == std::string::npos ? m_Output.size() : at + until.size();
        std::string out = m_Output.substr(0, taken);
        m_Output.erase(0, taken);
        return out;
    }

private:
    int m_Master = -1;
    int m_Slave = -1;
    std::string m_Output;
};

}  // namespace testsupport
