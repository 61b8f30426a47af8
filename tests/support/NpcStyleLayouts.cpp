/*
 * Writes eight window layouts that differ only in file name, control count and, for one of them,
 * an edit box among the buttons. Write makes the records in index order and At puts each on the
 * grid of NpcStyleGeometry.
 */
#include "support/NpcStyleLayouts.h"

#include <filesystem>
#include <utility>

#include "fixtures/UiLayoutWriter.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

fixtures::UiRecord At(fixtures::UiRecord r, int control, int w, int h) {
    using G = NpcStyleGeometry;
    r.width = w;
    r.height = h;
    r.absX = r.offsetX = G::X(control);
    r.absY = r.offsetY = G::Y(control);
    return r;
}

// The default editControl of -1 matches no index, so such a window has buttons only. The height
// rounds the rows up: 8 controls give (8 + 5) / 6 = 2 rows and a height of 80.
void Write(const std::string& folder, const char* file, int count, int editControl = -1) {
    fixtures::UiLayout layout;
    layout.width = 260;
    layout.height = 20 + ((count + 5) / 6) * 30;
    for (int i = 0; i < count; ++i) {
        if (i == editControl) {
            // The three pieces, 4 + 152 + 4, fill the 160 width. As control 2 the box spans x 90
            // to 250, inside the 260 wide window.
            fixtures::UiRecord edit = fixtures::UiPictureRecord(0, 0, 160, 18, 0);
            edit.type = fixtures::kUiEditBox;
            edit.id = i + 1;
            edit.children = {fixtures::UiPictureRecord(0, 0, 4, 18, 0),
                             fixtures::UiPictureRecord(4, 0, 152, 18, 0),
                             fixtures::UiPictureRecord(156, 0, 4, 18, 0)};
            layout.controls.push_back(At(edit, i, 160, 18));
        } else {
            using G = NpcStyleGeometry;
            layout.controls.push_back(At(fixtures::UiButtonRecord(i + 1, G::X(i), G::Y(i), ""), i, 32, 20));
        }
    }
    const std::string path = folder + "/bitmaps/interface4/UI/" + file;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteSampleFile(path, fixtures::WriteUiLayout(layout));
}

}  // namespace

void WriteNpcStyleLayouts(const std::string& folder) {
    Write(folder, "GuildName.ui", 3, 2);
    Write(folder, "NpcQuest_Ticket.ui", 8);
    Write(folder, "08_FireTempleGarden.ui", 3);
    Write(folder, "NpcQuest_Ticket_2.ui", 5);
    Write(folder, "Style_Shop.ui", 19);
    Write(folder, "07_Style.ui", 16);
    Write(folder, "Pet_Style.ui", 14);
    Write(folder, "07_Pet_Style.ui", 13);
}

}  // namespace testsupport
