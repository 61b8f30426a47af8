#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "entity/CPlayer.h"
#include "fixtures/TableWriter.h"
#include "shell/CompositionRoot.h"
#include "support/ChatLayouts.h"
#include "support/RecordingServices.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/EditControlTestEnv.h"
#include "ui/UIScreen.h"
#include "windows/chat/CChatOption.h"
#include "windows/chat/CChatWindow.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CUIChatListBox.h"
#include "windows/chat/CUIChatWindowSize.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr const char* kPartyWord = "party";
constexpr const char* kWhisperWord = "w";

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
        testsupport::TableWriter texts(CTextTable::kTextRecordSize);
        namespace fx = testsupport::tables;
        for (const auto& [id, text] : std::vector<std::pair<int, std::string>>{
                 {100012, kPartyWord}, {100022, kWhisperWord}, {100063, "[Party]"}, {100061, "[All]"}})
            texts.AppendRecord(fx::TextRecord(id, text));
        texts.WriteTo(env.dir.Join("Text.bin"));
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
        CChatWindow::GetSeams().lineOut = [this](bool command, uint16_t kind, const std::string& text,
                                                 const std::string& second) {
            sent.push_back({command, kind, text, second});
        };
        windows = std::make_unique<CUIWindowMgr>();
        windows->OpenStartupWindows();
        chat = CChatWindow::Find();
        ASSERT_NE(chat, nullptr);
        ASSERT_TRUE(chat->m_Openable);
        edit = chat->GetInputControl();
        ASSERT_NE(edit, nullptr);
    }
    void TearDown() override {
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
        chat->Update(0.0f);
    }
    std::vector<std::string> OwnRows() const {
        std::vector<std::string> rows;
        const CUIControlListBox* list = chat->GetOwnList()->GetListBox();
        for (int i = 0; i < list->GetRowCount(); ++i) rows.emplace_back(list->GetRowText(i));
        return rows;
    }
    void ClickControl(CUIBase& window, int index) {
        const CUIControlBase* control = window.GetControl(index);
        ASSERT_NE(control, nullptr);
        MoveMouse(control->m_X + 2, control->m_Y + 2);
        window.OnLButtonDown();
    }

    std::unique_ptr<CTextTable> table;
    CPlayer player;
    SceneGraphClass graph{nullptr, nullptr, nullptr, D3DXVECTOR3(0, 0, 0), 10000.0f, 108140.0f, 15000.0f, 500.0f};
    testsupport::RecordingSound sound;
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
    env.batcher.Clear();
    windows->Draw();
    const uitest::RecordedText* line = Find("[P]Ally : hi");
    ASSERT_NE(line, nullptr);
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
    EXPECT_EQ(edit->GetText(text), 0);
    Type("to the party");
    EXPECT_EQ(sent.back().kind, 1);

    // A whisper word with a name switches to whispers to that name; a 21-byte name changes nothing.
    for (const auto& [name, switches] : std::vector<std::pair<std::string, bool>>{
             {std::string(21, 'n'), false}, {"Friend", true}}) {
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

TEST_F(ChatWindowTest, HistoryKeepsTenLinesAndTheArrowKeysWalkIt) {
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
    const struct {
        uint16_t kind;
        bool shown;
    } cases[] = {{0, true},  {1, true},  {2, true},   {3, true},  {4, true},  {5, true},   {17, true},
                 {13, true}, {14, true}, {21, true},  {22, true}, {6, false}, {16, false}, {20, false},
                 {7, false}, {10, false}, {12, false}, {19, false}, {23, false}, {24, false}};
    for (const auto& c : cases) {
        const size_t before = OwnRows().size();
        set.BroadcastLine(c.kind, ("kind " + std::to_string(c.kind)).c_str(), 23);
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
    MoveMouse(options.m_X + options.m_Width - 2, options.m_Y + options.m_Height - 2);
    EXPECT_FALSE(options.OnLButtonUp());
    size_t before = OwnRows().size();
    set.BroadcastLine(17, "rank line", 26);
    set.BroadcastLine(2, "guild line", 26);
    EXPECT_EQ(OwnRows().size(), before);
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
    EXPECT_EQ(strip->GetRow(0)->m_ColourIndex, 18);
    chat->Update(9.9f);
    EXPECT_EQ(strip->GetRowCount(), 1);
    chat->Update(0.2f);
    EXPECT_EQ(strip->GetRowCount(), 0);
}

TEST_F(ChatWindowTest, ListKeepsSixtyRowsScrollsAndTheLineCountPopupResizesUpwards) {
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
    ASSERT_FALSE(env.batcher.texts.empty());
    EXPECT_EQ(env.batcher.texts.back().text, "row 61");
    EXPECT_GE(env.batcher.texts.front().rect.left, list->m_X + 2 + list->m_pScrollBar->m_Width);
    const int wheelTop = list->m_TopRow;
    MoveMouse(0, 0);  // the wheel scrolls the current list wherever the mouse is
    EXPECT_TRUE(chat->OnMouseWheel(3));
    EXPECT_EQ(list->m_TopRow, wheelTop - 3);

    // Line-count popup: the third button chooses 10 lines; the window grows upwards, the bottom stays.
    const int bottom = chat->m_Y + chat->m_Height;
    CUIChatWindowSize* popup = chat->GetSizePopup();
    ASSERT_TRUE(popup->m_Openable);
    popup->Show();
    popup->m_X = 400;
    popup->m_Y = 300;
    popup->ArrangeControls();
    const CUIControlBase* third = popup->GetControl(2);
    MoveMouse(third->m_X + 2, third->m_Y + 2);
    EXPECT_TRUE(chat->OnLButtonDown()) << "while the popup shows, presses go to it";
    sound.sounds.clear();
    EXPECT_TRUE(chat->OnLButtonUp());
    EXPECT_EQ(popup->m_LineCount, 10);
    EXPECT_EQ(sound.sounds, std::vector<std::string>{"click.wav"});
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(chat->m_Y + chat->m_Height, bottom);
    EXPECT_EQ(list->GetVisibleRowCount(), 10);

    // A release on the popup outside its buttons chooses nothing.
    popup->Show();
    MoveMouse(popup->m_X + popup->m_Width - 1, popup->m_Y + popup->m_Height - 1);
    EXPECT_FALSE(popup->OnLButtonUp());
    EXPECT_EQ(popup->m_LineCount, 10);
}

TEST_F(ChatWindowTest, LatinAndKoreanTypedThroughTheInputMethodLeaveAsCodePage949) {
    edit->SetFocus();
    m_Input.Text("hi ");
    m_Input.Editing("\xED\x95\x9C", 1);  // composing the syllable, then committing it
    m_Input.Text("\xED\x95\x9C");
    Pump();
    m_Input.Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Pump();
    chat->Update(0.0f);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "hi \xC7\xD1");
    EXPECT_EQ(sent[0].kind, 0);
    char text[EditTextInputClass::kTextBytes];
    EXPECT_EQ(edit->GetText(text), 0) << "the input line empties after the line leaves";
}

}  // namespace

namespace {

TEST(ChatWindowWithoutLayout, StaysClosedAndIgnoresEverything) {
    uitest::UiEnv env;  // no layout files under the program folder
    CChatWindow chat(nullptr, 0, 593, 250, 150);
    EXPECT_FALSE(chat.m_Openable);
    EXPECT_FALSE(chat.GetSizePopup()->m_Openable);
    chat.AddChatLine(0, "line", 23);
    chat.AddChatLine(18, "notice", 36);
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
    EXPECT_EQ(chat.GetInputControl(), nullptr);
}

}  // namespace
