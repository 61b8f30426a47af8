// The two-card room messages (0x0316 to 0x0327) with hostile bodies reaching the program's readers and
// the room document, with the debug lines on (so the log formatting runs too) and the local player on a
// flat world. The first byte picks the id, the second whether the body is padded to the message's size;
// the rest is the body.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "core/CVariableManagerClass.h"
#include "entity/CPlayer.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "support/FlatEntityWorld.h"
#include "windows/minigames/CVietnamGame1Doc.h"
#include "windows/minigames/WolnampongMessages.h"

namespace {

constexpr uint16_t kWolIds[] = {0x0316, 0x0317, 0x0318, 0x0319, 0x031A, 0x031B, 0x031C, 0x031D, 0x031E,
                                0x031F, 0x0320, 0x0321, 0x0322, 0x0323, 0x0324, 0x0325, 0x0326, 0x0327};
constexpr size_t kWolSizes[] = {1, 63, 21, 20, 8, 20, 8, 4, 72, 8, 20, 4, 4, 23, 4, 4, 4, 4};

struct WolClient {
    WolClient() {
        const D3DXVECTOR3 at(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), one(1, 1, 1);
        const HalixID2 mine(0x30100, 7);
        me.Setup(&mine, "Me", &at, &rot, &one, 0, StateID(0x60006));
        world.graph.AddEntity(&me);
        world.graph.SetLocalPlayerKey(mine);
        if (!CVariableManagerClass::GetInstance()) CVariableManagerClass::SetInstance(&vars);
        CVariableManagerClass::GetInstance()->SetFloat("VG1LOG", 2.0f);
        RegisterWolnampongMessages();
    }
    testsupport::FlatEntityWorld world;
    CVariableManagerClass vars;
    CPlayer me;
    CVietnamGame1Doc doc;
};

WolClient& WolFuzzClient() {
    static WolClient* client = new WolClient;
    return *client;
}

std::string WolLe(uint64_t v, int bytes) {
    std::string out(static_cast<size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

std::vector<std::string> WolSeeds() {
    auto msg = [](int pick, const std::string& body) {
        return std::string(1, static_cast<char>(pick)) + "\x01" + body;
    };
    return {msg(2, std::string(1, '\0') + WolLe(7, 4) + WolLe(9, 4) + std::string(12, '\0')),
            msg(8, WolLe(100, 8) + WolLe(7, 4) + WolLe(7, 4) + WolLe(50, 8) + std::string(48, '\0')),
            msg(9, WolLe(7, 4) + "\x01\x02\x03\x04"),
            msg(13, WolLe(7, 4) + "\x05\x06\x02" + WolLe(70, 8) + WolLe(65, 8)),
            msg(1, WolLe(7, 4) + std::string(51, '%') + WolLe(9, 8)),
            msg(5, WolLe(7, 4) + std::string(16, '\0'))};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_wolnampong_messages, WolSeeds) {
    if (size < 2) return 0;
    WolFuzzClient();
    const size_t pick = data[0] % (sizeof kWolIds / sizeof kWolIds[0]);
    std::string body(reinterpret_cast<const char*>(data + 2), size - 2);
    if (data[1] & 1) body.resize(kWolSizes[pick], '\0');
    CPacketReader reader(static_cast<int>(body.size()), body.data());
    for (const ProtocolCatalogueEntry& entry : ProtocolCatalogue())
        if (entry.id == kWolIds[pick] && entry.read) {
            entry.read(&reader);
            break;
        }
    return 0;
}
