/*
 * Plays the party matching windows from both ends, with mouse and key input on one side and
 * scripted server messages on the other, and checks the chat lines, sounds, list rows and requests
 * that result. A typical test opens the window by the minimap button, delivers a 0x1710 answer to
 * fill the list, clicks controls and compares what the client sent since a mark. The mark has to
 * be taken before the step under test, because opening the window sends a search of its own.
 * Paging and band clicks are throttled, so tests let time pass with Settle between them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InteractionWiringReset.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "entity/CPvPModeTimer.h"
#include "fixtures/SocialMessageBuilders.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/PartyMatchingLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlItemListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/EditControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/ScriptedServerWorld.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CPartyData.h"
#include "windows/chat/CUIPartyMatchingMgr.h"
#include "windows/hud/CUIMiniMapSub.h"

namespace partymatchingtest {
namespace {

using fixtures::PartyMatchingFields;
using testsupport::FakeMessage;
using Search = CUIPartyMatchingSystem;
using Mgr = CUIPartyMatchingMgr;

using interactiontest::kMe;
using interactiontest::kPlayerType;
constexpr uint32_t kAnn = 5, kBob = 6;

// One byte of a message body; bits above the low eight are dropped, so wider fields are put
// together from several calls.
std::string B(int v) {
    return std::string(1, static_cast<char>(v));
}

fixtures::PartyMemberFields Member(uint32_t id, const std::string& name) {
    fixtures::PartyMemberFields m;
    m.type = kPlayerType;
    m.id = id;
    m.name = name;
    m.level = 10;
    return m;
}

// The local player "Me" (level 30) in a flat world with feature 129 (party matching), the program's
// window classes on the sample's matching layouts, texts "T<id>" (6108 reads "Ranger") and the real
// dispatcher connected to a scripted server that records what the client sends.
class MatchingWorld : public interactiontest::ScriptedServerWorld {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        // The layouts must be on disk before InstallWindows builds the windows from them.
        testsupport::WritePartyMatchingLayouts(env.dir.Path());
        // The ids of the texts these tests expect to read back as "T<id>".
        SetUpWorld({1020,  1044,  1047,  1048,  1626,  2322,  7008,  7770,  8507,  1059,
                    61037, 61038, 61041, 61047, 61051, 61055, 61056, 61058, 61059, 61060,
                    61065, 61071, 61072, 61073, 61076, 61077, 61080, 61083, 61089, 70329});
        // Level 30 falls in band 2, which is also the default band of ListThree.
        me.GetStats()->m_Level = 30;
        InstallWindows();
        // The message box manager is a single instance; one is made here only if none exists yet,
        // and `boxes` then owns it.
        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
        matching = Mgr::Find();
        ASSERT_NE(matching, nullptr) << "feature 129 builds window 290";
        ASSERT_TRUE(ConnectToServer());
    }

    // The matching and party requests sent since the mark.
    std::vector<FakeMessage> SentSince(size_t from, size_t wait = 0) {
        std::vector<FakeMessage> out;
        // Other traffic is filtered out after the call, so `wait` is applied by SentSinceSync
        // without regard to the id range.
        for (const FakeMessage& m : testsupport::SentSinceSync(server, from, wait))
            if (m.id >= 0x1701 && m.id <= 0x1715) out.push_back(m);
        return out;
    }
    // The band byte is followed by the page as two bytes, low byte first: band 2, page 3 is 02 03
    // 00.
    static std::string SearchBody(int band, int page) { return B(band) + B(page & 0xFF) + B(page >> 8); }
    // The minimap's party matching button as the program installs it.
    void PressMiniMapButton() {
        MiniMapSubLinks& links = CUIMiniMapSub::Links();
        ASSERT_TRUE(links.partyMatchingClick && links.partyMatchingUnavailable);
        // The click handler is given the answer of the unavailable check, as two separate links.
        // The button is a toggle: it opens the window when shut and closes it when open.
        links.partyMatchingClick(links.partyMatchingUnavailable());
    }
    void Open() {
        // Because the button toggles, Open must be called with the window shut; a second call
        // would close it and fail the check.
        PressMiniMapButton();
        ASSERT_TRUE(windows->IsWindowOpen(Mgr::kWindowId));
    }
    void Click(CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        // The pointer is moved and the move reported before the press, so that the handlers find
        // it over the control. The events go straight to `matching` and not through the window
        // manager.
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        matching->OnMouseMove();
        matching->OnLButtonDown();
        matching->OnLButtonUp();
    }
    void ClickRow(int row) {
        auto* list = dynamic_cast<CUIControlItemListBox*>(Page().GetControl(Search::kList));
        ASSERT_NE(list, nullptr);
        const CUIControlBase* cell = list->GetCell(row);
        ASSERT_NE(cell, nullptr);
        MoveMouse(cell->m_X + cell->m_Width / 2, cell->m_Y + cell->m_Height / 2);
        matching->OnMouseMove();
        matching->OnLButtonDown();
        matching->OnLButtonUp();
    }
    // Past the half-second click throttle of the paging and band buttons.
    void Settle() { matching->Update(0.5f); }
    Search& Page() { return matching->Search(); }
    std::string PageText() {
        auto* text = dynamic_cast<CUIControlTextBox*>(Page().GetControl(Search::kPageText));
        // A missing control gives "(none)", which fails a comparison with a readable value instead
        // of crashing.
        return text ? text->GetText() : "(none)";
    }
    // The texts of one row's cells from left to right. A row that isn't there gives an empty
    // vector, which is how a cleared list is recognised.
    std::vector<std::string> Row(int row) {
        auto* list = dynamic_cast<CUIControlItemListBox*>(Page().GetControl(Search::kList));
        std::vector<std::string> out;
        const CUIListBoxItem2* item = list ? list->GetItem(row) : nullptr;
        for (int c = 0; item && c < item->GetCellCount(); ++c) out.push_back(item->GetCell(c)->m_Text);
        return out;
    }
    // Ann, Me and Bob on page 1 of 1.
    void ListThree(int16_t totalPages = 1, uint16_t page = 1, uint8_t band = 2) {
        // The order fixes the row numbers the tests click: Ann is 0, the local player 1 and Bob 2.
        // Bob's comment is left empty on purpose of the row check, which expects an empty last
        // cell.
        Deliver(0x1710, fixtures::PartyMatchingBody(0, band, page, totalPages, 3,
                                                    {{kAnn, "Ann", 0x3020C, 24, "come along"},
                                                     {kMe, "Me", 0x3020C, 30, "me"},
                                                     {kBob, "Bob", 0x3020C, 28, ""}}));
    }

    // Constructed with the fixture, before SetUp runs, so feature 129 is already on when the
    // windows are installed.
    testsupport::ScopedFeatures features{{{129, 1}, {113, 1}}};
    Mgr* matching = nullptr;
};

TEST_F(MatchingWorld, TheMiniMapButtonOpensOnTheOwnLevelBandAndClosesAgain) {
    // The expected band is (level - 1) / 10 in whole numbers: level 10 gives 0, 11 gives 1, 30
    // gives 2 and 150 gives 14. Both sides of the step from 10 to 11 are covered.
    const struct { int level, band; } cases[] = {{1, 0}, {10, 0}, {11, 1}, {30, 2}, {100, 9}, {150, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        me.GetStats()->m_Level = c.level;
        const size_t from = Mark();
        Open();
        EXPECT_EQ(sound->sounds.back(), "partymatching.wav");
        EXPECT_EQ(matching->GetCurrentPage(), &Page());
        EXPECT_TRUE(Page().IsVisible());
        const std::vector<FakeMessage> sent = SentSince(from, 1);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, 0x1710);
        EXPECT_EQ(sent[0].body, SearchBody(c.band, 1)) << "a level past 100 asks for a band no button has";
        // Closing inside the loop leaves the window shut for the next case, whose Open relies on
        // that.
        PressMiniMapButton();
        EXPECT_EQ(sound->sounds.back(), "openwindow.wav");
        EXPECT_FALSE(windows->IsWindowOpen(Mgr::kWindowId));
        EXPECT_EQ(matching->GetCurrentPage(), nullptr);
    }
}

// Only the buttons that act play the click: a drag by the title, which ends in a release over it, is
// silent.
TEST_F(MatchingWorld, DraggingTheSearchPageByItsTitleIsSilent) {
    Open();
    const CUIControlBase* title = Page().GetControl(Search::kTitle);
    ASSERT_NE(title, nullptr);
    const int x = Page().m_X;
    const int grabX = title->m_X + title->m_Width / 2, grabY = title->m_Y + title->m_Height / 2;
    // Opening has already played a sound, so the record is emptied before the drag.
    sound->sounds.clear();
    MoveMouse(grabX, grabY);
    matching->OnMouseMove();
    matching->OnLButtonDown();
    MoveMouse(grabX + 30, grabY);
    matching->OnMouseMove();
    matching->OnLButtonUp();
    // Confirms that the page really moved; without a drag the silence checked next would prove
    // nothing.
    ASSERT_EQ(Page().m_X, x + 30);
    EXPECT_TRUE(sound->sounds.empty());
    Click(Page(), Search::kClose);
    // A button that acts is heard exactly once by the same recorder, so the silence above wasn't a
    // recorder that hears nothing.
    EXPECT_EQ(sound->sounds, std::vector<std::string>{"click.wav"});
}

TEST_F(MatchingWorld, AnAnswerFillsTheListAndPagingRefusesPastTheEnds) {
    Open();
    ListThree(0);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"Ann", "Ranger", "24", "come along"}));
    EXPECT_EQ(Row(2), (std::vector<std::string>{"Bob", "Ranger", "28", ""}));
    EXPECT_EQ(PageText(), "1/1") << "no pages reads as one";
    EXPECT_EQ(Page().GetBand(), 2);

    // Refusals print their text and send nothing.
    const struct {
        int control;
        // Put in the page box before the click; null leaves the box untouched.
        const char* typed;
        const char* line;
    } refusals[] = {{Search::kNext, nullptr, "T61055"},      {Search::kPrevious, nullptr, "T61055"},
                    {Search::kFirstPage, nullptr, "T61058"}, {Search::kLastPage, nullptr, "T61059"},
                    {Search::kGoToPage, "", "T61060"},       {Search::kGoToPage, "1", "T61056"},
                    {Search::kGoToPage, "2", "T61055"}};
    const size_t from = Mark();
    // The list stands on page 1 of 1. Next and previous both leave the range, first and last are
    // already reached, and the page box is tried empty, with the current page 1 and with page 2,
    // which is past the end.
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.line);
        if (r.typed) Page().GetPageEdit()->SetText(r.typed);
        // Without this pause the throttle could swallow a press. The first two cases expect the
        // same line, so a swallowed second press would pass unnoticed.
        Settle();
        Click(Page(), r.control);
        EXPECT_EQ(LastLine(), r.line);
    }
    EXPECT_TRUE(SentSince(from).empty());

    // Three pages: the next page is asked for, and a second press within half a second is ignored.
    ListThree(3);
    Settle();
    Click(Page(), Search::kNext);
    Click(Page(), Search::kNext);
    // No answer has arrived since the click, so the page number changes as soon as the request is
    // made. Had the second press counted, it would read 3/3.
    EXPECT_EQ(PageText(), "2/3");
    Settle();
    Click(Page(), Search::kLastPage);
    EXPECT_EQ(PageText(), "3/3");
    // The mark dates from before the refusals, so a count of two also shows that neither they nor
    // the ignored press sent anything.
    const std::vector<FakeMessage> sent = SentSince(from, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, SearchBody(2, 2));
    EXPECT_EQ(sent[1].body, SearchBody(2, 3));

    // A band button asks for page 1 of that band.
    const size_t bandFrom = Mark();
    Settle();
    // Band buttons have consecutive control numbers, so kFirstBand + 5 is band 5.
    Click(Page(), Search::kFirstBand + 5);
    ASSERT_EQ(SentSince(bandFrom, 1).size(), 1u);
    EXPECT_EQ(SentSince(bandFrom, 1)[0].body, SearchBody(5, 1));
    EXPECT_EQ(Page().GetBand(), 5);
}

TEST_F(MatchingWorld, TheHelpPageGoesBackToTheSearchOnABand) {
    Open();
    ListThree();
    // Picks Ann, so that the whisper further down can show the choice is dropped along with the
    // list.
    ClickRow(0);
    Click(Page(), Search::kHelp);
    ASSERT_EQ(matching->GetCurrentPage(), &matching->Help());
    EXPECT_FALSE(Page().IsVisible());
    EXPECT_EQ(Row(0), std::vector<std::string>{}) << "the list is cleared";
    const size_t from = Mark();
    Click(matching->Help(), Search::kFirstBand + 7);
    EXPECT_EQ(matching->GetCurrentPage(), &Page());
    const std::vector<FakeMessage> sent = SentSince(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, SearchBody(7, 1));
    // The search sent by the band button has not been answered, so the list is still empty here.
    Click(Page(), Search::kWhisper);
    EXPECT_EQ(LastLine(), "T61038") << "a row picked before the list was cleared no longer counts";
    Click(Page(), Search::kClose);
    EXPECT_FALSE(windows->IsWindowOpen(Mgr::kWindowId));
    EXPECT_EQ(matching->GetCurrentPage(), nullptr);
}

TEST_F(MatchingWorld, TheAnswerReaderBoundsItsCountAndBody) {
    Open();
    std::vector<PartyMatchingFields> ten(10, {kAnn, "Ann", 0x3020C, 24, "hi"});
    const struct {
        // The count the message claims. The builder is handed ten entries whatever this says, so
        // claim and content can disagree.
        int16_t count;
        size_t cut;  // 0: the whole body
        // A claim of 500 gives the 10 rows present and a claim of -1 gives none. Cut to 8 + 72 * 3
        // = 224 bytes, the body holds the header and three whole rows. Cut to 5 it lacks a full
        // 8-byte header, so the 3 rows of the case before remain; the last two cases must keep
        // their order.
        size_t rows;
    } cases[] = {{2, 0, 2}, {500, 0, 10}, {-1, 0, 0}, {10, 8 + 72 * 3, 3}, {10, 5, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::string body = fixtures::PartyMatchingBody(0, 1, 1, 4, c.count, ten);
        if (c.cut) body.resize(c.cut);
        Deliver(0x1710, body);
        EXPECT_EQ(Page().GetAnswer().entries.size(), c.rows)
            << "a header cut short leaves the list as it was";
        EXPECT_EQ(Page().GetListedRows(), static_cast<int>(c.rows));
    }
    // A band no button has leaves the band as it is.
    Deliver(0x1710, fixtures::PartyMatchingBody(0, 40, 1, 1, 0, {}));
    // Band 1 comes from the answers delivered in the loop.
    EXPECT_EQ(Page().GetBand(), 1);
}

TEST_F(MatchingWorld, SelectionChecksWhisperAndInvite) {
    Open();
    ListThree();
    const struct {
        // The cases with no row picked must come first, because a picked row stays picked for the
        // clicks after it. Row 1 is the local player, who can be neither whispered to nor invited.
        int row;  // -1: none picked
        int control;
        const char* line;
    } refusals[] = {{-1, Search::kWhisper, "T61038"},
                    {-1, Search::kInvite, "T1626"},
                    {1, Search::kWhisper, "T61051"},
                    {1, Search::kInvite, "T61037"}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.line);
        if (r.row >= 0) ClickRow(r.row);
        Click(Page(), r.control);
        EXPECT_EQ(LastLine(), r.line);
        EXPECT_EQ(matching->GetCurrentPopup(), nullptr);
    }

    ClickRow(2);
    Click(Page(), Search::kWhisper);
    EXPECT_EQ(CChatWindows::GetInstance()->m_WhisperName, "Bob");

    ClickRow(0);
    Click(Page(), Search::kInvite);
    ASSERT_EQ(matching->GetCurrentPopup(), &matching->Summons());
    auto* question =
        dynamic_cast<CUIControlTextBox*>(matching->Summons().GetControl(CUIPartyMatchingSummons::kQuestion));
    ASSERT_NE(question, nullptr);
    // The question is the picked player's name followed directly by text 61071.
    EXPECT_EQ(question->GetText(), "AnnT61071");
    const size_t from = Mark();
    Click(matching->Summons(), CUIPartyMatchingSummons::kInviteFlagged);
    EXPECT_EQ(matching->GetCurrentPopup(), nullptr);
    const std::vector<FakeMessage> sent = SentSince(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1711);
    EXPECT_EQ(sent[0].body.substr(0, 1), B(1)) << "the second invite button sets the flag";

    // A member who is not the leader may not invite.
    Deliver(0x1703, fixtures::PartyBody({Member(kBob, "Bob"), Member(kMe, "Me")}, 1));
    Click(Page(), Search::kInvite);
    EXPECT_EQ(matching->GetCurrentPopup(), nullptr);
}

TEST_F(MatchingWorld, RegistrationNeedsAPartyAndSendsTheComment) {
    Open();
    Click(Page(), Search::kRegister);
    // Without a party the refusal is two texts joined into one line, and no popup opens.
    EXPECT_EQ(LastLine(), "T1048T70329");
    EXPECT_EQ(matching->GetCurrentPopup(), nullptr);

    Deliver(0x1703, fixtures::PartyBody({Member(kMe, "Me"), Member(kBob, "Bob")}, 1));
    Click(Page(), Search::kRegister);
    CUIPartyMatchingRegister& popup = matching->Register();
    ASSERT_EQ(matching->GetCurrentPopup(), &popup);
    EditControlClass* comment = popup.GetCommentEdit();
    ASSERT_NE(comment, nullptr);
    EXPECT_TRUE(comment->IsFocused());

    const size_t from = Mark();
    // The comment is still empty, so the press is refused with a text and the popup stays open for
    // the typing below.
    Click(popup, CUIPartyMatchingRegister::kRegister);
    EXPECT_EQ(LastLine(), "T2322");
    comment->SetText("come along");
    // Key 13 is Enter. The popup is checked after an Update with no elapsed time, so a timer
    // cannot account for its closing.
    comment->OnKey(13);
    matching->Update(0.0f);
    EXPECT_EQ(matching->GetCurrentPopup(), nullptr) << "Enter in the box registers";
    const std::vector<FakeMessage> sent = SentSince(from, 1);
    // The mark was taken before the press with an empty comment, so a single message also shows
    // that the refused press sent nothing.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x170F);
    std::string field = "come along";
    // The comment travels in a field of fixed size: 10 characters and 31 zero bytes make 41.
    field.resize(41, '\0');
    EXPECT_EQ(sent[0].body, field);

    // Replies, then cancelling the registration through its question.
    const struct {
        uint16_t id;
        // The same result reads differently by message: 0 prints T61041 for 0x170F and T61083 for
        // 0x1713. Result 20 puts the local player's name before the text.
        int result;
        const char* line;
    } replies[] = {{0x170F, 0, "T61041"},    {0x170F, 33, "T61047"}, {0x170F, 37, "T61076T61077"},
                   {0x170F, 20, "MeT61089"}, {0x1713, 0, "T61083"},  {0x1713, 44, "T7770"}};
    for (const auto& r : replies) {
        SCOPED_TRACE(r.result);
        Deliver(r.id, B(r.result));
        EXPECT_EQ(LastLine(), r.line);
    }
    // Lines are counted because LastLine would still return the line of the last reply if nothing
    // new was printed.
    const size_t lines = chat->lines.size();
    Deliver(0x170F, B(3));
    EXPECT_EQ(chat->lines.size(), lines) << "codes outside the table print nothing";

    Click(Page(), Search::kCancelRegistration);
    CUIChildDlg* question = matching->GetCancelDialog();
    ASSERT_NE(question, nullptr);
    const size_t cancelFrom = Mark();
    // Control 0 of the question confirms: the dialog closes and the request to cancel, 0x1713,
    // goes out.
    Click(*question, 0);
    EXPECT_EQ(matching->GetCancelDialog(), nullptr);
    ASSERT_EQ(SentSince(cancelFrom, 1).size(), 1u);
    EXPECT_EQ(SentSince(cancelFrom, 1)[0].id, 0x1713);
}

TEST_F(MatchingWorld, ARestrictionKeepsTheWindowShut) {
    me.GetPvPSystem()->GetModeTimer().Set(CPvPModeTimer::kFixed, 0);
    // Open can't be used here, since it asserts that the window did open.
    PressMiniMapButton();
    EXPECT_EQ(LastLine(), "T61065");
    EXPECT_FALSE(windows->IsWindowOpen(Mgr::kWindowId));

    me.GetPvPSystem()->GetModeTimer().Set(CPvPModeTimer::kNormal, 0);
    Open();
    me.GetPvPSystem()->GetModeTimer().Set(CPvPModeTimer::kFixed, 0);
    // The restriction begins while the window is open. Update notices it, and the window shuts
    // once the close requests are processed, so both calls are needed.
    windows->Update(0.0f);
    windows->ProcessCloseRequests();
    EXPECT_EQ(LastLine(), "T61065");
    EXPECT_FALSE(windows->IsWindowOpen(Mgr::kWindowId));
    EXPECT_EQ(matching->GetCurrentPage(), nullptr);
}

TEST_F(MatchingWorld, AListedPlayerJoiningThePartySearchesThePageOnce) {
    Open();
    // Page 2 of 2 is listed, so that a repeated search for the page shown can be told from one
    // that starts over at page 1.
    ListThree(2, 2);
    Deliver(0x1703, fixtures::PartyBody({Member(kMe, "Me"), Member(kAnn, "Ann")}, 1));
    // Taken after the party message, so the search has to come from the updates that follow. Five
    // of them, 0.1 seconds in all, may send it only once.
    const size_t from = Mark();
    for (int i = 0; i < 5; ++i) matching->Update(0.02f);
    const std::vector<FakeMessage> sent = SentSince(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, SearchBody(2, 2));
}

TEST_F(MatchingWorld, MatchingInvitationsAndTheirAnswers) {
    // Flags other than 0 and 1 open nothing; an unknown place reads "Unknown Region".
    Deliver(0x1711, fixtures::MatchingInviteBody(2, kAnn, 0, 0, "Ann"));
    CUIMsgBoxMgr* manager = CUIMsgBoxMgr::GetInstance();
    EXPECT_TRUE(manager->GetBoxes().empty());
    Deliver(0x1711, fixtures::MatchingInviteBody(1, kAnn, 40, 0, "Ann"));
    ASSERT_EQ(manager->GetBoxes().size(), 1u);
    const CUIMsgBox* box = manager->GetBoxes()[0];
    EXPECT_EQ(box->GetKind(), 53);
    // The box is keyed by Ann's id with type 0, not with the player type her list entry would
    // suggest.
    EXPECT_EQ(box->GetKey(), HalixID2(0, kAnn));
    // The place may stand on any line of the box, so all of them are searched.
    bool unknown = false;
    for (const auto& line : box->GetLines())
        unknown |= line->text.find("Unknown Region") != std::string::npos;
    EXPECT_TRUE(unknown);
    EXPECT_EQ(sound->sounds.back(), "invite.wav");

    const struct {
        // For result 0 the answer byte picks the line: 1 prints T1020 and 0 prints T1044. The
        // other cases keep the answer at 0, and there the result decides, with the name left out
        // for 4.
        int result, answer;
        const char* line;
    } answers[] = {{0, 1, "AnnT1020"},
                   {0, 0, "AnnT1044"},
                   {27, 0, "AnnT61073"},
                   {4, 0, "T1047"},
                   {18, 0, "AnnT8507 T1059"}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.result);
        Deliver(0x1712, fixtures::MatchingAnswerBody(static_cast<uint8_t>(a.result),
                                                     static_cast<uint8_t>(a.answer), "Ann"));
        EXPECT_EQ(LastLine(), a.line);
    }
    // The invitation has been open since before the answers, and 18 is the last of them. The box
    // is looked for after UpdateAll, which lets the manager drop boxes that have closed.
    manager->UpdateAll(0.0f);
    EXPECT_TRUE(manager->GetBoxes().empty()) << "result 18 closes the matching invitation";
}

}  // namespace
}  // namespace partymatchingtest
