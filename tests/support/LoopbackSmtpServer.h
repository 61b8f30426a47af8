#pragma once
// A small mail server on 127.0.0.1 (ephemeral port) for tests: it answers the mail dialogue, records
// each connection's commands and each mail's data (dots at line starts undone), one connection at a
// time, with a receive time-out so a client that stops talking cannot hang it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackSmtpServer {
public:
    struct Mail {
        std::vector<std::string> commands;  // every command line, without CRLF
        std::string data;                   // the message after DATA, without its closing dot line
        bool complete = false;              // the closing dot arrived
    };

    LoopbackSmtpServer();
    ~LoopbackSmtpServer();
    LoopbackSmtpServer(const LoopbackSmtpServer&) = delete;
    LoopbackSmtpServer& operator=(const LoopbackSmtpServer&) = delete;

    uint16_t Port() const { return m_Port; }
    // A command answered with this reply instead of its usual positive one (e.g. "RCPT" -> "550 no").
    void Refuse(const std::string& command, const std::string& reply);
    std::vector<Mail> Mails() const;
    // Waits until `count` connections have ended.
    bool WaitForConnections(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    void Serve();
    void Handle(int client);

    int m_Listener = -1;
    uint16_t m_Port = 0;
    std::atomic<bool> m_bStop{false};
    std::thread m_Thread;
    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Changed;
    std::vector<Mail> m_Mails;
    std::vector<std::pair<std::string, std::string>> m_Refusals;
};

}  // namespace testsupport
