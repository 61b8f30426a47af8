// Crash dump files as the reporter's reader takes them: counts and sizes against the bytes held.
#include <vector>

#include "FuzzTarget.h"
#include "platform/win32/CrashCapture.h"

namespace {

std::vector<std::string> Seeds() {
    std::string dump(win32::CrashDump::kMagic, 8);
    dump += std::string(40, '\1');
    dump += std::string("\2\0\0\0\4\0\0\0", 8);
    dump += std::string(16, '\7') + "stak";
    return {dump};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_crash_dump, Seeds) {
    std::vector<uint8_t> bytes(data, data + size);
    win32::CrashDump dump;
    if (win32::ReadCrashDump(bytes, &dump) && (dump.frames.size() > win32::CrashDump::kMaxFrames ||
                                               dump.stack.size() > win32::CrashDump::kMaxStackBytes))
        __builtin_trap();
    return 0;
}
