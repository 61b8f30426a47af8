// The area-occupation war through the program's wiring and the real dispatcher: the NPC manager's guild
// lists, phase and result texts, the state display, the points window and the score board.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "fixtures/AreaWarMessageBuilders.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "windows/InteractionWiringReset.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/guildwar/AreaWarWindows.h"
#include "windows/guildwar/CUIAreaOccupyGuildWarNpcMgr.h"
#include "windows/npc/CUINpcMenu.h"

namespace {

using fixtures::AreaWarGuildFields;

std::string Tx(int32_t id) {
    return "<" + std::to_string(id) + ">";
}

class AreaWarTest : public ::testing::Test {
protected:
    static constexpr uint32_t kHeroType = 0x30100;
    static constexpr uint32_t kHeroId = 77;
    static constexpr int32_t kOwnGuild = 900;

    void SetUp() override {
        for (int32_t id : {70230, 70255, 70261, 70262, 70263, 70264, 70271, 70293, 70327, 70398, 2411})
            testsupport::AddText(texts, id, Tx(id));
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        world.clock.Advance(1000.0);
        const HalixID2 id(kHeroType, kHeroId);
        const D3DXVECTOR3 pos(1000, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        features = std::make_unique<testsupport::ScopedFeatures>(
            std::initializer_list<std::pair<uint32_t, int32_t>>{{94, 1}});
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        g_bGameStarted = 1;
        GuildDataManager::Instance().Clear();
        GuildDataManager::Instance().SetGuildId(kOwnGuild);
        manager = CUIAreaOccupyGuildWarNpcMgr::Find();
        score = CUIAreaOccupyGuildWarScore::Find();
        ASSERT_TRUE(manager && score);
    }

    void TearDown() override {
        g_bGameStarted = 0;
        chat.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        features.reset();
        CUINpcMenu::Hooks().occupyWarState = nullptr;
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
        GuildDataManager::Instance().Clear();
        ResetMessageFunctions();
    }

    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }

    testsupport::FlatEntityWorld world;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer hero;
    std::unique_ptr<testsupport::ScopedFeatures> features;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    CUIAreaOccupyGuildWarNpcMgr* manager = nullptr;
    CUIAreaOccupyGuildWarScore* score = nullptr;
};

TEST_F(AreaWarTest, GuildListsPageInKeepTheFirstEntryAndBoundTheCount) {
    AreaWarGuildFields a{10, "Alpha", "Master A", 3, 7, 2, "Partner", 0x5};
    AreaWarGuildFields b{11, "Beta", "Master B", 1, 2, 0, "", 0x7};
    Deliver(0x2204, fixtures::AreaWarGuildListBody(false, 0, 1, 2, 2, {a, b}));
    EXPECT_EQ(manager->GetApplicationListVersion(), 0) << "not shown before the last page";
    AreaWarGuildFields again = a;
    again.name = "Changed";
    Deliver(0x2204, fixtures::AreaWarGuildListBody(false, 0, 2, 2, 1, {again}));
    EXPECT_EQ(manager->GetApplicationListVersion(), 1);
    const auto& list = manager->GetApplicationList();
    ASSERT_EQ(list.size(), 2u);
    const AreaWarGuildEntry& first = list.at(10);
    EXPECT_EQ(first.guildName, "Alpha");
    EXPECT_EQ(first.secondName, "Master A");
    EXPECT_EQ(first.countA, 3);
    EXPECT_EQ(first.countB, 7);
    EXPECT_EQ(first.valueC, 2);
    EXPECT_EQ(first.partnerName, "Partner");
    EXPECT_EQ(first.f1 + first.f4, 2);
    EXPECT_EQ(first.f2, 0);
    EXPECT_EQ(first.flagCount, 2);
    EXPECT_EQ(list.at(11).flagCount, 3);

    // The alliance list has the two names the other way round.
    Deliver(0x2216, fixtures::AreaWarGuildListBody(true, 0, 1, 1, 1, {a}));
    ASSERT_EQ(manager->GetAllianceList().size(), 1u);
    EXPECT_EQ(manager->GetAllianceList().at(10).guildName, "Alpha");
    EXPECT_EQ(manager->GetAllianceList().at(10).secondName, "Master A");
    EXPECT_EQ(manager->GetAllianceList().at(10).countB, 7);

    // A first page empties the list even without entries; a count past the block's room stops at 60.
    std::vector<AreaWarGuildFields> many;
    for (int32_t i = 0; i < 60; ++i) {
        AreaWarGuildFields g;
        g.guildId = 1000 + i;
        many.push_back(g);
    }
    Deliver(0x2204, fixtures::AreaWarGuildListBody(false, 0, 1, 1, 0xFFFF, many));
    EXPECT_EQ(list.size(), 60u);
    Deliver(0x2204, fixtures::AreaWarGuildListBody(false, 0, 1, 1, 0, {}));
    EXPECT_TRUE(list.empty());

    // A refusal prints its text and keeps the list; a cut body changes nothing.
    Deliver(0x2216, fixtures::AreaWarGuildListBody(true, 167, 1, 1, 0, {}));
    EXPECT_EQ(manager->GetAllianceList().size(), 1u);
    ASSERT_FALSE(chat->lines.empty());
    EXPECT_EQ(chat->lines.back(), Tx(70271));
    Deliver(0x2216, fixtures::AreaWarGuildListBody(true, 0, 1, 1, 0, {}).substr(0, 100));
    EXPECT_EQ(manager->GetAllianceList().size(), 1u);
}

TEST_F(AreaWarTest, ResultCodesPrintTheirTextOrAnEmptyLine) {
    for (auto [code, line] : std::vector<std::pair<uint32_t, std::string>>{
             {167, Tx(70271)}, {190, Tx(70398)}, {11, Tx(70255)}, {6, ""}, {255, ""}}) {
        chat->lines.clear();
        CUIAreaOccupyGuildWarNpcMgr::PrintResultMessage(code);
        ASSERT_EQ(chat->lines.size(), 1u) << code;
        EXPECT_EQ(chat->lines[0], line) << code;
        EXPECT_EQ(chat->kinds[0], 6);
    }
}

TEST_F(AreaWarTest, PhaseMessageSetsThePhaseTheStatuesTheDisplayAndTheGuildFlags) {
    auto* display = CUIAreaOccupyGuildWar_StateDisplayer::Find();
    ASSERT_TRUE(display);
    GuildDataManager::Instance().SetGuildFlags(5);
    Deliver(0x2201, fixtures::AreaWarPhaseBody(2, 3));
    EXPECT_EQ(manager->GetWarPhase(), 2);
    EXPECT_EQ(hero.GetGuildWarPhase(), 2);
    EXPECT_EQ(hero.GetGuildWarSide(), 3);
    EXPECT_EQ(display->GetPicture(), 1);
    EXPECT_EQ(CUINpcMenu::Hooks().occupyWarState(), 2);
    EXPECT_EQ(GuildDataManager::Instance().GetGuildFlags(), 5);
    ASSERT_FALSE(chat->lines.empty());
    EXPECT_EQ(chat->lines.back(), Tx(70262));

    // Phase 4 outside the war zone: the flags go, no zone line; a side outside 1-5 becomes 5.
    Deliver(0x2201, fixtures::AreaWarPhaseBody(4, 9));
    EXPECT_EQ(display->GetPicture(), 7);
    EXPECT_EQ(hero.GetGuildWarSide(), 5);
    EXPECT_EQ(GuildDataManager::Instance().GetGuildFlags(), 0);
    EXPECT_EQ(chat->lines.back(), Tx(70264));
    for (const std::string& line : chat->lines) EXPECT_NE(line, Tx(2411));

    Deliver(0x2201, fixtures::AreaWarPhaseBody(7, 1));
    EXPECT_EQ(display->GetPicture(), -1);
}

TEST_F(AreaWarTest, StateDisplayKeepsItsPictureSixSecondsFromTheLastEvent) {
    auto* display = CUIAreaOccupyGuildWar_StateDisplayer::Find();
    Deliver(0x221F, std::string(1, '\0'));
    EXPECT_EQ(display->GetPicture(), 3);
    const double first = display->GetShowTime();
    world.clock.Advance(4.0);
    Deliver(0x221F, std::string(1, '\0'));
    EXPECT_DOUBLE_EQ(display->GetShowTime(), first + 4.0) << "a second event restarts the six seconds";
    // 0x221D needs an entity script for its type word: none here, so nothing changes.
    Deliver(0x221D, std::string(8, '\x7F'));
    EXPECT_EQ(display->GetPicture(), 3);
}

TEST_F(AreaWarTest, PointsReplyFillsTheFieldsAndARefusalPrints) {
    auto* points = CUIAreaOccupyGuildWarCurPoint::Find();
    ASSERT_TRUE(points);
    Deliver(0x2218, fixtures::AreaWarPointsBody(0, 1200, 34, 5000000, "Hero"));
    std::string sum, a, b, v;
    FontClass::FormatMoney(sum, 1234);
    FontClass::FormatMoney(a, 1200);
    FontClass::FormatMoney(b, 34);
    FontClass::FormatMoney(v, 5000000);
    EXPECT_EQ(points->GetFieldText(3), sum);
    EXPECT_EQ(points->GetFieldText(4), a);
    EXPECT_EQ(points->GetFieldText(5), b);
    EXPECT_EQ(points->GetFieldText(6), v);
    EXPECT_EQ(points->GetFieldText(7), "Hero");
    chat->lines.clear();
    Deliver(0x2218, fixtures::AreaWarPointsBody(190, 1, 1, 1, "Other"));
    EXPECT_EQ(points->GetFieldText(7), "Hero");
    ASSERT_EQ(chat->lines.size(), 1u);
    EXPECT_EQ(chat->lines[0], Tx(70398));
}

TEST_F(AreaWarTest, ScoreBoardCountsOwnObjectsCountsDownAndBlinksKnownRows) {
    Deliver(0x2223, fixtures::AreaWarOwnersBody(6, {kOwnGuild, 5, kOwnGuild, kOwnGuild, 6, kOwnGuild}));
    EXPECT_EQ(score->GetOwnedCount(), 4);
    // A count past the nine rows reads the nine.
    Deliver(0x2223, fixtures::AreaWarOwnersBody(200, std::vector<int32_t>(9, kOwnGuild)));
    EXPECT_EQ(score->GetOwnedCount(), 9);

    Deliver(0x2221, std::string(1, '\0'));
    Deliver(0x2221, std::string(1, '\0'));
    EXPECT_EQ(score->GetCounter(), 2);

    // The war status reaches the board only while the information window exists (it is made at start-up).
    Deliver(0x2220, fixtures::AreaWarStatusBody(99, 3661, {kOwnGuild}));
    EXPECT_EQ(CUIAreaOccupyGuildWarScore::FormatCountdown(score->GetSecondsLeft()), "01: 01: 01");
    world.clock.Advance(3661.5);
    EXPECT_EQ(score->GetSecondsLeft(), 0);
    world.clock.Advance(100.0);
    EXPECT_EQ(CUIAreaOccupyGuildWarScore::FormatCountdown(score->GetSecondsLeft()), "00: 00: 00");

    score->SetRowKey(2, HalixID2(0x470005, 1));
    Deliver(0x222A, fixtures::AreaWarAlertBody(0, 0x470005, 99, 1));
    EXPECT_FLOAT_EQ(score->GetBlinkTimer(2), 20.0f);
    // A key in no row touches no row and nothing past the ten.
    Deliver(0x222A, fixtures::AreaWarAlertBody(0, 0x470777, 1, 1));
    for (int row = 0; row < CUIAreaOccupyGuildWarScore::kRows; ++row)
        EXPECT_FLOAT_EQ(score->GetBlinkTimer(row), row == 2 ? 20.0f : 0.0f) << row;
    EXPECT_FLOAT_EQ(score->GetBlinkTimer(10), 0.0f);
}

TEST_F(AreaWarTest, PossessionPageOnlyForTheGuildFounder) {
    manager->SwitchPage(CUIAreaOccupyGuildWarNpcMgr::kRankingPage);
    chat->lines.clear();
    manager->SwitchPage(CUIAreaOccupyGuildWarNpcMgr::kPossessionPage);
    EXPECT_EQ(manager->GetCurrentPage(), CUIAreaOccupyGuildWarNpcMgr::kRankingPage);
    ASSERT_EQ(chat->lines.size(), 1u);
    EXPECT_EQ(chat->lines[0], Tx(70255));
    GuildDataManager::Instance().SetGuildId(static_cast<int32_t>(kHeroId));
    manager->SwitchPage(CUIAreaOccupyGuildWarNpcMgr::kPossessionPage);
    EXPECT_EQ(manager->GetCurrentPage(), CUIAreaOccupyGuildWarNpcMgr::kPossessionPage);
}

TEST_F(AreaWarTest, CategoryFlagsAskForTheFirstMarkedCategory) {
    struct Case {
        uint8_t flags;
        int code;
    };
    for (const Case& c : {Case{0x6, 4}, Case{0x1 | 0x4, 1}, Case{0x4, 6}, Case{0x0, -1}}) {
        const size_t before = server.Received().size();
        Deliver(0x2215, std::string{'\0', static_cast<char>(c.flags), '\0'});
        const auto sent = testsupport::SentSinceSync(server, before);
        std::vector<testsupport::FakeMessage> requests;
        for (const auto& m : sent)
            if (m.id == 0x2210) requests.push_back(m);
        if (c.code < 0) {
            EXPECT_TRUE(requests.empty()) << int(c.flags);
        } else {
            ASSERT_EQ(requests.size(), 1u) << int(c.flags);
            ASSERT_FALSE(requests[0].body.empty());
            EXPECT_EQ(static_cast<uint8_t>(requests[0].body[0]), c.code) << int(c.flags);
        }
    }
}

}  // namespace
