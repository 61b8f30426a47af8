// The socket item, skill, menu and pet explain windows and the slot booster as the client builds them:
// the program's window classes and reader, the sample's layouts, the item catalogue with scripts of the
// test's own, the local bags and a recording dispatcher for the sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "item/SkillTables.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/ItemExplainWiring.h"
#include "support/FakeItemDisposer.h"
#include "support/FrontEndLayouts.h"
#include "support/ItemExplainLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "tables/CItemScript.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/craft/CUISlotBooster.h"
#include "windows/market/CItemSocketExplain.h"
#include "windows/market/CMenuExplain.h"
#include "windows/market/CPetExplain.h"
#include "windows/market/CSkillExplain.h"
#include "windows/skill/CUISkillBase.h"

namespace {

using testsupport::FakeItemDisposer;
namespace itemreply = testsupport::itemreply;

constexpr uint32_t kMail = 0x290001;     // armour, kind 5: selector 4 gives 3 sockets, selector 5 gives 5
constexpr uint32_t kRuby = 0x600001;     // socket kind 1, option 1 = 7
constexpr uint32_t kGarnet = 0x600002;   // socket kind 1
constexpr uint32_t kBooster = 0x610001;  // booster kind 171, socket kind 2
constexpr uint32_t kEcho = 0x610002;     // booster kind 172, socket kind 1 like the ruby
constexpr uint32_t kTonic = 0x2B0002;    // potion, kind 24
constexpr uint32_t kPup = 0x3E0001;      // pet item, kind 150
constexpr int kBag = 1;
// Texture ids written into the layouts below. They differ from each other and from the 101 and 110
// used there, so a recorded sprite can be traced back to the filled or the empty socket picture by
// its id alone.
constexpr int32_t kFilled = 120, kEmpty = 121, kEmptyBooster = 122;

struct Row {
    std::string text;
    int32_t colour;
    bool operator==(const Row& other) const { return text == other.text && colour == other.colour; }
};
// Google Test picks this operator up for its failure messages. It has to stay in the same
// namespace as Row, where argument-dependent lookup finds it; without it a mismatch prints raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << '{' << '"' << row.text << "\", " << row.colour << '}';
}
std::vector<Row> RowsOf(const CUIControlListBox& box) {
    std::vector<Row> rows;
    for (int i = 0; i < box.GetRowCount(); ++i)
        rows.push_back({box.GetRowText(i), box.GetRow(i)->m_ColourIndex});
    return rows;
}

// The low byte comes first and zero bytes are kept, because the string starts with a length of
// four: 0x77 gives 77 00 00 00, and 0x610001 gives 01 00 61 00.
std::string Le32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

// The 27-byte reply of 0x2310, field by field.
testsupport::ItemReply BoostReply(int result, uint32_t itemId, uint32_t type, int outcome, int socket,
                                  int32_t value) {
    testsupport::ItemReply reply(27);
    // The write at 9 is four bytes wide and reaches into 11 and 12, so the type at 11 has to be
    // written after it. Nothing is put into bytes 15 to 20 here, and the value at 23 fills the
    // last four of the 27 bytes.
    reply.U8(0, result).U32(1, 0xDEADBEEF).U32(5, itemId).U32(9, 0x1234).U32(11, type);
    reply.U8(21, outcome).U8(22, socket).U32(23, static_cast<uint32_t>(value));
    return reply;
}

// Each test gets a window manager of its own over layout files, scripted items and a bag. A test
// drives the windows through the mouse helpers and plays the server by handing reply bytes to
// FakeItemDisposer::Deliver. Window classes, message functions, the local slot manager and the
// skill hook are static state, so what SetUp installs TearDown has to take back, or the next test
// starts with it.
class ExplainWindowsTest : public ::testing::Test {
protected:
    // The order matters: layout files and item scripts come first, then the local slot manager,
    // the window classes and the message functions, and the window manager last, because its
    // windows are looked up right after it is made.
    void SetUp() override {
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        const std::string ui = "bitmaps/interface4/UI/";
        env.dir.Write(ui + "Explain_Window.ui",
                      fixtures::WriteUiLayout(testsupport::ExplainWindowLayout(101, 110)));
        env.dir.Write(ui + "08_Made_Explain_Window.ui",
                      fixtures::WriteUiLayout(testsupport::SocketExplainLayout(101, 110, kFilled, kEmpty)));
        env.dir.Write(ui + "08_Made_5.ui",
                      fixtures::WriteUiLayout(testsupport::SlotBoosterLayout(110, kEmptyBooster)));
        env.dir.Write(ui + "Pet_Explain.ui", fixtures::WriteUiLayout(testsupport::PetExplainLayout(110)));
        env.dir.Write(ui + "Trade_Window.ui", fixtures::WriteUiLayout(testsupport::ChildDialogLayout()));

        auto& mail = kit.AddScript<CArmorItemScript>(kMail, 5, {}, "mail");
        // The digits are read from the right by socket selector, starting at 1: selector 4 meets
        // the 3 and selector 5 the leading 5, which are the socket counts the tests expect.
        mail.m_PackedDigits = 53210;
        mail.m_AttrIdList = {103, 0, 0, 0, 0, 0};
        // Entry 98 holds the socket kind. Ruby, garnet and echo share kind 1 and the booster has
        // kind 2, so with a ruby in the mail the echo clashes and the booster does not. Option 1
        // set to 7 becomes the "+7" row of the socket explain window.
        kit.AddScript(kRuby, 60, {{98, 1}}, "ruby").m_DefaultOptions.Set(1, 7);
        kit.AddScript(kGarnet, 60, {{98, 1}}, "garnet");
        kit.AddScript(kBooster, 171, {{98, 2}}, "booster");
        kit.AddScript(kEcho, 172, {{98, 1}}, "echo");
        kit.AddScript(kTonic, 24, {}, "tonic");
        kit.AddScript(kPup, 150, {}, "pup");
        HalixItemSlotManager::SetLocal(&slots);

        CUIWindowMgr::ClearWindowClasses();
        InstallItemExplainWiring();
        ResetMessageFunctions();
        RegisterExplainWindowMessages();
        windows = std::make_unique<CUIWindowMgr>();
        socket = CItemSocketExplain::Find(windows.get());
        booster = CUISlotBooster::Find(windows.get());
        ASSERT_NE(socket, nullptr);
        ASSERT_NE(booster, nullptr);
    }
    // The held item and the windows go first, while the kit and the bag with the items are still
    // alive; the static registrations are emptied afterwards.
    void TearDown() override {
        env.mouse.SetHeldItem(nullptr);
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        CUISkillBase::Hooks().explainSkill = nullptr;
        HalixItemSlotManager::SetLocal(nullptr);
        ResetMessageFunctions();
    }

    // A socketed mail in the bag with the server's word on its sockets.
    HalixItem* Mail(uint32_t id, int slot, int32_t selector,
                    std::vector<itemreply::SocketEntryBytes> entries) {
        // The catalogue is asked first and the 0x2311 reply delivered after, so the socket
        // contents come in as the answer to an open request. Each entry is socket, item type and
        // value; a socket can be left out, and the type can be 0 or -1 for a socket without an
        // item.
        HalixItem* item = kit.Put(slots, kMail, id, kBag, slot);
        item->SetOption(HalixItemManager::kSocketSelectorOption, selector);
        EXPECT_EQ(kit.catalogue.RequestSocketInfo(item, 500), 0);
        FakeItemDisposer::Deliver(
            0x2311, itemreply::SocketContents(0, id, static_cast<int>(entries.size()), entries).Bytes());
        EXPECT_NE(kit.catalogue.FindSocketInfo(item), nullptr);
        // Forgets whatever the request sent, so a test that expects exactly one message counts
        // from zero.
        server.sent.clear();
        return item;
    }
    // The window learns its item from two values, bag and slot, which must be set before it is
    // opened. The assertion inside ends just this helper, so a failed opening does not stop the
    // calling test.
    void OpenSocketExplain(HalixItem* item) {
        socket->m_Values[0] = item->GetInven();
        socket->m_Values[1] = item->GetSlot();
        windows->OpenWindowById(CItemSocketExplain::kWindowId, 0);
        ASSERT_TRUE(windows->IsWindowOpen(CItemSocketExplain::kWindowId));
    }
    // Points at the middle of the control and sends the move by hand, since the window works out
    // what is under the pointer from that event. Clicks and drops go through here first for that
    // reason.
    void Over(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        env.MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        window.OnMouseMove();
    }
    bool Click(CUIBase& window, int control) {
        Over(window, control);
        window.OnLButtonDown();
        return window.OnLButtonUp();
    }
    void Drop(HalixItem* item, int control) {
        env.mouse.SetHeldItem(item);
        Over(*booster, control);
        booster->OnLButtonUp();
    }
    // The explain window's booster button, then the queued opening of window 336.
    void OpenBooster(HalixItem* item) {
        OpenSocketExplain(item);
        EXPECT_TRUE(Click(*socket, CItemSocketExplain::kBoosterButton));
        windows->ProcessOpenRequests();
        ASSERT_TRUE(windows->IsWindowOpen(CUISlotBooster::kWindowId));
    }
    // A booster dropped on a socket and the dialog answered.
    void Boost(HalixItem* stone, int socketIndex, int32_t answer) {
        Drop(stone, CUISlotBooster::kFirstSocketButton + socketIndex);
        ASSERT_NE(booster->GetDialog(), nullptr);
        booster->GetDialog()->SetResult(answer);
        // The answer is picked up in the next update. A step of zero seconds handles the dialog
        // without moving the dice along.
        booster->Update(0.0f);
        EXPECT_EQ(booster->GetDialog(), nullptr);
    }
    // The text (none) means no chat line at all, which differs from an empty line: refusal code 46
    // has no text and still adds a line that is empty.
    std::string LastLine() const { return chat.lines.empty() ? "(none)" : chat.lines.back(); }
    bool Visible(CUIBase& window, int control) const {
        const CUIControlBase* c = window.GetControl(control);
        return c && c->m_Visible && c->m_Enabled;
    }
    // Frames of a tenth of a second, drawn as the window manager would.
    void RunDice(float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) {
            booster->Update(0.1f);
            booster->Draw();
        }
    }

    // An id listed here reads as T and its number, as in "T6455 3" for text 6455 with a count of
    // 3, so an expected row names the text it was built from.
    itemtest::ScopedTexts texts{1107, 6432, 6455, 6556, 200000, 8001, 8003, 8004, 8006,
                                8007, 8008, 8010, 8013, 109,    110,  6520, 6535, 2102};
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    itemtest::ItemTestKit kit;
    HalixItemSlotManager slots;
    FakeItemDisposer server;
    std::unique_ptr<CUIWindowMgr> windows;
    // Both point into the manager's own windows and are valid only as long as that manager lives;
    // a test that replaces the manager must not use them afterwards.
    CItemSocketExplain* socket = nullptr;
    CUISlotBooster* booster = nullptr;
};

TEST_F(ExplainWindowsTest, SocketExplainPutsSocketRowsFirstShowsOneButtonPerSocketAndTheirContents) {
    // Selector 4 gives three sockets, while the reply speaks of two: socket 0 holds a ruby, socket
    // 1 is empty with type -1, and socket 2 is not mentioned. The pictures checked further down
    // differ for each of the three.
    HalixItem* mail = Mail(0x77, 3, 4, {{0, static_cast<int32_t>(kRuby), 10}, {1, -1, 0}});
    // 12345 stands for 1.2345 percent. This window cuts it to the whole number, hence the "+ 1%"
    // row below.
    mail->SetAttribute(103, 12345);
    OpenSocketExplain(mail);
    const std::vector<Row> rows = RowsOf(*socket->GetListBox());
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0], (Row{"T6455 3", 34})) << "the socket count leads";
    auto has = [&](const Row& row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); };
    EXPECT_TRUE(has({"T6432 + 1%", 15})) << "whole percents, where the item explain window shows 1.2";
    EXPECT_TRUE(has({"T200000 +7", 46})) << "the ruby's option in the socket colour";
    EXPECT_TRUE(has({"T1107 : 0", 13}));

    // A three-socket item: buttons 7 to 9 only, 20 pixels under the rows, the booster 45 below them.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Visible(*socket, CItemSocketExplain::kFirstSocketButton + k), k < 3) << k;
    const CUIControlListBox* box = socket->GetListBox();
    // Row height is font height plus gap, so the expected place follows the number of rows really
    // shown; one more option row moves the buttons down.
    const int below = box->m_Y + box->GetRowCount() * (box->m_FontHeight + box->m_RowGap) + 20;
    EXPECT_EQ(socket->GetControl(7)->m_Y, below);
    EXPECT_EQ(socket->GetControl(6)->m_Y, below + 45);

    // Dragging by the title carries the buttons along.
    Over(*socket, CItemSocketExplain::kTitle);
    socket->OnLButtonDown();
    env.MoveMouse(socket->GetControl(0)->m_X + 40, socket->GetControl(0)->m_Y + 50);
    socket->OnMouseMove();
    const CUIControlListBox* moved = socket->GetListBox();
    EXPECT_EQ(socket->GetControl(7)->m_Y,
              moved->m_Y + moved->GetRowCount() * (moved->m_FontHeight + moved->m_RowGap) + 20);
    EXPECT_EQ(socket->GetControl(6)->m_Y, socket->GetControl(7)->m_Y + 45);
    socket->OnLButtonUp();

    // Filled socket 0 and empty socket 1 get their pictures; pointing at socket 0 names the ruby.
    env.batcher.sprites.clear();
    socket->Draw();
    auto drawnAt = [&](int32_t texture, const CUIControlBase* at) {
        for (const auto& sprite : env.batcher.sprites)
            if (env.IdOf(sprite.texture) == texture && sprite.x == at->m_X && sprite.y == at->m_Y)
                return true;
        return false;
    };
    EXPECT_TRUE(drawnAt(kFilled, socket->GetControl(7)));
    EXPECT_TRUE(drawnAt(kEmpty, socket->GetControl(8)));
    EXPECT_FALSE(drawnAt(kFilled, socket->GetControl(9)) || drawnAt(kEmpty, socket->GetControl(9)));
    Over(*socket, 7);
    EXPECT_EQ(socket->GetHoveredSocketType(), static_cast<int32_t>(kRuby));
    Over(*socket, 8);
    EXPECT_EQ(socket->GetHoveredSocketIndex(), 1);
    EXPECT_EQ(socket->GetHoveredSocketType(), 0) << "an empty socket holds nothing to show";

    windows->CloseWindowById(CItemSocketExplain::kWindowId);
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(Visible(*socket, CItemSocketExplain::kFirstSocketButton + k));
    EXPECT_EQ(socket->GetItem(), nullptr);
}

TEST_F(ExplainWindowsTest, BoosterMarksTheItemOnlyWhenItOpensAndRefusesWrongDrops) {
    // The two empty sockets are different: type -1 in socket 1 refuses a booster with code 46,
    // while type 0 in socket 2 accepts one. Sockets 3 and 4 come from selector 5 alone.
    HalixItem* mail = Mail(0x77, 3, 5, {{0, static_cast<int32_t>(kRuby), 10}, {1, -1, 0}, {2, 0, 0}});
    HalixItem* stone = kit.Put(slots, kBooster, 0x90, kBag, 4);
    HalixItem* echo = kit.Put(slots, kEcho, 0x91, kBag, 5);
    HalixItem* tonic = kit.Put(slots, kTonic, 0x92, kBag, 6);

    OpenSocketExplain(mail);
    EXPECT_TRUE(Click(*socket, CItemSocketExplain::kBoosterButton));
    EXPECT_FALSE(mail->IsInUse()) << "not before the booster really opens";
    windows->ProcessOpenRequests();
    ASSERT_TRUE(windows->IsWindowOpen(CUISlotBooster::kWindowId));
    EXPECT_TRUE(mail->IsInUse());
    EXPECT_EQ(booster->GetSocketedItem(), mail);
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(Visible(*booster, CUISlotBooster::kFirstSocketButton + k)) << k;

    struct Case {
        HalixItem* held;
        int socket;
        const char* line;
    } refusals[] = {
        {tonic, 2, "T6520"},  // not a booster: code 33
        {stone, 1, ""},       // an empty socket: code 46, a code without a text
        {echo, 2, "T6535"},   // the ruby's kind is in socket 0 already: code 39
    };
    for (const Case& c : refusals) {
        chat.lines.clear();
        Drop(c.held, CUISlotBooster::kFirstSocketButton + c.socket);
        EXPECT_EQ(LastLine(), c.line);
        EXPECT_EQ(booster->GetDialog(), nullptr) << c.line;
        EXPECT_FALSE(c.held->IsInUse()) << c.line;
    }
    chat.lines.clear();
    Drop(stone, CUISlotBooster::kFirstSocketButton + 4);
    EXPECT_EQ(booster->GetDialog(), nullptr) << "the fifth socket takes no booster";

    // Cancel gives the booster back; closing the explain window then closes the idle booster.
    Drop(stone, CUISlotBooster::kFirstSocketButton + 2);
    ASSERT_NE(booster->GetDialog(), nullptr);
    EXPECT_TRUE(stone->IsInUse());
    EXPECT_EQ(booster->GetSocketIndex(), 2);
    booster->GetDialog()->SetResult(CUIChildDlg::kCancel);
    // Cancel takes effect in the update: the dialog goes, the stone is free again and no request
    // has been sent.
    booster->Update(0.0f);
    EXPECT_FALSE(stone->IsInUse());
    EXPECT_EQ(booster->GetBooster(), nullptr);
    EXPECT_TRUE(server.sent.empty());
    windows->CloseWindowById(CItemSocketExplain::kWindowId);
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUISlotBooster::kWindowId));
    EXPECT_FALSE(mail->IsInUse());
}

TEST_F(ExplainWindowsTest, BoosterSendsPlaysTheDiceAndWritesTheSocketTheServerNamed) {
    HalixItem* mail = Mail(0x77, 3, 5, {{0, 0, 0}, {2, static_cast<int32_t>(kGarnet), 3}});
    HalixItem* stone = kit.Put(slots, kBooster, 0x90, kBag, 4);
    OpenBooster(mail);
    Boost(stone, 0, CUIChildDlg::kOk);

    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 0x2310);
    // The body is 21 bytes: mail id, serial, bag 1 and slot 3, then booster id, serial, bag 1 and
    // slot 4, then the target socket 0. The last piece is given its length of 3 because a plain C
    // string would end before the zero byte.
    const std::string expected =
        Le32(kMail) + Le32(0x77) + "\x01\x03" + Le32(kBooster) + Le32(0x90) + std::string("\x01\x04\x00", 3);
    EXPECT_EQ(server.sent[0].body, expected);
    EXPECT_TRUE(booster->IsWaiting());
    EXPECT_TRUE(slots.IsRequestPending());
    EXPECT_EQ(slots.GetBusyState(), CUISlotBooster::kBusyCode);
    EXPECT_FALSE(Click(*booster, CUISlotBooster::kFirstSocketButton)) << "the booster stays while waiting";
    Click(*booster, CUISlotBooster::kClose);
    EXPECT_TRUE(windows->IsWindowOpen(CUISlotBooster::kWindowId)) << "no closing while waiting";
    windows->CloseWindowById(CItemSocketExplain::kWindowId);
    windows->ProcessCloseRequests();
    EXPECT_TRUE(windows->IsWindowOpen(CUISlotBooster::kWindowId)) << "a working booster stays open";

    // Outcome 3 lands on frame 6 with the failure sound, once.
    sound.sounds.clear();
    // The reply names what ends up in the socket, a ruby with value 9 in socket 0. That is neither
    // the stone that was used nor anything the request asked for, so the result can come from the
    // reply alone.
    FakeItemDisposer::Deliver(0x2310, BoostReply(0, 0x77, kRuby, 3, 0, 9).Bytes());
    EXPECT_TRUE(booster->IsStarted());
    EXPECT_EQ(sound.sounds, (std::vector<std::string>{"Dice.wav"}));
    // The run is split in two: at 5.5 seconds the dice rest on frame 6 and the stone is still in
    // the bag, and one second later the result is written and the stone is gone.
    RunDice(5.5f);
    EXPECT_EQ(booster->GetFrameIndex(), 6);
    EXPECT_EQ(std::count(sound.sounds.begin(), sound.sounds.end(), "DiceFail.wav"), 1);
    EXPECT_NE(slots.FindItemByID2(stone->GetID()), nullptr) << "the booster lasts until the dice end";
    RunDice(1.0f);
    const ItemSocketInfo* info = kit.catalogue.FindSocketInfo(mail);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->entries[0].itemType, static_cast<int32_t>(kRuby));
    EXPECT_EQ(info->entries[0].value, 9);
    // Looked up by an id built from the constants: the stone has left the bag, so its pointer is
    // not used any more.
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kBooster, 0x90)), nullptr) << "used up whatever the outcome";
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(slots.GetBusyState(), 0);
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUISlotBooster::kWindowId));
    EXPECT_FALSE(mail->IsInUse());
}

TEST_F(ExplainWindowsTest, BoosterRepliesThatDoNotFitAreRefusedAndALateReplyIsStillApplied) {
    HalixItem* mail = Mail(0x77, 3, 5, {{0, 0, 0}, {1, 0, 0}});
    HalixItem* stone = kit.Put(slots, kBooster, 0x90, kBag, 4);
    // The request concerns item 0x77 and socket 0, and each reply breaks one condition: a result
    // other than 0, socket 7, item 0x78, or 20 bytes where 27 belong. The result code has a text
    // to show; the other three are dropped without a chat line.
    struct Case {
        const char* name;
        testsupport::ItemReply reply;
        const char* line;
    } cases[] = {
        {"error code", BoostReply(10, 0x77, kRuby, 1, 0, 1), "T2102"},
        {"another socket", BoostReply(0, 0x77, kRuby, 1, 7, 1), "(none)"},
        {"another item", BoostReply(0, 0x78, kRuby, 1, 0, 1), "(none)"},
        {"cut short", testsupport::ItemReply(20), "(none)"},
    };
    for (const Case& c : cases) {
        OpenBooster(mail);
        Boost(stone, 0, CUIChildDlg::kOk);
        ASSERT_TRUE(booster->IsWaiting()) << c.name;
        chat.lines.clear();
        FakeItemDisposer::Deliver(0x2310, c.reply.Bytes());
        EXPECT_EQ(LastLine(), c.line) << c.name;
        EXPECT_FALSE(booster->IsWaiting()) << c.name;
        EXPECT_FALSE(booster->IsStarted()) << c.name;
        EXPECT_FALSE(slots.IsRequestPending()) << c.name;
        EXPECT_FALSE(stone->IsInUse()) << c.name << ": the booster comes back";
        EXPECT_EQ(kit.catalogue.FindSocketInfo(mail)->entries[0].itemType, 0) << c.name;
        windows->CloseWindowById(CUISlotBooster::kWindowId);
        windows->CloseWindowById(CItemSocketExplain::kWindowId);
        server.sent.clear();
    }

    // Closed while waiting: items and the request are let go at once; the late reply still lands.
    OpenBooster(mail);
    Boost(stone, 1, CUIChildDlg::kOk);
    // The request is already sent when the window closes, so the server may still answer. The
    // reply for socket 1 has to be applied from its own contents, because the window has let go of
    // the mail and the stone by then.
    windows->CloseWindowById(CUISlotBooster::kWindowId);
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_FALSE(mail->IsInUse());
    EXPECT_FALSE(stone->IsInUse());
    FakeItemDisposer::Deliver(0x2310, BoostReply(0, 0x77, kRuby, 1, 1, 4).Bytes());
    EXPECT_EQ(kit.catalogue.FindSocketInfo(mail)->entries[1].itemType, static_cast<int32_t>(kRuby));
    EXPECT_EQ(slots.FindItemByID2(HalixID2(kBooster, 0x90)), nullptr);
    EXPECT_FALSE(booster->IsWaiting());
}

TEST_F(ExplainWindowsTest, SkillExplainShowsTheLevelWithItsBonusAndWhatTheNextLevelAsks) {
    // Skill 700 of kind 3: levels 0 to 5, cost 10 * (n + 1), required level 5 * (n + 1), titles "L<n>".
    SkillInfo skill;
    skill.skillId = 700;
    std::strcpy(skill.textA, "Blaze");
    skill.kind = 3;
    skill.range = 1550;
    for (int n = 0; n < 6; ++n) {
        uint8_t* b = skill.levels[n].bytes;
        // Byte 0 is the required level and byte 1 the cost, so record 3 asks for level 20 and
        // costs 40. Byte 3 is set in record 3 alone and shows up as the row T8007:2.
        b[0] = static_cast<uint8_t>(5 * (n + 1));
        b[1] = static_cast<uint8_t>(10 * (n + 1));
        b[3] = n == 3 ? 2 : 0;
        // Times are 16 bits, low byte first: D0 07 is 0x07D0, 2000 ms, and shows as 2 seconds. The
        // range of 1550 shows as 15m, cut to whole hundreds.
        b[5] = 0xD0, b[6] = 0x07;    // 2000 ms
        b[9] = 0x88, b[10] = 0x13;   // 5000 ms
        b[13] = 0x10, b[14] = 0x27;  // 10000 ms
        b[SkillLevelInfo::kTitleAt] = 'L';
        b[SkillLevelInfo::kTitleAt + 1] = static_cast<uint8_t>('0' + n);
    }
    CUIControlListBox box;
    box.SetRect(0, 0, 2000, 400);
    // The record shown is level plus bonus. Level 2 with bonus 1 gives record 3, cost 40, and the
    // player at 15 is below the 20 asked for, which turns that row to colour 14. In the last case
    // a player at 5 meets a required 5 and the row keeps colour 13, so an equal level is enough.
    struct Case {
        const char* name;
        int level;
        SkillExplainPlayer player;
        std::vector<Row> rows;
    } cases[] = {
        {"learned at 2 with bonus 1: record 3, next needs level 3's, titled by level 4",
         2,
         {15, true, 1},
         {{"T8001:40", 13},
          {"T8007:2", 13},
          {"T8006:5   T8008:15m", 13},
          {"T8003:2   T8004:10", 13},
          {"T8013 : 20", 14},
          {"T8010 : L4", 13},
          {"\n", 13}}},
        {"level 4: no next level",
         4,
         {40, true, 0},
         {{"T8001:50", 13}, {"T8006:5   T8008:15m", 13}, {"T8003:2   T8004:10", 13}, {"\n", 13}}},
        {"not learned: level record 0 is next, met at equal level",
         0,
         {5, false, 0},
         {{"T8001:10", 13},
          {"T8006:5   T8008:15m", 13},
          {"T8003:2   T8004:10", 13},
          {"T8013 : 5", 13},
          {"T8010 : L0", 13},
          {"\n", 13}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CSkillExplain::ComposeSkillRowsFor(box, skill, c.level, c.player)) << c.name;
        EXPECT_EQ(RowsOf(box), c.rows) << c.name;
    }
    skill.kind = 7;
    ASSERT_TRUE(CSkillExplain::ComposeSkillRowsFor(box, skill, 4, {40, true, 0}));
    EXPECT_EQ(RowsOf(box).front(), (Row{"", 13})) << "other kinds start with an empty row";
    // Level 5 plus bonus 2 has no record. The call fails and leaves the box empty instead of
    // keeping the rows of the call before.
    EXPECT_FALSE(CSkillExplain::ComposeSkillRowsFor(box, skill, 5, {40, true, 2})) << "5 + 2 is past level 6";
    EXPECT_EQ(box.GetRowCount(), 0);

    // The skill window's right-click reaches the window through the installed hook.
    ASSERT_TRUE(CUISkillBase::Hooks().explainSkill);
    EXPECT_TRUE(CUISkillBase::Hooks().explainSkill(700, 2));
    EXPECT_EQ(CSkillExplain::Find(windows.get())->GetSkillId(), 700);
    EXPECT_EQ(CSkillExplain::Find(windows.get())->GetLevel(), 2);
}

TEST_F(ExplainWindowsTest, MenuExplainDescribesByWindowIdAndOpensOnlyWithAPicture) {
    CMenuExplain* menu = CMenuExplain::Find(windows.get());
    ASSERT_NE(menu, nullptr);
    const ResHandle icon{0x320032, 150};
    // A null picture or a negative id is refused and the window stays shut.
    EXPECT_FALSE(OpenMenuExplain(windows.get(), 7, ResHandle::Null()));
    EXPECT_FALSE(OpenMenuExplain(windows.get(), -1, icon));
    EXPECT_FALSE(windows->IsWindowOpen(CMenuExplain::kWindowId));

    for (int32_t id : {7, 313}) {
        ASSERT_TRUE(OpenMenuExplain(windows.get(), id, icon));
        EXPECT_EQ(menu->GetDescription(), "T109") << id;
        EXPECT_EQ(RowsOf(*menu->GetListBox()), (std::vector<Row>{{"\n", 13}}));
        windows->CloseWindowById(CMenuExplain::kWindowId);
    }
    ASSERT_TRUE(OpenMenuExplain(windows.get(), 999, icon));
    EXPECT_EQ(menu->GetDescription(), "T109") << "an id without a text keeps the one before";
    env.batcher.sprites.clear();
    menu->Draw();
    const CUIControlBase* iconBox = menu->GetControl(CMenuExplain::kIcon);
    bool drawn = false;
    for (const auto& sprite : env.batcher.sprites)
        drawn = drawn ||
                (env.IdOf(sprite.texture) == 150 && sprite.x == iconBox->m_X && sprite.y == iconBox->m_Y);
    EXPECT_TRUE(drawn);
}

TEST_F(ExplainWindowsTest, PetExplainAcceptsOnlyPetItemsAndSitsBesideTheItemExplainWindow) {
    testsupport::ScopedFeatures features{{44, 1}};
    // SetUp made its manager before feature 44 was on, so a new one is made under it. The socket
    // and booster pointers belong to the old one and are not used in this test.
    windows.reset();
    windows = std::make_unique<CUIWindowMgr>();
    CPetExplain* pet = CPetExplain::Find(windows.get());
    ASSERT_NE(pet, nullptr);
    HalixItem* pup = kit.Put(slots, kPup, 0x50, kBag, 2);
    HalixItem* tonic = kit.Put(slots, kTonic, 0x51, kBag, 3);
    // Option 60 packs the worn pet: 0x712 splits into kind 7 and index 0x12. Kind 6 in 0x612 is
    // not accepted and gives -1 for both, as does an option of -1.
    struct Case {
        int32_t worn;
        int32_t kind, index;
    } worn[] = {{0x712, 7, 0x12}, {0x612, -1, -1}, {-1, -1, -1}};
    for (const Case& c : worn) {
        pup->SetOption(60, c.worn);
        pet->SetItemSlot(kBag, 2);
        EXPECT_TRUE(pet->HasPet());
        EXPECT_EQ(pet->GetWornKind(), c.kind) << c.worn;
        EXPECT_EQ(pet->GetWornIndex(), c.index) << c.worn;
    }

    CUIBase* item = windows->FindWindowById(42);
    ASSERT_NE(item, nullptr);
    // Window 42 is opened first because the pet window takes its place from it: its left edge is
    // the other's right edge, at the same height.
    item->m_Values[0] = kBag;
    item->m_Values[1] = 2;
    windows->OpenWindowById(42, 0);
    windows->OpenWindowById(CPetExplain::kWindowId, 0);
    ASSERT_TRUE(windows->IsWindowOpen(CPetExplain::kWindowId));
    EXPECT_EQ(pet->m_X, item->m_X + item->m_Width);
    EXPECT_EQ(pet->m_Y, item->m_Y);

    // A non-pet item takes the pet away: the window closes itself when asked to show.
    windows->CloseWindowById(42);
    EXPECT_FALSE(windows->IsWindowOpen(CPetExplain::kWindowId)) << "it closes with the item explain window";
    pet->SetItemSlot(kBag, 3);
    EXPECT_FALSE(pet->HasPet());
    (void)tonic;
    windows->OpenWindowById(CPetExplain::kWindowId, 0);
    EXPECT_FALSE(windows->IsWindowOpen(CPetExplain::kWindowId));
}

}  // namespace
