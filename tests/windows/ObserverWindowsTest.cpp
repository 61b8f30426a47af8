// The guild-war observer's windows through the program's wiring and the real dispatcher: the pages of
// window 198 and its area counters, and the observer board's war status.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "entity/CPlayer.h"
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
#include "ui/CUIWindowMgr.h"
#include "windows/InteractionWiringReset.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/guildwar/ObserverWindows.h"

namespace {

std::string ObsLe(uint64_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    return out;
}

// The 40-byte war status: value, count, seconds, three entries {value, guild, points}.
std::string ObsWarStatus(int32_t count, int32_t seconds,
                         std::initializer_list<std::pair<int32_t, int32_t>> entries) {
    std::string body =
        ObsLe(0, 2) + ObsLe(static_cast<uint32_t>(count), 4) + ObsLe(static_cast<uint32_t>(seconds), 4);
    for (const auto& [guild, points] : entries)
        body +=
            ObsLe(0, 2) + ObsLe(static_cast<uint32_t>(guild), 4) + ObsLe(static_cast<uint32_t>(points), 4);
    body.resize(40, '\0');
    return body;
}

class ObserverWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.clock.Advance(1000.0);
        const HalixID2 id(0x30100, 77);
        const D3DXVECTOR3 pos(1000, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        hero.SetPlayerFlags(CPlayer::kObserver);
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        features = std::make_unique<testsupport::ScopedFeatures>(
            std::initializer_list<std::pair<uint32_t, int32_t>>{{122, 1}, {123, 1}});
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        g_bGameStarted = 1;
        GuildDataManager::Instance().Clear();
        manager = CUIObserverGuildWarMgr::Find();
        board = CUIObserverGuildWarBoard::Find();
        ASSERT_TRUE(manager && board);
    }
    void TearDown() override {
        g_bGameStarted = 0;
        windows.reset();
        interactiontest::ResetInteractionWiring();
        features.reset();
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        GuildDataManager::Instance().Clear();
        ResetMessageFunctions();
    }
    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }

    testsupport::FlatEntityWorld world;
    CPlayer hero;
    std::unique_ptr<testsupport::ScopedFeatures> features;
    std::unique_ptr<CUIWindowMgr> windows;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    CUIObserverGuildWarMgr* manager = nullptr;
    CUIObserverGuildWarBoard* board = nullptr;
};

TEST_F(ObserverWindowsTest, ReopeningStartsOnTheFirstPageAndTown) {
    manager->Show();
    auto* holder = dynamic_cast<CUIObserverTownHolder*>(manager->GetPage(0));
    ASSERT_NE(holder, nullptr);
    holder->SwitchTown(2);
    manager->SelectPage(2);
    EXPECT_EQ(manager->GetCurrentPage(), 2);
    manager->Hide();
    manager->Show();
    EXPECT_EQ(manager->GetCurrentPage(), 0);
    EXPECT_EQ(holder->GetCurrentTown(), 0);

    // Leaving page 1 takes the area window with it.
    manager->SelectPage(1);
    manager->ShowAreaWindow(true);
    manager->SelectPage(3);
    EXPECT_FALSE(manager->IsAreaWindowVisible());
}

TEST_F(ObserverWindowsTest, AreaCountersTakeOnlyTheirOwnArea) {
    CUIObserver_GuildWar_AreaState* area = manager->GetAreaWindow();
    Deliver(0x2231, std::string(1, '\0') + std::string(1, '\x02') + ObsLe(0x1122334455ull, 8) +
                        std::string(1, '\x07') + ObsLe(9, 8) + std::string(1, '\0') + ObsLe(9, 8));
    EXPECT_EQ(area->GetCounter(1), 0u);
    EXPECT_EQ(area->GetCounter(2), 0x1122334455ull);
    EXPECT_EQ(area->GetCounter(3), 0u);
    EXPECT_EQ(area->GetCounterText(2), "73588229205");
    Deliver(0x2231, std::string(1, '\x01') + std::string(1, '\x01') + ObsLe(5, 8) + std::string(18, '\0'));
    EXPECT_EQ(area->GetCounter(1), 0u) << "a failed result changes nothing";
}

TEST_F(ObserverWindowsTest, BoardShowsThreeLeadersCountsDownAndAsksForUnknownNames) {
    ASSERT_NE(GuildDataManager::Instance().GetOrCreateGuild(10), nullptr);
    GuildDataManager::Instance().GetOrCreateGuild(10)->name = "Alpha";
    const size_t before = server.Received().size();
    Deliver(0x2220, ObsWarStatus(7, 3725, {{10, 1500}, {0, 0}, {44, 3}}));
    EXPECT_EQ(board->GetFieldText(2), "Alpha");
    EXPECT_EQ(board->GetFieldText(3), "--");
    EXPECT_EQ(board->GetFieldText(4), "Receiving..");
    board->Update(0.1f);
    EXPECT_EQ(board->GetFieldText(9), "01: 02: 05");
    world.clock.Advance(5.0);
    board->Update(0.1f);
    EXPECT_EQ(board->GetFieldText(9), "01: 02: 00");
    const auto sent = testsupport::SentSinceSync(server, before, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x212A);
    EXPECT_EQ(sent[0].body, ObsLe(44, 4));

    board->Hide();
    for (int control : {2, 3, 4}) EXPECT_EQ(board->GetFieldText(control), "--");
    EXPECT_EQ(CUIObserverGuildWarBoard::FormatRemaining(-5), "00: 00: 00");
}

}  // namespace
