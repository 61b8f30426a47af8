#pragma once
// The skill window's class pages as the sample ships them: one layout per page of every race
// (Skill_H_1.ui ... Skill_G_3.ui), each with exactly the controls its slot and enchant counts ask for,
// and their pictures: the panel, the buttons, the icon frame, the enchant slot and the two step marks.
#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/CitWriter.h"
#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct SkillPageInfo {
    int32_t id;
    const char* layout;
    int slots;
    int enchantable;
};

// The 21 pages: window id, layout file, slot count n and enchant slot count m.
const std::vector<SkillPageInfo>& SampleSkillPages();

struct SkillWindowTextureIds {
    static constexpr int32_t kPanel = 0x5A11;
    static constexpr int32_t kBar = 0x5A12;
    static constexpr int32_t kButton = 0x5A13;
    static constexpr int32_t kIconFrame = 0x5A14;
    static constexpr int32_t kEnchantSlot = 0x5A15;
    static constexpr int32_t kStep1Mark = 0x5A16;
    static constexpr int32_t kStep2Mark = 0x5A17;
    static constexpr int32_t kIconHighlight = 0x5A18;
};

struct SkillWindowColours {
    static constexpr uint32_t kPanel = 0xFF1E3A2E;
    static constexpr uint32_t kBar = 0xFF2E6A4E;
};

// Where the controls of a page of n slots stand: 256 x 524, four slots a row.
struct SkillPageGeometry {
    static constexpr int kWidth = 256, kHeight = 524;
    static constexpr int kIcon = 32;
    static int SlotX(int i) { return 12 + (i % 4) * 60; }
    static int SlotY(int i) { return 60 + (i / 4) * 88; }
};

// The controls in their layout order: move bar, close, two tabs, skill points, n icons, n raise
// buttons, n level texts, m enchant slots (the one of slot skill k under its icon), apply, two marks.
// enchantSlotOf[j] is the slot whose icon enchant slot j sits under.
fixtures::UiLayout SkillPageLayout(int slots, const std::vector<int>& enchantSlotOf);
// The same with the enchant slots under the last m slots, which pairs them right on pages whose skills
// that cannot be reinforced come first (the knight's first page).
fixtures::UiLayout SkillPageLayout(int slots, int enchantable);

// folder/bitmaps/interface4/UI/<the 21 page layouts>.
void WriteSkillWindowLayouts(const std::string& folder);
// The pictures under folder/bitmaps/skillwin, listed into the interface texture list.
void WriteSkillWindowTextures(const std::string& folder, fixtures::CitWriter& list);
// A 32 x 32 skill icon of one colour (a lighter rim) as folder/bitmaps/interface4/skillicon/<file>.
void WriteSkillIcon(const std::string& folder, const std::string& file, uint32_t argb);

}  // namespace testsupport
