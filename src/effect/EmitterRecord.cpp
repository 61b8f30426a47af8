/*
 * Copies one fixed-size binary emitter record into a live emitter, field by field at fixed byte
 * offsets. The type name in the record picks the emitter class through the system's AddEmitter,
 * and the common fields follow. The kind-specific fields come after that, chosen by the type name
 * the emitter itself reports. The system settings own the emitter, so the returned pointer is only
 * borrowed.
 */
#include "effect/EmitterRecord.h"

#include <algorithm>
#include <string>

#include "core/ClientLog.h"
#include "effect/BoxEmitter.h"
#include "effect/ConcentrationEmitter.h"
#include "effect/EffectRecordView.h"
#include "effect/EmitterSystemPartTemplate.h"
#include "effect/ParticleEmitter.h"

namespace {

// Channels run from 0 to 255; anything else in a record is clamped there.
int32_t RecordChannel(const EffectRecordView& r, size_t offset) {
    // The log key is shared by all channels and records. A stored 300 becomes 255 and -5 becomes
    // 0.
    const int32_t value = r.I32(offset);
    if (value >= 0 && value <= 255) return value;
    ClientLogOnce("effects.emitter-colour", "emitter colour channel %d outside 0..255; clamped", value);
    return std::clamp(value, 0, 255);
}

// A colour is four consecutive 32-bit integers, so the one at 116 covers bytes 116 to 131 and the
// next starts at 132.
EffectColour RecordColour(const EffectRecordView& r, size_t offset) {
    return EffectColour(RecordChannel(r, offset), RecordChannel(r, offset + 4), RecordChannel(r, offset + 8),
                        RecordChannel(r, offset + 12));
}

HalixVector3 RecordVector(const EffectRecordView& r, size_t offset) {
    return HalixVector3(r.Vec3(offset));
}

}  // namespace

ParticleEmitter* EmitterRecord::ApplyTo(const uint8_t* record, EmitterSystemSettings* system) {
    if (!record || !system) return nullptr;
    const EffectRecordView r(record, kSize);
    // The emitter already belongs to the system from here on, so the setters below change it in
    // place.
    ParticleEmitter* emitter = system->AddEmitter(EffectTypeName(r.Text(16)));
    if (!emitter) return nullptr;

    emitter->SetTargetBoneName(r.Text(1108));
    emitter->SetEmitDirection(RecordVector(r, 80));
    emitter->SetBoneName(r.Text(1044));
    emitter->SetOffset(RecordVector(r, 0));
    emitter->SetPathFileName(r.Text(1208));
    emitter->SetPathTimeOffset(r.F32(1272));

    emitter->SetEmissionRate(r.F32(12));
    emitter->SetAngle(r.F32(92));
    emitter->SetMinSpeed(r.F32(96));
    emitter->SetMaxSpeed(r.F32(100));
    emitter->SetMinLifetime(r.F32(104));
    emitter->SetMaxLifetime(r.F32(108));
    emitter->SetParticleFlagA(r.U8(112));
    emitter->SetParticleFlagB(r.U8(113));
    emitter->SetColourStart(RecordColour(r, 116));
    emitter->SetColourEnd(RecordColour(r, 132));

    emitter->SetTextureName(r.Text(660));
    emitter->SetEndingPhaseFraction(r.F32(920));
    emitter->SetBurst(r.U32(1172), r.U32(1176));
    emitter->SetSecondEmissionRate(r.F32(1180));
    emitter->SetLifetimeBySystemAge(r.U8(1184) != 0);
    emitter->SetSubImageCount(r.U32(1192));

    const std::string& type = emitter->TypeName();
    if (type == "Box") {
        // The name alone does not prove the class, so the cast guards the setters that only
        // BoxEmitter has.
        if (auto* box = dynamic_cast<BoxEmitter*>(emitter)) {
            box->SetWidth(r.F32(932));
            box->SetHeight(r.F32(936));
            box->SetDepth(r.F32(940));
        }
    } else if (type == "Concentration") {
        emitter->SetKindValue1(r.F32(944));
        if (auto* concentration = dynamic_cast<ConcentrationEmitter*>(emitter))
            concentration->SetMode(r.Text(948));
    } else if (type == "Fortop") {
        // FortopEmitter keeps slot 2 as its radius. Slot 1 is not filled from the record for this
        // type.
        emitter->SetKindValue2(r.F32(1012));
        emitter->SetKindValue3(r.F32(1016));
        emitter->SetKindValue4(r.F32(1020));
    } else if (type == "Rotation") {
        emitter->SetKindValue2(r.F32(1024));
    } else if (type == "Soul") {
        emitter->SetKindValue1(r.F32(1028));
        emitter->SetKindValue2(r.F32(1032));
        emitter->SetKindValue3(r.F32(1036));
    } else if (type == "Sphere") {
        emitter->SetKindValue1(r.F32(1040));
    } else if (type == "BoneTraceLineEmitter") {
        emitter->SetKindValue1(r.F32(1296));
        // This is the last field of the record: four bytes at 1300 end exactly at kSize, 1304.
        // Adding a field after it means raising kSize.
        emitter->SetKindValue2(r.F32(1300));
    }

    emitter->SetReserved(r.I32(916), r.U8(924), r.I32(928), r.I32(1188), r.I32(1200));
    emitter->SetBlend(r.I32(1196), r.I32(1204));
    emitter->SetFrameAnimation(r.I32(1276), r.I32(1280), r.I32(1284), r.I32(1288), r.F32(1292));
    return emitter;
}
