/*
 * Feeds hand-built server replies to the item use handlers and checks what they change in slots,
 * chat, links and entities. Two plain tests cover the function table and the writers. The fixture
 * tests write a reply by byte offset, pass it to Deliver and read the result straight afterwards,
 * since delivery runs the handler at once. Where a request is involved it is sent first, and the
 * lock check after the reply shows that the reply released it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ItemTextsKit.h"
#include "ItemUseKit.h"
#include "item/ItemUseBoxes.h"
#include "item/ItemUseMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "world/SceneGraphClass.h"

using testsupport::FakeItemDisposer;
using testsupport::ItemReply;

namespace itemusemessagestest {

constexpr uint32_t kHerb = 0x300010;   // stack limit 20
constexpr uint32_t kStone = 0x300011;  // does not stack
constexpr uint32_t kScroll = 0x2E0005;
constexpr int32_t kAttrStackLimit = 10;

// A GR_Item written field by field at an offset of a reply: type, id, twelve options, place, stack.
void WriteRecord(ItemReply& reply, size_t at, uint32_t type, uint32_t id, int inven, int slot, int stack) {
    // The key takes bytes 0 to 7 and the options 8 to 43, which puts inven, slot and stack at 44,
    // 45 and 46. The record goes on to byte 54.
    reply.U32(at, type).U32(at + 4, id);
    reply.U8(at + 44, inven).U8(at + 45, slot).U8(at + 46, stack);
}

// 0x140E: result, count, ten records of 55 bytes.
ItemReply BoxContents(int result, int count) {
    // 2 + 10 * 55 = 552. The body has this size whatever the count says, so a test can send a
    // count that disagrees with the records it wrote.
    return ItemReply(552).U8(0, result).U8(1, count);
}

class ItemUseMessagesTest : public itemtest::ItemUseFixture {
protected:
    void SetUp() override {
        ItemUseFixture::SetUp();
        kit.AddScript(kHerb, 24, {{kAttrStackLimit, 20}}, "herb");
        kit.AddScript(kStone, 33, {{kAttrStackLimit, 1}}, "stone");
        kit.AddScript(kScroll, 102, {}, "scroll");
    }
    static void Deliver(uint16_t id, const ItemReply& reply) { FakeItemDisposer::Deliver(id, reply.Bytes()); }

    itemtest::ScopedTexts texts{{1400002, 3509}};
};

TEST(ItemUseMessagesCatalogue, TheMessagesTakeTheirFunctions) {
    EXPECT_EQ(RegisterItemUseMessages(), 9);
    for (const ProtocolCatalogueEntry& e : ProtocolCatalogue()) {
        if (e.id == 0x1413) {
            EXPECT_EQ(e.read, &Unflat_1413);
        }
        if (e.id == 0x1404) {
            EXPECT_EQ(e.read, &Unflat_1404);
        }
        if (e.id == 0x1414) {
            EXPECT_EQ(e.write, &Flat_1414);
            EXPECT_EQ(e.read, &Unflat_1414);
        }
        if (e.id == 0x1814) {
            EXPECT_EQ(e.write, &Flat_1814);
        }
    }
    // The functions sit in a catalogue that outlives this test, so they are taken out again.
    ResetMessageFunctions();
}

TEST(ItemUseMessagesCatalogue, TheWritersCopyTheirPayloads) {
    std::vector<uint8_t> payload(64);
    // The bytes 1 to 64 all differ and none is zero, so a swapped, skipped or cleared byte shows.
    // The payload is longer than both messages, so a writer that copies too much shows in the
    // length.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i + 1);
    struct Case {
        int (*write)(CPacketWriter*, const void*);
        size_t size;
    } cases[] = {{Flat_1414, 18}, {Flat_1814, 23}};
    for (const Case& c : cases) {
        CPacketWriter writer(1024);
        EXPECT_EQ(c.write(&writer, payload.data()), 0);
        EXPECT_EQ(std::vector<uint8_t>(writer.Buffer(), writer.Buffer() + writer.Length()),
                  std::vector<uint8_t>(payload.begin(), payload.begin() + c.size));
    }
}

TEST_F(ItemUseMessagesTest, BoxContentsAddNewItemsAndMendStacksWithinTheLimit) {
    HalixItem* herb = Put(kHerb, 1, 1, 0, 5);
    HalixItem* stone = Put(kStone, 2, 1, 1, 1);
    std::vector<uint32_t> removed;
    GetItemUseLinks().removeMagicBox = [&](uint32_t type) { removed.push_back(type); };

    // The rows run in order on the same herb, so herbStack is a running count: 9 after the first
    // row, still 9 after the refused 0 and 21, then 20.
    struct Case {
        const char* what;
        uint32_t type;
        uint32_t id;
        int stack;
        int herbStack;
    } mends[] = {
        {"a stack within the limit", kHerb, 1, 9, 9},
        {"a stack of 0 is not taken", kHerb, 1, 0, 9},
        {"a stack above the limit is not taken", kHerb, 1, 21, 9},
        {"the limit itself", kHerb, 1, 20, 20},
    };
    for (const Case& c : mends) {
        ItemReply reply = BoxContents(0, 1);
        WriteRecord(reply, 2, c.type, c.id, 1, 0, c.stack);
        Deliver(0x140E, reply);
        EXPECT_EQ(herb->GetCurStack(), c.herbStack) << c.what;
    }
    ItemReply single = BoxContents(0, 1);
    WriteRecord(single, 2, kStone, 2, 1, 1, 3);
    Deliver(0x140E, single);
    EXPECT_EQ(stone->GetCurStack(), 1) << "an item that does not stack keeps its count";

    // Two new items; the third record lies beyond the count and is ignored.
    removed.clear();
    ItemReply two = BoxContents(0, 2);
    WriteRecord(two, 2, kHerb, 50, 1, 5, 3);
    // Records follow each other every 55 bytes: 2, 57, 112.
    WriteRecord(two, 57, kStone, 51, 1, 6, 1);
    WriteRecord(two, 112, kStone, 52, 1, 7, 1);
    Deliver(0x140E, two);
    ASSERT_NE(items.GetItem(1, 5), nullptr);
    // The key is not in the slots yet, so the record creates an item at its own place instead of
    // mending a stack.
    EXPECT_EQ(items.GetItem(1, 5)->GetID(), HalixID2(kHerb, 50));
    EXPECT_NE(items.FindItemByID(51), nullptr);
    EXPECT_EQ(items.FindItemByID(52), nullptr);
    EXPECT_EQ(removed, (std::vector<uint32_t>{kHerb, kStone}));

    // A count above ten reads ten; a failure or count 0 changes nothing.
    Deliver(0x140E, BoxContents(0, 200));
    // Drops whatever the count-200 reply recorded, so the check for emptiness covers just the
    // count of 0 and the failure.
    removed.clear();
    Deliver(0x140E, BoxContents(0, 0));
    Deliver(0x140E, BoxContents(69, 2));
    EXPECT_TRUE(removed.empty());
    // One line for the whole test: result 69 is shown, while the refused stacks and the other
    // replies stay silent.
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T3509"});
    ExpectLocksHold();
}

TEST_F(ItemUseMessagesTest, EveryUseReplyReleasesTheRequest) {
    HalixItem* scroll = Put(kScroll, 3, 1, 2);
    std::vector<std::string> calls;
    ItemUseLinks& links = GetItemUseLinks();
    links.scrollResult = [&](uint32_t type, uint32_t id, int inven, int slot, int stack) {
        // The comparison prints as 1 when the type matches, so type kScroll, id 3, inven 1, slot 2
        // and stack 4 give "scroll 13124".
        calls.push_back("scroll " + std::to_string(type == kScroll) + std::to_string(id) +
                        std::to_string(inven) + std::to_string(slot) + std::to_string(stack));
    };
    links.pointResetReply = [&](const uint8_t* record, size_t size) {
        // Index 56 is the last byte of the 57, which shows that the whole body reaches the link,
        // result byte included.
        calls.push_back("reset " + std::to_string(size) + " " + std::to_string(record[1]) + " " +
                        std::to_string(record[56]));
    };
    links.useItemEvent = [&](int32_t event, uint32_t value, int32_t kind) {
        calls.push_back("event " + std::to_string(event) + " " + std::to_string(value) + " " +
                        std::to_string(kind));
        return true;
    };
    // Both lists are complete expectations. Result 69 shows a line and skips scrollResult, whereas
    // event 88 calls its link and shows a line as well.
    struct Case {
        uint16_t id;
        ItemReply reply;
        std::vector<std::string> calls;
        std::vector<std::string> lines;
    } cases[] = {
        {0x1414, ItemReply(12).Id(1, scroll->GetID()).U8(9, 1).U8(10, 2).U8(11, 4), {"scroll 13124"}, {}},
        {0x1414, ItemReply(12).U8(0, 69).Id(1, scroll->GetID()), {}, {"T3509"}},
        {0x1416, ItemReply(57).U8(0, 3).U8(1, 1).U8(56, 7), {"reset 57 1 7"}, {}},
        {0x1814, ItemReply(6).U8(0, 88).U32(1, 1234).U8(5, 2), {"event 88 1234 2"}, {"T1400002"}},
    };
    for (Case& c : cases) {
        const auto record = MakeItemUseRecord(*scroll);
        // The same 0x1414 request goes out in each row, even where the reply has another id:
        // 0x1416 and 0x1814 must release it too.
        ASSERT_TRUE(items.SendRequest(0x1414, record.data(), record.size(), scroll, 1, 2));
        // Cleared after the send, so that only the effects of the reply are compared.
        calls.clear();
        chat.lines.clear();
        Deliver(c.id, c.reply);
        EXPECT_EQ(calls, c.calls) << std::hex << c.id;
        EXPECT_EQ(chat.lines, c.lines) << std::hex << c.id;
        ExpectLocksHold();
    }
    // An opened box (a request that marks no item) adds its item.
    ASSERT_TRUE(items.TryOpenMagicBox(1, 2));
    // One result byte and one record, 1 + 55. There is no count byte, so the record starts at 1
    // and not at 2 as in 0x140E.
    ItemReply opened(56);
    WriteRecord(opened, 1, kHerb, 60, 1, 9, 4);
    Deliver(0x140D, opened);
    ASSERT_NE(items.FindItemByID(60), nullptr);
    EXPECT_EQ(items.FindItemByID(60)->GetCurStack(), 4);
    ExpectLocksHold();
    // A cut body is applied with its missing bytes as zero: the scroll reply still answers the request.
    const auto record = MakeItemUseRecord(*scroll);
    ASSERT_TRUE(items.SendRequest(0x1414, record.data(), record.size(), scroll, 1, 2));
    // Five bytes cover the result and the type word at 1 to 4; the id, place and stack are cut
    // off.
    FakeItemDisposer::Deliver(0x1414, std::string(5, '\0'));
    EXPECT_FALSE(items.IsRequestPending());
    ExpectLocksHold();
}

TEST_F(ItemUseMessagesTest, LifeManaReachesOnlyPlayersOnAZeroResult) {
    SceneGraphClass graph(nullptr, nullptr, nullptr, D3DXVECTOR3(0, 0, 0), 10000.0f, 108140.0f, 15000.0f,
                          500.0f);
    SceneGraphClass::SetInstance(&graph);
    itemtest::UsePlayer other;
    other.SetKey(HalixID2(kPlayerType, 901));
    graph.AddEntity(&other);
    ASSERT_EQ(graph.FindEntity(other.GetID()), &other);
    auto lifeMana = [](uint32_t sequence, int result, const HalixID2& key, int32_t hp) {
        // The key fills bytes 5 to 12. HP, maximum HP, MP, maximum MP and the kind follow as
        // four-byte words from 13, so the body ends at 33.
        return ItemReply(33)
            .U32(0, sequence)
            .U8(4, result)
            .Id(5, key)
            .U32(13, static_cast<uint32_t>(hp))
            .U32(17, 500)
            .U32(21, 40)
            .U32(25, 300)
            .U32(29, 25);
    };
    Deliver(0x1404, lifeMana(3, 1, other.GetID(), 11));
    EXPECT_NE(other.GetHP(), 11) << "a non-zero result is ignored";
    // The id 901 is right and the type word is not: an entity is found by both halves of its key.
    Deliver(0x1404, lifeMana(3, 0, HalixID2(0x40001, 901), 11));
    EXPECT_NE(other.GetHP(), 11) << "no such entity";
    Deliver(0x1404, lifeMana(3, 0, other.GetID(), 11));
    EXPECT_EQ(other.GetHP(), 11);
    EXPECT_EQ(other.GetMaxHP(), 500);
    EXPECT_EQ(other.GetMP(), 40);
    EXPECT_EQ(other.GetMaxMP(), 300);
    // A single effect after three replies: the two ignored ones started none.
    ASSERT_EQ(effects.played.size(), 1u);
    EXPECT_EQ(effects.played[0].second, 119) << "kind 25: the mana effect";
    // other is declared after graph and so destroyed before it; it has to leave the graph while it
    // still exists.
    graph.RemoveEntity(&other);
}

}  // namespace itemusemessagestest
