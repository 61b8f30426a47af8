/*
 * Holds one textured effect quad and turns it into a request on the particle queue. Create binds
 * it to a sequence player or a plain texture handle, while corners, colours and UVs are public and
 * must be filled in before Draw, which reads them afresh on each call. Without a queue Draw does
 * nothing.
 */
#include "effect/EffectPolygon.h"

#include "effect/EffectQuadQueue.h"
#include "render/HalixParticleRender.h"
#include "render/HalixTextureSequenceManager.h"

namespace {
// Shared by all polygons, so Draw has to write every field that differs from quad to quad.
ParticleQuadRequest g_PolygonRequest;
}

EffectPolygon::EffectPolygon() {
    for (D3DXVECTOR3& c : m_Corners) c = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

EffectPolygon::~EffectPolygon() = default;
EffectPolygon::EffectPolygon(EffectPolygon&&) noexcept = default;
EffectPolygon& EffectPolygon::operator=(EffectPolygon&&) noexcept = default;

void EffectPolygon::Create(Halix3DClass* system, float creationTime, float parameter,
                           HalixTextureSequence* sequence, ResHandle texture) {
    m_p3DSystem = system;
    m_CreationTime = creationTime;
    m_Parameter = parameter;
    if (sequence) {
        if (m_pPlayer)
            m_pPlayer->Init(sequence, 0);
        else
            m_pPlayer = std::make_unique<HalixTextureSequencePlayer>(sequence, 0);
    } else {
        m_pPlayer.reset();
    }
    m_TextureHandle = texture;
}

void EffectPolygon::Draw(bool alphaBlend) {
    ParticleQuadQueue* queue = GetEffectQuadQueue();
    if (!queue) return;
    ParticleQuadRequest& r = g_PolygonRequest;
    if (m_pPlayer)
        m_pPlayer->GetCurrentFrame(r.TextureHandle);
    else
        r.TextureHandle = m_TextureHandle;
    r.Centre = (m_Corners[0] + m_Corners[1] + m_Corners[2] + m_Corners[3]) * 0.25f;
    const D3DXVECTOR3 along = m_Corners[2] - m_Corners[0], across = m_Corners[1] - m_Corners[0];
    const float t = D3DXVec3Length(&along) * 0.5f, u = D3DXVec3Length(&across) * 0.5f;
    // Corners are stored in pairs, but the vertices must go round the edge: corners 0, 2, 3, 1. A
    // band 4 long and 2 wide gives t = 2 and u = 1, so vertex 1 (corner 2) gets offset (2, 1).
    static constexpr int kCornerOf[4] = {0, 2, 3, 1};
    const float offsets[4][2] = {{-t, u}, {t, u}, {t, -u}, {-t, -u}};
    for (int i = 0; i < 4; ++i) {
        const int c = kCornerOf[i];
        ParticleQuadVertex& v = r.Vertices[i];
        v.position = m_Corners[c];
        v.colour = m_Colours[c];
        v.u = m_UV[c][0];
        v.v = m_UV[c][1];
        v.offsetX = offsets[i][0];
        v.offsetY = offsets[i][1];
    }
    r.BlendCode = alphaBlend ? ParticleQuadRequest::kAlpha : ParticleQuadRequest::kAdditive;
    r.QuadType = ParticleQuadRequest::kWorld;
    queue->AddQuad(r);
}
