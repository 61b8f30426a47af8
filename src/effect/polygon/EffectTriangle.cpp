/*
 * Defines the special members here because the unique_ptr needs HalixTextureSequencePlayer
 * complete, and the header only declares it.
 */
#include "effect/polygon/EffectTriangle.h"

#include "render/HalixTextureSequenceManager.h"

EffectTriangle::EffectTriangle() = default;
EffectTriangle::~EffectTriangle() = default;
EffectTriangle::EffectTriangle(EffectTriangle&&) noexcept = default;
EffectTriangle& EffectTriangle::operator=(EffectTriangle&&) noexcept = default;
