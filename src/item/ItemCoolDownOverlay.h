#pragma once
// The cool-down overlay of an item icon, drawn from the local player's cool-down group of the item.
class CItemIcon;

void DrawItemIconCoolDown(const CItemIcon& icon);
bool IsItemIconCoolDownOver(const CItemIcon& icon);
