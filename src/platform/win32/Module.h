#pragma once
// The running program's location and the current folder.
#include <string>

namespace win32 {

// Where the game takes its files from: the executable's path (/proc/self/exe; "." when it cannot be read),
// or, when a game folder is set apart from the program (SetGameFolder), a "zerav" in that folder.
std::string GetModuleFileName();
// The folder of GetModuleFileName(), without a trailing slash.
std::string GetModuleFolder();
// The executable itself and its folder, wherever the game's files are (the programs installed beside it).
std::string GetExecutableFileName();
std::string GetExecutableFolder();
// Makes the calls above answer with path instead (tests that need a program folder of their own);
// an empty path goes back to the real one.
void SetModuleFileNameForTesting(const std::string& path);

std::string GetCurrentDirectory();
bool SetCurrentDirectory(const std::string& path);

}  // namespace win32
