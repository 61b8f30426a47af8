/*
 * Runs a typed particle system from setup to drawing. Update drops worn-out particles, lets the
 * kind's Move advance the rest and then lets Emit add new ones, while Render turns the held
 * indices into quads. The shared pool owns the particles, so the code looks an index up again at
 * each use and copes with a null answer. Drawing goes through one file-level request: FillCommon
 * must fill it first, then positions and frame coordinates are set, then Submit queues it.
 * RenderTrail relies on the request still holding the head quad after that.
 */
#include "effect/TypedParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effect/EffectEngine.h"
#include "effect/EffectQuadQueue.h"
#include "effect/EffectRandom.h"
#include "effect/EffectResourceMgr.h"
#include "effect/EffectTimer.h"
#include "effect/ParticleSystemDesc.h"
#include "effect/TypedParticleKinds.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixParticleRender.h"

namespace {

// One request refilled for every quad; the queue copies it.
ParticleQuadRequest g_Request;

HalixCamera* EffectCamera() {
    Halix3DClass* system = GetEffect3DSystem();
    return system ? system->GetCamera() : nullptr;
}

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    D3DXVECTOR3 out;
    D3DXVec3Cross(&out, &a, &b);
    return out;
}

// Same corner order as the offsets in FillCommon, so index i means the same corner in both. A
// particle 4 wide and 2 high gets offsets (-2, 1), (2, 1), (2, -1), (-2, -1).
constexpr float kUV[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

// Colour, texture coordinates and corner offsets shared by every mode.
void FillCommon(const Particle& p, const TypedParticleSystem& system) {
    const uint32_t colour = p.Colour.Pack();
    const float w = p.Width * 0.5f, h = p.Height * 0.5f;
    const float offsets[4][2] = {{-w, h}, {w, h}, {w, -h}, {-w, -h}};
    for (int i = 0; i < 4; ++i) {
        ParticleQuadVertex& v = g_Request.Vertices[i];
        v.colour = colour;
        v.u = kUV[i][0];
        v.v = kUV[i][1];
        v.offsetX = offsets[i][0];
        v.offsetY = offsets[i][1];
    }
    g_Request.Centre = p.Position;
    g_Request.TextureHandle = system.TextureHandle;
    g_Request.BlendCode = p.AlphaBlend ? ParticleQuadRequest::kAlpha : ParticleQuadRequest::kAdditive;
}

// Rewrites u and v in place, so it must run once and after FillCommon, which resets them to the
// whole texture.
void MapFrames(const Particle& p, const TypedParticleSystem& system) {
    if (!system.FrameAnimated) return;
    for (ParticleQuadVertex& v : g_Request.Vertices) system.Frames.MapFrameUV(p.Frame, v.u, v.v);
}

}  // namespace

D3DXVECTOR3 NormalisedOrSame(const D3DXVECTOR3& v) {
    const float length = D3DXVec3Length(&v);
    return length > 0.0f && std::isfinite(length) ? v / length : v;
}

bool IsUsableDirection(const D3DXVECTOR3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
           (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f);
}

// The larger of |x| and |y| picks the formula, which keeps the divisor above zero; when both are
// zero, z cannot be. For v = (0, 1, 0) the second branch gives e1 = (0, 0, -1) and the cross
// product gives e2 = (-1, 0, 0). Passing normalised as true is the caller's promise that v has
// unit length; otherwise e2 comes out scaled.
void BuildPerpendicularBasis(D3DXVECTOR3 v, D3DXVECTOR3* e1, D3DXVECTOR3* e2, bool normalised) {
    if (!IsUsableDirection(v)) {
        v = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
        normalised = true;
    }
    if (!normalised) v = NormalisedOrSame(v);
    if (std::fabs(v.y) <= std::fabs(v.x))
        *e1 = D3DXVECTOR3(-v.z, 0.0f, v.x) / std::sqrt(v.x * v.x + v.z * v.z);
    else
        *e1 = D3DXVECTOR3(0.0f, v.z, -v.y) / std::sqrt(v.y * v.y + v.z * v.z);
    *e2 = Cross(v, *e1);
}

std::unique_ptr<TypedParticleSystem> TypedParticleSystem::Create(uint32_t systemType) {
    switch (systemType) {
        case ParticleSystemDesc::kSpray:
            return std::make_unique<SprayParticleSystem>();
        case ParticleSystemDesc::kFountain:
            return std::make_unique<FountainParticleSystem>();
        case ParticleSystemDesc::kGather:
            return std::make_unique<GatherParticleSystem>();
        case ParticleSystemDesc::kWhirl:
            return std::make_unique<WhirlParticleSystem>();
        case ParticleSystemDesc::kInert:
            return std::make_unique<InertParticleSystem>();
        case ParticleSystemDesc::kRing:
            return std::make_unique<RingParticleSystem>();
        default:
            return nullptr;
    }
}

TypedParticleSystem::TypedParticleSystem() {
    D3DXMatrixIdentity(&WorldMatrix);
    D3DXMatrixIdentity(&RotationMatrix);
    // Only spares early regrowth; the list may hold more than 100.
    ParticleIndices.reserve(100);
}

TypedParticleSystem::~TypedParticleSystem() {
    // Hands the slots back to the shared pool. Called from a destructor, this runs the base
    // version even if a derived class overrides it.
    ReleaseParticles();
    Frames.Init(1, 1, 1.0f, -1, -1);
}

// Desc is stored before the early returns, so a system whose description has no texture still
// updates and emits. The description is not owned and must outlive its use here. Active is not set
// here; until something sets it, Update and Render do nothing.
void TypedParticleSystem::Init(ParticleSystemDesc* desc, int32_t keyA, int32_t keyB) {
    Desc = desc;
    ResourceKeyA = keyA;
    ResourceKeyB = keyB;
    EffectResourceMgr* resources = EffectResourceMgr::GetInstance();
    if (!desc || !resources || desc->TextureName.empty()) return;
    Halix3DClass* system = GetEffect3DSystem();
    const std::string folder = system ? std::string(system->GetModulePath()) : std::string(".");
    resources->RegisterTexture(folder + "\\bitmaps\\effect\\" + desc->TextureName, keyA, keyB);
    const ResHandle handle = resources->GetTextureHandle(keyA, keyB);
    if (handle.IsNull()) return;
    TextureHandle = handle;
    const uint32_t columns = desc->FrameColumns, rows = desc->FrameRows;
    // The last argument is the highest cell index: a grid of 4 columns and 2 rows passes 7.
    Frames.Init(columns, rows, desc->FrameTime, 0, static_cast<int32_t>(columns * rows) - 1);
    // Single cells of the grid only mean something when there is more than one.
    FrameAnimated = columns * rows > 1 ? 1 : 0;
}

void TypedParticleSystem::ReleaseParticles() {
    if (ParticlePool* pool = ParticlePool::GetInstance())
        for (int32_t index : ParticleIndices) pool->Free(index);
    // The swap frees the vector's storage as well as emptying it, and a second call then finds no
    // index to free twice.
    std::vector<int32_t>().swap(ParticleIndices);
}

void TypedParticleSystem::Update() {
    if (!Active || !Desc) return;
    const float now = static_cast<float>(EffectTimer::Now());
    float dt = LastUpdateTime != 0.0f ? now - LastUpdateTime : 0.05f;
    // Only an elapsed time strictly between 0.025 and 0.05 is used as it is; anything else becomes
    // 0.05. So 0.03 stays 0.03, while 0.01 and 0.4 both give 0.05. The negated test catches NaN
    // too.
    if (!(dt > 0.025f && dt < 0.05f)) dt = 0.05f;
    LastUpdateTime = now;

    ParticlePool* pool = ParticlePool::GetInstance();
    std::vector<int32_t> expired;
    // The index moves on only when an entry is kept, because erase shifts the next entry into the
    // current place.
    for (size_t i = 0; i < ParticleIndices.size();) {
        const int32_t index = ParticleIndices[i];
        const Particle* p = pool ? pool->Get(index) : nullptr;
        if (!p) {
            // Not ours any more: keeping it could later touch another system's particle.
            ParticleIndices.erase(ParticleIndices.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A particle is retired once it passes nine tenths of its life: with Life 2 it goes when
        // Age exceeds 1.8. A zero Life counts as 0.99 and so expires at once instead of dividing
        // by zero.
        const float fraction = p->Life != 0.0f ? p->Age / p->Life : 0.99f;
        if (fraction > 0.9f) {
            ParticleIndices.erase(ParticleIndices.begin() + static_cast<std::ptrdiff_t>(i));
            expired.push_back(index);
            continue;
        }
        ++i;
    }
    // The pool needs no null check here: an index gets into expired only after the pool has
    // returned its particle.
    for (int32_t index : expired) pool->Free(index);

    // Moving comes before emitting, so new particles are first moved on the next update. It also
    // comes before the StopEmitting test, so particles already out play to their end.
    Move(dt);
    if (StopEmitting) return;
    const D3DXVECTOR3 at(WorldMatrix._41, WorldMatrix._42, WorldMatrix._43);
    if (const HalixCamera* camera = EffectCamera()) {
        const D3DXVECTOR3 toEye = at - *camera->GetEyePosition();
        // Written as a negation so that a NaN distance also stops emission. Leaving here skips
        // EmissionCount, so no backlog builds up while the emitter is far away.
        if (!(D3DXVec3Length(&toEye) < kEmitDistance)) return;
        const HalixFrustum* frustum = camera->GetFrustum();
        if (frustum->CullSphere(std::min(6, frustum->GetPlaneCount()), &at.x, kEmitCullRadius) ==
            HalixFrustum::kOutside)
            return;
    }
    Emit(dt);
}

// Carries the fractional particle over to the next call so that the average rate holds. With Rate
// 30 and dt 0.05 the first call has 1.5, returns 1 and keeps 0.5; the second has 2.0 and returns
// 2. Capping dt at 0.25 bounds the burst after a long gap. Desc must be set.
uint32_t TypedParticleSystem::EmissionCount(float dt) {
    const float a = EmissionRemainder + Desc->Rate * std::min(dt, 0.25f);
    const uint32_t n = a > 0.0f ? static_cast<uint32_t>(a) : 0u;
    EmissionRemainder = n != 0 ? a - static_cast<float>(n) : a;
    return n;
}

// Offset goes through the rotation matrix, BasePosition is added, and the world matrix is applied
// last. Scale starts at zero, so it must be set before a scaled call or the rotation's diagonal is
// wiped out.
D3DXVECTOR3 TypedParticleSystem::EmitterPosition(bool scaled) {
    if (scaled) {
        RotationMatrix._11 *= Scale.x;
        RotationMatrix._22 *= Scale.y;
        RotationMatrix._33 *= Scale.z;
    }
    D3DXVECTOR3 p;
    D3DXVec3TransformCoord(&p, &Offset, &RotationMatrix);
    p += BasePosition;
    D3DXVECTOR3 world;
    D3DXVec3TransformCoord(&world, &p, &WorldMatrix);
    return world;
}

D3DXVECTOR3 TypedParticleSystem::EmissionDirection() const {
    D3DXVECTOR3 d = Desc->Direction;
    if (BoneAttached) {
        const D3DXVECTOR3 y(0.0f, 1.0f, 0.0f);
        // Y is transformed as a point, which adds the matrix's translation; the next step takes it
        // off again. A matrix that only moves by (5, 0, 0) gives (5, 1, 0), then (0, 1, 0).
        D3DXVec3TransformCoord(&d, &y, &WorldMatrix);
        d -= D3DXVECTOR3(WorldMatrix._41, WorldMatrix._42, WorldMatrix._43);
    }
    return NormalisedOrSame(d);
}

// Sets defaults for a particle fresh from the pool, overwriting what its last user left in these
// fields. EmitParticles calls it before the kind's fill, so whatever fill sets wins.
void TypedParticleSystem::InitParticle(Particle* p) {
    const ParticleSystemDesc& d = *Desc;
    // One random number drives both speed and life, so the two vary together: for speeds 10 to 20
    // and lives 1 to 3, r = 0.5 gives 15 and 2.
    const float r = UnitRandom();
    p->Speed = d.SpeedMin + r * (d.SpeedMax - d.SpeedMin);
    p->Life = d.LifeMin + r * (d.LifeMax - d.LifeMin);
    // The floor also replaces NaN, and it keeps the division by Life in StepParticle valid.
    if (!(p->Life > 0.2f)) p->Life = 0.2f;
    p->Age = 0.0f;
    p->Frame = 0;
    p->FrameTimer = 0.0f;
    p->Rotation = 0.0f;
    p->Width = d.Keys.StartWidth;
    p->Height = d.Keys.StartHeight;
    p->Colour = d.Keys.StartColour;
    p->RenderMode = d.RenderMode;
    p->AlphaBlend = d.AlphaBlend;
    p->Position = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    p->Direction = NormalisedOrSame(d.Direction);
    // StepParticle moves by Direction and Speed, not by Velocity, so changing Direction later does
    // not bring Velocity along.
    p->Velocity = p->Direction * p->Speed;
}

void TypedParticleSystem::SetParticleDirection(uint32_t mode, Particle* p, const D3DXVECTOR3& emitter,
                                               const D3DXVECTOR3& axis, const D3DXVECTOR3&,
                                               const D3DXVECTOR3&) {
    // Modes 3 to 5 read the particle's Position, so it must be placed first. Mode 5 runs along the
    // ring: with the particle at (1, 0, 0) from the emitter and the axis (0, 1, 0), d is (0, 0,
    // 1). An unknown mode leaves d zero, and StepParticle then does not shift the particle.
    D3DXVECTOR3 d(0.0f, 0.0f, 0.0f);
    switch (mode) {
        case 0:
            d = Desc->Direction;
            break;
        case 1:
            d = axis;
            break;
        case 2:
            d = -axis;
            break;
        case 3:
            d = p->Position - emitter;
            break;
        case 4:
            d = emitter - p->Position;
            break;
        case 5: {
            const D3DXVECTOR3 out = p->Position - emitter;
            D3DXVec3Cross(&d, &out, &axis);
            break;
        }
        default:
            break;
    }
    p->Direction = NormalisedOrSame(d);
}

void TypedParticleSystem::StepParticle(Particle* p, float dt) {
    if (StepAge) p->Age += dt;
    if (StepFrames) {
        // The timer is tested before it grows and restarts from zero. With FrameTime 0.1 and dt
        // 0.05, three calls bring it to 0.15 and the fourth advances the frame.
        if (p->FrameTimer > Desc->FrameTime) {
            p->FrameTimer = 0.0f;
            p->Frame += 1;
        } else {
            p->FrameTimer += dt;
        }
    }
    const float t = p->Age / p->Life;
    if (StepKeys) {
        Desc->Keys.EvaluateColour(t, &p->Colour);
        Desc->Keys.EvaluateSize(t, &p->Width, &p->Height);
    }
    // MoveStart is a fraction of life: at 0.25 and Life 2 the particle stays put until Age reaches
    // 0.5.
    if (StepMove && t >= Desc->MoveStart) p->Position += p->Direction * (dt * p->Speed);
}

ParticleQuadQueue* TypedParticleSystem::GetQuadQueue() const {
    return GetEffectQuadQueue();
}

void TypedParticleSystem::Submit(ParticleQuadQueue* queue) {
    queue->AddQuad(g_Request);
}

bool TypedParticleSystem::IsVisible(const Particle& p) const {
    const HalixCamera* camera = EffectCamera();
    if (!camera) return true;
    const HalixFrustum* frustum = camera->GetFrustum();
    // The longer full side serves as radius, which more than covers the corners: a 4 by 2 quad has
    // them about 2.24 from its centre, and the radius is 4.
    return frustum->CullSphere(std::min(6, frustum->GetPlaneCount()), &p.Position.x,
                               std::max(p.Width, p.Height)) != HalixFrustum::kOutside;
}

void TypedParticleSystem::Render() {
    if (!Active || !Desc) return;
    void (TypedParticleSystem::*draw)(int) = nullptr;
    // The mode is read from the description, not from each particle's own RenderMode, so one
    // choice serves the whole list. An unknown mode draws nothing.
    switch (Desc->RenderMode) {
        case 0:
            draw = &TypedParticleSystem::RenderBillboard;
            break;
        case 1:
            draw = &TypedParticleSystem::RenderViewBillboard;
            break;
        case 2:
            draw = &TypedParticleSystem::RenderStretched;
            break;
        case 3:
            draw = &TypedParticleSystem::RenderTrail;
            break;
        default:
            return;
    }
    for (int32_t index : ParticleIndices) (this->*draw)(index);
}

void TypedParticleSystem::RenderBillboard(int index) {
    ParticlePool* pool = ParticlePool::GetInstance();
    const Particle* p = pool ? pool->Get(index) : nullptr;
    ParticleQuadQueue* queue = GetQuadQueue();
    if (!p || !queue || !IsVisible(*p)) return;
    FillCommon(*p, *this);
    // All four vertices sit at the centre; the quad's size is carried only by the offsets from
    // FillCommon.
    for (ParticleQuadVertex& v : g_Request.Vertices) v.position = p->Position;
    MapFrames(*p, *this);
    g_Request.QuadType = ParticleQuadRequest::kBillboard;
    Submit(queue);
}

void TypedParticleSystem::RenderViewBillboard(int index) {
    ParticlePool* pool = ParticlePool::GetInstance();
    const Particle* p = pool ? pool->Get(index) : nullptr;
    ParticleQuadQueue* queue = GetQuadQueue();
    if (!p || !queue || !IsVisible(*p)) return;
    const float w = p->Width * 0.5f, h = p->Height * 0.5f;
    float corners[4][2] = {{-w, -h}, {-w, h}, {w, -h}, {w, h}};
    // Turns the corners about the particle's centre, in radians, before they are laid onto the
    // camera's axes.
    if (p->Rotation != 0.0f) {
        const float c = std::cos(p->Rotation), s = std::sin(p->Rotation);
        for (auto& corner : corners) {
            const float x = corner[0], y = corner[1];
            corner[0] = x * c - y * s;
            corner[1] = x * s + y * c;
        }
    }
    D3DXVECTOR3 right(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    if (const HalixCamera* camera = EffectCamera()) {
        const D3DXMATRIX& view = camera->GetView();
        // The first two columns of the view matrix's rotation part are the camera's right and up
        // axes in world space, so the quad faces the view.
        right = D3DXVECTOR3(view._11, view._21, view._31);
        up = D3DXVECTOR3(view._12, view._22, view._32);
    }
    FillCommon(*p, *this);
    // Corners are listed bottom left, top left, bottom right, top right; this order walks round
    // the edge so the quad does not cross itself.
    static constexpr int kCornerOf[4] = {0, 2, 3, 1};
    for (int i = 0; i < 4; ++i) {
        const float* corner = corners[kCornerOf[i]];
        g_Request.Vertices[i].position = p->Position + right * corner[0] + up * corner[1];
    }
    MapFrames(*p, *this);
    g_Request.QuadType = ParticleQuadRequest::kWorld;
    Submit(queue);
}

namespace {

// The stretched quad's axes: false when the particle has no direction across the view.
bool StretchAxes(const Particle& p, D3DXVECTOR3* d, D3DXVECTOR3* s) {
    const HalixCamera* camera = EffectCamera();
    const D3DXVECTOR3 f = camera ? *camera->GetViewDirection() : D3DXVECTOR3(0.0f, 0.0f, 1.0f);
    if (!IsUsableDirection(p.Direction)) return false;
    // Along the view either way the cross product vanishes: a billboard shows it instead.
    const D3DXVECTOR3 across = Cross(p.Direction, f);
    // The length is squared, so the cutoff is a cross product shorter than 0.000001.
    if (D3DXVec3LengthSq(&across) < 1e-12f) return false;
    *s = NormalisedOrSame(across);
    *d = NormalisedOrSame(p.Direction);
    return true;
}

}  // namespace

void TypedParticleSystem::RenderStretched(int index) {
    D3DXVECTOR3 d;
    SubmitStretched(index, true, &d);
}

// The vector d is written only when the axes exist, so a caller may read it only after a non-null
// result. The returned particle still belongs to the pool.
const Particle* TypedParticleSystem::SubmitStretched(int index, bool animatedFrames, D3DXVECTOR3* d) {
    ParticlePool* pool = ParticlePool::GetInstance();
    const Particle* p = pool ? pool->Get(index) : nullptr;
    ParticleQuadQueue* queue = GetQuadQueue();
    if (!p || !queue || !IsVisible(*p)) return nullptr;
    D3DXVECTOR3 s;
    if (!StretchAxes(*p, d, &s)) {
        RenderBillboard(index);
        return nullptr;
    }
    FillCommon(*p, *this);
    // Width runs along the direction and Height across it. For d = (1, 0, 0), s = (0, 1, 0), Width
    // 4 and Height 2 the corners are (-2, 1), (2, 1), (2, -1), (-2, -1), so vertices 1 and 2 form
    // the leading edge.
    const D3DXVECTOR3 a = *d * (p->Width * 0.5f), b = s * (p->Height * 0.5f);
    g_Request.Vertices[0].position = p->Position + b - a;
    g_Request.Vertices[1].position = p->Position + b + a;
    g_Request.Vertices[2].position = p->Position - b + a;
    g_Request.Vertices[3].position = p->Position - b - a;
    if (animatedFrames) MapFrames(*p, *this);
    g_Request.QuadType = ParticleQuadRequest::kWorld;
    Submit(queue);
    return p;
}

void TypedParticleSystem::RenderTrail(int index) {
    D3DXVECTOR3 d;
    const Particle* p = SubmitStretched(index, false, &d);
    if (!p) return;
    // Not tested again for null: a non-null p means SubmitStretched has just found the queue.
    ParticleQuadQueue* queue = GetQuadQueue();
    // Two fading quads behind the head.
    EffectColour faded = p->Colour;
    // Both passes use this one reduced alpha: a head at 200 gives 160 twice.
    faded.alpha = static_cast<int32_t>(static_cast<float>(faded.alpha) * 0.8f);
    const uint32_t colour = faded.Pack();
    const D3DXVECTOR3 back = d * p->Width;
    for (int i = 0; i < 2; ++i) {
        ParticleQuadVertex* v = g_Request.Vertices;
        // Both corners are copied before the writes below replace them. With Width 4 along x and
        // the particle at 0, the first pass runs from 2 back to -2 and the second from -2 to -6,
        // with u going 0 to 0.5 and then 0.5 to 1.
        const D3DXVECTOR3 front1 = v[1].position, front2 = v[2].position;
        v[0].position = front1;
        v[3].position = front2;
        v[1].position = front1 - back;
        v[2].position = front2 - back;
        const float near = static_cast<float>(i) * 0.5f, far = static_cast<float>(i + 1) * 0.5f;
        v[0].u = v[3].u = near;
        v[1].u = v[2].u = far;
        v[0].v = v[1].v = 0.0f;
        v[2].v = v[3].v = 1.0f;
        for (int k = 0; k < 4; ++k) v[k].colour = colour;
        g_Request.Centre -= back;
        Submit(queue);
    }
}
