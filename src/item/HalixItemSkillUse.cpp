// The item questions of the skill use checks.
#include <algorithm>
#include <cstdint>
#include <mutex>

#include "item/HalixItemSlotManager.h"
#include "tables/CItemScript.h"

int32_t HalixItemSlotManager::CountItemsOfKind(int32_t kind) const {
    // The mutex is recursive, so a getter called in the loop could take it again on this thread
    // without blocking.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    int32_t total = 0;
    for (int inven = kMainBag; inven < GetInventoryCount(); ++inven) {
        const int slots = GetSlotCount(inven);
        for (int slot = 0; slot < slots; ++slot) {
            const HalixItem* item = GetItem(inven, slot);
            if (!item || item->GetAttribute(kItemAttrKind) != kind) continue;
            // A single item may carry no stack count; it is still one item.
            const int32_t stack = item->GetAttribute(kItemAttrStack);
            // An addition that would bring the total to INT32_MAX or beyond is skipped, so the sum
            // cannot overflow. The limit is computed by subtraction for the same reason.
            if (total < INT32_MAX - std::max(stack, 1)) total += std::max(stack, 1);
        }
    }
    return total;
}

bool HalixItemSlotManager::IsUseRequestPending() const {
    // This flag is separate from m_RequestPending; IsRequestPending neither reads it nor lets it
    // time out.
    return m_UseRequestPending != 0;
}

namespace {

constexpr int32_t kSlotSkillReinforceKind = 52;
constexpr int32_t kSlotSkillReturnKind = 131;
constexpr int32_t kSlotReinforceStepAttr = 88;

}  // namespace

int32_t HalixItemSlotManager::CheckSkillReinforceItem(int32_t skillStep, int32_t inven, int32_t slot) {
    if (!CheckTryAllowed()) return 0;
    HalixItem* item = GetItem(inven, slot);
    if (!item || item->IsInUse()) return 0;
    if (item->GetAttribute(kItemAttrKind) != kSlotSkillReinforceKind) return kSkillItemWrongKind;
    // The stone's value names the step it raises from: 0 the first, 2 the second; any other fits none.
    const int32_t value = item->GetAttribute(kSlotReinforceStepAttr);
    if (value != 0 && value != 2) return 0;
    const int32_t step = value == 2 ? 2 : 1;
    // Value 0 gives step 1 and needs skillStep 0; value 2 gives step 2 and needs skillStep 1.
    if (skillStep != step - 1) return 0;
    // ResetDragState also clears the pending flag, so MarkRequestPending has to come last. Nothing
    // is sent here; the stone stays in use until the request finishes or times out.
    ResetDragState();
    m_DragItemID = item->GetID();
    m_DragInven = inven;
    m_DragSlot = slot;
    item->SetInUse(true);
    MarkRequestPending();
    return step;
}

int32_t HalixItemSlotManager::CheckSkillReturnItem(int32_t inven, int32_t slot,
                                                   const std::function<bool()>& canReturn) {
    if (!CheckTryAllowed()) return 0;
    HalixItem* item = GetItem(inven, slot);
    if (!item || item->IsInUse()) return 0;
    if (item->GetAttribute(kItemAttrKind) != kSlotSkillReturnKind) return kSkillItemWrongKind;
    // Asked last, once the item itself fits. An empty function counts as a refusal, since calling
    // one would throw.
    if (!canReturn || !canReturn()) return 0;
    ResetDragState();
    m_DragItemID = item->GetID();
    m_DragInven = inven;
    m_DragSlot = slot;
    item->SetInUse(true);
    MarkRequestPending();
    return 1;
}
