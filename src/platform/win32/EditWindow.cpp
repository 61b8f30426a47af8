/*
 * Keeps the text, selection, limit and font of edit windows in a map keyed by window handle and
 * answers their messages from it. WM_CREATE adds the entry and WM_NCDESTROY removes it; other
 * messages for a window without an entry return 0. One global mutex guards the map while a message
 * is handled, and is released before the caret is placed or DefWindowProc is called, so a message
 * sent back from there cannot block on it. Messages that may move the caret leave the switch with
 * break, the others return directly.
 */
#include "platform/win32/EditWindow.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/win32/Window.h"

namespace win32 {
namespace {

constexpr size_t kDefaultEditLimit = 30000;

struct EditState {
    std::string text;
    // Byte offsets into text. selEnd is also the caret, and either of the two may be the larger,
    // so users of the range take min and max.
    size_t selStart = 0;
    size_t selEnd = 0;
    size_t limit = kDefaultEditLimit;
    bool multiline = false;
    // A lead byte waiting for the second WM_CHAR of its character, or -1 for none.
    int pendingLead = -1;
    WPARAM font = 0;
};

std::mutex g_EditMutex;
std::map<HWND, EditState>& EditStates() {
    // Never deleted, so the map can still be used while other statics are destroyed at exit.
    static auto* states = new std::map<HWND, EditState>;
    return *states;
}
EditTextMetrics& EditMetrics() {
    static auto* metrics = new EditTextMetrics;
    return *metrics;
}

int EditTextWidth(WPARAM font, std::string_view text) {
    const EditTextMetrics& m = EditMetrics();
    return m.width ? m.width(font, text) : static_cast<int>(text.size()) * 6;
}
int EditLineHeight(WPARAM font) {
    const EditTextMetrics& m = EditMetrics();
    int h = m.lineHeight ? m.lineHeight(font) : 12;
    // EM_CHARFROMPOS divides by this height, so zero and negative measures must not get through.
    return h > 0 ? h : 12;
}

// The start of the character that ends right before pos (pos itself when it is 0).
size_t EditPreviousCharStart(const std::string& text, size_t pos) {
    size_t i = 0, last = 0;
    // Walks from the start of the text because a second byte can have a lead byte's value, so
    // looking backwards cannot tell them apart. For B0 A1 41, position 3 gives 2 and position 2
    // gives 0.
    while (i < pos) {
        last = i;
        i += (IsDbcsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    }
    return last;
}
// Treats "\r\n" as one step, and a lead byte that ends the text as a single byte.
size_t EditNextCharEnd(const std::string& text, size_t pos) {
    if (pos >= text.size()) return text.size();
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') return pos + 2;
    return std::min(text.size(), pos + (IsDbcsLeadByte(static_cast<unsigned char>(text[pos])) ? 2 : 1));
}
// A position never splits a double-byte character: it moves back to the character's start.
size_t EditCharBoundary(const std::string& text, size_t pos) {
    pos = std::min(pos, text.size());
    size_t i = 0;
    // A "\r\n" pair is not split either: in "a\r\nb" position 2 lies between the two bytes and
    // moves back to 1.
    while (i < pos) {
        size_t next = EditNextCharEnd(text, i);
        if (next > pos) return i;
        i = next;
    }
    return pos;
}

size_t EditLineStart(const std::string& text, int line) {
    size_t pos = 0;
    for (int i = 0; i < line; ++i) {
        size_t br = text.find("\r\n", pos);
        if (br == std::string::npos) return std::string::npos;
        pos = br + 2;
    }
    return pos;
}
int EditLineOf(const std::string& text, size_t pos) {
    int line = 0;
    for (size_t br = text.find("\r\n"); br != std::string::npos && br < pos; br = text.find("\r\n", br + 2))
        ++line;
    return line;
}
// The length leaves out the line break. The start must be a real offset: with npos the subtraction
// would wrap, so a line number from outside is checked first.
size_t EditLineLength(const std::string& text, size_t start) {
    size_t br = text.find("\r\n", start);
    return (br == std::string::npos ? text.size() : br) - start;
}

void EditPlaceCaret(HWND window, const EditState& state) {
    if (GetFocus() != window) return;
    int line = EditLineOf(state.text, state.selEnd);
    size_t start = EditLineStart(state.text, line);
    int x = EditTextWidth(state.font, std::string_view(state.text).substr(start, state.selEnd - start));
    SetCaretPos(x, line * EditLineHeight(state.font));
}

// Replaces the selection and leaves the caret after the new text; an empty insert deletes. Text
// that would pass the limit is refused whole, with the selection kept: at 9 bytes of 10, a
// double-byte character needs 11 and does not go in, so it is never cut in half.
void EditReplace(EditState& state, std::string_view insert) {
    size_t a = std::min(state.selStart, state.selEnd), b = std::max(state.selStart, state.selEnd);
    if (state.text.size() - (b - a) + insert.size() > state.limit) return;
    state.text.replace(a, b - a, insert);
    state.selStart = state.selEnd = a + insert.size();
}

void EditOnChar(EditState& state, unsigned char c) {
    // Tested before the control codes, because this byte belongs to the waiting lead byte whatever
    // its value. Both go in with one EditReplace, so the limit takes or refuses the pair as a
    // unit.
    if (state.pendingLead >= 0) {
        char pair[2] = {static_cast<char>(state.pendingLead), static_cast<char>(c)};
        state.pendingLead = -1;
        EditReplace(state, std::string_view(pair, 2));
        return;
    }
    if (c == 8) {
        if (state.selStart == state.selEnd) {
            if (state.selEnd == 0) return;
            // The break needs its own test: EditPreviousCharStart would step over the "\n" alone
            // and leave a lone "\r" behind.
            size_t prev = state.selEnd >= 2 && state.text.compare(state.selEnd - 2, 2, "\r\n") == 0
                              ? state.selEnd - 2
                              : EditPreviousCharStart(state.text, state.selEnd);
            state.selStart = prev;
        }
        EditReplace(state, {});
        return;
    }
    if (c == 13) {
        if (state.multiline) EditReplace(state, "\r\n");
        return;
    }
    // Other control characters, tab and line feed among them, are dropped, so typing adds a line
    // break only as a full "\r\n".
    if (c < 32 || c == 127) return;
    if (IsDbcsLeadByte(c)) {
        state.pendingLead = c;
        return;
    }
    char one = static_cast<char>(c);
    EditReplace(state, std::string_view(&one, 1));
}

void EditOnKeyDown(EditState& state, UINT vk) {
    size_t caret = state.selEnd;
    switch (vk) {
        case VK_LEFT:
            // With a selection the key only collapses it to its lower end, and VK_RIGHT to its
            // upper end; without one the caret moves by a character or a whole line break.
            caret = state.selStart != state.selEnd
                        ? std::min(state.selStart, state.selEnd)
                        : (caret >= 2 && state.text.compare(caret - 2, 2, "\r\n") == 0
                               ? caret - 2
                               : EditPreviousCharStart(state.text, caret));
            break;
        case VK_RIGHT:
            caret = state.selStart != state.selEnd ? std::max(state.selStart, state.selEnd)
                                                   : EditNextCharEnd(state.text, caret);
            break;
        case VK_HOME:
            caret = EditLineStart(state.text, EditLineOf(state.text, caret));
            break;
        case VK_END: {
            size_t start = EditLineStart(state.text, EditLineOf(state.text, caret));
            caret = start + EditLineLength(state.text, start);
            break;
        }
        case VK_DELETE:
            // With nothing selected, the next character is selected and then removed. At the end
            // of the text the range stays empty and nothing changes.
            if (state.selStart == state.selEnd) state.selEnd = EditNextCharEnd(state.text, caret);
            EditReplace(state, {});
            return;
        default:
            // Leaves without reaching the last line, so a key that is not handled here does not
            // drop the selection.
            return;
    }
    state.selStart = state.selEnd = caret;
}

LRESULT EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::unique_lock<std::mutex> lock(g_EditMutex);
    auto& states = EditStates();
    if (message == WM_CREATE) {
        EditState& created = states[window];
        // Starts afresh even if the handle was used before.
        created = EditState{};
        created.multiline = (static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & ES_MULTILINE) != 0;
        return 0;
    }
    auto it = states.find(window);
    if (it == states.end()) return 0;
    EditState& state = it->second;
    switch (message) {
        case WM_NCDESTROY:
            states.erase(it);
            // Must return here: erase destroys the entry that state refers to.
            return 0;
        case WM_CHAR:
            EditOnChar(state, static_cast<unsigned char>(wParam));
            break;
        case WM_KEYDOWN:
            EditOnKeyDown(state, static_cast<UINT>(wParam));
            break;
        case WM_CLEAR:
            EditReplace(state, {});
            break;
        case WM_SETTEXT: {
            const char* text = reinterpret_cast<const char*>(lParam);
            state.text = text ? text : "";
            state.selStart = state.selEnd = 0;
            // A lead byte typed before the change must not join a byte typed into the new text.
            state.pendingLead = -1;
            break;
        }
        case WM_GETTEXT: {
            // wParam is the buffer's size with the terminator, so 0 has to be refused before 1 is
            // taken from it. A size of 4 leaves room for 3 bytes, and two double-byte characters
            // are then cut to 2.
            if (!lParam || wParam == 0) return 0;
            size_t n = std::min(state.text.size(), static_cast<size_t>(wParam) - 1);
            // Never half a double-byte character.
            n = EditCharBoundary(state.text, n);
            std::memcpy(reinterpret_cast<char*>(lParam), state.text.data(), n);
            reinterpret_cast<char*>(lParam)[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(state.text.size());
        case WM_SETFONT:
            state.font = wParam;
            break;
        case WM_GETFONT:
            return static_cast<LRESULT>(state.font);
        case EM_GETSEL: {
            DWORD a = static_cast<DWORD>(std::min(state.selStart, state.selEnd));
            DWORD b = static_cast<DWORD>(std::max(state.selStart, state.selEnd));
            // The pointers get the full offsets; the packed return value has 16 bits for each and
            // stops at 65535.
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = a;
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = b;
            return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<DWORD>(a, 0xFFFF)),
                                                 static_cast<WORD>(std::min<DWORD>(b, 0xFFFF))));
        }
        case EM_SETSEL: {
            auto start = static_cast<intptr_t>(wParam), end = lParam;
            // A start of -1 drops the selection and leaves the caret in place. The 32-bit test is
            // for callers whose -1 was widened without its sign, which arrives as 4294967295 in a
            // 64-bit wParam.
            if (start == -1 || static_cast<int32_t>(start) == -1) {
                state.selStart = state.selEnd;
                break;
            }
            size_t size = state.text.size();
            // Negative means the end of the text, so 0 and -1 select everything. Larger offsets
            // are cut to the size.
            size_t a = start < 0 ? size : std::min(static_cast<size_t>(start), size);
            size_t b = end < 0 ? size : std::min(static_cast<size_t>(end), size);
            state.selStart = EditCharBoundary(state.text, a);
            state.selEnd = EditCharBoundary(state.text, b);
            break;
        }
        case EM_LIMITTEXT:
            state.limit = wParam == 0 ? kDefaultEditLimit : static_cast<size_t>(wParam);
            return 0;
        case EM_GETLINECOUNT:
            return state.multiline ? EditLineOf(state.text, state.text.size()) + 1 : 1;
        // -1 asks for the line of the caret; a line that does not exist answers -1.
        case EM_LINEINDEX: {
            int line = static_cast<int32_t>(wParam) == -1 ? EditLineOf(state.text, state.selEnd)
                                                          : static_cast<int>(static_cast<int32_t>(wParam));
            size_t start = line < 0 ? std::string::npos : EditLineStart(state.text, line);
            return start == std::string::npos ? -1 : static_cast<LRESULT>(start);
        }
        case EM_LINELENGTH: {
            size_t index = static_cast<int32_t>(wParam) < 0
                               ? state.selEnd
                               : std::min(static_cast<size_t>(wParam), state.text.size());
            return static_cast<LRESULT>(
                EditLineLength(state.text, EditLineStart(state.text, EditLineOf(state.text, index))));
        }
        case EM_GETLINE: {
            char* buffer = reinterpret_cast<char*>(lParam);
            if (!buffer) return 0;
            // The caller puts the buffer's size in its first WORD, which must be read before the
            // text overwrites it. memcpy is used because a char buffer need not be aligned for a
            // WORD.
            WORD room;
            std::memcpy(&room, buffer, sizeof room);
            size_t start = EditLineStart(state.text, static_cast<int>(wParam));
            if (start == std::string::npos) return 0;
            size_t n = std::min<size_t>(EditLineLength(state.text, start), room);
            // No terminator is written; the returned count tells the caller where the line ends.
            std::memcpy(buffer, state.text.data() + start, n);
            return static_cast<LRESULT>(n);
        }
        case EM_CHARFROMPOS: {
            int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
            int lines = state.multiline ? EditLineOf(state.text, state.text.size()) + 1 : 1;
            // Points above or below the text go to the first or last line.
            int line = std::clamp(y / EditLineHeight(state.font), 0, lines - 1);
            size_t start = EditLineStart(state.text, line), end = start + EditLineLength(state.text, start);
            size_t pos = start;
            while (pos < end) {
                size_t next = EditNextCharEnd(state.text, pos);
                // Stops at the character whose right edge lies beyond x. With 6 pixels a byte,
                // "abc" and x 7, "a" ends at 6 and is passed, "b" ends at 12, and the answer is 1.
                if (EditTextWidth(state.font, std::string_view(state.text).substr(start, next - start)) > x)
                    break;
                pos = next;
            }
            return static_cast<LRESULT>(
                MAKELONG(static_cast<WORD>(std::min<size_t>(pos, 0xFFFF)), static_cast<WORD>(line)));
        }
        case EM_CANUNDO:
        case EM_UNDO:
        case WM_UNDO:
            // No undo history is kept.
            return 0;
        case WM_SETFOCUS:
            // Has nothing to store, but break leads to the caret being placed below.
            break;
        default: {
            lock.unlock();
            return DefWindowProc(window, message, wParam, lParam);
        }
    }
    // Once the lock is gone another thread may erase the entry, so the caret is placed from a
    // copy.
    EditState copy = state;
    lock.unlock();
    EditPlaceCaret(window, copy);
    return message == WM_SETTEXT ? 1 : 0;
}

}  // namespace

void RegisterEditWindowClass() {
    static std::once_flag s_Once;
    std::call_once(s_Once, [] {
        WNDCLASS edit;
        edit.lpfnWndProc = &EditWindowProc;
        edit.lpszClassName = "EDIT";
        RegisterClass(edit);
    });
}

void SetEditTextMetrics(EditTextMetrics metrics) {
    std::lock_guard<std::mutex> lock(g_EditMutex);
    EditMetrics() = std::move(metrics);
}

}  // namespace win32
