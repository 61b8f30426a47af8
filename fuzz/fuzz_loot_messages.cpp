// The loot box replies (0x2401-0x2406) with hostile bodies: each through its reader, and the parsed
// reply into a loot window of the client's own (its pages without layouts), so that counts, kinds and
// item records reach the pages' lists.
#include <memory>
#include <string>
#include <vector>

#include "FuzzItemScripts.h"
#include "FuzzTarget.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/LootMessageBuilders.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "support/FakeItemDisposer.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "windows/craft/CUIBootyMgr.h"

namespace {

// Runs each loot reply twice: once through the reader registered for its id, then parsed here and
// handed to a CUIBootyMgr the client owns. The second path reaches the window's lists, and only
// when the parser accepts the body. The client and its window are built once and keep their
// contents, so later replies meet lists filled by earlier ones; only the sent messages and the
// busy flag are reset.
constexpr uint32_t kRing = 0x280031;

// The base sets up the items first, then the members are built, and the readers are registered
// last, when the sender and the window exist.
struct LootClient : fuzzsupport::LocalItems {
    LootClient() : LocalItems({{kRing, 30}}) { RegisterLootMessages(); }
    testsupport::FakeItemDisposer sends;
    CUIBootyMgr loot{nullptr};
};

LootClient& Client() {
    static LootClient* client = new LootClient;
    return *client;
}

std::vector<std::string> LootSeeds() {
    const std::string ring = testsupport::GrItemBuilder(kRing, 7).Inven(1).Slot(21).Bytes();
    testsupport::LootEntryFields entry;
    entry.state = 2;
    entry.texts[0] = "a";
    entry.item = ring;
    std::vector<std::string> seeds;
    // The first byte picks the reply; the rest is its body.
    seeds.push_back('\x02' + testsupport::LootListBytes(0, 1, 1, 2, 9, {entry, entry}));
    seeds.push_back('\x02' + testsupport::LootListBytes(0, 1, 6, 1, 1, {entry}));
    seeds.push_back('\x03' +
                    testsupport::LootRecordBytes(0, 1, 1, 12, {{1, kRing, 0, 5, 0, 0xFFFFFFFFu, 9}}));
    // Both records are the same ring with id 7, so the box list meets a duplicate id.
    seeds.push_back('\x04' + testsupport::LootBoxBytes(0, 40, {ring, ring}));
    seeds.push_back('\x05' + testsupport::LootTakeBytes(0, ring));
    seeds.push_back('\x06' + testsupport::LootSettleBytes(3));
    seeds.push_back('\x01' + testsupport::LootNoticeBytes(0, 5, kRing));
    return seeds;
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_loot_messages, LootSeeds) {
    if (size == 0) return 0;
    LootClient& client = Client();
    client.sends.sent.clear();
    // Maps the first byte onto 0x2401 to 0x2406: 0 gives 0x2401, 5 gives 0x2406, and 6 wraps to
    // 0x2401 again.
    const uint16_t id = static_cast<uint16_t>(0x2400 + (data[0] % 6 + 1));
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    testsupport::FakeItemDisposer::Deliver(id, std::string(reinterpret_cast<const char*>(body), length));
    CUIBootyMgr& loot = client.loot;
    switch (id) {
        case 0x2402: {
            LootListReply reply;
            if (ReadLootListReply(body, length, reply)) loot.OnListResult(reply);
            break;
        }
        case 0x2403: {
            LootRecordReply reply;
            if (ReadLootRecordReply(body, length, reply)) loot.OnRecordListResult(reply);
            break;
        }
        case 0x2404: {
            LootBoxItemsReply reply;
            if (ReadLootBoxItemsReply(body, length, reply)) loot.OnBoxItemsResult(reply);
            break;
        }
        case 0x2405: {
            LootTakeReply reply;
            if (ReadLootTakeReply(body, length, reply)) {
                // The body length's parity chooses the page the result arrives on: 55 bytes select
                // page 1, 56 select page 5, so both cases are reached without spending an input
                // byte.
                loot.SelectPage(length % 2 ? 1 : 5);
                loot.OnTakeItemResult(reply);
            }
            break;
        }
        case 0x2406:
            // There is no parser for this reply here, so an empty body must be kept from reading
            // body[0].
            if (length > 0) loot.OnSettleResult(body[0]);
            break;
        // 0x2401 ends here, having had only its registered reader.
        default:
            break;
    }
    // Totals the record page after any reply, not just 0x2403, so amounts stored by earlier inputs
    // are summed again.
    if (CUIBooty_Record* records = loot.GetRecordPage()) records->GetMoneyTotal();
    // The window outlives the input; a busy flag left set would carry into the next one.
    loot.SetBusy(false);
    return 0;
}
