#pragma once
// A scripted game server on 127.0.0.1 (ephemeral port) for tests. It speaks the wire framing
// {u16 id, u16 body length, body} and the shared RC4 keystream: a body it sends is enciphered
// when its id has 0x4000, a body it receives is deciphered when its id has 0x8000, each in the
// order the server handles them, so a lock-step conversation keeps both sides in step.
// It records every message a client sent and answers from its script.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

struct FakeMessage {
    uint16_t id = 0;
    std::string body;
    friend bool operator==(const FakeMessage& a, const FakeMessage& b) {
        return a.id == b.id && a.body == b.body;
    }
};

class FakeGameServer {
public:
    using Ms = std::chrono::milliseconds;
    static constexpr uint16_t kServerCipherBit = 0x4000;
    static constexpr uint16_t kClientCipherBit = 0x8000;
    static constexpr size_t kMaxClients = 64;

    FakeGameServer();
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    uint16_t Port() const { return m_Port; }
    static const char* Host() { return "127.0.0.1"; }
    // "host:port", as the client's connect takes it.
    std::string Address() const { return std::string(Host()) + ":" + std::to_string(m_Port); }

    // The key of the keystream each connection starts with; none means bodies travel in clear.
    void SetCipherKey(std::string_view key);
    // Ids that are never enciphered in either direction (the client registers them with flags 8).
    void SetPlainId(uint16_t id);

    // Script: sent to every client as it connects; sent in answer to a received id.
    void OnConnect(std::vector<FakeMessage> messages);
    void OnReceive(uint16_t id, std::vector<FakeMessage> replies);
    // A reply made from what was received. When keyAfter is set, that client's keystream starts anew
    // from it once the reply's messages are encoded (a key exchange). Runs on the server's thread
    // under its lock: it must not call the server.
    struct Reply {
        std::vector<FakeMessage> messages;
        std::optional<std::string> keyAfter;
    };
    using Handler = std::function<Reply(const FakeMessage& received)>;
    void OnReceive(uint16_t id, Handler handler);

    // Actions on a connected client, by accept order; -1 is the latest one.
    void Send(uint16_t id, std::string_view body, int client = -1);
    void Send(const std::vector<FakeMessage>& messages, int client = -1);  // one write for all of them
    void SendRaw(std::string_view bytes, int client = -1);
    // Separate writes of at most chunkSize bytes with a short pause between them.
    void SendRawInChunks(std::string_view bytes, size_t chunkSize, int client = -1);
    // Pseudo-random bytes until the client goes away or the limit passes.
    void SendGarbage(Ms limit, int client = -1);
    // Closes the server's side of the connection.
    void CloseClient(int client = -1);
    // While paused the server reads from no client, so what clients send backs up in their buffers.
    void PauseReading(bool paused);

    // Each wait returns as soon as its condition holds; the bounds only matter when a test fails.
    bool WaitForClients(size_t count, Ms timeout = Ms(10000));
    bool WaitForMessages(size_t count, int client = -1, Ms timeout = Ms(10000));
    // Waits until the client closed its side (the server read the end of the stream or an error).
    bool WaitForClientGone(int client = -1, Ms timeout = Ms(10000));
    bool WaitForGarbageEnd(Ms timeout = Ms(15000));

    std::vector<FakeMessage> Received(int client = -1) const;
    size_t ClientCount() const;
    size_t GarbageBytesSent() const { return m_GarbageBytes.load(); }
    bool GarbageStoppedByClient() const { return m_GarbageStoppedByClient.load(); }

    // The wire bytes of one message, without cipher.
    static std::string Frame(uint16_t id, std::string_view body);

private:
    struct Client;
    void Run();
    void Accept();
    void ReadFrom(Client& c);
    std::string EncodeLocked(Client& c, uint16_t id, std::string_view body);
    void WriteLocked(Client& c, std::string_view bytes);
    Client* Find(int client) const;
    void Wake();

    int m_Listen = -1;
    int m_WakePipe[2] = {-1, -1};
    uint16_t m_Port = 0;
    std::thread m_Thread;
    std::thread m_Garbage;
    std::atomic<bool> m_Stop{false};
    std::atomic<size_t> m_GarbageBytes{0};
    std::atomic<bool> m_GarbageStoppedByClient{false};
    std::atomic<bool> m_GarbageDone{true};
    std::atomic<bool> m_Paused{false};

    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Changed;
    std::vector<std::unique_ptr<Client>> m_Clients;
    std::string m_Key;
    std::vector<uint16_t> m_PlainIds;
    std::vector<FakeMessage> m_OnConnect;
    std::map<uint16_t, std::vector<FakeMessage>> m_Replies;
    std::map<uint16_t, Handler> m_Handlers;
};

}  // namespace testsupport
