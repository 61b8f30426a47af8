/*
 * Exercises the client's small network helpers one at a time, mostly in memory; the UDP test sends
 * real datagrams over loopback, and the address test asks the resolver about one host name. The
 * router test ties the most together: messages come from a pool, are stamped from the manually
 * advanced clock, and reach a Recorder through the finder callback. Its steps build on each other,
 * since the queue, the pool and the recorded events carry over from one block to the next.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/HalixSystemClass.h"
#include "net/CEntityMessageRouter.h"
#include "net/CIpAddress.h"
#include "net/CPendingProtocolList.h"
#include "net/CUdpLayer.h"
#include "net/ScreenChangeRequest.h"
#include "net/vkConsole.h"
#include "support/ManualClock.h"

namespace {

// Two adds need two removes: after one RemovePending the id is still pending with one request
// open. Removing an id that was never added must not create an entry.
TEST(CPendingProtocolList, ExpiresOnlyPastFortySecondsAndCountsDuplicates) {
    CPendingProtocolList list;
    list.AddPending(0x1401);
    list.AddPending(0x1401);
    list.RemovePending(0x1401);
    EXPECT_TRUE(list.IsPending(0x1401));
    list.RemovePending(0x9999);
    EXPECT_FALSE(list.IsPending(0x9999));

    list.Update(20.0);
    list.Update(20.0);  // exactly 40: stays
    EXPECT_TRUE(list.IsPending(0x1401));
    // Added after 40 seconds have already passed, so this id's wait starts here. The next update
    // takes the first id to 40.001 and drops it, while this one has waited only 0.001.
    list.AddPending(0x1402);
    list.Update(0.001);
    EXPECT_FALSE(list.IsPending(0x1401));
    EXPECT_TRUE(list.IsPending(0x1402));
}

// Copies the values out of each message instead of keeping the pointer, because the record goes
// back to the pool after delivery.
struct Recorder : EntityMessageReceiver {
    int ProcessEvent(int event, EntityMessage* message) override {
        events.push_back({event, message->m_Data.Get()});
        times.push_back(message->m_fTime);
        return 0;
    }
    std::vector<std::pair<int, uint32_t>> events;
    std::vector<float> times;
};

TEST(CEntityMessageRouter, DelayedMessagesAreQueuedOnceAndDeliveredByTheNextPass) {
    EntityMessagePool pool(0);
    CEntityMessageRouter router(pool);
    std::map<HalixID2, Recorder> alive;
    const HalixID2 a(0x30000, 1), gone(0x40000, 2);
    // Indexing the map inserts a default Recorder, which makes this receiver findable. The other
    // id is never inserted, so the finder returns null for it.
    alive[a];
    testsupport::ManualClock clock;
    HalixSystemClass system;
    system.GetElapsedTime();  // the clock's first reading is its time base
    clock.Advance(7.5);
    router.SetFinder([&](const HalixID2& id) -> EntityMessageReceiver* {
        auto it = alive.find(id);
        return it == alive.end() ? nullptr : &it->second;
    });

    // Delivery is immediate: the receiver has its event before the call returns, with nothing left
    // for a later pass.
    router.SendEntityMessage(513, a, a, StateID(0x80001));
    ASSERT_EQ(alive[a].events.size(), 1u);
    EXPECT_EQ(alive[a].events[0], (std::pair<int, uint32_t>{2, 0x80001}));
    EXPECT_FLOAT_EQ(alive[a].times[0], 7.5f) << "stamped with the system clock";
    EXPECT_EQ(pool.FreeCount(), 31);  // grew by 30, and the extra record came back

    // Four sends leave three queued. The second repeats the first in every argument and is not
    // queued again; the third differs in its state and the fourth in its receiver, so both count.
    router.SendDelayedEntityMessage(0.5f, 513, a, a, StateID(0xC0001));
    router.SendDelayedEntityMessage(0.5f, 513, a, a, StateID(0xC0001));
    router.SendDelayedEntityMessage(0.5f, 513, a, a, StateID(0x80001));
    router.SendDelayedEntityMessage(0.5f, 513, gone, gone, StateID(0x80001));
    EXPECT_EQ(router.PendingCount(), 3u);
    EXPECT_EQ(alive[a].events.size(), 1u) << "nothing before the next pass";
    clock.Advance(0.2);
    // The message for the id without a receiver leaves the queue too, and its record returns to
    // the pool, so the free count is back at 31. The two others arrive in the order they were
    // sent.
    router.DeliverDueMessages();
    EXPECT_EQ(router.PendingCount(), 0u) << "the next pass delivers, well before the half second";
    ASSERT_EQ(alive[a].events.size(), 3u);
    EXPECT_EQ(alive[a].events[1].second, 0xC0001u);
    EXPECT_EQ(alive[a].events[2].second, 0x80001u);
    EXPECT_EQ(pool.FreeCount(), 31);

    router.SendDelayedEntityMessage(0.5f, 513, a, a, StateID(0xC0001));
    EXPECT_EQ(router.PendingCount(), 1u);  // queued anew after delivery
}

TEST(ScreenChangeRequest, WritersReplaceAndClearEmptiesEverything) {
    ScreenChangeRequest r;
    // Fills the request with a text and a value first, so that the sheet request below has
    // something old to wipe.
    r.RequestFrame(ScreenChangeRequest::kChangeFrameKeep, ScreenChangeRequest::kGate);
    r.m_Text = "x";
    r.m_nValues[1] = 4;
    r.RequestSheet(ScreenChangeRequest::kSelectServer, false);
    EXPECT_EQ(r.m_nKind, 23);
    EXPECT_EQ(r.m_nSheetId, 8);
    EXPECT_FALSE(r.RunsEnter());
    EXPECT_TRUE(r.m_Text.empty());
    EXPECT_EQ(r.m_nValues[1], 0);
    r.RequestSheet(ScreenChangeRequest::kLoading, true);
    EXPECT_TRUE(r.RunsEnter());
    r.Clear();
    EXPECT_EQ(r.m_nKind, 0);
    EXPECT_EQ(r.m_nFrameOrEnter, 0);
}

TEST(CIpAddress, ParsesAndFormats) {
    CIpAddress a;
    // Address and port are both held in network byte order, hence the comparisons with inet_addr
    // and htons.
    EXPECT_EQ(a.Parse("10.0.0.1:5000"), inet_addr("10.0.0.1"));
    EXPECT_EQ(a.Port(), htons(5000));
    CIpAddress b;
    b.Parse("10.0.0.2");
    EXPECT_EQ(b.Port(), 0);
    CIpAddress bad;
    EXPECT_EQ(bad.Parse("1.2.3.999"), 0xFFFFFFFFu);
    // Starts from a recognisable address, to show that a failed lookup returns 0 and leaves the
    // stored address alone.
    CIpAddress unknown(7, 8);
    EXPECT_EQ(unknown.Parse("no-such-host.invalid:80"), 0u);
    EXPECT_EQ(unknown.Address(), 7u);

    // The text has to be checked before the next ToText call, which overwrites it through the same
    // pointer.
    const char* first = a.ToText();
    EXPECT_STREQ(first, "10.0.0.1");
    const char* second = b.ToText();
    EXPECT_EQ(first, second);  // one shared buffer
    EXPECT_STREQ(first, "10.0.0.2");

    sockaddr_in sa;
    a.ToSockAddr(sa);
    EXPECT_EQ(sa.sin_family, AF_INET);
    EXPECT_EQ(sa.sin_port, htons(5000));
}

TEST(CUdpLayer, SendsToTheGivenOrDefaultPeer) {
    CUdpLayer receiver;
    // Opened with 0, so the port actually bound is learned from getsockname. It comes back in
    // network order and goes into the address below without htons.
    ASSERT_EQ(receiver.Open(0, 20000), 0);
    sockaddr_in bound;
    socklen_t len = sizeof(bound);
    getsockname(receiver.Socket(), reinterpret_cast<sockaddr*>(&bound), &len);

    CUdpLayer sender;
    ASSERT_EQ(sender.Open(0, 20000), 0);
    CIpAddress to(htonl(INADDR_LOOPBACK), bound.sin_port);
    EXPECT_EQ(sender.SendTo("abc", 3, &to), 3);
    sender.m_DefaultPeer = to;
    EXPECT_EQ(sender.SendTo("de", 2, nullptr), 2);
    char buf[8];
    // Each recv returns one datagram, so the sizes come out as 3 and 2 and are never merged into
    // 5.
    EXPECT_EQ(recv(receiver.Socket(), buf, sizeof(buf), 0), 3);
    EXPECT_EQ(recv(receiver.Socket(), buf, sizeof(buf), 0), 2);
    sender.Close();
    EXPECT_EQ(sender.SendTo("x", 1, &to), -1);
}

TEST(GetWSAErrorName, KnownAndUnknownCodes) {
    const std::pair<int, const char*> cases[] = {
        {10054, "WSAECONNRESET"},     {997, "WSA_IO_PENDING"},          {-1, "WSA_WAIT_FAILED"},
        {0, "WSA_INVALID_EVENT"},     {11015, "WSA_QOS_GENERIC_ERROR"}, {10005, "Unknown Error Code"},
        {12345, "Unknown Error Code"}};
    for (auto [code, name] : cases) {
        char buf[64];
        // The name is checked both through the returned pointer and in the caller's buffer.
        EXPECT_STREQ(GetWSAErrorName(buf, sizeof(buf), code), name) << code;
        EXPECT_STREQ(buf, name);
    }
}

}  // namespace
