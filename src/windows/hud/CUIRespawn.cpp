/*
 * Counts the time since Show and sends the revive request when the button is released or when
 * Update carries the clock past the limit. Both paths go through SendRevive and then close the
 * window, through the window manager if there is one and by Hide otherwise. With the tip feature
 * on, Show also clears the tip count and puts up a first tip; the two tip buttons draw further
 * ones until the count reaches its maximum.
 */
#include "windows/hud/CUIRespawn.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityStateHooks.h"
#include "net/CDisposer.h"
#include "tables/CPortalTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/npc/TeleportMessages.h"

namespace {

constexpr int32_t kTitleText = 24;
constexpr int32_t kCountdownBefore = 50;
constexpr int32_t kCountdownAfter = 51;
constexpr uint32_t kTipFeature = 107;
constexpr uint32_t kEffectTipFeature = 146;
constexpr uint32_t kTipSkills[] = {36897, 40975};

std::string RespawnText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

bool TipsOn() {
    return CFeatureSwitch::Instance().IsEnabled(kTipFeature);
}

// The runtime's generator, seeded as the runtime seeds it.
int32_t RuntimeRandom() {
    // The state is static, so the sequence runs on from one window to the next. The first call
    // gives 1 * 214013 + 2531011 = 2745024, whose bits 16 to 30 are 41.
    static uint32_t state = 1;
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
}

// A hook may return any number; the clamp to 0..32767 keeps the quotient in ShowRandomTip between
// 0 and 1, and with it the tip id inside the run of texts found.
int32_t DrawRandom() {
    CUIRespawnHooks& hooks = CUIRespawn::Hooks();
    const int32_t value = hooks.random ? hooks.random() : RuntimeRandom();
    return value < 0 ? 0 : (value > 32767 ? 32767 : value);
}

// Goes from the id to a name and looks the name up in both maps. A missing table or an empty name
// counts as unknown.
bool PortalTableKnows(int32_t portalId) {
    const CPortalTable* table = CPortalTable::GetInstance();
    if (!table) return false;
    const std::string name = CPortalTable::GetPortalNameById(portalId);
    // A random portal's records are portal records too.
    return !name.empty() && (table->m_Portals.count(name) != 0 || table->m_RandomPortals.count(name) != 0);
}

}  // namespace

CUIRespawnHooks& CUIRespawn::Hooks() {
    static CUIRespawnHooks hooks;
    return hooks;
}

CUIRespawn::CUIRespawn(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pWindows(windows) {
    LoadCountedLayout(*this, "Revive_Revive.ui", kControlCount);
}

CUIRespawn::~CUIRespawn() = default;

bool CUIRespawn::OnLButtonDown() {
    for (CUIControlBase* control : m_Controls)
        if (control && control->OnLButtonDown()) return true;
    return false;
}

bool CUIRespawn::OnLButtonUp() {
    // The first control that takes the release ends the search. A tip button past the maximum
    // draws nothing but still reports the click as handled.
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        if (i == kReviveButton) {
            Services().Sound().PlayInterfaceSound("click.wav");
            SendRevive();
            if (m_pWindows)
                m_pWindows->CloseWindowById(kWindowId);
            else
                Hide();
        } else if ((i == kTipButtonA || i == kTipButtonB) && TipsOn() && m_TipCount < kMaxTipsShown) {
            ShowRandomTip();
        }
        return true;
    }
    return false;
}

bool CUIRespawn::OnMouseMove() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CUIRespawn::Update(float elapsedSeconds) {
    if (!IsVisible()) return;
    // Comparing before and after the addition finds the one frame that crosses the limit: 299.99 +
    // 0.02 does, and on the next frame wasDue is already true. Show and Hide set the clock to 0
    // and so arm it again.
    const bool wasDue = m_Elapsed > m_Limit;
    // A NaN added here would stay in the clock, and the limit would never be passed.
    if (std::isfinite(elapsedSeconds) && elapsedSeconds > 0.0f) m_Elapsed += elapsedSeconds;
    // Once, on the frame that passes the limit; the close is queued for the manager's next pass.
    if (wasDue || m_Elapsed <= m_Limit) return;
    SendRevive();
    if (m_pWindows)
        m_pWindows->RequestCloseWindow(kWindowId);
    else
        Hide();
}

std::string CUIRespawn::CountdownText() const {
    // Minutes are rounded down: a fresh window shows 5, but one second later 299 / 60 gives 4.
    // Just past the limit the small negative rest is cut to 0.
    const int32_t seconds = static_cast<int32_t>(m_Limit - m_Elapsed);
    char line[256];
    std::snprintf(line, sizeof line, "%s %d%s", RespawnText(kCountdownBefore).c_str(), seconds / 60,
                  RespawnText(kCountdownAfter).c_str());
    return line;
}

void CUIRespawn::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    SetControlText(*this, kTitle, RespawnText(kTitleText));
    SetControlText(*this, kCountdown, CountdownText());
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUIRespawn::Show() {
    m_Visible = 1;
    m_Elapsed = 0.0f;
    CPlayer* player = CPlayer::GetLocalPlayer();
    CClientPvPSystem* pvp = player ? player->GetPvPSystem() : nullptr;
    // Without a window manager this window stays, since nothing could open the other one. The rest
    // of Show runs in either case, so a tip is drawn even after the close was requested.
    if (pvp && pvp->GetModeTimer().GetMode() == CPvPModeTimer::kFixed &&
        !PortalTableKnows(player->GetReturnPortalId()) && m_pWindows) {
        m_pWindows->RequestOpenWindow(kMurdererReviveWindow);
        m_pWindows->RequestCloseWindow(kWindowId);
    }
    if (TipsOn()) {
        // The tip drawn next counts as well, so the buttons can show 29 more before the maximum of
        // 30.
        m_TipCount = 0;
        ShowRandomTip();
    }
}

void CUIRespawn::Hide() {
    m_Visible = 0;
    m_Elapsed = 0.0f;
}

void CUIRespawn::SendRevive() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) {
        // After the world was left there is nobody to revive.
        ClientLogOnce("respawn.no-player", "respawn: no local player; the revive request is not sent");
        return;
    }
    ReviveRequest request;
    // Mode 3 needs both time left in the timed stay and stay kind 0. The portal id is sent in both
    // modes, even when the portal table does not know it.
    request.mode = player->GetTimedStaySeconds() > 0 && player->GetTimedStayKind() == 0 ? 3 : 0;
    request.value = static_cast<uint32_t>(player->GetReturnPortalId());
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(kReviveRequest, &request);
}

void CUIRespawn::ShowRandomTip() {
    if (!TipsOn()) return;
    int32_t first = kTipFirst;
    int32_t last = kTipLast;
    const CPlayer* player = CPlayer::GetLocalPlayer();
    NetEntityStateHooks& effects = GetNetEntityStateHooks();
    if (player && CFeatureSwitch::Instance().IsEnabled(kEffectTipFeature) && effects.hasSkillEffect)
        for (uint32_t skill : kTipSkills)
            if (effects.hasSkillEffect(player, skill)) {
                first = kEffectTipFirst;
                last = kEffectTipLast;
                break;
            }
    // If the range starts with a missing text, the id stays -1 and the control keeps its old text.
    // Counting stops at the first gap, so texts behind one are not drawn.
    m_TipId = -1;
    int32_t count = 0;
    while (first + count <= last && !RespawnText(first + count).empty()) ++count;
    if (count == 0) return;
    const int32_t r1 = DrawRandom();
    const int32_t r2 = DrawRandom();
    // The distance between two draws is more often small than large, so tips near the start come
    // up more often. With 5 texts, draws of 20000 and 3616 give 16384 / 32767 * 4, just over 2,
    // which picks first + 2.
    m_TipId = first + static_cast<int32_t>(std::abs(r1 - r2) / 32767.0 * (count - 1));
    if (m_TipId > 0 && GetControl(kTipText)) {
        SetControlText(*this, kTipText, RespawnText(m_TipId));
        ++m_TipCount;
    }
}
