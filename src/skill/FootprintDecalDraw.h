#pragma once
// Players' footprints drawn as terrain decals: one plane, placed on each footprint in turn and queued
// with the footprint's texture, its alpha running down to nothing over the footprint's life.
#include <cstdint>

struct FootprintDecal;

class FootprintDecalDraw {
public:
    // The footprint's alpha at that time: full when laid, 0 when its life is over.
    static uint8_t FadedAlpha(const FootprintDecal& footprint, double now);
    // Nothing for a footprint not yet given a texture or already faded out.
    static void Draw(const FootprintDecal& footprint, float size, double now);
};
