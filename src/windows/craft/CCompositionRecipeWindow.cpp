#include "windows/craft/CCompositionRecipeWindow.h"

#include <iterator>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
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

constexpr int32_t kTabKinds[CCompositionRecipeWindow::kTabs] = {1, 3, 2, 4, 9, 10, 6, 11, 12, 8, 5, 7};
constexpr int32_t kItemAttrTimeLimit = 78;
constexpr const char* kClick = "click.wav";

bool RecipeFeature(uint32_t n) {
    return CFeatureSwitch::Instance().IsEnabled(n);
}

void RecipeChatText(int32_t id, int kind) {
    const char* text = GameText(id);
    Services().Chat().AddSystemMessage(text ? text : "", kind);
}

void RecipeSound(const char* name) {
    Services().Sound().PlayInterfaceSound(name);
}

HalixItemSlotManager* RecipeLocalSlots() {
    return HalixItemSlotManager::GetLocal();
}

}  // namespace

// The difference table: weapon windows with twelve tabs and catalysts, shield windows with one list.
// clang-format off
const CompositionRecipeWindowKind CCompositionRecipeWindow::kWeaponRare{
    1, 2, "Collate_W_R.ui", 3, 0, 4, 1, 89, 0x1427, 0x143B, 5,
    CompositionReply::WeaponShield, CompositionReply::WeaponShieldEx, false, 12, 15, 35, 36, 37, 38, 39, 44};
const CompositionRecipeWindowKind CCompositionRecipeWindow::kWeaponUnique{
    2, 1, "Collate_W_U.ui", 4, 0, 5, 2, 90, 0x1427, 0x143B, 5,
    CompositionReply::WeaponShield, CompositionReply::WeaponShieldEx, true, 12, 15, 40, 41, 42, 43, 44, 49};
const CompositionRecipeWindowKind CCompositionRecipeWindow::kShieldRare{
    6, 7, "Collate_D_R.ui", 3, 18, 3, 0, 89, 0x1427, 0x143B, 5,
    CompositionReply::WeaponShield, CompositionReply::WeaponShieldEx, false, 0, 3, 18, 19, -1, 20, 21, 26};
const CompositionRecipeWindowKind CCompositionRecipeWindow::kShieldUnique{
    7, 6, "Collate_D_U.ui", 4, 18, 3, 0, 90, 0x1427, 0x143B, 5,
    CompositionReply::WeaponShield, CompositionReply::WeaponShieldEx, false, 0, 3, 18, 19, -1, 20, 21, 26};
// clang-format on

CCompositionRecipeWindow::CCompositionRecipeWindow(CCompositionWindowMgr* owner,
                                                   const CompositionRecipeWindowKind& kind)
    : CCompositionBase(owner, kind.type), m_Kind(kind), m_Materials(static_cast<size_t>(kind.slots)) {
    if (!LoadCountedLayout(*this, m_Kind.layout, ControlCount())) return;
    if (CUIControlScrollBar* inert = ScrollBar(InertScroll())) inert->SetRange(0, 2, 2, 0);
    SetRecipeRange();
    if (m_Kind.tabs > 0 && !RecipeFeature(35))
        if (CUIControlBase* tab = GetControl(kFirstTab + 9)) tab->SetEnable(false);
}

CCompositionRecipeWindow::~CCompositionRecipeWindow() {
    ResetComposition();
}

CUIControlScrollBar* CCompositionRecipeWindow::ScrollBar(int control) const {
    return dynamic_cast<CUIControlScrollBar*>(GetControl(control));
}

int32_t CCompositionRecipeWindow::GetTabKind() const {
    if (m_Kind.tabs == 0) return m_Kind.fixedKind;
    const int i = m_SelectedTab - kFirstTab;
    return i >= 0 && i < m_Kind.tabs && i < kTabs ? kTabKinds[i] : 0;
}

namespace {

const std::list<const ItemCombinationEntry*>* RecipeRecipeList(const CCompositionWindowMgr* owner,
                                                               int32_t grade, int32_t kind) {
    const CItemCombinationTable* table = owner ? owner->GetCombinationTable() : nullptr;
    if (!table) return nullptr;
    const auto& byKind = grade == 4 ? table->m_Grade4ByKind : table->m_Grade3ByKind;
    const auto it = byKind.find(kind);
    return it == byKind.end() ? nullptr : &it->second;
}

}  // namespace

int CCompositionRecipeWindow::RecipeCount() const {
    const auto* list = RecipeRecipeList(m_pOwner, m_Kind.grade, GetTabKind());
    return list ? static_cast<int>(list->size()) : 0;
}

const ItemCombinationEntry* CCompositionRecipeWindow::GetRecipe(int index) const {
    const auto* list = RecipeRecipeList(m_pOwner, m_Kind.grade, GetTabKind());
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return *std::next(list->begin(), index);
}

void CCompositionRecipeWindow::SetRecipeRange() {
    CUIControlScrollBar* bar = ScrollBar(RecipeScroll());
    if (bar && RecipeRecipeList(m_pOwner, m_Kind.grade, GetTabKind())) bar->SetRange(0, RecipeCount(), 5, 0);
}

HalixItem* CCompositionRecipeWindow::GetMaterial(int slot) const {
    const HalixItemSlotManager* slots = RecipeLocalSlots();
    if (!slots || slot < 0 || slot >= m_Kind.slots) return nullptr;
    const HalixID2& id = m_Materials[static_cast<size_t>(slot)];
    return id.IsNull() ? nullptr : slots->FindItemByID2(id);
}

bool CCompositionRecipeWindow::AnyMaterialPlaced() const {
    for (int slot = 0; slot < 2 + m_Kind.catalysts; ++slot)
        if (GetMaterial(slot)) return true;
    return false;
}

void CCompositionRecipeWindow::PlayItemSound(const HalixItem* item, bool pickupWhenSilent) const {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (!script) return;
    if (!script->m_Sound1.empty())
        RecipeSound(script->m_Sound1.c_str());
    else if (pickupWhenSilent)
        RecipeSound("pickup.wav");
}

bool CCompositionRecipeWindow::CheckMaterial(int control, HalixItem* item) {
    const int cell = control - FirstCell();
    if (!item || cell < 0 || cell >= kRows * m_Kind.slots) return false;
    const int row = cell / m_Kind.slots + m_FirstRow;
    const int column = cell % m_Kind.slots;
    const ItemCombinationEntry* recipe = GetRecipe(row);
    if (!m_pRecipe) {
        if (!recipe) return false;
        m_pRecipe = recipe;
        m_ChosenRow = row;
    }
    if (recipe != m_pRecipe) {
        RecipeChatText(608, 6);
        return false;
    }
    if (GetMaterial(column)) return false;
    if (RecipeFeature(150) && item->GetAttribute(kItemAttrTimeLimit) > 0) {
        RecipeChatText(3517, 6);
        return false;
    }
    const auto type = static_cast<int32_t>(item->GetID().m_Type);
    if (column == kMainA) return type == recipe->m_ItemType2;
    if (column == kMainB) return type == recipe->m_ItemType3;
    if (column < kFirstCatalyst + m_Kind.catalysts) {
        if (item->GetItemEntityType() != kCatalystEntityType) return false;
        if (m_Kind.uniqueCatalysts) {
            const HalixItem* other =
                GetMaterial(column == kFirstCatalyst ? kFirstCatalyst + 1 : kFirstCatalyst);
            if (other && other->GetID().m_Type == item->GetID().m_Type) {
                RecipeChatText(400008, 12);
                return false;
            }
        }
        return true;
    }
    if (item->GetAttribute(kItemAttrKind) != m_Kind.protectionKind) {
        RecipeChatText(611, 6);
        return false;
    }
    return true;
}

bool CCompositionRecipeWindow::PutMaterial(int control, HalixItem* item) {
    const int cell = control - FirstCell();
    if (!item || !RecipeLocalSlots() || cell < 0 || cell >= kRows * m_Kind.slots) return false;
    if (!CheckMaterial(control, item)) {
        DeselectIfEmpty();
        return false;
    }
    if (item->IsInUse()) {
        DeselectIfEmpty();
        return false;
    }
    PlayItemSound(item, true);
    item->SetInUse(true);
    m_Materials[static_cast<size_t>(cell % m_Kind.slots)] = item->GetID();
    return true;
}

void CCompositionRecipeWindow::DeselectIfEmpty() {
    if (!m_pRecipe) return;
    for (int slot = 0; slot < m_Kind.slots; ++slot)
        if (GetMaterial(slot)) return;
    m_pRecipe = nullptr;
    m_ChosenRow = -1;
}

void CCompositionRecipeWindow::ClearHover() {
    m_pHoveredRecipe = nullptr;
    m_HoveredColumn = -1;
    m_ProductHover = 0;
}

void CCompositionRecipeWindow::RemoveMaterial() {
    if (!RecipeLocalSlots() || m_HoveredSlot < 0 || m_HoveredSlot >= m_Kind.slots) return;
    HalixItem* item = GetMaterial(m_HoveredSlot);
    if (!item) return;
    PlayItemSound(item, false);
    item->SetInUse(false);
    m_Materials[static_cast<size_t>(m_HoveredSlot)] = HalixID2();
    ClearHover();
    m_HoveredSlot = -1;
}

bool CCompositionRecipeWindow::ExceedsOptionLimit() {
    HalixItem* a = GetMaterial(kMainA);
    HalixItem* b = GetMaterial(kMainB);
    if (!a || !b) return false;
    int options = 0;
    for (int slot = 0; slot < 2 + m_Kind.catalysts; ++slot)
        if (HalixItem* item = GetMaterial(slot)) options += HalixItemManager::CountOptions(item);
    return options > m_OptionLimit;
}

void CCompositionRecipeWindow::Compose() {
    RecipeSound(kClick);
    if (m_RequestPending || !AnyMaterialPlaced() || !m_pRecipe) return;
    HalixItemSlotManager* slots = RecipeLocalSlots();
    if (!slots || slots->IsRequestPending() || !GetMaterial(kMainA) || !GetMaterial(kMainB)) {
        ResetComposition();
        return;
    }
    m_ExtraMaterial = GetMaterial(ProtectionSlot()) ? 1 : 0;
    if (ExceedsOptionLimit())
        ShowOptionLimitConfirm();
    else
        StartComposition();
}

void CCompositionRecipeWindow::StartComposition() {
    if (m_pOwner) m_pOwner->CloseProgressGauge();
    if (!m_RequestPending && RequestComposition() && m_pOwner) {
        m_pOwner->StartProgressGauge();
        if (CUIEffect_SF* animation = ResultAnimation()) animation->Show();
    }
    RecipeSound("ing.wav");
}

bool CCompositionRecipeWindow::RequestComposition() {
    HalixItemSlotManager* slots = RecipeLocalSlots();
    if (!slots || m_RequestPending || !m_pOwner) return false;
    if (slots->IsRequestPending() || !m_pRecipe || !GetMaterial(kMainA) || !GetMaterial(kMainB)) {
        ResetComposition();
        return false;
    }
    CompositionOrderRequest request;
    request.m_NpcType = m_pOwner->GetNpc().m_Type;
    request.m_NpcId = m_pOwner->GetNpc().m_ID;
    request.m_Order.m_Product = static_cast<uint32_t>(m_pRecipe->m_ItemType);
    for (int slot = 0; slot < ProtectionSlot(); ++slot)
        request.m_Order.m_Materials[slot] = CompositionMaterialRef::Of(GetMaterial(slot));
    request.m_Order.m_Materials[CompositionOrder::kMaterials - 1] =
        CompositionMaterialRef::Of(GetMaterial(ProtectionSlot()));
    const uint16_t id = RecipeFeature(117) ? m_Kind.requestIdEx : m_Kind.requestId;
    if (!slots->SendPlainRequest(id, &request, sizeof request)) {
        ResetComposition();
        return false;
    }
    slots->SetBusyState(m_Kind.busyCode);
    m_RequestPending = 1;
    m_pOwner->OnRequestSent(*this);
    return true;
}

bool CCompositionRecipeWindow::TakesReply(CompositionReply kind) const {
    return m_RequestPending && (kind == m_Kind.reply || kind == m_Kind.replyEx);
}

void CCompositionRecipeWindow::StoreCompositionResult(const CompositionResult& result) {
    m_ResultStored = 1;
    m_Result = result;
    // Hidden while on the wire: no gauge or animation will run for it, so it is applied now.
    if (!IsVisible()) {
        ApplyCompositionResult();
        return;
    }
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Start(result.Succeeded());
}

void CCompositionRecipeWindow::ApplyCompositionResult() {
    HalixItemSlotManager* slots = RecipeLocalSlots();
    if (!slots) return;
    const bool baseKept = m_Result.BaseKept() != 0;
    for (int slot = baseKept ? kFirstCatalyst : 0; slot < m_Kind.slots; ++slot) {
        if (HalixItem* item = GetMaterial(slot))
            slots->DeleteSlotItem(item, __LINE__, __FILE__, "Composition");
        m_Materials[static_cast<size_t>(slot)] = HalixID2();
    }
    if (m_Result.Succeeded()) {
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        HalixItem* made = catalogue ? catalogue->CreateAndAddItem(m_Result.Item(0), *slots, true) : nullptr;
        if (made) {
            RecipeSound("suces.wav");
            RecipeChatText(602, 12);
            if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
                effects->AddEffect(CUIEffect::kSuccess);
                effects->SetEffectsLifetime(2.0f);
            }
            Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice22.wav");
            PlayItemSound(made, false);
        } else {
            RecipeChatText(1101, 12);
        }
    } else {
        RecipeSound("fail.wav");
        RecipeChatText(baseKept && (!RecipeFeature(117) || m_ExtraMaterial) ? 612 : 601, 12);
        if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
            effects->AddEffect(CUIEffect::kFailure);
            effects->SetEffectsLifetime(2.0f);
        }
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice21.wav");
    }
    ResetComposition();
}

void CCompositionRecipeWindow::ResetComposition() {
    HalixItemSlotManager* slots = RecipeLocalSlots();
    if (!slots) return;
    const bool wasPending = m_RequestPending != 0;
    m_pRecipe = nullptr;
    m_ChosenRow = -1;
    m_RequestPending = 0;
    m_ResultStored = 0;
    ClearHover();
    m_HoveredSlot = -1;
    m_FirstRow = 0;
    if (m_pOwner) m_pOwner->CloseProgressGauge();
    m_Result = CompositionResult(m_Kind.reply);
    for (int slot = 0; slot < m_Kind.slots; ++slot) {
        if (HalixItem* item = GetMaterial(slot)) {
            PlayItemSound(item, false);
            item->SetInUse(false);
        }
        m_Materials[static_cast<size_t>(slot)] = HalixID2();
    }
    if (wasPending) slots->ReleaseRequest();
    CloseConfirmDialog();
    if (m_pOwner) m_pOwner->OnCompositionFinished(*this);
}

void CCompositionRecipeWindow::SelectTab(int control) {
    ResetComposition();
    RecipeSound(kClick);
    m_SelectedTab = control;
    SetRecipeRange();
}

void CCompositionRecipeWindow::HandleClick(int control) {
    CUIWindowMgr* windows = m_pOwner ? m_pOwner->GetWindows() : nullptr;
    if (control == kClose || control == SecondClose()) {
        RecipeSound(kClick);
        RecipeChatText(10003, 12);
        ResetComposition();
        if (windows) windows->CloseWindowById(CCompositionWindowMgr::kWindowId);
    } else if (control == kSwitch) {
        RecipeSound(kClick);
        ResetComposition();
        if (windows) windows->CloseWindowById(CCompositionWindowMgr::kWindowId);
        if (m_pOwner) m_pOwner->SelectComposition(m_Kind.siblingType);
        if (windows) windows->OpenWindowById(CCompositionWindowMgr::kWindowId, 0);
    } else if (control >= kFirstTab && control < kFirstTab + m_Kind.tabs) {
        SelectTab(control);
    } else if (IsCell(control)) {
        const CUIControlScrollBar* bar = ScrollBar(RecipeScroll());
        const int row = (control - FirstCell()) / m_Kind.slots + (bar ? bar->m_Position : 0);
        if (m_pRecipe && GetRecipe(row) == m_pRecipe) RemoveMaterial();
    } else if (control == ComposeControl()) {
        Compose();
    } else if (control == InertScroll()) {
        if (const CUIControlScrollBar* bar = ScrollBar(control)) m_InertPosition = bar->m_Position;
    } else if (control == RecipeScroll()) {
        if (const CUIControlScrollBar* bar = ScrollBar(control)) m_FirstRow = bar->m_Position;
    }
}

bool CCompositionRecipeWindow::OnLButtonDown() {
    if (m_pConfirm) return m_pConfirm->OnLButtonDown();
    if (IsGaugeRunning()) return false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        if (i == kTitle) GrabWindow(*this, m_DragX, m_DragY);
        if (const CUIControlScrollBar* bar = ScrollBar(i)) {
            if (i == InertScroll()) m_InertPosition = bar->m_Position;
            if (i == RecipeScroll()) m_FirstRow = bar->m_Position;
        }
        return true;
    }
    return false;
}

bool CCompositionRecipeWindow::OnLButtonUp() {
    return MaterialButtonUp([this](int control) { HandleClick(control); },
                            [this](int control, HalixItem* item) { return PutMaterial(control, item); });
}

bool CCompositionRecipeWindow::OnMouseMove() {
    if (m_pConfirm) {
        m_pConfirm->OnMouseMove();
        return IsMouseOver();
    }
    const CUIControlBase* title = GetControl(kTitle);
    if (title && title->m_Pressed) {
        const InputDeviceClass* input = InputDeviceClass::GetInstance();
        if (input && m_pOwner) {
            int x = input->GetMouseX() - m_DragX;
            int y = input->GetMouseY() - m_DragY;
            SnapWindowPosToScreen(x, y, m_Width, m_Height);
            m_pOwner->MoveAllWindows(x, y);
        }
    }
    ClearHover();
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (input) {
        const int mx = input->GetMouseX();
        const int my = input->GetMouseY();
        for (int i = 0; i < GetControlCount(); ++i) {
            const CUIControlBase* control = GetControl(i);
            if (!control || !control->HitTest(mx, my)) continue;
            if (IsCell(i)) {
                const int row = (i - FirstCell()) / m_Kind.slots;
                const int column = (i - FirstCell()) % m_Kind.slots;
                m_HoveredSlot = column;
                if (column != ProtectionSlot()) {
                    m_pHoveredRecipe = GetRecipe(m_FirstRow + row);
                    m_HoveredColumn = column;
                }
            } else if (i >= FirstProductIcon() && i < FirstProductIcon() + kRows) {
                m_pHoveredRecipe = GetRecipe(m_FirstRow + i - FirstProductIcon());
                m_ProductHover = 1;
            }
            break;
        }
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        if (CUIControlBase* control = GetControl(i)) {
            control->OnMouseHover();
            if (i == RecipeScroll() && control->m_Pressed)
                if (const CUIControlScrollBar* bar = ScrollBar(i)) m_FirstRow = bar->m_Position;
        }
    }
    return IsMouseOver();
}

bool CCompositionRecipeWindow::OnMouseWheel(int delta) {
    CUIControlScrollBar* bar = ScrollBar(RecipeScroll());
    if (!bar || !bar->OnMouseWheel(delta)) return false;
    m_FirstRow = bar->m_Position;
    return true;
}

void CCompositionRecipeWindow::Update(float elapsedSeconds) {
    AnswerConfirm(elapsedSeconds, [this] { StartComposition(); });
    if (AdvanceResultRoll(elapsedSeconds) && m_ResultStored) ApplyCompositionResult();
}

void CCompositionRecipeWindow::Draw() {
    if (CUIIMECommon::IsDeviceLost()) return;
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    UI2DBatcher& batcher = GetUI2DBatcher();
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const bool wide = RecipeFeature(80);
    if (catalogue) {
        for (int row = 0; row < kRows; ++row) {
            const ItemCombinationEntry* recipe = GetRecipe(m_FirstRow + row);
            const CUIControlBase* at = GetControl(FirstProductIcon() + (wide ? row : (m_Kind.slots) * row));
            if (!recipe || !at) continue;
            if (HalixTexture* icon = batcher.GetTexture(
                    catalogue->GetIconHandleByID(static_cast<uint32_t>(recipe->m_ItemType))))
                batcher.DrawTexture(icon, at->m_X, at->m_Y, 2);
        }
        const int row = m_ChosenRow - m_FirstRow;
        if (m_pRecipe && row >= 0 && row < kRows) {
            const int columns = wide ? m_Kind.slots : m_Kind.slots - 1;
            for (int column = 0; column < columns; ++column) {
                const HalixItem* item = GetMaterial(column);
                const CUIControlBase* cell = GetControl(Cell(row, column));
                if (!item || !cell) continue;
                if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
                    batcher.DrawTexture(icon, cell->m_X, cell->m_Y, 2);
            }
        }
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (i == m_SelectedTab && control && control->GetChild(1))
            DrawControl(control->GetChild(1));
        else
            DrawControl(control);
    }
    if (catalogue && m_pHoveredRecipe) {
        HalixItem* hovered = m_HoveredSlot >= 0 ? GetMaterial(m_HoveredSlot) : nullptr;
        if (m_ProductHover) {
            catalogue->ShowItemTypeToolTip(
                static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType), 1,
                static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType2),
                static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType3), GetMaterial(kFirstCatalyst),
                m_Kind.catalysts > 1 ? GetMaterial(kFirstCatalyst + 1) : nullptr, 0, 0.0);
        } else if (hovered && m_pHoveredRecipe == m_pRecipe) {
            catalogue->ShowItemToolTip(hovered, 1, 1, 0, 0, -1);
        } else if (m_HoveredColumn == kMainA || m_HoveredColumn == kMainB) {
            const int32_t type =
                m_HoveredColumn == kMainA ? m_pHoveredRecipe->m_ItemType2 : m_pHoveredRecipe->m_ItemType3;
            catalogue->ShowItemTypeToolTip(static_cast<uint32_t>(type), 0, 0, 0, nullptr, nullptr, 0, 0.0);
        } else if (m_HoveredColumn >= kFirstCatalyst) {
            const char* text = GameText(3447);
            catalogue->ShowTextToolTip(text ? text : "");
        }
    }
    if (CUIEffect_SF* animation = ResultAnimation(); animation && animation->IsVisible()) animation->Draw();
    if (m_pConfirm) m_pConfirm->Draw();
}

void CCompositionRecipeWindow::Hide() {
    CUIBase::Hide();
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Hide();
    if (m_ResultStored) ApplyCompositionResult();
    if (!m_RequestPending) ResetComposition();
}

void CCompositionRecipeWindow::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}
