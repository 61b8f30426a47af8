/*
 * Drives a game frame's mouse handlers over a flat test world and checks what presses, releases,
 * wheel turns and per-frame updates do to the local player, the camera and the targeting. The
 * fixture's picker hooks answer with whatever Hover last stored, so a test chooses the thing under
 * the cursor instead of computing a screen position. A click passes from Hover through the frame's
 * button handlers to the fake targeting service and the player's move target, and the tests read
 * their results there. Derived fixtures swap in a full CPlayer standing in a war zone, or register
 * a window class before the frame builds its windows. Many switches, hooks and tables are
 * process-wide, so each fixture puts back what it replaced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ClientGlobals.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "fixtures/RegionFileWriter.h"
#include "item/ItemSlotHooks.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/NetMessageBoxes.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/BasicActionWiring.h"
#include "shell/CUserCtrlManager.h"
#include "shell/GameDocFrameClass.h"
#include "shell/TargetingServicesImpl.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/PageAttributes.h"
#include "support/RecordingServices.h"
#include "support/SyncedDelivery.h"
#include "support/TempDir.h"
#include "support/TextTables.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "ui/CIconBase.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIGameWindow.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "windows/InteractionWiringReset.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/quest/CTutorialMgr.h"
#include "windows/skill/CBasicAction.h"
#include "world/CRegionAttrMap.h"
#include "world/CameraMouseLook.h"
#include "world/HCamera.h"
#include "world/RegionSystem.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {

using testsupport::FlatEntityWorld;
using testsupport::FlatWorldEntity;

// The upper 16 bits of a type hold the entity's kind and the lower 16 a number within it: 4u << 16
// is 0x40000, for which GetKind gives 4.
constexpr uint32_t kMousePlayerType = 3u << 16;
constexpr uint32_t kNpcType = 5u << 16;
constexpr uint32_t kMonsterType = 4u << 16;
constexpr uint32_t kGroundItemType = 11u << 16;

// The targeting neighbour: each entity's current target, as the real targeting keeps it.
class MouseTargeting final : public testsupport::FakeTargeting {
public:
    // An entity without an entry has the default id as its target, which is the value tests
    // compare with to mean "no target".
    HalixID2 GetTarget(const NetEntityClass2* entity) override {
        auto it = targets.find(entity);
        return it == targets.end() ? HalixID2() : it->second;
    }
    // SetTarget, ChangeTarget and SelectTargetChecked all store the target but count separately,
    // so a test can tell which of the three routes a click took even when the resulting target is
    // the same.
    void SetTarget(NetEntityClass2* entity, const HalixID2& id) override {
        targets[entity] = id;
        ++sets;
    }
    void ChangeTarget(NetEntityClass2* entity, NetEntityClass2* target) override {
        targets[entity] = target->GetID();
        ++changes;
    }
    // Erasing the entry makes GetTarget fall back to the default id. No counter changes, so a test
    // sees a clear only through the target.
    void ClearTargets(NetEntityClass2* entity) override { targets.erase(entity); }
    void SelectTargetChecked(NetEntityClass2* entity, NetEntityClass2* target) override {
        targets[entity] = target->GetID();
        ++checkedSelections;
    }
    // Keeps each marker with its refused flag, in click order, so a test can check both that a
    // click reached the ground step and how it was judged there.
    void ShowGroundMarker(NetEntityClass2*, const D3DXVECTOR3& point, bool refused) override {
        markers.push_back({point, refused});
    }
    HalixID2 GetMarkTarget(const NetEntityClass2*) override { return mark; }
    double GetAttackRequestTime(const NetEntityClass2*) override { return attackRequestTime; }

    std::map<const NetEntityClass2*, HalixID2> targets;
    std::vector<std::pair<D3DXVECTOR3, bool>> markers;
    int sets = 0;
    int changes = 0;
    int checkedSelections = 0;
    // The last attack request's target and time.
    HalixID2 mark;
    // Far in the past, so that no attack counts as recent until a test sets a time.
    double attackRequestTime = -1.0e9;
};

// A game frame over a flat world, the mouse handler, the camera and a picker that
// answers what the test puts under the cursor.
class GameFrameMouseTest : public ::testing::Test {
protected:
    // The order matters: window classes are registered and the world and its local player are in
    // place before the frame is built, and the picker hooks are set after it.
    void SetUp() override {
        // Windows installed by an earlier client manager (the chat windows would take the chat slot).
        CUIWindowMgr::ClearWindowClasses();
        // Virtual, so a derived fixture can add its classes after the clearing and before the
        // frame's window manager looks for them.
        RegisterWindowClasses();
        CUIWindowMgr::Hooks() = {};
        NetMessageBoxes::Recorder().Reset();
        // The frame is built as for the world: without a connection nothing is sent.
        world.variables.SetString("LOCALMODE", "0");
        player = world.Add(kMousePlayerType, 1, D3DXVECTOR3(1000, FlatEntityWorld::kGround, 1000));
        world.SetLocalPlayer(player);
        frame.emplace(3);
        // Copied only after the frame exists, because building the frame is what fills this input.
        // A copy taken earlier would restore the wrong state in TearDown.
        m_SavedLook = CameraMouseLook::Input();
        // Returning false means the cursor hits nothing at all and leaves both outputs untouched.
        // Returning true with a default entity id means bare ground was hit at the given point.
        GameDocFrameClass::MouseHooks().pickUnderCursor = [this](HalixID2* entity, D3DXVECTOR3* ground) {
            if (!underCursor) return false;
            *entity = pickedEntity;
            *ground = pickedGround;
            return true;
        };
        // The pick without a ground point answers from the same stored values, so the two hooks
        // cannot disagree within a test.
        GameDocFrameClass::MouseHooks().pickEntityUnderCursor = [this] {
            return underCursor ? pickedEntity : HalixID2();
        };
    }
    void TearDown() override {
        // The frame goes first, while the world, camera, mouse handler and control manager it
        // works on are all still there.
        frame.reset();
        // The hooks are process-wide, and their lambdas capture this fixture or locals of a test
        // body. Left in place, they would be called in the next test with dangling references.
        GameDocFrameClass::MouseHooks() = GameFrameMouseHooks{};
        // Back to what the game frame installed, not empty: later tests of this process check the wiring.
        CameraMouseLook::Input() = m_SavedLook;
    }
    CameraMouseLookInput m_SavedLook;
    // The window classes a test wants the frame's window manager to build.
    virtual void RegisterWindowClasses() {}
    // The pick stays as set until the next Hover, or until a test clears underCursor, so one Hover
    // can serve several presses.
    void Hover(const HalixID2& entity, const D3DXVECTOR3& ground = D3DXVECTOR3(0, 0, 0)) {
        underCursor = true;
        pickedEntity = entity;
        pickedGround = ground;
    }
    // A default entity id with a point is a ground click. An entity id alone is a click on that
    // entity, with the ground point left at the origin.
    void Click(const HalixID2& entity, const D3DXVECTOR3& ground = D3DXVECTOR3(0, 0, 0)) {
        Hover(entity, ground);
        frame->OnLButtonDown();
        frame->OnLButtonUp();
    }

    // The frame is given none of these objects, yet its handlers act on the camera, the mouse
    // handler and the control manager. They have to exist whenever a handler runs.
    FlatEntityWorld world;
    testsupport::RecordingChat chat;
    MouseTargeting targeting;
    CUserCtrlManager control;
    CMouseHandler mouse{nullptr};
    HCamera camera{HalixID2(0x10000, 9), nullptr};
    FlatWorldEntity* player = nullptr;
    // Optional so that it can be built late in SetUp, once the world is ready, and destroyed early
    // in TearDown.
    std::optional<GameDocFrameClass> frame;
    bool underCursor = false;
    HalixID2 pickedEntity;
    D3DXVECTOR3 pickedGround{0, 0, 0};
};

TEST_F(GameFrameMouseTest, AGroundClickWalksThePlayerThereAndDropsItsTarget) {
    FlatWorldEntity* monster = world.Add(kMonsterType, 7, D3DXVECTOR3(1500, FlatEntityWorld::kGround, 1000));
    // Gives the player a target beforehand, so the check for the default id shows that the click
    // cleared it and not that there never was one.
    targeting.targets[player] = monster->GetID();
    const D3DXVECTOR3 goal(1600, FlatEntityWorld::kGround, 1400);
    Click(HalixID2(), goal);
    EXPECT_EQ(player->GetMoveTarget(), goal);
    EXPECT_EQ(player->GetMoveMode(), 1);
    EXPECT_EQ(targeting.GetTarget(player), HalixID2());

    // The player then walks toward it frame by frame.
    const float before = std::hypot(goal.x - 1000.0f, goal.z - 1000.0f);
    // The walk starts about 721 units from the goal (600 along x, 400 along z). Ten frames only
    // have to shorten that, so the test does not depend on a walking speed.
    for (int i = 0; i < 10; ++i) {
        world.clock.Advance(FlatEntityWorld::kFrameStep);
        world.system.GetElapsedTime();
        world.graph.Update();
    }
    const D3DXVECTOR3 at = player->GetScenePosition();
    EXPECT_LT(std::hypot(goal.x - at.x, goal.z - at.z), before);
}

// Each block sets up one obstacle, clicks, checks that the move target is still the starting one,
// and lifts the obstacle again. The blocks share one player, so an obstacle left in place would
// hide whether the next one works.
TEST_F(GameFrameMouseTest, ClicksThatMustNotMoveThePlayer) {
    const D3DXVECTOR3 start = player->GetMoveTarget();
    const D3DXVECTOR3 goal(1600, FlatEntityWorld::kGround, 1400);

    // The UI took the press.
    mouse.SetUITookMouse(true);
    frame->OnLButtonDown();
    // (the frame clears the flag before offering the press, so a window must set it again: here none
    // does, and the press reaches the world)
    Hover(HalixID2(), goal);
    // Hover has stored a pick, but with this flag off the picker reports a miss. The flag stays
    // off through the steering-mode presses below.
    underCursor = false;
    frame->OnLButtonDown();
    EXPECT_EQ(player->GetMoveTarget(), start) << "nothing under the cursor";

    // Steering mode with the empty-ground switch off: an empty pick ends the press, and the press
    // turns the camera.
    control.SetKeyControl(true);
    control.m_Bytes[CUserCtrlManager::kEmptyGroundActs] = 0;
    frame->OnLButtonDown();
    EXPECT_EQ(player->GetMoveTarget(), start);
    EXPECT_EQ(camera.m_bMouseLook, 1);
    // The release has to end the turn as well, or the camera would keep mouse look into the
    // following blocks.
    frame->OnLButtonUp();
    EXPECT_EQ(camera.m_bMouseLook, 0);
    // The empty-ground switch stays at 0 from here on. That is harmless, since outside steering
    // mode a ground press walks whatever the switch says.
    control.SetKeyControl(false);

    // The left-press-acts switch off.
    control.m_Bytes[CUserCtrlManager::kLeftPressActs] = 0;
    Click(HalixID2(), goal);
    EXPECT_EQ(player->GetMoveTarget(), start);
    control.m_Bytes[CUserCtrlManager::kLeftPressActs] = 1;

    // A locked state group and a network error.
    player->Enter(0x120001);
    Click(HalixID2(), goal);
    EXPECT_EQ(player->GetMoveTarget(), start);
    // Returns the player to the state in which clicks are accepted, so that the next refusal can
    // only come from the network error.
    player->Enter(0x60006);
    NetMessageBoxes::Recorder().ShowNetworkError(HalixID2(), 0);
    Click(HalixID2(), goal);
    EXPECT_EQ(player->GetMoveTarget(), start);
    NetMessageBoxes::Recorder().Reset();
    // The tutorial's pause holds the world.
    frame->CreateTutorial();
    frame->GetTutorial()->SetPaused(true);
    Click(HalixID2(), goal);
    EXPECT_EQ(player->GetMoveTarget(), start);
    frame->DeleteTutorial();

    // The same click with every obstacle lifted does walk. This shows that the refusals above came
    // from the obstacles and not from a goal the player could never reach.
    Click(HalixID2(), goal);
    EXPECT_EQ(player->GetMoveTarget(), goal);
}

TEST_F(GameFrameMouseTest, EveryGroundClickShowsTheMarkerARefusedOneWithoutMoving) {
    // Cell (20, 20) of the page may not be walked on.
    TerrainPageSlot* slot = world.ground.terrain.FindPage(0, 0);
    TerrainPage* page = slot ? slot->m_pPage : nullptr;
    // Without the page there is nowhere to load the blocked cell into, and the forbidden click
    // below would prove nothing.
    ASSERT_NE(page, nullptr);
    std::vector<uint8_t> cells(512 * 512, 0);
    // One byte per cell in a 512 by 512 grid: index 20 + 512 * 20 = 10260. Both coordinates are
    // 20, so it is the same cell whichever axis is the row. The forbidden point at 2050, 2050
    // falls into it.
    cells[20 + 512 * 20] = 1;
    ASSERT_TRUE(testsupport::LoadPageAttributes(*page, cells));
    const D3DXVECTOR3 walkable(1600, FlatEntityWorld::kGround, 1400);
    const D3DXVECTOR3 forbidden(2050, FlatEntityWorld::kGround, 2050);

    // A click the frame stops before the ground shows nothing.
    player->Enter(0x120001);
    Click(HalixID2(), walkable);
    EXPECT_TRUE(targeting.markers.empty());
    player->Enter(0x60006);

    Click(HalixID2(), walkable);
    ASSERT_EQ(targeting.markers.size(), 1u);
    EXPECT_EQ(targeting.markers[0].first, walkable);
    EXPECT_FALSE(targeting.markers[0].second);
    EXPECT_EQ(player->GetMoveTarget(), walkable);

    Click(HalixID2(), forbidden);
    ASSERT_EQ(targeting.markers.size(), 2u);
    EXPECT_EQ(targeting.markers[1].first, forbidden);
    EXPECT_TRUE(targeting.markers[1].second) << "the refused marker at the refused point";
    // The target is still the one from the accepted click before it: a refusal neither clears nor
    // replaces a walk already ordered.
    EXPECT_EQ(player->GetMoveTarget(), walkable) << "the player does not move";
}

// The status is read from the m_Level field of the other entity's stats. Only the value 2 on an
// entity of kind 3 blocks the selection; the monster row with the same value shows that other
// kinds are not affected.
TEST_F(GameFrameMouseTest, APlayerWhoseStatusByteIsTwoIsNeverSelected) {
    const struct {
        uint32_t type;
        uint8_t status;
        bool selected;
    } cases[] = {{kMousePlayerType, 2, false},
                 {kMousePlayerType, 1, true},
                 {kMousePlayerType, 3, true},
                 {kMonsterType, 2, true}};
    // Raised before each use, so the four entities get the serials 61 to 64 and never share an id.
    // They stand on the same spot, which does no harm because the picker and not the position
    // decides what is clicked.
    uint32_t serial = 60;
    for (const auto& c : cases) {
        FlatWorldEntity* other =
            world.Add(c.type, ++serial, D3DXVECTOR3(1200, FlatEntityWorld::kGround, 1000));
        other->GetStats()->m_Level = c.status;
        // Emptied for each row, so that every click is a first click with no target to compare
        // against.
        targeting.targets.clear();
        Click(other->GetID());
        EXPECT_EQ(targeting.GetTarget(player) == other->GetID(), c.selected)
            << "kind " << (c.type >> 16) << ", status " << int(c.status);
    }
}

TEST_F(GameFrameMouseTest, TheFirstClickOnAnEntityTargetsItAndTheSecondGoesForIt) {
    FlatWorldEntity* npc = world.Add(kNpcType, 20, D3DXVECTOR3(1200, FlatEntityWorld::kGround, 1000));
    FlatWorldEntity* item = world.Add(kGroundItemType, 21, D3DXVECTOR3(900, FlatEntityWorld::kGround, 1000));
    // A siege building is used like a ground item.
    testsupport::TempDir data;
    CEntityScriptTable scripts(data.Path().c_str());
    // The table is a local but is installed globally, so it has to be taken out again before the
    // test ends.
    EntityTemplateDb::SetScriptTable(&scripts);
    const uint32_t towerType = (50u << 16) | 3;
    auto script = std::make_unique<SiegeBuildingScript>();
    script->m_BuildingCode = 3;
    // The script passes to the table here, before the tower is added, so that the entity's type
    // can already be looked up as a siege building.
    scripts.RegisterScript(towerType, std::move(script));
    FlatWorldEntity* tower = world.Add(towerType, 22, D3DXVECTOR3(1100, FlatEntityWorld::kGround, 1100));
    for (FlatWorldEntity* entity : {npc, item, tower}) {
        // Reset for each entity, so that the expected counts are those of this entity's two clicks
        // alone.
        targeting.sets = targeting.changes = targeting.checkedSelections = 0;
        Click(entity->GetID());
        EXPECT_EQ(targeting.GetTarget(player), entity->GetID());
        EXPECT_EQ(targeting.sets, 1);
        Click(entity->GetID());
        // Still 1 after the second click: a click on the present target goes through ChangeTarget
        // and does not set the target afresh.
        EXPECT_EQ(targeting.sets, 1) << entity->GetKind();
        EXPECT_EQ(targeting.changes, 1)
            << entity->GetKind() << ": the target is changed to it again and pursued";
        EXPECT_EQ(targeting.checkedSelections, 0) << entity->GetKind() << ": not attacked";
    }
    // Uninstalled before the local table is destroyed, and before the last click, which names an
    // entity that is not in the world.
    EntityTemplateDb::SetScriptTable(nullptr);
    // An entity that left the scene between the pick and the click is not touched.
    targeting.sets = 0;
    Click(HalixID2(kNpcType, 99));
    EXPECT_EQ(targeting.sets, 0);
}

TEST_F(GameFrameMouseTest, AnotherAttackTargetWithinTwoSecondsOfAnAttackIsRefused) {
    FlatWorldEntity* first = world.Add(kMonsterType, 30, D3DXVECTOR3(1200, FlatEntityWorld::kGround, 1000));
    FlatWorldEntity* second = world.Add(kMonsterType, 31, D3DXVECTOR3(1300, FlatEntityWorld::kGround, 1000));
    Click(first->GetID());
    Click(first->GetID());  // selected for attack
    EXPECT_EQ(targeting.checkedSelections, 1);
    EXPECT_TRUE(chat.lines.empty());
    // Its attack request goes out.
    targeting.mark = first->GetID();
    targeting.attackRequestTime = world.system.GetElapsedTime();

    Click(second->GetID());  // only targeted
    Click(second->GetID());  // selecting it comes too soon
    // The refusal is one chat line of kind 9. The click that merely targeted the second monster
    // gave none, as the time limit applies to selecting for attack and not to targeting.
    ASSERT_EQ(chat.kinds.size(), 1u);
    EXPECT_EQ(chat.kinds[0], 9);
    EXPECT_EQ(targeting.checkedSelections, 1);
    // The one under attack may be clicked again at once.
    Click(first->GetID());
    Click(first->GetID());
    EXPECT_EQ(chat.kinds.size(), 1u);

    // 2.5 seconds pass the limit of two with a margin, so the next selection is no longer too
    // soon.
    world.clock.Advance(2.5);
    Click(second->GetID());
    Click(second->GetID());
    EXPECT_EQ(chat.kinds.size(), 1u);
    // Two in all: one for the first monster at the start and one for the second monster now. The
    // repeated clicks on the monster already under attack added none.
    EXPECT_EQ(targeting.checkedSelections, 2);
    EXPECT_EQ(targeting.GetTarget(player), second->GetID());
}

TEST_F(GameFrameMouseTest, TheRightButtonOpensAMenuOnlyForTheEntityPressedAndReleasedOn) {
    FlatWorldEntity* other =
        world.Add(kMousePlayerType, 40, D3DXVECTOR3(1100, FlatEntityWorld::kGround, 1000));
    FlatWorldEntity* npc = world.Add(kNpcType, 41, D3DXVECTOR3(1200, FlatEntityWorld::kGround, 1000));
    FlatWorldEntity* farNpc = world.Add(kNpcType, 42, D3DXVECTOR3(2000.5f, FlatEntityWorld::kGround, 1000));
    FlatWorldEntity* edgeNpc = world.Add(kNpcType, 43, D3DXVECTOR3(2000, FlatEntityWorld::kGround, 1000));
    // Records the window number with the entity, so the test can check which menu was opened and
    // in what order.
    std::vector<std::pair<int32_t, HalixID2>> opened;
    GameDocFrameClass::MouseHooks().openEntityMenu = [&](int32_t window, const HalixID2& id) {
        opened.emplace_back(window, id);
    };
    // A press starts the camera turn and remembers the entity under it; a release ends the turn
    // and forgets the entity. Both hold whether or not a menu opens, so they are checked for every
    // pair.
    auto rightClick = [&](const HalixID2& press, const HalixID2& release) {
        Hover(press);
        frame->OnRButtonDown();
        EXPECT_EQ(camera.m_bMouseLook, 1);
        Hover(release);
        frame->OnRButtonUp();
        EXPECT_EQ(camera.m_bMouseLook, 0);
        EXPECT_EQ(frame->GetRightButtonPick(), HalixID2());
    };
    rightClick(other->GetID(), npc->GetID());
    EXPECT_TRUE(opened.empty());
    rightClick(other->GetID(), other->GetID());
    rightClick(npc->GetID(), npc->GetID());
    rightClick(farNpc->GetID(), farNpc->GetID());
    rightClick(edgeNpc->GetID(), edgeNpc->GetID());
    // Four of the clicks release on the entity they pressed, but one of those is out of reach. The
    // player stands at x = 1000, so the NPC at 2000.5 is 1000.5 units away and is refused, while
    // the one at 2000 is exactly at the limit and accepted.
    ASSERT_EQ(opened.size(), 3u);
    // A player opens window 171, an NPC window 170.
    EXPECT_EQ(opened[0], std::make_pair(171, other->GetID()));
    EXPECT_EQ(opened[1], std::make_pair(170, npc->GetID()));
    EXPECT_EQ(opened[2], std::make_pair(170, edgeNpc->GetID())) << "exactly 1000 units away still opens";
}

TEST_F(GameFrameMouseTest, AWatcherAndAPrisonerGetNoPlayersMenu) {
    CTextTable texts{"nodata"};
    testsupport::AddText(texts, 70396, "watching");
    testsupport::AddText(texts, 1900090, "in prison");
    // The global text table is swapped for one holding only the two messages and is put back at
    // the end, before the local table is destroyed.
    CTextTable* savedTexts = g_pTextTable;
    g_pTextTable = &texts;
    // Map tile 5-0 is all prison (area 124).
    testsupport::TempDir regions;
    // The file name carries the tile's coordinates. The prisoner below is placed 1000 units into
    // tile 5, so the area is looked up in this file.
    regions.Write("5-0.rdf", testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(124); }));
    CreateRegionSystem("", regions.Path().c_str());

    FlatWorldEntity* other =
        world.Add(kMousePlayerType, 40, D3DXVECTOR3(1100, FlatEntityWorld::kGround, 1000));
    FlatWorldEntity* standard = world.Add(71u << 16, 44, D3DXVECTOR3(1300, FlatEntityWorld::kGround, 1000));
    int opened = 0;
    GameDocFrameClass::MouseHooks().openEntityMenu = [&](int32_t, const HalixID2&) { ++opened; };
    auto rightClickOn = [&](FlatWorldEntity* entity) {
        Hover(entity->GetID());
        frame->OnRButtonDown();
        frame->OnRButtonUp();
    };
    auto rightClickOther = [&] { rightClickOn(other); };

    CPlayer watcher;
    const HalixID2 id(kMousePlayerType, 2);
    D3DXVECTOR3 at(1000, FlatEntityWorld::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
    watcher.Setup(&id, "Watcher", &at, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&watcher);
    // From here the watcher is the local player in place of the fixture's own. It must already be
    // in the graph, where the key is looked up.
    world.graph.SetLocalPlayerKey(id);
    watcher.SetPlayerFlags(CPlayer::kObserver);
    rightClickOther();
    EXPECT_EQ(chat.lines, std::vector<std::string>{"watching"});
    rightClickOn(standard);
    EXPECT_EQ(opened, 0) << "a watcher registers at no war standard either";
    // The same two clicks without the observer flag both open a menu, so it was the flag that held
    // them back.
    watcher.SetPlayerFlags(0);
    rightClickOther();
    EXPECT_EQ(opened, 1);
    rightClickOn(standard);
    EXPECT_EQ(opened, 2);
    // Set to a known count before the prisoner's turn, which must leave it unchanged.
    opened = 1;
    // The graph was given the address of a local object, so the watcher has to be taken out before
    // it is destroyed.
    world.graph.RemoveEntity(&watcher);

    chat.lines.clear();
    FlatWorldEntity* prisoner =
        world.Add(kMousePlayerType, 3,
                  D3DXVECTOR3(5 * CRegionAttrMap::kTileSize + 1000, FlatEntityWorld::kGround, 1000));
    // Checks the map set-up first. If the position were not in prison, a missing refusal below
    // would be blamed on the click handling.
    ASSERT_TRUE(GetRegionAttrMap()->IsInPrison(prisoner->GetPosition()));
    world.SetLocalPlayer(prisoner);
    rightClickOther();
    EXPECT_EQ(chat.lines, std::vector<std::string>{"in prison"});
    EXPECT_EQ(opened, 1);

    world.SetLocalPlayer(player);
    DestroyRegionSystem();
    g_pTextTable = savedTexts;
}

// A change of the player's target between the right press and the release drops the press's pick.
TEST_F(GameFrameMouseTest, ATargetChangeBetweenRightPressAndReleaseOpensNoMenu) {
    InstallTargetingWiring();
    FlatWorldEntity* npc = world.Add(kNpcType, 41, D3DXVECTOR3(1200, FlatEntityWorld::kGround, 1000));
    int opened = 0;
    GameDocFrameClass::MouseHooks().openEntityMenu = [&](int32_t, const HalixID2&) { ++opened; };
    // The count carries over between the two passes: 0 after the pass with the target change, then
    // 1 after the undisturbed one. The second pass shows that the NPC could have opened a menu all
    // along.
    for (bool targetChanged : {true, false}) {
        Hover(npc->GetID());
        frame->OnRButtonDown();
        EXPECT_EQ(frame->GetRightButtonPick(), npc->GetID());
        if (targetChanged) GetTargetingHooks().clearCursorPick();
        frame->OnRButtonUp();
        EXPECT_EQ(opened, targetChanged ? 0 : 1);
    }
    // The wiring fills process-wide hooks; emptying them keeps later tests from running with its
    // handlers.
    GetTargetingHooks() = TargetingHooks{};
    GetPlayerHooks() = PlayerHooks{};
    GetItemSlotHooks() = ItemSlotHooks{};
}

// A positive turn lowers the requested level: from 0, a turn of 2 gives -2. A turn of -100 would
// then ask for 98, and the request is held at the camera's maximum instead.
TEST_F(GameFrameMouseTest, TheWheelZoomsWithinTheCameraLimits) {
    camera.m_fRequestedZoomLevel = 0.0f;
    frame->OnMouseWheel(2);
    EXPECT_EQ(camera.m_fRequestedZoomLevel, -2.0f);
    frame->OnMouseWheel(-100);
    EXPECT_EQ(camera.m_fRequestedZoomLevel, static_cast<float>(camera.m_nMaxZoomLevel));
}

TEST_F(GameFrameMouseTest, BothButtonsOrAutoRunRunTheViewOrHeadingWay) {
    InputDeviceClass input;
    camera.m_fPolarAngle = 1.5707964f;  // level
    camera.m_fAzimuth = 0.0f;
    // The orbit direction points from the looked-at point to the camera, so its negative is the
    // way the camera looks. With the polar angle at a quarter turn it has no vertical part.
    const D3DXVECTOR3 view = -camera.GetOrbitDirection();
    EXPECT_FALSE(frame->MoveForward()) << "neither both buttons nor auto-run";

    input.m_LeftButton = input.m_RightButton = 1;
    ASSERT_TRUE(frame->MoveForward());
    D3DXVECTOR3 goal = player->GetMoveTarget();
    // The run sets a goal 500 units ahead of the player at 1000, 1000, along the view. The next
    // check shows that the goal is put on the ground.
    EXPECT_NEAR(goal.x, 1000.0f + 500.0f * view.x, 0.5f);
    EXPECT_NEAR(goal.z, 1000.0f + 500.0f * view.z, 0.5f);
    EXPECT_NEAR(goal.y, FlatEntityWorld::kGround, 0.5f);

    // Auto-run keeps the player's own heading while the camera looks level.
    input.m_LeftButton = input.m_RightButton = 0;
    frame->SetAutoRun(true);
    // A quarter turn about the vertical axis makes the player face along +x, so 500 units ahead is
    // x = 1500 with z unchanged. The camera looks elsewhere, which tells the heading apart from
    // the view.
    player->SetRotation(D3DXVECTOR3(0.0f, 1.5707964f, 0.0f));
    // Auto-run needs no button and no direct call to MoveForward: the per-frame cursor update
    // carries it.
    frame->UpdateCursor();
    goal = player->GetMoveTarget();
    EXPECT_NEAR(goal.x, 1500.0f, 0.5f);
    EXPECT_NEAR(goal.z, 1000.0f, 0.5f);
}

TEST_F(GameFrameMouseTest, TheHoverCursorNamesWhatAClickWouldDo) {
    FlatWorldEntity* monster = world.Add(kMonsterType, 50, D3DXVECTOR3(1200, FlatEntityWorld::kGround, 1000));
    FlatWorldEntity* item = world.Add(kGroundItemType, 51, D3DXVECTOR3(1100, FlatEntityWorld::kGround, 1000));
    FlatWorldEntity* npc = world.Add(kNpcType, 52, D3DXVECTOR3(1300, FlatEntityWorld::kGround, 1000));
    // The frame leaves the decision on what may be attacked to this hook; here that is any entity
    // of kind 4, the monsters.
    GameDocFrameClass::MouseHooks().isAttackable = [](NetEntityClass2* e) { return e->GetKind() == 4; };
    // Where a click would neither attack nor pick up, the hover target falls back to the player
    // itself and not to an empty id. That is so for the NPC as well as for bare ground.
    const struct {
        HalixID2 under;
        int32_t kind;
        HalixID2 hover;
    } cases[] = {
        {monster->GetID(), 0, monster->GetID()},
        {item->GetID(), 3, item->GetID()},
        {npc->GetID(), 1, player->GetID()},
        {HalixID2(), 1, player->GetID()},
    };
    for (const auto& c : cases) {
        Hover(c.under);
        frame->UpdateCursor();
        EXPECT_EQ(frame->GetCursorKind(), c.kind) << c.under.m_ID;
        EXPECT_EQ(frame->GetHoverTarget(), c.hover) << c.under.m_ID;
    }
    // While the camera turns the cursor says so and nothing is hovered.
    camera.m_bMouseLook = 1;
    Hover(monster->GetID());
    frame->UpdateCursor();
    EXPECT_EQ(frame->GetCursorKind(), 9);
    EXPECT_EQ(frame->GetHoverTarget(), player->GetID());
}

TEST_F(GameFrameMouseTest, TheFrameRunsTheCameraMouseLookThroughTheInterface) {
    int32_t x = 100, y = 100;
    int warps = 0;
    CameraMouseLookInput& in = CameraMouseLook::Input();
    in.getCursor = [&](int32_t* cx, int32_t* cy) {
        *cx = x;
        *cy = y;
    };
    // The only one of these hooks that moves the simulated cursor. The warp hook just counts, so x
    // can return to 100 only through this one.
    in.setCursor = [&](int32_t cx, int32_t cy) { x = cx, y = cy; };
    in.rightHeld = [] { return true; };
    in.warpCursor = [&](int32_t, int32_t) { ++warps; };
    ASSERT_NE(CameraMouseControl::GetInstance(), nullptr);
    camera.m_fAzimuth = 6.2f;
    // A frame before the turn, with the cursor at 100. The move to 140 is measured from the
    // position read here, giving 40 units.
    frame->Update(0.03);
    camera.m_bMouseLook = 1;
    x = 140;
    frame->Update(0.03);
    EXPECT_EQ(warps, 1);
    EXPECT_EQ(x, 100) << "the cursor stays where the turn began";
    // 40 units add 40 * 0.25 * 0.015 = 0.15 to the azimuth. 6.2 + 0.15 = 6.35 passes a full turn
    // of 6.2831855 and is wrapped to about 0.067. The start at 6.2 is close enough to a full turn
    // to reach the wrap.
    EXPECT_NEAR(camera.m_fAzimuth, 6.2f + 40 * 0.25f * 0.015f - 6.2831855f, 1e-4f);
    EXPECT_NEAR(camera.GetSceneRotation().y, camera.m_fAzimuth, 1e-6f);
}

TEST_F(GameFrameMouseTest, InSteeringModeTheEmptyGroundSwitchDecidesWhetherAGroundPressWalks) {
    const D3DXVECTOR3 goal(1600, FlatEntityWorld::kGround, 1400);
    const struct {
        bool steering;
        uint8_t emptyGroundActs;
        bool walks;
    } cases[] = {{false, 0, true}, {false, 1, true}, {true, 0, false}, {true, 1, true}};
    for (const auto& c : cases) {
        // Sets the target back to where the player stands. Otherwise the goal of an earlier row
        // would still be there and a refused press would look like a walk.
        player->SetMoveTarget(player->GetScenePosition(), 0, 1);
        control.SetKeyControl(c.steering);
        control.m_Bytes[CUserCtrlManager::kEmptyGroundActs] = c.emptyGroundActs;
        Click(HalixID2(), goal);
        EXPECT_EQ(player->GetMoveTarget() == goal, c.walks)
            << "steering " << c.steering << ", empty ground acts " << int(c.emptyGroundActs);
    }
    control.SetKeyControl(false);
}

// A player in the world (not local mode) on a map tile that is all second guild war zone (area 184).
class GameFrameCharacterTest : public GameFrameMouseTest {
protected:
    void SetUp() override {
        GameFrameMouseTest::SetUp();
        // Written as tile 4-0 because the warrior's start lies 1000 units into tile 4 along x and
        // in tile 0 along z.
        regions.Write("4-0.rdf", testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(184); }));
        CreateRegionSystem("", regions.Path().c_str());
        const HalixID2 id(kMousePlayerType, 2);
        D3DXVECTOR3 rot(0, 0, 0), scale(1, 1, 1);
        warrior.Setup(&id, "Warrior", &at, &rot, &scale, 0, StateID(0x60006));
        warrior.StopMoving();
        world.graph.AddEntity(&warrior);
        // The warrior takes over as local player. The base fixture's player stays in the world, so
        // clicks here have to be checked on the warrior.
        world.graph.SetLocalPlayerKey(id);
        world.variables.SetString("LOCALMODE", "0");
    }
    void TearDown() override {
        // The graph holds the warrior's address, so it is removed first and the base fixture's
        // player becomes local again before the region map and the base state are taken down.
        world.graph.RemoveEntity(&warrior);
        world.SetLocalPlayer(player);
        DestroyRegionSystem();
        GameFrameMouseTest::TearDown();
    }
    testsupport::TempDir regions;
    D3DXVECTOR3 at{4 * CRegionAttrMap::kTileSize + 1000, FlatEntityWorld::kGround, 1000};
    CPlayer warrior;
};

TEST_F(GameFrameCharacterTest, TheSecondWarZoneIsOpenOnlyInWarStatesThreeAndFour) {
    const D3DXVECTOR3 goal = at + D3DXVECTOR3(600, 0, 400);
    // Makes sure the goal lies in the closed area; outside it every row would walk.
    ASSERT_TRUE(GetRegionAttrMap()->IsInSecondGuildWarZone(goal));
    const struct {
        int32_t phase;
        const char* localMode;
        bool walks;
    } cases[] = {{0, "0", false}, {2, "0", false}, {5, "0", false},
                 {3, "0", true},  {4, "0", true},  {0, "1", true}};
    for (const auto& c : cases) {
        warrior.SetGuildWarPhase(c.phase);
        world.variables.SetString("LOCALMODE", c.localMode);
        // Back to the start for each row, since the goal is the same in all of them.
        warrior.SetMoveTarget(at, 0, 1);
        targeting.markers.clear();
        Click(HalixID2(), goal);
        EXPECT_EQ(warrior.GetMoveTarget() == goal, c.walks)
            << "war state " << c.phase << ", local " << c.localMode;
        ASSERT_EQ(targeting.markers.size(), 1u);
        EXPECT_EQ(targeting.markers[0].second, !c.walks) << "a refused click shows the refused marker";
    }
}

TEST_F(GameFrameCharacterTest, AutoRunStopsAtTheClosedWarZoneAndRunsOnInAWar) {
    InputDeviceClass input;
    camera.m_fPolarAngle = 1.5707964f;
    for (int32_t phase : {0, 3}) {
        warrior.SetGuildWarPhase(phase);
        // Switched on again for each phase, because the closed zone in the first round turns it
        // off.
        frame->SetAutoRun(true);
        frame->UpdateCursor();
        EXPECT_EQ(frame->IsAutoRun(), phase == 3) << phase;
        // In phase 0 the refused run also replaces the move target with the player's own position.
        // Without that the player would go on walking toward an older goal after auto-run ended.
        const D3DXVECTOR3 goal = warrior.GetMoveTarget();
        EXPECT_EQ(goal == warrior.GetScenePosition(), phase != 3) << "stopped where it stands";
    }
}

// Basic action 10 flips the main interface's switch that the frame runs by; a change of target stops it.
TEST_F(GameFrameCharacterTest, BasicActionTenSwitchesAutoRunAndATargetChangeEndsIt) {
    InstallBasicActionWiring();
    warrior.SetGuildWarPhase(3);
    camera.m_fPolarAngle = 1.5707964f;
    ASSERT_FALSE(frame->IsAutoRun());
    CIconBase::Hooks().doAction(CBasicAction::kSwitch);
    EXPECT_TRUE(frame->IsAutoRun());
    frame->UpdateCursor();
    const D3DXVECTOR3 goal = warrior.GetMoveTarget();
    EXPECT_NEAR(std::hypot(goal.x - at.x, goal.z - at.z), 500.0f, 1.0f) << "500 units ahead";

    // Clearing the targets (as the run itself does) leaves it on; a new target turns it off.
    warrior.GetBioticTarget().ClearTargets();
    EXPECT_TRUE(frame->IsAutoRun());
    FlatWorldEntity* monster = world.Add(kMonsterType, 70, at + D3DXVECTOR3(200, 0, 0));
    // Goes through the warrior's own target object and not the fixture's fake, because it is the
    // real change of target that has to reach the switch.
    CPlayerTarget(warrior.GetBioticTarget()).SetTarget(monster);
    EXPECT_FALSE(frame->IsAutoRun());
    // With auto-run off, a frame's cursor update must leave this target alone. If the run were
    // still on, it would be replaced by a point 500 units ahead.
    warrior.SetMoveTarget(at, 0, 1);
    frame->UpdateCursor();
    EXPECT_EQ(warrior.GetMoveTarget(), at);

    // Two flips from off: the first turns the run on, the second off again. A switch that could
    // only turn on would fail the check.
    CIconBase::Hooks().doAction(CBasicAction::kSwitch);
    CIconBase::Hooks().doAction(CBasicAction::kSwitch);
    EXPECT_FALSE(frame->IsAutoRun()) << "the action flips it back";
    CIconBase::Hooks() = {};
    GetTargetingHooks() = TargetingHooks{};
}

// A seated player's ground click stands him up (0x1804) before he walks; a standing one sends nothing.
TEST_F(GameFrameCharacterTest, ASeatedPlayersGroundClickStandsHimUp) {
    warrior.SetGuildWarPhase(3);
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
    const D3DXVECTOR3 goal = at + D3DXVECTOR3(600, 0, 400);
    const struct {
        uint32_t state;
        uint8_t standing;
        bool standsUp;
    } cases[] = {{0xD0002, 0, true}, {0x60006, 1, false}};
    for (const auto& c : cases) {
        // The state is only queued by the first call and becomes current in the update, so the
        // update has to run before the click.
        warrior.SetNextState(StateID(c.state));
        warrior.ProcessUpdateEvent();
        ASSERT_EQ(warrior.GetState().m_Value, c.state);
        warrior.StopMoving();
        CBasicAction::Get().SetStandingFlag(c.standing);
        // The number of messages received so far. Only what arrives after this mark is searched,
        // so a stand-up request from an earlier row is not counted again.
        const size_t mark = server.Received().size();
        Click(HalixID2(), goal);
        // The second number is how many messages to expect after the mark: one for the seated row,
        // none for the standing one.
        const auto sent = testsupport::SentSinceSync(server, mark, c.standsUp ? 1 : 0);
        const bool stoodUp = std::any_of(sent.begin(), sent.end(), [](const testsupport::FakeMessage& m) {
            return m.id == CBasicAction::kStandUp;
        });
        EXPECT_EQ(stoodUp, c.standsUp) << std::hex << c.state;
        EXPECT_EQ(warrior.GetMoveTarget(), goal);
    }
    // The flag belongs to a shared object that outlives the test, so it is left as standing for
    // the tests that follow.
    CBasicAction::Get().SetStandingFlag(1);
    ResetMessageFunctions();
}

// A busy player starts nothing with a click: no talk, no pick-up, no new attack target.
TEST_F(GameFrameMouseTest, ABusyPlayerStartsNothingWithAClick) {
    FlatWorldEntity* npc = world.Add(kNpcType, 80, D3DXVECTOR3(1200, FlatEntityWorld::kGround, 1000));
    FlatWorldEntity* item = world.Add(kGroundItemType, 81, D3DXVECTOR3(900, FlatEntityWorld::kGround, 1000));
    FlatWorldEntity* monster = world.Add(kMonsterType, 82, D3DXVECTOR3(1300, FlatEntityWorld::kGround, 1000));
    player->SetBusyTimes(0.0f, 10.0f);
    ASSERT_TRUE(player->IsBusy());
    // The NPC is not even targeted; the item and the monster are targeted but not taken or attacked.
    Click(npc->GetID());
    EXPECT_EQ(targeting.GetTarget(player), HalixID2());
    // The first click targets and the second would normally act. Both counters stay at 0 over the
    // two entities, so they need no reset in between.
    for (FlatWorldEntity* entity : {item, monster}) {
        Click(entity->GetID());
        ASSERT_EQ(targeting.GetTarget(player), entity->GetID());
        Click(entity->GetID());
        EXPECT_EQ(targeting.changes, 0) << entity->GetKind();
        EXPECT_EQ(targeting.checkedSelections, 0) << entity->GetKind();
    }
    player->SetBusyTimes(0.0f, 0.0f);
    // One click is enough here: the monster is still the target from the loop, so this counts as
    // its second click and selects it for attack at once.
    Click(monster->GetID());
    EXPECT_EQ(targeting.checkedSelections, 1);
}

// At the baccarat table, in a card game and while the tutorial explains, the world takes no press and
// the player does not run.
TEST_F(GameFrameMouseTest, AMiniGameOrTheTutorialHoldsTheWorld) {
    InputDeviceClass input;
    const D3DXVECTOR3 start = player->GetMoveTarget();
    const D3DXVECTOR3 goal(1600, FlatEntityWorld::kGround, 1400);
    // Tries a click, a double click and a run with both buttons, and returns true only if none of
    // them moved the player. The buttons are released before returning, so that a later call
    // starts clean.
    auto worldHeld = [&] {
        Click(HalixID2(), goal);
        frame->OnLButtonDblClk();
        input.m_LeftButton = input.m_RightButton = 1;
        const bool ran = frame->MoveForward();
        input.m_LeftButton = input.m_RightButton = 0;
        return !ran && player->GetMoveTarget() == start;
    };
    {
        // Lives only in this block, so that being seated at baccarat ends before the tutorial is
        // tried.
        CUIBaccaratData baccarat;
        baccarat.SetInGame(true);
        EXPECT_TRUE(worldHeld()) << "seated at baccarat";
    }
    frame->CreateTutorial();
    frame->GetTutorial()->SetPaused(true);
    EXPECT_TRUE(worldHeld()) << "the tutorial explains";
    frame->DeleteTutorial();

    // The card-game root window as the manager builds it while feature 149 is on.
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    ASSERT_NE(windows, nullptr);
    auto* game = new CUICardGame(windows);
    windows->RegisterWindow(game);
    ASSERT_EQ(CUICardGame::Find(), game);
    game->m_GameRunning = 1;
    EXPECT_FALSE(worldHeld()) << "feature 149 off";
    // The click just made was accepted and set a new target. worldHeld compares with the starting
    // one, so it has to be put back or the next check would fail.
    player->SetMoveTarget(start, 0, 1);
    world.SetFeature(149, true);
    EXPECT_TRUE(worldHeld()) << "in a card game";
    game->m_GameRunning = 0;
    // The feature is still on but no game is running, so the world takes clicks again: it is held
    // only when both are true.
    EXPECT_FALSE(worldHeld());
}

// A window that lets a press through (the channel chat list) hands it to the targeting service, which
// makes it the frame's world click, held by the mini-games like any other.
TEST_F(GameFrameMouseTest, APressAWindowLetsThroughIsAWorldClick) {
    const D3DXVECTOR3 start = player->GetMoveTarget();
    const D3DXVECTOR3 goal(1600, FlatEntityWorld::kGround, 1400);
    Hover(HalixID2(), goal);
    {
        CUIBaccaratData baccarat;
        baccarat.SetInGame(true);
        TargetingServicesImpl::Instance().ClickWorldUnderCursor();
        EXPECT_EQ(player->GetMoveTarget(), start) << "seated at baccarat";
    }
    TargetingServicesImpl::Instance().ClickWorldUnderCursor();
    EXPECT_EQ(player->GetMoveTarget(), goal);
    // One marker for two clicks: the one made at the baccarat table was stopped before it could
    // show any.
    EXPECT_EQ(targeting.markers.size(), 1u);

    FlatWorldEntity* monster = world.Add(kMonsterType, 83, D3DXVECTOR3(1300, FlatEntityWorld::kGround, 1000));
    Hover(monster->GetID());
    TargetingServicesImpl::Instance().ClickWorldUnderCursor();
    EXPECT_EQ(targeting.GetTarget(player), monster->GetID()) << "the first click selects";
}

// The item explain window (42) counts the presses it is given.
class GameFrameCardGameTest : public GameFrameMouseTest {
protected:
    struct PressCounter : CUIGameWindow {
        using CUIGameWindow::CUIGameWindow;
        // Returning true marks the press as taken.
        bool OnLButtonDown() override {
            ++presses;
            return true;
        }
        int presses = 0;
    };
    void RegisterWindowClasses() override {
        // The factory runs while the base SetUp builds the frame, so explain is already set when a
        // test body starts. The class may be built under several ids; only the window with id 42
        // is remembered.
        CUIWindowMgr::RegisterWindowClass("CItemExplain", [this](CUIWindowMgr& manager, int32_t id,
                                                                 const CUIWindowMgr::WindowRect&, uint32_t) {
            auto* window = new PressCounter(&manager, id, "CItemExplain");
            if (id == 42) explain = window;
            return static_cast<CUIBase*>(window);
        });
    }
    // The frame is taken down first, then the class, whose factory captures this fixture and must
    // not be called after it is gone.
    void TearDown() override {
        GameFrameMouseTest::TearDown();
        CUIWindowMgr::ClearWindowClasses();
    }
    PressCounter* explain = nullptr;
};

// In a card game a press over the world goes to the item explain window when it is shown, and the world
// does not get it.
TEST_F(GameFrameCardGameTest, APressOverTheWorldGoesToTheShownExplainWindow) {
    // Stays null if the window manager did not build window 42, and everything below uses it.
    ASSERT_NE(explain, nullptr);
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    auto* game = new CUICardGame(windows);
    windows->RegisterWindow(game);
    game->m_GameRunning = 1;
    world.SetFeature(149, true);
    const D3DXVECTOR3 start = player->GetMoveTarget();
    Hover(HalixID2(), D3DXVECTOR3(1600, FlatEntityWorld::kGround, 1400));
    // Away from the pointer: the press is not over the window itself.
    explain->SetPosition(2000, 2000);
    // The hidden round matters as much as the shown one: without a window to receive it, the press
    // is dropped and still does not reach the world.
    for (bool shown : {true, false}) {
        if (shown)
            explain->Show();
        else
            explain->Hide();
        explain->presses = 0;
        frame->OnLButtonDown();
        EXPECT_EQ(explain->presses, shown ? 1 : 0) << shown;
        EXPECT_EQ(player->GetMoveTarget(), start) << shown;
    }
    game->m_GameRunning = 0;
}

}  // namespace
