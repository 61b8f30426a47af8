// The window placement kept in the user's config folder: any text gives a placement whose size is
// none or within the kept range, and that reads back the same after it is written.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "platform/win32/Display.h"

namespace {
std::vector<std::string> Seeds() {
    return {"mode=window\nwidth=2048\nheight=1536\n", "mode=desktop\r\nwidth=1280\r\nheight=720\r\n",
            "width=99999\nheight=0\n", "mode=\n=\nwidth=\n"};
}
}  // namespace

ZERAV_FUZZ_TARGET(fuzz_window_placement, Seeds) {
    const win32::WindowPlacement placement =
        win32::ParseWindowPlacement(std::string_view(reinterpret_cast<const char*>(data), size));
    const bool noSize = placement.width == 0 && placement.height == 0;
    const bool inRange = placement.width >= 200 && placement.width <= 16384 && placement.height >= 200 &&
                         placement.height <= 16384;
    if (!noSize && !inRange) std::abort();
    const win32::WindowPlacement again = win32::ParseWindowPlacement(win32::FormatWindowPlacement(placement));
    if (again.width != placement.width || again.height != placement.height ||
        again.desktopFullScreen != placement.desktopFullScreen)
        std::abort();
    return 0;
}
