#pragma once
// Developer trace output, which writes nothing in this client, and the item log: a text file
// ("c:\ZeravItem.log") recording item moves while feature 7 is on.
#include <string>

#include "core/ClientLog.h"

void DebugTrace(const char* fmt, ...) ZERAV_PRINTF(1, 2);
void DebugPrintf(const char* fmt, ...) ZERAV_PRINTF(1, 2);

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
