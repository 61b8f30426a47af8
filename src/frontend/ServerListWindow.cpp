/*
 * Holds the shared logic of the server list windows, from fetching the rows to handing the chosen
 * server to the gate. Refresh rebuilds m_Servers, lets the derived window fill its control and
 * then settles m_SelectedRow, which mouse and keys change later. Connect, double click and Return
 * test the row with IsSelectable before ChooseServer writes g_LoginState and requests the gate
 * frame. Row numbers index m_Servers, so they mean nothing after another Refresh.
 */
#include "frontend/ServerListWindow.h"

#include "core/CBugReport.h"
#include "frontend/FrontEndWindow.h"
#include "net/ScreenChangeRequest.h"
#include "ui/CUIControlBase.h"

namespace {

constexpr size_t kServerListReplyCapacity = 8096;
constexpr WPARAM kServerListReturn = 13;
constexpr WPARAM kServerListEscape = 27;
constexpr WPARAM kServerListUp = 38;
constexpr WPARAM kServerListDown = 40;

}  // namespace

// Every type outside 1 to 3, zero and negatives included, gets text 93.
int32_t ServerTypeLabelText(int32_t type, int32_t typeOneText) {
    switch (type) {
        case 1:
            return typeOneText;
        case 2:
            return 94;
        case 3:
            return 95;
        default:
            return 93;
    }
}

// The item stays owned by m_Servers, so the pointer must not be kept across a Refresh.
const CServerItem* ServerListWindow::GetServer(int row) const {
    return row >= 0 && row < GetRowCount() ? m_Servers[static_cast<size_t>(row)].get() : nullptr;
}

// Answers false for a row outside the list, so m_SelectedRow can be passed while it is -1.
bool ServerListWindow::IsSelectable(int row) const {
    const CServerItem* server = GetServer(row);
    return server && server->state > 0;
}

std::vector<CServerItem> ServerListWindow::FetchServerList(weblogin::ServerListRules rules,
                                                           int* recordCount) const {
    std::string reply;
    weblogin::PostForm(weblogin::ServerListUrl(g_LoginState), nullptr, reply, kServerListReplyCapacity);
    return weblogin::ParseServerList(reply, rules, nullptr, recordCount);
}

void ServerListWindow::Refresh() {
    // Without a loaded layout the old rows and selection stay untouched.
    if (!m_Openable) return;
    m_Servers.clear();
    m_SelectedRow = -1;
    for (CServerItem& server : RequestServerList())
        m_Servers.push_back(std::make_unique<CServerItem>(std::move(server)));
    // Must be reset before FillList, which may set both again; DefaultChoice reads them right
    // after. AfterFill runs last, with the selection already made.
    m_Recommended = 0;
    m_RecommendedRow = -1;
    FillList();
    SelectAfterFill();
    AfterFill();
}

int ServerListWindow::FindRecommendedRow() const {
    int best = -1;
    for (int row = 0; row < GetRowCount(); ++row) {
        const CServerItem& server = *m_Servers[static_cast<size_t>(row)];
        if (server.state <= 0 || server.load >= 100) continue;
        // The strict comparison keeps the earlier row on a tie: open rows with loads 100, 35, 20,
        // 20 give row 2.
        if (best < 0 || server.load < m_Servers[static_cast<size_t>(best)]->load) best = row;
    }
    return best;
}

int ServerListWindow::FindLastServerRow() const {
    for (int row = 0; row < GetRowCount(); ++row)
        if (LastServerKey(*m_Servers[static_cast<size_t>(row)]) == g_LoginState.lastServerNumber) return row;
    return -1;
}

void ServerListWindow::SelectAfterFill() {
    if (GetRowCount() > 0) {
        // The first row is reached only through the recommended or default choice.
        const int last = FindLastServerRow();
        if (last > 0 && IsSelectable(last))
            m_SelectedRow = last;
        else
            DefaultChoice();
    }
    // Marks the last used server's row; DefaultChoice has already marked its own. With no open row
    // the selection is still -1 and nothing is marked.
    if (IsSelectable(m_SelectedRow)) MarkRow(m_SelectedRow);
}

void ServerListWindow::DefaultChoice() {
    if (m_Recommended && IsSelectable(m_RecommendedRow)) {
        m_SelectedRow = m_RecommendedRow;
        MarkRow(m_SelectedRow);
        return;
    }
    // Starts in the middle and wraps around: 5 rows are tried as 2, 3, 4, 0, 1. With a count of 0
    // the loop body and the modulo are never reached.
    const int count = SearchRowCount();
    for (int step = 0, row = count / 2; step < count; ++step, row = (row + 1) % count)
        if (IsSelectable(row)) {
            m_SelectedRow = row;
            MarkRow(row);
            return;
        }
}

// Checks only that the row exists, not that the server is open; callers test IsSelectable first.
void ServerListWindow::ChooseServer(int row) {
    const CServerItem* server = GetServer(row);
    if (!server) return;
    g_LoginState.gateAddress = server->address;
    g_LoginState.gatePort = server->port;
    g_LoginState.groupNumber = server->groupNumber;
    g_LoginState.serverNumber = server->serverNumber;
    // A load of 61 sets the flag, while 60 leaves it as it was.
    if (server->load > 60) g_LoginState.crowded = 1;
    g_LoginState.serverName = server->name;
    CBugReport::Current().SetServerName(server->name);
    g_LoginState.serverType = server->type;
    // FindLastServerRow compares against this number on the next Refresh.
    g_LoginState.lastServerNumber = server->serverNumber;
    g_ScreenChangeRequest.RequestFrame(ScreenChangeRequest::kChangeFrameKeep, ScreenChangeRequest::kGate);
}

void ServerListWindow::GoBackToLogin() {
    g_ScreenChangeRequest.RequestSheet(ScreenChangeRequest::kLogin, true);
}

bool ServerListWindow::OnLButtonDown() {
    return FrontEndLButtonDown(*this);
}

bool ServerListWindow::OnLButtonUp() {
    int clicked = -1;
    if (!FrontEndLButtonUp(*this, clicked)) return false;
    int row = -1;
    switch (clicked) {
        case kConnectButton:
            PlayFrontEndSound("click.wav");
            if (IsSelectable(m_SelectedRow)) ChooseServer(m_SelectedRow);
            break;
        case kBackButton:
            PlayFrontEndSound("click.wav");
            GoBackToLogin();
            break;
        case kList:
            if (TakeListClick(row)) {
                // A click on the list ends the recommendation. A closed row clears the selection,
                // so Connect then does nothing.
                m_Recommended = 0;
                m_RecommendedRow = -1;
                m_SelectedRow = IsSelectable(row) ? row : -1;
            }
            break;
        default:
            break;
    }
    return true;
}

bool ServerListWindow::OnLButtonDblClk() {
    if (!FrontEndTakeMouse(*this)) return false;
    CUIControlBase* list = GetControl(kList);
    int row = -1;
    // The order matters: the list handles the double click first, and only then is its click
    // report taken, which also uses it up.
    if (list && list->OnLButtonDblClk() && TakeListClick(row)) {
        if (IsSelectable(row)) {
            m_SelectedRow = row;
            PlayFrontEndSound("click.wav");
            ChooseServer(m_SelectedRow);
        } else {
            m_SelectedRow = -1;
        }
    }
    return true;
}

void ServerListWindow::MoveSelection(int step) {
    m_Recommended = 0;
    m_RecommendedRow = -1;
    // With nothing selected, either arrow goes to row 0. It is recorded even when closed but
    // marked only when open, and the next arrow steps on from there.
    if (m_SelectedRow < 0) {
        m_SelectedRow = 0;
        if (IsSelectable(0)) MarkRow(0);
        return;
    }
    // Closed rows are skipped: with row 1 closed, Down from 0 lands on 2. Running off either end
    // leaves the selection where it was.
    int row = m_SelectedRow + step;
    while (row >= 0 && row < GetRowCount() && !IsSelectable(row)) row += step;
    if (row < 0 || row >= GetRowCount()) return;
    m_SelectedRow = row;
    MarkRow(row);
    // Scrolls just far enough to show the row. With top 3 and 5 visible rows, 3 to 7 are in view:
    // row 8 makes the top 4, row 2 makes it 2.
    const int top = TopRow();
    const int visible = VisibleRows();
    if (row >= top + visible)
        SetTopRow(row - visible + 1);
    else if (row < top)
        SetTopRow(row);
}

// Only Escape answers true; Return and the arrows act but still answer false.
bool ServerListWindow::OnKeyDown(WPARAM key, LPARAM /*keyData*/) {
    switch (key) {
        case kServerListReturn:
            if (IsSelectable(m_SelectedRow)) ChooseServer(m_SelectedRow);
            return false;
        case kServerListEscape:
            GoBackToLogin();
            return true;
        case kServerListUp:
            MoveSelection(-1);
            return false;
        case kServerListDown:
            MoveSelection(1);
            return false;
        default:
            return false;
    }
}

void ServerListWindow::Draw() {
    DrawFrontEndControls(*this);
}
