/*
 * Writes the requests of a card room and passes its replies and broadcasts to CVietnamGame1Doc. A
 * received body is read as one block of fixed size and goes to the document first; the chat log
 * comes second and only when it is switched on. For the broadcasts and the enter reply the
 * document gets the raw bytes, so the offsets used here serve the log alone, while the other
 * replies are reduced to their result here. RegisterWolnampongMessages ties each function to its
 * message id.
 */
#include "windows/minigames/WolnampongMessages.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SharedWriters.h"
#include "net/messages/SocialMessageHooks.h"
#include "windows/minigames/CVietnamGame1Doc.h"

namespace {

constexpr int kLogKind = 21;

// The variable must be exactly 2; 1 or 3 leaves the log off. It is read again at each call, so a
// change counts from the next message on.
bool LogOn() {
    const CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    return vars && vars->GetFloat("VG1LOG") == 2.0f;
}

// Server text goes in as an argument, never as the format.
template <typename... Args>
void Log(const char* format, Args... args) {
    // A longer line is cut to 1023 characters and still ends in a zero. The format must fit the
    // argument types, as nothing here checks them.
    char line[1024];
    std::snprintf(line, sizeof line, format, args...);
    Services().Chat().AddSystemMessage(line, kLogKind);
}

// Reads a little-endian value: 78 56 34 12 gives 0x12345678. The caller must make sure that at + 4
// lies within the body. Each byte is widened to unsigned before the shift, so a top byte of 0x80
// or more does not run into the sign of an int.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
// The low word comes first. Both halves are joined as unsigned values, so a set top bit in the low
// word does not spread into the high one.
int64_t I64(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int64_t>(static_cast<uint64_t>(U32(b, at)) | static_cast<uint64_t>(U32(b, at + 4))
                                                                        << 32);
}

std::vector<uint8_t> Body(CPacketReader* reader, size_t size, const char* name) {
    return ReadFixedBlock(reader, size, "two-card room", name);
}

// Reads the body and hands it to the document when one exists; false when there is nothing to log.
template <void (CVietnamGame1Doc::*Op)(const uint8_t*)>
bool ToDocument(const std::vector<uint8_t>& body) {
    if (body.empty()) return false;
    // The document receives a bare pointer without a length, so the size the caller read must
    // cover what Op expects. Without a document the result is still true, and the message is
    // logged all the same.
    if (CVietnamGame1Doc* doc = CVietnamGame1Doc::GetInstance()) (doc->*Op)(body.data());
    return true;
}

// Needs 20 bytes from the given offset and writes one log line for each id, unused places
// included.
void FiveIds(const std::vector<uint8_t>& body, size_t from, const char* format) {
    for (size_t i = 0; i < 5; ++i) Log(format, U32(body, from + 4 * i));
}

// Results of the start, bet, give-up and reserve-leave requests.
int RequestResult(CPacketReader* reader, const char* name, const char* format, bool betAccepted) {
    const std::vector<uint8_t> body = Body(reader, 4, name);
    if (body.empty()) return 0;
    const int32_t result = static_cast<int32_t>(U32(body, 0));
    if (CVietnamGame1Doc* doc = CVietnamGame1Doc::GetInstance()) {
        // An accepted bet marks a money update as pending, and a refused one leaves the mark as it
        // was. The replies to start, give-up and reserve-leave clear it whatever their result.
        if (betAccepted && result == 0)
            doc->SetMoneyUpdatePending();
        else if (!betAccepted)
            doc->ClearMoneyUpdatePending();
    }
    if (LogOn()) Log(format, result);
    return 0;
}

}  // namespace

int Flat_WOLNAMPONG_CREATE(CPacketWriter* writer, const void* payload) {
    if (payload && LogOn()) {
        const auto* p = static_cast<const uint8_t*>(payload);
        std::vector<uint8_t> b(p, p + 59);
        // The field may be filled to its end without a zero, so the string is built with the
        // field's full length and then cut at the first zero, if there is one.
        std::string title(reinterpret_cast<const char*>(p + 8), CVietnamGame1Doc::kTitleSize);
        title.resize(title.find('\0') == std::string::npos ? title.size() : title.find('\0'));
        Log("send WOLNAMPONG_CREATE: %" PRId64 ", %s ", I64(b, 0), title.c_str());
    }
    return WriteFixedPayload(writer, payload, 59);
}

int Flat_WOLNAMPONG_ENTER(CPacketWriter* writer, const void* payload) {
    if (payload && LogOn()) {
        const auto* p = static_cast<const uint8_t*>(payload);
        // Copied into a vector because U32 takes one; the write below uses the payload itself.
        Log("send WOLNAMPONG_ENTER: Leader:%x", U32(std::vector<uint8_t>(p, p + 4), 0));
    }
    return WriteFixedPayload(writer, payload, 4);
}

// This request has no body: nothing is written, and the message id alone says it all.
int Flat_WOLNAMPONG_START(CPacketWriter*, const void*) {
    if (LogOn()) Log("send WOLNAMPONG_START");
    return 0;
}

int Flat_WOLNAMPONG_BETTING(CPacketWriter* writer, const void* payload) {
    if (payload && LogOn()) {
        const auto* p = static_cast<const uint8_t*>(payload);
        // The log shows the first four of the eight payload bytes, so a large amount does not
        // appear in full although it is sent in full.
        Log("send WOLNAMPONG_BETTING money:%u", U32(std::vector<uint8_t>(p, p + 4), 0));
    }
    return WriteFixedPayload(writer, payload, 8);
}

// Like the start request, this one goes out without a body.
int Flat_WOLNAMPONG_GIVEUP(CPacketWriter*, const void*) {
    if (LogOn()) Log("send WOLNAMPONG_GIVEUP");
    return 0;
}

int Flat_WOLNAMPONG_RESERVELEAVE(CPacketWriter*, const void*) {
    if (LogOn()) Log("send WOLNAMPONG_RESERVELEAVE");
    return 0;
}

int Unflat_WOLNAMPONG_CREATE(CPacketReader* reader) {
    const std::vector<uint8_t> body = Body(reader, 1, "create");
    if (body.empty()) return 0;
    // The document gets the result byte itself here, not a pointer to the body.
    if (CVietnamGame1Doc* doc = CVietnamGame1Doc::GetInstance()) doc->OnCreate(body[0]);
    if (LogOn()) Log("recv WOLNAMPONG_CREATE: %d", body[0]);
    return 0;
}

int Unflat_WOLNAMPONG_CREATE_BROADCAST(CPacketReader* reader) {
    const std::vector<uint8_t> body = Body(reader, 63, "create broadcast");
    if (!ToDocument<&CVietnamGame1Doc::OnCreateBroadcast>(body) || !LogOn()) return 0;
    std::string title(reinterpret_cast<const char*>(body.data() + 4), CVietnamGame1Doc::kTitleSize);
    title.resize(title.find('\0') == std::string::npos ? title.size() : title.find('\0'));
    // The leader is at 0, the title at 4 and the stake at 55. Eight bytes are left from there, of
    // which the log shows the low four.
    Log("recv WOLNAMPONG_CREATE_BROADCAST: Leader:%x, %s, stakes:%u", U32(body, 0), title.c_str(),
        U32(body, 55));
    return 0;
}

int Unflat_WOLNAMPONG_ENTER(CPacketReader* reader) {
    // One result byte and five ids of four bytes, which is why the ids start at offset 1.
    const std::vector<uint8_t> body = Body(reader, 21, "enter");
    if (!ToDocument<&CVietnamGame1Doc::OnEnter>(body) || !LogOn()) return 0;
    Log("recv WOLNAMPONG_ENTER: ret:%d", body[0]);
    FiveIds(body, 1, "continue: %x");
    return 0;
}

int Unflat_WOLNAMPONG_ENTER_ROOM_BROADCAST(CPacketReader* reader) {
    // The same five ids as in the enter reply, but without a result byte, so they start at 0.
    const std::vector<uint8_t> body = Body(reader, 20, "enter room broadcast");
    if (ToDocument<&CVietnamGame1Doc::OnEnterRoomBroadcast>(body) && LogOn())
        FiveIds(body, 0, "recv WOLNAMPONG_ENTER_ROOM_BROADCAST: %x");
    return 0;
}

int Unflat_WOLNAMPONG_ENTER_BROADCAST(CPacketReader* reader) {
    const std::vector<uint8_t> body = Body(reader, 8, "enter broadcast");
    if (ToDocument<&CVietnamGame1Doc::OnEnterBroadcast>(body) && LogOn())
        Log("recv WOLNAMPONG_ENTER_BROADCAST Leader:%x, Member:%x", U32(body, 4), U32(body, 0));
    return 0;
}

int Unflat_WOLNAMPONG_LEAVE_BROADCAST(CPacketReader* reader) {
    // Five places again, so one message can report several players leaving.
    const std::vector<uint8_t> body = Body(reader, 20, "leave broadcast");
    if (ToDocument<&CVietnamGame1Doc::OnLeaveBroadcast>(body) && LogOn())
        FiveIds(body, 0, "recv WOLNAMPONG_LEAVE_BROADCAST member:%x");
    return 0;
}

int Unflat_WOLNAMPONG_CHANGESTATE_BROADCAST(CPacketReader* reader) {
    const std::vector<uint8_t> body = Body(reader, 8, "change state broadcast");
    if (ToDocument<&CVietnamGame1Doc::OnChangeStateBroadcast>(body) && LogOn())
        Log("recv WOLNAMPONG_CHANGESTATE_BROADCAST Leader:%x, NumMember:%x", U32(body, 0), U32(body, 4));
    return 0;
}

int Unflat_WOLNAMPONG_START(CPacketReader* reader) {
    // False takes the branch that clears the pending money update, for a refused start as well.
    return RequestResult(reader, "start", "recv WOLNAMPONG_START ret:%d", false);
}

int Unflat_WOLNAMPONG_START_ROOM_BROADCAST(CPacketReader* reader) {
    const std::vector<uint8_t> body = Body(reader, 72, "start room broadcast");
    if (!ToDocument<&CVietnamGame1Doc::OnStartRoomBroadcast>(body) || !LogOn()) return 0;
    // The stake takes the first eight bytes, with the low four logged, and the first player
    // follows at 8.
    Log("recv WOLNAMPONG_START_ROOM_BROADCAST first:%x, stake:%u", U32(body, 8), U32(body, 0));
    // Five entries of 12 bytes start at 12, each a player id followed by the money. The last one
    // begins at 60 and ends with the body at 72. Only the low four bytes of each amount are
    // logged.
    for (size_t i = 0; i < 5; ++i)
        Log("continue Player:%x, PlayerMoney:%u", U32(body, 12 + 12 * i), U32(body, 16 + 12 * i));
    return 0;
}

int Unflat_WOLNAMPONG_ASSIGN_ROOM_BROADCAST(CPacketReader* reader) {
    const std::vector<uint8_t> body = Body(reader, 8, "assign room broadcast");
    // The player id is followed by two cards of two bytes each.
    if (ToDocument<&CVietnamGame1Doc::OnAssignRoomBroadcast>(body) && LogOn())
        Log("recv WOLNAMPONG_ASSIGN_ROOM_BROADCAST player:%x, card1:%d %d, card2:%d %d", U32(body, 0),
            body[4], body[5], body[6], body[7]);
    return 0;
}

int Unflat_AUTOGIVEUP_ROOM_BROADCAST(CPacketReader* reader) {
    // Up to five players can be given up for in one message; the log puts them on a single line.
    const std::vector<uint8_t> body = Body(reader, 20, "auto give-up broadcast");
    if (ToDocument<&CVietnamGame1Doc::OnAutoGiveUpBroadcast>(body) && LogOn())
        Log("recv AUTOGIVEUP_ROOM_BROADCAST player:%x, %x, %x, %x, %x", U32(body, 0), U32(body, 4),
            U32(body, 8), U32(body, 12), U32(body, 16));
    return 0;
}

int Unflat_WOLNAMPONG_STARTBETTING_ROOM_BROADCAST(CPacketReader* reader) {
    const std::vector<uint8_t> body = Body(reader, 4, "start betting broadcast");
    if (ToDocument<&CVietnamGame1Doc::OnStartBettingBroadcast>(body) && LogOn())
        Log("recv WOLNAMPONG_STARTBETTING_ROOM_BROADCAST player:%x", U32(body, 0));
    return 0;
}

int Unflat_WOLNAMPONG_BETTING(CPacketReader* reader) {
    // True is passed for this reply alone, so a result of 0 marks the money update as pending.
    return RequestResult(reader, "betting", "recv WOLNAMPONG_BETTING ret:%d", true);
}

int Unflat_WOLNAMPONG_BETTING_ROOM_BROADCAST(CPacketReader* reader) {
    const std::vector<uint8_t> body = Body(reader, 23, "betting broadcast");
    if (ToDocument<&CVietnamGame1Doc::OnBettingBroadcast>(body) && LogOn())
        Log("recv WOLNAMPONG_BETTING_ROOM_BROADCAST player:%x, Card1:%d %d, Money:%u, Ret:%d, Stakes:%u",
            U32(body, 0), body[4], body[5], U32(body, 15), static_cast<int32_t>(U32(body, 19)),
            static_cast<uint32_t>(body[6]));
    return 0;
}

int Unflat_WOLNAMPONG_GIVEUP(CPacketReader* reader) {
    return RequestResult(reader, "give up", "recv WOLNAMPONG_GIVEUP ret:%d", false);
}

int Unflat_WOLNAMPONG_GIVEUP_ROOM_BROADCAST(CPacketReader* reader) {
    const std::vector<uint8_t> body = Body(reader, 4, "give-up broadcast");
    if (ToDocument<&CVietnamGame1Doc::OnGiveUpBroadcast>(body) && LogOn())
        Log("recv WOLNAMPONG_GIVEUP_ROOM_BROADCAST player:%d", static_cast<int32_t>(U32(body, 0)));
    return 0;
}

int Unflat_WOLNAMPONG_RESERVELEAVE(CPacketReader* reader) {
    return RequestResult(reader, "reserve leave", "recv WOLNAMPONG_RESERVELEAVE ret:%d", false);
}

int Unflat_WOLNAMPONG_RESERVELEAVE_ROOM_BROADCAST(CPacketReader* reader) {
    // Only the id of the player who asked to leave; the departure itself has its own broadcast.
    const std::vector<uint8_t> body = Body(reader, 4, "reserve-leave broadcast");
    if (ToDocument<&CVietnamGame1Doc::OnReserveLeaveBroadcast>(body) && LogOn())
        Log("recv WOLNAMPONG_RESERVELEAVE_ROOM_BROADCAST player:%x", U32(body, 0));
    return 0;
}

// Covers the ids 0x0316 to 0x0327 without a gap. Six of them carry a request and its reply under
// the same id, and the others are received only.
int RegisterWolnampongMessages() {
// The function's own name becomes the registered text, so renaming a function also changes the
// name given to the catalogue.
#define ZERAV_WOL_READ(id, fn) \
    { id, nullptr, nullptr, #fn, fn }
// The writer comes before the reader, in the order of the fields of MessageFunctions; the
// read-only form fills the writer's two fields with null.
#define ZERAV_WOL_BOTH(id, w, r) \
    { id, #w, w, #r, r }
    static const MessageFunctions kFunctions[] = {
        ZERAV_WOL_BOTH(0x0316, Flat_WOLNAMPONG_CREATE, Unflat_WOLNAMPONG_CREATE),
        ZERAV_WOL_READ(0x0317, Unflat_WOLNAMPONG_CREATE_BROADCAST),
        ZERAV_WOL_BOTH(0x0318, Flat_WOLNAMPONG_ENTER, Unflat_WOLNAMPONG_ENTER),
        ZERAV_WOL_READ(0x0319, Unflat_WOLNAMPONG_ENTER_ROOM_BROADCAST),
        ZERAV_WOL_READ(0x031A, Unflat_WOLNAMPONG_ENTER_BROADCAST),
        ZERAV_WOL_READ(0x031B, Unflat_WOLNAMPONG_LEAVE_BROADCAST),
        ZERAV_WOL_READ(0x031C, Unflat_WOLNAMPONG_CHANGESTATE_BROADCAST),
        ZERAV_WOL_BOTH(0x031D, Flat_WOLNAMPONG_START, Unflat_WOLNAMPONG_START),
        ZERAV_WOL_READ(0x031E, Unflat_WOLNAMPONG_START_ROOM_BROADCAST),
        ZERAV_WOL_READ(0x031F, Unflat_WOLNAMPONG_ASSIGN_ROOM_BROADCAST),
        ZERAV_WOL_READ(0x0320, Unflat_AUTOGIVEUP_ROOM_BROADCAST),
        ZERAV_WOL_READ(0x0321, Unflat_WOLNAMPONG_STARTBETTING_ROOM_BROADCAST),
        ZERAV_WOL_BOTH(0x0322, Flat_WOLNAMPONG_BETTING, Unflat_WOLNAMPONG_BETTING),
        ZERAV_WOL_READ(0x0323, Unflat_WOLNAMPONG_BETTING_ROOM_BROADCAST),
        ZERAV_WOL_BOTH(0x0324, Flat_WOLNAMPONG_GIVEUP, Unflat_WOLNAMPONG_GIVEUP),
        ZERAV_WOL_READ(0x0325, Unflat_WOLNAMPONG_GIVEUP_ROOM_BROADCAST),
        ZERAV_WOL_BOTH(0x0326, Flat_WOLNAMPONG_RESERVELEAVE, Unflat_WOLNAMPONG_RESERVELEAVE),
        ZERAV_WOL_READ(0x0327, Unflat_WOLNAMPONG_RESERVELEAVE_ROOM_BROADCAST),
    };
#undef ZERAV_WOL_READ
#undef ZERAV_WOL_BOTH
    return RegisterMessageFunctions(kFunctions);
}
