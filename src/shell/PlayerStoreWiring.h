#pragma once
// The player shops: the own shop (31) and another player's shop (32) registered with the window manager,
// the shop owner the target action asks about, the inventory's purchase by drop, and the local player's
// state word the item slot manager asks for; the trade search (46) and its ticket question's answer; the
// consignment market (41) with its NPC and its storage replies. Their read functions:
// RegisterPlayerStoreMessages, RegisterTradeSearchMessages, RegisterConsignmentMessages.
void InstallPlayerStoreWiring();
