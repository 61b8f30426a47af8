// The crafting service replies with hostile bodies: extraction (0x2309), reinforce (0x230F) and
// processing (0x2315), each through its reader and, parsed, into a window of the client's own that waits
// for it, so that counts and item records reach the reveal, the result and the bag.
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
#include "windows/craft/CUIEquipMentReinforce.h"
#include "windows/craft/CUIEquipmentExtraction.h"
#include "windows/craft/CUIProcessingInfo.h"
#include "windows/craft/CraftServiceMessages.h"

namespace {

constexpr uint32_t kRing = 0x280031;

struct CraftClient : fuzzsupport::LocalItems {
    CraftClient() : LocalItems({{kRing, 30}}) { RegisterCraftServiceMessages(); }
    testsupport::FakeItemDisposer sends;
    CUIEquipmentExtraction extraction{nullptr};
    CUIEquipMentReinforce reinforce{nullptr};
    CUIProcessingInfo processing{nullptr};
};

CraftClient& Client() {
    static CraftClient* client = new CraftClient;
    return *client;
}

std::vector<std::string> CraftSeeds() {
    const std::string ring = testsupport::GrItemBuilder(kRing, 7).Inven(1).Slot(3).Bytes();
    std::string extraction(1047, '\0');
    extraction[1] = 40;
    extraction.replace(2, ring.size(), ring);
    std::string reinforce(34, '\0');
    reinforce[1] = 1;
    reinforce[11] = 1, reinforce[12] = 3, reinforce[33] = 9;
    std::string processing = std::string(1, '\0') + ring;
    return {'\x00' + extraction, '\x01' + reinforce, '\x02' + processing, std::string("\x00\x01", 2)};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_craft_service_messages, CraftSeeds) {
    if (size == 0) return 0;
    CraftClient& client = Client();
    client.sends.sent.clear();
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    const std::string bytes(reinterpret_cast<const char*>(body), length);
    switch (data[0] % 3) {
        case 0: {
            testsupport::FakeItemDisposer::Deliver(0x2309, bytes);
            ExtractionReply reply;
            if (ReadExtractionReply(body, length, reply)) {
                client.extraction.OnExtractionResult(reply);
                for (int i = 0; i < 20; ++i) client.extraction.Update(0.5f);
            }
            client.extraction.ResetExtraction();
            break;
        }
        case 1: {
            testsupport::FakeItemDisposer::Deliver(0x230F, bytes);
            ReinforceReply reply;
            if (ReadReinforceReply(body, length, reply)) {
                client.reinforce.OnReinforceResult(reply);
                client.reinforce.ApplyResult();
            }
            break;
        }
        default: {
            testsupport::FakeItemDisposer::Deliver(0x2315, bytes);
            ProcessingReply reply;
            if (ReadProcessingReply(body, length, reply)) client.processing.OnProcessingResult(reply);
            break;
        }
    }
    // What a reply made goes, so that the bag does not fill over the run.
    for (int slot = 0; slot < 30; ++slot)
        if (HalixItem* item = client.slots.GetItem(1, slot))
            client.slots.DeleteSlotItem(item, 0, "fuzz", nullptr);
    client.slots.SetBusyState(0);
    client.slots.ReleaseRequest();
    return 0;
}
