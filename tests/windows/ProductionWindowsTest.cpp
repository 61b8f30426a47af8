// Production as the client runs it: the program's window classes and readers on the sample's crafting
// layouts, the crafting tables of the test's own data folder, the local player "Me" with craft type 5,
// and the real dispatcher against a scripted server that records the requests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ServiceHub.h"
#include "entity/EntityTemplateDb.h"
#include "entity/StateMachine.h"
#include "fixtures/CraftTableWriter.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/ProductionMessageBuilders.h"
#include "item/CraftSystemMgr.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemTestKit.h"
#include "item/ItemTooltipHooks.h"
#include "item/ItemUseLinks.h"
#include "net/CEntityMessageRouter.h"
#include "shell/TargetingServicesImpl.h"
#include "support/CraftingLayouts.h"
#include "tables/CEntityScriptTable.h"
#include "tables/EntityScript.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "windows/ScriptedServerWorld.h"
#include "windows/craft/CUIProductEffect.h"
#include "windows/craft/CUIProductionAction.h"
#include "windows/craft/CUIProductionGage.h"
#include "windows/craft/CUIProductionItem.h"
#include "windows/craft/CUIRecipeInfo.h"
#include "windows/craft/CUIRecipeSortList.h"
#include "windows/hud/CharacterWindowLinks.h"
#include "windows/npc/CUINpcMenu.h"

namespace {

namespace craft = testsupport::craft;
namespace msg = testsupport::production;
using testsupport::FakeMessage;
using List = CUIRecipeSortList;
using Info = CUIRecipeInfo;
using Gauge = CUIProductionGage;

// Each recipe has its own id apart from its product's. The list and the requests use the recipe
// id, while the bag is searched by the product id.
constexpr uint32_t kBladeRecipe = 0x930001, kSpareRecipe = 0x930002, kShieldRecipe = 0x930003;
constexpr uint32_t kBlade = 0x10001, kSpare = 0x10002, kShield = 0x20001;
constexpr uint32_t kOre = 0x500001, kWood = 0x500002, kFlux = 0x510001, kSalt = 0x510002;
// Stored in each recipe's script under 88 and used as the key of the craft action rows, which is
// how a recipe finds its two actions. It returns as the upper part of the gauge's red box key.
constexpr int32_t kGroup = 5;
constexpr int kBag = 1;
// Craft value 10 at level 2: a rising step adds 10, a falling one takes 5; the target is 25.
constexpr int32_t kStepPoints = 10, kTarget = 25;
// The spare recipe's actions take twelve flux, more than ten stacks of one hold.
constexpr int32_t kSpareActionCount = 12;

// Joins the real windows, tables and item slots to a scripted server. A test delivers the server's
// messages by hand, moves time with RunFor and reads back what the client sent.
class ProductionWindowsTest : public interactiontest::ScriptedServerWorld {
protected:
    // Starts from EditFixture's set-up and calls SetUpWorld itself further down, once the layouts,
    // tables and item scripts are there for the windows to use.
    void SetUp() override {
        EditFixture::SetUp();
        const std::string folder = env.dir.Path();
        testsupport::WriteCraftingLayouts(folder, 101, 102);
        // The process value 4 is the number of steps, shown by the info window as 4 * 3 = 12
        // seconds. Zone start and width are millionths of the bar: 400000 and 300000 put the zone
        // from 0.4 to 0.7 of its length.
        craft::RecipeInfo blade{.recipeType = static_cast<int32_t>(kBladeRecipe),
                                .productType = static_cast<int32_t>(kBlade),
                                .processValue2 = 4,
                                .gaugeLength = kTarget,
                                .zoneStart = 400000,
                                .zoneWidth = 300000,
                                .recipeValue = 60};
        blade.materials[0] = {static_cast<int32_t>(kOre), 3};
        // Slot 1 is left out on purpose, so the info window has to close the gap and show wood as
        // its second material.
        blade.materials[2] = {static_cast<int32_t>(kWood), 1};
        // The amount of flux or salt that one action takes; the action test covers it with 2 from
        // one stack and 1 from another.
        blade.gaugeValue = 3;
        blade.counterLimit = 50;
        // Copied once the blade is complete, so the recipes share materials, target and zone, and
        // differ only in their ids and the spare's larger action amount.
        craft::RecipeInfo spare = blade;
        spare.recipeType = static_cast<int32_t>(kSpareRecipe);
        spare.productType = static_cast<int32_t>(kSpare);
        spare.gaugeValue = kSpareActionCount;
        craft::RecipeInfo shield = blade;
        shield.recipeType = static_cast<int32_t>(kShieldRecipe);
        shield.productType = static_cast<int32_t>(kShield);
        craft::WriteCraftFile(folder, craft::CraftFile::Decomposition, {craft::DecompositionRow(1)});
        craft::WriteCraftFile(
            folder, craft::CraftFile::RecipeInfo,
            {craft::RecipeInfoRow(blade), craft::RecipeInfoRow(spare), craft::RecipeInfoRow(shield)});
        craft::WriteCraftFile(folder, craft::CraftFile::CraftAction,
                              {craft::CraftActionRow(kGroup, 1, static_cast<int32_t>(kFlux), "Stir the melt"),
                               craft::CraftActionRow(kGroup, 2, static_cast<int32_t>(kSalt), "Salt it")});
        // Cell 1 has a kind but no icon: it stays empty and keeps its place.
        craft::WriteCraftFile(
            folder, craft::CraftFile::RecipeList,
            {craft::RecipeListRow(5, {{1, 9001}, {7, 0}, {2, 9002}}), craft::RecipeListRow(6, {{2, 9003}})});
        // The points of a step hang on the player's craft level. The player is given level 2
        // below, so this row makes a rising step worth 10.
        craft::WriteCraftFile(folder, craft::CraftFile::Exp, {craft::ExpLevelRow(2, kStepPoints)});
        // Grade 2 begins at a collecting value of 100 and grade 3 at 300. The collecting test
        // crosses the first bound by going from 90 to 120.
        craft::WriteCraftFile(folder, craft::CraftFile::CollectGrade,
                              {craft::CollectGradeRow(2, 100), craft::CollectGradeRow(3, 300)});
        // Reads the files written above, so each table has to be on disk by now.
        ASSERT_TRUE(tables.Load(folder.c_str()));

        // The value under 88 ties the recipe to its action group. Without it the gauge would have
        // no actions to offer.
        kit.AddScript(kBladeRecipe, 147, {{88, kGroup}}, "blade recipe");
        kit.AddScript(kSpareRecipe, 147, {{88, kGroup}}, "spare recipe");
        kit.AddScript(kShieldRecipe, 147, {{88, kGroup}}, "shield recipe");
        // The list filters by the product's script and not by the recipe's: the kind picks the
        // category and the value under 121 the grade tab. Blade is 1 and 2, spare 1 and 3, shield
        // 2 and 2, so each filter can tell them apart.
        kit.AddScript(kBlade, 1, {{121, 2}}, "blade");
        kit.AddScript(kSpare, 1, {{121, 3}}, "spare");
        kit.AddScript(kShield, 2, {{121, 2}}, "shield");
        kit.AddScript(kOre, 60, {{10, 99}}, "ore");
        kit.AddScript(kWood, 60, {{10, 99}}, "wood");
        kit.AddScript(kFlux, 61, {{10, 99}}, "flux");
        kit.AddScript(kSalt, 61, {{10, 99}}, "salt");
        // The client code reaches the bag through this global pointer. It points to a member, so
        // TearDown has to clear it.
        HalixItemSlotManager::SetLocal(&slots);

        // The expectations read these texts back as a T and the number, so a line such as T70418
        // names the text that was shown.
        SetUpWorld({1905214, 6402, 6408, 70418, 70433, 70434, 70435, 70441, 111005, 1100003});
        // Craft type 5 selects the recipe list row with three cells. The row for type 6 is there
        // so that a mix-up would show.
        me.SetCraftType(5);
        me.SetCraftLevel(2, false);
        InstallWindows();
        // The windows can be looked up only after InstallWindows has made them. The pointers are
        // borrowed from the window manager and serve for the whole test.
        list = List::Find(windows.get());
        info = Info::Find(windows.get());
        gauge = Gauge::Find(windows.get());
        ASSERT_TRUE(list && info && gauge);
        ASSERT_TRUE(ConnectToServer());
    }
    void TearDown() override {
        HalixItemSlotManager::SetLocal(nullptr);
        ScriptedServerWorld::TearDown();
    }

    // Callers pass as wait the number of messages they expect. Checks that nothing was sent leave
    // it at 0.
    std::vector<FakeMessage> SentSince(size_t from, size_t wait = 0) {
        return testsupport::SentSinceSync(server, from, wait);
    }
    // Goes the way of a real click, with a move to the control's centre, then button down and up,
    // so hit testing and pressed state are covered too. A missing control ends only this helper,
    // not the test that called it.
    void Click(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        window.OnMouseMove();
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    // The answer "(none)" keeps a missing control, or one that is no text box, apart from a box
    // whose text is empty.
    std::string Text(CUIBase& window, int control) {
        auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(control));
        return box ? box->GetText() : "(none)";
    }
    // Sets the in-use mark in both directions. Production ignores that mark while an action skips
    // the stack, so the tests give it deliberately.
    HalixItem* Put(uint32_t type, uint32_t id, int slot, int stack, bool inUse = false) {
        HalixItem* item = kit.Put(slots, type, id, kBag, slot, stack);
        item->SetInUse(inUse);
        return item;
    }
    // Goes by the row count and not by the size of the row array, so entries behind the count are
    // left out.
    std::vector<int32_t> RowIds() const {
        std::vector<int32_t> ids;
        for (int r = 0; r < list->GetRowCount(); ++r)
            ids.push_back(list->GetRows()[static_cast<size_t>(r)].m_Id);
        return ids;
    }
    // The recipe info window of the blade recipe, as the server's reply opens it.
    void OpenInfo() {
        // The reply is built without a recipe id, so the window has to know its recipe before the
        // reply arrives.
        info->SetRecipe(static_cast<int32_t>(kBladeRecipe));
        Deliver(0x2308, msg::RecipeInfoReply(0, 1000));
        // The reply only asks for the window to open; the manager opens it when it works through
        // its requests.
        windows->ProcessOpenRequests();
        ASSERT_TRUE(windows->IsWindowOpen(Info::kWindowId));
    }
    // The run started by the server's reply; frames of a tenth of a second up to `seconds`.
    void StartRun(const std::vector<uint8_t>& steps) {
        // The start reply carries steps but no recipe, so the info window has to hold one first.
        OpenInfo();
        Deliver(0x230A, msg::ProductionStartReply(0, steps));
        ASSERT_TRUE(windows->IsWindowOpen(Gauge::kWindowId));
    }
    void RunFor(double seconds) {
        // Rounded to whole frames, so a product just below a whole number does not lose one: 5.9
        // seconds are 59 frames.
        for (long frame = std::lround(seconds * 10); frame > 0; --frame) {
            // The clock moves before the update, so a window that reads the clock and one that
            // adds up the frame time see the same moment.
            world.clock.Advance(0.1);
            windows->Update(0.1f);
        }
    }
    // A missing item gives -1, which no real stack can be mistaken for.
    int32_t Stack(HalixItem* item) const { return item ? item->GetCurStack() : -1; }

    itemtest::ItemTestKit kit;
    CraftSystemMgr tables;
    HalixItemSlotManager slots;
    List* list = nullptr;
    Info* info = nullptr;
    Gauge* gauge = nullptr;
};

TEST_F(ProductionWindowsTest, RecipeListShowsTheCraftTypesCategoriesAndFiltersByKindAndGrade) {
    // Any result but 0 is a refusal, even when recipes follow it.
    Deliver(0x2307, msg::RecipeListReply(3, {static_cast<int32_t>(kBladeRecipe)}));
    EXPECT_FALSE(windows->IsWindowOpen(List::kWindowId)) << "a refused list opens nothing";

    // The id 0x999 has no script and turns up in none of the filtered rows below. The other three
    // arrive with the shield between the blades, so the category has to sort it out.
    Deliver(0x2307, msg::RecipeListReply(
                        0, {0x999, static_cast<int32_t>(kBladeRecipe), static_cast<int32_t>(kShieldRecipe),
                            static_cast<int32_t>(kSpareRecipe)}));
    ASSERT_TRUE(windows->IsWindowOpen(List::kWindowId));
    const auto& cells = list->GetCategories();
    EXPECT_EQ(cells[0].m_Value1, 1);
    EXPECT_EQ(cells[1].m_Id, 0) << "a category without an icon stays empty";
    EXPECT_EQ(cells[2].m_Value1, 2) << "cells keep their place";
    EXPECT_EQ(Text(*list, List::kTitle), "T6402T6408") << "title and the craft type's name";

    struct Case {
        int control;
        std::vector<int32_t> rows;
    };
    // The clicks build on one another, so the order matters. Cell 0 shows kind 1, and the tabs
    // then narrow it to grade 3, the spare, or grade 2, the blade. Cell 2 turns to kind 2, where
    // grade 3 is empty and grade 2 is the shield. The last click hits the empty cell 1 and must
    // change nothing.
    const Case cases[] = {
        {List::kFirstCell, {static_cast<int32_t>(kBladeRecipe), static_cast<int32_t>(kSpareRecipe)}},
        {List::kFirstTab + 3, {static_cast<int32_t>(kSpareRecipe)}},
        {List::kFirstTab + 2, {static_cast<int32_t>(kBladeRecipe)}},
        {List::kFirstCell + 2, {static_cast<int32_t>(kShieldRecipe)}},
        {List::kFirstTab + 3, {}},
        {List::kFirstTab + 2, {static_cast<int32_t>(kShieldRecipe)}},
        {List::kFirstCell + 1, {static_cast<int32_t>(kShieldRecipe)}},
    };
    for (const Case& c : cases) {
        Click(*list, c.control);
        EXPECT_EQ(RowIds(), c.rows) << "control " << c.control;
    }

    // The row texts are filled by drawing. With one row left, the second name has to be blank and
    // not keep an earlier recipe.
    list->Draw();
    EXPECT_EQ(Text(*list, List::kFirstRowName), "shield recipe");
    EXPECT_EQ(Text(*list, List::kFirstRowName + 1), "");
    Click(*list, List::kMake);
    EXPECT_EQ(LastLine(), "T1905214") << "make without a recipe";
    // Taken before the row is clicked, so a message sent by either click is counted.
    const size_t mark = Mark();
    Click(*list, List::kFirstRow);
    EXPECT_EQ(list->GetSelectedRecipe(), static_cast<int32_t>(kShieldRecipe));
    Click(*list, List::kMake);
    const auto sent = SentSince(mark, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (FakeMessage{0x1826, ""}));
    EXPECT_EQ(sent[1], (FakeMessage{0x2308, msg::Le32(kShieldRecipe)}));
    EXPECT_EQ(info->GetRecipe(), static_cast<int32_t>(kShieldRecipe));
    // The make button only asks for the list to close, so the request has to be worked through
    // before the window is gone.
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(List::kWindowId));
}

// At a crafting NPC the recipe windows close once the NPC is farther than 1000 and the info window offers
// make; opened from the character window's craft page they follow no NPC and make is gone.
TEST_F(ProductionWindowsTest, OnlyRecipeWindowsOpenedAtTheNpcFollowItAndOfferMake) {
    // A player object serves as the NPC; its key, not its class, is what the hook below receives.
    CPlayer npc;
    const HalixID2 npcKey(0x40100, 31);
    D3DXVECTOR3 pos(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
    npc.Setup(&npcKey, "Smith", &pos, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&npc);
    // Exactly 1000 still counts as near and 1000.5 does not, so the bound itself belongs to the
    // allowed range. The third case stands at 5000, where a window that followed the NPC would
    // surely close.
    const struct {
        const char* name;
        bool atNpc;
        float away;
        bool stays;
    } cases[] = {{"at the npc, 1000 away", true, 1000.0f, true},
                 {"at the npc, just beyond", true, 1000.5f, false},
                 {"from the character window", false, 5000.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        npc.SetPosition(D3DXVECTOR3(1000 + c.away, testsupport::FlatGround::kGround, 1000));
        // Has to come before the list opens: one call gives the windows an NPC to follow, the
        // other takes it away.
        if (c.atNpc)
            CUINpcMenu::Hooks().recipeWindowsAtNpc(npcKey);
        else
            GetCharacterWindowLinks().resetRecipeList();
        Deliver(0x2307, msg::RecipeListReply(0, {static_cast<int32_t>(kBladeRecipe)}));
        ASSERT_TRUE(windows->IsWindowOpen(List::kWindowId));
        // The update measures the distance and asks for the close, which the next call carries
        // out.
        windows->Update(0.1f);
        windows->ProcessCloseRequests();
        EXPECT_EQ(windows->IsWindowOpen(List::kWindowId), c.stays);
        // Goes on to the info window through the list's make button where the list is still open.
        // In the closed case there is nothing to click, and OpenInfo opens the window directly.
        if (c.stays) {
            Click(*list, List::kFirstCell);
            Click(*list, List::kFirstRow);
            Click(*list, List::kMake);
            windows->ProcessCloseRequests();
        }
        OpenInfo();
        const CUIControlBase* make = info->GetControl(Info::kMake);
        ASSERT_NE(make, nullptr);
        // Checked before the update, so the button depends only on how the windows were opened.
        // The case at 1000.5 still shows it.
        EXPECT_EQ(make->m_Visible != 0, c.atNpc);
        windows->Update(0.1f);
        windows->ProcessCloseRequests();
        EXPECT_EQ(windows->IsWindowOpen(Info::kWindowId), c.stays);
        // Both are closed so that the next case opens them anew with its own NPC setting.
        windows->CloseWindowById(Info::kWindowId);
        windows->CloseWindowById(List::kWindowId);
    }
    world.graph.RemoveEntity(&npc);
}

// The server takes the stacks in bag order; a mark another window set is the client's alone.
TEST_F(ProductionWindowsTest, ProductionUsesUpTheMaterialsInBagOrderEvenWhereAnotherWindowMarkedThem) {
    // Three ore are needed and the bag holds stacks of 2, 2 and 5 in slot order. The first gives 2
    // and is gone, the second gives 1 and keeps 1, and the third keeps its 5.
    HalixItem* small = Put(kOre, 1, 0, 2);
    HalixItem* held = Put(kOre, 2, 1, 2, true);
    HalixItem* large = Put(kOre, 3, 2, 5);
    Put(kWood, 4, 3, 1);
    OpenInfo();
    info->Draw();
    EXPECT_EQ(info->GetMaterials()[0].m_Id, static_cast<int32_t>(kOre));
    EXPECT_EQ(info->GetMaterials()[1].m_Id, static_cast<int32_t>(kWood)) << "materials are packed";
    // The marked stack is counted with the others: 2 + 2 + 5.
    EXPECT_EQ(Text(*info, Info::kFirstOwned), "9");
    EXPECT_EQ(Text(*info, Info::kFirstNeeded), "3");
    // The scarcest material decides: ore would do for 9 / 3 = 3 items, wood for 1 / 1 = 1.
    EXPECT_EQ(Text(*info, Info::kMaxCount), "1");
    EXPECT_EQ(Text(*info, Info::kTime), "12 T111005");
    EXPECT_EQ(Text(*info, Info::kTarget), "25 CP");

    const size_t mark = Mark();
    Click(*info, Info::kMake);
    // The second click falls before the server's answer and must not ask for the same production
    // twice.
    Click(*info, Info::kMake);
    const auto sent = SentSince(mark, 1);
    ASSERT_EQ(sent.size(), 1u) << "one request until its answer";
    EXPECT_EQ(sent[0], (FakeMessage{0x230A, msg::Le32(kBladeRecipe)}));

    // After a refusal the materials stay in the bag and the info window stays open, because they
    // are taken only when the server grants the start.
    Deliver(0x230A, msg::ProductionStartReply(7, {1}));
    EXPECT_TRUE(windows->IsWindowOpen(Info::kWindowId)) << "a refusal removes nothing";
    EXPECT_EQ(slots.CountItemsOfType(kOre), 9);

    Deliver(0x230A, msg::ProductionStartReply(0, {1, 1, 1, 1}));
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kOre, 1)), nullptr) << "the first stack is used up";
    // The same object and not only the same id: a partly used stack is lowered in place.
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kOre, 2)), held);
    EXPECT_EQ(Stack(held), 1) << "the next stack gives the rest, marked or not";
    EXPECT_EQ(Stack(large), 5);
    EXPECT_EQ(slots.CountItemsOfType(kWood), 0);
    (void)small;
    EXPECT_FALSE(windows->IsWindowOpen(Info::kWindowId));
    EXPECT_TRUE(windows->IsWindowOpen(Gauge::kWindowId));
}

TEST_F(ProductionWindowsTest, TheGaugeRunsOnUpdateAloneAndEndsWhenFullOrOutOfSteps) {
    struct Case {
        const char* name;
        std::vector<uint8_t> steps;
        double seconds;
        bool finished;
        int32_t shown;
    };
    // A step lasts 3 seconds. At 7.5 s two rising steps and half of the third give 10 + 10 + 5 =
    // 25, the target, but the end comes with a later frame. For {1, 2} at 5.9 s the value is 10
    // less almost all of 5, shown as 5. For {2, 1} at 1.5 s it would be -2.5 and is held at 0.
    const Case cases[] = {
        {"rising past the target ends early", {1, 1, 1, 1}, 7.5, false, 25},
        {"... and is full a moment later", {1, 1, 1, 1}, 7.8, true, kTarget},
        {"steps ending below the target end after n x 3 s", {1, 2}, 5.9, false, 5},
        {"... on the dot", {1, 2}, 6.0, true, 5},
        {"a falling step from nothing shows nothing", {2, 1}, 1.5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Windows of the case before would still be open, and the check for the item window would
        // then find the old one.
        windows->CloseWindowById(CUIProductionItem::kWindowId);
        windows->CloseWindowById(Gauge::kWindowId);
        StartRun(c.steps);
        EXPECT_EQ(gauge->GetStepPoints(), kStepPoints);
        RunFor(c.seconds);
        EXPECT_EQ(gauge->IsFinished(), c.finished);
        EXPECT_EQ(gauge->GetShownValue(), c.shown);
        EXPECT_EQ(windows->IsWindowOpen(CUIProductionItem::kWindowId), c.finished)
            << "the item window opens with the end of the run, without a single draw";
    }
    Deliver(0x230A, msg::ProductionStartReply(0, std::vector<uint8_t>(100, 1), 250));
    EXPECT_EQ(gauge->GetStepCount(), Gauge::kMaxSteps) << "a count past the body's hundred steps";
}

TEST_F(ProductionWindowsTest, AnActionUsesSeveralStacksAndAFailureCostsPointsThreeStepsLater) {
    // Three flux are needed. Slot 5 gives 2, slot 6 is passed over as it is in use, although it
    // alone would be enough, and slot 7 gives the last 1.
    Put(kFlux, 5, 5, 2);
    Put(kFlux, 6, 6, 4, true);
    HalixItem* last = Put(kFlux, 7, 7, 2);
    // Up and down: the run stays below the target while the penalty comes.
    StartRun({1, 2, 1, 2, 1, 2, 1, 2});
    Deliver(0x230C, msg::ProductionEvent(1, 0));
    // The action's group, 5, stands above the low byte and its number, 1, within it.
    EXPECT_EQ(gauge->GetRedBoxKey(), 5 * 256 + 1);
    // Stops half a second short of the 2 s at which the action window appears; the next 0.6 s
    // carry the run to 2.1.
    RunFor(1.5);
    EXPECT_FALSE(windows->IsWindowOpen(CUIProductionAction::kWindowId));
    RunFor(0.6);
    ASSERT_TRUE(windows->IsWindowOpen(CUIProductionAction::kWindowId)) << "2 s into the event";
    EXPECT_EQ(Text(*CUIProductionAction::Find(windows.get()), CUIProductionAction::kText), "Stir the melt");

    size_t mark = Mark();
    // The second button belongs to the group's second action, which takes salt. The bag has none,
    // so the item's name and a text appear and nothing is sent.
    Click(*gauge, Gauge::kFirstActionButton + 1);
    EXPECT_EQ(LastLine(), "saltT70418") << "no salt at all";
    EXPECT_TRUE(SentSince(mark).empty());

    Click(*gauge, Gauge::kFirstActionButton);
    Click(*gauge, Gauge::kFirstActionButton);
    // Each entry names a stack by type, id, bag and slot, and then the amount to take from it.
    const msg::ActionEntry a{kFlux, 5, kBag, 5, 2}, b{kFlux, 7, kBag, 7, 1};
    auto sent = SentSince(mark, 1);
    ASSERT_EQ(sent.size(), 1u) << "one request until its answer";
    EXPECT_EQ(sent[0], (FakeMessage{0x230D, msg::ActionRequest({a, b})}))
        << "each stack once, in-use skipped";

    // The count claims more entries than the ten the body holds.
    Deliver(0x230D, msg::ActionReply(0, 1000, 200, {a, b}));
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kFlux, 5)), nullptr) << "used to its last";
    EXPECT_EQ(Stack(last), 1);
    EXPECT_EQ(gauge->GetActionResult(), 2);
    // The event came in step 0, so the penalty falls in step 3, which starts 9 s into the run.
    EXPECT_EQ(gauge->GetPenaltyStep(), 3);
    // The run is now at 2.1 + 7.0 = 9.1 s, just inside step 3. Steps 0 to 2 have brought 10 - 5 +
    // 10 = 15, and the penalty is held to that, so the shown value is 0 and not below.
    RunFor(7.0);
    EXPECT_EQ(gauge->GetPenaltyOffset(), gauge->GetCumulative(2)) << "never more than was reached";
    EXPECT_EQ(gauge->GetShownValue(), 0);
    // At 12.1 s step 3 is over and the mark of the lost points goes with it, while the run itself
    // is still going.
    RunFor(3.0);
    EXPECT_EQ(gauge->GetLostPoints(), 0) << "the mark lasts one step";
    EXPECT_FALSE(windows->IsWindowOpen(CUIProductionAction::kWindowId));

    // A verdict that comes after the event's time is over shows no mark past the next frame.
    Deliver(0x230D, msg::ActionReply(0, 1000, 200, {}));
    EXPECT_EQ(gauge->GetActionResult(), 2);
    RunFor(0.1);
    EXPECT_EQ(gauge->GetActionResult(), 0);
}

// Stacks are gathered until the count is covered or ten entries are filled: ten that fall short still go
// out; stacks running out first send nothing.
TEST_F(ProductionWindowsTest, AnActionSendsTenEntriesThatFallShortButNothingWhenTheStacksRunOutFirst) {
    // Opened by hand because OpenInfo always takes the blade recipe, whose action needs only
    // three.
    info->SetRecipe(static_cast<int32_t>(kSpareRecipe));
    Deliver(0x2308, msg::RecipeInfoReply(0, 1000));
    windows->ProcessOpenRequests();
    Deliver(0x230A, msg::ProductionStartReply(0, {1, 2, 1, 2, 1, 2}));
    ASSERT_TRUE(windows->IsWindowOpen(Gauge::kWindowId));
    Deliver(0x230C, msg::ProductionEvent(1, 0));
    // Past the 2 s at which the action window appears, so the button presses below fall within the
    // event.
    RunFor(2.1);
    ASSERT_TRUE(windows->IsWindowOpen(CUIProductionAction::kWindowId));

    // Eleven stacks of one in slots 11 to 21. Even all of them together stay one short of the
    // twelve needed.
    std::vector<msg::ActionEntry> stacks;
    for (uint32_t n = 0; n < 11; ++n)
        stacks.push_back({kFlux, 100 + n, kBag, static_cast<uint8_t>(11 + n), 1});
    // Five stacks fill neither the amount nor the ten entries, so the gathering runs dry and the
    // request is dropped with a text.
    for (size_t n = 0; n < 5; ++n) Put(kFlux, stacks[n].id, stacks[n].slot, 1);
    size_t mark = Mark();
    Click(*gauge, Gauge::kFirstActionButton);
    EXPECT_TRUE(SentSince(mark).empty()) << "five stacks, twelve needed";
    EXPECT_EQ(LastLine(), "fluxT70418");

    // With all eleven in the bag the tenth entry fills the request before the stacks run out. It
    // goes out with 10 of the 12, and the eleventh stack is left alone.
    for (size_t n = 5; n < stacks.size(); ++n) Put(kFlux, stacks[n].id, stacks[n].slot, 1);
    mark = Mark();
    Click(*gauge, Gauge::kFirstActionButton);
    const auto sent = SentSince(mark, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (FakeMessage{0x230D, msg::ActionRequest(std::vector<msg::ActionEntry>(
                                                stacks.begin(), stacks.begin() + 10))}))
        << "the first ten stacks";
}

// The zone lamps stand on the bar's start, its two zone bounds and its end, each moved left by its half in
// whole pixels.
TEST_F(ProductionWindowsTest, TheZoneLampsStandOnTheBarsBoundsLessTheirWholePixelHalf) {
    StartRun({1, 1, 1});
    const CUIControlBase* bar = gauge->GetControl(Gauge::kBar);
    ASSERT_NE(bar, nullptr);
    const int x = bar->m_X, w = bar->m_Width, half = 4;  // of a lamp 9 pixels wide
    // The sum is cut to a whole pixel only after the lamp's half is taken off. On a bar 203 wide
    // at x 50, the second lamp would stand at 0.4 * 203 + 50 - 4 = 127.2, so at 127.
    const int expected[4] = {x - half, static_cast<int>(400000 * 0.000001 * w + x - half),
                             static_cast<int>((400000 + 300000) * 0.000001 * w + x - half), x + w - half};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const CUIControlBase* lamp = gauge->GetControl(Gauge::kFirstLamp + k);
        ASSERT_NE(lamp, nullptr);
        ASSERT_EQ(lamp->m_Width, 9);
        EXPECT_EQ(lamp->m_X, expected[k]);
        // The lamps rest on the bar: their lower edge meets its upper edge.
        EXPECT_EQ(lamp->m_Y, bar->m_Y - lamp->m_Height);
    }
}

TEST_F(ProductionWindowsTest, TheProducedItemEntersTheBagOnceWhicheverComesFirst) {
    const std::string blade = testsupport::GrItemBuilder(kBlade, 900).Inven(kBag).Slot(10).Stack(1).Bytes();
    // The server's result and the end of the gauge may come in either order, and the player may
    // close the gauge before both. In each order the blade must enter the bag exactly once.
    enum class Order { ResultFirst, GaugeFirst, GaugeClosed };
    for (Order order : {Order::ResultFirst, Order::GaugeFirst, Order::GaugeClosed}) {
        SCOPED_TRACE(static_cast<int>(order));
        // The result raises the level to 3, and the effect shows only when the level rises, so
        // each order has to start from 2 again.
        me.SetCraftLevel(2, false);
        StartRun({1, 1, 1});
        if (order == Order::ResultFirst) {
            Deliver(0x230B, msg::ProductionResult(0, 1234, 3, blade));
            EXPECT_EQ(slots.CountItemsOfType(kBlade), 0) << "waits for the end of the gauge";
            // Three steps take 9 s at the most, so the gauge has surely ended by then, whether it
            // filled up or ran out of steps.
            RunFor(9.1);
        } else if (order == Order::GaugeFirst) {
            RunFor(9.1);
            EXPECT_TRUE(windows->IsWindowOpen(CUIProductionItem::kWindowId));
            Deliver(0x230B, msg::ProductionResult(0, 1234, 3, blade));
        } else {
            // With the gauge gone there is no end to wait for, and the result has to hand over the
            // item at once.
            windows->CloseWindowById(Gauge::kWindowId);
            Deliver(0x230B, msg::ProductionResult(0, 1234, 3, blade));
        }
        EXPECT_EQ(slots.CountItemsOfType(kBlade), 1);
        EXPECT_EQ(me.GetCraftLevel(), 3);
        EXPECT_EQ(me.GetCraftExp(), 1234);
        windows->ProcessOpenRequests();
        EXPECT_TRUE(windows->IsWindowOpen(CUIProductEffect::kWindowId)) << "the level rose";
        windows->CloseWindowById(CUIProductEffect::kWindowId);
        // Closing the gauge early opens no item window, so that order has no button to press.
        if (order != Order::GaugeClosed) {
            const size_t mark = Mark();
            Click(*CUIProductionItem::Find(windows.get()), CUIProductionItem::kOk);
            const auto sent = SentSince(mark, 2);
            ASSERT_EQ(sent.size(), 2u);
            EXPECT_EQ(sent[1], (FakeMessage{0x2308, msg::Le32(kBladeRecipe)})) << "the recipe again";
            EXPECT_FALSE(windows->IsWindowOpen(Gauge::kWindowId));
            EXPECT_FALSE(windows->IsWindowOpen(CUIProductionItem::kWindowId));
        }
        // Counted again after the button, because confirming the item window must not add the
        // blade a second time.
        EXPECT_EQ(slots.CountItemsOfType(kBlade), 1);
        // Empties the bag of blades, so the next order counts from 0.
        slots.DeleteSlotItem(slots.FindItemByType(kBlade), __LINE__, __FILE__, "test");
    }
}

TEST_F(ProductionWindowsTest, AStatBlockReachesThePlayerAndAShortOneReadsAsZero) {
    me.SetMaxHP(500);
    me.SetHP(500);
    // The last argument cuts the block to 49 bytes, one short of its full length.
    Deliver(0x2318, msg::StatBlock(17, 300, 120, 49));
    EXPECT_EQ(me.GetMaxHP(), 300) << "a short block is applied, its last byte zero";
    // The short block has already lowered the maximum, so the values are raised again for the full
    // block to have something to change.
    me.SetMaxHP(500);
    me.SetHP(500);
    Deliver(0x2318, msg::StatBlock(17, 300, 120));
    EXPECT_EQ(me.GetMaxHP(), 300);
    EXPECT_EQ(me.GetHP(), 300) << "lowered to the new maximum";
    EXPECT_EQ(me.GetMaxMP(), 120);
    ASSERT_NE(me.GetStats(), nullptr);
    EXPECT_EQ(me.GetStats()->m_A[0], 17);
}

// The gathering craft the server confirms; a granted gathering plays the picking sound of the node's kind
// until the end report's answer, which counts one use on the gathering tools (slots 18 to 22) when the
// targeted node is of the player's gathering craft. Production tools and tools without a use limit are left
// alone, and a refused start (its target cleared) counts nothing when its stop request is answered.
TEST_F(ProductionWindowsTest, AGatheringPlaysItsPickingSoundAndCountsTheGatheringToolsUses) {
    // Installs the real targeting for this test only. The member's initializer notes the previous
    // service before the constructor body replaces it, and the destructor puts it back even when a
    // failed assertion leaves the test early.
    struct ProgramTargeting {
        TargetingServices* previous = Services().InstalledTargeting();
        ProgramTargeting() { Services().SetTargeting(&TargetingServicesImpl::Instance()); }
        ~ProgramTargeting() { Services().SetTargeting(previous); }
    } targeting;
    // A node of a gathering kind outside 1-4 still starts, with the mineral sound.
    constexpr uint32_t kMineNode = 0x4C0002, kHerbNode = 0x4C0003, kOddNode = 0x4C0004;
    // The value under 129 is the tool's use limit. The plain tool has none and must stay uncounted
    // although it lies in a gathering slot.
    constexpr uint32_t kPick = 0x300001, kPlain = 0x300002;
    CEntityScriptTable nodes{"nodata"};
    // The kinds differ from the player's gathering craft in two of three nodes: only the mine
    // node, kind 2, matches the craft confirmed below.
    for (auto [type, kind] : {std::pair{kMineNode, 2}, std::pair{kHerbNode, 3}, std::pair{kOddNode, 7}}) {
        auto script = std::make_unique<CraftResourceScript>();
        script->m_Ints300[0] = kind;
        nodes.RegisterScript(type, std::move(script));
    }
    EntityTemplateDb::SetScriptTable(&nodes);
    kit.AddScript(kPick, 200, {{129, 5}}, "pick");
    kit.AddScript(kPlain, 200, {}, "plain");
    // Slots 18 and 22 are the two ends of the gathering range. Slot 23 lies one past it, so the
    // same pick there shows that the bound holds.
    HalixItem* tools[] = {kit.Put(slots, kPick, 1, 0, 18), kit.Put(slots, kPick, 2, 0, 22)};
    HalixItem* production = kit.Put(slots, kPick, 3, 0, 23);
    HalixItem* plain = kit.Put(slots, kPlain, 4, 0, 19);

    // The first byte is the result and the second the gathering craft, here 2.
    Deliver(0x230E, std::string{'\0', '\2'});
    EXPECT_EQ(me.GetGatheringType(), 2);
    EXPECT_EQ(me.GetGatheringFlag(), 1);
    EXPECT_EQ(me.GetGatheringState(), 1);
    // The uses are running totals. The first mine node makes 1, the herb node of kind 3 adds none,
    // the second mine node makes 2, and the odd node of kind 7 plays the mineral sound but adds
    // none.
    const struct {
        uint32_t node;
        const char* sound;
        int32_t uses;  // afterwards
    } runs[] = {{kMineNode, "mineral_picking.wav", 1},
                {kHerbNode, "grass_picking.wav", 1},
                {kMineNode, "mineral_picking.wav", 2},
                {kOddNode, "mineral_picking.wav", 2}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.sound);
        me.SetGatheringObject(HalixID2(run.node, 9));
        Services().Targeting().SetTarget(&me, HalixID2(run.node, 9));
        sound->sounds.clear();
        sound->stoppedChannels.clear();
        Deliver(0x2302, std::string(1, '\0'));
        EXPECT_EQ(me.GetGatheringPhase(), 2);
        ASSERT_EQ(sound->sounds, std::vector<std::string>{run.sound});
        // Read while the gathering runs, since the end report sets it back to -1.
        const int channel = me.GetGatheringSoundChannel();
        EXPECT_GE(channel, 0);
        Deliver(0x2303, msg::GatheringEnd(0, 90));
        EXPECT_EQ(sound->stoppedChannels, std::vector<int>{channel});
        EXPECT_EQ(me.GetGatheringSoundChannel(), -1);
        for (HalixItem* tool : tools) EXPECT_EQ(tool->GetOption(84), run.uses);
    }
    EXPECT_EQ(production->GetOption(84), 0);
    EXPECT_EQ(plain->GetOption(84), 0);
    // A refused end report counts nothing.
    Deliver(0x2302, std::string(1, '\0'));
    // The target is still the odd node here, which would count nothing in any case; the total
    // stays at the 2 reached above.
    Deliver(0x2303, msg::GatheringEnd(7, 90));
    EXPECT_EQ(tools[0]->GetOption(84), 2);
    // Nor does a granted answer to the stop request of a refused start.
    Services().Targeting().SetTarget(&me, HalixID2(kMineNode, 9));
    Deliver(0x2302, std::string(1, '\7'));
    EXPECT_EQ(me.GetGatheringPhase(), 6);
    Deliver(0x2303, msg::GatheringEnd(0, 95));
    EXPECT_EQ(tools[0]->GetOption(84), 2);
    EXPECT_EQ(tools[1]->GetOption(84), 2);
    // A cut end report applies nothing, but the gathering it ends stops: no picking sound loops on.
    Deliver(0x2302, std::string(1, '\0'));
    const int picking = me.GetGatheringSoundChannel();
    ASSERT_GE(picking, 0);
    sound->stoppedChannels.clear();
    // The body is one byte long and lacks the gathering value, yet its arrival has to stop the
    // sound and end the phase.
    Deliver(0x2303, std::string(1, '\0'));
    EXPECT_EQ(sound->stoppedChannels, std::vector<int>{picking});
    EXPECT_EQ(me.GetGatheringSoundChannel(), -1);
    EXPECT_EQ(me.GetGatheringPhase(), 5);
    EXPECT_EQ(tools[0]->GetOption(84), 2);
    // A gathering craft of 0 takes away the flag and the state that the craft of 2 had set.
    Deliver(0x230E, std::string(2, '\0'));
    EXPECT_EQ(me.GetGatheringFlag(), 0);
    EXPECT_EQ(me.GetGatheringState(), 0);
    // The table is a local of this test, so the global pointer to it must be cleared before it
    // goes out of scope.
    EntityTemplateDb::SetScriptTable(nullptr);
}

// Another player's gathering and crafting: a player's type word takes the state of the gathering kind (any
// other kind stops); a type word of another entity kind changes nothing.
TEST_F(ProductionWindowsTest, AnotherPlayersGatheringTakesTheStateOfItsKind) {
    // The router works on this pool, which is declared first so that it outlives the router.
    EntityMessagePool messages;
    CEntityMessageRouter router{messages};
    DeliverEntityMessagesToScene(router);
    CPlayer other;
    const HalixID2 key(interactiontest::kPlayerType, 88);
    D3DXVECTOR3 pos(1100, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
    other.Setup(&key, "Other", &pos, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&other);
    // The cases run on one player and the order matters. The second, with another entity's type
    // word, expects the state left by the first, so nothing may have changed. The kind is added to
    // 0x150000, while 9 is no gathering kind and leads back to the state the player was set up
    // with.
    const struct {
        uint32_t type;
        uint8_t kind;
        uint32_t state;  // afterwards
    } cases[] = {{interactiontest::kPlayerType, 3, 0x150003},
                 {0x40100, 1, 0x150003},
                 {interactiontest::kPlayerType, 9, 0x60006},
                 {interactiontest::kPlayerType, 1, 0x150001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The type word and the number 88 together name the player, and the last byte is the kind.
        Deliver(0x2304, msg::Le32(c.type) + msg::Le32(88) + std::string(1, static_cast<char>(c.kind)));
        // The state asked for is compared, because no frame runs in between to make it the current
        // one.
        EXPECT_EQ(other.GetNextState(), StateID(c.state));
    }
    // Its crafting starts and ends the same way.
    Deliver(0x2316, msg::Le32(interactiontest::kPlayerType) + msg::Le32(88));
    EXPECT_EQ(other.GetNextState(), StateID(0x150005));
    Deliver(0x2317, msg::Le32(interactiontest::kPlayerType) + msg::Le32(88));
    EXPECT_EQ(other.GetNextState(), StateID(0x60006));
    // The graph holds the address of a local object, so it has to let go of it before the test
    // returns.
    world.graph.RemoveEntity(&other);
}

// The production type answer: byte 1 the craft type, the i16 at 2 the gathering value, without the
// level-up effect; a refusal changes neither.
TEST_F(ProductionWindowsTest, TheProductionTypeAnswerSetsTheTypeAndTheGatheringValue) {
    testsupport::AddText(texts, 6407, "Smith");
    for (int id : {6431, 2807, 6479}) testsupport::AddText(texts, id, "T" + std::to_string(id));
    // Begins below the first grade at 100, so the jump to 300 passes both grade bounds and the
    // missing effect means something.
    me.SetCollectLevel(40, false);
    struct Case {
        std::string body;
        int32_t type, value;  // afterwards
        const char* line;
    };
    // The value has its low byte first: 0x2C, 0x01 is 0x012C = 300. The second answer is refused
    // and its type 5 and value 16 are ignored, so 3 and 300 remain from the first. The third
    // clears the type to 0 and lowers the value to 5.
    const Case cases[] = {
        {std::string{'\0', '\3', '\x2C', '\x01'}, 3, 300, "SmithT6431"},
        {std::string{'\3', '\5', '\x10', '\0'}, 3, 300, "T6479"},
        {std::string{'\0', '\0', '\x05', '\0'}, 0, 5, "T2807"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        windows->CloseWindowById(CUIProductEffect::kWindowId);
        Deliver(0x2301, c.body);
        windows->ProcessOpenRequests();
        EXPECT_EQ(me.GetCraftType(), c.type);
        EXPECT_EQ(me.GetCollectLevel(), c.value);
        EXPECT_EQ(LastLine(), c.line);
        EXPECT_FALSE(windows->IsWindowOpen(CUIProductEffect::kWindowId))
            << "the value rose without the effect";
    }
}

// The gathering value the server reports is the player's collecting level; a grade gained on the way
// shows the collecting effect. The windows read the values through the installed links.
TEST_F(ProductionWindowsTest, TheGatheringValueRaisesTheCollectingLevelAndTheLinksReadIt) {
    me.SetGatheringType(2);
    struct Case {
        uint8_t result;
        int16_t value;
        int32_t level;  // afterwards
        bool effect;
    };
    // A value of 90 lies below the 100 where grade 2 begins, and 120 passes it, so the effect
    // shows. The step to 150 stays within the grade, and the refused report leaves 150 although
    // its 400 would pass the next bound.
    const Case cases[] = {
        {0, 90, 90, false}, {0, 120, 120, true}, {0, 150, 150, false}, {7, 400, 150, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // An effect left open by the case before would otherwise count as this one's.
        windows->CloseWindowById(CUIProductEffect::kWindowId);
        Deliver(0x2303, msg::GatheringEnd(c.result, c.value));
        windows->ProcessOpenRequests();
        EXPECT_EQ(me.GetCollectLevel(), c.level);
        EXPECT_EQ(windows->IsWindowOpen(CUIProductEffect::kWindowId), c.effect);
    }
    const CharacterCollectState collect = GetCharacterWindowLinks().collectState();
    EXPECT_EQ(collect.type, 2);
    EXPECT_EQ(collect.points, 150);
    // The character window also writes through the links, and the grade it sets has to reach the
    // player.
    GetCharacterWindowLinks().setCollectGrade(2);
    EXPECT_EQ(me.GetCollectGrade(), 2);
    const ItemCraftValues values = GetItemSlotHooks().playerCraft();
    EXPECT_EQ(values.collectingClass, 2);
    EXPECT_EQ(values.collectingLevel, 150);
    EXPECT_EQ(values.craftingClass, 5);
    EXPECT_EQ(values.craftingLevel, 2);
    // Read from the table written in SetUp, which has rows for grades 2 and 3 alone.
    EXPECT_EQ(GetItemTooltipHooks().craftGradeRank(3), 300);
    EXPECT_EQ(GetItemTooltipHooks().craftGradeRank(6), -1) << "a grade the table lacks";
    int32_t kind = 0, grade = 0;
    // The link answers through its two output values: the craft type as the kind and the craft
    // level as the grade, both as SetUp gave them to the player.
    ASSERT_TRUE(GetItemUseLinks().production(&kind, &grade));
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(grade, 2);
}

}  // namespace
