// SkillSound.bin through the table's loader, then look-ups of what it kept.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "skill/SkillSoundTable.h"
#include "support/SoundTableWriters.h"

namespace {

// Each input is written to a scratch file and loaded into a new table, so no record carries over
// from one input to the next.
std::vector<std::string> SkillSoundSeeds() {
    namespace t = testsupport::soundtables;
    const std::string one =
        t::SkillSoundRecord({129, 3, 1, "1104_k_protection_c_wv.wav", "1104_k_protection_c_mv.wav"});
    const std::string full =
        t::SkillSoundRecord({0xFFFF, 6, -1, std::string(256, 'f'), std::string(256, 'm')});
    return {one, t::JoinRecords({one, full, one}), t::JoinRecords({one}, std::string(100, 'x'))};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_skill_sound, SkillSoundSeeds) {
    const std::string path = fuzzsupport::WriteFile("SkillSound.bin", data, size);
    SkillSoundTable table;
    table.Load(path.c_str());
    // The keys match the seed records, skill 129 in phase 3 and 65535 in phase 6, and add misses
    // around them. Skill -1 is asked for beside 65535 because the two share their low 16 bits.
    // Taking both name lengths touches the record that was found.
    for (int32_t skill : {0, 129, 65535, -1})
        for (int32_t phase : {3, 4, 6})
            for (int32_t variant : {0, 1})
                if (const SkillSoundRecord* r = table.Find(skill, variant, phase))
                    (void)(r->maleFile.size() + r->femaleFile.size());
    return 0;
}
