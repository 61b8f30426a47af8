// The projected shadow of an actor and of a rider's mount: silhouettes into their own targets, then laid
// onto the ground and onto the structures under the caster.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entity/CPlayer.h"
#include "entity/KindWorld.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixProjectedShadow.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShaderSystem.h"
#include "render/RenderTestSupport.h"
#include "support/RecordingServices.h"
#include "tables/EntityScript.h"
#include "world/CollisionQuadTree.h"
#include "world/EntityCollisionBase.h"

namespace {

using testsupport::FakeActorModel;

// A deck 400 across at height 60 under the caster, as a loaded static object with a model collision.
class Deck : public SceneGraphEntity, public CollisionMeshSource {
public:
    explicit Deck(D3DXVECTOR3 centre) : m_Pos(centre) {
        m_Previous = CollisionMeshSource::Get();
        CollisionMeshSource::Install(this);
        m_Script.m_Value1 = static_cast<float>(EntityCollisionBase::kModel);
        m_Collision.m_fBoundingRadius = 300.0f;
        m_Collision.RequestModel("\\collision\\deck.col", centre, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 1, 1));
        // Two faces up, in the file's frame (z up): world (x, y, z) is file (x, -z, y).
        const float x0 = centre.x - 200.0f, x1 = centre.x + 200.0f, z0 = centre.z - 200.0f,
                    z1 = centre.z + 200.0f;
        m_Mesh.AddTriangles(
            {{x0, -z0, 60}, {x0, -z1, 60}, {x1, -z0, 60}, {x1, -z0, 60}, {x0, -z1, 60}, {x1, -z1, 60}},
            D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0));
    }
    ~Deck() override { CollisionMeshSource::Install(m_Previous); }
    CollisionMeshHandle RequestCollisionMesh(const std::string&, const D3DXVECTOR3&,
                                             const D3DXVECTOR3&) override {
        return CollisionMeshHandle{1, 1};
    }
    CollisionQuadTree* FindCollisionMesh(uint32_t) override { return &m_Mesh; }
    void ReleaseCollisionMesh(const CollisionMeshHandle&) override {}

    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Pos; }
    void SetScenePosition(const D3DXVECTOR3& p) override { m_Pos = p; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3& r) override {
        m_Rot = r;
        return &m_Rot;
    }
    uint32_t GetSceneKindClass() const override { return 0x22; }
    EntityCollisionBase* GetSceneCollision() const override { return &m_Collision; }
    const EntityScript* GetSceneScript() const override { return &m_Script; }
    bool HasSceneActor() const override { return true; }
    bool IsSceneActorLoaded() const override { return true; }

private:
    CollisionMeshSource* m_Previous = nullptr;
    HalixID2 m_Key{7u << 16, 900};
    D3DXVECTOR3 m_Pos;
    D3DXVECTOR3 m_Rot{0, 0, 0};
    EntityScript m_Script;
    CollisionQuadTree m_Mesh;
    mutable CModelCollisionBase m_Collision;
};

struct ActorShadowWorld : testsupport::KindWorld {
    ActorShadowWorld() {
        HalixCamera* camera = headless.system->GetCamera();
        camera->SetLookAt(1000.0f, 1500.0f, 700.0f, 1000.0f, 50.0f, 1000.0f);
        headless.system->GetDevice()->SetDirectionalLight(0.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f);
        system.SetStep(0.05);
    }
    ~ActorShadowWorld() override {
        if (rider && rider->GetVehicleModel()) rider->DismountVehicle();
        if (vehicle) model.DestroyInstance(vehicle);
        if (deck) graph.RemoveEntity(deck.get());
        model.m_Shadows.clear();
    }
    // A player on its mount at (1000, 50, 1000), placed once; both instances hand out their shadows.
    CPlayer* Rider() {
        vehicle = model.CreateInstance(model.CreateCore(ActorCoreLoadArgs{}), 57, true);
        GetPlayerHooks().createVehicleModel = [this](int32_t) { return vehicle; };
        rider = Add<CPlayer>(0x30200, 2, {1000.0f, 50.0f, 1000.0f});
        EXPECT_TRUE(rider && rider->MountVehicle(0x123, rider->GetActor()->GetActorInstance()));
        model.m_Shadows[rider->GetActor()->GetActorInstance()] = &riderShadow;
        model.m_Shadows[vehicle] = &mountShadow;
        rider->UpdateAnimatedActor(true);
        return rider;
    }
    std::vector<D3D9DrawRecord>& Draws() { return headless.D3D()->NullControl().draws; }
    // The receivers of one caster under the terrain's receiving shader, as the scene's shadow pass draws
    // them.
    void Receivers(CPlayer* p) {
        HalixShaderSystem* shaders = headless.system->GetRenderResources()->GetShaderSystem();
        Draws().clear();
        shaders->SelectShader(21);
        shaders->ApplyVertexDeclaration();
        p->GetActor()->RenderShadowReceivers(p->GetVehicleModel());
        shaders->EndShader();
    }

    struct UseItem : testsupport::FakeItemWindows {
        bool GetUseItem(CPlayer*, PlayerUseItem* out) override {
            *out = PlayerUseItem{0x123, 2, ""};
            return true;
        }
    } useItem;
    rendertest::Headless3D headless;
    HalixProjectedShadow riderShadow, mountShadow;
    HalixActorInst* vehicle = nullptr;
    CPlayer* rider = nullptr;
    std::unique_ptr<Deck> deck;
};

// The scene's shadow surfaces cover the mount; each silhouette goes into its own target, the rider's
// without the mount and the mount's alone, and marks it valid with its timer running on the frame time.
TEST_F(ActorShadowWorld, ARidersShadowHoldsTheMountsSilhouetteInATargetOfItsOwn) {
    CPlayer* p = Rider();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->GetActor()->RenderProjectedShadow(vehicle)) << "no targets yet";
    EXPECT_EQ(p->AcquireSceneShadowSurfaces(1), 1);
    EXPECT_EQ(p->AcquireSceneShadowSurfaces(5), 1) << "the one still missing";
    EXPECT_TRUE(riderShadow.HoldsSurface() && mountShadow.HoldsSurface());

    const FakeActorModel::Inst* body = FakeActorModel::I(p->GetActor()->GetActorInstance());
    const FakeActorModel::Inst* mount = FakeActorModel::I(vehicle);
    const int bodyDraws = body->renders, mountDraws = mount->renders;
    ASSERT_TRUE(p->GetActor()->RenderProjectedShadow(vehicle));
    EXPECT_EQ(body->renders, bodyDraws + 1);
    EXPECT_EQ(body->renderType, 19);
    EXPECT_EQ(mount->renders, mountDraws + 1);
    EXPECT_EQ(mount->renderType, 19);
    EXPECT_TRUE(riderShadow.IsValid());
    EXPECT_TRUE(mountShadow.IsValid());
    EXPECT_FLOAT_EQ(mountShadow.GetTimer(), 0.05f);
    ASSERT_TRUE(p->GetActor()->RenderProjectedShadow(vehicle));
    EXPECT_EQ(mountShadow.GetTimer(), 0.0f) << "0.1 s is past a fifteenth";

    // Out of view, both targets go back.
    EXPECT_TRUE(p->ReleaseSceneShadowSurfaces());
    EXPECT_FALSE(riderShadow.HoldsSurface() || mountShadow.HoldsSurface());
    EXPECT_FALSE(riderShadow.IsValid() || mountShadow.IsValid());
    EXPECT_FALSE(p->GetActor()->RenderProjectedShadow(vehicle));
}

// Both shadows fall on the terrain and on the deck's upward faces; on the deck (standing on a structure)
// the terrain below takes none. A shadow whose silhouette was not drawn lays nothing.
TEST_F(ActorShadowWorld, TheShadowsFallOnTheGroundAndOnTheStructureUnderTheRider) {
    CPlayer* p = Rider();
    ASSERT_NE(p, nullptr);
    deck = std::make_unique<Deck>(D3DXVECTOR3(1000.0f, 0.0f, 1000.0f));
    graph.AddEntity(deck.get());
    ASSERT_EQ(p->AcquireSceneShadowSurfaces(5), 2);
    Receivers(p);
    EXPECT_TRUE(Draws().empty()) << "no silhouette yet";

    ASSERT_TRUE(p->GetActor()->RenderProjectedShadow(vehicle));
    auto faces = [&] {
        int n = 0;
        for (const D3D9DrawRecord& d : Draws()) n += d.primitiveCount == 2 ? 1 : 0;
        return n;
    };
    Receivers(p);
    // Per shadow the terrain grid's cells in one draw, then the deck's two faces.
    ASSERT_EQ(Draws().size(), 4u);
    EXPECT_GT(Draws()[0].primitiveCount, 2u);
    EXPECT_EQ(Draws()[1].primitiveCount, 2u);
    EXPECT_EQ(faces(), 2);

    p->SetOnObject(true);
    Receivers(p);
    EXPECT_EQ(Draws().size(), 2u);
    EXPECT_EQ(faces(), 2);
}

}  // namespace
