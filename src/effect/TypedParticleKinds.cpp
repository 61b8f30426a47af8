/*
 * Gives five particle kinds their birth rule and their motion. Emit settles a count, either from
 * the elapsed time or as a single burst guarded by BurstDone, and hands EmitParticles a callback
 * that fills in the new particles. Move goes through the pool by ParticleIndices and runs
 * StepParticle before any correction of its own. Fountain and gather store a launch Velocity in
 * Emit, and their Move derives Speed and Direction from it, so the two halves must agree on that
 * field.
 */
#include "effect/TypedParticleKinds.h"

#include <cmath>

#include "effect/EffectRandom.h"
#include "effect/ParticleSystemDesc.h"
#include "render/HalixVector3.h"

namespace {

constexpr float kPi = 3.141592654f;
constexpr float kQuarterPi = 0.7853982f;
constexpr float kTwoPi = 6.283185f;

// Three symmetric draws, x first.
D3DXVECTOR3 RandomVector() {
    // Separate statements fix the order of the draws; as constructor arguments they could be
    // evaluated in any order.
    const float x = SymmetricRandom();
    const float y = SymmetricRandom();
    const float z = SymmetricRandom();
    return D3DXVECTOR3(x, y, z);
}

D3DXVECTOR3 TiltedAtRandom(const D3DXVECTOR3& v) {
    HalixVector3 out;
    // The angle passed is 45 degrees, and the result is brought to unit length so callers can
    // multiply it by a speed.
    HalixVector3(v).RandomPerpendicular(&out, kQuarterPi, HalixVector3::Zero);
    return NormalisedOrSame(out);
}

// Updates every particle still in the pool.
template <typename Step>
void ForEachParticle(std::vector<int32_t>& indices, Step step) {
    ParticlePool* pool = ParticlePool::GetInstance();
    if (!pool) return;
    // An index for which the pool gives no particle is skipped.
    for (int32_t index : indices)
        if (Particle* p = pool->Get(index)) step(p);
}

// Burst kinds: the whole count once, and nothing after.
uint32_t BurstCount(uint8_t* done, float rate) {
    // The flag is set before the count is known, so a rate of 0.5 truncates to 0 and still uses up
    // the burst.
    if (*done) return 0;
    *done = 1;
    return static_cast<uint32_t>(rate);
}

}  // namespace

void SprayParticleSystem::Emit(float dt) {
    uint32_t count;
    if (Desc->SprayBurst)
        count = BurstCount(&BurstDone, Desc->Rate);
    else
        count = EmissionCount(dt);
    if (count == 0) return;
    const D3DXVECTOR3 emitter = EmitterPosition(true);
    const D3DXVECTOR3 d = EmissionDirection();
    EmitParticles(count, [&](Particle* p) {
        const D3DXVECTOR3 a = NormalisedOrSame(RandomVector());
        // The two weights set the cone: with a spread of 0 and a positive weight the particle
        // flies exactly along the emission direction, and a larger spread lets the random part
        // take over.
        p->Direction = NormalisedOrSame(Desc->DirectionSpread * a + Desc->DirectionWeight * d);
        const D3DXVECTOR3 b = NormalisedOrSame(RandomVector());
        // The random vector has unit length, so particles start on a shell at the spread distance
        // and not throughout its inside.
        p->Position = emitter + Desc->PositionSpread * b;
    });
}

void SprayParticleSystem::Move(float dt) {
    ForEachParticle(ParticleIndices, [&](Particle* p) { StepParticle(p, dt); });
}

void FountainParticleSystem::Emit(float) {
    // This kind emits one burst only, so the rate is read as a number of particles and the tick
    // time is not needed.
    const uint32_t count = BurstCount(&BurstDone, Desc->Rate);
    if (count == 0) return;
    const D3DXVECTOR3 emitter = EmitterPosition(true);
    const D3DXVECTOR3 d = EmissionDirection();
    EmitParticles(count, [&](Particle* p) {
        p->Position = emitter;
        p->Direction = TiltedAtRandom(d);
        // Kept as the launch velocity, from which Move works out the fall.
        p->Velocity = p->Direction * p->Speed;
    });
}

void FountainParticleSystem::Move(float dt) {
    ForEachParticle(ParticleIndices, [&](Particle* p) {
        StepParticle(p, dt);
        // Computed afresh from the launch velocity and the age, not added up from tick to tick: at
        // age 2 the downward part is 2 * kGravity. StepParticle therefore comes first.
        const D3DXVECTOR3 v = p->Velocity + D3DXVECTOR3(0.0f, -kGravity * p->Age, 0.0f);
        p->Speed = D3DXVec3Length(&v);
        // At zero speed the old direction is kept, which avoids a division by zero.
        if (p->Speed != 0.0f) p->Direction = v / p->Speed;
    });
}

void GatherParticleSystem::Emit(float) {
    const uint32_t count = BurstCount(&BurstDone, Desc->Rate);
    if (count == 0) return;
    // Points from the attractor to the emitter. Both world points are members that Move recomputes
    // on each call; here they are used as they stand.
    const D3DXVECTOR3 g = NormalisedOrSame(EmitterWorld - AttractorWorld);
    EmitParticles(count, [&](Particle* p) {
        p->Direction = TiltedAtRandom(g);
        const D3DXVECTOR3 r = NormalisedOrSame(RandomVector());
        // A unit vector stretched by three radii puts the start on the surface of an ellipsoid
        // round the attractor.
        p->Position = AttractorWorld + D3DXVECTOR3(r.x * Desc->SpawnRadiusX, r.y * Desc->SpawnRadiusY,
                                                   r.z * Desc->SpawnRadiusZ);
        p->Velocity = p->Direction * p->Speed;
    });
}

void GatherParticleSystem::Move(float dt) {
    D3DXVec3TransformCoord(&AttractorWorld, &Desc->AttractorPos, &WorldMatrix);
    AttractStrength = Desc->AttractStrength;
    EmitterWorld = EmitterPosition(true);
    ForEachParticle(ParticleIndices, [&](Particle* p) {
        StepParticle(p, dt);
        const D3DXVECTOR3 k = NormalisedOrSame(EmitterWorld - p->Position);
        // The pull towards the emitter grows with age: at age 2 and strength 3 it adds 6 units of
        // speed to the unchanged launch velocity.
        const D3DXVECTOR3 v = k * (p->Age * AttractStrength) + p->Velocity;
        p->Speed = D3DXVec3Length(&v);
        if (p->Speed != 0.0f) p->Direction = v / p->Speed;
    });
}

void WhirlParticleSystem::Emit(float dt) {
    const uint32_t count = EmissionCount(dt);
    if (count == 0) return;
    const D3DXVECTOR3 emitter = EmitterPosition(true);
    EmitParticles(count, [&](Particle* p) {
        D3DXVECTOR3 offset;
        // Ring spawning uses an ellipse in the horizontal plane and ignores AreaY; otherwise three
        // independent draws fill a box.
        if (Desc->RingSpawn != 0.0f) {
            const float a = SymmetricRandom() * kPi;
            offset = D3DXVECTOR3(std::cos(a) * Desc->AreaX, 0.0f, std::sin(a) * Desc->AreaZ);
        } else {
            offset = RandomVector();
            offset = D3DXVECTOR3(offset.x * Desc->AreaX, offset.y * Desc->AreaY, offset.z * Desc->AreaZ);
        }
        p->Position = emitter + offset;
    });
}

void WhirlParticleSystem::Move(float dt) {
    const D3DXVECTOR3 e = EmitterPosition(true);
    ForEachParticle(ParticleIndices, [&](Particle* p) {
        StepParticle(p, dt);
        // Taken after StepParticle, so the direction set at the end reflects only the whirl and
        // the rise.
        const D3DXVECTOR3 old = p->Position;
        // The height is left out, so a particle circles the vertical line through the emitter
        // whatever its level.
        const D3DXVECTOR3 h(p->Position.x - e.x, 0.0f, p->Position.z - e.z);
        const float r = D3DXVec3Length(&h);
        const D3DXVECTOR3 n = r != 0.0f ? h / r : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        const float s = p->Speed;
        // Sideways step at right angles to the radius: a particle on the +x side moves towards -z.
        p->Position.x += dt * n.z * s;
        p->Position.z -= dt * n.x * s;
        if (r != 0.0f) {
            // An outward step of (dt * s) squared over r: with dt 0.1, speed 10 and radius 2, the
            // sideways step is 1 and this one 0.5. On the centre line it is left out because it
            // divides by r.
            p->Position.x += dt * dt * s * s * n.x / r;
            p->Position.z += dt * dt * s * s * n.z / r;
        }
        // The acceleration term depends on the tick, not on the age: dt 0.01, speed 5 and
        // acceleration 2 give 0.05 + 2 = 2.05.
        p->Position.y += dt * Desc->RiseSpeed + 10000.0f * dt * dt * Desc->RiseAcceleration;
        p->Direction = NormalisedOrSame(p->Position - old);
    });
}

void RingParticleSystem::Emit(float dt) {
    uint32_t count;
    if (Desc->RingBurst)
        count = BurstCount(&BurstDone, Desc->Rate);
    else
        count = EmissionCount(dt);
    if (count == 0) return;
    D3DXVECTOR3 axis;
    if (BoneAttached) {
        axis = EmissionDirection();
    } else {
        D3DXVECTOR3 local;
        D3DXVec3TransformCoord(&local, &Desc->RingAxis, &RotationMatrix);
        // The axis was transformed as a point, so the matrix's translation row is taken off again
        // to leave a pure direction. The world matrix below gets the same treatment.
        local =
            NormalisedOrSame(local - D3DXVECTOR3(RotationMatrix._41, RotationMatrix._42, RotationMatrix._43));
        D3DXVec3TransformCoord(&axis, &local, &WorldMatrix);
        axis = NormalisedOrSame(axis - D3DXVECTOR3(WorldMatrix._41, WorldMatrix._42, WorldMatrix._43));
    }
    // A ring without an axis (a zero axis in the file) turns about the vertical.
    if (!IsUsableDirection(axis)) axis = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    const D3DXVECTOR3 emitter = EmitterPosition(false);
    // Only the x scale affects the radius, so the ring stays round under uneven scaling.
    const float radius = Desc->RingRadius * Scale.x;
    D3DXVECTOR3 e1, e2;
    // The two vectors span the plane of the ring and are shared by all particles of this call.
    BuildPerpendicularBasis(axis, &e1, &e2, true);
    EmitParticles(count, [&](Particle* p) {
        float angle;
        if (Desc->RingSlots != 0) {
            const float slots = static_cast<float>(Desc->RingSlots);
            // Truncation snaps the draw to a slot: with 8 slots a draw of 0.4 gives 3.2, so slot 3
            // at 135 degrees, turned further by RotationAngles.y. Without slots the angle is
            // continuous and that turn is not added.
            const float k = std::trunc(UnitRandom() * slots);
            angle = k / slots * kTwoPi + RotationAngles.y;
        } else {
            angle = UnitRandom() * kTwoPi;
        }
        p->Position = emitter + e1 * (std::cos(angle) * radius) + e2 * (std::sin(angle) * radius);
        SetParticleDirection(Desc->DirectionMode, p, emitter, axis, e1, e2);
    });
}

void RingParticleSystem::Move(float dt) {
    ForEachParticle(ParticleIndices, [&](Particle* p) { StepParticle(p, dt); });
}
