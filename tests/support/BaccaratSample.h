#pragma once
// The sample's baccarat: the table, the side pages and the picture sheet laid out as the unit tests'
// layouts are (same controls in the same places, except the room chat and the history, which get the
// table's free lower half), but drawn with pictures of their own and captioned buttons; and the texts of
// the channels and of the table's lines.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/CitWriter.h"
#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct BaccaratSampleIds {
    static constexpr int32_t kFelt = 0x6B00;
    static constexpr int32_t kPagePanel = 0x6B01;
    static constexpr int32_t kTitle = 0x6B02;
    static constexpr int32_t kButton = 0x6B03;
    static constexpr int32_t kRow = 0x6B04;
    static constexpr int32_t kChipButton = 0x6B05;
    static constexpr int32_t kBetButton = 0x6B06;
    static constexpr int32_t kHelpPicture = 0x6B07;
    // Picture sheet control i: kSheet + i.
    static constexpr int32_t kSheet = 0x6B10;
};

struct BaccaratSampleColours {
    static constexpr uint32_t kFelt = 0xFF145A32;
    static constexpr uint32_t kPagePanel = 0xFF3A2A1A;
    static constexpr uint32_t kButton = 0xFF8A6A3A;
    static constexpr uint32_t kChipButton = 0xFFD0A020;
    static constexpr uint32_t kBetButton = 0xFF3050A0;
};

fixtures::UiLayout BaccaratSampleTableLayout();
fixtures::UiLayout BaccaratSampleChannelLayout();
fixtures::UiLayout BaccaratSampleBoothLayout();
fixtures::UiLayout BaccaratSampleHelpLayout();
fixtures::UiLayout BaccaratSampleSheetLayout();

// Every baccarat layout the sample's client reads (the card window's is the unit tests' own).
void WriteBaccaratSampleLayouts(const std::string& folder);
// The pages' and sheet's pictures, listed under BaccaratSampleIds.
void WriteBaccaratSampleTextures(const std::string& folder, fixtures::CitWriter& list);
std::vector<std::pair<int32_t, const char*>> SampleBaccaratTexts();

}  // namespace testsupport
