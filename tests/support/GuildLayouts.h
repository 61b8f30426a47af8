#pragma once
// The guild windows' layouts as the sample ships them, on the chat windows' pictures: the frameless owner
// (Guild_Mgr_Z.ui, no controls), the second generation's guild manager page and its tabs and notice box,
// and the third generation's member view (Guild_1_1.ui, 69 controls) with its tree panel (control 9) and
// the panel's images: small rank dots 23-32, the marker 37, large rank pictures 38-47 and the empty
// slot 66, in the chat's check colour (ranks) and frame colour (empty).
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct GuildWindowGeometry {
    static constexpr int kWidth = 540, kHeight = 460;
    static constexpr int kPanelX = 10, kPanelY = 50, kPanelWidth = 500, kPanelHeight = 380;
    static constexpr int kRankWidth = 86, kRankHeight = 35;
    // The manager's upper tabs' controls start at 50, the lower tabs' here.
    static constexpr int kLowerTabTop = 220;
};

// The formation page's chart (control 16) and its boxes: pitch 96 x 51, five slots and seven tiers shown.
struct GuildFormationGeometry {
    static constexpr int kChartX = 10, kChartY = 50, kChartWidth = 500, kChartHeight = 360;
    static constexpr int kBoxWidth = 86, kBoxHeight = 35, kMasterHeight = 40, kSlotGap = 10;
    static constexpr int kVerticalWidth = 4, kVerticalHeight = 10, kJointHeight = 6;
};

fixtures::UiLayout GuildOwnerLayout(int controls = 0);
fixtures::UiLayout GuildManagerLayout();
// One of the guild manager's tabs or its notice box: `controls` buttons and text boxes in rows.
fixtures::UiLayout GuildTabLayout(int controls, int editControl = -1, int top = 50);
fixtures::UiLayout GuildMemberViewLayout();
// The master view (Guild_1_2.ui, 84 controls): the member view's panel and labels, the member's row of
// name, permission boxes 34-38, grade boxes 39-43, free slots 49/50 and apply 51 below the tree.
fixtures::UiLayout GuildMasterViewLayout();
// The third generation's help page (Guild_4.ui, 7 controls, name text 2, list 6).
fixtures::UiLayout GuildHelpPageLayout();
// Second generation: the formation page (18 controls), its master (3) and member (4) boxes, the rank
// lists (21, list box 11, check box 20) and the guild paper (4, list box 3).
fixtures::UiLayout GuildFormationLayout();
fixtures::UiLayout GuildFormationBoxLayout(bool master);
fixtures::UiLayout GuildRankListLayout();
fixtures::UiLayout GuildPaperLayout();
// The messages tab's pages (Guild_2_1.ui, 45 controls; Guild_2_2.ui, 42): buttons in rows, with the
// text boxes, lists, combo and edit boxes where the pages keep them.
fixtures::UiLayout GuildMessagePageLayout(bool rankPage);
// The second generation's help page (Guild_Help_Z.ui, `controls` controls, list 3, name text 4).
fixtures::UiLayout GuildHelpLayout(int controls = 7);
// A page of the guild-war NPC dialog: buttons, its item list at `listControl`, text boxes 2 and 9.
fixtures::UiLayout GuildWarNpcPageLayout(int controls, int listControl);
// All of them under folder/bitmaps/interface4/UI/.
void WriteGuildLayouts(const std::string& folder);

}  // namespace testsupport
