/*
 * Defines the virtual destructor out of line; the strings free themselves.
 */
#include "effect/ProgramaticPartTemplate.h"

ProgramaticPartTemplate::~ProgramaticPartTemplate() = default;
