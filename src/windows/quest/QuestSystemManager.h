#pragma once
// Everything the client knows about the local player's quests: the definitions of quest.bin, the active
// quests, the completed definitions and the quest being offered. It sends the player's quest requests,
// turns the server's replies into state changes, routes progress events to the sub-quests and ticks the
// quests once a second from the game frame's update.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "tables/QuestDataRecord.h"

class CNpc;
class CUIControlListBox;
class CQuestItemDisplayer;
class CExpTable;
class QuestSystem;

struct QuestHooks {
    // Sends one quest request; 0 when handed over. Default: the dispatcher's SendProtocol.
    Hook<std::function<int(uint16_t id, const void* payload, size_t size)>> send{"QuestHooks.send",
                                                                                 HookSeam{}};
    // The PvP recall recharge window (116): the value of its selected row, 0 when none is selected.
    Hook<std::function<int32_t()>> rechargeSelection{"QuestHooks.rechargeSelection"};
    // The recharge window, just opened by a completion dialog, only picks a killer for it; it stays
    // near the quest's end NPC (null when that NPC is not in the scene).
    Hook<std::function<void(const HalixID2& endNpc)>> startRechargePick{"QuestHooks.startRechargePick"};
};

QuestHooks& GetQuestHooks();

struct QuestIds {
    static constexpr uint16_t kAccept = 0x1A03;
    static constexpr uint16_t kSubQuestDone = 0x1A04;
    static constexpr uint16_t kGiveUp = 0x1A05;
    static constexpr uint16_t kComplete = 0x1A09;
    static constexpr uint16_t kTimeAttackRanking = 0x181A;
    static constexpr uint16_t kClassChange = 0x180B;
    static constexpr int32_t kDialogHost = 136;
    static constexpr int32_t kJournal = 25;
    static constexpr int32_t kTimerList = 26;
    static constexpr uint32_t kFeatureQuests = 12;
    static constexpr uint32_t kFeatureClassChange = 40;
    static constexpr uint32_t kFeatureTimeAttack = 69;
    static constexpr uint32_t kFeatureNewDialogs = 91;
    static constexpr uint32_t kFeatureNewPages = 118;
    static constexpr int kChatKind = 12;
};

// The 0x1A09 request body.
#pragma pack(push, 1)
struct QuestCompleteRequest {
    int32_t questId = -1;
    int32_t choices[6] = {-1, -1, -1, -1, -1, -1};
    int32_t value = -1;
};
#pragma pack(pop)
static_assert(sizeof(QuestCompleteRequest) == 32);

// The 0x180B request: the end NPC's key (its type word and serial 0 when it is not in the scene), the
// class-change quest and the player's new type word.
#pragma pack(push, 1)
struct QuestClassChangeRequest {
    uint32_t npcType = 0;
    uint32_t npcSerial = 0;
    int32_t questId = -1;
    uint32_t newType = 0;
};
#pragma pack(pop)
static_assert(sizeof(QuestClassChangeRequest) == 16);

class QuestSystemManager {
public:
    static constexpr size_t kMaxActiveQuests = 20;
    // In-progress list entries: quest id, skip byte, elapsed seconds, then 5-byte sub-quest blocks.
    static constexpr size_t kShortEntrySize = 58;
    static constexpr size_t kLongEntrySize = 95;
    static constexpr int kShortEntryPositions = 10;
    static constexpr int kLongEntryPositions = 13;
    static constexpr size_t kLongEntryEndValue = 74;

    static QuestSystemManager& Instance();

    QuestSystemManager();
    ~QuestSystemManager();

    // Loads quest.bin when enabled; without it the table stays empty and no timer runs.
    void Initialize(const std::string& path, CQuestItemDisplayer* notice, bool enabled);
    // Back to empty, the timer stopped (the table stays).
    void Reset();
    void StopTimer() { m_TimerRunning = false; }
    bool IsTimerRunning() const { return m_TimerRunning; }
    void SetNoticeDisplay(CQuestItemDisplayer* notice) { m_pNotice = notice; }
    CQuestItemDisplayer* GetNoticeDisplay() const { return m_pNotice; }
    // The one-second timer, driven by the game frame: every full second ticks every active quest.
    void AdvanceTimer(double elapsedSeconds);
    void TickAll();

    CQuestDataTable& GetTable() { return m_Table; }
    // The folder above quest.bin's data folder: the dialogue files and the pages' pictures are under it.
    const std::string& GetProgramFolder() const { return m_ProgramFolder; }
    const QuestDataRecord* FindDefinition(int32_t questId) const { return m_Table.Find(questId); }
    QuestSystem* FindActiveQuest(int32_t questId) const;
    bool IsQuestActive(int32_t questId) const { return FindActiveQuest(questId) != nullptr; }
    bool IsQuestCompleted(int32_t questId) const;
    QuestSystem* GetOfferedQuest() const { return m_pOffered.get(); }
    const std::vector<std::unique_ptr<QuestSystem>>& GetActiveQuests() const { return m_ActiveQuests; }
    const std::vector<const QuestDataRecord*>& GetCompletedQuests() const { return m_CompletedQuests; }
    bool IsRequestPending() const { return m_RequestPending; }
    int32_t GetLastKillCount(int32_t questId, int32_t position) const;
    void ResetSubQuestDoneFlags();
    bool IsSubQuestDoneFlagSet(int32_t questId, int32_t position) const;
    int32_t GetCompletedGuildQuestId() const;
    // The first active quest whose record carries the guild flag; -1 when none.
    int32_t GetGuildQuestId() const;
    size_t GetPendingReportCount() const { return m_PendingReports.size(); }
    uint32_t GetEventCount() const { return m_Events; }

    // The player's actions.
    void OpenQuest(int32_t questId);
    void CancelOffer();
    void RequestAccept();
    void RequestGiveUp(QuestSystem* quest);
    void RequestComplete(QuestSystem* quest, int32_t value);
    // True when a quest took the click on the NPC (its menu then stays closed).
    bool TalkToNpc(int32_t npcType);

    // The server's replies.
    void OnAcceptResult();
    void OnAcceptFailed(int32_t result);
    void OnGiveUpResult(int32_t questId);
    // A guild was founded: the guild-creation chain up to this quest counts as not done again.
    void SetGuildCreateQuestToIncomplete(int32_t questId);
    void RemoveQuestChain(int32_t questId) { SetGuildCreateQuestToIncomplete(questId); }
    void OnGiveUpFailed();
    void OnCompleteResult(int32_t questId);
    void OnCompleteFailed(int32_t questId, int32_t reason);
    void OnSubQuestDone(int32_t questId, int32_t position);
    void OnKillCount(int32_t questId, int32_t position, uint16_t count);
    void OnQuestTime(int32_t questId, int32_t position, uint16_t seconds, bool timeOver);
    void OnQuestItemReceived();

    // Login: the completed list, the in-progress lists, the game start.
    void SetCompletedQuests(const std::vector<int32_t>& questIds);
    void SetServerTime(uint32_t serverTime) { m_ServerTime = serverTime; }
    void RestoreQuest(const uint8_t* entry, size_t size);
    void RestoreQuestEx(const uint8_t* entry, size_t size);
    void QueueSubQuestReport(int32_t questId, uint8_t index);
    void OnEnterGame();

    // Passes a progress event (sub-quest kind, value) to every active quest.
    void UpdateSubQuests(int32_t kind, int32_t value);

    // Time-attack quests (feature 69): the NPC's list ordered by quest level, its names for the NPC
    // menu, and opening a row of it (the talk page with the NPC, then the ranking request 0x181A).
    std::vector<const QuestDataRecord*> GetTimeAttackQuests(int32_t npcType) const;
    void GetTimeAttackQuestNames(int32_t npcType, std::vector<std::string>& out) const;
    void OpenTimeAttackList(int32_t npcType, int32_t row);
    void SendTimeAttackRequest(int32_t questId) const;
    struct RankingEntry {
        std::string name;
        uint32_t seconds = 0;
    };
    // The ranking reply (0x181A) and an event (0x1819) of a time-attack quest; both need feature 69.
    void OnTimeAttackRanking(int32_t questId, int32_t rankingKind, const std::vector<RankingEntry>& entries);
    void OnTimeAttackEvent(int32_t questId, int32_t eventKind);

    // Texts.
    void ShowNotice(const std::string& text);
    void ShowQuestMessage(const std::string& text);
    static void SplitLines(const std::string& text, std::vector<std::string>& out);
    bool LoadDialogFile(const std::string& name, std::string& out) const;
    // A talk page's dialogue: the packed file as one text (the list splits it at CR LF), else each line of
    // the loose file as a text of its own. False when neither exists.
    bool LoadTalkDialogLines(const std::string& name, std::vector<std::string>& lines) const;
    bool LoadQuestDialogText(const QuestDataRecord& definition, int32_t key, std::string& out) const;
    static void BuildTitle(const QuestDataRecord& definition, std::string& out, int32_t maxLength);
    static void FormatHms(int32_t seconds, std::string& out);
    static void FormatHm(int32_t seconds, std::string& out);
    void BuildExpLine(const QuestDataRecord& definition, std::string& out) const;
    static void BuildSpecialRewardLine(const QuestDataRecord& definition, std::string& out);
    static void BuildRewardChoiceLine(const QuestDataRecord& definition, std::string& out);
    static void BuildMoneyLine(const QuestDataRecord& definition, std::string& out);
    static void BuildRewardItemLines(const QuestDataRecord& definition, std::vector<std::string>& out);
    void BuildRewardLines(const QuestDataRecord& definition, std::vector<std::string>& out) const;
    // The newer pages show the reward items as rows of their own: the lines without them.
    void BuildRewardLinesWithoutItems(const QuestDataRecord& definition, std::vector<std::string>& out) const;
    static void BuildPeriodText(const QuestDataRecord& definition, std::string& out);
    // The journal's lines of a definition.
    static void BuildHeaderLine(const QuestDataRecord& definition, std::string& out);
    static void BuildClassLine(const QuestDataRecord& definition, std::string& out);
    static void BuildNpcLine(const QuestDataRecord& definition, std::string& out);
    static void BuildTimeLimitLine(const QuestDataRecord& definition, std::string& out);
    // The completed quest's page of the journal.
    void FillQuestDetails(CUIControlListBox& list, const QuestDataRecord& definition) const;
    // Time-attack texts; empty unless feature 69 is on and the quest is a time-attack quest.
    static void BuildTimeAttackInfo(const QuestDataRecord& definition, std::vector<std::string>& out);
    static void BuildRankRewardLines(const QuestDataRecord& definition, std::vector<std::string>& out);
    // The notice with a whole text, however long the quest name in it.
    void ShowNoticeText(const std::string& text) { ShowNotice(text); }

    // Availability. Status: 0 not available, 1 active, 2 available.
    static constexpr int kStatusNone = 0;
    static constexpr int kStatusActive = 1;
    static constexpr int kStatusAvailable = 2;
    bool IsClassAllowed(const QuestDataRecord* definition) const;
    bool IsLevelInRange(const QuestDataRecord& definition) const;
    bool IsPreviousQuestDone(const QuestDataRecord* definition) const;
    bool HasRequiredItems(const QuestDataRecord& definition) const;
    // Chain walks follow next quest ids; a cycle in the data ends the walk.
    bool ChainHasClassChange(const QuestDataRecord* definition) const;
    bool ChainHasGuildFlag(int32_t questId) const;
    bool IsClassChangeAllowed(const QuestDataRecord& definition) const;
    bool IsLeaderConditionMet(const QuestDataRecord& definition) const;
    bool AreConditionsMet(const QuestDataRecord& definition) const;
    bool HasMatchingCondition(const QuestDataRecord& definition) const;
    bool IsAvailable(const QuestDataRecord* definition) const;
    int GetQuestStatusById(int32_t questId, const QuestDataRecord* definition) const;
    // As above without the level range (the recommended list tests levels itself).
    int GetQuestStatus(int32_t questId, const QuestDataRecord* definition) const;
    int GetNpcOfferStatus(int32_t npcType, int32_t levelFloor) const;
    bool HasActiveClassChangeQuest() const;
    // The NPC menu's class change: the first active quest with the class-change byte, for a player of
    // level 50 or more whose type may change class. Its step is the definition's type code.
    bool GetClassChangeStep(int32_t* step) const;
    int32_t GetClassChangeQuestId() const;
    // The player's type word after a class-change quest of that type code.
    static uint32_t ClassChangeTarget(uint32_t typeWord, int32_t typeCode);
    // The quest system holds that quest (the quest areas open only to it).
    bool HasQuestEntity(int32_t questId) const { return questId >= 0 && IsQuestActive(questId); }
    const QuestDataRecord* FindCompletedClassChangeQuest() const;
    int32_t GetCompletedClassChangeQuestId() const;

    // NPC marks: -1 none, 0 available, 1 completion here, 2 only active quests, 3 talk target here.
    void UpdateNpcMark(int32_t npcType, CNpc* npc) const;
    void RefreshQuestNpcMarks(int32_t questId) const;
    // Map marks: 0 none, 1 completion here, 2 talk target here, 3 available here.
    int GetNpcMapMark(int32_t npcType) const;

    // The NPC's quest list: offerable and active ids, each ordered by quest level (stable).
    void CollectNpcQuests(int32_t npcType, std::vector<int32_t>& offerable,
                          std::vector<int32_t>& active) const;
    // Writes the NPC's quest lines into the menu's list box; one element per line: the rows it took.
    // The lines shown are remembered, and a row picks from them.
    std::vector<int> FillNpcQuestList(int32_t npcType, CUIControlListBox& box);
    void PickNpcQuest(int32_t npcType, int32_t row);
    size_t GetListedQuestCount() const { return m_ListedQuests.size(); }
    static std::string GetConditionKindText(int32_t standingId);
    // Recommended quests (window 27): by quest level, the ids of quests the player may take up from
    // five levels below to one above its effective level. Builds add to the index; removing the
    // window's icon empties it.
    void BuildRecommendedQuests();
    void RefreshRecommendedQuests();
    void FillRecommendedQuestList(CUIControlListBox& list) const;
    void FillQuestListPart(CUIControlListBox& list,
                           const std::vector<const QuestDataRecord*>& definitions) const;
    void ClearRecommendedQuests() { m_Recommended.clear(); }
    bool HasRecommendedQuests() const { return !m_Recommended.empty(); }
    const std::map<int32_t, std::vector<int32_t>>& GetRecommendedQuests() const { return m_Recommended; }
    // Destroying a quest item: refused (with a message) while an open sub-quest needs it; the
    // warning lines while a quest not yet completed requires it (empty when none does).
    bool CheckQuestItemUse(int32_t itemType);
    bool GetQuestItemWarning(int32_t itemType, std::vector<std::string>& lines) const;
    static std::string BuildConditionTag(const QuestDataRecord& definition);

    // Sends a quest request through the send hook (else the dispatcher); 0 when handed over.
    static int Send(uint16_t id, const void* payload, size_t size);
    // Quest marks of NPCs are recomputed by their owner; these ask for it.
    void RefreshNpcMark(int32_t npcType) const;
    // The journal (25) and the timer list (26): full rebuild, or only their time rows.
    void RefreshQuestWindows(bool full) const;
    void RefreshQuestWindowTimes() const { RefreshQuestWindows(false); }
    // Re-shows windows 25 and 26 when open.
    void UpdateQuestWindows() const;

private:
    bool LoadPackedDialog(const std::string& name, std::string& out) const;
    bool ReadLooseDialogLines(const std::string& name, std::vector<std::string>& lines) const;
    void AddActiveQuest(std::unique_ptr<QuestSystem> quest);
    void AddCompletedRecord(const QuestDataRecord* definition);
    static bool HasGiverScript(const QuestDataRecord& definition);
    void RemoveActiveQuest(int32_t questId);
    void OfferNextQuest(int32_t npcType, int32_t questId);
    void RestoreEntry(const uint8_t* entry, size_t size, int positions, bool longForm);
    void RequestClassChange(const QuestDataRecord& definition) const;
    const QuestSystem* FindActiveClassChangeQuest() const;

    struct PendingReport {
        int32_t questId;
        uint8_t index;
    };

    std::vector<std::unique_ptr<QuestSystem>> m_ActiveQuests;
    std::vector<const QuestDataRecord*> m_CompletedQuests;
    std::unique_ptr<QuestSystem> m_pOffered;
    CQuestDataTable m_Table;
    CQuestItemDisplayer* m_pNotice = nullptr;
    std::unique_ptr<CExpTable> m_pExpTable;
    bool m_RequestPending = false;
    bool m_TimerRunning = false;
    bool m_Enabled = false;
    double m_TimerElapsed = 0.0;
    int32_t m_LastTalkNpc = -1;
    int32_t m_LastTalkQuestId = -1;
    std::vector<PendingReport> m_PendingReports;
    uint32_t m_ServerTime = 0;
    std::vector<int32_t> m_ExpiredTimeAttack;
    int32_t m_LastKillQuestId = -1;
    uint8_t m_LastKillIndex = 255;
    int32_t m_LastKillCount = 0;
    int32_t m_LastDoneQuestId = -1;
    bool m_LastDoneFlags[5] = {};
    uint32_t m_Events = 0;
    std::string m_ProgramFolder;
    // The quest lines last written for an NPC's menu, by id (a quest may end before the row is picked).
    int32_t m_ListedNpc = -1;
    std::vector<int32_t> m_ListedQuests;
    std::map<int32_t, std::vector<int32_t>> m_Recommended;
};
