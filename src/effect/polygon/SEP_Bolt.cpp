#include "effect/polygon/SEP_Bolt.h"

#include <algorithm>

#include "core/ClientLog.h"
#include "effect/EffectAnchors.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPartTemplate.h"
#include "effect/EffectRandom.h"

SEP_Bolt::SEP_Bolt(const ProgramaticPartTemplate* part, EffectInstance* instance)
    : SEP_Polygon(part, instance) {}

SEP_Bolt::~SEP_Bolt() = default;

void SEP_Bolt::LoadGeometryData(const uint8_t* data, size_t size) {
    m_Data = ReadBoltData(data, size);
}

bool SEP_Bolt::Update(float dt) {
    const bool alive = SEP_Polygon::Update(dt);
    RebuildTimer += dt;
    if (alive && IsStarted() && RebuildTimer > kRebuildSeconds) BuildGeometry();
    return alive;
}

void SEP_Bolt::BuildGeometry() {
    RebuildTimer = 0.0f;
    if (!m_pTemplate || !m_pInstance) return;
    const std::string& first = m_pTemplate->m_StartBone;
    const std::string& second = m_pTemplate->m_EndBone;
    D3DXVECTOR3 start{0.0f, 0.0f, 0.0f}, end{0.0f, 0.0f, 0.0f};
    if (!first.empty() && !second.empty()) {
        void* owner = m_pInstance->GetOwner();
        const int32_t p1 = m_pInstance->GetParam1(), p2 = m_pInstance->GetParam2();
        GetEffectBonePosition(owner, first, &start, p1, p2);
        void* target = m_pInstance->GetOwnerKind() == 5 ? m_pInstance->GetSecondEntity() : owner;
        GetEffectBonePosition(target, second, &end, p1, p2);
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
    std::vector<D3DXVECTOR3>().swap(PathPoints);
    const D3DXVECTOR3 d = end - start;
    const float length = D3DXVec3Length(&d);
    const float reach = length * 1.2f < m_Data.ShortLength ? length * 0.6f : length;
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
        if (rl != 0.0f) r /= rl;
        AppendJaggedLine(mid, end + r * m_Data.BranchRadius, m_Data.BranchDivisionNO);
    }
}

void SEP_Bolt::AppendJaggedLine(const D3DXVECTOR3& a, const D3DXVECTOR3& b, uint32_t& n) {
    if (n == 0) n = 1;
    if (n > 10) n = 10;
    PathPoints.push_back(a);
    const float count = static_cast<float>(n);
    for (uint32_t i = 1; i < n; ++i) {
        D3DXVECTOR3 p = (a * static_cast<float>(n - i) + b * static_cast<float>(i)) / count;
        p.x += m_Data.JitterRadius * SymmetricRandom();
        p.y += m_Data.JitterRadius * SymmetricRandom();
        p.z += m_Data.JitterRadius * SymmetricRandom();
        PathPoints.push_back(p);
    }
    PathPoints.push_back(b);
}
