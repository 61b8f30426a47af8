#pragma once
// What the equipment code reads of an entity and the few calls it makes on it. World players and
// the gate's previews are read through item/EntityEquipSide.
#include <cstdint>

class CInventorySlotManager;
class EntityScript;
class HalixItemBase;

class EquipEntity {
public:
    virtual ~EquipEntity() = default;

    virtual uint32_t GetTypeWord() const = 0;
    // The entity template of the type word; null when the type has none.
    virtual const EntityScript* GetTemplate() const = 0;
    // The inventories whose inventory 0 is the equipment; null when the entity has none.
    virtual const CInventorySlotManager* GetItemSlots() const = 0;
    virtual bool IsCostumeShown() const = 0;
    virtual uint8_t GetAppearanceMode() const = 0;
    virtual int32_t GetSecondStyle() const = 0;
    virtual int32_t GetEntityEffectId() const = 0;
    virtual int32_t GetPlayerState() const = 0;
    virtual uint32_t GetStateId() const = 0;
    virtual const HalixItemBase* GetFishingItem() const = 0;
    virtual bool IsActorLoaded() const = 0;
    // Whether the vehicle use-item of the player's item slot manager is idle.
    virtual bool IsUseItemIdle() const = 0;
    virtual bool HasSkillEffect(int32_t id) const = 0;

    virtual void StartEntityEffect(int32_t id, int32_t subtype) = 0;
    virtual void StopEntityEffect(int32_t id, int32_t subtype) = 0;
    virtual void SelectWeaponAnimations() = 0;
    virtual void SetWeaponEffects(bool on) = 0;
};
