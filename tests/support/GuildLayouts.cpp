#include "support/GuildLayouts.h"

#include <filesystem>

#include "support/ChatLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Ids = ChatTextureIds;
using G = GuildWindowGeometry;

UiRecord GuildPlaced(UiRecord r, int x, int y, int w, int h) {
    r.width = r.width2 = w;
    r.height = r.height2 = h;
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    return r;
}

UiRecord GuildButton(int x, int y, int w, int h, const std::string& caption) {
    return fixtures::UiCaptionButton(x, y, w, h, Ids::kButton, caption);
}

UiRecord GuildImage(int x, int y, int w, int h, int32_t texture) {
    return GuildPlaced(fixtures::UiImageRecord(0, x, y, w, h, texture), x, y, w, h);
}

UiRecord GuildEdit(int x, int y, int w, int h) {
    UiRecord input = GuildImage(x, y, w, h, 0);
    input.type = fixtures::kUiEditBox;
    input.children = {fixtures::UiPictureRecord(0, 0, 4, h, Ids::kField),
                      fixtures::UiPictureRecord(4, 0, w - 8, h, Ids::kField),
                      fixtures::UiPictureRecord(w - 4, 0, 4, h, Ids::kField)};
    return input;
}

UiRecord GuildCheck(int x, int y) {
    UiRecord check = GuildImage(x, y, 14, 14, 0);
    check.type = fixtures::kUiCheckBox;
    check.children = {fixtures::UiPictureRecord(0, 0, 14, 14, Ids::kField),
                      fixtures::UiPictureRecord(0, 0, 14, 14, Ids::kCheck)};
    return check;
}

fixtures::UiLayout GuildPanel(int width, int height) {
    fixtures::UiLayout layout;
    layout.width = width;
    layout.height = height;
    layout.background.push_back(fixtures::UiImageRecord(0, 0, 0, width, height, Ids::kPanel));
    return layout;
}

void WriteGuildLayout(const std::string& folder, const char* file, const fixtures::UiLayout& layout) {
    const std::string path = folder + "/bitmaps/interface4/UI/" + file;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteSampleFile(path, fixtures::WriteUiLayout(layout));
}

}  // namespace

fixtures::UiLayout GuildOwnerLayout(int controls) {
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    for (int i = 0; i < controls; ++i) layout.controls.push_back(GuildButton(0, 0, 20, 20, ""));
    return layout;
}

fixtures::UiLayout GuildManagerLayout() {
    fixtures::UiLayout layout = GuildPanel(G::kWidth, G::kHeight);
    std::vector<UiRecord>& c = layout.controls;
    c.push_back(GuildButton(0, 0, G::kWidth - 24, 20, "Guild"));  // 0 title
    c.push_back(GuildButton(G::kWidth - 20, 2, 16, 16, "x"));     // 1 close
    c.push_back(fixtures::UiPlacedText(10, 24, 200, 16));         // 2 guild name
    const char* captions[] = {"Ranks", "List", "Leave", "Name", "Disband", "Help", "War"};
    for (int i = 0; i < 7; ++i) c.push_back(GuildButton(10 + i * 74, G::kHeight - 28, 70, 20, captions[i]));
    return layout;
}

fixtures::UiLayout GuildTabLayout(int controls, int editControl, int top) {
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    for (int i = 0; i < controls; ++i) {
        const int x = 10 + (i % 6) * 86, y = top + (i / 6) * 28;
        if (i == editControl)
            layout.controls.push_back(GuildEdit(x, y, 160, 18));
        else
            layout.controls.push_back(GuildButton(x, y, 80, 20, ""));
    }
    return layout;
}

fixtures::UiLayout GuildMemberViewLayout() {
    fixtures::UiLayout layout = GuildPanel(G::kWidth, G::kHeight);
    // The tree panel's field lies in the background: the tree is drawn over it, before the controls.
    layout.background.push_back(
        GuildImage(G::kPanelX, G::kPanelY, G::kPanelWidth, G::kPanelHeight, Ids::kField));
    std::vector<UiRecord>& c = layout.controls;
    c.push_back(GuildButton(0, 0, G::kWidth - 24, 20, "Guild"));  // 0 title
    c.push_back(GuildButton(G::kWidth - 20, 2, 16, 16, "x"));     // 1 close
    c.push_back(fixtures::UiPlacedText(10, 24, 200, 16));         // 2 guild name
    for (int i = 3; i <= 8; ++i) c.push_back(GuildButton(220 + (i - 3) * 52, 24, 48, 18, ""));
    c.push_back(
        GuildImage(G::kPanelX, G::kPanelY, G::kPanelWidth, G::kPanelHeight, 0));  // 9 the tree's place
    c.push_back(GuildButton(10, G::kHeight - 26, 60, 20, "Master"));              // 10
    for (int i = 11; i <= 14; ++i) c.push_back(GuildButton(80 + (i - 11) * 52, G::kHeight - 26, 48, 20, ""));
    c.push_back(GuildEdit(290, G::kHeight - 26, 100, 18));               // 15
    c.push_back(fixtures::UiPlacedText(400, G::kHeight - 26, 120, 16));  // 16 counts
    c.push_back(fixtures::UiPlacedText(0, 0, 1, 1));                     // 17 list (not built)
    c.push_back(fixtures::UiPlacedText(0, 0, 1, 1));                     // 18
    c.push_back(fixtures::UiPlacedText(0, 0, 1, 1));                     // 19
    for (int i = 20; i <= 22; ++i) c.push_back(GuildButton(0, 0, 1, 1, ""));
    for (int i = 23; i <= 32; ++i) c.push_back(GuildImage(0, 0, 4, 7, Ids::kCheck));  // small ranks
    for (int i = 33; i <= 36; ++i) c.push_back(fixtures::UiPlacedText(0, 0, 1, 1));
    c.push_back(GuildImage(0, 0, 7, 10, Ids::kButtonHover));  // 37 marker
    for (int i = 38; i <= 47; ++i) c.push_back(GuildImage(0, 0, G::kRankWidth, G::kRankHeight, Ids::kCheck));
    for (int slot = 0; slot < 4; ++slot) {  // 48-55 zoom labels, under their slots
        static constexpr int kSlot[4][2] = {{95, 62}, {95, 139}, {24, 249}, {166, 249}};
        for (int line = 0; line < 2; ++line)
            c.push_back(fixtures::UiPlacedText(G::kPanelX + kSlot[slot][0],
                                               G::kPanelY + kSlot[slot][1] + 36 + 14 * line, 90, 14));
    }
    for (int k = 0; k < 10; ++k)
        c.push_back(fixtures::UiPlacedText(G::kPanelX + 260, G::kPanelY + k * 20, 60, 16));
    c.push_back(GuildImage(0, 0, G::kRankWidth, G::kRankHeight, Ids::kFrame));   // 66 empty slot
    c.push_back(GuildImage(0, 0, 1, 1, Ids::kFrame));                            // 67
    c.push_back(GuildButton(G::kWidth - 70, G::kHeight - 26, 60, 20, "Links"));  // 68
    return layout;
}

void WriteGuildLayouts(const std::string& folder) {
    WriteGuildLayout(folder, "Guild_Mgr_Z.ui", GuildOwnerLayout());
    WriteGuildLayout(folder, "Guild_Guild_Z.ui", GuildManagerLayout());
    WriteGuildLayout(folder, "Guild_Guild_Tab1_Z.ui", GuildTabLayout(7));
    WriteGuildLayout(folder, "Guild_Guild_Tab2_Z.ui", GuildTabLayout(6));
    using G = GuildWindowGeometry;
    fixtures::UiLayout grade = GuildTabLayout(15, -1, G::kLowerTabTop);
    for (int i = 5; i <= 9; ++i)
        grade.controls[static_cast<size_t>(i)] = GuildCheck(10 + (i - 5) * 40, G::kLowerTabTop + 100);
    grade.controls[14] = fixtures::UiPlacedText(300, G::kLowerTabTop + 100, 60, 16);
    WriteGuildLayout(folder, "Guild_Guild_Tab3_Z.ui", grade);
    fixtures::UiLayout member = GuildTabLayout(10, 1, G::kLowerTabTop);
    for (int i = 4; i <= 8; ++i)
        member.controls[static_cast<size_t>(i)] = GuildCheck(10 + (i - 4) * 40, G::kLowerTabTop + 100);
    WriteGuildLayout(folder, "Guild_Guild_Tab4_Z.ui", member);
    WriteGuildLayout(folder, "Guild_Messege.ui", GuildTabLayout(3, 2));
    WriteGuildLayout(folder, "Guild_1_1.ui", GuildMemberViewLayout());
}

}  // namespace testsupport
