/*
 * Defines the destructor, which only destroys the members and base.
 */
#include "effect/InertPartTemplate.h"

InertPartTemplate::~InertPartTemplate() = default;
