/*
 * Splits a quest into one parent object and one child per objective, where the child's subclass
 * decides what counts as a target, what an event value means and how progress reads as text. The
 * parent owns the children and each child points back at it, so a child pointer is good just as
 * long as its quest. Both refer to table records they do not own. Where the record is absent, the
 * inline getters return sentinels instead of failing.
 */
#pragma once
// One quest the local player holds or is being offered: its definition, its state, its countdown, the
// rewards picked and one sub-quest object per sub-quest definition. The quest manager owns them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tables/QuestDataRecord.h"

class CUIControlListBox;
class QuestSystem;

// No virtual here is pure, so the base class can be created directly for a kind that has no
// subclass. The checks for value sub-quests therefore sit here and not in a derived type.
class SubQuestSystem {
public:
    enum State : int32_t { kOpen = 0, kListening = 1, kReported = 2, kDone = 3, kFailed = 4 };

    SubQuestSystem(QuestSystem* quest, const SubQuestDataRecord* record);
    // Needs to be virtual because QuestSystem deletes the derived types through
    // unique_ptr<SubQuestSystem>.
    virtual ~SubQuestSystem() = default;

    virtual bool IsTargetItem(int32_t itemType) const;
    virtual bool IsTargetPlace(int32_t npcType) const;
    virtual void GetProgressText(std::string& out) const;
    // Applies a progress event; true when it was taken.
    virtual bool UpdateProgress(int32_t value);

    int32_t GetKind() const { return m_pRecord ? m_pRecord->GetKind() : -1; }
    // 255 stands for "no record". OnEnterGame drops reports that carry it, so it cannot serve as a
    // real index.
    uint8_t GetIndex() const { return m_pRecord ? m_pRecord->GetIndex() : 255; }
    const SubQuestDataRecord* GetRecord() const { return m_pRecord; }
    QuestSystem* GetQuest() const { return m_pQuest; }
    int32_t GetState() const { return m_State; }
    // A bare store: it neither checks the number against State nor sends anything.
    void SetState(int32_t state) { m_State = state; }
    int32_t GetProgress() const { return m_Progress; }
    void SetProgress(int32_t progress) { m_Progress = progress; }
    int32_t GetRemainingSeconds() const { return m_RemainingSeconds; }
    bool IsHandedIn() const { return m_HandedIn; }
    void SetHandedIn(bool handedIn) { m_HandedIn = handedIn; }

    bool IsComplete() const;
    bool ArePrerequisitesComplete() const;
    // Sends 0x1A04 {quest id, sub-quest index}.
    void SendCompletion() const;
    bool TickTimer();
    // Takes time used, not time left. A login entry with 450 seconds left of a 10 minute limit is
    // passed in as 600 - 450 = 150.
    void SetElapsedTime(int32_t elapsedSeconds);

    // Value sub-quests (kind 3).
    bool IsItemShort();
    bool IsGuildValueShort();
    bool IsItemCollected() const;

protected:
    bool UpdateValue();

    int32_t m_Progress = 0;
    // Not owned. It points into the quest table, so the quests must be dropped before that table
    // is loaded again.
    const SubQuestDataRecord* m_pRecord = nullptr;
    QuestSystem* m_pQuest = nullptr;
    int32_t m_State = kOpen;
    int32_t m_RemainingSeconds = 0;
    bool m_HandedIn = false;
};

class GotoType_SubQuestSystem : public SubQuestSystem {
public:
    using SubQuestSystem::SubQuestSystem;
    bool IsTargetItem(int32_t itemType) const override;
    bool IsTargetPlace(int32_t npcType) const override;
    bool UpdateProgress(int32_t value) override;

private:
    const GotoType_SubQuestDataRecord* Talk() const;
    bool CheckHandInItems(std::vector<int32_t>& delivered) const;
    void MarkDeliveredItems(const std::vector<int32_t>& delivered) const;
    void ShowTalkDialog();
};

class GetType_SubQuestSystem : public SubQuestSystem {
public:
    using SubQuestSystem::SubQuestSystem;
    bool IsTargetItem(int32_t itemType) const override;
    void GetProgressText(std::string& out) const override;
    bool UpdateProgress(int32_t value) override;
};

class KillType_SubQuestSystem : public SubQuestSystem {
public:
    using SubQuestSystem::SubQuestSystem;
    void GetProgressText(std::string& out) const override;
    bool UpdateProgress(int32_t value) override;
    // 16 bits wide like the counts in kill replies and login entries, while progress is int32_t;
    // hence the casts where the two are compared.
    uint16_t GetRequiredCount() const;
};

class MovementType_SubQuestSystem : public SubQuestSystem {
public:
    using SubQuestSystem::SubQuestSystem;
    void GetProgressText(std::string& out) const override;
    bool UpdateProgress(int32_t value) override;
};

class DlgLsnType_SubQuestSystem : public SubQuestSystem {
public:
    DlgLsnType_SubQuestSystem(QuestSystem* quest, const SubQuestDataRecord* record);
    bool UpdateProgress(int32_t value) override;
};

class QuestSystem {
public:
    // The numbers also serve as keys of the record's state dialogs, as in HasStateDialog(1) for
    // kAccepting, so they cannot be renumbered freely.
    enum State : int32_t {
        kNone = -1,
        kOffered = 0,
        kAccepting = 1,
        kRefused = 2,
        kTalking = 3,
        kRunning = 4,
        kRestored = 5,
        kCompletionRefused = 6,
        kReadyToComplete = 7,
        kTimeOver = 9,
    };
    static constexpr int kMaxRewardChoices = 6;

    explicit QuestSystem(const QuestDataRecord* record);
    // Sub-quests keep a raw pointer to this object, so it has to stay at one address. Deleting the
    // copy members also leaves the class without a move; ownership passes by moving the
    // unique_ptr.
    QuestSystem(const QuestSystem&) = delete;
    QuestSystem& operator=(const QuestSystem&) = delete;

    const QuestDataRecord* GetRecord() const { return m_pRecord; }
    int32_t GetQuestId() const { return m_pRecord ? m_pRecord->GetQuestId() : -1; }
    bool IsEndNpc(int32_t npcType) const { return m_pRecord && m_pRecord->GetEndNpcId() == npcType; }
    bool IsTimeAttack() const;
    int32_t GetState() const { return m_State; }
    int32_t GetRemainingSeconds() const { return m_RemainingSeconds; }
    bool IsTimerStarted() const { return m_TimerStarted; }
    void StartTimer() { m_TimerStarted = true; }

    size_t GetSubQuestCount() const { return m_SubQuests.size(); }
    // Takes the place in the list. FindSubQuestByIndex takes the number from the sub-quest's
    // record instead, so the two arguments are not interchangeable.
    SubQuestSystem* GetSubQuest(size_t position) const;
    SubQuestSystem* FindSubQuestByIndex(int32_t index) const;
    bool AreAllSubQuestsComplete() const;
    bool IsSubQuestComplete(int32_t index) const;
    void UpdateSubQuests(int32_t kind, int32_t value);
    bool HasTargetItem(int32_t itemType) const;
    bool IsTalkTarget(int32_t npcType) const;
    bool IsOpenLeafTarget(int32_t npcType) const;
    SubQuestSystem* FindOpenLeafSubQuest() const;

    // Stores the state and shows that state's dialog; without one, 0 goes on to 1 and 1 asks to accept.
    void SetState(int32_t state);
    void OpenQuestDialog(int32_t dialogId);
    // Only the value, without the dialog.
    void StoreState(int32_t state) { m_State = state; }
    void Tick();
    void SetRemainingTime(int32_t seconds, int32_t index);
    void MarkSubQuestDone(SubQuestSystem* sub);
    void RefreshTargetMarks() const;

    void SetChosenRewardsFromFlags(const uint8_t* flags, size_t count);
    void SetChosenRewardsFromBits(const uint32_t* words, size_t wordCount);
    // The array parameter is really a pointer, so the compiler does not check its length. Callers
    // must supply room for kMaxRewardChoices values.
    void GetRewardChoices(int32_t out[kMaxRewardChoices]) const;
    const std::vector<int32_t>& GetChosenRewards() const { return m_ChosenRewards; }

    bool LoadDialogText(std::string& out) const;
    void MakeTitle(std::string& out, int32_t maxLength) const;
    void FormatRemainingTime(std::string& out) const;
    void GetSubQuestTexts(std::vector<std::string>& out, bool complete) const;
    // The active quest's page of the journal; timeRow receives the row of the remaining-time line.
    void FillJournalDetails(CUIControlListBox& list, int& timeRow) const;

private:
    int32_t LimitSeconds() const;

    // Held by pointer so that subclasses fit in one list and keep their addresses when it grows.
    std::vector<std::unique_ptr<SubQuestSystem>> m_SubQuests;
    const QuestDataRecord* m_pRecord = nullptr;
    int32_t m_State = kNone;
    int32_t m_RemainingSeconds = 0;
    bool m_TimerStarted = false;
    std::vector<int32_t> m_ChosenRewards;
};
