#pragma once
// Records of the sound tables, written field by field in file order: SkillSound.bin (520 bytes),
// EtcEffect.bin (212) and FarDistanceAmbiSound.bin (208). A text as long as its field is written
// without a NUL; a longer one is cut to the field.
#include <cstdint>
#include <string>
#include <vector>

#include "skill/EtcEffectTables.h"

namespace testsupport::soundtables {

struct SkillSoundRow {
    uint16_t skillId = 0;
    uint16_t phase = 0;  // 3 cast, 4 fire, 6 aura
    int32_t variant = 0;
    std::string femaleFile;
    std::string maleFile;
};

// The rows are the records the client reads them into.
using EtcEffectRow = ::EtcEffectRecord;
using AmbienceRow = ::AmbienceRecord;

std::string SkillSoundRecord(const SkillSoundRow& row);
std::string EtcEffectRecord(const EtcEffectRow& row);
std::string AmbienceRecord(const AmbienceRow& row);

// The records one after another, then `tail` (a partial record, say) at the end.
std::string JoinRecords(const std::vector<std::string>& records, const std::string& tail = {});

// Whole files under a folder (the file names the client reads); each returns the host path.
std::string WriteSkillSoundFile(const std::string& folder, const std::vector<SkillSoundRow>& rows);
std::string WriteEtcEffectFile(const std::string& folder, const std::vector<EtcEffectRow>& rows);
std::string WriteAmbienceFile(const std::string& folder, const std::vector<AmbienceRow>& rows);

}  // namespace testsupport::soundtables
