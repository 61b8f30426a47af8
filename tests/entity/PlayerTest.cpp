/*
 * Drives CPlayer inside the KindWorld fixture and checks what a player does with server records,
 * flags, equipment changes, vehicles and frame updates. The work a player passes on to other parts
 * of the game goes through player hooks or overridden test fakes, which write into vectors and
 * counters local to the test. A typical case installs the recorders, adds players, calls setters
 * or Update and Render, then compares the recorded list, so both the content and the order of
 * calls matter. Many cases pair the local player with another one, because the same call often
 * affects the two differently. The recorders hold references to locals and are valid only while
 * their test body runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "effect/EffectShapes.h"
#include "entity/CPlayer.h"
#include "entity/KindWorld.h"
#include "fixtures/RegionFileWriter.h"
#include "support/BugReportCapture.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "world/RegionSystem.h"

namespace {

using testsupport::KindWorld;

// Two pure functions are checked by table, without a world. The race and sex index separates types
// that differ by 0x80: 0x30100 gives 2 and 0x30180 gives 1. The types 0x34000 and 0x40100 have no
// small index and come back unchanged, so a caller can get a value far beyond 15.
TEST(PlayerRules, RaceSexIndexAndTwistSplit) {
    struct Index {
        uint32_t type;
        int32_t index;
    } indices[] = {{0x30100, 2}, {0x30180, 1},  {0x30205, 4},  {0x30485, 5},       {0x30800, 8},
                   {0x31080, 9}, {0x32000, 12}, {0x38080, 15}, {0x34000, 0x34000}, {0x40100, 0x40100}};
    for (const Index& c : indices) EXPECT_EQ(GetTypeRaceSexIndex(c.type), c.index) << std::hex << c.type;

    // A twist of 90 degrees either way passes whole, but once a twist is split the upper body
    // keeps 80, not 90. 100 gives 80 and 20, -135 gives -80 and -55. In each row yaw plus excess
    // equals the twist, so no rotation is lost.
    struct Twist {
        float twist, yaw, excess;
    } twists[] = {{100, 80, 20}, {-135, -80, -55}, {90, 90, 0}, {-90, -90, 0}, {45, 45, 0}};
    for (const Twist& c : twists) {
        float yaw = 0, excess = 0;
        CPlayer::SplitTwist(c.twist, &yaw, &excess);
        EXPECT_FLOAT_EQ(yaw, c.yaw) << c.twist;
        EXPECT_FLOAT_EQ(excess, c.excess) << c.twist;
    }
}

// Follows one twist from the lookup to the two places it ends up: the upper-body overlay and the
// player's own heading. The updates run in a fixed sequence, since each expectation on the overlay
// list counts the entries left by the earlier ones.
TEST_F(KindWorld, MovingPlayerTwistsItsUpperBodyAndTurnsTheRest) {
    auto* p = Add<CPlayer>(0x30880, 2, {1000, testsupport::FlatGround::kGround, 1000});
    ASSERT_NE(p, nullptr);
    // Stand-ins for the mouse handler's movement state and the animation mixer's twist values (not built
    // yet).
    PlayerHooks& hooks = GetPlayerHooks();
    // Stands in for the user-control manager's movement controller.
    struct Control : testsupport::FakeTargeting {
        bool MovementActive() override { return active; }
        bool active = false;
    } control;
    std::vector<float> overlay;  // NAN: stopped
    uint32_t askedKey = 0;
    int32_t askedIndex = 0;
    // A stop is recorded as NAN so that it can't be confused with playing a yaw of 0. NAN compares
    // unequal even to itself, which is why the later checks use isnan.
    hooks.upperBody = [&](CPlayer*, bool play, float yaw) { overlay.push_back(play ? yaw : NAN); };
    hooks.findTwist = [&](int32_t index, uint32_t key, float* twist) {
        askedIndex = index;
        askedKey = key;
        *twist = 100.0f;
        // Returning true reports that a twist record exists. Its 100 degrees are then split as in
        // the table above: 80 go to the overlay and 20 to the heading.
        return true;
    };
    // The target lies 500 units away along x, so the player has somewhere to go. The first update
    // must still leave the overlay untouched, because the controller reports no active movement.
    p->SetMoveTarget(D3DXVECTOR3(1500, testsupport::FlatGround::kGround, 1000), 0, 1);
    p->UpdateAutoAction();
    EXPECT_TRUE(overlay.empty()) << "no movement controller";
    control.active = true;
    float heading = p->GetRotation().y;
    p->UpdateAutoAction();
    ASSERT_EQ(overlay.size(), 1u);
    EXPECT_FLOAT_EQ(overlay[0], 80.0f);
    // The overlay takes degrees while the rotation is kept in radians, so the 20 degrees of excess
    // appear as about 0.349 added to the heading.
    EXPECT_NEAR(p->GetRotation().y - heading, 20.0f * 3.14159265f / 180.0f, 1e-5);
    EXPECT_EQ(askedIndex, 7);
    // The lookup key packs the current animation into the upper 16 bits and fills the lower 16
    // with ones.
    EXPECT_EQ(askedKey, (static_cast<uint32_t>(p->GetActor()->GetCurrentAnimation()) << 16) | 0xFFFFu);

    // Two different reasons to stop, one update each. Without the hook there is no twist to play;
    // then a move target equal to the player's own position means no movement. Both must send an
    // explicit stop, giving three entries in all.
    hooks.findTwist = nullptr;
    p->UpdateAutoAction();
    p->SetMoveTarget(p->GetPosition(), 0, 1);
    p->UpdateAutoAction();
    ASSERT_EQ(overlay.size(), 3u);
    EXPECT_TRUE(std::isnan(overlay[1]) && std::isnan(overlay[2])) << "no record, then no movement: stopped";
}

// Creates the player from a network record through the scene graph, not through the fixture's Add,
// so the path from record fields to look values is covered. The dressing hook must run once, and
// by then the looks and the grade must already be set.
TEST_F(KindWorld, AnAppearingPlayerIsDressedWithTheLookOfItsRecord) {
    AddLocalPlayer();
    std::vector<std::string> dressed;
    // Formats the values at the moment of dressing. Reading them after the set-up instead would
    // not show whether they were in place in time.
    GetPlayerHooks().dressInstance = [&dressed](CPlayer* p, HalixActorInst*) {
        dressed.push_back(std::to_string(p->GetLookValueB()) + "/" + std::to_string(p->GetLookValueA()) +
                          " grade " + std::to_string(p->GetGrade()));
    };
    EntityCreateInfo r;
    r.m_ID = HalixID2(0x30200, 9);
    r.m_Name = "other";
    r.m_StyleNumber = 7;   // the hair: the second style
    r.m_StyleNumber2 = 3;  // the face: the first style
    // The display byte arrives as the grade, and bit 0x10 of the options as option flag B, which
    // reads back as 1.
    r.m_DisplayByte = 5;
    r.m_CharOptions = 0x10;
    graph.AddNetEntity(r, nullptr);
    auto* p = dynamic_cast<CPlayer*>(graph.FindEntity(r.m_ID));
    ASSERT_NE(p, nullptr);
    // Loading is suspended: the model is built and dressed during the set-up, with the record's looks.
    EXPECT_EQ(dressed, std::vector<std::string>{"7/3 grade 5"});
    EXPECT_EQ(p->GetOptionFlagB(), 1);
}

// The cache's suspended state tells whether an area load took place. The fixture starts with
// loading suspended, and a reload ends by resuming it, so a state that is still suspended means no
// reload ran.
TEST_F(KindWorld, TeleportReloadsTheAreaOnlyWhenFar) {
    CPlayer* me = AddLocalPlayer(0x30100, {1000, 0, 1000});
    auto* other = Add<CPlayer>(0x30100, 2, {0, 0, 0});
    ASSERT_TRUE(me && other);
    other->TeleportTo(D3DXVECTOR3(5000, 0, 0));
    EXPECT_FLOAT_EQ(other->GetPosition().x, 0.0f) << "only the local player teleports";

    // From x 1000 to 1150 is a move of 150 units; the next one, from 1150 to 1400, is 250. The
    // distance counts from where the player stands now, not from where it was first placed.
    me->TeleportTo(D3DXVECTOR3(1150, 0, 1000));
    EXPECT_TRUE(cache.IsLoadingSuspended()) << "150 units: loading was never suspended and resumed";
    EXPECT_FLOAT_EQ(me->GetPosition().x, 1150.0f);
    me->TeleportTo(D3DXVECTOR3(1400, 0, 1000));
    EXPECT_FALSE(cache.IsLoadingSuspended()) << "250 units: suspended around the area load, then resumed";
    EXPECT_FLOAT_EQ(me->GetPosition().x, 1400.0f);
    // Server position and move target must follow the jump. If either kept its old value, the
    // player would stand at 1400 while its movement data still named another place.
    EXPECT_FLOAT_EQ(me->GetServerPosition().x, 1400.0f);
    EXPECT_FLOAT_EQ(me->GetMoveTarget().x, 1400.0f);
    EXPECT_EQ(me->GetMoveMode(), 1);
}

// One flags value has two outcomes: another player disappears, while the local player stays
// visible with its fade locked. PvP changes are announced for the local player alone, and the
// single call list keeps texts, effects and windows in their true order.
TEST_F(KindWorld, PlayerFlagsHideOthersAndMakeTheLocalPlayerTranslucent) {
    CPlayer* me = AddLocalPlayer(0x30880, {0, 0, 0});
    auto* other = Add<CPlayer>(0x30100, 2, {100, 0, 0});
    ASSERT_TRUE(me && other);
    EXPECT_EQ(me->GetPvpFlags(), CPlayer::kPvpOn) << "race 0x800 starts with PvP on";
    EXPECT_EQ(other->GetPvpFlags(), 0u);
    std::vector<std::string> calls;
    // Stand-ins for the chat, the effect engine and the HUD windows (not built yet).
    PlayerHooks& hooks = GetPlayerHooks();
    hooks.chatText = [&](int32_t text, int32_t kind) {
        calls.push_back("text " + std::to_string(text) + "/" + std::to_string(kind));
    };
    // Stands in for the ETC game-effect table, recording among the other calls.
    struct Effects : testsupport::FakeSkills {
        explicit Effects(std::vector<std::string>& c) : calls(c) {}
        void PlayEtcEffect(CPlayer*, int32_t id, int32_t sub) override {
            calls.push_back("effect " + std::to_string(id) + "/" + std::to_string(sub));
        }
        std::vector<std::string>& calls;
    } effects{calls};
    hooks.showWindow = [&](int32_t id, bool open) {
        calls.push_back("window " + std::to_string(id) + (open ? " open" : " close"));
    };
    // Bit 0x40 alone, bit 0x80 alone, and both together with bit 0x01 (0xC1) must hide equally.
    // None of the three may cause an announcement, although the local player started with PvP on.
    for (uint32_t flags : {0x40u, 0x80u, 0xC1u}) {
        other->SetPlayerFlags(flags);
        me->SetPlayerFlags(flags);
        EXPECT_FALSE(other->IsVisible()) << flags;
        EXPECT_TRUE(me->IsVisible()) << flags;
        EXPECT_TRUE(me->GetActor()->GetFade().m_bLocked) << flags;
    }
    EXPECT_TRUE(calls.empty());
    other->SetPlayerFlags(0);
    EXPECT_TRUE(other->IsVisible());
    EXPECT_TRUE(calls.empty()) << "announcements are the local player's";

    // Feature 194 governs the opening of window 349. With the feature off, switching PvP on gives
    // a text and an effect but no window, while switching it off still closes the window. Once the
    // feature is on, the same switch also opens it.
    me->SetPlayerFlags(CPlayer::kPvpOn);
    me->SetPlayerFlags(0);
    Feature(194, true);
    me->SetPlayerFlags(CPlayer::kPvpOn);
    EXPECT_FALSE(me->GetActor()->GetFade().m_bLocked);
    EXPECT_EQ(calls, (std::vector<std::string>{"text 400020/6", "effect 0/120", "text 400019/6",
                                               "effect 0/121", "window 349 close", "text 400020/6",
                                               "effect 0/120", "window 349 open"}));
}

// The protection clock uses negative values as markers next to real times. Elapsed -2 means the
// clock does not apply, -1 means it applies but is not running, and the start field holds the same
// markers times a thousand. The steps build on each other: no map, map without switches, switch
// on, clock running, zone left.
TEST_F(KindWorld, ProtectionClockByZoneAndSwitches) {
    testsupport::TempDir dir;
    // Tile 4-0: the free-battle zone (area 125) on x cells below 256.
    dir.Write("4-0.rdf",
              testsupport::BuildRdf([](int x, int) { return static_cast<uint16_t>(x < 256 ? 125 : 1); }));
    // Tile 4 begins at x 4 * 262144, and a cell is 512 units wide. An offset of 1000 falls in cell
    // 1, below 256, and so in area 125.
    CPlayer* me = AddLocalPlayer(0x30100, {4 * 262144.0f + 1000, 0, 1000});
    ASSERT_NE(me, nullptr);
    me->Update();
    EXPECT_FLOAT_EQ(me->GetProtectionElapsed(), -2.0f) << "no region map";
    // The map is read from the files in the temporary directory, so the tile must be written
    // before this call.
    CreateRegionSystem("", dir.Path().c_str());
    me->Update();
    EXPECT_FLOAT_EQ(me->GetProtectionStart(), -2000.0f) << "both switches off";
    Feature(102, true);
    me->Update();
    EXPECT_FLOAT_EQ(me->GetProtectionElapsed(), -1.0f) << "in the zone, but no start from the server";
    clock.Advance(1.0);
    // The start is taken from the state machine's clock, which the test advances by hand. Three
    // seconds later the elapsed time reads 3, in seconds.
    me->SetProtectionStartTime(StateMachine::Now());
    clock.Advance(3.0);
    me->Update();
    EXPECT_NEAR(me->GetProtectionElapsed(), 3.0f, 0.01f);
    // An offset of 300 * 512 lands in cell 300 of the same tile, which is area 1. Leaving the zone
    // drops the running clock back to the -1 marker and also forgets the start time.
    me->SetPosition(D3DXVECTOR3(4 * 262144.0f + 300 * 512.0f, 0, 1000));
    me->Update();
    EXPECT_FLOAT_EQ(me->GetProtectionElapsed(), -1.0f);
    EXPECT_FLOAT_EQ(me->GetProtectionStart(), -1000.0f);
    // The region system is created by a free function and is not tied to this test's scope, so it
    // has to be removed here or the next test would find a map.
    DestroyRegionSystem();
}

// The wait is a retry loop, not a single request: as long as the death state has not come, each
// check after ten seconds asks again. The times add up to 9.9 and then 10.1 seconds, one on each
// side of the limit.
TEST_F(KindWorld, DeathWaitAsksForTheDeathStateAfterTenSecondsUntilItComes) {
    CPlayer* me = AddLocalPlayer();
    auto* other = Add<CPlayer>(0x30100, 2);
    me->SetDeathWaitStart(StateMachine::Now());
    other->SetDeathWaitStart(StateMachine::Now());
    clock.Advance(9.9);
    me->CheckDeathWait();
    EXPECT_EQ(me->GetState().Get(), 0x60006u);
    clock.Advance(0.2);
    router.SetFinder(nullptr);  // the first request reaches nobody
    me->CheckDeathWait();
    EXPECT_EQ(me->GetState().Get(), 0x60006u);
    // Connects the router to the scene again, so that the next request arrives. The lost one is
    // not delivered afterwards; the state changes because CheckDeathWait sends another.
    DeliverEntityMessagesToScene(router);
    me->CheckDeathWait();
    other->CheckDeathWait();
    EXPECT_EQ(me->GetState().Get(), 0x80001u) << "asked again";
    // The value -1 marks that no wait is running, which keeps later checks from asking for a death
    // that has already happened.
    EXPECT_FLOAT_EQ(me->GetDeathWaitStart(), -1.0f) << "the death ends the wait";
    EXPECT_EQ(other->GetState().Get(), 0x60006u) << "only the local player waits";
}

// Equipment changes for another player are queued until its model is ready, then applied in order
// by Update. The hooks log into one list, so the test can also see that weapon animations are
// chosen after the whole batch and not after each change.
TEST_F(KindWorld, EquipChangesOfOtherPlayersWaitForTheModel) {
    std::vector<std::string> calls;
    // The item layer above the entities is the neighbour this isolates (the shell installs it).
    PlayerHooks& hooks = GetPlayerHooks();
    hooks.createAndEquip = [&](CPlayer*, const HalixID2& item) {
        calls.push_back("equip " + std::to_string(item.m_ID));
    };
    hooks.removeEquip = [&](CPlayer*, int32_t slot) { calls.push_back("remove " + std::to_string(slot)); };
    hooks.selectWeaponAnimations = [&](CPlayer*) { calls.push_back("weapons"); };
    CPlayer* me = AddLocalPlayer();
    EXPECT_EQ(calls, (std::vector<std::string>{"weapons"})) << "a model chooses its weapons when it is built";
    calls.clear();
    me->QueueOrApplyEquipChange({HalixID2(0x10001, 1), 0, 5});
    EXPECT_TRUE(calls.empty()) << "the local player's equipment is its own";

    // Loading must run in the background here, with the cache stopped, or the model would be ready
    // at once and nothing would be queued.
    cache.SuspendLoading(false, false);
    cache.GetCache(0)->Stop();  // the model does not arrive
    auto* other = Add<CPlayer>(0x30100, 2);
    ASSERT_FALSE(other->IsActorReady());
    // The last two fields are the kind of change and the slot. Kind 0 equips, kind 2 empties the
    // slot and then equips, kind 1 only empties it. The three therefore turn into equip 7, remove
    // 3, equip 8 and remove 4.
    other->QueueOrApplyEquipChange({HalixID2(0x10001, 7), 0, 5});
    other->QueueOrApplyEquipChange({HalixID2(0x10001, 8), 2, 3});
    other->QueueOrApplyEquipChange({HalixID2(), 1, 4});
    other->Update();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(other->GetPendingEquipChanges().size(), 3u);

    // Applied in order by the first update after loading, the weapons chosen once.
    HalixActorClass* actor = other->GetActor();
    // The player must let go of the old actor before it is deleted, otherwise it would keep a
    // pointer to freed memory. The replacement is allocated with loading suspended, so its model
    // is there immediately.
    other->SetActor(nullptr);
    delete actor;
    cache.SuspendLoading(true, false);
    other->SetActor(db.AllocHalixActor(other, 0));
    ASSERT_TRUE(other->IsActorReady());
    other->Update();
    // The first entry comes from building the new model, the last one from the update that worked
    // through the queue.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"weapons", "equip 7", "remove 3", "equip 8", "remove 4", "weapons"}));
    EXPECT_TRUE(other->GetPendingEquipChanges().empty());

    testsupport::BugReportCapture reports;
    calls.clear();
    // With the model ready the change is applied directly, without waiting for an update. Kind 5
    // is unknown: it is reported and touches no slot, yet the weapon animations are still chosen
    // again.
    other->QueueOrApplyEquipChange({HalixID2(0x10001, 9), 5, 1});
    EXPECT_EQ(calls, (std::vector<std::string>{"weapons"}));
    EXPECT_EQ(reports.Count("Equip Error!"), 1u);
}

// The setters only remember the values, and the Apply calls pass the old and new ones to the
// hooks. A null instance as argument means the player's own model, so the recorder's null variants
// must not appear.
TEST_F(KindWorld, StyleChangesSkipAMissingModel) {
    std::vector<std::string> calls;
    // The gate frame's style changes and the items' colour change, recorded.
    PlayerHooks& hooks = GetPlayerHooks();
    hooks.changeSecondStyle = [&](CPlayer*, HalixActorInst* m, int32_t from, int32_t to) {
        calls.push_back((m ? "style " : "style-null ") + std::to_string(from) + ">" + std::to_string(to));
    };
    hooks.changeStyleColour = [&](CPlayer*, HalixActorInst* m, int32_t a, int32_t b, int32_t c, int32_t d) {
        calls.push_back((m ? "colour " : "colour-null ") + std::to_string(a) + "," + std::to_string(b) + ">" +
                        std::to_string(c) + "," + std::to_string(d));
    };
    auto* p = Add<CPlayer>(0x30100, 2);
    // The second call makes 4 the previous value, which gives the change 4>6. The colours were
    // never set before, so their previous values are -1.
    p->SetLookValueB(4);
    p->SetLookValueB(6);
    p->SetStyleColour(2, 3);
    Feature(43, true);
    p->ApplyLookValueB(nullptr);
    p->ApplyStyleColour(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"style 4>6", "colour -1,-1>2,3"}));

    testsupport::BugReportCapture reports;
    // A player built outside the scene has no model to fall back on. Each Apply call then reports
    // the null instance and returns before reaching its hook.
    CPlayer bare;
    bare.ApplyLookValueB(nullptr);
    bare.ApplyStyleColour(nullptr);
    EXPECT_EQ(calls.size(), 2u) << "no model: nothing is restyled";
    EXPECT_EQ(reports.Count("ActorInst is Null!"), 2u);
}

// Covers several small setters that share the pattern of other player against local player. Grade
// 2 acts like the hiding flags: the other player vanishes, the local one stays visible with a
// locked fade.
TEST_F(KindWorld, GradeRankTextsAndOptions) {
    CPlayer* me = AddLocalPlayer();
    auto* other = Add<CPlayer>(0x30100, 2);
    other->SetGrade(2);
    me->SetGrade(2);
    EXPECT_FALSE(other->IsVisible());
    EXPECT_TRUE(me->IsVisible());
    EXPECT_TRUE(me->GetActor()->GetFade().m_bLocked);
    // The count is taken while the player is hidden. Once grade and flags are both 0, a single
    // Render call has to raise it by exactly one.
    int before = other->GetRenderCount();
    other->SetGrade(0);
    other->SetPlayerFlags(0);
    other->Render(0, 0, 0, 0);
    EXPECT_EQ(other->GetRenderCount(), before + 1);

    for (int32_t rank : {0, -3, 4, 4}) other->SetGuildRank(rank);
    EXPECT_EQ(other->GetGuildRank(), 4);

    // The text keeps at most ten characters, so twelve letters lose the last two. Lengths of 10,
    // -1 and 12 then leave it alone: only a length from zero up that is shorter than the text
    // could cut it, as 3 does.
    other->SetShortTextForTesting("abcdefghijkl");
    EXPECT_EQ(other->GetShortText(), "abcdefghij");
    for (int32_t length : {10, -1, 12}) other->TruncateShortText(length);
    EXPECT_EQ(other->GetShortText(), "abcdefghij");
    other->TruncateShortText(3);
    EXPECT_EQ(other->GetShortText(), "abc");
    other->SetTitleText(nullptr);
    other->SetTitleText("Hero");
    EXPECT_EQ(other->GetTitleText(), "Hero");

    std::vector<int32_t> stored;
    // Stands in for the options window (not built yet).
    GetPlayerHooks().storeCharacterOptions = [&](uint8_t a, int32_t word) {
        // Both arguments go into one number: 1037 stands for a first argument of 1 and the word
        // 0x25. Only the local player's options may arrive here.
        stored.push_back(a * 1000 + word);
    };
    other->SetCharacterOptions(0x10);
    me->SetCharacterOptions(0x25);
    EXPECT_EQ(other->GetOptionFlagB(), 1);
    EXPECT_EQ(me->GetOptionFlagB(), 0);
    EXPECT_EQ(me->GetOptionWord(), 0x25);
    EXPECT_EQ(stored, (std::vector<int32_t>{1000 + 0x25}));
}

// Mounting depends on the use item, then on the race or the item's script name to choose the model
// number. The test goes through the refusals first and checks that none of them got as far as
// creating a model.
TEST_F(KindWorld, VehicleModelFollowsRaceAndUseItem) {
    testsupport::BugReportCapture reports;
    PlayerUseItem use{0x123, 2, ""};
    bool hasUse = false;
    std::vector<int32_t> created;
    int destroyed = 0, restored = 0;
    HalixActorInst* vehicleInst = model.CreateInstance(model.CreateCore(ActorCoreLoadArgs{}), 0, false);
    // Stand-ins for the items' use item, vehicles and hand items (not built yet).
    PlayerHooks& hooks = GetPlayerHooks();
    // Stands in for the item slots' vehicle use item.
    struct UseItem : testsupport::FakeItemWindows {
        UseItem(const PlayerUseItem& u, const bool& h) : use(u), hasUse(h) {}
        bool GetUseItem(CPlayer*, PlayerUseItem* out) override {
            *out = use;
            return hasUse;
        }
        // Held by reference so that the edits to the locals further down reach the fake without
        // installing it again.
        const PlayerUseItem& use;
        const bool& hasUse;
    } useItem{use, hasUse};
    hooks.createVehicleModel = [&](int32_t id) -> HalixActorInst* {
        created.push_back(id);
        return id == 58 ? nullptr : vehicleInst;
    };
    hooks.destroyVehicleModel = [&](HalixActorInst*) { ++destroyed; };
    hooks.restoreHandItems = [&](CPlayer*) { ++restored; };
    auto* p = Add<CPlayer>(0x38080, 2);
    auto* q = Add<CPlayer>(0x30200, 3);
    // Three refusals in turn: no use item at all, a use item with a different number from the one
    // asked for, and a use state of 1. State 2 is the one that allows mounting.
    EXPECT_FALSE(p->MountVehicle(0x123, nullptr));
    hasUse = true;
    EXPECT_FALSE(p->MountVehicle(0x124, nullptr));
    use.m_UseState = 1;
    EXPECT_FALSE(p->MountVehicle(0x123, nullptr));
    EXPECT_EQ(reports.Count("Vehicle Item is Deactivated!"), 2u);
    EXPECT_EQ(reports.Count("Invalide Vehicle Item Type!"), 1u);
    EXPECT_TRUE(created.empty());

    use.m_UseState = 2;
    EXPECT_TRUE(p->MountVehicle(0x123, nullptr));
    EXPECT_EQ(p->GetVehicleModel(), vehicleInst);
    Feature(112, true);
    use.m_ScriptName = "IN_ETC_RIDING_HORSE_ALL";
    EXPECT_TRUE(p->MountVehicle(0x123, nullptr));
    EXPECT_EQ(destroyed, 1) << "the old vehicle goes first";
    use.m_ScriptName.clear();
    EXPECT_FALSE(q->MountVehicle(0x123, nullptr));
    EXPECT_EQ(reports.Count("Player Vehicle Error!"), 1u);
    // The numbers asked for were 68 for the first mount, 74 once feature 112 and the riding script
    // name were in effect, and 58 for the player of type 0x30200, whose model the hook refuses to
    // create.
    EXPECT_EQ(created, (std::vector<int32_t>{68, 74, 58}));
    // Dismounting with no vehicle left still succeeds. The destroy count rises from 1 to 2 over
    // both calls, so the second finds nothing to destroy.
    EXPECT_TRUE(p->DismountVehicle());
    EXPECT_TRUE(p->DismountVehicle());
    EXPECT_EQ(p->GetVehicleModel(), nullptr);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(restored, 2);
    // The destroy hook merely counts, so the instance is still alive and the test has to release
    // it.
    model.DestroyInstance(vehicleInst);
}

// A rider's mount moves, animates and is drawn with the rider; the shadow pass draws it only on the
// mount's own call.
TEST_F(KindWorld, ARidersMountIsUpdatedAndDrawnWithTheRider) {
    struct UseItem : testsupport::FakeItemWindows {
        bool GetUseItem(CPlayer*, PlayerUseItem* out) override {
            *out = PlayerUseItem{0x123, 2, ""};
            return true;
        }
    } useItem;
    HalixActorInst* vehicle = model.CreateInstance(model.CreateCore(ActorCoreLoadArgs{}), 0, false);
    GetPlayerHooks().createVehicleModel = [&](int32_t) { return vehicle; };
    auto* p = Add<CPlayer>(0x30200, 2, {300, 0, 0});
    ASSERT_TRUE(p && p->MountVehicle(0x123, p->GetActor()->GetActorInstance()));
    const auto* rider = testsupport::FakeActorModel::I(p->GetActor()->GetActorInstance());
    const auto* mount = testsupport::FakeActorModel::I(vehicle);
    // A rotation other than zero is needed; otherwise a mount that ignored the rider's rotation
    // would match it by accident.
    p->SetRotation(D3DXVECTOR3(0, 1.5f, 0));
    for (int i = 0; i < 3; ++i) {
        p->RunFrameUpdate();
        p->Render(1, 0, 0, 0);
    }
    EXPECT_EQ(mount->updates, rider->updates);
    EXPECT_EQ(mount->updates, 3);
    EXPECT_EQ(mount->position, rider->position);
    EXPECT_EQ(mount->rotation, rider->rotation);
    EXPECT_EQ(mount->renders, 3);
    EXPECT_EQ(rider->renders, 3);

    // The shadow pass: the rider's own call leaves the mount out, the mount's call draws the mount alone.
    p->Render(0, 0, 19, 0);
    EXPECT_EQ(mount->renders, 3);
    EXPECT_EQ(rider->renders, 4);
    p->Render(0, 0, 19, 1);
    EXPECT_EQ(mount->renders, 4);
    EXPECT_EQ(mount->renderType, 19);
    EXPECT_EQ(rider->renders, 4);

    // Dismounting comes before destroying the instance, so that the player no longer points to it.
    EXPECT_TRUE(p->DismountVehicle());
    model.DestroyInstance(vehicle);
}

// The fishing line is drawn from the rod hand of a player whose line is out, near the local player.
TEST_F(KindWorld, AHiddenPlayerStillShowsItsSwingTrailsAndFishingLine) {
    AddLocalPlayer(0x30100, {0, 0, 0});
    auto* hidden = Add<CPlayer>(0x30200, 2, {400, 0, 0});
    ASSERT_NE(hidden, nullptr);
    // The skill state hides the player and draws its trails.
    struct Skills : testsupport::FakeSkills {
        void RenderSubsystems(CPlayer*) override { ++trails; }
        bool ShouldHideEntity(const SceneGraphEntity*) override { return true; }
        int trails = 0;
    } skills;
    int sprites = 0, lines = 0;
    GetEntityKindHooks().drawInfoSprite = [&](EntityObjectClass*) { ++sprites; };
    GetPlayerHooks().fishingLine = [](CPlayer*, D3DXVECTOR3* offset, D3DXVECTOR3* target) {
        *offset = *target = D3DXVECTOR3(0, 0, 0);
        return true;
    };
    EffectShapes::LineDrawerSeam() = [&](const D3DXVECTOR3&, const D3DXVECTOR3&, uint32_t) { ++lines; };
    hidden->GetActor()->GetFade().m_bLocked = 1;
    hidden->Render(1, 0, 0, 0);
    EXPECT_EQ(skills.trails, 1);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(sprites, 0) << "no name";
    EXPECT_EQ(hidden->GetRenderCount(), 0) << "no body";
    // The drawer is shared beyond this test and its lambda refers to a local counter, so it must
    // be cleared before the test returns.
    EffectShapes::LineDrawerSeam() = nullptr;
}

TEST_F(KindWorld, AFishingLineIsDrawnFromTheRodHandOfPlayersNearby) {
    CPlayer* me = AddLocalPlayer(0x30100, {0, 0, 0});
    auto* near = Add<CPlayer>(0x30200, 2, {1400, 0, 0});
    auto* far = Add<CPlayer>(0x30200, 3, {1600, 0, 0});
    ASSERT_TRUE(me && near && far);
    // All three players have a line out, so distance is the one thing that can exclude the far
    // one: 1400 is within the limit of 1500 and 1600 is beyond it.
    std::vector<const CPlayer*> fishing = {me, near, far};
    PlayerHooks& hooks = GetPlayerHooks();
    hooks.fishingLine = [&](CPlayer* p, D3DXVECTOR3* offset, D3DXVECTOR3* target) {
        *offset = D3DXVECTOR3(0, 10, 0);
        *target = D3DXVECTOR3(0, 0, 500);
        return std::find(fishing.begin(), fishing.end(), p) != fishing.end();
    };
    // Counts how often the model was asked for the hand bone. This shows whether drawing was
    // attempted, apart from what reached the line drawer.
    auto asked = [](CPlayer* p) {
        const auto& calls = testsupport::FakeActorModel::I(p->GetActor()->GetActorInstance())->calls;
        return std::count(calls.begin(), calls.end(), "bone position W_handarm_bon02");
    };
    struct Line {
        D3DXVECTOR3 from, to;
        uint32_t colour;
    };
    std::vector<Line> lines;
    EffectShapes::LineDrawerSeam() = [&](const D3DXVECTOR3& a, const D3DXVECTOR3& b, uint32_t colour) {
        lines.push_back({a, b, colour});
    };
    for (CPlayer* p : {me, near, far}) {
        ASSERT_TRUE(p->IsActorReady());
        p->Render(1, 0, 0, 0);
    }
    EXPECT_EQ(asked(me), 1);
    EXPECT_EQ(asked(near), 1);
    EXPECT_EQ(asked(far), 0) << "more than 1500 units from the local player";
    // The fake model's bones stand at the origin: the line runs from the offset to the float, in white.
    ASSERT_EQ(lines.size(), 2u) << "the effect engine's line drawer draws the line";
    for (const Line& line : lines) {
        EXPECT_EQ(line.from, D3DXVECTOR3(0, 10, 0));
        EXPECT_EQ(line.to, D3DXVECTOR3(0, 0, 500));
        EXPECT_EQ(line.colour, 0xFFFFFFFFu);
    }
    // The hook now answers false for everyone. The bone count must stay at 1, so the hook is
    // consulted before the model is asked.
    fishing.clear();
    me->Render(1, 0, 0, 0);
    EXPECT_EQ(asked(me), 1) << "no line out, nothing drawn";
    EXPECT_EQ(lines.size(), 2u);
    EffectShapes::LineDrawerSeam() = nullptr;
    hooks.fishingLine = nullptr;
}

}  // namespace
