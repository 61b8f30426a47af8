/*
 * Exercises the 3D system's set-up and its scene drawing order. The folder paths are ready after
 * construction, and a start-up without Gem.cfg must stop half-way with a single message box.
 * Drawing goes through process-wide hooks, which the last test replaces with probes that log their
 * calls. Message history, the file system instance and the hooks all outlive one test, so each is
 * cleared or put back here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GemFileSystem.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Module.h"
#include "render/Halix3DClass.h"
#include "render/RenderTestSupport.h"

namespace {

using rendertest::Headless3D;

TEST(Halix3DClassTest, ModuleAndBitmapsPathsComeFromTheProgramFolderOnce) {
    Halix3DClass system;
    const std::string folder = win32::GetModuleFolder();
    EXPECT_EQ(system.GetModulePath(), folder);
    EXPECT_EQ(system.GetBitmapsPath(), folder + "\\bitmaps");
    // A later call with a different handle must change neither path, nor append the bitmaps folder
    // a second time.
    system.SetModulePath(reinterpret_cast<HINSTANCE>(1));
    EXPECT_EQ(system.GetModulePath(), folder);
    EXPECT_EQ(system.GetBitmapsPath(), folder + "\\bitmaps");
}

TEST(Halix3DClassTest, MissingGemCfgWithPacksStopsCreateAfterOneBox) {
    win32::ClearMessageBoxHistory();
    {
        Halix3DClass system;
        // The test binary's folder has no Gem.cfg.
        EXPECT_FALSE(system.Create(nullptr, nullptr, true, 320, 240, 64u << 20, 64u << 20, 64u << 20,
                                   64u << 20, 0.7f, 50.0f, 8000.0f, true, false, false, 0));
        // Creation got as far as the device and stopped before the resources and the camera, so
        // callers can find one set and the others null.
        EXPECT_NE(system.GetDevice(), nullptr);
        EXPECT_EQ(system.GetRenderResources(), nullptr);
        EXPECT_EQ(system.GetCamera(), nullptr);
    }
    // The system has been destroyed by now, so a box raised during its teardown would be counted
    // below as well.
    delete GemFileSystem::Instance();
    std::vector<win32::MessageBoxRecord> boxes = win32::MessageBoxHistory();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Zerav Error");
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(boxes[0].text.rfind("Failed to load Gem.cfg - ", 0), 0u);
}

TEST(Halix3DClassTest, SceneObjectsDrawInOrderAndSkipExtrasKeepsOnlyOpaqueMeshes) {
    Headless3D h;
    ASSERT_TRUE(h.created);
    std::vector<std::string> calls;
    // Probes in place of the model layer's meshes and the terrain's water (both installed above the 3D
    // system): only the order is looked at here.
    Halix3DHooks& hooks = Halix3DClass::Hooks();
    hooks.drawOpaqueMeshes = [&] { calls.push_back("opaque"); };
    hooks.drawAlphaMeshes = [&] { calls.push_back("alpha"); };
    hooks.drawWater = [&](TerrainSystemClass*, float step) {
        // The step is logged in whole milliseconds, so 0.03 becomes "water 30".
        calls.push_back("water " + std::to_string(static_cast<int>(step * 1000)));
    };
    auto* terrain = reinterpret_cast<TerrainSystemClass*>(&calls);  // only passed through
    // Water is left out here although a terrain is passed: the skip flag takes precedence.
    h.system->RenderSceneObjects(true, 0.03f, terrain);
    EXPECT_EQ(calls, (std::vector<std::string>{"opaque"}));
    calls.clear();
    h.system->RenderSceneObjects(false, 0.03f, terrain);
    EXPECT_EQ(calls, (std::vector<std::string>{"opaque", "water 30", "alpha"}));
    calls.clear();
    // Without a terrain only the water call drops out; the alpha meshes are still drawn last.
    h.system->RenderSceneObjects(false, 0.03f, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"opaque", "alpha"}));
    // The probes capture local variables by reference and must not remain installed after this
    // test returns.
    hooks = Halix3DHooks();
}

}  // namespace
