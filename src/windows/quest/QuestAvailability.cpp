// Which quests the local player may be offered, the quest marks over NPCs and on the maps, and the
// quest lines of the NPC menu.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "entity/CNpc.h"
#include "tables/QuestDataRecord.h"
#include "ui/CUIControlListBox.h"
#include "windows/quest/CUIQuestTimer2.h"
#include "windows/quest/QuestSystem.h"
#include "windows/quest/QuestSystemManager.h"
#include "windows/quest/QuestWorld.h"
#include "world/SceneGraphClass.h"

namespace {

// Mask that admits any class. IsClassAllowed compares it for equality before testing bits, because
// a player's type word need not share a bit with 0xFF00.
constexpr uint16_t kEveryClass = 0xFF00;
// Kinds 15 and 16 are the condition kinds that CountsAsCondition accepts. Conditions of another
// kind neither block a quest nor put a tag on its line.
constexpr int32_t kConditionFirstStanding = 15;
constexpr int32_t kConditionSecondStanding = 16;
// Subtracted from the player's effective level to form the level floor for NPC marks and map
// marks. It limits the marks, not the quest list of the NPC menu.
constexpr int32_t kMarkLevelWindow = 10;
constexpr int32_t kTextTimeAttackTag = 600013;
constexpr int32_t kTextOfferable = 11007;
constexpr int32_t kTextActive = 11008;
constexpr int32_t kTextGuildMember = 7648;
constexpr int32_t kTextItemNeeded = 1600019;
constexpr int32_t kTextItemKept = 1600020;
constexpr int32_t kTextItemWarning1 = 1900108;
constexpr int32_t kTextItemWarning2 = 1900109;
// Compared with the upper 16 bits of an item type, so 0x00350007 is a quest item and 0x00360007 is
// not.
constexpr uint32_t kQuestItemKind = 0x35;
constexpr int kLineColour = 18;
constexpr int kNewDialogLineColour = 19;
// A chain longer than the table cannot be acyclic; the visited set stops it sooner.
constexpr size_t kMaxChainSteps = 4096;

// Runs test on the definition and then on its successors by next quest id, stopping at the first
// match. A null start gives false, and so does a chain that ends without a match. Test sees a
// quest at most once: with 5 -> 6 -> 5 the second arrival at 5 fails to insert, is logged once and
// ends the walk as false.
template <class Test>
bool WalkChain(const QuestSystemManager& manager, const QuestDataRecord* definition, Test test) {
    std::set<int32_t> visited;
    while (definition && visited.size() < kMaxChainSteps) {
        if (!visited.insert(definition->GetQuestId()).second) {
            ClientLogOnce("quest.chain-cycle", "quest chain loops at quest %d", definition->GetQuestId());
            return false;
        }
        if (test(*definition)) return true;
        definition = manager.FindDefinition(definition->GetNextQuestId());
    }
    return false;
}

// Matches when the player's standing for this kind is exactly the one named and its value lies
// between minimum and maximum, both ends included. With a range of 100 to 200, the values 100 and
// 200 pass and 201 fails. A standing that cannot be read counts as no match.
bool ConditionMatches(const QuestCondition& condition) {
    uint8_t standing = 0;
    uint32_t value = 0;
    if (!questworld::PlayerStanding(condition.kind, &standing, &value)) return false;
    return standing == condition.standingId && condition.minimum <= value && value <= condition.maximum;
}

// A condition with standing id 0 is treated as absent, whatever its kind. AreConditionsMet depends
// on this: a quest whose conditions are all of that sort is open to everyone as far as standings
// go.
bool CountsAsCondition(const QuestCondition& condition) {
    return condition.standingId != 0 &&
           (condition.kind == kConditionFirstStanding || condition.kind == kConditionSecondStanding);
}

}  // namespace

// One shared bit between the mask and the low 16 bits of the type word is enough. Mask 0x0300
// admits a player whose low word is 0x0201, since both have 0x0200 set. Mask 0 admits nobody. The
// null check here also protects IsAvailable and GetQuestStatus, which call this first and
// dereference the definition afterwards.
bool QuestSystemManager::IsClassAllowed(const QuestDataRecord* definition) const {
    if (!definition) return false;
    const uint16_t mask = definition->GetClassMask();
    return mask == kEveryClass || (mask & (questworld::Player().typeWord & 0xFFFF)) != 0;
}

// Uses the effective level, with both bounds included. FindActiveClassChangeQuest reads the
// player's other level field, so the two checks can see different numbers.
bool QuestSystemManager::IsLevelInRange(const QuestDataRecord& definition) const {
    const int32_t level = questworld::Player().effectiveLevel;
    return definition.GetMinLevel() <= level && level <= definition.GetMaxLevel();
}

// Passes in three cases: the quest is not a chain quest, it has no predecessor (-1), or the
// predecessor is in the completed set. An active but unfinished predecessor does not pass.
bool QuestSystemManager::IsPreviousQuestDone(const QuestDataRecord* definition) const {
    if (!definition) return false;
    return definition->IsChainQuest() == 0 || definition->GetPrevQuestId() == -1 ||
           IsQuestCompleted(definition->GetPrevQuestId());
}

// Every listed item type must be held in at least the listed count. A quest that lists none
// passes.
bool QuestSystemManager::HasRequiredItems(const QuestDataRecord& definition) const {
    for (const auto& [type, count] : definition.GetRequiredItems())
        if (static_cast<uint16_t>(questworld::CountItems(type)) < count) return false;
    return true;
}

// Looks at this quest and everything after it, not at earlier quests. The first quest of a chain
// therefore already counts when a class change comes several steps later.
bool QuestSystemManager::ChainHasClassChange(const QuestDataRecord* definition) const {
    return WalkChain(*this, definition, [](const QuestDataRecord& d) { return d.IsAdvancementQuest() != 0; });
}

bool QuestSystemManager::ChainHasGuildFlag(int32_t questId) const {
    return WalkChain(*this, FindDefinition(questId),
                     [](const QuestDataRecord& d) { return d.IsGuildCreationQuest() != 0; });
}

// Walks the chain of each active quest, so an early step that leads to a class change counts too.
// FindActiveClassChangeQuest is narrower and tests the active quest's own flag.
bool QuestSystemManager::HasActiveClassChangeQuest() const {
    for (const auto& quest : m_ActiveQuests)
        if (ChainHasClassChange(quest->GetRecord())) return true;
    return false;
}

const QuestDataRecord* QuestSystemManager::FindCompletedClassChangeQuest() const {
    for (const QuestDataRecord* definition : m_CompletedQuests)
        if (definition && definition->IsAdvancementQuest() != 0) return definition;
    return nullptr;
}

// Returns a pointer to a quest owned by m_ActiveQuests, so it must not be kept once that quest can
// be removed. Null also covers a missing player, a level below 50 and a player without the base
// class flag; GetClassChangeStep and GetClassChangeQuestId inherit these limits.
const QuestSystem* QuestSystemManager::FindActiveClassChangeQuest() const {
    const questworld::PlayerFacts player = questworld::Player();
    if (!player.exists || player.level < 50 || !player.baseClass) return nullptr;
    for (const auto& quest : m_ActiveQuests)
        if (quest->GetRecord()->IsAdvancementQuest() != 0) return quest.get();
    return nullptr;
}

// Leaves *step untouched when it returns false, so the caller must test the result before reading
// it.
bool QuestSystemManager::GetClassChangeStep(int32_t* step) const {
    const QuestSystem* quest = FindActiveClassChangeQuest();
    if (!quest) return false;
    *step = quest->GetRecord()->GetAdvancementCode();
    return true;
}

int32_t QuestSystemManager::GetClassChangeQuestId() const {
    const QuestSystem* quest = FindActiveClassChangeQuest();
    return quest ? quest->GetQuestId() : -1;
}

int32_t QuestSystemManager::GetCompletedClassChangeQuestId() const {
    const QuestDataRecord* definition = FindCompletedClassChangeQuest();
    return definition ? definition->GetQuestId() : -1;
}

// Quests whose chain holds no class change pass at once. The others need a player with the base
// class flag, no active quest leading to a class change and no completed advancement quest, which
// keeps a player from starting a second class change line beside the first.
bool QuestSystemManager::IsClassChangeAllowed(const QuestDataRecord& definition) const {
    if (!ChainHasClassChange(&definition)) return true;
    return questworld::Player().baseClass && !HasActiveClassChangeQuest() && !FindCompletedClassChangeQuest();
}

// A restricted quest needs a guild id equal to the player's own serial. The existence check comes
// first so that default values of an absent player cannot match each other.
bool QuestSystemManager::IsLeaderConditionMet(const QuestDataRecord& definition) const {
    if (definition.GetRestrictFlag() == 0) return true;
    const questworld::PlayerFacts player = questworld::Player();
    return player.exists && player.guildId == player.serial;
}

// Gives false when no condition counts, unlike AreConditionsMet. GetNpcOfferStatus needs that
// difference: only a condition that really matches lifts the level floor.
bool QuestSystemManager::HasMatchingCondition(const QuestDataRecord& definition) const {
    for (const QuestCondition& condition : definition.GetConditions())
        if (CountsAsCondition(condition) && ConditionMatches(condition)) return true;
    return false;
}

// Conditions are alternatives: one match is enough. With two counting conditions of which the
// player meets the second, the quest is open; with none that count, it is open to all.
bool QuestSystemManager::AreConditionsMet(const QuestDataRecord& definition) const {
    const auto& conditions = definition.GetConditions();
    if (std::none_of(conditions.begin(), conditions.end(), CountsAsCondition)) return true;
    return HasMatchingCondition(definition);
}

// The order matters: IsClassAllowed rejects null, and only then may the definition be
// dereferenced. Standing conditions are not part of this test, so callers combine it with
// AreConditionsMet.
bool QuestSystemManager::IsAvailable(const QuestDataRecord* definition) const {
    return IsClassAllowed(definition) && HasRequiredItems(*definition) && IsLevelInRange(*definition) &&
           IsPreviousQuestDone(definition) && IsClassChangeAllowed(*definition) &&
           IsLeaderConditionMet(*definition);
}

// Active is tested before completed, so a repeatable quest that is running again reports active. A
// completed repeatable quest is available without another look at level, class, items or
// conditions. Only a quest that is neither goes through the full set of checks.
int QuestSystemManager::GetQuestStatusById(int32_t questId, const QuestDataRecord* definition) const {
    if (!definition || definition->GetSkipFlag() != 0) return kStatusNone;
    if (IsQuestActive(questId)) return kStatusActive;
    if (IsQuestCompleted(questId)) return definition->IsRepeatable() ? kStatusAvailable : kStatusNone;
    return AreConditionsMet(*definition) && IsAvailable(definition) ? kStatusAvailable : kStatusNone;
}

// Differs from GetQuestStatusById in leaving out the level range and the standing conditions.
// BuildRecommendedQuests needs this, as it also lists quests the player reaches one level later;
// using the stricter version there would drop them.
int QuestSystemManager::GetQuestStatus(int32_t questId, const QuestDataRecord* definition) const {
    if (!definition || definition->GetSkipFlag() != 0) return kStatusNone;
    if (IsQuestActive(questId)) return kStatusActive;
    if (IsQuestCompleted(questId)) return definition->IsRepeatable() ? kStatusAvailable : kStatusNone;
    const bool open = IsClassAllowed(definition) && HasRequiredItems(*definition) &&
                      IsPreviousQuestDone(definition) && IsClassChangeAllowed(*definition) &&
                      IsLeaderConditionMet(*definition);
    return open ? kStatusAvailable : kStatusNone;
}

// Returns the numerically highest status among the giver's quests, so the result depends on how
// the status constants are ordered. An NPC that gives no quests yields kStatusNone.
int QuestSystemManager::GetNpcOfferStatus(int32_t npcType, int32_t levelFloor) const {
    const std::vector<int32_t>* quests = m_Table.FindByGiver(npcType);
    if (!quests) return kStatusNone;
    int best = kStatusNone;
    for (int32_t id : *quests) {
        const QuestDataRecord* definition = FindDefinition(id);
        if (!definition) continue;
        // At or below the floor a quest is ignored unless one of its standing conditions matches.
        // For a player of level 30 the marks pass 20, so quest level 20 is skipped and 21 is
        // counted. Active quests are filtered in the same way.
        if (!HasMatchingCondition(*definition) && definition->GetQuestLevel() <= levelFloor) continue;
        best = std::max(best, GetQuestStatusById(id, definition));
    }
    return best;
}

// Active quests take precedence over offers, and the first one that concerns this NPC decides the
// mark. Within one quest, handing in or an open leaf target (mark 1) beats a talk target (mark 3).
// The early returns leave the menu flag as it was.
void QuestSystemManager::UpdateNpcMark(int32_t npcType, CNpc* npc) const {
    if (!npc) return;
    for (const auto& quest : m_ActiveQuests) {
        if ((quest->IsEndNpc(npcType) && quest->AreAllSubQuestsComplete()) ||
            quest->IsOpenLeafTarget(npcType)) {
            npc->SetQuestMark(1);
            return;
        }
        if (quest->IsTalkTarget(npcType)) {
            npc->SetQuestMark(3);
            return;
        }
    }
    // Asked twice on purpose: the menu flag uses floor 0, so low quests still open the menu, while
    // the mark uses the floor ten levels below the player. An NPC with nothing but old quests thus
    // has a menu but gets mark -1.
    const int any = GetNpcOfferStatus(npcType, 0);
    npc->SetHasQuestMenu(any == kStatusActive || any == kStatusAvailable);
    const int windowed = GetNpcOfferStatus(npcType, questworld::Player().effectiveLevel - kMarkLevelWindow);
    npc->SetQuestMark(windowed == kStatusAvailable ? 0 : windowed == kStatusActive ? 2 : -1);
}

// Does nothing for type -1, without a scene, or when the entity found for that type is not a CNpc,
// so callers may pass ids straight from a quest record.
void QuestSystemManager::RefreshNpcMark(int32_t npcType) const {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    if (!scene || npcType == -1) return;
    if (auto* npc = dynamic_cast<CNpc*>(scene->FindNetEntityByType(static_cast<uint32_t>(npcType))))
        UpdateNpcMark(npcType, npc);
}

// Refreshes the NPCs that a change of this quest can affect: its talk targets, its giver and its
// end NPC. The cast yields null for other kinds of sub-quest, which are skipped.
void QuestSystemManager::RefreshQuestNpcMarks(int32_t questId) const {
    const QuestDataRecord* definition = FindDefinition(questId);
    if (!definition) return;
    for (size_t i = 0; i < definition->GetSubQuestCount(); ++i) {
        const auto* talk = dynamic_cast<const GotoType_SubQuestDataRecord*>(
            definition->GetSubQuestData(static_cast<uint8_t>(i)));
        if (talk) RefreshNpcMark(talk->GetTargetNpc());
    }
    RefreshNpcMark(definition->GetStartNpcId());
    RefreshNpcMark(definition->GetEndNpcId());
}

// Follows the same precedence as UpdateNpcMark but has its own numbers: 1 hand in, 2 talk, 3
// offer, 0 nothing. The values must not be swapped with those given to SetQuestMark, where 0 means
// an offer. Open leaf targets and merely active quests get no map mark.
int QuestSystemManager::GetNpcMapMark(int32_t npcType) const {
    for (const auto& quest : m_ActiveQuests) {
        if (quest->IsEndNpc(npcType) && quest->AreAllSubQuestsComplete()) return 1;
        if (quest->IsTalkTarget(npcType)) return 2;
    }
    const int status = GetNpcOfferStatus(npcType, questworld::Player().effectiveLevel - kMarkLevelWindow);
    return status == kStatusAvailable ? 3 : 0;
}

void QuestSystemManager::CollectNpcQuests(int32_t npcType, std::vector<int32_t>& offerable,
                                          std::vector<int32_t>& active) const {
    // Both outputs are emptied before the lookup, so an NPC without quests cannot leave a previous
    // NPC's ids in them.
    offerable.clear();
    active.clear();
    const std::vector<int32_t>* quests = m_Table.FindByGiver(npcType);
    if (!quests) return;
    // The maps sort by quest level, while ids of equal level keep the giver's order. Quests 7
    // (level 20), 8 (level 10) and 9 (level 20) come out as 8, 7, 9.
    std::map<int16_t, std::vector<int32_t>> offerableByLevel, activeByLevel;
    for (int32_t id : *quests) {
        const QuestDataRecord* definition = FindDefinition(id);
        if (!definition || definition->GetSkipFlag() != 0) continue;
        // The choices mirror GetQuestStatusById and should change together with it; otherwise the
        // mark over an NPC and its list disagree.
        if (IsQuestActive(id)) {
            activeByLevel[definition->GetQuestLevel()].push_back(id);
        } else if (IsQuestCompleted(id) ? definition->IsRepeatable() != 0
                                        : AreConditionsMet(*definition) && IsAvailable(definition)) {
            offerableByLevel[definition->GetQuestLevel()].push_back(id);
        }
    }
    for (const auto& [level, ids] : offerableByLevel)
        offerable.insert(offerable.end(), ids.begin(), ids.end());
    for (const auto& [level, ids] : activeByLevel) active.insert(active.end(), ids.begin(), ids.end());
}

std::string QuestSystemManager::GetConditionKindText(int32_t standingId) {
    // Indexed by standing id minus 1, so id 5 reads 6408. The 0 holds the place of id 4, which the
    // range check turns away before the table is read.
    static constexpr int32_t kTexts[] = {6405, 6406, 6407, 0, 6408, 6409, 6410, 6411, 6412};
    if (standingId < 1 || standingId > 9 || standingId == 4) return "Error";
    return questworld::Text(kTexts[standingId - 1]);
}

// Yields an empty string when no condition counts. With several, each overwrites the one before,
// so the tag shows the last one, as its standing text, a dash and the minimum.
std::string QuestSystemManager::BuildConditionTag(const QuestDataRecord& definition) {
    std::string tag;
    for (const QuestCondition& condition : definition.GetConditions())
        if (CountsAsCondition(condition))
            tag = "[" + GetConditionKindText(condition.standingId) + "-" +
                  std::to_string(static_cast<int32_t>(condition.minimum)) + "]";
    return tag;
}

// Entry i of the returned row counts belongs to entry i of m_ListedQuests, and PickNpcQuest takes
// that index as its row. Offerable quests come first, then active ones. The NPC is remembered so
// that a pick can be checked against the list it came from.
std::vector<int> QuestSystemManager::FillNpcQuestList(int32_t npcType, CUIControlListBox& box) {
    std::vector<int32_t> offerable, active;
    CollectNpcQuests(npcType, offerable, active);
    m_ListedNpc = npcType;
    m_ListedQuests.clear();
    std::vector<int> rows;
    const bool timeAttackTags = questworld::Feature(QuestIds::kFeatureTimeAttack);
    const bool newDialogs = questworld::Feature(QuestIds::kFeatureNewDialogs);
    auto addLine = [&](int32_t id, bool isActive) {
        const QuestDataRecord* definition = FindDefinition(id);
        // Applied to active quests too, so one whose standing conditions no longer hold is left
        // out of the list.
        if (!definition || !AreConditionsMet(*definition)) return;
        std::string title;
        BuildTitle(*definition, title, 0);
        std::string line = "[" + std::to_string(definition->GetQuestLevel()) + "] " + title + " ";
        // With the feature on, the tag for scheduled quests replaces the offerable or active word;
        // the two are not shown together.
        if (timeAttackTags) {
            if (definition->IsScheduledQuest() != 0) line += "[" + questworld::Text(kTextTimeAttackTag) + "]";
        } else {
            line += questworld::Text(isActive ? kTextActive : kTextOfferable);
        }
        line += BuildConditionTag(*definition);
        const int colour =
            newDialogs && definition->GetAltWindowFlag() != 0 ? kNewDialogLineColour : kLineColour;
        const int taken = box.AddText(line.c_str(), colour, 1, 15, 0, 0, 2);
        // A line that took no row cannot be picked; leaving it out keeps rows and quests in step.
        if (taken <= 0) return;
        rows.push_back(taken);
        m_ListedQuests.push_back(id);
    };
    for (int32_t id : offerable) addLine(id, false);
    for (int32_t id : active) addLine(id, true);
    return rows;
}

// Row is an index into m_ListedQuests, not a row of the list box. A pick for another NPC than the
// one last listed is refused, since the index would then point at a foreign quest.
void QuestSystemManager::PickNpcQuest(int32_t npcType, int32_t row) {
    if (npcType != m_ListedNpc || row < 0 || static_cast<size_t>(row) >= m_ListedQuests.size()) {
        ClientLog("quest list: row %d is not a listed quest of NPC %d", static_cast<int>(row),
                  static_cast<int>(npcType));
        return;
    }
    const int32_t questId = m_ListedQuests[static_cast<size_t>(row)];
    // An active quest goes straight to the talking state; the offer checks below would reject it,
    // because CollectNpcQuests puts it in the other list.
    if (QuestSystem* quest = FindActiveQuest(questId)) {
        quest->SetState(QuestSystem::kTalking);
        return;
    }
    // The list may be older than the quest's state: offer only what is still offerable.
    std::vector<int32_t> offerable, active;
    CollectNpcQuests(npcType, offerable, active);
    if (std::find(offerable.begin(), offerable.end(), questId) == offerable.end()) {
        ClientLog("quest list: quest %d is no longer offered", static_cast<int>(questId));
        return;
    }
    // The whole chain is searched, so a guild member is stopped at the first step rather than at
    // the later one that carries the flag.
    if (ChainHasGuildFlag(questId) && questworld::PlayerInGuild()) {
        ShowQuestMessage(questworld::Text(kTextGuildMember));
        return;
    }
    OpenQuest(questId);
}

// True means the item belongs to an active quest and the player has been told so; the caller
// learns from it that the use was caught. The unsigned cast keeps the shift from extending a sign
// bit.
bool QuestSystemManager::CheckQuestItemUse(int32_t itemType) {
    if ((static_cast<uint32_t>(itemType) >> 16) != kQuestItemKind) return false;
    for (const auto& quest : m_ActiveQuests)
        if (quest->HasTargetItem(itemType)) {
            ShowQuestMessage(questworld::Text(kTextItemNeeded) + "\n" + questworld::Text(kTextItemKept));
            return true;
        }
    return false;
}

// Reports the first quest in table order that requires the item and is not completed, whether or
// not it is active. lines is written only when the result is true.
bool QuestSystemManager::GetQuestItemWarning(int32_t itemType, std::vector<std::string>& lines) const {
    if ((static_cast<uint32_t>(itemType) >> 16) != kQuestItemKind) return false;
    for (const auto& [id, definition] : m_Table.Quests()) {
        const auto& required = definition->GetRequiredItems();
        if (required.find(itemType) == required.end() || IsQuestCompleted(definition->GetQuestId())) continue;
        SplitLines(definition->GetName() + "\n" + questworld::Text(kTextItemNeeded) + "\n" +
                       questworld::Text(kTextItemWarning1) + "\n" + questworld::Text(kTextItemWarning2),
                   lines);
        return true;
    }
    return false;
}

// ---- recommended quests ----

namespace {

// Minimum levels from five below to one above the player's level are recommended, both ends
// included: at level 30 that is 25 to 31.
constexpr int32_t kRecommendBelow = 5;
constexpr int32_t kRecommendAbove = 1;
constexpr int32_t kRecommendTitleLength = 32;
constexpr size_t kRecommendNameWidth = 20;
constexpr int32_t kTextRecommended = 11006;
constexpr int32_t kTextGiver = 1600002;
constexpr int32_t kTextFromLevel = 11000;
constexpr int32_t kTextPlace = 11001;
constexpr int kRecommendColourNow = 13;
constexpr int kRecommendColourRewardNow = 17;
constexpr int kRecommendColourLater = 14;
constexpr int kRecommendColourBlank = 13;

void AddRecommendLine(CUIControlListBox& list, const std::string& text, int colour, int style) {
    list.AddText(text.c_str(), colour, 0, 15, 0, 0, style);
}

}  // namespace

// Adds to m_Recommended without emptying it, so the search for an existing id is what keeps
// repeated calls from listing a quest twice.
void QuestSystemManager::BuildRecommendedQuests() {
    const int32_t level = questworld::Player().effectiveLevel;
    for (const auto& [key, definition] : m_Table.Quests()) {
        if (definition->GetNoLevelListFlag() != 0) continue;
        const int32_t minLevel = definition->GetMinLevel();
        if (minLevel < level - kRecommendBelow || minLevel > level + kRecommendAbove) continue;
        const int32_t questId = definition->GetQuestId();
        if (GetQuestStatus(questId, definition.get()) != kStatusAvailable) continue;
        std::vector<int32_t>& ids = m_Recommended[definition->GetQuestLevel()];
        if (std::find(ids.begin(), ids.end(), questId) == ids.end()) ids.push_back(questId);
    }
}

// The window must exist before anything is collected. With no recommendations the method ends
// early, so neither the notice nor the icon appears for an empty list.
void QuestSystemManager::RefreshRecommendedQuests() {
    CUIQuestTimer2* window = CUIQuestTimer2::Find();
    if (!window) return;
    BuildRecommendedQuests();
    if (m_Recommended.empty()) return;
    ShowNotice(questworld::Text(kTextRecommended));
    if (!window->HasIcon()) window->CreateIconIfNeeded();
    window->FillList();
    window->ShowAttention();
}

// Splits the quests again by the current level: those the player can start now come first, those
// with a higher minimum level follow. An entry stored at level 29 with minimum level 30 moves to
// the first part once the player reaches 30.
void QuestSystemManager::FillRecommendedQuestList(CUIControlListBox& list) const {
    const int32_t level = questworld::Player().effectiveLevel;
    std::vector<const QuestDataRecord*> now, later;
    for (const auto& [questLevel, ids] : m_Recommended)
        for (int32_t id : ids)
            if (const QuestDataRecord* definition = FindDefinition(id))
                (definition->GetMinLevel() > level ? later : now).push_back(definition);
    FillQuestListPart(list, now);
    FillQuestListPart(list, later);
}

void QuestSystemManager::FillQuestListPart(CUIControlListBox& list,
                                           const std::vector<const QuestDataRecord*>& definitions) const {
    const int32_t level = questworld::Player().effectiveLevel;
    std::string text;
    std::vector<std::string> lines;
    for (const QuestDataRecord* definition : definitions) {
        const bool reached = level >= definition->GetMinLevel();
        const int colour = reached ? kRecommendColourNow : kRecommendColourLater;
        const int rewardColour = reached ? kRecommendColourRewardNow : kRecommendColourLater;
        const int style = reached ? 1 : 0;
        BuildTitle(*definition, text, kRecommendTitleLength);
        AddRecommendLine(
            list, questworld::Format("(L%d) %s", static_cast<int>(definition->GetQuestLevel()), text.c_str()),
            colour, style);
        BuildTimeAttackInfo(*definition, lines);
        for (const std::string& line : lines) AddRecommendLine(list, line, colour, style);
        BuildPeriodText(*definition, text);
        // The title is still in text when BuildPeriodText is called, so this test depends on that
        // call replacing it, with an empty string where there is no period.
        if (!text.empty()) AddRecommendLine(list, text, colour, style);
        BuildRewardLines(*definition, lines);
        for (const std::string& line : lines) AddRecommendLine(list, line, rewardColour, style);
        bool found = false;
        std::string name = questworld::NpcName(definition->GetStartNpcId(), &found);
        if (found) {
            // Pads short names to 20 bytes so that the level text after them starts in the same
            // column. A 12-byte name gets 8 spaces; a longer one is kept whole and pushes the
            // level to the right.
            if (name.size() < kRecommendNameWidth) name.resize(kRecommendNameWidth, ' ');
            AddRecommendLine(list,
                             questworld::Text(kTextGiver) + " " + name +
                                 questworld::Format("%s %d", questworld::Text(kTextFromLevel).c_str(),
                                                    static_cast<int>(definition->GetMinLevel())),
                             colour, style);
            AddRecommendLine(
                list,
                questworld::Text(kTextPlace) + " " + questworld::NpcCategory(definition->GetStartNpcId()),
                colour, style);
        }
        AddRecommendLine(list, " ", kRecommendColourBlank, 2);
    }
}
