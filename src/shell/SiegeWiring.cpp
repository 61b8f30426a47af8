/*
 * Answers questions from targeting, item use and statues by working out from an entity's key what
 * kind of siege building it is. Where the owner matters, the key yields a castle index, and the
 * castle is looked up in the manager on each call, so no castle pointer is held between calls.
 * Statue questions go to the guild data, the equipment manager and the game effects instead.
 */
#include "shell/SiegeWiring.h"

#include "core/ServiceHub.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityKinds.h"
#include "entity/HalixActorClass.h"
#include "entity/SiegeBuildings.h"
#include "item/CEquipManager.h"
#include "item/ItemUseLinks.h"
#include "skill/GameEffectStart.h"
#include "skill/GameEffectUtility.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/siege/CSiegeCastleMgr.h"

namespace {

// Null means either that there is no manager or that it has no castle with this index; callers
// treat both alike.
CSiegeCastle* CastleOf(uint32_t index) {
    CSiegeCastleMgr* mgr = CSiegeCastleMgr::GetInstance();
    return mgr ? mgr->FindCastle(index) : nullptr;
}

// The castle a siege building belongs to, by its key.
CSiegeCastle* CastleOfBuilding(const HalixID2& key) {
    // Centres and binders yield a castle index alone, the other kinds a pair. The chain stops at
    // the first function that recognises the key; the second index is needed only to make the
    // call.
    uint32_t castle = 0, index = 0;
    if (IsCastleCenterBuilding(key)) return CastleOf(GetCastleCenterIndex(key));
    if (IsCastleBinderBuilding(key)) return CastleOf(GetCastleBinderIndex(key));
    if (GetCastleDoorIndices(key, &castle, &index) || GetAddonBuildingIndices(key, &castle, &index) ||
        GetSubBuildingBinderIndices(key, &castle, &index))
        return CastleOf(castle);
    return nullptr;
}

// Gives -1 for anything that is no siege target, and otherwise 5 or 1. Binders and addon buildings
// answer 5 without a castle lookup, whereas a centre or a door needs its castle to be found. Only
// doors compare guilds: if guild 12 owns the castle, asking for guild 12 gives 5 and asking for
// guild 7 gives 1.
int32_t SiegeTargetState(const NetEntityClass2* building, int32_t guildId) {
    if (!building) return -1;
    const HalixID2 key = building->GetID();
    if (IsCastleBinderBuilding(key)) return 5;
    if (IsCastleCenterBuilding(key)) return CastleOf(GetCastleCenterIndex(key)) ? 5 : -1;
    if (IsSubBuildingBinder(key) || IsAddonBuilding(key)) return 5;
    uint32_t castleIndex = 0, door = 0;
    if (GetCastleDoorIndices(key, &castleIndex, &door)) {
        const CSiegeCastle* castle = CastleOf(castleIndex);
        if (!castle) return -1;
        return static_cast<int32_t>(castle->GetOwnerGuildId()) == guildId ? 5 : 1;
    }
    return -1;
}

// The result 0 covers a null entity, one that is no siege building, and a building whose castle is
// not found.
int32_t ObjectGuild(const NetEntityClass2* entity) {
    if (!entity || !IsSiegeBuilding(entity->GetID())) return 0;
    const CSiegeCastle* castle = CastleOfBuilding(entity->GetID());
    return castle ? static_cast<int32_t>(castle->GetOwnerGuildId()) : 0;
}

// Looks at the local player's current target. The three outputs are written only when the result
// is true, so a caller must not read them after false. A castle binder has no sub-building index
// and reports binder 0.
bool DeedTarget(bool* subBuilding, int32_t* castle, int32_t* binder) {
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return false;
    const HalixID2 target = Services().Targeting().GetTarget(local);
    uint32_t castleIndex = 0, binderIndex = 0;
    if (GetSubBuildingBinderIndices(target, &castleIndex, &binderIndex)) {
        *subBuilding = true;
        *castle = static_cast<int32_t>(castleIndex);
        *binder = static_cast<int32_t>(binderIndex);
        return true;
    }
    if (IsCastleBinderBuilding(target)) {
        *subBuilding = false;
        *castle = static_cast<int32_t>(GetCastleBinderIndex(target));
        *binder = 0;
        return true;
    }
    return false;
}

// Returns a copy of the name, or an empty string for a guild the directory does not hold.
std::string StatueGuildName(int32_t guildId) {
    const GuildDirectoryRecord* record = GuildDataManager::Instance().FindGuild(guildId);
    return record ? record->name : std::string();
}

// False means the equipment manager, the statue or its actor was missing and nothing was
// attempted. True says only that the change was requested.
bool ChangeStatuePartMesh(CHalixStatue* statue, int from, int to) {
    CEquipManager* equipment = CEquipManager::GetInstance();
    HalixActorClass* actor = statue ? statue->GetActor() : nullptr;
    if (!equipment || !actor) return false;
    equipment->ChangeTemplatePartMesh(statue->GetID().m_Type, actor->GetActorInstance(), from, to);
    return true;
}

// A STATUE game effect of the statue, on its own effect list or, without one, the local player's.
void StatueEffect(NetEntityClass2* statue, uint32_t subtype, bool start) {
    if (!statue) return;
    EntityObjectClass* owner = statue;
    EntityEffectList* list = statue->GetEffectList();
    // Owner and list are switched together, so the effect plays on the entity whose list records
    // it. A stop makes the same choice again and finds the effect only while that choice is
    // unchanged.
    if (!list) {
        owner = CPlayer::GetLocalPlayer();
        list = owner ? owner->GetEffectList() : nullptr;
    }
    if (!list) return;
    GameEffectEntry entry;
    // Only the low 16 bits of the type word select the effect: 0x12340005 is looked up as 5.
    GetStatueGameEffect(static_cast<int32_t>(statue->GetID().m_Type & 0xFFFF), static_cast<int32_t>(subtype),
                        &entry);
    if (!entry.IsValid()) return;
    // Stopping identifies the effect by its id in the upper half of the word, so id 3 is passed as
    // 0x30000.
    if (start)
        PlayEntityGameEffect(entry, owner, list);
    else
        StopGameEffect(list, static_cast<int32_t>(entry.m_EffectId << 16), true);
}

}  // namespace

void InstallSiegeWiring() {
    TargetingHooks& targeting = GetTargetingHooks();
    targeting.siegeTargetState = &SiegeTargetState;
    targeting.objectGuild = &ObjectGuild;
    GetItemUseLinks().deedTarget = &DeedTarget;
    StatueHooks& statues = GetStatueHooks();
    statues.guildName = &StatueGuildName;
    statues.changePartMesh = &ChangeStatuePartMesh;
    statues.effect = &StatueEffect;
    // Turns the lookup's output parameter into a return value; the string stays empty if the
    // lookup writes nothing.
    GetEntityKindHooks().siegeStatusModel = [](uint32_t typeWord, uint32_t status) {
        std::string model;
        GetSiegeBuildingModelName(typeWord, status, &model);
        return model;
    };
}
