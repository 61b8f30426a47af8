/*
 * Drives a small window where the player types a rank and a position on the guild's member tree,
 * plus a help window opened from it. The typed text goes through GetBoxText and ReadNumber into
 * CheckInput, and Update turns the same rank into the range hint. The state shared with the member
 * page is its search node: this code compares it with the typed place or resets it to -1, and sets
 * no other value. The page comes from a callback, so SetMemberPage has to be called before the
 * hint or the search button does anything.
 */
#include "windows/guild/CUIGuildMemberSearch.h"

#include <cstdio>

#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/CUIGuildMemberMgr.h"
#include "windows/guild/GuildDataManager.h"

namespace {

// Indices into the loaded layout. The header's public indices 6 to 8 complete the nine controls
// that the constructor asks LoadCountedLayout for.
constexpr int kSearchTitle = 0;
constexpr int kSearchClose = 1;
constexpr int kSearchButton = 2;
constexpr int kSearchCloseB = 3;
constexpr int kSearchHelpList = 4;
constexpr int kSearchHelpButton = 5;
constexpr int32_t kSearchBadRankText = 1905216;
constexpr int32_t kSearchBadPositionText = 1905217;

std::string SearchText(int32_t id) {
    const char* text = GameText(id);
    // Constructing a std::string from a null pointer is undefined, so a null text becomes an empty
    // one.
    return text ? text : "";
}

// Uses the window's current size, so it has to run after the layout is loaded. A window 300 wide
// on a screen 1024 wide lands at x = 362.
void SearchCentre(CUIBase& window) {
    window.SetPosition((g_UIScreenWidth - window.m_Width) / 2, (g_UIScreenHeight - window.m_Height) / 2);
}

}  // namespace

CUIGuildMemberSearch* CUIGuildMemberSearch::s_pInstance = nullptr;

// Rank is tested first because PositionsOnRank gives 0 for a rank outside 1 to 10. Rank 8 has 1 <<
// 2 = 4 positions, so 4 passes and 5 is refused; 0, which is also what an empty box reads as,
// passes.
CUIGuildMemberSearch::Check CUIGuildMemberSearch::CheckInput(int rank, int position) {
    if (rank < 1 || rank > 10) return Check::kBadRank;
    if (position < 0 || position > PositionsOnRank(rank)) return Check::kBadPosition;
    return Check::kOk;
}

int CUIGuildMemberSearch::ReadNumber(const std::string& text) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the loop below cannot
    // overflow. Callers cannot tell a typed 0 from refused text.
    if (text.empty() || text.size() > 9) return 0;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

CUIGuildMemberSearch::CUIGuildMemberSearch(CUIWindowMgr* windows)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pWindows(windows) {
    s_pInstance = this;
    // On failure the constructor stops here with s_pInstance already set, so Find still returns
    // this window.
    if (!LoadCountedLayout(*this, "Guild_Seach.ui", kControlCount)) return;
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kSearchHelpList)))
        list->AddText((SearchText(7733) + SearchText(7734)).c_str(), 13, 0);
    // The limits fit the largest valid entries: rank 10 takes two digits, and position 512 on rank
    // 1 takes three.
    for (const auto& [control, limit] : {std::pair{kRankBox, 2}, std::pair{kPositionBox, 3}})
        if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(control))) {
            box->CreateEditControl(0, box->m_X, box->m_Y, box->m_Width, box->m_Height, limit);
            if (EditControlClass* input = box->GetEditControl()) {
                input->SetNumeric(true);
                input->ClearText();
            }
        }
    SearchCentre(*this);
}

CUIGuildMemberSearch::~CUIGuildMemberSearch() {
    // Another instance may have registered itself since, and its pointer must survive this
    // destructor.
    if (s_pInstance == this) s_pInstance = nullptr;
}

// The commas have to go because ReadNumber returns 0 for text holding anything but digits.
std::string CUIGuildMemberSearch::GetBoxText(int control) const {
    const auto* box = dynamic_cast<const CUIControlEditBox*>(GetControl(control));
    if (!box) return {};
    char buffer[1024] = {};
    box->GetText(buffer);
    buffer[sizeof buffer - 1] = 0;
    // Number mode groups the digits in thousands.
    std::string digits;
    for (const char* c = buffer; *c; ++c)
        if (*c != ',') digits += *c;
    return digits;
}

void CUIGuildMemberSearch::SetBoxText(int control, const std::string& text) {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(control));
    if (EditControlClass* input = box ? box->GetEditControl() : nullptr) input->SetText(text);
}

CUIGuildMemberMgr* CUIGuildMemberSearch::MemberPage() const {
    // Calling an empty std::function would throw, hence the test. The callback itself may also
    // return null, so callers check the result.
    if (m_MemberPage) return m_MemberPage();
    ClientLogOnce("guild member search page", "guild member search: no member page handed in yet");
    return nullptr;
}

bool CUIGuildMemberSearch::NodeMatches(int node, int rank, int position) {
    if (node < 0 || node >= GuildMemberTree::kNodes) return false;
    const int depth = GuildMemberTree::DepthOf(node);
    // Ranks count up from the bottom while depth counts down from the root, and positions start at
    // 1. Node 2 at depth 2 is rank 9, position 2 + 2 - 2 = 2.
    return 11 - depth == rank && node + 2 - (1 << (depth - 1)) == position;
}

std::optional<CUIGuildMemberSearch::Check> CUIGuildMemberSearch::CheckSearchInput() {
    CUIGuildMemberMgr* page = MemberPage();
    if (!page) return std::nullopt;
    const int rank = ReadNumber(GetBoxText(kRankBox));
    const int position = ReadNumber(GetBoxText(kPositionBox));
    // Runs before the input is validated, so a refused entry also drops a node found earlier. With
    // node 2 kept and rank 9, position 2 typed, the node stays; changing the rank to 8 resets it.
    if (page->GetSearchNode() >= 0 && !NodeMatches(page->GetSearchNode(), rank, position))
        page->SetSearchNode(-1);
    const Check check = CheckInput(rank, position);
    if (check == Check::kBadRank) {
        Services().Chat().AddSystemMessage(SearchText(kSearchBadRankText).c_str(), 12);
        SetBoxText(kRankBox, "");
    } else if (check == Check::kBadPosition) {
        Services().Chat().AddSystemMessage(SearchText(kSearchBadPositionText).c_str(), 12);
        SetBoxText(kPositionBox, "");
    }
    return check;
}

void CUIGuildMemberSearch::Show() {
    // Reset on both opening and closing, so a found node does not outlast one use of the window.
    if (CUIGuildMemberMgr* page = MemberPage()) page->SetSearchNode(-1);
    CUIBase::Show();
}

void CUIGuildMemberSearch::Hide() {
    if (CUIGuildMemberMgr* page = MemberPage()) page->SetSearchNode(-1);
    CUIBase::Hide();
}

// Reads the box again on every call, so the hint follows the typing without a change event. Rank 8
// shows "0 ~ 4"; an empty box reads as 0 and clears the hint.
void CUIGuildMemberSearch::Update(float) {
    if (!MemberPage()) return;
    const int rank = ReadNumber(GetBoxText(kRankBox));
    if (rank < 1 || rank > 10) {
        SetControlText(*this, kRangeText, "");
        return;
    }
    char range[32];
    std::snprintf(range, sizeof range, "0 ~ %d", PositionsOnRank(rank));
    SetControlText(*this, kRangeText, range);
}

bool CUIGuildMemberSearch::OnLButtonDown() {
    const int pressed = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (pressed == kSearchTitle) GrabWindow(*this, m_DragX, m_DragY);
    return pressed >= 0;
}

bool CUIGuildMemberSearch::OnLButtonUp() {
    for (int c = 0; c < static_cast<int>(m_Controls.size()); ++c) {
        CUIControlBase* control = m_Controls[c];
        // The loop goes on after a control has taken the release, so the later ones are offered it
        // too.
        if (!control || !control->OnLButtonUp()) continue;
        if (c == kSearchClose || c == kSearchCloseB) {
            if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
        } else if (c == kSearchButton) {
            CheckSearchInput();
        } else if (c == kSearchHelpButton) {
            if (m_pWindows) m_pWindows->OpenWindowById(CUIGuildMemberSearchHelp::kWindowId, 0);
        }
    }
    return false;
}

void CUIGuildMemberSearch::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUIGuildMemberSearch::OnMouseMove() {
    // The window moves first, so the hover pass below works with the controls' new places.
    FollowDragHandle(*this, GetControl(kSearchTitle), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return false;
}

void CUIGuildMemberSearch::Draw() {
    if (!m_Visible || !m_Openable) return;
    // Back controls go first so that the others are painted over them.
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

CUIGuildMemberSearchHelp::CUIGuildMemberSearchHelp(CUIWindowMgr* windows)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pWindows(windows) {
    LoadWindowLayout(*this, "Guild_Seach_Help.ui");
    // Indices 0 to 3 are used as drag handle, close button and two text lists. A layout with fewer
    // controls leaves the window unopenable, since CanOpen tests m_Openable.
    if (m_Controls.size() < 4) {
        m_Openable = 0;
        return;
    }
    ArrangeControls();
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(2)))
        for (int32_t id : {7744, 7745}) list->AddText(SearchText(id).c_str(), 13, 0);
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(3)))
        for (int32_t id = 7746; id <= 7750; ++id) list->AddText(SearchText(id).c_str(), 13, 0);
    // Comes last because it needs the loaded size; it goes through this class's SetPosition, which
    // arranges the controls again at the final place.
    SearchCentre(*this);
}

bool CUIGuildMemberSearchHelp::OnLButtonDown() {
    const int pressed = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (pressed == 0) GrabWindow(*this, m_DragX, m_DragY);
    return pressed >= 0;
}

bool CUIGuildMemberSearchHelp::OnLButtonUp() {
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (released == 1 && m_pWindows) m_pWindows->CloseWindowById(kWindowId);
    return released >= 0;
}

void CUIGuildMemberSearchHelp::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUIGuildMemberSearchHelp::OnMouseMove() {
    FollowDragHandle(*this, GetControl(0), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return false;
}

void CUIGuildMemberSearchHelp::Draw() {
    if (!m_Visible || !m_Openable) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}
