#pragma once
// Named constants shared with the servers (prices, tax-rate bounds, level limits, cool-downs), read
// from ReservedDef.bin: each record names a section and carries a short text of assignments.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Section ids, in the order GetKeyId numbers the "KEY_" names.
enum ReservedSectionId : int {
    KEY_LACON_DUN_5F,
    KEY_ITEM_PET,
    KEY_GUILDWAR,
    KEY_GUILDSKILL,
    KEY_TUTORIAL,
    KEY_ETC,
    KEY_BATTLEMODE,
    KEY_CRAFTSKILL,
    KEY_CHANGED_ATTITUDE,
    KEY_INIT_STAT,
    KEY_INIT_SKILL,
    KEY_RECALL_RECHARGE,
    KEY_PET_REBIRTH_COST,
    KEY_CHECK_AUTO,
    KEY_CREATE_GUILD,
    KEY_EXP_RECOVERY,
    KEY_COMPOSITION_ANCIENT_SKILLSTONE,
};

// Value ids, in the order GetServerKeyId numbers the "SKEY_" names.
enum ReservedValueId : int {
    SKEY_QUESTID,
    SKEY_PORTALNAME,
    SKEY_REVIVAL_PENALTY_FEED,
    SKEY_GUILDSKILL_INIT_PRICE,
    SKEY_TEXRATE_MIN,
    SKEY_TEXRATE_MAX,
    SKEY_NPCTEXRATE_MIN,
    SKEY_NPCTEXRATE_MAX,
    SKEY_NPCITEM_OPTION_PRICE,
    SKEY_BOOTY_COMMISSION_RATE,
    SKEY_BOOTY_COMMISSION_RATE_SERVER,
    SKEY_CRAFTSKILL_INIT_PRICE,
    SKEY_LEVEL_MAX_30,
    SKEY_LEVEL_MAX_50,
    SKEY_LEVEL_MAX_70,
    SKEY_LEVEL_MAX_100,
    SKEY_LEVEL_PET_1,
    SKEY_LEVEL_PET_2,
    SKEY_LEVEL_PET_3,
    SKEY_ITEM_COST,
    SKEY_ITEM_RETURN_COST,
    SKEY_GENERAL_COST,
    SKEY_SPECIES_DANDEKAN,
    SKEY_SPECIES_NORMAL,
    SKEY_ASSASSIN_MODE_COOLTIME,
};

struct ReservedValue {
    enum Type : int32_t { kInt = 0, kFloat = 1, kString = 2 };
    int32_t type = kInt;
    // 4 for numbers, length + 1 for strings.
    int32_t size = 0;
    std::vector<uint8_t> bytes;

    static ReservedValue Int(int32_t v);
    static ReservedValue Float(float v);
    static ReservedValue String(const std::string& s);
};

class CReservedDefTable {
public:
    static constexpr size_t kRecordSize = 312;
    static constexpr size_t kSectionNameOffset = 4;
    static constexpr size_t kSectionNameSize = 50;
    static constexpr size_t kValueTextOffset = 54;
    static constexpr size_t kValueTextSize = 258;
    static constexpr size_t kMaxToken = 255;

    explicit CReservedDefTable(const char* dataFolder);
    ~CReservedDefTable();
    CReservedDefTable(const CReservedDefTable&) = delete;
    CReservedDefTable& operator=(const CReservedDefTable&) = delete;

    static int GetKeyId(const char* name);
    static int GetServerKeyId(const char* name);

    // -1 / -1.0 when the pair is absent; the stored type is not checked.
    int32_t GetInt(int sectionId, int valueId) const;
    float GetFloat(int sectionId, int valueId) const;
    const void* FindValue(int sectionId, int valueId) const;
    const ReservedValue* FindReservedValue(int sectionId, int valueId) const;
    bool AddValue(int sectionId, int valueId, ReservedValue value);
    // Number of values stored, or -1 after a syntax error (values before the error stay).
    int ParseValues(const char* text, int sectionId);

    bool Empty() const { return m_Sections.empty(); }

private:
    std::map<int, std::map<int, ReservedValue>> m_Sections;
};

// The process's reserved-definition table; start-up creates and publishes it.
extern CReservedDefTable* g_pReservedDefTable;
