#pragma once
// The social windows' layouts as the sample ships them, on the chat windows' pictures: a one-to-one
// conversation (Talk.ui: title, minimise, two closes, partner name box, the line list, message box, a
// spare and the minimised button) and the player finder's pages (Msn_Seach_1.ui friends, 21 controls;
// Msn_Seach_2.ui blocks, 12; Msn_Seach_3.ui search, 21), each a title, buttons in a row, the list box
// with its column headers and the sort buttons over them.
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct TalkGeometry {
    static constexpr int kWidth = 260, kHeight = 220, kRightMargin = 10;
    // Where a conversation stands on the 1024 x 768 client.
    static constexpr int kX = 1024 - kRightMargin - kWidth, kY = (768 - kHeight) / 2;
};

struct FinderGeometry {
    static constexpr int kWidth = 420, kHeight = 300;
    static constexpr int kListX = 10, kListY = 60, kListWidth = 400, kListHeight = 200;
    static int ButtonX(int i) { return 10 + i * 50; }
    static constexpr int kButtonY = 30;
};

fixtures::UiLayout TalkLayout();
fixtures::UiLayout FriendPageLayout();
fixtures::UiLayout BlockPageLayout();
fixtures::UiLayout SearchPageLayout();
// The four under folder/bitmaps/interface4/UI/.
void WriteSocialLayouts(const std::string& folder);

}  // namespace testsupport
