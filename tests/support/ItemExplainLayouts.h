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

// The socket item explain window (08_Made_Explain_Window.ui): the five explain controls, an unused box
// (5), the booster button (6), five 24 x 24 socket buttons (7-11) and the two hidden socket pictures
// (12 filled, 13 empty) with the textures given.
struct SocketExplainGeometry {
    static constexpr int kSocketX = 20;
    static constexpr int kSocketStep = 30;
    static constexpr int kBoosterX = 90;
};
fixtures::UiLayout SocketExplainLayout(int32_t firstTexture, int32_t buttonTexture, int32_t filledTexture,
                                       int32_t emptyTexture);
// The slot booster (08_Made_5.ui, 29 controls): title 0, close buttons 1 and 28, socket pictures 2-6,
// the empty-socket picture 7 (texture given), hidden pictures 8-14, the item cell 15, socket buttons
// 16-20, the seven dice frames 21-27.
struct SlotBoosterGeometry {
    static constexpr int kWidth = 220;
    static constexpr int kHeight = 200;
    static constexpr int kSocketY = 100;
    static int SocketX(int k) { return 10 + 40 * k; }
};
fixtures::UiLayout SlotBoosterLayout(int32_t buttonTexture, int32_t emptyTexture);
// The pet explain window (Pet_Explain.ui): the 128 x 128 picture box and the close button.
fixtures::UiLayout PetExplainLayout(int32_t buttonTexture);

// folder/bitmaps/interface4/UI/Explain_Window.ui (on the NPC menu's pictures), the socket explain, slot
// booster and pet explain layouts, and the potion's script text under folder/bitmaps/interface4/itemscript.
void WriteItemExplainLayouts(const std::string& folder);
// The labels of the rows the sample's items get.
std::vector<std::pair<int32_t, const char*>> SampleItemExplainTexts();

}  // namespace testsupport
