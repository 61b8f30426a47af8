/*
 * Builds the skill pages' layouts in memory and writes them, with the pictures their records name,
 * below a folder the caller gives. SampleSkillPages is the one table of pages;
 * WriteSkillWindowLayouts walks it and turns the slot and enchant counts into a layout through
 * SkillPageLayout. Layouts and pictures meet only through the texture ids, so an id used in a page
 * record also needs its picture in WriteSkillWindowTextures. Control order is part of the result:
 * groups are appended in a fixed order, and a control's index follows from the two counts.
 */
#include "support/SkillWindowLayouts.h"

#include <algorithm>

#include "fixtures/TextureWriter.h"
#include "platform/win32/Paths.h"
#include "support/ListedPictures.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Ids = SkillWindowTextureIds;
using G = SkillPageGeometry;

UiRecord Image(int x, int y, int w, int h, int32_t texture) {
    return fixtures::UiPictureRecord(x, y, w, h, texture);
}

// A button whose three state pictures are the texture; the caption only when given.
UiRecord Button(int x, int y, int w, int h, int32_t texture, const std::string& caption, int32_t hover = 0) {
    UiRecord r = fixtures::UiButtonRecord(0, x, y, caption);
    r.width = r.width2 = w;
    r.height = r.height2 = h;
    // Only the middle picture can differ. A hover of 0 means there is none, so 0 cannot serve as a
    // hover texture id.
    for (size_t i = 0; i < 3; ++i) r.children[i] = Image(0, 0, w, h, i == 1 && hover ? hover : texture);
    // The fourth child, when present, gets the button's full size so that its alignment works over
    // the whole face.
    if (r.children.size() > 3) {
        r.children[3].width = r.children[3].width2 = w;
        r.children[3].height = r.children[3].height2 = h;
        r.children[3].alignKey = 5;
    }
    return r;
}

UiRecord Text(int x, int y, int w, int h) {
    UiRecord r = fixtures::UiTextBoxRecord(0, x, y, w, h, "");
    r.alignKey = 5;
    return r;
}

// Solid and Rim share one signature so that the add lambda in WriteSkillWindowTextures can take
// either as a plain function pointer.
uint32_t Solid(int, int, int, int, uint32_t argb) {
    return argb;
}

// A one-pixel rim of the colour, clear inside.
uint32_t Rim(int x, int y, int w, int h, uint32_t argb) {
    return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? argb : 0u;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<SkillPageInfo>& SampleSkillPages() {
    static const std::vector<SkillPageInfo> pages = {
        {147, "Skill_H_1.ui", 17, 12},  {148, "Skill_H_2.ui", 17, 16},  {149, "Skill_H_3.ui", 17, 16},
        {150, "Skill_E_1.ui", 19, 14},  {151, "Skill_E_2.ui", 17, 13},  {152, "Skill_E_3.ui", 17, 14},
        {153, "Skill_HE_1.ui", 18, 14}, {154, "Skill_HE_2.ui", 17, 16}, {155, "Skill_HE_3.ui", 17, 16},
        {156, "Skill_D_1.ui", 19, 18},  {157, "Skill_D_2.ui", 17, 15},  {158, "Skill_D_3.ui", 19, 15},
        {159, "Skill_DK_1.ui", 18, 12}, {160, "Skill_DK_2.ui", 18, 17}, {161, "Skill_DK_3.ui", 19, 17},
        {162, "Skill_DE_1.ui", 19, 16}, {163, "Skill_DE_2.ui", 19, 16}, {164, "Skill_DE_3.ui", 19, 15},
        {167, "Skill_G_1.ui", 18, 14},  {168, "Skill_G_2.ui", 18, 17},  {169, "Skill_G_3.ui", 18, 16},
    };
    return pages;
}

fixtures::UiLayout SkillPageLayout(int slots, const std::vector<int>& enchantSlotOf) {
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    // At the right edge, one pixel in, 161 down.
    layout.anchorKind = 2;
    layout.anchorX = 1;
    layout.anchorY = 161;
    layout.background.push_back(Image(0, 0, G::kWidth, G::kHeight, Ids::kPanel));
    std::vector<UiRecord>& c = layout.controls;
    c.push_back(Button(0, 0, 232, 20, Ids::kBar, ""));             // move bar
    c.push_back(Button(236, 2, 16, 16, Ids::kButton, "x"));        // close
    c.push_back(Button(10, 26, 70, 20, Ids::kButton, "Class 2"));  // tab 1
    c.push_back(Button(86, 26, 70, 20, Ids::kButton, "Class 3"));  // tab 2
    c.push_back(Text(196, 28, 50, 16));                            // skill points
    // Separate loops keep each kind of control contiguous. With n slots, slot i has its icon at
    // index 5 + i, its raise button at 5 + n + i and its level text at 5 + 2n + i; merging the
    // loops would interleave them.
    for (int i = 0; i < slots; ++i)
        c.push_back(
            Button(G::SlotX(i), G::SlotY(i), G::kIcon, G::kIcon, Ids::kIconFrame, "", Ids::kIconHighlight));
    for (int i = 0; i < slots; ++i)
        c.push_back(Button(G::SlotX(i) + 34, G::SlotY(i), 14, 14, Ids::kButton, "+"));
    for (int i = 0; i < slots; ++i) c.push_back(Text(G::SlotX(i) + 34, G::SlotY(i) + 17, 20, 14));
    // The enchant slots start at index 5 + 3n. With 17 slots and 12 enchant slots they take 56 to
    // 67, apply is 68 and the marks are 69 and 70.
    for (int slot : enchantSlotOf)
        c.push_back(Button(G::SlotX(slot), G::SlotY(slot) + 36, 32, 10, Ids::kEnchantSlot, ""));
    c.push_back(Button(186, 496, 60, 20, Ids::kButton, "Apply"));  // apply
    c.push_back(Image(0, 0, 32, 10, Ids::kStep1Mark));             // step-1 mark
    c.push_back(Image(0, 0, 32, 10, Ids::kStep2Mark));             // step-2 mark
    return layout;
}

fixtures::UiLayout SkillPageLayout(int slots, int enchantable) {
    std::vector<int> under;
    // 17 slots with 12 enchantable give slots 5 to 16. If there are more enchantable than slots,
    // the clamp holds the early ones at slot 0: 2 slots with 3 enchantable give 0, 0, 1.
    for (int j = 0; j < enchantable; ++j) under.push_back(std::max(0, slots - enchantable + j));
    return SkillPageLayout(slots, under);
}

void WriteSkillWindowLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    for (const SkillPageInfo& page : SampleSkillPages())
        WriteSampleFile(ui + "/" + page.layout,
                        fixtures::WriteUiLayout(SkillPageLayout(page.slots, page.enchantable)));
}

void WriteSkillWindowTextures(const std::string& folder, fixtures::CitWriter& list) {
    const std::string dir = folder + "/bitmaps/skillwin";
    win32::CreateDirectories(dir);
    list.Folder("skillwin");
    auto add = [&](int32_t id, const std::string& file, int w, int h,
                   uint32_t (*pixel)(int, int, int, int, uint32_t), uint32_t argb) {
        // Binds size and colour, which leaves the picture writer a callback that needs only x and
        // y.
        WriteListedPicture(list, dir, id, file, w, h, [&](int x, int y) { return pixel(x, y, w, h, argb); });
    };
    add(Ids::kPanel, "skill_panel.gtx", 256, 256, Solid, SkillWindowColours::kPanel);
    add(Ids::kBar, "skill_bar.gtx", 64, 16, Solid, SkillWindowColours::kBar);
    add(Ids::kButton, "skill_button.gtx", 32, 16, Solid, 0xFF4C7A64);
    add(Ids::kIconFrame, "skill_frame.gtx", 32, 32, Rim, 0xFF90B0A0);
    add(Ids::kIconHighlight, "skill_frame_hover.gtx", 32, 32, Rim, 0xFFFFFFA0);
    add(Ids::kEnchantSlot, "skill_enchant.gtx", 32, 8, Rim, 0xFF90B0A0);
    add(Ids::kStep1Mark, "skill_step1.gtx", 32, 8, Solid, 0xFFE0D040);
    add(Ids::kStep2Mark, "skill_step2.gtx", 32, 8, Solid, 0xFFE04040);
}

void WriteSkillIcon(const std::string& folder, const std::string& file, uint32_t argb) {
    WriteIconPicture(folder + "/bitmaps/interface4/skillicon", file, argb);
}

}  // namespace testsupport
