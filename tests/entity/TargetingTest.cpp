/*
 * Checks who may attack whom, which names and attack animations a player gets, and what choosing
 * or dropping a target does to the target record, the effects, the sound and the messages sent.
 * The fixture writes a small region map and text table to a temporary directory and answers the
 * keyboard, party, guild and send hooks itself. A test places entities in one of three zones, sets
 * flags or protection times and then asks the local player. CPlayerTarget makes the selection on a
 * player's CBioticTarget, which keeps the current target, the pending target and the target state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/LoginState.h"
#include "entity/ActorModelPort.h"
#include "entity/AttackRules.h"
#include "entity/CBioticTarget.h"
#include "entity/KindWorld.h"
#include "entity/TransformedActorInstManager.h"
#include "fixtures/RegionFileWriter.h"
#include "fixtures/TableWriter.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "tables/CTextTable.h"
#include "world/RegionSystem.h"

namespace {

namespace fx = testsupport::tables;

// The x offset of tile 4, matching the region file 4-0.rdf. With cells of 512 units, a tile of
// 262144 holds 512 cells.
constexpr float kTileX = 4 * 262144.0f;
// Tile 4-0: x cells below 128 the free-battle zone (area 125), 128 to 255 the guild-war zone (area 181),
// the rest neither.
const D3DXVECTOR3 kFreeBattle(kTileX + 1000, 0, 1000);
// Cell 130 is just past the border at 128, 66560 units into the tile, so this point lies in area
// 181.
const D3DXVECTOR3 kGuildWar(kTileX + 130 * 512.0f, 0, 1000);
// Cell 300 is beyond the second border at 256, where the region file holds neither battle area.
const D3DXVECTOR3 kNoZone(kTileX + 300 * 512.0f, 0, 1000);

// Game effects started and stopped on entities and at points, as the skill layer is asked for them.
struct RecordingEffects : testsupport::FakeSkills {
    // An entry reads serial, table and effect id, so "start 2:0/57" is effect 57 of table 0 on the
    // entity with serial 2.
    bool StartEntityEffect(SceneGraphEntity* e, uint32_t table, uint32_t id) override {
        log.push_back("start " + std::to_string(e->GetSceneKey().m_ID) + ":" + std::to_string(table) + "/" +
                      std::to_string(id));
        return true;
    }
    // A stop names just a key and no table, so its entry is shorter: "stop 2:57" takes back the
    // start above.
    void StopEntityGameEffect(SceneGraphEntity* e, uint32_t key) override {
        log.push_back("stop " + std::to_string(e->GetSceneKey().m_ID) + ":" + std::to_string(key));
    }
    // Coordinates are cut to whole numbers, and z is left out, so a check on this entry says
    // nothing about z.
    bool StartPositionEffect(const D3DXVECTOR3& p, uint32_t table, uint32_t id) override {
        log.push_back("at " + std::to_string(static_cast<int>(p.x)) + "," +
                      std::to_string(static_cast<int>(p.y)) + ":" + std::to_string(table) + "/" +
                      std::to_string(id));
        return true;
    }
    std::vector<std::string> log;
};

// The entity world with a region map, a text table, the neighbours of the targeting rules (keyboard,
// party and guilds, which lie above the entities) and what goes to the server.
struct TargetWorld : testsupport::KindWorld {
    TargetWorld() {
        dir.Write("4-0.rdf", testsupport::BuildRdf([](int x, int) {
                      return static_cast<uint16_t>(x < 128 ? 125 : x < 256 ? 181 : 1);
                  }));
        CreateRegionSystem("", dir.Path().c_str());
        testsupport::TableWriter texts(CTextTable::kTextRecordSize);
        // Each text spells out its own id, so an expected chat line or name also proves which id
        // was looked up.
        for (int32_t id : {6001, 6004, 1800004, 1800005, 70295, 70312, 70313})
            texts.AppendRecord(fx::TextRecord(id, ("text " + std::to_string(id)).c_str()));
        texts.WriteTo(dir.Join("Text.bin"));
        dir.Write("UIText.bin", "");
        table = std::make_unique<CTextTable>(dir.Path().c_str());
        // The table belongs to the fixture, so the global pointer is saved here and put back in
        // the destructor; otherwise it would point at a deleted table.
        savedTable = g_pTextTable;
        g_pTextTable = table.get();

        TargetingHooks& h = GetTargetingHooks();
        // The lambdas read the fixture's members when they are called, so a test can switch force
        // or partySerial between two checks.
        h.forceAttack = [this] { return force; };
        h.isPartyMember = [this](uint32_t serial) { return serial == partySerial; };
        h.hasGuildData = [] { return true; };
        // Guild 7 is the own guild and guild 8 an allied one; the guild numbers in the tests below
        // rely on this.
        h.isMyGuild = [](int32_t guild) { return guild == 7; };
        h.isAllianceGuild = [](int32_t guild) { return guild == 8; };
        // Keeps the message id and ignores the payload, so the tests can check what was sent and
        // how often, but not its content.
        GetNetEntityStateHooks().send = [this](uint16_t id, const void*) {
            sent.push_back(id);
            return 0;
        };
        // Moves the time well past the largest protection age used below, 100 seconds, so a start
        // time of now less that age stays clear of the negative start that the tests use for no
        // protection clock.
        clock.Advance(1000.0);
    }
    ~TargetWorld() override {
        GetTargetingHooks() = TargetingHooks{};
        // The suppression flag, the server type and the hooks are shared by the whole process, so
        // a value left set here would change the outcome of later tests.
        CBioticTarget::SetStopAttackSuppressedForTesting(false);
        g_LoginState.serverType = 0;
        g_pTextTable = savedTable;
        DestroyRegionSystem();
    }

    // The protection clock started `seconds` ago.
    void Protect(CPlayer* p, float seconds) {
        // The update follows at once so that the new start time already counts for the next
        // question. An age of 60.5 puts the start 60.5 seconds before the current time.
        p->SetProtectionStartTime(StateMachine::Now() - seconds);
        p->UpdateProtectionTime(0.0f);
    }

    testsupport::TempDir dir;
    std::unique_ptr<CTextTable> table;
    CTextTable* savedTable = nullptr;
    bool force = false;
    // The party hook says yes to this serial. Zero matches none of the entities created here and
    // so stands for no party.
    uint32_t partySerial = 0;
    std::vector<uint16_t> sent;
};

TEST_F(TargetWorld, MonstersAndTrapsWaitForTheOwnProtectionToEnd) {
    CPlayer* me = AddLocalPlayer(0x30100, kFreeBattle);
    auto* monster = Add(0x40001, 2, kGuildWar);
    EXPECT_FALSE(me->IsAttackable(nullptr));
    // The rows sit on both sides of a limit that depends on the zone: in the free-battle zone 30
    // seconds is too early and 60.5 is enough, in the guild-war zone 29 is too early and 30.5 is
    // enough. Outside both zones a running clock refuses, here at 5 seconds.
    struct Case {
        D3DXVECTOR3 where;
        float since;  // < 0: no protection clock
        bool attackable;
    } cases[] = {
        {kFreeBattle, 30.0f, false}, {kFreeBattle, 60.5f, true}, {kGuildWar, 29.0f, false},
        {kGuildWar, 30.5f, true},    {kNoZone, -1.0f, true},     {kNoZone, 5.0f, false},
    };
    for (const Case& c : cases) {
        me->SetPosition(c.where);
        // All rows share one player, so the state without a clock has to be set explicitly; the
        // row before may have left its own clock running.
        if (c.since < 0)
            me->SetProtectionStartTime(-1000.0f), me->UpdateProtectionTime(0.0f);
        else
            Protect(me, c.since);
        // The monster stands in the guild-war zone and the guild war phase is not 3: the monster rule
        // decides first.
        EXPECT_EQ(me->IsAttackable(monster), c.attackable) << c.where.x << " " << c.since;
    }
}

TEST_F(TargetWorld, PlayerAttackRules) {
    CPlayer* me = AddLocalPlayer(0x30100, kNoZone);
    auto* other = Add<CPlayer>(0x30100, 2, kNoZone);
    // Takes protection out of the picture, because a running clock refuses every player, as the
    // end of this test shows. What is left are the flag, guild, grade and force rules.
    me->SetProtectionStartTime(-1000.0f);
    me->UpdateProtectionTime(0.0f);
    EXPECT_FALSE(me->IsAttackable(other)) << "no flag, no war, no force";

    // The rows for server type 3, party, grade 11 and both guilds also switch on the PvP flags and
    // force attack, and still expect false. They show that these refusals rank above every reason
    // that would allow the attack.
    struct Case {
        const char* what;
        uint32_t myFlags, otherFlags;
        // Grade 11 is refused while 10 and 200 are not, so the refusal is a limited range and not
        // a simple lower bound.
        uint8_t grade;
        int32_t otherGuild;
        // Switch 146 decides about flag value 2: with 2 on both sides the attack is refused while
        // it is off and allowed while it is on.
        bool force, feature146, party;
        int32_t serverType;
        bool attackable;
    } cases[] = {
        {"own pvp flag", 1, 0, 0, 0, false, false, false, 0, true},
        {"target's pvp flag", 0, 1, 0, 0, false, false, false, 0, true},
        {"server type 3", 1, 1, 0, 0, true, false, false, 3, false},
        {"party member", 1, 1, 0, 0, true, false, true, 0, false},
        {"grade 11", 1, 1, 11, 0, true, false, false, 0, false},
        {"grade 10", 1, 0, 10, 0, false, false, false, 0, true},
        {"grade 200", 1, 0, 200, 0, false, false, false, 0, true},
        {"own guild", 1, 1, 0, 7, true, false, false, 0, false},
        {"alliance guild", 1, 1, 0, 8, true, false, false, 0, false},
        {"force attack", 0, 0, 0, 0, true, false, false, 0, true},
        {"second flags without the switch", 2, 2, 0, 0, false, false, false, 0, false},
        {"second flags with the switch", 2, 2, 0, 0, false, true, false, 0, true},
    };
    me->SetGuild(7, "mine");
    for (const Case& c : cases) {
        me->SetPlayerFlags(c.myFlags);
        other->SetPlayerFlags(c.otherFlags);
        other->SetGrade(c.grade);
        other->SetGuild(c.otherGuild, "");
        force = c.force;
        // Serial 2 is the other player, created above with that number.
        partySerial = c.party ? 2 : 0;
        g_LoginState.serverType = c.serverType;
        Feature(146, c.feature146);
        EXPECT_EQ(me->IsAttackable(other), c.attackable) << c.what;
    }

    // A protection clock that runs outside both zones forbids every player.
    me->SetPlayerFlags(1);
    // Undoes what the last row may have left. With flag 1 set and grade, guild and server type at
    // 0 the attack would be allowed, so the protection clock is the one reason left for the
    // refusal.
    other->SetGrade(0);
    other->SetGuild(0, "");
    g_LoginState.serverType = 0;
    Protect(me, 5.0f);
    EXPECT_FALSE(me->IsAttackable(other));
}

TEST_F(TargetWorld, BattleZonePlayersAndOtherKinds) {
    CPlayer* me = AddLocalPlayer(0x30100, kFreeBattle);
    auto* other = Add<CPlayer>(0x30100, 2, kFreeBattle);
    Protect(me, 70.0f);
    EXPECT_TRUE(me->IsAttackable(other)) << "both in the free-battle zone after the protection";
    Protect(other, 10.0f);
    // The own clock stands at 70 seconds and no longer refuses, so the result has to come from the
    // other player's clock, started 10 seconds ago and reached through the pending target.
    me->GetBioticTarget().SetPendingTarget(other->GetID());
    EXPECT_FALSE(me->IsAttackable(other)) << "the pending target's protection still runs";
    // Removes that reason again, so that the next refusal of the other player comes from the own
    // protection at 30 seconds.
    me->GetBioticTarget().ClearPendingTarget();
    EXPECT_FALSE(me->IsAttackable(me));
    Protect(me, 30.0f);
    EXPECT_FALSE(me->IsAttackable(other)) << "own protection";

    auto* npc51 = Add(0x330001, 3, kNoZone);
    EXPECT_FALSE(me->IsAttackable(npc51));
    // Stays on to the end of the test. The statues of guilds 7 and 8 and the entity of type
    // 0x50001 are therefore refused although force attack is set.
    force = true;
    EXPECT_TRUE(me->IsAttackable(npc51));

    auto* statue = Add<CHalixStatue>(0x470001, 4, kNoZone);
    ASSERT_NE(statue, nullptr);
    EXPECT_TRUE(me->IsAttackable(statue)) << "no owner";
    for (int32_t guild : {7, 8}) {
        statue->SetOwnerGuildId(guild);
        EXPECT_FALSE(me->IsAttackable(statue)) << guild;
    }
    auto* npc = Add(0x50001, 5, kNoZone);
    EXPECT_FALSE(me->IsAttackable(npc));
}

TEST_F(TargetWorld, NamesShownToThePlayer) {
    CPlayer* me = AddLocalPlayer(0x30100, kNoZone);
    auto* other = Add<CPlayer>(0x30880, 2, kGuildWar);
    auto* monster = Add(0x40001, 3, kNoZone);
    // A null entity is allowed and gives an empty name.
    EXPECT_EQ(me->GetNameShownTo(nullptr), "");
    EXPECT_EQ(me->GetNameShownTo(monster), "e");
    other->SetPlayerFlags(0);
    EXPECT_EQ(me->GetNameShownTo(other), "e");
    other->SetPlayerFlags(CPlayer::kPvpOn);
    EXPECT_EQ(me->GetNameShownTo(other), "text 6004") << "a PvP player is shown by race";
    me->SetGrade(11);
    EXPECT_EQ(me->GetNameShownTo(other), "e") << "staff see every name";
    me->SetGrade(0);
    other->SetGuild(7, "mine");
    EXPECT_EQ(me->GetNameShownTo(other), "e") << "own guild";
    other->SetGuild(0, "");
    other->SetPlayerFlags(CPlayer::kPvpSecond);
    EXPECT_EQ(me->GetNameShownTo(other), "e") << "second flag on one side only";
    me->SetPlayerFlags(CPlayer::kPvpSecond);
    EXPECT_EQ(me->GetNameShownTo(other), "text 6004") << "second flag on both, with or without the switch";
    // With the flags cleared on both sides, war mode 4 is the only reason left for showing the
    // race text.
    me->SetPlayerFlags(0);
    other->SetPlayerFlags(0);
    me->SetGuildWarSide(4);  // what the war's phase message sets
    EXPECT_EQ(me->GetNameShownTo(other), "text 6004") << "war mode 4, target in the guild-war zone";
    // The rule is not symmetric: the other player still sees the real name, although its own name
    // is replaced for the local player.
    EXPECT_EQ(other->GetNameShownTo(me), "me");
}

TEST_F(TargetWorld, WeaponAnimationsAndSocialMotions) {
    // A weapon type and the stance choose a run of consecutive animations, given by its first id
    // and its length: type 13 covers 390 to 394, or 395 to 399 in the stance. The types 0, 17 and
    // -3 all give the same pair, 360 with a count of 2.
    struct Case {
        int32_t weapon;
        bool stance;
        int32_t first, count;
    } cases[] = {{1, false, 330, 5},  {4, false, 316, 5},  {11, false, 311, 3}, {12, false, 362, 1},
                 {13, false, 390, 5}, {13, true, 395, 5},  {14, false, 639, 5}, {16, false, 634, 5},
                 {0, false, 360, 2},  {17, false, 360, 2}, {-3, false, 360, 2}};
    for (const Case& c : cases) {
        int32_t first = 0, count = 0;
        WeaponAttackAnimation(c.weapon, c.stance, &first, &count);
        EXPECT_EQ(first, c.first) << c.weapon;
        EXPECT_EQ(count, c.count) << c.weapon;
    }

    CPlayer* me = AddLocalPlayer();
    // The equipped weapon's type is the item layer's answer; the stance effect the skill state's.
    int32_t weapon = 13;
    bool stance = false;
    // Both hooks capture the locals by reference, so assigning to weapon or stance below takes
    // effect at the next selection.
    GetTargetingHooks().weaponType = [&](const CPlayer*) { return weapon; };
    GetNetEntityStateHooks().hasSkillEffect = [&](const NetEntityClass2*, uint32_t effect) {
        return stance && effect == 16388;
    };
    EXPECT_EQ(SelectWeaponAnimationsFor(*me), 390);
    stance = true;
    EXPECT_EQ(SelectWeaponAnimationsFor(*me), 395) << "type 13 is looked at again even unchanged";
    weapon = 2;
    EXPECT_EQ(SelectWeaponAnimationsFor(*me), 340);
    // The result is not checked here; the call makes sure that weapon 2 is the stored one, so that
    // the same call further down counts as unchanged.
    me->ChooseWeaponAnimations(2, false, false);
    EXPECT_EQ(me->GetCurrentAttackAnimation(), 340);
    // For an unchanged weapon the result is 2, the type passed in, and not an animation id such as
    // 340. A caller must not take it for one.
    EXPECT_EQ(me->ChooseWeaponAnimations(2, false, false), 2) << "unchanged weapon: nothing to do";
    EXPECT_EQ(me->ChooseWeaponAnimations(5, true, false), 340) << "a transformed player";
    EXPECT_EQ(me->GetAttackAnimationCount(), 5);

    EXPECT_FALSE(me->RequestSocialMotion(529));
    EXPECT_TRUE(me->RequestSocialMotion(531));
    EXPECT_EQ(me->GetPendingSocialMotion(), 531);
    // Created in state 0x60001, the one that blocks the request. The pending motion has to stay at
    // -1, so a refusal leaves no trace.
    auto* walker = Add<CPlayer>(0x30100, 2, {0, 0, 0}, 0x60001);
    EXPECT_FALSE(walker->RequestSocialMotion(531)) << "not while in state 0x60001";
    EXPECT_EQ(walker->GetPendingSocialMotion(), -1);
}

TEST_F(TargetWorld, APlayerWhileTransformedAttacksWithTheTransformedCombo) {
    ActorCoreLoadArgs args;
    args.m_ModelName = "dd_s.gbf";
    TransformedActorInstManager models;
    // The manager needs a model core before Alloc can build an instance from it.
    models.Init(ActorModelPort::Get()->CreateCore(args));
    // Reports success as soon as there is an instance, which keeps the real look out of this test.
    TransformedActorInstManager::Hooks().applyLook = [](uint32_t, uint32_t, HalixActorInst* instance,
                                                        uint32_t) { return instance != nullptr; };
    GetTargetingHooks().weaponType = [](const CPlayer*) { return 4; };
    CPlayer* me = AddLocalPlayer(0x38080);
    EXPECT_EQ(SelectWeaponAnimationsFor(*me), 316) << "not transformed yet";
    // It is the allocated instance and not the type 0x38080 that makes the player count as
    // transformed: before this call and after Release, weapon 4 gives its own 316, in between the
    // transformed 340.
    models.Alloc(0x38080, 1, 16406, 2, 5000, 1000);
    ASSERT_NE(models.Find(me->GetID()), nullptr);
    EXPECT_EQ(SelectWeaponAnimationsFor(*me), 340);
    EXPECT_EQ(me->GetCurrentAttackAnimation(), 340);
    EXPECT_EQ(me->GetAttackAnimationCount(), 5);
    models.Release(me->GetID());
    EXPECT_EQ(SelectWeaponAnimationsFor(*me), 316) << "back to the weapon's combo";
    // The manager's hooks are shared, so the replaced look function is taken out again for later
    // tests.
    TransformedActorInstManager::Hooks() = TransformedActorHooks{};
}

TEST(AttackRuleTypeWords, ClassChangeAndPairedTypes) {
    for (uint32_t t : {0x30105u, 0x30181u, 0x3803Du, 0x380B9u})
        EXPECT_TRUE(IsClassChangeType(t)) << std::hex << t;
    for (uint32_t t : {0x30100u, 0x30106u, 0x40105u, 0u}) EXPECT_FALSE(IsClassChangeType(t)) << std::hex << t;
    // Bit 1 is the bit with the value 2: it is set in 0x02 and clear in 0x05, which is 101 in
    // binary.
    EXPECT_TRUE(HasTypeBit1(0x02));
    EXPECT_FALSE(HasTypeBit1(0x05));
    // A type with bit 1 set is paired by flipping its lowest bit, which works both ways: 0x30102
    // gives 0x30103 and 0x30107 gives 0x30106. 0x30105 has bit 1 clear and gives 0 for no pair.
    EXPECT_EQ(GetPairedType(0x30102u), 0x30103u);
    EXPECT_EQ(GetPairedType(0x30107u), 0x30106u);
    EXPECT_EQ(GetPairedType(0x30105u), 0u);
}

TEST_F(TargetWorld, ClickingMonstersShowsMarkersAndPlaysTheSoundOnce) {
    testsupport::RecordingSound sound;
    RecordingEffects effects;
    CPlayer* me = AddLocalPlayer(0x30100, kNoZone);
    auto* monster = Add(0x40001, 2, kNoZone);
    // Created directly in the dead state 0x80002, so it can be offered as a target without being
    // killed first.
    auto* dead = Add(0x40001, 3, kNoZone, 0x80002);
    CBioticTarget& record = me->GetBioticTarget();
    CPlayerTarget select(record);

    select.SelectTargetChecked(monster);
    EXPECT_EQ(record.GetTarget(), monster->GetID());
    EXPECT_EQ(record.GetTargetState(), CBioticTarget::kApproachAndAttack);
    EXPECT_EQ(sound.sounds, (std::vector<std::string>{"targeting.wav"}));
    EXPECT_EQ(effects.log.back(), "start 2:0/57");

    // ChangeTarget does nothing while a target state is set, so the state goes back to kNothing
    // before the monster is selected again. The log is emptied so that its last entry must come
    // from that call.
    record.SetTargetState(CBioticTarget::kNothing);
    effects.log.clear();
    select.ChangeTarget(monster);
    EXPECT_EQ(sound.sounds.size(), 1u) << "the same monster again: no click";
    EXPECT_EQ(effects.log.back(), "start 2:0/57") << "but the marker again";
    record.SetTargetState(CBioticTarget::kApproachAndAttack);
    effects.log.clear();
    select.ChangeTarget(monster);
    EXPECT_TRUE(effects.log.empty()) << "nothing changes while the target state is set";

    effects.log.clear();
    select.ChangeTarget(dead);
    EXPECT_EQ(record.GetTarget(), monster->GetID()) << "a dead entity is not taken";
    select.SetTarget(dead);
    EXPECT_EQ(sound.sounds.size(), 1u);
    // A search from position 0 backwards can match only at the beginning, so this is a test for
    // the prefix: no marker may be started for a dead entity.
    for (const std::string& line : effects.log) EXPECT_EQ(line.rfind("start", 0), std::string::npos) << line;
    // Searches the whole log because other stop entries may stand before or after the one that
    // matters.
    EXPECT_NE(std::find(effects.log.begin(), effects.log.end(), "stop 2:57"), effects.log.end())
        << "the previous marker goes";
}

TEST_F(TargetWorld, ClearingTargetsKeepsThePendingTarget) {
    testsupport::RecordingSound sound;
    RecordingEffects effects;
    CPlayer* me = AddLocalPlayer(0x30100, kNoZone);
    auto* monster = Add(0x40001, 2, kNoZone);
    CBioticTarget& record = me->GetBioticTarget();
    CPlayerTarget select(record);
    select.SelectTargetChecked(monster);
    // Empties the current target but leaves the pending one, and that is what keeps the sound
    // silent when the same monster is selected again.
    record.ClearTargets();
    EXPECT_TRUE(record.GetTarget().IsNull());
    EXPECT_EQ(record.GetPendingTarget(), monster->GetID());
    select.SelectTargetChecked(monster);
    EXPECT_EQ(sound.sounds.size(), 1u) << "still the pending monster: no second click";
    // Selecting null goes further than ClearTargets and drops the pending target too.
    select.SetTarget(nullptr);
    EXPECT_TRUE(record.GetPendingTarget().IsNull());
}

TEST_F(TargetWorld, TargetStatesByKind) {
    CPlayer* me = AddLocalPlayer(0x30100, kNoZone);
    CBioticTarget& record = me->GetBioticTarget();
    CPlayerTarget select(record);
    struct Case {
        uint32_t type;
        int32_t state;
    } cases[] = {{0xB0001, CBioticTarget::kPickUp},
                 {0x50001, CBioticTarget::kUseOrTalk},
                 {0x30100, CBioticTarget::kNothing},
                 {0x40001, CBioticTarget::kApproachAndAttack}};
    // Raised before use, so the entities get the serials 11 to 14 and do not collide with the
    // local player's 1.
    uint32_t serial = 10;
    for (const Case& c : cases) {
        auto* e = Add(c.type, ++serial, kNoZone);
        ASSERT_NE(e, nullptr) << std::hex << c.type;
        select.SelectTargetChecked(e);
        EXPECT_EQ(record.GetTargetState(), c.state) << std::hex << c.type;
    }
    // The last row left a monster as the target, so a null target here shows that selecting
    // oneself also clears what was there.
    select.SelectTargetChecked(me);
    EXPECT_TRUE(record.GetTarget().IsNull()) << "the player does not target itself";
    select.SelectTargetChecked(nullptr);
    EXPECT_TRUE(record.GetTarget().IsNull());
}

TEST_F(TargetWorld, GivingUpARunningAttackSendsTheStopOnce) {
    CPlayer* me = AddLocalPlayer(0x30100, kNoZone);
    auto* monster = Add(0x40001, 2, kNoZone);
    auto* other = Add<CPlayer>(0x30100, 3, kNoZone);
    CBioticTarget& record = me->GetBioticTarget();
    CPlayerTarget(record).ChangeTarget(monster);
    record.SetTargetState(CBioticTarget::kAttackRequested);
    // The stop belongs to leaving kAttackRequested. The second kChase and the clearing find no
    // running attack any more, so the list holds a single 0x1308.
    record.SetTargetState(CBioticTarget::kChase);
    record.SetTargetState(CBioticTarget::kChase);
    record.ClearTargets();
    EXPECT_EQ(sent, (std::vector<uint16_t>{0x1308}));

    CPlayerTarget(record).ChangeTarget(monster);
    record.SetTargetState(CBioticTarget::kAttackRequested);
    // This time the attack is still running when the record is cleared: the first call sends the
    // stop and resets the state, and the second has nothing left to stop.
    record.ClearTargets();
    record.ClearTargets();
    EXPECT_EQ(sent.size(), 2u) << "clearing a running attack sends it once";
    EXPECT_EQ(record.GetTargetState(), CBioticTarget::kNothing);

    CBioticTarget& others = other->GetBioticTarget();
    // Sets up the other player's record by hand with the same sequence that made the local player
    // send a stop above.
    others.SetCurrentTarget(monster->GetID());
    others.SetTargetState(CBioticTarget::kAttackRequested);
    others.SetTargetState(CBioticTarget::kChase);
    others.ClearTargets();
    EXPECT_EQ(sent.size(), 2u) << "only the local player tells the server";

    // The switch is static and applies to every record, which is why the fixture's destructor
    // turns it off again.
    CBioticTarget::SetStopAttackSuppressedForTesting(true);
    CPlayerTarget(record).ChangeTarget(monster);
    record.SetTargetState(CBioticTarget::kAttackRequested);
    record.ClearTargets();
    EXPECT_EQ(sent.size(), 2u) << "suppressed";
}

TEST_F(TargetWorld, GroundMarkersFollowTheNoAreaFlag) {
    RecordingEffects effects;
    CPlayer* me = AddLocalPlayer(0x30100, {1000, testsupport::FlatGround::kGround, 1000});
    CBioticTarget& record = me->GetBioticTarget();
    CPlayerTarget select(record);
    // The height 5000 is not used: the expected entry carries the height of the flat ground.
    select.ShowGroundMarker(2000, 5000, 3000);
    const std::string ground = std::to_string(static_cast<int>(testsupport::FlatGround::kGround));
    // Both possible markers, 62 and 61, are stopped on the player before the new one starts, so an
    // old marker never stays beside it.
    EXPECT_EQ(effects.log,
              (std::vector<std::string>{"stop 1:62", "stop 1:61", "at 2000," + ground + ":0/61"}));
    // The flag chooses effect 62 in place of 61 for the next marker. It belongs to the ground
    // target and is cleared when an entity is selected below.
    record.SetNoAreaFlag(true);
    effects.log.clear();
    select.ShowGroundMarker(2000, 5000, 3000);
    EXPECT_EQ(effects.log.back(), "at 2000," + ground + ":0/62");
    auto* monster = Add(0x40001, 2, kNoZone);
    effects.log.clear();
    select.ChangeTarget(monster);
    EXPECT_FALSE(record.IsNoAreaFlag());
    EXPECT_EQ(effects.log.front(), "stop 1:62") << "a change of target removes the ground marker";
}

TEST_F(TargetWorld, SelectionRefusalsForObjectsWhileProtected) {
    testsupport::RecordingChat chat;
    CPlayer* me = AddLocalPlayer(0x30100, kFreeBattle);
    auto* other = Add<CPlayer>(0x30100, 2, kFreeBattle);
    // A siege building of its own (kind 50 is not server-driven), outside the scene.
    CSiegeBuildingObject building;
    const HalixID2 doorId(0x320004, 3);
    building.Setup(&doorId, "door", &kFreeBattle, nullptr, nullptr, 0, StateID(0x60006));
    NetEntityClass2* door = &building;
    // Starts the protection clock at this moment, so it is certainly running for both selections
    // that follow.
    Protect(me, 0.0f);
    CPlayerTarget select(me->GetBioticTarget());
    select.SelectTargetChecked(other);
    EXPECT_TRUE(chat.lines.empty()) << "the player rules decide silently";
    select.SelectTargetChecked(door);
    // Of the two refused selections only the one of the building speaks, with the text for a
    // running protection.
    EXPECT_EQ(chat.lines, (std::vector<std::string>{"text 1800005"}));
    EXPECT_EQ(chat.kinds, (std::vector<int>{6}));

    // At 100 seconds protection is over in both zones, so the next refusal has another cause: the
    // player stands in the guild-war zone while the war phase is not 3.
    Protect(me, 100.0f);
    me->SetPosition(kGuildWar);
    chat.lines.clear();
    select.SelectTargetChecked(door);
    EXPECT_EQ(chat.lines, (std::vector<std::string>{"text 70295"}));
    me->SetGuildWarPhase(3);
    chat.lines.clear();
    // With the phase at 3 the previous reason is gone, and the door now belongs to the allied
    // guild 8, which gives a third text.
    GetTargetingHooks().objectGuild = [](const NetEntityClass2*) { return 8; };
    select.SelectTargetChecked(door);
    EXPECT_EQ(chat.lines, (std::vector<std::string>{"text 70313"}));
}

TEST_F(TargetWorld, AttackableTargetOfPlayers) {
    CPlayer* me = AddLocalPlayer(0x30100, kNoZone);
    auto* other = Add<CPlayer>(0x30100, 2, kNoZone);
    auto* pet = Add(0x1B0001, 3, kNoZone);
    auto* monster = Add(0x40001, 4, kNoZone);
    CBioticTarget& record = me->GetBioticTarget();
    record.SetCurrentTarget(other->GetID());
    // Both players need at least level 30: one of them at 29 is enough to refuse, whichever side
    // it is. At equal levels grade 12 refuses and grade 14 does not.
    struct Case {
        uint8_t myLevel, otherLevel, grade;
        bool attackable;
    } cases[] = {
        {30, 30, 0, true}, {29, 30, 0, false}, {30, 29, 0, false}, {30, 30, 12, false}, {30, 30, 14, true}};
    for (const Case& c : cases) {
        me->GetStats()->m_Level = c.myLevel;
        other->GetStats()->m_Level = c.otherLevel;
        other->SetGrade(c.grade);
        EXPECT_EQ(record.HasAttackableTarget(), c.attackable)
            << int(c.myLevel) << " " << int(c.otherLevel) << " " << int(c.grade);
    }
    // Adding an entity of this type may give null; the pet checks are then skipped and the rest of
    // the test still runs.
    if (pet != nullptr) {
        record.SetCurrentTarget(pet->GetID());
        EXPECT_FALSE(record.HasAttackableTarget());
        // The pet becomes attackable through force attack alone; nothing else changes between the
        // two checks.
        force = true;
        EXPECT_TRUE(record.HasAttackableTarget());
    }
    // A monster's view: any player, monster, pet, trap or statue.
    CBioticTarget& theirs = monster->GetBioticTarget();
    theirs.SetCurrentTarget(me->GetID());
    EXPECT_EQ(theirs.GetAttackableTarget(), me->GetID());
    theirs.SetCurrentTarget(HalixID2(0x50001, 9));
    EXPECT_TRUE(theirs.GetAttackableTarget().IsNull());
    EXPECT_TRUE(theirs.GetSelectedTarget().IsNull()) << "only the local player has a selected target";

    theirs.SetSecondaryTargetForTesting(me->GetID(), StateMachine::Now());
    // With the current target emptied, GetTarget falls back to the secondary one, so HasTarget
    // below depends on that one alone.
    theirs.SetCurrentTarget(HalixID2());
    EXPECT_EQ(theirs.GetTarget(), me->GetID());
    // The secondary target is kept at 1.5 seconds and gone at 2.5, so its lifetime ends between
    // the two. Time passing is not enough in this test: ExpireSecondaryTarget is called after each
    // step to apply it.
    clock.Advance(1.5);
    theirs.ExpireSecondaryTarget();
    EXPECT_TRUE(theirs.HasTarget());
    clock.Advance(1.0);
    theirs.ExpireSecondaryTarget();
    EXPECT_FALSE(theirs.HasTarget());
}

}  // namespace
