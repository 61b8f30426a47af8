#pragma once
// The quest dialog pages' layouts (bitmaps\interface4\UI): NpcQuest_1.ui (the offer: title bar, close,
// text list, accept, refuse), NpcQuest_2.ui (the completion: title bar, close, text list, complete) and
// NpcQuest_3.ui (the text pages: title bar, close, text list, OK). 300 x 320 at (0, 200).
#include <string>

#include "fixtures/CitWriter.h"
#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct QuestDialogGeometry {
    static constexpr int kWidth = 300, kHeight = 320;
    static constexpr int kListX = 10, kListY = 24, kListWidth = 280, kListHeight = 250;
    // Buttons along the bottom: control 3 at the left, control 4 beside it; close at the top right.
    static constexpr int kButtonY = 285, kButtonWidth = 80, kButtonHeight = 24;
    static constexpr int kButton3X = 20, kButton4X = 110;
    static constexpr int kCloseX = 276, kCloseY = 2, kCloseSize = 18;
};

struct QuestDialogColours {
    static constexpr uint32_t kPanel = 0xFF3A3020;
    static constexpr uint32_t kTitle = 0xFF907040;
    static constexpr uint32_t kButton = 0xFF6A5A3A;
};

fixtures::UiLayout QuestDialogLayout(int controls);
// The pages' pictures in one colour each, listed under "quest".
void WriteQuestDialogTextures(const std::string& folder, fixtures::CitWriter& list);
// Writes the three layouts under folder.
void WriteQuestDialogLayouts(const std::string& folder);

}  // namespace testsupport
