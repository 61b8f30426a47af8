/*
 * Fills a small window with kill counts or ranking scores, counts down the time left in a period,
 * and remembers which player ids hold ranks 1 to 3. SetKillCounts and SetRanking push received
 * values straight into the text boxes; the ranking is also kept in m_Ranking, which GetRankOf
 * searches and ShowKillNotice relies on. The countdown has no timer of its own: Draw calls
 * BuildTime, which stores m_Remaining, and IsPeriodOver reads that stored value. Show and Hide
 * also move the pet status window, so that the two do not cover each other while feature 191 is
 * on.
 */
#include "windows/hud/CUIAssassinKillPoint.h"

#include <cstdio>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/CTimer.h"
#include "entity/CPlayer.h"
#include "entity/EntityObjectClass.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CQuestItemDisplayer.h"
#include "world/SceneGraphClass.h"

namespace {

std::string KillText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

std::string KillNumber(int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return text;
}

bool KillAssassinFlag() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    return player && player->HasPvPFlagBit0();
}

}  // namespace

// Boxes 0 to 10 are blanked so that no layout text shows before the first data arrives; index 11
// is the drag bar and is left alone. If the layout does not load, the window keeps its default
// position and no box is touched.
CUIAssassinKillPoint::CUIAssassinKillPoint(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, "08_Kill_Massage.ui", kControlCount)) return;
    SetPosition(kX, kY);
    for (int i = 0; i <= kTimeBox; ++i) SetControlText(*this, i, "");
}

CUIAssassinKillPoint* CUIAssassinKillPoint::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIAssassinKillPoint*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Only boxes 6 to 9 change here, so ranking scores in 0 to 5 stay. m_Remaining is reset because it
// belonged to the previous period start; the next BuildTime computes it again.
void CUIAssassinKillPoint::SetKillCounts(uint32_t periodStart, const std::array<int32_t, 4>& counts) {
    m_PeriodStart = periodStart;
    m_Remaining = 0;
    for (int i = kFirstCount; i < kTimeBox; ++i) SetControlText(*this, i, "");
    for (int i = 0; i < 4; ++i) SetControlText(*this, kFirstCount + i, KillNumber(counts[static_cast<size_t>(i)]));
}

// Replaces the whole ranking, so a player absent from the new records loses the rank. A record's
// rank, not its place in the array, picks its boxes: rank 1 fills 0 and 1, rank 2 fills 2 and 3,
// rank 3 fills 4 and 5.
void CUIAssassinKillPoint::SetRanking(const std::array<RankingRecord, 3>& records) {
    m_Ranking = {};
    SetControlText(*this, kFirstCount, "0");
    SetControlText(*this, kFirstCount + 1, "0");
    for (int i = 0; i < 6; ++i) SetControlText(*this, i, "");
    size_t stored = 0;
    for (const RankingRecord& r : records) {
        if (r.playerId == 0 || r.first <= 0 || r.second <= 0 || r.rank < 1 || r.rank > 3) continue;
        // Accepted records are packed to the front. Unused entries keep player id 0, which
        // GetRankOf refuses to look up, so they can never match.
        m_Ranking[stored++] = {r.rank, r.playerId};
        SetControlText(*this, 2 * (r.rank - 1), KillNumber(r.first));
        SetControlText(*this, 2 * (r.rank - 1) + 1, KillNumber(r.second));
    }
}

int32_t CUIAssassinKillPoint::GetRankOf(uint32_t playerId) const {
    if (playerId == 0) return 0;
    for (const Ranked& r : m_Ranking)
        if (r.playerId == playerId) return r.rank;
    return 0;
}

bool CUIAssassinKillPoint::IsPeriodOver() const {
    return KillAssassinFlag() && m_Remaining <= 0;
}

// Shows nothing unless the named player is in the scene and rankedId is in the stored ranking, so
// SetRanking must have run first. The rank selects the text: rank 1 gives 2917, rank 3 gives 2919.
void CUIAssassinKillPoint::ShowKillNotice(uint32_t rankedId, uint32_t namedId) {
    CMainInterface* ui = CMainInterface::GetInstance();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!ui || !graph) return;
    const auto* named = dynamic_cast<const EntityObjectClass*>(graph->FindPlayerById(namedId));
    const int32_t rank = GetRankOf(rankedId);
    if (!named || rank < 1 || rank > 3) return;
    CQuestItemDisplayer* notice = ui->GetNoticeDisplayer(3);
    if (!notice) return;
    const CUIBase* anchor = m_pWindows ? m_pWindows->FindWindowById(kNoticeWindow) : nullptr;
    notice->SetColour(255, 0, 0);
    notice->SetPlacement((anchor ? anchor->m_Y : 0) + 10, 20, 2);
    const std::string line =
        named->GetName() + KillText(1613) + " " + KillText(2916 + rank) + KillText(2926);
    notice->ShowText(line, 6.0f, 14);
}

void CUIAssassinKillPoint::BuildTime() {
    if (!GetControl(kTimeBox)) return;
    const int32_t days = g_pReservedDefTable ? g_pReservedDefTable->GetInt(KEY_CHANGED_ATTITUDE, 24) : -1;
    // Widened to 64 bits before multiplying, so a long period cannot overflow. Without the table,
    // days is -1 and the end falls one day before the start.
    const int64_t end = static_cast<int64_t>(m_PeriodStart) + static_cast<int64_t>(days) * 86400;
    const CTimer* timer = CTimer::GetInstance();
    const int64_t now = timer ? static_cast<int64_t>(timer->GetCurrentServerSeconds()) : 0;
    // Stored before the text box is checked, because IsPeriodOver and GetRemainingSeconds depend
    // on it and not on the text.
    m_Remaining = end - now;
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kTimeBox));
    if (!box) return;
    if (m_Remaining <= 0) {
        box->m_Colour = 0xFFFFFF00;
        box->SetText(KillText(2923));
        return;
    }
    box->m_Colour = 0xFFFF0000;
    char line[256];
    // Each unit is the remainder of the next larger one: 93784 seconds gives 1 day, 2 hours, 3
    // minutes and 4 seconds.
    std::snprintf(line, sizeof line, "%lld %s : %lld %s : %lld %s : %lld %s",
                  static_cast<long long>(m_Remaining / 86400), KillText(517).c_str(),
                  static_cast<long long>(m_Remaining % 86400 / 3600), KillText(600025).c_str(),
                  static_cast<long long>(m_Remaining % 3600 / 60), KillText(5036).c_str(),
                  static_cast<long long>(m_Remaining % 60), KillText(8012).c_str());
    box->SetText(line);
}

bool CUIAssassinKillPoint::OnLButtonDown() {
    return PressFirstControl(kDragBar, m_DragX, m_DragY) >= 0;
}

bool CUIAssassinKillPoint::OnLButtonUp() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnLButtonUp();
    return false;
}

bool CUIAssassinKillPoint::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kDragBar), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CUIAssassinKillPoint::Draw() {
    if (!KillAssassinFlag()) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // Must come before the controls are drawn, so that the time box shows this frame's value.
    // While the assassin flag is off, the countdown is not refreshed.
    BuildTime();
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUIAssassinKillPoint::Show() {
    SetPosition(kX, kY);
    m_Visible = 1;
    if (!CFeatureSwitch::Instance().IsEnabled(191) || !m_pWindows || !m_pWindows->IsWindowOpen(kPetStatusWindow)) return;
    CUIBase* pet = m_pWindows->FindWindowById(kPetStatusWindow);
    const int xs[2] = {pet->m_X, pet->m_X + pet->m_Width};
    const int ys[2] = {pet->m_Y, pet->m_Y + pet->m_Height};
    // One corner of the pet window inside this one is enough: it then moves directly below,
    // keeping its x.
    for (int x : xs)
        for (int y : ys)
            if (IsPointInside(x, y)) {
                pet->SetPosition(pet->m_X, m_Y + m_Height);
                return;
            }
}

void CUIAssassinKillPoint::Hide() {
    m_Visible = 0;
    if (!CFeatureSwitch::Instance().IsEnabled(191) || !m_pWindows || !m_pWindows->IsWindowOpen(kPetStatusWindow)) return;
    CUIBase* pet = m_pWindows->FindWindowById(kPetStatusWindow);
    // The right end is exclusive: at x 0 and width 200, edges 0 to 199 count. Only horizontal
    // overlap is tested, because Show may have pushed the pet window below this one.
    const auto within = [this](int edge) { return m_X <= edge && edge < m_X + m_Width; };
    if (within(pet->m_X) || within(pet->m_X + pet->m_Width)) {
        pet->SetPosition(kX, kY);
        pet->ArrangeControls();
    }
}

void CUIAssassinKillPoint::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}
