#include "support/QuestJournalLayouts.h"

#include <fstream>

#include "platform/win32/Paths.h"

namespace testsupport {

namespace {
using G = QuestJournalGeometry;
// The quest dialog pages' pictures.
constexpr int32_t kPanel = 150, kTitle = 151, kButton = 152, kSelection = 153;
}  // namespace

fixtures::UiLayout QuestJournalLayout(bool donePage) {
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    layout.anchorY = 200;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, G::kWidth, G::kHeight, kPanel));
    fixtures::UiRecord tree =
        fixtures::UiPictureRecord(G::kTreeX, G::kTreeY, G::kTreeWidth, G::kTreeHeight, 0);
    tree.type = fixtures::kUiTree;
    fixtures::UiRecord rowFrame = fixtures::UiPictureRecord(0, 0, G::kTreeWidth - 12, G::kRowHeight, 0);
    rowFrame.type = fixtures::kUiBox;
    rowFrame.children = {fixtures::UiPictureRecord(0, 0, 4, G::kRowHeight, kSelection),
                         fixtures::UiPictureRecord(0, 0, 8, G::kRowHeight, kSelection),
                         fixtures::UiPictureRecord(0, 0, 4, G::kRowHeight, kSelection)};
    tree.children = {rowFrame, fixtures::UiPictureButton(0, 0, 10, 10, kButton),
                     fixtures::UiPictureButton(0, 0, 10, 10, kButton),
                     fixtures::UiScrollBarRecord(0, G::kTreeWidth - 12, 0, G::kTreeHeight)};
    fixtures::UiRecord list =
        fixtures::UiPictureRecord(G::kListX, G::kListY, G::kListWidth, G::kListHeight, 0);
    list.type = fixtures::kUiListBox;
    list.children = {fixtures::UiPictureRecord(0, 0, G::kListWidth - 12, 14, kSelection),
                     fixtures::UiScrollBarRecord(0, G::kListWidth - 12, 0, G::kListHeight)};
    auto button = [](int x, const char* caption) {
        return fixtures::UiCaptionButton(x, G::kButtonY, G::kButtonWidth, G::kButtonHeight, kButton, caption);
    };
    layout.controls = {
        fixtures::UiCaptionButton(0, 0, G::kWidth - 24, 20, kTitle, donePage ? "Done" : "Doing"),
        fixtures::UiCaptionButton(G::kWidth - 22, 2, 18, 18, kButton, "x"),
        button(G::kGiveUpX, "Give up"),
        button(G::kCloseX, "Close"),
        tree,
        list,
        fixtures::UiPictureRecord(0, 0, 1, 1, kSelection),
        button(G::kOtherPageX, donePage ? "Doing" : "Done"),
        button(G::kTimesX, "Times")};
    return layout;
}

fixtures::UiLayout QuestTimeLayout() {
    using T = QuestTimeGeometry;
    fixtures::UiLayout layout;
    layout.width = T::kWidth;
    layout.height = T::kHeight;
    layout.anchorY = 200;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, T::kWidth, T::kHeight, kPanel));
    fixtures::UiRecord list =
        fixtures::UiPictureRecord(T::kListX, T::kListY, T::kListWidth, T::kListHeight, 0);
    list.type = fixtures::kUiListBox;
    list.children = {fixtures::UiPictureRecord(0, 0, T::kListWidth - 12, 14, kSelection),
                     fixtures::UiScrollBarRecord(0, T::kListWidth - 12, 0, T::kListHeight)};
    layout.controls = {fixtures::UiCaptionButton(0, 0, T::kWidth - 24, 20, kTitle, "Times"),
                       fixtures::UiCaptionButton(T::kWidth - 22, 2, 18, 18, kButton, "x"), list};
    return layout;
}

fixtures::UiLayout QuestRecommendLayout() {
    using R = QuestRecommendGeometry;
    fixtures::UiLayout layout;
    layout.width = R::kWidth;
    layout.height = R::kHeight;
    layout.anchorY = 200;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, R::kWidth, R::kHeight, kPanel));
    fixtures::UiRecord list =
        fixtures::UiPictureRecord(R::kListX, R::kListY, R::kListWidth, R::kListHeight, 0);
    list.type = fixtures::kUiListBox;
    list.children = {fixtures::UiPictureRecord(0, 0, R::kListWidth - 12, 14, kSelection),
                     fixtures::UiScrollBarRecord(0, R::kListWidth - 12, 0, R::kListHeight)};
    auto button = [](int x, const char* caption) {
        return fixtures::UiCaptionButton(x, R::kButtonY, R::kButtonWidth, R::kButtonHeight, kButton, caption);
    };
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
    for (const auto& [name, done] :
         {std::pair<const char*, bool>{"Quest_1.ui", false}, {"Quest_2.ui", true}}) {
        const std::string bytes = fixtures::WriteUiLayout(QuestJournalLayout(done));
        std::ofstream out(ui + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    for (const auto& [name, layout] :
         {std::pair<const char*, fixtures::UiLayout>{"Quest_Time.ui", QuestTimeLayout()},
          {"Quest_Time_2.ui", QuestRecommendLayout()}}) {
        const std::string bytes = fixtures::WriteUiLayout(layout);
        std::ofstream out(ui + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace testsupport
