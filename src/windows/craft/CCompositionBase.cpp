#include "windows/craft/CCompositionBase.h"

#include "item/HalixItem.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CCompositionWindowMgr.h"
#include "windows/hud/CUIEffect_SF.h"
#include "windows/hud/CUIGauge.h"

namespace {

const char* ConfirmText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

}  // namespace

void CompositionHandlerTable::RegisterHandler(int kind, int control, Handler handler) {
    m_Handlers[kind].emplace(control, std::move(handler));
}

void CompositionHandlerTable::RegisterHandlerRange(int kind, int first, int last, const Handler& handler) {
    for (int control = first; control <= last; ++control) RegisterHandler(kind, control, handler);
}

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

bool CCompositionBase::IsGaugeRunning() const {
    return m_pOwner && m_pOwner->GetGauge();
}

CUIEffect_SF* CCompositionBase::ResultAnimation() const {
    CUIWindowMgr* windows = m_pOwner ? m_pOwner->GetWindows() : nullptr;
    return windows ? dynamic_cast<CUIEffect_SF*>(windows->FindWindowById(CUIEffect_SF::kWindowId)) : nullptr;
}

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

bool CCompositionBase::AdvanceResultRoll(float elapsedSeconds) {
    CUIGauge* gauge = m_pOwner ? m_pOwner->GetGauge() : nullptr;
    if (!gauge) return false;
    gauge->Update(elapsedSeconds);
    CUIEffect_SF* animation = ResultAnimation();
    if (!animation || !animation->IsVisible()) return false;
    if (animation->IsDone() && gauge->IsFull()) {
        animation->Hide();
        return true;
    }
    if (!animation->IsDone()) animation->Update(elapsedSeconds);
    return false;
}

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
        if (held->GetInven() == 0) {
            mouse->ResetHeld();
            return false;
        }
        if (!put(i, held)) return false;
    }
    return false;
}

bool CCompositionBase::IsMouseOver() {
    if (m_pConfirm && m_pConfirm->IsMouseOver()) return true;
    return CUIBase::IsMouseOver();
}

CCompositionSubBase::CCompositionSubBase(const char* layout, CCompositionWindowMgr* owner, int32_t type,
                                         int32_t windowId)
    : CCompositionBase(owner, type), m_LayoutName(layout ? layout : ""), m_SubWindowId(windowId) {
    LoadWindowLayout(*this, m_LayoutName.c_str());
    ArrangeControls();
}

CCompositionSubBase::~CCompositionSubBase() = default;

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

bool CCompositionSubBase::OnMouseMove() {
    m_HoveredIndex = -1;
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i); control && control->OnMouseHover()) m_HoveredIndex = i;
    return false;
}

void CCompositionSubBase::Update(float elapsedSeconds) {
    if (!m_pConfirm) return;
    m_pConfirm->Update(elapsedSeconds);
    const int32_t answer = m_pConfirm->GetResult();
    if (answer == CUIChildDlg::kOk || answer == CUIChildDlg::kCancel) CloseConfirmDialog();
}
