/*
 * Drives the friend, block, search and one-to-one talk windows the way a player would, with clicks
 * and typed text, while a scripted server records the requests and supplies the replies. A typical
 * step takes Mark(), acts on a window, reads the new messages with SentSince and compares id and
 * body byte by byte; Deliver then plays the server's answer, and the test looks at the rows, the
 * conversation lines or the last chat line. Talk windows and dialogs act on typed or clicked input
 * when Update runs, so an Update stands between the input and the check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "InteractionWiringReset.h"
#include "entity/CPlayer.h"
#include "fixtures/SocialMessageBuilders.h"
#include "fixtures/UiLayoutWriter.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "shell/CompositionRoot.h"
#include "support/ChatLayouts.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SocialLayouts.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/EditControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/ScriptedServerWorld.h"
#include "windows/chat/CChatWindow.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CPartyData.h"
#include "windows/chat/CPlayerFindMgr.h"
#include "windows/chat/CUIOneToOneChatMgr.h"
#include "windows/hud/CPlayerFloatMenu.h"
#include "windows/hud/CUIMiniMapSub.h"

namespace socialtest {
namespace {

// Null stands for two cases, no control at that index and a control that is no edit box, because
// dynamic_cast of a null pointer is null as well.
EditControlClass* TalkEditOf(CUIBase* talk, int index) {
    auto* box = dynamic_cast<CUIControlEditBox*>(talk->GetControl(index));
    return box ? box->GetEditControl() : nullptr;
}
// The message box's text and Enter, as the player types them.
void TypeMessage(CUIOneToOneChatWindow* talk, const std::string& text) {
    // Key 13 is Enter and must follow SetText, since it submits what the box holds at that moment.
    // Without the edit box nothing is typed, and the failure only shows in the test's later
    // expectations.
    if (EditControlClass* edit = TalkEditOf(talk, CUIOneToOneChatWindow::kMessageEdit)) {
        edit->SetText(text);
        edit->OnKey(13);
    }
}
// Sets the text and presses no Enter: the name goes out only with the next TypeMessage.
void TypePartnerName(CUIOneToOneChatWindow* talk, const std::string& name) {
    if (EditControlClass* edit = TalkEditOf(talk, CUIOneToOneChatWindow::kNameEdit)) edit->SetText(name);
}

using fixtures::BlockFields;
using fixtures::FriendFields;
using fixtures::SearchFields;
using testsupport::FakeMessage;
using Talk = CUIOneToOneChatWindow;

using interactiontest::kMe;
using interactiontest::kPlayerType;
constexpr uint32_t kAnn = 5, kBob = 6;

// Takes the bytes low to high by shifting, so the result does not depend on the host's byte order:
// 300 is 0x12C and gives 2C 01 00 00.
std::string Le32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}
std::string B(int v) {
    return std::string(1, static_cast<char>(v));
}
// Field("Ann", 21) is three letters and 18 zero bytes. Comparing the whole field therefore also
// checks that the client clears the bytes behind the name. Text longer than the field is cut, with
// no zero at its end.
std::string Field(const std::string& text, size_t size) {
    std::string field = text;
    field.resize(size, '\0');
    return field;
}

// The local player "Me" in a flat world with feature 8 (the player finder), the program's window classes
// on the sample's social layouts, texts "T<id>" (6108 reads "Ranger") and the real dispatcher connected to
// a scripted server that records what the client sends.
class SocialWorld : public interactiontest::ScriptedServerWorld {
protected:
    // Order matters here: the layouts are written before InstallWindows, and finder and talks are
    // looked up after it. A failed ASSERT in SetUp makes gtest skip the test body, so the tests
    // can use both pointers without checking them.
    void SetUp() override {
        EditFixture::SetUp();
        testsupport::WriteSocialLayouts(env.dir.Path());
        env.dir.Write("bitmaps/interface4/UI/Chatting_common.ui",
                      fixtures::WriteUiLayout(testsupport::ChatCommonLayout()));
        // The ids the expectations below read as "T<id>". A test that expects another text needs
        // its id added here.
        SetUpWorld({1626, 2323, 6118, 7802,  7805,  7811,  7814,  7815,  7818,  7820,  7821,  7822,
                    7823, 7826, 7830, 61000, 61001, 61002, 61004, 61005, 61008, 61013, 61014, 61015});
        InstallWindows();
        finder = CPlayerFindMgr::Find();
        talks = CUIOneToOneChatMgr::Find();
        ASSERT_NE(finder, nullptr);
        ASSERT_NE(talks, nullptr);

        ASSERT_TRUE(ConnectToServer());
    }

    // What the client sent since the mark, of the ids of this test (the chain's own steps left out).
    std::vector<FakeMessage> SentSince(size_t from, size_t wait = 0) {
        // Messages outside these three inclusive id ranges are dropped. A test about a new id has
        // to widen the ranges first; otherwise an expectation that nothing was sent would hold
        // whatever the client did. The callers pass as wait the number of messages they expect.
        std::vector<FakeMessage> out;
        for (const FakeMessage& m : testsupport::SentSinceSync(server, from, wait))
            if ((m.id >= 0x1001 && m.id <= 0x100C) || (m.id >= 0x1701 && m.id <= 0x1715) ||
                (m.id >= 0x1F16 && m.id <= 0x1F1A))
                out.push_back(m);
        return out;
    }
    // Reads the rows as shown, so the result follows the current sort order. at() throws for a
    // column the row lacks, which gtest reports as a failure.
    std::vector<std::string> Column(const CPlayerFindPage& page, size_t column) const {
        std::vector<std::string> out;
        for (const auto& row : page.GetShownRows()) out.push_back(row.at(column));
        return out;
    }
    // Presses at the control's centre, after a move so that the window handles the new pointer
    // position before the button goes down. The ASSERT leaves only this helper; the calling test
    // runs on with the failure recorded.
    void ClickOn(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        window.OnMouseMove();
        window.OnLButtonDown();
        window.OnLButtonUp();
    }
    // A click on a row of a page's list box, as the player picks it.
    void ClickRow(CPlayerFindPage& page, int listControl, int row) {
        // Unlike SelectRow, this goes through the page's mouse handlers and so also covers finding
        // the row under the pointer. The row is counted in the list box's cells from 0.
        auto* list = dynamic_cast<CUIControlListBox*>(page.GetControl(listControl));
        ASSERT_NE(list, nullptr);
        const CUIControlBase* cell = list->GetCell(row);
        ASSERT_NE(cell, nullptr);
        MoveMouse(cell->m_X + cell->m_Width / 2, cell->m_Y + cell->m_Height / 2);
        page.OnMouseMove();
        page.OnLButtonDown();
        page.OnLButtonUp();
    }
    void SetEdit(CUIBase& window, int control, const std::string& text) {
        auto* box = dynamic_cast<CUIControlEditBox*>(window.GetControl(control));
        ASSERT_TRUE(box && box->GetEditControl());
        box->GetEditControl()->SetText(text);
    }
    // Announces exactly as many friends as it carries. Tests that need the two to disagree, such
    // as 200 announced for one record, build the body themselves.
    void FriendList(const std::vector<FriendFields>& friends) {
        Deliver(0x1001, fixtures::FriendListBody(0, static_cast<uint8_t>(friends.size()), friends));
    }

    // As a member it is set before SetUp runs and lasts until the fixture is destroyed, so the
    // feature is already on while the windows are installed.
    testsupport::ScopedFeatures features{{{8, 1}}};
    CPlayerFindMgr* finder = nullptr;
    CUIOneToOneChatMgr* talks = nullptr;
};

TEST_F(SocialWorld, TheFriendListIsTheServersCopyCappedAtEighty) {
    CFriendList& friends = finder->Friends();
    // The record's fourth value is the level, shown in column 0, and the fifth tells whether the
    // friend is online: Ann's 1 reads T7814 in column 4 and Bob's 0 reads T7815.
    FriendList({{kAnn, kPlayerType, "Ann", 10, 1, 0, 0}, {kBob, kPlayerType, "Bob", 9, 0, 0, 0}});
    EXPECT_EQ(Column(friends, 1), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(Column(friends, 4), (std::vector<std::string>{"T7814", "T7815"}));
    EXPECT_EQ(Column(friends, 3), (std::vector<std::string>{"T6118", "T6118"})) << "no place name";
    // Level sorts by number, ascending first, then descending.
    ClickOn(friends, CFriendList::kFirstSort);
    // Levels 9 and 10 are chosen on purpose: sorted as text, "10" would come before "9".
    EXPECT_EQ(Column(friends, 0), (std::vector<std::string>{"9", "10"}));
    ClickOn(friends, CFriendList::kFirstSort);
    EXPECT_EQ(Column(friends, 0), (std::vector<std::string>{"10", "9"}));

    // Add and remove replies; the others keep their order.
    Deliver(0x1002, fixtures::FriendAddedBody(0, {9, kPlayerType, "Cid", 3, 1, 0, 0}));
    EXPECT_EQ(LastLine(), "CidT7818");
    // The reply carries only a result and an id, yet the line printed names Ann. The name has to
    // be taken from the list before her row is dropped.
    Deliver(0x1005, fixtures::ResultIdBody(0, kAnn));
    EXPECT_EQ(Column(friends, 1), (std::vector<std::string>{"Bob", "Cid"}));
    EXPECT_EQ(LastLine(), "AnnT7821");
    // -1 means no row is selected.
    EXPECT_EQ(friends.GetSelectedRow(), -1);

    // A count past 80 reads 80 rows; an 81st add is refused with 7805.
    Deliver(0x1001, fixtures::FriendListBody(0, 200, {{kAnn, kPlayerType, "Ann", 10, 1, 0, 0}}));
    EXPECT_EQ(friends.GetFriends().size(), CFriendList::kMaxFriends);
    // The first add came as 0x1002 and this one as 0x1003, with the same kind of record in both.
    // The server reports success (0), and still the full list refuses the row.
    Deliver(0x1003, fixtures::FriendAddedBody(0, {9, kPlayerType, "Cid", 3, 1, 0, 0}));
    EXPECT_EQ(LastLine(), "T7805");
    EXPECT_EQ(friends.GetFriends().size(), CFriendList::kMaxFriends);
}

TEST_F(SocialWorld, FriendPageActionsNeedASelectedOnlineFriend) {
    CFriendList& friends = finder->Friends();
    FriendList({{kAnn, kPlayerType, "Ann", 10, 1, 0, 0}, {kBob, kPlayerType, "Bob", 9, 0, 0, 0}});
    // One mark covers all the steps up to the SentSince below. Finding exactly two messages there
    // also proves that the refused clicks and the opened talk window sent nothing.
    size_t from = Mark();
    ClickOn(friends, CFriendList::kRemove);
    EXPECT_EQ(LastLine(), "T1626");
    EXPECT_EQ(sound->voices.back(), "SystemVoice\\sys_voice09.wav");
    // Unsorted rows keep the server's order, so row 1 is Bob, who is offline.
    ClickRow(friends, CFriendList::kList, 1);
    EXPECT_EQ(friends.GetSelectedRow(), 1);
    ClickOn(friends, CFriendList::kTalk);
    EXPECT_EQ(LastLine(), "T7802") << "offline";
    EXPECT_TRUE(talks->GetConversations().empty());
    ClickRow(friends, CFriendList::kList, 0);
    ClickOn(friends, CFriendList::kInvite);
    // Opens the window with Ann's name filled in. No request leaves yet, as no line has been
    // typed.
    ClickOn(friends, CFriendList::kTalk);
    ASSERT_EQ(talks->GetConversations().size(), 1u);
    EXPECT_EQ(talks->GetConversations().back()->GetPartnerName(), "Ann");
    // Removing needs a selected friend but not an online one: Bob is offline and his 0x1005 goes
    // out all the same.
    friends.SelectRow(1);
    ClickOn(friends, CFriendList::kRemove);
    auto sent = SentSince(from, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].id, 0x170C);
    EXPECT_EQ(sent[0].body, Le32(kMe) + Field("Ann", 21));
    EXPECT_EQ(sent[1].id, 0x1005);
    EXPECT_EQ(sent[1].body, Le32(kBob));

    // Add by name through the dialog; the player menu's entry adds by id.
    from = Mark();
    ClickOn(friends, CFriendList::kAdd);
    CUIChildDlg* dialog = finder->GetNameDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->SetEditText("Dora");
    ASSERT_NE(dialog->GetEditBox(), nullptr);
    // Enter confirms the name. After the Update that follows, the finder holds no dialog any more,
    // so the dialog pointer must not be used past that point.
    dialog->GetEditBox()->OnKey(13);
    friends.Update(0.0f);
    EXPECT_EQ(finder->GetNameDialog(), nullptr);
    CPlayerFloatMenu::Hooks().addFriend(kBob);
    sent = SentSince(from, 2);
    ASSERT_EQ(sent.size(), 2u);
    // The two ways of adding use different ids and bodies: 0x1002 with a 21-byte name from the
    // dialog, 0x1003 with the 4-byte player id from the menu.
    EXPECT_EQ(sent[0].id, 0x1002);
    EXPECT_EQ(sent[0].body, Field("Dora", 21));
    EXPECT_EQ(sent[1].id, 0x1003);
    EXPECT_EQ(sent[1].body, Le32(kBob));
}

TEST_F(SocialWorld, BlockedSendersAreKnownToTheChatAndTheListIsCappedAtFifty) {
    CInterception& blocks = finder->Blocks();
    Deliver(0xD10D, fixtures::BlockListBody(0, 2, {{kAnn, "Ann", "loud"}, {kBob, "Bob", ""}}));
    // The chat asks about blocked senders through this hook. It must lead to the same object as
    // finder, or the chat would look at another list than the block page shows.
    PlayerFinderLink* link = GetSocialMessageHooks().playerFinder();
    ASSERT_EQ(link, finder);
    EXPECT_TRUE(link->IsBlocked(kAnn));
    EXPECT_FALSE(link->IsBlocked(9));
    EXPECT_FALSE(link->IsBlocked(0)) << "a whisper's sender id";
    Deliver(0x1008, fixtures::ResultIdBody(0, kAnn));
    EXPECT_FALSE(link->IsBlocked(kAnn));
    EXPECT_EQ(LastLine(), "AnnT7826");

    // The memo goes out and shows at once.
    blocks.SelectRow(0);
    size_t from = Mark();
    ClickOn(blocks, CInterception::kMemo);
    ASSERT_NE(finder->GetMemoDialog(), nullptr);
    finder->GetMemoDialog()->SetEditText("spams trade");
    ASSERT_NE(finder->GetMemoDialog()->GetEditBox(), nullptr);
    finder->GetMemoDialog()->GetEditBox()->OnKey(13);
    blocks.Update(0.0f);
    auto sent = SentSince(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1009);
    EXPECT_EQ(sent[0].body, Le32(kBob) + Field("spams trade", 41));
    // No reply is delivered between the request and this check, so the memo shown is the client's
    // own change.
    EXPECT_EQ(Column(blocks, 1), std::vector<std::string>{"spams trade"});

    // Sixty announced, fifty kept; the 51st add is refused with 7811.
    std::vector<BlockFields> many;
    // Ids 100 to 149 leave out Ann's 5. That lets the last check tell a refused add from an entry
    // that was in the list already.
    for (uint32_t i = 0; i < 50; ++i) many.push_back({100 + i, "X", ""});
    Deliver(0xD10D, fixtures::BlockListBody(0, 60, many));
    EXPECT_EQ(blocks.GetBlocks().size(), CInterception::kMaxBlocks);
    Deliver(0x1006, fixtures::BlockAddedBody(0, {kAnn, "Ann", ""}));
    EXPECT_EQ(LastLine(), "T7811");
    EXPECT_FALSE(link->IsBlocked(kAnn));
}

TEST_F(SocialWorld, SearchSendsTheRecordAndShowsAtMostFiftyResults) {
    CPlayerFind& search = finder->Search();
    // The class name is matched without regard to case. Unknown and empty names both give -1.
    const struct {
        const char* text;
        int32_t code;
    } classes[] = {{"Ranger", 5}, {"rANGER", 5}, {"Nobody", -1}, {"", -1}};
    for (const auto& c : classes) EXPECT_EQ(CPlayerFind::ClassCodeOf(c.text), c.code) << c.text;

    size_t from = Mark();
    SetEdit(search, CPlayerFind::kNameEdit, "Ann");
    SetEdit(search, CPlayerFind::kClassEdit, "ranger");
    SetEdit(search, CPlayerFind::kThirdEdit, "north");
    ClickOn(search, CPlayerFind::kSearch);
    auto sent = SentSince(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x100C);
    // The record is 21 + 4 + 31 = 56 bytes. The class leaves as its number, "ranger" as 5, not as
    // the text typed.
    EXPECT_EQ(sent[0].body, Field("Ann", 21) + Le32(5) + Field("north", 31));

    Deliver(0x100C, fixtures::SearchResultsBody(0, 0, std::vector<SearchFields>{}));
    EXPECT_EQ(LastLine(), "T2323");
    EXPECT_EQ(sound->voices.back(), "SystemVoice\\sys_voice06.wav");
    Deliver(0x100C, fixtures::SearchResultsBody(
                        0, 2, {{kMe, kPlayerType, "Me", 0, 0}, {kAnn, kPlayerType, "Ann", 0, 0}}));
    EXPECT_EQ(Column(search, 0), (std::vector<std::string>{"Me", "Ann"}));
    // 255 results are announced and 50 records carried; the page must stop at its own cap.
    Deliver(0x100C, fixtures::SearchResultsBody(0, 255, std::vector<SearchFields>(50)));
    EXPECT_EQ(search.GetResults().size(), CPlayerFind::kMaxResults);
    // A new result replaces the one before it, so the 50 blank rows have to give way to Me and Ann
    // before rows 0 and 1 are picked below.
    Deliver(0x100C, fixtures::SearchResultsBody(
                        0, 2, {{kMe, kPlayerType, "Me", 0, 0}, {kAnn, kPlayerType, "Ann", 0, 0}}));

    // Oneself: 7830 and nothing sent; another: the friend request by id.
    from = Mark();
    search.SelectRow(0);
    ClickOn(search, CPlayerFind::kAddFriend);
    EXPECT_EQ(LastLine(), "T7830");
    search.SelectRow(1);
    ClickOn(search, CPlayerFind::kBlock);
    sent = SentSince(from, 1);
    // The single message belongs to the block button on Ann's row; the friend button on one's own
    // row left nothing behind.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1007);
    EXPECT_EQ(sent[0].body, Le32(kAnn));
}

// The whisper buttons hand the name to the chat windows' whisper (the switch of the input line to kind 5
// is seen end to end).
TEST_F(SocialWorld, TheWhisperButtonsOfTheFriendAndSearchPagesWhisperToTheSelectedPlayer) {
    CChatWindows* chats = CChatWindows::GetInstance();
    ASSERT_NE(chats, nullptr);
    FriendList({{kAnn, kPlayerType, "Ann", 10, 1, 0, 0}});
    Deliver(0x100C, fixtures::SearchResultsBody(
                        0, 2, {{kMe, kPlayerType, "Me", 0, 0}, {kBob, kPlayerType, "Bob", 0, 0}}));
    // Only while a chat input line is in use; the main chat window's line is the one shown at start.
    finder->Friends().SelectRow(0);
    ClickOn(finder->Friends(), CFriendList::kWhisper);
    // The main chat window has not been shown yet, so the click on Ann's row must leave the
    // whisper name empty.
    EXPECT_EQ(chats->m_WhisperName, "");
    CChatWindow* main = CChatWindow::Find();
    ASSERT_NE(main, nullptr);
    main->Show();
    const struct {
        CPlayerFindPage* page;
        int button;
        int row;
        const char* name;  // empty: nothing changes
    } cases[] = {{&finder->Search(), CPlayerFind::kWhisper, 0, ""},
                 {&finder->Friends(), CFriendList::kWhisper, 0, "Ann"},
                 {&finder->Search(), CPlayerFind::kWhisper, 1, "Bob"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the name before each case keeps a name from the case before from passing as
        // this one's result. It also makes "" the right expectation where the click is refused.
        chats->SetWhisperName("");
        c.page->SelectRow(c.row);
        ClickOn(*c.page, c.button);
        EXPECT_EQ(chats->m_WhisperName, c.name);
        if (!*c.name) {
            EXPECT_EQ(LastLine(), "T7830") << "oneself is refused";
        } else {
            EXPECT_EQ(main->GetChatKind(), 5);
            // Back to kind 0, so that the 5 seen in the next case comes from its own click.
            main->SetChatKind(0);
        }
    }
}

TEST_F(SocialWorld, AConversationAsksByNameAndCarriesLinesUntilThePartnerLeaves) {
    // Id 0 and no name open an empty window: the partner is unknown until the player types a name.
    Talk* talk = talks->OpenConversation(0, nullptr);
    ASSERT_NE(talk, nullptr);
    size_t from = Mark();
    // One's own name sends nothing; the partner's name sends the request with the first line pending.
    TypePartnerName(talk, "Me");
    TypeMessage(talk, "hello");
    talks->Update(0.0f);
    EXPECT_TRUE(SentSince(from).empty());
    TypePartnerName(talk, "Ann");
    TypeMessage(talk, "hello");
    talks->Update(0.0f);
    auto sent = SentSince(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1F16);
    // The request holds only the name. The typed line stays in the window until the server
    // accepts, and leaves as 0x1F19 further down.
    EXPECT_EQ(sent[0].body, Field("Ann", 21));
    EXPECT_TRUE(talk->IsRequestPending());
    EXPECT_EQ(talk->GetLines().back(), "T61013");
    // Closing while the request is pending keeps the window.
    ClickOn(*talk, Talk::kClose);
    talks->Update(0.0f);
    EXPECT_EQ(talks->GetConversations().size(), 1u);
    EXPECT_EQ(talk->GetLines().back(), "T61015");

    // Accepted: connected, and the first line goes out.
    from = Mark();
    // The server answers under the request's own id. It adds the partner's id, which the client
    // did not have when it asked by name.
    Deliver(0x1F16, fixtures::TalkRequestResultBody(0, kAnn, "Ann"));
    EXPECT_TRUE(talk->IsConnected());
    sent = SentSince(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1F19);
    // The 5 after the id is the length of "hello"; that it equals Ann's id is chance. The text
    // follows without a closing zero.
    EXPECT_EQ(sent[0].body, Le32(kAnn) + B(5) + B(0) + "hello");
    Deliver(0x1F19, fixtures::TalkLineBody(kAnn, "Ann", "hi there"));
    // Bob has no conversation here, so his line must not land in Ann's window.
    Deliver(0x1F19, fixtures::TalkLineBody(kBob, "Bob", "not here"));
    EXPECT_EQ(talk->GetLines().back(), "hi there");

    // The partner leaves: the window stays, and the next line asks again by name.
    Deliver(0x1F1A, fixtures::TalkLeftBody(0, kAnn));
    EXPECT_FALSE(talk->IsConnected());
    EXPECT_EQ(talk->GetPartnerId(), 0u);
    EXPECT_EQ(talk->GetLines().back(), "T61005");
    from = Mark();
    // No name is typed this time. The window has dropped the partner's id but kept the name, which
    // is enough for a new request.
    TypeMessage(talk, "back?");
    talks->Update(0.0f);
    sent = SentSince(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1F16);

    // A request the server leaves unanswered: the second close press removes the window all the same.
    ClickOn(*talk, Talk::kClose);
    talks->Update(0.0f);
    ASSERT_EQ(talks->GetConversations().size(), 1u);
    // The first press is held back because the request is pending, and the second goes through.
    // From here on talk points to a removed window and must not be used.
    ClickOn(*talk, Talk::kClose);
    talks->Update(0.0f);
    EXPECT_TRUE(talks->GetConversations().empty());
}

TEST_F(SocialWorld, IncomingRequestsAreAnsweredInADialogAndCapped) {
    Deliver(0x1F17, fixtures::TalkIncomingBody(kBob, "Bob"));
    ASSERT_EQ(talks->GetConversations().size(), 1u);
    // The list owns the window; this pointer is good only until the refusal below removes it.
    Talk* asked = talks->GetConversations().back().get();
    EXPECT_EQ(asked->GetState(), Talk::kStateIncoming);
    EXPECT_EQ(sound->sounds.back(), "mail_bell.wav");
    // The minimap strip (feature 113) counts the waiting request and its talk button opens the question.
    CUIMiniMapSub* strip = CUIMiniMapSub::Find();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetWaitingTalkCount(), 1);
    EXPECT_EQ(strip->m_TalkBlink, 1);
    EXPECT_EQ(asked->GetMiniMapKey(), 1);
    // The strip's count doubles as the key of the latest waiting conversation: one waits, Bob's
    // key is 1, and opening key 1 raises his question.
    CUIMiniMapSub::Links().openWaitingTalk(strip->GetWaitingTalkCount());
    ASSERT_NE(asked->GetAnswerDialog(), nullptr);
    EXPECT_EQ(strip->m_TalkBlink, 0);
    size_t from = Mark();
    // Stands for a press on Cancel. The answer leaves with the Update after it: a 0 byte for
    // refused, then the id of the player who asked.
    asked->GetAnswerDialog()->SetResult(CUIChildDlg::kCancel);
    talks->Update(0.0f);
    auto sent = SentSince(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1F18);
    EXPECT_EQ(sent[0].body, B(0) + Le32(kBob));
    EXPECT_TRUE(talks->GetConversations().empty()) << "a refusal removes the window";
    EXPECT_EQ(strip->GetWaitingTalkCount(), 0);

    // The player opens five; a sixth is refused, but requests still open windows up to the cap, beyond
    // which the server is answered with a refusal.
    for (int i = 0; i < 5; ++i) ASSERT_NE(talks->OpenConversation(0, "X"), nullptr);
    EXPECT_EQ(talks->OpenConversation(0, "Y"), nullptr);
    EXPECT_EQ(LastLine(), "T61004");
    for (uint32_t id = 200; id < 205; ++id) Deliver(0x1F17, fixtures::TalkIncomingBody(id, "Z"));
    EXPECT_EQ(talks->GetConversations().size(), CUIOneToOneChatMgr::kMaxConversations);
    // Marked only now, so that the one message found is the automatic refusal of player 300, for
    // whom no window opens.
    from = Mark();
    Deliver(0x1F17, fixtures::TalkIncomingBody(300, "Flood"));
    EXPECT_EQ(talks->GetConversations().size(), CUIOneToOneChatMgr::kMaxConversations);
    sent = SentSince(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, B(0) + Le32(300));
}

// Without the minimap strip a waiting request shows as a button that blinks: of every 21 draws, 10 in
// its hover look, in one run, though the mouse is nowhere near it.
TEST_F(SocialWorld, AWaitingConversationsButtonBlinks) {
    // Switches feature 113 off for this test alone, on top of the fixture's own feature settings.
    testsupport::ScopedFeatures noStrip{{{113, 0}}};
    Deliver(0x1F17, fixtures::TalkIncomingBody(kBob, "Bob"));
    ASSERT_EQ(talks->GetConversations().size(), 1u);
    Talk* asked = talks->GetConversations().back().get();
    ASSERT_EQ(asked->GetState(), Talk::kStateIncoming);
    const CUIControlBase* button = asked->GetControl(Talk::kMinimisedButton);
    ASSERT_NE(button, nullptr);
    // 100 pixels past the button's right and bottom edges, so a hover look can only come from the
    // blinking.
    MoveMouse(button->m_X + button->m_Width + 100, button->m_Y + button->m_Height + 100);
    std::string looks;
    // 42 draws are two cycles of 21, so 20 of them are lit wherever in the cycle the drawing
    // starts. At least one run of ten then lies whole inside the record, and a run of eleven would
    // mean the lit draws are not grouped as they should be.
    for (int i = 0; i < 42; ++i) {
        asked->Draw();
        looks += button->m_Hover ? '#' : '.';
    }
    EXPECT_EQ(std::count(looks.begin(), looks.end(), '#'), 20) << looks;
    EXPECT_NE(looks.find(std::string(10, '#')), std::string::npos) << looks;
    EXPECT_EQ(looks.find(std::string(11, '#')), std::string::npos) << looks;
}

TEST_F(SocialWorld, TheMiniMapTalkButtonBringsBackTheLatestWaitingConversation) {
    CUIMiniMapSub* strip = CUIMiniMapSub::Find();
    ASSERT_NE(strip, nullptr);
    Deliver(0x1F17, fixtures::TalkIncomingBody(kAnn, "Ann"));
    Deliver(0x1F17, fixtures::TalkIncomingBody(kBob, "Bob"));
    Talk* ann = talks->FindByPartnerId(kAnn);
    Talk* bob = talks->FindByPartnerId(kBob);
    ASSERT_TRUE(ann && bob);
    EXPECT_EQ(strip->GetWaitingTalkCount(), 2);

    // The count names Bob's request; Ann's, before it, is still unseen, so the button keeps blinking.
    CUIMiniMapSub::Links().openWaitingTalk(strip->GetWaitingTalkCount());
    ASSERT_NE(bob->GetAnswerDialog(), nullptr);
    EXPECT_EQ(ann->GetAnswerDialog(), nullptr);
    EXPECT_EQ(strip->m_TalkBlink, 1);
    bob->GetAnswerDialog()->SetResult(CUIChildDlg::kOk);
    talks->Update(0.0f);
    // Pressing Ok does not connect yet; the checks for that come after the server's own result.
    // Once connected, Bob's key is 0 and he no longer counts as waiting.
    Deliver(0x1F18, fixtures::TalkAnswerResultBody(0, kBob));
    EXPECT_TRUE(bob->IsConnected());
    EXPECT_EQ(bob->GetMiniMapKey(), 0);
    EXPECT_EQ(strip->GetWaitingTalkCount(), 1);

    // A minimised conversation goes to the strip under the next count and comes back with it.
    ClickOn(*bob, Talk::kMinimise);
    EXPECT_TRUE(bob->IsMinimised());
    // Ann still holds key 1, so the minimised window gets 2, and passing the count 2 back restores
    // it.
    EXPECT_EQ(bob->GetMiniMapKey(), 2);
    EXPECT_EQ(strip->GetWaitingTalkCount(), 2);
    CUIMiniMapSub::Links().openWaitingTalk(strip->GetWaitingTalkCount());
    EXPECT_FALSE(bob->IsMinimised());
    EXPECT_EQ(strip->GetWaitingTalkCount(), 1);
    // The end of the list is the top of the windows, so restoring also moves the conversation
    // there.
    EXPECT_EQ(talks->GetConversations().back().get(), bob) << "brought to the top";
}

}  // namespace
}  // namespace socialtest
