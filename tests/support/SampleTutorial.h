#pragma once
// The sample's tutorial: the tutorial window layouts, a script ("tutorial.rsc") whose one block opens
// screen dialog 1 with a picture, puts highlight box 0 on the menu bar's inventory button and shows a
// notice, the box's mark and the picture.
#include <cstdint>
#include <string>

namespace testsupport {

struct SampleTutorialColours {
    static constexpr uint32_t kPicture = 0xFFE08020;  // the picture in screen dialog 1
    static constexpr uint32_t kMark = 0xFFFF00FF;     // highlight box 0
};

void WriteSampleTutorial(const std::string& folder);

}  // namespace testsupport
