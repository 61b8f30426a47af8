#pragma once
// The item use messages: potion, scroll, point-reset, use-item cast, magic-box and guild-point replies,
// the life/mana news of players, and the writers of the scroll and use-item requests. Each reader
// takes its fixed body (a short body is dropped and logged once) and hands it to the local player's
// item slot manager or the window concerned.
#include "net/CPacketWriter.h"

// Payload layouts of the two writers (copied as they are).
constexpr int kScrollUseRequestSize = 18;  // item type, id, inventory, slot, target type, target id
constexpr int kUseItemRequestSize = 23;    // item type, id, inventory, slot, x, y, z, 0

int Flat_1414(CPacketWriter* writer, const void* payload);
int Flat_1814(CPacketWriter* writer, const void* payload);
int Unflat_1413(CPacketReader* reader);  // potion used
int Unflat_1414(CPacketReader* reader);  // scroll used
int Unflat_1416(CPacketReader* reader);  // point reset
int Unflat_1814(CPacketReader* reader);  // use-item cast event
int Unflat_140B(CPacketReader* reader);  // magic box
int Unflat_140D(CPacketReader* reader);  // magic box opened
int Unflat_140E(CPacketReader* reader);  // contents of opened boxes
int Unflat_143A(CPacketReader* reader);  // guild point item used
int Unflat_1404(CPacketReader* reader);  // life and mana of a player

// Puts them into the message catalogue; returns how many ids took them.
int RegisterItemUseMessages();

// The item operation replies: an item's time limit (0x142D), the target item's use (0x1446) and the
// experience recovery item's use (0x181E), read the same way.
int Unflat_142D(CPacketReader* reader);
int Unflat_1446(CPacketReader* reader);
int Unflat_181E(CPacketReader* reader);
int RegisterItemOperationMessages();
