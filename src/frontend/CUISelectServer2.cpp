/*
 * Fetches the servers by the newer rules and builds a row of four cells for each, all in one
 * colour. FillList settles colour and state text first and adds the cells afterwards in column
 * order. Unlike in the older window, a crowded server can still be marked as recommended.
 */
#include "frontend/CUISelectServer2.h"

#include "frontend/FrontEndWindow.h"
#include "ui/CUIControlItemListBox.h"
#include "ui/CUIListBoxItem2.h"

namespace {

constexpr uint32_t kSelectServer2Green = 0xFF00FF00;
constexpr uint32_t kSelectServer2White = 0xFFFFFFFF;
constexpr uint32_t kSelectServer2Crowded = 0xFFFF00FF;
constexpr uint32_t kSelectServer2Closed = 0xFFFF0000;
constexpr int kSelectServer2Font = 7;

int32_t SelectServer2LabelText(const CServerItem& server) {
    // A server number that differs from the group number gives text 99 whatever the type, as with
    // server 12 in group 10.
    if (server.serverNumber != server.groupNumber) return 99;
    return ServerTypeLabelText(server.type, 98);
}

}  // namespace

CUISelectServer2::CUISelectServer2(SheetClass* sheet) : ServerListWindowOf(sheet) {
    LoadFrontEndLayout(*this, "SeverSelect_new.ui");
}

std::vector<CServerItem> CUISelectServer2::RequestServerList() {
    return FetchServerList(weblogin::ServerListRules::Newer);
}

void CUISelectServer2::FillList() {
    CUIControlItemListBox* list = GetList();
    if (!list) return;
    list->ClearRows();
    const int recommended = FindRecommendedRow();
    for (int row = 0; row < GetRowCount(); ++row) {
        CServerItem& server = *m_Servers[static_cast<size_t>(row)];
        uint32_t colour;
        const char* state;
        // Later steps override earlier ones. A recommended server at load 75 starts green, turns
        // to the crowded colour and ends with text 123. Load 100 sets the stored state to 0, yet
        // this row keeps its crowded look because the branch is already chosen.
        if (server.state > 0) {
            colour = server.type == 1 || row == recommended ? kSelectServer2Green : kSelectServer2White;
            state = FrontEndText(92);
            if (server.load >= 60) {
                state = FrontEndText(75);
                colour = kSelectServer2Crowded;
                if (server.load > 99) server.state = 0;
            }
            // When every server is 60-99% full the least crowded one is still the recommended one.
            if (row == recommended) {
                m_Recommended = 1;
                m_RecommendedRow = row;
                state = FrontEndText(123);
            }
        } else {
            colour = kSelectServer2Closed;
            state = FrontEndText(server.state == -1 ? 90 : 74);
        }
        std::string description = server.description;
        // Works on a copy, so the record keeps its full text. A description of 31 bytes becomes 30
        // plus three dots; one of exactly 30 is unchanged.
        if (description.size() > kDescriptionLength)
            description = description.substr(0, kDescriptionLength) + "...";
        CUIListBoxItem2* item =
            list->AddRowEx(FrontEndText(SelectServer2LabelText(server)), colour, 3, kSelectServer2Font);
        // Without a row object there is nothing to hold the other three cells, so the loop moves
        // on to the next server.
        if (!item) continue;
        item->AddCellEx(server.name.c_str(), colour, 0, kSelectServer2Font);
        item->AddCellEx(description.c_str(), colour, 0, kSelectServer2Font);
        item->AddCellEx(state, colour, 3, kSelectServer2Font);
    }
}

void CUISelectServer2::SetTopRow(int row) {
    if (CUIControlItemListBox* list = GetList()) list->ScrollToRow(row);
}
