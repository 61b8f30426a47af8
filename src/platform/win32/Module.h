#pragma once
// The running program's location and the current folder.
#include <string>

namespace win32 {

// Full host path of the executable (/proc/self/exe); "." when it cannot be read.
std::string GetModuleFileName();
// The executable's folder, without a trailing slash.
std::string GetModuleFolder();
// Makes the calls above answer with path instead (tests that need a program folder of their own);
// an empty path goes back to the real one.
void SetModuleFileNameForTesting(const std::string& path);

std::string GetCurrentDirectory();
bool SetCurrentDirectory(const std::string& path);

}  // namespace win32
