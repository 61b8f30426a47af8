// config.cfg through the variable registry's loader, with a few variables registered first.
#include <memory>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "core/CVariableManagerClass.h"

// Loads the input into a fresh registry, then reads one variable as a number and one as text.
ZERAV_FUZZ_TARGET(fuzz_config_cfg, fuzzsupport::NoSeeds) {
    std::string path = fuzzsupport::WriteFile("config.cfg", data, size);
    CVariableManagerClass manager;
    manager.RegisterVariable(std::make_unique<CVariable>("rate", "10000"));
    manager.RegisterVariable(std::make_unique<CVariable>("timeout", "30"));
    manager.LoadConfigFile(path);
    // The raw bytes also go directly to the number parser, bounded by size alone.
    CrtAtof(std::string_view(reinterpret_cast<const char*>(data), size));
    manager.GetFloat("rate");
    manager.GetString("timeout");
    return 0;
}
