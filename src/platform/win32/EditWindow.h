#pragma once
// The system's "EDIT" window class: a single- or multi-line text holder in code page 949 that takes
// WM_CHAR (double-byte characters as two WM_CHARs, lead byte first), Backspace, Delete and the caret
// keys, and answers the WM_/EM_ text, selection, line and limit messages. It draws nothing: the
// game draws the text itself and reads it back. Registered on first use by CreateWindowEx.
#include <functional>
#include <string_view>

#include "platform/win32/WinDefs.h"

namespace win32 {

void RegisterEditWindowClass();

// Widths decide the caret position and EM_CHARFROMPOS. The game installs its font measure (font
// handle given by WM_SETFONT, text); until then every byte is 6 pixels wide and a line 12 high.
struct EditTextMetrics {
    std::function<int(WPARAM font, std::string_view text)> width;
    std::function<int(WPARAM font)> lineHeight;
};
void SetEditTextMetrics(EditTextMetrics metrics);

// Code page 949 lead bytes.
constexpr bool IsDbcsLeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

}  // namespace win32
