// The bank PIN windows as the client builds them (feature 140): the program's window classes, bank wiring
// and readers, an NPC script table for the lock kinds, and a recording dispatcher for the sends.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "InteractionWiringReset.h"
#include "entity/EntityTemplateDb.h"
#include "fixtures/GrItemBuilder.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "item/ItemTextsKit.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/crypto/LibCrypto.h"
#include "shell/CompositionRoot.h"
#include "support/BankReplies.h"
#include "support/FakeItemDisposer.h"
#include "support/FrontEndLayouts.h"
#include "support/InteractionLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "tables/CEntityScriptTable.h"
#include "tables/EntityScript.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "windows/hud/CUIMoneyExchange.h"
#include "windows/npc/CUIBankPin.h"
#include "windows/npc/CUINpcBanker.h"
#include "windows/npc/CUINpcMenu.h"

namespace bankpintest {
namespace {

using testsupport::FakeItemDisposer;

// Two NPC types that SetUp registers with different function codes, 1 for the first and 7 for the
// second.
constexpr uint32_t kBankerType = 0x50011;
constexpr uint32_t kWarehouseType = 0x50012;
constexpr uint32_t kNpcId = 4100;

// The length is given explicitly so that B(0) is a string holding one zero byte and not an empty
// string.
std::string B(int v) {
    return std::string(1, static_cast<char>(v));
}
// The 41-byte digest field as the client writes it: 32 digits, then zeros.
std::string Field(const std::string& digits) {
    std::string out = digits;
    // Adds nine zero bytes after the 32 digits.
    out.resize(41, '\0');
    return out;
}

// Written out as literals, so the client's hashing is compared with fixed values and not with a
// second run of itself.
const char* const kMd5Abcd1234 = "E19D5CD5AF0378DA05F63F891C7467AF";
const char* const kMd5Empty = "D41D8CD98F00B204E9800998ECF8427E";
const char* const kMd5_1234 = "81DC9BDB52D04DC20036DBD8313ED055";

// Holds both PIN windows and everything around them. Tests act through AskPin, TypePin, Click and
// Confirm, play the server with FakeItemDisposer::Deliver, and read the result from TakeSent,
// LastLine and Open.
class BankPinTest : public uitest::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        // The skip leaves SetUp early, yet TearDown still runs. The owning pointers are then null,
        // and resetting them does nothing.
        if (!crypto::Available()) GTEST_SKIP() << "no libcrypto on this machine";
        testsupport::WriteBankLayout(env.dir.Path());
        testsupport::WriteBankPinLayouts(env.dir.Path());
        env.dir.Write("bitmaps/interface4/UI/Trade_Window.ui",
                      fixtures::WriteUiLayout(testsupport::ChildDialogLayout()));
        // The function code given here is what the entry window later reports as its lock kind: 1
        // for kBankerType.
        for (auto [type, kind] : {std::pair{kBankerType, 1}, std::pair{kWarehouseType, 7}}) {
            auto script = std::make_unique<NpcScript>();
            script->m_Type = type;
            script->m_FunctionCode = kind;
            scripts.RegisterScript(type, std::move(script));
        }
        // This global and the local slot manager below point at members of the fixture, so
        // TearDown has to set both back to null before those members are destroyed.
        EntityTemplateDb::SetScriptTable(&scripts);
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);

        // The class registry is emptied first, then filled by the three wiring calls, and the
        // window manager is built from it further down.
        CUIWindowMgr::ClearWindowClasses();
        InstallItemWiring();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        items = std::make_unique<FakeItemDisposer>();
        // The reset comes before the readers are installed, so that the test starts with just this
        // set of readers.
        ResetMessageFunctions();
        InstallMessageReaders();
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        // The manager owns both windows; these pointers are not to be used after windows is reset.
        entry = dynamic_cast<CUIBank_SecretNum*>(windows->FindWindowById(CUIBank_SecretNum::kWindowId));
        change = dynamic_cast<CUIBank_SecretNumAdjustment*>(
            windows->FindWindowById(CUIBank_SecretNumAdjustment::kWindowId));
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(change, nullptr);
    }
    void TearDown() override {
        GetMoneyExchangeLinks() = MoneyExchangeLinks{};
        // Released in the reverse order of creation: the recorder, the windows, then the
        // dispatcher that takes their sends.
        chat.reset();
        windows.reset();
        items.reset();
        interactiontest::ResetInteractionWiring();
        // The hooks are shared by all menus, so they go back to a default-built set instead of
        // leaking into the next test.
        CUINpcMenu::Hooks() = CUINpcMenuHooks{};
        ClearNpcServiceWindows();
        HalixItemSlotManager::SetLocal(nullptr);
        EntityTemplateDb::SetScriptTable(nullptr);
        ResetMessageFunctions();
        EditFixture::TearDown();
    }

    std::vector<FakeItemDisposer::Sent> TakeSent() {
        std::vector<FakeItemDisposer::Sent> out;
        // The swap empties the recorder, so each call returns what was sent since the previous
        // one. Some tests call it just to discard what came before.
        out.swap(items->sent);
        return out;
    }
    std::string LastLine() const { return chat->lines.empty() ? "(none)" : chat->lines.back(); }
    void Click(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        // Aims at the middle of the control: one at x 100 with a width of 40 is clicked at x 120.
        // The move is reported before the button goes down and up, as with a real mouse.
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        window.OnMouseMove();
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    // The NPC menu opens the entry window for an NPC with an action (1 bank, 3 guild warehouse, 0 change).
    void AskPin(uint32_t npcType, int32_t action) {
        ASSERT_TRUE(OpenNpcServiceWindow(*windows, CUIBank_SecretNum::kWindowId, HalixID2(npcType, kNpcId),
                                         action, false, false));
    }
    void TypePin(const char* pin) {
        // Fills the edit box and presses OK. The server's verdict is not part of this; a test
        // delivers it as message 0x8005.
        entry->SetEditText(pin);
        Click(*entry, CUIBank_SecretNum::kOk);
    }
    void Confirm(int32_t result) {
        ASSERT_NE(change->GetConfirmDialog(), nullptr);
        // Sets the dialog's result directly instead of clicking its buttons. The change window
        // acts on it in its Update, so the call with zero elapsed time is what triggers the send.
        change->GetConfirmDialog()->SetResult(result);
        change->Update(0.0f);
    }
    bool Open(int32_t id) const { return windows->IsWindowOpen(id); }

    testsupport::ScopedFeatures features{{100, 0}, {135, 0}, {140, 1}};
    itemtest::ItemTestKit kit;
    // The texts the windows may print. The lines expected below are "T" and the id, with a value
    // in brackets where the text takes one, as in "T70412[35]".
    itemtest::ScopedTexts texts{70400, 70402, 70404, 70405, 70407, 70408, 70409, 70412};
    CEntityScriptTable scripts{""};
    HalixItemSlotManager slots;
    // These three are declared in the order they are created, so even without TearDown they would
    // be destroyed in the right order.
    std::unique_ptr<FakeItemDisposer> items;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    CUIBank_SecretNum* entry = nullptr;
    CUIBank_SecretNumAdjustment* change = nullptr;
};

TEST_F(BankPinTest, ThePinTravelsAsTheUpperCaseMd5OfItsBytes) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", kMd5Empty},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"1234", kMd5_1234},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcd1234", kMd5Abcd1234},
    };
    for (const auto& [text, digest] : vectors) {
        std::array<char, CUIBank_SecretNum::kDigestField> field;
        // Filling the field with 'x' first shows that HashPin writes the whole of it. If it left
        // the bytes after the 32 digits alone, they would still be 'x' where zeros are expected.
        field.fill('x');
        ASSERT_TRUE(CUIBank_SecretNum::HashPin(text, field)) << text;
        EXPECT_EQ(std::string(field.data(), field.size()), Field(digest)) << text;
    }
}

TEST_F(BankPinTest, TheLockStateComesFromTheServerAndTheNpcMenuAsksIt) {
    // A reference to the shared hooks, so the calls below go through the same functions that the
    // NPC menu uses.
    CUINpcMenuHooks& menu = CUINpcMenu::Hooks();
    menu.pinStateRequested();
    // Asking again clears the "received" mark, so an earlier answer cannot be taken for the new
    // one.
    EXPECT_FALSE(menu.pinStateReceived());
    FakeItemDisposer::Deliver(0x1D18, B(0) + B(1) + B(0));
    EXPECT_TRUE(menu.pinStateReceived());
    EXPECT_TRUE(menu.guildWarehouseLocked()) << "low byte: the guild warehouse";
    EXPECT_FALSE(menu.bankLocked());
    // The lock byte is 2 here, not 1: a value other than zero counts as locked.
    FakeItemDisposer::Deliver(0x1D18, B(0) + B(0) + B(2));
    EXPECT_TRUE(menu.bankLocked()) << "high byte: the bank";
    EXPECT_FALSE(menu.guildWarehouseLocked());
    menu.pinStateRequested();
    // A result other than 0 is an error. Its code goes into the chat line, the two lock bytes
    // behind it are ignored, and the request still counts as unanswered.
    FakeItemDisposer::Deliver(0x1D18, B(35) + B(1) + B(1));
    EXPECT_EQ(LastLine(), "T70412[35]");
    EXPECT_FALSE(menu.pinStateReceived());
    EXPECT_FALSE(menu.guildWarehouseLocked()) << "an error keeps the state";
}

TEST_F(BankPinTest, ACorrectPinOpensTheBankAndTheThirdWrongOneClosesTheWindow) {
    // Marks the bank as locked before the window is asked for; without a lock the entry window
    // would have nothing to ask.
    FakeItemDisposer::Deliver(0x1D18, B(0) + B(0) + B(1));
    AskPin(kBankerType, CUIBank_SecretNum::kActionBank);
    ASSERT_TRUE(Open(CUIBank_SecretNum::kWindowId));
    EXPECT_EQ(entry->GetLockKind(), 1);
    TypePin("1234");
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x8005);
    // The body is 42 bytes: one byte of value 1 and the 41-byte digest field. The PIN itself does
    // not appear in it.
    EXPECT_EQ(sent[0].body, B(1) + Field(kMd5_1234));

    // Result 36 is a wrong PIN. The count runs 1, 2 and then back to 0, since the third one closes
    // the window and closing clears it.
    for (int wrong = 1; wrong <= 3; ++wrong) {
        EXPECT_TRUE(Open(CUIBank_SecretNum::kWindowId)) << wrong;
        FakeItemDisposer::Deliver(0x8005, B(36));
        EXPECT_EQ(entry->GetWrongCount(), wrong == 3 ? 0 : wrong) << "closing resets the count";
    }
    EXPECT_EQ(LastLine(), "T70405");
    EXPECT_FALSE(Open(CUIBank_SecretNum::kWindowId));

    // Again: the count starts over; a correct PIN while the bank's open request is out sends nothing.
    AskPin(kBankerType, CUIBank_SecretNum::kActionBank);
    FakeItemDisposer::Deliver(0x8005, B(36));
    EXPECT_TRUE(Open(CUIBank_SecretNum::kWindowId));
    CUINpcBanker* bank = CUINpcBanker::Find();
    ASSERT_NE(bank, nullptr);
    // Stands for an open request that has not been answered. While it is set, a correct PIN
    // neither sends a second request nor closes the entry window.
    bank->SetOpenPending(true);
    TakeSent();
    FakeItemDisposer::Deliver(0x8005, B(0));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(Open(CUIBank_SecretNum::kWindowId));
    bank->SetOpenPending(false);
    // The same reply now gets through: it sends the bank's open request with the NPC type and id,
    // marks it as pending and closes the entry window.
    FakeItemDisposer::Deliver(0x8005, B(0));
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1D2A);
    EXPECT_EQ(sent[0].body, testsupport::BankLe(kBankerType, 4) + testsupport::BankLe(kNpcId, 4));
    EXPECT_TRUE(bank->IsOpenPending());
    EXPECT_EQ(bank->GetOwner(), HalixID2(kBankerType, kNpcId));
    EXPECT_FALSE(Open(CUIBank_SecretNum::kWindowId));
}

TEST_F(BankPinTest, TheChangeWindowSetsAndSwitchesOffTheLockAfterItsQuestion) {
    // No PIN yet: the change goes straight to the change window, with the lock off and the boxes empty.
    AskPin(kBankerType, 0);
    // AskPin addresses the entry window; after this Update it has closed and the change window is
    // open in its place.
    windows->Update(0.0f);
    EXPECT_FALSE(Open(CUIBank_SecretNum::kWindowId));
    ASSERT_TRUE(Open(CUIBank_SecretNumAdjustment::kWindowId));
    EXPECT_FALSE(change->IsPinOn());

    Click(*change, CUIBank_SecretNumAdjustment::kPinOn);
    EXPECT_TRUE(change->IsPinOn());
    // The texts differ in their last character alone, which is enough for the mismatch line and
    // means that no confirmation is asked.
    change->SetTexts("abcd1234", "abcd1235");
    Click(*change, CUIBank_SecretNumAdjustment::kOk);
    EXPECT_EQ(LastLine(), "T70409");
    EXPECT_EQ(change->GetConfirmDialog(), nullptr);
    change->SetTexts("abcd1234", "abcd1234");
    Click(*change, CUIBank_SecretNumAdjustment::kOk);
    // Cancelling sends nothing but leaves the window usable, so the next click on OK asks the
    // question again.
    Confirm(CUIChildDlg::kCancel);
    EXPECT_TRUE(TakeSent().empty());
    Click(*change, CUIBank_SecretNumAdjustment::kOk);
    Confirm(CUIChildDlg::kOk);
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x8006);
    // Two leading bytes and then the digest. The second byte is the wanted state, 1 for on; the
    // switch-off further down has 0 there.
    EXPECT_EQ(sent[0].body, B(1) + B(1) + Field(kMd5Abcd1234));
    // The reply gives the result and then the new lock state. It is the entry window that keeps
    // this state, so the check reads it there.
    FakeItemDisposer::Deliver(0x8006, B(0) + B(1));
    EXPECT_TRUE(entry->IsBankLocked());
    EXPECT_EQ(LastLine(), "T70402");

    // With a PIN set, the change asks for it first; switching off sends the digest of the empty text.
    windows->CloseWindowById(CUIBank_SecretNumAdjustment::kWindowId);
    AskPin(kBankerType, 0);
    windows->Update(0.0f);
    // The bank is locked now, so the same Update that handed over at once before leaves the entry
    // window open.
    ASSERT_TRUE(Open(CUIBank_SecretNum::kWindowId));
    // The action was 0, so a correct PIN leads to the change window and not to the bank.
    FakeItemDisposer::Deliver(0x8005, B(0));
    ASSERT_TRUE(Open(CUIBank_SecretNumAdjustment::kWindowId));
    EXPECT_TRUE(change->IsPinOn());
    Click(*change, CUIBank_SecretNumAdjustment::kPinOff);
    Click(*change, CUIBank_SecretNumAdjustment::kOk);
    Confirm(CUIChildDlg::kOk);
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    // No texts were entered for the switch-off. The state byte is 0 and the digest is that of the
    // empty text.
    EXPECT_EQ(sent[0].body, B(1) + B(0) + Field(kMd5Empty));
    FakeItemDisposer::Deliver(0x8006, B(0) + B(0));
    EXPECT_FALSE(entry->IsBankLocked());
}

TEST_F(BankPinTest, AChangeAnswerWithoutThePinWindowPrintsNothing) {
    // The recorder leaves before the windows and comes back after, so the chat slot never keeps a freed set.
    chat.reset();
    windows.reset();
    chat = std::make_unique<testsupport::RecordingChat>();
    // Makes sure the windows are really gone; otherwise the silence checked below would prove
    // nothing.
    ASSERT_EQ(CUIBank_SecretNum::Find(), nullptr);
    // One successful answer and one error, since each has a line of its own when the window
    // exists.
    for (const std::string& body : {B(0) + B(1), B(35) + B(0)}) {
        FakeItemDisposer::Deliver(0x8006, body);
        EXPECT_TRUE(chat->lines.empty()) << LastLine();
    }
}

TEST_F(BankPinTest, ARemoteBankItemOpensTheBankWithoutItsBankerAndMarksItselfOnlyWhenTaken) {
    constexpr uint32_t kLedger = 0x2A0009;
    kit.AddScript(kLedger, 158, {{10, 5}}, "bank ledger");
    kit.AddScript(0x280001, 2, {{10, 1}}, "sword");
    // The item has id 77, lies at 1, 3 and has a stack of 2. The request built below repeats type,
    // id and place in 4 + 4 + 1 + 1 = 10 bytes.
    HalixItem* ledger = kit.Put(slots, kLedger, 77, 1, 3, 2);
    const std::string request = testsupport::BankLe(kLedger, 4) + testsupport::BankLe(77, 4) + B(1) + B(3);
    CUINpcBanker* bank = CUINpcBanker::Find();
    ASSERT_NE(bank, nullptr);

    // Makes one send fail. The attempt must then leave no trace, neither the mark on the item nor
    // the pending flag, so that the next attempt can succeed.
    items->FailSends(1);
    EXPECT_FALSE(slots.TryUseRemoteBankItem(ledger));
    EXPECT_FALSE(ledger->IsInUse()) << "nothing went out: the item stays free";
    EXPECT_FALSE(bank->IsOpenPending());

    ASSERT_TRUE(slots.TryUseRemoteBankItem(ledger));
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1448);
    EXPECT_EQ(sent[0].body, request);
    EXPECT_TRUE(ledger->IsInUse());
    EXPECT_FALSE(slots.TryUseRemoteBankItem(ledger)) << "marked";

    // An error releases the item and keeps it whole.
    testsupport::BankOpenReplyBuilder reply;
    reply.result = 3;
    // The last argument is the stack that the reply reports. It says 1, but the result is an
    // error, so the item keeps its 2.
    FakeItemDisposer::Deliver(0x1448, reply.RemoteBytes(kLedger, 77, 1, 3, 1));
    EXPECT_FALSE(ledger->IsInUse());
    EXPECT_EQ(ledger->GetCurStack(), 2);
    EXPECT_FALSE(bank->IsOpenPending());

    // Success: the bank opens remotely (it stays open without a banker) and the item is used up by one.
    ASSERT_TRUE(slots.TryUseRemoteBankItem(ledger));
    TakeSent();
    reply.result = 0;
    reply.money = 99;
    reply.records = {testsupport::GrItemBuilder(0x280001, 5).Slot(4)};
    // Success this time, so the reported stack of 1 is taken over, the mark is lifted and the
    // record appears in slot 4 of the bank.
    FakeItemDisposer::Deliver(0x1448, reply.RemoteBytes(kLedger, 77, 1, 3, 1));
    ASSERT_TRUE(Open(CUINpcBanker::kWindowId));
    EXPECT_TRUE(bank->IsOpenedRemotely());
    EXPECT_NE(bank->GetBankItem(4), nullptr);
    EXPECT_EQ(bank->GetMoney(), 99);
    EXPECT_EQ(ledger->GetCurStack(), 1);
    EXPECT_FALSE(ledger->IsInUse());
    EXPECT_TRUE(slots.IsRemoteBankOpen()) << "the player waits while the remote bank is open";
    // Both updates run with no banker in reach. A bank opened remotely must stay open through
    // them.
    bank->Update(0.0f);
    windows->Update(0.0f);
    EXPECT_TRUE(Open(CUINpcBanker::kWindowId));
    EXPECT_FALSE(slots.TryUseRemoteBankItem(ledger)) << "not while a bank is open";
    windows->CloseWindowById(CUINpcBanker::kWindowId);
    EXPECT_FALSE(slots.IsRemoteBankOpen());

    // Locked: the PIN window asks first and, having no NPC, stays open; the correct PIN sends the request.
    FakeItemDisposer::Deliver(0x1D18, B(0) + B(0) + B(1));
    // Returns true although nothing is sent yet: the item is taken and the entry window opens. The
    // request waits for the PIN.
    ASSERT_TRUE(slots.TryUseRemoteBankItem(ledger));
    EXPECT_TRUE(TakeSent().empty());
    ASSERT_TRUE(Open(CUIBank_SecretNum::kWindowId));
    entry->Update(0.0f);
    windows->Update(0.0f);
    ASSERT_TRUE(Open(CUIBank_SecretNum::kWindowId));
    TypePin("1234");
    // at() throws if nothing was sent, so a silent OK button fails the test here.
    EXPECT_EQ(TakeSent().at(0).body, B(1) + Field(kMd5_1234));
    FakeItemDisposer::Deliver(0x8005, B(0));
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    // The correct PIN sends the item's own request and not the banker's 0x1D2A, because this
    // opening began with the item.
    EXPECT_EQ(sent[0].id, 0x1448);
    EXPECT_EQ(sent[0].body, request);
    EXPECT_FALSE(Open(CUIBank_SecretNum::kWindowId));
    EXPECT_TRUE(bank->IsOpenPending());
    FakeItemDisposer::Deliver(0x1448, reply.RemoteBytes(kLedger, 77, 1, 3, 0));
    // The reply reports a stack of 0, which deletes the item. From here on the ledger pointer must
    // not be used, so the check looks the item up by its id.
    EXPECT_EQ(slots.FindItemByID(77), nullptr) << "the last use deletes it";
    windows->CloseWindowById(CUINpcBanker::kWindowId);

    // Closing the PIN window before a correct PIN lets the item go.
    HalixItem* second = kit.Put(slots, kLedger, 78, 1, 4, 1);
    ASSERT_TRUE(slots.TryUseRemoteBankItem(second));
    EXPECT_TRUE(second->IsInUse());
    windows->CloseWindowById(CUIBank_SecretNum::kWindowId);
    EXPECT_FALSE(second->IsInUse());
}

TEST_F(BankPinTest, ANewPinIsFourToEightAsciiLettersAndDigits) {
    // An empty line means that the PIN is accepted. 3 and 9 characters break the length rule; a
    // space or a byte outside ASCII breaks the character rule. The literal with the two high bytes
    // is split because "ab" are hex digits too and would be read as part of the escape before
    // them.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "T70408"},
        {"abcdefghi", "T70408"},
        {"ab c1", "T70407"},
        {"\xB0\xA1"
         "ab",
         "T70407"},
        {"Ab12", ""},
        {"abcd1234", ""},
    };
    for (const auto& [pin, line] : cases) {
        // Cleared for each case, so a line printed for the previous PIN is not taken for this
        // one's.
        chat->lines.clear();
        // Called on the class without a window. The return value and the chat line must agree:
        // true goes with silence, false with the line for the broken rule.
        EXPECT_EQ(CUIBank_SecretNumAdjustment::CheckNewPin(pin), line.empty()) << pin;
        EXPECT_EQ(chat->lines.empty() ? "" : chat->lines.back(), line) << pin;
    }
}

}  // namespace
}  // namespace bankpintest
