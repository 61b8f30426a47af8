/*
 * Checks the transfer of money from the player to the guild, from the button in the inventory to
 * the reply that sets the player's money. The fixture builds the real windows, a click opens the
 * money window, and Send types an amount and presses its button. An accepted amount leaves as one
 * request and stays pending in the window until a reply arrives through the installed message
 * reader. The player, the chat lines and the fake dispatcher are shared by these steps, so a test
 * clears the recorded lines before the step it wants to judge.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "entity/CPlayer.h"
#include "fixtures/TableWriter.h"
#include "item/HalixItemSlotManager.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "shell/InventoryWiring.h"
#include "support/FakeItemDisposer.h"
#include "support/FlatEntityWorld.h"
#include "support/InventoryLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "ui/UIScreen.h"
#include "windows/guild/CUINewGuildSendMoney.h"
#include "windows/market/CInven.h"
#include "windows/market/CItemInventory.h"

namespace guildmoneytest {

// The request and its reply carry the same id: the tests look for it in what was sent and script
// the answer under it.
constexpr uint16_t kTransfer = 0x2124;

// The amount as the request carries it: eight bytes, little-endian.
std::string AmountBody(uint64_t amount) {
    std::string bytes;
    // Each turn takes the next higher byte, and the cast keeps the low eight bits. 1000 is 0x3E8
    // and becomes E8 03 followed by six zero bytes.
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(amount >> (8 * i)));
    return bytes;
}

// The reply: result byte, then the new money as its low and high words.
testsupport::ItemReply TransferReply(int result, uint64_t money) {
    // Nine bytes: the result at 0, the low word at 1 to 4, the high word at 5 to 8. For
    // 0x100000258 the low word is 0x258 and the high word is 1.
    return testsupport::ItemReply(9)
        .U8(0, result)
        .U32(1, static_cast<uint32_t>(money))
        .U32(5, static_cast<uint32_t>(money >> 32));
}

// The real inventory window built by the window manager through the client's installation, its guild
// money button, and the client's message readers. Faked: display, sound, chat and the dispatcher.
class GuildMoneyTransferTest : public uitest::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        // Layouts and texts are written before anything that reads them is created: the table is
        // loaded a few lines below, the windows at the end.
        testsupport::WriteInventoryLayouts(env.dir.Path());
        testsupport::tables::WriteTextTable(env.dir.Join("Text.bin"), {{7619, "too much"},
                                                                       {7758, "still waiting"},
                                                                       {7759, "no amount"},
                                                                       {7760, "digits only"},
                                                                       {90003, "transfer failed"},
                                                                       {90004, " paid"}});
        textTable = std::make_unique<CTextTable>(env.dir.Path().c_str());
        g_pTextTable = textTable.get();

        // Readers left from an earlier test are dropped before the client's own go in. The
        // inventory's window classes have to be installed before CreateWindows, which builds the
        // windows from them.
        ResetMessageFunctions();
        InstallMessageReaders();
        InstallInventoryWindows();
        HalixItemSlotManager::SetLocal(&slots);
        AddPlayer(77);
        windows = std::make_unique<CUIWindowMgr>();
        windows->CreateWindows();
        // Only a look-up: the window belongs to the manager, so the pointer is dead once `windows`
        // is reset.
        inventory = dynamic_cast<CItemInventory*>(windows->FindWindowById(CItemInventory::kWindowId));
        ASSERT_NE(inventory, nullptr);
        windows->OpenWindowById(CItemInventory::kWindowId, 0);
    }
    void TearDown() override {
        // The windows go first, while the player, the slots and the text table they may use still
        // exist. The window classes are static and outlast the manager, so they are cleared
        // separately, as are the other globals set in SetUp.
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        RemovePlayer();
        HalixItemSlotManager::SetLocal(nullptr);
        ResetMessageFunctions();
        g_pTextTable = nullptr;
        EditFixture::TearDown();
    }

    // Puts a new player into the world under the given serial and makes it the local one, with
    // 1000 as its money. A second call with another serial stands for entering the world again, so
    // RemovePlayer has to come first.
    void AddPlayer(uint32_t serial) {
        player = std::make_unique<CPlayer>();
        const HalixID2 id(0x30000, serial);
        const D3DXVECTOR3 position(1000, 0, 1000), rotation(0, 0, 0), scale(1, 1, 1);
        player->Setup(&id, "me", &position, &rotation, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(player.get());
        world.graph.SetLocalPlayerKey(id);
        player->GetStats()->m_Money = 1000;
    }
    void RemovePlayer() {
        // Lets TearDown call this whether or not a test has already taken the player out.
        if (!player) return;
        // The graph was given a plain pointer, so the player leaves the graph before it is
        // destroyed.
        world.graph.RemoveEntity(player.get());
        world.graph.SetLocalPlayerKey(HalixID2());
        player.reset();
    }
    // The reference points into the current player, so it must not be kept across RemovePlayer.
    uint64_t& Money() { return player->GetStats()->m_Money; }

    // Mouse gestures go through the inventory, which hands them to the visible guild money window.
    void Click(const CUIControlBase* control) {
        // A failed assertion leaves only this helper, not the test that called it, so the test's
        // own checks still run.
        ASSERT_NE(control, nullptr);
        MoveMouse(control->m_X + control->m_Width / 2, control->m_Y + control->m_Height / 2);
        inventory->OnMouseMove();
        inventory->OnLButtonDown();
        inventory->OnLButtonUp();
    }
    const CUIControlBase* GuildButton() const {
        CInven* page = inventory->GetCurrentPage();
        // The guild button is found as the last control of the current page. A control added
        // behind it would break this look-up.
        return page->GetControl(page->GetControlCount() - 1);
    }
    CUINewGuildSendMoney* Open() {
        Click(GuildButton());
        return inventory->GetGuildMoneyWindow();
    }
    void Send(const char* amount) {
        CUINewGuildSendMoney* window = inventory->GetGuildMoneyWindow();
        ASSERT_NE(window, nullptr);
        // The text is set directly and not typed, which lets the tests offer letters and signs to
        // the check behind the button.
        window->SetAmountText(amount);
        Click(window->GetControl(CUINewGuildSendMoney::kSendButton));
    }

    testsupport::FlatEntityWorld world;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    testsupport::FakeItemDisposer disposer;
    // As a member the switch is already on when SetUp builds the windows. A test that needs it off
    // puts a narrower scope on top.
    testsupport::ScopedFeatures features{{{93, 1}}};
    HalixItemSlotManager slots;
    std::unique_ptr<CTextTable> textTable;
    std::unique_ptr<CPlayer> player;
    std::unique_ptr<CUIWindowMgr> windows;
    CItemInventory* inventory = nullptr;
};

TEST_F(GuildMoneyTransferTest, TheGuildButtonOpensTheWindowWithItsCornerAtTheButton) {
    CUINewGuildSendMoney* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->CanOpen());
    EXPECT_TRUE(window->IsVisible());
    const CUIControlBase* button = GuildButton();
    // The window's right edge lies at the button's middle, and its bottom edge too, so it opens up
    // and to the left of the button's centre.
    EXPECT_EQ(window->m_X + window->m_Width, button->m_X + button->m_Width / 2);
    EXPECT_EQ(window->m_Y + window->m_Height, button->m_Y + button->m_Height / 2);
    EXPECT_EQ(window->GetAmountText(), "");

    // Close: the sound, the window hidden and its text gone; the same window opens again.
    window->SetAmountText("55");
    sound.sounds.clear();
    Click(window->GetControl(CUINewGuildSendMoney::kCloseButton));
    EXPECT_FALSE(window->IsVisible());
    EXPECT_EQ(window->GetAmountText(), "");
    EXPECT_EQ(sound.sounds, std::vector<std::string>{"click.wav"});
    // The same pointer shows that closing hides the window and does not destroy it, which is why
    // its text has to be cleared on closing.
    EXPECT_EQ(Open(), window);
    EXPECT_TRUE(window->IsVisible());
}

TEST_F(GuildMoneyTransferTest, NothingOpensWithoutTheFeatureOrWithABrokenLayout) {
    {
        // The block gives the switch back its former value before the second half, so there the
        // broken layout is the only thing that can keep the window from opening.
        testsupport::ScopedFeatures off({{93, 0}});
        EXPECT_FALSE(inventory->OpenGuildMoneyWindow(500, 500));
        EXPECT_EQ(inventory->GetGuildMoneyWindow(), nullptr);
    }
    fixtures::UiLayout layout = testsupport::GuildMoneySendLayout();
    layout.controls.pop_back();
    env.dir.Write("bitmaps/interface4/UI/guildmoney_send.ui", fixtures::WriteUiLayout(layout));
    CUINewGuildSendMoney broken;
    EXPECT_FALSE(broken.CanOpen());
}

TEST_F(GuildMoneyTransferTest, SendChecksTheAmountBeforeAnythingGoesOut) {
    ASSERT_NE(Open(), nullptr);
    // Named so that it outlives the table, which keeps only the pointer from c_str().
    const std::string kLongAmount(128, '9');
    struct Case {
        const char* name;
        const char* typed;
        uint64_t money;
        std::string said;   // empty: the request goes out
        uint64_t sent = 0;  // the amount it carries
    };
    // 1000 out of 1000 passes and 1001 does not, so the whole purse may go. Twenty nines exceed
    // the largest 64-bit value, 18446744073709551615, and must be refused even with that much
    // money instead of wrapping to a small amount. 5000000000 does not fit in 32 bits and shows
    // that the full width is sent.
    const std::vector<Case> cases = {
        {"empty", "", 1000, "no amount"},
        {"letter", "10a0", 1000, "digits only"},
        {"blank", "1 000", 1000, "digits only"},
        {"sign", "-5", 1000, "digits only"},
        {"zero", "000", 1000, "no amount"},
        {"more than the money", "1001", 1000, "too much"},
        {"past 64 bits", "99999999999999999999", ~0ull, "too much"},
        {"all 128 digits the box holds", kLongAmount.c_str(), ~0ull, "too much"},
        {"good", "1000", 1000, "", 1000},
        {"all of a large purse", "5000000000", 5000000000ull, "", 5000000000ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An amount left pending by an accepted row would make the next one answer "still
        // waiting", so each row starts with none.
        inventory->GetGuildMoneyWindow()->SetPendingAmount(0);
        chat.lines.clear();
        chat.kinds.clear();
        disposer.sent.clear();
        Money() = c.money;
        Send(c.typed);
        if (c.said.empty()) {
            EXPECT_TRUE(chat.lines.empty());
            ASSERT_EQ(disposer.sent.size(), 1u);
            EXPECT_EQ(disposer.sent[0].id, kTransfer);
            EXPECT_EQ(disposer.sent[0].body, AmountBody(c.sent));
            EXPECT_EQ(inventory->GetGuildMoneyWindow()->GetPendingAmount(), static_cast<int64_t>(c.sent));
        } else {
            EXPECT_TRUE(disposer.sent.empty());
            EXPECT_EQ(chat.lines, std::vector<std::string>{c.said});
            EXPECT_EQ(chat.kinds, std::vector<int>{6});
            EXPECT_EQ(inventory->GetGuildMoneyWindow()->GetPendingAmount(), 0);
        }
    }
}

TEST_F(GuildMoneyTransferTest, OneTransferWaitsAtATimeAndAFailedSendLeavesNoneWaiting) {
    CUINewGuildSendMoney* window = Open();
    ASSERT_NE(window, nullptr);
    // The first send fails in the dispatcher. It must not leave 300 pending, or the second attempt
    // would be refused although no answer is on its way.
    disposer.FailSends(1);
    Send("300");
    EXPECT_EQ(window->GetPendingAmount(), 0);
    Send("300");
    ASSERT_EQ(disposer.sent.size(), 1u);
    EXPECT_EQ(window->GetPendingAmount(), 300);

    // Closed and opened again: still waiting.
    Click(window->GetControl(CUINewGuildSendMoney::kCloseButton));
    EXPECT_EQ(Open(), window);
    chat.lines.clear();
    Send("200");
    EXPECT_EQ(disposer.sent.size(), 1u);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"still waiting"});

    // The world was left and entered again: that answer never comes.
    RemovePlayer();
    // The window is still the one that holds 300 as pending, but the local player now has another
    // serial. That must release the old wait, so the 200 goes out and takes its place.
    AddPlayer(78);
    Send("200");
    ASSERT_EQ(disposer.sent.size(), 2u);
    EXPECT_EQ(disposer.sent[1].body, AmountBody(200));
    EXPECT_EQ(window->GetPendingAmount(), 200);
}

TEST_F(GuildMoneyTransferTest, TheReplyReportsSetsTheMoneyAndClosesTheWindow) {
    CUINewGuildSendMoney* window = Open();
    ASSERT_NE(window, nullptr);

    // Refused: the money stays, nothing waits any more, so the next send goes out.
    disposer.Script(kTransfer, TransferReply(3, 12345));
    Send("400");
    chat.lines.clear();
    chat.kinds.clear();
    EXPECT_EQ(disposer.Pump(), 1);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"transfer failed"});
    EXPECT_EQ(chat.kinds, std::vector<int>{6});
    EXPECT_EQ(Money(), 1000u);
    EXPECT_EQ(window->GetPendingAmount(), 0);
    EXPECT_FALSE(window->IsVisible());

    // Paid: the amount sent and the text, and the server's 64-bit figure as the money.
    const uint64_t left = 0x100000258ull;
    disposer.Script(kTransfer, TransferReply(0, left));
    // The refusal closed the window, so it is opened again before the next amount is typed.
    Open();
    Send("400");
    ASSERT_EQ(disposer.sent.size(), 2u);
    chat.lines.clear();
    chat.kinds.clear();
    EXPECT_EQ(disposer.Pump(), 1);
    // The reply holds no amount, so the 400 has to come from the pending value, read before that
    // is cleared. Text 90004 starts with the space between the two.
    EXPECT_EQ(chat.lines, std::vector<std::string>{"400 paid"});
    EXPECT_EQ(chat.kinds, std::vector<int>{6});
    // The low word is 600, what is left of 1000 after 400, and the high word is 1. A reader that
    // dropped the high word or subtracted the amount itself would end at 600.
    EXPECT_EQ(Money(), left);
    EXPECT_EQ(window->GetPendingAmount(), 0);
    EXPECT_FALSE(window->IsVisible());
}

TEST_F(GuildMoneyTransferTest, AShortReplyReadsAsZeroAndNoWindowMeansOnlyTheMoney) {
    CUINewGuildSendMoney* window = Open();
    ASSERT_NE(window, nullptr);
    Send("400");
    chat.lines.clear();
    // The money's last byte did not come: it reads as zero, the rest is applied as the whole reply.
    const std::string full = TransferReply(0, 7).Bytes();
    // Cuts the reply to 8 of its 9 bytes. The lost one is the top byte of the high word, which is
    // zero for 7 anyway, so the figure comes out right if the gap is read as zero. Deliver goes
    // straight to the reader and needs no scripted answer.
    testsupport::FakeItemDisposer::Deliver(kTransfer, full.substr(0, 8));
    EXPECT_EQ(Money(), 7u);
    EXPECT_EQ(window->GetPendingAmount(), 0);
    EXPECT_FALSE(window->IsVisible());
    chat.lines.clear();

    // The inventory's children were closed (the window went with them): the server's money still holds.
    inventory->CloseChildWindows();
    EXPECT_EQ(inventory->GetGuildMoneyWindow(), nullptr);
    testsupport::FakeItemDisposer::Deliver(kTransfer, full);
    EXPECT_EQ(Money(), 7u);
    // Without the window there is no pending amount to report, so the reply stays silent.
    EXPECT_TRUE(chat.lines.empty());
}

}  // namespace guildmoneytest
