// The hit of an attack on one target (light, effects, the result shown to the player, sounds), the
// attack shake of particular monsters, and the game-effect table preview of the "/createeffect" command.
#include <cmath>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/ActorModelPort.h"
#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "entity/EntityObjectClass.h"
#include "entity/HalixActorClass.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "entity/SceneEntityLookup.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "net/CNetCommandManager.h"
#include "skill/AttackHitHooks.h"
#include "skill/CSkillSlotManager.h"
#include "skill/EffectSynthesizer.h"
#include "skill/GameEffectStart.h"
#include "skill/GameEffectTable.h"
#include "skill/GameEffectUtility.h"
#include "skill/RandomHelper.h"
#include "skill/SkillIdList.h"
#include "tables/CTextTable.h"
#include "world/CRegionAttrMap.h"
#include "world/HCamera.h"
#include "world/SceneGraphClass.h"

namespace {

// The two kinds are compared with the upper half of an entity's m_Type, and the result codes below
// with a hit's unsigned m_ResultCode. That is why the signed kBlockResult is cast before it is
// compared.
constexpr uint32_t kAttackHitPlayerKind = 3;
constexpr uint32_t kAttackHitMonsterKind = 4;
constexpr uint32_t kAttackHitHit = 257;
constexpr uint32_t kAttackHitSoundOnly = 259;
constexpr uint32_t kAttackHitSelfResult = 262;
constexpr uint32_t kAttackHitPartyResult = 265;
constexpr uint32_t kAttackHitWinResult = 267;
constexpr uint32_t kAttackHitMarkResult = 268;
constexpr int32_t kAttackHitCriticalAction = 1026;
constexpr uint32_t kAttackHitPartyFeature = 18;
constexpr uint32_t kAttackHitMarkFeature = 167;
constexpr int32_t kAttackHitSkillSubtype = 21;
constexpr int32_t kAttackHitCriticalSubtype = 27;
// These two stand in for a weapon kind as keys of the item effect table. 14 is shared by critical
// hits, glow hits and the hits of attackers that are not players; 13 serves players with no weapon
// kind.
constexpr int32_t kAttackHitBaseWeapon = 14;
constexpr int32_t kAttackHitNoWeapon = 13;
constexpr int32_t kAttackHitMarkText = 5098;
constexpr int32_t kAttackHitSecondAttackAnimation = 12;

const GameEffectTable* AttackHitTable() {
    return GameEffectTable::GetInstance();
}

// The type word packs the kind in its upper 16 bits and a number in its lower 16. For example
// 0x000401FE is kind 4, a monster, with number 510.
uint32_t AttackHitKind(const EntityObjectClass* entity) {
    return entity->GetID().m_Type >> 16;
}

// The weapon kind of the item in a player's weapon slot; 0 without one.
int32_t AttackHitWeaponKind(const EntityObjectClass* entity) {
    const auto* player = dynamic_cast<const CPlayer*>(entity);
    const HalixItemSlotManager* slots = player ? player->GetItemSlots() : nullptr;
    const HalixItem* weapon = slots ? slots->GetItem(HalixItemSlotManager::kEquipInven, 5) : nullptr;
    return weapon ? weapon->GetAttribute(0) : 0;
}

// An entity that is not a CBiotic, or one without a skill slot manager, counts as not holding the
// skill.
bool AttackHitHolds(const EntityObjectClass* entity, uint32_t skill) {
    const auto* biotic = dynamic_cast<const CBiotic*>(entity);
    const CSkillSlotManager* skills = biotic ? biotic->GetSkillSlotManager() : nullptr;
    return skills && skills->HasSkillEffect(skill);
}

// A draw from 1 to 6: 1 gives the first hit subtype, 2-4 the second, 5-6 the third.
int32_t AttackHitDrawSubtype() {
    // The remainder runs from 0 to 5, so adding 1 gives the six faces. Subtype 24 has one face, 25
    // has three and 26 has two.
    const int draw = 1 + RandomHelper::Draw() % 6;
    return draw == 1 ? 24 : draw <= 4 ? 25 : 26;
}

// Like the two lookups below, this returns the entry as constructed when there is no table.
// Callers pass such an entry on or test IsValid, so a failed lookup needs no handling of its own.
GameEffectEntry AttackHitItemEntry(int32_t weaponKind, int32_t subtype) {
    GameEffectEntry entry;
    if (const GameEffectTable* table = AttackHitTable()) table->GetItemEffect(weaponKind, subtype, &entry);
    return entry;
}

GameEffectEntry AttackHitEtcEntry(int32_t owner, int32_t subtype) {
    GameEffectEntry entry;
    if (const GameEffectTable* table = AttackHitTable()) table->GetEtcEffect(owner, subtype, &entry);
    return entry;
}

GameEffectEntry AttackHitMonsterEntry(int32_t monster, int32_t subtype) {
    GameEffectEntry entry;
    if (const GameEffectTable* table = AttackHitTable()) table->GetMonsterEffect(monster, subtype, &entry);
    return entry;
}

// A hit effect on the target carries the attacker (by serial: the effect may outlive it) and the hit flag.
void AttackHitStart(EntityObjectClass* entity, const GameEffectEntry& entry, EntityEffectList* list,
                    const EntityObjectClass* attacker = nullptr) {
    // This is the one gate for missing entities, missing lists and absent table entries. The
    // callers rely on it and hand over their lookup results unchecked.
    if (entity == nullptr || list == nullptr || !entry.IsValid()) return;
    CreateEntityGameEffect(entity, 0, entry, list,
                           attacker ? static_cast<int32_t>(attacker->GetID().m_ID) : 0, attacker ? 1 : 0);
}

void AttackHitStartOwn(EntityObjectClass* entity, const GameEffectEntry& entry) {
    if (entity) AttackHitStart(entity, entry, entity->GetEffectList());
}

// The light a hit throws: a white flash a hundred units from the target towards the attacker, raised.
void AttackHitSetLight(EntityObjectClass* target, const EntityObjectClass* attacker) {
    D3DXVECTOR3 toward = attacker->GetPosition() - target->GetPosition();
    const float length = D3DXVec3Length(&toward);
    // Two entities at the same spot give length 0, and dividing by it would put NaN into the
    // light's position. The zero vector leaves the light straight above the target instead.
    toward = length > 0.0f && std::isfinite(length) ? toward / length : D3DXVECTOR3(0, 0, 0);
    EntityHitLight light;
    light.m_bOn = 1;
    light.m_bSecond = 0;
    light.m_fFactor = 0.2f;
    light.m_fRange = 300.0f;
    light.m_Colour = D3DXVECTOR3(1.0f, 1.0f, 1.0f);
    light.m_Attenuation = D3DXVECTOR3(0.0f, 0.0015f, 0.0f);
    // With the target at (0, 0, 0) and the attacker at (300, 0, 0), the direction is (1, 0, 0) and
    // the light sits at (100, 100, 0). The distance between the two does not matter, only the
    // direction.
    light.m_Position = target->GetPosition() + toward * 100.0f + D3DXVECTOR3(0.0f, 100.0f, 0.0f);
    target->SetHitLight(light);
}

bool AttackHitIsLocal(const EntityObjectClass* entity) {
    const auto* net = dynamic_cast<const NetEntityClass2*>(entity);
    return net && net->IsLocalPlayer();
}

// The first weapon glow among the attacker's skill effects, as its hit subtype; 0 without one.
int32_t AttackHitGlowSubtype(const EntityObjectClass* attacker) {
    static constexpr struct {
        uint32_t skill;
        int32_t subtype;
    } kGlows[] = {{19073, 28}, {19074, 30}, {19075, 32}, {19076, 34}, {1025, 36}};
    // The order of the table is the priority: an attacker holding both 19074 and 1025 gets 30, not
    // 36.
    for (const auto& glow : kGlows)
        if (AttackHitHolds(attacker, glow.skill)) return glow.subtype;
    return 0;
}

void AttackHitPlayerResultEffects(EntityObjectClass* attacker, uint32_t result) {
    if (result == kAttackHitSelfResult) {
        AttackHitStartOwn(attacker, AttackHitEtcEntry(3, 63));
    } else if (result == kAttackHitPartyResult &&
               CFeatureSwitch::Instance().IsEnabled(kAttackHitPartyFeature)) {
        const GameEffectEntry entry = AttackHitEtcEntry(3, 63);
        AttackHitHooks& hooks = GetAttackHitHooks();
        // Both checks are made once, ahead of the loop, because every member gets the same entry
        // and the hook may be unset.
        if (!entry.IsValid() || !hooks.partyMemberKeys) return;
        for (const HalixID2& key : hooks.partyMemberKeys()) {
            if (key.IsNull()) continue;
            // A member who is not in the scene is looked up as null, which AttackHitStartOwn
            // ignores, so the remaining members still get their effect.
            AttackHitStartOwn(FindSceneEntity(key), entry);
        }
    } else if (result == kAttackHitWinResult) {
        AttackHitStartOwn(attacker, AttackHitEtcEntry(13, 101));
        // The sound does not depend on the table: it plays even when entry (13, 101) is absent.
        Services().Sound().PlayInterfaceSound("BattleMode_Win.wav");
    }
}

// The weapon's hit entry of a player's attack; none for results without one.
GameEffectEntry AttackHitWeaponEntry(int32_t weaponKind, uint32_t result, int32_t actionCode) {
    // Without a weapon kind the result code is not looked at, so any result draws one of the three
    // hit subtypes of key 13.
    if (weaponKind <= 0) return AttackHitItemEntry(kAttackHitNoWeapon, AttackHitDrawSubtype());
    GameEffectEntry entry;
    // The action code alone is enough for the critical entry, whatever the result says.
    if (result == EffectSynthesizer::kCriticalHitResult || actionCode == kAttackHitCriticalAction)
        entry = AttackHitItemEntry(kAttackHitBaseWeapon, kAttackHitCriticalSubtype);
    else if (result == kAttackHitHit)
        entry = AttackHitItemEntry(weaponKind, AttackHitDrawSubtype());
    else
        return entry;
    // A missing entry falls back to the weapon's own subtype 24. For example weapon kind 3 with
    // result 257 and a draw of 5 asks for (3, 26), and if the table lacks it, for (3, 24). Results
    // that are neither critical nor a plain hit have already returned above, so they never reach
    // this fallback.
    return entry.IsValid() ? entry : AttackHitItemEntry(weaponKind, 24);
}

// A monster's attack: its hit effect on the target and, but for a few monsters and places, its own;
// false where the hit ends there.
bool AttackHitMonsterEffects(EntityObjectClass* monster, EntityObjectClass* target, EntityEffectList* list) {
    const HalixActorClass* actor = monster->GetActor();
    if (actor == nullptr) return false;
    const auto number = static_cast<int32_t>(monster->GetID().m_Type & 0xFFFF);
    // Animation 12 selects subtypes 5 and 8, for the target and for the monster; any other
    // animation selects 4 and 7.
    const bool second = actor->GetCurrentAnimation() == kAttackHitSecondAttackAnimation;
    AttackHitStart(target, AttackHitMonsterEntry(number, second ? 5 : 4), list);
    // For these four monsters PlayAttackShake starts subtype 7 or 8 during the swing, so starting
    // it here as well would show it twice. The numbers must match those in AttackShakeMonster: one
    // listed only there gets both effects, one listed only here can lose its own. The same reason
    // covers the region test below.
    if (IsSkillIdIn(static_cast<uint32_t>(number), {510, 569, 570, 20000})) return false;
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (regions && regions->IsInLacon4F(monster->GetPosition())) return false;
    AttackHitStart(monster, AttackHitMonsterEntry(number, second ? 8 : 7), list);
    return true;
}

void AttackHitMark(const HalixID2& targetId) {
    if (!CFeatureSwitch::Instance().IsEnabled(kAttackHitMarkFeature)) return;
    EntityObjectClass* target = FindSceneEntity(targetId);
    if (target == nullptr) return;
    PlayEntityGameEffect(AttackHitEtcEntry(0, 135), target, target->GetEffectList());
    if (AttackHitIsLocal(target) && g_pTextTable)
        Services().Chat().AddSystemMessage(g_pTextTable->GetText(kAttackHitMarkText), 6);
}

}  // namespace

// Shows one hit in a fixed order: light, effects of the result and the skill, choice of the weapon
// effect, the result display, the weapon effect itself, sounds, and last the monster's effects and
// the mark. Player attackers and all others take separate branches for the hit effect. A bad
// index, or an attacker or target no longer in the scene, ends the call before anything is shown.
int32_t EffectSynthesizer::PresentAttackHit(NetCommandRecord& command, EntityEffectList* list, int index) {
    if (index < 0 || index >= command.TargetCount()) return -1;
    const HitResult& hit = command.m_Targets[index];
    EntityObjectClass* attacker = FindSceneEntity(command.m_Entity);
    EntityObjectClass* target = FindSceneEntity(hit.m_Target);
    if (attacker == nullptr || target == nullptr) return -1;
    const HalixID2 targetId = target->GetID();
    if (IsNetEntityKind(&targetId)) AttackHitSetLight(target, attacker);

    const uint32_t result = hit.m_ResultCode;
    const bool playerAttacker = AttackHitKind(attacker) == kAttackHitPlayerKind;
    const int32_t weaponKind = playerAttacker ? AttackHitWeaponKind(attacker) : 0;
    // Stays as constructed for attackers that are not players, so the start further down does
    // nothing for them.
    GameEffectEntry weaponEntry;
    if (playerAttacker) {
        AttackHitPlayerResultEffects(attacker, result);
        GameEffectEntry skill;
        if (const GameEffectTable* table = AttackHitTable())
            table->GetSkillEffect(command.m_SkillId, kAttackHitSkillSubtype, &skill);
        if (skill.IsValid()) {
            AttackHitStart(target, skill, list, attacker);
            // The change reaches the caller's record because the command is taken by reference. If
            // one record with skill 147 is presented for indexes 0, 1 and 2, index 0 looks up 147
            // and the others look up 0. The id is kept when the table has no entry for the skill.
            if (IsSkillIdIn(command.m_SkillId, {147, 165, 188, 189, 16390, 16398})) command.m_SkillId = 0;
        }
        weaponEntry = AttackHitWeaponEntry(weaponKind, result, command.m_ActionId);
        const int32_t glow = AttackHitGlowSubtype(attacker);
        // A glow hit takes the place of the weapon's hit effect, but only when the table really
        // has the glow entry; otherwise the weapon entry chosen above is kept. It is started
        // without the attacker, so its serial and hit flag are 0.
        if (weaponKind > 0 && glow != 0) {
            const GameEffectEntry glowEntry = AttackHitItemEntry(kAttackHitBaseWeapon, glow);
            if (glowEntry.IsValid()) {
                AttackHitStart(target, glowEntry, list);
                weaponEntry = GameEffectEntry();
            }
        }
    } else if (result == kAttackHitHit || result == kCriticalHitResult) {
        // Critical hits take 27 without a draw. Otherwise one face of six gives 24 and the other
        // five give 25, as a drawn 26 is folded into 25.
        const int32_t subtype = result == kCriticalHitResult   ? kAttackHitCriticalSubtype
                                : AttackHitDrawSubtype() == 24 ? 24
                                                               : 25;
        AttackHitStart(target, AttackHitItemEntry(kAttackHitBaseWeapon, subtype), list, attacker);
    }

    // Fights between other entities are not reported: the local player must be the attacker or the
    // target.
    if (AttackHitIsLocal(attacker) || AttackHitIsLocal(target))
        if (CNetCommandManager* commands = CNetCommandManager::GetInstance())
            commands->ShowAttackResult(&command, index);
    AttackHitStart(target, weaponEntry, list, attacker);

    if (result == static_cast<uint32_t>(kBlockResult)) PlayBlockSound(target);
    if (playerAttacker && weaponKind > 0) {
        const auto* biotic = dynamic_cast<const CBiotic*>(attacker);
        // Result 259 sounds like a plain hit, although AttackHitWeaponEntry picks no plain-hit
        // entry for it when a weapon is held. A player without a weapon kind gets neither of these
        // sounds.
        if (result == kAttackHitHit || result == kAttackHitSoundOnly)
            PlayWeaponHitSound(weaponKind, target, biotic);
        else if (result == kCriticalHitResult)
            PlayCriticalHitSound(weaponKind, target, biotic);
    }

    if (AttackHitKind(attacker) == kAttackHitMonsterKind) {
        // A false return also skips the mark below, so result 268 has no effect for the monsters
        // and places left out there, or for a monster without an actor.
        if (!AttackHitMonsterEffects(attacker, target, list)) return -1;
    }
    if (result == kAttackHitMarkResult) AttackHitMark(hit.m_Target);
    return -1;
}

namespace {

bool AttackShakeMonster(int32_t number) {
    return number == 510 || number == 569 || number == 570 || number == 20000;
}

// The point the shake comes from: in front of the entity, turned with it about x, then y, then z.
D3DXVECTOR3 AttackShakePoint(const D3DXVECTOR3& angles) {
    // D3DX multiplies row vectors from the left, so the product x * y * z applies the x turn
    // first. Changing the order of the factors changes the point for any entity turned about more
    // than one axis.
    D3DXMATRIX x, y, z, xy, turn;
    D3DXMatrixRotationX(&x, angles.x);
    D3DXMatrixRotationY(&y, angles.y);
    D3DXMatrixRotationZ(&z, angles.z);
    D3DXMatrixMultiply(&xy, &x, &y);
    D3DXMatrixMultiply(&turn, &xy, &z);
    const D3DXVECTOR3 offset(-300.0f, 100.0f, 400.0f);
    D3DXVECTOR3 point;
    // Transforming as a normal applies only the rotation, and the entity's position is not added,
    // so the result is an offset. With no rotation it is (-300, 100, 400); a quarter turn about y
    // makes it (400, 100, 300).
    D3DXVec3TransformNormal(&point, &offset, &turn);
    return point;
}

}  // namespace

// Meant to be called again on each update while the shake is pending: every early return leaves
// the pending flag set, and only a run that gets through all checks clears it. That gives one
// shake per pending attack.
void EffectSynthesizer::PlayAttackShake(EntityObjectClass* entity) {
    if (entity == nullptr) return;
    const auto number = static_cast<int32_t>(entity->GetID().m_Type & 0xFFFF);
    if (!AttackShakeMonster(number)) {
        CRegionAttrMap* regions = GetRegionAttrMap();
        const D3DXVECTOR3& at = entity->GetPosition();
        if (!regions || !(regions->IsInLacon4F(at) || regions->IsInDuckDungeon(at))) return;
    }
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // The scene must return this very object for the id, so an entity that has left the scene, or
    // whose id now belongs to another object, starts no shake.
    if (!graph || graph->FindEntity(entity->GetID()) != entity || !entity->IsAttackShakePending()) return;
    HalixActorClass* actor = entity->GetActor();
    HalixActorInst* instance = actor ? actor->GetActorInstance() : nullptr;
    ActorModelPort* port = ActorModelPort::Get();
    if (instance == nullptr || port == nullptr) return;
    const std::string animation = GetAnimationName(actor->GetCurrentAnimation());
    const float progress = port->GetAnimationProgress(instance, animation);
    // Only at the very start of the swing (a little later for the one slow monster); else the next
    // update tries again.
    if (!(progress < 99.0f && (progress < 1.7f || (number == 20000 && progress < 5.0f)))) return;
    entity->SetAttackPoint(AttackShakePoint(entity->GetRotation()));
    // Any other animation gives 0, which means no effect, but the attack point is still set and
    // the camera still shakes.
    const int32_t subtype = animation == "ani_attack1" ? 7 : animation == "ani_attack2" ? 8 : 0;
    if (subtype != 0) {
        const GameEffectEntry entry = AttackHitMonsterEntry(number, subtype);
        if (entry.IsValid()) CreateNamedEffect(entity, 0, entry.m_EffectName, entity->GetEffectList());
    }
    // Cleared whether or not there is a camera or a table entry, so neither being absent makes the
    // attack repeat its effect on later updates.
    entity->SetAttackShakePending(false);
    if (HCamera* camera = HCamera::GetInstance()) camera->StartShake();
}

namespace {

// Starts every entry of one key, or (all keys) of the whole map; false once the limit was passed.
bool PreviewWalk(const GameEffectTable::EntryMap& map, bool allKeys, int32_t key, int32_t limit,
                 EntityObjectClass* player, int* started) {
    // Counts each entry it walks, whether or not an effect came of it. The count is tested after
    // the start, so a limit of 3 stops the walk after the fourth entry. A limit of 0 or less never
    // stops it.
    auto startAll = [&](const std::map<uint32_t, GameEffectEntry>& entries) {
        for (const auto& [subtype, entry] : entries) {
            CreateEntityGameEffect(player, 0, entry, player->GetEffectList());
            ++*started;
            if (limit > 0 && *started > limit) return false;
        }
        return true;
    };
    if (!allKeys) {
        const auto found = map.find(static_cast<uint32_t>(key));
        // An unknown key starts nothing and still returns true, since false is kept for a passed
        // limit.
        return found == map.end() || startAll(found->second);
    }
    for (const auto& [owner, entries] : map)
        if (!startAll(entries)) return false;
    return true;
}

}  // namespace

int EffectSynthesizer::PreviewEffectTable(int32_t type, int32_t key, int32_t limit) {
    const GameEffectTable* table = AttackHitTable();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    auto* player = graph ? dynamic_cast<EntityObjectClass*>(graph->GetLocalPlayer()) : nullptr;
    if (!table || !player) return 0;
    int started = 0;
    switch (type) {
        case -1:
            // The count is shared by both walks, so the limit applies to their sum: with a limit
            // of 10 and 8 monster entries, the walk ends after the third skill entry. If the
            // monsters alone pass the limit, the skills are not walked at all.
            if (PreviewWalk(*table->GetEntries(GameEffectTable::kMonster), true, 0, limit, player, &started))
                PreviewWalk(*table->GetEntries(GameEffectTable::kSkill), true, 0, limit, player, &started);
            break;
        case GameEffectTable::kMonster:
        case GameEffectTable::kSkill:
            PreviewWalk(*table->GetEntries(type), key <= 0, key, limit, player, &started);
            break;
        case GameEffectTable::kItem:
        case GameEffectTable::kEtc:
        case GameEffectTable::kPet:
        case GameEffectTable::kTrap:
        case GameEffectTable::kStatue:
        case GameEffectTable::kNpc:
            // These types have no walk over all keys: a key of 0 or less is looked up like any
            // other.
            PreviewWalk(*table->GetEntries(type), false, key, limit, player, &started);
            break;
        default:
            break;
    }
    return started;
}
