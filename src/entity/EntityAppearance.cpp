/*
 * Brings entities announced by the server into the scene graph and applies later relocations, stat
 * blocks and movements to them. Creation keeps a fixed order: the key is checked, the position
 * grounded where the message or kind asks for it, negative life values cleared, the entity added,
 * then looked up again by key before its further values are set. Ground items take a shorter path
 * and go to the item buffer instead. Calls into other layers use one shared set of hooks, each
 * tested before it is called. Movement has two steps: ApplyEntityMoveInfo finds and grounds, and
 * MoveNetEntity maps the server's state and steers.
 */
#include "entity/EntityAppearance.h"

#include <cmath>
#include <cstdio>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/ActorCacheManager.h"
#include "entity/CGroundItemBufferManager.h"
#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "entity/NetEntityClass2.h"
#include "entity/StateMachine.h"
#include "net/CEntityMessageRouter.h"
#include "net/CNetCommandManager.h"
#include "tables/CStyleTable.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "world/CCircumstancesHandler.h"
#include "world/CRegionAttrMap.h"
#include "world/HalixWorldClass.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kAppearPlayerKind = 3;
constexpr uint32_t kAppearGroundItemKind = 11;
constexpr uint32_t kAppearNpcValuesKind = 5;
constexpr uint32_t kAppearTrapKind = 65;
constexpr int32_t kMoneyNameText = 205;
constexpr int32_t kUnknownStatueNameText = 1905222;
constexpr uint32_t kStatueEffectKind = 4096;
constexpr uint32_t kStatueNoValueKind = 4097;

// Gives an empty string while no text table is loaded, so callers can assign the result without a
// test.
const char* AppearText(int32_t id) {
    return g_pTextTable != nullptr ? g_pTextTable->GetText(id) : "";
}

// Null means either that the key is unknown or that the object found is not a NetEntityClass2.
NetEntityClass2* FindAppearedEntity(SceneGraphClass& graph, const HalixID2& key) {
    return dynamic_cast<NetEntityClass2*>(graph.FindEntity(key));
}

// The format must take exactly two integers, type first and id second. Text beyond 127 characters
// is cut off.
void ReportAppearKey(int32_t code, const char* subject, const char* format, const HalixID2& key) {
    char body[128];
    snprintf(body, sizeof(body), format, key.m_Type, key.m_ID);
    SendBugReport(code, subject, body);
}

// The position goes in by address and is adjusted in place; without a physics instance it stays as
// the server sent it. The ground normal is not used.
void GroundAppearPosition(const HalixID2& key, D3DXVECTOR3& position) {
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) {
        D3DXVECTOR3 normal;
        physics->GetGroundHeight(key, &position, &normal, 100);
    }
}

// The creation path reports impossible life or mana and starts such an entity with none.
void CheckAppearLifeMana(EntityCreateInfo& r) {
    // Zero is valid, only negative values are reported. With hp -5 and maxhp 100 the report shows
    // both numbers, then hp becomes 0 and maxhp stays 100.
    if (r.m_nHP >= 0 && r.m_nMaxHP >= 0 && r.m_nMP >= 0 && r.m_nMaxMP >= 0) return;
    char body[128];
    snprintf(body, sizeof(body), "add net entity  hp:%d, maxhp:%d, mp:%d, maxmp:%d", r.m_nHP, r.m_nMaxHP,
             r.m_nMP, r.m_nMaxMP);
    SendBugReport(33, "error lifemana", body);
    for (int32_t* v : {&r.m_nHP, &r.m_nMaxHP, &r.m_nMP, &r.m_nMaxMP})
        if (*v < 0) *v = 0;
}

// Empty when the type word has no template; AppearEntity then falls back to a fixed text for
// message 0x120C.
std::string AppearTemplateName(uint32_t typeWord) {
    const EntityScript* script = EntityTemplateDb::FindScript(typeWord);
    return script != nullptr ? script->m_Text2 : std::string();
}

void AddAppearSkills(NetEntityClass2* e, const EntityAppearance& a) {
    SkillServices& skills = Services().Skills();
    for (const MapLoginSkillSlot& s : a.m_Skills) skills.AddRemoteSkill(e, s);
    for (const MapLoginEffect& x : a.m_Effects) skills.AddSkillEffect(e, x);
}

// Works back from the current time to a start time. In a free battle zone a value of 20 gives now
// - 40, 60 gives now, and 0 gives now - 70 because of the extra 10. A guild war zone counts from
// 30, so 20 gives now - 10. With both features off, or outside both zones, a fixed negative time
// is returned.
float AppearProtectionStartTime(const D3DXVECTOR3& position, uint8_t elapsed) {
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    if (!features.IsEnabled(42) && !features.IsEnabled(102)) return -2000.0f;
    // The clock the player's protection update counts with.
    const float now = StateMachine::Now();
    const float extra = elapsed == 0 ? 10.0f : 0.0f;
    CRegionAttrMap* map = GetRegionAttrMap();
    if (map != nullptr && map->IsInFreeBattleZone(position)) return now - (60.0f - elapsed) - extra;
    if (map != nullptr && map->IsInGuildWarZone(position)) return now - (30.0f - elapsed) - extra;
    return -1000.0f;
}

// Needs the local player to compare keys with, so a player message that arrives before it exists
// is dropped.
void AppearPlayer(SceneGraphClass& graph, EntityAppearance& a) {
    EntityCreateInfo& r = a.m_Record;
    const PlayerAppearanceFields& p = a.m_Player;
    SceneGraphEntity* local = graph.GetLocalPlayer();
    if (local == nullptr) return;
    // The local player is never created a second time through this path, and a key of another kind
    // is refused with the same report.
    if (r.m_ID == local->GetSceneKey() || SceneGraphEntity::KindOf(r.m_ID) != kAppearPlayerKind) {
        SendBugReport(1111, "garbage entity recv", "netfunc");
        return;
    }
    // The check uses the id alone, so a player with the same id but a different type word also
    // counts as a duplicate.
    if (graph.FindPlayerById(r.m_ID.m_ID) != nullptr) {
        ReportAppearKey(33, "New entity", "double entityplayer ID : type%x, id%x", r.m_ID);
        return;
    }
    CheckAppearLifeMana(r);
    // The item data is reinterpreted in place, so the layout of m_Items must match
    // GR_NewEntityItem.
    graph.AddNetEntity(r, reinterpret_cast<const GR_NewEntityItem*>(p.m_Items));
    // Looking the entity up again is how a failed creation is noticed; everything below needs the
    // pointer.
    NetEntityClass2* e = FindAppearedEntity(graph, r.m_ID);
    if (e == nullptr) {
        if (g_bClientDebug) SendBugReport(33, "New entity", "player entity add failed");
        return;
    }
    const EntityAppearanceServices& services = GetEntityAppearanceServices();
    e->AcceptLifeManaSequence(0);
    e->SetDisplayFlags(p.m_DisplayFlags);
    e->SetGuildRank(p.m_GuildRank);
    e->SetGuildId(p.m_GuildId);
    if (auto* player = dynamic_cast<CPlayer*>(e))
        player->SetProtectionStartTime(AppearProtectionStartTime(r.m_Position, p.m_ProtectionElapsed));
    // Must follow the SetGuildRank call above, because display bytes 12 and 13 replace the rank
    // from the message with 9.
    if (r.m_DisplayByte == 12 || r.m_DisplayByte == 13) e->SetGuildRank(9);
    if (services.setPkState) {
        // State 3 gets a fixed duration in place of the message's seconds. The separate time hook
        // below still receives the message's own seconds.
        if (p.m_PkState == 3)
            services.setPkState(e, p.m_PkPoints, 3, 0x0FFFFFFF);
        else
            services.setPkState(e, p.m_PkPoints, p.m_PkState, p.m_PkSeconds);
        if (services.setPkStateTime) services.setPkStateTime(e, p.m_PkSeconds);
    }
    e->SetPartySetting(p.m_PartySetting);
    AddAppearSkills(e, a);
    // The guild record's id replaces the one set earlier from the plain field. The relation mark
    // is requested only for an allied guild and only if it is not already shown.
    if (p.m_bGuildRecord) {
        e->SetGuildName(p.m_GuildName);
        e->SetGuildId(p.m_RecordGuildId);
        if (services.isAlliedWithMyGuild && services.isAlliedWithMyGuild(p.m_RecordGuildId) &&
            !e->IsGuildRelationMarkShown() && services.showGuildRelationMark)
            services.showGuildRelationMark(e);
    }
    if (p.m_bTextRecord) e->SetExtraText(p.m_ExtraText);
    if (!p.m_ShopTitle.empty()) e->SetShopTitle(p.m_ShopTitle);
    // The initial states 0x150001 to 0x150004 carry a variant in their low digits: 0x150003 gives
    // variant 3. Other states leave the variant alone.
    const uint32_t state = r.m_InitialState.Get();
    if (state >= 0x150001 && state <= 0x150004) e->SetStateVariant(static_cast<uint8_t>(state - 0x150000));
    if (services.partyMemberAppeared) services.partyMemberAppeared(r.m_ID, r.m_Level);
}

// Straight-line distance in all three axes, so a height difference counts too.
float AppearMoveDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The player table; 0 leaves the run flag as it is, otherwise it becomes value - 1.
StateID MapPlayerMoveState(uint32_t state, int* runFlag) {
    *runFlag = -1;
    // The run flag stays at -1 unless a case sets it, and MoveNetEntity takes -1 as no change.
    // States 0x60001 and 0x60008 clear it, 0x60007 sets it. A state missing here still maps to
    // 0x10002, so a player's update is applied rather than dropped.
    switch (state) {
        case 0x60001:
        case 0x60008:
            *runFlag = 0;
            return StateID(state);
        case 0x60005:
            return StateID(state);
        case 0x60006:
            return StateID(0x50002);
        case 0x60007:
            *runFlag = 1;
            return StateID(state);
        default:
            return StateID(0x10002);
    }
}

// The monster table; false for the states it does not know.
bool MapMonsterMoveState(uint32_t state, StateID* mapped) {
    // Unlike the player table this one has no 0x60007. For that or another state missing here the
    // result is false, and MoveNetEntity ignores the whole update.
    switch (state) {
        case 0x60001:
        case 0x60005:
        case 0x60008:
            *mapped = StateID(state);
            return true;
        case 0x60006:
            *mapped = StateID(0x50002);
            return true;
        default:
            *mapped = StateID(0x10002);
            return false;
    }
}

}  // namespace

// Created on the first call and kept until the program ends, so hooks installed through one
// reference are seen by every later caller.
EntityAppearanceServices& GetEntityAppearanceServices() {
    static EntityAppearanceServices services;
    return services;
}

// The range test comes first, so keys 0 and 255 are refused without a table lookup. With no style
// table loaded nothing is accepted, and callers keep the colour the player already had.
bool IsStylePairAccepted(uint32_t typeWord, uint32_t key, uint32_t row) {
    return key >= 1 && key <= 254 && g_pStyleTable != nullptr &&
           g_pStyleTable->GetRaceValue(typeWord, static_cast<int32_t>(key), static_cast<int32_t>(row)) != 0;
}

// Does nothing for a record whose type word is not of the player kind; for example 0x30001 >> 16
// is 3 and passes.
void ApplyPlayerLookRecord(CPlayer* player, const EntityCreateInfo& r) {
    if (player == nullptr || (r.m_ID.m_Type >> 16) != kAppearPlayerKind) return;
    // The record's first look byte (the hair) is the second style, its second (the face) the first.
    player->SetLookValueB(r.m_StyleNumber);
    player->SetLookValueA(r.m_StyleNumber2);
    player->SetStyleNumber(r.m_StyleNumber);
    player->SetStyleNumber2(r.m_StyleNumber2);
    // One byte of the record feeds both the display state and the grade, so the two always change
    // together here.
    player->SetDisplayState(r.m_DisplayByte);
    player->SetGrade(r.m_DisplayByte);
    player->SetCharacterOptions(static_cast<int32_t>(r.m_CharOptions));
    player->SetCharOptions(r.m_CharOptions);
    // A refused pair is skipped as a whole, leaving both the style colour and the style bytes
    // untouched.
    if (IsStylePairAccepted(r.m_ID.m_Type, r.m_StyleKey, r.m_StyleRow)) {
        player->SetStyleColour(r.m_StyleKey, r.m_StyleRow);
        player->SetStyleBytes(r.m_StyleKey, r.m_StyleRow);
    }
}

// The shorter form of ApplyPlayerLookRecord: it makes no kind check and leaves style numbers,
// grade and options alone.
void ApplyCharacterLook(CPlayer* player, const EntityCreateInfo& r) {
    if (player == nullptr) return;
    player->SetLookValueB(r.m_StyleNumber);
    player->SetLookValueA(r.m_StyleNumber2);
    if (IsStylePairAccepted(r.m_ID.m_Type, r.m_StyleKey, r.m_StyleRow))
        player->SetStyleColour(r.m_StyleKey, r.m_StyleRow);
}

// An object that is not a NetEntityClass2 is left unchanged. The stats are filled for each kind,
// the NPC and trap values only for their own.
void ApplyServerRecord(EntityObjectClass* entity, const EntityCreateInfo& r) {
    auto* e = dynamic_cast<NetEntityClass2*>(entity);
    if (e == nullptr) return;
    e->FillStatsFromCreateRecord(&r);
    const uint32_t kind = r.m_ID.m_Type >> 16;
    // With feature 94 off, neither the raw NPC values nor the guild and rates taken from them are
    // set.
    if (kind == kAppearNpcValuesKind && CFeatureSwitch::Instance().IsEnabled(94)) {
        e->SetNpcValues(r.m_NpcValues);
        // The record's word is the owning guild, its two bytes the owner's rates.
        if (auto* npc = dynamic_cast<CNpc*>(e)) {
            npc->SetOwnerGuildId(static_cast<int32_t>(r.m_NpcValues[2]));
            npc->SetRates(static_cast<int32_t>(r.m_NpcValues[0]), static_cast<int32_t>(r.m_NpcValues[1]));
        }
    }
    if (kind == kAppearTrapKind) e->SetTrapValue(r.m_TrapValue);
}

void AppearEntity(EntityAppearance& a) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph == nullptr) return;
    EntityCreateInfo& r = a.m_Record;
    const uint16_t message = a.m_nMessage;
    // Players leave before the template lookup below, so the name in their record is not
    // overwritten.
    if (message == 0x1209) {
        AppearPlayer(*graph, a);
        return;
    }
    // The template's name replaces whatever the record held, even when it is empty. Only message
    // 0x120C has a substitute text.
    r.m_Name = AppearTemplateName(r.m_ID.m_Type);
    if (message == 0x120C && r.m_Name.empty()) r.m_Name = AppearText(kUnknownStatueNameText);

    // The duplicate check compares the full key and returns before anything is added, so the
    // existing entity keeps its values. The message number only selects the wording of the report.
    if (graph->FindEntity(r.m_ID) != nullptr) {
        if (message == 0x1208)
            ReportAppearKey(33, "New entity", "double entity env ID : type%x, id%x", r.m_ID);
        else if (message == 0x120C)
            ReportAppearKey(33, "New entity - GuildWar Statue",
                            "GuildStatue double entitynpc ID : type%x, id%x", r.m_ID);
        else
            ReportAppearKey(33, "New entity", "double entitynpc ID : type%x, id%x", r.m_ID);
        return;
    }
    // A zero type word is dropped for each message. The report is unconditional for 0x120C but
    // needs the debug flag for the others.
    if (r.m_ID.m_Type == 0) {
        if (message == 0x120C)
            SendBugReport(1111, "new entity GuildWarStatue type 0 ", "netfunc");
        else if (g_bClientDebug && message == 0x1208)
            SendBugReport(33, "New entity env", "NewEntityEnv add failed");
        else if (g_bClientDebug)
            SendBugReport(1111, message == 0x1203 ? "new entity ai npc type 0 " : "new entity npc type 0 ",
                          "netfunc");
        return;
    }

    const uint32_t kind = SceneGraphEntity::KindOf(r.m_ID);
    // These three messages are grounded whatever the kind; the rest only for kind 4. A 0x1203
    // entity of kind 5 therefore keeps the height the server sent.
    const bool alwaysGround = message == 0x1208 || message == 0x120B || message == 0x120C;
    if (alwaysGround || kind == 4) GroundAppearPosition(r.m_ID, r.m_Position);
    // Must run before AddNetEntity, which receives the record with the negative values already
    // cleared.
    CheckAppearLifeMana(r);
    graph->AddNetEntity(r, nullptr);
    NetEntityClass2* e = FindAppearedEntity(*graph, r.m_ID);
    if (e == nullptr) return;
    // Message 0x1208 alone leaves the life and mana sequence untouched.
    if (message != 0x1208) e->AcceptLifeManaSequence(0);

    if (message == 0x1203) {
        e->SetMonsterValues(a.m_MonsterValue16, a.m_MonsterValue32);
        AddAppearSkills(e, a);
    } else if (message == 0x120C) {
        // Kind 4097 forces the value to 0 whatever the message carries, while kind 4096 keeps the
        // value and also plays an effect below.
        e->SetStatueValue(a.m_StatueKind == kStatueNoValueKind ? 0 : a.m_StatueValue);
        e->SetStatueKindAndFlag(a.m_StatueKind, a.m_StatueFlag);
        if (a.m_StatueKind == kStatueEffectKind) Services().Skills().PlayStatueEffect(e, r.m_ID.m_Type);
    }
}

// Money is recognised by its type word alone and does not need the name hook. Without that hook
// other items get an empty name.
std::string GroundItemName(const GroundItemAppearance& item) {
    if (item.m_ID.m_Type == kMoneyTypeWord) return AppearText(kMoneyNameText);
    const auto& name = GetEntityAppearanceServices().itemName;
    return name ? name(item.m_ItemType) : std::string();
}

void AppearGroundItem(const GroundItemAppearance& item) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph == nullptr) return;
    if (graph->FindEntity(item.m_ID) != nullptr) {
        ReportAppearKey(33, "New entity", "double entityitem ID : type%x, id%x", item.m_ID);
        return;
    }
    // Another kind is dropped in each case, but reported only with the debug flag on.
    if (SceneGraphEntity::KindOf(item.m_ID) != kAppearGroundItemKind) {
        if (g_bClientDebug) {
            char body[64];
            snprintf(body, sizeof(body), "new entity item  type :%x", item.m_ID.m_Type);
            SendBugReport(1111, "new entity item type 0 ", body);
        }
        return;
    }
    GroundItemRecord record;
    record.m_ID = item.m_ID;
    record.m_Owner = item.m_Owner;
    record.m_Name = GroundItemName(item);
    record.m_Position = item.m_Position;
    // Grounds the record's copy, since the message itself is const. It must happen before the
    // record is handed to the buffer.
    GroundAppearPosition(item.m_ID, record.m_Position);
    for (int i = 0; i < 3; ++i) record.m_Further[i] = item.m_Further[i];
    // Without a buffer manager the item is dropped silently.
    if (CGroundItemBufferManager* buffer = CGroundItemBufferManager::GetInstance())
        buffer->AddGroundItem(record);
}

void ApplyEntityRelocate(const EntityRelocateInfo& info) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph == nullptr) return;
    NetEntityClass2* e = FindAppearedEntity(*graph, info.m_Entity);
    if (e == nullptr) return;
    e->ApplyLifeMana(4, e->GetLifeManaSequence(), info.m_nHP, info.m_nMP);
    const EntityAppearanceServices& services = GetEntityAppearanceServices();
    // Works on a copy because grounding writes to the position.
    D3DXVECTOR3 position = info.m_Position;
    if (graph->GetLocalPlayer() == e) {
        if (services.closeRelocationBoxes) services.closeRelocationBoxes();
        // If the local player already stands at the position, loading and moving are skipped, yet
        // the pending teleport is still cleared and the windows are still closed.
        if (AreVectorsDifferent(e->GetScenePosition(), position)) {
            ActorCacheManager* cache = ActorCacheManager::GetInstance();
            // Actor loading is suspended only around the area load. Both calls must stay paired,
            // so an early return added between them would leave it suspended.
            if (cache != nullptr) cache->SuspendLoading(true, true);
            if (HalixWorldClass* world = HalixWorldClass::GetInstance())
                world->LoadAreaAt(position.x, position.y, position.z, 0);
            if (cache != nullptr) cache->SuspendLoading(false, false);
            // Has to come after LoadAreaAt, so that the ground height is asked for once the
            // destination area has been requested.
            GroundAppearPosition(info.m_Entity, position);
            graph->SetEntityPosition(e, position.x, position.y, position.z);
            // The new position is also the move target, so the entity does not carry on toward the
            // place it was heading for before the jump.
            e->SetMoveTarget(position, 0, 1);
        }
        // A relocation also answers a teleport request still waiting.
        if (CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance())
            circumstances->SetTeleportPending(false);
        if (services.closeRelocationWindows) services.closeRelocationWindows();
    } else {
        // Queued commands are applied before the move; done later, they would act on an entity
        // already standing at its new place.
        if (CNetCommandManager* commands = CNetCommandManager::GetInstance())
            commands->ApplyAllCommands(info.m_Entity);
        GroundAppearPosition(info.m_Entity, position);
        graph->SetEntityPosition(e, position.x, position.y, position.z);
        e->SetMoveTarget(position, 0, 1);
    }
    // The entity is both sender and receiver of this message, and the local player and other
    // entities both get it.
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
        router->SendEntityMessage(513, info.m_Entity, info.m_Entity, StateID(0xC0001));
    Services().Skills().StartEntityEffect(e, 0, 113);
    // Setting mode 1 stops both look effects and starts A afresh. A player who was in mode 2
    // therefore ends up in mode 1, while mode 0 is left alone.
    if (e->IsPlayer() && CFeatureSwitch::Instance().IsEnabled(146) && e->GetPartsMode() != 0)
        e->SetPartsMode(1);
}

// The block must hold at least 50 bytes, since the reader and ApplyStatBlock are both given that
// length.
void ApplyEntityStatUpdate(const HalixID2& key, uint16_t value, const uint8_t* block) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph == nullptr || block == nullptr) return;
    constexpr size_t kBlockSize = 50;
    ByteReader r(block, kBlockSize);
    SceneGraphEntity* local = graph->GetLocalPlayer();
    // The full block is applied to the local player only; the maximum values further down are used
    // for whichever entity the key names.
    if (local != nullptr && local->GetSceneKey() == key) {
        auto* player = dynamic_cast<NetEntityClass2*>(local);
        if (player != nullptr) {
            // The update's own word: the points the player has left to spend.
            if (EntityStatRecord* stats = player->GetStats()) stats->m_StatPoints = value;
            player->ApplyStatBlock(block, kBlockSize);
        }
        if (const auto& show = GetEntityAppearanceServices().showStatusStats) {
            // Reads the first 12 bytes as six 16-bit values. This relies on the reader still being
            // at the start of the block.
            int16_t primary[6];
            for (int16_t& v : primary) v = r.I16();
            show(primary);
        }
    }
    NetEntityClass2* e = FindAppearedEntity(*graph, key);
    if (e == nullptr) return;
    // Seeking to a fixed offset makes the read independent of whether the six primary values were
    // taken above.
    r.Seek(26);
    const int32_t maxHp = r.I32();
    r.Seek(32);
    const int32_t maxMp = r.I32();
    // Current life is only ever lowered here: with 900 life and a new maximum of 800 it becomes
    // 800, while 500 stays 500.
    if (e->GetHP() > maxHp) e->SetHP(maxHp);
    e->SetMaxMP(maxMp);
}

void ApplyEntityMoveInfo(const EntityMoveInfo& info) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph == nullptr) return;
    NetEntityClass2* e = FindAppearedEntity(*graph, info.m_Entity);
    // The server's movement is not applied to the local player, and a dead entity is not moved
    // either.
    if (e == nullptr || graph->GetLocalPlayer() == e || e->IsDead()) return;
    D3DXVECTOR3 grounded = info.m_Position;
    GroundAppearPosition(info.m_Entity, grounded);
    MoveNetEntity(*e, info, grounded);
}

void MoveNetEntity(NetEntityClass2& entity, const EntityMoveInfo& info, const D3DXVECTOR3& grounded) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph == nullptr) return;
    NetEntityClass2* e = &entity;
    // Players follow the server's destination directly, without the distance tests that the other
    // kinds go through below.
    if (e->GetKind() == kAppearPlayerKind) {
        int run = -1;
        const StateID mapped = MapPlayerMoveState(info.m_MoveState.Get(), &run);
        if (run >= 0) e->SetRunFlag(static_cast<uint8_t>(run));
        e->SetNetworkState(mapped);
        e->SetServerTarget(info.m_Target);
        // The second argument is the mode reduced to 0 or 1, so mode 3 is passed as 1 and 3.
        e->SetMoveTarget(info.m_Destination, info.m_nMoveMode != 0 ? 1 : 0, info.m_nMoveMode);
        e->SetServerPosition(grounded);
        // The server position must be stored first, because both the test and the snap work
        // against it.
        if (e->IsFarFromServerPosition()) e->SnapToServerPosition();
        return;
    }

    // In this state the update is ignored entirely, and even the server position is not refreshed.
    if (e->GetState().Get() == 0x6000A) return;
    StateID mapped;
    if (!MapMonsterMoveState(info.m_MoveState.Get(), &mapped)) return;

    constexpr float kReach = 10.0f;
    // An entity in state 0x6001C is not given a new move target, but its heading, server position
    // and network state are still updated.
    const bool holding = e->GetState().Get() == 0x6001C;
    const bool farFromMoveTarget = AppearMoveDistance(grounded, e->GetMoveTarget()) > kReach;
    bool steer = false;
    SceneGraphEntity* target = nullptr;
    const HalixID2 targetKey = e->GetSceneTarget();
    if (!targetKey.IsNull()) target = graph->FindEntity(targetKey);
    if (target != nullptr) {
        // With a target, the entity is steered only if the server has it closer than it stands
        // here. For example, at 30 from the target with the server at 12, out of reach and with
        // the grounded position 15 from the move target, it steers; with the server at 40 it does
        // not.
        const float own = AppearMoveDistance(e->GetScenePosition(), target->GetScenePosition());
        const float server = AppearMoveDistance(grounded, target->GetScenePosition());
        // A target that is not a NetEntityClass2 has no reach test of its own, so the plain
        // distance is compared with 10 instead.
        const auto* near = dynamic_cast<const NetEntityClass2*>(target);
        const bool inReach = near ? e->IsWithinReach(*near, kReach) : own <= kReach;
        steer = !inReach && own > server && farFromMoveTarget && !holding;
    } else {
        // Without a target only the gap to the current move target counts, so a difference of 10
        // or less causes no correction.
        steer = farFromMoveTarget && !holding;
    }

    switch (mapped.Get()) {
        case 0x50002:
            // This state heads for the server's current position, whereas the moving states below
            // head for its destination.
            if (steer) e->SetMoveTarget(grounded, 0, 1);
            break;
        case 0x60008:
            // Targets are dropped here, after the steering decision, so that decision was still
            // made with the old target.
            if (!e->GetSceneAttackableTarget().IsNull()) e->ClearSceneTargets();
            [[fallthrough]];
        case 0x60001:
        case 0x60005:
            // The mapped state is queued as the next one only from 0x50003; from other states it
            // is recorded just as the network state below.
            if (e->GetState().Get() == 0x50003) e->SetNextState(mapped);
            if (steer) e->SetMoveTarget(info.m_Destination, 0, 1);
            break;
        default:
            break;
    }
    // The heading travels in the y component of a vector whose other parts are zero. These last
    // three calls also run when no steering took place.
    e->SetFacingTarget(D3DXVECTOR3(0.0f, info.m_fHeading, 0.0f));
    e->SetServerPosition(grounded);
    e->SetNetworkState(mapped);
}
