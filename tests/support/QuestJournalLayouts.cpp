/*
 * Builds the two journal pages, the quest times window and the recommendation window, and writes
 * each to its own layout file. All start from PanelLayout, which gives the size, anchor and
 * background, then fill in their controls, with ListBox making the lists. Only layouts are written
 * here: the picture ids are those that WriteQuestDialogTextures lists, so a test that needs the
 * pictures has to call that as well.
 */
#include "support/QuestJournalLayouts.h"

#include <fstream>

#include "platform/win32/Paths.h"

namespace testsupport {

namespace {
using G = QuestJournalGeometry;
// The quest dialog pages' pictures.
constexpr int32_t kPanel = 150, kTitle = 151, kButton = 152, kSelection = 153;

fixtures::UiLayout PanelLayout(int width, int height) {
    fixtures::UiLayout layout;
    layout.width = width;
    layout.height = height;
    layout.anchorY = 200;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, width, height, kPanel));
    return layout;
}

// The selection bar and the scroll bar share the width without overlapping: for a list 100 wide
// the bar covers 0 to 88 and the scroll bar starts at 88.
fixtures::UiRecord ListBox(int x, int y, int width, int height) {
    fixtures::UiRecord list = fixtures::UiPictureRecord(x, y, width, height, 0);
    list.type = fixtures::kUiListBox;
    list.children = {fixtures::UiPictureRecord(0, 0, width - 12, 14, kSelection),
                     fixtures::UiScrollBarRecord(0, width - 12, 0, height)};
    return list;
}

}  // namespace

fixtures::UiLayout QuestJournalLayout(bool donePage) {
    fixtures::UiLayout layout = PanelLayout(G::kWidth, G::kHeight);
    fixtures::UiRecord tree =
        fixtures::UiPictureRecord(G::kTreeX, G::kTreeY, G::kTreeWidth, G::kTreeHeight, 0);
    // Like the list boxes, the tree is a picture record given another type after creation.
    tree.type = fixtures::kUiTree;
    // One nested record serves as the row's frame. Its three pictures are 4, 8 and 4 wide and all
    // sit at 0, so their order, not their position, tells them apart.
    fixtures::UiRecord rowFrame = fixtures::UiPictureRecord(0, 0, G::kTreeWidth - 12, G::kRowHeight, 0);
    rowFrame.type = fixtures::kUiBox;
    rowFrame.children = {fixtures::UiPictureRecord(0, 0, 4, G::kRowHeight, kSelection),
                         fixtures::UiPictureRecord(0, 0, 8, G::kRowHeight, kSelection),
                         fixtures::UiPictureRecord(0, 0, 4, G::kRowHeight, kSelection)};
    // Child order is row frame, two small buttons, scroll bar. The buttons are identical, so only
    // their places 1 and 2 distinguish them.
    tree.children = {rowFrame, fixtures::UiPictureButton(0, 0, 10, 10, kButton),
                     fixtures::UiPictureButton(0, 0, 10, 10, kButton),
                     fixtures::UiScrollBarRecord(0, G::kTreeWidth - 12, 0, G::kTreeHeight)};
    auto button = [](int x, const char* caption) {
        return fixtures::UiCaptionButton(x, G::kButtonY, G::kButtonWidth, G::kButtonHeight, kButton, caption);
    };
    // Both pages have the same nine controls in the same places, with the tree at 4 and the list
    // at 5. donePage changes just two captions: the title names the page shown and control 7 names
    // the other one.
    layout.controls = {
        fixtures::UiCaptionButton(0, 0, G::kWidth - 24, 20, kTitle, donePage ? "Done" : "Doing"),
        fixtures::UiCaptionButton(G::kWidth - 22, 2, 18, 18, kButton, "x"),
        button(G::kGiveUpX, "Give up"),
        button(G::kCloseX, "Close"),
        tree,
        ListBox(G::kListX, G::kListY, G::kListWidth, G::kListHeight),
        fixtures::UiPictureRecord(0, 0, 1, 1, kSelection),
        button(G::kOtherPageX, donePage ? "Doing" : "Done"),
        button(G::kTimesX, "Times")};
    return layout;
}

fixtures::UiLayout QuestTimeLayout() {
    using T = QuestTimeGeometry;
    fixtures::UiLayout layout = PanelLayout(T::kWidth, T::kHeight);
    const fixtures::UiRecord list = ListBox(T::kListX, T::kListY, T::kListWidth, T::kListHeight);
    // The first three controls, title, close and list, come in the same order as in
    // QuestRecommendLayout.
    layout.controls = {fixtures::UiCaptionButton(0, 0, T::kWidth - 24, 20, kTitle, "Times"),
                       fixtures::UiCaptionButton(T::kWidth - 22, 2, 18, 18, kButton, "x"), list};
    return layout;
}

fixtures::UiLayout QuestRecommendLayout() {
    using R = QuestRecommendGeometry;
    fixtures::UiLayout layout = PanelLayout(R::kWidth, R::kHeight);
    const fixtures::UiRecord list = ListBox(R::kListX, R::kListY, R::kListWidth, R::kListHeight);
    auto button = [](int x, const char* caption) {
        return fixtures::UiCaptionButton(x, R::kButtonY, R::kButtonWidth, R::kButtonHeight, kButton, caption);
    };
    // The 32 x 32 picture button goes last, which leaves the buttons at places 3 and 4. It lies at
    // the panel's origin, over the start of the title bar.
    layout.controls = {fixtures::UiCaptionButton(0, 0, R::kWidth - 24, 20, kTitle, "Quests for you"),
                       fixtures::UiCaptionButton(R::kWidth - 22, 2, 18, 18, kButton, "x"),
                       list,
                       button(R::kMinimiseX, "Later"),
                       button(R::kForgetX, "Forget"),
                       fixtures::UiPictureButton(0, 0, 32, 32, kTitle)};
    return layout;
}

void WriteQuestJournalLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    // The first entry spells out the pair type, which lets the others be plain braces. All four
    // layouts are built before the first file is opened.
    for (const auto& [name, layout] :
         {std::pair<const char*, fixtures::UiLayout>{"Quest_1.ui", QuestJournalLayout(false)},
          {"Quest_2.ui", QuestJournalLayout(true)},
          {"Quest_Time.ui", QuestTimeLayout()},
          {"Quest_Time_2.ui", QuestRecommendLayout()}}) {
        const std::string bytes = fixtures::WriteUiLayout(layout);
        // An existing file is emptied first, so a shorter layout leaves no old bytes behind it.
        std::ofstream out(ui + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace testsupport
