// The composition replies and recipe tables with hostile bytes. The first byte picks: the three
// recipe tables (ItemCombination, IUpgrade, ItemOptionCombination) fed the rest as records, or one of
// the twelve composition reply ids with the rest as its body, read while a window waits for a result.
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "support/FakeItemDisposer.h"
#include "support/ScopedFeatures.h"
#include "tables/CItemCombinationTable.h"
#include "tables/CItemOptionCombinationTable.h"
#include "tables/CItemUpgradeTable.h"
#include "windows/craft/CCompositionBase.h"
#include "windows/craft/CCompositionWindowMgr.h"
#include "windows/craft/CompositionMessages.h"

namespace {

// Picks 0 to 2 cut the input into records for recipe tables built for that run; higher picks index
// this array, so the seeds depend on its order. Before a reply is delivered, the manager is told
// that the window has sent a request. The window refuses no kind of reply, reads the items of a
// result it is given and reports back to the manager when it is reset. The slots, manager and
// window carry their state from one input to the next.
constexpr uint16_t kIds[] = {0x1401, 0x1427, 0x143B, 0x1428, 0x143C, 0x1429,
                             0x143D, 0x1440, 0x1442, 0x144D, 0x1D29, 0x1D2C};
constexpr size_t kReplyIds = sizeof kIds / sizeof kIds[0];

// A window that waits for every reply and reads each item record it gets.
class WaitingWindow : public CCompositionBase {
public:
    using CCompositionBase::CCompositionBase;
    bool TakesReply(CompositionReply) const override { return true; }
    void StoreCompositionResult(const CompositionResult& result) override {
        // The bound is inclusive: item 0 is read even when the layout counts no records, and a
        // count of 2 reads items 0, 1 and 2.
        for (int i = 0; i <= LayoutOf(result.kind).records; ++i) sum += result.Item(i).type;
        sum += result.BaseKept();
    }
    void ResetComposition() override {
        if (m_pOwner) m_pOwner->OnCompositionFinished(*this);
    }
    uint32_t sum = 0;
};

// Members are built in the order they are declared, so the window receives a manager that already
// exists. Declare the manager after the window and that no longer holds.
struct CompositionClient {
    CompositionClient() {
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        RegisterCompositionMessages();
    }
    HalixItemManager catalogue{"no-such-data-folder"};
    HalixItemSlotManager slots;
    testsupport::FakeItemDisposer sends;
    CCompositionWindowMgr manager{nullptr};
    WaitingWindow window{&manager, 1};
};

CompositionClient& Client() {
    // Never deleted, so the slots pointer passed to SetLocal stays valid until the process ends.
    static CompositionClient* client = new CompositionClient;
    return *client;
}

std::vector<std::string> CompositionSeeds() {
    auto seed = [](uint8_t pick, const std::string& body) {
        return std::string(1, static_cast<char>(pick)) + body;
    };
    std::string item(55, '\0');
    item[44] = 1;
    item[45] = 9;
    std::string record(32, '\0');
    record[8] = 1;
    // Reply seeds are written as 3 plus an index into kIds, so 3 + 1 selects 0x1427. Bodies with
    // zero bytes pass an explicit length, since a plain literal would end at its first zero.
    return {seed(0, record + record),
            seed(1, std::string(28, '\0')),
            seed(2, record),
            seed(3 + 1, std::string("\0\x01\x00", 3) + item),
            seed(3 + 2, std::string("\x02\x01\x01\x00\x00\x00", 6) + item),
            seed(3 + 3, std::string(3, '\0') + item + item),
            seed(3 + 5, std::string("\x08\x01\x01", 3) + item),
            seed(3 + 9, std::string(616, '\x7F')),
            seed(3 + 10, std::string(10, '\x02'))};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_composition, CompositionSeeds) {
    if (size < 1) return 0;
    // Switched on before Client() is called, so that the first input also builds the client with
    // both features set.
    testsupport::ScopedFeatures features{{36, 1}, {130, 1}};
    CompositionClient& client = Client();
    // There are 15 choices: a first byte of 20 gives 20 % 15 = 5, and 5 - 3 = 2 then picks
    // kIds[2], 0x143B.
    const uint8_t pick = data[0] % (3 + kReplyIds);
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    if (pick < 3) {
        const size_t record = pick == 1 ? CItemUpgradeTable::kRecordSize : CItemCombinationTable::kRecordSize;
        CItemCombinationTable combinations("no-such-data-folder", client.catalogue.GetScriptTable());
        CItemUpgradeTable upgrades("no-such-data-folder", client.catalogue.GetScriptTable());
        CItemOptionCombinationTable options("no-such-data-folder", client.catalogue.GetScriptTable());
        for (size_t at = 0; at < length; at += record) {
            // The last piece may be shorter than a record: with 32-byte records, 70 bytes arrive
            // as 32, 32 and 6.
            const size_t n = length - at < record ? length - at : record;
            if (pick == 0) combinations.AddRecord(body + at, n);
            if (pick == 1) upgrades.AddRecord(body + at, n);
            if (pick == 2) options.AddRecord(body + at, n);
        }
        return 0;
    }
    // Repeated for every reply input, because an earlier result may have ended the wait.
    client.manager.OnRequestSent(client.window);
    testsupport::FakeItemDisposer::Deliver(kIds[pick - 3],
                                           std::string(reinterpret_cast<const char*>(body), length));
    return 0;
}
