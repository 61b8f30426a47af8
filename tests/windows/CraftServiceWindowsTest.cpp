// The loot box, extraction, reinforce, processing and steal windows as the client builds them: the
// program's window classes, NPC functions and message readers over the local bags, a recording
// dispatcher for the requests and replies fed through the catalogue's read functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "InteractionWiringReset.h"
#include "entity/CPlayer.h"
#include "fixtures/CraftTableWriter.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/LootMessageBuilders.h"
#include "item/CraftSystemMgr.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/win32/Crt.h"
#include "shell/CompositionRoot.h"
#include "skill/SkillWindowHooks.h"
#include "support/CraftServiceLayouts.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/QuickSlotLayouts.h"
#include "support/RecordingServices.h"
#include "support/SampleFiles.h"
#include "support/ScopedFeatures.h"
#include "tables/CReservedDefTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "windows/craft/CUIBootyMgr.h"
#include "windows/craft/CUIEquipMentReinforce.h"
#include "windows/craft/CUIEquipmentExtraction.h"
#include "windows/craft/CUIProcessingInfo.h"
#include "windows/craft/CUIProcessingList.h"
#include "windows/craft/CUIRobber.h"
#include "windows/hud/CUIEffectMgr.h"
#include "windows/hud/CUIGauge.h"
#include "windows/npc/CUINpcMenu.h"

namespace craftservicetest {
namespace {

using testsupport::FakeItemDisposer;
using testsupport::GrItemBuilder;
using testsupport::LootEntryFields;

// SetUp registers an item script for each of these types except kRecipe, which exists only as a
// row of the recipe file that CraftTablesTest writes. A new type needs its own AddScript call
// before a window can judge its kind or attributes.
constexpr uint32_t kRing = 0x280031;    // loot and extraction results
constexpr uint32_t kBlade = 0x280032;   // kind 1, grade 17: a reinforceable weapon
constexpr uint32_t kMail = 0x280033;    // kind 95
constexpr uint32_t kBoost = 0x280034;   // booster, attribute 120 = 1, 126 = 2
constexpr uint32_t kSide = 0x280035;    // kind 161, attribute 121 = 3
constexpr uint32_t kOre = 0x280036;     // a processing material
constexpr uint32_t kIngot = 0x280037;   // the processing product
constexpr uint32_t kRecipe = 0x280038;  // the processing recipe
// Both keys share the type 0x30000 and differ only in the id, 77 against 5. Replies that name a
// player carry just the id, so the two ids must stay different.
const HalixID2 kNpc(0x30000, 77);
const HalixID2 kMe(0x30000, 5);

// Expected request bodies are put together from this, low byte first: 0x280032 gives the bytes 32
// 00 28 00. The braces build the string from four characters, so zero bytes are kept, where a C
// string would end at the first one.
std::string Le32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}

// The fixture holds the bag, the world and both entities as plain members and the window set, chat
// and dispatcher as pointers. The pointers let TearDown end those three in a chosen order while
// the plain members they may refer to still exist.
class CraftServiceTest : public uitest::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        const std::string folder = env.dir.Path();
        // The layout files have to be on disk before the window manager further down is made,
        // since the windows take their controls from them.
        testsupport::WriteCraftServiceLayouts(folder, true, 110);
        const std::string ui = folder + "/bitmaps/interface4/UI";
        testsupport::WriteSampleFile(ui + "/Center_Bar_Collate.ui",
                                     fixtures::WriteUiLayout(testsupport::GaugeLayout()));
        testsupport::WriteSampleFile(ui + "/UIEffect_2.ui",
                                     fixtures::WriteUiLayout(testsupport::RollingResultLayout(60)));
        // The arguments are type, kind, attribute pairs and name. The name is what chat lines show
        // in brackets, as in "[ring] T1500", and the kind and attributes decide which slot of the
        // craft windows accepts the item.
        kit.AddScript(kRing, 30, {}, "ring");
        kit.AddScript(kBlade, 1, {{1, 17}, {121, 2}}, "blade");
        kit.AddScript(kMail, 95, {{1, 17}}, "mail");
        kit.AddScript(kBoost, 160, {{120, 1}, {126, 2}}, "boost");
        kit.AddScript(kSide, 161, {{121, 3}}, "side");
        kit.AddScript(kOre, 40, {{10, 20}}, "ore");
        kit.AddScript(kIngot, 40, {}, "ingot");
        // The message readers and window hooks reach the bag through the local pointer, not
        // through this fixture, so it has to be set before anything is delivered. TearDown clears
        // it again because the bag dies with the fixture.
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);

        // Window classes and slot hooks are shared by the whole process, so what an earlier test
        // left is cleared before the wiring fills them. The manager is made only after that
        // wiring.
        CUIWindowMgr::ClearWindowClasses();
        GetItemSlotHooks() = ItemSlotHooks{};
        InstallItemWiring();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        items = std::make_unique<FakeItemDisposer>();
        // Reader functions are also shared by the process: emptied first, then installed, so that
        // Deliver reaches exactly the program's own readers.
        ResetMessageFunctions();
        InstallMessageReaders();
        windows = std::make_unique<CUIWindowMgr>();
        // Made after the window set because it takes the place of that set's chat and hands it
        // back when it goes.
        chat = std::make_unique<testsupport::RecordingChat>();

        // The player stands at x = 1000 and the box at x = 1300, so they are 300 apart. That is
        // inside the 1000 units at which the NPC windows close, and the distance tests move only
        // the box.
        const D3DXVECTOR3 position(1000, 0, 1000), rotation(0, 0, 0), scale(1, 1, 1);
        player.Setup(&kMe, "me", &position, &rotation, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&player);
        world.graph.SetLocalPlayerKey(kMe);
        const D3DXVECTOR3 near(1300, 0, 1000);
        npc.Setup(&kNpc, "box", &near, &rotation, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&npc);
    }
    void TearDown() override {
        env.mouse.ResetHeld();
        // The recording chat goes first: it puts back the chat of the window set, which the windows then take
        // with them.
        chat.reset();
        windows.reset();
        // The graph was given the addresses of both entities. As members declared after the world
        // they are destroyed before it, so they must be taken out here or the graph would still
        // point at dead objects.
        world.graph.RemoveEntity(&npc);
        world.graph.RemoveEntity(&player);
        world.graph.SetLocalPlayerKey(HalixID2());
        items.reset();
        // These hooks are static too. An empty set keeps the next test from calling functions that
        // belong to the windows just destroyed.
        CUINpcMenu::Hooks() = CUINpcMenuHooks{};
        GetSkillWindowHooks().transformWindow = nullptr;
        interactiontest::ResetInteractionWiring();
        ClearNpcServiceWindows();
        HalixItemSlotManager::SetLocal(nullptr);
        ResetMessageFunctions();
        EditFixture::TearDown();
    }

    // Swaps the list out, so each call returns only what was sent since the call before. A test
    // that does not care about earlier requests must still call it once, or they are counted in
    // its next check.
    std::vector<FakeItemDisposer::Sent> TakeSent() {
        std::vector<FakeItemDisposer::Sent> out;
        out.swap(items->sent);
        return out;
    }
    // The placeholder keeps back() off an empty vector when nothing has been said yet, and makes
    // the failure message readable.
    std::string LastLine() const { return chat->lines.empty() ? "(none)" : chat->lines.back(); }
    void Over(CUIBase& window, int control) {
        // Control positions are used as screen coordinates, so the mouse goes to the control's
        // middle. A failed ASSERT leaves only this helper, not the test, and the click that
        // follows would then land wherever the mouse was before.
        const CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr) << control;
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        window.OnMouseMove();
    }
    // A click through the window as the window manager routes it (the loot pages through their manager).
    void Click(CUIBase& target, int control, CUIBase* via = nullptr) {
        Over(target, control);
        // The position comes from the target's control, but press and release go to the other
        // window if one is given. A loot page is clicked this way: its control, its manager's
        // handlers.
        CUIBase& window = via ? *via : target;
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    void Drop(CUIBase& window, HalixItem* item, int control) {
        // Only the release is sent, since a drag begins elsewhere. The held item is cleared
        // afterwards whether or not the window took it, so a refused drop does not leak into the
        // next click.
        env.mouse.SetHeldItem(item);
        Over(window, control);
        window.OnLButtonUp();
        env.mouse.ResetHeld();
    }
    void Deliver(uint16_t id, const std::string& body) { FakeItemDisposer::Deliver(id, body); }
    // Frames of a tenth of a second, updated and drawn as the window manager would, until it closes.
    void RunReinforce(CUIEquipMentReinforce& window, int frames) {
        // Closing is only requested inside Update and carried out by ProcessCloseRequests, so it
        // is called in every frame and the loop ends in the frame the window shuts. The frame
        // count is a limit: 200 frames are 20 seconds.
        for (int i = 0; i < frames && windows->IsWindowOpen(CUIEquipMentReinforce::kWindowId); ++i) {
            window.Update(0.1f);
            window.Draw();
            windows->ProcessCloseRequests();
        }
    }
    // Tests that expect the item to land in the bag give a place, as RingRecord(61, 1, 21) for bag
    // 1, slot 21. The loot lists leave the defaults, as their items are not in a bag yet.
    std::string RingRecord(uint32_t id, int inven = 255, int slot = 255) {
        return GrItemBuilder(kRing, id)
            .Inven(static_cast<uint8_t>(inven))
            .Slot(static_cast<uint8_t>(slot))
            .Bytes();
    }

    // Declared first, so the switches are set before the other members are built and stay in force
    // until those are gone.
    testsupport::ScopedFeatures features{{146, 1}, {193, 1}, {179, 1}, {150, 1}};
    itemtest::ItemTestKit kit;
    // Each id listed gets the text "T" and its number, which is why the tests expect lines such as
    // "T2518". A test that looks for another line must add its id here.
    itemtest::ScopedTexts texts{1102, 1500, 2518, 3701, 3703, 3704, 3706, 3707, 3708, 3712, 3713,
                                3714, 3715, 6526, 6548, 6551, 6552, 6553, 6554, 3610, 3611, 3612};
    HalixItemSlotManager slots;
    testsupport::FlatEntityWorld world;
    CPlayer player;
    CPlayer npc;
    std::unique_ptr<FakeItemDisposer> items;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
};

// ---- loot ----

TEST_F(CraftServiceTest, LootRepliesAreReadAtTheirOffsetsAndCountsBeyondTheSlotsAreCut) {
    LootEntryFields entry;
    entry.ids[0] = -7;
    entry.texts[0] = "name a";
    entry.texts[1] = std::string(21, 'x');  // fills the field, no terminator
    entry.texts[3] = "guild b";
    entry.time1 = 86400;
    entry.state = 2;
    entry.item = RingRecord(41);
    // After the leading 0 come the page 2, the list 1, the page count 5 and the named count 200.
    // Only one entry is really filled in.
    const std::string list = testsupport::LootListBytes(0, 2, 1, 5, 200, {entry});
    LootListReply reply;
    ASSERT_TRUE(ReadLootListReply(reinterpret_cast<const uint8_t*>(list.data()), list.size(), reply));
    EXPECT_EQ(reply.page, 2);
    EXPECT_EQ(reply.pageCount, 5);
    EXPECT_EQ(reply.count, LootListReply::kEntries) << "200 entries named, six fit";
    EXPECT_EQ(reply.entries[0].ids[0], -7);
    EXPECT_EQ(reply.entries[0].texts[0], "name a");
    EXPECT_EQ(reply.entries[0].texts[1], std::string(21, 'x'));
    EXPECT_EQ(reply.entries[0].texts[3], "guild b");
    EXPECT_EQ(reply.entries[0].time1, 86400);
    EXPECT_EQ(reply.entries[0].state, 2);
    EXPECT_EQ(reply.entries[0].item.type, kRing);
    EXPECT_EQ(reply.entries[0].item.id, 41u);
    // One byte less than the full body is refused as a whole, although the bytes cut off belong to
    // entries that were never filled. The size is checked against the fixed layout, not against
    // the count.
    EXPECT_FALSE(ReadLootListReply(reinterpret_cast<const uint8_t*>(list.data()), list.size() - 1, reply));

    // The count named is 11 and is cut to kRecords. The money of -3,000,000,000 does not fit in 32
    // bits, so it comes back unchanged only if it is read as a signed 64-bit value.
    const std::string records =
        testsupport::LootRecordBytes(0, 1, 1, 11, {{0xBEEF, kRing, 9, 5, 100, 200, -3000000000LL}});
    LootRecordReply recordReply;
    ASSERT_TRUE(
        ReadLootRecordReply(reinterpret_cast<const uint8_t*>(records.data()), records.size(), recordReply));
    EXPECT_EQ(recordReply.count, LootRecordReply::kRecords);
    EXPECT_EQ(recordReply.records[0].key, 0xBEEFu);
    EXPECT_EQ(recordReply.records[0].itemType, static_cast<int32_t>(kRing));
    EXPECT_EQ(recordReply.records[0].playerId, 5u);
    EXPECT_EQ(recordReply.records[0].time2, 200);
    EXPECT_EQ(recordReply.records[0].money, -3000000000LL);

    // One item is written but 31 are named. The count is cut to the slots there are, and the slots
    // without an item read type 0, which makes no item.
    const std::string box = testsupport::LootBoxBytes(0, 31, {RingRecord(1)});
    LootBoxItemsReply boxReply;
    ASSERT_TRUE(ReadLootBoxItemsReply(reinterpret_cast<const uint8_t*>(box.data()), box.size(), boxReply));
    EXPECT_EQ(boxReply.count, LootBoxItemsReply::kItems);
    EXPECT_EQ(boxReply.items[1].type, 0u) << "slots the body left empty make nothing";
    // A time that gives no date still gives a text, with the day and month parts 0 and the clock
    // parts -1, so callers need no check of their own.
    EXPECT_EQ(FormatLootTime(-1), "0/0,-1:-1");
}

TEST_F(CraftServiceTest, LootErrorLinesByCode) {
    // Codes 2 and 13 share one text, 19 and 22 have their own, and the others tried here, 0
    // included, fall through to the numbered line. All of them go out under the same chat kind.
    const std::pair<int32_t, std::string> cases[] = {
        {2, "T2518"},          {13, "T2518"},          {19, "T3706"}, {22, "T3712"}, {23, "Error Code : 23"},
        {0, "Error Code : 0"}, {26, "Error Code : 26"}};
    for (const auto& [code, line] : cases) {
        CUIBootyMgr::ShowLootBoxError(code);
        EXPECT_EQ(LastLine(), line) << code;
        EXPECT_EQ(chat->kinds.back(), 6);
    }
}

class LootTest : public CraftServiceTest {
protected:
    CUIBootyMgr* Open() {
        // The window is opened through the NPC function rather than by id, so that it also learns
        // its NPC. This uses EXPECT because ASSERT cannot stand in a function that returns a
        // value; callers check the pointer themselves.
        EXPECT_TRUE(OpenNpcServiceWindow(*windows, CUIBootyMgr::kWindowId, kNpc, 0, false, false));
        return CUIBootyMgr::Find();
    }
    // Control numbers belong to the page that is open at the moment, so the same number can be a
    // different button after SwitchPage.
    void ClickPage(CUIBootyMgr& loot, int control) { Click(*loot.GetCurrentPage(), control, &loot); }
};

TEST_F(LootTest, OneRequestAtATimeAFailedSendHoldsNothingAndAnUnansweredOneTimesOut) {
    CUIBootyMgr* loot = Open();
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(loot->GetNpc(), kNpc);
    // Opening the window already sends the request for the box's items, which is why a freshly
    // opened loot window is busy. Tests that want to send something else must answer 0x2404 first.
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x2404);
    EXPECT_EQ(sent[0].body.size(), 1u);
    EXPECT_TRUE(loot->IsBusy());

    // A tab while waiting switches the page but its requests are refused.
    ClickPage(*loot, 2);
    // The page changes although its request is refused, so a page can be shown without having
    // asked for its data.
    EXPECT_EQ(loot->GetCurrentIndex(), 1);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(LastLine(), "T2518");

    // The box's reply frees the window; its items fill the All page's slots.
    Deliver(0x2404, testsupport::LootBoxBytes(0, 2, {RingRecord(1), RingRecord(2)}));
    EXPECT_FALSE(loot->IsBusy());
    EXPECT_EQ(loot->GetAllPage()->GetItemCount(), 2);
    ASSERT_NE(loot->GetAllPage()->GetItem(1), nullptr);

    // A send that fails leaves the window free.
    items->FailSends(1);
    loot->SwitchPage(3);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_FALSE(loot->IsBusy());

    // Sent, never answered: after the time-out requests go out again.
    loot->SwitchPage(3);
    ASSERT_EQ(TakeSent().size(), 1u);
    ClickPage(*loot, 9);
    EXPECT_EQ(LastLine(), "T2518");
    // The waiting time is measured on the world clock and looked at in Update. The 0.03 s handed
    // to Update would not be enough to end it by itself.
    world.clock.Advance(CUIBootyMgr::kBusyTimeoutMs / 1000.0 + 0.1);
    loot->Update(0.03f);
    EXPECT_FALSE(loot->IsBusy());

    // Closing lets the request go too.
    loot->SwitchPage(3);
    EXPECT_TRUE(loot->IsBusy());
    // The manager keeps the window object after closing it, so the pointer may still be asked
    // whether it is busy.
    windows->CloseWindowById(CUIBootyMgr::kWindowId);
    EXPECT_FALSE(loot->IsBusy());
}

TEST_F(LootTest, ThePersonPageTakesByStateAndTheTakenItemLandsInTheBagAndLeavesBothLists) {
    CUIBootyMgr* loot = Open();
    ASSERT_NE(loot, nullptr);
    // An empty answer to the opening request frees the window. Without it the page switch below
    // would be refused as busy and send nothing.
    Deliver(0x2404, testsupport::LootBoxBytes(0, 0, {}));
    TakeSent();
    loot->SwitchPage(1);
    auto sent = TakeSent();
    // The one-request rule counts the page's pair as one step: both lists are asked for together,
    // and the two bodies differ only in their second byte, the list number.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].id, 0x2402);
    EXPECT_EQ(sent[0].body, std::string("\x01\x01", 2));
    EXPECT_EQ(sent[1].body, std::string("\x01\x02", 2));

    LootEntryFields mine;
    mine.state = 2;
    mine.item = RingRecord(61);
    LootEntryFields dim = mine;
    dim.state = 1;
    dim.item = RingRecord(62);
    // This copy keeps item id 61, so the same item stands in list 1, row 0 and in list 2, row 1.
    // Taking it later has to clear both.
    LootEntryFields shared = mine;
    shared.state = 1;
    Deliver(0x2402, testsupport::LootListBytes(0, 1, 1, 1, 1, {shared}));
    Deliver(0x2402, testsupport::LootListBytes(0, 1, 2, 1, 2, {dim, mine}));
    CUIBooty_Person* person = loot->GetPersonPage();
    EXPECT_NE(person->GetList1().rows[0].item, nullptr);
    EXPECT_NE(person->GetList2().rows[1].item, nullptr);

    ClickPage(*loot, 5);
    EXPECT_EQ(LastLine(), "T3712") << "nothing chosen";
    ClickPage(*loot, 7);   // list 1 row 0 ...
    // A choice in one list drops the choice in the other, so there is never a doubt about which
    // entry the take button means.
    ClickPage(*loot, 43);  // ... then list 2 row 0, of state 1
    EXPECT_EQ(person->GetSelected1(), -1);
    EXPECT_EQ(person->GetSelected2(), 0);
    ClickPage(*loot, 5);
    // An entry of state 1 is turned down in the window with its own line and no request. The next
    // row has state 2 and is sent.
    EXPECT_EQ(LastLine(), "T3703");
    EXPECT_TRUE(TakeSent().empty());

    ClickPage(*loot, 44);
    ClickPage(*loot, 5);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x2405);
    // The request names the item by its id alone; the bag place comes from the server in the
    // answer.
    EXPECT_EQ(sent[0].body, Le32(61));

    Deliver(0x2405, testsupport::LootTakeBytes(0, RingRecord(61, 1, 21)));
    HalixItem* taken = slots.GetItem(1, 21);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetID().m_ID, 61u);
    EXPECT_EQ(LastLine(), "[ring] T1500");
    EXPECT_EQ(person->GetList1().rows[0].item, nullptr) << "the same item leaves both lists";
    EXPECT_EQ(person->GetList2().rows[1].item, nullptr);
    // Rows do not move up when an item is taken. Item 62 stays in row 0 until the lists that were
    // asked for again arrive.
    EXPECT_NE(person->GetList2().rows[0].item, nullptr);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 2u) << "both lists are asked for again";
}

// The price column: the script's base price at the reserved rate per cent, held to the money range.
TEST_F(LootTest, ThePriceIsTheBasePriceAtTheReservedRateHeldToTheMoneyRange) {
    constexpr uint32_t kGem = 0x280039;
    // Attribute 3 is the base price here. At a rate of 150 per cent the 200 become 300, the first
    // case below.
    kit.AddScript(kGem, 30, {{3, 200}}, "gem");
    CUIBootyMgr* loot = Open();
    ASSERT_NE(loot, nullptr);
    Deliver(0x2404, testsupport::LootBoxBytes(0, 0, {}));
    loot->SwitchPage(1);
    TakeSent();
    LootEntryFields entry;
    entry.state = 2;
    entry.item = GrItemBuilder(kGem, 71).Bytes();
    Deliver(0x2402, testsupport::LootListBytes(0, 1, 1, 1, 1, {entry}));
    CUIBooty_Person* person = loot->GetPersonPage();
    ASSERT_NE(person->GetList1().rows[0].item, nullptr);
    // Each round points the global table at one that lives only for that round. The destructor
    // puts the old one back on every way out, including an ASSERT that returns early.
    struct Restore {
        CReservedDefTable* saved = g_pReservedDefTable;
        ~Restore() { g_pReservedDefTable = saved; }
    } restore;
    struct Case {
        float rate;
        const char* shown;
    };
    // A rate of 1e30 makes 2e30, far above the 64-bit range, so the largest value is shown. The
    // same rate below zero shows no text at all. Infinity and not-a-number count as 0, so infinity
    // is not treated like a merely huge rate.
    for (const Case& c : {Case{150.0f, "300"}, Case{1e30f, "9,223,372,036,854,775,807"}, Case{-1e30f, ""},
                          Case{std::numeric_limits<float>::infinity(), "0"},
                          Case{std::numeric_limits<float>::quiet_NaN(), "0"}}) {
        SCOPED_TRACE(c.rate);
        CReservedDefTable reserved{"nodata"};
        reserved.AddValue(6, 9, ReservedValue::Float(c.rate));
        g_pReservedDefTable = &reserved;
        // The column's text is written while drawing, so the page has to be drawn after each
        // change of the table before the text is read.
        person->Draw();
        const auto* price = dynamic_cast<const CUIControlTextBox*>(person->GetControl(31));
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->GetText(), c.shown);
    }
}

TEST_F(LootTest, RecordsSettleByTheirKeysAndPagingStopsAtTheEnds) {
    CUIBootyMgr* loot = Open();
    ASSERT_NE(loot, nullptr);
    Deliver(0x2404, testsupport::LootBoxBytes(0, 0, {}));
    loot->SwitchPage(3);
    TakeSent();
    CUIBooty_Record* records = loot->GetRecordPage();
    ClickPage(*loot, 6);
    EXPECT_EQ(LastLine(), "T2518") << "still waiting for the first page";
    // An empty answer with page 0 of 0. It frees the window, after which settling (6), going back
    // (8) and going on (9) each answer with their own line instead of a request.
    Deliver(0x2403, testsupport::LootRecordBytes(0, 0, 0, 0, {}));
    ClickPage(*loot, 6);
    EXPECT_EQ(LastLine(), "T3715");
    ClickPage(*loot, 8);
    EXPECT_EQ(LastLine(), "T3706");
    ClickPage(*loot, 9);
    EXPECT_EQ(LastLine(), "T3707");
    EXPECT_EQ(records->GetMoneyTotal(), 0);

    Deliver(0x2403, testsupport::LootRecordBytes(
                        0, 2, 2, 2, {{11, kRing, 0, 5, 0, 0, 700}, {12, kRing, 0, 5, 0, 0, 50}}));
    // The total is worked out anew from each page: 700 + 50 = 750 here, and the replies after this
    // one replace it and do not add to it.
    EXPECT_EQ(records->GetMoneyTotal(), 750);
    // Hostile figures do not wrap the total.
    constexpr int64_t kHuge = std::numeric_limits<int64_t>::max() - 5;
    // Twice the largest value less 5 is 2^64 - 12, which would wrap round to -12 in 64 bits. The
    // sum stops at the largest value instead, and the negative pair below stops at the smallest.
    Deliver(0x2403, testsupport::LootRecordBytes(
                        0, 2, 2, 2, {{11, kRing, 0, 5, 0, 0, kHuge}, {12, kRing, 0, 5, 0, 0, kHuge}}));
    EXPECT_EQ(records->GetMoneyTotal(), std::numeric_limits<int64_t>::max());
    Deliver(0x2403, testsupport::LootRecordBytes(
                        0, 2, 2, 2, {{11, kRing, 0, 5, 0, 0, -kHuge}, {12, kRing, 0, 5, 0, 0, -kHuge}}));
    EXPECT_EQ(records->GetMoneyTotal(), std::numeric_limits<int64_t>::min());
    // Brings back ordinary records, because the settling below sends the keys of the page last
    // received.
    Deliver(0x2403, testsupport::LootRecordBytes(
                        0, 2, 2, 2, {{11, kRing, 0, 5, 0, 0, 700}, {12, kRing, 0, 5, 0, 0, 50}}));
    // Page 2 of 2 is shown, so there is nothing further on.
    ClickPage(*loot, 9);
    EXPECT_EQ(LastLine(), "T3707");
    ClickPage(*loot, 6);
    auto sent = TakeSent();
    // This is the only request since the page switch, so it also proves that all the refused
    // clicks above sent nothing.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x2406);
    // The body has room for ten keys of four bytes, then the number used. Two keys fill 8 bytes,
    // the eight free places are 32 zero bytes, and the count 2 ends it.
    EXPECT_EQ(sent[0].body, Le32(11) + Le32(12) + std::string(32, '\0') + Le32(2));
    Deliver(0x2406, testsupport::LootSettleBytes(0));
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x2403);
    EXPECT_EQ(sent[0].body, std::string("\x02", 1)) << "the current page again";
}

TEST_F(LootTest, TheNoticeNamesTheItemForTheWinnerAndTheWindowClosesAwayFromTheNpc) {
    CUIBootyMgr* loot = Open();
    ASSERT_NE(loot, nullptr);
    // The winner's id is compared with the local player's. Id 5 is this player and gets the line
    // with the item's name, 99 is somebody else, and a result other than 0 is reported as an error
    // before the winner matters.
    Deliver(0x2401, testsupport::LootNoticeBytes(0, kMe.m_ID, kRing));
    EXPECT_EQ(LastLine(), "[ring] T3713");
    Deliver(0x2401, testsupport::LootNoticeBytes(0, 99, kRing));
    EXPECT_EQ(LastLine(), "T3714");
    Deliver(0x2401, testsupport::LootNoticeBytes(23, 99, kRing));
    EXPECT_EQ(LastLine(), "Error Code : 23");

    loot->Update(0.03f);
    windows->ProcessCloseRequests();
    EXPECT_TRUE(windows->IsWindowOpen(CUIBootyMgr::kWindowId));
    // From x = 1000 to 2001 is 1001, just past the limit; the 300 before kept the window open.
    // Update only asks for the closing, so the manager has to be run before looking.
    npc.SetScenePosition(D3DXVECTOR3(2001, 0, 1000));
    loot->Update(0.03f);
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUIBootyMgr::kWindowId));
}

// ---- extraction ----

class CraftTablesTest : public CraftServiceTest {
protected:
    void SetUp() override {
        // The base comes first, as it prepares the folder and the wiring the rest builds on. The
        // tables are loaded last, once both files are written.
        CraftServiceTest::SetUp();
        namespace craft = testsupport::craft;
        const std::string folder = env.dir.Path();
        // Only the blade gets a decomposition row, so a ring dropped on the extraction window is
        // the example of an item without one.
        craft::WriteCraftFile(folder, craft::CraftFile::Decomposition,
                              {craft::DecompositionRow(static_cast<int32_t>(kBlade))});
        // Three ores make one ingot. With a process time of 0 the gauge is full at the first
        // Update, so the processing tests need no waiting.
        craft::RecipeInfo recipe;
        recipe.recipeType = static_cast<int32_t>(kRecipe);
        recipe.productType = static_cast<int32_t>(kIngot);
        recipe.processValue2 = 0;  // seconds: full at the first update
        recipe.materials[0] = {static_cast<int32_t>(kOre), 3};
        craft::WriteCraftFile(folder, craft::CraftFile::RecipeInfo, {craft::RecipeInfoRow(recipe)});
        tables = std::make_unique<CraftSystemMgr>();
        tables->Load(folder.c_str());
    }
    void TearDown() override {
        tables.reset();
        CraftServiceTest::TearDown();
    }
    std::unique_ptr<CraftSystemMgr> tables;
};

TEST_F(CraftTablesTest, ExtractionRevealsInOrderFromUpdateAndAddsEveryResultThoughNeverDrawn) {
    CUIEquipmentExtraction* window = CUIEquipmentExtraction::Find();
    ASSERT_NE(window, nullptr);
    // Tells the window which NPC it serves. This is done before the window is opened by its id.
    CUINpcMenu::Hooks().extractionAtNpc(kNpc);
    windows->OpenWindowById(CUIEquipmentExtraction::kWindowId, 0);
    HalixItem* ring = kit.Put(slots, kRing, 70, 1, 3);
    Drop(*window, ring, CUIEquipmentExtraction::kSlot);
    EXPECT_EQ(window->GetMaterial(), nullptr) << "no decomposition record";
    EXPECT_EQ(LastLine(), "T6526");
    HalixItem* blade = kit.Put(slots, kBlade, 71, 1, 4);
    Drop(*window, blade, CUIEquipmentExtraction::kSlot);
    ASSERT_EQ(window->GetMaterial(), blade);
    EXPECT_TRUE(blade->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending()) << "nothing is pending before a request goes out";
    HalixItem* second = kit.Put(slots, kBlade, 72, 1, 5);
    Drop(*window, second, CUIEquipmentExtraction::kSlot);
    EXPECT_EQ(window->GetMaterial(), blade) << "a second drop leaves the placed item";
    EXPECT_TRUE(blade->IsInUse());
    EXPECT_FALSE(second->IsInUse());

    Click(*window, CUIEquipmentExtraction::kExtract);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x2309);
    // Type, id, bag and slot of the placed item: blade 71 lies in bag 1, slot 4.
    EXPECT_EQ(sent[0].body, Le32(kBlade) + Le32(71) + std::string("\x01\x04", 2));
    EXPECT_EQ(slots.GetBusyState(), CUIEquipmentExtraction::kBusyCode);
    EXPECT_TRUE(window->IsWaiting());

    // Ten results, more than the seven cells; the count byte says 25.
    testsupport::LootBytes reply(ExtractionReply::kSize);
    // The first byte is the result, the second the count, and item records of 55 bytes follow from
    // byte 2. The ten written stand at 2, 57, 112 and so on, with bag slots 10 to 19.
    reply.U8(0, 0).U8(1, 25);
    for (uint32_t k = 0; k < 10; ++k) reply.Raw(2 + k * 55, RingRecord(100 + k, 1, static_cast<int>(10 + k)));
    // A fixed seed makes whatever is drawn from the runtime's random numbers while the reply is
    // handled come out the same in every run.
    win32::CrtSrand(7);
    Deliver(0x2309, reply.Bytes());
    ASSERT_TRUE(window->IsAnimating());
    float previous = 0.0f;
    // Each result has its own moment in the run. The moments must not go backwards and must lie
    // before 8.5 s, ahead of the end of the gauge at 9 s, or a result could be left unrevealed.
    for (int k = 0; k < ExtractionReply::kItems; ++k) {
        const float t = CUIEquipmentExtraction::GetRevealTime(k);
        EXPECT_GT(t, 0.0f) << k;
        EXPECT_LT(t, 8.5f) << k;
        EXPECT_GE(t, previous) << k;
        previous = t;
    }
    // Frames come from Update only: the window is never drawn.
    window->Update(0.5f);
    EXPECT_EQ(window->GetFrameIndex(), 1) << "the first frame time of 0.3 s passed";
    EXPECT_EQ(window->GetGaugeWidth(), static_cast<int>(0.5f / 9.0f * testsupport::CraftGridRect(11).width));
    // Twenty more half seconds are 10 s, enough for a run of 9 s. The limit keeps a run that never
    // ends from hanging the test.
    for (int i = 0; i < 20 && window->IsAnimating(); ++i) window->Update(0.5f);
    EXPECT_FALSE(window->IsAnimating());
    EXPECT_EQ(slots.FindItemByID(71), nullptr) << "the old item is gone";
    // The ids 100 to 109 were written and must be in the bag; 110 to 118 were not. So the count
    // byte of 25 adds no items beyond the records that are filled.
    for (uint32_t k = 0; k < 19; ++k) EXPECT_EQ(slots.FindItemByID(100 + k) != nullptr, k < 10) << k;
    EXPECT_EQ(slots.GetBusyState(), 0);
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(LastLine(), "T6548");
}

TEST_F(CraftTablesTest, ARefusedExtractionLetsTheItemGoAndAnUnansweredOneTimesOut) {
    CUIEquipmentExtraction* window = CUIEquipmentExtraction::Find();
    ASSERT_NE(window, nullptr);
    CUINpcMenu::Hooks().extractionAtNpc(kNpc);
    windows->OpenWindowById(CUIEquipmentExtraction::kWindowId, 0);
    HalixItem* blade = kit.Put(slots, kBlade, 71, 1, 4);
    // The first body is filled with 7, so its result byte is not 0 and the extraction is refused.
    // The empty one stands for no answer at all. The same blade serves both rounds, so the first
    // has to let it go completely.
    for (const std::string& body : {std::string(ExtractionReply::kSize, '\x07'), std::string()}) {
        Drop(*window, blade, CUIEquipmentExtraction::kSlot);
        Click(*window, CUIEquipmentExtraction::kExtract);
        ASSERT_TRUE(window->IsWaiting());
        if (!body.empty()) {
            Deliver(0x2309, body);
        } else {
            // This window adds up the times given to Update, unlike the loot window, which reads
            // the world clock. Forty seconds pass without the clock being moved.
            for (int i = 0; i < 40; ++i) window->Update(1.0f);
        }
        EXPECT_FALSE(window->IsWaiting()) << body.size();
        EXPECT_FALSE(blade->IsInUse()) << body.size();
        EXPECT_EQ(slots.GetBusyState(), 0) << body.size();
        EXPECT_FALSE(slots.IsRequestPending()) << body.size();
        EXPECT_NE(slots.FindItemByID(71), nullptr);
    }
}

// The extraction and the processing run: Escape closes them unless a request waits for its answer.
TEST_F(CraftTablesTest, EscapeClosesExtractionAndProcessingOnlyWhileNoRequestWaits) {
    CUIEquipmentExtraction* extraction = CUIEquipmentExtraction::Find();
    ASSERT_NE(extraction, nullptr);
    CUINpcMenu::Hooks().extractionAtNpc(kNpc);
    windows->OpenWindowById(CUIEquipmentExtraction::kWindowId, 0);
    HalixItem* blade = kit.Put(slots, kBlade, 71, 1, 4);
    Drop(*extraction, blade, CUIEquipmentExtraction::kSlot);
    Click(*extraction, CUIEquipmentExtraction::kExtract);
    ASSERT_TRUE(extraction->IsWaiting());
    windows->CloseTopWindowOnEscape();
    windows->ProcessCloseRequests();
    EXPECT_TRUE(windows->IsWindowOpen(CUIEquipmentExtraction::kWindowId));
    // The refusal ends the waiting, and with that the same key press closes the window.
    Deliver(0x2309, std::string(ExtractionReply::kSize, '\x07'));
    ASSERT_FALSE(extraction->IsWaiting());
    windows->CloseTopWindowOnEscape();
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUIEquipmentExtraction::kWindowId));

    // A processing run sends nothing before its gauge is full: Escape ends it.
    CUIProcessingInfo* info = CUIProcessingInfo::Find();
    ASSERT_NE(info, nullptr);
    CUINpcMenu::Hooks().processingAtNpc(kNpc, 1);
    info->SetRecipe(kRecipe);
    windows->OpenWindowById(CUIProcessingInfo::kWindowId, 0);
    // Five ores are more than the three the recipe needs, so the run can start.
    kit.Put(slots, kOre, 91, 1, 3, 5);
    Click(*info, CUIProcessingInfo::kProcess);
    ASSERT_NE(info->GetGauge(), nullptr);
    windows->CloseTopWindowOnEscape();
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUIProcessingInfo::kWindowId));
    // Nothing was taken from the sent list before this, so it covers the whole test.
    EXPECT_TRUE(TakeSent().size() == 1u) << "only the extraction went out";
    EXPECT_EQ(slots.GetBusyState(), 0);
}

// ---- reinforce ----

TEST_F(CraftServiceTest, ReinforceSendsAfterTheGaugeAndClosesOnlyWithTheAnswer) {
    HalixItem* booster = kit.Put(slots, kBoost, 80, 1, 5);
    // Using the booster from the bag is what opens the window and puts the booster in its place;
    // there is no drop for it.
    ASSERT_TRUE(slots.TryUseEquipmentReinforceItem(booster));
    CUIEquipMentReinforce* window = CUIEquipMentReinforce::Find();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(windows->IsWindowOpen(CUIEquipMentReinforce::kWindowId));
    EXPECT_EQ(window->GetBooster(), booster);

    HalixItem* mail = kit.Put(slots, kMail, 81, 1, 6);
    Drop(*window, mail, CUIEquipMentReinforce::kWorkSlot);
    EXPECT_EQ(window->GetWorkItem(), nullptr) << "kind 95 needs a booster of attribute 120 = 2";
    HalixItem* blade = kit.Put(slots, kBlade, 82, 1, 7);
    // The level before the attempt. The checks at the end compare against it, so it must differ
    // from the level in the reply.
    blade->SetOption(CUIEquipMentReinforce::kLevelOption, 4);
    Drop(*window, blade, CUIEquipMentReinforce::kWorkSlot);
    ASSERT_EQ(window->GetWorkItem(), blade);
    HalixItem* side = kit.Put(slots, kSide, 83, 1, 8);
    Drop(*window, side, CUIEquipMentReinforce::kSideSlot);
    ASSERT_EQ(window->GetSideItem(), side);

    Click(*window, CUIEquipMentReinforce::kReinforce);
    ASSERT_NE(window->GetGauge(), nullptr);
    // At 2.6 s the gauge is still running and at 2.8 s the request has gone out, so the send falls
    // between the two.
    window->Update(2.6f);
    EXPECT_TRUE(TakeSent().empty());
    window->Update(0.2f);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x230F);
    // Three items of ten bytes each, type, id, bag and slot, in the order work item, booster, side
    // item, then one closing byte: 31 bytes in all.
    EXPECT_EQ(sent[0].body, Le32(kBlade) + Le32(82) + std::string("\x01\x07", 2) + Le32(kBoost) + Le32(80) +
                                std::string("\x01\x05", 2) + Le32(kSide) + Le32(83) +
                                std::string("\x01\x08", 2) + std::string(1, '\x06'));
    EXPECT_EQ(slots.GetBusyState(), CUIEquipMentReinforce::kBusyCode);

    // Gauge and picture are through, the answer is not: the window stays.
    for (int i = 0; i < 60; ++i) window->Update(0.1f);
    windows->ProcessCloseRequests();
    EXPECT_TRUE(windows->IsWindowOpen(CUIEquipMentReinforce::kWindowId));

    // A failure without the destroyed flag keeps the blade and uses up booster and side item.
    testsupport::LootBytes reply(ReinforceReply::kSize);
    // Byte 0 is the result, byte 1 the success and byte 2 the destroyed flag. The pairs at 11, 21
    // and 31 are the places of blade, booster and side item. The 9 in byte 33 is a level that must
    // not be taken over after a failure: the blade stays at 4.
    reply.U8(0, 0).U8(1, 0).U8(2, 0).U8(11, 1).U8(12, 7).U8(21, 1).U8(22, 5).U8(31, 1).U8(32, 8).U8(33, 9);
    Deliver(0x230F, reply.Bytes());
    RunReinforce(*window, 200);
    EXPECT_FALSE(windows->IsWindowOpen(CUIEquipMentReinforce::kWindowId));
    EXPECT_EQ(slots.FindItemByID(82), blade);
    EXPECT_EQ(blade->GetOption(CUIEquipMentReinforce::kLevelOption), 4);
    EXPECT_FALSE(blade->IsInUse());
    EXPECT_EQ(slots.FindItemByID(80), nullptr);
    EXPECT_EQ(slots.FindItemByID(83), nullptr);
    EXPECT_EQ(LastLine(), "T6554");
    EXPECT_EQ(slots.GetBusyState(), 0);
    EXPECT_FALSE(slots.IsRequestPending());
}

// Escape while the request waits for its answer leaves the window open, so the answer is applied; the
// walk goes on to the window below.
TEST_F(CraftServiceTest, EscapeLeavesAWaitingReinforceOpenAndItsAnswerIsApplied) {
    HalixItem* booster = kit.Put(slots, kBoost, 80, 1, 5);
    ASSERT_TRUE(slots.TryUseEquipmentReinforceItem(booster));
    CUIEquipMentReinforce* window = CUIEquipMentReinforce::Find();
    ASSERT_NE(window, nullptr);
    HalixItem* blade = kit.Put(slots, kBlade, 82, 1, 7);
    blade->SetOption(CUIEquipMentReinforce::kLevelOption, 4);
    Drop(*window, blade, CUIEquipMentReinforce::kWorkSlot);
    Click(*window, CUIEquipMentReinforce::kReinforce);
    // One long frame carries the gauge past its end, so the request goes out in this single
    // Update.
    window->Update(2.8f);
    ASSERT_EQ(TakeSent().size(), 1u);
    ASSERT_TRUE(window->IsWaiting());

    windows->OpenWindowById(CUIProcessingList::kWindowId, 0);
    // Opening the window again only brings it to the front. That puts it first in line for Escape,
    // with the list below it.
    windows->OpenWindowById(CUIEquipMentReinforce::kWindowId, 0);  // back on top
    windows->CloseTopWindowOnEscape();
    windows->ProcessCloseRequests();
    EXPECT_TRUE(windows->IsWindowOpen(CUIEquipMentReinforce::kWindowId));
    EXPECT_FALSE(windows->IsWindowOpen(CUIProcessingList::kWindowId)) << "the walk goes on below";

    testsupport::LootBytes reply(ReinforceReply::kSize);
    // Success this time, with the new level 5 in byte 33. The place at 31 and 32 is not set
    // because no side item was put in.
    reply.U8(0, 0).U8(1, 1).U8(2, 0).U8(11, 1).U8(12, 7).U8(21, 1).U8(22, 5).U8(33, 5);
    Deliver(0x230F, reply.Bytes());
    RunReinforce(*window, 200);
    EXPECT_FALSE(windows->IsWindowOpen(CUIEquipMentReinforce::kWindowId));
    EXPECT_EQ(blade->GetOption(CUIEquipMentReinforce::kLevelOption), 5);
    EXPECT_EQ(slots.FindItemByID(80), nullptr) << "the booster is used up";
    EXPECT_EQ(slots.GetBusyState(), 0);
}

TEST_F(CraftServiceTest, TheReinforceCloseButtonsToggleTheWindowShutAndLetTheItemsGo) {
    for (int button : {CUIEquipMentReinforce::kClose, CUIEquipMentReinforce::kCloseLower}) {
        // The items of the first round stay in the bag, so each round uses its own two slots and,
        // through the button number, its own ids.
        const int slot = button == CUIEquipMentReinforce::kClose ? 1 : 3;
        HalixItem* booster = kit.Put(slots, kBoost, 80 + button * 10, 1, slot);
        ASSERT_TRUE(slots.TryUseEquipmentReinforceItem(booster));
        CUIEquipMentReinforce* window = CUIEquipMentReinforce::Find();
        ASSERT_NE(window, nullptr);
        HalixItem* blade = kit.Put(slots, kBlade, 81 + button * 10, 1, slot + 1);
        Drop(*window, blade, CUIEquipMentReinforce::kWorkSlot);
        ASSERT_EQ(window->GetWorkItem(), blade);
        // Recording starts only now, so the sounds of opening and dropping do not count. What
        // remains is the click and the window sound of the toggle.
        testsupport::RecordingSound sound;
        Click(*window, button);
        EXPECT_EQ(sound.sounds, (std::vector<std::string>{"click.wav", "openwindow.wav"})) << button;
        // No ProcessCloseRequests is needed before this check: the buttons close the window at
        // once, unlike an end that comes from Update.
        EXPECT_FALSE(windows->IsWindowOpen(CUIEquipMentReinforce::kWindowId)) << button;
        EXPECT_FALSE(blade->IsInUse()) << button;
        EXPECT_FALSE(booster->IsInUse()) << button;
        EXPECT_EQ(window->GetWorkItem(), nullptr) << button;
    }
}

TEST_F(CraftServiceTest, AReinforceWithoutAWorkItemSendsNothingAndAnUnansweredOneClosesAfterItsTimeOut) {
    HalixItem* booster = kit.Put(slots, kBoost, 80, 1, 5);
    ASSERT_TRUE(slots.TryUseEquipmentReinforceItem(booster));
    CUIEquipMentReinforce* window = CUIEquipMentReinforce::Find();
    ASSERT_NE(window, nullptr);
    Click(*window, CUIEquipMentReinforce::kReinforce);
    // The gauge runs without a work item and the window shuts at its end, with nothing sent. The
    // booster is free again and is used a second time below.
    RunReinforce(*window, 200);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_FALSE(windows->IsWindowOpen(CUIEquipMentReinforce::kWindowId));
    EXPECT_FALSE(booster->IsInUse()) << "the booster goes back";

    ASSERT_TRUE(slots.TryUseEquipmentReinforceItem(booster));
    HalixItem* blade = kit.Put(slots, kBlade, 82, 1, 7);
    Drop(*window, blade, CUIEquipMentReinforce::kWorkSlot);
    Click(*window, CUIEquipMentReinforce::kReinforce);
    float waited = 0.0f;
    // One frame at a time, so that the moment of closing can be measured. The 30 seconds only stop
    // the loop if the window never closes.
    while (windows->IsWindowOpen(CUIEquipMentReinforce::kWindowId) && waited < 30.0f) {
        RunReinforce(*window, 1);
        waited += 0.1f;
    }
    EXPECT_EQ(TakeSent().size(), 1u);
    // The request leaves at about 2.7 s and the time-out starts there, so the window cannot close
    // before roughly 2.7 s plus kReplyTimeout. The bound of 2.5 s plus the time-out leaves room
    // for frame steps and rounding.
    EXPECT_GT(waited, 3.0f + CUIEquipMentReinforce::kReplyTimeout - 0.5f);
    EXPECT_LT(waited, 30.0f);
    EXPECT_EQ(slots.GetBusyState(), 0);
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_FALSE(blade->IsInUse());
}

// ---- processing ----

TEST_F(CraftTablesTest, ProcessingSendsWhenTheGaugeIsFullAndKeepsItsMarksUntilTheAnswer) {
    CUIProcessingInfo* info = CUIProcessingInfo::Find();
    ASSERT_NE(info, nullptr);
    CUINpcMenu::Hooks().processingAtNpc(kNpc, 1);
    info->SetRecipe(kRecipe);
    windows->OpenWindowById(CUIProcessingInfo::kWindowId, 0);
    ASSERT_TRUE(windows->IsWindowOpen(CUIProcessingInfo::kWindowId));
    EXPECT_EQ(info->GetProduct().m_Id, static_cast<int32_t>(kIngot));
    kit.Put(slots, kOre, 90, 1, 2, 2);
    info->Update(0.03f);
    // Two ores do not make one set of three, so nothing can be made and the button starts no
    // gauge.
    EXPECT_EQ(info->GetMaxCount(), 0);
    Click(*info, CUIProcessingInfo::kProcess);
    EXPECT_EQ(info->GetGauge(), nullptr) << "two ores of three";
    HalixItem* ores = kit.Put(slots, kOre, 91, 1, 3, 5);
    Click(*info, CUIProcessingInfo::kProcess);
    ASSERT_NE(info->GetGauge(), nullptr);
    // The busy mark is set when the run starts, not when the request is sent, so other item
    // actions are held off while the gauge fills.
    EXPECT_EQ(slots.GetBusyState(), CUIProcessingInfo::kBusyCode);

    info->Update(0.03f);  // a time of 0: full at once
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x2315);
    // Only the recipe and the NPC are named. The materials are not in the request; they are taken
    // from the bag once the answer comes.
    EXPECT_EQ(sent[0].body, Le32(kRecipe) + Le32(kNpc.m_Type) + Le32(kNpc.m_ID));
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUIProcessingInfo::kWindowId));
    EXPECT_EQ(slots.GetBusyState(), CUIProcessingInfo::kBusyCode) << "closed, but the answer is still due";
    EXPECT_TRUE(slots.IsRequestPending());

    testsupport::LootBytes reply(ProcessingReply::kSize);
    // Byte 0 stays 0 for success and the product's record follows from byte 1, with its place in
    // bag 1, slot 9.
    reply.Raw(1, GrItemBuilder(kIngot, 95).Inven(1).Slot(9).Bytes());
    Deliver(0x2315, reply.Bytes());
    EXPECT_EQ(slots.GetBusyState(), 0);
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_NE(slots.GetItem(1, 9), nullptr);
    // The seven ores lie in two stacks, 2 and 5, so counting by type checks the use whichever
    // stack it was taken from.
    EXPECT_EQ(slots.CountItemsOfType(kOre), 4) << "three of seven ores used";
    EXPECT_EQ(LastLine(), "T6551");
    (void)ores;
}

TEST_F(CraftTablesTest, AnUnansweredProcessingFreesTheItemRequestsAfterItsTimeOutAndALateSuccessStillCounts) {
    CUIProcessingInfo* info = CUIProcessingInfo::Find();
    ASSERT_NE(info, nullptr);
    CUINpcMenu::Hooks().processingAtNpc(kNpc, 1);
    info->SetRecipe(kRecipe);
    windows->OpenWindowById(CUIProcessingInfo::kWindowId, 0);
    kit.Put(slots, kOre, 91, 1, 3, 5);
    Click(*info, CUIProcessingInfo::kProcess);
    info->Update(0.03f);
    ASSERT_EQ(TakeSent().size(), 1u);
    EXPECT_TRUE(info->IsWaiting());
    world.clock.Advance(CUIProcessingInfo::kReplyTimeoutMs / 1000.0 + 1.0);
    // No Update runs after the clock has moved: asking the NPC for processing again is what
    // notices that the answer is overdue and frees the bag.
    CUINpcMenu::Hooks().processingAtNpc(kNpc, 1);
    EXPECT_FALSE(info->IsWaiting());
    EXPECT_EQ(slots.GetBusyState(), 0);
    EXPECT_FALSE(slots.IsRequestPending());

    // The success comes after all: the product and the ores it used, as the server has them.
    testsupport::LootBytes reply(ProcessingReply::kSize);
    reply.Raw(1, GrItemBuilder(kIngot, 96).Inven(1).Slot(9).Bytes());
    Deliver(0x2315, reply.Bytes());
    EXPECT_NE(slots.GetItem(1, 9), nullptr);
    // The marks were given up, but the recipe of the run must still be known, or the late answer
    // could not take off its three ores.
    EXPECT_EQ(slots.CountItemsOfType(kOre), 2) << "three of five ores used";
}

// The run's end waits at a full gauge while another item request is on the wire; Escape then ends it
// without touching that request's flag.
TEST_F(CraftTablesTest, AFullProcessingGaugeWaitsForAnotherItemRequestOnTheWireBeforeItSends) {
    CUIProcessingInfo* info = CUIProcessingInfo::Find();
    ASSERT_NE(info, nullptr);
    kit.Put(slots, kOre, 91, 1, 3, 5);
    // Escape comes first because that round uses no ores, so the one stack of five serves both
    // rounds.
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "escape" : "answered");
        CUINpcMenu::Hooks().processingAtNpc(kNpc, 1);
        info->SetRecipe(kRecipe);
        windows->OpenWindowById(CUIProcessingInfo::kWindowId, 0);
        Click(*info, CUIProcessingInfo::kProcess);
        ASSERT_NE(info->GetGauge(), nullptr);
        // Stands in for a request of some other window. The gauge is full at the next Update, but
        // the run must hold its request back.
        slots.MarkRequestPending();
        info->Update(0.03f);
        windows->ProcessCloseRequests();
        EXPECT_TRUE(TakeSent().empty());
        EXPECT_TRUE(windows->IsWindowOpen(CUIProcessingInfo::kWindowId));
        ASSERT_NE(info->GetGauge(), nullptr);
        EXPECT_EQ(slots.GetBusyState(), CUIProcessingInfo::kBusyCode);
        if (escape) {
            windows->CloseTopWindowOnEscape();
            windows->ProcessCloseRequests();
            EXPECT_FALSE(windows->IsWindowOpen(CUIProcessingInfo::kWindowId));
            EXPECT_TRUE(TakeSent().empty());
            EXPECT_EQ(slots.GetBusyState(), 0);
            EXPECT_TRUE(slots.IsRequestPending()) << "the other request still waits for its answer";
        }
        slots.ReleaseRequest();
        if (escape) continue;
        // The gauge was kept at its end, so the first Update after the other request is released
        // sends at once.
        info->Update(0.03f);
        const auto sent = TakeSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, 0x2315);
        EXPECT_TRUE(info->IsWaiting());
        windows->ProcessCloseRequests();
        EXPECT_FALSE(windows->IsWindowOpen(CUIProcessingInfo::kWindowId));
    }
}

TEST_F(CraftServiceTest, TheProcessingListKeepsTheFirst128RecipesAndScrollsOverAll) {
    CItemScriptTable* scripts = kit.catalogue.GetScriptTable();
    for (uint32_t n = 0; n < 130; ++n) {
        const uint32_t type = 0x2A0000 + n;
        // Even numbers get grade 1 and odd ones grade 2, so the grades alternate down the list.
        kit.AddScript(type, 40, {{121, static_cast<int32_t>(n % 2 + 1)}}, "recipe");
        std::vector<uint8_t> record(CItemScriptTable::kRecipeRecordSize, 0);
        // The recipe's type stands in the first four bytes of its record, low byte first; the rest
        // stays 0.
        for (int i = 0; i < 4; ++i) record[static_cast<size_t>(i)] = static_cast<uint8_t>(type >> (8 * i));
        scripts->m_RecipeLists[3].push_back(record);
    }
    CUIProcessingList* list = CUIProcessingList::Find();
    ASSERT_NE(list, nullptr);
    CUINpcMenu::Hooks().processingAtNpc(kNpc, 1);
    windows->OpenWindowById(CUIProcessingList::kWindowId, 0);
    EXPECT_EQ(list->GetTotal(), 130);
    EXPECT_EQ(list->GetShownCount(), 130);
    // Number 127 is the last recipe that is kept, though the total still says 130.
    EXPECT_EQ(list->GetShown(127).type, 0x2A0000u + 127);
    Click(*list, CUIProcessingList::kFirstRow);
    ASSERT_EQ(list->GetSelectedRecipe(), 0x2A0000u);
    Click(*list, CUIProcessingList::kScroll);
    EXPECT_EQ(list->GetSelectedRecipe(), 0u) << "a press on the scroll bar";
    Click(*list, CUIProcessingList::kFirstTab + 2);
    // The tab filters only the kept recipes: the odd numbers from 1 to 127 are 64.
    EXPECT_EQ(list->GetShownCount(), 64) << "grade 2 of the first 128";
    Click(*list, CUIProcessingList::kFirstRow + 1);
    // The second row of grade 2 is number 3, after number 1.
    EXPECT_EQ(list->GetSelectedRecipe(), 0x2A0000u + 3);
    Click(*list, CUIProcessingList::kFirstTab + 1);
    EXPECT_EQ(list->GetSelectedRow(), -1);
    EXPECT_EQ(list->GetSelectedRecipe(), 0x2A0000u + 3) << "another tab keeps the chosen recipe";
    Click(*list, CUIProcessingList::kProcess);
    // The button only asks for one window to close and the other to open, so both request queues
    // have to be worked off before the check.
    windows->ProcessCloseRequests();
    windows->ProcessOpenRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUIProcessingList::kWindowId));
    ASSERT_TRUE(windows->IsWindowOpen(CUIProcessingInfo::kWindowId));
    EXPECT_EQ(CUIProcessingInfo::Find()->GetRecipe(), 0x2A0000u + 3) << "even when it is no longer listed";
    scripts->m_RecipeLists[3].clear();
}

TEST_F(CraftServiceTest, TheProcessingWindowsCloseOnceTheNpcIsLeftBehind) {
    CUINpcMenu::Hooks().processingAtNpc(kNpc, 1);
    // Exactly 1000 units still counts as near; half a unit more closes the window.
    for (float away : {300.0f, 1000.0f, 1000.5f}) {
        SCOPED_TRACE(away);
        npc.SetPosition(D3DXVECTOR3(1000 + away, 0, 1000));
        for (int32_t id : {CUIProcessingList::kWindowId, CUIProcessingInfo::kWindowId}) {
            windows->OpenWindowById(id, 0);
            ASSERT_TRUE(windows->IsWindowOpen(id));
            windows->Update(0.1f);
            windows->ProcessCloseRequests();
            EXPECT_EQ(windows->IsWindowOpen(id), away <= 1000.0f) << id;
            windows->CloseWindowById(id);
        }
    }
}

TEST_F(CraftServiceTest, TheProcessingWindowsGoBackToTheirLayoutPlace) {
    for (CUIBase* window : std::vector<CUIBase*>{CUIProcessingList::Find(), CUIProcessingInfo::Find()}) {
        ASSERT_NE(window, nullptr);
        SCOPED_TRACE(window->GetId());
        const int x = window->m_X, y = window->m_Y;
        const CUIControlBase* title = window->GetControl(0);
        ASSERT_NE(title, nullptr);
        // Controls hold screen positions of their own, so their distance from the window shows
        // whether they moved with it.
        const int dx = title->m_X - x, dy = title->m_Y - y;
        // Two different offsets, so that a mix-up of x and y would show.
        window->SetPosition(x + 37, y + 21);
        windows->ResetWindowPositions();
        EXPECT_EQ(window->m_X, x);
        EXPECT_EQ(window->m_Y, y);
        EXPECT_EQ(title->m_X - window->m_X, dx) << "the controls come along";
        EXPECT_EQ(title->m_Y - window->m_Y, dy);
    }
}

// ---- steal ----

TEST_F(CraftServiceTest, TheStealReelComesToRestOnTheTakenCountEvenWithoutPicturesAndPaysOut) {
    CUIRobber* robber = CUIRobber::Find();
    ASSERT_NE(robber, nullptr);
    // The first argument is the stage of the steal: 0 opens the window with the reel turning, and
    // 2, used further down, breaks the steal off.
    GetSkillWindowHooks().transformWindow(0, kMe);
    ASSERT_TRUE(windows->IsWindowOpen(CUIRobber::kWindowId));
    for (int i = 0; i < 10; ++i) robber->Update(0.03f);
    EXPECT_EQ(robber->GetStopState(), 0);

    testsupport::LootBytes steal(StealResult::kSize);
    // Byte 0 is the result, the money follows in eight bytes from 1, the number of items in four
    // bytes from 9, and item records from 13.
    steal.U8(0, 0).U64(1, 5000).U32(9, 2);
    steal.Raw(13, RingRecord(120, 1, 22));
    Deliver(0x144B, steal.Bytes());
    EXPECT_EQ(robber->GetStopState(), 1);
    // The picture is the count plus one, because picture 1 stands for nothing taken. Two items
    // therefore stop at picture 3.
    EXPECT_EQ(robber->GetTargetPicture(), 3);
    // The layout's pictures have no textures: the reel still moves and settles.
    for (int i = 0; i < 2000 && windows->IsWindowOpen(CUIRobber::kWindowId); ++i) {
        robber->Update(0.03f);
        robber->Draw();
        windows->ProcessCloseRequests();
    }
    EXPECT_FALSE(windows->IsWindowOpen(CUIRobber::kWindowId));
    EXPECT_NE(slots.GetItem(1, 22), nullptr);
    ASSERT_GE(chat->lines.size(), 1u);
    // The whole list is searched, since the payout may say more than one line and their order is
    // not what is tested.
    EXPECT_NE(std::find(chat->lines.begin(), chat->lines.end(), "5,000 T3610 2 T3612"), chat->lines.end())
        << LastLine();
}

// The slowing follows the clock, the creep the frames: at any frame rate the reel rests on the picture of
// the count taken. A count that names no picture rests where the reel is.
TEST_F(CraftServiceTest, TheStealReelRestsOnTheTakenCountsPictureAtAnyFrameRate) {
    CUIRobber* robber = CUIRobber::Find();
    ASSERT_NE(robber, nullptr);
    struct Case {
        uint32_t items;
        float frame;   // seconds
        int16_t rest;  // the picture shown at rest; 0: any
    };
    // The fixture's pictures are 18 pixels tall: a few frames each, so the slow rates are very slow.
    for (const Case& c :
         {Case{2, 0.03f, 3}, Case{0, 3.0f, 1}, Case{3, 3.0f, 4}, Case{1, 2.0f, 2}, Case{9, 0.03f, 0}}) {
        // The frames of 2 and 3 seconds are far longer than a picture takes to pass. A reel that
        // moved by time alone would run past its target there.
        SCOPED_TRACE(testing::Message() << c.items << " items, frames of " << c.frame << " s");
        GetSkillWindowHooks().transformWindow(0, kMe);
        ASSERT_TRUE(windows->IsWindowOpen(CUIRobber::kWindowId));
        for (int i = 0; i < 7; ++i) robber->Update(c.frame);
        testsupport::LootBytes steal(StealResult::kSize);
        steal.U8(0, 0).U64(1, 10).U32(9, c.items);
        Deliver(0x144B, steal.Bytes());
        // State 3 means at rest. The limit turns a reel that never settles into a failed check
        // instead of an endless loop.
        for (int i = 0; i < 5000 && robber->GetStopState() != 3; ++i) robber->Update(c.frame);
        ASSERT_EQ(robber->GetStopState(), 3) << "finished";
        // A count of 9 names no picture, so only the coming to rest is checked.
        if (c.rest != 0) {
            EXPECT_EQ(robber->GetShownPicture(), c.rest);
        }
        windows->ProcessCloseRequests();
        EXPECT_FALSE(windows->IsWindowOpen(CUIRobber::kWindowId));
    }
}

// A steal broken off fails with its sound and effect, also once its window is shut.
TEST_F(CraftServiceTest, ABrokenOffStealFailsAudiblyWhetherOrNotItsWindowIsStillOpen) {
    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "shut");
        GetSkillWindowHooks().transformWindow(0, kMe);
        if (!open) windows->CloseWindowById(CUIRobber::kWindowId);
        testsupport::RecordingSound sound;
        // The effect manager may not exist yet, which counts as no effects. The comparison
        // afterwards is with this number, as the first round's effect may still be there.
        const size_t effects =
            CUIEffectMgr::GetInstance() ? CUIEffectMgr::GetInstance()->GetEffects().size() : 0;
        GetSkillWindowHooks().transformWindow(2, kMe);
        windows->ProcessCloseRequests();
        EXPECT_FALSE(windows->IsWindowOpen(CUIRobber::kWindowId));
        EXPECT_EQ(sound.sounds, std::vector<std::string>{"fail.wav"});
        if (const CUIEffectMgr* mgr = CUIEffectMgr::GetInstance()) {
            ASSERT_EQ(mgr->GetEffects().size(), effects + 1);
            EXPECT_EQ(mgr->GetEffects().back()->m_Kind, CUIEffect::kFailure);
        }
    }
}

TEST_F(CraftServiceTest, ARobberyReplacesTheLostItemAtOnce) {
    kit.Put(slots, kRing, 130, 1, 23);
    testsupport::LootBytes robbery(RobberyResult::kSize);
    robbery.U8(0, 0).U64(1, 10).U32(9, 1);
    // The new item's record carries no place of its own. It has to take over the place of the item
    // that was lost, bag 1, slot 23.
    robbery.Raw(13, GrItemBuilder(kBlade, 131).Bytes());
    // The lost item follows the room for three gained ones: 13 + 3 * 55 = 178.
    robbery.Raw(178, RingRecord(130, 1, 23));
    Deliver(0x144C, robbery.Bytes());
    EXPECT_EQ(slots.FindItemByID(130), nullptr);
    HalixItem* now = slots.GetItem(1, 23);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->GetID().m_ID, 131u);
}

}  // namespace
}  // namespace craftservicetest
