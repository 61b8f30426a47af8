/*
 * Gathers the carried warp scrolls into one row per item type and starts the portal skill with the
 * row the player picks. Show checks that warping is allowed, then RefreshScrolls scans the
 * inventories into m_Scrolls and FillList copies the usable entries into m_Rows and the list box.
 * List index, m_Selection and m_Rows index mean the same row, so the three have to be rebuilt
 * together. Warp starts the skill, and GetSelectedItem resolves the picked row back to a live item
 * for the skill request.
 */
#include "windows/skill/CUIPortalWarp.h"

#include <algorithm>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/SkillTables.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillRequestHooks.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIGameWindow.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CPartyData.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "world/CRegionAttrMap.h"

namespace {

constexpr int kWarpRowColour = 13;
constexpr int32_t kWarpReportWindow = 233;
constexpr uint32_t kWarpCardGameFeature = 149;

// A missing text table or an empty text posts nothing to the chat.
void WarpChat(int32_t textId, int kind) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(textId) : nullptr;
    if (text && *text) Services().Chat().AddSystemMessage(text, kind);
}

// Warping out of a running card game (306) or baccarat game would strand the player's seat.
bool WarpMiniGameInProgress(bool askCardGame) {
    // The card game is asked about only when the caller wants it; IsWarpAllowed ties that to
    // feature 149. The baccarat test below runs either way.
    if (askCardGame) {
        const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        const auto* cardGame =
            windows ? dynamic_cast<const CUIGameWindow*>(windows->FindWindowById(CUIWindowMgr::kCardGame))
                    : nullptr;
        if (cardGame && cardGame->IsGameRunning()) return true;
    }
    const CUIBaccaratData* baccarat = CUIBaccaratData::GetInstance();
    return baccarat && baccarat->IsInGame();
}

// Null means no local player, no skill manager or a skill not learned; the callers treat these
// cases alike.
const LearnedSkill* PortalWarpSkill() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
    return skills ? skills->FindSkill(CUIPortalWarp::kPortalSkill) : nullptr;
}

}  // namespace

CUIPortalWarp::CUIPortalWarp(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    LoadCountedLayout(*this, "Portal_Warp.ui", kControlCount);
}

CUIPortalWarp* CUIPortalWarp::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIPortalWarp*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Goes through the manager when there is one, so that it handles the closing; a window built
// without a manager just hides itself.
void CUIPortalWarp::Close() {
    if (m_pWindows)
        m_pWindows->CloseWindowById(kWindowId);
    else
        Hide();
}

// Not having the portal skill refuses at once. After that prison, fishing zone and guild war zone,
// a running mini game and an open window 233 each refuse on their own.
bool CUIPortalWarp::IsWarpAllowed() const {
    if (!PortalWarpSkill()) return false;
    // Without a region map the zone test is skipped, not failed.
    if (const CPlayer* player = CPlayer::GetLocalPlayer())
        if (CRegionAttrMap* regions = GetRegionAttrMap()) {
            const D3DXVECTOR3 at = player->GetPosition();
            if (regions->IsInPrison(at) || regions->IsInFishingZone(at) || regions->IsInGuildWarZone(at))
                return false;
        }
    if (WarpMiniGameInProgress(CFeatureSwitch::Instance().IsEnabled(kWarpCardGameFeature))) return false;
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return !(windows && windows->IsWindowOpen(kWarpReportWindow));
}

// The base is shown before the check, so a refusal closes a window that is already open.
// RefreshScrolls can close it again within this same call, when the skill is cooling down or no
// row is left.
void CUIPortalWarp::Show() {
    CUIBase::Show();
    if (IsWarpAllowed())
        RefreshScrolls();
    else
        Close();
}

// Rebuilds everything from the inventories. Without a player or item manager the old rows stay as
// they are.
void CUIPortalWarp::RefreshScrolls() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    const HalixItemSlotManager* items = player ? HalixItemSlotManager::GetLocal() : nullptr;
    if (!items) return;
    const LearnedSkill* skill = PortalWarpSkill();
    // This test comes before the lists are cleared, so a cooling skill closes the window and
    // leaves rows and selection untouched.
    if (skill && skill->m_State == LearnedSkill::kCooling) {
        Close();
        return;
    }
    // The selection is an index into m_Rows, so it has to go with the rows; kept, it could point
    // at a different scroll after the rebuild.
    m_Scrolls.clear();
    m_Rows.clear();
    m_Selection = -1;
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList))) list->Clear();
    // Stacks of one type merge into one entry that keeps the key of the first stack found. The
    // count stops at 65535 because it is stored in 16 bits: 65000 plus a stack of 1000 gives
    // 65535, where a plain cast of 66000 would leave 464.
    const auto collect = [&](int32_t kind) {
        for (int inven = 0; inven < items->GetInventoryCount(); ++inven)
            for (int slot = 0; slot < items->GetSlotCount(inven); ++slot) {
                const HalixItem* item = items->GetItem(inven, slot);
                if (!item || item->GetAttribute(kItemAttrKind) != kind) continue;
                const int32_t stack = std::max(item->GetAttribute(kItemAttrStack), 0);
                const uint32_t type = item->GetID().m_Type;
                auto same = std::find_if(m_Scrolls.begin(), m_Scrolls.end(),
                                         [type](const PortalScrollEntry& e) { return e.itemType == type; });
                if (same != m_Scrolls.end())
                    same->count = static_cast<uint16_t>(std::min<int32_t>(same->count + stack, UINT16_MAX));
                else
                    m_Scrolls.push_back({item->GetID(), type, static_cast<uint16_t>(std::min(stack, 65535))});
            }
    };
    collect(kScrollKind);
    // Scrolls of the second kind are listed only when level plus bonus level, taken as one byte,
    // is not zero. They are collected last and so follow the first kind in the list.
    if (skill && static_cast<uint8_t>(skill->m_Level + skill->m_BonusLevel) != 0) collect(kSecondScrollKind);
    FillList();
}

// Expects m_Rows and the list box to be empty, as RefreshScrolls leaves them, since it only
// appends.
void CUIPortalWarp::FillList() {
    if (m_Scrolls.empty()) {
        WarpChat(kNoScrollText, 12);
        Close();
        return;
    }
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    const CPartyData& party = CPartyData::Instance();
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    for (const PortalScrollEntry& entry : m_Scrolls) {
        const HalixItem* item = items ? items->FindItemByID2(entry.item) : nullptr;
        if (!item) continue;
        // In a party the count must cover all members: with four members a type held three times
        // gets no row, while a player alone needs no minimum.
        if (party.IsInParty() && entry.count < party.GetMemberCount()) continue;
        if (list) list->AddText(item->GetItemName().c_str(), kWarpRowColour, 1);
        // Appended right after the list text and under the same conditions, which keeps list index
        // and row index equal.
        m_Rows.push_back(entry);
    }
    // Reached when scrolls exist but the party rule or a failed lookup dropped them all; the
    // player gets the same text as with no scrolls.
    if (m_Rows.empty()) {
        WarpChat(kNoScrollText, 12);
        Close();
    }
}

// The range check covers both the -1 of no selection and whatever index Select was given. The
// result is looked up by key on each call and can be null for a row that is still listed.
HalixItem* CUIPortalWarp::GetSelectedItem() const {
    if (m_Selection < 0 || m_Selection >= static_cast<int>(m_Rows.size())) return nullptr;
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    return items ? items->FindItemByID2(m_Rows[static_cast<size_t>(m_Selection)].item) : nullptr;
}

// Inventory and slot are read from the item now, so the request names its present place. On false
// the output is left unwritten.
bool CUIPortalWarp::GetSelectedItem(SkillRequestItem* out) const {
    const HalixItem* item = GetSelectedItem();
    if (!item || !out) return false;
    out->itemType = item->GetID().m_Type;
    out->itemId = item->GetID().m_ID;
    out->inventory = static_cast<uint8_t>(item->GetInven());
    out->slot = static_cast<uint8_t>(item->GetSlot());
    return true;
}

// A pending request keeps the window open; every other path ends in Close. With no row selected it
// closes without using the skill.
void CUIPortalWarp::Warp() {
    if (m_RequestPending) {
        WarpChat(kPendingText, 12);
        return;
    }
    if (const LearnedSkill* skill = PortalWarpSkill()) {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        // A total level of 0 or 1 cannot warp until the combat timeout has passed; from 2 on the
        // combat test is skipped. Level 1 with bonus level 1 already makes 2.
        if (static_cast<uint8_t>(skill->m_Level + skill->m_BonusLevel) < 2 && player &&
            player->GetOutOfCombatTime() < player->GetCombatTimeOut()) {
            WarpChat(kInCombatText, 6);
            Close();
            return;
        }
        if (m_Selection >= 0) Services().Skills().UseSkill(kPortalSkill);
    }
    Close();
}

bool CUIPortalWarp::OnLButtonDown() {
    return PressFirstControl(kTitle, m_GrabX, m_GrabY) >= 0;
}

bool CUIPortalWarp::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    // The title bar has index 0 and stays silent; the list and the buttons click.
    if (index >= kList) Services().Sound().PlayInterfaceSound("click.wav");
    if (index == kList) {
        // The list also takes a release on its scroll bar; only a picked row selects or warps.
        const auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
        const int row = list && list->m_Clicked ? list->GetSelectedIndex() : -1;
        if (row >= 0 && row < static_cast<int>(m_Rows.size())) {
            // The first click on a row selects it and a second click on the same row warps.
            if (row == m_Selection)
                Warp();
            else
                m_Selection = row;
        }
    } else if (index == kWarp) {
        Warp();
    } else if (index == kClose || index == kClose2) {
        Close();
    }
    return true;
}

bool CUIPortalWarp::OnMouseMove() {
    const CUIControlBase* bar = GetControl(kTitle);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (bar && bar->m_Pressed && input) {
        // The grab offset taken on the press keeps the title bar under the cursor while dragging,
        // and the snap adjusts the result before it is applied.
        int x = input->GetMouseX() - m_GrabX;
        int y = input->GetMouseY() - m_GrabY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        SetPosition(x, y);
    }
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CUIPortalWarp::OnMouseWheel(int delta) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    CUIControlBase* list = GetControl(kList);
    // The wheel reaches the list from anywhere inside the window, not just from above the list
    // itself.
    if (!list || !input || !IsPointInside(input->GetMouseX(), input->GetMouseY())) return false;
    return list->OnMouseWheel(delta);
}

void CUIPortalWarp::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

// The controls have to be arranged again after each move, as they are placed apart from the
// window's own coordinates.
void CUIPortalWarp::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}
