#pragma once
// Small tests on player type words used by the NPC menu and the attack rules, and the weapon
// animation choice the player's equipment changes run.
#include <cstdint>

class CPlayer;

// The sixteen class-change type words (two per race).
bool IsClassChangeType(uint32_t typeWord);
bool HasTypeBit1(uint8_t value);
// 0 when bit 1 is clear; otherwise the value with its two low values 2 and 3 swapped.
uint32_t GetPairedType(uint32_t value);
// The first attack animation and combo length of a weapon type (the fist for unknown types).
void WeaponAttackAnimation(int32_t weaponType, bool doubleStance, int32_t* first, int32_t* count);
// Reads the equipped weapon type and the stance effect and applies the weapon table to the player.
int32_t SelectWeaponAnimationsFor(CPlayer& player);
