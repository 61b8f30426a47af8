/*
 * Checks how a sound sample is made from a file, loaded into the sound library and freed again.
 * Make asks the manager for a handle and casts the resource behind it; loading then goes through
 * FindOrReloadResource or a direct Recreate. The backend in SoundWorld records loads and frees, so
 * the tests read the number of calls and their modes from it.
 */
#include <gtest/gtest.h>

#include "core/GemFileSystem.h"
#include "core/HalixResourceManager.h"
#include "sound/HalixSoundSample.h"
#include "sound/SoundTestWorld.h"

using soundtest::SoundWorld;

namespace {

// Returns null both when no handle could be made and when the resource is of another class, so
// callers check one pointer.
HalixSoundSample* Make(SoundWorld& world, const std::string& path, bool is3D) {
    ResourceRequest request;
    request.path = path;
    request.kind = 160;
    request.loadMode = is3D ? HalixSoundSample::kLoad3D : 0;
    ResHandle handle = world.manager->CreateHandle(request, path);
    if (handle.IsNull()) return nullptr;
    EXPECT_EQ(handle.Category(), 60u);
    return dynamic_cast<HalixSoundSample*>(world.manager->FindResource(handle));
}

TEST(HalixSoundSample, CreationTakesTheSizeAndLoadsOnFirstUse) {
    SoundWorld world;
    std::string path = world.Put("sound\\entity\\a.wav");
    HalixSoundSample* sample = Make(world, path, true);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->GetSize(), world.wave.size());
    EXPECT_TRUE(sample->IsUnloaded());
    EXPECT_TRUE(world.backend.sampleLoads.empty());
    ASSERT_EQ(world.manager->FindOrReloadResource(sample->GetHandle()), sample);
    EXPECT_FALSE(sample->IsUnloaded());
    ASSERT_EQ(world.backend.sampleLoads.size(), 1u);
    EXPECT_EQ(world.backend.sampleLoads[0].mode, 0x41002u);
    EXPECT_TRUE(sample->Is3D());

    // A missing file is no sample; an empty one is a sample of size 0 that the sound library refuses later.
    EXPECT_EQ(Make(world, world.dir.Join("missing.wav"), false), nullptr);
    HalixSoundSample* empty = Make(world, world.dir.Write("empty.wav", ""), false);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetSize(), 0u);
    EXPECT_TRUE(empty->IsUnloaded());
}

TEST(HalixSoundSample, WithPacksOnEveryFileIsHandedOverFromMemory) {
    SoundWorld world;
    GemFileSystemConfig config;
    config.usePacks = true;
    config.baseFolder = world.dir.Path() + "/";
    // Passed to nothing: its existence alone changes how samples load, so it must be built before
    // Recreate and live to the end of the test.
    GemFileSystem files(config);  // no gem.cfg: every file is loose
    struct Case {
        const char* name;
        bool is3D;
        // The mode of the same sample without packs plus 0x8000: 0x80002 becomes 0x88002, and
        // 0x41002 for 3D becomes 0x49002.
        unsigned mode;
    } cases[] = {{"c.wav", false, 0x88002u}, {"d.wav", true, 0x49002u}};
    for (const Case& c : cases) {
        HalixSoundSample* sample = Make(world, world.Put(c.name), c.is3D);
        ASSERT_NE(sample, nullptr) << c.name;
        // The records add up over the cases; once cleared, the single entry checked below belongs
        // to this Recreate.
        world.backend.sampleLoads.clear();
        ASSERT_TRUE(sample->Recreate()) << c.name;
        ASSERT_EQ(world.backend.sampleLoads.size(), 1u);
        EXPECT_EQ(world.backend.sampleLoads[0].mode, c.mode) << c.name;
    }
}

TEST(HalixSoundSample, LoadingTriesThreeTimesAndFreesOnce) {
    SoundWorld world;
    HalixSoundSample* sample = Make(world, world.Put("b.wav"), false);
    ASSERT_NE(sample, nullptr);
    world.backend.sampleLoadFailures = 3;
    EXPECT_FALSE(sample->Recreate());
    EXPECT_EQ(world.backend.sampleLoads.size(), 3u);
    // Giving up makes one free call, on the null sample, and not one per attempt.
    EXPECT_EQ(world.backend.sampleFrees, std::vector<FSOUND_SAMPLE*>{nullptr});
    EXPECT_TRUE(sample->IsUnloaded());

    world.backend.sampleLoadFailures = 2;
    EXPECT_TRUE(sample->Recreate());
    // Three from the failed Recreate and three from this one, where two fail and the third
    // succeeds.
    EXPECT_EQ(world.backend.sampleLoads.size(), 6u);
    EXPECT_EQ(world.backend.sampleLoads.back().mode, 0x80002u);
    FSOUND_SAMPLE* loaded = sample->GetSample();
    ASSERT_NE(loaded, nullptr);
    // The trims do not drop samples.
    EXPECT_FALSE(sample->Unload());
    EXPECT_FALSE(sample->IsUnloaded());
    sample->Destroy();
    // The second call must find nothing left to free, or the loaded sample would stand twice in
    // the record.
    sample->Destroy();
    EXPECT_EQ(world.backend.sampleFrees, (std::vector<FSOUND_SAMPLE*>{nullptr, loaded}));
}

}  // namespace
