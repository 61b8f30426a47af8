/*
 * Opens message boxes of numbered kinds, answers them with OK or Cancel and compares the requests
 * that reach a scripted server with bodies built byte by byte. The boxes, the windows and the
 * answers are the program's own; the world, the tables and the server are set up by the fixture. A
 * helper shows, answers and closes a box, then collects what was sent, using a marker request to
 * find the end of the batch. Refusals show up as chat lines, voices or guild calls in recorders.
 * Hooks and table pointers are global, so they are put back after the managers that use them are
 * gone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/ClientGlobals.h"
#include "entity/CBiotic.h"
#include "entity/CPlayer.h"
#include "fixtures/UiLayoutWriter.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "item/ItemUseLinks.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "shell/CompositionRoot.h"
#include "shell/GameDocFrameClass.h"
#include "shell/InventoryWiring.h"
#include "shell/MsgBoxAnswerWiring.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillSlotHooks.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/MinimalSocialReceivers.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/TextTables.h"
#include "tables/CGuildSkillInfoTable.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/chat/CPartyData.h"
#include "windows/market/CItemInventory.h"

namespace {

using testsupport::FakeMessage;
using testsupport::ScopedFeatures;

constexpr uint32_t kHeroType = 0x30102;  // bit 1 set: a type with a class-change partner
constexpr uint32_t kHeroId = 77;
constexpr uint32_t kRivalId = 88;
// Ends each batch in Sent, so it must be an id that no tested answer sends: a real request with
// this id would cut the batch short.
constexpr uint16_t kMarker = 0xE002;
constexpr float kHeroX = 1000.0f, kHeroZ = 1000.0f;
constexpr int kOk = CUIMsgBox::kOk;
constexpr int kCancel = CUIMsgBox::kCancel;

// Lowest byte first: Le(0x0203, 2) gives the bytes 03 02. Anything above the requested width is
// dropped without notice.
std::string Le(uint64_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}
std::string B(int v) {
    return Le(static_cast<uint64_t>(v), 1);
}
std::string W(uint32_t v) {
    return Le(v, 2);
}
std::string D(uint32_t v) {
    return Le(v, 4);
}
std::string Q(uint64_t v) {
    return Le(v, 8);
}

// The local player "Hero" and a nearby "Rival" in a flat world, the real message-box manager with the
// program's answers, the window manager with the table's windows, and the real dispatcher with the
// program's message registration, connected to a scripted server that records what the client sends.
class MsgBoxAnswerWorld : public ::testing::Test {
protected:
    void SetUp() override {
        env.dir.Write("bitmaps/interface4/UI/MSGBOX.UI",
                      fixtures::WriteUiLayout(testsupport::MessageBoxLayout()));
        // The first two begin with a space because the player's name goes in front of them, as in
        // "Rival was invited". The rest are whole lines that the tests compare with the chat.
        for (const auto& [id, text] :
             std::vector<std::pair<int32_t, std::string>>{{7633, " was invited"},
                                                          {61017, " was asked to ally"},
                                                          {7401, "in a party"},
                                                          {992, "too far"},
                                                          {2924, "not ready"},
                                                          {400024, "no money"},
                                                          {2906, "no money for it"},
                                                          {85, "no fee"},
                                                          {7768, "area closed"}})
            AddText(id, text);
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        // The fees the tests calculate with: 1000 and 5000 are the two PvP entry tiers, 7 is
        // multiplied by the player's fee count for box 28, and 300 is the fee that 299 money falls
        // short of for box 58.
        for (const auto& [section, index, value] :
             std::vector<std::tuple<int, int, int>>{{8, 13, 1000}, {8, 15, 5000}, {15, 21, 7}, {7, 11, 300}})
            reserved.AddValue(section, index, ReservedValue::Int(value));
        savedReserved = g_pReservedDefTable;
        g_pReservedDefTable = &reserved;

        Place(hero, HalixID2(kHeroType, kHeroId), "Hero", kHeroX);
        hero.GetStats()->m_Level = 40;
        // Enough for every fee in the table above, so a test that wants a refusal has to lower the
        // money itself.
        hero.GetStats()->m_Money = 100000;
        // The local player is named by key, so the hero has to be in the graph under that key,
        // which Place has just seen to.
        world.graph.SetLocalPlayerKey(hero.GetID());
        Place(rival, HalixID2(0x30100, kRivalId), "Rival", kHeroX + 300.0f);
        items.Reset(&hero);
        HalixItemSlotManager::SetLocal(&items);
        GetSocialMessageHooks().guild = [this]() -> GuildLink* { return &guild; };

        // The wiring goes in before the managers are built, because the window manager takes its
        // windows from what is registered and switched on when it is created.
        InstallInterfaceWiring();
        InstallMsgBoxAnswers();
        boxes = std::make_unique<CUIMsgBoxMgr>();
        windows = std::make_unique<CUIWindowMgr>();

        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        // Reached only with a connection: the assertion above leaves SetUp early when it fails,
        // and TearDown still runs.
        g_bGameStarted = 1;
    }

    void TearDown() override {
        g_bGameStarted = 0;
        // The managers go before the window classes, answers and hooks they work with, so nothing
        // they do while being destroyed meets an emptied table.
        boxes.reset();
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        CUIMsgBox::ClearKindAnswers();
        // Tests install lambdas that hold references to their own local variables. Those locals
        // are gone by now, so the hooks must not survive the test.
        GetMsgBoxAnswerHooks() = MsgBoxAnswerHooks{};
        CUIMsgBoxMgr::Hooks() = CUIMsgBoxMgrHooks{};
        GetSocialMessageHooks().guild = nullptr;
        CPartyData::Instance().Clear();
        HalixItemSlotManager::SetLocal(nullptr);
        // The graph was given the addresses of these members, and they are destroyed before the
        // world, which is declared ahead of them. They have to leave the graph first.
        for (CPlayer* player : {&hero, &rival}) world.graph.RemoveEntity(player);
        if (npc) world.graph.RemoveEntity(npc.get());
        world.graph.SetLocalPlayerKey(HalixID2());
        // The tables set up here are members of the fixture and end with it, so the global
        // pointers go back to what they were before.
        g_pTextTable = savedTexts;
        g_pReservedDefTable = savedReserved;
        ResetMessageFunctions();
    }

    void AddText(int32_t id, const std::string& text) { testsupport::AddText(texts, id, text); }
    // Each player gets the same z, so the difference in x is the distance between two of them. The
    // key is assigned before the player enters the graph, where it is later looked up by that key.
    void Place(CPlayer& player, HalixID2 id, const char* name, float x) {
        D3DXVECTOR3 pos(x, testsupport::FlatGround::kGround, kHeroZ), rot(0, 0, 0), scale(1, 1, 1);
        player.Setup(&id, name, &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&player);
    }
    // The table's windows again, as the features now switched on or off give them.
    void RebuildWindows() {
        // Assigning alone would build the new manager while the old one still exists; the reset
        // makes sure that only one is alive at a time.
        windows.reset();
        windows = std::make_unique<CUIWindowMgr>();
    }
    // An NPC `distance` units east of the hero.
    HalixID2 AddNpc(float distance) {
        const D3DXVECTOR3 pos(kHeroX + distance, testsupport::FlatGround::kGround, kHeroZ);
        // Replacing the pointer destroys the previous NPC, so a test that calls this again must
        // first take the old one out of the graph.
        npc = std::make_unique<testsupport::FlatWorldEntity>(0x50001, 9001, pos, 0x10001);
        world.graph.AddEntity(npc.get());
        return npc->GetID();
    }

    // What the client sent since the last call: a marker request goes after it, and everything the
    // server received before the marker is the answer's.
    std::vector<FakeMessage> Sent() {
        disposer.SendProtocol(kMarker, nullptr);
        std::vector<FakeMessage> out;
        // Real time, not game time: the server receives on its own, and ten seconds is only the
        // limit after which the test is reported as failed.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            const auto all = server.Received();
            for (size_t i = consumed; i < all.size(); ++i) {
                if (all[i].id == kMarker) {
                    // The next call starts behind this marker, so no message is reported twice.
                    consumed = i + 1;
                    return out;
                }
                out.push_back(all[i]);
            }
            // Without a marker the batch is incomplete. The next round reads again from the same
            // start, so what was gathered has to go or it would be doubled.
            out.clear();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The list is empty here, since each unsuccessful round cleared it. A caller that expects
        // no requests would still pass its own check, which is why the failure is recorded at this
        // point.
        ADD_FAILURE() << "the marker did not arrive";
        return out;
    }
    // A box of the kind asked and answered; what was sent.
    std::vector<FakeMessage> Answer(int32_t kind, const HalixID2& key, int answer, int32_t extra = 0) {
        CUIMsgBox* box = boxes->ShowMessageBox(0, kind, key, 0, 0, 0, 0, "?", true, true, 0.0f);
        EXPECT_NE(box, nullptr) << kind;
        // EXPECT_NE records the failure but does not leave the function, so a missing box has to
        // be caught before it is used.
        if (!box) return {};
        // Set between showing and answering: the call that shows the box does not take this value,
        // and several kinds send it or choose their request by it.
        box->m_Extra = extra;
        box->OnAnswer(answer);
        boxes->CloseBox(box);
        // Returns everything since the previous collection, not just this box's requests, so
        // whatever a test triggered beforehand would be included.
        return Sent();
    }

    // Declared first and therefore destroyed last, after the players and the NPC that were entered
    // in its graph.
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CReservedDefTable reserved{"nodata"};
    CReservedDefTable* savedReserved = nullptr;
    CPlayer hero, rival;
    // Null until AddNpc is called; TearDown checks for that.
    std::unique_ptr<testsupport::FlatWorldEntity> npc;
    itemtest::ItemTestKit kit;
    HalixItemSlotManager items;
    MinimalGuildData guild;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    std::unique_ptr<CUIWindowMgr> windows;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    // Index of the first message in the server's record that Sent has not yet handed out.
    size_t consumed = 0;
};

// The bytes of the id all differ, so a wrong order shows at once: it goes out as 02 01 CD AB. Type
// and id differ too, which reveals a swapped pair.
const HalixID2 kKey(0x1234, 0xABCD0102);

TEST_F(MsgBoxAnswerWorld, EachRequestKindSendsItsBodyByteForByte) {
    const std::string w1 = D(kKey.m_Type), w2 = D(kKey.m_ID), self = D(kHeroId);
    struct Case {
        int32_t kind;
        int answer;
        int32_t extra;
        // Empty means that nothing may be sent, which is checked as strictly as a body.
        std::vector<FakeMessage> sent;
    };
    // Kinds that report a refusal send 1 or 0 as the first byte; others, such as 15 and 55, stay
    // silent on Cancel. The extra value matters only to some: kind 21 sends 0x0203 as 03 02, kind
    // 22 ignores its 9 and sends 0. Kind 64 picks the request by it, with 2 going to 0x2301, 7 to
    // 0x230E and 4 to nothing.
    const std::vector<Case> cases = {
        {13, kOk, 0, {{0x1C05, B(1) + self + w2}}},
        {13, kCancel, 0, {{0x1C05, B(0) + self + w2}}},
        {15, kOk, 0, {{0x1C06, ""}}},
        {15, kCancel, 0, {}},
        {19, kCancel, 0, {{0x1C10, B(0) + w2}}},
        {21, kOk, 0x0203, {{0x8001, B(1) + w2 + W(0x0203)}}},
        {22, kOk, 9, {{0x8001, B(2) + w2 + W(0)}}},
        {32, kOk, 0, {{0x1C1A, ""}}},
        {35, kOk, 0, {{0x1C24, B(1) + w2}}},
        {35, kCancel, 0, {{0x1C24, B(0) + w2}}},
        {40, kCancel, 0, {{0x210E, B(0) + w2}}},
        {41, kOk, 0, {{0x2110, ""}}},
        {43, kOk, 0, {{0x2111, w2 + B(0) + W(0)}}},
        {48, kOk, 0, {{0x160C, D(1)}}},
        {49, kOk, 5, {}},  // feature 105 off
        // The rest of the 13-byte body is zeros.
        {50, kCancel, 0x0456, {{0x160B, W(0x0456) + W(0) + std::string(9, '\0')}}},
        {50, kOk, 0x0456, {{0x160B, W(0x0456) + W(1) + std::string(9, '\0')}}},
        {55, kOk, 0, {{0x1A1A, ""}}},
        {55, kCancel, 0, {}},
        {58, kOk, 0, {{0x2301, w1 + w2 + B(0)}}},
        {59, kOk, 0, {{0x230E, w1 + w2 + B(0)}}},
        {64, kOk, 2, {{0x2301, w1 + w2 + B(2)}}},
        {64, kOk, 7, {{0x230E, w1 + w2 + B(7)}}},
        {64, kOk, 4, {}},
        {64, kCancel, 7, {}},
        // 3 in the player's count times the reserved 7.
        {28, kOk, 0, {{0x1816, w1 + w2 + Q(21)}}},
        {28, kCancel, 0, {}},
        // A kind without an entry does nothing.
        {9, kOk, 0, {}},
    };
    hero.SetFeeCount(3);
    for (const Case& c : cases)
        EXPECT_EQ(Answer(c.kind, kKey, c.answer, c.extra), c.sent)
            << "kind " << c.kind << " answer " << c.answer;
    {
        // The same answer that sent nothing in the table goes out once feature 105 is on, this
        // time with the extra value 5 in the last word.
        ScopedFeatures on({{105, 1}});
        EXPECT_EQ(Answer(49, kKey, kOk, 5), (std::vector<FakeMessage>{{0x8001, B(1) + w2 + W(5)}}));
    }
    // None of the cases may have ended in a refusal message, including those that sent nothing.
    EXPECT_TRUE(chat.lines.empty());
}

// The guild skill's learn box asks for the guild skill, which the player's own skill points and class
// tree do not limit: the master has no skill points left.
TEST_F(MsgBoxAnswerWorld, TheGuildSkillLearnBoxRequestsTheGuildSkillOnceUntilItsReply) {
    constexpr uint16_t kGuildSkill = 36865;
    CGuildSkillInfoTable guildSkills;
    uint8_t record[CGuildSkillInfoTable::kRecordSize] = {};
    // The skill id takes the first two bytes of the record and the rest stays zero. A record with
    // this id is what allows the request further down.
    std::memcpy(record, &kGuildSkill, sizeof kGuildSkill);
    guildSkills.AddRecord(record, sizeof record);
    InstallSkillSlotHooks();
    {
        // The fixture's players were made before the skill slot hooks were installed, so the test
        // makes one afterwards. The inner scope ends its life before the hooks are cleared and the
        // guild skill table goes.
        CPlayer master;
        Place(master, HalixID2(kHeroType, 99), "Master", kHeroX);
        world.graph.SetLocalPlayerKey(master.GetID());
        master.GetStats()->m_SkillPoints = 0;
        CSkillSlotManager* skills = master.GetSkillSlotManager();
        ASSERT_NE(skills, nullptr);

        EXPECT_TRUE(Answer(47, kKey, kCancel, kGuildSkill).empty());
        EXPECT_EQ(Answer(47, kKey, kOk, kGuildSkill), (std::vector<FakeMessage>{{0x1601, W(kGuildSkill)}}));
        // Still waiting for the reply: a second OK sends nothing.
        EXPECT_TRUE(Answer(47, kKey, kOk, kGuildSkill).empty());
        // A guild skill without its requirements record is not asked for.
        skills->HandleLearnResult(1, kGuildSkill, 0, 0, 0);
        // The learn result handed in above ended the wait for the first skill. The silence for id
        // 36866 therefore comes from the missing record and not from a request still open.
        EXPECT_TRUE(Answer(47, kKey, kOk, kGuildSkill + 1).empty());
        // The master is a local variable, so it leaves the graph and gives the local player's
        // place back to the hero before it is destroyed.
        world.graph.RemoveEntity(&master);
        world.graph.SetLocalPlayerKey(hero.GetID());
    }
    // TearDown does not reset these hooks, so the test that installed them does.
    CBiotic::SetSkillSlotHooks(SkillSlotHooks{});
}

TEST_F(MsgBoxAnswerWorld, FeesBelowTheMoneyRefuseAndAnAbsentFeeLetsAnyMoneyPass) {
    struct Case {
        int32_t kind;
        uint64_t money;
        uint64_t count;
        std::string line;
        bool voice;
    };
    // Each case falls just short or has nothing: 15 times 7 is 105 against 100 money, the fee of
    // 300 stands against 299, and the last has no money at all. Only kind 28 adds a voice to the
    // chat line.
    for (const Case& c : std::vector<Case>{{28, 100, 15, "no money for it", true},
                                           {58, 299, 0, "no fee", false},
                                           {59, 0, 0, "no fee", false}}) {
        hero.GetStats()->m_Money = c.money;
        hero.SetFeeCount(c.count);
        // The recorders add up over the whole test, so both are emptied before each case.
        chat.lines.clear();
        sound.voices.clear();
        EXPECT_TRUE(Answer(c.kind, kKey, kOk).empty()) << c.kind;
        EXPECT_EQ(chat.lines, std::vector<std::string>{c.line}) << c.kind;
        EXPECT_EQ(sound.voices.size(), c.voice ? 1u : 0u) << c.kind;
    }
    // Exactly the fee is enough.
    hero.GetStats()->m_Money = 105;
    // 15 times 7 is 105, the whole of the money, so the comparison must let equal amounts through.
    hero.SetFeeCount(15);
    EXPECT_EQ(Answer(28, kKey, kOk).size(), 1u);

    // Without the reserved table every fee is -1, which any money pays: the entry and the NPC-menu requests
    // go out; the paid notice, whose request carries the fee, sends nothing rather than a negative one.
    g_pReservedDefTable = nullptr;
    hero.GetStats()->m_Money = 0;
    chat.lines.clear();
    for (int32_t kind : {58, 59}) EXPECT_EQ(Answer(kind, kKey, kOk).size(), 1u) << kind;
    EXPECT_TRUE(Answer(28, kKey, kOk).empty());
    EXPECT_TRUE(chat.lines.empty());
    // A count whose fee does not fit in 64 bits is refused as well.
    g_pReservedDefTable = &reserved;
    // About 9.2e18 times the reserved 7 is far beyond the 1.8e19 that 64 bits can hold.
    hero.SetFeeCount(~0ull / 2);
    EXPECT_TRUE(Answer(28, kKey, kOk).empty());
}

TEST_F(MsgBoxAnswerWorld, GuildInvitationsNameThePlayerOrReportThatItLeft) {
    // The rival stands in the graph under type 0x30100, so with type 0x1C in the box's key the
    // answer has to find the player by id 88.
    const HalixID2 rivalKey(0x1C, kRivalId);
    // The two invitations differ in their bodies: the guild one carries the invited player's id
    // and then the hero's, the alliance one only the invited player's.
    EXPECT_EQ(Answer(12, rivalKey, kOk), (std::vector<FakeMessage>{{0x1C04, D(kRivalId) + D(kHeroId)}}));
    EXPECT_EQ(Answer(39, rivalKey, kOk), (std::vector<FakeMessage>{{0x210D, D(kRivalId)}}));
    EXPECT_EQ(chat.lines, (std::vector<std::string>{"Rival was invited", "Rival was asked to ally"}));
    EXPECT_EQ(chat.kinds, (std::vector<int>{12, 12}));
    EXPECT_TRUE(Answer(12, rivalKey, kCancel).empty());

    // The invited player has gone: the guild result for code 1, nothing sent.
    world.graph.RemoveEntity(&rival);
    EXPECT_TRUE(Answer(12, rivalKey, kOk).empty());
    EXPECT_TRUE(Answer(39, rivalKey, kOk).empty());
    // One call for each of the two kinds, and both take the same path when the player cannot be
    // found.
    ASSERT_EQ(guild.m_Calls.size(), 2u);
    EXPECT_NE(guild.m_Calls[0].find("ShowResultMessage"), std::string::npos) << guild.m_Calls[0];
    EXPECT_NE(guild.m_Calls[0].find('1'), std::string::npos) << guild.m_Calls[0];
    // Back into the graph, because TearDown takes both players out.
    world.graph.AddEntity(&rival);
}

TEST_F(MsgBoxAnswerWorld, TheSummonsMovesThePlayerOnOkAndAnswersZeroOnCancel) {
    // A copy, so it keeps the old place when the hero moves.
    const D3DXVECTOR3 start = hero.GetPosition();
    hero.SetSummonsPosition(D3DXVECTOR3(kHeroX + 150.0f, testsupport::FlatGround::kGround, kHeroZ + 50.0f));
    // Cancel is not silent here: it sends a zero in the four bytes where OK puts the id from the
    // box's key.
    EXPECT_EQ(Answer(20, kKey, kCancel), (std::vector<FakeMessage>{{0x1305, D(0)}}));
    EXPECT_EQ(hero.GetPosition().x, start.x) << "Cancel leaves the player where it is";

    int castSends = 0;
    GetMsgBoxAnswerHooks().sendCastUseItem = [&] { ++castSends; };
    EXPECT_EQ(Answer(20, kKey, kOk), (std::vector<FakeMessage>{{0x1305, D(kKey.m_ID)}}));
    EXPECT_FLOAT_EQ(hero.GetPosition().x, kHeroX + 150.0f);
    EXPECT_FLOAT_EQ(hero.GetPosition().z, kHeroZ + 50.0f);
    EXPECT_EQ(castSends, 0) << "not a dungeon tile";

    // A destination on a dungeon tile (5, 1) sends the cast use first.
    hero.SetSummonsPosition(
        D3DXVECTOR3(5.5f * 262144.0f, testsupport::FlatGround::kGround, 1.5f * 262144.0f));
    // A tile is 262144 units wide, so 5.5 and 1.5 tiles lie in the middle of tile (5, 1). The
    // earlier destination, at 1150 and 1050, is in tile (0, 0). The request itself is the same for
    // both; only the extra hook call differs.
    EXPECT_EQ(Answer(20, kKey, kOk), (std::vector<FakeMessage>{{0x1305, D(kKey.m_ID)}}));
    EXPECT_EQ(castSends, 1);
}

TEST_F(MsgBoxAnswerWorld, TheEntryFeeChecksPartyRangeReadinessAndMoney) {
    struct Case {
        const char* what;
        bool party;
        float distance;
        bool pvp;
        int level;
        uint64_t money;
        bool ready;
        std::vector<FakeMessage> sent;
        std::vector<std::string> lines;
    };
    // A party refuses before anything else, then comes the distance, where 1000 still passes and
    // 1000.5 does not. Readiness and fees count only in PvP: level 30 is free, 31 to 50 pay 1000,
    // and from 51 the fee is 5000. The byte in the request is 1 outside PvP and 0 in it.
    const std::vector<Case> cases = {
        {"in a party, whatever the money", true, 100, false, 40, 1000000, true, {}, {"in a party"}},
        {"out of range", false, 1000.5f, false, 40, 0, true, {}, {"too far"}},
        {"exactly 1000 is near enough, no fee", false, 1000, false, 40, 0, true, {{0x180E, B(1)}}, {}},
        {"PvP below 31 pays nothing", false, 100, true, 30, 0, true, {{0x180E, B(0)}}, {}},
        {"PvP 31-50 pays (8, 13)", false, 100, true, 50, 999, true, {}, {"no money"}},
        {"PvP 31-50 with the fee", false, 100, true, 31, 1000, true, {{0x180E, B(0)}}, {}},
        {"PvP 51 pays (8, 15)", false, 100, true, 51, 4999, true, {}, {"no money"}},
        {"PvP 52 with the fee", false, 100, true, 52, 5000, true, {{0x180E, B(0)}}, {}},
        {"PvP and window 349 not ready", false, 100, true, 40, 1000000, false, {}, {"not ready"}},
        {"not ready only matters in PvP", false, 100, false, 40, 0, false, {{0x180E, B(1)}}, {}},
    };
    // Switched on before the rebuild, since a window manager built earlier would not have the
    // windows that go with this feature.
    ScopedFeatures killPoints({{194, 1}});
    RebuildWindows();
    for (const Case& c : cases) {
        if (c.party)
            CPartyData::Instance().SetParty({{HalixID2(0, 5), "Ally"}}, -1, false);
        else
            CPartyData::Instance().Clear();
        const HalixID2 key = AddNpc(c.distance);
        hero.SetPlayerFlags(c.pvp ? CPlayer::kPvpOn : 0);
        hero.GetStats()->m_Level = static_cast<uint8_t>(c.level);
        hero.GetStats()->m_Money = c.money;
        GetMsgBoxAnswerHooks().killPointReady = [&c] { return c.ready; };
        chat.lines.clear();
        sound.voices.clear();
        EXPECT_EQ(Answer(24, key, kOk), c.sent) << c.what;
        EXPECT_EQ(chat.lines, c.lines) << c.what;
        // Of the refusals in the table, only the one about money also plays a voice.
        EXPECT_EQ(sound.voices.size(), c.lines == std::vector<std::string>{"no money"} ? 1u : 0u) << c.what;
        world.graph.RemoveEntity(npc.get());
    }
    chat.lines.clear();
    // A key that matches no entity is treated like one that is too far away, with a chat line, and
    // is not passed over silently.
    EXPECT_TRUE(Answer(24, HalixID2(0x50001, 4242), kOk).empty()) << "an entity that is not there";
    EXPECT_EQ(chat.lines, std::vector<std::string>{"too far"});
    // The PvP tier without the reserved table costs -1, which any money pays.
    g_pReservedDefTable = nullptr;
    const HalixID2 key = AddNpc(100);
    hero.SetPlayerFlags(CPlayer::kPvpOn);
    hero.GetStats()->m_Level = 40;
    hero.GetStats()->m_Money = 0;
    GetMsgBoxAnswerHooks().killPointReady = [] { return true; };
    EXPECT_EQ(Answer(24, key, kOk), (std::vector<FakeMessage>{{0x180E, B(0)}}));
    EXPECT_TRUE(Answer(24, key, kCancel).empty());
}

TEST_F(MsgBoxAnswerWorld, InvitationAndTradeBoxesAnswerWithTheirOwnRequests) {
    ScopedFeatures friendWindow({{8, 1}});
    RebuildWindows();
    const std::string self = D(kHeroId);
    // Takes the newest box from the end of the list, because these boxes are opened by calls of
    // their own and not by Answer. A box must have been shown first: back() on an empty list is
    // undefined.
    auto answerLast = [&](int answer) {
        CUIMsgBox* box = boxes->GetBoxes().back();
        box->OnAnswer(answer);
        boxes->CloseBox(box);
        return Sent();
    };
    boxes->ShowPartyInvite(kRivalId);
    EXPECT_EQ(answerLast(kOk), (std::vector<FakeMessage>{{0x1702, B(1) + D(kRivalId) + self}}));
    boxes->ShowPartyInviteByName(HalixID2(0x17, 555), "Rival");
    // Only the id 555 of the key is sent, not its type 0x17; the hero's own id closes the body.
    EXPECT_EQ(answerLast(kCancel), (std::vector<FakeMessage>{{0x170D, B(0) + D(555) + self}}));
    PartyMatchingInvite matching;
    matching.key = HalixID2(0x17, 556);
    matching.purpose = "hunt";
    matching.name = "Rival";
    matching.first = true;
    boxes->ShowPartyMatchingInvite(matching);
    EXPECT_EQ(answerLast(kOk), (std::vector<FakeMessage>{{0x1712, B(1) + B(1) + D(556) + self}}));
    matching.first = false;
    boxes->ShowPartyMatchingInvite(matching);
    EXPECT_EQ(answerLast(kCancel), (std::vector<FakeMessage>{{0x1712, B(0) + B(0) + D(556) + self}}));

    boxes->ShowFriendInvite(HalixID2(0x10, 4321), "Rival");
    EXPECT_EQ(answerLast(kOk), (std::vector<FakeMessage>{{0x1004, B(1) + D(4321)}}));

    std::vector<int> tradeAnswers;
    CUIMsgBoxMgr::Hooks().sendTradeAnswer = [&](int answer) { tradeAnswers.push_back(answer); };
    ASSERT_NE(boxes->ShowTradeRequest(HalixID2(3, kRivalId)), nullptr);
    // The trade answer leaves through the hook, so the server gets nothing directly and the
    // recorded 0 stands for Cancel.
    EXPECT_TRUE(answerLast(kCancel).empty());
    EXPECT_EQ(tradeAnswers, std::vector<int>{0});

    // Without the windows that take the answers (47, 33) and without a local player nothing is sent.
    windows.reset();
    boxes->ShowFriendInvite(HalixID2(0x10, 4321), "Rival");
    EXPECT_TRUE(answerLast(kOk).empty());
    boxes->ShowTradeRequest(HalixID2(3, kRivalId));
    EXPECT_TRUE(answerLast(kOk).empty());
    // Still the one answer from before: without its window the OK never reached the hook.
    EXPECT_EQ(tradeAnswers.size(), 1u);
    boxes->ShowPartyInviteByName(HalixID2(0x17, 555), "Rival");
    // Taken away after the box is shown, so it is the answer, and not the showing, that meets the
    // missing local player.
    world.graph.SetLocalPlayerKey(HalixID2());
    EXPECT_TRUE(answerLast(kOk).empty());
}

TEST_F(MsgBoxAnswerWorld, BankBoxesSendTheBankWindowsKeyAndPendingAmount) {
    std::vector<int32_t> asked;
    // Stands in for the bank window and supplies the key and the amount. Window and kind are
    // packed into one number for the check at the end: window 30 with kind 44 gives 3044, window
    // 291 with kind 45 gives 29145.
    GetMsgBoxAnswerHooks().bankPending = [&](int32_t window, int32_t kind, HalixID2* key, uint64_t* amount) {
        asked.push_back(window * 100 + kind);
        *key = HalixID2(0x50007, 31);
        *amount = kind == 44 ? 0x1122334455ull : 7;
        return true;
    };
    // The key in the body is the bank's, not the kKey the box was opened with, and the amount is
    // wider than 32 bits to show that eight bytes are sent.
    EXPECT_EQ(Answer(44, kKey, kOk),
              (std::vector<FakeMessage>{{0x1821, D(0x50007) + D(31) + Q(0x1122334455ull)}}));
    {
        ScopedFeatures bankManager({{135, 1}});
        RebuildWindows();
        EXPECT_EQ(Answer(45, kKey, kOk), (std::vector<FakeMessage>{{0x1822, D(0x50007) + D(31) + Q(7)}}));
    }
    EXPECT_TRUE(Answer(45, kKey, kCancel).empty());
    // Two entries for three answers: Cancel does not even ask the window for its amount.
    EXPECT_EQ(asked, (std::vector<int32_t>{3044, 29145}));
}

TEST_F(MsgBoxAnswerWorld, TheDropQuestionDropsTheItemFromItsOwnPlaceAndEmptiesTheMouse) {
    constexpr uint32_t kStone = 7001;
    kit.AddScript(kStone, 3);
    // Item number 61 lies on page 1 in slot 5, four of them; the later checks look for it in that
    // place.
    HalixItem* item = kit.Put(items, kStone, 61, 1, 5, 4);
    CMouseHandler& mouse = env.mouse;
    auto hold = [&] {
        mouse.SetHeldItem(item);
        // Where the mouse last picked something up: not the item's place.
        mouse.SetSourcePage(0);
        mouse.SetSourceSlot(1);
    };

    // Cancel: the selection goes and the mouse lets go, nothing is dropped.
    hold();
    EXPECT_TRUE(Answer(66, item->GetID(), kCancel).empty());
    EXPECT_EQ(mouse.GetHeldItem(), nullptr);
    // The item has not moved, so Cancel ended only the holding.
    EXPECT_EQ(items.GetItem(1, 5), item);

    // OK while window 1 is only the table's stand-in: the selection and the socket record go, the mouse
    // keeps holding.
    hold();
    Answer(66, item->GetID(), kOk);
    EXPECT_EQ(mouse.GetHeldItem(), item);

    // With the inventory window the item is dropped there and the mouse lets go.
    CUIWindowMgr::RegisterWindowClass(
        "CItemInventory", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& r, uint32_t) {
            return new CItemInventory(&manager, r.x, r.y, r.width, r.height);
        });
    // A class registered now is used only by a manager created afterwards, so the windows are
    // built again.
    RebuildWindows();
    Answer(66, item->GetID(), kOk);
    EXPECT_EQ(mouse.GetHeldItem(), nullptr);

    // An item that has gone: nothing is dropped, and nothing stays held.
    hold();
    // No slot holds number 999, so the lookup fails although the mouse is holding a real item.
    Answer(66, HalixID2(kStone, 999), kOk);
    EXPECT_EQ(mouse.GetHeldItem(), nullptr);
}

// Released over the world, a socketed item asks first (box 66) and waits marked; a plain one drops at
// once.
TEST_F(MsgBoxAnswerWorld, ASocketedItemReleasedOverTheWorldAsksBeforeItIsDropped) {
    constexpr uint32_t kMail = 0x290001, kStone = 7001;
    kit.AddScript<CArmorItemScript>(kMail, 5).m_PackedDigits = 3210;
    kit.AddScript(kStone, 3);
    HalixItem* mail = kit.Put(items, kMail, 71, 1, 2);
    // Together with the armor script this makes the mail a socketed item; the stone gets neither
    // and serves as the plain one.
    mail->SetOption(HalixItemManager::kSocketSelectorOption, 4);
    HalixItem* stone = kit.Put(items, kStone, 72, 1, 6, 3);
    AddText(6557, "drop it with its gems?");
    InstallInventoryWindows();
    RebuildWindows();
    world.variables.SetString("LOCALMODE", "1");
    GameDocFrameClass frame(3);
    CMouseHandler& mouse = env.mouse;
    // Unlike in the previous test, the mouse's source is the item's real place, as after an
    // ordinary pick-up.
    auto release = [&](HalixItem* item) {
        mouse.SetHeldItem(item);
        mouse.SetSourcePage(item->GetInven());
        mouse.SetSourceSlot(item->GetSlot());
        frame.OnWorldRelease(HalixID2(), D3DXVECTOR3(0, 0, 0));
    };

    release(mail);
    CUIMsgBox* box = boxes->FindBoxByKind(66);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetKey(), mail->GetID());
    // The mark stays while the question is open.
    EXPECT_TRUE(mail->IsInUse());
    EXPECT_TRUE(Sent().empty()) << "nothing is dropped before the answer";
    // A second release while the question is open only says so.
    release(stone);
    EXPECT_TRUE(Sent().empty());
    box->OnAnswer(kOk);
    boxes->CloseBox(box);
    // The body is type, number, page, slot and count: the mail is number 71 on page 1 in slot 2,
    // and there is one of it.
    EXPECT_EQ(Sent(), (std::vector<FakeMessage>{{0x1502, D(kMail) + D(71) + B(1) + B(2) + B(1)}}));
    // Ends the request that the drop opened, so that the stone's drop below does not find one
    // outstanding.
    items.FinishRequest();

    release(stone);
    EXPECT_EQ(boxes->FindBoxByKind(66), nullptr);
    EXPECT_EQ(Sent(), (std::vector<FakeMessage>{{0x1502, D(kStone) + D(72) + B(1) + B(6) + B(3)}}));
}

TEST_F(MsgBoxAnswerWorld, TheClassChangeItemAsksOnlyForATypeWithAPartner) {
    constexpr uint32_t kScroll = 7002;
    kit.AddScript(kScroll, 3);
    HalixItem* item = kit.Put(items, kScroll, 62, 1, 3);
    InstallItemWiring();
    InstallMsgBoxAnswers();
    // The wanted type closes the body: 0x30102 asks for 0x30103. Ahead of it come the item's type,
    // number, page 1 and slot 3.
    EXPECT_EQ(Answer(34, item->GetID(), kOk),
              (std::vector<FakeMessage>{{0x141C, D(kScroll) + D(62) + B(1) + B(3) + D(kHeroType + 1)}}));
    // A type without bit 1 has no partner: no request.
    world.graph.RemoveEntity(&hero);
    const HalixID2 plain(0x30100, kHeroId);
    hero.Setup(&plain, "Hero", &hero.GetPosition(), &hero.GetRotation(), &hero.GetScale(), 0,
               StateID(0x60006));
    world.graph.AddEntity(&hero);
    // Ends the use that the first answer began, so an item still in use is not what keeps the
    // second answer silent.
    items.ReleaseUse(item->GetID());
    EXPECT_TRUE(Answer(34, item->GetID(), kOk).empty());
}

TEST_F(MsgBoxAnswerWorld, TradeSearchAndCompositionBoxesHandTheAnswerToTheirWindows) {
    int purchases = 0, sends = 0, cancels = 0;
    MsgBoxAnswerHooks& hooks = GetMsgBoxAnswerHooks();
    hooks.confirmTradeSearch = [&] { ++purchases; };
    hooks.sendComposition = [&] { ++sends; };
    hooks.cancelComposition = [&] { ++cancels; };
    boxes->ShowMessageBox(0, 60, kKey, 0, 0, 0, 0, "buy?", true, true, 0.0f);
    // Two boxes of the same kind, so that closing the oldest can be told apart from closing the
    // one that was answered.
    CUIMsgBox* newer = boxes->ShowMessageBox(0, 60, kKey, 0, 0, 0, 0, "buy?", true, true, 0.0f);
    newer->OnAnswer(kOk);
    EXPECT_EQ(purchases, 1);
    // Cancel closes the oldest confirm box; the answering box is left to close itself.
    newer->OnAnswer(kCancel);
    EXPECT_EQ(boxes->GetBoxes(), std::vector<CUIMsgBox*>{newer});
    // Now the answering box is itself the oldest, and it still stays in the list; the test has to
    // close it.
    newer->OnAnswer(kCancel);
    EXPECT_EQ(boxes->GetBoxes(), std::vector<CUIMsgBox*>{newer});
    boxes->CloseBox(newer);

    // Both answers go to hooks, a different one for each, and neither sends a request from here.
    EXPECT_TRUE(Answer(61, kKey, kOk).empty());
    EXPECT_TRUE(Answer(61, kKey, kCancel).empty());
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(cancels, 1);
    // Without the trade search window the answer does nothing.
    windows.reset();
    EXPECT_TRUE(Answer(60, kKey, kOk).empty());
    EXPECT_EQ(purchases, 1);
}

TEST_F(MsgBoxAnswerWorld, PointResetBoxesHandTheItemWithItsRequestToTheResetWindow) {
    constexpr uint32_t kReset = 7003;
    kit.AddScript(kReset, 54);
    HalixItem* item = kit.Put(items, kReset, 63, 1, 4);
    InstallItemWiring();
    ScopedFeatures resetWindow({{5, 1}});
    RebuildWindows();
    std::vector<std::pair<HalixID2, uint16_t>> started;
    // Stands in for the reset window. The box kind decides which request id comes with the item:
    // 26 gives 0x1417, 27 gives 0x1418 and 38 gives 0x1433.
    GetItemUseLinks().startPointReset = [&](const HalixID2& key, uint16_t request) {
        started.push_back({key, request});
        return true;
    };
    for (int32_t kind : {26, 27, 38}) EXPECT_TRUE(Answer(kind, item->GetID(), kOk).empty()) << kind;
    EXPECT_EQ(started, (std::vector<std::pair<HalixID2, uint16_t>>{
                           {item->GetID(), 0x1417}, {item->GetID(), 0x1418}, {item->GetID(), 0x1433}}));
    // A window that does not take it lets the item go.
    item->SetInUse(true);
    // False means that the window refused the item. The answer must then clear the in-use mark set
    // just above, or the item would stay blocked.
    GetItemUseLinks().startPointReset = [](const HalixID2&, uint16_t) { return false; };
    Answer(26, item->GetID(), kOk);
    EXPECT_FALSE(item->IsInUse());
    // These links are global and TearDown leaves them alone, so the test empties them itself.
    GetItemUseLinks() = ItemUseLinks{};
}

}  // namespace
