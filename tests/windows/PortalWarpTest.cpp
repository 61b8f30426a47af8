#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "entity/WarpPlacement.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "support/WarpFixtures.h"
#include "windows/npc/PortalWarps.h"

namespace portalwarptest {

using testsupport::WarpBytesF32;
using testsupport::WarpRequestBody;

constexpr uint32_t kHeroType = 0x30100;  // class index 0
constexpr float kGround = testsupport::FlatGround::kGround;
// Restart writes this return portal again before each case, so a 1, 5 or 12 found after a warp was
// written by that warp.
constexpr int32_t kBind = 9;
constexpr int32_t kNearHome = 5;
// Portal 5 stands 100 units away at x 1100. The next nearest is the one without a number at (3000,
// 3000).
const D3DXVECTOR3 kStart(1000, kGround, 1000);

// The local player "Hero" at kStart in a flat world, bound to portal 9, beside portal 5; every other
// portal lies far from the others, so the portal nearest to a destination is its own.
class PortalWarps : public ::testing::Test {
protected:
    void SetUp() override {
        HalixID2 id(kHeroType, 77);
        D3DXVECTOR3 rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &kStart, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        // Most destinations are entered at height 400 while the cases expect kGround, so a warp
        // that skipped the drop to the ground would show. PORTAL_PENDING stands 100 units beside
        // the point (40000, 40000) that the pending warp goes to, so portal 38 can only be
        // reported by a search around the landing point.
        portals.Add("PORTAL_HOME", 1100, kGround, 1000, kNearHome)
            .Add("PORTAL_BIND", 30000, 400, 30000, kBind)
            .Add("PORTAL_CLASS_START", 8000, 400, 8000, 1)
            .Add("PORTAL_ORDER", 12000, 400, 12000, 12)
            .Add("PORTAL_FIX_B", 14000, 400, 14000, 208)
            .Add("RANDOM_PORTAL_FOR_FREE_COMBAT_AREA", 20000, 400, 20000, 30)
            .Add("PORTAL_ENT_DUN02", 22000, 400, 22000, 31)
            .Add("PORTAL_ENT_STADIUM_AREA", 24000, 400, 24000, 32)
            .Add("RANDOM_PORTAL_FISHING_AREA", 26000, 400, 26000, 33)
            .Add("PORTAL_HU_Wedding", 28000, 400, 28000, 34)
            .Add("RANDOM_PORTAL_WSZ03_C", 32000, 400, 32000, 35)
            .Add("RANDOM_PORTAL_Refine", 34000, 400, 34000, 36)
            .Add("PORTAL_ENT_5F_BOSS", 36000, 400, 36000, 37)
            .Add("PORTAL_PENDING", 40100, kGround, 40000, 38)
            .Add("PORTAL_NAMED", 44000, 400, 44000, 39)
            .Add("PORTAL_NO_NUMBER", 3000, kGround, 3000);
        // Gives the first warp of a test the same bind, position and protection time as the later
        // ones get.
        Restart();
        // The sink keeps a pointer to this fixture, so TearDown has to take it out before the log
        // vector is destroyed.
        SetClientLogSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        SetClientLogSink(nullptr);
        // Tests install hooks that capture their own local variables by reference. Left in place,
        // they would refer to variables that are gone when the next test warps.
        GetPortalWarpHooks().endTutorial = nullptr;
        GetPortalWarpHooks().questAreaOpen = nullptr;
        // The graph was given the address of a member. Members are destroyed in reverse order,
        // hero before world, so the entity has to leave the graph first.
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
    }
    // Leaves log, chat, features, hooks and the player flags as they are; a test that needs those
    // fresh must see to it itself.
    void Restart(const D3DXVECTOR3& at = kStart) {
        PlaceWarpedEntity(&hero, at);
        hero.SetReturnPortalId(kBind);
        // A marker that the tests can tell from the -1000 written by some warps: reading 5
        // afterwards means the warp did not touch the protection.
        hero.SetProtectionStartTime(5.0f);
        warps.sent.clear();
        flushes.flushes.clear();
    }
    // Searches everything logged since SetUp for a part of a line, so it cannot tell which of
    // several warps wrote it.
    bool LoggedAbout(const std::string& what) const {
        for (const auto& line : log)
            if (line.find(what) != std::string::npos) return true;
        return false;
    }

    testsupport::FlatEntityWorld world;
    testsupport::PortalFixture portals;
    testsupport::RecordingWarps warps;
    testsupport::RecordingUseItemFlush flushes;
    testsupport::RecordingChat chat;
    CPlayer hero;
    std::vector<std::string> log;
};

// One warp with all it should leave behind. The features are switched on for this case alone, and
// run is called with the player freshly restarted.
struct WarpCase {
    const char* name;
    std::function<bool()> run;
    std::vector<uint32_t> features;
    float x, z;  // the destination portal; the player lands on the ground there
    int kind;
    // The two portal numbers that follow the kind in the request. For the pending warp they are 9,
    // the player's bind, and 38, the portal beside the landing point.
    uint32_t portalA, portalB;
    int32_t bindAfter;
};

TEST_F(PortalWarps, EachWarpPlacesThePlayerThenReportsItsKindAndPortals) {
    // Reporting a portal and binding to it are separate things. Free combat, stadium, fishing and
    // wedding report portal 5, beside which the player stood, and also make it the bind. Dungeon
    // and refine report 5 as well but leave the bind at 9.
    const std::vector<WarpCase> cases = {
        {"bind, kind 4", [] { return WarpToBindPortal(4); }, {}, 30000, 30000, 4, kBind, 0, kBind},
        {"bind, kind 8", [] { return WarpToBindPortal(8); }, {}, 30000, 30000, 8, kBind, kBind, kBind},
        {"bind, kind 6", [] { return WarpToBindPortal(6); }, {53}, 30000, 30000, 6, kBind, kBind, kBind},
        {"class start", [] { return WarpToClassStartPortal(); }, {153}, 8000, 8000, 23, 1, 1, 1},
        {"portal id", [] { return WarpToPortalId(12); }, {}, 12000, 12000, 13, 12, 12, 12},
        {"fixed 111", [] { return WarpToFixedPortal(111); }, {180}, 14000, 14000, 29, kBind, 208, kBind},
        {"free combat", [] { return WarpToFreeCombatArea(); }, {}, 20000, 20000, 3, kNearHome, 0, kNearHome},
        // Portal 5 is not a bindable portal: the bind stays.
        {"dungeon", [] { return WarpToDungeonEntrance(); }, {}, 22000, 22000, 10, kNearHome, 31, kBind},
        {"stadium", [] { return WarpToStadium(); }, {}, 24000, 24000, 7, kNearHome, 32, kNearHome},
        {"fishing",
         [] { return WarpToFishingArea(); },
         {53},
         26000,
         26000,
         5,
         kNearHome,
         kNearHome,
         kNearHome},
        {"wedding",
         [] { return WarpToWeddingPortal("PORTAL_HU_Wedding"); },
         {131},
         28000,
         28000,
         17,
         kNearHome,
         kNearHome,
         kNearHome},
        {"war zone 2 gate 3",
         [] { return UseWarZonePortal(2, 3); },
         {},
         32000,
         32000,
         12,
         kBind,
         kBind,
         kBind},
        {"refine", [] { return WarpToRefineArea(); }, {}, 34000, 34000, 31, kNearHome, kNearHome, kBind},
        {"pending", [] { return RunPendingWarp(40000, 120, 40000); }, {}, 40000, 40000, 2, kBind, 38, kBind},
    };
    // Counted over the whole table and compared after the loop: exactly one of the cases may end
    // the tutorial.
    int tutorialsEnded = 0;
    GetPortalWarpHooks().endTutorial = [&] { ++tutorialsEnded; };
    for (const WarpCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t feature : c.features) world.SetFeature(feature, true);
        Restart();
        ASSERT_TRUE(c.run());
        // At least one and not exactly one, because the war zone gate sends a second message
        // behind its warp request.
        ASSERT_GE(warps.sent.size(), 1u);
        EXPECT_EQ(warps.sent[0].id, 0x8002);
        // The body carries the landing height, not the table's: kGround for portals entered at
        // 400, and also for the pending warp called with y 120.
        EXPECT_EQ(warps.sent[0].body, WarpRequestBody(c.x, kGround, c.z, c.kind, c.portalA, c.portalB));
        EXPECT_FLOAT_EQ(hero.GetPosition().x, c.x);
        EXPECT_FLOAT_EQ(hero.GetPosition().y, kGround) << "dropped onto the ground";
        EXPECT_FLOAT_EQ(hero.GetPosition().z, c.z);
        EXPECT_EQ(hero.GetReturnPortalId(), c.bindAfter);
        for (uint32_t feature : c.features) world.SetFeature(feature, false);
    }
    EXPECT_EQ(tutorialsEnded, 1);
}

TEST_F(PortalWarps, AfterStepsProtectionAndTheWarZoneEntry) {
    WarpToBindPortal(4);
    EXPECT_FLOAT_EQ(hero.GetProtectionStart(), -1000.0f);
    Restart();
    WarpToBindPortal(8);
    EXPECT_FLOAT_EQ(hero.GetProtectionStart(), 5.0f) << "only kind 4 restarts the protection";
    Restart();
    WarpToPortalId(12);
    EXPECT_FLOAT_EQ(hero.GetProtectionStart(), -1000.0f);
    Restart();
    world.clock.Advance(3.0);
    // Read before the warp and compared with what the warp stores, so nothing may advance the
    // clock between the two.
    const float now = static_cast<float>(world.system.GetElapsedTime());
    WarpToFreeCombatArea();
    EXPECT_FLOAT_EQ(hero.GetProtectionStart(), now);

    // Outside a war the war-zone gate also asks to enter the zone; during one it only warps.
    Restart();
    ASSERT_TRUE(UseWarZonePortal(2, 3));
    ASSERT_EQ(warps.sent.size(), 2u);
    EXPECT_EQ(warps.sent[1].id, 0x2223);
    // The single byte is the zone, 2, and not the gate, 3.
    EXPECT_EQ(warps.sent[1].body, std::string(1, '\x02'));
    Restart();
    // With this flag the gate counts as used during a war: one message instead of two, and the
    // protection stays at 5. Restart does not clear the flag, so this case comes last.
    hero.SetPlayerFlags(CPlayer::kObserver);
    ASSERT_TRUE(UseWarZonePortal(2, 3));
    EXPECT_EQ(warps.sent.size(), 1u);
    EXPECT_FLOAT_EQ(hero.GetProtectionStart(), 5.0f);
}

TEST_F(PortalWarps, UnknownPortalsAndRefusalsLeaveThePlayerWhereItStands) {
    // The wedding warp needs this feature. With it on, the refusal below has to come from the
    // portal table and not from the switch.
    world.SetFeature(131, true);
    world.SetFeature(153, true);
    // Zone 4 and gate 5 are one past the highest numbers that have a gate name. Fishing, which
    // works in the table of successful warps with feature 53, is refused here because that feature
    // is off.
    const std::vector<std::pair<const char*, std::function<bool()>>> refused = {
        // The portal table does not know the destination: no warp to the origin.
        {"unknown id", [] { return WarpToPortalId(999); }},
        {"unknown wedding portal", [] { return WarpToWeddingPortal("PORTAL_DA_Wedding"); }},
        {"unknown named portal", [] { return WarpToNamedPortal("PORTAL_NOWHERE"); }},
        {"war zone 4", [] { return UseWarZonePortal(4, 1); }},
        {"gate 5", [] { return UseWarZonePortal(1, 5); }},
        {"fixed code 110", [] { return WarpToFixedPortal(110); }},
        {"fixed portal off", [] { return WarpToFixedPortal(109); }},
        {"fishing off", [] { return WarpToFishingArea(); }},
        {"bind kind 27 off", [] { return WarpToBindPortal(27); }},
        {"pending with y 0", [] { return RunPendingWarp(100, 0, 100); }},
        {"quest area closed", [] { return WarpToQuestAreaPortal("PORTAL_ENT_5F_BOSS"); }},
        {"theme park without the effect", [] { return WarpToThemePark(); }},
    };
    // Position and bind are checked along with the empty request list, since a warp that moved the
    // player first and refused afterwards would still send nothing.
    for (const auto& [name, run] : refused) {
        SCOPED_TRACE(name);
        Restart();
        EXPECT_FALSE(run());
        EXPECT_TRUE(warps.sent.empty());
        EXPECT_FLOAT_EQ(hero.GetPosition().x, kStart.x);
        EXPECT_EQ(hero.GetReturnPortalId(), kBind);
    }
    // A portal asked for by number is logged under that number with a hash sign, one asked for by
    // name under its name.
    EXPECT_TRUE(LoggedAbout("\"#999\" is not in the portal table"));
    EXPECT_TRUE(LoggedAbout("\"PORTAL_DA_Wedding\" is not in the portal table"));
    // Chat lines add up over all twelve refusals: two of them tell the player, both with kind 12,
    // and the other ten are silent in the chat.
    EXPECT_EQ(chat.lines.size(), 2u);
    EXPECT_EQ(chat.kinds, (std::vector<int>{12, 12}));

    // A bind portal the table does not know stops the return warp too.
    Restart();
    // Has to follow Restart, which would otherwise put portal 9 back.
    hero.SetReturnPortalId(4040);
    EXPECT_FALSE(WarpToBindPortal(8));
    EXPECT_TRUE(warps.sent.empty());

    // Standing where the nearest portal has no number, the dungeon entrance does nothing.
    Restart(D3DXVECTOR3(3000, kGround, 3000));
    EXPECT_FALSE(WarpToDungeonEntrance());
    EXPECT_TRUE(warps.sent.empty());
}

TEST_F(PortalWarps, QuestAreaWarpWhenTheQuestSystemHoldsTheArea) {
    D3DXVECTOR3 asked(0, 0, 0);
    // The hook is asked with the destination and its answer decides the warp. With no hook
    // installed the same call is refused, as the table of refusals shows.
    GetPortalWarpHooks().questAreaOpen = [&](const D3DXVECTOR3& destination) {
        asked = destination;
        return true;
    };
    ASSERT_TRUE(WarpToQuestAreaPortal("PORTAL_ENT_5F_BOSS"));
    EXPECT_FLOAT_EQ(asked.x, 36000.0f);
    ASSERT_EQ(warps.sent.size(), 1u);
    // Here the bind, 9, comes first and the portal near the start, 5, second; the destination's
    // own number, 37, is not sent.
    EXPECT_EQ(warps.sent[0].body, WarpRequestBody(36000, kGround, 36000, 24, kBind, kNearHome));
    EXPECT_TRUE(chat.lines.empty());
}

TEST_F(PortalWarps, UseItemFlushDependsOnTheDestinationTile) {
    // Free battle tile (4, 0) and a dungeon tile lie outside the flat ground: the player keeps the
    // destination's height there.
    portals.Add("RANDOM_PORTAL_FOR_FREE_COMBAT_AREA", 4.5f * 262144.0f, 300, 1000, 30);
    // Adding under a known name keeps the older portal, leaving two to pick from. Removing the
    // first leaves only the one at x 4.5 * 262144 = 1179648, the middle of tile 4, so the pick is
    // certain.
    portals.table.m_RandomPortals["RANDOM_PORTAL_FOR_FREE_COMBAT_AREA"].erase(
        portals.table.m_RandomPortals["RANDOM_PORTAL_FOR_FREE_COMBAT_AREA"].begin());
    ASSERT_TRUE(WarpToFreeCombatArea());
    EXPECT_EQ(flushes.flushes, std::vector<std::string>{"plain"});
    Restart();
    ASSERT_TRUE(WarpToStadium());
    // Restart has emptied the flushes and x 24000 lies in tile (0, 0), so an empty list means that
    // the stadium warp itself flushed nothing.
    EXPECT_TRUE(flushes.flushes.empty()) << "not on the free battle tile";
    world.SetFeature(131, true);
    // The wedding portal at 28000 lies in the same tile (0, 0) as the stadium, so the flush here
    // cannot come from the tile.
    ASSERT_TRUE(WarpToWeddingPortal("PORTAL_HU_Wedding"));
    EXPECT_EQ(flushes.flushes, std::vector<std::string>{"plain"}) << "the wedding warp always flushes";
}

TEST_F(PortalWarps, NamedPortalOfTheChatCommandReportsWhereThePlayerStands) {
    ASSERT_TRUE(WarpToNamedPortal("PORTAL_NAMED"));
    ASSERT_EQ(warps.sent.size(), 1u);
    EXPECT_EQ(warps.sent[0].id, 0x1B02);
    // This message has its own id and holds the three landing coordinates alone, without a kind or
    // portal numbers. The bind becomes 5, the portal near the start, and not 39, the destination.
    EXPECT_EQ(warps.sent[0].body, WarpBytesF32(44000) + WarpBytesF32(kGround) + WarpBytesF32(44000));
    EXPECT_EQ(hero.GetReturnPortalId(), kNearHome);
    EXPECT_FLOAT_EQ(hero.GetPosition().x, 44000.0f);

    // In local mode the client warps alone.
    Restart();
    // The player still moves but no request goes out, which is why the position is checked next to
    // the empty list.
    world.variables.SetFloat("LOCALMODE", 1.0f);
    ASSERT_TRUE(WarpToNamedPortal("PORTAL_NAMED"));
    EXPECT_TRUE(warps.sent.empty());
    EXPECT_FLOAT_EQ(hero.GetPosition().x, 44000.0f);
}

TEST_F(PortalWarps, WithoutALocalPlayerNothingHappens) {
    // The player stays in the graph and only the key that names it as the local one is emptied, so
    // the warps must find the player through that key.
    world.graph.SetLocalPlayerKey(HalixID2());
    EXPECT_FALSE(WarpToPortalId(12));
    EXPECT_FALSE(RunPendingWarp(40000, 120, 40000));
    EXPECT_TRUE(warps.sent.empty());
}

TEST(PortalWarpNames, ClassIndexAndWarZoneGates) {
    // The index is the second byte less one: 0x01 gives 0 and 0x08 gives 7. A byte of 0 or 9 is
    // outside the eight classes and gives -1.
    EXPECT_EQ(GetIdClassIndex(0x30100), 0);
    EXPECT_EQ(GetIdClassIndex(0x30800), 7);
    EXPECT_EQ(GetIdClassIndex(0x30900), -1);
    EXPECT_EQ(GetIdClassIndex(0x30000), -1);
    // Zones and name numbers do not run in step: zone 1 is 01, zone 2 is 03 and zone 3 is 02.
    // Gates 1 to 4 become the letters A to D, and a gate outside them gives an empty name.
    EXPECT_EQ(GetWarZoneGateName(1, 1), "RANDOM_PORTAL_WSZ01_A");
    EXPECT_EQ(GetWarZoneGateName(2, 3), "RANDOM_PORTAL_WSZ03_C");
    EXPECT_EQ(GetWarZoneGateName(3, 4), "RANDOM_PORTAL_WSZ02_D");
    EXPECT_EQ(GetWarZoneGateName(3, 0), "");
}

}  // namespace portalwarptest
