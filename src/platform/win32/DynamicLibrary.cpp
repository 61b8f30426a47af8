/*
 * Wraps dlopen, dlsym and dlclose with null and empty checks; symbols are bound at load and kept
 * out of the global scope.
 */
#include "platform/win32/DynamicLibrary.h"

#include <dlfcn.h>

namespace win32 {

void* LoadDynamicLibrary(const std::string& fileName) {
    return fileName.empty() ? nullptr : dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindLibraryEntry(void* library, const char* name) {
    return library && name ? dlsym(library, name) : nullptr;
}

void FreeDynamicLibrary(void* library) {
    if (library) dlclose(library);
}

}  // namespace win32
