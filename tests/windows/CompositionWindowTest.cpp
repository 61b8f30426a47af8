// The composition window (36) as the client builds it: the program's window classes, NPC menu and
// message readers over the local inventory, a recording dispatcher for the requests and the replies fed
// through the catalogue's read functions.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "InteractionWiringReset.h"
#include "entity/CPlayer.h"
#include "fixtures/GrItemBuilder.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "shell/MsgBoxAnswerWiring.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillSlotHooks.h"
#include "support/CompositionFixtures.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/QuickSlotLayouts.h"
#include "support/RecordingServices.h"
#include "support/SampleFiles.h"
#include "support/ScopedFeatures.h"
#include "tables/CItemUpgradeTable.h"
#include "tables/CReservedDefTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "windows/craft/CCompositionArmorSetWindow.h"
#include "windows/craft/CCompositionAscentSkill.h"
#include "windows/craft/CCompositionOptionItem.h"
#include "windows/craft/CCompositionPotion.h"
#include "windows/craft/CCompositionRecipeWindow.h"
#include "windows/craft/CCompositionUpgradeWindow.h"
#include "windows/craft/CCompositionWindowMgr.h"
#include "windows/craft/CompositionMessages.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIGauge.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/quest/CTutorialMgr.h"

namespace compositiontest {
namespace {

using testsupport::FakeItemDisposer;
using testsupport::GrItemBuilder;
using Window = CCompositionRecipeWindow;

// Item types shared by the fixtures of this file. A script gives each type its kind and
// attributes, and the same number is the first half of an item's id and the product field of a
// request.
constexpr uint32_t kSword = 0x280010;        // the product of recipe 0 (kind 1, grade 3)
constexpr uint32_t kAxe = 0x280013;          // the product of recipe 1
constexpr uint32_t kOre = 0x280011;          // main A of both recipes
constexpr uint32_t kBar = 0x280012;          // main B
constexpr uint32_t kCatalyst = 0x280014;     // entity type 0xB0012
constexpr uint32_t kGuard = 0x280015;        // protection, kind 89
constexpr uint32_t kWrongGuard = 0x280016;   // kind 90
constexpr uint32_t kBuckler = 0x280017;      // the shield recipe's product (kind 18, grade 3)
constexpr uint32_t kTowerShield = 0x280018;  // the second shield recipe's product
// Potions: twelve recipes of kind 24 (products kFirstPotion + n) of a herb and water, full stacks of 5; an
// extra-slot item of kind 119 with the first tab's attribute 21.
constexpr uint32_t kFirstPotion = 0x2B0100;
// Two more than the ten orders one potion request carries, so recipes 10 and 11 exist in the list
// but can never be ordered.
constexpr int kPotionRecipes = 12;
constexpr uint32_t kHerb = 0x280050;
constexpr uint32_t kWater = 0x280051;
constexpr uint32_t kBooster = 0x280052;
// Type and id differ in use: the weapon, shield, armor set and gem requests carry both halves,
// while the upgrade, potion and ascent requests carry only the id 77.
const HalixID2 kSmith(0x30000, 77);

// Builds the four bytes low byte first by shifting, whatever the byte order of the host: 0x280013
// gives 13 00 28 00. The braces pick the string's list constructor, so zero bytes are kept as
// content.
std::string Le32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}
// One byte as a string. The count constructor keeps a zero byte, which a C string would drop, and
// values over 127 pass through the cast, so B(200) is the byte C8.
std::string B(int v) {
    return std::string(1, static_cast<char>(v));
}
// The ten bytes by which a request names an item: type, id, bag and slot. Ore 11 in bag 1, slot 2
// gives 11 00 28 00 0B 00 00 00 01 02; an empty place is ten zeros. It reads the live item, so
// expected bodies must be built before a reply uses the item up.
std::string Ref(const HalixItem* item) {
    if (!item) return std::string(10, '\0');
    return Le32(item->GetID().m_Type) + Le32(item->GetID().m_ID) + B(item->GetInven()) + B(item->GetSlot());
}
// The 58-byte result: code, success flag, base-kept flag, the new item.
std::string Result58(int code, int success, int baseKept, const std::string& item) {
    // Three header bytes and a 55-byte item record make the 58. Nothing is padded here, so a
    // result without an item still has to pass 55 zero bytes.
    return B(code) + B(success) + B(baseKept) + item;
}

// Base of the window fixtures. A test drives the window through the mouse helpers, reads what it
// sent from the recording disposer with TakeSent, feeds the answer in with Deliver, and runs
// frames until the result is applied to the inventory in slots.
class CompositionWindowTest : public uitest::EditFixture {
protected:
    // Layouts, scripts and tables are written before the wiring is installed and any window is
    // opened, because the windows read them when they are constructed.
    void SetUp() override {
        EditFixture::SetUp();
        const std::string folder = env.dir.Path();
        testsupport::WriteCompositionLayouts(folder);
        const std::string ui = folder + "/bitmaps/interface4/UI";
        testsupport::WriteSampleFile(ui + "/Center_Bar_Collate.ui",
                                     fixtures::WriteUiLayout(testsupport::GaugeLayout()));
        testsupport::WriteSampleFile(ui + "/UIEffect_2.ui",
                                     fixtures::WriteUiLayout(testsupport::RollingResultLayout(60)));
        kit.AddScript(kSword, 1, {{1, 3}}, "sword");
        kit.AddScript(kAxe, 1, {{1, 3}}, "axe");
        kit.AddScript(kOre, 40, {}, "ore");
        kit.AddScript(kBar, 40, {}, "bar");
        // AddScript returns the new script, so its code can still be set. The catalyst cell asks
        // for this entity type, and kind 41 alone would not mark the item as a catalyst.
        kit.AddScript(kCatalyst, 41, {}, "catalyst").m_Code = Window::kCatalystEntityType;
        kit.AddScript(kGuard, 89, {}, "guard");
        kit.AddScript(kWrongGuard, 90, {}, "wrong guard");
        kit.AddScript(kBuckler, 18, {{1, 3}}, "buckler");
        kit.AddScript(kTowerShield, 18, {{1, 3}}, "tower shield");
        for (int n = 0; n < kPotionRecipes; ++n) kit.AddScript(kFirstPotion + n, 24, {{1, 3}}, "potion");
        // Attribute 10 is the full stack, here 5. The potion cells compare a dropped stack with
        // it, so a stack of 3 herbs is refused and one of 5 is taken.
        kit.AddScript(kHerb, 40, {{10, 5}}, "herb");
        kit.AddScript(kWater, 40, {{10, 5}}, "water");
        kit.AddScript(kBooster, 119, {{21, 1}}, "booster");
        // Each window lists only the recipes whose product has its kind, in table order. Sword and
        // axe are therefore rows 0 and 1 of the weapon window, while buckler and tower shield are
        // rows 0 and 1 of the shield window.
        std::vector<testsupport::ItemCombinationRow> recipes = {
            {static_cast<int32_t>(kSword), static_cast<int32_t>(kOre), static_cast<int32_t>(kBar)},
            {static_cast<int32_t>(kAxe), static_cast<int32_t>(kOre), static_cast<int32_t>(kBar)},
            {static_cast<int32_t>(kAxe), 1, 2, 0, 0, 0, 1},
            {static_cast<int32_t>(kBuckler), static_cast<int32_t>(kOre), static_cast<int32_t>(kBar)},
            {static_cast<int32_t>(kTowerShield), static_cast<int32_t>(kOre), static_cast<int32_t>(kBar)}};
        // Recipe n makes product kFirstPotion + n, so a test can tell from the product in an order
        // which row it came from.
        for (int n = 0; n < kPotionRecipes; ++n)
            recipes.push_back({static_cast<int32_t>(kFirstPotion + n), static_cast<int32_t>(kHerb),
                               static_cast<int32_t>(kWater)});
        testsupport::WriteItemCombinationTable(folder, recipes);
        // Called from SetUp and not from a constructor, so the override of the derived fixture
        // runs. It comes after the base tables, which lets a fixture write the combination table
        // again with rows of its own.
        WriteMoreFiles(folder);
        // The program reaches the inventory through this static pointer. It points at a member of
        // the fixture, so TearDown has to clear it before the fixture is destroyed.
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);

        // Window classes and item hooks are process-wide. They are emptied first, so that each
        // test starts from the same registrations and not from those an earlier test left behind.
        CUIWindowMgr::ClearWindowClasses();
        GetItemSlotHooks() = ItemSlotHooks{};
        InstallItemWiring();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        items = std::make_unique<FakeItemDisposer>();
        // The reset has to precede the install, or it would take away the readers that Deliver
        // depends on.
        ResetMessageFunctions();
        InstallMessageReaders();
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        // The message box manager is a single instance. One is made here only if none exists yet,
        // so boxes may stay null, and code that needs the manager should ask GetInstance.
        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
    }
    // Takes things down against the order of SetUp: the mouse lets go of its item, then the
    // windows go while the wiring and the local inventory are still in place, and only then are
    // the hooks, the inventory pointer and the readers removed.
    void TearDown() override {
        env.mouse.ResetHeld();
        boxes.reset();
        chat.reset();
        windows.reset();
        items.reset();
        interactiontest::ResetInteractionWiring();
        ClearNpcServiceWindows();
        HalixItemSlotManager::SetLocal(nullptr);
        ResetMessageFunctions();
        EditFixture::TearDown();
    }

    // What a derived fixture's windows read at their construction.
    virtual void WriteMoreFiles(const std::string&) {}

    // Finds the manager by window id even after it was closed, which the tests of hidden windows
    // rely on. The cast turns a missing window into null, so the result is null until the first
    // open.
    CCompositionWindowMgr* Manager() const {
        return dynamic_cast<CCompositionWindowMgr*>(
            windows->FindWindowById(CCompositionWindowMgr::kWindowId));
    }
    // The type picks the composition window: 1 is the weapon window and 6 the shield window. A
    // function that returns a value cannot use ASSERT, so a failed open gives null and each caller
    // has to check it.
    Window* OpenAtSmith(int32_t type = 1) {
        EXPECT_TRUE(
            OpenNpcServiceWindow(*windows, CCompositionWindowMgr::kWindowId, kSmith, type, false, false));
        CCompositionWindowMgr* manager = Manager();
        return manager ? dynamic_cast<Window*>(manager->GetCurrent()) : nullptr;
    }
    // Swapping empties the record, so each call returns only what was sent since the call before.
    // The checks that nothing was sent depend on this: a request not taken earlier would show up
    // in them.
    std::vector<FakeItemDisposer::Sent> TakeSent() {
        std::vector<FakeItemDisposer::Sent> out;
        out.swap(items->sent);
        return out;
    }
    // "(none)" stands for a chat without lines and is distinct from "", because a composition can
    // print an empty line and some tests expect exactly that.
    std::string LastLine() const { return chat->lines.empty() ? "(none)" : chat->lines.back(); }
    // Aims at the middle of the control, as the edges may be shared with a neighbour. On a missing
    // control the ASSERT leaves only this helper: the failure is recorded, but the caller goes on
    // with the pointer where it was.
    void MouseOn(const CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
    }
    // The window argument only supplies the coordinates; the events go through the manager, as in
    // the running client. That is why a control on a child page can be clicked by passing the page
    // itself.
    void Click(CUIBase& window, int control) {
        MouseOn(window, control);
        Manager()->OnMouseMove();
        Manager()->OnLButtonDown();
        Manager()->OnLButtonUp();
    }
    // An item dragged from the inventory and released over the control (pressed elsewhere).
    void Drop(CUIBase& window, HalixItem* item, int control) {
        // No button press is sent, because the drag began in another window. Clearing the mouse
        // afterwards keeps a refused item from still being held at the next drop or click.
        env.mouse.SetHeldItem(item);
        MouseOn(window, control);
        Manager()->OnMouseMove();
        Manager()->OnLButtonUp();
        env.mouse.ResetHeld();
    }
    // Frames until the composition has finished (gauge gone) or the limit.
    void RunFrames(int frames = 400) {
        // The default of 400 frames of 0.05 s is 20 s, well above the 4 s of the gauge, which
        // takes about 80 frames. Without a gauge the loop does nothing. Reaching the limit reports
        // no failure; the checks that follow notice it.
        for (int i = 0; i < frames && Manager()->GetGauge(); ++i) {
            Manager()->Update(0.05f);
            // The result waits for the animation as well as for the gauge, so the effect window is
            // drawn in each frame in which it is visible.
            if (CUIBase* sf = windows->FindWindowById(CUIEffect_SF::kWindowId); sf && sf->IsVisible())
                sf->Draw();
        }
    }
    void Deliver(uint16_t id, const std::string& body) { FakeItemDisposer::Deliver(id, body); }

    // Feature 117 chooses the message ids. Off, the weapon and shield request is 0x1427, the armor
    // sets 0x1428 and the upgrades 0x1429; on, they are 0x143B, 0x143C and 0x143D. Tests override
    // single features with a scoped object of their own.
    testsupport::ScopedFeatures features{{35, 1}, {80, 1}, {114, 1}, {117, 0}};
    itemtest::ItemTestKit kit;
    // Each listed text reads as T and its number, so a chat line of T602 means that text 602 was
    // printed. A test that expects a further text has to add its number.
    itemtest::ScopedTexts texts{600, 601, 602, 603, 606, 607,  2309, 608,
                                609, 610, 611, 612, 614, 1101, 3517, 10003};
    HalixItemSlotManager slots;
    std::unique_ptr<FakeItemDisposer> items;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
};

// The whole path of a successful composition: three drops, one request, the stored reply, and the
// inventory changed only at the end of the wait.
TEST_F(CompositionWindowTest, TheSmithsComposeSendsTheOrderAndTheResultReplacesTheMaterialsAfterTheGauge) {
    Window* window = OpenAtSmith();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Manager()->GetNpc(), kSmith);
    EXPECT_TRUE(windows->IsWindowOpen(CCompositionWindowMgr::kWindowId));
    HalixItem* ore = kit.Put(slots, kOre, 11, 1, 2);
    HalixItem* bar = kit.Put(slots, kBar, 12, 1, 3);
    HalixItem* guard = kit.Put(slots, kGuard, 13, 1, 4);
    Drop(*window, ore, window->Cell(1, Window::kMainA));
    Drop(*window, bar, window->Cell(1, Window::kMainB));
    Drop(*window, guard, window->Cell(1, window->ProtectionSlot()));
    // The first drop fixes the row. Everything went to row 1, so the request has to name the axe
    // although the sword's recipe uses the same ore and bar.
    EXPECT_EQ(window->GetChosenRow(), 1);
    EXPECT_TRUE(ore->IsInUse() && bar->IsInUse() && guard->IsInUse());

    Click(*window, window->ComposeControl());
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1427);
    // The body is 62 bytes: 8 for the NPC, 4 for the product and five references of 10. The places
    // are fixed, so an unused one is sent as zeros and not left out.
    EXPECT_EQ(sent[0].body, Le32(kSmith.m_Type) + Le32(kSmith.m_ID) + Le32(kAxe) + Ref(ore) + Ref(bar) +
                                Ref(nullptr) + Ref(nullptr) + Ref(guard))
        << "NPC, the chosen row's product, main A, main B, no catalyst, slot 3 empty, the protection item";
    EXPECT_TRUE(slots.IsRequestPending());
    // The busy state tells what the player is occupied with: 5 for weapons and shields, 6 for the
    // armor windows. It ends with the reply, while the pending request ends only when the result
    // is applied.
    EXPECT_EQ(slots.GetBusyState(), 5);
    ASSERT_NE(Manager()->GetGauge(), nullptr);
    EXPECT_FLOAT_EQ(Manager()->GetGauge()->m_Total, 4.0f);
    Click(*window, window->ComposeControl());
    EXPECT_TRUE(TakeSent().empty()) << "one request while one is pending";

    // The reply puts the new axe, id 900, in bag 1, slot 9. Here it is only stored: the player is
    // free at once, but materials and product change after RunFrames.
    Deliver(0x1427, Result58(0, 1, 0, GrItemBuilder(kAxe, 900).Inven(1).Slot(9).Bytes()));
    EXPECT_EQ(slots.GetBusyState(), 0);
    EXPECT_TRUE(window->HasResultStored());
    EXPECT_TRUE(ore->IsInUse()) << "applied only after the gauge and the animation";
    RunFrames();
    EXPECT_EQ(Manager()->GetGauge(), nullptr);
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kOre, 11)), nullptr);
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kGuard, 13)), nullptr);
    ASSERT_NE(slots.FindItemByID2(HalixID2(kAxe, 900)), nullptr);
    EXPECT_EQ(LastLine(), "T602");
    EXPECT_FALSE(slots.IsRequestPending());
    // The weapon window lets go of its recipe once the result is applied, so the next drop may
    // choose any row.
    EXPECT_EQ(window->GetChosenRecipe(), nullptr);
}

// Only the window that sent a request can tell which materials the reply is about. Until the reply
// is applied the manager therefore refuses a new NPC and a new type, even while it is hidden.
TEST_F(CompositionWindowTest, AResultFindsTheSendingWindowWhichKeepsItsTypeAndNpcUntilThen) {
    Window* window = OpenAtSmith();
    ASSERT_NE(window, nullptr);
    HalixItem* ore = kit.Put(slots, kOre, 21, 1, 2);
    HalixItem* bar = kit.Put(slots, kBar, 22, 1, 3);
    Drop(*window, ore, window->Cell(0, Window::kMainA));
    Drop(*window, bar, window->Cell(0, Window::kMainB));
    Click(*window, window->ComposeControl());
    ASSERT_EQ(TakeSent().size(), 1u);

    // Closed while on the wire, and another composition NPC asked: nothing changes hands.
    windows->CloseWindowById(CCompositionWindowMgr::kWindowId);
    EXPECT_TRUE(ore->IsInUse() && bar->IsInUse()) << "a pending request keeps its materials";
    EXPECT_FALSE(Manager()->SetNpc(HalixID2(0x20100, 99)));
    EXPECT_FALSE(Manager()->SelectComposition(2));
    EXPECT_EQ(Manager()->GetCurrent(), window);
    EXPECT_EQ(Manager()->GetNpc(), kSmith);

    // Code 2: a completed attempt shown as a failure although the server set the success flag.
    // Another family's refusal is not this window's.
    Deliver(0x1442, B(3) + B(0) + std::string(55, '\0'));
    // The foreign refusal is complete in its own format, 57 bytes of code, flag and record. It
    // must leave the sender and the marks alone, or the real reply would find nobody waiting.
    EXPECT_TRUE(ore->IsInUse() && bar->IsInUse());
    EXPECT_EQ(Manager()->GetSender(), window);

    // Hidden, it applies the result at once.
    Deliver(0x1427, Result58(2, 1, 0, GrItemBuilder(kSword, 901).Inven(1).Slot(9).Bytes()));
    // No frames are run before these checks: a hidden window has no gauge or animation to wait
    // for. The sword in the record is not added, because code 2 overrides the success flag.
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kSword, 901)), nullptr);
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kOre, 21)), nullptr) << "a failed attempt uses the materials up";
    EXPECT_EQ(LastLine(), "T601");
    EXPECT_EQ(Manager()->GetSender(), nullptr);
    EXPECT_TRUE(Manager()->SelectComposition(2)) << "free again once the result is applied";

    // A reply nobody waits for is dropped.
    Deliver(0x1427, Result58(0, 1, 0, GrItemBuilder(kSword, 902).Inven(1).Slot(9).Bytes()));
    // The sender was cleared with the first result, so even a well-formed success adds no item.
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kSword, 902)), nullptr);
}

TEST_F(CompositionWindowTest, ARefusalReturnsTheMaterialsAndReleasesThePlayer) {
    Window* window = OpenAtSmith();
    ASSERT_NE(window, nullptr);
    // The success flag is set on purpose. Code 7 is no completed attempt for this reply, and the
    // code is judged before the flag.
    const std::vector<std::string> replies = {Result58(7, 1, 0, std::string(55, '\0'))};
    for (const std::string& reply : replies) {
        HalixItem* ore = kit.Put(slots, kOre, 31, 1, 2);
        HalixItem* bar = kit.Put(slots, kBar, 32, 1, 3);
        Drop(*window, ore, window->Cell(0, Window::kMainA));
        Drop(*window, bar, window->Cell(0, Window::kMainB));
        Click(*window, window->ComposeControl());
        ASSERT_EQ(TakeSent().size(), 1u);
        Deliver(0x1427, reply);
        SCOPED_TRACE(reply.size());
        EXPECT_FALSE(ore->IsInUse());
        EXPECT_FALSE(bar->IsInUse());
        EXPECT_FALSE(slots.IsRequestPending());
        EXPECT_EQ(slots.GetBusyState(), 0);
        // A refusal removes the gauge together with the marks, so no frames have to run before the
        // next attempt.
        EXPECT_EQ(Manager()->GetGauge(), nullptr);
        EXPECT_EQ(Manager()->GetSender(), nullptr);
        EXPECT_EQ(slots.FindItemByID2(HalixID2(kOre, 31)), ore) << "nothing deleted";
        // ClearSlotItem takes the item out of its slot without deleting it, so the test deletes
        // it. This frees ids 31 and 32 and their slots for another reply in the list.
        slots.ClearSlotItem(ore, __LINE__, __FILE__, nullptr);
        slots.ClearSlotItem(bar, __LINE__, __FILE__, nullptr);
        delete ore;
        delete bar;
    }
}

// The first drop fixes the row, and later drops are measured against it. The test covers what
// releases that row and what only refuses the item.
TEST_F(CompositionWindowTest, MaterialsAreCheckedAgainstTheRowTheFirstOneFixed) {
    Window* window = OpenAtSmith();
    ASSERT_NE(window, nullptr);
    HalixItem* bar = kit.Put(slots, kBar, 41, 1, 2);
    HalixItem* ore = kit.Put(slots, kOre, 42, 1, 3);
    HalixItem* catalyst = kit.Put(slots, kCatalyst, 43, 1, 4);
    HalixItem* wrongGuard = kit.Put(slots, kWrongGuard, 44, 1, 5);
    // Bag 0 holds worn equipment, so this ore has the right type and is refused only for where it
    // lies.
    HalixItem* worn = kit.Put(slots, kOre, 45, 0, 5);

    // An item another window holds is refused, but the row it chose stays chosen.
    bar->SetInUse(true);
    Drop(*window, bar, window->Cell(1, Window::kMainB));
    EXPECT_EQ(window->GetChosenRow(), 1);
    EXPECT_EQ(window->GetMaterial(Window::kMainB), nullptr);
    bar->SetInUse(false);
    // A wrong type releases the row it fixed: another row can be used next.
    Drop(*window, bar, window->Cell(1, Window::kMainA));
    EXPECT_EQ(window->GetChosenRecipe(), nullptr);
    EXPECT_FALSE(bar->IsInUse());
    Drop(*window, ore, window->Cell(0, Window::kMainA));
    EXPECT_EQ(window->GetChosenRow(), 0);
    // The order of the cases matters, because the line checked is the last one in the chat. The
    // silent catalyst case expects T608 only because the case before it printed that text.
    struct Case {
        HalixItem* item;
        int row, column;
        const char* line;  // the chat's last line afterwards
    };
    const Case refused[] = {
        {bar, 1, Window::kMainB, "T608"},       // another row
        {catalyst, 0, Window::kMainB, "T608"},  // wrong type: silent
        {wrongGuard, 0, 3, "T611"},             // protection of the unique window's kind
        {ore, 0, Window::kMainA, "T611"},       // already placed (in use)
        {worn, 0, Window::kMainB, "T611"},      // equipped: dropped from the mouse
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.item->GetID().m_ID);
        Drop(*window, c.item, window->Cell(c.row, c.column));
        // The cell has to stay as it was. For the second drop of the ore that means it still holds
        // the ore placed earlier; for the others it is empty.
        EXPECT_EQ(window->GetMaterial(c.column), c.item == ore ? ore : nullptr);
        EXPECT_EQ(LastLine(), c.line);
    }
    EXPECT_FALSE(bar->IsInUse() || catalyst->IsInUse() || wrongGuard->IsInUse() || worn->IsInUse());
    Drop(*window, catalyst, window->Cell(0, Window::kFirstCatalyst));
    EXPECT_EQ(window->GetMaterial(Window::kFirstCatalyst), catalyst);

    // Removing by hand keeps the row; closing returns everything.
    MouseOn(*window, window->Cell(0, Window::kFirstCatalyst));
    Manager()->OnMouseMove();
    Click(*window, window->Cell(0, Window::kFirstCatalyst));
    EXPECT_FALSE(catalyst->IsInUse());
    EXPECT_EQ(window->GetChosenRow(), 0);
    // The close button returns the materials because no request is pending. With one on the wire
    // they would stay marked.
    Click(*window, Window::kClose);
    EXPECT_FALSE(ore->IsInUse());
    EXPECT_EQ(LastLine(), "T10003");
    EXPECT_FALSE(windows->IsWindowOpen(CCompositionWindowMgr::kWindowId));
}

// The limit counts the options on the materials, and passing it opens a question before anything
// is sent. Cancel and OK are both tried with the same materials in place.
TEST_F(CompositionWindowTest, MoreThanTwelveOptionsAskFirstAndCancelSendsNothing) {
    Window* window = OpenAtSmith();
    ASSERT_NE(window, nullptr);
    HalixItem* ore = kit.Put(slots, kOre, 51, 1, 2);
    HalixItem* bar = kit.Put(slots, kBar, 52, 1, 3);
    HalixItem* catalyst = kit.Put(slots, kCatalyst, 53, 1, 4);
    HalixItem* guard = kit.Put(slots, kGuard, 54, 1, 5);
    // Eight options on the ore and four on the bar make exactly 12, which is still allowed. The
    // five on the guard would make it 17 if they counted. The catalyst's single option then brings
    // the sum to 13 and over the limit.
    for (int i = 0; i < 8; ++i) ore->SetOption(i + 1, 1);
    for (int i = 0; i < 4; ++i) bar->SetOption(i + 1, 1);
    for (int i = 0; i < 5; ++i) guard->SetOption(i + 1, 1);
    Drop(*window, ore, window->Cell(0, Window::kMainA));
    Drop(*window, bar, window->Cell(0, Window::kMainB));
    Drop(*window, guard, window->Cell(0, window->ProtectionSlot()));
    EXPECT_FALSE(window->ExceedsOptionLimit()) << "12, and the protection item never counts";
    catalyst->SetOption(1, 1);
    Drop(*window, catalyst, window->Cell(0, Window::kFirstCatalyst));
    ASSERT_TRUE(window->ExceedsOptionLimit());

    Click(*window, window->ComposeControl());
    ASSERT_NE(window->GetConfirmDialog(), nullptr);
    EXPECT_TRUE(TakeSent().empty());
    // Setting the result stands for pressing the button. The window looks at it in its next
    // Update, which also closes the dialog, so one frame has to run before the checks.
    window->GetConfirmDialog()->SetResult(CUIChildDlg::kCancel);
    Manager()->Update(0.05f);
    EXPECT_EQ(window->GetConfirmDialog(), nullptr);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(ore->IsInUse()) << "the materials stay";

    Click(*window, window->ComposeControl());
    ASSERT_NE(window->GetConfirmDialog(), nullptr);
    window->GetConfirmDialog()->SetResult(CUIChildDlg::kOk);
    Manager()->Update(0.05f);
    ASSERT_EQ(TakeSent().size(), 1u);
}

// The shield window shares the request with the weapon window. The test follows a protected
// failure through it: what the reply uses up, what it returns, and which row is chosen afterwards.
TEST_F(CompositionWindowTest, TheShieldWindowSendsItsThreeCellsAndAKeptBaseLosesOnlyTheProtection) {
    Window* window = OpenAtSmith(6);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTabKind(), 18);
    HalixItem* ore = kit.Put(slots, kOre, 81, 1, 2);
    HalixItem* bar = kit.Put(slots, kBar, 82, 1, 3);
    HalixItem* guard = kit.Put(slots, kGuard, 83, 1, 4);
    Drop(*window, ore, window->Cell(0, Window::kMainA));
    Drop(*window, bar, window->Cell(0, Window::kMainB));
    Drop(*window, guard, window->Cell(0, window->ProtectionSlot()));
    // The product's tooltip names its materials; the protection item is not one of them.
    MouseOn(*window, window->FirstProductIcon());
    Manager()->OnMouseMove();
    window->Draw();
    const auto* box = dynamic_cast<const CUIInfoBox*>(windows->FindWindowById(CUIInfoBox::kWindowId));
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->GetLines().empty());
    EXPECT_EQ(box->GetLines()[0]->text, "buckler");
    for (const auto& line : box->GetLines())
        EXPECT_EQ(line->text.find("guard"), std::string::npos) << line->text;
    Click(*window, window->ComposeControl());
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, Le32(kSmith.m_Type) + Le32(kSmith.m_ID) + Le32(kBuckler) + Ref(ore) + Ref(bar) +
                                Ref(nullptr) + Ref(nullptr) + Ref(guard));

    // A failed attempt that kept the base: the protection item goes, both main materials come back.
    Deliver(0x1427, Result58(0, 0, 1, GrItemBuilder(kBuckler, 960).Inven(1).Slot(9).Bytes()));
    RunFrames();
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kGuard, 83)), nullptr);
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kOre, 81)), ore);
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kBar, 82)), bar);
    EXPECT_FALSE(ore->IsInUse() || bar->IsInUse());
    // The record held a buckler on purpose: without the success flag the item in a reply must not
    // reach the inventory.
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kBuckler, 960)), nullptr);
    EXPECT_EQ(LastLine(), "T612");

    // The recipe stays chosen after the composition: a drop on another row is refused once and lets it go.
    EXPECT_EQ(window->GetChosenRow(), 0);
    Drop(*window, ore, window->Cell(1, Window::kMainA));
    EXPECT_EQ(LastLine(), "T608");
    EXPECT_FALSE(ore->IsInUse());
    EXPECT_EQ(window->GetChosenRecipe(), nullptr);
    // The chat is emptied so that the check below proves the second drop silent. The T608 of the
    // refused drop would otherwise still be there.
    chat->lines.clear();
    Drop(*window, ore, window->Cell(1, Window::kMainA));
    EXPECT_EQ(window->GetChosenRow(), 1);
    EXPECT_EQ(window->GetMaterial(Window::kMainA), ore);
    EXPECT_TRUE(chat->lines.empty());
}

TEST_F(CompositionWindowTest,
       WithOneMainMaterialTheRareShieldReturnsItThroughTheRequestAndStillSoundsTheStart) {
    // The two windows differ in order. Type 6 starts first and finds the missing bar while
    // building the request, so the start is heard; type 1 looks at its cells before it starts. In
    // both, the ore comes back and nothing is sent.
    const struct {
        int32_t type;
        bool startSound;
    } cases[] = {{6, true}, {1, false}};  // the weapon window checks first, as the unique shield does
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        testsupport::RecordingSound sound;
        Window* window = OpenAtSmith(c.type);
        ASSERT_NE(window, nullptr);
        HalixItem* ore = kit.Put(slots, kOre, 81, 1, 2);
        Drop(*window, ore, window->Cell(0, Window::kMainA));
        ASSERT_TRUE(ore->IsInUse());
        // Emptied after the drop, so that only sounds made by the compose click are searched.
        sound.sounds.clear();
        Click(*window, window->ComposeControl());
        EXPECT_TRUE(TakeSent().empty());
        EXPECT_FALSE(ore->IsInUse());
        EXPECT_EQ(window->GetMaterial(Window::kMainA), nullptr);
        EXPECT_EQ(Manager()->GetGauge(), nullptr);
        bool started = false;
        for (const std::string& name : sound.sounds) started = started || name == "ing.wav";
        EXPECT_EQ(started, c.startSound);
        windows->CloseWindowById(CCompositionWindowMgr::kWindowId);
        // Empties the inventory, since the next pass puts an ore with the same id into the same
        // slot.
        slots.Reset(nullptr);
    }
}

TEST_F(CompositionWindowTest, TheWeaponWindowsTellTheTutorialWhereTheyAre) {
    // The windows are not handed this object. They find the tutorial manager that exists at the
    // time, so making one here is enough for them to report to it.
    CTutorialMgr tutorial(false);
    Window* window = OpenAtSmith(1);
    ASSERT_NE(window, nullptr);
    Manager()->MoveAllWindows(40, 30);
    window->Show();
    EXPECT_EQ(tutorial.m_CompositionPos, (CTutorialMgr::Point{40, 30})) << "the rare window, when shown";
    Manager()->MoveAllWindows(123, 45);
    window->Draw();
    EXPECT_EQ(tutorial.m_CompositionPos, (CTutorialMgr::Point{123, 45})) << "and on every draw";

    windows->CloseWindowById(CCompositionWindowMgr::kWindowId);
    Window* shield = OpenAtSmith(6);
    ASSERT_NE(shield, nullptr);
    Manager()->MoveAllWindows(7, 8);
    shield->Draw();
    // The shield window was moved to (7, 8) and drawn. The position kept from the weapon window
    // shows that it reported nothing.
    EXPECT_EQ(tutorial.m_CompositionPos, (CTutorialMgr::Point{123, 45})) << "the shield windows do not";
}

TEST_F(CompositionWindowTest, WithoutFeature80TheWeaponProductIconsLieARowOfCellsApartTheShieldsSideBySide) {
    // Screen row 2 is used because a different spacing does not show in row 0. For type 1 the icon
    // moves from control 41 to 47, three controls further for each of the two rows above it. Type
    // 6 keeps 23 either way.
    const struct {
        int32_t type;
        int feature80;
        int row2;  // the control of screen row 2's product icon
    } cases[] = {{1, 1, 41}, {1, 0, 47}, {2, 0, 54}, {6, 1, 23}, {6, 0, 23}, {7, 0, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " feature 80 " << c.feature80);
        // Lives for one pass and overrides the fixture's setting of feature 80. It has to exist
        // before the window is opened.
        testsupport::ScopedFeatures wide{{80, c.feature80}};
        ASSERT_NE(OpenAtSmith(c.type), nullptr);
        auto* window = dynamic_cast<Window*>(Manager()->GetWindow(c.type));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->ProductIconControl(2), c.row2);
        windows->CloseWindowById(CCompositionWindowMgr::kWindowId);
    }
}

TEST_F(CompositionWindowTest, OnlyTheWeaponWindowsDrawTheirSelectedTabPressed) {
    // Control 3 is the first tab of a weapon window and the first cell of a shield window.
    for (const auto& [type, pressed] : {std::pair{1, true}, std::pair{6, false}}) {
        SCOPED_TRACE(type);
        Window* window = OpenAtSmith(type);
        ASSERT_NE(window, nullptr);
        const CUIControlBase* control = window->GetControl(3);
        ASSERT_NE(control, nullptr);
        // Drops the sprites of earlier drawing, so that the search below sees only this one Draw.
        env.batcher.Clear();
        window->Draw();
        // A control counts as pressed if a sprite with texture 101 was drawn exactly at its
        // corner. Position alone would not do, since the normal image lies at the same place.
        bool drawnPressed = false;
        for (const auto& sprite : env.batcher.sprites)
            if (sprite.x == control->m_X && sprite.y == control->m_Y && env.IdOf(sprite.texture) == 101)
                drawnPressed = true;
        EXPECT_EQ(drawnPressed, pressed);
        windows->CloseWindowById(CCompositionWindowMgr::kWindowId);
    }
}

// With feature 117 on, the text for a kept base depends on two things: the protection item gives
// T612, and without it the skill effect 36916 gives T614. With neither, an empty line is printed.
TEST_F(CompositionWindowTest, WithTheNewRepliesAKeptBaseWithoutProtectionSays614UnderTheEffectElseNothing) {
    testsupport::ScopedFeatures ex{{117, 1}};
    testsupport::FlatEntityWorld world;
    InstallSkillSlotHooks();  // players get their skill slots when they are made
    CPlayer player;
    const HalixID2 id(0x30000, 5);
    const D3DXVECTOR3 position(1000, 0, 1000), rotation(0, 0, 0), scale(1, 1, 1);
    player.Setup(&id, "me", &position, &rotation, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&player);
    world.graph.SetLocalPlayerKey(id);
    // Takes the player out of the world when the test ends, also when an ASSERT leaves it early.
    // It is declared after the world and the player, so it is destroyed before them and both
    // references are still valid.
    struct Leave {
        testsupport::FlatEntityWorld& world;
        CPlayer& player;
        ~Leave() {
            world.graph.RemoveEntity(&player);
            world.graph.SetLocalPlayerKey(HalixID2());
        }
    } leave{world, player};
    ASSERT_NE(player.GetSkillSlotManager(), nullptr);

    struct Case {
        int smithType;  // the weapon and the shield rare windows share the rule
        bool effect;
        bool guard;
        std::string line;
    };
    // The case without the effect has to come first: the effect is inserted once and never
    // removed, so the player has it in every later case.
    const Case cases[] = {
        {6, false, false, ""}, {1, true, false, "T614"}, {6, true, false, "T614"}, {1, true, true, "T612"}};
    uint32_t next = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "window " << c.smithType << " effect " << c.effect);
        if (c.effect && !player.GetSkillSlotManager()->HasSkillEffect(36916)) {
            SkillEffectRecord effect;
            effect.skillId = 36916;
            player.GetSkillSlotManager()->InsertSkillEffect(effect);
        }
        ASSERT_EQ(player.GetSkillSlotManager()->HasSkillEffect(36916), c.effect);
        Window* window = OpenAtSmith(c.smithType);
        ASSERT_NE(window, nullptr);
        // The kept bases stay in the bag: every case takes slots of its own.
        const int first = 2 + 3 * static_cast<int>(next - 100) / 3;
        HalixItem* ore = kit.Put(slots, kOre, next++, 1, first);
        HalixItem* bar = kit.Put(slots, kBar, next++, 1, first + 1);
        // The number rises by three in each pass: 100, 103, 106, 109. So the first slot is 2, 5, 8
        // and 11, and each pass has three slots to itself. The guard shares its number with the
        // next pass's ore, but their types keep the ids apart.
        ++next;
        Drop(*window, ore, window->Cell(0, Window::kMainA));
        Drop(*window, bar, window->Cell(0, Window::kMainB));
        if (c.guard)
            Drop(*window, kit.Put(slots, kGuard, next, 1, first + 2),
                 window->Cell(0, window->ProtectionSlot()));
        Click(*window, window->ComposeControl());
        auto sent = TakeSent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, 0x143B);
        // This reply is 61 bytes, three more than the 58 of 0x1427. The base-kept flag still
        // stands in the third byte.
        Deliver(0x143B, Result58(0, 0, 1, std::string(55, '\0')) + std::string(3, '\0'));
        RunFrames();
        EXPECT_EQ(LastLine(), c.line);
        EXPECT_FALSE(ore->IsInUse() || bar->IsInUse()) << "the base comes back";
        windows->CloseWindowById(CCompositionWindowMgr::kWindowId);
    }
}

// Each potion row with materials becomes one order. The test covers which drops a row accepts, the
// fixed size of request and reply, and the extra item that is used up without being named in the
// request.
TEST_F(CompositionWindowTest, PotionRowsPastTheTenOrdersTakeNothingAndTheUnsentExtraSlotIsUsedUpToo) {
    using Potion = CCompositionPotion;
    ASSERT_TRUE(OpenNpcServiceWindow(*windows, CCompositionWindowMgr::kWindowId, kSmith, Potion::kType, false,
                                     false));
    auto* window = dynamic_cast<Potion*>(Manager()->GetCurrent());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->RecipeCount(), kPotionRecipes);
    // A stack of 3 where 5 is full; the last argument of Put is the count.
    HalixItem* partial = kit.Put(slots, kHerb, 90, 1, 1, 3);
    HalixItem* herbA = kit.Put(slots, kHerb, 91, 1, 2, 5);
    HalixItem* waterA = kit.Put(slots, kWater, 92, 1, 3, 5);
    HalixItem* herbB = kit.Put(slots, kHerb, 93, 1, 4, 5);
    HalixItem* waterB = kit.Put(slots, kWater, 94, 1, 5, 5);
    HalixItem* booster = kit.Put(slots, kBooster, 95, 1, 6);
    HalixItem* late = kit.Put(slots, kHerb, 96, 1, 7, 5);

    Drop(*window, partial, Potion::MaterialControl(0, 0));
    EXPECT_EQ(LastLine(), "T606 5T607") << "only a full stack";
    Drop(*window, herbA, Potion::MaterialControl(0, 0));
    Drop(*window, waterA, Potion::MaterialControl(0, 1));
    Drop(*window, booster, Potion::ExtraControl(3));
    EXPECT_EQ(LastLine(), "T2309") << "the extra slot belongs to the row that has materials";
    Drop(*window, booster, Potion::ExtraControl(0));
    Drop(*window, herbB, Potion::MaterialControl(3, 0));
    Drop(*window, waterB, Potion::MaterialControl(3, 1));
    EXPECT_TRUE(booster->IsInUse() && herbB->IsInUse());

    // Recipe 10 is past the ten orders: scrolled to it, its cells take nothing.
    auto* bar = dynamic_cast<CUIControlScrollBar*>(window->GetControl(Potion::kScroll));
    ASSERT_NE(bar, nullptr);
    // At position 7 the visible row 3 is recipe 7 + 3 = 10, the eleventh, which no order can hold.
    // The bar is set back to 0 afterwards, so that the controls mean recipes 0 to 3 again.
    bar->SetPosition(7);
    Drop(*window, late, Potion::MaterialControl(3, 0));
    EXPECT_FALSE(late->IsInUse());
    bar->SetPosition(0);

    Click(*window, Potion::kCompose);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D29);
    // 4 bytes for the NPC's id, 1 for the count and ten orders of 44. An order is the product, two
    // references and 20 zero bytes.
    ASSERT_EQ(sent[0].body.size(), 445u);
    const std::string order0 = Le32(kFirstPotion) + Ref(herbA) + Ref(waterA) + std::string(20, '\0');
    const std::string order3 = Le32(kFirstPotion + 3) + Ref(herbB) + Ref(waterB) + std::string(20, '\0');
    // The orders are packed: rows 0 and 3 go out as the first two records, without a gap for rows
    // 1 and 2. The 93 bytes compared here are 5 and twice 44; the eight unused orders after them
    // are 352 zeros.
    EXPECT_EQ(sent[0].body.substr(0, 5 + 88), Le32(kSmith.m_ID) + B(2) + order0 + order3)
        << "two orders, row 0 first; the extra slot is not sent";
    EXPECT_EQ(sent[0].body.substr(93), std::string(445 - 93, '\0'));

    // The count byte says 200: only the ten records are read, and an empty one is skipped.
    std::string reply = B(0) + B(1) + B(200) + GrItemBuilder(kFirstPotion, 980).Inven(1).Slot(20).Bytes() +
                        GrItemBuilder(0, 0).Bytes() +
                        GrItemBuilder(kFirstPotion + 3, 981).Inven(1).Slot(21).Bytes();
    // The reply has a fixed size of 553 bytes, 3 for the header and ten records of 55. Padding
    // with zeros makes the remaining seven records empty.
    reply.resize(553, '\0');
    Deliver(0x1D29, reply);
    RunFrames();
    EXPECT_NE(slots.FindItemByID2(HalixID2(kFirstPotion, 980)), nullptr);
    EXPECT_NE(slots.FindItemByID2(HalixID2(kFirstPotion + 3, 981)), nullptr);
    for (uint32_t id : {91u, 93u}) EXPECT_EQ(slots.FindItemByID2(HalixID2(kHerb, id)), nullptr) << id;
    for (uint32_t id : {92u, 94u}) EXPECT_EQ(slots.FindItemByID2(HalixID2(kWater, id)), nullptr) << id;
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kBooster, 95)), nullptr)
        << "used up with the materials, though not sent";
    EXPECT_FALSE(slots.IsRequestPending());

    // An extra item alone completes no pair: the request goes out with no order.
    booster = kit.Put(slots, kBooster, 97, 1, 6);
    Drop(*window, booster, Potion::ExtraControl(1));
    ASSERT_TRUE(booster->IsInUse());
    Click(*window, Potion::kCompose);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, Le32(kSmith.m_ID) + B(0) + std::string(440, '\0'));
    // Only the code matters in a refusal, but the body still needs its full length. It returns the
    // booster at once, without a gauge to wait for.
    std::string refused = B(3);
    refused.resize(553, '\0');
    Deliver(0x1D29, refused);
    EXPECT_FALSE(booster->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
}

// The same code means different things in different replies. Code 2 is a forced failure for
// weapons and potion lists, a plain completion for a single potion and a refusal for an ascent
// skill; code 8 completes an upgrade but refuses a weapon.
TEST(CompositionReplies, ResultCodesReadByReply) {
    struct Case {
        CompositionReply kind;
        uint8_t code;
        bool completed, forced;
    };
    const Case cases[] = {
        {CompositionReply::WeaponShield, 0, true, false},  {CompositionReply::WeaponShield, 2, true, true},
        {CompositionReply::WeaponShield, 8, false, false}, {CompositionReply::ArmorEx, 2, true, true},
        {CompositionReply::Upgrade, 8, true, false},       {CompositionReply::UpgradeEx, 2, false, false},
        {CompositionReply::PotionList, 2, true, true},     {CompositionReply::PotionItem, 2, true, false},
        {CompositionReply::AscentSkill, 2, false, false},  {CompositionReply::OptionItem, 9, true, false},
    };
    for (const Case& c : cases) {
        // Started anew for each case, so that a value left from the case before cannot pass for an
        // answer.
        bool forced = false;
        EXPECT_EQ(IsCompletedComposition(c.kind, c.code, &forced), c.completed)
            << static_cast<int>(c.kind) << " code " << int(c.code);
        EXPECT_EQ(forced, c.forced) << static_cast<int>(c.kind) << " code " << int(c.code);
    }
    // A five-item record: places the body did not fill stay empty.
    CompositionResult armor(CompositionReply::Armor);
    // 255 marks an empty place, since 0 is a real bag and slot number. An index beyond the layout
    // gives the same empty item and does not read past the records.
    EXPECT_EQ(armor.Item(4).inven, 255);
    EXPECT_EQ(armor.Item(5).slot, 255) << "past the layout";
    CompositionRequest request;
    request.m_Count = 3;
    request.Clear();
    // Clear empties the item places but leaves the count alone, so code that reuses a request has
    // to set the count itself.
    EXPECT_EQ(request.m_Count, 3);
    EXPECT_EQ(request.m_Items[4].slot, 255);
}

}  // namespace
}  // namespace compositiontest

namespace compositiontest {
namespace {

using Option = CCompositionOptionItem;

constexpr uint32_t kGem = 0x280020;   // the material
constexpr uint32_t kRing = 0x280021;  // the result
constexpr int32_t kCost = 300;
// The player's money, and also the price of the recipe on page 1, so that one coin less is enough
// to test the refusal.
constexpr uint64_t kMoney = 1000;

// Adds a local player with money in a flat world to the base fixture, since these compositions
// charge a fee and measure the distance to the NPC.
class OptionItemTest : public CompositionWindowTest {
protected:
    void WriteMoreFiles(const std::string& folder) override {
        testsupport::WriteOptionItemLayouts(folder);
        // In the rows below, the columns used are result, material, number of gems, page and,
        // last, the price. The position among the rows of a page is the entry a test clicks.
        kit.AddScript(kGem, 42, {}, "gem");
        kit.AddScript(kRing, 9, {}, "ring");
        // Page 0: two gems; eleven (more than a request carries); none. Page 1: one gem.
        testsupport::WriteItemOptionCombinationTable(
            folder, {{static_cast<int32_t>(kRing), static_cast<int32_t>(kGem), 2, 0, 0, kCost},
                     {static_cast<int32_t>(kRing), static_cast<int32_t>(kGem), 11, 0, 0, 1},
                     {static_cast<int32_t>(kRing), static_cast<int32_t>(kGem), 0, 0, 0, 1},
                     {static_cast<int32_t>(kRing), static_cast<int32_t>(kGem), 1, 1, 0, kMoney}});
    }
    void SetUp() override {
        // The base comes first, so that the wiring is installed before the player is made. The
        // world finds the local player by the key set below, so the entity has to be added under
        // the same id.
        CompositionWindowTest::SetUp();
        player = std::make_unique<CPlayer>();
        const HalixID2 id(0x30000, 5);
        const D3DXVECTOR3 position(1000, 0, 1000), rotation(0, 0, 0), scale(1, 1, 1);
        player->Setup(&id, "me", &position, &rotation, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(player.get());
        world.graph.SetLocalPlayerKey(id);
        player->GetStats()->m_Money = kMoney;
    }
    void TearDown() override {
        // The world holds a plain pointer to the player, so he is taken out before he is
        // destroyed.
        world.graph.RemoveEntity(player.get());
        world.graph.SetLocalPlayerKey(HalixID2());
        // Before the wiring goes: the player hands its slot manager back through it.
        player.reset();
        CompositionWindowTest::TearDown();
    }
    Option* OpenOption() {
        EXPECT_TRUE(OpenNpcServiceWindow(*windows, CCompositionWindowMgr::kWindowId, kSmith, Option::kType,
                                         false, false));
        return Manager() ? dynamic_cast<Option*>(Manager()->GetCurrent()) : nullptr;
    }
    // The entries and buttons lie on the page now shown and not on the window itself, so the
    // control is looked up there. The page is asked for at each click, because the switch button
    // changes it.
    void ClickPage(Option& window, int control) { Click(*window.CurrentPage(), control); }
    CUIMsgBox* Box() const { return boxes ? boxes->FindBoxByKind(Option::kConfirmKind) : nullptr; }
    CUIMsgBoxMgr* BoxManager() const { return CUIMsgBoxMgr::GetInstance(); }
    // Answers the open box in place of a button press and then closes it by hand. A missing box
    // fails here but does not stop the calling test.
    void Answer(int answer) {
        CUIMsgBox* box = BoxManager()->FindBoxByKind(Option::kConfirmKind);
        ASSERT_NE(box, nullptr);
        box->OnAnswer(answer);
        BoxManager()->CloseBox(box);
    }
    // The item's full 55-byte record as it lies in memory, which is the form this request carries
    // in place of the ten-byte references. Null gives the program's own empty record.
    std::string Record(const HalixItem* item) {
        GR_Item record = GR_Item::Empty();
        if (item) item->GetItemGR(&record);
        return std::string(reinterpret_cast<const char*>(&record), sizeof record);
    }
    // The 616-byte result: code, success flag, a header byte, the new item, ten records, the money to pay.
    std::string Result616(int code, int success, const std::string& item, int64_t pay) {
        // 3 header bytes, 55 for the item, ten records of 55 and 8 for the money make 616. The
        // amount goes out low byte first, so 300 becomes 2C 01 and six zeros.
        std::string body = B(code) + B(success) + B(0) + item;
        for (int i = 0; i < 10; ++i) body += Record(nullptr);
        for (int i = 0; i < 8; ++i) body += B(static_cast<int>((pay >> (8 * i)) & 0xFF));
        return body;
    }

    // Feature 36 is off, so the upgrade windows are not available here; the test of the manager
    // relies on that.
    testsupport::ScopedFeatures optionFeatures{{178, 1}, {130, 1}, {117, 0}, {36, 0}};
    testsupport::FlatEntityWorld world;
    std::unique_ptr<CPlayer> player;
    itemtest::ScopedTexts optionTexts{600, 601, 603, 606, 607, 615, 616, 625, 626, 4201, 7619, 1500297};
};

// Unlike the recipe windows, this one collects its gems from the inventory itself. The selection
// only opens a question, the gems are marked when OK sends the request, and the money is paid when
// the reply arrives.
TEST_F(OptionItemTest, ARecipeCollectsItsGemsAsksFirstAndOnOkSendsTheirRecordsThenPaysAndMakesTheRing) {
    Option* window = OpenOption();
    ASSERT_NE(window, nullptr);
    HalixItem* first = kit.Put(slots, kGem, 61, 1, 4);
    HalixItem* second = kit.Put(slots, kGem, 62, 1, 5);
    HalixItem* spare = kit.Put(slots, kGem, 63, 1, 6);
    ClickPage(*window, Option::kFirstEntry);
    ASSERT_NE(window->GetSelectedEntry(), nullptr);
    ClickPage(*window, Option::kCompose);
    ASSERT_NE(BoxManager()->FindBoxByKind(Option::kConfirmKind), nullptr);
    EXPECT_EQ(window->GetState(), Option::kStateWaiting);
    EXPECT_FALSE(first->IsInUse()) << "marked only when sent";
    ClickPage(*window, Option::kFirstEntry + 3);
    // Entry 3 is beyond the recipes of this page, but the point is that the selection is
    // unchanged: the waiting state swallows the click.
    EXPECT_EQ(window->GetSelectedIndex(), 0) << "clicks wait while the box is open";

    Answer(CUIMsgBox::kOk);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x144D);
    std::string empties;
    for (int i = 0; i < 8; ++i) empties += Record(nullptr);
    // 563 bytes: 8 for the NPC, ten records of 55, 4 for the result and 1 for the count. Two of
    // the three gems are taken, those in slots 4 and 5, so the one in slot 6 is neither sent nor
    // marked.
    EXPECT_EQ(sent[0].body, Le32(kSmith.m_Type) + Le32(kSmith.m_ID) + Record(first) + Record(second) +
                                empties + Le32(kRing) + B(2))
        << "the NPC, the gems in slot order, eight empty records, the result type and the count";
    EXPECT_TRUE(first->IsInUse() && second->IsInUse());
    EXPECT_FALSE(spare->IsInUse());
    EXPECT_TRUE(slots.IsRequestPending());

    Deliver(0x144D, Result616(0, 1, GrItemBuilder(kRing, 950).Inven(1).Slot(8).Bytes(), kCost));
    EXPECT_EQ(player->GetStats()->m_Money, kMoney - kCost);
    // The gems go as soon as the reply arrives, together with the 300 that leave 700. Only the
    // ring waits for the gauge, which is what the stored state stands for.
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kGem, 61)), nullptr);
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kGem, 62)), nullptr);
    EXPECT_EQ(window->GetState(), Option::kStateStored);
    RunFrames();
    ASSERT_NE(slots.FindItemByID2(HalixID2(kRing, 950)), nullptr);
    EXPECT_EQ(LastLine(), "T615");
    EXPECT_EQ(window->GetState(), Option::kStateIdle);
    EXPECT_FALSE(slots.IsRequestPending());
}

TEST_F(OptionItemTest, NothingIsAskedOrSentThatTheRequestCannotHoldAndAFailedSendReturnsToIdle) {
    Option* window = OpenOption();
    ASSERT_NE(window, nullptr);
    HalixItem* gem = kit.Put(slots, kGem, 71, 1, 4);
    // The two silent cases have to come before the one that prints, because "(none)" can only be
    // expected while the chat is still empty.
    struct Case {
        int entry;
        const char* line;
    };
    // Eleven gems, no gem at all, two gems with one carried: refused before any box.
    for (const Case& c : {Case{1, "(none)"}, Case{2, "(none)"}, Case{0, "T625"}}) {
        SCOPED_TRACE(c.entry);
        // Entry 1 asks for eleven gems where a request has ten places, entry 2 for none, and entry
        // 0 for two while one is carried. None of them may open the box or leave the idle state.
        ClickPage(*window, Option::kFirstEntry + c.entry);
        ClickPage(*window, Option::kCompose);
        EXPECT_EQ(BoxManager()->FindBoxByKind(Option::kConfirmKind), nullptr);
        EXPECT_EQ(window->GetState(), Option::kStateIdle);
        EXPECT_EQ(LastLine(), c.line);
    }
    // Page 1's recipe costs all the money: exactly enough passes, one short does not.
    ClickPage(*window, Option::kPageSwitch);
    EXPECT_EQ(window->GetPageKey(), 1);
    EXPECT_EQ(window->GetSelectedEntry(), nullptr);
    // 999 against a price of 1000. After the refusal the entry is still selected, so Compose is
    // clicked again without choosing it anew.
    player->GetStats()->m_Money = kMoney - 1;
    ClickPage(*window, Option::kFirstEntry);
    ClickPage(*window, Option::kCompose);
    EXPECT_EQ(LastLine(), "T7619");
    player->GetStats()->m_Money = kMoney;
    ClickPage(*window, Option::kCompose);
    ASSERT_NE(BoxManager()->FindBoxByKind(Option::kConfirmKind), nullptr);

    // The send fails: back to idle, the gem free, no request waiting.
    items->FailSends(1);
    Answer(CUIMsgBox::kOk);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(window->GetState(), Option::kStateIdle);
    EXPECT_FALSE(gem->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());

    // The gem taken by another window meanwhile: nothing sent, its mark left to its holder.
    ClickPage(*window, Option::kFirstEntry);
    ClickPage(*window, Option::kCompose);
    // The gem was free when the question was asked and is taken while it is open. The check on OK
    // therefore has to look again, and the undo must not clear a mark that belongs to another
    // window.
    gem->SetInUse(true);
    Answer(CUIMsgBox::kOk);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(window->GetState(), Option::kStateIdle);
    EXPECT_TRUE(gem->IsInUse());
    gem->SetInUse(false);

    // Cancel: idle with nothing marked.
    ClickPage(*window, Option::kFirstEntry);
    ClickPage(*window, Option::kCompose);
    Answer(CUIMsgBox::kCancel);
    EXPECT_EQ(window->GetState(), Option::kStateIdle);
    EXPECT_FALSE(gem->IsInUse());
    EXPECT_TRUE(TakeSent().empty());

    // A refusal pays nothing and uses nothing up; after the gauge the gem is free again.
    ClickPage(*window, Option::kFirstEntry);
    ClickPage(*window, Option::kCompose);
    Answer(CUIMsgBox::kOk);
    ASSERT_EQ(TakeSent().size(), 1u);
    // The reply names a price of 300 all the same, but the money is untouched because the code is
    // a refusal.
    Deliver(0x144D, Result616(5, 0, Record(nullptr), kCost));
    EXPECT_EQ(player->GetStats()->m_Money, kMoney);
    EXPECT_EQ(LastLine(), "T603");
    // Here the gauge runs on after a refusal, unlike in the recipe windows, so frames are needed
    // before the gem is free and the state idle again.
    RunFrames();
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kGem, 71)), gem);
    EXPECT_FALSE(gem->IsInUse());
    EXPECT_EQ(window->GetState(), Option::kStateIdle);
}

TEST_F(OptionItemTest, TheManagerKeepsToItsNpcAndPrintsResultCodes) {
    ASSERT_NE(OpenOption(), nullptr);
    CCompositionWindowMgr* manager = Manager();
    // Type 9 is the shield upgrade window. The refused selection must leave the current window as
    // it is.
    EXPECT_FALSE(manager->SelectComposition(9)) << "no upgrade window without feature 36";
    EXPECT_EQ(manager->GetCurrent()->GetType(), Option::kType);

    // The player stands at (1000, 0, 1000): at 1000 units the NPC is in reach, a little farther it is not.
    CPlayer smith;
    const D3DXVECTOR3 rotation(0, 0, 0), scale(1, 1, 1);
    // 600 across and 800 along give a distance of exactly 1000, which is still in reach. Half a
    // unit more on the long side makes about 1000.4, which is not.
    const D3DXVECTOR3 at(1600, 0, 1800);
    smith.Setup(&kSmith, "smith", &at, &rotation, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&smith);
    ASSERT_EQ(world.graph.FindEntity(kSmith), &smith);
    EXPECT_TRUE(manager->IsNearNpc());
    smith.SetScenePosition(D3DXVECTOR3(1600, 0, 1800.5f));
    EXPECT_FALSE(manager->IsNearNpc());
    // The world keeps a pointer to the smith, a local of this test, so he is removed before he
    // goes out of scope.
    world.graph.RemoveEntity(&smith);
    EXPECT_FALSE(manager->IsNearNpc()) << "a missing NPC is out of reach";

    EXPECT_FALSE(manager->IsBusy());
    manager->StartProgressGauge();
    EXPECT_TRUE(manager->IsBusy()) << "Escape passes over it while the gauge runs";
    manager->CloseProgressGauge();

    // Code 12 puts the number passed along, here 3, between two texts, and a code without a text
    // is printed as its bare number. Each line goes to chat kind 12.
    const std::pair<int, const char*> codes[] = {{5, "T603"}, {12, "T606 3T607"}, {13, "T600"}, {42, "42"}};
    for (const auto& [code, line] : codes) {
        manager->PrintResultText(code, 3);
        EXPECT_EQ(LastLine(), line);
        EXPECT_EQ(chat->kinds.back(), 12);
    }
}

// The information list is refilled with the notice and the fee line, drawn centred.
TEST_F(OptionItemTest, TheAscentInformationListShowsTheNoticeAndTheFeeCentred) {
    using Ascent = CCompositionAscentSkill;
    itemtest::ScopedTexts notice{617};
    ASSERT_TRUE(OpenNpcServiceWindow(*windows, CCompositionWindowMgr::kWindowId, kSmith, Ascent::kType, false,
                                     false));
    auto* window = dynamic_cast<Ascent*>(Manager()->GetCurrent());
    ASSERT_NE(window, nullptr);
    // The list is filled during Draw, so its rows can only be checked after one.
    window->Draw();
    const auto* list = dynamic_cast<const CUIControlListBox*>(window->GetControl(Ascent::kInfoList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_STREQ(list->GetRowText(0), "T617");
    EXPECT_EQ(list->m_CentredColumns, 1);
}

// This window takes no drops: Compose looks for five stones in the inventory, skipping unsuitable
// and marked ones. The test then follows three replies, a product without a script, a refusal and
// a failure, and what each does to stones and money.
TEST_F(OptionItemTest, TheAscentWindowSendsFiveFreeStonesMarkedAndTakesItsFeeForAProductOrAFailure) {
    using Ascent = CCompositionAscentSkill;
    constexpr uint32_t kStone = 0x280040, kOddStone = 0x280041, kUnknown = 0x2C0999;
    kit.AddScript(kStone, Ascent::kStoneKind, {}, "stone");
    // Same kind as the real stone, but with an attribute that disqualifies it. It lies in slot 9,
    // before the others, so a search by kind alone would take it first.
    kit.AddScript(kOddStone, Ascent::kStoneKind, {{Ascent::kStoneAttrA, 1}}, "odd stone");
    kit.AddScript(Ascent::kProductType, 60, {}, "ascent skill");
    // The fee of 400 is read through the global table pointer. It is pointed at a local table here
    // and set back in the last line of the test.
    CReservedDefTable reserved{"nodata"};
    reserved.AddValue(Ascent::kFeeSection, Ascent::kFeeIndex, ReservedValue::Int(400));
    CReservedDefTable* saved = g_pReservedDefTable;
    g_pReservedDefTable = &reserved;
    ASSERT_TRUE(OpenNpcServiceWindow(*windows, CCompositionWindowMgr::kWindowId, kSmith, Ascent::kType, false,
                                     false));
    auto* window = dynamic_cast<Ascent*>(Manager()->GetCurrent());
    ASSERT_NE(window, nullptr);

    kit.Put(slots, kOddStone, 100, 1, 9);
    std::vector<HalixItem*> stones;
    for (uint32_t id = 101; id <= 104; ++id)
        stones.push_back(kit.Put(slots, kStone, id, 1, static_cast<int>(id - 91)));
    Click(*window, Ascent::kCompose);
    EXPECT_EQ(LastLine(), "T616") << "four free stones";
    HalixItem* held = stones[0];
    // One of the four is now taken and two are added, so exactly five are free: 102 to 106 in
    // slots 11 to 15.
    held->SetInUse(true);  // another window's
    for (uint32_t id = 105; id <= 106; ++id)
        stones.push_back(kit.Put(slots, kStone, id, 1, static_cast<int>(id - 91)));
    Click(*window, Ascent::kCompose);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1442);
    std::string refs;
    for (size_t i = 1; i < stones.size(); ++i) refs += Ref(stones[i]);
    // 59 bytes: the NPC's id, the product type, the count and five references in slot order.
    EXPECT_EQ(sent[0].body, Le32(kSmith.m_ID) + Le32(Ascent::kProductType) + B(5) + refs)
        << "the odd stone and the held one are passed over";
    for (size_t i = 1; i < stones.size(); ++i) EXPECT_TRUE(stones[i]->IsInUse()) << i;
    EXPECT_EQ(slots.GetBusyState(), Ascent::kBusyCode);

    // Granted, but the product is no known item: the stones are gone, the fee is not taken.
    Deliver(0x1442, B(0) + B(1) + GrItemBuilder(kUnknown, 970).Inven(1).Slot(20).Bytes());
    EXPECT_EQ(slots.GetBusyState(), 0);
    RunFrames();
    // The money is checked after the frames, since the fee falls due when the result is applied.
    // No script exists for the product type, so nothing is made and nothing is charged.
    EXPECT_EQ(player->GetStats()->m_Money, kMoney);
    for (uint32_t id = 102; id <= 106; ++id)
        EXPECT_EQ(slots.FindItemByID2(HalixID2(kStone, id)), nullptr) << id;
    EXPECT_EQ(slots.FindItemByID2(held->GetID()), held);
    EXPECT_FALSE(slots.IsRequestPending());

    // A refusal returns the stones unmarked and frees the next request; no fee.
    held->SetInUse(false);
    // The stone held until now and four new ones make five again. The new ones take slots 11 to
    // 14, which the used-up stones left free.
    std::vector<HalixItem*> more = {held};
    for (uint32_t id = 111; id <= 114; ++id)
        more.push_back(kit.Put(slots, kStone, id, 1, static_cast<int>(id - 100)));
    Click(*window, Ascent::kCompose);
    ASSERT_EQ(TakeSent().size(), 1u);
    Deliver(0x1442, B(3) + B(0) + GrItemBuilder(kUnknown, 971).Bytes());
    for (HalixItem* stone : more) EXPECT_FALSE(stone->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(player->GetStats()->m_Money, kMoney);
    EXPECT_EQ(Manager()->GetSender(), nullptr);

    // A failed composition takes the stones and the fee.
    std::vector<HalixID2> ids;
    // The ids are copied now, because the failure deletes the stones and their pointers can no
    // longer be read.
    for (const HalixItem* stone : more) ids.push_back(stone->GetID());
    Click(*window, Ascent::kCompose);
    ASSERT_EQ(TakeSent().size(), 1u);
    // Code 0 is a completed attempt and the cleared flag makes it a failure, so the stones go and
    // the fee is paid: 1000 less 400 leaves 600.
    Deliver(0x1442, B(0) + B(0) + GrItemBuilder(kUnknown, 972).Bytes());
    RunFrames();
    EXPECT_EQ(LastLine(), "T601");
    EXPECT_EQ(player->GetStats()->m_Money, kMoney - 400);
    for (const HalixID2& id : ids) EXPECT_EQ(slots.FindItemByID2(id), nullptr);
    g_pReservedDefTable = saved;
}

}  // namespace
}  // namespace compositiontest

namespace compositiontest {
namespace {

using Upgrade = CCompositionUpgradeWindow;
using ArmorSet = CCompositionArmorSetWindow;

// Upgrades (grade 11 products): two ancient swords of kind 1 from the sword; a shield of kind 18 from the
// buckler; the armor set 500 (kind 11) upgrades the breastplate. Stones carry the entity type the entries
// ask for.
constexpr uint32_t kAncientSword = 0x280060, kAncientAxe = 0x280061, kAncientShield = 0x280062;
constexpr uint32_t kBreastplate = 0x280063, kGreatBreastplate = 0x280064;
constexpr uint32_t kStone = 0x280065, kOddStone = 0x280066, kCharm = 0x280067, kSeal = 0x280068;
// The upgrade entries ask for a stone by this entity type, while the scripts of the stones carry
// it as their code.
constexpr int32_t kStoneEntity = 0xB0030;
constexpr int32_t kUpgradeSet = 500;
// Armor sets of kind 3: set 700 has four recipes (products kFirstPiece + n from the ore and the bar), the
// other thirteen sets none; the protection items are of kind 89.
constexpr int32_t kArmorSet = 700;
constexpr uint32_t kFirstPiece = 0x280070;
// Five more ancient weapons of kind 1 from the sword, listed after the two above: seven rows scroll.
constexpr uint32_t kFirstAncientBlade = 0x280080;
// With the ancient sword and axe this makes seven rows for kind 1, more than the window shows at
// once.
constexpr int kAncientBlades = 5;

// Turns on the upgrade windows and gives them their tables. It also remembers the id of each item
// it places, so that a test can ask about items that have been deleted.
class UpgradeCompositionTest : public CompositionWindowTest {
protected:
    void WriteMoreFiles(const std::string& folder) override {
        kit.AddScript(kAncientSword, 1, {{1, 11}}, "ancient sword");
        kit.AddScript(kAncientAxe, 1, {{1, 11}}, "ancient axe");
        kit.AddScript(kAncientShield, 18, {{1, 11}}, "ancient shield");
        kit.AddScript(kBreastplate, 5, {}, "breastplate");
        kit.AddScript(kGreatBreastplate, 5, {}, "great breastplate");
        kit.AddScript(kStone, 20, {}, "stone").m_Code = kStoneEntity;
        // Same entity type as the stone but kind 22 and not 20, so a window that compares only the
        // entity type would take it.
        kit.AddScript(kOddStone, 22, {}, "odd stone").m_Code = kStoneEntity;
        // The charm protects a weapon and the seal an armor. The windows tell them apart by kind,
        // 91 and 92, and refuse the other one.
        kit.AddScript(kCharm, 91, {}, "charm");
        kit.AddScript(kSeal, 92, {}, "seal");
        for (int n = 0; n < 4; ++n) kit.AddScript(kFirstPiece + n, 5, {}, "piece");
        for (int n = 0; n < kAncientBlades; ++n) kit.AddScript(kFirstAncientBlade + n, 1, {{1, 11}}, "blade");
        const auto i = [](uint32_t v) { return static_cast<int32_t>(v); };
        // A row is product, base and stone type, and for armor also the set. The kind of the
        // product decides which window lists it, so the weapon window shows the sword's rows and
        // the shield window only the buckler's.
        std::vector<testsupport::IUpgradeRow> upgrades = {
            {i(kAncientSword), i(kSword), kStoneEntity},
            {i(kAncientAxe), i(kSword), kStoneEntity},
            {i(kAncientShield), i(kBuckler), kStoneEntity},
            {i(kGreatBreastplate), i(kBreastplate), kStoneEntity, 0, kUpgradeSet}};
        for (int n = 0; n < kAncientBlades; ++n)
            upgrades.push_back({i(kFirstAncientBlade + n), i(kSword), kStoneEntity});
        testsupport::WriteIUpgradeTable(folder, upgrades);
        // One set of kind 11 for the armor upgrade and fourteen of kind 3 for the armor set
        // window. Only the first of those, 700, has recipes; the others serve to fill the grid.
        std::vector<testsupport::ItemSetRow> sets = {{kUpgradeSet, 11, "upgrade set", "", 0}};
        for (int n = 0; n < 14; ++n)
            sets.push_back({kArmorSet + n, 3, "armor set " + std::to_string(n), "", 0});
        testsupport::WriteItemSetTable(folder, sets);
        std::vector<testsupport::ItemCombinationRow> recipes;
        // Written again after the base fixture's table, now with four pieces that belong to set
        // 700, so row n of that set makes piece n.
        for (int n = 0; n < 4; ++n) recipes.push_back({i(kFirstPiece + n), i(kOre), i(kBar), kArmorSet});
        testsupport::WriteItemCombinationTable(folder, recipes);
    }
    // Like OpenAtSmith, but casts to the window class the caller names. It gives null if the type
    // opens a window of another class.
    template <typename W>
    W* Open(int32_t type) {
        EXPECT_TRUE(
            OpenNpcServiceWindow(*windows, CCompositionWindowMgr::kWindowId, kSmith, type, false, false));
        return Manager() ? dynamic_cast<W*>(Manager()->GetCurrent()) : nullptr;
    }
    // Tests that ask Gone about an item have to place it with this helper, because Gone looks up
    // the id stored here and never reads the item itself.
    HalixItem* PutItem(uint32_t type, uint32_t id, int inven, int slot) {
        HalixItem* item = kit.Put(slots, type, id, inven, slot);
        ids[item] = item->GetID();
        return item;
    }
    // By the id it was put with: a used-up item is deleted.
    bool Gone(const HalixItem* item) const { return slots.FindItemByID2(ids.at(item)) == nullptr; }

    std::map<const HalixItem*, HalixID2> ids;

    testsupport::ScopedFeatures upgradeFeatures{{36, 1}, {150, 1}};
    itemtest::ScopedTexts upgradeTexts{601, 602, 603, 608, 611, 612, 613, 614, 1101, 3517, 10003};
};

// The upgrade window has one base, one material and one extra cell per row. The test covers the
// row rule, the three reasons for refusing an item, the shorter request and a failure that keeps
// the base.
TEST_F(UpgradeCompositionTest, TheAncientWindowChecksItsRowSendsTheUpgradeAndAKeptBaseLosesOnlyTheCharm) {
    auto* window = Open<Upgrade>(8);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTabKind(), 1);
    {
        // The tutorial lives only in this block, so the later drawing has none to report to.
        CTutorialMgr tutorial(false);
        Manager()->MoveAllWindows(61, 62);
        window->Draw();
        EXPECT_EQ(tutorial.m_CompositionPos, (CTutorialMgr::Point{61, 62})) << "drawing tells the tutorial";
    }
    HalixItem* sword = PutItem(kSword, 11, 1, 2);
    HalixItem* stone = PutItem(kStone, 12, 1, 3);
    HalixItem* odd = PutItem(kOddStone, 13, 1, 4);
    HalixItem* seal = PutItem(kSeal, 14, 1, 5);
    HalixItem* charm = PutItem(kCharm, 15, 1, 6);
    HalixItem* timed = PutItem(kStone, 16, 1, 7);
    // Right kind and right entity type, but attribute 78 alone makes the stone unusable here.
    timed->SetAttribute(78, 1);

    // The sword is the base of several rows, so it is the cell it lands on that chooses row 1 and
    // with it the axe.
    Drop(*window, sword, Upgrade::Cell(1, Upgrade::kBase));
    ASSERT_EQ(window->GetChosenRow(), 1);
    struct Case {
        HalixItem* item;
        int row, column;
        const char* line;
    };
    for (const Case& c :
         {Case{stone, 0, Upgrade::kMaterial, "T608"}, Case{odd, 1, Upgrade::kMaterial, "T3517"},
          Case{timed, 1, Upgrade::kMaterial, "T3517"}, Case{seal, 1, Upgrade::kExtra, "T611"}}) {
        SCOPED_TRACE(c.item->GetID().m_ID);
        Drop(*window, c.item, Upgrade::Cell(c.row, c.column));
        EXPECT_FALSE(c.item->IsInUse());
        EXPECT_EQ(LastLine(), c.line);
    }
    Drop(*window, stone, Upgrade::Cell(1, Upgrade::kMaterial));
    Drop(*window, charm, Upgrade::Cell(1, Upgrade::kExtra));
    EXPECT_TRUE(sword->IsInUse() && stone->IsInUse() && charm->IsInUse());

    Click(*window, Upgrade::kCompose);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1429);
    EXPECT_EQ(sent[0].body, Le32(kSmith.m_ID) + Le32(kAncientAxe) + Ref(sword) + Ref(stone) + Ref(charm))
        << "the NPC's id only, row 1's product, the weapon, the stone and the charm";
    EXPECT_EQ(slots.GetBusyState(), 5);

    // Code 8 is a completed attempt; this one failed but kept the base.
    Deliver(0x1429, Result58(8, 0, 1, std::string(55, '\0')));
    RunFrames();
    // The charm alone pays for the failure. Sword and stone stay in the inventory and are
    // unmarked, ready for the next attempt.
    EXPECT_TRUE(Gone(charm));
    EXPECT_FALSE(Gone(sword) || Gone(stone));
    EXPECT_FALSE(sword->IsInUse() || stone->IsInUse());
    EXPECT_EQ(LastLine(), "T612");
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(Manager()->GetSender(), nullptr);
}

TEST_F(UpgradeCompositionTest, AResetBringsTheAncientListBackToItsTopRow) {
    auto* window = Open<Upgrade>(8);
    ASSERT_NE(window, nullptr);
    // One notch down moves the list by one row, so its top is now the second recipe, the ancient
    // axe.
    ASSERT_TRUE(Manager()->OnMouseWheel(-1));
    ASSERT_EQ(window->GetFirstRow(), 1);
    EXPECT_EQ(window->GetRecipe(window->GetFirstRow())->m_ItemType, static_cast<int32_t>(kAncientAxe));
    Click(*window, Upgrade::kClose);
    window = Open<Upgrade>(8);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetFirstRow(), 0) << "the close button's reset";

    ASSERT_TRUE(Manager()->OnMouseWheel(-2));
    HalixItem* sword = PutItem(kSword, 51, 1, 2);
    // The cell is the top one on screen, but after two notches it stands for recipe 2, the first
    // of the five blades. Its base is the sword as well, so the drop is taken and the reset has an
    // item to return.
    Drop(*window, sword, Upgrade::Cell(0, Upgrade::kBase));
    ASSERT_TRUE(sword->IsInUse());
    window->ResetComposition();
    EXPECT_FALSE(sword->IsInUse());
    EXPECT_EQ(window->GetFirstRow(), 0);
}

// The ancient window's wheel goes to its list wherever the pointer is; the shield list takes it only on
// its scroll bar; the armor window takes none.
TEST_F(UpgradeCompositionTest, TheWheelScrollsTheAncientListAnywhereAndTheShieldListOnlyOnItsBar) {
    struct Case {
        int32_t type;
        int control;
        bool taken;
    };
    for (const Case& c :
         {Case{8, Upgrade::Cell(2, Upgrade::kBase), true}, Case{8, Upgrade::kListScroll, true},
          Case{9, Upgrade::Cell(0, Upgrade::kBase), false}, Case{9, Upgrade::kListScroll, true},
          Case{10, Upgrade::kListScroll, false}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " control " << c.control);
        auto* window = Open<Upgrade>(c.type);
        ASSERT_NE(window, nullptr);
        MouseOn(*window, c.control);
        Manager()->OnMouseMove();
        // The return value tells whether the window used the wheel, so the test needs no look at
        // the list. It is asked after the mouse move, since the answer depends on the control
        // under the pointer.
        EXPECT_EQ(Manager()->OnMouseWheel(-1), c.taken);
        Manager()->Hide();
    }
}

// A set or shield entry under the pointer answers the move; an empty place of the grid or list ends it.
TEST_F(UpgradeCompositionTest, AnEmptyPlaceOfTheSetGridOrTheShieldListEndsTheMouseMove) {
    // There is one set of kind 11 and one shield entry, so the first place of each list is filled
    // and the one beside it is empty.
    struct Case {
        int32_t type;
        int control;
        bool answered;
    };
    for (const Case& c :
         {Case{10, Upgrade::kFirstSelector, true}, Case{10, Upgrade::kFirstSelector + 1, false},
          Case{9, Upgrade::kFirstSelector, true}, Case{9, Upgrade::kFirstSelector + 1, false}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " control " << c.control);
        auto* window = Open<Upgrade>(c.type);
        ASSERT_NE(window, nullptr);
        MouseOn(*window, c.control);
        // Asks the window directly and not through the manager, because the answer of this one
        // window is what is tested.
        EXPECT_EQ(window->OnMouseMove(), c.answered);
        Manager()->Hide();
    }
}

// The animation draws itself centred; while the pointer rests on the shield list it is not drawn.
TEST_F(UpgradeCompositionTest, TheShieldWindowHoldsItsAnimationWhileThePointerRestsOnTheList) {
    auto* window = Open<Upgrade>(9);
    ASSERT_NE(window, nullptr);
    HalixItem* buckler = PutItem(kBuckler, 61, 1, 2);
    HalixItem* stone = PutItem(kStone, 62, 1, 3);
    Drop(*window, buckler, Upgrade::Cell(0, Upgrade::kBase));
    Drop(*window, stone, Upgrade::Cell(0, Upgrade::kMaterial));
    Click(*window, Upgrade::kCompose);
    ASSERT_EQ(TakeSent().size(), 1u);
    auto* animation = dynamic_cast<CUIEffect_SF*>(windows->FindWindowById(CUIEffect_SF::kWindowId));
    ASSERT_TRUE(animation && animation->IsVisible());
    CUIControlBase* back = animation->GetControl(CUIEffect_SF::kBack);
    ASSERT_NE(back, nullptr);
    struct Case {
        int control;
        bool drawn;
    };
    for (const Case& c :
         {Case{Upgrade::kFirstSelector, false}, Case{Upgrade::Cell(0, Upgrade::kBase), true}}) {
        SCOPED_TRACE(c.control);
        MouseOn(*window, c.control);
        Manager()->OnMouseMove();
        // The position serves as a trace. Drawing centres the picture and so moves it away from
        // (1, 1); if it is still there afterwards, the animation was not drawn.
        back->SetPosition(1, 1);
        window->Draw();
        EXPECT_EQ(back->m_X != 1 || back->m_Y != 1, c.drawn);
    }
}

// The armor window takes its rows from the selected set. The test goes through an incomplete row,
// a request that cannot start, a refusal, and a success that keeps the base.
TEST_F(UpgradeCompositionTest, TheArmorUpgradeTakesItsSetsEntryAndARefusalReturnsEverything) {
    auto* window = Open<Upgrade>(10);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetUpgradeEntry(0), nullptr) << "the first set of kind 11 is selected";
    EXPECT_EQ(window->GetUpgradeEntry(1), nullptr);
    HalixItem* plate = PutItem(kBreastplate, 21, 1, 2);
    HalixItem* stone = PutItem(kStone, 22, 1, 3);
    HalixItem* seal = PutItem(kSeal, 23, 1, 4);
    Drop(*window, plate, Upgrade::Cell(1, Upgrade::kBase));
    EXPECT_FALSE(plate->IsInUse()) << "row 1 has no entry";
    Drop(*window, plate, Upgrade::Cell(0, Upgrade::kBase));
    Click(*window, Upgrade::kCompose);
    EXPECT_EQ(LastLine(), "T603") << "the upgrade material is missing";
    EXPECT_TRUE(TakeSent().empty());
    Drop(*window, stone, Upgrade::Cell(0, Upgrade::kMaterial));
    Drop(*window, seal, Upgrade::Cell(0, Upgrade::kExtra));

    // Another item request still out: the request returns everything, the start still sounds.
    {
        testsupport::RecordingSound sound;
        // Stands for a request of another window still on its way. It is released by hand below,
        // since no reply will come for it.
        slots.MarkRequestPending();
        Click(*window, Upgrade::kCompose);
        EXPECT_TRUE(TakeSent().empty());
        EXPECT_FALSE(plate->IsInUse() || stone->IsInUse() || seal->IsInUse());
        EXPECT_EQ(sound.sounds.back(), "ing.wav");
        slots.ReleaseRequest();
    }
    Drop(*window, plate, Upgrade::Cell(0, Upgrade::kBase));
    Drop(*window, stone, Upgrade::Cell(0, Upgrade::kMaterial));
    Drop(*window, seal, Upgrade::Cell(0, Upgrade::kExtra));

    Click(*window, Upgrade::kCompose);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body,
              Le32(kSmith.m_ID) + Le32(kGreatBreastplate) + Ref(plate) + Ref(stone) + Ref(seal));
    EXPECT_EQ(slots.GetBusyState(), 6);
    // Code 3 is a refusal: all three items are back and the gauge is gone without a frame having
    // run.
    Deliver(0x1429, Result58(3, 0, 0, std::string(55, '\0')));
    EXPECT_FALSE(plate->IsInUse() || stone->IsInUse() || seal->IsInUse());
    EXPECT_FALSE(Gone(plate) || Gone(stone) || Gone(seal));
    EXPECT_EQ(Manager()->GetGauge(), nullptr);
    EXPECT_FALSE(slots.IsRequestPending());

    // Granted with the base kept: the stone and the seal go, the breastplate stays beside the new one.
    Drop(*window, plate, Upgrade::Cell(0, Upgrade::kBase));
    Drop(*window, stone, Upgrade::Cell(0, Upgrade::kMaterial));
    Drop(*window, seal, Upgrade::Cell(0, Upgrade::kExtra));
    Click(*window, Upgrade::kCompose);
    ASSERT_EQ(TakeSent().size(), 1u);
    // Both flags are set: the success adds the new breastplate and the kept base leaves the old
    // one, while stone and seal are used up.
    Deliver(0x1429, Result58(0, 1, 1, GrItemBuilder(kGreatBreastplate, 930).Inven(1).Slot(9).Bytes()));
    RunFrames();
    EXPECT_TRUE(Gone(stone) && Gone(seal));
    EXPECT_FALSE(Gone(plate));
    EXPECT_FALSE(plate->IsInUse());
    EXPECT_NE(slots.FindItemByID2(HalixID2(kGreatBreastplate, 930)), nullptr);
    EXPECT_EQ(LastLine(), "T602");
}

// A product's tooltip names the base as its material; without a stone in place the material line ends
// with the window's hint: the ancient weapons' 3420, the shields' and armors' 3047.
TEST_F(UpgradeCompositionTest, AProductsTooltipEndsItsMaterialLineWithTheHintUntilAStoneIsIn) {
    itemtest::ScopedTexts hints{3045, 3047, 3420};
    // Returns the tooltip line that starts with text 3045. The box of the call before is closed
    // first, and a box that is found but not open is ignored, so an old tooltip cannot be taken
    // for a new one.
    auto materialLine = [&](Upgrade& window, int icon) {
        windows->CloseWindowById(CUIInfoBox::kWindowId);
        MouseOn(window, icon);
        Manager()->OnMouseMove();
        window.Draw();
        const auto* box = dynamic_cast<const CUIInfoBox*>(windows->FindWindowById(CUIInfoBox::kWindowId));
        if (box && windows->IsWindowOpen(CUIInfoBox::kWindowId))
            for (const auto& line : box->GetLines())
                if (line->text.rfind("T3045", 0) == 0) return line->text;
        return std::string("(no material line)");
    };
    auto* ancient = Open<Upgrade>(8);
    ASSERT_NE(ancient, nullptr);
    EXPECT_EQ(materialLine(*ancient, Upgrade::kFirstProductIcon), "T3045 : sword, T3420");
    HalixItem* sword = PutItem(kSword, 41, 1, 2);
    HalixItem* stone = PutItem(kStone, 42, 1, 3);
    Drop(*ancient, sword, Upgrade::Cell(0, Upgrade::kBase));
    Drop(*ancient, stone, Upgrade::Cell(0, Upgrade::kMaterial));
    ASSERT_EQ(ancient->GetMaterial(Upgrade::kMaterial), stone);
    // Only the stone decides about the hint, because the base is named whether it is in place or
    // not.
    EXPECT_EQ(materialLine(*ancient, Upgrade::kFirstProductIcon), "T3045 : sword");
    Manager()->Hide();

    auto* shield = Open<Upgrade>(9);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(materialLine(*shield, Upgrade::kFirstProductIcon), "T3045 : buckler, T3047");
}

// Only the buckler has a shield upgrade, so the list has one entry and the window one usable row.
// Feature 117 changes the request id but not the layout of the body.
TEST_F(UpgradeCompositionTest, TheShieldUpgradeOffersOneRowForTheListedEntryAndSendsTheNewIdWith117) {
    testsupport::ScopedFeatures ex{{117, 1}};
    auto* window = Open<Upgrade>(9);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->SelectorCount(), 1);
    HalixItem* buckler = PutItem(kBuckler, 31, 1, 2);
    HalixItem* stone = PutItem(kStone, 32, 1, 3);
    Drop(*window, buckler, Upgrade::Cell(1, Upgrade::kBase));
    EXPECT_FALSE(buckler->IsInUse());
    Drop(*window, buckler, Upgrade::Cell(0, Upgrade::kBase));
    ASSERT_TRUE(buckler->IsInUse());
    // A click on an empty list place still starts over.
    Click(*window, Upgrade::kFirstSelector + 3);
    // A click in the list resets the cells even where no entry lies, while the selection stays on
    // entry 0.
    EXPECT_FALSE(buckler->IsInUse());
    EXPECT_EQ(window->GetSelected(), 0);

    Drop(*window, buckler, Upgrade::Cell(0, Upgrade::kBase));
    Drop(*window, stone, Upgrade::Cell(0, Upgrade::kMaterial));
    Click(*window, Upgrade::kCompose);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x143D);
    // Without a protection item its place is still sent, as ten zero bytes.
    EXPECT_EQ(sent[0].body,
              Le32(kSmith.m_ID) + Le32(kAncientShield) + Ref(buckler) + Ref(stone) + Ref(nullptr));
    // Although the id is new, this reply keeps the 58-byte form, unlike 0x143B with its 61.
    Deliver(0x143D, Result58(0, 1, 0, GrItemBuilder(kAncientShield, 940).Inven(1).Slot(9).Bytes()));
    RunFrames();
    EXPECT_TRUE(Gone(buckler) && Gone(stone));
    EXPECT_NE(slots.FindItemByID2(HalixID2(kAncientShield, 940)), nullptr);
}

// One request carries up to five rows as orders. The window has to remember which items it really
// sent, because only those are used up when the reply comes.
TEST_F(UpgradeCompositionTest, ArmorSetRowsGoOutAsOrdersInRowOrderAndOnlySentItemsAreUsedUp) {
    auto* window = Open<ArmorSet>(3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetSelectedSetId(), kArmorSet);
    std::vector<HalixItem*> ores, bars, guards;
    for (uint32_t n = 0; n < 3; ++n) {
        // Ores lie in slots 0 to 2, bars in 10 to 12 and guards in 20 to 22, so that no two share
        // a slot and each reference in the request is different.
        ores.push_back(PutItem(kOre, 40 + n, 1, static_cast<int>(n)));
        bars.push_back(PutItem(kBar, 50 + n, 1, static_cast<int>(10 + n)));
        guards.push_back(PutItem(kGuard, 60 + n, 1, static_cast<int>(20 + n)));
    }
    // Rows 1 and 3 complete with their guards; a guard alone in row 0.
    for (const auto& [row, n] : {std::pair{1, 0}, std::pair{3, 1}}) {
        Drop(*window, ores[n], ArmorSet::Cell(row, ArmorSet::kMainA));
        Drop(*window, bars[n], ArmorSet::Cell(row, ArmorSet::kMainB));
        Drop(*window, guards[n], ArmorSet::Cell(row, ArmorSet::kProtection));
    }
    Drop(*window, guards[2], ArmorSet::Cell(0, ArmorSet::kProtection));
    Drop(*window, ores[2], ArmorSet::Cell(4, ArmorSet::kMainA));
    EXPECT_FALSE(ores[2]->IsInUse()) << "row 4 has no recipe";
    EXPECT_EQ(slots.GetBusyState(), 0) << "placing marks nobody busy";

    Click(*window, ArmorSet::kCompose);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1428);
    const std::string none = Ref(nullptr);
    const std::string order0 =
        Le32(kFirstPiece + 1) + Ref(ores[0]) + Ref(bars[0]) + none + none + Ref(guards[0]);
    const std::string order1 =
        Le32(kFirstPiece + 3) + Ref(ores[1]) + Ref(bars[1]) + none + none + Ref(guards[1]);
    // 8 bytes for the NPC and five orders of 54, each a product and five references. The empty
    // rows leave no gaps: the two orders come first and three times 54 zeros follow.
    EXPECT_EQ(sent[0].body,
              Le32(kSmith.m_Type) + Le32(kSmith.m_ID) + order0 + order1 + std::string(3 * 54, '\0'))
        << "row 1 as order 0, row 3 as order 1; the lone guard is not sent";
    EXPECT_EQ(slots.GetBusyState(), 6);

    // Products 0 and 2; the empty record between them makes nothing.
    std::string reply = B(0) + B(1) + B(0) + GrItemBuilder(kFirstPiece + 1, 990).Inven(1).Slot(7).Bytes() +
                        GrItemBuilder(0, 0).Bytes() +
                        GrItemBuilder(kFirstPiece + 3, 991).Inven(1).Slot(8).Bytes();
    // 3 header bytes and five records of 55. The reply has room for five items even though two
    // orders were sent.
    reply.resize(278, '\0');
    Deliver(0x1428, reply);
    RunFrames();
    EXPECT_NE(slots.FindItemByID2(HalixID2(kFirstPiece + 1, 990)), nullptr);
    EXPECT_NE(slots.FindItemByID2(HalixID2(kFirstPiece + 3, 991)), nullptr);
    for (int n = 0; n < 2; ++n) EXPECT_TRUE(Gone(ores[n]) && Gone(bars[n]) && Gone(guards[n])) << n;
    EXPECT_FALSE(Gone(guards[2])) << "never sent, so not used up";
    EXPECT_FALSE(guards[2]->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
}

// Protection is a matter of the whole request: once one complete row has a guard, the others need
// one too, while rows without a guard at all may go out. The test also covers a half-filled row
// and a kept base with and without a guard.
TEST_F(UpgradeCompositionTest, ArmorSetComposeRefusesMissingGuardsAndHalfRowsAndAKeptBaseReturnsTheMains) {
    testsupport::ScopedFeatures ex{{117, 1}};
    auto* window = Open<ArmorSet>(3);
    ASSERT_NE(window, nullptr);
    HalixItem* oreA = PutItem(kOre, 71, 1, 1);
    HalixItem* barA = PutItem(kBar, 72, 1, 2);
    HalixItem* oreB = PutItem(kOre, 73, 1, 3);
    HalixItem* barB = PutItem(kBar, 74, 1, 4);
    HalixItem* guard = PutItem(kGuard, 75, 1, 5);
    HalixItem* wrongGuard = PutItem(kWrongGuard, 76, 1, 6);
    Drop(*window, wrongGuard, ArmorSet::Cell(0, ArmorSet::kProtection));
    EXPECT_EQ(LastLine(), "T611");
    Drop(*window, oreA, ArmorSet::Cell(0, ArmorSet::kMainA));
    Drop(*window, barA, ArmorSet::Cell(0, ArmorSet::kMainB));
    Drop(*window, guard, ArmorSet::Cell(0, ArmorSet::kProtection));
    Drop(*window, oreB, ArmorSet::Cell(1, ArmorSet::kMainA));
    Drop(*window, barB, ArmorSet::Cell(1, ArmorSet::kMainB));
    Click(*window, ArmorSet::kCompose);
    EXPECT_EQ(LastLine(), "T613") << "row 1 is complete without a guard";
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(oreB->IsInUse()) << "the materials stay";

    // Row 1 half-filled: everything comes back, nothing is sent.
    MouseOn(*window, ArmorSet::Cell(1, ArmorSet::kMainB));
    Manager()->OnMouseMove();
    // A click on a filled cell takes its item out, which leaves row 1 with only its ore.
    Click(*window, ArmorSet::Cell(1, ArmorSet::kMainB));
    EXPECT_FALSE(barB->IsInUse());
    Click(*window, ArmorSet::kCompose);
    EXPECT_EQ(LastLine(), "T603");
    EXPECT_TRUE(TakeSent().empty());
    // A half-filled row returns the items of every row, also those of the complete row 0. The
    // missing guard before it left everything in place.
    EXPECT_FALSE(oreA->IsInUse() || oreB->IsInUse() || guard->IsInUse());

    Drop(*window, oreA, ArmorSet::Cell(0, ArmorSet::kMainA));
    Drop(*window, barA, ArmorSet::Cell(0, ArmorSet::kMainB));
    Drop(*window, guard, ArmorSet::Cell(0, ArmorSet::kProtection));
    Click(*window, ArmorSet::kCompose);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x143C);
    // In this reply the base-kept flag takes four bytes, so the header is 6 bytes, and five
    // records of 55 bring it to 281.
    std::string reply = B(0) + B(0) + Le32(1);
    reply.resize(281, '\0');
    Deliver(0x143C, reply);
    RunFrames();
    EXPECT_TRUE(Gone(guard));
    EXPECT_FALSE(Gone(oreA) || Gone(barA));
    EXPECT_FALSE(oreA->IsInUse() || barA->IsInUse());
    EXPECT_EQ(LastLine(), "T612");

    // Without a guard, a kept base prints an empty line (614 only under the keeping effect).
    Drop(*window, oreA, ArmorSet::Cell(0, ArmorSet::kMainA));
    Drop(*window, barA, ArmorSet::Cell(0, ArmorSet::kMainB));
    Click(*window, ArmorSet::kCompose);
    ASSERT_EQ(TakeSent().size(), 1u);
    // The same reply as before, but with no guard sent the text differs: the player lacks the
    // keeping effect, so the line is empty.
    Deliver(0x143C, reply);
    RunFrames();
    EXPECT_EQ(LastLine(), "");
    EXPECT_FALSE(Gone(oreA) || Gone(barA));

    // A guard alone names no order; the request still goes out, and the guard it did not name comes back.
    HalixItem* lone = PutItem(kGuard, 77, 1, 7);
    Drop(*window, lone, ArmorSet::Cell(2, ArmorSet::kProtection));
    ASSERT_TRUE(lone->IsInUse());
    Click(*window, ArmorSet::kCompose);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    // A full-sized request with all five orders empty: 8 bytes for the NPC and 270 zeros.
    EXPECT_EQ(sent[0].body, Le32(kSmith.m_Type) + Le32(kSmith.m_ID) + std::string(5 * 54, '\0'));
    Deliver(0x143C, reply);
    RunFrames();
    EXPECT_FALSE(Gone(lone));
    EXPECT_FALSE(lone->IsInUse());
}

// The grid shows the sets in rows of six, and the scroll bar counts such rows. A click is
// translated through the scroll position before the selection changes.
TEST_F(UpgradeCompositionTest, ArmorSetGridScrollsBySixAndTheSwitchButtonOpensTheUniqueWindow) {
    auto* window = Open<ArmorSet>(3);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->SetCount(), 14);
    HalixItem* ore = PutItem(kOre, 81, 1, 1);
    Drop(*window, ore, ArmorSet::Cell(0, ArmorSet::kMainA));
    auto* bar = dynamic_cast<CUIControlScrollBar*>(window->GetControl(ArmorSet::kSetScroll));
    ASSERT_NE(bar, nullptr);
    bar->SetPosition(1);
    // At position 1 the first place shows set 6, so place 8 would be set 14. The sets end at 13,
    // so the click changes nothing and the ore stays; place 1 below is set 7.
    Click(*window, ArmorSet::kFirstSet + 8);
    EXPECT_EQ(window->GetSelectedSet(), 0) << "no set 14";
    EXPECT_TRUE(ore->IsInUse());
    Click(*window, ArmorSet::kFirstSet + 1);
    EXPECT_EQ(window->GetSelectedSet(), 7);
    EXPECT_EQ(window->GetSelectedSetId(), kArmorSet + 7);
    EXPECT_FALSE(ore->IsInUse()) << "another set starts over";
    EXPECT_EQ(window->GetRowRecipe(0), nullptr);

    // The button changes the composition inside the same manager, so window 36 stays open while
    // its current type goes from 3 to 4.
    Click(*window, ArmorSet::kSwitch);
    EXPECT_EQ(Manager()->GetCurrent()->GetType(), 4);
    EXPECT_TRUE(windows->IsWindowOpen(CCompositionWindowMgr::kWindowId));
}

}  // namespace
}  // namespace compositiontest
