/*
 * Runs a CDisposer against a fake server over a socket connection and checks sending, dispatch,
 * enciphering and the message boxes shown on failure. Outgoing bodies come from a registered write
 * function; incoming ones reach a registered read function when a test calls ReceivePackets, and
 * end up in g_Read. Id bit 0x8000 enciphers a message the client sends, and bit 0x4000 deciphers
 * one it receives. Client and server advance their keystreams separately, so a message that is
 * skipped or refused must leave both at the same position, and several tests prove this by reading
 * the message after it.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/NetMessageBoxes.h"
#include "net/vkTCPClient.h"
#include "support/FakeGameServer.h"

namespace {

using testsupport::FakeGameServer;
using testsupport::FakeMessage;

// Global because read functions are plain function pointers with no context argument; SetUp
// empties it for each fixture test.
std::vector<FakeMessage> g_Read;

// A read function gets the reader but not the id, so each id has its own instance that knows it at
// compile time.
template <uint16_t Id>
int Record(CPacketReader* r) {
    std::string body(static_cast<size_t>(r->Length()), '\0');
    r->ReadBytes(r->Length(), body.data());
    g_Read.push_back({Id, body});
    return 0;
}

// The payload pointer is cast unchecked, so a send through this writer must pass the address of a
// std::string, as Send does.
int WriteString(CPacketWriter* w, const void* payload) {
    const auto* s = static_cast<const std::string*>(payload);
    return w->WriteBytes(static_cast<int>(s->size()), s->data());
}
// A writer's non-zero result makes SendProtocol fail.
int RefuseWrite(CPacketWriter*, const void*) {
    return 1;
}

// The users of this array take sizeof - 1, leaving out the terminating zero, so both sides are
// keyed with the same 13 bytes.
constexpr char kKey[] = "session-key-7";

class DisposerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Read.clear();
        NetMessageBoxes::Recorder().Reset();
        // The cipher state is static and outlives a test; a position left over from the last one
        // would put the new server out of step.
        CServerPacketManager::ResetMessageCipher();
        // Without libcrypto both sides would send in clear and the keystream tests would prove nothing.
        ASSERT_TRUE(CServerPacketManager::SetMessageCipherKey(kKey, sizeof(kKey) - 1));
        server.SetCipherKey(std::string(kKey, sizeof(kKey) - 1));
        Register<0x4101>();
        Register<0x0102>();
        Register<0x4105>();
        Register<0x8106>();
        Register<0x0501>();
        Register<0x2002>();
        Register<0x8001>();
        Register<0x4401>();
        disposer.RegisterProtocol(0xC107, 1, 1, WriteString, Record<0xC107>, 1, 0, 1, 1023, 3600.0f);
        // These ids are sent but not read, so they have a writer and no read function; 0xC107
        // above has both because it travels both ways.
        for (uint16_t id : {0x8101, 0x0103, 0x8104})
            disposer.RegisterProtocol(id, 1, 1, WriteString, nullptr, 1, 0, 1, 1023, 3600.0f);
    }

    template <uint16_t Id>
    void Register() {
        disposer.RegisterProtocol(Id, 1, 1, nullptr, Record<Id>, 1, 0, 1, 1023, 3600.0f);
    }

    bool ConnectNow() {
        // Also waits for the server to see the client, since a test may send from the server right
        // after this.
        return disposer.ConnectServer(server.Address().c_str(), true, server.Port()) &&
               server.WaitForClients(1);
    }

    // Pumps like a frame's update stage until done() holds or 10 s passed; returns done().
    template <typename Done>
    bool PumpUntil(Done done, int mode = 3) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            disposer.ReceivePackets(mode);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more because the last pump may have met the condition just as the time ran
        // out.
        return done();
    }

    // Pumps until `count` read functions ran.
    bool Pump(size_t count, int mode = 3) {
        // The count is the total since SetUp, not since the last call: Pump(3) followed by Pump(5)
        // waits for two more messages.
        return PumpUntil([&] { return g_Read.size() >= count; }, mode);
    }

    int Send(uint16_t id, const std::string& body) { return disposer.SendProtocol(id, &body); }

    // Members are destroyed in reverse order, so the disposer goes first, while the pool and the
    // server still exist.
    FakeGameServer server;
    CProtocolDataPool pool{300, 50};
    CDisposer disposer{0};
};

TEST_F(DisposerTest, KeystreamStaysInStepAcrossDirectionsAndSkippedIds) {
    // The reply carries an id the client has no protocol for, between two enciphered ones.
    server.OnReceive(
        0x8101,
        {{0x4101, "first reply"}, {0x4FFF, "unknown, enciphered"}, {0x0102, "plain"}, {0x4105, "third"}});
    ASSERT_TRUE(ConnectNow());
    EXPECT_EQ(Send(0x8101, "hello server"), 0);
    ASSERT_TRUE(server.WaitForMessages(1));
    EXPECT_EQ(server.Received()[0], (FakeMessage{0x8101, "hello server"}));

    // Four messages were sent but three are read. The unknown one still has to use up its share of
    // the keystream, or "third" would come out garbled.
    ASSERT_TRUE(Pump(3));
    ASSERT_EQ(g_Read.size(), 3u);
    EXPECT_EQ(g_Read[0], (FakeMessage{0x4101, "first reply"}));
    EXPECT_EQ(g_Read[1], (FakeMessage{0x0102, "plain"}));
    EXPECT_EQ(g_Read[2], (FakeMessage{0x4105, "third"}));

    // A clear message between enciphered ones must not advance the send keystream; the next body
    // arriving intact shows that it did not.
    EXPECT_EQ(Send(0x0103, "clear"), 0);
    EXPECT_EQ(Send(0x8104, "enciphered again"), 0);
    EXPECT_EQ(Send(0xC107, "both bits"), 0);
    ASSERT_TRUE(server.WaitForMessages(4));
    auto got = server.Received();
    EXPECT_EQ(got[1], (FakeMessage{0x0103, "clear"}));
    EXPECT_EQ(got[2], (FakeMessage{0x8104, "enciphered again"}));
    EXPECT_EQ(got[3], (FakeMessage{0xC107, "both bits"}));

    // 0x8000 alone is not deciphered on arrival; 0xC000 is.
    server.Send({{0x8106, "clear on arrival"}, {0xC107, "deciphered"}});
    ASSERT_TRUE(Pump(5));
    EXPECT_EQ(g_Read[3], (FakeMessage{0x8106, "clear on arrival"}));
    EXPECT_EQ(g_Read[4], (FakeMessage{0xC107, "deciphered"}));
}

TEST_F(DisposerTest, GateFrameDispatchesOnlyGateIdsButDeciphersTheRest) {
    ASSERT_TRUE(ConnectNow());
    server.Send({{0x0501, "notice"},
                 {0x8001, "dropped"},
                 {0x4401, "dropped, enciphered"},
                 {0x2002, "gate"},
                 {0x4101, "gate, enciphered"}});
    ASSERT_TRUE(Pump(3, CServerPacketManager::kGateMode));
    // One more pass, so that a message merely put off rather than dropped would still turn up and
    // break the count of 3.
    disposer.ReceivePackets(CServerPacketManager::kGateMode);
    ASSERT_EQ(g_Read.size(), 3u);
    EXPECT_EQ(g_Read[0].id, 0x0501);
    EXPECT_EQ(g_Read[1].id, 0x2002);
    // This body is readable only if the dropped 0x4401 before it was deciphered too.
    EXPECT_EQ(g_Read[2], (FakeMessage{0x4101, "gate, enciphered"}));
}

TEST_F(DisposerTest, LostConnectionShowsBox5101AndLaterSendsShow5001) {
    ASSERT_TRUE(ConnectNow());
    // Sent just before the close: what has already arrived is still dispatched before the loss is
    // reported.
    server.Send(0x0102, "last words");
    server.CloseClient();
    auto& boxes = NetMessageBoxes::Recorder();
    // The result is ignored, since the checks below fail anyway if no box came in time.
    PumpUntil([&] { return !boxes.Boxes().empty(); });
    ASSERT_EQ(g_Read.size(), 1u);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].key, HalixID2(0x10000, 5101));
    EXPECT_TRUE(boxes.IsBusy());
    EXPECT_EQ(disposer.Current()->Client()->ConnectedCount(), 0u);

    // Emptied so that the box from the failed send is counted on its own.
    boxes.Reset();
    EXPECT_EQ(Send(0x8101, "into the void"), 1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].key, HalixID2(0x10000, 5001));
}

TEST_F(DisposerTest, ServerMessage1219IsNotTheLibrarysDisconnectNotice) {
    ASSERT_TRUE(ConnectNow());
    // The length is given because the bytes contain zeros; without it the string would stop after
    // its first byte. The id has no protocol here, so the message is skipped and the connection
    // stays up.
    server.Send({{0x1219, std::string("\x01\x00\x00\x80", 4)}, {0x0102, "still here"}});
    ASSERT_TRUE(Pump(1));
    EXPECT_EQ(g_Read[0], (FakeMessage{0x0102, "still here"}));
    EXPECT_TRUE(NetMessageBoxes::Recorder().Boxes().empty());
    EXPECT_EQ(disposer.Current()->Client()->ConnectedCount(), 1u);
    EXPECT_EQ(Send(0x8101, "answer"), 0);
    ASSERT_TRUE(server.WaitForMessages(1));
}

TEST_F(DisposerTest, FullSendRingRefusesWith5002WithoutTakingKeystream) {
    ASSERT_TRUE(ConnectNow());
    // With a small socket buffer and a server that has stopped reading, the blocks pile up on the
    // client's side until a send is refused.
    int small = 4096;
    setsockopt(disposer.Current()->Client()->Connection(0)->m__Socket, SOL_SOCKET, SO_SNDBUF, &small,
               sizeof(small));
    server.PauseReading(true);
    const std::string block(1000, 'k');
    // Counts accepted blocks only; the bound of 20000 in the loop ends the test if no refusal ever
    // comes.
    size_t queued = 0;
    int result = 0;
    while (queued < 20000 && (result = Send(0x8104, block)) == 0) ++queued;
    ASSERT_EQ(result, 1);
    auto& boxes = NetMessageBoxes::Recorder();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].key, HalixID2(0x10000, 5002));

    // Had the refused body been enciphered, the server would read the next one out of step.
    server.PauseReading(false);
    EXPECT_EQ(Send(0x8104, "after the refusal"), 0);
    disposer.ReceivePackets(3);
    // The accepted blocks plus the last message; the refused block is not among them.
    ASSERT_TRUE(server.WaitForMessages(queued + 1));
    auto got = server.Received();
    EXPECT_EQ(got[queued - 1], (FakeMessage{0x8104, block}));
    EXPECT_EQ(got[queued], (FakeMessage{0x8104, "after the refusal"}));
}

TEST_F(DisposerTest, ServerNoticeSilencesTheDisconnectBoxWhenTheFeatureIsOn) {
    // The switch is shared by the process, so the old version key is saved here and put back at
    // the end, with feature 157 set to 0 again.
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    std::string oldKey = features.GetVersionKey();
    features.SetFeatureForVersions(157, 1, {0});
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
    ASSERT_TRUE(features.IsEnabled(157));

    ASSERT_TRUE(ConnectNow());
    // Set by hand to stand for a notice already given by the server.
    disposer.m_bServerNotice = 1;
    server.CloseClient();
    // Waits on the connection count, because the box that the other tests wait for must not appear
    // here.
    PumpUntil([&] { return disposer.Current()->Client()->ConnectedCount() == 0; });
    EXPECT_EQ(disposer.Current()->Client()->ConnectedCount(), 0u);
    EXPECT_TRUE(NetMessageBoxes::Recorder().Boxes().empty());

    features.SetFeatureForVersions(157, 0, {0});
    features.SetVersionKey(oldKey);
}

TEST_F(DisposerTest, SendRefusals) {
    EXPECT_EQ(Send(0x7777, "never registered"), 1);
    // The result 0 means a new registration; the repeated id below gets 1. With no write function
    // the id cannot be sent.
    EXPECT_EQ(disposer.RegisterProtocol(0x1808, 1, 1, nullptr, Record<0x1808>, 0, 1, 1, 1023, 3600.0f), 0);
    EXPECT_EQ(Send(0x1808, "receive only"), 1);
    // The first registration stays.
    EXPECT_EQ(disposer.RegisterProtocol(0x8101, 1, 1, RefuseWrite, nullptr, 1, 0, 1, 1023, 3600.0f), 1);
    // Compares the stored writer to prove that the second call did not replace it.
    EXPECT_EQ(disposer.FindProtocol(0x8101)->m_pWrite, &WriteString);
    EXPECT_EQ(Send(0x8101, "not connected yet"), 1);

    ASSERT_TRUE(ConnectNow());
    disposer.RegisterProtocol(0x0300, 1, 1, RefuseWrite, nullptr, 1, 0, 1, 1023, 3600.0f);
    // A send that its writer refuses must hand its packet back, or each refusal would shrink the
    // pool.
    int freeBefore = pool.FreeCount();
    EXPECT_EQ(Send(0x0300, "refused by its writer"), 1);
    EXPECT_EQ(pool.FreeCount(), freeBefore);
    // Nothing has reset the recorder since SetUp, so this covers the refusals above as well: none
    // of them opened a box.
    EXPECT_TRUE(NetMessageBoxes::Recorder().Boxes().empty());

    // With the connections deleted the send fails silently, whereas a send after a lost connection
    // shows box 5001.
    disposer.DeleteConnections();
    EXPECT_EQ(Send(0x8101, "no slot"), 1);
    EXPECT_TRUE(NetMessageBoxes::Recorder().Boxes().empty());
}

// Garbage input must end like a lost connection, with a single box 5101 and no connection left.
TEST_F(DisposerTest, GarbageThroughTheDispatcherEndsInTheDisconnectBox) {
    ASSERT_TRUE(ConnectNow());
    server.SendGarbage(std::chrono::milliseconds(10000));
    auto& boxes = NetMessageBoxes::Recorder();
    PumpUntil([&] { return !boxes.Boxes().empty(); });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].key, HalixID2(0x10000, 5101));
    EXPECT_EQ(disposer.Current()->Client()->ConnectedCount(), 0u);
    EXPECT_TRUE(server.WaitForGarbageEnd());
}

// Makes its own reporter current for one scope. The reporter is declared before previous, so it is
// constructed before its address is handed out, and the destructor puts the old one back while
// this one still exists.
struct ReporterScope {
    ReporterScope() : previous(CBugReport::SetCurrent(&reporter)) {}
    ~ReporterScope() { CBugReport::SetCurrent(previous); }
    CBugReport reporter;
    CBugReport* previous;
};

TEST_F(DisposerTest, UnknownIdsAreReportedOnlyWithAPlayerAndBelowTwenty) {
    ReporterScope reports;
    // The counter is static, so it starts from zero here whatever ran before.
    CServerPacketManager::UnknownIdCount() = 0;
    ASSERT_TRUE(ConnectNow());
    server.Send(std::vector<FakeMessage>(5, FakeMessage{0x0777, "?"}));
    // A known id sent behind the unknown ones: once it has been read, the five before it have been
    // handled too.
    server.Send(0x0102, "mark");
    ASSERT_TRUE(Pump(1));
    EXPECT_EQ(reports.reporter.GetReportCount(), 0);  // counted, but no player yet

    disposer.SetLocalPlayerCheck([] { return true; });
    // These take the count from 5 to 25. Reports stop at 20, so the count goes on while the
    // reports stay at 19 - 5 = 14.
    server.Send(std::vector<FakeMessage>(20, FakeMessage{0x0777, "?"}));
    server.Send(0x0102, "mark");
    ASSERT_TRUE(Pump(2));
    EXPECT_EQ(CServerPacketManager::UnknownIdCount(), 25);
    EXPECT_EQ(reports.reporter.GetReportCount(), 14);  // the 6th to the 19th
}

// A null pointer means no action. Being a plain pointer, it takes only lambdas without captures.
void (*g_OnRead)() = nullptr;
int CallHook(CPacketReader*) {
    if (g_OnRead) g_OnRead();
    // Recorded after the hook has run, so the entry appears even though the hook dropped the
    // connection, and Pump can end.
    g_Read.push_back({0x0104, ""});
    return 0;
}

TEST_F(DisposerTest, ReadFunctionMayDropTheConnection) {
    disposer.RegisterProtocol(0x0104, 1, 1, nullptr, CallHook, 1, 0, 1, 1023, 3600.0f);
    // Goes through GetInstance because a lambda without captures cannot reach the fixture's
    // disposer.
    g_OnRead = [] { CDisposer::GetInstance()->DeleteConnections(); };
    ASSERT_TRUE(ConnectNow());
    server.Send({{0x0104, ""}, {0x0104, ""}});
    ASSERT_TRUE(Pump(1));
    g_OnRead = nullptr;
    EXPECT_EQ(g_Read.size(), 1u);  // the second message went with the connection
    // The connection is gone before the read function returns, so the dispatcher must not go on
    // using it.
    EXPECT_EQ(disposer.Current(), nullptr);
    EXPECT_EQ(Send(0x8101, "gone"), 1);
}

// Has no fixture, so it resets the shared recorder itself, before and after.
TEST(CDisposer, ServerNoticeTextAndBusyFlag) {
    NetMessageBoxes::Recorder().Reset();
    CDisposer disposer(0);
    disposer.SetTextLookup([](int id) { return "T" + std::to_string(id); });
    disposer.ShowCriticalNotice(7, 0x1111);
    const auto& boxes = NetMessageBoxes::Recorder().Boxes();
    EXPECT_TRUE(NetMessageBoxes::Recorder().IsKindOpen(7));
    EXPECT_FALSE(NetMessageBoxes::Recorder().IsKindOpen(25));
    EXPECT_EQ(NetMessageBoxes::Recorder().FindRecordByKind(7), &boxes[0]);
    EXPECT_EQ(NetMessageBoxes::Recorder().FindRecordByKind(25), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].window, 253);
    EXPECT_EQ(boxes[0].kind, 7);
    ASSERT_EQ(boxes[0].texts.size(), 2u);
    // The code is printed in decimal, followed by the kind: 0x1111 is 4369.
    EXPECT_EQ(boxes[0].texts[0], "T70414[4369 - 7]");
    EXPECT_EQ(boxes[0].texts[1], "T70415");
    EXPECT_TRUE(NetMessageBoxes::Recorder().IsBusy());
    NetMessageBoxes::Recorder().Reset();
}

}  // namespace
