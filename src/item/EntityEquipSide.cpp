#include "item/EntityEquipSide.h"

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "item/HalixItemSlotManager.h"

EntityEquipSide::EntityEquipSide(EntityObjectClass* entity)
    : m_pEntity(entity), m_pPlayer(dynamic_cast<CPlayer*>(entity)) {}

uint32_t EntityEquipSide::GetTypeWord() const {
    return m_pEntity->GetID().m_Type;
}

const EntityScript* EntityEquipSide::GetTemplate() const {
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
    if (auto* entity = dynamic_cast<NetEntityClass2*>(m_pEntity))
        Services().Skills().RefreshEquipStateEffect(entity, on);
}

bool EntityEquipSide::IsUseItemIdle() const {
    const HalixItemSlotManager* slots = m_pPlayer ? m_pPlayer->GetItemSlots() : nullptr;
    return !slots || slots->IsUseItemIdle();
}
