#include "windows/craft/CCompositionPotion.h"

#include <algorithm>
#include <iterator>

#include "item/HalixItem.h"
#include "item/HalixItemBase.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CItemCombinationTable.h"
#include "tables/CItemScript.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CCompositionWindowMgr.h"

namespace {

// Tab control 2, 3, 4: the potion kind of its products and the extra slot's attribute.
constexpr int32_t kPotionKinds[3] = {24, 25, 27};
constexpr int32_t kPotionExtraAttributes[3] = {21, 22, 89};

}  // namespace

CCompositionPotion::CCompositionPotion(CCompositionWindowMgr* owner)
    : CCompositionMaterialBase(owner, kType, kSlots, CompositionReply::PotionList) {
    if (!LoadCountedLayout(*this, kLayout, kControlCount)) return;
    if (CUIControlScrollBar* bar = ScrollBar(); bar && RecipeCount() > 0)
        bar->SetRange(0, RecipeCount(), 5, 0);
}

CCompositionPotion::~CCompositionPotion() {
    ResetComposition();
}

int32_t CCompositionPotion::GetResultKind() const {
    return m_Tab >= kFirstTab && m_Tab <= kLastTab ? kPotionKinds[m_Tab - kFirstTab] : 0;
}

int32_t CCompositionPotion::GetExtraAttribute() const {
    return m_Tab >= kFirstTab && m_Tab <= kLastTab ? kPotionExtraAttributes[m_Tab - kFirstTab] : 0;
}

namespace {

const std::list<const ItemCombinationEntry*>* PotionRecipes(const CCompositionWindowMgr* owner,
                                                            int32_t kind) {
    const CItemCombinationTable* table = owner ? owner->GetCombinationTable() : nullptr;
    if (!table) return nullptr;
    const auto it = table->m_Grade3ByKind.find(kind);
    return it == table->m_Grade3ByKind.end() ? nullptr : &it->second;
}

}  // namespace

int CCompositionPotion::RecipeCount() const {
    const auto* list = PotionRecipes(m_pOwner, GetResultKind());
    return list ? static_cast<int>(list->size()) : 0;
}

const ItemCombinationEntry* CCompositionPotion::GetRecipe(int index) const {
    const auto* list = PotionRecipes(m_pOwner, GetResultKind());
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return *std::next(list->begin(), index);
}

CUIControlScrollBar* CCompositionPotion::ScrollBar() const {
    return dynamic_cast<CUIControlScrollBar*>(GetControl(kScroll));
}

int CCompositionPotion::ScrollPosition() const {
    const CUIControlScrollBar* bar = ScrollBar();
    return bar ? bar->m_Position : 0;
}

bool CCompositionPotion::HasAnyMaterial() const {
    for (int slot = 0; slot < kSlots; ++slot)
        if (GetMaterial(slot)) return true;
    return false;
}

bool CCompositionPotion::CheckMaterial(int column, int row, HalixItem* item) {
    if (!item || row < 0) return false;
    const int32_t fullStack = item->GetAttribute(kItemAttrMaxStack);
    if (item->GetAttribute(kItemAttrStack) != fullStack) {
        if (m_pOwner) m_pOwner->PrintResultText(12, fullStack);
        return false;
    }
    // Only ten rows have slots: a recipe past them takes nothing.
    if (row >= kRows) return false;
    const int slot = column == 2 ? kPairSlots + row : 2 * row + column;
    if (GetMaterial(slot)) return false;
    if (!PotionRecipes(m_pOwner, GetResultKind())) {
        if (m_pOwner) m_pOwner->PrintResultText(13, 0);
        return false;
    }
    const ItemCombinationEntry* recipe = GetRecipe(row);
    if (!recipe) return false;
    const auto type = static_cast<int32_t>(item->GetID().m_Type);
    if (column == 0 || column == 1) {
        if (type == (column == 0 ? recipe->m_ItemType2 : recipe->m_ItemType3)) return true;
        if (m_pOwner) m_pOwner->PrintResultText(13, 0);
        return false;
    }
    if (!Feature(114)) return false;
    if (item->GetAttribute(kItemAttrKind) != kExtraKind || item->GetAttribute(GetExtraAttribute()) == 0) {
        if (m_pOwner) m_pOwner->PrintResultText(13, 0);
        return false;
    }
    for (int s = 0; s < kSlots; ++s) {
        if (!GetMaterial(s)) continue;
        if ((s < kPairSlots ? s / 2 : s - kPairSlots) != row) {
            ChatText(2309, 12);
            return false;
        }
    }
    return true;
}

bool CCompositionPotion::PutMaterial(int control, HalixItem* item) {
    int column = -1;
    int visible = -1;
    if (control >= 5 && control < 5 + 3 * kVisibleRows && (control - 5) % 3 != 2) {
        column = (control - 5) % 3;
        visible = (control - 5) / 3;
    } else if (control >= kFirstExtra && control < kFirstExtra + kVisibleRows) {
        column = 2;
        visible = control - kFirstExtra;
    }
    if (column < 0 || !item) return false;
    const int row = ScrollPosition() + visible;
    if (!CheckMaterial(column, row, item) || item->IsInUse()) return false;
    HoldMaterial(column == 2 ? kPairSlots + row : 2 * row + column, item, false);
    return true;
}

void CCompositionPotion::ClearHover() {
    m_pHoveredRecipe = nullptr;
    m_HoveredColumn = 0;
    m_HoveredProduct = 0;
}

bool CCompositionPotion::ExceedsOptionLimit() {
    for (int row = 0; row < RecipeCount() && row < kRows; ++row) {
        HalixItem* a = GetMaterial(2 * row);
        HalixItem* b = GetMaterial(2 * row + 1);
        if (a && b && HalixItemManager::CountOptions(a) + HalixItemManager::CountOptions(b) > m_OptionLimit)
            return true;
    }
    return false;
}

bool CCompositionPotion::ReadyToStart() {
    if (!PotionRecipes(m_pOwner, GetResultKind())) {
        ResetComposition();
        return false;
    }
    for (int row = 0; row < kRows; ++row) {
        if ((GetMaterial(2 * row) != nullptr) != (GetMaterial(2 * row + 1) != nullptr)) {
            ResetComposition();
            return false;
        }
    }
    return true;
}

bool CCompositionPotion::RequestComposition() {
    HalixItemSlotManager* slots = LocalSlots();
    if (!slots || m_RequestPending || !m_pOwner) return false;
    if (slots->IsRequestPending()) {
        ResetComposition();
        return false;
    }
    PotionCompositionRequest request;
    request.m_NpcId = m_pOwner->GetNpc().m_ID;
    for (int row = 0; row < kRows; ++row) {
        HalixItem* a = GetMaterial(2 * row);
        HalixItem* b = GetMaterial(2 * row + 1);
        const ItemCombinationEntry* recipe = GetRecipe(row);
        if (!a || !b || !recipe) continue;
        PotionOrder& order = request.m_Orders[request.m_Count++];
        order.m_Product = static_cast<uint32_t>(recipe->m_ItemType);
        order.m_Materials[0] = CompositionMaterialRef::Of(a);
        order.m_Materials[1] = CompositionMaterialRef::Of(b);
    }
    return SendRequest(*slots, Feature(117) ? kRequestIdEx : kRequestId, &request, sizeof request, kBusyCode);
}

bool CCompositionPotion::TakesReply(CompositionReply kind) const {
    return m_RequestPending &&
           (kind == CompositionReply::PotionList || kind == CompositionReply::PotionListEx ||
            kind == CompositionReply::PotionItem);
}

bool CCompositionPotion::Succeeded(const CompositionResult& result) const {
    return result.kind == CompositionReply::PotionItem ? result.Code() == 0 : result.Succeeded();
}

void CCompositionPotion::ApplyCompositionResult() {
    HalixItemSlotManager* slots = LocalSlots();
    if (!slots) return;
    // Every placed item is used up, the extra slots with the pairs, though the request names only the pairs.
    for (int slot = 0; slot < kSlots; ++slot) UseUpMaterial(*slots, slot);
    if (Succeeded(m_Result)) {
        // The count byte of a list reply, bounded by its ten records; a single reply carries one item.
        const int count = m_Result.kind == CompositionReply::PotionItem
                              ? 1
                              : std::min<int>(m_Result.bytes[2], LayoutOf(m_Result.kind).records);
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        for (int i = 0; i < count; ++i) {
            const GR_Item record = m_Result.Item(i);
            if (record.type == 0 && record.id == 0) continue;
            AnnounceProduct(catalogue ? catalogue->CreateAndAddItem(record, *slots, true) : nullptr);
        }
    } else {
        const bool kept = m_Result.kind == CompositionReply::PotionListEx && m_Result.bytes[3] != 0;
        AnnounceFailure(kept ? 612 : 601);
    }
    ResetComposition();
}

void CCompositionPotion::SelectTab(int control) {
    Sound("click.wav");
    m_Tab = control;
    if (!PotionRecipes(m_pOwner, GetResultKind())) return;
    if (CUIControlScrollBar* bar = ScrollBar()) bar->SetRange(0, RecipeCount(), 5, 0);
    ResetComposition();
}

void CCompositionPotion::HandleClick(int control) {
    if (control == kClose || control == kCloseB) {
        CloseByButton(false);
    } else if (control >= kFirstTab && control <= kLastTab) {
        SelectTab(control);
    } else if (control == kCompose) {
        Sound("click.wav");
        if (m_RequestPending || !HasAnyMaterial()) return;
        ConfirmOrStart();
    } else if ((control >= 5 && control < 20 && (control - 5) % 3 != 2) ||
               (control >= kFirstExtra && control < kFirstExtra + kVisibleRows)) {
        RemoveMaterial();
    }
}

bool CCompositionPotion::TrackHover(const InputDeviceClass* input) {
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    if (!input) return true;
    const int p = ScrollPosition();
    for (int i = 0; i < GetControlCount(); ++i) {
        const CUIControlBase* control = GetControl(i);
        if (!control || !control->HitTest(input->GetMouseX(), input->GetMouseY())) continue;
        if (i >= 5 && i < 20) {
            const int k = (i - 5) / 3;
            const int column = (i - 5) % 3;
            m_pHoveredRecipe = GetRecipe(p + k);
            if (column == 2) {
                m_HoveredProduct = 1;
            } else if (p + k < kRows) {
                m_HoveredColumn = static_cast<uint8_t>(column);
                m_HoveredSlot = 2 * (p + k) + column;
            }
        } else if (i >= kFirstExtra && i < kFirstExtra + kVisibleRows && p + i - kFirstExtra < kRows) {
            m_HoveredSlot = kPairSlots + p + i - kFirstExtra;
        }
        break;
    }
    return true;
}

bool CCompositionPotion::OnMouseWheel(int delta) {
    CUIControlScrollBar* bar = ScrollBar();
    return bar && bar->OnMouseWheel(delta);
}

void CCompositionPotion::Draw() {
    if (!DrawBack()) return;
    if (!PotionRecipes(m_pOwner, GetResultKind())) return;
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    UI2DBatcher& batcher = GetUI2DBatcher();
    auto icon = [&](uint32_t type, int control) {
        const CUIControlBase* at = GetControl(control);
        if (!catalogue || !at) return;
        if (HalixTexture* texture = batcher.GetTexture(catalogue->GetIconHandleByID(type)))
            batcher.DrawTexture(texture, at->m_X, at->m_Y, 2);
    };
    const int p = ScrollPosition();
    for (int k = 0; k < kVisibleRows; ++k) {
        const ItemCombinationEntry* recipe = GetRecipe(p + k);
        if (!recipe) break;
        if (p + k < kRows) {
            if (GetMaterial(2 * (p + k)))
                icon(static_cast<uint32_t>(recipe->m_ItemType2), MaterialControl(k, 0));
            if (GetMaterial(2 * (p + k) + 1))
                icon(static_cast<uint32_t>(recipe->m_ItemType3), MaterialControl(k, 1));
            if (const HalixItem* extra = GetMaterial(kPairSlots + p + k))
                icon(extra->GetID().m_Type, ExtraControl(k));
        }
        icon(static_cast<uint32_t>(recipe->m_ItemType), MaterialControl(k, 2));
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (i == m_Tab && control) DrawTextureById(control->GetChildImageId(2), control->m_X, control->m_Y);
        DrawControl(control);
    }
    if (catalogue && m_pHoveredRecipe) {
        if (m_HoveredProduct) {
            catalogue->ShowItemTypeToolTip(static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType), 1,
                                           static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType2),
                                           static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType3), nullptr,
                                           nullptr, 0, 0.0);
        } else if (HalixItem* hovered = m_HoveredSlot >= 0 ? GetMaterial(m_HoveredSlot) : nullptr) {
            catalogue->ShowItemToolTip(hovered, 1, 1, 0, 0, -1);
        } else {
            const int32_t type =
                m_HoveredColumn == 0 ? m_pHoveredRecipe->m_ItemType2 : m_pHoveredRecipe->m_ItemType3;
            catalogue->ShowItemTypeToolTip(static_cast<uint32_t>(type), 0, 0, 0, nullptr, nullptr, 0, 0.0);
        }
    }
    DrawResultAndConfirm();
}

void CCompositionPotion::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}
