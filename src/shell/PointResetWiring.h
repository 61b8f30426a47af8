#pragma once
// The point and skill/stat reset windows (22, 209, 212, 222) and the ability erase window (166): their
// window classes, their NPC from the NPC menu, the item use that hands them a reset item, and what the
// replies of 0x1416, 0x1417/0x1418/0x1433 and 0x1817/0x181B hand to them.
void InstallPointResetWiring();
