#pragma once
// The character window as the sample ships it: the status page (CharacterStatus_new.ui, 72 controls)
// and its four tab pages (CharacterStatus1.ui to CharacterStatus4.ui), on a panel of their own and
// with the status windows' buttons and bars.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/CitWriter.h"
#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct CharacterWindowTextureIds {
    static constexpr int32_t kPanel = 0x5D01;
    static constexpr int32_t kSlot = 0x5D02;
};

struct CharacterWindowColours {
    static constexpr uint32_t kPanel = 0xFF3A2A50;
    static constexpr uint32_t kSlot = 0xFF605078;
};

struct CharacterWindowGeometry {
    static constexpr int kWidth = 260;
    static constexpr int kStatusHeight = 340;
    static constexpr int kPageHeight = 170;
    static constexpr int kLeft = 60;
    static constexpr int kTop = 80;
    // The tab anchor (control 51) inside the status page.
    static constexpr int kAnchorX = 0;
    static constexpr int kAnchorY = 340;
    static constexpr int kSlotSize = 36;
};

// Where the tab pages' slots stand, in window coordinates: up to three rows of five (the equipment page fills
// twelve, the costume page four, the tool pages five).
std::vector<std::pair<int, int>> CharacterPageSlotCorners();

fixtures::UiLayout CharacterStatusLayout();
fixtures::UiLayout CharacterEquipmentLayout();
fixtures::UiLayout CharacterCostumeLayout();
fixtures::UiLayout CharacterCraftLayout();
fixtures::UiLayout CharacterCollectLayout();
// The single-page character window (CharacterStatus.ui, 96 controls, 300 x 510): title, close, six raise
// buttons, fifteen equipment slots, the texts and the two buttons at the end.
fixtures::UiLayout CharacterInfoLayout();

// The six layouts under folder/bitmaps/interface4/UI.
void WriteCharacterWindowLayouts(const std::string& folder);
// Their pictures under folder/bitmaps/character, listed into the interface texture list.
void WriteCharacterWindowTextures(const std::string& folder, fixtures::CitWriter& list);

}  // namespace testsupport
