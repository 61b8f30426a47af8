/*
 * Packs the build's four version macros into two DWORDs; version 1.2 gives 0x00010002 in
 * fileVersionMS.
 */
#include "platform/win32/Version.h"

#include "ZeravVersion.h"

namespace win32 {

bool GetModuleFileVersion(FileVersion* version) {
    if (!version) return false;
    version->fileVersionMS = MAKELONG(ZERAV_VERSION_MINOR, ZERAV_VERSION_MAJOR);
    version->fileVersionLS = MAKELONG(ZERAV_VERSION_TWEAK, ZERAV_VERSION_PATCH);
    return true;
}

}  // namespace win32
