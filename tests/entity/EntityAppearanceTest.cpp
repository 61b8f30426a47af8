/*
 * Drives appearance, relocation, move and stat messages into real entities in a real scene graph
 * and checks the entities afterwards. The fixture replaces the guild, party, PvP, skill and effect
 * services with recorders that append to one list of calls. Deliver() adds a header to a body,
 * feeds it to the connection and dispatches it at once, while moves and stat updates call their
 * apply functions directly. Tests then look entities up by key with Find(). Another player's
 * appearance needs AddLocalPlayer() first, and global services, hooks and switches have to be put
 * back after use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "entity/ActorCacheManager.h"
#include "entity/CD3DTextureDeleter.h"
#include "entity/CEntityFactory.h"
#include "entity/CGroundItemBufferManager.h"
#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "entity/EntityAppearance.h"
#include "entity/EntityTemplateDb.h"
#include "entity/NetEntityClass2.h"
#include "entity/SceneGraphEntityHooks.h"
#include "fixtures/EntityAppearanceBuilders.h"
#include "fixtures/RegionFileWriter.h"
#include "net/CDisposer.h"
#include "net/CServerPacketManager.h"
#include "net/NetTestUtil.h"
#include "net/messages/ProtocolCatalogue.h"
#include "support/BugReportCapture.h"
#include "support/EntityModelBase.h"
#include "support/FakeActorModel.h"
#include "support/ManualClock.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "support/TextTables.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CTextTable.h"
#include "world/CCircumstancesHandler.h"
#include "world/RegionSystem.h"
#include "world/SceneGraphClass.h"

namespace {

using fixtures::EntityHeaderFields;

// The fixture's constructor adds a script for each of these types. Guard and wolf are expected to
// show their script's name; the hero and statue scripts have an empty one, and a player's name
// arrives in its message.
constexpr uint32_t kGuard = 0x50001;
constexpr uint32_t kWolf = 0x40001;
constexpr uint32_t kHero = 0x30104;
constexpr uint32_t kStatue = 0x470001;
constexpr uint32_t kTrap = 0x410001;
constexpr uint32_t kProp = 0x310001;

// Callers vary x, so that an entity's position tells which message it was made from.
EntityHeaderFields AppearAt(uint32_t type, uint32_t id, float x) {
    EntityHeaderFields h;
    h.type = type;
    h.id = id;
    h.pos[0] = x;
    h.pos[1] = 7.0f;
    h.hp = 70;
    h.maxHp = 100;
    h.mp = 20;
    h.maxMp = 40;
    h.level = 12;
    return h;
}

// A scene graph with the real factory and its hooks; messages arrive through the real packet manager
// and the catalogue with the entity library's readers registered.
struct EntityAppearanceWorld : ::testing::Test, testsupport::EntityModelBase {
    // Runs after the members exist, so the hooks can bind to the factory and the graph. The
    // service lambdas hold this, which is why the destructor has to replace them.
    EntityAppearanceWorld() {
        for (auto [type, name] : std::vector<std::pair<uint32_t, const char*>>{{kGuard, "Guard"},
                                                                               {kWolf, "Wolf"},
                                                                               {kHero, ""},
                                                                               {kStatue, ""},
                                                                               {kTrap, "Spikes"},
                                                                               {kProp, "Crate"}})
            AddScript(type, name);
        UseScripts();
        SceneGraphClass::SetInstance(&graph);
        InstallSceneGraphEntityHooks(factory, graph);
        RegisterAllProtocols();
        RegisterEntityAppearanceMessages();
        EntityAppearanceServices& s = GetEntityAppearanceServices();
        // Guilds, parties and PvP state: recorded in place of those subsystems (not built yet).
        s.isAlliedWithMyGuild = [](uint32_t guild) { return guild == 4445; };
        // Records the request but starts no effect, so the entity does not count as marked: one
        // test expects IsGuildRelationMarkShown() to be false although this was called.
        s.showGuildRelationMark = [this](NetEntityClass2* e) {
            calls.push_back("guild mark " + std::to_string(e->GetID().m_ID));
        };
        s.partyMemberAppeared = [this](const HalixID2& key, uint8_t level) {
            calls.push_back("party " + std::to_string(key.m_ID) + " " + std::to_string(level));
        };
        s.setPkState = [this](NetEntityClass2*, uint32_t points, uint8_t state, uint32_t seconds) {
            calls.push_back("pk " + std::to_string(points) + " " + std::to_string(state) + " " +
                            std::to_string(seconds));
        };
    }
    // The body runs before the members are destroyed, so the global services, hooks and instance
    // pointer are cleared while graph and calls still exist. Otherwise the next test would find
    // pointers into a dead fixture.
    ~EntityAppearanceWorld() override {
        GetEntityAppearanceServices() = EntityAppearanceServices();
        SceneGraphClass::Hooks() = SceneGraphHooks{};
        SceneGraphClass::SetInstance(nullptr);
        EntityTemplateDb::SetScriptTable(nullptr);
        ResetPerformanceTime();
    }

    // Builds a 4-byte header with the id in the low 16 bits and the body length in the high 16, so
    // 0x1202 with a 100-byte body is 0x00641202. The length therefore has to fit in 16 bits. A
    // failed ASSERT leaves this helper, not the calling test.
    void Deliver(uint16_t id, const std::string& body) {
        const std::string header =
            nettest::U32(static_cast<uint32_t>(id) | static_cast<uint32_t>(body.size()) << 16);
        ASSERT_EQ(base.Feed(0, header + body), 1);
        manager.DispatchMessages(base, 3);
    }

    // Gives null both for an unknown key and for an entity of another class, so one null check
    // covers the two.
    NetEntityClass2* Find(uint32_t type, uint32_t id) {
        return dynamic_cast<NetEntityClass2*>(graph.FindEntity(HalixID2(type, id)));
    }

    // Takes serial 1 of the hero type. Strangers need other serials, since an appearance message
    // with this key is reported and adds nobody.
    void AddLocalPlayer() {
        EntityCreateInfo me;
        me.m_ID = HalixID2(kHero, 1);
        me.m_Name = "Me";
        ASSERT_NE(graph.AddLocalPlayer(me), nullptr);
    }

    CEntityFactory factory{0.01f};
    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};
    CDisposer disposer{0};
    nettest::LocalBase base{1, 16};
    CServerPacketManager manager;
    // Declared ahead of skills, which keeps a reference to it.
    std::vector<std::string> calls;
    // Stands in for the skill slot managers and the statue effect table, recording among the calls.
    struct Skills : testsupport::FakeSkills {
        explicit Skills(std::vector<std::string>& c) : calls(c) {}
        void AddRemoteSkill(NetEntityClass2* e, const MapLoginSkillSlot& slot) override {
            calls.push_back("skill " + std::to_string(e->GetID().m_ID) + " " + std::to_string(slot.skillId));
        }
        void AddSkillEffect(NetEntityClass2* e, const MapLoginEffect& effect) override {
            calls.push_back("effect " + std::to_string(e->GetID().m_ID) + " " +
                            std::to_string(effect.skillId));
        }
        bool PlayStatueEffect(NetEntityClass2* e, uint32_t type) override {
            calls.push_back("statue effect " + std::to_string(e->GetID().m_ID) + " " + std::to_string(type));
            return true;
        }
        std::vector<std::string>& calls;
    } skills{calls};
};

TEST_F(EntityAppearanceWorld, AppearingEntitiesJoinTheSceneOnceWithTheirMessagesValues) {
    testsupport::BugReportCapture reports;
    Deliver(0x1202, fixtures::NpcBody(AppearAt(kGuard, 11, 100)));
    Deliver(0x1202, fixtures::NpcBody(AppearAt(kGuard, 11, 900)));  // known key
    fixtures::SkillSlotFields slot{.skillId = 301};
    fixtures::EffectFields effect{.skillId = 16406};
    Deliver(0x1203, fixtures::MonsterSkillsBody(AppearAt(kWolf, 12, 200), 0x1234, 0x89ABCDEF, 1, 1, {slot},
                                                {effect}));
    Deliver(0x1208, fixtures::EnvironmentBody(AppearAt(kProp, 13, 300), 1));
    fixtures::TrapFields trap{.type = kTrap, .id = 14, .trapValue = 0xDEAD, .hp = 5, .maxHp = 6};
    Deliver(0x120B, fixtures::TrapBody(trap));
    // The two statues differ in their kind, the last argument: 4097 ends up with value 0 and no
    // effect, while 4096 keeps its 901 and plays the effect of its type.
    Deliver(0x120C, fixtures::StatueBody(AppearAt(kStatue, 15, 500), 900, 2, 4097));
    Deliver(0x120C, fixtures::StatueBody(AppearAt(kStatue, 16, 600), 901, 3, 4096));
    Deliver(0x1202, fixtures::NpcBody(AppearAt(0, 17, 700)));  // type 0

    NetEntityClass2* guard = Find(kGuard, 11);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->GetName(), "Guard");
    // 100, not 900: the second message with this key is reported and leaves the first entity as it
    // was.
    EXPECT_FLOAT_EQ(guard->GetScenePosition().x, 100.0f);
    EXPECT_EQ(guard->GetHP(), 70);
    EXPECT_EQ(guard->GetMaxHP(), 100);
    EXPECT_EQ(guard->GetMP(), 20);
    EXPECT_EQ(guard->GetMaxMP(), 40);
    EXPECT_EQ(guard->GetStats()->m_Level, 12);
    EXPECT_EQ(guard->GetStats()->m_A[0], 0) << "the whole stat record comes from the creation record";
    // The report prints the key in hexadecimal, so serial 11 reads b.
    EXPECT_EQ(reports.Count("double entitynpc ID : type50001, idb"), 1u);

    NetEntityClass2* wolf = Find(kWolf, 12);
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->GetName(), "Wolf");
    EXPECT_EQ(wolf->GetMonsterValue16(), 0x1234);
    EXPECT_EQ(wolf->GetMonsterValue32(), 0x89ABCDEFu);

    NetEntityClass2* prop = Find(kProp, 13);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->GetNextState().Get(), 0xD0002u);
    NetEntityClass2* spikes = Find(kTrap, 14);
    ASSERT_NE(spikes, nullptr);
    EXPECT_EQ(spikes->GetTrapValue(), 0xDEADu);
    EXPECT_EQ(spikes->GetMaxHP(), 6);

    NetEntityClass2* quiet = Find(kStatue, 15);
    NetEntityClass2* glowing = Find(kStatue, 16);
    ASSERT_NE(quiet, nullptr);
    ASSERT_NE(glowing, nullptr);
    EXPECT_EQ(quiet->GetStatueValue(), 0u);  // kind 4097
    EXPECT_EQ(quiet->GetStatueKind(), 4097u);
    EXPECT_EQ(quiet->GetStatueFlag(), 2);
    EXPECT_EQ(glowing->GetStatueValue(), 901u);

    EXPECT_EQ(graph.FindEntity(HalixID2(0, 17)), nullptr);
    // The exact list also shows what did not happen: there is no effect line for statue 15.
    EXPECT_EQ(calls, (std::vector<std::string>{"skill 12 301", "effect 12 16406",
                                               "statue effect 16 " + std::to_string(kStatue)}));
}

TEST_F(EntityAppearanceWorld, AnOwnedNpcTakesItsOwnerGuildAndRatesFromItsRecord) {
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    const std::string oldKey = features.GetVersionKey();
    features.SetFeatureForVersions(94, 1, {0});
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
    // The number 77 becomes the owner guild while feature 94 is on. The same kind of body sent
    // with the feature off leaves the guild at 0.
    Deliver(0x120D, fixtures::MonsterBody(AppearAt(kGuard, 21, 300), 77, 10, 20));
    // Switched off between the two deliveries and not at the end, because the second one is the
    // counterexample.
    features.SetFeatureForVersions(94, 0, {0});
    features.SetVersionKey(oldKey);
    Deliver(0x120D, fixtures::MonsterBody(AppearAt(kGuard, 22, 400), 78, 30, 40));

    auto* owned = dynamic_cast<CNpc*>(Find(kGuard, 21));
    auto* plain = dynamic_cast<CNpc*>(Find(kGuard, 22));
    ASSERT_TRUE(owned && plain);
    EXPECT_EQ(owned->GetOwnerGuildId(), 77);
    EXPECT_EQ(owned->GetRateA(), 10);
    EXPECT_EQ(owned->GetRateB(), 20);
    EXPECT_EQ(owned->GetRateChangeTime(), 0.0f) << "a new NPC shows no rate change";
    EXPECT_EQ(plain->GetOwnerGuildId(), 0) << "only with the owned-NPC feature";
}

TEST_F(EntityAppearanceWorld, ImpossibleLifeIsReportedAndStartsAtZero) {
    testsupport::BugReportCapture reports;
    EntityHeaderFields h = AppearAt(kWolf, 30, 100);
    // This is -2147483648 when read as a signed 32-bit number. The entity still appears, with 0
    // hit points in place of the negative count.
    h.hp = 0x80000000u;
    Deliver(0x1202, fixtures::NpcBody(h));
    NetEntityClass2* wolf = Find(kWolf, 30);
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->GetHP(), 0);
    EXPECT_EQ(reports.Count("error lifemana"), 1u);
}

// A stranger with traits the tests rely on: guild 4445 is the one the fixture calls allied,
// presence 12 turns the sent guild rank 2 into 9, and vehicle state 2 comes without a vehicle
// item. Section flag 0x01 announces the guild record.
fixtures::PlayerFields AppearingStranger(uint32_t id) {
    fixtures::PlayerFields p;
    p.header = AppearAt(kHero, id, 50);
    p.name = "Stranger";
    p.presence = 12;
    p.appearance1 = 3;
    p.appearance2 = 4;
    p.guildRank = 2;
    p.pkState = 3;
    p.pkSeconds = 120;
    p.pkPoints = 9;
    p.partySetting = 6;
    p.displayFlags = 0x40;
    p.vehicleState = 2;
    p.flagWord = 0x10;
    p.sectionFlags = 0x01;
    p.guildRecord = true;
    p.recordGuildId = 4445;
    p.guildName = "Owls";
    p.title = "Cheap potions";
    p.textLength = static_cast<uint8_t>(p.title.size());
    return p;
}

TEST_F(EntityAppearanceWorld, OtherPlayersAppearBesideTheLocalPlayerOnly) {
    testsupport::BugReportCapture reports;
    Deliver(0x1209, fixtures::PlayerBody(AppearingStranger(40)));
    EXPECT_EQ(Find(kHero, 40), nullptr);  // no local player yet

    AddLocalPlayer();
    Deliver(0x1209, fixtures::PlayerBody(AppearingStranger(40)));
    NetEntityClass2* p = Find(kHero, 40);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetName(), "Stranger");
    EXPECT_EQ(p->GetStyleNumber(), 3);
    EXPECT_EQ(p->GetStyleNumber2(), 4);
    EXPECT_EQ(p->GetDisplayState(), 12);
    EXPECT_EQ(p->GetDisplayFlags(), 0x40);
    EXPECT_EQ(p->GetGuildRank(), 9);  // presence 12
    EXPECT_EQ(p->GetGuildId(), 4445u);
    EXPECT_EQ(p->GetGuildName(), "Owls");
    EXPECT_FALSE(p->IsGuildRelationMarkShown()) << "asked for, but only a started effect marks it shown";
    EXPECT_EQ(p->GetShopTitle(), "Cheap potions");
    EXPECT_EQ(p->GetPartySetting(), 6);
    EXPECT_EQ(p->GetCharOptions(), 0x10u);
    EXPECT_EQ(p->GetNextState().Get(), 0x60006u) << "riding, but no vehicle item could be made";
    EXPECT_EQ(reports.Count("Invalid Vehicle Item Type!"), 1u);
    EXPECT_FLOAT_EQ(dynamic_cast<CPlayer*>(p)->GetProtectionStart(), -2000.0f) << "both switches off";
    // The pk line holds points, state and seconds; the 120 seconds sent are not what arrives,
    // 268435455 (0x0FFFFFFF) is. The party line carries the serial 40 and the level 12.
    EXPECT_EQ(calls, (std::vector<std::string>{"pk 9 3 268435455", "guild mark 40", "party 40 12"}));

    Deliver(0x1209, fixtures::PlayerBody(AppearingStranger(40)));  // same serial again
    EXPECT_EQ(reports.Count("double entityplayer ID : type30104, id28"), 1u);
    fixtures::PlayerFields me = AppearingStranger(1);  // the local player's own key
    Deliver(0x1209, fixtures::PlayerBody(me));
    EXPECT_EQ(reports.Count("garbage entity recv"), 1u);
    // The local player and serial 40: neither the repeated message nor the one with the player's
    // own key added anybody.
    EXPECT_EQ(graph.GetManagerCount(SceneGraphClass::kPlayerManager), 2u);
}

// The appearance message tells how many seconds of a battle zone's protection a player has left; the
// player's own clock then counts them down.
TEST_F(EntityAppearanceWorld, AnAppearingPlayerKeepsTheProtectionSecondsItHasLeft) {
    testsupport::TempDir dir;
    // A tile is 262144 wide, so this is the edge of tile 4. At 512 per cell, an offset of 1000
    // lies in cell 1 (area 125), 130 * 512 in cell 130 (area 181) and 300 * 512 in cell 300 (area
    // 1).
    constexpr float kTileX = 4 * 262144.0f;
    // Tile 4-0: x cells below 128 the free-battle zone (area 125), 128 to 255 the guild-war zone.
    dir.Write("4-0.rdf", testsupport::BuildRdf([](int x, int) {
                  return static_cast<uint16_t>(x < 128 ? 125 : x < 256 ? 181 : 1);
              }));
    // Set up before a player appears, because the zone at the player's position decides how its
    // seconds are understood. The region system is global, so the test destroys it at the end.
    ASSERT_TRUE(CreateRegionSystem("", dir.Path().c_str()));
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    features.SetFeatureForVersions(102, 1, {0});
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
    clock.Advance(1000.0);
    AddLocalPlayer();
    // The message says what is left, the player keeps what has passed: 20 left becomes 40 in the
    // first zone (60 in total), 5 left becomes 25 in the second (30 in total). With 0 left the
    // result is 70, beyond the 60, and outside both zones it is -1.
    struct Case {
        float x;
        uint8_t left;
        float elapsed;  // after the player's next protection step
    } cases[] = {{1000, 20, 40}, {130 * 512.0f, 5, 25}, {1000, 0, 70}, {300 * 512.0f, 20, -1}};
    uint32_t serial = 40;
    for (const Case& c : cases) {
        fixtures::PlayerFields f;
        // A fresh serial for each case: a repeated key would be refused, and the previous player
        // would be examined again.
        f.header = AppearAt(kHero, ++serial, kTileX + c.x);
        f.name = "Stranger";
        f.protectionElapsed = c.left;
        Deliver(0x1209, fixtures::PlayerBody(f));
        auto* p = dynamic_cast<CPlayer*>(Find(kHero, serial));
        ASSERT_NE(p, nullptr) << serial;
        // A step of zero length, so that the value compared comes from the message and not from
        // time spent.
        p->UpdateProtectionTime(0.0f);
        EXPECT_NEAR(p->GetProtectionElapsed(), c.elapsed, 0.01f) << c.x << " with " << int(c.left) << " left";
    }
    features.SetFeatureForVersions(102, 0, {0});
    DestroyRegionSystem();
}

// A player that comes into view riding keeps its vehicle item as its pending use-item, starts in the
// riding state of the record and shows its mount once its model is there.
TEST_F(EntityAppearanceWorld, APlayerComingIntoViewRidingShowsItsMount) {
    testsupport::BugReportCapture reports;
    // Stands in for the item slots' vehicle use-item.
    struct Items : testsupport::FakeItemWindows {
        // Answers from uses, which the setVehicleUseItem hook below fills, so the player later
        // finds exactly what the appearance code stored for it.
        bool GetUseItem(CPlayer* player, PlayerUseItem* out) override {
            auto it = uses.find(player);
            if (it == uses.end()) return false;
            *out = it->second;
            return true;
        }
        std::map<CPlayer*, PlayerUseItem> uses;
    } items;
    PlayerHooks& hooks = GetPlayerHooks();
    // Refuses the type 0xBAD, as if no such item could be made, and stores other types under the
    // player's pointer.
    hooks.setVehicleUseItem = [&items](CPlayer* player, uint32_t type, int32_t state) {
        if (type == 0xBAD) return false;
        items.uses[player] = PlayerUseItem{type, state, ""};
        return true;
    };
    std::vector<int32_t> vehicles;
    // One model serves as the mount for the whole test, which owns it: the destroy hook does
    // nothing, and the model is destroyed by hand at the end.
    HalixActorInst* vehicle = model.CreateInstance(model.CreateCore(ActorCoreLoadArgs{}), 0, false);
    hooks.createVehicleModel = [&](int32_t id) {
        vehicles.push_back(id);
        return vehicle;
    };
    hooks.destroyVehicleModel = [](HalixActorInst*) {};
    AddLocalPlayer();

    // State 2 starts in 0x60014 and mounts, state 1 starts in 0x12000B. A refused item falls back
    // to 0x60006, and so does vehicle state 0, where no use-item is stored although the item type
    // is acceptable.
    struct Case {
        uint32_t serial;
        uint8_t vehicleState;
        uint32_t item;
        uint32_t state;
        bool mounted;
    } cases[] = {{40, 2, 0x90001, 0x60014, true},
                 {41, 1, 0x90002, 0x12000B, false},  // summoning: no mount until the item is in use
                 {42, 2, 0xBAD, 0x60006, false},
                 {43, 0, 0x90001, 0x60006, false}};
    for (const Case& c : cases) {
        fixtures::PlayerFields f = AppearingStranger(c.serial);
        f.vehicleState = c.vehicleState;
        f.vehicleItem = c.item;
        Deliver(0x1209, fixtures::PlayerBody(f));
        auto* p = dynamic_cast<CPlayer*>(Find(kHero, c.serial));
        ASSERT_NE(p, nullptr) << c.serial;
        EXPECT_EQ(p->GetNextState().Get(), c.state) << c.serial;
        const bool hasUse = items.uses.count(p) != 0;
        EXPECT_EQ(hasUse, c.vehicleState != 0 && c.item != 0xBAD) << c.serial;
        if (hasUse) {
            EXPECT_EQ(items.uses[p].m_IdentityWord, c.item);
            EXPECT_EQ(items.uses[p].m_UseState, c.vehicleState);
        }
        p->Update();
        EXPECT_EQ(p->GetVehicleModel() != nullptr, c.mounted) << c.serial;
        // Gives the shared model back before the next case could ask for it.
        if (p->GetVehicleModel()) p->DismountVehicle();
    }
    EXPECT_EQ(vehicles, (std::vector<int32_t>{57})) << "race bit 0x100";
    EXPECT_EQ(reports.Count("Invalid Vehicle Item Type!"), 1u);
    // These lambdas refer to locals of this test, so they must not stay in the global hooks after
    // it returns.
    hooks.setVehicleUseItem = nullptr;
    hooks.createVehicleModel = nullptr;
    hooks.destroyVehicleModel = nullptr;
    model.DestroyInstance(vehicle);
}

// A position outside the world (far, or no number) or a direction that is no number never reaches the
// scene's sphere trees: the message is dropped.
TEST_F(EntityAppearanceWorld, PositionsOutsideTheWorldAreDropped) {
    // A ground item can be held here instead of entering the scene, so looking in the graph alone
    // would not prove that its message was dropped.
    CGroundItemBufferManager buffer;
    AddLocalPlayer();
    // Placed before the loop as the target of the relocation messages; its x of 100 and its 70 hit
    // points have to survive them.
    Deliver(0x1202, fixtures::NpcBody(AppearAt(kWolf, 12, 100)));
    NetEntityClass2* wolf = Find(kWolf, 12);
    ASSERT_NE(wolf, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Serials run from 20 to 40: three position fields for six values make 18 rounds, and the
    // direction adds 3 for the values that are not finite. They stay clear of 1, 12 and 99, which
    // are used elsewhere in the test.
    uint32_t id = 20;
    for (float bad : {nan, inf, -inf, 1e12f, 3e38f, -5e6f}) {
        for (int field = 0; field < 4; ++field) {
            if (field == 3 && std::isfinite(bad)) continue;  // a far direction is still a direction
            EntityHeaderFields h = AppearAt(kGuard, id, 100);
            if (field < 3)
                h.pos[field] = bad;
            else
                h.dir[1] = bad;
            Deliver(0x1202, fixtures::NpcBody(h));
            h.type = kWolf;
            Deliver(0x1203, fixtures::MonsterSkillsBody(h, 1, 2, 0, 0, {}, {}));
            h.type = kProp;
            Deliver(0x1208, fixtures::EnvironmentBody(h, 0));
            h.type = kStatue;
            Deliver(0x120C, fixtures::StatueBody(h, 900, 2, 4097));
            h.type = kWolf;
            Deliver(0x120D, fixtures::MonsterBody(h, 1, 2, 3));
            fixtures::PlayerFields stranger = AppearingStranger(id);
            // In the direction round field is 3, and 3 % 3 puts the bad value in x, so players and
            // traps are tested through their position in each round.
            stranger.header.pos[field % 3] = bad;
            Deliver(0x1209, fixtures::PlayerBody(stranger));
            fixtures::TrapFields trap{.type = kTrap, .id = id, .hp = 5, .maxHp = 6};
            trap.pos[field % 3] = bad;
            Deliver(0x120B, fixtures::TrapBody(trap));
            // In the fourth round the bad number goes into the second of the item's further
            // values, so those are checked as well as its position.
            fixtures::GroundItemFields item{.type = 0xB0001, .id = id};
            (field < 3 ? item.pos[field] : item.further[1]) = bad;
            Deliver(0x1201, fixtures::GroundItemBody(item));
            for (uint32_t type : {kGuard, kWolf, kProp, kStatue, kHero, kTrap, 0xB0001u})
                EXPECT_EQ(graph.FindEntity(HalixID2(type, id)), nullptr) << std::hex << type << " " << bad;
            ++id;
        }
        // One bad coordinate, x here and z in the next message, beside acceptable life and mana
        // values of 33 and 4, which must not be applied either.
        Deliver(0x1206, fixtures::PlacedAgainBody(1, kWolf, 12, 33, 4, bad, 9.0f, 40.0f));
        Deliver(0x1206, fixtures::PlacedAgainBody(1, kWolf, 12, 33, 4, 250.0f, 9.0f, bad));
        EXPECT_FLOAT_EQ(wolf->GetScenePosition().x, 100.0f);
        EXPECT_EQ(wolf->GetHP(), 70) << "the whole message is dropped";
    }
    EXPECT_EQ(buffer.GetItemCount(), 0u);
    EXPECT_EQ(buffer.GetDropperCount(), 0u);
    // The same messages with numbers still appear.
    Deliver(0x1202, fixtures::NpcBody(AppearAt(kGuard, 99, 100)));
    EXPECT_NE(Find(kGuard, 99), nullptr);
    Deliver(0x1201, fixtures::GroundItemBody({.type = 0xB0001, .id = 99}));
    // One item in total, whether it is in the buffer or already in the scene; the comparison adds
    // 1 or 0.
    EXPECT_EQ(buffer.GetItemCount() + (graph.FindEntity(HalixID2(0xB0001, 99)) != nullptr), 1u);
}

TEST_F(EntityAppearanceWorld, PlacedAgainMovesAnotherEntityAndSetsItsLifeAndMana) {
    Deliver(0x1202, fixtures::NpcBody(AppearAt(kWolf, 12, 100)));
    NetEntityClass2* wolf = Find(kWolf, 12);
    ASSERT_NE(wolf, nullptr);
    Deliver(0x1206, fixtures::PlacedAgainBody(1, kWolf, 12, 33, 4, 250.0f, 9.0f, 40.0f));
    EXPECT_FLOAT_EQ(wolf->GetScenePosition().x, 250.0f);
    EXPECT_FLOAT_EQ(wolf->GetScenePosition().z, 40.0f);
    // The move target changes along with the position, otherwise the wolf would still be heading
    // for its old place.
    EXPECT_FLOAT_EQ(wolf->GetMoveTarget().x, 250.0f);
    EXPECT_EQ(wolf->GetMoveMode(), 1);
    EXPECT_EQ(wolf->GetHP(), 33);
    EXPECT_EQ(wolf->GetMP(), 4);
    Deliver(0x1206, fixtures::PlacedAgainBody(1, kWolf, 99, 1, 1, 0, 0, 0));  // unknown: nothing
    EXPECT_FLOAT_EQ(wolf->GetScenePosition().x, 250.0f);
}

TEST_F(EntityAppearanceWorld, RelocatingTheLocalPlayerMovesItOnlyToADifferentPosition) {
    AddLocalPlayer();
    int closed = 0;
    // The message boxes and windows above the entities (the shell installs the real closing).
    GetEntityAppearanceServices().closeRelocationBoxes = [&] { ++closed; };
    auto* me = dynamic_cast<NetEntityClass2*>(graph.GetLocalPlayer());
    ASSERT_NE(me, nullptr);
    // A marker away from the player's position: if it still reads 5 after the message, the player
    // was not relocated.
    me->SetMoveTarget(D3DXVECTOR3(5, 5, 5), 0, 0);
    // 0.00005 off in z is below the 0.0001 from which two vectors count as different. Life and
    // mana are set and the boxes closed all the same.
    Deliver(0x1206, fixtures::PlacedAgainBody(0, kHero, 1, 55, 6, 0.0f, 0.0f, 0.00005f));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(me->GetHP(), 55);
    EXPECT_EQ(me->GetMP(), 6);
    EXPECT_FLOAT_EQ(me->GetMoveTarget().x, 5.0f);  // the same place: nothing loaded, nothing moved

    // Boxes close first; the windows 82 and 83 only once the player stands in the new area and a
    // teleport request still waiting is answered.
    CCircumstancesHandler circumstances;
    circumstances.SetTeleportPending(true);
    // The hooks write down where the player stands when they are called, which turns the required
    // order into text that can be compared.
    std::vector<std::string> order;
    GetEntityAppearanceServices().closeRelocationBoxes = [&] {
        ++closed;
        order.push_back("boxes at " + std::to_string(static_cast<int>(me->GetScenePosition().x)));
    };
    GetEntityAppearanceServices().closeRelocationWindows = [&] {
        order.push_back("windows at " + std::to_string(static_cast<int>(me->GetScenePosition().x)) +
                        (circumstances.IsTeleportPending() ? ", teleport pending" : ""));
    };
    const int before = static_cast<int>(me->GetScenePosition().x);
    Deliver(0x1206, fixtures::PlacedAgainBody(0, kHero, 1, 55, 6, 300.0f, 0.0f, 10.0f));
    EXPECT_EQ(closed, 2);
    EXPECT_FLOAT_EQ(me->GetScenePosition().x, 300.0f);
    EXPECT_FLOAT_EQ(me->GetMoveTarget().z, 10.0f);
    // The windows line has no pending suffix: the waiting teleport request is answered before the
    // windows close.
    EXPECT_EQ(order, (std::vector<std::string>{"boxes at " + std::to_string(before), "windows at 300"}));
    EXPECT_FALSE(circumstances.IsTeleportPending());

    // A player in a parts mode goes back to the first mode where that mode is known (feature 146).
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    const std::string oldKey = features.GetVersionKey();
    // The destination repeats the place reached above, so the change of mode is shown not to
    // depend on a real move.
    for (bool on : {false, true}) {
        me->SetPartsMode(2);
        features.SetFeatureForVersions(146, on ? 1 : 0, {0});
        features.SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
        Deliver(0x1206, fixtures::PlacedAgainBody(0, kHero, 1, 55, 6, 300.0f, 0.0f, 10.0f));
        EXPECT_EQ(me->GetPartsMode(), on ? 1 : 2) << on;
    }
    // Feature 146 is still on from the last round, so this checks that mode 0 is left alone and
    // not raised to 1.
    me->SetPartsMode(0);
    Deliver(0x1206, fixtures::PlacedAgainBody(0, kHero, 1, 55, 6, 300.0f, 0.0f, 10.0f));
    EXPECT_EQ(me->GetPartsMode(), 0) << "no parts mode, none set";
    features.SetFeatureForVersions(146, 0, {0});
    features.SetVersionKey(oldKey);
}

TEST_F(EntityAppearanceWorld, ServerMovesFollowTheirKindsStateTable) {
    AddLocalPlayer();
    Deliver(0x1202, fixtures::NpcBody(AppearAt(kWolf, 12, 100)));
    fixtures::PlayerFields walker = AppearingStranger(41);
    // Overrides the stranger's vehicle state 2, so that the player starts on foot.
    walker.vehicleState = 0;
    walker.state = 0x60006;
    Deliver(0x1209, fixtures::PlayerBody(walker));
    NetEntityClass2* wolf = Find(kWolf, 12);
    NetEntityClass2* player = Find(kHero, 41);
    ASSERT_NE(wolf, nullptr);
    ASSERT_NE(player, nullptr);

    // Calls the apply function directly, without bytes or dispatch. The server's position x and
    // the destination are separate numbers, so the checks can tell which of them became the move
    // target.
    auto Move = [](uint32_t type, uint32_t id, uint32_t state, D3DXVECTOR3 destination, float x = 120) {
        EntityMoveInfo m;
        m.m_Entity = HalixID2(type, id);
        m.m_Target = HalixID2(kWolf, 12);
        m.m_Position = D3DXVECTOR3(x, 0, 0);
        m.m_Destination = destination;
        m.m_MoveState = StateID(state);
        m.m_nMoveMode = 2;
        m.m_fHeading = 1.25f;
        ApplyEntityMoveInfo(m);
    };
    const StateID stateBefore = wolf->GetNetworkState();
    const D3DXVECTOR3 serverBefore = wolf->GetServerPosition();
    Move(kWolf, 12, 0x60007, {500, 0, 0});  // unknown to the monster table: nothing changes
    EXPECT_EQ(wolf->GetNetworkState(), stateBefore);
    EXPECT_FLOAT_EQ(wolf->GetServerPosition().x, serverBefore.x);

    // For a monster the state 0x60006 is translated to 0x50002. The move target becomes the server
    // position 120 and the destination 500 is ignored.
    Move(kWolf, 12, 0x60006, {500, 0, 0});  // stand: steered to the server position
    EXPECT_EQ(wolf->GetNetworkState().Get(), 0x50002u);
    EXPECT_FLOAT_EQ(wolf->GetMoveTarget().x, 120.0f);
    EXPECT_FLOAT_EQ(wolf->GetServerPosition().x, 120.0f);
    EXPECT_FLOAT_EQ(wolf->GetFacingTarget().y, 1.25f);

    // 125 is 5 away from the move target 120, so the target stays. The next message is 80 away and
    // steers the wolf to 500.
    Move(kWolf, 12, 0x60001, {500, 0, 0}, 125);  // within reach of its move target: not steered
    EXPECT_FLOAT_EQ(wolf->GetMoveTarget().x, 120.0f);
    Move(kWolf, 12, 0x60001, {500, 0, 0}, 200);  // walk: steered to the destination
    EXPECT_EQ(wolf->GetNetworkState().Get(), 0x60001u);
    EXPECT_FLOAT_EQ(wolf->GetMoveTarget().x, 500.0f);

    // The state 0x60007 that the wolf's table refused is known for players, where it also sets the
    // run flag; the walk state 0x60001 clears it again.
    Move(kHero, 41, 0x60007, {800, 0, 0});  // a player runs
    EXPECT_EQ(player->GetNetworkState().Get(), 0x60007u);
    EXPECT_EQ(player->GetRunFlag(), 1);
    EXPECT_FLOAT_EQ(player->GetMoveTarget().x, 800.0f);
    EXPECT_EQ(player->GetMoveMode(), 2);
    EXPECT_EQ(player->GetServerTarget(), HalixID2(kWolf, 12));
    Move(kHero, 41, 0x60001, {800, 0, 0});
    EXPECT_EQ(player->GetRunFlag(), 0);

    Move(kHero, 1, 0x60001, {900, 0, 0});  // the local player moves itself
    EXPECT_FLOAT_EQ(graph.GetLocalPlayer()->GetScenePosition().x, 0.0f);
}

TEST_F(EntityAppearanceWorld, StatUpdateLowersLifeAndSetsMaximumMana) {
    Deliver(0x1202, fixtures::NpcBody(AppearAt(kWolf, 12, 100)));
    NetEntityClass2* wolf = Find(kWolf, 12);
    ASSERT_NE(wolf, nullptr);
    // 12 bytes of key, 16-bit word and padding, then 50 more: the life value sits at offset 12 +
    // 26 = 38 and the maximum mana at 38 + 4 + 2 = 44, in a body of 62 bytes.
    ByteWriter body;
    body.U32(kWolf).U32(12).U16(5).Zeros(2);
    body.Zeros(26).I32(50).Zeros(2).I32(400).Zeros(14);
    ApplyCharacterStatUpdate(body.Bytes().data(), body.Size());
    EXPECT_EQ(wolf->GetHP(), 50);
    EXPECT_EQ(wolf->GetMaxMP(), 400);

    // The local player's update also keeps its 16-bit word: the stat points left.
    AddLocalPlayer();
    auto* me = dynamic_cast<NetEntityClass2*>(graph.GetLocalPlayer());
    ASSERT_NE(me, nullptr);
    ASSERT_NE(me->GetStats(), nullptr);
    ByteWriter mine;
    // The same layout with the local player's key. Its word is 7 where the wolf's body has 5, so
    // the last check can tell whose value was kept.
    mine.U32(kHero).U32(1).U16(7).Zeros(2);
    mine.Zeros(26).I32(500).Zeros(2).I32(300).Zeros(14);
    ApplyCharacterStatUpdate(mine.Bytes().data(), mine.Size());
    EXPECT_EQ(me->GetStats()->m_StatPoints, 7);
    ApplyCharacterStatUpdate(body.Bytes().data(), body.Size());  // another entity's: not the player's points
    EXPECT_EQ(me->GetStats()->m_StatPoints, 7);
}

// Runs without the fixture, so it has to reset the services itself and put the old text table
// pointer back before the local table goes out of scope.
TEST(GroundItemNameTest, MoneyTakesItsTextAndItemsTheirTemplateName) {
    CTextTable table("nodata");
    testsupport::AddText(table, 205, "Gold");
    CTextTable* saved = g_pTextTable;
    g_pTextTable = &table;
    // The item table's names (the client manager installs the real lookup).
    GetEntityAppearanceServices().itemName = [](uint32_t type) {
        return type == 0x10020 ? std::string("Short sword") : std::string();
    };
    GroundItemAppearance money;
    // Type 0xB0000 is money and takes text 205, while 0xB0001 below carries an item type whose
    // name is looked up.
    money.m_ID = HalixID2(0xB0000, 1);
    GroundItemAppearance sword;
    sword.m_ID = HalixID2(0xB0001, 2);
    sword.m_ItemType = 0x10020;
    // A copy of the sword with a type the lookup does not know: the result is an empty name, not a
    // placeholder.
    GroundItemAppearance unknown = sword;
    unknown.m_ItemType = 0x10021;
    EXPECT_EQ(GroundItemName(money), "Gold");
    EXPECT_EQ(GroundItemName(sword), "Short sword");
    EXPECT_EQ(GroundItemName(unknown), "");
    GetEntityAppearanceServices() = EntityAppearanceServices();
    g_pTextTable = saved;
}

}  // namespace
