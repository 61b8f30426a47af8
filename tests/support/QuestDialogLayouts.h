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

// The newer pages keep the older pages' size, panel and the places of their list's top and buttons 3 and 4:
// NpcQuest_New2.ui (the offer: title bar, text list, reward list, accept, refuse, page up, page down, close),
// NpcQuest_New3.ui (the completion: title bar, text list, reward list, complete, page up, page down, close)
// and NpcQuest_New1_1.ui (the text pages: title bar, close, text list, page up, page down, a picture).
struct QuestNewDialogGeometry {
    static constexpr int kTextHeight = 90;
    static constexpr int kRewardY = 120, kRewardHeight = 156;
    static constexpr int kPageButtonY = 285, kPageUpX = 220, kPageDownX = 250, kPageButtonSize = 24;
};

fixtures::UiLayout QuestDialogLayout(int controls);
// kind 1: offer, 2: completion, 3: text pages.
fixtures::UiLayout QuestNewDialogLayout(int kind);
// The pages' pictures in one colour each, listed under "quest".
void WriteQuestDialogTextures(const std::string& folder, fixtures::CitWriter& list);
// Writes the older and the newer pages' layouts under folder.
void WriteQuestDialogLayouts(const std::string& folder);

}  // namespace testsupport
