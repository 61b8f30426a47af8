/*
 * Builds the item explain, socket explain, slot booster and pet explain windows and writes them,
 * with a potion script, into a sample folder. The socket window is the plain explain window with
 * more height and further controls appended, so a change to ExplainWindowLayout reaches both.
 * Callers address background pieces and controls by index, which makes the push order binding.
 * WriteItemExplainLayouts relies on this when it swaps the frame pieces and the title button for
 * sample pictures before serialising.
 */
#include "support/ItemExplainLayouts.h"

#include "platform/win32/Paths.h"
#include "support/NpcMenuLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Geometry = ItemExplainGeometry;
// The button captions keep the text box's own alignment.
constexpr int32_t kCaptionAlign = 3;

UiRecord ExplainImage(int x, int y, int w, int h, int32_t texture) {
    return fixtures::UiPictureRecord(x, y, w, h, texture);
}

}  // namespace

fixtures::UiLayout ExplainWindowLayout(int32_t firstTexture, int32_t buttonTexture) {
    // The nine frame pieces take background indices 0 to 8; the two records pushed below become 9
    // and 10.
    fixtures::UiLayout layout = fixtures::UiFramePiecesLayout(firstTexture);
    layout.width = Geometry::kWidth;
    layout.height = Geometry::kHeight;
    layout.anchorKind = 4;
    UiRecord backName = fixtures::UiTextBoxRecord(0, 40, 4, 180, 14, "");
    // The second size pair is set to the same values as the first, here and for the icon and name.
    backName.width2 = 180;
    backName.height2 = 14;
    layout.background.push_back(backName);
    layout.background.push_back(ExplainImage(0, 20, Geometry::kWidth, 2, buttonTexture));

    UiRecord icon = fixtures::UiImageRecord(0, Geometry::kIconX, Geometry::kIconY, 32, 32, 0);
    // Made as an image record, then retyped as a box; the list below is turned from a picture into
    // a list box the same way.
    icon.type = fixtures::kUiBox;
    icon.width2 = icon.height2 = 32;
    UiRecord name = fixtures::UiTextBoxRecord(0, 52, 34, 190, 16, "");
    name.width2 = 190;
    name.height2 = 16;
    UiRecord list =
        ExplainImage(Geometry::kListX, Geometry::kListY, Geometry::kListWidth, Geometry::kListHeight, 0);
    list.type = fixtures::kUiListBox;
    // One child record, 14 high and as wide as the list.
    list.children = {ExplainImage(0, 0, Geometry::kListWidth, 14, 0)};
    layout.controls = {
        fixtures::UiCaptionButton(0, 0, Geometry::kWidth - 24, 20, buttonTexture, "Item", kCaptionAlign),
        icon, name, list,
        fixtures::UiCaptionButton(Geometry::kWidth - 22, 2, 18, 16, buttonTexture, "x", kCaptionAlign)};
    return layout;
}

fixtures::UiLayout SocketExplainLayout(int32_t firstTexture, int32_t buttonTexture, int32_t filledTexture,
                                       int32_t emptyTexture) {
    using S = SocketExplainGeometry;
    // Controls 0 to 4 and the background come from the plain window; what follows is appended from
    // index 5 on, giving 14 controls.
    fixtures::UiLayout layout = ExplainWindowLayout(firstTexture, buttonTexture);
    // 110 + 80 = 190. The frame pieces keep the sizes they already have.
    layout.height += 80;
    // Holds index 5, so that the booster button lands on 6 and the sockets on 7 to 11.
    UiRecord unused = fixtures::UiImageRecord(0, 0, 0, 1, 1, 0);
    unused.type = fixtures::kUiBox;
    layout.controls.push_back(unused);
    layout.controls.push_back(
        fixtures::UiCaptionButton(S::kBoosterX, 0, 80, 20, buttonTexture, "Boost", kCaptionAlign));
    // Sockets stand 30 apart and are 24 wide, leaving gaps of 6: x = 20, 50, 80, 110, 140.
    for (int k = 0; k < 5; ++k)
        layout.controls.push_back(fixtures::UiCaptionButton(S::kSocketX + S::kSocketStep * k, 0, 24, 24,
                                                            buttonTexture, "", kCaptionAlign));
    layout.controls.push_back(ExplainImage(0, 0, 24, 24, filledTexture));
    layout.controls.push_back(ExplainImage(0, 0, 24, 24, emptyTexture));
    return layout;
}

fixtures::UiLayout SlotBoosterLayout(int32_t buttonTexture, int32_t emptyTexture) {
    using B = SlotBoosterGeometry;
    fixtures::UiLayout layout;
    layout.width = B::kWidth;
    layout.height = B::kHeight;
    layout.anchorKind = 4;
    layout.background.push_back(ExplainImage(0, 0, B::kWidth, B::kHeight, buttonTexture));
    auto& c = layout.controls;
    c.push_back(fixtures::UiCaptionButton(0, 0, B::kWidth - 24, 20, 0, "Booster", kCaptionAlign));
    c.push_back(fixtures::UiCaptionButton(B::kWidth - 22, 2, 18, 16, buttonTexture, "x", kCaptionAlign));
    for (int k = 0; k < 5; ++k) c.push_back(ExplainImage(B::SocketX(k), B::kSocketY, 32, 32, buttonTexture));
    c.push_back(ExplainImage(0, 0, 32, 32, emptyTexture));
    // Here k is the control index itself: seven records that fill places 8 to 14.
    for (int k = 8; k <= 14; ++k) c.push_back(ExplainImage(0, 0, 32, 32, 0));
    // The cell is centred across the window: 94 + 32 / 2 = 110, half of 220.
    UiRecord cell = fixtures::UiImageRecord(0, 94, 40, 32, 32, 0);
    cell.type = fixtures::kUiBox;
    cell.width2 = cell.height2 = 32;
    c.push_back(cell);
    // These buttons cover the socket pictures at the same places and carry texture 0, so button 16
    // + k belongs to picture 2 + k.
    for (int k = 0; k < 5; ++k)
        c.push_back(fixtures::UiCaptionButton(B::SocketX(k), B::kSocketY, 32, 32, 0, "", kCaptionAlign));
    // All seven frames share one place, so they differ by index alone.
    for (int k = 0; k < 7; ++k) c.push_back(ExplainImage(70, 150, 64, 32, buttonTexture));
    c.push_back(
        fixtures::UiCaptionButton(80, B::kHeight - 24, 60, 20, buttonTexture, "Close", kCaptionAlign));
    return layout;
}

fixtures::UiLayout PetExplainLayout(int32_t buttonTexture) {
    fixtures::UiLayout layout;
    layout.width = 140;
    layout.height = 160;
    // 70, 80 is half of the 140 x 160 window size in each direction.
    UiRecord box = fixtures::UiImageRecord(0, 70, 80, 128, 128, 0);
    box.type = fixtures::kUiBox;
    box.width2 = box.height2 = 128;
    layout.controls = {box, fixtures::UiCaptionButton(118, 2, 18, 16, buttonTexture, "x", kCaptionAlign)};
    return layout;
}

void WriteItemExplainLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    // The nine frame pieces are the NPC menu's 16-pixel title picture, each piece as large as the
    // picture; the title button is see-through, so that the name in the second name box shows on it.
    fixtures::UiLayout layout = ExplainWindowLayout(NpcMenuTextureIds::kTitle, NpcMenuTextureIds::kButton);
    // Stops at 9 because records 9 and 10 are the second name box and the title strip. Setting one
    // texture for all pieces replaces the run from kTitle to kTitle + 8 that the builder assigned.
    for (size_t i = 0; i < 9; ++i) {
        UiRecord& piece = layout.background[i];
        piece.textureId = NpcMenuTextureIds::kTitle;
        piece.width = piece.width2 = piece.height = piece.height2 = 16;
    }
    layout.controls[0] = fixtures::UiCaptionButton(0, 0, Geometry::kWidth - 24, 20, 0, "", kCaptionAlign);
    WriteSampleFile(ui + "/Explain_Window.ui", fixtures::WriteUiLayout(layout));
    fixtures::UiLayout socket = SocketExplainLayout(NpcMenuTextureIds::kTitle, NpcMenuTextureIds::kButton,
                                                    NpcMenuTextureIds::kButton, NpcMenuTextureIds::kTitle);
    // Copies the pieces after they were changed above, so both windows get the same frame; the
    // title button on the next line follows the same order.
    for (size_t i = 0; i < 9; ++i) socket.background[i] = layout.background[i];
    socket.controls[0] = layout.controls[0];
    WriteSampleFile(ui + "/08_Made_Explain_Window.ui", fixtures::WriteUiLayout(socket));
    WriteSampleFile(ui + "/08_Made_5.ui", fixtures::WriteUiLayout(SlotBoosterLayout(
                                              NpcMenuTextureIds::kButton, NpcMenuTextureIds::kTitle)));
    WriteSampleFile(ui + "/Pet_Explain.ui",
                    fixtures::WriteUiLayout(PetExplainLayout(NpcMenuTextureIds::kButton)));
    const std::string scripts = folder + "/bitmaps/interface4/itemscript";
    win32::CreateDirectories(scripts);
    WriteSampleFile(scripts + "/" + SampleItemExplain::kPotionScriptFile,
                    SampleItemExplain::kPotionScriptText);
}

// Pairs of text id and label. The ids are not in ascending order, so a lookup has to scan or build
// its own map. The labels are string literals and outlive the returned vector.
std::vector<std::pair<int32_t, const char*>> SampleItemExplainTexts() {
    return {{3020, "Weight"},    {200019, "Level"}, {1107, "Sells for"}, {3028, "Price"},
            {8011, "Cool-down"}, {8012, "s"},       {200023, "Races"},   {3025, "Attack"},
            {3026, "Speed"},     {3037, "normal"},  {3402, "Sword"},     {3429, "Potion"}};
}

}  // namespace testsupport
