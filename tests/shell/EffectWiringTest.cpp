// The effect engine as the client starts it: the effect files under the data folder are read by the
// effect-system start, the hub's effect services start a named effect on an entity's own effect list,
// the entity's frame step advances it and queues it for drawing, and a stop ends it.
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "effect/EffectEngine.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPart.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EntityEffectList.h"
#include "effect/ProgEffectLibrary.h"
#include "entity/EntityObjectClass.h"
#include "fixtures/EffectFileWriter.h"
#include "shell/CompositionRoot.h"
#include "skill/EffectSystem.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"

namespace {

class EffectWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetClientLogSink([this](std::string_view line) { lines.emplace_back(line); });
        InstallServices();
    }
    void TearDown() override {
        StopEffectEngine();
        SetClientLogSink(nullptr);
    }
    // The data folder as the client names it, in Windows form.
    std::string DataFolder() const { return dir.Path(); }

    testsupport::TempDir dir;
    std::vector<std::string> lines;
};

TEST_F(EffectWiringTest, ANamedEffectRunsOnTheEntitysListUntilStopped) {
    fixtures::EbfFile file = fixtures::SampleEbf();
    file.templates[0].items[3][0].keys[1].resize(1);  // the sound item loops until stopped
    file.templates[0].items[3][0].keys[1][0].duration = 1.0f;
    dir.Write("ZeravEffectFile.ebf", fixtures::WriteEbf(file));
    fixtures::PefRecord trail;
    trail.name = "trail";
    dir.Write("ZeravProgEffectFile.pef", fixtures::WritePef({trail}));
    testsupport::RecordingSound sound;

    StartEffectSystem(nullptr, nullptr, DataFolder().c_str(), 0, 0);
    ASSERT_NE(EffectTemplateLibrary::GetInstance(), nullptr);
    EXPECT_NE(EffectTemplateLibrary::GetInstance()->Find("fx_sample"), nullptr);
    ASSERT_NE(ProgEffectLibrary::GetInstance(), nullptr);
    EXPECT_NE(ProgEffectLibrary::GetInstance()->FindProgEffect("trail"), nullptr);

    EntityObjectClass entity;
    Services().Effects().CreateNamedEffect(&entity, "fx_sample");
    Services().Effects().CreateNamedEffect(&entity, "no such effect");
    ASSERT_EQ(entity.GetEffectList()->GetEffectCount(), 1u);
    const EffectInstance& instance = *entity.GetEffectList()->GetEffects().front();
    EXPECT_EQ(instance.GetOwner(), static_cast<void*>(&entity));
    EXPECT_EQ(instance.GetSoundParts().size(), 1u);

    ::usleep(40000);          // instances step at most every 30 ms of the effect clock
    entity.RunFrameUpdate();  // the first step starts the sound
    Services().Effects().RenderEffects();
    EXPECT_EQ(sound.entitySounds, std::vector<std::string>{"spell\\h_vol_boom.wav"});

    Services().Effects().StopAllEffects(&entity);
    // An emitter-system part (when the client installed its maker) runs on after a stop to its keys' end.
    for (int i = 0; i < 40 && entity.GetEffectList()->GetEffectCount() > 0; ++i) {
        ::usleep(40000);
        entity.RunFrameUpdate();
    }
    EXPECT_EQ(entity.GetEffectList()->GetEffectCount(), 0u);
}

TEST_F(EffectWiringTest, MissingFilesLeaveEmptyLibrariesAndTheClientGoesOn) {
    StartEffectSystem(nullptr, nullptr, DataFolder().c_str(), 0, 0);
    ASSERT_NE(EffectTemplateLibrary::GetInstance(), nullptr);
    EXPECT_EQ(EffectTemplateLibrary::GetInstance()->GetCount(), 0u);
    int found = 0;
    for (const std::string& line : lines)
        found += line.find("ZeravEffectFile.ebf\" cannot be read") != std::string::npos;
    EXPECT_EQ(found, 1);
    EntityObjectClass entity;
    Services().Effects().CreateNamedEffect(&entity, "fx_sample");
    EXPECT_EQ(entity.GetEffectList()->GetEffectCount(), 0u);
    Services().Effects().RenderEffects();
}

}  // namespace
