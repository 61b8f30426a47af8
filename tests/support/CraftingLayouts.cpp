/*
 * Builds six window layouts in memory and writes each to its own .ui file. Small helpers wrap the
 * fixture record makers, Framed supplies the size and background of five windows, and each layout
 * function then adds its controls. A control is identified by its position in the vector, so the
 * order of the calls matters: adding or dropping one shifts every later index.
 */
#include "support/CraftingLayouts.h"

#include "platform/win32/Paths.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using G = CraftingLayoutGeometry;

UiRecord Button(int x, int y, int w, int h, int32_t texture, const std::string& caption = "") {
    return fixtures::UiCaptionButton(x, y, w, h, texture, caption, 5);
}
UiRecord Picture(int x, int y, int w, int h, int32_t texture) {
    return fixtures::UiPlacedPicture(x, y, w, h, texture);
}
UiRecord Text(int x, int y, int w, int h) {
    return fixtures::UiPlacedText(x, y, w, h);
}
UiRecord Scroll(int x, int y, int height) {
    // The same x and y go into the offsets, so the bar's position and its offsets agree.
    UiRecord r = fixtures::UiScrollBarRecord(0, x, y, height);
    r.offsetX = x;
    r.offsetY = y;
    return r;
}
fixtures::UiLayout Framed(int width, int height, int32_t frame) {
    fixtures::UiLayout layout;
    layout.width = width;
    layout.height = height;
    layout.anchorKind = 4;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, width, height, frame));
    return layout;
}

}  // namespace

// Gives 53 controls: 0-3 title, close, row scroll bar and a text, 4-17 the cells, 18 their scroll
// bar, 19-20 fillers, 21-26 the numbered buttons, 27-28 Make and Close, 29-34 the pictures on the
// numbered buttons, and 35-52 the rows.
fixtures::UiLayout RecipeListLayout(int32_t button, int32_t frame) {
    fixtures::UiLayout layout = Framed(G::kListWidth, G::kListHeight, frame);
    auto& c = layout.controls;
    c.push_back(Button(0, 0, G::kListWidth - 24, 20, button, "Recipes"));
    c.push_back(Button(G::kListWidth - 22, 2, 18, 16, button, "x"));
    c.push_back(Scroll(G::kListWidth - 20, G::kRowY, 6 * G::kRowStep));
    c.push_back(Text(10, 22, 240, 16));
    // Two lines of seven: k = 13 lands at x = 10 + 36 * 6 = 226, y = 44 + 36 = 80. The scroll bar
    // that follows starts at 10 + 36 * 7 = 262, just past the last column.
    for (int k = 0; k < 14; ++k)
        c.push_back(Button(G::kCellX + G::kCellStep * (k % 7), G::kCellY + G::kCellStep * (k / 7), G::kCell,
                           G::kCell, 0));
    c.push_back(Scroll(G::kCellX + G::kCellStep * 7, G::kCellY, 2 * G::kCellStep));
    // Two untextured one-pixel pictures occupy indices 19 and 20, so that the numbered buttons
    // start at 21.
    c.push_back(Picture(0, 0, 1, 1, 0));
    c.push_back(Picture(0, 0, 1, 1, 0));
    for (int t = 0; t < 6; ++t) c.push_back(Button(10 + 46 * t, 122, 42, 20, button, std::to_string(t)));
    c.push_back(Button(G::kListWidth - 80, G::kListHeight - 26, 70, 20, button, "Make"));
    c.push_back(Button(10, G::kListHeight - 26, 70, 20, button, "Close"));
    // Picture 29 + t has exactly the rectangle of button 21 + t.
    for (int t = 0; t < 6; ++t) c.push_back(Picture(10 + 46 * t, 122, 42, 20, frame));
    // Row parts are grouped by kind, not by row: row r is text 35 + r, picture 41 + r and button
    // 47 + r. The last row's button runs from y = 150 + 25 * 5 = 275 to 299, clear of the bottom
    // buttons at 304.
    for (int r = 0; r < 6; ++r) c.push_back(Text(G::kRowX + 30, G::kRowY + G::kRowStep * r, 220, 20));
    for (int r = 0; r < 6; ++r) c.push_back(Picture(G::kRowX, G::kRowY + G::kRowStep * r, 24, 24, 0));
    for (int r = 0; r < 6; ++r)
        c.push_back(Button(G::kRowX, G::kRowY + G::kRowStep * r, G::kRowWidth, G::kRowHeight, 0));
    return layout;
}

// Gives 40 controls: 0-3 title, close, scroll bar and the large cell, 4-8 the row cells, 9 a text,
// 10-11 Make and Back, 12-17 a block of texts in two columns, 18-27 the row texts, 28-39 fillers.
fixtures::UiLayout RecipeInfoLayout(int32_t button, int32_t frame) {
    fixtures::UiLayout layout = Framed(G::kInfoWidth, G::kInfoHeight, frame);
    auto& c = layout.controls;
    c.push_back(Button(0, 0, G::kInfoWidth - 24, 20, button, "Recipe"));
    c.push_back(Button(G::kInfoWidth - 22, 2, 18, 16, button, "x"));
    c.push_back(Scroll(G::kInfoWidth - 20, 110, 5 * 30));
    c.push_back(Button(10, 30, 32, 32, 0));
    for (int r = 0; r < 5; ++r) c.push_back(Button(10, 110 + 30 * r, 24, 24, 0));
    c.push_back(Text(50, 30, 200, 16));
    c.push_back(Button(G::kInfoWidth - 80, G::kInfoHeight - 26, 70, 20, button, "Make"));
    c.push_back(Button(10, G::kInfoHeight - 26, 70, 20, button, "Back"));
    c.push_back(Text(50, 48, 80, 16));
    c.push_back(Text(140, 48, 80, 16));
    c.push_back(Text(50, 66, 80, 16));
    c.push_back(Text(140, 66, 80, 16));
    c.push_back(Text(50, 84, 80, 16));
    c.push_back(Text(140, 84, 80, 16));
    // Row r consists of button 4 + r and texts 18 + r and 23 + r, all at y = 110 + 30 * r.
    for (int r = 0; r < 5; ++r) c.push_back(Text(140, 110 + 30 * r, 50, 20));
    for (int r = 0; r < 5; ++r) c.push_back(Text(200, 110 + 30 * r, 50, 20));
    // Here k is the real control index: 28 controls are already in the list, and twelve fillers
    // bring it to 40.
    for (int k = 28; k < 40; ++k) c.push_back(Picture(0, 0, 1, 1, 0));
    return layout;
}

// Gives 28 controls. The one-pixel pictures at 1 and 6 hold their indices, which puts the four
// buttons at 2-5 and the bar pieces at 9-12.
fixtures::UiLayout ProductionGaugeLayout(int32_t button, int32_t frame) {
    fixtures::UiLayout layout = Framed(G::kGaugeWidth, G::kGaugeHeight, frame);
    auto& c = layout.controls;
    c.push_back(Button(0, 0, G::kGaugeWidth, 20, button, "Production"));
    c.push_back(Picture(0, 0, 1, 1, 0));
    for (int k = 0; k < 4; ++k) c.push_back(Button(40 + 60 * k, 110, 32, 32, button));
    c.push_back(Picture(0, 0, 1, 1, 0));
    c.push_back(Text(G::kGaugeWidth - 90, 24, 80, 16));
    c.push_back(Text(10, 24, 150, 16));
    // Pictures 9, 10 and 11 share one rectangle and differ only in texture; 12 is a strip 4 high
    // right below them, at y = 70 + 16 = 86.
    c.push_back(Picture(G::kBarX, G::kBarY, G::kBarWidth, G::kBarHeight, button));
    c.push_back(Picture(G::kBarX, G::kBarY, G::kBarWidth, G::kBarHeight, button));
    c.push_back(Picture(G::kBarX, G::kBarY, G::kBarWidth, G::kBarHeight, frame));
    c.push_back(Picture(G::kBarX, G::kBarY + G::kBarHeight, G::kBarWidth, 4, frame));
    c.push_back(Text(G::kBarX, G::kBarY + 20, G::kBarWidth, 16));
    // Zone lamps of an odd width.
    for (int k = 0; k < 4; ++k) c.push_back(Picture(G::kBarX, G::kBarY - 8, 9, 8, button));
    // Text 18 + k belongs under button 2 + k: both use x = 40 + 60 * k, so the last pair is at
    // 220.
    for (int k = 0; k < 4; ++k) c.push_back(Text(40 + 60 * k, 144, 40, 14));
    c.push_back(Picture(0, 20, G::kGaugeWidth, G::kGaugeHeight - 20, frame));
    c.push_back(Picture(G::kGaugeWidth - 40, 40, 24, 24, button));
    c.push_back(Picture(G::kGaugeWidth - 40, 40, 24, 24, frame));
    c.push_back(Text(10, 42, 60, 14));
    c.push_back(Text(80, 42, 60, 14));
    c.push_back(Text(150, 42, 60, 14));
    return layout;
}

fixtures::UiLayout ProductionActionLayout(int32_t button, int32_t frame) {
    fixtures::UiLayout layout = Framed(200, 80, frame);
    layout.controls = {Text(10, 6, 180, 16), Button(10, 28, 32, 32, 0), Picture(50, 40, 140, 10, button),
                       Text(150, 56, 40, 16)};
    return layout;
}

fixtures::UiLayout ProductionItemLayout(int32_t button, int32_t frame) {
    fixtures::UiLayout layout = Framed(160, 110, frame);
    // The cell and the OK button are both centred in the 160 wide window: 64 + 32 / 2 = 50 + 60 /
    // 2 = 80.
    layout.controls = {Button(0, 0, 160, 20, button, "Produced"), Button(64, 30, 32, 32, 0),
                       Button(50, 80, 60, 20, button, "OK")};
    return layout;
}

fixtures::UiLayout ProductEffectLayout(int32_t picture) {
    // Framed is not used, so this layout has no background picture and keeps the default
    // anchorKind. Its three pictures share a corner and a height and differ in width alone.
    fixtures::UiLayout layout;
    layout.width = 256;
    layout.height = 64;
    layout.controls = {Picture(0, 0, 256, 64, picture), Picture(0, 0, 200, 64, picture),
                       Picture(0, 0, 128, 64, picture)};
    return layout;
}

void WriteCraftingLayouts(const std::string& folder, int32_t button, int32_t frame) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    WriteSampleFile(ui + "/08_Made_11_2_01.ui", fixtures::WriteUiLayout(RecipeListLayout(button, frame)));
    WriteSampleFile(ui + "/08_Made_1.ui", fixtures::WriteUiLayout(RecipeInfoLayout(button, frame)));
    WriteSampleFile(ui + "/08_Made_2.ui", fixtures::WriteUiLayout(ProductionGaugeLayout(button, frame)));
    WriteSampleFile(ui + "/08_Made_3.ui", fixtures::WriteUiLayout(ProductionActionLayout(button, frame)));
    WriteSampleFile(ui + "/08_Made_9.ui", fixtures::WriteUiLayout(ProductionItemLayout(button, frame)));
    WriteSampleFile(ui + "/UIEffect_4.ui", fixtures::WriteUiLayout(ProductEffectLayout(button)));
}

}  // namespace testsupport
