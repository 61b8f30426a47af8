/*
 * Logs unserved targeting operations and turns the drawing pass's begin and end into the mouse
 * handler's occluder update and clear.
 */
#include "ui/MinimalTargetingServices.h"

#include <string>

#include "core/ClientLog.h"
#include "ui/CMouseHandler.h"

void MinimalTargetingServices::Unserved(const char* operation) {
    // The operation's name is part of the log key, so one operation's message does not silence
    // another's.
    ClientLogOnce(std::string("targeting.standin.") + operation,
                  "targeting: %s asked; no picking or targeting yet, nothing is targeted", operation);
}

void MinimalTargetingServices::MouseFrame(bool begin) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (mouse == nullptr) return;
    if (begin)
        mouse->UpdateOccluder();
    else
        mouse->ClearOccluder();
}
