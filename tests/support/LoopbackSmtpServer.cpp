/*
 * Plays the server's half of an SMTP conversation on a background thread, which polls for a
 * client, talks to it until it quits or fails, then files one Mail for the whole connection. The
 * test's thread meets the server thread only through the recorded mails and the refusals, both
 * guarded by m_Lock. Refusals are looked up as each reply is sent, so one added during a
 * conversation applies from the next reply on.
 */
#include "support/LoopbackSmtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>

namespace testsupport {

namespace {

// Caps the bytes held while no CRLF has turned up, so it limits a single line and not a whole
// message.
constexpr size_t kMaxData = 1 << 20;

bool SendLine(int fd, const std::string& line) {
    const std::string out = line + "\r\n";
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test process. A partial send counts as failure.
    return send(fd, out.data(), out.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(out.size());
}

// Reads until a CRLF; false when the client went away or stayed silent.
bool ReadLine(int fd, std::string* buffer, std::string* line) {
    for (;;) {
        // Looks in the buffer before receiving: one recv may bring several lines or half of one,
        // and what follows the CRLF stays for the next call.
        const size_t end = buffer->find("\r\n");
        if (end != std::string::npos) {
            *line = buffer->substr(0, end);
            buffer->erase(0, end + 2);
            return true;
        }
        if (buffer->size() > kMaxData) return false;
        char chunk[4096];
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer->append(chunk, static_cast<size_t>(n));
    }
}

}  // namespace

LoopbackSmtpServer::LoopbackSmtpServer() {
    m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // On failure the port stays 0 and no thread starts, which is why the destructor tests both
    // before cleaning up.
    if (m_Listener < 0 || bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_Listener, 8) != 0 ||
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    // The address was bound with port 0, so the number the system picked is known only after
    // getsockname.
    m_Port = ntohs(address.sin_port);
    m_Thread = std::thread(&LoopbackSmtpServer::Serve, this);
}

LoopbackSmtpServer::~LoopbackSmtpServer() {
    m_bStop = true;
    // Joins before closing the listener because Serve still polls it. An idle thread sees the flag
    // within about 50 ms, a busy one only after its current client is done.
    if (m_Thread.joinable()) m_Thread.join();
    if (m_Listener >= 0) close(m_Listener);
}

void LoopbackSmtpServer::Refuse(const std::string& command, const std::string& reply) {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Refusals.emplace_back(command, reply);
}

std::vector<LoopbackSmtpServer::Mail> LoopbackSmtpServer::Mails() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Mails;
}

bool LoopbackSmtpServer::WaitForConnections(size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> hold(m_Lock);
    // The predicate also counts connections that ended before the call, so an early notification
    // is not missed.
    return m_Changed.wait_for(hold, limit, [&] { return m_Mails.size() >= count; });
}

void LoopbackSmtpServer::Serve() {
    while (!m_bStop) {
        pollfd p{m_Listener, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const int client = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // The five seconds apply to each recv, not to the connection as a whole.
        timeval limit{5, 0};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        Handle(client);
        close(client);
    }
}

void LoopbackSmtpServer::Handle(int client) {
    Mail mail;
    std::string buffer, line;
    const auto reply = [&](const std::string& command, const std::string& positive) {
        std::lock_guard<std::mutex> hold(m_Lock);
        // Matches by case-sensitive prefix and the earliest added refusal wins: "RCPT" catches
        // "RCPT TO:<a>". The result tells only whether the line was sent, so a refusal leaves the
        // conversation open.
        for (const auto& [word, refusal] : m_Refusals)
            if (command.rfind(word, 0) == 0) return SendLine(client, refusal);
        return SendLine(client, positive);
    };
    bool open = SendLine(client, "220 loopback mail");
    while (open && ReadLine(client, &buffer, &line)) {
        mail.commands.push_back(line);
        if (line.rfind("DATA", 0) == 0) {
            open = reply(line, "354 go ahead");
            std::string data;
            while (open && ReadLine(client, &buffer, &line)) {
                if (line == ".") {
                    mail.complete = true;
                    break;
                }
                // Undoes dot stuffing: a line sent as "..x" is stored as ".x".
                data += (line.rfind("..", 0) == 0 ? line.substr(1) : line) + "\r\n";
            }
            mail.data = data;
            // The final answer is looked up under ".", so a test can accept DATA and still refuse
            // the finished message; complete stays true then.
            open = open && mail.complete && reply(".", "250 queued");
        } else if (line.rfind("QUIT", 0) == 0) {
            reply(line, "221 bye");
            break;
        } else {
            open = reply(line, "250 ok");
        }
    }
    // Reached however the conversation ended, so a dropped client is recorded too, with the
    // commands it got through.
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Mails.push_back(std::move(mail));
    m_Changed.notify_all();
}

}  // namespace testsupport
