/*
 * Answers the equipment manager's questions about one entity and passes its calls on to it. The
 * constructor casts the entity once to a network entity and once to a player; a failed cast leaves
 * null, and the methods that need that view then return a default or do nothing. Methods that use
 * the plain entity make no null test, so it must not be null. The pointers are not owned, so the
 * entity must outlive this object.
 */
#include "item/EntityEquipSide.h"

#include "core/HalixID2.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"

EntityEquipSide::EntityEquipSide(EntityObjectClass* entity)
    : m_pEntity(entity),
      m_pNetEntity(dynamic_cast<NetEntityClass2*>(entity)),
      m_pPlayer(dynamic_cast<CPlayer*>(entity)) {}

uint32_t EntityEquipSide::GetTypeWord() const {
    return m_pEntity->GetID().m_Type;
}

const EntityScript* EntityEquipSide::GetTemplate() const {
    // The template is looked up by the current type word on each call, so nothing has to be
    // refreshed here if the type changes.
    return EntityTemplateDb::FindScript(GetTypeWord());
}

const CInventorySlotManager* EntityEquipSide::GetItemSlots() const {
    return m_pPlayer ? m_pPlayer->GetItemSlots() : nullptr;
}

bool EntityEquipSide::IsCostumeShown() const {
    return m_pPlayer && (m_pPlayer->GetCharOptions() & kCostumeShownBit) != 0;
}

uint8_t EntityEquipSide::GetAppearanceMode() const {
    return m_pPlayer ? m_pPlayer->GetGrade() : 0;
}

int32_t EntityEquipSide::GetSecondStyle() const {
    return m_pPlayer ? m_pPlayer->GetLookValueB() : 0;
}

uint32_t EntityEquipSide::GetStateId() const {
    return m_pEntity->GetState().Get();
}

bool EntityEquipSide::IsActorLoaded() const {
    return m_pEntity->IsActorReady();
}

void EntityEquipSide::SelectWeaponAnimations() {
    if (m_pPlayer) m_pPlayer->SelectWeaponAnimations();
}

void EntityEquipSide::SetWeaponEffects(bool on) {
    if (m_pNetEntity) Services().Skills().RefreshEquipStateEffect(m_pNetEntity, on);
}

int32_t EntityEquipSide::GetEntityEffectId() const {
    return m_pNetEntity ? m_pNetEntity->GetEquipEffectType() : 0;
}

int32_t EntityEquipSide::GetPlayerState() const {
    // The motion id stays after the motion ends; a later pose must not take its hand tool.
    if (!m_pPlayer || m_pEntity->GetState().Get() != kSocialMotionState) return 0;
    return m_pPlayer->GetPendingSocialMotion();
}

const HalixItemBase* EntityEquipSide::GetFishingItem() const {
    const auto& rod = GetNetEntityStateHooks().fishingRod;
    HalixItemSlotManager* slots = m_pPlayer ? m_pPlayer->GetItemSlots() : nullptr;
    // Without a player there are no slots, so this test also keeps the hook from being called with
    // a null player. The hook itself may be unset.
    if (!slots || !rod) return nullptr;
    const HalixID2 key = rod(m_pPlayer);
    // The hook gives an id, not an item, and the id is looked up on each call, so no item pointer
    // is kept between calls.
    return key.IsNull() ? nullptr : slots->FindItemByID2(key);
}

bool EntityEquipSide::HasSkillEffect(int32_t id) const {
    const auto& has = GetNetEntityStateHooks().hasSkillEffect;
    // The order of the tests matters: a negative id is refused before the cast, which would turn
    // -1 into 4294967295, and the hook is tested before it is called.
    return m_pNetEntity && id >= 0 && has && has(m_pNetEntity, static_cast<uint32_t>(id));
}

void EntityEquipSide::StartEntityEffect(int32_t id, int32_t subtype) {
    if (m_pNetEntity) m_pNetEntity->ShowEquipEffect(id, subtype);
}

void EntityEquipSide::StopEntityEffect(int32_t id, int32_t subtype) {
    if (m_pNetEntity) m_pNetEntity->HideEquipEffect(id, subtype);
}

bool EntityEquipSide::IsUseItemIdle() const {
    const HalixItemSlotManager* slots = m_pPlayer ? m_pPlayer->GetItemSlots() : nullptr;
    // An entity without item slots has no item in use and counts as idle, so the default here is
    // true, not false.
    return !slots || slots->IsUseItemIdle();
}
