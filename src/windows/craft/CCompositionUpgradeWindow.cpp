#include "windows/craft/CCompositionUpgradeWindow.h"

#include <iterator>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "tables/CItemUpgradeTable.h"
#include "tables/CTextTable.h"
#include "tables/ClientSetItemScript.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIIMECommon.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CCompositionWindowMgr.h"
#include "windows/hud/CUIEffectMgr.h"
#include "windows/hud/CUIEffect_SF.h"

namespace {

constexpr int32_t kUpgradeTabKinds[12] = {1, 3, 2, 4, 9, 10, 6, 11, 12, 8, 5, 7};
constexpr int32_t kUpgradeAttrTimeLimit = 78;

bool UpgradeFeature(uint32_t n) {
    return CFeatureSwitch::Instance().IsEnabled(n);
}

void UpgradeChatText(int32_t id, int kind) {
    const char* text = GameText(id);
    Services().Chat().AddSystemMessage(text ? text : "", kind);
}

void UpgradeSound(const char* name) {
    Services().Sound().PlayInterfaceSound(name);
}

HalixItemSlotManager* UpgradeLocalSlots() {
    return HalixItemSlotManager::GetLocal();
}

template <typename List>
auto UpgradeNth(const List* list, int index) -> typename List::value_type {
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return *std::next(list->begin(), index);
}

}  // namespace

// The difference table.
// clang-format off
const CompositionUpgradeWindowKind CCompositionUpgradeWindow::kWeaponAncient{
    8, "Collate_A.ui", CompositionUpgradeSelector::Tabs, 12, 91, true, 5, 2, true, true, true, true, false};
const CompositionUpgradeWindowKind CCompositionUpgradeWindow::kShieldUpgrade{
    9, "Collate_A_U.ui", CompositionUpgradeSelector::Entries, 5, 92, false, 5, 1, true, true, true, false, false};
const CompositionUpgradeWindowKind CCompositionUpgradeWindow::kArmorUpgrade{
    10, "Collate_A_D.ui", CompositionUpgradeSelector::Sets, 12, 92, false, 6, 1, false, false, false, true, true};
// clang-format on

CCompositionUpgradeWindow::CCompositionUpgradeWindow(CCompositionWindowMgr* owner,
                                                     const CompositionUpgradeWindowKind& kind)
    : CCompositionBase(owner, kind.type), m_Kind(kind) {
    if (m_Kind.selector != CompositionUpgradeSelector::Tabs) m_Selected = 0;
    if (m_Kind.selector == CompositionUpgradeSelector::Sets)
        if (const SetItemRecord* first = GetSetEntry(0)) m_SetKey = first->m_Type;
    if (!LoadCountedLayout(*this, m_Kind.layout, kControlCount)) return;
    if (CUIControlScrollBar* inert = ScrollBar(kInertScroll)) inert->SetRange(0, 2, 2, 0);
    SetListRange();
}

CCompositionUpgradeWindow::~CCompositionUpgradeWindow() {
    ResetComposition();
}

CUIControlScrollBar* CCompositionUpgradeWindow::ScrollBar(int control) const {
    return dynamic_cast<CUIControlScrollBar*>(GetControl(control));
}

int32_t CCompositionUpgradeWindow::GetTabKind() const {
    if (m_Kind.selector == CompositionUpgradeSelector::Entries) return kShieldKind;
    const int i = m_Selected - kFirstSelector;
    return m_Kind.selector == CompositionUpgradeSelector::Tabs && i >= 0 && i < 12 ? kUpgradeTabKinds[i] : 0;
}

const SetItemRecord* CCompositionUpgradeWindow::GetSetEntry(int index) const {
    const ClientSetItemScript* sets = m_pOwner ? m_pOwner->GetSetItems() : nullptr;
    return UpgradeNth(sets ? sets->GetKindTable(kSetKind) : nullptr, index);
}

const CCompositionUpgradeWindow::EntryList* CCompositionUpgradeWindow::ShieldList() const {
    const CItemUpgradeTable* table = m_pOwner ? m_pOwner->GetUpgradeTable() : nullptr;
    if (!table) return nullptr;
    const auto it = table->m_ByKind.find(kShieldKind);
    return it == table->m_ByKind.end() ? nullptr : &it->second;
}

const CCompositionUpgradeWindow::EntryList* CCompositionUpgradeWindow::RowList() const {
    const CItemUpgradeTable* table = m_pOwner ? m_pOwner->GetUpgradeTable() : nullptr;
    if (!table) return nullptr;
    if (m_Kind.selector == CompositionUpgradeSelector::Sets) {
        const auto it = table->m_ByGroup.find(m_SetKey);
        return m_SetKey > 0 && it != table->m_ByGroup.end() ? &it->second : nullptr;
    }
    const auto it = table->m_ByKind.find(GetTabKind());
    return it == table->m_ByKind.end() ? nullptr : &it->second;
}

int CCompositionUpgradeWindow::SelectorCount() const {
    switch (m_Kind.selector) {
        case CompositionUpgradeSelector::Tabs:
            return m_Kind.selectors;
        case CompositionUpgradeSelector::Entries: {
            const EntryList* list = ShieldList();
            return list ? static_cast<int>(list->size()) : 0;
        }
        case CompositionUpgradeSelector::Sets: {
            const ClientSetItemScript* sets = m_pOwner ? m_pOwner->GetSetItems() : nullptr;
            const auto* table = sets ? sets->GetKindTable(kSetKind) : nullptr;
            return table ? static_cast<int>(table->size()) : 0;
        }
    }
    return 0;
}

int CCompositionUpgradeWindow::SelectorAt(int control) const {
    const int k = control - kFirstSelector;
    if (k < 0 || k >= m_Kind.selectors) return -1;
    int index = k;
    if (m_Kind.selector == CompositionUpgradeSelector::Entries) index += m_ListPosition;
    if (m_Kind.selector == CompositionUpgradeSelector::Sets) index += kSetsPerStep * m_ListPosition;
    return index < SelectorCount() ? index : -1;
}

const ItemUpgradeEntry* CCompositionUpgradeWindow::GetRecipe(int index) const {
    if (m_Kind.selector == CompositionUpgradeSelector::Entries)
        return index == 0 ? UpgradeNth(ShieldList(), m_Selected) : nullptr;
    return UpgradeNth(RowList(), index);
}

int32_t CCompositionUpgradeWindow::GetFirstRow() const {
    return m_Kind.selector == CompositionUpgradeSelector::Tabs ? m_ListPosition : 0;
}

void CCompositionUpgradeWindow::SetListRange() {
    CUIControlScrollBar* bar = ScrollBar(kListScroll);
    m_ListPosition = 0;
    if (!bar) return;
    if (m_Kind.selector == CompositionUpgradeSelector::Sets) {
        bar->SetRange(0, SelectorCount() / kSetsPerStep + 1, 2, 0);
    } else if (m_Kind.selector == CompositionUpgradeSelector::Entries) {
        bar->SetRange(0, SelectorCount(), 5, 0);
    } else if (const EntryList* list = RowList()) {
        bar->SetRange(0, static_cast<int>(list->size()), 5, 0);
    }
}

HalixItem* CCompositionUpgradeWindow::GetMaterial(int slot) const {
    const HalixItemSlotManager* slots = UpgradeLocalSlots();
    if (!slots || slot < 0 || slot >= kSlots) return nullptr;
    const HalixID2& id = m_Materials[slot];
    return id.IsNull() ? nullptr : slots->FindItemByID2(id);
}

bool CCompositionUpgradeWindow::AnyMaterialPlaced() const {
    return GetMaterial(kBase) || GetMaterial(kMaterial);
}

void CCompositionUpgradeWindow::PlayItemSound(const HalixItem* item, bool placing) const {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (!script) return;
    if (!script->m_Sound1.empty())
        UpgradeSound(script->m_Sound1.c_str());
    else if (placing && m_Kind.pickupWhenSilent)
        UpgradeSound("pickup.wav");
}

bool CCompositionUpgradeWindow::CheckMaterial(int control, HalixItem* item) {
    if (!item || !IsCell(control)) return false;
    const int row = (control - kFirstCell) / kSlots + GetFirstRow();
    const int column = (control - kFirstCell) % kSlots;
    const ItemUpgradeEntry* entry = GetRecipe(row);
    if (!m_pRecipe) {
        if (!entry) return false;
        m_pRecipe = entry;
        m_ChosenRow = row;
    }
    if (entry != m_pRecipe) {
        UpgradeChatText(608, 6);
        return false;
    }
    if (GetMaterial(column)) return false;
    if (UpgradeFeature(150) && item->GetAttribute(kUpgradeAttrTimeLimit) > 0) {
        UpgradeChatText(3517, 6);
        return false;
    }
    bool fits = false;
    if (column == kBase) {
        fits = static_cast<int32_t>(item->GetID().m_Type) == entry->m_ItemType2;
    } else if (column == kMaterial) {
        const int32_t kind = item->GetAttribute(kItemAttrKind);
        fits = (!m_Kind.stoneKinds || (kind >= 19 && kind <= 21)) &&
               item->GetItemEntityType() == entry->m_Value1;
    } else {
        if (item->GetAttribute(kItemAttrKind) == m_Kind.extraKind) return true;
        UpgradeChatText(611, 6);
        return false;
    }
    if (!fits) UpgradeChatText(3517, 6);
    return fits;
}

bool CCompositionUpgradeWindow::PutMaterial(int control, HalixItem* item) {
    if (!item || !UpgradeLocalSlots() || !IsCell(control)) return false;
    if (!CheckMaterial(control, item) || item->IsInUse()) {
        DeselectIfEmpty();
        return false;
    }
    PlayItemSound(item, true);
    item->SetInUse(true);
    m_Materials[(control - kFirstCell) % kSlots] = item->GetID();
    return true;
}

void CCompositionUpgradeWindow::DeselectIfEmpty() {
    if (!m_pRecipe) return;
    for (int slot = 0; slot < kSlots; ++slot)
        if (GetMaterial(slot)) return;
    m_pRecipe = nullptr;
    m_ChosenRow = -1;
}

void CCompositionUpgradeWindow::ClearHover() {
    m_pHoveredRecipe = nullptr;
    m_HoveredColumn = -1;
    m_ProductHover = 0;
    m_HoveredSelector = -1;
}

void CCompositionUpgradeWindow::RemoveMaterial() {
    if (!UpgradeLocalSlots() || m_HoveredSlot < 0 || m_HoveredSlot >= kSlots) return;
    HalixItem* item = GetMaterial(m_HoveredSlot);
    if (!item) return;
    PlayItemSound(item, false);
    item->SetInUse(false);
    m_Materials[m_HoveredSlot] = HalixID2();
    ClearHover();
    m_HoveredSlot = -1;
}

bool CCompositionUpgradeWindow::ExceedsOptionLimit() {
    HalixItem* base = GetMaterial(kBase);
    HalixItem* material = GetMaterial(kMaterial);
    if (!base || !material) return false;
    return HalixItemManager::CountOptions(base) + HalixItemManager::CountOptions(material) > m_OptionLimit;
}

void CCompositionUpgradeWindow::Compose() {
    UpgradeSound("click.wav");
    if (m_RequestPending) return;
    if (!m_pRecipe || !AnyMaterialPlaced()) {
        if (m_Kind.textWhenEmpty) UpgradeChatText(603, 6);
        return;
    }
    HalixItemSlotManager* slots = UpgradeLocalSlots();
    if (!slots || slots->IsRequestPending()) {
        ResetComposition();
        return;
    }
    if (!GetMaterial(kBase) || !GetMaterial(kMaterial)) {
        UpgradeChatText(603, 6);
        return;
    }
    m_ExtraMaterial = GetMaterial(kExtra) ? 1 : 0;
    if (ExceedsOptionLimit())
        ShowOptionLimitConfirm();
    else
        StartComposition();
}

void CCompositionUpgradeWindow::StartComposition() {
    if (m_pOwner) m_pOwner->CloseProgressGauge();
    if (!m_RequestPending && RequestComposition() && m_pOwner) {
        m_pOwner->StartProgressGauge();
        if (CUIEffect_SF* animation = ResultAnimation()) animation->Show();
    }
    UpgradeSound("ing.wav");
}

bool CCompositionUpgradeWindow::RequestComposition() {
    HalixItemSlotManager* slots = UpgradeLocalSlots();
    if (!slots || m_RequestPending || !m_pOwner) return false;
    if (slots->IsRequestPending() || !m_pRecipe || !GetMaterial(kBase) || !GetMaterial(kMaterial)) {
        ResetComposition();
        return false;
    }
    CompositionUpgradeRequest request;
    request.m_NpcId = m_pOwner->GetNpc().m_ID;
    request.m_Product = static_cast<uint32_t>(m_pRecipe->m_ItemType);
    for (int slot = 0; slot < kSlots; ++slot)
        request.m_Materials[slot] = CompositionMaterialRef::Of(GetMaterial(slot));
    if (!slots->SendPlainRequest(UpgradeFeature(117) ? 0x143D : 0x1429, &request, sizeof request)) {
        ResetComposition();
        return false;
    }
    slots->SetBusyState(m_Kind.busyCode);
    m_RequestPending = 1;
    m_pOwner->OnRequestSent(*this);
    return true;
}

bool CCompositionUpgradeWindow::TakesReply(CompositionReply kind) const {
    return m_RequestPending && (kind == CompositionReply::Upgrade || kind == CompositionReply::UpgradeEx);
}

void CCompositionUpgradeWindow::StoreCompositionResult(const CompositionResult& result) {
    m_ResultStored = 1;
    m_Result = result;
    // Hidden while on the wire: no gauge or animation will run for it, so it is applied now.
    if (!IsVisible()) {
        ApplyCompositionResult();
        return;
    }
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Start(result.Succeeded());
}

void CCompositionUpgradeWindow::ApplyCompositionResult() {
    HalixItemSlotManager* slots = UpgradeLocalSlots();
    if (!slots) return;
    const bool baseKept = m_Result.BaseKept() != 0;
    for (int slot = baseKept ? m_Kind.firstDeletedWhenKept : 0; slot < kSlots; ++slot) {
        if (HalixItem* item = GetMaterial(slot))
            slots->DeleteSlotItem(item, __LINE__, __FILE__, "Composition");
        m_Materials[slot] = HalixID2();
    }
    if (m_Result.Succeeded()) {
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        HalixItem* made = catalogue ? catalogue->CreateAndAddItem(m_Result.Item(0), *slots, true) : nullptr;
        if (made) {
            UpgradeSound("suces.wav");
            UpgradeChatText(602, 12);
            if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
                effects->AddEffect(CUIEffect::kSuccess);
                effects->SetEffectsLifetime(2.0f);
            }
            Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice22.wav");
            PlayItemSound(made, false);
        } else {
            UpgradeChatText(1101, 12);
        }
    } else {
        UpgradeSound("fail.wav");
        int32_t text = baseKept ? 612 : 601;
        if (baseKept && m_Kind.keptFailureByEffect && UpgradeFeature(117) && !m_ExtraMaterial) {
            const CPlayer* player = CPlayer::GetLocalPlayer();
            const CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
            if (skills && skills->HasSkillEffect(kKeptEffect)) text = 614;
        }
        UpgradeChatText(text, 12);
        if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
            effects->AddEffect(CUIEffect::kFailure);
            effects->SetEffectsLifetime(2.0f);
        }
        Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice21.wav");
    }
    ResetComposition();
}

void CCompositionUpgradeWindow::ResetComposition() {
    HalixItemSlotManager* slots = UpgradeLocalSlots();
    if (!slots) return;
    const bool wasPending = m_RequestPending != 0;
    m_pRecipe = nullptr;
    m_ChosenRow = -1;
    m_RequestPending = 0;
    m_ResultStored = 0;
    ClearHover();
    m_HoveredSlot = -1;
    if (m_pOwner) m_pOwner->CloseProgressGauge();
    m_Result = CompositionResult(CompositionReply::Upgrade);
    for (int slot = 0; slot < kSlots; ++slot) {
        if (HalixItem* item = GetMaterial(slot)) {
            PlayItemSound(item, false);
            item->SetInUse(false);
        }
        m_Materials[slot] = HalixID2();
    }
    if (wasPending) slots->ReleaseRequest();
    CloseConfirmDialog();
    if (m_pOwner) m_pOwner->OnCompositionFinished(*this);
}

void CCompositionUpgradeWindow::Select(int control) {
    const int index = SelectorAt(control);
    switch (m_Kind.selector) {
        case CompositionUpgradeSelector::Tabs:
            ResetComposition();
            UpgradeSound("click.wav");
            m_Selected = control;
            SetListRange();
            break;
        case CompositionUpgradeSelector::Entries:
            ResetComposition();
            UpgradeSound("click.wav");
            if (index >= 0) m_Selected = index;
            break;
        case CompositionUpgradeSelector::Sets:
            UpgradeSound("click.wav");
            if (index < 0 || index == m_Selected) break;
            ResetComposition();
            m_Selected = index;
            if (const SetItemRecord* set = GetSetEntry(index)) m_SetKey = set->m_Type;
            break;
    }
}

void CCompositionUpgradeWindow::HandleClick(int control) {
    CUIWindowMgr* windows = m_pOwner ? m_pOwner->GetWindows() : nullptr;
    if (control == kClose || control == kSecondClose) {
        UpgradeSound("click.wav");
        UpgradeChatText(10003, 12);
        ResetComposition();
        if (windows) windows->CloseWindowById(CCompositionWindowMgr::kWindowId);
    } else if (control >= kFirstSelector && control < kFirstCell) {
        if (control < kFirstSelector + m_Kind.selectors) Select(control);
    } else if (IsCell(control)) {
        UpgradeSound("click.wav");
        if (m_Kind.extraRemovable || m_HoveredSlot != kExtra) RemoveMaterial();
    } else if (control == kCompose) {
        Compose();
    } else if (control == kInertScroll) {
        if (const CUIControlScrollBar* bar = ScrollBar(control)) m_InertPosition = bar->m_Position;
    } else if (control == kListScroll) {
        if (const CUIControlScrollBar* bar = ScrollBar(control)) m_ListPosition = bar->m_Position;
    }
}

bool CCompositionUpgradeWindow::OnLButtonDown() {
    if (m_pConfirm) return m_pConfirm->OnLButtonDown();
    if (IsGaugeRunning()) return false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        if (i == kTitle) GrabWindow(*this, m_DragX, m_DragY);
        if (const CUIControlScrollBar* bar = ScrollBar(i)) {
            if (i == kInertScroll) m_InertPosition = bar->m_Position;
            if (i == kListScroll) m_ListPosition = bar->m_Position;
        }
        return true;
    }
    return false;
}

bool CCompositionUpgradeWindow::OnLButtonUp() {
    return MaterialButtonUp([this](int control) { HandleClick(control); },
                            [this](int control, HalixItem* item) { return PutMaterial(control, item); });
}

bool CCompositionUpgradeWindow::OnMouseMove() {
    if (m_pConfirm) {
        m_pConfirm->OnMouseMove();
        return IsMouseOver();
    }
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const CUIControlBase* title = GetControl(kTitle);
    if (title && title->m_Pressed && input && m_pOwner) {
        int x = input->GetMouseX() - m_DragX;
        int y = input->GetMouseY() - m_DragY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        m_pOwner->MoveAllWindows(x, y);
    }
    ClearHover();
    if (input) {
        const int mx = input->GetMouseX();
        const int my = input->GetMouseY();
        for (int i = 0; i < GetControlCount(); ++i) {
            const CUIControlBase* control = GetControl(i);
            if (!control || !control->HitTest(mx, my)) continue;
            if (IsCell(i)) {
                const int row = (i - kFirstCell) / kSlots;
                const int column = (i - kFirstCell) % kSlots;
                m_HoveredSlot = column;
                if (column != kExtra) {
                    m_pHoveredRecipe = GetRecipe(GetFirstRow() + row);
                    m_HoveredColumn = column;
                }
            } else if (i >= kFirstProductIcon && i < kFirstProductIcon + kRows) {
                m_pHoveredRecipe = GetRecipe(GetFirstRow() + i - kFirstProductIcon);
                m_ProductHover = 1;
            } else if (m_Kind.selector != CompositionUpgradeSelector::Tabs && i >= kFirstSelector &&
                       i < kFirstCell) {
                m_HoveredSelector = SelectorAt(i);
            }
            break;
        }
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        if (CUIControlBase* control = GetControl(i)) {
            control->OnMouseHover();
            if (i == kListScroll && control->m_Pressed)
                if (const CUIControlScrollBar* bar = ScrollBar(i)) m_ListPosition = bar->m_Position;
        }
    }
    return IsMouseOver();
}

bool CCompositionUpgradeWindow::OnMouseWheel(int delta) {
    if (!m_Kind.wheel) return false;
    CUIControlScrollBar* bar = ScrollBar(kListScroll);
    if (!bar || !bar->OnMouseWheel(delta)) return false;
    m_ListPosition = bar->m_Position;
    return true;
}

void CCompositionUpgradeWindow::Update(float elapsedSeconds) {
    AnswerConfirm(elapsedSeconds, [this] { StartComposition(); });
    if (AdvanceResultRoll(elapsedSeconds) && m_ResultStored) ApplyCompositionResult();
}

void CCompositionUpgradeWindow::DrawSelectors() {
    UI2DBatcher& batcher = GetUI2DBatcher();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const ClientSetItemScript* sets = m_pOwner ? m_pOwner->GetSetItems() : nullptr;
    for (int control = kFirstSelector; control < kFirstSelector + m_Kind.selectors; ++control) {
        const int index = SelectorAt(control);
        const CUIControlBase* at = GetControl(control);
        if (index < 0 || !at) continue;
        ResHandle handle = ResHandle::Null();
        if (m_Kind.selector == CompositionUpgradeSelector::Sets && sets) {
            if (const SetItemRecord* set = GetSetEntry(index)) handle = sets->GetIconHandle(set->m_Type);
        } else if (m_Kind.selector == CompositionUpgradeSelector::Entries && catalogue) {
            const ItemUpgradeEntry* entry = UpgradeNth(ShieldList(), index);
            if (entry && catalogue->GetScriptTable() &&
                catalogue->GetScriptTable()->FindScript(static_cast<uint32_t>(entry->m_ItemType)))
                handle = catalogue->GetIconHandleByID(static_cast<uint32_t>(entry->m_ItemType));
        }
        if (handle == ResHandle::Null()) continue;
        if (HalixTexture* icon = batcher.GetTexture(handle)) batcher.DrawTexture(icon, at->m_X, at->m_Y, 2);
    }
}

void CCompositionUpgradeWindow::DrawTooltips() {
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (m_HoveredSelector >= 0 && m_Kind.selector != CompositionUpgradeSelector::Tabs) {
        CUIInfoBox* box = CUIInfoBox::OpenAtMouse(m_pOwner ? m_pOwner->GetWindows() : nullptr);
        std::string name;
        if (m_Kind.selector == CompositionUpgradeSelector::Sets) {
            if (const SetItemRecord* set = GetSetEntry(m_HoveredSelector)) name = set->m_Name;
        } else if (const ItemUpgradeEntry* entry = UpgradeNth(ShieldList(), m_HoveredSelector);
                   entry && catalogue) {
            const CItemScriptTable* scripts = catalogue->GetScriptTable();
            if (const CItemScript* script =
                    scripts ? scripts->FindScript(static_cast<uint32_t>(entry->m_ItemType)) : nullptr)
                name = script->m_Name;
        }
        if (box) box->AddLine(name.c_str(), CUIInfoBox::kPlainColour, false);
        return;
    }
    if (!catalogue || !m_pHoveredRecipe) return;
    HalixItem* hovered = m_HoveredSlot >= 0 ? GetMaterial(m_HoveredSlot) : nullptr;
    const bool ancient = m_Kind.selector == CompositionUpgradeSelector::Tabs;
    if (m_ProductHover) {
        // The entity type makes a missing material read as the column's hint text.
        catalogue->ShowItemTypeToolTip(static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType), 1,
                                       static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType2),
                                       ancient ? 0xB0010u : 0xB0021u, GetMaterial(kMaterial), nullptr, 0,
                                       0.0);
    } else if (hovered && m_pHoveredRecipe == m_pRecipe) {
        catalogue->ShowItemToolTip(hovered, 1, 1, 0, 0, -1);
    } else if (m_HoveredColumn == kBase) {
        catalogue->ShowItemTypeToolTip(static_cast<uint32_t>(m_pHoveredRecipe->m_ItemType2), 0, 0, 0, nullptr,
                                       nullptr, 0, 0.0);
    } else if (m_HoveredColumn == kMaterial) {
        const char* text = GameText(ancient ? 3420 : 3047);
        catalogue->ShowTextToolTip(text ? text : "");
    }
}

void CCompositionUpgradeWindow::Draw() {
    if (CUIIMECommon::IsDeviceLost()) return;
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    DrawSelectors();
    UI2DBatcher& batcher = GetUI2DBatcher();
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const bool wide = UpgradeFeature(80);
    if (catalogue) {
        for (int row = 0; row < kRows; ++row) {
            const ItemUpgradeEntry* entry = GetRecipe(GetFirstRow() + row);
            const CUIControlBase* at = GetControl(kFirstProductIcon + (wide ? row : kSlots * row));
            if (!entry || !at) continue;
            if (HalixTexture* icon = batcher.GetTexture(
                    catalogue->GetIconHandleByID(static_cast<uint32_t>(entry->m_ItemType))))
                batcher.DrawTexture(icon, at->m_X, at->m_Y, 2);
        }
        const int row = m_ChosenRow - GetFirstRow();
        if (m_pRecipe && row >= 0 && row < kRows) {
            for (int column = 0; column < (wide ? kSlots : kSlots - 1); ++column) {
                const HalixItem* item = GetMaterial(column);
                const CUIControlBase* cell = GetControl(Cell(row, column));
                if (!item || !cell) continue;
                if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
                    batcher.DrawTexture(icon, cell->m_X, cell->m_Y, 2);
            }
        }
    }
    int selectedControl = -1;
    if (m_Kind.selector == CompositionUpgradeSelector::Tabs) {
        selectedControl = m_Selected;
    } else {
        const int step = m_Kind.selector == CompositionUpgradeSelector::Sets ? kSetsPerStep : 1;
        const int k = m_Selected - step * m_ListPosition;
        if (k >= 0 && k < m_Kind.selectors) selectedControl = kFirstSelector + k;
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (i == selectedControl && control && control->GetChild(1))
            DrawControl(control->GetChild(1));
        else
            DrawControl(control);
    }
    DrawTooltips();
    if (CUIEffect_SF* animation = ResultAnimation(); animation && animation->IsVisible()) animation->Draw();
    if (m_pConfirm) m_pConfirm->Draw();
}

void CCompositionUpgradeWindow::Hide() {
    CUIBase::Hide();
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Hide();
    if (m_ResultStored) ApplyCompositionResult();
    if (!m_RequestPending) ResetComposition();
}

void CCompositionUpgradeWindow::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}
