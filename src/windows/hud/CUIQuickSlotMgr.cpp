/*
 * Owns the quick-slot bars and stands for all of them towards the window manager, which knows just
 * this one window. The list of visible bars runs from bottom to top: drawing goes forward through
 * it, and button events go backward until a bar takes one. One visible bar is the current one,
 * which slot use goes to and which showing, hiding or stepping changes. Entries are stored and
 * restored as two-word keys, from which SetEntry builds the matching icon. Items and skills that
 * go away or change are followed by searching the slots of all bars, hidden ones included.
 */
#include "windows/hud/CUIQuickSlotMgr.h"

#include <algorithm>

#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/SkillTables.h"
#include "skill/CSkillSlotManager.h"
#include "ui/CIconBase.h"
#include "ui/CMouseHandler.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "windows/hud/CUIQuickSlot.h"
#include "windows/hud/MainMenuBarLayout.h"

namespace {

// Null without a local player; SetEntry then adds no skill entry.
CSkillSlotManager* SlotLocalSkills() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetSkillSlotManager() : nullptr;
}

// Null when the player, the item slots or the item is missing, which lets SetEntry go on to its
// next kind of entry.
HalixItem* SlotLocalItem(const HalixID2& key) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    HalixItemSlotManager* items = player ? player->GetItemSlots() : nullptr;
    return items ? items->FindItemByID2(key) : nullptr;
}

ResHandle SlotItemIcon(const HalixItem* item) {
    HalixItemManager* items = HalixItemManager::GetInstance();
    return items ? items->GetItemIconHandle(item) : ResHandle();
}

ResHandle SlotSkillIcon(uint32_t skillId) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    return textures ? textures->GetSkillIcon(skillId) : ResHandle();
}

}  // namespace

// One set of hooks shared by the manager and its bars, made on the first call. A hook may be
// unset, so it is tested before it is called.
CUIQuickSlotHooks& CUIQuickSlotMgr::Hooks() {
    static CUIQuickSlotHooks s_Hooks;
    return s_Hooks;
}

// The bars must exist before ShowBar(0), which makes the first one visible and current. From then
// on HideBar keeps at least one bar in the visible list.
CUIQuickSlotMgr::CUIQuickSlotMgr(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pWindows(windows) {
    CreateBars();
    if (CUITextureMgr* textures = CUITextureMgr::GetInstance())
        for (int i = 0; i < 2; ++i) m_ShortcutImages[i] = textures->GetTexture(kShortcutTextures[i]);
    ShowBar(0);
    ReapplyBarPositions();
}

CUIQuickSlotMgr::~CUIQuickSlotMgr() {
    // The bars' icons go before the window records they point at.
    m_VisibleBars.clear();
    // The visible list and the current bar only point into m_Bars, so both are emptied before the
    // bars are destroyed.
    m_pCurrentBar = nullptr;
    m_Bars.clear();
}

void CUIQuickSlotMgr::CreateBars() {
    bool loaded = true;
    for (int32_t index = 0; index < kBarCount; ++index) {
        // Each bar gets its manager while the manager is still being constructed; a bar whose
        // layout fails clears m_Openable on it right away.
        auto bar = std::make_unique<CUIQuickSlot>(this, 10, 10, 10, 10, index, m_NewBarOrientation);
        // A bar with a wrong control count is kept all the same, so each index still finds its
        // bar, but the window as a whole cannot be opened.
        if (bar->GetControlCount() != CUIQuickSlot::kControlCount) loaded = false;
        m_Bars.push_back(std::move(bar));
    }
    if (!loaded) m_Openable = 0;
}

CUIQuickSlot* CUIQuickSlotMgr::FindBar(int32_t bar) const {
    for (const auto& b : m_Bars)
        if (b->GetIndex() == bar) return b.get();
    return nullptr;
}

// The pointer is compared and never followed, so an owner that is no bar simply gives -1.
int32_t CUIQuickSlotMgr::IndexOfBar(const void* bar) const {
    for (const auto& b : m_Bars)
        if (b.get() == bar) return b->GetIndex();
    return -1;
}

// This is no modulo: whatever is below 0 becomes the last bar and whatever is past the end becomes
// bar 0, which suits steps of one.
int32_t CUIQuickSlotMgr::WrapBar(int32_t bar) {
    if (bar < 0) return kBarCount - 1;
    if (bar >= kBarCount) return 0;
    return bar;
}

int32_t CUIQuickSlotMgr::GetCurrentBar() const {
    return m_pCurrentBar ? m_pCurrentBar->GetIndex() : -1;
}

// Visible means being in m_VisibleBars, not the bar's own flag. Hiding the whole window leaves the
// list alone, so its bars still count here.
bool CUIQuickSlotMgr::IsBarVisible(int32_t bar) const {
    const CUIQuickSlot* b = FindBar(bar);
    return b && std::find(m_VisibleBars.begin(), m_VisibleBars.end(), b) != m_VisibleBars.end();
}

CIconBase* CUIQuickSlotMgr::GetSlotIcon(int32_t bar, int32_t slot) const {
    const CUIQuickSlot* b = FindBar(bar);
    return b ? b->GetSlotIcon(slot) : nullptr;
}

CUIIconData* CUIQuickSlotMgr::WindowData(int32_t windowId) {
    // There is one record for each window id, made on first request and shared by the shortcuts to
    // that window. Icons keep a plain pointer to it, so a record must outlive them.
    std::unique_ptr<CUIIconData>& data = m_WindowData[windowId];
    if (!data) {
        data = std::make_unique<CUIIconData>();
        data->m_WindowId = windowId;
    }
    return data.get();
}

// The high 16 bits of the type word choose the kind of entry, and for a skill the low 16 bits are
// its id. Whatever cannot be resolved, such as a window, skill or item that is not found, leaves
// the slot with its present entry.
void CUIQuickSlotMgr::SetEntry(int32_t bar, int32_t slot, uint32_t type, uint32_t id) {
    CUIQuickSlot* target = FindBar(bar);
    if (!target) return;
    if (slot < 0 || slot >= kSlotCount) {
        ClientLogOnce("quickslot.badslot", "quick slots: an entry for slot %d of bar %d is dropped", slot,
                      bar);
        return;
    }
    const uint32_t kind = type >> 16;
    CIconBase* icon = nullptr;
    if (kind == kWindowEntry) {
        CUIBase* window = m_pWindows ? m_pWindows->FindWindowById(static_cast<int32_t>(id)) : nullptr;
        if (!window) return;
        auto* shortcut =
            new CUIIcon(nullptr, 0, 0, kIconSize, kIconSize, type, id, WindowData(static_cast<int32_t>(id)));
        // A window's picture is its menu button's; window 11 has its own.
        const auto* menuBar = dynamic_cast<const MainMenuBarLayout*>(m_pWindows->GetMainMenuBar());
        // The manager's own image also serves when the main menu bar is missing or is of another
        // type.
        if (id != kWindowId && menuBar)
            shortcut->SetImages(menuBar->GetWindowButtonImage2(static_cast<int32_t>(id)),
                                menuBar->GetWindowButtonImage(static_cast<int32_t>(id)));
        else
            shortcut->SetImages(m_ShortcutImages[0], m_ShortcutImages[0]);
        icon = shortcut;
    } else if (kind == kSkillEntry) {
        CSkillSlotManager* skills = SlotLocalSkills();
        // The skill is found by the low half of the type alone, and the icon keeps the type and id
        // it was given. Its key can therefore differ from the skill's identity.
        LearnedSkill* skill = skills ? skills->FindSkill(type & 0xFFFF) : nullptr;
        if (!skill) return;
        icon = new CSkillIcon(nullptr, 0, 0, kIconSize, kIconSize, type, id, skill,
                              static_cast<int32_t>(type & 0xFFFF));
        const ResHandle image = SlotSkillIcon(type & 0xFFFF);
        icon->SetImages(image, image);
    } else if (HalixItem* item = SlotLocalItem(HalixID2(type, id))) {
        icon = new CItemIcon(nullptr, 0, 0, kIconSize, kIconSize, type, id, item);
        const ResHandle image = SlotItemIcon(item);
        icon->SetImages(image, image);
    } else if (type == kActionType) {
        // The id is the action's index, as DropHeldAction stored it.
        icon = new CActionIcon(nullptr, 0, 0, kIconSize, kIconSize, type, id, static_cast<int32_t>(id));
        if (Hooks().actionIcon) {
            const ResHandle image = Hooks().actionIcon(static_cast<int32_t>(id));
            icon->SetImages(image, image);
        }
    }
    // The bar takes ownership here. Without an icon the call is left out, because a null one would
    // empty the slot.
    if (icon) target->SetSlotIcon(slot, icon);
}

void CUIQuickSlotMgr::RemoveEntry(int32_t bar, int32_t slot) {
    CUIQuickSlot* b = FindBar(bar);
    if (!b) return;
    b->RemoveSlotIcon(slot);
    // When the entry was dropped on a bar further up, this bar never gets the release. Its pressed
    // mark would stay, and the next icon put into that slot would be picked up by a mere mouse
    // move.
    b->ClearPressedSlot();
}

void CUIQuickSlotMgr::RemoveItemEntries(const HalixItem* item) {
    ReplaceItemEntries(item, nullptr);
}

// A null replacement removes the entries. All bars and slots are searched, since the same item may
// sit in several of them.
void CUIQuickSlotMgr::ReplaceItemEntries(const HalixItem* item, HalixItem* replacement) {
    if (!item) return;
    const HalixID2 key = item->GetID();
    for (const auto& bar : m_Bars)
        for (int32_t slot = 0; slot < kSlotCount; ++slot) {
            CIconBase* icon = bar->GetSlotIcon(slot);
            if (!icon || icon->GetKey() != key) continue;
            auto* itemIcon = dynamic_cast<CItemIcon*>(icon);
            // An icon with the item's key that is no item icon cannot take the new item, so it is
            // removed as well.
            if (!replacement || !itemIcon) {
                bar->RemoveSlotIcon(slot);
                continue;
            }
            // The key has to change along with the pointer: the bar looks the item up by key
            // before each use and would otherwise search for the old one.
            itemIcon->m_KeyWord1 = replacement->GetID().m_Type;
            itemIcon->m_KeyWord2 = replacement->GetID().m_ID;
            itemIcon->m_pItem = replacement;
        }
}

void CUIQuickSlotMgr::RemoveSkillEntries(const LearnedSkill& skill) {
    const HalixID2 key = skill.m_Identity;
    for (const auto& bar : m_Bars)
        for (int32_t slot = 0; slot < kSlotCount; ++slot) {
            const CIconBase* icon = bar->GetSlotIcon(slot);
            // The record's own icons are removed, whatever key they carry, so none keeps the record.
            const auto* skillIcon = dynamic_cast<const CSkillIcon*>(icon);
            // The key alone is not enough, as SetEntry may have built the icon under a key other
            // than the skill's identity; the pointer test catches those.
            if (icon && (icon->GetKey() == key || (skillIcon && skillIcon->m_pSkill == &skill)))
                bar->RemoveSlotIcon(slot);
        }
}

void CUIQuickSlotMgr::RefreshSkillEntries(LearnedSkill& skill) {
    const HalixID2 key = skill.m_Identity;
    for (const auto& bar : m_Bars)
        for (int32_t slot = 0; slot < kSlotCount; ++slot) {
            auto* icon = dynamic_cast<CSkillIcon*>(bar->GetSlotIcon(slot));
            if (!icon || icon->GetKey() != key) continue;
            // The icon is pointed at the record passed in, which may be a new object for the same
            // identity, and the image is fetched again by skill id.
            icon->m_pSkill = &skill;
            const ResHandle image = SlotSkillIcon(skill.m_SkillId);
            icon->SetImages(image, image);
        }
}

void CUIQuickSlotMgr::RemoveHeldEntry() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    // The manager is found through the window manager, so a caller needs no pointer to it; if
    // either is missing, nothing happens.
    auto* slots = windows ? dynamic_cast<CUIQuickSlotMgr*>(windows->FindWindowById(kWindowId)) : nullptr;
    if (!mouse || !slots || !mouse->IsQuickSlotEntryHeld()) return;
    const int32_t bar = slots->IndexOfBar(mouse->m_pEntryOwner);
    // The entry is removed but the mouse is not reset here.
    if (bar >= 0) slots->RemoveEntry(bar, mouse->m_EntryIndex);
}

void CUIQuickSlotMgr::ShowBar(int32_t index) {
    CUIQuickSlot* bar = FindBar(WrapBar(index));
    if (!bar) return;
    auto it = std::find(m_VisibleBars.begin(), m_VisibleBars.end(), bar);
    // A bar already visible is taken out and added again at the end, which puts it on top without
    // showing it a second time. The end of the list is drawn last and asked first.
    if (it != m_VisibleBars.end()) {
        m_VisibleBars.erase(it);
    } else {
        bar->Show();
    }
    m_VisibleBars.push_back(bar);
    m_pCurrentBar = bar;
}

void CUIQuickSlotMgr::HideBar(int32_t index) {
    CUIQuickSlot* bar = FindBar(WrapBar(index));
    auto it = std::find(m_VisibleBars.begin(), m_VisibleBars.end(), bar);
    if (!bar || it == m_VisibleBars.end()) return;
    // The last visible bar stays in the list and the window is closed around it, so opening the
    // window again has a bar to show.
    if (m_VisibleBars.size() == 1) {
        if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
        return;
    }
    bar->Hide();
    // The bar leaves the list before the search below; otherwise the last step, which comes back
    // to its own index, could choose it again.
    m_VisibleBars.erase(it);
    if (m_pCurrentBar == bar) {
        m_pCurrentBar = nullptr;
        // The next visible bar by rising index becomes current, wrapping at the end: after closing
        // bar kBarCount - 1, bar 0 is tried first.
        for (int32_t step = 1; step <= kBarCount && !m_pCurrentBar; ++step) {
            CUIQuickSlot* next = FindBar((bar->GetIndex() + step) % kBarCount);
            if (next && IsBarVisible(next->GetIndex())) m_pCurrentBar = next;
        }
    }
    ReapplyBarPositions();
}

void CUIQuickSlotMgr::ComputeBarPosition(const CUIQuickSlot& bar, int* x, int* y) const {
    *x = bar.m_X;
    *y = bar.m_Y;
    // A bar keeps its own place if it was shown before or if no other bar is visible; just the
    // first show beside others lines it up.
    const bool othersVisible = std::any_of(m_VisibleBars.begin(), m_VisibleBars.end(),
                                           [&](const CUIQuickSlot* b) { return b != &bar; });
    if (bar.WasShownBefore() || !othersVisible) return;
    const CUIQuickSlot* previous = nullptr;
    for (int32_t step = 1; step <= kBarCount && !previous; ++step) {
        // The search goes down through the indices to the nearest visible bar. Adding kBarCount *
        // 2 keeps the left side of % positive: for bar 0 and step 1 the result is kBarCount - 1.
        const int32_t index = (bar.GetIndex() - step + kBarCount * 2) % kBarCount;
        const CUIQuickSlot* candidate = FindBar(index);
        if (candidate && candidate != &bar && IsBarVisible(index)) previous = candidate;
    }
    if (!previous) return;
    // Next to a vertical bar the new one goes to the right, or to the left if it would start past
    // the screen edge.
    if (previous->GetOrientation() == 1) {
        *x = previous->m_X + previous->m_Width;
        *y = previous->m_Y;
        if (*x >= g_UIScreenWidth) *x = previous->m_X - bar.m_Width;
    } else {
        *x = previous->m_X;
        *y = previous->m_Y - bar.m_Height;
        // Over a horizontal bar the new one goes above, or below if there is no room: with the
        // previous bar at y 40 and a height of 50 the result is -10, so it moves under that bar.
        if (*y <= 0) *y = previous->m_Y + previous->m_Height;
    }
}

void CUIQuickSlotMgr::UseSlot(int32_t slot) {
    if (m_pCurrentBar) m_pCurrentBar->UseSlot(slot);
}

// The visible bars are searched in index order, not in stacking order, and becoming current this
// way does not raise a bar. The last step returns to the starting index, so a lone bar stays
// current.
void CUIQuickSlotMgr::StepBar(int32_t direction) {
    if (!m_pCurrentBar) return;
    for (int32_t step = 1; step <= kBarCount; ++step) {
        // With direction -1 and the largest step the sum is still at least kBarCount, so % never
        // sees a negative number.
        const int32_t index = (m_pCurrentBar->GetIndex() + direction * step + kBarCount * 2) % kBarCount;
        if (IsBarVisible(index)) {
            m_pCurrentBar = FindBar(index);
            return;
        }
    }
}

void CUIQuickSlotMgr::SelectNextBar() {
    StepBar(1);
}

void CUIQuickSlotMgr::SelectPreviousBar() {
    StepBar(-1);
}

void CUIQuickSlotMgr::ResetPosition() {
    const int x = g_UIScreenWidth - 50;
    const int y = g_UIScreenHeight - 50;
    // The base version is called by name because this class's SetRect would also reapply the old
    // position of each bar, just before the visible ones are moved.
    CUIBase::SetRect(x, y, kResetWidth, kResetHeight);
    // All visible bars get the same corner point, and each is then fitted to the screen by its own
    // size. Hidden bars keep their place.
    for (CUIQuickSlot* bar : m_VisibleBars) bar->SetPosition(x, y);
}

// Setting a bar to its own position is not idle: SetPosition fits it to the screen again and puts
// controls and icons back in line.
void CUIQuickSlotMgr::ReapplyBarPositions() {
    for (const auto& bar : m_Bars) bar->SetPosition(bar->m_X, bar->m_Y);
}

bool CUIQuickSlotMgr::GetBar(int32_t index, Bar* out) const {
    const CUIQuickSlot* bar = FindBar(index);
    if (!bar) return false;
    out->x = bar->m_X;
    out->y = bar->m_Y;
    out->variant = bar->GetOrientation();
    out->visible = bar->IsVisible();
    // The shown-before flag is handed out as pinned, and ApplyBar puts it back the same way.
    out->pinned = bar->WasShownBefore();
    return true;
}

void CUIQuickSlotMgr::ApplyBar(int32_t index, const Bar& values, bool positionLast) {
    CUIQuickSlot* bar = FindBar(index);
    if (!bar) return;
    // A stored place off the screen comes back onto it; the snapping does the rest.
    const int x = std::clamp(values.x, 0, std::max(g_UIScreenWidth, 0));
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. A
    // stored x of 2000 on a screen 1280 wide becomes 1280.
    const int y = std::clamp(values.y, 0, std::max(g_UIScreenHeight, 0));
    if (!positionLast) bar->SetPosition(x, y);
    // This has to precede SetOrientation, which keeps the bar's place across the layout load only
    // if the bar counts as shown before.
    bar->SetShownBefore(values.pinned);
    if (values.variant == 0 || values.variant == 1) bar->SetOrientation(values.variant);
    // With positionLast the stored place is applied after the layout, so it is fitted to the
    // screen with the final width and height.
    if (positionLast) bar->SetPosition(x, y);
    // The file never hides a bar.
    if (values.visible) ShowBar(index);
}

bool CUIQuickSlotMgr::GetSlot(int32_t bar, int32_t slot, HalixID2* content) const {
    const CIconBase* icon = GetSlotIcon(bar, slot);
    if (!icon) return false;
    *content = icon->GetKey();
    return true;
}

// Content that SetEntry cannot resolve leaves the slot as it is.
void CUIQuickSlotMgr::SetSlot(int32_t bar, int32_t slot, const HalixID2& content) {
    SetEntry(bar, slot, content.m_Type, content.m_ID);
}

// The call through the member pointer is still virtual, so a bar's own handler runs. The copied
// pointers stay good because showing and hiding change the visible list, never the bars
// themselves.
bool CUIQuickSlotMgr::OfferTopDown(bool (CUIBase::*operation)()) {
    // A bar's handler may show or hide bars: walk a copy.
    const std::vector<CUIQuickSlot*> bars(m_VisibleBars.rbegin(), m_VisibleBars.rend());
    for (CUIQuickSlot* bar : bars)
        if ((bar->*operation)()) return true;
    return false;
}

bool CUIQuickSlotMgr::OnLButtonDown() {
    return OfferTopDown(&CUIBase::OnLButtonDown);
}

bool CUIQuickSlotMgr::OnLButtonUp() {
    return OfferTopDown(&CUIBase::OnLButtonUp);
}

bool CUIQuickSlotMgr::OnRButtonDown() {
    return OfferTopDown(&CUIBase::OnRButtonDown);
}

bool CUIQuickSlotMgr::OnRButtonUp() {
    return OfferTopDown(&CUIBase::OnRButtonUp);
}

bool CUIQuickSlotMgr::OnMouseMove() {
    bool any = false;
    // Unlike button events, a move goes to each visible bar, since hover and drag states have to
    // be updated even where the mouse has left.
    const std::vector<CUIQuickSlot*> bars(m_VisibleBars);
    for (CUIQuickSlot* bar : bars)
        if (bar->OnMouseMove()) any = true;
    return any;
}

void CUIQuickSlotMgr::Draw() {
    for (CUIQuickSlot* bar : m_VisibleBars) bar->Draw();
}

void CUIQuickSlotMgr::Show() {
    CUIBase::Show();
    // The visible list outlives Hide, so opening the window brings back the same bars in the same
    // order.
    const std::vector<CUIQuickSlot*> bars(m_VisibleBars);
    for (CUIQuickSlot* bar : bars) bar->Show();
}

void CUIQuickSlotMgr::Hide() {
    CUIBase::Hide();
    for (CUIQuickSlot* bar : m_VisibleBars) bar->Hide();
}

void CUIQuickSlotMgr::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ReapplyBarPositions();
}

// The manager's own rectangle plays no part: the mouse is over this window when it is over one of
// the visible bars.
bool CUIQuickSlotMgr::IsMouseOver() {
    return std::any_of(m_VisibleBars.begin(), m_VisibleBars.end(),
                       [](CUIQuickSlot* bar) { return bar->IsMouseOver(); });
}
