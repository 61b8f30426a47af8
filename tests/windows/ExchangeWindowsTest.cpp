// The NPC exchange window and the item exchange windows as the client builds them: the program's window
// classes, NPC menu and message readers, the local inventory, and a recording dispatcher for the sends.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "InteractionWiringReset.h"
#include "core/CFeatureSwitch.h"
#include "fixtures/GrItemBuilder.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/FakeItemDisposer.h"
#include "support/InteractionLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/TextTables.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "ui/FontClass.h"
#include "windows/hud/CUICronChangeWindow.h"
#include "windows/hud/CUIExchangeWindows.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/hud/CUIMoneyExchange.h"
#include "windows/npc/CUINpcMenu.h"

namespace exchangetest {
namespace {

using testsupport::FakeItemDisposer;
using testsupport::GrItemBuilder;

constexpr uint32_t kToken = 0x00A50071;  // kind 113; the low 16 bits of its type are 0x0071
// Shares its low half, 0x0071, with kToken and differs only above bit 15. A send that carries the
// low half can't tell the two tokens apart by type, so the tests identify the placed one by its
// id.
constexpr uint32_t kOtherToken = 0x00A60071;
constexpr uint32_t kSword = 0x280001;
constexpr uint32_t kQuestItem = 0x280003;  // attribute 1 is 12: never handed in
constexpr uint32_t kPotion = 0x280002;

// Packs the low 16 bits, low byte first, and drops the rest, so callers need no mask: 0x00A50071
// gives the bytes 71 00. Le32 relies on this when it passes the whole value for the lower half.
std::string Le16(uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
}
std::string Le32(uint32_t v) {
    return Le16(v) + Le16(v >> 16);
}
std::string B(int v) {
    return std::string(1, static_cast<char>(v));
}
// The empty record of an offer: all zero but inventory and slot.
std::string EmptyRecord() {
    // A record is 55 bytes; 44 and 45 hold inventory and slot. They are 0xFF here because 0 is a
    // real inventory number in these tests.
    std::string r(55, '\0');
    r[44] = r[45] = static_cast<char>(0xFF);
    return r;
}
// The page reply: result, total, ten records (missing ones zero).
std::string Page(int result, uint16_t total, const std::vector<GrItemBuilder>& records) {
    // The total is written as given and isn't derived from the records, so a test can announce 25
    // items while sending ten, or a total that contradicts the page.
    std::string body = B(result) + Le16(total);
    for (const GrItemBuilder& r : records) body += r.Bytes();
    // The resize pins the body to 553 bytes, 3 of header and ten records of 55. It zero-fills a
    // short list and would cut an eleventh record.
    body.resize(3 + 10 * 55, '\0');
    return body;
}

// Runs the program's own window and message wiring against a fake server. Click and Drop drive a
// window through the mouse, what it sends collects in items until TakeSent removes it, and
// FakeItemDisposer::Deliver plays the server's reply into the installed readers. Chat lines are
// recorded for LastLine. Time comes from the inherited clock, so waits are tested by advancing it.
class ExchangeWindowsTest : public uitest::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        // The layouts go to the test's directory before any window is opened, since the tests find
        // controls, and the positions to click, through the windows built from them.
        testsupport::WriteNpcExchangeLayout(env.dir.Path());
        testsupport::WriteExchangeLayouts(env.dir.Path());
        testsupport::WriteMoneyExchangeLayouts(env.dir.Path());
        kit.AddScript(kToken, 113, {}, "token");
        kit.AddScript(kOtherToken, 113, {}, "other token");
        kit.AddScript(kSword, 2, {{10, 1}}, "sword");
        kit.AddScript(kPotion, 3, {{10, 50}}, "potion");
        kit.AddScript(kQuestItem, 3, {{1, 12}}, "quest item");
        // The placeholders take minutes and seconds; the paging test expects "wait 0m 20s" from
        // this text. The four texts that follow are joined with numbers into the money query's
        // line, such as "Wait 2 min 50 s more".
        testsupport::AddText(*g_pTextTable, 1500092, "wait {0}m {1}s");
        for (auto [id, text] : {std::pair{1905010, "Wait"}, std::pair{5036, "min"}, std::pair{8012, "s"},
                                std::pair{1905011, "more"}})
            testsupport::AddText(*g_pTextTable, id, text);
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);

        // Window classes and slot hooks are process-wide, so what an earlier test registered is
        // dropped before the wiring is installed anew. Clearing after the installs would wipe the
        // registrations this test needs.
        CUIWindowMgr::ClearWindowClasses();
        GetItemSlotHooks() = ItemSlotHooks{};
        InstallItemWiring();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        items = std::make_unique<FakeItemDisposer>();
        ResetMessageFunctions();
        InstallMessageReaders();
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        // An existing message box manager is reused; boxes then stays null and TearDown's reset of
        // it does nothing.
        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
    }
    void TearDown() override {
        // The mouse keeps a bare item pointer, which may point into a window's page, so it is
        // released before windows and items go.
        env.mouse.ResetHeld();
        // The money test links a bank that is a local of its body, and that local is already gone
        // when TearDown runs. Dropping the link before the windows are destroyed keeps anything
        // they run from reaching it.
        GetMoneyExchangeLinks() = MoneyExchangeLinks{};
        boxes.reset();
        chat.reset();
        windows.reset();
        items.reset();
        interactiontest::ResetInteractionWiring();
        ClearNpcServiceWindows();
        // The local inventory pointer refers to the slots member, so it is cleared before the
        // fixture, and slots with it, is destroyed.
        HalixItemSlotManager::SetLocal(nullptr);
        ResetMessageFunctions();
        EditFixture::TearDown();
    }

    std::vector<FakeItemDisposer::Sent> TakeSent() {
        std::vector<FakeItemDisposer::Sent> out;
        // Swapping empties the recorder, so each call returns just the sends since the previous
        // one. A test that skips a call will find the older sends in its next result.
        out.swap(items->sent);
        return out;
    }
    std::string LastLine() const { return chat->lines.empty() ? "(none)" : chat->lines.back(); }
    void Click(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on to its
        // next line.
        ASSERT_NE(c, nullptr);
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        // The move comes before the press so the window has seen the pointer over the control's
        // centre when the button goes down.
        window.OnMouseMove();
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    // An item dragged from the inventory and released over the control (pressed elsewhere).
    void Drop(CUIBase& window, HalixItem* item, int control) {
        const CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        // There is no OnLButtonDown here: a release with an item already held is what makes this a
        // drop and not a click. The hand is emptied afterwards even if the window refused the
        // item, so the next Click or Drop starts clean.
        env.mouse.SetHeldItem(item);
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        window.OnMouseMove();
        window.OnLButtonUp();
        env.mouse.ResetHeld();
    }
    template <typename Window>
    Window* Open(int32_t id) {
        windows->OpenWindowById(id, 0);
        // EXPECT is used because ASSERT can't stand in a function that returns a value. A window
        // that is missing or of another class comes back as null, so callers check the result
        // before using it.
        EXPECT_TRUE(windows->IsWindowOpen(id));
        return dynamic_cast<Window*>(windows->FindWindowById(id));
    }

    // Features and texts are members, so they are constructed before SetUp runs and stay in force
    // until after TearDown. kit is declared before slots and therefore outlives it.
    testsupport::ScopedFeatures features{{100, 1}, {103, 1}, {183, 1}};
    itemtest::ItemTestKit kit;
    // Each id listed here reads as "T" and its number, so a test can tell which line was printed:
    // id 600030 shows as "T600030".
    itemtest::ScopedTexts texts{600030, 70419, 192040, 1905005, 1905006, 1905007, 1905008, 1905009, 1905012};
    HalixItemSlotManager slots;
    std::unique_ptr<FakeItemDisposer> items;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
};

using NpcExchange = CUICronChangeWindow;

TEST_F(ExchangeWindowsTest, TheNpcMenuOpensTheExchangeWhichSendsThePlacedTokenAndTheAnswerUnlocksIt) {
    const HalixID2 npc(0x20100, 4242);
    ASSERT_TRUE(OpenNpcServiceWindow(*windows, NpcExchange::kWindowId, npc, 0, true, false));
    auto* exchange = dynamic_cast<NpcExchange*>(windows->FindWindowById(NpcExchange::kWindowId));
    ASSERT_NE(exchange, nullptr);
    EXPECT_EQ(exchange->GetNpc(), npc);

    HalixItem* first = kit.Put(slots, kToken, 501, 1, 3);
    // Arguments after the type are id, inventory, slot and stack: token 502 lies in inventory 1,
    // slot 7, as a stack of 4. The replies below name that same place.
    HalixItem* second = kit.Put(slots, kOtherToken, 502, 1, 7, 4);
    Drop(*exchange, first, NpcExchange::kItemSlot);
    EXPECT_EQ(exchange->GetPlacedItem(), first);
    EXPECT_TRUE(first->IsInUse());
    Drop(*exchange, second, NpcExchange::kItemSlot);
    EXPECT_EQ(exchange->GetPlacedItem(), second) << "a second token replaces the first";
    EXPECT_FALSE(first->IsInUse());

    Click(*exchange, NpcExchange::kExchange);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1439);
    EXPECT_EQ(sent[0].body, Le32(0x20100) + Le32(4242) + Le32(0x0071) + Le32(502) + B(1) + B(7))
        << "NPC type and id, the low half of the token's type, its id, inventory and slot";

    // A refusal shows its error and keeps the token placed for another try.
    FakeItemDisposer::Deliver(0x1439, Le32(5) + B(1) + B(7) + B(4) + Le32(0) + Le32(0));
    EXPECT_EQ(exchange->GetPlacedItem(), second);
    EXPECT_TRUE(second->IsInUse());
    Click(*exchange, NpcExchange::kExchange);
    ASSERT_EQ(TakeSent().size(), 1u);

    // The answer: three tokens left in that place. The window lets go and the token is free again.
    FakeItemDisposer::Deliver(0x1439, Le32(0) + B(1) + B(7) + B(3) + Le32(0) + Le32(0));
    EXPECT_EQ(exchange->GetPlacedItem(), nullptr);
    ASSERT_EQ(slots.FindItemByID2(second->GetID()), second);
    EXPECT_FALSE(second->IsInUse());
    Click(*exchange, NpcExchange::kExchange);
    // TakeSent was called after the previous click, so an empty result speaks for this click
    // alone.
    EXPECT_TRUE(TakeSent().empty()) << "nothing placed, nothing sent";

    // Closing with a token placed unlocks it.
    Drop(*exchange, first, NpcExchange::kItemSlot);
    // Closing doesn't destroy the window object: exchange is still read afterwards to check that
    // it forgot the token.
    windows->CloseWindowById(NpcExchange::kWindowId);
    EXPECT_FALSE(first->IsInUse());
    EXPECT_EQ(exchange->GetPlacedItem(), nullptr);
}

TEST_F(ExchangeWindowsTest, TheNpcExchangeRefusesWhatIsNoFreeTokenInABag) {
    auto* exchange = Open<NpcExchange>(NpcExchange::kWindowId);
    ASSERT_NE(exchange, nullptr);
    // Each of the three fails one condition: the sword is of another kind, the second token lies
    // in inventory 0, and the third is already in use.
    HalixItem* sword = kit.Put(slots, kSword, 601, 1, 1);
    HalixItem* worn = kit.Put(slots, kToken, 602, 0, 2);
    HalixItem* locked = kit.Put(slots, kToken, 603, 1, 4);
    locked->SetInUse(true);
    for (HalixItem* item : {sword, worn, locked}) {
        Drop(*exchange, item, NpcExchange::kItemSlot);
        EXPECT_EQ(exchange->GetPlacedItem(), nullptr) << item->GetID().m_ID;
    }
    // This token passes all the conditions tested above, so the pending request is the one thing
    // left that can refuse it.
    HalixItem* token = kit.Put(slots, kToken, 604, 1, 5);
    slots.TryTradeOfferItem(kSword, 601, 1, 1);  // a request the server has not answered yet
    ASSERT_TRUE(slots.IsRequestPending());
    Drop(*exchange, token, NpcExchange::kItemSlot);
    EXPECT_EQ(exchange->GetPlacedItem(), nullptr) << "not while the inventory waits for an answer";
}

using Offer = CUIExchangeInven1;
using Receive = CUIExchangeInven2;
using Box = CUIExchangeMsgBox;

TEST_F(ExchangeWindowsTest, OfferedItemsStayLockedAcrossTheWindowsAndLeaveOnceTheOfferIsTaken) {
    auto* offer = Open<Offer>(Offer::kWindowId);
    ASSERT_NE(offer, nullptr);
    HalixItem* worn = kit.Put(slots, kSword, 700, 0, 1);
    HalixItem* quest = kit.Put(slots, kQuestItem, 701, 1, 1);
    HalixItem* a = kit.Put(slots, kSword, 702, 1, 2);
    HalixItem* b = kit.Put(slots, kPotion, 703, 1, 3, 5);
    HalixItem* c = kit.Put(slots, kSword, 704, 1, 4);
    Drop(*offer, worn, Offer::kFirstSlot);
    EXPECT_EQ(LastLine(), "T600030");
    Drop(*offer, quest, Offer::kFirstSlot);
    EXPECT_EQ(LastLine(), "T70419");
    EXPECT_EQ(offer->GetSlotItem(0), nullptr);
    // After these drops c is in slot 0 and b in slot 2, with slot 1 empty. The gap matters for the
    // send below, which closes it up: c becomes record 0 and b record 1.
    Drop(*offer, a, Offer::kFirstSlot);
    Drop(*offer, b, Offer::kFirstSlot + 2);
    Drop(*offer, b, Offer::kFirstSlot + 3);
    EXPECT_EQ(offer->GetSlotItem(3), nullptr) << "one item fills one slot";
    Drop(*offer, c, Offer::kFirstSlot);
    EXPECT_FALSE(a->IsInUse()) << "replaced";
    EXPECT_TRUE(c->IsInUse());

    // To the receive window and back: the items stay laid out and locked.
    Click(*offer, Offer::kToReceive);
    EXPECT_FALSE(windows->IsWindowOpen(Offer::kWindowId));
    auto* receive = dynamic_cast<Receive*>(windows->FindWindowById(Receive::kWindowId));
    ASSERT_TRUE(receive && windows->IsWindowOpen(Receive::kWindowId));
    EXPECT_TRUE(b->IsInUse() && c->IsInUse());
    Click(*receive, Receive::kToOffer);
    ASSERT_TRUE(windows->IsWindowOpen(Offer::kWindowId));

    // The box sends the two items in slot order and three empty records; a second press within three
    // seconds sends nothing.
    Click(*offer, Offer::kToConfirm);
    auto* box = dynamic_cast<Box*>(windows->FindWindowById(Box::kWindowId));
    ASSERT_TRUE(box && windows->IsWindowOpen(Box::kWindowId));
    Click(*box, Box::kSend);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1451);
    // 277 is the 2-byte count plus five records of 55. Record i starts at 2 + 55 * i, so the
    // second one is at 57 and the three empty ones at 112, 167 and 222.
    ASSERT_EQ(sent[0].body.size(), 277u);
    EXPECT_EQ(sent[0].body.substr(0, 2), Le16(2));
    EXPECT_EQ(sent[0].body.substr(2, 8), Le32(kSword) + Le32(704));
    EXPECT_EQ(sent[0].body.substr(57, 8), Le32(kPotion) + Le32(703));
    for (int i = 2; i < 5; ++i) EXPECT_EQ(sent[0].body.substr(2 + 55 * i, 55), EmptyRecord()) << i;
    clock.Advance(1.0);
    Click(*box, Box::kSend);
    EXPECT_TRUE(TakeSent().empty());
    // This is 3.1 seconds after the first send but 2.1 after the refused press, so the send going
    // out shows that a refused press doesn't restart the wait.
    clock.Advance(2.1);
    Click(*box, Box::kSend);
    EXPECT_EQ(TakeSent().size(), 1u);

    // A refusal closes only the box; the acceptance takes the items out of the inventory.
    FakeItemDisposer::Deliver(0x1451, B(7));
    EXPECT_FALSE(windows->IsWindowOpen(Box::kWindowId));
    EXPECT_EQ(offer->GetSlotItem(0), c);
    // The box is already closed by the refusal, yet the acceptance still clears the offer's slots
    // and the inventory. Item a had been replaced by c before the send, so it must survive.
    FakeItemDisposer::Deliver(0x1451, B(0));
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kSword, 704)), nullptr);
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kPotion, 703)), nullptr);
    EXPECT_EQ(offer->GetSlotItem(0), nullptr);
    EXPECT_EQ(slots.FindItemByID2(a->GetID()), a);

    // Closing releases whatever is laid out; so does the box's cancel.
    Drop(*offer, a, Offer::kFirstSlot + 1);
    Click(*offer, Offer::kClose);
    EXPECT_FALSE(a->IsInUse());
}

TEST_F(ExchangeWindowsTest, TheReceiveWindowPagesAtMostEveryThirtySeconds) {
    auto* receive = Open<Receive>(Receive::kWindowId);
    ASSERT_NE(receive, nullptr);
    Click(*receive, Receive::kRefresh);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1450);
    EXPECT_EQ(sent[0].body, B(1));
    std::vector<GrItemBuilder> ten;
    for (uint32_t i = 0; i < 10; ++i) ten.push_back(GrItemBuilder(kPotion, 900 + i).Stack(3));
    FakeItemDisposer::Deliver(0x1450, Page(0, 25, ten));
    // 25 items at ten a page round up to 3 pages.
    EXPECT_EQ(receive->GetPageCount(), 3);
    EXPECT_EQ(receive->GetCurrentPage(), 1);
    ASSERT_NE(receive->GetPageItem(9), nullptr);
    EXPECT_EQ(receive->GetPageItem(9)->GetCurStack(), 3);

    clock.Advance(10.0);
    Click(*receive, Receive::kNext);
    EXPECT_TRUE(TakeSent().empty());
    // 10 of the 30 seconds have passed, leaving 20.
    EXPECT_EQ(LastLine(), "wait 0m 20s");
    // Exactly 30 seconds after the first request, which is already enough. Previous on page 1 is
    // refused without starting a new wait, so Next can send at once.
    clock.Advance(20.0);
    Click(*receive, Receive::kPrevious);
    EXPECT_TRUE(TakeSent().empty()) << "no page before the first";
    Click(*receive, Receive::kNext);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, B(2));
    FakeItemDisposer::Deliver(0x1450, Page(0, 25, ten));
    clock.Advance(30.0);
    Click(*receive, Receive::kNext);
    // at(0) throws when nothing was sent, which fails the test instead of reading past an empty
    // vector.
    EXPECT_EQ(TakeSent().at(0).body, B(3));
    FakeItemDisposer::Deliver(0x1450, Page(0, 25, ten));
    EXPECT_EQ(receive->GetCurrentPage(), 3);
    EXPECT_NE(receive->GetPageItem(4), nullptr);
    // The reply carried ten filled records, but 25 mod 10 leaves 5 in use on page 3: indexes 0 to
    // 4 are shown and the rest ignored.
    EXPECT_EQ(receive->GetPageItem(5), nullptr) << "the last page uses total mod 10 records";
    clock.Advance(30.0);
    Click(*receive, Receive::kNext);
    EXPECT_TRUE(TakeSent().empty()) << "no page after the last";

    // An error keeps the page; a total of 0 empties it and keeps the numbers; a short reply is applied
    // with its missing records empty.
    FakeItemDisposer::Deliver(0x1450, Page(3, 40, ten));
    EXPECT_NE(receive->GetPageItem(0), nullptr);
    FakeItemDisposer::Deliver(0x1450, Page(0, 0, {}));
    EXPECT_EQ(receive->GetPageItem(0), nullptr);
    EXPECT_EQ(receive->GetCurrentPage(), 3);
    EXPECT_EQ(receive->GetTotal(), 25);
    // 200 bytes hold the 3-byte header, three whole records (165 bytes) and 32 bytes of a fourth.
    // Item 2 is the last complete one.
    FakeItemDisposer::Deliver(0x1450, Page(0, 20, ten).substr(0, 200));
    EXPECT_EQ(receive->GetPageCount(), 2);
    EXPECT_NE(receive->GetPageItem(2), nullptr);
    EXPECT_EQ(receive->GetPageItem(9), nullptr);
}

TEST_F(ExchangeWindowsTest, ATakenItemLeavesThePageOnlyWhenIndexAndTypeMatch) {
    auto* receive = Open<Receive>(Receive::kWindowId);
    ASSERT_NE(receive, nullptr);
    receive->RequestPage(1, false);
    FakeItemDisposer::Deliver(0x1450, Page(0, 2, {GrItemBuilder(kPotion, 900), GrItemBuilder(kSword, 901)}));
    ASSERT_NE(receive->GetPageItem(1), nullptr);

    // Picked up: the mouse holds it as an exchange item from its page slot.
    Click(*receive, Receive::kFirstSlot + 1);
    EXPECT_EQ(env.mouse.m_HeldKind, CMouseHandler::kHeldExchangeItem);
    EXPECT_EQ(env.mouse.m_pHeldItem, receive->GetPageItem(1));
    EXPECT_EQ(env.mouse.m_SourceSlot, 1);

    // The inventory's take answers: an index off the page, another type, then the right one.
    auto taken = [&](int32_t index, uint32_t type) {
        // The reply is a result, the page index and the item as it now lies in the inventory. Its
        // id is 950 while the page holds 900 and 901, so a match can't depend on the id.
        FakeItemDisposer::Deliver(0x144E, B(0) + Le32(static_cast<uint32_t>(index)) +
                                              GrItemBuilder(type, 950).Inven(1).Slot(9).Bytes());
    };
    // Page indexes run from 0 to 9, so 10 is the first one past the end. -1 travels as 0xFFFFFFFF
    // and must not be used as an index either.
    taken(10, kSword);
    taken(-1, kSword);
    taken(1, kPotion);
    EXPECT_EQ(receive->GetTotal(), 2);
    EXPECT_NE(receive->GetPageItem(1), nullptr);
    taken(1, kSword);
    EXPECT_EQ(receive->GetPageItem(1), nullptr);
    EXPECT_EQ(receive->GetTotal(), 1);
    EXPECT_EQ(env.mouse.m_pHeldItem, nullptr) << "the mouse lets go of the item the page dropped";
}

TEST_F(ExchangeWindowsTest, AWaitingCountMarksTheMinimapStripUntilAnEmptyPageComes) {
    CUIMiniMapSub* strip = CUIMiniMapSub::Find();
    ASSERT_NE(strip, nullptr);
    // 0xFFFFFFFF is -1 when read as a signed count.
    for (uint32_t count : {0u, 0xFFFFFFFFu}) FakeItemDisposer::Deliver(0x144F, Le32(count));
    EXPECT_EQ(strip->m_ExchangeMark, 0) << "no count or a negative one marks nothing";
    // The two bytes kept are 03 00, still a count above zero; a reader that discarded a cut value
    // would leave the mark at 0.
    FakeItemDisposer::Deliver(0x144F, Le32(0x10003).substr(0, 2));
    EXPECT_EQ(strip->m_ExchangeMark, 1) << "a cut count keeps the bytes that came";
    // Cleared by hand so that the next check proves the full message sets the mark itself.
    strip->m_ExchangeMark = 0;
    FakeItemDisposer::Deliver(0x144F, Le32(3));
    EXPECT_EQ(strip->m_ExchangeMark, 1);
    FakeItemDisposer::Deliver(0x1450, Page(0, 2, {GrItemBuilder(kPotion, 900)}));
    // The total is 0 here as in the last reply below, but result 5 refuses the page, so the total
    // must not be acted on.
    FakeItemDisposer::Deliver(0x1450, Page(5, 0, {}));
    EXPECT_EQ(strip->m_ExchangeMark, 1) << "a page with items or a refused one keeps the mark";
    FakeItemDisposer::Deliver(0x1450, Page(0, 0, {}));
    EXPECT_EQ(strip->m_ExchangeMark, 0);
}

using MoneyExchange = CUIMoneyExchange;
using AmountWindow = CUIMoneyExchangeWeb;

std::string Le64(int64_t v) {
    // The value is made unsigned before the shift, so a negative amount is split by its bit
    // pattern, low half first.
    return Le32(static_cast<uint32_t>(v)) + Le32(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
}

// The bank window's numbers stand behind the money exchange windows (the neighbour this test isolates).
TEST_F(ExchangeWindowsTest, MoneyMovesBetweenTheBankAndTheSetAsideAmountAndTheQueryWaitsThreeMinutes) {
    BankExchangeNumbers bank;
    bank.banker = HalixID2(0x50004, 31);
    bank.bankMoney = 50000;
    bank.setAside = 123;
    // The windows read and write this local through the link, so the checks on bank see their
    // changes directly. The lambda holds a reference, valid only while the test body runs.
    GetMoneyExchangeLinks().currentBank = [&bank] { return &bank; };
    auto* money = Open<MoneyExchange>(MoneyExchange::kWindowId);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(bank.shownMoney, 50000) << "opening shows the bank's money";
    EXPECT_EQ(bank.setAside, 0);
    money->Draw();
    std::string formatted;
    FontClass::FormatMoney(formatted, 50000);
    auto* shown = dynamic_cast<CUIControlTextBox*>(money->GetControl(MoneyExchange::kShownText));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetText(), formatted);

    Click(*money, MoneyExchange::kToAmount);
    auto* amount = dynamic_cast<AmountWindow*>(windows->FindWindowById(AmountWindow::kWindowId));
    ASSERT_TRUE(amount && windows->IsWindowOpen(AmountWindow::kWindowId));
    auto move = [&](const char* text) {
        amount->SetAmountText(text);
        Click(*amount, AmountWindow::kOk);
        // The update after OK lets the window manager run once before the caller checks the
        // numbers and which windows are open.
        windows->Update(0.0f);
    };
    // Amounts that are no positive number move nothing; more than shown is refused.
    for (const char* bad : {"", "-5", "12a", "99999999999999999999999"}) move(bad);
    EXPECT_EQ(bank.setAside, 0);
    EXPECT_EQ(bank.shownMoney, 50000);
    EXPECT_EQ(LastLine(), "T1905009");
    // The comma is accepted as a separator: 9999 is set aside and 50000 - 9999 = 40001 stays
    // shown.
    move("9,999");
    EXPECT_EQ(bank.setAside, 9999);
    EXPECT_EQ(bank.shownMoney, 40001);
    EXPECT_FALSE(windows->IsWindowOpen(AmountWindow::kWindowId));

    // Out needs 10000 set aside: 9999 prints the line, 10000 asks box 44.
    Click(*money, MoneyExchange::kExchangeOut);
    EXPECT_EQ(LastLine(), "T1905012");
    EXPECT_EQ(CUIMsgBoxMgr::GetInstance()->FindBoxByKind(MoneyExchange::kOutBoxKind), nullptr);
    Click(*money, MoneyExchange::kToAmount);
    // Adds to what is already set aside: 9999 + 1 reaches exactly 10000, which is enough, and
    // 40000 stays shown.
    move("1");
    Click(*money, MoneyExchange::kExchangeOut);
    EXPECT_NE(CUIMsgBoxMgr::GetInstance()->FindBoxByKind(MoneyExchange::kOutBoxKind), nullptr);

    // Back: more than set aside is refused and the box emptied.
    Click(*money, MoneyExchange::kToAmount);
    Click(*amount, AmountWindow::kBackBox);
    EXPECT_FALSE(amount->IsOutward());
    move("10001");
    EXPECT_EQ(bank.setAside, 10000);
    // Follows a refusal with no reopening in between. 10000 - 4000 leaves 6000 set aside, and the
    // shown 40000 grows to 44000.
    move("4000");
    EXPECT_EQ(bank.setAside, 6000);
    EXPECT_EQ(bank.shownMoney, 44000);

    // The query sends the banker; its answer opens the next query three minutes on.
    Click(*money, MoneyExchange::kQuery);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1823);
    EXPECT_EQ(sent[0].body, Le32(0x50004) + Le32(31));
    FakeItemDisposer::Deliver(0x1823, B(0) + Le64(777));
    EXPECT_EQ(bank.exchangeable, 777);
    clock.Advance(10.0);
    Click(*money, MoneyExchange::kQuery);
    EXPECT_TRUE(TakeSent().empty());
    // 180 seconds less the 10 that passed are 170, or 2 min 50 s.
    EXPECT_EQ(LastLine(), "Wait 2 min 50 s more");
    // With result 4 the 64-bit value is the seconds still to wait, 125 being 2 min 5 s; with
    // result 0 the same field was the exchangeable amount.
    FakeItemDisposer::Deliver(0x1823, B(4) + Le64(125));
    EXPECT_EQ(LastLine(), "Wait 2 min 5 s more");

    // The deposit and withdrawal results set the bank's numbers; a refused one changes nothing and a
    // short one reads its missing bytes as zero.
    FakeItemDisposer::Deliver(0x1821, B(0) + Le64(6000) + Le64(38000));
    EXPECT_EQ(bank.bankMoney, 38000);
    EXPECT_EQ(bank.shownMoney, 38000);
    EXPECT_EQ(bank.setAside, 0);
    // The reverse movement: 500 goes back, so the bank holds 38000 + 500 = 38500 and 777 - 500 =
    // 277 stays exchangeable.
    FakeItemDisposer::Deliver(0x1822, B(0) + Le64(500) + Le64(38500) + Le64(277));
    EXPECT_EQ(bank.exchangeable, 277);
    EXPECT_EQ(bank.bankMoney, 38500);
    FakeItemDisposer::Deliver(0x1822, B(3) + Le64(1) + Le64(1) + Le64(1));
    EXPECT_EQ(bank.bankMoney, 38500);
    // Twelve bytes hold the result, the first amount and three bytes of the second. Those are 05
    // 04 03, low byte first, which with zeros above them read as 0x030405.
    FakeItemDisposer::Deliver(0x1821, (B(0) + Le64(1) + Le64(0x0102030405)).substr(0, 12));
    EXPECT_EQ(bank.bankMoney, 0x030405);
}

}  // namespace
}  // namespace exchangetest
