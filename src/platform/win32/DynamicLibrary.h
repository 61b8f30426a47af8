#pragma once
// Libraries loaded at run time by file name (dlopen): load, look up an entry point, unload.
#include <string>

namespace win32 {

// Null when the library cannot be loaded.
void* LoadDynamicLibrary(const std::string& fileName);
void* FindLibraryEntry(void* library, const char* name);
void FreeDynamicLibrary(void* library);

}  // namespace win32
