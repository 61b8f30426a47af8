/*
 * Wires a local player, its slot manager, a scripted server and a manual clock into one fixture.
 * SetUp keys the player and installs the slot manager as the local one. TearDown takes that
 * pointer away and puts the hook and link tables back to their defaults, so a lambda set by one
 * test cannot run in the next. A derived fixture that overrides either step must call the base
 * version.
 */
#pragma once
// The local player's item slots on a player entity, a fake server for the item requests, recorded
// chat lines, sounds and etc effects, and a clock for the cool-downs: what the item use tests share.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ItemTestKit.h"
#include "OpenWindowsKit.h"
#include "core/NeutralServices.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemUseLinks.h"
#include "support/FakeItemDisposer.h"
#include "support/ItemLockInvariants.h"
#include "support/ManualClock.h"
#include "support/RecordingServices.h"

namespace itemtest {

// A player whose key and state the test sets.
class UsePlayer : public CPlayer {
public:
    void SetKey(const HalixID2& key) { m_ID = key; }
    void ForceState(uint32_t state) { m_CurState = StateID(state); }
};

// The etc effects started on players.
class RecordingEtcEffects final : public NeutralSkillServices {
public:
    // Installs itself and keeps the former service for the destructor, so overrides must end in
    // reverse order of their start. A copy would restore a second time, hence the deleted copies.
    RecordingEtcEffects() : m_Previous(Services().InstalledSkills()) { Services().SetSkills(this); }
    ~RecordingEtcEffects() override { Services().SetSkills(m_Previous); }
    RecordingEtcEffects(const RecordingEtcEffects&) = delete;
    RecordingEtcEffects& operator=(const RecordingEtcEffects&) = delete;
    void PlayEtcEffect(CPlayer* player, int32_t id, int32_t subtype) override {
        // Id 2 with subtype 5 is stored as 2005; the pair stays readable while subtypes lie
        // between 0 and 999.
        played.push_back({player, id * 1000 + subtype});
    }
    void RefreshEntityStateEffect(NetEntityClass2*) override {}

    std::vector<std::pair<const CPlayer*, int32_t>> played;  // (player, id * 1000 + subtype)

private:
    SkillServices* m_Previous;
};

class ItemUseFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kPlayerType = 0x30101;

    void SetUp() override {
        ResetPerformanceTime();
        GetPerformanceTime();
        player.SetKey(HalixID2(kPlayerType, 77));
        player.AdvanceOutOfCombatTime(60.0f);  // long past its last fight
        items.Reset(&player);
        HalixItemSlotManager::SetLocal(&items);
    }
    void TearDown() override {
        // The fixture's members are destroyed after TearDown, so the global pointer must go first.
        HalixItemSlotManager::SetLocal(nullptr);
        GetItemSlotHooks() = ItemSlotHooks{};
        GetItemUseLinks() = ItemUseLinks{};
        ResetPerformanceTime();
    }
    HalixItem* Put(uint32_t type, uint32_t id, int inven, int slot, int stack = 1) {
        return kit.Put(items, type, id, inven, slot, stack);
    }
    void ExpectLocksHold() {
        for (const std::string& rule : testsupport::CheckItemLocks(items)) ADD_FAILURE() << rule;
        EXPECT_FALSE(items.IsRequestPending()) << "a pending flag is left";
    }
    std::string Record(const HalixItem* item) const {
        std::string out;
        // Little-endian type and id, then one byte each for inven and slot, ten bytes in all: type
        // 0x280002, id 0x22 at (1, 1) gives 02 00 28 00 22 00 00 00 01 01.
        for (uint32_t word : {item->GetID().m_Type, item->GetID().m_ID})
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(word >> (8 * i)));
        out.push_back(static_cast<char>(item->GetInven()));
        out.push_back(static_cast<char>(item->GetSlot()));
        return out;
    }

    testsupport::ManualClock clock;
    ItemTestKit kit;
    UsePlayer player;
    HalixItemSlotManager items;
    testsupport::FakeItemDisposer server;
    testsupport::RecordingChat chat;
    testsupport::RecordingSound sound;
    RecordingEtcEffects effects;
    OpenWindows openWindows;
};

}  // namespace itemtest
