#pragma once
// The sample's atlases of the floating combat numbers: digits and marks in cells separated by marker
// pixels in the first row, one picture per texture id the font loads.
#include <cstdint>
#include <string>

#include "fixtures/CitWriter.h"

namespace testsupport {

struct StrikeNumberColours {
    // Pink: nothing else on screen, sparks included, has it.
    static constexpr uint32_t kOthers = 0xFFFF60C0;
    static constexpr uint32_t kOwn = 0xFFFF6060;
    static constexpr uint32_t kBonus = 0xFF80E0FF;
};

// One atlas file: 14 cells of 18 pixels in a 256-pixel-wide picture.
std::string StrikeNumberAtlas(int height, uint32_t colour);
void WriteStrikeNumberTextures(const std::string& folder, fixtures::CitWriter& list);

}  // namespace testsupport
