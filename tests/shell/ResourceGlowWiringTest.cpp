// A resource object (kind 76) that comes into view glows for the player whose craft type is its gathering
// type, through the map wiring's scene hooks, the real script table read from CraftResource.bin records and
// the real scene graph. Fakes: the entity factory (the scene's one neighbour isolated) and the effect table.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "fixtures/TableWriter.h"
#include "net/EntityRecords.h"
#include "shell/MapWiring.h"
#include "skill/SkillWindowHooks.h"
#include "support/RecordingServices.h"
#include "tables/CEntityScriptTable.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/npc/CUINpcMenu.h"
#include "world/EntityCollisionBase.h"
#include "world/SceneGraphClass.h"

namespace {

class LocalPlayer : public CPlayer {
public:
    // The key is set directly, as no server record creates this player. The graph finds the player
    // by it, and it is also passed on as the local player key.
    explicit LocalPlayer(const HalixID2& key) { m_ID = key; }
};

// The smallest entity the scene graph can hold: it stores its key, position and rotation and
// reports an effect holder. Its starting position is the one Spawn writes into the record.
class Resource : public SceneGraphEntity {
public:
    explicit Resource(const HalixID2& key) : m_Key(key) { m_Collision.m_fBoundingRadius = 50.0f; }
    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Position; }
    void SetScenePosition(const D3DXVECTOR3& p) override { m_Position = p; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3& r) override {
        m_Rotation = r;
        return &m_Rotation;
    }
    uint32_t GetSceneKindClass() const override { return 0x34; }
    EntityCollisionBase* GetSceneCollision() const override { return &m_Collision; }
    bool HasSceneEffectHolder() const override { return true; }

private:
    HalixID2 m_Key;
    D3DXVECTOR3 m_Position{100, 0, 100};
    D3DXVECTOR3 m_Rotation{0, 0, 0};
    // Mutable because GetSceneCollision is const yet returns a pointer through which the bounds
    // can be changed.
    mutable EntityCollisionBase m_Collision;
};

// A CraftResource.bin record (376 bytes): skip flag 0, type word at 4, the text at 208-257, the
// gathering type as the first of the 32-bit values at 300.
testsupport::TableRecordBuilder ResourceRecord(uint32_t type, int32_t gatheringType, std::string_view text5) {
    testsupport::TableRecordBuilder r(376);
    r.U32(0, 0).U32(4, type).Text(58, 50, "ore").Text(208, 50, text5).I32(300, gatheringType).I32(304, 1500);
    return r;
}

struct Effects : testsupport::FakeSkills {
    bool StartEntityEffect(SceneGraphEntity* e, uint32_t id, uint32_t sub) override {
        // Packs both numbers into one value, the id in the upper 16 bits and the sub number in the
        // lower, so id 14 with sub 111 is recorded as 14 << 16 | 111. This stays unambiguous while
        // sub is below 65536.
        started.emplace_back(e->GetSceneKey(), id << 16 | sub);
        return true;
    }
    std::vector<std::pair<HalixID2, uint32_t>> started;
};

class ResourceGlowWiring : public ::testing::Test {
protected:
    void SetUp() override {
        SceneGraphClass::Hooks() = SceneGraphHooks{};
        SceneGraphClass::SetInstance(&graph);
        EntityTemplateDb::SetScriptTable(&scripts);
        // Iron (gathering type 2); herbs (type 1) whose long text reaches byte 220 with the value 2.
        for (const auto& record : {ResourceRecord(kIron, 2, "iron_glow"),
                                   ResourceRecord(kHerb, 1, std::string(12, 'h') + '\x02' + "tail")}) {
            const std::string& bytes = record.Bytes();
            scripts.AddCraftResourceRecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        }
        InstallMapWiring();
        SceneGraphHooks& hooks = SceneGraphClass::Hooks();
        // Set after InstallMapWiring, so that these two replace whatever the wiring put there
        // while its other scene hooks stay in force.
        hooks.recordKey = [](const EntityCreateInfo& r) { return r.m_ID; };
        hooks.createFromServerRecord = [this](EntityCreateInfo& r,
                                              const GR_NewEntityItem*) -> SceneGraphEntity* {
            // The fixture owns the entity and the graph gets a plain pointer, so an entity must
            // leave the graph before this list is destroyed.
            made.push_back(std::make_unique<Resource>(r.m_ID));
            graph.AddEntity(made.back().get());
            return made.back().get();
        };
    }
    void TearDown() override {
        // Entities are taken out while the graph is still the current instance and its hooks are
        // set. The player is removed only if present, since the last case of the test leaves it
        // out of the graph.
        for (auto& resource : made) graph.RemoveEntity(resource.get());
        if (graph.FindEntity(player.GetID())) graph.RemoveEntity(&player);
        graph.SetLocalPlayerKey(HalixID2());
        SceneGraphClass::Hooks() = SceneGraphHooks{};
        SceneGraphClass::SetInstance(nullptr);
        EntityTemplateDb::SetScriptTable(nullptr);
        CUIWindowMgr::ClearWindowClasses();
        GetSkillWindowHooks() = SkillWindowHooks{};
        CUIMiniMapSub::Links() = MiniMapSubLinks{};
        CUINpcMenu::Hooks() = CUINpcMenuHooks{};
    }
    HalixID2 Spawn(uint32_t type) {
        EntityCreateInfo record;
        // The rising serial gives each object its own key, even when several cases spawn the same
        // type.
        record.m_ID = HalixID2(type, ++serial);
        record.m_Position = D3DXVECTOR3(100, 0, 100);
        graph.AddNetEntity(record, nullptr);
        return record.m_ID;
    }

    // The upper 16 bits hold the kind, 0x4C = 76, and the lower ones tell the types apart.
    static constexpr uint32_t kIron = 0x4C0001;
    static constexpr uint32_t kHerb = 0x4C0002;
    static constexpr uint32_t kUnknown = 0x4C0003;  // no script
    CEntityScriptTable scripts{""};
    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};
    LocalPlayer player{HalixID2(0x30101, 77)};
    std::vector<std::unique_ptr<Resource>> made;
    uint32_t serial = 0;
};

TEST_F(ResourceGlowWiring, GlowsOnlyForThePlayerWhoseCraftTypeIsTheGatheringType) {
    struct Case {
        bool inWorld;
        int32_t craftType;
        uint32_t resource;
        bool glows;
    } cases[] = {
        {true, 2, kIron, true},
        {true, 3, kIron, false},
        {true, 0, kIron, false},
        {true, 1, kHerb, true},
        // The herb's text byte at 220 is 2, yet no number of the record.
        {true, 2, kHerb, false},
        {true, 0, kUnknown, false},
        {false, 2, kIron, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "craft type " << c.craftType << ", resource " << std::hex
                                        << c.resource << (c.inWorld ? "" : ", no local player"));
        // Set even when the player is out of the world: in the last case craft type 2 would match
        // the iron, so the missing player is the only reason for no glow.
        player.SetCraftType(c.craftType);
        if (c.inWorld && !graph.FindEntity(player.GetID())) graph.AddEntity(&player);
        if (!c.inWorld && graph.FindEntity(player.GetID())) graph.RemoveEntity(&player);
        graph.SetLocalPlayerKey(c.inWorld ? player.GetID() : HalixID2());
        // A new recorder for each case starts empty. Objects from earlier cases remain in the
        // graph, so a size of exactly 1 also shows that none of them glowed again.
        Effects effects;
        const HalixID2 key = Spawn(c.resource);
        ASSERT_NE(graph.FindEntity(key), nullptr);
        if (c.glows) {
            ASSERT_EQ(effects.started.size(), 1u);
            EXPECT_EQ(effects.started[0].first, key);
            EXPECT_EQ(effects.started[0].second, 14u << 16 | 111);
        } else {
            EXPECT_TRUE(effects.started.empty());
        }
    }
}

}  // namespace
