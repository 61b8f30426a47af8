#pragma once
// The guild windows' layouts as the sample ships them, on the chat windows' pictures: the frameless owner
// (Guild_Mgr_Z.ui, no controls), the second generation's guild manager page and its tabs and notice box,
// and the third generation's member view (Guild_1_1.ui, 69 controls) with its tree panel (control 9) and
// the panel's images: small rank dots 23-32, the marker 37, large rank pictures 38-47 and the empty
// slot 66, in the chat's check colour (ranks) and frame colour (empty).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/CitWriter.h"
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

// The member menu (07_Guild_User_Tip.ui): chat, remove and grade buttons 0-2 in rows, the name text 4.
struct GuildMemberMenuGeometry {
    static constexpr int kWidth = 110, kHeight = 90, kFirstRow = 24, kRowPitch = 22;
};
// The link view (07_Guild_User_Data.ui): the tree area (control 7) shows ten rows of seven boxes, the
// level markers' column (8) lies left of it, the scroll bar (2) right of it.
struct GuildLinkViewGeometry {
    static constexpr int kWidth = 800, kHeight = 484;
    static constexpr int kColumnX = 8, kColumnWidth = 88;
    static constexpr int kAreaX = 104, kAreaY = 54, kAreaWidth = 664, kAreaHeight = 420;
    static constexpr int32_t kFirstMarkerTexture = 2458;
    // The member view's highlight (its control 67): a frame, open in the middle.
    static constexpr int32_t kHighlightTexture = 0x5310;
    static constexpr int kHighlightWidth = 95, kHighlightHeight = 47;
};

fixtures::UiLayout GuildOwnerLayout(int controls = 0);
fixtures::UiLayout GuildManagerLayout();
// One of the guild manager's tabs or its notice box: `controls` buttons and text boxes in rows.
fixtures::UiLayout GuildTabLayout(int controls, int editControl = -1, int top = 50);
fixtures::UiLayout GuildMemberViewLayout();
// The member search (Guild_Seach.ui, 9 controls): rank and position edit boxes 6 and 7, the range text 8.
fixtures::UiLayout GuildMemberSearchLayout();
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
// Third generation: the tree's master (4 controls) and member (6) boxes, the member menu (5) and the
// link view (9).
fixtures::UiLayout GuildTreeBoxLayout(bool master);
fixtures::UiLayout GuildMemberMenuLayout();
fixtures::UiLayout GuildLinkViewLayout();
// The link view's ten level markers (interface textures 2458-2467) and the highlight frame under
// folder/bitmaps/guild/.
void WriteGuildTextures(const std::string& folder, fixtures::CitWriter& list);
// All of them under folder/bitmaps/interface4/UI/.
void WriteGuildLayouts(const std::string& folder);
// The guild's questions, results and the guild paper's five lines, for the sample's text table.
std::vector<std::pair<int32_t, const char*>> SampleGuildTexts();

}  // namespace testsupport
