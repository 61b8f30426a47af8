#include "windows/market/MinimalItemWindowServices.h"

#include <string>

#include "core/ClientLog.h"

void MinimalItemWindowServices::Unserved(const char* operation) {
    ClientLogOnce(std::string("itemwindows.standin.") + operation,
                  "item windows: %s asked; no inventory window yet, nothing is used or shown", operation);
}
