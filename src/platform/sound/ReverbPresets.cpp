/*
 * Turns an environment number from 0 to 22 into reverb properties by copying fields from OpenAL
 * Soft's EFX presets.
 */
#include <AL/efx-presets.h>

#include "platform/sound/Fsound.h"

namespace {

// The position in this table is the environment number, so the order must not change: 0 gives
// GENERIC and 8 gives CAVE.
const EFXEAXREVERBPROPERTIES kEnvironments[] = {
    EFX_REVERB_PRESET_GENERIC,    EFX_REVERB_PRESET_PADDEDCELL,    EFX_REVERB_PRESET_ROOM,
    EFX_REVERB_PRESET_BATHROOM,   EFX_REVERB_PRESET_LIVINGROOM,    EFX_REVERB_PRESET_STONEROOM,
    EFX_REVERB_PRESET_AUDITORIUM, EFX_REVERB_PRESET_CONCERTHALL,   EFX_REVERB_PRESET_CAVE,
    EFX_REVERB_PRESET_ARENA,      EFX_REVERB_PRESET_HANGAR,        EFX_REVERB_PRESET_CARPETEDHALLWAY,
    EFX_REVERB_PRESET_HALLWAY,    EFX_REVERB_PRESET_STONECORRIDOR, EFX_REVERB_PRESET_ALLEY,
    EFX_REVERB_PRESET_FOREST,     EFX_REVERB_PRESET_CITY,          EFX_REVERB_PRESET_MOUNTAINS,
    EFX_REVERB_PRESET_QUARRY,     EFX_REVERB_PRESET_PLAIN,         EFX_REVERB_PRESET_PARKINGLOT,
    EFX_REVERB_PRESET_SEWERPIPE,  EFX_REVERB_PRESET_UNDERWATER,
};
// Keeps the table in step with the literal 23 in the range check below.
static_assert(sizeof(kEnvironments) / sizeof(kEnvironments[0]) == 23);

}  // namespace

FSOUND_REVERB_PROPERTIES FSOUND_ReverbPreset(int environment) {
    FSOUND_REVERB_PROPERTIES p;
    // For -1 or 23 the caller gets the properties just as they were default-constructed.
    if (environment < 0 || environment >= 23) return p;
    const EFXEAXREVERBPROPERTIES& e = kEnvironments[environment];
    p.Environment = environment;
    // The presets already hold linear gains and times in seconds, so values are copied without
    // conversion. Their echo, modulation and panning values are not read.
    p.Density = e.flDensity;
    p.Diffusion = e.flDiffusion;
    p.Gain = e.flGain;
    p.GainHF = e.flGainHF;
    p.DecayTime = e.flDecayTime;
    p.DecayHFRatio = e.flDecayHFRatio;
    p.ReflectionsGain = e.flReflectionsGain;
    p.ReflectionsDelay = e.flReflectionsDelay;
    p.LateReverbGain = e.flLateReverbGain;
    p.LateReverbDelay = e.flLateReverbDelay;
    p.AirAbsorptionGainHF = e.flAirAbsorptionGainHF;
    p.RoomRolloffFactor = e.flRoomRolloffFactor;
    p.DecayHFLimit = e.iDecayHFLimit;
    return p;
}
