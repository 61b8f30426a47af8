/*
 * Reads the server's teleport, warp, clock and leave messages and writes the client's revive and
 * warp requests. Most readers take a fixed-size body as one block and stop early if it is short or
 * the position is bad; some then move the player or send an answer. Writing 0x8002 marks a
 * teleport as pending, and reading the server's 0x8002 clears the mark. RegisterTeleportMessages
 * ties the functions to their message ids.
 */
#include "windows/npc/TeleportMessages.h"

#include <cmath>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/WorldExtent.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "entity/WarpPlacement.h"
#include "net/CDisposer.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SharedWriters.h"
#include "net/messages/SocialMessageHooks.h"
#include "ui/CUIMsgBoxMgr.h"
#include "windows/chat/CChatWindows.h"
#include "windows/pvp/CUIPvPWindow.h"
#include "world/CCircumstancesHandler.h"
#include "world/EnviornmentSystemClass.h"

namespace {

// One code byte and three 4-byte floats.
constexpr size_t kPositionReplySize = 13;
// One result byte, a 2-byte parameter and three 4-byte floats.
constexpr size_t kWarpReplySize = 15;
constexpr size_t kTimeSize = 3;
constexpr int kReviveBoxKinds[] = {49, 21, 22};

// The body's fixed block; false (and logged once per message) when it came short.
bool ReadBlock(CPacketReader* reader, size_t size, const char* what, std::vector<uint8_t>* block) {
    *block = ReadWholeBlock(reader, size, "teleport", what);
    return !block->empty();
}

// All three floats are read and stored before the check, so on false the position holds the
// refused values and must not be used.
bool ReadPosition(ByteReader& r, const char* what, D3DXVECTOR3* position) {
    position->x = r.F32();
    position->y = r.F32();
    position->z = r.F32();
    if (IsWorldPosition(position->x, position->y, position->z)) return true;
    ClientLogOnce(what, "%s: position outside the world; ignored", what);
    return false;
}

int SendRequest(uint16_t id, const void* payload) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer ? disposer->SendProtocol(id, payload) : 0;
}

// 0x1305 and 0x8002: a notice code of 0 leaves the player where it is.
int ReadServerMove(CPacketReader* reader, const char* what) {
    std::vector<uint8_t> block;
    if (!ReadBlock(reader, kPositionReplySize, what, &block)) return 0;
    ByteReader r(block.data(), block.size());
    const uint8_t code = r.U8();
    D3DXVECTOR3 position;
    // The code is tested first, so a message with code 0 is dropped without checking its position
    // or logging it.
    if (code == 0 || !ReadPosition(r, what, &position)) return 0;
    if (CPlayer* player = CPlayer::GetLocalPlayer()) player->TeleportTo(position);
    // The notice is printed even when there is no local player to move.
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->PrintServerNotice(code);
    return 0;
}

}  // namespace

bool TeleportLocalPlayer(const D3DXVECTOR3& position, D3DXVECTOR3* grounded) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    // Works on a copy because the drop changes the position in place. The area is loaded before
    // the drop, and the drop comes before the placement.
    D3DXVECTOR3 p = position;
    LoadWarpArea(p);
    DropWarpDestination(player->GetID(), &p);
    PlaceWarpedEntity(player, p);
    if (grounded) *grounded = p;
    return true;
}

int Unflat_1303(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadBlock(reader, kPositionReplySize, "Unflat_1303", &block)) return 0;
    ByteReader r(block.data(), block.size());
    const uint8_t result = r.U8();
    // A non-zero result means no teleport, and its text is shown only while the PvP window exists.
    if (result != 0) {
        if (CUIPvPWindow::Find()) CUIPvPWindow::PrintResult(result);
        return 0;
    }
    D3DXVECTOR3 position;
    if (!ReadPosition(r, "Unflat_1303", &position)) return 0;
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player || !TeleportLocalPlayer(position, nullptr)) return 0;
    const CClientPvPSystem* pvp = player->GetPvPSystem();
    // The answer goes out only after the teleport was made, with a chase id of 0 if the player has
    // no PvP system.
    const uint32_t chase = pvp ? pvp->GetChaseId() : 0;
    SendRequest(TeleportIds::kChaseRequest, &chase);
    return 0;
}

int Unflat_1305(CPacketReader* reader) {
    return ReadServerMove(reader, "Unflat_1305");
}

int Unflat_8002(CPacketReader* reader) {
    // Cleared before the body is read, so a short body or a refused position also ends the pending
    // state.
    if (CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance())
        circumstances->SetTeleportPending(false);
    return ReadServerMove(reader, "Unflat_8002");
}

int Unflat_160E(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadBlock(reader, kWarpReplySize, "Unflat_160E", &block)) return 0;
    ByteReader r(block.data(), block.size());
    // Here 0 is the success code, the reverse of ReadServerMove, where 0 leaves the player in
    // place.
    if (r.U8() != 0) return 0;
    const uint16_t parameter = r.U16();
    D3DXVECTOR3 position;
    if (!ReadPosition(r, "Unflat_160E", &position)) return 0;
    D3DXVECTOR3 grounded;
    if (!TeleportLocalPlayer(position, &grounded)) return 0;
    WarpRequest request;
    // Reports the grounded position, which can differ from the one the server sent. The server's
    // 2-byte parameter goes back as portalA, and portalB stays 0.
    request.x = grounded.x;
    request.y = grounded.y;
    request.z = grounded.z;
    request.kind = TeleportIds::kWarpReplyKind;
    request.portalA = parameter;
    SendRequest(0x8002, &request);
    return 0;
}

int Unflat_8001(CPacketReader*) {
    return 0;
}

int Unflat_1B02(CPacketReader* reader) {
    // The one-byte body is read but its value is not used.
    ReadSocialBlock(reader, 1);
    return 0;
}

int Unflat_181C(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadBlock(reader, kTimeSize, "Unflat_181C", &block)) return 0;
    if (EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance())
        environment->SetTime(block[0], block[1], block[2]);
    return 0;
}

// The body is not read; the message itself is the signal, and the answer has no payload.
int Unflat_181D(CPacketReader*) {
    SendRequest(TeleportIds::kLeaveAnswer, nullptr);
    return 0;
}

int Flat_8001(CPacketWriter* writer, const void* payload) {
    // The boxes are closed only after the request was written, so on a failure they stay open.
    if (WriteFixedPayload(writer, payload, sizeof(ReviveRequest)) != 0) return 1;
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
        for (int kind : kReviveBoxKinds) boxes->CloseBoxes(0, kind, true);
    return 0;
}

int Flat_8002(CPacketWriter* writer, const void* payload) {
    if (WriteFixedPayload(writer, payload, sizeof(WarpRequest)) != 0) return 1;
    // Set here and not by the callers, so it covers the portal warps as well as the answer to
    // 0x160E. A failed write leaves it alone.
    if (CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance())
        circumstances->SetTeleportPending(true);
    return 0;
}

int Flat_1B02(CPacketWriter* writer, const void* payload) {
    // Three floats, the grounded position from WarpToNamedPortal.
    return WriteFixedPayload(writer, payload, 12);
}

int RegisterTeleportMessages() {
    // Rows with a null writer are messages this table only reads.
    static const MessageFunctions kFunctions[] = {
        {0x1303, nullptr, nullptr, "Unflat_1303", Unflat_1303},
        {0x1305, nullptr, nullptr, "Unflat_1305", Unflat_1305},
        {0x160E, nullptr, nullptr, "Unflat_160E", Unflat_160E},
        {0x8001, "Flat_8001", Flat_8001, "Unflat_8001", Unflat_8001},
        {0x8002, "Flat_8002", Flat_8002, "Unflat_8002", Unflat_8002},
        {0x1B02, "Flat_1B02", Flat_1B02, "Unflat_1B02", Unflat_1B02},
        {0x181C, nullptr, nullptr, "Unflat_181C", Unflat_181C},
        {0x181D, nullptr, nullptr, "Unflat_181D", Unflat_181D},
    };
    // Also names requests sent from the portal warps, such as 0x2223 for the war zone entry.
    static const uint16_t kSent[] = {0x1302, 0x1B02, 0x2223, 0x8001, 0x8002, 0xE002};
    MarkSentMessages("warps and revival", kSent);
    return RegisterMessageFunctions(kFunctions);
}
