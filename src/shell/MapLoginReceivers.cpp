/*
 * Takes the decoded replies of a map login and spreads them over the client's managers, while
 * m_Record keeps a plain copy of most of what arrived. CreateLocalPlayer has to come early,
 * because later steps look the player up again and skip their player part when none exists. Items
 * go into m_pItems and skills go wherever GetSkills points at that moment. StartGame closes the
 * sequence: it leaves the loading sheet, applies the final stats and weight, and then tells the
 * quest manager that the game is entered. Reset prepares the same object for another login.
 */
#include "shell/MapLoginReceivers.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/CTimer.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CBiotic.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "entity/EntityAppearance.h"
#include "entity/NetEntityClass2.h"
#include "entity/SiegeBuildings.h"
#include "frontend/CLoadingSheet.h"
#include "item/GR_Item.h"
#include "item/HalixItemBase.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemResultMessages.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/SocialMessageHooks.h"
#include "shell/CGameOptionStore.h"
#include "shell/DocFrameManagerClass.h"
#include "shell/GameDocFrameClass.h"
#include "shell/options/CUIOptionMgr.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CBeginAdviser.h"
#include "windows/hud/CCharacterCostumeWindow.h"
#include "windows/hud/CCharacterWindowManager.h"
#include "windows/hud/CUIMyDemeritManager.h"
#include "windows/quest/QuestSystemManager.h"
#include "windows/siege/CSiegeCastleMgr.h"
#include "windows/skill/CUISkillBase.h"
#include "world/EnviornmentSystemClass.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kReinforceNoticeFeature = 130;
constexpr int32_t kReinforceExpiryText = 622;
constexpr int kReinforceNoticeKind = 6;

}  // namespace

// Both slot managers are created here and stay for the object's whole life; Reset empties them but
// never replaces them, so references from GetItems remain valid.
MapLoginReceivers::MapLoginReceivers()
    : m_pItems(std::make_unique<HalixItemSlotManager>()), m_pSkills(std::make_unique<CSkillSlotManager>()) {
    m_pItems->Reset(nullptr);
    // The item slots become the client-wide local ones only if nobody registered others before.
    // The instance pointer below has no such test, so the latest object built is the one
    // GetInstance returns.
    if (!HalixItemSlotManager::GetLocal()) HalixItemSlotManager::SetLocal(m_pItems.get());
    s_pInstance = this;
    Install();
}

// Undoes the registrations before the members are destroyed. The two social hooks hold lambdas
// that captured this object, so leaving them set would let a later message reach freed memory.
MapLoginReceivers::~MapLoginReceivers() {
    SocialMessageHooks& social = GetSocialMessageHooks();
    social.pvpState = nullptr;
    social.playerState = nullptr;
    // Compared first, since the constructor may have left another manager registered, and that one
    // must not be cleared from here.
    if (HalixItemSlotManager::GetLocal() == m_pItems.get()) HalixItemSlotManager::SetLocal(nullptr);
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Assigning a fresh record restores every default, including the flags and counters. The PvP and
// player-state receivers are not touched, and neither are the skill slots a local player owns
// itself.
void MapLoginReceivers::Reset() {
    m_Record = MapLoginPlayerRecord();
    m_pItems->Reset(nullptr);
    m_pSkills->ResetLearnedSkills(true);
    QuestSystemManager::Instance().Reset();
}

// The answer can change during a login: before the player exists it is m_pSkills, afterwards it
// may be the player's own manager. Call it anew for each use and do not keep the reference.
// Nothing in this class moves skills from one to the other.
CSkillSlotManager& MapLoginReceivers::GetSkills() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // A dynamic_cast of a null pointer gives null, so a missing scene graph, a missing player and
    // a player of another type all end at the fallback.
    if (auto* biotic = dynamic_cast<CBiotic*>(graph ? graph->GetLocalPlayer() : nullptr))
        if (CSkillSlotManager* own = biotic->GetSkillSlotManager()) return *own;
    return *m_pSkills;
}

// Meant to run once per item part, after its AddItem calls, so that the weapon choice sees the
// items already placed.
void MapLoginReceivers::ItemPartApplied() {
    ++m_Record.itemParts;
    // The weapon among the new items decides the player's attack animations.
    if (CPlayer* player = CPlayer::GetLocalPlayer()) player->SelectWeaponAnimations();
}

// Replaces the earlier list, unlike the finished quests, which are appended.
void MapLoginReceivers::SetActiveEffects(const std::vector<MapLoginEffect>& effects) {
    m_Record.effects = effects;
}

// The record grows with each call, while the quest manager is handed the ids of this call alone.
void MapLoginReceivers::AddFinishedQuests(const std::vector<MapLoginFinishedQuest>& quests) {
    m_Record.finishedQuests.insert(m_Record.finishedQuests.end(), quests.begin(), quests.end());
    std::vector<int32_t> ids;
    for (const MapLoginFinishedQuest& quest : quests) ids.push_back(static_cast<int32_t>(quest.questId));
    QuestSystemManager::Instance().SetCompletedQuests(ids);
}

// The same number is kept raw in the record and serves the quest manager as its server time.
void MapLoginReceivers::SetQuestSystemValue(uint32_t value) {
    m_Record.questSystemValue = value;
    QuestSystemManager::Instance().SetServerTime(value);
}

// The bytes are copied first, so the record keeps them even when the size fits neither layout and
// the caller's buffer may go away afterwards.
void MapLoginReceivers::AddRunningQuest(const uint8_t* record, int size) {
    m_Record.runningQuests.emplace_back(record, record + size);
    QuestSystemManager& quests = QuestSystemManager::Instance();
    // The longer layout is tested first because such a record would pass the shorter test too.
    // With the sizes named in the header, 95 bytes go to RestoreQuestEx, 58 to RestoreQuest, and
    // 40 stay in the record only.
    if (size >= static_cast<int>(QuestSystemManager::kLongEntrySize))
        quests.RestoreQuestEx(record, static_cast<size_t>(size));
    else if (size >= static_cast<int>(QuestSystemManager::kShortEntrySize))
        quests.RestoreQuest(record, static_cast<size_t>(size));
}

void MapLoginReceivers::RefreshTimedQuests() {
    ++m_Record.timedQuestRefreshes;
    QuestSystemManager::Instance().RefreshRecommendedQuests();
}

// Turns the reply's castle into a status record and applies it to a newly created castle. The copy
// in m_Record is made before the manager is looked up, so it exists even when no castle can be
// built.
void MapLoginReceivers::CreateCastle(const MapLoginCastle& castle) {
    m_Record.castles.push_back(castle);
    CSiegeCastleMgr* castles = CSiegeCastleMgr::GetInstance();
    if (!castles) return;
    SiegeCastleStatusRecord record;
    record.castleIndex = castle.index;
    record.castleType = castle.type;
    record.centerStatus = castle.mainStatus;
    // Fills one entry of the status record. Doors and addon buildings differ only in the lookup
    // that turns type and id into an index; a building that is not resolved leaves its entry at
    // the default.
    auto collect = [](const MapLoginCastleBuilding& b, bool door, SiegeStatusEntry* out) {
        const HalixID2 key(b.type, b.id);
        uint32_t castleIndex = 0, index = 0;
        // Type 0 marks an unused place and is sorted out before either lookup runs. The lookups
        // also deliver a castle index, which is not needed here because the reply names the castle
        // itself.
        const bool known = b.type != 0 && (door ? GetCastleDoorIndices(key, &castleIndex, &index)
                                                : GetAddonBuildingIndices(key, &castleIndex, &index));
        if (!known) return;
        *out = {static_cast<uint8_t>(b.absent ? 0 : 1), index, b.type, b.status};
    };
    for (int i = 0; i < SiegeCastleStatusRecord::kDoorEntries; ++i)
        collect(castle.doors[i], true, &record.doors[i]);
    for (int i = 0; i < SiegeCastleStatusRecord::kAddonEntries; ++i)
        collect(castle.addons[i], false, &record.addons[i]);
    // The entries are collected before the castle exists, and the owner is set after the status is
    // applied. A null result ends the work with only the record updated.
    CSiegeCastle* created = castles->CreateCastle(castle.index, castle.type);
    if (!created) return;
    created->ApplyStatusRecord(record);
    created->SetOwnerGuildId(castle.value);
}

// The clock is set whatever happens next; the notice below is an extra that needs the switch, the
// skill window and an enchant about to expire.
void MapLoginReceivers::SetServerTime(uint32_t serverTime, uint32_t receivedAtMs) {
    if (CTimer* timer = CTimer::GetInstance()) timer->SetServerClock(receivedAtMs, serverTime);
    if (!CFeatureSwitch::Instance().IsEnabled(kReinforceNoticeFeature)) return;
    const CUISkillBase* skills = CUISkillBase::Find();
    if (!skills || !skills->HasEnchantExpiringSoon()) return;
    const char* text = g_pTextTable ? g_pTextTable->GetText(kReinforceExpiryText) : nullptr;
    // A missing or empty text suppresses the notice, so no blank chat line appears.
    if (text && *text) Services().Chat().AddSystemMessage(text, kReinforceNoticeKind);
}

// The hooks return addresses of members, which is sound because the class can be neither copied
// nor moved. They are called later, so each call reads the members as they are then.
void MapLoginReceivers::Install() {
    SocialMessageHooks& social = GetSocialMessageHooks();
    social.pvpState = [this]() -> PvPStateLink* { return &m_PvP; };
    social.playerState = [this]() -> PlayerStateLink* { return &m_PlayerState; };
}

// The order matters: the record is filled, the world is entered at the player's position, the time
// of day is set, and only then is the entity added and given its values. A false result does not
// undo the earlier steps, so hasCharacter can be true without a player.
bool MapLoginReceivers::CreateLocalPlayer(const MapLoginCharacter& c) {
    m_Record.hasCharacter = true;
    m_Record.character = c;
    // The record outlives this call, so it does not hold on to the reply's body pointer. The
    // caller's own structure keeps it.
    m_Record.character.body = nullptr;
    const D3DXVECTOR3 position(c.position[0], c.position[1], c.position[2]);
    if (GameDocFrameClass* frame = GameDocFrameClass::GetInstance()) frame->EnterWorld(position);
    // A nonzero variable fixes the time at 12:00:00 instead of the reply's hour, minute and
    // second. Without a variable manager the reply's clock is used.
    if (EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance()) {
        CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
        if (variables && variables->GetFloat("DoNotDisrupt_WeatherAndTime") != 0.0f)
            environment->SetTime(12, 0, 0);
        else
            environment->SetTime(c.clock[0], c.clock[1], c.clock[2]);
    }
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!graph) return false;
    EntityCreateInfo info;
    // The type word and the serial id together form the entity's key.
    info.m_ID = HalixID2(c.typeWord, c.serialId);
    info.m_Name = c.name;
    info.m_Position = position;
    // Appearance and style values are small numbers that the reply carries in 16 bits.
    info.m_StyleNumber = static_cast<uint8_t>(c.appearance1);
    info.m_StyleNumber2 = static_cast<uint8_t>(c.appearance2);
    info.m_StyleKey = static_cast<uint8_t>(c.style1);
    info.m_StyleRow = static_cast<uint8_t>(c.style2);
    SceneGraphEntity* created = graph->AddLocalPlayer(info);
    // Also covers a failed creation: the cast of null gives null and ApplyCharacter is skipped.
    if (auto* player = dynamic_cast<NetEntityClass2*>(created)) ApplyCharacter(c, *player);
    // A new character gets the start help (outside the tutorial).
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    // Switch 153 keeps the two starts apart. While it is on, the help stays closed and the
    // tutorial below may run; while it is off, no tutorial is created. With it on and a return
    // point other than 191, neither happens.
    if (c.openNoticeWindow == 1 && features.IsEnabled(113) && !features.IsEnabled(153))
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
            windows->OpenWindowById(CBeginAdviser::kWindowId, 0);
    // A character whose area is the tutorial's gets a fresh tutorial.
    if (created && features.IsEnabled(153) && c.returnPoint == kTutorialArea)
        if (GameDocFrameClass* frame = GameDocFrameClass::GetInstance()) frame->CreateTutorial();
    return created != nullptr;
}

// What the character reply says of the player beyond its name and place.
void MapLoginReceivers::ApplyCharacter(const MapLoginCharacter& c, NetEntityClass2& player) {
    // Works on the entity passed in and reads nothing from m_Record. The first part suits any
    // NetEntityClass2; the part behind the CPlayer cast needs members that only the player class
    // offers.
    player.SetMaxHP(static_cast<int32_t>(c.maxHp));
    player.SetHP(static_cast<int32_t>(c.hp));
    player.SetMaxMP(static_cast<int32_t>(c.maxMp));
    player.SetMP(static_cast<int32_t>(c.mp));
    // The stat record may be absent; then level, points and money are skipped and the rest is
    // still applied.
    if (EntityStatRecord* stats = player.GetStats()) {
        stats->m_Level = c.level;
        stats->m_StatPoints = c.statPoints;
        stats->m_SkillPoints = c.skillPoints;
        stats->m_Money = c.money;
    }
    // Face and hair; the style pair only when the style table knows it for the race.
    player.SetStyleNumber(static_cast<uint8_t>(c.appearance1));
    player.SetStyleNumber2(static_cast<uint8_t>(c.appearance2));
    // The first value is tested at full width and the second after its cut to 8 bits. A rejected
    // pair leaves the style bytes as the entity's creation left them.
    if (IsStylePairAccepted(c.typeWord, c.style1, static_cast<uint8_t>(c.style2)))
        player.SetStyleBytes(static_cast<uint8_t>(c.style1), static_cast<uint8_t>(c.style2));
    player.SetCraftType(c.craftType);
    player.SetCraftExp(static_cast<int32_t>(c.craftPoints));
    player.SetCraftLevel(c.craftLevel, false);
    player.SetProcessingType(c.processingType);
    // Capped before the cast, because a larger unsigned value could turn negative. For example,
    // 4000000000 becomes 2147483647.
    player.SetProductionState(static_cast<int32_t>(std::min<uint32_t>(c.productionState, INT32_MAX)), false);
    player.SetDisplayState(static_cast<uint8_t>(c.presence));
    player.SetDisplayFlags(c.displayFlags);
    if (auto* local = dynamic_cast<CPlayer*>(&player)) {
        local->SetReturnPortalId(static_cast<int32_t>(c.returnPoint));
        local->SetCharacterOptions(static_cast<int32_t>(c.flagWord));
        // The costume page shows the display the character enters with.
        if (CCharacterWindowManager* window = CCharacterWindowManager::Find())
            if (CCharacterCostumeWindow* page = window->GetCostumeWindow())
                page->ShowCostumeState((c.flagWord & CCharacterCostumeWindow::kCostumeBit) != 0);
        // The demerit state (0x1A11 and 0x1A13 set it later).
        StoreLoginDemeritState(static_cast<int32_t>(c.timers[0]),
                               static_cast<int32_t>(std::min<uint32_t>(c.timers[1], INT32_MAX)),
                               static_cast<uint8_t>(c.timers[2]));
        // Placed before the PK block below, so the reply's PK values are written after the reset
        // and not wiped by it.
        local->ResetPvPSystem();
        // The status page measures against the reply's stat record (offsets 44-59).
        if (const auto& setStats = GetItemResultHooks().setCharacterStats) {
            // The order is fixed: two point counts, six base stats, then the level. The array ends
            // with this block, so the hook has to copy whatever it wants to keep.
            const uint16_t record[9] = {c.statPoints,   c.skillPoints,  c.baseStats[0],
                                        c.baseStats[1], c.baseStats[2], c.baseStats[3],
                                        c.baseStats[4], c.baseStats[5], c.level};
            setStats(record);
        }
        // The presence byte is the player's authority grade (the staff commands' gate).
        local->SetGrade(static_cast<uint8_t>(c.presence));
        // The PK state, its time and the PK counts; state 3 runs on the state seconds.
        if (CClientPvPSystem* pvp = local->GetPvPSystem()) {
            // Sets the state with the mode seconds for every state. For state 3 the last call of
            // this block sets it again with the state seconds: with mode seconds 0 and state
            // seconds 120, the player ends at 120. Keep that call last.
            pvp->SetPkState(c.pkPoints, c.pkState, c.pkModeSeconds);
            pvp->StartCooldown(static_cast<int32_t>(std::min<uint32_t>(c.pkStateSeconds, 0x7FFFFFFF)));
            pvp->SetCounters(c.pkCount1, c.pkCount2);
            if (c.pkState == 3) pvp->SetPkState(c.pkPoints, 3, c.pkStateSeconds);
        }
    }
}

// The caller must supply at least sizeof(GR_Item) readable bytes, as no length is passed. An item
// takes three steps: decoding, creation and placing by the item manager, then its cool-down.
void MapLoginReceivers::AddItem(const uint8_t* record) {
    HalixItemManager* items = HalixItemManager::GetInstance();
    if (!items) {
        ClientLogOnce("map-login.no-item-manager",
                      "map login: no item manager, the player's items are dropped");
        return;
    }
    ByteReader reader(record, sizeof(GR_Item));
    GR_Item item = GR_Item::Empty();
    // An unreadable record is dropped without a log line, unlike an item that was decoded but
    // found no place.
    if (!ReadGRItem(reader, item)) return;
    HalixItem* added = items->CreateAndAddItem(item, *m_pItems, true);
    if (!added) {
        ClientLogOnce("map-login.item-not-placed", "map login: item %u of type 0x%X could not be placed",
                      item.id, item.type);
        return;
    }
    // A kind-130 item's cool-down goes on from where the server says it stands.
    if (CFeatureSwitch::Instance().IsEnabled(148)) m_pItems->ApplyTimedCoolTime(added, true);
}

// Translates between two sets of field names: kept1 is the level, perSkill the next level and
// kept2 the bonus level. GetSkills decides at each call which manager receives the slot.
void MapLoginReceivers::AddSkillSlot(const MapLoginSkillSlot& slot) {
    LearnedSkillRecord record;
    record.skillId = slot.skillId;
    record.level = slot.kept1;
    record.nextLevel = slot.perSkill;
    record.state = slot.state;
    record.stateTime = slot.coolDownMs;
    record.bonusLevel = slot.kept2;
    record.value = slot.expiry;
    GetSkills().LoadLearnedSkill(record);
}

// Writes to three places. The record and the guild data manager always get the guild; the player
// gets it only if it already exists, and nothing here repeats that part later.
void MapLoginReceivers::ApplyGuild(const MapLoginGuild& guild) {
    m_Record.hasGuild = true;
    m_Record.guild = guild;
    if (CPlayer* player = CPlayer::GetLocalPlayer()) {
        player->SetGuild(static_cast<int32_t>(guild.guildId), guild.name);
        player->SetGuildGrade(guild.playerValue);
        player->SetGuildRank(guild.rank);
    }
    GuildDataManager& store = GuildDataManager::Instance();
    store.SetGuildNameText(guild.name);
    store.SetGuildId(static_cast<int32_t>(guild.guildId));
    store.SetAllianceGuildId(static_cast<int32_t>(guild.allianceId));
    store.SetGuildRate(guild.setting);
}

// The output buffer has room for one item, so at most one ring is removed even if several are
// held. Both filters are off. With no ring, only the flag in the record changes.
void MapLoginReceivers::Divorce() {
    m_Record.divorced = true;
    HalixItem* ring = nullptr;
    if (m_pItems->CollectItemsOfKind(kRingKind, &ring, 1, HalixItemSlotManager::kNoFilter, 0,
                                     HalixItemSlotManager::kNoFilter, 0) > 0 &&
        ring)
        m_pItems->DeleteSlotItem(ring, __LINE__, "Shell/MapLoginReceivers", "RCM_MAP_SET_DIVORCE");
}

// Safe to reorder only with care: the sheet enters the game first, the stats follow, the weight is
// computed after them, and the quest manager comes last.
void MapLoginReceivers::StartGame(const MapLoginStartGame& start) {
    DocFrameManagerClass* frames = DocFrameManagerClass::GetInstance();
    if (auto* sheet =
            frames ? dynamic_cast<CLoadingSheet*>(frames->GetCurrentSheet(kLoadingSheetId)) : nullptr)
        sheet->EnterGameFrame();
    m_Record.gameStarted = true;
    if (CGameOptionStore* options = CGameOptionStore::GetInstance()) options->ApplyVideoOptions();
    if (CUIOptionMgr* optionWindow = CUIOptionMgr::Find()) optionWindow->RefreshControls();
    m_Record.lifeManaSequence = start.lifeManaSequence;
    // The block must hold as many bytes as the record's array, which is 50. A null block leaves
    // the earlier bytes in place.
    if (start.statBlock) std::memcpy(m_Record.statBlock.data(), start.statBlock, m_Record.statBlock.size());
    m_Record.experiencePercent = start.experiencePercent;
    m_Record.statPoints = start.statPoints;
    m_Record.skillPoints = start.skillPoints;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (auto* player = dynamic_cast<NetEntityClass2*>(graph ? graph->GetLocalPlayer() : nullptr)) {
        player->AcceptLifeManaSequence(start.lifeManaSequence);
        if (start.statBlock) player->ApplyStatBlock(start.statBlock, m_Record.statBlock.size());
        // Written after ApplyStatBlock, so these three values stand whatever the block set.
        if (EntityStatRecord* stats = player->GetStats()) {
            stats->m_ExperiencePercent = start.experiencePercent;
            stats->m_StatPoints = start.statPoints;
            stats->m_SkillPoints = start.skillPoints;
        }
        // The character window's status page measures its bonus column against these base stats.
        if (const auto& show = GetEntityAppearanceServices().showStatusStats; start.statBlock && show) {
            // Reads just the first six signed 16-bit values, 12 of the 50 bytes; the rest is left
            // to ApplyStatBlock.
            ByteReader block(start.statBlock, m_Record.statBlock.size());
            int16_t primary[6];
            for (int16_t& v : primary) v = block.I16();
            show(primary);
        }
    }
    // Recomputed here, once the items have been added and the stat block applied, and then handed
    // to the player below. The player is looked up again because the earlier variable ended with
    // its if.
    m_pItems->UpdateWeight();
    if (auto* player = dynamic_cast<NetEntityClass2*>(graph ? graph->GetLocalPlayer() : nullptr))
        player->SetWeightLevel(m_pItems->GetWeightLevel());
    // The pending quest states go out once the player's weight class stands.
    QuestSystemManager::Instance().OnEnterGame();
}
