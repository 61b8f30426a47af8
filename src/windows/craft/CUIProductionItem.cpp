/*
 * Turns a stored production result into a bag item and new craft values, then presents the item
 * with an icon, a sound and a tooltip. StoreResult copies the reply and either applies it at once
 * or leaves it for Show; both ways lead into ApplyResult, where the flag m_HasResult lets one
 * stored reply through once. Drawing works from the type and id ApplyResult leaves behind, until
 * Hide clears them. Releasing OK closes the gauge and this window, then sends the follow-up
 * requests.
 */
#include "windows/craft/CUIProductionItem.h"

#include <algorithm>
#include <cstring>

#include "core/ByteReader.h"
#include "entity/NetEntityClass2.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CUIProductEffect.h"
#include "windows/craft/CUIProductionGage.h"
#include "windows/craft/CUIRecipeInfo.h"

CUIProductionItem::CUIProductionItem(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    m_Layout.Keep(*this);
}

CUIProductionItem::~CUIProductionItem() = default;

CUIProductionItem* CUIProductionItem::Find(CUIWindowMgr* windows) {
    return windows ? dynamic_cast<CUIProductionItem*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// A null or short reply still discards a result stored earlier, because the buffer and the flag
// are cleared before the check.
void CUIProductionItem::StoreResult(const uint8_t* body, size_t size) {
    m_Result.fill(0);
    m_HasResult = false;
    if (!body || size < kResultSize) return;
    std::memcpy(m_Result.data(), body, kResultSize);
    m_HasResult = true;
    const CUIProductionGage* gauge = CUIProductionGage::Find(m_pWindows);
    // With no run on the screen nothing would open this window: the item must not wait for it.
    if (IsVisible() || !gauge || !gauge->IsVisible()) ApplyResult();
}

void CUIProductionItem::ApplyResult() {
    if (!m_HasResult) return;
    // Cleared before any of the later returns, so a result is used up even when no item comes of
    // it.
    m_HasResult = false;
    ByteReader r(m_Result.data(), m_Result.size());
    const GR_Item record = ReadItemRecordAt(r, kItemOffset);
    // A record of type 0 ends the call here, so craft experience and level stay as they were too.
    if (record.type == 0) return;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    const HalixItemManager* items = HalixItemManager::GetInstance();
    if (!slots || !items) return;
    // An item already held under the same id is removed first, so the new record replaces it
    // instead of joining it.
    if (HalixItem* held = slots->FindItemByID2(HalixID2(record.type, record.id)))
        slots->DeleteSlotItem(held, __LINE__, kSourceName, "ProductionItem");
    HalixItem* item = items->CreateAndAddItem(record, *slots, false);
    if (!item) return;
    if (NetEntityClass2* player = CraftLocalPlayer()) {
        // Experience fills bytes 1 to 4 and level bytes 5 to 8, ending right where the item record
        // starts at offset 9.
        r.Seek(1);
        const int32_t experience = r.I32();
        const int32_t level = r.I32();
        // Must be read before SetCraftLevel overwrites the old level. Going from 3 to 4 opens the
        // effect, 4 to 4 does not.
        const bool raised = player->GetCraftLevel() < level;
        player->SetCraftExp(experience);
        player->SetCraftLevel(level, raised);
        if (raised) CUIProductEffect::Open(m_pWindows, 0);
    }
    m_ProducedType = static_cast<int32_t>(item->GetID().m_Type);
    m_Produced = item->GetID();
}

void CUIProductionItem::Show() {
    CUIBase::Show();
    ApplyResult();
    const char* sound = nullptr;
    switch (CraftPlayerType()) {
        case 5:
            sound = "success_productweapon.wav";
            break;
        case 6:
            sound = "success_productshield.wav";
            break;
        case 7:
            sound = "success_productaccessory.wav";
            break;
        case 8:
            sound = "success_productmagic.wav";
            break;
        default:
            break;
    }
    if (sound) CraftSound(sound);
}

// Also drops a result that is still waiting, so this must not run between StoreResult and the Show
// that is to apply it.
void CUIProductionItem::Hide() {
    CUIBase::Hide();
    m_ProducedType = 0;
    m_Tooltip = false;
    m_Produced = HalixID2();
    m_Result.fill(0);
    m_HasResult = false;
}

void CUIProductionItem::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (int index = 0; index < GetControlCount(); ++index) DrawControl(GetControl(index));
    CraftDrawIcon(CraftIconOf(m_ProducedType), GetControl(kIcon));
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // Looked up afresh on each draw: once the item has left the bag the tooltip stops, while the
    // icon stays because it needs only the type.
    HalixItem* item = m_Tooltip && slots && !m_Produced.IsNull() ? slots->FindItemByID2(m_Produced) : nullptr;
    if (item)
        if (HalixItemManager* items = HalixItemManager::GetInstance())
            items->ShowItemToolTip(item, 1, 1, 0, 0, -1);
}

void CUIProductionItem::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUIProductionItem::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    const CUIControlBase* icon = GetControl(kIcon);
    m_Tooltip = icon && IsMouseInRect(icon->m_X, icon->m_Y, icon->m_Width, icon->m_Height);
    return IsMouseInRect(m_X, m_Y, m_Width, m_Height);
}

// The title bar takes the grab, the buttons their press.
bool CUIProductionItem::OnLButtonDown() {
    PressFirstControl(kTitle, m_DragX, m_DragY);
    return false;
}

bool CUIProductionItem::OnLButtonUp() {
    int taken = -1;
    for (int index = 0; index < GetControlCount() && taken < 0; ++index)
        if (CUIControlBase* control = GetControl(index); control && control->OnLButtonUp()) taken = index;
    if (taken < 0) return false;
    if (taken == kOk && m_pWindows && m_pWindows->FindWindowById(CUIProductionGage::kWindowId)) {
        m_pWindows->CloseWindowById(CUIProductionGage::kWindowId);
        m_pWindows->CloseWindowById(kWindowId);
        CraftSend(kCraftServerTimeRequest, nullptr);
        // The recipe id comes from the recipe window; without that window only the server time is
        // requested.
        if (const CUIRecipeInfo* info = CUIRecipeInfo::Find(m_pWindows)) {
            const int32_t recipe = info->GetRecipe();
            CraftSend(kCraftRecipeInfoRequest, &recipe);
        }
    }
    return true;
}

void CUIProductionItem::KeepPositionOnResize() {
    CraftKeepPosition(*this);
}

void CUIProductionItem::ResetToLayoutPosition() {
    m_Layout.Restore(*this);
}
