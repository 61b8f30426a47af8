#pragma once
// A weapon swing trail: each update samples a point pair on the line between two bones of the owner's
// weapon, and the last few pairs become a band of eight quads along two Bézier curves, fading towards
// the oldest end.
#include <cstdint>
#include <vector>

#include "core/ResHandle.h"
#include "effect/EffectPolygon.h"
#include "effect/TextureFrameAnimation.h"
#include "render/HalixVector3.h"

class ProgEffectDefinition;

class SwordTrailEffect {
public:
    static constexpr int kSegments = 8;

    SwordTrailEffect();
    ~SwordTrailEffect();
    SwordTrailEffect(const SwordTrailEffect&) = delete;
    SwordTrailEffect& operator=(const SwordTrailEffect&) = delete;

    void Reset();
    void SetOwner(void* owner) { m_pOwner = owner; }
    // Only definitions of kind 0; textureName (may be null) replaces the definition's picture.
    void Setup(const ProgEffectDefinition* definition, const char* textureName);
    void Start();
    void Stop();
    void Update();
    void Render();

    bool IsActive() const { return m_bActive != 0; }
    bool IsGeometryReady() const { return m_bGeometryReady != 0; }
    const ProgEffectDefinition* GetDefinition() const { return m_pDefinition; }
    ResHandle GetTextureHandle() const { return m_TextureHandle; }
    const std::vector<HalixVector3>& GetUpperPoints() const { return m_UpperPoints; }
    const std::vector<HalixVector3>& GetLowerPoints() const { return m_LowerPoints; }
    const EffectPolygon& GetSegment(int i) const { return m_Segments[i]; }
    float GetUpdateTime() const { return m_UpdateTime; }

    void AddPoints();
    void Rebuild();
    void Draw();

private:
    void ClearSegments();

    const ProgEffectDefinition* m_pDefinition = nullptr;
    EffectPolygon m_Segments[kSegments];
    float m_UpdateTime = 0.0f;
    void* m_pOwner = nullptr;
    ResHandle m_TextureHandle;
    TextureFrameAnimation m_Animation;
    uint8_t m_bActive = 0;
    uint8_t m_bGeometryReady = 0;
    std::vector<HalixVector3> m_UpperPoints;
    std::vector<HalixVector3> m_LowerPoints;
    int32_t m_MaxPoints = 5;
};
