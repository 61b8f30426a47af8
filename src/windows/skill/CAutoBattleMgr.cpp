/*
 * Passes input, drawing and visibility calls on to the settings window it owns, and drives the
 * hunting itself from RunFrame. A frame does work only while both the local player's flag and the
 * settings window's flag are set. StepCycle then moves the cycle on by at most one state, acting
 * through the player's options, and the timers kept in the settings window are compared with the
 * clock afterwards.
 */
#include "windows/skill/CAutoBattleMgr.h"

#include "core/PerformanceTime.h"
#include "entity/CPlayer.h"
#include "item/HalixItemSlotManager.h"
#include "ui/CUIWindowMgr.h"
#include "windows/skill/CAutoControlSystem.h"
#include "windows/skill/CBasicAction.h"
#include "world/SceneGraphClass.h"

// The settings window receives `this` while this object is still under construction, so its
// constructor may keep the pointer but must not call through it.
CAutoBattleMgr::CAutoBattleMgr(CUIWindowMgr* windows)
    : CUIBase(kWindowId), m_pWindows(windows), m_pSettings(std::make_unique<CAutoControlSystem>(this)) {
    m_X = m_pSettings->m_X;
    m_Y = m_pSettings->m_Y;
    m_Width = m_pSettings->m_Width;
    m_Height = m_pSettings->m_Height;
}

CAutoBattleMgr::~CAutoBattleMgr() = default;

CAutoBattleMgr* CAutoBattleMgr::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CAutoBattleMgr*>(windows->FindWindowById(kWindowId)) : nullptr;
}

CAutoControlSystem* CAutoBattleMgr::FindSettings() {
    CAutoBattleMgr* manager = Find();
    return manager ? manager->GetSettings() : nullptr;
}

bool CAutoBattleMgr::OnLButtonDown() {
    return m_pSettings && m_pSettings->OnLButtonDown();
}

bool CAutoBattleMgr::OnLButtonUp() {
    return m_pSettings && m_pSettings->OnLButtonUp();
}

bool CAutoBattleMgr::OnMouseMove() {
    return m_pSettings && m_pSettings->OnMouseMove();
}

bool CAutoBattleMgr::OnMouseWheel(int delta) {
    return m_pSettings && m_pSettings->OnMouseWheel(delta);
}

bool CAutoBattleMgr::IsMouseOver() {
    return m_pSettings && m_pSettings->IsMouseOver();
}

void CAutoBattleMgr::Draw() {
    if (m_pSettings) m_pSettings->Draw();
}

void CAutoBattleMgr::Show() {
    CUIBase::Show();
    if (m_pSettings) m_pSettings->Show();
}

void CAutoBattleMgr::Hide() {
    CUIBase::Hide();
    if (m_pSettings) m_pSettings->Hide();
}

// Both windows store the position, so a move has to go through here to keep them together;
// dragging the settings window calls this method for that reason.
void CAutoBattleMgr::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    if (m_pSettings) m_pSettings->SetPosition(x, y);
}

bool CAutoBattleMgr::CanOpen() {
    return m_pSettings && m_pSettings->m_Openable != 0;
}

bool CAutoBattleMgr::IsGroundItemNear() {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    return scene && scene->FindNearestGroundItem() != nullptr;
}

// Needs a local player, which RunFrame has checked. An option that is off skips its action, but
// the cycle still moves on.
void CAutoBattleMgr::StepCycle() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    CBasicAction& actions = CBasicAction::Get();
    switch (m_CycleState) {
        case kCycleStart:
            m_CycleState = kCycleTarget;
            break;
        case kCycleTarget:
            if (player->m_AutoTarget && !player->GetBioticTarget().HasAttackableTarget())
                actions.TargetNextNpc();
            m_CycleState = kCycleAttack;
            break;
        case kCycleAttack:
            if (player->m_AutoAttack) actions.ActOnTarget();
            m_CycleState = kCycleWait;
            break;
        // Lets one frame pass after the attack before the out-of-combat time is consulted.
        case kCycleWait:
            m_CycleState = kCycleWaitIdle;
            break;
        case kCycleWaitIdle:
            if (player->GetOutOfCombatTime() > kFightOverSeconds) m_CycleState = kCycleLoot;
            break;
        case kCycleLoot: {
            if (!player->m_AutoPickUp) {
                m_CycleState = kCycleStart;
                break;
            }
            const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
            const bool room = items && items->HasFreeBagSlot();
            if (room && IsGroundItemNear()) actions.TargetNearestGroundItem();
            // The ground is searched again after the pick-up order. The cycle stays here while an
            // item is near and the bag has room; otherwise a new round starts.
            m_CycleState = IsGroundItemNear() && room ? kCycleLoot : kCycleStart;
            break;
        }
        default:
            m_CycleState = kCycleStart;
            break;
    }
}

void CAutoBattleMgr::RunFrame() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player || !player->m_AutoRunning || !m_pSettings || !m_pSettings->IsRunning()) return;
    // A dead player stops the settings window; the player's own flag stays for the next Start.
    if (player->IsDead()) {
        m_pSettings->SetRunning(false);
        return;
    }
    StepCycle();
    const double now = GetPerformanceTime();
    // A time of 0 means no timer is set, so it must not count as already due.
    for (int n = 0; n < CAutoControlSystem::kSkillSlots; ++n)
        if (const float t = m_pSettings->GetSkillTime(n); t != 0.0f && now >= t) m_pSettings->UseSkillSlot(n);
    for (int n = 0; n < CAutoControlSystem::kPotionSlots; ++n) {
        if (const float t = m_pSettings->GetPotionTime(n); t != 0.0f && now >= t)
            m_pSettings->UsePotionSlot(n);
        // Checked every frame, apart from the timer, so a potion can be used before its interval
        // is over.
        m_pSettings->CheckPotionThreshold(n);
    }
}
