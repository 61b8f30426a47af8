/*
 * Runs the paid skill and stat resets at an NPC: a manager window owns two pages, one confirm
 * dialog and one progress gauge, and forwards input, updates and drawing to the current page. A
 * page computes the cost, opens the dialog and sends the request once OK is polled in Update. The
 * reply comes back through OnInitReply, which stores the record in the page that matches the
 * request id. Update applies it when both the result animation and the gauge have finished, or
 * OnInitReply applies it at once when the window or the gauge is gone. The InitPageKind tables
 * hold what differs between the pages, such as control indexes, record size and texts.
 */
#include "windows/skill/CUISkillStatInitMgr.h"

#include <cstdio>
#include <limits>
#include <string>

#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/ItemResultMessages.h"
#include "item/ItemSlotHooks.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIEffectMgr.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIGauge.h"
#include "windows/skill/CUIPointResetMgr.h"

namespace {

constexpr int kInitResultKind = 12;
constexpr size_t kInitStatBlockSize = 50;

void InitChat(int32_t id, int kind) {
    const char* text = GameText(id);
    Services().Chat().AddSystemMessage(text ? text : "", kind);
}

void InitEffect(int32_t kind) {
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(kind);
        effects->SetEffectsLifetime(2.0f);
    }
}

// Reads the low byte first: 0x34 followed by 0x12 gives 0x1234. The caller must have checked that
// at + 1 lies inside the record.
uint16_t InitRecordU16(const uint8_t* record, size_t at) {
    return static_cast<uint16_t>(record[at] | record[at + 1] << 8);
}

}  // namespace

// The 57-byte skill record has the error code at 0, the flag for ClearAllSkills at 1, success at
// 2, the 50-byte stat block at 3-52 and the skill points at 53-54.
const InitPageKind CUISkillInit::kKind = {
    "SkillStat_InitWindow1.ui", 8, {1, 6}, 4, 5, {{2, 0}, {3, 1}}, 7, 10, 0x1817, 57, 2, 2807, 2808};

// The pairs map a control index to the choice value sent, and they are not in step: control 7
// sends 3, control 8 sends 4 and control 9 sends 2. The 72-byte record has success at 5, the stat
// block at 6-55 and the stat points at 56-57.
const InitPageKind CUIStatInit::kKind = {"SkillStat_InitWindow2.ui",
                                         12,
                                         {1, 4},
                                         2,
                                         3,
                                         {{5, 0}, {6, 1}, {7, 3}, {8, 4}, {9, 2}, {10, 5}},
                                         11,
                                         9,
                                         0x181B,
                                         72,
                                         5,
                                         2809,
                                         2810};

// Shared by the skill page and CUISkillPointInit::ApplyReplyAlone. The caller tests the success
// byte first; here only the player, the pointer and the size are checked, the size covering the
// reads up to byte 54.
void ApplySkillInitRecord(const uint8_t* record, size_t size) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player || !record || size < CUISkillInit::kKind.recordSize) return;
    if (CSkillSlotManager* skills = player->GetSkillSlotManager()) skills->ClearAllSkills(record[1] == 1);
    player->ApplyStatBlock(record + 3, kInitStatBlockSize);
    // Written after the stat block, so the record's own skill point value is the one that stands.
    if (EntityStatRecord* stats = player->GetStats())
        stats->m_SkillPoints = static_cast<int16_t>(InitRecordU16(record, 53));
    Services().Skills().PlayEtcEffect(player, 6, 73);
}

// ---- pages ----

CUIInitPage::CUIInitPage(CUISkillStatInitMgr* manager, const InitPageKind& kind)
    : CUIBase(kWindowId), m_pManager(manager), m_Kind(kind) {
    LoadWindowLayout(*this, kind.layout);
    // The kind addresses controls by index, so a layout with another number of controls could put
    // a different control behind each index. Such a page is marked as not openable instead of
    // being arranged.
    if (GetControlCount() == kind.controlCount) {
        ArrangeControls();
        ClearResult();
    } else {
        ClientLog("%s: %d controls, %d expected; the page stays closed", kind.layout, GetControlCount(),
                  kind.controlCount);
        m_Openable = false;
    }
}

CUIInitPage::~CUIInitPage() = default;

// The buffer keeps its full record size even when empty, so the success byte can be indexed at any
// time. Its zeros would read as a failed reset; m_ResultStored is what tells that there is no
// result.
void CUIInitPage::ClearResult() {
    m_Cost = 0;
    m_ResultStored = 0;
    m_Result.assign(m_Kind.recordSize, 0);
}

// The animation is a separate window looked up by id at each use, so callers have to expect null.
CUIEffect_SF* CUIInitPage::ResultAnimation() const {
    CUIWindowMgr* windows = m_pManager ? m_pManager->GetOwner() : nullptr;
    return windows ? dynamic_cast<CUIEffect_SF*>(windows->FindWindowById(CUIEffect_SF::kWindowId)) : nullptr;
}

void CUIInitPage::Show() {
    CUIBase::Show();
    ClearResult();
    if (m_pManager) m_pManager->CloseProgressGauge();
    m_Choice = 0;
}

// Drops the animation, the stored result and the gauge together. A reply that arrives after this
// finds no gauge, and OnInitReply applies it directly.
void CUIInitPage::Hide() {
    CUIBase::Hide();
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Hide();
    ClearResult();
    if (m_pManager) m_pManager->CloseProgressGauge();
    m_Choice = 0;
}

void CUIInitPage::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUIInitPage::OnLButtonDown() {
    // No press is taken between a sent request and its reply, which keeps a second reset from
    // being started from here.
    if (!m_pManager || m_pManager->m_RequestPending || m_pManager->IsGaugeShown()) return false;
    if (CUIChildDlg* dialog = m_pManager->GetConfirmDialog()) return dialog->OnLButtonDown();
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        // Control 0 is the title bar; the offset stored here is what OnMouseMove subtracts while
        // it stays pressed.
        if (i == 0) GrabWindow(*this, m_GrabX, m_GrabY);
        return true;
    }
    return false;
}

bool CUIInitPage::OnLButtonUp() {
    if (!m_pManager) return false;
    if (CUIChildDlg* dialog = m_pManager->GetConfirmDialog()) return dialog->OnLButtonUp();
    if (m_pManager->IsGaugeShown()) return false;
    CUIWindowMgr* windows = m_pManager->GetOwner();
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        if (i == m_Kind.close[0] || i == m_Kind.close[1]) {
            Services().Sound().PlayInterfaceSound("click.wav");
            if (windows) windows->CloseWindowById(CUISkillStatInitMgr::kWindowId);
        } else if (i == m_Kind.switchControl) {
            Services().Sound().PlayInterfaceSound("click.wav");
            // Closing and reopening clears both pages; the manager is gone after the close only in tests.
            CUISkillStatInitMgr* manager = m_pManager;
            // The request id tells which page this is: 0x1817 is the skill page, so it switches to
            // page 1, and the stat page switches to page 0.
            const int other = m_Kind.request == CUISkillInit::kKind.request ? 1 : 0;
            if (windows) windows->CloseWindowById(CUISkillStatInitMgr::kWindowId);
            manager->SelectPage(other);
            if (windows) windows->OpenWindowById(CUISkillStatInitMgr::kWindowId, 0);
        } else if (i == m_Kind.confirm) {
            m_pManager->OpenConfirmDialog();
        } else {
            // A control without an entry leaves m_Choice as it was, but the click still counts as
            // handled.
            for (const auto& [index, choice] : m_Kind.choices)
                if (index == i) m_Choice = choice;
        }
        return true;
    }
    return false;
}

bool CUIInitPage::OnMouseMove() {
    if (m_pManager)
        if (CUIChildDlg* dialog = m_pManager->GetConfirmDialog()) dialog->OnMouseMove();
    const CUIControlBase* title = GetControl(0);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (title && title->m_Pressed && input) {
        // With a grab offset of 10, 5 and the mouse at 210, 105 the window goes to 200, 100 before
        // snapping. Both pages move together, so a switch does not make the window jump.
        int x = input->GetMouseX() - m_GrabX;
        int y = input->GetMouseY() - m_GrabY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        if (m_pManager)
            m_pManager->MovePages(x, y);
        else
            SetPosition(x, y);
    }
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    return CUIBase::IsMouseOver();
}

// The cost is the level times a price picked by level band. The upper bounds are inclusive: level
// 30 uses index 12 and level 31 index 13. At level 45 a price of 200 gives 9000. Above level 100
// the index stays -1 and the cost is 0. A cost of -1 means no price; the box then shows a dash.
void CUIInitPage::UpdateCost() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    if (!stats) return;
    const int32_t level = stats->m_Level;
    int32_t index = -1;
    if (level <= 30)
        index = 12;
    else if (level <= 50)
        index = 13;
    else if (level <= 70)
        index = 14;
    else if (level <= 100)
        index = 15;
    if (index < 0) {
        m_Cost = 0;
    } else {
        const int32_t price = g_pReservedDefTable ? g_pReservedDefTable->GetInt(m_Kind.priceKey, index) : -1;
        // No price means no offer: a negative cost would pass the money check and go out as a huge fee.
        m_Cost = price < 0 ? -1 : static_cast<int64_t>(level) * price;
    }
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(m_Kind.costBox))) {
        std::string text;
        if (m_Cost >= 0)
            FontClass::FormatMoney(text, m_Cost);
        else
            text = "-";
        box->SetText(text);
    }
}

bool CUIInitPage::HasEnoughMoney() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = player ? player->GetStats() : nullptr;
    if (!stats) return false;
    // The request carries the cost in four bytes, hence the upper limit. The negative test has to
    // come before the cast below, where -1 would turn into a huge unsigned amount. Having exactly
    // the cost is enough.
    if (m_Cost < 0 || m_Cost > std::numeric_limits<uint32_t>::max()) {
        ClientLogOnce("skillstatinit.price",
                      "skill and stat reset: no valid price for this level; nothing sent");
        return false;
    }
    if (stats->m_Money >= static_cast<uint64_t>(m_Cost)) return true;
    InitChat(2817, kInitResultKind);
    return false;
}

void CUIInitPage::SendInitRequest() {
    if (!m_pManager || m_Cost < 0 || m_Cost > std::numeric_limits<uint32_t>::max()) return;
    const HalixID2& npc = m_pManager->GetNpc();
    const auto cost = static_cast<uint32_t>(m_Cost);
    uint8_t body[16] = {};
    size_t at = 0;
    // Appends the value low byte first and moves the write position on, so the order of the calls
    // below is the layout of the message.
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) body[at++] = static_cast<uint8_t>(value >> (8 * i));
    };
    put(npc.m_Type, 4);
    put(npc.m_ID, 4);
    // The choice takes one byte in 0x1817 and four in 0x181B, which makes the bodies 4 + 4 + 1 + 4
    // = 13 and 4 + 4 + 4 + 4 = 16 bytes long.
    put(static_cast<uint32_t>(m_Choice), m_Kind.request == 0x1817 ? 1 : 4);
    put(cost, 4);
    // A failed send leaves nothing pending and starts no gauge, so the page goes on taking clicks.
    if (SendItemMessage(m_Kind.request, body, m_Kind.request == 0x1817 ? 13 : 16) != 0) return;
    m_pManager->m_RequestPending = 1;
    m_pManager->StartProgressGauge();
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Show();
}

// Ignores a record shorter than the kind's size and cuts a longer one to it. The player is not
// changed yet; only the animation learns whether the reset succeeded.
void CUIInitPage::StoreInitResult(const uint8_t* record, size_t size) {
    if (!record || size < m_Kind.recordSize) return;
    m_Result.assign(record, record + m_Kind.recordSize);
    m_ResultStored = 1;
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Start(m_Result[m_Kind.successByte] != 0);
}

void CUIInitPage::Update(float elapsedSeconds) {
    if (!m_pManager) return;
    // An open dialog holds up everything below it. The request goes out before the dialog is
    // closed, and the dialog pointer must not be used after that.
    if (CUIChildDlg* dialog = m_pManager->GetConfirmDialog()) {
        dialog->Update(elapsedSeconds);
        const int32_t answer = dialog->GetResult();
        if (answer == CUIChildDlg::kOk) {
            // The price at this moment, not the one of the last drawn frame.
            UpdateCost();
            if (HasEnoughMoney()) SendInitRequest();
            m_pManager->CloseConfirmDialog();
        } else if (answer == CUIChildDlg::kCancel) {
            m_pManager->CloseConfirmDialog();
        }
        return;
    }
    CUIGauge* gauge = m_pManager->GetGauge();
    if (!gauge) return;
    gauge->Update(elapsedSeconds);
    CUIEffect_SF* animation = ResultAnimation();
    if (!animation || !animation->IsVisible()) return;
    if (!animation->IsDone()) {
        // The animation and the gauge run side by side, and the result waits for the slower one.
        // ApplyInitResult destroys the gauge, so the local gauge pointer is dead after that call.
        animation->Update(elapsedSeconds);
    } else if (m_pManager->IsGaugeDone()) {
        animation->Hide();
        ApplyInitResult();
    }
}

void CUIInitPage::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        bool isChoice = false;
        bool chosen = false;
        for (const auto& [index, choice] : m_Kind.choices)
            if (index == i) {
                isChoice = true;
                chosen = choice == m_Choice;
            }
        // Lends the hover look to the selected choice for the draw and takes it back afterwards;
        // the other choices are drawn without it even under the mouse.
        if (isChoice) control->m_Hover = chosen ? 1 : 0;
        DrawControl(control);
        if (isChoice && chosen) control->m_Hover = 0;
    }
    // The controls are already drawn, so a changed cost text appears with the next frame.
    UpdateCost();
    if (CUIEffect_SF* animation = ResultAnimation(); animation && animation->IsVisible()) animation->Draw();
    if (m_pManager)
        if (CUIChildDlg* dialog = m_pManager->GetConfirmDialog()) dialog->Draw();
}

void CUISkillInit::ApplyInitResult() {
    if (!CPlayer::GetLocalPlayer()) return;
    if (m_ResultStored) {
        if (ResultSucceeded()) {
            Services().Sound().PlayInterfaceSound("suces.wav");
            InitEffect(CUIEffect::kSuccess);
            // This has to run before ClearResult below, which overwrites the record with zeros.
            ApplySkillInitRecord(m_Result.data(), m_Result.size());
            InitChat(m_Kind.successText, kInitResultKind);
        } else {
            Services().Sound().PlayInterfaceSound("fail.wav");
            InitEffect(CUIEffect::kFailure);
            InitChat(m_Kind.failureText, kInitResultKind);
        }
    }
    ClearResult();
    if (m_pManager) m_pManager->CloseProgressGauge();
}

void CUIStatInit::ApplyInitResult() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return;
    if (m_ResultStored) {
        if (ResultSucceeded()) {
            Services().Sound().PlayInterfaceSound("suces.wav");
            InitEffect(CUIEffect::kSuccess);
            EntityStatRecord* stats = player->GetStats();
            const uint8_t* r = m_Result.data();
            const uint16_t points = InitRecordU16(r, 56);
            // The hook expects this fixed order of nine values, which is not the record's order:
            // the value at 64 comes after the one at 68. Skill points and level are not taken from
            // the record but from the player's current stats, or are 0 without them.
            const uint16_t values[9] = {points,
                                        static_cast<uint16_t>(stats ? stats->m_SkillPoints : 0),
                                        InitRecordU16(r, 60),
                                        InitRecordU16(r, 62),
                                        InitRecordU16(r, 66),
                                        InitRecordU16(r, 68),
                                        InitRecordU16(r, 64),
                                        InitRecordU16(r, 70),
                                        static_cast<uint16_t>(stats ? stats->m_Level : 0)};
            if (const ItemResultHooks& hooks = GetItemResultHooks(); hooks.setCharacterStats)
                hooks.setCharacterStats(values);
            // The array was filled before this call, so the hook gets the skill points and level
            // from before the block. The stat points are set afterwards, so the record's value
            // stands.
            player->ApplyStatBlock(r + 6, kInitStatBlockSize);
            if (stats) stats->m_StatPoints = points;
            Services().Skills().PlayEtcEffect(player, 6, 73);
            InitChat(m_Kind.successText, kInitResultKind);
        } else {
            Services().Sound().PlayInterfaceSound("fail.wav");
            InitEffect(CUIEffect::kFailure);
            InitChat(m_Kind.failureText, kInitResultKind);
        }
    }
    ClearResult();
    if (m_pManager) m_pManager->CloseProgressGauge();
}

// ---- manager ----

CUISkillStatInitMgr::CUISkillStatInitMgr(CUIWindowMgr* owner)
    : CUIGameWindow(owner, kWindowId, "CUISkillStatInitMgr"), m_pOwner(owner) {
    m_pSkillPage = std::make_unique<CUISkillInit>(this);
    m_pStatPage = std::make_unique<CUIStatInit>(this);
    m_pCurrent = m_pSkillPage.get();
    // The manager takes its size from the skill page, which is the one selected at the start.
    m_Width = m_pCurrent->m_Width;
    m_Height = m_pCurrent->m_Height;
}

CUISkillStatInitMgr::~CUISkillStatInitMgr() {
    // m_pCurrent is a plain pointer into one of the two owned pages, so it is cleared before they
    // are destroyed.
    m_pCurrent = nullptr;
    m_pSkillPage.reset();
    m_pStatPage.reset();
    CloseConfirmDialog();
    m_pGauge.reset();
}

CUISkillStatInitMgr* CUISkillStatInitMgr::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUISkillStatInitMgr*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Hides the old page, which also resets its choice and result, but does not show the new one; the
// caller has to open the window again. Any page number other than 0 selects the stat page.
void CUISkillStatInitMgr::SelectPage(int page) {
    if (m_pCurrent) m_pCurrent->Hide();
    m_pCurrent = page == 0 ? static_cast<CUIInitPage*>(m_pSkillPage.get()) : m_pStatPage.get();
}

void CUISkillStatInitMgr::MovePages(int x, int y) {
    if (m_pSkillPage) m_pSkillPage->SetPosition(x, y);
    if (m_pStatPage) m_pStatPage->SetPosition(x, y);
    m_X = x;
    m_Y = y;
}

void CUISkillStatInitMgr::OpenConfirmDialog() {
    CloseConfirmDialog();
    const char* text = GameText(kConfirmText);
    // The dialog's answer is not delivered by a call: the current page reads it in its Update and
    // closes the dialog.
    m_pConfirm = std::make_unique<CUIChildDlg>(kWindowId, 0, 0, 0, 0, text ? text : "", 0, true, true, false,
                                               false, 32);
    m_pConfirm->Show();
    m_pConfirm->CenterOnScreen();
}

void CUISkillStatInitMgr::CloseConfirmDialog() {
    if (!m_pConfirm) return;
    m_pConfirm->Hide();
    m_pConfirm.reset();
}

// Replaces a running gauge, so the time starts again from 0 and fills over m_GaugeSeconds.
void CUISkillStatInitMgr::StartProgressGauge() {
    CloseProgressGauge();
    m_pGauge = std::make_unique<CUIGauge>(this);
    m_pGauge->m_Total = m_GaugeSeconds;
    m_pGauge->m_Elapsed = 0.0f;
    m_pGauge->Show();
    Services().Sound().PlayInterfaceSound("ing.wav");
}

void CUISkillStatInitMgr::CloseProgressGauge() {
    if (!m_pGauge) return;
    m_pGauge->Hide();
    m_pGauge.reset();
}

bool CUISkillStatInitMgr::IsGaugeShown() const {
    return m_pGauge && m_pGauge->IsVisible();
}

// True only for an existing, full gauge. Without one both this and IsGaugeShown are false, so a
// missing gauge does not count as finished.
bool CUISkillStatInitMgr::IsGaugeDone() const {
    return m_pGauge && m_pGauge->IsFull();
}

void CUISkillStatInitMgr::PrintInitError(int32_t code) {
    const std::string line = "UnDefine error : " + std::to_string(code);
    Services().Chat().AddSystemMessage(line.c_str(), 6);
}

void CUISkillStatInitMgr::OnInitReply(uint16_t id, const uint8_t* record, size_t size) {
    // Cleared before any check, so even an empty or failed reply lets the page take presses again.
    m_RequestPending = 0;
    if (!record || size == 0) return;
    if (record[0] != 0) {
        PrintInitError(record[0]);
        // Nothing will be stored: without this the gauge and the animation would stay up for good.
        CloseProgressGauge();
        if (m_pCurrent)
            if (CUIEffect_SF* animation = dynamic_cast<CUIEffect_SF*>(
                    m_pOwner ? m_pOwner->FindWindowById(CUIEffect_SF::kWindowId) : nullptr))
                animation->Hide();
        return;
    }
    // The page is chosen by the reply's id, not by m_pCurrent, because the player may have
    // switched pages since sending. Any id other than 0x1817 goes to the stat page.
    CUIInitPage* page = id == 0x1817 ? static_cast<CUIInitPage*>(m_pSkillPage.get()) : m_pStatPage.get();
    if (!page) return;
    page->StoreInitResult(record, size);
    // Closed while the reply was on its way: no gauge will run, and the server has reset already.
    if (!IsVisible() || !m_pGauge) {
        // StoreInitResult may just have started the animation. It is hidden first, since the
        // result is applied now and no gauge is there to end it.
        if (CUIEffect_SF* animation = dynamic_cast<CUIEffect_SF*>(
                m_pOwner ? m_pOwner->FindWindowById(CUIEffect_SF::kWindowId) : nullptr))
            animation->Hide();
        page->ApplyInitResult();
    }
}

bool CUISkillStatInitMgr::OnLButtonDown() {
    if (IsGaugeShown() || !m_pCurrent) return false;
    return m_pCurrent->OnLButtonDown();
}

bool CUISkillStatInitMgr::OnLButtonUp() {
    if (IsGaugeShown() || !m_pCurrent) return false;
    return m_pCurrent->OnLButtonUp();
}

bool CUISkillStatInitMgr::OnMouseMove() {
    if (m_pCurrent) m_pCurrent->OnMouseMove();
    return false;
}

void CUISkillStatInitMgr::Update(float elapsedSeconds) {
    // Walking away from the NPC closes the window, but not while a gauge exists, so a reset in
    // progress can play to its end.
    if (!CUIPointResetMgr::IsNearNpc(m_Npc) && !m_pGauge && m_pOwner) m_pOwner->RequestCloseWindow(kWindowId);
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CUISkillStatInitMgr::Draw() {
    if (m_pCurrent) m_pCurrent->Draw();
    if (m_pGauge) m_pGauge->Draw();
}

void CUISkillStatInitMgr::Show() {
    CUIBase::Show();
    if (m_pCurrent) m_pCurrent->Show();
}

// Hiding the page also closes the gauge; the dialog belongs to the manager and is closed
// separately.
void CUISkillStatInitMgr::Hide() {
    CUIBase::Hide();
    if (m_pCurrent) m_pCurrent->Hide();
    CloseConfirmDialog();
}

// The dialog and the gauge count as part of the window, so the mouse over them is reported even
// outside the page.
bool CUISkillStatInitMgr::IsMouseOver() {
    if (m_pConfirm && m_pConfirm->IsMouseOver()) return true;
    if (m_pCurrent && m_pCurrent->IsMouseOver()) return true;
    return m_pGauge && m_pGauge->IsMouseOver();
}
