/*
 * Loads each monster sound record, an id and thirteen file names, into a map that Find searches;
 * an unknown id gives null.
 */
#include "tables/CMonsterSoundTable.h"

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

CMonsterSoundTable::CMonsterSoundTable(const char* dataFolder) {
    const std::string folder = dataFolder ? dataFolder : "";
    CBinTableReader reader(kRecordSize);
    if (!reader.LoadDirect((folder + "\\MonsterSound.bin").c_str())) return;
    for (const TableRecord rec : reader.Records()) {
        RecordView v(rec.data(), rec.size());
        MonsterSoundEntry e;
        e.id = v.I32(0);
        // Names are 50 bytes apart from offset 4, so the last starts at 604 and ends before 654.
        for (size_t i = 0; i < MonsterSoundEntry::kSoundCount; ++i)
            e.sounds[i] = v.Text(4 + i * kTextSize, kTextSize);
        // The first record of a repeated id is kept.
        m_Entries.emplace(e.id, std::move(e));
    }
}

CMonsterSoundTable::~CMonsterSoundTable() = default;

const MonsterSoundEntry* CMonsterSoundTable::Find(int32_t id) const {
    auto it = m_Entries.find(id);
    return it == m_Entries.end() ? nullptr : &it->second;
}
