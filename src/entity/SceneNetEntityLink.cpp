/*
 * Carries out what the network layer asks of the scene: it changes entities, answers questions
 * about them and passes on texts, effects and commands. Calls that name an entity by key look it
 * up at that moment and cast it to the class they need. When there is no such entity, a change has
 * no effect on the scene and a question gets an empty, zero or false answer. Install must run
 * before the network side can reach this object through NetEntityLink. A few values, such as the
 * last heading and the return point, are also kept in the link itself.
 */
#include "entity/SceneNetEntityLink.h"

#include "core/CFeatureSwitch.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/CBioticTarget.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CGroundItemBufferManager.h"
#include "entity/CNpc.h"
#include "entity/CPlayer.h"
#include "entity/EntityAppearance.h"
#include "entity/EntityKindHooks.h"
#include "entity/ItemPetEntity.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityPursuitHooks.h"
#include "entity/StateMachine.h"
#include "net/CEntityMessageRouter.h"
#include "tables/CTextTable.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"

// Withdraws the link only if it is still the installed one. If another link has taken its place
// since, that one stays installed.
SceneNetEntityLink::~SceneNetEntityLink() {
    if (m_bInstalled && &NetEntityLink::Get() == this) NetEntityLink::Install(nullptr);
}

// Makes this object the current link first, then directs the router's entity messages to the
// scene. If there is no router yet, this call does not set up that delivery.
void SceneNetEntityLink::Install() {
    NetEntityLink::Install(this);
    m_bInstalled = true;
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
        DeliverEntityMessagesToScene(*router);
}

SceneGraphClass* SceneNetEntityLink::Graph() {
    return SceneGraphClass::GetInstance();
}

// The common lookup for the methods below. Null stands for a missing scene as well as for an
// unknown key, and callers treat the two alike.
SceneGraphEntity* SceneNetEntityLink::Find(const HalixID2& key) {
    SceneGraphClass* graph = Graph();
    return graph ? graph->FindEntity(key) : nullptr;
}

// Also null when the entity exists but is not a NetEntityClass2, so null here does not prove that
// the key is unused; EntityExists answers that.
NetEntityClass2* SceneNetEntityLink::FindNet(const HalixID2& key) {
    return dynamic_cast<NetEntityClass2*>(Find(key));
}

void SceneNetEntityLink::PlayEtcEffect(const HalixID2& key, int32_t id, int32_t subtype) {
    // The messages name players (level-ups, class changes, the local player's own events).
    if (auto* player = dynamic_cast<CPlayer*>(FindNet(key)))
        Services().Skills().PlayEtcEffect(player, id, subtype);
}

void SceneNetEntityLink::ChangeLocalClass(uint32_t typeWord) {
    SceneGraphClass* graph = Graph();
    if (auto* local = graph ? dynamic_cast<NetEntityClass2*>(graph->GetLocalPlayer()) : nullptr)
        local->ChangeType(typeWord);
}

// The entity is searched under its old key, so this must be called while it is still registered
// there.
void SceneNetEntityLink::ChangeEntityKey(const HalixID2& old, uint32_t newType) {
    if (NetEntityClass2* entity = FindNet(old)) entity->ReRegisterType(newType);
}

void SceneNetEntityLink::PlayBoxOpeningEffect(const HalixID2& key) {
    if (SceneGraphEntity* box = Find(key)) Services().Skills().PlayKind49EntityEffect(box);
}

bool SceneNetEntityLink::EntityExists(const HalixID2& key) {
    return Find(key) != nullptr;
}

// Searches by the number alone and returns the full key. An empty optional means that no such
// player is in the scene.
std::optional<HalixID2> SceneNetEntityLink::FindPlayerById(uint32_t id) {
    SceneGraphClass* graph = Graph();
    SceneGraphEntity* player = graph ? graph->FindPlayerById(id) : nullptr;
    if (!player) return std::nullopt;
    return player->GetSceneKey();
}

void SceneNetEntityLink::UpdateItemPet(uint32_t playerId, uint32_t itemType, uint32_t look) {
    SceneGraphClass* graph = Graph();
    if (auto* player = dynamic_cast<CPlayer*>(graph ? graph->FindPlayerById(playerId) : nullptr))
        AttachItemPetFromItem(player, itemType, look);
}

// Gives an empty identity when there is no local player. The setters of the player's statistics
// below find their entity through this key.
HalixID2 SceneNetEntityLink::LocalPlayerKey() {
    SceneGraphClass* graph = Graph();
    SceneGraphEntity* local = graph ? graph->GetLocalPlayer() : nullptr;
    return local ? local->GetSceneKey() : HalixID2();
}

// An unknown key gives false, just like a living entity. A caller that must tell them apart has to
// ask EntityExists too.
bool SceneNetEntityLink::IsDead(const HalixID2& key) {
    SceneGraphEntity* e = Find(key);
    return e && e->IsSceneDead();
}

StateID SceneNetEntityLink::CurrentState(const HalixID2& key) {
    // StateMachine is a separate base from the scene entity, so the cast goes across the object.
    // An entity without one reports state 0.
    auto* machine = dynamic_cast<StateMachine*>(Find(key));
    return machine ? machine->GetState() : StateID(0);
}

// A player's name is asked of the local player, who decides how that player is shown. Other
// entities, and players while there is no local player, give their own name. An unknown key gives
// an empty string.
std::string SceneNetEntityLink::DisplayName(const HalixID2& key) {
    SceneGraphEntity* found = Find(key);
    NetEntityClass2* local = LocalNet();
    auto* net = dynamic_cast<NetEntityClass2*>(found);
    if (local && net && net->IsPlayer()) return local->GetNameShownTo(net);
    auto* object = dynamic_cast<EntityObjectClass*>(found);
    return object ? object->GetName() : std::string();
}

void SceneNetEntityLink::SetEntityStates(const HalixID2& key, uint8_t stateA, uint8_t stateB) {
    // Applies to NPCs only. The change is stamped with the current elapsed time, narrowed to
    // float.
    if (auto* npc = dynamic_cast<CNpc*>(Find(key)))
        npc->ChangeRates(stateA, stateB, static_cast<float>(ElapsedTime()));
}

double SceneNetEntityLink::ElapsedTime() {
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    return system ? system->GetElapsedTime() : 0.0;
}

HalixID2 SceneNetEntityLink::CurrentTarget() {
    SceneGraphClass* graph = Graph();
    SceneGraphEntity* local = graph ? graph->GetLocalPlayer() : nullptr;
    return local ? local->GetSceneTargetKey() : HalixID2();
}

void SceneNetEntityLink::ClearTargets() {
    SceneGraphClass* graph = Graph();
    if (SceneGraphEntity* local = graph ? graph->GetLocalPlayer() : nullptr) local->ClearSceneTargets();
}

void SceneNetEntityLink::ApplyLifeMana(const HalixID2& key, uint32_t kind, uint32_t sequence, int32_t hp,
                                       int32_t mp) {
    if (NetEntityClass2* e = FindNet(key)) e->ApplyLifeMana(kind, sequence, hp, mp);
}

void SceneNetEntityLink::SetMaxHP(const HalixID2& key, int32_t value) {
    if (NetEntityClass2* e = FindNet(key)) e->SetMaxHP(value);
}

void SceneNetEntityLink::SetMaxMP(const HalixID2& key, int32_t value) {
    if (NetEntityClass2* e = FindNet(key)) e->SetMaxMP(value);
}

// The block is raw bytes from the caller and goes to the local player only; without one it is
// dropped.
void SceneNetEntityLink::ApplyStatBlock(const uint8_t* block) {
    if (auto* local = dynamic_cast<NetEntityClass2*>(Find(LocalPlayerKey())))
        local->ApplyStatBlock(block, 50);
}

void SceneNetEntityLink::SetExperience(float percent) {
    auto* local = dynamic_cast<CBiotic*>(Find(LocalPlayerKey()));
    // Two things can be missing, the player and its stat record. Either one makes the call do
    // nothing, and the same holds for the setters that follow.
    if (EntityStatRecord* stats = local ? local->GetStats() : nullptr) stats->m_ExperiencePercent = percent;
}

void SceneNetEntityLink::SetCount(int32_t count) {
    auto* local = dynamic_cast<CBiotic*>(Find(LocalPlayerKey()));
    if (EntityStatRecord* stats = local ? local->GetStats() : nullptr) stats->m_MonsterKills = count;
}

void SceneNetEntityLink::SetMoney(uint32_t low, uint32_t high) {
    auto* local = dynamic_cast<CBiotic*>(Find(LocalPlayerKey()));
    if (EntityStatRecord* stats = local ? local->GetStats() : nullptr)
        stats->m_Money = (static_cast<uint64_t>(high) << 32) | low;
}

void SceneNetEntityLink::SetStatPoints(uint16_t points) {
    auto* local = dynamic_cast<CBiotic*>(Find(LocalPlayerKey()));
    if (EntityStatRecord* stats = local ? local->GetStats() : nullptr) stats->m_StatPoints = points;
}

void SceneNetEntityLink::SetSkillPoints(uint16_t points) {
    auto* local = dynamic_cast<CBiotic*>(Find(LocalPlayerKey()));
    if (EntityStatRecord* stats = local ? local->GetStats() : nullptr)
        stats->m_SkillPoints = static_cast<int16_t>(points);
}

// The array must hold three floats. The position is set through the scene graph rather than on the
// entity directly.
void SceneNetEntityLink::SetLocalPosition(const float* p) {
    SceneGraphClass* graph = Graph();
    if (SceneGraphEntity* local = graph ? graph->GetLocalPlayer() : nullptr)
        graph->SetEntityPosition(local, p[0], p[1], p[2]);
}

// Besides turning the entity, this remembers the heading when the key is the local player's. Pitch
// and roll are set to zero, so only the heading survives from an earlier rotation.
void SceneNetEntityLink::SetHeadingRecord(const HalixID2& key, float heading) {
    if (key == LocalPlayerKey()) m_fLastHeading = heading;
    SceneGraphClass* graph = Graph();
    // The graph needs no test of its own: Find can only give an entity when there is one.
    if (SceneGraphEntity* e = Find(key)) graph->SetEntityRotation(e, 0.0f, heading, 0.0f);
}

// Returns the ground height under a position. The call works on a copy, so the caller's array is
// unchanged; the copy's y goes in as the given height and comes back as the result. Without
// physics the given height is returned as it is.
float SceneNetEntityLink::GroundHeight(const HalixID2& key, const float* position) {
    PhysicsClass* physics = PhysicsClass::GetInstance();
    if (!physics) return position[1];
    D3DXVECTOR3 p(position[0], position[1], position[2]);
    physics->GetGroundHeight(key, &p, nullptr, static_cast<int>(kGroundProbe));
    return p.y;
}

// Translates the network layer's plain record into the entity layer's move info and hands it to
// MoveNetEntity. The record's position is passed twice, inside the info and as the separate last
// argument.
void SceneNetEntityLink::MoveEntity(const EntityMoveRecord& record) {
    NetEntityClass2* e = FindNet(record.m_Entity);
    if (!e) return;
    EntityMoveInfo info;
    info.m_Entity = record.m_Entity;
    info.m_Target = record.m_Target;
    info.m_Position = D3DXVECTOR3(record.m_Position[0], record.m_Position[1], record.m_Position[2]);
    info.m_Destination = D3DXVECTOR3(record.m_MoveTarget[0], record.m_MoveTarget[1], record.m_MoveTarget[2]);
    info.m_MoveState = StateID(record.m_State);
    info.m_nMoveMode = record.m_MoveMode;
    info.m_fHeading = record.m_Heading;
    MoveNetEntity(*e, info, info.m_Position);
}

bool SceneNetEntityLink::FeatureEnabled(int32_t feature) {
    // Negative numbers are refused before the cast, which would turn -1 into 4294967295.
    return feature >= 0 && CFeatureSwitch::Instance().IsEnabled(static_cast<uint32_t>(feature));
}

void SceneNetEntityLink::TeleportLocalPlayer(const float* position) {
    SetLocalPosition(position);
}

void SceneNetEntityLink::SetMoveTarget(const HalixID2& key, const float* p, uint8_t flag, int32_t mode) {
    if (NetEntityClass2* e = FindNet(key)) e->SetMoveTarget(D3DXVECTOR3(p[0], p[1], p[2]), flag, mode);
}

void SceneNetEntityLink::SetEntityPosition(const HalixID2& key, const float* p) {
    // Graph() can be used directly here, since a found entity implies a scene.
    if (SceneGraphEntity* e = Find(key)) Graph()->SetEntityPosition(e, p[0], p[1], p[2]);
}

// Fills a movement report from an entity passed as an untyped pointer. The payload must have been
// made from a NetEntityClass2 pointer: a cast from void does not adjust the address, so a pointer
// to another base of the same object would be misread. On null the result is false and the report
// stays untouched.
bool SceneNetEntityLink::DescribeMover(const void* payload, MoverReport& report) {
    const auto* e = static_cast<const NetEntityClass2*>(payload);
    if (!e) return false;
    report.key = e->GetID();
    report.state = e->GetState().Get();
    const D3DXVECTOR3& p = e->GetPosition();
    const D3DXVECTOR3& t = e->GetMoveTarget();
    report.position[0] = p.x;
    report.position[1] = p.y;
    report.position[2] = p.z;
    report.moveTarget[0] = t.x;
    report.moveTarget[1] = t.y;
    report.moveTarget[2] = t.z;
    report.targetPair = e->GetSceneTargetKey();
    report.moveMode = e->GetMoveMode();
    // Only the rotation about Y is reported, as the facing.
    report.facing = e->GetRotation().y;
    return true;
}

void SceneNetEntityLink::StoreMoveMode(const void* payload, int32_t mode) {
    // The writers only pass the local player, which the network side never holds as const.
    if (payload)
        const_cast<NetEntityClass2*>(static_cast<const NetEntityClass2*>(payload))->SetMoveMode(mode);
}

// The report supplies just the key; the height is taken at the given position, not at the one in
// the report.
float SceneNetEntityLink::GroundHeightAt(const MoverReport& report, const float* position) {
    return GroundHeight(report.key, position);
}

void SceneNetEntityLink::DeleteNetEntity(const HalixID2& key) {
    if (SceneGraphClass* graph = Graph()) graph->DeleteNetEntity(key);
}

// 0 can mean an entity at zero hit points or one that was not found; IsDead and EntityExists
// separate the cases.
int32_t SceneNetEntityLink::HitPoints(const HalixID2& key) {
    auto* e = dynamic_cast<CBiotic*>(Find(key));
    return e ? e->GetHP() : 0;
}

int32_t SceneNetEntityLink::Mana(const HalixID2& key) {
    auto* e = dynamic_cast<CBiotic*>(Find(key));
    return e ? e->GetMP() : 0;
}

// Reads back what SetMoney stored, as one 64-bit amount.
uint64_t SceneNetEntityLink::LocalMoney() {
    auto* local = dynamic_cast<CBiotic*>(Find(LocalPlayerKey()));
    const EntityStatRecord* stats = local ? local->GetStats() : nullptr;
    return stats ? stats->m_Money : 0;
}

uint16_t SceneNetEntityLink::LocalStatPoints() {
    auto* local = dynamic_cast<CBiotic*>(Find(LocalPlayerKey()));
    const EntityStatRecord* stats = local ? local->GetStats() : nullptr;
    return stats ? stats->m_StatPoints : 0;
}

// The point totals replace the old ones and are not added to them. The experience percentage
// starts again from zero with the new level.
void SceneNetEntityLink::SetLevelRecord(const HalixID2& key, uint8_t level, uint16_t statPoints,
                                        uint16_t skillPoints) {
    auto* e = dynamic_cast<CBiotic*>(Find(key));
    EntityStatRecord* stats = e ? e->GetStats() : nullptr;
    if (!stats) return;
    stats->m_Level = level;
    stats->m_StatPoints = statPoints;
    stats->m_SkillPoints = skillPoints;
    stats->m_ExperiencePercent = 0.0f;
}

uint32_t SceneNetEntityLink::PlayerFlags(const HalixID2& key) {
    auto* player = dynamic_cast<CPlayer*>(Find(key));
    return player ? player->GetPvpFlags() : 0;
}

// The answer to the offer pays for the experience the local player keeps.
void SceneNetEntityLink::SetLostExperience(int64_t value) {
    // The link keeps the signed value as it came, even without a local player. The player's fee
    // count is unsigned, so a negative value becomes 0 there: -5 is kept here as -5 but charged as
    // 0, where a plain cast would give a huge number.
    m_LostExperience = value;
    if (CPlayer* local = CPlayer::GetLocalPlayer())
        local->SetFeeCount(value > 0 ? static_cast<uint64_t>(value) : 0);
}

void SceneNetEntityLink::RefreshNpcQuestStates() {
    // The states shown on the NPCs are updated first; the recommended quests follow if a hook for
    // them is installed.
    if (SceneGraphClass* graph = Graph()) graph->UpdateNpcQuestStates();
    if (const auto& recommend = GetEntityKindHooks().refreshRecommendedQuests) recommend();
}

void SceneNetEntityLink::AddStrikeInfo(const HalixID2& key, const std::string& text, int32_t kind,
                                       float delay, int32_t bonusCode) {
    // Shares one callback with AddDamageInfo: the text goes in as the base part and the extra part
    // is empty. While no callback is set, nothing is shown.
    if (m_StrikeInfo) m_StrikeInfo(key, text, std::string(), kind, delay, bonusCode);
}

void SceneNetEntityLink::AddDamageInfo(const HalixID2& key, const std::string& base, const std::string& extra,
                                       int32_t style, float delay, int32_t bonusCode) {
    if (m_StrikeInfo) m_StrikeInfo(key, base, extra, style, delay, bonusCode);
}

void SceneNetEntityLink::AddSystemMessage(const std::string& text, int32_t kind) {
    Services().Chat().AddSystemMessage(text.c_str(), kind);
}

std::string SceneNetEntityLink::Text(int32_t id) {
    // Before the text table exists, texts come back empty.
    return g_pTextTable ? std::string(g_pTextTable->GetText(id)) : std::string();
}

void SceneNetEntityLink::SetReturnPoint(uint32_t point) {
    // Remembered here even when there is no local player to receive it.
    m_ReturnPoint = point;
    if (CPlayer* player = CPlayer::GetLocalPlayer()) player->SetReturnPortalId(static_cast<int32_t>(point));
}

NetEntityClass2* SceneNetEntityLink::LocalNet() {
    SceneGraphClass* graph = Graph();
    return graph ? dynamic_cast<NetEntityClass2*>(graph->GetLocalPlayer()) : nullptr;
}

HalixID2 SceneNetEntityLink::PlayerMarkTarget() {
    NetEntityClass2* local = LocalNet();
    return local ? local->GetBioticTarget().GetPlayerMarkTarget() : HalixID2();
}

void SceneNetEntityLink::SelectTargetChecked(const HalixID2& key) {
    NetEntityClass2* local = LocalNet();
    NetEntityClass2* target = FindNet(key);
    // Both the local player and the target must be in the scene; otherwise the current selection
    // is left alone.
    if (local && target) CPlayerTarget(local->GetBioticTarget()).SelectTargetChecked(target);
}

void SceneNetEntityLink::SetPendingTarget(const HalixID2& key) {
    if (NetEntityClass2* local = LocalNet()) local->GetBioticTarget().SetPendingTarget(key);
}

void SceneNetEntityLink::ChangeTarget(const HalixID2& entity, const HalixID2& target) {
    NetEntityClass2* e = FindNet(entity);
    NetEntityClass2* t = FindNet(target);
    // Works for any entity, not just the local player. A target that is not in the scene changes
    // nothing, so this call cannot be used to clear one.
    if (e && t) CPlayerTarget(e->GetBioticTarget()).ChangeTarget(t);
}

// Runs a command on an entity that holds it only for the length of the call. The command must be
// set first, because ExecuteNetCommand receives only the action code. Afterwards the pointer is
// cleared, so the entity does not keep the caller's record. A command that was current before the
// call is not put back.
void SceneNetEntityLink::ExecuteNetCommand(const HalixID2& key, NetCommandRecord* command,
                                           int32_t actionCode) {
    NetEntityClass2* e = FindNet(key);
    if (!e) return;
    e->SetCurrentCommand(command);
    e->ExecuteNetCommand(actionCode);
    e->SetCurrentCommand(nullptr);
}

void SceneNetEntityLink::ClearCurrentCommand(const HalixID2& key) {
    if (NetEntityClass2* e = FindNet(key)) e->SetCurrentCommand(nullptr);
}

void SceneNetEntityLink::HandleSkillEnd(const HalixID2& key, const NetCommandRecord& command) {
    NetEntityClass2* e = FindNet(key);
    const auto& handle = GetNetEntityPursuitHooks().handleSkillEnd;
    // The hook is optional; while it is not installed, the end of a skill has no effect here.
    if (e && handle) handle(e, command);
}

bool SceneNetEntityLink::IsEffectTarget(const HalixID2& entity, const HalixID2& target) {
    NetEntityClass2* e = FindNet(entity);
    // Without the installed test the answer is false for any pair.
    return e && m_IsEffectTarget && m_IsEffectTarget(e, target);
}

void SceneNetEntityLink::SetKilledAt(double seconds) {
    if (NetEntityClass2* local = LocalNet()) local->SetKilledAt(seconds);
}

int32_t SceneNetEntityLink::HitNoticeState() {
    NetEntityClass2* local = LocalNet();
    return local ? local->GetHitNoticeState() : 0;
}

void SceneNetEntityLink::SetHitNoticeState(int32_t state) {
    if (NetEntityClass2* local = LocalNet()) local->SetHitNoticeState(state);
}

void SceneNetEntityLink::SetCorrectionFlag(uint8_t flag) {
    if (NetEntityClass2* local = LocalNet()) local->SetCorrectionFlag(flag);
}

void SceneNetEntityLink::SetCorrectionValue(float value) {
    if (NetEntityClass2* local = LocalNet()) local->SetCorrectionValue(value);
}

void SceneNetEntityLink::RemoveGroundItem(const HalixID2& key) {
    // Ground items are removed from their own buffer by key, without a lookup in the scene.
    if (CGroundItemBufferManager* buffer = CGroundItemBufferManager::GetInstance()) buffer->RemoveItem(key);
}

// Gives the low eight bits of the player's flags, so 0x1234 is returned as 0x34. The empty
// optional keeps a missing player apart from one whose flags are 0.
std::optional<uint8_t> SceneNetEntityLink::DisplayFlags(uint32_t playerId) {
    SceneGraphClass* graph = Graph();
    auto* player = dynamic_cast<CPlayer*>(graph ? graph->FindPlayerById(playerId) : nullptr);
    if (!player) return std::nullopt;
    return static_cast<uint8_t>(player->GetPvpFlags() & 0xFF);
}

void SceneNetEntityLink::SetDisplayFlags(uint32_t playerId, uint8_t flags) {
    SceneGraphClass* graph = Graph();
    if (auto* player = dynamic_cast<CPlayer*>(graph ? graph->FindPlayerById(playerId) : nullptr))
        player->SetDisplayFlags(flags);
}

// True means that the player's PvP system was given the values. False means that the player is not
// in the scene or has no PvP system, and nothing was stored.
bool SceneNetEntityLink::SetPkState(uint32_t playerId, uint32_t points, uint8_t state, uint32_t seconds) {
    SceneGraphClass* graph = Graph();
    auto* player = dynamic_cast<CPlayer*>(graph ? graph->FindPlayerById(playerId) : nullptr);
    CClientPvPSystem* pvp = player ? player->GetPvPSystem() : nullptr;
    if (!pvp) return false;
    pvp->SetPkState(points, state, seconds);
    return true;
}
