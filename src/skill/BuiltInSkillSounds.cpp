/*
 * Answers which voice file a skill plays by walking constant tables: the phase picks a list of
 * races, the caster's type word picks one race in it, the skill id picks the row and the sex bit
 * picks the column. All data is constexpr and the functions keep no state, so calls may come in
 * any order. The strings returned are literals, which the caller must not free. A null result
 * means silence, whether the row is missing or has no file for that sex.
 */
#include "skill/BuiltInSkillSounds.h"

#include <span>

namespace {

struct BuiltInRow {
    int32_t skillId;
    const char* male;  // null: nothing for males
    const char* female;
};

constexpr uint32_t kBuiltInMaleBit = 0x80;
constexpr uint32_t kBuiltInRaceK = 0x100;
constexpr uint32_t kBuiltInRaceWm = 0x200;
constexpr uint32_t kBuiltInRaceA = 0x400;
constexpr uint32_t kBuiltInRaceN = 0x800;

// Only the rows whose files are known; the other skill ids of each list wait for the sound list.
constexpr BuiltInRow kCastK[] = {
    {129, "spell\\1104_k_protection_c_mv.wav", "spell\\1104_k_protection_c_wv.wav"},
    {132, "spell\\1102_k_invoke_c_mv.wav", "spell\\1102_k_invoke_c_wv.wav"},
};
constexpr BuiltInRow kCastA[] = {
    {515, nullptr, "spell\\2106_a_fatal_c_wv.wav"},
    {547, "spell\\2201_A_BowMastery_C_mv.wav", "spell\\2201_A_BowMastery_C_wv.wav"},
    {551, "spell\\2310_A_alacrityblow_mv.wav", "spell\\2310_A_alacrityblow_wv.wav"},
    {570, "spell\\2310_A_alacrityblow_mv.wav", "spell\\2310_A_alacrityblow_wv.wav"},
};
constexpr BuiltInRow kCastWm[] = {
    {257, "spell\\3101_wm_heal_c_wm.wav", "spell\\301_WM_Heal_ElfWV.wav"},
    {263, "spell\\3113_wm_intekkigenceblow_c_wm.wav", "spell\\3113_wm_intekkigenceblow_c_wv.wav"},
    {264, "spell\\3114_wm_revive_c_wm.wav", "spell\\307_WM_Revive_ElfWV.wav"},
};
constexpr BuiltInRow kCastN[] = {
    {1065, "spell\\4125_mv.wav", "spell\\4125_wv.wav"},
    {1068, "spell\\4203_n_katarmastery_c_mv.wav", "spell\\4203_n_katarmastery_c_wv.wav"},
    {1085, "spell\\4203_n_katarmastery_c_mv.wav", "spell\\4203_n_katarmastery_c_wv.wav"},
    {1098, "spell\\4315_n_premiumslash_t_mv.wav", "spell\\4315_n_premiumslash_t_wv.wav"},
};

constexpr BuiltInRow kFireK[] = {
    {130, "spell\\1101_k_psychicrash_mv.wav", "spell\\1101_k_psychicrash_wm.wav"},
    {163, "spell\\4120_n_changemind_f_mv.wav", "spell\\4120_n_changemind_f_wv.wav"},
    {167, "spell\\1204_k_tauntroar_f_mv.wav", "spell\\1204_k_tauntroar_f_wv.wav"},
    {174, "spell\\1211_k_rush_f_mv.wav", "spell\\1211_k_rush_f_wv.wav"},
    {184, "spell\\1204_k_tauntroar_f_mv.wav", "spell\\1204_k_tauntroar_f_wv.wav"},
    {192, "spell\\1211_k_rush_f_mv.wav", "spell\\1211_k_rush_f_wv.wav"},
};
// Row 544 has no male file: type word 0x480 finds the row and still gets null, while 0x400 gets
// the female file.
constexpr BuiltInRow kFireA[] = {
    {544, nullptr, "spell\\2116_a_brandishkick_f_wv.wav"},
    {548, "spell\\2202_A_CanMove_F_mv.wav", "spell\\2202_A_CanMove_F_wv.wav"},
};
constexpr BuiltInRow kFireWm[] = {
    {269, "spell\\3108_wm_detect_c_wm.wav", "spell\\3108_wm_detect_f_wv.wav"},
};
constexpr BuiltInRow kFireN[] = {
    {1070, "spell\\4206_n_sealingsquare_f_mv.wav", "spell\\4206_n_sealingsquare_f_wv.wav"},
    {1071, "spell\\4211_n_secrethide_f_mv.wav", "spell\\4211_n_secrethide_f_wv.wav"},
    {1089, "spell\\4206_n_sealingsquare_f_mv.wav", "spell\\4206_n_sealingsquare_f_wv.wav"},
    {1090, "spell\\4314_n_transformation_mv.wav", "spell\\4314_n_transformation_f_wv.wav"},
    {1092, "spell\\4211_n_secrethide_f_mv.wav", "spell\\4211_n_secrethide_f_wv.wav"},
};

constexpr BuiltInRow kAuraK[] = {
    {170, "spell\\1207_k_recoveryaura_f_mv.wav", "spell\\1207_k_recoveryaura_f_wv.wav"},
    {172, "spell\\1209_k_standingguard_f_mv.wav", "spell\\1209_k_standingguard_f_wv.wav"},
    {173, "spell\\1210_k_phycalaura_f_mv.wav", "spell\\1210_k_phycalaura_f_wv.wav"},
    {176, "spell\\1213_k_metalprotection_f_mv.wav", "spell\\1213_k_metalprotection_f_wv.wav"},
    {179, "spell\\1216_k_moraleexpansion_f_mv.wav", "spell\\1216_k_moraleexpansion_f_wv.wav"},
    {191, "spell\\1313_k_criticalaura_f_mv.wav", "spell\\1313_k_criticalaura_f_wv.wav"},
};
constexpr BuiltInRow kAuraWm[] = {
    {322, "spell\\3312_wm_mareasgrace_f_mv.wav", "spell\\3312_wm_mareasgrace_f_wv.wav"},
};
constexpr BuiltInRow kAuraA[] = {
    {576, "spell\\2317_A_WingsFoot_F_mv.wav", "spell\\2317_A_WingsFoot_F_wv.wav"},
};

struct BuiltInRaceRows {
    uint32_t raceBit;
    std::span<const BuiltInRow> rows;
};

// The order of the entries is the order in which race bits are tested, and it is not numeric: A
// (0x400) comes before Wm (0x200). A type word of 0x600 therefore searches the A rows and never
// reaches the Wm rows.
constexpr BuiltInRaceRows kCast[] = {
    {kBuiltInRaceK, kCastK}, {kBuiltInRaceA, kCastA}, {kBuiltInRaceWm, kCastWm}, {kBuiltInRaceN, kCastN}};
constexpr BuiltInRaceRows kFire[] = {
    {kBuiltInRaceK, kFireK}, {kBuiltInRaceA, kFireA}, {kBuiltInRaceWm, kFireWm}, {kBuiltInRaceN, kFireN}};
// Race N has no aura rows, so a caster holding just that race bit falls through the loop and gets
// null.
constexpr BuiltInRaceRows kAura[] = {
    {kBuiltInRaceK, kAuraK}, {kBuiltInRaceA, kAuraA}, {kBuiltInRaceWm, kAuraWm}};

// An unlisted phase yields an empty span, so the caller's loop runs zero times and needs no check
// of its own.
std::span<const BuiltInRaceRows> BuiltInTableOf(int32_t phase) {
    switch (phase) {
        case 3:
            return kCast;
        case 4:
            return kFire;
        case 6:
            return kAura;
        default:
            return {};
    }
}

}  // namespace

// For phase 3, skill 129 and type word 0x180, the K entry matches bit 0x100, row 129 is found, and
// bit 0x80 selects the male file.
const char* FindBuiltInSkillSound(int32_t phase, int32_t skillId, uint32_t typeWord) {
    for (const BuiltInRaceRows& race : BuiltInTableOf(phase)) {
        if (!(typeWord & race.raceBit)) continue;
        for (const BuiltInRow& row : race.rows)
            if (row.skillId == skillId) return (typeWord & kBuiltInMaleBit) ? row.male : row.female;
        // The search ends with the first race that matches, even without a row for the skill. A
        // later race's rows are not tried for a caster holding several race bits.
        return nullptr;
    }
    return nullptr;
}

// Tests the Wm bit alone, so unlike the table search it also answers when an earlier race bit is
// set. It takes no phase; the caller has to ask at the right one.
const char* FindSpecialSkillSound(int32_t skillId, uint32_t typeWord) {
    if (skillId != 281 || !(typeWord & kBuiltInRaceWm)) return nullptr;
    return (typeWord & kBuiltInMaleBit) ? "spell\\3211_wm_manashield_f_mv.wav"
                                        : "spell\\3211_wm_manashield_f_wv.wav";
}
