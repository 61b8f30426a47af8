/*
 * Writes request bodies and, for some requests, changes client state in the same call. The
 * fixed-size writers go through WriteFixedPayload, whose nonzero result stops the caller before it
 * touches the pending list or a hook. Flat_181D writes no body and sets two globals, while
 * Flat_1F01 builds its body from the login state.
 */
#include "net/messages/SharedWriters.h"

#include <cstring>

#include "core/ByteReader.h"
#include "core/LoginState.h"
#include "net/CPendingProtocolList.h"
#include "net/LoginValues.h"

int WriteFixedPayload(CPacketWriter* writer, const void* payload, int size) {
    if (!writer || !payload) return 1;
    // A record that does not fit is the writer's to report; the message still counts as written.
    writer->WriteBytes(size, payload);
    return 0;
}

int Flat_181D(CPacketWriter*, const void*) {
    g_SelectedCharacterNumber = 0;
    g_bGateRestart = 1;
    return 0;
}

int Flat_1F01(CPacketWriter* writer, const void* payload) {
    constexpr int kChatLogin = 45;
    constexpr int kLoginTicket = 37;
    if (!writer || !payload) return 1;
    uint32_t character = 0;
    // Copied bytewise, so the payload needs no alignment, but it must hold at least four bytes.
    std::memcpy(&character, payload, sizeof(character));
    ByteWriter body;
    body.I32(g_LoginState.accountNumber).U32(character).FixedString(g_LoginState.sessionKey, kLoginTicket);
    // The length is a constant, so the fields above must add up to it: 4 + 4 + 37 = 45. The result
    // is that of WriteBytes, not a fixed 0.
    return writer->WriteBytes(kChatLogin, body.Bytes().data());
}

int Unflat_0342(CPacketReader* reader) {
    uint8_t discarded = 0;
    if (reader) reader->ReadU8(&discarded);
    return 0;
}

namespace {

int WriteSharedPendingRequest(CPacketWriter* writer, const void* payload, int size, int id) {
    // A missing payload returns before the id is added, so no answer is awaited for a request that
    // was never written.
    if (WriteFixedPayload(writer, payload, size)) return 1;
    if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance()) pending->AddPending(id);
    return 0;
}

}  // namespace

int Flat_1450(CPacketWriter* writer, const void* payload) {
    return WriteSharedPendingRequest(writer, payload, 1, 0x1450);
}

int Flat_1451(CPacketWriter* writer, const void* payload) {
    return WriteSharedPendingRequest(writer, payload, 277, 0x1451);
}

int Flat_144E(CPacketWriter* writer, const void* payload) {
    return WriteSharedPendingRequest(writer, payload, 8, 0x144E);
}

SharedWriterHooks& GetSharedWriterHooks() {
    static SharedWriterHooks s_Hooks;
    return s_Hooks;
}

namespace {

int WriteItemBusyRequest(CPacketWriter* writer, const void* payload, int size) {
    if (WriteFixedPayload(writer, payload, size)) return 1;
    // The hook is optional: without one the request is still written and the result is still 0.
    if (const auto& busy = GetSharedWriterHooks().setItemBusyState) busy(kItemBusyStateRequest);
    return 0;
}

}  // namespace

int Flat_1D29(CPacketWriter* writer, const void* payload) {
    return WriteItemBusyRequest(writer, payload, 445);
}

int Flat_1440(CPacketWriter* writer, const void* payload) {
    return WriteItemBusyRequest(writer, payload, 48);
}

int Flat_1435(CPacketWriter* writer, const void* payload) {
    if (WriteFixedPayload(writer, payload, 14)) return 1;
    if (const auto& teleport = GetSharedWriterHooks().setTeleportPending) teleport();
    return 0;
}
