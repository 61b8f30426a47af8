/*
 * Shows one recipe with its product, materials, owned counts and cooldown, and sends the request
 * to produce it. Show calls LoadRecipe, which copies the recipe record into the product and
 * material entries and also sets up the gauge window. Draw then refreshes the owned counts and
 * derives from them how often the recipe can be made. In a material entry m_Value1 is the amount
 * needed and m_Value2 the amount owned. ConsumeMaterials takes one run's materials out of the
 * local bag, and Update asks for the window to close when the NPC is out of range.
 */
#include "windows/craft/CUIRecipeInfo.h"

#include <algorithm>
#include <cinttypes>
#include <vector>

#include "core/ByteReader.h"
#include "item/CraftSystemMgr.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "platform/win32/Time.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CUIProductionGage.h"
#include "windows/craft/CUIRecipeSortList.h"
#include "windows/hud/CUIWatch.h"

CUIRecipeInfo::CUIRecipeInfo(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    m_Layout.Keep(*this);
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScroll))) bar->SetRange(0, 10, 5, 0);
    m_pMakeButton = GetControl(kMake);
}

CUIRecipeInfo::~CUIRecipeInfo() = default;

CUIRecipeInfo* CUIRecipeInfo::Find(CUIWindowMgr* windows) {
    return windows ? dynamic_cast<CUIRecipeInfo*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// Visibility matters beyond drawing: Update checks the distance to the NPC only while this button
// is visible, so hiding it also keeps the window open when the player walks off.
void CUIRecipeInfo::SetMakeButtonEnabled(bool enabled) {
    if (!m_pMakeButton) return;
    m_pMakeButton->SetVisible(enabled);
    m_pMakeButton->SetEnable(enabled);
}

void CUIRecipeInfo::SetCooldownStart(const uint8_t* reply, size_t size) {
    // The start time occupies bytes 5 to 8, hence the minimum of 9 bytes; a shorter reply leaves
    // the old start in place.
    if (!reply || size < 9) return;
    ByteReader r(reply, size);
    r.Seek(5);
    m_CooldownStart = r.I32();
}

int CUIRecipeInfo::ScrollPosition() const {
    const auto* bar = dynamic_cast<const CUIControlScrollBar*>(GetControl(kScroll));
    return bar ? bar->m_Position : 0;
}

void CUIRecipeInfo::LoadRecipe() {
    m_Product.Clear();
    for (CraftListEntry& material : m_Materials) material.Clear();
    const CraftSystemMgr* craft = CraftSystemMgr::GetInstance();
    const ItemRecipeInfoRecord* info = craft ? craft->FindRecipeInfo(m_Recipe) : nullptr;
    if (!info) return;
    m_Product.m_Id = info->m_ProductType;
    m_Product.m_Value1 = info->m_ProcessValue1;
    m_Product.m_Icon = CraftIconOf(info->m_ProductType);
    if (const CItemScript* script = CraftItemScript(info->m_ProductType)) m_Product.m_Name = script->m_Name;
    m_StepCount = info->m_ProcessValue2;
    m_TargetPoints = info->m_GaugeLength;
    m_ActionItemCount = info->m_GaugeValue;
    m_Cooldown = info->m_RecipeValue;
    int count = 0;
    for (const RecipeMaterial& need : info->m_Materials) {
        // Empty slots are skipped and the rest packed together, so needs of A, none, B fill
        // entries 0 and 1 and give the scroll bar a count of 2.
        if (need.m_ItemType == 0) continue;
        CraftListEntry& entry = m_Materials[static_cast<size_t>(count++)];
        entry.m_Id = need.m_ItemType;
        entry.m_Value1 = need.m_Count;
        entry.m_Icon = CraftIconOf(need.m_ItemType);
        if (const CItemScript* script = CraftItemScript(need.m_ItemType)) entry.m_Name = script->m_Name;
    }
    if (CUIProductionGage* gauge = CUIProductionGage::Find(m_pWindows)) gauge->SetupRecipe(m_Recipe);
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kScroll))) bar->SetRange(0, count, 5, 0);
}

void CUIRecipeInfo::Show() {
    // Has to come first, since the socket count below is looked up from the product id it fills
    // in.
    LoadRecipe();
    const HalixItemManager* items = HalixItemManager::GetInstance();
    if (m_Product.m_Id > 0 && items)
        if (const CItemScript* script = CraftItemScript(m_Product.m_Id))
            m_SocketCount =
                items->GetSocketCountOfType(script->Kind(), static_cast<uint32_t>(m_Product.m_Id));
    CUIBase::Show();
}

void CUIRecipeInfo::Hide() {
    // The next opening then starts with a usable button, whatever state this one ended in.
    SetMakeButtonEnabled(true);
    CUIBase::Hide();
    m_MaxCount = 9999;
    m_SocketCount = 0;
}

void CUIRecipeInfo::UpdateOwnedCounts() {
    const CraftSystemMgr* craft = CraftSystemMgr::GetInstance();
    if (!craft || !craft->FindRecipeInfo(m_Recipe)) return;
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    for (CraftListEntry& material : m_Materials)
        material.m_Value2 =
            slots && material.m_Id != 0 ? slots->CountItemsOfType(static_cast<uint32_t>(material.m_Id)) : 0;
}

// Takes the smallest owned/needed quotient, rounded down: 7 owned at 3 each allows 2, 4 owned at 1
// each allows 4, so the result is 2. It relies on UpdateOwnedCounts having run before. Entries
// needing 0 are skipped, which also avoids a division by zero, and with no materials the limit
// stays 9999.
void CUIRecipeInfo::ComputeMaxCount() {
    m_MaxCount = 9999;
    for (const CraftListEntry& material : m_Materials)
        if (material.m_Id > 0 && material.m_Value1 > 0)
            m_MaxCount = std::min(m_MaxCount, material.m_Value2 / material.m_Value1);
}

void CUIRecipeInfo::ConsumeMaterials() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return;
    for (const CraftListEntry& material : m_Materials) {
        if (material.m_Id == 0 || material.m_Value1 <= 0) continue;
        // The server takes its stacks in this order and knows nothing of another window's in-use mark.
        int32_t remaining = material.m_Value1;
        // Uses up whole stacks until the last one covers the rest. With 5 needed and stacks of 3
        // and 4, the first is deleted and the second drops to 2. A stack that matches the rest
        // exactly is deleted, not left at 0. If the stacks run out early, what was taken stays
        // taken.
        while (remaining > 0) {
            HalixItem* item = slots->FindItemByType(static_cast<uint32_t>(material.m_Id));
            if (!item) break;
            const int32_t stack = item->GetCurStack();
            if (stack > remaining) {
                item->SetCurStack(stack - remaining, "Product Use");
                break;
            }
            slots->DeleteSlotItem(item, __LINE__, kSourceName, "Product Use");
            remaining -= stack;
        }
    }
}

bool CUIRecipeInfo::OnLButtonDown() {
    if (PressFirstControl(kTitleBar, m_DragX, m_DragY) < 0) return false;
    return false;
}

bool CUIRecipeInfo::OnLButtonUp() {
    int taken = -1;
    for (int index = 0; index < GetControlCount() && taken < 0; ++index)
        if (CUIControlBase* control = GetControl(index); control && control->OnLButtonUp()) taken = index;
    if (taken < 0) return false;
    CraftSound("click.wav");
    if (taken == kClose) {
        if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
    } else if (taken == kMake) {
        const uint32_t now = win32::timeGetTime();
        // Swallows repeated clicks while a request is pending and the wait has not passed. The
        // unsigned subtraction stays right when the millisecond clock wraps: sent at 0xFFFFFFF0
        // and now 0x10 gives 32.
        if (m_MakePending && now - m_MakeSentAt < kMakeWaitMs) return true;
        const int32_t recipe = m_Recipe;
        // Keeps the outcome of the send, so a failed one does not block the next click.
        m_MakePending = CraftSend(kCraftProductionRequest, &recipe);
        m_MakeSentAt = now;
    } else if (taken == kBack && m_pWindows) {
        m_pWindows->CloseWindowById(kWindowId);
        m_pWindows->OpenWindowById(CUIRecipeSortList::kWindowId, 0);
    }
    return true;
}

bool CUIRecipeInfo::OnLButtonDblClk() {
    bool taken = false;
    // Unlike the button release, this does not stop at the first taker; each control gets the
    // double click.
    for (int index = 0; index < GetControlCount(); ++index)
        if (CUIControlBase* control = GetControl(index); control && control->OnLButtonDblClk()) taken = true;
    return taken;
}

void CUIRecipeInfo::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUIRecipeInfo::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitleBar), m_DragX, m_DragY);
    m_HoveredType = 0;
    const int hovered = CraftHoveredControl(*this);
    if (hovered < 0) return IsMouseOver();
    if (hovered == kProductIcon) m_HoveredType = m_Product.m_Id;
    if (hovered >= kFirstIcon && hovered < kFirstIcon + kVisibleRows) {
        // Converts the visible row to a material entry: scrolled by 3, the second icon stands for
        // entry 4.
        const int index = ScrollPosition() + hovered - kFirstIcon;
        if (index >= 0 && index < kMaterials) m_HoveredType = m_Materials[static_cast<size_t>(index)].m_Id;
    }
    return true;
}

void CUIRecipeInfo::Update(float elapsedSeconds) {
    CUIBase::Update(elapsedSeconds);
    if (m_pMakeButton && m_pMakeButton->m_Visible && IsVisible() && !CraftNpcInRange(m_Npc) && m_pWindows)
        m_pWindows->RequestCloseWindow(kWindowId);
}

void CUIRecipeInfo::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    CraftDrawIcon(m_Product.m_Icon, GetControl(kProductIcon));
    // Counts first, then the limit, because ComputeMaxCount divides the counts refreshed here.
    UpdateOwnedCounts();
    ComputeMaxCount();
    const int top = ScrollPosition();
    for (int r = 0; r < kVisibleRows; ++r) {
        const int index = top + r;
        if (index < 0 || index >= kMaterials) continue;
        const CraftListEntry& material = m_Materials[static_cast<size_t>(index)];
        CraftDrawIcon(material.m_Icon, GetControl(kFirstIcon + r));
        if (material.m_Id == 0) {
            // Blanks the texts an earlier scroll position or recipe may have left in this row.
            CraftSetText(*this, kFirstOwned + r, "");
            CraftSetText(*this, kFirstNeeded + r, "");
            continue;
        }
        CraftSetText(*this, kFirstOwned + r, CraftFormat("%d", material.m_Value2),
                     material.m_Value1 > material.m_Value2 ? kShortColour : kEnoughColour);
        CraftSetText(*this, kFirstNeeded + r, CraftFormat("%d", material.m_Value1));
    }
    if (m_pWindows && m_pWindows->FindWindowById(kWatchWindowId)) {
        const auto* watch = dynamic_cast<const CUIWatch*>(m_pWindows->FindWindowById(kWatchWindowId));
        const int64_t now = watch ? watch->GetTime() : 0;
        // Seconds left, held at 0 once over: start 1000, cooldown 60 and now 1045 leave 15.
        const int64_t remaining = std::max<int64_t>(0, m_CooldownStart + m_Cooldown - now);
        CraftSetText(*this, kCooldown, CraftFormat("%" PRId64 " %s", remaining, GameText(kSecondsText)));
    }
    CraftSetText(*this, kProductName, m_Product.m_Name);
    CraftSetText(*this, kTarget, CraftFormat("%d CP", m_TargetPoints));
    CraftSetText(*this, kSockets, CraftFormat("%d %s", m_SocketCount, GameText(kSocketText)));
    // Each step lasts 3 seconds, the gauge's kStepMs, so 20 steps show 60. The count is widened
    // before multiplying so that a large one cannot overflow.
    CraftSetText(*this, kTime,
                 CraftFormat("%lld %s", static_cast<long long>(m_StepCount) * 3, GameText(kSecondsText)));
    CraftSetText(*this, kActionItems, CraftFormat("%d", m_ActionItemCount));
    CraftSetText(*this, kMaxCount, CraftFormat("%d", m_MaxCount));
    if (m_HoveredType > 0)
        if (HalixItemManager* items = HalixItemManager::GetInstance())
            items->ShowItemTypeToolTip(static_cast<uint32_t>(m_HoveredType), 1, 0, 0, nullptr, nullptr, 0, 0);
    // Comes last so that the texts set above appear in this same frame.
    for (int index = 0; index < GetControlCount(); ++index) DrawControl(GetControl(index));
}

void CUIRecipeInfo::KeepPositionOnResize() {
    CraftKeepPosition(*this);
}

void CUIRecipeInfo::ResetToLayoutPosition() {
    m_Layout.Restore(*this);
}
