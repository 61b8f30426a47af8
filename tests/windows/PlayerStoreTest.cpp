// The player shops as the client builds them: the program's window classes, store wiring and message
// readers, the local player and a shop owner in a flat world, the local bags, and the recording item
// dispatcher for the sends. Server bodies are written field by field.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "InteractionWiringReset.h"
#include "TwoPlayerItemWorld.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityPursuitHooks.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/SceneNetEntityLink.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/TableWriter.h"
#include "item/HalixItemBase.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "net/CEntityMessageRouter.h"
#include "net/NetEntityLink.h"
#include "shell/CompositionRoot.h"
#include "shell/MsgBoxAnswerWiring.h"
#include "support/BugReportCapture.h"
#include "support/ConsignPages.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/LoopbackHttpServer.h"
#include "support/NpcShopLayouts.h"
#include "support/PlayerStoreLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/TempDir.h"
#include "tables/CRegionTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIControlTree.h"
#include "ui/CUIDisCount.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "ui/UIScreen.h"
#include "windows/market/CConsignWebBrowser.h"
#include "windows/market/CItemInventory.h"
#include "windows/market/CUIConsignmentSellMgr.h"
#include "windows/npc/CUIMyClientStore.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/npc/CUIOtherClientStore.h"
#include "windows/npc/CUITradeSearch.h"
#include "world/RegionSystem.h"

namespace playerstore {
namespace {

// Types into an edit box of a window the way the keyboard would leave it.
void TypeInto(CUIBase& window, int control, const std::string& text) {
    // The text goes straight into the inner edit control, so no key handling runs. A failed ASSERT
    // ends only this helper, and the caller goes on with the box unchanged.
    auto* edit = dynamic_cast<CUIControlEditBox*>(window.GetControl(control));
    ASSERT_TRUE(edit && edit->GetEditControl());
    edit->GetEditControl()->SetText(text.c_str());
}

using testsupport::FakeItemDisposer;
using testsupport::GrItemBuilder;

// kStranger is not put into the world, so messages naming that id test how an absent player is
// handled.
constexpr uint32_t kMe = 77, kOwner = 88, kStranger = 99;
using interactiontest::kPotion;
using interactiontest::kSword;
// No item script is added for this type, so a record carrying it cannot become an item.
constexpr uint32_t kUnknown = 0x280009;

std::string B(int v) {
    // Keeps the low 8 bits, so counts and codes above 127 can be written as plain numbers: 201
    // becomes the byte 0xC9.
    return std::string(1, static_cast<char>(v));
}
std::string Le32(uint32_t v) {
    std::string out(4, '\0');
    // Lowest byte first: 501 is 0x1F5 and gives F5 01 00 00.
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}
std::string Le64(int64_t v) {
    // Going through the unsigned type keeps the shift well defined for negative amounts.
    // 5000000000 is 0x12A05F200, so the low word is 0x2A05F200 and the high word is 1.
    const auto bits = static_cast<uint64_t>(v);
    return Le32(static_cast<uint32_t>(bits)) + Le32(static_cast<uint32_t>(bits >> 32));
}

// 0x1D0C: result, count, 21 records of item, shop slot, price.
struct ListRecord {
    GrItemBuilder item;
    int shopSlot;
    int64_t price;
};
// The count is passed apart from the records, so a test can claim more goods than it supplies.
std::string ShopList(int result, int count, const std::vector<ListRecord>& records) {
    std::string body = B(result) + B(count);
    for (const ListRecord& r : records) body += r.item.Bytes() + B(r.shopSlot) + Le64(r.price);
    // The body is 2 + 21 * 64 = 1346 bytes: each record has 55 bytes of item, 1 of slot and 8 of
    // price. Records not supplied are left as zeros, and anything past the 21st would be cut off.
    body.resize(1346, '\0');
    return body;
}
// 0x1D09: result, bought item, shop slot, buyer's money.
std::string BuyReply(int result, const GrItemBuilder& item, int shopSlot, int64_t money) {
    // 1 + 55 + 1 + 8 = 65 bytes. The money is the buyer's new total, not the price paid.
    return B(result) + item.Bytes() + B(shopSlot) + Le64(money);
}
// 0x1D0A: shop slot, seller's money, six bytes not read.
std::string SaleNotice(int shopSlot, int64_t money) {
    // The tail is filled with a non-zero byte, so reading it by mistake would disturb the values
    // the tests compare.
    return B(shopSlot) + Le64(money) + std::string(6, '\x5A');
}

// The state messages the shops send to players, as delivered.
struct StateRecorder : EntityMessageReceiver {
    int ProcessEvent(int, EntityMessage* message) override {
        // Keeps the receiver's id and the state word by value, because the message itself belongs
        // to the sender's pool and need not outlast this call.
        states.emplace_back(message->m_Receiver.m_ID, message->m_Data.Get());
        return 1;
    }
    std::vector<std::pair<uint32_t, uint32_t>> states;
};

class PlayerStoreTest : public interactiontest::TwoPlayerItemWorld {
protected:
    void SetUp() override {
        // The base set-up is run by name and the rest is added step by step, so that the layouts
        // are on disk before InstallProgram, after which both shop windows must exist.
        EditFixture::SetUp();
        testsupport::WritePlayerStoreLayouts(env.dir.Path());
        SetUpPlayers(kMe, owner, kOwner, "Owner");
        // The finder ignores the key and hands every message to the one recorder. A state for an
        // absent player would therefore be recorded too, if the message handler did not drop it
        // before sending.
        router.SetFinder([this](const HalixID2&) -> EntityMessageReceiver* { return &recorder; });
        InstallProgram();
        mine = CUIMyClientStore::Find();
        other = CUIOtherClientStore::Find();
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(other, nullptr);
        // The static lookup and the window manager must name the same object; otherwise the tests
        // would click one window while the program opened another.
        ASSERT_EQ(windows->FindWindowById(CUIMyClientStore::kWindowId), mine);
        ASSERT_EQ(windows->FindWindowById(CUIOtherClientStore::kWindowId), other);
    }
    void TearDown() override {
        TwoPlayerItemWorld::TearDown();
        // These hooks are global and were filled by the program's wiring, so they are emptied to
        // keep the next test from calling into windows that no longer exist.
        CItemInventory::Hooks() = CItemInventoryHooks{};
        GetNetEntityPursuitHooks().storeUseTarget = nullptr;
    }

    std::string Text(CUIBase& window, int control) const {
        const auto* box = dynamic_cast<const CUIControlTextBox*>(window.GetControl(control));
        // A control that is absent or of another class gives a text of its own, so it cannot pass
        // for an empty box where a test expects "".
        return box ? box->GetText() : "(no box)";
    }
    void Over(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        // The mouse is placed at the control's centre and the window is told of the move, because
        // the window works out the hovered control from that message.
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        window.OnMouseMove();
    }
    void Click(CUIBase& window, int control) {
        // If the control does not exist, Over reports the failure and returns, but the press below
        // still happens at the old mouse position.
        Over(window, control);
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    // A bag item dragged from the inventory and released over a shop slot.
    void Drop(HalixItem* item, int shopSlot) {
        // The item is put straight into the mouse's hand, without the press that would start a
        // drag. The release over the slot is all the shop window sees.
        env.mouse.SetHeldItem(item);
        Over(*mine, CUIMyClientStore::kFirstSlot + shopSlot);
        mine->OnLButtonUp();
    }
    // The price typed into the open price entry and its OK pressed.
    void EnterPrice(const char* text) {
        CUIItemCountInput* input = mine->GetPriceInput();
        ASSERT_NE(input, nullptr);
        ASSERT_NE(input->GetDialog(), nullptr);
        input->SetEditText(text);
        // Control 0 of the entry's dialog is its OK button.
        const CUIControlBase* ok = input->GetDialog()->GetControl(0);
        MoveMouse(ok->m_X + ok->m_Width / 2, ok->m_Y + ok->m_Height / 2);
        mine->OnMouseMove();
        mine->OnLButtonDown();
        mine->OnLButtonUp();
        // Gives the window a frame to act on the answer; callers check right afterwards whether
        // the price entry is gone.
        mine->Update(0.0f);
    }
    // The own shop opened and set up by the server's answer.
    void OpenOwnShop() {
        windows->OpenWindowById(CUIMyClientStore::kWindowId, 0);
        ASSERT_TRUE(windows->IsWindowOpen(CUIMyClientStore::kWindowId));
        // Result 0 accepts the opening. The request that the opening sent is then thrown away, so
        // a test starts with an empty send list.
        FakeItemDisposer::Deliver(0x1D01, B(0));
        TakeSent();
    }
    // The local player asked for the owner's shop (the target action) and the server listed it.
    void VisitOwner(const std::vector<ListRecord>& records) {
        // Goes through the installed pursuit hook, so the program's wiring is covered too. The
        // list must follow, since it is the server's answer that opens the window.
        GetNetEntityPursuitHooks().storeUseTarget(kOwner);
        FakeItemDisposer::Deliver(0x1D0C, ShopList(0, static_cast<int>(records.size()), records));
        ASSERT_TRUE(windows->IsWindowOpen(CUIOtherClientStore::kWindowId));
    }

    // The item tooltip a draw left open: its first line (the item's name), or "" when none is shown;
    // the box is closed again for the next look.
    std::string TooltipName() {
        auto* box = dynamic_cast<CUIInfoBox*>(windows->FindWindowById(CUIInfoBox::kWindowId));
        // A closed box may still hold the lines of an earlier item, so its open state is checked
        // before its text.
        if (!box || !windows->IsWindowOpen(CUIInfoBox::kWindowId)) return "";
        // The name is copied before the box is closed. An open box without lines gives a text
        // different from "", so it is not mistaken for no tooltip.
        std::string name = box->GetLines().empty() ? "(no lines)" : box->GetLines().front()->text;
        windows->CloseWindowById(CUIInfoBox::kWindowId);
        return name;
    }

    EntityMessagePool pool;
    // The router keeps the pool it is given, so the pool must be declared first: it is then built
    // earlier and destroyed later.
    CEntityMessageRouter router{pool};
    StateRecorder recorder;
    // Each listed id yields "T" followed by the id, so a test can tell from a chat line which text
    // was printed.
    itemtest::ScopedTexts texts{1004, 1107, 2300, 2306, 2322, 2323,  2324,   2325,   2326,    2327,
                                2328, 2333, 2335, 2336, 2500, 2506,  2507,   2508,   2509,    2510,
                                2511, 2516, 2517, 2501, 2502, 2503,  2519,   2520,   3451,    4001,
                                4011, 4503, 4504, 4507, 6118, 90001, 111002, 600024, 1905211, 993};
    CPlayer owner;
    CUIMyClientStore* mine = nullptr;
    CUIOtherClientStore* other = nullptr;
};

TEST_F(PlayerStoreTest, OwnShopIsSetUpPricedStartedAndSellsAnItem) {
    windows->OpenWindowById(CUIMyClientStore::kWindowId, 0);
    // Opening the window sends the request by itself, with an empty body. The texts, the voice and
    // the player's state come only with the answer below.
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D01);
    EXPECT_TRUE(sent[0].body.empty());
    FakeItemDisposer::Deliver(0x1D01, B(0));
    EXPECT_EQ(LastLine(), "T2326");
    EXPECT_EQ(sound->voices.back(), "SystemVoice\\sys_voice01.wav");
    EXPECT_EQ(Text(*mine, CUIMyClientStore::kOwnerName), "Me");
    ASSERT_FALSE(recorder.states.empty());
    EXPECT_EQ(recorder.states.back(), std::make_pair(kMe, 0xD0001u));

    // Dropped on the third slot button, priced: a price of 0 keeps the entry open with "0".
    HalixItem* sword = kit.Put(slots, kSword, 501, 1, 3);
    // The drop was on slot 2, but the item enters no slot yet. It is only marked as in use and
    // taken out of the hand while the price entry is open.
    Drop(sword, 2);
    ASSERT_NE(mine->GetPriceInput(), nullptr);
    EXPECT_TRUE(sword->IsInUse()) << "waiting for its price";
    EXPECT_EQ(env.mouse.GetHeldItem(), nullptr);
    EnterPrice("0");
    ASSERT_NE(mine->GetPriceInput(), nullptr);
    EXPECT_EQ(chat->lines.back(), "T2322");
    EXPECT_EQ(chat->kinds.back(), 12);
    // 5000000000 does not fit in 32 bits, so this fails if the price is narrowed anywhere between
    // the entry, the slot and the sent record.
    EnterPrice("5000000000");
    EXPECT_EQ(mine->GetPriceInput(), nullptr);
    EXPECT_EQ(mine->GetSlotItem(0), sword) << "the first empty slot, not the one dropped on";
    EXPECT_EQ(mine->GetSlotPrice(0), 5000000000LL);
    EXPECT_TRUE(sword->IsInUse());

    // Started with a title: the 417-byte record, field by field.
    mine->SetTitleText("Fine blades");
    Click(*mine, CUIMyClientStore::kStartButton);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D05);
    std::string expected = "Fine blades";
    // The title field is 100 bytes padded with zeros. A zero byte follows at offset 100 and the
    // number of items at offset 101.
    expected.resize(100, '\0');
    expected += B(0) + B(1);
    // A record is 15 bytes: item id, bag, bag slot, shop slot and price. 102 + 21 * 15 = 417, so
    // the body has room for 21 records although the window offers 18 slots.
    expected += Le32(501) + B(1) + B(3) + B(0) + Le64(5000000000LL);
    expected.resize(417, '\0');
    EXPECT_EQ(sent[0].body, expected);
    EXPECT_EQ(me.GetShopTitle(), "Fine blades");
    // Pressing start only sends the request; the sale begins, and the player's state changes, when
    // the server accepts it.
    FakeItemDisposer::Deliver(0x1D05, B(0));
    EXPECT_TRUE(mine->IsSelling());
    EXPECT_EQ(LastLine(), "T2325");
    EXPECT_EQ(recorder.states.back(), std::make_pair(kMe, 0xD0006u));

    // Sale notices naming a slot outside the 18 change nothing; the real one sells the sword.
    for (int bad : {18, 255}) FakeItemDisposer::Deliver(0x1D0A, SaleNotice(bad, 1));
    // 18 is the first index past the slots and 255 the largest a byte can hold. Both notices also
    // carried a money value of 1, which must be ignored with them.
    EXPECT_EQ(mine->GetItemCount(), 1);
    EXPECT_EQ(me.GetStats()->m_Money, 5000u);
    // The notice carries the new total, 5000 + 5000000000, and not the gain. The total is again
    // more than 32 bits can hold.
    FakeItemDisposer::Deliver(0x1D0A, SaleNotice(0, 5000005000LL));
    EXPECT_EQ(LastLine(), "swordT4011");
    // The sale takes the item out of the bag as well as out of the shop slot.
    EXPECT_EQ(slots.GetItem(1, 3), nullptr);
    EXPECT_EQ(mine->GetSlotItem(0), nullptr);
    EXPECT_EQ(mine->GetItemCount(), 0);
    EXPECT_EQ(me.GetStats()->m_Money, 5000005000u);
}

TEST_F(PlayerStoreTest, StartSellingRefusesAnEmptyTitleAndTheSameItemTwice) {
    OpenOwnShop();
    HalixItem* sword = kit.Put(slots, kSword, 501, 1, 3);
    // AddItem puts the item straight into the first empty slot with its price, skipping the price
    // entry.
    ASSERT_TRUE(mine->AddItem(sword, 10));
    Click(*mine, CUIMyClientStore::kStartButton);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(LastLine(), "T2306");
    mine->SetTitleText(std::string(CUIMyClientStore::kTitleLimit, 'x'));
    // AddItem accepts the same item a second time; the duplicate is caught only when the sale is
    // started.
    ASSERT_TRUE(mine->AddItem(sword, 20));
    // The earlier refusal left its line in the chat. It is cleared so that the check below can
    // show this refusal to be silent.
    chat->lines.clear();
    Click(*mine, CUIMyClientStore::kStartButton);
    EXPECT_TRUE(TakeSent().empty()) << "two slots hold one item";
    EXPECT_TRUE(chat->lines.empty());
    // Slot 1 holds the second entry of the sword; without it the same title and the remaining slot
    // are accepted.
    mine->ClearSlot(1);
    Click(*mine, CUIMyClientStore::kStartButton);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body.substr(0, 64), std::string(64, 'x')) << "the box's whole 64 characters";
    // Offset 101 is the item count in the record, behind the 100-byte title and one zero byte.
    EXPECT_EQ(sent[0].body[101], 1);
}

TEST_F(PlayerStoreTest, ANineteenthItemIsNotAddedAndNotLeftBusy) {
    OpenOwnShop();
    // The potions take ids 600 to 617 and bag places 0 to 17, so every shop slot is filled before
    // the sword arrives from place 20.
    for (int i = 0; i < CUIMyClientStore::kSlots; ++i)
        ASSERT_TRUE(mine->AddItem(kit.Put(slots, kPotion, 600 + i, 1, i), 1));
    HalixItem* extra = kit.Put(slots, kSword, 700, 1, 20);
    // A full shop still takes the drop and asks for a price. The lack of room shows up only on
    // confirming, and the item must then be released, or it would stay marked as in use.
    Drop(extra, 0);
    EXPECT_TRUE(extra->IsInUse());
    EnterPrice("9");
    EXPECT_EQ(mine->GetItemCount(), 18);
    EXPECT_FALSE(extra->IsInUse());
}

TEST_F(PlayerStoreTest, TakingBackAndClosingFollowTheSaleState) {
    OpenOwnShop();
    HalixItem* sword = kit.Put(slots, kSword, 501, 1, 3);
    HalixItem* potion = kit.Put(slots, kPotion, 502, 1, 4);
    mine->AddItem(sword, 10);
    mine->AddItem(potion, 20);

    // Not selling: taking out only empties the slot.
    Click(*mine, CUIMyClientStore::kFirstSlot + 1);
    // The button acts on the slot selected by the click before it, here slot 1 with the potion.
    Click(*mine, CUIMyClientStore::kTakeOutButton);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(mine->GetSlotItem(1), nullptr);
    EXPECT_FALSE(potion->IsInUse());

    // Selling: a request, refused silently while another waits; the reply frees the request.
    FakeItemDisposer::Deliver(0x1D05, B(0));
    // The start answer above was delivered without a start request; the answer alone puts the
    // window into the selling state.
    Click(*mine, CUIMyClientStore::kFirstSlot);
    Click(*mine, CUIMyClientStore::kTakeOutButton);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D0B);
    // The body is a single byte, the shop slot to empty.
    EXPECT_EQ(sent[0].body, B(0));
    EXPECT_TRUE(slots.IsRequestPending());
    Click(*mine, CUIMyClientStore::kTakeOutButton);
    EXPECT_TRUE(TakeSent().empty());
    // The result is success but the slot is 18, one past the last. Nothing may be taken out, yet
    // the request must end, or every later item request would be refused.
    FakeItemDisposer::Deliver(0x1D0B, B(0) + B(18));
    EXPECT_FALSE(slots.IsRequestPending()) << "a bad slot still ends the request";
    EXPECT_EQ(mine->GetSlotItem(0), sword);
    // The reply before this one ended the request, so a new one is marked by hand to see the short
    // reply end it too.
    slots.MarkRequestPending();
    FakeItemDisposer::Deliver(0x1D0B, B(0));  // cut before its slot, which reads as 0
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(mine->GetSlotItem(0), nullptr);
    EXPECT_FALSE(sword->IsInUse());

    // Closing while selling sends nothing; after the stop, closing cancels the shop.
    mine->AddItem(sword, 10);
    // While selling, the shop lives on without its window: closing sends no cancel and keeps the
    // slots.
    windows->CloseWindowById(CUIMyClientStore::kWindowId);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(mine->IsSelling());
    FakeItemDisposer::Deliver(0x1D07, B(0));
    EXPECT_FALSE(mine->IsSelling());
    EXPECT_EQ(LastLine(), "T2327");
    EXPECT_EQ(mine->GetSlotItem(0), sword) << "the slots keep their items";
    windows->OpenWindowById(CUIMyClientStore::kWindowId, 0);
    // Reopening sent an opening request; it is dropped so that the cancel is the only message left
    // to check.
    TakeSent();
    windows->CloseWindowById(CUIMyClientStore::kWindowId);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D03);
    EXPECT_EQ(LastLine(), "T2328");
    EXPECT_EQ(mine->GetSlotItem(0), sword) << "emptied only by the server's answer";
    // Until this answer the items stay in their slots and in use, so a cancel the server has not
    // yet accepted loses nothing.
    FakeItemDisposer::Deliver(0x1D03, B(0));
    EXPECT_EQ(mine->GetSlotItem(0), nullptr);
    EXPECT_FALSE(sword->IsInUse());
    EXPECT_EQ(recorder.states.back(), std::make_pair(kMe, 0xD0003u));
}

TEST_F(PlayerStoreTest, AutomaticPlayKeepsTheShopShutAndLeavingTheSaleEmptiesOnlyAClosedWindow) {
    me.SetAutoActionState(3);
    EXPECT_FALSE(mine->CanOpen());
    // Show is called directly, past the CanOpen check, so the window's own guard against sending
    // is tested as well.
    mine->Show();
    EXPECT_TRUE(TakeSent().empty()) << "no 0x1D01 while an automatic action runs";
    FakeItemDisposer::Deliver(0x1D01, B(0));
    EXPECT_TRUE(chat->lines.empty()) << "a late opening answer is ignored as well";
    mine->Hide();
    // Discards whatever hiding the window sent, so that it cannot be mistaken for a message of the
    // next part.
    TakeSent();
    me.SetAutoActionState(0);
    // The refusal follows the current state and lifts as soon as the automatic action ends.
    EXPECT_TRUE(mine->CanOpen());

    OpenOwnShop();
    HalixItem* sword = kit.Put(slots, kSword, 601, 1, 3);
    mine->AddItem(sword, 10);
    FakeItemDisposer::Deliver(0x1D05, B(0));
    ASSERT_TRUE(mine->IsSelling());
    // The player entity's hook as the program installs it: an open window keeps its goods.
    const auto& leftSelling = GetNetEntityStateHooks().ownStoreLeftSelling;
    // The reference is to the global hook itself. It must have been filled by the program's
    // wiring, or the calls below would not reach the shop.
    ASSERT_TRUE(leftSelling);
    leftSelling();
    EXPECT_EQ(mine->GetSlotItem(0), sword);
    windows->CloseWindowById(CUIMyClientStore::kWindowId);
    ASSERT_EQ(mine->GetSlotItem(0), sword) << "closing while selling keeps the shop";
    // The same call as before now empties the shop, because the window is closed. The sword is
    // released and the sale ended without telling the server.
    leftSelling();
    EXPECT_EQ(mine->GetSlotItem(0), nullptr);
    EXPECT_FALSE(sword->IsInUse());
    EXPECT_FALSE(mine->IsSelling());
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(PlayerStoreTest, ResultCodesPrintTheirTexts) {
    struct Case {
        uint16_t id;
        int code;
        const char* line;
    };
    // Codes 3 and 5 lead to texts of their own. 77 has none, so the general text 1905211 is
    // printed with the code put behind it: "T1905211" and "77".
    const Case cases[] = {{0x1D01, 3, "T2300"},
                          {0x1D05, 5, "T2306"},
                          {0x1D07, 77, "T190521177"},
                          {0x1D0C, 3, "T2300"},
                          {0x1D09, 77, "T190521177"}};
    for (const Case& c : cases) {
        chat->lines.clear();
        // Each message has its own length and layout, so the result code is wrapped in the body
        // its reader expects.
        const std::string body = c.id == 0x1D0C   ? ShopList(c.code, 0, {})
                                 : c.id == 0x1D09 ? BuyReply(c.code, GrItemBuilder(kSword, 1), 0, 0)
                                                  : B(c.code);
        FakeItemDisposer::Deliver(c.id, body);
        EXPECT_EQ(LastLine(), c.line) << std::hex << c.id;
    }
    // A list that reports a failure must not open the shop window.
    EXPECT_FALSE(windows->IsWindowOpen(CUIOtherClientStore::kWindowId));
}

TEST_F(PlayerStoreTest, AnotherPlayersShopListsItsGoodsAndSellsOne) {
    owner.SetShopTitle("Cheap potions");
    GetNetEntityPursuitHooks().storeUseTarget(kOwner);
    // The count byte claims 200: only the 21 records of the body are read. Unknown types and slots past
    // the 18 are skipped.
    std::string list = ShopList(0, 200,
                                {{GrItemBuilder(kSword, 901), 2, 1000},
                                 {GrItemBuilder(kUnknown, 902), 3, 5},
                                 {GrItemBuilder(kPotion, 903).Stack(7), 25, 5},
                                 {GrItemBuilder(kPotion, 904).Stack(7), 17, 0x100000000LL}});
    // Of the four goods two remain: the second has an unknown type and the third names slot 25.
    // The zero records that fill up the body give no items either, which leaves slots 2 and 17.
    FakeItemDisposer::Deliver(0x1D0C, list);
    ASSERT_TRUE(windows->IsWindowOpen(CUIOtherClientStore::kWindowId));
    EXPECT_EQ(Text(*other, CUIOtherClientStore::kShopTitle), "Cheap potions");
    EXPECT_EQ(Text(*other, CUIOtherClientStore::kOwnerName), "Owner");
    EXPECT_EQ(other->GetItemCount(), 2);
    ASSERT_NE(other->GetSlotItem(2), nullptr);
    EXPECT_EQ(other->GetSlotItem(3), nullptr);
    // The low 32 bits of this price are all zero, so a price narrowed to 32 bits would turn the
    // dearest item into a free one.
    EXPECT_EQ(other->GetSlotPrice(17), 0x100000000LL);

    // Too dear: text 2300 and its voice, nothing sent.
    Click(*other, CUIOtherClientStore::kFirstSlot + 17);
    // Pressing on a good also picks it up with the mouse, so the hand is emptied to make the next
    // click a plain press on the button.
    env.mouse.ResetHeld();
    Click(*other, CUIOtherClientStore::kBuyButton);
    // The player has 5000 and the price is 4294967296. The check is made on the client, before any
    // request is marked as waiting.
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(LastLine(), "T2300");
    EXPECT_EQ(sound->voices.back(), "SystemVoice\\sys_voice23.wav");

    // Bought by the button; a second press while the request waits sends nothing.
    Click(*other, CUIOtherClientStore::kFirstSlot + 2);
    env.mouse.ResetHeld();
    Click(*other, CUIOtherClientStore::kBuyButton);
    Click(*other, CUIOtherClientStore::kBuyButton);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D09);
    // The request names the owner, the shop slot, and the type and id of the item listed there.
    EXPECT_EQ(sent[0].body, Le32(kOwner) + B(2) + Le32(kSword) + Le32(901));
    EXPECT_TRUE(slots.IsRequestPending());

    // The reply replaces what lay at the bought item's place.
    HalixItem* old = kit.Put(slots, kPotion, 55, 1, 6);
    ASSERT_NE(old, nullptr);
    // The bought item arrives with id 905, not the 901 of the listing, and with its own bag place:
    // the reply's record decides what is put in the bag, and where.
    FakeItemDisposer::Deliver(0x1D09, BuyReply(0, GrItemBuilder(kSword, 905).Inven(1).Slot(6), 2, 4000));
    EXPECT_FALSE(slots.IsRequestPending());
    ASSERT_NE(slots.GetItem(1, 6), nullptr);
    EXPECT_EQ(slots.GetItem(1, 6)->GetID(), HalixID2(kSword, 905));
    EXPECT_EQ(LastLine(), "swordT4001");
    EXPECT_EQ(me.GetStats()->m_Money, 4000u);
    EXPECT_EQ(other->GetSlotItem(2), nullptr);
    // The sold slot was the selected one, so the selection is dropped; the good in slot 17 is the
    // one still counted.
    EXPECT_EQ(other->GetSelectedSlot(), -1);
    EXPECT_EQ(other->GetItemCount(), 1);

    // A reply naming a place outside the bags puts the item into a free bag slot.
    FakeItemDisposer::Deliver(0x1D09, BuyReply(0, GrItemBuilder(kPotion, 906).Inven(0).Slot(200), 17, 1));
    // The reply named inventory 0 and slot 200, so the item is looked up by its id; all that
    // matters is that it ended up in one of the bags.
    const HalixItem* placed = slots.FindItemByID(906);
    ASSERT_NE(placed, nullptr);
    EXPECT_GE(placed->GetInven(), 1);
    EXPECT_EQ(other->GetItemCount(), 0);

    // The store place emptied meanwhile: no line, but the item and the money still arrive.
    const size_t lines = chat->lines.size();
    // Shop slot 2 was emptied by the first purchase, so there is no listed item whose name could
    // be printed.
    FakeItemDisposer::Deliver(0x1D09, BuyReply(0, GrItemBuilder(kSword, 907).Inven(1).Slot(7), 2, 3000));
    ASSERT_NE(slots.GetItem(1, 7), nullptr);
    EXPECT_EQ(slots.GetItem(1, 7)->GetID(), HalixID2(kSword, 907));
    EXPECT_EQ(me.GetStats()->m_Money, 3000u);
    EXPECT_EQ(chat->lines.size(), lines);

    // A reply cut short is applied with its missing bytes as zero: its empty record enters no bag, and
    // the request ends.
    slots.MarkRequestPending();
    // The item record has a single byte here. Read as zeros, it has type 0 and id 0, which must
    // not create an item.
    FakeItemDisposer::Deliver(0x1D09, B(0) + B(1));
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(slots.FindItemByID(0), nullptr);
}

TEST_F(PlayerStoreTest, DraggingAGoodOntoTheInventoryBuysItThroughTheProgramsHooks) {
    VisitOwner({{GrItemBuilder(kSword, 901), 4, 100}});
    Over(*other, CUIOtherClientStore::kFirstSlot + 4);
    // Press without release: the good stays in the hand, with its shop slot remembered as the
    // source.
    other->OnLButtonDown();
    ASSERT_EQ(env.mouse.GetHeldKind(), CMouseHandler::kHeldOtherShopItem);
    const CItemInventoryHooks& hooks = CItemInventory::Hooks();
    ASSERT_TRUE(hooks.otherShopCanAfford());
    // These are the hooks the inventory window uses for a drop from another shop. They are called
    // directly with what the mouse holds, so no inventory layout takes part.
    hooks.otherShopBuy(env.mouse.m_SourceSlot, env.mouse.m_pHeldItem);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, Le32(kOwner) + B(4) + Le32(kSword) + Le32(901));
}

TEST_F(PlayerStoreTest, TheHoveredGoodAsksForItsSocketsOnce) {
    // Option 75 gives the sword two sockets, whose record only the server has.
    VisitOwner({{GrItemBuilder(kSword, 901).Option(0, 75, 2), 0, 100}});
    Over(*other, CUIOtherClientStore::kFirstSlot);
    // Three frames over the same good while no answer arrives. A request sent from every draw
    // would repeat here, so the window must remember that it has asked.
    for (int frame = 0; frame < 3; ++frame) other->Draw();
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x2311);
    // The owner comes first because the item lies in his shop and not in a local bag.
    EXPECT_EQ(sent[0].body, Le32(kOwner) + Le32(kSword) + Le32(901));
}

TEST_F(PlayerStoreTest, BroadcastsSetShopStatesAndTheOwnersStopClosesOnlyHisShop) {
    FakeItemDisposer::Deliver(0x1D02, Le32(kOwner));
    EXPECT_EQ(recorder.states.back(), std::make_pair(kOwner, 0xD0005u));
    std::string title = "Rare gems";
    // The title field of the broadcast has 101 bytes, one more than in the record sent to start a
    // sale.
    title.resize(101, '\0');
    FakeItemDisposer::Deliver(0x1D06, Le32(kOwner) + title);
    EXPECT_EQ(owner.GetShopTitle(), "Rare gems");
    EXPECT_EQ(recorder.states.back(), std::make_pair(kOwner, 0xD0006u));
    // A title filling all 101 bytes without a terminator stays inside the body.
    FakeItemDisposer::Deliver(0x1D06, Le32(kOwner) + std::string(101, 'g'));
    // All 101 characters are kept, so the length must come from the field and not from a search
    // for a terminator, which would run past the body.
    EXPECT_EQ(owner.GetShopTitle(), std::string(101, 'g'));
    // The recorder takes messages for any id, so an unchanged count shows that the handler itself
    // skips a player it cannot find.
    const size_t before = recorder.states.size();
    FakeItemDisposer::Deliver(0x1D04, Le32(kStranger));
    EXPECT_EQ(recorder.states.size(), before) << "a player not here is skipped";

    VisitOwner({{GrItemBuilder(kSword, 901), 0, 100}});
    // Stop messages concern every shop nearby; only the one naming the visited owner may close the
    // window.
    FakeItemDisposer::Deliver(0x1D08, Le32(kStranger));
    EXPECT_TRUE(windows->IsWindowOpen(CUIOtherClientStore::kWindowId));
    FakeItemDisposer::Deliver(0x1D08, Le32(kOwner));
    EXPECT_FALSE(windows->IsWindowOpen(CUIOtherClientStore::kWindowId));
    EXPECT_EQ(owner.GetShopTitle(), "");
    EXPECT_EQ(recorder.states.back(), std::make_pair(kOwner, 0xD0002u));
    EXPECT_EQ(other->GetSlotItem(0), nullptr) << "closing clears the list";
}

TEST_F(PlayerStoreTest, TheOwnerWalkingAwayClosesHisShop) {
    VisitOwner({});
    other->Update(0.0f);
    EXPECT_TRUE(windows->IsWindowOpen(CUIOtherClientStore::kWindowId)) << "500 units away";
    // Moves the owner from the 500 units of the first check to a place beyond the distance at
    // which the shop stays open.
    owner.SetPosition(D3DXVECTOR3(1000, 0, 2001));
    other->Update(0.0f);
    // Update asks for the window to be closed, and the manager carries that out here, so the state
    // is checked only afterwards.
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUIOtherClientStore::kWindowId));
}

// ---- the trade search ----

constexpr uint32_t kTicket = 0x2B0001;  // kind 159
// Only kNorth gets a record in the region table. kNowhere is a place id that finds no region.
constexpr uint32_t kNorth = 41, kNowhere = 42;

// 0x1D0D: result, count, 20 records of seller (21 bytes), item, price, place.
struct Offer {
    std::string seller;
    GrItemBuilder item;
    int64_t price;
    uint32_t place;
};
// As with the shop list, the count is independent of the offers supplied.
std::string SearchReply(int result, int count, const std::vector<Offer>& offers) {
    std::string body = B(result) + B(count);
    for (const Offer& o : offers) {
        std::string seller = o.seller;
        // The name is padded with zeros to its fixed 21 bytes, and a longer one would be cut
        // there.
        seller.resize(21, '\0');
        body += seller + o.item.Bytes() + Le64(o.price) + Le32(o.place);
    }
    // 2 + 20 * 88 = 1762 bytes, an offer being 21 of seller, 55 of item, 8 of price and 4 of
    // place.
    body.resize(1762, '\0');
    return body;
}
// 0x144A: result, 8 bytes not read, inventory, slot, stack left.
std::string TicketReply(int result, int inven, int slot, int stack) {
    // 12 bytes in all, with the stack in the last one; cutting the body to 11 therefore removes
    // exactly the stack.
    return B(result) + std::string(8, '\x33') + B(inven) + B(slot) + B(stack);
}

class TradeSearchTest : public PlayerStoreTest {
protected:
    void SetUp() override {
        // The region table comes from the data folder, as the client loads it.
        testsupport::TableWriter regionTable(CRegionTable::kRegionRecordSize);
        // A region record has its id at offset 0 and its name in the 50 bytes from offset 104.
        regionTable.Add().U32(0, kNorth).Text(104, 50, "North");
        regionTable.WriteTo(data.Join("Region.bin"));
        // The region system is created before the base fixture builds the windows, and TearDown
        // destroys it after they are gone.
        ASSERT_TRUE(CreateRegionSystem(data.Path().c_str(), ""));
        PlayerStoreTest::SetUp();
        kit.AddScript(kTicket, CUITradeSearch::kTicketKind, {{10, 5}}, "ticket");
        search = CUITradeSearch::Find();
        ASSERT_NE(search, nullptr);
        // There is one global box manager. The fixture makes and owns one only if none exists yet,
        // so an existing one is left to its owner.
        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
        windows->OpenWindowById(CUITradeSearch::kWindowId, 0);
        ASSERT_TRUE(windows->IsWindowOpen(CUITradeSearch::kWindowId));
    }
    void TearDown() override {
        // The boxes go first, while the windows still exist. The answer hook is global and is
        // emptied so that it cannot call into a destroyed search window.
        boxes.reset();
        GetMsgBoxAnswerHooks().confirmTradeSearch = nullptr;
        PlayerStoreTest::TearDown();
        DestroyRegionSystem();
    }
    void ClickSearch(int control) { Click(*search, control); }
    std::vector<std::string> Sellers() const {
        std::vector<std::string> out;
        for (int i = 0; i < search->GetResultCount(); ++i) out.push_back(search->GetResult(i).seller);
        return out;
    }
    std::string RowText(int row, int field) {
        // A row is five controls: the icon at 0, then the item's name at 1, the seller at 2, the
        // price between, and the place at 3 onwards is read by its own number.
        return Text(*search, CUITradeSearch::kFirstRow + 5 * row + field);
    }
    // Three offers: Cid in the North for 300, Ann somewhere unknown for 100, Bob nowhere for 200.
    void ListThree() {
        FakeItemDisposer::Deliver(0x1D0D, SearchReply(0, 3,
                                                      {{"Cid", GrItemBuilder(kSword, 1), 300, kNorth},
                                                       {"Ann", GrItemBuilder(kPotion, 2), 100, kNowhere},
                                                       {"Bob", GrItemBuilder(kUnknown, 3), 200, 0}}));
        ASSERT_EQ(search->GetResultCount(), 3);
    }

    testsupport::TempDir data;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    CUITradeSearch* search = nullptr;
};

class TicketSearchTest : public TradeSearchTest {
protected:
    // As a member it is built with the fixture, before SetUp runs, so the feature is already on
    // when the search window is created. It ends after TearDown.
    testsupport::ScopedFeatures tickets{{CUITradeSearch::kTicketFeature, 1}};
};

TEST_F(TradeSearchTest, ASearchIsSentTrimmedAndItsOffersAreListed) {
    search->SetSearchText("potion   ");
    ClickSearch(CUITradeSearch::kSearchButton);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D0D);
    std::string expected = "potion";
    // The search text is a 25-byte field padded with zeros; the three trailing spaces must not be
    // sent.
    expected.resize(25, '\0');
    EXPECT_EQ(sent[0].body, expected);

    ListThree();
    // The offers stand in the order of the reply until a sort button is pressed.
    EXPECT_EQ(Sellers(), (std::vector<std::string>{"Cid", "Ann", "Bob"}));
    EXPECT_EQ(search->GetResult(2).item, nullptr) << "an unknown item type gives an offer without an item";
    EXPECT_EQ(search->GetResult(0).price, 300);
    // The rows are filled while drawing, so their texts can be read only after this call.
    search->Draw();
    EXPECT_EQ(RowText(0, 1), "sword");
    EXPECT_EQ(RowText(0, 3), "North");
    EXPECT_EQ(RowText(1, 3), "T6118") << "a place without a region";
    EXPECT_EQ(RowText(2, 3), "") << "place 0";
    EXPECT_EQ(RowText(3, 2), "") << "rows without an offer are empty";

    // No offers: text 2323 with its voice and nothing listed; a count past 20 reads 20 records.
    FakeItemDisposer::Deliver(0x1D0D, SearchReply(0, 0, {}));
    EXPECT_EQ(LastLine(), "T2323");
    EXPECT_EQ(sound->voices.back(), "SystemVoice\\sys_voice06.wav");
    EXPECT_EQ(search->GetResultCount(), 0);
    // One offer is supplied and the count says 255. The count is limited to 20, and the 19 zero
    // records still count as offers, though without an item.
    FakeItemDisposer::Deliver(0x1D0D, SearchReply(0, 255, {{"Eve", GrItemBuilder(kSword, 9), 1, 0}}));
    EXPECT_EQ(search->GetResultCount(), 20);
    FakeItemDisposer::Deliver(0x1D0D, SearchReply(22, 0, {}));
    EXPECT_EQ(LastLine(), "T2322");
    EXPECT_EQ(search->GetResultCount(), 0) << "an error clears the list";
}

TEST_F(TradeSearchTest, TheOfferUnderTheMouseShowsItsItemsTooltip) {
    ListThree();
    for (const auto& [row, name] :
         std::vector<std::pair<int, std::string>>{{0, "sword"}, {1, "potion"}, {2, ""}}) {
        // Field 0 of a row is its icon, the part that brings up the tooltip.
        Over(*search, CUITradeSearch::kFirstRow + 5 * row);
        search->Draw();
        // Reading the name also closes the box, so the empty result for row 2 cannot come from the
        // row before.
        EXPECT_EQ(TooltipName(), name) << "row " << row << " (an offer without an item shows none)";
    }
    Over(*search, CUITradeSearch::kSearchButton);
    search->Draw();
    EXPECT_EQ(TooltipName(), "") << "not over an icon";
}

TEST_F(TradeSearchTest, SortingFlipsItsDirectionAndTheSelectionStaysInItsPlace) {
    ListThree();
    Click(*search, CUITradeSearch::kFirstRow + 5 * 1 + 2);  // Ann's seller box selects row 1
    ASSERT_EQ(search->GetSelectedResult(), 1);
    ClickSearch(CUITradeSearch::kSortPrice);
    // The prices are 300 for Cid, 200 for Bob and 100 for Ann. Place 1, which was Ann's, now holds
    // Bob, and the selection goes with the place.
    EXPECT_EQ(Sellers(), (std::vector<std::string>{"Cid", "Bob", "Ann"})) << "first click: descending";
    EXPECT_EQ(search->GetSelectedResult(), 1) << "the selection is a place in the list";
    EXPECT_EQ(search->GetSelectedRow(), 1);
    ClickSearch(CUITradeSearch::kSortPrice);
    EXPECT_EQ(Sellers(), (std::vector<std::string>{"Ann", "Bob", "Cid"}));
    EXPECT_EQ(search->GetSelectedResult(), 1);
    // Another column starts descending again although the price was last sorted ascending, so the
    // direction is not one switch simply flipped by every click.
    ClickSearch(CUITradeSearch::kSortSeller);
    EXPECT_EQ(Sellers(), (std::vector<std::string>{"Cid", "Bob", "Ann"}));
    ClickSearch(CUITradeSearch::kSortPlace);
    // Without a region name for both places the ids are compared: 42, 41 and 0 in descending
    // order.
    EXPECT_EQ(Sellers(), (std::vector<std::string>{"Ann", "Cid", "Bob"}))
        << "by place id when a region is missing";

    // A row past the offers keeps the selected offer.
    Click(*search, CUITradeSearch::kFirstRow + 5 * 4 + 2);
    // Row 4 lies behind the three offers, so the click changes nothing. Place 1 has been taken
    // over by Cid through the last sort.
    EXPECT_EQ(search->GetSelectedResult(), 1);
    EXPECT_EQ(search->GetResult(search->GetSelectedResult()).seller, "Cid");
}

TEST_F(TicketSearchTest, ATicketIsSpentOnTheChosenOfferAndEveryReplyEndsTheRequest) {
    ListThree();
    // Refusals come in a fixed order: first a missing selection, then the PvP mode, then a missing
    // ticket. Each step below removes one of them.
    search->UseTicket();
    EXPECT_EQ(LastLine(), "T4504");
    EXPECT_EQ(chat->kinds.back(), 12);
    Click(*search, CUITradeSearch::kFirstRowButton);
    ASSERT_EQ(search->GetSelectedResult(), 0);
    search->UseTicket();
    EXPECT_EQ(LastLine(), "T4507") << "no ticket carried";
    EXPECT_TRUE(TakeSent().empty());
    // The fixed PvP mode refuses with text 993 where feature 25 is on.
    me.GetPvPSystem()->GetModeTimer().Set(CPvPModeTimer::kFixed, 0);
    // No ticket is carried in either pass. With the feature off the mode is ignored and the
    // missing ticket is reported; with it on, the mode is reported first.
    for (const bool on : {false, true}) {
        testsupport::ScopedFeatures fixedMode{{25, on ? 1 : 0}};
        search->UseTicket();
        EXPECT_EQ(LastLine(), on ? "T993" : "T4507") << "feature 25 " << on;
    }
    // Without this reset the fixed mode would refuse every later use in this test, since the mode
    // is checked before the ticket.
    me.GetPvPSystem()->GetModeTimer().Reset();

    // The question, answered OK through the message box's kind.
    HalixItem* ticket = kit.Put(slots, kTicket, 700, 1, 8, 3);
    // The button only puts up the question. Nothing is sent until the answer hook is called, which
    // is done directly here instead of clicking in the box.
    ClickSearch(CUITradeSearch::kUseTicket);
    ASSERT_NE(CUIMsgBoxMgr::GetInstance()->FindBoxByKind(CUITradeSearch::kConfirmBoxKind), nullptr);
    GetMsgBoxAnswerHooks().confirmTradeSearch();
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x144A);
    std::string seller = "Cid";
    seller.resize(21, '\0');
    // The request names the seller in a 21-byte field, then the ticket's type and id, and then its
    // bag and place.
    EXPECT_EQ(sent[0].body, seller + Le32(kTicket) + Le32(700) + B(1) + B(8));
    EXPECT_TRUE(slots.IsRequestPending());
    EXPECT_TRUE(ticket->IsInUse());
    search->UseTicket();
    EXPECT_TRUE(TakeSent().empty()) << "one request at a time";

    // A success naming an empty place still ends the request and frees the ticket.
    FakeItemDisposer::Deliver(0x144A, TicketReply(0, 1, 29, 2));
    EXPECT_FALSE(slots.IsRequestPending());
    // The reply named place 29 while the ticket lies at 8, so the window must release the ticket
    // it remembered and not the one at the reply's place.
    EXPECT_FALSE(ticket->IsInUse());
    // Every successful use drops the selection, which is why an offer is clicked again before each
    // further use.
    EXPECT_EQ(search->GetSelectedResult(), -1);

    // Stack 2 left, then none.
    Click(*search, CUITradeSearch::kFirstRowButton);
    ASSERT_TRUE(search->UseTicket());
    FakeItemDisposer::Deliver(0x144A, TicketReply(0, 1, 8, 2));
    // The stack was 3 and is set to the number in the reply; the client does not count down by
    // itself.
    EXPECT_EQ(ticket->GetCurStack(), 2);
    EXPECT_FALSE(slots.IsRequestPending());
    Click(*search, CUITradeSearch::kFirstRowButton);
    ASSERT_TRUE(search->UseTicket());
    FakeItemDisposer::Deliver(0x144A, TicketReply(0, 1, 8, 0));
    // A stack of 0 takes the ticket out of the bag altogether.
    EXPECT_EQ(slots.GetItem(1, 8), nullptr);
    EXPECT_FALSE(slots.IsRequestPending());
}

// With the ticket layout the seller is a button's caption; clearing the list empties it too.
TEST_F(TicketSearchTest, ClearingTheOffersEmptiesTheSellerCaptions) {
    const auto caption = [&](int row) {
        const CUIControlBase* button = search->GetControl(CUITradeSearch::kFirstRow + 5 * row + 2);
        // The caption is child 3 of the row's button. A missing button or child gives a null
        // pointer, which the cast passes on, and the result is then a text no test expects.
        const auto* box = dynamic_cast<const CUIControlTextBox*>(button ? button->GetChild(3) : nullptr);
        return box ? box->GetText() : std::string("<no caption>");
    };
    // Three different ways to lose the offers; each one must also clear the captions, since those
    // keep their text until it is overwritten.
    const std::pair<const char*, std::function<void()>> clears[] = {
        {"an error reply", [] { FakeItemDisposer::Deliver(0x1D0D, SearchReply(22, 0, {})); }},
        {"no offers", [] { FakeItemDisposer::Deliver(0x1D0D, SearchReply(0, 0, {})); }},
        {"closing and reopening",
         [&] {
             windows->CloseWindowById(CUITradeSearch::kWindowId);
             windows->OpenWindowById(CUITradeSearch::kWindowId, 0);
         }},
    };
    for (const auto& [how, clear] : clears) {
        ListThree();
        search->Draw();
        // The captions are checked as filled first, so that finding them empty afterwards really
        // shows a clearing.
        ASSERT_EQ(caption(0), "Cid") << how;
        ASSERT_EQ(caption(2), "Bob") << how;
        clear();
        // Drawn once more, so a draw that skips rows without an offer would leave the old names
        // visible and fail here.
        search->Draw();
        for (int row = 0; row < 3; ++row) EXPECT_EQ(caption(row), "") << how << ", row " << row;
    }
}

TEST_F(TicketSearchTest, AFailedTicketReplyFreesTheTicketAndPrintsItsCode) {
    ListThree();
    // A reply cut before its stack reads a stack of 0: the ticket is used up and the request ends.
    kit.Put(slots, kTicket, 699, 1, 8, 3);
    Click(*search, CUITradeSearch::kFirstRowButton);
    ASSERT_TRUE(search->UseTicket());
    // The full reply says 2 are left, but that byte is cut away and reads as 0, so the ticket is
    // removed.
    FakeItemDisposer::Deliver(0x144A, TicketReply(0, 1, 8, 2).substr(0, 11));
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(slots.GetItem(1, 8), nullptr);

    HalixItem* ticket = kit.Put(slots, kTicket, 700, 1, 8, 3);
    Click(*search, CUITradeSearch::kFirstRowButton);
    ASSERT_TRUE(search->UseTicket());
    // A failure releases the ticket and leaves the stack as it was; the zero bag, place and stack
    // of the reply are not applied.
    FakeItemDisposer::Deliver(0x144A, TicketReply(23, 0, 0, 0));
    EXPECT_EQ(LastLine(), "T2323");
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_FALSE(ticket->IsInUse());
    EXPECT_EQ(ticket->GetCurStack(), 3);
}

// ---- the consignment market ----

constexpr uint32_t kBroker = 0x50009;  // an NPC's type word

// 0x1D19: result, kind, stored money, count, 36 entries of item, minutes, price.
struct ConsignEntry {
    GrItemBuilder item;
    // Signed, because the time can arrive below zero once it has run out.
    int32_t minutes;
    int64_t price;
};
std::string ConsignList(int kind, int64_t money, int count, const std::vector<ConsignEntry>& entries) {
    std::string body = B(0) + B(kind) + Le64(money) + B(count);
    for (const ConsignEntry& e : entries)
        body += e.item.Bytes() + Le32(static_cast<uint32_t>(e.minutes)) + Le64(e.price);
    // 11 bytes of head plus 36 entries of 55 + 4 + 8 = 67 bytes give 2423.
    body.resize(2423, '\0');
    return body;
}
std::string StorageItemReply(int result, const GrItemBuilder& item) {
    return B(result) + item.Bytes();
}

class ConsignmentTest : public PlayerStoreTest {
protected:
    void SetUp() override {
        PlayerStoreTest::SetUp();
        // The broker is built from the player class but with an NPC's type word in its key.
        const HalixID2 key(kBroker, 5);
        const D3DXVECTOR3 pos(1100, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
        broker.Setup(&key, "Broker", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&broker);
        market = CUIConsignmentSellMgr::Find();
        ASSERT_NE(market, nullptr);
        // NPC function 20 of the NPC menu.
        ASSERT_TRUE(OpenNpcServiceWindow(*windows, CUIConsignmentSellMgr::kWindowId, key, 0, true, false));
        ASSERT_TRUE(windows->IsWindowOpen(CUIConsignmentSellMgr::kWindowId));
        reg = market->GetRegisterPage();
        storage = market->GetStoragePage();
        search = market->GetSearchPage();
        // The market must come up on its search page. That page gets its goods from the web list,
        // so none of the recorded item messages is sent by opening.
        ASSERT_EQ(market->GetCurrentPage(), search) << "the market opens on its search page";
        EXPECT_TRUE(TakeSent().empty());
        // Showing the register page asks the server for the registrations. That request is left in
        // the send list for the test to take.
        market->ShowPage(CUIConsignmentRegisteItem::kWindowId);
        ASSERT_EQ(market->GetCurrentPage(), reg);
        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
    }
    void TearDown() override {
        boxes.reset();
        // The broker is a member of this class and is destroyed before the world of the base
        // class, so the graph has to let go of it here.
        world.graph.RemoveEntity(&broker);
        PlayerStoreTest::TearDown();
    }
    void DropOnRegisterSlot(HalixItem* item) {
        env.mouse.SetHeldItem(item);
        Over(*reg, CUIConsignmentRegisteItem::kRegisterSlot);
        // The hover goes to the page but the release goes to the market, which must pass it on to
        // the page being shown.
        market->OnLButtonUp();
        // Empties the hand even if the page refused the item, so the next click is not taken for
        // another drop.
        env.mouse.ResetHeld();
    }
    void ClickPage(CUIBase& page, int control) {
        Over(page, control);
        market->OnLButtonDown();
        market->OnLButtonUp();
    }

    CPlayer broker;
    CUIConsignmentSellMgr* market = nullptr;
    CUIConsignmentRegisteItem* reg = nullptr;
    // The list service serving a saved page of these results; the web search on it.
    void ServeResults(const std::vector<testsupport::ConsignRowFields>& rows, int32_t total, int32_t pages) {
        std::vector<std::string> cells;
        for (const auto& row : rows) cells.push_back(testsupport::ConsignRowText(row));
        // The handler takes copies of the rows and totals, because it answers requests long after
        // this function has returned.
        server.SetHandler([cells, total, pages](const testsupport::LoopbackHttpServer::Request&) {
            testsupport::LoopbackHttpServer::Response response;
            response.body = testsupport::ConsignListPage(cells, total, pages);
            return response;
        });
        web.Init(server.BaseUrl() + "/consignlist.asp");
    }
    // Frames until the search page's search has ended.
    bool FinishSearch() {
        // At most 500 rounds of 10 ms, about 5 seconds. The reply comes over a real local
        // connection, and the page takes it in during Update; a reply that never comes gives false
        // instead of a hang.
        for (int i = 0; i < 500 && search->IsSearchPending(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            market->Update(0.0f);
        }
        return !search->IsSearchPending();
    }

    CUIConsignmentStorage* storage = nullptr;
    CUIConsignmentSellSearch* search = nullptr;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    // Declared before the browser, so the browser is destroyed first and the server outlives any
    // request still running.
    testsupport::LoopbackHttpServer server;
    CConsignWebBrowser web;
};

// The market's place is every page's: the search page moves with the others.
TEST_F(ConsignmentTest, AllThreePagesMoveWithTheMarket) {
    // Only the market is moved, with its size kept; the pages have to follow without being shown.
    market->SetRect(300, 170, market->m_Width, market->m_Height);
    for (CUIBase* page :
         {static_cast<CUIBase*>(search), static_cast<CUIBase*>(reg), static_cast<CUIBase*>(storage)}) {
        EXPECT_EQ(page->m_X, market->m_X);
        EXPECT_EQ(page->m_Y, market->m_Y);
    }
    // A fixed number, because comparing page and market alone would also pass if neither had
    // moved.
    EXPECT_EQ(search->m_X, 300);
}

TEST_F(ConsignmentTest, AnItemIsRegisteredWithItsPriceAndTheRegistrationsAreListed) {
    // This is the request that SetUp left behind when it switched to the register page.
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D19);
    // The single byte is the kind of list wanted: 201 for the registrations, while the storage
    // page uses 202.
    EXPECT_EQ(sent[0].body, B(201));
    FakeItemDisposer::Deliver(0x1D19, ConsignList(201, 0, 2,
                                                  {{GrItemBuilder(kSword, 801), 125, 1000},
                                                   {GrItemBuilder(kPotion, 802), -5, 20}}));
    EXPECT_EQ(reg->GetRegisteredCount(), 2);
    ASSERT_NE(reg->GetListing(1), nullptr);
    EXPECT_EQ(reg->GetListing(1)->minutes, 0) << "a negative time shows as 0";
    // The times are written while drawing. 125 minutes give 2 hours and 5 minutes, and the entry
    // whose time was raised from -5 to 0 shows as run out.
    reg->Draw();
    EXPECT_EQ(Text(*reg, CUIConsignmentRegisteItem::kFirstRow + 1), "sword");
    EXPECT_EQ(Text(*reg, CUIConsignmentRegisteItem::kFirstRow + 4), "2h 5m");
    EXPECT_EQ(Text(*reg, CUIConsignmentRegisteItem::kFirstRow + 5 + 4), "overtime");

    HalixItem* sword = kit.Put(slots, kSword, 501, 1, 3);
    // Dropping reserves the item for the page but, unlike the register button later, marks no
    // request as waiting.
    DropOnRegisterSlot(sword);
    EXPECT_EQ(reg->GetRegisterItem(), sword);
    EXPECT_TRUE(sword->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending()) << "nothing is sent until the price is confirmed";

    // No price: text 2516 and a fee of 1; the fee is 5 %, truncated.
    ClickPage(*reg, CUIConsignmentRegisteItem::kRegisterButton);
    EXPECT_EQ(LastLine(), "T2516");
    EXPECT_TRUE(TakeSent().empty());
    reg->Draw();
    EXPECT_EQ(reg->GetFee(), 1);
    // 5 % of 19 is 0.95, which truncates to 0 and is raised to the least fee of 1. 5 % of 1000001
    // is 50000.05 and stays at 50000.
    for (auto [price, fee] : {std::pair<int64_t, int64_t>{19, 1}, {100, 5}, {1000001, 50000}})
        EXPECT_EQ(CUIConsignmentRegisteItem::FeeFor(price), fee) << price;

    TypeInto(*reg, CUIConsignmentRegisteItem::kPriceEdit, "1000001");
    ClickPage(*reg, CUIConsignmentRegisteItem::kRegisterButton);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D1A);
    // The item's type and id, its bag and place, and the price; the fee is not part of the
    // message.
    EXPECT_EQ(sent[0].body, Le32(kSword) + Le32(501) + B(1) + B(3) + Le64(1000001));
    EXPECT_TRUE(slots.IsRequestPending());
    // The bytes behind the result are filler that names no real item, so the page must remove the
    // item it remembered itself.
    FakeItemDisposer::Deliver(0x1D1A, B(0) + std::string(17, '\x44'));
    EXPECT_EQ(slots.GetItem(1, 3), nullptr);
    EXPECT_EQ(reg->GetRegisterItem(), nullptr);
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(LastLine(), "T90001");
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    // The new registration is not added locally; the page asks the server for the whole list
    // again.
    EXPECT_EQ(sent[0].body, B(201)) << "the list again";
}

TEST_F(ConsignmentTest, FailuresAndCancelsEndOnlyThePagesOwnRequest) {
    FakeItemDisposer::Deliver(0x1D19, ConsignList(201, 0, 1, {{GrItemBuilder(kSword, 801), 60, 1000}}));
    HalixItem* potion = kit.Put(slots, kPotion, 502, 1, 4);
    DropOnRegisterSlot(potion);
    TypeInto(*reg, CUIConsignmentRegisteItem::kPriceEdit, "50");
    ClickPage(*reg, CUIConsignmentRegisteItem::kRegisterButton);
    // A failed registration must undo all the page holds: the item is released, the register slot
    // emptied and the request ended, so another item can be tried.
    FakeItemDisposer::Deliver(0x1D1A, B(7) + std::string(17, '\0'));
    EXPECT_EQ(chat->lines.at(chat->lines.size() - 1), "T2500");
    EXPECT_EQ(sound->voices.back(), "SystemVoice\\sys_voice23.wav");
    EXPECT_FALSE(potion->IsInUse());
    EXPECT_EQ(reg->GetRegisterItem(), nullptr);
    EXPECT_FALSE(slots.IsRequestPending());

    // Another window's request: the page's list clearing and a stray cancel reply leave it waiting.
    const uint8_t other = 0;
    // Starts a request that belongs to the own shop. There is one waiting mark for all windows, so
    // a page may clear it only for a request it sent itself.
    ASSERT_TRUE(slots.SendPlainRequest(0x1D0B, &other, 1));
    FakeItemDisposer::Deliver(0x1D1B, B(0) + std::string(8, '\0'));
    FakeItemDisposer::Deliver(0x1D19, ConsignList(201, 0, 1, {{GrItemBuilder(kSword, 801), 60, 1000}}));
    EXPECT_TRUE(slots.IsRequestPending());
    ClickPage(*reg, CUIConsignmentRegisteItem::kFirstRow);
    // Drops what was sent so far, so that the refused cancel can be seen to add nothing.
    TakeSent();
    ClickPage(*reg, CUIConsignmentRegisteItem::kCancelButton);
    EXPECT_TRUE(TakeSent().empty()) << "refused while another request waits";
    // Ends the foreign request by hand, since no reply to it is delivered; from here on the page
    // may send its own.
    slots.ReleaseRequest();

    ClickPage(*reg, CUIConsignmentRegisteItem::kCancelButton);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D1B);
    // A registration is cancelled by the item's type and id, not by its row.
    EXPECT_EQ(sent[0].body, Le32(kSword) + Le32(801));
    FakeItemDisposer::Deliver(0x1D1B, B(0) + std::string(8, '\0'));
    EXPECT_EQ(LastLine(), "swordT2506");
    // The row is emptied from the page's own memory of what it cancelled, as the reply names no
    // item.
    EXPECT_EQ(reg->GetListing(0), nullptr);
    EXPECT_FALSE(slots.IsRequestPending());
}

TEST_F(ConsignmentTest, StorageTakesEverythingOneByOneAndWithdrawsTheMoney) {
    market->ShowPage(CUIConsignmentStorage::kWindowId);
    ASSERT_EQ(market->GetCurrentPage(), storage);
    auto sent = TakeSent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().body, B(202));
    // A list of the other kind is refused while the storage page is shown.
    FakeItemDisposer::Deliver(0x1D19, ConsignList(201, 0, 1, {{GrItemBuilder(kSword, 801), 60, 1}}));
    // The reply is for the registrations, so it must not fill the storage page; it is answered
    // with a text instead.
    EXPECT_EQ(LastLine(), "T2517");
    EXPECT_EQ(storage->GetEntryCount(), 0);
    // The count byte claims 255: the page keeps its 36.
    FakeItemDisposer::Deliver(0x1D19, ConsignList(202, 5000, 255,
                                                  {{GrItemBuilder(kSword, 901), 1530, 0},
                                                   {GrItemBuilder(kPotion, 902).Stack(3), 1439, 0},
                                                   {GrItemBuilder(kSword, 903), 0, 0}}));
    // The zero entries count too, since the number is only limited to the 36 a body can hold.
    EXPECT_EQ(storage->GetEntryCount(), 36);
    EXPECT_EQ(storage->GetMoney(), 5000);
    // 1530 minutes are one day of 1440 and 90 more, which is 1 hour; the remaining 30 minutes are
    // dropped. 1439 is one minute short of a day and gives 0 days and 23 hours.
    EXPECT_EQ(CUIConsignmentStorage::TimeText(1530), "1T111002 1T600024");
    EXPECT_EQ(CUIConsignmentStorage::TimeText(1439), "0T111002 23T600024");
    FakeItemDisposer::Deliver(0x1D19, ConsignList(202, 5000, 3,
                                                  {{GrItemBuilder(kSword, 901), 1530, 0},
                                                   {GrItemBuilder(kPotion, 902).Stack(3), 1439, 0},
                                                   {GrItemBuilder(kSword, 903), 0, 0}}));
    ASSERT_EQ(storage->GetEntryCount(), 3);

    // Take all: last entry first, one request per reply, the list asked for again after the last.
    ClickPage(*storage, CUIConsignmentStorage::kTakeAllButton);
    std::vector<uint32_t> asked;
    for (int step = 0; step < 3; ++step) {
        // Exactly one request may be out at a time, because the next entry waits for the reply to
        // the one before.
        sent = TakeSent();
        ASSERT_EQ(sent.size(), 1u) << step;
        ASSERT_EQ(sent[0].id, 0x1D1D);
        // The id follows the 4-byte type, so its low bytes are at 4 and 5, enough for ids such as
        // 903 (0x387). The unsigned casts stop a byte above 127 from turning negative.
        asked.push_back(static_cast<uint8_t>(sent[0].body[4]) | static_cast<uint8_t>(sent[0].body[5]) << 8);
        const uint32_t id = asked.back();
        // Each reply gives its item a bag place of its own, 10, 11 and 12, so no item replaces the
        // one before.
        FakeItemDisposer::Deliver(0x1D1D, StorageItemReply(0, GrItemBuilder(id == 902 ? kPotion : kSword, id)
                                                                  .Inven(1)
                                                                  .Slot(static_cast<uint8_t>(10 + step))));
        // Lets the page go on to the next entry, whose request is looked for at the top of the
        // next round.
        market->Update(0.0f);
    }
    EXPECT_EQ(asked, (std::vector<uint32_t>{903, 902, 901}));
    ASSERT_NE(slots.FindItemByID(902), nullptr);
    EXPECT_EQ(storage->GetEntryCount(), 0);
    // The mark must be gone after the last entry, and the page then asks for its list again to
    // match the server.
    EXPECT_FALSE(storage->IsTakingAll());
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, B(202));

    // Withdrawing the money: the whole amount; success asks for the list with the money set to 0.
    FakeItemDisposer::Deliver(0x1D19, ConsignList(202, 5000, 0, {}));
    // There is no amount to enter: the button asks for all the money the last list reported.
    ClickPage(*storage, CUIConsignmentStorage::kWithdrawButton);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D1E);
    EXPECT_EQ(sent[0].body, Le64(5000));
    FakeItemDisposer::Deliver(0x1D1E, B(0));
    EXPECT_EQ(storage->GetMoney(), 0);
    // The amount is set to 0 at once, without waiting for the list that is requested here.
    EXPECT_EQ(TakeSent().at(0).body, B(202));
    // With no money and no entries both buttons refuse on the client, each with its own text.
    ClickPage(*storage, CUIConsignmentStorage::kWithdrawButton);
    EXPECT_EQ(LastLine(), "T2517");
    ClickPage(*storage, CUIConsignmentStorage::kTakeAllButton);
    EXPECT_EQ(LastLine(), "T2511");
    EXPECT_TRUE(TakeSent().empty());
}

// Every page shows the tooltip of the item whose icon is under the mouse, drawn by the page itself.
TEST_F(ConsignmentTest, EachPageShowsTheTooltipOfTheItemUnderTheMouse) {
    FakeItemDisposer::Deliver(0x1D19, ConsignList(201, 0, 2,
                                                  {{GrItemBuilder(kSword, 801), 125, 1000},
                                                   {GrItemBuilder(kPotion, 802), 60, 20}}));
    // The second row's icon is one stride further on; the first control of each row is the icon.
    Over(*reg, CUIConsignmentRegisteItem::kFirstRow + CUIConsignmentRegisteItem::kRowStride);
    reg->Draw();
    EXPECT_EQ(TooltipName(), "potion") << "the second registration";
    Over(*reg, CUIConsignmentRegisteItem::kRegisterSlot);
    reg->Draw();
    EXPECT_EQ(TooltipName(), "") << "an empty register slot";
    // The drop leaves the item in the register slot, where it now has a tooltip even though
    // nothing has been sent.
    DropOnRegisterSlot(kit.Put(slots, kSword, 501, 1, 3));
    Over(*reg, CUIConsignmentRegisteItem::kRegisterSlot);
    reg->Draw();
    EXPECT_EQ(TooltipName(), "sword") << "the item waiting for its price";
    Over(*reg, CUIConsignmentRegisteItem::kPriceEdit);
    reg->Draw();
    EXPECT_EQ(TooltipName(), "");

    market->ShowPage(CUIConsignmentStorage::kWindowId);
    FakeItemDisposer::Deliver(
        0x1D19,
        ConsignList(202, 0, 2, {{GrItemBuilder(kSword, 901), 60, 0}, {GrItemBuilder(kPotion, 902), 60, 0}}));
    // Two controls belong to each entry, so + 2 is the icon of the second and + 4 that of the
    // third, which the list does not fill.
    Over(*storage, CUIConsignmentStorage::kFirstEntry + 2);
    storage->Draw();
    EXPECT_EQ(TooltipName(), "potion");
    Over(*storage, CUIConsignmentStorage::kFirstEntry + 4);
    storage->Draw();
    EXPECT_EQ(TooltipName(), "") << "no third entry";
}

TEST_F(ConsignmentTest, TheSearchPagesTooltipGivesWayToItsQuestion) {
    testsupport::ConsignRowFields sword;
    sword.seller = "Cid";
    sword.sellerId = 4242;
    sword.itemId = 951;
    sword.itemType = kSword;
    sword.price = 1000;
    sword.minutes = 125;
    ServeResults({sword}, 1, 1);
    market->ShowPage(CUIConsignmentSellSearch::kWindowId);
    TypeInto(*search, CUIConsignmentSellSearch::kNameEdit, "sword");
    ClickPage(*search, CUIConsignmentSellSearch::kSearchButton);
    // The results arrive over a later frame, so there is no row to point at until the search has
    // ended.
    ASSERT_TRUE(FinishSearch());
    Over(*search, CUIConsignmentSellSearch::kFirstRow);
    search->Draw();
    EXPECT_EQ(TooltipName(), "sword");
    // The row is selected first because the buy button acts on the selected listing; here it only
    // opens the question.
    ClickPage(*search, CUIConsignmentSellSearch::kFirstRow);
    ClickPage(*search, CUIConsignmentSellSearch::kBuyButton);
    ASSERT_TRUE(search->IsConfirmShown());
    // The mouse is back over the same icon that gave a tooltip before, so the open question is the
    // only difference.
    Over(*search, CUIConsignmentSellSearch::kFirstRow);
    search->Draw();
    EXPECT_EQ(TooltipName(), "") << "the open question is drawn instead";
}

TEST_F(ConsignmentTest, TheMarketStaysWhereItWasMoved) {
    EXPECT_EQ(reg->m_X, market->m_X) << "every page stands where the market does";
    // Moves the market away from where its layout put it; reopening must keep this place and not
    // go back to the first one.
    market->SetRect(40, 30, market->m_Width, market->m_Height);
    windows->CloseWindowById(CUIConsignmentSellMgr::kWindowId);
    ASSERT_TRUE(
        OpenNpcServiceWindow(*windows, CUIConsignmentSellMgr::kWindowId, broker.GetID(), 0, true, false));
    EXPECT_EQ(market->m_X, 40);
    EXPECT_EQ(search->m_Y, 30);
}

TEST_F(ConsignmentTest, AFailureStopsTakingAllAndLeavingTheBrokerClosesTheMarket) {
    market->ShowPage(CUIConsignmentStorage::kWindowId);
    FakeItemDisposer::Deliver(
        0x1D19,
        ConsignList(202, 0, 2, {{GrItemBuilder(kSword, 901), 10, 0}, {GrItemBuilder(kSword, 902), 10, 0}}));
    TakeSent();
    ClickPage(*storage, CUIConsignmentStorage::kTakeAllButton);
    ASSERT_EQ(TakeSent().size(), 1u);
    // Entry 902 is asked for first, since taking runs from the last entry to the first. Its
    // failure prints two texts and ends the run, so 901 is not requested.
    FakeItemDisposer::Deliver(0x1D1D, StorageItemReply(12, GrItemBuilder(kSword, 902)));
    EXPECT_FALSE(storage->IsTakingAll());
    EXPECT_EQ(chat->lines.at(chat->lines.size() - 2), "T2509");
    EXPECT_EQ(LastLine(), "T2510");
    EXPECT_FALSE(slots.IsRequestPending());
    // A further frame would send the next request if the run were still on.
    market->Update(0.0f);
    EXPECT_TRUE(TakeSent().empty());

    broker.SetPosition(D3DXVECTOR3(1000, 0, 2001));
    market->Update(0.0f);
    // As with the shops, the distance check asks for the close and the manager performs it here.
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUIConsignmentSellMgr::kWindowId));
    EXPECT_EQ(storage->GetEntryCount(), 0) << "closing clears the page";
}

TEST_F(ConsignmentTest, TheSearchPageFindsGoodsOnTheListServiceAndBuysOneAfterItsQuestion) {
    testsupport::ConsignRowFields sword, mine;
    sword.seller = "Cid";
    sword.sellerId = 4242;
    sword.itemId = 951;
    sword.itemType = kSword;
    sword.price = 1000;
    sword.minutes = 125;
    sword.attribute5 = 0x123;  // only the low 8 bits reach the item
    sword.attribute11 = 4;
    mine = sword;
    mine.sellerId = kMe;
    mine.itemId = 952;
    // Two rows are served, but the page is told of 45 goods on 2 pages, so what it shows of the
    // totals must come from the reply and not from the rows.
    ServeResults({sword, mine}, 45, 2);

    market->ShowPage(CUIConsignmentSellSearch::kWindowId);
    TakeSent();
    TypeInto(*search, CUIConsignmentSellSearch::kNameEdit, "sword");
    ClickPage(*search, CUIConsignmentSellSearch::kSearchButton);
    // The search runs in the background: pressing the button only starts it, and the rows appear
    // after later frames.
    ASSERT_TRUE(search->IsSearchPending());
    ASSERT_TRUE(FinishSearch());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Query(), "worldid=0&Page=1&name=sword");
    EXPECT_EQ(search->CountRows(), 2);
    // The first page covers numbers 1 to 30 of 45, by the size of a page and not by the two rows
    // received.
    EXPECT_EQ(Text(*search, CUIConsignmentSellSearch::kPageText), "1/2  (1~30/45)");
    search->Draw();
    // 0x123 keeps its low 8 bits, 0x23, and the level is shown as the decimal number 35.
    EXPECT_EQ(Text(*search, CUIConsignmentSellSearch::kFirstRow + 2), "35");
    EXPECT_EQ(Text(*search, CUIConsignmentSellSearch::kFirstRow + 3), "Cid");
    EXPECT_EQ(Text(*search, CUIConsignmentSellSearch::kFirstRow + 5), "2h 5m");
    ASSERT_NE(search->GetListing(0), nullptr);
    const HalixItem* listed = search->GetListing(0)->item.get();
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->GetAttribute(kItemAttrLevel), 0x23);
    EXPECT_EQ(listed->GetAttribute(kItemAttrRank), 4);

    // One's own goods are refused; the others are bought after the question, with the listing's fields.
    ClickPage(*search, CUIConsignmentSellSearch::kFirstRow + 6);
    // A row is six controls, so + 6 is the second row, whose seller is the local player. The
    // purchase is refused before any question.
    ClickPage(*search, CUIConsignmentSellSearch::kBuyButton);
    EXPECT_EQ(LastLine(), "T2502");
    EXPECT_FALSE(search->IsConfirmShown());
    ClickPage(*search, CUIConsignmentSellSearch::kFirstRow);
    ClickPage(*search, CUIConsignmentSellSearch::kBuyButton);
    ASSERT_TRUE(search->IsConfirmShown());
    EXPECT_TRUE(TakeSent().empty());
    CUIChildDlg* question = search->GetConfirmDialog();
    const CUIControlBase* ok = question->GetControl(0);
    ASSERT_NE(ok, nullptr);
    // The button found in the first question is used again for the later one, so the dialog's
    // controls have to stay in place between the two.
    auto answerOk = [&] {
        MoveMouse(ok->m_X + ok->m_Width / 2, ok->m_Y + ok->m_Height / 2);
        market->OnMouseMove();
        market->OnLButtonDown();
        market->OnLButtonUp();
    };
    {
        // A purchase that cannot go out is reported and told; the question can be asked again.
        testsupport::BugReportCapture reports;
        // Makes the next send fail. The report is captured only within this block, so the purchase
        // that succeeds afterwards is not part of it.
        items->FailSends(1);
        answerOk();
        EXPECT_FALSE(search->IsConfirmShown());
        EXPECT_TRUE(TakeSent().empty());
        EXPECT_EQ(LastLine(), "T2503");
        const auto sentReports = reports.Reports();
        ASSERT_EQ(sentReports.size(), 1u);
        EXPECT_EQ(sentReports[0].subject, "UIConsignmentSellSearch::TryBuyItem");
        EXPECT_EQ(sentReports[0].body, "item Add:951, Name:sword");
    }
    // The failed attempt must have kept the selection and left no request waiting, or this press
    // would not bring up the question again.
    ClickPage(*search, CUIConsignmentSellSearch::kBuyButton);
    ASSERT_TRUE(search->IsConfirmShown());
    answerOk();
    EXPECT_FALSE(search->IsConfirmShown());
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D1C);
    // The last 10 bytes belong to a coupon, its type, id, bag and place, and are zero when none is
    // used.
    EXPECT_EQ(sent[0].body, Le32(kSword) + Le32(951) + Le32(4242) + Le64(1000) + std::string(10, '\0'));

    // The purchase: the item's name, the money, the listing gone, the page searched again.
    FakeItemDisposer::Deliver(0x1D1C, B(0) + std::string(18, '\0') + Le64(0) + Le64(4000));
    EXPECT_EQ(chat->lines.back(), "swordT4001");
    EXPECT_EQ(chat->kinds.back(), 12);
    // The last 8 bytes of the reply are the money that is left, taken over as a total.
    EXPECT_EQ(me.GetStats()->m_Money, 4000u);
    EXPECT_EQ(search->GetListing(0), nullptr);
    const CUIMsgBox* bought = CUIMsgBoxMgr::GetInstance()->FindBoxByKind(9);
    ASSERT_NE(bought, nullptr) << "the purchase is confirmed in a box";
    EXPECT_GE(bought->GetLines().size(), 2u);
    // The page searches again by itself after a purchase; that search must end before the next
    // press is made.
    ASSERT_TRUE(FinishSearch());
    EXPECT_EQ(server.Requests().size(), 2u);

    // Paging: next goes past the total, previous stops at 1.
    ClickPage(*search, CUIConsignmentSellSearch::kNextPage);
    ASSERT_TRUE(FinishSearch());
    EXPECT_EQ(server.Requests().back().Query(), "worldid=0&Page=2&name=sword");
    // The first press goes from page 2 back to 1, and the second must stay at 1 without reaching
    // 0.
    for (int i = 0; i < 2; ++i) {
        ClickPage(*search, CUIConsignmentSellSearch::kPreviousPage);
        ASSERT_TRUE(FinishSearch());
    }
    EXPECT_EQ(search->GetPage(), 1);
    FakeItemDisposer::Deliver(0x1D1C, B(94) + std::string(34, '\0'));
    EXPECT_EQ(LastLine(), "T3451");
}

TEST_F(ConsignmentTest, ACouponGoesWithThePurchaseAndIsFreedWhenTheReplyDoesNotUseIt) {
    testsupport::ScopedFeatures couponButton{{175, 1}};
    // The layout is written only now, which is early enough because the coupon dialog is not
    // created before its button is pressed.
    env.dir.Write("bitmaps/interface4/UI/Discount.ui",
                  fixtures::WriteUiLayout(testsupport::DiscountLayout()));
    constexpr uint32_t kCoupon = 0x2C0001;
    kit.AddScript(kCoupon, 36, {{10, 5}}, "coupon");
    testsupport::ConsignRowFields sword;
    sword.sellerId = 4242;
    sword.itemId = 951;
    sword.itemType = kSword;
    sword.price = 1000;
    ServeResults({sword}, 1, 1);
    market->ShowPage(CUIConsignmentSellSearch::kWindowId);
    ClickPage(*search, CUIConsignmentSellSearch::kSearchButton);
    ASSERT_TRUE(FinishSearch());
    TakeSent();

    ClickPage(*search, CUIConsignmentSellSearch::kFirstRow);
    ClickPage(*search, CUIConsignmentSellSearch::kCouponButton);
    CUIDisCount* box = search->GetDiscountDialog();
    ASSERT_NE(box, nullptr);
    // Works on whichever dialog box points to at the time, so it follows the later reassignments.
    // With a null item it is a plain click, which is how the confirm button is pressed.
    const auto dropOnBox = [&](HalixItem* item, int control) {
        const CUIControlBase* c = box->GetControl(control);
        env.mouse.SetHeldItem(item);
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        market->OnMouseMove();
        market->OnLButtonDown();
        market->OnLButtonUp();
        env.mouse.ResetHeld();
    };
    HalixItem* potion = kit.Put(slots, kPotion, 61, 1, 5);
    // An item that is not a coupon is refused with a text and must not be left marked as in use.
    dropOnBox(potion, CUIDisCount::kCouponSlot);
    EXPECT_EQ(LastLine(), "T2501");
    EXPECT_FALSE(potion->IsInUse());
    HalixItem* coupon = kit.Put(slots, kCoupon, 62, 1, 6);
    dropOnBox(coupon, CUIDisCount::kCouponSlot);
    EXPECT_TRUE(coupon->IsInUse());
    EXPECT_EQ(search->GetCoupon(), coupon->GetID());

    // Confirming in this dialog sends the purchase at once, without the question the buy button
    // asks.
    dropOnBox(nullptr, CUIDisCount::kConfirm);
    EXPECT_EQ(search->GetDiscountDialog(), nullptr);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D1C);
    EXPECT_EQ(sent[0].body,
              Le32(kSword) + Le32(951) + Le32(4242) + Le64(1000) + Le32(kCoupon) + Le32(62) + B(1) + B(6));
    // Closing the dialog must not release the coupon, as its purchase is still waiting for a
    // reply.
    EXPECT_TRUE(coupon->IsInUse()) << "attached to the purchase";
    // The purchase went through without the coupon: it is free again, and kept.
    FakeItemDisposer::Deliver(0x1D1C, B(0) + std::string(18, '\0') + Le64(0) + Le64(4000));
    // The reply's coupon id is 0, so the coupon was not used: the mark goes away and the item
    // stays in its bag.
    EXPECT_FALSE(coupon->IsInUse());
    EXPECT_EQ(slots.FindItemByID(62), coupon);
    // The list is being searched again and the old row is gone, so the next selection has to wait
    // for the new results.
    ASSERT_TRUE(FinishSearch());

    // A failed purchase frees its coupon as well; one the reply names is used up.
    ClickPage(*search, CUIConsignmentSellSearch::kFirstRow);
    ClickPage(*search, CUIConsignmentSellSearch::kCouponButton);
    box = search->GetDiscountDialog();
    ASSERT_NE(box, nullptr);
    dropOnBox(coupon, CUIDisCount::kCouponSlot);
    dropOnBox(nullptr, CUIDisCount::kConfirm);
    // All bytes behind the failure code are zero, so this reply names no coupon and the coupon can
    // be tried again.
    FakeItemDisposer::Deliver(0x1D1C, B(3) + std::string(34, '\0'));
    EXPECT_EQ(LastLine(), "T2503");
    EXPECT_FALSE(coupon->IsInUse());
    ASSERT_TRUE(FinishSearch());
    ClickPage(*search, CUIConsignmentSellSearch::kFirstRow);
    ClickPage(*search, CUIConsignmentSellSearch::kCouponButton);
    box = search->GetDiscountDialog();
    ASSERT_NE(box, nullptr);
    dropOnBox(coupon, CUIDisCount::kCouponSlot);
    dropOnBox(nullptr, CUIDisCount::kConfirm);
    // The coupon id lies behind the result and 12 more bytes, followed by 2 bytes and the two
    // amounts; 1 + 18 + 16 is the usual 35 bytes.
    FakeItemDisposer::Deliver(
        0x1D1C, B(0) + std::string(12, '\0') + Le32(62) + std::string(2, '\0') + Le64(900) + Le64(3100));
    EXPECT_EQ(slots.FindItemByID(62), nullptr);
}

// The wheel scrolls the category tree while the mouse is over it, else the results.
TEST_F(ConsignmentTest, TheWheelScrollsTheTreeUnderTheMouseElseTheResults) {
    // Twelve results, so that the result list has enough rows to be scrolled three places.
    std::vector<testsupport::ConsignRowFields> rows(12);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].sellerId = 4242;
        rows[i].itemId = 960 + static_cast<uint32_t>(i);
        rows[i].itemType = kSword;
        rows[i].price = 10;
    }
    ServeResults(rows, 12, 1);
    market->ShowPage(CUIConsignmentSellSearch::kWindowId);
    ClickPage(*search, CUIConsignmentSellSearch::kSearchButton);
    ASSERT_TRUE(FinishSearch());
    ASSERT_EQ(search->CountRows(), 12);
    auto* tree = dynamic_cast<CUIControlTree*>(search->GetControl(CUIConsignmentSellSearch::kKindTree));
    auto* results =
        dynamic_cast<CUIControlScrollBar*>(search->GetControl(CUIConsignmentSellSearch::kScrollBar));
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->m_pScrollBar, nullptr);
    ASSERT_NE(results, nullptr);
    // The tree must be able to move two places, or its position would be limited and the check
    // below would say nothing.
    ASSERT_GE(tree->m_pScrollBar->m_MaxPosition, 2) << "the categories fill more than the tree's rows";

    Over(*search, CUIConsignmentSellSearch::kKindTree);
    // A negative turn scrolls down, one place for each step; only the bar of the part under the
    // mouse may move.
    EXPECT_TRUE(market->OnMouseWheel(-2));
    EXPECT_EQ(tree->m_pScrollBar->m_Position, 2);
    EXPECT_EQ(results->m_Position, 0);

    Over(*search, CUIConsignmentSellSearch::kFirstRow);
    EXPECT_TRUE(market->OnMouseWheel(-3));
    EXPECT_EQ(results->m_Position, 3);
    // The tree keeps the position from the first turn, so the second turn went to the results
    // alone.
    EXPECT_EQ(tree->m_pScrollBar->m_Position, 2);
}

}  // namespace
}  // namespace playerstore
