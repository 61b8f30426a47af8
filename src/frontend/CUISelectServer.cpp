/*
 * Fetches the servers by the older rules and writes one text row for each, so a row number is also
 * an index into m_Servers. FillList looks up the recommended row before its loop, then picks text
 * and colour per server and stores the recommendation in inherited members.
 */
#include "frontend/CUISelectServer.h"

#include "frontend/FrontEndWindow.h"
#include "ui/CUIControlListBox.h"

namespace {

constexpr int32_t kSelectServerTypeOneLabel = 96;

}  // namespace

CUISelectServer::CUISelectServer(SheetClass* sheet) : ServerListWindowOf(sheet) {
    LoadFrontEndLayout(*this, "SeverSelect.ui");
    if (CUIControlListBox* list = GetList()) list->SetFont(kFont);
}

std::vector<CServerItem> CUISelectServer::RequestServerList() {
    // Zeroed first so that a fetch that writes no count does not leave the earlier one for
    // SearchRowCount.
    m_RecordCount = 0;
    return FetchServerList(weblogin::ServerListRules::Older, &m_RecordCount);
}

void CUISelectServer::FillList() {
    CUIControlListBox* list = GetList();
    if (!list) return;
    list->Clear();
    list->m_AllSelectable = 1;
    list->SetColumnWidth(1, 50);
    const int recommended = FindRecommendedRow();
    for (int row = 0; row < GetRowCount(); ++row) {
        CServerItem& server = *m_Servers[static_cast<size_t>(row)];
        std::string name =
            std::string(FrontEndText(ServerTypeLabelText(server.type, kSelectServerTypeOneLabel))) + " " +
            server.name;
        const char* state;
        int colour;
        // Crowding is tested before the recommendation, so a recommended server at load 75 shows
        // as crowded and is not stored as recommended. At load 100 the row still shows as crowded,
        // but the stored record's state becomes 0 for code that reads it later.
        if (server.state > 0 && server.load >= 60) {
            state = FrontEndText(75);
            colour = 19;
            if (server.load > 99) server.state = 0;
        } else if (row == recommended) {
            name += std::string(" ") + FrontEndText(81);
            state = FrontEndText(92);
            colour = 15;
            m_Recommended = 1;
            m_RecommendedRow = row;
        } else if (server.state > 0) {
            state = FrontEndText(92);
            colour = server.type == 1 ? 15 : 13;
        } else {
            state = FrontEndText(server.state == -1 ? 90 : 74);
            colour = 14;
        }
        list->AppendText(name.c_str(), state, colour, 1, 15, 0, 0, 1);
    }
}

void CUISelectServer::SetTopRow(int row) {
    if (CUIControlListBox* list = GetList()) list->SetTopRow(row);
}

void CUISelectServer::AfterFill() {
    if (CUIControlListBox* list = GetList()) {
        list->SetRect(list->m_X, list->m_Y, list->m_Width, list->m_Height);
        list->SetTopRow(0);
    }
}

bool CUISelectServer::OnMouseMove() {
    FrontEndHoverControls(*this);
    return false;
}
