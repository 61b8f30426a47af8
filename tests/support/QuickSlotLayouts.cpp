/*
 * Builds the layouts for the quick-slot bars, the cool-down overlay and the two effect files, and
 * writes them, with the pictures they show, below a given folder. WriteQuickSlotLayouts serialises
 * what the layout functions return, while WriteQuickSlotTextures paints pictures from per-pixel
 * functions and lists them in the caller's CitWriter. The two sides meet only in the
 * QuickSlotTextureIds numbers, so a non-zero id placed in a layout needs an add call under the
 * same number.
 */
#include "support/QuickSlotLayouts.h"

#include <cmath>
#include <functional>
#include <vector>

#include "fixtures/TextureWriter.h"
#include "platform/win32/Paths.h"
#include "support/ListedPictures.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Ids = QuickSlotTextureIds;
using G = QuickSlotGeometry;

}  // namespace

// Lays out both orientations from one description: positions are given along and across the bar
// and swapped for the vertical one. The order of the push_back calls is the control numbering, so
// inserting or dropping a control renumbers those after it.
fixtures::UiLayout QuickSlotBarLayout(int orientation) {
    const bool vertical = orientation == 1;
    // (along, across) to (x, y).
    auto at = [&](int along, int across) {
        // The second slot frame, 58 along and 4 across, lands at (58, 4) on the horizontal bar and
        // at (4, 58) on the vertical one.
        return vertical ? std::pair{across, along} : std::pair{along, across};
    };
    // Extents swap like positions: 400 by 40 becomes 40 by 400.
    auto size = [&](int along, int across) { return at(along, across); };
    fixtures::UiLayout layout;
    const auto [w, h] = size(G::kBarLength, G::kBarThickness);
    layout.width = w;
    layout.height = h;
    // Horizontal: bottom centre; vertical: middle right.
    layout.anchorKind = vertical ? 5 : 7;
    layout.anchorX = vertical ? 60 : G::kBarOffsetX;
    layout.anchorY = vertical ? 0 : G::kBottomOffset;
    layout.background.push_back(fixtures::UiPlacedPicture(0, 0, w, h, Ids::kBar));
    std::vector<UiRecord>& c = layout.controls;
    // a is the length along the bar and b the length across it, whatever the orientation.
    auto button = [&](int along, int across, int a, int b, int32_t texture) {
        const auto [x, y] = at(along, across);
        const auto [bw, bh] = size(a, b);
        c.push_back(fixtures::UiPictureButton(x, y, bw, bh, texture));
    };
    button(0, 0, 20, G::kBarThickness, Ids::kTitle);  // 0 title
    button(380, 0, 20, 12, Ids::kButton);             // 1 close
    for (int i = 0; i < 10; ++i) {                    // 2-11 slot frames
        // Offsets run from 24 to 24 + 9 * 34 = 330, so the last frame ends at 362, short of the
        // buttons at 380.
        const auto [x, y] = at(G::kFirstSlot + i * G::kSlotStep, 4);
        c.push_back(fixtures::UiPlacedPicture(x, y, 32, 32, Ids::kSlotFrame));
    }
    button(380, 14, 20, 12, Ids::kButton);  // 12 orientation
    // The two bar buttons share the 20 units the others fill alone: 380 to 389 and 391 to 400,
    // with a gap of 2.
    button(380, 28, 9, 12, Ids::kButton);   // 13 previous bar
    button(391, 28, 9, 12, Ids::kButton);   // 14 next bar
    {
        const auto [x, y] = at(20, 0);
        // A one-unit picture with texture 0 holds number 15; without it the bar number text would
        // no longer be control 16.
        c.push_back(fixtures::UiPlacedPicture(x, y, 1, 1, 0));  // 15
    }
    {
        const auto [x, y] = at(2, 2);
        c.push_back(fixtures::UiPlacedText(x, y, 16, 14));  // 16 bar number
    }
    {
        const auto [x, y] = at(21, 0);
        c.push_back(fixtures::UiPlacedPicture(x, y, 1, 1, 0));  // 17
    }
    // w and h are already swapped for the orientation, so this covers the whole bar either way.
    c.push_back(fixtures::UiPlacedPicture(0, 0, w, h, Ids::kNotCurrent));  // 18
    return layout;
}

fixtures::UiLayout CoolingTimeLayout() {
    fixtures::UiLayout layout;
    layout.width = 32;
    layout.height = 32;
    // The control number equals the picture's offset from kFirstSweep: 0 to 35 are the sweep, 36
    // to 51 the closing flash. They all share one place, so showing one at a time plays the
    // animation.
    for (int i = 0; i < 52; ++i)
        layout.controls.push_back(fixtures::UiPlacedPicture(0, 0, 32, 32, Ids::kFirstSweep + i));
    return layout;
}

fixtures::UiLayout UIEffectLayout() {
    fixtures::UiLayout layout;
    layout.width = 64;
    layout.height = 64;
    // Controls 0 to 13 and 14 to 35 get different textures, which lets the two runs be told apart
    // by picture alone.
    for (int i = 0; i < 36; ++i)
        layout.controls.push_back(
            fixtures::UiPlacedPicture(0, 0, 64, 64, i < 14 ? Ids::kTitle : Ids::kButton));
    return layout;
}

fixtures::UiLayout RollingResultLayout(int rollHeight) {
    fixtures::UiLayout layout;
    layout.width = 120;
    layout.height = rollHeight;
    for (int32_t texture : {Ids::kBar, Ids::kNotCurrent, Ids::kButton, Ids::kTitle})
        layout.controls.push_back(fixtures::UiPlacedPicture(0, 0, 120, rollHeight, texture));
    return layout;
}

void WriteQuickSlotLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    // The folder has to exist before the files below are written into it.
    win32::CreateDirectories(ui);
    WriteSampleFile(ui + "/QuickSlot_Horizontal.ui", fixtures::WriteUiLayout(QuickSlotBarLayout(0)));
    WriteSampleFile(ui + "/QuickSlot_Vertical.ui", fixtures::WriteUiLayout(QuickSlotBarLayout(1)));
    WriteSampleFile(ui + "/Time.ui", fixtures::WriteUiLayout(CoolingTimeLayout()));
    WriteSampleFile(ui + "/UIEffect.ui", fixtures::WriteUiLayout(UIEffectLayout()));
    WriteSampleFile(ui + "/UIEffect_2.ui", fixtures::WriteUiLayout(RollingResultLayout(60)));
}

void WriteQuickSlotTextures(const std::string& folder, fixtures::CitWriter& list) {
    const std::string dir = folder + "/bitmaps/quickslot";
    win32::CreateDirectories(dir);
    list.Folder("quickslot");
    auto add = [&](int32_t id, const std::string& file, int w, int h, const PixelFunction& pixel) {
        WriteListedPicture(list, dir, id, file, w, h, pixel);
    };
    // The inner lambda captures argb by value, because it is called after solid has returned.
    auto solid = [](uint32_t argb) { return [argb](int, int) { return argb; }; };
    add(Ids::kBar, "quickslot_bar.gtx", 64, 64, solid(0xC0202830));
    add(Ids::kWindow, "quickslot_window.gtx", 64, 64, solid(QuickSlotColours::kWindow));
    add(Ids::kTitle, "quickslot_title.gtx", 16, 16, solid(0xFF405470));
    add(Ids::kButton, "quickslot_button.gtx", 16, 16, solid(0xFF5A78A6));
    // Slot frames are drawn over the icons: a rim, open in the middle.
    add(Ids::kSlotFrame, "quickslot_slot.gtx", 32, 32, [](int x, int y) {
        // Zero has no alpha, so the icon shows through everywhere but the one-pixel rim.
        return x == 0 || y == 0 || x == 31 || y == 31 ? QuickSlotColours::kSlotFrame : 0u;
    });
    add(Ids::kNotCurrent, "quickslot_not_current.gtx", 16, 16, solid(0x60000000));
    // The sweep: the part of the clock face still cooling, from 12 o'clock clockwise, is shaded; the
    // closing pictures flash a thinning ring.
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 36; ++i)
        add(Ids::kFirstSweep + i, "quickslot_sweep_" + std::to_string(i) + ".gtx", 32, 32,
            [i, pi](int x, int y) {
                // Taking x first and flipping y puts angle 0 at the top and makes it grow
                // clockwise. The centre, 15.5, lies between pixels, so atan2 never gets two zeros.
                const double angle = std::atan2(x - 15.5, 15.5 - y);
                // The left half comes out negative; adding a full circle brings turn into the
                // range from 0 up to 1.
                const double turn = (angle < 0 ? angle + 2 * pi : angle) / (2 * pi);
                // Picture i shades what lies at or beyond i / 36 of a turn: picture 0 shades
                // everything, 18 the left half, 35 the last ten degrees. The colour keeps its RGB
                // but takes alpha 0xA0 in place of its own.
                return turn * 36.0 >= i ? (QuickSlotColours::kSweep & 0x00FFFFFFu) | 0xA0000000u : 0u;
            });
    for (int i = 0; i < 16; ++i)
        add(Ids::kFirstSweep + 36 + i, "quickslot_flash_" + std::to_string(i) + ".gtx", 32, 32,
            [i](int x, int y) {
                // Distance to the nearest side: 0 on the rim, 15 in the middle.
                const int edge = std::min(std::min(x, y), std::min(31 - x, 31 - y));
                return edge <= i / 4 ? 0xC0FFFFFFu : 0u;
            });
}

}  // namespace testsupport
