#pragma once
// The quick-slot bars and the cool-down overlay as the sample ships them: QuickSlot_Horizontal.ui
// (400 x 40 at the bottom, right of the centre) and QuickSlot_Vertical.ui (40 x 400 at the right), each with
// the 19 controls the bars use, and Time.ui with the 36 sweep and 16 closing pictures of 32 x 32.
#include <cstdint>
#include <string>

#include "fixtures/CitWriter.h"
#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct QuickSlotTextureIds {
    static constexpr int32_t kBar = 0x5601;
    static constexpr int32_t kTitle = 0x5602;
    static constexpr int32_t kButton = 0x5603;
    static constexpr int32_t kSlotFrame = 0x5604;
    static constexpr int32_t kNotCurrent = 0x5605;
    // The inventory's own windows stand solid over the world; the bar above lets it show through.
    static constexpr int32_t kWindow = 0x5606;
    static constexpr int32_t kFirstSweep = 0x5610;  // 52 pictures
};

struct QuickSlotColours {
    // The sweep shades the icon's part that is still cooling.
    static constexpr uint32_t kSweep = 0xFF20D0F0;
    static constexpr uint32_t kSlotFrame = 0xFF8090A0;
    static constexpr uint32_t kStrikeIcon = 0xFFE08020;
    static constexpr uint32_t kWindow = 0xFF202830;
};

struct QuickSlotGeometry {
    static constexpr int kBarLength = 400;
    static constexpr int kBarThickness = 40;
    // The first slot frame's offset along the bar and the step between frames.
    static constexpr int kFirstSlot = 24;
    static constexpr int kSlotStep = 34;
    // The horizontal bar's distance from the bottom edge, and right of the centre (clear of the chat).
    static constexpr int kBottomOffset = 40;
    static constexpr int kBarOffsetX = 60;
};

// UIEffect.ui: 36 pictures of 64 x 64 (14 success, 22 failure); UIEffect_2.ui: the rolling result's
// back, front, failure and success pictures, 120 x rollHeight.
fixtures::UiLayout UIEffectLayout();
fixtures::UiLayout RollingResultLayout(int rollHeight);

// Orientation 0 horizontal, 1 vertical.
fixtures::UiLayout QuickSlotBarLayout(int orientation);
fixtures::UiLayout CoolingTimeLayout();

// folder/bitmaps/interface4/UI/QuickSlot_Horizontal.ui, QuickSlot_Vertical.ui, Time.ui, UIEffect.ui and
// UIEffect_2.ui.
void WriteQuickSlotLayouts(const std::string& folder);
// Their pictures under folder/bitmaps/quickslot, listed into the interface texture list.
void WriteQuickSlotTextures(const std::string& folder, fixtures::CitWriter& list);

}  // namespace testsupport
