#pragma once
// What the item use paths need from the subsystems above the items (windows, guilds, PvP, crafting,
// pets, mini-games) and the special-item results that are built beside the use dispatch. Each hook
// left empty is logged once by name and the caller does the safe thing: a refusal is not made, a
// window is not there, a result only releases the item.
#include <cstdint>
#include <functional>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "item/GR_Item.h"

class HalixItem;

struct ItemUseLinks {
    // ---- state of the local player held outside the items ----
    // The bank window's slot count (54 until expanded); -1 without the window.
    Hook<std::function<int32_t()>> bankSlotCount{"ItemUseLinks.bankSlotCount"};
    // The bank windows take a remote bank item: its open request went out, or the PIN window asks first.
    // False when refused (a bank already open or waiting, or nothing sent).
    Hook<std::function<bool(HalixItem* item)>> useRemoteBank{"ItemUseLinks.useRemoteBank"};
    // Buff skill items: the text refusing to cast that skill from an item now (0 when it may be cast),
    // from the skills, party, guilds and regions of the local player and its target.
    Hook<std::function<int32_t(int32_t skillId)>> buffSkillRefusal{"ItemUseLinks.buffSkillRefusal"};
    // The local player's skill effects, and its special mode.
    Hook<std::function<bool(int32_t effectId)>> localSkillEffect{"ItemUseLinks.localSkillEffect"};
    Hook<std::function<bool()>> localSpecialMode{"ItemUseLinks.localSpecialMode"};
    // The pet rebirth count window (350) takes the item and its rebirth count and opens; false when it
    // is not there or already in use.
    Hook<std::function<bool(HalixItem* item, int32_t rebirthCount)>> takePetRebirthCountItem{
        "ItemUseLinks.takePetRebirthCountItem"};
    // The player's production kind and grade.
    Hook<std::function<bool(int32_t* kind, int32_t* grade)>> production{"ItemUseLinks.production"};
    // The guild master's id in the player record.
    Hook<std::function<uint32_t()>> guildMasterId{"ItemUseLinks.guildMasterId"};
    // The recoverable experience of the player's status record (below 0 while some can be won back).
    Hook<std::function<float()>> recoverableExperience{"ItemUseLinks.recoverableExperience"};
    // The PvP mode timer's mode.
    Hook<std::function<int32_t()>> pvpMode{"ItemUseLinks.pvpMode"};
    // The player's item pet, when it has one: the key of the item the pet window shows.
    Hook<std::function<bool(HalixID2* shown)>> itemPetShown{"ItemUseLinks.itemPetShown"};
    Hook<std::function<void(const HalixID2& petItem)>> sendSelectedItemPet{
        "ItemUseLinks.sendSelectedItemPet"};
    // The summon request (0x0102) of that pet item went out: the pet window remembers the item.
    Hook<std::function<void(const HalixItem& petItem)>> petSummonSent{"ItemUseLinks.petSummonSent"};
    // The deed's target: false when the target is no binder; the castle and binder indices.
    Hook<std::function<bool(bool* subBuilding, int32_t* castle, int32_t* binder)>> deedTarget{
        "ItemUseLinks.deedTarget"};
    // Fishing: the fishing window's bait while that window is active (null otherwise), whether the
    // fishing state is busy, its error lines, and starting the fishing state with an item.
    Hook<std::function<HalixID2*()>> fishingBait{"ItemUseLinks.fishingBait"};
    Hook<std::function<bool()>> fishingBusy{"ItemUseLinks.fishingBusy"};
    Hook<std::function<void(int32_t code)>> printFishingError{"ItemUseLinks.printFishingError"};
    Hook<std::function<bool(const HalixID2& item)>> startFishing{"ItemUseLinks.startFishing"};

    // ---- what the item use replies hand on ----
    // The point-reset window's record of 0x1416 (57 bytes).
    Hook<std::function<void(const uint8_t* record, size_t size)>> pointResetReply{
        "ItemUseLinks.pointResetReply"};
    // The point-reset item window (22) takes a confirmed reset item with the request it will send
    // (0x1417, 0x1418 or 0x1433); false when it did not take it.
    Hook<std::function<bool(const HalixID2& item, uint16_t requestId)>> startPointReset{
        "ItemUseLinks.startPointReset"};
    // The skill point window (222) keeps a used skill-point reset item (by key) before it opens.
    Hook<std::function<void(const HalixID2& item)>> takeSkillPointResetItem{
        "ItemUseLinks.takeSkillPointResetItem"};
    // The magic-box window drops the box of this type.
    Hook<std::function<void(uint32_t type)>> removeMagicBox{"ItemUseLinks.removeMagicBox"};
    // The guild's new guild points.
    Hook<std::function<void(uint32_t points)>> guildPointsChanged{"ItemUseLinks.guildPointsChanged"};
    // The use-item cast event of 0x1814; true when it acted.
    Hook<std::function<bool(int32_t event, uint32_t value, int32_t kind)>> useItemEvent{
        "ItemUseLinks.useItemEvent"};

    // The skill-state window's gauges (0 the vehicle's summoning): shown for seconds, or taken off.
    Hook<std::function<void(int index, float seconds)>> showUseGauge{"ItemUseLinks.showUseGauge"};
    Hook<std::function<void(int index)>> removeUseGauge{"ItemUseLinks.removeUseGauge"};

    Hook<std::function<void(uint32_t type, uint32_t id, int inven, int slot, int stack)>> scrollResult{
        "ItemUseLinks.scrollResult"};
    // The home portal window (252) keeps a used home-portal scroll and opens; false when it did not.
    Hook<std::function<bool(HalixItem* item)>> takeHomePortalItem{"ItemUseLinks.takeHomePortalItem"};
    // The equipment reinforce window (323) keeps a used booster; false when it did not take it.
    Hook<std::function<bool(HalixItem* item)>> takeReinforceBooster{"ItemUseLinks.takeReinforceBooster"};
    // The pet revival window (49) takes a used revival item and turns to item mode; false without it.
    Hook<std::function<bool(HalixItem* item)>> takePetRevivalItem{"ItemUseLinks.takePetRevivalItem"};
    // The recall recharge window (116) takes the recharge item it will send with its request.
    Hook<std::function<bool(HalixItem* item)>> takeRecallRechargeItem{"ItemUseLinks.takeRecallRechargeItem"};
    // The accusation window (232) takes a used accusation item; false when it did not.
    Hook<std::function<bool(HalixItem* item)>> takeAccusationItem{"ItemUseLinks.takeAccusationItem"};
    // The character window (313) equips the bag item the mouse holds (the equip confirmation's OK).
    Hook<std::function<void()>> equipHeldItem{"ItemUseLinks.equipHeldItem"};
};

ItemUseLinks& GetItemUseLinks();
