#pragma once
// The effect engine's part of the runnable sample: one effect model under model\effect\bin (a flat
// orange ring mesh with its own material), one effect picture under bitmaps\effect, the effect file
// with the target-marker template playing that model, and "GameEffect.bin" naming it for the ETC
// target markers of a monster (57) and of a player or NPC (59). A ground click's destination marker
// (61, and 62 where the player may not walk) plays a ring of its own colour.
#include <cstdint>
#include <string>

namespace testsupport {

constexpr const char* kSampleEffectModel = "e_sample_ring.gbf";
constexpr const char* kSampleEffectPicture = "e_sample_spark.gtx";
constexpr const char* kSampleMotePicture = "e_sample_mote.gtx";
// The target markers' effect: the ring with golden sparks of a typed particle system and motes of an
// emitter-driven one over it.
// The motes: born this high inside a creature (175 tall), thrown down, lifted over its head by their
// affector; pure green.
constexpr float kSampleMoteHeight = 150.0f;
constexpr uint32_t kSampleMoteColour = 0xFF00FF00;
constexpr const char* kSampleMarkerEffect = "fx_sample_target";
// The sparks alone, under the name an NPC with an open quest plays.
constexpr const char* kSampleParticleEffect = "Quest_Open";
// The ring's colour: no other sample object uses it.
constexpr uint32_t kSampleRingColour = 0xFFFF8000;
constexpr float kSampleRingHalfWidth = 60.0f;
// Effect ids of the two marker entries.
constexpr uint32_t kSampleMonsterMarkerId = 1;
constexpr uint32_t kSampleFriendMarkerId = 2;
// The destination markers of a ground click: a flat ring of its own colour (the refused one as well).
constexpr const char* kSampleGroundModel = "e_sample_ground.gbf";
constexpr const char* kSampleGroundEffect = "fx_sample_ground";
constexpr uint32_t kSampleGroundColour = 0xFF00FF80;
constexpr uint32_t kSampleGroundMarkerId = 5;
constexpr uint32_t kSampleNoAreaMarkerId = 6;
// What a monster plays as it dies (the ETC entry of a monster's death): sparks and motes.
constexpr const char* kSampleDeathEffect = "fx_sample_die";
constexpr uint32_t kSampleDeathEffectId = 3;
// A player's class change (ETC owner 3, subtype 64) shows the same sparks and motes.
constexpr uint32_t kSampleClassChangeId = 7;

// The flying arrow: a small magenta cube (its own model) drawn along the projectile's path, named by the
// projectiles' common definition and by the bow's plain shots.
constexpr const char* kSampleBoltModel = "e_sample_bolt.gbf";
constexpr const char* kSampleBoltEffect = "fx_sample_bolt";
constexpr const char* kSampleArrowDefinition = "W_BArrow_common";
constexpr uint32_t kSampleBoltColour = 0xFFFF00FF;
constexpr float kSampleBoltHalfWidth = 24.0f;
constexpr uint32_t kSampleBowShotId = 4;

void WriteSampleEffects(const std::string& folder);
// data\ZeravEffectFile.ebf alone.
void WriteSampleEffectFile(const std::string& folder);

}  // namespace testsupport
