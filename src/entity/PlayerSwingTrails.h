#pragma once
// A player's two weapon swing trails and the definitions they were set up with (the player's own
// copies, so bones chosen for one player never change a definition others share). The second trail
// is drawn only while enabled.
#include <cstdint>
#include <memory>

#include "effect/ProgEffectDefinition.h"
#include "effect/polygon/SwordTrailEffect.h"

struct PlayerSwingTrails {
    SwordTrailEffect first;
    SwordTrailEffect second;
    uint8_t m_bSecondEnabled = 0;
    std::unique_ptr<ProgEffectDefinition> firstDefinition;
    std::unique_ptr<ProgEffectDefinition> secondDefinition;
};
