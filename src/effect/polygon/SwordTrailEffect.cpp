/*
 * Samples a pair of points on the line between two bones and stretches a band between the two
 * curves those pairs control. Setup stores the definition and loads the picture, but it also calls
 * Reset, which turns the trail off, so Start has to come after Setup. While active, Update runs
 * AddPoints and then Rebuild, and Render draws the result. The definition and the owner are held
 * as plain pointers and must outlive their use here.
 */
#include "effect/polygon/SwordTrailEffect.h"

#include <algorithm>
#include <memory>

#include "effect/EffectAnchors.h"
#include "effect/EffectBezierCurve.h"
#include "effect/EffectEngine.h"
#include "effect/EffectTimer.h"
#include "effect/ProgEffectDefinition.h"
#include "effect/polygon/S_ProgramaticEffect.h"

namespace {

std::unique_ptr<EffectBezierCurve> CurveThrough(const std::vector<HalixVector3>& points) {
    // The points are control points: the curve meets the first and last and is only pulled towards
    // those between. Five points give degree 4; an empty list would give -1, so Rebuild checks the
    // sizes first.
    auto controls = std::make_unique<HalixVector3[]>(points.size());
    std::copy(points.begin(), points.end(), controls.get());
    return std::make_unique<EffectBezierCurve>(static_cast<int>(points.size()) - 1, std::move(controls));
}

}  // namespace

SwordTrailEffect::SwordTrailEffect() {
    Reset();
}

SwordTrailEffect::~SwordTrailEffect() {
    Reset();
    std::vector<HalixVector3>().swap(m_UpperPoints);
    std::vector<HalixVector3>().swap(m_LowerPoints);
    m_Animation = TextureFrameAnimation();
}

void SwordTrailEffect::ClearSegments() {
    for (EffectPolygon& segment : m_Segments) segment = EffectPolygon();
}

// Leaves the owner, the sampled points and the animation in place; Start is what empties the
// points for a new swing.
void SwordTrailEffect::Reset() {
    m_pDefinition = nullptr;
    ClearSegments();
    m_TextureHandle = ResHandle::Null();
    m_bActive = 0;
    m_bGeometryReady = 0;
}

void SwordTrailEffect::Setup(const ProgEffectDefinition* definition, const char* textureName) {
    // A refused definition returns before Reset, so the trail keeps its former setup.
    if (!definition || definition->m_Kind != 0) return;
    Reset();
    m_pDefinition = definition;
    const ResHandle handle =
        LoadTrailTexture(textureName ? std::string(textureName) : definition->m_TextureName);
    if (handle.IsNull()) return;
    m_TextureHandle = handle;
    // The whole sheet; grids outside 1 to 10 count as 1, as the animation takes them.
    const int32_t columns =
        definition->m_FrameColumns >= 1 && definition->m_FrameColumns <= 10 ? definition->m_FrameColumns : 1;
    const int32_t rows =
        definition->m_FrameRows >= 1 && definition->m_FrameRows <= 10 ? definition->m_FrameRows : 1;
    // Frames run from 0 to the last cell: 4 columns and 2 rows end at 7, while 12 columns count as
    // 1 and end at 1.
    m_Animation.Init(static_cast<uint32_t>(columns), static_cast<uint32_t>(rows), definition->m_FrameRate, 0,
                     columns * rows - 1);
}

void SwordTrailEffect::Start() {
    ClearSegments();
    // Old points have to go, or the new band would stretch back to where the last swing ended.
    std::vector<HalixVector3>().swap(m_UpperPoints);
    std::vector<HalixVector3>().swap(m_LowerPoints);
    m_bActive = 1;
}

void SwordTrailEffect::Stop() {
    ClearSegments();
    std::vector<HalixVector3>().swap(m_UpperPoints);
    std::vector<HalixVector3>().swap(m_LowerPoints);
    m_bActive = 0;
}

void SwordTrailEffect::Update() {
    m_UpdateTime = static_cast<float>(EffectTimer::Now());
    if (!m_bActive) return;
    AddPoints();
    Rebuild();
}

void SwordTrailEffect::Render() {
    if (m_bActive) Draw();
}

void SwordTrailEffect::AddPoints() {
    if (!m_pOwner || m_TextureHandle.IsNull() || !m_pDefinition) return;
    D3DXVECTOR3 first, second;
    // Both bones must be found before either list changes, which keeps the lists equally long. On
    // a miss the old pairs stay and Rebuild uses them again.
    if (!GetEffectBonePosition(m_pOwner, m_pDefinition->m_FirstBone, &first, nullptr)) return;
    if (!GetEffectBonePosition(m_pOwner, m_pDefinition->m_SecondBone, &second, nullptr)) return;
    const HalixVector3 a(first), along = HalixVector3(second) - a;
    // Ratios run from the first bone to the second: with bones at x 0 and 100, ratios 0.2 and 0.9
    // sample x 20 and 90.
    const HalixVector3 upper = a + along * m_pDefinition->m_StartRatio;
    const HalixVector3 lower = a + along * m_pDefinition->m_EndRatio;
    if (static_cast<int32_t>(m_UpperPoints.size()) >= m_MaxPoints) {
        m_UpperPoints.erase(m_UpperPoints.begin());
        if (!m_LowerPoints.empty()) m_LowerPoints.erase(m_LowerPoints.begin());
    }
    m_UpperPoints.push_back(upper);
    m_LowerPoints.push_back(lower);
}

void SwordTrailEffect::Rebuild() {
    m_bGeometryReady = 0;
    if (m_UpperPoints.size() < 3 || m_LowerPoints.size() < 3 || !m_pDefinition) return;
    ClearSegments();
    const std::unique_ptr<EffectBezierCurve> upper = CurveThrough(m_UpperPoints);
    const std::unique_ptr<EffectBezierCurve> lower = CurveThrough(m_LowerPoints);
    const float now = static_cast<float>(EffectTimer::Now());
    for (int d = 0; d < kSegments; ++d) {
        // Here t1 is computed just as the next segment's t0 will be, so neighbours share an edge
        // exactly. For d = 3 the quad covers 0.375 to 0.5.
        const float t0 = static_cast<float>(d) / kSegments, t1 = static_cast<float>(d + 1) / kSegments;
        EffectPolygon& segment = m_Segments[d];
        segment.m_Corners[0] = upper->GetPosition(t0);
        segment.m_Corners[1] = lower->GetPosition(t0);
        segment.m_Corners[2] = upper->GetPosition(t1);
        segment.m_Corners[3] = lower->GetPosition(t1);
        const float uv[4][2] = {{t0, 0.0f}, {t0, 1.0f}, {t1, 0.0f}, {t1, 1.0f}};
        for (int c = 0; c < 4; ++c) segment.m_UV[c][0] = uv[c][0], segment.m_UV[c][1] = uv[c][1];
        segment.Create(GetEffect3DSystem(), now, m_pDefinition->m_PolygonParameter, nullptr, m_TextureHandle);
    }
    m_bGeometryReady = 1;
}

void SwordTrailEffect::Draw() {
    if (!m_bGeometryReady) return;
    for (int i = 1; i <= kSegments; ++i) {
        // The whole segment gets one alpha, from 31 at the oldest to 255 at the newest. The 0.125
        // is one eighth and has to change together with kSegments: with more segments the alpha
        // would pass 255 and lose its high bits in the shift.
        const int alpha = static_cast<int>(static_cast<float>(i) * 0.125f * 255.0f);
        EffectPolygon& segment = m_Segments[i - 1];
        // Mapped from the band's own coordinates each time, so drawing twice maps once.
        const float t0 = static_cast<float>(i - 1) / kSegments, t1 = static_cast<float>(i) / kSegments;
        const float uv[4][2] = {{t0, 0.0f}, {t0, 1.0f}, {t1, 0.0f}, {t1, 1.0f}};
        for (int c = 0; c < 4; ++c) {
            segment.m_Colours[c] = (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu;
            segment.m_UV[c][0] = uv[c][0], segment.m_UV[c][1] = uv[c][1];
            m_Animation.MapUV(segment.m_UV[c][0], segment.m_UV[c][1]);
        }
        segment.Draw(false);
    }
}
