/*
 * Expands a compact list of id runs into an ordered map from animation id to name and answers
 * lookups in both directions. The constructor fills the map through Insert, where the first name
 * for an id wins, and then publishes the table as the shared instance. GetName searches by key,
 * while FindId has to compare names one after another. The event index below is independent of the
 * name table: it owns event records and groups them by animation id and event key.
 */
#include "tables/AnimationNameTable.h"

#include <string>

#include "platform/win32/Crt.h"

namespace {

// A run of consecutive ids whose names count up from number (-1: one id, the name as it is).
struct AnimationNameRun {
    // Both ends belong to the run: {3, 4, "ani_idle", 1} covers ids 3 and 4.
    int32_t first;
    int32_t last;
    // The stem that the counter is appended to, or the complete name for a single id.
    const char* name;
    // Counter of the first id, which need not be 1: {404, 407, "ani_char_magiccasting", 2} names
    // 404 "ani_char_magiccasting2" and 407 "ani_char_magiccasting5".
    int32_t number;
};

// Ids between runs, such as 13 or 134, get no entry. If two runs overlapped, the earlier row would
// keep the shared id. FindId compares complete names, so changing a spelling here makes lookups of
// the old one return 0. One stem may be spread over several rows, as "ani_char_dance" is at 528
// and again at 601 to 604 with counters 2 to 5.
constexpr AnimationNameRun kAnimationNameRuns[] = {
    {0, 0, "ani_stand", -1},
    {1, 1, "ani_walk", -1},
    {2, 2, "ani_run", -1},
    {3, 4, "ani_idle", 1},
    {5, 5, "ani_sitdown", -1},
    {6, 6, "ani_sit", -1},
    {7, 7, "ani_standup", -1},
    {8, 8, "ani_ready", -1},
    {9, 9, "ani_attackmode", -1},
    {10, 10, "ani_return", -1},
    {11, 12, "ani_attack", 1},
    {14, 16, "ani_struck", 1},
    {17, 17, "ani_cover", -1},
    {18, 18, "ani_avoid", -1},
    {19, 19, "ani_die1", -1},
    {20, 20, "ani_died1", -1},
    {21, 21, "ani_win", -1},
    {22, 22, "ani_wrong", -1},
    {23, 23, "ani_chat", -1},
    {24, 24, "ani_attackbow1", -1},
    {25, 26, "ani_attackfist", 1},
    {27, 28, "ani_attacksword", 1},
    {29, 30, "ani_attackmace", 1},
    {31, 32, "ani_attackspear", 1},
    {33, 33, "ani_readytoattack", -1},
    {34, 34, "ani_readytostop", -1},
    {35, 35, "ani_die2", -1},
    {36, 36, "ani_died2", -1},
    {37, 37, "ani_stunned", -1},
    {38, 38, "ani_skillcasting1", -1},
    {39, 39, "ani_skillfire1", -1},
    {40, 40, "ani_skillcasting2", -1},
    {41, 41, "ani_skillfire2", -1},
    {131, 131, "ani_char_stand", -1},
    {132, 132, "ani_char_idle", -1},
    {133, 133, "ani_char_run", -1},
    {135, 135, "ani_char_pickup", -1},
    {136, 136, "ani_char_sitdown", -1},
    {137, 137, "ani_char_set", -1},
    {138, 138, "ani_char_standup", -1},
    {139, 139, "ani_char_die", -1},
    {140, 140, "ani_char_died", -1},
    {141, 141, "ani_char_runningstop", -1},
    {142, 142, "ani_char_jump", -1},
    {143, 143, "ani_char_resurrection", -1},
    {200, 202, "ani_char_struck", 1},
    {210, 210, "ani_char_attackmode1", -1},
    {211, 215, "ani_char_wand_nearattackmode", 1},
    {216, 220, "ani_char_bothhandblade_attackmode", 1},
    {221, 225, "ani_char_bothhandblunt_attackmode", 1},
    {226, 227, "ani_char_bow_attackmode", 1},
    {228, 229, "ani_char_crossbow_attackmode", 1},
    {230, 234, "ani_char_dagger_attackmode", 1},
    {235, 239, "ani_char_katar_attackmode", 1},
    {240, 244, "ani_char_onehandblade_attackmode", 1},
    {245, 249, "ani_char_onehandblunt_attackmode", 1},
    {250, 254, "ani_char_polearm_attackmode", 1},
    {256, 256, "ani_char_axe_attackmode1", -1},
    {260, 261, "ani_char_fist_attackmode", 1},
    {262, 262, "ani_char_wand_farattackmode1", -1},
    {263, 263, "ani_char_stunned", -1},
    {311, 315, "ani_char_wand_nearattack", 1},
    {316, 320, "ani_char_bothhandblade_attack", 1},
    {321, 325, "ani_char_bothhandblunt_attack", 1},
    {330, 334, "ani_char_dagger_attack", 1},
    {335, 339, "ani_char_katar_attack", 1},
    {340, 344, "ani_char_onehandblade_attack", 1},
    {345, 349, "ani_char_onehandblunt_attack", 1},
    {350, 354, "ani_char_polearm_attack", 1},
    {355, 359, "ani_char_axe_attack", 1},
    {360, 361, "ani_char_fist_attack", 1},
    {362, 362, "ani_char_wand_farattack1", -1},
    {370, 374, "ani_char_bow_attack", 1},
    {380, 384, "ani_char_crossbow_attack", 1},
    {390, 394, "ani_char_zhen_attack", 1},
    {395, 399, "ani_char_doublezhen_attack", 1},
    {402, 402, "ani_char_weaponcasting", -1},
    {403, 403, "ani_char_magiccasting", -1},
    {404, 407, "ani_char_magiccasting", 2},
    {410, 419, "ani_char_weaponattackskill", 1},
    {420, 429, "ani_char_magicattackskill", 1},
    {430, 430, "ani_char_terrainattackskill", -1},
    {431, 431, "ani_char_shieldttackskill", -1},
    {432, 432, "ani_char_curseskill", -1},
    {433, 433, "ani_char_recallskill", -1},
    {434, 434, "ani_char_reviveskill", -1},
    {435, 435, "ani_char_shoutskill", -1},
    {446, 446, "ani_char_summonskill", -1},
    {447, 447, "ani_char_sprint", -1},
    {448, 448, "ani_char_teleport", -1},
    {449, 449, "ani_char_infiltrationwalking", -1},
    {450, 450, "ani_char_use", -1},
    {460, 460, "ani_char_fillupskill", -1},
    {461, 464, "ani_char_fillupskill", 2},
    {470, 474, "ani_char_abilityupskill", 1},
    {500, 500, "ani_char_bow", -1},
    {501, 501, "ani_char_agree", -1},
    {502, 502, "ani_char_disagree", -1},
    {503, 503, "ani_char_please", -1},
    {504, 504, "ani_char_taunt", -1},
    {505, 505, "ani_char_wave", -1},
    {506, 506, "ani_char_shoutrush", -1},
    {510, 510, "ani_char_ridestand", -1},
    {511, 511, "ani_char_rideidle", -1},
    {512, 512, "ani_char_riderun", -1},
    {513, 513, "ani_char_all_ridestand01", -1},
    {514, 514, "ani_char_all_rideidle01", -1},
    {515, 515, "ani_char_all_riderun01", -1},
    {516, 516, "ani_char_all_ridestand02", -1},
    {517, 517, "ani_char_all_rideidle02", -1},
    {518, 518, "ani_char_all_riderun02", -1},
    {520, 520, "ani_char_hungry", -1},
    {521, 521, "ani_char_cheer", -1},
    {522, 522, "ani_char_handclap", -1},
    {523, 523, "ani_char_why", -1},
    {524, 524, "ani_char_laugh", -1},
    {525, 525, "ani_char_love", -1},
    {526, 526, "ani_char_salute", -1},
    {527, 527, "ani_char_angry", -1},
    {528, 528, "ani_char_dance", -1},
    {530, 531, "ani_char_worldcupevent", 1},
    {550, 550, "ani_char_fishingdrop", -1},
    {551, 551, "ani_char_fishingrolling", -1},
    {552, 552, "ani_char_fishingstand", -1},
    {553, 553, "ani_char_fishingstrike", -1},
    {600, 600, "ani_char_walk", -1},
    {601, 604, "ani_char_dance", 2},
    {610, 610, "ani_char_fart", -1},
    {611, 611, "ani_char_smoking", -1},
    {612, 612, "ani_char_drinking", -1},
    {613, 613, "ani_char_drunkenness", -1},
    {629, 633, "ani_char_twohandsword_attack", 1},
    {634, 638, "ani_char_twohandstaff_attack", 1},
    {639, 643, "ani_char_doubleblade_attack", 1},
};

}  // namespace

// Null until a table has been constructed, so GetInstance can return null early in start-up.
AnimationNameTable* AnimationNameTable::s_Instance = nullptr;

AnimationNameTable::AnimationNameTable() {
    for (const AnimationNameRun& run : kAnimationNameRuns) {
        // last is not looked at in this branch, so a row with -1 names its first id and no other.
        if (run.number < 0) {
            Insert(run.first, run.name);
            continue;
        }
        // For {14, 16, "ani_struck", 1}, id 15 gives 1 + 15 - 14 = 2 and so "ani_struck2".
        for (int32_t id = run.first; id <= run.last; ++id)
            Insert(id, run.name + std::to_string(run.number + id - run.first));
    }
    // The table offers the later axe attack-mode names under 256 too; the first one stays.
    for (int n = 2; n <= 5; ++n) Insert(256, "ani_char_axe_attackmode" + std::to_string(n));
    // Comes after the inserts, so the shared pointer leads to a filled table. Constructing a
    // second table redirects it to that one.
    s_Instance = this;
}

AnimationNameTable::~AnimationNameTable() {
    // A table constructed later may have taken over the pointer, and destroying the older one must
    // not take it away.
    if (s_Instance == this) s_Instance = nullptr;
}

void AnimationNameTable::Insert(int32_t id, std::string_view name) {
    // emplace does nothing when the key exists, which is how 256 keeps "ani_char_axe_attackmode1"
    // from the run list. The string is built from the view, so the caller's text need not outlive
    // the call.
    m_Names.emplace(id, std::string(name));
}

// Returns a copy, which stays usable after the table is gone.
std::string AnimationNameTable::GetName(int32_t id) const {
    auto it = m_Names.find(id);
    return it == m_Names.end() ? std::string() : it->second;
}

// The map is ordered by id, not by name, so this walks the entries and its cost grows with the
// table; keep the result rather than asking repeatedly.
int32_t AnimationNameTable::FindId(std::string_view name) const {
    for (const auto& [id, entry] : m_Names)
        if (win32::EqualsIgnoreCase(entry, name)) return id;
    // A caller that must tell a miss from "ani_stand" has to compare the name itself.
    return 0;
}

void AnimationEventIndex::Add(int32_t animationId, int32_t eventKey,
                              std::unique_ptr<AnimationEventRecord> record) {
    // The null test comes before the subscripts, which would otherwise create empty entries: Empty
    // would turn false and Find would return a list without records. The record is filed under the
    // two arguments; its own animationId and eventKey fields are not consulted.
    if (record) m_Events[animationId][eventKey].push_back(std::move(record));
}

// Uses find at both levels, so asking for an unknown pair adds nothing. After two Adds under (5,
// 1), Find(5, 1) gives both records in that order and Find(5, 2) gives null. The list stays owned
// by the index, and later Adds do not move it, because map nodes keep their place; the pointer is
// valid as long as the index lives.
const AnimationEventIndex::EventList* AnimationEventIndex::Find(int32_t animationId, int32_t eventKey) const {
    auto a = m_Events.find(animationId);
    if (a == m_Events.end()) return nullptr;
    auto k = a->second.find(eventKey);
    return k == a->second.end() ? nullptr : &k->second;
}
