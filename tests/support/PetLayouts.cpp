/*
 * Builds the pet windows' layout files from little more than a control count and sets of control
 * numbers. WritePetLayouts names both for each file; Write walks the numbers from 0, takes the
 * record kind from the set that holds the number, puts it on the PetGeometry grid and saves the
 * finished layout. A number in no set becomes a button, so a control needs an entry only when it
 * is something else.
 */
#include "support/PetLayouts.h"

#include <filesystem>
#include <set>

#include "fixtures/UiLayoutWriter.h"
#include "support/FrontEndLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using G = PetGeometry;

// Starts from a picture record with texture 0 and changes its type. The id is not set here, unlike
// the text boxes, images and buttons, which take i + 1.
UiRecord Typed(int32_t type, int control, int w, int h) {
    UiRecord r = fixtures::UiPlacedPicture(G::X(control), G::Y(control), w, h, 0);
    r.type = type;
    r.absX = r.offsetX = G::X(control);
    r.absY = r.offsetY = G::Y(control);
    return r;
}

struct Kinds {
    std::set<int> texts, lists, checks, images;
};

void Write(const std::string& folder, const char* file, int count, const Kinds& kinds) {
    fixtures::UiLayout layout;
    layout.anchorX = G::kLeft;
    layout.anchorY = G::kTop;
    layout.width = G::kWidth;
    // The ability list stands under the grid, as wide as the window.
    layout.height = G::Height(count) + (kinds.lists.empty() ? 0 : G::kListHeight + 10);
    layout.background.push_back(
        fixtures::UiPictureRecord(0, 0, layout.width, layout.height, FrontEndTextureIds::kPanel));
    for (int i = 0; i < count; ++i) {
        UiRecord r;
        // The sets are tried in this order, so a number listed in two of them takes the first
        // kind.
        if (kinds.texts.count(i)) {
            r = fixtures::UiTextBoxRecord(i + 1, G::X(i), G::Y(i), 56, 20, "");
        } else if (kinds.lists.count(i)) {
            r = Typed(fixtures::kUiListBox, i, G::kWidth - 20, G::kListHeight);
            r.children = {fixtures::UiPictureRecord(0, 0, G::kWidth - 20, 12, FrontEndTextureIds::kField)};
        } else if (kinds.checks.count(i)) {
            r = Typed(fixtures::kUiCheckBox, i, 14, 14);
            for (int k = 0; k < 4; ++k)
                r.children.push_back(fixtures::UiPictureRecord(0, 0, 14, 14, FrontEndTextureIds::kField));
        } else if (kinds.images.count(i)) {
            r = fixtures::UiImageRecord(i + 1, G::X(i), G::Y(i), 56, 10, FrontEndTextureIds::kField);
        } else {
            r = fixtures::UiButtonRecord(i + 1, G::X(i), G::Y(i), "");
            r.width = 32;
            r.height = 20;
        }
        // A list leaves its grid cell empty and starts where the grid ends: with 11 controls
        // Height is 20 + 3 * 30 = 110, so it stands at (10, 110) in a window 110 + 170 = 280 high.
        const bool list = kinds.lists.count(i) != 0;
        r.absX = r.offsetX = list ? 10 : G::X(i);
        r.absY = r.offsetY = list ? G::Height(count) : G::Y(i);
        layout.controls.push_back(r);
    }
    const std::string path = folder + "/bitmaps/interface4/UI/" + file;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteSampleFile(path, fixtures::WriteUiLayout(layout));
}

}  // namespace

void WritePetLayouts(const std::string& folder) {
    const Kinds pet2{{4, 8, 10}, {7}, {}, {3}};
    Write(folder, "Pet_2.ui", 11, pet2);
    Write(folder, "Pet_3.ui", 12, pet2);
    Write(folder, "08_Pet.ui", 13, Kinds{{4, 8, 10}, {7}, {12}, {3}});
    Write(folder, "Pet_1.ui", 14, Kinds{{4, 11, 13}, {10}, {}, {3}});
    Write(folder, "Mini_Pet.ui", 8, Kinds{{3, 5}, {}, {}, {1, 2, 7}});
    Write(folder, "Pet_4.ui", 17, Kinds{{}, {}, {2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16}, {}});
    Write(folder, "Pet_Revive.ui", 4, Kinds{});
    Write(folder, "Pet_Resurrection.ui", 7, Kinds{{}, {6}, {}, {}});
}

}  // namespace testsupport
