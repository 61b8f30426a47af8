#pragma once
// An affector record of an emitter particle system in the effect file.
#include <cstddef>
#include <cstdint>

struct EmitterSystemSettings;
class ParticleAffector;

class AffectorRecord {
public:
    static constexpr size_t kSize = 128;

    // record holds kSize bytes. Null when no affector kind has the record's type name (skipped).
    static ParticleAffector* ApplyTo(const uint8_t* record, EmitterSystemSettings* system);
};
