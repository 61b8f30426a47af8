/*
 * Turns the plain baccarat test layouts into ones with pictures and captions, draws those pictures
 * in code and supplies the texts. Each layout function takes the matching test layout and replaces
 * controls in place, so indexes and counts stay as they were. The textures are listed under the
 * ids that the layouts name, and the sheet's picture sizes are read back from its layout. A new id
 * therefore needs both a control that uses it and a picture written for it.
 */
#include "support/BaccaratSample.h"

#include <array>
#include <filesystem>

#include "support/BaccaratFixtures.h"
#include "support/BaccaratPageLayouts.h"
#include "support/ListedPictures.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using Ids = BaccaratSampleIds;
using Colours = BaccaratSampleColours;
using fixtures::UiRecord;

// Takes only the position and size from placed; its type, texture and children are not carried
// over. The absolute position and the offset are both set to the same point.
UiRecord BacSampleButton(const UiRecord& placed, int32_t texture, const std::string& caption) {
    UiRecord r = fixtures::UiCaptionButton(placed.offsetX, placed.offsetY, placed.width, placed.height,
                                           texture, caption);
    r.absX = r.offsetX = placed.offsetX;
    r.absY = r.offsetY = placed.offsetY;
    return r;
}

// Also serves as a plain rectangle to hand to BacSampleButton. It fills width2 and height2 along
// with width and height, which BaccaratPlaced doesn't.
UiRecord BacSampleBox(int x, int y, int w, int h) {
    UiRecord box;
    box.type = fixtures::kUiBox;
    box.absX = box.offsetX = x;
    box.absY = box.offsetY = y;
    box.width = box.width2 = w;
    box.height = box.height2 = h;
    return box;
}

// Replaces the named controls with captioned buttons in the same places. Each new button is
// complete before it is assigned, so reading the old control's place from c is fine. The indexes
// aren't checked and must exist in the layout.
void BacSampleCaptions(fixtures::UiLayout& layout, int32_t texture,
                       std::initializer_list<std::pair<int, const char*>> captions) {
    for (const auto& [control, caption] : captions) {
        UiRecord& c = layout.controls[static_cast<size_t>(control)];
        c = BacSampleButton(c, texture, caption);
    }
}

// A 3 x 5 digit drawn 4 times larger, light on the given ground.
uint32_t BacSampleDigitPixel(int digit, int x, int y, int w, int h, uint32_t ink, uint32_t ground) {
    // Each string holds 15 cells, five rows of three from the top, with 1 for ink. digit must be 0
    // to 9.
    static constexpr std::array<const char*, 10> kGlyphs = {
        "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
        "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"};
    // Finds the cell under the pixel, with the 12 by 20 glyph centred in w by h. In a 24 by 32
    // picture it starts at 6, 6, so pixel (10, 6) falls in column 1 of row 0, which is ink for the
    // digit 1.
    const int gx = (x - (w - 12) / 2) / 4, gy = (y - (h - 20) / 2) / 4;
    // The tests on x and y are needed besides those on gx and gy: integer division rounds toward
    // zero, so x = 3 with a left edge of 6 also gives column 0 and would smear the glyph to the
    // left.
    const bool inside = x >= (w - 12) / 2 && y >= (h - 20) / 2 && gx < 3 && gy < 5;
    // The && must test inside first, because gx and gy can be negative or too large for the string
    // outside the glyph.
    return inside && kGlyphs[static_cast<size_t>(digit)][gy * 3 + gx] == '1' ? ink : ground;
}

}  // namespace

// Every control that BaccaratTableLayout makes a button gets a caption here and keeps its grid
// place. The grid's last row ends at y = 160, so the two boxes moved below 400 cover none of it.
fixtures::UiLayout BaccaratSampleTableLayout() {
    fixtures::UiLayout layout = BaccaratTableLayout();
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, layout.width, layout.height, Ids::kFelt));
    BacSampleCaptions(layout, Ids::kButton, {{1, "Leave"}, {2, "Take back"}, {37, "Leave"}});
    BacSampleCaptions(
        layout, Ids::kChipButton,
        {{3, "10K"}, {4, "100K"}, {5, "500K"}, {6, "1M"}, {7, "5M"}, {8, "10M"}, {9, "50M"}, {10, "100M"}});
    BacSampleCaptions(layout, Ids::kBetButton, {{33, "Bet A"}, {34, "Bet B"}, {35, "Tie"}});
    // The history (50 columns of 6, three rows of 10) and the room chat in the table's lower half.
    layout.controls[18] = BacSampleBox(460, 440, 300, 30);
    // The chat ends at x = 420, which leaves 40 before the history at 460, and at y = 580 within
    // the height of 600.
    layout.controls[38] = BacSampleBox(20, 400, 400, 180);
    return layout;
}

// Replaces all controls but the list, which keeps its type and place and only gets another row
// picture.
fixtures::UiLayout BaccaratSampleChannelLayout() {
    fixtures::UiLayout layout = BaccaratChannelLayout();
    layout.background.push_back(
        fixtures::UiPictureRecord(0, 0, layout.width, layout.height, Ids::kPagePanel));
    layout.controls[0] = fixtures::UiPlacedPicture(0, 0, layout.width, 20, Ids::kTitle);
    layout.controls[2].children = {fixtures::UiPictureRecord(0, 0, 380, 14, Ids::kRow)};
    // Buttons 1 and 3-6 side by side along the bottom, wide enough for their captions.
    const std::pair<int, const char*> buttons[] = {{1, "Back"}, {3, "Booth"}, {4, "Help"}, {5, "Enter"}};
    // Each button is 60 wide with a gap of 6, so they start at 10, 76, 142 and 208. After the loop
    // x is 274, where the last button goes; it ends at 334, inside the 400 wide page. Control 2 is
    // skipped because it is the list.
    int x = 10;
    for (const auto& [control, caption] : buttons) {
        UiRecord placed = BacSampleBox(x, 260, 60, 24);
        layout.controls[static_cast<size_t>(control)] = BacSampleButton(placed, Ids::kButton, caption);
        x += 66;
    }
    layout.controls[6] = BacSampleButton(BacSampleBox(x, 260, 60, 24), Ids::kButton, "Leave");
    // The two texts stand one above the other, where the test layout has them side by side, and so
    // can be 110 wide instead of 60.
    layout.controls[7] = fixtures::UiPlacedText(280, 235, 110, 16);
    layout.controls[8] = fixtures::UiPlacedText(280, 215, 110, 16);
    return layout;
}

fixtures::UiLayout BaccaratSampleBoothLayout() {
    fixtures::UiLayout layout = BaccaratBoothLayout();
    layout.background.push_back(
        fixtures::UiPictureRecord(0, 0, layout.width, layout.height, Ids::kPagePanel));
    layout.controls[0] = fixtures::UiPlacedPicture(0, 0, layout.width, 20, Ids::kTitle);
    const std::pair<int, const char*> buttons[] = {
        {1, "Back"}, {2, "To chips"}, {3, "To money"}, {4, "Close"}};
    int x = 10;
    for (const auto& [control, caption] : buttons) {
        layout.controls[static_cast<size_t>(control)] =
            BacSampleButton(BacSampleBox(x, 260, 80, 24), Ids::kButton, caption);
        x += 90;
    }
    return layout;
}

// All five help pages show the same picture, and the buttons keep the places of the test layout.
fixtures::UiLayout BaccaratSampleHelpLayout() {
    fixtures::UiLayout layout = BaccaratHelpLayout();
    layout.background.push_back(
        fixtures::UiPictureRecord(0, 0, layout.width, layout.height, Ids::kPagePanel));
    layout.controls[0] = fixtures::UiPlacedPicture(0, 0, layout.width, 20, Ids::kTitle);
    for (int i = 2; i <= 6; ++i)
        layout.controls[static_cast<size_t>(i)] =
            fixtures::UiPlacedPicture(10, 30, 380, 200, Ids::kHelpPicture);
    BacSampleCaptions(
        layout, Ids::kButton,
        {{1, "Back"}, {7, "Next"}, {8, "Done"}, {9, "Prev"}, {10, "Next"}, {11, "Prev"}, {12, "Done"}});
    return layout;
}

// Keeps the 39 controls but gives each the size its picture is drawn at.
// WriteBaccaratSampleTextures reads these sizes, so a change here resizes the picture too.
fixtures::UiLayout BaccaratSampleSheetLayout() {
    fixtures::UiLayout layout = BaccaratSheetLayout();
    for (int i = 0; i < static_cast<int>(layout.controls.size()); ++i) {
        // The default size stays for 0 to 2 and for 23 to 28. The ranges below don't overlap, so
        // at most one of them applies. The comma puts both assignments under the if; split into
        // two statements they would need braces.
        int w = 20, h = 20;                                   // chips
        // A mark of 6 by 10 fills one cell of the history box: 300 / 6 gives its 50 columns and 30
        // / 10 its three rows.
        if (i >= 3 && i <= 5) w = 6, h = 10;                  // history marks
        if ((i >= 6 && i <= 11) || i == 38) w = 240, h = 60;  // effects
        if (i >= 12 && i <= 22) w = 24, h = 32;               // score digits
        if (i >= 29 && i <= 37) w = 48, h = 64;               // countdown digits
        layout.controls[static_cast<size_t>(i)] = fixtures::UiPlacedPicture(0, 0, w, h, Ids::kSheet + i);
    }
    return layout;
}

// Writes all six files, with the same names as WriteBaccaratLayouts and WriteBaccaratPageLayouts
// use, so a folder holds either this set or theirs.
void WriteBaccaratSampleLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI/";
    std::filesystem::create_directories(ui);
    WriteSampleFile(ui + "Bakara_Game.ui", fixtures::WriteUiLayout(BaccaratSampleTableLayout()));
    WriteSampleFile(ui + "Bakara_Card.ui", fixtures::WriteUiLayout(BaccaratCardLayout()));
    WriteSampleFile(ui + "Bakara_Channel.ui", fixtures::WriteUiLayout(BaccaratSampleChannelLayout()));
    WriteSampleFile(ui + "Bakara_Money.ui", fixtures::WriteUiLayout(BaccaratSampleBoothLayout()));
    WriteSampleFile(ui + "Bakara_Help.ui", fixtures::WriteUiLayout(BaccaratSampleHelpLayout()));
    WriteSampleFile(ui + "Bakara_Etc.ui", fixtures::WriteUiLayout(BaccaratSampleSheetLayout()));
}

// Can follow the card pictures in the same list, as WriteBaccaratTextures does; it names the
// folder itself before listing anything. The ids from 0x6B00 on lie far above the cards' 1000 to
// 1148.
void WriteBaccaratSampleTextures(const std::string& folder, fixtures::CitWriter& list) {
    const std::string dir = folder + "/bitmaps/baccarat";
    std::filesystem::create_directories(dir);
    list.Folder("baccarat");
    auto solid = [](uint32_t argb) { return [argb](int, int) { return argb; }; };
    // The border is worked out from the w and h given here, so they must equal the size passed to
    // WriteListedPicture; otherwise the right and bottom edges would be misplaced or lost.
    auto framed = [](uint32_t argb, uint32_t edge, int w, int h) {
        return [=](int x, int y) { return x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? edge : argb; };
    };
    WriteListedPicture(list, dir, Ids::kFelt, "felt.gtx", 16, 16, solid(Colours::kFelt));
    WriteListedPicture(list, dir, Ids::kPagePanel, "page.gtx", 16, 16, solid(Colours::kPagePanel));
    WriteListedPicture(list, dir, Ids::kTitle, "title.gtx", 16, 16, solid(0xFF6A4A22));
    WriteListedPicture(list, dir, Ids::kButton, "button.gtx", 60, 24,
                       framed(Colours::kButton, 0xFF2A1A0A, 60, 24));
    WriteListedPicture(list, dir, Ids::kRow, "row.gtx", 16, 16, solid(0xFF4A3A2A));
    WriteListedPicture(list, dir, Ids::kChipButton, "chip_button.gtx", 60, 30,
                       framed(Colours::kChipButton, 0xFF604000, 60, 30));
    WriteListedPicture(list, dir, Ids::kBetButton, "bet_button.gtx", 60, 30,
                       framed(Colours::kBetButton, 0xFF101840, 60, 30));
    WriteListedPicture(list, dir, Ids::kHelpPicture, "help.gtx", 380, 200,
                       framed(0xFF2A5A3A, 0xFFD0C080, 380, 200));

    // Taking the sizes from the layout keeps each picture as large as the control that shows it.
    const fixtures::UiLayout sheet = BaccaratSampleSheetLayout();
    static constexpr uint32_t kChips[3] = {0xFFE0E0E0, 0xFFD03030, 0xFF3060D0};
    static constexpr uint32_t kMarks[3] = {0xFF3060D0, 0xFF30B040, 0xFFD03030};
    for (int i = 0; i < static_cast<int>(sheet.controls.size()); ++i) {
        const int w = sheet.controls[static_cast<size_t>(i)].width,
                  h = sheet.controls[static_cast<size_t>(i)].height;
        PixelFunction pixel = solid(0);
        // The branches rely on their order: each upper bound assumes that the lower indexes are
        // already taken. Control 38 is caught with the effects, ahead of the digit ranges.
        if (i <= 2) {
            const uint32_t colour = kChips[i];
            pixel = [colour, w, h](int x, int y) {
                // Doubled coordinates put the centre between pixels, so the disc is symmetric. At
                // w = 20, x runs from -19 to 19 in dx. The corner gives 361 + 361 = 722, above
                // 400, and stays transparent; (9, 0) gives 1 + 361 = 362 and is coloured. Using w
                // alone as the diameter needs a square picture.
                const int dx = 2 * x - w + 1, dy = 2 * y - h + 1;
                return dx * dx + dy * dy <= w * w ? colour : 0u;
            };
        } else if (i <= 5) {
            pixel = solid(kMarks[i - 3]);
        } else if (i <= 11 || i == 38) {
            // The fill has an alpha of 0xC0, so the table shows through an effect, while its
            // border is opaque. Effects 9 and 10 have fills of their own and the others share one.
            pixel = framed(i == 9 ? 0xC0208020 : i == 10 ? 0xC0802020 : 0xC0204080, 0xFFE0C040, w, h);
        } else if (i <= 22) {
            // Controls 12 and 13 both draw a 1, 14 to 21 draw 2 to 9, and 22 draws the 0.
            const int digit = i == 22 ? 0 : i == 12 ? 1 : i - 12;
            pixel = [digit, w, h](int x, int y) {
                return BacSampleDigitPixel(digit, x, y, w, h, 0xFFFFF0A0, 0);
            };
        } else if (i >= 29 && i <= 37) {
            // Control 29 draws 1 and control 37 draws 9; the countdown has no zero.
            const int digit = i - 28;
            pixel = [digit, w, h](int x, int y) {
                // Halving x and y doubles the glyph, and adding a quarter of the size keeps it
                // centred. In 48 by 64 the glyph starts at 18, 22, which is reached at x = 12 and
                // y = 12, so the digit is 24 by 40 with cells of 8 pixels.
                return BacSampleDigitPixel(digit, x / 2 + w / 4, y / 2 + h / 4, w, h, 0xFFFFD040, 0);
            };
        } else {
            // Controls 23 to 28 get no picture, so their ids stay unlisted although the layout
            // names them.
            continue;
        }
        WriteListedPicture(list, dir, Ids::kSheet + i, "sheet" + std::to_string(i) + ".gtx", w, h, pixel);
    }
}

// Pairs each text id with its line. The pointers are to string literals and stay valid for the
// whole run. The ids are unique but not in order (19081 comes before 13007), so a binary search
// over the result would fail. Some entries are only parts of a line, such as "bought." or "
// chips", whose leading space separates it from what comes before.
std::vector<std::pair<int32_t, const char*>> SampleBaccaratTexts() {
    return {
        {13013, "Copper table"},
        {13014, "Silver table"},
        {13015, "Gold table"},
        {13016, "Jade table"},
        {13017, "Ruby table"},
        {13051, "Diamond table"},
        {13087, "Chips of 100,000"},
        {13088, "Chips of 1,000,000"},
        {13089, "Chips of 5,000,000"},
        {13090, "Chips of 10,000,000"},
        {13091, "Chips of 50,000,000"},
        {13092, "Chips of 100,000,000"},
        {19081, "Baccarat"},
        {13007, "Leaving: no more bets."},
        {13009, "Over the table's limit."},
        {13026, "Choose a table first."},
        {13027, "Enter an amount of money."},
        {13028, "bought."},
        {13029, "Enter an amount of chips."},
        {13030, "sold."},
        {13032, "Your chips on the table came back."},
        {13033, "Not enough chips."},
        {13034, "Betting is closed."},
        {13035, "bet."},
        {13036, "The bet was refused."},
        {13037, "entered."},
        {13038, "A new round begins."},
        {13039, "Place your bets."},
        {13040, "No more bets."},
        {13041, "The round is over."},
        {13042, "Hand A wins."},
        {13043, "Hand B wins."},
        {13044, "A tie."},
        {13045, "Put chips on the table first."},
        {13046, "won."},
        {13047, "lost."},
        {13050, "You bet this round: stay until it ends."},
        {13053, "How much money?"},
        {13056, "Enter an amount."},
        {13057, "Not that much money."},
        {13058, "Hand A"},
        {13059, "Tie"},
        {13060, "Hand B"},
        {13061, " chips"},
        {13063, "Betting has closed; wait for the next round."},
        {13064, "Not enough chips for this table."},
        {13065, "Under the table's smallest bet."},
    };
}

}  // namespace testsupport
