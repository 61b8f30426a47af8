/*
 * Drives ESound through the resource manager: a request becomes a handle, the handle leads to an
 * empty sound that knows its file size, and the first use reads the wave and fills the buffer
 * description. The fixture registers the sound class and gives each test its own manager and
 * temporary folder. The tests cover a good load, failing loads with the reports they send, and the
 * report text itself. A sound taken with FindOrReloadResource is given back with ReleaseResource
 * before it is unloaded.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/HalixResFactory.h"
#include "core/HalixResourceManager.h"
#include "sound/ESound.h"
#include "sound/SoundErrorReport.h"
#include "sound/WaveFixtures.h"
#include "support/BugReportCapture.h"
#include "support/TempDir.h"

using namespace wavefixture;
using testsupport::BugReportCapture;
using testsupport::TempDir;

namespace {

class ESoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ESound::RegisterWithFactory();
        manager = std::make_unique<HalixResourceManager>();
        ASSERT_TRUE(manager->SetBudgets(0x1400000, 0x1E00000, 0xA00000, 0xA00000));
    }

    ResourceRequest Request(const std::string& name, bool threeD = false) {
        ResourceRequest r;
        r.path = dir.Path() + "\\" + name;
        // HalixSoundSampleTest asks for kind 160 too, yet its .wav handles have category 60 while
        // the .mp3 handles here have 70, so the kind alone does not tell the class.
        r.kind = 160;
        r.loadMode = threeD ? 1 : 0;
        return r;
    }

    std::string GoodWave() const {
        return Riff({{"fmt ", PcmFormat(1, 22050, 16)}, {"data", std::string(8, 'x')}});
    }

    // Declared before the manager and so destroyed after it: the folder outlives the resources
    // made from its files.
    TempDir dir;
    std::unique_ptr<HalixResourceManager> manager;
};

}  // namespace

TEST_F(ESoundTest, CreatedEmptyAndDescribedOnFirstUse) {
    const std::string file = GoodWave();
    dir.Write("theme.mp3", file);
    ResHandle handle = manager->FindHandle(Request("theme.mp3", true));
    ASSERT_FALSE(handle.IsNull());
    EXPECT_EQ(handle.Category(), 70u);
    auto* sound = dynamic_cast<ESound*>(manager->FindResource(handle));
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsUnloaded());
    EXPECT_EQ(sound->GetSize(), file.size());

    ASSERT_EQ(manager->FindOrReloadResource(handle), sound);
    ASSERT_FALSE(sound->IsUnloaded());
    const SoundBufferDesc& desc = sound->GetBufferDesc();
    EXPECT_EQ(desc.size, 36u);
    EXPECT_EQ(desc.flags, ESound::kFlag3D);
    // Counts the data chunk alone, the eight 'x' of GoodWave, whereas GetSize gave the whole file.
    EXPECT_EQ(desc.bytes, 8u);
    EXPECT_EQ(desc.reserved, 0u);
    ASSERT_NE(sound->GetReader(), nullptr);
    // The pointer leads into the reader and is valid only while the reader lives, which is why it
    // must be null again after Unload.
    EXPECT_EQ(desc.format, sound->GetReader()->GetFormat()) << "the reader's block, not a copy";
    EXPECT_EQ(desc.format->nSamplesPerSec, 22050u);
    manager->ReleaseResource(handle);

    EXPECT_TRUE(sound->Unload());
    EXPECT_TRUE(sound->IsUnloaded());
    EXPECT_EQ(sound->GetBufferDesc().format, nullptr);
    EXPECT_TRUE(manager->FindHandle(Request("missing.mp3")).IsNull());
}

// Each failure sends one report and keeps its reader: the resource is no longer empty, so later uses
// neither read nor report it again; once unloaded, the next use loads the mended file.
TEST_F(ESoundTest, FailedLoadsAreReportedOnceAndKeepTheirReaderUntilUnloaded) {
    // The mp3 bytes need a std::string literal: they hold zero bytes, and a plain C string would
    // end after the first four of fourteen.
    const struct {
        const char* what;
        std::string bytes;  // empty: the file is gone by the time the sound is loaded
        const char* code;
        const char* text;
    } cases[] = {
        {"blank", Riff({{"fmt ", PcmFormat(1, 22050, 16)}, {"data", ""}}), "80004005", " is blank!"},
        {"mp3", "ID3\x03\x00\x00\x00\x00\x00\x00\xFF\xFB\x90\x64"s, "80004005", " failed to load!"},
        {"gone", "", "80070057", " failed to read!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string(c.what) + ".mp3";
        const std::string path = dir.Write(name, c.bytes.empty() ? GoodWave() : c.bytes);
        ResHandle handle = manager->FindHandle(Request(name));
        ASSERT_FALSE(handle.IsNull());
        // Removed only after FindHandle, which gives a null handle for a file that is not there;
        // this way the load is the step that fails.
        if (c.bytes.empty()) std::remove(path.c_str());
        auto* sound = dynamic_cast<ESound*>(manager->FindResource(handle));
        ASSERT_NE(sound, nullptr);
        {
            BugReportCapture capture;
            EXPECT_FALSE(sound->Recreate());
            const auto reports = capture.Reports();
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].subject, "Sound Error Report");
            const std::string expected = std::string("Err Code : ") + c.code + "  |  " + sound->GetName() +
                                         c.text + "  file : Render/ESound line : ";
            // Compares the prefix only, because the source line number that follows may move with
            // any edit of the sound code.
            EXPECT_EQ(reports[0].body.substr(0, expected.size()), expected) << reports[0].body;
        }
        EXPECT_FALSE(sound->IsUnloaded());
        EXPECT_NE(sound->GetReader(), nullptr);
        EXPECT_EQ(sound->GetBufferDesc().bytes, 0u);
        EXPECT_EQ(sound->GetBufferDesc().format, nullptr);

        dir.Write(name, GoodWave());
        {
            BugReportCapture capture;
            EXPECT_EQ(manager->FindOrReloadResource(handle), sound);
            EXPECT_TRUE(capture.Reports().empty());
            EXPECT_EQ(sound->GetBufferDesc().bytes, 0u) << "not read again while it holds its reader";
            manager->ReleaseResource(handle);
        }
        EXPECT_TRUE(sound->Unload());
        EXPECT_EQ(manager->FindOrReloadResource(handle), sound);
        EXPECT_EQ(sound->GetBufferDesc().bytes, 8u);
        manager->ReleaseResource(handle);
    }
}

// The percent signs in both texts must come out untouched: used as a printf format they would read
// arguments that were not passed. The code is printed in lower-case hex, the line number in
// decimal.
TEST(SoundErrorReport, DataTextsAreNeverFormats) {
    EXPECT_EQ(FormatSoundError({0x8007000E, "sound\\%s%n.mp3 failed to allocation!", "Render/%d", 42}),
              "Err Code : 8007000e  |  sound\\%s%n.mp3 failed to allocation!  file : Render/%d line : 42");
}
