// NPC greeting files through the conversation window's reader: the text never exceeds the 2047-byte
// bound, stops at the first zero byte, and is the start of the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "windows/npc/CUINpcMenu.h"

namespace {

std::vector<std::string> Seeds() {
    return {"Welcome, traveller.\r\nRest here.", std::string(2047, 'a'), std::string(2048, 'b'),
            std::string("cut\0here", 8), ""};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_npc_greeting, Seeds) {
    const std::string path = fuzzsupport::WriteFile("greeting.txt", data, size);
    std::string text = "stale";
    const bool read = CUINpcMenu::LoadNpcScriptText(path, text);
    if (!read) return 0;
    if (text.size() > CUINpcMenu::kMaxGreetingBytes || text.find('\0') != std::string::npos) std::abort();
    if (size > CUINpcMenu::kMaxGreetingBytes && !text.empty()) std::abort();
    if (std::memcmp(text.data(), data, text.size()) != 0) std::abort();
    return 0;
}
