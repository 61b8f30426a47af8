#pragma once
// The description of a typed particle system: its colour and size curves and the settings of every
// system kind, decoded from the description block of an effect file's particle item.
#include <array>
#include <cstdint>
#include <string>

#include "effect/EffectColour.h"
#include "platform/d3d9/D3DXMath.h"

class ParticleKeys {
public:
    virtual ~ParticleKeys() = default;

    // Both evaluations may store a corrected middle time, which shapes the curves from then on.
    void EvaluateColour(float t, EffectColour* colour);
    void EvaluateSize(float t, float* width, float* height);

    float ColourMidTime = 0.5f;
    float SizeMidTime = 0.5f;
    EffectColour StartColour;
    EffectColour MidColour;
    EffectColour EndColour;
    float StartWidth = 10.0f, StartHeight = 10.0f;
    float MidWidth = 10.0f, MidHeight = 10.0f;
    float EndWidth = 10.0f, EndHeight = 10.0f;
};

class ParticleSystemDesc {
public:
    enum SystemKind : uint32_t { kSpray = 0, kFountain = 1, kGather = 2, kWhirl = 3, kInert = 5, kRing = 6 };
    // The block's place in its item record: offsets below are the record's.
    static constexpr size_t kBlockOffset = 328;
    static constexpr size_t kBlockSize = 324;
    // A burst or a frame's count beyond the pool is pointless; the frame grid stays within this.
    static constexpr float kRateLimit = 10000.0f;
    static constexpr uint32_t kGridLimit = 256;

    virtual ~ParticleSystemDesc() = default;

    // Fields out of range are clamped and a non-finite number keeps its default; false (and the
    // defaults) for a block of the wrong size.
    bool Decode(const uint8_t* block, size_t size);

    float Rate = 1.0f;
    ParticleKeys Keys;
    float LifeMin = 1.0f;
    float LifeMax = 1.0f;
    float SpeedMax = 1.0f;
    float SpeedMin = 1.0f;
    float MoveStart = 0.0f;
    std::string TextureName;
    uint32_t FrameColumns = 1;
    uint32_t FrameRows = 1;
    float FrameTime = 0.0f;
    uint32_t SystemType = 0;
    uint32_t RenderMode = 0;
    uint32_t AlphaBlend = 0;
    D3DXVECTOR3 Direction{0.0f, 1.0f, 0.0f};
    D3DXVECTOR3 AttractorPos{0.0f, 0.0f, 0.0f};
    float AttractStrength = 980.0f;
    float AreaX = 0.0f, AreaY = 0.0f, AreaZ = 0.0f;
    float RiseAcceleration = 0.0f;
    float RiseSpeed = 0.0f;
    float RingSpawn = 0.0f;
    float SpawnRadiusX = 0.0f, SpawnRadiusY = 0.0f, SpawnRadiusZ = 0.0f;
    float RingRadius = 0.0f;
    D3DXVECTOR3 RingAxis{0.0f, 0.0f, 0.0f};
    uint32_t DirectionMode = 0;
    uint32_t RingSlots = 0;
    uint32_t RingBurst = 0;
    float DirectionSpread = 0.0f;
    float DirectionWeight = 0.0f;
    float PositionSpread = 0.0f;
    uint32_t SprayBurst = 0;
};
