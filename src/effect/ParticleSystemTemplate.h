#pragma once
// The template of an emitter-driven particle system is the emitter-system item's own settings, with the
// emitters and affectors its records made; shared by every running system made from it.
#include "effect/EmitterSystemPartTemplate.h"

using ParticleSystemTemplate = EmitterSystemSettings;
