#include "ui/MinimalTargetingServices.h"

#include <string>

#include "core/ClientLog.h"

void MinimalTargetingServices::Unserved(const char* operation) {
    ClientLogOnce(std::string("targeting.standin.") + operation,
                  "targeting: %s asked; no picking or targeting yet, nothing is targeted", operation);
}
