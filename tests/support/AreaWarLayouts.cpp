/*
 * Builds nine window layouts in memory and writes them as sample files, together with a region
 * file and the solid-colour pictures the layouts refer to. Small helpers make single records, the
 * layout functions push them into a control list, and WriteAreaWarLayouts serialises the results.
 * A control is known by its position in that list, so the order of the push_back calls is part of
 * the format, and spare boxes hold places that have no real control. Layouts and pictures meet
 * through the ids in AreaWarTextureIds, while positions come mostly from AreaWarGeometry. The
 * three writers share no state and each creates its own folder.
 */
#include "support/AreaWarLayouts.h"

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/RegionFileWriter.h"
#include "fixtures/UiLayoutWriter.h"
#include "support/ListedPictures.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using G = AreaWarGeometry;
using Ids = AreaWarTextureIds;

// Sets the absolute position and the offset to the same point, so both readings of a record's
// place agree. The record is taken by value: the caller's own copy stays as it was and the result
// has to be used.
UiRecord AreaWarPlaced(UiRecord r, int x, int y, int w, int h) {
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    r.width = w;
    r.height = h;
    return r;
}

// An empty box record without a picture. It serves as a title area, as a container for child
// records and, at 1 by 1, as a filler that keeps later controls at their index.
UiRecord AreaWarBox(int x, int y, int w, int h) {
    UiRecord r;
    r.type = fixtures::kUiBox;
    return AreaWarPlaced(r, x, y, w, h);
}

// The place and size go in twice: once to build the caption button, and again through
// AreaWarPlaced so that the absolute position, offset and size are certain to agree.
UiRecord AreaWarButton(int x, int y, const std::string& caption) {
    return AreaWarPlaced(
        fixtures::UiCaptionButton(x, y, G::kButtonWidth, G::kButtonHeight, Ids::kButton, caption), x, y,
        G::kButtonWidth, G::kButtonHeight);
}

// Starts as a placed picture with picture id 0 and is then retyped, so what shows comes from the
// four child pictures.
UiRecord AreaWarCheck(int x, int y) {
    UiRecord check = fixtures::UiPlacedPicture(x, y, G::kCheckSize, G::kCheckSize, 0);
    check.type = fixtures::kUiCheckBox;
    // The first three children share the button picture and the last one has the check picture, so
    // a box showing child 3 can be told by colour from one showing any of the others.
    for (int k = 0; k < 4; ++k)
        check.children.push_back(fixtures::UiPictureRecord(0, 0, G::kCheckSize, G::kCheckSize,
                                                           k == 3 ? Ids::kCheck : Ids::kButton));
    return check;
}

// The common start of the panel windows: one background picture that covers the whole window, and
// anchor kind 4. Layouts that need a fixed place set the kind to 0 afterwards and fill in anchorX
// and anchorY.
fixtures::UiLayout AreaWarWindow(int w, int h, int32_t panel) {
    fixtures::UiLayout layout;
    layout.width = w;
    layout.height = h;
    layout.anchorKind = 4;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, w, h, panel));
    return layout;
}

// Five columns: guild, second name, members, value, partner.
UiRecord AreaWarGuildList() {
    // The geometry is passed to the image record and again to AreaWarPlaced, which makes the
    // absolute position and the offset match. The type is changed to a list box only after that.
    UiRecord list =
        AreaWarPlaced(fixtures::UiImageRecord(0, G::kListX, G::kListY, G::kListWidth, G::kListHeight, 0),
                      G::kListX, G::kListY, G::kListWidth, G::kListHeight);
    list.type = fixtures::kUiItemListBox;
    list.rowGap = 2;
    list.topOffset = 0;
    // One flag for each column, so this list must stay as long as the widths below.
    list.columnFlags = {1, 0, 0, 0, 0};
    // The widths add up to 366, which is the list's 380 less the 14 of the scroll bar, so the
    // columns end exactly where the bar begins.
    const int widths[] = {100, 90, 60, 50, 66};
    std::vector<UiRecord> header, columns;
    int x = 0;
    // x is the running left edge: 0, 100, 190, 250, 300. A header button and its column text box
    // get the same x, and the cells start at 18, just below the 18 high head box.
    for (int width : widths) {
        header.push_back(fixtures::UiButtonRecord(0, x, 0, ""));
        columns.push_back(fixtures::UiTextBoxRecord(0, x, 18, width, 16, ""));
        x += width;
    }
    UiRecord selection = AreaWarBox(0, 0, 0, 0);
    // Three pieces side by side in the role of left end, middle and right end, 4, 8 and 4 wide.
    // All use the same picture.
    selection.children = {fixtures::UiImageRecord(0, 0, 0, 4, 16, Ids::kSelection),
                          fixtures::UiImageRecord(0, 0, 0, 8, 16, Ids::kSelection),
                          fixtures::UiImageRecord(0, 0, 0, 4, 16, Ids::kSelection)};
    UiRecord head = AreaWarBox(0, 0, G::kListWidth, 18);
    head.children = header;
    UiRecord cells = AreaWarBox(0, 0, 0, 0);
    cells.children = columns;
    // The children are told apart by position: selection, scroll bar, head, cells. Changing this
    // order changes what each one is taken for.
    list.children = {selection, fixtures::UiScrollBarRecord(0, G::kListWidth - 14, 0, G::kListHeight), head,
                     cells};
    return list;
}

// The loop index is the control index, so each branch states which control it makes. Buttons 2 to
// 5 stand 96 apart, at x 20, 116, 212 and 308; with a width of 80 the last ends at 388, inside the
// 420 wide page. Indices 13 to 15 fall through to the last branch and become 1 by 1 fillers, which
// bring the count to 16.
fixtures::UiLayout ApplicationPageLayout() {
    fixtures::UiLayout layout = AreaWarWindow(G::kWidth, G::kHeight, Ids::kPanel);
    for (int i = 0; i < 16; ++i) {
        UiRecord r;
        if (i == 0)
            r = AreaWarBox(0, 0, G::kWidth, 24);
        else if (i == 1)
            r = fixtures::UiPictureButton(G::kWidth - 22, 4, 16, 16, Ids::kButton);
        else if (i >= 2 && i <= 5)
            r = AreaWarButton(20 + (i - 2) * 96, 30,
                              i == 2   ? "Ranking"
                              : i == 3 ? "Alliance"
                              : i == 4 ? "Areas"
                                       : "Help");
        else if (i == 6)
            r = AreaWarButton(G::kApplyX, G::kApplyY, "Apply");
        else if (i == 7)
            r = AreaWarGuildList();
        else if (i >= 8 && i <= 10)
            r = fixtures::UiPlacedPicture(0, 0, 16, 16, Ids::kCheck);
        else if (i == 11)
            r = AreaWarButton(G::kApplyX + 96, G::kApplyY, "Refresh");
        else if (i == 12)
            r = AreaWarButton(G::kApplyX + 192, G::kApplyY, "Cancel");
        else
            r = AreaWarBox(0, 0, 1, 1);
        layout.controls.push_back(r);
    }
    return layout;
}

// The check boxes are controls 4 to 6, at y 40, 68 and 96. The last one ends at 112, just above
// the OK and Cancel buttons at 116, so a larger gap or another row would run into them.
fixtures::UiLayout AreaSelectLayout() {
    fixtures::UiLayout layout = AreaWarWindow(G::kSelectWidth, G::kSelectHeight, Ids::kSelectPanel);
    layout.controls.push_back(AreaWarBox(0, 0, G::kSelectWidth, 24));
    layout.controls.push_back(fixtures::UiPictureButton(G::kSelectWidth - 22, 4, 16, 16, Ids::kButton));
    layout.controls.push_back(AreaWarButton(G::kOkX, G::kOkY, "OK"));
    layout.controls.push_back(AreaWarButton(G::kOkX + 100, G::kOkY, "Cancel"));
    for (int k = 0; k < 3; ++k)
        layout.controls.push_back(AreaWarCheck(G::kCheckX, G::kCheckY + k * G::kCheckGap));
    return layout;
}

// Picture 0 announces the war's start, the others (drawn in pairs side by side) the other states.
fixtures::UiLayout StateDisplayLayout() {
    // Built without AreaWarWindow, so there is no background picture and the anchor fields keep
    // their defaults.
    fixtures::UiLayout layout;
    layout.width = G::kStateWidth;
    layout.height = G::kStateHeight;
    const int half = G::kStateWidth / 2;
    // Odd pictures take the left half at x 0 and even ones the right half at x 160, which gives
    // the pairs 1 and 2, 3 and 4, 5 and 6, 7 and 8. Picture 0 has to be singled out because it is
    // even but spans the full width.
    for (int i = 0; i < 9; ++i)
        layout.controls.push_back(
            i == 0 ? fixtures::UiPlacedPicture(0, 0, G::kStateWidth, G::kStateHeight, Ids::kWarStarted)
                   : fixtures::UiPlacedPicture(i % 2 == 0 ? half : 0, 0, half, G::kStateHeight,
                                               Ids::kOtherState));
    return layout;
}

// Uses the same check box places as the area selection popup, but there is no Cancel button here,
// so the boxes begin at control 3 instead of 4.
fixtures::UiLayout EntranceLayout() {
    fixtures::UiLayout layout = AreaWarWindow(G::kEntranceWidth, G::kEntranceHeight, Ids::kEntrancePanel);
    layout.controls.push_back(AreaWarBox(0, 0, G::kEntranceWidth, 24));
    layout.controls.push_back(fixtures::UiPictureButton(G::kEntranceWidth - 22, 4, 16, 16, Ids::kButton));
    layout.controls.push_back(AreaWarButton(G::kOkX, G::kOkY, "Enter"));
    for (int k = 0; k < 3; ++k)
        layout.controls.push_back(AreaWarCheck(G::kCheckX, G::kCheckY + k * G::kCheckGap));
    return layout;
}

// Gate g becomes control g + 1, after the title and the close button. The buttons stand at x 10,
// 106, 202 and 298, and the last ends at 378 of 400.
fixtures::UiLayout GateLayout() {
    fixtures::UiLayout layout = AreaWarWindow(G::kGateWidth, G::kGateHeight, Ids::kGatePanel);
    layout.controls.push_back(AreaWarBox(0, 0, G::kGateWidth, 24));
    layout.controls.push_back(fixtures::UiPictureButton(G::kGateWidth - 22, 4, 16, 16, Ids::kButton));
    for (int gate = 1; gate <= 4; ++gate)
        layout.controls.push_back(AreaWarButton(G::GateX(gate), G::kGateY, "Gate " + std::to_string(gate)));
    return layout;
}

// Text records share one height, kTextHeight, so callers choose just the place and the width.
UiRecord AreaWarText(int x, int y, int w) {
    return AreaWarPlaced(fixtures::UiPlacedText(x, y, w, G::kTextHeight), x, y, w, G::kTextHeight);
}

// A title bar that takes presses (a window is dragged by it), in the panel's own picture; a close button
// stands to its right, outside it.
UiRecord AreaWarTitle(int width, int32_t panel) {
    return AreaWarPlaced(fixtures::UiPictureButton(0, 0, width, G::kTitleHeight, panel), 0, 0, width,
                         G::kTitleHeight);
}

// These two stand apart at fixed places, clear of the level-up window at the top left.
fixtures::UiLayout InfoLayout() {
    // The names are pushed in one loop and the points in a second one, so they are not
    // interleaved: row k has its name at control 2 + k and its points at control 5 + k. Row 1, for
    // example, is controls 3 and 6, both at y 74.
    fixtures::UiLayout layout = AreaWarWindow(G::kInfoWidth, G::kInfoHeight, Ids::kInfoPanel);
    layout.anchorKind = 0;
    layout.anchorX = 100;
    layout.anchorY = 230;
    layout.controls.push_back(AreaWarBox(0, 0, G::kInfoWidth, 20));
    layout.controls.push_back(AreaWarText(10, 24, G::kInfoWidth - 20));
    for (int k = 0; k < 3; ++k)
        layout.controls.push_back(
            AreaWarText(G::kInfoNameX, G::kInfoRowY + k * G::kInfoRowGap, G::kInfoNameWidth));
    for (int k = 0; k < 3; ++k)
        layout.controls.push_back(
            AreaWarText(G::kInfoPointsX, G::kInfoRowY + k * G::kInfoRowGap, G::kInfoPointsWidth));
    return layout;
}

// Control 1 is a filler that keeps the three texts at 2 to 4, and the nine row buttons follow as 5
// to 13. The buttons step by 26 from x 10, so the last one spans 218 to 238 in the 256 wide board.
fixtures::UiLayout ScoreLayout() {
    fixtures::UiLayout layout = AreaWarWindow(G::kScoreWidth, G::kScoreHeight, Ids::kScorePanel);
    layout.anchorKind = 0;
    layout.anchorX = 340;
    layout.anchorY = 420;
    layout.controls.push_back(AreaWarTitle(G::kScoreWidth, Ids::kScorePanel));
    layout.controls.push_back(AreaWarBox(0, 0, 1, 1));
    layout.controls.push_back(AreaWarText(G::kOwnedX, G::kScoreTextY, G::kScoreTextWidth));
    layout.controls.push_back(AreaWarText(G::kCounterX, G::kScoreTextY, G::kScoreTextWidth));
    layout.controls.push_back(AreaWarText(G::kCountdownX, G::kScoreTextY, G::kCountdownWidth));
    for (int row = 0; row < 9; ++row)
        layout.controls.push_back(fixtures::UiPictureButton(10 + row * 26, 100, 20, 20, Ids::kScoreRow));
    return layout;
}

fixtures::UiLayout PointsLayout() {
    fixtures::UiLayout layout = AreaWarWindow(G::kPointsWidth, G::kPointsHeight, Ids::kPointsPanel);
    layout.anchorKind = 0;
    layout.anchorX = G::kPointsLeft;
    layout.anchorY = G::kPointsTop;
    // The title bar stops 2 pixels before the close button, at 196 against 198, so a press on the
    // button does not fall on the bar.
    layout.controls.push_back(AreaWarTitle(G::kPointsCloseX - 2, Ids::kPointsPanel));
    layout.controls.push_back(fixtures::UiPictureButton(
        G::kPointsCloseX, G::kPointsCloseY, G::kPointsCloseSize, G::kPointsCloseSize, Ids::kButton));
    layout.controls.push_back(AreaWarButton(G::kRefreshX, G::kRefreshY, "Refresh"));
    // Rows at y 28, 48, 68, 88 and 108 become controls 3 to 7. The last ends at 124, above the
    // refresh button at 136.
    for (int k = 0; k < 5; ++k)
        layout.controls.push_back(
            AreaWarText(G::kPointsTextX, G::kPointsRowY + k * G::kPointsRowGap, G::kPointsTextWidth));
    return layout;
}

// Only the title, the buttons and the map box show: the markers are templates the window copies.
fixtures::UiLayout GuildWarMapLayout() {
    fixtures::UiLayout layout = AreaWarWindow(G::kMapWidth, G::kMapHeight, Ids::kMapPanel);
    layout.anchorKind = 0;
    layout.anchorX = G::kMapLeft;
    layout.anchorY = G::kMapTop;
    layout.controls.push_back(AreaWarTitle(G::kMapWidth - 24, Ids::kMapPanel));
    layout.controls.push_back(fixtures::UiPictureButton(G::kMapWidth - 22, 2, 16, 16, Ids::kButton));
    layout.controls.push_back(AreaWarButton(G::kMapPointsX, G::kMapPointsY, "Points"));
    layout.controls.push_back(AreaWarButton(G::kMapWidth - 10 - G::kButtonWidth, G::kMapPointsY, "Close"));
    // k is the control index, which holds because exactly four controls were pushed before the
    // loop. Templates 8 to 10 are picture buttons and the rest plain pictures.
    for (int k = 4; k <= 14; ++k) {
        UiRecord marker = fixtures::UiPlacedPicture(0, 0, 8, 8, Ids::kCheck);
        if (k >= 8 && k <= 10) marker = fixtures::UiPictureButton(0, 0, 8, 8, Ids::kCheck);
        layout.controls.push_back(marker);
    }
    // The map box must follow the markers as control 15 and the name label as 16. It ends at y
    // 162, clear of the buttons at 168.
    layout.controls.push_back(AreaWarBox(10, 26, G::kMapWidth - 20, 136));
    layout.controls.push_back(AreaWarText(0, 0, 80));
    return layout;
}

}  // namespace

// The folder is created first; one that already exists is no error, but a real failure throws,
// since no error code is passed. File names must stay paired with their layout function, as
// nothing in the layout itself names the window.
void WriteAreaWarLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI/";
    std::filesystem::create_directories(ui);
    WriteSampleFile(ui + "GuildWar_1.ui", fixtures::WriteUiLayout(ApplicationPageLayout()));
    WriteSampleFile(ui + "GuildWar_Select.ui", fixtures::WriteUiLayout(AreaSelectLayout()));
    WriteSampleFile(ui + "UIEffect_3.ui", fixtures::WriteUiLayout(StateDisplayLayout()));
    WriteSampleFile(ui + "GuildWar_Entrance.ui", fixtures::WriteUiLayout(EntranceLayout()));
    WriteSampleFile(ui + "guildwar_entrance_Regen.ui", fixtures::WriteUiLayout(GateLayout()));
    WriteSampleFile(ui + "GuildWar_info.ui", fixtures::WriteUiLayout(InfoLayout()));
    WriteSampleFile(ui + "Score.ui", fixtures::WriteUiLayout(ScoreLayout()));
    WriteSampleFile(ui + "GuildWar_Point.ui", fixtures::WriteUiLayout(PointsLayout()));
    WriteSampleFile(ui + "guildwar_map.ui", fixtures::WriteUiLayout(GuildWarMapLayout()));
}

// The callback ignores the cell position and returns the same area code throughout. The name 4-0
// carries the map tile, and has to agree with the gate position in AreaWarZone, whose x lies in
// tile 4 and z in tile 0.
void WriteAreaWarZone(const std::string& folder) {
    const std::string region = folder + "/world/region";
    std::filesystem::create_directories(region);
    WriteSampleFile(region + "/4-0.rdf", BuildRdf([](int, int) { return uint16_t{AreaWarZone::kAreaCode}; }));
}

void WriteAreaWarTextures(const std::string& folder, fixtures::CitWriter& list) {
    const std::string dir = folder + "/bitmaps/areawar";
    std::filesystem::create_directories(dir);
    list.Folder("areawar");
    // Makes a pixel function that gives one colour at any position. The colour is captured by
    // value, so the inner function stays valid after the outer call returns.
    auto solid = [](uint32_t argb) { return [argb](int, int) { return argb; }; };
    // One row for each id in AreaWarTextureIds; a new id used by a layout needs a row here too.
    // The selection and the score row reuse the check colour, so those three cannot be told apart
    // by pixel colour.
    const struct {
        int32_t id;
        const char* file;
        uint32_t argb;
    } pictures[] = {{Ids::kPanel, "war_panel.gtx", AreaWarColours::kPanel},
                    {Ids::kButton, "war_button.gtx", AreaWarColours::kButton},
                    {Ids::kSelectPanel, "war_select.gtx", AreaWarColours::kSelectPanel},
                    {Ids::kCheck, "war_check.gtx", AreaWarColours::kCheck},
                    {Ids::kWarStarted, "war_started.gtx", AreaWarColours::kWarStarted},
                    {Ids::kOtherState, "war_state.gtx", AreaWarColours::kOtherState},
                    {Ids::kSelection, "war_selection.gtx", AreaWarColours::kCheck},
                    {Ids::kEntrancePanel, "war_entrance.gtx", AreaWarColours::kEntrancePanel},
                    {Ids::kGatePanel, "war_gate.gtx", AreaWarColours::kGatePanel},
                    {Ids::kInfoPanel, "war_info.gtx", AreaWarColours::kInfoPanel},
                    {Ids::kScorePanel, "war_score.gtx", AreaWarColours::kScorePanel},
                    {Ids::kScoreRow, "war_score_row.gtx", AreaWarColours::kCheck},
                    {Ids::kPointsPanel, "war_points.gtx", AreaWarColours::kPointsPanel},
                    {Ids::kMapPanel, "war_map.gtx", AreaWarColours::kMapPanel}};
    for (const auto& p : pictures) WriteListedPicture(list, dir, p.id, p.file, 16, 16, solid(p.argb));
}

}  // namespace testsupport
