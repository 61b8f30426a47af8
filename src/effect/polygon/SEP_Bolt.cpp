/*
 * Builds and draws a lightning bolt as camera-facing quads along a random path. Update counts time
 * and calls BuildGeometry, which finds the two end points and passes them to BuildPath; that fills
 * PathPoints line by line through AppendJaggedLine. PathPoints is one flat list without
 * separators, so Draw works out where each line starts from the division counts. The clamp in
 * AppendJaggedLine and the one in Draw must therefore stay equal.
 */
#include "effect/polygon/SEP_Bolt.h"

#include <algorithm>
#include <cstring>

#include "core/ClientLog.h"
#include "effect/EffectAnchors.h"
#include "effect/EffectEngine.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPartTemplate.h"
#include "effect/EffectRandom.h"
#include "effect/ProgramaticPartTemplate.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixParticleRender.h"

SEP_Bolt::SEP_Bolt(const ProgramaticPartTemplate* part, EffectInstance* instance)
    : SEP_Polygon(part, instance) {}

SEP_Bolt::~SEP_Bolt() = default;

void SEP_Bolt::LoadGeometryData(const uint8_t* data, size_t size) {
    m_Data = ReadBoltData(data, size);
}

bool SEP_Bolt::Update(float dt) {
    const bool alive = SEP_Polygon::Update(dt);
    RebuildTimer += dt;
    // The timer restarts from zero at a rebuild and carries no remainder. With frames of 0.016 s
    // the sum passes 0.05 on the fourth frame, at 0.064.
    if (alive && IsStarted() && RebuildTimer > kRebuildSeconds) BuildGeometry();
    return alive;
}

void SEP_Bolt::BuildGeometry() {
    // Reset before the early return, so a bolt without template or instance waits a full interval
    // before it tries again.
    RebuildTimer = 0.0f;
    if (!m_pTemplate || !m_pInstance) return;
    const std::string& first = m_pTemplate->m_StartBone;
    const std::string& second = m_pTemplate->m_EndBone;
    D3DXVECTOR3 start{0.0f, 0.0f, 0.0f}, end{0.0f, 0.0f, 0.0f};
    // Both bone names are needed; with only one set, the record's own points are used instead.
    if (!first.empty() && !second.empty()) {
        void* owner = m_pInstance->GetOwner();
        void* target = GetEffectTarget(m_pInstance);
        GetEffectBonePosition(owner, first, &start, target);
        // For owner kind 5 the end bone is looked up on the second entity, so the bolt spans two
        // objects; otherwise both bones belong to the owner.
        void* endOwner = m_pInstance->GetOwnerKind() == 5 ? m_pInstance->GetSecondEntity() : owner;
        GetEffectBonePosition(endOwner, second, &end, target);
    } else {
        D3DXMATRIX place;
        D3DXMatrixIdentity(&place);
        D3DXVECTOR3 at{0.0f, 0.0f, 0.0f};
        ComputePlacementTransform(&place, &at);
        D3DXVec3TransformCoord(&start, &m_Data.StartPos, &place);
        D3DXVec3TransformCoord(&end, &m_Data.EndPos, &place);
    }
    BuildPath(start, end);
}

void SEP_Bolt::BuildPath(const D3DXVECTOR3& start, const D3DXVECTOR3& end) {
    // Swapping with an empty vector drops the old points and their storage, which clear() would
    // keep.
    std::vector<D3DXVECTOR3>().swap(PathPoints);
    const D3DXVECTOR3 d = end - start;
    const float length = D3DXVec3Length(&d);
    // A short bolt stops its main line at 60% of the way. With ShortLength 12, a distance of 5
    // gives 6 < 12 and a reach of 3; a distance of 20 gives 24, so the main line runs to the end
    // point and the branches start there.
    const float reach = length * 1.2f < m_Data.ShortLength ? length * 0.6f : length;
    // With coinciding ends d is zero and is used as it is, which avoids the division and puts mid
    // on start.
    const D3DXVECTOR3 u = length != 0.0f ? d / length : d;
    const D3DXVECTOR3 mid = start + u * reach;
    AppendJaggedLine(start, mid, m_Data.MainDivisionNO);
    uint32_t branches = m_Data.BranchNO;
    if (branches > kMaxBranches) {
        ClientLogOnce("effects.bolt.branches", "effects: a bolt of %u branches is drawn with %u", branches,
                      kMaxBranches);
        branches = kMaxBranches;
    }
    for (uint32_t b = 0; b < branches; ++b) {
        D3DXVECTOR3 r;
        r.x = SymmetricRandom();
        r.y = SymmetricRandom();
        r.z = SymmetricRandom();
        const float rl = D3DXVec3Length(&r);
        // The random vector is scaled to length 1, so the branch tip lies BranchRadius away from
        // the end. A zero vector stays zero and the branch runs to the end itself.
        if (rl != 0.0f) r /= rl;
        AppendJaggedLine(mid, end + r * m_Data.BranchRadius, m_Data.BranchDivisionNO);
    }
}

// Adds n + 1 points: a, n - 1 displaced points and b. The two ends get no jitter, so the main line
// and its branches meet exactly at mid.
void SEP_Bolt::AppendJaggedLine(const D3DXVECTOR3& a, const D3DXVECTOR3& b, uint32_t& n) {
    if (n == 0) n = 1;
    if (n > 10) n = 10;
    PathPoints.push_back(a);
    const float count = static_cast<float>(n);
    for (uint32_t i = 1; i < n; ++i) {
        // A weighted mean of the ends: with n = 4, the point i = 1 is (3a + b) / 4, a quarter of
        // the way, before the jitter.
        D3DXVECTOR3 p = (a * static_cast<float>(n - i) + b * static_cast<float>(i)) / count;
        p.x += m_Data.JitterRadius * SymmetricRandom();
        p.y += m_Data.JitterRadius * SymmetricRandom();
        p.z += m_Data.JitterRadius * SymmetricRandom();
        PathPoints.push_back(p);
    }
    PathPoints.push_back(b);
}

namespace {

// Writes one 32-byte vertex: position at 0, colour at 12, and the same texture coordinates twice
// from 16. Draw steps through the record's vertices by that size.
void PutCorner(uint8_t* vertex, const D3DXVECTOR3& p, uint32_t colour, float u, float v) {
    const float uv[4] = {u, v, u, v};
    std::memcpy(vertex, &p, 12);
    std::memcpy(vertex + 12, &colour, 4);
    std::memcpy(vertex + 16, uv, 16);
}

}  // namespace

void SEP_Bolt::Draw() {
    Halix3DClass* system = GetEffect3DSystem();
    HalixParticleRender* particles = system ? system->GetParticles() : nullptr;
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    // The negated comparison also turns away a width that is not a number.
    if (!particles || !camera || PathPoints.size() < 2 || !(m_Data.BoltWidth > 0.0f)) return;
    D3DXMATRIX eyeMatrix;
    if (!D3DXMatrixInverse(&eyeMatrix, nullptr, &camera->GetView())) return;
    // The last row of the inverted view matrix is the camera's position in the world.
    const D3DXVECTOR3 eye{eyeMatrix._41, eyeMatrix._42, eyeMatrix._43};
    const ProgramaticPartTemplate* part = GetProgramaticTemplate();

    ParticleDrawRecord record;
    // A picture nobody registered draws with the neutral texture.
    record.texture = m_TextureHandle.id == 0xFFFFFFFFu ? ResHandle::Null() : m_TextureHandle;
    record.renderMode = part && part->GetBlendSetting() != 0 ? 1 : 2;
    record.kind = 3;
    const float half = m_Data.BoltWidth * 0.5f;
    auto drawLine = [&](size_t first, size_t points) {
        // The second bound keeps a short last line from reading past the path.
        for (size_t i = first; i + 1 < first + points && i + 1 < PathPoints.size(); ++i) {
            const D3DXVECTOR3& a = PathPoints[i];
            const D3DXVECTOR3& b = PathPoints[i + 1];
            const D3DXVECTOR3 along = b - a, toEye = eye - a;
            D3DXVECTOR3 side;
            // The cross product is at right angles to both the segment and the view direction, so
            // widening along it turns the quad to the eye. It is zero for a segment without length
            // or one pointing straight at the eye, and that segment is skipped.
            D3DXVec3Cross(&side, &along, &toEye);
            const float length = D3DXVec3Length(&side);
            if (length == 0.0f) continue;
            side *= half / length;
            PutCorner(record.vertices, a - side, PackedColour, 0.0f, 0.0f);
            PutCorner(record.vertices + 32, a + side, PackedColour, 1.0f, 0.0f);
            PutCorner(record.vertices + 64, b + side, PackedColour, 1.0f, 1.0f);
            PutCorner(record.vertices + 96, b - side, PackedColour, 0.0f, 1.0f);
            record.worldPosition = (a + b) * 0.5f;
            particles->AddRecord(record);
        }
    };
    // The main line, then each branch: no quad joins the end of one line to the start of the next.
    const size_t mainPoints = std::clamp<uint32_t>(m_Data.MainDivisionNO, 1, 10) + 1;
    drawLine(0, mainPoints);
    // With 4 main and 3 branch divisions the main line takes points 0 to 4, and the branches start
    // at 5, 9, 13 and so on.
    const size_t branchPoints = std::clamp<uint32_t>(m_Data.BranchDivisionNO, 1, 10) + 1;
    for (size_t start = mainPoints; start < PathPoints.size(); start += branchPoints)
        drawLine(start, branchPoints);
}
