/*
 * Exercises the edit control, the input method layer and the colour cursor. Injected SDL events or
 * directly sent messages reach an edit window through a recording subclass procedure, and the
 * tests compare the resulting text with the messages seen on the way. Text is held in a
 * double-byte code page, so lengths, limits and positions are in bytes, while a Korean syllable
 * must be handled as one unit. Injected events take effect when the queue is pumped. The message
 * queue, input method state and recorder pointer are global, so the fixture resets them around
 * each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ime/Imm.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/EditWindow.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "support/SdlEventInjector.h"

namespace {

// Window procedures are plain functions and cannot reach the fixture, so they record through this
// pointer. While it is null, nothing is recorded.
std::vector<MSG>* g_EditTestSeen = nullptr;

LRESULT EditTestMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_EditTestSeen) g_EditTestSeen->push_back(MSG{window, message, wParam, lParam, 0, {}});
    return win32::DefWindowProc(window, message, wParam, lParam);
}

// The procedure the edit had before it was subclassed. One slot is enough for several edits
// because they share a class. Subclassing the same window twice would store EditTestSubclassProc
// here, and it would then call itself without end.
WNDPROC g_EditTestOld = nullptr;
LRESULT EditTestSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before the filter, so a dropped 'x' still shows up among the seen messages.
    if (g_EditTestSeen) g_EditTestSeen->push_back(MSG{window, message, wParam, lParam, 0, {}});
    if (message == WM_CHAR && wParam == 'x') return 0;  // filtered out
    return win32::CallWindowProc(g_EditTestOld, window, message, wParam, lParam);
}

class EditWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ResetMessageQueue();
        ime::ResetImeState();
        ime::InstallSdlTextInput();
        win32::WNDCLASS cls;
        cls.lpfnWndProc = &EditTestMainProc;
        cls.lpszClassName = "EditWindowTestMain";
        win32::RegisterClass(cls);
        m_Main = win32::CreateWindowEx(0, "EditWindowTestMain", "main", 0, 0, 0, 640, 480, nullptr, nullptr);
        ASSERT_NE(m_Main, nullptr);
        // Set after the main window exists, so messages from its creation are not in the record.
        g_EditTestSeen = &m_Seen;
    }
    void TearDown() override {
        // Cleared first so that messages sent while the window is destroyed are not recorded; the
        // queue is emptied after that, so none of them reach the next test.
        g_EditTestSeen = nullptr;
        win32::DestroyWindow(m_Main);
        win32::ResetMessageQueue();
        ime::ResetImeState();
    }
    // Edit windows subclassed with a recorder that drops the character 'x'.
    HWND MakeEdit(DWORD style = 0) {
        HWND edit = win32::CreateWindowEx(0, "EDIT", "", style | WS_CHILD | WS_VISIBLE, 5000, 5000, 200, 20,
                                          m_Main, nullptr);
        // SetWindowLongPtr returns the value it replaces, which is the edit's own procedure.
        g_EditTestOld = reinterpret_cast<WNDPROC>(
            win32::SetWindowLongPtr(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&EditTestSubclassProc)));
        return edit;
    }
    void Pump() {
        MSG msg;
        while (win32::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            win32::TranslateMessage(&msg);
            win32::DispatchMessage(&msg);
        }
    }
    std::string Text(HWND edit) {
        char buffer[256];
        // The result is the length without the terminator, so texts of up to 255 bytes come back
        // whole.
        int n = win32::GetWindowText(edit, buffer, sizeof buffer);
        return std::string(buffer, static_cast<size_t>(n));
    }
    void Chars(HWND edit, std::string_view bytes) {
        // The unsigned type matters: bytes of a Korean character are above 0x7F and would turn
        // into huge WPARAM values if sign-extended. Such a character arrives as two messages, lead
        // byte first.
        for (unsigned char c : bytes) win32::SendMessage(edit, WM_CHAR, c, 1);
    }

    HWND m_Main = nullptr;
    std::vector<MSG> m_Seen;
    test::SdlEventInjector m_Input;
};

TEST_F(EditWindowTest, TypingBackspaceLimitAndSelectionKeepDoubleByteCharactersWhole) {
    HWND edit = MakeEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(win32::GetParent(edit), m_Main);
    std::string han = win32::Utf8ToCodePage("\xED\x95\x9C");  // one Korean syllable, two bytes
    ASSERT_EQ(han.size(), 2u);
    Chars(edit, "ab" + han + "c");
    EXPECT_EQ(Text(edit), "ab" + han + "c");
    // The first Backspace removes c, the second both bytes of the syllable.
    win32::SendMessage(edit, WM_CHAR, 8, 1);
    win32::SendMessage(edit, WM_CHAR, 8, 1);
    EXPECT_EQ(Text(edit), "ab") << "Backspace takes the whole double-byte character";

    // The limit is in bytes. After "ab" the lead byte alone would still fit as the third, but the
    // whole character makes four, so both bytes are refused and d takes the place.
    win32::SendMessage(edit, EM_LIMITTEXT, 3, 0);
    Chars(edit, han + "d");
    EXPECT_EQ(Text(edit), "abd") << "a character that passes the limit is refused whole";

    win32::SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(("x" + han).c_str()));
    // Room for two bytes and the terminator. The text is x plus a two-byte syllable, so copying
    // two bytes would split the syllable and one is copied instead.
    char small[3];
    EXPECT_EQ(win32::GetWindowText(edit, small, sizeof small), 1) << "never half a character";
    // 0 and -1 select everything. The end is reported as 3, as the syllable counts as two
    // positions.
    win32::SendMessage(edit, EM_SETSEL, 0, -1);
    DWORD a = 9, b = 9;
    win32::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 3u);
    Chars(edit, "z");
    EXPECT_EQ(Text(edit), "z") << "typing replaces the selection";
    EXPECT_EQ(win32::SendMessage(edit, EM_UNDO, 0, 0), 0);
}

TEST_F(EditWindowTest, MultiLineEnterAndLines) {
    HWND single = MakeEdit();
    // A single-line edit drops Enter, while the multi-line one below stores it as a carriage
    // return and a line feed.
    Chars(single, "a\rb");
    EXPECT_EQ(Text(single), "ab");
    EXPECT_EQ(win32::SendMessage(single, EM_GETLINECOUNT, 0, 0), 1);

    HWND multi = MakeEdit(ES_MULTILINE);
    Chars(multi, "one\rtwo\ry");
    EXPECT_EQ(Text(multi), "one\r\ntwo\r\ny");
    EXPECT_EQ(win32::SendMessage(multi, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(win32::SendMessage(multi, EM_LINEINDEX, 1, 0), 5);
    EXPECT_EQ(win32::SendMessage(multi, EM_LINEINDEX, 7, 0), -1);
    char line[16] = {};
    WORD room = sizeof line;
    // EM_GETLINE reads the buffer's capacity from its first WORD, so this must be written before
    // the call. The text comes back without a promised terminator, hence the explicit length of 3.
    std::memcpy(line, &room, sizeof room);
    ASSERT_EQ(win32::SendMessage(multi, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 3);
    EXPECT_EQ(std::string(line, 3), "two");
    win32::SendMessage(multi, WM_CHAR, 8, 1);
    win32::SendMessage(multi, WM_CHAR, 8, 1);
    EXPECT_EQ(Text(multi), "one\r\ntwo") << "Backspace removes a line break whole";
    LRESULT pos = win32::SendMessage(multi, EM_CHARFROMPOS, 0, MAKELPARAM(6 * 2, 12 + 1));
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(pos)), 7);
    EXPECT_EQ(HIWORD(static_cast<uintptr_t>(pos)), 1);
}

TEST_F(EditWindowTest, KeysGoToTheFocusedChildAndSubclassingFilters) {
    HWND edit = MakeEdit();
    ASSERT_NE(g_EditTestOld, nullptr);
    win32::SetFocus(edit);
    // The key press itself must add no character; the letters come from the text event. Otherwise
    // a would appear twice.
    m_Input.KeyDown(SDL_SCANCODE_A, 'a');
    m_Input.Text("axb");
    m_Input.KeyUp(SDL_SCANCODE_A, 'a');
    Pump();
    EXPECT_EQ(Text(edit), "ab");
    bool mainSawKeys = false;
    for (const MSG& m : m_Seen)
        mainSawKeys |= m.hwnd == m_Main && (m.message == WM_KEYDOWN || m.message == WM_CHAR);
    EXPECT_FALSE(mainSawKeys);
    POINT caret;
    win32::GetCaretPos(&caret);
    // Two characters of 6 pixels each; the filtered x does not move the caret.
    EXPECT_EQ(caret.x, 12);

    // Focus leaving the program tells the focused child too; then keys go to the main window.
    m_Seen.clear();
    m_Input.Focus(false);
    Pump();
    bool childKilled = false;
    for (const MSG& m : m_Seen) childKilled |= m.hwnd == edit && m.message == WM_KILLFOCUS;
    EXPECT_TRUE(childKilled);
    m_Input.Text("q");
    Pump();
    EXPECT_EQ(Text(edit), "ab");
}

TEST_F(EditWindowTest, KoreanCompositionArrivesAsCodePage949) {
    HWND edit = MakeEdit();
    win32::SetFocus(edit);
    // The second argument places the cursor after one character, which the input method layer
    // later reports as byte position 2.
    m_Input.Editing("\xE3\x85\x8E", 1);  // jamo
    m_Input.Editing("\xED\x95\x98", 1);  // syllable, still composing
    Pump();
    std::string ha = win32::Utf8ToCodePage("\xED\x95\x98");
    EXPECT_TRUE(ime::IsComposing());
    EXPECT_EQ(ime::CompositionString(), ha);
    ime::HIMC context = ime::ImmGetContext(edit);
    char buffer[8] = {};
    // With no buffer the call returns the size needed. A buffer that is too small gets 0 and not
    // half a character.
    EXPECT_EQ(ime::ImmGetCompositionString(context, ime::GCS_COMPSTR, nullptr, 0), 2);
    EXPECT_EQ(ime::ImmGetCompositionString(context, ime::GCS_COMPSTR, buffer, 1), 0) << "too small";
    EXPECT_EQ(ime::ImmGetCompositionString(context, ime::GCS_COMPSTR, buffer, sizeof buffer), 2);
    EXPECT_EQ(ime::ImmGetCompositionString(context, ime::GCS_CURSORPOS, nullptr, 0), 2);
    EXPECT_EQ(Text(edit), "") << "the composed character is not text yet";

    m_Input.Text("\xED\x95\x9C");  // committed
    m_Input.Editing("");
    Pump();
    EXPECT_FALSE(ime::IsComposing());
    EXPECT_EQ(Text(edit), win32::Utf8ToCodePage("\xED\x95\x9C"));
    std::vector<UINT> order;
    // The range test catches all three messages, because WM_IME_ENDCOMPOSITION lies between the
    // other two in value. The three WM_IME_COMPOSITION entries are the two editing steps and the
    // commit.
    for (const MSG& m : m_Seen)
        if (m.hwnd == edit && m.message >= WM_IME_STARTCOMPOSITION && m.message <= WM_IME_COMPOSITION)
            order.push_back(m.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_COMPOSITION,
                                        WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION}));
}

TEST_F(EditWindowTest, CompletingACompositionTypesItOnceOnly) {
    HWND edit = MakeEdit();
    win32::SetFocus(edit);
    m_Input.Editing("\xED\x95\x98", 1);
    Pump();
    ime::HIMC context = ime::ImmGetContext(edit);
    // Completing commits the syllable at once. The text event that follows carries the same
    // syllable and must be swallowed, or it would be typed twice.
    EXPECT_TRUE(ime::ImmNotifyIME(context, ime::NI_COMPOSITIONSTR, 0, ime::CPS_COMPLETE));
    m_Input.Text("\xED\x95\x98");  // the input method delivering it anyway
    Pump();
    EXPECT_EQ(Text(edit), win32::Utf8ToCodePage("\xED\x95\x98"));
    EXPECT_FALSE(ime::ImmNotifyIME(context, ime::NI_COMPOSITIONSTR, 0, ime::CPS_COMPLETE)) << "nothing left";
}

TEST_F(EditWindowTest, CandidateListRecordFieldByField) {
    HWND edit = MakeEdit();
    win32::SetFocus(edit);
    ime::CandidateState state;
    state.candidates = {"\xE9\x9F\x93", "A"};  // a hanja, a letter
    state.selection = 1;
    state.pageStart = 0;
    state.pageSize = 9;
    ime::SetCandidates(state);
    Pump();
    ime::HIMC context = ime::ImmGetContext(edit);
    DWORD size = ime::ImmGetCandidateListW(context, 0, nullptr, 0);
    // Six words, two offsets, then "韓\0" and "A\0" in UTF-16.
    const unsigned char expected[] = {
        40, 0, 0, 0, 1,  0, 0, 0, 2,  0, 0, 0, 1,    0,    0, 0, 0,   0, 0, 0,
        9,  0, 0, 0, 32, 0, 0, 0, 36, 0, 0, 0, 0xD3, 0x97, 0, 0, 'A', 0, 0, 0,
    };
    ASSERT_EQ(size, sizeof expected);
    std::vector<unsigned char> record(size);
    // One byte short is refused outright with 0, so a caller must ask for the size first.
    EXPECT_EQ(
        ime::ImmGetCandidateListW(context, 0, reinterpret_cast<ime::CANDIDATELIST*>(record.data()), size - 1),
        0u);
    ASSERT_EQ(
        ime::ImmGetCandidateListW(context, 0, reinterpret_cast<ime::CANDIDATELIST*>(record.data()), size),
        size);
    EXPECT_EQ(std::vector<unsigned char>(expected, expected + sizeof expected), record);
    EXPECT_EQ(ime::ImmGetCandidateListW(context, 1, nullptr, 0), 0u);
    bool opened = false;
    for (const MSG& m : m_Seen) opened |= m.message == WM_IME_NOTIFY && m.wParam == ime::IMN_OPENCANDIDATE;
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ime::ImmNotifyIME(context, ime::NI_CLOSECANDIDATE, 0, 0));
    EXPECT_EQ(ime::ImmGetCandidateListW(context, 0, nullptr, 0), 0u);
}

TEST(ColorCursor, HandOverIsRecordedAndRefusalKeepsThePrevious) {
    win32::ResetColorCursorHistory();
    win32::SetColorCursorRecording(true);
    // The pitch counts pixels, not bytes. The third value of each row is padding and must not
    // appear in the recorded cursor.
    const uint32_t pixels[6] = {1, 2, 0xDEAD, 3, 4, 0xDEAD};  // 2x2 with a pitch of 3
    ASSERT_TRUE(win32::SetColorCursor(pixels, 2, 2, 3, 1, 1));
    EXPECT_EQ(win32::ColorCursorHistory().pixels, (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_FALSE(win32::SetColorCursor(pixels, 0, 2, 3, 0, 0));
    // Makes the next hand-over fail although its arguments are good. Neither this failure nor the
    // zero width above may count as a hand-over or replace the recorded 2x2 cursor.
    win32::FailNextColorCursors(1);
    EXPECT_FALSE(win32::SetColorCursor(pixels, 1, 1, 1, 0, 0));
    EXPECT_EQ(win32::ColorCursorHistory().handOvers, 1);
    EXPECT_EQ(win32::ColorCursorHistory().width, 2);
    win32::SetColorCursorRecording(false);
    win32::ResetColorCursorHistory();
}

}  // namespace
