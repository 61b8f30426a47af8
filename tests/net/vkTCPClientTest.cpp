/*
 * Runs a vkTCPClient against a FakeGameServer over TCP and checks what comes out at both ends. A
 * worker in the client frames the incoming bytes and fills the public queue, which the test thread
 * empties with Take or TakeAll; packets go out through SendMessageLocked and mf__flushAll. A
 * connection ends in two steps: the closed receive side is announced by one notice, and
 * mf__closeSend with the notice's tag finishes it. Tests call WaitForClients before the server
 * sends, so that there is an accepted client to send to.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "NetTestUtil.h"
#include "net/vkTCPClient.h"
#include "support/FakeGameServer.h"

namespace {

using nettest::TakeAll;
using testsupport::FakeGameServer;

std::unique_ptr<vkTCPClient> Connect(const FakeGameServer& server, uint32_t connections = 1,
                                     int* result = nullptr, bool console = false) {
    vkClientGroup g;
    g.address = FakeGameServer::Host();
    g.port = server.Port();
    g.count = connections;
    // The tests expect 0 or -1, so 99 shows up if the constructor leaves the result unwritten.
    int r = 99;
    auto client = std::make_unique<vkTCPClient>(&g, 1, 20, 8192, &r, console);
    if (result) *result = r;
    return client;
}

// The sink captures this, so the object must stay in place while installed, and the destructor
// removes the sink before the members go. The mutex allows text to arrive on one thread while
// another searches the lines.
struct ConsoleCapture {
    ConsoleCapture() {
        vkConsole::SetSink([this](int, std::string_view text) {
            std::lock_guard lock(m);
            lines.emplace_back(text);
        });
    }
    ~ConsoleCapture() { vkConsole::SetSink(nullptr); }
    bool Has(std::string_view needle) {
        std::lock_guard lock(m);
        for (auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
    std::mutex m;
    std::vector<std::string> lines;
};

TEST(vkTCPClient, MessagesInOneSegmentAndOneSplitOverManyArriveWhole) {
    FakeGameServer server;
    int r = -5;
    auto client = Connect(server, 1, &r);
    ASSERT_EQ(r, 0);
    ASSERT_TRUE(server.WaitForClients(1));

    server.Send({{0x1001, "first"}, {0x1002, ""}});
    std::string big(3000, 'b');
    // The bytes vary along the body, so a lost or swapped piece among the 31 chunks shows in the
    // comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    server.SendRawInChunks(FakeGameServer::Frame(0x1003, big), 97);

    auto got = TakeAll(*client, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].id, 0x1001);
    EXPECT_EQ(got[0].body, "first");
    EXPECT_EQ(got[0].tag, 0u);
    EXPECT_EQ(got[1].id, 0x1002);
    EXPECT_EQ(got[1].body, "");
    EXPECT_EQ(got[2].id, 0x1003);
    EXPECT_EQ(got[2].body, big);
    EXPECT_EQ(client->mf__close(), static_cast<int>(vkTCPClient::kWorkerExitCode));
}

TEST(vkTCPClient, ServerCloseGivesOneNoticeAfterEverythingBefore) {
    FakeGameServer server;
    auto client = Connect(server);
    ASSERT_TRUE(server.WaitForClients(1));
    server.Send({{0x2001, "a"}, {0x2002, "bb"}});
    // Half a message, then the server goes away: the half is dropped.
    server.SendRaw(FakeGameServer::Frame(0x2003, "cccccc").substr(0, 7));
    server.CloseClient();

    auto got = TakeAll(*client, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].id, 0x2001);
    EXPECT_EQ(got[1].id, 0x2002);
    EXPECT_EQ(got[2].id, vkTCPBase::kDisconnectId);
    EXPECT_EQ(got[2].body, nettest::kNoticeBody);
    EXPECT_EQ(nettest::Take(*client).code, -1);

    // The notice carries the tag of the connection that ended, which is how the receiver knows
    // which one to close.
    vkPseudoTCP* conn = client->Connection(got[2].tag);
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(conn->State(), vkPseudoTCP::kRecvClosed);
    WirePacket p{0x1111, 0, nullptr};
    // With the receive side closed the send gives 0, unlike the 1 to 4 that open connections
    // return in the tests below.
    EXPECT_EQ(conn->SendMessageLocked(p), 0);
    // Closing the send side as well is what takes the connection out of the count. Doing it twice,
    // or with an unknown tag, gives -1.
    EXPECT_EQ(client->mf__closeSend(got[2].tag), 0);
    EXPECT_EQ(conn->State(), vkPseudoTCP::kClosed);
    EXPECT_EQ(client->ConnectedCount(), 0u);
    EXPECT_EQ(client->mf__closeSend(got[2].tag), -1);
    EXPECT_EQ(client->mf__closeSend(12345), -1);
}

TEST(vkTCPClient, StateCanBeReadWhileTheWorkerClosesTheConnection) {
    FakeGameServer server;
    auto client = Connect(server);
    ASSERT_TRUE(server.WaitForClients(1));
    vkPseudoTCP* conn = client->Connection(0);
    ASSERT_NE(conn, nullptr);
    server.Send(0x2001, "a");
    server.CloseClient();
    // The worker closes the receive side while this thread keeps asking.
    int seen = vkPseudoTCP::kConnected;
    // The time limit keeps a worker that does not close from hanging the test; the check after the
    // loop fails instead.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen == vkPseudoTCP::kConnected && std::chrono::steady_clock::now() < until) {
        seen = conn->State();
        int err = client->LastError();
        // 10054 is WSAECONNRESET. Either value may be seen, depending on how the close arrives and
        // when this thread asks.
        EXPECT_TRUE(err == 0 || err == 10054) << err;
        // A connection whose receive side is closed still counts as connected until its send side
        // is closed too.
        EXPECT_EQ(client->ConnectedCount(), 1u);
    }
    EXPECT_EQ(seen, vkPseudoTCP::kRecvClosed);
    EXPECT_EQ(TakeAll(*client, 2).size(), 2u);
}

TEST(vkTCPClient, HeaderOverTheTransferSizeClosesAtOnce) {
    FakeGameServer server;
    auto client = Connect(server);
    ASSERT_TRUE(server.WaitForClients(1));
    server.Send(0x3001, "ok");
    // The length bytes 01 20 are 0x2001 = 8193, one more than the 8192 passed in Connect. Just 100
    // body bytes follow, so a client waiting for the whole body would not give the notice.
    server.SendRaw(std::string("\x02\x30\x01\x20", 4) + std::string(100, 'x'));  // 8193 announced
    auto got = TakeAll(*client, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].id, 0x3001);
    EXPECT_EQ(got[1].id, vkTCPBase::kDisconnectId);
}

TEST(vkTCPClient, ThirtyConnectionsAtMost) {
    FakeGameServer server;
    ConsoleCapture console;
    int r = 0;
    auto refused = Connect(server, 31, &r, true);
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(console.Has("# of clients = 31 > Max. # of clients(30)"));
    refused.reset();
    EXPECT_EQ(server.ClientCount(), 0u);  // refused before any connect

    auto accepted = Connect(server, 30, &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(accepted->ConnectedCount(), 30u);
    ASSERT_TRUE(server.WaitForClients(30));
    // Every connection sends on its own socket.
    for (uint32_t tag = 0; tag < 30; ++tag) {
        uint8_t body[4] = {static_cast<uint8_t>(tag), 0, 0, 0};
        WirePacket p{0x0101, 4, body};
        int sent = accepted->Connection(tag)->SendMessageLocked(p);
        EXPECT_TRUE(sent == 3 || sent == 4) << sent;
    }
    // The server may number its clients in a different order than the tags, so messages are added
    // up over all clients instead of matched one to one.
    size_t total = 0;
    for (int i = 0; i < 30; ++i) {
        server.WaitForMessages(1, i);
        total += server.Received(i).size();
    }
    EXPECT_EQ(total, 30u);
}

TEST(vkTCPClient, RefusedConnectFails) {
    // The server is destroyed at the end of the inner block, which leaves a port number where no
    // listener should answer.
    int port;
    {
        FakeGameServer gone;
        port = gone.Port();
    }
    vkClientGroup g;
    g.address = "127.0.0.1";
    g.port = static_cast<uint32_t>(port);
    g.count = 1;
    int r = 0;
    vkTCPClient client(&g, 1, 20, 8192, &r, false);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(client.LastError(), 10061);  // WSAECONNREFUSED
}

TEST(vkTCPClient, SendsReachTheServerInOrder) {
    FakeGameServer server;
    auto client = Connect(server);
    ASSERT_TRUE(server.WaitForClients(1));
    vkPseudoTCP* conn = client->Connection(0);
    // One buffer serves all messages, with the loop number in its first byte. If a send still
    // needed the buffer after returning, the first bytes checked at the end could be wrong.
    std::string big(4000, 'w');
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; i < 20; ++i) {
        big[0] = static_cast<char>(i);
        WirePacket p{static_cast<uint16_t>(0x0200 + i), static_cast<uint16_t>(big.size()),
                     reinterpret_cast<uint8_t*>(big.data())};
        int sent = conn->SendMessageLocked(p);
        if (sent == 1) {  // ring full: let it drain
            ASSERT_LT(std::chrono::steady_clock::now(), end) << "the send ring never drained";
            client->mf__flushAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Cancels the loop's increment so that the same message is tried again and none is
            // skipped.
            --i;
            continue;
        }
        EXPECT_TRUE(sent >= 2 && sent <= 4) << sent;
    }
    // Pushes out what the last sends may have left in the ring before waiting for all 20.
    client->mf__flushAll();
    ASSERT_TRUE(server.WaitForMessages(20));
    auto got = server.Received();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(got[i].id, 0x0200 + i);
        EXPECT_EQ(got[i].body.size(), 4000u);
        EXPECT_EQ(got[i].body[0], static_cast<char>(i));
    }
}

TEST(vkTCPClient, GarbageForeverEndsInADisconnect) {
    FakeGameServer server;
    auto client = Connect(server);
    ASSERT_TRUE(server.WaitForClients(1));
    // The garbage may run as long as the drain loop below, ten seconds, so the notice has to come
    // from the client giving up on the stream.
    server.SendGarbage(std::chrono::milliseconds(10000));
    // Drain like the main loop until the notice comes; the public queue never grows past its size.
    bool notice = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!notice && std::chrono::steady_clock::now() < end) {
        nettest::Taken t = nettest::Take(*client);
        // Nothing could be taken right now, so give the worker a moment instead of spinning.
        if (t.code != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // Garbage can by chance form a packet with the notice's id, so the body has to match as
        // well.
        if (t.id == vkTCPBase::kDisconnectId && t.body == nettest::kNoticeBody) {
            notice = true;
            client->mf__closeSend(t.tag);
        }
    }
    EXPECT_TRUE(notice);
    EXPECT_LE(client->m__nMaxQueued, client->PublicQueue()->Size());
    EXPECT_TRUE(server.WaitForGarbageEnd());
    EXPECT_TRUE(server.GarbageStoppedByClient());
}

}  // namespace
