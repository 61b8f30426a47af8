/*
 * Defines the virtual destructor out of line; the name frees itself.
 */
#include "effect/SoundPartTemplate.h"

SoundPartTemplate::~SoundPartTemplate() = default;
