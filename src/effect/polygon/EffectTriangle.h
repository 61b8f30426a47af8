#pragma once
// One record of the triangle pool: a textured, coloured triangle for the pooled geometry of the
// polygon parts.
#include <cstdint>
#include <memory>

#include "core/ResHandle.h"
#include "platform/d3d9/D3DXMath.h"

class HalixTextureSequencePlayer;

class EffectTriangle {
public:
    EffectTriangle();
    ~EffectTriangle();
    EffectTriangle(EffectTriangle&&) noexcept;
    EffectTriangle& operator=(EffectTriangle&&) noexcept;

    D3DXVECTOR3 Positions[3] = {};
    float UV[3][2] = {};
    uint32_t Colours[3] = {};
    // -1, -1 until a picture is given.
    ResHandle Texture{0xFFFFFFFFu, 0xFFFFFFFFu};
    std::unique_ptr<HalixTextureSequencePlayer> SequencePlayer;
    // The object whose renderer batch would take the triangle; not owned.
    void* Batch = nullptr;
};
