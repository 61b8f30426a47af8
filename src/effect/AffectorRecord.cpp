/*
 * Turns one fixed-size effect-file record into a live affector of the given system. The type name
 * at its start decides both which affector AddAffector makes and which byte range the parameters
 * are read from.
 */
#include "effect/AffectorRecord.h"

#include <string>

#include "effect/CircleAffector.h"
#include "effect/EffectRecordView.h"
#include "effect/EmitterSystemPartTemplate.h"
#include "effect/ParticleAffector.h"

ParticleAffector* AffectorRecord::ApplyTo(const uint8_t* record, EmitterSystemSettings* system) {
    if (!record || !system) return nullptr;
    const EffectRecordView r(record, kSize);
    const std::string type = r.Text(0);
    ParticleAffector* affector = system->AddAffector(EffectTypeName(type));
    if (!affector) return nullptr;
    // Read for every kind. The offsets after it belong to one kind each: a LinearForce takes its
    // force at 84 and its application at 96 and ignores the rest.
    affector->SetStoredValue(r.I32(64));
    if (type == "ColourFader") {
        affector->SetRed(r.I32(68));
        affector->SetGreen(r.I32(72));
        affector->SetBlue(r.I32(76));
        affector->SetApplication(r.I32(80));
    } else if (type == "LinearForce") {
        affector->SetForce(HalixVector3(r.Vec3(84)));
        affector->SetApplication(r.I32(96));
    } else if (type == "RandForce") {
        affector->SetForce(HalixVector3(r.Vec3(100)));
        affector->SetApplication(r.I32(112));
    } else if (type == "Circle") {
        // Pull, lift and speed are set through CircleAffector itself, hence the cast.
        if (auto* circle = dynamic_cast<CircleAffector*>(affector)) {
            circle->SetPull(r.F32(116));
            circle->SetLift(r.F32(120));
            circle->SetSpeed(r.F32(124));
        }
    }
    return affector;
}
