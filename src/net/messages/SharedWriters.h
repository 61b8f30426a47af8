#pragma once
// The write functions that many messages share. A copy writer appends exactly its size of the caller's
// record, whatever follows it in memory; the record's fields belong to the family of each message.
// A writer returns 0 even when the record does not fit (the writer reports that itself); only a
// missing record gives 1, so that nothing is sent in place of a record the caller never gave.
#include <cstdint>
#include <functional>

#include "core/Hook.h"
#include "net/CProtocol.h"

// Appends `size` bytes of payload: 0, also when they do not fit; 1 (nothing written) without payload.
int WriteFixedPayload(CPacketWriter* writer, const void* payload, int size);

// One instance per function name, so that every name is its own function.
template <uint16_t Name, int Size>
int CopyWriter(CPacketWriter* writer, const void* payload) {
    return WriteFixedPayload(writer, payload, Size);
}

// clang-format off
inline constexpr ProtocolWriteFn Flat_0301 = &CopyWriter<0x0301, 1>;
inline constexpr ProtocolWriteFn Flat_032B = &CopyWriter<0x032B, 2>;
inline constexpr ProtocolWriteFn Flat_1710 = &CopyWriter<0x1710, 3>;
inline constexpr ProtocolWriteFn Flat_0310 = &CopyWriter<0x0310, 4>;
inline constexpr ProtocolWriteFn Flat_A002 = &CopyWriter<0xA002, 4>;
inline constexpr ProtocolWriteFn Flat_1004 = &CopyWriter<0x1004, 5>;
inline constexpr ProtocolWriteFn Flat_1D17 = &CopyWriter<0x1D17, 6>;
inline constexpr ProtocolWriteFn Flat_1B12 = &CopyWriter<0x1B12, 7>;
inline constexpr ProtocolWriteFn Flat_0303 = &CopyWriter<0x0303, 8>;
inline constexpr ProtocolWriteFn Flat_0309 = &CopyWriter<0x0309, 9>;
inline constexpr ProtocolWriteFn Flat_0101 = &CopyWriter<0x0101, 10>;
inline constexpr ProtocolWriteFn Flat_0122 = &CopyWriter<0x0122, 11>;
inline constexpr ProtocolWriteFn Flat_011B = &CopyWriter<0x011B, 12>;
inline constexpr ProtocolWriteFn Flat_1507 = &CopyWriter<0x1507, 12>;
inline constexpr ProtocolWriteFn Flat_1508 = &CopyWriter<0x1508, 13>;
inline constexpr ProtocolWriteFn Flat_130E = &CopyWriter<0x130E, 14>;
inline constexpr ProtocolWriteFn Flat_0350 = &CopyWriter<0x0350, 15>;
inline constexpr ProtocolWriteFn Flat_0116 = &CopyWriter<0x0116, 16>;
inline constexpr ProtocolWriteFn Flat_1827 = &CopyWriter<0x1827, 17>;
inline constexpr ProtocolWriteFn Flat_011A = &CopyWriter<0x011A, 18>;
inline constexpr ProtocolWriteFn Flat_1501 = &CopyWriter<0x1501, 19>;
inline constexpr ProtocolWriteFn Flat_011E = &CopyWriter<0x011E, 20>;
inline constexpr ProtocolWriteFn Flat_150A = &CopyWriter<0x150A, 20>;
inline constexpr ProtocolWriteFn Flat_1002 = &CopyWriter<0x1002, 21>;
inline constexpr ProtocolWriteFn Flat_0107 = &CopyWriter<0x0107, 22>;
inline constexpr ProtocolWriteFn Flat_1307 = &CopyWriter<0x1307, 25>;
inline constexpr ProtocolWriteFn Flat_030E = &CopyWriter<0x030E, 26>;
inline constexpr ProtocolWriteFn Flat_1B01 = &CopyWriter<0x1B01, 29>;
inline constexpr ProtocolWriteFn Flat_142E = &CopyWriter<0x142E, 30>;
inline constexpr ProtocolWriteFn Flat_144A = &CopyWriter<0x144A, 31>;
inline constexpr ProtocolWriteFn Flat_1416 = &CopyWriter<0x1416, 33>;
inline constexpr ProtocolWriteFn Flat_1B13 = &CopyWriter<0x1B13, 37>;
inline constexpr ProtocolWriteFn Flat_1E01 = &CopyWriter<0x1E01, 39>;
inline constexpr ProtocolWriteFn Flat_170F = &CopyWriter<0x170F, 41>;
inline constexpr ProtocolWriteFn Flat_1B2A = &CopyWriter<0x1B2A, 42>;
inline constexpr ProtocolWriteFn Flat_8006 = &CopyWriter<0x8006, 43>;
inline constexpr ProtocolWriteFn Flat_2406 = &CopyWriter<0x2406, 44>;
inline constexpr ProtocolWriteFn Flat_160A = &CopyWriter<0x160A, 52>;
inline constexpr ProtocolWriteFn Flat_1442 = &CopyWriter<0x1442, 59>;
inline constexpr ProtocolWriteFn Flat_032D = &CopyWriter<0x032D, 68>;
inline constexpr ProtocolWriteFn Flat_2117 = &CopyWriter<0x2117, 103>;
inline constexpr ProtocolWriteFn Flat_230D = &CopyWriter<0x230D, 111>;
inline constexpr ProtocolWriteFn Flat_211C = &CopyWriter<0x211C, 121>;
inline constexpr ProtocolWriteFn Flat_2118 = &CopyWriter<0x2118, 124>;
inline constexpr ProtocolWriteFn Flat_1420 = &CopyWriter<0x1420, 169>;
inline constexpr ProtocolWriteFn Flat_1A1B = &CopyWriter<0x1A1B, 205>;
inline constexpr ProtocolWriteFn Flat_1D05 = &CopyWriter<0x1D05, 417>;
inline constexpr ProtocolWriteFn Flat_144D = &CopyWriter<0x144D, 563>;
// clang-format on

// Writers with an empty body that change client state when their message goes out.
// Back to character selection: forgets the character chosen for the game and sets the gate-restart
// flag, so that the next Gate frame keeps its connection.
int Flat_181D(CPacketWriter* writer, const void* payload);
// The chat login: account number, the chosen character's number (the payload, 32 bits) and the session
// key in 37 bytes, terminated; 45 bytes.
int Flat_1F01(CPacketWriter* writer, const void* payload);
// Takes one byte off the body and ignores it (the reader several acknowledgements share).
int Unflat_0342(CPacketReader* reader);

// Copy writers whose request then waits in the pending list for its answer.
int Flat_1450(CPacketWriter* writer, const void* payload);  // 1 byte
int Flat_1451(CPacketWriter* writer, const void* payload);  // 277 bytes
int Flat_144E(CPacketWriter* writer, const void* payload);  // 8 bytes

// What the state-setting writers below change in the layers above; the item and world layers install
// them. A state is set only after its request was written, so a refused request leaves nothing waiting.
struct SharedWriterHooks {
    Hook<std::function<void(int32_t state)>> setItemBusyState{
        "SharedWriterHooks.setItemBusyState"};  // the local player's item slot manager
    Hook<std::function<void()>> setTeleportPending{"SharedWriterHooks.setTeleportPending"};
};
SharedWriterHooks& GetSharedWriterHooks();

inline constexpr int32_t kItemBusyStateRequest = 8;
int Flat_1D29(CPacketWriter* writer, const void* payload);  // 445 bytes; busy state 8
int Flat_1440(CPacketWriter* writer, const void* payload);  // 48 bytes; busy state 8
int Flat_1435(CPacketWriter* writer, const void* payload);  // 14 bytes; teleport pending
