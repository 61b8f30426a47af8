// The event-item and item-mall replies with hostile bodies: the count announcements (0x1419, 0x1424), the
// lists (0x141A, 0x1425) and the mall page (0x1447) read beside the storage windows, the item library's
// take replies (0x141B, 0x1426) that reach the storages through their links, and the bank enlargement
// answer (0x1D12). A local inventory, the paged mall window, the NPC bank window and the program's wiring;
// the first byte picks the id (its top bit the paged mall), the rest is the body.
#include <memory>
#include <string>
#include <vector>

#include "FuzzItemScripts.h"
#include "FuzzTarget.h"
#include "core/ByteReader.h"
#include "fixtures/GrItemBuilder.h"
#include "item/CEventItemInven.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "shell/ItemMallWiring.h"
#include "support/FakeItemDisposer.h"
#include "support/ScopedFeatures.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "ui/CMouseHandler.h"
#include "windows/market/CUIMallItemInven.h"
#include "windows/npc/CUINpcBanker.h"

namespace {

constexpr uint32_t kPotion = 0x280002;
constexpr uint16_t kIds[] = {0x1419, 0x141A, 0x1424, 0x1425, 0x1447, 0x141B, 0x1426, 0x1D12};

struct MallClient {
    MallClient() {
        CItemScript& script = scripts.Add(*catalogue.GetScriptTable(), kPotion, 3);
        script.m_Attributes.Set(10, 50);
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        InstallItemMallWiring();
        RegisterItemMallMessages();
        RegisterBankMessages();
    }

    HalixItemManager catalogue{"no-such-data-folder"};
    fuzzsupport::ItemScripts scripts;
    HalixItemSlotManager slots;
    testsupport::FakeItemDisposer sends;
    CMouseHandler mouse{nullptr};
    CUIMallItemInvenExt paged{nullptr};
    CUINpcBanker bank{nullptr};
};

MallClient& Client() {
    static MallClient* client = new MallClient;
    return *client;
}

std::vector<std::string> MallSeeds() {
    auto seed = [](uint8_t pick, const std::string& body) {
        return std::string(1, static_cast<char>(pick)) + body;
    };
    std::string list(1, '\0');
    for (uint32_t i = 0; i < 10; ++i)
        list +=
            testsupport::GrItemBuilder(kPotion, 900 + i).Slot(static_cast<uint8_t>(i * 4)).Stack(3).Bytes();
    const std::string page = std::string("\0\x17\x00", 3) + list.substr(1);
    ByteWriter eventTaken, mallTaken;
    eventTaken.U8(0)
        .Bytes(testsupport::GrItemBuilder(kPotion, 900).Inven(1).Slot(2).Bytes().data(), 55)
        .I32(0);
    mallTaken.U8(0).I32(4).Bytes(testsupport::GrItemBuilder(kPotion, 901).Inven(1).Slot(3).Bytes().data(),
                                 55);
    return {seed(0, std::string("\x05\0\0\0", 4)),
            seed(2, std::string("\xFF\xFF\xFF\x7F", 4)),
            seed(1, list),
            seed(3, list),
            seed(0x84, page),
            seed(0x84, std::string("\x09", 1) + page.substr(1)),
            seed(0x84, std::string("\0\xFF\xFF", 3) + page.substr(3)),
            seed(5, eventTaken.Str()),
            seed(0x86, mallTaken.Str()),
            seed(7, std::string("\0", 1)),
            seed(7, "\x16")};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_item_mall_messages, MallSeeds) {
    if (size < 1) return 0;
    testsupport::ScopedFeatures features{{73, 1}, {135, 0}, {156, (data[0] & 0x80) != 0 ? 1 : 0}};
    MallClient& client = Client();
    // Now and then the mouse holds a stored item, as a drag on its way to the inventory would.
    if (CWaitingItemInven* storage = CMallItemInven::GetLocal(); storage && (data[0] & 0x40) != 0)
        if (HalixItem* item = storage->GetItem(data[0] & 0x07)) client.mouse.PickUpItem(item, 21);
    client.sends.sent.clear();
    testsupport::FakeItemDisposer::Deliver(kIds[(data[0] & 0x3F) % (sizeof kIds / sizeof kIds[0])],
                                           std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    // What the mouse still holds must still be alive.
    if (const HalixItem* held = client.mouse.m_pHeldItem; held && held->GetID().IsNull()) __builtin_trap();
    return 0;
}
