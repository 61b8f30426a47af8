/*
 * Checks the wiring between the world and the combat sounds from both ends: an ambient object's
 * update must arrive as a played file in the fixture's recorder, and the environment's clock must
 * come back as a fractional hour.
 */
#include <gtest/gtest.h>

#include <memory>

#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "shell/CombatSoundWiring.h"
#include "skill/CombatSoundFixture.h"
#include "support/TempDir.h"
#include "tables/CEntityScriptTable.h"
#include "tables/EntityScript.h"
#include "world/EnviornmentSystemClass.h"

namespace {

using combatsound::CombatSoundTest;

TEST_F(CombatSoundTest, AnAmbientObjectsOwnUpdatePlaysItsSoundOnceWired) {
    InstallCombatSoundWiring();
    testsupport::TempDir dir;
    CEntityScriptTable scripts(dir.Path().c_str());
    auto script = std::make_unique<EtcSoundScript>();
    script->m_Text104 = "river.wav";
    constexpr uint32_t kType = (17u << 16) | 2;
    scripts.RegisterScript(kType, std::move(script));
    EntityTemplateDb::SetScriptTable(&scripts);
    {
        EntityObjectClass river;
        HalixID2 id(kType, 1);
        D3DXVECTOR3 at(500, 0, 0), rotation(0, 0, 0), scale(1, 1, 1);
        river.Setup(&id, "river", &at, &rotation, &scale, 0, StateID());
        river.Update();
        ASSERT_EQ(sound.Files(), std::vector<std::string>{"ambi\\river.wav"});
        EXPECT_TRUE(sound.played[0].loop);
    }
    EXPECT_EQ(sound.stopped, std::vector<int>{sound.played[0].channel}) << "a removed object stops its loop";
    // The table is a local variable, so the global pointer to it is cleared before it goes away.
    EntityTemplateDb::SetScriptTable(nullptr);
}

TEST(CombatSoundWiring, TheGameHourCarriesItsMinutes) {
    EXPECT_FLOAT_EQ(GameTimeOfDay(), 0.0f) << "no clock";
    EnviornmentSystemClass environment;
    // Half past six is 6 + 30 / 60 = 6.5.
    environment.SetTime(6, 30, 0);
    EXPECT_FLOAT_EQ(GameTimeOfDay(), 6.5f);
    environment.SetHourForTesting(-1);
    EXPECT_FLOAT_EQ(GameTimeOfDay(), 0.0f);
}

}  // namespace
