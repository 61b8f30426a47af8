#pragma once
// The item records of the effect file applied to part templates: the 328-byte base every record starts
// with, and one applier per item kind (its own fields first, then the base).
#include <cstddef>
#include <cstdint>

class EffectPartTemplate;
class ProgramaticPartTemplate;
class EmitterSystemPartTemplate;
class InertPartTemplate;
class SoundPartTemplate;
class ParticlePartTemplate;

class PartRecordBase {
public:
    static constexpr size_t kSize = 328;
    static constexpr size_t kProgramaticSize = 712;
    static constexpr size_t kEmitterSystemSize = 596;
    static constexpr size_t kInertSize = 404;
    static constexpr size_t kSoundSize = 400;
    static constexpr size_t kParticleSize = 652;

    // record holds at least kSize bytes; nothing for a null part.
    static void ToPart(const uint8_t* record, EffectPartTemplate* part);
    // The reverse, into kSize zero-based bytes (texts cut to 63 characters).
    static void FromPart(const EffectPartTemplate* part, uint8_t* record);

    // Each takes a whole record of its kind's size.
    static void ApplyProgramatic(const uint8_t* record, ProgramaticPartTemplate* part);
    static void ApplyEmitterSystem(const uint8_t* record, EmitterSystemPartTemplate* part);
    static void ApplyInert(const uint8_t* record, InertPartTemplate* part);
    static void ApplySound(const uint8_t* record, SoundPartTemplate* part);
    static void ApplyParticle(const uint8_t* record, ParticlePartTemplate* part);
};
