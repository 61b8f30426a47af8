// ReservedDef.bin: the value text straight into the parser, and the file through the loader.
#include <string>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "tables/CReservedDefTable.h"

// Gives the same bytes to the value parser directly and to a table through a file on disk, then
// queries values and key names.
ZERAV_FUZZ_TARGET(fuzz_reserved_def, fuzzsupport::NoSeeds) {
    std::string text(reinterpret_cast<const char*>(data), size);
    fuzzsupport::WriteFile("ReservedDef.bin", data, size);
    CReservedDefTable table(fuzzsupport::ScratchDir().c_str());
    table.ParseValues(text.c_str(), KEY_ETC);
    // Both loops start one below zero and end one past the last key, covering out-of-range
    // look-ups too.
    for (int section = -1; section <= KEY_COMPOSITION_ANCIENT_SKILLSTONE + 1; ++section)
        for (int value = -1; value <= SKEY_ASSASSIN_MODE_COOLTIME + 1; ++value) {
            table.GetInt(section, value);
            table.GetFloat(section, value);
        }
    CReservedDefTable::GetKeyId(text.c_str());
    CReservedDefTable::GetServerKeyId(text.c_str());
    return 0;
}
