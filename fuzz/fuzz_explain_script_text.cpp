// Item script text files through the explain windows' reader: the text never exceeds the 2047-byte
// bound, stops at the first zero byte, is the start of the file, and a longer file reads as empty.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "windows/market/ExplainScriptText.h"

namespace {

std::vector<std::string> Seeds() {
    return {"Brewed by the innkeeper.\r\nDrink it when hurt.",
            std::string(2047, 'a'),
            std::string(2048, 'b'),
            std::string("cut\0here", 8),
            std::string("\xB0\xA1\xB0\xA2\r\n", 6),
            ""};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_explain_script_text, Seeds) {
    const std::string path = fuzzsupport::WriteFile("itemscript.txt", data, size);
    std::string text = "stale";
    if (!LoadExplainScriptText(path, ExplainScriptFolder::kItem, text)) return 0;
    if (text.size() > kExplainScriptMaxBytes || text.find('\0') != std::string::npos) std::abort();
    if (size > kExplainScriptMaxBytes && !text.empty()) std::abort();
    if (std::memcmp(text.data(), data, text.size()) != 0) std::abort();
    return 0;
}
