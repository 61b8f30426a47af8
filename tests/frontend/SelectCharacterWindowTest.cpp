/*
 * Runs the character selection window against a sheet that holds test data and logs each request
 * as a string, so an effect can be checked without a server. The fixture fills two of the four
 * slots, installs its own variable manager, and only then builds the window on that sheet. Clicks
 * go through the window's mouse handlers, while dialog answers are written straight into the
 * dialog's result field and take effect at the next Update. Button states are recomputed by
 * RefreshButtons and text boxes by Draw, so a test has to call these after changing slots,
 * switches or the selection.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>

#include <memory>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "fixtures/UiLayoutWriter.h"
#include "frontend/CUISelectCharacter.h"
#include "frontend/FrontEndTestEnv.h"
#include "frontend/SelectPlayerSheetClass3.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlTextBox.h"
#include "ui/EditControlClass.h"

namespace {

using frontendtest::FrontEndFixture;
using Window = CUISelectCharacter;

// The last entry of the version table. SetFeature changes a feature for this one version and then
// makes that version current, so the other versions keep their settings.
constexpr int kSelectTestVersion = CFeatureSwitch::kVersionCount - 1;

// A selection sheet whose slots the test fills and whose requests it records.
class RecordingSelectWindowSheet : public SelectPlayerSheetClass3 {
public:
    RecordingSelectWindowSheet() : SelectPlayerSheetClass3(6, nullptr) {}

    // The index must be 0 to 3, because it goes straight into the array.
    const GateCharacterSlot& GetSlot(int32_t index) const override { return slots[index]; }
    int32_t GetSelectedSlot() const override { return selected; }
    // One empty slot is enough for false. The fixture fills slots 0 and 1, so a test must mark 2
    // and 3 as present to get true.
    bool AllSlotsUsed() const override {
        for (const GateCharacterSlot& slot : slots)
            if (!slot.present) return false;
        return true;
    }
    void EnterGame() override { calls.push_back("enter"); }
    void RequestDelete(int32_t slot) override { calls.push_back("delete " + std::to_string(slot)); }
    void RequestSeal() override { calls.push_back("seal"); }
    void RequestSealConfirm() override { calls.push_back("confirm"); }
    bool IsSealPendingSelected() const override { return sealPending; }
    // Gives 0 unless a seal is pending, so setting sealValue without sealPending has no effect.
    uint64_t GetSealPendingValue() const override { return sealPending ? sealValue : 0; }
    void ShowGateError(int32_t code) override { calls.push_back("error " + std::to_string(code)); }

    GateCharacterSlot slots[4];
    // -1 means that no character is picked; the window then draws empty text boxes.
    int32_t selected = -1;
    bool sealPending = false;
    uint64_t sealValue = 0;
    // Requests in the order they arrive. Tests compare the whole list, so an extra, missing or
    // reordered request fails them.
    std::vector<std::string> calls;
};

class SelectCharacterWindowTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        // The previous manager is kept so that TearDown can put it back; the global pointer must
        // not outlive this fixture's own object.
        previousVariables = CVariableManagerClass::GetInstance();
        CVariableManagerClass::SetInstance(&variables);
        SetFeature(38, false);
        sheet.slots[0] = Slot(7001, "Aldric", 12, 0x30104);
        sheet.slots[1] = Slot(7002, "Brynn", 40, 0x30288);
        window = std::make_unique<Window>(&sheet);
    }
    void TearDown() override {
        // Undoes SetUp in reverse. The window holds the sheet's address, so it goes first, while
        // the sheet, the variables and the environment still exist. Feature 38 lives in a shared
        // object and is switched off for the tests that follow.
        window.reset();
        SetFeature(38, false);
        CVariableManagerClass::SetInstance(previousVariables);
        FrontEndFixture::TearDown();
    }

    static GateCharacterSlot Slot(uint32_t id, const char* name, uint16_t level, uint32_t look) {
        GateCharacterSlot slot;
        slot.present = 1;
        slot.id = id;
        // A name longer than the array is cut, and the result is always terminated.
        std::snprintf(slot.name, sizeof(slot.name), "%s", name);
        slot.level = level;
        slot.typeWord = look;
        // The values are raw 32-bit words, so the float is stored by its bit pattern; a plain
        // conversion of a negative float to an unsigned type would be undefined. -50000 lies
        // outside every named region, which gives the location box a predictable text.
        slot.values[0] = slot.values[2] = std::bit_cast<uint32_t>(-50000.0f);
        return slot;
    }
    static void SetFeature(uint32_t feature, bool on) {
        CFeatureSwitch& features = CFeatureSwitch::Instance();
        features.SetFeatureForVersions(feature, on ? 1 : 0, {kSelectTestVersion});
        features.SetVersionKey(CFeatureSwitch::kVersionKeys[kSelectTestVersion]);
    }
    // The sheet's selection is set before the buttons are enabled, as if a character had been
    // clicked. It does not call RefreshButtons, which would disable start and delete again.
    void Pick(int slot) {
        sheet.selected = slot;
        window->EnablePickButtons();
    }
    bool Enabled(int index) const { return window->GetControl(index)->m_Enabled != 0; }
    // Press and release over a control of the window, or of a dialog when one is given.
    bool Click(CUIBase& target, int index) {
        // Aims two pixels inside the control's top left corner. The events go to the window even
        // when the target is a dialog, so the window's own forwarding to its dialogs is exercised
        // too. The result is that of the release.
        const CUIControlBase* control = target.GetControl(index);
        Env().ui.MoveMouse(control->m_X + 2, control->m_Y + 2);
        window->OnMouseMove();
        window->OnLButtonDown();
        return window->OnLButtonUp();
    }
    std::string Box(int index) const {
        // The index must belong to a text box, since the cast gives null for another kind of
        // control.
        return dynamic_cast<CUIControlTextBox*>(window->GetControl(index))->GetText();
    }
    std::vector<std::string> DialogLines(const CUIChildDlg& dialog) const {
        std::vector<std::string> lines;
        for (const auto& line : dialog.GetLines()) lines.push_back(line->text);
        return lines;
    }
    void TypeAndConfirm(const char* name) {
        // Needs an open delete dialog. The answer is written into the dialog without a mouse
        // click, and Update is what compares the name and acts on it.
        CUIChildDlg* dialog = window->GetDeleteDialog();
        dialog->GetEditBox()->SetText(name);
        dialog->m_Result = CUIChildDlg::kOk;
        window->Update(0.1f);
    }

    CVariableManagerClass variables;
    CVariableManagerClass* previousVariables = nullptr;
    RecordingSelectWindowSheet sheet;
    std::unique_ptr<Window> window;
};

TEST_F(SelectCharacterWindowTest, LayoutOfOtherThanNineControlsLeavesTheWindowUnopenable) {
    ASSERT_TRUE(window->m_Openable);
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(window->GetControl(Window::kNameBox))->m_BoldFlag, 1);
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(window->GetControl(Window::kLevelBox))->m_FontSize, 15);

    fixtures::UiLayout layout = testsupport::SelectPlayerLayout();
    layout.controls.pop_back();
    // The shortened layout replaces the file that windows load. The fixture's window was built
    // earlier and keeps its full set, so only the window constructed next sees eight controls.
    Env().ui.dir.Write("bitmaps/interface4/UI/SelectPlayer_1.ui", fixtures::WriteUiLayout(layout));
    Window eight(&sheet);
    EXPECT_FALSE(eight.m_Openable);
    // No result is checked here: the point is that refreshing and drawing survive a window whose
    // controls were not accepted.
    eight.RefreshButtons();
    eight.Draw();
}

TEST_F(SelectCharacterWindowTest, ButtonsFollowSlotsPickAndSealSwitches) {
    struct Case {
        bool allUsed;
        bool feature;
        const char* sealMode;  // nullptr: not defined
        bool create;
        bool seal;
    };
    // Create depends only on a free slot. Seal needs either the feature or a variable with a
    // non-zero number: "1" turns it on, while "0" and the non-numeric "abc" leave it off.
    const Case cases[] = {
        {false, false, nullptr, true, false}, {true, false, nullptr, false, false},
        {false, true, nullptr, true, true},   {false, false, "1", true, true},
        {false, false, "0", true, false},     {false, false, "abc", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sealMode ? c.sealMode : "-") + (c.allUsed ? " full" : "") +
                     (c.feature ? " feature" : ""));
        // A new manager for each case, so a variable registered by one case cannot leak into the
        // next.
        CVariableManagerClass fresh;
        CVariableManagerClass::SetInstance(&fresh);
        if (c.sealMode) fresh.RegisterVariable(std::make_unique<CVariable>("ZERAVSEAL_MODE", c.sealMode));
        SetFeature(38, c.feature);
        for (int i = 2; i < 4; ++i) sheet.slots[i].present = c.allUsed ? 1 : 0;
        // Picking first enables start and delete, so that the refresh below has something to
        // disable.
        Pick(0);
        // Set by hand to show that disabling the button also clears its hover mark.
        window->GetControl(Window::kStartButton)->m_Hover = 1;
        window->RefreshButtons();
        EXPECT_FALSE(Enabled(Window::kStartButton));
        EXPECT_FALSE(Enabled(Window::kDeleteButton));
        EXPECT_EQ(window->GetControl(Window::kStartButton)->m_Hover, 0);
        EXPECT_EQ(Enabled(Window::kCreateButton), c.create);
        EXPECT_EQ(Enabled(Window::kSealButton), c.seal);
        window->EnablePickButtons();
        EXPECT_TRUE(Enabled(Window::kStartButton));
        EXPECT_TRUE(Enabled(Window::kDeleteButton));
        // The global pointer must leave the local manager before that object ends with this pass
        // of the loop.
        CVariableManagerClass::SetInstance(&variables);
    }
}

TEST_F(SelectCharacterWindowTest, ButtonClicksStartCreateAndExit) {
    window->RefreshButtons();
    EXPECT_FALSE(Click(*window, Window::kStartButton));  // disabled until a pick
    Pick(1);
    EXPECT_TRUE(Click(*window, Window::kStartButton));
    EXPECT_EQ(sheet.calls, std::vector<std::string>{"enter"});

    EXPECT_TRUE(Click(*window, Window::kCreateButton));
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, ScreenChangeRequest::kChangeSheet);
    EXPECT_EQ(g_ScreenChangeRequest.m_nSheetId, ScreenChangeRequest::kCreatePlayer2);
    EXPECT_TRUE(g_ScreenChangeRequest.RunsEnter());

    EXPECT_TRUE(Click(*window, Window::kExitButton));
    EXPECT_EQ(Env().quits, 1);
    // Four clicks but three sounds: the first one hit the disabled start button and stayed silent.
    EXPECT_EQ(Env().sounds, (std::vector<std::string>{"click.wav", "click.wav", "click.wav"}));

    // All four slots used: the create button is disabled and does nothing.
    g_ScreenChangeRequest.Clear();
    for (int i = 2; i < 4; ++i) sheet.slots[i].present = 1;
    window->RefreshButtons();
    EXPECT_FALSE(Click(*window, Window::kCreateButton));
    // Enabling the button by force shows that the click handler checks for a free slot itself and
    // does not rely on the button state alone.
    window->GetControl(Window::kCreateButton)->SetEnable(true);
    Click(*window, Window::kCreateButton);
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, 0);
}

TEST_F(SelectCharacterWindowTest, TextBoxesShowThePickedCharacter) {
    window->Draw();
    for (int box = Window::kNameBox; box <= Window::kLocationBox; ++box) EXPECT_EQ(Box(box), "");
    Pick(1);
    window->Draw();
    EXPECT_EQ(Box(Window::kNameBox), "Brynn");
    EXPECT_EQ(Box(Window::kLevelBox), "40");
    EXPECT_EQ(Box(Window::kClassBox), g_pTextTable->GetClassText(0x30288));
    // Outside every named region.
    EXPECT_EQ(Box(Window::kLocationBox), Env().Text(2045));
    // Rules out a trivial match above, where an empty table text would equal a blank box.
    ASSERT_FALSE(Env().Text(2045).empty());
    sheet.selected = -1;
    window->Draw();
    EXPECT_EQ(Box(Window::kNameBox), "");
}

TEST_F(SelectCharacterWindowTest, DeleteDialogComparesTheTypedNameByteForByte) {
    Pick(1);
    ASSERT_TRUE(Click(*window, Window::kDeleteButton));
    CUIChildDlg* dialog = window->GetDeleteDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetId(), 131);
    EXPECT_EQ(DialogLines(*dialog).front(), Env().Text(52));

    // A trailing space, a different case, a missing letter and no text at all. Each must leave the
    // same dialog open, with its answer reset and its edit box emptied for another try.
    for (const char* wrong : {"Brynn ", "brynn", "Bryn", ""}) {
        SCOPED_TRACE(wrong);
        TypeAndConfirm(wrong);
        ASSERT_EQ(window->GetDeleteDialog(), dialog);
        EXPECT_EQ(dialog->GetResult(), CUIChildDlg::kNoAnswer);
        char text[EditControlClass::kTextBytes] = {};
        dialog->GetEditBox()->GetText(text);
        EXPECT_STREQ(text, "");
    }
    // One error for each of the four wrong names, and no delete request among them.
    EXPECT_EQ(sheet.calls, std::vector<std::string>(4, "error 11"));

    sheet.calls.clear();
    // Disabled by hand so that the check after the dialog closes proves the window enables it
    // again.
    window->GetControl(Window::kDeleteButton)->SetEnable(false);
    TypeAndConfirm("Brynn");
    // The request carries the slot index 1, not the character id 7002.
    EXPECT_EQ(sheet.calls, std::vector<std::string>{"delete 1"});
    EXPECT_EQ(window->GetDeleteDialog(), nullptr);
    EXPECT_TRUE(Enabled(Window::kDeleteButton));

    // Cancel closes without a request.
    Click(*window, Window::kDeleteButton);
    window->GetDeleteDialog()->m_Result = CUIChildDlg::kCancel;
    window->Update(0.1f);
    EXPECT_EQ(window->GetDeleteDialog(), nullptr);
    // Still the single delete from before, so cancelling added nothing.
    EXPECT_EQ(sheet.calls.size(), 1u);
}

TEST_F(SelectCharacterWindowTest, SealDialogHasTwoKindsAndSendsTheMatchingRequest) {
    // The feature must be on before the refresh, because that is when the seal button gets its
    // state.
    SetFeature(38, true);
    window->RefreshButtons();
    Pick(0);
    ASSERT_TRUE(Click(*window, Window::kSealButton));
    CUIChildDlg* dialog = window->GetSealDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(DialogLines(*dialog),
              (std::vector<std::string>{Env().Text(2040), Env().Text(2038), Env().Text(2039)}));
    EXPECT_EQ(dialog->GetEditBox(), nullptr);
    dialog->m_Result = CUIChildDlg::kOk;
    window->Update(0.1f);
    EXPECT_EQ(sheet.calls, std::vector<std::string>{"seal"});
    EXPECT_EQ(window->GetSealDialog(), nullptr);

    // The server asks for a confirmation: the 64-bit value is shown in full.
    sheet.sealPending = true;
    // Above the signed 64-bit maximum of about 9.22e18, so formatting it as signed would print
    // -6101065172474983726 instead.
    sheet.sealValue = 12345678901234567890ull;
    window->ShowSealDialog();
    EXPECT_EQ(DialogLines(*window->GetSealDialog()).back(),
              "Confirm the seal of Aldric (code 12345678901234567890).");
    window->GetSealDialog()->m_Result = CUIChildDlg::kOk;
    window->Update(0.1f);
    EXPECT_EQ(sheet.calls, (std::vector<std::string>{"seal", "confirm"}));

    // The seal is still pending, so this is the confirming kind again; cancelling it must leave
    // the two earlier requests as they are.
    window->ShowSealDialog();
    window->GetSealDialog()->m_Result = CUIChildDlg::kCancel;
    window->Update(0.1f);
    EXPECT_EQ(window->GetSealDialog(), nullptr);
    EXPECT_EQ(sheet.calls.size(), 2u);
}

TEST_F(SelectCharacterWindowTest, OpenDeleteDialogHoldsTheSealDialogAndTheMouse) {
    Pick(0);
    Click(*window, Window::kDeleteButton);
    window->ShowSealDialog();
    ASSERT_NE(window->GetDeleteDialog(), nullptr);
    window->GetSealDialog()->m_Result = CUIChildDlg::kOk;
    window->Update(0.1f);
    // A second pass shows that the seal answer waits as long as the delete dialog is open, not
    // just for one frame.
    window->Update(0.1f);
    EXPECT_TRUE(sheet.calls.empty());
    ASSERT_NE(window->GetSealDialog(), nullptr);

    // The delete dialog takes the click on its cancel button; the window's buttons get nothing.
    EXPECT_TRUE(Click(*window->GetDeleteDialog(), 1));
    EXPECT_EQ(window->GetDeleteDialog()->GetResult(), CUIChildDlg::kCancel);
    // One call closes the delete dialog and then handles the seal answer stored earlier, so that
    // answer was held and not lost.
    window->Update(0.1f);
    EXPECT_EQ(window->GetDeleteDialog(), nullptr);
    EXPECT_EQ(sheet.calls, std::vector<std::string>{"seal"});
}

}  // namespace
