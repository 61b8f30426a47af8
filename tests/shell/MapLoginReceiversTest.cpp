// What the map login receivers do to the client's state with the records the chain's readers hand them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientGlobals.h"
#include "core/PerformanceTime.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "fixtures/GrItemBuilder.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemResultMessages.h"
#include "item/ItemTestKit.h"
#include "net/CPacketWriter.h"
#include "net/messages/PlayerStateMessages.h"
#include "net/messages/SocialMessageHooks.h"
#include "platform/win32/Module.h"
#include "shell/MapLoginReceivers.h"
#include "skill/CSkillSlotManager.h"
#include "support/FrontEndLayouts.h"
#include "support/HeadlessClient.h"
#include "support/TempDir.h"
#include "ui/CUIControlBase.h"
#include "windows/hud/CCharacterCostumeWindow.h"
#include "windows/hud/CCharacterWindowManager.h"
#include "windows/hud/CUIMyDemeritManager.h"
#include "windows/quest/QuestSystemManager.h"

namespace {

using testsupport::GrItemBuilder;

// Feeds records straight into the receivers without a connection or a scene graph. The kit
// supplies the item scripts and is declared first, so it outlives the receivers.
class MapLoginReceiversTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_bQuitGame = false;
        // An item is only kept if its type has a script, so both types are made known here. They
        // differ in kind, which is what Divorce goes by.
        kit.AddScript(kPotion, 24, {{2, 1}});
        kit.AddScript(kRing, MapLoginReceivers::kRingKind, {{2, 1}});
    }
    void TearDown() override { g_bQuitGame = false; }

    void AddItem(const GrItemBuilder& builder) {
        // The named string keeps the record's bytes alive until the call has returned, as the
        // receivers get only a pointer.
        const std::string bytes = builder.Bytes();
        receivers.AddItem(reinterpret_cast<const uint8_t*>(bytes.data()));
    }

    static constexpr uint32_t kPotion = 0x50001;
    static constexpr uint32_t kRing = 0x820001;
    itemtest::ItemTestKit kit;
    MapLoginReceivers receivers;
};

TEST_F(MapLoginReceiversTest, ItemsAndSkillsReachTheLocalPlayersManagersAndDivorceTakesTheRing) {
    // The receivers' own item manager is the one the rest of the client finds as the local
    // player's.
    EXPECT_EQ(HalixItemSlotManager::GetLocal(), &receivers.GetItems());
    AddItem(GrItemBuilder(kPotion, 31).Inven(1).Slot(2).Stack(3));
    AddItem(GrItemBuilder(kRing, 32).Inven(1).Slot(3).Stack(1));
    AddItem(GrItemBuilder(0x999999, 33).Inven(1).Slot(4));  // no such type: dropped
    HalixItemSlotManager& items = receivers.GetItems();
    ASSERT_NE(items.FindItemByID(31), nullptr);
    ASSERT_NE(items.FindItemByID(32), nullptr);
    EXPECT_EQ(items.FindItemByID(33), nullptr);

    MapLoginSkillSlot slot;
    slot.skillId = 0x101;
    slot.kept1 = 3;
    slot.coolDownMs = 900;
    slot.expiry = 12345;
    // The skill goes to a manager of its own and is looked up again by its id, 0x101.
    receivers.AddSkillSlot(slot);
    LearnedSkill* skill = receivers.GetSkills().FindSkill(0x101);
    ASSERT_NE(skill, nullptr);

    // Item 32 was built with the ring type and goes; item 31, of kind 24, stays in the same bag.
    receivers.Divorce();
    EXPECT_EQ(items.FindItemByID(32), nullptr) << "the ring goes";
    EXPECT_NE(items.FindItemByID(31), nullptr);
    EXPECT_TRUE(receivers.GetRecord().divorced);

    // A new entry into the world starts empty.
    receivers.Reset();
    // Item 31 outlived the divorce, so its absence now can only come from Reset.
    EXPECT_EQ(items.FindItemByID(31), nullptr);
    EXPECT_EQ(receivers.GetSkills().FindSkill(0x101), nullptr);
}

// The character is recorded before the player is made, so the reply's data is still there when
// CreateLocalPlayer returns false.
TEST_F(MapLoginReceiversTest, WithoutASceneGraphNoPlayerIsMade) {
    MapLoginCharacter character;
    character.serialId = 7;
    EXPECT_FALSE(receivers.CreateLocalPlayer(character));
    EXPECT_TRUE(receivers.GetRecord().hasCharacter);
    EXPECT_EQ(receivers.GetRecord().character.serialId, 7u);
    // The guild replies go to the guild store, not to the receivers.
    ASSERT_TRUE(GetSocialMessageHooks().playerState);
}

// The character reply's PK fields reach the new player's PvP state; state 3 runs on the state seconds.
TEST(MapLoginPvPState, TheCharacterReplySetsThePkStateItsTimeAndTheCounts) {
    // Both cases send 30 mode seconds and 90 state seconds, so the remaining time shows which
    // field was used: state 2 takes the 30, state 3 the 90.
    struct Case {
        uint8_t state;
        uint8_t mode;
        int32_t remaining;
    } cases[] = {{2, 2, 30}, {3, 3, 90}};
    for (const Case& k : cases) {
        // A new client for each case, so the second player does not inherit the first one's PvP
        // state.
        testsupport::HeadlessClient client;
        client.AddEntityScript(0x30081);
        MapLoginCharacter c = testsupport::HeadlessClient::Character(0x30081, 7, "pk", 1000, 1000);
        c.pkPoints = 1200;
        c.pkState = k.state;
        c.pkModeSeconds = 30;
        c.pkStateSeconds = 90;
        c.pkCount1 = -4;
        c.pkCount2 = 6;
        ASSERT_TRUE(client.CreateLocalPlayer(c));
        CPlayer* player = CPlayer::GetLocalPlayer();
        ASSERT_NE(player, nullptr);
        CClientPvPSystem* pvp = player->GetPvPSystem();
        ASSERT_NE(pvp, nullptr);
        EXPECT_EQ(pvp->GetPkPoints(), 1200u);
        EXPECT_EQ(pvp->GetModeTimer().GetMode(), k.mode);
        EXPECT_EQ(pvp->GetModeTimer().GetRemainingSeconds(), k.remaining) << int(k.state);
        // The cooldown takes the state seconds in both cases, whatever field the mode timer runs
        // on.
        EXPECT_EQ(pvp->GetCooldownSeconds(), 90);
        EXPECT_EQ(pvp->GetKills(), 0) << "a negative count is kept as 0";
        EXPECT_EQ(pvp->GetDeaths(), 6);
    }
}

// The character reply's looks dress the new player before its set-up; its flag word, demerit state and
// stat record for the status page come with it.
TEST(MapLoginCharacter, TheReplyGivesThePlayerItsLooksOptionsDemeritStateAndStats) {
    testsupport::HeadlessClient client;
    client.AddEntityScript(0x30081);
    MapLoginCharacter c = testsupport::HeadlessClient::Character(0x30081, 7, "looks", 1000, 1000);
    c.appearance1 = 4;  // the hair
    c.appearance2 = 9;  // the face
    c.flagWord = 0x13;
    c.timers[0] = 25;
    c.timers[1] = 600;
    c.timers[2] = 1;
    c.statPoints = 3;
    c.skillPoints = 2;
    // Six different values, 10 to 15, so that a stat stored in the wrong place shows up in the
    // record.
    for (int i = 0; i < 6; ++i) c.baseStats[i] = static_cast<uint16_t>(10 + i);
    std::vector<uint16_t> statusRecord;
    // A reference to the hook itself, so assigning to it changes what the client calls. The
    // installed function is copied first and called no more until it is put back.
    auto& setStats = GetItemResultHooks().setCharacterStats;
    const auto installed = setStats;
    // The hook takes a reference to an array of exactly nine values: two point counts, six base
    // stats and the level. They are copied, since the array need not outlast the call.
    setStats = [&](const uint16_t(&record)[9]) { statusRecord.assign(record, record + 9); };
    const bool created = client.CreateLocalPlayer(c);
    // Put back before the assertion, which may return: the replacement refers to the local
    // statusRecord and must not be called after this test.
    setStats = installed;
    ASSERT_TRUE(created);
    EXPECT_EQ(statusRecord, (std::vector<uint16_t>{3, 2, 10, 11, 12, 13, 14, 15, 12}))
        << "offsets 44-59 and the level";
    CPlayer* player = CPlayer::GetLocalPlayer();
    ASSERT_NE(player, nullptr);
    // The two looks cross over: appearance1 ends up as value B and appearance2 as value A.
    EXPECT_EQ(player->GetLookValueB(), 4);
    EXPECT_EQ(player->GetLookValueA(), 9);
    EXPECT_EQ(player->GetOptionWord(), 0x13);
    // 0x13 is binary 10011, so bit 4 is set and the option flag below must be 1.
    EXPECT_EQ(player->GetOptionFlagB(), 1) << "bit 4 of the flag word";
    MyDemeritRecord* demerit = LocalDemeritRecord();
    ASSERT_NE(demerit, nullptr);
    EXPECT_EQ(demerit->points, 25);
    EXPECT_EQ(demerit->penaltySeconds, 600);
    EXPECT_EQ(demerit->penaltyFlag, 1);
    // The end is an absolute time, the clock at creation plus 600 s. The clock has run on since
    // then, hence the tolerance of 5 s.
    EXPECT_NEAR(demerit->penaltyEnd, GetPerformanceTime() + 600, 5.0);
}

// The start-game reply weighs the bag before the pending quest states go out.
TEST(MapLoginStartGame, TheWeightIsStoredBeforeThePendingQuestStatesAreSent) {
    testsupport::HeadlessClient client;
    client.AddEntityScript(0x30081);
    ASSERT_TRUE(
        client.CreateLocalPlayer(testsupport::HeadlessClient::Character(0x30081, 7, "start", 1000, 1000)));
    CPlayer* player = CPlayer::GetLocalPlayer();
    ASSERT_NE(player, nullptr);
    player->SetWeightLevel(7);  // not a weight class: the start-game reply replaces it
    // Without a queued report StartGame would have no sub-quest message to send, and the hook
    // below would record nothing.
    QuestSystemManager::Instance().QueueSubQuestReport(5, 1);
    std::vector<int32_t> weightAtSend;
    auto& send = GetQuestHooks().send;
    const auto installed = send;
    // Reads the weight at the moment of sending, as a check after StartGame could not tell the
    // order. Other messages are let through unrecorded, and 0 is returned for each.
    send = [&](uint16_t id, const void*, size_t) {
        if (id == QuestIds::kSubQuestDone) weightAtSend.push_back(player->GetWeightLevel());
        return 0;
    };
    MapLoginReceivers* receivers = MapLoginReceivers::GetInstance();
    ASSERT_NE(receivers, nullptr);
    receivers->StartGame(MapLoginStartGame{});
    send = installed;
    // One entry means the report went out once. Had it been sent before the weight was stored, the
    // entry would be the 7 set above.
    EXPECT_EQ(weightAtSend, std::vector<int32_t>{receivers->GetItems().GetWeightLevel()});
}

// The costume page's images follow the display flag the character enters the world with, before any
// costume answer of the server.
TEST(MapLoginCharacter, TheCostumePageShowsTheDisplayTheCharacterEntersWith) {
    // Declared outside the loop so that the folder with the layouts exists for both clients.
    testsupport::TempDir program;
    testsupport::WriteFrontEndLayouts(program.Path());
    // The two words differ only in bit 0x10.
    for (const uint32_t flags : {0x13u, 0x03u}) {
        const bool shown = (flags & CCharacterCostumeWindow::kCostumeBit) != 0;
        // The client forgets the program folder when it ends.
        win32::SetModuleFileNameForTesting(program.Join("zerav"));
        testsupport::HeadlessClient client;
        client.AddEntityScript(0x30081);
        // The costume window has to exist before the player is created, because the test checks
        // what the creation does to its controls.
        ASSERT_TRUE(client.EnterGameFrame());
        CCharacterWindowManager* window = CCharacterWindowManager::Find();
        ASSERT_NE(window, nullptr);
        CCharacterCostumeWindow* costume = window->GetCostumeWindow();
        ASSERT_NE(costume, nullptr);
        // Checked before controls 7 to 10 are fetched by index and used without a null check.
        ASSERT_EQ(costume->GetControlCount(), CCharacterCostumeWindow::kControlCount);
        // Starts each control in the opposite of its expected state. With shown true, 7 and 8
        // begin hidden and 9 and 10 visible, so the checks below pass only if creating the player
        // sets all four.
        for (int i : {7, 8, 9, 10}) costume->GetControl(i)->SetVisible(i >= 9 ? shown : !shown);
        MapLoginCharacter c = testsupport::HeadlessClient::Character(0x30081, 7, "dressed", 1000, 1000);
        c.flagWord = flags;
        ASSERT_TRUE(client.CreateLocalPlayer(c));
        for (int i : {7, 8}) EXPECT_EQ(costume->GetControl(i)->m_Visible != 0, shown) << flags << " " << i;
        for (int i : {9, 10}) EXPECT_EQ(costume->GetControl(i)->m_Visible != 0, !shown) << flags << " " << i;
    }
}

// A fight message (0x1310) names a player and the other side; kind 0 starts the named player's
// aggressor time, unknown kinds and unknown players change nothing.
TEST(MapLoginPvPState, AFightMessageReachesTheNamedPlayersPvPState) {
    testsupport::HeadlessClient client;
    client.AddEntityScript(0x30081);
    ASSERT_TRUE(
        client.CreateLocalPlayer(testsupport::HeadlessClient::Character(0x30081, 7, "pk", 1000, 1000)));
    CClientPvPSystem* pvp = CPlayer::GetLocalPlayer()->GetPvPSystem();
    ASSERT_NE(pvp, nullptr);
    // Builds the message body of five 32-bit values and one byte, 21 bytes in all, and hands it to
    // the reader directly. The body is a local string because the reader is given a pointer to its
    // data.
    const auto fight = [](uint32_t player, uint32_t kind) {
        ByteWriter w;
        w.U32(0x30081).U32(player).U32(0x30081).U32(9).U32(kind).U8(0);
        const std::string body = w.Str();
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        Unflat_1310(&reader);
    };
    // First an unknown kind for the known player 7, then a known kind for the unknown player 8.
    // The mode must still be 1 after both, so neither is taken for a match.
    fight(7, 5);
    fight(8, 0);
    EXPECT_EQ(pvp->GetModeTimer().GetMode(), 1);
    // Only now do player and kind both fit: the mode goes from 1 to 2 and the timer starts at 40
    // s.
    fight(7, 0);
    EXPECT_EQ(pvp->GetModeTimer().GetMode(), 2);
    EXPECT_EQ(pvp->GetModeTimer().GetRemainingSeconds(), 40);
}

}  // namespace
