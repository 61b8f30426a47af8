/*
 * Holds the running state of a quest and its sub-quests, built from a data record. UpdateSubQuests
 * passes game events to the unfinished sub-quests of the matching kind; each measures its own
 * progress and sends a completion message once the goal is met. Sending does not change the
 * sub-quest's state: MarkSubQuestDone does that, and prerequisites and NPC marks follow from it.
 * SetState moves the quest through its dialogs, while Tick runs the clocks. Sub-quests keep plain
 * pointers to their record and owning quest, so both must outlive them.
 */
#include "windows/quest/QuestSystem.h"

#include <algorithm>
#include <cstring>

#include "core/ClientLog.h"
#include "ui/CUIBase.h"
#include "ui/CUIWindowMgr.h"
#include "windows/quest/QuestDialogHost.h"
#include "windows/quest/QuestSystemManager.h"
#include "windows/quest/QuestWorld.h"

namespace {

// Compared with the upper 16 bits of an item type, so 0x00350002 belongs to this group.
constexpr int32_t kQuestQuestItemGroup = 0x35;
constexpr int32_t kQuestTextMissingBefore = 11011;
constexpr int32_t kQuestTextMissingAfter = 11012;
constexpr int32_t kQuestTextNotHeld = 600030;
constexpr int32_t kQuestTextProgressOf = 1100022;
constexpr int32_t kQuestTextCountUnit = 1100003;
constexpr int32_t kQuestTextProgressTail = 1100023;
constexpr int32_t kQuestTextGuildValue = 7579;
constexpr int32_t kQuestTextGuildValueTail = 6303;
constexpr int32_t kQuestTextDoneSuffix = 1100007;
constexpr int32_t kQuestTextRemaining = 1600003;
constexpr int32_t kQuestDialogTalk = 144;
constexpr int32_t kQuestDialogTalkSecondSet = 260;

// Dialog ids of the second set, for quests that use it while feature 91 is on.
int32_t QuestSecondSetDialog(int32_t id) {
    switch (id) {
        case 137:
            return 255;
        case 138:
            return 256;
        case 139:
            return 257;
        case 140:
            return 258;
        case 143:
            return 259;
        default:
            // Ids with no counterpart pass through unchanged, so callers may translate any id: 138
            // becomes 256, 144 stays 144.
            return id;
    }
}

// Accepts a null record and answers false, which selects the first set.
bool QuestUsesSecondSet(const QuestDataRecord* record) {
    return record && record->GetAltWindowFlag() && questworld::Feature(QuestIds::kFeatureNewDialogs);
}

}  // namespace

QuestDialogHost* FindQuestDialogHost() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    // Null covers three cases: no window manager, no such window, or a window that is not a dialog
    // host.
    return windows ? dynamic_cast<QuestDialogHost*>(windows->FindWindowById(QuestIds::kDialogHost)) : nullptr;
}

// The callback runs before this function returns, so context may point to the caller's locals. It
// is not called when false is returned.
bool OpenQuestPageWith(int32_t dialogId, void (*give)(QuestDialogPage&, void*), void* context) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    QuestDialogHost* host = FindQuestDialogHost();
    // A non-null host implies a non-null window manager, as FindQuestDialogHost got it from there.
    if (host) windows->OpenWindowById(QuestIds::kDialogHost, 0);
    auto* page = host ? dynamic_cast<QuestDialogPage*>(host->FindDialog(dialogId)) : nullptr;
    if (!page) {
        ClientLog("Invalid Quest Window ID! (%d)", static_cast<int>(dialogId));
        return false;
    }
    // The page receives its data before the host opens it, so it is never opened here with the
    // content of an earlier quest.
    give(*page, context);
    host->OpenDialog(dialogId);
    return true;
}

// Stores ids instead of a pointer. A null sub-quest or record yields -1 and 255, the values Record
// treats as unset.
void TalkSubQuestRef::SetFrom(SubQuestSystem* subQuest) {
    const SubQuestDataRecord* record = subQuest ? subQuest->GetRecord() : nullptr;
    Set(record ? record->GetQuestId() : -1, record ? record->GetIndex() : 255);
}

// Looks the definition up on each call, and returns null if the reference is unset, the quest is
// unknown or the sub-quest is not a talk record.
const GotoType_SubQuestDataRecord* TalkSubQuestRef::Record() const {
    if (m_QuestId == -1 || m_Index == 255) return nullptr;
    const QuestDataRecord* definition = QuestSystemManager::Instance().FindDefinition(m_QuestId);
    return definition ? dynamic_cast<const GotoType_SubQuestDataRecord*>(definition->GetSubQuestData(m_Index))
                      : nullptr;
}

// ---- sub-quests ----

SubQuestSystem::SubQuestSystem(QuestSystem* quest, const SubQuestDataRecord* record)
    : m_pRecord(record), m_pQuest(quest) {
    // Limits are in minutes, so 3 gives 180 seconds. A time-attack quest runs on its own clock, so
    // its sub-quests get no time of their own here.
    if (record && record->GetTimeLimit() > 0 && !(quest && quest->IsTimeAttack()))
        m_RemainingSeconds = record->GetTimeLimit() * 60;
}

bool SubQuestSystem::IsTargetItem(int32_t) const {
    return false;
}

bool SubQuestSystem::IsTargetPlace(int32_t) const {
    return false;
}

void SubQuestSystem::GetProgressText(std::string& out) const {
    out = m_pRecord ? m_pRecord->GetName() : std::string();
    // Only item and guild values add a counter, and their goals sit in different fields: b for
    // items, a for guild value. Other kinds keep required at -1 and show the bare name.
    if (GetKind() != SubQuestDataRecord::kValue) return;
    const QuestValueRecord& value = m_pRecord->GetValueRecord();
    int32_t required = -1;
    if (value.kind == QuestValueRecord::kItemValue) required = value.b;
    if (value.kind == QuestValueRecord::kGuildValue) required = value.a;
    if (required < 0) return;
    // A finished sub-quest shows its full goal, for example ( 5 / 5 ), even when handing in has
    // lowered the stored count.
    out += questworld::Format(" ( %d / %d )", IsComplete() ? required : m_Progress, required);
}

// True means that the progress was evaluated, not that the goal was reached.
bool SubQuestSystem::UpdateProgress(int32_t) {
    if (m_State == kFailed) return false;
    if (GetKind() != SubQuestDataRecord::kValue) return false;
    return UpdateValue();
}

bool SubQuestSystem::UpdateValue() {
    QuestSystemManager& manager = QuestSystemManager::Instance();
    const QuestValueRecord& value = m_pRecord->GetValueRecord();
    if (value.kind == QuestValueRecord::kItemValue) {
        const int32_t before = m_Progress;
        // Capped at the goal: holding 14 of 10 stores 10, so further pickups raise no more
        // notices.
        m_Progress = std::min(value.b, questworld::CountItems(value.a));
        bool known = false;
        const std::string name = questworld::ItemName(value.a, &known);
        // Announces increases only; a falling count just refreshes the windows.
        if (m_Progress > before && known)
            manager.ShowNotice(questworld::Format("%s %s %d%s %s", name.c_str(),
                                                  questworld::Text(kQuestTextProgressOf).c_str(), m_Progress,
                                                  questworld::Text(kQuestTextCountUnit).c_str(),
                                                  questworld::Text(kQuestTextProgressTail).c_str()));
        manager.RefreshQuestWindows(true);
        if (m_Progress >= value.b) {
            SendCompletion();
        } else if (m_State == kReported) {
            // It had been reported done, and the count dropped again.
            if (m_pQuest) manager.RefreshQuestNpcMarks(m_pQuest->GetQuestId());
            // A quest whose completion was refused leaves that state once an item goal is short
            // again.
            if (m_pQuest && m_pQuest->GetState() == QuestSystem::kCompletionRefused)
                m_pQuest->StoreState(QuestSystem::kRestored);
        }
    }
    if (value.kind == QuestValueRecord::kGuildValue) {
        const int32_t before = m_Progress;
        // The same capping and notice rule as for items, but the goal is value.a and there is no
        // handling of a later drop.
        m_Progress = std::min(value.a, questworld::GuildValue());
        if (m_Progress > before)
            manager.ShowNotice(questworld::Format("%s %d%s", questworld::Text(kQuestTextGuildValue).c_str(),
                                                  m_Progress,
                                                  questworld::Text(kQuestTextGuildValueTail).c_str()));
        manager.RefreshQuestWindows(true);
        if (m_Progress >= value.a) SendCompletion();
    }
    return true;
}

bool SubQuestSystem::IsComplete() const {
    // Item goals do not rely on the reported state, since the items can still be lost afterwards.
    // With 5 needed and already reported, dropping to 4 makes the sub-quest incomplete again
    // unless it was handed in.
    if (GetKind() == SubQuestDataRecord::kValue &&
        m_pRecord->GetValueRecord().kind == QuestValueRecord::kItemValue)
        return m_HandedIn || IsItemCollected();
    return m_State == kReported || m_State == kDone;
}

bool SubQuestSystem::ArePrerequisitesComplete() const {
    if (!m_pRecord || !m_pQuest) return true;
    // 255 marks an empty prerequisite slot. An index that matches no sub-quest counts as complete,
    // so it cannot block progress.
    for (uint8_t index : m_pRecord->GetPrerequisites())
        if (index != 255 && !m_pQuest->IsSubQuestComplete(index)) return false;
    return true;
}

// Leaves m_State untouched, so a goal that is still met can send again until the sub-quest is
// marked reported.
void SubQuestSystem::SendCompletion() const {
    if (!m_pRecord) return;
#pragma pack(push, 1)
    // Packing keeps the index directly behind the 4-byte id. With default alignment the struct
    // would be padded to 8 bytes and the assertion below would stop the build.
    struct {
        int32_t questId;
        uint8_t index;
    } body{m_pRecord->GetQuestId(), m_pRecord->GetIndex()};
#pragma pack(pop)
    static_assert(sizeof(body) == 5);
    QuestSystemManager::Send(QuestIds::kSubQuestDone, &body, sizeof(body));
}

bool SubQuestSystem::TickTimer() {
    // The clock stands still until the prerequisites are complete. True tells the caller that a
    // second was taken and the shown time needs a refresh.
    if (!m_pRecord || m_pRecord->GetTimeLimit() < 1 || !ArePrerequisitesComplete()) return false;
    if (m_RemainingSeconds > 0) {
        --m_RemainingSeconds;
        return true;
    }
    // Failure comes one tick after the clock reaches zero: the tick from 1 to 0 still returns
    // true, the next one fails the sub-quest.
    m_RemainingSeconds = 0;
    m_State = kFailed;
    return false;
}

void SubQuestSystem::SetElapsedTime(int32_t elapsedSeconds) {
    if (!m_pRecord || m_pRecord->GetTimeLimit() < 1) return;
    // The minimum lets an update only shorten the time. With a 5-minute limit and 120 seconds
    // elapsed the result is 180, but a clock already at 170 stays there.
    m_RemainingSeconds = std::min(m_RemainingSeconds, m_pRecord->GetTimeLimit() * 60 - elapsedSeconds);
}

// Also true for a sub-quest without an item goal, so true alone does not prove that items are
// lacking. The call updates m_Progress as a side effect.
bool SubQuestSystem::IsItemShort() {
    if (GetKind() != SubQuestDataRecord::kValue) return true;
    const QuestValueRecord& value = m_pRecord->GetValueRecord();
    if (value.kind != QuestValueRecord::kItemValue) return true;
    const int32_t held = questworld::CountItems(value.a);
    if (held >= value.b) {
        m_Progress = value.b;
        return false;
    }
    m_Progress = held;
    return true;
}

// Answers true for other kinds as well, like IsItemShort. Progress is stored only while the guild
// value is short.
bool SubQuestSystem::IsGuildValueShort() {
    if (GetKind() != SubQuestDataRecord::kValue) return true;
    const QuestValueRecord& value = m_pRecord->GetValueRecord();
    if (value.kind != QuestValueRecord::kGuildValue) return true;
    const int32_t guild = questworld::GuildValue();
    if (guild >= value.a) return false;
    m_Progress = guild;
    return true;
}

bool SubQuestSystem::IsItemCollected() const {
    if (!m_pRecord || m_pRecord->GetValueRecord().kind != QuestValueRecord::kItemValue) return true;
    if (m_pQuest) {
        const int32_t count = static_cast<int32_t>(m_pQuest->GetSubQuestCount());
        // A finished later step that is not a value goal shows the quest has moved past the
        // collecting, so the items need not be held any more. Gaps in the index range are skipped
        // by the null test.
        for (int32_t index = m_pRecord->GetIndex() + 1; index < count; ++index) {
            const SubQuestSystem* later = m_pQuest->FindSubQuestByIndex(index);
            // Excluding value sub-quests also keeps IsComplete from calling back into this method,
            // because other kinds answer from their state alone.
            if (later && later->GetKind() != SubQuestDataRecord::kValue &&
                later->GetRecord()->GetValueRecord().kind != QuestValueRecord::kItemValue &&
                later->IsComplete())
                return true;
        }
    }
    const QuestValueRecord& value = m_pRecord->GetValueRecord();
    // Both the stored progress and the live count must reach the goal. The stored one rises only
    // when UpdateValue or IsItemShort runs, so items already held do not count before that.
    return m_Progress >= value.b && questworld::CountItems(value.a) >= value.b;
}

// Talk to an NPC, handing in items.

const GotoType_SubQuestDataRecord* GotoType_SubQuestSystem::Talk() const {
    return dynamic_cast<const GotoType_SubQuestDataRecord*>(m_pRecord);
}

// Being on the hand-in list is not enough: the type must also belong to group 0x35.
bool GotoType_SubQuestSystem::IsTargetItem(int32_t itemType) const {
    const GotoType_SubQuestDataRecord* talk = Talk();
    return talk && talk->GetHandInItems().count(itemType) &&
           ((itemType >> 16) & 0xFFFF) == kQuestQuestItemGroup;
}

bool GotoType_SubQuestSystem::IsTargetPlace(int32_t npcType) const {
    const GotoType_SubQuestDataRecord* talk = Talk();
    return talk && talk->GetTargetNpc() == npcType;
}

// Requires a talk record, which UpdateProgress checks first. The list is filled even when the
// result is false, so use it only after true.
bool GotoType_SubQuestSystem::CheckHandInItems(std::vector<int32_t>& delivered) const {
    std::vector<int32_t> missing, notHeld;
    for (const auto& [type, count] : Talk()->GetHandInItems()) {
        if (questworld::CountItems(type) < static_cast<int32_t>(count)) {
            missing.push_back(type);
            continue;
        }
        delivered.push_back(type);
        // Enough are counted, yet HoldsItem says no. Such a type is still listed as delivered, but
        // it blocks the hand-in below.
        if (!questworld::HoldsItem(type)) notHeld.push_back(type);
    }
    // Shortages take precedence: types that are counted but not held are named only when nothing
    // is missing, and the closing text follows the same choice.
    const std::vector<int32_t>& shown = !missing.empty() ? missing : notHeld;
    if (shown.empty()) return true;
    std::string names;
    for (size_t i = 0; i < shown.size(); ++i) {
        bool known = false;
        const std::string name = questworld::ItemName(shown[i], &known);
        if (!known) continue;
        if (i > 0) names += ", ";
        names += name;
    }
    QuestSystemManager::Instance().ShowQuestMessage(
        questworld::Text(kQuestTextMissingBefore) + names +
        questworld::Text(!missing.empty() ? kQuestTextMissingAfter : kQuestTextNotHeld));
    return false;
}

// Flags the item goals that asked for the delivered types. Handing in lowers the counts, and
// without the flag IsComplete could turn false for those goals.
void GotoType_SubQuestSystem::MarkDeliveredItems(const std::vector<int32_t>& delivered) const {
    const QuestDataRecord* definition = m_pQuest ? m_pQuest->GetRecord() : nullptr;
    if (!definition) return;
    for (const auto& record : definition->GetSubQuests()) {
        if (record->GetKind() != SubQuestDataRecord::kValue) continue;
        const QuestValueRecord& value = record->GetValueRecord();
        if (value.kind != QuestValueRecord::kItemValue) continue;
        if (std::find(delivered.begin(), delivered.end(), value.a) == delivered.end()) continue;
        // The record's index byte names a position; a byte beyond the list names nothing.
        if (SubQuestSystem* sub = m_pQuest->GetSubQuest(record->GetIndex())) sub->SetHandedIn(true);
    }
}

void GotoType_SubQuestSystem::ShowTalkDialog() {
    const QuestDataRecord* definition = m_pQuest ? m_pQuest->GetRecord() : nullptr;
    const int32_t dialog = QuestUsesSecondSet(definition) ? kQuestDialogTalkSecondSet : kQuestDialogTalk;
    // With the feature on, the page gets this object itself; otherwise it gets the two ids that
    // identify the sub-quest.
    const bool objectPages = questworld::Feature(QuestIds::kFeatureNewPages);
    OpenQuestPage(dialog, [&](QuestDialogPage& page) {
        if (objectPages)
            page.SetSubQuestObject(this);
        else
            page.SetSubQuest(m_pRecord->GetQuestId(), m_pRecord->GetIndex());
    });
}

bool GotoType_SubQuestSystem::UpdateProgress(int32_t value) {
    const GotoType_SubQuestDataRecord* talk = Talk();
    // The value is the type of the NPC spoken to. A sub-quest already reported is refused, so
    // talking again sends no second completion.
    if (m_State == kFailed || !talk || talk->GetTargetNpc() != value || m_State == kReported) return false;
    std::vector<int32_t> delivered;
    if (!CheckHandInItems(delivered)) return false;
    // Runs only after the whole hand-in check has passed, so a partial delivery flags nothing.
    MarkDeliveredItems(delivered);
    // A talk text with a size below 5 is treated as absent; completion is sent either way.
    if (talk->GetTalkDialog().size() >= 5) ShowTalkDialog();
    SendCompletion();
    return true;
}

// Hold items.

bool GetType_SubQuestSystem::IsTargetItem(int32_t itemType) const {
    const auto* get = dynamic_cast<const GetType_SubQuestDataRecord*>(m_pRecord);
    return get && get->GetTargetItem() == itemType;
}

// Once reported or done the full goal is shown, whatever the current count.
void GetType_SubQuestSystem::GetProgressText(std::string& out) const {
    const auto* get = dynamic_cast<const GetType_SubQuestDataRecord*>(m_pRecord);
    out = m_pRecord ? m_pRecord->GetName() : std::string();
    if (!get) return;
    const int32_t required = get->GetRequiredCount();
    out += questworld::Format(" ( %d / %d )",
                              m_State == kReported || m_State == kDone ? required : m_Progress, required);
}

bool GetType_SubQuestSystem::UpdateProgress(int32_t) {
    const auto* get = dynamic_cast<const GetType_SubQuestDataRecord*>(m_pRecord);
    if (m_State == kFailed || !get) return false;
    // Recounts from scratch and ignores the argument. Unlike UpdateValue it stores the count
    // uncapped.
    m_Progress = questworld::CountItems(get->GetTargetItem());
    if (m_Progress >= static_cast<int32_t>(get->GetRequiredCount())) SendCompletion();
    return true;
}

// Kill monsters.

uint16_t KillType_SubQuestSystem::GetRequiredCount() const {
    const auto* kill = dynamic_cast<const KillType_SubQuestDataRecord*>(m_pRecord);
    return kill ? kill->GetRequiredCount() : 0;
}

void KillType_SubQuestSystem::GetProgressText(std::string& out) const {
    out = m_pRecord ? m_pRecord->GetName() : std::string();
    const int32_t required = GetRequiredCount();
    out += questworld::Format(" ( %d / %d )",
                              m_State == kReported || m_State == kDone ? required : m_Progress, required);
}

bool KillType_SubQuestSystem::UpdateProgress(int32_t value) {
    if (m_State == kFailed || !m_pRecord) return false;
    // The value is the running total, not an increment: 7 followed by 8 means eight kills.
    m_Progress = value;
    if (m_Progress >= static_cast<int32_t>(GetRequiredCount())) SendCompletion();
    return true;
}

// Reach a zone.

void MovementType_SubQuestSystem::GetProgressText(std::string& out) const {
    out = m_pRecord ? m_pRecord->GetName() : std::string();
    const auto* zone = dynamic_cast<const MovementType_SubQuestDataRecord*>(m_pRecord);
    if (!zone) return;
    // Writes one bracketed pair per zone, such as "[Region-Room] ". An unknown name is left out
    // while the brackets stay.
    for (const auto& [region, area] : zone->GetZones()) {
        bool found = false;
        out += "[";
        const std::string regionName = questworld::RegionName(region, &found);
        if (found) out += regionName;
        const std::string roomName = questworld::RoomName(area, &found);
        if (found) out += "-" + roomName;
        out += "] ";
    }
}

// Checks the player's present zone instead of the argument, and does nothing while that zone
// cannot be determined.
bool MovementType_SubQuestSystem::UpdateProgress(int32_t) {
    const auto* zone = dynamic_cast<const MovementType_SubQuestDataRecord*>(m_pRecord);
    int32_t region = 0, area = 0;
    if (m_State == kFailed || !zone || !questworld::PlayerZone(&region, &area)) return false;
    if (!zone->MatchesZone(region, area)) return false;
    SendCompletion();
    return true;
}

// Listen to a dialogue.

DlgLsnType_SubQuestSystem::DlgLsnType_SubQuestSystem(QuestSystem* quest, const SubQuestDataRecord* record)
    : SubQuestSystem(quest, record) {
    // Starts in its own state instead of the default one, so checks for kOpen, such as
    // HasTargetItem, pass it over.
    m_State = kListening;
}

// No progress event finishes this kind; its state has to be set from outside, as MarkSubQuestDone
// does.
bool DlgLsnType_SubQuestSystem::UpdateProgress(int32_t) {
    return false;
}

// ---- the quest ----

QuestSystem::QuestSystem(const QuestDataRecord* record) : m_pRecord(record) {
    if (!record) {
        ClientLog("Invalid QuestID");
        return;
    }
    // Must follow the null check, because LimitSeconds reads the record. The record pointer is
    // already set at this point, which the sub-quest constructors need when they ask IsTimeAttack.
    m_RemainingSeconds = LimitSeconds();
    for (const auto& sub : record->GetSubQuests()) {
        std::unique_ptr<SubQuestSystem> made;
        // A null entry maps to -1 and ends in the default branch, where it is logged and skipped
        // like an unknown kind.
        switch (sub ? sub->GetKind() : -1) {
            case SubQuestDataRecord::kTalk:
                made = std::make_unique<GotoType_SubQuestSystem>(this, sub.get());
                break;
            case SubQuestDataRecord::kGetItems:
                made = std::make_unique<GetType_SubQuestSystem>(this, sub.get());
                break;
            case SubQuestDataRecord::kKill:
                made = std::make_unique<KillType_SubQuestSystem>(this, sub.get());
                break;
            case SubQuestDataRecord::kValue:
                // Value goals use the base class directly, which contains their logic.
                made = std::make_unique<SubQuestSystem>(this, sub.get());
                break;
            case SubQuestDataRecord::kMovement:
                made = std::make_unique<MovementType_SubQuestSystem>(this, sub.get());
                break;
            case SubQuestDataRecord::kDlgLsn:
                made = std::make_unique<DlgLsnType_SubQuestSystem>(this, sub.get());
                break;
            default:
                ClientLog(sub ? "Invalid Type!" : "Invalid ID!");
                continue;
        }
        // Only finished objects are stored, so the loops over m_SubQuests need no null tests.
        m_SubQuests.push_back(std::move(made));
    }
}

int32_t QuestSystem::LimitSeconds() const {
    if (IsTimeAttack()) return m_pRecord->GetScheduledTimeLimit() * 60;
    // A limit of -1 means none and becomes 0 seconds; 30 becomes 1800.
    return m_pRecord->GetTimeLimit() == -1 ? 0 : m_pRecord->GetTimeLimit() * 60;
}

// With the feature off, a scheduled quest is timed like an ordinary one.
bool QuestSystem::IsTimeAttack() const {
    return m_pRecord && m_pRecord->IsScheduledQuest() && questworld::Feature(QuestIds::kFeatureTimeAttack);
}

// Takes a place in the list, whereas FindSubQuestByIndex takes the index from the record. The two
// agree only while no entry was skipped in the constructor and the indexes run 0, 1, 2 and so on.
SubQuestSystem* QuestSystem::GetSubQuest(size_t position) const {
    return position < m_SubQuests.size() ? m_SubQuests[position].get() : nullptr;
}

SubQuestSystem* QuestSystem::FindSubQuestByIndex(int32_t index) const {
    for (const auto& sub : m_SubQuests)
        if (sub->GetIndex() == index) return sub.get();
    return nullptr;
}

// A quest without sub-quests counts as complete.
bool QuestSystem::AreAllSubQuestsComplete() const {
    for (const auto& sub : m_SubQuests)
        if (!sub->IsComplete()) return false;
    return true;
}

bool QuestSystem::IsSubQuestComplete(int32_t index) const {
    const SubQuestSystem* sub = FindSubQuestByIndex(index);
    // An index with no sub-quest is reported complete, which ArePrerequisitesComplete relies on.
    return !sub || sub->IsComplete();
}

void QuestSystem::UpdateSubQuests(int32_t kind, int32_t value) {
    for (const auto& sub : m_SubQuests) {
        // Completion is asked afresh for each event, so an item goal that was reported and then
        // lost items receives updates again.
        if (sub->GetKind() != kind || sub->IsComplete() || !sub->ArePrerequisitesComplete()) continue;
        // One talk event completes at most one talk sub-quest.
        if (sub->UpdateProgress(value) && kind == SubQuestDataRecord::kTalk) return;
    }
}

bool QuestSystem::HasTargetItem(int32_t itemType) const {
    // Needs the state to be exactly kOpen, a stricter test than not being complete, and ignores
    // prerequisites.
    for (const auto& sub : m_SubQuests)
        if (sub->GetState() == SubQuestSystem::kOpen && sub->IsTargetItem(itemType)) return true;
    return false;
}

bool QuestSystem::IsTalkTarget(int32_t npcType) const {
    for (const auto& sub : m_SubQuests)
        if (!sub->IsComplete() && sub->ArePrerequisitesComplete() && sub->IsTargetPlace(npcType)) return true;
    return false;
}

// Returns the first open sub-quest that no other one names as a prerequisite. In a chain where 1
// needs 0 and 2 needs 1, only 2 qualifies, and only after 0 and 1 are complete.
SubQuestSystem* QuestSystem::FindOpenLeafSubQuest() const {
    for (const auto& sub : m_SubQuests) {
        if (sub->IsComplete() || !sub->ArePrerequisitesComplete()) continue;
        bool named = false;
        for (const auto& other : m_SubQuests) {
            const auto& prerequisites = other->GetRecord()->GetPrerequisites();
            if (std::find(prerequisites.begin(), prerequisites.end(), sub->GetIndex()) != prerequisites.end())
                named = true;
        }
        if (!named) return sub.get();
    }
    return nullptr;
}

bool QuestSystem::IsOpenLeafTarget(int32_t npcType) const {
    const SubQuestSystem* leaf = FindOpenLeafSubQuest();
    return leaf && leaf->IsTargetPlace(npcType);
}

void QuestSystem::SetState(int32_t state) {
    // Stored before any dialog opens, because LoadDialogText picks the text by the current state.
    m_State = state;
    if (!m_pRecord) return;
    switch (state) {
        case kOffered:
            if (m_pRecord->HasStateDialog(0)) {
                OpenQuestDialog(137);
                return;
            }
            // Without an offer dialog the quest moves straight on to accepting, so the stored
            // state must change too before the fall-through.
            m_State = kAccepting;
            [[fallthrough]];
        case kAccepting:
            // Without a dialog to confirm in, the accept request goes out at once. The
            // ready-to-complete case follows the same pattern.
            if (m_pRecord->HasStateDialog(1))
                OpenQuestDialog(138);
            else
                QuestSystemManager::Instance().RequestAccept();
            return;
        case kRefused:
            if (m_pRecord->HasStateDialog(2)) OpenQuestDialog(139);
            return;
        case kTalking:
            if (m_pRecord->HasStateDialog(3)) OpenQuestDialog(140);
            return;
        case kReadyToComplete:
            if (m_pRecord->HasStateDialog(7))
                OpenQuestDialog(143);
            else
                QuestSystemManager::Instance().RequestComplete(this, -1);
            return;
        default:
            return;
    }
}

void QuestSystem::OpenQuestDialog(int32_t dialogId) {
    // Translating here lets callers use first-set ids throughout: 137 opens as 255 when the second
    // set applies.
    if (QuestUsesSecondSet(m_pRecord)) dialogId = QuestSecondSetDialog(dialogId);
    OpenQuestPage(dialogId, [this](QuestDialogPage& page) { page.SetQuest(this); });
}

// Takes one second off per call, so the caller sets the pace.
void QuestSystem::Tick() {
    if (!m_pRecord) return;
    QuestSystemManager& manager = QuestSystemManager::Instance();
    if (IsTimeAttack()) {
        // The clock waits until SetRemainingTime has started it. Reaching zero does not change the
        // quest state here.
        if (m_TimerStarted && m_RemainingSeconds > 0) {
            --m_RemainingSeconds;
            manager.RefreshQuestWindowTimes();
        }
        return;
    }
    // Stops the clocks of an ordinary quest that is ready to hand in, so it cannot run out while
    // waiting.
    if (m_State == kReadyToComplete) return;
    // Without a limit on the quest itself, the sub-quests run their own clocks, and one failure
    // puts the whole quest into time over.
    if (m_pRecord->GetTimeLimit() < 1) {
        for (const auto& sub : m_SubQuests) {
            if (sub->TickTimer()) manager.RefreshQuestWindowTimes();
            if (sub->GetState() == SubQuestSystem::kFailed) m_State = kTimeOver;
        }
        return;
    }
    if (m_RemainingSeconds > 0) {
        --m_RemainingSeconds;
        manager.RefreshQuestWindowTimes();
    } else if (m_State != kTimeOver) {
        m_State = kTimeOver;
    }
}

// The meaning of seconds depends on the quest: time left for a time attack, time elapsed
// otherwise.
void QuestSystem::SetRemainingTime(int32_t seconds, int32_t index) {
    if (!m_pRecord) return;
    if (IsTimeAttack()) {
        const int32_t limit = m_pRecord->GetScheduledTimeLimit() * 60;
        // With a 10-minute limit, 450 sets 450 seconds and starts the clock; 700 is cut to 600 and
        // this call does not start it.
        if (limit >= seconds) {
            m_RemainingSeconds = seconds;
            m_TimerStarted = true;
        } else {
            m_RemainingSeconds = limit;
        }
        return;
    }
    // An index of -1 addresses the quest itself; another value goes to that sub-quest, or is
    // ignored if none matches.
    if (index != -1) {
        if (SubQuestSystem* sub = FindSubQuestByIndex(index)) sub->SetElapsedTime(seconds);
        return;
    }
    if (m_pRecord->GetTimeLimit() > 0)
        m_RemainingSeconds = std::min(m_RemainingSeconds, m_pRecord->GetTimeLimit() * 60 - seconds);
}

void QuestSystem::MarkSubQuestDone(SubQuestSystem* sub) {
    if (!sub) return;
    // The state must change before the marks are refreshed, since finishing this sub-quest may
    // open others.
    sub->SetState(SubQuestSystem::kReported);
    RefreshTargetMarks();
    // The NPC just served needs its own refresh, because RefreshTargetMarks skips completed
    // sub-quests.
    if (sub->GetKind() == SubQuestDataRecord::kTalk)
        if (const auto* talk = dynamic_cast<const GotoType_SubQuestDataRecord*>(sub->GetRecord()))
            QuestSystemManager::Instance().RefreshNpcMark(talk->GetTargetNpc());
}

void QuestSystem::RefreshTargetMarks() const {
    for (const auto& sub : m_SubQuests) {
        if (sub->GetKind() != SubQuestDataRecord::kTalk || sub->IsComplete() ||
            !sub->ArePrerequisitesComplete())
            continue;
        if (const auto* talk = dynamic_cast<const GotoType_SubQuestDataRecord*>(sub->GetRecord()))
            QuestSystemManager::Instance().RefreshNpcMark(talk->GetTargetNpc());
    }
}

void QuestSystem::SetChosenRewardsFromFlags(const uint8_t* flags, size_t count) {
    // With no reward items the call returns before clearing, so earlier choices stay.
    if (!m_pRecord || m_pRecord->GetRewardItems().empty()) return;
    m_ChosenRewards.clear();
    // Limited by both the flags and the rewards, so neither is read past its end. Flags 1, 0, 1
    // choose rewards 0 and 2.
    const size_t n = std::min(count, m_pRecord->GetRewardItems().size());
    for (size_t i = 0; i < n; ++i)
        if (flags[i]) m_ChosenRewards.push_back(static_cast<int32_t>(i));
}

void QuestSystem::SetChosenRewardsFromBits(const uint32_t* words, size_t wordCount) {
    if (!m_pRecord || m_pRecord->GetRewardItems().empty()) return;
    m_ChosenRewards.clear();
    const size_t n = std::min(wordCount * 32, m_pRecord->GetRewardItems().size());
    // Lowest bit first: reward 35 is bit 3 of the second word, as 35 / 32 = 1 and 35 % 32 = 3.
    for (size_t i = 0; i < n; ++i)
        if (words[i / 32] >> (i % 32) & 1u) m_ChosenRewards.push_back(static_cast<int32_t>(i));
}

void QuestSystem::GetRewardChoices(int32_t out[kMaxRewardChoices]) const {
    // Fills the whole array first, so unused slots read -1 even on the early return.
    std::fill(out, out + kMaxRewardChoices, -1);
    if (!m_pRecord || m_pRecord->GetRewardItems().empty()) return;
    const size_t limit =
        static_cast<size_t>(std::clamp(m_pRecord->GetRewardChoiceCount(), 0, kMaxRewardChoices));
    const size_t n = std::min(limit, m_ChosenRewards.size());
    for (size_t i = 0; i < n; ++i) out[i] = m_ChosenRewards[i];
}

// The result depends on the quest's current state, and out is emptied even when there is no
// record.
bool QuestSystem::LoadDialogText(std::string& out) const {
    out.clear();
    return m_pRecord && QuestSystemManager::Instance().LoadQuestDialogText(*m_pRecord, m_State, out);
}

void QuestSystem::MakeTitle(std::string& out, int32_t maxLength) const {
    out.clear();
    if (m_pRecord) QuestSystemManager::BuildTitle(*m_pRecord, out, maxLength);
}

void QuestSystem::FormatRemainingTime(std::string& out) const {
    // The label is written in every case; without a clock to show, nothing follows it.
    out = questworld::Text(kQuestTextRemaining) + " ";
    if (!m_pRecord) return;
    std::string time;
    if (IsTimeAttack()) {
        QuestSystemManager::FormatHm(m_RemainingSeconds, time);
    } else if (m_pRecord->GetTimeLimit() < 1) {
        // Among several open sub-quests with limits, the last one in list order supplies the time.
        const SubQuestSystem* last = nullptr;
        for (const auto& sub : m_SubQuests)
            if (!sub->IsComplete() && sub->ArePrerequisitesComplete() && sub->GetRecord()->GetTimeLimit() > 0)
                last = sub.get();
        if (last) QuestSystemManager::FormatHms(last->GetRemainingSeconds(), time);
    } else {
        QuestSystemManager::FormatHms(m_RemainingSeconds, time);
    }
    out += time;
}

void QuestSystem::GetSubQuestTexts(std::vector<std::string>& out, bool complete) const {
    out.clear();
    for (const auto& sub : m_SubQuests) {
        // Sub-quests with unmet prerequisites are in neither list, so the complete and incomplete
        // texts together may not cover the whole quest.
        if (!sub->ArePrerequisitesComplete() || sub->IsComplete() != complete) continue;
        std::string line;
        sub->GetProgressText(line);
        if (complete) line += questworld::Text(kQuestTextDoneSuffix);
        out.push_back(std::move(line));
    }
}
