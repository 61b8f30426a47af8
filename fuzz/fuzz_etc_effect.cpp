// EtcEffect.bin and FarDistanceAmbiSound.bin (the input split at "@@@@") through the one loader, then
// the look-ups by model and by region.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "skill/EtcEffectTables.h"
#include "support/SoundTableWriters.h"

namespace {

// Queries two tables, loaded from files the target writes, with keys that hit and keys that miss.
// Both files must be in the scratch folder before Load is called on it. The seeds are a full pair,
// a pair whose ambience part is held to 300 bytes, and up to 250 bytes of the first part with no
// separator.
std::vector<std::string> EtcEffectSeeds() {
    namespace t = testsupport::soundtables;
    const std::string etc =
        t::JoinRecords({t::EtcEffectRecord({1, "tree.gem", "fx", "s.wav", "leaf", 7, 8}),
                        t::EtcEffectRecord({-1, std::string(50, 'n'), "", "", "", 0, 0})});
    const std::string ambience = t::JoinRecords(
        {t::AmbienceRecord({1, {"a.wav", "b.wav", "c.wav", "d.wav"}, 0}),
         t::AmbienceRecord({2, {"", "", "", ""}, 20}), t::AmbienceRecord({3, {"x", "", "", ""}, -7})});
    return {etc + "@@@@" + ambience, etc + "@@@@" + ambience.substr(0, 300), etc.substr(0, 250)};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_etc_effect, EtcEffectSeeds) {
    std::string_view etc, ambience;
    fuzzsupport::Split(data, size, etc, ambience);
    fuzzsupport::WriteFile("EtcEffect.bin", etc.data(), etc.size());
    fuzzsupport::WriteFile("FarDistanceAmbiSound.bin", ambience.data(), ambience.size());
    EtcEffectTables tables;
    tables.Load(fuzzsupport::ScratchDir());
    for (const char* model : {"tree.gem", "", "Tree.gem"})
        if (const EtcEffectRecord* r = tables.FindByModel(model)) (void)(r->shiftValue1 + r->shiftValue2);
    // 0, 20 and -7 are the last fields of the seed ambience records; 56 is in none of them.
    for (int32_t region : {0, 20, 56, -7}) {
        const int count = tables.GetAmbienceCount(region);
        // Runs one step past each end: a count of 2 tries -1, 0, 1 and 2.
        for (int i = -1; i <= count; ++i)
            if (const AmbienceRecord* r = tables.GetAmbience(i, region)) (void)r->sounds[3].size();
    }
    return 0;
}
