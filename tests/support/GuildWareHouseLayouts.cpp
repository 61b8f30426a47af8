/*
 * Writes the warehouse's twelve page files, identical in content and different only in the number
 * in their names. Each page is assembled afresh from small record helpers, which fix the id, place
 * and size of a control, and is then saved under the interface folder. The geometry struct
 * supplies the cell and tab positions, so tests can aim at the same places.
 */
#include "support/GuildWareHouseLayouts.h"

#include <cstdio>
#include <filesystem>

#include "fixtures/UiLayoutWriter.h"
#include "support/InteractionLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

fixtures::UiRecord GuildBankPlaced(fixtures::UiRecord r, int x, int y, int w, int h) {
    r.width = w;
    r.height = h;
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    return r;
}

fixtures::UiRecord GuildBankButton(int id, int x, int y, int w, int h) {
    return GuildBankPlaced(fixtures::UiButtonRecord(id, x, y, ""), x, y, w, h);
}

// The caption builder takes no id, so the id is set on the finished record.
fixtures::UiRecord GuildBankCaption(int id, int x, int y, int w, int h, const std::string& caption) {
    fixtures::UiRecord r = GuildBankPlaced(
        fixtures::UiCaptionButton(x, y, w, h, InteractionTextureIds::kTradeButton, caption), x, y, w, h);
    r.id = id;
    return r;
}

}  // namespace

void WriteGuildWareHouseLayouts(const std::string& folder) {
    using G = GuildWareHouseGeometry;
    using Ids = InteractionTextureIds;
    const std::string dir = folder + "/bitmaps/interface4/UI/";
    std::filesystem::create_directories(dir);
    for (int page = 0; page < 12; ++page) {
        fixtures::UiLayout layout;
        layout.width = G::kWidth;
        layout.height = G::kHeight;
        layout.background.push_back(fixtures::UiPictureRecord(0, 0, G::kWidth, G::kHeight, Ids::kBankPanel));
        // The slot pictures belong to the background, and the buttons pushed later cover the same
        // cells. The last cell, 29, is at x 10 + 9 * 38 = 352 and y 30 + 2 * 36 = 102.
        for (int i = 0; i < G::kSlots; ++i)
            layout.background.push_back(
                fixtures::UiPlacedPicture(G::CellX(i), G::CellY(i), 32, 32, Ids::kTradeSlot));
        std::vector<fixtures::UiRecord>& c = layout.controls;
        // Ids run one ahead of the control's index: index 0 has id 1, slot i has index 2 + i and
        // id 3 + i, and tab t has index 35 + t and id 36 + t. The push order has to keep this
        // step.
        c.push_back(GuildBankButton(1, 0, 0, G::kWidth - 24, 20));
        c.push_back(GuildBankCaption(2, G::kWidth - 20, 2, 16, 16, "X"));
        for (int i = 0; i < G::kSlots; ++i)
            c.push_back(GuildBankButton(3 + i, G::CellX(i), G::CellY(i), 32, 32));
        c.push_back(GuildBankButton(33, 0, G::kHeight - 4, 4, 4));
        c.push_back(GuildBankPlaced(
            fixtures::UiTextBoxRecord(34, G::kMoneyX, G::kMoneyY, G::kMoneyWidth, G::kMoneyHeight, ""),
            G::kMoneyX, G::kMoneyY, G::kMoneyWidth, G::kMoneyHeight));
        c.push_back(GuildBankCaption(35, 280, 146, 90, 20, "Withdraw"));
        for (int t = 0; t < 12; ++t)
            c.push_back(GuildBankCaption(36 + t, G::TabX(t), G::kTabY, G::kTabWidth, G::kTabHeight,
                                         std::to_string(t + 1)));
        char file[40];
        // Pages count from 0 but files from 01; the name takes 24 characters and its terminator,
        // well within the buffer.
        std::snprintf(file, sizeof file, "Guild_Npc_War_Bank_%02d.ui", page + 1);
        WriteSampleFile(dir + file, fixtures::WriteUiLayout(layout));
    }
}

}  // namespace testsupport
