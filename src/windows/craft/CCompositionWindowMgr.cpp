/*
 * Runs the composition window as a shell around one current child window, picked by composition
 * type from a table of windows built once. Input, update and drawing go to that child, with clicks
 * and the wheel held back while the progress gauge is shown. A request marks its window as the
 * sender; until that window reports itself finished, the NPC and the type are locked, and results
 * and refusals go to the sender alone. SelectComposition has to come before Show, which does
 * nothing without a current window.
 */
#include "windows/craft/CCompositionWindowMgr.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "core/ServiceHub.h"
#include "item/HalixItemManager.h"
#include "platform/win32/Module.h"
#include "tables/CItemCombinationTable.h"
#include "tables/CItemUpgradeTable.h"
#include "tables/CTextTable.h"
#include "tables/ClientSetItemScript.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "windows/craft/CCompositionArmorSetWindow.h"
#include "windows/craft/CCompositionAscentSkill.h"
#include "windows/craft/CCompositionBase.h"
#include "windows/craft/CCompositionOptionItem.h"
#include "windows/craft/CCompositionPotion.h"
#include "windows/craft/CCompositionRecipeWindow.h"
#include "windows/craft/CCompositionUpgradeWindow.h"
#include "windows/hud/CUIGauge.h"
#include "world/SceneGraphClass.h"

namespace {

// Not owned: the constructor sets it and the destructor clears it, so Find gives null outside the
// manager's life.
CCompositionWindowMgr* g_pCompositionMgr = nullptr;

std::string CompositionDataFolder() {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    const std::string folder = textures ? textures->GetProgramFolder() : win32::GetModuleFolder();
    return folder + "\\data";
}

const CItemScriptTable* ItemScripts() {
    const HalixItemManager* items = HalixItemManager::GetInstance();
    return items ? items->GetScriptTable() : nullptr;
}

}  // namespace

// The tables are loaded before the windows are built, so a window that asks the manager for a
// table while it is being constructed finds it.
CCompositionWindowMgr::CCompositionWindowMgr(CUIWindowMgr* windows)
    : CUIGameWindow(windows, kWindowId, "CCompositionWindowMgr"), m_pWindows(windows) {
    g_pCompositionMgr = this;
    m_Request.Clear();
    const std::string data = CompositionDataFolder();
    m_pSetItems = std::make_unique<ClientSetItemScript>(data.c_str());
    if (const HalixItemManager* items = HalixItemManager::GetInstance())
        items->LoadSetItemIcons(*m_pSetItems);
    m_pCombinations = std::make_unique<CItemCombinationTable>(data.c_str(), ItemScripts());
    // Feature 36 guards both this table and the three upgrade windows further down. With it off,
    // GetUpgradeTable gives null and those types have no window.
    if (CFeatureSwitch::Instance().IsEnabled(36))
        m_pUpgrades = std::make_unique<CItemUpgradeTable>(data.c_str(), ItemScripts());
    // Types count from 1 and the array from 0, so type 8 sits at index 7.
    for (const CompositionRecipeWindowKind* kind :
         {&CCompositionRecipeWindow::kWeaponRare, &CCompositionRecipeWindow::kWeaponUnique,
          &CCompositionRecipeWindow::kShieldRare, &CCompositionRecipeWindow::kShieldUnique})
        m_Windows[static_cast<size_t>(kind->type - 1)] =
            std::make_unique<CCompositionRecipeWindow>(this, *kind);
    for (const CompositionArmorSetWindowKind* kind :
         {&CCompositionArmorSetWindow::kArmorRare, &CCompositionArmorSetWindow::kArmorUnique})
        m_Windows[static_cast<size_t>(kind->type - 1)] =
            std::make_unique<CCompositionArmorSetWindow>(this, *kind);
    m_Windows[CCompositionPotion::kType - 1] = std::make_unique<CCompositionPotion>(this);
    // A feature that is off leaves its slot null; GetWindow then answers null for the type, as it
    // does for a number out of range.
    if (CFeatureSwitch::Instance().IsEnabled(130))
        m_Windows[CCompositionAscentSkill::kType - 1] = std::make_unique<CCompositionAscentSkill>(this);
    if (CFeatureSwitch::Instance().IsEnabled(36))
        for (const CompositionUpgradeWindowKind* kind :
             {&CCompositionUpgradeWindow::kWeaponAncient, &CCompositionUpgradeWindow::kShieldUpgrade,
              &CCompositionUpgradeWindow::kArmorUpgrade})
            m_Windows[static_cast<size_t>(kind->type - 1)] =
                std::make_unique<CCompositionUpgradeWindow>(this, *kind);
    if (CFeatureSwitch::Instance().IsEnabled(178))
        m_Windows[CCompositionOptionItem::kType - 1] = std::make_unique<CCompositionOptionItem>(this);
}

// The windows are destroyed by hand while the tables, the sender and the gauge still exist; left
// to member destruction, the gauge and the sender pointer would go first.
CCompositionWindowMgr::~CCompositionWindowMgr() {
    // The windows' resets still reach the manager.
    for (auto& window : m_Windows) window.reset();
    m_pGauge.reset();
    // The test keeps the registration of another manager that was constructed after this one.
    if (g_pCompositionMgr == this) g_pCompositionMgr = nullptr;
}

CCompositionWindowMgr* CCompositionWindowMgr::Find() {
    return g_pCompositionMgr;
}

// Null for a type outside 1 to kTypes and for a slot that was not filled, so callers have to test
// the result.
CCompositionBase* CCompositionWindowMgr::GetWindow(int32_t type) const {
    if (type < 1 || type > kTypes) return nullptr;
    return m_Windows[static_cast<size_t>(type - 1)].get();
}

// Naming the same NPC again passes even while a request waits; a different one is refused.
bool CCompositionWindowMgr::SetNpc(const HalixID2& npc) {
    if (m_pSender && npc != m_Npc) {
        ClientLog("composition: the NPC stays while a request waits for its result");
        return false;
    }
    m_Npc = npc;
    return true;
}

// While a request waits, the sender's own type is the one that passes; a type without a window
// gives null, which differs from the sender, and is refused too. The new window is made current
// but not shown: that is left to Show.
bool CCompositionWindowMgr::SelectComposition(int32_t type) {
    CCompositionBase* window = GetWindow(type);
    if (m_pSender && window != m_pSender) {
        ClientLog("composition: type %d refused while a request waits for its result", type);
        return false;
    }
    if (m_pCurrent) m_pCurrent->Hide();
    if (!window) return false;
    m_pCurrent = window;
    return true;
}

bool CCompositionWindowMgr::IsCurrentWindowShown() const {
    return m_pCurrent && m_pCurrent->IsVisible();
}

bool CCompositionWindowMgr::SendCurrentComposition() {
    if (m_pCurrent) m_pCurrent->SendComposition();
    return true;
}

bool CCompositionWindowMgr::CancelCurrentComposition() {
    if (m_pCurrent) m_pCurrent->CancelComposition();
    return true;
}

// From here SetNpc and SelectComposition are locked until OnCompositionFinished is called for the
// same window.
void CCompositionWindowMgr::OnRequestSent(CCompositionBase& window) {
    m_pSender = &window;
}

// A window other than the sender may finish or reset without ending the sender's wait.
void CCompositionWindowMgr::OnCompositionFinished(CCompositionBase& window) {
    if (m_pSender == &window) m_pSender = nullptr;
}

// Returns true for a dropped result as well. The sender is not released here; it stays set until
// the window calls OnCompositionFinished.
bool CCompositionWindowMgr::OnResult(const CompositionResult& result) {
    if (!m_pSender || !m_pSender->TakesReply(result.kind)) {
        ClientLog("composition: a result (reply kind %d) with no window waiting for it; dropped",
                  static_cast<int>(result.kind));
        return true;
    }
    m_pSender->StoreCompositionResult(result);
    return true;
}

// The code is ignored. A refusal of a reply kind the sender does not wait for leaves its request
// pending.
bool CCompositionWindowMgr::OnCompositionRefused(int32_t, CompositionReply kind) {
    if (m_pSender && m_pSender->TakesReply(kind)) m_pSender->ResetComposition();
    return true;
}

// Code 12 puts the count between two texts: with count 3 the line is text 606, " 3", then text
// 607. A code without a text prints as its number, so 7 gives "7".
void CCompositionWindowMgr::PrintResultText(int32_t code, int32_t count) const {
    // A missing text becomes an empty string, since a std::string must not be built from null.
    auto text = [](int32_t id) {
        const char* t = GameText(id);
        return std::string(t ? t : "");
    };
    std::string line;
    if (code == 5)
        line = text(603);
    else if (code == 12)
        line = text(606) + " " + std::to_string(count) + text(607);
    else if (code == 13)
        line = text(600);
    else
        line = std::to_string(code);
    if (line.size() > 1023) line.resize(1023);
    Services().Chat().AddSystemMessage(line.c_str(), 12);
}

// An earlier gauge is closed first, so there is at most one, and it starts again from zero.
void CCompositionWindowMgr::StartProgressGauge() {
    CloseProgressGauge();
    m_pGauge = std::make_unique<CUIGauge>(this);
    m_pGauge->m_Total = kGaugeSeconds;
    m_pGauge->m_Elapsed = 0.0f;
    m_pGauge->Show();
}

void CCompositionWindowMgr::CloseProgressGauge() {
    if (!m_pGauge) return;
    m_pGauge->Hide();
    m_pGauge.reset();
}

// Asks for a visible gauge, while IsBusy and Update count one that merely exists.
bool CCompositionWindowMgr::GaugeShown() const {
    return m_pGauge && m_pGauge->IsVisible();
}

// Hidden windows move too, so the next type selected appears at the same place.
void CCompositionWindowMgr::MoveAllWindows(int x, int y) {
    for (auto& window : m_Windows)
        if (window) window->SetPosition(x, y);
}

// Straight-line distance in three dimensions with the limit included: offsets of 600, 0 and 800
// give exactly 1000 and still count as near. No scene, no NPC set, or either entity gone counts as
// far.
bool CCompositionWindowMgr::IsNearNpc() const {
    const SceneGraphClass* scene = SceneGraphClass::GetInstance();
    if (!scene || m_Npc.IsNull()) return false;
    const SceneGraphEntity* npc = scene->FindEntity(m_Npc);
    const SceneGraphEntity* player = scene->GetLocalPlayer();
    if (!npc || !player) return false;
    const D3DXVECTOR3& a = npc->GetScenePosition();
    const D3DXVECTOR3& b = player->GetScenePosition();
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kNpcReach;
}

bool CCompositionWindowMgr::IsBusy() const {
    return m_pCurrent && m_pGauge;
}

// False tells the caller the click was not taken, which is also the answer while the gauge is
// shown. Mouse moves and keys are not held back this way.
bool CCompositionWindowMgr::OnLButtonDown() {
    if (GaugeShown() || !m_pCurrent) return false;
    return m_pCurrent->OnLButtonDown();
}

bool CCompositionWindowMgr::OnLButtonUp() {
    if (GaugeShown() || !m_pCurrent) return false;
    return m_pCurrent->OnLButtonUp();
}

bool CCompositionWindowMgr::OnMouseWheel(int delta) {
    if (GaugeShown() || !m_pCurrent) return false;
    return m_pCurrent->OnMouseWheel(delta);
}

// The window's own answer is dropped, so a move is never reported as taken; the key handlers do
// the same.
bool CCompositionWindowMgr::OnMouseMove() {
    if (m_pCurrent) m_pCurrent->OnMouseMove();
    return false;
}

bool CCompositionWindowMgr::OnKeyDown(WPARAM key, LPARAM keyData) {
    if (m_pCurrent) m_pCurrent->OnKeyDown(key, keyData);
    return false;
}

bool CCompositionWindowMgr::OnKeyUp(WPARAM key, LPARAM keyData) {
    if (m_pCurrent) m_pCurrent->OnKeyUp(key, keyData);
    return false;
}

bool CCompositionWindowMgr::OnChar(WPARAM character, LPARAM keyData) {
    if (m_pCurrent) m_pCurrent->OnChar(character, keyData);
    return false;
}

bool CCompositionWindowMgr::IsMouseOver() {
    return (m_pCurrent && m_pCurrent->IsMouseOver()) || (m_pGauge && m_pGauge->IsMouseOver());
}

// Distance is ignored while a gauge exists, so walking away does not close the window during its
// run. Otherwise the close is only requested, and the current window still gets this update.
void CCompositionWindowMgr::Update(float elapsedSeconds) {
    if (!IsNearNpc() && !m_pGauge) {
        if (!m_pCurrent) return;
        if (m_pWindows) m_pWindows->RequestCloseWindow(kWindowId);
    }
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CCompositionWindowMgr::Draw() {
    if (m_pCurrent) m_pCurrent->Draw();
    if (m_pGauge) m_pGauge->Draw();
}

// Without a selected window the manager itself stays hidden too.
void CCompositionWindowMgr::Show() {
    if (!m_pCurrent) return;
    CUIBase::Show();
    Services().Sound().PlayInterfaceSound("openwindow.wav");
    m_pCurrent->Show();
    AppendActivityTraceOnce(ActivityTraceOnce::Composition, "Composition active \n");
}

void CCompositionWindowMgr::Hide() {
    CUIBase::Hide();
    if (!m_pCurrent) return;
    Services().Sound().PlayInterfaceSound("openwindow.wav");
    m_pCurrent->Hide();
}
