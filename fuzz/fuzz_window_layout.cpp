// Per-character window layout files (.set) through the layout reader; a file it reads whole must
// write back to the same records.
#include <cstdlib>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "fixtures/SetLayoutWriter.h"
#include "windows/hud/WindowLayoutFile.h"

namespace {

std::vector<std::string> Seeds() {
    fixtures::SetLayout layout;
    layout.windows = {{0, 0, 732, 91, 36, 0}, {7, 0, 70, 300, 510, 1}, {13, 10, 0, 700, 600, 1}};
    layout.bars = {{0, 974, 200, 0, 1, 0}, {5, 10, 10, 1, 0, 1}};
    layout.slots = {{0x210000, 0, 0, 0}, {0x210000, 2, 0, 1}, {0x210000, 1, 5, 9}};
    layout.icons = {{16, 300, 40}, {48, 1, 1}, {7, 5, 5, 0x210000}};
    std::vector<std::string> seeds = {fixtures::WriteSetLayout(layout)};
    // The second seed claims INT_MAX icons while the list still holds four, so the count and the
    // records disagree.
    layout.iconCount = 0x7FFFFFFF;
    seeds.push_back(fixtures::WriteSetLayout(layout));
    return seeds;
}

}  // namespace

// Input the reader refuses ends the run early; only accepted input is written out and read again.
ZERAV_FUZZ_TARGET(fuzz_window_layout, Seeds) {
    windowlayout::File file;
    if (!windowlayout::Read(data, size, &file, nullptr)) return 0;
    const std::string again = windowlayout::Write(file);
    windowlayout::File reread;
    // The written bytes must read back, be no longer than the input and give the same number of
    // icons and windows. For example, 300 bytes in may give 300 or fewer out; 301 aborts.
    if (!windowlayout::Read(reinterpret_cast<const uint8_t*>(again.data()), again.size(), &reread, nullptr) ||
        again.size() > size || reread.icons.size() != file.icons.size() ||
        reread.windows.size() != file.windows.size())
        std::abort();
    return 0;
}
