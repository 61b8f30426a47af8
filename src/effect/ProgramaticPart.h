#pragma once
// The shared base of the textured programmatic parts (the polygon kinds and the effect model): the
// picture, the four texture corners and their scrolling, and the depths the drawing is sorted by.
#include <cstdint>

#include "core/ResHandle.h"
#include "effect/EffectPart.h"
#include "effect/TextureFrameAnimation.h"

class ProgramaticPartTemplate;

class ProgramaticPart : public EffectPart {
public:
    ProgramaticPart(const ProgramaticPartTemplate* part, EffectInstance* instance);
    ~ProgramaticPart() override;

    void LoadResources() override;
    void ReleaseResources() override;
    bool Update(float dt) override;
    void Render() override {}
    // The polygon kinds draw, prepare (world matrix, colour, depths) and rebuild their geometry here.
    virtual void Draw() {}
    virtual void Prepare() {}
    virtual void Rebuild() {}

    // Moves the texture corners by the current scroll speeds, or puts them back without a scroll flag.
    void ScrollUV();

    const ProgramaticPartTemplate* GetProgramaticTemplate() const;
    ResHandle GetTextureHandle() const { return m_TextureHandle; }
    const TextureFrameAnimation& GetAnimation() const { return m_Animation; }
    float GetU(int corner) const { return m_UV[corner & 3][0]; }
    float GetV(int corner) const { return m_UV[corner & 3][1]; }
    float GetSortDepth() const { return SortDepth; }
    float GetNearDepth() const { return NearDepth; }

protected:
    // -1, -1 until a picture is registered.
    ResHandle m_TextureHandle{0xFFFFFFFFu, 0xFFFFFFFFu};
    TextureFrameAnimation m_Animation;
    int32_t m_Reserved = 0;
    float m_UV[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    float m_ScrollU = 0.0f;
    float m_ScrollV = 0.0f;

public:
    // Farthest and nearest view-space depth, left by the prepare step.
    float SortDepth = 0.0f;
    float NearDepth = 0.0f;
};
