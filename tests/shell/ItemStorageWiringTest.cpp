// The running client's ground-item pick-up goes through the local player's item requests, and the item
// storage links whose windows are not built answer "none" instead of being skipped.
#include <gtest/gtest.h>

#include <string>

#include "entity/NetEntityPursuitHooks.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemStorageLinks.h"
#include "shell/ItemStorageWiring.h"
#include "support/FakeItemDisposer.h"

namespace {

TEST(ItemStorageWiring, APickUpTargetSendsThePickUpRequestAndWaitingLinksAnswerNone) {
    InstallItemStorageLinks();
    HalixItemSlotManager items;
    items.Reset(nullptr);
    HalixItemSlotManager::SetLocal(&items);
    testsupport::FakeItemDisposer server;

    auto& sendPickUp = GetNetEntityPursuitHooks().sendPickUp;
    ASSERT_TRUE(sendPickUp.IsSet());
    sendPickUp(HalixID2(0xB0001, 0x0102));
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 0x1504);
    EXPECT_EQ(server.sent[0].body, std::string("\x01\x00\x0B\x00\x02\x01\x00\x00", 8));
    EXPECT_TRUE(items.IsRequestPending());

    ItemStorageLinks& links = GetItemStorageLinks();
    EXPECT_TRUE(links.bankItem.IsSet());
    EXPECT_EQ(links.bankItem(3), nullptr);
    EXPECT_FALSE(links.guildPermits());
    EXPECT_EQ(links.bankMoney(), 0u);
    links.printBankError(4);  // logs once, nothing else

    HalixItemSlotManager::SetLocal(nullptr);
    GetItemStorageLinks() = ItemStorageLinks{};
    GetNetEntityPursuitHooks().sendPickUp = nullptr;
}

}  // namespace
