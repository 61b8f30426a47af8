// The PvP kill lists and the recall recharge window through the program's wiring and the real
// dispatcher: lists from the server, the recall request, the recharge replies and the refusals.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ClientGlobals.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "fixtures/PvPRecordBuilder.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "shell/MapLoginReceivers.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/HudStatusLayouts.h"
#include "support/PvPLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/hud/CCharacterMiniStatus.h"
#include "windows/pvp/CUIPvPRecallRecharge.h"
#include "windows/pvp/CUIPvPWindow.h"
#include "windows/quest/QuestSystemManager.h"

namespace {

using fixtures::PvPRecordFields;

// Yields the text that SetUp stores for an id, so a printed line can be traced to its table entry:
// id 1650 gives "<1650>".
std::string PvpTx(int32_t id) {
    return "<" + std::to_string(id) + ">";
}

std::string PvpStr(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Writes the value low byte first whatever the host's byte order, to match message bodies byte for
// byte: 5400 is 0x1518 and becomes 18 15 00 00.
std::string PvpLe32(uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    return out;
}

// Builds one killer record. The used and recharged arguments land in flagD and flagE, the pair the
// recall buttons, the recharge list and the replies work on; online lands in valid. The default
// type equals the hero's own type.
PvPRecordFields PvpKiller(uint32_t serial, const char* name, uint8_t used, uint8_t recharged, uint8_t online,
                          uint32_t type = 0x30100, uint32_t flags = 0) {
    PvPRecordFields f;
    f.type = type;
    f.serial = serial;
    f.name = name;
    f.secondText = "Order";
    f.selector = 0;
    f.flagD = used;
    f.flagE = recharged;
    f.valid = online;
    f.valueF = flags;
    return f;
}

// Puts a hero, the game windows and a scripted server behind the real wiring. Several globals
// point at members of this fixture while a test runs, so TearDown has to put the old pointers back
// before the members are destroyed.
class PvPWindowsTest : public ::testing::Test {
protected:
    static constexpr uint32_t kHeroType = 0x30100;
    static constexpr uint32_t kHeroId = 77;

    // The old table pointers are saved before the first ASSERT because googletest runs TearDown
    // even after a fatal failure here, and TearDown writes them back. The hero is in the graph and
    // named as local player before the windows are built, and both windows must be found without
    // having been opened.
    void SetUp() override {
        for (int32_t id : {401, 402, 403, 406, 1400022, 1650, 1651, 1654, 6302, 6303, 7768})
            testsupport::AddText(texts, id, PvpTx(id));
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        savedReserved = g_pReservedDefTable;
        // Recharge costs. The refusal test's 4999 lies below both values, so that hero is too poor
        // whichever entry applies.
        reserved.AddValue(11, 22, ReservedValue::Int(5000));
        reserved.AddValue(11, 23, ReservedValue::Int(7000));
        g_pReservedDefTable = &reserved;
        const HalixID2 id(kHeroType, kHeroId);
        const D3DXVECTOR3 pos(1000, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        chatHolder = std::make_unique<testsupport::RecordingChat>();
        soundHolder = std::make_unique<testsupport::RecordingSound>();
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        g_bGameStarted = 1;
        container = CUIPvPWindow::Find();
        recharge = CUIPvPRecallRecharge::Find();
        ASSERT_TRUE(container && recharge);
        ASSERT_TRUE(container->GetKillTab() && container->GetKillersTab());
    }

    // Takes things down against the order of SetUp: the windows go while the hero and the tables
    // still exist, then the hero leaves the graph, and the globals are restored last.
    void TearDown() override {
        g_bGameStarted = 0;
        soundHolder.reset();
        chatHolder.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
        g_pReservedDefTable = savedReserved;
        ResetMessageFunctions();
    }

    // Hands a message to the client and waits until it has been handled, so a test can check the
    // effects on the next line. A failed ASSERT leaves only this helper; the calling test goes on.
    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
        consumed = server.Received().size();
    }
    // The count in the reply is taken from the vector, so it always agrees with the records that
    // follow.
    void DeliverKillers(const std::vector<PvPRecordFields>& records) {
        Deliver(0x1A01,
                PvpStr(fixtures::BuildPvPListReply(0, 0, static_cast<uint32_t>(records.size()), records)));
    }
    // Callers read server.Received().size() before the action and pass it as from, which keeps
    // earlier traffic out of the result. Tests expecting a message also pass how many to wait for;
    // refusal tests leave wait at 0.
    std::vector<testsupport::FakeMessage> SentSince(size_t from, size_t wait = 0) {
        return testsupport::SentSinceSync(server, from, wait);
    }
    CClientPvPSystem& Pvp() { return *hero.GetPvPSystem(); }

    testsupport::FlatEntityWorld world;
    std::unique_ptr<testsupport::RecordingChat> chatHolder;
    std::unique_ptr<testsupport::RecordingSound> soundHolder;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CReservedDefTable reserved{"nodata"};
    CReservedDefTable* savedReserved = nullptr;
    CPlayer hero;
    std::unique_ptr<CUIWindowMgr> windows;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    MapLoginReceivers receivers;
    // Borrowed pointers that Find returned in SetUp; the fixture never deletes them, and they must
    // not be used once TearDown has reset the window manager.
    CUIPvPWindow* container = nullptr;
    CUIPvPRecallRecharge* recharge = nullptr;
    size_t consumed = 0;
};

TEST_F(PvPWindowsTest, ContainerStartsOnTheKillersTabAndSwitchesOnce) {
    EXPECT_EQ(container->GetCurrentTabId(), CUIPvPBEENKILLEDWINDOW::kWindowId);
    const size_t before = server.Received().size();
    // The first switch leaves the killers tab and asks for the kill list; the one-byte body 1
    // names that list, while the killers list is asked for with 0.
    container->SwitchTab(CUIPvPKillWindow::kWindowId);
    container->SwitchTab(CUIPvPKillWindow::kWindowId);  // already current: no second request
    EXPECT_EQ(container->GetCurrentTabId(), CUIPvPKillWindow::kWindowId);
    const auto sent = SentSince(before, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1A01);
    EXPECT_EQ(sent[0].body, std::string(1, '\x01'));
}

TEST_F(PvPWindowsTest, KillersListSetsTheRecallButtonsAndTheRechargeList) {
    // A record of this type is offered through button B instead of button A, as the fourth row
    // shows.
    constexpr uint32_t kSpecial = 0x30800;
    DeliverKillers({PvpKiller(31, "Open", 0, 0, 1), PvpKiller(32, "Away", 0, 0, 0),
                    PvpKiller(33, "Used", 1, 0, 1), PvpKiller(34, "Odd", 1, 1, 1, kSpecial)});
    CUIPvPBEENKILLEDWINDOW* tab = container->GetKillersTab();
    struct Row {
        bool aVisible, aEnabled, bVisible, bEnabled;
    };
    const Row expected[] = {
        {true, true, false, false},   // online, never used
        {true, false, false, false},  // offline: shown, disabled
        {true, false, false, false},  // used, not recharged
        {false, false, true, true},   // special race, recharged: button B
        {true, false, false, false},  // empty row
    };
    // Four records were delivered and five rows are checked, so the last pass covers a row without
    // a record: button A stays visible there but cannot be pressed.
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(tab->GetButtonA(row).visible, expected[row].aVisible);
        EXPECT_EQ(tab->GetButtonA(row).enabled, expected[row].aEnabled);
        EXPECT_EQ(tab->GetButtonB(row).visible, expected[row].bVisible);
        EXPECT_EQ(tab->GetButtonB(row).enabled, expected[row].bEnabled);
    }
    // In NPC mode only the used and not recharged recall is offered.
    ASSERT_EQ(recharge->GetListedRecords().size(), 1u);
    // Serial 33 alone has flagD 1 and flagE 0. Serials 31 and 32 were never used and 34 is already
    // recharged. The list is filled by the delivery itself, with the window still closed.
    EXPECT_EQ(recharge->GetListedRecords()[0].GetSerial(), 33u);
    // Item mode drops that filter, so all four killers are listed, and an unsuitable one is turned
    // down later, in Confirm. The list is rebuilt by FillList after the mode has changed.
    recharge->StartItemMode({});
    recharge->FillList();
    EXPECT_EQ(recharge->GetListedRecords().size(), 4u);
}

TEST_F(PvPWindowsTest, RecallGoesOutOnlyForAnOpenOnlineKillerAndTheReplyMovesThePlayer) {
    DeliverKillers({PvpKiller(31, "Open", 0, 0, 1), PvpKiller(32, "Away", 0, 0, 0)});
    CUIPvPBEENKILLEDWINDOW* tab = container->GetKillersTab();
    const size_t before = server.Received().size();
    // Row 1 is offline and row 5 has no record. Both refusals come before the accepted recall, so
    // finding exactly one message afterwards also proves that they sent nothing.
    EXPECT_FALSE(tab->RecallRow(1));
    EXPECT_FALSE(tab->RecallRow(5));
    EXPECT_TRUE(tab->RecallRow(0));
    auto sent = SentSince(before, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1303);
    EXPECT_EQ(sent[0].body, PvpLe32(31));
    // The reply to 0x1303 carries no serial, so the killer's id has to be kept from the request
    // on; the 0x1302 sent after the move carries the same 31.
    EXPECT_EQ(Pvp().GetChaseId(), 31u);

    // The reply is a result byte, 0 for success, followed by x, y and z as raw float bits, 13
    // bytes in all. For example 3000.0f is 0x453B8000 and goes out as 00 80 3B 45.
    std::string reply(1, '\0');
    for (float f : {3000.0f, 0.0f, 3000.0f}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        reply += PvpLe32(bits);
    }
    // Counted before the delivery because the 0x1302 answer is sent while the reply is being
    // handled.
    const size_t beforeReply = server.Received().size();
    Deliver(0x1303, reply);
    EXPECT_FLOAT_EQ(hero.GetPosition().x, 3000.0f);
    sent = SentSince(beforeReply, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1302);
    EXPECT_EQ(sent[0].body, PvpLe32(31));

    // A refusal has the same 13-byte length with its code in front. Code 2 prints text 1650 and
    // plays the matching voice.
    Deliver(0x1303, std::string(1, '\x02') + std::string(12, '\0'));
    ASSERT_FALSE(chatHolder->lines.empty());
    EXPECT_EQ(chatHolder->lines.back(), PvpTx(1650));
    EXPECT_EQ(chatHolder->kinds.back(), 12);
    ASSERT_FALSE(soundHolder->voices.empty());
    EXPECT_EQ(soundHolder->voices.back(), "SystemVoice\\sys_voice08.wav");
}

// ErrorText returns a text id and sets the voice through its second argument. An id of 0 means
// nothing is printed, and a code without an entry of its own, such as 99, gives 1654.
TEST_F(PvPWindowsTest, ErrorTextsFollowTheCodeTable) {
    struct Case {
        int code;
        int32_t text;
        const char* voice;
    } cases[] = {{2, 1650, "SystemVoice\\sys_voice08.wav"},
                 {4, 1652, nullptr},
                 {5, 1652, nullptr},
                 {9, 0, nullptr},
                 {14, 0, nullptr},
                 {12, 402, "SystemVoice\\sys_voice23.wav"},
                 {13, 403, "SystemVoice\\sys_voice09.wav"},
                 {21, 1905304, nullptr},
                 {25, 7768, nullptr},
                 {99, 1654, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Reset for each case so that a voice from the case before cannot pass for this one.
        // EXPECT_STREQ accepts two null pointers and fails when only one is null.
        const char* voice = nullptr;
        EXPECT_EQ(CUIPvPWindow::ErrorText(c.code, &voice), c.text);
        EXPECT_STREQ(voice, c.voice);
    }
    CUIPvPWindow::PrintResult(9);
    EXPECT_TRUE(chatHolder->lines.empty()) << "codes 7-11 and 14 print nothing";
}

TEST_F(PvPWindowsTest, CountGaugeAndTimerFollowRecallsAndTheFixedMode) {
    // State before any reply: nothing spent, so the full 10 recalls are shown, the timer is at
    // zero and no gauge is drawn.
    EXPECT_FALSE(CUIPvPListTab::GaugeDrawn());
    EXPECT_EQ(CUIPvPListTab::TimerText(), "00:00:00");
    EXPECT_EQ(CUIPvPListTab::CountText(), "10 " + PvpTx(6303));

    // The body holds the spent count, one byte and the seconds left. 10 - 3 leaves 7 recalls, and
    // 5400 seconds read as 01:30:00.
    Deliver(0x1A02, PvpLe32(3) + std::string(1, '\x01') + PvpLe32(5400));  // three spent, half recharged
    EXPECT_TRUE(CUIPvPListTab::GaugeDrawn());
    EXPECT_EQ(CUIPvPListTab::CountText(), "7 " + PvpTx(6303));
    EXPECT_NEAR(CUIPvPListTab::GaugeWidth(100), 50, 1);
    const std::string timer = CUIPvPListTab::TimerText();
    // The timer runs on real time, so a second may pass between the delivery and this read;
    // 01:29:xx is accepted as well. The gauge check allows one pixel for the same reason.
    EXPECT_TRUE(timer == "01:30:00" || timer.rfind("01:29:", 0) == 0) << timer;

    // The fixed mode replaces the count with text 6302, although three recalls are still spent,
    // and has its own full length: 54000 of 108000 seconds fills 50 of 100 pixels.
    Pvp().GetModeTimer().Set(CPvPModeTimer::kFixed, 54000);
    EXPECT_EQ(CUIPvPListTab::CountText(), PvpTx(6302));
    EXPECT_NEAR(CUIPvPListTab::GaugeWidth(100), 50, 1) << "measured against 108000 seconds";
    EXPECT_EQ(CUIPvPListTab::GaugeWidth(0), 0);
}

// Each refusal must stop in Confirm, before a dialog opens or a request leaves. The message count
// is taken once at the top and compared at the end, covering all three.
TEST_F(PvPWindowsTest, RechargeRefusalsSendNothing) {
    DeliverKillers({PvpKiller(33, "Used", 1, 0, 1)});
    const size_t before = server.Received().size();
    recharge->Confirm();  // no row selected
    ASSERT_EQ(chatHolder->lines.size(), 1u);
    EXPECT_EQ(chatHolder->lines[0], PvpTx(403));
    EXPECT_EQ(soundHolder->voices.back(), "SystemVoice\\sys_voice09.wav");

    recharge->SelectRow(0);
    // One below the smaller configured cost, so a row is selected and money is the only thing
    // lacking.
    hero.GetStats()->m_Money = 4999;
    recharge->Confirm();
    EXPECT_EQ(chatHolder->lines.back(), PvpTx(402));
    EXPECT_FALSE(recharge->HasDialog());

    // Without the reserved table the cost is unknown: refused as too dear, not charged at -1.
    g_pReservedDefTable = nullptr;
    // Far more than any configured cost, so the refusal can only come from the missing table.
    hero.GetStats()->m_Money = 0xFFFFFFFFFFull;
    // The previous refusal printed the same text, so the number of lines is compared too; the last
    // line alone would not show that this Confirm printed anything.
    const size_t lines = chatHolder->lines.size();
    recharge->Confirm();
    EXPECT_FALSE(recharge->HasDialog());
    ASSERT_EQ(chatHolder->lines.size(), lines + 1);
    EXPECT_EQ(chatHolder->lines.back(), PvpTx(402));
    g_pReservedDefTable = &reserved;
    EXPECT_TRUE(SentSince(before).empty());
}

// Confirm only opens the dialog, and the request leaves when the dialog is answered with yes. From
// then until the 0x1306 reply the window counts as pending and takes no second request.
TEST_F(PvPWindowsTest, MoneyRechargeKeepsItsPendingFlagUntilTheReply) {
    DeliverKillers({PvpKiller(33, "Used", 1, 0, 1)});
    recharge->StartNpcMode(HalixID2(0x40001, 555));
    recharge->SelectRow(0);
    // More money than 32 bits hold still pays a small cost.
    hero.GetStats()->m_Money = 0x100000000ull;
    recharge->Confirm();
    ASSERT_TRUE(recharge->HasDialog());
    const size_t before = server.Received().size();
    recharge->AnswerDialog(true);
    auto sent = SentSince(before, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1306);
    // The NPC's id from StartNpcMode comes first, then the serial of the selected killer.
    EXPECT_EQ(sent[0].body, PvpLe32(555) + PvpLe32(33));
    EXPECT_TRUE(recharge->IsPending());

    recharge->Hide();
    EXPECT_TRUE(recharge->IsPending()) << "a hidden window still waits for the reply";
    // The row is selected again so that a missing selection, which would print text 403, cannot be
    // what stops Confirm.
    recharge->SelectRow(0);
    const size_t lines = chatHolder->lines.size();
    recharge->Confirm();
    EXPECT_EQ(chatHolder->lines.size(), lines) << "a pending request refuses silently";

    Deliver(0x1306, PvpStr(fixtures::BuildRechargeReply(0, 33)));
    EXPECT_FALSE(recharge->IsPending());
    EXPECT_EQ(chatHolder->lines.back(), PvpTx(401));
    PvPRecord r;
    ASSERT_TRUE(Pvp().FindDeathRecord(33, &r));
    // With flagE set the record no longer matches the NPC filter of used and not recharged, which
    // is why the list below is empty.
    EXPECT_EQ(r.GetFlagE(), 1);
    EXPECT_TRUE(recharge->GetListedRecords().empty()) << "the recharged killer leaves the NPC list";
}

TEST_F(PvPWindowsTest, RechargeRepliesChangeOnlyTheNamedRecord) {
    DeliverKillers({PvpKiller(33, "Used", 0, 0, 1)});
    // Starts from a record with both flags clear: a successful 0x130C sets flagD as well as flagE.
    Deliver(0x130C, PvpStr(fixtures::BuildRechargeReply(0, 33)));
    PvPRecord r;
    ASSERT_TRUE(Pvp().FindDeathRecord(33, &r));
    EXPECT_EQ(r.GetFlagD(), 1);
    EXPECT_EQ(r.GetFlagE(), 1);
    Deliver(0x1306, PvpStr(fixtures::BuildRechargeReply(0, 999)));  // unknown id: text only
    EXPECT_EQ(chatHolder->lines.back(), PvpTx(401));
    Deliver(0x1306, PvpStr(fixtures::BuildRechargeReply(3, 33)));
    EXPECT_EQ(chatHolder->lines.back(), PvpTx(1651));
    // Three zero bytes would look like result 0 if read as a full reply and would print 401; the
    // last line staying at 1651 shows that the body was rejected.
    Deliver(0x1306, std::string(3, '\0'));  // cut short: read off, nothing else
    EXPECT_EQ(chatHolder->lines.back(), PvpTx(1651));

    DeliverKillers({PvpKiller(40, "Item", 1, 0, 1)});
    recharge->StartItemMode({0x5000, 12, 1, 4});
    // Opened first so that the later check for a hidden window means the reply closed it.
    windows->OpenWindowById(CUIPvPRecallRecharge::kWindowId, 0);
    // The reply repeats the four item values given to StartItemMode, followed by the killer's
    // serial. Success marks the record, closes the window and ends item mode.
    Deliver(0x130E, PvpStr(fixtures::BuildRechargeItemReply(0, 0x5000, 12, 1, 4, 40)));
    ASSERT_TRUE(Pvp().FindDeathRecord(40, &r));
    EXPECT_EQ(r.GetFlagE(), 1);
    EXPECT_FALSE(recharge->IsVisible());
    EXPECT_FALSE(recharge->IsItemMode());
}

TEST_F(PvPWindowsTest, ItemRechargeOfARechargedKillerPrintsAndSendsNothing) {
    DeliverKillers({PvpKiller(41, "Done", 1, 1, 1)});
    recharge->StartItemMode({0x5000, 12, 1, 4});
    // Item mode also lists killers that are already recharged, so row 0 can be selected and the
    // refusal, text 406, comes from Confirm.
    recharge->FillList();
    recharge->SelectRow(0);
    const size_t before = server.Received().size();
    recharge->Confirm();
    EXPECT_EQ(chatHolder->lines.back(), PvpTx(406));
    EXPECT_TRUE(SentSince(before).empty());
}

TEST_F(PvPWindowsTest, PickModeHandsTheChosenKillerToTheQuestDialog) {
    DeliverKillers({PvpKiller(33, "Used", 1, 0, 1)});
    // An NPC's recharge came first; the quest dialog's pick must not pay at that NPC.
    recharge->StartNpcMode(HalixID2(0x40001, 555));
    recharge->Hide();
    ASSERT_TRUE(GetQuestHooks().startRechargePick);
    // The empty key stands for a quest without an end NPC and replaces the 555 left over from
    // StartNpcMode.
    GetQuestHooks().startRechargePick(HalixID2());
    EXPECT_TRUE(recharge->IsPickMode());
    recharge->SelectRow(0);
    ASSERT_TRUE(GetQuestHooks().rechargeSelection);
    // The hook follows the selected row even before Confirm, which then stores the pick.
    EXPECT_EQ(GetQuestHooks().rechargeSelection(), 33);
    const size_t before = server.Received().size();
    // Enough money for a recharge, so the absence of a dialog comes from pick mode and not from a
    // refusal over the cost.
    hero.GetStats()->m_Money = 0xFFFFFFFFull;
    recharge->Confirm();
    EXPECT_EQ(recharge->GetPickedCharacterId(), 33u);
    EXPECT_FALSE(recharge->HasDialog());
    EXPECT_TRUE(SentSince(before).empty()) << "no money recharge";
    // The older completion page reads the pick once the window is closed.
    recharge->Hide();
    EXPECT_EQ(GetQuestHooks().rechargeSelection(), 33);
}

// The three values are the destination the box's OK moves the player to; a non-finite one keeps the old.
TEST_F(PvPWindowsTest, ChallengeStoresItsValuesAndTheDestinationOfItsBox) {
    // The floats travel as their bit patterns and have exact binary forms, so the position can be
    // compared with == and needs no tolerance.
    const uint32_t x = std::bit_cast<uint32_t>(1500.5f), y = std::bit_cast<uint32_t>(20.0f),
                   z = std::bit_cast<uint32_t>(-300.25f);
    Deliver(0x1304, PvpStr(fixtures::BuildChallenge(88, x, y, z, "Rival")));
    const std::array<uint32_t, 3> expected{x, y, z};
    EXPECT_EQ(Pvp().GetChallenge(), expected);
    EXPECT_EQ(hero.GetSummonsPosition().x, 1500.5f);
    EXPECT_EQ(hero.GetSummonsPosition().y, 20.0f);
    EXPECT_EQ(hero.GetSummonsPosition().z, -300.25f);

    // 0x7FC00000 is a NaN in the x place; the x of the first challenge has to survive it.
    Deliver(0x1304, PvpStr(fixtures::BuildChallenge(88, 0x7FC00000u, y, z, "Rival")));
    EXPECT_EQ(hero.GetSummonsPosition().x, 1500.5f);
}

// The same with the sample's layouts and the screen: the window as the status panel's PvP button opens it.
class PvPLaidOutTest : public PvPWindowsTest {
protected:
    PvPLaidOutTest() {
        testsupport::WritePvPLayouts(env.dir.Path());
        testsupport::WriteHudStatusLayouts(env.dir.Path());
    }
    // A click in the middle of a control, as the window manager hands it to the window under the mouse.
    bool ClickOn(CUIBase* window, const CUIControlBase* control) {
        env.MoveMouse(control->m_X + control->m_Width / 2, control->m_Y + control->m_Height / 2);
        if (!window->IsMouseOver()) return false;
        window->OnLButtonDown();
        window->OnLButtonUp();
        return true;
    }

    uitest::UiEnv env;
};

TEST_F(PvPLaidOutTest, OpenedUnderTheStatusPanelEveryButtonTakesClicksAndRowsUseTheWindowFont) {
    using G = testsupport::PvPGeometry;
    auto* status =
        dynamic_cast<CCharacterMiniStatus*>(windows->FindWindowById(CCharacterMiniStatus::kWindowId));
    ASSERT_NE(status, nullptr);
    CUIPvPBEENKILLEDWINDOW* killers = container->GetKillersTab();
    CUIPvPKillWindow* kills = container->GetKillTab();
    ASSERT_EQ(killers->GetControlCount(), CUIPvPBEENKILLEDWINDOW::kControlCount);
    ASSERT_EQ(kills->GetControlCount(), CUIPvPKillWindow::kControlCount);
    // Placing the panel hands window 133 a size of 100 x 100; the window keeps its own.
    const size_t start = server.Received().size();
    // Gives the panel a known right edge at 297; the opened window is expected to line up its own
    // right edge with it.
    status->SetRect(0, 0, 297, 41);
    ASSERT_TRUE(ClickOn(status, status->GetControl(CCharacterMiniStatus::kPvPButton)));
    ASSERT_TRUE(windows->IsWindowOpen(CUIPvPWindow::kWindowId));
    EXPECT_EQ(container->m_Width, G::kWidth);
    EXPECT_EQ(container->m_X, status->m_X + status->m_Width - G::kWidth);

    // Both tabs' buttons, the switch buttons beyond the first 100 pixels among them; each tab shown and
    // the kill tab's refresh ask for their list.
    EXPECT_TRUE(ClickOn(container, killers->GetControl(1)));
    EXPECT_EQ(container->GetCurrentTabId(), CUIPvPKillWindow::kWindowId);
    EXPECT_TRUE(ClickOn(container, kills->GetControl(0)));
    EXPECT_TRUE(ClickOn(container, kills->GetControl(3)));
    EXPECT_EQ(container->GetCurrentTabId(), CUIPvPBEENKILLEDWINDOW::kWindowId);
    // Four list requests are due: opening asks for the killers, switching for the kills, the
    // refresh for the kills again, and switching back for the killers. Other messages may arrive
    // among them, so the bodies are filtered by id and compared in order.
    auto sent = SentSince(start, 4);
    std::vector<std::string> lists;
    for (const auto& m : sent)
        if (m.id == 0x1A01) lists.push_back(m.body);
    const std::string killList(1, '\x01'), killersList(1, '\0');
    EXPECT_EQ(lists, (std::vector<std::string>{killersList, killList, killList, killersList}));
    consumed = server.Received().size();

    DeliverKillers({PvpKiller(31, "Open", 0, 0, 1)});
    // Empties the recorded texts so that the loop below sees this one Draw.
    env.batcher.Clear();
    container->Draw();
    const CUIControlBase* nameCell = killers->GetControl(13);
    // The checks in the loop run only for a text equal to the name; without this flag a name that
    // was never drawn would pass unnoticed.
    bool drawn = false;
    for (const auto& text : env.batcher.texts) {
        if (text.text != "Open") continue;
        drawn = true;
        EXPECT_EQ(text.font, env.font->GetFace(pvpui::kTextFont));
        EXPECT_LE(env.FontHeight(pvpui::kTextFont), nameCell->m_Height) << "the name fits its row";
        EXPECT_EQ(text.rect.left, nameCell->m_X);
        EXPECT_EQ(text.rect.top, nameCell->m_Y);
    }
    EXPECT_TRUE(drawn);

    const size_t before = server.Received().size();
    // The first button A belongs to row 0, so a click has to send the same request as
    // RecallRow(0): 0x1303 with serial 31.
    EXPECT_TRUE(ClickOn(container, killers->GetControl(CUIPvPBEENKILLEDWINDOW::kFirstButtonA)));
    sent = SentSince(before, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1303);
    EXPECT_EQ(sent[0].body, PvpLe32(31));
}

// The window keeps near the NPC of its current opening only: an NPC's recharge left behind must not
// close a quest's pick later, while a quest's end NPC does keep it near.
TEST_F(PvPLaidOutTest, TheWindowClosesAwayFromTheNpcOfItsOwnOpeningOnly) {
    CPlayer npc;
    const HalixID2 npcKey(0x40001, 555);
    const D3DXVECTOR3 at(1500, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
    npc.Setup(&npcKey, "Npc", &at, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&npc);
    auto open = [&] { return windows->IsWindowOpen(CUIPvPRecallRecharge::kWindowId); };
    // One frame in two steps: Update notices the distance and asks for the close, and
    // ProcessCloseRequests carries it out. Checking between the two would still find the window
    // open.
    auto frame = [&] {
        recharge->Update(0.1f);
        windows->ProcessCloseRequests();
    };

    recharge->StartNpcMode(npcKey);
    windows->OpenWindowById(CUIPvPRecallRecharge::kWindowId, 0);
    frame();
    EXPECT_TRUE(open()) << "500 from the NPC";
    // The hero now stands 2600 - 1500 = 1100 from the NPC and stays there for the rest of the
    // test, so the later openings differ only in the key they are given.
    hero.SetPosition(D3DXVECTOR3(2600, 0, 1000));
    frame();
    EXPECT_FALSE(open()) << "1100 from the NPC";

    // A quest completed elsewhere, its end NPC not in the scene.
    windows->OpenWindowById(CUIPvPRecallRecharge::kWindowId, 0);
    // The hero is still 1100 from the earlier NPC, so the window stays open only if the empty key
    // has replaced that NPC's key.
    GetQuestHooks().startRechargePick(HalixID2());
    frame();
    EXPECT_TRUE(open());
    EXPECT_TRUE(recharge->IsPickMode());
    windows->CloseWindowById(CUIPvPRecallRecharge::kWindowId);

    // A quest whose end NPC is this one: walking off it closes the pick as well.
    windows->OpenWindowById(CUIPvPRecallRecharge::kWindowId, 0);
    GetQuestHooks().startRechargePick(npcKey);
    frame();
    EXPECT_FALSE(open());
    // The npc is a local and dies before TearDown runs, so it must leave the graph here. The
    // checks above are EXPECTs, which let a failing test still reach this line.
    world.graph.RemoveEntity(&npc);
}

}  // namespace
