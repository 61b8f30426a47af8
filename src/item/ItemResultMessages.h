#pragma once
// The replies to the item uses that consume or create an item, the point resets and other players'
// equipment changes: each reads its fixed body and hands it to the local player's item slot manager,
// the player's stats and the windows that wait for it.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/Hook.h"
#include "net/CPacketWriter.h"

// What the replies hand to windows and skills above the item library; installed by the shell.
struct ItemResultHooks {
    // The point-reset item window (22) takes the result and whether the reset was done.
    Hook<std::function<void(int32_t result, bool resetDone)>> pointResetResult{
        "ItemResultHooks.pointResetResult"};
    // The character window's status page (313): stat points, second value, six base stats, last value.
    Hook<std::function<void(const uint16_t (&values)[9])>> setCharacterStats{
        "ItemResultHooks.setCharacterStats"};
    // The NPC skill/stat reset windows (212, 222): the whole reply record of 0x1817 (57 bytes, skill
    // reset) or 0x181B (72 bytes, stat reset).
    Hook<std::function<void(uint16_t messageId, const uint8_t* record, size_t size)>> npcResetResult{
        "ItemResultHooks.npcResetResult"};
    // The NPC exchange window (279) lets the exchanged item go.
    Hook<std::function<void()>> cronChangeReady{"ItemResultHooks.cronChangeReady"};
    // The production effect window (346) shows an effect.
    Hook<std::function<void(int32_t effect)>> showProductEffect{"ItemResultHooks.showProductEffect"};
    // The skill window (14): a reinforce or return item's answer.
    Hook<std::function<void(int32_t result, int32_t flag, std::optional<int32_t> progress)>>
        skillReinforceResult{"ItemResultHooks.skillReinforceResult"};
    Hook<std::function<void(int32_t result, int32_t flag)>> skillReturnResult{
        "ItemResultHooks.skillReturnResult"};
    // The local player's skills.
    Hook<std::function<void()>> resetSkillSlots{"ItemResultHooks.resetSkillSlots"};
    Hook<std::function<void(bool erase)>> clearAllSkills{"ItemResultHooks.clearAllSkills"};
    Hook<std::function<void(int32_t code)>> reportSkillError{"ItemResultHooks.reportSkillError"};
    // Whether the local player stands in the prison region.
    Hook<std::function<bool()>> inPrison{"ItemResultHooks.inPrison"};
};

ItemResultHooks& GetItemResultHooks();

int Unflat_141C(CPacketReader* reader);  // class-change item
int Unflat_1421(CPacketReader* reader);  // firecracker used
int Unflat_1422(CPacketReader* reader);  // firecracker goes off at a player
int Unflat_142C(CPacketReader* reader);  // effect on an entity
int Unflat_1433(CPacketReader* reader);  // stat-point reset item (second form)
int Unflat_1435(CPacketReader* reader);  // teleport scroll
int Unflat_1438(CPacketReader* reader);  // buff-skill item
int Unflat_1439(CPacketReader* reader);  // luck-bag sale
int Unflat_1452(CPacketReader* reader);  // recipe item
int Unflat_1613(CPacketReader* reader);  // skill reinforce item (with progress)
int Unflat_1616(CPacketReader* reader);  // skill return item
int Unflat_1617(CPacketReader* reader);  // item handed out by a skill
int Unflat_150C(CPacketReader* reader);  // another player equips
int Unflat_150E(CPacketReader* reader);  // another player takes off
int Unflat_1510(CPacketReader* reader);  // another player replaces
int Unflat_1415(CPacketReader* reader);  // deed item
int Unflat_1417(CPacketReader* reader);  // stat-point reset item
int Unflat_1418(CPacketReader* reader);  // skill-point reset item
int Unflat_1606(CPacketReader* reader);  // skill reinforce item
int Unflat_1817(CPacketReader* reader);  // skill reset at an NPC
int Unflat_181B(CPacketReader* reader);  // stat reset at an NPC
int Unflat_1A0B(CPacketReader* reader);  // stat points reset by an NPC

// Puts them into the message catalogue; returns how many ids took them.
int RegisterItemResultMessages();
