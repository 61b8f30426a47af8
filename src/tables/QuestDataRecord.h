#pragma once
// Quest definitions of "\data\quest.bin": one QuestDataRecord per quest with its sub-quest records.
// The file is a versioned stream (versions 0 to 23); every count and length is checked, and a file
// that ends early, carries a bad string length, an unknown sub-quest kind or too many item groups
// is refused whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ByteWriter;
class CBinaryFile;

// quest.bin read field by field from its stream. The first read the stream cannot give, or a field
// outside the format, stops the reading: every read after it gives 0.
class QuestFileReader {
public:
    explicit QuestFileReader(CBinaryFile& file) : m_File(file) {}

    uint8_t U8();
    int16_t I16();
    uint16_t U16() { return static_cast<uint16_t>(I16()); }
    int32_t I32();
    uint32_t U32() { return static_cast<uint32_t>(I32()); }
    float F32();
    bool ReadBytes(void* out, size_t n);
    bool Skip(size_t n);
    // A 32-bit length, then that many bytes; the text stops at its first zero byte. A negative length
    // stands for no bytes: the member keeps its value and the reading goes on. A length past 255 (or
    // past the file) cannot be stepped over safely and stops the reading.
    bool String(std::string& out);

    bool Ok() const { return m_Ok; }
    bool Fail() {
        m_Ok = false;
        return false;
    }
    // Bytes read so far.
    size_t Position() const { return m_Position; }

private:
    bool Take(bool read, size_t n);

    CBinaryFile& m_File;
    bool m_Ok = true;
    size_t m_Position = 0;
};

struct QuestRewardItem {
    static constexpr int kMaxOptions = 10;

    int32_t itemType = -1;
    uint16_t count = 0;
    uint8_t rewardFlag = 0;
    int32_t rewardValue = 0;
    // Number of valid pairs in options, 0 to 10.
    int32_t optionCount = 0;
    std::array<std::pair<int32_t, int32_t>, kMaxOptions> options{};

    // The 96-byte block form (inside a rank reward).
    void ReadBlock(QuestFileReader& r);
};

struct QuestRankReward {
    int32_t money = 0;
    int32_t exp = 0;
    QuestRewardItem item;
};

// A 24-byte condition on the player; standing id 0 means none.
struct QuestCondition {
    int32_t kind = 0;
    uint8_t standingId = 0;
    uint32_t minimum = 0;
    uint32_t maximum = 0;
    std::array<uint8_t, 24> raw{};
};

struct QuestSpecialReward {
    int32_t kind = 0;
    int32_t value = 0;
    std::array<uint8_t, 16> rest{};
};

// The sub-quest's 24-byte value: kind 101 item value (a item type, b count), 107 guild value (a).
struct QuestValueRecord {
    static constexpr int32_t kItemValue = 101;
    static constexpr int32_t kGuildValue = 107;

    int32_t kind = 0;
    int32_t a = 0;
    int32_t b = 0;
    std::array<uint8_t, 12> rest{};
};

// Base record; itself the record of kind 3 (value sub-quest).
class SubQuestDataRecord {
public:
    enum Kind : int32_t { kTalk = 0, kGetItems = 1, kKill = 2, kValue = 3, kMovement = 4, kDlgLsn = 6 };

    virtual ~SubQuestDataRecord() = default;
    // Reads the record in the layout of data version `version`; the stored quest id becomes questId.
    // False when the bytes are short or outside the format.
    virtual bool Read(QuestFileReader& r, int32_t questId, uint32_t version);
    // Writes the record in the layout of the newest data version, without the kind byte before it.
    virtual void Write(CBinaryFile& f) const;
    // The same bytes appended to w.
    void Write(ByteWriter& w) const;

    // A new record of that kind with its defaults; null for kinds without a layout (5, above 6).
    static std::unique_ptr<SubQuestDataRecord> Create(int32_t kind);

    int32_t GetKind() const { return m_Kind; }
    uint8_t GetIndex() const { return m_Index; }
    const std::vector<uint8_t>& GetPrerequisites() const { return m_Prerequisites; }
    int32_t GetQuestId() const { return m_QuestId; }
    const std::string& GetName() const { return m_Name; }
    int32_t GetTimeLimit() const { return m_TimeLimit; }
    const QuestValueRecord& GetValueRecord() const { return m_ValueRecord; }

    int32_t m_Kind = 5;
    uint8_t m_Index = 255;
    std::vector<uint8_t> m_Prerequisites{255};
    uint8_t m_ExtraFlag = 255;
    int32_t m_QuestId = -1;
    std::string m_Name;
    uint8_t m_ExtraByte = 0;
    int32_t m_ExtraValue1 = 0;
    int32_t m_ExtraValue2 = 0;
    int32_t m_TimeLimit = -1;
    QuestValueRecord m_ValueRecord;
};

class GotoType_SubQuestDataRecord : public SubQuestDataRecord {
public:
    bool Read(QuestFileReader& r, int32_t questId, uint32_t version) override;
    using SubQuestDataRecord::Write;
    void Write(CBinaryFile& f) const override;
    int32_t GetTargetNpc() const { return m_TargetNpc; }
    const std::map<int32_t, uint16_t>& GetHandInItems() const { return m_HandInItems; }
    const std::string& GetTalkDialog() const { return m_TalkDialog; }
    const std::string& GetRetalkDialog() const { return m_RetalkDialog; }

    int32_t m_TargetNpc = -1;
    std::map<int32_t, uint16_t> m_HandInItems;
    std::map<int32_t, uint16_t> m_SecondItems;
    std::string m_TalkDialog;
    std::string m_RetalkDialog;
};

struct QuestItemGroup {
    std::vector<int32_t> itemTypes;
    uint8_t groupValue = 50;
};

class GetType_SubQuestDataRecord : public SubQuestDataRecord {
public:
    static constexpr int32_t kMaxGroups = 5;

    bool Read(QuestFileReader& r, int32_t questId, uint32_t version) override;
    using SubQuestDataRecord::Write;
    void Write(CBinaryFile& f) const override;
    int32_t GetTargetItem() const { return m_TargetItem; }
    uint16_t GetRequiredCount() const { return m_RequiredCount; }

    int32_t m_TargetItem = -1;
    int32_t m_GroupCount = 0;
    std::array<QuestItemGroup, kMaxGroups> m_Groups{};
    uint16_t m_RequiredCount = 0;
    uint8_t m_GetFlag = 1;
};

class KillType_SubQuestDataRecord : public SubQuestDataRecord {
public:
    bool Read(QuestFileReader& r, int32_t questId, uint32_t version) override;
    using SubQuestDataRecord::Write;
    void Write(CBinaryFile& f) const override;
    const std::vector<int32_t>& GetMonsters() const { return m_Monsters; }
    uint16_t GetRequiredCount() const { return m_RequiredCount; }

    std::vector<int32_t> m_Monsters;
    int32_t m_KillTarget = -1;
    uint16_t m_RequiredCount = 0;
    uint8_t m_KillFlag = 1;
    int32_t m_KillValue = 1;
};

class MovementType_SubQuestDataRecord : public SubQuestDataRecord {
public:
    bool Read(QuestFileReader& r, int32_t questId, uint32_t version) override;
    using SubQuestDataRecord::Write;
    void Write(CBinaryFile& f) const override;
    // Some pair has the region and an area code of -1, 0 or the given one.
    bool MatchesZone(int32_t regionId, int32_t areaCode) const;
    const std::vector<std::pair<int32_t, int32_t>>& GetZones() const { return m_Zones; }

    std::vector<std::pair<int32_t, int32_t>> m_Zones;
};

class DlgLsnType_SubQuestDataRecord : public SubQuestDataRecord {
public:
    bool Read(QuestFileReader& r, int32_t questId, uint32_t version) override;
    using SubQuestDataRecord::Write;
    void Write(CBinaryFile& f) const override;

    std::vector<std::string> m_Texts;
};

// The experience event of the quest table: off with factor 1 until a table header sets it.
struct QuestExpEvent {
    bool on = false;
    float factor = 1.0f;
};

class QuestDataRecord {
public:
    static constexpr int kMaxConditions = 5;

    QuestDataRecord();
    QuestDataRecord(const QuestDataRecord&) = delete;
    QuestDataRecord& operator=(const QuestDataRecord&) = delete;

    static std::unique_ptr<QuestDataRecord> Create() { return std::make_unique<QuestDataRecord>(); }

    // Reads one definition in the layout of data version `version`; false on bytes outside the format.
    bool Read(QuestFileReader& r, uint32_t version);

    // The state's dialogue file exists and its name is longer than 4 characters.
    bool HasStateDialog(int32_t key) const;
    const std::string& GetStateDialog(int32_t key) const;
    // The sub-quest at that position; null when out of range or the byte's top bit is set.
    const SubQuestDataRecord* GetSubQuestData(uint8_t index) const;
    void ClearSubQuests() { m_SubQuests.clear(); }

    int32_t GetQuestId() const { return m_QuestId; }
    int32_t GetStartNpcId() const { return m_StartNpc; }
    int32_t GetEndNpcId() const { return m_EndNpc; }
    int16_t GetMinLevel() const { return m_MinLevel; }
    int16_t GetMaxLevel() const { return m_MaxLevel; }
    int16_t GetQuestLevel() const { return m_QuestLevel; }
    uint16_t GetClassMask() const { return m_ClassMask; }
    uint8_t IsChainQuest() const { return m_ChainFlag; }
    int32_t GetPrevQuestId() const { return m_PrevQuestId; }
    int32_t GetNextQuestId() const { return m_NextQuestId; }
    // The experience reward under the table's experience event: the ceiling of reward x factor.
    uint32_t GetRewardExp() const;
    uint32_t GetRewardMoney() const { return m_MoneyReward; }
    uint8_t GetSkipFlag() const { return m_Hidden; }
    uint8_t GetNoLevelListFlag() const { return m_ExtraFlag1; }
    uint8_t IsRepeatable() const { return m_Repeatable; }
    uint8_t GetNameTag1() const { return m_Tag11009; }
    uint8_t GetNameTag2() const { return m_Tag11014; }
    uint8_t GetRestrictFlag() const { return m_Tag7578; }
    uint8_t IsGuildCreationQuest() const { return m_ExtraFlag2; }
    uint8_t IsAdvancementQuest() const { return m_ClassChange; }
    int32_t GetAdvancementCode() const { return m_TypeCode; }
    uint8_t GetAltWindowFlag() const { return m_NewDialogs; }
    int32_t GetRewardChoiceCount() const { return m_RewardChoiceCount; }
    int32_t GetTimeLimit() const { return m_TimeLimit; }
    const std::vector<QuestRewardItem>& GetRewardItems() const { return m_Rewards; }
    int32_t GetRewardItemCount() const;
    bool HasRewardItems() const { return GetRewardItemCount() != 0; }
    const std::map<int32_t, uint16_t>& GetRequiredItems() const { return m_RequiredItems; }
    uint32_t GetRequiredItemCount() const { return static_cast<uint32_t>(m_RequiredItems.size()); }
    const std::vector<std::unique_ptr<SubQuestDataRecord>>& GetSubQuests() const { return m_SubQuests; }
    size_t GetSubQuestCount() const { return m_SubQuests.size(); }
    const std::vector<QuestCondition>& GetConditions() const { return m_Conditions; }
    const QuestSpecialReward& GetSpecialReward() const { return m_SpecialReward; }
    uint8_t IsScheduledQuest() const { return m_TimeAttack; }
    int32_t GetScheduledTimeLimit() const { return m_TimeAttackLimit; }
    // Copies the seven weekday bytes into buf (no terminator) and returns buf.
    uint8_t* GetWeekdays(uint8_t* buf) const;
    const std::map<int32_t, QuestRankReward>& GetRankRewards() const { return m_RankRewards; }
    int32_t GetListedMoney() const { return m_TimeAttackValue4; }
    const std::array<std::string, 3>& GetScheduledNotices() const { return m_TimeAttackDialogs; }
    const std::string& GetName() const { return m_Name; }

    // The table's experience event; null reads as off.
    const QuestExpEvent* m_pExpEvent = nullptr;

    std::string m_Name;
    std::string m_SecondText;
    int32_t m_QuestId = -1;
    int32_t m_StartNpc = -1;
    int32_t m_EndNpc = -1;
    int16_t m_MinLevel = 0;
    int16_t m_MaxLevel = 100;
    int16_t m_QuestLevel = 1;
    uint16_t m_ClassMask = 0;
    uint8_t m_ChainFlag = 0;
    int32_t m_PrevQuestId = -1;
    int32_t m_NextQuestId = -1;
    uint8_t m_Hidden = 0;
    uint8_t m_Repeatable = 0;
    uint8_t m_Tag11009 = 0;
    uint8_t m_ExtraFlag2 = 0;
    uint32_t m_ExpReward = 0;
    uint32_t m_MoneyReward = 0;
    int32_t m_ExtraValue = 0;
    int32_t m_RewardChoiceCount = 0;
    std::vector<QuestRewardItem> m_Rewards;
    std::map<int32_t, uint16_t> m_RequiredItems;
    std::map<int32_t, std::string> m_StateDialogs;
    std::vector<std::unique_ptr<SubQuestDataRecord>> m_SubQuests;
    int32_t m_TimeLimit = -1;
    uint8_t m_BlockFlag = 0;
    std::array<uint8_t, 16> m_BlockA{};
    std::array<uint8_t, 16> m_BlockB{};
    std::vector<QuestCondition> m_Conditions;
    QuestSpecialReward m_SpecialReward;
    uint8_t m_ExtraFlag1 = 0;
    uint8_t m_ClassChange = 0;
    int32_t m_TypeCode = 255;
    uint8_t m_Tag11014 = 0;
    uint8_t m_TimeAttack = 0;
    std::array<uint8_t, 16> m_TimeAttackStart{};
    std::array<uint8_t, 16> m_TimeAttackEnd{};
    int32_t m_TimeAttackValue1 = 0;
    int32_t m_TimeAttackValue2 = 0;
    int32_t m_TimeAttackValue3 = 0;
    int32_t m_TimeAttackLimit = 0;
    std::array<uint8_t, 7> m_TimeAttackDays{};
    std::map<int32_t, QuestRankReward> m_RankRewards;
    int32_t m_TimeAttackValue4 = 0;
    std::array<std::string, 3> m_TimeAttackDialogs;
    uint8_t m_NewDialogs = 0;
    uint8_t m_Tag7578 = 0;
    uint8_t m_ExtraFlag3 = 1;
    uint8_t m_ExtraFlag4 = 0;
    uint8_t m_ExtraFlag5 = 0;
    uint8_t m_ExtraFlag6 = 0;
};

// Every quest definition by quest id, and the ids each giver NPC offers.
class CQuestDataTable {
public:
    static constexpr uint32_t kMaxVersion = 23;
    static constexpr int kLoaded = 1;
    static constexpr int kCannotOpen = 2;
    static constexpr int kBadVersion = -1;
    // The file does not follow the format: nothing of it is kept.
    static constexpr int kMalformed = 3;

    CQuestDataTable() = default;
    // Its records point at the table's experience event, so the table stays where it was made.
    CQuestDataTable(CQuestDataTable&&) = delete;
    CQuestDataTable& operator=(CQuestDataTable&&) = delete;

    // 1 loaded, 2 not opened, -1 version above 23, 3 malformed (the table is then empty).
    int Load(const std::string& path);
    int LoadBytes(const uint8_t* data, size_t size);
    // The same from a stream opened for reading.
    int LoadFrom(CBinaryFile& file);
    const QuestDataRecord* Find(int32_t questId) const;
    // False, keeping nothing, when the id is present.
    bool Add(std::unique_ptr<QuestDataRecord> record);
    void Clear();

    size_t Count() const { return m_Quests.size(); }
    // Quest ids a giver NPC offers, in file order; hidden quests stay out.
    const std::vector<int32_t>* FindByGiver(int32_t npcType) const;
    const std::map<uint32_t, std::unique_ptr<QuestDataRecord>>& Quests() const { return m_Quests; }
    const std::string& GetPath() const { return m_Path; }

    // What the last complete load set; the event stays as it was when the header carries none.
    uint32_t GetDataVersion() const { return m_DataVersion; }
    bool IsExpMultiplierOn() const { return m_ExpEvent.on; }
    float GetExpMultiplier() const { return m_ExpEvent.factor; }

    std::map<uint32_t, std::unique_ptr<QuestDataRecord>> m_Quests;
    std::map<int32_t, std::vector<int32_t>> m_QuestsByGroup;
    std::string m_Path;

private:
    uint32_t m_DataVersion = 0;
    QuestExpEvent m_ExpEvent;
};
