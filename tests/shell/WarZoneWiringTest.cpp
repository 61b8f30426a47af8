// The war zone through the client's own wiring: the server's reward goes into the bag, a watcher's ticket
// entry uses the ticket up, leaving the watch warps
// back and keeps the ticket, the server's zone order warps to its portal, a war statue's state message
// restores it and a castle door moves the player to the castle's passage point.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "entity/EntityKinds.h"
#include "fixtures/AreaWarMessageBuilders.h"
#include "fixtures/GrItemBuilder.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "net/EntityRecords.h"
#include "shell/GameClientManagerClass.h"
#include "shell/MapLoginReceivers.h"
#include "support/FakeGameServer.h"
#include "support/HeadlessClient.h"
#include "support/SiegeTestWorld.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "tables/CPortalTable.h"
#include "tables/EntityScript.h"
#include "windows/npc/AreaTriggers.h"
#include "windows/siege/CSiegeCastleMgr.h"
#include "world/SceneGraphClass.h"

namespace {

using testsupport::FakeGameServer;

constexpr uint32_t kWarHeroType = 0x30104;
constexpr uint32_t kWarHeroId = 77;
constexpr uint32_t kTicket = 0x620002;
constexpr uint32_t kTicketId = 644;
constexpr uint32_t kReward = 0x320005;
constexpr uint8_t kBag = 1;
constexpr uint8_t kTicketSlot = 23;
constexpr const char* kGate = "RANDOM_PORTAL_WSZ01_B";
// The zone order carries this id in a single byte. 162 is above 127, so a signed char would hold
// it as -94; the receiver has to read the byte as unsigned to arrive at 162 again.
constexpr int32_t kGateId = 162;
// The gate's x comes to 1053576, far from the start at 2000 and from the home portal, so a warp to
// the wrong place can't pass for the right one. Floats of this size are 0.125 apart, well inside
// the tolerance of StandsAt.
constexpr float kGateX = 4 * 262144.0f + 5000.0f, kGateZ = 7000.0f;
constexpr const char* kHome = "RANDOM_PORTAL_WSZ02_A";
constexpr int32_t kHomeId = 165;
constexpr float kHomeX = 3000.0f, kHomeZ = 9000.0f;

// Runs a whole client without a window, with one local player, two item types and two named
// portals. The tests feed it server messages through Deliver and then read the hero, the item
// slots or the scene graph, so the receivers in between are the client's own.
class WarZoneWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetClientLogToStderr(false);
        m_Client = std::make_unique<testsupport::HeadlessClient>();
        // A failed ASSERT leaves SetUp at once and skips the test body, but TearDown still runs.
        // TearDown therefore has to cope with a client that was only partly set up.
        ASSERT_TRUE(m_Client->Manager()->IsReady());
        m_Client->AddEntityScript(kWarHeroType);
        ASSERT_TRUE(m_Client->EnterGameFrame());
        MapLoginReceivers* receivers = MapLoginReceivers::GetInstance();
        ASSERT_NE(receivers, nullptr);
        // The hero starts at (2000, 2000). The tests use that point again to show that a message
        // did not move it.
        ASSERT_TRUE(receivers->CreateLocalPlayer(
            testsupport::HeadlessClient::Character(kWarHeroType, kWarHeroId, "Aldric", 2000.0f, 2000.0f)));
        m_Hero = CPlayer::GetLocalPlayer();
        ASSERT_NE(m_Hero, nullptr);
        m_Slots = HalixItemSlotManager::GetLocal();
        ASSERT_NE(m_Slots, nullptr);
        HalixItemManager* catalogue = HalixItemManager::GetInstance();
        ASSERT_NE(catalogue, nullptr);
        // Both item types need a script in the catalogue before an item of the type is made, by
        // GiveTicket or from a reward record. The stack value of 10 is above the stacks of 1 to 3
        // used below.
        for (uint32_t type : {kTicket, kReward}) {
            auto script = std::make_unique<CItemScript>();
            script->m_Type = type;
            script->m_Name = "war item";
            script->m_Attributes.Set(kItemAttrStack, 10);
            // The table keeps a bare pointer while m_ItemScripts owns the script. The pointer is
            // taken before the move and stays valid after it, since moving a unique_ptr does not
            // move the object.
            catalogue->GetScriptTable()->m_Scripts[static_cast<int32_t>(type)] = script.get();
            m_ItemScripts.push_back(std::move(script));
        }
        CPortalTable* portals = CPortalTable::GetInstance();
        ASSERT_NE(portals, nullptr);
        portals->AddPortal(kGate, PortalPosition{kGateX, 0.0f, kGateZ});
        portals->AddPortal(kHome, PortalPosition{kHomeX, 0.0f, kHomeZ});
        // The ids are registered after both portals have been added. The two checks below tie the
        // names to the numbers that the messages and the return portal use.
        portals->RegisterPortalIds();
        ASSERT_EQ(CPortalTable::GetPortalIdByName(kGate), kGateId);
        ASSERT_EQ(CPortalTable::GetPortalIdByName(kHome), kHomeId);
    }
    void TearDown() override {
        // The table's bare pointers are taken out while the scripts still exist; m_ItemScripts
        // frees them only when the fixture itself is destroyed. The catalogue is asked for again
        // and checked, because SetUp may have stopped early.
        for (const auto& script : m_ItemScripts)
            if (HalixItemManager* catalogue = HalixItemManager::GetInstance())
                catalogue->GetScriptTable()->m_Scripts.erase(static_cast<int32_t>(script->m_Type));
        m_Client.reset();
        SetClientLogToStderr(true);
    }

    // Puts a ticket with the given stack at the very bag, slot and id that the zone entry messages
    // name. Returns null when the item can't be made or when SetItem answers anything but 1, so
    // callers must check the result.
    HalixItem* GiveTicket(int stack) {
        HalixItem* ticket = HalixItemManager::GetInstance()->CreateItemFromID(HalixID2(kTicket, kTicketId));
        if (!ticket) return nullptr;
        ticket->SetAttribute(kItemAttrStack, stack);
        return m_Slots->SetItem(kBag, kTicketSlot, ticket, nullptr) == 1 ? ticket : nullptr;
    }
    // Wraps the body in a server frame with the message id and hands it to the client, the way
    // into the client for every message in these tests.
    void Deliver(uint16_t id, const std::string& body) { m_Client->Deliver(FakeGameServer::Frame(id, body)); }
    // Compares x and z only, each to within one unit; the height is left out.
    bool StandsAt(float x, float z) const {
        const D3DXVECTOR3& p = m_Hero->GetPosition();
        return std::fabs(p.x - x) < 1.0f && std::fabs(p.z - z) < 1.0f;
    }

    std::unique_ptr<testsupport::HeadlessClient> m_Client;
    // The hero and its slots are borrowed from the client and are not deleted here. They are of no
    // use once TearDown has reset m_Client.
    CPlayer* m_Hero = nullptr;
    HalixItemSlotManager* m_Slots = nullptr;
    std::vector<std::unique_ptr<CItemScript>> m_ItemScripts;
};

TEST_F(WarZoneWiringTest, TheWarRewardIsPutIntoTheBagAtItsPlace) {
    // The record names its own place, bag 1 and slot 4, with a stack of 3. The reward has to land
    // exactly there and not in the first free slot.
    const std::string record = testsupport::GrItemBuilder(kReward, 901).Inven(kBag).Slot(4).Stack(3).Bytes();
    // The first value is the result: 7 refuses and 0 accepts. The refusal goes first with the same
    // record, as afterwards the item would already be in the bag.
    Deliver(0x222C, fixtures::AreaWarRewardBody(7, record));
    EXPECT_EQ(m_Slots->FindItemByID2(HalixID2(kReward, 901)), nullptr) << "a refusal gives nothing";
    Deliver(0x222C, fixtures::AreaWarRewardBody(0, record));
    HalixItem* reward = m_Slots->FindItemByID2(HalixID2(kReward, 901));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->GetInven(), kBag);
    EXPECT_EQ(reward->GetSlot(), 4);
    EXPECT_EQ(reward->GetCurStack(), 3);
}

// The gate window is made only with the area war's windows; the warp through the chosen gate is shown by
// the end-to-end test. Without a gate there is no gate portal, so the watcher stays where it is.
TEST_F(WarZoneWiringTest, AWatchersTicketEntryUsesTheTicketUp) {
    // The last value of the entry message is the number of tickets left, not the number used. From
    // a stack of 2, the message with 1 leaves a stack of 1 and the message with 0 removes the
    // item.
    ASSERT_NE(GiveTicket(2), nullptr);
    // Zone 1, one ticket left.
    Deliver(0x222D, fixtures::AreaWarZoneEntryBody(0, CPlayer::kObserver, 1, kTicket, kTicketId, kBag,
                                                   kTicketSlot, 1));
    EXPECT_TRUE(m_Hero->IsObserver());
    HalixItem* ticket = m_Slots->FindItemByID2(HalixID2(kTicket, kTicketId));
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->GetCurStack(), 1);
    EXPECT_TRUE(StandsAt(2000.0f, 2000.0f)) << "no gate chosen";

    // The last one.
    Deliver(0x222D, fixtures::AreaWarZoneEntryBody(0, CPlayer::kObserver, 1, kTicket, kTicketId, kBag,
                                                   kTicketSlot, 0));
    EXPECT_EQ(m_Slots->FindItemByID2(HalixID2(kTicket, kTicketId)), nullptr) << "used up";
}

TEST_F(WarZoneWiringTest, LeavingTheWatchWarpsBackAndKeepsTheTicket) {
    ASSERT_NE(GiveTicket(1), nullptr);
    m_Hero->SetPlayerFlags(CPlayer::kObserver);
    // No entry warp has run here, so the portal to go back to is set by hand.
    m_Hero->SetReturnPortalId(kHomeId);
    // The second value holds the new player flags, and 0 means no longer watching. The result of 5
    // refuses, so neither the flag nor the position may change yet.
    Deliver(0x222D, fixtures::AreaWarZoneEntryBody(5, 0, 1, kTicket, kTicketId, kBag, kTicketSlot, 0));
    EXPECT_TRUE(m_Hero->IsObserver()) << "a refusal changes nothing";
    Deliver(0x222D, fixtures::AreaWarZoneEntryBody(0, 0, 1, kTicket, kTicketId, kBag, kTicketSlot, 0));
    EXPECT_FALSE(m_Hero->IsObserver());
    // The message says 0 tickets left, just as the last entry does, yet the ticket stays: the
    // count is applied on entering the watch and not on leaving it.
    EXPECT_NE(m_Slots->FindItemByID2(HalixID2(kTicket, kTicketId)), nullptr);
    EXPECT_TRUE(StandsAt(kHomeX, kHomeZ)) << "back at the portal it came from";
}

TEST_F(WarZoneWiringTest, TheZoneOrderWarpsToItsPortalUnlessWatching) {
    m_Hero->SetPlayerFlags(CPlayer::kObserver);
    // The whole body is one byte, the portal id.
    Deliver(0x220A, std::string(1, static_cast<char>(kGateId)));
    EXPECT_TRUE(StandsAt(2000.0f, 2000.0f)) << "a watcher asks the server to leave instead";
    m_Hero->SetPlayerFlags(0);
    Deliver(0x220A, std::string(1, static_cast<char>(kGateId)));
    EXPECT_TRUE(StandsAt(kGateX, kGateZ));
    // The order also stores its portal as the one to return to, which a later leave would use.
    EXPECT_EQ(m_Hero->GetReturnPortalId(), kGateId);
}

TEST_F(WarZoneWiringTest, AStatuesStateMessageRestoresItAndTheOccupationStateKeepsOrDropsItsOwner) {
    constexpr uint32_t kStatueType = 0x470001, kStatueId = 31;
    m_Client->AddEntityScript(kStatueType);
    EntityCreateInfo info;
    info.m_ID = HalixID2(kStatueType, kStatueId);
    info.m_Name = "statue";
    info.m_Position = D3DXVECTOR3(2100.0f, 0.0f, 2100.0f);
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    graph->AddNetEntity(info, nullptr);
    // The cast gives null unless the graph made a statue for this type, so it checks the choice of
    // class as well.
    auto* statue = dynamic_cast<CHalixStatue*>(graph->FindEntity(info.m_ID));
    ASSERT_NE(statue, nullptr);

    // The four values all differ, so two fields read in the wrong order would show up.
    Deliver(0x221C, fixtures::AreaWarEntityStateBody(kStatueType, kStatueId, 900, 40, 555, 4096));
    EXPECT_EQ(statue->GetHP(), 900);
    EXPECT_EQ(statue->GetMP(), 40);
    EXPECT_EQ(statue->GetOwnerGuildId(), 555);
    EXPECT_EQ(statue->GetOwnerStatus(), 4096);
    EXPECT_EQ(statue->GetState().Get(), 0xC0001u) << "restored";

    Deliver(0x181F, fixtures::OccupationStateBody(kStatueType, kStatueId, 4096));
    EXPECT_EQ(statue->GetOwnerGuildId(), 555) << "the state that keeps the owner";
    // Status 4096 left guild 555 in place; status 3 is stored too but resets the owner to 0.
    Deliver(0x181F, fixtures::OccupationStateBody(kStatueType, kStatueId, 3));
    EXPECT_EQ(statue->GetOwnerStatus(), 3);
    EXPECT_EQ(statue->GetOwnerGuildId(), 0);
}

TEST_F(WarZoneWiringTest, TheOwnGuildsCastleDoorMovesThePlayerToThePassagePoint) {
    using namespace testsupport::siege;
    constexpr uint32_t kCastleType = 7;
    CSiegeCastleMgr* castles = CSiegeCastleMgr::GetInstance();
    ASSERT_NE(castles, nullptr);
    for (auto [type, building] :
         {std::pair{kBinder, 1}, std::pair{0x3200C7 + kCastleType, 3}, std::pair{kDoor1, 4},
          std::pair{kDoor2, 5}, std::pair{kSlot1, 14}, std::pair{kSlot2, 14}}) {
        auto script = std::make_unique<SiegeBuildingScript>();
        script->m_Type = type;
        script->m_BuildingCode = building;
        script->m_Text2 = "siege";
        script->m_Text4 = "tower.gb";
        m_Client->AddEntityScript(type, std::move(script));
    }
    m_Client->AddEntityScript(kBanner);
    // The layout for castle type 7 is in place before the binder and before the message that names
    // this type.
    ASSERT_TRUE(castles->AddLayout(kCastleType, SmallKeepLayout()));
    const D3DXVECTOR3 site(2000, 0, 5000);
    ASSERT_TRUE(castles->AddCastleBinder(kBinder, site, D3DXVECTOR3(0, 0, 0)));
    std::string body = std::string(22, '\0');
    const uint32_t index = 5;
    // The index follows 22 zero bytes, at offsets 22 to 25 in the machine's own byte order, and
    // the castle type is the last byte, at offset 26. The body is 27 bytes long.
    body.append(reinterpret_cast<const char*>(&index), 4).push_back(static_cast<char>(kCastleType));
    Deliver(0x1E05, body);
    CSiegeCastle* castle = castles->FindCastle(index);
    ASSERT_NE(castle, nullptr);

    TriggerScript door;
    door.m_TriggerAction = AreaTriggerIds::kActionOwnSiegeDoor;
    door.m_CaptureShape = 1;
    GameClientManagerClass* manager = m_Client->Manager();
    float x = 0, y = 0, z = 0;
    castle->SetOwnerGuildId(kWarHeroId + 1);
    RunTriggerAction(&door, m_Hero, nullptr);
    // The door only asks for a warp, so the pending target is read and not the hero's position. x
    // was set to 0 and the passage point has x near 2000, so 0 means nothing was asked for.
    manager->GetPendingWarp(&x, &y, &z);
    EXPECT_EQ(x, 0.0f) << "another guild's door stays shut";

    // Taking the id from the hero makes the two guilds match whatever guild the hero has.
    castle->SetOwnerGuildId(static_cast<uint32_t>(m_Hero->GetGuildId()));
    RunTriggerAction(&door, m_Hero, nullptr);
    manager->GetPendingWarp(&x, &y, &z);
    EXPECT_NEAR(x, 2000.0f, 1.0f);
    // The binder stands at z 5000, so the expected point lies 2000 units further along z.
    EXPECT_NEAR(z, 7000.0f, 1.0f) << "point list 1 of the castle";
}

}  // namespace
