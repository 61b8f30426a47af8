#pragma once
// The main window's procedure.
#include "platform/win32/WinDefs.h"

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
