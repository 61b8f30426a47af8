/*
 * Takes the local player's quests from offer to completion and builds the texts that describe
 * them. A quest begins in a single offer slot, moves to the active list when the accept reply
 * arrives and leaves it on a give-up, time-over or complete reply; finished quests that cannot be
 * repeated remain as table records. Accept, give-up and complete requests share one pending flag,
 * so one of them waits for a reply at a time. At login, entries are restored first and the
 * messages they call for are queued until OnEnterGame. Initialize has to come before all of this,
 * because quests are made from the table it loads.
 */
#include "windows/quest/QuestSystemManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <utility>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/EngineMemoryFile.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "platform/win32/Paths.h"
#include "tables/CDebugChannelSet.h"
#include "tables/CExpTable.h"
#include "ui/CUIBase.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CQuestItemDisplayer.h"
#include "windows/quest/CUIQuestTimer.h"
#include "windows/quest/CUIQuestWindow.h"
#include "windows/quest/QuestDialogHost.h"
#include "windows/quest/QuestSystem.h"
#include "windows/quest/QuestWorld.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int32_t kManagerTextTooManyQuests = 1600022;
constexpr int32_t kManagerTextAcceptFailed = 1100019;
constexpr int32_t kManagerTextGiveUpFailed = 1100020;
constexpr int32_t kManagerTextCompleteFailed = 1100021;
constexpr int32_t kManagerTextCompleteRefused = 1600021;
constexpr int32_t kManagerTextSubQuestDone = 1100007;
constexpr int32_t kManagerTextKillCount = 1100015;
constexpr int32_t kManagerTextTimeOver1 = 1600004;
constexpr int32_t kManagerTextTimeOver2 = 1600005;
constexpr int32_t kManagerDialogOffer = 137;
constexpr int kManagerQuestMessageKind = 25;
constexpr float kManagerQuestMessageLifetime = 60.0f;
constexpr int32_t kManagerTextColourPlain = 13;
// Limits the seconds made up in one AdvanceTimer call, so a long stall is not followed by a burst
// of ticks.
constexpr int kManagerMaxTicksPerUpdate = 10;
// Used as a limit in two ways: a packed dialog must be smaller than this, and a loose one is read
// in pieces of this size up to 8 * 2048 = 16384 characters in total.
constexpr size_t kManagerDialogBufferSize = 2048;
constexpr int32_t kManagerDebugChannelPackedFirst = 3;

// Text ids per accept failure.
int32_t QuestAcceptFailureText(int32_t result) {
    switch (result) {
        case 19:
            return kManagerTextTooManyQuests;
        case 29:
            return 1400037;
        case 31:
            return 1400036;
        default:
            return 0;
    }
}

void CloseQuestHost() {
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
        if (windows->FindWindowById(QuestIds::kDialogHost)) windows->CloseWindowById(QuestIds::kDialogHost);
}

// Calls Show again on a window that is already open. The open check comes first so that a quest
// update does not bring back a window the player has closed.
void ReshowQuestWindow(int32_t windowId) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    if (!windows || !windows->IsWindowOpen(windowId)) return;
    if (CUIBase* window = windows->FindWindowById(windowId)) window->Show();
}

}  // namespace

QuestHooks& GetQuestHooks() {
    static QuestHooks hooks;
    return hooks;
}

// Built on the first call and shared by later ones. Its lists start out empty, and the table is
// filled by Initialize, not here.
QuestSystemManager& QuestSystemManager::Instance() {
    static QuestSystemManager manager;
    return manager;
}

QuestSystemManager::QuestSystemManager() = default;
QuestSystemManager::~QuestSystemManager() = default;

// A send hook, when set, replaces the network path altogether, and it alone receives the size. 0
// means sent; the result is 1 without a disposer, so callers do not start waiting for a reply that
// cannot come.
int QuestSystemManager::Send(uint16_t id, const void* payload, size_t size) {
    if (const QuestHooks& hooks = GetQuestHooks(); hooks.send) return hooks.send(id, payload, size);
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer ? disposer->SendProtocol(id, payload) : 1;
}

void QuestSystemManager::Initialize(const std::string& path, CQuestItemDisplayer* notice, bool enabled) {
    // The quests hold their definitions by pointer: they go before the table is loaded again.
    Reset();
    // Stored after Reset, so a call with enabled false still empties the old session, but then
    // loads nothing and leaves the timer stopped.
    m_Enabled = enabled;
    if (!enabled) return;
    m_TimerRunning = true;
    m_TimerElapsed = 0.0;
    m_pNotice = notice;
    // Two cuts give the two folders: "game\data\quests.x" yields data folder "game\data" and
    // program folder "game". A path with no separator yields an empty string for both.
    const size_t cut = path.find_last_of("\\/");
    const std::string dataFolder = cut == std::string::npos ? std::string() : path.substr(0, cut);
    const size_t up = dataFolder.find_last_of("\\/");
    m_ProgramFolder = up == std::string::npos ? std::string() : dataFolder.substr(0, up);
    m_pExpTable = std::make_unique<CExpTable>(dataFolder.c_str());
    // Both load failures are logged and not reported to the caller. The manager stays enabled,
    // which is why lookups in the table and the experience table are tested for null further on.
    if (m_pExpTable->Count() == 0) ClientLog("Experience Script Manager Create Fail : QuestSystemManager");
    if (m_Table.Load(path) != CQuestDataTable::kLoaded) ClientLog("%s", path.c_str());
}

// Clears what belongs to one session. The table, the folders, the notice display and the
// experience table stay as they are. The sentinels matter: -1 and 255 keep GetLastKillCount from
// matching a real quest.
void QuestSystemManager::Reset() {
    m_ActiveQuests.clear();
    m_CompletedQuests.clear();
    m_pOffered.reset();
    m_RequestPending = false;
    m_TimerRunning = false;
    m_TimerElapsed = 0.0;
    m_LastTalkNpc = m_LastTalkQuestId = -1;
    m_PendingReports.clear();
    m_ExpiredTimeAttack.clear();
    m_LastKillQuestId = -1;
    m_LastKillIndex = 255;
    m_LastKillCount = 0;
    m_ListedNpc = -1;
    m_ListedQuests.clear();
    m_Recommended.clear();
    ResetSubQuestDoneFlags();
}

void QuestSystemManager::AdvanceTimer(double elapsedSeconds) {
    // A NaN has to be stopped here. Once added to m_TimerElapsed it would stay there, each
    // comparison with 1.0 would be false, and no tick would run until the next Reset.
    if (!m_TimerRunning || !std::isfinite(elapsedSeconds) || elapsedSeconds <= 0.0) return;
    m_TimerElapsed =
        std::min(m_TimerElapsed + elapsedSeconds, static_cast<double>(kManagerMaxTicksPerUpdate));
    // The fraction carries over to the next call: two calls of 0.6 make 1.2, which gives one tick
    // and leaves 0.2. After a stall of 30 seconds the sum is held at 10, so ten ticks run and the
    // rest is dropped.
    while (m_TimerElapsed >= 1.0) {
        m_TimerElapsed -= 1.0;
        TickAll();
    }
}

void QuestSystemManager::TickAll() {
    // Uses an index and reads the size on each pass, so the bounds stay right if the list changes
    // during a Tick, where an iterator could be left dangling.
    for (size_t i = 0; i < m_ActiveQuests.size(); ++i) m_ActiveQuests[i]->Tick();
}

// Returns a borrowed pointer, or null when the quest is not active. It goes stale as soon as
// RemoveActiveQuest or Reset drops the quest.
QuestSystem* QuestSystemManager::FindActiveQuest(int32_t questId) const {
    for (const auto& quest : m_ActiveQuests)
        if (quest->GetQuestId() == questId) return quest.get();
    return nullptr;
}

bool QuestSystemManager::IsQuestCompleted(int32_t questId) const {
    return std::any_of(m_CompletedQuests.begin(), m_CompletedQuests.end(),
                       [&](const QuestDataRecord* r) { return r->GetQuestId() == questId; });
}

// One kill reply is remembered, the latest. A query for another quest or position gives 0, which
// means "not the last one" and not "no kills".
int32_t QuestSystemManager::GetLastKillCount(int32_t questId, int32_t position) const {
    return questId == m_LastKillQuestId && position == m_LastKillIndex ? m_LastKillCount : 0;
}

void QuestSystemManager::ResetSubQuestDoneFlags() {
    m_LastDoneQuestId = -1;
    std::fill(std::begin(m_LastDoneFlags), std::end(m_LastDoneFlags), false);
}

// The flags cover positions 0 to 4 of one quest, the one that last had a sub-quest finished.
// Asking about another quest gives false even if its sub-quests are done.
bool QuestSystemManager::IsSubQuestDoneFlagSet(int32_t questId, int32_t position) const {
    if (position < 0 || position > 4 || questId != m_LastDoneQuestId) return false;
    return m_LastDoneFlags[position];
}

int32_t QuestSystemManager::GetCompletedGuildQuestId() const {
    for (const QuestDataRecord* record : m_CompletedQuests)
        if (record->IsGuildCreationQuest()) return record->GetQuestId();
    return -1;
}

// Searches the active quests, whereas GetCompletedGuildQuestId searches the finished ones. Both
// return the first match, or -1.
int32_t QuestSystemManager::GetGuildQuestId() const {
    for (const auto& quest : m_ActiveQuests)
        if (const QuestDataRecord* record = quest ? quest->GetRecord() : nullptr;
            record && record->IsGuildCreationQuest())
            return record->GetQuestId();
    return -1;
}

// ---- requests ----

void QuestSystemManager::OpenQuest(int32_t questId) {
    // One offer at a time: while the slot is taken, a further offer is dropped without a message.
    if (m_pOffered) return;
    if (m_ActiveQuests.size() >= kMaxActiveQuests) {
        ShowQuestMessage(questworld::Text(kManagerTextTooManyQuests));
        return;
    }
    const QuestDataRecord* definition = m_Table.Find(questId);
    if (!definition) return;
    m_pOffered = std::make_unique<QuestSystem>(definition);
    // The slot is filled before the state is set. State 0 without a dialog goes on to state 1,
    // which asks to accept, and RequestAccept does nothing while the slot is empty.
    m_pOffered->SetState(QuestSystem::kOffered);
}

// The pending flag is cleared even when there is no offer. The host is closed only if it shows the
// request dialog, so another quest dialog stays open, and it is closed while the offered quest
// still exists.
void QuestSystemManager::CancelOffer() {
    m_RequestPending = false;
    if (!m_pOffered) return;
    if (QuestDialogHost* host = FindQuestDialogHost(); host && host->IsRequestDialogShown()) CloseQuestHost();
    m_pOffered.reset();
}

void QuestSystemManager::RequestAccept() {
    if (!m_pOffered || m_RequestPending) return;
    const int32_t id = m_pOffered->GetQuestId();
    ClientLog("++++++++++Quest Grant Send++++++++++++++");
    // The flag is set only when sending worked, so the player can try again after a failed send.
    // While it is set, RequestGiveUp and RequestComplete return early as well.
    if (Send(QuestIds::kAccept, &id, sizeof(id)) == 0) m_RequestPending = true;
}

void QuestSystemManager::RequestGiveUp(QuestSystem* quest) {
    // A quest whose sub-quests are all complete cannot be given up through here. The time-attack
    // event that ends a quest comes this way too, so it leaves a finished quest alone.
    if (!quest || quest->AreAllSubQuestsComplete() || m_RequestPending) return;
    const int32_t id = quest->GetQuestId();
    if (Send(QuestIds::kGiveUp, &id, sizeof(id)) == 0) m_RequestPending = true;
}

void QuestSystemManager::RequestComplete(QuestSystem* quest, int32_t value) {
    if (!quest || m_RequestPending) return;
    QuestCompleteRequest body;
    body.questId = quest->GetQuestId();
    quest->GetRewardChoices(body.choices);
    body.value = value;
    if (Send(QuestIds::kComplete, &body, sizeof(body)) == 0) m_RequestPending = true;
}

bool QuestSystemManager::TalkToNpc(int32_t npcType) {
    bool repeated = false;
    for (size_t i = 0; i < m_ActiveQuests.size(); ++i) {
        QuestSystem* quest = m_ActiveQuests[i].get();
        if (quest->IsTimeAttack() && !quest->IsTimerStarted()) return false;
        if (quest->AreAllSubQuestsComplete() && quest->IsEndNpc(npcType)) {
            // Lets repeated talks step through several finished quests that end at one NPC. With
            // quests 10 and 11 the first talk opens 10, the second skips 10 and opens 11, and the
            // third opens 10 again, because 11 is now the last one.
            if (npcType == m_LastTalkNpc && quest->GetQuestId() == m_LastTalkQuestId) {
                repeated = true;
                continue;
            }
            m_LastTalkNpc = npcType;
            m_LastTalkQuestId = quest->GetQuestId();
            quest->SetState(QuestSystem::kReadyToComplete);
            return true;
        }
        // Reached when the quest is not ready to hand in at this NPC, so handing in takes
        // precedence over talk progress for the same quest. The first quest that takes the talk
        // ends the search.
        if (quest->IsTalkTarget(npcType)) {
            quest->UpdateSubQuests(SubQuestDataRecord::kTalk, npcType);
            return true;
        }
    }
    // The only quest found was the one shown last time, so it is opened again. Without this step a
    // second click on the same NPC would report that there was nothing to say.
    if (!repeated) return false;
    if (QuestSystem* quest = FindActiveQuest(m_LastTalkQuestId))
        quest->SetState(QuestSystem::kReadyToComplete);
    return true;
}

// ---- replies ----

void QuestSystemManager::OnAcceptResult() {
    ClientLog("++++++++++Quest Grant Receive Sucess++++++++++++++");
    if (!m_pOffered) return;
    m_RequestPending = false;
    // Taken before the move, since m_pOffered is null afterwards. Moving a unique_ptr does not
    // move the quest, so the pointer stays right once the quest is in the list.
    QuestSystem* added = m_pOffered.get();
    // Listed before the accept page opens: the page finds its quest by id among the active ones.
    AddActiveQuest(std::move(m_pOffered));
    // The accept page shows when the quest has one; without one the request is not sent a second time.
    added->StoreState(QuestSystem::kAccepting);
    if (added->GetRecord()->HasStateDialog(1)) added->OpenQuestDialog(138);
    added->SetState(QuestSystem::kRunning);
    const int32_t giver = added->GetRecord()->GetStartNpcId();
    RefreshNpcMark(giver);
    // Accepting counts as having talked to the giver, so a talk sub-quest aimed at that NPC gets
    // its event without another click. The value sub-quests are checked at once too, because the
    // player may already meet them.
    added->UpdateSubQuests(SubQuestDataRecord::kTalk, giver);
    added->UpdateSubQuests(SubQuestDataRecord::kValue, 0);
    added->RefreshTargetMarks();
    UpdateQuestWindows();
}

// The chat line appears for each failure; the message box is extra, for results 19, 29 and 31.
// CancelOffer then empties the slot and clears the pending flag, so a new offer can be made.
void QuestSystemManager::OnAcceptFailed(int32_t result) {
    ClientLog("++++++++++Quest Grant Receive Fail++++++++++++++");
    if (const int32_t text = QuestAcceptFailureText(result)) ShowQuestMessage(questworld::Text(text));
    questworld::ChatLine(questworld::Text(kManagerTextAcceptFailed));
    CancelOffer();
}

void QuestSystemManager::OnGiveUpResult(int32_t questId) {
    m_RequestPending = false;
    QuestSystem* quest = FindActiveQuest(questId);
    if (!quest) return;
    CloseQuestHost();
    // Has to be worked out before RemoveActiveQuest destroys the quest that leads to the record.
    // The dialog host is closed earlier for a similar reason, so that it does not outlast the
    // quest it may be showing.
    const bool classChange = ChainHasClassChange(quest->GetRecord());
    RemoveActiveQuest(questId);
    RefreshQuestNpcMarks(questId);
    UpdateQuestWindows();
    // Other class-change chains open again: every NPC's mark may change.
    if (classChange)
        if (SceneGraphClass* scene = SceneGraphClass::GetInstance()) scene->UpdateNpcQuestStates();
}

void QuestSystemManager::OnGiveUpFailed() {
    m_RequestPending = false;
    questworld::ChatLine(questworld::Text(kManagerTextGiveUpFailed));
}

void QuestSystemManager::OnCompleteResult(int32_t questId) {
    m_RequestPending = false;
    QuestSystem* quest = FindActiveQuest(questId);
    if (!quest) {
        ClientLog("Wrong QuestID!");
        return;
    }
    const QuestDataRecord* definition = quest->GetRecord();
    const int32_t giver = definition->GetStartNpcId();
    const int32_t end = definition->GetEndNpcId();
    const int32_t next = definition->IsChainQuest() ? definition->GetNextQuestId() : -1;
    // Repeatable quests are not recorded, so they never block a new offer as already done. The
    // second test keeps a quest from being listed twice.
    if (!definition->IsRepeatable() && !IsQuestCompleted(questId)) AddCompletedRecord(definition);
    // Goes before the follow-up offer: OpenQuest refuses while the list holds kMaxActiveQuests, so
    // a full list would turn the next quest away. The definition belongs to the table and stays
    // usable after the quest is gone.
    RemoveActiveQuest(questId);
    if (next != -1) OfferNextQuest(end, next);
    RefreshNpcMark(giver);
    if (end != giver) RefreshNpcMark(end);
    UpdateQuestWindows();
    if (questworld::Feature(QuestIds::kFeatureClassChange)) RequestClassChange(*definition);
}

void QuestSystemManager::OnCompleteFailed(int32_t questId, int32_t reason) {
    m_RequestPending = false;
    // The quest stays active and the pending flag is already cleared, so completion can be asked
    // for again. Reason 17 just adds a message box to the chat line that appears in any case.
    if (QuestSystem* quest = FindActiveQuest(questId)) {
        if (reason == 17) ShowQuestMessage(questworld::Text(kManagerTextCompleteRefused));
        quest->SetState(QuestSystem::kCompletionRefused);
    }
    questworld::ChatLine(questworld::Text(kManagerTextCompleteFailed));
}

void QuestSystemManager::OnSubQuestDone(int32_t questId, int32_t position) {
    QuestSystem* quest = FindActiveQuest(questId);
    // The sign is tested before the cast, because a negative position would become a huge size_t.
    SubQuestSystem* sub =
        quest && position >= 0 ? quest->GetSubQuest(static_cast<size_t>(position)) : nullptr;
    if (!sub) return;
    quest->MarkSubQuestDone(sub);
    // There are five flags, and they describe one quest. A change of quest wipes them before the
    // new one is set. A sub-quest at position 5 or above is still marked done but leaves the flags
    // and the remembered quest alone.
    if (position < 5) {
        if (m_LastDoneQuestId != questId)
            std::fill(std::begin(m_LastDoneFlags), std::end(m_LastDoneFlags), false);
        m_LastDoneQuestId = questId;
        m_LastDoneFlags[position] = true;
    }
    // When a talk sub-quest was the last one open, the completion page opens straight away instead
    // of a notice. Any other kind shows the notice even if it was the last, and the player then
    // goes to the end NPC.
    if (sub->GetKind() != SubQuestDataRecord::kTalk || !quest->AreAllSubQuestsComplete())
        ShowNotice(questworld::Format("%s %s", sub->GetRecord()->GetName().c_str(),
                                      questworld::Text(kManagerTextSubQuestDone).c_str()));
    else
        quest->SetState(QuestSystem::kReadyToComplete);
    UpdateQuestWindows();
    RefreshQuestWindows(true);
}

void QuestSystemManager::OnKillCount(int32_t questId, int32_t position, uint16_t count) {
    QuestSystem* quest = FindActiveQuest(questId);
    SubQuestSystem* sub =
        quest && position >= 0 ? quest->GetSubQuest(static_cast<size_t>(position)) : nullptr;
    // A dynamic_cast of null gives null, so an unknown quest, a bad position and a sub-quest of
    // another kind all end at the one test below.
    auto* kill = dynamic_cast<KillType_SubQuestSystem*>(sub);
    if (!kill) return;
    // Read before the update so that extra replies stay quiet. With 10 kills required, a reply
    // that arrives at progress 9 is announced, while one that arrives at 10 returns before the
    // notice.
    const int32_t before = kill->GetProgress();
    kill->UpdateProgress(count);
    m_LastKillQuestId = questId;
    m_LastKillIndex = static_cast<uint8_t>(position);
    m_LastKillCount = count;
    if (before >= static_cast<int32_t>(kill->GetRequiredCount())) return;
    const auto* record = dynamic_cast<const KillType_SubQuestDataRecord*>(kill->GetRecord());
    if (record && !record->GetMonsters().empty())
        ShowNotice(
            questworld::Format(" '%s' %d%s", questworld::NpcName(record->GetMonsters().front()).c_str(),
                               static_cast<int>(count), questworld::Text(kManagerTextKillCount).c_str()));
    RefreshQuestWindows(true);
}

void QuestSystemManager::OnQuestTime(int32_t questId, int32_t position, uint16_t seconds, bool timeOver) {
    QuestSystem* quest = FindActiveQuest(questId);
    if (!quest) return;
    if (timeOver) {
        ShowQuestMessage(questworld::Format("\" %s \"\n%s\n%s", quest->GetRecord()->GetName().c_str(),
                                            questworld::Text(kManagerTextTimeOver1).c_str(),
                                            questworld::Text(kManagerTextTimeOver2).c_str()));
        // Time running out takes the same path as a give-up reply. That call destroys the quest,
        // so the message is built first and the function returns without touching the pointer
        // again.
        OnGiveUpResult(questId);
        return;
    }
    quest->SetRemainingTime(seconds, position);
}

void QuestSystemManager::OnQuestItemReceived() {
    for (size_t i = 0; i < m_ActiveQuests.size(); ++i)
        m_ActiveQuests[i]->UpdateSubQuests(SubQuestDataRecord::kGetItems, -1);
    RefreshQuestWindows(true);
}

// ---- login ----

void QuestSystemManager::SetCompletedQuests(const std::vector<int32_t>& questIds) {
    // Ids without a definition, repeatable quests and duplicates are skipped without a log line.
    // Entries are added to the present list, which Reset empties.
    for (int32_t id : questIds) {
        const QuestDataRecord* definition = m_Table.Find(id);
        if (definition && !definition->IsRepeatable() && !IsQuestCompleted(id))
            AddCompletedRecord(definition);
    }
}

// The journal leaves out the quests of a giver without a script record.
bool QuestSystemManager::HasGiverScript(const QuestDataRecord& definition) {
    // The name itself is thrown away; the lookup is made for its found flag alone.
    bool found = false;
    questworld::NpcName(definition.GetStartNpcId(), &found);
    return found;
}

void QuestSystemManager::AddCompletedRecord(const QuestDataRecord* definition) {
    if (!HasGiverScript(*definition))
        ClientLog("Invalide NPC Type: %d", static_cast<int>(definition->GetStartNpcId()));
    // The record is stored even when the giver has no script. The log line above is a hint about
    // the data and not a refusal.
    m_CompletedQuests.push_back(definition);
}

void QuestSystemManager::RestoreQuest(const uint8_t* entry, size_t size) {
    RestoreEntry(entry, size, kShortEntryPositions, false);
}

void QuestSystemManager::RestoreQuestEx(const uint8_t* entry, size_t size) {
    RestoreEntry(entry, size, kLongEntryPositions, true);
}

// Reads one login entry in sequence: quest id (4 bytes), one skipped byte, elapsed time (2), then
// 5 bytes per sub-quest position. Both forms share this start; the long one has more positions and
// an end time at a fixed offset. An entry shorter than its form, an unknown id, a quest already
// active or a full list adds nothing.
void QuestSystemManager::RestoreEntry(const uint8_t* entry, size_t size, int positions, bool longForm) {
    if (size < (longForm ? kLongEntrySize : kShortEntrySize)) return;
    ByteReader r(entry, size);
    const int32_t questId = r.I32();
    // The value is not used, but the byte must be consumed or the fields after it would be read
    // one byte off.
    r.U8();
    const uint16_t elapsed = r.U16();
    if (questId < 0) return;
    const QuestDataRecord* definition = m_Table.Find(questId);
    if (!definition) {
        ClientLog("Wrong QuestID!");
        return;
    }
    if (FindActiveQuest(questId) || m_ActiveQuests.size() >= kMaxActiveQuests) return;
    auto made = std::make_unique<QuestSystem>(definition);
    QuestSystem* quest = made.get();
    if (longForm && quest->IsTimeAttack()) {
        ByteReader end(entry + kLongEntryEndValue, 4);
        const uint32_t endValue = end.U32();
        // Compared before subtracting, because the unsigned difference would wrap. With server
        // time 1000 an end of 1300 leaves 300 seconds, while an end of 900 queues the id for the
        // give-up message in OnEnterGame. m_ServerTime must therefore be set before entries are
        // restored.
        if (m_ServerTime < endValue)
            quest->SetRemainingTime(
                static_cast<int32_t>(std::min<uint32_t>(endValue - m_ServerTime, INT32_MAX)), -1);
        else
            m_ExpiredTimeAttack.push_back(questId);
    } else {
        quest->SetRemainingTime(elapsed, -1);
    }
    quest->SetState(QuestSystem::kRestored);
    AddActiveQuest(std::move(made));
    // Limited by both sides: the entry may have more positions than the quest has sub-quests, or
    // fewer.
    const size_t count = std::min(quest->GetSubQuestCount(), static_cast<size_t>(positions));
    for (size_t i = 0; i < count; ++i) {
        // All three fields are read before any branch or continue, so the next sub-quest starts at
        // its own bytes even when this one is already done.
        const uint16_t progress = r.U16();
        const bool done = r.U8() != 0;
        const uint16_t remaining = r.U16();
        SubQuestSystem* sub = quest->GetSubQuest(i);
        const SubQuestDataRecord* record = sub->GetRecord();
        // The limit is in minutes and the entry gives seconds left, while the setter wants seconds
        // used: a limit of 10 with 450 left gives 600 - 450 = 150.
        if (record->GetTimeLimit() > 0) sub->SetElapsedTime(record->GetTimeLimit() * 60 - remaining);
        if (done) {
            // A finished kill sub-quest takes the required count as its progress and not the count
            // in the entry, so its progress agrees with its done state.
            if (auto* kill = dynamic_cast<KillType_SubQuestSystem*>(sub))
                kill->SetProgress(kill->GetRequiredCount());
            quest->MarkSubQuestDone(sub);
            continue;
        }
        // Finds sub-quests whose goal is met although the entry does not call them done. They are
        // queued for a report and not marked done here; that is left to OnSubQuestDone. The
        // static_casts rely on each kind having been created with its own subclass and record
        // type.
        switch (sub->GetKind()) {
            case SubQuestDataRecord::kKill: {
                auto* kill = static_cast<KillType_SubQuestSystem*>(sub);
                kill->SetProgress(progress);
                if (progress >= kill->GetRequiredCount()) QueueSubQuestReport(questId, record->GetIndex());
                break;
            }
            case SubQuestDataRecord::kGetItems:
                // The long form ignores the stored progress and counts the items the player holds
                // now, so they must be known before the entry is restored.
                if (longForm) {
                    const auto* get = static_cast<const GetType_SubQuestDataRecord*>(record);
                    sub->SetProgress(questworld::CountItems(get->GetTargetItem()));
                    if (sub->GetProgress() >= static_cast<int32_t>(get->GetRequiredCount()))
                        QueueSubQuestReport(questId, record->GetIndex());
                }
                break;
            case SubQuestDataRecord::kValue:
                if (!sub->IsItemShort() || (longForm && !sub->IsGuildValueShort()))
                    QueueSubQuestReport(questId, record->GetIndex());
                break;
            default:
                break;
        }
    }
    RefreshNpcMark(definition->GetStartNpcId());
    RefreshQuestWindows(true);
}

// Collects and does not send, because entries are restored before the player is in the game.
void QuestSystemManager::QueueSubQuestReport(int32_t questId, uint8_t index) {
    m_PendingReports.push_back({questId, index});
}

// Sends what restoring has collected and empties both lists, so a second call does not repeat
// those messages. Class-change requests are different: they are built from the completed list on
// each call, and RequestClassChange decides whether one is still due.
void QuestSystemManager::OnEnterGame() {
    for (const PendingReport& report : m_PendingReports) {
        if (report.questId == -1 || report.index == 255) continue;
#pragma pack(push, 1)
        // Packed so that the message is 4 + 1 = 5 bytes. With normal alignment sizeof would be 8,
        // and three padding bytes would be counted in.
        struct {
            int32_t questId;
            uint8_t index;
        } body{report.questId, report.index};
#pragma pack(pop)
        Send(QuestIds::kSubQuestDone, &body, sizeof(body));
    }
    m_PendingReports.clear();
    if (questworld::Feature(QuestIds::kFeatureClassChange))
        for (const QuestDataRecord* definition : m_CompletedQuests) RequestClassChange(*definition);
    if (questworld::Feature(QuestIds::kFeatureTimeAttack))
        for (int32_t id : m_ExpiredTimeAttack) Send(QuestIds::kGiveUp, &id, sizeof(id));
    // Emptied even when the feature is off, so old ids do not wait for a later call.
    m_ExpiredTimeAttack.clear();
}

void QuestSystemManager::UpdateSubQuests(int32_t kind, int32_t value) {
    ++m_Events;
    for (size_t i = 0; i < m_ActiveQuests.size(); ++i) m_ActiveQuests[i]->UpdateSubQuests(kind, value);
}

// ---- bookkeeping ----

void QuestSystemManager::AddActiveQuest(std::unique_ptr<QuestSystem> quest) {
    if (const QuestDataRecord* record = quest ? quest->GetRecord() : nullptr;
        record && !HasGiverScript(*record))
        ClientLog("Invalide NPC Type");
    m_ActiveQuests.push_back(std::move(quest));
}

// Erasing destroys the quest, so pointers from FindActiveQuest to it are invalid afterwards.
// Callers copy what they need first. An id that is not in the list is ignored.
void QuestSystemManager::RemoveActiveQuest(int32_t questId) {
    auto it = std::find_if(m_ActiveQuests.begin(), m_ActiveQuests.end(),
                           [&](const auto& quest) { return quest->GetQuestId() == questId; });
    if (it != m_ActiveQuests.end()) m_ActiveQuests.erase(it);
}

void QuestSystemManager::OfferNextQuest(int32_t npcType, int32_t questId) {
    if (questId == -1) return;
    const QuestDataRecord* next = m_Table.Find(questId);
    if (!next) {
        ClientLog("Invalid QuestID!");
        return;
    }
    if (next->GetSkipFlag()) return;
    // The follow-up opens by itself only if it starts at the NPC where the last quest ended.
    // Otherwise just the mark of its own giver is refreshed, and the player has to go there.
    if (next->GetStartNpcId() != npcType) {
        RefreshNpcMark(next->GetStartNpcId());
        return;
    }
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    // The NPC must also be present in the scene, so completing a quest away from it does not open
    // an offer.
    if (!scene || !scene->FindNetEntityByType(static_cast<uint32_t>(npcType))) return;
    if (IsQuestActive(questId)) {
        ClientLog("Error : NextQuest is Doing(id : %d)", static_cast<int>(questId));
        return;
    }
    if (!next->IsRepeatable() && IsQuestCompleted(questId)) {
        ClientLog("Error : NextQuest is Completed(id : %d)", static_cast<int>(questId));
        return;
    }
    if (AreConditionsMet(*next) && IsAvailable(next)) OpenQuest(questId);
}

void QuestSystemManager::SetGuildCreateQuestToIncomplete(int32_t questId) {
    const QuestDataRecord* definition = FindDefinition(questId);
    if (!definition) {
        ClientLog("SetGuildCreateQuestToIncomplete NULL quest id : QuestSystemManager");
        return;
    }
    // Collects the quest and those before it, and also stops a loop in the data. For 30 after 20
    // after 10 the set becomes {30, 20, 10}; if 10 named 30 as its predecessor, the second insert
    // of 30 would fail and end the walk.
    std::set<int32_t> chain;
    while (definition && chain.insert(definition->GetQuestId()).second)
        definition = FindDefinition(definition->GetPrevQuestId());
    // Removes only the pointers from the completed list. The definitions stay in the table, so the
    // chain can be offered again.
    std::erase_if(m_CompletedQuests,
                  [&](const QuestDataRecord* done) { return done && chain.count(done->GetQuestId()) != 0; });
    UpdateQuestWindows();
    RefreshQuestWindows(true);
}

// The flag chooses between redoing the contents and updating just the time lines. A window that
// does not exist, or is of another type, comes out of the cast as null and is skipped.
void QuestSystemManager::RefreshQuestWindows(bool full) const {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    if (!windows) return;
    if (auto* journal = dynamic_cast<CUIQuestWindow*>(windows->FindWindowById(QuestIds::kJournal))) {
        if (full)
            journal->RefreshDetails();
        else
            journal->UpdateTimeLine();
    }
    if (auto* times = dynamic_cast<CUIQuestTimer*>(windows->FindWindowById(QuestIds::kTimerList))) {
        if (full)
            times->Rebuild();
        else
            times->UpdateTimeLines();
    }
}

void QuestSystemManager::UpdateQuestWindows() const {
    ReshowQuestWindow(QuestIds::kJournal);
    ReshowQuestWindow(QuestIds::kTimerList);
}

// Adds 1 or 2 to the type word depending on the code: from 100, code 8 gives 101 and code 9 gives
// 102. A code outside 0 to 13 returns the word unchanged.
uint32_t QuestSystemManager::ClassChangeTarget(uint32_t typeWord, int32_t typeCode) {
    if (typeCode < 0 || typeCode > 13) return typeWord;
    switch (typeCode) {
        case 4:
        case 5:
        case 6:
        case 7:
        case 9:
        case 11:
        case 13:
            return typeWord + 2;
        default:
            return typeWord + 1;
    }
}

void QuestSystemManager::RequestClassChange(const QuestDataRecord& definition) const {
    if (!definition.IsAdvancementQuest() || definition.GetQuestId() == -1) return;
    const questworld::PlayerFacts player = questworld::Player();
    // OnEnterGame offers every completed quest to this function, so these tests are what limit the
    // requests: the player must exist, be level 50 or higher and still have a base class.
    if (!player.exists || player.level < 50 || !player.baseClass) return;
    QuestClassChangeRequest body;
    body.npcType = static_cast<uint32_t>(definition.GetEndNpcId());
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    // An NPC that is in the scene supplies the type and serial of its scene key. If it is absent,
    // the request still goes out with the type from the definition and the default serial.
    if (const SceneGraphEntity* npc = scene ? scene->FindNetEntityByType(body.npcType) : nullptr) {
        body.npcType = npc->GetSceneKey().m_Type;
        body.npcSerial = npc->GetSceneKey().m_ID;
    }
    body.questId = definition.GetQuestId();
    body.newType = ClassChangeTarget(player.typeWord, definition.GetAdvancementCode());
    Send(QuestIds::kClassChange, &body, sizeof(body));
}

// ---- texts ----

void QuestSystemManager::ShowNotice(const std::string& text) {
    if (m_pNotice) m_pNotice->SetText(text);
}

// "a\nb" gives two entries and "a\n" gives one, as an end of line at the very end adds no empty
// line. Empty text put into an empty list gives one empty entry, so a caller that starts with an
// empty list can use front(). Entries are appended and the list is not cleared.
void QuestSystemManager::SplitLines(const std::string& text, std::vector<std::string>& out) {
    size_t start = 0;
    for (size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
        out.push_back(text.substr(start, at - start));
    if (start < text.size() || out.empty()) out.push_back(text.substr(start));
}

void QuestSystemManager::ShowQuestMessage(const std::string& text) {
    if (text.empty()) return;
    std::vector<std::string> lines;
    SplitLines(text, lines);
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const HalixID2 key = player ? player->GetID() : HalixID2();
    CUIMsgBox* box = boxes->ShowMessageBox(0, kManagerQuestMessageKind, key, 0, 0, 0, 0,
                                           lines.front().c_str(), true, false, kManagerQuestMessageLifetime);
    if (!box) return;
    // The first line created the box; the others are added one at a time. Centring comes last
    // because the added lines can change the height of the box.
    for (size_t i = 1; i < lines.size(); ++i) box->SetText(lines[i].c_str(), kManagerTextColourPlain);
    box->CenterOnScreen();
}

// True means the file was loaded, not that it held text: with 2048 bytes or more the output stays
// empty and the result is still true, so callers do not go on to the loose file. Text ends at the
// first zero byte, if there is one.
bool QuestSystemManager::LoadPackedDialog(const std::string& name, std::string& out) const {
    out.clear();
    EngineMemoryFile file;
    if (!file.Load(m_ProgramFolder + "\\bitmaps\\interface4\\QuestDialog\\" + name)) return false;
    const int size = file.GetSize();
    if (size > 0 && static_cast<size_t>(size) < kManagerDialogBufferSize && file.GetData()) {
        const char* data = reinterpret_cast<const char*>(file.GetData());
        out.assign(data, strnlen(data, static_cast<size_t>(size)));
    }
    return true;
}

bool QuestSystemManager::ReadLooseDialogLines(const std::string& name,
                                              std::vector<std::string>& lines) const {
    lines.clear();
    FILE* f = win32::OpenFile(m_ProgramFolder + "\\QuestDialog\\" + name, "rb");
    if (!f) return false;
    char line[kManagerDialogBufferSize];
    size_t total = 0;
    // fgets returns at most 2047 characters, so a longer line arrives as several entries. Line
    // ends are stripped from each piece, and a piece that would pass the total limit is dropped
    // along with the rest of the file.
    while (std::fgets(line, sizeof(line), f)) {
        std::string piece(line);
        while (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r')) piece.pop_back();
        // A dialogue is a few lines; a file larger than that is cut.
        if (total + piece.size() > kManagerDialogBufferSize * 8) break;
        total += piece.size();
        lines.push_back(std::move(piece));
    }
    std::fclose(f);
    return true;
}

bool QuestSystemManager::LoadDialogFile(const std::string& name, std::string& out) const {
    out.clear();
    if (name.empty()) return false;
    auto loose = [&] {
        std::vector<std::string> lines;
        if (!ReadLooseDialogLines(name, lines)) return false;
        // Lines are joined with nothing between them, so "ab" and "cd" become "abcd". A space that
        // is wanted between them has to be in the file.
        for (const std::string& line : lines) out += line;
        return true;
    };
    const CDebugChannelSet* channels = CDebugChannelSet::GetInstance();
    // Packed files come first only when the channel set exists and this channel is off. Otherwise
    // the loose file wins, and the packed one is used when no loose file can be opened.
    if (channels && !channels->IsEnabled(kManagerDebugChannelPackedFirst))
        return LoadPackedDialog(name, out) || loose();
    return loose() || LoadPackedDialog(name, out);
}

bool QuestSystemManager::LoadTalkDialogLines(const std::string& name, std::vector<std::string>& lines) const {
    lines.clear();
    if (name.empty()) return false;
    // Packed comes first here whatever the debug channel says. The result differs in shape too:
    // packed text is one entry with its line breaks still inside, while a loose file gives one
    // entry per line.
    std::string packed;
    if (LoadPackedDialog(name, packed)) {
        lines.push_back(std::move(packed));
        return true;
    }
    return ReadLooseDialogLines(name, lines);
}

bool QuestSystemManager::LoadQuestDialogText(const QuestDataRecord& definition, int32_t key,
                                             std::string& out) const {
    out.clear();
    const std::string& name = definition.GetStateDialog(key);
    // A name of fewer than five characters counts as "no dialog", and no file is looked for.
    return name.size() >= 5 && LoadDialogFile(name, out);
}

void QuestSystemManager::BuildTitle(const QuestDataRecord& definition, std::string& out, int32_t maxLength) {
    out = definition.GetName() + " ";
    if (definition.GetNameTag1())
        out += questworld::Text(11009);
    else if (definition.GetNameTag2())
        out += questworld::Text(11014);
    if (questworld::Feature(QuestIds::kFeatureNewDialogs) && definition.GetAltWindowFlag())
        out += questworld::Text(100084);
    if (definition.GetRestrictFlag()) out += questworld::Text(7578);
    // A limit of 0 or less means the title is not shortened. The test against the size also keeps
    // the loop below inside the string.
    if (maxLength <= 0 || static_cast<size_t>(maxLength) >= out.size()) return;
    // A byte of 0x80 or above counts as the start of a two-byte character, so a character is not
    // split. With a limit of 4 and a title of one plain character followed by double ones, the cut
    // goes 1, 3, 5: five bytes are kept, one over the limit, and the dots come on top.
    size_t cut = 0;
    while (cut < static_cast<size_t>(maxLength)) cut += static_cast<unsigned char>(out[cut]) >= 0x80 ? 2 : 1;
    out = out.substr(0, std::min(cut, out.size())) + "...";
}

// 3725 seconds become 01, 02 and 05. Hours are not wrapped into days, so 90000 seconds show as 25
// hours. The temporary strings behind c_str() live until the whole call has finished, which is why
// they can be passed this way.
void QuestSystemManager::FormatHms(int32_t seconds, std::string& out) {
    out = questworld::Format("%02d%s %02d%s %02d%s", seconds / 3600, questworld::Text(518).c_str(),
                             seconds % 3600 / 60, questworld::Text(5036).c_str(), seconds % 60,
                             questworld::Text(8012).c_str());
}

// Seconds are cut off and not rounded: 3659 gives 01 and 00.
void QuestSystemManager::FormatHm(int32_t seconds, std::string& out) {
    out = questworld::Format("%02d%s %02d%s", seconds / 3600, questworld::Text(518).c_str(),
                             seconds % 3600 / 60, questworld::Text(5036).c_str());
}

void QuestSystemManager::BuildExpLine(const QuestDataRecord& definition, std::string& out) const {
    out.clear();
    const uint32_t reward = definition.GetRewardExp();
    if (reward == 0) return;
    const int32_t level = questworld::PlayerLevel();
    const ExpEntry* now = m_pExpTable ? m_pExpTable->GetLevelRecord(level) : nullptr;
    const ExpEntry* before = m_pExpTable && level > 1 ? m_pExpTable->GetLevelRecord(level - 1) : nullptr;
    // The table holds running totals, so the span of a level is its total less the one before.
    // With totals 1000 and 1500 the span is 500, and a reward of 50 shows as 10.00%. Level 1 has
    // no earlier record and counts from 0.
    const double span =
        static_cast<double>((now ? now->Experience() : 0) - (before ? before->Experience() : 0));
    // A span of zero, as when there is no table, shows 0.00% instead of dividing by it.
    const double percent = span > 0 ? 100.0 * reward / span : 0.0;
    out =
        questworld::Text(1100004) + questworld::Format(" : %.2f%% (%d %s)", percent, static_cast<int>(level),
                                                       questworld::Text(11015).c_str());
}

void QuestSystemManager::BuildSpecialRewardLine(const QuestDataRecord& definition, std::string& out) {
    out.clear();
    const QuestSpecialReward& special = definition.GetSpecialReward();
    if (special.kind == 204) {
        out = questworld::Text(11010) + " ";
        // Values 1 to 4 pick texts 11002 to 11005; any other value leaves the label without a
        // name. A reward kind other than 204 and 205 leaves the line empty, and the caller then
        // omits it.
        if (special.value >= 1 && special.value <= 4) out += questworld::Text(11001 + special.value);
    } else if (special.kind == 205) {
        out = questworld::Text(6432) + questworld::Format("%d", static_cast<int>(special.value));
    }
}

void QuestSystemManager::BuildRewardChoiceLine(const QuestDataRecord& definition, std::string& out) {
    out = questworld::Text(1100002);
    const int32_t rewards = definition.GetRewardItemCount();
    // The number is shown only when the player has to choose, for example 2 out of 5. If it equals
    // the number of rewards, the plain heading is enough.
    if (definition.HasRewardItems() && definition.GetRewardChoiceCount() != rewards)
        out = questworld::Format("%s (%s %d)", out.c_str(), questworld::Text(1600006).c_str(),
                                 static_cast<int>(definition.GetRewardChoiceCount()));
}

void QuestSystemManager::BuildMoneyLine(const QuestDataRecord& definition, std::string& out) {
    out.clear();
    if (definition.GetRewardMoney() == 0) return;
    const std::string money = questworld::Text(205);
    out = questworld::Format("%s : %u%s", money.c_str(), definition.GetRewardMoney(), money.c_str());
}

void QuestSystemManager::BuildRewardItemLines(const QuestDataRecord& definition,
                                              std::vector<std::string>& out) {
    for (const QuestRewardItem& reward : definition.GetRewardItems()) {
        bool known = false;
        const std::string name = questworld::ItemName(reward.itemType, &known);
        // Items without a known name are left out, so there can be fewer lines than reward items.
        // Do not use a line's position to find its item.
        if (known)
            out.push_back(questworld::Format("%s : %d%s", name.c_str(), static_cast<int>(reward.count),
                                             questworld::Text(1100003).c_str()));
    }
}

void QuestSystemManager::BuildRewardLines(const QuestDataRecord& definition,
                                          std::vector<std::string>& out) const {
    // Must run first because it clears the list, while the item lines are appended.
    BuildRewardLinesWithoutItems(definition, out);
    BuildRewardItemLines(definition, out);
}

void QuestSystemManager::BuildRewardLinesWithoutItems(const QuestDataRecord& definition,
                                                      std::vector<std::string>& out) const {
    out.clear();
    // One buffer serves all the builders. Each of them assigns or clears it before writing, so a
    // part that does not apply comes back empty and is skipped instead of repeating the line
    // before.
    std::string line;
    BuildRewardChoiceLine(definition, line);
    if (!line.empty()) out.push_back(line);
    BuildMoneyLine(definition, line);
    if (!line.empty()) out.push_back(line);
    BuildExpLine(definition, line);
    if (!line.empty()) out.push_back(line);
    BuildSpecialRewardLine(definition, line);
    if (!line.empty()) out.push_back(line);
    BuildRankRewardLines(definition, out);
}

void QuestSystemManager::BuildPeriodText(const QuestDataRecord& definition, std::string& out) {
    out.clear();
    if (definition.GetListedMoney() > 0)
        out =
            questworld::Format("%s: %d%s", questworld::Text(1400035).c_str(),
                               static_cast<int>(definition.GetListedMoney()), questworld::Text(205).c_str());
}

void QuestSystemManager::BuildTimeAttackInfo(const QuestDataRecord& definition,
                                             std::vector<std::string>& out) {
    out.clear();
    if (!definition.IsScheduledQuest() || !questworld::Feature(QuestIds::kFeatureTimeAttack)) return;
    std::string days = questworld::Text(600004) + ": ";
    uint8_t weekdays[7];
    definition.GetWeekdays(weekdays);
    const bool everyDay =
        std::all_of(std::begin(weekdays), std::end(weekdays), [](uint8_t d) { return d == 1; });
    if (everyDay) {
        days += questworld::Text(600012);
    } else {
        bool first = true;
        // The array index selects the day's text, from 600005 for entry 0 to 600011 for entry 6.
        // The comma is written before each day except the first one listed, so there is none at
        // the end.
        for (size_t i = 0; i < std::size(weekdays); ++i) {
            if (weekdays[i] != 1) continue;
            if (!first) days += ",";
            days += questworld::Text(600005 + static_cast<int32_t>(i));
            first = false;
        }
    }
    out.push_back(days);
    const int32_t hour = definition.m_TimeAttackValue1;
    const int32_t minute = definition.m_TimeAttackValue2;
    // The window's end wraps at midnight; values from the file are kept within a day.
    const int64_t end = static_cast<int64_t>(hour) * 60 + minute + definition.m_TimeAttackValue3;
    // A start of 23:30 with 90 minutes gives 1500 minutes: 25 hours wrap to 1 and the minutes are
    // 0, so the end reads 1 and 0. Adding 24 before the second remainder keeps a negative value in
    // range, since % keeps the sign in C++. The sum is 64-bit so that a large hour cannot overflow
    // it.
    const int32_t endHour = static_cast<int32_t>(((end / 60) % 24 + 24) % 24);
    const int32_t endMinute = static_cast<int32_t>((end % 60 + 60) % 60);
    out.push_back(questworld::Format("%s: %d%s %d%s", questworld::Text(600001).c_str(),
                                     static_cast<int>(hour), questworld::Text(600025).c_str(),
                                     static_cast<int>(minute), questworld::Text(5036).c_str()));
    out.push_back(questworld::Format("%s: %d%s %d%s", questworld::Text(600002).c_str(),
                                     static_cast<int>(endHour), questworld::Text(600025).c_str(),
                                     static_cast<int>(endMinute), questworld::Text(5036).c_str()));
    out.push_back(questworld::Format("%s: %d%s", questworld::Text(600003).c_str(),
                                     static_cast<int>(definition.GetScheduledTimeLimit()),
                                     questworld::Text(5036).c_str()));
}

// Appends to the caller's list, unlike the single-line builders. The item part is added only when
// the type is not -1 and has a known name; money and experience are printed even when they are 0.
void QuestSystemManager::BuildRankRewardLines(const QuestDataRecord& definition,
                                              std::vector<std::string>& out) {
    if (!definition.IsScheduledQuest() || !questworld::Feature(QuestIds::kFeatureTimeAttack)) return;
    for (const auto& [rank, reward] : definition.GetRankRewards()) {
        std::string line = questworld::Format(
            "%-2d%s: %d%s, %s: %d", static_cast<int>(rank), questworld::Text(600000).c_str(),
            static_cast<int>(reward.money), questworld::Text(205).c_str(), questworld::Text(1100004).c_str(),
            static_cast<int>(reward.exp));
        bool known = false;
        const std::string name =
            reward.item.itemType != -1 ? questworld::ItemName(reward.item.itemType, &known) : "";
        if (known)
            line += questworld::Format(", %s : %d%s", name.c_str(), static_cast<int>(reward.item.count),
                                       questworld::Text(1100003).c_str());
        out.push_back(line);
    }
}

std::vector<const QuestDataRecord*> QuestSystemManager::GetTimeAttackQuests(int32_t npcType) const {
    std::vector<const QuestDataRecord*> out;
    const std::vector<int32_t>* ids = m_Table.FindByGiver(npcType);
    if (!ids || !questworld::Feature(QuestIds::kFeatureTimeAttack)) return out;
    for (int32_t id : *ids)
        if (const QuestDataRecord* definition = m_Table.Find(id);
            definition && definition->IsScheduledQuest())
            out.push_back(definition);
    // A stable sort keeps quests of equal level in the table's order. GetTimeAttackQuestNames and
    // OpenTimeAttackList both build their list here, so a row number picked from the names leads
    // to the same quest.
    std::stable_sort(out.begin(), out.end(), [](const QuestDataRecord* a, const QuestDataRecord* b) {
        return a->GetQuestLevel() < b->GetQuestLevel();
    });
    return out;
}

void QuestSystemManager::GetTimeAttackQuestNames(int32_t npcType, std::vector<std::string>& out) const {
    for (const QuestDataRecord* definition : GetTimeAttackQuests(npcType))
        out.push_back(definition->GetName());
}

void QuestSystemManager::OpenTimeAttackList(int32_t npcType, int32_t row) {
    if (!questworld::Feature(QuestIds::kFeatureTimeAttack) || !m_Table.FindByGiver(npcType)) return;
    const std::vector<const QuestDataRecord*> quests = GetTimeAttackQuests(npcType);
    // The talk page shows the NPC's ranking; it holds no quest.
    OpenQuestPage(140, [npcType](QuestDialogPage& page) {
        page.SetQuest(nullptr);
        page.SetNpc(npcType);
    });
    // The page is already open at this point, so a row outside the list leaves it without a
    // ranking request. The sign is tested before the cast to size_t.
    if (row < 0 || static_cast<size_t>(row) >= quests.size()) {
        ClientLog("quest: time-attack row %d of %zu at NPC 0x%X; no ranking asked", static_cast<int>(row),
                  quests.size(), static_cast<unsigned>(npcType));
        return;
    }
    SendTimeAttackRequest(quests[static_cast<size_t>(row)]->GetQuestId());
}

void QuestSystemManager::SendTimeAttackRequest(int32_t questId) const {
    if (!questworld::Feature(QuestIds::kFeatureTimeAttack) || questId == -1) return;
    // One call sends two requests, flag 1 and then flag 0, each with a body of two 4-byte
    // integers.
    for (int32_t flag : {1, 0}) {
        const int32_t body[2] = {questId, flag};
        Send(QuestIds::kTimeAttackRanking, body, sizeof(body));
    }
}

void QuestSystemManager::OnTimeAttackRanking(int32_t questId, int32_t rankingKind,
                                             const std::vector<RankingEntry>& entries) {
    if (!questworld::Feature(QuestIds::kFeatureTimeAttack)) return;
    const QuestDataRecord* definition = m_Table.Find(questId);
    QuestDialogHost* host = FindQuestDialogHost();
    auto* page = host ? dynamic_cast<QuestDialogPage*>(host->FindDialog(140)) : nullptr;
    // If the page is no longer open when the reply comes, the reply is dropped; it is not kept for
    // later.
    if (!page) return;
    // The entries are the server's: a quest this client has no definition of still lists them.
    std::vector<std::string> lines;
    lines.push_back((definition ? definition->GetName() : std::string()) + " " +
                    questworld::Text(rankingKind == 1 ? 600014 : 600015));
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string time;
        // The seconds are unsigned while FormatHms takes a signed value, so they are capped at
        // INT32_MAX to avoid a negative time. The rank is simply the position in the reply plus
        // one, so the entries must arrive in order.
        FormatHms(static_cast<int32_t>(std::min<uint32_t>(entries[i].seconds, INT32_MAX)), time);
        lines.push_back(questworld::Format("%-2d%s %s %s", static_cast<int>(i + 1),
                                           questworld::Text(600000).c_str(), time.c_str(),
                                           entries[i].name.c_str()));
    }
    page->ShowLines(lines);
}

void QuestSystemManager::OnTimeAttackEvent(int32_t questId, int32_t eventKind) {
    if (!questworld::Feature(QuestIds::kFeatureTimeAttack)) return;
    const QuestDataRecord* definition = m_Table.Find(questId);
    if (!IsAvailable(definition)) return;
    struct EventRow {
        int32_t kind, text, dialogue;
    };
    // The third number is the place in the definition's scheduled notices, or -1 for none. Events
    // 1 to 3 share notice 0, event 6 uses 1 and event 8 uses 2, so the list needs at least three
    // names.
    static constexpr EventRow kEvents[] = {{1, 600016, 0},  {2, 600017, 0}, {3, 600018, 0},  {4, 600019, -1},
                                           {5, 600020, -1}, {6, 600021, 1}, {7, 600022, -1}, {8, 600023, 2}};
    const EventRow* row = nullptr;
    for (const EventRow& r : kEvents)
        if (r.kind == eventKind) row = &r;
    if (!row) return;
    const std::string text = definition->GetName() + " " + questworld::Text(row->text);
    ShowNoticeText(text);
    questworld::ChatLine(text);
    QuestSystem* quest = FindActiveQuest(questId);
    // Starts the timer that TalkToNpc tests; until then it returns false when it comes to this
    // time-attack quest.
    if (eventKind == 6 && quest) quest->StartTimer();
    // Goes through the normal request, so nothing is sent if the sub-quests are all complete or
    // another request is pending. The quest leaves the list when the reply arrives, not here.
    if (eventKind == 8 && quest) RequestGiveUp(quest);
    std::string dialogue;
    if (row->dialogue >= 0 &&
        LoadDialogFile(definition->GetScheduledNotices()[static_cast<size_t>(row->dialogue)], dialogue))
        questworld::ChatLine(dialogue);
}
