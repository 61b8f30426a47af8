#pragma once
// Plain system message boxes: the few fatal and start-up questions that come before (or outside)
// the game's own interface. Texts are code page 949 bytes as the game holds them; they are
// converted only to be shown.
//
// An answer queued in advance (by a test, or from ZERAV_MSGBOX_ANSWERS, e.g. "yes,no") answers
// the next box without showing it. Otherwise the box is shown on the display (caption and text
// first go to standard error as "[message box] caption: text"); without one (headless, see
// Display.h) they go to standard error and the default button answers.
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/WinDefs.h"

namespace win32 {

// type: MB_OK, MB_YESNO, ... with MB_DEFBUTTONn and an icon. Returns IDOK, IDYES, IDNO, ...
int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);

// The answer Windows gives when the user just presses Enter: the MB_DEFBUTTONn button of the type.
int DefaultMessageBoxAnswer(UINT type);

// Queue answers for the next boxes, in order. An answer the box has no button for is replaced by
// its default button (and logged).
void PushMessageBoxAnswer(int answer);
// A comma-separated list of ok, cancel, abort, retry, ignore, yes, no (any case) or ID numbers.
// Returns false, queueing nothing, when a word is not one of them.
bool PushMessageBoxAnswers(std::string_view list);
void ClearMessageBoxAnswers();
size_t PendingMessageBoxAnswers();

struct MessageBoxRecord {
    std::string caption;  // as given: code page 949 bytes
    std::string text;
    UINT type = 0;
    int answer = 0;
};
// Every box of this run, oldest first; tests read it to see what the user was shown.
std::vector<MessageBoxRecord> MessageBoxHistory();
void ClearMessageBoxHistory();

}  // namespace win32
