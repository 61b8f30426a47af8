// The exchange replies with hostile bodies: the page (0x1450), offer (0x1451) and waiting count (0x144F)
// replies read beside the exchange windows, the item library's take (0x144E) and NPC exchange (0x1439)
// replies that reach them through its links, and the bank results of the money exchange (0x1821-0x1823).
// A local inventory with two laid-out items and a placed token, the windows, a bank's numbers and the
// program's exchange wiring. The first byte picks the id; the rest is the body.
#include <memory>
#include <string>
#include <vector>

#include "FuzzItemScripts.h"
#include "FuzzTarget.h"
#include "core/ByteReader.h"
#include "fixtures/GrItemBuilder.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "shell/ExchangeWiring.h"
#include "support/FakeItemDisposer.h"
#include "support/ScopedFeatures.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "windows/hud/CUICronChangeWindow.h"
#include "windows/hud/CUIExchangeWindows.h"
#include "windows/hud/CUIMoneyExchange.h"

namespace {

constexpr uint32_t kPotion = 0x280002;
constexpr uint32_t kToken = 0x00A50071;
constexpr uint16_t kIds[] = {0x1450, 0x1451, 0x144E, 0x1439, 0x1821, 0x1822, 0x1823, 0x144F};

struct ExchangeClient {
    ExchangeClient() {
        for (auto [type, kind] : {std::pair{kPotion, 3}, std::pair{kToken, 113}}) {
            scripts.Add(*catalogue.GetScriptTable(), type, kind, "item");
        }
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        InstallExchangeWiring();
        RegisterExchangeMessages();
        RegisterMoneyExchangeMessages();
        GetMoneyExchangeLinks().currentBank = [this] { return &bank; };
    }
    // The inventory items the offer and the NPC exchange hold, again whenever a reply took them.
    void Populate() {
        for (uint32_t id : {11u, 12u})
            if (!slots.FindItemByID2(HalixID2(kPotion, id))) Put(kPotion, id, static_cast<int>(id - 10));
        if (!slots.FindItemByID2(HalixID2(kToken, 13))) Put(kToken, 13, 3);
        for (int i = 0; i < 2; ++i)
            if (!offer.GetSlotItem(i)) offer.PlaceItem(i, slots.FindItemByID2(HalixID2(kPotion, 11u + i)));
        if (!npc.GetPlacedItem()) npc.PlaceItem(slots.FindItemByID2(HalixID2(kToken, 13)));
    }
    void Put(uint32_t type, uint32_t id, int slot) {
        HalixItem* item = catalogue.CreateItemFromID(HalixID2(type, id));
        if (item && slots.SetItem(1, slot, item, nullptr) != 1) delete item;
    }

    HalixItemManager catalogue{"no-such-data-folder"};
    fuzzsupport::ItemScripts scripts;
    HalixItemSlotManager slots;
    testsupport::FakeItemDisposer sends;
    CUIExchangeInven1 offer{nullptr};
    CUIExchangeInven2 receive{nullptr};
    CUICronChangeWindow npc{nullptr};
    BankExchangeNumbers bank;
};

ExchangeClient& Client() {
    static ExchangeClient* client = new ExchangeClient;
    return *client;
}

std::vector<std::string> ExchangeSeeds() {
    auto seed = [](uint8_t pick, const std::string& body) {
        return std::string(1, static_cast<char>(pick)) + body;
    };
    std::string page = std::string("\0", 1) + std::string("\x19\x00", 2);
    for (uint32_t i = 0; i < 10; ++i) page += testsupport::GrItemBuilder(kPotion, 900 + i).Stack(200).Bytes();
    std::string huge = std::string("\0", 1) + std::string("\xFF\xFF", 2) + page.substr(3);
    ByteWriter take, takeFar;
    take.U8(0).I32(3).Bytes(testsupport::GrItemBuilder(kPotion, 903).Inven(1).Slot(9).Bytes().data(), 55);
    takeFar.U8(0).I32(-7).Bytes(testsupport::GrItemBuilder(kPotion, 903).Bytes().data(), 55);
    ByteWriter npcDone;
    npcDone.I32(0).U8(1).U8(3).U8(0).U32(500).U32(0);
    return {seed(0, page),
            seed(0, huge),
            seed(0, page.substr(0, 40)),
            seed(1, std::string(1, '\0')),
            seed(1, "\x07"),
            seed(2, take.Str()),
            seed(2, takeFar.Str()),
            seed(3, npcDone.Str()),
            seed(3, std::string(15, '\xFF')),
            seed(4, std::string(1, '\0') + std::string(16, '\x7F')),
            seed(5, std::string(1, '\0') + std::string(24, '\xFF')),
            seed(6, std::string(1, '\x02') + std::string(8, '\xFF')),
            seed(6, std::string(9, '\0')),
            seed(7, std::string("\x02\0\0\0", 4))};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_exchange_messages, ExchangeSeeds) {
    if (size < 1) return 0;
    testsupport::ScopedFeatures features{{103, 1}, {183, 1}};
    ExchangeClient& client = Client();
    client.Populate();
    client.receive.RequestPage(1, false);
    client.sends.sent.clear();
    testsupport::FakeItemDisposer::Deliver(kIds[data[0] % (sizeof kIds / sizeof kIds[0])],
                                           std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
}
