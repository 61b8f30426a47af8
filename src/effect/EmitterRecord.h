#pragma once
// The emitter and affector records of an emitter particle system in the effect file: each creates its
// object by type name through the particle system manager and copies its fields into it.
#include <cstddef>
#include <cstdint>

struct EmitterSystemSettings;
class ParticleEmitter;

class EmitterRecord {
public:
    static constexpr size_t kSize = 1304;

    // record holds kSize bytes. Null when no emitter kind has the record's type name: the record is
    // skipped and the system gets no emitter for it.
    static ParticleEmitter* ApplyTo(const uint8_t* record, EmitterSystemSettings* system);
};
