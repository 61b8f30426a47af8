// The style shop, pet style shop, item-pet and temple replies with hostile bodies (0x1A0C, 0x1A0D, 0x1A1D,
// 0x0116, 0x011F, 0x1824, 0x0117, 0x011E, 0x0124) reaching the program's windows, with a local inventory
// holding a pet item and a style item a window waits on, and the style table's flat colour walk over rows
// read from the same bytes. The first byte picks the id; the rest is the body.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FuzzItemScripts.h"
#include "FuzzTarget.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "support/FakeItemDisposer.h"
#include "support/TempDir.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "tables/CStyleTable.h"
#include "windows/npc/CUIStyleShop.h"
#include "windows/npc/CUIStyleShopPet.h"
#include "windows/npc/CUITicketWindow.h"

namespace {

constexpr uint32_t kPet = 0x640001, kStyle = 0x630001;
constexpr uint16_t kIds[] = {0x1A0C, 0x1A0D, 0x1A1D, 0x0116, 0x011F, 0x1824, 0x0117, 0x011E, 0x0124};

struct StyleClient {
    StyleClient() {
        for (auto [type, kind] : {std::pair{kPet, 66}, std::pair{kStyle, 146}}) {
            scripts.Add(*catalogue.GetScriptTable(), type, kind, "item");
        }
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        RegisterStyleShopMessages();
        RegisterPetStyleMessages();
        tablePath = dir.Join("style.bin");
    }
    void Populate() {
        for (auto [type, id, slot] : {std::tuple{kPet, 7u, 2}, std::tuple{kStyle, 8u, 3}})
            if (!slots.FindItemByID(id)) {
                HalixItem* item = catalogue.CreateItemFromID(HalixID2(type, id));
                if (item && slots.SetItem(1, slot, item, nullptr) != 1) delete item;
            }
        styleItem.SetItem(HalixID2(kStyle, 8));
        petItem.SetStyleItem(HalixID2(kStyle, 8));
    }

    HalixItemManager catalogue{"no-such-data-folder"};
    fuzzsupport::ItemScripts scripts;
    HalixItemSlotManager slots;
    testsupport::FakeItemDisposer sends;
    CStyleTable table{nullptr};
    CUIStyleShop shop{nullptr};
    CUIStyleShopItem styleItem{nullptr};
    CUIStyleShopPet petShop{nullptr};
    CUIStyleShopPetItem petItem{nullptr};
    CUIWarterTemple_Enter temple{nullptr};
    testsupport::TempDir dir;
    std::string tablePath;
};

StyleClient& StyleFuzzClient() {
    static StyleClient* client = new StyleClient;
    return *client;
}

std::string StyleLe32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

std::vector<std::string> StyleSeeds() {
    const std::string pet = StyleLe32(kPet) + StyleLe32(7) + "\x01\x02";
    std::string table(1, '\x00');
    for (uint32_t key : {0u, 1u, 3u}) {
        std::string row(CStyleTable::kRecordSize, '\x01');
        row[0] = '\0';
        row.replace(108, 4, StyleLe32(key));
        table += row;
    }
    return {std::string("\x00\x00", 2),
            std::string("\x01", 1) + StyleLe32(0x30100) + StyleLe32(77) + "\x01\x02\x03\x00",
            std::string("\x02\x0D", 2),
            std::string("\x03\x00", 2) + pet + "\x01\x02",
            std::string("\x04\x00", 2) + pet + "\xFF\xFF",
            std::string("\x05\x07", 2),
            std::string("\x03", 1) + pet,
            table};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_npc_style_messages, StyleSeeds) {
    if (size < 1) return 0;
    StyleClient& client = StyleFuzzClient();
    client.Populate();
    client.sends.sent.clear();
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const uint16_t id = kIds[data[0] % (sizeof kIds / sizeof kIds[0])];
    testsupport::FakeItemDisposer::Deliver(id, body);
    if (id == 0x1824 && !body.empty()) client.temple.OnEnterAnswer(static_cast<uint8_t>(body[0]));

    // The same bytes as Style.bin: the flat colour walk and the arrows over whatever rows it holds.
    if (FILE* file = std::fopen(client.tablePath.c_str(), "wb")) {
        std::fwrite(body.data(), 1, body.size(), file);
        std::fclose(file);
    }
    if (client.table.Load(client.tablePath.c_str())) {
        const int32_t total = client.table.KeyedRowCount();
        for (int32_t flat = -1; flat <= total; ++flat) {
            GetStyleColourKey(client.table, flat);
            GetStyleColourRow(client.table, flat);
        }
        client.shop.StepColour(1);
        client.shop.StepStyle(-1);
        client.shop.UpdateTexts();
        client.petShop.StepColour(-1);
        client.petShop.UpdateTexts();
    }
    return 0;
}
