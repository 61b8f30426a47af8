/*
 * Checks how effect models are found and loaded and how effect textures are registered, shared and
 * destroyed. Each test builds a temporary program folder, writes its models, pictures or pack into
 * it, and then starts the manager, which lists and loads the models while it is being constructed.
 * Files therefore have to be in place before Start is called. Textures are registered afterwards
 * under a pair of keys and live in the resource manager, which has to outlive the effect manager.
 * The folder override and the engine instance are global, so a test keeps one such world at a
 * time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "anim/HalixActorCoreClass.h"
#include "core/GemFileSystem.h"
#include "core/HalixResourceManager.h"
#include "effect/EffectResourceMgr.h"
#include "fixtures/GbfWriter.h"
#include "fixtures/GemPackWriter.h"
#include "fixtures/TextureWriter.h"
#include "platform/win32/Module.h"
#include "platform/win32/Paths.h"
#include "render/Halix3DClass.h"
#include "render/HalixTexture.h"
#include "support/BugReportCapture.h"
#include "support/TempDir.h"

namespace {

using Names = std::vector<std::string>;

// Folds ASCII letters only and leaves other bytes as they are. It builds the lower-case path
// expected in the reports.
std::string LowerCopy(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A program folder of the test's own with the engine objects the manager reaches: the 3D system for the
// program folder, the resource manager for pictures, and (in pack mode) the packed file system.
struct EffectWorld {
    explicit EffectWorld(bool usePacks = false) {
        // Set before any model is loaded, with the key that belongs to the fixture's model writer.
        SetModelScrambleKey(fixtures::kTestGbfKey);
        // Makes the temporary folder the program folder. This comes before the engine object,
        // whose module path the tests use to build picture paths.
        win32::SetModuleFileNameForTesting(dir.Path() + "/zerav");
        HalixTexture::RegisterWithFactory();
        resources = std::make_unique<HalixResourceManager>();
        resources->SetBudgets(64u << 20, 64u << 20, 64u << 20, 64u << 20);
        engine = std::make_unique<Halix3DClass>();
        Halix3DClass::SetInstance(engine.get());
        if (usePacks) {
            dir.Write("gem.cfg", testsupport::GemConfigLine("effect\\bin\\", "effect.pak"));
            packed = true;
        }
    }
    // The manager goes first because its shutdown destroys textures held by the resource manager.
    // The resets are explicit so that all four objects are gone before the program folder override
    // is taken away.
    ~EffectWorld() {
        manager.reset();
        files.reset();
        engine.reset();
        resources.reset();
        win32::SetModuleFileNameForTesting("");
        win32::FlushPathIndex();
    }
    // A separate void function, since ASSERT_EQ returns without a value and could not stand in
    // Start, which returns a reference. A failure here ends this function but not the calling
    // test.
    void StartFiles() {
        GemFileSystemConfig config;
        config.usePacks = packed;
        config.baseFolder = dir.Path() + "\\";
        files = std::make_unique<GemFileSystem>(config);
        ASSERT_EQ(files->ConfigResult(), 0);
    }
    EffectResourceMgr& Start() {
        if (!files) StartFiles();
        // The test has written files since the world was made, so the path index is flushed before
        // the manager looks for them.
        win32::FlushPathIndex();
        manager = std::make_unique<EffectResourceMgr>();
        return *manager;
    }
    // Writes a small solid picture and returns its full path with backslashes, which is the form
    // RegisterTexture is given. It needs the engine but not the manager, so it can be called
    // before Start.
    std::string Picture(const std::string& name) {
        dir.Write("bitmaps/effect/" + name, fixtures::GtxFromDds(fixtures::DdsDxt1Solid(4, 4, 0xF800)));
        return std::string(engine->GetModulePath()) + "\\bitmaps\\effect\\" + name;
    }

    testsupport::TempDir dir;
    std::unique_ptr<HalixResourceManager> resources;
    std::unique_ptr<Halix3DClass> engine;
    std::unique_ptr<GemFileSystem> files;
    std::unique_ptr<EffectResourceMgr> manager;
    bool packed = false;
    // One valid model's bytes serve under many names, as the tests are about which names are
    // picked up and not about what the models hold.
    const std::string model = fixtures::WriteGbf(fixtures::GbfModel{});
};

TEST(EffectResourceMgr, LoadsEveryGbfOfTheModelFolderUnderItsLowerCaseName) {
    EffectWorld world;
    // The extension matches in any letter case and the stored name is folded to lower case. A
    // further suffix such as .bak rules a loose file out, and a folder whose name ends in .gbf is
    // neither a model nor searched.
    world.dir.Write("model/effect/bin/Fire.GBF", world.model);
    world.dir.Write("model/effect/bin/smoke.gbf", world.model);
    world.dir.Write("model/effect/bin/smoke.gbf.bak", world.model);
    world.dir.Write("model/effect/bin/notes.txt", "x");
    world.dir.Write("model/effect/bin/folder.gbf/inner.gbf", world.model);
    EffectResourceMgr& effects = world.Start();
    EXPECT_EQ(EffectResourceMgr::GetInstance(), &effects);
    EXPECT_EQ(effects.GetModelNames(), (Names{"fire.gbf", "smoke.gbf"}));
    // Stored names are lower case, but the search does not fold its argument, so the caller has to
    // pass lower case.
    EXPECT_EQ(effects.FindModel("Fire.GBF"), nullptr);
    HalixActorCoreClass* fire = effects.FindModel("fire.gbf");
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->GetFlags() & 0x10000000u);  // the file was read, not just named
    world.manager.reset();
    EXPECT_EQ(EffectResourceMgr::GetInstance(), nullptr);
}

TEST(EffectResourceMgr, AMissingModelFolderLeavesNoModels) {
    EffectWorld world;
    EffectResourceMgr& effects = world.Start();
    EXPECT_EQ(effects.GetModelCount(), 0u);
    EXPECT_EQ(effects.FindModel("fire.gbf"), nullptr);
}

TEST(EffectResourceMgr, InPackModeTheEffectPackListsTheModels) {
    EffectWorld world(true);
    testsupport::GemPackWriter pack;
    // Names lose their folder, so old\wave.gbf is listed as wave.gbf. The hidden entry is not
    // listed at all.
    pack.Add("ring.gbf", world.model)
        .Add("old\\wave.gbf", world.model)
        .Add("ring.gbf.bak", world.model)
        .Add("readme.txt", "x")
        .AddHidden("gone.gbf");
    ASSERT_TRUE(pack.Write(world.dir.Join("effect.pak")));
    // Loose files are not looked at while packs are on.
    world.dir.Write("model/effect/bin/loose.gbf", world.model);
    EffectResourceMgr& effects = world.Start();
    // A pack entry holding ".gbf" anywhere in its name is a model too, under its whole name.
    EXPECT_EQ(effects.GetModelNames(), (Names{"ring.gbf", "ring.gbf.bak", "wave.gbf"}));
    ASSERT_NE(effects.FindModel("ring.gbf"), nullptr);
    EXPECT_TRUE(effects.FindModel("ring.gbf")->GetFlags() & 0x10000000u);
}

TEST(EffectResourceMgr, InPackModeWithoutTheEffectPackNothingLoads) {
    EffectWorld world(true);
    world.dir.Write("model/effect/bin/loose.gbf", world.model);
    // With packs on there is no fallback to the loose folder, even when the pack itself is absent.
    EXPECT_EQ(world.Start().GetModelCount(), 0u);
}

TEST(EffectResourceMgr, TexturesAreHandedOutByKeyPairAndTheFirstRegistrationStays) {
    EffectWorld world;
    const std::string spark = world.Picture("Spark.gtx");
    const std::string glow = world.Picture("glow.gtx");
    EffectResourceMgr& effects = world.Start();
    testsupport::BugReportCapture reports;

    effects.RegisterTexture(spark, 7, 1);
    const ResHandle sparkHandle = effects.GetTextureHandle(7, 1);
    ASSERT_FALSE(sparkHandle.IsNull());
    // The pair (7, 1) is taken, so the second picture is ignored without replacing the first or
    // adding an entry. Code that wants to change a texture cannot do so by registering it again.
    effects.RegisterTexture(glow, 7, 1);
    EXPECT_EQ(effects.GetTextureHandle(7, 1), sparkHandle);
    ASSERT_EQ(effects.GetTextures().size(), 1u);
    // The path was registered as Spark.gtx and is kept in lower case.
    EXPECT_EQ(effects.GetTextures()[0].path.find("spark.gtx") != std::string::npos, true);
    // The order of the pair matters, and both keys have to match.
    EXPECT_TRUE(effects.GetTextureHandle(1, 7).IsNull());
    EXPECT_TRUE(effects.GetTextureHandle(7, 2).IsNull());

    // A picture the resource manager cannot make is reported on every attempt and never stored.
    const std::string missing = std::string(world.engine->GetModulePath()) + "\\bitmaps\\effect\\None.bmp";
    effects.RegisterTexture(missing, 8, 0);
    effects.RegisterTexture(missing, 8, 0);
    // A pair that was never stored gives the null handle, so a failed registration looks the same
    // to the caller as one never made.
    const ResHandle none = effects.GetTextureHandle(8, 0);
    EXPECT_EQ(none.code, 0x0FFFFFFFu);
    EXPECT_EQ(none.id, 0xFFFFFFFFu);
    EXPECT_EQ(effects.GetTextures().size(), 1u);
    EXPECT_EQ(reports.Count("Invalid Handle res : "), 2u);
    // The counts agree, so both reports name this path, in lower case.
    EXPECT_EQ(reports.Count("Invalid Handle res : " + LowerCopy(missing)), 2u);
}

TEST(EffectResourceMgr, ASharedPictureIsDestroyedOnceAtShutdown) {
    EffectWorld world;
    const std::string spark = world.Picture("spark.gtx");
    EffectResourceMgr& effects = world.Start();
    effects.RegisterTexture(spark, 1, 0);
    effects.RegisterTexture(spark, 2, 0);
    const ResHandle handle = effects.GetTextureHandle(1, 0);
    // Two key pairs on one path share one handle, though each has its own entry.
    ASSERT_EQ(effects.GetTextureHandle(2, 0), handle);
    ASSERT_NE(world.resources->FindResource(handle), nullptr);
    // Capturing starts just before the shutdown. Two entries lead to the same picture, and the
    // empty report list shows that meeting it a second time raises no complaint.
    testsupport::BugReportCapture reports;
    world.manager.reset();
    EXPECT_EQ(world.resources->FindResource(handle), nullptr);
    EXPECT_EQ(reports.Reports().size(), 0u);
}

}  // namespace
