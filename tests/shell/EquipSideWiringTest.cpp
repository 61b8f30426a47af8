// What the equipment manager reads of a world player through the client's own installation: the
// costume's effect on the player's effect list, the skill-effect test, the hand-tool motion and the
// fishing rod.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <thread>

#include "LoopingEffects.h"
#include "core/ClientLog.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPart.h"
#include "effect/EffectPartTemplate.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EntityEffectList.h"
#include "effect/SoundPartTemplate.h"
#include "entity/ActorCache.h"
#include "entity/ActorCacheManager.h"
#include "entity/ActorModelPort.h"
#include "entity/CPlayer.h"
#include "fixtures/GameEffectFileWriter.h"
#include "item/CEquipManager.h"
#include "item/EntityEquipSide.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "platform/win32/Paths.h"
#include "shell/GameClientManagerClass.h"
#include "skill/CSkillSlotManager.h"
#include "skill/GameEffectTable.h"
#include "support/FakeActorModel.h"
#include "support/HeadlessClient.h"
#include "support/TempDir.h"
#include "windows/minigames/CFishManager.h"

namespace {

constexpr uint32_t kPlayerType = 0x30180;
constexpr uint32_t kShownCostume = 0x50123, kPlainCostume = 0x50124;
constexpr uint32_t kCostumeEffect = 41;
constexpr int kCostumeSubtype = 107;
constexpr int kCostumeSlot = 14;

// The client with its local player and a game-effect table whose one costume entry loops until stopped.
struct EquipSideWiring : ::testing::Test {
    std::unique_ptr<testsupport::HeadlessClient> client;
    testsupport::TempDir dir;
    std::unique_ptr<GameEffectTable> table;
    CPlayer* me = nullptr;

    void SetUp() override {
        SetClientLogToStderr(false);
        client = std::make_unique<testsupport::HeadlessClient>();
        ASSERT_TRUE(client->Manager()->IsReady());
        table = testsupport::MakeLoopingEffectTable(
            dir, {{kCostumeEffect, static_cast<int32_t>(kShownCostume & 0xFFFF), "GAMEEFFECT_TYPE_ETC",
                   GameEffectTable::GetSubtypeName(kCostumeSubtype)}});
        ASSERT_NE(table, nullptr);
        client->AddEntityScript(kPlayerType);
        ASSERT_TRUE(client->CreateLocalPlayer(
            testsupport::HeadlessClient::Character(kPlayerType, 7, "dresser", 1000.0f, 1000.0f)));
        me = CPlayer::GetLocalPlayer();
        ASSERT_NE(me, nullptr);
    }
    void TearDown() override {
        table.reset();
        client.reset();
        SetClientLogToStderr(true);
    }

    int Running(uint32_t id) const {
        int n = 0;
        for (const auto& e : me->GetEffectList()->GetEffects())
            if (e->GetHandle() >> 16 == id &&
                e->GetSoundParts().at(0)->GetTrack() != EffectPartTemplate::kEndTrack)
                ++n;
        return n;
    }
};

// Putting a costume on starts its effect and the player remembers it; changing to a costume without an
// effect stops it; a hidden costume's effect is stopped again by the remembered id.
TEST_F(EquipSideWiring, TheCostumeEffectFollowsTheCostumeSlotAndItsShownFlag) {
    CEquipManager* equip = CEquipManager::GetInstance();
    ASSERT_NE(equip, nullptr);
    // The item catalogue comes with the game data, which the headless client does not load.
    HalixItemManager catalogue;
    // The test's actor is a fake record; the client gets its own model layer back for its teardown. The
    // client's loaders build with whatever layer is installed, and a record the fake made would later be
    // freed through the client's own layer: the fake goes in only once they rest, and they build nothing
    // while it is in.
    ActorCacheManager* caches = ActorCacheManager::GetInstance();
    ASSERT_NE(caches, nullptr);
    auto loaded = [&] {
        size_t executed = 0;
        for (int i = 0; caches->GetCache(i); ++i) {
            if (!caches->GetCache(i)->IsIdle()) return SIZE_MAX;
            executed += caches->GetCache(i)->ExecutedCount();
        }
        return executed;
    };
    const auto restUntil = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (loaded() == SIZE_MAX && std::chrono::steady_clock::now() < restUntil)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const size_t loadedBefore = loaded();
    ASSERT_NE(loadedBefore, SIZE_MAX) << "the actor loaders are still busy";
    struct RestorePort {
        ActorModelPort* port = ActorModelPort::Get();
        ~RestorePort() { ActorModelPort::Install(port); }
    } restore;
    testsupport::FakeActorModel model;
    HalixActorCoreClass* core = model.CreateCore(ActorCoreLoadArgs{});
    HalixActorInst* actor = model.CreateInstance(core, 0, false);
    HalixItem shown(HalixID2(kShownCostume, 1), nullptr), plain(HalixID2(kPlainCostume, 2), nullptr);
    EntityEquipSide side(me);
    me->SetCharOptions(EntityEquipSide::kCostumeShownBit);

    equip->EquipItem(&side, actor, &shown, nullptr, kCostumeSlot, false);
    EXPECT_EQ(Running(kCostumeEffect), 1);
    EXPECT_EQ(side.GetEntityEffectId(), static_cast<int32_t>(kShownCostume & 0xFFFF));

    equip->EquipItem(&side, actor, &plain, &shown, kCostumeSlot, false);
    EXPECT_EQ(Running(kCostumeEffect), 0);
    EXPECT_EQ(side.GetEntityEffectId(), 0) << "the new costume has no effect entry";

    equip->EquipItem(&side, actor, nullptr, &plain, kCostumeSlot, false);
    me->SetCharOptions(0);
    equip->EquipItem(&side, actor, &shown, nullptr, kCostumeSlot, false);
    EXPECT_EQ(Running(kCostumeEffect), 0) << "hidden costumes show no effect";
    EXPECT_EQ(side.GetEntityEffectId(), 0);
    model.DestroyInstance(actor);
    EXPECT_EQ(loaded(), loadedBefore) << "the loaders built with the test's model";
}

TEST_F(EquipSideWiring, SkillEffectsMotionsAndTheRodAreThePlayersOwn) {
    EntityEquipSide side(me);
    SkillEffectRecord twin;
    twin.skillId = 16388;
    me->GetSkillSlotManager()->InsertSkillEffect(twin);
    EXPECT_TRUE(side.HasSkillEffect(16388));
    EXPECT_FALSE(side.HasSkillEffect(16389));
    EXPECT_FALSE(side.HasSkillEffect(-1));

    // The smoking motion holds its tool only while the motion plays.
    ASSERT_TRUE(me->RequestSocialMotion(611));
    EXPECT_EQ(side.GetPlayerState(), 0) << "not playing yet";
    me->SetNextState(StateID(EntityEquipSide::kSocialMotionState));
    me->ProcessUpdateEvent();
    ASSERT_EQ(me->GetState().Get(), EntityEquipSide::kSocialMotionState);
    EXPECT_EQ(side.GetPlayerState(), 611);
    me->SetNextState(StateID(0x60006));
    me->ProcessUpdateEvent();
    EXPECT_EQ(side.GetPlayerState(), 0) << "the motion's id stays but the motion is over";

    // The rod is the fishing manager's, found among the player's items; a rod it no longer holds is none.
    EXPECT_EQ(side.GetFishingItem(), nullptr);
    auto* rod = new HalixItem(HalixID2(0x10057, 70), nullptr);
    ASSERT_EQ(me->GetItemSlots()->SetItem(1, 3, rod, nullptr), 1);
    CFishManager* fishing = CFishManager::Of(me);
    ASSERT_NE(fishing, nullptr);
    fishing->SetRod(rod->GetID());
    EXPECT_EQ(side.GetFishingItem(), rod);
    fishing->SetRod(HalixID2(0x10057, 71));
    EXPECT_EQ(side.GetFishingItem(), nullptr);
}

}  // namespace
