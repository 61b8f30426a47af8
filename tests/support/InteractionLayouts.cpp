#include "support/InteractionLayouts.h"

#include <filesystem>

#include "support/SampleFiles.h"

namespace testsupport {
namespace {

fixtures::UiRecord Placed(fixtures::UiRecord r, int x, int y, int w, int h) {
    r.width = w;
    r.height = h;
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    return r;
}

fixtures::UiRecord Button(int id, int x, int y, int w, int h) {
    return Placed(fixtures::UiButtonRecord(id, x, y, ""), x, y, w, h);
}

}  // namespace

fixtures::UiLayout ClientTradeLayout() {
    using G = ClientTradeGeometry;
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    std::vector<fixtures::UiRecord>& c = layout.controls;
    c.push_back(Button(1, 0, 0, G::kWidth - 24, 20));   // title bar
    c.push_back(Button(2, G::kWidth - 20, 2, 16, 16));  // close
    c.push_back(Button(3, 0, 240, 10, 10));             // spare
    for (int i = 0; i < 9; ++i) c.push_back(Button(4 + i, G::MySlotX(i), G::SlotY(i), 32, 32));
    for (int i = 0; i < 9; ++i) c.push_back(Button(13 + i, G::PartnerSlotX(i), G::SlotY(i), 32, 32));
    c.push_back(Button(22, 40, 220, 60, 20));   // confirm
    c.push_back(Button(23, 190, 220, 60, 20));  // cancel
    c.push_back(Placed(fixtures::UiScrollBarRecord(24, 130, 60, 104), 130, 60, 12, 104));
    c.push_back(Placed(fixtures::UiScrollBarRecord(25, 280, 60, 104), 280, 60, 12, 104));
    c.push_back(Button(26, 20, 40, 16, 16));   // my mark
    c.push_back(Button(27, 170, 40, 16, 16));  // partner's mark
    c.push_back(Placed(fixtures::UiTextBoxRecord(28, 40, 40, 100, 16, ""), 40, 40, 100, 16));
    c.push_back(Placed(fixtures::UiTextBoxRecord(29, 190, 40, 100, 16, ""), 190, 40, 100, 16));
    c.push_back(Placed(fixtures::UiTextBoxRecord(30, 20, 180, 120, 16, ""), 20, 180, 120, 16));
    c.push_back(Button(31, 0, 250, 4, 4));
    c.push_back(Placed(fixtures::UiTextBoxRecord(32, 170, 180, 120, 16, ""), 170, 180, 120, 16));
    c.push_back(Button(33, 4, 250, 4, 4));
    return layout;
}

namespace {

void WriteLayout(const std::string& folder, const char* file, const fixtures::UiLayout& layout) {
    const std::string path = folder + "/bitmaps/interface4/UI/" + file;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteSampleFile(path, fixtures::WriteUiLayout(layout));
}

}  // namespace

void WriteClientTradeLayout(const std::string& folder) {
    WriteLayout(folder, "ClientTrade.ui", ClientTradeLayout());
}

fixtures::UiLayout PlayerMenuLayout() {
    using G = PlayerMenuGeometry;
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    for (int i = 0; i < 10; ++i)
        layout.controls.push_back(Button(i + 1, 0, i * G::kEntryHeight, G::kWidth, G::kEntryHeight));
    return layout;
}

void WritePlayerMenuLayout(const std::string& folder) {
    WriteLayout(folder, "PlayerMenu.ui", PlayerMenuLayout());
}

void WriteBasicActionLayouts(const std::string& folder) {
    using G = BasicActionGeometry;
    fixtures::UiLayout manager;
    manager.width = G::kWidth;
    manager.height = G::kHeight;
    WriteLayout(folder, "BasicAction_Move_Mgr.ui", manager);
    for (auto [file, controls] :
         {std::pair{"BasicAction_Move_1.ui", 24}, std::pair{"BasicAction_Move_2.ui", 23}}) {
        fixtures::UiLayout page;
        page.width = G::kWidth;
        page.height = G::kHeight;
        page.controls.push_back(Button(1, 0, 0, G::kWidth - 24, 20));
        page.controls.push_back(Button(2, G::kWidth - 20, 2, 16, 16));
        for (int i = 2; i < controls; ++i)
            page.controls.push_back(Button(i + 1, G::ButtonX(i - 2), G::ButtonY(i - 2), 30, 30));
        WriteLayout(folder, file, page);
    }
}

void WriteInteractionLayouts(const std::string& folder) {
    WriteClientTradeLayout(folder);
    WritePlayerMenuLayout(folder);
    WriteBasicActionLayouts(folder);
}

}  // namespace testsupport
