// The guild families (0x1C replies, 0x21xx, the 0xD10B war list) with hostile bodies, read by the functions
// the composition root registers, against a local player with a guild and two players in view. Each input
// is a run of messages: a byte picking the id, two bytes giving the body length, then the body.
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzMessages.h"
#include "FuzzTarget.h"
#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "shell/GuildWiring.h"
#include "support/FlatEntityWorld.h"
#include "windows/guild/CUIGuildMsgManager.h"
#include "windows/guild/GuildDataManager.h"

namespace {

// Plays runs of framed guild messages into one client that lives as long as the process. The byte
// in front of each message is an index into this table, so inserting or reordering ids changes
// what existing inputs mean. On the first input the target builds GuildClient; on each input it
// clears the guild data, resets the message manager if there is one, reads the messages and
// rebuilds the member tree from what they left. The world and its players carry over between
// inputs.
constexpr uint16_t kIds[] = {0x1C03, 0x1C05, 0x1C0D, 0x1C0F, 0x1C12, 0x1C16, 0x1C17, 0x1C1D, 0x1C1F,
                             0x1C20, 0x1C21, 0x1C22, 0x1C23, 0x1C25, 0x1C26, 0xD10B, 0x2101, 0x2103,
                             0x2104, 0x2105, 0x2106, 0x2107, 0x2109, 0x210A, 0x210B, 0x210C, 0x210D,
                             0x210E, 0x2112, 0x2114, 0x2115, 0x2116, 0x2118, 0x211A, 0x211C, 0x211E,
                             0x2120, 0x2121, 0x2122, 0x2123, 0x2125, 0x2128, 0x2129, 0x212A};
constexpr size_t kIdCount = sizeof(kIds) / sizeof(kIds[0]);

// An id missing from the table gives kIdCount (44) rather than an error, so seeds must use listed
// ids. 0x2104 gives 18.
size_t Pick(uint16_t id) {
    return static_cast<size_t>(std::find(kIds, kIds + kIdCount, id) - kIds);
}

std::string U32(uint32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

// The length goes low byte first: the 1312-byte seed body is 0x520 and is written as 0x20, 0x05. A
// body above 65535 bytes would lose the high bits of its length.
std::string Message(uint16_t id, const std::string& body) {
    const size_t n = body.size();
    return std::string(1, static_cast<char>(Pick(id))) + std::string(1, static_cast<char>(n & 0xFF)) +
           std::string(1, static_cast<char>(n >> 8)) + body;
}

// Builds a 49-byte record: three words, a 21-byte name field (6 letters and 15 zeros), 11 fixed
// bytes, then depth at offset 44, position at 45 and three closing bytes.
std::string Member(uint32_t id, uint8_t depth, uint8_t position) {
    std::string e = U32(0) + U32(0x30100) + U32(id) + "member" + std::string(15, '\0');
    e += std::string("\x1e\x02\x04", 3) + std::string(8, '\0');
    e += std::string(1, static_cast<char>(depth)) + std::string(1, static_cast<char>(position)) +
         std::string(1, '\0');
    return e + std::string("\x01\x00", 2);
}

std::vector<std::string> Seeds() {
    // The explicit lengths keep embedded zero bytes, at which a plain literal would end. The
    // leading 3 equals the number of records appended.
    const std::string list = std::string("\x03\x01", 2) + Member(7, 1, 1) + Member(8, 2, 1) + Member(9, 2, 2);
    return {
        Message(0x2104, list) + Message(0x2112, U32(8) + std::string("\x0a\xff\x01\0\0", 5)) +
            Message(0x2112, U32(9) + std::string(5, '\0')) + Message(0x2107, U32(8) + std::string(44, '\0')),
        Message(0x1C25, std::string(1, '\0') + U32(600) + std::string(1, '\xff') + std::string(200, '\x07')),
        Message(0xD10B, std::string(1, '\x28') + std::string(320, '\x01')),
        Message(0x211C, std::string("\0\xff", 2) + std::string(120, '\x02')) +
            Message(0x211A, std::string(1312, '\xff')),
        Message(0x2103, U32(500) + "Lions" + std::string(300, '\0')) +
            Message(0x212A, std::string(52, '\x41')),
    };
}

struct GuildClient {
    GuildClient() {
        RegisterAllProtocols();
        InstallMessageReaders();
        InstallGuildWiring();
        // Ids 7, 8 and 9 are the ones the seed member list names, so its records refer to players
        // present in the world.
        world.SetLocalPlayer(world.Add(0x30100, 7, D3DXVECTOR3(0, 0, 0)));
        world.Add(0x30100, 8, D3DXVECTOR3(10, 0, 0));
        world.Add(0x30100, 9, D3DXVECTOR3(20, 0, 0));
        g_InWorldFlag = true;
    }
    testsupport::FlatEntityWorld world;
};

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_guild_messages, Seeds) {
    static GuildClient* client = new GuildClient;
    (void)client;
    GuildDataManager::Instance().Clear();
    if (CUIGuildMsgManager* messages = CUIGuildMsgManager::Find()) messages->Reset();
    fuzzsupport::ReadFramedMessages(data, size, kIds, kIdCount);
    GuildDataManager::Instance().RebuildMemberTree();
    return 0;
}
