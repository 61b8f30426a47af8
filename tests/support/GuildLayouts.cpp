/*
 * Builds the guild windows' layouts as records in memory and writes them, with the textures some
 * of them name, under a program folder. Small helpers make the single controls, page builders push
 * those into a layout, and one writer serializes the finished layouts to their file names. A
 * control is known by its position in the controls vector, so the order of the pushes is the real
 * contract, and the numbers beside them are those positions. Some pages are pushed control by
 * control, while others start as a run of plain buttons and then have chosen entries replaced in
 * place, which leaves the remaining numbers alone. Inserting or dropping a push in the middle
 * shifts the number of what follows it.
 */
#include "support/GuildLayouts.h"

#include <filesystem>
#include <vector>

#include "fixtures/TextureWriter.h"
#include "support/ChatLayouts.h"
#include "support/GuildSkillLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Ids = ChatTextureIds;
using G = GuildWindowGeometry;

// A record holds its size and its position twice, and this sets both copies to the same values so
// that they cannot disagree. The record is taken by value, so the caller's own copy stays as it
// was.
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

// Also the base of the composite controls below: they pass texture 0, change the type and hang
// their pictures on as children. With texture 0 and no change of type it marks out a rectangle,
// such as the place of a tree or chart.
UiRecord GuildImage(int x, int y, int w, int h, int32_t texture) {
    return GuildPlaced(fixtures::UiImageRecord(0, x, y, w, h, texture), x, y, w, h);
}

// The frame is cut into a 4-pixel left end, a stretched middle and a 4-pixel right end. For a
// width of 250 the pieces are 4, 242 and 4, so w has to be more than 8 for the middle to have any
// width.
UiRecord GuildEdit(int x, int y, int w, int h) {
    UiRecord input = GuildImage(x, y, w, h, 0);
    input.type = fixtures::kUiEditBox;
    input.children = {fixtures::UiPictureRecord(0, 0, 4, h, Ids::kField),
                      fixtures::UiPictureRecord(4, 0, w - 8, h, Ids::kField),
                      fixtures::UiPictureRecord(w - 4, 0, 4, h, Ids::kField)};
    return input;
}

// The size is fixed at 14 by 14. The field picture comes first and the mark second, both covering
// the whole box, so the two children must keep this order.
UiRecord GuildCheck(int x, int y) {
    UiRecord check = GuildImage(x, y, 14, 14, 0);
    check.type = fixtures::kUiCheckBox;
    check.children = {fixtures::UiPictureRecord(0, 0, 14, 14, Ids::kField),
                      fixtures::UiPictureRecord(0, 0, 14, 14, Ids::kCheck)};
    return check;
}

// The background picture covers the full size and goes into the background vector, not into
// controls, so the first control a caller pushes is still number 0.
fixtures::UiLayout GuildPanel(int width, int height) {
    fixtures::UiLayout layout;
    layout.width = width;
    layout.height = height;
    layout.background.push_back(fixtures::UiImageRecord(0, 0, 0, width, height, Ids::kPanel));
    return layout;
}

// The parent folder is made first because the target may be a fresh, empty program folder; making
// a folder that already exists does no harm, so repeated calls are fine.
void WriteGuildLayout(const std::string& folder, const char* file, const fixtures::UiLayout& layout) {
    const std::string path = folder + "/bitmaps/interface4/UI/" + file;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteSampleFile(path, fixtures::WriteUiLayout(layout));
}

UiRecord GuildBox(int x, int y, int w, int h) {
    UiRecord box = GuildImage(x, y, w, h, 0);
    box.type = fixtures::kUiBox;
    return box;
}

// The row picture is 14 high and runs the full width, so its last 14 pixels lie under the scroll
// bar, which starts at w - 14 and is as tall as the list.
UiRecord GuildList(int x, int y, int w, int h) {
    UiRecord list = GuildImage(x, y, w, h, 0);
    list.type = fixtures::kUiListBox;
    list.children = {GuildImage(0, 0, w, 14, Ids::kField), fixtures::UiScrollBarRecord(0, w - 14, 0, h)};
    return list;
}

// Closed height is 18, and the drop-down list hangs directly below it, 120 high, outside the
// combo's own rectangle. At a width of 120 the field takes x 0 to 99 and the arrow button x 100 to
// 119. The children go in the order field, button, list.
UiRecord GuildCombo(int x, int y, int w) {
    UiRecord combo = GuildImage(x, y, w, 18, 0);
    combo.type = fixtures::kUiComboBox;
    UiRecord list = GuildList(0, 18, w, 120);
    combo.children = {fixtures::UiPlacedPicture(0, 0, w - 20, 18, Ids::kField),
                      fixtures::UiPictureButton(w - 20, 0, 20, 18, Ids::kButton), list};
    return combo;
}

// Columns share the width by whole-number division, so a remainder stays unused at the right: 500
// over 7 gives 71 each, 497 in total. The column count must not be 0, since it is the divisor. The
// cells start at y 18, just under the 18-pixel header.
UiRecord GuildItemList(int x, int y, int w, int h, int columns) {
    UiRecord list = GuildImage(x, y, w, h, 0);
    list.type = fixtures::kUiItemListBox;
    list.rowGap = 2;
    list.topOffset = 0;
    std::vector<UiRecord> header, cells;
    for (int i = 0; i < columns; ++i) {
        // One flag per column, pushed in the same pass as the header button and the cell, keeps
        // the three lists equally long.
        list.columnFlags.push_back(0);
        header.push_back(fixtures::UiButtonRecord(0, i * (w / columns), 0, ""));
        cells.push_back(fixtures::UiTextBoxRecord(0, i * (w / columns), 18, w / columns, 16, ""));
    }
    UiRecord selection = GuildBox(0, 0, 0, 0);
    selection.children = {GuildImage(0, 0, 4, 16, Ids::kCheck), GuildImage(0, 0, 8, 16, Ids::kCheck),
                          GuildImage(0, 0, 4, 16, Ids::kCheck)};
    UiRecord head = GuildBox(0, 0, w, 18);
    head.children = header;
    UiRecord column = GuildBox(0, 0, 0, 0);
    column.children = cells;
    // Parts are told apart by position here too: selection frame, scroll bar, header box, then the
    // box with one row's cells. The selection and cell boxes have size 0 and serve to hold their
    // children.
    list.children = {selection, fixtures::UiScrollBarRecord(0, w - 14, 0, h), head, column};
    return list;
}

// Buttons in a grid below the header rows; the page's other kinds replace them where it keeps them.
fixtures::UiLayout GuildGridLayout(int controls) {
    fixtures::UiLayout layout = GuildPanel(G::kWidth, G::kHeight);
    std::vector<UiRecord>& c = layout.controls;
    for (int i = 0; i < controls; ++i) {
        if (i == 0) {
            c.push_back(GuildButton(0, 0, G::kWidth - 24, 20, "Guild"));
        } else if (i == 1) {
            c.push_back(GuildButton(G::kWidth - 20, 2, 16, 16, "x"));
        } else {
            // Eight buttons to a row, 64 apart across and 22 down, counted from control 2. Control
            // 10 therefore starts the second row at (10, 48), and control 44 lands at (138, 136),
            // ending at y 154, just above the lists that the message pages put at y 160.
            const int x = 10 + ((i - 2) % 8) * 64, y = 26 + ((i - 2) / 8) * 22;
            c.push_back(GuildButton(x, y, 60, 18, ""));
        }
    }
    return layout;
}

}  // namespace

// Two pages share one recipe but not their numbering: the rank page has 42 controls, the other 45,
// and the same kind of control sits at different numbers. The grid is built at its final size
// first, because the lines below assign to existing entries and never add any.
fixtures::UiLayout GuildMessagePageLayout(bool rankPage) {
    fixtures::UiLayout layout = GuildGridLayout(rankPage ? 42 : 45);
    std::vector<UiRecord>& c = layout.controls;
    // Swaps a grid button for a text while keeping the button's place, which is read from the old
    // record before it is overwritten.
    const auto text = [&](int i) {
        c[static_cast<size_t>(i)] = fixtures::UiPlacedText(c[i].absX, c[i].absY, 60, 16);
    };
    // The parity of the control number picks the column: even numbers go to x 10, odd ones to x
    // 270. So 34 and 35 share the row at y 300 on the first page, while on the rank page 33 is the
    // right field and 34 the left one.
    const auto edit = [&](int i, int y) {
        c[static_cast<size_t>(i)] = GuildEdit(10 + (i % 2) * 260, y, 250, 18);
    };
    if (!rankPage) {
        for (int i : {2, 10, 33, 39, 40, 41, 42, 43}) text(i);
        c[11] = GuildList(10, 160, 250, 100);
        c[27] = GuildList(270, 160, 250, 100);
        c[16] = GuildCombo(10, 270, 120);
        edit(34, 300);
        edit(35, 300);
        edit(36, 330);
        edit(37, 330);
        edit(38, 360);
    } else {
        for (int i : {2, 11, 32, 37, 41}) text(i);
        c[12] = GuildList(10, 160, 250, 100);
        c[26] = GuildList(270, 160, 250, 100);
        c[15] = GuildCombo(10, 270, 120);
        edit(33, 300);
        edit(34, 300);
        edit(35, 330);
        edit(36, 330);
        edit(38, 360);
        edit(39, 360);
        edit(40, 390);
    }
    return layout;
}

// The two replacements are guarded by the count, so a short page with three controls or fewer
// stays a plain grid instead of being indexed past its end.
fixtures::UiLayout GuildHelpLayout(int controls) {
    fixtures::UiLayout layout = GuildGridLayout(controls);
    if (controls > 3) layout.controls[3] = GuildList(10, 80, 500, 300);
    if (controls > 4) layout.controls[4] = fixtures::UiPlacedText(10, 400, 200, 16);
    return layout;
}

// Needs at least three controls and a listControl below the count, as both entries are assigned
// without a check. The page's list is the one item list here, with seven columns.
fixtures::UiLayout GuildWarNpcPageLayout(int controls, int listControl) {
    fixtures::UiLayout layout = GuildGridLayout(controls);
    layout.controls[2] = fixtures::UiPlacedText(10, G::kHeight - 30, 160, 16);
    // Control 9 becomes a text when the page has one and it is not the list itself. With (11, 10)
    // it is a text and 10 the list; with (11, 9) it is skipped and becomes the list; with (7, 6)
    // there is no control 9.
    if (controls > 9 && listControl != 9)
        layout.controls[9] = fixtures::UiPlacedText(200, G::kHeight - 30, 160, 16);
    layout.controls[static_cast<size_t>(listControl)] = GuildItemList(10, 200, 500, 220, 7);
    return layout;
}

// There is no background, and the buttons lie on top of each other at (0, 0): this layout supplies
// a size and a number of controls, not a readable arrangement.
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
    // Controls 3 to 9, 70 wide and 74 apart, so the last runs from x 454 to 524. The loop bound
    // must match the number of captions.
    for (int i = 0; i < 7; ++i) c.push_back(GuildButton(10 + i * 74, G::kHeight - 28, 70, 20, captions[i]));
    return layout;
}

// Starts from nine tab controls with 6 already an edit field, then turns 7 into a second edit and
// 8 into a text on the same line at y 120.
fixtures::UiLayout GuildMemberSearchLayout() {
    fixtures::UiLayout layout = GuildTabLayout(9, 6);
    layout.controls[7] = GuildEdit(10, 120, 60, 18);
    layout.controls[8] = fixtures::UiPlacedText(80, 120, 80, 16);
    return layout;
}

// Six controls to a row, 86 apart across and 28 down from top, without a background. Control 7 is
// thus the second in the second row, at x 96 and top + 28. An editControl of -1 matches no index
// and leaves plain buttons throughout.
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
    // Same rectangle as the field picture added to the background above, but with texture 0: this
    // control gives the tree's bounds and the background gives its look. Change both together.
    c.push_back(
        GuildImage(G::kPanelX, G::kPanelY, G::kPanelWidth, G::kPanelHeight, 0));  // 9 the tree's place
    c.push_back(GuildButton(10, G::kHeight - 26, 60, 20, "Master"));              // 10
    // Controls 11 to 14 stand 52 pixels apart; 13 is the check box, so its x is written out as the
    // third step, 80 + 2 * 52 = 184.
    for (int i = 11; i <= 14; ++i)
        c.push_back(i == 13 ? GuildCheck(80 + 2 * 52, G::kHeight - 24)
                            : GuildButton(80 + (i - 11) * 52, G::kHeight - 26, 48, 20, ""));
    c.push_back(GuildEdit(290, G::kHeight - 26, 100, 18));                        // 15
    c.push_back(fixtures::UiPlacedText(400, G::kHeight - 26, 120, 16));           // 16 counts
    // Shares the tree panel's top left corner and height but is 200 wide, so the list and the
    // tree's place overlap. It carries the list type without row or scroll bar children.
    UiRecord list = GuildImage(G::kPanelX, G::kPanelY, 200, G::kPanelHeight, 0);  // 17 member list
    list.type = fixtures::kUiListBox;
    c.push_back(list);
    // One-pixel texts and buttons hold the numbers this page gives no real place to, so that the
    // controls after them keep theirs.
    c.push_back(fixtures::UiPlacedText(0, 0, 1, 1));  // 18
    c.push_back(fixtures::UiPlacedText(0, 0, 1, 1));  // 19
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
    // Controls 56 to 65: a column of ten texts 260 pixels into the panel, one every 20 pixels.
    for (int k = 0; k < 10; ++k)
        c.push_back(fixtures::UiPlacedText(G::kPanelX + 260, G::kPanelY + k * 20, 60, 16));
    c.push_back(GuildImage(0, 0, G::kRankWidth, G::kRankHeight, Ids::kFrame));  // 66 empty slot
    // Size and texture id come from the same constants that WriteGuildTextures uses to make the
    // picture, so control and image stay the same size.
    c.push_back(GuildImage(0, 0, GuildLinkViewGeometry::kHighlightWidth,
                           GuildLinkViewGeometry::kHighlightHeight,
                           GuildLinkViewGeometry::kHighlightTexture));  // 67 the link view's highlight
    c.push_back(GuildButton(G::kWidth - 70, G::kHeight - 26, 60, 20, "Links"));  // 68
    return layout;
}

fixtures::UiLayout GuildFormationLayout() {
    using F = GuildFormationGeometry;
    fixtures::UiLayout layout = GuildPanel(G::kWidth, G::kHeight);
    std::vector<UiRecord>& c = layout.controls;
    c.push_back(GuildButton(0, 0, G::kWidth - 24, 20, "Formation"));  // 0 title
    c.push_back(GuildButton(G::kWidth - 20, 2, 16, 16, "x"));         // 1 close
    c.push_back(fixtures::UiPlacedText(10, 24, 200, 16));             // 2 guild name
    const char* captions[] = {"List", "Manage", "Redraw", "Reload", "Find", "Join", "Leave", "Remove"};
    for (int i = 0; i < 8; ++i)  // 3-10
        c.push_back(GuildButton(10 + i * 62, G::kHeight - 28, 58, 20, captions[i]));
    // Controls 11 and 12 are the chart's scroll bars, each 2 pixels clear of it: the first at its
    // right edge over the full chart height, the second under its lower left corner with a height
    // of 14.
    c.push_back(fixtures::UiScrollBarRecord(0, F::kChartX + F::kChartWidth + 2, F::kChartY, F::kChartHeight));
    c.push_back(fixtures::UiScrollBarRecord(0, F::kChartX, F::kChartY + F::kChartHeight + 2, 14));
    // Controls 13 to 15 are line pieces with a size but no place of their own, as they sit at (0,
    // 0). The second is as wide as a box, the gap and one line's thickness together.
    c.push_back(GuildImage(0, 0, F::kVerticalWidth, F::kVerticalHeight, Ids::kFrame));              // 13
    c.push_back(GuildImage(0, 0, F::kVerticalWidth + F::kBoxWidth + F::kSlotGap, 4, Ids::kFrame));  // 14
    c.push_back(GuildImage(0, 0, 8, F::kJointHeight, Ids::kFrame));                                 // 15
    c.push_back(GuildImage(F::kChartX, F::kChartY, F::kChartWidth, F::kChartHeight, 0));            // 16
    c.push_back(GuildButton(G::kWidth - 70, 24, 60, 18, "Help"));                                   // 17
    return layout;
}

// The member box starts with a frame picture that the master box lacks, so the two texts are
// controls 1 and 2 for a member but 0 and 1 for the master. The last control differs in kind as
// well: a button for a member, a 4-pixel bar for the master.
fixtures::UiLayout GuildFormationBoxLayout(bool master) {
    using F = GuildFormationGeometry;
    const int height = master ? F::kMasterHeight : F::kBoxHeight;
    fixtures::UiLayout layout = GuildPanel(F::kBoxWidth, height);
    if (!master) layout.controls.push_back(GuildImage(0, 0, F::kBoxWidth, height, Ids::kCheck));  // frame
    // Texts stop 16 pixels short of the right edge, which leaves room for the 12-pixel button that
    // starts 14 pixels from it.
    layout.controls.push_back(fixtures::UiPlacedText(2, 2, F::kBoxWidth - 16, 14));
    layout.controls.push_back(fixtures::UiPlacedText(2, 18, F::kBoxWidth - 16, 14));
    if (master)
        layout.controls.push_back(GuildImage(0, 0, F::kBoxWidth, 4, Ids::kFrame));
    else
        layout.controls.push_back(GuildButton(F::kBoxWidth - 14, 2, 12, 12, ""));  // look-up
    return layout;
}

// One layout serves two file names, GuildMember_Z.ui and GuildMember_2_Z.ui, so a change here
// reaches both windows.
fixtures::UiLayout GuildRankListLayout() {
    fixtures::UiLayout layout = GuildPanel(G::kWidth, G::kHeight);
    std::vector<UiRecord>& c = layout.controls;
    c.push_back(GuildButton(0, 0, G::kWidth - 24, 20, "Members"));  // 0 title
    c.push_back(GuildButton(G::kWidth - 20, 2, 16, 16, "x"));       // 1 close
    c.push_back(fixtures::UiPlacedText(10, 24, 200, 16));           // 2 guild name
    const char* captions[] = {"Ranks", "Manage", "Whisper", "Party", "Refresh", "Up", "Down"};
    for (int i = 0; i < 7; ++i)  // 3-9
        c.push_back(GuildButton(10 + i * 66, G::kHeight - 28, 62, 20, captions[i]));
    c.push_back(fixtures::UiPlacedText(300, 24, 120, 16));  // 10 counts
    UiRecord list = GuildImage(10, 66, 500, 340, 0);        // 11
    list.type = fixtures::kUiListBox;
    c.push_back(list);
    c.push_back(GuildButton(G::kWidth - 70, 24, 60, 18, "Help"));  // 12
    const int widths[5] = {140, 100, 60, 60, 100};
    // x moves on by the current column's width before i is raised; the other way round it would
    // add the next width and read past the array at the end. The headers start at 10, 150, 250,
    // 310 and 370 and end at 470.
    for (int i = 0, x = 10; i < 5; x += widths[i], ++i)  // 13-17 column headers
        c.push_back(GuildButton(x, 46, widths[i], 18, ""));
    c.push_back(GuildButton(10, G::kHeight - 52, 62, 20, "Expel"));  // 18
    c.push_back(GuildButton(76, G::kHeight - 52, 62, 20, "Other"));  // 19
    c.push_back(GuildCheck(150, G::kHeight - 50));                   // 20
    return layout;
}

fixtures::UiLayout GuildPaperLayout() {
    fixtures::UiLayout layout = GuildPanel(300, 200);
    std::vector<UiRecord>& c = layout.controls;
    c.push_back(GuildButton(0, 0, 276, 20, "Guild"));  // 0 title
    c.push_back(GuildButton(280, 2, 16, 16, "x"));     // 1
    c.push_back(GuildButton(120, 172, 60, 20, "OK"));  // 2
    UiRecord list = GuildImage(10, 26, 280, 140, 0);   // 3
    list.type = fixtures::kUiListBox;
    c.push_back(list);
    return layout;
}

// Unlike the formation boxes, both variants have the same height. The master box leaves out the
// frame and the remove button, so its chat button is control 2 and its bar 3, against 3 and 5 in a
// member box.
fixtures::UiLayout GuildTreeBoxLayout(bool master) {
    using F = GuildFormationGeometry;
    fixtures::UiLayout layout = GuildPanel(F::kBoxWidth, F::kBoxHeight);
    std::vector<UiRecord>& c = layout.controls;
    if (!master) c.push_back(GuildImage(0, 0, F::kBoxWidth, F::kBoxHeight, Ids::kCheck));  // frame
    // A margin of 30 pixels leaves room for two 12-pixel buttons, starting 28 and 14 pixels from
    // the right edge.
    c.push_back(fixtures::UiPlacedText(2, 2, F::kBoxWidth - 30, 14));
    c.push_back(fixtures::UiPlacedText(2, 18, F::kBoxWidth - 30, 14));
    c.push_back(GuildButton(F::kBoxWidth - 28, 2, 12, 12, ""));               // chat
    if (!master) c.push_back(GuildButton(F::kBoxWidth - 14, 2, 12, 12, ""));  // remove
    c.push_back(GuildImage(0, 0, F::kBoxWidth, 4, Ids::kFrame));
    return layout;
}

fixtures::UiLayout GuildMemberMenuLayout() {
    using M = GuildMemberMenuGeometry;
    fixtures::UiLayout layout = GuildPanel(M::kWidth, M::kHeight);
    std::vector<UiRecord>& c = layout.controls;
    const char* captions[] = {"Chat", "Remove", "Grade"};
    for (int i = 0; i < 3; ++i)
        c.push_back(GuildButton(4, M::kFirstRow + i * M::kRowPitch, M::kWidth - 8, 18, captions[i]));
    c.push_back(GuildImage(0, 0, M::kWidth, 2, Ids::kFrame));      // 3
    // Numbered last although it stands near the top at y 4: the three buttons must keep numbers 0
    // to 2.
    c.push_back(fixtures::UiPlacedText(4, 4, M::kWidth - 8, 16));  // 4 the member's name
    return layout;
}

fixtures::UiLayout GuildLinkViewLayout() {
    using L = GuildLinkViewGeometry;
    fixtures::UiLayout layout = GuildPanel(L::kWidth, L::kHeight);
    layout.background.push_back(GuildImage(L::kAreaX, L::kAreaY, L::kAreaWidth, L::kAreaHeight, Ids::kField));
    std::vector<UiRecord>& c = layout.controls;
    c.push_back(GuildButton(0, 0, L::kWidth - 24, 20, "Guild tree"));  // 0 title
    c.push_back(GuildButton(L::kWidth - 20, 2, 16, 16, "x"));          // 1 close
    c.push_back(
        fixtures::UiScrollBarRecord(0, L::kAreaX + L::kAreaWidth + 2, L::kAreaY, L::kAreaHeight));  // 2
    // Numbers do not run from left to right on this line. Counted from the area's left edge, the
    // edit (4) covers 0 to 200, Find (3) 210 to 270, Me (6) 280 to 340 and the text (5) 350 to
    // 450.
    c.push_back(GuildButton(L::kAreaX + 210, 26, 60, 18, "Find"));                                  // 3
    c.push_back(GuildEdit(L::kAreaX, 26, 200, 18));                                                 // 4
    c.push_back(fixtures::UiPlacedText(L::kAreaX + 350, 26, 100, 16));                              // 5
    c.push_back(GuildButton(L::kAreaX + 280, 26, 60, 18, "Me"));                                    // 6
    c.push_back(GuildImage(L::kAreaX, L::kAreaY, L::kAreaWidth, L::kAreaHeight, 0));      // 7 tree area
    c.push_back(GuildImage(L::kColumnX, L::kAreaY, L::kColumnWidth, L::kAreaHeight, 0));  // 8 markers
    return layout;
}

// Adds entries to the caller's list and writes the matching picture files. An id in the list and
// the file on disk must go together, so both are done side by side for each picture.
void WriteGuildTextures(const std::string& folder, fixtures::CitWriter& list) {
    std::filesystem::create_directories(folder + "/bitmaps/guild");
    list.Folder("guild");
    for (int level = 0; level < 10; ++level) {
        // The level markers: a bar that shortens with the level, so each reads apart in a picture.
        const int width = 80 - level * 6, height = 30;
        std::vector<uint32_t> pixels(static_cast<size_t>(width * height), ChatColours::kFrame);
        const std::string file = "guild_level" + std::to_string(level + 1) + ".gtx";
        list.Texture(static_cast<uint32_t>(GuildLinkViewGeometry::kFirstMarkerTexture + level), file);
        WriteSampleFile(folder + "/bitmaps/guild/" + file,
                        fixtures::GtxFromTga(fixtures::Tga32(width, height, pixels)));
    }
    using L = GuildLinkViewGeometry;
    // Pixels start at 0 and a border 3 pixels thick is coloured in, stored row by row, so the
    // picture is a hollow frame.
    std::vector<uint32_t> frame(static_cast<size_t>(L::kHighlightWidth * L::kHighlightHeight), 0);
    for (int y = 0; y < L::kHighlightHeight; ++y)
        for (int x = 0; x < L::kHighlightWidth; ++x)
            if (x < 3 || y < 3 || x >= L::kHighlightWidth - 3 || y >= L::kHighlightHeight - 3)
                frame[static_cast<size_t>(y * L::kHighlightWidth + x)] = ChatColours::kButtonHover;
    list.Texture(static_cast<uint32_t>(L::kHighlightTexture), "guild_highlight.gtx");
    WriteSampleFile(folder + "/bitmaps/guild/guild_highlight.gtx",
                    fixtures::GtxFromTga(fixtures::Tga32(L::kHighlightWidth, L::kHighlightHeight, frame)));
    WriteGuildSkillTextures(folder, list);
}

fixtures::UiLayout GuildMasterViewLayout() {
    fixtures::UiLayout layout = GuildPanel(G::kWidth, G::kHeight);
    layout.background.push_back(
        GuildImage(G::kPanelX, G::kPanelY, G::kPanelWidth, G::kPanelHeight, Ids::kField));
    std::vector<UiRecord>& c = layout.controls;
    // Pads with one-pixel texts until upTo is the last number in use, so the next push becomes
    // upTo + 1. After control 13, spare(15) adds 14 and 15 and the next button is 16. If that many
    // controls exist already, it adds nothing.
    const auto spare = [&](int upTo) {
        while (static_cast<int>(c.size()) <= upTo) c.push_back(fixtures::UiPlacedText(0, 0, 1, 1));
    };
    c.push_back(GuildButton(0, 0, G::kWidth - 24, 20, "Guild"));  // 0 title
    c.push_back(GuildButton(G::kWidth - 20, 2, 16, 16, "x"));     // 1 close
    c.push_back(fixtures::UiPlacedText(10, 24, 200, 16));         // 2 guild name
    for (int i = 3; i <= 8; ++i) c.push_back(GuildButton(220 + (i - 3) * 52, 24, 48, 18, ""));
    c.push_back(GuildImage(G::kPanelX, G::kPanelY, G::kPanelWidth, G::kPanelHeight, 0));  // 9
    c.push_back(GuildButton(10, G::kHeight - 26, 60, 20, "Members"));                     // 10
    c.push_back(GuildButton(80, G::kHeight - 26, 48, 20, "Find"));                        // 11
    c.push_back(GuildEdit(132, G::kHeight - 26, 100, 18));                                // 12
    c.push_back(fixtures::UiPlacedText(400, G::kHeight - 26, 120, 16));                   // 13 counts
    spare(15);
    c.push_back(GuildButton(240, G::kHeight - 26, 48, 20, "Me"));  // 16
    c.push_back(GuildButton(0, 0, 1, 1, ""));                      // 17
    c.push_back(GuildButton(0, 0, 1, 1, ""));                      // 18
    spare(32);
    // The member's row below the tree: name, five permissions, five grades, free slots, apply.
    const int row = G::kPanelY + G::kPanelHeight - 58;
    c.push_back(fixtures::UiPlacedText(20, row, 96, 16));  // 33
    // Controls 34 to 38 are the permissions and 39 to 43 the grades, 20 pixels apart. The first
    // group ends at x 214, just before the second begins at 220.
    for (int i = 0; i < 5; ++i) c.push_back(GuildCheck(120 + i * 20, row));
    for (int i = 0; i < 5; ++i) c.push_back(GuildCheck(220 + i * 20, row));
    spare(48);
    c.push_back(fixtures::UiPlacedText(120, row + 24, 40, 16));  // 49
    c.push_back(fixtures::UiPlacedText(170, row + 24, 40, 16));  // 50
    c.push_back(GuildButton(220, row + 22, 60, 20, "Apply"));    // 51
    spare(62);
    for (int slot = 0; slot < 4; ++slot) {  // 63-70 zoom labels, under their slots
        static constexpr int kSlot[4][2] = {{95, 62}, {95, 139}, {24, 249}, {166, 249}};
        for (int line = 0; line < 2; ++line)
            c.push_back(fixtures::UiPlacedText(G::kPanelX + kSlot[slot][0],
                                               G::kPanelY + kSlot[slot][1] + 36 + 14 * line, 90, 14));
    }
    for (int k = 0; k < 10; ++k)  // 71-80
        c.push_back(fixtures::UiPlacedText(G::kPanelX + 260, G::kPanelY + k * 20, 60, 16));
    c.push_back(GuildImage(0, 0, 1, 1, Ids::kFrame));                            // 81
    c.push_back(GuildImage(0, 0, 1, 1, Ids::kFrame));                            // 82
    c.push_back(GuildButton(G::kWidth - 70, G::kHeight - 26, 60, 20, "Links"));  // 83
    return layout;
}

fixtures::UiLayout GuildHelpPageLayout() {
    fixtures::UiLayout layout = GuildPanel(G::kWidth, G::kHeight);
    std::vector<UiRecord>& c = layout.controls;
    c.push_back(GuildButton(0, 0, G::kWidth - 24, 20, "Guild"));  // 0 title
    c.push_back(GuildButton(G::kWidth - 20, 2, 16, 16, "x"));     // 1 close
    c.push_back(fixtures::UiPlacedText(10, 24, 200, 16));         // 2 guild name
    const char* captions[] = {"Members", "Messages", "Skills"};
    for (int i = 0; i < 3; ++i) c.push_back(GuildButton(220 + i * 72, 24, 68, 18, captions[i]));
    // Uses the full list helper, so this one has its row picture and scroll bar; it spans y 50 to
    // 430.
    c.push_back(GuildList(10, 50, 500, 380));  // 6
    return layout;
}

// Each call makes its layout afresh, and the result depends on nothing but the folder, so the
// order of the calls does not matter.
void WriteGuildLayouts(const std::string& folder) {
    WriteGuildLayout(folder, "Guild_Mgr_Z.ui", GuildOwnerLayout());
    WriteGuildLayout(folder, "Guild_Guild_Z.ui", GuildManagerLayout());
    WriteGuildLayout(folder, "Guild_Guild_Tab1_Z.ui", GuildTabLayout(7));
    WriteGuildLayout(folder, "Guild_Guild_Tab2_Z.ui", GuildTabLayout(6));
    using G = GuildWindowGeometry;
    // Fifteen tab controls fill three rows, the last ending 76 pixels below the top, so the check
    // boxes placed at 100 lie clear of them. Controls 5 to 9 become the boxes, at x 10 to 170 in
    // steps of 40.
    fixtures::UiLayout grade = GuildTabLayout(15, -1, G::kLowerTabTop);
    for (int i = 5; i <= 9; ++i)
        grade.controls[static_cast<size_t>(i)] = GuildCheck(10 + (i - 5) * 40, G::kLowerTabTop + 100);
    grade.controls[14] = fixtures::UiPlacedText(300, G::kLowerTabTop + 100, 60, 16);
    WriteGuildLayout(folder, "Guild_Guild_Tab3_Z.ui", grade);
    // Same line of five check boxes as on the tab before, but here they are controls 4 to 8, and
    // control 1 is the edit field.
    fixtures::UiLayout member = GuildTabLayout(10, 1, G::kLowerTabTop);
    for (int i = 4; i <= 8; ++i)
        member.controls[static_cast<size_t>(i)] = GuildCheck(10 + (i - 4) * 40, G::kLowerTabTop + 100);
    WriteGuildLayout(folder, "Guild_Guild_Tab4_Z.ui", member);
    WriteGuildLayout(folder, "Guild_Messege.ui", GuildTabLayout(3, 2));
    WriteGuildLayout(folder, "Guild_1_1.ui", GuildMemberViewLayout());
    WriteGuildLayout(folder, "Guild_1_2.ui", GuildMasterViewLayout());
    WriteGuildLayout(folder, "Guild_4.ui", GuildHelpPageLayout());
    WriteGuildLayout(folder, "GuildFormation_Z.ui", GuildFormationLayout());
    WriteGuildLayout(folder, "GuildMaster.ui", GuildFormationBoxLayout(true));
    WriteGuildLayout(folder, "GuildUser.ui", GuildFormationBoxLayout(false));
    WriteGuildLayout(folder, "GuildMaster_1.ui", GuildTreeBoxLayout(true));
    WriteGuildLayout(folder, "GuildUser_1.ui", GuildTreeBoxLayout(false));
    WriteGuildLayout(folder, "07_Guild_User_Tip.ui", GuildMemberMenuLayout());
    WriteGuildLayout(folder, "07_Guild_User_Data.ui", GuildLinkViewLayout());
    WriteGuildLayout(folder, "GuildMember_Z.ui", GuildRankListLayout());
    WriteGuildLayout(folder, "GuildMember_2_Z.ui", GuildRankListLayout());
    WriteGuildLayout(folder, "Guild_Paper.ui", GuildPaperLayout());
    WriteGuildLayout(folder, "Guild_2_1.ui", GuildMessagePageLayout(false));
    WriteGuildLayout(folder, "Guild_2_2.ui", GuildMessagePageLayout(true));
    WriteGuildLayout(folder, "Guild_Help_Z.ui", GuildHelpLayout());
    WriteGuildLayout(folder, "Guild_Npc_War_1.ui", GuildWarNpcPageLayout(11, 9));
    WriteGuildLayout(folder, "Guild_Npc_War_2.ui", GuildWarNpcPageLayout(11, 10));
    WriteGuildLayout(folder, "Guild_Npc_War_3.ui", GuildWarNpcPageLayout(7, 6));
    WriteGuildLayout(folder, "Guild_Npc_War_4.ui", GuildWarNpcPageLayout(19, 6));
    WriteGuildLayout(folder, "Guild_Npc_War_5.ui", GuildWarNpcPageLayout(7, 6));
    WriteGuildLayout(folder, "Guild_Seach.ui", GuildMemberSearchLayout());
}

// Pairs a text id with its string. Texts that begin with a space are the tail of a sentence, meant
// to follow a name. The pointers refer to string literals, so they stay valid after the vector is
// gone.
std::vector<std::pair<int32_t, const char*>> SampleGuildTexts() {
    return {
        {7501, "That player is not nearby."},
        {7504, " asks to join your guild."},
        {7505, "Do you accept?"},
        {7713, "The guild master stays at the root of the tree."},
        {7714, "That member already has a place in the tree."},
        {7741, "The member's grade was changed."},
        {7743, "Remove this member from the guild?"},
        {9100, "Welcome to the guild."},
        {9101, "Guild chat: press Enter and choose Guild."},
        {9102, "The guild window opens with G."},
        {9103, "Share the warehouse fairly."},
        {9104, "Fight beside your guild in the wars."},
        {61019, "The invitation was declined."},
        {61020, " invites you to join the guild."},
        {61021, "Only the guild master may do that."},
    };
}

}  // namespace testsupport
