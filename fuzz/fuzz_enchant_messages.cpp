// The down-enchant replies with hostile bodies (0x140F rank, 0x1410-0x1412 stat, 0x1403 level down,
// 0x1441 enchant point; 0x142E, 0x142F, 0x1430-0x1432 paid with an item) reaching the manager window, the
// level-down window and the point window, a local inventory holding the item a page waits on, and the fee
// table's records (ItemEnchant.bin) read from the same bytes. The first byte picks the id; the rest is the
// body.
#include <memory>
#include <string>
#include <vector>

#include "FuzzItemScripts.h"
#include "FuzzTarget.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "support/FakeItemDisposer.h"
#include "tables/CItemEnchantTable.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "windows/market/CDownEnchantMgr.h"
#include "windows/market/CUIDownEnchant.h"
#include "windows/market/CUIDownEnchantItem.h"

namespace {

// Feeds one input to two separate consumers: the reply handlers, through a fake disposer, and a
// fee table local to the target. The client with its windows and bag is made once and kept for the
// whole run, so the target refills the bag, picks a page and clears the recorded sends before
// delivering a body. Window state left by one reply can carry over to the next input.
constexpr uint32_t kSword = 0x280001;
// The first input byte modulo 11 indexes this list, and the seeds name entries by position (4 is
// 0x1403, 5 is 0x1441), so a new id belongs at the end.
constexpr uint16_t kIds[] = {0x140F, 0x1410, 0x1411, 0x1412, 0x1403, 0x1441,
                             0x142E, 0x142F, 0x1430, 0x1431, 0x1432};

struct EnchantClient {
    EnchantClient() {
        scripts.Add(*catalogue.GetScriptTable(), kSword, 2, "sword");
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        RegisterEnchantMessages();
        RegisterLevelDownMessages();
        RegisterEnchantPointMessages();
    }
    void Populate() {
        // An earlier reply may have removed item 7, so it is made again only when the lookup
        // misses.
        if (!slots.FindItemByID(7)) {
            HalixItem* item = catalogue.CreateItemFromID(HalixID2(kSword, 7));
            // Any result but 1 means the bag did not take the item, which then still belongs to
            // this function.
            if (item && slots.SetItem(1, 2, item, nullptr) != 1) delete item;
        }
        // A surviving item gets its attributes set again too, undoing what an earlier reply
        // changed.
        if (HalixItem* item = slots.FindItemByID(7)) {
            item->SetAttribute(6, 4);
            item->SetAttribute(11, 5);
        }
    }

    HalixItemManager catalogue{"no-such-data-folder"};
    fuzzsupport::ItemScripts scripts;
    HalixItemSlotManager slots;
    testsupport::FakeItemDisposer sends;
    CDownEnchantMgr manager{nullptr};
    CUIDownEnchant levelDown{nullptr};
    CUIDownEnchantItem point{nullptr};
};

EnchantClient& Client() {
    // Never deleted, so the slots pointer given to SetLocal stays valid for the whole run.
    static EnchantClient* client = new EnchantClient;
    return *client;
}

std::string EnchantLe32(uint32_t v) {
    std::string out(4, '\0');
    // Low byte first: 0x280001 becomes 01 00 28 00.
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

std::vector<std::string> EnchantSeeds() {
    // After the pick byte the body is 21 bytes; the seed cut to 10 characters below ends right
    // after the id.
    auto reply = [](uint8_t pick, int result, uint32_t id, int inven, int slot) {
        return std::string(1, static_cast<char>(pick)) + std::string(1, static_cast<char>(result)) +
               EnchantLe32(kSword) + EnchantLe32(id) + "\x01" + std::string(1, static_cast<char>(inven)) +
               std::string(1, static_cast<char>(slot)) + "\x02" + std::string(8, '\x7F');
    };
    std::string table(1, '\x01');
    table += std::string(8, '\0') + EnchantLe32(kSword);
    table.resize(1 + 180 * 2, '\x05');
    std::string levelDown = std::string(1, '\x04') + '\0' + EnchantLe32(kSword) + EnchantLe32(7) +
                            std::string("\0\0\0\x03", 4) + std::string(8, '\x01') + '\x01';
    std::string point = std::string(1, '\x05') + '\0' + EnchantLe32(kSword) + EnchantLe32(7) + "\x01\x02" +
                        EnchantLe32(kSword) + EnchantLe32(7);
    point.resize(67, '\xFF');
    return {reply(0, 0, 7, 1, 2),
            reply(1, 0, 7, 255, 255),
            reply(2, 32, 7, 1, 2),
            reply(3, 0, 99, 1, 2),
            reply(1, 0, 7, 1, 2).substr(0, 10),
            table,
            levelDown,
            point,
            std::string(1, '\x06') + levelDown.substr(1),
            reply(7, 0, 7, 1, 2),
            reply(8, 0, 7, 1, 3),
            reply(9, 0, 99, 1, 2),
            reply(10, 32, 7, 1, 2)};
}

}  // namespace

// Bit 2 of the byte that picks the id also chooses the page, and the modulo lets one id meet both:
// 0 and 22 both pick 0x140F, but only 22 selects the rank page.
ZERAV_FUZZ_TARGET(fuzz_enchant_messages, EnchantSeeds) {
    if (size < 1) return 0;
    EnchantClient& client = Client();
    client.Populate();
    // The page that is current holds the bag item when the reply arrives.
    client.manager.SelectPage(data[0] & 4 ? CDownEnchantMgr::kRankPage : CDownEnchantMgr::kStatPage);
    client.sends.sent.clear();
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    testsupport::FakeItemDisposer::Deliver(kIds[data[0] % (sizeof kIds / sizeof kIds[0])], body);

    CItemEnchantTable table;
    // A last piece shorter than a record is still offered with its real length; a single leftover
    // byte is not.
    for (size_t at = 0; at + 1 < body.size(); at += CItemEnchantTable::kRecordSize)
        table.AddRecord(reinterpret_cast<const uint8_t*>(body.data()) + at, body.size() - at);
    for (const auto& [type, record] : table.m_Records)
        for (int n = 0; n <= 10; ++n) {
            table.GetRankEntry(type, n);
            table.GetStrengthEntry(type, n);
            table.GetDexterityEntry(type, n);
            table.GetIntelligenceEntry(type, n);
        }
    return 0;
}
