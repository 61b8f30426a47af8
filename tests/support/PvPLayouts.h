#pragma once
// The PvP kill lists as the sample ships them: the container (KillingList_Mgr.ui, no controls), the
// kill tab (KillingList_1.ui, 21 controls) and the killers' tab (KillingList_2.ui, 33 controls), both
// kWidth x kHeight with six rows of a race cell and a name cell, and the recall recharge window
// (KillingList_RC.ui, 6 controls). The texts the tabs show (race names, recall tooltip, refusals).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/CitWriter.h"
#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct PvPTextureIds {
    static constexpr int32_t kPanel = 0x6781;
    static constexpr int32_t kButton = 0x6782;
    static constexpr int32_t kRecall = 0x6783;
    static constexpr int32_t kRecallB = 0x6784;
    static constexpr int32_t kGauge = 0x6785;
    static constexpr int32_t kTab = 0x6786;
    static constexpr int32_t kRechargePanel = 0x6787;
};

// Colours none of the sample's other windows, models or sky shows.
struct PvPColours {
    static constexpr uint32_t kPanel = 0xFF46283C;
    static constexpr uint32_t kButton = 0xFF8C6446;
    static constexpr uint32_t kRecall = 0xFF8C3C3C;
    static constexpr uint32_t kRecallB = 0xFF3C8C8C;
    static constexpr uint32_t kGauge = 0xFFC8C83C;
    static constexpr uint32_t kTab = 0xFF64508C;
    static constexpr uint32_t kRechargePanel = 0xFF3C4628;
};

struct PvPGeometry {
    // Narrower than the status panel, under whose right edge the window opens.
    static constexpr int kWidth = 290, kHeight = 250;
    // Both tabs: the other tab's button at the top right, refresh at the bottom left.
    static constexpr int kTabButtonX = 150, kTabButtonY = 4, kTabButtonWidth = 130, kTabButtonHeight = 18;
    static constexpr int kRefreshX = 10, kRefreshY = 222, kButtonWidth = 70, kButtonHeight = 20;
    // Row r: its race cell at (kRaceX, RowY(r)), its name cell at (kNameX, RowY(r)), its recall button (the
    // killers' tab) at (kRecallX, RowY(r)).
    static constexpr int kRowsY = 30, kRowHeight = 24, kRowGap = 2;
    static constexpr int kRaceX = 10, kRaceWidth = 70;
    static constexpr int kNameX = 84, kNameWidth = 124;
    static constexpr int kRecallX = 212, kRecallWidth = 56;
    static constexpr int kScrollX = 274;
    static int RowY(int row) { return kRowsY + row * (kRowHeight + kRowGap); }
    // Count, gauge and timer under the rows.
    static constexpr int kCountY = 188, kGaugeY = 206, kGaugeWidth = 180, kGaugeHeight = 8;
    static constexpr int kTimerX = 196;
    // The recharge window.
    static constexpr int kRechargeWidth = 260, kRechargeHeight = 220;
};

fixtures::UiLayout PvPContainerLayout();
fixtures::UiLayout PvPKillTabLayout();
fixtures::UiLayout PvPKillersTabLayout();
fixtures::UiLayout PvPRechargeLayout();

// The layouts under folder/bitmaps/interface4/UI.
void WritePvPLayouts(const std::string& folder);
// Their pictures (solid PvPColours) under folder/bitmaps/pvp, listed into the texture list.
void WritePvPTextures(const std::string& folder, fixtures::CitWriter& list);
// Race names (6001-6007), the recall tooltip and the refusals.
std::vector<std::pair<int32_t, const char*>> SamplePvPTexts();

}  // namespace testsupport
