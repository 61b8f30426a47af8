#include "windows/craft/CCompositionPotion.h"

#include <algorithm>
#include <iterator>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "item/HalixItem.h"
#include "item/HalixItemBase.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CItemCombinationTable.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIIMECommon.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CCompositionWindowMgr.h"
#include "windows/hud/CUIEffectMgr.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIGauge.h"

namespace {

// Tab control 2, 3, 4: the potion kind of its products and the extra slot's attribute.
constexpr int32_t kPotionKinds[3] = {24, 25, 27};
constexpr int32_t kPotionExtraAttributes[3] = {21, 22, 89};

void PotionChat(int32_t id, int kind) {
    const char* text = GameText(id);
    Services().Chat().AddSystemMessage(text ? text : "", kind);
}

void PotionSound(const char* name) {
    Services().Sound().PlayInterfaceSound(name);
}

void PotionItemSound(const HalixItem* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (script && !script->m_Sound1.empty()) PotionSound(script->m_Sound1.c_str());
}

}  // namespace

CCompositionPotion::CCompositionPotion(CCompositionWindowMgr* owner) : CCompositionBase(owner, kType) {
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

HalixItem* CCompositionPotion::GetMaterial(int slot) const {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots || slot < 0 || slot >= kSlots || m_Slots[static_cast<size_t>(slot)].IsNull()) return nullptr;
    return slots->FindItemByID2(m_Slots[static_cast<size_t>(slot)]);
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
    if (!CFeatureSwitch::Instance().IsEnabled(114)) return false;
    if (item->GetAttribute(kItemAttrKind) != kExtraKind || item->GetAttribute(GetExtraAttribute()) == 0) {
        if (m_pOwner) m_pOwner->PrintResultText(13, 0);
        return false;
    }
    for (int s = 0; s < kSlots; ++s) {
        if (!GetMaterial(s)) continue;
        if ((s < kPairSlots ? s / 2 : s - kPairSlots) != row) {
            PotionChat(2309, 12);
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
    PotionItemSound(item);
    item->SetInUse(true);
    m_Slots[static_cast<size_t>(column == 2 ? kPairSlots + row : 2 * row + column)] = item->GetID();
    return true;
}

void CCompositionPotion::ClearHover() {
    m_pHoveredRecipe = nullptr;
    m_HoveredColumn = 0;
    m_HoveredProduct = 0;
}

void CCompositionPotion::RemoveMaterial() {
    if (m_HoveredSlot < 0 || m_HoveredSlot >= kSlots) return;
    HalixItem* item = GetMaterial(m_HoveredSlot);
    if (!item) return;
    PotionItemSound(item);
    item->SetInUse(false);
    m_Slots[static_cast<size_t>(m_HoveredSlot)] = HalixID2();
    ClearHover();
    m_HoveredSlot = -1;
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

bool CCompositionPotion::StartComposition() {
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
    if (m_pOwner) m_pOwner->CloseProgressGauge();
    if (!m_RequestPending && RequestComposition() && m_pOwner) {
        m_pOwner->StartProgressGauge();
        if (CUIEffect_SF* animation = ResultAnimation()) animation->Show();
    }
    PotionSound("ing.wav");
    return true;
}

bool CCompositionPotion::RequestComposition() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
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
    if (request.m_Count == 0) {
        ResetComposition();
        return false;
    }
    const uint16_t id = CFeatureSwitch::Instance().IsEnabled(117) ? kRequestIdEx : kRequestId;
    if (!slots->SendPlainRequest(id, &request, sizeof request)) {
        ResetComposition();
        return false;
    }
    slots->SetBusyState(kBusyCode);
    m_RequestPending = 1;
    m_pOwner->OnRequestSent(*this);
    return true;
}

bool CCompositionPotion::TakesReply(CompositionReply kind) const {
    return m_RequestPending &&
           (kind == CompositionReply::PotionList || kind == CompositionReply::PotionListEx ||
            kind == CompositionReply::PotionItem);
}

void CCompositionPotion::StoreCompositionResult(const CompositionResult& result) {
    m_ResultStored = 1;
    m_Result = result;
    // The single reply has no success flag: its code says it (2 a failed attempt).
    m_Success = result.kind == CompositionReply::PotionItem ? (result.Code() == 0 ? 1 : 0)
                                                            : (result.Succeeded() ? 1 : 0);
    if (!IsVisible()) {
        ApplyCompositionResult();
        return;
    }
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Start(m_Success != 0);
}

void CCompositionPotion::ApplyCompositionResult() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return;
    // The sent pairs are used up; the extra slots never went out and come back.
    for (int slot = 0; slot < kPairSlots; ++slot) {
        if (HalixItem* item = GetMaterial(slot))
            slots->DeleteSlotItem(item, __LINE__, __FILE__, "Composition");
        m_Slots[static_cast<size_t>(slot)] = HalixID2();
    }
    if (m_Success) {
        // The count byte of a list reply, bounded by its ten records; a single reply carries one item.
        const int count = m_Result.kind == CompositionReply::PotionItem
                              ? 1
                              : std::min<int>(m_Result.bytes[2], LayoutOf(m_Result.kind).records);
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        for (int i = 0; i < count; ++i) {
            const GR_Item record = m_Result.Item(i);
            if (record.type == 0 && record.id == 0) continue;
            HalixItem* made = catalogue ? catalogue->CreateAndAddItem(record, *slots, true) : nullptr;
            if (!made) {
                PotionChat(1101, 12);
                continue;
            }
            PotionSound("suces.wav");
            PotionChat(602, 12);
            if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
                effects->AddEffect(CUIEffect::kSuccess);
                effects->SetEffectsLifetime(2.0f);
            }
            Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice22.wav");
            PotionItemSound(made);
        }
    } else {
        PotionSound("fail.wav");
        const bool kept = m_Result.kind == CompositionReply::PotionListEx && m_Result.bytes[3] != 0;
        PotionChat(kept ? 612 : 601, 12);
        if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
            effects->AddEffect(CUIEffect::kFailure);
            effects->SetEffectsLifetime(2.0f);
        }
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice21.wav");
    }
    ResetComposition();
}

void CCompositionPotion::ResetComposition() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return;
    const bool pending = m_RequestPending != 0;
    ClearHover();
    m_HoveredSlot = -1;
    if (m_pOwner) m_pOwner->CloseProgressGauge();
    m_RequestPending = 0;
    m_ResultStored = 0;
    m_Success = 0;
    m_Result = CompositionResult(CompositionReply::PotionList);
    for (int slot = 0; slot < kSlots; ++slot) {
        if (HalixItem* item = GetMaterial(slot)) {
            PotionItemSound(item);
            item->SetInUse(false);
        }
        m_Slots[static_cast<size_t>(slot)] = HalixID2();
    }
    if (pending) slots->ReleaseRequest();
    CloseConfirmDialog();
    if (m_pOwner) m_pOwner->OnCompositionFinished(*this);
}

void CCompositionPotion::SelectTab(int control) {
    PotionSound("click.wav");
    m_Tab = control;
    if (!PotionRecipes(m_pOwner, GetResultKind())) return;
    if (CUIControlScrollBar* bar = ScrollBar()) bar->SetRange(0, RecipeCount(), 5, 0);
    ResetComposition();
}

void CCompositionPotion::HandleClick(int control) {
    CUIWindowMgr* windows = m_pOwner ? m_pOwner->GetWindows() : nullptr;
    if (control == kClose || control == kCloseB) {
        PotionSound("click.wav");
        PotionChat(10003, 12);
        if (windows) windows->CloseWindowById(CCompositionWindowMgr::kWindowId);
    } else if (control >= kFirstTab && control <= kLastTab) {
        SelectTab(control);
    } else if (control == kCompose) {
        PotionSound("click.wav");
        if (m_RequestPending || !HasAnyMaterial()) return;
        if (ExceedsOptionLimit())
            ShowOptionLimitConfirm();
        else
            StartComposition();
    } else if ((control >= 5 && control < 20 && (control - 5) % 3 != 2) ||
               (control >= kFirstExtra && control < kFirstExtra + kVisibleRows)) {
        RemoveMaterial();
    }
}

bool CCompositionPotion::OnLButtonDown() {
    if (m_pConfirm) return m_pConfirm->OnLButtonDown();
    if (IsGaugeRunning()) return false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        if (i == kTitle) GrabWindow(*this, m_DragX, m_DragY);
        return true;
    }
    return false;
}

bool CCompositionPotion::OnLButtonUp() {
    return MaterialButtonUp([this](int control) { HandleClick(control); },
                            [this](int control, HalixItem* item) { return PutMaterial(control, item); });
}

bool CCompositionPotion::OnMouseMove() {
    if (m_pConfirm) {
        m_pConfirm->OnMouseMove();
        return IsMouseOver();
    }
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (const CUIControlBase* title = GetControl(kTitle); title && title->m_Pressed && input && m_pOwner) {
        int x = input->GetMouseX() - m_DragX;
        int y = input->GetMouseY() - m_DragY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        m_pOwner->MoveAllWindows(x, y);
    }
    ClearHover();
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    if (!input) return IsMouseOver();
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
    return IsMouseOver();
}

bool CCompositionPotion::OnMouseWheel(int delta) {
    CUIControlScrollBar* bar = ScrollBar();
    return bar && bar->OnMouseWheel(delta);
}

void CCompositionPotion::Update(float elapsedSeconds) {
    AnswerConfirm(elapsedSeconds, [this] { StartComposition(); });
    if (AdvanceResultRoll(elapsedSeconds) && m_ResultStored) ApplyCompositionResult();
}

void CCompositionPotion::Draw() {
    if (CUIIMECommon::IsDeviceLost()) return;
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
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
    if (CUIEffect_SF* animation = ResultAnimation(); animation && animation->IsVisible()) animation->Draw();
    if (m_pConfirm) m_pConfirm->Draw();
}

void CCompositionPotion::Hide() {
    CUIBase::Hide();
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Hide();
    if (m_ResultStored) ApplyCompositionResult();
    if (!m_RequestPending) ResetComposition();
}

void CCompositionPotion::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}
