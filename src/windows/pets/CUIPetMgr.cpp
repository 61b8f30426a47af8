/*
 * Puts one window in front of a set of pet ability windows, and passes input, update and drawing
 * to whichever one m_curwinptr points at. The constructor builds the windows their feature
 * switches allow, so an entry of m_winarray may be null. WindowIndexOfKind turns a pet kind into
 * an array index, SelectPetWindow makes that entry current, and Show then opens it, so selecting
 * has to come first. Moves go to the whole set, which lets the next selected window appear where
 * the last one stood.
 */
#include "windows/pets/CUIPetMgr.h"

#include <cstdio>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/pets/CUIMiniPetStatus.h"
#include "windows/pets/CUIPetAbilityWindows.h"

namespace {

CUIPetMgr* g_pPetMgr = nullptr;

// Indexed like m_winarray, so the order must match the constructor's. 0 means no switch is needed:
// indices 0 to 2 always pass, while index 7, the healing window, needs feature 167.
constexpr uint32_t kWindowFeature[CUIPetMgr::kWindowCount] = {0, 0, 0, 77, 119, 120, 121, 167, 168};

bool PetWindowAllowed(int index) {
    return index >= 0 && index < CUIPetMgr::kWindowCount &&
           (kWindowFeature[index] == 0 || CFeatureSwitch::Instance().IsEnabled(kWindowFeature[index]));
}

}  // namespace

bool IsPetCommandBlocked() {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    const CSkillSlotManager* skills = local ? local->GetSkillSlotManager() : nullptr;
    if (!skills || !skills->HasSkillEffect(4131)) return false;
    const char* text = g_pTextTable ? g_pTextTable->GetText(1105) : nullptr;
    Services().Chat().AddSystemMessage(text ? text : "", 6);
    return true;
}

CUIPetMgr::CUIPetMgr(CUIWindowMgr* windows) : CUIBase(kWindowId), m_winmgr(windows) {
    g_pPetMgr = this;
    m_winarray[0] = new CUIPetTeleport(this);
    m_winarray[1] = new CUIPetSpeed(this);
    m_winarray[2] = new CUIPetStrength(this);
    if (PetWindowAllowed(3)) m_winarray[3] = new CUIPetLoot(this);
    if (PetWindowAllowed(4)) m_winarray[4] = new CUIPetCritical(this);
    if (PetWindowAllowed(5)) m_winarray[5] = new CUIPetDamage(this);
    if (PetWindowAllowed(6)) m_winarray[6] = new CUIPetAttack(this);
    if (PetWindowAllowed(7)) m_winarray[7] = new CUIPetHealing(this);
    if (PetWindowAllowed(8)) m_winarray[8] = new CUIPetStat(this);
    // Index 0 is built without a feature check, so there is a window here to copy from.
    CopyLayout(m_winarray[0]);
}

CUIPetMgr::~CUIPetMgr() {
    for (CUIPetAbilityWindow*& window : m_winarray) {
        delete window;
        window = nullptr;
    }
    // Cleared only if it still points here, so destroying an older manager does not unregister a
    // newer one.
    if (g_pPetMgr == this) g_pPetMgr = nullptr;
}

CUIPetMgr* CUIPetMgr::Find() {
    return g_pPetMgr;
}

CUIMiniPetStatus* CUIPetMgr::GetMiniStatus() const {
    if (!CFeatureSwitch::Instance().IsEnabled(191) || !m_winmgr) return nullptr;
    return dynamic_cast<CUIMiniPetStatus*>(m_winmgr->FindWindowById(kMiniStatusWindow));
}

HalixItem* CUIPetMgr::GetPetItem() const {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // The item is looked up by id on each call instead of being kept as a pointer.
    return slots && !m_petitemptr.IsNull() ? slots->FindItemByID2(m_petitemptr) : nullptr;
}

void CUIPetMgr::SetPetItem(const HalixItem* item) {
    m_petitemptr = item ? item->GetID() : HalixID2();
}

int CUIPetMgr::WindowIndexOfKind(int32_t kindIndex) {
    // Kinds count from 1 and do not follow the window order: kind 3 gives index 0 (teleport), kind
    // 4 gives 3 (loot), kind 8 gives 7 (healing). Anything outside 1 to 9 gives -1.
    static constexpr int kIndexOfKind[] = {1, 2, 0, 3, 4, 5, 6, 7, 8};
    return kindIndex >= 1 && kindIndex <= 9 ? kIndexOfKind[kindIndex - 1] : -1;
}

CUIPetAbilityWindow* CUIPetMgr::WindowOfKind(int32_t kindIndex) const {
    const int index = WindowIndexOfKind(kindIndex);
    return index >= 0 ? m_winarray[static_cast<size_t>(index)] : nullptr;
}

void CUIPetMgr::SelectPetWindow(int16_t index) {
    // The old window is hidden before the index is checked, so a refused index still closes it.
    if (m_curwinptr) m_curwinptr->Hide();
    if (!PetWindowAllowed(index) || !m_winarray[static_cast<size_t>(index)]) return;
    m_curwinptr = m_winarray[static_cast<size_t>(index)];
}

bool CUIPetMgr::OnLButtonDown() {
    return m_curwinptr && m_curwinptr->OnLButtonDown();
}

bool CUIPetMgr::OnLButtonUp() {
    return m_curwinptr && m_curwinptr->OnLButtonUp();
}

bool CUIPetMgr::OnMouseMove() {
    if (m_curwinptr) m_curwinptr->OnMouseMove();
    // False even when a window took the move, so the move is not reported as handled.
    return false;
}

bool CUIPetMgr::OnMouseWheel(int delta) {
    return m_curwinptr && m_curwinptr->OnMouseWheel(delta);
}

void CUIPetMgr::Update(float elapsedSeconds) {
    if (m_curwinptr) m_curwinptr->Update(elapsedSeconds);
}

void CUIPetMgr::Draw() {
    if (m_curwinptr) m_curwinptr->Draw();
}

void CUIPetMgr::Show() {
    if (m_curwinptr) {
        int x = m_curwinptr->m_X, y = m_curwinptr->m_Y;
        SnapWindowPosToScreen(x, y, m_curwinptr->m_Width, m_curwinptr->m_Height);
        // A difference means the window stood off the screen. The report carries the place before
        // the correction, then SetPosition moves the whole set, not just the current window.
        if (x != m_curwinptr->m_X || y != m_curwinptr->m_Y) {
            int index = -1;
            for (int i = 0; i < kWindowCount; ++i)
                if (m_winarray[static_cast<size_t>(i)] == m_curwinptr) index = i;
            char body[128];
            std::snprintf(body, sizeof body, "UI Position(%d,%d) : Size(%d,%d) : ArrayPointer(%d)",
                          m_curwinptr->m_X, m_curwinptr->m_Y, m_curwinptr->m_Width, m_curwinptr->m_Height,
                          index);
            SendBugReport(0, "Pet UI Error Check!", body);
            SetPosition(x, y);
        }
        m_curwinptr->Show();
    }
    m_Visible = 1;
    if (CFeatureSwitch::Instance().IsEnabled(191) && m_winmgr && !m_winmgr->IsWindowOpen(kMiniStatusWindow) &&
        m_winmgr->FindWindowById(kMiniStatusWindow))
        m_winmgr->OpenWindowById(kMiniStatusWindow, 0);
}

void CUIPetMgr::Hide() {
    if (m_curwinptr) m_curwinptr->Hide();
    m_Visible = 0;
}

void CUIPetMgr::SetPosition(int x, int y) {
    for (int i = 0; i < kWindowCount; ++i)
        if (m_winarray[static_cast<size_t>(i)] && PetWindowAllowed(i))
            m_winarray[static_cast<size_t>(i)]->SetPosition(x, y);
}

bool CUIPetMgr::IsMouseOver() {
    return m_curwinptr && m_curwinptr->IsMouseOver();
}

void CUIPetMgr::KeepPositionOnResize() {
    if (!m_winarray[0]) return;
    // The manager borrows the teleport window's rectangle for RescaleToScreen and hands the result
    // to all windows. This relies on them sharing one position.
    m_X = m_winarray[0]->m_X;
    m_Y = m_winarray[0]->m_Y;
    m_Width = m_winarray[0]->m_Width;
    m_Height = m_winarray[0]->m_Height;
    RescaleToScreen();
    SetPosition(m_X, m_Y);
}

void CUIPetMgr::ResetToLayoutPosition() {
    // The teleport window has moved with the others since: its layout was copied at construction.
    RestoreLayoutPlace();
}

void CUIPetMgr::PrintWindowState() const {
    if (!m_curwinptr) return;
    char line[128];
    std::snprintf(line, sizeof line, "PetWin: m_curwinptr %p, m_pos.x %d, m_pos.y %d",
                  static_cast<const void*>(m_curwinptr), m_curwinptr->m_X, m_curwinptr->m_Y);
    Services().Chat().AddSystemMessage(line, 6);
}
