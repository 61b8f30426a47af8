#pragma once
// The skill side of the item cool-downs: the owner's cool-down reduction skill shortens potion groups.
void InstallItemCoolDowns();
