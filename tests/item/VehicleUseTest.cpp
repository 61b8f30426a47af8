/*
 * Drives the item manager through a vehicle's whole use: a request leaves as 0x1814, then
 * hand-built replies (0x1814) and state messages (0x1815) are delivered as if the server had sent
 * them. Each message acts on the manager and on the player its key names, and the tests read the
 * outcome from the use record, the kept key, the gauge list and the player's next state. The
 * fixture puts a local player and a second player on one scene graph, so a message meant for
 * somebody else can be told apart. States run 0 (put away), 1 (summoning) and 2 (riding).
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ItemTextsKit.h"
#include "ItemUseKit.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityStateHooks.h"
#include "item/ItemUseMessages.h"
#include "item/PlayerItemHooks.h"
#include "item/VehicleMessages.h"
#include "tables/CItemScript.h"
#include "world/SceneGraphClass.h"

using testsupport::FakeItemDisposer;
using testsupport::ItemReply;

namespace vehicleusetest {

// The high half 0x3D is 61, the class; the low half tells the two vehicles apart.
constexpr uint32_t kVehicle = 0x3D0001;  // class 61
constexpr uint32_t kOtherVehicle = 0x3D0002;
constexpr int32_t kAttrSummonMs = 34;

// The local player on a scene graph, its inventory vehicle item, and the gauges and states the vehicle
// exchange asks for.
class VehicleUseTest : public itemtest::ItemUseFixture {
protected:
    // The hooks and table rows are in place before the vehicle is put in the bag, and both players
    // are on the graph before a message looks them up by key.
    void SetUp() override {
        ItemUseFixture::SetUp();
        InstallPlayerItemHooks();
        // The 2500 here is the source of the 2.0 second gauge expected later. The second vehicle
        // has an empty attribute list, so it cannot supply that number.
        auto& script = kit.AddScript(kVehicle, 53, {{kAttrSummonMs, 2500}, {35, 0xFFFF}}, "horse");
        script.m_CodeName = "IN_ETC_RIDING_HORSE";
        kit.AddScript(kOtherVehicle, 53, {}, "tiger");
        SceneGraphClass::SetInstance(&graph);
        graph.AddEntity(&player);
        graph.SetLocalPlayerKey(player.GetID());
        // Id 78 comes back in a later test under type 0x40001, where the type alone separates that
        // key from this player's.
        other.SetKey(HalixID2(0x30201, 78));
        graph.AddEntity(&other);
        ItemUseLinks& links = GetItemUseLinks();
        // Showing and removing go into one list, with -1 seconds marking a removal, so the order
        // of the two can be checked as well.
        links.showUseGauge = [this](int index, float seconds) { gauges.push_back({index, seconds}); };
        links.removeUseGauge = [this](int index) { gauges.push_back({index, -1.0f}); };
        // Passes result and stage on and drops the middle argument. The local manager is looked up
        // at the time of the call, not when the link is set.
        links.useItemEvent = [](int32_t result, uint32_t, int32_t stage) {
            return HalixItemSlotManager::GetLocal()->HandleUseItemEvent(result, stage);
        };
        // The stub sends nothing, so it adds nothing to server.sent, whose size and ids the tests
        // count.
        GetNetEntityStateHooks().sendEffectStateMessage = [](NetEntityClass2*) { return 0; };
        vehicle = Put(kVehicle, 5, 1, 3);
    }
    // The entities leave the graph while it is still the current instance. The two hook tables are
    // shared by the process, so they go back to their defaults and the next test does not inherit
    // them.
    void TearDown() override {
        graph.RemoveEntity(&other);
        graph.RemoveEntity(&player);
        SceneGraphClass::SetInstance(nullptr);
        GetNetEntityStateHooks() = NetEntityStateHooks{};
        GetPlayerHooks() = PlayerHooks{};
        ItemUseFixture::TearDown();
    }
    // Body of 13 bytes: the player's key at 0 to 7, the vehicle type at 8 to 11, the state in the
    // last byte.
    static void State(const HalixID2& who, uint32_t type, uint8_t state) {
        FakeItemDisposer::Deliver(0x1815, ItemReply(13).Id(0, who).U32(8, type).U8(12, state).Bytes());
    }
    // Result sits at byte 0 and stage at byte 5; the four bytes between are not set here.
    static void Reply(int result, int stage) {
        FakeItemDisposer::Deliver(0x1814, ItemReply(6).U8(0, result).U8(5, stage).Bytes());
    }
    int Sent(uint16_t id) const {
        int n = 0;
        for (const auto& s : server.sent) n += s.id == id;
        return n;
    }

    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};
    itemtest::UsePlayer other;
    HalixItem* vehicle = nullptr;
    std::vector<std::pair<int, float>> gauges;
    // Gives text 1400016 a value, which the chat line then shows as "T1400016".
    itemtest::ScopedTexts texts{{1400016}};
};

TEST_F(VehicleUseTest, SummonRideAndPutAwayFollowTheServersStates) {
    // Three different values that a float holds exactly, so swapped axes in the message would
    // show.
    player.SetPosition(D3DXVECTOR3(1200.5f, 33.25f, -870.0f));
    ASSERT_TRUE(items.UseItem(vehicle));
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 0x1814);
    // 4 type + 4 id + 1 inventory + 1 slot + 12 position + 1 flag = 23, which puts the flag at
    // index 22.
    ASSERT_EQ(server.sent[0].body.size(), 23u);
    EXPECT_EQ(server.sent[0].body[22], 1) << "summon flag: no vehicle yet";
    {
        // type, id, inventory, slot, the player's x, y, z, then the summon flag.
        const std::string& b = server.sent[0].body;
        // Reads little-endian. The inner cast to uint8_t keeps a char of 0x80 or more from being
        // sign-extended into the higher bytes.
        const auto u32 = [&b](size_t at) {
            uint32_t v = 0;
            for (size_t i = 0; i < 4; ++i)
                v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
            return v;
        };
        // Copies the bits rather than converting the number; memcpy does so without breaking the
        // aliasing rules.
        const auto f32 = [&u32](size_t at) {
            const uint32_t bits = u32(at);
            float f = 0.0f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        };
        EXPECT_EQ(u32(0), vehicle->GetID().m_Type);
        EXPECT_EQ(u32(4), vehicle->GetID().m_ID);
        EXPECT_EQ(b[8], vehicle->GetInven());
        EXPECT_EQ(b[9], vehicle->GetSlot());
        const D3DXVECTOR3 at = player.GetPosition();
        EXPECT_FLOAT_EQ(f32(10), at.x);
        EXPECT_FLOAT_EQ(f32(14), at.y);
        EXPECT_FLOAT_EQ(f32(18), at.z);
    }
    // The key is kept from the request on, before the server has answered with a state.
    EXPECT_EQ(items.GetUseItemID(), vehicle->GetID());

    State(player.GetID(), kVehicle, 1);
    ASSERT_NE(items.GetUseItem(), nullptr);
    EXPECT_FALSE(items.IsUseItemIdle());
    EXPECT_FALSE(items.IsUseItemCasting());
    EXPECT_EQ(vehicle->GetState(), 1);
    EXPECT_EQ(gauges, (std::vector<std::pair<int, float>>{{0, 2.0f}})) << "2500 ms in whole seconds";
    EXPECT_EQ(player.GetNextState().Get(), 0x12000Bu);

    // Riding takes the gauge down, which the list shows as the -1 entry.
    State(player.GetID(), kVehicle, 2);
    EXPECT_TRUE(items.IsUseItemCasting());
    EXPECT_EQ(vehicle->GetState(), 2);
    EXPECT_EQ(gauges.back(), (std::pair<int, float>{0, -1.0f}));
    EXPECT_EQ(player.GetNextState().Get(), 0x60014u);

    // Another type's put-away changes nothing.
    State(player.GetID(), kOtherVehicle, 0);
    EXPECT_TRUE(items.IsUseItemCasting());
    State(player.GetID(), kVehicle, 0);
    EXPECT_EQ(items.GetUseItem(), nullptr);
    EXPECT_TRUE(items.IsUseItemIdle());
    EXPECT_EQ(vehicle->GetState(), 0);
    EXPECT_TRUE(items.GetUseItemID().IsNull());
    EXPECT_EQ(player.GetNextState().Get(), 0x60006u);
}

TEST_F(VehicleUseTest, AnotherPlayersVehicleAndBadMessagesLeaveTheLocalItemAlone) {
    // Another player's summoning: no gauge, nothing on the local record.
    State(other.GetID(), kVehicle, 1);
    EXPECT_TRUE(gauges.empty());
    EXPECT_EQ(items.GetUseItem(), nullptr);

    // A second summoning keeps the first record; a riding state of another type is refused.
    State(player.GetID(), kVehicle, 1);
    // Kept as a pointer so that the checks below prove the record is the same object, not an equal
    // new one.
    HalixItem* first = items.GetUseItem();
    State(player.GetID(), kOtherVehicle, 1);
    EXPECT_EQ(items.GetUseItem(), first);
    State(player.GetID(), kOtherVehicle, 2);
    EXPECT_FALSE(items.IsUseItemCasting());

    // An unknown state and a key that is no player change nothing.
    State(player.GetID(), kVehicle, 7);
    // State 0 would put the vehicle away if this key were taken for the player, so the surviving
    // record shows that it was not.
    State(HalixID2(0x40001, 78), kVehicle, 0);
    EXPECT_EQ(items.GetUseItem(), first);
    EXPECT_EQ(first->GetState(), 1);

    // A body cut before its state byte reads state 0: the vehicle is put away.
    FakeItemDisposer::Deliver(0x1815, ItemReply(12).Id(0, player.GetID()).U32(8, kVehicle).Bytes());
    EXPECT_EQ(items.GetUseItem(), nullptr);
}

TEST_F(VehicleUseTest, RefusedRequestsAreResentAFewTimesAndReply92SendsTheVehicleAway) {
    ASSERT_TRUE(items.UseItem(vehicle));
    State(player.GetID(), kVehicle, 1);
    State(player.GetID(), kVehicle, 2);
    // Asking again while riding sends a second request and writes a chat line; the count of 2 is
    // this one plus the first UseItem.
    ASSERT_TRUE(items.SendUseItem());
    EXPECT_EQ(chat.lines.back(), "T1400016");
    EXPECT_EQ(Sent(0x1814), 2);

    // Reply 88 at stage 2 resends only while the record is in state 0, and at most kMaxVehicleResends times.
    items.GetUseItem()->ExchangeState(0);
    // Ten replies have to outnumber kMaxVehicleResends for the giving up to be reached. The 2 in
    // the expected count are the requests sent above.
    for (int i = 0; i < 10; ++i) Reply(88, 2);
    EXPECT_EQ(Sent(0x1814), 2 + HalixItemSlotManager::kMaxVehicleResends);
    EXPECT_TRUE(items.GetUseItemID().IsNull()) << "the key goes when the resends are given up";
    EXPECT_FALSE(items.IsUseRequestPending());

    // Reply 92 at stage 0 while riding puts the vehicle away.
    items.GetUseItem()->ExchangeState(2);
    items.SetUseItemID(vehicle->GetID().m_Type, vehicle->GetID().m_ID);
    Reply(92, 0);
    EXPECT_EQ(items.GetUseItem(), nullptr);
    EXPECT_EQ(vehicle->GetState(), 0);
    EXPECT_EQ(player.GetNextState().Get(), 0x60006u);
    EXPECT_TRUE(items.GetUseItemID().IsNull());
}

TEST_F(VehicleUseTest, TheRecordsStateAnswersTheRidingQuestions) {
    struct Case {
        int32_t state;
        bool idle;
        bool casting;
    } cases[] = {{0, true, false}, {1, false, false}, {2, false, true}};
    items.SetUseItem(kVehicle);
    for (const Case& c : cases) {
        items.GetUseItem()->ExchangeState(c.state);
        EXPECT_EQ(items.IsUseItemIdle(), c.idle) << c.state;
        EXPECT_EQ(items.IsUseItemCasting(), c.casting) << c.state;
    }
    // Only the local manager keeps the key; cancelling clears key and record.
    HalixItemSlotManager otherItems;
    // This manager belongs to the player who is not local, so the key set next is ignored and
    // stays null.
    otherItems.Reset(&other);
    otherItems.SetUseItemID(kVehicle, 9);
    EXPECT_TRUE(otherItems.GetUseItemID().IsNull());
    items.SetUseItemID(kVehicle, 5);
    // Starts from 2 so that the 0 read after the cancel proves a reset.
    vehicle->ExchangeState(2);
    EXPECT_TRUE(items.CancelUseItem());
    EXPECT_EQ(items.GetUseItem(), nullptr);
    EXPECT_EQ(vehicle->GetState(), 0);
    EXPECT_TRUE(items.GetUseItemID().IsNull());
}

}  // namespace vehicleusetest
