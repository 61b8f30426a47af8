#pragma once
// The skill table ("skill.bin" with its per-level data "skilllevel.bin"), the 33 skill trees
// ("skilltree.bin") and the learned-skill objects every skill slot manager owns.
// The tables are filled once at start-up on the main thread and only read afterwards.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/HalixID2.h"

// One level of a skill, the 421 bytes as stored in skilllevel.bin.
struct SkillLevelInfo {
    static constexpr size_t kSize = 421;
    uint8_t bytes[kSize] = {};

    uint8_t RequiredLevel() const { return bytes[0]; }
    // Bytes 1-2: the lead time of a cast (also the mana cost the use checks compare).
    uint16_t LeadTimeMs() const { return U16(1); }
    uint16_t ManaCost() const { return U16(1); }
    uint16_t CastTimeMs() const { return U16(3); }
    uint16_t CastTimeMs2() const { return U16(5); }
    // Bytes 7-8: the further time (also the upkeep cost of toggles and stances).
    uint16_t FurtherTimeMs() const { return U16(7); }
    uint16_t UpkeepCost() const { return U16(7); }
    uint32_t DurationMs() const { return U32(9); }
    uint32_t CoolDownMs() const { return U32(13); }
    // Byte 33: the level's own value (a speed percentage for one skill).
    uint32_t LevelValue() const { return U32(33); }
    // Values 1 to 4: consecutive 32-bit values from byte 17 on.
    uint32_t Value(int n) const { return n >= 1 && n <= 4 ? U32(17 + 4 * static_cast<size_t>(n - 1)) : 0; }
    // What the skill explain window shows of a level: the cost, a second value, two short and two long
    // times, the level's title and the name of its script text file (texts NUL-padded in fixed fields).
    static constexpr size_t kTitleAt = 37;
    static constexpr size_t kTitleSize = 100;
    static constexpr size_t kScriptFileAt = kTitleAt + kTitleSize;
    static constexpr size_t kScriptFileSize = 50;
    uint16_t Cost() const { return U16(1); }
    uint16_t SecondValue() const { return U16(3); }
    uint16_t ShortTime(int n) const { return n == 0 ? U16(5) : U16(7); }
    uint32_t LongTime(int n) const { return n == 0 ? U32(9) : U32(13); }
    std::string Title() const { return Text(kTitleAt, kTitleSize); }
    std::string ScriptFile() const { return Text(kScriptFileAt, kScriptFileSize); }

private:
    std::string Text(size_t at, size_t size) const {
        size_t n = 0;
        while (n < size && bytes[at + n] != 0) ++n;
        return std::string(reinterpret_cast<const char*>(bytes + at), n);
    }
    uint16_t U16(size_t o) const { return static_cast<uint16_t>(bytes[o] | bytes[o + 1] << 8); }
    uint32_t U32(size_t o) const {
        return static_cast<uint32_t>(bytes[o]) | static_cast<uint32_t>(bytes[o + 1]) << 8 |
               static_cast<uint32_t>(bytes[o + 2]) << 16 | static_cast<uint32_t>(bytes[o + 3]) << 24;
    }
};

struct SkillInfo {
    static constexpr int kLevelCount = 7;

    uint16_t skillId = 0;
    char textA[40] = {};
    char textB[40] = {};
    uint8_t kind = 0;
    uint8_t byteC = 0;
    int32_t valueD = 0;
    SkillLevelInfo levels[kLevelCount];
    char textE[128] = {};
    char iconName1[30] = {};
    char textF[30] = {};
    char iconName3[30] = {};
    // Hundredths of a metre.
    int32_t range = 0;
    int32_t valueH = 0;
    int32_t valueI = 0;
    char iconName2[30] = {};
    char textJ[128] = {};
    char iconName4[30] = {};
    // 1: two levels beyond the defined ones.
    uint8_t extraLevels = 0;
    int32_t valueK = 0;
    int32_t valueL = 0;
    int32_t valueM = 0;
};

constexpr size_t kSkillRecordSize = 556;
constexpr size_t kSkillLevelRecordSize = 2952;
constexpr size_t kSkillTreeRecordSize = 7;
constexpr int kSkillTreeCount = 33;

// Both return false when a file cannot be read (its map then stays empty); a load replaces what
// an earlier one read.
bool LoadSkillTables(const char* skillPath, const char* skillLevelPath);
bool LoadSkillTree(const char* path);
void ClearSkillLevels(SkillInfo* skill);

const SkillInfo* FindSkillInfo(uint32_t skillId);
// Levels 0 to 6; null for any other level or an unknown skill.
const SkillLevelInfo* GetSkillLevelInfo(const SkillInfo* skill, int level);
const SkillLevelInfo* GetSkillLevelInfo(uint32_t skillId, int level);
size_t GetSkillInfoCount();
// Every skill in ascending id, for the skill-icon pass.
void ForEachSkillInfo(const std::function<void(const SkillInfo&)>& visit);

struct SkillTreeRecord {
    uint8_t treeIndex = 0;
    uint16_t skillId = 0;
    // 0: none.
    uint16_t prerequisiteId = 0;
    uint8_t extra[2] = {};
};

class SkillTree {
public:
    // The first record of a skill id stays; a prerequisite links both ways.
    void AddRecord(const SkillTreeRecord& record);
    void AddRecord(const uint8_t* record7);
    const std::vector<uint16_t>* GetParents(uint16_t skillId) const;
    const std::vector<uint16_t>* GetChildren(uint16_t skillId) const;
    const SkillTreeRecord* GetRecord(uint16_t skillId) const;
    const std::map<uint16_t, SkillTreeRecord>& Records() const { return m_Records; }
    void Clear();

private:
    std::map<uint16_t, std::vector<uint16_t>> m_Children;
    std::map<uint16_t, std::vector<uint16_t>> m_Parents;
    std::map<uint16_t, SkillTreeRecord> m_Records;
};

// Null outside 0 to 32.
const SkillTree* GetSkillTree(int index);

// The 14-byte learned-skill record of the server messages (packed, little-endian).
struct LearnedSkillRecord {
    static constexpr size_t kSize = 14;
    uint16_t skillId = 0;
    uint8_t level = 0;
    uint8_t nextLevel = 0;
    uint8_t state = 0;
    uint32_t stateTime = 0;
    uint8_t bonusLevel = 0;
    uint32_t value = 0;

    // False (and nothing read) when fewer than 14 bytes are given.
    static bool Read(const uint8_t* data, size_t size, LearnedSkillRecord* out);
    void Write(uint8_t* out14) const;
};

struct LearnedSkill {
    enum State : uint8_t { kIdle = 0, kCasting = 1, kUsed = 2, kCooling = 4 };
    static constexpr uint32_t kIdentityTypeBase = 0x1F0000;

    explicit LearnedSkill(const LearnedSkillRecord& record);
    explicit LearnedSkill(uint16_t skillId);
    LearnedSkill(uint16_t skillId, uint8_t level, uint8_t bonusLevel);

    const SkillInfo* GetSkillInfo() const { return FindSkillInfo(m_SkillId); }
    // The record of level + bonus level (level 6 above 6); null when the skill is unknown.
    const SkillLevelInfo* GetLevelInfo() const;
    int EffectiveLevel() const;
    LearnedSkillRecord ToRecord() const;

    void UpdateMaxLevel();
    int BeginUse(int32_t targetValue);
    int Activate(int32_t value) { return BeginUse(value); }
    int StartCast(int32_t targetValue);
    int AdvanceState();
    int Deactivate() { return AdvanceState(); }
    int GetTotalTimeMs() const;
    int GetCastTimeMs() const;
    int GetUpkeepCost() const;
    int GetCost() const;
    uint32_t GetSkillCoolTime() const;
    void MarkUsed();
    void SetState(uint8_t state, int32_t value);
    void Reset(uint16_t skillId, uint8_t level, uint8_t state, int32_t value);
    void SetLevelAndState(uint16_t skillId, uint8_t level, uint8_t state, int32_t value) {
        Reset(skillId, level, state, value);
    }

    // Elapsed-time seconds of the client's last use and of the cool-down start.
    float m_fLastUseTime = 0.0f;
    float m_fCoolDownStart = 0.0f;
    uint32_t m_Word = 0;
    std::vector<uint32_t> m_List;
    // The 14-byte record's fields.
    uint16_t m_SkillId = 0;
    uint8_t m_Level = 0;
    uint8_t m_NextLevel = 1;
    uint8_t m_State = kIdle;
    uint32_t m_StateTime = 0;
    uint8_t m_BonusLevel = 0;
    uint32_t m_Value = 0;
    // Server seconds when a step-2 reinforcement runs out; 0 for none.
    uint32_t m_ReinforceExpiry = 0;

    HalixID2 m_Identity;
    // The target or use value of the last start.
    int32_t m_TargetValue = 0;
    // Guild skills: 1 when usable.
    int32_t m_Enabled = 0;
    uint8_t m_MaxLevel = 0;

private:
    void ResetIdentity() { m_Identity = HalixID2(kIdentityTypeBase + m_SkillId, 0); }
    void StampTime();
};
