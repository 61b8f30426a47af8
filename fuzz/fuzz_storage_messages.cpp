// The guild warehouse replies with hostile bodies: the tab list (0x1D20), the money answers (0x1D23,
// 0x1D24), the moves, splits, merges and swaps (0x1D25-0x1D28) and the guild money notice (0x1C1E), read by
// the program's readers into a warehouse holding a few items (one of them on the mouse). The first byte
// picks the id; the rest is the body.
#include <memory>
#include <string>
#include <vector>

#include "FuzzItemScripts.h"
#include "FuzzTarget.h"
#include "fixtures/GrItemBuilder.h"
#include "item/CItemStorages.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "support/FakeItemDisposer.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "ui/CMouseHandler.h"

namespace {

constexpr uint32_t kOre = 0x280010;
constexpr uint16_t kIds[] = {0x1D20, 0x1D23, 0x1D24, 0x1D25, 0x1D26, 0x1D27, 0x1D28, 0x1C1E};

struct StorageClient {
    StorageClient() {
        CItemScript& script = scripts.Add(*catalogue.GetScriptTable(), kOre, 3, "ore");
        script.m_Attributes.Set(10, 10);
        RegisterGuildWareHouseMessages();
    }
    // Items with ids 1-4 on tabs 0 and 10, again whenever a reply took them; one held.
    void Populate() {
        for (uint32_t id = 1; id <= 4; ++id)
            if (!house.FindItemById(id)) {
                const int tab = id < 3 ? 0 : 10;
                const int slot = house.FindEmptySlotInTab(tab);
                HalixItem* item = catalogue.CreateItemFromID(HalixID2(kOre, id));
                if (!item) continue;
                item->SetCurStack(3, "fuzz");
                if (house.PutItem(tab, slot, item) != 1) delete item;
            }
        mouse.SetHeldItem(house.FindItemById(1));
    }

    HalixItemManager catalogue{"no-such-data-folder"};
    fuzzsupport::ItemScripts scripts;
    testsupport::FakeItemDisposer sends;
    CMouseHandler mouse{nullptr};
    CGuildWareHouse house;
};

StorageClient& Client() {
    static StorageClient* client = new StorageClient;
    return *client;
}

std::string Le32(uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    return out;
}

std::vector<std::string> StorageSeeds() {
    auto seed = [](uint8_t pick, const std::string& body) {
        return std::string(1, static_cast<char>(pick)) + body;
    };
    std::string list = std::string(1, '\0') + std::string(8, '\x10') + "\x97" + "\xC8";
    for (uint32_t i = 0; i < 30; ++i)
        list += testsupport::GrItemBuilder(kOre, 50 + i).Inven(i % 3 ? 0x97 : 0xA5).Slot(i).Stack(2).Bytes();
    const std::string z(1, '\0');
    return {seed(0, list),
            seed(0, list.substr(0, 80)),
            seed(1, z + std::string(8, '\x7F')),
            seed(3, z + Le32(3) + "\xAA\x04"),
            seed(4, z + Le32(1) + z + z + "\x01" + Le32(90) + "\x97\x05\x02"),
            seed(5, z + Le32(1) + z + z + z + Le32(2) + z + z + "\x06"),
            seed(6, z + Le32(1) + "\x97\x09" + Le32(3) + "\xAB\x00"),
            seed(7, std::string("\x10") + std::string(8, '\xF0') + std::string(8, '\x05'))};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_storage_messages, StorageSeeds) {
    if (size < 1) return 0;
    StorageClient& client = Client();
    client.Populate();
    testsupport::FakeItemDisposer::Deliver(kIds[data[0] % (sizeof kIds / sizeof kIds[0])],
                                           std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
}
