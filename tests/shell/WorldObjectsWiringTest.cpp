// Placed objects of the world and other players' equipment as the client wires them: the composition
// root's world wiring, the item library's player hooks, the entity appearance path, and the real
// factory, template store, actor cache (loading suspended), scene graph and equipment manager. Fakes:
// the model layer (the one neighbour isolated) and the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <thread>

#include "core/CFeatureSwitch.h"
#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "entity/EntityAppearance.h"
#include "entity/HalixActorClass.h"
#include "entity/SceneGraphEntityHooks.h"
#include "fixtures/IefWriter.h"
#include "item/CEquipManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemTestKit.h"
#include "item/VehicleMessages.h"
#include "shell/CompositionRoot.h"
#include "support/EntityModelBase.h"
#include "support/TempDir.h"
#include "world/EntityCollisionBase.h"
#include "world/HalixWorldClass.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"
#include "world/SpherePackFactory.h"

namespace {

constexpr uint32_t kBuilding = 0x60001;
constexpr uint32_t kTree = 0x70001;
constexpr uint32_t kLight = 0xD0001;
constexpr uint32_t kLocalLook = 0x30104;
constexpr uint32_t kOtherLook = 0x30288;
constexpr uint32_t kOtherModelCode = 0x170280;
constexpr uint32_t kSword = 0x280001;  // the weapon slot takes kind-40 type words
constexpr uint32_t kShield = 0x20001;

class WorldObjectsWiring : public ::testing::Test, public testsupport::EntityModelBase {
protected:
    WorldObjectsWiring() {
        for (uint32_t type : {kBuilding, kTree, kLight}) {
            auto s = std::make_unique<EntityScript>();
            s->m_Text4 = "placed_" + std::to_string(type >> 16) + ".gbf";
            s->m_Value1 = EntityCollisionBase::kBox;
            s->m_Value2 = 120.0f;
            scripts.RegisterScript(type, std::move(s));
        }
        for (uint32_t look : {kLocalLook, kOtherLook}) {
            auto p = std::make_unique<PlayerScript>();
            p->m_Text4 = "look.gbf";
            p->m_ModelCode = static_cast<int32_t>((look & ~0x7Fu) | 0x170000u);
            scripts.RegisterScript(look, std::move(p));
        }
        CItemScript& sword = items.AddScript(kSword, 1);
        sword.m_MeshByModel[kOtherModelCode] = "w_sample_sword.gmf";
        sword.m_EquipFlag = 1;  // pairs with a shield
        items.AddScript(kShield, 18).m_MeshByModel[kOtherModelCode] = "w_sample_shield.gmf";
        UseScripts();
        // As the client manager does: the player hooks before the factory, whose pooled players take
        // their item slots when they are built.
        InstallItemWiring();
        factory = std::make_unique<CEntityFactory>(0.01f);
        SceneGraphClass::SetInstance(&graph);
        InstallSceneGraphEntityHooks(*factory, graph);
        InstallWorldWiring();
        InstallEntityWiring();
    }
    ~WorldObjectsWiring() override {
        graph.ClearAll();
        graph.SetEntityReleaser(nullptr);
        SceneGraphClass::SetInstance(nullptr);
        SceneGraphClass::Hooks() = SceneGraphHooks{};
        HalixWorldClass::Hooks() = WorldStreamingHooks{};
        ActorCache::SetPageBuilder(nullptr);
        GetItemSlotHooks() = ItemSlotHooks{};
        // Whatever the deleter still holds goes while the factory's pools exist.
        clock.Advance(10.0);
        deleter.ProcessPass();
        factory.reset();
        GetPlayerHooks() = PlayerHooks{};
        EntityTemplateDb::SetScriptTable(nullptr);
    }

    static testsupport::FakeActorModel::Inst* Model(EntityObjectClass* e) {
        return testsupport::FakeActorModel::I(e->GetActor()->GetActorInstance());
    }
    static bool Called(EntityObjectClass* e, const std::string& call) {
        const auto& calls = Model(e)->calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    // The other look's equipment definitions: two hair styles and a colour part.
    static std::string OtherLookDefinitions(const testsupport::TempDir& folder) {
        fixtures::IefFile f;
        f.lists.push_back(fixtures::IefList{4,
                                            {fixtures::IefRecordWithMesh(1, 1, "c_wm_hair01.gmf"),
                                             fixtures::IefRecordWithMesh(2, 1, "c_wm_hair02.gmf")}});
        f.lists.push_back(fixtures::IefList{5, {fixtures::IefRecordWithMesh(1, 0, "c_wm_color.gmf")}});
        folder.Write("model/player/ief/wm.ief", fixtures::WriteIef(f));
        return folder.Path();
    }
    // Another player wearing a sword and a shield, beside the local player.
    CPlayer* AppearArmedPlayer() {
        EntityCreateInfo me;
        me.m_ID = HalixID2(kLocalLook, 1);
        me.m_Name = "me";
        if (!graph.AddLocalPlayer(me)) return nullptr;
        graph.SetLocalPlayerKey(me.m_ID);
        EntityAppearance other;
        other.m_nMessage = 0x1209;
        other.m_Record.m_ID = HalixID2(kOtherLook, 77);
        other.m_Record.m_Name = "Wanderer";
        other.m_Record.m_Position = D3DXVECTOR3(300.0f, 0.0f, 300.0f);
        other.m_Player.m_Items[0] = {kSword, 501, 0, 5};
        other.m_Player.m_Items[3] = {kShield, 502, 0, 6};
        other.m_Player.m_Items[4] = {0x99999, 0, 0, 7};  // an empty entry: no item
        AppearEntity(other);
        return dynamic_cast<CPlayer*>(graph.FindEntity(other.m_Record.m_ID));
    }
    static size_t Count(EntityObjectClass* e, const std::string& call) {
        const auto& calls = Model(e)->calls;
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }

    testsupport::TempDir dir;
    CEquipManager equip{OtherLookDefinitions(dir)};
    itemtest::ItemTestKit items;
    std::unique_ptr<CEntityFactory> factory;
    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};
};

TEST_F(WorldObjectsWiring, PlacedObjectsStandWhereTheWorldPutsThemAndComeBackFromThePoolDrawable) {
    const WorldStreamingHooks& world = HalixWorldClass::Hooks();
    ASSERT_TRUE(world.createPlacedEntity);
    const D3DXVECTOR3 at(1200.0f, 40.0f, 1700.0f), turned(0.0f, 1.5f, 0.0f), one(1.0f, 1.0f, 1.0f);
    auto* building =
        dynamic_cast<EntityObjectClass*>(world.createPlacedEntity(HalixID2(kBuilding, 5), at, turned, one));
    ASSERT_NE(building, nullptr);
    EXPECT_NE(building->GetSceneNode(), nullptr) << "in the scene graph's sphere tree";
    ASSERT_TRUE(building->IsActorReady());
    // Placed once, when the cache built it: no per-frame update ever moves a static object.
    EXPECT_EQ(Model(building)->position, at);
    EXPECT_EQ(Model(building)->rotation, turned);
    graph.Update();
    building->SceneRender(1, 0, 0, 0);
    EXPECT_EQ(Model(building)->renders, 1) << "drawn without a per-frame actor update";
    // And solid where it is drawn: a walk through it meets its box.
    D3DXVECTOR3 hit, normal;
    float distance = 0.0f;
    const D3DXVECTOR3 up(0.0f, 60.0f, 0.0f);
    EXPECT_EQ(TraceCollisionObjects(nullptr, at + up + D3DXVECTOR3(-400.0f, 0.0f, 0.0f),
                                    at + up + D3DXVECTOR3(400.0f, 0.0f, 0.0f), &hit, &distance, &normal),
              building);

    // The world lets go of its cell: the object goes back to the pool after the deleter's wait...
    graph.RemoveEntity(building);
    world.releaseEntity(building);
    clock.Advance(CD3DTextureDeleter::kMinAge + 1.0);
    EXPECT_EQ(deleter.ProcessPass(), 1);
    // ...and the next placed object of the pool is that one again, drawn like a new one.
    const D3DXVECTOR3 elsewhere(1500.0f, 42.0f, 1300.0f);
    auto* tree =
        dynamic_cast<EntityObjectClass*>(world.createPlacedEntity(HalixID2(kTree, 9), elsewhere, {}, one));
    ASSERT_EQ(tree, building) << "the base pool hands out the object it got back";
    EXPECT_FALSE(tree->IsReleased());
    ASSERT_TRUE(tree->IsActorReady());
    EXPECT_EQ(Model(tree)->position, elsewhere);
    tree->SceneRender(1, 0, 0, 0);
    EXPECT_EQ(Model(tree)->renders, 1);
    graph.RemoveEntity(tree);
    world.releaseEntity(tree);
}

// A placed light's sphere in the scene reaches 100 units past its range: it comes into view with the
// ground it lights, whatever its script says.
TEST_F(WorldObjectsWiring, APlacedLightIsSeenAsFarAsItLights) {
    const WorldStreamingHooks& world = HalixWorldClass::Hooks();
    ASSERT_TRUE(world.createPlacedEntity && world.placeLight);
    const int32_t values[4] = {3000, 255, 200, 120};
    SceneGraphEntity* light =
        world.createPlacedEntity(HalixID2(kLight, 3), D3DXVECTOR3(800.0f, 0.0f, 800.0f), {}, {1, 1, 1});
    ASSERT_NE(light, nullptr);
    world.placeLight(light, values);
    ASSERT_NE(light->GetSceneCollision(), nullptr);
    EXPECT_FLOAT_EQ(light->GetSceneCollision()->GetBoundingRadius(), 3100.0f);
    ASSERT_NE(light->GetSceneNode(), nullptr) << "registered once placed";
    EXPECT_FLOAT_EQ(light->GetSceneNode()->GetRadius(), 3100.0f);
    graph.RemoveEntity(light);
    world.releaseEntity(light);
}

TEST_F(WorldObjectsWiring, AnotherPlayerAppearsWearingTheItemsTheServerListsAndChangesThemLater) {
    CPlayer* player = AppearArmedPlayer();
    ASSERT_NE(player, nullptr);
    HalixItemSlotManager* slots = player->GetItemSlots();
    ASSERT_NE(slots, nullptr);
    ASSERT_NE(slots->GetItem(HalixItemSlotManager::kEquipInven, 5), nullptr);
    EXPECT_EQ(slots->GetItem(HalixItemSlotManager::kEquipInven, 5)->GetID(), HalixID2(kSword, 501));
    ASSERT_NE(slots->GetItem(HalixItemSlotManager::kEquipInven, 6), nullptr);
    EXPECT_EQ(slots->GetItem(HalixItemSlotManager::kEquipInven, 7), nullptr);

    // The model was dressed from the slots when it was built.
    ASSERT_TRUE(player->IsActorReady());
    EXPECT_TRUE(Called(player, "attach W_SAMPLE_SWORD.GMF"));
    EXPECT_TRUE(Called(player, "attach W_SAMPLE_SHIELD.GMF"));

    // A later change of a loaded model's equipment changes its meshes at once.
    slots->DeleteEquippedItem(5);
    EXPECT_TRUE(Called(player, "detach W_SAMPLE_SWORD.GMF"));
    EXPECT_EQ(slots->GetItem(HalixItemSlotManager::kEquipInven, 5), nullptr);
}

// A built model's style and colour change through the equipment manager; mounting frees the hands
// and getting down gives the weapon and shield back.
TEST_F(WorldObjectsWiring, ABuiltPlayerChangesStyleAndColourAndFreesItsHandsToRide) {
    CPlayer* player = AppearArmedPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->IsActorReady());
    HalixActorInst* model = player->GetActor()->GetActorInstance();
    const PlayerHooks& hooks = GetPlayerHooks();

    player->SetLookValueB(0);
    player->SetLookValueB(1);
    player->ApplyLookValueB(nullptr);
    EXPECT_EQ(Count(player, "detach C_WM_HAIR01.GMF"), 1u);
    EXPECT_EQ(Count(player, "attach C_WM_HAIR02.GMF"), 1u);

    CFeatureSwitch& features = CFeatureSwitch::Instance();
    const std::string savedKey = features.GetVersionKey();
    features.SetFeatureForVersions(43, 1, {0});
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
    player->SetStyleColour(0, 0x80);  // no colour part before
    player->SetStyleColour(1, 0);     // colour 1: part 0 of the first record
    player->ApplyStyleColour(nullptr);
    features.SetFeatureForVersions(43, 0, {0});
    features.SetVersionKey(savedKey);
    EXPECT_EQ(Count(player, "attach C_WM_COLOR.GMF"), 1u);

    ASSERT_TRUE(hooks.refreshHandItems && hooks.restoreHandItems);
    const size_t swordOn = Count(player, "attach W_SAMPLE_SWORD.GMF");
    hooks.refreshHandItems(player, model);
    EXPECT_EQ(Count(player, "detach W_SAMPLE_SWORD.GMF"), 1u);
    EXPECT_EQ(Count(player, "detach W_SAMPLE_SHIELD.GMF"), 1u);
    hooks.restoreHandItems(player);
    EXPECT_EQ(Count(player, "attach W_SAMPLE_SWORD.GMF"), swordOn + 1);
}

// A player summoning its vehicle while its model still loads has its hand items refreshed on the first
// update after the model is ready.
TEST_F(WorldObjectsWiring, ASummoningPlayersHandItemsFollowOnceItsModelHasLoaded) {
    constexpr uint32_t kVehicle = 0x3D0001;
    items.AddScript(kVehicle, 53);
    InstallServices();  // the player asks the item windows' service for its use item
    cache.SuspendLoading(false, false);
    model.HoldCores(true);
    CPlayer* player = AppearArmedPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_FALSE(player->IsActorReady());
    ApplyVehicleState(player->GetID(), kVehicle, 1);
    ASSERT_NE(player->GetItemSlots()->GetUseItem(), nullptr);
    model.HoldCores(false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!player->IsActorReady() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(player->IsActorReady());
    EXPECT_EQ(Count(player, "detach W_SAMPLE_SWORD.GMF"), 0u);
    player->Update();
    EXPECT_EQ(Count(player, "detach W_SAMPLE_SWORD.GMF"), 1u) << "the summoning hands were refreshed";
    player->Update();
    EXPECT_EQ(Count(player, "detach W_SAMPLE_SWORD.GMF"), 1u) << "once";
}

// The upper-body overlay turns the spine by its angle and stops with -1; the automatic action's
// overlay, played or stopped, goes through -1 and leaves the spine straight.
TEST_F(WorldObjectsWiring, TheUpperBodyOverlayTurnsTheSpineAndTheAutomaticActionKeepsItStraight) {
    CPlayer* player = AppearArmedPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->IsActorReady());
    HalixActorClass* actor = player->GetActor();
    // Each animation choice of the appearance already stopped the overlay: count from here.
    size_t seen = 0;
    auto bones = [&] {
        std::vector<std::string> out;
        for (const std::string& call : Model(player)->calls)
            if (call.rfind("bone ", 0) == 0) out.push_back(call);
        out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(seen, out.size())));
        return out;
    };
    seen = bones().size();
    actor->PlayUpperBodyAnimation(620, 45.0f);
    actor->PlayUpperBodyAnimation(620, 10.0f);  // the same overlay again: nothing
    actor->PlayUpperBodyAnimation(621, 0.0f);
    EXPECT_EQ(bones(), (std::vector<std::string>{"bone Bip01 Spine1 yaw 45", "bone Bip01 Spine1 off"}));

    const PlayerHooks& hooks = GetPlayerHooks();
    ASSERT_TRUE(hooks.upperBody);
    hooks.upperBody(player, true, 30.0f);
    EXPECT_EQ(actor->GetUpperBodyAnimation(), -1);
    hooks.upperBody(player, false, 0.0f);
    EXPECT_EQ(bones().size(), 4u);
    EXPECT_EQ(bones().back(), "bone Bip01 Spine1 off");
}

}  // namespace
