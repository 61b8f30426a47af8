/*
 * Checks the hidden EDIT windows behind the text fields by sending them window messages and
 * reading back the text, the focus and the pool's state. Messages sent through Send run the window
 * procedure at once, while typed text, input method notices and posted messages wait until Pump
 * delivers them, so a check made before Pump sees the old state. The fields of a test share one
 * pool, one set of key tables and one input method. Hook functions record the game events that
 * other windows would handle.
 */
#include <string>
#include <vector>

#include "platform/win32/CodePage.h"
#include "platform/win32/MessageBox.h"
#include "ui/EditTextInputClass.h"
#include "ui/UiInputTestSupport.h"

namespace {

class EditTextInputClassTest : public uitest::InputFixture {
protected:
    // GetText takes no size, so the buffer must have the full kTextBytes. Korean text comes back
    // in code page 949, not UTF-8, which is why expected values go through Utf8ToCodePage.
    std::string Text(const EditTextInputClass& input) {
        char buffer[EditTextInputClass::kTextBytes];
        input.GetText(buffer);
        return buffer;
    }
    // Runs the window procedure before returning, with no key translation in between. A key that
    // would also produce a character therefore needs its WM_KEYDOWN and its WM_CHAR sent by hand.
    // The default lParam is a repeat count of one.
    LRESULT Send(const EditTextInputClass& input, UINT message, WPARAM wParam, LPARAM lParam = 1) {
        return win32::SendMessage(input.GetWindow(), message, wParam, lParam);
    }
    // Key messages carry the repeat count in the low word and the scan code from bit 16 up:
    // Scan(0x1C) gives 0x001C0001.
    static LPARAM Scan(unsigned scan) { return static_cast<LPARAM>(1 | (scan << 16)); }
};

TEST_F(EditTextInputClassTest, ConstructionMakesAHiddenSubclassedChildWindow) {
    EditTextInputClass a(10, 20, 100, 18, 16, 0);
    EditTextInputClass b(0, 0, 50, 18, 16, ES_MULTILINE);
    EXPECT_EQ(b.GetId(), a.GetId() + 1);
    EXPECT_EQ(win32::GetParent(a.GetWindow()), m_Main);
    RECT rect;
    win32::GetWindowRect(a.GetWindow(), &rect);
    // The constructor got x = 10, yet the window stands at 5000. SetRect further down does add its
    // x: 5000 + 30 = 5030.
    EXPECT_EQ(rect.left, 5000);
    // The class sees the messages because its procedure replaced the control's own. The replaced
    // procedure must be kept, since it is the one that still does the editing.
    EXPECT_EQ(win32::GetWindowLongPtr(a.GetWindow(), GWL_WNDPROC),
              reinterpret_cast<LONG_PTR>(&EditTextInputWndProc));
    EXPECT_NE(a.GetOldWndProc(), nullptr);
    EXPECT_FALSE(a.IsMultiline());
    EXPECT_TRUE(b.IsMultiline());
    EXPECT_EQ(m_Pool->GetCount(), 2u);
    EXPECT_EQ(m_Pool->FindInput(b.GetWindow()), &b);

    a.SetRect(30, 40, 120, 22);
    win32::GetWindowRect(a.GetWindow(), &rect);
    EXPECT_EQ(rect.left, 5030);
    EXPECT_EQ(rect.right - rect.left, 120);
    EXPECT_EQ(rect.bottom - rect.top, 18) << "the window keeps its height";
    EXPECT_EQ(a.GetDrawHeight(), 22);
}

// A close request destroys the main window while a starting screen still makes its edit windows: no
// window, no box waiting for an answer, and the process is not ended from here.
TEST_F(EditTextInputClassTest, AnEditMadeAfterTheMainWindowIsGoneMakesNoWindowAndNoBox) {
    // The history may already hold boxes from earlier tests, so the check compares with this count
    // instead of zero.
    const size_t boxes = win32::MessageBoxHistory().size();
    HWND closed = win32::CreateWindowEx(0, "UiInputTestMain", "closed", 0, 0, 0, 640, 480, nullptr, nullptr);
    ASSERT_NE(closed, nullptr);
    win32::DestroyWindow(closed);
    // The handle is dead but not null, so a test for null alone would not recognise this case. It
    // is swapped only around the constructor and put back before the checks.
    g_hWnd = closed;
    EditTextInputClass input(0, 0, 100, 18, 16, 0);
    g_hWnd = m_Main;
    EXPECT_EQ(input.GetWindow(), nullptr);
    EXPECT_EQ(win32::MessageBoxHistory().size(), boxes);
    // Without a window GetText returns 0 before it needs the buffer, so even a null one is
    // accepted.
    EXPECT_EQ(input.GetText(nullptr), 0);
}

TEST_F(EditTextInputClassTest, NumericFieldTakesDigitsAndBackspaceOnly) {
    EditTextInputClass input(0, 0, 100, 18, 16, 0);
    Pump();  // the posted text limit
    input.SetNumeric(true);
    // The cast keeps a character above 0x7F from being sign-extended into a huge wParam. Of the
    // four characters the letter is dropped and the digits keep their order.
    for (char c : std::string("12a3")) Send(input, WM_CHAR, static_cast<unsigned char>(c));
    EXPECT_EQ(Text(input), "123");
    // Backspace arrives as character 8, which is no digit, so the numeric filter has to let it
    // through explicitly.
    Send(input, WM_CHAR, 8);
    EXPECT_EQ(Text(input), "12");

    // Korean composition is refused; Japanese composes.
    EXPECT_EQ(Send(input, WM_IME_COMPOSITION, 0, ime::GCS_COMPSTR), 0);
    EXPECT_FALSE(input.IsComposing());
    // The low word of the layout is the language, here 0x0411 for Japanese. The same composition
    // message that was refused a moment ago is now accepted.
    GetInputLocale().OnInputLanguageChange(input.GetWindow(), 0, 0x04110411);
    Send(input, WM_IME_COMPOSITION, 0, ime::GCS_COMPSTR);
    EXPECT_TRUE(input.IsComposing());
    EXPECT_TRUE(m_Pool->IsChanged());
}

// Follows one single-line and one multi-line field through the same keys. The hooks capture local
// vectors by reference, so they may only be called while this test runs.
TEST_F(EditTextInputClassTest, EnterTabAndEscapeBecomeGameEvents) {
    std::vector<HWND> returns, submitted;
    // The window manager (the shell installs it) and the chat window (not built yet), recorded.
    EditTextInputPoolClass::GetHooks().dispatchEditReturn = [&](HWND w) { returns.push_back(w); };
    EditTextInputPoolClass::GetHooks().submitChatEditText = [&](HWND w) { submitted.push_back(w); };
    EditTextInputClass single(0, 0, 100, 18, 64, 0);
    EditTextInputClass multi(0, 30, 100, 54, 64, ES_MULTILINE);

    ASSERT_TRUE(single.SetFocus());
    EXPECT_EQ(win32::GetFocus(), single.GetWindow());
    EXPECT_EQ(m_Pool->GetActive(), &single);
    Send(single, WM_CHAR, 'a');
    EXPECT_TRUE(m_Pool->IsChanged());
    EXPECT_EQ(Send(single, WM_KEYDOWN, VK_RETURN, Scan(0x1C)), 0);
    EXPECT_EQ(returns, std::vector<HWND>{single.GetWindow()});
    EXPECT_TRUE(single.IsEnterPressed());
    // Typing the letter raised the pool's changed flag; Enter lowers it again.
    EXPECT_FALSE(m_Pool->IsChanged());
    EXPECT_EQ(win32::GetFocus(), m_Main) << "Enter gives the focus back to the main window";
    // The character half of the same Enter is swallowed too. If it went through, the control would
    // get a carriage return after the event was already reported.
    EXPECT_EQ(Send(single, WM_CHAR, 13), 0);
    EXPECT_EQ(Text(single), "a");

    ASSERT_TRUE(multi.SetFocus());
    EXPECT_FALSE(single.IsActive()) << "the pool's previous active input lost the focus";
    Send(multi, WM_CHAR, 'x');
    // Here the key-down adds nothing to the text; the character 13 that follows is what becomes
    // "\r\n".
    Send(multi, WM_KEYDOWN, VK_RETURN, Scan(0x1C));
    Send(multi, WM_CHAR, 13);
    Send(multi, WM_CHAR, 'y');
    EXPECT_EQ(Text(multi), "x\r\ny");
    EXPECT_EQ(returns.size(), 1u) << "Enter in a multi-line field is no game event";
    EXPECT_FALSE(multi.IsEnterPressed());

    EXPECT_EQ(Send(multi, WM_KEYDOWN, VK_TAB, Scan(0x0F)), 0);
    EXPECT_EQ(Send(multi, WM_CHAR, 9), 0);
    EXPECT_TRUE(multi.IsTabPressed());
    EXPECT_EQ(Text(multi), "x\r\ny") << "Tab never reaches the edit control";
    Send(multi, WM_KEYDOWN, VK_ESCAPE, Scan(0x01));
    // A running total over both fields: four key-downs were sent, and three calls reached the chat
    // hook.
    EXPECT_EQ(submitted.size(), 3u);

    // Key releases of Tab and Space reach the key tables.
    Send(multi, WM_KEYUP, VK_TAB, Scan(0x0F));
    EXPECT_EQ(m_Keys->GetLastKey(), 9);
    Send(multi, WM_KEYUP, VK_SPACE, Scan(0x39));
    EXPECT_EQ(m_Keys->GetLastKey(), 32);

    // Clearing the text also resets the Tab flag that the key press above left set.
    multi.ClearText();
    EXPECT_EQ(Text(multi), "");
    EXPECT_FALSE(multi.IsTabPressed());
}

TEST_F(EditTextInputClassTest, FilteredMessagesNeverReachTheEditControl) {
    EditTextInputClass input(0, 0, 100, 18, 64, 0);
    input.SetText("abc");
    EXPECT_STREQ(input.GetTextCopy(), "abc");
    // Each message must be answered 0 without being forwarded, as the control would otherwise undo
    // or delete text behind the class's back.
    for (UINT message : {EM_UNDO, WM_UNDO, EM_CANUNDO, WM_CLEAR}) EXPECT_EQ(Send(input, message, 0, 0), 0);
    EXPECT_EQ(Text(input), "abc") << "WM_CLEAR would have deleted the selection";
    Send(input, WM_SYSCHAR, 'q');
    Send(input, WM_CHAR, VK_MENU);  // wParam 18: the Alt key's code
    EXPECT_EQ(Text(input), "abc");
    EXPECT_EQ(Send(input, WM_KEYDOWN, VK_MENU, Scan(0x38)), 0);

    // A window the pool does not know is answered 0.
    HWND stray = win32::CreateWindowEx(0, "EDIT", "", WS_CHILD, 0, 0, 10, 10, m_Main, nullptr);
    // The stray window is a plain EDIT control without the subclass, so the procedure is called
    // directly. The empty text afterwards shows that the character was not passed on either.
    EXPECT_EQ(EditTextInputWndProc(stray, WM_CHAR, 'z', 1), 0);
    EXPECT_EQ(win32::GetWindowTextLength(stray), 0);
}

TEST_F(EditTextInputClassTest, UpAndDownBrowseTheChatHistoryOnlyWithoutCandidates) {
    std::vector<bool> history;
    // Stands in for the chat window's history (chat and social, not built yet).
    EditTextInputPoolClass::GetHooks().chatHistory = [&](bool previous) { history.push_back(previous); };
    EditTextInputClass chat(0, 0, 100, 18, 64, 0);
    // The history hook is tried on the field registered as chat input, so this has to come before
    // the keys.
    m_Pool->SetChatInput(&chat);
    chat.SetFocus();
    Send(chat, WM_KEYUP, VK_UP, Scan(0x48));
    Send(chat, WM_KEYUP, VK_DOWN, Scan(0x50));
    ime::CandidateState candidates;
    candidates.candidates = {"a", "b"};
    ime::SetCandidates(candidates);
    Pump();
    m_Ime->Update(0.0f);  // the Korean window shows while a page exists
    // While a candidate page is open, Up belongs to the candidate list. The expected history
    // therefore holds just the two earlier keys: true for Up, false for Down.
    Send(chat, WM_KEYUP, VK_UP, Scan(0x48));
    ime::CloseCandidates();
    Pump();
    m_Ime->Update(0.0f);
    EXPECT_EQ(history, (std::vector<bool>{true, false}));
}

TEST_F(EditTextInputClassTest, KoreanTypedThroughSdlArrivesAsCodePage949) {
    EditTextInputClass input(0, 0, 200, 18, 64, 0);
    input.SetFocus();
    std::vector<WPARAM> notices;
    m_Input.Editing("\xE3\x85\x8E", 1);
    m_Input.Editing("\xED\x95\x9C", 1);
    Pump();
    EXPECT_TRUE(input.IsComposing());
    ime::HIMC context = ime::ImmGetContext(input.GetWindow());
    char composition[8] = {};
    // The call returns a length in bytes. One syllable takes three bytes in the UTF-8 sent above
    // and two in code page 949. Only the second Editing text is left, as each one replaces the
    // composition before it.
    ASSERT_EQ(ime::ImmGetCompositionString(context, ime::GCS_COMPSTR, composition, sizeof composition), 2);
    EXPECT_EQ(std::string(composition, 2), win32::Utf8ToCodePage("\xED\x95\x9C"));

    // The candidate list (hanja) opens through the input method's notices.
    ime::CandidateState candidates;
    candidates.candidates = {"\xE9\x9F\x93", "\xE6\xBC\xA2", "\xE5\xAF\x92"};
    candidates.selection = 1;
    ime::SetCandidates(candidates);
    Pump();
    m_Ime->Update(0.0f);
    EXPECT_TRUE(m_Ime->IsCandidateShown());
    EXPECT_EQ(GetInputLocale().GetCandidateCount(), 3u);
    // The input method selected row 1, but the expected value equals the count, 3, which lies past
    // the last row, 2.
    EXPECT_EQ(GetInputLocale().GetCandidateSelection(), 3u) << "a Korean list marks no row";
    char candidate[8] = {};
    ASSERT_EQ(GetInputLocale().GetCandidate(1, candidate, sizeof candidate), 2);
    EXPECT_EQ(std::string(candidate, 2), win32::Utf8ToCodePage("\xE6\xBC\xA2"));
    ime::CloseCandidates();

    m_Input.Text("\xED\x95\x9C\xEA\xB8\x80");  // committed, and the next syllable
    // An empty editing text ends the composition. Without it the field could still count as
    // composing after the commit.
    m_Input.Editing("");
    m_Input.Text("a");
    Pump();
    m_Ime->Update(0.0f);
    EXPECT_FALSE(m_Ime->IsCandidateShown());
    EXPECT_FALSE(input.IsComposing());
    EXPECT_EQ(Text(input), win32::Utf8ToCodePage("\xED\x95\x9C\xEA\xB8\x80") + "a");
    EXPECT_EQ(GetInputLocale().GetCandidateCount(), 0u);

    // Losing the focus completes a composition under way.
    m_Input.Editing("\xEB\x8B\xA4", 1);
    Pump();
    // The completed syllable is still on its way when the focus has moved, so another Pump is
    // needed before the text is read.
    win32::SetFocus(m_Main);
    Pump();
    // The letter a is written as \x61 because a hex escape takes in every hex digit after it:
    // "\x80a" would be read as one escape.
    EXPECT_EQ(Text(input), win32::Utf8ToCodePage("\xED\x95\x9C\xEA\xB8\x80\x61\xEB\x8B\xA4"));
}

// The field covers x 100 to 179 and y 50 to 69. A click takes two steps: CheckClicks marks the
// field under the cursor, then FocusIfClicked uses up the mark.
TEST_F(EditTextInputClassTest, ClicksFocusOnlyInsideAndDestructionLeavesNoDanglingPointers) {
    auto input = std::make_unique<EditTextInputClass>(100, 50, 80, 20, 64, 0);
    m_Device->m_LeftButton = 1;
    m_Device->m_CursorX = 180;  // the right edge is outside
    m_Device->m_CursorY = 60;
    m_Pool->CheckClicks();
    EXPECT_FALSE(input->IsClickPending());
    m_Device->m_CursorX = 100;
    m_Device->m_CursorY = 50;
    m_Pool->CheckClicks();
    EXPECT_TRUE(input->IsClickPendingInside());
    // The mouse left the field: the pending click is dropped, and nothing focuses.
    m_Device->m_CursorX = 99;
    // This query changes state: asked with the cursor outside, it drops the pending click. Moving
    // back to x = 100 does not restore it, so a new CheckClicks is needed.
    EXPECT_FALSE(input->IsClickPendingInside());
    EXPECT_FALSE(input->IsClickPending());
    m_Device->m_CursorX = 100;
    EXPECT_FALSE(input->FocusIfClicked());
    EXPECT_FALSE(input->HasFocus());
    m_Pool->CheckClicks();
    EXPECT_TRUE(input->IsClickPending());
    EXPECT_TRUE(input->FocusIfClicked());
    EXPECT_TRUE(input->HasFocus());
    // The mark was used up by the first call, so a second one finds nothing to do.
    EXPECT_FALSE(input->FocusIfClicked());

    input->SetEnabled(false);
    EXPECT_FALSE(input->SetFocus());
    input->SetEnabled(true);

    m_Pool->SetChatInput(input.get());
    // The handle is saved first because the object is gone after the reset. Its pool entries and
    // focus are released at once, but the window itself closes only when Pump delivers the
    // message.
    HWND window = input->GetWindow();
    input.reset();
    EXPECT_EQ(m_Pool->GetChatInput(), nullptr);
    EXPECT_EQ(m_Pool->GetActive(), nullptr);
    EXPECT_EQ(m_Pool->GetCount(), 0u);
    EXPECT_EQ(win32::GetFocus(), m_Main);
    Pump();
    EXPECT_FALSE(win32::IsWindow(window)) << "WM_CLOSE closed the hidden window";
}

TEST_F(EditTextInputClassTest, ChatKeysReachTheOwnerHandlers) {
    std::vector<bool> calls;
    EditTextInputClass chat(0, 0, 100, 18, 64, 0);
    // Relies on the hook being empty when the test starts, so it must stay above the installation.
    EXPECT_FALSE(m_Pool->OnChatActivateKey(chat.GetWindow())) << "no handler installed";
    // Stands in for the chat window's key handler (chat and social, not built yet).
    EditTextInputPoolClass::GetHooks().ownerKeyHandler = [&](EditTextInputClass* input, bool activate) {
        calls.push_back(activate);
        return input == &chat;
    };
    EXPECT_TRUE(m_Pool->OnChatActivateKey(chat.GetWindow()));
    EXPECT_TRUE(m_Pool->OnChatSpaceKey(chat.GetWindow()));
    // The main window is no field of the pool. The two recorded calls below show that the handler
    // was not even asked about it.
    EXPECT_FALSE(m_Pool->OnChatSpaceKey(m_Main));
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

}  // namespace
