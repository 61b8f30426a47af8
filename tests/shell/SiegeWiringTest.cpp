// The siege castles through the client's own wiring: the game client manager made the castle manager
// with the client calculator and event processor and loaded its files; server messages open a castle,
// whose centre, doors and slots become siege-building entities of the scene once the player is near,
// and a door's status messages open and then break it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ClientLog.h"
#include "entity/EntityKinds.h"
#include "entity/HalixActorClass.h"
#include "entity/SiegeBuildings.h"
#include "shell/GameClientManagerClass.h"
#include "support/FakeGameServer.h"
#include "support/HeadlessClient.h"
#include "support/SiegeTestWorld.h"
#include "windows/siege/SiegeCastleClient.h"
#include "world/SceneGraphClass.h"

using namespace testsupport::siege;

namespace {

// One headless client is taken through the life of a castle: a binder marks the site, an open
// message swaps it for a castle, a visibility update brings in the entities, door messages change
// one door, and a close message restores the binder. Scripts, the door's tree and the layout are
// registered before the first message, so that they are there when it arrives. The checks read two
// places: the castle manager for the records and the scene graph for the entities.
constexpr uint32_t kCastleType = 7;  // a type the client's own files leave without a layout
// 0xC7 is 199, the same offset the centre's instance id uses below, so type 7 gives 0x3200CE here
// and 206 there.
constexpr uint32_t kCentre = 0x3200C7 + kCastleType;

// Copies the four bytes in the machine's own order, so U32(5) is 05 00 00 00 on a little-endian
// machine. Passing the length keeps the zero bytes, which would otherwise end the string.
std::string U32(uint32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

std::unique_ptr<SiegeBuildingScript> Script(uint32_t type, int32_t building) {
    auto s = std::make_unique<SiegeBuildingScript>();
    s->m_Type = type;
    s->m_Text2 = "siege";
    s->m_Text4 = "tower.gb";
    s->m_BuildingCode = building;
    return s;
}

TEST(SiegeWiring, MessagesOpenACastleWhoseBuildingsStandInTheSceneAndItsDoorBreaks) {
    SetClientLogToStderr(false);
    testsupport::HeadlessClient client;
    ASSERT_TRUE(client.Manager()->IsReady());
    CSiegeCastleMgr* castles = CSiegeCastleMgr::GetInstance();
    ASSERT_NE(castles, nullptr);
    ASSERT_NE(dynamic_cast<ZeravClientSiegeCastle_EventProcessor*>(castles->GetEventProcessor()), nullptr);
    ASSERT_NE(CSiegeBuildingTreeMgr::GetInstance(), nullptr);
    for (auto [type, building] : {std::pair{kBinder, 1}, std::pair{kCentre, 3}, std::pair{kDoor1, 4},
                                  std::pair{kDoor2, 5}, std::pair{kSlot1, 14}, std::pair{kSlot2, 14}})
        client.AddEntityScript(type, Script(type, building));
    client.AddEntityScript(kBanner);
    auto doorTree = std::make_unique<CSiegeBuildingTree>(kDoor1);
    // One entry for each value from 4 to 7, a range that covers both door statuses sent later, 5
    // and 7.
    for (uint32_t s : {4u, 5u, 6u, 7u}) doorTree->AddEntry({s, 0, "door.gb", "", "", ""});
    CSiegeBuildingTreeMgr::GetInstance()->AddTree(kDoor1, std::move(doorTree));
    ASSERT_TRUE(castles->AddLayout(kCastleType, SmallKeepLayout()));
    const D3DXVECTOR3 site(5000, 0, 5000);
    ASSERT_TRUE(castles->AddCastleBinder(kBinder, site, D3DXVECTOR3(0, 0, 0)));
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    ASSERT_NE(graph, nullptr);
    const HalixID2 binder(kBinder, 0xC0050005);
    EXPECT_NE(dynamic_cast<CSiegeBuildingObject*>(graph->FindEntity(binder)), nullptr) << "the site's binder";

    using testsupport::FakeGameServer;
    // Castle id 5 follows 22 zero bytes and the type comes last as a single byte, 27 bytes in all.
    client.Deliver(
        FakeGameServer::Frame(0x1E05, std::string(22, '\0') + U32(5) + std::string(1, kCastleType)));
    ASSERT_NE(castles->FindCastle(5), nullptr);
    EXPECT_EQ(graph->FindEntity(binder), nullptr) << "the centre replaces the binder";
    // 199 + 7 is 206, or 0xCE, so the whole id is 0xC0CE0005, with the castle's id in the low
    // bits.
    const HalixID2 centre(kCentre, 0xC0000000u | ((199u + kCastleType) << 16) | 5u);
    const HalixID2 door(kDoor1, 0xC0100501);
    EXPECT_EQ(graph->FindEntity(centre), nullptr) << "not in view yet";

    // The open message left the centre out of the scene; this call brings it in. The player stands
    // 1000 from the site, level with door 1 at z 6000.
    castles->UpdateVisibility(D3DXVECTOR3(5000, 0, 6000));
    auto* centreEntity = dynamic_cast<CSiegeBuildingObject*>(graph->FindEntity(centre));
    ASSERT_NE(centreEntity, nullptr);
    auto* doorEntity = dynamic_cast<CSiegeBuildingObject*>(graph->FindEntity(door));
    ASSERT_NE(doorEntity, nullptr);
    EXPECT_FLOAT_EQ(doorEntity->GetPosition().z, 6000.0f);
    EXPECT_NE(graph->FindEntity(HalixID2(kSlot1, 0xC0650501)), nullptr);
    EXPECT_EQ(ZeravClientSiegeCastle_EventProcessor::GetDecorationKeys(5).size(), 1u);

    // The body names the door by type and entity id and ends with one status byte, 9 bytes in all.
    client.Deliver(FakeGameServer::Frame(0x1E0B, U32(kDoor1) + U32(door.m_ID) + std::string(1, '\5')));
    SiegeBuildingRecord rec;
    ASSERT_TRUE(castles->FindCastle(5)->GetDoorInfo(1, &rec));
    EXPECT_EQ(rec.status, 5u) << "the door opens";
    client.Deliver(FakeGameServer::Frame(0x1E0B, U32(kDoor1) + U32(door.m_ID) + std::string(1, '\7')));
    EXPECT_FALSE(castles->FindCastle(5)->GetDoorInfo(1, &rec)) << "and breaks";
    EXPECT_EQ(graph->FindEntity(door), nullptr);

    // Distance takes away the entities and decoration keys; the castle record is ended by the
    // 0x1E07 message below.
    castles->UpdateVisibility(D3DXVECTOR3(500000, 0, 0));
    EXPECT_EQ(graph->FindEntity(centre), nullptr);
    EXPECT_TRUE(ZeravClientSiegeCastle_EventProcessor::GetDecorationKeys(5).empty());
    client.Deliver(FakeGameServer::Frame(0x1E07, std::string(22, '\0') + U32(5)));
    EXPECT_EQ(castles->FindCastle(5), nullptr);
    EXPECT_NE(graph->FindEntity(binder), nullptr) << "the binder stands again";
    SetClientLogToStderr(true);
}

}  // namespace
