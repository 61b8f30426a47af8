/*
 * Provides the shared machinery of the composition windows: input dispatch, held materials, the
 * request cycle and recipe rows. Materials are kept as item ids and marked in use; a start request
 * leads through SendRequest to a pending state, and the reply is stored until Update sees both
 * gauge and animation finish, or applied at once if the window is hidden. ResetComposition is the
 * common end of a cycle and returns marks and request state. While the confirm dialog is open it
 * takes the mouse input of the material windows, and a gauge blocks their clicks. The row template
 * adds a single chosen recipe whose columns are the material slots.
 */
#include "windows/craft/CCompositionBase.h"

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CItemCombinationTable.h"
#include "tables/CItemScript.h"
#include "tables/CItemUpgradeTable.h"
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

constexpr int32_t kRowAttrTimeLimit = 78;

const char* ConfirmText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

}  // namespace

// emplace does not overwrite, so a second handler registered for the same kind and control does
// not replace the first.
void CompositionHandlerTable::RegisterHandler(int kind, int control, Handler handler) {
    m_Handlers[kind].emplace(control, std::move(handler));
}

// Both ends are included, and first greater than last registers nothing. A handler gets no
// argument, so one shared by a range has to find the control through the window's own state.
void CompositionHandlerTable::RegisterHandlerRange(int kind, int first, int last, const Handler& handler) {
    for (int control = first; control <= last; ++control) RegisterHandler(kind, control, handler);
}

// False means nothing was run. A control of -1, meaning no control was hit, simply finds no entry,
// so callers need not test for it.
bool CompositionHandlerTable::Run(int kind, int control) const {
    const auto byKind = m_Handlers.find(kind);
    if (byKind == m_Handlers.end()) return false;
    const auto handler = byKind->second.find(control);
    if (handler == byKind->second.end() || !handler->second) return false;
    handler->second();
    return true;
}

CCompositionBase::CCompositionBase(CCompositionWindowMgr* owner, int32_t type)
    : CUIBase(kWindowId), m_pOwner(owner), m_Type(type) {}

CCompositionBase::~CCompositionBase() = default;

// Only puts the question up. The answer is polled by AnswerConfirm in a later Update, and until
// then a non-null m_pConfirm is what makes the window modal.
void CCompositionBase::ShowOptionLimitConfirm() {
    CloseConfirmDialog();
    m_pConfirm = std::make_unique<CUIChildDlg>(kWindowId, 0, 0, 0, 0, ConfirmText(kConfirmTitleText), 0, true,
                                               true, false, false, 32);
    m_pConfirm->SetMessage(ConfirmText(kConfirmText), 13);
    m_pConfirm->CenterHorizontally(200);
    m_pConfirm->Show();
}

void CCompositionBase::CloseConfirmDialog() {
    m_pConfirm.reset();
}

// Tests whether the owner has a gauge at all, not how full it is. A full gauge therefore still
// blocks input until CloseProgressGauge.
bool CCompositionBase::IsGaugeRunning() const {
    return m_pOwner && m_pOwner->GetGauge();
}

// Looked up by id on each call instead of being cached, so no pointer outlives the effect window.
// Callers must accept null.
CUIEffect_SF* CCompositionBase::ResultAnimation() const {
    CUIWindowMgr* windows = m_pOwner ? m_pOwner->GetWindows() : nullptr;
    return windows ? dynamic_cast<CUIEffect_SF*>(windows->FindWindowById(CUIEffect_SF::kWindowId)) : nullptr;
}

// The answer is copied before start runs, since start may fail into ResetComposition, which
// destroys the dialog. The second close is then harmless. Any answer other than ok or cancel
// leaves the dialog open for the next frame.
void CCompositionBase::AnswerConfirm(float elapsedSeconds, const std::function<void()>& start) {
    if (!m_pConfirm) return;
    m_pConfirm->Update(elapsedSeconds);
    const int32_t answer = m_pConfirm->GetResult();
    if (answer == CUIChildDlg::kOk) {
        start();
        CloseConfirmDialog();
    } else if (answer == CUIChildDlg::kCancel) {
        CloseConfirmDialog();
    }
}

// Returns true once per run, on the frame where the animation is done and the gauge is full;
// whichever ends first waits for the other. Without a gauge or a visible animation it returns
// false.
bool CCompositionBase::AdvanceResultRoll(float elapsedSeconds) {
    CUIGauge* gauge = m_pOwner ? m_pOwner->GetGauge() : nullptr;
    if (!gauge) return false;
    gauge->Update(elapsedSeconds);
    CUIEffect_SF* animation = ResultAnimation();
    if (!animation || !animation->IsVisible()) return false;
    if (animation->IsDone() && gauge->IsFull()) {
        // Hiding it here makes the visibility test above fail on the next frame, so the result is
        // not applied a second time.
        animation->Hide();
        return true;
    }
    if (!animation->IsDone()) animation->Update(elapsedSeconds);
    return false;
}

// Serves clicks and drops in one walk over the controls. True means the dialog or a control took
// the click; a drop on its own yields false, even when put accepts the item.
bool CCompositionBase::MaterialButtonUp(const std::function<void(int)>& click,
                                        const std::function<bool(int, HalixItem*)>& put) {
    if (m_pConfirm) return m_pConfirm->OnLButtonUp();
    if (IsGaugeRunning()) return false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        if (control->OnLButtonUp()) {
            click(i);
            return true;
        }
        if (!control->OnLButtonUpInside()) continue;
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        HalixItem* held = mouse ? mouse->GetHeldItem() : nullptr;
        if (!held) return false;
        // An item whose inventory number is 0 cannot be used as a material: it is let go from the
        // pointer and put is not called.
        if (held->GetInven() == 0) {
            mouse->ResetHeld();
            return false;
        }
        if (!put(i, held)) return false;
    }
    return false;
}

// The dialog is asked as well because it need not lie within the window's own rectangle.
bool CCompositionBase::IsMouseOver() {
    if (m_pConfirm && m_pConfirm->IsMouseOver()) return true;
    return CUIBase::IsMouseOver();
}

CCompositionSubBase::CCompositionSubBase(const char* layout, CCompositionWindowMgr* owner, int32_t type,
                                         int32_t windowId)
    : CCompositionBase(owner, type), m_LayoutName(layout ? layout : ""), m_SubWindowId(windowId) {
    // The layout is loaded first, as ArrangeControls works on the controls it creates.
    LoadWindowLayout(*this, m_LayoutName.c_str());
    ArrangeControls();
}

CCompositionSubBase::~CCompositionSubBase() = default;

// The first control to take the press wins, and its index stays in m_ClickedIndex for a derived
// class to look up its handler. It is reset to -1 first, so a press on empty space does not repeat
// the previous control.
bool CCompositionSubBase::OnLButtonDown() {
    m_ClickedIndex = -1;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        m_ClickedIndex = i;
        m_ClickKind = 0;
        return true;
    }
    return false;
}

bool CCompositionSubBase::OnLButtonUp() {
    m_ClickedIndex = -1;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        m_ClickedIndex = i;
        m_ClickKind = 1;
        return true;
    }
    return false;
}

// There is no early exit: every control gets its hover call, so that it can update itself, and
// where several report a hover the last one is kept.
bool CCompositionSubBase::OnMouseMove() {
    m_HoveredIndex = -1;
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnMouseHover()) m_HoveredIndex = i;
    return false;
}

// Either answer merely closes the dialog here; a window that must act on ok needs its own Update.
void CCompositionSubBase::Update(float elapsedSeconds) {
    if (!m_pConfirm) return;
    m_pConfirm->Update(elapsedSeconds);
    const int32_t answer = m_pConfirm->GetResult();
    if (answer == CUIChildDlg::kOk || answer == CUIChildDlg::kCancel) CloseConfirmDialog();
}

// A negative slot count becomes zero slots, as the cast to size_t would otherwise ask for an
// enormous vector.
CCompositionMaterialBase::CCompositionMaterialBase(CCompositionWindowMgr* owner, int32_t type,
                                                   int materialSlots, CompositionReply resultKind)
    : CCompositionBase(owner, type),
      m_ResultKind(resultKind),
      m_Result(resultKind),
      m_Materials(static_cast<size_t>(materialSlots > 0 ? materialSlots : 0)) {}

CCompositionMaterialBase::~CCompositionMaterialBase() = default;

bool CCompositionMaterialBase::Feature(uint32_t n) {
    return CFeatureSwitch::Instance().IsEnabled(n);
}

// kEmptyLine is not looked up as a text; it posts an empty line, which KeptBaseFailureText relies
// on.
void CCompositionMaterialBase::ChatText(int32_t id, int kind) {
    const char* text = id == kEmptyLine ? nullptr : GameText(id);
    Services().Chat().AddSystemMessage(text ? text : "", kind);
}

void CCompositionMaterialBase::Sound(const char* name) {
    Services().Sound().PlayInterfaceSound(name);
}

// The pickup sound stands in only for a script without a sound of its own. An item with no script
// stays silent.
void CCompositionMaterialBase::ItemSound(const HalixItem* item, bool pickupWhenSilent) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (!script) return;
    if (!script->m_Sound1.empty())
        Sound(script->m_Sound1.c_str());
    else if (pickupWhenSilent)
        Sound("pickup.wav");
}

HalixItemSlotManager* CCompositionMaterialBase::LocalSlots() {
    return HalixItemSlotManager::GetLocal();
}

// Resolves the id on each call, so an item that has left the inventory reads as an empty slot
// instead of a dangling pointer. A slot out of range also gives null.
HalixItem* CCompositionMaterialBase::GetMaterial(int slot) const {
    const HalixItemSlotManager* slots = LocalSlots();
    if (!slots || slot < 0 || slot >= MaterialSlots()) return nullptr;
    const HalixID2& id = m_Materials[static_cast<size_t>(slot)];
    return id.IsNull() ? nullptr : slots->FindItemByID2(id);
}

// The caller must pass a valid slot and a non-null item, and the slot must be empty: an id already
// there would be overwritten and its item would keep its in-use mark.
void CCompositionMaterialBase::HoldMaterial(int slot, HalixItem* item, bool pickupWhenSilent) {
    ItemSound(item, pickupWhenSilent);
    item->SetInUse(true);
    m_Materials[static_cast<size_t>(slot)] = item->GetID();
}

// The item is looked up before the slot is cleared, since the id is the only link to it. Clearing
// also happens when the item is already gone, so a later reset leaves this slot alone.
void CCompositionMaterialBase::UseUpMaterial(HalixItemSlotManager& slots, int slot) {
    if (HalixItem* item = GetMaterial(slot)) slots.DeleteSlotItem(item, __LINE__, __FILE__, "Composition");
    ClearMaterial(slot);
}

// Works on the slot the pointer was last over. The hover is cleared afterwards, so a repeated call
// does nothing until the pointer moves over a cell again.
void CCompositionMaterialBase::RemoveMaterial() {
    if (!LocalSlots() || m_HoveredSlot < 0 || m_HoveredSlot >= MaterialSlots()) return;
    HalixItem* item = GetMaterial(m_HoveredSlot);
    if (!item) return;
    ItemSound(item);
    item->SetInUse(false);
    ClearMaterial(m_HoveredSlot);
    ClearHover();
    m_HoveredSlot = -1;
}

// When the dialog is shown nothing is sent yet. Update calls StartComposition directly on ok,
// without counting the options again.
void CCompositionMaterialBase::ConfirmOrStart() {
    if (ExceedsOptionLimit())
        ShowOptionLimitConfirm();
    else
        StartComposition();
}

void CCompositionMaterialBase::StartComposition() {
    if (!ReadyToStart()) return;
    if (m_pOwner) m_pOwner->CloseProgressGauge();
    // The pending flag is tested before RequestComposition, so a window never has two requests
    // out. The gauge and animation start only once the request has gone.
    if (!m_RequestPending && RequestComposition() && m_pOwner) {
        m_pOwner->StartProgressGauge();
        if (CUIEffect_SF* animation = ResultAnimation()) animation->Show();
    }
    Sound("ing.wav");
}

// Common last step for a derived RequestComposition. A failed send resets the whole window, which
// frees the held items; since the pending flag is not set yet, that reset does not release the
// slot manager's request state.
bool CCompositionMaterialBase::SendRequest(HalixItemSlotManager& slots, uint16_t id, const void* request,
                                           size_t size, int32_t busyCode) {
    if (!slots.SendPlainRequest(id, request, size)) {
        ResetComposition();
        return false;
    }
    slots.SetBusyState(busyCode);
    m_RequestPending = 1;
    if (m_pOwner) m_pOwner->OnRequestSent(*this);
    return true;
}

void CCompositionMaterialBase::StoreCompositionResult(const CompositionResult& result) {
    m_ResultStored = 1;
    m_Result = result;
    // Hidden while on the wire: no gauge or animation will run for it, so it is applied now.
    if (!IsVisible()) {
        ApplyCompositionResult();
        return;
    }
    // Only starts the show. The stored result is applied later by Update, when AdvanceResultRoll
    // reports the end.
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Start(Succeeded(result));
}

// A null item means the reply could not be turned into an item; that gets its own chat line and
// none of the success effects.
void CCompositionMaterialBase::AnnounceProduct(HalixItem* made) {
    if (!made) {
        ChatText(1101, 12);
        return;
    }
    Sound("suces.wav");
    ChatText(602, 12);
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(CUIEffect::kSuccess);
        effects->SetEffectsLifetime(2.0f);
    }
    Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice22.wav");
    ItemSound(made);
}

// Base lost gives 601. Base kept gives 612, unless extendedWithoutExtra is set: then it is 614 for
// a player with kKeptEffect and an empty line for one without. For example (true, true) without
// the effect returns kEmptyLine.
int32_t CCompositionMaterialBase::KeptBaseFailureText(bool baseKept, bool extendedWithoutExtra) {
    if (!baseKept) return 601;
    if (!extendedWithoutExtra) return 612;
    return LocalPlayerHasEffect(kKeptEffect) ? 614 : kEmptyLine;
}

bool CCompositionMaterialBase::LocalPlayerHasEffect(uint32_t effect) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
    return skills && skills->HasSkillEffect(effect);
}

void CCompositionMaterialBase::AnnounceFailure(int32_t text) {
    Sound("fail.wav");
    ChatText(text, 12);
    if (CUIEffectMgr* effects = CUIEffectMgr::GetInstance()) {
        effects->AddEffect(CUIEffect::kFailure);
        effects->SetEffectsLifetime(2.0f);
    }
    Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice21.wav");
}

// Returns a window to its idle state, and is also the last step after a result. Slots already used
// up are empty by then, so the loop frees only items that were kept. Without a slot manager
// nothing is changed.
void CCompositionMaterialBase::ResetComposition() {
    HalixItemSlotManager* slots = LocalSlots();
    if (!slots) return;
    // Remembered before the flag is cleared, because the release below must happen only for a
    // request of this window; the request state belongs to all users of the slot manager.
    const bool wasPending = m_RequestPending != 0;
    ClearSelection();
    m_RequestPending = 0;
    m_ResultStored = 0;
    ClearHover();
    m_HoveredSlot = -1;
    if (m_pOwner) m_pOwner->CloseProgressGauge();
    m_Result = CompositionResult(m_ResultKind);
    for (int slot = 0; slot < MaterialSlots(); ++slot) {
        if (HalixItem* item = GetMaterial(slot)) {
            ItemSound(item);
            item->SetInUse(false);
        }
        ClearMaterial(slot);
    }
    if (wasPending) slots->ReleaseRequest();
    CloseConfirmDialog();
    // The owner is told last, when the flags, slots and dialog are already reset, so that it sees
    // an idle window.
    if (m_pOwner) m_pOwner->OnCompositionFinished(*this);
}

void CCompositionMaterialBase::CloseByButton(bool resetFirst) {
    Sound("click.wav");
    ChatText(10003, 12);
    if (resetFirst) ResetComposition();
    if (CUIWindowMgr* windows = m_pOwner ? m_pOwner->GetWindows() : nullptr)
        windows->CloseWindowById(CCompositionWindowMgr::kWindowId);
}

// The kind is changed between closing and reopening, so the reopened window comes up with the
// sibling already selected. The reset has to come before the selection moves away from this
// composition.
void CCompositionMaterialBase::SwitchTo(int32_t siblingType, bool resetFirst) {
    CUIWindowMgr* windows = m_pOwner ? m_pOwner->GetWindows() : nullptr;
    Sound("click.wav");
    if (resetFirst) ResetComposition();
    if (windows) windows->CloseWindowById(CCompositionWindowMgr::kWindowId);
    if (m_pOwner) m_pOwner->SelectComposition(siblingType);
    if (windows) windows->OpenWindowById(CCompositionWindowMgr::kWindowId, 0);
}

bool CCompositionMaterialBase::OnLButtonDown() {
    if (m_pConfirm) return m_pConfirm->OnLButtonDown();
    if (IsGaugeRunning()) return false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        // Stores the pointer's offset within the window, which OnMouseMove subtracts for as long
        // as the title stays pressed.
        if (i == kTitleControl) GrabWindow(*this, m_DragX, m_DragY);
        OnControlDown(i);
        return true;
    }
    return false;
}

bool CCompositionMaterialBase::OnLButtonUp() {
    return MaterialButtonUp([this](int control) { HandleClick(control); },
                            [this](int control, HalixItem* item) { return PutMaterial(control, item); });
}

// With the dialog open, neither dragging nor hover tracking takes place. Otherwise the drag goes
// through the owner, so that all its windows move together.
bool CCompositionMaterialBase::OnMouseMove() {
    if (m_pConfirm) {
        m_pConfirm->OnMouseMove();
        return IsMouseOver();
    }
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const CUIControlBase* title = GetControl(kTitleControl);
    if (title && title->m_Pressed && input && m_pOwner) {
        int x = input->GetMouseX() - m_DragX;
        int y = input->GetMouseY() - m_DragY;
        SnapWindowPosToScreen(x, y, m_Width, m_Height);
        m_pOwner->MoveAllWindows(x, y);
    }
    // The old hover is dropped before tracking, so a pointer that has left a cell does not keep
    // its recipe highlighted.
    ClearHover();
    if (!TrackHover(input)) return false;
    return IsMouseOver();
}

void CCompositionMaterialBase::Update(float elapsedSeconds) {
    AnswerConfirm(elapsedSeconds, [this] { StartComposition(); });
    // The roll is advanced on every frame, result or not, because it stands left of the test.
    if (AdvanceResultRoll(elapsedSeconds) && m_ResultStored) ApplyCompositionResult();
}

// The base class hides the window first, so IsVisible is already false for anything below. A
// stored result is applied at once. A request without a reply keeps its materials marked, and
// StoreCompositionResult applies the reply when it arrives; otherwise everything held is freed.
void CCompositionMaterialBase::Hide() {
    CUIBase::Hide();
    if (CUIEffect_SF* animation = ResultAnimation()) animation->Hide();
    if (m_ResultStored) ApplyCompositionResult();
    if (!m_RequestPending) ResetComposition();
}

// Returns false when the device is lost, which tells the caller to skip the rest of its drawing.
bool CCompositionMaterialBase::DrawBack() {
    if (CUIIMECommon::IsDeviceLost()) return false;
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    return true;
}

// The selected control is replaced by its child 1 where it has one. An index that matches no
// control, such as -1, draws them all normally.
void CCompositionMaterialBase::DrawControls(int selected) {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (i == selected && control && control->GetChild(1))
            DrawControl(control->GetChild(1));
        else
            DrawControl(control);
    }
}

void CCompositionMaterialBase::DrawResultAndConfirm() {
    if (CUIEffect_SF* animation = ResultAnimation(); animation && animation->IsVisible()) animation->Draw();
    // Drawn last so that the dialog lies on top of the animation.
    if (m_pConfirm) m_pConfirm->Draw();
}

// Only layout.slots material slots are created, enough for one row: just one recipe can be filled
// at a time, and the slot index is the column.
template <class Entry>
CCompositionRowWindow<Entry>::CCompositionRowWindow(CCompositionWindowMgr* owner, int32_t type,
                                                    const CompositionRowLayout& layout,
                                                    CompositionReply resultKind)
    : CCompositionMaterialBase(owner, type, layout.slots, resultKind), m_Layout(layout) {}

template <class Entry>
CCompositionRowWindow<Entry>::~CCompositionRowWindow() = default;

template <class Entry>
CUIControlScrollBar* CCompositionRowWindow<Entry>::ScrollBar(int control) const {
    return dynamic_cast<CUIControlScrollBar*>(GetControl(control));
}

// Besides checking, the first item dropped picks the row's recipe, and this stays set even if a
// later check fails; PutMaterial undoes it through DeselectIfEmpty.
template <class Entry>
bool CCompositionRowWindow<Entry>::CheckMaterial(int control, HalixItem* item) {
    if (!item || !IsCell(control)) return false;
    // With 4 slots a row and FirstRow at 2, the cell 7 places after firstCell is table row 7 / 4 +
    // 2 = 3 and column 7 % 4 = 3.
    const int row = (control - m_Layout.firstCell) / m_Layout.slots + FirstRow();
    const int column = (control - m_Layout.firstCell) % m_Layout.slots;
    const Entry* entry = GetRecipe(row);
    if (!m_pRecipe) {
        if (!entry) return false;
        m_pRecipe = entry;
        m_ChosenRow = row;
    }
    // Compares entry addresses. It also refuses a null entry once a recipe is chosen, so the
    // dereference at the end is always valid.
    if (entry != m_pRecipe) {
        ChatText(608, 6);
        return false;
    }
    if (GetMaterial(column)) return false;
    // With feature 150 on, an item whose time-limit attribute is above zero is refused as a
    // material.
    if (Feature(150) && item->GetAttribute(kRowAttrTimeLimit) > 0) {
        ChatText(3517, 6);
        return false;
    }
    return FitsColumn(column, *item, *entry);
}

template <class Entry>
bool CCompositionRowWindow<Entry>::PutMaterial(int control, HalixItem* item) {
    if (!item || !LocalSlots() || !IsCell(control)) return false;
    if (!CheckMaterial(control, item)) {
        // Without this, a wrong first item would leave its row chosen and block every other row,
        // although nothing had been placed.
        DeselectIfEmpty();
        return false;
    }
    // An item another window holds is refused; the row it chose stays chosen.
    if (item->IsInUse()) return false;
    HoldMaterial((control - m_Layout.firstCell) % m_Layout.slots, item, m_Layout.pickupWhenSilent);
    return true;
}

// Keeps the chosen recipe as long as one slot still resolves to an item.
template <class Entry>
void CCompositionRowWindow<Entry>::DeselectIfEmpty() {
    if (!m_pRecipe) return;
    for (int slot = 0; slot < m_Layout.slots; ++slot)
        if (GetMaterial(slot)) return;
    m_pRecipe = nullptr;
    m_ChosenRow = -1;
}

template <class Entry>
void CCompositionRowWindow<Entry>::ClearHover() {
    m_pHoveredRecipe = nullptr;
    m_HoveredColumn = -1;
    m_ProductHover = 0;
}

template <class Entry>
void CCompositionRowWindow<Entry>::ClearSelection() {
    m_pRecipe = nullptr;
    m_ChosenRow = -1;
}

// Counts options over the first optionSlots slots once slots 0 and 1 are both filled. Exactly the
// limit is still allowed: with a limit of 5, items with 3 and 2 options pass, while 3 and 3 bring
// up the confirmation.
template <class Entry>
bool CCompositionRowWindow<Entry>::ExceedsOptionLimit() {
    if (!GetMaterial(0) || !GetMaterial(1)) return false;
    int options = 0;
    for (int slot = 0; slot < m_Layout.optionSlots; ++slot)
        if (HalixItem* item = GetMaterial(slot)) options += HalixItemManager::CountOptions(item);
    return options > m_OptionLimit;
}

template <class Entry>
void CCompositionRowWindow<Entry>::ComposeChecked() {
    // Noted before the start, since applying the result may clear the last slot before FailureText
    // is asked.
    m_ExtraMaterial = GetMaterial(m_Layout.slots - 1) ? 1 : 0;
    ConfirmOrStart();
}

// The materials go first, then the product is made from the stored result, and the reset comes
// last because it replaces m_Result.
template <class Entry>
void CCompositionRowWindow<Entry>::ApplyCompositionResult() {
    HalixItemSlotManager* slots = LocalSlots();
    if (!slots) return;
    const bool baseKept = m_Result.BaseKept() != 0;
    // A kept base means the first slots are skipped. With 4 slots and firstDeletedWhenKept at 1,
    // slots 1 to 3 are deleted, and the item in slot 0 loses its mark in ResetComposition.
    for (int slot = baseKept ? m_Layout.firstDeletedWhenKept : 0; slot < m_Layout.slots; ++slot)
        UseUpMaterial(*slots, slot);
    if (m_Result.Succeeded()) {
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        AnnounceProduct(catalogue ? catalogue->CreateAndAddItem(m_Result.Item(0), *slots, true) : nullptr);
    } else {
        AnnounceFailure(FailureText(baseKept));
    }
    ResetComposition();
}

// True tells the caller that the click belonged to a scroll bar and needs no further handling,
// even if the control turns out not to be one.
template <class Entry>
bool CCompositionRowWindow<Entry>::ScrollClicked(int control) {
    if (control == m_Layout.inertScroll) {
        if (const CUIControlScrollBar* bar = ScrollBar(control)) m_InertPosition = bar->m_Position;
        return true;
    }
    if (control == m_Layout.listScroll) {
        if (const CUIControlScrollBar* bar = ScrollBar(control)) m_ListPosition = bar->m_Position;
        return true;
    }
    return false;
}

template <class Entry>
void CCompositionRowWindow<Entry>::OnControlDown(int control) {
    // The cast fails for ordinary controls, so they pass through here without effect.
    if (const CUIControlScrollBar* bar = ScrollBar(control)) {
        if (control == m_Layout.inertScroll) m_InertPosition = bar->m_Position;
        if (control == m_Layout.listScroll) m_ListPosition = bar->m_Position;
    }
}

// Finds the first control under the pointer and records what it stands for. False means that
// HoverOther had no use for it and no drag is on; the hover calls at the end are then skipped.
template <class Entry>
bool CCompositionRowWindow<Entry>::TrackHover(const InputDeviceClass* input) {
    // A dragged thumb keeps following the pointer wherever it goes.
    const CUIControlBase* list = GetControl(m_Layout.listScroll);
    const bool dragging = list && list->m_Pressed;
    if (input) {
        const int mx = input->GetMouseX();
        const int my = input->GetMouseY();
        for (int i = 0; i < GetControlCount(); ++i) {
            const CUIControlBase* control = GetControl(i);
            if (!control || !control->HitTest(mx, my)) continue;
            if (IsCell(i)) {
                const int row = (i - m_Layout.firstCell) / m_Layout.slots;
                const int column = (i - m_Layout.firstCell) % m_Layout.slots;
                m_HoveredSlot = column;
                // The last column sets the slot but no recipe, so its material can still be
                // removed by hover although no recipe is recorded for it.
                if (column != m_Layout.slots - 1) {
                    m_pHoveredRecipe = GetRecipe(FirstRow() + row);
                    m_HoveredColumn = column;
                }
            } else if (i >= m_Layout.firstProductIcon && i < m_Layout.firstProductIcon + kRows) {
                m_pHoveredRecipe = GetRecipe(FirstRow() + i - m_Layout.firstProductIcon);
                m_ProductHover = 1;
            } else if (!HoverOther(i) && !dragging) {
                return false;
            }
            break;
        }
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        if (CUIControlBase* control = GetControl(i)) {
            control->OnMouseHover();
            // The position is read after the hover call, which is where the bar can follow the
            // pointer.
            if (i == m_Layout.listScroll && control->m_Pressed)
                if (const CUIControlScrollBar* bar = ScrollBar(i)) m_ListPosition = bar->m_Position;
        }
    }
    return true;
}

// The bar moves itself first and its new position is then copied, so the shown rows stay in step
// with the thumb.
template <class Entry>
bool CCompositionRowWindow<Entry>::OnMouseWheel(int delta) {
    if (!WheelScrolls()) return false;
    CUIControlScrollBar* bar = ScrollBar(m_Layout.listScroll);
    if (!bar || !bar->OnMouseWheel(delta)) return false;
    m_ListPosition = bar->m_Position;
    return true;
}

// Icons lie either one after another or one per group of cells. With 4 slots, row 2 is at
// firstProductIcon + 8 in the spread layout and at + 2 in the compact one, which feature 80
// selects.
template <class Entry>
int CCompositionRowWindow<Entry>::ProductIconControl(int row) const {
    const bool apart = m_Layout.productIconsFollowCells && !Feature(80);
    return m_Layout.firstProductIcon + (apart ? m_Layout.slots * row : row);
}

template <class Entry>
void CCompositionRowWindow<Entry>::DrawRows() {
    HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!catalogue) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    const bool wide = Feature(80);
    for (int row = 0; row < kRows; ++row) {
        const Entry* entry = GetRecipe(FirstRow() + row);
        const CUIControlBase* at = GetControl(ProductIconControl(row));
        // Rows past the end of the recipe list have no entry and stay blank.
        if (!entry || !at) continue;
        if (HalixTexture* icon =
                batcher.GetTexture(catalogue->GetIconHandleByID(static_cast<uint32_t>(entry->m_ItemType))))
            batcher.DrawTexture(icon, at->m_X, at->m_Y, 2);
    }
    const int row = m_ChosenRow - FirstRow();
    if (!m_pRecipe || row < 0 || row >= kRows) return;
    // Without feature 80 the last column is left out of this pass.
    const int columns = wide ? m_Layout.slots : m_Layout.slots - 1;
    for (int column = 0; column < columns; ++column) {
        const HalixItem* item = GetMaterial(column);
        const CUIControlBase* cell = GetControl(m_Layout.firstCell + m_Layout.slots * row + column);
        if (!item || !cell) continue;
        if (HalixTexture* icon = batcher.GetTexture(catalogue->GetItemIconHandle(item)))
            batcher.DrawTexture(icon, cell->m_X, cell->m_Y, 2);
    }
}

// Controls are arranged again after the base has taken the new rectangle, as their places depend
// on it.
template <class Entry>
void CCompositionRowWindow<Entry>::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}

// The template's bodies are in this source file, so other files can link only against the entry
// types instantiated here. A new entry type needs its own line.
template class CCompositionRowWindow<ItemCombinationEntry>;
template class CCompositionRowWindow<ItemUpgradeEntry>;
