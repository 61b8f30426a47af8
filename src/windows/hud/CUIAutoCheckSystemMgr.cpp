/*
 * Runs a two-page window from which the player reports the current target, and handles the
 * server's answer. The manager owns both pages and moves them together; the pages pass their
 * button clicks and drags back to it. ReportTarget checks the target locally and sends its id, but
 * the cooldown starts only when Unflat_182A reads a successful reply. The statement page holds
 * that cooldown, rebuilds its text on each draw from the time left, and blocks further reports
 * until it has run out. The help page is filled once, when it is built.
 */
#include "windows/hud/CUIAutoCheckSystemMgr.h"

#include <cstdio>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityObjectClass.h"
#include "net/CDisposer.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIAutoCheckWindow.h"
#include "windows/hud/CUIMyDemeritManager.h"
#include "world/CRegionAttrMap.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr int kCheckRefusalKind = 6;
constexpr int kCheckResultKind = 12;
constexpr int kCheckRowColour = 13;
constexpr int kCheckWarningColour = 14;
constexpr uint32_t kCheckPlayerKind = 3;

std::string CheckText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

void CheckChat(int32_t id, int kind) {
    Services().Chat().AddSystemMessage(CheckText(id).c_str(), kind);
}

// Answers false while there is no local player or no region map, so callers treat an unknown place
// as outside the prison.
bool CheckLocalPlayerInPrison() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    return player && regions && regions->IsInPrison(player->GetPosition());
}

}  // namespace

// The pages.

CUIAutoCheckPage::CUIAutoCheckPage(CUIAutoCheckSystemMgr* manager, const char* layout)
    : CUIBase(kPageId), m_pManager(manager) {
    // Both layouts must keep the same order of six controls, because the shared handlers address
    // them by the Control indices.
    LoadCountedLayout(*this, layout, kControlCount);
}

bool CUIAutoCheckPage::OnLButtonDown() {
    return PressFirstControl(kDragBar, m_DragX, m_DragY) >= 0;
}

// A release that a control took counts as handled even when it leads to no action, such as one on
// the drag bar or the list.
bool CUIAutoCheckPage::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    if (!m_pManager) return true;
    switch (index) {
        case kClose:
        case kCloseToo:
            m_pManager->Close();
            break;
        case kOtherPage:
            // One button serves both pages: on the statement page it leads to help, on the help
            // page back to the statement.
            m_pManager->SelectPage(this == m_pManager->GetStatement()
                                       ? CUIAutoCheckSystemMgr::kHelpPage
                                       : CUIAutoCheckSystemMgr::kStatementPage);
            break;
        case kReport:
            m_pManager->ReportTarget();
            break;
        default:
            break;
    }
    return true;
}

bool CUIAutoCheckPage::OnMouseMove() {
    const CUIControlBase* bar = GetControl(kDragBar);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    // The drag moves the manager rather than this page, so the hidden page follows and a page
    // switch does not make the window jump. The position is snapped before it is applied, using
    // this page's size.
    if (bar && bar->m_Pressed && input && m_pManager) {
        int x = input->GetMouseX() - m_DragX;
        int y = input->GetMouseY() - m_DragY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        m_pManager->SetPosition(x, y);
    }
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CUIAutoCheckPage::OnMouseWheel(int delta) {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    return list && list->OnMouseWheel(delta);
}

void CUIAutoCheckPage::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // Runs after the background and before the controls, so the list is drawn with the rows just
    // built.
    BuildText();
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUIAutoCheckPage::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

CUIAutoCheckSystemStatement::CUIAutoCheckSystemStatement(CUIAutoCheckSystemMgr* manager)
    : CUIAutoCheckPage(manager, "08_Auto_1.ui") {}

// Restarts the countdown from now, replacing whatever was left of an earlier one.
void CUIAutoCheckSystemStatement::SetCooldown(int32_t milliseconds) {
    m_CooldownMs = milliseconds;
    m_CooldownStart = GetPerformanceTime();
}

// The time left is derived from the start time on each call, so nothing has to tick it down.
// During the first second the full value is returned. A page whose cooldown was never set has 0
// left, so the first report is allowed.
int64_t CUIAutoCheckSystemStatement::RemainingMs() const {
    const double elapsed = GetPerformanceTime() - m_CooldownStart;
    int64_t left = m_CooldownMs;
    if (elapsed >= 1.0) left = m_CooldownMs - static_cast<int64_t>(elapsed * 1000.0);
    return left > 0 ? left : 0;
}

void CUIAutoCheckSystemStatement::BuildText() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list) return;
    // The list is emptied on every draw; without this the rows would pile up frame after frame.
    list->Clear();
    list->m_TopOffset = 7;
    // The gap is set before each row is added, since the rows use different spacing.
    auto row = [list](int gap, const std::string& text, int colour = kCheckRowColour) {
        list->SetRowGap(gap);
        list->AddText(text.c_str(), colour, 0);
    };
    row(2, CheckText(1920100));
    row(5, " ");
    row(2, CheckText(1920101));
    row(10, " ");
    const int64_t r = RemainingMs();
    char clock[64];
    // With 474500 ms left, the divisions give 0 hours, 7 minutes and 54 seconds, shown as "00 : 07
    // : 54".
    std::snprintf(clock, sizeof clock, "%02lld : %02lld : %02lld", static_cast<long long>(r / 3600000),
                  static_cast<long long>(r / 60000 % 60), static_cast<long long>(r / 1000 % 60));
    row(2, CheckText(1920108) + " " + CheckText(8011) + " " + ": " + clock);
    if (const MyDemeritRecord* record = LocalDemeritRecord()) {
        // penaltyEnd is compared with the performance clock, in seconds. The warning rows
        // disappear by themselves once that moment has passed.
        const double left = record->penaltyEnd - GetPerformanceTime();
        if (left > 0.0) {
            row(5, " ");
            row(2, CheckText(1920113), kCheckWarningColour);
            // Under a second left still reads in units, all of them 0.
            row(2, DemeritUnitsText(static_cast<int64_t>(left)), kCheckWarningColour);
        }
    }
    if (CFeatureSwitch::Instance().IsEnabled(193) && CheckLocalPlayerInPrison()) {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        row(5, " ");
        row(2, (player ? player->GetName() : std::string()) + CheckText(1920114), kCheckWarningColour);
    }
}

CUIAutoCheckSystemHelp::CUIAutoCheckSystemHelp(CUIAutoCheckSystemMgr* manager)
    : CUIAutoCheckPage(manager, "08_Auto_2.ui") {
    // The help text does not change with time, so it is filled here and BuildText stays the empty
    // base version. Texts 1900300 to 1900305 make six rows.
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list) return;
    list->Clear();
    list->m_TopOffset = 7;
    list->SetRowGap(10);
    for (int32_t id = 1900300; id <= 1900305; ++id) list->AddText(CheckText(id).c_str(), kCheckRowColour, 0);
    list->SetTopRow(0);
}

// The manager.

CUIAutoCheckSystemMgr::CUIAutoCheckSystemMgr(CUIWindowMgr* windows)
    : CUIPagedWindow(kWindowId), m_pWindows(windows) {
    m_pStatement = std::make_unique<CUIAutoCheckSystemStatement>(this);
    m_pHelp = std::make_unique<CUIAutoCheckSystemHelp>(this);
    // The statement page is the starting page. m_pCurrent only points at a page; the unique_ptr
    // members own both, so it must always refer to one of them.
    m_pCurrent = m_pStatement.get();
}

CUIAutoCheckSystemMgr::~CUIAutoCheckSystemMgr() = default;

CUIAutoCheckSystemMgr* CUIAutoCheckSystemMgr::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIAutoCheckSystemMgr*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Any value other than kHelpPage selects the statement page.
void CUIAutoCheckSystemMgr::SelectPage(int page) {
    SwitchToPage(page == kHelpPage ? static_cast<CUIBase*>(m_pHelp.get()) : m_pStatement.get());
}

// Does nothing outside the prison. The page is chosen and centred before the window opens, and the
// statement page's size serves for centring both pages.
void CUIAutoCheckSystemMgr::ShowIfInPrison() {
    if (!CheckLocalPlayerInPrison()) return;
    SelectPage(kStatementPage);
    SetPosition(g_ScreenWidth / 2 - m_pStatement->m_Width / 2,
                g_ScreenHeight / 2 - m_pStatement->m_Height / 2);
    if (m_pWindows) m_pWindows->OpenWindowById(kWindowId, 0);
}

// The checks run in order and the first that fails prints its own line and ends the call:
// cooldown, no target, not a player, the player itself, then the terrain attribute at the target's
// position. Nothing is sent until all have passed, and sending does not start the cooldown.
void CUIAutoCheckSystemMgr::ReportTarget() {
    if (!m_pStatement) return;
    if (!m_pStatement->IsCooldownOver()) return CheckChat(1920109, kCheckRefusalKind);
    const CPlayer* player = CPlayer::GetLocalPlayer();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    const HalixID2 key = player ? player->GetSceneTarget() : HalixID2();
    const auto* target =
        graph && !key.IsNull() ? dynamic_cast<const EntityObjectClass*>(graph->FindEntity(key)) : nullptr;
    if (!target) return CheckChat(1920106, kCheckRefusalKind);
    // The entity kind sits in the upper 16 bits of the type, so a type of 0x00030005 counts as
    // kind 3.
    if ((target->GetID().m_Type >> 16) != kCheckPlayerKind) return CheckChat(1920105, kCheckRefusalKind);
    if (target->GetID() == player->GetID()) return CheckChat(1920107, kCheckRefusalKind);
    const D3DXVECTOR3& at = target->GetPosition();
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    if (terrain && terrain->TestAttribute(1, at.x, at.y, at.z)) return CheckChat(1920102, kCheckRefusalKind);
    const uint32_t id = target->GetID().m_ID;
    uint8_t body[4];
    // The id goes out lowest byte first: 0x12345678 is sent as 78 56 34 12.
    for (int i = 0; i < 4; ++i) body[i] = static_cast<uint8_t>(id >> (8 * i));
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(kReportRequest, body);
}

void CUIAutoCheckSystemMgr::ShowReportResult(int32_t result) {
    // Results 36, 37 and 38 map to texts 1920110, 1920111 and 1920112; any other value prints
    // nothing.
    if (result >= 36 && result <= 38) CheckChat(1920110 + (result - 36), kCheckResultKind);
}

void CUIAutoCheckSystemMgr::Close() {
    if (m_pWindows)
        m_pWindows->CloseWindowById(kWindowId);
    else
        Hide();
}

// Both pages take the position, not just the visible one, and the manager keeps a copy as its own.
void CUIAutoCheckSystemMgr::SetPosition(int x, int y) {
    if (m_pStatement) m_pStatement->SetPosition(x, y);
    if (m_pHelp) m_pHelp->SetPosition(x, y);
    m_X = x;
    m_Y = y;
}

// The read function.

int Unflat_182A(CPacketReader* reader) {
    size_t received = 0;
    const std::vector<uint8_t> body = ReadSocialBlock(reader, 5, &received);
    if (received < 5) {
        ClientLog("automated-play report reply cut short (%zu of 5 bytes); ignored", received);
        return 0;
    }
    CUIAutoCheckSystemMgr* manager = CUIAutoCheckSystemMgr::Find();
    if (!manager) return 0;
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const int32_t granted = r.I32();
    if (result != 0) {
        manager->ShowReportResult(result);
    } else if (granted > 0) {
        if (CUIAutoCheckSystemStatement* statement = manager->GetStatement())
            statement->SetCooldown(CUIAutoCheckSystemStatement::kReportCooldownMs);
        CheckChat(1920104, kCheckRefusalKind);
    }
    return 0;
}

// Also registers the accusation reply 0x141E, whose reader belongs to the accusation window.
int RegisterAutoCheckMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x141E, nullptr, nullptr, "Unflat_141E", Unflat_141E},
        {0x182A, nullptr, nullptr, "Unflat_182A", Unflat_182A},
    };
    return RegisterMessageFunctions(kFunctions);
}
