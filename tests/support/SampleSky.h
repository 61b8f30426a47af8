#pragma once
// The sample's sky and shadow pictures: the sky dome and cloud meshes (text form), the cloud texture,
// the three lens flare pictures and the blob shadow picture under the characters.
#include <string>

namespace testsupport {

void WriteSampleSky(const std::string& folder);

}  // namespace testsupport
