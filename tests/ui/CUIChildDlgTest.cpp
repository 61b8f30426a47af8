/*
 * Builds message dialogs from a generated layout file and checks their size, button positions,
 * answers and drawing. The fixture writes the layout and clears the message box hooks before a
 * dialog is made, since the dialog takes its controls from that file. Tests then click by control
 * index or send keys to the edit box, and read the result, the input text and the recorded sounds.
 * Expected positions are computed from the same size constants that go into the layout, so the two
 * stay in step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditControlTestEnv.h"
#include "fixtures/UiLayoutWriter.h"
#include "support/RecordingServices.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/EditControlClass.h"
#include "ui/UIScreen.h"

namespace {

constexpr ime::HKL kJapaneseLayout = 0x04110411;
constexpr int kButtonW = 60, kButtonH = 20, kGap = 10, kMaxW = 40, kEditRowH = 24;

// Trade_Window.ui: OK, cancel (kGap right of OK), the edit frame's three pictures, a spare, the max
// button, and the nine frame pieces.
std::string ChildDlgLayout(int controls = CUIChildDlg::kControlCount) {
    fixtures::UiLayout layout;
    // The pieces use texture ids 120 to 128, the range the drawing test counts as frame.
    for (int i = 0; i < 9; ++i) {
        fixtures::UiRecord piece = fixtures::UiImageRecord(0, 0, 0, 8, 8, 120 + i);
        piece.width2 = piece.height2 = 8;
        layout.background.push_back(piece);
    }
    fixtures::UiRecord ok = fixtures::UiButtonRecord(1, 0, 0, "OK");
    ok.width = kButtonW;
    ok.height = kButtonH;
    fixtures::UiRecord cancel = fixtures::UiButtonRecord(2, kButtonW + kGap, 0, "Cancel");
    cancel.width = kButtonW;
    cancel.height = kButtonH;
    fixtures::UiRecord max = fixtures::UiButtonRecord(7, 0, 0, "Max");
    max.width = kMaxW;
    max.height = kButtonH;
    // Holds index 5, so that the max button lands on index 6, where the tests click it.
    fixtures::UiRecord spare;
    spare.type = fixtures::kUiBox;
    std::vector<fixtures::UiRecord> all = {ok,
                                           cancel,
                                           fixtures::UiImageRecord(3, 0, 0, 6, kEditRowH, 110),
                                           fixtures::UiImageRecord(4, 0, 0, 8, kEditRowH, 111),
                                           fixtures::UiImageRecord(5, 0, 0, 6, kEditRowH, 112),
                                           spare,
                                           max};
    // A smaller count drops controls from the end: 6 leaves out the max button.
    all.resize(static_cast<size_t>(controls));
    layout.controls = all;
    return fixtures::WriteUiLayout(layout);
}

class CUIChildDlgTest : public uitest::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        g_UIScreenWidth = 1024;
        g_UIScreenHeight = 768;
        env.dir.Write("bitmaps/interface4/UI/Trade_Window.ui", ChildDlgLayout());
        // The hooks are shared by the whole process, so they are emptied both before and after a
        // test.
        CUIMsgBoxMgr::Hooks() = {};
    }
    void TearDown() override {
        CUIMsgBoxMgr::Hooks() = {};
        EditFixture::TearDown();
    }
    // Makes a dialog with zero position and size, leaving it to measure itself. The flags choose
    // the OK button, cancel button, edit row and max button; 1234 is the number the max button
    // enters.
    std::unique_ptr<CUIChildDlg> Make(const char* text, bool ok, bool cancel, bool edit, bool max = false) {
        return std::make_unique<CUIChildDlg>(131, 0, 0, 0, 0, text, 0, ok, cancel, edit, false, int16_t{20},
                                             max, 1234);
    }
    static std::vector<std::string> Lines(const CUIChildDlg& dlg) {
        std::vector<std::string> out;
        for (const auto& line : dlg.GetLines()) out.push_back(line->text);
        return out;
    }
    // Clicks two pixels inside the control, sending move, press and release in the order a real
    // mouse would. Only the release's answer is returned, because that is what finishes a click.
    bool ClickControl(CUIChildDlg& dlg, int index) {
        const CUIControlBase* c = dlg.GetControl(index);
        MoveMouse(c->m_X + 2, c->m_Y + 2);
        dlg.OnMouseMove();
        dlg.OnLButtonDown();
        return dlg.OnLButtonUp();
    }
    // Height one text line takes up in the dialog: the font height plus 3 pixels.
    int Pitch() const { return env.FontHeight(CUIChildDlg::kFont) + 3; }

    testsupport::RecordingSound sound;
    std::vector<std::string>& sounds = sound.sounds;
};

TEST_F(CUIChildDlgTest, SizesToItsLinesEditRowAndButtons) {
    // Null text still makes one empty line, so the height includes one pitch. The two buttons set
    // the width: 16 + 2 * 70 = 156.
    auto empty = Make(nullptr, true, true, false);
    ASSERT_TRUE(empty->m_Openable);
    EXPECT_EQ(Lines(*empty), std::vector<std::string>{""});
    EXPECT_EQ(empty->m_Width, 16 + 2 * (kButtonW + kGap));
    EXPECT_EQ(empty->m_Height, 8 + Pitch() + 8 + 3 + kButtonH + 8 + 3);

    // Without buttons the text sets the width, and the 24 pixel edit row takes the place of the
    // button row in the height.
    auto noButtons = Make("abc", false, false, true);
    EXPECT_EQ(noButtons->m_Width, 16 + 3 * uitest::kCharWidth);
    EXPECT_EQ(noButtons->m_Height, 8 + Pitch() + 8 + 3 + kEditRowH);

    // 68 characters are 408 pixels: the first line is the shortest prefix that reaches 400 (67 characters,
    // 402 pixels); 170 characters make three lines.
    const std::string long68(68, 'x');
    std::vector<std::string> lines = Lines(*Make(long68.c_str(), true, false, false));
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(67, 'x'), "x"}));
    EXPECT_EQ(Lines(*Make(std::string(170, 'y').c_str(), true, false, false)).size(), 3u);

    // A double-byte character that would reach the limit moves whole to the next line.
    const std::string han = "\xC7\xD1";
    // The 66 letters take 396 pixels. A single-byte character that reaches 400 stays on its line,
    // but a double-byte one goes to the next, and splitting its two bytes would corrupt both
    // lines.
    const std::string mixed = std::string(66, 'a') + han + "b";
    lines = Lines(*Make(mixed.c_str(), true, false, false));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 2), han);

    // A text of 1024 characters is dropped entirely, not shortened.
    EXPECT_TRUE(Lines(*Make(std::string(1024, 'z').c_str(), true, false, false)).empty());
}

TEST_F(CUIChildDlgTest, ButtonsSitRightToLeftAndTheDialogSnapsOnScreen) {
    auto dlg = Make("question", true, true, true, true);
    dlg->SetPosition(1000, 300);
    EXPECT_EQ(dlg->m_X + dlg->m_Width, g_UIScreenWidth);  // pulled back onto the screen
    const CUIControlBase* ok = dlg->GetControl(0);
    const CUIControlBase* cancel = dlg->GetControl(1);
    const CUIControlBase* max = dlg->GetControl(6);
    // Placement starts at the right edge with cancel, and each further button goes its own width
    // plus the gap to the left.
    EXPECT_EQ(cancel->m_X, dlg->m_X + dlg->m_Width - kButtonW - kGap);
    EXPECT_EQ(ok->m_X, cancel->m_X - kButtonW - kGap);
    EXPECT_EQ(max->m_X, ok->m_X - kMaxW - kGap);
    EXPECT_EQ(ok->m_Y, dlg->m_Y + dlg->m_Height - 6 - kButtonH);
    // The edit box sits one row height above the buttons.
    EXPECT_EQ(dlg->GetEditBox()->GetY(), ok->m_Y - kEditRowH);

    dlg->CenterOnScreen();
    EXPECT_EQ(dlg->m_X, g_UIScreenWidth / 2 - dlg->m_Width / 2);
    EXPECT_EQ(dlg->m_Y, g_UIScreenHeight / 2 - dlg->m_Height / 2);
    // Centres x only; y goes to the fixed row 200, whatever the dialog's height.
    dlg->CenterHorizontally();
    EXPECT_EQ(dlg->m_Y, 200);
}

TEST_F(CUIChildDlgTest, AnswersByButtonsEnterAndTheMaxButton) {
    auto dlg = Make("name?", true, true, true, true);
    dlg->Show();
    EditControlClass* edit = dlg->GetEditBox();
    ASSERT_NE(edit, nullptr);

    EXPECT_TRUE(ClickControl(*dlg, 6));  // max fills in the number and does not finish
    EXPECT_EQ(dlg->GetResult(), CUIChildDlg::kNoAnswer);
    char text[EditControlClass::kTextBytes] = {};
    edit->GetText(text);
    EXPECT_STREQ(text, "1234");
    EXPECT_TRUE(sounds.empty());

    edit->SetText("Hero");
    EXPECT_TRUE(ClickControl(*dlg, 0));
    EXPECT_EQ(dlg->GetResult(), CUIChildDlg::kOk);
    EXPECT_EQ(dlg->GetInputText(), "Hero");
    // One sound in total, so the earlier click on max stayed silent.
    EXPECT_EQ(sounds, std::vector<std::string>{"click.wav"});

    // Showing the dialog again clears the previous answer. The loop below relies on this: its
    // second case expects no answer right after one that ended in OK.
    dlg->Show();
    EXPECT_TRUE(ClickControl(*dlg, 1));
    EXPECT_EQ(dlg->GetResult(), CUIChildDlg::kCancel);

    // Enter finishes the dialog except under a Japanese input locale, where it only copies the text.
    struct EnterCase {
        ime::HKL layout;
        int32_t result;
    };
    for (const EnterCase& c : {EnterCase{ime::kKoreanLayout, CUIChildDlg::kOk},
                               EnterCase{kJapaneseLayout, CUIChildDlg::kNoAnswer}}) {
        GetInputLocale().OnInputLanguageChange(m_Main, 0, static_cast<LPARAM>(c.layout));
        dlg->Show();
        edit->SetText("Typed");
        // The key goes to the edit box, not to the dialog. The dialog's result is read after an
        // Update.
        edit->OnKey(13);
        dlg->Update(0.1f);
        EXPECT_EQ(dlg->GetResult(), c.result);
        EXPECT_EQ(dlg->GetInputText(), "Typed");
    }

    // A hidden dialog must refuse the click, even with the pointer on its button.
    dlg->Hide();
    EXPECT_FALSE(ClickControl(*dlg, 0));
}

TEST_F(CUIChildDlgTest, LinesDrawWhiteOneUnderTheOtherInsideTheFrame) {
    auto dlg = Make("first", true, false, false);
    dlg->SetMessage("second", 14);
    dlg->SetPosition(100, 120);
    // Drops whatever was recorded before, so that the lines and frame pieces counted below come
    // from this one Draw.
    env.batcher.Clear();
    dlg->Draw();
    std::vector<uitest::RecordedText> lines;
    for (const auto& text : env.batcher.texts)
        if (text.text == "first" || text.text == "second") lines.push_back(text);
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& text : lines) {
        EXPECT_EQ(text.colour, 0xFFFFFFFFu) << "a line's colour index does not colour it";
        EXPECT_NE(text.effects & 1u, 0u) << "shadowed";
        EXPECT_EQ(text.rect.left, dlg->m_X + 8);
        EXPECT_EQ(text.rect.bottom - text.rect.top, Pitch());
    }
    EXPECT_EQ(lines[0].text, "first");
    // Text starts 8 pixels inside the frame, and the second line follows exactly one pitch lower.
    EXPECT_EQ(lines[0].rect.top, dlg->m_Y + 8);
    EXPECT_EQ(lines[1].rect.top, dlg->m_Y + 8 + Pitch());
    int framePieces = 0;
    for (const auto& sprite : env.batcher.sprites)
        framePieces += env.IdOf(sprite.texture) >= 120 && env.IdOf(sprite.texture) <= 128 ? 1 : 0;
    EXPECT_GE(framePieces, 4) << "at least the frame's corners";
}

TEST_F(CUIChildDlgTest, MessagesAppendOrResetAndBadLayoutsAreUnopenable) {
    auto dlg = Make("first", true, false, false);
    dlg->SetMessage("second", 13);
    EXPECT_EQ(Lines(*dlg), (std::vector<std::string>{"first", "second"}));
    const int twoLines = dlg->m_Height;
    // Replaces both lines with one, and the dialog shrinks by one pitch, so the size is worked out
    // again on a reset.
    dlg->ResetMessage("only");
    EXPECT_EQ(Lines(*dlg), std::vector<std::string>{"only"});
    EXPECT_EQ(dlg->m_Height, twoLines - Pitch());

    // Overwrites the layout for dialogs made from here on. Six controls are too few even though
    // this dialog does not ask for the max button. It must report that it cannot be opened, and
    // both release and Draw must still cope with it.
    env.dir.Write("bitmaps/interface4/UI/Trade_Window.ui", ChildDlgLayout(6));
    auto bad = Make("x", true, true, true);
    EXPECT_FALSE(bad->m_Openable);
    EXPECT_FALSE(bad->OnLButtonUp());
    bad->Draw();
}

}  // namespace
