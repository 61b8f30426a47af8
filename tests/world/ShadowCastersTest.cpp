// The world's caster step: which entities around the local player are marked as casting a shadow, and
// which players stand on an object rather than on the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "fixtures/PrfWriter.h"
#include "support/TempDir.h"
#include "tables/EntityScript.h"
#include "world/CClientProjectShadow.h"
#include "world/EntityCollisionBase.h"
#include "world/EnviornmentSystemClass.h"
#include "world/HalixWorldClass.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"
#include "world/WorldTestScene.h"

namespace {

// A horizontal square deck at height y (an empty one, half 0, is hit by nothing).
class DeckCollision : public EntityCollisionBase {
public:
    DeckCollision(const D3DXVECTOR3& centre, float half)
        : EntityCollisionBase(1), m_Centre(centre), m_Half(half) {
        m_fBoundingRadius = 40.0f;
    }
    // Intersects the segment between the two points with the deck. The outputs are written on a
    // hit and left alone otherwise; distance is the height between the start point and the deck,
    // not the length along the segment.
    bool IntersectRay(const D3DXVECTOR3& from, const D3DXVECTOR3& to, const D3DXVECTOR3&, const D3DXVECTOR3&,
                      SceneGraphEntity*, D3DXVECTOR3* hit, D3DXVECTOR3* normal, float* distance) override {
        const float y = m_Centre.y;
        // A positive product means both ends lie on the same side. With the deck at 80, going from
        // 85 to 75 gives 5 * -5 = -25 and then t = 5 / 10 = 0.5. An end exactly on the deck gives
        // 0 and still counts. The last check keeps a level segment in the deck's own plane from
        // dividing by zero.
        if (m_Half <= 0.0f || (from.y - y) * (to.y - y) > 0.0f || from.y == to.y) return false;
        const float t = (from.y - y) / (from.y - to.y);
        const D3DXVECTOR3 p = from + (to - from) * t;
        // The edges belong to the deck: centre 3000 with half 50 accepts 2950 to 3050.
        if (std::fabs(p.x - m_Centre.x) > m_Half || std::fabs(p.z - m_Centre.z) > m_Half) return false;
        *hit = p;
        *normal = D3DXVECTOR3(0, 1, 0);
        *distance = std::fabs(from.y - y);
        return true;
    }

private:
    D3DXVECTOR3 m_Centre;
    float m_Half;
};

class Thing : public SceneGraphEntity {
public:
    // The low half of the type word is 1 rather than 0, so kind 4 gives 0x40001; the kind has to
    // be read from the upper half.
    Thing(uint32_t kind, uint32_t id, const D3DXVECTOR3& position, float deckHalf = 0.0f)
        : m_Key(kind << 16 | 1, id), m_Position(position), m_Collision(position, deckHalf) {}
    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Position; }
    // Moves the entity alone: the deck keeps the centre it was built with.
    void SetScenePosition(const D3DXVECTOR3& p) override { m_Position = p; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3&) override { return nullptr; }
    uint32_t GetSceneKindClass() const override { return 0x22; }
    EntityCollisionBase* GetSceneCollision() const override { return &m_Collision; }
    // Fixed answers here and below leave kind, position and the hidden flag as what tells one
    // caster candidate from another.
    bool HasSceneActor() const override { return true; }
    const EntityScript* GetSceneScript() const override { return &m_Script; }
    int32_t GetSceneHitPoints() const override { return 1; }
    bool IsSceneHidden() const override { return hidden; }

    bool hidden = false;

private:
    HalixID2 m_Key;
    D3DXVECTOR3 m_Position;
    mutable DeckCollision m_Collision;
    EntityScript m_Script = [] {
        EntityScript s;
        s.m_Value1 = 1;
        return s;
    }();
};

struct ShadowCastersFixture : ::testing::Test {
    ShadowCastersFixture() {
        SetClientLogToStderr(false);
        testsupport::PrfFields prf;
        prf.terrainScale = 1.0f;
        prf.terrainDetail = 8.0f;
        // The settings file and the data folder are in place before the world is constructed.
        dir.Write("world/pref/base.prf", testsupport::BuildPrf(prf, 1.3f));
        HalixWorldClass::SetDataFolder(dir.Path());
        world = std::make_unique<HalixWorldClass>(scene.headless.system.get(), nullptr);
        // High above the scene, looking down on it.
        scene.headless.system->GetCamera()->SetLookAt(2000, 40000, 1900, 2000, 0, 2000);
    }
    // The entities leave the graph while the world still exists, because the fixture owns them.
    // Then the data folder and the log setting are put back, since they are not tied to this
    // fixture and would carry over into the next test.
    ~ShadowCastersFixture() override {
        for (auto& t : things) world->GetSceneGraph()->RemoveEntity(t.get());
        world.reset();
        HalixWorldClass::SetDataFolder("");
        SetClientLogToStderr(true);
    }
    // The id is the number of things so far plus one, so no two share a key even within one kind.
    Thing* Add(uint32_t kind, const D3DXVECTOR3& position, float deckHalf = 0.0f) {
        things.push_back(
            std::make_unique<Thing>(kind, static_cast<uint32_t>(things.size() + 1), position, deckHalf));
        world->GetSceneGraph()->AddEntity(things.back().get());
        return things.back().get();
    }

    worldtest::WorldTestScene scene;
    EnviornmentSystemClass environment;
    testsupport::TempDir dir;
    PhysicsClass physics;
    // Not passed to the world, yet switching it off stops UpdateShadowCasters from marking the
    // entities.
    CClientProjectShadow shadows{nullptr};
    std::unique_ptr<HalixWorldClass> world;
    std::vector<std::unique_ptr<Thing>> things;
};

TEST_F(ShadowCastersFixture, PlayersOnAnObjectAndInTheOpen) {
    // No terrain page is loaded: the ground under the players is no hit, only the deck is.
    Thing* local = Add(3, {1000, 0, 1000});
    world->GetSceneGraph()->SetLocalPlayerKey(local->GetSceneKey());
    Add(7, {3000, 80, 3000}, 50.0f);  // a deck at height 80
    Thing* onDeck = Add(3, {3000, 85, 3000});
    Thing* underDeck = Add(3, {3000, 20, 3000});  // the deck lies 60 above: not under the feet
    Thing* open = Add(3, {2000, 0, 2000});
    Thing* monster = Add(4, {2500, 80, 2500});
    Thing* npc = Add(5, {1200, 0, 1200});         // not a caster kind
    Thing* decoration = Add(9, {1300, 0, 1300});  // not a caster kind
    Thing* hiddenMonster = Add(4, {1400, 0, 1400});
    hiddenMonster->hidden = true;
    Thing* far = Add(3, {1000 + HalixWorldClass::kShadowRadius + 500.0f, 0, 1000});

    world->UpdateShadowCasters();
    struct Case {
        const char* what;
        Thing* thing;
        bool cast, onObject;
    } cases[] = {
        {"local player", local, true, false},       {"on the deck", onDeck, true, true},
        {"under the deck", underDeck, true, false}, {"in the open", open, true, false},
        {"monster", monster, true, false},          {"npc", npc, false, false},
        {"decoration", decoration, false, false},   {"hidden", hiddenMonster, false, false},
        {"beyond the radius", far, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.thing->IsCastShadow(), c.cast) << c.what;
        EXPECT_EQ(c.thing->IsOnObject(), c.onObject) << c.what;
    }

    // Stepping off the deck clears the byte on the next frame.
    onDeck->SetScenePosition({3200, 0, 3200});
    world->UpdateShadowCasters();
    EXPECT_FALSE(onDeck->IsOnObject());

    // Behind the camera: not a caster.
    monster->SetCastShadow(false);
    // Looks from z = 1000 towards -5000; the monster at z = 2500 is behind.
    scene.headless.system->GetCamera()->SetLookAt(1000, 200, 1000, 1000, 200, -5000);
    world->UpdateShadowCasters();
    EXPECT_FALSE(monster->IsCastShadow());
}

TEST_F(ShadowCastersFixture, NothingIsMarkedWhileShadowsAreOff) {
    Thing* local = Add(3, {1000, 0, 1000});
    world->GetSceneGraph()->SetLocalPlayerKey(local->GetSceneKey());
    Thing* monster = Add(4, {1100, 0, 1000});
    shadows.SetEnabled(false);
    world->UpdateShadowCasters();
    EXPECT_FALSE(local->IsCastShadow());
    EXPECT_FALSE(monster->IsCastShadow());
    // Same scene with the switch on: the monster gets its mark, so the earlier false came from the
    // switch and not from distance or view.
    shadows.SetEnabled(true);
    world->UpdateShadowCasters();
    EXPECT_TRUE(monster->IsCastShadow());
}

}  // namespace
