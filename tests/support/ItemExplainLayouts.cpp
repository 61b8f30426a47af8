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
    fixtures::UiLayout layout = fixtures::UiFramePiecesLayout(firstTexture);
    layout.width = Geometry::kWidth;
    layout.height = Geometry::kHeight;
    layout.anchorKind = 4;
    UiRecord backName = fixtures::UiTextBoxRecord(0, 40, 4, 180, 14, "");
    backName.width2 = 180;
    backName.height2 = 14;
    layout.background.push_back(backName);
    layout.background.push_back(ExplainImage(0, 20, Geometry::kWidth, 2, buttonTexture));

    UiRecord icon = fixtures::UiImageRecord(0, Geometry::kIconX, Geometry::kIconY, 32, 32, 0);
    icon.type = fixtures::kUiBox;
    icon.width2 = icon.height2 = 32;
    UiRecord name = fixtures::UiTextBoxRecord(0, 52, 34, 190, 16, "");
    name.width2 = 190;
    name.height2 = 16;
    UiRecord list =
        ExplainImage(Geometry::kListX, Geometry::kListY, Geometry::kListWidth, Geometry::kListHeight, 0);
    list.type = fixtures::kUiListBox;
    list.children = {ExplainImage(0, 0, Geometry::kListWidth, 14, 0)};
    layout.controls = {
        fixtures::UiCaptionButton(0, 0, Geometry::kWidth - 24, 20, buttonTexture, "Item", kCaptionAlign),
        icon, name, list,
        fixtures::UiCaptionButton(Geometry::kWidth - 22, 2, 18, 16, buttonTexture, "x", kCaptionAlign)};
    return layout;
}

void WriteItemExplainLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    // The nine frame pieces are the NPC menu's 16-pixel title picture, each piece as large as the
    // picture; the title button is see-through, so that the name in the second name box shows on it.
    fixtures::UiLayout layout = ExplainWindowLayout(NpcMenuTextureIds::kTitle, NpcMenuTextureIds::kButton);
    for (size_t i = 0; i < 9; ++i) {
        UiRecord& piece = layout.background[i];
        piece.textureId = NpcMenuTextureIds::kTitle;
        piece.width = piece.width2 = piece.height = piece.height2 = 16;
    }
    layout.controls[0] = fixtures::UiCaptionButton(0, 0, Geometry::kWidth - 24, 20, 0, "", kCaptionAlign);
    WriteSampleFile(ui + "/Explain_Window.ui", fixtures::WriteUiLayout(layout));
    const std::string scripts = folder + "/bitmaps/interface4/itemscript";
    win32::CreateDirectories(scripts);
    WriteSampleFile(scripts + "/" + SampleItemExplain::kPotionScriptFile,
                    SampleItemExplain::kPotionScriptText);
}

std::vector<std::pair<int32_t, const char*>> SampleItemExplainTexts() {
    return {{3020, "Weight"},    {200019, "Level"}, {1107, "Sells for"}, {3028, "Price"},
            {8011, "Cool-down"}, {8012, "s"},       {200023, "Races"},   {3025, "Attack"},
            {3026, "Speed"},     {3037, "normal"},  {3402, "Sword"},     {3429, "Potion"}};
}

}  // namespace testsupport
