// The NPC bank window as the client builds it: the program's window classes, bank wiring and message
// readers, the local inventory, and a recording dispatcher for the sends.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "InteractionWiringReset.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/TableWriter.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemStorageLinks.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "item/ItemUseLinks.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/BankReplies.h"
#include "support/FakeItemDisposer.h"
#include "support/FrontEndLayouts.h"
#include "support/InteractionLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/TextTables.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "windows/hud/CUIMoneyExchange.h"
#include "windows/market/CItemInventory.h"
#include "windows/npc/CUIBankMgr.h"
#include "windows/npc/CUINpcBanker.h"
#include "windows/npc/CUINpcMenu.h"

namespace banktest {
namespace {

using testsupport::BankLe;
using testsupport::BankOpenReplyBuilder;
using testsupport::FakeItemDisposer;
using testsupport::GrItemBuilder;

// Deposits, withdrawals and money requests carry both banker numbers, type first; moves, merges,
// splits and swaps inside the bank carry the id alone. The expected bodies below follow that
// difference.
constexpr uint32_t kBankerType = 0x50007;  // NPC family 5
constexpr uint32_t kBankerId = 900;
constexpr uint32_t kSword = 0x280001;
constexpr uint32_t kPotion = 0x280002;     // stacks up to 5
constexpr uint32_t kExpansion = 0x2F0081;  // a bank expansion item (kind 129)
constexpr uint32_t kArrow = 0x280004;      // kind 29: never split
constexpr uint32_t kSoulStone = 0x280005;  // kind 43: never banked

// The sized constructor makes a string of exactly one byte even for 0, where a plain "\0" literal
// would come out empty. B(254) is the single byte 0xFE; anything above 255 would lose its high
// bits.
std::string B(int v) {
    return std::string(1, static_cast<char>(v));
}
std::string Le32(uint32_t v) {
    return BankLe(v, 4);
}

// The bank window the client builds: the NPC bank window, or the bank manager with feature 135.
class BankFixture : public uitest::EditFixture {
protected:
    // The feature switches are set while the members are constructed, before SetUp builds any
    // window, because feature 135 decides which bank class the rest of the fixture looks for. As a
    // member the switch outlives TearDown.
    explicit BankFixture(bool manager) : managed(manager), features{{100, 0}, {135, manager ? 1 : 0}} {}
    // The order matters: layouts and tables go to disk and the local slot manager is set before
    // the window manager is built, since the windows read their files while being constructed. If
    // one of the assertions fails here, gtest skips the test body but still runs TearDown.
    void SetUp() override {
        EditFixture::SetUp();
        testsupport::WriteBankLayout(env.dir.Path());
        testsupport::WriteBankPageLayouts(env.dir.Path());
        // A cost record holds its value at offset 0 and its cost at offset 4, so the three records
        // pair 1 with 100, 2 with 250 and 3 with 900.
        testsupport::TableWriter costs(BankCostList::kRecordSize);
        for (auto [value, cost] : {std::pair{1, 100}, {2, 250}, {3, 900}})
            costs.Add().I32(0, value).I32(4, cost);
        env.dir.Write("Data/BankCost.bin", costs.Bytes());
        env.dir.Write("bitmaps/interface4/UI/Trade_Window.ui",
                      fixtures::WriteUiLayout(testsupport::ChildDialogLayout()));
        // The second argument is the item kind, which the bank's refusals depend on (29 and 43
        // here). The pair {10, n} gives the stack limit, so a potion stacks to 5 and an arrow to
        // 200.
        kit.AddScript(kSword, 2, {{10, 1}}, "sword");
        kit.AddScript(kPotion, 3, {{10, 5}}, "potion");
        kit.AddScript(kArrow, 29, {{10, 200}}, "arrow");
        kit.AddScript(kSoulStone, 43, {{10, 1}}, "soul stone");
        slots.Reset(nullptr);
        // The bank code reaches the player's bags through this pointer to a fixture member, so
        // TearDown has to set it back to null before the fixture is destroyed.
        HalixItemSlotManager::SetLocal(&slots);

        // Window classes are emptied and wired again for each test, before the window manager is
        // created, so that it builds its windows from this wiring alone.
        CUIWindowMgr::ClearWindowClasses();
        InstallItemWiring();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        items = std::make_unique<FakeItemDisposer>();
        ResetMessageFunctions();
        InstallMessageReaders();
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        // The two bank windows have different ids but share the base class, which is all the
        // helpers below rely on. Find() must give back this same object, because the replies reach
        // the bank through it.
        bankId = managed ? CUIBankMgr::kWindowId : CUINpcBanker::kWindowId;
        bank = dynamic_cast<CUIBankBase*>(windows->FindWindowById(bankId));
        ASSERT_NE(bank, nullptr);
        ASSERT_EQ(bank, CUIBankBase::Find());
        ASSERT_TRUE(bank->CanOpen());
        // The hook reads the flag at the moment of the drag, so a test can set shift at any time.
        // It captures this fixture and therefore must not outlive it.
        CItemInventory::Hooks().shiftHeld = [this] { return shift; };
    }
    // Undoes SetUp roughly backwards: the hook and links that point at this test's objects go
    // first, then the windows, then the dispatcher they send through, and the base fixture last
    // because it owns the mouse and the directory.
    void TearDown() override {
        CItemInventory::Hooks().shiftHeld = nullptr;
        env.mouse.ResetHeld();
        GetMoneyExchangeLinks() = MoneyExchangeLinks{};
        chat.reset();
        windows.reset();
        items.reset();
        interactiontest::ResetInteractionWiring();
        ClearNpcServiceWindows();
        HalixItemSlotManager::SetLocal(nullptr);
        ResetMessageFunctions();
        EditFixture::TearDown();
    }

    // Swapping leaves the recorder empty, so each call returns just what was sent since the one
    // before. Some tests call it only to discard requests they don't care about.
    std::vector<FakeItemDisposer::Sent> TakeSent() {
        std::vector<FakeItemDisposer::Sent> out;
        out.swap(items->sent);
        return out;
    }
    // Lines pile up over a whole test, so an old line stays the last one if nothing new is
    // printed. A check for new output that could be met by an older line needs chat->lines cleared
    // first.
    std::string LastLine() const { return chat->lines.empty() ? "(none)" : chat->lines.back(); }
    // The controls under the mouse: the NPC bank window's, or the bank manager's current page's.
    CUIBase* Surface() const {
        // The page is looked up on each call because switching tabs can put another page, with its
        // own controls, under the mouse.
        auto* manager = dynamic_cast<CUIBankMgr*>(bank);
        return manager ? static_cast<CUIBase*>(manager->GetCurrentPage()) : bank;
    }
    // Aims at the middle of the control and lets the bank work out what lies under the mouse. A
    // missing control fails the test but returns from this helper only, so the caller's next step
    // still runs.
    void Over(int control) {
        const CUIControlBase* c = Surface()->GetControl(control);
        ASSERT_NE(c, nullptr);
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        bank->OnMouseMove();
    }
    void Click(int control) {
        Over(control);
        bank->OnLButtonDown();
        bank->OnLButtonUp();
    }
    // The cell control showing a slot (on the bank manager's active tab).
    int CellOf(int slot) const {
        // Both tabs number their cell controls from 2. On the first tab slot 0 is control 2; on
        // the second tab slot 54 is control 2 and slot 107 is control 55. The answer depends on
        // the active tab, so switch tabs before asking.
        const auto* manager = dynamic_cast<const CUIBankMgr*>(bank);
        return manager && manager->GetActiveTab() == CUIBankMgr::kSecondTab ? slot - 52 : slot + 2;
    }
    // A bag item dragged from the inventory and released over a cell.
    void DropFromBags(HalixItem* item, int slot) {
        // The item is put in the hand directly and the bank sees no press, only the release, which
        // is what tells a drop from the bags apart from a drag that began on a bank cell.
        env.mouse.SetHeldItem(item);
        Over(CellOf(slot));
        bank->OnLButtonUp();
        // A refused drop must not leave the item in the hand, or the next drag would begin with
        // it.
        env.mouse.ResetHeld();
    }
    // A bank item picked from its cell and released over another.
    void DragInBank(int from, int to) {
        // Cells are counted straight from the first cell control, so this suits the NPC bank,
        // where slot and cell run together. The manager tests use DragTo, which also handles the
        // second tab.
        Over(CUINpcBanker::kFirstCell + from);
        bank->OnLButtonDown();
        Over(CUINpcBanker::kFirstCell + to);
        bank->OnLButtonUp();
        env.mouse.ResetHeld();
    }
    // The count typed into the open input (money first, else split) and its OK pressed.
    void EnterCount(const std::string& text) {
        CUIItemCountInput* input = bank->GetMoneyInput() ? bank->GetMoneyInput() : bank->GetSplitInput();
        ASSERT_NE(input, nullptr);
        ASSERT_NE(input->GetDialog(), nullptr);
        input->SetEditText(text.c_str());
        // Control 0 of the input's dialog is its OK button. The click is still sent to the bank
        // window, which has to pass it on to the open input.
        const CUIControlBase* ok = input->GetDialog()->GetControl(0);
        MoveMouse(ok->m_X + ok->m_Width / 2, ok->m_Y + ok->m_Height / 2);
        bank->OnMouseMove();
        bank->OnLButtonDown();
        bank->OnLButtonUp();
        // One Update follows the click so that the bank can act on the confirmed count. If a
        // request is still out, the input stays open and a later Update sends it.
        bank->Update(0.0f);
    }
    // The banker's open reply with these records, the bank opened through the NPC menu's setter.
    void OpenWith(std::vector<GrItemBuilder> records, int64_t money = 0, int slotCount = 54) {
        // Asking for the window only starts the wait; the window is open once the 0x1D2A reply has
        // been delivered, which is why the last check comes after it.
        ASSERT_TRUE(
            OpenNpcServiceWindow(*windows, bankId, HalixID2(kBankerType, kBankerId), 1, false, false));
        BankOpenReplyBuilder reply;
        reply.money = money;
        reply.slotCount = static_cast<uint8_t>(slotCount);
        reply.records = std::move(records);
        FakeItemDisposer::Deliver(0x1D2A, reply.Bytes());
        ASSERT_TRUE(windows->IsWindowOpen(bankId));
    }
    // An empty slot gives -1, so it can't be mistaken for a stack of 0.
    int64_t Stack(int slot) const {
        const HalixItem* item = bank->GetBankItem(slot);
        return item ? item->GetCurStack() : -1;
    }
    // An empty slot gives 0, so the records in these tests use item ids from 1 up.
    uint32_t IdAt(int slot) const {
        const HalixItem* item = bank->GetBankItem(slot);
        return item ? item->GetID().m_ID : 0;
    }

    bool managed;
    testsupport::ScopedFeatures features;
    itemtest::ItemTestKit kit;
    // A chat line expected as "T2105" is the text with id 2105 from this list. A test that expects
    // another text needs its id added here.
    itemtest::ScopedTexts texts{2101, 2103, 2105, 2111, 2112, 2116, 2118,  2120,
                                2124, 2136, 2911, 2912, 4004, 5610, 70393, 1905213};
    HalixItemSlotManager slots;
    std::unique_ptr<FakeItemDisposer> items;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    CUIBankBase* bank = nullptr;
    int32_t bankId = 0;
    bool shift = false;
};

// Runs with feature 135 off, so the fixture finds the NPC bank with its fixed 54 cells.
class BankWindowTest : public BankFixture {
protected:
    BankWindowTest() : BankFixture(false) {}
};

// One bank window takes a whole series of replies here, and each step starts from the contents the
// previous one left, so the order of the deliveries is part of the test.
TEST_F(BankWindowTest, TheOpenReplyFillsTheFiftyFourCellsAndOpensTheBankWithTheInventory) {
    // Mode 1: the NPC menu sent the open request; until its reply the menu sends no second one.
    ASSERT_TRUE(OpenNpcServiceWindow(*windows, CUINpcBanker::kWindowId, HalixID2(kBankerType, kBankerId), 1,
                                     false, false));
    EXPECT_TRUE(bank->IsOpenPending());
    EXPECT_TRUE(CUINpcMenu::Hooks().bankOpenRequested(CUINpcBanker::kWindowId));
    BankOpenReplyBuilder reply;
    // The amount needs 33 bits: cut to 32 it would read 0x23456789.
    reply.money = 0x123456789LL;
    reply.slotCount = 72;
    reply.records = {GrItemBuilder(kSword, 11).Slot(0), GrItemBuilder(kPotion, 12).Slot(53).Stack(4),
                     GrItemBuilder(kSword, 13).Slot(60)};
    FakeItemDisposer::Deliver(0x1D2A, reply.Bytes());
    EXPECT_TRUE(windows->IsWindowOpen(CUINpcBanker::kWindowId));
    // Window 1 is the inventory, which the open reply brings up beside the bank.
    EXPECT_TRUE(windows->IsWindowOpen(1));
    EXPECT_FALSE(bank->IsOpenPending());
    EXPECT_FALSE(CUINpcMenu::Hooks().bankOpenRequested(CUINpcBanker::kWindowId));
    EXPECT_EQ(bank->GetMoney(), 0x123456789LL);
    EXPECT_EQ(bank->GetSlotCount(), 54) << "the NPC bank always has 54 cells";
    const BankCostList& costs = static_cast<CUINpcBanker*>(bank)->GetBankCosts();
    EXPECT_EQ(costs.Count(), 3u) << "the window reads the bank's cost list when it is built";
    // GetCost takes a position counted from 0, not the value in the record: position 2 is the
    // third record, value 3 at cost 900, while value 2 costs 250.
    EXPECT_EQ(costs.GetCost(2), 900);
    EXPECT_EQ(IdAt(0), 11u);
    EXPECT_EQ(Stack(53), 4);
    EXPECT_EQ(bank->GetBankItem(54), nullptr) << "slot 60 lies past the cells: dropped";

    // The linked readers see the same bank: the item library, the bank expansion, the money exchange.
    EXPECT_EQ(GetItemStorageLinks().bankItem(53), bank->GetBankItem(53));
    EXPECT_EQ(GetItemStorageLinks().bankMoney(), 0x123456789u);
    EXPECT_EQ(GetItemUseLinks().bankSlotCount(), 54);
    ASSERT_NE(GetMoneyExchangeLinks().currentBank(), nullptr);
    EXPECT_EQ(GetMoneyExchangeLinks().currentBank()->banker, HalixID2(kBankerType, kBankerId));

    // 0x1D2B carries the exchange balance; an error or a cut body keep the contents.
    reply.exchange = 777;
    reply.slotCount = 54;
    reply.records = {GrItemBuilder(kPotion, 21).Slot(1).Stack(2)};
    FakeItemDisposer::Deliver(0x1D2B, reply.BytesWithExchange());
    EXPECT_EQ(bank->ExchangeNumbers().exchangeable, 777);
    EXPECT_EQ(bank->GetBankItem(0), nullptr) << "the reply replaces the contents";
    EXPECT_EQ(IdAt(1), 21u);
    // Result 5 is an error, so the bank prints its text and leaves the cells as they are, although
    // the body still carries records.
    BankOpenReplyBuilder failed = reply;
    failed.result = 5;
    FakeItemDisposer::Deliver(0x1D2A, failed.Bytes());
    EXPECT_EQ(LastLine(), "T2105");
    // The earlier replies have already ended the wait, so it is set again by hand; otherwise the
    // check that a cut reply ends it would hold without the reply doing anything.
    bank->SetOpenPending(true);
    FakeItemDisposer::Deliver(0x1D2A, reply.Bytes().substr(0, 5950));
    EXPECT_EQ(IdAt(1), 21u);
    EXPECT_FALSE(bank->IsOpenPending()) << "a cut reply still ends the wait";
    // The NPC bank ignores the count byte: a server that leaves it 0 still opens the 54 cells.
    BankOpenReplyBuilder odd = reply;
    odd.slotCount = 0;
    odd.records = {GrItemBuilder(kPotion, 22).Slot(2)};
    FakeItemDisposer::Deliver(0x1D2A, odd.Bytes());
    EXPECT_EQ(IdAt(2), 22u);
    EXPECT_EQ(bank->GetSlotCount(), 54);
    odd.records = {GrItemBuilder(kPotion, 21).Slot(1).Stack(2)};
    FakeItemDisposer::Deliver(0x1D2A, odd.Bytes());

    // A count byte past 108 reads the 108 records and no more; records for one slot keep the last.
    BankOpenReplyBuilder full;
    full.count = 255;
    // Record i goes to slot i % 54, so each slot is named twice. Slot 0 gets ids 100 and 154, slot
    // 53 gets 153 and 207, and the later one stays.
    for (uint32_t i = 0; i < 108; ++i) full.records.push_back(GrItemBuilder(kSword, 100 + i).Slot(i % 54));
    FakeItemDisposer::Deliver(0x1D2A, full.Bytes());
    EXPECT_EQ(IdAt(0), 154u);
    EXPECT_EQ(IdAt(53), 207u);

    // An empty bank still opens both windows.
    windows->CloseWindowById(CUINpcBanker::kWindowId);
    FakeItemDisposer::Deliver(0x1D2A, BankOpenReplyBuilder{}.Bytes());
    EXPECT_TRUE(windows->IsWindowOpen(CUINpcBanker::kWindowId));
    EXPECT_EQ(bank->GetBankItem(0), nullptr);
}

// Follows one potion from bag to bank and back. Nothing moves when a request is sent; the item
// changes place when the server's answer is delivered.
TEST_F(BankWindowTest, ABagItemDroppedOnAFreeCellIsDepositedAndTakenBackThroughTheInventory) {
    OpenWith({GrItemBuilder(kSword, 30).Slot(2)});
    // The numbers after the item id are the inventory, the slot and the stack: potion 31 lies in
    // inventory 1, slot 4, with 3 pieces. Inventory 0 is what the character wears, which is why
    // the sword there can't be banked.
    HalixItem* potion = kit.Put(slots, kPotion, 31, 1, 4, 3);
    HalixItem* stone = kit.Put(slots, kSoulStone, 32, 1, 5);
    HalixItem* worn = kit.Put(slots, kSword, 33, 0, 1);

    DropFromBags(stone, 0);
    EXPECT_EQ(LastLine(), "T2124");
    DropFromBags(worn, 0);
    DropFromBags(potion, 2);
    EXPECT_TRUE(TakeSent().empty()) << "refused, equipped, or onto an occupied cell";

    DropFromBags(potion, 7);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D0E);
    // The deposit names the banker, the item id, where the item lies (inventory 1, slot 4) and
    // last the bank slot it was dropped on.
    EXPECT_EQ(sent[0].body, Le32(kBankerType) + Le32(kBankerId) + Le32(31) + B(1) + B(4) + B(7));
    // The answer holds a result byte, the item id and the bank slot. A result of 0 moves the very
    // same item object from the bags into the bank, so the potion pointer stays valid.
    FakeItemDisposer::Deliver(0x1D0E, B(0) + Le32(31) + B(7));
    EXPECT_EQ(slots.FindItemByID(31), nullptr) << "out of the bags";
    ASSERT_EQ(bank->GetBankItem(7), potion);
    EXPECT_EQ(potion->GetSlot(), 7);
    EXPECT_FALSE(potion->IsInUse());

    // Taken back: the inventory asks (0x1D0F) and the answer puts it in the bag slot named.
    ASSERT_TRUE(slots.TryGetFromBank(kBankerType, kBankerId, 7, -1));
    EXPECT_EQ(TakeSent().at(0).body, Le32(kBankerType) + Le32(kBankerId) + B(7));
    // The request named only the bank slot. The answer chooses the place in the bags: result 0,
    // inventory 1, slot 9.
    FakeItemDisposer::Deliver(0x1D0F, B(0) + B(1) + B(9));
    EXPECT_EQ(bank->GetBankItem(7), nullptr);
    EXPECT_EQ(slots.GetItem(1, 9), potion);
    EXPECT_EQ(potion->GetCurStack(), 3);
}

// The first half checks which request each drag sends, with no answers, and the second half
// delivers answers that no drag asked for. That works because a reply is applied from its own
// bytes, not from a remembered request.
TEST_F(BankWindowTest, DragsInsideTheBankMoveMergeOrSwapAndTheRepliesApplyThem) {
    OpenWith({GrItemBuilder(kPotion, 40).Slot(0).Stack(2), GrItemBuilder(kPotion, 41).Slot(1).Stack(3),
              GrItemBuilder(kSword, 42).Slot(2), GrItemBuilder(kPotion, 43).Slot(3).Stack(3)});
    struct Case {
        int from, to;
        uint16_t id;
        std::string body;
    } cases[] = {
        {0, 9, 0x1D14, Le32(kBankerId) + Le32(40) + B(0) + B(9)},         // to an empty cell
        {0, 1, 0x1D16, Le32(kBankerId) + Le32(40) + B(0) + B(1) + B(2)},  // 2 + 3 fit in 5: the whole stack
        {1, 3, 0x1D17, Le32(kBankerId) + B(1) + B(3)},                    // 3 + 3 > 5: swapped instead
        {0, 2, 0x1D17, Le32(kBankerId) + B(0) + B(2)},                    // another type
    };
    // No request is answered in this loop, so all the cases see the same contents. ReleaseRequest
    // stands in for the reply; without it the second case would be held back by the first.
    for (const Case& c : cases) {
        DragInBank(c.from, c.to);
        auto sent = TakeSent();
        ASSERT_EQ(sent.size(), 1u) << c.from << "->" << c.to;
        EXPECT_EQ(sent[0].id, c.id) << c.from << "->" << c.to;
        EXPECT_EQ(sent[0].body, c.body) << c.from << "->" << c.to;
        EXPECT_TRUE(slots.IsRequestPending());
        DragInBank(c.from, c.to);
        EXPECT_TRUE(TakeSent().empty()) << "one request at a time";
        slots.ReleaseRequest();
    }
    DragInBank(2, 2);
    EXPECT_TRUE(TakeSent().empty()) << "back onto its own cell";

    // A move answer is result, from, to: the sword in slot 2 goes to slot 9.
    FakeItemDisposer::Deliver(0x1D14, B(0) + B(2) + B(9));
    EXPECT_EQ(IdAt(9), 42u);
    EXPECT_EQ(bank->GetBankItem(9)->GetSlot(), 9);
    FakeItemDisposer::Deliver(0x1D17, B(0) + B(0) + B(20));
    EXPECT_EQ(IdAt(0), 40u) << "a swap with an empty cell changes nothing";
    FakeItemDisposer::Deliver(0x1D17, B(0) + B(1) + B(3));
    EXPECT_EQ(IdAt(1), 43u);
    EXPECT_EQ(IdAt(3), 41u);
    // A split answer gives the new item's id, then the source slot with what is left there, then
    // the target slot with what it gets: the 3 potions in slot 3 become 1 there and 2 in slot 10
    // as item 50.
    FakeItemDisposer::Deliver(0x1D15, B(0) + Le32(50) + B(3) + B(1) + B(10) + B(2));
    EXPECT_EQ(Stack(3), 1);
    EXPECT_EQ(IdAt(10), 50u);
    EXPECT_EQ(Stack(10), 2);

    // A merge that empties the source deletes it, even while the mouse still holds it.
    Over(CUINpcBanker::kFirstCell + 0);
    bank->OnLButtonDown();
    ASSERT_EQ(env.mouse.m_pHeldItem, bank->GetBankItem(0));
    // A merge answer gives the resulting stacks, not the amount moved: slot 0 is left with 0 and
    // slot 1 holds 2 + 3 = 5. The 0 is what deletes the source, and the mouse must let go of it in
    // the same step or it would keep a pointer to a deleted item.
    FakeItemDisposer::Deliver(0x1D16, B(0) + B(0) + B(0) + B(1) + B(5));
    EXPECT_EQ(bank->GetBankItem(0), nullptr);
    EXPECT_EQ(env.mouse.m_pHeldItem, nullptr);
    EXPECT_EQ(Stack(1), 5);

    // An error changes nothing and frees the request; it prints the bank's text.
    slots.TryGetFromBank(kBankerType, kBankerId, 1, -1);
    TakeSent();
    FakeItemDisposer::Deliver(0x1D14, B(12) + B(1) + B(30));
    EXPECT_EQ(LastLine(), "T2111");
    EXPECT_EQ(IdAt(1), 43u);
    EXPECT_FALSE(slots.IsRequestPending());
}

// With shift held, a drag opens a count input instead of sending at once, and the target cell
// decides whether the confirmed count goes out as a split or as a merge.
TEST_F(BankWindowTest, AShiftDragSplitsOnlyAPartOfTheStackThatFitsInOneByte) {
    // The ore's limit of 999 allows a stack of 255, large enough to try counts on both sides of
    // what one byte can hold.
    kit.AddScript(0x280006, 3, {{10, 999}}, "ore");
    OpenWith({GrItemBuilder(kPotion, 60).Slot(0).Stack(5), GrItemBuilder(kArrow, 61).Slot(1).Stack(50),
              GrItemBuilder(0x280006, 62).Slot(2).Stack(255), GrItemBuilder(kPotion, 63).Slot(3).Stack(1)});
    shift = true;
    DragInBank(1, 9);
    EXPECT_EQ(LastLine(), "T1905213") << "ammunition is never split";
    EXPECT_EQ(bank->GetSplitInput(), nullptr);

    struct Case {
        int from, to;
        int64_t count;
        std::string body;  // empty: nothing sent
    } cases[] = {
        {0, 9, 0, ""},
        {0, 9, 5, Le32(kBankerId) + Le32(60) + B(0) + B(9) + B(5)},  // the whole stack, the server's to judge
        {0, 9, 2, Le32(kBankerId) + Le32(60) + B(0) + B(9) + B(2)},
        {2, 9, 256, ""},
        {2, 9, 254, Le32(kBankerId) + Le32(62) + B(2) + B(9) + B(254)},
        {0, 3, 5, Le32(kBankerId) + Le32(60) + B(0) + B(3) + B(5)},  // onto the same type: all of it may go
        {0, 3, 6, Le32(kBankerId) + Le32(60) + B(0) + B(3) + B(6)},  // more than the stack, likewise
    };
    // As no request is answered, the stacks stay as they were opened and each case can be read
    // alone. A count of 0 or 256 closes the input without sending: the body has one byte for the
    // count, in which 256 would become 0.
    for (const Case& c : cases) {
        DragInBank(c.from, c.to);
        ASSERT_NE(bank->GetSplitInput(), nullptr) << c.count;
        EnterCount(std::to_string(c.count));
        EXPECT_EQ(bank->GetSplitInput(), nullptr);
        auto sent = TakeSent();
        if (c.body.empty()) {
            EXPECT_TRUE(sent.empty()) << c.count;
        } else {
            ASSERT_EQ(sent.size(), 1u) << c.count;
            // An empty target (slot 9) makes a split, 0x1D15. Slot 3 already holds a potion, so
            // the count goes out as a merge, 0x1D16, even where 5 + 1 passes the stack limit and a
            // plain drag would swap.
            EXPECT_EQ(sent[0].id, c.to == 9 ? 0x1D15 : 0x1D16);
            EXPECT_EQ(sent[0].body, c.body);
        }
        slots.ReleaseRequest();
    }
}

TEST_F(BankWindowTest, MoneyGoesInByTheDroppedMoneyAndOutByTheButtonAndTheServerSetsIt) {
    OpenWith({}, 500);
    // Dropped money is no held item: the mouse carries only a mark. Releasing over a cell takes
    // the mark away and opens the money input in place of a deposit.
    env.mouse.ResetHeldWithDropMark(true);
    Over(CUINpcBanker::kFirstCell);
    EXPECT_TRUE(bank->OnLButtonUp());
    ASSERT_NE(bank->GetMoneyInput(), nullptr);
    EXPECT_FALSE(env.mouse.IsDropMarked());
    EnterCount("300");
    EXPECT_EQ(bank->GetMoneyInput(), nullptr);
    // The player carries no money here: the item library refuses with its text and sends nothing.
    EXPECT_TRUE(TakeSent().empty());

    // Nothing to withdraw: the library's refusal line, no request.
    Click(CUINpcBanker::kWithdrawButton);
    EnterCount("0");
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(LastLine(), "T2120");

    Click(CUINpcBanker::kWithdrawButton);
    ASSERT_NE(bank->GetMoneyInput(), nullptr);
    EnterCount("200");
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D11);
    // The amount takes eight bytes, here 200 and four zero bytes, and the banker's type and id
    // come after it.
    EXPECT_EQ(sent[0].body, Le32(200) + Le32(0) + Le32(kBankerType) + Le32(kBankerId));

    // This message has no result byte, just the new balance, which replaces the old 500 instead of
    // adding to it. Cut to 32 bits, 0x100000001 would read as 1.
    FakeItemDisposer::Deliver(0x1D13, BankLe(0x100000001ULL, 8));
    EXPECT_EQ(bank->GetMoney(), 0x100000001LL);
    FakeItemDisposer::Deliver(0x1D11, B(13));
    EXPECT_EQ(LastLine(), "T2112");
}

// Codes 11 and 12 share one text, and the text numbers follow no single rule, so the pairs are
// listed. A code without a text, such as 18 or 41, prints the undefined line with its number.
TEST_F(BankWindowTest, TheErrorPrinterMapsTheBankCodes) {
    const std::pair<int, std::string> cases[] = {
        {1, "T2101"},
        {5, "T2105"},
        {11, "T2111"},
        {12, "T2111"},
        {13, "T2112"},
        {17, "T2116"},
        {22, "T2911"},
        {23, "T2124"},
        {31, "T5610"},
        {33, "T2136"},
        {40, "T2912"},
        {18, "Undefined Error EBANK : [18]"},
        {41, "Undefined Error EBANK : [41]"},
    };
    for (const auto& [code, line] : cases) {
        CUINpcBanker::PrintBankError(code);
        EXPECT_EQ(LastLine(), line) << code;
    }
}

TEST_F(BankWindowTest, TheBankClosesAwayFromItsBankerUnlessOpenedRemotely) {
    OpenWith({GrItemBuilder(kSword, 70).Slot(0)});
    // The bank's own Update looks for the banker, and the window manager's Update then runs before
    // the window is expected to be closed. Both calls are needed, in this order.
    bank->Update(0.0f);  // no banker in the scene
    windows->Update(0.0f);
    EXPECT_FALSE(windows->IsWindowOpen(CUINpcBanker::kWindowId));
    EXPECT_EQ(bank->GetBankItem(0), nullptr) << "closing empties the cells";

    // Opening with 1 as the second argument marks the bank as opened remotely, so the same two
    // updates, still with no banker in the scene, leave it open.
    windows->OpenWindowById(CUINpcBanker::kWindowId, 1);
    ASSERT_TRUE(bank->IsOpenedRemotely());
    bank->Update(0.0f);
    windows->Update(0.0f);
    EXPECT_TRUE(windows->IsWindowOpen(CUINpcBanker::kWindowId));
}

TEST_F(BankWindowTest, WithTheBankManagerSwitchOnTheNpcBankGetsNoReply) {
    // Switched on after the fixture has built the NPC bank, so the window exists but Find() no
    // longer returns it, and the reply finds no NPC bank to fill. The switch ends with the test
    // body, before TearDown.
    testsupport::ScopedFeatures manager{{135, 1}};
    EXPECT_EQ(CUINpcBanker::Find(), nullptr);
    BankOpenReplyBuilder reply;
    reply.records = {GrItemBuilder(kSword, 80).Slot(0)};
    FakeItemDisposer::Deliver(0x1D2A, reply.Bytes());
    EXPECT_EQ(bank->GetBankItem(0), nullptr);
}

class BankManagerTest : public BankFixture {
protected:
    BankManagerTest() : BankFixture(true) {}
    // The cast holds because this fixture turns feature 135 on and therefore looked the bank up
    // under the manager's window id.
    CUIBankMgr& Manager() const { return *static_cast<CUIBankMgr*>(bank); }
    // Each page has its own tab buttons, so the control number is asked of the page now showing
    // and must not be kept across a tab switch.
    int FirstTab() const { return Manager().GetCurrentPage()->FirstTabButton(); }
    int SecondTab() const { return Manager().GetCurrentPage()->SecondTabButton(); }
    // A bank item picked from its cell and released over a control of the same page.
    void DragTo(int fromSlot, int control) {
        Over(CellOf(fromSlot));
        bank->OnLButtonDown();
        // Without this check a press that picked nothing up would make the release do nothing, and
        // a test expecting no request would pass for the wrong reason.
        ASSERT_NE(env.mouse.m_pHeldItem, nullptr) << fromSlot;
        Over(control);
        bank->OnLButtonUp();
        env.mouse.ResetHeld();
    }
};

// The first tab shows slots 0 to 53 on page 2. The second tab shows what is left of the slot
// count: 72 - 54 = 18 slots on page 0, 90 - 54 = 36 on page 1, and 108 - 54 = 54 on page 2 again.
TEST_F(BankManagerTest, TheSlotCountPicksTheSecondTabsPageAndAnOpenReplyGoesBackToTheFirstTab) {
    OpenWith({GrItemBuilder(kSword, 1).Slot(0), GrItemBuilder(kSword, 2).Slot(60),
              GrItemBuilder(kSword, 3).Slot(89), GrItemBuilder(kSword, 4).Slot(95)},
             0, 90);
    EXPECT_EQ(bank->GetSlotCount(), 90);
    EXPECT_EQ(IdAt(89), 3u);
    EXPECT_EQ(bank->GetBankItem(95), nullptr) << "past the slot count: dropped";
    EXPECT_EQ(Manager().GetCurrentPage(), Manager().GetPage(2));

    Click(SecondTab());
    EXPECT_EQ(Manager().GetActiveTab(), CUIBankMgr::kSecondTab);
    ASSERT_EQ(Manager().GetCurrentPage(), Manager().GetPage(1)) << "36 more slots: the 36-cell page";
    EXPECT_EQ(Manager().GetCurrentPage()->SlotOfControl(CUIBankPage::kFirstCell), 54);
    Over(CellOf(60));
    bank->OnLButtonDown();
    EXPECT_EQ(env.mouse.m_pHeldItem, bank->GetBankItem(60));
    // The mouse remembers the bank slot, 60, and not the cell's place on the page, which would be
    // 6. Requests built from it need no further shift.
    EXPECT_EQ(env.mouse.m_SourceSlot, 60);
    env.mouse.ResetHeld();

    // Each slot count has its page for the second tab; a reply always starts on the first tab.
    const std::pair<int, int> pages[] = {{72, 0}, {108, 2}, {90, 1}};
    // The first pass starts with the second tab still active from the clicks above, so it shows
    // the reply going back to the first tab. Each pass ends on the first tab again.
    for (const auto& [count, page] : pages) {
        BankOpenReplyBuilder reply;
        reply.slotCount = static_cast<uint8_t>(count);
        FakeItemDisposer::Deliver(0x1D2A, reply.Bytes());
        EXPECT_EQ(Manager().GetActiveTab(), CUIBankMgr::kFirstTab) << count;
        EXPECT_EQ(Manager().GetCurrentPage(), Manager().GetPage(2)) << count;
        Click(SecondTab());
        EXPECT_EQ(Manager().GetCurrentPage(), Manager().GetPage(page)) << count;
        EXPECT_TRUE(Manager().GetCurrentPage()->m_Visible);
        Click(FirstTab());
    }

    // With 54 slots the second tab does nothing; a slot count outside 54/72/90/108 keeps the count but
    // the contents are the reply's.
    BankOpenReplyBuilder small;
    small.records = {GrItemBuilder(kSword, 5).Slot(53)};
    FakeItemDisposer::Deliver(0x1D2A, small.Bytes());
    Click(SecondTab());
    EXPECT_EQ(Manager().GetActiveTab(), CUIBankMgr::kFirstTab);
    BankOpenReplyBuilder odd;
    // The reply before set the count to 54, and 200 is not accepted, so 54 stays. The records are
    // still taken: slot 52 gets the sword, and the one in slot 53 is gone.
    odd.slotCount = 200;
    odd.records = {GrItemBuilder(kSword, 6).Slot(52)};
    FakeItemDisposer::Deliver(0x1D2A, odd.Bytes());
    EXPECT_EQ(bank->GetSlotCount(), 54);
    EXPECT_EQ(IdAt(52), 6u);
    EXPECT_EQ(IdAt(53), 0u);
}

TEST_F(BankManagerTest, TheExpansionItemsReplyUsesItUpAndGivesTheBankItsNewCount) {
    OpenWith({}, 0, 54);
    kit.AddScript(kExpansion, 129, {{10, 1}}, "expansion");
    HalixItem* item = kit.Put(slots, kExpansion, 70, 1, 4);
    const std::string record(10, '\0');
    // Sent straight through the item library with ten zero bytes as its body, as only the answer
    // is under test. It marks the item as in use, which every kind of answer below has to undo.
    ASSERT_TRUE(slots.SendRequest(0x1444, record.data(), record.size(), item, 1, 4));
    ASSERT_TRUE(item->IsInUse());
    // Result, 8 bytes not read, inventory, slot, the bank's slot count.
    const std::string refused = std::string(1, '\x21') + std::string(8, '\0') + "\x01\x04\x48";
    FakeItemDisposer::Deliver(0x1444, refused);
    EXPECT_EQ(slots.GetItem(1, 4), item) << "a refusal keeps the item";
    EXPECT_FALSE(item->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(bank->GetSlotCount(), 54);
    // Emptied so that the line checked below can come only from the successful answer.
    chat->lines.clear();
    FakeItemDisposer::Deliver(0x1444, std::string(9, '\0') + "\x01\x04\x48");
    EXPECT_EQ(slots.GetItem(1, 4), nullptr);
    EXPECT_EQ(bank->GetSlotCount(), 72);
    ASSERT_FALSE(chat->lines.empty());
    EXPECT_EQ(chat->lines.back(), "T70393");
    EXPECT_EQ(chat->kinds.back(), 12);

    HalixItem* second = kit.Put(slots, kExpansion, 71, 1, 5);
    ASSERT_TRUE(slots.SendRequest(0x1444, record.data(), record.size(), second, 1, 5));
    // Five bytes end before the inventory, slot and count. All of them are zero, so the result
    // alone would read as success; the item must stay all the same, while the request and the
    // item's mark are cleared.
    FakeItemDisposer::Deliver(0x1444, std::string(5, '\0'));
    EXPECT_EQ(slots.GetItem(1, 5), second) << "a cut reply uses nothing up";
    EXPECT_FALSE(second->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(bank->GetSlotCount(), 72);
}

TEST_F(BankManagerTest, ABankItemDroppedOnATabMovesToTheFirstFreeSlotOfThatTab) {
    // Slot count 72 with slots 54-71 taken: the second tab's search goes on to slot 72, the server's to
    // refuse.
    std::vector<GrItemBuilder> records = {GrItemBuilder(kSword, 1).Slot(0), GrItemBuilder(kSword, 2).Slot(1)};
    for (uint32_t s = 54; s < 72; ++s) records.push_back(GrItemBuilder(kPotion, 100 + s).Slot(s));
    OpenWith(records, 0, 72);
    DragTo(0, SecondTab());
    auto past = TakeSent();
    ASSERT_EQ(past.size(), 1u);
    EXPECT_EQ(past[0].id, 0x1D14);
    // With 72 slots the last one is 71, so 72 is one past the end. The client sends it anyway and
    // moves nothing itself.
    EXPECT_EQ(past[0].body, Le32(kBankerId) + Le32(1) + B(0) + B(72));
    FakeItemDisposer::Deliver(0x1D14, B(1) + B(0) + B(72));  // refused
    EXPECT_FALSE(bank->IsBankRequestPending());

    // The list starts with the two swords of the first tab, so slot 54 is at index 2 and slot 60
    // six further on.
    records.erase(records.begin() + 2 + 6);  // slot 60 free
    OpenWith(records, 0, 72);
    DragTo(0, SecondTab());
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D14);
    EXPECT_EQ(sent[0].body, Le32(kBankerId) + Le32(1) + B(0) + B(60));
    EXPECT_TRUE(bank->IsBankRequestPending());

    // Until its reply the bank takes no second request, even once the item library is free.
    slots.ReleaseRequest();
    DragTo(1, SecondTab());
    DragTo(1, CellOf(20));
    DropFromBags(kit.Put(slots, kSword, 9, 1, 3), 30);
    EXPECT_TRUE(TakeSent().empty());
    FakeItemDisposer::Deliver(0x1D14, B(0) + B(0) + B(60));
    EXPECT_FALSE(bank->IsBankRequestPending());
    EXPECT_EQ(IdAt(60), 1u);

    // From the second tab back to the first: its first free slot is 0.
    Click(SecondTab());
    ASSERT_EQ(Manager().GetCurrentPage(), Manager().GetPage(0));
    // Slot 0 is free because sword 1 left it for slot 60, and sword 2 is still in slot 1.
    DragTo(60, FirstTab());
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, Le32(kBankerId) + Le32(1) + B(60) + B(0));
}

// With 108 slots the second tab has 54 cells, so 107 is its last slot, shown by control 55. The
// request must carry the slot and not the control number.
TEST_F(BankManagerTest, BagItemsGoToTheSecondTabsSlotsAndTheDepositReplyFreesTheBank) {
    OpenWith({}, 0, 108);
    Click(SecondTab());
    ASSERT_EQ(Manager().GetCurrentPage(), Manager().GetPage(2));
    HalixItem* potion = kit.Put(slots, kPotion, 31, 1, 4, 3);
    HalixItem* sword = kit.Put(slots, kSword, 32, 1, 5);
    DropFromBags(potion, 107);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, Le32(kBankerType) + Le32(kBankerId) + Le32(31) + B(1) + B(4) + B(107));
    EXPECT_TRUE(bank->IsBankRequestPending());
    // Frees the item library alone, so that the next drop can be held back by nothing but the
    // bank's own mark.
    slots.ReleaseRequest();
    DropFromBags(sword, 106);
    EXPECT_TRUE(TakeSent().empty()) << "one bank request at a time";

    FakeItemDisposer::Deliver(0x1D0E, B(0) + Le32(31) + B(107));
    EXPECT_FALSE(bank->IsBankRequestPending());
    EXPECT_EQ(bank->GetBankItem(107), potion);
    DropFromBags(sword, 106);
    EXPECT_EQ(TakeSent().size(), 1u);
    FakeItemDisposer::Deliver(0x1D0E, B(3) + Le32(32) + B(106));
    EXPECT_FALSE(bank->IsBankRequestPending()) << "an error frees it too";
    EXPECT_EQ(LastLine(), "T2103");
}

// The input may open and be confirmed while a deposit is out, but the split is sent only when that
// deposit is answered, and the player need not press OK again.
TEST_F(BankManagerTest, ASplitOnTheSecondTabWaitsForTheBanksOwnRequest) {
    OpenWith({GrItemBuilder(kPotion, 40).Slot(60).Stack(4)}, 0, 72);
    Click(SecondTab());
    DropFromBags(kit.Put(slots, kSword, 41, 1, 3), 70);
    ASSERT_EQ(TakeSent().size(), 1u);
    // With the library free, the bank's own pending mark is the one thing left that can hold the
    // split.
    slots.ReleaseRequest();
    ASSERT_TRUE(bank->IsBankRequestPending());

    shift = true;
    DragTo(60, CellOf(61));
    ASSERT_NE(bank->GetSplitInput(), nullptr);
    EnterCount("3");
    EXPECT_NE(bank->GetSplitInput(), nullptr) << "the count waits while the deposit is out";
    EXPECT_TRUE(TakeSent().empty());

    FakeItemDisposer::Deliver(0x1D0E, B(0) + Le32(41) + B(70));
    // This Update finds the count already confirmed and the bank free, so it sends the split and
    // closes the input.
    bank->Update(0.0f);
    EXPECT_EQ(bank->GetSplitInput(), nullptr);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D15);
    EXPECT_EQ(sent[0].body, Le32(kBankerId) + Le32(40) + B(60) + B(61) + B(3));
    EXPECT_TRUE(bank->IsBankRequestPending());
}

// A reply cut short is applied with its missing bytes as zero, and the request it answers is over: the
// item library, the bank and the deposited item are free for the next one.
TEST_F(BankManagerTest, ACutReplyIsAppliedWithZerosAndEndsTheRequestItAnswers) {
    OpenWith({GrItemBuilder(kSword, 1).Slot(0), GrItemBuilder(kPotion, 2).Slot(1).Stack(2)});
    DragTo(0, CellOf(9));
    ASSERT_EQ(TakeSent().size(), 1u);
    ASSERT_TRUE(bank->IsBankRequestPending());
    // The lone byte is result 0, success, and each place after it reads as 0. Source and target
    // are then both slot 0, so the sword there stays put. The library's mark is set again in each
    // pass because the previous reply cleared it.
    for (uint16_t id : {0x1D14, 0x1D15, 0x1D16, 0x1D17}) {
        SCOPED_TRACE(id);
        slots.MarkRequestPending();
        FakeItemDisposer::Deliver(id, B(0));
        EXPECT_FALSE(slots.IsRequestPending());
        EXPECT_FALSE(bank->IsBankRequestPending());
    }
    EXPECT_EQ(IdAt(0), 1u) << "nothing moved";
    EXPECT_EQ(IdAt(9), 0u);

    HalixItem* sword = kit.Put(slots, kSword, 32, 1, 5);
    DropFromBags(sword, 20);
    ASSERT_EQ(TakeSent().size(), 1u);
    ASSERT_TRUE(sword->IsInUse());
    // Slot 0 still holds sword 1 at this point, and the deposited sword takes its place there, not
    // in slot 20 where it was dropped.
    FakeItemDisposer::Deliver(0x1D0E, B(0) + Le32(32));  // the bank place did not come: place 0
    EXPECT_FALSE(sword->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_FALSE(bank->IsBankRequestPending());
    EXPECT_EQ(slots.GetItem(1, 5), nullptr);
    EXPECT_EQ(bank->GetBankItem(20), nullptr);
    EXPECT_EQ(bank->GetBankItem(0), sword);

    // The withdrawal is checked in the same way: its answer ends after the inventory number, yet
    // the potion still leaves bank slot 1 and the library is free again.
    ASSERT_TRUE(slots.TryGetFromBank(kBankerType, kBankerId, 1, -1));
    TakeSent();
    FakeItemDisposer::Deliver(0x1D0F, B(0) + B(1));  // the bag place did not come: place 0
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(IdAt(1), 0u) << "taken out of the bank";
}

}  // namespace
}  // namespace banktest
