/*
 * Decodes the description block of a particle item into typed settings and evaluates the colour
 * and size curves among them. Decode seeks to each field by its record offset, through helpers
 * that keep non-finite floats out and hold colour channels in range. The curves run from a start
 * key through a middle key to an end key. Evaluating them can write to the keys, so two callers
 * sharing one description also share those changes.
 */
#include "effect/ParticleSystemDesc.h"

#include <algorithm>
#include <cmath>

#include "core/ByteReader.h"

namespace {

// Record offsets of the description's fields.
constexpr size_t At(size_t recordOffset) {
    // Record offset 328 becomes byte 0 of the block and 648 becomes byte 320, its last four bytes.
    // An offset below 328 would wrap, as size_t is unsigned.
    return recordOffset - ParticleSystemDesc::kBlockOffset;
}

void ReadFloat(ByteReader& r, size_t offset, float* out) {
    r.Seek(At(offset));
    const float value = r.F32();
    // A rejected number leaves the target as it was, which is the member's default on a fresh
    // description.
    if (r.Ok() && std::isfinite(value)) *out = value;
}

void ReadVector(ByteReader& r, size_t offset, D3DXVECTOR3* out) {
    ReadFloat(r, offset, &out->x);
    ReadFloat(r, offset + 4, &out->y);
    ReadFloat(r, offset + 8, &out->z);
}

uint32_t ReadU32(ByteReader& r, size_t offset) {
    r.Seek(At(offset));
    return r.U32();
}

// Colours are channels 0 to 255; anything else would overflow the curve's integer arithmetic.
void ReadColour(ByteReader& r, size_t offset, EffectColour* out) {
    r.Seek(At(offset));
    int32_t* channels[4] = {&out->red, &out->green, &out->blue, &out->alpha};
    for (int32_t* channel : channels) *channel = std::clamp(r.I32(), 0, 255);
}

}  // namespace

void ParticleKeys::EvaluateColour(float t, EffectColour* colour) {
    const EffectColour* from;
    const EffectColour* to;
    float u;
    if (ColourMidTime > t) {
        if (SizeMidTime == 0.0f) SizeMidTime = 0.1f;
        u = t / ColourMidTime;
        from = &StartColour;
        to = &MidColour;
    } else {
        // A middle time of exactly 1 would make the divisor below zero. With 0.9 stored instead, t
        // = 1 gives u = 1, the end colour.
        if (ColourMidTime == 1.0f) ColourMidTime = 0.9f;
        // With a middle time of 0.5 and t = 0.75, u is 0.25 / 0.5 = 0.5, halfway between the
        // middle and end colours.
        u = (t - ColourMidTime) / (1.0f - ColourMidTime);
        from = &MidColour;
        to = &EndColour;
    }
    auto channel = [u](int32_t a, int32_t b) {
        const float step = u * static_cast<float>(b - a);
        // Out-of-range steps only come from ages far past the curve; keep them in the channel's range.
        const int32_t value =
            a + static_cast<int32_t>(std::isfinite(step) ? std::clamp(step, -1024.0f, 1024.0f) : 0.0f);
        // The unsigned cast turns a negative value into a huge one, so both sides of the range end
        // at 255: going from 10 to 0 with u = 2 gives -10, which becomes 255.
        return static_cast<uint32_t>(value) >= 256u ? 255 : value;
    };
    colour->red = channel(from->red, to->red);
    colour->green = channel(from->green, to->green);
    colour->blue = channel(from->blue, to->blue);
    colour->alpha = channel(from->alpha, to->alpha);
}

void ParticleKeys::EvaluateSize(float t, float* width, float* height) {
    // For t of 0 or more this branch implies a middle time above zero, so the division is defined.
    if (SizeMidTime > t) {
        const float u = t / SizeMidTime;
        *width = StartWidth + u * (MidWidth - StartWidth);
        *height = StartHeight + u * (MidHeight - StartHeight);
        return;
    }
    if (SizeMidTime == 1.0f) SizeMidTime = 0.9f;
    const float u = (t - SizeMidTime) / (1.0f - SizeMidTime);
    *width = MidWidth + u * (EndWidth - MidWidth);
    *height = MidHeight + u * (EndHeight - MidHeight);
}

bool ParticleSystemDesc::Decode(const uint8_t* block, size_t size) {
    if (!block || size != kBlockSize) return false;
    ByteReader r(block, size);
    ReadFloat(r, 328, &Rate);
    // ReadFloat has already kept NaN out, which a clamp would let through.
    Rate = std::clamp(Rate, 0.0f, kRateLimit);
    ReadFloat(r, 336, &Keys.ColourMidTime);
    ReadFloat(r, 340, &Keys.SizeMidTime);
    ReadColour(r, 344, &Keys.StartColour);
    ReadColour(r, 360, &Keys.MidColour);
    ReadColour(r, 376, &Keys.EndColour);
    ReadFloat(r, 392, &Keys.StartWidth);
    ReadFloat(r, 396, &Keys.StartHeight);
    ReadFloat(r, 400, &Keys.MidWidth);
    ReadFloat(r, 404, &Keys.MidHeight);
    ReadFloat(r, 408, &Keys.EndWidth);
    ReadFloat(r, 412, &Keys.EndHeight);
    ReadFloat(r, 416, &LifeMin);
    ReadFloat(r, 420, &LifeMax);
    // The record holds the maximum speed before the minimum, the reverse of the two life fields
    // above.
    ReadFloat(r, 424, &SpeedMax);
    ReadFloat(r, 428, &SpeedMin);
    ReadFloat(r, 432, &MoveStart);
    r.Seek(At(436));
    TextureName = r.FixedString(64);
    // A zero from the file becomes 1, so the grid has at least one cell; 300 becomes 256.
    FrameColumns = std::clamp(ReadU32(r, 500), 1u, kGridLimit);
    FrameRows = std::clamp(ReadU32(r, 504), 1u, kGridLimit);
    ReadFloat(r, 508, &FrameTime);
    SystemType = ReadU32(r, 512);
    RenderMode = ReadU32(r, 516);
    AlphaBlend = ReadU32(r, 520);
    ReadVector(r, 524, &Direction);
    ReadVector(r, 536, &AttractorPos);
    ReadFloat(r, 552, &AttractStrength);
    ReadFloat(r, 556, &AreaX);
    ReadFloat(r, 560, &AreaY);
    ReadFloat(r, 564, &AreaZ);
    ReadFloat(r, 568, &RiseAcceleration);
    ReadFloat(r, 572, &RiseSpeed);
    ReadFloat(r, 576, &RingSpawn);
    ReadFloat(r, 580, &SpawnRadiusX);
    ReadFloat(r, 584, &SpawnRadiusY);
    ReadFloat(r, 588, &SpawnRadiusZ);
    // Offsets 592 to 607 are not read, nor are 332 and 548.
    ReadFloat(r, 608, &RingRadius);
    ReadVector(r, 612, &RingAxis);
    DirectionMode = ReadU32(r, 624);
    RingSlots = ReadU32(r, 628);
    RingBurst = ReadU32(r, 632);
    ReadFloat(r, 636, &DirectionSpread);
    ReadFloat(r, 640, &DirectionWeight);
    ReadFloat(r, 644, &PositionSpread);
    SprayBurst = ReadU32(r, 648);
    return r.Ok();
}
