#pragma once
// A headless 3D system with a light manager, a sky layer and a console-variable registry, on a
// manual clock: what the environment, the map preference and the world reach through globals.
#include <memory>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/PerformanceTime.h"
#include "render/HalixCamera.h"
#include "render/HalixCloudDome.h"
#include "render/HalixLightManager.h"
#include "render/HalixRenderResources.h"
#include "render/RenderTestSupport.h"
#include "support/ManualClock.h"

namespace worldtest {

struct WorldTestScene {
    static constexpr int kFeatureVersion = 15;

    WorldTestScene() {
        ResetPerformanceTime();
        GetPerformanceTime();
        CVariableManagerClass::SetInstance(&variables);
        lights = std::make_unique<HalixLightManager>(headless.system.get());
        headless.system->SetLightManager(lights.get());
        dome = new HalixCloudDome(headless.system.get());
        headless.system->GetRenderResources()->SetCloudDome(dome);
    }
    ~WorldTestScene() {
        headless.system->SetLightManager(nullptr);
        CVariableManagerClass::SetInstance(nullptr);
        CFeatureSwitch::Instance().SetFeatureForVersions(97, 0, {kFeatureVersion});
        CFeatureSwitch::Instance().SetVersionKey("");
        ResetPerformanceTime();
    }
    static void SetStormFeature(bool on) {
        CFeatureSwitch::Instance().SetFeatureForVersions(97, on ? 1 : 0, {kFeatureVersion});
        CFeatureSwitch::Instance().SetVersionKey(CFeatureSwitch::kVersionKeys[kFeatureVersion]);
    }
    // Camera depth range far - near.
    void SetDepth(float depth) {
        HalixCamera* camera = headless.system->GetCamera();
        camera->SetFarPlane(camera->GetNearPlane() + depth);
    }
    HalixD3DDevice* Device() const { return headless.system->GetDevice(); }

    testsupport::ManualClock clock;
    CVariableManagerClass variables;
    rendertest::Headless3D headless;
    std::unique_ptr<HalixLightManager> lights;
    HalixCloudDome* dome = nullptr;
};

}  // namespace worldtest
