/*
 * Feeds a hand-built reply to the message reader and checks that the scroll leaves the local bags,
 * which shows that InstallWarpWiring connects the two.
 */
#include <gtest/gtest.h>

#include <string>

#include "item/HalixItemSlotManager.h"
#include "item/ItemResultMessages.h"
#include "item/ItemTestKit.h"
#include "net/CPacketWriter.h"
#include "shell/WarpWiring.h"

namespace warpwiringtest {

// The party teleport reply reaches the local player's scroll through the program's own installation.
TEST(WarpWiring, ThePartyTeleportReplyUsesUpTheLocalPlayersScroll) {
    constexpr uint32_t kScroll = 0x2E0009;
    itemtest::ItemTestKit kit;
    kit.AddScript(kScroll, 102);
    HalixItemSlotManager items;
    HalixItemSlotManager::SetLocal(&items);
    HalixItem* scroll = kit.Item(kScroll, 31);
    scroll->SetAttribute(kItemAttrStack, 2);
    ASSERT_EQ(items.SetItem(1, 4, scroll, nullptr), 1);
    InstallWarpWiring();

    std::string body(12, '\0');
    // Both fields go in low byte first from offset 1: 0x2E0009 becomes 09 00 2E 00 in bytes 1-4,
    // and 31 becomes 1F 00 00 00 in bytes 5-8. Bytes 9 and 10 repeat the slot (1, 4) used above.
    const uint32_t fields[] = {kScroll, 31};
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < 4; ++i) body[1 + 4 * f + i] = static_cast<char>(fields[f] >> (8 * i));
    body[9] = 1;
    body[10] = 4;
    body[11] = 0;  // none left
    CPacketReader reader(static_cast<int>(body.size()), body.data());
    Unflat_1435(&reader);
    EXPECT_EQ(items.FindItemByID2(HalixID2(kScroll, 31)), nullptr);
    EXPECT_FALSE(items.IsRequestPending());

    // The hooks and the local bags pointer are global and would outlive this test's items.
    GetItemResultHooks() = ItemResultHooks{};
    HalixItemSlotManager::SetLocal(nullptr);
    items.ResetInvens();
}

}  // namespace warpwiringtest
