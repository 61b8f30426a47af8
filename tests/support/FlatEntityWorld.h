#pragma once
// A flat world for entity tests: one terrain page at height kGround (cell size 100, so x and z from 0 to
// 51200; the walker's ground probe needs a height other than 0, and a frame's walk may cross only a few
// cells),
// the scene graph, physics and the shared movement query, the default console speeds, and the system
// clock on a manual clock with a fixed frame step. Entities are server-driven entities whose targeting
// state is a plain identity the test sets.
#include <memory>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "entity/NetEntityClass2.h"
#include "entity/PlayerPredictionClass.h"
#include "support/ManualClock.h"
#include "support/SyntheticTerrain.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace testsupport {

class FlatWorldEntity : public NetEntityClass2 {
public:
    FlatWorldEntity(uint32_t type, uint32_t serial, const D3DXVECTOR3& position, uint32_t state) {
        HalixID2 id(type, serial);
        D3DXVECTOR3 rotation(0, 0, 0);
        D3DXVECTOR3 scale(1, 1, 1);
        Setup(&id, "flat", &position, &rotation, &scale, 0, StateID(state));
    }
    HalixID2 GetSceneTarget() const override { return target; }
    void ClearSceneTargets() override {
        target.Reset();
        ++targetClears;
    }
    // Requests the state and lets it take effect.
    void Enter(uint32_t state) {
        SetNextState(StateID(state));
        ProcessUpdateEvent();
    }

    HalixID2 target;
    int targetClears = 0;
};

// The ground alone: one flat page at height kGround with physics and the shared movement query, for
// fixtures that bring their own scene graph.
struct FlatGround {
    static constexpr float kGround = 50.0f;

    FlatGround() {
        terrain.SetCellSize(100.0f);
        terrain.SetViewRange(16);
        terrain.SetPageCounts(16, 16);
        terrain.SetPageInSlot(
            0, new TerrainPage(0, 0, 100.0f, SyntheticPageHeights([](int, int) { return kGround; })));
    }

    TerrainSystemClass terrain{10};
    PhysicsClass physics;
    PlayerPredictionClass prediction;
};

struct FlatEntityWorld {
    static constexpr int kFeatureVersion = 15;
    static constexpr double kFrameStep = 0.1;
    static constexpr float kGround = FlatGround::kGround;

    FlatEntityWorld() {
        ResetPerformanceTime();
        system.GetElapsedTime();
        system.SetStep(kFrameStep);
        DefaultCVariables() = CDefaultCVariables();
        RegisterDefaultCVariables(variables);
        CVariableManagerClass::SetInstance(&variables);
        SceneGraphClass::SetInstance(&graph);
    }
    ~FlatEntityWorld() {
        for (auto& e : entities) graph.RemoveEntity(e.get());
        SceneGraphClass::SetInstance(nullptr);
        CVariableManagerClass::SetInstance(nullptr);
        DefaultCVariables() = CDefaultCVariables();
        const std::vector<uint32_t> touched = std::move(touchedFeatures);
        for (uint32_t feature : touched) SetFeature(feature, false);
        CFeatureSwitch::Instance().SetVersionKey("");
        ResetPerformanceTime();
    }
    FlatWorldEntity* Add(uint32_t type, uint32_t serial, const D3DXVECTOR3& position,
                         uint32_t state = 0x60006) {
        entities.push_back(std::make_unique<FlatWorldEntity>(type, serial, position, state));
        graph.AddEntity(entities.back().get());
        return entities.back().get();
    }
    void SetLocalPlayer(FlatWorldEntity* player) { graph.SetLocalPlayerKey(player->GetID()); }
    // Feature switches on or off for the edition the world runs; all go off with the world.
    void SetFeature(uint32_t feature, bool on) {
        touchedFeatures.push_back(feature);
        CFeatureSwitch::Instance().SetFeatureForVersions(feature, on ? 1 : 0, {kFeatureVersion});
        CFeatureSwitch::Instance().SetVersionKey(CFeatureSwitch::kVersionKeys[kFeatureVersion]);
    }

    ManualClock clock;
    HalixSystemClass system;
    CVariableManagerClass variables;
    FlatGround ground;
    SceneGraphClass graph{nullptr, nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          100.0f,  108140.0f, 15000.0f, 500.0f};
    std::vector<std::unique_ptr<FlatWorldEntity>> entities;
    std::vector<uint32_t> touchedFeatures;
};

}  // namespace testsupport
