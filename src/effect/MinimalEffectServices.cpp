/*
 * Builds a separate log key per operation, so one operation's message cannot suppress another's.
 */
#include "effect/MinimalEffectServices.h"

#include <string>

#include "core/ClientLog.h"

void MinimalEffectServices::Unserved(const char* operation) {
    ClientLogOnce(std::string("effects.standin.") + operation,
                  "effects: %s asked; no effect engine yet, nothing is drawn", operation);
}
