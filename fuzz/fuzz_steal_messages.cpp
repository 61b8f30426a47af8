// The steal window's results (0x144B, 0x144C) with hostile bodies: through the readers, and parsed into
// a steal window of the client's own, whose reel is run to its end and whose items go into the bag.
#include <memory>
#include <string>
#include <vector>

#include "FuzzItemScripts.h"
#include "FuzzTarget.h"
#include "fixtures/GrItemBuilder.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "support/FakeItemDisposer.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "windows/craft/CUIRobber.h"
#include "windows/craft/CraftServiceMessages.h"

namespace {

// An even first byte sends the rest as a steal result, an odd one as a robbery result. Each body
// goes first through the registered reader and then, if it parses, straight into the client's own
// window. The client lives for the whole run, so the window is reset before each input and the bag
// emptied after it.
constexpr uint32_t kRing = 0x280031;

struct StealClient : fuzzsupport::LocalItems {
    StealClient() : LocalItems({{kRing, 30}}) { RegisterStealMessages(); }
    testsupport::FakeItemDisposer sends;
    CUIRobber robber{nullptr};
};

StealClient& Client() {
    static StealClient* client = new StealClient;
    return *client;
}

std::vector<std::string> StealSeeds() {
    const std::string ring = testsupport::GrItemBuilder(kRing, 7).Inven(1).Slot(3).Bytes();
    std::string steal(178, '\0');
    steal[1] = 10;
    steal[9] = 2;
    // The ring overwrites as many bytes as it has, so the body keeps its 178 bytes. The robbery
    // body has two such places, 165 bytes apart: 13 + 165 = 178 and 178 + 165 = 343.
    steal.replace(13, ring.size(), ring);
    std::string robbery(343, '\0');
    robbery[9] = 1;
    robbery.replace(13, ring.size(), ring);
    robbery.replace(178, ring.size(), ring);
    return {'\x00' + steal, '\x01' + robbery, std::string("\x00\x05", 2)};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_steal_messages, StealSeeds) {
    if (size == 0) return 0;
    StealClient& client = Client();
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    const std::string bytes(reinterpret_cast<const char*>(body), length);
    client.robber.Reset();
    if (data[0] % 2 == 0) {
        testsupport::FakeItemDisposer::Deliver(0x144B, bytes);
        StealResult record;
        if (ReadStealResult(body, length, record)) {
            client.robber.OnStealResult(record);
            // The reel needs time to stop, so it is stepped by hand. The cap of 600 steps of 0.05,
            // 30 in all, keeps a reel that never leaves state 1 from hanging the run.
            for (int i = 0; i < 600 && client.robber.GetStopState() == 1; ++i) client.robber.Update(0.05f);
        }
    } else {
        testsupport::FakeItemDisposer::Deliver(0x144C, bytes);
        RobberyResult record;
        if (ReadRobberyResult(body, length, record)) client.robber.OnRobberyResult(record);
    }
    // Items won by this input would otherwise fill the bag and leave later inputs no room.
    for (int slot = 0; slot < 30; ++slot)
        if (HalixItem* item = client.slots.GetItem(1, slot))
            client.slots.DeleteSlotItem(item, 0, "fuzz", nullptr);
    return 0;
}
