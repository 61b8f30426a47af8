#pragma once
// The executable's version resource: the four numbers the build stamps into it.
#include "platform/win32/WinDefs.h"

namespace win32 {

struct FileVersion {
    DWORD fileVersionMS = 0;  // major << 16 | minor
    DWORD fileVersionLS = 0;  // patch << 16 | tweak
};

// The version block of the running executable. Always present: the build supplies it.
bool GetModuleFileVersion(FileVersion* version);

}  // namespace win32
