#pragma once
// The server's skill records: skill use, effect events, effect refreshes with a text and the special
// skill answer. Each reader finds the entity, hands the record to its skill manager or queues the
// visible part as a network command of the entity, and returns 0.
#include "net/CPacketWriter.h"

struct NetCommandRecord;
class NetEntityClass2;

// 0x1603: a 33-byte skill use record, then 8 bytes for each target after the first.
int Unflat_1603(CPacketReader* reader);
// 0x1604: event, entity key, 32-byte effect record, 32-bit value, result code; 46 bytes.
int Unflat_1604(CPacketReader* reader);
// 0x160D: event, entity key, effect record, mode, a 51-byte text; 97 bytes.
int Unflat_160D(CPacketReader* reader);
// 0x160B: 32-bit result, 16-bit skill id.
int Unflat_160B(CPacketReader* reader);

// 0x1808: entity key, a value of the local player's stat record, the 50-byte stat block; 62 bytes.
int Unflat_1808(CPacketReader* reader);

// What the entity's command execution does with a skill command: phase 3 casts, 4 takes effect,
// 1 ends; an effect event command (flag set) shows its effect's end (7) or applies its value (8).
void RunSkillCommand(NetEntityClass2* entity, const NetCommandRecord& command, uint8_t phase);

// Puts the readers into the message catalogue and the skill command hooks into the entities;
// returns how many ids took readers.
int RegisterSkillRecordMessages();
