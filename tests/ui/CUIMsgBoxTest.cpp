/*
 * Opens message boxes through the manager and checks their size, place, texts, answers and
 * closing. SetUp writes the box layout and the text table and installs a hook that counts quit
 * requests; the tests open boxes, send a press and release with Click, and call UpdateAll to pass
 * time and remove answered or expired boxes. An answer is set at the click, but the box stays open
 * until the next UpdateAll, after which its pointer must not be used. The text table pointer, the
 * hooks, the kind answers and the recorder outlive a test, so TearDown clears them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "UiControlTestEnv.h"
#include "fixtures/TableWriter.h"
#include "fixtures/UiLayoutWriter.h"
#include "net/NetMessageBoxes.h"
#include "support/RecordingServices.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/UIScreen.h"

namespace {

// The two buttons differ in width, so a position worked out from the wrong button's width gives a
// wrong number. The OK width and the button height are not set in the layout below; they must
// match what UiButtonRecord fills in.
constexpr int kOkWidth = 60;
constexpr int kCancelWidth = 50;
constexpr int kButtonHeight = 20;

// MSGBOX.UI: OK button, Cancel button, a third control, and the nine frame pieces.
std::string MsgBoxLayout(int controls = 3) {
    fixtures::UiLayout layout;
    for (int i = 0; i < 9; ++i) {
        fixtures::UiRecord piece = fixtures::UiImageRecord(0, 0, 0, 8, 8, 120 + i);
        piece.width2 = piece.height2 = 8;
        layout.background.push_back(piece);
    }
    fixtures::UiRecord ok = fixtures::UiButtonRecord(1, 0, 0, "OK");
    fixtures::UiRecord cancel = fixtures::UiButtonRecord(2, 0, 0, "Cancel");
    cancel.width = kCancelWidth;
    fixtures::UiRecord spare;
    spare.type = fixtures::kUiBox;
    std::vector<fixtures::UiRecord> all = {ok, cancel, spare};
    // Cuts the list from its end: 2 drops the spare control and leaves both buttons, which is how
    // a test gets a layout with the wrong number of controls.
    all.resize(static_cast<size_t>(controls));
    layout.controls = all;
    return fixtures::WriteUiLayout(layout);
}

class CUIMsgBoxTest : public ::testing::Test {
protected:
    // The manager is a member and already exists when this runs, so the layout and the texts
    // written here reach it when a box is opened, not at its construction.
    void SetUp() override {
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        env.dir.Write("bitmaps/interface4/UI/MSGBOX.UI", MsgBoxLayout());
        testsupport::tables::WriteTextTable(env.dir.Join("Text.bin"), {{1, "lost"},
                                                                       {97, "gate lost"},
                                                                       {29, "trade?"},
                                                                       {7001, " invites you"},
                                                                       {1700009, "line one"},
                                                                       {1700010, "line two"},
                                                                       {1700018, "map login"},
                                                                       {1700019, "other"},
                                                                       {1700025, "restart"}});
        table = std::make_unique<CTextTable>(env.dir.Path().c_str());
        // The global only borrows the table, which the fixture owns; TearDown sets it back to null
        // before the table is destroyed.
        g_pTextTable = table.get();
        CUIMsgBoxMgr::Hooks() = {};
        // The main loop's quit request (the client manager installs it), counted.
        CUIMsgBoxMgr::Hooks().requestQuit = [this] { ++quits; };
        CUIMsgBox::ClearKindAnswers();
    }
    void TearDown() override {
        // The manager goes first, while the text table and the hooks that its boxes may use are
        // still in place. Clearing the hooks also drops the quit lambda, which holds a pointer to
        // this fixture.
        manager.reset();
        g_pTextTable = nullptr;
        CUIMsgBoxMgr::Hooks() = {};
        CUIMsgBox::ClearKindAnswers();
        NetMessageBoxes::Recorder().Reset();
    }

    // The height one row of text adds to a box: the height of font 2 plus a gap of 3 pixels.
    int Pitch() const { return env.FontHeight(2) + 3; }
    std::vector<std::string> Texts(const CUIMsgBox* box) const {
        std::vector<std::string> out;
        for (const auto& line : box->GetLines()) out.push_back(line->text);
        return out;
    }
    // Press and release at a point, as the frames route them.
    bool Click(int x, int y) {
        env.MoveMouse(x, y);
        // The flag is cleared before routing, so afterwards it tells whether this very click was
        // taken by a box.
        env.mouse.SetUITookMouse(false);
        manager->RouteMouseDown();
        // The result says whether a button was hit, not whether the mouse was taken: a click on a
        // box beside its buttons returns false and still sets the flag.
        return manager->RouteClick();
    }
    static std::pair<int, int> Centre(const CUIControlBase* c) {
        return {c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2};
    }

    uitest::UiEnv env;
    std::unique_ptr<CTextTable> table;
    // Members are destroyed in reverse order, so the environment and the table, declared above,
    // outlive the manager even without TearDown's reset.
    std::unique_ptr<CUIMsgBoxMgr> manager = std::make_unique<CUIMsgBoxMgr>();
    testsupport::RecordingSound sound;
    // Bound to a member of the recorder above, so it must stay declared after it.
    std::vector<std::string>& sounds = sound.sounds;
    int quits = 0;
};

TEST_F(CUIMsgBoxTest, BoxSizesToTextAndButtons) {
    // The least width the buttons ask for: each visible one brings its own width plus 15. With
    // both that is 60 + 50 + 30 = 140, more than the 12 pixels of "Hi", so the box becomes 156
    // wide; without buttons the text decides and it is 12 + 16 = 28.
    struct Case {
        bool ok, cancel;
        int minWidth;
    } cases[] = {{true, true, kOkWidth + kCancelWidth + 30},
                 {true, false, kOkWidth + 15},
                 {false, true, kCancelWidth + 15},
                 {false, false, 0}};
    for (const Case& c : cases) {
        // The arguments are the window id, the kind, the key, the position, a size, the text, the
        // OK and Cancel switches and the lifetime. The size of 100 x 100 has no effect on the
        // result, which comes from the text and the buttons.
        CUIMsgBox* box =
            manager->ShowMessageBox(253, 9, HalixID2(), 400, 100, 100, 100, "Hi", c.ok, c.cancel, 0);
        ASSERT_TRUE(box->HasFrame());
        EXPECT_EQ(box->m_Width, std::max(c.minWidth, 2 * uitest::kCharWidth) + 16);
        EXPECT_EQ(box->m_Height, c.ok || c.cancel ? Pitch() + kButtonHeight + 22 : Pitch() + 19);
        // The buttons are placed from the bottom right corner. With both, the box at x 400 ends at
        // 556: Cancel starts at 556 - 50 - 15 = 491 and OK at 491 - 60 - 15 = 416. Without Cancel,
        // OK moves into the place at the right edge.
        const int right = box->m_X + box->m_Width;
        const int top = box->m_Y + box->m_Height - kButtonHeight - 8;
        if (c.cancel) {
            EXPECT_EQ(box->GetControl(1)->m_X, right - kCancelWidth - 15);
            EXPECT_EQ(box->GetControl(1)->m_Y, top);
        }
        if (c.ok) {
            const int okX = c.cancel ? right - kCancelWidth - 15 - kOkWidth - 15 : right - kOkWidth - 15;
            EXPECT_EQ(box->GetControl(0)->m_X, okX);
            EXPECT_EQ(box->GetControl(0)->m_Y, top);
        }
    }
}

TEST_F(CUIMsgBoxTest, LongTextsSplitIntoLinesAndTooLongTextsAreIgnored) {
    CUIMsgBox* box = manager->ShowMessageBox(253, 9, HalixID2(), 400, 100, 100, 100,
                                             std::string(150, 'a').c_str(), true, false, 0);
    // A line breaks where it first reaches 400 pixels: 67 characters of 6 pixels make 402.
    EXPECT_EQ(Texts(box),
              (std::vector<std::string>{std::string(67, 'a'), std::string(67, 'a'), std::string(16, 'a')}));
    // The broken lines are 402 pixels long, but the box width stops at 400 plus its border of 16.
    EXPECT_EQ(box->m_Width, 400 + 16);
    // SetText adds lines to those already there. At 1024 characters the text is dropped and the
    // three lines remain; 1023 is the longest accepted and splits into 15 lines of 67 and one of
    // 18, hence 16 more.
    box->SetText(std::string(1024, 'b').c_str(), 13);
    EXPECT_EQ(box->GetLines().size(), 3u);
    box->SetText(std::string(1023, 'b').c_str(), 13);
    EXPECT_EQ(box->GetLines().size(), 3u + 16u);
    // Only the last character passes 400 pixels, so no prefix reaches it: the text stays one line.
    box->m_Lines.clear();
    box->SetText(std::string(67, 'c').c_str(), 13);
    EXPECT_EQ(Texts(box), (std::vector<std::string>{std::string(67, 'c')}));

    // Inline pieces flow on rows in their own colours and wrap at 400 pixels.
    CUIMsgBox* pieces = manager->ShowMessageBox(253, 9, HalixID2(), 400, 100, 100, 100, "", false, false, 0);
    // Removes whatever the opening text left, so the line counts below cover just the inline
    // pieces.
    pieces->m_Lines.clear();
    pieces->SetInlineText(std::string(50, 'n').c_str(), 17);
    pieces->SetInlineText(std::string(30, 'm').c_str(), 13);
    // The 50 characters take 300 pixels of the first row. The next piece breaks where the row
    // first reaches 400, after 17 characters (300 + 102), and its other 13 go to row 1: two pieces
    // become three lines.
    ASSERT_EQ(pieces->GetLines().size(), 3u);
    EXPECT_EQ(pieces->GetLines()[1]->text, std::string(17, 'm'));
    EXPECT_EQ(pieces->GetLines()[2]->row, 1);
    EXPECT_EQ(pieces->GetLines()[2]->text, std::string(13, 'm'));
    // The height follows the rows, not the lines: three lines on two rows count twice.
    EXPECT_EQ(pieces->m_Height, 2 * Pitch() + 19);
    // A piece only its last character too wide stays whole; the row is then past 400 pixels and the next
    // piece starts a new row instead of being lost.
    pieces->m_Lines.clear();
    pieces->SetInlineText(std::string(67, 'p').c_str(), 13);
    pieces->SetInlineText("qq", 14);
    ASSERT_EQ(pieces->GetLines().size(), 2u);
    EXPECT_EQ(pieces->GetLines()[0]->text, std::string(67, 'p'));
    EXPECT_EQ(pieces->GetLines()[1]->row, 1);
    EXPECT_EQ(pieces->GetLines()[1]->text, "qq");
}

TEST_F(CUIMsgBoxTest, BoxesStayOnTheScreen) {
    // An expected -1 stands for a box pushed against the right or bottom edge, whose coordinate
    // depends on the box's size. A start of 5 or 9 pixels from the left or top edge ends at 0.
    const struct {
        int x, y, expectX, expectY;
    } cases[] = {{5, 100, 0, 100}, {1000, 100, -1, 100}, {400, 9, 400, 0}, {400, 760, 400, -1}};
    for (const auto& c : cases) {
        CUIMsgBox* box = manager->ShowMessageBox(253, 9, HalixID2(), c.x, c.y, 100, 100, "Hi", true, true, 0);
        EXPECT_EQ(box->m_X, c.expectX < 0 ? 1024 - box->m_Width : c.expectX);
        EXPECT_EQ(box->m_Y, c.expectY < 0 ? 768 - box->m_Height : c.expectY);
    }
    CUIMsgBox* box = manager->FindBoxByKind(9);
    box->CenterOnUpperScreen();
    // The middle of the box, not its top, lies a quarter down the screen, at 192.
    EXPECT_EQ(box->m_Y, 768 / 4 - box->m_Height / 2);
    box->CenterOnScreen();
    EXPECT_EQ(box->m_X, 512 - box->m_Width / 2);
}

TEST_F(CUIMsgBoxTest, ClicksOnTheButtonsAnswerAndTheBoxClosesInThatFrame) {
    std::vector<std::pair<int, int>> answers;
    // The answer handler belongs to the kind, not to a box, so it is set once and serves both
    // boxes opened below. The key's id tells which box called it: OK is 1 and gives 41, Cancel is
    // 0 and gives 40.
    CUIMsgBox::SetKindAnswer(12, [&](CUIMsgBox& box, int answer) {
        answers.push_back({static_cast<int>(box.GetKey().m_ID), answer});
    });
    for (int answer : {CUIMsgBox::kOk, CUIMsgBox::kCancel}) {
        CUIMsgBox* box = manager->ShowMessageBox(0, 12, HalixID2(3, 40 + answer), 400, 100, 100, 100, "Join?",
                                                 true, true, 0);
        ASSERT_EQ(box->GetAnswer(), CUIMsgBox::kNotAnswered);
        // Inside the box but on no button: the mouse is taken, nothing is answered.
        EXPECT_FALSE(Click(box->m_X + 2, box->m_Y + 2));
        EXPECT_TRUE(env.mouse.IsUITookMouse());
        EXPECT_FALSE(box->IsDone());
        const auto [x, y] = Centre(box->GetControl(answer == CUIMsgBox::kOk ? 0 : 1));
        EXPECT_TRUE(Click(x, y));
        EXPECT_EQ(box->GetAnswer(), answer);
        EXPECT_TRUE(box->IsDone());
        // The click has marked the box as done, but this update is what removes it, so the next
        // round can open the same kind again.
        manager->UpdateAll(0.016f);
        EXPECT_FALSE(manager->IsKindOpen(12));
    }
    EXPECT_EQ(answers, (std::vector<std::pair<int, int>>{{41, 1}, {40, 0}}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"click.wav", "click.wav"}));
    // Outside every box: nothing is taken.
    EXPECT_FALSE(Click(5, 5));
    EXPECT_FALSE(env.mouse.IsUITookMouse());
}

TEST_F(CUIMsgBoxTest, LifetimesExpireWithoutAnAnswer) {
    int answered = 0;
    CUIMsgBox::SetKindAnswer(9, [&](CUIMsgBox&, int) { ++answered; });
    manager->ShowMessageBox(253, 9, HalixID2(), 400, 100, 100, 100, "bye", false, false, 1.5f);
    CUIMsgBox* asked = manager->ShowMessageBox(0, 12, HalixID2(), 400, 300, 100, 100, "?", true, true, 0);
    // The two steps add up to exactly 1.5 seconds. The lifetime must be exceeded, not just
    // reached, so the box is still open; the 0.1 seconds further down close it.
    manager->UpdateAll(1.0f);
    manager->UpdateAll(0.5f);
    EXPECT_TRUE(manager->IsKindOpen(9)) << "1.5 seconds is not past the lifetime";
    const auto [x, y] = Centre(asked->GetControl(0));
    Click(x, y);
    manager->UpdateAll(0.1f);
    EXPECT_TRUE(manager->GetBoxes().empty()) << "the expired and the answered box close in one frame";
    // A box that runs out of time does not call its kind's handler.
    EXPECT_EQ(answered, 0);

    CUIMsgBox* web = manager->ShowWebError(0);
    EXPECT_EQ(Texts(web), (std::vector<std::string>{""}));
    EXPECT_EQ(manager->ShowWebError(-3)->GetLines()[0]->text, "HTTP_STATUS_SERVER_ERROR");
    // This is past the lifetime of both web error boxes, yet the update closes just the first: the
    // second gets no time in a frame where a box before it closed, and needs the next update.
    manager->UpdateAll(10.01f);
    EXPECT_EQ(manager->GetBoxes().size(), 1u) << "boxes after a closed one go on with no time in that frame";
    manager->UpdateAll(10.01f);
    EXPECT_TRUE(manager->GetBoxes().empty());
}

TEST_F(CUIMsgBoxTest, SingleKindsAndClosingByWindowAndKind) {
    EXPECT_NE(manager->ShowMessageBox(0, 62, HalixID2(), 400, 100, 100, 100, "a", true, true, 0), nullptr);
    // Kind 62 is single: while one is open a second request returns null, so callers must check
    // the result. Kind 9 below may be open several times.
    EXPECT_EQ(manager->ShowMessageBox(0, 62, HalixID2(), 400, 100, 100, 100, "b", true, true, 0), nullptr);
    manager->ShowMessageBox(253, 9, HalixID2(1, 1), 400, 100, 100, 100, "a", true, true, 0);
    manager->ShowMessageBox(253, 9, HalixID2(1, 2), 400, 100, 100, 100, "b", true, true, 0);
    manager->ShowMessageBox(253, 9, HalixID2(1, 3), 400, 100, 100, 100, "c", true, true, 0);
    manager->ShowMessageBox(0, 9, HalixID2(1, 4), 400, 100, 100, 100, "d", true, true, 0);
    EXPECT_EQ(manager->GetBoxes().size(), 5u);
    // With false only the first match closes, the one with key (1, 1). With true the remaining
    // boxes of window 253 and kind 9 close as well, while key (1, 4) stays because it belongs to
    // window 0.
    manager->CloseBoxes(253, 9, false);
    EXPECT_EQ(manager->FindBoxByKind(9)->GetKey(), HalixID2(1, 2));
    manager->CloseBoxes(253, 9, true);
    EXPECT_EQ(manager->FindBoxByKind(9)->GetKey(), HalixID2(1, 4));
    EXPECT_EQ(manager->GetBoxes().size(), 2u);
    manager->CloseBox(manager->FindBoxByKind(62));
    // Null is accepted and changes nothing.
    manager->CloseBox(nullptr);
    manager->CloseAll();
    EXPECT_TRUE(manager->GetBoxes().empty());
    EXPECT_FALSE(manager->IsCritical());
    CUIMsgBox* notice =
        manager->ShowMessageBox(0, 33, HalixID2(), 400, 100, 100, 100, "notice", true, false, 0);
    EXPECT_TRUE(manager->IsCritical());
    const auto [x, y] = Centre(notice->GetControl(0));
    EXPECT_TRUE(Click(x, y));
    // The click itself requests the quit; no update is needed in between.
    EXPECT_EQ(quits, 1) << "the notice's OK ends the client";
}

// Boxes that are not single stack up, whatever their key: each is answered on its own, the newer first
// (it lies on top), and an answer closes only its own box.
TEST_F(CUIMsgBoxTest, BoxesOfOneKindAndKeyStackAndAreAnsweredOneByOne) {
    // Both boxes share kind and key, so the text is what tells them apart in the handler.
    std::vector<std::string> answered;
    CUIMsgBox::SetKindAnswer(9, [&](CUIMsgBox& box, int) { answered.push_back(box.GetLines()[0]->text); });
    CUIMsgBox* older = manager->ShowMessageBox(0, 9, HalixID2(), 400, 100, 100, 100, "older", true, false, 0);
    CUIMsgBox* newer = manager->ShowMessageBox(0, 9, HalixID2(), 400, 100, 100, 100, "newer", true, false, 0);
    ASSERT_NE(older, nullptr);
    ASSERT_NE(newer, nullptr);
    manager->ShowPartyInviteByName(HalixID2(1, 5), "Kai");
    manager->ShowPartyInviteByName(HalixID2(1, 5), "Kai");
    manager->UpdateAll(0.016f);
    ASSERT_EQ(manager->GetBoxes().size(), 4u);
    EXPECT_EQ(manager->OpenBoxCount(), 4u);

    // Both boxes opened at the same spot. Moving the newer one away makes the first click hit its
    // button alone and leaves the older one's button free for the second.
    newer->SetPosition(600, 300);
    const auto [nx, ny] = Centre(newer->GetControl(0));
    EXPECT_TRUE(Click(nx, ny));
    manager->UpdateAll(0.016f);
    EXPECT_EQ(answered, (std::vector<std::string>{"newer"}));
    // Comparing with the older pointer is valid because that box is still open; the newer one was
    // removed by the update above.
    ASSERT_EQ(manager->FindBoxByKind(9), older);
    const auto [ox, oy] = Centre(older->GetControl(0));
    EXPECT_TRUE(Click(ox, oy));
    manager->UpdateAll(0.016f);
    EXPECT_EQ(answered, (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(manager->GetBoxes().size(), 2u) << "both invitations are still waiting";
}

// A server may open boxes without end: past the cap new ones are dropped, a critical box still shows.
TEST_F(CUIMsgBoxTest, AFloodOfBoxesStopsAtTheCapButNotForACriticalOne) {
    for (size_t i = 0; i < CUIMsgBoxMgr::kMaxOpenBoxes + 10; ++i)
        manager->ShowMessageBox(0, 9, HalixID2(), 400, 100, 100, 100, "flood", true, false, 0);
    // Ten more boxes than the cap were requested, and the surplus left no trace in the list.
    EXPECT_EQ(manager->GetBoxes().size(), CUIMsgBoxMgr::kMaxOpenBoxes);
    manager->ShowNetworkError(HalixID2(0x10000, 3001), -1);
    EXPECT_NE(manager->FindBoxByKind(CUIMsgBoxMgr::kCriticalKind), nullptr);
}

TEST_F(CUIMsgBoxTest, NetworkErrorsShowOneCriticalBoxThatEndsTheClient) {
    // The code selects the text: some codes take table lines set up above, others a fixed
    // sentence. An extra value other than -1 is printed beside the code, as in "[53505 - 5652]".
    // Code 4101 appears twice because its text also depends on the gate hook: table entry 1
    // without it, entry 97 with it.
    const struct {
        uint32_t code;
        int extra;
        bool gate;
        std::vector<std::string> lines;
    } cases[] = {
        {3500, -1, false, {"gate server connect failded   3500"}},
        {10500, -1, false, {"line one", "line two", "   10500"}},
        {53505, 5652, false, {"map login [53505 - 5652]", "restart"}},
        {53520, 99, false, {"other [53520 - 99]", "restart"}},
        {4101, -1, false, {"lost   4101"}},
        {4101, -1, true, {"gate lost   4101"}},
    };
    for (const auto& c : cases) {
        // The new manager is built before the assignment destroys the old one, so the old
        // destructor must not unregister its successor; the pointer check below would catch that.
        manager = std::make_unique<CUIMsgBoxMgr>();
        // The document frames' answer (the shell installs it).
        CUIMsgBoxMgr::Hooks().gateFrameWithKindOneServer = [&] { return c.gate; };
        NetMessageBoxes& net = NetMessageBoxes::Instance();
        ASSERT_EQ(&net, manager.get()) << "the manager is what the network code reaches";
        net.ShowNetworkError(HalixID2(0x10000, c.code), c.extra);
        net.ShowNetworkError(HalixID2(0x10000, c.code), c.extra);
        // Neither the repeated error nor a different code opens a second box while the first is
        // up, and the first keeps its text.
        net.ShowNetworkError(HalixID2(0x10000, 3002), -1);
        ASSERT_EQ(manager->GetBoxes().size(), 1u) << c.code;
        CUIMsgBox* box = manager->GetBoxes()[0];
        EXPECT_EQ(Texts(box), c.lines) << c.code;
        EXPECT_EQ(box->GetId(), 253);
        EXPECT_TRUE(net.IsBusy());
        EXPECT_TRUE(net.IsKindOpen(7));
        EXPECT_EQ(net.FindBoxByKind(7), box);
    }
    // The manager of the last case is still alive here with its one box. No update follows the
    // click, so the box stays in the list and its pointer remains valid for the position checks.
    CUIMsgBox* box = manager->GetBoxes()[0];
    EXPECT_EQ(box->GetControl(1)->m_Visible, 1);
    const auto [x, y] = Centre(box->GetControl(0));
    EXPECT_TRUE(Click(x, y));
    EXPECT_EQ(quits, 1);

    // The dispatcher's box skips both checks; with no manager the recorder keeps it. The network error
    // box stands at (400, 100), the server's notice at (100, 100).
    EXPECT_EQ(box->m_X, 400);
    EXPECT_EQ(box->m_Y, 100);
    // This opens although a critical box is already up. The percent sign in the text must not be
    // read as a format.
    manager->ShowCriticalBox(HalixID2(), {"protocol 100%"});
    ASSERT_EQ(manager->GetBoxes().size(), 2u);
    EXPECT_EQ(manager->GetBoxes()[1]->m_X, 100);
    EXPECT_EQ(manager->GetBoxes()[1]->m_Y, 100);
    // Once the manager is gone, Instance falls back to the recorder, so network code can still
    // report an error. What it records lasts beyond this test, which is why TearDown resets it.
    manager.reset();
    EXPECT_EQ(&NetMessageBoxes::Instance(), &NetMessageBoxes::Recorder());
    NetMessageBoxes::Instance().ShowCriticalBox(HalixID2(), {"x"});
    EXPECT_TRUE(NetMessageBoxes::Recorder().IsBusy());
}

// The network code's plain text box (the gate's login errors) opens centred a quarter down the screen.
TEST_F(CUIMsgBoxTest, TextBoxOpensCentredInTheUpperScreen) {
    // Called through the base class, the way the network code reaches the manager.
    NetMessageBoxes& boxes = *manager;
    boxes.ShowTextBox(253, 9, HalixID2(), "name taken", 4.0f);
    ASSERT_EQ(manager->GetBoxes().size(), 1u);
    const CUIMsgBox* box = manager->GetBoxes()[0];
    EXPECT_GT(box->m_Width, 0);
    EXPECT_EQ(box->m_X, 1024 / 2 - box->m_Width / 2);
    EXPECT_EQ(box->m_Y, 768 / 4 - box->m_Height / 2);
    EXPECT_EQ(Texts(box), std::vector<std::string>{"name taken"});
}

TEST_F(CUIMsgBoxTest, TextsAreDrawnAsPlainTextInTheirColours) {
    // The text holds format specifiers on purpose: it must come out letter for letter, since
    // messages can carry player or server text.
    CUIMsgBox* box =
        manager->ShowMessageBox(253, 9, HalixID2(), 400, 100, 100, 100, "100% %s %n done", true, true, 0);
    box->SetText("red", 14);
    box->SetText("odd", 99);
    manager->DrawAll();
    // The button labels go through the same batch and are left out, so the list holds just the
    // box's own lines in order. Colour index 99 lies outside the table and gives white.
    std::vector<std::pair<std::string, uint32_t>> drawn;
    for (const auto& text : env.batcher.texts)
        if (text.text != "OK" && text.text != "Cancel") {
            drawn.push_back({text.text, text.colour});
            EXPECT_EQ(text.effects, 1u) << text.text << ": drawn with its drop shadow";
        }
    EXPECT_EQ(drawn, (std::vector<std::pair<std::string, uint32_t>>{
                         {"100% %s %n done", 0xFFFFFFFFu}, {"red", 0xFFFF0000u}, {"odd", 0xFFFFFFFFu}}));
    EXPECT_FALSE(env.batcher.sprites.empty()) << "the frame is drawn";

    // A layout without exactly three controls: the box is kept and never drawn.
    env.dir.Write("bitmaps/interface4/UI/MSGBOX.UI", MsgBoxLayout(2));
    // The boxes opened with the good layout are closed, so whatever is drawn after this could come
    // only from the new box, which reads the rewritten file when it opens.
    manager->CloseAll();
    env.batcher.Clear();
    CUIMsgBox* bare = manager->ShowMessageBox(253, 9, HalixID2(), 400, 100, 100, 100, "x", true, true, 0);
    EXPECT_FALSE(bare->HasFrame());
    manager->DrawAll();
    EXPECT_TRUE(env.batcher.texts.empty());
    EXPECT_FALSE(Click(bare->m_X + 1, bare->m_Y + 1));
}

TEST_F(CUIMsgBoxTest, InvitationBoxes) {
    // The scene graph's players (the shell installs the real lookup).
    CUIMsgBoxMgr::Hooks().findPlayer = [](uint32_t id, HalixID2* key, std::string* name) {
        if (id != 77) return false;
        *key = HalixID2(0x30000, 77);
        *name = "Mira";
        return true;
    };
    // The lookup above knows just player 77. For an unknown id no box opens, as there is no name
    // to show.
    manager->ShowPartyInvite(78);
    EXPECT_TRUE(manager->GetBoxes().empty());
    manager->ShowPartyInvite(77);
    ASSERT_EQ(manager->GetBoxes().size(), 1u);
    // The name from the lookup is joined with table entry 7001, which brings its own leading
    // space. The box's key is the one the lookup filled in.
    EXPECT_EQ(Texts(manager->GetBoxes()[0]), (std::vector<std::string>{"Mira invites you"}));
    EXPECT_EQ(manager->GetBoxes()[0]->GetKey(), HalixID2(0x30000, 77));

    manager->ShowPartyInviteByName(HalixID2(1, 5), "a-very-long-inviter-name");
    auto* byName = dynamic_cast<CUIPartyInviteMsgBox*>(manager->GetBoxes()[1]);
    ASSERT_NE(byName, nullptr);
    EXPECT_TRUE(byName->m_ByName);
    EXPECT_EQ(byName->m_PartyId, 5u);
    // The name is cut to 19 characters, which drops "-name" here. The party id is the id part of
    // the key.
    EXPECT_STREQ(byName->m_InviterName, "a-very-long-inviter");

    // An unknown player gives null instead of a box, so the result must be checked before use.
    EXPECT_EQ(manager->ShowTradeRequest(HalixID2(0, 9)), nullptr);
    // A new request closes the oldest open one; the freed box's address may come back for the new box, so
    // the old one is told by its end report and the kind count, not by its pointer.
    CUIMsgBox* first = manager->ShowTradeRequest(HalixID2(0, 77));
    ASSERT_NE(first, nullptr);
    int firstEnded = 0;
    // The callback lives in the box and refers to the local counter, which outlives the box's
    // closing below. A count of 1 shows that the end is reported exactly once.
    first->m_OnEnd = [&](int) { ++firstEnded; };
    CUIMsgBox* second = manager->ShowTradeRequest(HalixID2(0, 77));
    EXPECT_EQ(Texts(second), (std::vector<std::string>{"Mira", "trade?"}));
    EXPECT_EQ(firstEnded, 1);
    EXPECT_EQ(std::count_if(manager->GetBoxes().begin(), manager->GetBoxes().end(),
                            [](CUIMsgBox* box) { return box->GetKind() == 8; }),
              1);
    // An empty name is refused. With a name the box opens although the lookup does not know player
    // 3: this request takes name and id from its arguments.
    EXPECT_EQ(manager->ShowFriendInvite(HalixID2(0, 3), ""), nullptr);
    auto* friendBox = dynamic_cast<CUIFriendInviteMsgBox*>(manager->ShowFriendInvite(HalixID2(0, 3), "Kai"));
    ASSERT_NE(friendBox, nullptr);
    EXPECT_EQ(friendBox->m_InviterId, 3u);
}

}  // namespace
