// The item tooltips and socket records in the running client: the program's own window installation
// (the quick-slot bars, the information box), the real window manager and the local player's
// inventory. Faked: the screen, the text table (every id "T<id>") and the server (the item send seam).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "item/PlayerItemHooks.h"
#include "net/CPendingProtocolList.h"
#include "shell/CompositionRoot.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/QuickSlotLayouts.h"
#include "support/RecordingServices.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/hud/CUIQuickSlot.h"
#include "windows/hud/CUIQuickSlotMgr.h"
#include "windows/hud/CUISkillStateMgr.h"

namespace {

constexpr uint32_t kWiringMail = 0x290001;  // kind 5, packed number 3210

// The constructor builds the whole client side in dependency order, and the destructor undoes it
// by hand. The raw pointers slots and box belong to windows and are valid only while it lives.
// Both may be null after a failed lookup, so the test asserts them before use.
class ItemTooltipWiringTest : public ::testing::Test {
protected:
    ItemTooltipWiringTest() {
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        testsupport::WriteFrontEndLayouts(env.dir.Path());
        testsupport::WriteQuickSlotLayouts(env.dir.Path());
        // The packed number holds one socket count per decimal digit, read from the right. Option
        // 75 picks the digit: with the value 4 that Carry sets, 3210 gives 3.
        kit.AddScript<CArmorItemScript>(kWiringMail, 5, {{1, 3}}, "Mail").m_PackedDigits = 3210;
        InstallPlayerItemHooks();
        player = std::make_unique<CPlayer>();
        const HalixID2 id(0x30181, 500);
        D3DXVECTOR3 zero(0, 0, 0), one(1, 1, 1);
        player->Setup(&id, "p", &zero, &zero, &one, 0, StateID(0x60006));
        world.graph.AddEntity(player.get());
        // The local player's id, 500 here, is what the socket request later carries as its first
        // field.
        world.graph.SetLocalPlayerKey(player->GetID());
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        // Both installs must come before this line, because the lookups below expect the windows
        // to exist as soon as the manager is built, before any is opened.
        windows = std::make_unique<CUIWindowMgr>();
        slots = dynamic_cast<CUIQuickSlotMgr*>(windows->FindWindowById(CUIQuickSlotMgr::kWindowId));
        box = dynamic_cast<CUIInfoBox*>(windows->FindWindowById(CUIInfoBox::kWindowId));
    }
    // The windows go first, while the player and the hooks they may call still exist. The player
    // leaves the graph before it is freed, since the graph was given a bare pointer. The hooks are
    // global and are emptied so that the next test starts without them.
    ~ItemTooltipWiringTest() override {
        windows.reset();
        world.graph.RemoveEntity(player.get());
        player.reset();
        GetPlayerHooks() = {};
        CUIQuickSlotMgr::Hooks() = {};
        CUISkillStateMgr::Hooks() = {};
        CUIWindowMgr::ClearWindowClasses();
        CUIWindowMgr::Hooks() = {};
    }

    // Puts a socketed item into the given slot of the player's container 1. PutItem answers 0 when
    // it fails.
    HalixItem* Carry(uint32_t id, int slot) {
        HalixItem* item = kit.Item(kWiringMail, id);
        item->SetOption(75, 4);
        EXPECT_NE(player->GetItemSlots()->PutItem(1, slot, item), 0);
        return item;
    }
    // The bar and the slot frame must exist, as neither is checked. The cursor lands 5 pixels
    // inside the frame, and the move is then routed through the window manager.
    void Hover(int bar, int slot) {
        const CUIControlBase* frame = slots->FindBar(bar)->GetControl(CUIQuickSlot::kFirstSlotFrame + slot);
        env.MoveMouse(frame->m_X + 5, frame->m_Y + 5);
        windows->OnMouseMove();
    }
    std::vector<std::string> BoxLines() const {
        std::vector<std::string> out;
        for (const auto& line : box->GetLines()) out.push_back(line->text);
        return out;
    }

    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    itemtest::ScopedTexts texts{{6455, 200019, 3406, 1107}};
    itemtest::ItemTestKit kit;
    CPendingProtocolList pending;
    testsupport::FakeItemDisposer server;
    std::unique_ptr<CPlayer> player;
    std::unique_ptr<CUIWindowMgr> windows;
    CUIQuickSlotMgr* slots = nullptr;
    CUIInfoBox* box = nullptr;
};

TEST_F(ItemTooltipWiringTest, AnItemSlotShowsItsTooltipAndAsksForItsSocketsOnce) {
    ASSERT_NE(slots, nullptr);
    ASSERT_NE(box, nullptr);
    Carry(0x77, 0);
    // The entry names the item by type and id, not by its place: quick slot 4 shows the item lying
    // in bag slot 0.
    slots->SetEntry(0, 4, kWiringMail, 0x77);
    windows->OpenWindowById(CUIQuickSlotMgr::kWindowId, 0);
    windows->SetUIActive(true);
    Hover(0, 4);
    slots->Draw();  // the bars alone: the manager's own frame closes the box again after drawing
    EXPECT_TRUE(windows->IsWindowOpen(CUIInfoBox::kWindowId));
    const std::vector<std::string> lines = BoxLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Mail");
    EXPECT_EQ(lines[1], "T6455 3") << "three sockets by digit 4 of 3210";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("T1107 :", 0) == 0; }),
              1)
        << "the quick slots show the sell price";

    // The explanation of a socketed item waits for its record: asked once, then opened.
    for (int click = 0; click < 2; ++click) {
        // The second round repeats the click while the first request is still unanswered, so one
        // sent message proves that the pending request holds back another.
        Hover(0, 4);
        windows->OnRButtonDown();
        windows->OnRButtonUp();
    }
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 0x2311);
    // Three little-endian words: F4 01 00 00 is 500, then 0x290001, then 0x77. The explicit length
    // 12 is needed because the text contains zero bytes.
    EXPECT_EQ(server.sent[0].body, std::string("\xF4\x01\x00\x00\x01\x00\x29\x00\x77\x00\x00\x00", 12))
        << "the local player's id, the item's type and id";
    // The reply names item 0x77, ends the pending state and leaves the item with a known record.
    testsupport::FakeItemDisposer::Deliver(
        0x2311, testsupport::itemreply::SocketContents(0, 0x77, 1, {{0, -1, 0}}).Bytes());
    EXPECT_FALSE(pending.IsPending(0x2311));
    Hover(0, 4);
    windows->OnRButtonDown();
    windows->OnRButtonUp();
    EXPECT_EQ(server.sent.size(), 1u) << "known now: nothing more is asked";
}

}  // namespace
