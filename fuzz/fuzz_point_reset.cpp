// The point reset files and replies with hostile bytes. The first byte picks: one of the four point
// tables (InitItem, InitLimitStatus, InitOption, InitCreate; the others written empty) loaded and asked
// for the value of items with every option and deduction attribute set, or one of the replies the reset
// and erase windows read (0x1416, 0x1817, 0x181B, 0x1610, 0x160B, 0x1417, 0x1418, 0x1433) delivered through
// the client's readers and handed straight to the windows' record operations.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemResultMessages.h"
#include "skill/SkillRecordMessages.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/PointResetFixtures.h"
#include "tables/CPointResetTable.h"
#include "windows/skill/CPointResetItemUse.h"
#include "windows/skill/CUIEraseAbility.h"
#include "windows/skill/CUIPointResetMgr.h"
#include "windows/skill/CUISkillStatInitMgr.h"

namespace {

const char* const kFiles[] = {"InitItem.bin", "InitLimitStatus.bin", "InitOption.bin", "InitCreate.bin"};
constexpr uint16_t kReplies[] = {0x1416, 0x1817, 0x181B, 0x1610, 0x160B, 0x1417, 0x1418, 0x1433};
// Four tables plus eight replies make 12 picks: 0 to 3 index kFiles, and 4 to 11 index kReplies
// after subtracting 4.
constexpr size_t kPicks = 4 + sizeof kReplies / sizeof kReplies[0];

// An item with every option at a value (160 included) and every deduction attribute set.
struct LoadedItem {
    uint32_t type;
    int32_t option;
    uint32_t GetType() const { return type; }
    // The option index is ignored, so whichever slot the table asks about yields the same number,
    // and one item exercises every slot with it.
    int32_t GetOption(int32_t) const { return option; }
    int32_t GetAttribute(int32_t id) const { return id == 6 || id == 7 || id == 8 || id == 11 ? option : 0; }
};

// Everything the replies touch, built once. The members, windows included, are constructed before
// the constructor body registers the readers, so no message can arrive before its targets exist.
// The hero has to be set up and in the graph before its key is named as the local player's.
struct PointResetClient {
    PointResetClient() {
        const HalixID2 key(0x30100, 7);
        const D3DXVECTOR3 pos(0, 0, 0), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&key, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(key);
        // The slots are reset before they are published as the local inventory that the readers
        // look up.
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        RegisterItemMessages();
        RegisterSkillRecordMessages();
        RegisterResetWindowMessages();
    }
    testsupport::FlatEntityWorld world;
    CPlayer hero;
    HalixItemManager catalogue{"no-such-data-folder"};
    HalixItemSlotManager slots;
    testsupport::FakeItemDisposer sends;
    CUIPointResetMgr reset{nullptr};
    CUISkillStatInitMgr init{nullptr};
    CUIEraseAbility erase{nullptr};
    CPointResetItemUse use{nullptr};
};

PointResetClient& Client() {
    // Created on first use and never deleted, so window and inventory state carries over from one
    // input to the next. An outcome can therefore depend on the inputs that ran before it in the
    // same process.
    static PointResetClient* client = new PointResetClient;
    return *client;
}

std::vector<std::string> PointResetSeeds() {
    testsupport::PointTables tables;
    tables.items = {{0x280101, 120}, {0x280102, 0, 1}};
    tables.limits = {{5, {30, 1, 2, 3}}};
    tables.options = {{3, {{2, 40}, {159, 7}}}, {84, {{1, 1000}}}};
    tables.creates = {{1, 2, 3, 4}};
    std::vector<std::string> seeds;
    // The leading byte i is also the index in kFiles, so each seed's table bytes are loaded under
    // the matching file name.
    for (int i = 0; i < 4; ++i)
        seeds.push_back(std::string(1, static_cast<char>(i)) +
                        testsupport::PointTableBytes(kFiles[i], tables));
    // Body sizes run parallel to kReplies: 57 bytes go to 0x1416, 72 to 0x181B and 78 to 0x1433.
    // Reordering either array breaks the pairing. Each size must stay above 2, since bytes 1 and 2
    // are set below.
    const size_t sizes[] = {57, 57, 72, 56, 10, 79, 68, 78};
    for (size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) {
        std::string body(sizes[i], '\0');
        body[1] = 1;
        body[2] = 1;
        seeds.push_back(std::string(1, static_cast<char>(4 + i)) + body);
    }
    return seeds;
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_point_reset, PointResetSeeds) {
    if (size < 1) return 0;
    PointResetClient& client = Client();
    // The modulo lets any first byte choose something: 16 % 12 is 4, which is the reply 0x1416.
    const size_t pick = data[0] % kPicks;
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    if (pick < 4) {
        // The scratch folder persists between inputs, so all four files are emptied first.
        // Otherwise a table left by an earlier input would be loaded along with the picked one.
        for (const char* file : kFiles) fuzzsupport::WriteFile(file, nullptr, 0);
        fuzzsupport::WriteFile(kFiles[pick], body, length);
        CPointResetTable table;
        table.Load(fuzzsupport::ScratchDir().c_str());
        // The values straddle 160 and include a negative and the largest int32. Each serves as the
        // item's option value and as both arguments of GetOptionValue. The item type 0x280101 also
        // has a row in the seeded items table, so the lookup can hit.
        for (int32_t value : {-1, 0, 1, 2, 159, 160, 161, 0x7FFFFFFF}) {
            const LoadedItem item{0x280101, value};
            (void)table.GetResetValue(&item);
            (void)table.GetOptionValue(value, value);
        }
        return 0;
    }
    const uint16_t id = kReplies[pick - 4];
    // The same body is used twice: first through the registered reader, then below by a direct
    // call to the window, which gets there even if the reader rejects the message.
    testsupport::FakeItemDisposer::Deliver(id, std::string(reinterpret_cast<const char*>(body), length));
    switch (id) {
        case 0x1416:
            // The store has to come first, because the apply step takes no arguments and works
            // from what the window holds.
            client.reset.StoreCompositionResult(body, length);
            client.reset.ApplyCompositionResult();
            break;
        case 0x1817:
        case 0x181B:
            client.init.OnInitReply(id, body, length);
            // The two getters return different page types, so one is cast to the shared base to
            // give the conditional a single type. 0x1817 selects the skill page and 0x181B the
            // stat page, and a null page is skipped.
            if (CUIInitPage* page = id == 0x1817 ? static_cast<CUIInitPage*>(client.init.GetSkillPage())
                                                 : client.init.GetStatPage())
                page->ApplyInitResult();
            break;
        case 0x1610:
            client.erase.OnEraseResult(body, length);
            break;
        default:
            // The four remaining ids (0x160B, 0x1417, 0x1418, 0x1433) share this call. A missing
            // first byte counts as 0 and a missing second as false, so empty and one-byte bodies
            // are not read past their end.
            client.use.OnUseResult(length ? body[0] : 0, length > 1 && body[1] != 0);
            break;
    }
    return 0;
}
