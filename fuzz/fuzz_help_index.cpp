// The guide's help index (HELP_00.TXT): comment, folder and page-name lines of any length and line
// ends, the page slots they fill; page files exist when their name's first byte is even.
#include <optional>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "windows/hud/CUIZeravGuideWindow.h"

namespace {

std::vector<std::string> Seeds() {
    return {"# help\r\n$Guide\r\npage1.txt\r\n\r\n@x\r\nab\r\n$Other\npage2.txt\rpage3.txt",
            "$\n" + std::string(3000, 'n') + "\n", "page.txt\n"};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_help_index, Seeds) {
    size_t reads = 0;
    const auto reader = [&reads](const std::string& folder,
                                 const std::string& name) -> std::optional<std::string> {
        ++reads;
        if (static_cast<unsigned char>(name[0]) % 2) return std::nullopt;
        return folder + name;
    };
    const std::vector<std::string> pages = CUIZeravGuideWindow::ParseHelpIndex(
        std::string_view(reinterpret_cast<const char*>(data), size), reader);
    if (pages.size() > CUIZeravGuideWindow::kPageSlots) __builtin_trap();
    return 0;
}
