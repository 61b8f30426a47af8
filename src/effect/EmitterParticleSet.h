#pragma once
// The particles of one emitter-driven system as its affectors walk them, and the emitters that made them.
#include <cstddef>
#include <cstdint>

struct EmitterParticle;
class ParticleEmitter;

class EmitterParticleSet {
public:
    virtual ~EmitterParticleSet() = default;
    // Entries of the system's index list; an entry whose particle is gone gives null.
    virtual size_t GetParticleCount() const = 0;
    virtual EmitterParticle* GetParticle(size_t n) = 0;
    // The emitter at a particle's emitter index, or null when the template has no such emitter.
    virtual ParticleEmitter* GetEmitter(uint16_t index) = 0;
};
