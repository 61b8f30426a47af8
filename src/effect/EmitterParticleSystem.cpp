/*
 * Runs one emitter-driven system on top of the shared particle pool. The system keeps pool
 * indices, not pointers, and looks each one up again at every step, skipping those that are no
 * longer live. Update sums frame time and, once enough has gathered, runs Expire, Emit, Move and
 * ApplyAffectors with the whole sum; Render turns the resulting state into quads. Emitters and
 * affectors belong to the template, so what is written to an emitter is seen by other systems
 * using that template, while counts, carries and burst progress are kept here per emitter.
 */
#include "effect/EmitterParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effect/BoneTraceLineEmitter.h"
#include "effect/EffectAnchors.h"
#include "effect/EffectEngine.h"
#include "effect/EffectQuadQueue.h"
#include "effect/EffectResourceMgr.h"
#include "effect/EmitterParticle.h"
#include "effect/EmitterParticlePool.h"
#include "effect/ParticleAffector.h"
#include "effect/ParticleEmitter.h"
#include "effect/ParticleSystemTemplate.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixFrustum.h"
#include "render/HalixParticleRender.h"

namespace {

// Whole particles for rate x time: never negative, never more than the pool could hold.
uint32_t WholeCount(float rate, float time) {
    // 100 per second over 0.03 seconds gives 3; 30 per second gives 0.9 and so 0. The finite test
    // and the cap also keep the conversion to an integer within range, and without a pool the cap
    // is 0.
    const float value = rate * time;
    if (!std::isfinite(value) || value < 1.0f) return 0;
    const EmitterParticlePool* pool = EmitterParticlePool::GetInstance();
    const float most = pool ? static_cast<float>(pool->GetCapacity()) : 0.0f;
    return static_cast<uint32_t>(std::min(std::trunc(value), most));
}

void NormaliseIfLong(HalixVector3* v) {
    // A zero vector stays zero instead of being divided by its length.
    const float length = D3DXVec3Length(v);
    if (length != 0.0f && std::isfinite(length)) *v /= length;
}

}  // namespace

EmitterParticleSystem::EmitterParticleSystem(const ParticleSystemTemplate* system, Halix3DClass* system3D,
                                             const HalixVector3& ownerPosition, void* owner,
                                             int32_t ownerKind)
    : m_OwnerPosition(ownerPosition),
      m_pOwner(owner),
      m_OwnerKind(ownerKind),
      m_p3DSystem(system3D),
      m_pTemplate(system) {
    // The three per-emitter arrays share the index of the template's emitter list. A null template
    // gives empty arrays, and the tick steps then make nothing.
    const size_t emitters = system ? system->emitters.size() : 0;
    m_EmitCounts.assign(emitters, 0);
    m_RateRemainders.assign(emitters, 0.0f);
    m_BurstsDone.assign(emitters, 0);
}

EmitterParticleSystem::~EmitterParticleSystem() {
    // The slots are shared by the whole process and must go back. The pool may already be gone, in
    // which case there is nothing to return.
    if (EmitterParticlePool* pool = EmitterParticlePool::GetInstance())
        for (int32_t index : m_Particles) pool->Release(index);
}

EmitterParticle* EmitterParticleSystem::GetParticle(size_t n) {
    EmitterParticlePool* pool = EmitterParticlePool::GetInstance();
    return pool && n < m_Particles.size() ? pool->Find(m_Particles[n]) : nullptr;
}

ParticleEmitter* EmitterParticleSystem::GetEmitter(uint16_t index) {
    return m_pTemplate && index < m_pTemplate->emitters.size() ? m_pTemplate->emitters[index].get() : nullptr;
}

bool EmitterParticleSystem::Update(float dt) {
    // A negative or non-finite frame time would spoil the sum for good, so it counts as 0.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    m_Accumulator += dt;
    // With frames of 0.01 the sums 0.01 and 0.02 wait, and the third frame runs one tick of 0.03.
    // The sum then restarts at 0, as the tick has used all of it.
    if (m_Accumulator <= kTickTime) return true;
    // Seeded with the last known position, which is kept when the owner can no longer be located.
    D3DXVECTOR3 at = m_OwnerPosition;
    if (GetEffectObjectPosition(m_pOwner, m_OwnerKind, &at)) m_OwnerPosition = at;
    m_Age += dt;
    const float tick = m_Accumulator;
    // Expiring comes first so that the freed slots can be reused by Emit in the same tick, and so
    // that new particles lose no lifetime in the tick that makes them.
    Expire(tick);
    Emit(tick);
    Move(tick);
    ApplyAffectors(tick);
    m_Accumulator = 0.0f;
    return true;
}

void EmitterParticleSystem::Expire(float tickTime) {
    EmitterParticlePool* pool = EmitterParticlePool::GetInstance();
    if (!pool) return;
    for (size_t i = 0; i < m_Particles.size();) {
        EmitterParticle* particle = pool->Find(m_Particles[i]);
        if (!particle) {
            ++i;
            continue;
        }
        // Tested before the subtraction: a particle with 0.02 left in a tick of 0.03 drops to
        // -0.01, is still moved and drawn, and is released in the next tick.
        if (particle->remainingLifetime <= 0.0f) {
            pool->Release(m_Particles[i]);
            // The next entry slides into position i, so i is not advanced here.
            m_Particles.erase(m_Particles.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            particle->remainingLifetime -= tickTime;
            ++i;
        }
    }
}

// Works in two passes, because the quota needs the sum of all emitters' counts before any particle
// is made.
void EmitterParticleSystem::Emit(float tickTime) {
    if (!m_pTemplate) return;
    const size_t emitters = std::min(m_pTemplate->emitters.size(), m_EmitCounts.size());
    uint64_t total = 0;
    for (size_t i = 0; i < emitters; ++i) {
        ParticleEmitter* emitter = m_pTemplate->emitters[i].get();
        const float rate = emitter->GetEmissionRate();
        uint32_t count = WholeCount(rate, tickTime);
        if (count == 0) {
            // Slow emitters save up time: at 10 per second and ticks of 0.03 the carry grows to
            // 0.12 in the fourth tick, gives one particle and restarts at 0.
            m_RateRemainders[i] += tickTime;
            count = WholeCount(rate, m_RateRemainders[i]);
        }
        if (count != 0) m_RateRemainders[i] = 0.0f;
        m_EmitCounts[i] = count;
        emitter->OnEmitTick();
        total += count;
    }
    const uint32_t quota = m_pTemplate->particleQuota;
    // Scales all counts by one ratio: a quota of 10 with counts 12 and 8 gives 6 and 4. Rounding
    // down can leave the sum below the quota, never above it by a whole share. Burst sizes are not
    // scaled.
    if (total > quota) {
        const float ratio = static_cast<float>(quota) / static_cast<float>(total);
        for (size_t i = 0; i < emitters; ++i)
            m_EmitCounts[i] = static_cast<uint32_t>(static_cast<float>(m_EmitCounts[i]) * ratio);
    }
    for (size_t i = 0; i < emitters; ++i) {
        ParticleEmitter* emitter = m_pTemplate->emitters[i].get();
        // Done right before this emitter's particles are made, since another system with the same
        // template may have placed the shared emitter elsewhere.
        PlaceEmitter(emitter);
        if (emitter->GetBurstCount() != 0) {
            // A burst emitter ignores its rate and fires once per tick until its bursts are used
            // up: 3 bursts of 5 make up to 15 particles over three ticks.
            if (m_BurstsDone[i] < emitter->GetBurstCount()) {
                ++m_BurstsDone[i];
                MakeParticles(emitter, emitter->GetBurstSize(), tickTime);
            }
        } else {
            MakeParticles(emitter, m_EmitCounts[i], tickTime);
        }
    }
}

// Chooses the emitter's place from the first source that is named: path file, then bone, then the
// owner's position plus offset. On a path the direction stays zero. Emit has already checked the
// template, which is used here without a test.
void EmitterParticleSystem::PlaceEmitter(ParticleEmitter* emitter) {
    HalixVector3 at{0.0f, 0.0f, 0.0f}, direction{0.0f, 0.0f, 0.0f};
    if (!emitter->GetPathFileName().empty()) {
        // A system without a start track would sample its path at infinity: its path runs in seconds.
        const float scale = m_pTemplate->pathTimeScale;
        // With an age of 3 and a scale of 2 the path is sampled at 1.5, plus the emitter's own
        // time offset.
        const float age = scale > 0.0f && std::isfinite(scale) ? m_Age / scale : m_Age;
        emitter->GetPathPosition(age + emitter->GetPathTimeOffset(), &at);
    } else if (!emitter->GetBoneName().empty()) {
        D3DXVECTOR3 found{0.0f, 0.0f, 0.0f};
        // The result is copied only on success; a bone that is not found leaves the emitter at the
        // origin.
        if (GetEffectBonePosition(m_pOwner, emitter->GetBoneName(), &found, nullptr)) at = found;
        HalixVector3 target{0.0f, 0.0f, 0.0f};
        if (!emitter->GetTargetBoneName().empty()) {
            D3DXVECTOR3 bone{0.0f, 0.0f, 0.0f};
            if (GetEffectBonePosition(m_pOwner, emitter->GetTargetBoneName(), &bone, nullptr)) target = bone;
            direction = target - at;
            NormaliseIfLong(&direction);
        } else {
            direction = emitter->GetEmitDirection();
        }
        at += direction * emitter->GetOffset().y;
        // The type name is what makes the downcast valid, so it has to be compared before the
        // cast.
        if (emitter->TypeName() == BoneTraceLineEmitter::TYPE_NAME)
            static_cast<BoneTraceLineEmitter*>(emitter)->SetLine(at, target);
    } else {
        at = emitter->GetOffset() + m_OwnerPosition;
        direction = emitter->GetEmitDirection();
    }
    NormaliseIfLong(&direction);
    emitter->SetPosition(at);
    emitter->SetDirection(direction);
}

void EmitterParticleSystem::MakeParticles(ParticleEmitter* emitter, uint32_t count, float tickTime) {
    EmitterParticlePool* pool = EmitterParticlePool::GetInstance();
    if (!pool) return;
    for (uint32_t n = 0; n < count; ++n) {
        const int32_t index = pool->Acquire();
        // Refused: the rest of this tick's particles are dropped too, nothing frees a slot meanwhile.
        if (index < 0) return;
        m_Particles.push_back(index);
        EmitterParticle* particle = pool->Find(index);
        particle->inUse = 1;
        // The template's size is set before InitParticle, so an emitter that sets its own size has
        // the last word.
        particle->width = m_pTemplate->defaultWidth;
        particle->height = m_pTemplate->defaultHeight;
        emitter->InitParticle(particle, tickTime);
        if (emitter->GetLifetimeBySystemAge()) {
            // All particles of such an emitter end together: with a maximum of 2 and a system age
            // of 1.5, a new one gets 0.5.
            const float left = emitter->GetMaxLifetime() - m_Age;
            if (left > 0.0f) {
                particle->remainingLifetime = particle->totalLifetime = left;
                // Born in the ending phase, the particle skips the switch in Move and so keeps the
                // animation range InitParticle left it.
                if (left < 0.1f) particle->phase = EmitterParticle::PHASE_ENDING;
            } else {
                // Already out of time: the particle exists for this tick and is released by the
                // next Expire.
                particle->remainingLifetime = particle->totalLifetime = 0.0f;
            }
        }
    }
}

void EmitterParticleSystem::Move(float tickTime) {
    EmitterParticlePool* pool = EmitterParticlePool::GetInstance();
    if (!pool || !m_pTemplate) return;
    for (int32_t index : m_Particles) {
        EmitterParticle* p = pool->Find(index);
        if (!p) continue;
        const ParticleEmitter* emitter = GetEmitter(static_cast<uint16_t>(p->emitterIndex));
        if (!emitter) continue;
        // A particle born without a lifetime has lived all of it.
        const float lived =
            p->totalLifetime > 0.0f ? (p->totalLifetime - p->remainingLifetime) / p->totalLifetime : 1.0f;
        // With a total of 4 and 1 remaining, 0.75 is lived, so a fraction of 0.75 or less starts
        // the ending phase. The phase test lets this happen once per particle.
        if ((p->phase == 0 || p->phase == 1) && !(lived < emitter->GetEndingPhaseFraction())) {
            p->phase = EmitterParticle::PHASE_ENDING;
            p->spare3 = 0;
            // The ending phase plays the frames after the normal phase's half of the range.
            TextureFrameAnimation& a = p->animation;
            // Frames 0 to 7 give a new last frame of 7 + 3 + 1 = 11. The 64-bit arithmetic keeps
            // large frame numbers from overflowing before the clamp.
            const int64_t first = a.GetFirstFrame(), last = a.GetLastFrame();
            const int64_t end = std::clamp<int64_t>(last + (last - first) / 2 + 1, INT32_MIN, INT32_MAX);
            a.RestartWithLastFrame(static_cast<int32_t>(end));
        }
        p->animation.Update(tickTime);
        // Velocity is advanced first and the position uses the new value: from rest, an
        // acceleration of 10 over 0.1 seconds gives velocity 1 and a step of 0.1.
        p->velocity += p->acceleration * tickTime;
        p->position += p->velocity * tickTime;
    }
}

void EmitterParticleSystem::ApplyAffectors(float tickTime) {
    if (!m_pTemplate) return;
    // Affectors run in template order after the move, so a velocity they change moves the particle
    // from the next tick on.
    for (const auto& affector : m_pTemplate->affectors) affector->Affect(*this, tickTime);
}

void EmitterParticleSystem::Render() {
    EmitterParticlePool* pool = EmitterParticlePool::GetInstance();
    ParticleQuadQueue* queue = GetEffectQuadQueue();
    if (!pool || !queue || !m_pTemplate) return;
    Halix3DClass* system = GetEffect3DSystem();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    const HalixFrustum* frustum = camera ? camera->GetFrustum() : nullptr;
    static const float kCornerX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    static const float kCornerY[4] = {1.0f, 1.0f, -1.0f, -1.0f};
    // Corners 2 and 3 take the animation's bottom-right and bottom-left cells.
    static const int kCornerUV[4] = {0, 1, 3, 2};
    ParticleQuadRequest request;
    request.QuadType = ParticleQuadRequest::kBillboard;
    for (int32_t index : m_Particles) {
        const EmitterParticle* p = pool->Find(index);
        if (!p) continue;
        const float hw = p->width * 0.5f, hh = p->height * 0.5f;
        // The longer full side is more than half the quad's diagonal, so the sphere encloses the
        // quad however it is turned: a 2 by 2 quad reaches 1.41 and is tested with 2. Without a
        // frustum nothing is culled.
        const float radius = p->width > p->height ? p->width : p->height;
        if (frustum && frustum->CullSphere(6, &p->position.x, radius) == HalixFrustum::kOutside) continue;
        const ParticleEmitter* emitter = GetEmitter(static_cast<uint16_t>(p->emitterIndex));
        const int32_t normal = emitter ? emitter->GetBlendNormal() : 0;
        const int32_t ending = emitter ? emitter->GetBlendEnding() : 0;
        request.Centre = p->position;
        request.TextureHandle = emitter ? emitter->GetTextureHandle() : ResHandle::Null();
        request.BlendCode = p->phase == EmitterParticle::PHASE_NORMAL
                                ? (normal ? ParticleQuadRequest::kAlpha : ParticleQuadRequest::kAdditive)
                            : p->phase == EmitterParticle::PHASE_ENDING
                                ? (ending ? ParticleQuadRequest::kAlpha : ParticleQuadRequest::kAdditive)
                                : 0;
        const uint32_t colour = p->colour.Pack();
        const float* uv = p->animation.GetCornerUVs();
        for (int c = 0; c < 4; ++c) {
            ParticleQuadVertex& v = request.Vertices[c];
            // All four vertices carry the centre; the offsets spread them, by 1 each way for a
            // width of 2.
            v.position = p->position;
            v.colour = colour;
            v.u = uv[kCornerUV[c] * 2];
            v.v = uv[kCornerUV[c] * 2 + 1];
            v.offsetX = kCornerX[c] * hw;
            v.offsetY = kCornerY[c] * hh;
        }
        queue->AddQuad(request);
    }
}

// SetTextureKeys has to come first, because the pictures are registered and looked up under that
// key pair.
void EmitterParticleSystem::LoadResources() {
    if (!m_pTemplate) return;
    Halix3DClass* system = m_p3DSystem ? m_p3DSystem : GetEffect3DSystem();
    const std::string folder = system ? std::string(system->GetModulePath()) : std::string(".");
    EffectResourceMgr* resources = EffectResourceMgr::GetInstance();
    for (size_t i = 0; i < m_pTemplate->emitters.size(); ++i) {
        ParticleEmitter* emitter = m_pTemplate->emitters[i].get();
        if (resources && !emitter->GetTextureName().empty()) {
            resources->RegisterTexture(folder + "\\bitmaps\\effect\\" + emitter->GetTextureName(),
                                       m_TextureKeyA, m_TextureKeyB);
            const ResHandle handle = resources->GetTextureHandle(m_TextureKeyA, m_TextureKeyB);
            // A null handle is not stored, so the emitter keeps the one it had.
            if (!handle.IsNull()) emitter->SetTextureHandle(handle);
        }
        emitter->LoadPath(folder);
    }
}

// The destructor does not call this; it returns the particles and leaves the texture alone.
void EmitterParticleSystem::ReleaseResources() {
    if (EffectResourceMgr* resources = EffectResourceMgr::GetInstance())
        resources->ReleaseTexture(resources->GetTextureHandle(m_TextureKeyA, m_TextureKeyB));
}
