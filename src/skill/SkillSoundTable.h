#pragma once
// SkillSound.bin: the voiced sounds of skill phases (3 cast, 4 fire, 6 aura) with a female and a male
// file under "spell\", keyed by skill id; the first record of a skill id wins.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct SkillSoundRecord {
    int32_t skillId = 0;
    std::string maleFile;
    std::string femaleFile;
    int32_t variant = 0;
    int32_t phase = 0;
};

class SkillSoundTable {
public:
    static constexpr size_t kRecordSize = 520;
    static constexpr size_t kFileField = 256;

    // False (and nothing kept) for a missing file or one that ends inside a record.
    bool Load(const char* path);
    void Clear() { m_Records.clear(); }
    // The record of the skill id when its variant and phase match too; null otherwise.
    const SkillSoundRecord* Find(int32_t skillId, int32_t variant, int32_t phase) const;
    size_t Count() const { return m_Records.size(); }

    // The process's table, read from the effect data folder on first use and not again until the
    // effect system starts anew.
    static SkillSoundTable& Shared();
    // The effect system's start: the next use reads the file of the new data folder.
    static void ResetShared();

private:
    std::map<int32_t, SkillSoundRecord> m_Records;
};
