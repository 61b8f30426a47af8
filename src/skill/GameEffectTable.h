#pragma once
// Which effect template a game event shows: "GameEffect.bin" keyed by type, owner number and subtype,
// plus the programmatic effect definitions and the two ".eef" find maps. One per process, made by the
// effect-system start-up and read-only afterwards.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class ProgEffectDefinition;

struct GameEffectEntry {
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    uint32_t m_EffectId = kNone;
    char m_EffectName[50] = {};
    uint8_t m_DistanceFlag = 0;
    float m_MaxDistance = 0.0f;

    bool IsValid() const { return m_EffectId != kNone; }
};

class GameEffectTable {
public:
    static constexpr size_t kRecordSize = 268;
    static constexpr size_t kFindMapRecordSize = 64;
    static constexpr int kTypeCount = 9;
    static constexpr int kSubtypeCount = 135;
    static constexpr int kMonsterSkillSubtype = 18;

    enum Type { kMonster = 1, kSkill, kItem, kEtc, kPet, kTrap, kSkillSecond, kStatue, kNpc };

    using EntryMap = std::map<uint32_t, std::map<uint32_t, GameEffectEntry>>;
    using FindMap = std::map<uint32_t, std::string>;

    // Loads folder + "\GameEffect.bin".
    explicit GameEffectTable(const std::string& dataFolder);
    ~GameEffectTable();
    GameEffectTable(const GameEffectTable&) = delete;
    GameEffectTable& operator=(const GameEffectTable&) = delete;

    static GameEffectTable* GetInstance() { return s_pInstance; }

    bool Load(const char* path);
    // Adds the records of a file image; the bytes after the last whole record are ignored.
    void LoadRecords(const uint8_t* data, size_t size);
    void LoadFindMaps(const std::string& dataFolder);
    void LoadSwordEffectFindMap(const char* path);
    void LoadFlyingEffectFindMap(const char* path);
    // Adds the records of a find-map image; stops at the first record the image does not hold whole.
    static void ReadFindMap(const uint8_t* data, size_t size, FindMap* map);

    void GetMonsterEffect(int32_t owner, int32_t subtype, GameEffectEntry* out) const;
    void GetSkillEffect(int32_t owner, int32_t subtype, GameEffectEntry* out) const;
    void GetItemEffect(int32_t weaponKind, int32_t subtype, GameEffectEntry* out) const;
    void GetEtcEffect(int32_t owner, int32_t subtype, GameEffectEntry* out) const;
    void GetPetEffect(int32_t owner, int32_t subtype, GameEffectEntry* out) const;
    void GetTrapEffect(int32_t owner, int32_t subtype, GameEffectEntry* out) const;
    void GetSkillSecondEffect(int32_t owner, int32_t subtype, GameEffectEntry* out) const;
    void GetStatueEffect(int32_t owner, int32_t subtype, GameEffectEntry* out) const;
    void GetNpcEffect(int32_t owner, int32_t subtype, GameEffectEntry* out) const;
    void GetMonsterSkillEffect(int32_t monster, int32_t subtype, int32_t skillId, GameEffectEntry* out) const;

    std::string GetMonsterEffectName(int32_t owner, int32_t subtype) const;
    std::string GetSkillEffectName(int32_t owner, int32_t subtype) const;
    std::string GetItemEffectName(int32_t weaponKind, int32_t subtype) const;
    std::string GetSkillProgCBEffectName(int32_t skillId) const { return GetSkillEffectName(skillId, 20); }
    std::string GetArrowEffectName(uint32_t shooterTypeWord, int32_t skillId, int32_t weaponKind) const;

    // The effect engine's programmatic effect library holds the definitions; null without it.
    const ProgEffectDefinition* FindProgEffect(const char* name) const;

    static const char* GetTypeName(int number);
    static const char* GetSubtypeName(int number);
    static int TypeFromName(const char* text);
    static int SubtypeFromName(const char* text);
    static int WeaponKindFromName(const char* text);

    // Type 1 to 9; null otherwise.
    const EntryMap* GetEntries(int type) const;
    const FindMap& GetSwordFindMap() const { return m_SwordFindMap; }
    const FindMap& GetFlyingFindMap() const { return m_FlyingFindMap; }

private:
    void AddRecord(const uint8_t* record);
    static void Lookup(const EntryMap& map, int32_t owner, int32_t subtype, GameEffectEntry* out);
    static void LoadFindMap(const char* path, FindMap* map);

    inline static GameEffectTable* s_pInstance = nullptr;
    EntryMap m_Entries[kTypeCount];
    FindMap m_SwordFindMap;
    FindMap m_FlyingFindMap;
};
