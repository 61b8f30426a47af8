// The siege-building menu (window 173) as the client installs it: the interaction with a siege building
// opens the menu its kind calls for, only in the local test mode, and its entries change the castle model.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "InteractionWiringReset.h"
#include "core/CVariableManagerClass.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityPursuitHooks.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemTextsKit.h"
#include "shell/CompositionRoot.h"
#include "support/SiegeTestWorld.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/siege/CNpcFloatMenu.h"
#include "windows/siege/SiegeDataFiles.h"

namespace npcfloatmenu {
namespace {

using namespace testsupport::siege;

// Builds the castle model first, then the program's window classes, then the window manager that
// creates the menu from them. Tests call the installed interaction hook through Interact, choose
// entries through Click, and check the castle model afterwards.
class NpcFloatMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSiegeBuildingTreeTable();
        // Registers a building tree with one entry per status. The entries differ in status alone,
        // which is enough for a door to have stages to move through, here 4, 5 and 7.
        auto tree = [this](uint32_t type, std::vector<uint32_t> statuses) {
            auto t = std::make_unique<CSiegeBuildingTree>(type);
            for (uint32_t s : statuses) t->AddEntry({s, 0, "model", "", "", ""});
            trees.AddTree(type, std::move(t));
        };
        tree(kDoor1, {4, 5, 7});
        tree(kTower, {0, 1});
        castles = std::make_unique<CSiegeCastleMgr>(&scripts.Table());
        castles->SetCalculateHelper(std::make_unique<FlatSiegeCalculator>(true, 100.0f));
        castles->SetEventProcessor(std::make_unique<RecordingSiegeEvents>(&log));
        castles->AddLayout(1, SmallKeepLayout());
        // The castle site. The slot test updates visibility from this same point, so the castle it
        // creates there is at distance zero.
        ASSERT_TRUE(castles->AddCastleBinder(kBinder, D3DXVECTOR3(10000, 0, 20000), D3DXVECTOR3(0, 0, 0)));
        // The instance is a member of this fixture, so TearDown has to unset the global pointer
        // before the member is destroyed.
        CVariableManagerClass::SetInstance(&variables);
        CUIWindowMgr::ClearWindowClasses();
        GetItemSlotHooks() = ItemSlotHooks{};
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        // Created after the wiring, because the manager makes its windows from the classes
        // registered by then. The menu pointer is looked up in this manager and is of no use once
        // the manager is reset.
        windows = std::make_unique<CUIWindowMgr>();
        menu = CNpcFloatMenu::Find();
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        windows.reset();
        interactiontest::ResetInteractionWiring();
        CVariableManagerClass::SetInstance(nullptr);
        ClearSiegeBuildingTreeTable();
    }
    // The local player's interaction with the building, as the pursuit reaches it.
    bool Interact(uint32_t type, uint32_t id) {
        // Replaces the building of the previous call, which is destroyed here. The result is false
        // when no siege hook is installed, and otherwise whatever the hook answers.
        building = std::make_unique<NetEntityClass2>();
        const HalixID2 key(type, id);
        const D3DXVECTOR3 at(0, 0, 0), one(1, 1, 1);
        building->Setup(&key, "building", &at, &at, &one, 0, StateID(0x60006));
        const auto& open = GetNetEntityPursuitHooks().openSiegeMenu;
        return open && open(building.get());
    }
    // A press and release on the entry at the position.
    bool Click(size_t entry) {
        // A missing entry gives false before any input is faked. Otherwise press and release go
        // straight to the menu, not through the window manager, and the result is that of the
        // release.
        const CUIButton* b = menu->GetEntryButton(entry);
        if (!b) return false;
        env.MoveMouse(b->m_X + b->m_Width / 2, b->m_Y + b->m_Height / 2);
        env.input.m_LeftButton = 1;
        menu->OnLButtonDown();
        env.input.m_LeftButton = 0;
        return menu->OnLButtonUp();
    }
    bool Open() const { return windows->IsWindowOpen(CNpcFloatMenu::kWindowId); }

    uitest::UiEnv env;
    itemtest::ScopedTexts texts{5614, 5615, 5616};
    SiegeScripts scripts;
    CSiegeBuildingTreeMgr trees;
    std::vector<std::string> log;
    std::unique_ptr<CSiegeCastleMgr> castles;
    CVariableManagerClass variables;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<NetEntityClass2> building;
    CNpcFloatMenu* menu = nullptr;
};

TEST_F(NpcFloatMenuTest, TheCastleSiteMenuOpensOnlyInTheLocalModeAndItsEntryOpensTheCastle) {
    // The hook reports the interaction as handled even though local mode is off, so the closed
    // window and the empty entry list are what show the refusal.
    ASSERT_TRUE(Interact(kBinder, 0xC0050005));
    EXPECT_FALSE(Open());
    EXPECT_EQ(menu->GetEntryCount(), 0u);

    variables.SetFloat("LOCALMODE", 1.0f);
    // The menu takes its position from the mouse at the moment of opening, hence the 300 expected
    // below.
    env.MoveMouse(300, 200);
    ASSERT_TRUE(Interact(kBinder, 0xC0050005));
    ASSERT_TRUE(Open());
    ASSERT_EQ(menu->GetEntryCount(), 3u);
    EXPECT_EQ(menu->GetEntryText(1), "Fortress");
    EXPECT_EQ(menu->GetEntryId(2), CNpcFloatMenu::kCastle);
    EXPECT_EQ(menu->m_X, 300);
    EXPECT_EQ(menu->m_Height, 3 * 19) << "three entries of 92 x 19";
    EXPECT_EQ(menu->m_Width, 92);

    // A press beside the entries is swallowed; its release chooses nothing.
    env.MoveMouse(10, 10);
    env.input.m_LeftButton = 1;
    EXPECT_TRUE(menu->OnLButtonDown());
    env.input.m_LeftButton = 0;
    EXPECT_FALSE(menu->OnLButtonUp());
    EXPECT_TRUE(Open());

    // Entry 1 is the fortress, which becomes castle type 2 under id 5, the number the site's id
    // 0xC0050005 ends in.
    EXPECT_TRUE(Click(1));
    EXPECT_FALSE(Open());
    ASSERT_NE(castles->FindCastle(5), nullptr);
    EXPECT_EQ(castles->FindCastle(5)->GetCastleType(), 2u) << "the fortress";

    // The attackers' site offers its one castle.
    ASSERT_TRUE(Interact(kAttackBinder, 0xC0060006));
    // The entries are replaced, not appended: one is left where the previous menu had three.
    ASSERT_EQ(menu->GetEntryCount(), 1u);
    EXPECT_EQ(menu->GetEntryText(0), "AttackerCastle");
}

TEST_F(NpcFloatMenuTest, ASlotOffersItsAddOnBuildingsAndADoorGoesToItsNextStage) {
    variables.SetFloat("LOCALMODE", 1.0f);
    // SetUp empties this table, so this is its one record and the slot offers exactly one
    // candidate, the tower.
    AddSiegeBuildingTreeRecord(1, kTower, 0, 0);
    CSiegeCastle* castle = castles->CreateCastle(5, 1);
    ASSERT_NE(castle, nullptr);
    castles->UpdateVisibility(D3DXVECTOR3(10000, 0, 20000));

    ASSERT_TRUE(Interact(kSlot1, 0xC0650501));
    ASSERT_EQ(menu->GetEntryCount(), 1u);
    EXPECT_EQ(menu->GetEntryId(0), CNpcFloatMenu::kFirstCandidate);
    EXPECT_EQ(menu->m_Width, 200);
    EXPECT_TRUE(Click(0));
    SiegeBuildingRecord record;
    ASSERT_TRUE(castle->GetSubBuildingInfo(1, &record));
    EXPECT_EQ(record.key.m_Type, kTower);

    ASSERT_TRUE(castle->GetDoorInfo(1, &record));
    // Saved because the same record is filled again after the click.
    const uint32_t before = record.status;
    ASSERT_TRUE(Interact(kDoor1, 0xC0100501));
    ASSERT_EQ(menu->GetEntryCount(), 3u);
    EXPECT_EQ(menu->GetEntryText(2), "T5616");
    EXPECT_TRUE(Click(2));
    ASSERT_TRUE(castle->GetDoorInfo(1, &record));
    // Asks just for a later stage, not a particular status number.
    EXPECT_GT(record.status, before);
    EXPECT_FALSE(Open());
    // Choosing an entry closes the menu, so the door has to be interacted with again before its
    // first entry, the removal, can be clicked.
    ASSERT_TRUE(Interact(kDoor1, 0xC0100501));
    EXPECT_TRUE(Click(0));
    EXPECT_FALSE(castle->GetDoorInfo(1, &record)) << "removed";
}

}  // namespace
}  // namespace npcfloatmenu
