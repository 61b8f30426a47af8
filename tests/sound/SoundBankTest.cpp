/*
 * Checks how the sound system fills its interface and entity banks from loose folders or packs,
 * and how a play call finds a sample there. The banks are built during Start, so files, packs and
 * report capture have to be in place before it. Names are matched in lower case, and a sample's
 * data reaches the backend only when it is first played. The recorded sampleLoads show whether a
 * file name or a memory block was handed over, and for 2D or 3D use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "core/GemFileSystem.h"
#include "fixtures/GemPackWriter.h"
#include "sound/HalixSoundSample.h"
#include "sound/HalixSoundSystem.h"
#include "sound/SoundTestWorld.h"
#include "support/BugReportCapture.h"

using soundtest::SoundWorld;

namespace {

// Interface sounds share one bank, keyed by the lower-case path below the interface folder,
// sub-folder included. Files that are not waves get no entry, so three files give two.
TEST(SoundBanks, InterfaceSoundsAreFoundByLowerCaseNameAndLeaveTheCallersNameLowered) {
    SoundWorld world;
    world.Put("sound\\interface\\Click.WAV");
    world.Put("sound\\interface\\Sub\\Ok.wav");
    world.Put("sound\\interface\\readme.txt", "text");
    HalixSoundSystem& sound = world.Start();
    EXPECT_EQ(sound.GetInterfaceBank().size(), 2u);
    EXPECT_EQ(sound.GetInterfaceBank().count("click.wav"), 1u);
    EXPECT_EQ(sound.GetInterfaceBank().count("sub\\ok.wav"), 1u);

    std::string name = "Click.WAV";
    // Passing a std::string lets the call lower the name in place, which the caller sees
    // afterwards.
    int channel = sound.PlayInterfaceSound(name, false, 0.0f);
    EXPECT_EQ(name, "click.wav");
    ASSERT_NE(channel, -1);
    const auto& played = world.backend.At(channel);
    EXPECT_FALSE(played.paused);
    EXPECT_EQ(played.volume, sound.GetEffectChannelVolume());
    EXPECT_EQ(played.loopMode, FSOUND_LOOP_OFF);
    // A 2D sample from a loose file: loaded by its name.
    ASSERT_EQ(world.backend.sampleLoads.size(), 1u);
    EXPECT_EQ(world.backend.sampleLoads[0].mode, HalixSoundSample::kFile2D);
    // Length 0 goes with loading by file name; a memory load passes the byte count instead.
    EXPECT_EQ(world.backend.sampleLoads[0].length, 0);
    EXPECT_NE(sound.PlayInterfaceSound("SUB\\OK.wav", true, 0.0f), -1);
    EXPECT_EQ(world.backend.At(world.backend.plays.back()).loopMode, FSOUND_LOOP_NORMAL);
    EXPECT_EQ(sound.PlayInterfaceSound("missing.wav", false, 0.0f), -1);
}

// Each sub-folder has a bank of its own under its full relative path, so "monster" and
// "monster\orc" are separate. Files directly in the entity folder go to the default bank, which
// EntityBankCount leaves out.
TEST(SoundBanks, EntitySoundsAreBankedBySubFolder) {
    SoundWorld world;
    world.Put("sound\\entity\\Monster\\Orc\\Hit.wav");
    world.Put("sound\\entity\\Monster\\ROAR.WAV");
    world.Put("sound\\entity\\wind.wav");
    world.Put("sound\\entity\\notes.txt", "text");
    HalixSoundSystem& sound = world.Start();
    ASSERT_NE(sound.FindEntityBank("monster\\orc"), nullptr);
    EXPECT_EQ(sound.FindEntityBank("monster\\orc")->count("hit.wav"), 1u);
    ASSERT_NE(sound.FindEntityBank("monster"), nullptr);
    EXPECT_EQ(sound.FindEntityBank("monster")->count("roar.wav"), 1u);
    EXPECT_EQ(sound.GetDefaultEntityBank().size(), 1u);
    EXPECT_EQ(sound.GetDefaultEntityBank().count("wind.wav"), 1u);
    EXPECT_EQ(sound.EntityBankCount(), 2u);

    const float at[3] = {100.0f, 0.0f, 0.0f};
    int channel = sound.PlayEntitySound("MONSTER\\Orc\\hit.wav", at, false, 1.0f, 100.0f, 1.0f, 0);
    ASSERT_NE(channel, -1);
    EXPECT_EQ(world.backend.sampleLoads.back().mode, HalixSoundSample::kFile3D);
    // 100 world units x 0.009 = 0.9 in the backend's units.
    EXPECT_FLOAT_EQ(world.backend.At(channel).position[0], 0.9f);
    EXPECT_NE(sound.PlayEntitySound("wind.wav", at, false, 1.0f, 100.0f, 1.0f, 0), -1);
    // The folder part must be the whole path below the entity folder; "orc" alone names no bank.
    EXPECT_EQ(sound.PlayEntitySound("orc\\hit.wav", at, false, 1.0f, 100.0f, 1.0f, 0), -1);
    EXPECT_EQ(sound.PlayEntitySound("monster\\notes.txt", at, false, 1.0f, 100.0f, 1.0f, 0), -1);
    // A null position is refused, although wind.wav itself has just played.
    EXPECT_EQ(sound.PlayEntitySound("wind.wav", static_cast<const float*>(nullptr), false, 1, 100, 1, 0), -1);

    // The switch blocks new entity sounds, even for a sample that is already loaded.
    sound.SetEntitySoundsEnabled(false);
    EXPECT_EQ(sound.PlayEntitySound("wind.wav", at, false, 1.0f, 100.0f, 1.0f, 0), -1);
}

// The distances are used as given only if 0 <= min <= max <= 1e9. Otherwise both are replaced, by
// 1 and 1e9, even when just one is bad: {2, NaN} gives 1 and 1e9, not 2 and 1e9.
TEST(SoundBanks, EntityDistancesOutOfOrderFallBackToTheDefaults) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float min, max, wantMin, wantMax;
    };
    // Equal distances {5, 5} and the outer limits {0, 1e9} are still in order and pass unchanged.
    // NaN fails every ordered comparison, so it has to end up with the defaults.
    const Case cases[] = {
        {10.0f, 5.0f, 1.0f, 1e9f}, {5.0f, 5.0f, 5.0f, 5.0f}, {-1.0f, 5.0f, 1.0f, 1e9f},
        {1.0f, 2e9f, 1.0f, 1e9f},  {nan, 5.0f, 1.0f, 1e9f},  {2.0f, nan, 1.0f, 1e9f},
        {0.0f, 1e9f, 0.0f, 1e9f},
    };
    SoundWorld world;
    world.Put("sound\\entity\\a.wav");
    HalixSoundSystem& sound = world.Start();
    const float at[3] = {0.0f, 0.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " " << c.max);
        int channel = sound.PlayEntitySound("a.wav", at, false, c.min, c.max, 1.0f, 0);
        ASSERT_NE(channel, -1);
        EXPECT_FLOAT_EQ(world.backend.At(channel).minDistance, c.wantMin);
        EXPECT_FLOAT_EQ(world.backend.At(channel).maxDistance, c.wantMax);
        // Frees the voice for the next case; seven sounds left playing would run past the four
        // voices one sample may have.
        world.backend.Finish(channel);
    }
}

// A folder mapped to a pack comes from the pack alone: loose files in the same folder are not
// added to the bank. Packed samples are passed to the backend as memory, with their length.
TEST(SoundBanks, PackedSoundFoldersWinOverTheDiskAndLoadFromMemory) {
    SoundWorld world;
    // Must be set before Start, which takes the program folder from it.
    world.programSubFolder = "/game";
    testsupport::GemPackWriter pack;
    pack.Add("boss\\growl.wav", world.wave)
        .Add("step.wav", world.wave)
        .Add("readme.txt", "x")
        .AddHidden("gone.wav");
    ASSERT_TRUE(pack.Write(world.dir.Join("game/entity.pak")));
    testsupport::GemPackWriter interfacePack;
    interfacePack.Add("beep.wav", world.wave).Add("menu\\open.wav", world.wave).Add("read.me", "x");
    ASSERT_TRUE(interfacePack.Write(world.dir.Join("game/interface.pak")));
    // Each line of gem.cfg ties one sound folder to one pack file.
    world.dir.Write("game/gem.cfg", testsupport::GemConfigLine("sound\\entity\\", "entity.pak") +
                                        testsupport::GemConfigLine("sound\\interface\\", "interface.pak"));
    world.Put("game\\sound\\entity\\disk.wav");
    world.Put("game\\sound\\interface\\disk.wav");
    GemFileSystemConfig config;
    config.usePacks = true;
    config.baseFolder = world.Folder() + "\\";
    // Has to exist before Start, so that the banks are filled through the packs.
    GemFileSystem files(config);
    ASSERT_EQ(files.ConfigResult(), 0);

    HalixSoundSystem& sound = world.Start();
    EXPECT_EQ(sound.GetDefaultEntityBank().count("disk.wav"), 0u);
    EXPECT_EQ(sound.GetDefaultEntityBank().count("step.wav"), 1u);
    // A hidden pack entry gets no bank entry.
    EXPECT_EQ(sound.GetDefaultEntityBank().count("gone.wav"), 0u);
    ASSERT_NE(sound.FindEntityBank("boss"), nullptr);
    const float at[3] = {0.0f, 0.0f, 0.0f};
    ASSERT_NE(sound.PlayEntitySound("boss\\growl.wav", at, false, 1.0f, 10.0f, 1.0f, 0), -1);
    ASSERT_EQ(world.backend.sampleLoads.size(), 1u);
    EXPECT_EQ(world.backend.sampleLoads[0].mode, HalixSoundSample::kMemory3D);
    // The default wave has 60 bytes: 44 of headers and 8 samples of 2 bytes.
    EXPECT_EQ(world.backend.sampleLoads[0].length, static_cast<int>(world.wave.size()));

    // Only beep.wav and menu\open.wav count; read.me is no wave and disk.wav lies outside the
    // pack.
    EXPECT_EQ(sound.GetInterfaceBank().size(), 2u);
    EXPECT_EQ(sound.GetInterfaceBank().count("menu\\open.wav"), 1u);
    ASSERT_NE(sound.PlayInterfaceSound("BEEP.wav", false, 0.0f), -1);
    EXPECT_EQ(world.backend.sampleLoads.back().mode, HalixSoundSample::kMemory2D);
    // Locals are destroyed in reverse order, so the file system would go before the world and its
    // sound system. Taking the sound system down here keeps the file system alive for as long as
    // it is needed.
    world.system.reset();
}

// A bad or duplicate file never stops Start. It is reported while the banks are built, and a play
// call for a failed sample just returns -1.
TEST(SoundBanks, DuplicateAndFailedFilesAreReportedAndFailQuietlyAtPlayTime) {
    SoundWorld world;
    world.Put("sound\\interface\\good.wav");
    world.dir.Write("sound/interface/empty.wav", "");
    // A file too big for the budgets to count (sparse, 64 MB).
    std::filesystem::resize_file(world.dir.Write("sound/interface/huge.wav", ""), 64u << 20);
    // Names that differ only in case are one name to the banks.
    world.Put("sound\\interface\\Twice.wav");
    // Two separate files only where the disk tells case apart; the duplicate counts below depend
    // on that.
    world.Put("sound\\interface\\twice.WAV");
    world.Put("sound\\entity\\Step.wav");
    world.Put("sound\\entity\\STEP.wav");
    world.Put("sound\\entity\\orc\\Hit.wav");
    world.Put("sound\\entity\\orc\\hit.wav");
    // Set up before Start, because the reports are made while the banks are filled.
    testsupport::BugReportCapture reports;
    HalixSoundSystem& sound = world.Start();
    // The file that is no sample is entered with the null handle and never plays; an empty one is a
    // sample like any other (the sound library refuses it when it is played).
    ASSERT_EQ(sound.GetInterfaceBank().count("huge.wav"), 1u);
    EXPECT_TRUE(sound.GetInterfaceBank().at("huge.wav").IsNull());
    EXPECT_EQ(sound.PlayInterfaceSound("huge.wav", false, 0.0f), -1);
    ASSERT_EQ(sound.GetInterfaceBank().count("empty.wav"), 1u);
    EXPECT_FALSE(sound.GetInterfaceBank().at("empty.wav").IsNull());
    EXPECT_NE(sound.PlayInterfaceSound("good.wav", false, 0.0f), -1);
    // One of the two files holds the shared name and can be played.
    EXPECT_NE(sound.PlayInterfaceSound("twice.wav", false, 0.0f), -1);
    // Counted after the failed play above, so the one report comes from Start and playing adds no
    // second.
    EXPECT_EQ(reports.Count("huge.wav Creation Failed!"), 1u);
    EXPECT_EQ(reports.Count("empty.wav Creation Failed!"), 0u);
    // The interface bank and the default entity bank say so; a sub-folder bank keeps the first quietly.
    EXPECT_EQ(reports.Count("Sound Duplication!"), 2u);
}

}  // namespace
