// The down-enchant manager (window 38) with its stat and rank pages as the client builds it: the program's
// window classes, enchant wiring and read functions, the local player beside the enchant NPC, the fee
// table on disk, and a recording dispatcher for the sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "InteractionWiringReset.h"
#include "entity/CPlayer.h"
#include "entity/SceneNetEntityLink.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "net/NetEntityLink.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/BugReportCapture.h"
#include "support/EnchantLayouts.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/QuickSlotLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "windows/hud/CUIEffectMgr.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIGauge.h"
#include "windows/market/CDownEnchantMgr.h"
#include "windows/market/CUIDownEnchant.h"
#include "windows/market/CUIDownEnchantItem.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/quest/CTutorialMgr.h"

namespace enchanttest {
namespace {

using testsupport::FakeItemDisposer;
using testsupport::ItemEnchantRecord;

// Stat and rank requests carry just the NPC's id, while the level-down request carries type and
// id.
constexpr uint32_t kNpcType = 0x50007, kNpcId = 900;
constexpr uint32_t kSword = 0x280001;  // in the fee table
constexpr uint32_t kAxe = 0x290001;    // not in it
// Attribute indices on the item: 6 holds the strength requirement and 11 the rank. The tests below
// also use 7 for dexterity and 5 for the level requirement as plain numbers.
constexpr int32_t kStr = 6, kRank = 11;

// Keeps the low byte. Building the string by count makes B(0) a real zero byte instead of an empty
// string.
std::string B(int v) {
    return std::string(1, static_cast<char>(v));
}
// Low byte first whatever the host's byte order: 0x280001 becomes 01 00 28 00.
std::string Le32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}
std::string Le64(int64_t v) {
    // The cast to unsigned comes first so that shifting a negative amount is well defined. The low
    // half is written first: 430 is AE 01 followed by six zero bytes.
    const auto bits = static_cast<uint64_t>(v);
    return Le32(static_cast<uint32_t>(bits)) + Le32(static_cast<uint32_t>(bits >> 32));
}
// The 21-byte reply of the stat and rank enchants.
std::string Reply(int result, uint32_t type, uint32_t id, int success, int inven, int slot, int value,
                  int64_t money) {
    // Offsets: result 0, type 1, id 5, success 9, inventory 10, slot 11, value 12, money 13 to 20.
    // A result other than 0 is a refusal, and the rest of the record is then not applied, even if
    // it says success.
    return B(result) + Le32(type) + Le32(id) + B(success) + B(inven) + B(slot) + B(value) + Le64(money);
}

// Fixture for the enchant windows. A test puts an item into the slots, drops it on a cell, presses
// the enchant button and reads the request from the fake disposer. It then delivers a reply by
// message id and runs frames until the gauge and the result roll are over, when the reply's effect
// shows on the item, the money and the chat. The classes for the level-down and point windows
// build on this SetUp.
class EnchantWindowTest : public uitest::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        // The layouts and the fee table are written before the wiring is installed and the windows
        // are created, so the files exist by the time anything loads them.
        testsupport::WriteEnchantLayouts(env.dir.Path());
        testsupport::WriteQuickSlotLayouts(env.dir.Path());  // the result roll (window 217)
        env.dir.Write("bitmaps/interface4/UI/Trade_Window.ui",
                      fixtures::WriteUiLayout(testsupport::ChildDialogLayout()));
        env.dir.Write("bitmaps/interface4/UI/Center_Bar_Collate.ui",
                      fixtures::WriteUiLayout(testsupport::GaugeLayout()));
        // For the sword, strength by 2 costs 500, dexterity by 4 costs 70 and target rank 4 costs
        // 9000. The axe has a strength fee too, but its record is marked as skipped, so the page
        // must find no fee for it.
        testsupport::WriteItemEnchantTable(
            env.dir.Path(),
            {ItemEnchantRecord(kSword).StrengthFee(2, 500).DexterityFee(4, 70).RankFee(4, 9000),
             ItemEnchantRecord(kAxe).Skipped().StrengthFee(2, 1)});
        kit.AddScript(kSword, 2, {{10, 1}}, "sword");
        kit.AddScript(kAxe, 2, {{10, 1}}, "axe");
        slots.Reset(nullptr);
        // The static local manager points at a fixture member; TearDown sets it back to null
        // before that member is destroyed.
        HalixItemSlotManager::SetLocal(&slots);
        const HalixID2 key(0x30100, 77);
        const D3DXVECTOR3 at(1000, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
        me.Setup(&key, "Me", &at, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&me);
        world.graph.SetLocalPlayerKey(me.GetID());
        // Exactly the fee for lowering the sword's strength by 2, so one coin less is enough to
        // test the refusal.
        me.GetStats()->m_Money = 500;
        // The NPC stands 300 and 400 units away on the two ground axes, a distance of 500, which
        // counts as in range. The closing test moves it to 5000, 5000 to leave that range.
        npc = world.Add(kNpcType, kNpcId, {1300, 0, 1400});
        NetEntityLink::Install(&sceneLink);

        // Clearing has to come before the install calls: done afterwards it would wipe the classes
        // and hooks they have just registered.
        CUIWindowMgr::ClearWindowClasses();
        GetItemSlotHooks() = ItemSlotHooks{};
        InstallItemWiring();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        items = std::make_unique<FakeItemDisposer>();
        ResetMessageFunctions();
        InstallMessageReaders();
        // Creating the window manager also creates the windows, since the lookups below succeed
        // without opening anything.
        windows = std::make_unique<CUIWindowMgr>();
        sound = std::make_unique<testsupport::RecordingSound>();
        chat = std::make_unique<testsupport::RecordingChat>();
        // A borrowed pointer: the window manager owns this window, so it is invalid once windows
        // is reset.
        manager = CDownEnchantMgr::Find();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager, windows->FindWindowById(CDownEnchantMgr::kWindowId));
        ASSERT_NE(windows->FindWindowById(CUIEffect_SF::kWindowId), nullptr);
    }
    void TearDown() override {
        // The mouse would otherwise keep pointing at an item that is about to go away.
        env.mouse.SetHeldItem(nullptr);
        // The services go in the reverse order of their creation, and the windows go while the
        // wiring and the local item manager are still in place.
        chat.reset();
        sound.reset();
        windows.reset();
        items.reset();
        interactiontest::ResetInteractionWiring();
        ClearNpcServiceWindows();
        NetEntityLink::Install(nullptr);
        // Player and slots are members of the fixture, so the graph and the static pointers must
        // let go of them here.
        world.graph.RemoveEntity(&me);
        world.graph.SetLocalPlayerKey(HalixID2());
        HalixItemSlotManager::SetLocal(nullptr);
        ResetMessageFunctions();
        EditFixture::TearDown();
    }

    // The NPC menu's entry: the key and the page, then window 38 with the inventory.
    void Open(int page) {
        ASSERT_TRUE(OpenNpcServiceWindow(*windows, CDownEnchantMgr::kWindowId, HalixID2(kNpcType, kNpcId),
                                         page, false, true));
        // A failed assertion leaves just this helper, so a test goes on after it.
        ASSERT_TRUE(manager->IsCurrentPageOpen());
    }
    // Fetched anew on each call because the page button swaps the current page; a stored reference
    // would keep naming the old one.
    CDownEnchantPage& Page() { return *manager->GetCurrentPage(); }
    // The button handlers take no coordinates, so the pointer has to be moved first. It aims at
    // the centre: a control at x 100 with width 30 is hit at 115.
    void Over(int control) {
        const CUIControlBase* c = Page().GetControl(control);
        ASSERT_NE(c, nullptr);
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        manager->OnMouseMove();
    }
    // Returns what the release handler reports, which lets a test tell a blocked button from one
    // that worked.
    bool Click(int control) {
        Over(control);
        manager->OnLButtonDown();
        return manager->OnLButtonUp();
    }
    // A drop is a button release with an item on the mouse; there is no press before it. The held
    // item is cleared afterwards, taken or not, so that the next click is not another drop.
    void Drop(HalixItem* item, int control) {
        env.mouse.SetHeldItem(item);
        Over(control);
        manager->OnLButtonUp();
        env.mouse.SetHeldItem(nullptr);
    }
    // The 1 passed to Put is the bag's inventory number and slot the place in it; both appear as
    // single bytes in the requests, as B(1) and B(3) for the default slot.
    HalixItem* Sword(uint32_t id, int32_t attribute, int32_t value, int slot = 3) {
        HalixItem* item = kit.Put(slots, kSword, id, 1, slot);
        item->SetAttribute(attribute, value);
        return item;
    }
    // Swapping empties the record, so every call returns just what was sent since the previous
    // one.
    std::vector<FakeItemDisposer::Sent> TakeSent() {
        std::vector<FakeItemDisposer::Sent> out;
        out.swap(items->sent);
        return out;
    }
    // "(none)" keeps silence apart from an empty line: the reply case that expects "" does require
    // that a line was written.
    std::string LastLine() const { return chat->lines.empty() ? "(none)" : chat->lines.back(); }
    // Frames of a tenth of a second while the gauge runs (at most `seconds`); the roll moves as it is drawn.
    void RunFrames(float seconds) {
        // The time is an upper bound, since the loop ends as soon as the gauge is gone. Passing 60
        // means "until finished", and 1.0 runs about ten frames.
        for (float t = 0; t < seconds && manager->HasGauge(); t += 0.1f) {
            manager->Update(0.1f);
            manager->Draw();
        }
    }

    testsupport::FlatEntityWorld world;
    testsupport::ScopedFeatures features{{88, 1}};  // the enchant point window exists
    itemtest::ItemTestKit kit;
    // Each id listed reads back as T and its number, so an expected "T719" means that text 719 was
    // shown.
    itemtest::ScopedTexts texts{700, 701, 703, 704, 714, 719, 720, 1101, 2300, 10004, 10006, 400005};
    HalixItemSlotManager slots;
    SceneNetEntityLink sceneLink;
    CPlayer me;
    testsupport::FlatWorldEntity* npc = nullptr;
    std::unique_ptr<FakeItemDisposer> items;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingSound> sound;
    std::unique_ptr<testsupport::RecordingChat> chat;
    CUIEffectMgr effects;
    CDownEnchantMgr* manager = nullptr;
};

// Stat cells: strength of amount 1, 2, 3, 4 are controls 4, 5, 6, 23; dexterity of amount 4 is 24.
constexpr int kStrCell1 = 4, kStrCell2 = 5, kStrCell3 = 6, kStrCell4 = 23, kDexCell4 = 24;

// Follows one sword from refused drops through a refused payment to a finished enchant. The order
// matters: each refusal has to leave the page empty or unchanged for the step after it.
TEST_F(EnchantWindowTest, TheStatPageChecksTheDropPricesTheCellAndAppliesTheReplyOnceGaugeAndRollHaveRun) {
    Open(CDownEnchantMgr::kStatPage);
    EXPECT_EQ(manager->GetCurrentPage(), manager->GetStatPage());
    EXPECT_TRUE(windows->IsWindowOpen(1)) << "the inventory opens with it";

    // A requirement of 3 can lose 2 points, not 3; a requirement of 1 nothing; an equipped item is given
    // back.
    HalixItem* sword = Sword(11, kStr, 3);
    HalixItem* weak = Sword(12, kStr, 1, 4);
    // Even an amount of 1 would bring a requirement of 1 down to 0, so the four cells give the
    // same refusal.
    for (int cell : {kStrCell1, kStrCell2, kStrCell3, kStrCell4}) {
        chat->lines.clear();
        Drop(weak, cell);
        EXPECT_EQ(LastLine(), "T719");
    }
    chat->lines.clear();
    // 3 minus 3 is 0, which is refused, while 3 minus 2 leaves 1 and is taken further down. A
    // requirement has to stay at 1 or more.
    Drop(sword, kStrCell3);
    EXPECT_EQ(LastLine(), "T719");
    // Inventory 0 holds worn items. The value 9 is large enough for the cell, so the item is
    // turned away for being worn and not for its value, and no line is shown.
    HalixItem* worn = kit.Put(slots, kSword, 13, 0, 5);
    worn->SetAttribute(kStr, 9);
    chat->lines.clear();
    Drop(worn, kStrCell1);
    EXPECT_TRUE(chat->lines.empty());
    EXPECT_FALSE(worn->IsInUse());

    Drop(sword, kStrCell2);
    EXPECT_EQ(Page().GetTargetItem(), sword);
    EXPECT_TRUE(sword->IsInUse());
    // 9 minus 4 would leave 5, so this item fits the cell; T704 appears because the page already
    // holds one.
    HalixItem* other = Sword(14, kStr, 9, 6);
    Drop(other, kStrCell4);
    EXPECT_EQ(LastLine(), "T704");
    EXPECT_EQ(Page().GetTargetItem(), sword) << "the first item stays";
    // Like the other fee checks in these tests, this one draws a frame before reading the cost.
    manager->Draw();
    EXPECT_EQ(Page().GetCost(), 500);

    // One coin short: refused with its voice, and the page gives the item back.
    me.GetStats()->m_Money = 499;
    Click(CDownEnchantPage::kEnchantButton);
    EXPECT_EQ(LastLine(), "T2300");
    EXPECT_EQ(sound->voices, std::vector<std::string>{"SystemVoice\\sys_voice23.wav"});
    EXPECT_EQ(Page().GetTargetItem(), nullptr);
    EXPECT_FALSE(sword->IsInUse());
    EXPECT_TRUE(TakeSent().empty());

    // Exactly the fee: the request goes out with the NPC id, the item, its place and the amount.
    me.GetStats()->m_Money = 500;
    // The refusal emptied the page, so the sword has to be placed again.
    Drop(sword, kStrCell2);
    manager->Draw();
    Click(CDownEnchantPage::kEnchantButton);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1410);
    // Fifteen bytes: NPC id, item type and item id of four bytes each, then inventory 1, slot 3
    // and amount 2.
    EXPECT_EQ(sent[0].body, Le32(kNpcId) + Le32(kSword) + Le32(11) + B(1) + B(3) + B(2));
    EXPECT_TRUE(slots.IsRequestPending());
    // State 10 belongs to the stat request; the level-down window sets 9 for its own.
    EXPECT_EQ(slots.GetBusyState(), 10);
    ASSERT_TRUE(manager->HasGauge());
    EXPECT_EQ(std::count(sound->sounds.begin(), sound->sounds.end(), "ing.wav"), 1);

    // While the gauge runs the page's buttons, the page button and Escape do nothing.
    windows->CloseWindowById(1);
    EXPECT_FALSE(Click(CDownEnchantPage::kClose1));
    EXPECT_FALSE(Click(CDownEnchantPage::kPageButton));
    // The inventory was closed above so that Escape meets the enchant window on top. Closing is
    // carried out by ProcessCloseRequests, and without that call the check below would pass even
    // if Escape had asked for a close.
    windows->CloseTopWindowOnEscape();
    windows->ProcessCloseRequests();
    EXPECT_TRUE(windows->IsWindowOpen(CDownEnchantMgr::kWindowId));

    // A reply after one second waits for the four seconds of the gauge and the end of the roll.
    RunFrames(1.0f);
    FakeItemDisposer::Deliver(0x1410, Reply(0, kSword, 11, 1, 1, 3, 1, 100));
    // The busy state ends when the reply arrives, but its effect on the sword is held back until
    // the gauge and the roll are done.
    EXPECT_EQ(slots.GetBusyState(), 0);
    EXPECT_TRUE(Page().HasReceived(0));
    // One second has run and this adds two: three of four, so the value must still be the old one.
    manager->Update(2.0f);
    EXPECT_EQ(sword->GetAttribute(kStr), 3) << "not before the gauge has run";
    RunFrames(60.0f);
    EXPECT_FALSE(manager->HasGauge());
    EXPECT_EQ(sword->GetAttribute(kStr), 1);
    // The money is the total in the reply, not the old sum less the fee: 500 minus 500 would be 0,
    // yet 100 is what counts.
    EXPECT_EQ(me.GetStats()->m_Money, 100u);
    EXPECT_EQ(LastLine(), "T700");
    EXPECT_EQ(std::count(sound->sounds.begin(), sound->sounds.end(), "suces.wav"), 1);
    EXPECT_FALSE(effects.GetEffects().empty());
    EXPECT_FALSE(sword->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(Page().GetTargetItem(), nullptr);
    EXPECT_TRUE(Click(CDownEnchantPage::kClose1));
    EXPECT_FALSE(windows->IsWindowOpen(CDownEnchantMgr::kWindowId));
}

// Each reply lands on a page that sent 0x1411 for the sword (dexterity, amount 4).
TEST_F(EnchantWindowTest, RepliesActOnTheItemTheRecordNamesAndAlwaysCarryTheMoney) {
    // Each case starts with sword 21 at dexterity 6 in slot 3, axe 22 at dexterity 9 in slot 4,
    // and 500 coins. The fields after the reply and the line give the state expected at the end.
    struct Case {
        const char* what;
        std::string reply;
        const char* line;
        int32_t swordDex, axeDex;
        uint64_t money;
        int swordSlot;
    };
    // The request lowers dexterity by 4, so a success leaves 6 - 4 = 2, and the fee of 70 leaves
    // 430. A failure still costs the fee. The two refusals keep 500 although their records say 1.
    // A free slot 9 is taken over as the sword's new place, while slot 250 does not exist and the
    // sword stays in 3.
    const Case cases[] = {
        {"success", Reply(0, kSword, 21, 1, 1, 3, 2, 430), "T700", 2, 9, 430, 3},
        {"failure keeps the value", Reply(0, kSword, 21, 0, 1, 3, 2, 430), "T701", 6, 9, 430, 3},
        {"the server names another item", Reply(0, kAxe, 22, 1, 1, 4, 5, 430), "T700", 6, 5, 430, 3},
        {"the item moved", Reply(0, kSword, 21, 1, 1, 9, 2, 430), "T700", 2, 9, 430, 9},
        {"a place that does not exist", Reply(0, kSword, 21, 1, 1, 250, 2, 430), "T700", 2, 9, 430, 3},
        {"refused with 32", Reply(32, kSword, 21, 1, 1, 3, 2, 1), "T703", 6, 9, 500, 3},
        {"refused otherwise", Reply(7, kSword, 21, 1, 1, 3, 2, 1), "", 6, 9, 500, 3},
    };
    // Created before the loop, so the count checked after it covers the cases together.
    testsupport::BugReportCapture reports;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        me.GetStats()->m_Money = 500;
        HalixItem* sword = Sword(21, 7, 6);
        HalixItem* axe = kit.Put(slots, kAxe, 22, 1, 4);
        axe->SetAttribute(7, 9);
        Open(CDownEnchantMgr::kStatPage);
        Drop(sword, kDexCell4);
        ASSERT_EQ(Page().GetTargetItem(), sword);
        manager->Draw();
        EXPECT_EQ(Page().GetCost(), 70);
        Click(CDownEnchantPage::kEnchantButton);
        ASSERT_EQ(TakeSent().size(), 1u);
        FakeItemDisposer::Deliver(0x1411, c.reply);
        // The reply was delivered before any frame ran, so these frames cover the whole gauge and
        // the roll.
        RunFrames(60.0f);
        EXPECT_FALSE(manager->HasGauge());
        EXPECT_EQ(LastLine(), c.line);
        EXPECT_EQ(sword->GetAttribute(7), c.swordDex);
        EXPECT_EQ(axe->GetAttribute(7), c.axeDex);
        EXPECT_EQ(me.GetStats()->m_Money, c.money);
        EXPECT_EQ(sword->GetSlot(), c.swordSlot);
        // The item's own slot and the container's entry are checked separately, since a move has
        // to change both.
        EXPECT_EQ(slots.GetItem(1, c.swordSlot), sword);
        EXPECT_FALSE(sword->IsInUse());
        EXPECT_FALSE(slots.IsRequestPending());
        // Closing and emptying the slots lets the next case use the ids 21 and 22 and the same
        // places again.
        windows->CloseWindowById(CDownEnchantMgr::kWindowId);
        slots.ResetInvens();
        slots.Reset(nullptr);
    }
    EXPECT_EQ(reports.Count("Dexterity Enchant Item Slot Wrong"), 2u);
}

TEST_F(EnchantWindowTest, TheRankPageTakesAnItemOnlyOneStepBelowItsRankAndSwitchesPagesWithAReset) {
    Open(CDownEnchantMgr::kRankPage);
    EXPECT_EQ(manager->GetCurrentPage(), manager->GetRankPage());
    // Rank 5 fits target rank 4, whose control is 13 - 4 = 9. The other item has rank 1 and would
    // need a target of 0, for which there is no cell, so it is refused everywhere.
    HalixItem* sword = Sword(31, kRank, 5);
    HalixItem* low = Sword(32, kRank, 1, 4);
    // Cells 4..12 ask for target rank 9..1: rank 4 is control 9.
    for (int control = 4; control <= 12; ++control) {
        if (control == 9) continue;
        chat->lines.clear();
        Drop(sword, control);
        EXPECT_EQ(LastLine(), "T720");
    }
    for (int control = 4; control <= 12; ++control) Drop(low, control);
    EXPECT_EQ(Page().GetTargetItem(), nullptr);
    Drop(sword, 9);
    EXPECT_EQ(Page().GetTargetItem(), sword);
    manager->Draw();
    EXPECT_EQ(Page().GetCost(), 9000);

    // The page button gives the item back and opens the stat page; its own leads back.
    Click(CDownEnchantPage::kPageButton);
    EXPECT_FALSE(sword->IsInUse());
    EXPECT_EQ(manager->GetCurrentPage(), manager->GetStatPage());
    EXPECT_TRUE(manager->IsCurrentPageOpen());
    Click(CDownEnchantPage::kPageButton);
    EXPECT_EQ(manager->GetCurrentPage(), manager->GetRankPage());

    // A successful reply whose place holds another bag item reports the duplicate.
    me.GetStats()->m_Money = 20000;
    Drop(sword, 9);
    manager->Draw();
    Click(CDownEnchantPage::kEnchantButton);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x140F);
    // On the rank page the last byte is the target rank 4, not the number of steps, which would be
    // 1.
    EXPECT_EQ(sent[0].body, Le32(kNpcId) + Le32(kSword) + Le32(31) + B(1) + B(3) + B(4));
    testsupport::BugReportCapture reports;
    // The record puts the sword in slot 4, where the low item lies. The rank and the money, 20000
    // - 9000 = 11000, are still taken from it.
    FakeItemDisposer::Deliver(0x140F, Reply(0, kSword, 31, 1, 1, 4, 4, 11000));
    RunFrames(60.0f);
    EXPECT_EQ(sword->GetAttribute(kRank), 4);
    EXPECT_EQ(sword->GetSlot(), 3) << "a place that holds another item is not taken";
    EXPECT_EQ(slots.GetItem(1, 3), sword);
    EXPECT_EQ(slots.GetItem(1, 4), low);
    EXPECT_EQ(me.GetStats()->m_Money, 11000u);
    EXPECT_EQ(reports.Count("Rank Enchant Item Slot Duplicate"), 1u);
}

// The tutorial's marks on the stat cells follow the stat page wherever it is shown or dragged; the rank
// page is not what they point into.
TEST_F(EnchantWindowTest, TheTutorialPointsIntoTheStatPageWhereverItStands) {
    CTutorialMgr tutorial(false);
    // An index below 0 means that the tutorial does not know the name, so the position checks
    // would be worthless.
    const int32_t strength = tutorial.TargetIndex("CSTRINC");
    ASSERT_GE(strength, 0);
    using Point = CTutorialMgr::Point;
    Open(CDownEnchantMgr::kStatPage);
    // The mark lies at a fixed offset from the page's corner: with the page at 100, 50 it would be
    // at 141, 119.
    EXPECT_EQ(tutorial.GetTargetScreenPos(strength, true), (Point{Page().m_X + 41, Page().m_Y + 69}));
    manager->SetPosition(Page().m_X + 30, Page().m_Y + 20);
    // The expected point is read from the page after this frame, so the move made through the
    // manager has reached the page by then.
    manager->Draw();
    const Point moved{Page().m_X + 41, Page().m_Y + 69};
    EXPECT_EQ(tutorial.GetTargetScreenPos(strength, true), moved);
    Click(CDownEnchantPage::kPageButton);
    ASSERT_EQ(manager->GetCurrentPage(), manager->GetRankPage());
    // The rank page now moves by 50 in both directions, and the mark must still give the place
    // where the stat page last stood.
    manager->SetPosition(Page().m_X + 50, Page().m_Y + 50);
    manager->Draw();
    EXPECT_EQ(tutorial.GetTargetScreenPos(strength, true), moved);
}

TEST_F(EnchantWindowTest, ClosingOrLeavingTheNpcLetsTheItemGoAndALateReplyIsStillApplied) {
    Open(CDownEnchantMgr::kStatPage);
    // Strength 4 lowered by 1 gives the 3 that the late reply carries.
    HalixItem* sword = Sword(41, kStr, 4);
    Drop(sword, kStrCell1);
    Click(CDownEnchantPage::kEnchantButton);
    ASSERT_EQ(TakeSent().size(), 1u);

    // Walking away closes nothing while the gauge runs; closing through the manager still lets go.
    npc->SetPosition(D3DXVECTOR3(5000, 0, 5000));
    manager->Update(0.1f);
    // Update is where the distance is looked at and this call would carry out a close, so both
    // have to run before the window can be said to have stayed.
    windows->ProcessCloseRequests();
    EXPECT_TRUE(windows->IsWindowOpen(CDownEnchantMgr::kWindowId));
    windows->CloseWindowById(CDownEnchantMgr::kWindowId);
    EXPECT_FALSE(sword->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_FALSE(manager->HasGauge());

    // The server has enchanted the item and taken the fee: dropping its answer because the page is gone
    // would leave the sword's value and the money wrong until the server happens to send them again.
    FakeItemDisposer::Deliver(0x1410, Reply(0, kSword, 41, 1, 1, 3, 3, 250));
    // No frames are run here: with the gauge gone the reply takes effect as it arrives.
    EXPECT_EQ(sword->GetAttribute(kStr), 3) << "the server's change is kept";
    EXPECT_EQ(me.GetStats()->m_Money, 250u);
    // A late success is announced with text 1101 instead of the usual 700.
    EXPECT_EQ(LastLine(), "T1101");

    // Out of range without a gauge: the manager closes itself.
    Open(CDownEnchantMgr::kStatPage);
    // The NPC still stands at 5000, 5000, so a single update after opening is enough to ask for
    // the close.
    manager->Update(0.1f);
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CDownEnchantMgr::kWindowId));

    // Another window's pending request is refused and left pending.
    npc->SetPosition(D3DXVECTOR3(1300, 0, 1400));
    Open(CDownEnchantMgr::kStatPage);
    Drop(sword, kStrCell1);
    // Stands for a request made elsewhere. It takes up the one pending request, so the enchant
    // button finds the item manager occupied.
    ASSERT_TRUE(slots.SendPlainRequest(0x1D2A, "\0\0\0\0\0\0\0\0", 8));
    // Throws away the foreign request so that the next check sees just what the button sends.
    TakeSent();
    Click(CDownEnchantPage::kEnchantButton);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_FALSE(sword->IsInUse());
    // The pending request belongs to someone else: the page lets go of its sword but may not clear
    // that request.
    EXPECT_TRUE(slots.IsRequestPending());
}

TEST_F(EnchantWindowTest, AnItemMissingFromTheFeeTableShowsNoFeeAndIsStillSent) {
    me.GetStats()->m_Money = 0;
    Open(CDownEnchantMgr::kStatPage);
    // The axe's strength 5 can lose 2, so the drop is accepted and just the missing fee is under
    // test.
    HalixItem* axe = kit.Put(slots, kAxe, 51, 1, 3);
    axe->SetAttribute(kStr, 5);
    Drop(axe, kStrCell2);
    manager->Draw();
    // A cost of -1 means that no fee is known. The player has 0 coins and the request still goes
    // out, so the unknown fee does not stop it.
    EXPECT_EQ(Page().GetCost(), -1) << "the record of the axe is not kept (first word 1)";
    Click(CDownEnchantPage::kEnchantButton);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1410);
}

// An enchant item (kind 100 on the stat page, 99 on the rank page) dropped on the page pays instead of money:
// the 25-byte requests name it, a success uses it up, the money stays.
TEST_F(EnchantWindowTest, AnEnchantItemPaysInsteadOfMoneyAndIsUsedUpOnSuccess) {
    constexpr uint32_t kStone = 0x2C0001;
    kit.AddScript(kStone, 3, {{10, 5}}, "stone");
    // Attribute 0 holds the kind that decides whether a page accepts the item as payment.
    auto stone = [&](uint32_t id, int32_t kind, int slot) {
        HalixItem* item = kit.Put(slots, kStone, id, 1, slot);
        item->SetAttribute(0, kind);
        return item;
    };
    // "success" is the flag sent in the reply and "after" the value it carries, which is also the
    // one expected on the sword. A null line means that the chat must stay silent.
    struct Case {
        const char* what;
        int page;
        int32_t stoneKind;
        int cell;
        uint16_t id;
        int32_t attribute, before;
        int success;
        int32_t after;
        bool stoneKept;
        const char* line;
        int swordSlot;
    };
    // Strength goes from 3 to 1 and rank from 5 to 4; the two failures keep 6 and 5. The last case
    // also sends slot 8, showing that a failed rank attempt can still move the sword.
    const Case cases[] = {
        {"strength, success", CDownEnchantMgr::kStatPage, 100, kStrCell2, 0x1430, kStr, 3, 1, 1, false,
         "T700", 3},
        {"dexterity, failure changes nothing", CDownEnchantMgr::kStatPage, 100, kDexCell4, 0x1431, 7, 6, 0, 6,
         true, nullptr, 3},
        {"rank, success", CDownEnchantMgr::kRankPage, 99, 9, 0x142F, kRank, 5, 1, 4, false, "T700", 3},
        {"rank, failure moves the item", CDownEnchantMgr::kRankPage, 99, 9, 0x142F, kRank, 5, 0, 5, true,
         "T701", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Far below the fee, and different from the 1 in the reply's money field, so both a money
        // check and a wrongly applied total would show.
        me.GetStats()->m_Money = 7;
        Open(c.page);
        HalixItem* sword = Sword(61, c.attribute, c.before);
        HalixItem* payment = stone(63, c.stoneKind, 5);
        Drop(sword, c.cell);
        // The cell already holds the sword. Unlike a second sword, the payment item is accepted
        // beside it, so the order is item first and payment second.
        Drop(payment, c.cell);
        EXPECT_TRUE(payment->IsInUse());
        manager->Draw();
        Click(CDownEnchantPage::kEnchantButton);
        auto sent = TakeSent();
        ASSERT_EQ(sent.size(), 1u) << "no money check: seven coins are not the fee";
        EXPECT_EQ(sent[0].id, c.id);
        // The rank page sends the target rank 4, while the stat page sends the amount of the cell:
        // 2 for strength cell 5 and 4 for dexterity cell 24.
        const int value = c.page == CDownEnchantMgr::kRankPage ? 4 : (c.id == 0x1430 ? 2 : 4);
        // Twenty-five bytes: the NPC id, then type, id, inventory and slot for the sword and again
        // for the payment, and the value last.
        EXPECT_EQ(sent[0].body, Le32(kNpcId) + Le32(kSword) + Le32(61) + B(1) + B(3) + Le32(kStone) +
                                    Le32(63) + B(1) + B(5) + B(value));
        // Cleared before the reply so that the silent case can demand an empty chat.
        chat->lines.clear();
        FakeItemDisposer::Deliver(c.id, Reply(0, kSword, 61, c.success, 1, c.swordSlot, c.after, 1));
        RunFrames(60.0f);
        EXPECT_FALSE(manager->HasGauge());
        // The payment is looked up by id and its pointer followed just in the case where it is
        // kept, because using it up takes it out of the slots.
        if (c.stoneKept) {
            ASSERT_EQ(slots.FindItemByID(63), payment);
            EXPECT_FALSE(payment->IsInUse());
        } else {
            EXPECT_EQ(slots.FindItemByID(63), nullptr);
        }
        EXPECT_EQ(sword->GetAttribute(c.attribute), c.after);
        EXPECT_EQ(sword->GetSlot(), c.swordSlot);
        EXPECT_EQ(me.GetStats()->m_Money, 7u);
        if (c.line)
            EXPECT_EQ(LastLine(), c.line);
        else
            EXPECT_TRUE(chat->lines.empty()) << "a stat failure paid with an item says nothing";
        EXPECT_FALSE(slots.IsRequestPending());
        windows->CloseWindowById(CDownEnchantMgr::kWindowId);
        slots.ResetInvens();
        slots.Reset(nullptr);
    }
}

// The level-down window (37): fees from the item's script, a confirmation, and a reply that may destroy.
class LevelDownTest : public EnchantWindowTest {
protected:
    // The two categories sit on either side of the rule: the helm can be lowered, the ring is
    // refused with T703.
    static constexpr uint32_t kHelm = 0x290002, kRing = 0x2A0001;  // categories 41 and 42

    void SetUp() override {
        EnchantWindowTest::SetUp();
        // The list starts at step 1, so lowering by 2 costs 200. The 40 under attribute 5 is the
        // script's base level requirement; the items made below carry their own level.
        kit.AddScript(kHelm, 3, {{10, 1}, {5, 40}}, "helm").m_LevelDownFees = {100, 200, 300};
        kit.AddScript(kRing, 3, {{10, 1}, {5, 40}}, "ring");
        kit.AddScript(kBaseOne, 3, {{10, 1}, {5, 1}}, "cap");
        window = CUIDownEnchant::Find();
        ASSERT_NE(window, nullptr);
        // The window is opened here, so the tests start with it on screen.
        ASSERT_TRUE(OpenNpcServiceWindow(*windows, CUIDownEnchant::kWindowId, HalixID2(kNpcType, kNpcId), 0,
                                         false, true));
        ASSERT_TRUE(windows->IsWindowOpen(CUIDownEnchant::kWindowId));
    }
    HalixItem* Item(uint32_t type, uint32_t id, int32_t level, int slot) {
        HalixItem* item = kit.Put(slots, type, id, 1, slot);
        item->SetAttribute(5, level);
        return item;
    }
    // Takes the control itself instead of a number, so it also presses the dialog's buttons. The
    // events go to the window in both cases, which passes them on to its dialog.
    void Press(const CUIControlBase* c) {
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        window->OnMouseMove();
        window->OnLButtonDown();
        window->OnLButtonUp();
    }
    void PressControl(int control) { Press(window->GetControl(control)); }
    void DropOn(HalixItem* item, int step) {
        env.mouse.SetHeldItem(item);
        // Steps count from 1 and cells from kFirstCell, so step 3 is the third cell, kFirstCell +
        // 2.
        const CUIControlBase* c = window->GetControl(CUIDownEnchant::kFirstCell + step - 1);
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        window->OnMouseMove();
        window->OnLButtonUp();
        env.mouse.SetHeldItem(nullptr);
    }
    // Enchant, then the dialog's first button: the request goes out.
    void Confirm() {
        // The enchant button sends nothing itself; it opens the confirmation. Tests that look at
        // the outgoing bytes therefore read them after this helper.
        PressControl(CUIDownEnchant::kEnchantButton);
        ASSERT_NE(window->GetDialog(), nullptr);
        Press(window->GetDialog()->GetControl(0));
    }
    void RunWindowFrames() {
        // 600 frames of a tenth of a second cap the wait at 60 seconds, so a gauge that never ends
        // fails the test instead of hanging it.
        for (int i = 0; i < 600 && window->HasGauge(); ++i) {
            window->Update(0.1f);
            window->Draw();
        }
    }
    // The 22-byte reply.
    static std::string LevelReply(int result, uint32_t type, uint32_t id, int success, int level,
                                  int64_t money, int destroyed) {
        // Offsets: result 0, type 1, id 5, success 9, two bytes left at zero, level 12, money 13
        // to 20, destroyed 21.
        return B(result) + Le32(type) + Le32(id) + B(success) + std::string(2, '\0') + B(level) +
               Le64(money) + B(destroyed);
    }

    static constexpr uint32_t kBaseOne = 0x380001;  // category 56, base level requirement 1
    CUIDownEnchant* window = nullptr;
};

TEST_F(LevelDownTest, OnlyEquipmentWhoseLevelCanDropByTheStepIsTaken) {
    struct Case {
        const char* what;
        uint32_t type;
        int32_t level;
        int step;
        const char* line;  // nullptr: taken
    };
    // The level must stay at 1 or more: 2 - 1 is taken, 2 - 2 is refused with T714. The base level
    // of the script counts too, so the cap is refused at level 30 because its base is 1.
    const Case cases[] = {
        {"level 35 on step 3", kHelm, 35, 3, nullptr}, {"level 2 on step 1", kHelm, 2, 1, nullptr},
        {"level 2 on step 2", kHelm, 2, 2, "T714"},    {"no level requirement", kHelm, 0, 1, "T703"},
        {"category 42", kRing, 30, 1, "T703"},         {"base requirement 1", kBaseOne, 30, 1, "T714"},
    };
    uint32_t id = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HalixItem* item = Item(c.type, ++id, c.level, 2);
        chat->lines.clear();
        DropOn(item, c.step);
        EXPECT_EQ(window->GetTargetItem() == item, c.line == nullptr);
        EXPECT_EQ(item->IsInUse(), c.line == nullptr);
        if (c.line) {
            EXPECT_EQ(LastLine(), c.line);
        }
        // Another cell's click does nothing; the item's own cell gives it back.
        PressControl(CUIDownEnchant::kFirstCell + c.step % 3);
        // The click went to the cell with index step % 3: step 1 presses the second cell and step
        // 3 the first, which is a different cell from the item's own in every case.
        EXPECT_EQ(window->GetTargetItem() == item, c.line == nullptr);
        PressControl(CUIDownEnchant::kFirstCell + c.step - 1);
        EXPECT_EQ(window->GetTargetItem(), nullptr);
        EXPECT_FALSE(item->IsInUse());
        // Empties the bag because the next item goes into slot 2 as well.
        slots.ResetInvens();
        slots.Reset(nullptr);
    }
}

TEST_F(LevelDownTest, TheFeeIsAskedConfirmedAndTheReplyActsOnTheItemItNames) {
    HalixItem* helm = Item(kHelm, 71, 35, 2);
    // This helm is not placed in the window; it is there for the first reply to name.
    Item(kHelm, 72, 35, 3);
    // One coin below the fee for step 2. The refusal comes before the confirmation, so no dialog
    // may open and the helm is given back.
    me.GetStats()->m_Money = 199;
    DropOn(helm, 2);
    window->Draw();
    EXPECT_EQ(window->GetCost(), 200);
    PressControl(CUIDownEnchant::kEnchantButton);
    EXPECT_EQ(LastLine(), "T2300");
    EXPECT_EQ(window->GetDialog(), nullptr);
    EXPECT_EQ(window->GetTargetItem(), nullptr);

    // The second button gives the item back; the first sends the request with the level change.
    me.GetStats()->m_Money = 200;
    DropOn(helm, 2);
    PressControl(CUIDownEnchant::kEnchantButton);
    ASSERT_NE(window->GetDialog(), nullptr);
    Press(window->GetDialog()->GetControl(1));
    EXPECT_EQ(window->GetTargetItem(), nullptr);
    EXPECT_TRUE(windows->IsWindowOpen(CUIDownEnchant::kWindowId));
    DropOn(helm, 2);
    Confirm();
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1403);
    EXPECT_EQ(sent[0].body,
              Le32(kNpcType) + Le32(kNpcId) + Le32(kHelm) + Le32(71) + B(1) + B(2) + "\xFE\xFF");
    // The level change closes the body as a signed 16-bit number, low byte first, so -2 is FE FF.
    EXPECT_EQ(slots.GetBusyState(), 9);
    EXPECT_TRUE(window->HasGauge());

    // A failed attempt whose record names another item destroys that one, not the one placed; the money
    // comes from the record.
    FakeItemDisposer::Deliver(0x1403, LevelReply(0, kHelm, 72, 0, 30, 50, 1));
    RunWindowFrames();
    EXPECT_EQ(slots.FindItemByID(72), nullptr);
    ASSERT_EQ(slots.FindItemByID(71), helm);
    // The record carries level 30, but a failed attempt does not apply its level, so the placed
    // helm keeps 35.
    EXPECT_EQ(helm->GetAttribute(5), 35);
    EXPECT_FALSE(helm->IsInUse());
    EXPECT_EQ(LastLine(), "T400005");
    EXPECT_EQ(me.GetStats()->m_Money, 50u);
    EXPECT_FALSE(slots.IsRequestPending());

    // A success sets the level from the record.
    me.GetStats()->m_Money = 200;
    DropOn(helm, 2);
    Confirm();
    TakeSent();
    FakeItemDisposer::Deliver(0x1403, LevelReply(0, kHelm, 71, 1, 33, 0, 0));
    // The record says level 33, which is 35 - 2, and money 0, which is 200 less the fee of 200.
    RunWindowFrames();
    EXPECT_EQ(helm->GetAttribute(5), 33);
    EXPECT_EQ(LastLine(), "T700");
    EXPECT_EQ(me.GetStats()->m_Money, 0u);
}

// The window is closed between request and reply. It must release the helm at once and still
// accept the answer, because the server has already made the change.
TEST_F(LevelDownTest, ClosingWhileARequestWaitsLetsGoAndTheLateReplyIsKept) {
    HalixItem* helm = Item(kHelm, 81, 35, 2);
    me.GetStats()->m_Money = 1000;
    DropOn(helm, 1);
    Confirm();
    ASSERT_EQ(TakeSent().size(), 1u);
    windows->CloseWindowById(CUIDownEnchant::kWindowId);
    EXPECT_FALSE(helm->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_FALSE(window->HasGauge());
    FakeItemDisposer::Deliver(0x1403, LevelReply(0, kHelm, 81, 1, 34, 900, 0));
    // Applied without running a frame, as the gauge ended with the window. The numbers follow from
    // step 1: 35 - 1 = 34 and 1000 - 100 = 900.
    EXPECT_EQ(helm->GetAttribute(5), 34);
    EXPECT_EQ(me.GetStats()->m_Money, 900u);
    // A refusal code resets with its line.
    FakeItemDisposer::Deliver(0x1403, LevelReply(32, kHelm, 81, 1, 1, 1, 0));
    EXPECT_EQ(LastLine(), "T703");
    // The refused record says level 1; the helm keeps 34 because a result other than 0 changes
    // nothing on the item.
    EXPECT_EQ(helm->GetAttribute(5), 34);
}

TEST_F(LevelDownTest, TheTutorialPointsIntoTheWindowWhereverItStands) {
    // SetUp left the window open. Closing it first means the tutorial is created before the window
    // is shown again.
    windows->CloseWindowById(CUIDownEnchant::kWindowId);
    CTutorialMgr tutorial(false);
    const int32_t firstStep = tutorial.TargetIndex("CDOWNINC1");
    ASSERT_GE(firstStep, 0);
    using Point = CTutorialMgr::Point;
    ASSERT_TRUE(OpenNpcServiceWindow(*windows, CUIDownEnchant::kWindowId, HalixID2(kNpcType, kNpcId), 0,
                                     false, true));
    EXPECT_EQ(tutorial.GetTargetScreenPos(firstStep, true), (Point{window->m_X + 19, window->m_Y + 72}));
    window->SetPosition(window->m_X + 40, window->m_Y + 10);
    window->Draw();
    EXPECT_EQ(tutorial.GetTargetScreenPos(firstStep, true), (Point{window->m_X + 19, window->m_Y + 72}));
}

// A conservation item (kind 101) dropped on a cell pays instead of money: the request is 0x142E (30 bytes)
// and the conservation item is used up whatever the outcome; the money stays.
TEST_F(LevelDownTest, AConservationItemPaysAndIsUsedUpWhateverTheOutcome) {
    constexpr uint32_t kCharm = 0x2D0001;
    kit.AddScript(kCharm, 3, {{10, 5}}, "charm");
    // Both outcomes reuse the ids 91 and 92, which is why the slots are emptied at the end of each
    // round.
    for (int success : {1, 0}) {
        SCOPED_TRACE(success ? "success" : "failure");
        me.GetStats()->m_Money = 0;
        HalixItem* helm = Item(kHelm, 91, 35, 2);
        HalixItem* charm = kit.Put(slots, kCharm, 92, 1, 6);
        charm->SetAttribute(0, CUIDownEnchant::kConserveItemKind);
        DropOn(helm, 3);
        // Dropped on the first cell while the helm lies on the third, so the payment does not
        // depend on the helm's cell.
        DropOn(charm, 1);
        EXPECT_TRUE(charm->IsInUse());
        window->Draw();
        Confirm();
        auto sent = TakeSent();
        ASSERT_EQ(sent.size(), 1u) << "no money check with a conservation item";
        EXPECT_EQ(sent[0].id, 0x142E);
        // Thirty bytes: NPC type and id, then type, id, inventory and slot for the helm and for
        // the charm, and the level change -3 as FD FF.
        EXPECT_EQ(sent[0].body, Le32(kNpcType) + Le32(kNpcId) + Le32(kHelm) + Le32(91) + B(1) + B(2) +
                                    Le32(kCharm) + Le32(92) + B(1) + B(6) + "\xFD\xFF");
        FakeItemDisposer::Deliver(0x142E, LevelReply(0, kHelm, 91, success, 32, 999, 0));
        RunWindowFrames();
        // The record's destroyed byte is 0 in both rounds, so the charm disappears because it was
        // the payment and not because the record asks for it.
        EXPECT_EQ(slots.FindItemByID(92), nullptr);
        EXPECT_EQ(helm->GetAttribute(5), success ? 32 : 35);
        EXPECT_FALSE(helm->IsInUse());
        // The reply's money field says 999 and must be ignored, since nothing was paid in coins.
        EXPECT_EQ(me.GetStats()->m_Money, 0u);
        EXPECT_FALSE(slots.IsRequestPending());
        slots.ResetInvens();
        slots.Reset(nullptr);
    }
}

// A cut answer is applied with its missing bytes as zero: a success whose new level reads 0. The busy
// state ends and the window lets go of the item.
TEST_F(LevelDownTest, ACutAnswerIsAppliedWithZerosAndEndsTheBusyState) {
    constexpr uint32_t kCharm = 0x2D0001;
    kit.AddScript(kCharm, 3, {{10, 5}}, "charm");
    HalixItem* helm = Item(kHelm, 91, 35, 2);
    HalixItem* charm = kit.Put(slots, kCharm, 92, 1, 6);
    charm->SetAttribute(0, CUIDownEnchant::kConserveItemKind);
    DropOn(helm, 3);
    DropOn(charm, 1);
    window->Draw();
    Confirm();
    ASSERT_EQ(TakeSent().size(), 1u);
    // Makes sure that the state really was busy, so that the 0 after the reply means something.
    ASSERT_NE(slots.GetBusyState(), 0);
    // Twelve bytes reach just past the success flag and the two zero bytes. The level at offset 12
    // is the first field cut off, so 32 is read as 0.
    FakeItemDisposer::Deliver(0x142E, LevelReply(0, kHelm, 91, 1, 32, 999, 0).substr(0, 12));
    RunWindowFrames();
    EXPECT_EQ(slots.GetBusyState(), 0);
    EXPECT_EQ(helm->GetAttribute(5), 0);
    EXPECT_FALSE(helm->IsInUse());
    EXPECT_EQ(slots.FindItemByID(92), nullptr) << "the charm is used up";
}

// The enchant point item window (284): opened by using a point item, it lowers the three stat
// requirements of the item dropped on its cell; the server consumes the point item.
class EnchantPointTest : public EnchantWindowTest {
protected:
    static constexpr uint32_t kPoint = 0x300001;

    void SetUp() override {
        EnchantWindowTest::SetUp();
        kit.AddScript(kPoint, 118, {{10, 1}}, "point");
        window = CUIDownEnchantItem::Find();
        ASSERT_NE(window, nullptr);
    }
    // Attribute 62 holds the amount shown in the label and 64 marks an "all" item; 66 is 0 in the
    // calls here. The default slot 9 is the place that PointReply and the expected request name.
    HalixItem* UsePoint(uint32_t id, int32_t a62, int32_t a64, int32_t a66, int slot = 9) {
        HalixItem* point = kit.Put(slots, kPoint, id, 1, slot);
        point->SetAttribute(62, a62);
        point->SetAttribute(64, a64);
        point->SetAttribute(66, a66);
        // EXPECT is used because ASSERT needs a function that returns void, and this one returns
        // the item.
        EXPECT_TRUE(slots.TryUseDownEnchantItem(point));
        EXPECT_TRUE(windows->IsWindowOpen(CUIDownEnchantItem::kWindowId));
        return point;
    }
    void Press(const CUIControlBase* c) {
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        window->OnMouseMove();
        window->OnLButtonDown();
        window->OnLButtonUp();
    }
    void DropOnCell(HalixItem* item) {
        env.mouse.SetHeldItem(item);
        // The window has a single cell for the target. As with the other windows, the release with
        // an item on the mouse is the drop.
        const CUIControlBase* c = window->GetControl(CUIDownEnchantItem::kCell);
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        window->OnMouseMove();
        window->OnLButtonUp();
        env.mouse.SetHeldItem(nullptr);
    }
    static std::string PointReply(int result, uint32_t pointId, uint32_t targetId, int16_t str, int16_t dex,
                                  int16_t intel) {
        std::string body =
            B(result) + Le32(kPoint) + Le32(pointId) + B(1) + B(9) + Le32(kSword) + Le32(targetId);
        // The fields so far take 19 bytes. Zeros fill the record up to offset 60, where the three
        // requirements start, for 66 bytes in total.
        body.resize(60, '\0');
        // Written low byte first as signed 16-bit numbers, so -1 goes out as FF FF and has to come
        // back as -1.
        for (int16_t v : {str, dex, intel})
            body += std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
        return body;
    }

    CUIDownEnchantItem* window = nullptr;
};

TEST_F(EnchantPointTest, ThePointItemNamesItsReductionAndAConfirmedRequestSetsTheThreeRequirements) {
    struct Label {
        int32_t a62, a64, a66;
        const char* text;
    };
    uint32_t id = 90;
    // The second entry also carries the amount 4, so the "all" mark wins over the number. With
    // nothing set the label is empty.
    for (const Label& l : {Label{4, 0, 0, "4 Point"}, Label{4, 1, 0, "All point"}, Label{0, 0, 0, ""}}) {
        ++id;
        // The ids 91 to 93 go into slots 11 to 13, so the three point items do not collide.
        UsePoint(id, l.a62, l.a64, l.a66, static_cast<int>(id - 80));
        EXPECT_EQ(window->GetLabel(), l.text);
        Press(window->GetControl(CUIDownEnchantItem::kClose1));
        EXPECT_FALSE(windows->IsWindowOpen(CUIDownEnchantItem::kWindowId));
        EXPECT_FALSE(slots.IsRequestPending()) << "closing lets the point item go";
    }

    HalixItem* point = UsePoint(100, 4, 0, 0);
    EXPECT_TRUE(point->IsInUse());
    HalixItem* sword = Sword(101, 5, 30);
    HalixItem* second = Sword(102, 5, 30, 4);
    DropOnCell(sword);
    DropOnCell(second);
    // A second drop does not replace the target, and the item turned away is not marked as in use.
    EXPECT_EQ(window->GetTargetItem(), sword) << "the first stays";
    EXPECT_FALSE(second->IsInUse());

    // The dialog's second button gives the target back and keeps the point item.
    Press(window->GetControl(CUIDownEnchantItem::kEnchantButton));
    ASSERT_NE(window->GetDialog(), nullptr);
    Press(window->GetDialog()->GetControl(1));
    EXPECT_EQ(window->GetTargetItem(), nullptr);
    EXPECT_EQ(window->GetPointItem(), point);
    // Cancelling gave the sword back, so it has to be dropped again, while the point item is still
    // held from the first use.
    DropOnCell(sword);
    Press(window->GetControl(CUIDownEnchantItem::kEnchantButton));
    Press(window->GetDialog()->GetControl(0));
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1441);
    // Twenty bytes: type, id, inventory and slot of the point item, then the same four for the
    // target. The reduction is not sent, as the server can take it from the named point item.
    EXPECT_EQ(sent[0].body, Le32(kPoint) + Le32(100) + B(1) + B(9) + Le32(kSword) + Le32(101) + B(1) + B(3));

    FakeItemDisposer::Deliver(0x1441, PointReply(0, 100, 101, 2, -1, 7));
    // Checked before any frame runs: the point item goes when the reply arrives, ahead of the
    // gauge's end.
    EXPECT_EQ(slots.FindItemByID(100), nullptr) << "the point item is used up";
    for (int i = 0; i < 600 && window->HasGauge(); ++i) {
        window->Update(0.1f);
        window->Draw();
    }
    // The window asks for its own close once the result is shown, and this call carries it out.
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUIDownEnchantItem::kWindowId));
    // Attributes 6, 7 and 8 take the record's three values as they are, including the negative
    // one; the client does not work out the reduction itself.
    EXPECT_EQ(sword->GetAttribute(6), 2);
    EXPECT_EQ(sword->GetAttribute(7), -1);
    EXPECT_EQ(sword->GetAttribute(8), 7);
    EXPECT_EQ(LastLine(), "T700");
    EXPECT_FALSE(sword->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
}

TEST_F(EnchantPointTest, EscapeWhileARequestWaitsLetsBothItemsGoAndTheLateReplyIsKept) {
    HalixItem* point = UsePoint(110, 0, 1, 0);
    HalixItem* sword = Sword(111, 5, 30);
    DropOnCell(sword);
    Press(window->GetControl(CUIDownEnchantItem::kEnchantButton));
    Press(window->GetDialog()->GetControl(0));
    ASSERT_EQ(TakeSent().size(), 1u);
    // The request is still unanswered here, so closing has to release the point item, the sword
    // and the pending request together.
    windows->CloseWindowById(CUIDownEnchantItem::kWindowId);
    EXPECT_FALSE(point->IsInUse());
    EXPECT_FALSE(sword->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_FALSE(window->HasGauge());
    FakeItemDisposer::Deliver(0x1441, PointReply(0, 110, 111, 1, 1, 1));
    // The late answer is applied without a frame, and it uses up the point item even though the
    // window had already released it.
    EXPECT_EQ(sword->GetAttribute(6), 1);
    EXPECT_EQ(slots.FindItemByID(110), nullptr);
}

}  // namespace
}  // namespace enchanttest
