#pragma once
// What the shop, storage and acquisition tests share: the local player's items against the fake
// dispatcher, a network entity link with money, names and flags, texts "T<id>", recorded chat and
// sound, open windows by id and parameter, and the reply bodies written field by field.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "ItemTestKit.h"
#include "ItemTextsKit.h"
#include "OpenWindowsKit.h"
#include "core/CFeatureSwitch.h"
#include "fixtures/GrItemBuilder.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemStorageLinks.h"
#include "item/ItemUseLinks.h"
#include "net/AbsentNetEntityLink.h"
#include "net/NetEntityLink.h"
#include "support/FakeItemDisposer.h"
#include "support/ItemLockInvariants.h"
#include "support/RecordingServices.h"

namespace shopstore {

inline std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

inline std::string Le32(uint32_t v) {
    return Bytes({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF), static_cast<int>(v >> 24)});
}

class FakeEntityLink : public AbsentNetEntityLink {
public:
    HalixID2 LocalPlayerKey() override { return local; }
    uint64_t LocalMoney() override { return money; }
    void SetMoney(uint32_t low, uint32_t high) override { money = (static_cast<uint64_t>(high) << 32) | low; }
    bool EntityExists(const HalixID2& key) override { return existing.count(key) != 0; }
    std::optional<HalixID2> FindPlayerById(uint32_t id) override {
        auto it = names.find(id);
        if (it == names.end()) return std::nullopt;
        return HalixID2(0x30000, id);
    }
    std::string DisplayName(const HalixID2& key) override {
        auto it = names.find(key.m_ID);
        return it == names.end() ? std::string() : it->second;
    }
    uint32_t PlayerFlags(const HalixID2& key) override { return key == local ? localFlags : 0; }

    HalixID2 local{0x30001, 500};
    uint64_t money = 0;
    uint32_t localFlags = 0;
    std::set<HalixID2> existing;
    std::map<uint32_t, std::string> names{{500, "Me"}, {77, "Other"}};
};

// Reply bodies of the shop, storage and acquisition messages.
namespace shopreply {
using testsupport::GrItemBuilder;
using testsupport::ItemReply;
// 0x1501 / 0x1516: result, inventory, slot, stack left, money low, money high.
inline ItemReply Sell(int result, int inven, int slot, int left, uint32_t low, uint32_t high) {
    return ItemReply(12).U8(0, result).U8(1, inven).U8(2, slot).U8(3, left).U32(4, low).U32(8, high);
}
// 0x1513 / 0x1515: result, record, money low, money high.
inline ItemReply Buy(int result, const GrItemBuilder& record, uint32_t low, uint32_t high) {
    return ItemReply(64).U8(0, result).Raw(1, record.Bytes()).U32(56, low).U32(60, high);
}
// 0x1504: result, picker id, record, skip flag.
inline ItemReply PickUp(int result, uint32_t picker, const GrItemBuilder& record, int skip = 0) {
    return ItemReply(61).U8(0, result).U32(1, picker).Raw(5, record.Bytes()).U8(60, skip);
}
// 0x1B09 and 0x1D1D: result, record.
inline ItemReply WithRecord(int result, const GrItemBuilder& record) {
    return ItemReply(56).U8(0, result).Raw(1, record.Bytes());
}
// 0x1D21 / 0x1D22: result, item id, page code (or inventory), slot.
inline ItemReply WareHouse(int result, uint32_t id, int placeA, int slot) {
    return ItemReply(7).U8(0, result).U32(1, id).U8(5, placeA).U8(6, slot);
}
}  // namespace shopreply

class ShopStoreTest : public ::testing::Test {
protected:
    static constexpr uint32_t kHerb = 0x300001;   // stackable, max 50
    static constexpr uint32_t kBound = 0x300002;  // group 9
    static constexpr uint32_t kBlade = 0x280001;
    static constexpr uint32_t kArrow = 0x1D0001;  // kind 29, group 9
    static constexpr int kFeatureVersion = 15;

    void SetUp() override {
        kit.AddScript(kHerb, 24, {{10, 50}, {3, 100}, {4, 40}}, "herb").m_Sound1 = "herb.wav";
        kit.AddScript(kBound, 24, {{1, 9}}, "bound");
        kit.AddScript(kBlade, 2, {{3, 5000}}, "blade").m_PickupSound = "blade_up.wav";
        kit.AddScript(kArrow, 29, {{1, 9}, {10, 200}}, "arrow");
        items.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&items);
        NetEntityLink::Install(&link);
    }
    void TearDown() override {
        NetEntityLink::Install(nullptr);
        HalixItemSlotManager::SetLocal(nullptr);
        GetItemSlotHooks() = ItemSlotHooks{};
        GetItemStorageLinks() = ItemStorageLinks{};
        GetItemUseLinks().guildMasterId = nullptr;
        CFeatureSwitch::Instance().SetVersionKey("");
    }
    static void Feature(int feature, bool on) {
        CFeatureSwitch::Instance().SetFeatureForVersions(feature, on ? 1 : 0, {kFeatureVersion});
        CFeatureSwitch::Instance().SetVersionKey(CFeatureSwitch::kVersionKeys[kFeatureVersion]);
    }
    HalixItem* Put(uint32_t type, uint32_t id, int inven, int slot, int stack = 1) {
        return kit.Put(items, type, id, inven, slot, stack);
    }
    void ExpectLocksHold() {
        for (const std::string& rule : testsupport::CheckItemLocks(items)) ADD_FAILURE() << rule;
        EXPECT_FALSE(items.IsRequestPending()) << "the reply leaves no request waiting";
    }
    // The one request sent since the last look, cleared.
    testsupport::FakeItemDisposer::Sent TakeSent() {
        EXPECT_EQ(server.sent.size(), 1u);
        testsupport::FakeItemDisposer::Sent sent =
            server.sent.empty() ? testsupport::FakeItemDisposer::Sent{0, {}} : server.sent.back();
        server.sent.clear();
        return sent;
    }
    static std::string ErrorText(int32_t code) {
        return "T" + std::to_string(HalixItemManager::ItemResultText(code).text);
    }

    itemtest::ItemTestKit kit;
    HalixItemSlotManager items;
    testsupport::FakeItemDisposer server;
    testsupport::RecordingChat chat;
    testsupport::RecordingSound sound;
    FakeEntityLink link;
    itemtest::OpenWindows windows;
};

}  // namespace shopstore
