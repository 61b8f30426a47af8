// Interface layout files (.ui) through the window's own layout reader, from their bytes (the path a file's
// load shares), in the control tests' setting (fake fonts, mapped interface textures), then one draw of
// every control the file made.
#include <memory>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "fixtures/UiLayoutWriter.h"
#include "ui/CUIBase.h"
#include "ui/UiControlTestEnv.h"

namespace {

uitest::UiEnv& Env() {
    static uitest::UiEnv* env = [] {
        fuzzsupport::ScratchDir();
        return new uitest::UiEnv();
    }();
    return *env;
}

std::vector<std::string> Seeds() {
    std::vector<std::string> seeds;
    for (float fileVersion : {1.2f, 1.3f, 1.4f}) {
        fixtures::UiLayout layout;
        layout.fileVersion = fileVersion;
        layout.anchorX = 100;
        layout.anchorY = 50;
        layout.width = 300;
        layout.height = 200;
        for (int32_t type = 0; type <= fixtures::kUiItemListBox; ++type) {
            fixtures::UiRecord r;
            r.type = type;
            r.id = 40 + type;
            r.width = 80;
            r.height = 60;
            r.offsetX = 4 * type;
            r.offsetY = 5 * type;
            r.text = "label";
            r.textureId = 120;
            r.columnFlags = {1, 0, 1};
            if (type == fixtures::kUiBox) r.children = {fixtures::UiButtonRecord(90, 2, 2, "ok", 1.5f)};
            layout.controls.push_back(r);
        }
        if (fileVersion < 1.4f)
            layout.images.push_back({7, 10, 10, 1, 1, 10, 10, 121});
        else
            layout.background.push_back(fixtures::UiImageRecord(8, 0, 0, 300, 200, 122));
        seeds.push_back(fixtures::WriteUiLayout(layout));
    }
    // Found by fuzzing: offsets near INT_MAX at every level overflowed the sums of nested positions.
    fixtures::UiLayout far;
    far.anchorX = 0x7FFFFF00;
    far.width = 0x7FFFFFFF;
    fixtures::UiRecord box = fixtures::UiImageRecord(3, 0x7FFFFFF0, 5, 0x7FFFFFFF, -0x7FFFFFFF, 101);
    box.children.push_back(fixtures::UiImageRecord(4, 0x7FFFFFF0, -0x7FFFFFF0, 4, 4, 102));
    far.controls.push_back(box);
    // And list boxes with gaps, top offsets and margins near INT_MAX (the visible row count overflowed).
    for (int32_t type : {fixtures::kUiListBox, fixtures::kUiItemListBox}) {
        fixtures::UiRecord list;
        list.type = type;
        list.version = 1.5f;
        list.width = 80;
        list.height = 60;
        list.rowGap = 0x7FFFFFFF;
        list.topOffset = 0x7FFFFFFF;
        list.leftMargin = -0x7FFFFFFF;
        list.rightMargin = 0x7FFFFFFF;
        list.columnFlags = {1, 0};
        far.controls.push_back(list);
    }
    seeds.push_back(fixtures::WriteUiLayout(far));
    return seeds;
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_ui_layout, Seeds) {
    uitest::UiEnv& env = Env();
    (void)env;
    CUIBase window(1);
    if (!window.LoadUIFileFromMemory(data, size, "layout.ui")) return 0;
    for (int i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(i));
    return 0;
}
