#pragma once
// How the message boxes' answers send their requests: a little-endian body padded with zeros to the
// fixed size its writer copies, sent from the local player's pair.
#include <cstddef>
#include <cstdint>

class ByteWriter;
class CPlayer;

// 0 when handed to the dispatcher; 1 when not sent (no dispatcher, the id unknown, a writer refusing).
// A null body sends the message without one.
int SendMsgBoxRequest(uint16_t id, const ByteWriter* body, size_t fixedSize);

// The local player (null before the world exists) and its id word (0 without one).
CPlayer* MsgBoxLocalPlayer();
uint32_t MsgBoxLocalPlayerId();
