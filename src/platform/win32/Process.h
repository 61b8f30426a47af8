#pragma once
// Starting another program, as CreateProcess does for the error reporter.
#include <string_view>

namespace win32 {

// Starts program (a Windows or host path) with commandLine as its one argument, without waiting
// and without keeping the child. Returns whether it started.
bool CreateProcess(std::string_view program, std::string_view commandLine);

}  // namespace win32
