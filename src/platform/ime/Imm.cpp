/*
 * Stands in for the Windows input method calls on top of SDL text events. Editing and text events
 * update one shared state and post WM_IME messages to the window, whose handler then reads the
 * strings back through the Imm functions. Because messages are queued, state is changed before
 * posting and a finished result stays stored until the next one. Composition text is held in code
 * page bytes, while candidates stay in UTF-8 until they are asked for as UTF-16. Candidates, open
 * status and layout are pushed in by the caller and announced in the same way.
 */
#include "platform/ime/Imm.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/win32/CodePage.h"
#include "platform/win32/Display.h"
#include "platform/win32/EditWindow.h"
#include "platform/win32/Messages.h"
#include "platform/win32/SdlEvents.h"
#include "platform/win32/Window.h"

// Has no content: a context is only a non-null address that callers pass back.
struct ime::ImeContext {};

namespace ime {
namespace {

struct ImeState {
    ImeContext context;
    HKL layout = kKoreanLayout;
    bool composing = false;
    std::string composition;  // code page 949
    // Counted in code page bytes, not characters.
    LONG cursor = 0;
    std::string result;
    // A composition we completed ourselves: the IME may still deliver it as typed text; drop that once.
    std::string completed;
    // Kept after a composition ends, so later candidate and status messages still go to that
    // window while it exists.
    HWND window = nullptr;  // where the composition is going on
    CandidateState candidates;
    bool candidatesOpen = false;
    bool open = true;
    DWORD conversion = IME_CMODE_NATIVE;
};

// Allocated once and never freed, so it stays usable while other static objects are being
// destroyed.
ImeState& ImeStateOf() {
    static auto* state = new ImeState;
    return *state;
}

// A window that has since been destroyed is passed over in favour of the one with focus.
HWND FocusOrMain(HWND preferred) {
    if (preferred && win32::IsWindow(preferred)) return preferred;
    return win32::GetFocus();
}

void PostImeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window) win32::PostMessage(window, message, wParam, lParam);
}

std::string Utf16ToUtf8(const uint16_t* text, size_t units) {
    std::string out;
    for (size_t i = 0; i < units; ++i) {
        uint32_t c = text[i];
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A half
        // without its partner becomes '?', since UTF-8 has no form for it.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = '?';
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Byte offset of the first `chars` UTF-8 characters once converted to code page 949.
LONG CursorBytes(std::string_view utf8, int chars) {
    // Steps over whole characters by skipping continuation bytes, then converts that prefix to
    // measure it. One Hangul syllable takes 3 bytes in UTF-8 but 2 in code page 949, so a cursor
    // after it is 2.
    size_t i = 0;
    for (int n = 0; n < chars && i < utf8.size(); ++n) {
        ++i;
        while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    }
    return static_cast<LONG>(win32::Utf8ToCodePage(utf8.substr(0, i)).size());
}

void PostChars(HWND window, const std::string& bytes) {
    // One message per byte, so a double-byte character arrives as lead byte, then trail byte. The
    // unsigned type keeps 0xB0 from becoming a negative value.
    for (unsigned char c : bytes) PostImeMessage(window, WM_CHAR, c, 1);
}

void OnEditing(HWND window, std::string_view utf8, int start) {
    ImeState& state = ImeStateOf();
    std::string bytes = win32::Utf8ToCodePage(utf8);
    // Empty text means the composition was cancelled or cleared. With none going on nothing is
    // posted, so the echo of ImmNotifyIME's own clearing is harmless, and the completed text is
    // still kept for OnText.
    if (bytes.empty()) {
        if (!state.composing) return;
        state.composing = false;
        state.composition.clear();
        state.cursor = 0;
        PostImeMessage(state.window, WM_IME_COMPOSITION, 0, static_cast<LPARAM>(GCS_COMPSTR));
        PostImeMessage(state.window, WM_IME_ENDCOMPOSITION, 0, 0);
        return;
    }
    // New composing means the next text belongs to it, so it must not be taken for a repeat of the
    // completed one.
    state.completed.clear();
    if (!state.composing) {
        state.composing = true;
        // Fixed at the start: the whole composition reports to this window even if focus moves.
        state.window = window;
        PostImeMessage(window, WM_IME_STARTCOMPOSITION, 0, 0);
    }
    state.composition = bytes;
    state.cursor = CursorBytes(utf8, std::max(0, start));
    // The message carries the first character, lead byte high: bytes B0 A1 give 0xB0A1, and a
    // single-byte 'a' gives 0x61.
    WPARAM first = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() > 1 && win32::IsDbcsLeadByte(static_cast<unsigned char>(bytes[0])))
        first = (first << 8) | static_cast<unsigned char>(bytes[1]);
    PostImeMessage(state.window, WM_IME_COMPOSITION, first, static_cast<LPARAM>(GCS_COMPSTR | GCS_CURSORPOS));
}

// True when the text is used up here (a repeat of a composition we completed ourselves).
bool OnText(std::string_view utf8) {
    ImeState& state = ImeStateOf();
    std::string bytes = win32::Utf8ToCodePage(utf8);
    // The stored text is good for one comparison only. It is cleared whether or not it matches, so
    // typing the same text again later is not swallowed.
    if (!state.completed.empty()) {
        bool repeat = bytes == state.completed;
        state.completed.clear();
        if (repeat && !state.composing) return true;
    }
    // Plain typing without a composition changes nothing here.
    if (!state.composing) return false;
    state.composing = false;
    state.result = bytes;
    state.composition.clear();
    state.cursor = 0;
    PostImeMessage(state.window, WM_IME_COMPOSITION, 0, static_cast<LPARAM>(GCS_RESULTSTR));
    PostImeMessage(state.window, WM_IME_ENDCOMPOSITION, 0, 0);
    // The text is reported as a result but not used up, so it can still be handled as typed
    // characters.
    return false;
}

// Returns the length when asked without a buffer, and 0 without writing when the buffer is too
// small: 4 bytes of text need a size of at least 4. No terminator is written or counted, so the
// caller adds its own.
LONG CopyString(const std::string& text, void* buffer, DWORD size) {
    if (size == 0 || !buffer) return static_cast<LONG>(text.size());
    if (size < text.size()) return 0;
    std::memcpy(buffer, text.data(), text.size());
    return static_cast<LONG>(text.size());
}

}  // namespace

std::vector<uint16_t> Utf8ToUtf16(std::string_view text) {
    std::vector<uint16_t> out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t cp;
        int extra;
        if (c < 0x80)
            cp = c, extra = 0;
        else if ((c & 0xE0) == 0xC0)
            cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0)
            cp = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0)
            cp = c & 0x07, extra = 3;
        else
            cp = '?', extra = 0;
        ++i;
        for (int k = 0; k < extra; ++k, ++i) {
            // The byte that breaks the sequence is not consumed; the outer loop reads it afresh.
            // E0 41 therefore gives '?' and then 'A', and a sequence cut off at the end gives one
            // '?'.
            if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                cp = '?';
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        }
        // Splits the value into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper bits
        // 0x3D and lower bits 0x200 give D83D DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<uint16_t>(cp));
        }
    }
    return out;
}

// Goes through UTF-8 as the middle step; null text gives an empty string whatever the unit count.
std::string Utf16ToCodePage(const uint16_t* text, size_t units, UINT codePage) {
    if (!text) return {};
    return win32::Utf8ToCodePage(Utf16ToUtf8(text, units), codePage);
}

std::vector<uint16_t> CodePageToUtf16(std::string_view text, UINT codePage) {
    return Utf8ToUtf16(win32::CodePageToUtf8(text, codePage));
}

HKL GetKeyboardLayout(DWORD) {
    return ImeStateOf().layout;
}

void SetKeyboardLayout(HKL layout) {
    ImeState& state = ImeStateOf();
    // Setting the same layout again posts no WM_INPUTLANGCHANGE.
    if (state.layout == layout) return;
    state.layout = layout;
    PostImeMessage(FocusOrMain(nullptr), WM_INPUTLANGCHANGE, 0, static_cast<LPARAM>(layout));
}

bool ImmIsIME(HKL layout) {
    // The low ten bits of a language id are the primary language, so 0x0412 gives 0x12, Korean.
    // Japanese (0x11) and Chinese (0x04) count too, as does any layout whose top hex digit is E.
    WORD language = LOWORD(layout) & 0x3FF;
    return (layout & 0xF0000000u) == 0xE0000000u || language == 0x12 || language == 0x11 || language == 0x04;
}

DWORD ImmGetProperty(HKL layout, DWORD index) {
    if (index != IGP_PROPERTY || !ImmIsIME(layout)) return 0;
    return IME_PROP_UNICODE;
}

UINT ImmGetIMEFileName(HKL, char* buffer, UINT size) {
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
}

// All live windows share the one context, so a composition is not kept apart per window. Releasing
// it frees nothing.
HIMC ImmGetContext(HWND window) {
    if (!window || !win32::IsWindow(window)) return nullptr;
    return &ImeStateOf().context;
}

bool ImmReleaseContext(HWND, HIMC context) {
    return context != nullptr;
}

LONG ImmGetCompositionString(HIMC context, DWORD index, void* buffer, DWORD size) {
    if (!context) return 0;
    ImeState& state = ImeStateOf();
    switch (index) {
        case GCS_COMPSTR:
            return CopyString(state.composition, buffer, size);
        case GCS_RESULTSTR:
            return CopyString(state.result, buffer, size);
        case GCS_CURSORPOS:
            // The cursor is the return value itself; buffer and size are not used.
            return state.cursor;
        default:
            return 0;
    }
}

// Packs the list into one block: six header words, one offset per candidate, then the
// zero-terminated UTF-16 strings. Call it first with size 0 to learn the byte count, then with a
// buffer of that size; a smaller one gets 0 and is not written to.
DWORD ImmGetCandidateListW(HIMC context, DWORD index, CANDIDATELIST* list, DWORD size) {
    ImeState& state = ImeStateOf();
    if (!context || index != 0 || !state.candidatesOpen || state.candidates.candidates.empty()) return 0;
    const auto& texts = state.candidates.candidates;
    DWORD count = static_cast<DWORD>(texts.size());
    // The offsets start inside the struct and run past its declared end. Two one-unit candidates
    // need 24 + 2 * 4 = 32 bytes before the strings, which then sit at 32 and 36, for a total of
    // 40.
    size_t header = offsetof(CANDIDATELIST, dwOffset) + sizeof(DWORD) * count;
    std::vector<std::vector<uint16_t>> wide;
    size_t total = header;
    for (const std::string& text : texts) {
        wide.push_back(Utf8ToUtf16(text));
        wide.back().push_back(0);
        total += wide.back().size() * sizeof(uint16_t);
    }
    if (size == 0 || !list) return static_cast<DWORD>(total);
    if (size < total) return 0;
    auto* bytes = reinterpret_cast<unsigned char*>(list);
    DWORD words[6] = {
        static_cast<DWORD>(total), 1, count, state.candidates.selection, state.candidates.pageStart,
        state.candidates.pageSize};
    std::memcpy(bytes, words, sizeof words);
    size_t at = header;
    for (DWORD i = 0; i < count; ++i) {
        // Offsets count bytes from the start of the list, not from the string area.
        DWORD offset = static_cast<DWORD>(at);
        std::memcpy(bytes + offsetof(CANDIDATELIST, dwOffset) + i * sizeof(DWORD), &offset, sizeof offset);
        std::memcpy(bytes + at, wide[i].data(), wide[i].size() * sizeof(uint16_t));
        at += wide[i].size() * sizeof(uint16_t);
    }
    return static_cast<DWORD>(total);
}

// Returns false when there was nothing to act on: no context, no open candidate list or no
// composition. Any value other than CPS_COMPLETE cancels the composition.
bool ImmNotifyIME(HIMC context, DWORD action, DWORD, DWORD value) {
    if (!context) return false;
    ImeState& state = ImeStateOf();
    if (action == NI_CLOSECANDIDATE) {
        if (!state.candidatesOpen) return false;
        CloseCandidates();
        return true;
    }
    if (action != NI_COMPOSITIONSTR || !state.composing) return false;
    HWND window = state.window;
    // Copied before the state is cleared, because the completed branch still needs the text.
    std::string text = state.composition;
    state.composing = false;
    state.composition.clear();
    state.cursor = 0;
    if (value == CPS_COMPLETE) {
        state.result = text;
        // Remembered because the characters are posted from here; if the same text then arrives as
        // an SDL text event, OnText drops it instead of typing it twice.
        state.completed = text;
        PostImeMessage(window, WM_IME_COMPOSITION, 0, static_cast<LPARAM>(GCS_RESULTSTR));
        PostImeMessage(window, WM_IME_ENDCOMPOSITION, 0, 0);
        PostChars(window, text);
    } else {
        PostImeMessage(window, WM_IME_COMPOSITION, 0, static_cast<LPARAM>(GCS_COMPSTR));
        PostImeMessage(window, WM_IME_ENDCOMPOSITION, 0, 0);
    }
    // Done after the state is cleared, so an empty editing event caused by it finds no composition
    // and posts no second end message.
    if (!win32::IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO)) SDL_ClearComposition();
    return true;
}

bool ImmGetOpenStatus(HIMC context) {
    return context && ImeStateOf().open;
}

bool ImmGetConversionStatus(HIMC context, DWORD* conversion, DWORD* sentence) {
    if (!context) return false;
    if (conversion) *conversion = ImeStateOf().conversion;
    if (sentence) *sentence = 0;
    return true;
}

HWND ImmGetDefaultIMEWnd(HWND) {
    return nullptr;
}

// Editing events are always used up; text events only when OnText recognises a repeat.
bool HandleSdlTextEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_TEXTEDITING:
            OnEditing(win32::KeyboardTargetWindow(event.edit.windowID), event.edit.text, event.edit.start);
            return true;
        case SDL_TEXTEDITING_EXT: {
            // Null text is treated as empty, which ends the composition.
            const char* text = event.editExt.text ? event.editExt.text : "";
            OnEditing(win32::KeyboardTargetWindow(event.editExt.windowID), text, event.editExt.start);
            return true;
        }
        case SDL_TEXTINPUT:
            return OnText(event.text.text);
        default:
            return false;
    }
}

void InstallSdlTextInput() {
    // Further calls do nothing, so each event reaches the handler once.
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { win32::AddSdlEventFilter(&HandleSdlTextEvent); });
}

void SetCandidates(const CandidateState& candidates) {
    ImeState& state = ImeStateOf();
    // An empty list closes the window's list; an open list with no entries is never stored.
    if (candidates.candidates.empty()) {
        CloseCandidates();
        return;
    }
    bool wasOpen = state.candidatesOpen;
    state.candidates = candidates;
    state.candidatesOpen = true;
    HWND window = FocusOrMain(state.window);
    // The 1 is a bit mask naming list 0, the only index ImmGetCandidateListW answers.
    PostImeMessage(window, WM_IME_NOTIFY, wasOpen ? IMN_CHANGECANDIDATE : IMN_OPENCANDIDATE, 1);
}

void CloseCandidates() {
    ImeState& state = ImeStateOf();
    if (!state.candidatesOpen) return;
    state.candidatesOpen = false;
    // Emptied before the message goes out, so a handler that asks for the list gets 0.
    state.candidates = CandidateState{};
    PostImeMessage(FocusOrMain(state.window), WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 1);
}

void SetOpenStatus(bool open, DWORD conversion) {
    ImeState& state = ImeStateOf();
    // Both changes are worked out and stored before either message is posted, so handlers see the
    // new pair together; a value that did not change is not announced.
    bool openChanged = state.open != open;
    bool modeChanged = state.conversion != conversion;
    state.open = open;
    state.conversion = conversion;
    HWND window = FocusOrMain(state.window);
    if (openChanged) PostImeMessage(window, WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0);
    if (modeChanged) PostImeMessage(window, WM_IME_NOTIFY, IMN_SETCONVERSIONMODE, 0);
}

std::string CompositionString() {
    return ImeStateOf().composition;
}

bool IsComposing() {
    return ImeStateOf().composing;
}

// Posts no messages, so windows are not told that a composition or list has gone. The context's
// address stays the same, and contexts handed out earlier keep working.
void ResetImeState() {
    ImeState& state = ImeStateOf();
    state.layout = kKoreanLayout;
    state.composing = false;
    state.composition.clear();
    state.cursor = 0;
    state.result.clear();
    state.completed.clear();
    state.window = nullptr;
    state.candidates = CandidateState{};
    state.candidatesOpen = false;
    state.open = true;
    state.conversion = IME_CMODE_NATIVE;
}

}  // namespace ime
