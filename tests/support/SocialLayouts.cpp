/*
 * Builds the conversation window and the three finder pages from chat-window textures and writes
 * them as .ui files. The Social helpers make single records; FinderPage lays down the part the
 * finder pages share, and AddListAndHeaders and AddSortButtons then append to it. Because these
 * calls append, their order decides the index of each control, and a page may put its own controls
 * between them. The column widths are passed to both list helpers, which keeps headers and sort
 * buttons aligned.
 */
#include "support/SocialLayouts.h"

#include <filesystem>
#include <vector>

#include "support/ChatLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Ids = ChatTextureIds;

UiRecord SocialImage(int x, int y, int w, int h, int32_t texture) {
    return fixtures::UiImageRecord(0, x, y, w, h, texture);
}

// Works on its own copy and overwrites size and position together, keeping each pair of fields
// equal. Children are left alone, so a caller that changes the size has to fit them itself, as
// SocialButton does.
UiRecord SocialPlaced(UiRecord r, int x, int y, int w, int h) {
    r.width = r.width2 = w;
    r.height = r.height2 = h;
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    return r;
}

UiRecord SocialButton(int x, int y, int w, int h, const std::string& caption) {
    UiRecord button = SocialPlaced(fixtures::UiButtonRecord(0, x, y, caption), x, y, w, h);
    // The second and third state pictures share the hover texture, so those two states look the
    // same.
    const int32_t textures[] = {Ids::kButton, Ids::kButtonHover, Ids::kButtonHover};
    for (int i = 0; i < 3 && i < static_cast<int>(button.children.size()); ++i)
        button.children[static_cast<size_t>(i)] = SocialImage(0, 0, w, h, textures[i]);
    // The caption child is widened to the whole button so that it is aligned within the button's
    // face.
    if (button.children.size() > 3) {
        UiRecord& text = button.children[3];
        text.width = text.width2 = w;
        text.height = text.height2 = h;
        text.alignKey = 5;
    }
    return button;
}

UiRecord SocialOfType(int32_t type, int x, int y, int w, int h) {
    // The texture is 0 because the record only borrows the image's shape; what shows comes from
    // the children the callers add.
    UiRecord r = SocialPlaced(SocialImage(x, y, w, h, 0), x, y, w, h);
    r.type = type;
    return r;
}

UiRecord SocialEdit(int x, int y, int w, int h) {
    UiRecord input = SocialOfType(fixtures::kUiEditBox, x, y, w, h);
    // The field is cut into a left end, a middle and a right end. The ends stay 4 pixels wide and
    // the middle takes the rest: a box 70 wide gives 4, 62 and 4. The width must therefore exceed
    // 8 for the middle to have any.
    input.children = {SocialImage(0, 0, 4, h, Ids::kField), SocialImage(4, 0, w - 8, h, Ids::kField),
                      SocialImage(w - 4, 0, 4, h, Ids::kField)};
    return input;
}

UiRecord SocialList(int x, int y, int w, int h) {
    UiRecord list = SocialOfType(fixtures::kUiListBox, x, y, w, h);
    list.children = {SocialImage(0, 0, w, 14, Ids::kField), fixtures::UiScrollBarRecord(0, 0, 0, h)};
    return list;
}

UiRecord SocialText(int x, int y, int w, int h) {
    return fixtures::UiPlacedText(x, y, w, h);
}

fixtures::UiLayout SocialWindow(int width, int height) {
    fixtures::UiLayout layout;
    layout.width = width;
    layout.height = height;
    layout.background.push_back(SocialImage(0, 0, width, height, Ids::kPanel));
    return layout;
}

// Title, close, then the row of buttons (captions).
fixtures::UiLayout FinderPage(const std::vector<std::string>& buttons) {
    using G = FinderGeometry;
    fixtures::UiLayout layout = SocialWindow(G::kWidth, G::kHeight);
    layout.anchorKind = 4;  // centred
    std::vector<UiRecord>& c = layout.controls;
    c.push_back(SocialButton(0, 0, G::kWidth - 24, 20, "Finder"));
    c.push_back(SocialButton(G::kWidth - 20, 2, 16, 16, "x"));
    // Buttons start at control 2 and stand 50 pixels apart, each 46 wide. The friend page's eight
    // end at x 406, inside the 420-pixel window; a ninth would run past the edge.
    for (size_t i = 0; i < buttons.size(); ++i)
        c.push_back(SocialButton(G::ButtonX(static_cast<int>(i)), G::kButtonY, 46, 20, buttons[i]));
    return layout;
}

void AddListAndHeaders(fixtures::UiLayout& layout, const std::vector<int>& columns) {
    using G = FinderGeometry;
    layout.controls.push_back(SocialList(G::kListX, G::kListY, G::kListWidth, G::kListHeight));
    // Headers are laid end to end from the list's left edge. The widths should add up to the
    // list's 400 pixels, as 40 + 110 + 90 + 100 + 60 does for friends.
    int x = G::kListX;
    for (int w : columns) {
        layout.controls.push_back(SocialText(x, G::kListY - 14, w, 12));
        x += w;
    }
}

// Repeats the header rectangles exactly, so the caller must pass the same columns. It is separate
// from AddListAndHeaders because the search page places six controls between the headers and the
// sort buttons.
void AddSortButtons(fixtures::UiLayout& layout, const std::vector<int>& columns) {
    using G = FinderGeometry;
    int x = G::kListX;
    for (int w : columns) {
        layout.controls.push_back(SocialButton(x, G::kListY - 14, w, 12, ""));
        x += w;
    }
}

void WriteSocialLayout(const std::string& folder, const char* file, const fixtures::UiLayout& layout) {
    const std::string path = folder + "/bitmaps/interface4/UI/" + file;
    // Does nothing when the directory is already there, so repeated writes into one folder work;
    // this overload throws if the directory cannot be made.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteSampleFile(path, fixtures::WriteUiLayout(layout));
}

}  // namespace

fixtures::UiLayout TalkLayout() {
    using G = TalkGeometry;
    fixtures::UiLayout layout = SocialWindow(G::kWidth, G::kHeight);
    layout.anchorKind = 5;  // at the right edge, centred vertically
    // With the 10-pixel margin on a 1024 x 768 client the window stands at 754, 274, the values of
    // TalkGeometry's kX and kY. Changing the anchor here means changing those too.
    layout.anchorX = G::kRightMargin;
    // The list runs from y 46 to 190 and the message box from 196 to 214, both derived from the
    // height. The 1 x 1 text holds index 7, which keeps the minimised button at 8.
    layout.controls = {SocialButton(0, 0, G::kWidth - 60, 20, "1:1"),
                       SocialButton(G::kWidth - 56, 2, 16, 16, "_"),
                       SocialButton(G::kWidth - 38, 2, 16, 16, "x"),
                       SocialButton(G::kWidth - 20, 2, 16, 16, "X"),
                       SocialEdit(6, 24, G::kWidth - 12, 18),
                       SocialList(6, 46, G::kWidth - 12, G::kHeight - 76),
                       SocialEdit(6, G::kHeight - 24, G::kWidth - 12, 18),
                       SocialText(0, 0, 1, 1),
                       SocialButton(0, 0, 30, 30, "1:1")};
    return layout;
}

fixtures::UiLayout FriendPageLayout() {
    const std::vector<int> columns = {40, 110, 90, 100, 60};
    // The eight buttons are controls 2 to 9, the list is 10, the headers are 11 to 15 and the sort
    // buttons 16 to 20.
    fixtures::UiLayout layout = FinderPage({"Block", "Find", "Add", "Del", "Talk", "Party", "Wsp", "Ref"});
    AddListAndHeaders(layout, columns);
    AddSortButtons(layout, columns);
    return layout;
}

fixtures::UiLayout BlockPageLayout() {
    const std::vector<int> columns = {150, 250};
    // With five buttons the list moves to control 7, the headers to 8 and 9 and the sort buttons
    // to 10 and 11.
    fixtures::UiLayout layout = FinderPage({"Friend", "Find", "Add", "Del", "Memo"});
    AddListAndHeaders(layout, columns);
    AddSortButtons(layout, columns);
    return layout;
}

fixtures::UiLayout SearchPageLayout() {
    const std::vector<int> columns = {140, 110, 150};
    fixtures::UiLayout layout = FinderPage({"Block", "Friend", "Add", "Blk", "Wsp", "Talk"});
    AddListAndHeaders(layout, columns);
    // Title, close, six buttons, the list and three headers take 0 to 11, so adding a button or a
    // column shifts the numbers noted below.
    std::vector<UiRecord>& c = layout.controls;
    c.push_back(SocialButton(360, 270, 50, 20, "Find"));  // 12
    c.push_back(SocialButton(10, 270, 16, 16, ""));       // 13 option
    c.push_back(SocialText(30, 270, 100, 14));            // 14 count
    c.push_back(SocialEdit(130, 268, 70, 18));            // 15 name
    c.push_back(SocialEdit(205, 268, 70, 18));            // 16 class
    c.push_back(SocialEdit(280, 268, 75, 18));            // 17 third
    AddSortButtons(layout, columns);                      // 18-20
    return layout;
}

void WriteSocialLayouts(const std::string& folder) {
    WriteSocialLayout(folder, "Talk.ui", TalkLayout());
    WriteSocialLayout(folder, "Msn_Seach_1.ui", FriendPageLayout());
    WriteSocialLayout(folder, "Msn_Seach_2.ui", BlockPageLayout());
    WriteSocialLayout(folder, "Msn_Seach_3.ui", SearchPageLayout());
}

}  // namespace testsupport
