#pragma once
// The ribbon behind a flying projectile: the last four positions of its anchor become a band of ten
// quads along a Bézier curve, fading towards the oldest end.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ResHandle.h"
#include "effect/EffectPolygon.h"
#include "effect/TextureFrameAnimation.h"
#include "render/HalixVector3.h"

class S_ProgramaticEffect {
public:
    static constexpr int kSegments = 10;
    static constexpr const char* kTextureName = "GT_W_B01B.gtx";

    S_ProgramaticEffect();
    ~S_ProgramaticEffect();
    S_ProgramaticEffect(const S_ProgramaticEffect&) = delete;
    S_ProgramaticEffect& operator=(const S_ProgramaticEffect&) = delete;

    void Reset();
    // The three floats at anchor are the position followed; not owned.
    void SetAnchor(const HalixVector3* anchor) { m_pAnchor = anchor; }
    void Update();
    void Draw();

    void UpdateAnchor();
    void Rebuild();

    bool IsGeometryReady() const { return m_bGeometryReady != 0; }
    ResHandle GetTextureHandle() const { return m_TextureHandle; }
    const std::vector<HalixVector3>& GetPoints() const { return m_Points; }
    const EffectPolygon& GetSegment(int i) const { return m_Segments[i]; }
    float GetWidth() const { return m_Width; }

private:
    EffectPolygon m_Segments[kSegments];
    std::vector<HalixVector3> m_Points;
    int32_t m_MaxPoints = 4;
    const HalixVector3* m_pAnchor = nullptr;
    float m_Width = 12.0f;
    int32_t m_bGeometryReady = 0;
    ResHandle m_TextureHandle;
    TextureFrameAnimation m_Animation;
};

// The effect picture of that name under the program folder, or the invalid handle (reported).
ResHandle LoadTrailTexture(const std::string& name);
