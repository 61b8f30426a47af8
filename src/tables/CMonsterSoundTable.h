#pragma once
// Sound file names per monster sound id (MonsterSound.bin), for the sound script manager.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct MonsterSoundEntry {
    static constexpr size_t kSoundCount = 13;
    int32_t id = 0;
    std::array<std::string, kSoundCount> sounds;
};

class CMonsterSoundTable {
public:
    static constexpr size_t kRecordSize = 656;
    static constexpr size_t kTextSize = 50;

    explicit CMonsterSoundTable(const char* dataFolder);
    ~CMonsterSoundTable();

    const MonsterSoundEntry* Find(int32_t id) const;
    size_t Count() const { return m_Entries.size(); }

private:
    std::map<int32_t, MonsterSoundEntry> m_Entries;
};
