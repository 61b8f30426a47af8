#pragma once
// The area war's windows as the sample ships them: the NPC window's application page (GuildWar_1.ui, 16
// controls: 0 title, 1 close, 2-5 the other pages, 6 apply, 7 the guild list, 8-10 flag icons, 11 refresh,
// 12 cancel), the area selection popup (GuildWar_Select.ui: 0 title, 1 close, 2 OK, 3 cancel, 4-6 the
// areas' check boxes), the state display (UIEffect_3.ui, nine pictures; the war's start is picture 0), the
// entrance (GuildWar_Entrance.ui: 0 title, 1 close, 2 OK, 3-5 the areas), the gate choice
// (guildwar_entrance_Regen.ui: 0 title, 1 close, 2-5 the gates), the points window (GuildWar_Point.ui: 0
// title, 1 close, 2 refresh, 3-7 texts) and the guild-war map (guildwar_map.ui, 17 controls: 0 title, 1
// close, 2 the points button, 3 a second close, 4-14 marker templates, 15 the map box, 16 the name label).
#include <cstdint>
#include <string>

#include "fixtures/CitWriter.h"

namespace testsupport {

struct AreaWarTextureIds {
    static constexpr int32_t kPanel = 0x6741;
    static constexpr int32_t kButton = 0x6742;
    static constexpr int32_t kSelectPanel = 0x6743;
    static constexpr int32_t kCheck = 0x6744;
    static constexpr int32_t kWarStarted = 0x6745;
    static constexpr int32_t kOtherState = 0x6746;
    static constexpr int32_t kSelection = 0x6747;
    static constexpr int32_t kEntrancePanel = 0x6748;
    static constexpr int32_t kGatePanel = 0x6749;
    static constexpr int32_t kInfoPanel = 0x674A;
    static constexpr int32_t kScorePanel = 0x674B;
    static constexpr int32_t kScoreRow = 0x674C;
    static constexpr int32_t kPointsPanel = 0x674D;
    static constexpr int32_t kMapPanel = 0x674E;
};

// Colours none of the sample's other windows, models or sky shows.
struct AreaWarColours {
    static constexpr uint32_t kPanel = 0xFF3C2850;
    static constexpr uint32_t kButton = 0xFFB48C28;
    static constexpr uint32_t kSelectPanel = 0xFF285A5A;
    static constexpr uint32_t kCheck = 0xFFE6E6F0;
    static constexpr uint32_t kWarStarted = 0xFFD23C1E;
    static constexpr uint32_t kOtherState = 0xFF1E8CD2;
    static constexpr uint32_t kEntrancePanel = 0xFF5A3C28;
    static constexpr uint32_t kGatePanel = 0xFF46285A;
    static constexpr uint32_t kInfoPanel = 0xFF28465A;
    static constexpr uint32_t kScorePanel = 0xFF505A28;
    static constexpr uint32_t kPointsPanel = 0xFF5A2846;
    static constexpr uint32_t kMapPanel = 0xFF2D5A3C;
};

struct AreaWarGeometry {
    // Application page.
    static constexpr int kWidth = 420, kHeight = 300;
    static constexpr int kApplyX = 20, kApplyY = 262, kButtonWidth = 80, kButtonHeight = 24;
    static constexpr int kListX = 20, kListY = 60, kListWidth = 380, kListHeight = 180;
    // Area selection popup.
    static constexpr int kSelectWidth = 240, kSelectHeight = 150;
    static constexpr int kCheckX = 24, kCheckY = 40, kCheckGap = 28, kCheckSize = 16;
    static constexpr int kOkX = 30, kOkY = 116;
    // The war's start picture of the state display.
    static constexpr int kStateWidth = 320, kStateHeight = 60;
    // The entrance (the area's check boxes as in the popup, OK at kOkX, kOkY) and the gate choice (gate g,
    // 1 to 4, a button at GateX(g), kGateY).
    static constexpr int kEntranceWidth = 240, kEntranceHeight = 150;
    static constexpr int kGateWidth = 400, kGateHeight = 100, kGateY = 50;
    static int GateX(int gate) { return 10 + (gate - 1) * 96; }
    // The information window (area name, then three rows of guild name and points) and the score board
    // (owned objects, counter, countdown; nine row buttons below), at the sizes the window list gives.
    static constexpr int kInfoWidth = 212, kInfoHeight = 179;
    static constexpr int kInfoRowY = 50, kInfoRowGap = 24, kInfoNameX = 10, kInfoPointsX = 130;
    static constexpr int kInfoNameWidth = 116, kInfoPointsWidth = 72, kTextHeight = 16;
    static constexpr int kScoreWidth = 256, kScoreHeight = 154;
    static constexpr int kScoreTextY = 40, kOwnedX = 10, kCounterX = 70, kCountdownX = 130;
    static constexpr int kScoreTextWidth = 56, kCountdownWidth = 116;
    // The score board and the points window are dragged by a title bar across their top.
    static constexpr int kTitleHeight = 20;
    // The points window (five text rows, the refresh button below them) and the guild-war map (its points
    // button at the foot), at their layouts' own places.
    static constexpr int kPointsWidth = 220, kPointsHeight = 170, kPointsLeft = 380, kPointsTop = 500;
    static constexpr int kPointsRowY = 28, kPointsRowGap = 20, kPointsTextX = 10, kPointsTextWidth = 200;
    static constexpr int kPointsCloseX = 198, kPointsCloseY = 2, kPointsCloseSize = 16;
    static constexpr int kRefreshX = 70, kRefreshY = 136;
    static constexpr int kMapWidth = 240, kMapHeight = 200, kMapLeft = 360, kMapTop = 290;
    static constexpr int kMapPointsX = 10, kMapPointsY = 168;
};

// The guild-war zone: map tile (4, 0), area code 181 (zone area 1) in every cell; gate 1 of area 1 is a
// portal in its middle (no ground is written there).
struct AreaWarZone {
    static constexpr float kGateX = 4 * 262144.0f + 131072.0f, kGateZ = 131072.0f;
    static constexpr const char* kGateName = "RANDOM_PORTAL_WSZ01_A";
    static constexpr uint8_t kAreaCode = 181;
};
// The zone's region file, folder/world/region/4-0.rdf.
void WriteAreaWarZone(const std::string& folder);

// The layouts under folder/bitmaps/interface4/UI.
void WriteAreaWarLayouts(const std::string& folder);
// Their pictures (solid AreaWarColours) under folder/bitmaps/areawar, listed into the texture list.
void WriteAreaWarTextures(const std::string& folder, fixtures::CitWriter& list);

}  // namespace testsupport
