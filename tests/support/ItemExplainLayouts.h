#pragma once
// The item explain window as the sample ships it: Explain_Window.ui (title bar, icon box, name, the
// list box of description rows and the close button over a nine-piece frame, 260 wide, centred), the
// texts its rows show and the potion's script text.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct ItemExplainGeometry {
    static constexpr int kWidth = 260;
    static constexpr int kHeight = 110;
    static constexpr int kListX = 10;
    static constexpr int kListY = 64;
    static constexpr int kListWidth = 240;
    static constexpr int kListHeight = 36;
    static constexpr int kIconX = 12;
    static constexpr int kIconY = 26;
};

struct SampleItemExplain {
    static constexpr const char* kPotionScriptFile = "sample_potion.txt";
    static constexpr const char* kPotionScriptText = "Brewed by the innkeeper.\r\nDrink it when hurt.";
    static constexpr const char* kPotionDescription = "Restores a little health.";
};

// The five controls (0 title, 1 icon box, 2 name, 3 list box, 4 close) over the frame pieces
// (textures firstTexture to firstTexture + 8), the second name box (9) and the title strip (10).
fixtures::UiLayout ExplainWindowLayout(int32_t firstTexture, int32_t buttonTexture);

// folder/bitmaps/interface4/UI/Explain_Window.ui (on the NPC menu's pictures) and the potion's script
// text under folder/bitmaps/interface4/itemscript.
void WriteItemExplainLayouts(const std::string& folder);
// The labels of the rows the sample's items get.
std::vector<std::pair<int32_t, const char*>> SampleItemExplainTexts();

}  // namespace testsupport
