#pragma once
// Developer trace output, which writes nothing in this client, and the item log: a text file
// ("c:\ZeravItem.log") recording item moves while feature 7 is on.
#include <string>

#include "core/ClientLog.h"

void DebugTrace(const char* fmt, ...) ZERAV_PRINTF(1, 2);
void DebugPrintf(const char* fmt, ...) ZERAV_PRINTF(1, 2);

// A network diagnostic line. The console variable "KwibPrint" picks where it goes: 4 the trace, a chat
// system line of kind 12 and the debugger output (the client log); 2 only the chat line; 1 only the
// debugger output; anything else nowhere.
void DebugPrint(const char* text);
inline void DebugPrintLine(const char* text) {
    DebugPrint(text);
}

// Writes one formatted text (cut to 1023 bytes) while feature 7 is on; opens the log at the first write.
void WriteItemLog(const char* fmt, ...) ZERAV_PRINTF(1, 2);
// Opens the log as WriteItemLog would, when feature 7 is on and it is not open yet.
void OpenItemLog();
void CloseItemLog();
// Closes and empties an open log; does nothing when the log is closed.
void ResetItemLog();
bool IsItemLogOpen();

// The item log's path; tests point it elsewhere.
void SetItemLogPath(const char* windowsPath);
std::string GetItemLogPath();

// The client's activity trace: one text that windows and item uses extend the first time they happen in
// a run (each kind once; later calls add nothing).
enum class ActivityTraceOnce { Composition, Potion, Scroll, PetItem, Count };
// Appends the line when this kind has not appended yet in this run; whether it did.
bool AppendActivityTraceOnce(ActivityTraceOnce kind, const char* line);
std::string ActivityTraceText();
