/*
 * Reads fixed-size sound records into a map keyed by skill id and answers lookups from it. The
 * shared table loads on first use; resetting clears only the flag, so the next use empties and
 * refills the same object, and record pointers obtained before that must not be kept.
 */
#include "skill/SkillSoundTable.h"

#include "core/ByteReader.h"
#include "skill/EffectSystem.h"
#include "tables/CBinTableReader.h"

namespace {

bool g_SharedLoaded = false;

}  // namespace

bool SkillSoundTable::Load(const char* path) {
    CBinTableReader reader(kRecordSize);
    if (!reader.LoadDirect(path)) return false;
    for (TableRecord record : reader.Records()) {
        ByteReader in(record.data(), record.size());
        SkillSoundRecord r;
        r.skillId = in.U16();
        r.phase = in.U16();
        r.variant = in.I32();
        r.femaleFile = in.FixedString(kFileField);
        r.maleFile = in.FixedString(kFileField);
        if (!in.Ok()) continue;
        // The map's emplace leaves an existing key alone, so a later duplicate is dropped.
        m_Records.emplace(r.skillId, std::move(r));
    }
    return true;
}

const SkillSoundRecord* SkillSoundTable::Find(int32_t skillId, int32_t variant, int32_t phase) const {
    auto it = m_Records.find(skillId);
    if (it == m_Records.end()) return nullptr;
    const SkillSoundRecord& r = it->second;
    return r.variant == variant && r.phase == phase ? &r : nullptr;
}

SkillSoundTable& SkillSoundTable::Shared() {
    static SkillSoundTable table;
    if (!g_SharedLoaded) {
        // Set before loading, so a failed load leaves an empty table and isn't retried on each
        // call.
        g_SharedLoaded = true;
        table.Clear();
        table.Load((GetEffectDataFolder() + "\\SkillSound.bin").c_str());
    }
    return table;
}

void SkillSoundTable::ResetShared() {
    g_SharedLoaded = false;
}
