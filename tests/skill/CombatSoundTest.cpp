/*
 * Calls the sound functions with chosen positions, entity types, weapon kinds and skill ids, and
 * checks which files reach the recording sound service. Most tests clear the log, make their calls
 * and compare the list of file names, where an empty list means the request was dropped before the
 * service. The skill voices come from a table file that is read lazily after a start of the effect
 * system, so those tests write the file, start the system and only then play. The built-in skill
 * sounds are also checked as plain lookups, without a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "net/NetCommand.h"
#include "skill/BuiltInSkillSounds.h"
#include "skill/CSkillSlotManager.h"
#include "skill/CombatSoundFixture.h"
#include "skill/EffectSynthesizer.h"
#include "skill/EffectSystem.h"
#include "skill/SkillSoundTable.h"
#include "support/SoundTableWriters.h"
#include "support/TempDir.h"

using combatsound::CombatSoundTest;
using combatsound::kFemalePlayer;
using combatsound::kMalePlayer;
using combatsound::kMonster;
namespace tables = testsupport::soundtables;

namespace {

// Comparisons with NaN are false, so a test of the form "too far, then return" would let such a
// position through. The cases using it expect silence.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The player stands at the origin, so a position's length is its distance. The limits are 5000 for
// effects, 4000 for motion and 8000 for ambience, and the limit itself is already out of range.
// Height counts as well: (3000, 4000, 0) is exactly 5000 away and stays silent.
TEST_F(CombatSoundTest, EachCategoryStopsAtItsAudibleRangeAndPassesItsSettings) {
    // The order matters: the check on the minimum distance below uses `kind >= kAmbient` to mean
    // both ambient kinds.
    enum Kind { kEffect, kMotion, kAmbient, kAmbientLoop };
    struct Case {
        Kind kind;
        D3DXVECTOR3 at;
        bool started;
    } cases[] = {
        {kEffect, {4999.0f, 0, 0}, true},   {kEffect, {0, 0, 5000.0f}, false},
        {kEffect, {3000, 4000, 0}, false},  {kMotion, {0, 3999.0f, 0}, true},
        {kMotion, {4000.0f, 0, 0}, false},  {kAmbient, {7999.0f, 0, 0}, true},
        {kAmbient, {8000.0f, 0, 0}, false}, {kAmbientLoop, {0, 0, 100}, true},
        {kEffect, {kNaN, 0, 0}, false},     {kAmbient, {0, kNaN, 0}, false},
    };
    for (const Case& c : cases) {
        // Emptying the log makes entry 0 belong to the current case.
        sound.played.clear();
        int channel = -1;
        switch (c.kind) {
            case kEffect:
                channel = PlayEffectSound(c.at, "e.wav", 0.5f);
                break;
            case kMotion:
                channel = PlayMotionSound(c.at, "m.wav", 0.5f);
                break;
            case kAmbient:
                channel = EffectSynthesizer::PlayAmbientSound(c.at, "a.wav", 0.5f, 300.0f);
                break;
            case kAmbientLoop:
                channel = EffectSynthesizer::PlayAmbientLoop(c.at, "a.wav", 0.5f, 300.0f);
                break;
        }
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.at.x << "," << c.at.y << "," << c.at.z);
        // A sound out of range must not reach the service at all, since even a refused request
        // would be logged. This has to be an ASSERT because entry 0 is read further down.
        ASSERT_EQ(sound.played.size(), c.started ? 1u : 0u);
        EXPECT_EQ(channel >= 0, c.started);
        if (!c.started) continue;
        const combatsound::PlayedSound& p = sound.played[0];
        EXPECT_EQ(p.loop, c.kind == kAmbientLoop);
        // Effect and motion sounds take no distance from the caller and use 5, while the ambient
        // calls pass on the 300 given to them.
        EXPECT_FLOAT_EQ(p.minDistance, c.kind >= kAmbient ? 300.0f : 5.0f);
        EXPECT_FLOAT_EQ(p.maxDistance, 1000000000.0f);
        EXPECT_FLOAT_EQ(p.volume, 0.5f);
    }

    // Without a local player nothing plays.
    world.graph.SetLocalPlayerKey(HalixID2());
    // The position is well within range, so the missing player is the sole reason for the -1.
    EXPECT_EQ(PlayEffectSound({0, 0, 0}, "e.wav", 1.0f), -1);
    EXPECT_EQ(EffectSynthesizer::PlayAmbientLoop({0, 0, 0}, "a.wav", 1.0f, 5.0f), -1);
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(CombatSoundTest, SoundOverlayListsPlayingEffectAndMotionSoundsOnly) {
    std::vector<std::string> texts;
    EffectSynthesizerHooks& hooks = GetEffectSynthesizerHooks();
    // The hooks are shared state and this lambda refers to the local `texts`, so both hooks are
    // cleared at the end of the test.
    hooks.debugText = [&](int, int, int, const std::string& text) { texts.push_back(text); };
    // Reports a screen position for any point, so projection never hides a line of the overlay.
    hooks.worldToScreen = [](const D3DXVECTOR3&, int* x, int* y) {
        *x = *y = 1;
        return true;
    };

    PlayEffectSound({10, 0, 0}, "before.wav", 1.0f);
    EXPECT_TRUE(EffectSynthesizer::GetSoundDebugRecords().empty()) << "kept only while SHOW_SOUND is on";

    SetVariable("SHOW_SOUND", "1");
    PlayEffectSound({10, 0, 0}, "hit.wav", 1.0f);
    PlayMotionSound({10, 0, 0}, "step.wav", 1.0f);
    EffectSynthesizer::PlayAmbientSound({10, 0, 0}, "wind.wav", 1.0f, 5.0f);
    sound.refuse = true;
    PlayEffectSound({10, 0, 0}, "refused.wav", 1.0f);
    // Four sounds were requested with the variable on, but the ambient one is not tracked and the
    // refused one got no channel, which leaves hit.wav and step.wav.
    ASSERT_EQ(EffectSynthesizer::GetSoundDebugRecords().size(), 2u);

    // Record 0 is hit.wav. Stopping its channel makes the next overlay pass drop the record and
    // draw nothing for it, so the two texts both belong to step.wav: its name and its settings.
    sound.StopEntitySound(EffectSynthesizer::GetSoundDebugRecords()[0].channel);
    EffectSynthesizer::ShowSoundDebug();
    ASSERT_EQ(EffectSynthesizer::GetSoundDebugRecords().size(), 1u);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "step.wav");
    // Finding the prefix at index 0 means "starts with"; the master volume after it is left open.
    EXPECT_EQ(texts[1].rfind("RollOff = 0.000000 , MasterVol = ", 0), 0u) << texts[1];

    sound.StopEntitySound(EffectSynthesizer::GetSoundDebugRecords()[0].channel);
    EffectSynthesizer::ShowSoundDebug();
    EXPECT_TRUE(EffectSynthesizer::GetSoundDebugRecords().empty()) << "the last one stopped";

    hooks.debugText = nullptr;
    hooks.worldToScreen = nullptr;
}

TEST_F(CombatSoundTest, WeaponHitVariantsFollowTheFeatureSwitch) {
    // Plays one weapon kind repeatedly and returns the files as a multiset, so a test can check
    // both which variants occur and how often.
    auto draw = [&](int kind, const CBiotic* attacker, int times) {
        sound.played.clear();
        for (int i = 0; i < times; ++i) EffectSynthesizer::PlayWeaponHitSound(kind, player, attacker);
        const std::vector<std::string> files = sound.Files();
        return std::multiset<std::string>(files.begin(), files.end());
    };
    testsupport::FlatWorldEntity* attacker = world.Add(kFemalePlayer, 2, D3DXVECTOR3(100, 0, 0));

    std::multiset<std::string> daggers = draw(1, attacker, 200);
    // The two counts add up to all 200 draws, which proves that no third file occurs while the
    // feature is off.
    EXPECT_EQ(daggers.count("weapon\\dagger_01.wav") + daggers.count("weapon\\dagger_02.wav"), 200u);
    EXPECT_GT(daggers.count("weapon\\dagger_01.wav"), 0u);
    EXPECT_GT(daggers.count("weapon\\dagger_02.wav"), 0u);

    world.SetFeature(EffectSynthesizer::kWeaponVariantFeature, true);
    std::multiset<std::string> katars = draw(6, attacker, 600);
    const std::set<std::string> distinct(katars.begin(), katars.end());
    EXPECT_EQ(distinct, (std::set<std::string>{"weapon\\katar_01.wav", "weapon\\katar_02.wav",
                                               "weapon\\katar_03.wav", "weapon\\katar_skin.wav"}));
    // The skin sound should take about half of the draws: 300 of 600. The standard deviation is
    // about 12, so a margin of 60 is wide enough for chance but still tells a half from an even
    // quarter, which would be 150.
    EXPECT_NEAR(static_cast<double>(katars.count("weapon\\katar_skin.wav")), 300.0, 60.0);
    std::multiset<std::string> daggersAll = draw(1, attacker, 400);
    // The same kind that had two files with the feature off now has seven.
    EXPECT_EQ(std::set<std::string>(daggersAll.begin(), daggersAll.end()).size(), 7u);

    // Kind 8 needs a player attacker; the twin-sword effect picks its own files.
    testsupport::FlatWorldEntity* monster = world.Add(kMonster, 3, D3DXVECTOR3(100, 0, 0));
    EXPECT_TRUE(draw(8, monster, 20).empty());
    EXPECT_TRUE(draw(8, nullptr, 20).empty());
    for (const std::string& f : draw(8, attacker, 20))
        EXPECT_EQ(f.rfind("weapon\\decan_zenattack_", 0), 0u) << f;
    SkillEffectRecord twin;
    twin.skillId = EffectSynthesizer::kTwinSwordEffect;
    ASSERT_NE(attacker->GetSkillSlotManager(), nullptr);
    // Nothing but this effect on the attacker changes between the two rounds of kind 8, so it
    // alone accounts for the different file prefix.
    attacker->GetSkillSlotManager()->InsertSkillEffect(twin);
    for (const std::string& f : draw(8, attacker, 20))
        EXPECT_EQ(f.rfind("weapon\\decan_twosword_", 0), 0u) << f;

    // Kinds at and beyond both ends of the range, negative ones included, must give silence and
    // not index past a table.
    for (int kind : {0, 13, 14, -1}) EXPECT_TRUE(draw(kind, attacker, 5).empty()) << kind;
    EXPECT_EQ(draw(10, monster, 1), (std::multiset<std::string>{"spell\\300_WM_FarAttack_MA.wav"}));
}

// A critical hit has one fixed file per kind, so a single call per case is enough. As with normal
// hits, kind 8 is silent for a monster, while kind 7 plays for one.
TEST_F(CombatSoundTest, CriticalHitsBlocksAndTheCriticalVoice) {
    testsupport::FlatWorldEntity* woman = world.Add(kFemalePlayer, 2, D3DXVECTOR3(100, 0, 0));
    testsupport::FlatWorldEntity* monster = world.Add(kMonster, 3, D3DXVECTOR3(100, 0, 0));
    struct Case {
        int kind;
        const CBiotic* attacker;
        const char* file;  // null: nothing
    } cases[] = {
        {1, woman, "weapon\\dagger_cr.wav"},
        {7, monster, "weapon\\paul_cr.wav"},
        {8, woman, "weapon\\decan_zenattack_cr.wav"},
        {8, monster, nullptr},
        {9, woman, "spell\\300_WM_FarAttack_MA.wav"},
        {12, woman, "weapon\\bow_cr.wav"},
        {13, woman, nullptr},
    };
    for (const Case& c : cases) {
        sound.played.clear();
        EffectSynthesizer::PlayCriticalHitSound(c.kind, monster, c.attacker);
        EXPECT_EQ(sound.Files(), c.file ? std::vector<std::string>{c.file} : std::vector<std::string>{})
            << c.kind;
    }

    sound.played.clear();
    EffectSynthesizer::PlayBlockSound(monster);
    EffectSynthesizer::PlayBlockSound(woman);
    EXPECT_EQ(sound.Files(), std::vector<std::string>{"chr\\block_01.wav"});

    // Sends a command whose first target carries the given result code. The code is stored even
    // when `targets` is 0, so that case shows that the count is checked before the target is read.
    auto shout = [&](const HalixID2& attacker, uint32_t result, uint8_t targets) {
        sound.played.clear();
        NetCommandRecord command;
        command.m_Entity = attacker;
        command.m_TargetCount = targets;
        command.m_Targets[0].m_ResultCode = result;
        EffectSynthesizer::PlayCriticalHitVoice(command);
        return sound.Files();
    };
    EXPECT_EQ(shout(player->GetID(), 258, 1), std::vector<std::string>{"chr\\same\\man_cr_hitvoice.wav"});
    EXPECT_EQ(shout(woman->GetID(), 258, 1), std::vector<std::string>{"chr\\same\\wm_cr_hitvoice.wav"});
    // 258 is 0x102 and 2 is 0x002, so the 0x100 bit makes the difference between a shout and
    // silence.
    EXPECT_TRUE(shout(woman->GetID(), 2, 1).empty());
    EXPECT_TRUE(shout(woman->GetID(), 258, 0).empty());
    EXPECT_TRUE(shout(monster->GetID(), 258, 1).empty());
    EXPECT_TRUE(shout(HalixID2(kMalePlayer, 99), 258, 1).empty()) << "an attacker gone from the scene";
}

// Each start of the effect system reads the table of its data folder on first use.
struct SkillSoundFileTest : CombatSoundTest {
    // The sound table is shared between tests. Starting again with an empty folder name makes it
    // let go of this test's folder; the body runs before `dir` is destroyed.
    ~SkillSoundFileTest() override { StartEffectSystem(nullptr, nullptr, "", 0, 0); }
    void UseFolder() { StartEffectSystem(nullptr, nullptr, dir.Path().c_str(), 0, 0); }
    testsupport::TempDir dir;
};

// The fields of a record are skill, phase, variant, the file for women and the file for men. A
// call passes skill, variant, entity and phase, so the phase comes last there.
TEST_F(SkillSoundFileTest, SkillVoicesComeFromTheFirstRecordOfASkillBySex) {
    // A name of 256 characters must come back whole, neither cut short nor run together with the
    // field after it.
    const std::string longName(256, 'x');
    tables::WriteSkillSoundFile(dir.Path(), {
                                                {700, 3, 1, "700_c_wv.wav", "700_c_mv.wav"},
                                                {700, 4, 0, "700_f_wv.wav", "700_f_mv.wav"},
                                                {701, 6, 0, longName, ""},
                                            });
    UseFolder();
    testsupport::FlatWorldEntity* woman = world.Add(kFemalePlayer, 2, D3DXVECTOR3(100, 0, 0));

    EXPECT_GE(EffectSynthesizer::PlaySkillSound(700, 1, player, 3), 0);
    EffectSynthesizer::PlaySkillSound(700, 1, woman, 3);
    EffectSynthesizer::PlaySkillSound(700, 0, woman, 4);  // the second record of 700 was dropped
    EffectSynthesizer::PlaySkillSound(700, 0, woman, 3);  // variant differs
    EffectSynthesizer::PlaySkillSound(701, 0, woman, 6);
    EffectSynthesizer::PlaySkillSound(702, 0, woman, 3);
    // Six calls give three sounds: both sexes of the first record of 700, then the long name of
    // 701. The two wrong keys for 700 and the absent skill 702 add nothing.
    ASSERT_EQ(sound.Files(),
              (std::vector<std::string>{"spell\\700_c_mv.wav", "spell\\700_c_wv.wav", "spell\\" + longName}));
    // The player stands at height 0, so the voice plays 100 above its entity's position.
    EXPECT_FLOAT_EQ(sound.played[0].position.y, 100.0f);
    EXPECT_FLOAT_EQ(sound.played[1].position.x, 100.0f);
}

TEST_F(SkillSoundFileTest, ABrokenOrMissingFileGivesNoSoundsUntilTheNextStart) {
    // A valid record followed by 519 stray bytes. The whole file is rejected, so even the good
    // record at its start is not usable.
    dir.Write("SkillSound.bin", tables::JoinRecords({tables::SkillSoundRecord({700, 3, 1, "w.wav", "m.wav"})},
                                                    std::string(519, '\0')));
    UseFolder();
    // This call triggers the read, so the count below shows the result of a failed load and not a
    // table that was never asked for.
    EXPECT_EQ(EffectSynthesizer::PlaySkillSound(700, 1, player, 3), -1);
    EXPECT_EQ(SkillSoundTable::Shared().Count(), 0u);

    // The file is now good, but the failed read is remembered and the table stays empty until the
    // next start.
    tables::WriteSkillSoundFile(dir.Path(), {{700, 3, 1, "w.wav", "m.wav"}});
    EXPECT_EQ(EffectSynthesizer::PlaySkillSound(700, 1, player, 3), -1) << "read once per start";
    EXPECT_TRUE(sound.played.empty());
    // A new start of the effect system reads its folder's file again.
    UseFolder();
    EXPECT_GE(EffectSynthesizer::PlaySkillSound(700, 1, player, 3), 0);
    EXPECT_EQ(sound.Files(), std::vector<std::string>{"spell\\m.wav"});
}

TEST(BuiltInSkillSounds, RowsByPhaseRaceAndSex) {
    // The high half of `type` is 3 for players and the low bits pick the row. With 0x400, skill
    // 515 has a file without bit 0x80 and none with it, and a type with no low bits matches no
    // row.
    struct Case {
        int32_t phase, skill;
        uint32_t type;
        const char* file;
    } cases[] = {
        {3, 129, kMalePlayer, "spell\\1104_k_protection_c_mv.wav"},
        {3, 132, (3u << 16) | 0x100, "spell\\1102_k_invoke_c_wv.wav"},
        {3, 515, (3u << 16) | 0x80 | 0x400, nullptr},
        {3, 515, (3u << 16) | 0x400, "spell\\2106_a_fatal_c_wv.wav"},
        {3, 515, (3u << 16) | 0x100 | 0x400, nullptr},  // the 0x100 rows come first and lack 515
        {3, 257, kFemalePlayer, "spell\\301_WM_Heal_ElfWV.wav"},
        {3, 257, kFemalePlayer | 0x80, "spell\\3101_wm_heal_c_wm.wav"},
        {3, 1098, (3u << 16) | 0x80 | 0x800, "spell\\4315_n_premiumslash_t_mv.wav"},
        {4, 130, kMalePlayer & ~0x80u, "spell\\1101_k_psychicrash_wm.wav"},
        {4, 184, kMalePlayer, "spell\\1204_k_tauntroar_f_mv.wav"},
        {4, 281, kFemalePlayer, nullptr},  // the special sound, not a fire row
        {4, 129, kMalePlayer, nullptr},
        {6, 576, (3u << 16) | 0x80 | 0x400, "spell\\2317_A_WingsFoot_F_mv.wav"},
        {6, 322, kFemalePlayer, "spell\\3312_wm_mareasgrace_f_wv.wav"},
        {5, 170, kMalePlayer, nullptr},
        {3, 129, 3u << 16, nullptr},
    };
    for (const Case& c : cases) {
        const char* file = FindBuiltInSkillSound(c.phase, c.skill, c.type);
        // EXPECT_STREQ takes null pointers: two nulls are equal, and a null never equals a string,
        // so found and absent rows share one check.
        EXPECT_STREQ(file, c.file) << c.phase << " " << c.skill << " " << std::hex << c.type;
    }
    // Skill 281 gave nothing in phase 4 above because it has a lookup of its own. Bit 0x80 picks
    // between its two files, and a type with 0x100 in place of 0x200 finds none.
    EXPECT_STREQ(FindSpecialSkillSound(281, kFemalePlayer), "spell\\3211_wm_manashield_f_wv.wav");
    EXPECT_STREQ(FindSpecialSkillSound(281, kFemalePlayer | 0x80), "spell\\3211_wm_manashield_f_mv.wav");
    EXPECT_EQ(FindSpecialSkillSound(281, kMalePlayer), nullptr);
    EXPECT_EQ(FindSpecialSkillSound(280, kFemalePlayer), nullptr);
}

TEST_F(CombatSoundTest, BuiltInSkillSoundsPlayForPlayersOnly) {
    // Adding 0x180 gives the monster the same 0x80 and 0x100 bits as the male player, whose row
    // for skill 129 exists. The high half, 4 and not 3, is what must keep it silent.
    testsupport::FlatWorldEntity* monster = world.Add(kMonster | 0x180, 3, D3DXVECTOR3(100, 0, 0));
    EffectSynthesizer::PlayBuiltInSkillSound(129, monster, 3);
    EffectSynthesizer::PlayBuiltInSkillSound(129, player, 3);
    ASSERT_EQ(sound.Files(), std::vector<std::string>{"spell\\1104_k_protection_c_mv.wav"});
    EXPECT_FLOAT_EQ(sound.played[0].position.y, 100.0f);
}

}  // namespace
