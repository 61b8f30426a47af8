/*
 * Follows a skill use from UseSkill down to the bytes handed to the send hook, and back through
 * the server's answer. The fixture writes small tables, puts a player and a monster in a flat
 * world, and records sent messages, chat lines, voices and opened windows. A targeted use is
 * queued by UseSkill, sent by ProcessRequestQueue and then stays pending until an answer or a
 * timeout ends it; toggles, ground clicks and item skills are sent without that queue step. Tests
 * move the world clock by hand, so locks and timeouts are reached with Advance followed by Update.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/HalixMonsterClass.h"
#include "entity/NetEntityStateHooks.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/SkillTableWriter.h"
#include "fixtures/TableWriter.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/PlayerItemHooks.h"
#include "item/SkillTables.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillRequestHooks.h"
#include "skill/SkillSlotHooks.h"
#include "skill/SkillUseMessages.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "tables/CTextTable.h"

using testsupport::TableRecordBuilder;
using testsupport::TempDir;
using testsupport::items::WriteRecords;
using testsupport::skills::SetLevel;
using testsupport::skills::SkillFields;
using testsupport::skills::SkillLevelFields;
using testsupport::skills::SkillLevelRecord;
using testsupport::skills::SkillRecord;

namespace {

constexpr uint16_t kStrike = 120;    // kind 8, target mode 2, range 400, mana 10
constexpr uint16_t kAura = 121;      // kind 5 (toggle), no target
constexpr uint16_t kRain = 122;      // kind 16, ground area (0x80000003), range 900, radius 150
constexpr uint16_t kBlessing = 123;  // kind 16, target mode 1: beneficial, takes an entity
constexpr uint16_t kNova = 124;      // kind 16, no target

class RequestPlayer : public CPlayer {
public:
    // The serial becomes the target number in request bodies: the fixture passes 7, so a use aimed
    // at the player carries 7 at offset 3.
    explicit RequestPlayer(uint32_t serial) {
        m_ID = HalixID2(0x30000, serial);
        m_Position = D3DXVECTOR3(1000.0f, testsupport::FlatGround::kGround, 1000.0f);
    }
};

class RequestMonster : public HalixMonsterClass {
public:
    RequestMonster() {
        HalixID2 id(0x40001, 900);
        // Stands 100 units from the player along x, well inside kStrike's range of 400. Its serial
        // 900 is the target number expected in the bodies.
        D3DXVECTOR3 position(1100.0f, testsupport::FlatGround::kGround, 1000.0f), rotation(0, 0, 0),
            scale(1, 1, 1);
        Setup(&id, "boar", &position, &rotation, &scale, 0, StateID(0x60006));
    }
};

// One message as it reached the send hook. The body is a copy, so it can still be compared after
// the sender's buffer is gone.
struct Sent {
    uint16_t id;
    std::vector<uint8_t> body;
};

// The local player in a flat world with its skill manager and item slots as the client makes them;
// what it sends goes to the send seam.
class SkillUseRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetClientLogToStderr(false);
        InstallSkillSlotHooks();
        InstallPlayerItemHooks();
        // Tables are loaded before any skill is learned, and both entities join the graph before
        // the player's id becomes the local key.
        WriteTables();
        player = std::make_unique<RequestPlayer>(7);
        monster = std::make_unique<RequestMonster>();
        world.graph.AddEntity(player.get());
        world.graph.AddEntity(monster.get());
        world.graph.SetLocalPlayerKey(player->GetID());
        skills = player->GetSkillSlotManager();
        // A fatal failure here leaves SetUp and gtest then skips the test body, so no test runs
        // with a null manager. TearDown still runs.
        ASSERT_NE(skills, nullptr);
        for (uint16_t id : {kStrike, kAura, kRain, kBlessing, kNova}) Learn(id);
        GetNetEntityStateHooks().send = [this](uint16_t id, const void* payload) {
            // The hook gets a bare pointer, so the length has to come from the message id: 20
            // bytes for 0x1602, 52 for 0x160A. Another id is recorded with an empty body.
            const size_t size = id == 0x1602 ? 20 : id == 0x160A ? 52 : 0;
            const auto* bytes = static_cast<const uint8_t*>(payload);
            sent.push_back({id, bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>()});
            return sendResult;
        };
        GetSkillRequestHooks().openWindow = [this](int32_t id) { openedWindows.push_back(id); };
    }
    void TearDown() override {
        // The graph holds raw pointers, so both entities leave it before they are destroyed.
        // Resetting the player also ends the life of the manager that skills points to.
        world.graph.RemoveEntity(monster.get());
        world.graph.RemoveEntity(player.get());
        monster.reset();
        player.reset();
        // The send and window hooks capture this fixture, so they are put back to defaults before
        // it is destroyed.
        GetNetEntityStateHooks() = NetEntityStateHooks{};
        GetSkillRequestHooks() = SkillRequestHooks{};
        GetPlayerHooks() = PlayerHooks{};
        CBiotic::SetSkillSlotHooks({});
        // The global text table points at a member of this fixture; the earlier pointer returns
        // before that member is freed.
        g_pTextTable = savedTexts;
        LoadSkillTables(nullptr, nullptr);
        SetClientLogToStderr(true);
    }

    void WriteTables() {
        std::vector<TableRecordBuilder> records, levels;
        // Adds one skill and its level record together, so the two tables stay in step. value4
        // lands in values[3], which the ground skill reads as its radius: 150 for kRain.
        auto add = [&](uint16_t id, uint8_t kind, int32_t mode, int32_t range, uint32_t value4 = 0) {
            SkillFields s;
            s.id = id;
            s.kind = kind;
            s.valueD = mode;
            s.range = range;
            records.push_back(SkillRecord(s));
            SkillLevelFields f;
            f.requiredLevel = 1;
            f.leadTime = 10;
            f.values[3] = value4;
            TableRecordBuilder l = SkillLevelRecord(id, f);
            levels.push_back(l);
        };
        add(kStrike, 8, 2, 400);
        add(kAura, 5, 0, 0);
        // The mode has its top bit set and does not fit a signed literal, so the cast carries the
        // bit pattern over into the signed field.
        add(kRain, 16, static_cast<int32_t>(0x80000003u), 900, 150);
        add(kBlessing, 16, 1, 600);
        add(kNova, 16, 0, 0);
        // Present in the tables but not learned in SetUp; the item skill test sends it directly.
        add(2099, 48, 0, 0);
        ASSERT_TRUE(LoadSkillTables(
            WriteRecords(dir.Path(), "skill.bin", kSkillRecordSize, records).c_str(),
            WriteRecords(dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, levels).c_str()));
        testsupport::TableWriter texts(CTextTable::kTextRecordSize);
        // Each text is its own id behind a t, so a chat line such as t1626 shows which message was
        // chosen.
        for (int id : {1626, 9003, 1633})
            texts.AppendRecord(testsupport::tables::TextRecord(id, "t" + std::to_string(id)));
        texts.WriteTo(dir.Join("Text.bin"));
        dir.Write("UIText.bin", "");
        textTable = std::make_unique<CTextTable>(dir.Path().c_str());
        savedTexts = g_pTextTable;
        g_pTextTable = textTable.get();
    }

    LearnedSkill* Learn(uint16_t id) {
        // The new skill is handed over as a raw pointer and not deleted here. The lookup returns
        // the manager's entry, or whatever FindSkill gives if the add did not take.
        skills->AddLearnedSkill(new LearnedSkill(id, 1, 0));
        return skills->FindSkill(id);
    }
    void Target(const HalixID2& id) { player->GetBioticTarget().SetCurrentTarget(id); }
    // The 20-byte use body, written field by field.
    static std::vector<uint8_t> UseBody(uint8_t mode, uint16_t skill, uint32_t target, uint8_t force, float x,
                                        float y, float z) {
        // Fields are packed without padding: mode at 0, skill at 1, target at 3, force at 7, then
        // three floats at 8, 12 and 16, which makes 20. The odd offsets are why memcpy is used
        // instead of a struct.
        std::vector<uint8_t> b(20, 0);
        b[0] = mode;
        std::memcpy(&b[1], &skill, 2);
        std::memcpy(&b[3], &target, 4);
        b[7] = force;
        std::memcpy(&b[8], &x, 4);
        std::memcpy(&b[12], &y, 4);
        std::memcpy(&b[16], &z, 4);
        return b;
    }
    void Answer(int32_t result, uint16_t skill) {
        // The answer is seven bytes: a signed result at 0, the skill id at 4 and a last byte left
        // zero. It goes straight into the reader function, without the message dispatcher. The
        // tests pass negative results as refusals.
        std::string body(7, '\0');
        std::memcpy(&body[0], &result, 4);
        std::memcpy(&body[4], &skill, 2);
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        Unflat_1602(&reader);
    }

    testsupport::FlatEntityWorld world;
    TempDir dir;
    std::unique_ptr<CTextTable> textTable;
    CTextTable* savedTexts = nullptr;
    testsupport::RecordingChat chat;
    testsupport::RecordingSound sound;
    std::unique_ptr<RequestPlayer> player;
    std::unique_ptr<RequestMonster> monster;
    CSkillSlotManager* skills = nullptr;
    std::vector<Sent> sent;
    std::vector<int32_t> openedWindows;
    // What the send hook returns: 0 counts as sent, and the failed-send test uses 1. The message
    // is recorded in both cases.
    int sendResult = 0;
};

TEST_F(SkillUseRequestsTest, ATargetedUseIsQueuedThenSentByteForByteAndHoldsFurtherUses) {
    Target(monster->GetID());
    EXPECT_EQ(skills->UseSkill(kStrike), 1);
    EXPECT_TRUE(sent.empty()) << "queued until the player's update";
    ASSERT_TRUE(skills->ProcessRequestQueue());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1602);
    // The target travels as the monster's serial alone, and the point stays zero because this
    // skill is not aimed at the ground.
    EXPECT_EQ(sent[0].body, UseBody(1, kStrike, 900, 0, 0, 0, 0));
    EXPECT_EQ(skills->GetPendingRequest(), skills->FindSkill(kStrike));
    EXPECT_TRUE(skills->IsRequestLocked());
    EXPECT_EQ(player->GetBioticTarget().GetSelectedTarget(), monster->GetID());

    // While the request waits, another use is dropped without a word.
    EXPECT_EQ(skills->UseSkill(kStrike), 0);
    EXPECT_TRUE(chat.lines.empty());
    EXPECT_EQ(skills->GetFirstQueuedSkill(), -1);

    // A refusal from the server ends the wait; the lock still holds for a second.
    Answer(-99, kStrike);
    EXPECT_EQ(skills->GetPendingRequest(), nullptr);
    // Cleared because the refusal may have written its own line; the next check must see just the
    // line from the new use.
    chat.lines.clear();
    EXPECT_EQ(skills->UseSkill(kStrike), 0);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"t9003"}) << "-93 within a second of the request";
    // The pending request and the lock end separately: the answer cleared the first, and 1.5
    // seconds take the clock past the one-second lock.
    world.clock.Advance(1.5);
    skills->Update();
    EXPECT_FALSE(skills->IsRequestLocked());
    EXPECT_EQ(skills->UseSkill(kStrike), 1);
}

TEST_F(SkillUseRequestsTest, AFailedSendLeavesNothingPendingAndUnanswerdRequestsTimeOut) {
    Target(monster->GetID());
    sendResult = 1;
    ASSERT_EQ(skills->UseSkill(kStrike), 1);
    skills->ProcessRequestQueue();
    // The hook records before it reports failure, so one message is seen although the manager
    // keeps nothing pending or locked.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(skills->GetPendingRequest(), nullptr);
    EXPECT_FALSE(skills->IsRequestLocked());

    sendResult = 0;
    // A skill of the exclusive group cooling down: ending the timed-out request restarts the group.
    LearnedSkill* grouped = Learn(1078);
    grouped->m_State = LearnedSkill::kCooling;
    ASSERT_EQ(skills->UseSkill(kStrike), 1) << "a failed send does not block the next use";
    skills->ProcessRequestQueue();
    ASSERT_NE(skills->GetPendingRequest(), nullptr);
    // Three seconds is still inside the four-second wait. The later 1.5 brings the total to 4.5,
    // and that update gives the request up.
    world.clock.Advance(3.0);
    skills->Update();
    EXPECT_NE(skills->GetPendingRequest(), nullptr);
    EXPECT_EQ(grouped->m_State, LearnedSkill::kCooling);
    world.clock.Advance(1.5);
    skills->Update();
    EXPECT_EQ(skills->GetPendingRequest(), nullptr) << "no answer within four seconds";
    EXPECT_EQ(skills->GetFirstQueuedSkill(), -1);
    EXPECT_EQ(grouped->m_State, LearnedSkill::kIdle)
        << "the client ends the skill: the group takes its state";
}

TEST_F(SkillUseRequestsTest, WithoutTheMainInterfaceAUseDoesNothing) {
    bool interfaceExists = false;
    // Other tests leave this hook at its default, under which uses go through. The flag is
    // captured by reference, so flipping it later changes the answer without a new hook.
    GetSkillRequestHooks().mainInterfaceExists = [&interfaceExists] { return interfaceExists; };
    Target(monster->GetID());
    EXPECT_EQ(skills->UseSkill(kStrike), 0);
    EXPECT_EQ(skills->UseSkill(kAura), 0);
    EXPECT_EQ(skills->GetFirstQueuedSkill(), -1);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(chat.lines.empty());
    interfaceExists = true;
    EXPECT_EQ(skills->UseSkill(kStrike), 1);
}

TEST_F(SkillUseRequestsTest, TogglesSwitchOnAndOffAtOnceWithoutAPendingRequest) {
    LearnedSkill* aura = skills->FindSkill(kAura);
    EXPECT_EQ(skills->UseSkill(kAura), 1);
    // The state is set by hand, as no server answer arrives here. It makes the second use a
    // switch-off, seen as mode 0 instead of 1 in the second body.
    aura->m_State = LearnedSkill::kUsed;
    world.clock.Advance(1.5);
    skills->Update();
    EXPECT_EQ(skills->UseSkill(kAura), 1);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, UseBody(1, kAura, 7, 0, 0, 0, 0));
    EXPECT_EQ(sent[1].body, UseBody(0, kAura, 7, 0, 0, 0, 0));
    EXPECT_EQ(skills->GetPendingRequest(), nullptr);
}

TEST_F(SkillUseRequestsTest, AGroundSkillWaitsForItsGroundClick) {
    ASSERT_EQ(skills->UseSkill(kRain), 1);
    EXPECT_TRUE(skills->IsGroundTargetPending());
    EXPECT_TRUE(skills->IsGroundTargetTypeA());
    EXPECT_EQ(skills->GetGroundTargetRange(), 900);
    EXPECT_FLOAT_EQ(skills->GetGroundTargetRadius(), 150.0f);
    // Processing the queue refuses to send while the point is missing, and the skill stays queued
    // for the click.
    EXPECT_FALSE(skills->ProcessRequestQueue());
    EXPECT_TRUE(sent.empty());

    // The point must be set before the cast. It lies about 361 units from the player, within the
    // 900 range, and its three coordinates appear unchanged in the body while the target is the
    // player's serial 7.
    skills->SetGroundTargetPoint(D3DXVECTOR3(1300.0f, 50.0f, 1200.0f));
    ASSERT_TRUE(skills->CastAtGroundTarget());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, UseBody(1, kRain, 7, 0, 1300.0f, 50.0f, 1200.0f));
    EXPECT_FALSE(skills->IsGroundTargetPending());

    // Escape drops a waiting ground skill and nothing else.
    Answer(-5, kRain);
    world.clock.Advance(1.5);
    skills->Update();
    ASSERT_EQ(skills->UseSkill(kRain), 1);
    skills->CancelQueuedSkills();
    EXPECT_EQ(skills->GetFirstQueuedSkill(), -1);
}

TEST_F(SkillUseRequestsTest, WithoutATargetOffensiveSkillsAreRefusedAndBeneficialOnesTakeThePlayer) {
    EXPECT_EQ(skills->UseSkill(kStrike), 0);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"t1626"});
    EXPECT_EQ(chat.kinds, std::vector<int>{10});
    EXPECT_EQ(sound.voices, std::vector<std::string>{"SystemVoice\\sys_voice09.wav"});
    EXPECT_EQ(skills->GetFirstQueuedSkill(), -1);

    // With nothing selected, target mode 1 falls back to the player instead of being refused, and
    // window 20 is asked to open at the time of the use, before anything is sent.
    ASSERT_EQ(skills->UseSkill(kBlessing), 1);
    EXPECT_EQ(openedWindows, std::vector<int32_t>{20});
    ASSERT_NE(skills->GetQueuedRequest(), nullptr);
    EXPECT_EQ(skills->GetQueuedRequest()->target, player->GetID());
    ASSERT_TRUE(skills->ProcessRequestQueue());
    EXPECT_EQ(sent.back().body, UseBody(1, kBlessing, 7, 0, 0, 0, 0));
}

TEST_F(SkillUseRequestsTest, ItemSkillsSendTheirCarriedItemsInTheLongRequest) {
    // Puts an item of the given kind into a main bag slot. The kind decides whether a skill can
    // use it; the id and slot are what the request reports.
    auto carry = [this](int slot, int32_t kind, uint32_t id) {
        auto* item = new HalixItem(HalixID2(0x20001, id), nullptr);
        item->SetAttribute(kItemAttrKind, kind);
        ASSERT_EQ(player->GetItemSlots()->SetItem(HalixItemSlotManager::kMainBag, slot, item, nullptr), 1);
    };
    carry(2, 165, 501);
    carry(4, 163, 503);
    SkillRequest request;
    request.target = monster->GetID();
    request.forceAttack = 1;
    ASSERT_TRUE(skills->SendItemSkillRequest(2099, request));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x160A);
    // The first 20 bytes follow the use body, here with force 1 and a zero point. Two ten-byte
    // entries follow at 20 and 30, each with item type, item id, inventory and slot, and the entry
    // count sits at 50.
    std::vector<uint8_t> expected(52, 0);
    expected[0] = 1;
    const uint16_t skill = 2099;
    std::memcpy(&expected[1], &skill, 2);
    const uint32_t target = 900;
    std::memcpy(&expected[3], &target, 4);
    expected[7] = 1;
    auto entry = [&expected](size_t at, uint32_t type, uint32_t id, uint8_t inventory, uint8_t slot) {
        std::memcpy(&expected[at], &type, 4);
        std::memcpy(&expected[at + 4], &id, 4);
        expected[at + 8] = inventory;
        expected[at + 9] = slot;
    };
    entry(20, 0x20001, 501, static_cast<uint8_t>(HalixItemSlotManager::kMainBag), 2);
    entry(30, 0x20001, 503, static_cast<uint8_t>(HalixItemSlotManager::kMainBag), 4);
    expected[50] = 2;
    EXPECT_EQ(sent[0].body, expected);
    EXPECT_FALSE(skills->SendItemSkillRequest(kStrike, request)) << "an ordinary skill is not an item skill";

    // The one-item skills count their entry too; a missing item leaves the entry and the count empty.
    struct Case {
        uint16_t skill;
        uint8_t count;
    } cases[] = {{2091, 1}, {2094, 0}, {2097, 1}};
    for (const Case& c : cases) {
        sent.clear();
        ASSERT_TRUE(skills->SendItemSkillRequest(c.skill, request)) << c.skill;
        ASSERT_EQ(sent.size(), 1u) << c.skill;
        EXPECT_EQ(sent[0].body[50], c.count) << c.skill;
        // Offset 24 is the low byte of the first entry's item id. That byte is enough here: 501
        // and 503 end in 0xF5 and 0xF7, neither of them zero.
        EXPECT_EQ(sent[0].body[24] != 0, c.count != 0) << c.skill << ": the first entry's item id";
    }
}

TEST_F(SkillUseRequestsTest, TheUseAnswerIsTheRegisteredReaderAndIgnoresACutBody) {
    EXPECT_EQ(RegisterSkillUseMessages(), 2) << "the use answer and the skill item used";
    Target(monster->GetID());
    skills->UseSkill(kStrike);
    skills->ProcessRequestQueue();
    // Five bytes hold the four-byte result but cut the skill id in half. The reader must not act
    // on the part it could read, so the request stays pending and no line is shown.
    std::string cut(5, '\0');
    CPacketReader reader(static_cast<int>(cut.size()), cut.data());
    Unflat_1602(&reader);
    EXPECT_NE(skills->GetPendingRequest(), nullptr);
    EXPECT_TRUE(chat.lines.empty());
    // Takes the registration back, so later tests do not inherit these message functions.
    ResetMessageFunctions();
}

}  // namespace
