/*
 * Builds the skills page, its icon slot and the guild skills' requirement records in memory, then
 * writes them under the caller's folder. The two layout functions touch no files, so a test can
 * take positions from the same layouts that WriteGuildSkillLayouts saves. A control is known by
 * its place in the controls vector, which makes the order of the push_back calls part of the
 * format. The connector texture is written separately by WriteGuildSkillTextures, because it also
 * needs an entry in the caller's texture list.
 */
#include "support/GuildSkillLayouts.h"

#include <filesystem>
#include <vector>

#include "fixtures/TableWriter.h"
#include "fixtures/TextureWriter.h"
#include "support/ChatLayouts.h"
#include "support/GuildLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using SkillIds = ChatTextureIds;
using S = GuildSkillGeometry;

// The record holds its size and its position twice, so both copies are set from the same arguments
// to keep them in agreement.
UiRecord GuildSkillImage(int x, int y, int w, int h, int32_t texture) {
    UiRecord r = fixtures::UiImageRecord(0, x, y, w, h, texture);
    r.width = r.width2 = w;
    r.height = r.height2 = h;
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    return r;
}

UiRecord GuildSkillButton(int x, int y, int w, int h, const std::string& caption) {
    return fixtures::UiCaptionButton(x, y, w, h, SkillIds::kButton, caption);
}

// Creates the missing parent folders first; folders that already exist are no error, so both
// layouts can go through here.
void WriteGuildSkillLayout(const std::string& folder, const char* file, const fixtures::UiLayout& layout) {
    const std::string path = folder + "/bitmaps/interface4/UI/" + file;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteSampleFile(path, fixtures::WriteUiLayout(layout));
}

}  // namespace

// Control numbers are push order: one inserted or dropped in the middle shifts every later number,
// and the loops must keep their exact counts to end at control 36.
fixtures::UiLayout GuildSkillPageLayout() {
    using G = GuildWindowGeometry;
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    layout.background.push_back(fixtures::UiImageRecord(0, 0, 0, G::kWidth, G::kHeight, SkillIds::kPanel));
    std::vector<UiRecord>& c = layout.controls;
    c.push_back(GuildSkillButton(0, 0, G::kWidth - 24, 20, "Guild skills"));  // 0 title
    c.push_back(GuildSkillButton(G::kWidth - 20, 2, 16, 16, "x"));            // 1 close
    c.push_back(fixtures::UiPlacedText(10, 24, 200, 16));                     // 2 guild name
    // The tabs start 52 apart and are 48 wide, which puts them at x 220, 272 and 324 with gaps of
    // 4.
    for (int i = 3; i <= 5; ++i) c.push_back(GuildSkillButton(220 + (i - 3) * 52, 24, 48, 18, ""));  // tabs
    // The tree ends at 32 + 400 = 432, so the bar stands at 434, in the gap before the side
    // columns at 450.
    c.push_back(fixtures::UiScrollBarRecord(0, S::kTreeX + S::kTreeWidth + 2, S::kTreeY, 340));      // 6
    const int bottom = G::kHeight - 26;
    c.push_back(fixtures::UiPlacedText(10, bottom, 60, 16));                      // 7 skill points
    c.push_back(GuildSkillButton(80, bottom, 60, 20, "Reset"));                   // 8
    // Controls 9 to 11 carry texture 0 and serve as areas: they share the top at 50 and the height
    // of 340, so a row lines up across labels, tree and side columns.
    c.push_back(GuildSkillImage(S::kLabelX, S::kTreeY, S::kLabelWidth, 340, 0));  // 9 row labels' column
    c.push_back(GuildSkillImage(S::kTreeX, S::kTreeY, S::kTreeWidth, 340, 0));    // 10 tree
    c.push_back(GuildSkillImage(S::kSideX, S::kTreeY, S::kSideWidth, 340, 0));    // 11 side columns
    // 12 across, 13 down, 14-17 the corners; 18 and 19 are not drawn.
    const int32_t line = GuildSkillConnector::kTexture;
    // The connectors all use one texture and differ only in size: 20 x 3 across, 3 x 12 down, and
    // corner pieces of 3 x 6 or 6 x 3. Their position is 0, 0, as it is for the other controls
    // here that have no fixed place.
    c.push_back(GuildSkillImage(0, 0, S::kConnectorWidth, 3, line));
    c.push_back(GuildSkillImage(0, 0, 3, 12, line));
    c.push_back(GuildSkillImage(0, 0, 3, 6, line));
    c.push_back(GuildSkillImage(0, 0, 3, 6, line));
    c.push_back(GuildSkillImage(0, 0, 6, 3, line));
    c.push_back(GuildSkillImage(0, 0, 6, 3, line));
    for (int i = 18; i <= 19; ++i)
        c.push_back(GuildSkillImage(0, 0, S::kConnectorWidth, 4, SkillIds::kFrame));
    for (int i = 20; i <= 28; ++i) c.push_back(GuildSkillImage(0, 0, 12, 12, SkillIds::kCheck));  // rows
    c.push_back(fixtures::UiPlacedText(150, bottom, 60, 16));    // 29 guild experience
    c.push_back(GuildSkillButton(220, bottom, 48, 20, "Help"));  // 30
    c.push_back(fixtures::UiPlacedText(0, 0, 1, 1));             // 31
    c.push_back(fixtures::UiPlacedText(0, 0, 1, 1));             // 32
    // The width runs from the labels' left edge to the tree's right edge: 32 + 400 - 6 = 426.
    c.push_back(GuildSkillImage(0, 0, S::kTreeX + S::kTreeWidth - S::kLabelX, 60, SkillIds::kField));  // 33
    c.push_back(fixtures::UiPlacedText(280, bottom, 40, 16));     // 34 effects
    c.push_back(GuildSkillImage(0, 0, 6, 12, SkillIds::kCheck));  // 35 effect mark
    c.push_back(fixtures::UiPlacedText(330, bottom, 10, 16));     // 36 the marks' anchor
    return layout;
}

// The 32 x 32 picture at 4, 1 lies within the 34-high frame. The buttons start at 36, below it,
// and the learn button ends at 22 + 18 = 40, exactly the slot's width.
fixtures::UiLayout GuildSkillIconLayout() {
    fixtures::UiLayout layout;
    layout.width = S::kIconWidth;
    layout.height = S::kIconHeight;
    // The slot's frame shows even while nothing is learned.
    layout.background.push_back(fixtures::UiImageRecord(0, 0, 0, S::kIconWidth, 34, SkillIds::kFrame));
    layout.controls.push_back(GuildSkillImage(4, 1, 32, 32, 0));  // 0 the skill's picture
    layout.controls.push_back(GuildSkillButton(0, S::kLearnY, S::kButtonWidth, S::kButtonHeight, "+"));
    layout.controls.push_back(
        GuildSkillButton(S::kLearnX, S::kLearnY, S::kButtonWidth, S::kButtonHeight, "L"));  // 2 learn
    return layout;
}

// Six 32-bit fields fill the 24 bytes; writing the zero costs out leaves no field to the builder's
// defaults.
TableRecordBuilder GuildSkillInfoRecord(uint32_t skillId, uint32_t guildLevel) {
    TableRecordBuilder record(24);
    // Guild points 4, guild level 8, materials 12 and the two money costs 16 and 20.
    record.U32(0, skillId).U32(4, 0).U32(8, guildLevel).U32(12, 0).U32(16, 0).U32(20, 0);
    return record;
}

void WriteGuildSkillTextures(const std::string& folder, fixtures::CitWriter& list) {
    std::filesystem::create_directories(folder + "/bitmaps/guild");
    list.Folder("guild");
    list.Texture(static_cast<uint32_t>(GuildSkillConnector::kTexture), "guild_skill_connector.gtx");
    // All 1024 pixels have the same colour, so a connector shows it whichever part of the texture
    // is drawn.
    const std::vector<uint32_t> pixels(32 * 32, GuildSkillConnector::kColour);
    WriteSampleFile(folder + "/bitmaps/guild/guild_skill_connector.gtx",
                    fixtures::GtxFromTga(fixtures::Tga32(32, 32, pixels)));
}

void WriteGuildSkillLayouts(const std::string& folder) {
    WriteGuildSkillLayout(folder, "Guild_3.ui", GuildSkillPageLayout());
    WriteGuildSkillLayout(folder, "Guild_3_a.ui", GuildSkillIconLayout());
    TableWriter infos(24);
    // The literals are typed uint16_t to match kId, since the braced list needs a single element
    // type. The ids skip 36867, and each skill listed asks for guild level 1.
    for (uint16_t id : {SampleGuildSkill::kId, uint16_t{36866}, uint16_t{36868}})
        infos.AppendRecord(GuildSkillInfoRecord(id, 1));
    infos.WriteTo(folder + "/data/SkillInfoGuild.bin");
}

}  // namespace testsupport
