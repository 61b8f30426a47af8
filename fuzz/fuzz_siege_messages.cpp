// The siege castle messages (0x1E05, 0x1E07, 0x1E08, 0x1E0B) with hostile bodies, read by the functions
// the composition root registers, against a model with two castle sites of a small layout in view. Each
// input is a run of messages: a byte picking the id, a byte giving the body length, then the body.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FuzzMessages.h"
#include "FuzzTarget.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/SiegeTestWorld.h"

using namespace testsupport::siege;

namespace {

// One client with its building trees and message readers is built on first use and kept for the
// whole run, while each input gets a fresh castle manager. The input is walked as pick, length and
// body, and the view point is set again after each message, so that a later message can find the
// castles near or far. The seeds are packed in the same form that the loop takes apart.
std::string U32(uint32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

// The length is cast to one byte, so a body must stay within 255 bytes: one of 256 would be
// announced as 0 and its bytes taken for further messages.
std::string Message(uint8_t pick, const std::string& body) {
    return std::string(1, static_cast<char>(pick)) + std::string(1, static_cast<char>(body.size())) + body;
}

std::vector<std::string> Seeds() {
    const std::string open = Message(0, std::string(22, '\0') + U32(5) + std::string(1, '\1'));
    return {
        open + Message(2, U32(5) + std::string("\0\2", 2)) +
            Message(3, U32(kDoor1) + U32(0xC0100501) + std::string(1, '\5')) +
            Message(3, U32(kDoor1) + U32(0xC0100501) + std::string(1, '\7')) +
            Message(3, U32(kTower) + U32(0xC2000501) + std::string(1, '\1')) +
            Message(3, U32(kTower) + U32(0xC2000501) + std::string(1, '\2')) +
            Message(3, U32(kCenter) + U32(0xC0C80005) + std::string(1, '\3')) +
            Message(1, std::string(22, '\0') + U32(5)),
        open + Message(3, U32(kDoor1) + U32(0xC01005FF) + std::string(1, '\5')) + Message(2, "\5"),
        Message(0, std::string(22, '\0') + U32(0xFFFFFFFF) + std::string(1, '\xFF')),
    };
}

struct SiegeClient {
    SiegeClient() {
        RegisterAllProtocols();
        InstallMessageReaders();
        trees.AddTree(kDoor1, Tree(kDoor1, {4, 5, 6, 7}));
        trees.AddTree(kTower, Tree(kTower, {1, 2}));
        trees.AddTree(kCenter, Tree(kCenter, {1, 2, 3}));
    }
    static std::unique_ptr<CSiegeBuildingTree> Tree(uint32_t type, std::vector<uint32_t> statuses) {
        auto t = std::make_unique<CSiegeBuildingTree>(type);
        for (uint32_t s : statuses) t->AddEntry({s, 0, "m", "fx", "", ""});
        return t;
    }
    SiegeScripts scripts;
    CSiegeBuildingTreeMgr trees;
};

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_siege_messages, Seeds) {
    static SiegeClient* client = new SiegeClient;
    // Declared before the manager so that it outlives it, since the manager's event recorder holds
    // its address.
    std::vector<std::string> log;
    CSiegeCastleMgr mgr(&client->scripts.Table());
    mgr.SetCalculateHelper(std::make_unique<FlatSiegeCalculator>(true, 0.0f));
    mgr.SetEventProcessor(std::make_unique<RecordingSiegeEvents>(&log));
    mgr.AddLayout(1, SmallKeepLayout());
    mgr.AddCastleBinder(kBinder, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0));
    mgr.AddCastleBinder(kAttackBinder, D3DXVECTOR3(100, 0, 0), D3DXVECTOR3(0, 1, 0));
    static const uint16_t kIds[] = {0x1E05, 0x1E07, 0x1E08, 0x1E0B};
    size_t at = 0;
    while (at + 2 <= size) {
        const uint16_t id = kIds[data[at] & 3];
        // A length past the end is cut to what is left: for 03 09 and four more bytes, min(9, 6 -
        // 0 - 2) is 4 and the walk ends at 6. A lone last byte is ignored.
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        fuzzsupport::ReadMessage(id, data + at + 2, length);
        // The id takes only the low two bits, so bit 2 is free to choose the view: picks 3 and 7
        // both read 0x1E0B, but 7 then looks from x = 1000000.
        mgr.UpdateVisibility(D3DXVECTOR3((data[at] & 4) ? 1e6f : 0.0f, 0, 0));
        at += 2 + length;
    }
    return 0;
}
