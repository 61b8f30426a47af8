#pragma once
// The guild window's skills tab as the sample ships it: the page (Guild_3.ui, 37 controls) with its row
// label column (control 9), the tree area (10) and the side columns (11), one icon slot (Guild_3_a.ui:
// the picture 0, raise 1 and learn 2 below it), and the guild skills' requirements (SkillInfoGuild.bin).
#include <cstdint>
#include <string>

#include "fixtures/CitWriter.h"
#include "fixtures/TableWriter.h"
#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct GuildSkillGeometry {
    static constexpr int kLabelX = 6, kLabelWidth = 24;
    static constexpr int kTreeX = 32, kTreeY = 50, kTreeWidth = 400, kTreeHeight = 360;
    static constexpr int kSideX = 450, kSideWidth = 86;
    static constexpr int kIconWidth = 40, kIconHeight = 52, kConnectorWidth = 20;
    // The learn button (control 2) of an icon, from its corner.
    static constexpr int kLearnX = 22, kLearnY = 36, kButtonWidth = 18, kButtonHeight = 14;
    static constexpr int kRowPitch = 68, kFirstRowTop = 15;
};

// The tree's connector images (controls 12-17 of the page): one solid colour apart from everything else
// on the page, so the lines between the icons can be told in a picture.
struct GuildSkillConnector {
    static constexpr int32_t kTexture = 0x5311;
    static constexpr uint32_t kColour = 0xFFE040C0;
};

// The skill the sample's master learns: the second slot of the tree's first row, its icon a yellow square.
struct SampleGuildSkill {
    static constexpr uint16_t kId = 36865;
    static constexpr const char* kName = "Guild Vigour";
    static constexpr uint32_t kIconColour = 0xFFF0E020;
};

fixtures::UiLayout GuildSkillPageLayout();
fixtures::UiLayout GuildSkillIconLayout();
// One 24-byte requirements record: the id and the guild level it needs, free of points, materials and money.
TableRecordBuilder GuildSkillInfoRecord(uint32_t skillId, uint32_t guildLevel);
// The connector texture under folder/bitmaps/guild/, listed in the interface's texture list.
void WriteGuildSkillTextures(const std::string& folder, fixtures::CitWriter& list);
// The layouts under folder/bitmaps/interface4/UI/ and "SkillInfoGuild.bin" under folder/data/.
void WriteGuildSkillLayouts(const std::string& folder);

}  // namespace testsupport
