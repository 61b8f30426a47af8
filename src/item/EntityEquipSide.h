#pragma once
// What the equipment manager reads of an entity of the world or of a character preview: its type and
// template, a player's item slots, grade, styles and state, and the player calls it makes back.
// A player shows its costume slots while bit 0x10 of its option word is set. The costume's effect is
// the entity's equipment effect; the skill-effect test asks the entity's skill state.
#include <cstdint>

#include "item/EquipEntity.h"

class CPlayer;
class EntityObjectClass;
class NetEntityClass2;

class EntityEquipSide : public EquipEntity {
public:
    static constexpr uint32_t kCostumeShownBit = 0x10;
    static constexpr uint32_t kSocialMotionState = 0x70001;

    explicit EntityEquipSide(EntityObjectClass* entity);

    uint32_t GetTypeWord() const override;
    const EntityScript* GetTemplate() const override;
    const CInventorySlotManager* GetItemSlots() const override;
    bool IsCostumeShown() const override;
    uint8_t GetAppearanceMode() const override;
    int32_t GetSecondStyle() const override;
    int32_t GetEntityEffectId() const override;
    // The social motion a player plays, while it plays one (0 otherwise): 611 and 612 hold a hand tool.
    int32_t GetPlayerState() const override;
    uint32_t GetStateId() const override;
    // The rod of the player's fishing, found again among its items; null when it holds none.
    const HalixItemBase* GetFishingItem() const override;
    bool IsActorLoaded() const override;
    bool IsUseItemIdle() const override;
    bool HasSkillEffect(int32_t id) const override;
    void StartEntityEffect(int32_t id, int32_t subtype) override;
    void StopEntityEffect(int32_t id, int32_t subtype) override;
    void SelectWeaponAnimations() override;
    // The state skill's weapon glow follows the hand items on and off.
    void SetWeaponEffects(bool on) override;

private:
    EntityObjectClass* m_pEntity;
    NetEntityClass2* m_pNetEntity;
    CPlayer* m_pPlayer;
};
