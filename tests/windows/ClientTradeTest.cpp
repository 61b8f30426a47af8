/*
 * Plays a whole player-to-player trade against the real trade window, with the test standing in
 * for the server. Small builders write message bodies byte by byte, FakeItemDisposer::Deliver
 * feeds them to the client, and clicks at control centres act as the player. What the client sends
 * back is read with TakeSent, which also empties the record, so each check sees just what was sent
 * since the last one. Feedback is read from the chat through LastLine. Apart from the tests of the
 * request itself, a test calls OpenTrade first, because offers, money and completion belong to an
 * open trade.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "InteractionWiringReset.h"
#include "TwoPlayerItemWorld.h"
#include "core/PerformanceTime.h"
#include "entity/CPlayer.h"
#include "entity/SceneNetEntityLink.h"
#include "fixtures/GrItemBuilder.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemStorageLinks.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "net/CPendingProtocolList.h"
#include "net/NetEntityLink.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/BugReportScope.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/InteractionLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "tables/CItemScript.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "windows/hud/CUIClientTrade.h"

namespace clienttrade {
namespace {

using testsupport::FakeItemDisposer;
using testsupport::GrItemBuilder;
using testsupport::ItemReply;
using Trade = CUIClientTrade;

constexpr uint32_t kMe = 77, kPartner = 88, kStranger = 99;
using interactiontest::kPotion;
using interactiontest::kSword;
constexpr uint32_t kQuestItem = 0x280003;

// Writes the lowest byte first whatever the host's byte order, since each cast to char keeps the
// low eight bits of the shifted value: 0x1902 becomes 02 19 00 00.
std::string Le32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}
// The low half goes first, so 0x100000007 becomes 07 00 00 00 01 00 00 00. The amount is made
// unsigned before the shift so that a negative one keeps its bit pattern.
std::string Le64(int64_t v) {
    const uint64_t bits = static_cast<uint64_t>(v);
    return Le32(static_cast<uint32_t>(bits)) + Le32(static_cast<uint32_t>(bits >> 32));
}
std::string B(int v) {
    return std::string(1, static_cast<char>(v));
}

// The server's trade messages, field by field.
std::string Request(uint32_t requester, uint32_t target) {
    return Le32(requester) + Le32(target);
}
// The two ids carry no role of their own here: the client takes the one that is not its own as the
// partner, so tests pass them in either order.
std::string Answer(int result, int accepted, uint32_t first, uint32_t second) {
    return B(result) + B(accepted) + Le32(first) + Le32(second);
}
// The record follows a head of six bytes: result, player id and the index in the trade, not the
// inventory slot, which is inside the record.
std::string Offer(int result, uint32_t player, int tradeSlot, const GrItemBuilder& record) {
    return B(result) + Le32(player) + B(tradeSlot) + record.Bytes();
}
// Thirteen bytes in all, with the amount in the last eight; the cut-body test relies on this when
// it drops the final byte.
std::string Money(int result, uint32_t player, int64_t amount) {
    return B(result) + Le32(player) + Le64(amount);
}
std::string Removed(int result, uint32_t player, int index) {
    return B(result) + Le32(player) + B(index);
}
std::string Cancelled(int result) {
    return B(result) + std::string(4, '\0');
}
std::string Confirmed(uint32_t player) {
    return B(0) + Le32(player);
}
// The count is written apart from the records, so a test can make the two disagree. The body
// always ends up 1662 bytes long, padded with zeros behind the records given.
std::string Completed(int64_t money, uint32_t count, const std::vector<GrItemBuilder>& records) {
    std::string body = Le64(money) + Le32(count);
    for (const GrItemBuilder& r : records) body += r.Bytes();
    body.resize(1662, '\0');
    return body;
}

// The local player "Me" and a partner 500 units away in a flat world, with the program's window classes
// and message registration; the trade window on its layout. Sends go to the recording item dispatcher.
class ClientTradeTest : public interactiontest::TwoPlayerItemWorld {
protected:
    // The layout is written and the slot hooks are emptied before InstallProgram, so the reset
    // cannot wipe a hook that the installation sets. The trade window is looked up last and must
    // exist by then.
    void SetUp() override {
        EditFixture::SetUp();
        testsupport::WriteClientTradeLayout(env.dir.Path());
        SetUpPlayers(kMe, partner, kPartner, "Partner");
        kit.AddScript(kQuestItem, 3, {{1, 9}}, "quest item");
        GetItemSlotHooks() = ItemSlotHooks{};
        InstallProgram();
        // A box manager is made only when none exists yet, and only then does the fixture own it.
        // Otherwise boxes stays null and the reset in TearDown does nothing.
        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
        trade = Trade::Find();
        ASSERT_NE(trade, nullptr);
    }
    void TearDown() override {
        boxes.reset();
        TwoPlayerItemWorld::TearDown();
    }

    // Both sides accepted: the window is open with the partner.
    void OpenTrade() {
        FakeItemDisposer::Deliver(0x1902, Answer(0, 1, kMe, kPartner));
        // A fatal assertion in a helper leaves only the helper, not the test that called it, so
        // after a failure here the test body still runs on.
        ASSERT_TRUE(windows->IsWindowOpen(Trade::kWindowId));
        ASSERT_EQ(trade->GetPartnerId().m_ID, kPartner);
    }
    // Aims at the middle of the control and reports the move before the button events, so the
    // window knows what is under the pointer when the press comes.
    void Click(int control) {
        const CUIControlBase* c = trade->GetControl(control);
        ASSERT_NE(c, nullptr);
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        trade->OnMouseMove();
        trade->OnLButtonDown();
        trade->OnLButtonUp();
    }
    // The count typed and confirmed in the money input.
    void EnterCount(const char* text) {
        // The money input exists only after a click with the drop mark set, so this must follow
        // such a click. The OK press goes through the trade window's own mouse handlers, not to
        // the input directly. Afterwards GetCountInput returns null, so a pointer fetched earlier
        // should not be used again.
        CUIItemCountInput* input = trade->GetCountInput();
        ASSERT_NE(input, nullptr);
        ASSERT_NE(input->GetDialog(), nullptr);
        input->SetEditText(text);
        const CUIControlBase* ok = input->GetDialog()->GetControl(0);
        MoveMouse(ok->m_X + ok->m_Width / 2, ok->m_Y + ok->m_Height / 2);
        trade->OnMouseMove();
        trade->OnLButtonDown();
        trade->OnLButtonUp();
        trade->Update(0.0f);
    }
    // The item on the cursor released over one of my slots.
    void Drop(HalixItem* item, int mySlot) {
        // The slot number only chooses where the click lands. The window puts the item at its
        // first empty index, so a drop on slot 4 of an empty trade fills index 0.
        env.mouse.SetHeldItem(item);
        Click(Trade::kFirstMySlot + mySlot);
    }

    // Each of these texts reads as "T" and its id, so an expected line shows what built it:
    // "PartnerT34" is the name followed by text 34.
    itemtest::ScopedTexts texts{28,   29,   34,   997,  999,  1002, 1003, 1004,
                                1005, 1006, 4008, 4332, 4333, 5036, 9905};
    CPlayer partner;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    // Not owned: the window comes from Trade::Find and is looked up anew in each SetUp.
    Trade* trade = nullptr;
};

TEST_F(ClientTradeTest, ARequestIsAnsweredThroughTheBoxAndAnAcceptanceOpensTheWindow) {
    // A stranger's request (not in the scene) is cancelled at once; a known player's shows the box.
    FakeItemDisposer::Deliver(0x1901, Request(kStranger, kMe));
    EXPECT_EQ(TakeSent().at(0).id, 0x1906);
    FakeItemDisposer::Deliver(0x1901, Request(kPartner, kMe));
    ASSERT_NE(CUIMsgBoxMgr::GetInstance()->FindBoxByKind(8), nullptr);
    // Calls the hook directly with 1 for yes instead of pressing the box's button. The answer
    // repeats the ids in the request's order, requester first.
    CUIMsgBoxMgr::Hooks().sendTradeAnswer(1);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1902);
    EXPECT_EQ(sent[0].body, B(1) + Le32(kPartner) + Le32(kMe));

    // A refusal result closes the box; a declined answer keeps the window shut; an acceptance opens it
    // with the other id as partner, whichever side it stands on.
    FakeItemDisposer::Deliver(0x1902, Answer(7, 0, kPartner, kMe));
    // The result is looked at before the accepted flag: result 7 gives text 1003, while result 0
    // with the flag at 0 is a plain refusal and gives text 1005.
    EXPECT_EQ(CUIMsgBoxMgr::GetInstance()->FindBoxByKind(8), nullptr);
    EXPECT_EQ(LastLine(), "T1003");
    FakeItemDisposer::Deliver(0x1902, Answer(0, 0, kPartner, kMe));
    EXPECT_FALSE(windows->IsWindowOpen(Trade::kWindowId));
    EXPECT_EQ(LastLine(), "T1005");
    FakeItemDisposer::Deliver(0x1902, Answer(0, 1, kPartner, kMe));
    EXPECT_TRUE(windows->IsWindowOpen(Trade::kWindowId));
    EXPECT_EQ(trade->GetPartnerId().m_ID, kPartner);
}

TEST_F(ClientTradeTest, RequestGoesOnlyToAPlayerInRange) {
    trade->RequestTrade(0x30100, kPartner);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1901);
    EXPECT_EQ(sent[0].body, Le32(kMe) + Le32(kPartner));
    EXPECT_EQ(LastLine(), "PartnerT34") << "the partner's name as shown to me";
    EXPECT_EQ(sound->voices.back(), "SystemVoice\\sys_voice19.wav");
    // The id is still the partner's, so the type alone stops this request, and it ends without any
    // message.
    trade->RequestTrade(0x20100, kPartner);  // not a player
    EXPECT_TRUE(TakeSent().empty());
    // The limit itself is out of range: 500 units passes, 1000 does not. The client then sends the
    // cancel message 0x1906 in place of the request.
    partner.SetPosition(D3DXVECTOR3(1000, 0, 2000));  // exactly 1000 away
    trade->RequestTrade(0x30100, kPartner);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1906);
    EXPECT_EQ(LastLine(), "T1003");
}

TEST_F(ClientTradeTest, ItemsAndMoneyChangeHandsOnCompletion) {
    OpenTrade();
    HalixItem* sword = kit.Put(slots, kSword, 501, 1, 3);
    Drop(sword, 4);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1903);
    // An offer names the item by type and id, then by its place: inventory 1, slot 3, as given to
    // kit.Put.
    EXPECT_EQ(sent[0].body, Le32(kSword) + Le32(501) + B(1) + B(3));
    EXPECT_TRUE(sword->IsInUse());
    EXPECT_EQ(trade->GetMyItem(0), sword) << "the first empty index, not the slot dropped on";
    EXPECT_EQ(env.mouse.GetHeldItem(), nullptr);
    // The server's echo of my own offer is what ends the pending slot request; the item was
    // already shown at index 0 when it was dropped.
    FakeItemDisposer::Deliver(0x1903, Offer(0, kMe, 0, GrItemBuilder(kSword, 501).Inven(1).Slot(3)));
    EXPECT_FALSE(slots.IsRequestPending());

    // The partner's item and money.
    FakeItemDisposer::Deliver(0x1903,
                              Offer(0, kPartner, 0, GrItemBuilder(kPotion, 601).Inven(1).Slot(9).Stack(5)));
    ASSERT_NE(trade->GetPartnerItem(0), nullptr);
    EXPECT_EQ(trade->GetPartnerItem(0)->GetID(), HalixID2(kPotion, 601));
    // The amount needs more than 32 bits, so a handler that kept only the low half would show 7.
    FakeItemDisposer::Deliver(0x1904, Money(0, kPartner, 0x100000007LL));
    EXPECT_EQ(trade->GetPartnerMoney(), 0x100000007LL);

    // My money through the count input: once while it waits for its echo, never above what I carry.
    trade->SendMoney(1200);
    trade->SendMoney(300);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1904);
    EXPECT_EQ(sent[0].body, Le64(1200));
    FakeItemDisposer::Deliver(0x1904, Money(0, kMe, 1200));
    EXPECT_FALSE(trade->IsMoneyPending());
    // An empty cursor carrying the drop mark is what makes a click on one of my slots open the
    // count input instead of offering an item.
    env.mouse.ResetHeldWithDropMark(true);
    Click(Trade::kFirstMySlot + 1);
    CUIItemCountInput* input = trade->GetCountInput();
    ASSERT_NE(input, nullptr);
    EnterCount("5001");
    EXPECT_EQ(trade->GetCountInput(), nullptr);
    EXPECT_TRUE(TakeSent().empty()) << "more than I carry is ignored";
    EXPECT_TRUE(env.mouse.IsEmpty()) << "the drop is taken";
    env.mouse.ResetHeldWithDropMark(true);
    Click(Trade::kFirstMySlot + 1);
    EnterCount("-5");
    EXPECT_TRUE(TakeSent().empty()) << "a negative amount is ignored";

    // Confirm once; the partner's echo sets the partner mark, mine changes nothing.
    Click(Trade::kConfirm);
    Click(Trade::kConfirm);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1907);
    FakeItemDisposer::Deliver(0x1907, Confirmed(kMe));
    EXPECT_FALSE(trade->IsPartnerConfirmed());
    FakeItemDisposer::Deliver(0x1907, Confirmed(kPartner));
    EXPECT_TRUE(trade->IsPartnerConfirmed());

    // Completion: my sword leaves, the potion arrives where its record says, the money is the server's.
    FakeItemDisposer::Deliver(
        0x1908, Completed(0x100000007LL + 3800, 1, {GrItemBuilder(kPotion, 601).Inven(1).Slot(9).Stack(5)}));
    EXPECT_EQ(slots.FindItemByID(501), nullptr);
    ASSERT_NE(slots.GetItem(1, 9), nullptr);
    EXPECT_EQ(slots.GetItem(1, 9)->GetID(), HalixID2(kPotion, 601));
    // The message carries my new total, not a difference: 3800 is what remains of 5000 after the
    // 1200 offered, plus the partner's 0x100000007.
    EXPECT_EQ(me.GetStats()->m_Money, 0x100000007ull + 3800);
    EXPECT_FALSE(windows->IsWindowOpen(Trade::kWindowId));
    EXPECT_EQ(trade->GetPartnerItem(0), nullptr);
    EXPECT_EQ(LastLine(), "T1006");
}

TEST_F(ClientTradeTest, CancelReturnsMyItemsUntouched) {
    OpenTrade();
    HalixItem* sword = kit.Put(slots, kSword, 501, 1, 3);
    Drop(sword, 0);
    // Stands in for the server's echo of the sword's offer, so that the next drop does not meet a
    // request still pending.
    slots.FinishRequest();
    HalixItem* quest = kit.Put(slots, kQuestItem, 502, 1, 4);
    Drop(quest, 1);
    EXPECT_EQ(LastLine(), "T1004") << "an item of a refused group";
    EXPECT_FALSE(quest->IsInUse());
    // Throws away the sword's offer, so that the first message read after the click is the cancel.
    TakeSent();

    Click(Trade::kCancel);
    EXPECT_EQ(TakeSent().at(0).id, 0x1906);
    FakeItemDisposer::Deliver(0x1906, Cancelled(0));
    EXPECT_FALSE(windows->IsWindowOpen(Trade::kWindowId));
    // The same pointer is expected, because an offered item stays in its slot and is only marked
    // as in use until the trade completes.
    EXPECT_EQ(slots.FindItemByID(501), sword);
    EXPECT_FALSE(sword->IsInUse());
    EXPECT_EQ(trade->GetMyCount(), 0);
}

// With feature 150 a time-limited item whose time is told and has half an hour or less left is refused: a
// remaining time as stored, or an expiry time on the performance clock (limits above 1,000,000).
TEST_F(ClientTradeTest, ATimeLimitedItemWithHalfAnHourLeftStaysOutOfTheTrade) {
    // The second number of entry 78 chooses the reading: 600 is below 1,000,000, so the expiry is
    // the time left, while 1000600 is above it, so the expiry is a moment on the clock.
    constexpr uint32_t kStoredTime = 0x280010, kClockTime = 0x280011;
    kit.AddScript(kStoredTime, 2, {{10, 1}, {78, 600}}, "rented cape");
    kit.AddScript(kClockTime, 2, {{10, 1}, {78, 1000600}}, "rented ring");
    testsupport::ScopedFeatures timeLimit{{150, 1}};
    OpenTrade();
    // Read once for all cases. Time passing can only shorten what is left, so the 1800 case stays
    // refused, and the 1801 case has one second in hand before it would be.
    const double now = GetPerformanceTime();
    const struct {
        uint32_t type;
        double expiry;  // < 0: never told
        bool refused;
    } cases[] = {
        {kStoredTime, 1800.0, true},       {kStoredTime, 1801.0, false}, {kClockTime, now + 1800.0, true},
        {kClockTime, now + 1801.0, false}, {kStoredTime, -1.0, false},
    };
    // The 30 is the half hour in minutes, set between the texts; both kinds of time limit give the
    // same line.
    const std::string refusal = "T4332" + std::string("30") + "T5036 T4333";
    uint32_t id = 601;
    int slot = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(id);
        // Ids from 601 give inventory slots from 11, so no two items share a place.
        HalixItem* item = kit.Put(slots, c.type, id, 1, static_cast<int>(id - 590));
        ++id;
        if (c.expiry >= 0.0) item->SetExpiry(c.expiry);
        // Without this, an accepted item would find the refusal of an earlier case as the last
        // line instead of "(none)".
        chat->lines.clear();
        Drop(item, slot);
        EXPECT_EQ(item->IsInUse(), !c.refused);
        EXPECT_EQ(LastLine(), c.refused ? refusal : "(none)");
        // Only an accepted item fills a place and leaves a request pending, so only then is the
        // request finished and the next slot aimed at.
        if (!c.refused) {
            slots.FinishRequest();
            ++slot;
        }
    }
}

TEST_F(ClientTradeTest, HostileIndexesAndCountsAreBounded) {
    OpenTrade();
    HalixItem* sword = kit.Put(slots, kSword, 501, 1, 3);
    Drop(sword, 0);
    // Removal indexes outside the 30 places are dropped; a good one releases my item.
    for (int index : {30, 200, 255}) FakeItemDisposer::Deliver(0x1905, Removed(0, kMe, index));
    EXPECT_EQ(trade->GetMyItem(0), sword);
    FakeItemDisposer::Deliver(0x1905, Removed(0, kMe, 0));
    EXPECT_EQ(trade->GetMyItem(0), nullptr);
    EXPECT_FALSE(sword->IsInUse());
    EXPECT_EQ(trade->GetMyCount(), 0);

    // A cut body is applied with what did not come read as zeros.
    FakeItemDisposer::Deliver(0x1904, Money(0, kPartner, 0x0100000000000009LL).substr(0, 12));
    EXPECT_EQ(trade->GetPartnerMoney(), 9);

    // The count is signed: a negative one places none of the carried records; one far past 30 reads only
    // the 30 carried.
    std::vector<GrItemBuilder> records;
    for (int i = 0; i < 30; ++i)
        records.push_back(GrItemBuilder(kPotion, 700 + i).Inven(1).Slot(static_cast<uint8_t>(i)).Stack(1));
    // 0xFFFFFFFF is -1 when read as signed. No item is placed, yet the trade still ends and the
    // window closes, which is why it is opened again for the next count.
    FakeItemDisposer::Deliver(0x1908, Completed(10, 0xFFFFFFFFu, records));
    EXPECT_EQ(slots.FindItemByID(700), nullptr);
    EXPECT_FALSE(windows->IsWindowOpen(Trade::kWindowId));
    OpenTrade();
    FakeItemDisposer::Deliver(0x1908, Completed(10, 1000, records));
    // Id 729 belongs to the last of the 30 records, 700 + 29, so finding it shows that the reading
    // went right to the end.
    EXPECT_NE(slots.FindItemByID(729), nullptr);
    EXPECT_FALSE(windows->IsWindowOpen(Trade::kWindowId));
}

TEST_F(ClientTradeTest, AnErrorEchoEndsTheTradeOnThisSide) {
    OpenTrade();
    HalixItem* sword = kit.Put(slots, kSword, 501, 1, 3);
    Drop(sword, 0);
    TakeSent();
    // Any non-zero result would not do for a cancel by the player: here the client sends 0x1906 on
    // its own and closes without waiting for a reply. The sword is released and stays in its slot.
    FakeItemDisposer::Deliver(0x1904, Money(12, kPartner, 5));
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1906);
    EXPECT_EQ(LastLine(), "T997");
    EXPECT_FALSE(windows->IsWindowOpen(Trade::kWindowId));
    EXPECT_FALSE(sword->IsInUse());
    EXPECT_EQ(slots.FindItemByID(501), sword);
}

TEST_F(ClientTradeTest, AnItemTheCompletionCannotPlaceIsReportedAndDropped) {
    testsupport::BugReportScope reports;
    OpenTrade();
    // Slot 250 does not exist in the inventory. The bad record costs one report and its own item,
    // while the good record before it and the money are still applied.
    FakeItemDisposer::Deliver(0x1908, Completed(5000, 2,
                                                {GrItemBuilder(kPotion, 601).Inven(1).Slot(9).Stack(5),
                                                 GrItemBuilder(kPotion, 602).Inven(1).Slot(250).Stack(1)}));
    EXPECT_NE(slots.FindItemByID(601), nullptr);
    EXPECT_EQ(slots.FindItemByID(602), nullptr);
    EXPECT_EQ(reports.reporter.GetReportCount(), 1);
    EXPECT_EQ(me.GetStats()->m_Money, 5000u);
}

TEST_F(ClientTradeTest, AHoveredSocketedItemAsksItsOwnerForTheSockets) {
    constexpr uint32_t kMail = 0x290001;  // kind 5, three sockets at selector 4
    kit.AddScript<CArmorItemScript>(kMail, 5).m_PackedDigits = 3210;
    CPendingProtocolList pending;
    OpenTrade();
    FakeItemDisposer::Deliver(0x1903, Offer(0, kPartner, 0,
                                            GrItemBuilder(kMail, 701)
                                                .Inven(1)
                                                .Slot(2)
                                                .Option(0, HalixItemManager::kSocketSelectorOption, 4)));
    FakeItemDisposer::Deliver(0x1903, Offer(0, kPartner, 1, GrItemBuilder(kPotion, 702).Inven(1).Slot(3)));
    TakeSent();
    // Only moves the pointer. The question about the sockets goes out from Draw, so each hover is
    // followed by one.
    auto hover = [&](int control) {
        const CUIControlBase* c = trade->GetControl(control);
        ASSERT_NE(c, nullptr);
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        trade->OnMouseMove();
    };

    hover(Trade::kFirstPartnerSlot + 1);
    trade->Draw();
    EXPECT_TRUE(TakeSent().empty()) << "a potion has no sockets to ask about";

    hover(Trade::kFirstPartnerSlot);
    trade->Draw();
    // The second draw must stay silent because 0x2311 is already listed as pending; otherwise
    // every frame would send the question again.
    trade->Draw();
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u) << "asked once while the answer is due";
    EXPECT_EQ(sent[0].id, 0x2311);
    EXPECT_EQ(sent[0].body, Le32(kPartner) + Le32(kMail) + Le32(701)) << "the partner owns it";
    EXPECT_TRUE(pending.IsPending(0x2311));

    // The answer names item 701 and both clears the pending entry and marks the sockets as known.
    // The pointer has not moved since, so the next draw would ask again if either were missing.
    FakeItemDisposer::Deliver(0x2311,
                              testsupport::itemreply::SocketContents(0, 701, 1, {{0, -1, 5}}).Bytes());
    EXPECT_FALSE(pending.IsPending(0x2311));
    EXPECT_TRUE(kit.catalogue.IsSocketInfoReady(trade->GetPartnerItem(0)));
    trade->Draw();
    EXPECT_TRUE(TakeSent().empty()) << "known sockets are not asked again";
}

TEST_F(ClientTradeTest, ThePartnersOfferArrivesWhileTheWindowIsHidden) {
    OpenTrade();
    // Hiding is not cancelling: the trade goes on, and an offer must be stored even though nothing
    // is on screen to show it.
    trade->Hide();
    FakeItemDisposer::Deliver(0x1903,
                              Offer(0, kPartner, 0, GrItemBuilder(kPotion, 601).Inven(1).Slot(9).Stack(5)));
    ASSERT_NE(trade->GetPartnerItem(0), nullptr);
    EXPECT_EQ(trade->GetPartnerItem(0)->GetID(), HalixID2(kPotion, 601));
}

}  // namespace
}  // namespace clienttrade
