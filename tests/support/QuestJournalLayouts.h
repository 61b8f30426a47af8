#pragma once
// The quest journal's two pages (bitmaps\interface4\UI\Quest_1.ui and Quest_2.ui): title bar, close,
// give up, close, the quest tree, the detail list, a hidden picture, the other page and the quest times.
// 420 x 340 at (0, 200); they draw with the quest dialog pages' pictures.
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct QuestJournalGeometry {
    static constexpr int kWidth = 420, kHeight = 340;
    static constexpr int kTreeX = 10, kTreeY = 24, kTreeWidth = 150, kTreeHeight = 270;
    static constexpr int kListX = 170, kListY = 24, kListWidth = 240, kListHeight = 270;
    // Buttons along the bottom: give up, close, the other page, the quest times.
    static constexpr int kButtonY = 305, kButtonWidth = 80, kButtonHeight = 24;
    static constexpr int kGiveUpX = 20, kCloseX = 110, kOtherPageX = 200, kTimesX = 290;
    static constexpr int kRowHeight = 18;
};

// Quest_Time.ui (window 26): title bar, close, list; 260 x 300.
struct QuestTimeGeometry {
    static constexpr int kWidth = 260, kHeight = 300;
    static constexpr int kListX = 10, kListY = 24, kListWidth = 240, kListHeight = 266;
};

// Quest_Time_2.ui (window 27): title bar, close, list, minimise, close and forget, the icon's pictures;
// 260 x 300.
struct QuestRecommendGeometry {
    static constexpr int kWidth = 260, kHeight = 300;
    static constexpr int kListX = 10, kListY = 24, kListWidth = 240, kListHeight = 240;
    static constexpr int kButtonY = 270, kButtonHeight = 22;
    static constexpr int kMinimiseX = 10, kForgetX = 130, kButtonWidth = 110;
};

fixtures::UiLayout QuestJournalLayout(bool donePage);
fixtures::UiLayout QuestTimeLayout();
fixtures::UiLayout QuestRecommendLayout();
// Writes Quest_1.ui, Quest_2.ui, Quest_Time.ui and Quest_Time_2.ui.
void WriteQuestJournalLayouts(const std::string& folder);

}  // namespace testsupport
