/*
 * Builds the tutorial windows' layouts in code and writes each to its .ui file. TutorialLayout
 * starts from a common 300 x 200 window with a panel behind it, then fills in the controls by
 * window id; WriteTutorialLayouts pairs the ids with file names and serialises the layouts. The
 * order of the controls matters, as the windows find them by index.
 */
#include "support/TutorialLayouts.h"

#include <fstream>
#include <vector>

#include "platform/win32/Paths.h"
#include "support/FrontEndLayouts.h"

namespace testsupport {

namespace {

using G = TutorialGeometry;
// The front end's panel and button pictures; the mouse pictures are ids of their own.
constexpr int32_t kPanel = FrontEndTextureIds::kPanel, kButtonPicture = FrontEndTextureIds::kButton,
                  kMousePicture = 162;

fixtures::UiRecord TutorialButton(int x, int y) {
    return fixtures::UiPictureButton(x, y, G::kButton, G::kButton, kButtonPicture);
}

// A list box 280 wide with two children: a row picture of 268 x 14, which leaves 12 pixels of the
// width free, and a scroll bar record as high as the list.
fixtures::UiRecord TutorialList(int y) {
    fixtures::UiRecord list = fixtures::UiPictureRecord(10, y, G::kWidth - 20, G::kListHeight, 0);
    list.type = fixtures::kUiListBox;
    list.children = {fixtures::UiPictureRecord(0, 0, G::kWidth - 32, 14, kPanel),
                     fixtures::UiScrollBarRecord(0, G::kWidth - 32, 0, G::kListHeight)};
    return list;
}

// Controls 2-5: the four mouse pictures, side by side.
void AddMousePictures(std::vector<fixtures::UiRecord>& controls) {
    // Lefts are 40, 70, 100 and 130, with picture ids 162 to 165.
    for (int i = 0; i < 4; ++i)
        controls.push_back(fixtures::UiPictureRecord(40 + i * 30, 40, 24, 24, kMousePicture + i));
}

}  // namespace

fixtures::UiLayout TutorialLayout(int windowId) {
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    layout.anchorX = 100;
    layout.anchorY = 100;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, G::kWidth, G::kHeight, kPanel));
    auto& c = layout.controls;
    // Placed for the common width of 300, so at x = 270; a case that changes the width has to make
    // its own close button.
    const fixtures::UiRecord close = TutorialButton(G::kWidth - 30, 5);
    // An id without a case keeps the common size and panel and has no controls.
    switch (windowId) {
        case 298:  // mouse: close, frame, four pictures
            c = {close, fixtures::UiPictureRecord(10, 40, 24, 24, kPanel)};
            AddMousePictures(c);
            break;
        case 299:  // help change: close
            c = {close};
            break;
        case 300:  // help mark: title bar, close
            c = {fixtures::UiPictureButton(0, 0, G::kWidth - 40, G::kButton, kButtonPicture), close};
            break;
        case 301:  // world: title, close, list, close, leave, list
            // Index 2 is the upper list and index 5 the lower one; a control put in between would
            // shift the ones after it.
            c = {fixtures::UiPictureButton(0, 0, G::kWidth - 40, G::kButton, kButtonPicture),
                 close,
                 TutorialList(30),
                 TutorialButton(10, G::kHeight - 30),
                 TutorialButton(60, G::kHeight - 30),
                 TutorialList(100)};
            break;
        case 302:
        case 303: {  // screen dialogs 1 and 2: close, the picture box sized to the dialog's picture
            // 302 holds a 256 x 342 box in a 276 x 382 window, 303 a 342 x 256 box in one of 362 x
            // 296: 20 pixels are added to the width and 40 to the height.
            const bool tall = windowId == 302;
            layout.width = (tall ? 256 : 342) + 20;
            layout.height = (tall ? 342 : 256) + 40;
            // Replaces the common panel, which was made for 300 x 200 before the size changed.
            layout.background = {fixtures::UiPictureRecord(0, 0, layout.width, layout.height, kPanel)};
            fixtures::UiRecord box = fixtures::UiPictureRecord(10, 30, tall ? 256 : 342, tall ? 342 : 256, 0);
            box.type = fixtures::kUiBox;
            c = {TutorialButton(layout.width - 30, 5), box};
            break;
        }
        case 304: {  // screen dialog 3: close, frame, four mouse pictures, picture box, title
            c = {close, fixtures::UiPictureRecord(10, 40, 24, 24, kPanel)};
            // Appends at the end, so the pictures become 2 to 5, the box 6 and the text 7.
            AddMousePictures(c);
            fixtures::UiRecord box = fixtures::UiPictureRecord(10, 70, 197, 100, 0);
            box.type = fixtures::kUiBox;
            c.push_back(box);
            c.push_back(fixtures::UiPlacedText(10, 180, 200, 16));
            break;
        }
        case 305:  // the macro cursor: four pictures
            layout.width = layout.height = 32;
            // The cursor has no panel behind it; its four pictures lie on top of one another at
            // the same place.
            layout.background.clear();
            for (int i = 0; i < 4; ++i)
                c.push_back(fixtures::UiPictureRecord(0, 0, 32, 32, kMousePicture + i));
            break;
        case 308:  // confirm: leave, stay
            c = {TutorialButton(40, G::kHeight - 30), TutorialButton(120, G::kHeight - 30)};
            break;
        default:
            break;
    }
    return layout;
}

void WriteTutorialLayouts(const std::string& programFolder) {
    static constexpr struct {
        int id;
        const char* file;
    } kFiles[] = {{298, "07_Screen_Dlg_Mouse.ui"}, {299, "07_Help_Change.ui"},  {300, "07_Help_Mark.ui"},
                  {301, "07_Zerav_World.ui"},      {302, "07_Screen_Dlg_1.ui"}, {303, "07_Screen_Dlg_2.ui"},
                  {304, "07_Screen_Dlg_3.ui"},     {305, "07_Cuser_Mecro.ui"},  {308, "07_tutoconfirm.ui"}};
    const std::string ui = programFolder + "/bitmaps/interface4/UI";
    // The folders must exist before the loop opens files in them, as a stream does not create
    // them.
    win32::CreateDirectories(ui);
    for (const auto& f : kFiles) {
        const std::string bytes = fixtures::WriteUiLayout(TutorialLayout(f.id));
        std::ofstream out(ui + "/" + f.file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace testsupport
