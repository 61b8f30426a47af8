// The item storages as the client wires them: the guild warehouse the guild data makes on first need,
// its requests and the replies read by the program's readers; the event and mall storages behind the
// item library's taken-slot links and the minimap's waiting flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "InteractionWiringReset.h"
#include "core/ByteReader.h"
#include "entity/CPlayer.h"
#include "entity/SceneNetEntityLink.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/UiLayoutWriter.h"
#include "item/CItemStorages.h"
#include "item/GR_Item.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemStorageLinks.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "shell/GuildWiring.h"
#include "support/BankReplies.h"
#include "support/BugReportCapture.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/GuildLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIItemCountInput.h"
#include "ui/UiControlTestEnv.h"
#include "windows/guild/CUINpcGuildWareHouseMgr.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CUIMiniMapSub.h"

namespace storagetest {
namespace {

using testsupport::BankLe;
using testsupport::FakeItemDisposer;
using testsupport::GrItemBuilder;

constexpr uint32_t kOre = 0x280010;    // stacks up to 10
constexpr uint32_t kSword = 0x280011;  // does not stack

std::string B(int v) {
    return std::string(1, static_cast<char>(v));
}
std::string Le32(uint32_t v) {
    return BankLe(v, 4);
}
// The record as the client reads it off a message.
GR_Item Rec(const GrItemBuilder& builder) {
    ByteReader r(builder.Bytes());
    return ReadItemRecordAt(r, 0);
}

class ItemStoragesTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit.AddScript(kOre, 3, {{10, 10}}, "ore");
        kit.AddScript(kSword, 2, {{10, 1}}, "sword");
        GuildDataManager::Instance().Clear();
        InstallItemWiring();
        InstallGuildWiring();
        ResetMessageFunctions();
        InstallMessageReaders();
        GetItemStorageLinks().showGuildResult = [this](int32_t code) { results.push_back(code); };
        house = static_cast<CGuildWareHouse*>(GetItemStorageLinks().guildWareHouse());
        ASSERT_EQ(house, CGuildWareHouse::GetInstance());
    }
    void TearDown() override {
        GuildDataManager::Instance().Clear();
        interactiontest::ResetInteractionWiring();
        CUIMiniMapSub::Links() = MiniMapSubLinks{};
        ResetMessageFunctions();
    }
    // An item of the warehouse at (tab, slot), put there as the tab list reply would.
    HalixItem* Stored(uint32_t type, uint32_t id, int tab, int slot, int stack = 1) {
        EXPECT_TRUE(house->AddItemFromGR(Rec(GrItemBuilder(type, id).Stack(stack)), tab, slot));
        return house->GetItem(tab, slot);
    }
    std::vector<FakeItemDisposer::Sent> TakeSent() {
        std::vector<FakeItemDisposer::Sent> out;
        out.swap(server.sent);
        return out;
    }

    itemtest::ItemTestKit kit;
    itemtest::ScopedTexts texts{945, 946, 947, 948, 949, 950, 951};
    FakeItemDisposer server;
    testsupport::RecordingChat chat;
    CMouseHandler mouse{nullptr};
    std::vector<int32_t> results;
    CGuildWareHouse* house = nullptr;
};

TEST_F(ItemStoragesTest, TabCodesAndGroupsMapBothWays) {
    const std::pair<int, int> codes[] = {{151, 0},  {159, 8},   {160, 255}, {169, 255}, {170, 9},
                                         {172, 11}, {173, 255}, {150, 255}, {255, 255}};
    for (const auto& [code, tab] : codes) {
        EXPECT_EQ(CGuildWareHouse::TabOfCode(code), tab) << code;
        if (tab != 255) {
            EXPECT_EQ(CGuildWareHouse::CodeOfTab(tab), code) << tab;
        }
    }
    EXPECT_EQ(CGuildWareHouse::CodeOfTab(12), 255);
    EXPECT_EQ(CGuildWareHouse::CodeOfTab(255), 255);
    EXPECT_TRUE(CGuildWareHouse::IsSameTabGroup(0, 8));
    EXPECT_TRUE(CGuildWareHouse::IsSameTabGroup(9, 11));
    EXPECT_FALSE(CGuildWareHouse::IsSameTabGroup(8, 9));
    EXPECT_FALSE(CGuildWareHouse::IsSameTabGroup(255, 255)) << "no tab is in no group";
}

TEST_F(ItemStoragesTest, WarehouseRequestsCheckTheirPlacesGroupsCountsAndPermission) {
    Stored(kOre, 10, 2, 0, 5);
    Stored(kOre, 11, 10, 3, 4);
    Stored(kSword, 12, 11, 0);
    for (int s = 0; s < CGuildWareHouse::kSlots; ++s) Stored(kSword, 100 + s, 5, s);

    EXPECT_FALSE(house->TryMoveItem(kOre, 10, 2, 0, 10, 1));
    EXPECT_EQ(results, std::vector<int32_t>{101});
    EXPECT_FALSE(house->TryMoveItem(kOre, 99, 2, 7, 3, 1)) << "no item there: nothing said";
    EXPECT_EQ(results.size(), 1u);
    ASSERT_TRUE(house->TryMoveItem(kOre, 11, 10, 3, 11, CGuildWareHouse::kNoSlot));
    ASSERT_TRUE(house->TryMoveItem(kOre, 10, 2, 0, 5, CGuildWareHouse::kNoSlot));
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].id, 0x1D25);
    EXPECT_EQ(sent[0].body, Le32(kOre) + Le32(11) + B(171) + B(3) + B(172) + B(1)) << "the first free slot";
    EXPECT_EQ(sent[1].body, Le32(kOre) + Le32(10) + B(153) + B(0) + B(156) + B(255)) << "a full tab";

    // A split sends a part of the stack in one byte; a count of 0 says so.
    EXPECT_FALSE(house->TrySplitItem(kOre, 10, 2, 0, 3, 0, 0));
    EXPECT_EQ(results.back(), 90);
    EXPECT_FALSE(house->TrySplitItem(kOre, 10, 2, 0, 3, 0, 256)) << "one byte on the wire";
    ASSERT_TRUE(house->TrySplitItem(kOre, 10, 2, 0, 3, 0, 2));
    EXPECT_EQ(TakeSent().at(0).body, Le32(kOre) + Le32(10) + B(153) + B(0) + B(154) + B(0) + B(2));
    ASSERT_TRUE(house->TrySplitItem(kOre, 10, 2, 0, 3, 0, 5)) << "the whole stack: the server judges it";
    EXPECT_EQ(TakeSent().at(0).body, Le32(kOre) + Le32(10) + B(153) + B(0) + B(154) + B(0) + B(5));

    // A merge moves at least the source's stack and fits in the target's maximum.
    EXPECT_FALSE(house->TryMergeItem(kOre, 11, 10, 3, 10, 2, 0, 4)) << "across the groups";
    EXPECT_EQ(results.back(), 101);
    Stored(kOre, 13, 10, 4, 6);
    EXPECT_FALSE(house->TryMergeItem(kOre, 11, 10, 3, 13, 10, 4, 3)) << "below the source's stack";
    EXPECT_FALSE(house->TryMergeItem(kOre, 11, 10, 3, 13, 10, 4, 5)) << "6 + 5 > 10";
    ASSERT_TRUE(house->TryMergeItem(kOre, 11, 10, 3, 13, 10, 4, 4));
    EXPECT_EQ(TakeSent().at(0).body, Le32(kOre) + Le32(11) + B(171) + B(3) + Le32(13) + B(171) + B(4) + B(4));
    EXPECT_FALSE(house->TrySwapItem(kOre, 11, 10, 3, 0, 10, 9)) << "nothing to swap with";
    ASSERT_TRUE(house->TrySwapItem(kOre, 11, 10, 3, 12, 11, 0));
    EXPECT_EQ(TakeSent().at(0).body, Le32(kOre) + Le32(11) + B(171) + B(3) + Le32(12) + B(172) + B(0));

    // Only a guild's founder (or a player without a guild id) moves the warehouse's items.
    GuildDataManager::Instance().SetGuildId(777);
    results.clear();
    EXPECT_FALSE(house->TryMoveItem(kOre, 11, 10, 3, 11, 1));
    EXPECT_EQ(results, std::vector<int32_t>{110});
    EXPECT_TRUE(TakeSent().empty());
}

// The warehouse window's count prompt over a stack of the same item: the store merges whole stacks into the
// room left only and refuses anything else without a word.
TEST_F(ItemStoragesTest, WarehouseWindowSendsOnlyAMergeThatTakesTheWholeStack) {
    testsupport::ScopedFeatures on({{93, 1}});
    CUINpcGuildWareHouseMgr window(nullptr);
    HalixItem* held = Stored(kOre, 11, 0, 0, 4);
    Stored(kOre, 12, 0, 1, 8);  // room for 2
    Stored(kOre, 13, 0, 2, 6);  // room for 4
    struct Case {
        const char* name;
        int slot, count;
        bool sent;
    };
    for (const Case& c : {Case{"part of the stack", 2, 3, false}, Case{"more than the room", 1, 4, false},
                          Case{"the whole stack into its room", 2, 4, true}}) {
        SCOPED_TRACE(c.name);
        results.clear();
        mouse.PickUpItem(held, CMouseHandler::kHeldGuildWarehouseItem);
        mouse.SetSourcePage(0);
        mouse.SetSourceSlot(0);
        window.OpenCountDialog(false, false, 0, c.slot);
        ASSERT_NE(window.GetCountDialog(), nullptr);
        // Answered with the count already read (this fixture has no edit box to type into).
        window.GetCountDialog()->m_Count = c.count;
        window.GetCountDialog()->m_Active = 0;
        window.GetCountDialog()->SetDialogResult(1);
        window.Update(0.0f);
        EXPECT_EQ(window.GetCountDialog(), nullptr);
        const auto sent = TakeSent();
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].id, 0x1D27);
            EXPECT_EQ(sent[0].body, Le32(kOre) + Le32(11) + B(151) + B(0) + Le32(13) + B(151) + B(2) + B(4));
            EXPECT_TRUE(results.empty());
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(results.empty()) << "no result line";
        }
    }
}

// A drop without Shift onto a stack of the same item asks the store to merge min(held count, room left):
// sent only when that covers the whole held stack, otherwise refused without a result line.
TEST_F(ItemStoragesTest, WarehouseDropOntoAStackMergesOnlyWhenTheRoomTakesTheWholeStack) {
    testsupport::ScopedFeatures on({{93, 1}});
    uitest::UiEnv env;
    env.dir.Write("bitmaps/interface4/UI/Guild_Npc_War_Bank_01.ui",
                  fixtures::WriteUiLayout(testsupport::GuildTabLayout(47)));
    CUINpcGuildWareHouseMgr window(nullptr);
    CUINpcGuildWareHousePage* page = window.GetPage(0);
    ASSERT_TRUE(page && page->CanOpen());
    page->Update(CUINpcGuildWareHousePage::kClickDelay + 1.0f);
    HalixItem* held = Stored(kOre, 11, 0, 0, 4);
    Stored(kOre, 12, 0, 1, 8);  // room for 2
    Stored(kOre, 13, 0, 2, 6);  // room for 4
    for (const auto& [slot, merged] : {std::pair{1, false}, std::pair{2, true}}) {
        SCOPED_TRACE(slot);
        results.clear();
        env.mouse.PickUpItem(held, CMouseHandler::kHeldGuildWarehouseItem);
        env.mouse.SetSourcePage(0);
        env.mouse.SetSourceSlot(0);
        const CUIControlBase* target = page->GetControl(CUINpcGuildWareHousePage::kFirstSlot + slot);
        ASSERT_NE(target, nullptr);
        env.MoveMouse(target->m_X + 2, target->m_Y + 2);
        EXPECT_TRUE(page->OnLButtonUp());
        const auto sent = TakeSent();
        if (merged) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].id, 0x1D27);
            EXPECT_EQ(sent[0].body, Le32(kOre) + Le32(11) + B(151) + B(0) + Le32(13) + B(151) + B(2) + B(4));
        } else {
            EXPECT_TRUE(sent.empty());
        }
        EXPECT_TRUE(results.empty()) << "no result line";
        EXPECT_EQ(env.mouse.GetHeldKind(), CMouseHandler::kHeldNothing) << "released";
    }
}

// The withdrawal's permission as the client wires it: a guild's founder takes items and money out of its
// warehouse; another member is refused with the guild's text 110.
TEST_F(ItemStoragesTest, OnlyTheGuildsFounderWithdrawsFromTheWarehouse) {
    testsupport::FlatEntityWorld world;
    CPlayer hero;
    const HalixID2 key(0x30100, 777);
    const D3DXVECTOR3 pos(1000, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
    hero.Setup(&key, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&hero);
    world.graph.SetLocalPlayerKey(key);
    SceneNetEntityLink link;
    link.Install();
    HalixItemSlotManager slots;
    slots.Reset(nullptr);
    HalixItemSlotManager::SetLocal(&slots);
    GuildDataManager& guilds = GuildDataManager::Instance();
    Stored(kSword, 40, 10, 0);
    house->SetMoney(900);

    struct Case {
        const char* name;
        int32_t guildId;
        bool allowed;
    };
    for (const Case& c : {Case{"the founder", 777, true}, Case{"a member", 555, false}}) {
        SCOPED_TRACE(c.name);
        guilds.SetGuildId(c.guildId);
        guilds.SetGuildNameText("Lions");
        hero.SetGuild(c.guildId, "Lions");
        results.clear();
        EXPECT_EQ(slots.TryGetItemFromGuildWareHouse(0, 40, 10, 0, 0, 0), c.allowed);
        EXPECT_EQ(slots.TryWithdrawGuildMoney(0, 300, 0), c.allowed);
        const auto sent = TakeSent();
        if (c.allowed) {
            std::vector<uint16_t> ids;
            for (const auto& m : sent) ids.push_back(m.id);
            EXPECT_EQ(ids, (std::vector<uint16_t>{0x1D22, 0x1D24}));
            EXPECT_TRUE(results.empty());
            slots.FinishRequest();
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(results, (std::vector<int32_t>{110, 110}));
        }
    }
    HalixItemSlotManager::SetLocal(nullptr);
    world.graph.RemoveEntity(&hero);
    world.graph.SetLocalPlayerKey(HalixID2());
}

TEST_F(ItemStoragesTest, WarehouseRepliesMoveSplitMergeAndSwapByItemId) {
    // The tab list: at most 30 records, each at the tab of its own code; a code of no tab places nothing.
    std::string list = B(0) + BankLe(5000, 8) + B(152) + B(200);
    for (uint32_t i = 0; i < 30; ++i) {
        const uint8_t code = i == 4 ? 165 : 152;
        list += GrItemBuilder(kOre, 20 + i).Inven(code).Slot(i).Stack(3).Bytes();
    }
    Stored(kSword, 19, 1, 29);
    FakeItemDisposer::Deliver(0x1D20, list);
    EXPECT_EQ(house->GetMoney(), 5000);
    EXPECT_EQ(house->GetItem(1, 29)->GetID().m_ID, 49u) << "the tab was cleared first";
    EXPECT_EQ(house->GetItem(1, 4), nullptr);
    EXPECT_EQ(house->GetItemCount(1), 29);

    FakeItemDisposer::Deliver(0x1D25, B(0) + Le32(20) + B(170) + B(5));
    EXPECT_EQ(house->GetItem(1, 0), nullptr);
    ASSERT_NE(house->GetItem(9, 5), nullptr);
    EXPECT_EQ(house->GetItem(9, 5)->GetSlot(), 5);
    FakeItemDisposer::Deliver(0x1D26, B(0) + Le32(21) + B(0) + B(0) + B(1) + Le32(60) + B(152) + B(4) + B(2));
    EXPECT_EQ(house->GetItem(1, 1)->GetCurStack(), 1);
    ASSERT_NE(house->GetItem(1, 4), nullptr);
    EXPECT_EQ(house->GetItem(1, 4)->GetID().m_ID, 60u);
    EXPECT_EQ(house->GetItem(1, 4)->GetCurStack(), 2);
    // A split that takes the whole stack leaves no empty stack behind.
    FakeItemDisposer::Deliver(0x1D26, B(0) + Le32(25) + B(0) + B(0) + B(0) + Le32(61) + B(152) + B(0) + B(3));
    EXPECT_EQ(house->GetItem(1, 5), nullptr);
    ASSERT_NE(house->GetItem(1, 0), nullptr);
    EXPECT_EQ(house->GetItem(1, 0)->GetID().m_ID, 61u);
    EXPECT_EQ(house->GetItem(1, 0)->GetCurStack(), 3);

    // A merge to 0 deletes the source, letting the mouse go of it first.
    mouse.SetHeldItem(house->GetItem(1, 2));
    FakeItemDisposer::Deliver(0x1D27, B(0) + Le32(22) + B(0) + B(0) + B(0) + Le32(23) + B(0) + B(0) + B(6));
    EXPECT_EQ(house->GetItem(1, 2), nullptr);
    EXPECT_EQ(mouse.m_pHeldItem, nullptr);
    EXPECT_EQ(house->GetItem(1, 3)->GetCurStack(), 6);

    FakeItemDisposer::Deliver(0x1D28, B(0) + Le32(23) + B(152) + B(6) + Le32(26) + B(152) + B(3));
    EXPECT_EQ(house->GetItem(1, 3)->GetID().m_ID, 26u);
    EXPECT_EQ(house->GetItem(1, 6)->GetID().m_ID, 23u);
    FakeItemDisposer::Deliver(0x1D28, B(0) + Le32(23) + B(152) + B(7) + Le32(999) + B(152) + B(8));
    EXPECT_EQ(house->GetItem(1, 6)->GetID().m_ID, 23u) << "an unknown item swaps nothing";

    // Errors show the guild result and change nothing.
    FakeItemDisposer::Deliver(0x1D25, B(7) + Le32(26) + B(152) + B(9));
    EXPECT_EQ(results, std::vector<int32_t>{7});
    EXPECT_EQ(house->GetItem(1, 3)->GetID().m_ID, 26u);

    // Money: the deposit replies and the guild's money notice.
    FakeItemDisposer::Deliver(0x1D24, B(0) + BankLe(7000, 8));
    EXPECT_EQ(house->GetMoney(), 7000);
    FakeItemDisposer::Deliver(0x1C1E, B(16) + BankLe(static_cast<uint64_t>(-250), 8) + BankLe(6750, 8));
    EXPECT_EQ(house->GetMoney(), 6750);
    ASSERT_FALSE(chat.lines.empty());
    EXPECT_EQ(chat.lines.back(), "T948 250 T949") << "the amount's magnitude";
    EXPECT_EQ(chat.kinds.back(), 12);
    EXPECT_EQ(CGuildWareHouse::MoneyMessage(6, 10, 0), "T950 10 T951");
    EXPECT_EQ(CGuildWareHouse::MoneyMessage(12, 10, 0), "10 T951");
    EXPECT_EQ(CGuildWareHouse::MoneyMessage(17, -10, 0), "T947 10 T949");
    EXPECT_EQ(CGuildWareHouse::MoneyMessage(26, 10, 0), "");
    EXPECT_EQ(CGuildWareHouse::MoneyMessage(3, 10, 90), "T946 90 T945");

    // A cut tab list is applied with its missing records empty: the tab holds what came.
    FakeItemDisposer::Deliver(0x1D20, list.substr(0, 100));
    EXPECT_EQ(house->GetItemCount(1), 1);
    EXPECT_EQ(house->GetItem(1, 0)->GetID().m_ID, 20u);
}

}  // namespace
}  // namespace storagetest
