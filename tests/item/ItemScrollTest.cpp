/*
 * Drives the use of scroll items from the player's request to the server's answer, with a
 * recording dispatcher, chat and sound in place of the real ones. A request starts in
 * TryUseGeneralScroll, TryUseScroll or UseItem, and the sent bytes are compared. The answer is
 * played in by calling UseScrollResult directly or by delivering a 0x1435 body to its read
 * function. Between the two halves the slot manager holds the state that matters: the pending
 * request and the in-use mark on the scroll. Refusals are told apart by their chat kind or text,
 * unreachable destinations by their bug report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ItemResultsKit.h"
#include "ItemTextsKit.h"
#include "OpenWindowsKit.h"
#include "fixtures/RegionFileWriter.h"
#include "item/ItemUseLinks.h"
#include "item/ScrollUseHooks.h"
#include "support/BugReportCapture.h"
#include "support/RecordingServices.h"
#include "support/SyntheticTerrain.h"
#include "support/TempDir.h"
#include "tables/CPortalTable.h"
#include "world/CCircumstancesHandler.h"
#include "world/CRegionAttrMap.h"
#include "world/RegionSystem.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace itemscrolltest {

using itemtest::ItemResultsKit;

constexpr float kGround = 50.0f;
constexpr uint32_t kPortalScroll = 0x2E0001;   // kind 43
constexpr uint32_t kTargetScroll = 0x2E0002;   // kind 44
constexpr uint32_t kRefusedScroll = 0x2E0003;  // kind 110
constexpr uint32_t kLostScroll = 0x2E0004;     // kind 43, its portal is not in the table
constexpr uint32_t kPartyScroll = 0x2E0005;    // kind 102
constexpr int32_t kInven = 1;

// Builds the four bytes lowest first, so the expected bodies do not depend on the host: 0x2E0001
// becomes 01 00 2E 00. The cast keeps the low eight bits of the shifted value.
std::string Le32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(v >> (8 * i));
    return out;
}
// Takes the float's bit pattern and does not convert its value: 1.0f is 0x3F800000 and gives the
// bytes 00 00 80 3F.
std::string F32(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    return Le32(bits);
}
std::string U8(int v) {
    return std::string(1, static_cast<char>(v));
}

// The local player at (1000, 50, 1000) over flat terrain (height 50 up to x and z of 51200) on a map
// tile whose region file is loaded, with the portal table, the scroll scripts, the fake dispatcher,
// chat, sound and bug-report recorders. No physics: a destination keeps the height its portal has.
class ScrollUse : public ::testing::Test {
protected:
    void SetUp() override {
        // The region file has to be on disk before AddTile below is handed its path.
        dir.Write("0-0.rdf", testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(0x0101); }));
        CreateRegionSystem("", dir.Path().c_str());
        // The start-up list leaves tile (0, 0) out; the flat terrain lies on it.
        GetRegionAttrMap()->AddTile(dir.Path() + "/0-0.rdf", 0, 0, 0);
        terrain.SetCellSize(100.0f);
        terrain.SetViewRange(16);
        terrain.SetPageCounts(16, 16);
        terrain.SetPageInSlot(
            0, new TerrainPage(0, 0, 100.0f,
                               testsupport::SyntheticPageHeights([](int, int) { return kGround; })));
        // AddScript hands back the script, so the portal name can be set in the same statement.
        // That name is the key under which AddPortal stores a destination; PORTAL_NOWHERE gets
        // none.
        kit.kit.AddScript(kPortalScroll, 43, {}, "Return Scroll").m_ScrollText = "PORTAL_TOWN";
        kit.kit.AddScript(kTargetScroll, 44, {}, "Chase Scroll");
        kit.kit.AddScript(kRefusedScroll, 110, {}, "Old Scroll");
        kit.kit.AddScript(kLostScroll, 43, {}, "Lost Scroll").m_ScrollText = "PORTAL_NOWHERE";
        kit.kit.AddScript(kPartyScroll, 102, {{23, 60000}}, "Party Scroll");
        kit.player.SetPosition(D3DXVECTOR3(1000, kGround, 1000));
        // The height of 55 is 5 above the flat ground, which the destination check accepts. Id 14
        // comes back in the 0x8002 message.
        AddPortal("PORTAL_TOWN", 20000, kGround + 5, 30000, 14);
    }
    void TearDown() override {
        // Tests set hooks that capture their local variables by reference, so the hooks must be
        // gone before another test can reach them.
        GetScrollUseHooks() = ScrollUseHooks{};
        DestroyRegionSystem();
    }
    // A portal needs both entries: the position says where the player lands, and the id registered
    // under the same name goes into the message to the server.
    void AddPortal(const std::string& name, float x, float y, float z, int32_t id) {
        portals.m_Portals[name] = PortalPosition{x, y, z};
        portals.RegisterPortalId(name, id);
    }
    const D3DXVECTOR3& Where() const { return kit.player.GetPosition(); }

    testsupport::TempDir dir;
    TerrainSystemClass terrain{10};
    CPortalTable portals{nullptr};
    ItemResultsKit kit;
    testsupport::RecordingSound sound;
    testsupport::BugReportCapture reports;
};

TEST_F(ScrollUse, APortalScrollAsksThenMovesThePlayerItselfAndIsUsedUp) {
    HalixItem* scroll = kit.Put(kPortalScroll, 501, kInven, 3, 4);
    ASSERT_TRUE(kit.items.TryUseGeneralScroll(scroll));
    ASSERT_EQ(kit.server.sent.size(), 1u);
    EXPECT_EQ(kit.server.sent[0].id, 0x1414);
    // The body has 18 bytes: item type, item id, one byte each for bag and slot, then the target's
    // type and id. A portal scroll is aimed at the player itself, whose id here is 7.
    EXPECT_EQ(kit.server.sent[0].body, Le32(kPortalScroll) + Le32(501) + U8(kInven) + U8(3) +
                                           Le32(ItemResultsKit::kPlayerType) + Le32(7));
    EXPECT_TRUE(kit.items.IsRequestPending());
    EXPECT_TRUE(scroll->IsInUse());
    EXPECT_FALSE(kit.items.TryUseGeneralScroll(scroll)) << "one request at a time";
    EXPECT_EQ(kit.server.sent.size(), 1u);

    // With the flag true, the last argument is the stack that remains, so 4 becomes 3. With the
    // flag false, as in the test of unreachable destinations, that number is not used and the
    // stack drops by one.
    ASSERT_TRUE(kit.items.UseScrollResult(kPortalScroll, 501, kInven, 3, true, 3));
    EXPECT_FLOAT_EQ(Where().x, 20000.0f);
    EXPECT_FLOAT_EQ(Where().y, kGround + 5);
    EXPECT_FLOAT_EQ(Where().z, 30000.0f);
    ASSERT_EQ(kit.server.sent.size(), 2u);
    EXPECT_EQ(kit.server.sent[1].id, 0x8002);
    // Three floats for the new position, a zero byte, the portal id and a zero word make 21 bytes.
    EXPECT_EQ(kit.server.sent[1].body,
              F32(20000) + F32(kGround + 5) + F32(30000) + U8(0) + Le32(14) + Le32(0));
    EXPECT_EQ(scroll->GetCurStack(), 3);
    EXPECT_EQ(reports.Reports().size(), 0u);
    EXPECT_TRUE(kit.BrokenLocks().empty());
}

// The map login makes the local slot manager before the local player exists: it has no owner.
TEST_F(ScrollUse, TheOwnerlessLocalSlotManagerMovesTheLocalPlayer) {
    kit.items.Reset(nullptr);
    kit.Put(kPortalScroll, 502, kInven, 4, 1);
    // No request goes before this answer, so the move cannot rest on anything TryUseGeneralScroll
    // left behind, and the one message sent is the warp itself.
    ASSERT_TRUE(kit.items.UseScrollResult(kPortalScroll, 502, kInven, 4, true, 0));
    EXPECT_FLOAT_EQ(Where().x, 20000.0f);
    EXPECT_FLOAT_EQ(Where().z, 30000.0f);
    ASSERT_EQ(kit.server.sent.size(), 1u);
    EXPECT_EQ(kit.server.sent[0].id, 0x8002);
}

TEST_F(ScrollUse, DestinationsThatCannotBeReachedStillUseTheScroll) {
    // Heights are judged against the ground at 50: 40 is reported as 10 too low, while 59.5 is
    // accepted as it stands. An x and z of 100000 lie beyond the 51200 that the terrain covers.
    AddPortal("PORTAL_LOW", 2000, kGround - 10, 2000, 15);
    AddPortal("PORTAL_HIGH", 3000, kGround + 9.5f, 3000, 16);
    AddPortal("PORTAL_OFF_TERRAIN", 100000, kGround, 100000, 17);
    const struct {
        const char* portal;
        const char* report;  // nullptr: the player goes there
    } cases[] = {
        {"PORTAL_NOWHERE", "InvalidPostion"},
        {"PORTAL_LOW", "Height yPos -10"},
        {"PORTAL_HIGH", nullptr},
        {"PORTAL_OFF_TERRAIN", "Terrain height check"},
    };
    uint32_t id = 600;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.portal);
        // The accepted case moves the player, so each case starts from the same place; otherwise
        // the check for x = 1000 would fail in the case after it.
        kit.player.SetPosition(D3DXVECTOR3(1000, kGround, 1000));
        const size_t reportsBefore = reports.Reports().size();
        const size_t sentBefore = kit.server.sent.size();
        HalixItem* scroll = kit.Put(kLostScroll, ++id, kInven, 5, 2);
        // The case's portal is written into the scroll's script, which GetScript gives out as
        // const. This has to happen before UseScrollResult looks the destination up.
        const_cast<CItemScript*>(scroll->GetScript())->m_ScrollText = c.portal;
        ASSERT_TRUE(kit.items.UseScrollResult(kLostScroll, id, kInven, 5, false, 0));
        EXPECT_EQ(scroll->GetCurStack(), 1) << "used up either way";
        if (c.report) {
            EXPECT_FLOAT_EQ(Where().x, 1000.0f);
            EXPECT_EQ(kit.server.sent.size(), sentBefore);
            EXPECT_EQ(reports.Reports().size(), reportsBefore + 1);
            // The count goes by text, and the failing cases have different texts, so 1 is right
            // even though the capture still holds the reports of earlier cases.
            EXPECT_EQ(reports.Count(std::string("Lost Scroll --> ") + c.report), 1u);
        } else {
            EXPECT_FLOAT_EQ(Where().y, kGround + 9.5f);
            EXPECT_EQ(kit.server.sent.size(), sentBefore + 1);
            EXPECT_EQ(reports.Reports().size(), reportsBefore);
        }
        // One scroll of the two is left in slot 5, and an occupied slot refuses a second item, so
        // it has to go before the next case.
        kit.items.DeleteSlotItem(scroll, __LINE__, __FILE__, "test");
    }
    // A scroll used on a target has no destination of its own: used without a report, the last one deleted.
    kit.Put(kTargetScroll, 700, kInven, 6, 1);
    ASSERT_TRUE(kit.items.UseScrollResult(kTargetScroll, 700, kInven, 6, true, 0));
    EXPECT_EQ(kit.items.FindItemByID2(HalixID2(kTargetScroll, 700)), nullptr);
    EXPECT_EQ(reports.Count("Chase Scroll"), 0u);
    // A reply naming no held scroll is reported.
    EXPECT_FALSE(kit.items.UseScrollResult(kPortalScroll, 999, kInven, 7, true, 0));
    // Type and id are printed in hex without a prefix, so 999 appears as 3e7.
    EXPECT_EQ(reports.Count("Use Scroll Item Null Type:2e0001 Id:3e7, Inven:1, Slot:7"), 1u);
}

TEST_F(ScrollUse, ATargetScrollNeedsATargetAndCarriesItsKey) {
    HalixItem* chase = kit.Put(kTargetScroll, 502, kInven, 4);
    EXPECT_FALSE(kit.items.TryUseGeneralScroll(chase));
    EXPECT_TRUE(kit.server.sent.empty());
    ASSERT_EQ(kit.chat.kinds, std::vector<int>{10});
    EXPECT_EQ(sound.voices, std::vector<std::string>{"SystemVoice\\sys_voice09.wav"});

    kit.player.GetBioticTarget().SetCurrentTarget(HalixID2(0x30100, 42));
    ASSERT_TRUE(kit.items.TryUseGeneralScroll(chase));
    ASSERT_EQ(kit.server.sent.size(), 1u);
    // The first ten bytes are type, id, bag and slot (4 + 4 + 1 + 1). What remains is the key of
    // the target, type before id.
    EXPECT_EQ(kit.server.sent[0].body.substr(10), Le32(0x30100) + Le32(42));
}

TEST_F(ScrollUse, RefusalsSendNothingAndLeaveNoLock) {
    HalixItem* scroll = kit.Put(kPortalScroll, 503, kInven, 8);
    HalixItem* old = kit.Put(kRefusedScroll, 504, kInven, 9);
    bool underEffect = false;
    itemtest::OpenWindows windows;
    // The hook answers for effect 1089 alone, so a manager that asked about another id would let
    // the scroll through and fail that row.
    GetScrollUseHooks().hasSkillEffect = [&](uint32_t id) { return underEffect && id == 1089; };
    const struct {
        const char* name;
        std::function<void()> arrange;
        HalixItem* item;
        int chatKind;  // 0: refused without a chat line
    } cases[] = {
        {"trade window open", [&] { windows.insert(33); }, scroll, 12},
        {"own shop", [&] { kit.player.SetNextState(StateID(0xD0002)); }, scroll, 12},
        {"old scroll kind", [] {}, old, 12},
        {"skill effect 1089", [&] { underEffect = true; }, scroll, 0},
        {"no item", [] {}, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        windows.clear();
        underEffect = false;
        // The shop state of one row must not be what refuses the scroll in the next. SetNextState
        // requests a state and ProcessUpdateEvent processes it, which is why the event runs again
        // after arrange.
        kit.player.SetNextState(StateID(0x60006));
        kit.player.ProcessUpdateEvent();
        c.arrange();
        kit.player.ProcessUpdateEvent();
        kit.chat.kinds.clear();
        EXPECT_FALSE(kit.items.TryUseGeneralScroll(c.item));
        EXPECT_TRUE(kit.server.sent.empty());
        EXPECT_EQ(kit.chat.kinds, c.chatKind ? std::vector<int>{c.chatKind} : std::vector<int>{});
        EXPECT_TRUE(kit.BrokenLocks().empty());
        EXPECT_FALSE(kit.items.IsRequestPending());
    }
    // A failed send leaves nothing pending either.
    kit.player.SetNextState(StateID(0x60006));
    kit.player.ProcessUpdateEvent();
    // The last row has left the windows and the skill effect clear, so the refused send is the
    // obstacle under test. Neither the pending mark nor the in-use mark may survive it, or later
    // requests would be blocked.
    kit.server.FailSends(1);
    EXPECT_FALSE(kit.items.TryUseGeneralScroll(scroll));
    EXPECT_FALSE(kit.items.IsRequestPending());
    EXPECT_FALSE(scroll->IsInUse());
}

TEST_F(ScrollUse, ScrollsWaitForTheEndOfAFight) {
    // Text 103 reads as "T103" while this object lives, so a chat line shows which text was
    // chosen.
    itemtest::ScopedTexts texts{103, 9901};
    HalixItem* portal = kit.Put(kPortalScroll, 505, kInven, 8);
    HalixItem* chase = kit.Put(kTargetScroll, 506, kInven, 9);
    HalixItem* party = kit.Put(kPartyScroll, 507, kInven, 10);
    const struct {
        const char* name;
        // A pointer to the member function lets one loop cover both entry points: the party scroll
        // goes through TryUseScroll, the other two through TryUseGeneralScroll.
        bool (HalixItemSlotManager::*use)(HalixItem*);
        HalixItem* item;
        const char* line;
    } cases[] = {
        {"portal scroll", &HalixItemSlotManager::TryUseGeneralScroll, portal, "T103"},
        {"target scroll", &HalixItemSlotManager::TryUseGeneralScroll, chase, "T9901"},
        {"party teleport scroll", &HalixItemSlotManager::TryUseScroll, party, "T103"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit.player.ResetOutOfCombatTime();
        // At 5.9 the wait is still running. The last row leaves the counter there, so the 1.0
        // added after the loop makes 6.9 and the scroll goes out; the limit lies between the two.
        kit.player.AdvanceOutOfCombatTime(5.9f);
        kit.chat.lines.clear();
        EXPECT_FALSE((kit.items.*c.use)(c.item));
        EXPECT_EQ(kit.chat.lines, std::vector<std::string>{c.line});
        EXPECT_TRUE(kit.server.sent.empty());
        EXPECT_FALSE(c.item->IsInUse());
        EXPECT_FALSE(kit.items.IsRequestPending());
    }
    kit.player.AdvanceOutOfCombatTime(1.0f);
    EXPECT_TRUE(kit.items.TryUseGeneralScroll(portal)) << "past the combat time-out";
}

TEST_F(ScrollUse, TheGuildWarSideLimitsTheScrollKindsInsideTheWarZone) {
    // Tile (4, 0) is the war zone where its area code lies in 181-186.
    dir.Write("4-0.rdf", testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(0x01B7); }));
    GetRegionAttrMap()->AddTile(dir.Path() + "/4-0.rdf", 4, 0, 0);
    const itemtest::ScopedTexts texts{{1900097, 107}};
    // A tile is 262144 wide, so x = 4 * 262144 + 1000 = 1049576 lies 1000 into tile 4.
    kit.player.SetPosition(D3DXVECTOR3(4 * 262144.0f + 1000, kGround, 1000));
    // Side 2 refuses kind 110 but passes 43 and 44, while side 3 refuses 43 and passes 44. With
    // side 0, kind 110 still fails, but with text 107 and not with the text of the war zone.
    const struct {
        int side;
        uint32_t scroll;
        const char* line;  // null: the side lets it through
    } cases[] = {
        {2, kRefusedScroll, "T1900097"}, {2, kTargetScroll, nullptr}, {2, kPortalScroll, nullptr},
        {3, kPortalScroll, "T1900097"},  {3, kTargetScroll, nullptr}, {0, kRefusedScroll, "T107"},
    };
    int slot = 9;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " type " << std::hex << c.scroll);
        kit.player.SetGuildWarSide(c.side);
        // Scrolls of earlier rows stay in the bag, so id and slot advance together, from 709 in
        // slot 9 to 714 in slot 14.
        HalixItem* scroll = kit.Put(c.scroll, 700 + slot, kInven, slot);
        ++slot;
        kit.chat.lines.clear();
        kit.server.sent.clear();
        kit.server.FailSends(1);  // a scroll let through leaves nothing waiting
        kit.items.TryUseGeneralScroll(scroll);
        if (c.line) {
            EXPECT_EQ(kit.chat.lines, std::vector<std::string>{c.line});
            EXPECT_TRUE(kit.server.sent.empty());
        } else {
            // Passing the side's check does not mean the scroll is used: no target is selected for
            // the target scroll, and the send is set to fail. Other chat lines may therefore
            // appear, and the row rules out the side's own text alone.
            EXPECT_TRUE(std::find(kit.chat.lines.begin(), kit.chat.lines.end(), "T1900097") ==
                        kit.chat.lines.end());
        }
        EXPECT_FALSE(kit.items.IsRequestPending());
    }

    // The home portal scroll: side 3 in the zone opens nothing; another side hands it to the window.
    const uint32_t homeScroll = 0x2E0006;
    kit.kit.AddScript(homeScroll, 45, {}, "Home Scroll");
    HalixItem* home = kit.Put(homeScroll, 800, kInven, 20);
    int taken = 0;
    // The comma expression counts the call and then answers true, so "taken" shows whether the
    // scroll reached the window.
    GetItemUseLinks().takeHomePortalItem = [&](HalixItem*) { return ++taken, true; };
    kit.player.SetGuildWarSide(3);
    EXPECT_FALSE(kit.items.UseItem(home));
    EXPECT_EQ(taken, 0);
    kit.player.SetGuildWarSide(2);
    EXPECT_TRUE(kit.items.UseItem(home));
    EXPECT_EQ(taken, 1);
    // TearDown resets the scroll hooks but not these links. The function refers to a local
    // variable, so it is cleared by hand.
    GetItemUseLinks().takeHomePortalItem = nullptr;
}

TEST_F(ScrollUse, ThePartyTeleportAsksForTheChosenMemberAndTheReplyUsesTheScrollUp) {
    HalixItem* scroll = kit.Put(kPartyScroll, 505, kInven, 2, 3);
    uint32_t chosen = 0;
    D3DXVECTOR3 memberAt(5000, kGround, 5000);
    // The hook answers true even while "chosen" is 0. The first refusal therefore comes from the
    // zero serial, and the second, with 89, from isPartyMember.
    GetScrollUseHooks().partyTeleportMember = [&](uint32_t* serial, D3DXVECTOR3* position) {
        *serial = chosen;
        *position = memberAt;
        return true;
    };
    GetScrollUseHooks().isPartyMember = [](uint32_t serial) { return serial == 88; };
    EXPECT_FALSE(kit.items.TryUseScroll(scroll)) << "nobody chosen";
    chosen = 89;
    EXPECT_FALSE(kit.items.TryUseScroll(scroll)) << "not in the party";
    EXPECT_EQ(kit.chat.kinds, (std::vector<int>{12, 12}));
    EXPECT_TRUE(kit.server.sent.empty());

    chosen = 88;
    ASSERT_TRUE(kit.items.TryUseScroll(scroll));
    ASSERT_EQ(kit.server.sent.size(), 1u);
    EXPECT_EQ(kit.server.sent[0].id, 0x1435);
    // Unlike 0x1414, this body begins with the party member: serial, then item type, item id, bag
    // and slot, 14 bytes together.
    EXPECT_EQ(kit.server.sent[0].body, Le32(88) + Le32(kPartyScroll) + Le32(505) + U8(kInven) + U8(2));

    // The reply, through its read function.
    itemtest::Deliver(
        Unflat_1435,
        itemtest::ResultBody(12).Id(1, scroll->GetID()).U8(9, kInven).U8(10, 2).U8(11, 2).Bytes());
    // The twelve bytes hold the result at 0, the item's type and id from 1, the bag at 9, the slot
    // at 10 and the stack left at 11, which takes 3 down to 2.
    EXPECT_EQ(scroll->GetCurStack(), 2);
    EXPECT_TRUE(kit.BrokenLocks().empty());
    EXPECT_FALSE(kit.items.IsRequestPending());
    EXPECT_FLOAT_EQ(Where().x, 1000.0f) << "the server moves the player";

    // Its cool-down group now refuses the next use.
    kit.chat.kinds.clear();
    EXPECT_FALSE(kit.items.TryUseScroll(scroll));
    EXPECT_EQ(kit.server.sent.size(), 1u);
    EXPECT_FALSE(kit.chat.kinds.empty());
}

TEST_F(ScrollUse, ATeleportAnswerCutBeforeItsStackUsesTheScrollUpAndEndsTheWarp) {
    HalixItem* scroll = kit.Put(kPartyScroll, 506, kInven, 2, 3);
    GetScrollUseHooks().partyTeleportMember = [](uint32_t* serial, D3DXVECTOR3* position) {
        *serial = 88;
        *position = D3DXVECTOR3(5000, kGround, 5000);
        return true;
    };
    GetScrollUseHooks().isPartyMember = [](uint32_t serial) { return serial == 88; };
    CCircumstancesHandler circumstances;
    // Set by hand, as if a warp had begun. The answer has to clear it even though its body is cut
    // short, or the warp would stay open.
    circumstances.SetTeleportPending(true);
    ASSERT_TRUE(kit.items.TryUseScroll(scroll));
    ASSERT_TRUE(kit.items.IsRequestPending());

    // Nine bytes cover the result and the item's type and id. The scroll lies in bag 1, slot 2,
    // while both places read as 0, so it has to be found by its id.
    itemtest::Deliver(Unflat_1435, itemtest::ResultBody(12).Id(1, scroll->GetID()).Bytes().substr(0, 9));
    // The missing inventory, slot and stack read as zero: none of the scroll is left.
    EXPECT_EQ(kit.items.FindItemByID(506), nullptr);
    EXPECT_FALSE(kit.items.IsRequestPending());
    EXPECT_FALSE(circumstances.IsTeleportPending());
}

TEST_F(ScrollUse, UsingAScrollItemSendsTheScrollRequest) {
    HalixItem* scroll = kit.Put(kPortalScroll, 506, kInven, 1);
    // A portal scroll needs no target, so UseItem can end in the same 0x1414 request as
    // TryUseGeneralScroll with nothing else arranged.
    ASSERT_TRUE(kit.items.UseItem(scroll));
    ASSERT_EQ(kit.server.sent.size(), 1u);
    EXPECT_EQ(kit.server.sent[0].id, 0x1414);
}

}  // namespace itemscrolltest
