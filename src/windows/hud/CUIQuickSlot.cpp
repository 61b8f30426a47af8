/*
 * Lets one bar of ten slots take presses, drops and clicks, and turns what the mouse holds into an
 * icon the bar owns. A press on an icon marks its slot, the next mouse move turns that into a held
 * entry, and the release either drops what is held or clicks the controls. Icons are bound to
 * things by their two-word key, so an item is looked up again before it is drawn or used. The
 * frames of the loaded layout decide where icons sit, so a change of layout or position has to
 * move the icons after them. Stepping, closing and the choice of current bar go through the
 * manager, and the bar's own code copes with having none.
 */
#include "windows/hud/CUIQuickSlot.h"

#include <cstdio>

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/SkillTables.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CIconBase.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/hud/CUIQuickSlotMgr.h"
#include "windows/market/CMenuExplain.h"

namespace {

constexpr int32_t kBarItemExplainWindow = 42;
constexpr int32_t kBarSkillExplainWindow = 43;
constexpr int32_t kBarSocketExplainWindow = 341;
constexpr int32_t kBarSocketOption = 75;
// Both ends belong to the range: DropHeldSkill turns away ids 36865 through 36939 while the
// skill's m_Enabled is below 2.
constexpr uint32_t kBarFirstGuildSkill = 36865;
constexpr uint32_t kBarLastGuildSkill = 36939;

CMouseHandler* BarMouse() {
    return CMouseHandler::GetInstance();
}

void BarSound(const char* name) {
    Services().Sound().PlayInterfaceSound(name);
}

void BarNormalCursor() {
    if (CIconBase::Hooks().setCursorKind) CIconBase::Hooks().setCursorKind(1);
}

// Null without a local player, so callers test the result before searching it.
CSkillSlotManager* BarLocalSkills() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetSkillSlotManager() : nullptr;
}

// Null when there is no local player, no item slots or no item with this key; RefreshItem counts
// on that to tell a missing item.
HalixItem* BarLocalItem(const HalixID2& key) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    HalixItemSlotManager* items = player ? player->GetItemSlots() : nullptr;
    return items ? items->FindItemByID2(key) : nullptr;
}

// Without an input device the position is 0, 0 rather than an error.
std::pair<int, int> BarMousePosition() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? std::pair<int, int>{input->GetMouseX(), input->GetMouseY()} : std::pair<int, int>{0, 0};
}

// An explain window gets its two values and its sound; it opens unless told to wait.
void BarOpenExplain(CUIWindowMgr* windows, int32_t id, int32_t first, int32_t second, bool open = true) {
    // An unknown window ends it here, before the sound, so nothing is heard for a window that
    // cannot open.
    CUIBase* window = windows ? windows->FindWindowById(id) : nullptr;
    if (!window) return;
    window->m_Values[0] = first;
    window->m_Values[1] = second;
    BarSound("openwindow.wav");
    // With open false the values are already stored and the sound played; just the opening is left
    // to whoever gets the missing data.
    if (open) windows->OpenWindowById(id, 0);
}

}  // namespace

// m_Orientation starts at -1, so passing 0 or 1 differs from it and SetOrientation loads a layout
// here. The manager has to be stored first, because a failed load reports to it.
CUIQuickSlot::CUIQuickSlot(CUIQuickSlotMgr* manager, int x, int y, int width, int height, int32_t index,
                           int32_t orientation)
    : CUIBase(kBarWindowId, x, y, width, height), m_pManager(manager), m_Index(index) {
    SetOrientation(orientation);
}

CUIQuickSlot::~CUIQuickSlot() = default;

// Asking for the orientation the bar already has returns at once, without a reload. Another value
// than 0 or 1 keeps the present layout and makes the manager unopenable.
void CUIQuickSlot::SetOrientation(int32_t orientation) {
    if (orientation == m_Orientation) return;
    if (orientation != 0 && orientation != 1) {
        if (m_pManager) m_pManager->m_Openable = 0;
        return;
    }
    m_Orientation = orientation;
    // The place is kept from before the load: a bar that was shown before stays where it was,
    // while one never shown takes the place the bar has after loading.
    const int x = m_X;
    const int y = m_Y;
    // The frames are plain pointers to the controls of the old layout, so they are dropped before
    // the load replaces those controls. After a failed load the list stays empty, and the code
    // that reads it checks its size.
    m_SlotFrames.clear();
    if (!LoadCountedLayout(*this, orientation == 0 ? "QuickSlot_Horizontal.ui" : "QuickSlot_Vertical.ui",
                           kControlCount)) {
        if (m_pManager) m_pManager->m_Openable = 0;
        return;
    }
    // Slot i is control kFirstSlotFrame + i, so slots 0 to 9 are controls 2 to 11, and the
    // orientation button follows at 12.
    for (int i = 0; i < kSlotCount; ++i) m_SlotFrames.push_back(GetControl(kFirstSlotFrame + i));
    // Both branches call SetPosition even if the place is unchanged, since it also fits the new
    // size to the screen and moves the icons onto the new frames.
    if (m_ShownBefore)
        SetPosition(x, y);
    else
        SetPosition(m_X, m_Y);
}

// An empty slot, a slot out of range and an item that is no longer held all do nothing; the entry
// itself stays.
void CUIQuickSlot::UseSlot(int32_t slot) {
    CIconBase* icon = GetSlotIcon(slot);
    if (!icon || !RefreshItem(*icon)) return;
    icon->Use();
}

// Icons of other types hold nothing that is looked up here, so they pass unchanged.
bool CUIQuickSlot::RefreshItem(CIconBase& icon) {
    auto* item = dynamic_cast<CItemIcon*>(&icon);
    if (!item) return true;
    // The item is looked up by its key each time: one that left the inventories is never reached.
    item->m_pItem = BarLocalItem(icon.GetKey());
    // On false the icon keeps its key with a null item. It is then neither drawn nor used, and
    // works again once an item with that key is back.
    return item->m_pItem != nullptr;
}

// Out of range gives null, and that includes the -1 that m_PressedSlot holds when nothing is
// pressed.
CIconBase* CUIQuickSlot::GetSlotIcon(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? m_Icons[static_cast<size_t>(slot)].get() : nullptr;
}

void CUIQuickSlot::SetSlotIcon(int32_t slot, CIconBase* icon) {
    // Ownership is taken before the range test, so the early return deletes the icon.
    std::unique_ptr<CIconBase> owned(icon);
    if (slot < 0 || slot >= kSlotCount) return;
    // The move deletes the icon that was in the slot; a null icon therefore just empties it.
    m_Icons[static_cast<size_t>(slot)] = std::move(owned);
    const CUIControlBase* frame =
        static_cast<size_t>(slot) < m_SlotFrames.size() ? m_SlotFrames[static_cast<size_t>(slot)] : nullptr;
    // The raw pointer is still good here because the slot now owns the object. Without a frame the
    // icon keeps the position it was made with.
    if (icon && frame) icon->SetPosition(frame->m_X, frame->m_Y);
}

void CUIQuickSlot::RemoveSlotIcon(int32_t slot) {
    if (slot >= 0 && slot < kSlotCount) m_Icons[static_cast<size_t>(slot)].reset();
}

// Slots are tested in order and the first hit wins; with no layout loaded the list is empty and
// the answer is -1.
int32_t CUIQuickSlot::SlotUnderMouse() const {
    for (size_t i = 0; i < m_SlotFrames.size(); ++i) {
        const CUIControlBase* frame = m_SlotFrames[i];
        if (frame && IsMouseInRect(frame->m_X, frame->m_Y, frame->m_Width, frame->m_Height))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The mouse is let go last: the drop methods have by then read what they need from the held thing.
void CUIQuickSlot::PlaceDropped(int32_t slot, CIconBase* icon) {
    SetSlotIcon(slot, icon);
    if (CMouseHandler* mouse = BarMouse()) mouse->ResetHeld();
    BarNormalCursor();
}

// The slot gets a new icon with the held one's key and images, and the held icon itself is left
// alone. If that is a window shortcut, both point to the same data record.
bool CUIQuickSlot::DropHeldIcon() {
    CMouseHandler* mouse = BarMouse();
    const CIconBase* held = mouse ? mouse->GetHeldIcon() : nullptr;
    const int32_t slot = held ? SlotUnderMouse() : -1;
    if (slot < 0) return false;
    BarSound("pickup.wav");
    const auto* shortcut = dynamic_cast<const CUIIcon*>(held);
    auto* icon = new CUIIcon(nullptr, held->m_X, held->m_Y, held->m_Width, held->m_Height, held->m_KeyWord1,
                             held->m_KeyWord2, shortcut ? shortcut->m_pData : nullptr);
    icon->SetImages(held->GetNormalImage(), held->GetPressedImage());
    PlaceDropped(slot, icon);
    return true;
}

bool CUIQuickSlot::DropHeldItem() {
    CMouseHandler* mouse = BarMouse();
    HalixItem* item = mouse ? mouse->GetHeldItem() : nullptr;
    const int32_t slot = item ? SlotUnderMouse() : -1;
    if (slot < 0) return false;
    BarSound("pickup.wav");
    // A refused item returns false without touching the slot, and OnLButtonUp then lets go of it
    // like a drop that missed.
    if (item->GetAttribute(kItemAttrKind) == kRefusedItemKind) {
        if (g_pTextTable) Services().Chat().AddSystemMessage(g_pTextTable->GetText(kRefusedItemText), 12);
        return false;
    }
    // The mouse position is just a starting place; SetSlotIcon moves the icon onto the slot's
    // frame.
    const auto [x, y] = BarMousePosition();
    auto* icon =
        new CItemIcon(nullptr, x, y, kIconSize, kIconSize, item->GetID().m_Type, item->GetID().m_ID, item);
    HalixItemManager* items = HalixItemManager::GetInstance();
    const ResHandle image = items ? items->GetItemIconHandle(item) : ResHandle();
    icon->SetImages(image, image);
    PlaceDropped(slot, icon);
    return true;
}

// The icon carries the learned record's identity as its key, not the skill id. RemoveSkillEntries
// and RefreshSkillEntries later match on that identity.
bool CUIQuickSlot::DropHeldSkill() {
    CMouseHandler* mouse = BarMouse();
    if (!mouse || mouse->GetHeldKind() != CMouseHandler::kHeldSkill) return false;
    const int32_t slot = SlotUnderMouse();
    if (slot < 0) return false;
    BarSound("pickup.wav");
    CSkillSlotManager* skills = BarLocalSkills();
    LearnedSkill* skill = skills ? skills->FindSkill(static_cast<uint32_t>(mouse->m_HeldSkill)) : nullptr;
    if (!skill) return false;
    const uint32_t id = skill->m_SkillId;
    // Example: id 36900 with m_Enabled 1 is refused and with 2 is accepted, while id 36940 is
    // outside the range and not tested.
    if (id >= kBarFirstGuildSkill && id <= kBarLastGuildSkill && skill->m_Enabled < 2) return false;
    const auto [x, y] = BarMousePosition();
    auto* icon = new CSkillIcon(nullptr, x, y, kIconSize, kIconSize, skill->m_Identity.m_Type,
                                skill->m_Identity.m_ID, skill, static_cast<int32_t>(id));
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    const ResHandle image = textures ? textures->GetSkillIcon(id) : ResHandle();
    icon->SetImages(image, image);
    PlaceDropped(slot, icon);
    return true;
}

bool CUIQuickSlot::DropHeldAction() {
    CMouseHandler* mouse = BarMouse();
    const int32_t action = mouse ? mouse->GetHeldActionIndex() : -1;
    const int32_t slot = action >= 0 ? SlotUnderMouse() : -1;
    if (slot < 0) return false;
    BarSound("pickup.wav");
    const auto [x, y] = BarMousePosition();
    // The action's index becomes the second key word under kActionType, the same pair from which
    // SetEntry builds an action icon again.
    auto* icon = new CActionIcon(nullptr, x, y, kIconSize, kIconSize, CUIQuickSlotMgr::kActionType,
                                 static_cast<uint32_t>(action), action);
    if (CUIQuickSlotMgr::Hooks().actionIcon) {
        const ResHandle image = CUIQuickSlotMgr::Hooks().actionIcon(action);
        icon->SetImages(image, image);
    }
    PlaceDropped(slot, icon);
    return true;
}

// The entry is built anew from its key in the target slot and then removed from the source. What
// the target held before is replaced, not swapped back.
bool CUIQuickSlot::MoveHeldEntry() {
    CMouseHandler* mouse = BarMouse();
    if (!mouse || !mouse->IsQuickSlotEntryHeld() || !m_pManager) return false;
    // An owner that is no bar gives -1, for which GetSlotIcon returns null, so slot becomes -1 and
    // the method returns false.
    const int32_t sourceBar = m_pManager->IndexOfBar(mouse->m_pEntryOwner);
    const int32_t sourceSlot = mouse->m_EntryIndex;
    const CIconBase* source = m_pManager->GetSlotIcon(sourceBar, sourceSlot);
    const int32_t slot = source ? SlotUnderMouse() : -1;
    if (slot < 0) return false;
    BarSound("pickup.wav");
    // A drop onto its own slot must stop here: SetEntry followed by RemoveEntry on the same slot
    // would leave it empty.
    if (sourceBar == m_Index && sourceSlot == slot) {
        mouse->ResetHeld();
        BarNormalCursor();
        return true;
    }
    // The key is copied out because the source icon is deleted by RemoveEntry.
    const HalixID2 key = source->GetKey();
    m_pManager->SetEntry(m_Index, slot, key.m_Type, key.m_ID);
    m_pManager->RemoveEntry(sourceBar, sourceSlot);
    mouse->ResetHeld();
    BarNormalCursor();
    return true;
}

bool CUIQuickSlot::OnLButtonDown() {
    if (!IsMouseOver()) return false;
    // The UI claims the mouse for a press anywhere on the bar, even when no icon or control takes
    // it and the method returns false.
    if (CMouseHandler* mouse = BarMouse()) mouse->SetUITookMouse(true);
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        CIconBase* icon = m_Icons[static_cast<size_t>(slot)].get();
        if (icon && icon->OnLButtonDown()) {
            // The press only marks the slot. OnMouseMove makes a drag of it, and a release without
            // a move in between becomes a click.
            m_PressedSlot = slot;
            return true;
        }
    }
    bool taken = false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        taken = true;
        if (i == kTitle) {
            const auto [x, y] = BarMousePosition();
            m_TitleHeld = true;
            // The offset keeps the grabbed point under the mouse: with the bar at 100, 40 and the
            // press at 130, 45 it is 30, 5, so a move to 150, 60 puts the bar at 120, 55.
            m_DragOffsetX = x - m_X;
            m_DragOffsetY = y - m_Y;
        }
        break;
    }
    return taken;
}

bool CUIQuickSlot::OnMouseMove() {
    CMouseHandler* mouse = BarMouse();
    CUIControlBase* title = GetControl(kTitle);
    // The title's own pressed state is checked too, so the drag ends when the control is released
    // even if the bar missed the release.
    if (m_TitleHeld && title && title->m_Pressed) {
        const auto [x, y] = BarMousePosition();
        SetPosition(x - m_DragOffsetX, y - m_DragOffsetY);
    } else {
        m_TitleHeld = false;
    }
    if (CIconBase* pressed = GetSlotIcon(m_PressedSlot); pressed && mouse) {
        // The entry is taken up once; later moves find it held and leave the cursor image alone.
        // From here the release goes to MoveHeldEntry instead of a click.
        if (!mouse->IsQuickSlotEntryHeld()) {
            mouse->SetHeldQuickSlotEntry(this, m_PressedSlot);
            if (CIconBase::Hooks().setCursorImage)
                CIconBase::Hooks().setCursorImage(pressed->GetNormalImage());
        }
    }
    for (auto& icon : m_Icons)
        if (icon) icon->OnMouseHover();
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    // Dragging and hover states are updated wherever the mouse is; just the answer depends on it
    // being over the bar.
    return IsMouseOver();
}

bool CUIQuickSlot::ClickControls() {
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        CIconBase* icon = m_Icons[static_cast<size_t>(slot)].get();
        // The qualified name calls the button's handling and bypasses an icon class's override, so
        // that the use happens below, after RefreshItem has looked the item up.
        if (icon && icon->CUIControlButton::OnLButtonUp()) {
            BarSound("click.wav");
            if (RefreshItem(*icon)) icon->Use();
            return true;
        }
    }
    CUIControlBase* title = GetControl(kTitle);
    // The title gets its release before the buttons are asked and the drag ends either way, but
    // its click counts only if none of the four buttons took one.
    const bool titleClicked = title && title->OnLButtonUp();
    m_TitleHeld = false;
    const int order[] = {kPreviousBar, kNextBar, kOrientationButton, kClose};
    for (int index : order) {
        CUIControlBase* control = GetControl(index);
        if (!control || !control->OnLButtonUp()) continue;
        BarSound("click.wav");
        if (!m_pManager) return true;
        switch (index) {
            case kPreviousBar:
                // ShowBar wraps the index, so stepping back from bar 0 shows the last bar.
                m_pManager->ShowBar(m_Index - 1);
                break;
            case kNextBar:
                m_pManager->ShowBar(m_Index + 1);
                break;
            case kOrientationButton:
                SetOrientation(m_Orientation == 0 ? 1 : 0);
                break;
            default:
                // For the only visible bar the manager closes the whole window instead.
                m_pManager->HideBar(m_Index);
                break;
        }
        return true;
    }
    // ShowBar on a bar that is already visible brings it to the top and makes it current.
    if (titleClicked && m_pManager) m_pManager->ShowBar(m_Index);
    return titleClicked;
}

bool CUIQuickSlot::OnLButtonUp() {
    // Cleared before the mouse test, so a release outside the bar also ends the press.
    m_PressedSlot = -1;
    if (!IsMouseOver()) {
        m_TitleHeld = false;
        return false;
    }
    CMouseHandler* mouse = BarMouse();
    const int32_t kind = mouse ? mouse->GetHeldKind() : CMouseHandler::kHeldNothing;
    bool dropped = false;
    if (kind == CMouseHandler::kHeldIcon)
        dropped = DropHeldIcon();
    else if (kind == CMouseHandler::kHeldInventoryItem)
        dropped = DropHeldItem();
    else if (kind == CMouseHandler::kHeldSkill)
        dropped = DropHeldSkill();
    else if (kind == CMouseHandler::kHeldAction)
        dropped = DropHeldAction();
    else if (kind == CMouseHandler::kHeldQuickSlotEntry)
        dropped = MoveHeldEntry();
    if (dropped) {
        if (CUIQuickSlotMgr::Hooks().saveSettings) CUIQuickSlotMgr::Hooks().saveSettings();
        return true;
    }
    // A drop that was refused or hit no slot still empties the mouse; the release then goes on to
    // the controls as usual.
    if (mouse && kind != CMouseHandler::kHeldNothing) mouse->SetHeldItem(nullptr);
    ClickControls();
    // The release counts as taken even when nothing under the mouse reacted, which keeps it from
    // the bars below.
    return true;
}

bool CUIQuickSlot::OnRButtonDown() {
    if (!IsMouseOver()) return false;
    for (auto& icon : m_Icons)
        if (icon && icon->OnRButtonDown()) return true;
    return false;
}

// The key is tried as an item, then as a skill, then as a window shortcut, and the first match
// sets done. An entry that matches none leaves done as it was.
void CUIQuickSlot::OpenExplainWindow(const CIconBase& icon, bool* done) {
    CUIWindowMgr* windows = m_pManager ? m_pManager->GetWindowMgr() : nullptr;
    const HalixID2 key = icon.GetKey();
    if (const HalixItem* item = BarLocalItem(key)) {
        *done = true;
        if (item->GetOption(kBarSocketOption) != 0) {
            CUIQuickSlotHooks& hooks = CUIQuickSlotMgr::Hooks();
            // Without a socketInfoReady hook the data counts as not known yet.
            const bool ready = hooks.socketInfoReady && hooks.socketInfoReady(item);
            // Not known yet: the window waits with its values for the server's socket record.
            BarOpenExplain(windows, kBarSocketExplainWindow, item->GetInven(), item->GetSlot(), ready);
            if (!ready && hooks.requestSocketInfo) hooks.requestSocketInfo(item);
            return;
        }
        BarOpenExplain(windows, kBarItemExplainWindow, item->GetInven(), item->GetSlot());
        return;
    }
    CSkillSlotManager* skills = BarLocalSkills();
    // The low 16 bits of the type word are the skill id: a low half of 0x9001 looks up skill
    // 36865.
    if (const LearnedSkill* skill = skills ? skills->FindSkill(key.m_Type & 0xFFFF) : nullptr) {
        *done = true;
        BarOpenExplain(windows, kBarSkillExplainWindow, skill->m_SkillId, skill->m_Level);
        return;
    }
    if (key.m_Type == CUIQuickSlotMgr::kWindowType) {
        // A shortcut ends the search even when its window is gone.
        *done = true;
        if (windows && windows->FindWindowById(static_cast<int32_t>(key.m_ID)))
            OpenMenuExplain(windows, static_cast<int32_t>(key.m_ID), icon.GetNormalImage());
    }
}

bool CUIQuickSlot::OnRButtonUp() {
    if (!IsMouseOver()) return false;
    for (auto& icon : m_Icons) {
        if (!icon || !icon->OnRButtonUp()) continue;
        BarSound("click.wav");
        bool done = false;
        OpenExplainWindow(*icon, &done);
        // An icon that led to no explain window does not end the loop, so the remaining icons get
        // the release too.
        if (done) break;
    }
    return true;
}

void CUIQuickSlot::Draw() {
    // The order makes the layers: back controls, icons, front controls over the icons, tooltip
    // last.
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (auto& icon : m_Icons)
        if (icon && RefreshItem(*icon)) icon->DrawIcon(false);
    if (auto* number = dynamic_cast<CUIControlTextBox*>(GetControl(kNumberText))) {
        char text[16];
        // Indices start at 0 and the shown number at 1, so bar 0 reads "1". The text is set before
        // the loop below draws the control.
        std::snprintf(text, sizeof text, "%d", m_Index + 1);
        number->SetText(text);
    }
    const bool current = m_pManager && m_pManager->IsCurrentBar(this);
    // The overlay control is skipped on the current bar, which is how that bar stands out from the
    // others.
    for (int i = 0; i < GetControlCount(); ++i)
        if (i != kNotCurrentOverlay || !current) DrawControl(GetControl(i));
    DrawTooltip();
}

void CUIQuickSlot::DrawTooltip() {
    CUIWindowMgr* windows = m_pManager ? m_pManager->GetWindowMgr() : nullptr;
    // Bars are not registered with the window manager, so the hovered window is compared with
    // their manager and not with this bar.
    if (!windows || windows->GetHoveredWindow() != m_pManager) return;
    for (auto& icon : m_Icons)
        if (icon && IsMouseInRect(icon->m_X, icon->m_Y, icon->m_Width, icon->m_Height)) {
            if (CUIQuickSlotMgr::Hooks().tooltip) CUIQuickSlotMgr::Hooks().tooltip(*icon);
            return;
        }
}

void CUIQuickSlot::Show() {
    CUIBase::Show();
    int x = m_X;
    int y = m_Y;
    // The manager reads the shown-before flag to decide whether to line this bar up with another,
    // so the flag may be set only after this call. On later shows the bar keeps its place.
    if (m_pManager) m_pManager->ComputeBarPosition(*this, &x, &y);
    SetPosition(x, y);
    m_ShownBefore = 1;
}

void CUIQuickSlot::SetPosition(int x, int y) {
    // The position is fitted to the screen first, so the base class stores the corrected one.
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    CUIBase::SetPosition(x, y);
    ArrangeControls();
    // Icons copy the frames' positions, so this must follow ArrangeControls. The loop ends at the
    // shorter list, as there are no frames when the layout failed to load.
    for (size_t i = 0; i < m_Icons.size() && i < m_SlotFrames.size(); ++i)
        if (m_Icons[i] && m_SlotFrames[i])
            m_Icons[i]->SetPosition(m_SlotFrames[i]->m_X, m_SlotFrames[i]->m_Y);
}
