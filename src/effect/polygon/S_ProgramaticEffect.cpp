/*
 * Turns a followed position into a ribbon. Update copies the anchor's current position into a
 * short list, oldest first, and Rebuild lays the segments along a Bézier curve controlled by those
 * points. Draw fills in the fade and texture coordinates itself, and does nothing while
 * m_bGeometryReady is zero. Reset drops the anchor as well as the points, so SetAnchor must follow
 * it before the ribbon can grow again.
 */
#include "effect/polygon/S_ProgramaticEffect.h"

#include <algorithm>
#include <memory>

#include "core/HalixException.h"
#include "core/HalixResourceManager.h"
#include "effect/EffectBezierCurve.h"
#include "effect/EffectEngine.h"
#include "effect/EffectTimer.h"
#include "render/Halix3DClass.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFFu;

uint32_t WhiteWithAlpha(int alpha) {
    return (static_cast<uint32_t>(alpha & 0xFF) << 24) | kWhite;
}

}  // namespace

ResHandle LoadTrailTexture(const std::string& name) {
    std::string path;
    const ResHandle handle = FindEffectBitmap(name, &path);
    if (handle.IsNull())
        HalixException(0, "Invalid Handle res : " + path, "trail texture",
                       "EffectEngine\\Src\\polygon\\S_ProgramaticEffect", 0);
    return handle;
}

S_ProgramaticEffect::S_ProgramaticEffect() {
    m_TextureHandle = LoadTrailTexture(kTextureName);
    m_Animation.Init(1, 1, 0.0625f, -1, -1);
}

S_ProgramaticEffect::~S_ProgramaticEffect() {
    m_Animation = TextureFrameAnimation();
}

void S_ProgramaticEffect::Reset() {
    m_bGeometryReady = 0;
    std::vector<HalixVector3>().swap(m_Points);
    m_pAnchor = nullptr;
}

void S_ProgramaticEffect::Update() {
    UpdateAnchor();
    Rebuild();
}

void S_ProgramaticEffect::UpdateAnchor() {
    if (!m_pAnchor || m_TextureHandle.IsNull()) return;
    // The oldest point leaves before the new one joins: A B C D becomes B C D E.
    if (static_cast<int32_t>(m_Points.size()) >= m_MaxPoints) m_Points.erase(m_Points.begin());
    m_Points.push_back(*m_pAnchor);
}

void S_ProgramaticEffect::Rebuild() {
    m_bGeometryReady = 0;
    // A band needs the full four points, which give degree 3; with the flag already cleared, a
    // shorter list shows nothing.
    if (static_cast<int32_t>(m_Points.size()) < m_MaxPoints) return;
    for (EffectPolygon& segment : m_Segments) segment = EffectPolygon();
    const int degree = static_cast<int>(m_Points.size()) - 1;
    auto controls = std::make_unique<HalixVector3[]>(m_Points.size());
    std::copy(m_Points.begin(), m_Points.end(), controls.get());
    const EffectBezierCurve curve(degree, std::move(controls));
    const float now = static_cast<float>(EffectTimer::Now());
    for (int g = 0; g < kSegments; ++g) {
        const float t0 = static_cast<float>(g) * 0.1f, t1 = static_cast<float>(g + 1) * 0.1f;
        const HalixVector3 p0 = curve.GetPosition(t0), p1 = curve.GetPosition(t1);
        // Half the width goes to each side: a unit binormal at width 12 gives 6. The offset at t0
        // serves both ends, which makes the quad a parallelogram.
        const HalixVector3 h = curve.GetBinormal(t0) * 0.5f * m_Width;
        EffectPolygon& segment = m_Segments[g];
        segment.m_Corners[0] = p0 - h;
        segment.m_Corners[1] = p1 - h;
        segment.m_Corners[2] = p0 + h;
        segment.m_Corners[3] = p1 + h;
        segment.Create(GetEffect3DSystem(), now, 0.5f, nullptr, m_TextureHandle);
    }
    m_bGeometryReady = 1;
}

void S_ProgramaticEffect::Draw() {
    if (!m_bGeometryReady) return;
    for (int i = 1; i <= kSegments; ++i) {
        const int alphaA = static_cast<int>(static_cast<float>(i) * 0.1f * 255.0f);
        // The far alpha equals the next segment's near alpha, so the fade has no steps: the first
        // segment runs from 25 to 51. The last would reach 280, which the 0xFF mask would turn
        // into 24 without the clamp.
        const int alphaB = std::min(255, static_cast<int>(static_cast<float>(i + 1) * 0.1f * 255.0f));
        EffectPolygon& segment = m_Segments[i - 1];
        segment.m_Colours[0] = segment.m_Colours[2] = WhiteWithAlpha(alphaA);
        segment.m_Colours[1] = segment.m_Colours[3] = WhiteWithAlpha(alphaB);
        const float v0 = static_cast<float>(i - 1) * 0.1f, v1 = static_cast<float>(i) * 0.1f;
        const float uv[4][2] = {{0.0f, v0}, {0.0f, v1}, {1.0f, v0}, {1.0f, v1}};
        for (int c = 0; c < 4; ++c) segment.m_UV[c][0] = uv[c][0], segment.m_UV[c][1] = uv[c][1];
        segment.Draw(false);
    }
}
