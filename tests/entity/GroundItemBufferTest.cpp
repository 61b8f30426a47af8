/*
 * Tests how loot is held back while the monster that dropped it lives, and which sound an item
 * makes when it is placed. Drop fills a record and hands it to the buffer, where it stays until
 * Update finds that its dropper no longer holds it and puts it into the graph. Placed then asks
 * the graph, and the recorded sounds show what was played since the list was last cleared. A sound
 * needs a local player, so a test that expects one adds the player first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entity/CGroundItemBufferManager.h"
#include "entity/HalixMonsterClass.h"
#include "entity/KindWorld.h"
#include "support/RecordingServices.h"

namespace {

using testsupport::KindWorld;

struct GroundItems : KindWorld {
    void Drop(uint32_t type, uint32_t serial, const HalixID2& dropper, D3DXVECTOR3 pos = {100, 0, 0}) {
        auto r = std::make_unique<GroundItemRecord>();
        r->m_ID = HalixID2(type, serial);
        r->m_Owner = dropper;
        r->m_Name = "loot";
        r->m_Position = pos;
        buffer.AddItem(std::move(r));
    }
    bool Placed(uint32_t type, uint32_t serial) {
        return graph.FindEntity(HalixID2(type, serial)) != nullptr;
    }

    testsupport::RecordingSound sound;
    // Bound to the list inside the recorder, so it has to stay declared after it.
    std::vector<std::string>& sounds = sound.sounds;
    CGroundItemBufferManager buffer;
};

TEST_F(GroundItems, LootOfALivingMonsterWaitsForItsDeath) {
    AddLocalPlayer();
    auto* wolf = Add<HalixMonsterClass>(0x40001, 5, {200, 0, 0});
    ASSERT_NE(wolf, nullptr);
    Drop(0xB0001, 1, wolf->GetID());
    Drop(0xB0000, 2, wolf->GetID());
    Drop(0xB0002, 3, HalixID2(0x30100, 9));  // a player's drop
    EXPECT_EQ(CGroundItemBufferManager::GetInstance(), &buffer);
    buffer.Update();
    EXPECT_TRUE(Placed(0xB0002, 3)) << "a dropper that is no monster does not hold its items";
    EXPECT_FALSE(Placed(0xB0001, 1));
    EXPECT_EQ(buffer.GetItemCount(), 2u);
    EXPECT_EQ(sounds, (std::vector<std::string>{"item_drop.wav"}));

    sounds.clear();
    wolf->SetNextState(StateID(0x80001));
    wolf->ProcessUpdateEvent();
    buffer.Update();
    EXPECT_TRUE(Placed(0xB0001, 1));
    EXPECT_TRUE(Placed(0xB0000, 2));
    EXPECT_EQ(buffer.GetDropperCount(), 0u);
    // The first drop was 0xB0001 and the second 0xB0000, so an order by item id would put the
    // money sound first and fail here.
    EXPECT_EQ(sounds, (std::vector<std::string>{"item_drop.wav", "money_drop.wav"}))
        << "in announcement order";
}

TEST_F(GroundItems, MonsterLeavingTheSceneReleasesItsLoot) {
    auto* wolf = Add<HalixMonsterClass>(0x40001, 5);
    Drop(0xB0001, 1, wolf->GetID());
    buffer.Update();
    EXPECT_FALSE(Placed(0xB0001, 1));
    graph.DeleteNetEntity(wolf->GetID());
    buffer.Update();
    EXPECT_TRUE(Placed(0xB0001, 1));
    EXPECT_TRUE(sounds.empty()) << "no local player, no sound";
}

TEST_F(GroundItems, DropSoundsByTypeAndDistance) {
    AddLocalPlayer(0x30100, {0, 0, 0});
    // No entity with this id is in the scene, so the next Update releases each drop at once.
    HalixID2 gone(0x40001, 77);
    struct Case {
        // The player stands at the origin, so the position gives the distance: 990 along and 50 up
        // is about 991.3 and still heard, while 1000 is silent.
        uint32_t type;
        D3DXVECTOR3 pos;
        const char* sound;
    } cases[] = {{0xB0000, {990, 0, 0}, "money_drop.wav"},  // the ground lifts it by up to 50
                 {0xB0000, {1000, 0, 0}, nullptr},
                 {0xB0037, {0, 0, 10}, "item_drop.wav"},
                 {0xB0023, {0, 0, 10}, nullptr},
                 {0xB0038, {0, 0, 10}, nullptr}};
    uint32_t serial = 1;
    for (const Case& c : cases) {
        sounds.clear();
        Drop(c.type, serial++, gone, c.pos);
        buffer.Update();
        EXPECT_EQ(sounds.size(), c.sound ? 1u : 0u) << std::hex << c.type;
        if (c.sound && !sounds.empty()) {
            EXPECT_EQ(sounds[0], c.sound);
        }
    }
}

TEST_F(GroundItems, RemovingAndClearing) {
    auto* wolf = Add<HalixMonsterClass>(0x40001, 5);
    HalixID2 boar(0x40002, 6);
    Drop(0xB0001, 1, wolf->GetID());
    Drop(0xB0001, 2, wolf->GetID());
    // The same item id under a second dropper. One RemoveItem call takes it from both, so the
    // count falls from 3 to 1 and only the wolf's serial 2 is left.
    Drop(0xB0001, 1, boar);
    buffer.RemoveItem(HalixID2(0x40001, 1));  // not an item id: ignored
    EXPECT_EQ(buffer.GetItemCount(), 3u);
    buffer.RemoveItem(HalixID2(0xB0001, 1));
    EXPECT_EQ(buffer.GetItemCount(), 1u);
    EXPECT_EQ(buffer.GetDropperCount(), 1u) << "the emptied entry is erased";
    // An id that is no longer held changes nothing.
    buffer.RemoveItem(HalixID2(0xB0001, 1));
    EXPECT_EQ(buffer.GetItemCount(), 1u);
    buffer.Clear();
    EXPECT_EQ(buffer.GetDropperCount(), 0u);
}

}  // namespace
