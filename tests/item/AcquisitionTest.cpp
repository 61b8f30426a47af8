/*
 * Checks how items and money reach or leave the player: bank, shop, pick-up, guild warehouse,
 * mall, quest, fishing, consignment and magic box. A Try call sends a request and marks it
 * pending; the matching reply then creates, restacks, moves or deletes an item and ends the wait.
 * Replies arrive either through server.Script followed by Pump, or straight through
 * FakeItemDisposer::Deliver, and some tests call the result methods themselves. The bag, the
 * money, the chat lines and the pending state are shared by all steps of a test, so the order of
 * steps matters. ExpectLocksHold follows the replies to check that nothing stays locked.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShopStoreKit.h"
#include "item/HalixItemManager.h"
#include "support/BugReportCapture.h"
#include "support/ScopedFeatures.h"

namespace shopstore {
namespace {
using testsupport::FakeItemDisposer;
using testsupport::GrItemBuilder;

// The NPC named in bank requests; a type and id of 0 means that no banker is named.
constexpr uint32_t kBankerType = 0x50010;
constexpr uint32_t kBankerId = 3;

class AcquisitionTest : public ShopStoreTest {
protected:
    void SetUp() override {
        ShopStoreTest::SetUp();
        ItemStorageLinks& links = GetItemStorageLinks();
        links.printBankError = [this](int32_t code) { bankErrors.push_back(code); };
        // Looks without taking: the map keeps ownership and the slot stays filled.
        links.bankItem = [this](int32_t slot) {
            auto it = bank.find(slot);
            return it == bank.end() ? nullptr : it->second.get();
        };
        // Hands the item over: release gives up ownership before the entry is erased, since
        // erasing first would destroy the item. The return type is spelled out because the two
        // return statements have different types.
        links.takeBankItem = [this](int32_t slot) -> HalixItem* {
            auto it = bank.find(slot);
            if (it == bank.end()) return nullptr;
            HalixItem* item = it->second.release();
            bank.erase(it);
            return item;
        };
        links.bankMoney = [this] { return bankMoney; };
        // Just notes the item id and bank slot. The item is not removed from the bag, so it is
        // still there after an accepted deposit.
        links.storeBankItem = [this](uint32_t id, int32_t slot) { stored.emplace_back(id, slot); };
        // Every page is activated, as the tests use pages 0, 2 and 9.
        for (int page = 0; page < HalixItemSlotManager::kWareHousePages; ++page)
            wareHouse.ActivateInven(page, 30);
        links.guildWareHouse = [this] { return &wareHouse; };
        links.showGuildResult = [this](int32_t code) { guildResults.push_back(code); };
    }
    // Builds the record inside a reply's bytes, for replies that go through the readers. Gr below
    // gives the decoded form for direct calls of the result methods.
    static GrItemBuilder Record(uint32_t type, uint32_t id, int inven, int slot, int stack) {
        return GrItemBuilder(type, id).Inven(inven).Slot(slot).Stack(stack);
    }
    // The record a result operation receives (the readers' own test reads the bytes field by field).
    static GR_Item Gr(uint32_t type, uint32_t id, int inven, int slot, int stack) {
        GR_Item record = GR_Item::Empty();
        record.type = type;
        record.id = id;
        // Page, slot and stack are single bytes in the record, so a test value above 255 would
        // lose its upper bits.
        record.inven = static_cast<uint8_t>(inven);
        record.slot = static_cast<uint8_t>(slot);
        record.stack = static_cast<uint8_t>(stack);
        return record;
    }

    // Owns the items lying in the bank until takeBankItem releases them.
    std::map<int32_t, std::unique_ptr<HalixItem>> bank;
    uint64_t bankMoney = 0;
    std::vector<int32_t> bankErrors;
    std::vector<std::pair<uint32_t, int32_t>> stored;
    CInventorySlotManager wareHouse{HalixItemSlotManager::kWareHousePages};
    std::vector<int32_t> guildResults;
};

// Each case pairs a request with the message number and the exact body it must send. Ids such as
// 0x11223344 have four different bytes, so a wrong byte order would show.
TEST_F(AcquisitionTest, EachRequestIsWrittenByteForByte) {
    HalixItem* herb = Put(kHerb, 0x11223344, 1, 2, 9);
    bank[6].reset(kit.Item(kBlade, 0x42));
    // Enough on both sides for the deposit of 5000 and the withdrawal of 7 to pass the amount
    // checks.
    link.money = 10000;
    bankMoney = 10000;
    windows[30] = 1;
    // Never placed in a bag or storage, so the test deletes it at the end.
    HalixItem* consigned = kit.Item(kBlade, 0x51);
    // Item requests put these eight bytes first; the money requests put them after the amount,
    // which is sent as a low and a high word.
    const std::string banker = Le32(kBankerType) + Le32(kBankerId);
    struct Case {
        const char* what;
        std::function<bool()> request;
        uint16_t id;
        std::string body;
    } cases[] = {
        {"bank deposit", [&] { return items.TryDepositToBank(herb, kBankerType, kBankerId, 17, 9); }, 0x1D0E,
         banker + Le32(0x11223344) + Bytes({1, 2, 17})},
        {"bank withdrawal", [&] { return items.TryGetFromBank(kBankerType, kBankerId, 6, 1); }, 0x1D0F,
         banker + Bytes({6})},
        {"money deposit", [&] { return items.TryDepositMoney(5000, 0, kBankerType, kBankerId); }, 0x1D10,
         Le32(5000) + Le32(0) + banker},
        {"money withdrawal", [&] { return items.TryWithdrawMoney(7, 0, kBankerType, kBankerId); }, 0x1D11,
         Le32(7) + Le32(0) + banker},
        {"pick up", [&] { return items.TryPickUpItem(0xB0002, 0x900); }, 0x1504, Le32(0xB0002) + Le32(0x900)},
        {"consignment", [&] { return items.TryMoveItemFromConsignStorage(consigned); }, 0x1D1D,
         Le32(kBlade) + Le32(0x51)},
        {"magic box", [&] { return items.TryOpenMagicBox(0xAB, 0xCD); }, 0x140D, Le32(0xAB) + Le32(0xCD)},
        {"trade offer", [&] { return items.TryTradeOfferItem(kHerb, 0x11223344, 1, 2); }, 0x1903,
         Le32(kHerb) + Le32(0x11223344) + Bytes({1, 2})},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.request()) << c.what;
        const FakeItemDisposer::Sent sent = TakeSent();
        EXPECT_EQ(sent.id, c.id) << c.what;
        EXPECT_EQ(sent.body, c.body) << c.what;
        // No reply is scripted here, so the wait is ended by hand before the next case sends its
        // request.
        items.FinishRequest();
    }
    // A type without a script is refused before sending. The empty list below also relies on
    // TakeSent having removed the earlier messages.
    EXPECT_FALSE(items.TryOpenTreasureEntity(0x7FFF0001, 1)) << "an entity type no script knows";
    EXPECT_TRUE(server.sent.empty());
    delete consigned;
}

TEST_F(AcquisitionTest, BankRulesAndReplies) {
    // Text 2120 will appear in the chat as "T2120".
    itemtest::ScopedTexts texts({2120});
    HalixItem* herb = Put(kHerb, 1, 1, 0, 4);
    // These amounts set the limits tried below: a deposit of 101 and a withdrawal of 51 are each
    // one too many.
    link.money = 100;
    bankMoney = 50;
    // No bank window and no banker named: nothing goes out.
    EXPECT_FALSE(items.TryDepositToBank(herb, 0, 0, 3, 4));
    EXPECT_FALSE(items.TryDepositMoney(10, 0, 0, 0));
    windows[30] = 0;
    EXPECT_FALSE(items.TryWithdrawMoney(10, 0, 0, 0)) << "the NPC bank window in mode 0 needs a banker";
    EXPECT_TRUE(server.sent.empty());
    EXPECT_TRUE(chat.lines.empty());
    struct Case {
        const char* what;
        std::function<bool()> request;
    } moneyRefusals[] = {
        {"deposit above the money", [&] { return items.TryDepositMoney(101, 0, kBankerType, kBankerId); }},
        {"deposit of a high word", [&] { return items.TryDepositMoney(0, 1, kBankerType, kBankerId); }},
        {"withdrawal above the bank's",
         [&] { return items.TryWithdrawMoney(51, 0, kBankerType, kBankerId); }},
        {"withdrawal of 0", [&] { return items.TryWithdrawMoney(0, 0, kBankerType, kBankerId); }},
    };
    for (const Case& c : moneyRefusals) {
        // Cleared for each case so that the comparison proves exactly one line per refusal, in
        // contrast to the silent refusals above.
        chat.lines.clear();
        EXPECT_FALSE(c.request()) << c.what;
        EXPECT_EQ(chat.lines, std::vector<std::string>{"T2120"}) << c.what;
    }
    EXPECT_TRUE(server.sent.empty());

    // Deposit: a refusal is printed by the bank window and the item stays ours.
    server.Script(0x1D0E, testsupport::ItemReply(6).U8(0, 9).U32(1, 1).U8(5, 3));
    ASSERT_TRUE(items.TryDepositToBank(herb, kBankerType, kBankerId, 3, 4));
    // Between sending and reply the item is marked as in use.
    EXPECT_TRUE(herb->IsInUse());
    server.Pump();
    EXPECT_EQ(bankErrors, std::vector<int32_t>{9});
    EXPECT_TRUE(stored.empty());
    ExpectLocksHold();
    server.Script(0x1D0E, testsupport::ItemReply(6).U8(0, 0).U32(1, 1).U8(5, 3));
    ASSERT_TRUE(items.TryDepositToBank(herb, kBankerType, kBankerId, 3, 4));
    server.Pump();
    EXPECT_EQ(stored, (std::vector<std::pair<uint32_t, int32_t>>{{1, 3}})) << "the bank window takes it";
    ExpectLocksHold();

    // Withdrawal: a failed send is no success; the reply moves the bank's item into the bag, and an
    // occupied bag slot sends it to a free one.
    bank[8].reset(kit.Item(kBlade, 0x42));
    HalixItem* blade = bank[8].get();
    // The failed send must also take back the pending state; otherwise the retry below could not
    // be told from a request still waiting.
    server.FailSends(1);
    EXPECT_FALSE(items.TryGetFromBank(kBankerType, kBankerId, 8, 1));
    EXPECT_FALSE(items.IsRequestPending());
    server.Script(0x1D0F, testsupport::ItemReply(3).U8(0, 0).U8(1, 1).U8(2, 0));
    ASSERT_TRUE(items.TryGetFromBank(kBankerType, kBankerId, 8, 1));
    server.Pump();
    EXPECT_TRUE(bank.empty());
    // The same pointer as before: the bank's item itself is moved, not a copy of it.
    ASSERT_EQ(items.FindItemByID(0x42), blade);
    // The place stored in the item must agree with the slot that holds it.
    EXPECT_EQ(items.GetItem(blade->GetInven(), blade->GetSlot()), blade);
    EXPECT_EQ(items.GetItem(1, 0), herb);
    ExpectLocksHold();

    // Money replies: codes go to the bank window.
    bankErrors.clear();
    // One-byte replies holding just a code. Code 4 reaches the bank window and code 0 does not, so
    // a single entry remains. The size is given because a zero byte would end a plain literal.
    FakeItemDisposer::Deliver(0x1D10, std::string(1, '\x04'));
    FakeItemDisposer::Deliver(0x1D11, std::string(1, '\0'));
    EXPECT_EQ(bankErrors, std::vector<int32_t>{4});
}

TEST_F(AcquisitionTest, BuyCreatesOrRestacksAndSellRestacksOrDeletes) {
    itemtest::ScopedTexts texts({4001, 4006});
    link.money = 1000;
    HalixItem* herb = Put(kHerb, 1, 1, 0, 4);
    // Occupies slot 5, which a later purchase names as its place.
    Put(kBlade, 2, 1, 5);
    // A held stack with the same id only changes its stack.
    FakeItemDisposer::Deliver(0x1513, shopreply::Buy(0, Record(kHerb, 1, 1, 0, 9), 900, 0).Bytes());
    EXPECT_EQ(herb->GetAttribute(kItemAttrStack), 9);
    EXPECT_EQ(link.money, 900u);
    EXPECT_EQ(chat.lines.back(), "herb T4001");
    EXPECT_EQ(chat.kinds.back(), 12);
    // A new item lands at its place, or in a free slot when the server names an occupied one.
    FakeItemDisposer::Deliver(0x1515, shopreply::Buy(0, Record(kBlade, 3, 1, 5, 1), 0x10, 1).Bytes());
    HalixItem* bought = items.FindItemByID(3);
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(items.GetItem(bought->GetInven(), bought->GetSlot()), bought);
    // Low word 0x10 and high word 1 combine to 0x100000010, so both halves have to be applied.
    EXPECT_EQ(link.money, 0x100000010ull);
    ExpectLocksHold();
    // A type without a script: nothing created, nothing waits.
    FakeItemDisposer::Deliver(0x1513, shopreply::Buy(0, Record(0x7F0001, 4, 1, 9, 1), 1, 0).Bytes());
    EXPECT_EQ(items.FindItemByID(4), nullptr);
    ExpectLocksHold();

    // Sell: a stack left is kept, none deletes; the money is stored.
    HalixItemSlotManager::NpcShopRecord sale;
    sale.npc = HalixID2(0x50003, 9);
    sale.item = herb;
    sale.inven = 1;
    sale.slot = 0;
    sale.count = 2;
    // The reply gives page 1, slot 0, the stack left over and the new money. Selling 2 of 9 leaves
    // 7.
    server.Script(0x1501, shopreply::Sell(0, 1, 0, 7, 1234, 0));
    ASSERT_TRUE(items.TrySellToNpc(sale));
    // Checked before Pump: the sound belongs to sending the sale, not to its reply.
    EXPECT_EQ(sound.sounds.back(), "herb.wav");
    server.Pump();
    EXPECT_EQ(herb->GetAttribute(kItemAttrStack), 7);
    EXPECT_EQ(link.money, 1234u);
    EXPECT_EQ(chat.lines.back(), "herb T4006");
    EXPECT_EQ(chat.kinds.back(), 6);
    ExpectLocksHold();
    sale.count = 7;
    // Code 5 comes with a stack of 0 and money of 0. Applying those values despite the code would
    // delete the item and empty the purse.
    server.Script(0x1501, shopreply::Sell(5, 1, 0, 0, 0, 0));
    ASSERT_TRUE(items.TrySellToNpc(sale));
    server.Pump();
    EXPECT_EQ(items.GetItem(1, 0), herb) << "a refused sale keeps the item";
    EXPECT_EQ(link.money, 1234u);
    ExpectLocksHold();
    // With code 0 the same stack of 0 does delete the item, so herb must not be used after this
    // reply.
    server.Script(0x1501, shopreply::Sell(0, 1, 0, 0, 2000, 0));
    ASSERT_TRUE(items.TrySellToNpc(sale));
    server.Pump();
    EXPECT_EQ(items.GetItem(1, 0), nullptr);
    EXPECT_EQ(link.money, 2000u);
    ExpectLocksHold();
}

TEST_F(AcquisitionTest, PickUp) {
    itemtest::ScopedTexts texts({1032, 1613, 3201, 70401});
    // With this flag set the request is refused with a text instead of being sent.
    link.localFlags = 0x40;
    EXPECT_FALSE(items.TryPickUpItem(0xB0001, 1));
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T70401"});
    link.localFlags = 0;
    chat.lines.clear();

    // Another player's pick-up only prints that player's name.
    FakeItemDisposer::Deliver(0x1504, shopreply::PickUp(0, 77, Record(kHerb, 8, 1, 0, 3)).Bytes());
    EXPECT_EQ(chat.lines, std::vector<std::string>{"Other T1032"});
    EXPECT_EQ(items.FindItemByID(8), nullptr);

    // Ours: created at its place with the script's pick-up sound and the gain line.
    chat.lines.clear();
    server.Script(0x1504, shopreply::PickUp(0, 500, Record(kBlade, 9, 1, 3, 1)));
    ASSERT_TRUE(items.TryPickUpItem(0xB0001, 1));
    server.Pump();
    EXPECT_EQ(items.GetItem(1, 3), items.FindItemByID(9));
    EXPECT_EQ(sound.sounds.back(), "blade_up.wav");
    // The number in the line is the amount gained, here the whole stack of 1.
    EXPECT_EQ(chat.lines, std::vector<std::string>{"Me T1613 blade 1 T3201"});
    ExpectLocksHold();

    // A held stack takes the record's stack; the line gives what was gained.
    HalixItem* herb = Put(kHerb, 10, 1, 4, 2);
    chat.lines.clear();
    // The stack goes from 2 to 5, so the line reports 3 and not 5.
    server.Script(0x1504, shopreply::PickUp(0, 500, Record(kHerb, 10, 1, 4, 5)));
    ASSERT_TRUE(items.TryPickUpItem(0xB0001, 2));
    server.Pump();
    EXPECT_EQ(herb->GetAttribute(kItemAttrStack), 5);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"Me T1613 herb 3 T3201"});
    ExpectLocksHold();

    // A refusal, and a reply that names nothing to take, both end our wait.
    for (const testsupport::ItemReply& r : {shopreply::PickUp(12, 500, Record(kHerb, 11, 1, 5, 1)),
                                            shopreply::PickUp(0, 500, Record(kHerb, 11, 1, 5, 1), 1)}) {
        server.Script(0x1504, r);
        ASSERT_TRUE(items.TryPickUpItem(0xB0001, 3));
        server.Pump();
        EXPECT_EQ(items.FindItemByID(11), nullptr);
        ExpectLocksHold();
    }
}

// Sends replies that do not fit the client's data and checks that each leaves one report and no
// stuck request.
TEST_F(AcquisitionTest, InconsistentRepliesAreReported) {
    testsupport::BugReportCapture reports;
    // The 3 is this type's largest stack, which the stack of 5 in the first reply exceeds.
    kit.AddScript(0x300009, 24, {{10, 3}}, "small stack");
    HalixItem* small = Put(0x300009, 0x61, 1, 0, 2);
    Put(kHerb, 0x62, 1, 1);
    HalixItem* occupant = kit.Item(kHerb, 0x63);
    wareHouse.PutItem(0, 0, occupant);

    // A stack beyond the maximum is kept as the server says and reported.
    ASSERT_TRUE(items.TryPickUpItem(0xB0001, 1));
    FakeItemDisposer::Deliver(0x1504, shopreply::PickUp(0, 500, Record(0x300009, 0x61, 1, 0, 5)).Bytes());
    EXPECT_EQ(small->GetAttribute(kItemAttrStack), 5);
    // Records of a type without a script: nothing created, the failure reported.
    ASSERT_TRUE(items.TryPickUpItem(0xB0001, 2));
    FakeItemDisposer::Deliver(0x1504, shopreply::PickUp(0, 500, Record(0x7F0001, 0x64, 1, 2, 1)).Bytes());
    // Quest and fishing items are given to their result methods directly; without a script these
    // return false.
    EXPECT_FALSE(items.GetQuestItemResult(Gr(0x7F0001, 0x65, 1, 3, 1)));
    EXPECT_FALSE(items.FishingGetItemResult(Gr(0x7F0001, 0x66, 1, 4, 1)));
    // A warehouse deposit into a taken slot.
    ASSERT_TRUE(items.TryDepositGuildWareHouse(0, 0x62, 0, 0));
    // Page code 151 stands for warehouse page 0, whose slot 0 already holds the occupant. The
    // report names the page after this conversion.
    FakeItemDisposer::Deliver(0x1D21, shopreply::WareHouse(0, 0x62, 151, 0).Bytes());
    ExpectLocksHold();

    EXPECT_EQ(reports.Count("pick up item stack err"), 1u);
    EXPECT_EQ(reports.Count("pick up item create fail"), 1u);
    EXPECT_EQ(reports.Count("Get Quest item create fail"), 1u);
    EXPECT_EQ(reports.Count("Fishing End Item Create Fail!!"), 1u);
    EXPECT_EQ(reports.Count("iWareHouseInven:0, iWareHouseSlot:0"), 1u);
}

// Follows one item through a taken slot, a guild refusal, a deposit, a withdrawal and a shortened
// reply. Deposit replies name the warehouse page by a code: 151 is page 0, 153 is page 2 and 170
// is page 9, so the codes do not rise evenly with the pages.
TEST_F(AcquisitionTest, GuildWareHouseDepositKeepsTheItemWhenTheSlotIsTaken) {
    link.money = 100;
    HalixItem* herb = Put(kHerb, 0x21, 1, 0, 3);
    HalixItem* occupant = kit.Item(kHerb, 0x22);
    wareHouse.PutItem(9, 4, occupant);

    // Page code 170 is page 9, whose slot 4 is taken: the item stays in the bag.
    server.Script(0x1D21, shopreply::WareHouse(0, 0x21, 170, 4));
    ASSERT_TRUE(items.TryDepositGuildWareHouse(0, 0x21, 9, 0));
    server.Pump();
    EXPECT_EQ(items.GetItem(1, 0), herb);
    EXPECT_EQ(wareHouse.GetItem(9, 4), occupant);
    ExpectLocksHold();

    // A guild refusal is printed by the guild data manager.
    server.Script(0x1D21, shopreply::WareHouse(101, 0x21, 151, 0));
    ASSERT_TRUE(items.TryDepositGuildWareHouse(0, 0x21, 0, 0));
    server.Pump();
    // Code 101 goes to the guild result link, and the item does not leave the bag.
    EXPECT_EQ(guildResults, std::vector<int32_t>{101});
    EXPECT_EQ(items.GetItem(1, 0), herb);
    ExpectLocksHold();

    // A free slot: the item moves into the warehouse page.
    server.Script(0x1D21, shopreply::WareHouse(0, 0x21, 153, 7));
    ASSERT_TRUE(items.TryDepositGuildWareHouse(0, 0x21, 2, 0));
    server.Pump();
    EXPECT_EQ(items.GetItem(1, 0), nullptr);
    // The warehouse now holds the same object that was in the bag, and the bag slot is empty.
    EXPECT_EQ(wareHouse.GetItem(2, 7), herb);
    ExpectLocksHold();

    // And back out to the inventory place the reply names.
    server.Script(0x1D22, shopreply::WareHouse(0, 0x21, 1, 12));
    ASSERT_TRUE(items.TryGetItemFromGuildWareHouse(0, 0x21, 2, 0, 0, 0));
    server.Pump();
    EXPECT_EQ(wareHouse.GetItem(2, 7), nullptr);
    EXPECT_EQ(items.GetItem(1, 12), herb);
    ExpectLocksHold();

    // An answer cut before its slot is applied with slot 0, and the request it answers ends.
    ASSERT_TRUE(items.TryDepositGuildWareHouse(0, 0x21, 2, 0));
    ASSERT_TRUE(items.IsRequestPending());
    // The first six bytes hold the code, the four-byte id and the page code, so slot 7 is cut off.
    // The missing byte counts as 0 and the item lands in slot 0 of page 2.
    FakeItemDisposer::Deliver(0x1D21, shopreply::WareHouse(0, 0x21, 153, 7).Bytes().substr(0, 6));
    EXPECT_FALSE(items.IsRequestPending());
    EXPECT_EQ(items.GetItem(1, 12), nullptr);
    EXPECT_EQ(wareHouse.GetItem(2, 0), herb);
    ExpectLocksHold();
}

// Calls the result methods for the other sources of items. After each success the named item must
// be found by its id and also lie in the slot it claims, so none exists outside the bag.
TEST_F(AcquisitionTest, StorageQuestFishingConsignmentAndMagicBoxItemsAreNeverOrphaned) {
    itemtest::ScopedTexts texts({1613, 3201});
    HalixItem* herb = Put(kHerb, 1, 1, 0, 2);
    // Fills slot 1, which the mall item's record names, so that item must be given another place.
    Put(kHerb, 2, 1, 1);
    std::vector<int32_t> consignErrors;
    int consignRefreshes = 0;
    std::vector<uint32_t> magicBoxTypes;
    ItemStorageLinks& links = GetItemStorageLinks();
    links.consignRefresh = [&] { ++consignRefreshes; };
    links.consignShowError = [&](int32_t code) { consignErrors.push_back(code); };
    links.magicBoxShow = [&](uint32_t type) { magicBoxTypes.push_back(type); };
    struct Case {
        const char* what;
        std::function<bool()> apply;
        uint32_t id;  // the item that must be held afterwards (0: none)
    } cases[] = {
        {"event item restacks", [&] { return items.GetEventItemResult(0, Gr(kHerb, 1, 1, 0, 6)); }, 1},
        {"mall item onto an occupied slot",
         [&] { return items.GetMallItemResult(0, Gr(kBlade, 3, 1, 1, 1)); }, 3},
        {"exchanged mall item", [&] { return items.GetExchangeMallItemResult(0, Gr(kBlade, 4, 1, 6, 1)); },
         4},
        {"quest item", [&] { return items.GetQuestItemResult(Gr(kBlade, 5, 1, 7, 1)); }, 5},
        {"caught fish", [&] { return items.FishingGetItemResult(Gr(kHerb, 6, 1, 8, 2)); }, 6},
        {"consignment",
         [&] { return items.MoveItemFromConsignStorageToInvenResult(Gr(kBlade, 7, 1, 9, 1), 0); }, 7},
        {"magic box", [&] { return items.OpenMagicBoxResult(0, Gr(kBlade, 8, 1, 10, 1)); }, 8},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.apply()) << c.what;
        HalixItem* item = items.FindItemByID(c.id);
        ASSERT_NE(item, nullptr) << c.what;
        EXPECT_EQ(items.GetItem(item->GetInven(), item->GetSlot()), item) << c.what;
        ExpectLocksHold();
    }
    EXPECT_EQ(herb->GetAttribute(kItemAttrStack), 6);
    EXPECT_EQ(consignRefreshes, 1);
    // Compared before the refusals below; the link receives the type of the item that came out of
    // the box.
    EXPECT_EQ(magicBoxTypes, std::vector<uint32_t>{kBlade});

    // Refusals and records of no known type leave nothing behind.
    EXPECT_FALSE(items.GetMallItemResult(5, Gr(kBlade, 20, 1, 20, 1)));
    // The result code is the last argument here, whereas the mall and magic box methods take it
    // first.
    EXPECT_FALSE(items.MoveItemFromConsignStorageToInvenResult(Gr(kBlade, 21, 1, 21, 1), 8));
    EXPECT_EQ(consignErrors, std::vector<int32_t>{8});
    EXPECT_FALSE(items.GetQuestItemResult(Gr(0x7F0001, 22, 1, 22, 1)));
    EXPECT_FALSE(items.OpenMagicBoxResult(3, Gr(kBlade, 23, 1, 23, 1)));
    for (uint32_t id : {20u, 21u, 22u, 23u}) EXPECT_EQ(items.FindItemByID(id), nullptr) << id;
    ExpectLocksHold();
}

// Sends each request, answers it with a refusal or a success, and checks that neither a wait nor a
// mark on an item survives. The cases share one bag and run in order.
TEST_F(AcquisitionTest, NoReplyLeavesAPendingFlagOrABusyMark) {
    HalixItem* herb = Put(kHerb, 1, 1, 0, 20);
    HalixItem* other = Put(kHerb, 2, 1, 1, 5);
    bank[0].reset(kit.Item(kBlade, 0x42));
    const testsupport::ScopedFeatures bankManager{{135, 1}};  // its window exists only with it
    // With this window open the bank cases below may name no banker, which was refused without a
    // window in BankRulesAndReplies.
    windows[291] = 1;
    link.money = 100000;
    HalixItemSlotManager::NpcShopRecord shop;
    shop.npc = HalixID2(0x50003, 9);
    link.existing.insert(shop.npc);
    shop.scriptId = kHerb;
    HalixItemSlotManager::NpcShopRecord sale = shop;
    // Copies the NPC and adds what a sale needs: the item, its place and the count.
    sale.item = herb;
    sale.inven = 1;
    sale.slot = 0;
    sale.count = 1;
    HalixItem* consigned = kit.Item(kBlade, 0x60);
    const GrItemBuilder bought = Record(kHerb, 0x50, 1, 9, 1);
    struct Case {
        const char* what;
        std::function<bool()> request;
        uint16_t replyId;
        std::string reply;
    } cases[] = {
        {"buy refused", [&] { return items.TryBuyFromNpc(shop); }, 0x1513,
         shopreply::Buy(7, bought, 0, 0).Bytes()},
        {"buy", [&] { return items.TryBuyFromNpc(shop); }, 0x1513,
         shopreply::Buy(0, bought, 100000, 0).Bytes()},
        {"coupon buy refused", [&] { return items.TryBuyFromNpc(shop); }, 0x1514,
         testsupport::ItemReply(71).U8(0, 9).Bytes()},
        {"sell refused", [&] { return items.TrySellToNpc(sale); }, 0x1501,
         shopreply::Sell(3, 1, 0, 0, 0, 0).Bytes()},
        {"sell", [&] { return items.TrySellToNpc(sale); }, 0x1501,
         shopreply::Sell(0, 1, 0, 19, 9, 0).Bytes()},
        {"stack move refused", [&] { return items.TryMoveItemStack(herb, 1, 1, 1); }, 0x1509,
         testsupport::itemreply::Split(4, herb->GetID(), 1, 0, 0, other->GetID(), 1, 1, 0).Bytes()},
        {"bank deposit", [&] { return items.TryDepositToBank(other, 0, 0, 1, 1); }, 0x1D0E,
         testsupport::ItemReply(6).U8(0, 2).Bytes()},
        {"bank withdrawal refused", [&] { return items.TryGetFromBank(0, 0, 0, 1); }, 0x1D0F,
         testsupport::ItemReply(3).U8(0, 2).Bytes()},
        {"pick-up refused", [&] { return items.TryPickUpItem(0xB0001, 1); }, 0x1504,
         shopreply::PickUp(1, 500, bought).Bytes()},
        {"warehouse deposit refused", [&] { return items.TryDepositGuildWareHouse(0, 2, 0, 0); }, 0x1D21,
         shopreply::WareHouse(1, 2, 151, 0).Bytes()},
        {"event item refused", [&] { return items.TryGetEventItem(0, 0); }, 0x141B,
         testsupport::ItemReply(60).U8(0, 5).Bytes()},
        {"mall item refused", [&] { return items.TryGetMallItem(0, consigned); }, 0x1426,
         testsupport::ItemReply(60).U8(0, 5).Bytes()},
        {"exchanged mall item refused", [&] { return items.TryGetExchangeMallItem(0, consigned); }, 0x144E,
         testsupport::ItemReply(60).U8(0, 5).Bytes()},
        {"consignment refused", [&] { return items.TryMoveItemFromConsignStorage(consigned); }, 0x1D1D,
         shopreply::WithRecord(6, bought).Bytes()},
        {"trade offer without the trade window", [&] { return items.TryTradeOfferItem(kHerb, 2, 1, 1); },
         0x1903, testsupport::ItemReply(61).Bytes()},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.request()) << c.what;
        // Without this check a request that never started waiting would pass the test below for
        // the wrong reason.
        EXPECT_TRUE(items.IsRequestPending()) << c.what;
        FakeItemDisposer::Deliver(c.replyId, c.reply);
        server.sent.clear();
        // Failures inside ExpectLocksHold would not say which case was running; the trace adds its
        // name.
        SCOPED_TRACE(c.what);
        ExpectLocksHold();
    }
    // The three requests made with this item were all refused, so it still belongs to the test.
    delete consigned;
}

}  // namespace
}  // namespace shopstore
