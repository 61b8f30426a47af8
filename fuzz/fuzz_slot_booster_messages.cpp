// The slot booster's reply (0x2310) with hostile bodies: through the reader with no window open, and
// into a waiting booster whose socketed item and booster lie in the local bags, so that the socket the
// reply names is checked and written into the catalogue's socket table.
#include <memory>
#include <string>
#include <vector>

#include "FuzzItemScripts.h"
#include "FuzzTarget.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "support/FakeItemDisposer.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "windows/craft/CUISlotBooster.h"

namespace {

constexpr uint32_t kMail = 0x290001;
constexpr uint32_t kStone = 0x610001;

struct BoosterClient {
    BoosterClient() {
        AddScript(kMail, 5);
        AddScript(kStone, 171);
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        RegisterSlotBoosterMessages();
    }
    void AddScript(uint32_t type, int32_t kind) { scripts.Add(*catalogue.GetScriptTable(), type, kind); }
    void Populate() {
        for (uint32_t type : {kMail, kStone})
            if (!slots.FindItemByID(type & 0xFF)) {
                HalixItem* item = catalogue.CreateItemFromID(HalixID2(type, type & 0xFF));
                if (item && slots.SetItem(1, static_cast<int>(type & 0x7), item, nullptr) != 1) delete item;
            }
        // The mail's socket table entry, as a 0x2311 answer makes it.
        if (HalixItem* mail = slots.FindItemByID(kMail & 0xFF); mail && !catalogue.FindSocketInfo(mail)) {
            catalogue.RequestSocketInfo(mail, 1);
            std::string reply(59, '\0');
            reply[9] = static_cast<char>(kMail & 0xFF);
            reply[13] = 5;
            testsupport::FakeItemDisposer::Deliver(0x2311, reply);
        }
    }

    HalixItemManager catalogue{"no-such-data-folder"};
    fuzzsupport::ItemScripts scripts;
    HalixItemSlotManager slots;
    testsupport::FakeItemDisposer sends;
    CUISlotBooster booster{nullptr};
};

BoosterClient& Client() {
    static BoosterClient* client = new BoosterClient;
    return *client;
}

std::vector<std::string> BoosterSeeds() {
    std::string ok(27, '\0');
    ok[5] = 0x01;
    ok[11] = 0x01, ok[13] = 0x60;
    ok[21] = 1;
    ok[23] = 9;
    std::string far = ok;
    far[22] = static_cast<char>(0xFF);
    std::string refused = ok;
    refused[0] = 33;
    return {ok, far, refused, ok.substr(0, 12), std::string(40, '\xFF')};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_slot_booster_messages, BoosterSeeds) {
    BoosterClient& client = Client();
    client.Populate();
    client.sends.sent.clear();
    const std::string body(reinterpret_cast<const char*>(data), size);
    testsupport::FakeItemDisposer::Deliver(0x2310, body);
    SlotBoostReply reply;
    if (ReadSlotBoostReply(data, size, reply)) {
        client.booster.OnBoostResult(reply);
        client.catalogue.SetSocketEntry(reply.bytes.data(), reply.bytes.size());
    }
    client.booster.ResetBooster();
    return 0;
}
