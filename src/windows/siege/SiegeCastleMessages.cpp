/*
 * Reads the siege castle messages from the server and applies them to the castle model. Each
 * handler takes a body of fixed length, picks its fields by offset and calls the castle manager or
 * one open castle; nothing is drawn or stored here. A castle must have been opened by 0x1E05
 * before status messages for it have an effect. Handlers return 0 in every case, so bad input
 * shows only in the log.
 */
#include "windows/siege/SiegeCastleMessages.h"

#include <cstdint>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "entity/SiegeBuildings.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "windows/siege/CSiegeCastleMgr.h"

namespace {

constexpr uint16_t kCreateCastle = 0x1E05;
constexpr uint16_t kRemoveCastle = 0x1E07;
constexpr uint16_t kCenterStatus = 0x1E08;
constexpr uint16_t kBuildingStatus = 0x1E0B;
// Status values with a meaning of their own here; others are passed to the castle as they are.
constexpr uint8_t kNoChange = 0;
constexpr uint8_t kBuilt = 1;
constexpr uint8_t kDestroyed = 7;
constexpr uint32_t kMaxDoor = 10;

// The fixed body, or nothing (logged) when the message is shorter; the message is taken off whole.
std::vector<uint8_t> ReadSiegeBody(CPacketReader* reader, size_t size, const char* what) {
    // An empty result means failure, which is unambiguous because each caller asks for at least 6
    // bytes.
    if (!reader) return {};
    const int remaining = reader->Remaining();
    // The sign is tested before the cast, as a negative count would turn into a huge size and
    // pass.
    if (remaining < 0 || static_cast<size_t>(remaining) < size) {
        ClientLogOnce(std::string("siege.short.") + what, "siege: %s cut short (%d of %zu bytes); ignored",
                      what, remaining, size);
        // Moves to the end, so the leftover bytes of a short message are not read as something
        // else.
        reader->m_nReadPos = reader->m_nLength;
        return {};
    }
    std::vector<uint8_t> body(size);
    reader->ReadBytes(static_cast<int>(size), body.data());
    return body;
}

CSiegeCastle* FindCastle(uint32_t index) {
    CSiegeCastleMgr* mgr = CSiegeCastleMgr::GetInstance();
    CSiegeCastle* castle = mgr ? mgr->FindCastle(index) : nullptr;
    if (!castle) ClientLog("siege: message for castle %u, which is not open; ignored", index);
    return castle;
}

}  // namespace

int Unflat_1E05(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadSiegeBody(reader, 27, "0x1E05");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    // The first 22 bytes are not used; a 4-byte index and a 1-byte type follow, which makes 27.
    r.Seek(22);
    const uint32_t index = r.U32();
    const uint32_t type = r.U8();
    CSiegeCastleMgr* mgr = CSiegeCastleMgr::GetInstance();
    if (mgr && !mgr->CreateCastle(index, type))
        ClientLog("siege: castle %u (type %u) not opened: already open or no site", index, type);
    return 0;
}

int Unflat_1E07(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadSiegeBody(reader, 26, "0x1E07");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    r.Seek(22);
    const uint32_t index = r.U32();
    CSiegeCastleMgr* mgr = CSiegeCastleMgr::GetInstance();
    if (mgr && !mgr->RemoveCastle(index)) ClientLog("siege: castle %u to remove is not open", index);
    return 0;
}

int Unflat_1E08(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadSiegeBody(reader, 6, "0x1E08");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint32_t index = r.U32();
    r.Skip(1);
    const uint8_t status = r.U8();
    // Tested before the lookup, so a message without a change logs nothing about a castle that is
    // not open.
    if (status == kNoChange) return 0;
    CSiegeCastle* castle = FindCastle(index);
    // The destroyed status is ignored for the main center; it goes away with its castle, not
    // through this message.
    if (castle && status != kDestroyed) castle->SetMainCenterStatus(status);
    return 0;
}

// One message serves three kinds of building. The key decides which: main center first, then
// add-on, then door, and the castle and building numbers are worked out from the key as well.
int Unflat_1E0B(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadSiegeBody(reader, 9, "0x1E0B");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const HalixID2 key(type, id);
    const uint8_t status = r.U8();
    uint32_t castleIndex = 0, index = 0;
    if (IsCastleCenterBuilding(key)) {
        CSiegeCastle* castle = FindCastle(GetCastleCenterIndex(key));
        if (castle && status != kNoChange && status != kDestroyed) castle->SetMainCenterStatus(status);
    } else if (GetAddonBuildingIndices(key, &castleIndex, &index)) {
        CSiegeCastle* castle = FindCastle(castleIndex);
        if (!castle || status == kNoChange) return 0;
        // For an add-on the status also decides whether it exists: 1 adds it, 7 removes it, and
        // another value such as 3 only changes its status.
        if (status == kBuilt)
            castle->AddSubBuilding(index, type);
        else if (status == kDestroyed)
            castle->RemoveSubBuilding(index);
        else
            castle->SetSubBuildingStatus(index, status);
    } else if (GetCastleDoorIndices(key, &castleIndex, &index)) {
        // The number comes from the server's key, so it is checked before use: 1 and 10 pass, 0
        // and 11 are logged and dropped.
        if (index < 1 || index > kMaxDoor) {
            ClientLog("siege: door number %u of castle %u is outside 1-%u; ignored", index, castleIndex,
                      kMaxDoor);
            return 0;
        }
        CSiegeCastle* castle = FindCastle(castleIndex);
        // Built is ignored for doors, since this message does not create them.
        if (!castle || status == kNoChange || status == kBuilt) return 0;
        if (status == kDestroyed) castle->RemoveDoor(index);
        castle->SetDoorStatus(index, status);
    } else {
        ClientLog("siege: 0x1E0B for 0x%X:0x%X, which is no castle building; ignored", type, id);
    }
    return 0;
}

int RegisterSiegeCastleMessages() {
    // Ties each message number to its handler; a new message needs a row here as well as its
    // function.
    static const MessageFunctions kFunctions[] = {
        {kCreateCastle, nullptr, nullptr, "Unflat_1E05", Unflat_1E05},
        {kRemoveCastle, nullptr, nullptr, "Unflat_1E07", Unflat_1E07},
        {kCenterStatus, nullptr, nullptr, "Unflat_1E08", Unflat_1E08},
        {kBuildingStatus, nullptr, nullptr, "Unflat_1E0B", Unflat_1E0B},
    };
    return RegisterMessageFunctions(kFunctions);
}
