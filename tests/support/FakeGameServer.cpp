/*
 * A single background thread runs the server: Run polls the wake pipe, the listening socket and
 * the clients, Accept greets a new client, and ReadFrom cuts its bytes into messages, records them
 * and answers from the script. Test threads send, script and wait through the public calls. Both
 * sides share the client list and the script under m_Lock, and encoding and writing happen under
 * one hold of it, so the keystream advances in the order the bytes leave. Waiters sleep on
 * m_Changed. The key and the connect script must be set before the client they are meant for is
 * accepted.
 */
#include "support/FakeGameServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/crypto/LibCrypto.h"

namespace testsupport {

// State of one accepted connection. It stays in m_Clients after the peer leaves, with its
// descriptor open until the server is destroyed, so indexes and received messages remain usable.
struct FakeGameServer::Client {
    int fd = -1;
    bool gone = false;
    // Bytes read but not yet forming a whole message; a frame may arrive over several reads.
    std::string inbox;
    std::vector<FakeMessage> received;
    // One keystream for both directions, null while bodies travel in clear. Sending and receiving
    // both advance it.
    std::unique_ptr<crypto::Rc4> cipher;
};

// Both header fields go out low byte first: id 0xE001 with a 3-byte body starts 01 E0 03 00. The
// length field has 16 bits, so a body must not exceed 65535 bytes.
std::string FakeGameServer::Frame(uint16_t id, std::string_view body) {
    std::string out;
    out.push_back(static_cast<char>(id & 0xFF));
    out.push_back(static_cast<char>(id >> 8));
    out.push_back(static_cast<char>(body.size() & 0xFF));
    out.push_back(static_cast<char>((body.size() >> 8) & 0xFF));
    out.append(body);
    return out;
}

// If a step before the port lookup fails, the constructor returns without a thread and Port()
// stays 0.
FakeGameServer::FakeGameServer() {
    // Non-blocking on both ends: the drain loop in Run ends when the pipe is empty, and Wake
    // cannot hang on a full one.
    if (::pipe2(m_WakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    m_Listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (m_Listen < 0 || ::bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(m_Listen, 64) != 0)
        return;
    // Binding to port 0 lets the kernel choose a free port, so the number has to be read back.
    socklen_t len = sizeof(addr);
    ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_Port = ntohs(addr.sin_port);
    m_Thread = std::thread([this] { Run(); });
}

// Both threads are told to stop and joined before a descriptor is closed; otherwise a thread could
// still use a number the system has already handed out again.
FakeGameServer::~FakeGameServer() {
    m_Stop = true;
    Wake();
    if (m_Garbage.joinable()) m_Garbage.join();
    if (m_Thread.joinable()) m_Thread.join();
    for (auto& c : m_Clients)
        if (c->fd >= 0) ::close(c->fd);
    if (m_Listen >= 0) ::close(m_Listen);
    for (int fd : m_WakePipe)
        if (fd >= 0) ::close(fd);
}

// Makes a sleeping poll in Run return. A failed write can be ignored when the pipe is full, since
// it is then readable anyway.
void FakeGameServer::Wake() {
    char b = 1;
    if (m_WakePipe[1] >= 0) [[maybe_unused]]
        ssize_t n = ::write(m_WakePipe[1], &b, 1);
}

// Read when a connection is accepted, so a change leaves existing keystreams alone.
void FakeGameServer::SetCipherKey(std::string_view key) {
    std::lock_guard lock(m_Lock);
    m_Key = key;
}

void FakeGameServer::SetPlainId(uint16_t id) {
    std::lock_guard lock(m_Lock);
    m_PlainIds.push_back(id);
}

void FakeGameServer::OnConnect(std::vector<FakeMessage> messages) {
    std::lock_guard lock(m_Lock);
    m_OnConnect = std::move(messages);
}

void FakeGameServer::OnReceive(uint16_t id, std::vector<FakeMessage> replies) {
    std::lock_guard lock(m_Lock);
    m_Replies[id] = std::move(replies);
}

// An id can have both a fixed reply list and a handler; ReadFrom then sends the list first.
// Setting either again replaces the earlier one.
void FakeGameServer::OnReceive(uint16_t id, Handler handler) {
    std::lock_guard lock(m_Lock);
    m_Handlers[id] = std::move(handler);
}

// The caller holds m_Lock. Entries are not erased and each sits behind its own pointer, so the
// result survives growth of the vector.
FakeGameServer::Client* FakeGameServer::Find(int client) const {
    if (m_Clients.empty()) return nullptr;
    if (client < 0) return m_Clients.back().get();
    return static_cast<size_t>(client) < m_Clients.size() ? m_Clients[client].get() : nullptr;
}

// Each call with a ciphered body uses up keystream, so call it once per message, in sending order.
// An empty body uses none.
std::string FakeGameServer::EncodeLocked(Client& c, uint16_t id, std::string_view body) {
    std::string plain(body);
    bool plainId = std::find(m_PlainIds.begin(), m_PlainIds.end(), id) != m_PlainIds.end();
    if ((id & kServerCipherBit) && c.cipher && !plainId && !plain.empty())
        c.cipher->Apply(plain.data(), plain.data(), plain.size());
    return Frame(id, plain);
}

// Sends may be partial, hence the loop. An error or the send timeout set in Accept drops the rest;
// MSG_NOSIGNAL turns a vanished peer into an error instead of a SIGPIPE that would end the test
// process.
void FakeGameServer::WriteLocked(Client& c, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size() && c.fd >= 0) {
        ssize_t n = ::send(c.fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

void FakeGameServer::Send(uint16_t id, std::string_view body, int client) {
    std::lock_guard lock(m_Lock);
    if (Client* c = Find(client)) WriteLocked(*c, EncodeLocked(*c, id, body));
}

void FakeGameServer::Send(const std::vector<FakeMessage>& messages, int client) {
    std::lock_guard lock(m_Lock);
    Client* c = Find(client);
    if (!c) return;
    std::string all;
    for (const FakeMessage& m : messages) all += EncodeLocked(*c, m.id, m.body);
    WriteLocked(*c, all);
}

// Bypasses EncodeLocked, so the bytes go out as given and the keystream does not move.
void FakeGameServer::SendRaw(std::string_view bytes, int client) {
    std::lock_guard lock(m_Lock);
    if (Client* c = Find(client)) WriteLocked(*c, bytes);
}

// Ten bytes with chunkSize 4 go out as 4, 4 and 2. The lock is released between chunks, so another
// send can land in the middle.
void FakeGameServer::SendRawInChunks(std::string_view bytes, size_t chunkSize, int client) {
    // A zero step would never reach the end.
    if (chunkSize == 0) chunkSize = 1;
    for (size_t at = 0; at < bytes.size(); at += chunkSize) {
        SendRaw(bytes.substr(at, chunkSize), client);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void FakeGameServer::SendGarbage(Ms limit, int client) {
    int fd = -1;
    {
        std::lock_guard lock(m_Lock);
        // The thread gets its own descriptor, which it can use without m_Lock and close by itself.
        if (Client* c = Find(client)) fd = ::dup(c->fd);
    }
    if (fd < 0) return;
    // Assigning to a std::thread that is still joinable terminates the process, so an earlier run
    // is waited for first.
    if (m_Garbage.joinable()) m_Garbage.join();
    // Cleared before the thread starts, so that WaitForGarbageEnd cannot see the previous run's
    // true.
    m_GarbageDone = false;
    m_Garbage = std::thread([this, fd, limit] {
        auto end = std::chrono::steady_clock::now() + limit;
        // The fixed seed gives the same byte sequence on each run.
        uint32_t seed = 0x2545F491u;
        char chunk[4096];
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
        while (!m_Stop && std::chrono::steady_clock::now() < end) {
            for (char& ch : chunk) {
                seed = seed * 1664525u + 1013904223u;
                ch = static_cast<char>(seed >> 24);
            }
            pollfd p{fd, POLLOUT, 0};
            // The short timeout lets the loop notice m_Stop or the time limit while the client is
            // not reading.
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::send(fd, chunk, sizeof(chunk), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) {
                m_GarbageStoppedByClient = true;
                break;
            }
            m_GarbageBytes += static_cast<size_t>(n);
        }
        ::close(fd);
        m_GarbageDone = true;
        m_Changed.notify_all();
    });
}

// Shuts the connection down but keeps the descriptor, which the server thread may be polling. That
// thread then reads the end of the stream and marks the client gone.
void FakeGameServer::CloseClient(int client) {
    std::lock_guard lock(m_Lock);
    if (Client* c = Find(client)) {
        if (c->fd >= 0) ::shutdown(c->fd, SHUT_RDWR);
    }
    Wake();
}

void FakeGameServer::PauseReading(bool paused) {
    m_Paused = paused;
    Wake();
}

bool FakeGameServer::WaitForClients(size_t count, Ms timeout) {
    std::unique_lock lock(m_Lock);
    return m_Changed.wait_for(lock, timeout, [&] { return m_Clients.size() >= count; });
}

// The client is looked up again at each check, so it may connect during the wait, and -1 moves on
// to a newer client if one arrives.
bool FakeGameServer::WaitForMessages(size_t count, int client, Ms timeout) {
    std::unique_lock lock(m_Lock);
    return m_Changed.wait_for(lock, timeout, [&] {
        Client* c = Find(client);
        return c && c->received.size() >= count;
    });
}

bool FakeGameServer::WaitForClientGone(int client, Ms timeout) {
    std::unique_lock lock(m_Lock);
    return m_Changed.wait_for(lock, timeout, [&] {
        Client* c = Find(client);
        return c && c->gone;
    });
}

bool FakeGameServer::WaitForGarbageEnd(Ms timeout) {
    std::unique_lock lock(m_Lock);
    return m_Changed.wait_for(lock, timeout, [&] { return m_GarbageDone.load(); });
}

std::vector<FakeMessage> FakeGameServer::Received(int client) const {
    std::lock_guard lock(m_Lock);
    Client* c = Find(client);
    return c ? c->received : std::vector<FakeMessage>{};
}

size_t FakeGameServer::ClientCount() const {
    std::lock_guard lock(m_Lock);
    return m_Clients.size();
}

void FakeGameServer::Accept() {
    int fd = ::accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    std::lock_guard lock(m_Lock);
    // Over the limit the connection is closed at once and takes no index.
    if (m_Clients.size() >= kMaxClients) {
        ::close(fd);
        return;
    }
    // Without this, small writes could be held back and merged, undoing the pauses of
    // SendRawInChunks.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    // A client that stops reading must not hang the server (and the test) in a write.
    timeval limit{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    auto c = std::make_unique<Client>();
    c->fd = fd;
    // The cipher must exist before the greeting is encoded, since the greeting uses the start of
    // the keystream.
    if (!m_Key.empty()) {
        c->cipher = std::make_unique<crypto::Rc4>();
        c->cipher->SetKey(m_Key.data(), m_Key.size());
    }
    std::string hello;
    for (const FakeMessage& m : m_OnConnect) hello += EncodeLocked(*c, m.id, m.body);
    WriteLocked(*c, hello);
    m_Clients.push_back(std::move(c));
    m_Changed.notify_all();
}

void FakeGameServer::ReadFrom(Client& c) {
    char buf[16384];
    // Read without m_Lock, so test threads are not held up; the inbox is touched by the server
    // thread alone.
    ssize_t n = ::recv(c.fd, buf, sizeof(buf), MSG_DONTWAIT);
    std::lock_guard lock(m_Lock);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // Zero is the end of the stream and other errors count the same. Run stops polling a client
    // marked gone.
    if (n <= 0) {
        c.gone = true;
        m_Changed.notify_all();
        return;
    }
    c.inbox.append(buf, static_cast<size_t>(n));
    // Takes out each complete frame and leaves the rest. With 10 bytes and a first length of 3, 7
    // are consumed and the remaining 3 wait for more, being less than a header.
    for (;;) {
        if (c.inbox.size() < 4) break;
        const auto* h = reinterpret_cast<const uint8_t*>(c.inbox.data());
        uint16_t id = static_cast<uint16_t>(h[0] | (h[1] << 8));
        size_t len = static_cast<size_t>(h[2] | (h[3] << 8));
        if (c.inbox.size() < 4 + len) break;
        FakeMessage m{id, c.inbox.substr(4, len)};
        c.inbox.erase(0, 4 + len);
        bool plainId = std::find(m_PlainIds.begin(), m_PlainIds.end(), id) != m_PlainIds.end();
        if ((id & kClientCipherBit) && c.cipher && !plainId && !m.body.empty())
            c.cipher->Apply(m.body.data(), m.body.data(), m.body.size());
        c.received.push_back(m);
        auto it = m_Replies.find(id);
        if (it != m_Replies.end()) {
            std::string out;
            for (const FakeMessage& r : it->second) out += EncodeLocked(c, r.id, r.body);
            WriteLocked(c, out);
        }
        auto handler = m_Handlers.find(id);
        if (handler != m_Handlers.end()) {
            // Called with m_Lock held, which is not recursive, so a handler calling back into the
            // server would deadlock.
            Reply reply = handler->second(m);
            std::string out;
            for (const FakeMessage& r : reply.messages) out += EncodeLocked(c, r.id, r.body);
            WriteLocked(c, out);
            // Switched after the reply is encoded: the reply uses the old keystream and the next
            // message the new one, even where there was no cipher before.
            if (reply.keyAfter) {
                c.cipher = std::make_unique<crypto::Rc4>();
                c.cipher->SetKey(reply.keyAfter->data(), reply.keyAfter->size());
            }
        }
    }
    m_Changed.notify_all();
}

void FakeGameServer::Run() {
    std::vector<pollfd> fds;
    // Runs parallel to fds from index 2 on, after the wake pipe and the listening socket.
    std::vector<Client*> owners;
    while (!m_Stop) {
        fds.clear();
        owners.clear();
        fds.push_back({m_WakePipe[0], POLLIN, 0});
        fds.push_back({m_Listen, POLLIN, 0});
        {
            std::lock_guard lock(m_Lock);
            for (auto& c : m_Clients) {
                // A finished socket stays readable, so polling it would make the loop spin.
                if (c->gone || c->fd < 0 || m_Paused) continue;
                fds.push_back({c->fd, POLLIN, 0});
                owners.push_back(c.get());
            }
        }
        if (::poll(fds.data(), fds.size(), 100) <= 0) continue;
        // The pipe must be emptied, or the next poll would return immediately.
        if (fds[0].revents) {
            char drain[64];
            while (::read(m_WakePipe[0], drain, sizeof(drain)) > 0) {
            }
        }
        if (fds[1].revents & POLLIN) Accept();
        for (size_t i = 2; i < fds.size(); ++i)
            if (fds[i].revents) ReadFrom(*owners[i - 2]);
    }
}

}  // namespace testsupport
