/*
 * Builds a small 500 by 400 window layout in memory and saves its serialized bytes as a .ui file
 * under a program folder. The builder touches no disk, so a test can compare against the same
 * records that the writer stores. Texture ids and window size are shared constants, so the
 * background, title bar and close button follow a changed size, while the tree and list keep fixed
 * rectangles.
 */
#include "support/GuideLayouts.h"

#include <fstream>

#include "platform/win32/Paths.h"

namespace testsupport {

namespace {
constexpr int32_t kGuidePanel = 170, kGuideButton = 171, kGuideSelection = 172;
constexpr int kGuideWidth = 500, kGuideHeight = 400;
}  // namespace

fixtures::UiLayout GuideLayout() {
    fixtures::UiLayout layout;
    layout.width = kGuideWidth;
    layout.height = kGuideHeight;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, kGuideWidth, kGuideHeight, kGuidePanel));
    fixtures::UiRecord tree = fixtures::UiPictureRecord(10, 30, 180, 360, 0);
    tree.type = fixtures::kUiTree;
    // Child positions start again at 0 inside their parent: the row is 168 wide and the scroll bar
    // begins at x 168, which leaves it 12 of the tree's 180 pixels.
    fixtures::UiRecord rowFrame = fixtures::UiPictureRecord(0, 0, 168, 18, 0);
    rowFrame.type = fixtures::kUiBox;
    rowFrame.children = {fixtures::UiPictureRecord(0, 0, 4, 18, kGuideSelection),
                         fixtures::UiPictureRecord(0, 0, 8, 18, kGuideSelection),
                         fixtures::UiPictureRecord(0, 0, 4, 18, kGuideSelection)};
    tree.children = {rowFrame, fixtures::UiPictureButton(0, 0, 10, 10, kGuideButton),
                     fixtures::UiPictureButton(0, 0, 10, 10, kGuideButton),
                     fixtures::UiScrollBarRecord(0, 168, 0, 360)};
    fixtures::UiRecord list = fixtures::UiPictureRecord(200, 30, 290, 360, 0);
    list.type = fixtures::kUiListBox;
    list.children = {fixtures::UiPictureRecord(0, 0, 278, 14, kGuideSelection),
                     fixtures::UiScrollBarRecord(0, 278, 0, 360)};
    layout.controls = {fixtures::UiPictureButton(0, 0, kGuideWidth - 30, 20, kGuideButton),
                       fixtures::UiPictureButton(kGuideWidth - 25, 2, 20, 20, kGuideButton), tree, list};
    return layout;
}

void WriteGuideLayout(const std::string& programFolder) {
    const std::string ui = programFolder + "/bitmaps/interface4/UI";
    // An output stream does not create missing folders, so the path must exist before the file is
    // opened.
    win32::CreateDirectories(ui);
    const std::string bytes = fixtures::WriteUiLayout(GuideLayout());
    std::ofstream out(ui + "/07_Guide.ui", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
