/*
 * Exercises the tabbed character window and the single-page one as a player would: simulated mouse
 * moves, clicks, drops and double clicks go in, and texts, control states, chat lines and outgoing
 * requests are checked. SetUp writes the layouts and tables, fills in item scripts, places the
 * hero and opens the tabbed window, so each test starts on an open window. Item requests land in a
 * recording dispatcher and need no connection; stat, costume and craft requests go to a scripted
 * server and need Connect first. Much of the wiring is global, so TearDown has to empty every hook
 * that a test or the installers filled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "entity/EntityAppearance.h"
#include "entity/SceneNetEntityLink.h"
#include "fixtures/CraftTableWriter.h"
#include "fixtures/TableWriter.h"
#include "item/CraftSystemMgr.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemResultMessages.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "item/ItemUseLinks.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/FakeGameServer.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "tables/CCharacterStatCalculator.h"
#include "tables/CExpTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/hud/CCharacterCollectWindow.h"
#include "windows/hud/CCharacterCostumeWindow.h"
#include "windows/hud/CCharacterCraftWindow.h"
#include "windows/hud/CCharacterEquipmentWindow.h"
#include "windows/hud/CCharacterStatusWindow.h"
#include "windows/hud/CCharacterWindowManager.h"
#include "windows/hud/CUICharacterInfoWindow.h"
#include "windows/hud/CharacterWindowLinks.h"

namespace {

using Status = CCharacterStatusWindow;

constexpr uint32_t kCharacterHeroType = 0x30100;
constexpr uint32_t kCharacterHeroId = 77;
constexpr uint32_t kBlade = 0x280001, kBow = 0x280002, kCrossbow = 0x280003, kArrow = 0x280004,
                   kBolt = 0x280005, kQuiver = 0x280006, kSling = 0x280007, kPickaxe = 0x290001,
                   kHammer = 0x290002, kHelmet = 0x290003, kRing = 0x290004, kBuckler = 0x290005;

// Lowest byte first, so stat number 3 in a raise request is expected as 03 00 00 00.
std::string CharacterLe32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

// The local player "Hero" in a flat world with the program's window classes and the sample's layouts;
// the real dispatcher with the program's message registration, connected to a scripted server that
// records what the client sends. Item requests go to the recording item dispatcher.
class CharacterWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteFrontEndLayouts(env.dir.Path());
        // Craft levels: threshold at byte 28, shown value at byte 32.
        testsupport::TableWriter exp(CExpTable::kRecordSize);
        // Levels 1 to 3 have the thresholds 100, 300 and 600 and are shown as 7, 8 and 9. The
        // craft progress test depends on these numbers.
        for (auto [level, threshold, shown] : {std::tuple{1, 100, 7}, {2, 300, 8}, {3, 600, 9}})
            exp.Add().I16(0, static_cast<int16_t>(level)).I32(28, threshold).I32(32, shown);
        env.dir.Write("data/Exp.bin", exp.Bytes());
        // Entry 14 is the attack that a worn weapon or its ammunition adds, and entry 15 is the
        // weapon's speed. The expected values of the first test are computed from these numbers.
        kit.AddScript(kBlade, 2, {{14, 40}, {15, 1500}}, "blade");
        kit.AddScript(kBow, 11, {{14, 30}}, "bow");
        kit.AddScript(kCrossbow, 12, {{14, 25}}, "crossbow");
        kit.AddScript(kArrow, 29, {{14, 7}, {10, 500}}, "arrows");
        kit.AddScript(kBolt, 30, {{14, 9}, {10, 500}}, "bolts");
        kit.AddScript(kQuiver, 34, {{14, 5}}, "quiver");
        kit.AddScript(kSling, 167, {{14, 4}}, "stones");
        kit.AddScript(kPickaxe, 135, {}, "pickaxe");  // a collecting tool (slot 18)
        kit.AddScript(kHammer, 140, {}, "hammer");    // a craft tool (slot 23)
        kit.AddScript(kHelmet, 13, {}, "helmet");     // slot 1
        kit.AddScript(kRing, 13, {}, "ring");
        kit.AddScript(kBuckler, 1, {}, "buckler");
        slots.Reset(nullptr);
        // Window code reaches the items through this static pointer, so the fixture's own manager
        // is put there before any window exists.
        HalixItemSlotManager::SetLocal(&slots);

        const HalixID2 id(kCharacterHeroType, kCharacterHeroId);
        const D3DXVECTOR3 pos(1000, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        // Level 50 is the last level with the factor 2 in the attack formula, and it is the level
        // that the "Lv.50 Hero" texts expect.
        hero.GetStats()->m_Level = 50;

        // Classes of an earlier test are cleared before the installers register theirs. The
        // installers run before the window manager is created, and SetBaseStats relies on a hook
        // that is set by then.
        CUIWindowMgr::ClearWindowClasses();
        InstallItemWiring();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
        // The result is null when no window has this id and also when it is of another class, so
        // the one assertion below covers both cases.
        window = dynamic_cast<CCharacterWindowManager*>(
            windows->FindWindowById(CCharacterWindowManager::kWindowId));
        ASSERT_NE(window, nullptr);
        status = window->GetStatusWindow();
        windows->OpenWindowById(CCharacterWindowManager::kWindowId, 0);
        ASSERT_TRUE(windows->IsWindowOpen(CCharacterWindowManager::kWindowId));
    }

    void TearDown() override {
        g_bGameStarted = 0;
        // The cursor may still point to an item of this test, for instance after a refused drop.
        env.mouse.SetHeldItem(nullptr);
        boxes.reset();
        chat.reset();
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        CUIWindowMgr::Hooks() = {};
        CUIMsgBox::ClearKindAnswers();
        // Tests store lambdas here that refer to their own local variables. Those variables are
        // gone by now, so the links must be empty before anything can call them again.
        GetCharacterWindowLinks() = CharacterWindowLinks{};
        GetItemSlotHooks() = ItemSlotHooks{};
        GetItemUseLinks() = ItemUseLinks{};
        GetItemResultHooks() = ItemResultHooks{};
        GetPlayerHooks() = PlayerHooks{};
        // Only these three entries are cleared, not the whole set of services; the other entries
        // keep their values.
        GetEntityAppearanceServices().showStatusStats = nullptr;
        GetEntityAppearanceServices().statRaiseAnswered = nullptr;
        GetEntityAppearanceServices().statusLevelUp = nullptr;
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        HalixItemSlotManager::SetLocal(nullptr);
        // connected is set at the end of Connect, so the reset happens only for tests that really
        // got their connection.
        if (connected) ResetMessageFunctions();
    }

    // The real dispatcher on a scripted server, for the page's own requests and the stat update.
    void Connect() {
        // If the connection fails, the assertion leaves this helper before the game counts as
        // started and before connected is set.
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        g_bGameStarted = 1;
        connected = true;
    }
    // The server's message, then a leave notice whose answer shows that the client has read both.
    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }
    // from is the number of messages the server had before the action, and wait is how many the
    // test expects. Checks that nothing was sent leave wait at 0.
    std::vector<testsupport::FakeMessage> SentSince(size_t from, size_t wait = 0) {
        return testsupport::SentSinceSync(server, from, wait);
    }

    // Aims at the middle of the control. The move is also reported to the windows, so that
    // hovering and dragging see the new position before a button event follows.
    void MouseTo(const CUIControlBase* control) {
        ASSERT_NE(control, nullptr);
        env.MoveMouse(control->m_X + control->m_Width / 2, control->m_Y + control->m_Height / 2);
        windows->OnMouseMove();
    }
    // The button state is set before each handler is called, so that code which asks the input
    // device sees the same state as the event. The press and the release both go through the
    // window manager, as for a real click.
    void Click(const CUIControlBase* control) {
        MouseTo(control);
        env.input.m_LeftButton = 1;
        windows->OnLButtonDown();
        env.input.m_LeftButton = 0;
        windows->OnLButtonUp();
    }
    // A bag item on the cursor, dropped over a slot control of the current page.
    bool Drop(HalixItem* item, int bagSlot, int control) {
        // The cursor must name the place where Put laid the item: page 1 is the bag used by these
        // tests, and page 0 is the worn equipment. The release goes straight to the window rather
        // than through the manager, because its return value says whether the drop was taken.
        env.mouse.SetHeldItem(item);
        env.mouse.SetSourcePage(1);
        env.mouse.SetSourceSlot(bagSlot);
        MouseTo(window->GetCurrentTab()->GetControl(control));
        return window->OnLButtonUp();
    }
    void DoubleClick(int control) {
        MouseTo(window->GetCurrentTab()->GetControl(control));
        windows->OnLButtonDblClk();
    }
    std::string Text(const CUIBase* page, int index) const {
        auto* box = dynamic_cast<CUIControlTextBox*>(page->GetControl(index));
        return box ? box->GetText() : "<none>";
    }
    // The stat-window record as the item replies hand it to the installed hook.
    static void SetBaseStats(uint16_t points) {
        // The unspent points come first; strength is 10 and dexterity 20, the figures that the
        // bonus test computes with.
        const uint16_t record[9] = {points, 0, 10, 20, 30, 40, 50, 60, 0};
        GetItemResultHooks().setCharacterStats(record);
    }
    // inven 0 is the worn equipment, where slot is the equipment slot; inven 1 is a bag.
    HalixItem* Put(uint32_t type, uint32_t id, int inven, int slot) {
        return kit.Put(slots, type, id, inven, slot);
    }

    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    itemtest::ItemTestKit kit;
    // Each listed entry reads as "T" and its number, which is what the expected chat lines are
    // made of.
    itemtest::ScopedTexts texts{3102, 3902, 1102, 4105, 4106, 4107, 6489, 6490, 6491, 6509, 6549};
    HalixItemSlotManager slots;
    testsupport::FakeItemDisposer items;
    CPlayer hero;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    CCharacterWindowManager* window = nullptr;
    CCharacterStatusWindow* status = nullptr;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    bool connected = false;
};

}  // namespace

TEST_F(CharacterWindowTest, TheBonusColumnIsTheRecordOverTheCalculatorAndTheWornItems) {
    EntityStatRecord& stats = *hero.GetStats();
    // The record holds the final values; the column shows how far they lie above what the base
    // stats, level and worn items account for.
    stats.m_V[0] = 500;  // melee
    stats.m_V[1] = 300;  // ranged
    stats.m_S2 = 1800;   // attack speed
    // Strength 10 gives 30; the level term is 2 x L up to 50, 3 x L to 70, 4 x L above.
    const struct {
        // The factor applies to the whole level, not just to the part above the bound. Level 50
        // gives 500 - (30 + 100) = 370, level 51 gives 500 - (30 + 153) = 317, and level 71 gives
        // 500 - (30 + 284) = 186.
        uint8_t level;
        int meleeBonus;
    } levels[] = {{50, 370}, {51, 317}, {70, 260}, {71, 186}};
    for (const auto& c : levels) {
        stats.m_Level = c.level;
        // The base stats are handed over again for each level, after the level was stored, so that
        // the calculator works with both.
        SetBaseStats(0);
        window->Draw();
        EXPECT_EQ(Text(status, 22), std::to_string(c.meleeBonus)) << int{c.level};
    }
    EXPECT_EQ(Text(status, 44), "-200") << "no weapon: the record's value minus 2000";

    stats.m_Level = 50;
    SetBaseStats(0);
    // Dexterity 20 gives 60 + 100: the ranged base without a weapon is 160.
    const struct {
        // Ammunition counts only with a weapon that fits it. A bow with arrows has the base 160 +
        // 30 + 7 = 197 and shows 300 - 197 = 103; with bolts only the bow's 30 is added. A blade
        // adds nothing to ranged attack, and neither do the arrows beside it.
        uint32_t weapon, ammo;
        int rangedBase;
    } worn[] = {
        {kBow, kArrow, 160 + 30 + 7},       {kBow, kBolt, 160 + 30},      {kCrossbow, kBolt, 160 + 25 + 9},
        {kCrossbow, kQuiver, 160 + 25 + 5}, {kBow, kSling, 160 + 30 + 4}, {kBlade, kArrow, 160},
    };
    uint32_t id = 100;
    for (const auto& c : worn) {
        // Slot 5 holds the weapon and slot 13 the ammunition. Both are emptied at the end of the
        // round, so that the next pair finds them free.
        Put(c.weapon, ++id, 0, 5);
        Put(c.ammo, ++id, 0, 13);
        window->Draw();
        EXPECT_EQ(Text(status, 24), std::to_string(300 - c.rangedBase)) << c.weapon << " " << c.ammo;
        slots.DeleteEquippedItem(5);
        slots.DeleteEquippedItem(13);
    }
    Put(kBlade, ++id, 0, 5);
    // Speed is 1800 - 1500 = 300: the blade's own speed takes the place of the 2000 used with bare
    // hands.
    window->Draw();
    EXPECT_EQ(Text(status, 22), std::to_string(500 - 130 - 40)) << "a blade adds its attack to melee";
    EXPECT_EQ(Text(status, 44), "300") << "the weapon's own speed";
    EXPECT_EQ(Text(status, 8), "Lv.50 Hero");
}

TEST_F(CharacterWindowTest, AStatRaiseIsSentOnceAndPressesWaitForTheStatUpdate) {
    Connect();
    hero.GetStats()->m_StatPoints = 2;
    // The count is taken before the click, so that everything sent afterwards belongs to it.
    size_t mark = server.Received().size();
    Click(status->GetControl(Status::kFirstRaise + 3));
    auto sent = SentSince(mark, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, Status::kStatRaiseRequest);
    // The number of the raise button is the number of the stat. Only the last four bytes are
    // compared, so whatever stands before them in the body does not matter here.
    EXPECT_EQ(sent[0].body.substr(sent[0].body.size() - 4), CharacterLe32(3));
    EXPECT_TRUE(status->IsWaiting());

    // While waiting every press is swallowed: no second raise, no tab change.
    mark = server.Received().size();
    Click(status->GetControl(Status::kFirstRaise));
    Click(status->GetControl(Status::kFirstTabButton + 1));
    EXPECT_TRUE(SentSince(mark).empty());
    // The click on the second tab button was dropped as well, so the equipment page that the
    // window opened with is still the current one.
    EXPECT_EQ(window->GetCurrentTab(), window->GetEquipmentWindow());

    // The stat update: points stored, base stats to the calculator, presses taken again.
    std::string update = CharacterLe32(kCharacterHeroType) + CharacterLe32(kCharacterHeroId) +
                         CharacterLe32(1) + std::string(50, '\0');
    // The body is the hero's key (bytes 0 to 7), the remaining points (8 to 11) and then the
    // stats; byte 12 is the low byte of strength.
    update[12] = 11;  // strength
    Deliver(0x1808, update);
    EXPECT_FALSE(status->IsWaiting());
    // The points come from the message, not from counting down: two before the raise, and the
    // server says one.
    EXPECT_EQ(hero.GetStats()->m_StatPoints, 1);
    EXPECT_EQ(status->GetCalculator().GetStat(0), 11);

    // Without points nothing goes out and nothing waits.
    hero.GetStats()->m_StatPoints = 0;
    mark = server.Received().size();
    Click(status->GetControl(Status::kFirstRaise));
    EXPECT_TRUE(SentSince(mark).empty());
    EXPECT_FALSE(status->IsWaiting());
}

TEST_F(CharacterWindowTest, ALostStatAnswerStopsBlockingAfterATimeOutOrANewWorld) {
    Connect();
    hero.GetStats()->m_StatPoints = 5;
    Click(status->GetControl(Status::kFirstRaise));
    ASSERT_TRUE(status->IsWaiting());
    // The clock counts seconds while the constant is in milliseconds; a tenth of a second more
    // puts the time clearly past the limit. The draw that follows lets the page notice it.
    world.clock.Advance(Status::kWaitTimeoutMs / 1000.0 + 0.1);
    window->Draw();
    EXPECT_FALSE(status->IsWaiting());

    Click(status->GetControl(Status::kFirstRaise));
    ASSERT_TRUE(status->IsWaiting());
    // The hero and the local player key both go, as on leaving a world. The clock stands still
    // this time, so the wait cannot have ended by its time-out.
    world.graph.RemoveEntity(&hero);
    world.graph.SetLocalPlayerKey(HalixID2());
    window->Draw();
    EXPECT_FALSE(status->IsWaiting()) << "the world was left: no answer comes";
}

TEST_F(CharacterWindowTest, TheSinglePageWindowRaisesOneStatAtATimeUntilItsAnswerOrItsTimeOut) {
    using Info = CUICharacterInfoWindow;
    // This window keeps its own waiting state, separate from the status page, so the same rules
    // are checked again here.
    auto* info = dynamic_cast<Info*>(windows->FindWindowById(Info::kWindowId));
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->CanOpen());
    windows->OpenWindowById(Info::kWindowId, 0);
    Connect();
    hero.GetStats()->m_StatPoints = 3;

    size_t mark = server.Received().size();
    Click(info->GetControl(Info::kFirstRaise + 5));
    auto sent = SentSince(mark, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, Info::kStatRaiseRequest);
    EXPECT_EQ(sent[0].body.substr(sent[0].body.size() - 4), CharacterLe32(5)) << "quickness";
    EXPECT_TRUE(info->IsRaisePending());

    // Pending: clicks are swallowed, the close button included.
    mark = server.Received().size();
    // There are still points to spend, so it is the pending raise alone that stops the second
    // request.
    Click(info->GetControl(Info::kFirstRaise));
    Click(info->GetControl(Info::kClose));
    EXPECT_TRUE(SentSince(mark).empty());
    EXPECT_TRUE(windows->IsWindowOpen(Info::kWindowId));

    Deliver(0x1808, CharacterLe32(kCharacterHeroType) + CharacterLe32(kCharacterHeroId) + CharacterLe32(2) +
                        std::string(50, '\0'));
    EXPECT_FALSE(info->IsRaisePending());
    // The texts are filled in while drawing, so the window is drawn before they are read.
    info->Draw();
    EXPECT_EQ(Text(info, info->GetControlIndexByName("CO_POINTTEXT")), "2");
    EXPECT_EQ(Text(info, info->GetControlIndexByName("CO_LEVELNAMETEXT")), "Lv.50 Hero");

    // An answer that never comes lets go after the time-out.
    mark = server.Received().size();
    // Two points are left from the update, so this raise goes out; the server never answers it.
    Click(info->GetControl(Info::kFirstRaise));
    ASSERT_TRUE(info->IsRaisePending());
    ASSERT_EQ(SentSince(mark, 1).size(), 1u);
    world.clock.Advance(Info::kWaitTimeoutMs / 1000.0 + 0.1);
    info->Draw();
    EXPECT_FALSE(info->IsRaisePending());

    // Without points nothing is sent; the close button closes.
    hero.GetStats()->m_StatPoints = 0;
    mark = server.Received().size();
    Click(info->GetControl(Info::kFirstRaise + 1));
    EXPECT_TRUE(SentSince(mark).empty());
    EXPECT_FALSE(info->IsRaisePending());
    // Nothing is pending any more, so the same button that was ignored above now closes the
    // window.
    Click(info->GetControl(Info::kClose));
    EXPECT_FALSE(windows->IsWindowOpen(Info::kWindowId));
}

TEST_F(CharacterWindowTest, TabButtonsPickThePageAndItsHighlightAndCloseShutsThePreviewToo) {
    const struct {
        int button;
        CUIBase* page;
        // Each tab has a pair of highlight images, the first at 64 + 2 x button. The equipment tab
        // comes last because it is already current at the start; in this order each click changes
        // the page.
        int highlight;
    } tabs[] = {{1, window->GetCostumeWindow(), 66},
                {2, window->GetCraftWindow(), 68},
                {3, window->GetCollectWindow(), 70},
                {0, window->GetEquipmentWindow(), 64}};
    for (const auto& t : tabs) {
        EXPECT_TRUE(t.page->m_Openable) << "the sample's layout holds the page's controls";
        Click(status->GetControl(Status::kFirstTabButton + t.button));
        EXPECT_EQ(window->GetCurrentTab(), t.page) << t.button;
        // The whole range is checked, so the pair of the tab before must have gone dark as well.
        for (int i = Status::kFirstHighlight; i <= Status::kLastHighlight; ++i)
            EXPECT_EQ(status->GetControl(i)->m_Visible != 0, i == t.highlight || i == t.highlight + 1)
                << t.button << " image " << i;
        const auto [x, y] = status->GetTabAnchor();
        EXPECT_EQ(t.page->m_X, x);
        EXPECT_EQ(t.page->m_Y, y);
    }
    // Dragging the title moves the whole window: the page stays at the status page's anchor.
    const int startX = status->m_X;
    const int startY = status->m_Y;
    MouseTo(status->GetControl(Status::kTitle));
    env.input.m_LeftButton = 1;
    windows->OnLButtonDown();
    env.input.SetMousePosition(env.input.GetMouseX() + 100, env.input.GetMouseY() + 40);
    windows->OnMouseMove();
    env.input.m_LeftButton = 0;
    windows->OnLButtonUp();
    EXPECT_EQ(status->m_X, startX + 100);
    EXPECT_EQ(status->m_Y, startY + 40);
    const auto [x, y] = status->GetTabAnchor();
    EXPECT_EQ(window->GetCurrentTab()->m_X, x);
    EXPECT_EQ(window->GetCurrentTab()->m_Y, y);
    // Moving the page is not enough: its controls hold absolute positions, so they must be placed
    // again from the page's position and their own offset.
    EXPECT_EQ(window->GetCurrentTab()->GetControl(0)->m_Y,
              y + window->GetCurrentTab()->GetControl(0)->m_OffsetY);

    // The preview is opened directly by its id, with no costume chosen, just to see that the close
    // button takes it along.
    windows->OpenWindowById(CCharacterCostumeWindow::kPreviewWindow, 0);
    Click(status->GetControl(Status::kClose));
    EXPECT_FALSE(windows->IsWindowOpen(CCharacterWindowManager::kWindowId));
    EXPECT_FALSE(windows->IsWindowOpen(CCharacterCostumeWindow::kPreviewWindow));
}

TEST_F(CharacterWindowTest, DropsFromTheBagsAreCheckedByThePageBeforeAnythingIsSent) {
    // Tools are worn on their own pages only: the pickaxe on the collecting page, the hammer on
    // the craft page. The equipment page refuses both with 6491, and each tool page refuses the
    // other's tool with a text of its own.
    const struct {
        int tab;  // SelectTab number
        uint32_t type;
        int control;
        int32_t refusal;  // 0: equipped
        uint16_t request;
    } cases[] = {
        {CCharacterWindowManager::kEquipmentTab, kPickaxe, 1, 6491, 0},
        {CCharacterWindowManager::kEquipmentTab, kHammer, 1, 6491, 0},
        {CCharacterWindowManager::kEquipmentTab, kHelmet, 1, 0, 0x150B},
        {CCharacterWindowManager::kCraftTab, kPickaxe, 0, 6490, 0},
        {CCharacterWindowManager::kCraftTab, kHammer, 0, 0, 0x150B},
        {CCharacterWindowManager::kCollectTab, kHammer, 0, 6489, 0},
        {CCharacterWindowManager::kCollectTab, kPickaxe, 0, 0, 0x150B},
    };
    uint32_t id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tab << " " << c.type);
        window->SelectTab(c.tab);
        // Every case gets a new id, so the lookup at the end of the round finds this item and no
        // other.
        HalixItem* item = Put(c.type, ++id, 1, 3);
        chat->lines.clear();
        items.sent.clear();
        const bool taken = Drop(item, 3, c.control);
        if (c.refusal) {
            EXPECT_FALSE(taken);
            EXPECT_EQ(env.mouse.GetHeldItem(), item) << "a refused item stays on the cursor";
            EXPECT_EQ(chat->lines, std::vector<std::string>{"T" + std::to_string(c.refusal)});
            EXPECT_TRUE(items.sent.empty());
        } else {
            EXPECT_TRUE(taken);
            EXPECT_EQ(env.mouse.GetHeldItem(), nullptr);
            ASSERT_EQ(items.sent.size(), 1u);
            EXPECT_EQ(items.sent[0].id, c.request);
        }
        env.mouse.SetHeldItem(nullptr);
        // No server answers here, so the open request is ended by hand; the next drop must not
        // meet one still running.
        slots.FinishRequest();
        // The item is deleted by id and the worn slots are emptied too, so wherever the case left
        // it, the next one starts with free slots.
        slots.DeleteSlotItem(slots.FindItemByID(id), __LINE__, __FILE__, "test");
        for (int s = 0; s < 30; ++s) slots.DeleteEquippedItem(s);
    }

    // An occupied slot exchanges; an open item box refuses first.
    window->SelectTab(CCharacterWindowManager::kEquipmentTab);
    // With the helmet already in slot 1, the same kind of drop must send the exchange request
    // 0x150F instead of 0x150B.
    Put(kHelmet, 50, 0, 1);
    items.sent.clear();
    ASSERT_TRUE(Drop(Put(kRing, 51, 1, 4), 4, 1));
    ASSERT_EQ(items.sent.size(), 1u);
    EXPECT_EQ(items.sent[0].id, 0x150F);
    slots.FinishRequest();
    // Kind 63 is one of the boxes that block a change of equipment while they are open.
    boxes->ShowMessageBox(0, 63, HalixID2(), 0, 0, 0, 0, "busy", true, true, 0.0f);
    chat->lines.clear();
    items.sent.clear();
    EXPECT_FALSE(Drop(Put(kRing, 52, 1, 5), 5, 1));
    EXPECT_EQ(chat->lines, std::vector<std::string>{"T6549"});
    EXPECT_TRUE(items.sent.empty());
}

TEST_F(CharacterWindowTest, AnItemThatAsksFirstWaitsForTheConfirmationBox) {
    HalixItem* ring = Put(kRing, 60, 1, 2);
    // Value 1 sets only the bit that asks for confirmation; with 3, further down, the second bit
    // is set too and the question is left out.
    ring->SetOption(CCharacterTabPage::kConfirmOption, 1);
    // The drop counts as taken although nothing is sent yet: the request waits for the box.
    ASSERT_TRUE(Drop(ring, 2, 1));
    CUIMsgBox* box = boxes->FindBoxByKind(CCharacterTabPage::kConfirmBoxKind);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(items.sent.empty());
    // The mark holds the ring while the question is open; each way out of the box has to settle
    // it, and Cancel must clear it again.
    EXPECT_TRUE(ring->IsInUse());
    box->OnAnswer(CUIMsgBox::kCancel);
    boxes->CloseBox(box);
    EXPECT_FALSE(ring->IsInUse());
    EXPECT_TRUE(items.sent.empty());
    EXPECT_EQ(slots.GetItem(1, 2), ring) << "Cancel leaves the item in its bag";

    env.mouse.SetHeldItem(nullptr);
    ASSERT_TRUE(Drop(ring, 2, 1));
    box = boxes->FindBoxByKind(CCharacterTabPage::kConfirmBoxKind);
    ASSERT_NE(box, nullptr);
    // OnAnswer runs the action behind the button and CloseBox removes the box; the test makes both
    // calls, as no button is clicked.
    box->OnAnswer(CUIMsgBox::kOk);
    boxes->CloseBox(box);
    ASSERT_EQ(items.sent.size(), 1u);
    EXPECT_EQ(items.sent[0].id, 0x150B);
    EXPECT_EQ(env.mouse.GetHeldItem(), nullptr);

    // Both bits set: no question; the ring now worn is exchanged.
    slots.FinishRequest();
    HalixItem* other = Put(kHelmet, 61, 1, 3);
    other->SetOption(CCharacterTabPage::kConfirmOption, 3);
    items.sent.clear();
    ASSERT_TRUE(Drop(other, 3, 1));
    EXPECT_EQ(boxes->FindBoxByKind(CCharacterTabPage::kConfirmBoxKind), nullptr);
    ASSERT_EQ(items.sent.size(), 1u);
    EXPECT_EQ(items.sent[0].id, 0x150F);

    // The collecting page asks no box question first; with a confirmation already open it cannot ask
    // and the tool is not worn unasked.
    slots.FinishRequest();
    // A box of the confirmation kind is already up, so a second question cannot be put.
    boxes->ShowMessageBox(0, CCharacterTabPage::kConfirmBoxKind, HalixID2(), 0, 0, 0, 0, "other", true, true,
                          0.0f);
    window->SelectTab(CCharacterWindowManager::kCollectTab);
    HalixItem* pickaxe = Put(kPickaxe, 62, 1, 4);
    pickaxe->SetOption(CCharacterTabPage::kConfirmOption, 1);
    items.sent.clear();
    EXPECT_FALSE(Drop(pickaxe, 4, 0));
    EXPECT_TRUE(items.sent.empty());
    // Without a question no answer could ever clear the mark, so a refused pickaxe must not be
    // left in use.
    EXPECT_FALSE(pickaxe->IsInUse());
}

TEST_F(CharacterWindowTest, EquippedItemsArePickedUpTakenOffAndShowTheirTooltipSlot) {
    HalixItem* helmet = Put(kHelmet, 70, 0, 1);
    Put(kBuckler, 71, 0, 6);
    // Hover: the slot under the mouse is the window's tooltip slot; with an item held there is none.
    MouseTo(window->GetCurrentTab()->GetControl(1));
    EXPECT_EQ(window->GetHoveredSlot(), 1);
    // Control numbers and equipment slots are not the same on this page, so an index must be
    // translated before it is used to look up an item.
    MouseTo(window->GetCurrentTab()->GetControl(8));
    EXPECT_EQ(window->GetHoveredSlot(), 10) << "control 8 shows equipment slot 10";

    // Dropped back on its own slot it is let go silently; on another slot with a line.
    env.mouse.SetHeldItem(helmet);
    env.mouse.SetSourcePage(0);
    env.mouse.SetSourceSlot(1);
    MouseTo(window->GetCurrentTab()->GetControl(1));
    // While an item is on the cursor there is no tooltip slot, even right over a filled control.
    EXPECT_EQ(window->GetHoveredSlot(), -1);
    EXPECT_TRUE(window->OnLButtonUp());
    EXPECT_EQ(env.mouse.GetHeldItem(), nullptr);
    EXPECT_TRUE(chat->lines.empty());
    env.mouse.SetHeldItem(helmet);
    env.mouse.SetSourcePage(0);
    env.mouse.SetSourceSlot(1);
    MouseTo(window->GetCurrentTab()->GetControl(2));
    EXPECT_TRUE(window->OnLButtonUp());
    EXPECT_EQ(chat->lines, std::vector<std::string>{"T3902"});
    EXPECT_TRUE(items.sent.empty());

    // A press picks it up from its slot with its sound.
    MouseTo(window->GetCurrentTab()->GetControl(1));
    env.input.m_LeftButton = 1;
    // Only the press is sent. A release through the manager would drop the helmet on its own slot
    // again and empty the cursor before the checks.
    windows->OnLButtonDown();
    env.input.m_LeftButton = 0;
    EXPECT_EQ(env.mouse.GetHeldItem(), helmet);
    EXPECT_EQ(env.mouse.m_SourcePage, 0);
    EXPECT_EQ(env.mouse.m_SourceSlot, 1);
    env.mouse.SetHeldItem(nullptr);

    // A double click takes it off into a free bag slot; the buckler in slot 6 stays.
    DoubleClick(6);
    EXPECT_TRUE(items.sent.empty());
    DoubleClick(1);
    ASSERT_EQ(items.sent.size(), 1u);
    EXPECT_EQ(items.sent[0].id, 0x150D);
}

TEST_F(CharacterWindowTest, TakingOffWithFullBagsSaysSoAndSendsNothing) {
    Put(kHelmet, 80, 0, 1);
    // Ids start at 1001, because the count goes up before use, and so stay clear of the helmet's
    // 80. The loop below ends when no bag slot is free.
    uint32_t id = 1000;
    int inven = 0, slot = 0;
    while (slots.FindFreeBagSlot(&inven, &slot)) Put(kRing, ++id, inven, slot);
    chat->lines.clear();
    DoubleClick(1);
    EXPECT_TRUE(items.sent.empty());
    // The first line is the general refusal; the second puts the item's name directly before its
    // text. A voice is played along with them.
    EXPECT_EQ(chat->lines, (std::vector<std::string>{"T1102", "helmetT3102"}));
    EXPECT_EQ(chat->kinds, (std::vector<int>{6, 6}));
    EXPECT_EQ(sound.voices, std::vector<std::string>{"SystemVoice\\sys_voice27.wav"});
}

TEST_F(CharacterWindowTest, CostumeButtonsAskOnlyForAChangeAndTheServersAnswerSwitchesTheImages) {
    Connect();
    // 0x10 is the bit that shows the costume, and 0x01 is another option that must survive: hiding
    // asks for 0x11 without 0x10, which is 0x01.
    hero.SetCharacterOptions(0x11);  // the costume shows
    window->SelectTab(CCharacterWindowManager::kCostumeTab);
    CCharacterCostumeWindow* costume = window->GetCostumeWindow();
    size_t mark = server.Received().size();
    Click(costume->GetControl(CCharacterCostumeWindow::kShowButton));
    EXPECT_TRUE(SentSince(mark).empty()) << "already shown";
    // The mark is still the one from before the first click, so a single message here also proves
    // that the show button sent none.
    Click(costume->GetControl(CCharacterCostumeWindow::kHideButton));
    auto sent = SentSince(mark, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, CCharacterCostumeWindow::kDisplayRequest);
    EXPECT_EQ(sent[0].body.substr(sent[0].body.size() - 4), CharacterLe32(0x01));

    // The server's answer (0x1A16: result, display word) sets the word and switches the images.
    Deliver(0x1A16, std::string(1, '\0') + CharacterLe32(0x01));
    EXPECT_EQ(hero.GetOptionWord(), 0x01);
    // Controls 7 to 10 are the images of the two buttons: shown, 8 is visible and 9 is not;
    // hidden, 10 is visible and 7 is not.
    EXPECT_FALSE(costume->GetControl(7)->m_Visible);
    EXPECT_TRUE(costume->GetControl(10)->m_Visible);
    Deliver(0x1A16, std::string(1, '\0') + CharacterLe32(0x11));
    EXPECT_TRUE(costume->GetControl(8)->m_Visible);
    EXPECT_FALSE(costume->GetControl(9)->m_Visible);
    // A refusal leaves the word and the images.
    Deliver(0x1A16, std::string(1, '\3') + CharacterLe32(0x01));
    EXPECT_EQ(hero.GetOptionWord(), 0x11);
    EXPECT_TRUE(costume->GetControl(8)->m_Visible);
}

TEST_F(CharacterWindowTest, CraftProgressRunsFromTheLastLevelsThresholdAndLevelOneFromOne) {
    Connect();
    CharacterCraftState craft;
    int recipeListsReset = 0;
    // The state is captured by reference and copied out on each call, so a new value assigned to
    // craft shows at the next draw or click.
    GetCharacterWindowLinks().craftState = [&craft] { return craft; };
    GetCharacterWindowLinks().resetRecipeList = [&recipeListsReset] { ++recipeListsReset; };
    window->SelectTab(CCharacterWindowManager::kCraftTab);
    CCharacterCraftWindow* page = window->GetCraftWindow();
    const struct {
        // Level 1 with 50 points is (50 - 1) of (99 - 1), or 49 of 98, which is 50%. Level 2 with
        // 200 points is 100 of 199, shown as 50%. Level 0 shows zeros whatever the experience is.
        int32_t level, experience;
        const char* shown;
        const char* progress;
    } cases[] = {
        {1, 50, "7", "1  (50%)"},   // from 1 to 99
        {2, 200, "8", "2  (50%)"},  // from 100 to 299
        {3, 300, "9", "3  (0%)"},   // from 300 to 599
        {0, 999, "0", "0  (0%)"},
    };
    for (const auto& c : cases) {
        craft = {1, c.level, c.experience};
        window->Draw();
        EXPECT_EQ(Text(page, 7), c.shown) << c.level;
        EXPECT_EQ(Text(page, 8), c.progress) << c.level;
    }

    // The recipe list is asked for only with a craft type.
    craft = {};
    size_t mark = server.Received().size();
    Click(page->GetControl(CCharacterCraftWindow::kRecipeButton));
    EXPECT_TRUE(SentSince(mark).empty());
    EXPECT_EQ(recipeListsReset, 0);
    craft = {2, 1, 0};
    Click(page->GetControl(CCharacterCraftWindow::kRecipeButton));
    const auto sent = SentSince(mark, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, CCharacterCraftWindow::kRecipeListRequest);
    // The old list is reset once, together with the request, so that the answer fills an empty
    // one.
    EXPECT_EQ(recipeListsReset, 1);
}

TEST_F(CharacterWindowTest, TheCollectingGaugeMeasuresTheWayToTheNextGradeAndIsFullAtTheTop) {
    using namespace testsupport::craft;
    // Load has to succeed for the whole set of craft files, so the tables that play no part here
    // are written without rows.
    for (CraftFile f : {CraftFile::ConversionOption, CraftFile::Decomposition, CraftFile::RecipeInfo,
                        CraftFile::CraftAction})
        WriteCraftFile(env.dir.Path(), f, {});
    // Grades 1 to 6 begin at 0, 100, 300, 600, 1000 and 2000 points.
    WriteCraftFile(
        env.dir.Path(), CraftFile::CollectGrade,
        {CollectGradeRow(0, 0), CollectGradeRow(1, 0), CollectGradeRow(2, 100), CollectGradeRow(3, 300),
         CollectGradeRow(4, 600), CollectGradeRow(5, 1000), CollectGradeRow(6, 2000)});
    int32_t points = 500;
    // -1 is a value the page does not store here, so the 0 expected below shows that the link was
    // really called.
    int32_t storedGrade = -1;
    CharacterWindowLinks& links = GetCharacterWindowLinks();
    links.collectState = [&points] { return CharacterCollectState{1, points}; };
    links.setCollectGrade = [&storedGrade](int32_t grade) { storedGrade = grade; };
    window->SelectTab(CCharacterWindowManager::kCollectTab);
    CCharacterCollectWindow* page = window->GetCollectWindow();
    // The full width is read before the first draw and serves as the measure for every gauge width
    // below.
    const int full = page->GetControl(CCharacterCollectWindow::kGauge)->m_Width;
    ASSERT_GT(full, 0);
    window->Draw();
    EXPECT_EQ(storedGrade, 0) << "without the grade table nothing is graded";
    EXPECT_EQ(page->GetGaugeWidth(), 0);
    CraftSystemMgr craft;
    ASSERT_TRUE(craft.Load(env.dir.Path().c_str()));
    const struct {
        // 150 points lie 50 of 200 into grade 2, so the gauge stands at 25%. The text is one
        // higher and stops at 100: 25 gives "26%", and 1999 points, with 999 of 1000 cut to 99,
        // already read "100%". Grade 6 has no next grade and counts as full.
        int32_t points, grade, gaugePercent;
        const char* text;
    } cases[] = {
        {50, 1, 50, "51%"},     {150, 2, 25, "26%"},    {1999, 5, 99, "100%"},
        {2000, 6, 100, "100%"}, {5000, 6, 100, "100%"},
    };
    for (const auto& c : cases) {
        points = c.points;
        window->Draw();
        EXPECT_EQ(storedGrade, c.grade) << c.points;
        EXPECT_EQ(page->GetGaugeWidth(), full * c.gaugePercent / 100) << c.points;
        EXPECT_EQ(Text(page, 6), c.text) << c.points;
        EXPECT_EQ(Text(page, 9), std::to_string(c.points));
    }
    // No points: grade 0 and an empty gauge; the percentage text is left as it was.
    points = 0;
    window->Draw();
    EXPECT_EQ(storedGrade, 0);
    EXPECT_EQ(page->GetGaugeWidth(), 0);
    // This text is left over from the 5000-point case.
    EXPECT_EQ(Text(page, 6), "100%");
}

TEST_F(CharacterWindowTest, MovementSpeedCombinesLoadWeaponUseItemAndPet) {
    int32_t useItem = 0, pet = 0;
    std::vector<int32_t> sockets;
    CharacterWindowLinks& links = GetCharacterWindowLinks();
    links.useItemSpeedPercent = [&useItem] { return useItem; };
    links.petSpeedPercent = [&pet] { return pet; };
    links.socketSpeedPercents = [&sockets](const HalixItem*) { return sockets; };
    // 600 is the speed with no load, no weapon and no bonus, and the other values build on it.
    EXPECT_EQ(status->ComputeMoveSpeed(), 600);
    // The load state is the local player's weight level.
    for (auto [state, speed] : {std::pair{1, 420}, {2, 180}, {3, 0}, {4, 600}}) {
        hero.SetWeightLevel(state);
        EXPECT_EQ(status->ComputeMoveSpeed(), speed) << state;
    }
    hero.SetWeightLevel(0);
    HalixItem* blade = Put(kBlade, 90, 0, 5);
    blade->SetOption(11, 10);
    EXPECT_EQ(status->ComputeMoveSpeed(), 660) << "the weapon's own speed option";
    // Positive entries are multiplied one after the other: 600 x 1.05 x 1.10 = 693. The 0 and the
    // -3 are passed over, and so is the weapon's own 10%.
    sockets = {5, 0, -3, 10};
    EXPECT_EQ(status->ComputeMoveSpeed(), 693) << "with sockets only their records count";
    sockets.clear();
    useItem = 20;
    pet = 10;
    // With the sockets empty the weapon's own 10% is back, then come the use item's 20% and the
    // pet's 10%: 871.2, cut to 871. The float steps are repeated here so that the cut falls on the
    // same number.
    EXPECT_EQ(status->ComputeMoveSpeed(), static_cast<int32_t>(600.0f * 1.1f * 1.2f * 1.1f));
    hero.GetStats()->m_MoveSpeed = 500;
    window->Draw();
    // Here the computed speed comes first and the record is subtracted, 871 - 500 = 371, the other
    // way round from the attack columns.
    EXPECT_EQ(Text(status, 42), std::to_string(status->ComputeMoveSpeed() - 500));
}

TEST_F(CharacterWindowTest, EveryFifthLevelTellsWhatItAddsAndTheNewLevelReachesTheCalculator) {
    Connect();
    SceneNetEntityLink link;
    link.Install();
    testsupport::ScopedFeatures features({{17, 1}});
    EntityStatRecord& stats = *hero.GetStats();
    // Strength is written straight into the hero's record, so the calculator must pick it up from
    // there when the level changes.
    stats.m_A[0] = 10;  // strength
    const auto levelUp = [&](uint8_t level) {
        std::string body(40, '\0');
        // The hero's key takes bytes 4 to 11 and the level byte 12. Eight bytes replace eight, so
        // the body keeps its 40 bytes.
        body.replace(4, 8, CharacterLe32(kCharacterHeroType) + CharacterLe32(kCharacterHeroId));
        body[12] = static_cast<char>(level);
        chat->lines.clear();
        Deliver(0x180A, body);
    };
    levelUp(55);
    // The lines are searched for rather than compared as a whole, because a level-up may print
    // others as well.
    EXPECT_NE(std::find(chat->lines.begin(), chat->lines.end(), "T4105 110 T4107"), chat->lines.end());
    EXPECT_NE(std::find(chat->lines.begin(), chat->lines.end(), "T4106 55 T4107"), chat->lines.end());
    // Melee: 3 x strength + 3 x level from level 51 on.
    EXPECT_EQ(status->GetCalculator().GetStat(6), 30 + 3 * 55);
    levelUp(56);
    // Both bonus lines end in T4107, so looking for that text finds either of them. Level 56 is
    // not a multiple of five and must print neither.
    EXPECT_EQ(std::count_if(chat->lines.begin(), chat->lines.end(),
                            [](const std::string& line) { return line.find("T4107") != std::string::npos; }),
              0);
    EXPECT_EQ(status->GetCalculator().GetStat(6), 30 + 3 * 56);
}

TEST_F(CharacterWindowTest, TheEquipmentPageShowsStacksAndFourCappedRecordValues) {
    EntityStatRecord& stats = *hero.GetStats();
    // The four values appear in text controls 13, 15, 17 and 19. A zero leaves its text empty, and
    // 150 is cut to 100.
    const uint8_t values[4] = {0, 50, 150, 7};
    std::copy(std::begin(values), std::end(values), stats.m_F);
    HalixItem* arrowsItem = kit.Put(slots, kArrow, 95, 0, 13, 3);
    kit.Put(slots, kBlade, 96, 0, 5, 1);
    // The recorded drawing is emptied first, so that only the texts of this one draw are examined.
    env.batcher.Clear();
    window->Draw();
    CUIBase* page = window->GetEquipmentWindow();
    EXPECT_EQ(Text(page, 13), "");
    EXPECT_EQ(Text(page, 15), "50");
    EXPECT_EQ(Text(page, 17), "100");
    EXPECT_EQ(Text(page, 19), "7");
    // The count in the lower right of the arrows' slot (control 11), none for the single blade.
    const CUIControlBase* arrows = page->GetControl(11);
    int counts = 0;
    for (const auto& t : env.batcher.texts) {
        // A "1" would be the count of the single blade. It is added to the same total, so drawing
        // it would make the total 2 and fail the check below.
        if (t.text == "1") ++counts;
        if (t.text != "3") continue;
        ++counts;
        EXPECT_EQ(t.rect.left, arrows->m_X + 2);
        EXPECT_EQ(t.rect.top, arrows->m_Y + 22);
        EXPECT_EQ(t.rect.right, arrows->m_X + 32);
        EXPECT_EQ(t.rect.bottom, arrows->m_Y + 32);
    }
    EXPECT_EQ(counts, 1);
    // A slot holding an item draws the icon without the empty frame over it; an empty slot keeps it.
    const auto frame = [&](int control) {
        // The cast is to a reference, so a control that is no button throws and fails the test
        // instead of giving a wrong value.
        return dynamic_cast<const CUIControlButton&>(*page->GetControl(control)).m_DrawEmptyFrame;
    };
    EXPECT_EQ(frame(11), 0);
    EXPECT_EQ(frame(5), 0);
    EXPECT_EQ(frame(0), 1);
    // RemoveItem only takes the arrows out of the slot; the test still owns them and deletes them
    // before the page is drawn again.
    slots.RemoveItem(0, 13);
    delete arrowsItem;
    window->Draw();
    EXPECT_EQ(frame(11), 1);
}

TEST_F(CharacterWindowTest, TheSinglePageWindowDrawsTheEmptyFrameOnlyOverEmptySlots) {
    using Info = CUICharacterInfoWindow;
    auto* info = dynamic_cast<Info*>(windows->FindWindowById(Info::kWindowId));
    ASSERT_NE(info, nullptr);
    // In this window the slot buttons follow one another from kFirstSlot, so the equipment slot
    // number can be used as the offset.
    const auto frame = [&](int slot) {
        return dynamic_cast<const CUIControlButton&>(*info->GetControl(Info::kFirstSlot + slot))
            .m_DrawEmptyFrame;
    };
    HalixItem* blade = kit.Put(slots, kBlade, 96, 0, 5, 1);
    // The frame flag is brought up to date by Draw, so the window is drawn after each change; it
    // need not be open for that.
    info->Draw();
    EXPECT_EQ(frame(5), 0) << "the frame would cover the weapon's icon";
    EXPECT_EQ(frame(0), 1);
    slots.RemoveItem(0, 5);
    delete blade;
    info->Draw();
    EXPECT_EQ(frame(5), 1);
}
