#include "shell/WiringCheck.h"

// What the running client still leaves empty, each with the subsystem that will install it. An entry
// leaves the list when its subsystem lands; nothing is added to it for a subsystem that is built.
const std::vector<WiringListEntry>& WiringList() {
    static const std::vector<WiringListEntry> list = {};
    return list;
}
