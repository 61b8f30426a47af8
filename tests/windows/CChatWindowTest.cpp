/*
 * Runs the main chat window through typing, channel words, filters, tabs, dragging, resizing and
 * keyboard shortcuts, with real window classes under a real window manager. A typed line goes from
 * the input control to the window's next Update and leaves through the lineOut seam, where the
 * fixture records it. Incoming lines enter through the chat window set and are checked as rows of
 * the window's own list or of its notice strip. The text table, scene graph, hooks and seam are
 * shared globals, so the fixture clears them after each test, and a test that installs further
 * hooks resets those itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "entity/CPlayer.h"
#include "fixtures/TableWriter.h"
#include "shell/CompositionRoot.h"
#include "shell/MainWindowProc.h"
#include "shell/RespawnWiring.h"
#include "support/ChatLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "tables/CTextTable.h"
#include "ui/CKeyboardGamePartner.h"
#include "ui/CKeyboardInput.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/EditControlTestEnv.h"
#include "ui/UIScreen.h"
#include "windows/chat/CChatOption.h"
#include "windows/chat/CChatWindow.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CPartyData.h"
#include "windows/chat/CUIChatListBox.h"
#include "windows/chat/CUIChatWindowSize.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CTargetWindow.h"
#include "windows/hud/CUIRespawn.h"
#include "world/HCamera.h"
#include "world/SceneGraphClass.h"

namespace {

// The command words come from the text table and are not fixed in the code. The fixture writes
// these two into its table, and the tests build their slash commands from the same constants.
constexpr const char* kPartyWord = "party";
constexpr const char* kWhisperWord = "w";

using testsupport::ScopedFeatures;

// Stands in for the party channel window (its class comes with the channel windows): a chat window
// with a handle at control 1 that counts the presses it is handed.
class StandInPartyWindow : public CUIChatBaseWindow {
public:
    StandInPartyWindow() : CUIChatBaseWindow(3, 0, 0, 0, 0) {
        m_Width = 200;
        m_Height = 120;
        m_Controls = {new CUIControlButton, new CUIControlButton};
        // The handle's offset within the window. The tear-off test uses the 30 to work out where
        // the window must open for the mouse to be on its handle.
        m_Controls[1]->m_OffsetX = 30;
        m_Controls[1]->m_OffsetY = 4;
    }
    bool OnLButtonDown() override {
        ++presses;
        return true;
    }
    int presses = 0;
};

// One call of the lineOut seam. For a slash command the text comes without its slash; for a
// channel line the second string is the player's own name, and for a whisper it is the name of the
// receiver.
struct SentLine {
    bool command;
    uint16_t kind;
    std::string text, second;
};

// The main chat window as the client builds it: the production window classes and input-line keys,
// a real window manager over the sample layouts, a local player in the scene graph. The chat window
// set is created here because its creation hook belongs to the set's own installation; the set's
// sender and the slash-command processor are the neighbours the lineOut seam stands in for.
class ChatWindowTest : public uitest::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        testsupport::WriteChatLayouts(env.dir.Path());
        // The table has to be written, loaded and published through the global pointer before the
        // windows are built further down, as their words and labels are looked up in it.
        testsupport::tables::WriteTextTable(env.dir.Join("Text.bin"), {{100012, kPartyWord},
                                                                       {100022, kWhisperWord},
                                                                       {100063, "[Party]"},
                                                                       {100061, "[All]"},
                                                                       {100079, "gnotice"},
                                                                       {13048, "table"}});
        table = std::make_unique<CTextTable>(env.dir.Path().c_str());
        g_pTextTable = table.get();

        const HalixID2 me(0x30104, 7);
        const D3DXVECTOR3 origin(0, 0, 0), scale(1, 1, 1);
        player.Setup(&me, "Me", &origin, &origin, &scale, 0, StateID(0));
        graph.SetEntityReleaser([](SceneGraphEntity*) {});  // the fixture owns the player
        graph.AddEntity(&player);
        graph.SetLocalPlayerKey(me);
        SceneGraphClass::SetInstance(&graph);

        InstallChatWindowClasses();
        CUIWindowMgr::RegisterWindowClass(
            "CPartyChatWindow", [](CUIWindowMgr&, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) {
                return new StandInPartyWindow;
            });
        // The lambda captures the fixture, so TearDown has to clear the seam or it would point
        // into a destroyed object.
        CChatWindow::GetSeams().lineOut = [this](bool command, uint16_t kind, const std::string& text,
                                                 const std::string& second) {
            sent.push_back({command, kind, text, second});
        };
        windows = std::make_unique<CUIWindowMgr>();
        windows->OpenStartupWindows();
        // The window is found through the class and not created here. The manager owns it, so chat
        // and edit are valid only as long as this manager lives.
        chat = CChatWindow::Find();
        ASSERT_NE(chat, nullptr);
        ASSERT_TRUE(chat->m_Openable);
        edit = chat->GetInputControl();
        ASSERT_NE(edit, nullptr);
    }
    void TearDown() override {
        // The windows go first, while the text table, the scene graph and the seam they were built
        // with still exist. The table pointer is cleared before the table itself is destroyed with
        // the fixture.
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        CUIWindowMgr::Hooks() = CUIWindowMgrHooks{};
        CChatWindow::GetSeams().lineOut = nullptr;
        graph.SetLocalPlayerKey(HalixID2());
        graph.RemoveEntity(&player);
        SceneGraphClass::SetInstance(nullptr);
        g_pTextTable = nullptr;
        EditFixture::TearDown();
    }
    // Typed and Enter pressed; the window takes the line on its next update.
    void Type(const std::string& line) {
        edit->SetFocus();
        edit->SetText(line.c_str());
        edit->OnKey(13);
        // Passes zero seconds, so the line is taken without moving on the timer that empties the
        // notice strip.
        chat->Update(0.0f);
    }
    std::vector<std::string> OwnRows() const {
        std::vector<std::string> rows;
        const CUIControlListBox* list = chat->GetOwnList()->GetListBox();
        for (int i = 0; i < list->GetRowCount(); ++i) rows.emplace_back(list->GetRowText(i));
        return rows;
    }
    // Press and release on a control of the main window; the release's answer.
    bool Click(int index) {
        const CUIControlBase* control = chat->GetControl(index);
        MoveMouse(control->m_X + 2, control->m_Y + 2);
        chat->OnLButtonDown();
        return chat->OnLButtonUp();
    }
    // Sends just the press, despite its name, so that the caller can send the release and check
    // its answer.
    void ClickControl(CUIBase& window, int index) {
        const CUIControlBase* control = window.GetControl(index);
        ASSERT_NE(control, nullptr);
        MoveMouse(control->m_X + 2, control->m_Y + 2);
        window.OnLButtonDown();
    }

    std::unique_ptr<CTextTable> table;
    CPlayer player;
    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};
    testsupport::RecordingSound sound;
    // Declared ahead of the manager so that it is destroyed after it, since the chat window joins
    // this set when it is built.
    CChatWindows set;
    std::unique_ptr<CUIWindowMgr> windows;
    CChatWindow* chat = nullptr;
    EditControlClass* edit = nullptr;
    std::vector<SentLine> sent;
};

TEST_F(ChatWindowTest, BuiltByTheManagerJoinsTheSetAndShowsAtTheBottomLeft) {
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(set.front(), chat) << "the main window is the first of the chat window set";
    EXPECT_TRUE(windows->IsWindowOpen(CChatWindow::kWindowId));
    EXPECT_EQ(chat->m_X, 0);
    EXPECT_GT(chat->m_Y, g_UIScreenHeight / 2);
    EXPECT_EQ(EditTextInputPoolClass::GetInstance()->GetChatInput(), edit)
        << "the shown window's input line is the focused input line";

    // The manager draws it: a line reaches the screen in its kind's colour, inside the chat list.
    set.BroadcastLine(1, "[P]Ally : hi", 25);
    // Drops the texts recorded so far, so that the line found below must come from this one Draw.
    env.batcher.Clear();
    windows->Draw();
    const uitest::RecordedText* line = Find("[P]Ally : hi");
    ASSERT_NE(line, nullptr);
    // The third argument of BroadcastLine is an index into the list's palette, so colour 25 has to
    // come out as entry 25 and not as a colour derived from kind 1.
    EXPECT_EQ(line->colour, CUIControlListBox::kPalette[25]);
    const CUIControlListBox* list = chat->GetOwnList()->GetListBox();
    EXPECT_GE(line->rect.top, list->m_Y);
    EXPECT_LT(line->rect.top, list->m_Y + list->m_Height);
}

TEST_F(ChatWindowTest, TypedLinesLeaveWithTheWindowsKindAndSlashLinesGoToTheProcessor) {
    Type("hello");
    Type("/" + std::string(kPartyWord) + " hi");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[0].command);
    EXPECT_EQ(sent[0].kind, 0);
    EXPECT_EQ(sent[0].text, "hello");
    EXPECT_EQ(sent[0].second, "Me") << "the own name goes with a channel line";
    EXPECT_TRUE(sent[1].command);
    EXPECT_EQ(sent[1].text, std::string(kPartyWord) + " hi") << "the processor gets the line after the slash";

    // A channel word and Space switch the kind through the input line's key handler; the line empties.
    edit->SetFocus();
    edit->SetText(("/" + std::string(kPartyWord) + " ").c_str());
    EXPECT_TRUE(EditTextInputPoolClass::GetInstance()->OnChatSpaceKey(edit->GetWindow()));
    EXPECT_EQ(chat->GetChatKind(), 1);
    char text[EditTextInputClass::kTextBytes];
    // GetText returns the length, so 0 shows that the channel word was removed from the line once
    // it had switched the kind.
    EXPECT_EQ(edit->GetText(text), 0);
    Type("to the party");
    EXPECT_EQ(sent.back().kind, 1);

    // A whisper word with a name switches to whispers to that name; a 21-byte name changes nothing.
    for (const auto& [name, switches] :
         std::vector<std::pair<std::string, bool>>{{std::string(21, 'n'), false}, {"Friend", true}}) {
        // The overlong name is tried first. Had it been accepted, the handler would have answered
        // true there, and the second name is what leaves the kind at 5 and the receiver at
        // "Friend".
        edit->SetText(("/" + std::string(kWhisperWord) + " " + name + " ").c_str());
        EXPECT_EQ(EditTextInputPoolClass::GetInstance()->OnChatSpaceKey(edit->GetWindow()), switches) << name;
    }
    EXPECT_EQ(chat->GetChatKind(), 5);
    EXPECT_EQ(set.m_WhisperName, "Friend");
    Type("psst");
    EXPECT_EQ(sent.back().kind, 5);
    EXPECT_EQ(sent.back().second, "Friend");

    // Empty lines leave nothing; test commands never leave, whatever the grade.
    const size_t before = sent.size();
    Type("");
    Type("!*camera mode 2");
    EXPECT_EQ(sent.size(), before);
}

TEST_F(ChatWindowTest, TestCommandsOfStaffSetTheirSwitchesAndNothingElse) {
    // The windows the commands reach, as the client installs them.
    InstallHudWiring();
    InstallRespawnWiring();
    // The extra classes were registered after SetUp had built its manager, so the windows are
    // built again to include them. That destroys the old chat window, and both chat and edit have
    // to be fetched anew.
    windows.reset();
    windows = std::make_unique<CUIWindowMgr>();
    windows->OpenStartupWindows();
    chat = CChatWindow::Find();
    ASSERT_NE(chat, nullptr);
    edit = chat->GetInputControl();
    auto* target = dynamic_cast<CTargetWindow*>(windows->FindWindowById(CTargetWindow::kWindowId));
    auto* respawn = dynamic_cast<CUIRespawn*>(windows->FindWindowById(CUIRespawn::kWindowId));
    ASSERT_TRUE(target && respawn);
    HCamera camera{HalixID2(0x10000, 9), nullptr};

    struct Switches {
        bool targetInfo;
        uint8_t testCamera;
        uint32_t cameraMode;
        int32_t bindPosition, returnPortal;
        // The defaulted comparison covers all five members, so a command that also changes a
        // switch it should leave alone fails its row.
        bool operator==(const Switches&) const = default;
    };
    auto now = [&] {
        return Switches{target->m_DebugInfo, camera.m_bTestMode, camera.m_nCameraMode,
                        respawn->GetBindPosition(), player.GetReturnPortalId()};
    };
    // Each row starts from the same state, set in the loop below: info off, test camera off,
    // camera mode 1, bind position 5 and return portal 6. A row that ends in {false, 0, 1, 5, 6}
    // has therefore changed nothing. Camera mode 4 is taken over, while mode 5 ends at 1.
    const struct {
        uint8_t grade;
        const char* line;
        Switches after;
    } cases[] = {
        {11, "!*show target info on", {true, 0, 1, 5, 6}},
        {11, "!*show target info off", {false, 0, 1, 5, 6}},
        {11, "!*test camera on", {false, 1, 1, 5, 6}},
        {11, "!*camera mode 4", {false, 0, 4, 5, 6}},
        {11, "!*camera mode 5", {false, 0, 1, 5, 6}},
        {11, "!*respawn bind pos", {false, 0, 1, 0, 6}},
        {11, "!*respawn cur pos", {false, 0, 1, 5, 0}},
        {11, "!* show target info on", {false, 0, 1, 5, 6}},  // compared exactly
        {10, "!*show target info on", {false, 0, 1, 5, 6}},   // below the staff grade
        {11, "show target info on", {false, 0, 1, 5, 6}},     // an ordinary line
    };
    for (const auto& c : cases) {
        target->m_DebugInfo = false;
        camera.SetTestMode(false);
        camera.m_nCameraMode = 1;
        respawn->SetBindPosition(5);
        player.SetReturnPortalId(6);
        player.SetGrade(c.grade);
        const size_t before = sent.size();
        Type(c.line);
        EXPECT_TRUE(now() == c.after) << c.line << " (grade " << int(c.grade) << ")";
        // A line that starts with the exclamation mark is held back even when the command is
        // misspelt or the grade too low, so it adds nothing to the sent lines. The ordinary line
        // adds one.
        EXPECT_EQ(sent.size(), before + (c.line[0] == '!' ? 0 : 1)) << c.line;
    }
    // Switching off is checked on its own, because the loop starts with the test camera already
    // off and could not tell a working command from an ignored one.
    camera.SetTestMode(true);
    player.SetGrade(11);
    Type("!*test camera off");
    EXPECT_EQ(camera.m_bTestMode, 0);
    // The player hooks came with the wiring installed in this test and TearDown does not clear
    // them.
    GetPlayerHooks() = PlayerHooks{};
}

TEST_F(ChatWindowTest, ChannelWordsNeedTheirConditions) {
    // A guild counts as founded by the player when its id equals the player's character id, here
    // 7. The founder rows differ in one condition each, so a failing row points at the condition
    // that was missed.
    const struct {
        const char* text;
        int32_t guild;  // the local player's guild id (its character id is 7)
        int32_t feature28;
        bool switches;
        uint16_t kind;
        bool guildData = true;  // the guild's data has arrived
    } cases[] = {
        {"/gnotice", 7, 1, true, 18},         // the guild's founder, with guild notices on
        {"/gnotice", 7, 1, false, 0, false},  // the founder before the guild's data arrived
        {"/gnotice", 7, 0, false, 0},         // notices off
        {"/gnotice", 8, 1, false, 0},         // a member who did not found the guild
        {"/gnotice", 0, 1, false, 0},         // no guild
        {"/table", 0, 1, false, 0},           // a room word outside the rooms
        {"/unknown", 0, 1, false, 0},        {"/", 0, 1, false, 0}, {"party", 0, 1, false, 0},  // no slash
        {"/party   ", 0, 1, true, 1},
    };
    for (const auto& c : cases) {
        ScopedFeatures features({{28, c.feature28}});
        player.SetGuild(c.guild, "Guild");
        // An empty name stands for a guild whose data has not arrived, which is enough to refuse
        // the guild notice word even to the founder.
        GuildDataManager::Instance().SetGuildNameText(c.guildData ? "Guild" : "");
        // Starts each row from kind 0, so that a refused word has to leave 0 and a kind set by the
        // row before cannot be mistaken for a result.
        chat->SetChatKind(0);
        EXPECT_EQ(chat->ParseChannelCommand(c.text), c.switches) << c.text << " " << c.guild;
        EXPECT_EQ(chat->GetChatKind(), c.kind) << c.text;
    }
    GuildDataManager::Instance().SetGuildNameText("");
}

TEST_F(ChatWindowTest, HistoryKeepsTenLinesAndTheArrowKeysWalkIt) {
    // One line more than the history can hold, so the oldest slot is written over.
    for (int i = 1; i <= 11; ++i) Type("line " + std::to_string(i));
    const auto& history = EditTextInputPoolClass::GetHooks().chatHistory;
    ASSERT_TRUE(history) << "the input line's arrow keys are installed";
    std::vector<std::string> held;
    for (int i = 0; i < CChatWindow::kHistorySlots; ++i) held.push_back(chat->GetHistorySlot(i));
    EXPECT_EQ(std::count(held.begin(), held.end(), "line 1"), 0) << "the eleventh line pushed out the first";
    EXPECT_EQ(std::count(held.begin(), held.end(), "line 11"), 1);

    Type("line 5");  // typed again: moves to the newest slot, its old slot empties
    held.clear();
    for (int i = 0; i < CChatWindow::kHistorySlots; ++i) held.push_back(chat->GetHistorySlot(i));
    EXPECT_EQ(std::count(held.begin(), held.end(), "line 5"), 1);

    char text[EditTextInputClass::kTextBytes];
    history(true);
    edit->GetText(text);
    EXPECT_STREQ(text, "line 5");
    history(true);
    edit->GetText(text);
    EXPECT_STREQ(text, "line 11");
    history(false);
    history(false);
    edit->GetText(text);
    EXPECT_STREQ(text, "line 3") << "the repeated line took the slot after the newest: line 2 is gone";
}

TEST_F(ChatWindowTest, FilterFlagsDecideWhichLinesShowAndNoticesFade) {
    // The expected values are those of the filter flags as they stand in a new window, before a
    // box has been clicked.
    const struct {
        uint16_t kind;
        bool shown;
    } cases[] = {{0, true},  {1, true},   {2, true},   {3, true},   {4, true},   {5, true},   {17, true},
                 {13, true}, {14, true},  {21, true},  {22, true},  {6, false},  {16, false}, {20, false},
                 {7, false}, {10, false}, {12, false}, {19, false}, {23, false}, {24, false}};
    for (const auto& c : cases) {
        const size_t before = OwnRows().size();
        set.BroadcastLine(c.kind, ("kind " + std::to_string(c.kind)).c_str(), 23);
        // Compares row counts before and after each line. Eleven kinds are shown, far below the
        // sixty rows the list keeps, so no old row drops out to hide an added one.
        EXPECT_EQ(OwnRows().size() - before, c.shown ? 1u : 0u) << "kind " << c.kind;
    }
    chat->AddChatLine(0, "highlighted", 29);
    const CUIControlListBox* list = chat->GetOwnList()->GetListBox();
    EXPECT_EQ(list->GetRow(list->GetRowCount() - 1)->m_ColourIndex, 29);

    // The filter popup: box 2 is the rank flag, box 10 the guild flag; a release elsewhere does nothing.
    CChatOption& options = *chat->GetOptions();
    options.Show();
    ClickControl(options, CChatOption::kBoxKind17);
    EXPECT_TRUE(options.OnLButtonUp());
    EXPECT_FALSE(options.m_Kind17);
    EXPECT_TRUE(options.m_Kind2);
    EXPECT_EQ(sound.sounds.back(), "click.wav");
    ClickControl(options, CChatOption::kBoxKind2);
    EXPECT_TRUE(options.OnLButtonUp());
    EXPECT_FALSE(options.m_Kind2);
    // Moves to the bottom right corner of the popup, which no box covers. The release then answers
    // false, so the caller knows that the click was not taken.
    MoveMouse(options.m_X + options.m_Width - 2, options.m_Y + options.m_Height - 2);
    EXPECT_FALSE(options.OnLButtonUp());
    size_t before = OwnRows().size();
    set.BroadcastLine(17, "rank line", 26);
    set.BroadcastLine(2, "guild line", 26);
    EXPECT_EQ(OwnRows().size(), before);
    // These kinds start hidden, as kind 12 showed in the table above, so here the click turns a
    // flag on, where the two clicks before turned theirs off.
    ClickControl(options, CChatOption::kBoxKinds11To12);
    options.OnLButtonUp();
    set.BroadcastLine(12, "result", 28);
    EXPECT_EQ(OwnRows().back(), "result");

    // Guild notices go to the strip, which empties ten seconds after its last line.
    const CUIControlListBox* strip = chat->GetNoticeStrip();
    before = OwnRows().size();
    set.BroadcastLine(18, "notice", 36);
    EXPECT_EQ(OwnRows().size(), before);
    ASSERT_EQ(strip->GetRowCount(), 1);
    // The row in the strip has colour 18, although the broadcast passed 36. The strip does not
    // take over the caller's colour as the chat list does.
    EXPECT_EQ(strip->GetRow(0)->m_ColourIndex, 18);
    // The two updates add up to 10.1 seconds. The first stops just short of the limit, so the
    // strip must still hold its line, and the second carries it over.
    chat->Update(9.9f);
    EXPECT_EQ(strip->GetRowCount(), 1);
    chat->Update(0.2f);
    EXPECT_EQ(strip->GetRowCount(), 0);
}

TEST_F(ChatWindowTest, ListKeepsSixtyRowsScrollsAndTheLineCountPopupResizesUpwards) {
    // Sixty-one lines for a list of sixty, so the first must drop out and "row 2" becomes the
    // oldest.
    for (int i = 1; i <= 61; ++i) chat->AddChatLine(0, ("row " + std::to_string(i)).c_str(), 23);
    std::vector<std::string> rows = OwnRows();
    ASSERT_EQ(rows.size(), 60u);
    EXPECT_EQ(rows.front(), "row 2");
    EXPECT_EQ(rows.back(), "row 61");
    CUIControlListBox* list = chat->GetOwnList()->GetListBox();
    EXPECT_EQ(list->m_TopRow, 60 - list->GetVisibleRowCount()) << "a new line shows the newest rows";

    // Drawn rows are the visible ones from the top row, each in its row's colour, right of the bar.
    env.batcher.Clear();
    chat->GetOwnList()->Draw();
    // Guards the back and front calls below, which are undefined on an empty vector.
    ASSERT_FALSE(env.batcher.texts.empty());
    EXPECT_EQ(env.batcher.texts.back().text, "row 61");
    EXPECT_GE(env.batcher.texts.front().rect.left, list->m_X + 2 + list->m_pScrollBar->m_Width);
    const int wheelTop = list->m_TopRow;
    MoveMouse(0, 0);  // the wheel scrolls the current list wherever the mouse is
    // Three wheel steps move the top row up by three. The list has to stand at its end first,
    // which the added lines have seen to.
    EXPECT_TRUE(chat->OnMouseWheel(3));
    EXPECT_EQ(list->m_TopRow, wheelTop - 3);

    // Line-count popup: the third button chooses 10 lines; the window grows upwards, the bottom stays.
    const int bottom = chat->m_Y + chat->m_Height;
    CUIChatWindowSize* popup = chat->GetSizePopup();
    ASSERT_TRUE(popup->m_Openable);
    popup->Show();
    // Moving the popup by hand does not move its buttons. ArrangeControls places them again, and
    // without it the mouse would be aimed at their old positions.
    popup->m_X = 400;
    popup->m_Y = 300;
    popup->ArrangeControls();
    const CUIControlBase* third = popup->GetControl(2);
    MoveMouse(third->m_X + 2, third->m_Y + 2);
    EXPECT_TRUE(chat->OnLButtonDown()) << "while the popup shows, presses go to it";
    sound.sounds.clear();
    // The release goes to the chat window, which passes it to the popup. The choice then closes
    // the popup, plays one click and resizes the list to ten rows.
    EXPECT_TRUE(chat->OnLButtonUp());
    EXPECT_EQ(popup->m_LineCount, 10);
    EXPECT_EQ(sound.sounds, std::vector<std::string>{"click.wav"});
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(chat->m_Y + chat->m_Height, bottom);
    EXPECT_EQ(list->GetVisibleRowCount(), 10);

    // A release on the popup outside its buttons chooses nothing.
    popup->Show();
    // One pixel inside the bottom right corner, so still on the popup but on none of its buttons.
    MoveMouse(popup->m_X + popup->m_Width - 1, popup->m_Y + popup->m_Height - 1);
    EXPECT_FALSE(popup->OnLButtonUp());
    EXPECT_EQ(popup->m_LineCount, 10);
}

TEST_F(ChatWindowTest, TabsSwitchKindsUnderTheirConditionsAndGiveWayToOpenChannelWindows) {
    // Both features are fixed at the start, so that the refusals below do not depend on defaults.
    // The inner scope later turns 16 on for the guild part.
    ScopedFeatures features({{16, 0}, {51, 0}});
    EXPECT_FALSE(Click(CChatWindow::kTabParty)) << "not in a party";
    EXPECT_EQ(chat->GetCurrentTab(), 0);
    EXPECT_TRUE(sound.sounds.empty());
    {
        // The party's own lines stay out of this window's test.
        testsupport::RecordingChat partyLines;
        CPartyData::MemberRecord leader;
        leader.key = HalixID2(0x30100, 88);
        leader.name = "Leader";
        CPartyData::Instance().SetParty({leader}, 0, false);
        ASSERT_TRUE(CPartyData::Instance().IsInParty());
        EXPECT_TRUE(Click(CChatWindow::kTabParty));
        // Leaving the party does not switch the tab back: kind 1 is still current afterwards, and
        // the refused clicks are measured against it.
        CPartyData::Instance().Clear();
    }
    EXPECT_EQ(chat->GetChatKind(), 1);
    EXPECT_EQ(chat->GetCurrentTab(), 1);
    EXPECT_EQ(sound.sounds.back(), "click.wav");
    sound.sounds.clear();
    for (int refused : {CChatWindow::kTabRank, CChatWindow::kTabGuild, CChatWindow::kTabAlliance}) {
        EXPECT_FALSE(Click(refused)) << "no guild, no alliance; the guild tab is off without feature 16";
        EXPECT_EQ(chat->GetChatKind(), 1);
    }
    EXPECT_TRUE(sound.sounds.empty()) << "a refused click is silent";
    EXPECT_TRUE(Click(CChatWindow::kTabOwn));
    EXPECT_EQ(chat->GetChatKind(), 3);
    {
        ScopedFeatures guilds({{16, 1}});
        player.SetGuild(55, "Guild");
        // Lays the row out again because the guild and the feature have just changed, and a tab
        // has to be in place before Click aims at it.
        chat->LayoutTabButtons();
        EXPECT_TRUE(Click(CChatWindow::kTabGuild));
        EXPECT_EQ(chat->GetChatKind(), 2);
        EXPECT_TRUE(Click(CChatWindow::kTabRank));
        EXPECT_EQ(chat->GetChatKind(), 17);
        GuildDataManager::Instance().SetAllianceGuildId(77);
        EXPECT_TRUE(Click(CChatWindow::kTabAlliance));
        EXPECT_EQ(chat->GetChatKind(), 4);
        // The guild data is one shared object, so the alliance is removed again before the test
        // goes on.
        GuildDataManager::Instance().SetAllianceGuildId(0);
    }

    // An open party window takes the party tab out of the row; the rank tab moves into its place.
    const int partyX = chat->GetControl(CChatWindow::kTabParty)->m_X;
    windows->OpenWindowById(3, 0);
    chat->LayoutTabButtons();
    EXPECT_FALSE(chat->GetControl(CChatWindow::kTabParty)->m_Visible);
    EXPECT_EQ(chat->GetControl(CChatWindow::kTabRank)->m_X, partyX);
    // The manager's relayout closes the channel windows and lays the row out through the chat wiring.
    ASSERT_TRUE(CUIWindowMgr::Hooks().relayoutChatWindow);
    windows->RelayoutWindows();
    EXPECT_TRUE(chat->GetControl(CChatWindow::kTabParty)->m_Visible);
    EXPECT_EQ(chat->GetControl(CChatWindow::kTabParty)->m_X, partyX);

    // Unlocked, a party tab held and dragged off opens the party window under the mouse.
    chat->GetOptions()->SetLocked(false);
    const CUIControlBase* party = chat->GetControl(CChatWindow::kTabParty);
    MoveMouse(party->m_X + 2, party->m_Y + 2);
    EXPECT_FALSE(chat->OnLButtonDown()) << "tabs act on release";
    // Sixty units above the tab and with the button still held, which is far enough to tear the
    // tab off.
    MoveMouse(party->m_X + 2, party->m_Y - 60);
    chat->OnMouseMove();
    auto* torn = dynamic_cast<StandInPartyWindow*>(windows->FindWindowById(3));
    ASSERT_NE(torn, nullptr);
    EXPECT_TRUE(windows->IsWindowOpen(3));
    EXPECT_TRUE(torn->m_FollowDrag);
    EXPECT_EQ(torn->presses, 1) << "the window takes over the held button";
    // The mouse is at the tab's left edge plus 2. Taking off the handle's offset of 30 and another
    // 10 puts the handle's left edge 10 units left of the mouse, so the mouse holds the handle and
    // the drag can go on without a new press.
    EXPECT_EQ(torn->m_X, party->m_X + 2 - 30 - 10);
    EXPECT_FALSE(party->m_Visible);
    EXPECT_EQ(chat->GetCurrentTab(), 0);
}

TEST_F(ChatWindowTest, LockedWindowStaysAndAnUnlockedOneMovesAndResizesWithinItsLimits) {
    const int x = chat->m_X, y = chat->m_Y;
    const CUIControlBase* handle = chat->GetControl(CChatWindow::kTabOwn);
    MoveMouse(handle->m_X + 5, handle->m_Y + 5);
    EXPECT_TRUE(chat->OnLButtonDown());
    // From 5 to 105 across and from 5 to -95 down, a move of 100 to the right and 100 up. The same
    // drag is made again once the window is unlocked, and then it has to move by just that much.
    MoveMouse(handle->m_X + 105, handle->m_Y - 95);
    chat->OnMouseMove();
    chat->OnLButtonUp();
    EXPECT_EQ(chat->m_X, x);
    EXPECT_EQ(chat->m_Y, y);
    const CUIControlListBox* list = chat->GetOwnList()->GetListBox();
    // The middle of the chat list lets the mouse through while the window is locked and catches it
    // once unlocked, as the second check after the popup shows.
    MoveMouse(list->m_X + list->m_Width / 2, list->m_Y + list->m_Height / 2);
    EXPECT_FALSE(chat->IsMouseOver()) << "locked, a click on the chat list reaches the world";

    // The lock box of the filter popup unlocks the window and its frame.
    EXPECT_TRUE(Click(CChatWindow::kOptionsButton));
    CChatOption& options = *chat->GetOptions();
    ASSERT_TRUE(options.IsVisible());
    EXPECT_EQ(options.m_Y + options.m_Height, chat->m_Y)
        << "no room below the window: the popup goes above it";
    const CUIControlBase* lock = options.GetControl(CChatOption::kBoxLock);
    MoveMouse(lock->m_X + 2, lock->m_Y + 2);
    // Press and release go to the chat window and not to the popup, to check that it hands them on
    // while the popup shows.
    EXPECT_TRUE(chat->OnLButtonDown());
    EXPECT_TRUE(chat->OnLButtonUp());
    EXPECT_FALSE(options.IsLocked());
    EXPECT_TRUE(chat->GetResizeFrame()->IsResizable());
    MoveMouse(1000, 10);
    EXPECT_FALSE(chat->OnLButtonDown()) << "a press outside the popup closes it";
    EXPECT_FALSE(options.IsVisible());
    MoveMouse(list->m_X + list->m_Width / 2, list->m_Y + list->m_Height / 2);
    EXPECT_TRUE(chat->IsMouseOver());

    MoveMouse(handle->m_X + 5, handle->m_Y + 5);
    EXPECT_TRUE(chat->OnLButtonDown());
    MoveMouse(handle->m_X + 105, handle->m_Y - 95);
    chat->OnMouseMove();
    chat->OnLButtonUp();
    EXPECT_EQ(chat->m_X, x + 100);
    EXPECT_EQ(chat->m_Y, y - 100);

    // The top-right corner of the frame dragged far out stops at 600 x 400; dragged in, at the layout width.
    const CUIFlexibleSizeWindow* frame = chat->GetResizeFrame();
    // Two units in from the right and one down from the top, so the press takes hold of both edges
    // and the drag changes width and height together.
    MoveMouse(frame->m_X + frame->m_Width - 2, frame->m_Y + 1);
    ASSERT_TRUE(chat->OnLButtonDown());
    MoveMouse(1000, 5);
    EXPECT_TRUE(chat->OnMouseMove());
    EXPECT_EQ(chat->m_Width, CChatWindow::kMaxWidth);
    EXPECT_EQ(chat->m_Height, CChatWindow::kMaxHeight);
    // Far to the left and below, which asks for a width of about 20. The width stops at the
    // layout's own, which serves as the lower limit.
    MoveMouse(chat->m_X + 20, 600);
    chat->OnMouseMove();
    chat->OnLButtonUp();
    EXPECT_EQ(chat->m_Width, testsupport::ChatCommonLayout().width);
    EXPECT_EQ(list->m_Width, chat->m_Width - 30) << "the list keeps its layout margins";
}

TEST_F(ChatWindowTest, InTheRightHalfOfTheScreenDraggingTheTopEdgeKeepsTheWidth) {
    EXPECT_TRUE(Click(CChatWindow::kOptionsButton));
    const CUIControlBase* lock = chat->GetOptions()->GetControl(CChatOption::kBoxLock);
    MoveMouse(lock->m_X + 2, lock->m_Y + 2);
    // This press and release tick the lock box, and the press at 1000, 10 further down closes the
    // popup, which would otherwise go on taking the mouse.
    chat->OnLButtonDown();
    chat->OnLButtonUp();
    MoveMouse(1000, 10);
    chat->OnLButtonDown();
    ASSERT_FALSE(chat->GetOptions()->IsLocked());
    // With a screen width of 1024 the middle is at 512, so x 600 puts the window's left edge in
    // the right half.
    chat->SetRect(600, 300, chat->m_Width, chat->m_Height);
    const int width = chat->m_Width, bottom = chat->m_Y + chat->m_Height;
    const CUIFlexibleSizeWindow* frame = chat->GetResizeFrame();
    const int x = frame->m_X + frame->m_Width / 2, y = frame->m_Y + 1;
    MoveMouse(x, y);
    ASSERT_TRUE(chat->OnLButtonDown());
    // Moves up 30 units in three steps and not in one, so that a width error made at each mouse
    // move would add up and show.
    for (int step = 1; step <= 3; ++step) {
        MoveMouse(x, y - 10 * step);
        chat->OnMouseMove();
    }
    chat->OnLButtonUp();
    EXPECT_EQ(chat->m_Width, width) << "the frame lies without its left margin here";
    EXPECT_EQ(chat->m_Y + chat->m_Height, bottom);
    EXPECT_GT(chat->m_Height, testsupport::ChatCommonLayout().height);
}

TEST_F(ChatWindowTest, BackslashInAnEmptyLineSwitchesToWhispers) {
    edit->SetFocus();
    edit->SetText("not empty");
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    // The key is left to the input line as an ordinary character while text is there, so the
    // handler answers false and the kind stays 0.
    EXPECT_FALSE(pool->OnChatActivateKey(edit->GetWindow()));
    EXPECT_EQ(chat->GetChatKind(), 0);
    edit->ClearText();
    EXPECT_TRUE(pool->OnChatActivateKey(edit->GetWindow()));
    EXPECT_EQ(chat->GetChatKind(), 5);
    EXPECT_TRUE(edit->IsActive());
}

TEST_F(ChatWindowTest, FunctionKeysAndAltGSelectKindsThroughTheKeyboardReader) {
    CKeyboardInput keyboard;
    ASSERT_EQ(keyboard.Create(), 0);
    InstallGameKeyboardPartner();
    // The modifiers are released before ProcessKeys runs, so the reader has to tell from the order
    // of the key events that Alt was down when G was tapped. The answer is the chat kind
    // afterwards.
    auto press = [&](std::initializer_list<SDL_Scancode> held, SDL_Scancode key) {
        for (SDL_Scancode h : held) m_Input.KeyDown(h);
        m_Input.Tap(key);
        for (SDL_Scancode h : held) m_Input.KeyUp(h);
        keyboard.ProcessKeys();
        return chat->GetChatKind();
    };
    EXPECT_EQ(press({}, SDL_SCANCODE_F7), 1);
    EXPECT_TRUE(edit->IsActive()) << "a kind key hands the input line the focus";
    // A kind key moves the focus to the input line, so it is handed back to the main window before
    // the next key; otherwise that key would arrive while a line is being typed.
    win32::SetFocus(m_Main);
    EXPECT_EQ(press({}, SDL_SCANCODE_F10), 0);
    win32::SetFocus(m_Main);
    EXPECT_EQ(press({}, SDL_SCANCODE_F8), 2);
    win32::SetFocus(m_Main);
    EXPECT_EQ(press({}, SDL_SCANCODE_F10), 0);
    win32::SetFocus(m_Main);
    EXPECT_EQ(press({}, SDL_SCANCODE_G), 0) << "G alone is not a chat key";
    EXPECT_EQ(press({SDL_SCANCODE_LALT}, SDL_SCANCODE_G), 2);

    // F9 prepares the whisper command in the input line.
    win32::SetFocus(m_Main);
    press({}, SDL_SCANCODE_F9);
    char text[EditTextInputClass::kTextBytes];
    edit->GetText(text);
    EXPECT_EQ(std::string(text), "/" + std::string(kWhisperWord) + " ");

    // Page Up (asked of the partner in the game world only) moves the list up by the popup's line
    // count, never above the first row; Page Down not past the last page.
    for (int i = 0; i < 40; ++i) chat->AddChatLine(0, "row", 23);
    CUIControlListBox* list = chat->GetOwnList()->GetListBox();
    const int last = list->m_TopRow;
    ASSERT_GT(last, 5);
    CKeyboardGamePartner& game = CKeyboardGamePartner::Get();
    game.ChatScrollPage(-1);
    EXPECT_EQ(list->m_TopRow, last - 5);
    // Ten pages of five rows are 50, more than the list can move, so both loops run into their
    // limit and must stop at row 0 and at the last page.
    for (int i = 0; i < 10; ++i) game.ChatScrollPage(-1);
    EXPECT_EQ(list->m_TopRow, 0);
    for (int i = 0; i < 10; ++i) game.ChatScrollPage(1);
    EXPECT_EQ(list->m_TopRow, last);
    keyboard.Release();
    // The partner installed above is global and not covered by TearDown.
    CKeyboardGamePartner::Set(nullptr);
}

TEST_F(ChatWindowTest, EnterToTheGameWindowFocusesTheLineAndShiftMakesItLabelled) {
    InstallInterfaceWiring();  // the window procedure asks the scene graph for the local player
    // Chooses a kind other than the default, so that plain Enter can be seen to keep it. With
    // Shift the same key then changes it to kind 3.
    chat->SelectPartyKind();
    win32::SetFocus(m_Main);
    sound.sounds.clear();
    MainWindowProc(m_Main, WM_CHAR, 13, 0);
    EXPECT_EQ(chat->GetChatKind(), 1);
    EXPECT_TRUE(edit->HasFocus());
    EXPECT_EQ(sound.sounds, std::vector<std::string>{"chat_up.wav"});

    win32::SetFocus(m_Main);
    m_Input.KeyDown(SDL_SCANCODE_LSHIFT);
    // The key state changes only when events are pumped, so Shift has to be pumped down before the
    // message is handled and pumped up again after it.
    Pump();
    MainWindowProc(m_Main, WM_CHAR, 13, 0);
    m_Input.KeyUp(SDL_SCANCODE_LSHIFT);
    Pump();
    EXPECT_EQ(chat->GetChatKind(), 3);
    EXPECT_TRUE(edit->HasFocus());
    // The window procedure's hooks were installed in this test and are not reset by TearDown.
    WindowProcHooks() = MainWindowProcHooks();
}

TEST_F(ChatWindowTest, LatinAndKoreanTypedThroughTheInputMethodLeaveAsCodePage949) {
    edit->SetFocus();
    m_Input.Text("hi ");
    // The text being composed must not enter the line by itself; only the commit adds it. If both
    // counted, the syllable would be sent twice.
    m_Input.Editing("\xED\x95\x9C", 1);  // composing the syllable, then committing it
    m_Input.Text("\xED\x95\x9C");
    Pump();
    m_Input.Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Pump();
    chat->Update(0.0f);
    ASSERT_EQ(sent.size(), 1u);
    // The syllable arrives as three bytes of UTF-8 and leaves as the two bytes C7 D1, so the whole
    // line is five bytes long.
    EXPECT_EQ(sent[0].text, "hi \xC7\xD1");
    EXPECT_EQ(sent[0].kind, 0);
    char text[EditTextInputClass::kTextBytes];
    EXPECT_EQ(edit->GetText(text), 0) << "the input line empties after the line leaves";
}

}  // namespace

namespace {

TEST(ChatWindowWithoutLayout, StaysClosedAndIgnoresEverything) {
    uitest::UiEnv env;  // no layout files under the program folder
    // Built directly, without a manager, so its place and size come from these arguments. It
    // reaches from y 593 down to 743, which puts the mouse position used below inside it.
    CChatWindow chat(nullptr, 0, 593, 250, 150);
    EXPECT_FALSE(chat.m_Openable);
    EXPECT_FALSE(chat.GetSizePopup()->m_Openable);
    chat.AddChatLine(0, "line", 23);
    chat.AddChatLine(18, "notice", 36);
    // Eleven seconds is past the ten after which the notice strip empties, so the timer's path
    // also runs without a strip from a layout.
    chat.Update(11.0f);
    chat.Show();
    chat.Draw();
    env.MoveMouse(5, 600);
    chat.OnMouseMove();
    chat.OnLButtonDown();
    chat.OnLButtonUp();
    chat.OnMouseWheel(1);
    chat.HistoryPrev();
    EXPECT_FALSE(chat.OnSpaceKey());
    EXPECT_FALSE(chat.OnBackslashKey());
    // Without a layout there is no input control, so callers of GetInputControl have to allow for
    // null. The two key handlers above answer false for the same window.
    EXPECT_EQ(chat.GetInputControl(), nullptr);
}

}  // namespace
