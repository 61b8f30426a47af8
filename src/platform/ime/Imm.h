#pragma once
// The input method on SDL: the calls the game makes of the system's input-method manager, kept in one
// process-wide context that belongs to the window with the keyboard focus. SDL's TEXTEDITING events
// become the composition string (code page 949 bytes, WM_IME_STARTCOMPOSITION / WM_IME_COMPOSITION),
// TEXTINPUT while composing becomes the result string and ends the composition; the typed bytes then
// arrive as WM_CHAR. SDL has no candidate list and no layouts: tests (and a future IME bridge) set
// them here, and the context posts WM_IME_NOTIFY and WM_INPUTLANGCHANGE like the system does.
// Main thread only.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/WinDefs.h"

namespace ime {

using HKL = uint32_t;
struct ImeContext;
using HIMC = ImeContext*;

// Composition-string indexes.
constexpr DWORD GCS_COMPSTR = 0x0008;
constexpr DWORD GCS_CURSORPOS = 0x0080;
constexpr DWORD GCS_RESULTSTR = 0x0800;
// ImmNotifyIME actions and values.
constexpr DWORD NI_CLOSECANDIDATE = 0x0011;
constexpr DWORD NI_COMPOSITIONSTR = 0x0015;
constexpr DWORD CPS_COMPLETE = 0x0001;
constexpr DWORD CPS_CANCEL = 0x0004;
// WM_IME_NOTIFY commands.
constexpr WPARAM IMN_CHANGECANDIDATE = 0x0003;
constexpr WPARAM IMN_CLOSECANDIDATE = 0x0004;
constexpr WPARAM IMN_OPENCANDIDATE = 0x0005;
constexpr WPARAM IMN_SETCONVERSIONMODE = 0x0006;
constexpr WPARAM IMN_SETOPENSTATUS = 0x0008;
constexpr WPARAM IMN_PRIVATE = 0x000E;
// WM_IME_CONTROL commands.
constexpr WPARAM IMC_CLOSESTATUSWINDOW = 0x0021;
constexpr WPARAM IMC_OPENSTATUSWINDOW = 0x0022;
// ImmGetProperty.
constexpr DWORD IGP_PROPERTY = 0x0004;
constexpr DWORD IME_PROP_UNICODE = 0x00080000;
constexpr DWORD IME_CMODE_NATIVE = 0x0001;

constexpr HKL kKoreanLayout = 0x04120412;

// The system's candidate-list record in its UTF-16 form: six words, one offset per candidate, then
// the NUL-terminated UTF-16 strings; offsets count from the record's start.
struct CANDIDATELIST {
    DWORD dwSize;
    DWORD dwStyle;
    DWORD dwCount;
    DWORD dwSelection;
    DWORD dwPageStart;
    DWORD dwPageSize;
    DWORD dwOffset[1];
};

// The current keyboard layout (Korean at start). A change posts WM_INPUTLANGCHANGE (character set 0,
// the layout) to the focus window.
HKL GetKeyboardLayout(DWORD thread);
void SetKeyboardLayout(HKL layout);
// Input method layouts: 0xE... (IME handles) and the Korean, Japanese and Chinese languages.
bool ImmIsIME(HKL layout);
DWORD ImmGetProperty(HKL layout, DWORD index);
// 0: SDL names no input-method file.
UINT ImmGetIMEFileName(HKL layout, char* buffer, UINT size);

// Null for a window that is not a window.
HIMC ImmGetContext(HWND window);
bool ImmReleaseContext(HWND window, HIMC context);
// Bytes of the string (GCS_COMPSTR, GCS_RESULTSTR, code page 949) copied into buffer, or needed when
// size is 0; GCS_CURSORPOS answers the cursor's byte offset in the composition string.
LONG ImmGetCompositionString(HIMC context, DWORD index, void* buffer, DWORD size);
// Bytes of the candidate record, or needed when size is 0; 0 without a list or for a list other than 0.
DWORD ImmGetCandidateListW(HIMC context, DWORD index, CANDIDATELIST* list, DWORD size);
// NI_COMPOSITIONSTR with CPS_COMPLETE turns the composition into the result (WM_IME_COMPOSITION with
// GCS_RESULTSTR, WM_IME_ENDCOMPOSITION, its bytes as WM_CHAR); with CPS_CANCEL drops it.
// NI_CLOSECANDIDATE closes the candidate list (WM_IME_NOTIFY IMN_CLOSECANDIDATE). True when it acted.
bool ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);
bool ImmGetOpenStatus(HIMC context);
bool ImmGetConversionStatus(HIMC context, DWORD* conversion, DWORD* sentence);
// Null: the system's own input-method windows do not exist here.
HWND ImmGetDefaultIMEWnd(HWND window);

// The SDL side: installs the TEXTEDITING / TEXTINPUT filter (once).
void InstallSdlTextInput();
// What the filter does with one event; true when the event is used up.
bool HandleSdlTextEvent(const SDL_Event& event);

// Test and bridge controls.
struct CandidateState {
    std::vector<std::string> candidates;  // UTF-8
    DWORD selection = 0;
    DWORD pageStart = 0;
    DWORD pageSize = 9;
};
// Opens (or changes) the candidate list: WM_IME_NOTIFY IMN_OPENCANDIDATE the first time, then
// IMN_CHANGECANDIDATE. An empty list closes it.
void SetCandidates(const CandidateState& state);
void CloseCandidates();
void SetOpenStatus(bool open, DWORD conversion);
// The composition string as code page 949 bytes and whether a composition is under way.
std::string CompositionString();
bool IsComposing();
// Forgets everything (composition, result, candidates, layout back to Korean).
void ResetImeState();

// UTF-16 to a code page through iconv ('?' for what does not convert).
std::string Utf16ToCodePage(const uint16_t* text, size_t units, UINT codePage);
// A code-page text as UTF-16 units ('?' for what does not convert).
std::vector<uint16_t> CodePageToUtf16(std::string_view text, UINT codePage);
std::vector<uint16_t> Utf8ToUtf16(std::string_view text);

}  // namespace ime
