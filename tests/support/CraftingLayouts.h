#pragma once
// The layouts of the production windows (recipe list, recipe info, gauge, action, item, effect), with
// the control counts the windows require, and the sample's copies of them.
#include <cstdint>
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct CraftingLayoutGeometry {
    static constexpr int kListWidth = 300, kListHeight = 330;
    static constexpr int kCell = 32, kCellStep = 36, kCellX = 10, kCellY = 44;
    static constexpr int kRowX = 10, kRowY = 150, kRowStep = 25, kRowWidth = 260, kRowHeight = 24;
    static constexpr int kInfoWidth = 300, kInfoHeight = 330;
    static constexpr int kGaugeWidth = 320, kGaugeHeight = 160;
    static constexpr int kBarX = 40, kBarY = 70, kBarWidth = 240, kBarHeight = 16;
};

// `button` draws the buttons and the bar pieces, `frame` the backgrounds.
fixtures::UiLayout RecipeListLayout(int32_t button, int32_t frame);
fixtures::UiLayout RecipeInfoLayout(int32_t button, int32_t frame);
fixtures::UiLayout ProductionGaugeLayout(int32_t button, int32_t frame);
fixtures::UiLayout ProductionActionLayout(int32_t button, int32_t frame);
fixtures::UiLayout ProductionItemLayout(int32_t button, int32_t frame);
fixtures::UiLayout ProductEffectLayout(int32_t picture);

// Writes all six under folder + "/bitmaps/interface4/UI".
void WriteCraftingLayouts(const std::string& folder, int32_t button, int32_t frame);

}  // namespace testsupport
