// The guild's message pages, the second generation's help page and slot boxes, and the guild-war NPC
// dialog, as the window manager builds them through the guild wiring on the sample's layouts. Faked:
// display, sound, chat and the clock; requests reach a scripted server through the real dispatcher.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/ByteReader.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "shell/GuildWiring.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/GuildLayouts.h"
#include "support/ManualClock.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/EditControlTestEnv.h"
#include "ui/UIScreen.h"
#include "windows/ChatTestWorld.h"
#include "windows/GuildWiringFixture.h"
#include "windows/chat/CChatWindows.h"
#include "windows/guild/CGuildHelp_2.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/CUIGuildMessagePages.h"
#include "windows/guild/CUIGuildMsgManager.h"
#include "windows/guild/CUIGuildWarNpcMgr.h"
#include "windows/guild/GuildDataManager.h"

namespace guildmessagepagestest {

using guildtest::kHeroId;
using guildtest::Txt;

// Fixture for the tests below: it adds a chat window registry to the guild wiring, so that what
// the pages say to the player lands in `feedback` and can be read through Lines(). Tests put the
// guild state in place with OwnGuild, usually before the windows open. One that changes it
// afterwards shows the page again, so that the page takes up the new state.
class GuildPages : public guildtest::GuildWiringFixture {
protected:
    void SetUp() override {
        // Text table ids for this fixture. Each id that a test here compares through Txt is in the
        // list, so a new expectation on a text should bring its id along.
        SetUpGuild({1903100, 1903101, 1903105, 1903106, 1903107, 1903112, 1903129, 6303, 60065, 60066, 60070,
                    70000, 70038, 90002, 6102, 6108});
        // A fatal assertion inside SetUpGuild returns from that function only. Without this check
        // SetUp would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        set = std::make_unique<CChatWindows>();
        // The registry is given the address of a fixture member. TearDown drops `set` while
        // `feedback` still exists, and the declaration order below, `feedback` first, gives the
        // same order of destruction.
        set->Register(&feedback);
    }
    void TearDown() override {
        // The windows go before the chat registry and before the guild wiring they were built on.
        // The message manager is looked up after that, with a check for null, and reset so that
        // its state does not reach the next test.
        windows.reset();
        set.reset();
        if (CUIGuildMsgManager* messages = CUIGuildMsgManager::Find()) messages->Reset();
        TearDownGuild();
    }

    // Writes the guild to both places that hold it, the shared guild data and the hero entity,
    // with the same id and name. The guild id is the hero's own id in these tests, except in the
    // permissions test, which takes kHeroId + 1 and authority 0 for a plain member.
    void OwnGuild(int32_t guildId, uint8_t authority) {
        GuildDataManager& guilds = GuildDataManager::Instance();
        guilds.SetGuildId(guildId);
        guilds.SetGuildNameText("Lions");
        guilds.SetLocalAuthority(authority);
        hero.SetGuild(guildId, "Lions");
    }
    // The messages tab of the third generation, open on its message page.
    CUIGuildMsgManager* OpenMessages() {
        BuildWindows();
        CGuildWindowMgr3* group = CGuildWindowMgr3::Find();
        // Null here lets the caller's ASSERT_NE end the test with a message instead of a crash on
        // the next lines.
        if (!group) return nullptr;
        windows->OpenWindowById(CGuildWindowMgr3::kWindowId, 0);
        group->ShowPage(CGuildWindowMgr3::kMessagePage);
        return group->GetMessageManager();
    }
    static std::string Text(const CUIBase& window, int index) {
        auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
        return box ? box->GetText() : "<none>";
    }

    chattest::RecordingChatWindow feedback{6};
    std::unique_ptr<CChatWindows> set;
    // The guild window feedback lines.
    std::vector<std::string> Lines() const {
        // Each call builds a new vector, so a reference such as Lines().back() is good only within
        // the expression that takes it. An expectation is such an expression.
        std::vector<std::string> out;
        for (const auto& line : feedback.lines) out.push_back(line.text);
        return out;
    }
};

TEST_F(GuildPages, NoticeIsSentAsTypedOnceAndShownAfterTheReply) {
    // With switch 93 at 1 these tests work on the third generation's window, with 0 on the
    // second's. The object puts the switch in place for its own scope, so it is declared before
    // the windows are built and lives to the end of the test.
    testsupport::ScopedFeatures on({{93, 1}});
    OwnGuild(kHeroId, 0x02);
    // Stored before the page opens, because opening is what copies the notice into edit 35.
    GuildDataManager::Instance().SetNotice("old");
    CUIGuildMsgManager* messages = OpenMessages();
    ASSERT_NE(messages, nullptr);
    CUIGuildMessage* page = messages->GetMessagePage();
    ASSERT_TRUE(page->IsUsable());
    EXPECT_TRUE(page->IsVisible());
    EXPECT_EQ(page->GetEditText(35), "old");

    // Equal to the stored notice: nothing sent, nothing said.
    Click(*messages, page->GetControl(12));
    EXPECT_TRUE(Sent(0x2116).empty());
    EXPECT_TRUE(Lines().empty());

    // The text goes out byte for byte, never as a format.
    page->SetEditText(35, "meet at %s 8pm");
    Click(*messages, page->GetControl(12));
    auto sent = Sent(0x2116);
    ASSERT_EQ(sent.size(), 1u);
    std::string expected = "meet at %s 8pm";
    // The notice travels in a fixed field of 101 bytes: the 14 characters typed here, then 87 zero
    // bytes. Comparing the whole body also catches leftovers behind the text.
    expected.resize(101, '\0');
    EXPECT_EQ(sent[0].body, expected);
    // A second before the reply is refused.
    page->SetEditText(35, "again");
    Click(*messages, page->GetControl(12));
    EXPECT_EQ(Sent(0x2116).size(), 1u);
    EXPECT_EQ(Lines().back(), Txt(1903101));

    // Result 0 accepts the notice. What gets stored is the text that was sent, not the refused
    // "again", and the edit goes back to the stored text, so the second text is lost from the box
    // as well.
    messages->OnNoticeResult(0);
    EXPECT_EQ(GuildDataManager::Instance().GetNotice(), "meet at %s 8pm");
    EXPECT_EQ(page->GetEditText(35), "meet at %s 8pm");
    EXPECT_EQ(Lines().back(), Txt(1903129));
}

// A reply shows only what it answers: the rate reply the rate, the introduction replies the introduction
// (a refused one nothing); a notice or introduction the player is still typing stays as typed.
TEST_F(GuildPages, RepliesLeaveWhatThePlayerIsTypingAlone) {
    testsupport::ScopedFeatures on({{93, 1}});
    OwnGuild(kHeroId, 0xFF);
    GuildDataManager::Instance().SetNotice("old");
    CUIGuildMsgManager* messages = OpenMessages();
    ASSERT_NE(messages, nullptr);
    CUIGuildMessage* page = messages->GetMessagePage();
    ASSERT_TRUE(page->IsUsable());
    constexpr int kRate = 33, kIntroduction = 34, kNotice = 35;
    page->SetEditText(kNotice, "typed notice");
    page->SetEditText(kIntroduction, "typed intro");

    // Result 0 with a rate of 4. Both edits hold text that differs from the stored one, so a
    // handler that refreshed the whole page would show up in the next two checks.
    messages->OnRateResult(0, 4);
    EXPECT_EQ(Text(*page, kRate), "4");
    EXPECT_EQ(page->GetEditText(kNotice), "typed notice");
    EXPECT_EQ(page->GetEditText(kIntroduction), "typed intro");

    messages->OnIntroductionResult(5);
    EXPECT_EQ(page->GetEditText(kIntroduction), "typed intro") << "a refusal changes nothing";
    // Changing the stored introduction between the two replies tells the handlers apart: the
    // refused change left "typed intro" in place, while the refused delete has to replace it with
    // "stored intro".
    GuildDataManager::Instance().SetIntroduction("stored intro");
    messages->OnIntroductionDeleteResult(5);
    EXPECT_EQ(page->GetEditText(kIntroduction), "stored intro") << "a refused delete shows the stored one";
    EXPECT_EQ(page->GetEditText(kNotice), "typed notice");
    EXPECT_EQ(Text(*page, kRate), "4");
}

// A press on an edit through the window manager gives it the keyboard; the edits write in the
// interface font (2), not the large title font, so that a notice stays inside its box.
// An alliance known by name but not yet by its master is asked for once, and the page shows the master
// when the answer has filled the record.
TEST_F(GuildPages, AnAllianceWithoutItsMasterShowsItOnceTheAnswerCame) {
    testsupport::ScopedFeatures on({{93, 1}});
    // Time stands still under the manual clock, so the wait for the answer cannot run out during
    // the frames below and cause a second request.
    testsupport::ManualClock clock;
    OwnGuild(kHeroId, 0xFF);
    GuildDataManager& guilds = GuildDataManager::Instance();
    guilds.SetAllianceGuildId(500);
    // The record exists and has a name and a member count but no master name. That gap alone has
    // to make the page ask, although the guild is already in the directory.
    GuildDirectoryRecord* record = guilds.GetOrCreateGuild(500);
    ASSERT_NE(record, nullptr);
    record->name = "Bears";
    record->memberCount = 12;
    CUIGuildMsgManager* messages = OpenMessages();
    ASSERT_NE(messages, nullptr);
    CUIGuildMessage* page = messages->GetMessagePage();
    for (int frame = 0; frame < 5; ++frame) messages->Update(0.016f);
    EXPECT_EQ(Sent(0x212A).size(), 1u) << "one question while the answer is awaited";
    // The test fills in the record itself, as the scripted answer would, and then only reports
    // that guild 500 has been answered. The count staying at 1 afterwards shows that a complete
    // record is not asked for again.
    record = guilds.GetOrCreateGuild(500);
    record->masterName = "Olaf";
    messages->OnGuildInfoReply(500);
    for (int frame = 0; frame < 5; ++frame) messages->Update(0.016f);
    EXPECT_EQ(Text(*page, 41), "Bears");
    EXPECT_EQ(Text(*page, 43), "Olaf");
    EXPECT_EQ(Sent(0x212A).size(), 1u);
}

TEST_F(GuildPages, APressOnAnEditGivesItTheKeyboardAndItWritesInTheInterfaceFont) {
    testsupport::ScopedFeatures on({{93, 1}});
    OwnGuild(kHeroId, 0xFF);
    CUIGuildMsgManager* messages = OpenMessages();
    ASSERT_NE(messages, nullptr);
    CUIGuildMessage* page = messages->GetMessagePage();
    // The notice comes first, then the introduction. The second round starts with the keyboard on
    // the other edit, so it also checks that a press moves the focus and does not merely set it
    // once.
    for (int index : {35, 34}) {
        auto* edit = dynamic_cast<CUIControlEditBox*>(page->GetControl(index));
        ASSERT_NE(edit, nullptr);
        MoveMouse(edit->m_X + edit->m_Width / 2, edit->m_Y + edit->m_Height / 2);
        windows->OnMouseMove();
        windows->OnLButtonDown();
        windows->OnLButtonUp();
        // One frame runs after the press and before the edit control is looked at. The control is
        // checked for null first, since both expectations go through it.
        windows->Update(0.02f);
        ASSERT_NE(edit->GetEditControl(), nullptr);
        EXPECT_TRUE(edit->GetEditControl()->IsFocused()) << "edit " << index;
        EXPECT_EQ(edit->GetEditControl()->GetFontIndex(), 2) << "edit " << index;
    }
}

TEST_F(GuildPages, PermissionsRefuseLoudlyOrSilentlyByControl) {
    testsupport::ScopedFeatures on({{93, 1}});
    OwnGuild(kHeroId + 1, 0);  // a plain member
    CUIGuildMsgManager* messages = OpenMessages();
    ASSERT_NE(messages, nullptr);
    CUIGuildMessage* page = messages->GetMessagePage();
    // Drops whatever opening the page may have said, so that the comparison below sees the refusal
    // alone.
    feedback.lines.clear();
    // The master's delete-entry button tells a member why not.
    Click(*messages, page->GetControl(15));
    EXPECT_EQ(Lines(), std::vector<std::string>{Txt(1903112)});
    // The notice buttons and the class combo ignore a member without a word.
    feedback.lines.clear();
    page->SetEditText(35, "new");
    Click(*messages, page->GetControl(12));
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Sent(0x2116).empty());
    const CUIControlBase* combo = page->GetControl(16);
    MoveMouse(combo->m_X + 4, combo->m_Y + 4);
    messages->OnMouseMove();
    // False means that the press was not taken: for a member the combo behaves as if it were not
    // under the mouse. The point four pixels in from the corner lies on the combo, so a miss is
    // not the reason.
    EXPECT_FALSE(messages->OnLButtonDown());
}

TEST_F(GuildPages, BoardEntryChecksAndServerClassesOutsideTheNames) {
    struct Case {
        const char* level;
        int32_t classIndex;
        const char* rank;
        bool levelOk, classOk, rankOk;
    };
    // The first two rows sit on the accepted limits: levels 1 to 99, class indices 0 to 10, ranks
    // 1 to 10. The others step just past them, 0 and 100, -1 and 11, 0 and 11, and add a class far
    // outside, a level with a letter in it and an empty rank.
    const Case cases[] = {{"1", 0, "1", true, true, true},
                          {"99", 10, "10", true, true, true},
                          {"0", 11, "11", false, false, false},
                          {"100", -1, "0", false, false, false},
                          {"1a", 18, "", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        feedback.lines.clear();
        EXPECT_EQ(CUIGuildMsgManager::ValidateEntryLevel(c.level), c.levelOk);
        EXPECT_EQ(CUIGuildMsgManager::ValidateClassIndex(c.classIndex), c.classOk);
        EXPECT_EQ(CUIGuildMsgManager::ValidateRankNumber(c.rank), c.rankOk);
        // Each check reports its own refusal, so the expected lines follow the order of the calls
        // above: level, class, rank. The row "100", -1, "0" gives 1903105, 1903107 and 1903106,
        // and an accepted row gives none.
        std::vector<std::string> said;
        if (!c.levelOk) said.push_back(Txt(1903105));
        if (!c.classOk) said.push_back(Txt(1903107));
        if (!c.rankOk) said.push_back(Txt(1903106));
        EXPECT_EQ(Lines(), said);
    }

    // A board reply whose class lies outside the 18 names shows an empty class cell.
    testsupport::ScopedFeatures on({{93, 1}});
    OwnGuild(kHeroId, 0xFF);
    CUIGuildMsgManager* messages = OpenMessages();
    ASSERT_NE(messages, nullptr);
    ByteWriter body;
    // The body opens with a zero byte and the number of entries, 2, and the loop then appends two
    // entries of kSize bytes each.
    body.U8(0).U8(2);
    for (int32_t category : {1, 0x7FFFFFFF}) {
        // Builds the entry on zeros, so the name written at byte 4 is ended by the bytes behind
        // it. Byte 25 holds 30, and the four bytes from 26 on hold the class, 1 in the first entry
        // and the largest signed value in the second.
        std::string entry(GuildBoardEntry::kSize, '\0');
        entry.replace(4, 3, "Ann");
        entry[25] = 30;
        ByteWriter c;
        c.I32(category);
        entry.replace(26, 4, c.Str());
        for (char ch : entry) body.U8(static_cast<uint8_t>(ch));
    }
    messages->OnBoardReply(body.Bytes().data(), body.Size());
    auto* list = dynamic_cast<CUIControlListBox*>(messages->GetMessagePage()->GetControl(11));
    ASSERT_NE(list, nullptr);
    // An unknown class costs an entry neither its row nor its value: both rows are there, and the
    // board keeps the raw number. Code that looks up a class name therefore has to check the range
    // itself.
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(messages->GetBoard()[1].category, 0x7FFFFFFF);
}

TEST_F(GuildPages, AllianceInformationIsAskedOncePerGuild) {
    testsupport::ScopedFeatures on({{93, 1}});
    testsupport::ManualClock clock;
    OwnGuild(kHeroId, 0xFF);
    GuildDataManager& guilds = GuildDataManager::Instance();
    CUIGuildMsgManager* messages = OpenMessages();
    ASSERT_NE(messages, nullptr);
    CUIGuildMessage* page = messages->GetMessagePage();
    // Without an alliance: dashes and nothing asked.
    EXPECT_EQ(Text(*page, 41), "-");
    EXPECT_EQ(Text(*page, 42), "0");
    EXPECT_EQ(Text(*page, 43), "-");
    EXPECT_EQ(Text(*page, 40), Txt(90002));
    EXPECT_TRUE(Sent(0x212A).empty());

    // An alliance unknown to the directory: one request, however many frames pass, until the time-out.
    guilds.SetAllianceGuildId(500);
    // Hiding and showing makes the page read the alliance id that was set while it was open.
    page->Hide();
    page->Show();
    // Fifty frames of 16 ms are 0.8 seconds of frame time, but the manual clock does not move. The
    // wait is measured on that clock, so no further request may go out.
    for (int frame = 0; frame < 50; ++frame) messages->Update(0.016f);
    ASSERT_EQ(Sent(0x212A).size(), 1u);
    // 500 is 0x1F4, sent low byte first as F4 01 00 00. The explicit length of 4 is needed, since
    // the string would otherwise end at the first zero byte.
    EXPECT_EQ(Sent(0x212A)[0].body, std::string("\xF4\x01\0\0", 4));
    // The constant is in milliseconds and the clock advances in seconds, hence the division. The
    // extra second puts the time clearly past the limit, and showing the page then sends the
    // second request.
    clock.Advance(CUIGuildMsgManager::kGuildInfoTimeoutMs / 1000.0 + 1);
    page->Show();
    EXPECT_EQ(Sent(0x212A).size(), 2u);

    // The reply fills the record: the page shows it and asks no more.
    GuildDirectoryRecord* record = guilds.GetOrCreateGuild(500);
    record->name = "Bears";
    record->masterName = "Olaf";
    record->memberCount = 12;
    messages->OnGuildInfoReply(500);
    messages->Update(0.016f);
    EXPECT_EQ(Text(*page, 41), "Bears");
    EXPECT_EQ(Text(*page, 42), "12" + Txt(6303));
    EXPECT_EQ(Text(*page, 43), "Olaf");
    EXPECT_EQ(Sent(0x212A).size(), 2u);
}

TEST_F(GuildPages, RankMessageCoolDownCountsFromTheReply) {
    testsupport::ScopedFeatures on({{93, 1}});
    testsupport::ManualClock clock;
    OwnGuild(kHeroId, 0xFF);
    CUIGuildMsgManager* messages = OpenMessages();
    ASSERT_NE(messages, nullptr);
    messages->SwitchPage(CUIGuildMsgManager::kRankMessagePage);
    CUIGuildRankMessage* rank = messages->GetRankMessagePage();
    ASSERT_TRUE(rank->IsUsable());
    ASSERT_EQ(messages->GetCurrentPage(), rank);

    rank->SetEditText(34, "gather");
    rank->SetEditText(35, "1");
    // Edits 35 and 36 hold the two ranks the message is meant for. A rank of 11 is past the limit
    // of 10, so the first click must send nothing; the single request counted below is the one
    // from the second click.
    rank->SetEditText(36, "11");
    Click(*messages, rank->GetControl(8));
    EXPECT_EQ(Lines().back(), Txt(1903106));
    rank->SetEditText(36, "3");
    Click(*messages, rank->GetControl(8));
    auto sent = Sent(0x2117);
    ASSERT_EQ(sent.size(), 1u);
    std::string expected = "gather";
    // The same padded field of 101 bytes as for the notice, followed by the two ranks as one byte
    // each, 103 bytes in all. The ranks go out as the numbers 1 and 3, not as the digits that were
    // typed.
    expected.resize(101, '\0');
    expected += std::string("\x01\x03", 2);
    EXPECT_EQ(sent[0].body, expected);
    EXPECT_EQ(rank->GetEditText(34), "");

    messages->OnRankMessageResult(0);
    // One second after the reply the page shows 4 minutes 59, so the cool-down runs for 300
    // seconds: 300 - 1 = 299 = 4 * 60 + 59. Both Update and Draw run before the text is read.
    clock.Advance(1.0);
    messages->Update(1.0f);
    messages->Draw();
    EXPECT_EQ(Text(*rank, 37), "00 : 04 : 59");
}

TEST_F(GuildPages, HelpPageListsItsTextsAndNeedsAGuildForTheManagerButton) {
    testsupport::ScopedFeatures off({{93, 0}});
    BuildWindows();
    CGuildWindowMgr2* window = CGuildWindowMgr2::Find();
    ASSERT_NE(window, nullptr);
    windows->OpenWindowById(CGuildWindowMgr2::kWindowId, 0);
    window->ShowPage(CGuildWindowMgr2::kHelpPage);
    CGuildHelp_2* help = window->GetHelpPage();
    ASSERT_EQ(window->GetCurrentPage(), help);
    auto* list = dynamic_cast<CUIControlListBox*>(help->GetControl(CGuildHelp_2::kHelpList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetRowCount(), CGuildHelp_2::kTextCount);
    EXPECT_EQ(std::string(list->GetRowText(0)), Txt(70000));
    EXPECT_FALSE(help->GetControl(6)->m_Enabled);
    OwnGuild(kHeroId, 0xFF);
    // The button's state is worked out when the page is shown, so joining a guild behind an open
    // page needs another Show before the button can be used.
    help->Show();
    EXPECT_TRUE(help->GetControl(6)->m_Enabled);
    Click(*window, help->GetControl(6));
    EXPECT_EQ(window->GetCurrentPage(), reinterpret_cast<CUIBase*>(window->GetGuildManager()));

    // The first layout is too short to have the control 6 used above, the second has one more than
    // that needs. Both must be refused, so a surplus control counts as a broken layout just like a
    // missing one. The file is written before the page is built, because CanOpen reports on what
    // the constructor loaded.
    for (int controls : {6, 8}) {
        env.dir.Write("bitmaps/interface4/UI/Guild_Help_Z.ui",
                      fixtures::WriteUiLayout(testsupport::GuildHelpLayout(controls)));
        CGuildHelp_2 broken(nullptr);
        EXPECT_FALSE(broken.CanOpen());
    }
}

TEST_F(GuildPages, SlotBoxesSetTheirTextsAndPickTheButtonImageByTheMouse) {
    CGuildMasterBox master;
    ASSERT_TRUE(master.CanOpen());
    master.SetFirstText("Ann", 0xFF00FF00);
    auto* first = dynamic_cast<CUIControlTextBox*>(master.GetControl(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetText(), "Ann");
    EXPECT_EQ(first->m_Colour, 0xFF00FF00u);
    // The second flag matters only while the first is true: with both set the state is 2, with the
    // second alone it is 0. The last check of this test reaches state 1 from the mouse position,
    // with the mouse on the button and no press.
    EXPECT_EQ(GuildSlotBoxImageState(true, false), 1);
    EXPECT_EQ(GuildSlotBoxImageState(true, true), 2);
    EXPECT_EQ(GuildSlotBoxImageState(false, true), 0);
    // The member box's control 0 is its selection frame, not a text: the first text has nowhere to go.
    CGuildMemberBox member;
    ASSERT_TRUE(member.CanOpen());
    member.SetFirstText("Bo", 0xFF00FF00);
    const CUIControlBase* button = member.GetControl(CGuildMemberBox::kStateButton);
    MoveMouse(button->m_X + 2, button->m_Y + 2);
    EXPECT_EQ(CGuildMemberBox::CurrentImageState(button), 1);
}

// A 0x1C21 / 0x1C22 entry as the server writes it.
std::vector<uint8_t> WarEntry(int32_t guild, size_t size, uint8_t count, uint32_t seconds) {
    // The size picks the layout. The guild id fills bytes 0 to 3 in both; an entry of 77 bytes has
    // the count at 72 and the seconds at 73 to 76, one of 83 bytes has them at 78 and at 79 to 82.
    // The seconds are thus the last four bytes either way, and another size would not fit these
    // offsets.
    std::vector<uint8_t> e(size, 0);
    ByteWriter id;
    id.I32(guild);
    std::copy(id.Bytes().begin(), id.Bytes().end(), e.begin());
    e[size == 77 ? 72 : 78] = count;  // list extra A / the count byte of the days cell
    ByteWriter s;
    s.U32(seconds);
    std::copy(s.Bytes().begin(), s.Bytes().end(), e.begin() + (size == 77 ? 73 : 79));
    return e;
}

// A guild list of several pages refills the NPC's guild list once, when its last page has arrived.
TEST_F(GuildPages, WarNpcRefillsItsGuildListOnTheLastPageOnly) {
    BuildWindows();
    CUIGuildWarNpcMgr* npc = CUIGuildWarNpcMgr::Find();
    ASSERT_NE(npc, nullptr);
    // The link comes through the hook that the guild wiring installs, the way the message readers
    // get it. An unset hook gives null here and stops the test at the next line.
    GuildLink* link = GetSocialMessageHooks().guild ? GetSocialMessageHooks().guild() : nullptr;
    ASSERT_NE(link, nullptr);
    const auto entry = [](uint32_t id, const char* name) {
        GuildDirectoryEntry e;
        e.guildId = id;
        // The id is also written into the raw bytes, low byte first, so 500 becomes F4 01 00 00,
        // and the name follows from byte 4. The field and the bytes have to agree.
        for (int i = 0; i < 4; ++i) e.bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(id >> (8 * i));
        for (size_t i = 0; name[i]; ++i) e.bytes[4 + i] = static_cast<uint8_t>(name[i]);
        return e;
    };
    // The order of these cases matters, because they run against the same link. Page 1 of 2 leaves
    // the list empty, page 2 of 2 shows the guilds of both pages, and the single page after them
    // starts a new list, so its one guild replaces the two and does not make three.
    const struct {
        uint8_t page, lastPage;
        std::vector<GuildDirectoryEntry> entries;
        int rows;
    } pages[] = {
        {1, 2, {entry(500, "Bears")}, 0},
        {2, 2, {entry(501, "Wolves")}, 2},
        {1, 1, {entry(502, "Owls")}, 1},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(testing::Message() << int(p.page) << " of " << int(p.lastPage));
        link->SetGuildList(p.page, p.lastPage, p.entries);
        EXPECT_EQ(npc->GetGuildsPage()->GetRowCount(), p.rows);
    }
}

TEST_F(GuildPages, WarNpcListsGuildsAndWarSituations) {
    testsupport::ScopedFeatures features({{47, 0}, {86, 1}});
    BuildWindows();
    CUIGuildWarNpcMgr* npc = CUIGuildWarNpcMgr::Find();
    ASSERT_NE(npc, nullptr);
    // Without a guild: result 102 and no request.
    windows->OpenWindowById(CUIGuildWarNpcMgr::kWindowId, 0);
    EXPECT_TRUE(Sent(0x1C20).empty());

    OwnGuild(kHeroId, 0xFF);
    GuildDataManager& guilds = GuildDataManager::Instance();
    // The own guild accepts war and alliance and the other refuses both, so the red cells in
    // columns 5 and 6 of the second row can only come from the refusals.
    for (auto [id, name, war, alliance] : {std::tuple{int32_t(kHeroId), "Lions", true, true},
                                           std::tuple{int32_t(500), "Bears", false, false}}) {
        GuildDirectoryRecord* r = guilds.GetOrCreateGuild(id);
        r->name = name;
        r->memberCount = 3;
        r->inGuildList = true;
        r->acceptsWar = war;
        r->acceptsAlliance = alliance;
    }
    // The dialog was opened before there was a guild and asked for nothing. Showing it again
    // repeats the check, which now passes, and sends the one request.
    npc->Hide();
    npc->Show();
    EXPECT_EQ(Sent(0x1C20).size(), 1u);
    npc->OnGuildList();
    CUIGuildWarNpcPage* list = npc->GetGuildsPage();
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(list->RowColours(0)[0], 0xFFFFFF00u);  // the own guild
    EXPECT_EQ(list->RowTexts(0)[0], "Lions (3)");
    EXPECT_EQ(list->RowTexts(1)[5], Txt(60066));
    EXPECT_EQ(list->RowColours(1)[5], 0xFFFF0000u);
    EXPECT_EQ(list->RowColours(1)[6], 0xFFFF0000u);

    // Refusals: seconds 0 read as day 1 and 00:00:00; the situation drops guilds it does not know.
    Click(*npc, list->GetControl(3));
    EXPECT_EQ(npc->GetCurrentPage()->GetId(), CUIGuildWarNpc_RejectPage::kWindowId);
    EXPECT_EQ(Sent(0x1C21).back().body, std::string(1, '\0'));
    // The days cell reads "count ( day )". The day is the number of full days in the seconds plus
    // one: 0 seconds give day 1, and the 86400 seconds in the next reply give 86400 / 86400 + 1 =
    // 2.
    npc->OnWarInfo(0, {WarEntry(500, 77, 2, 0)});
    EXPECT_EQ(npc->GetCurrentPage()->RowTexts(0)[4], "2 ( 1 )");
    EXPECT_EQ(npc->GetCurrentPage()->RowTexts(0)[6], "00:00:00");
    npc->OnWarExtra(0, {WarEntry(500, 83, 1, 86400), WarEntry(999, 83, 1, 0)});
    CUIGuildWarNpcPage* situation = npc->GetPage(CUIGuildWarNpc_SituationPage::kWindowId);
    ASSERT_EQ(situation->GetRowCount(), 1);
    EXPECT_EQ(situation->RowTexts(0)[3], "1 ( 2 )");
    EXPECT_NE(situation->RowColours(0)[0], 0xFFFF8000u);
    // A guild at war with the own guild is named in orange.
    guilds.AddWarPair(int32_t(kHeroId), 0, 500, 0);
    // The reply is delivered again because a row's colour is decided when the rows are filled.
    // Adding the war pair alone would leave the old colour in place.
    npc->OnWarExtra(0, {WarEntry(500, 83, 1, 86400)});
    EXPECT_EQ(situation->RowColours(0)[0], 0xFFFF8000u);
    // The war pair sits in the shared guild data, so it is removed before the dialog checks that
    // follow.
    guilds.ResetWarData();
    // With switch 47 off the proposal buttons open nothing.
    npc->ShowPage(CUIGuildWarNpc_SituationPage::kWindowId);
    Click(*npc, situation->GetControl(7));
    EXPECT_EQ(npc->GetDialog(CUIGuildWarNpcMgr::kProposal), nullptr);
    // Declaring war on the selected guild opens its dialog.
    npc->OpenWarDeclaration(500);
    ASSERT_NE(npc->GetDialog(CUIGuildWarNpcMgr::kWarDeclaration), nullptr);
    EXPECT_EQ(npc->GetTargetGuild(), 500);
    npc->Hide();
    // Hiding the window must take its open dialog along, or the declaration would stay behind
    // without the window it belongs to.
    EXPECT_EQ(npc->GetDialog(CUIGuildWarNpcMgr::kWarDeclaration), nullptr);
}

}  // namespace guildmessagepagestest
