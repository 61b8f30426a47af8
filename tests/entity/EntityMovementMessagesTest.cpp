/*
 * These tests put message bodies through EntityDispatch and compare what the handlers did with
 * lists of expected call strings. Incoming messages go through Deliver; the calls land in the fake
 * link and the state messages in one receiver, and Take joins and empties both after each step.
 * The report tests at the end run the other way: Write serialises a mover and the bytes are
 * compared with a body built by the fixtures. Which branch a handler takes depends mainly on
 * link.local, link.scene and the link's flags, so the tests change those between deliveries, and
 * later steps in a test build on earlier ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "entity/EntityDispatch.h"
#include "fixtures/EntityMovementBuilders.h"
#include "net/CEntityMessageRouter.h"
#include "net/CPendingProtocolList.h"
#include "net/FakeNetEntityLink.h"
#include "support/BugReportScope.h"

namespace entity_movement_messages_test {

using fixtures::MoveFields;
using fixtures::ReportFields;
using nettest::KeyText;
using Calls = std::vector<std::string>;

// Each key is a type and an id, shown in the expected strings as hex type and decimal id, e.g.
// 30101:1. The ids all differ, so a lookup by id alone finds one entity.
constexpr HalixID2 kMe{0x30101, 1};
constexpr HalixID2 kOther{0x30201, 2};
constexpr HalixID2 kWolf{0x40001, 50};
constexpr HalixID2 kLoot{0xB0001, 60};
constexpr HalixID2 kBox{0x310001, 70};

// GoogleTest builds a new fixture for each test, so changes to link, pending or the receiver last
// for one test but carry over between the deliveries inside it.
class EntityMovementMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        link.Add(kMe, "Me");
        link.Add(kOther, "Other");
        link.Add(kWolf, "Wolf");
        link.Add(kLoot);
        link.Add(kBox);
        // Handlers treat messages for this key differently from the rest. Tests set it to an empty
        // HalixID2 to stand for having no local player.
        link.local = kMe;
        // One receiver answers for any key, even one the link does not hold, and takes on the key
        // last asked for. The recorded line therefore shows the key the handler used, as in "State
        // 30777:2 110002".
        router.SetFinder([this](const HalixID2& key) -> EntityMessageReceiver* {
            receiver.key = key;
            return &receiver;
        });
    }

    // The link's calls, then the state messages.
    Calls Take() {
        // State messages come after the link's calls whatever their real order, so expected lists
        // put the "State" lines last and say nothing about how the two kinds interleave.
        Calls out = link.Take();
        for (std::string& m : receiver.got) out.push_back(std::move(m));
        receiver.got.clear();
        return out;
    }

    // Only records: a state message does not change the entity's state in link.scene, so a test
    // that needs a certain state has to set it there.
    struct Receiver : EntityMessageReceiver {
        HalixID2 key;
        Calls got;
        int ProcessEvent(int, EntityMessage* m) override {
            char line[64];
            std::snprintf(line, sizeof(line), "State %s %X", KeyText(key).c_str(), m->m_Data.Get());
            got.push_back(line);
            return 0;
        }
    } receiver;
    // Declared before router, whose constructor takes it; members are built in declaration order
    // and destroyed in reverse.
    EntityMessagePool messagePool{4};
    CEntityMessageRouter router{messagePool};
    CPendingProtocolList pending;
    nettest::FakeNetEntityLink link;
    nettest::EntityDispatch dispatch;
};

// The heights 1 and 2 differ from each other and from the fake's ground height of 7.5, so an
// expected call shows where each height came from. Mode 5 and heading 0.25 turn up in the 0x1212
// calls for others, while 0x1205 gives mode 0 and a heading worked out from the two points.
MoveFields Move(const HalixID2& key, float x, float z, float tx, float tz) {
    MoveFields f;
    f.type = key.m_Type;
    f.id = key.m_ID;
    f.state = 0x20003;
    f.position[0] = x;
    f.position[1] = 1.0f;
    f.position[2] = z;
    f.target[0] = tx;
    f.target[1] = 2.0f;
    f.target[2] = tz;
    f.targetType = kWolf.m_Type;
    f.targetId = kWolf.m_ID;
    f.mode = 5;
    f.heading = 0.25f;
    return f;
}

TEST_F(EntityMovementMessagesTest, MovesCorrectLocalPlayerAndHandOthersOnGrounded) {
    // The x difference comes first, so the angle is measured from the z axis: atan2(-3, -4) is
    // about -2.498.
    const float heading = std::atan2(10.0f - 13.0f, 20.0f - 24.0f);  // towards position - target
    // For others the position is put on the ground (1 becomes 7.5) while the target keeps its
    // height of 2. A move shorter than one unit, such as the 0.71 from (10, 20) to (10.5, 20.5),
    // gets heading 0 instead of a computed one. State 0x20003 prints as 131075.
    struct Case {
        const char* what;
        uint16_t id;
        std::string body;
        Calls calls;
    } cases[] = {
        {"0x1205 of the local player",
         0x1205,
         fixtures::MoveBody(Move(kMe, 10, 20, 30, 40)),
         {"SetLocalPosition 10 1 20", "SetCorrectionFlag 0", "SetCorrectionValue 0"}},
        {"0x1212 of the local player",
         0x1212,
         fixtures::CorrectionBody(Move(kMe, 10, 20, 30, 40)),
         {"SetLocalPosition 10 1 20", "SetHeadingRecord 30101:1 0.25", "SetCorrectionFlag 1"}},
        {"0x1205 of another",
         0x1205,
         fixtures::MoveBody(Move(kOther, 10, 20, 13, 24)),
         {"MoveEntity 30201:2 target 40001:50 state 131075 at 10 7.5 20 to 13 2 24 mode 0 heading " +
          nettest::FloatText(heading)}},
        {"0x1205 within a unit",
         0x1205,
         fixtures::MoveBody(Move(kOther, 10, 20, 10.5f, 20.5f)),
         {"MoveEntity 30201:2 target 40001:50 state 131075 at 10 7.5 20 to 10.5 2 20.5 mode 0 heading 0"}},
        {"0x1212 of another",
         0x1212,
         fixtures::CorrectionBody(Move(kWolf, 1, 2, 3, 4)),
         {"MoveEntity 40001:50 target 40001:50 state 131075 at 1 7.5 2 to 3 2 4 mode 5 heading 0.25"}},
        {"0x1205 of a missing entity",
         0x1205,
         fixtures::MoveBody(Move(HalixID2(0x40001, 99), 1, 2, 3, 4)),
         {}},
        {"0x1210 turns another",
         0x1210,
         fixtures::TurnBody(kWolf.m_Type, kWolf.m_ID, 1.5f),
         {"SetHeadingRecord 40001:50 1.5"}},
        {"0x1210 turns the local player",
         0x1210,
         fixtures::TurnBody(kMe.m_Type, kMe.m_ID, -1.0f),
         {"SetHeadingRecord 30101:1 -1"}},
        {"0x1210 of a missing entity", 0x1210, fixtures::TurnBody(0x40001, 99, 1.0f), {}},
    };
    for (const Case& c : cases) {
        dispatch.Deliver(c.id, c.body);
        EXPECT_EQ(Take(), c.calls) << c.what;
    }

    // Positions outside the world (far, or no numbers) never reach the scene.
    dispatch.Deliver(0x1205, fixtures::MoveBody(Move(kWolf, NAN, 2, 3, 4)));
    // Only the target is bad here, so this shows that the target is checked as well as the
    // position.
    dispatch.Deliver(0x1212, fixtures::CorrectionBody(Move(kMe, 1, 2, 3, INFINITY)));
    dispatch.Deliver(0x1E0D, fixtures::PlaceBody(kWolf.m_Type, kWolf.m_ID, 1, NAN, 2));
    dispatch.Deliver(0x1205, fixtures::MoveBody(Move(kWolf, 1e12f, 2, 3, 4)));
    // -3e38 is still a finite float, so a test for NaN and infinity alone would let it through;
    // the range has to be checked too.
    dispatch.Deliver(0x1212, fixtures::CorrectionBody(Move(kMe, 1, 2, -3e38f, 4)));
    dispatch.Deliver(0x1E0D, fixtures::PlaceBody(kWolf.m_Type, kWolf.m_ID, 1, 2, 5e6f));
    // From here on the coordinates are fine, and the message is dropped first because the entity
    // is dead and then because the game frame is absent.
    link.scene[kOther].dead = true;
    dispatch.Deliver(0x1205, fixtures::MoveBody(Move(kOther, 1, 2, 3, 4)));
    link.gameFrame = false;
    dispatch.Deliver(0x1205, fixtures::MoveBody(Move(kWolf, 1, 2, 3, 4)));
    dispatch.Deliver(0x1210, fixtures::TurnBody(kWolf.m_Type, kWolf.m_ID, 1.0f));
    // One check covers every delivery since the loop, so a single call from any of them fails it.
    EXPECT_TRUE(Take().empty());
}

TEST_F(EntityMovementMessagesTest, RemovalAndPickUp) {
    // With the wolf as the target, its removal also clears the targets; the two removals after it
    // do not.
    link.target = kWolf;
    dispatch.Deliver(0x1204, fixtures::KeyBody(kWolf.m_Type, kWolf.m_ID));
    EXPECT_EQ(Take(), (Calls{"ClearTargets", "RemoveGroundItem 40001:50", "DeleteNetEntity 40001:50"}));
    // A player is found by serial id and deleted under its own key; an unknown one by the key received.
    dispatch.Deliver(0x1204, fixtures::KeyBody(0x30999, kOther.m_ID));
    // The ground item is removed under the key as received, while the entity is deleted under the
    // key found through serial id 2.
    EXPECT_EQ(Take(), (Calls{"RemoveGroundItem 30999:2", "DeleteNetEntity 30201:2"}));
    dispatch.Deliver(0x1204, fixtures::KeyBody(0x30101, 77));
    EXPECT_EQ(Take(), (Calls{"RemoveGroundItem 30101:77", "DeleteNetEntity 30101:77"}));

    // Added again because the 0x30999 message above had it deleted, and the seated case below
    // needs it in the scene.
    link.Add(kOther, "Other");
    link.target = kLoot;
    dispatch.Deliver(0x1505, fixtures::PickUpBody(kMe.m_Type, kMe.m_ID, kLoot.m_Type, kLoot.m_ID));
    // Only the local player's own pick-up clears the pending item request. The picker's state
    // message uses the player's key, not the item's.
    EXPECT_EQ(Take(), (Calls{"ClearItemRequestPending", "ClearTargets", "RemoveGroundItem B0001:60",
                             "DeleteNetEntity B0001:60", "State 30101:1 110001"}));
    link.scene[kOther].state = StateID(0xD0001);  // seated: no pick-up state
    // Item 61 was never added to the link, yet it is still removed and deleted under the key
    // received.
    dispatch.Deliver(0x1505, fixtures::PickUpBody(kOther.m_Type, kOther.m_ID, 0xB0001, 61));
    EXPECT_EQ(Take(), (Calls{"RemoveGroundItem B0001:61", "DeleteNetEntity B0001:61"}));

    // Unknown keys still led to calls above, so the silence here comes from the missing local
    // player and not from the wolf being gone already.
    link.local = HalixID2();
    dispatch.Deliver(0x1204, fixtures::KeyBody(kWolf.m_Type, kWolf.m_ID));
    dispatch.Deliver(0x1505, fixtures::PickUpBody(kOther.m_Type, kOther.m_ID, 0xB0001, 61));
    EXPECT_TRUE(Take().empty());
}

TEST_F(EntityMovementMessagesTest, SitStandExchangeAndBoxStates) {
    struct Case {
        const char* what;
        // Applies to kOther alone, even in cases about the local player or a box, whose own states
        // stay as the fixture left them.
        uint32_t otherState;
        uint16_t id;
        std::string body;
        // The local player's standing flag is set even when no state message follows, as in "local
        // stands while up". The exchange step uses the key received, 30777:2, and not the key the
        // scene holds for id 2.
        Calls calls;
    } cases[] = {
        {"local sits",
         0x10001,
         0x1803,
         fixtures::KeyBody(kMe.m_Type, kMe.m_ID),
         {"SetStandingFlag 0", "State 30101:1 D0001"}},
        {"seated other sits again", 0xD0002, 0x1803, fixtures::KeyBody(kOther.m_Type, kOther.m_ID), {}},
        {"seated other stands",
         0xD0002,
         0x1805,
         fixtures::KeyBody(kOther.m_Type, kOther.m_ID),
         {"State 30201:2 D0003"}},
        {"already standing up", 0xD0003, 0x1805, fixtures::KeyBody(kOther.m_Type, kOther.m_ID), {}},
        {"local stands while up",
         0x10001,
         0x1805,
         fixtures::KeyBody(kMe.m_Type, kMe.m_ID),
         {"SetStandingFlag 1"}},
        {"a monster cannot sit", 0x10001, 0x1803, fixtures::KeyBody(kWolf.m_Type, kWolf.m_ID), {}},
        {"exchange step of another",
         0x10001,
         0x1408,
         fixtures::ExchangePlayerBody(0x30777, kOther.m_ID),
         {"State 30777:2 110002"}},
        {"box opens",
         0x10001,
         0x140A,
         fixtures::BoxOpenBody(kBox.m_Type, kBox.m_ID),
         {"PlayBoxOpeningEffect 310001:70", "State 310001:70 D0001"}},
        {"box closes",
         0x10001,
         0x140C,
         fixtures::KeyBody(kBox.m_Type, kBox.m_ID),
         {"CloseWindow 39", "State 310001:70 D0003"}},
        {"a box of another kind", 0x10001, 0x140A, fixtures::BoxOpenBody(kWolf.m_Type, kWolf.m_ID), {}},
    };
    for (const Case& c : cases) {
        // Set before every delivery, so no case depends on the state used by the one before.
        link.scene[kOther].state = StateID(c.otherState);
        dispatch.Deliver(c.id, c.body);
        EXPECT_EQ(Take(), c.calls) << c.what;
    }

    // The exchange request waits until its reply, or the local player's step, arrives.
    pending.AddPending(0x1407);
    // Another player's step must leave the request pending; only the local player's step or the
    // 0x1407 reply ends it.
    dispatch.Deliver(0x1408, fixtures::ExchangePlayerBody(kOther.m_Type, kOther.m_ID));
    EXPECT_TRUE(pending.IsPending(0x1407));
    dispatch.Deliver(0x1408, fixtures::ExchangePlayerBody(kMe.m_Type, kMe.m_ID));
    EXPECT_FALSE(pending.IsPending(0x1407));
    // The step above cleared the entry, so it is added again to test the reply by itself.
    pending.AddPending(0x1407);
    dispatch.Deliver(0x1407, std::string(9, '\x42'));
    EXPECT_FALSE(pending.IsPending(0x1407));
    // One state from each of the three deliveries, in order: the reply also puts the local player
    // in state 110002.
    EXPECT_EQ(Take(), (Calls{"State 30201:2 110002", "State 30101:1 110002", "State 30101:1 110002"}));

    link.gameDocument = false;
    dispatch.Deliver(0x1803, fixtures::KeyBody(kMe.m_Type, kMe.m_ID));
    EXPECT_TRUE(Take().empty());
}

TEST_F(EntityMovementMessagesTest, PlacementTeleportsTheLocalPlayerAndGroundsOthers) {
    // The received height of 900 is replaced by the ground height 7.5, whereas the local player
    // below is teleported to exactly the height received.
    dispatch.Deliver(0x1E0D, fixtures::PlaceBody(kWolf.m_Type, kWolf.m_ID, 100, 900, 200));
    EXPECT_EQ(Take(),
              (Calls{"SetMoveTarget 40001:50 100 7.5 200 0 1", "SetEntityPosition 40001:50 100 7.5 200"}));
    dispatch.Deliver(0x1E0D, fixtures::PlaceBody(kMe.m_Type, kMe.m_ID, 5, 6, 7));
    EXPECT_EQ(Take(), Calls{"TeleportLocalPlayer 5 6 7"});
    // Stays on for the rest of the test and adds one call after the teleport.
    link.features.insert(192);
    dispatch.Deliver(0x1E0D, fixtures::PlaceBody(kMe.m_Type, kMe.m_ID, 5, 6, 7));
    EXPECT_EQ(Take(), (Calls{"TeleportLocalPlayer 5 6 7", "ReshowAutoCheckPage"}));
    dispatch.Deliver(0x1E0D, fixtures::PlaceBody(0x40001, 99, 5, 6, 7));
    EXPECT_TRUE(Take().empty());
}

TEST_F(EntityMovementMessagesTest, LifeManaIsAppliedAsItCameAndNegativesAreReported) {
    testsupport::BugReportScope reports;
    // The current values 80 and 20 go out together in ApplyLifeMana, and the maxima 100 and 30 in
    // calls of their own.
    dispatch.Deliver(0x1806, fixtures::LifeManaBody(9, kWolf.m_Type, kWolf.m_ID, 80, 100, 20, 30));
    EXPECT_EQ(reports.reporter.GetReportCount(), 0);
    EXPECT_EQ(Take(),
              (Calls{"ApplyLifeMana 40001:50 2 9 80 20", "SetMaxHP 40001:50 100", "SetMaxMP 40001:50 30"}));
    // A negative value is reported once but still applied unchanged, so SetMaxHP receives -1.
    dispatch.Deliver(0x1806, fixtures::LifeManaBody(10, kWolf.m_Type, kWolf.m_ID, 80, -1, 20, 30));
    EXPECT_EQ(reports.reporter.GetReportCount(), 1);
    EXPECT_EQ(Take(),
              (Calls{"ApplyLifeMana 40001:50 2 10 80 20", "SetMaxHP 40001:50 -1", "SetMaxMP 40001:50 30"}));
    link.scene[kWolf].dead = true;
    // Two negative values, yet the report count stays at 1: the dead entity is turned away before
    // the values are looked at.
    dispatch.Deliver(0x1806, fixtures::LifeManaBody(11, kWolf.m_Type, kWolf.m_ID, -5, -1, 20, 30));
    dispatch.Deliver(0x1806, fixtures::LifeManaBody(11, 0x40001, 99, 1, 1, 1, 1));
    EXPECT_EQ(reports.reporter.GetReportCount(), 1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(EntityMovementMessagesTest, StatusAndStatMessages) {
    std::string block(50, '\0');
    // Neighbouring bytes differ, so a block copied from the wrong offset or cut short does not
    // match.
    for (int i = 0; i < 50; ++i) block[i] = static_cast<char>('A' + i % 26);
    // The hide and show cases start from this value: hiding sets bit 0x80, making 0x05 into 0x85
    // (133), and showing clears it, leaving 5. The display flags case before them sends 65 and
    // does not alter the stored 0x05.
    link.displayFlags = {{2, 0x05}};
    // Several results are reshaped from the body. A count of 1234 is passed on as 34, its
    // remainder by 100. The item pet's 0x2233 and 0x44 are joined as 0x442233, which is 4465203.
    // PvP mode 0 is passed on as 1 with both other values 0.
    struct Case {
        const char* what;
        uint16_t id;
        std::string body;
        // A non-zero result code stops the handler before it changes anything; for 0x1816 the code
        // is also printed as a notice. In the other player's class change the key is changed
        // first, since the effect is played on the new key.
        Calls calls;
    } cases[] = {
        {"stat block", 0x1801, block, {"ApplyStatBlock " + block}},
        {"stat block, experience and money",
         0x1309,
         fixtures::StatExperienceBody(block, 42.5f, 7, 1),
         {"SetExperience 42.5", "SetMoney 7 1", "ApplyStatBlock " + block}},
        {"class change",
         0x180B,
         fixtures::ClassChangeBody(0, 0x30102, block),
         {"ChangeLocalClass 196866", "ApplyStatBlock " + block}},
        {"class change refused", 0x180B, fixtures::ClassChangeBody(3, 0x30102, block), {}},
        {"experience and count",
         0x1809,
         fixtures::ExperienceCountBody(3.25f, 1234),
         {"SetExperience 3.25", "SetCount 34"}},
        {"experience and money",
         0x1816,
         fixtures::ExperienceMoneyBody(0, 9.5f, 100, 2),
         {"SetExperience 9.5", "SetMoney 100 2", "PlayEtcEffect 30101:1 5 72"}},
        {"experience and money refused",
         0x1816,
         fixtures::ExperienceMoneyBody(4, 9.5f, 100, 2),
         {"PrintServerNotice 4"}},
        {"stat points", 0x1B0D, fixtures::PointsBody(0, 513), {"SetStatPoints 513"}},
        {"skill points", 0x1B0E, fixtures::PointsBody(0, 12), {"SetSkillPoints 12"}},
        {"points refused", 0x1B0E, fixtures::PointsBody(1, 12), {}},
        {"another's target",
         0x130B,
         fixtures::TargetChangeBody(kWolf.m_Type, kWolf.m_ID, kMe.m_Type, kMe.m_ID),
         {"ChangeTarget 40001:50 30101:1"}},
        {"the local player's target stays",
         0x130B,
         fixtures::TargetChangeBody(kMe.m_Type, kMe.m_ID, kWolf.m_Type, kWolf.m_ID),
         {}},
        {"another's class",
         0x180C,
         fixtures::OtherClassChangeBody(0, kOther.m_Type, kOther.m_ID, 0x30202),
         {"ChangeEntityKey 30201:2 30202:2", "PlayEtcEffect 30202:2 3 64",
          "ReplacePartyMemberKey 30201:2 30202:2"}},
        {"display flags", 0x180F, fixtures::PlayerByteBody(2, 0x41), {"SetDisplayFlags 2 65"}},
        {"hide", 0x1B1F, fixtures::PlayerByteBody(2, 1), {"SetDisplayFlags 2 133"}},
        {"show", 0x1B1F, fixtures::PlayerByteBody(2, 0), {"SetDisplayFlags 2 5"}},
        {"hide an absent player", 0x1B1F, fixtures::PlayerByteBody(3, 1), {}},
        {"PvP mode 3", 0x1E0E, fixtures::PlayerByteBody(2, 3), {"SetPkState 2 1000 3 268435455"}},
        {"PvP mode off", 0x1E0E, fixtures::PlayerByteBody(2, 0), {"SetPkState 2 0 1 0"}},
        {"item pet",
         0x120E,
         fixtures::ItemPetBody(2, 0x1111, 0x2233, 0x44),
         {"UpdateItemPet 2 4369 4465203"}},
        {"ignored", 0x120A, std::string(20, '\x7F'), {}},
    };
    for (const Case& c : cases) {
        dispatch.Deliver(c.id, c.body);
        EXPECT_EQ(Take(), c.calls) << c.what;
    }

    link.local = HalixID2();
    // These messages act on the local player, so with an empty local key none of them may make a
    // call.
    for (uint16_t id : {0x1801, 0x1309, 0x1809, 0x1816, 0x1B0D})
        dispatch.Deliver(id, fixtures::StatExperienceBody(block, 1.0f, 1, 1));
    EXPECT_TRUE(Take().empty());
}

// Adds two movers that differ only in their key, so a report missing for the second one can be put
// down to its not being the local player.
class MovementReportTest : public EntityMovementMessagesTest {
protected:
    void SetUp() override {
        EntityMovementMessagesTest::SetUp();
        MoverReport m;
        m.key = kMe;
        m.state = 0x20003;
        m.position[0] = 100;
        m.position[1] = 5;
        m.position[2] = 200;
        // The target lies 3 and 4 units from the position, a distance of exactly 5, which gives
        // the mode 2 test the direction 3/5, 4/5.
        m.moveTarget[0] = 103;
        m.moveTarget[1] = 5;
        m.moveTarget[2] = 204;
        m.targetPair = kWolf;
        m.moveMode = 0;
        m.facing = 0.75f;
        link.movers[&me] = m;
        m.key = kOther;
        link.movers[&other] = m;
    }
    // Mirrors the mover made in SetUp; the two must change together. Only the mode is a parameter.
    ReportFields Expected(int32_t mode) const {
        ReportFields f;
        f.state = 0x20003;
        f.position[0] = 100;
        f.position[1] = 5;
        f.position[2] = 200;
        f.target[0] = 103;
        f.target[1] = 5;
        f.target[2] = 204;
        f.pairType = kWolf.m_Type;
        f.pairId = kWolf.m_ID;
        f.mode = mode;
        f.facing = 0.75f;
        return f;
    }
    // Used only for their addresses, which are the payload pointers given to Write and the keys of
    // link.movers.
    int me = 0;
    int other = 0;
    std::string sent;
};

TEST_F(MovementReportTest, ReportsOfTheLocalPlayerAreByteExact) {
    ASSERT_EQ(dispatch.Write(0x1207, &me, sent), 0);
    EXPECT_EQ(sent, fixtures::MoveReportBody(Expected(0)));

    // A stored mode of 0 goes out as 1 and is kept.
    ASSERT_EQ(dispatch.Write(0x1211, &me, sent), 0);
    EXPECT_EQ(sent, fixtures::MoveReport1211Body(Expected(1)));
    EXPECT_EQ(link.movers[&me].moveMode, 1);
    // Nothing was taken since the test began, so this also shows that writing 0x1207 stored no
    // mode.
    EXPECT_EQ(Take(), Calls{"StoreMoveMode 1"});

    // Mode 2 reports a point 800 units along the move, on the ground.
    link.movers[&me].moveMode = 2;
    ReportFields far = Expected(2);
    // Gives about 580 for x and 840 for z. The bodies are compared byte by byte, so even the
    // rounding of these float steps matters.
    far.target[0] = 100 + 3.0f / 5.0f * 800.0f;
    far.target[1] = 7.5f;
    far.target[2] = 200 + 4.0f / 5.0f * 800.0f;
    ASSERT_EQ(dispatch.Write(0x1211, &me, sent), 0);
    EXPECT_EQ(sent, fixtures::MoveReport1211Body(far));

    ASSERT_EQ(dispatch.Write(0x120F, &me, sent), 0);
    EXPECT_EQ(sent, fixtures::HeadingBody(0.75f));
    EXPECT_EQ(link.lastHeading, 0.75f);
    // The first write left 0.75 as the last heading, so this one succeeds with an empty body.
    ASSERT_EQ(dispatch.Write(0x120F, &me, sent), 0);
    EXPECT_EQ(sent, "");  // the heading did not change
}

TEST_F(MovementReportTest, NoReportForOthersAndNoDirectionlessTarget) {
    // Result 0 with an empty body means there is nothing to report. Write returns -1 for an
    // unregistered id, and it clears the string first, so neither case can be mistaken for this
    // one.
    for (uint16_t id : {0x1207, 0x1211, 0x120F}) {
        EXPECT_EQ(dispatch.Write(id, &other, sent), 0);
        EXPECT_EQ(sent, "") << std::hex << id;
        EXPECT_EQ(dispatch.Write(id, nullptr, sent), 0);
        EXPECT_EQ(sent, "") << std::hex << id;
    }
    link.local = HalixID2();
    EXPECT_EQ(dispatch.Write(0x1207, &me, sent), 0);
    EXPECT_EQ(sent, "");
    link.local = kMe;

    // A mode-2 target on the player itself has no direction: it goes out as it stands, never as NaN.
    MoverReport& m = link.movers[&me];
    m.moveMode = 2;
    // Makes the length of the move zero, where dividing by it would give 0/0. The target also
    // keeps its height of 5 instead of moving to the ground at 7.5.
    std::copy(m.position, m.position + 3, m.moveTarget);
    ReportFields still = Expected(2);
    std::copy(still.position, still.position + 3, still.target);
    ASSERT_EQ(dispatch.Write(0x1211, &me, sent), 0);
    EXPECT_EQ(sent, fixtures::MoveReport1211Body(still));
}

}  // namespace entity_movement_messages_test
