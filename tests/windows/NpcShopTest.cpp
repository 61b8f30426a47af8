/*
 * Drives the NPC shop through simulated mouse moves, clicks and typed counts, then checks what
 * comes out: recorded buy and sell calls, request bytes, chat lines, sounds and window state.
 * SetUp writes the tables and layouts and replaces the client's hooks, and each test then calls
 * Build to create the windows and Open to bind them to an NPC. Feature switches are set before
 * Build. The hooks and several globals point into the fixture, so TearDown has to detach them
 * before the fixture is destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityTemplateDb.h"
#include "entity/SceneNetEntityLink.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/TableWriter.h"
#include "item/CInventorySlotManager.h"
#include "item/CNpcShopPages.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemTestKit.h"
#include "net/NetEntityLink.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/NpcShopLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CItemTradeShopSet.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIDisCount.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/EditControlTestEnv.h"
#include "ui/InputLocale.h"
#include "ui/UIScreen.h"
#include "windows/npc/CNpcTrade.h"
#include "windows/npc/CNpcTradeBase.h"
#include "windows/npc/CNpcTrader.h"
#include "windows/npc/CUICommonNpcTrade.h"
#include "windows/npc/NpcShopLinks.h"
#include "windows/npc/NpcShopWiring.h"

namespace {

using testsupport::TableRecordBuilder;

// Each value is the type half of an NPC's id and also the key of its script. The function code
// SetUp gives that script decides which merchant window opens.
constexpr uint32_t kWeaponNpc = 0x50001, kEtcNpc = 0x50002, kCommonNpc = 0x50003, kFishingNpc = 0x50004,
                   kBankerNpc = 0x50005, kLongWeaponNpc = 0x50006, kMagicNpc = 0x50007;
// On the weapon merchant's page the sword, potion and arrows take cells 0, 1 and 2. The herb is
// sold from cell 0 of the common merchant.
constexpr uint32_t kSword = 0x20001, kPotion = 0x20002, kCoupon = 0x20003, kHerb = 0x20004, kArrows = 0x20005;
constexpr int32_t kSwordPrice = 1000, kPotionPrice = 10, kPotionStack = 20;

// One recorded tryBuy call. The fields stand in the order of the callback's arguments because the
// recorder fills them by position, so reordering them would silently swap values of like type.
struct Buy {
    HalixID2 npc;
    int32_t page, slot;
    uint32_t type;
    int32_t count;
    bool modeTwo;
};

// The real shop window, tabs and count box on the sample's layouts, built by the window manager
// through the client's installation; the NPC's goods come from an item trade table written for the
// test. Faked: the display, sound, chat and the item slot manager's buy and sell requests (the links).
class NpcShopTest : public uitest::EditFixture {
protected:
    // The order matters. Tables are written before the objects that load them, item scripts are
    // added before the trade set that receives their table, and the client's installation runs
    // before the test hooks that override parts of it. No windows exist yet; that is left to
    // Build.
    void SetUp() override {
        EditFixture::SetUp();
        // A window manager must not build game chat windows over the recording chat: an earlier test's
        // interface wiring may still be installed.
        CUIWindowMgr::Hooks() = CUIWindowMgrHooks{};
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        testsupport::WriteNpcShopLayouts(env.dir.Path());
        env.dir.Write("bitmaps/interface4/UI/Trade_Window.ui",
                      fixtures::WriteUiLayout(testsupport::ChildDialogLayout()));
        // Tests compare chat lines with these exact strings. A single item that costs too much
        // reports 2300, while a stack that costs too much reports 2101, so the two texts must stay
        // different.
        testsupport::tables::WriteTextTable(env.dir.Join("Text.bin"), {{2101, "too poor for that many"},
                                                                       {2300, "too poor"},
                                                                       {2321, "too many"},
                                                                       {2322, "too few"},
                                                                       {2501, "not a coupon"},
                                                                       {400003, "(max"},
                                                                       {4000, "How many"}});
        textTable = std::make_unique<CTextTable>(env.dir.Path().c_str());
        g_pTextTable = textTable.get();

        // The pairs are attribute and value: attribute 3 holds the price and 10 the largest stack.
        // A largest stack of 1 makes the sword buy at once, whereas the potion's 20 brings up the
        // count box.
        kit.AddScript(kSword, 3, {{3, kSwordPrice}, {10, 1}}, "sword");
        kit.AddScript(kPotion, 3, {{3, kPotionPrice}, {10, kPotionStack}}, "potion");
        kit.AddScript(kCoupon, 36, {{10, 1}}, "coupon");
        // A stack of 1000 is more than one byte can carry, so for arrows the count box is limited
        // by the 255 of the request byte and not by the stack size.
        kit.AddScript(kArrows, 3, {{3, 1}, {10, 1000}}, "arrows");
        // The common merchant's page holds kind 99 of grade 7.
        kit.AddScript(kHerb, 99, {{1, 7}, {3, kPotionPrice}, {10, kPotionStack}}, "herb");
        std::vector<TableRecordBuilder> trade;
        // Four merchants times four goods gives 16 records with the same stock for each. Which of
        // these goods appear, and in which cell, is then decided by the merchant's page.
        for (uint32_t npc : {kWeaponNpc, kEtcNpc, kCommonNpc, kLongWeaponNpc})
            for (uint32_t type : {kSword, kPotion, kHerb, kArrows}) {
                // A record is 60 bytes, with the NPC type at offset 0 and the item type at offset
                // 4. The size must match the one passed to WriteRecords below.
                TableRecordBuilder r(60);
                r.I32(0, static_cast<int32_t>(npc)).I32(4, static_cast<int32_t>(type)).U8(8, 0);
                trade.push_back(r);
            }
        testsupport::items::WriteRecords(env.dir.Path(), "ItemTrade.bin", 60, trade);
        shops = std::make_unique<CItemTradeShopSet>(env.dir.Path().c_str(), kit.catalogue.GetScriptTable());

        entityScripts = std::make_unique<CEntityScriptTable>(env.dir.Path().c_str());
        // The function code selects the merchant. The codes 0x109 and 1 lead to no merchant
        // window, which the first test relies on to see the shop close itself.
        for (const auto& [type, kind] : std::vector<std::pair<uint32_t, int32_t>>{{kWeaponNpc, 0x101},
                                                                                  {kEtcNpc, 0x105},
                                                                                  {kCommonNpc, 0x501},
                                                                                  {kFishingNpc, 0x109},
                                                                                  {kBankerNpc, 1},
                                                                                  {kLongWeaponNpc, 0x102},
                                                                                  {kMagicNpc, 0x103}}) {
            auto npc = std::make_unique<NpcScript>();
            npc->m_Type = type;
            npc->m_FunctionCode = kind;
            entityScripts->RegisterScript(type, std::move(npc));
        }
        EntityTemplateDb::SetScriptTable(entityScripts.get());

        // This fills in the client's own goods builder and links, so it must come before the
        // replacements below. Called after them, it would overwrite them and the tests would
        // record nothing.
        InstallNpcShopWindows();
        // The client's goods builder over the test's trade table.
        GetEntityKindHooks().createShop = [this](const EntityScript* script, int32_t value) {
            // The pages are handed to the caller of the hook as a raw pointer, and the fixture
            // keeps no copy. The trade set is passed by pointer, so it has to outlive the pages.
            auto* pages = new CNpcShopPages(script, shops.get());
            pages->Fill(value);
            return pages;
        };
        NpcShopLinks& links = GetNpcShopLinks();
        // The call is recorded even when refuseBuys makes it fail, so a non-empty buys list shows
        // that a purchase was attempted, not that it was accepted.
        links.tryBuy = [this](const HalixID2& npc, int32_t page, int32_t slot, uint32_t type, int32_t count,
                              bool modeTwo) {
            buys.push_back({npc, page, slot, type, count, modeTwo});
            return !refuseBuys;
        };
        // Keeps the item and the count and drops the NPC and slot arguments. The sale's full
        // request is checked in the test that runs the client's own links.
        links.trySell = [this](const HalixID2&, HalixItem* item, int32_t, int32_t, int32_t count) {
            sold.push_back({item, count});
            return true;
        };
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        AddLocalPlayer();
    }
    // Takes things down from the outside in: windows first, while the NPCs, player and tables they
    // may refer to still exist, then the entities, then the globals.
    void TearDown() override {
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        // The graph was given raw pointers, so each NPC leaves it before clear() destroys the
        // object.
        for (auto& npc : npcs) world.graph.RemoveEntity(npc.get());
        npcs.clear();
        if (player) world.graph.RemoveEntity(player.get());
        // The replaced hooks are lambdas that captured this fixture. GoogleTest builds a new
        // fixture for each test, so a hook left in place would point at a destroyed one.
        GetEntityKindHooks() = EntityKindHooks{};
        GetNpcShopLinks().tryBuy = nullptr;
        GetNpcShopLinks().trySell = nullptr;
        GetItemSlotHooks() = ItemSlotHooks{};
        HalixItemSlotManager::SetLocal(nullptr);
        EntityTemplateDb::SetScriptTable(nullptr);
        g_pTextTable = nullptr;
        EditFixture::TearDown();
    }

    // The player stands at x 1000 and an NPC is placed at x 1500 by default, 500 units away and
    // within trading reach. The walking-away test depends on these positions.
    void AddLocalPlayer() {
        player = std::make_unique<CPlayer>();
        const HalixID2 id(0x30000, 77);
        const D3DXVECTOR3 position(1000, 0, 1000), rotation(0, 0, 0), scale(1, 1, 1);
        player->Setup(&id, "me", &position, &rotation, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(player.get());
        world.graph.SetLocalPlayerKey(id);
        // A million is far more than any purchase in these tests costs, so money matters only
        // where a test lowers it.
        SetMoney(1000000);
    }
    void SetMoney(uint64_t money) { player->GetStats()->m_Money = money; }
    // The id is built from the type and a fixed 9, so two NPCs of one type would share an id; Open
    // avoids that by looking for an existing one first. The returned pointer stays valid as the
    // vector grows, because growth moves the owning pointers and not the NPCs.
    CNpc* AddNpc(uint32_t type, D3DXVECTOR3 position = {1500, 0, 1000}) {
        auto npc = std::make_unique<CNpc>();
        const HalixID2 id(type, 9);
        const D3DXVECTOR3 rotation(0, 0, 0), scale(1, 1, 1);
        npc->Setup(&id, "merchant", &position, &rotation, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(npc.get());
        npcs.push_back(std::move(npc));
        return npcs.back().get();
    }
    // Call this after the feature switches and any changed layout are in place. It may be called
    // again for a fresh set of windows, which also replaces the shop pointer. A failed assertion
    // here returns from Build alone, not from the calling test.
    void Build() {
        windows = std::make_unique<CUIWindowMgr>();
        windows->CreateWindows();
        shop = dynamic_cast<CNpcTrade*>(windows->FindWindowById(CNpcTrade::kWindowId));
        ASSERT_NE(shop, nullptr);
    }
    // The NPC function that opens the shop: close, set the NPC and mode, open with the inventory.
    CNpc* Open(uint32_t type, int16_t mode = 0) {
        CNpc* npc = nullptr;
        // Reuses the NPC of that type if a test has already opened it, so its rates, position and
        // id carry over to the next opening.
        for (const auto& known : npcs)
            if (known->GetID().m_Type == type) npc = known.get();
        if (!npc) npc = AddNpc(type);
        // Closing clears the shop's NPC and mode, so it has to come before they are set; the other
        // way round the window would open with a null NPC and mode 0.
        windows->CloseWindowById(CNpcTrade::kWindowId);
        shop->SetNpc(npc->GetID());
        shop->SetShopMode(mode);
        windows->OpenWindowById(CNpcTrade::kWindowId, 0);
        return npc;
    }
    // Null when there is no merchant, and also for the common merchant, which has no tabs. Helpers
    // that go through Tab() therefore need a merchant with tabs.
    CNpcTradeBase* Tab() const {
        CNpcTrader* merchant = shop->GetCurrentMerchant();
        return merchant ? merchant->GetCurrentTab() : nullptr;
    }
    // Aims at the middle of the control but sends the events to the shop, so the shop's own
    // routing has to find the control. For example, x 100 and width 31 give 115. The move comes
    // before the press so that the shop knows what lies under the mouse.
    void Click(const CUIControlBase* control) {
        ASSERT_NE(control, nullptr);
        MoveMouse(control->m_X + control->m_Width / 2, control->m_Y + control->m_Height / 2);
        shop->OnMouseMove();
        shop->OnLButtonDown();
        shop->OnLButtonUp();
    }
    void ClickTab(int control) { Click(Tab()->GetControl(control)); }
    // Picks the goods of a cell; they stay on the mouse as a shop item until the next release elsewhere.
    void Pick(int cell) {
        // Clearing the held shop item afterwards keeps the next click, such as the one on the buy
        // button, from also acting as the release of dragged goods. The selection in the tab is
        // kept.
        ClickTab(CNpcTradeBase::kFirstCell + cell);
        env.mouse.SetHeldShopItem(nullptr);
    }
    // Control 0 of the box is OK and control 1 cancels. The answer is handled by the shop's
    // update, after which the tab has no count box any more, so callers fetch the box again
    // instead of keeping this pointer.
    void EnterCount(CUIItemCountInput* box, const char* text) {
        ASSERT_NE(box, nullptr);
        box->SetEditText(text);
        Click(box->GetDialog()->GetControl(0));
        shop->Update(0.0f);
    }
    std::string EditText(const CUIItemCountInput& box) const {
        // Zero-filled, so the result is an empty string even if nothing is written into the
        // buffer.
        char text[EditControlClass::kTextBytes] = {};
        box.GetDialog()->GetEditBox()->GetText(text);
        return text;
    }

    // Members are destroyed in reverse order, so windows go before the NPCs, player and tables,
    // and the world goes last. Keep that order when adding a member that others point to.
    testsupport::FlatEntityWorld world;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    itemtest::ItemTestKit kit;
    HalixItemSlotManager slots;
    std::unique_ptr<CTextTable> textTable;
    std::unique_ptr<CItemTradeShopSet> shops;
    std::unique_ptr<CEntityScriptTable> entityScripts;
    std::unique_ptr<CPlayer> player;
    std::vector<std::unique_ptr<CNpc>> npcs;
    std::unique_ptr<CUIWindowMgr> windows;
    // Owned by the window manager. It dangles after windows.reset() until the next Build.
    CNpcTrade* shop = nullptr;
    std::vector<Buy> buys;
    bool refuseBuys = false;
    // The item pointers are kept for comparison and are not owned here.
    std::vector<std::pair<HalixItem*, int32_t>> sold;
};

TEST_F(NpcShopTest, OpensTheMerchantWindowOfTheNpcKindAndClosesWhenThereIsNone) {
    testsupport::ScopedFeatures features({{53, 0}});
    Build();
    const struct {
        uint32_t npc;
        const char* merchant;  // null: the shop closes itself
        int32_t tabId;
    } cases[] = {
        {kWeaponNpc, "CNpcWeaponTrade", 103},
        {kEtcNpc, "CNpcEtcTrade", 112},
        {kCommonNpc, "CUICommonNpcTrade", -1},
        {kFishingNpc, nullptr, -1},
        {kBankerNpc, nullptr, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.npc);
        Open(c.npc);
        // One update runs before the checks, so a close that is carried out during the update is
        // seen as well.
        windows->Update(0.0f);
        if (!c.merchant) {
            EXPECT_FALSE(windows->IsWindowOpen(CNpcTrade::kWindowId));
            EXPECT_EQ(shop->GetCurrentMerchant(), nullptr);
            continue;
        }
        ASSERT_TRUE(windows->IsWindowOpen(CNpcTrade::kWindowId));
        ASSERT_NE(shop->GetCurrentMerchant(), nullptr);
        const NpcMerchantTraits* traits = shop->GetCurrentMerchant()->GetTraits();
        // A merchant without traits is taken to be the common one, which is how that row of the
        // table matches its name.
        EXPECT_STREQ(traits ? traits->className : "CUICommonNpcTrade", c.merchant);
        if (c.tabId > 0) {
            ASSERT_NE(Tab(), nullptr);
            EXPECT_EQ(Tab()->GetId(), c.tabId);
            EXPECT_EQ(Tab()->m_X, shop->m_X);
            EXPECT_EQ(Tab()->m_Y, shop->m_Y);
        }
    }

    // Closing clears the mode, the NPC and the surcharge shop.
    Open(kWeaponNpc, 2);
    // The surcharge flag is static, not part of the window, so it would carry over to the next NPC
    // if closing did not reset it.
    CNpcTrade::SetSurchargeShop(true);
    windows->CloseWindowById(CNpcTrade::kWindowId);
    EXPECT_EQ(shop->GetShopMode(), 0);
    EXPECT_TRUE(shop->GetNpcKey().IsNull());
    EXPECT_FALSE(CNpcTrade::IsSurchargeShop());
}

TEST_F(NpcShopTest, TabCodesPickTheTabAndTheSurchargeShopKeepsTheArrowsOutOfReach) {
    Build();
    Open(kEtcNpc);
    CNpcTrader* etc = shop->GetCurrentMerchant();
    ClickTab(36);  // code 114: the various-things tab, page 1
    EXPECT_EQ(Tab()->GetId(), 114);
    EXPECT_EQ(Tab()->GetTraits().page, 1);
    ClickTab(38);  // code 113: the scroll tab, page 2
    EXPECT_EQ(Tab()->GetId(), 113);
    // Merchants are kept between openings and not rebuilt, so both the object and its chosen tab
    // must survive the close.
    windows->CloseWindowById(CNpcTrade::kWindowId);
    Open(kEtcNpc);
    EXPECT_EQ(shop->GetCurrentMerchant(), etc);
    EXPECT_EQ(Tab()->GetId(), 113) << "a merchant reopens on the tab last used";

    Open(kLongWeaponNpc, 2);
    // Set after Open, since the close inside Open would clear the flag.
    CNpcTrade::SetSurchargeShop(true);
    shop->GetCurrentMerchant()->SelectTab(107);
    EXPECT_EQ(Tab()->GetId(), 105) << "the arrow code leaves the bow tab current";
    CNpcTrade::SetSurchargeShop(false);
    shop->GetCurrentMerchant()->SelectTab(107);
    EXPECT_EQ(Tab()->GetId(), 107);
    // SelectTab has already let 107 through while the flag was off, so its check cannot help here.
    // Show has to apply the rule again: index 2 would normally bring back tab 107, but with the
    // flag on it gives 105.
    CNpcTrade::SetSurchargeShop(true);
    shop->GetCurrentMerchant()->Show();
    EXPECT_EQ(Tab()->GetId(), 105) << "tab index 2 shows the bow tab in a surcharge shop";
}

TEST_F(NpcShopTest, UnstackableGoodsAreBoughtAtOnceWhileTheMoneyLasts) {
    Build();
    CNpc* npc = Open(kWeaponNpc, 2);
    const CInventorySlotManager* goods = npc->GetShop()->GetPages();
    ASSERT_NE(goods->GetItem(0, 0), nullptr);
    Pick(0);
    EXPECT_EQ(Tab()->GetSelectedSlot(), 0);

    // One short of the price: 999 against 1000 is refused before the link is called, with the
    // single-item text and a voice.
    SetMoney(kSwordPrice - 1);
    ClickTab(CNpcTradeBase::kBuy);
    EXPECT_TRUE(buys.empty());
    ASSERT_FALSE(chat.lines.empty());
    EXPECT_EQ(chat.lines.back(), "too poor");
    EXPECT_EQ(sound.voices.back(), "SystemVoice\\sys_voice23.wav");

    // Exactly the price is enough. Although the shop is in mode 2, the money is compared with the
    // plain 1000 of the table.
    SetMoney(kSwordPrice);
    ClickTab(CNpcTradeBase::kBuy);
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].npc, npc->GetID());
    EXPECT_EQ(buys[0].page, 0);
    EXPECT_EQ(buys[0].slot, 0);
    EXPECT_EQ(buys[0].type, kSword);
    EXPECT_EQ(buys[0].count, 1);
    EXPECT_TRUE(buys[0].modeTwo);

    // A cell past the last goods selects nothing and keeps the selection.
    Pick(29);
    EXPECT_EQ(Tab()->GetSelectedSlot(), 0);
    // Nothing is picked while an item is held on the mouse.
    HalixItem* held = kit.Item(kSword, 5);
    env.mouse.SetHeldItem(held);
    ClickTab(CNpcTradeBase::kFirstCell + 1);
    EXPECT_EQ(Tab()->GetSelectedSlot(), 0);
    // The mouse holds a plain pointer to the item, so it must let go before the item is deleted.
    env.mouse.ResetHeld();
    delete held;
}

// Through the client's own links: the purchase and the sale are the item requests, and with feature 94
// the NPC's tax rate (buy) and second rate (sell) travel as their low bytes.
TEST_F(NpcShopTest, TheClientsLinksSendTheRequestsWithTheNpcsRateBytes) {
    // The client's links again, over the test's goods.
    const auto testGoods = GetEntityKindHooks().createShop;
    // Puts the client's links back in place of the recorders, so requests reach the disposer
    // below; the empty buys list at the end confirms it. The installation also replaces the goods
    // builder, which is why the test's builder is saved and restored around it.
    InstallNpcShopWindows();
    GetEntityKindHooks().createShop = testGoods;
    testsupport::ScopedFeatures features({{94, 1}});
    Build();
    CNpc* npc = Open(kWeaponNpc, 2);
    // Both rates need more than one byte, so the requests show the cut: 0x1F4 leaves as 0xF4 and
    // 0x2A5 as 0xA5.
    npc->SetRates(0x1F4, 0x2A5);
    // The client's link to the scene: the purchase needs the NPC to exist there.
    SceneNetEntityLink sceneLink;
    NetEntityLink::Install(&sceneLink);
    testsupport::FakeItemDisposer disposer;
    Pick(0);
    ClickTab(CNpcTradeBase::kBuy);
    EXPECT_TRUE(slots.IsRequestPending());
    // No server reply arrives here to end the purchase. Its pending request is released by hand,
    // because the item slots turn down a new request while one is out.
    slots.ReleaseRequest();
    HalixItem* herb = kit.Item(kHerb, 31);
    herb->SetCurStack(3, "test");
    ASSERT_EQ(slots.SetItem(1, 4, herb, nullptr), 1);
    ASSERT_TRUE(GetNpcShopLinks().trySell(npc->GetID(), herb, 1, 4, 3));
    ASSERT_EQ(disposer.sent.size(), 2u);
    const HalixID2 key = npc->GetID();
    EXPECT_EQ(disposer.sent[0].id, 0x1515);
    EXPECT_EQ(disposer.sent[0].body,
              testsupport::ItemReply(21).Id(0, key).U32(8, kSword).U8(18, 1).U8(19, 1).U8(20, 0xF4).Bytes());
    EXPECT_EQ(disposer.sent[1].id, 0x1516);
    // Twenty bytes: the NPC's id at 0, the item's id at 8, then bag 1, slot 4, count 3 and the low
    // byte of the second rate.
    EXPECT_EQ(disposer.sent[1].body, testsupport::ItemReply(20)
                                         .Id(0, key)
                                         .Id(8, herb->GetID())
                                         .U8(16, 1)
                                         .U8(17, 4)
                                         .U8(18, 3)
                                         .U8(19, 0xA5)
                                         .Bytes());
    EXPECT_TRUE(buys.empty());

    // A stack the count byte cannot carry is refused, and the player is told why.
    chat.lines.clear();
    // The low byte of 256 is 0, so sending it would ask for a sale of nothing. The number of sent
    // requests stays at 2.
    EXPECT_FALSE(GetNpcShopLinks().trySell(npc->GetID(), herb, 1, 4, 256));
    EXPECT_EQ(disposer.sent.size(), 2u);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"too many"});
}

TEST_F(NpcShopTest, TheCountBoxRefusesBadCountsAndRemembersTheLastOne) {
    Build();
    Open(kWeaponNpc);
    // Cell 1: the potion, max stack 20; cell 2: arrows, max stack 1000, whose counts above 255 would
    // leave as their low 8 bits.
    const struct {
        int cell;
        const char* entered;
        const char* line;  // null: bought
        int32_t count;
    } cases[] = {
        {2, "256", "too many", 0},
        {2, "300", "too many", 0},
        {2, "255", nullptr, 255},
        {1, "21", "too many", 0},
        {1, "0", "too few", 0},
        {1, "-4", "too few", 0},
        {1, "99999999999999999999", "too many", 0},
        {1, "5", nullptr, 5},
    };
    // Covers both ends of the range. For arrows 255 passes and 256 does not; for potions the stack
    // limit of 20 stops 21. A number too long for an integer counts as too many and does not wrap.
    // The last row buys 5 potions, and the code after the loop relies on that selection and count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        Pick(c.cell);
        // Cleared after the pick, so the lines and purchases counted below come from the buy click
        // and the count box alone.
        chat.lines.clear();
        buys.clear();
        ClickTab(CNpcTradeBase::kBuy);
        CUIItemCountInput* box = Tab()->GetCountInput();
        ASSERT_NE(box, nullptr);
        EnterCount(box, c.entered);
        EXPECT_EQ(Tab()->GetCountInput(), nullptr) << "the box closes after any OK";
        if (c.line) {
            EXPECT_TRUE(buys.empty());
            ASSERT_EQ(chat.lines.size(), 1u);
            EXPECT_EQ(chat.lines[0], c.line);
            EXPECT_EQ(chat.kinds[0], 6);
        } else {
            ASSERT_EQ(buys.size(), 1u);
            EXPECT_EQ(buys[0].count, c.count);
            EXPECT_EQ(buys[0].slot, c.cell);
        }
    }
    ClickTab(CNpcTradeBase::kBuy);
    ASSERT_NE(Tab()->GetCountInput(), nullptr);
    EXPECT_EQ(EditText(*Tab()->GetCountInput()), "5") << "the same goods start at the last count";
    // Control 1 closes the box without buying. The update is needed here too, because the box is
    // still there until the shop handles the answer.
    Click(Tab()->GetCountInput()->GetDialog()->GetControl(1));
    shop->Update(0.0f);
    EXPECT_EQ(Tab()->GetCountInput(), nullptr);
    // A purchase the item slots turn down (a request still out) still leaves its count for the next box.
    refuseBuys = true;
    ClickTab(CNpcTradeBase::kBuy);
    EnterCount(Tab()->GetCountInput(), "7");
    refuseBuys = false;
    // The refused attempt entered 7, so finding 7 instead of 5 shows that the count is stored
    // whether or not the purchase goes through.
    ClickTab(CNpcTradeBase::kBuy);
    ASSERT_NE(Tab()->GetCountInput(), nullptr);
    EXPECT_EQ(EditText(*Tab()->GetCountInput()), "7");
    Click(Tab()->GetCountInput()->GetDialog()->GetControl(1));
    shop->Update(0.0f);

    // With a Japanese input language the box starts empty.
    GetInputLocale().OnInputLanguageChange(m_Main, 0, static_cast<LPARAM>(0x04110411));
    ClickTab(CNpcTradeBase::kBuy);
    ASSERT_NE(Tab()->GetCountInput(), nullptr);
    EXPECT_EQ(EditText(*Tab()->GetCountInput()), "");
    Click(Tab()->GetCountInput()->GetDialog()->GetControl(1));
    shop->Update(0.0f);
    // The locale object is shared, so the Korean layout is restored for the steps below and for
    // later tests.
    GetInputLocale().OnInputLanguageChange(m_Main, 0, static_cast<LPARAM>(ime::kKoreanLayout));

    // Three potions cost 30 and the player has 29. The box still opens, since one potion is
    // affordable, and the total is checked once the count is known.
    SetMoney(kPotionPrice * 3 - 1);
    buys.clear();
    ClickTab(CNpcTradeBase::kBuy);
    EnterCount(Tab()->GetCountInput(), "3");
    EXPECT_TRUE(buys.empty());
    EXPECT_EQ(chat.lines.back(), "too poor for that many");
}

TEST_F(NpcShopTest, ACouponPurchaseSends0x1514AndAFailedSendGivesTheCouponBack) {
    Build();
    CNpc* npc = Open(kWeaponNpc, 2);
    HalixItem* coupon = kit.Item(kCoupon, 4242);
    ASSERT_EQ(slots.SetItem(1, 7, coupon, nullptr), 1);
    testsupport::FakeItemDisposer disposer;
    Pick(0);

    // The failing pass comes first and uses the same coupon as the second. If the failure left it
    // marked as in use, the second pass could not place it again.
    for (bool failSend : {true, false}) {
        SCOPED_TRACE(failSend);
        ClickTab(37);  // discount buy
        CUIDisCount* discount = Tab()->GetDiscountWindow();
        ASSERT_NE(discount, nullptr);
        // Anything but a coupon is refused; a held coupon released over the box is placed on it.
        HalixItem* sword = kit.Item(kSword, 77);
        ASSERT_EQ(slots.SetItem(1, 8, sword, nullptr), 1);
        chat.lines.clear();
        env.mouse.SetHeldItem(sword);
        Click(discount->GetControl(CUIDisCount::kCouponSlot));
        EXPECT_EQ(chat.lines, std::vector<std::string>{"not a coupon"});
        EXPECT_FALSE(Tab()->HasCoupon());
        EXPECT_FALSE(sword->IsInUse());
        // Empties slot 8 again so that the next pass can put its own sword there.
        slots.DeleteSlotItem(sword, __LINE__, __FILE__, "test");
        env.mouse.SetHeldItem(coupon);
        // Dragged in from the bag: only the release lands on the slot, and it clicks.
        const CUIControlBase* slot = discount->GetControl(CUIDisCount::kCouponSlot);
        MoveMouse(slot->m_X + slot->m_Width / 2, slot->m_Y + slot->m_Height / 2);
        shop->OnMouseMove();
        sound.sounds.clear();
        shop->OnLButtonUp();
        EXPECT_EQ(sound.sounds, std::vector<std::string>{"click.wav"});
        EXPECT_TRUE(coupon->IsInUse());
        EXPECT_EQ(Tab()->GetCouponId(), coupon->GetID());
        // Fails just the next send; the second pass runs without a failure queued.
        if (failSend) disposer.FailSends(1);
        Click(discount->GetControl(CUIDisCount::kConfirm));
        // Confirming closes the discount window and clears the tab's coupon in both passes,
        // whether the request was sent or not.
        EXPECT_EQ(Tab()->GetDiscountWindow(), nullptr);
        EXPECT_FALSE(Tab()->HasCoupon());
        EXPECT_EQ(coupon->IsInUse(), !failSend) << "sent: busy until the reply; not sent: free again";
    }
    // Two confirmations but one recorded request, because the failed send is not in the list.
    ASSERT_EQ(disposer.sent.size(), 1u);
    EXPECT_EQ(disposer.sent[0].id, 0x1514);
    const HalixID2 key = npc->GetID();
    // The coupon travels as its id 4242 at offset 19, followed by its place in the inventory, bag
    // 1 and slot 7, at offsets 23 and 24.
    std::string expected = testsupport::ItemReply(26)
                               .Id(0, key)
                               .U32(8, kSword)
                               .U32(12, 0)
                               .U8(16, 0)
                               .U8(17, 0)
                               .U8(18, 1)
                               .U32(19, 4242)
                               .U8(23, 1)
                               .U8(24, 7)
                               .U8(25, 1)
                               .Bytes();
    EXPECT_EQ(disposer.sent[0].body, expected);
    EXPECT_TRUE(buys.empty());
    // No reply comes in this test to free the coupon, so its busy mark is removed by hand.
    coupon->SetInUse(false);
}

TEST_F(NpcShopTest, TheShownPriceFollowsModeSurchargeAndTax) {
    testsupport::ScopedFeatures features({{27, 1}, {94, 1}});
    Build();
    CNpc* npc = Open(kWeaponNpc, 2);
    Pick(0);
    // The single-precision 1.3 is slightly below 1.3, so the product is about 1299.99995 and
    // truncates to 1299. Rounding the product back to single precision first would give 1300, so
    // the width of the calculation matters.
    EXPECT_EQ(Tab()->ShownPrice(), 1299) << "1000 x the single-precision 1.3, truncated";
    npc->SetOwnerGuildName("owners");
    npc->SetRates(10, 0);
    // The tax is applied to the already truncated price: 1299 plus 10 percent is 1428.9, shown as
    // 1428. Taxing the untruncated price would give 1429.
    EXPECT_EQ(Tab()->ShownPrice(), 1428);
    shop->SetShopMode(0);
    // Mode 0 has no surcharge, so 1000 plus 10 percent remains. The price follows the new mode
    // without the shop being reopened.
    EXPECT_EQ(Tab()->ShownPrice(), 1100);
}

TEST_F(NpcShopTest, SellingByDropAndWalkingAway) {
    Build();
    CNpc* npc = Open(kWeaponNpc);
    HalixItem* equipped = kit.Item(kSword, 1);
    HalixItem* bagged = kit.Item(kPotion, 2);
    // Bag 0 holds what is equipped and bag 1 what is carried, so these two items differ in whether
    // they may be sold.
    ASSERT_EQ(slots.SetItem(0, 3, equipped, nullptr), 1);
    ASSERT_EQ(slots.SetItem(1, 4, bagged, nullptr), 1);
    // Attribute 9 is the number of pieces in the stack; dropping the item sells the whole stack of
    // 7 without asking for a count.
    bagged->SetAttribute(9, 7);
    env.mouse.SetHeldItem(equipped);
    Click(Tab()->GetControl(CNpcTradeBase::kFirstCell));
    EXPECT_TRUE(sold.empty()) << "an equipped item is not sold";
    env.mouse.SetHeldItem(bagged);
    Click(Tab()->GetControl(CNpcTradeBase::kFirstCell));
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0].first, bagged);
    EXPECT_EQ(sold[0].second, 7);
    // Needed before the next pick, because goods cannot be selected while the mouse holds an item.
    env.mouse.ResetHeld();

    Pick(1);
    ClickTab(CNpcTradeBase::kBuy);
    ASSERT_NE(Tab()->GetCountInput(), nullptr);
    // Moves the NPC from 500 to 1001 units away from the player, out of reach. The count box is
    // still open at this point and must not keep the shop from closing.
    npc->SetPosition(D3DXVECTOR3(1000 + 1001, 0, 1000));
    shop->Update(0.0f);
    windows->Update(0.0f);
    EXPECT_FALSE(windows->IsWindowOpen(CNpcTrade::kWindowId));
}

TEST_F(NpcShopTest, TheCommonTradeWindowReportsItemErrorsAndNeverSendsACutCount) {
    Build();
    CNpc* npc = Open(kCommonNpc);
    auto* common = dynamic_cast<CUICommonNpcTrade*>(shop->GetCurrentMerchant());
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(Tab(), nullptr);
    // There is no tab to go through, so the Pick helper cannot be used; the cell is clicked on the
    // merchant itself and the mouse is cleared in the same way.
    Click(common->GetCell(0));
    env.mouse.SetHeldShopItem(nullptr);
    // Gets the expected text by having the item manager report the same code, so the test does not
    // depend on the wording. It clears the chat and leaves its own line there.
    const auto lineOf = [this](int32_t code) {
        chat.lines.clear();
        HalixItemManager::ShowItemErrorCode(code);
        return chat.lines.empty() ? std::string("<none>") : chat.lines.back();
    };
    const struct {
        const char* entered;
        int32_t error;  // 0: bought
    } cases[] = {{"0", 40}, {"21", 14}, {"256", 14}, {"4", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        // Computed before the chat is cleared, otherwise the line it produces would be taken for
        // the window's own answer.
        const std::string expected = c.error ? lineOf(c.error) : "";
        chat.lines.clear();
        buys.clear();
        Click(common->GetControl(CUICommonNpcTrade::kBuy));
        ASSERT_NE(common->GetCountInput(), nullptr);
        EnterCount(common->GetCountInput(), c.entered);
        // The box closes after an error as well, so each row has to open a new one.
        EXPECT_EQ(common->GetCountInput(), nullptr);
        if (c.error) {
            EXPECT_TRUE(buys.empty());
            ASSERT_FALSE(chat.lines.empty());
            EXPECT_EQ(chat.lines.back(), expected);
        } else {
            ASSERT_EQ(buys.size(), 1u);
            EXPECT_EQ(buys[0].count, 4);
            EXPECT_EQ(buys[0].npc, npc->GetID());
        }
    }
    // A held shop item released over the inventory buys nothing here.
    buys.clear();
    shop->BuyHeldShopItem();
    EXPECT_TRUE(buys.empty());
}

TEST_F(NpcShopTest, ModeLabelsFollowTheShopModeWhereTheSwitchSaysSo) {
    const struct {
        bool labelsByMode;
        uint32_t npc;
        int32_t tabCode;  // -1: the first tab
        int16_t mode;
        int shownLabel;  // control number; -1: all three
    } cases[] = {
        {true, kWeaponNpc, -1, 0, 38},     {true, kWeaponNpc, -1, 1, 39},  {true, kWeaponNpc, -1, 2, 40},
        {true, kWeaponNpc, -1, 3, -1},     {false, kWeaponNpc, -1, 2, 38}, {false, kLongWeaponNpc, -1, 1, 39},
        {true, kLongWeaponNpc, -1, 1, 40}, {false, kMagicNpc, 109, 2, 40}, {false, kMagicNpc, -1, 2, 38},
    };
    // For the weapon merchant with the switch on, modes 0, 1 and 2 show labels 38, 39 and 40, and
    // mode 3 shows the three together. With the switch off, mode 2 stays at 38. Tab 109 of the
    // magic merchant shows 40 even with the switch off.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.npc << " mode " << c.mode << " switch " << c.labelsByMode);
        testsupport::ScopedFeatures features({{27, c.labelsByMode ? 1 : 0}});
        Build();
        Open(c.npc, c.mode);
        if (c.tabCode >= 0) shop->GetCurrentMerchant()->SelectTab(c.tabCode);
        const int first = Tab()->GetTraits().firstLabel;
        // Checks the hidden labels too, so a label left visible from another mode also fails.
        for (int label = first; label < first + 3; ++label)
            EXPECT_EQ(Tab()->IsControlShown(label), c.shownLabel < 0 || label == c.shownLabel) << label;
        EXPECT_TRUE(Tab()->IsControlShown(CNpcTradeBase::kBuy));
        // Destroys the old windows while this row's switches still apply. Without it the next
        // Build would construct a second manager before the first was gone.
        windows.reset();
    }
}

TEST_F(NpcShopTest, AWrongCommonTradeLayoutDisablesTheWholeShop) {
    // Replaces the layout before Build creates the windows. The NPC opened below is a weapon
    // merchant, so the test shows that one unusable layout stops the other merchants as well.
    env.dir.Write("bitmaps/interface4/UI/Siege_2.ui", fixtures::WriteUiLayout(testsupport::NpcTabLayout(41)));
    Build();
    Open(kWeaponNpc);
    EXPECT_FALSE(windows->IsWindowOpen(CNpcTrade::kWindowId));
}

TEST_F(NpcShopTest, DraggingATabsTitleBarMovesTheWholeShopAndSnapsToTheEdge) {
    Build();
    Open(kWeaponNpc);
    const CUIControlBase* title = Tab()->GetControl(CNpcTradeBase::kTitle);
    // The title bar is grabbed 10 right of and 5 below its corner, and the drag keeps that offset:
    // with the mouse at 310, 205 the window lands at 300, 200.
    MoveMouse(title->m_X + 10, title->m_Y + 5);
    shop->OnMouseMove();
    shop->OnLButtonDown();
    MoveMouse(300 + 10, 200 + 5);
    shop->OnMouseMove();
    EXPECT_EQ(shop->m_X, 300);
    EXPECT_EQ(shop->m_Y, 200);
    EXPECT_EQ(Tab()->m_X, 300);
    EXPECT_EQ(shop->GetMerchant(4)->m_X, 300) << "every merchant window follows";
    // The button is still down, so the same drag goes on. The offset would put the window at 7, 9,
    // which is near enough to both edges to snap to 0, 0.
    MoveMouse(7 + 10, 9 + 5);
    shop->OnMouseMove();
    EXPECT_EQ(shop->m_X, 0);
    EXPECT_EQ(shop->m_Y, 0);
    // With the shop at the origin, a cell's screen position equals its layout position, so this
    // shows that the controls moved along and gathered no drift over the two moves.
    EXPECT_EQ(Tab()->GetCell(0)->m_X, testsupport::NpcShopGeometry::CellX(0));
    shop->OnLButtonUp();
}

}  // namespace
