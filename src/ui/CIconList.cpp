/*
 * Owns a set of icons lying outside the windows and handles their picking, dragging, clicking and
 * drawing. Selection, pick and drag source are kept as handles, where 0 means none, so a deleted
 * icon is simply not found again. PickIcon records the grab, DragPicked moves the icon with the
 * mouse, and RestorePicked puts it back where the drag began. The mouse handler shares the held
 * icon, so deletions are reported to it.
 */
#include "ui/CIconList.h"

#include "ui/CIconBase.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"

namespace {

// Icons that stay below the minimap (window 12).
constexpr int32_t kIconBelowMiniMapA = 48;
constexpr int32_t kIconBelowMiniMapB = 27;

// Without an input device the mouse counts as being at (0, 0).
void IconListMouse(int& x, int& y) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    x = input ? input->GetMouseX() : 0;
    y = input ? input->GetMouseY() : 0;
}

void IconListTakeMouse() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
}

}  // namespace

CIconList::~CIconList() {
    while (!m_Icons.empty()) Delete(m_Icons.begin());
}

// The returned vector is a snapshot of plain pointers; the list still owns the icons, and removing
// one leaves its pointer here dangling.
std::vector<CIconBase*> CIconList::GetIcons() const {
    std::vector<CIconBase*> icons;
    for (const Slot& slot : m_Icons) icons.push_back(slot.icon);
    return icons;
}

CIconBase* CIconList::Find(uint64_t handle) const {
    if (!handle) return nullptr;
    for (const Slot& slot : m_Icons)
        if (slot.handle == handle) return slot.icon;
    return nullptr;
}

uint64_t CIconList::HandleOf(const CIconBase* icon) const {
    for (const Slot& slot : m_Icons)
        if (slot.icon == icon) return slot.handle;
    return 0;
}

void CIconList::Delete(std::list<Slot>::iterator it) {
    CIconBase* icon = it->icon;
    // Unlinked before the delete, so no lookup can meet a dying icon. The iterator is invalid from
    // here on, so callers must leave their loop.
    m_Icons.erase(it);
    // The mouse may still hold it as a list icon.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->ForgetIcon(icon);
    delete icon;
}

// Takes ownership. Null and icons already listed are ignored, since a second slot would delete the
// same icon twice.
void CIconList::AddIcon(CIconBase* icon) {
    if (!icon || HandleOf(icon)) return;
    icon->m_pOwner = this;
    m_Icons.push_back({m_NextHandle++, icon});
}

void CIconList::RemoveIcon(CIconBase* icon) {
    for (auto it = m_Icons.begin(); it != m_Icons.end(); ++it)
        if (it->icon == icon) {
            Delete(it);
            break;
        }
    // Selection and pick are dropped whichever icon was removed, but a drag source that still
    // exists is kept for RestorePicked.
    m_Selected = 0;
    m_Picked = 0;
    if (!Find(m_DragSource)) m_DragSource = 0;
}

// Removes the first icon with this id; without a match the selection and pick stay as they are.
void CIconList::RemoveIconById(int32_t id) {
    for (auto it = m_Icons.begin(); it != m_Icons.end(); ++it)
        if (it->icon->GetIconId() == id) {
            Delete(it);
            m_Selected = 0;
            m_Picked = 0;
            if (!Find(m_DragSource)) m_DragSource = 0;
            return;
        }
}

bool CIconList::HasIcon(int32_t id) const {
    for (const Slot& slot : m_Icons)
        if (slot.icon->GetIconId() == id) return true;
    return false;
}

void CIconList::SetBlink(int32_t id, bool on) {
    for (const Slot& slot : m_Icons)
        if (slot.icon->GetIconId() == id) {
            slot.icon->m_Blink = on ? 1 : 0;
            return;
        }
}

// The first icon in list order that accepts the press wins, so among overlapping ones the earlier
// added is picked.
bool CIconList::PickIcon() {
    for (const Slot& slot : m_Icons) {
        if (!slot.icon->OnLButtonDown()) continue;
        IconListTakeMouse();
        m_Picked = slot.handle;
        m_DragSource = slot.handle;
        m_DragStartX = slot.icon->m_X;
        m_DragStartY = slot.icon->m_Y;
        int mx, my;
        IconListMouse(mx, my);
        // Keeping the offset stops the icon jumping to the cursor: grabbed at mouse 110 with its
        // left edge at 100, it moves to 140 when the mouse is at 150.
        m_GrabX = mx - slot.icon->m_X;
        m_GrabY = my - slot.icon->m_Y;
        return true;
    }
    return false;
}

bool CIconList::DragPicked() {
    int mx, my;
    IconListMouse(mx, my);
    for (const Slot& slot : m_Icons) {
        const int32_t id = slot.icon->GetIconId();
        // These two get no hover call and do not trigger the move below, because DrawAll sets
        // their place.
        if (id == kIconBelowMiniMapA || id == kIconBelowMiniMapB) continue;
        // Repeated for each remaining icon, but the mouse was read once, so further passes set the
        // same position.
        if (CIconBase* picked = Find(m_Picked)) {
            picked->SetPosition(mx - m_GrabX, my - m_GrabY);
            if (CMouseHandler* mouse = CMouseHandler::GetInstance())
                if (mouse->GetHeldListIcon() != picked) mouse->SetHeldListIcon(picked);
            if (CIconBase::Hooks().setCursorImage)
                CIconBase::Hooks().setCursorImage(picked->GetNormalImage());
        }
        slot.icon->OnMouseHover();
    }
    return false;
}

// Offers the release to the list's icons first. If none takes it, an icon held by the mouse is
// dropped here as a new window shortcut.
bool CIconList::HandleClick() {
    for (const Slot& slot : m_Icons) {
        const uint64_t handle = slot.handle;
        if (!slot.icon->OnLButtonUp()) continue;
        // Use may have removed icons, this one too: only the handle is read from here on.
        IconListTakeMouse();
        // A second click on the selected icon clears the selection. The lookup that follows clears
        // it as well when Use deleted the icon, whose handle was just stored.
        m_Selected = m_Selected == handle ? 0 : handle;
        if (!Find(m_Selected)) m_Selected = 0;
        return true;
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    CIconBase* held = mouse ? mouse->GetHeldIcon() : nullptr;
    if (!held) return false;
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    // A release over a window ends the hold without creating an icon here.
    if (windows && windows->GetWindowUnderMouse()) {
        mouse->ResetHeld();
        return false;
    }
    auto* source = dynamic_cast<CUIIcon*>(held);
    // The new icon shares the source's record pointer when that is a window shortcut; otherwise it
    // gets null.
    auto* icon = new CUIIcon(this, held->m_X, held->m_Y, held->m_Width, held->m_Height, held->m_KeyWord1,
                             held->m_KeyWord2, source ? source->m_pData : nullptr);
    AddIcon(icon);
    int mx, my;
    IconListMouse(mx, my);
    icon->SetPosition(mx, my);
    icon->SetImages(held->GetNormalImage(), held->GetPressedImage());
    // Comes after the last read of the held icon, whose size, keys and images were copied above.
    mouse->ResetHeld();
    if (CIconBase::Hooks().setCursorKind) CIconBase::Hooks().setCursorKind(1);
    return false;
}

bool CIconList::HandleDoubleClick() {
    for (const Slot& slot : m_Icons)
        if (slot.icon->OnLButtonDblClk()) {
            // Use may change the list, so the loop is left at once instead of stepping on.
            slot.icon->Use();
            return true;
        }
    return false;
}

bool CIconList::HandleRightDoubleClick() {
    for (const Slot& slot : m_Icons)
        if (slot.icon->OnRButtonDblClk()) return true;
    return false;
}

// Does nothing to an icon deleted meanwhile, and clearing the source makes a second call harmless
// to positions.
void CIconList::RestorePicked() {
    if (CIconBase* source = Find(m_DragSource)) source->SetPosition(m_DragStartX, m_DragStartY);
    m_DragSource = 0;
}

void CIconList::DrawAll() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    const CIconBase* heldListIcon = mouse ? mouse->GetHeldListIcon() : nullptr;
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    const CUIBase* miniMap = windows ? windows->FindWindowById(12) : nullptr;
    int mx, my;
    IconListMouse(mx, my);
    for (const Slot& slot : m_Icons) {
        CIconBase* icon = slot.icon;
        // The held icon is left out because DragPicked passed its picture to the cursor hook.
        if (icon == heldListIcon) continue;
        const int32_t id = icon->GetIconId();
        if (id == kIconBelowMiniMapA || id == kIconBelowMiniMapB) {
            // Anchored to the minimap on each draw, so they follow it. With the map at (800, 0)
            // sized 200 by 200 they stand at (968, 232) and (968, 265); without it, at (0, 32) and
            // (0, 65).
            const int below = id == kIconBelowMiniMapA ? 32 : 65;
            if (miniMap)
                icon->SetPosition(miniMap->m_X + miniMap->m_Width - 32,
                                  miniMap->m_Y + miniMap->m_Height + below);
            else
                icon->SetPosition(0, below);
        }
        // Tested after the placement above, so hover uses the position being drawn.
        icon->DrawIcon(IsPointInRect(mx, my, icon->m_X, icon->m_Y, icon->m_Width, icon->m_Height));
    }
}
