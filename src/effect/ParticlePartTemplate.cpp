/*
 * Gives the template's destructor its out-of-line definition.
 */
#include "effect/ParticlePartTemplate.h"

ParticlePartTemplate::~ParticlePartTemplate() = default;
