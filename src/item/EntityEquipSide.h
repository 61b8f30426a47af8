#pragma once
// What the equipment manager reads of an entity of the world or of a character preview: its type and
// template, a player's item slots, grade, styles and state, and the player calls it makes back.
// A player shows its costume slots while bit 0x10 of its option word is set. The entity effects, the
// skill-effect test and the fishing item are not served here: they answer none and start nothing.
#include <cstdint>

#include "item/EquipEntity.h"

class CPlayer;
class EntityObjectClass;

class EntityEquipSide : public EquipEntity {
public:
    static constexpr uint32_t kCostumeShownBit = 0x10;

    explicit EntityEquipSide(EntityObjectClass* entity);

    uint32_t GetTypeWord() const override;
    const EntityScript* GetTemplate() const override;
    const CInventorySlotManager* GetItemSlots() const override;
    bool IsCostumeShown() const override;
    uint8_t GetAppearanceMode() const override;
    int32_t GetSecondStyle() const override;
    int32_t GetEntityEffectId() const override { return 0; }
    int32_t GetPlayerState() const override { return 0; }
    uint32_t GetStateId() const override;
    const HalixItemBase* GetFishingItem() const override { return nullptr; }
    bool IsActorLoaded() const override;
    bool IsUseItemIdle() const override;
    bool HasSkillEffect(int32_t) const override { return false; }
    void StartEntityEffect(int32_t, int32_t) override {}
    void StopEntityEffect(int32_t, int32_t) override {}
    void SelectWeaponAnimations() override;
    // The state skill's weapon glow follows the hand items on and off.
    void SetWeaponEffects(bool on) override;

private:
    EntityObjectClass* m_pEntity;
    CPlayer* m_pPlayer;
};
