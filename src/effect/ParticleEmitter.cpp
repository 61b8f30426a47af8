/*
 * Gives new particles their starting state from the emitter's configured ranges. InitCommon runs
 * the protected steps in a fixed order, and kinds can also call the steps singly. The virtual Pick
 * methods and ApplySpeed supply the values, so a kind can replace one choice and keep the rest.
 * SharedEmissionCount decides how many particles are due, and LoadPath prepares what
 * GetPathPosition reads.
 */
#include "effect/ParticleEmitter.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/FloatToInt.h"
#include "effect/EffectRandom.h"
#include "effect/EmitterParticle.h"
#include "platform/win32/Crt.h"

ParticleEmitter::ParticleEmitter(std::string typeName) : m_TypeName(std::move(typeName)) {
    // The default direction is already set when the body runs, so up is derived from it here and
    // matches before any SetDirection call.
    HalixVector3 up;
    m_Direction.Perpendicular(&up);
    NormalizeInPlace(&up);
    m_Up = up;
}

ParticleEmitter::~ParticleEmitter() = default;

// A zero angle returns the direction itself and draws no random number.
void ParticleEmitter::PickDirection(HalixVector3* out) {
    if (m_Angle == 0.0f) {
        *out = m_Direction;
        NormalizeInPlace(out);
        return;
    }
    // The tilt is a random share of m_Angle, in radians, and is applied relative to m_Up.
    const float tilt = UnitRandom() * m_Angle;
    m_Direction.RandomPerpendicular(out, tilt, m_Up);
}

// Scales the vector, so the result has the chosen speed only if the input has unit length. With a
// range of 2 to 6, a draw of 0.25 gives 3.
void ParticleEmitter::ApplySpeed(HalixVector3* inOut) {
    if (m_MinSpeed == m_MaxSpeed) {
        *inOut *= m_MinSpeed;
        return;
    }
    *inOut *= m_MinSpeed + UnitRandom() * (m_MaxSpeed - m_MinSpeed);
}

float ParticleEmitter::PickLifetime() {
    if (m_MinLifetime == m_MaxLifetime) return m_MinLifetime;
    return m_MinLifetime + UnitRandom() * (m_MaxLifetime - m_MinLifetime);
}

namespace {

// The start may be above the end: from 255 to 55, a draw of 0.5 gives 155.
int32_t Between(int32_t start, int32_t end) {
    // The difference in float: two far-apart ints would overflow.
    const float value =
        static_cast<float>(start) + UnitRandom() * (static_cast<float>(end) - static_cast<float>(start));
    return FloatToInt(value);
}

}  // namespace

// When the two colours differ in any channel all four are drawn, so the number of draws does not
// depend on which channel differs.
void ParticleEmitter::PickColour(EffectColour* out) {
    if (m_ColourStart == m_ColourEnd) {
        *out = m_ColourStart;
        return;
    }
    // One draw per channel in this order.
    out->red = Between(m_ColourStart.red, m_ColourEnd.red);
    out->green = Between(m_ColourStart.green, m_ColourEnd.green);
    out->blue = Between(m_ColourStart.blue, m_ColourEnd.blue);
    out->alpha = Between(m_ColourStart.alpha, m_ColourEnd.alpha);
}

// Half of pi spread over the longest lifetime: 5 gives about 0.314 radians per unit of time. The
// lifetime must not be zero.
float ParticleEmitter::GetQuarterTurnRate() const {
    return 3.141592f / (2.0f * m_MaxLifetime);
}

float ParticleEmitter::GetUnitScale() const {
    return 1.0f;
}

void ParticleEmitter::SetDirection(const HalixVector3& direction) {
    m_Direction = direction;
    NormalizeInPlace(&m_Direction);
    // Recomputed with each new direction because PickDirection tilts relative to m_Up; a stale up
    // would no longer be perpendicular.
    HalixVector3 up;
    m_Direction.Perpendicular(&up);
    NormalizeInPlace(&up);
    m_Up = up;
}

void ParticleEmitter::SetAngle(float degrees) {
    m_Angle = degrees * 0.017453289f;
}

float ParticleEmitter::GetAngle() const {
    return m_Angle * 57.29579f;
}

// The bounds are stored unchecked. Equal bounds make ApplySpeed use the value directly, without a
// draw.
void ParticleEmitter::SetSpeedRange(float minSpeed, float maxSpeed) {
    m_MinSpeed = minSpeed;
    m_MaxSpeed = maxSpeed;
}

void ParticleEmitter::SetSpeed(float speed) {
    SetSpeedRange(speed, speed);
}

void ParticleEmitter::SetLifetimeRange(float minLifetime, float maxLifetime) {
    m_MinLifetime = minLifetime;
    m_MaxLifetime = maxLifetime;
}

void ParticleEmitter::SetLifetime(float lifetime) {
    SetLifetimeRange(lifetime, lifetime);
}

void ParticleEmitter::SetColourRange(const EffectColour& start, const EffectColour& end) {
    m_ColourStart = start;
    m_ColourEnd = end;
}

void ParticleEmitter::SetColour(const EffectColour& colour) {
    SetColourRange(colour, colour);
}

void ParticleEmitter::SetFrameAnimation(int32_t columns, int32_t rows, int32_t firstFrame, int32_t lastFrame,
                                        float interval) {
    m_FrameColumns = columns;
    m_FrameRows = rows;
    m_FirstFrame = firstFrame;
    m_LastFrame = lastFrame;
    m_FrameInterval = interval;
}

void ParticleEmitter::SetReserved(int32_t a, uint8_t b, int32_t c, int32_t d, int32_t e) {
    m_ReservedA = a;
    m_ReservedB = b;
    m_ReservedC = c;
    m_ReservedD = d;
    m_ReservedE = e;
}

void ParticleEmitter::PlaceAt(EmitterParticle* particle, const HalixVector3& start) const {
    particle->position = start;
    particle->origin = start;
}

void ParticleEmitter::CopyFlags(EmitterParticle* particle) const {
    particle->flagA = m_ParticleFlagA;
    particle->flagB = m_ParticleFlagB;
}

// Heading and velocity come from separate draws, so they usually differ in both direction and
// speed. They match when the angle is zero and the speed bounds are equal.
void ParticleEmitter::PickHeadingAndVelocity(EmitterParticle* particle) {
    HalixVector3 heading;
    PickDirection(&heading);
    ApplySpeed(&heading);
    particle->heading = heading;
    HalixVector3 velocity;
    PickDirection(&velocity);
    ApplySpeed(&velocity);
    particle->velocity = velocity;
}

void ParticleEmitter::StoreLifetime(EmitterParticle* particle, float lifetime) const {
    particle->remainingLifetime = lifetime;
    particle->totalLifetime = lifetime;
}

void ParticleEmitter::FinishParticle(EmitterParticle* particle) const {
    particle->emitterIndex = m_Index;
    // The zero test avoids a modulo by zero and leaves subImage as it was; otherwise the result
    // lies between 0 and count - 1.
    if (m_SubImageCount != 0) particle->subImage = static_cast<uint32_t>(win32::CrtRand()) % m_SubImageCount;
    // The normal phase plays the first half of the frame range; the ending phase the rest.
    const int64_t halfRange = (static_cast<int64_t>(m_LastFrame) - m_FirstFrame) / 2;
    // Frames 0 to 15 give a half range of 7, as the division drops the remainder. The 64-bit
    // subtraction cannot overflow for distant frame numbers.
    particle->animation.Init(static_cast<uint32_t>(m_FrameColumns), static_cast<uint32_t>(m_FrameRows),
                             m_FrameInterval, m_FirstFrame, static_cast<int32_t>(halfRange));
    particle->phase = EmitterParticle::PHASE_NORMAL;
}

// The order also fixes the sequence of random draws: colour, heading, velocity, lifetime, then
// sub-image. Moving a step changes what a given random sequence produces.
void ParticleEmitter::InitCommon(EmitterParticle* particle, const HalixVector3& start) {
    PlaceAt(particle, start);
    CopyFlags(particle);
    PickColour(&particle->colour);
    PickHeadingAndVelocity(particle);
    StoreLifetime(particle, PickLifetime());
    FinishParticle(particle);
}

// With rates 10 and 20, fraction 0.5 and a remainder of 0.4, the value is 15.4: 15 particles now
// and about 0.4 carried. Although const, the method changes the static remainder, so the order in
// which emitters ask affects their counts.
int ParticleEmitter::SharedEmissionCount(float fraction) const {
    float value = m_EmissionRate + (m_SecondEmissionRate - m_EmissionRate) * fraction + s_EmissionRemainder;
    // Without this, one NaN or infinite rate would stay in the remainder and spoil the count of
    // every emitter after it.
    if (!std::isfinite(value)) value = 0.0f;
    // The count is held in 16 bits; a negative rate makes nothing and is not carried on.
    const float count = value <= 0.0f ? 0.0f : std::fmin(std::trunc(value), 65535.0f);
    s_EmissionRemainder = value <= 0.0f ? 0.0f : value - count;
    // Only a capped count leaves a whole particle or more: 70000 would carry 4465 into later
    // calls, so that excess is dropped.
    if (s_EmissionRemainder >= 1.0f) s_EmissionRemainder = 0.0f;
    return static_cast<int>(count);
}

void ParticleEmitter::LoadPath(std::string_view programFolder) {
    if (m_PathFileName.empty()) return;
    std::string path(programFolder);
    path += "\\bitmaps\\effect\\";
    path += m_PathFileName;
    m_Path.Load(path);
    // A curve or table that already exists is kept, so pointers handed out by the getters stay
    // valid over a repeated call.
    if (m_PathCurve || m_PathTable) return;
    if (m_Path.GetKind() == EmitterPath::kTable)
        m_PathTable = m_Path.BuildTable();
    else
        m_PathCurve = m_Path.BuildCurve();
}

// The curve is asked before the table. When neither exists, out is left untouched, so the caller
// must check the result before using it.
bool ParticleEmitter::GetPathPosition(float t, HalixVector3* out) const {
    if (m_PathCurve) {
        *out = m_PathCurve->GetPosition(t);
        return true;
    }
    if (m_PathTable) {
        *out = m_PathTable->GetPosition(t);
        return true;
    }
    return false;
}
