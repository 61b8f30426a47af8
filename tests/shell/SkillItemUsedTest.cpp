// 0x1406, the answer to a skill item's use, through the client's own message registration: the item
// keeps the uses left, or leaves the slots with its name and text 3306 in the chat.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/RecordingServices.h"

namespace {

constexpr uint32_t kCharm = 0x2F0007;

// Bytes 0-5 are not read; the item id at 6, the uses left at 10. A short body stops at `size`.
std::string SkillItemUsed(uint32_t itemId, uint8_t usesLeft, size_t size = 11) {
    std::string body(11, '\x5A');
    for (int i = 0; i < 4; ++i) body[6 + static_cast<size_t>(i)] = static_cast<char>(itemId >> (8 * i));
    body[10] = static_cast<char>(usesLeft);
    return body.substr(0, size);
}

void Deliver(const std::string& body) {
    CPacketReader reader(static_cast<int>(body.size()), body.data());
    for (const ProtocolCatalogueEntry& entry : ProtocolCatalogue())
        if (entry.id == 0x1406) entry.read(&reader);
}

TEST(SkillItemUsed, UsesLeftStayOnTheItemAndTheLastUseRemovesIt) {
    InstallMessageReaders();
    itemtest::ItemTestKit kit;
    kit.AddScript(kCharm, 40, {}, "charm");
    itemtest::ScopedTexts texts{{3306}};
    testsupport::RecordingChat chat;
    HalixItemSlotManager items;
    HalixItemSlotManager::SetLocal(&items);
    HalixItem* charm = kit.Put(items, kCharm, 31, 1, 4, 5);

    Deliver(SkillItemUsed(31, 3));
    EXPECT_EQ(charm->GetCurStack(), 3);
    Deliver(SkillItemUsed(99, 0));  // another item: nothing
    Deliver(SkillItemUsed(31, 0, 10));  // cut short: nothing
    EXPECT_EQ(items.GetItem(1, 4), charm);
    EXPECT_TRUE(chat.lines.empty());

    Deliver(SkillItemUsed(31, 0));
    EXPECT_EQ(items.GetItem(1, 4), nullptr);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"charmT3306"});
    EXPECT_EQ(chat.kinds, std::vector<int>{12});

    HalixItemSlotManager::SetLocal(nullptr);
    ResetMessageFunctions();
}

}  // namespace
