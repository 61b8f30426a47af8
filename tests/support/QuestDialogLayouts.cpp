/*
 * Builds the quest dialog pages in memory and writes them, with their pictures, as files a test
 * can load. The two layout functions return complete pages by value, and WriteQuestDialogLayouts
 * serialises one per file name. WriteQuestDialogTextures supplies the pictures, tied to the
 * layouts only through the shared picture ids, so the two writers can run in either order. A
 * control is identified by its place in the controls list, so the order of the entries matters as
 * much as their positions.
 */
#include "support/QuestDialogLayouts.h"

#include <fstream>

#include "platform/win32/Paths.h"
#include "support/ListedPictures.h"

namespace testsupport {

namespace {
using G = QuestDialogGeometry;
// Layout records refer to pictures by these ids and WriteQuestDialogTextures registers the same
// ones. QuestJournalLayouts.cpp repeats the numbers, so a change here has to be made there too.
constexpr int32_t kPanel = 150, kTitle = 151, kButton = 152, kSelection = 153;
}  // namespace

fixtures::UiLayout QuestDialogLayout(int controls) {
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    layout.anchorY = 200;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, G::kWidth, G::kHeight, kPanel));
    // A list box starts as a plain picture record with id 0 and is then retyped. Its children are
    // the selection bar and the scroll bar, in that order. The bar stops 12 short of the list's
    // width, 280 - 12 = 268, exactly where the scroll bar begins.
    fixtures::UiRecord list =
        fixtures::UiPictureRecord(G::kListX, G::kListY, G::kListWidth, G::kListHeight, 0);
    list.type = fixtures::kUiListBox;
    list.children = {fixtures::UiPictureRecord(0, 0, G::kListWidth - 12, 14, kSelection),
                     fixtures::UiScrollBarRecord(0, G::kListWidth - 12, 0, G::kListHeight)};
    layout.controls = {
        fixtures::UiCaptionButton(0, 0, G::kWidth - 24, 20, kTitle, "Quest"),
        fixtures::UiCaptionButton(G::kCloseX, G::kCloseY, G::kCloseSize, G::kCloseSize, kButton, "x"), list,
        fixtures::UiCaptionButton(G::kButton3X, G::kButtonY, G::kButtonWidth, G::kButtonHeight, kButton,
                                  "OK")};
    // The refuse button goes last, so controls 0 to 3 are the same on both forms. Any count other
    // than 5 gives the four-control page.
    if (controls == 5)
        layout.controls.push_back(fixtures::UiCaptionButton(G::kButton4X, G::kButtonY, G::kButtonWidth,
                                                            G::kButtonHeight, kButton, "No"));
    return layout;
}

fixtures::UiLayout QuestNewDialogLayout(int kind) {
    using N = QuestNewDialogGeometry;
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    layout.anchorY = 200;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, G::kWidth, G::kHeight, kPanel));
    // Same list box as on the older pages, with the top and height left open because the offer and
    // completion pages stack two of them: text from 24 to 114, rewards from 120 to 276, above the
    // buttons at 285.
    auto listAt = [](int y, int height) {
        fixtures::UiRecord list = fixtures::UiPictureRecord(G::kListX, y, G::kListWidth, height, 0);
        list.type = fixtures::kUiListBox;
        list.children = {fixtures::UiPictureRecord(0, 0, G::kListWidth - 12, 14, kSelection),
                         fixtures::UiScrollBarRecord(0, G::kListWidth - 12, 0, height)};
        return list;
    };
    const fixtures::UiRecord title = fixtures::UiCaptionButton(0, 0, G::kWidth - 24, 20, kTitle, "Quest");
    const fixtures::UiRecord close =
        fixtures::UiCaptionButton(G::kCloseX, G::kCloseY, G::kCloseSize, G::kCloseSize, kButton, "x");
    auto button = [](int x, const char* caption) {
        return fixtures::UiCaptionButton(x, G::kButtonY, G::kButtonWidth, G::kButtonHeight, kButton, caption);
    };
    const fixtures::UiRecord up = fixtures::UiCaptionButton(N::kPageUpX, N::kPageButtonY, N::kPageButtonSize,
                                                            N::kPageButtonSize, kButton, "<");
    const fixtures::UiRecord down = fixtures::UiCaptionButton(
        N::kPageDownX, N::kPageButtonY, N::kPageButtonSize, N::kPageButtonSize, kButton, ">");
    const fixtures::UiRecord text = listAt(G::kListY, N::kTextHeight);
    const fixtures::UiRecord rewards = listAt(N::kRewardY, N::kRewardHeight);
    // The order differs by kind. Close comes last on the offer and completion pages but second on
    // the text pages, and without the refuse button the completion's page buttons move up one
    // place, from 5 and 6 to 4 and 5. Any kind other than 1 or 2 gives the text page.
    if (kind == 1)
        layout.controls = {title, text, rewards, button(G::kButton3X, "OK"), button(G::kButton4X, "No"),
                           up,    down, close};
    else if (kind == 2)
        layout.controls = {title, text, rewards, button(G::kButton3X, "OK"), up, down, close};
    else
        layout.controls = {title, close, listAt(G::kListY, G::kListHeight),
                           up,    down,  fixtures::UiPictureRecord(0, 0, 1, 1, kSelection)};
    return layout;
}

void WriteQuestDialogLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    // The second value is the control count. Only the offer has the fifth control.
    for (const auto& [name, controls] :
         {std::pair<const char*, int>{"NpcQuest_1.ui", 5}, {"NpcQuest_2.ui", 4}, {"NpcQuest_3.ui", 4}}) {
        const std::string bytes = fixtures::WriteUiLayout(QuestDialogLayout(controls));
        std::ofstream out(ui + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    for (const auto& [name, kind] : {std::pair<const char*, int>{"NpcQuest_New2.ui", 1},
                                     {"NpcQuest_New3.ui", 2},
                                     {"NpcQuest_New1_1.ui", 3}}) {
        const std::string bytes = fixtures::WriteUiLayout(QuestNewDialogLayout(kind));
        std::ofstream out(ui + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

void WriteQuestDialogTextures(const std::string& folder, fixtures::CitWriter& list) {
    const std::string dir = folder + "/bitmaps/quest";
    win32::CreateDirectories(dir);
    list.Folder("quest");
    // Returns a picture function that ignores the pixel position. The inner lambda copies argb,
    // since it is used after solid has returned.
    auto solid = [](uint32_t argb) { return [argb](int, int) { return argb; }; };
    WriteListedPicture(list, dir, kPanel, "quest_panel.gtx", 64, 64, solid(QuestDialogColours::kPanel));
    WriteListedPicture(list, dir, kTitle, "quest_title.gtx", 16, 16, solid(QuestDialogColours::kTitle));
    WriteListedPicture(list, dir, kButton, "quest_button.gtx", 16, 16, solid(QuestDialogColours::kButton));
    WriteListedPicture(list, dir, kSelection, "quest_selection.gtx", 16, 16, solid(0x806090C0));
}

}  // namespace testsupport
