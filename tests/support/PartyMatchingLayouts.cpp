/*
 * Builds the party matching windows and writes them as four .ui files. Helpers make captioned
 * buttons, edit boxes and the four-column list; MatchingWindow gives each window its size and
 * panel. The search and help windows share MatchingPage, while the register and invite dialogs
 * list their few controls directly. Controls are identified by their order in the vector, which
 * often differs from their order on screen. The pictures are those of the chat window, through
 * ChatTextureIds.
 */
#include "support/PartyMatchingLayouts.h"

#include <filesystem>
#include <vector>

#include "support/ChatLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Ids = ChatTextureIds;
using G = PartyMatchingGeometry;

// Sets both size pairs and both position pairs, so a record built by another helper ends up with
// one consistent rectangle.
UiRecord MatchingPlaced(UiRecord r, int x, int y, int w, int h) {
    r.width = r.width2 = w;
    r.height = r.height2 = h;
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    return r;
}

UiRecord MatchingButton(int x, int y, int w, int h, const std::string& caption) {
    return fixtures::UiCaptionButton(x, y, w, h, Ids::kButton, caption);
}

// The frame is cut into a left end, a middle and a right end. A width of 40 gives 4 + 32 + 4, so w
// has to be more than 8 for the middle to have any width.
UiRecord MatchingEdit(int x, int y, int w, int h) {
    UiRecord input = MatchingPlaced(fixtures::UiImageRecord(0, x, y, w, h, 0), x, y, w, h);
    input.type = fixtures::kUiEditBox;
    input.children = {fixtures::UiImageRecord(0, 0, 0, 4, h, Ids::kField),
                      fixtures::UiImageRecord(0, 4, 0, w - 8, h, Ids::kField),
                      fixtures::UiImageRecord(0, w - 4, 0, 4, h, Ids::kField)};
    return input;
}

// A container of 8 x 8 at the origin. The children arrive by value and are moved in, so the
// caller's vector is left as it was when it passes a named one.
UiRecord MatchingBox(std::vector<UiRecord> children) {
    UiRecord r = MatchingPlaced(fixtures::UiImageRecord(0, 0, 0, 8, 8, 0), 0, 0, 8, 8);
    r.type = fixtures::kUiBox;
    r.children = std::move(children);
    return r;
}

// Name, class, level and comment columns under their headers.
UiRecord MatchingList() {
    UiRecord list =
        MatchingPlaced(fixtures::UiImageRecord(0, G::kListX, G::kListY, G::kListWidth, G::kListHeight, 0),
                       G::kListX, G::kListY, G::kListWidth, G::kListHeight);
    list.type = fixtures::kUiItemListBox;
    list.rowGap = 2;
    list.topOffset = 0;
    // One flag per column, in the order of the widths below; only the level column has it set.
    list.columnFlags = {0, 0, 1, 0};
    const int widths[] = {110, 90, 40, 186};
    const char* headers[] = {"Name", "Class", "Lv", "Comment"};
    std::vector<UiRecord> header, columns;
    // x is the running sum of the widths, so header and column i share a left edge: 0, 110, 200
    // and 240, with the last column ending at 426. Keep widths, headers and flags at four entries
    // each.
    int x = 0;
    for (int i = 0; i < 4; ++i) {
        header.push_back(fixtures::UiButtonRecord(0, x, 0, headers[i]));
        columns.push_back(fixtures::UiTextBoxRecord(0, x, 18, widths[i], 16, ""));
        x += widths[i];
    }
    UiRecord head = MatchingBox(header);
    // The header box is raised to 18, the y at which the column text boxes start.
    head.height = 18;
    // The order of the children is fixed: the box with three field pictures, the scroll bar, the
    // header box and the column box.
    list.children = {MatchingBox({fixtures::UiImageRecord(0, 0, 0, 4, 16, Ids::kField),
                                  fixtures::UiImageRecord(0, 0, 0, 8, 16, Ids::kField),
                                  fixtures::UiImageRecord(0, 0, 0, 4, 16, Ids::kField)}),
                     fixtures::UiScrollBarRecord(0, G::kListWidth - 14, 0, G::kListHeight), head,
                     MatchingBox(columns)};
    return list;
}

fixtures::UiLayout MatchingWindow(int width, int height, int anchorKind) {
    fixtures::UiLayout layout;
    layout.width = width;
    layout.height = height;
    layout.anchorKind = anchorKind;
    layout.background.push_back(fixtures::UiPlacedPicture(0, 0, width, height, Ids::kPanel));
    return layout;
}

// Both pages get the same 25 controls and differ only in the title, so a change here affects both.
fixtures::UiLayout MatchingPage(const std::string& title) {
    fixtures::UiLayout layout = MatchingWindow(G::kWidth, G::kHeight, 4);
    std::vector<UiRecord>& c = layout.controls;
    const int bottom = G::kHeight - 28;
    c.push_back(MatchingButton(0, 0, G::kWidth - 24, 20, title));  // 0
    c.push_back(MatchingButton(G::kWidth - 20, 2, 16, 16, "x"));   // 1
    c.push_back(MatchingButton(10, bottom, 60, 20, "Whisper"));    // 2
    c.push_back(MatchingButton(74, bottom, 60, 20, "Invite"));     // 3
    c.push_back(MatchingButton(138, bottom, 60, 20, "Register"));  // 4
    // The paging row at y 268 is spread over several indexes. From left to right it reads 19, 5,
    // 8, 6, 20, 21, 22, so new buttons belong at the end of the vector and not beside their
    // neighbours.
    c.push_back(MatchingButton(150, 268, 24, 18, "<"));            // 5
    c.push_back(MatchingButton(286, 268, 24, 18, ">"));            // 6
    c.push_back(MatchingList());                                   // 7
    c.push_back(fixtures::UiPlacedText(180, 268, 100, 18));        // 8
    // Ten bands of ten levels: band 0 is captioned 1-10 and band 9 is 91-100.
    for (int band = 0; band < 10; ++band)                          // 9-18
        c.push_back(MatchingButton(G::BandX(band), G::kBandY, 42, 20,
                                   std::to_string(band * 10 + 1) + "-" + std::to_string(band * 10 + 10)));
    c.push_back(MatchingButton(120, 268, 26, 18, "<<"));                        // 19
    c.push_back(MatchingButton(314, 268, 26, 18, ">>"));                        // 20
    c.push_back(MatchingEdit(350, 268, 40, 18));                                // 21
    c.push_back(MatchingButton(394, 268, 30, 18, "Go"));                        // 22
    c.push_back(MatchingButton(10, 54, 60, 20, "Help"));                        // 23
    c.push_back(MatchingButton(G::kWidth - 90, bottom, 80, 20, "Cancel reg"));  // 24
    return layout;
}

// Creates the folder first, so the window files can be written in any order, even into an empty
// sample folder.
void WriteMatchingLayout(const std::string& folder, const char* file, const fixtures::UiLayout& layout) {
    const std::string path = folder + "/bitmaps/interface4/UI/" + file;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteSampleFile(path, fixtures::WriteUiLayout(layout));
}

}  // namespace

fixtures::UiLayout PartyMatchingSearchLayout() {
    return MatchingPage("Party matching");
}

fixtures::UiLayout PartyMatchingHelpLayout() {
    return MatchingPage("Party matching help");
}

// Cancel is index 0 although it stands to the right of Register, which is index 1; the edit box is
// 2.
fixtures::UiLayout PartyMatchingRegisterLayout() {
    fixtures::UiLayout layout = MatchingWindow(300, 90, 4);
    layout.controls = {MatchingButton(170, 60, 60, 20, "Cancel"), MatchingButton(70, 60, 60, 20, "Register"),
                       MatchingEdit(10, 26, 280, 20)};
    return layout;
}

// Three 80 wide buttons with gaps of 20 fill the 320 width with a margin of 20 on either side. The
// message text comes last, at index 3, though it is drawn above them.
fixtures::UiLayout PartyMatchingInviteLayout() {
    fixtures::UiLayout layout = MatchingWindow(320, 100, 4);
    layout.controls = {MatchingButton(20, 70, 80, 20, "Invite"), MatchingButton(120, 70, 80, 20, "Invite+"),
                       MatchingButton(220, 70, 80, 20, "Close"), fixtures::UiPlacedText(10, 20, 300, 30)};
    return layout;
}

void WritePartyMatchingLayouts(const std::string& folder) {
    WriteMatchingLayout(folder, "07_Party_Seach.ui", PartyMatchingSearchLayout());
    WriteMatchingLayout(folder, "07_Party_Seach_Help.ui", PartyMatchingHelpLayout());
    WriteMatchingLayout(folder, "07_Party_Seach_S.ui", PartyMatchingRegisterLayout());
    WriteMatchingLayout(folder, "07_MSGBOX_2.ui", PartyMatchingInviteLayout());
}

}  // namespace testsupport
