/*
 * Runs the fishing minigame end to end by feeding message bodies from a scripted server into the
 * wired-up windows, then checking what the client shows, stores and sends back. The fixture builds
 * a small world with one fishing tile, one bait in the bag and the local player standing in the
 * zone. A test usually takes the bait, delivers the cast reply, delivers the bite, strikes and
 * delivers the result. The per-player manager holds the zone and cast state, while the fishing
 * window holds the gauge and the bait. The tests at the end use the help window, a manager and the
 * roulette directly, without a server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/RegionFileWriter.h"
#include "item/HalixItem.h"
#include "item/HalixItemBase.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "skill/GameEffectUtility.h"
#include "support/FakeGameServer.h"
#include "support/FishingLayouts.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/minigames/CFishManager.h"
#include "windows/minigames/CUIFishing.h"
#include "windows/minigames/CUIFishingHelp.h"
#include "windows/minigames/FishingRoulette.h"
#include "world/RegionSystem.h"

namespace fishingtest {

using G = testsupport::FishingGeometry;

constexpr uint32_t kPlayerType = 0x30100;
constexpr uint32_t kMe = 77, kAnn = 5;
constexpr uint32_t kBaitType = 0x50100, kBaitId = 31;
constexpr int32_t kPeriodMs = 2000;
constexpr float kTile = 262144.0f;
// Tile 6-0 of the region files is all fishing zone; tile 5-0 has no file.
const D3DXVECTOR3 kInZone(6 * kTile + 1000.0f, testsupport::FlatGround::kGround, 1000.0f);
const D3DXVECTOR3 kOutside(5 * kTile + 1000.0f, testsupport::FlatGround::kGround, 1000.0f);

// Writes the low bytes of the value, lowest first, as the message bodies expect: Le(20, 4) gives
// 14 00 00 00. A negative value keeps its sign bits, so Le(-1, 4) gives four FF bytes. The count
// must not pass 8, the width of the shifted value.
std::string Le(int64_t v, int bytes) {
    std::string out(static_cast<size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}
// Message bodies here start with one such byte as their status, and 0 stands for success.
std::string B(int v) {
    return Le(v, 1);
}
// Clicks the middle of a control with a full press and release, and returns what the release
// reports. A missing control gives false, so a wrong index fails the caller's expectation instead
// of dereferencing null.
bool ClickControl(uitest::UiEnv& env, CUIBase* window, int index) {
    const CUIControlBase* c = window->GetControl(index);
    if (!c) return false;
    env.MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
    window->OnLButtonDown();
    return window->OnLButtonUp();
}
// Reads back what Le writes for four bytes. Going through uint8_t keeps a byte of 0x80 or more
// from sign-extending over the higher ones. The caller must make sure that four bytes exist at the
// offset, as the index is not checked.
int32_t I32At(const std::string& body, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(body[at + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

// Members are destroyed in reverse order of declaration, so the feature settings, the world and
// the UI environment outlive the windows and the server connection that are declared after them.
class FishingTest : public ::testing::Test {
protected:
    // The order matters: files and texts go in place before the objects that load them, and the
    // player is in the world before the windows and the manager are looked up. An ASSERT that
    // fails here skips the test body, but TearDown still runs.
    void SetUp() override {
        testsupport::WriteFrontEndLayouts(env.dir.Path());
        testsupport::WriteFishingLayouts(env.dir.Path());
        // The bait row carries the 2000 ms period that the cursor speed in the cast test is worked
        // out from.
        testsupport::WriteFishingBaits(env.dir.Path(), {static_cast<int32_t>(kBaitType), kPeriodMs, 30});
        testsupport::items::WriteItemFile(
            env.dir.Path(), ItemFile::Etc,
            {testsupport::items::ItemRecord(ItemFile::Etc, kBaitType, "bait", "Bait")});
        // Every cell gets the same value, so the zone answer inside the tile does not depend on
        // the exact position.
        env.dir.Write("regions/6-0.rdf",
                      testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(141); }));
        CreateRegionSystem("", (env.dir.Path() + "/regions").c_str());
        for (int32_t id : {2307, 2320, 1900205, 1900206, 1900213, 1900214, 1900216})
            testsupport::AddText(texts, id, "T" + std::to_string(id));
        // The global table is swapped for the test's own, whose entries read "T" plus their id. A
        // chat line such as "T2320" therefore shows which text id was picked.
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        catalogue = std::make_unique<HalixItemManager>(env.dir.Path(), "BMP");
        HalixItemSlotManager::SetLocal(&bag);
        bait = catalogue->CreateItemFromID(HalixID2(kBaitType, kBaitId));
        ASSERT_NE(bait, nullptr);
        // Three pieces, so that using one leaves a stack of 2 to be checked and the item does not
        // vanish from the bag.
        bait->SetAttribute(kItemAttrStack, 3);
        ASSERT_EQ(bag.SetItem(1, 0, bait, nullptr), 1);

        const HalixID2 key(kPlayerType, kMe);
        const D3DXVECTOR3 rot(0, 0, 0), scale(1, 1, 1);
        // The player starts inside the zone, so the first manager update already has an entry to
        // ask for.
        me.Setup(&key, "Me", &kInZone, &rot, &scale, 0, StateID(CFishManager::kStateWaiting));
        world.graph.AddEntity(&me);
        world.graph.SetLocalPlayerKey(key);
        g_InWorldFlag = true;

        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        // After the wiring, which installs the game's chat.
        recordedChat = std::make_unique<testsupport::RecordingChat>();
        window = CUIFishing::Find(windows.get());
        ASSERT_NE(window, nullptr);
        // Found through the local player, so the entity and its key must be set in the world
        // before this call.
        manager = CFishManager::OfLocalPlayer();
        ASSERT_NE(manager, nullptr);
    }
    // Undoes the globals that point into the fixture before its members die: the entity graph
    // holds the address of the player, and the local bag and text table are members too. The
    // recorded chat goes before the window manager, the reverse of how they were made.
    void TearDown() override {
        recordedChat.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        // Managers are kept by player id, outside the fixture. Without this the next test, which
        // uses the same id, would start with this test's zone and cast state.
        CFishManager::Forget(me.GetID());
        world.graph.RemoveEntity(&me);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_InWorldFlag = false;
        HalixItemSlotManager::SetLocal(nullptr);
        g_pTextTable = savedTexts;
        DestroyRegionSystem();
        ResetMessageFunctions();
    }
    // Delivers one message and waits until the client has handled it, so that the checks that
    // follow see its effect. A failing ASSERT in here returns from this helper and not from the
    // calling test.
    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }
    // Returns the ids of the messages sent since a mark. The mark is the size of the server's
    // received list, taken before the step under test.
    std::vector<uint16_t> SentIds(size_t from) {
        std::vector<uint16_t> ids;
        for (const auto& m : testsupport::SentSinceSync(server, from)) ids.push_back(m.id);
        return ids;
    }
    void UpdateTimes(int n) {
        for (int i = 0; i < n; ++i) manager->Update();
    }
    // Looks through all sounds recorded since the fixture was built, so a true result does not
    // tell which step played the sound.
    bool Played(const std::string& name) const {
        return std::find(sound.sounds.begin(), sound.sounds.end(), name) != sound.sounds.end();
    }
    // Gives an empty string when nothing was written, so that a comparison fails cleanly instead
    // of calling back() on an empty vector.
    std::string LastLine() { return Lines().empty() ? std::string() : Lines().back(); }
    CUIControlBase* Control(int i) { return window->GetControl(i); }
    // The cast reply and the bite: the gauge set up and the cursor running.
    void CastAndBite(int32_t cursorStart, int32_t zoneStart) {
        // The bait has to be in the window before the reply arrives, because the gauge set-up
        // fails without one. The reply is delivered without a cast request having been sent. Its
        // body is a status byte, then cursor start, zone start and time limit, four bytes each.
        ASSERT_TRUE(window->TakeBait(bait));
        Deliver(0x030E, B(0) + Le(cursorStart, 4) + Le(zoneStart, 4) + Le(20, 4));
        ASSERT_TRUE(window->IsGaugeActive());
        // The bite's body is a status byte, a flag byte and a four-byte time. The flag must be set
        // for the cursor to start.
        Deliver(0x0315, B(0) + B(1) + Le(20, 4));
        ASSERT_TRUE(window->IsReeling());
    }

    testsupport::ScopedFeatures features{{53, 1}, {150, 0}};
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    // Held by pointer so that it can be dropped and made again around a new window manager.
    std::unique_ptr<testsupport::RecordingChat> recordedChat;
    std::vector<std::string>& Lines() { return recordedChat->lines; }
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    std::unique_ptr<HalixItemManager> catalogue;
    HalixItemSlotManager bag;
    HalixItem* bait = nullptr;
    CPlayer me;
    std::unique_ptr<CUIWindowMgr> windows;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    // Borrowed from the window manager. It dangles once that is reset and must then be looked up
    // again.
    CUIFishing* window = nullptr;
    CFishManager* manager = nullptr;
};

TEST_F(FishingTest, ZoneRequestsGoOncePerCrossingAndALateLeaveReplyDoesNotPingPong) {
    size_t from = server.Received().size();
    // Three frames but one request: while the reply is outstanding, further updates must not ask
    // again.
    UpdateTimes(3);
    EXPECT_EQ(SentIds(from), std::vector<uint16_t>{0x030C});
    Deliver(0x030C, B(0));
    EXPECT_TRUE(manager->IsFishingMode());
    EXPECT_TRUE(Played("FishingGame\\fish_in.wav"));

    from = server.Received().size();
    me.SetPosition(kOutside);
    UpdateTimes(3);
    EXPECT_EQ(SentIds(from), std::vector<uint16_t>{0x030D});

    // Back inside before the leave reply: the reply leaves fishing mode without asking to leave again,
    // and the next frame enters once more.
    me.SetPosition(kInZone);
    from = server.Received().size();
    Deliver(0x030D, B(0));
    // The same reply a second time must change nothing and send nothing.
    Deliver(0x030D, B(0));
    EXPECT_FALSE(manager->IsFishingMode());
    EXPECT_TRUE(SentIds(from).empty());
    UpdateTimes(2);
    EXPECT_EQ(SentIds(from), std::vector<uint16_t>{0x030C});

    // A non-zero status refuses the entry, and its reason goes to the chat as text 2307.
    Deliver(0x030C, B(5));
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(LastLine(), "T2307");
}

// An entry reply that cannot be checked against the zone map (the map is gone) leaves fishing mode off.
TEST_F(FishingTest, AnEntryReplyWithoutTheRegionMapEntersNothing) {
    UpdateTimes(1);
    ASSERT_TRUE(manager->IsInZone());
    // TearDown destroys the region system again, so a second destroy has to be tolerated.
    DestroyRegionSystem();
    Deliver(0x030C, B(0));
    EXPECT_FALSE(manager->IsInZone());
    EXPECT_FALSE(manager->IsFishingMode());
    EXPECT_FALSE(Played("FishingGame\\fish_in.wav"));
}

TEST_F(FishingTest, CastBiteStrikeAndAMissEndTheCast) {
    // Both starts are pixel offsets from the top of the box, which is why the controls are
    // expected at boxY + 10 and boxY + 20.
    CastAndBite(10, 20);
    EXPECT_TRUE(manager->IsCasting());
    EXPECT_TRUE(Played("FishingGame\\v_start.wav"));
    const int boxY = Control(CUIFishing::kBox)->m_Y;
    EXPECT_EQ(Control(CUIFishing::kCursor)->m_Y, boxY + 10);
    EXPECT_EQ(Control(CUIFishing::kZone)->m_Y, boxY + 20);

    // A period of 2000 ms over a 100-pixel box: a quarter second moves the cursor 25 pixels.
    window->SetZoneDownForTesting(true);
    // The period covers the way down and back: 200 pixels in 2000 ms is 0.1 pixel per ms. Five
    // updates of 0.05 s make 250 ms, so the cursor goes from 10 to 35.
    for (int i = 0; i < 5; ++i) window->Update(0.05f);
    EXPECT_EQ(Control(CUIFishing::kCursor)->m_Y, boxY + 35);

    size_t from = server.Received().size();
    EXPECT_TRUE(window->Strike());
    // The second strike comes before any answer and must be refused without a message, which the
    // count of one sent message below confirms.
    EXPECT_FALSE(window->Strike());
    const auto sent = testsupport::SentSinceSync(server, from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x0310);
    // The strike reports the cursor's offset in the box, here 35, less the zone's drift, and not a
    // screen position.
    EXPECT_EQ(I32At(sent[0].body, 0), 35 - window->GetZoneDrift());
    EXPECT_TRUE(Played("FishingGame\\point_in.wav"));

    // A refused strike lets the cursor run again, but the cast takes no second strike; a miss ends the
    // cast without an item.
    Deliver(0x0310, B(3) + std::string(55, '\0'));
    EXPECT_TRUE(window->IsReeling());
    from = server.Received().size();
    EXPECT_FALSE(window->Strike());
    EXPECT_TRUE(testsupport::SentSinceSync(server, from, 0).empty());
    Deliver(0x0310, B(1) + std::string(55, '\0'));
    // Status 1 maps to text 2320, as the error text table further down also expects.
    EXPECT_EQ(LastLine(), "T2320");
    EXPECT_FALSE(manager->IsCasting());
    EXPECT_FALSE(window->IsReeling());
    // Ending the cast must drop the window's bait pointer and also the in-use mark on the item
    // itself.
    EXPECT_EQ(window->GetBaitItem(), nullptr);
    EXPECT_FALSE(bait->IsInUse());
}

// A catch puts the fish into the bag and takes one piece off the bait that was cast.
TEST_F(FishingTest, ACatchBringsTheFishAndUsesOneBait) {
    CastAndBite(10, 20);
    ASSERT_TRUE(window->Strike());
    // The fish borrows the bait's type, the one type in the item file written by SetUp, so that an
    // item can be made from it. Id 60 tells it apart from the bait's id 31, and slot 5 keeps it
    // off the bait's slot 0.
    Deliver(0x0310, B(0) + testsupport::GrItemBuilder(kBaitType, 60).Inven(1).Slot(5).Stack(1).Bytes());
    EXPECT_NE(bag.FindItemByID2(HalixID2(kBaitType, 60)), nullptr);
    const HalixItem* left = bag.FindItemByID2(HalixID2(kBaitType, kBaitId));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetCurStack(), 2);
    EXPECT_FALSE(manager->IsCasting());
    EXPECT_EQ(window->GetBaitItem(), nullptr);
}

// A cut answer is applied with its missing bytes as zero: a cast with the zone at the top, and a catch
// whose record is empty brings nothing into the bag but ends the cast.
TEST_F(FishingTest, CutAnswersAreAppliedWithTheirMissingBytesAsZero) {
    ASSERT_TRUE(window->TakeBait(bait));
    ASSERT_TRUE(window->SendCast());
    // Five of the thirteen bytes arrive: status 0 and cursor start 10. Zone start and time limit
    // read as zero. The check is on the manager's cast and not on the gauge, because a zero limit
    // is one of the set-ups that the next test expects to be refused.
    Deliver(0x030E, B(0) + Le(10, 4));
    EXPECT_TRUE(manager->IsCasting());
    EXPECT_TRUE(bag.IsRequestPending()) << "the cast holds the bait until its catch";

    Deliver(0x0315, B(0) + B(1) + Le(20, 4));
    ASSERT_TRUE(window->IsReeling());
    ASSERT_TRUE(window->Strike());
    // With the status alone, the item record reads as type 0 and id 0, which is the key looked up
    // below.
    Deliver(0x0310, B(0));
    EXPECT_FALSE(manager->IsCasting());
    EXPECT_EQ(bag.FindItemByID2(HalixID2(0, 0)), nullptr);
}

TEST_F(FishingTest, BadGaugeSetUpsReportCode25AndLeaveTheGaugeInactive) {
    struct Case {
        const char* name;
        int32_t cursor, zone, limit;
        bool withBait;
    } cases[] = {
        {"negative cursor start", -1, 0, 20, true},
        {"no time limit", 0, 10, 0, true},
        {"bait taken back before the reply", 0, 10, 20, false},
    };
    for (const Case& c : cases) {
        // Drops the bait of the previous case; otherwise the case without bait would still find
        // one in the window.
        window->ClearBait();
        if (c.withBait) {
            ASSERT_TRUE(window->TakeBait(bait));
        }
        // Clearing the chat makes the count of one below belong to this case alone.
        Lines().clear();
        EXPECT_FALSE(window->SetupGauge(c.cursor, c.zone, c.limit)) << c.name;
        EXPECT_FALSE(window->IsGaugeActive()) << c.name;
        ASSERT_EQ(Lines().size(), 1u) << c.name;
        EXPECT_EQ(Lines()[0], "T1900213") << c.name;
    }
}

// Starts past the box's bottom edge are taken and placed on it: the cursor's bottom limit, and a zone
// there with no height left.
TEST_F(FishingTest, GaugeStartsPastTheBoxArePlacedOnItsBottomEdge) {
    const int boxY = Control(CUIFishing::kBox)->m_Y;
    const int boxHeight = Control(CUIFishing::kBox)->m_Height;
    ASSERT_TRUE(window->TakeBait(bait));
    Lines().clear();
    // The zone start lies 15 below the largest 32-bit value, so adding a larger screen offset or
    // height to it before limiting it would overflow. The cursor start is just one pixel past the
    // edge, the nearest value that needs limiting.
    Deliver(0x030E, B(0) + Le(boxHeight + 1, 4) + Le(0x7FFFFFF0, 4) + Le(20, 4));
    EXPECT_TRUE(window->IsGaugeActive());
    EXPECT_TRUE(Lines().empty()) << "no code 25";
    EXPECT_EQ(Control(CUIFishing::kCursor)->m_Y, boxY + boxHeight);
    EXPECT_EQ(Control(CUIFishing::kZone)->m_Y, boxY + boxHeight);
    EXPECT_EQ(Control(CUIFishing::kZone)->m_Height, 0);
}

// Each second of the cast cuts the time bar by trunc(whole seconds now x step - whole seconds then x step):
// a 200-pixel bar over 30 seconds loses 6 pixels a step, the fraction of every step dropped.
TEST_F(FishingTest, TheTimeBarLosesTheWholePixelsOfEachStep) {
    // One step is 200 / 30 = 6.67 pixels. The differences between whole seconds are 6.67 each and
    // are cut to 6, giving 194, 188 and 182, where an unrounded bar would stand at 180 after three
    // seconds.
    CUIControlBase* bar = Control(CUIFishing::kTimeBar);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->m_Height, 200);
    const int top = bar->m_Y;
    ASSERT_TRUE(window->TakeBait(bait));
    Deliver(0x030E, B(0) + Le(10, 4) + Le(20, 4) + Le(30, 4));
    ASSERT_TRUE(manager->IsCasting());
    for (int height : {194, 188, 182}) {
        // Slightly more than a second, so that the totals 1.05, 2.10 and 3.15 each cross exactly
        // one new whole second.
        window->Update(1.05f);
        EXPECT_EQ(bar->m_Height, height);
        // The top edge moves down by what the height loses, so the bottom edge stays put: at
        // height 194 the top is 6 pixels lower.
        EXPECT_EQ(bar->m_Y, top + 200 - height) << "it shrinks from the top";
    }
}

TEST_F(FishingTest, ABiteWithoutItsFlagChangesNothing) {
    ASSERT_TRUE(window->TakeBait(bait));
    Deliver(0x030E, B(0) + Le(0, 4) + Le(10, 4) + Le(20, 4));
    Deliver(0x0315, B(0) + B(0) + Le(20, 4));
    EXPECT_FALSE(window->IsReeling());
    // A short body is applied with its missing time as zero.
    Deliver(0x0315, B(0) + B(1));
    EXPECT_TRUE(window->IsReeling());
    // This message with status 0 ends the cast without any strike having been made.
    Deliver(0x0312, B(0));
    EXPECT_FALSE(manager->IsCasting());
}

TEST_F(FishingTest, OtherPlayersBroadcastsActOnTheirOwnManager) {
    CPlayer ann;
    const HalixID2 key(kPlayerType, kAnn);
    const D3DXVECTOR3 rot(0, 0, 0), scale(1, 1, 1);
    ann.Setup(&key, "Ann", &kInZone, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&ann);
    CFishManager* hers = CFishManager::Of(&ann);
    ASSERT_NE(hers, nullptr);
    // The broadcast names its player by type and id, four bytes each, after the status. It must
    // reach the manager of that entity and leave the local player's alone.
    Deliver(0x030F, B(0) + Le(kPlayerType, 4) + Le(kAnn, 4));
    EXPECT_TRUE(hers->IsCasting());
    EXPECT_FALSE(manager->IsCasting());
    Deliver(0x0313, B(0) + Le(kPlayerType, 4) + Le(kAnn, 4));
    EXPECT_FALSE(hers->IsCasting());
    // An entity the scene no longer holds is skipped.
    Deliver(0x030F, B(0) + Le(kPlayerType, 4) + Le(999, 4));
    // Ann lives on this test's stack, so the graph must let go of her before the function returns.
    // Her manager is kept by id and would otherwise carry over to the next test that uses the same
    // key.
    world.graph.RemoveEntity(&ann);
    CFishManager::Forget(key);
}

// The skill effects ask the player's own manager whether it stands in a fishing zone.
TEST_F(FishingTest, SkillEffectsAskTheFishingZoneOfThePlayersOwnManager) {
    // The interface wiring done in SetUp has to have filled this hook; an empty one fails here
    // instead of throwing when called.
    const auto& inZone = GetGameEffectUtilityHooks().inFishingZone;
    ASSERT_TRUE(inZone);
    CPlayer ann;
    const HalixID2 key(kPlayerType, kAnn);
    const D3DXVECTOR3 rot(0, 0, 0), scale(1, 1, 1);
    ann.Setup(&key, "Ann", &kInZone, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&ann);
    // The test calls no update for Ann, so asking the hook must be enough to bring her zone flag
    // up to date, both here and after she moves.
    EXPECT_TRUE(inZone(&ann));
    EXPECT_TRUE(CFishManager::Of(&ann)->IsInZone());
    ann.SetPosition(kOutside);
    EXPECT_FALSE(inZone(&ann));
    EXPECT_FALSE(CFishManager::Of(&ann)->IsInZone());
    world.graph.RemoveEntity(&ann);
    CFishManager::Forget(key);
}

// A second exchange reply while the roulette still holds an undelivered prize goes straight to the bag;
// the spinning prize is delivered when its spin ends. Neither is lost.
TEST_F(FishingTest, ASecondPrizeReplyDoesNotOverwriteTheSpinningOne) {
    // Builds a success reply with the prize's slot taken from its id: 41 goes to slot 1 and 42 to
    // slot 2, so the two prizes collide neither with each other nor with the bait in slot 0.
    const auto prize = [](uint32_t id) {
        return B(0) + testsupport::GrItemBuilder(kBaitType, id)
                          .Inven(1)
                          .Slot(static_cast<uint8_t>(id - 40))
                          .Stack(1)
                          .Bytes();
    };
    CUIFishingRoulette* roulette = CUIFishingRoulette::Find(windows.get());
    ASSERT_NE(roulette, nullptr);
    Deliver(0x0314, prize(41));
    ASSERT_TRUE(roulette->IsActive());
    EXPECT_TRUE(roulette->IsVisible());
    Deliver(0x0314, prize(42));
    EXPECT_NE(bag.FindItemByID2(HalixID2(kBaitType, 42)), nullptr);
    EXPECT_EQ(bag.FindItemByID2(HalixID2(kBaitType, 41)), nullptr);
    EXPECT_TRUE(roulette->IsActive());
    // The cap of 600 steps, 30 seconds of wheel time, turns a wheel that never finishes into a
    // failed check instead of a hang.
    for (int i = 0; i < 600 && roulette->IsActive(); ++i) roulette->Update(0.05f);
    EXPECT_FALSE(roulette->IsActive());
    EXPECT_NE(bag.FindItemByID2(HalixID2(kBaitType, 41)), nullptr);
}

// A prize record the item manager cannot make into an item never starts the wheel.
TEST_F(FishingTest, APrizeThatMakesNoItemLeavesTheRouletteClosed) {
    CUIFishingRoulette* roulette = CUIFishingRoulette::Find(windows.get());
    ASSERT_NE(roulette, nullptr);
    // This type is not in the item file that SetUp writes, so no item can be made from the record.
    const std::string unknown = testsupport::GrItemBuilder(0x50999, 41).Inven(1).Slot(1).Stack(1).Bytes();
    Deliver(0x0314, B(0) + unknown);
    EXPECT_FALSE(roulette->IsActive());
    EXPECT_FALSE(roulette->IsVisible());
}

// After the stop the mouse on the prize shows its item tooltip; during the spin, or on another control
// of the wheel, there is none.
TEST_F(FishingTest, ThePrizeShowsItsTooltipOnlyAfterTheStop) {
    auto* box = dynamic_cast<CUIInfoBox*>(windows->FindWindowById(CUIInfoBox::kWindowId));
    ASSERT_NE(box, nullptr);
    CUIFishingRoulette* roulette = CUIFishingRoulette::Find(windows.get());
    ASSERT_NE(roulette, nullptr);
    Deliver(0x0314, B(0) + testsupport::GrItemBuilder(kBaitType, 41).Inven(1).Slot(1).Stack(1).Bytes());
    ASSERT_TRUE(roulette->IsActive());
    windows->SetUIActive(true);
    // Returns the first tooltip line over a control, or an empty string if there is none. The info
    // box is closed and emptied first so that text from an earlier probe cannot be read as this
    // one's. Both the mouse move and the draw are made before looking.
    const auto tooltipOver = [&](int control) {
        windows->CloseWindowById(CUIInfoBox::kWindowId);
        box->ClearLines();
        const CUIControlBase* c = roulette->GetControl(control);
        env.MoveMouse(c->m_X + 2, c->m_Y + 2);
        windows->OnMouseMove();
        roulette->Draw();
        return windows->IsWindowOpen(CUIInfoBox::kWindowId) && !box->GetLines().empty()
                   ? box->GetLines()[0]->text
                   : std::string();
    };
    EXPECT_EQ(tooltipOver(CUIFishingRoulette::kPrize), "") << "still spinning";
    for (int i = 0; i < 400 && !roulette->IsStopped(); ++i) roulette->Update(0.05f);
    ASSERT_TRUE(roulette->IsStopped());
    // Stopped and active are separate states: the wheel stands still on its prize for a while
    // before it closes, and the tooltip belongs to that time.
    ASSERT_TRUE(roulette->IsActive());
    EXPECT_EQ(tooltipOver(CUIFishingRoulette::kPrize), "Bait");
    EXPECT_EQ(tooltipOver(0), "");
}

TEST_F(FishingTest, TheRoulettesButtonsFollowTheMouseAndTheWindowWhenItMoves) {
    CUIFishingRoulette* roulette = CUIFishingRoulette::Find(windows.get());
    ASSERT_NE(roulette, nullptr);
    CUIControlBase* slot = roulette->GetControl(2);
    ASSERT_NE(slot, nullptr);
    // Controls hold screen positions, so moving the window has to carry them along. The offsets
    // are taken first, and both SetPosition and SetRect must preserve them.
    const int offsetX = slot->m_X - roulette->m_X, offsetY = slot->m_Y - roulette->m_Y;
    roulette->SetPosition(roulette->m_X + 30, roulette->m_Y + 20);
    EXPECT_EQ(slot->m_X, roulette->m_X + offsetX);
    EXPECT_EQ(slot->m_Y, roulette->m_Y + offsetY);
    roulette->SetRect(100, 90, roulette->m_Width, roulette->m_Height);
    EXPECT_EQ(slot->m_X, 100 + offsetX);

    env.MoveMouse(slot->m_X + 2, slot->m_Y + 2);
    EXPECT_TRUE(roulette->OnMouseMove());
    EXPECT_EQ(slot->m_Hover, 1);
    // Leaving the window must also clear the hover mark of the control the mouse was on, although
    // the move itself is reported as not handled.
    env.MoveMouse(roulette->m_X + roulette->m_Width + 50, roulette->m_Y);
    EXPECT_FALSE(roulette->OnMouseMove());
    EXPECT_EQ(slot->m_Hover, 0);
}

TEST_F(FishingTest, HelpWindowOpensFromTheFishingWindowListsItsTextAndCloses) {
    for (int32_t id = 1901000; id <= 1901007; ++id) testsupport::AddText(texts, id, "H" + std::to_string(id));
    // A new window manager, so that the help list is built with the texts above; the recording chat goes
    // first and comes back over the new manager's chat.
    recordedChat.reset();
    windows.reset();
    windows = std::make_unique<CUIWindowMgr>();
    recordedChat = std::make_unique<testsupport::RecordingChat>();
    // The earlier pointer went with the old window manager, so the window is looked up again
    // before it is clicked.
    window = CUIFishing::Find(windows.get());
    auto* help = dynamic_cast<CUIFishingHelp*>(windows->FindWindowById(CUIFishingHelp::kWindowId));
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->IsVisible());
    auto* list = dynamic_cast<CUIControlListBox*>(help->GetControl(CUIFishingHelp::kList));
    ASSERT_NE(list, nullptr);
    // Eight texts make six paragraphs, as the first four are joined in pairs. Five rows holding a
    // single space part them, which makes 11 rows.
    const std::vector<std::string> expected = {"H1901000H1901001", " ", "H1901002H1901003", " ",
                                               "H1901004",         " ", "H1901005",         " ",
                                               "H1901006",         " ", "H1901007"};
    ASSERT_EQ(list->GetRowCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(list->GetRowText(static_cast<int>(i)), expected[i]);

    windows->OpenWindowById(CUIFishing::kWindowId, 0);
    // Control 12 of the fishing window is the one that opens the help.
    EXPECT_TRUE(ClickControl(env, window, 12));
    EXPECT_TRUE(help->IsVisible());
    EXPECT_TRUE(ClickControl(env, help, CUIFishingHelp::kClose));
    EXPECT_FALSE(help->IsVisible());
    EXPECT_TRUE(Played("click.wav"));
}

// With an unexpected control count in the layout, the window must be marked as not openable and
// must not fill its list. The list control itself may or may not exist.
TEST(FishingHelp, ALayoutWithAnotherCountCannotOpen) {
    uitest::UiEnv env;
    env.dir.Write("bitmaps/interface4/UI/Fishing_Help.ui",
                  fixtures::WriteUiLayout(testsupport::FishingHelpLayout(4)));
    CUIFishingHelp help(nullptr);
    EXPECT_FALSE(help.m_Openable);
    auto* list = dynamic_cast<CUIControlListBox*>(help.GetControl(CUIFishingHelp::kList));
    EXPECT_TRUE(!list || list->GetRowCount() == 0);
}

TEST(FishingManager, ErrorTextsZonePauseAndRodOffsets) {
    const struct {
        int32_t code, text;
    } texts[] = {{1, 2320}, {8, 0}, {11, 1900208}, {18, 5014}, {26, 1900222}, {27, 0}, {0, 0}, {-3, 0}};
    // A result of 0 means that the code has no text, as for 0, the negative code and 27.
    for (const auto& t : texts) EXPECT_EQ(FishingErrorText(t.code), t.text) << t.code;

    CFishManager manager{HalixID2(kPlayerType, kMe)};
    // The argument is a percentage added to the base pause: 0.15 x 1.5 = 0.225. The reset returns
    // to the base of 0.15.
    manager.RaiseZonePause(50);
    EXPECT_FLOAT_EQ(manager.GetZonePause(), 0.225f);
    manager.ResetZonePause();
    EXPECT_FLOAT_EQ(manager.GetZonePause(), 0.15f);
}

// Several kinds may share a slot, as 1 and 12 do. Kinds 0 and 100 both land on slot 6.
TEST(FishingRoulette, PrizeKindsPickTheirSlot) {
    const struct {
        int32_t kind, slot;
    } cases[] = {{46, 0}, {1, 1},  {12, 1}, {52, 2},  {13, 3}, {32, 4},
                 {24, 5}, {84, 5}, {18, 7}, {100, 6}, {0, 6}};
    for (const auto& c : cases) EXPECT_EQ(CUIFishingRoulette::SlotOfKind(c.kind), c.slot) << c.kind;
}

TEST(FishingRoulette, EverySpinModeStopsOnThePrize) {
    testsupport::RecordingSound sound;
    for (int mode = 1; mode <= 3; ++mode) {
        // These three kinds end on slots 0, 7 and 6, so the stop is checked at both ends of the
        // slot range.
        for (int32_t kind : {46, 18, 100}) {
            CUIFishingRoulette roulette(nullptr);
            roulette.Start(GR_Item{}, kind, 2, mode);
            for (int i = 0; i < 400 && !roulette.IsStopped(); ++i) roulette.Update(0.05f);
            EXPECT_TRUE(roulette.IsStopped()) << mode << " " << kind;
            EXPECT_EQ(roulette.GetCurrentSlot(), CUIFishingRoulette::SlotOfKind(kind)) << mode << " " << kind;
            // The pointer must rest exactly on the angle of its slot and not wherever the last
            // time step left it.
            EXPECT_FLOAT_EQ(roulette.GetAngle(), CUIFishingRoulette::AngleOfSlot(roulette.GetCurrentSlot()));
        }
    }
}

}  // namespace fishingtest

namespace fishingtest {

// The slot pictures are found by file name; without them the highlight goes to the corner. The pointer
// is the pointer control's picture turned to the current slot's angle.
TEST(FishingRoulette, DrawsTheSlotPicturesAndThePointerTurnedToTheCurrentSlot) {
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    env.dir.Write("bitmaps/interface4/UI/Fishing_Select.ui",
                  fixtures::WriteUiLayout(testsupport::FishingRouletteLayout()));
    // Lies outside 100 to 107, the ids given to the slot pictures, so the drawn sprites can be
    // told apart by id.
    constexpr uint32_t kPointerPicture = 110;
    (*env.textures)[testsupport::FishingTextureIds::kPointer] = ResHandle{0x320032, kPointerPicture};
    static const char* const kNames[] = {"enchant_o_leaf", "w_ddg_a",       "skill_stone_32", "leathertunic",
                                         "jclawa",         "etc_lesser_hp", "quick_item",     "w_sld_le_i"};
    for (bool pictures : {false, true}) {
        // The registrar is shared by the whole program, so it is set before the roulette is built
        // and put back at the end. The lambda copies the flag, and it can use the names without a
        // capture because they are static.
        CUITextureMgr::Registrar() = [pictures](const ResourceRequest& request) {
            std::string path = request.path;
            // Lowering the path makes the match independent of its case, since the names above are
            // all in lower case.
            for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (uint32_t i = 0; pictures && i < 8; ++i)
                if (path.find(std::string("\\bitmaps\\item\\") + kNames[i] + ".gtx") != std::string::npos)
                    return ResHandle{0x320032, 100 + i};
            return ResHandle::Null();
        };
        CUIFishingRoulette roulette(nullptr);
        roulette.Start(GR_Item{}, 18, 2, 3);
        // In this mode three updates of 0.15 s bring the wheel to slot 3. Kind 18 stops on slot 7,
        // so the drawing is checked in mid-spin.
        for (int i = 0; i < 3; ++i) roulette.Update(0.15f);
        const int current = roulette.GetCurrentSlot();
        ASSERT_EQ(current, 3);
        env.batcher.Clear();
        roulette.Draw();

        int slotPictures = 0, pointers = 0;
        for (const uitest::Sprite& s : env.batcher.sprites) {
            const int32_t id = env.IdOf(s.texture);
            if (id >= 100 && id < 108) {
                ++slotPictures;
                const CUIControlBase* slot = roulette.GetControl(id - 100);
                EXPECT_EQ(s.x, slot->m_X) << id;
                EXPECT_EQ(s.y, slot->m_Y) << id;
                // The current slot is drawn fully opaque and the other seven are dimmed to 120.
                EXPECT_EQ(s.alpha, id - 100 == current ? 255 : 120) << id;
            } else if (id == static_cast<int32_t>(kPointerPicture)) {
                ++pointers;
                EXPECT_FLOAT_EQ(s.rotation, CUIFishingRoulette::AngleOfSlot(current));
                EXPECT_EQ(s.x, roulette.GetControl(CUIFishingRoulette::kPointer)->m_X);
            }
        }
        EXPECT_EQ(slotPictures, pictures ? 8 : 0);
        // The pointer has its own picture and must be drawn once even when no slot picture is
        // found.
        EXPECT_EQ(pointers, 1);
        const CUIControlBase* highlight = roulette.GetControl(CUIFishingRoulette::kHighlight);
        EXPECT_EQ(highlight->m_X, pictures ? roulette.GetControl(current)->m_X : 0) << pictures;
        EXPECT_EQ(highlight->m_Y, pictures ? roulette.GetControl(current)->m_Y : 0) << pictures;
    }
    CUITextureMgr::Registrar() = nullptr;
}

}  // namespace fishingtest
