#pragma once
// The process's arguments as the C runtime split them (the __argc / __argv that WinMain reads).
#include <string>

namespace win32 {

// The program's main() hands them over once; tests set their own.
void SetProcessArguments(int argc, const char* const* argv);
int ProcessArgumentCount();
// Null when there is no such argument.
const char* ProcessArgument(int index);
// The arguments after the program's name, joined by blanks.
std::string GetCommandLine();

}  // namespace win32
