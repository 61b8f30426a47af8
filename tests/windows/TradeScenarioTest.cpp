// A whole trade against the scripted map server: the sample's other player accepts, offers a potion and
// money, echoes the character's offers, confirms after the character and completes the trade.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "InteractionWiringReset.h"
#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "entity/SceneNetEntityLink.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/NetEntityLink.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/InteractionLayouts.h"
#include "support/RecordingServices.h"
#include "support/SampleModels.h"
#include "support/SyncedDelivery.h"
#include "support/WorldScript.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/hud/CUIClientTrade.h"

namespace tradescenario {
namespace {

using testsupport::SampleItems;
using testsupport::WorldScript;
using Trade = CUIClientTrade;

constexpr uint32_t kMeType = 0x30100, kMe = 77;
constexpr uint32_t kSword = 0x280001, kSwordId = 603;

class TradeScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteClientTradeLayout(env.dir.Path());
        kit.AddScript(kSword, 2, {{10, 1}}, "sword");
        kit.AddScript(SampleItems::kPotion, 3, {{10, 50}}, "potion");
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        AddPlayer(me, kMeType, kMe, "Me", {1000, 0, 1000});
        AddPlayer(partner, WorldScript::kPlayerType, WorldScript::kPlayerId, WorldScript::kPlayerName,
                  {1200, 0, 1000});
        world.graph.SetLocalPlayerKey(me.GetID());
        me.GetStats()->m_Money = 5000;
        NetEntityLink::Install(&sceneLink);

        CUIWindowMgr::ClearWindowClasses();
        InstallItemWiring();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        trade = Trade::Find();
        ASSERT_NE(trade, nullptr);

        script.SetOwnCharacter(kMeType, kMe);
        script.Attach(server);
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        g_bGameStarted = 1;
    }
    void TearDown() override {
        g_bGameStarted = 0;
        chat.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        NetEntityLink::Install(nullptr);
        HalixItemSlotManager::SetLocal(nullptr);
        world.graph.RemoveEntity(&me);
        world.graph.RemoveEntity(&partner);
        world.graph.SetLocalPlayerKey(HalixID2());
        ResetMessageFunctions();
    }
    void AddPlayer(CPlayer& player, uint32_t type, uint32_t id, const char* name, D3DXVECTOR3 pos) {
        const HalixID2 key(type, id);
        const D3DXVECTOR3 rot(0, 0, 0), scale(1, 1, 1);
        player.Setup(&key, name, &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&player);
    }
    // The client's request has reached the server; its answers, then a sync point, are read by the client.
    void Answered(size_t sentBefore) {
        ASSERT_TRUE(server.WaitForMessages(sentBefore + 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const size_t before = server.Received().size();
        server.Send({{0x181D, ""}});
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server.Received().size() <= before && std::chrono::steady_clock::now() < end) {
            disposer.ReceivePackets(3);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void Click(int control) {
        const CUIControlBase* c = trade->GetControl(control);
        ASSERT_NE(c, nullptr);
        env.MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        env.input.m_LeftButton = 1;
        windows->OnLButtonDown();
        env.input.m_LeftButton = 0;
        windows->OnLButtonUp();
    }

    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    itemtest::ItemTestKit kit;
    itemtest::ScopedTexts texts{34, 1006};
    HalixItemSlotManager slots;
    SceneNetEntityLink sceneLink;
    CPlayer me, partner;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    Trade* trade = nullptr;
    const float centre[3] = {1000, 0, 1000};
    WorldScript script{centre};
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
};

TEST_F(TradeScenarioTest, ThePartnerAcceptsAndTheItemsAndMoneyChangeHands) {
    HalixItem* sword = kit.Put(slots, kSword, kSwordId, SampleItems::kBag, 1);

    size_t mark = server.Received().size();
    trade->RequestTrade(WorldScript::kPlayerType, WorldScript::kPlayerId);
    Answered(mark);
    ASSERT_TRUE(windows->IsWindowOpen(Trade::kWindowId)) << "the partner accepted";
    ASSERT_NE(trade->GetPartnerItem(0), nullptr);
    EXPECT_EQ(trade->GetPartnerItem(0)->GetID(), HalixID2(SampleItems::kPotion, WorldScript::kTradeGiftId));
    EXPECT_EQ(trade->GetPartnerMoney(), static_cast<int64_t>(WorldScript::kTradeMoney));

    mark = server.Received().size();
    env.mouse.SetHeldItem(sword);
    Click(Trade::kFirstMySlot);
    Answered(mark);
    EXPECT_TRUE(sword->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending()) << "the offer was echoed";

    mark = server.Received().size();
    trade->SendMoney(1000);
    Answered(mark);
    EXPECT_FALSE(trade->IsMoneyPending());

    mark = server.Received().size();
    Click(Trade::kConfirm);
    Answered(mark);
    EXPECT_FALSE(windows->IsWindowOpen(Trade::kWindowId));
    EXPECT_EQ(slots.FindItemByID(kSwordId), nullptr) << "the sword went to the partner";
    ASSERT_NE(slots.GetItem(SampleItems::kBag, WorldScript::kTradeGiftSlot), nullptr);
    EXPECT_EQ(slots.GetItem(SampleItems::kBag, WorldScript::kTradeGiftSlot)->GetID().m_ID,
              WorldScript::kTradeGiftId);
    EXPECT_EQ(me.GetStats()->m_Money, 5000u - 1000u + WorldScript::kTradeMoney);
}

}  // namespace
}  // namespace tradescenario
