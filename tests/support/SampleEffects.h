#pragma once
// The effect engine's part of the runnable sample: one effect model under model\effect\bin (a material
// with its own texture, no mesh), one effect picture under bitmaps\effect, for the effect resources
// to find at start, and the effect file with one template of typed and emitter-driven particles.
#include <string>

namespace testsupport {

constexpr const char* kSampleEffectModel = "e_sample_ring.gbf";
constexpr const char* kSampleEffectPicture = "e_sample_spark.gtx";
// The sample's effect file holds one template: golden sparks of a typed particle system and motes of
// an emitter-driven one, under the name an NPC with an open quest plays.
constexpr const char* kSampleParticleEffect = "Quest_Open";

void WriteSampleEffects(const std::string& folder);
// data\ZeravEffectFile.ebf alone.
void WriteSampleEffectFile(const std::string& folder);

}  // namespace testsupport
