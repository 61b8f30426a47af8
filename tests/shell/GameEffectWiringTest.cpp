// Game effects as the client installs them: the effect-system start-up reads "GameEffect.bin" beside the
// effect file, and the hub's skill services start a target marker on the entity's own effect list by
// its (id, subtype) pair and stop it by the same subtype.
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/ServiceHub.h"
#include "effect/EffectEngine.h"
#include "effect/EffectInstance.h"
#include "effect/EntityEffectList.h"
#include "entity/EntityObjectClass.h"
#include "entity/HalixActorClass.h"
#include "fixtures/EffectFileWriter.h"
#include "fixtures/GameEffectFileWriter.h"
#include "shell/CompositionRoot.h"
#include "skill/EffectSystem.h"
#include "skill/GameEffectTable.h"
#include "support/TempDir.h"

namespace {

TEST(GameEffectWiringTest, TheSkillServicesStartAndStopTheTargetMarkerFromTheTable) {
    testsupport::TempDir dir;
    fixtures::EbfFile file = fixtures::SampleEbf();
    file.templates[0].items[3][0].keys[1].resize(1);  // the sound item loops until stopped
    file.templates[0].items[3][0].keys[1][0].duration = 1.0f;
    dir.Write("ZeravEffectFile.ebf", fixtures::WriteEbf(file));
    fixtures::GameEffectFileRecord marker;
    marker.effectId = 40;
    marker.type = "GAMEEFFECT_TYPE_ETC";
    marker.subtype = "GAMEEFFECT_SUBTYPE_ETC_TARGETENERMY";
    marker.effectName = "fx_sample";
    dir.Write("GameEffect.bin", fixtures::WriteGameEffectFile({marker}));
    InstallServices();
    StartEffectSystem(nullptr, nullptr, dir.Path().c_str(), 0, 0);
    ASSERT_NE(GameEffectTable::GetInstance(), nullptr);

    EntityObjectClass monster;
    monster.SetActor(new HalixActorClass(&monster, nullptr));  // entity starts need an actor
    SkillServices& skills = Services().Skills();
    EXPECT_TRUE(skills.StartEntityEffect(&monster, 0, 57));
    EXPECT_FALSE(skills.StartEntityEffect(&monster, 0, 59)) << "no entry for the friend marker";
    ASSERT_EQ(monster.GetEffectList()->GetEffectCount(), 1u);
    EXPECT_EQ(monster.GetEffectList()->GetEffects().front()->GetHandle() >> 16, 40u);

    skills.StopEntityGameEffect(&monster, 57);
    // An emitter-system part (when the client installed its maker) runs on after a stop to its keys' end.
    for (int i = 0; i < 40 && monster.GetEffectList()->GetEffectCount() > 0; ++i) {
        ::usleep(40000);  // instances step at most every 30 ms of the effect clock
        monster.RunFrameUpdate();
    }
    EXPECT_EQ(monster.GetEffectList()->GetEffectCount(), 0u);
    StopEffectSystem();
}

}  // namespace
