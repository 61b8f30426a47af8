/*
 * Each footprint gets its alpha from its age, and only a visible one is placed and queued on the
 * shared plane.
 */
#include "skill/FootprintDecalDraw.h"

#include <cmath>

#include "entity/CPlayer.h"
#include "skill/ZeravTerrainDecalPlane.h"

uint8_t FootprintDecalDraw::FadedAlpha(const FootprintDecal& footprint, double now) {
    const double age = now - footprint.m_Time;
    // A non-finite age counts as expired, since lround could not turn it into a byte.
    if (!std::isfinite(age) || age >= CPlayer::kFootprintSeconds) return 0;
    // A negative age keeps full alpha; at half life 200 becomes 100.
    const double left = age <= 0.0 ? 1.0 : 1.0 - age / CPlayer::kFootprintSeconds;
    return static_cast<uint8_t>(std::lround(footprint.m_Alpha * left));
}

void FootprintDecalDraw::Draw(const FootprintDecal& footprint, float size, double now) {
    if (footprint.m_Texture < 0 || !footprint.m_Active) return;
    const uint8_t alpha = FadedAlpha(footprint, now);
    if (alpha == 0) return;
    // Placing rebuilds every cell, so the one plane serves every footprint of the frame.
    static ZeravTerrainDecalPlane plane;
    plane.SetEnabled(true);
    plane.Place(footprint.m_Position, footprint.m_Rotation, size, size, alpha);
    plane.DrawFootprint(footprint.m_Texture);
}
