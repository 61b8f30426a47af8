#pragma once
// The guild warehouse's twelve pages as the sample ships them, Guild_Npc_War_Bank_01.ui to _12.ui
// (47 controls, 400 x 240 on the bank's panel): 0 title bar, 1 close, 2-31 the slots in three rows of
// ten, 32 spare, 33 the money text, 34 withdraw, 35-46 the page tabs "1" to "12" in one row.
#include <string>

namespace testsupport {

struct GuildWareHouseGeometry {
    static constexpr int kWidth = 400, kHeight = 240;
    static constexpr int kSlots = 30;
    static int CellX(int i) { return 10 + (i % 10) * 38; }
    static int CellY(int i) { return 30 + (i / 10) * 36; }
    static constexpr int kMoneyX = 60, kMoneyY = 150, kMoneyWidth = 180, kMoneyHeight = 16;
    static constexpr int kTabY = 210, kTabWidth = 30, kTabHeight = 20;
    static int TabX(int page) { return 6 + page * 32; }
};

void WriteGuildWareHouseLayouts(const std::string& folder);

}  // namespace testsupport
