/*
 * Reports 0 registered messages, whatever LOCALMODE holds and whether or not the variable manager
 * exists.
 */
#include "net/ProtocolHandlers.h"

#include "core/CVariableManagerClass.h"

int32_t RegisterProtocolHandlers() {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    if (variables && variables->GetFloat("LOCALMODE") != 0.0f) return 0;
    return 0;
}
