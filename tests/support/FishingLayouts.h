#pragma once
// Layouts of the fishing window (13 controls), the prize roulette (11 controls) and the help (3), and a bait
// table of one bait, written where the windows and the item catalogue read them.
#include <cstdint>
#include <string>

#include "fixtures/CitWriter.h"
#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct FishingGeometry {
    static constexpr int kWidth = 300, kHeight = 260;
    static constexpr int kBoxX = 200, kBoxY = 40, kBoxWidth = 20, kBoxHeight = 100;
    static constexpr int kCursorHeight = 10, kZoneHeight = 30;
    static constexpr int kBarX = 240, kBarY = 40, kBarHeight = 200;
    static constexpr int kButtonY = 220;
    static int ButtonX(int control) { return 10 + (control - 1) * 30; }
};

// The windows' pictures: panel, buttons, the gauge's zone, cursor and time bar, the roulette's highlight and
// pointer.
struct FishingTextureIds {
    static constexpr int32_t kPanel = 0x6751, kButton = 0x6752, kZone = 0x6753, kCursor = 0x6754,
                             kBar = 0x6755, kHighlight = 0x6756, kPointer = 0x6757;
};
struct FishingColours {
    static constexpr uint32_t kPanel = 0xFF284868, kButton = 0xFF70A0C8, kZone = 0xFF30C060,
                              kCursor = 0xFFF0F040, kBar = 0xFFE07030, kHighlight = 0xFFF0F0F0,
                              kPointer = 0xFFE03030;
};

// One bait: its item type, its gauge period (ms) and its zone height.
struct FishingBaitRow {
    int32_t itemType = 0;
    int32_t periodMs = 0;
    int32_t zoneHeight = 0;
};

fixtures::UiLayout FishingWindowLayout(int controls = 13);
fixtures::UiLayout FishingRouletteLayout(int controls = 11);
// The help window: title bar, close button (1) and the help list (2).
fixtures::UiLayout FishingHelpLayout(int controls = 3);
void WriteFishingLayouts(const std::string& folder);
void WriteFishingTextures(const std::string& folder, fixtures::CitWriter& list);
// ItemFishingBait.bin under the data folder: 44-byte records, the type at 8, the period at 16 and the
// zone height at 24.
void WriteFishingBaits(const std::string& dataFolder, const FishingBaitRow& bait);

}  // namespace testsupport
