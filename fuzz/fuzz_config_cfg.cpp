// config.cfg through the variable registry's loader, with a few variables registered first.
#include <memory>

#include "FuzzSupport.h"
#include "core/CVariableManagerClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzzsupport::WriteFile("config.cfg", data, size);
    CVariableManagerClass manager;
    manager.RegisterVariable(std::make_unique<CVariable>("rate", "10000"));
    manager.RegisterVariable(std::make_unique<CVariable>("timeout", "30"));
    manager.LoadConfigFile(path);
    CrtAtof(std::string_view(reinterpret_cast<const char*>(data), size));
    manager.GetFloat("rate");
    manager.GetString("timeout");
    return 0;
}
