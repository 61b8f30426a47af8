/*
 * Creates, moves and removes the pet that follows a player and, for one kind, fetches items from
 * the ground. The owner holds the pet's key, FindItemPet resolves it through the scene graph, and
 * UpdateItemPetFollow copies the owner's pose into the pet, which turns it into points in m_Path.
 * HandleStateEvent drives the rest by state: IdleUpdate picks the next activity, the walking
 * states use up m_Path, and LootStep handles the trip to an item. A detached pet is released at
 * once or put on the fading list, which UpdateFadingItemPets must be called regularly to empty.
 */
#include "entity/ItemPetEntity.h"

#include <algorithm>
#include <cmath>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/RotationHelpers.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CItemScript.h"
#include "tables/CStyleTable.h"
#include "tables/EntityScript.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"

namespace {

// A point counts as reached when the pet is closer than this, with height ignored.
constexpr float kArrive = 5.0f;
constexpr float kTeleportFar = 1500.0f, kLootTeleportFar = 5000.0f, kLootSearchRange = 5000.0f;
constexpr float kMaxStep = 10000.0f;
constexpr double kFadeSeconds = 5.0, kWanderSeconds = 200.0;
// A model without the appear animation never ends it: the pet then stands idle after this long.
constexpr double kAppearSeconds = 3.0;
constexpr uint32_t kNoPickUpEffect = 4131;
constexpr uint32_t kMoneyGroundType = 0xB0000;

// Pets that were detached with a fade and are still in the scene. The list holds plain pointers,
// so whoever releases a listed pet must take it out as well, or the next update would touch freed
// memory.
std::vector<ItemPetEntity*>& FadingPets() {
    static std::vector<ItemPetEntity*> pets;
    return pets;
}

double PetNow() {
    return GetPerformanceTime();
}

// Leaves height out, so a path point above or below the ground the pet walks on can still be
// reached.
float FlatDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A nonzero PET_TEST_ENABLE lets pets in even when feature 4 is off; with a zero value or no
// variable manager the feature decides.
bool PetsAllowed() {
    const CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    if (vars && vars->GetFloat("PET_TEST_ENABLE") != 0.0f) return true;
    return CFeatureSwitch::Instance().IsEnabled(4);
}

// Turns an offset by the owner's yaw and adds it to the owner's position. At yaw 0 the offset x =
// 0, z = 100 gives the owner's position plus (0, 0, 100).
D3DXVECTOR3 InOwnerFrame(const D3DXVECTOR3& owner, float yaw, float x, float z) {
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, yaw);
    D3DXVECTOR3 offset(x, 0.0f, z), out;
    D3DXVec3TransformCoord(&out, &offset, &turn);
    return owner + out;
}

// The pet leaves the scene graph before its memory goes, so the graph is not left with a dead
// pointer. The caller's pointer is invalid afterwards.
void ReleasePet(ItemPetEntity* pet) {
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance()) graph->RemoveEntity(pet);
    if (CEntityFactory* factory = CEntityFactory::GetInstance())
        factory->ReleaseEntity(pet);
    else
        delete pet;
}

bool InSet(uint32_t s, std::initializer_list<uint32_t> set) {
    return std::find(set.begin(), set.end(), s) != set.end();
}

}  // namespace

ItemPetHooks& GetItemPetHooks() {
    static ItemPetHooks hooks;
    return hooks;
}

// ---- owner queries ----

ItemPetEntity* FindItemPet(const NetEntityClass2* owner) {
    // Null covers several cases: no owner, no graph, no key, a key whose entity has left the
    // scene, or an entity of another type. A fading pet is not found either, because detaching
    // clears the owner's key.
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!owner || !graph || !owner->HasItemPet()) return nullptr;
    return dynamic_cast<ItemPetEntity*>(graph->FindEntity(owner->GetItemPetKey()));
}

bool ItemPetEntity::IsItemPetEnabled(const NetEntityClass2* owner) {
    const ItemPetEntity* pet = FindItemPet(owner);
    return pet && pet->IsEnabled();
}

const CItemScript* ItemPetEntity::GetItemPetItem(const NetEntityClass2* owner) {
    const ItemPetEntity* pet = FindItemPet(owner);
    const auto& scripts = GetItemPetHooks().itemScript;
    return pet && scripts ? scripts(pet->GetPetItemType()) : nullptr;
}

int32_t GetItemPetKind(const NetEntityClass2* owner) {
    const ItemPetEntity* pet = FindItemPet(owner);
    return pet ? pet->GetPetKindIndex() : 0;
}

int32_t GetItemPetVariant(const NetEntityClass2* owner) {
    const ItemPetEntity* pet = FindItemPet(owner);
    const EntityStatRecord* stats = pet ? pet->GetStats() : nullptr;
    // The level byte of the pet's stats doubles as its look variant; 0 means there is no pet or it
    // has no stats.
    return stats ? stats->m_Level : 0;
}

void SetItemPetEnabled(NetEntityClass2* owner, bool enabled) {
    if (ItemPetEntity* pet = FindItemPet(owner)) pet->SetEnabled(enabled);
}

// Several item kinds may share an index: 149 and 150 both give 9, and GetItemPetItemKind turns 9
// back into 149, so the round trip does not keep 150. Zero means the item is no pet.
int32_t GetItemPetKindIndex(int32_t itemKind) {
    switch (itemKind) {
        case 66:
            return 1;
        case 67:
            return 2;
        case 68:
            return 3;
        case 93:
            return 4;
        case 121:
            return 5;
        case 122:
            return 6;
        case 123:
            return 7;
        case 148:
            return 8;
        case 149:
        case 150:
            return 9;
        default:
            return 0;
    }
}

int32_t GetItemPetItemKind(int32_t kindIndex) {
    static constexpr int32_t kKinds[] = {66, 67, 68, 93, 121, 122, 123, 148, 149};
    // An index outside 1 to 9 falls back to 66, the item kind of index 1.
    return kindIndex >= 1 && kindIndex <= 9 ? kKinds[kindIndex - 1] : 66;
}

// ---- creation and removal ----

ItemPetEntity* CreateItemPet(CPlayer* owner, int32_t kindIndex, int32_t variant, bool appearAtOnce,
                             int32_t styleTab, int32_t stylePart) {
    // One pet per owner: while the owner's key still leads to a pet, a second request creates
    // nothing.
    if (!owner || !PetsAllowed() || FindItemPet(owner)) return nullptr;
    const CEntityScriptTable* scripts = EntityTemplateDb::GetScriptTable();
    const EntityScript* script = scripts ? scripts->FindKind62ScriptByValue(kindIndex) : nullptr;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!script || !graph) return nullptr;
    // Built from the script type and the owner's serial, so the same kind of pet for the same
    // owner gets the same key every time.
    const HalixID2 key(script->m_Type, owner->GetID().m_ID);
    // The owner's last pet may still be fading under the same key: it goes at once.
    if (auto* old = dynamic_cast<ItemPetEntity*>(graph->FindEntity(key))) {
        // Taken off the fading list before the release; otherwise UpdateFadingItemPets would
        // release the same pointer again.
        auto& fading = FadingPets();
        fading.erase(std::remove(fading.begin(), fading.end(), old), fading.end());
        ReleasePet(old);
    }
    // Something other than an item pet still holds the key, and a second entity must not be added
    // under it.
    if (graph->FindEntity(key)) return nullptr;
    const D3DXVECTOR3 rotation = owner->GetRotation();
    D3DXVECTOR3 spawn = InOwnerFrame(owner->GetPosition(), rotation.y, 0.0f, 100.0f);
    if (PhysicsClass* physics = PhysicsClass::GetInstance())
        physics->GetGroundHeight(key, &spawn, nullptr, 100);
    auto* pet = dynamic_cast<ItemPetEntity*>(EntityTemplateDb::AllocEntityObject(&key));
    if (!pet) return nullptr;
    const D3DXVECTOR3 one(1, 1, 1);
    pet->Setup(&key, script->m_Text1.c_str(), &spawn, &rotation, &one, 0,
               StateID(appearAtOnce ? ItemPetEntity::kIdle : ItemPetEntity::kSpawning));
    graph->AddEntity(pet);
    // Has to follow Setup, which resets the kind index and the style fields to their defaults. The
    // 0 for the item type leaves that field unset until AttachItemPetFromItem fills it.
    pet->SetItemPetFields(kindIndex, 0, styleTab, stylePart);
    if (EntityStatRecord* stats = pet->GetStats()) stats->m_Level = static_cast<uint8_t>(variant);
    pet->SetOwnerSerial(owner->GetID().m_ID);
    // Gives the pet its side points and the owner's state before its first update, which would
    // otherwise work with an empty pose.
    pet->SetOwnerPose(owner->GetPosition(), rotation, 0.0f, owner->GetState().Get(), -1);
    // Done last, so an owner whose pet could not be created keeps no key to it.
    owner->SetItemPetKey(key);
    return pet;
}

ItemPetEntity* AttachItemPetFromItem(CPlayer* owner, uint32_t itemType, uint32_t look) {
    if (!owner || !PetsAllowed() || FindItemPet(owner)) return nullptr;
    const auto& scripts = GetItemPetHooks().itemScript;
    const CItemScript* script = scripts ? scripts(itemType) : nullptr;
    const int32_t kindIndex = script ? GetItemPetKindIndex(script->Kind()) : 0;
    if (kindIndex == 0) return nullptr;
    // The look packs three bytes. For example 0x00030201 gives variant 0x01 + 1 = 2, style tab 3
    // from bits 16 to 23 and style part 2 from bits 8 to 15.
    ItemPetEntity* pet =
        CreateItemPet(owner, kindIndex, static_cast<int32_t>(look & 0xFF) + 1, true,
                      static_cast<int32_t>((look >> 16) & 0xFF), static_cast<int32_t>((look >> 8) & 0xFF));
    if (pet) pet->SetPetItemType(itemType);
    return pet;
}

void DetachItemPet(CPlayer* owner, bool withFade, bool died) {
    if (!owner || !PetsAllowed()) return;
    ItemPetEntity* pet = FindItemPet(owner);
    // The pet is looked up first, because the lookup goes through this key. The key is cleared
    // even if no pet was found, so a stale one does not linger.
    owner->SetItemPetKey(HalixID2());
    if (!pet) return;
    pet->MarkDetached(died, withFade);
    // With a fade the pet stays in the scene and keeps getting its events, which is what lets it
    // play its dying state before it is released.
    if (withFade) {
        FadingPets().push_back(pet);
        return;
    }
    ReleasePet(pet);
}

void ItemPetEntity::MarkDetached(bool died, bool fade) {
    m_Died = died ? 1 : 0;
    // Starts the clock that UpdateFadingItemPets measures against; without a fade the pet is about
    // to be released and needs none.
    if (fade) m_FadeTime = PetNow();
    m_LootTargets.clear();
}

void UpdateFadingItemPets() {
    auto& pets = FadingPets();
    const double now = PetNow();
    // The survivors go into a second list that is swapped in at the end, so nothing is erased from
    // the vector while it is walked.
    std::vector<ItemPetEntity*> keep;
    for (ItemPetEntity* pet : pets) {
        if (now - pet->GetFadeTime() > kFadeSeconds)
            ReleasePet(pet);
        else
            keep.push_back(pet);
    }
    pets.swap(keep);
}

void ReleaseAllFadingItemPets() {
    auto& pets = FadingPets();
    for (ItemPetEntity* pet : pets) ReleasePet(pet);
    pets.clear();
}

size_t CountFadingItemPets() {
    return FadingPets().size();
}

void UpdateItemPetFollow(CPlayer* owner) {
    // Other kinds are ignored even if they are players by class, so their pets get no new pose
    // from here.
    if (!owner || owner->GetKind() != 3) return;
    ItemPetEntity* pet = FindItemPet(owner);
    if (!pet) return;
    pet->SetOwnerPose(owner->GetPosition(), owner->GetRotation(), owner->GetMoveSpeed(),
                      owner->GetState().Get(), owner->GetPendingSocialMotion());
}

void NetEntityClass2::UpdateItemPet() {
    // Does nothing for an entity that is not a CPlayer, so it can be called on any net entity.
    if (auto* player = dynamic_cast<CPlayer*>(this)) UpdateItemPetFollow(player);
}

void CPlayer::DetachSceneItemPet() {
    DetachItemPet(this, false, false);
}

// ---- the pet ----

void ItemPetEntity::SetItemPetFields(int32_t kindIndex, uint32_t itemType, int32_t wornKind,
                                     int32_t wornIndex) {
    m_KindIndex = kindIndex;
    // Zero means unknown and keeps the item type already stored.
    if (itemType != 0) m_ItemType = itemType;
    m_StyleTab = wornKind;
    m_StylePart = wornIndex;
    // Makes ApplyStyle dress the model again the next time it runs with a loaded actor.
    m_StyleApplied = 0;
}

void ItemPetEntity::Setup(const HalixID2* id, const char* name, const D3DXVECTOR3* pos,
                          const D3DXVECTOR3* rot, const D3DXVECTOR3* scale, uint32_t actorArgument,
                          StateID initial) {
    // Pooled pets start afresh.
    m_AuraMode = m_SavedAuraMode = 0;
    m_KindIndex = 0;
    m_OwnerSocialMotion = -1;
    m_MoveSpeed = 0.0f;
    // A reused pet must not carry over the fade time and death mark of its former life, or it
    // would start out as one that is leaving.
    m_FadeTime = 0.0;
    m_Died = m_ActionFlag = m_Enabled = m_Hungry = 0;
    m_WanderTime = PetNow();
    m_ItemType = 0;
    m_Path.clear();
    m_AppearCount = m_ActionLoops = 0;
    m_StyleTab = m_StylePart = -1;
    m_LootOptions = 0;
    m_PickUpPending = 0;
    m_LootTargets.clear();
    m_LootRequested.clear();
    m_StyleApplied = 0;
    m_Level = 1;
    NetEntityClass2::Setup(id, name, pos, rot, scale, actorArgument, initial);
    // Until the first SetOwnerPose the owner is taken to stand where the pet does, so
    // TeleportCheck measures no distance and does not jump.
    if (pos) m_OwnerPosition = *pos;
}

void ItemPetEntity::Render(uint32_t first, uint32_t, uint32_t renderType, uint32_t mountFlag) {
    NetEntityClass2::Render(first, 0, renderType, mountFlag);
}

// States without a case play 0, and most animations loop. The appear animation loops as well;
// HandleStateEvent counts its ends to know when the pet is done.
void ItemPetEntity::ChangeAnimation(uint32_t state, uint32_t) {
    if (!m_pActor) return;
    int32_t id = 0;
    bool loop = true;
    switch (state) {
        case kAppearing:
        case kGesture:
            id = 37;
            break;
        case kDying:
            // A pet whose owner died falls once with 19 and then holds 20. One that was merely put
            // away keeps its looping animation 0 while it fades.
            id = m_Died ? 19 : 0;
            loop = !m_Died;
            break;
        case kDead:
            id = m_Died ? 20 : 0;
            break;
        case kFidget:
            id = 3;
            break;
        case kSpecial:
            id = 40;
            break;
        case kWaitBehind:
            id = 11;
            break;
        case kResting:
            id = 16;
            break;
        case kPickUp:
            id = 12;
            break;
        case kWalk:
        case kWalkAway:
        case kWander:
        case kReturn:
        case kToResting:
        case kRunBehind:
        case kToItem:
            id = 2;
            break;
        default:
            id = 0;
            break;
    }
    m_pActor->PlayAnimation(id, loop, nullptr);
}

namespace {

// The PET effects of the aura modes 0 to 3.
constexpr uint32_t kAuraEffects[4] = {0, 48, 47, 49};
constexpr uint32_t kEnabledEffect = 50;

}  // namespace

void ItemPetEntity::PlayPetEffect(uint32_t effect) {
    Services().Skills().Notice(this, EntityStateNotice::kPetEffectStart, effect);
}

void ItemPetEntity::StopPetEffect(uint32_t effect) {
    Services().Skills().Notice(this, EntityStateNotice::kPetEffectStop, effect);
}

void ItemPetEntity::SetEnabled(bool enabled) {
    m_Enabled = enabled ? 1 : 0;
    if (enabled) {
        PlayPetEffect(kEnabledEffect);
        return;
    }
    StopPetEffect(kEnabledEffect);
    ClearAuraMode(3);
}

void ItemPetEntity::SetAuraMode(int32_t mode) {
    // All three effects are stopped first so that two auras never overlap. Mode 2 stops 48, 47 and
    // 49 and then starts 47; a mode outside 1 to 3 becomes 0 and takes the table's entry 0.
    for (int m = 1; m <= 3; ++m) StopPetEffect(kAuraEffects[m]);
    m_AuraMode = mode >= 1 && mode <= 3 ? mode : 0;
    PlayPetEffect(kAuraEffects[m_AuraMode]);
}

void ItemPetEntity::ClearAuraMode(int32_t mode) {
    if (mode >= 1 && mode <= 3) StopPetEffect(kAuraEffects[mode]);
    m_AuraMode = 0;
}

void ItemPetEntity::SetOwnerPose(const D3DXVECTOR3& position, const D3DXVECTOR3& rotation, float speed,
                                 uint32_t state, int32_t socialMotion) {
    // The path is a trail of places where the owner has been. The first point is dropped when the
    // owner is over 400 from the pet, and further ones when the owner is over 100 from the last
    // point, so small steps next to the pet do not make it walk.
    const bool queued = !m_Path.empty();
    const D3DXVECTOR3 reference = queued ? m_Path.back() : m_Position;
    const float threshold = queued ? 100.0f : 400.0f;
    const uint32_t s = m_CurState.Get();
    if (Distance(position, reference) > threshold &&
        !InSet(s, {kWaitBehind, kWalkAway, kRunBehind, kToResting, kToItem, kSpecial, kResting, kPickUp})) {
        m_Path.push_back(position);
        // A moving owner puts off the wandering, which is meant for long standstills.
        m_WanderTime = PetNow();
    }
    m_OwnerPosition = position;
    m_OwnerRotation = rotation;
    const float yaw = rotation.y;
    // With the owner at the origin and yaw 0, left is (-100, 0, 0), right (100, 0, 0), front (0,
    // 0, 50) and back (0, 0, -300).
    m_Left = InOwnerFrame(position, yaw, -100.0f, 0.0f);
    m_Right = InOwnerFrame(position, yaw, 100.0f, 0.0f);
    m_Front = InOwnerFrame(position, yaw, 0.0f, 50.0f);
    m_Back = InOwnerFrame(position, yaw, 0.0f, -300.0f);
    m_OwnerSpeed = speed;
    // The speed can only rise here, so an owner who slows down does not slow a pet that is still
    // catching up. Entering a standing state such as kIdle puts it back to 0.
    if (m_MoveSpeed < speed) m_MoveSpeed = speed;
    m_OwnerState = state;
    m_OwnerSocialMotion = socialMotion;
}

// While this holds, the pet goes behind the owner and stays there; kWaitBehind ends as soon as it
// no longer does.
bool ItemPetEntity::OwnerBusy() const {
    const uint32_t s = m_OwnerState;
    return InSet(s, {0x20001, 0x20004, 0x50003, 0x50005, 0x50006, 0x60009, 0x6000A, 0x80001, 0x80002, 0xA0001,
                     0xE0001, 0xE0002, 0xE0003, 0xE0004, 0xE0007, 0x120001, 0x120002, 0x120004, 0x120012});
}

bool ItemPetEntity::OwnerResting() const {
    return InSet(m_OwnerState, {0xD0002, 0xD0005, 0xD0006});
}

bool ItemPetEntity::WanderDue() {
    if (PetNow() - m_WanderTime <= kWanderSeconds) return false;
    // A true answer also restarts the clock, so ask this only when the wandering will really
    // start. The callers put it last in their conditions for that reason.
    m_WanderTime = PetNow();
    return true;
}

// Looting is done by the client of the pet's owner alone; pets of other players fail the serial
// test and do not search or send anything.
bool ItemPetEntity::IsLocalLootPet() const {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    return m_KindIndex == kLootKindIndex && local && local->GetID().m_ID == m_OwnerSerial &&
           CFeatureSwitch::Instance().IsEnabled(kLootFeature);
}

void ItemPetEntity::Queue(const D3DXVECTOR3& point, float speed) {
    m_Path.push_back(point);
    m_MoveSpeed = speed;
    // Only the first point becomes the move target. Later ones wait in the path until
    // MoveAndArrive reaches them.
    if (m_Path.size() == 1) SetMoveTarget(point, 0, 1);
}

void ItemPetEntity::RequestState(uint32_t state) {
    SetNextState(StateID(state));
}

void ItemPetEntity::FaceOwner() {
    D3DXVECTOR3 d = m_OwnerPosition - m_Position;
    d.y = 0.0f;
    // At practically the same spot there is no direction to compute, so the present rotation
    // stays.
    if (FlatDistance(m_OwnerPosition, m_Position) < 0.001f) return;
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        graph->SetEntityRotation(this, 0.0f, DirectionToYaw(d), 0.0f);
    else
        m_Rotation = D3DXVECTOR3(0.0f, DirectionToYaw(d), 0.0f);
}

void ItemPetEntity::FaceHeading() {
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        graph->SetEntityRotation(this, 0.0f, m_OwnerRotation.y, 0.0f);
    else
        m_Rotation = D3DXVECTOR3(0.0f, m_OwnerRotation.y, 0.0f);
}

void ItemPetEntity::FaceTarget() {
    // Standing on the target gives no direction, so the pet takes the owner's heading instead.
    if (FlatDistance(m_MoveTarget, m_Position) < 0.001f) {
        FaceHeading();
        return;
    }
    D3DXVECTOR3 d = m_MoveTarget - m_Position;
    d.y = 0.0f;
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        graph->SetEntityRotation(this, 0.0f, DirectionToYaw(d), 0.0f);
}

bool ItemPetEntity::TeleportCheck() {
    const float far = m_KindIndex == kLootKindIndex ? kLootTeleportFar : kTeleportFar;
    if (Distance(m_OwnerPosition, m_Position) <= far) return false;
    D3DXVECTOR3 jump = m_OwnerPosition;
    // The end of the trail is preferred to the owner's own position, since it is a place the owner
    // has already walked on.
    if (!m_Path.empty()) jump = m_Path.back();
    m_Path.clear();
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        graph->SetEntityPosition(this, jump.x, jump.y, jump.z);
    else
        m_Position = jump;
    SetMoveTarget(jump, 0, 1);
    // The jump point becomes the whole path, so the next arrival test finds it reached, removes it
    // and ends the walk normally.
    m_Path.push_back(jump);
    // The loot targets were chosen for a trip that the jump has ended, so they are dropped; the
    // false keeps this return from being sent.
    if (IsLocalLootPet()) ReturnToOwner(false);
    return true;
}

bool ItemPetEntity::MoveStepToTarget(uint32_t state) {
    // After a jump the pet has already moved, and a further step would start from stale data.
    if (TeleportCheck()) return false;
    // A path queued while the owner stood still has no speed of its own: the pet walks then.
    const float own = m_MoveSpeed > 0.0f ? m_MoveSpeed : 100.0f;
    // Five percent above the recorded speed lets the pet close the gap: 200 becomes 210, and the
    // fallback of 100 becomes 105. Trips to an item and back run at a fixed 600.
    const float speed = (state == kToItem || state == kReturn) ? 600.0f : own * 1.05f;
    const D3DXVECTOR3 before = m_Position;
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    StepToward(speed, system ? system->GetStep() : 0.0);
    // A single step of more than kMaxStep is taken as a bad result and undone; the jump check then
    // decides whether the pet belongs elsewhere.
    if (Distance(before, m_Position) > kMaxStep) {
        m_Position = before;
        TeleportCheck();
        return false;
    }
    return true;
}

void ItemPetEntity::MoveAndArrive(uint32_t state) {
    MoveStepToTarget(state);
    if (FlatDistance(m_MoveTarget, m_Position) >= kArrive) return;
    // The first point is removed only if it is the one just reached. A target that was set apart
    // from the path leaves the path whole, and the pet then starts on its first point.
    if (!m_Path.empty() && FlatDistance(m_Path.front(), m_MoveTarget) < kArrive) m_Path.erase(m_Path.begin());
    if (!m_Path.empty()) {
        SetMoveTarget(m_Path.front(), 0, 1);
        return;
    }
    // Pulls the target onto the pet, so that later updates measure no remaining distance while the
    // state change is under way.
    SetMoveTarget(m_Position, 0, 1);
    if (state == kToResting)
        RequestState(kResting);
    else if (state == kRunBehind)
        RequestState(kWaitBehind);
    else
        RequestState(kIdle);
}

void ItemPetEntity::ApplyStyle() {
    // Leaves m_StyleApplied alone, so a model that is still loading gets its style from a later
    // idle update.
    if (!m_pActor || !m_pActor->CheckLoaded()) return;
    const EntityStatRecord* stats = GetStats();
    const int32_t variant = stats ? stats->m_Level : 0;
    // A pet that grew (the look upgrade messages raise its level byte) takes its new look.
    if (m_StyleApplied && variant == m_StyleVariant) return;
    const ItemPetHooks& hooks = GetItemPetHooks();
    HalixActorInst* model = m_pActor->GetActorInstance();
    const int32_t itemKind = GetItemPetItemKind(m_KindIndex);
    const int32_t part = CStyleTable::GetPartIndex(itemKind);
    const CItemScript* petItem = m_ItemType != 0 && hooks.itemScript ? hooks.itemScript(m_ItemType) : nullptr;
    // The former variant is -1 the first time, as there is nothing to take off yet. After a growth
    // from 2 to 3 the hook gets 2 and 3.
    if (hooks.changePartVariant)
        hooks.changePartVariant(part, model, m_StyleApplied ? m_StyleVariant : -1, variant, petItem);
    m_StyleVariant = variant;
    // The worn style is put on once; a later growth changes just the variant part above.
    if (m_StyleApplied) return;
    if (m_StyleTab > 0 && g_pStyleTable &&
        g_pStyleTable->GetPartValue(itemKind, m_StyleTab, m_StylePart) != 0 && hooks.changeStyle)
        hooks.changeStyle(part, model, -1, -1, m_StylePart, CStyleTable::GetTabIndex(m_StyleTab));
    m_StyleApplied = 1;
}

// Names the bit of m_LootOptions that decides about an item. Kind 14 gives 5, so the mask is 1 <<
// 5 = 0x20. A kind with no rule of its own gives 0, and -1 means the item has no usable script and
// is left lying.
int ItemPetEntity::LootBitOf(uint32_t groundType, const std::string& name) {
    // Tested before the name, because money is known by its type and needs no script.
    if (groundType == kMoneyGroundType) return 1;
    const auto& scripts = GetItemPetHooks().itemScriptByName;
    const CItemScript* script = scripts && !name.empty() ? scripts(name) : nullptr;
    if (!script || script->m_Name.empty()) return -1;
    const int32_t k = script->Kind();
    if (k == 28) return 2;
    if (k == 46) return 3;
    if (k >= 1 && k <= 12) return 4;
    if (k >= 13 && k <= 18) return 5;
    if ((k >= 19 && k <= 23) || k == 95 || k == 97) return 6;
    if ((k >= 24 && k <= 27) || (k >= 82 && k <= 84)) return 7;
    if (k == 52) return 8;
    if ((k >= 43 && k <= 45) || k == 110) return 9;
    if (k == 35) return 10;
    if ((k >= 54 && k <= 65) || k == 105) return 11;
    if (k == 32) return 12;
    return 0;
}

bool ItemPetEntity::SearchLoot() {
    const auto& skill = GetItemPetHooks().localSkillEffect;
    // Either the effect or this owner state forbids looting; the targets of an earlier search are
    // left as they are.
    if ((skill && skill(kNoPickUpEffect)) || m_OwnerState == 0x60015) return false;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    m_LootTargets.clear();
    if (!graph) return false;
    // Forgets requested items that have left the scene, which keeps the list short and lets a key
    // that appears again be fetched.
    m_LootRequested.erase(std::remove_if(m_LootRequested.begin(), m_LootRequested.end(),
                                         [&](const HalixID2& k) { return graph->FindEntity(k) == nullptr; }),
                          m_LootRequested.end());
    // The graph keeps the result itself, and GetRangeResults reads it below. The fourth component
    // is the radius.
    graph->CollectInRangeAll(
        D3DXVECTOR4(m_OwnerPosition.x, m_OwnerPosition.y, m_OwnerPosition.z, kLootSearchRange));
    std::vector<std::pair<float, HalixID2>> found;
    const D3DXVECTOR3 from =
        CPlayer::GetLocalPlayer() ? CPlayer::GetLocalPlayer()->GetPosition() : m_OwnerPosition;
    for (SceneGraphEntity* e : graph->GetRangeResults()) {
        const HalixID2& key = e->GetSceneKey();
        // The high word of the type marks things on the ground; kMoneyGroundType passes too, as
        // 0xB0000 >> 16 is 11.
        if ((key.m_Type >> 16) != 11) continue;
        if (Distance(e->GetScenePosition(), m_OwnerPosition) > kLootSearchRange) continue;
        // Skips items already asked for or refused; otherwise the pet would run to the same one
        // over and over.
        if (std::find(m_LootRequested.begin(), m_LootRequested.end(), key) != m_LootRequested.end()) continue;
        const auto* object = dynamic_cast<const EntityObjectClass*>(e);
        const int bit = LootBitOf(key.m_Type, object ? object->GetName() : std::string());
        if (bit < 0 || !(m_LootOptions & (1u << bit))) continue;
        // Ordered by the distance to the player, not to the pet.
        found.emplace_back(Distance(e->GetScenePosition(), from), key);
    }
    // Nearest last: targets are taken from the end.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& f : found) m_LootTargets.push_back(f.second);
    if (m_LootTargets.empty()) return false;
    GoToNextLootTarget();
    return true;
}

// The target stays at the end of the list while the pet walks to it and leaves only when the
// request is out or the item has vanished. Vanished items are skipped in the loop, and with none
// left the pet goes home.
void ItemPetEntity::GoToNextLootTarget() {
    m_PickUpPending = 0;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    while (!m_LootTargets.empty()) {
        SceneGraphEntity* item = graph ? graph->FindEntity(m_LootTargets.back()) : nullptr;
        if (!item) {
            m_LootTargets.pop_back();
            continue;
        }
        const D3DXVECTOR3 where = item->GetScenePosition();
        SetMoveTarget(where, 0, 1);
        RequestState(kToItem);
        if (const auto& send = GetItemPetHooks().sendLootMove) send(kToItem, m_Position, where);
        return;
    }
    ReturnToOwner(true);
}

void ItemPetEntity::ReturnToOwner(bool sendMove) {
    m_LootTargets.clear();
    // The end of the trail comes first, then the owner's last known place. The path is cut down to
    // that one point, so the pet does not walk the whole trail again.
    const D3DXVECTOR3 back = m_Path.empty() ? m_OwnerPosition : m_Path.back();
    m_Path.clear();
    m_Path.push_back(back);
    SetMoveTarget(back, 0, 1);
    RequestState(kReturn);
    if (sendMove)
        if (const auto& send = GetItemPetHooks().sendLootMove) send(kReturn, m_Position, back);
}

void ItemPetEntity::OnPickUpRefused(const HalixID2& item) {
    m_PickUpPending = 0;
    // Remembering the item keeps SearchLoot from choosing it again for as long as it lies there.
    if (std::find(m_LootRequested.begin(), m_LootRequested.end(), item) == m_LootRequested.end())
        m_LootRequested.push_back(item);
    if (IsLocalLootPet()) GoToNextLootTarget();
}

// Gives up a request that got no answer in time, so that the pet does not wait forever. The item
// stays in m_LootRequested and is not tried again.
bool ItemPetEntity::ExpirePickUp() {
    if (!m_PickUpPending || PetNow() - m_PickUpSentAt < kPickUpWaitSeconds) return false;
    ClientLogOnce("itempet.pickup-timeout", "item pet: no answer to the pick-up of %u/%u; given up",
                  m_PickUpItem.m_Type, m_PickUpItem.m_ID);
    // Cleared before the hook runs, so the request no longer counts as open when others are told
    // of it.
    m_PickUpPending = 0;
    if (const auto& abandon = GetItemPetHooks().abandonPickUp) abandon(m_PickUpItem);
    if (IsLocalLootPet()) GoToNextLootTarget();
    return true;
}

void ItemPetEntity::LootStep() {
    if (ExpirePickUp()) return;
    // With a request under way the pet stands and waits; OnPickUpRefused or the timeout above
    // moves it on.
    if (m_PickUpPending || m_LootTargets.empty()) return;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    const HalixID2 key = m_LootTargets.back();
    // Someone else may have taken the item during the walk, so its presence is checked on every
    // step.
    if (!graph || !graph->FindEntity(key)) {
        m_LootTargets.pop_back();
        GoToNextLootTarget();
        return;
    }
    if (FlatDistance(m_MoveTarget, m_Position) >= kArrive) return;
    // The pet stops where it is. With the target on its own position the arrival test above also
    // passes on later tries.
    SetMoveTarget(m_Position, 0, 1);
    // A request that cannot go out yet (the item slots wait for another reply) keeps its target: the pet
    // waits at the item and asks again, instead of standing there with nothing to do.
    const auto& send = GetItemPetHooks().sendPickUp;
    if (!send || !send(key)) return;
    // From here on the item is tracked by m_PickUpItem and the pending flag, no longer as a
    // target.
    m_LootTargets.pop_back();
    m_PickUpPending = 1;
    m_PickUpSentAt = PetNow();
    m_PickUpItem = key;
    m_LootRequested.push_back(key);
}

// Works through the possible activities in order of priority and leaves at the first that applies:
// fading, looting, following the trail, the special action, then the owner's state, and small idle
// habits last. Moving a test changes what wins.
void ItemPetEntity::IdleUpdate() {
    ApplyStyle();
    if (IsFading()) return RequestState(kDying);
    ExpirePickUp();
    if (IsLocalLootPet() && SearchLoot()) {
        UpdateSoundActions();
        return;
    }
    if (!m_Path.empty()) return RequestState(kWalk);
    if (m_ActionFlag) return RequestState(kSpecial);
    if (OwnerBusy()) {
        // The path is empty at this point, so Queue makes the point behind the owner the move
        // target right away.
        Queue(m_Back, 200.0f);
        return RequestState(kRunBehind);
    }
    if (OwnerResting()) {
        Queue(m_Right, 100.0f);
        return RequestState(kToResting);
    }
    // The two seconds keep the pet from setting off again as soon as it has stopped; a pet within
    // 50 of its place stays.
    if (Distance(m_Right, m_Position) >= 50.0f && PetNow() - m_StateTime > 2.0) {
        Queue(m_Right, 100.0f);
        return RequestState(kWalkAway);
    }
    if (m_OwnerState == 0x70001 && m_OwnerSocialMotion == 503) return RequestState(kGesture);
    if (IsIdleActionDue()) return RequestState(kFidget);
    if (WanderDue()) {
        // A short round: in front of the owner, to the left, then 0.3 of the way to the back
        // point, which is 300 * 0.3 = 90 behind. Only the first needs Queue, which sets both the
        // target and the speed.
        Queue(m_Front, 100.0f);
        m_Path.push_back(m_Left);
        m_Path.push_back(m_OwnerPosition + (m_Back - m_OwnerPosition) * 0.3f);
        return RequestState(kWander);
    }
    UpdateSoundActions();
}

void ItemPetEntity::EnterPlain(uint32_t state) {
    ChangeAnimation(state, 0);
    LoadSoundActions();
}

// Returns whether the event was handled. Messages are dealt with first and matter only as state
// changes or animation ends; enter, update and exit then go to the walking block or the switch.
bool ItemPetEntity::HandleStateEvent(int event, EntityMessage* message, StateID* state) {
    const uint32_t s = state->Get();
    if (s == 0x10002) return false;
    if (event == kStateEventMessage) {
        if (message && message->m_nMessage == kMsgStateChange) return OnStateMessage(message);
        if (!message || message->m_nMessage != kMsgAnimationEnd) return false;
        switch (s) {
            case kAppearing:
                // The appear animation has to end twice before the pet turns idle; the count is
                // reset when the state is entered.
                if (++m_AppearCount >= 2) RequestState(kIdle);
                break;
            case kDying:
                RequestState(kDead);
                break;
            case kFidget:
            case kGesture:
            case kPickUp:
                RequestState(kIdle);
                break;
            case kSpecial:
                // The first three ends raise the count to 3 and the fourth leaves, so the
                // animation runs four times.
                if (m_ActionLoops >= 3) {
                    m_ActionFlag = 0;
                    RequestState(kIdle);
                } else {
                    ++m_ActionLoops;
                }
                break;
            case kWalk:
            case kWalkAway:
            case kWander:
            case kReturn:
            case kToResting:
            case kRunBehind:
            case kToItem:
                // The walking animation loops, so its sounds are loaded again for every round.
                LoadSoundActions();
                break;
            default:
                break;
        }
        return true;
    }
    const bool enter = event == kStateEventEnter, update = event == kStateEventUpdate,
               exit = event == kStateEventExit;
    const bool walking = InSet(s, {kWalk, kWalkAway, kWander, kReturn, kToResting, kRunBehind, kToItem});
    if (walking) {
        if (enter) {
            EnterPlain(s);
            // Turned on entry and again on every update, because the target moves on from point to
            // point.
            FaceTarget();
        } else if (update) {
            UpdateSoundActions();
            FaceTarget();
            if (IsFading()) {
                // Fading comes first in every state that checks it, so a detached pet stops
                // following at once.
                RequestState(kDying);
            } else if (s == kToItem) {
                // The item is a target outside m_Path. MoveAndArrive would carry on with the path
                // or turn idle on arrival, so the pick-up logic takes its place.
                MoveStepToTarget(s);
                LootStep();
            } else if (!m_Path.empty() || FlatDistance(m_MoveTarget, m_Position) >= kArrive) {
                MoveAndArrive(s);
            } else {
                // Nothing is left to walk, for example after a jump, so the state ends as
                // MoveAndArrive would have ended it.
                RequestState(s == kToResting ? kResting : s == kRunBehind ? kWaitBehind : kIdle);
            }
        } else if (exit) {
            StopEffects();
            ClearSoundActions();
        }
        return true;
    }
    switch (s) {
        case kSpawning:
            if (enter) {
                m_MoveSpeed = 0.0f;
                PlayPetEffect(kSpawnEffect);
            } else if (update) {
                // A pet without an actor counts as ready, since there is nothing to load. With
                // one, the style can be applied only after loading.
                if (!m_pActor || m_pActor->CheckLoaded()) {
                    RequestState(kAppearing);
                    ApplyStyle();
                }
            } else if (exit) {
                m_dIdleActionDelay = 0.0;
            }
            return true;
        case kAppearing:
            if (enter) {
                EnterPlain(s);
                OnAnimationChanged();
                m_MoveSpeed = 0.0f;
                m_AppearCount = 0;
                m_StateTime = PetNow();
                FaceOwner();
            } else if (update) {
                if (IsFading()) {
                    RequestState(kDying);
                } else if (!m_Path.empty()) {
                    // The owner has already gone on, so the pet follows without finishing its
                    // appearance.
                    RequestState(kWalk);
                } else if (m_ActionFlag) {
                    RequestState(kSpecial);
                } else if (!m_pActor) {
                    // Without an actor no animation ends: the pet appears at once.
                    RequestState(kIdle);
                } else if (PetNow() - m_StateTime > kAppearSeconds) {
                    ClientLogOnce("itempet.appear-timeout",
                                  "item pet: its appear animation did not end; idle");
                    RequestState(kIdle);
                }
                UpdateSoundActions();
            } else if (exit) {
                m_dIdleActionDelay = 0.0;
                ClearSoundActions();
                StopEffects();
            }
            return true;
        case kIdle:
            if (enter) {
                EnterPlain(s);
                OnAnimationChanged();
                m_MoveSpeed = 0.0f;
                FaceHeading();
                m_StateTime = PetNow();
            } else if (update) {
                IdleUpdate();
            } else if (exit) {
                m_dIdleActionDelay = 0.0;
                ClearSoundActions();
                StopEffects();
            }
            return true;
        case kDying:
        case kDead:
            if (enter) {
                if (s == kDying) {
                    // A leaving pet gives up its items, so no further request is sent for them.
                    m_LootTargets.clear();
                    PlayPetEffect(kDyingEffect);
                }
                EnterPlain(s);
                OnAnimationChanged();
                m_MoveSpeed = 0.0f;
                FaceOwner();
                m_StateTime = PetNow();
            } else if (update) {
                // No way out is requested here: kDying goes on to kDead at the animation end, and
                // the fading list then releases the pet.
                UpdateSoundActions();
            } else if (exit) {
                m_dIdleActionDelay = 0.0;
                ClearSoundActions();
                StopEffects();
            }
            return true;
        case kFidget:
        case kGesture:
            if (enter) {
                EnterPlain(s);
                if (s == kFidget) {
                    OnAnimationChanged();
                    FaceOwner();
                } else {
                    FaceHeading();
                }
                m_MoveSpeed = 0.0f;
            } else if (update) {
                if (s == kFidget) UpdateSoundActions();
                if (IsFading())
                    RequestState(kDying);
                else if (!m_Path.empty())
                    RequestState(kWalk);
                // Without an actor no animation end arrives to finish this state, so it is left
                // from here.
                if (!m_pActor) RequestState(kIdle);
            } else if (exit) {
                ClearSoundActions();
                if (s == kFidget) StopEffects();
            }
            return true;
        case kSpecial:
            if (enter) {
                EnterPlain(s);
                FaceOwner();
                m_MoveSpeed = 0.0f;
                m_ActionLoops = 0;
                // Saved before ClearAuraMode, which sets the mode to 0. The special action shows
                // aura 1, and the exit brings the saved one back.
                m_SavedAuraMode = m_AuraMode;
                ClearAuraMode(m_AuraMode);
                SetAuraMode(1);
            } else if (update) {
                if (IsFading())
                    RequestState(kDying);
                else if (!m_ActionFlag || !m_pActor) {
                    // Also cleared when there is no actor; otherwise idle would see the flag and
                    // come straight back here.
                    m_ActionFlag = 0;
                    RequestState(kIdle);
                }
                UpdateSoundActions();
            } else if (exit) {
                ClearSoundActions();
                ClearAuraMode(1);
                SetAuraMode(m_SavedAuraMode);
            }
            return true;
        case kWaitBehind:
        case kResting:
            if (enter) {
                EnterPlain(s);
                FaceHeading();
                m_MoveSpeed = 0.0f;
            } else if (update) {
                // The order is the priority: fading, a trail to follow, then the end of the
                // owner's fight or rest. Wandering comes last, because WanderDue restarts its
                // clock when it says yes.
                if (IsFading())
                    RequestState(kDying);
                else if (!m_Path.empty())
                    RequestState(kWalk);
                else if (s == kResting && m_ActionFlag)
                    RequestState(kSpecial);
                else if (s == kWaitBehind && !OwnerBusy())
                    RequestState(kIdle);
                else if (s == kResting && !OwnerResting())
                    RequestState(kIdle);
                else if (s == kResting && WanderDue()) {
                    Queue(m_Front, 100.0f);
                    m_Path.push_back(m_Left);
                    m_Path.push_back(m_OwnerPosition + (m_Back - m_OwnerPosition) * 0.3f);
                    RequestState(kWander);
                }
                UpdateSoundActions();
            } else if (exit) {
                ClearSoundActions();
            }
            return true;
        case kPickUp:
            if (enter) {
                EnterPlain(s);
                FaceHeading();
            } else if (update) {
                // A change already under way must not be overridden by a second choice of target;
                // this update would otherwise choose one every time until the state has changed.
                if (IsLocalLootPet() && !IsChangePending()) {
                    if (!m_LootTargets.empty())
                        GoToNextLootTarget();
                    else
                        ReturnToOwner(true);
                }
                UpdateSoundActions();
            } else if (exit) {
                ClearSoundActions();
            }
            return true;
        default:
            return false;
    }
}
