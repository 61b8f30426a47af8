#pragma once
// Starting another program, as CreateProcess does for the error reporter.
#include <functional>
#include <string_view>

#include "platform/win32/WinDefs.h"

namespace win32 {

// Starts program (a Windows or host path) with commandLine as its one argument, without waiting
// and without keeping the child. Returns whether it started.
bool CreateProcess(std::string_view program, std::string_view commandLine);

// Ends the process at once with the code: streams are flushed, but no destructor or exit handler
// runs (the managers are left to the process end, as on Windows). With a hook set (tests) only the
// hook is called and ExitProcess returns.
void ExitProcess(UINT exitCode);

// ShellExecute's "open" verb for a web page: the desktop's opener (xdg-open) with the address as its
// one argument, not waited for. With a hook set (tests) only the hook is called.
bool ShellExecuteOpen(std::string_view address);
void SetShellOpenHook(std::function<void(std::string_view address)> hook);
void SetExitProcessHook(std::function<void(UINT exitCode)> hook);

}  // namespace win32
