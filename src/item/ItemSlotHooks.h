#pragma once
// What the slot managers need from windows, quests and equipment meshes, installed by the shell (the
// state effects are the skill services'). A hook left empty does nothing; the quick-slot, automatic-hunting,
// guild and pet windows, the quest system and the equipment manager install theirs through the shell.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/Hook.h"

class HalixItem;
class NetEntityClass2;

// The local player's gathering and crafting values the tool slots ask.
struct ItemCraftValues {
    int32_t collectingState = 0;  // non-zero while gathering
    int32_t collectingClass = 0;
    int32_t collectingLevel = 0;
    int32_t craftingClass = 0;
    int32_t craftingLevel = 0;
};

struct ItemSlotHooks {
    // The local player's state word (0xD0006: own shop).
    Hook<std::function<uint32_t()>> localPlayerState{"ItemSlotHooks.localPlayerState"};
    // The guild message page holds attached entries while its attach mode is on.
    Hook<std::function<bool()>> guildMessageHasAttachments{"ItemSlotHooks.guildMessageHasAttachments"};
    // Quick-slot bars swap one item for another (and, with feature 151, the hunting window its item
    // slots), or drop it.
    Hook<std::function<void(const HalixItem* item, HalixItem* replacement)>> replaceQuickSlotItem{
        "ItemSlotHooks.replaceQuickSlotItem"};
    Hook<std::function<void(const HalixItem* item)>> dropQuickSlotItem{"ItemSlotHooks.dropQuickSlotItem"};
    // Puts an item's meshes on (newItem) or takes them off (oldItem) the owner's actor.
    Hook<std::function<void(NetEntityClass2* owner, HalixItem* newItem, HalixItem* oldItem, int equipSlot)>>
        equipMeshes{"ItemSlotHooks.equipMeshes"};
    // The owner's skill cool-down reduction (a fraction; 0 without the skill).
    Hook<std::function<float(NetEntityClass2* owner)>> coolTimeReduction{"ItemSlotHooks.coolTimeReduction"};
    Hook<std::function<void(NetEntityClass2* owner)>> selectWeaponAnimations{
        "ItemSlotHooks.selectWeaponAnimations"};
    // Re-checks weight-dependent sub-quests.
    Hook<std::function<void()>> weightChanged{"ItemSlotHooks.weightChanged"};
    // Whether the pet window shows this item as the current pet.
    Hook<std::function<bool(const HalixItem* item)>> isCurrentPet{"ItemSlotHooks.isCurrentPet"};
    // The class index of a player type word (0: the class that may hold an off-hand weapon).
    Hook<std::function<int32_t(uint32_t typeWord)>> classIndexOf{"ItemSlotHooks.classIndexOf"};
    // The local player's maximum carried weight (0: unknown, no weight limit applies).
    Hook<std::function<int32_t()>> localMaxCarryWeight{"ItemSlotHooks.localMaxCarryWeight"};
    // Empty: nobody gathers, and the tool checks are left to the server (the values are not known).
    Hook<std::function<ItemCraftValues()>> playerCraft{"ItemSlotHooks.playerCraft"};
    // Inventory window: a bag put on or taken off makes that inventory the shown bag.
    Hook<std::function<void(int32_t inventory)>> bagSelected{"ItemSlotHooks.bagSelected"};
    // Sends one request; 0 when handed over. Default: the dispatcher's SendProtocol.
    Hook<std::function<int(uint16_t id, const void* payload, size_t size)>> send{"ItemSlotHooks.send",
                                                                                 HookSeam{}};
};

ItemSlotHooks& GetItemSlotHooks();
// Sends one item message through the send hook (else the dispatcher); 0 when handed over.
int SendItemMessage(uint16_t id, const void* payload, size_t size);
// Window ids the busy rules look at: the window manager's answer, false before it exists.
bool IsItemWindowOpen(int32_t windowId);
