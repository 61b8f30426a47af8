#pragma once
// The effect engine's part of the runnable sample: one effect model under model\effect\bin (a material
// with its own texture, no mesh) and one effect picture under bitmaps\effect, for the effect resources
// to find at start.
#include <string>

namespace testsupport {

constexpr const char* kSampleEffectModel = "e_sample_ring.gbf";
constexpr const char* kSampleEffectPicture = "e_sample_spark.gtx";

void WriteSampleEffects(const std::string& folder);

}  // namespace testsupport
