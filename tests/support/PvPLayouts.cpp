/*
 * Builds the layouts, pictures and texts for the player killing lists: an empty container, a tab
 * for kills, a tab for killers and the recharge popup. Small helpers make the parts that both tabs
 * share, so these stand at the same places on either tab. The controls are told apart by their
 * index in the list, which makes the push order part of the contract. WritePvPLayouts saves the
 * layouts, while WritePvPTextures makes the plain coloured pictures that their texture ids refer
 * to.
 */
#include "support/PvPLayouts.h"

#include "fixtures/UiLayoutWriter.h"
#include "platform/win32/Paths.h"
#include "support/ListedPictures.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using G = PvPGeometry;
using Ids = PvPTextureIds;

// A box without a picture of its own. With all sizes 0 it serves as a spare that takes up an index
// and shows nothing.
UiRecord PvPBox(int x, int y, int w, int h) {
    UiRecord r = fixtures::UiPlacedPicture(x, y, w, h, 0);
    r.type = fixtures::kUiBox;
    return r;
}

// Repeats the position in the offset fields after the caption builder has run, so that they hold
// the place passed in here.
UiRecord PvPButton(int x, int y, int w, int h, int32_t texture, const std::string& caption) {
    UiRecord r = fixtures::UiCaptionButton(x, y, w, h, texture, caption);
    r.offsetX = x;
    r.offsetY = y;
    return r;
}

fixtures::UiLayout PvPWindow(int w, int h, int32_t panel) {
    fixtures::UiLayout layout;
    layout.width = w;
    layout.height = h;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, w, h, panel));
    return layout;
}

// The six rows' race and name cells, drawn into by the tab.
void PvPRowCells(std::vector<UiRecord>& controls) {
    // Race and name alternate, two cells a row. On the kill tab the cells begin at index 6, so row
    // 2 has 10 and 11; on the killers' tab they begin at 12 and row 2 has 16 and 17.
    for (int row = 0; row < 6; ++row) {
        controls.push_back(PvPBox(G::kRaceX, G::RowY(row), G::kRaceWidth, G::kRowHeight));
        controls.push_back(PvPBox(G::kNameX, G::RowY(row), G::kNameWidth, G::kRowHeight));
    }
}

UiRecord PvPGauge() {
    return fixtures::UiPlacedPicture(G::kRaceX, G::kGaugeY, G::kGaugeWidth, G::kGaugeHeight, Ids::kGauge);
}

UiRecord PvPScrollBar() {
    // Covers six rows including the gap after each, so it follows the row height and gap by
    // itself. The six is the row count used in the loops as well.
    UiRecord bar = fixtures::UiScrollBarRecord(0, G::kScrollX, G::kRowsY, 6 * (G::kRowHeight + G::kRowGap));
    return bar;
}

UiRecord PvPRefresh() {
    return PvPButton(G::kRefreshX, G::kRefreshY, G::kButtonWidth, G::kButtonHeight, Ids::kButton, "Refresh");
}

UiRecord PvPTabButton(const std::string& caption) {
    return PvPButton(G::kTabButtonX, G::kTabButtonY, G::kTabButtonWidth, G::kTabButtonHeight, Ids::kButton,
                     caption);
}

// This tab's own header, left of the other tab's button.
UiRecord PvPOwnTab() {
    // A plain picture, not a button: the tab that is already showing needs no click target.
    return fixtures::UiPlacedPicture(G::kRaceX, G::kTabButtonY, G::kTabButtonWidth, G::kTabButtonHeight,
                                     Ids::kTab);
}

}  // namespace

// No panel and no controls, only the size, which equals that of the two tabs. The tabs bring their
// own panel.
fixtures::UiLayout PvPContainerLayout() {
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    return layout;
}

// 0 refresh, 1 own tab, 2 spare, 3 the killers' tab, 4 gauge, 5 timer, 6-17 cells, 18 spare, 19 count,
// 20 scroll bar.
fixtures::UiLayout PvPKillTabLayout() {
    fixtures::UiLayout layout = PvPWindow(G::kWidth, G::kHeight, Ids::kPanel);
    std::vector<UiRecord> c = {
        PvPRefresh(),       PvPOwnTab(),
        PvPBox(0, 0, 0, 0), PvPTabButton("Killers"),
        PvPGauge(),         fixtures::UiPlacedText(G::kTimerX, G::kGaugeY - 4, 90, 16)};
    // The cells go in after the first six controls and before the spare, count and scroll bar;
    // moving this call would shift the indices of both groups.
    PvPRowCells(c);
    c.push_back(PvPBox(0, 0, 0, 0));
    c.push_back(PvPBox(G::kRaceX, G::kCountY, 180, 16));
    c.push_back(PvPScrollBar());
    layout.controls = c;
    return layout;
}

// 0 refresh, 1 the kill tab, 2 own tab, 3 spare, 4-9 recall buttons, 10 gauge, 11 timer, 12-23 cells,
// 24 spare, 25 count, 26 scroll bar, 27-32 the second recall buttons (same places).
fixtures::UiLayout PvPKillersTabLayout() {
    fixtures::UiLayout layout = PvPWindow(G::kWidth, G::kHeight, Ids::kPanel);
    // The order of the two tab headers is the reverse of the other tab's relation: here the button
    // to the kills comes first, at index 1, and this tab's own header is at 2.
    std::vector<UiRecord> c = {PvPRefresh(), PvPTabButton("Kills"), PvPOwnTab(), PvPBox(0, 0, 0, 0)};
    for (int row = 0; row < 6; ++row)
        c.push_back(PvPButton(G::kRecallX, G::RowY(row), G::kRecallWidth, G::kRowHeight, Ids::kRecall, "Go"));
    c.push_back(PvPGauge());
    c.push_back(fixtures::UiPlacedText(G::kTimerX, G::kGaugeY - 4, 90, 16));
    PvPRowCells(c);
    c.push_back(PvPBox(0, 0, 0, 0));
    c.push_back(PvPBox(G::kRaceX, G::kCountY, 180, 16));
    c.push_back(PvPScrollBar());
    // The second set lies exactly over the first and differs in its texture. It starts hidden, so
    // the first set at 4 to 9 is what shows until a button's visibility is changed. Row r has its
    // pair at 4 + r and 27 + r.
    for (int row = 0; row < 6; ++row) {
        UiRecord b =
            PvPButton(G::kRecallX, G::RowY(row), G::kRecallWidth, G::kRowHeight, Ids::kRecallB, "Go");
        b.visible = 0;
        c.push_back(b);
    }
    layout.controls = c;
    return layout;
}

// 0 OK, 1 close, 2 the killers' list, 3 and 4 its column headers, 5 title bar.
fixtures::UiLayout PvPRechargeLayout() {
    fixtures::UiLayout layout = PvPWindow(G::kRechargeWidth, G::kRechargeHeight, Ids::kRechargePanel);
    layout.anchorKind = 4;
    UiRecord list = fixtures::UiPlacedPicture(10, 44, 240, 140, 0);
    list.type = fixtures::kUiListBox;
    list.id = 1;
    // The row picture is 228 wide and the scroll bar starts there, which leaves 12 of the list's
    // 240. The two column headers, 80 and 148 wide, add up to the same 228 and end where the bar
    // begins.
    list.children = {fixtures::UiPictureRecord(0, 0, 228, 14, Ids::kTab),
                     fixtures::UiScrollBarRecord(0, 228, 0, 140)};
    layout.controls = {PvPButton(95, 192, G::kButtonWidth, G::kButtonHeight, Ids::kButton, "OK"),
                       PvPButton(G::kRechargeWidth - 20, 4, 16, 16, Ids::kButton, "x"),
                       list,
                       PvPButton(10, 26, 80, 16, Ids::kTab, "Race"),
                       PvPButton(90, 26, 148, 16, Ids::kTab, "Name"),
                       PvPButton(0, 0, G::kRechargeWidth - 24, 22, Ids::kTab, "Recharge")};
    return layout;
}

// Creates the folder before the four files are written into it. The recharge popup is a file of
// its own beside the container and its tabs.
void WritePvPLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    WriteSampleFile(ui + "/KillingList_Mgr.ui", fixtures::WriteUiLayout(PvPContainerLayout()));
    WriteSampleFile(ui + "/KillingList_1.ui", fixtures::WriteUiLayout(PvPKillTabLayout()));
    WriteSampleFile(ui + "/KillingList_2.ui", fixtures::WriteUiLayout(PvPKillersTabLayout()));
    WriteSampleFile(ui + "/KillingList_RC.ui", fixtures::WriteUiLayout(PvPRechargeLayout()));
}

void WritePvPTextures(const std::string& folder, fixtures::CitWriter& list) {
    const std::string dir = folder + "/bitmaps/pvp";
    win32::CreateDirectories(dir);
    // The folder name entered in the list matches the last part of dir, where the picture files
    // go; the two have to be changed together.
    list.Folder("pvp");
    // Fills a whole picture with one colour by ignoring the pixel position. The colour is captured
    // by value in the inner function, while the list is used by reference, so each call adds to
    // the caller's list.
    auto solid = [&](int32_t id, const std::string& file, int w, int h, uint32_t argb) {
        WriteListedPicture(list, dir, id, file, w, h, [argb](int, int) { return argb; });
    };
    // Panels and gauge are made at the size they have in the layouts; buttons and tabs share small
    // pictures of 32 x 16 whatever their size on the window.
    solid(Ids::kPanel, "pvp_panel.gtx", G::kWidth, G::kHeight, PvPColours::kPanel);
    solid(Ids::kButton, "pvp_button.gtx", 32, 16, PvPColours::kButton);
    solid(Ids::kRecall, "pvp_recall.gtx", 32, 16, PvPColours::kRecall);
    solid(Ids::kRecallB, "pvp_recall_b.gtx", 32, 16, PvPColours::kRecallB);
    solid(Ids::kGauge, "pvp_gauge.gtx", G::kGaugeWidth, G::kGaugeHeight, PvPColours::kGauge);
    solid(Ids::kTab, "pvp_tab.gtx", 32, 16, PvPColours::kTab);
    solid(Ids::kRechargePanel, "pvp_recharge.gtx", G::kRechargeWidth, G::kRechargeHeight,
          PvPColours::kRechargePanel);
}

std::vector<std::pair<int32_t, const char*>> SamplePvPTexts() {
    // Pairs of text id and text, not sorted by id: 400021 stands before 401, and 401 before 400. A
    // caller that needs an order has to sort them. The texts are string literals, so the pointers
    // stay valid after the vector is gone.
    return {{6001, "Human"},
            {6002, "Elf"},
            {6003, "Half-elf"},
            {6004, "Dan"},
            {6005, "Shade"},
            {6006, "Giant"},
            {6007, "Beast"},
            {6302, "Recalls fixed"},
            {400021, "Recall to this player."},
            {400022, "Uses one recall."},
            {401, "The recall is recharged."},
            {400, "Recharge the recall for"},
            {405, "gold?"},
            {1400022, "Wait until the item in use is done."},
            {1650, "The player cannot be reached."},
            {1651, "The player is in a closed area."},
            {1652, "No recalls left."},
            {1653, "The recall is not possible now."},
            {1654, "The recall failed."}};
}

}  // namespace testsupport
