/*
 * Builds the character windows' layouts in memory and writes them, with their two solid pictures,
 * into a sample folder. Small helpers make the records, each layout function pushes them into a
 * control list, and the writers at the end serialise the results. A control is known by its
 * position in that list, so the order of the pushes is the contract: an insertion renumbers every
 * control after it. Fixed captions of the status page go into the background instead, where they
 * take no control number.
 */
#include "support/CharacterWindowLayouts.h"

#include <utility>
#include <vector>

#include "platform/win32/Paths.h"
#include "support/HudStatusLayouts.h"
#include "support/ListedPictures.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Ids = HudStatusTextureIds;
using Geometry = CharacterWindowGeometry;

UiRecord CharImage(int x, int y, int w, int h, int32_t texture) {
    return fixtures::UiPictureRecord(x, y, w, h, texture);
}

// A picture record without a texture, retyped as a box: it marks a place and draws no picture of
// its own.
UiRecord CharBox(int x, int y, int w, int h) {
    UiRecord r = CharImage(x, y, w, h, 0);
    r.type = fixtures::kUiBox;
    return r;
}

// The align key defaults to 1; the number fields in the layouts below pass 7 instead.
UiRecord CharText(int x, int y, int w, int h, const std::string& text = "", int alignKey = 1) {
    UiRecord r = fixtures::UiTextBoxRecord(0, x, y, w, h, text);
    r.alignKey = alignKey;
    return r;
}

UiRecord CharSlot(int x, int y) {
    return fixtures::UiCaptionButton(x, y, Geometry::kSlotSize, Geometry::kSlotSize,
                                     CharacterWindowTextureIds::kSlot, "");
}

// The common start of the status page and its tab pages: same width, same anchor and one panel
// picture stretched over the whole height. Callers fill in only the controls.
fixtures::UiLayout CharPage(int height) {
    fixtures::UiLayout layout;
    layout.width = Geometry::kWidth;
    layout.height = height;
    layout.anchorX = Geometry::kLeft;
    layout.anchorY = Geometry::kTop;
    layout.background.push_back(CharImage(0, 0, Geometry::kWidth, height, CharacterWindowTextureIds::kPanel));
    return layout;
}

void CharWrite(const std::string& path, const fixtures::UiLayout& layout) {
    WriteSampleFile(path, fixtures::WriteUiLayout(layout));
}

// Five tool slots in a row, from the page's left edge.
void CharToolSlots(std::vector<UiRecord>& c) {
    for (int i = 0; i < 5; ++i) c.push_back(CharSlot(12 + 48 * i, 10));
}

}  // namespace

// Corners come row by row, so entry n stands at column n % 5 and row n / 5, the grid the pages use
// for their slots. The sums repeat the pages' literal offsets (12, 10) and steps (48, 44) and must
// change with them. The first corner is (60 + 0 + 12, 80 + 340 + 10) = (72, 430), the last (264,
// 518).
std::vector<std::pair<int, int>> CharacterPageSlotCorners() {
    std::vector<std::pair<int, int>> corners;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column)
            corners.emplace_back(Geometry::kLeft + Geometry::kAnchorX + 12 + 48 * column,
                                 Geometry::kTop + Geometry::kAnchorY + 10 + 44 * row);
    return corners;
}

// The numbers in the trailing comments are positions in the control list. The loops must keep
// their counts for these to hold: six raise buttons fill 2-7, and the last pair of pictures ends
// at 71.
fixtures::UiLayout CharacterStatusLayout() {
    fixtures::UiLayout layout = CharPage(Geometry::kStatusHeight);
    const char* statNames[6] = {"STR", "HEA", "INT", "DEX", "MEN", "QUI"};
    const char* valueNames[14] = {"Melee",  "Ranged",   "Magic", "Defence", "M.Def",   "Life",  "Mana",
                                  "Resist", "Accuracy", "Evade", "Speed",   "A.Speed", "Life+", "Mana+"};
    // Labels, values and raise buttons share the 18 pixel row step, so label i, control 14 + i and
    // button 2 + i stand on one line.
    for (int i = 0; i < 6; ++i) layout.background.push_back(CharText(10, 100 + 18 * i, 40, 14, statNames[i]));
    layout.background.push_back(CharText(10, 208, 40, 14, "Points"));
    for (int i = 0; i < 14; ++i)
        layout.background.push_back(CharText(134, 100 + 14 * i, 56, 12, valueNames[i]));
    layout.background.push_back(CharText(10, 230, 50, 14, "Weight"));
    std::vector<UiRecord> c;
    c.push_back(
        fixtures::UiCaptionButton(0, 0, Geometry::kWidth - 24, 18, Ids::kTitle, "Character"));    // 0 title
    c.push_back(fixtures::UiCaptionButton(Geometry::kWidth - 22, 2, 18, 14, Ids::kButton, "x"));  // 1 close
    for (int i = 0; i < 6; ++i)
        c.push_back(fixtures::UiCaptionButton(100, 100 + 18 * i, 16, 14, Ids::kButton, "+"));
    c.push_back(CharText(10, 24, 240, 14));                                              // 8 level and name
    c.push_back(CharText(10, 42, 115, 14));                                              // 9 race
    c.push_back(CharText(135, 42, 115, 14));                                             // 10 guild rank
    c.push_back(CharText(135, 60, 115, 14));                                             // 11 guild name
    c.push_back(CharText(10, 60, 115, 14));                                              // 12 class
    c.push_back(CharText(135, 78, 115, 14));                                             // 13 guild grade
    for (int i = 0; i < 6; ++i) c.push_back(CharText(52, 100 + 18 * i, 44, 14, "", 7));  // 14-19
    c.push_back(CharText(52, 208, 44, 14, "", 7));                                       // 20 points
    // Two fields per row are pushed together, so row i owns controls 21 + 2i and 22 + 2i; "Speed"
    // (i = 10) has 41 and 42.
    for (int i = 0; i < 14; ++i) {                                                       // 21-48
        c.push_back(CharText(190, 100 + 14 * i, 36, 12, "", 7));
        c.push_back(CharText(226, 100 + 14 * i, 30, 12, "", 7));
    }
    c.push_back(CharText(60, 230, 70, 14));  // 49 weight
    c.push_back(CharBox(0, 0, 1, 1));        // 50 the combo box place
    // Control 51, the place of the tab pages. Its top equals the status page's height, so a page
    // put there starts right below it.
    c.push_back(CharBox(Geometry::kAnchorX, Geometry::kAnchorY, Geometry::kWidth, Geometry::kPageHeight));
    const char* tabs[4] = {"Equip", "Costume", "Craft", "Collect"};
    for (int i = 0; i < 4; ++i)
        c.push_back(fixtures::UiCaptionButton(6 + 62 * i, 312, 60, 20, Ids::kButton, tabs[i]));
    for (int i = 0; i < 8; ++i) c.push_back(CharBox(0, 0, 1, 1));  // 56-63
    // Each tab gets its lower strip first and its upper strip second: tab i owns 64 + 2i at y 332
    // and 65 + 2i at y 310, touching the button that spans 312 to 332.
    for (int i = 0; i < 4; ++i) {                                  // 64-71
        c.push_back(CharImage(6 + 62 * i, 332, 60, 2, Ids::kExpBar));
        c.push_back(CharImage(6 + 62 * i, 310, 60, 2, Ids::kExpBar));
    }
    layout.controls = c;
    return layout;
}

// Slots 0-11 run through one grid of five columns, although two loops push them.
fixtures::UiLayout CharacterEquipmentLayout() {
    fixtures::UiLayout layout = CharPage(Geometry::kPageHeight);
    std::vector<UiRecord> c;
    for (int i = 0; i < 7; ++i) c.push_back(CharSlot(12 + 48 * (i % 5), 10 + 44 * (i / 5)));  // 0-6
    // Carries on where the seventh slot stopped: the + 2 skips the two places already taken in the
    // second row. Control 7 (i = 0) lands at column 2, y 54, and control 10 (i = 3) wraps to
    // column 0, y 98.
    for (int i = 0; i < 5; ++i) c.push_back(CharSlot(12 + 48 * ((i + 2) % 5), 54 + 44 * ((i + 2) / 5)));
    const char* names[4] = {"Fire", "Water", "Earth", "Wind"};
    for (int i = 0; i < 4; ++i) {  // 12-19: a name and its value
        c.push_back(CharText(12 + 60 * i, 146, 34, 14, names[i]));
        c.push_back(CharText(46 + 60 * i, 146, 24, 14, "", 7));
    }
    layout.controls = c;
    return layout;
}

// Slots are 0-3, buttons 4-6 and bar pictures 7-10.
fixtures::UiLayout CharacterCostumeLayout() {
    fixtures::UiLayout layout = CharPage(Geometry::kPageHeight);
    std::vector<UiRecord> c;
    for (int i = 0; i < 4; ++i) c.push_back(CharSlot(12 + 48 * i, 10));
    c.push_back(fixtures::UiCaptionButton(12, 60, 70, 20, Ids::kButton, "Show"));
    c.push_back(fixtures::UiCaptionButton(90, 60, 70, 20, Ids::kButton, "Hide"));
    c.push_back(fixtures::UiCaptionButton(168, 60, 80, 20, Ids::kButton, "Preview"));
    // Two thin bars under "Show" (7, 8) and two under "Hide" (9, 10), each as wide as its button.
    c.push_back(CharImage(12, 82, 70, 3, Ids::kHPBar));
    c.push_back(CharImage(12, 86, 70, 3, Ids::kHPBar));
    c.push_back(CharImage(90, 82, 70, 3, Ids::kMPBar));
    c.push_back(CharImage(90, 86, 70, 3, Ids::kMPBar));
    layout.controls = c;
    return layout;
}

// The tool slots come first as 0-4, then the button as 5 and the three text lines as 6-8.
fixtures::UiLayout CharacterCraftLayout() {
    fixtures::UiLayout layout = CharPage(Geometry::kPageHeight);
    std::vector<UiRecord> c;
    CharToolSlots(c);
    c.push_back(fixtures::UiCaptionButton(168, 130, 80, 20, Ids::kButton, "Recipes"));
    c.push_back(CharText(12, 60, 230, 14));
    c.push_back(CharText(12, 78, 230, 14));
    c.push_back(CharText(12, 96, 230, 14));
    layout.controls = c;
    return layout;
}

// After the tool slots 0-4 come the bar as 5, its number field to the right as 6 and the text
// lines as 7-9.
fixtures::UiLayout CharacterCollectLayout() {
    fixtures::UiLayout layout = CharPage(Geometry::kPageHeight);
    std::vector<UiRecord> c;
    CharToolSlots(c);
    c.push_back(CharImage(12, 60, 200, 8, Ids::kExpBar));
    c.push_back(CharText(214, 57, 40, 14, "", 7));
    c.push_back(CharText(12, 78, 230, 14));
    c.push_back(CharText(12, 96, 230, 14));
    c.push_back(CharText(12, 114, 230, 14));
    layout.controls = c;
    return layout;
}

// Does not start from CharPage: it has its own size and leaves the layout's anchor at its default.
fixtures::UiLayout CharacterInfoLayout() {
    fixtures::UiLayout layout;
    layout.width = 300;
    layout.height = 510;
    layout.background.push_back(CharImage(0, 0, 300, 510, CharacterWindowTextureIds::kPanel));
    std::vector<UiRecord> c;
    c.push_back(fixtures::UiCaptionButton(0, 0, 276, 18, Ids::kTitle, "Character"));  // 0 title
    c.push_back(fixtures::UiCaptionButton(278, 2, 18, 14, Ids::kButton, "x"));        // 1 close
    for (int i = 0; i < 6; ++i)                                                       // 2-7 raise
        c.push_back(fixtures::UiCaptionButton(100, 100 + 18 * i, 16, 14, Ids::kButton, "+"));
    for (int i = 0; i < 15; ++i)  // 8-22 equipment slots 0-14, five a row
        c.push_back(CharSlot(12 + 56 * (i % 5), 380 + 40 * (i / 5)));
    // 23-93: the texts, two columns of rows.
    for (int i = 23; i <= 93; ++i) {
        // The first 36 texts (23-58) fill the left column and the other 35 the right one. Control
        // 59 gives (59 - 23) % 36 = 0 and so starts the right column at the top. The last left row
        // ends at 24 + 9 * 35 + 9 = 348, just above the two buttons at 350.
        const int row = (i - 23) % 36;
        c.push_back(CharText(i - 23 < 36 ? 10 : 150, 24 + 9 * row, 140, 9, "", 1));
    }
    c.push_back(fixtures::UiCaptionButton(240, 350, 20, 14, Ids::kButton, "P"));  // 94
    c.push_back(fixtures::UiCaptionButton(270, 350, 20, 14, Ids::kButton, "W"));  // 95
    layout.controls = c;
    return layout;
}

// Files 1 to 4 follow the order of the status page's tabs; the name without a number holds the
// single-page window.
void WriteCharacterWindowLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    CharWrite(ui + "/CharacterStatus_new.ui", CharacterStatusLayout());
    CharWrite(ui + "/CharacterStatus.ui", CharacterInfoLayout());
    CharWrite(ui + "/CharacterStatus1.ui", CharacterEquipmentLayout());
    CharWrite(ui + "/CharacterStatus2.ui", CharacterCostumeLayout());
    CharWrite(ui + "/CharacterStatus3.ui", CharacterCraftLayout());
    CharWrite(ui + "/CharacterStatus4.ui", CharacterCollectLayout());
}

void WriteCharacterWindowTextures(const std::string& folder, fixtures::CitWriter& list) {
    const std::string dir = folder + "/bitmaps/character";
    win32::CreateDirectories(dir);
    list.Folder("character");
    // The inner function holds the colour by value, so it stays valid after the outer call
    // returns, and gives that colour for any coordinates.
    auto solid = [](uint32_t argb) { return [argb](int, int) { return argb; }; };
    WriteListedPicture(list, dir, CharacterWindowTextureIds::kPanel, "character_panel.gtx", 64, 64,
                       solid(CharacterWindowColours::kPanel));
    WriteListedPicture(list, dir, CharacterWindowTextureIds::kSlot, "character_slot.gtx", 36, 36,
                       solid(CharacterWindowColours::kSlot));
}

}  // namespace testsupport
