// Lines typed into the developer console, through its command list with the effect engine's commands
// registered: word splitting, the name lookup and each command's own arguments. The console stays
// hidden, so nothing is written.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "core/CDebugConsole.h"
#include "skill/EffectSystem.h"

namespace {

std::vector<std::string> Seeds() {
    return {"help",
            " trigger_effect 5",
            "trigger_effect -1 2",
            "show_all_effects",
            "exit_console",
            "Help ",
            "\t\t",
            ""};
}

void Setup() {
    static bool done = [] {
        StartEffectSystem(nullptr, nullptr, nullptr, 1);
        EffectCommandRegistrar registrar;
        RegisterEffectCommands(registrar);
        CDebugConsole::GetInstance()->Show(0);
        return true;
    }();
    (void)done;
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_console_lines, Seeds) {
    Setup();
    CShellCommandList::GetInstance()->Execute(std::string(reinterpret_cast<const char*>(data), size));
    CDebugConsole::GetInstance()->Show(0);  // exit_console and show calls leave it hidden
    return 0;
}
