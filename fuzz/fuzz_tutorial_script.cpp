// The tutorial script reader: hostile "tutorial.rsc" bytes as lines (long lines cut, markers, position,
// condition and action lines), then a few passes over the blocks read, with waits and rewinds, and the
// destination of every rectangle of every slot.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "windows/quest/CTutorialScript.h"

namespace {

std::vector<std::string> Seeds() {
    return {
        "POS(100, 200, 10, 20)\r\n@1\r\nPOS(1,2,3,4)\r\n{\r\nIFSWITCH 0 0\r\nIFKILLMON 2.5 3 1\r\n[\r\n"
        "MSG \"hi, there\"\r\nWAIT 20\r\nSWITCH 1 1\r\nREWIND\r\nDEST 0\r\n]\r\n}\r\n",
        "{\r\nALWAYS\r\nIFRACE ELF 0\r\nIFOPEN QUEST 1\r\n[\r\nTEXT 5\r\nSETMSG 2\r\nQOFFSET "
        "7\r\n]\r\n}\r\n@",
        "@\n{\n}\n(,)\n" + std::string(2000, 'P') + "\n"};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_tutorial_script, Seeds) {
    CTutorialScript script(nullptr, false);
    script.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int32_t slot = -1; slot <= 4; ++slot) {
        script.SetAreaSlotForTesting(slot);
        script.Update(0.033);
        for (int32_t dest = -1; dest < 3; ++dest) {
            script.LoadFromText("{\nALWAYS\n[\nDEST " + std::to_string(dest) + "\n]\n}\n");
            (void)script.GetDestinationPos();
        }
    }
    return 0;
}
