#include "windows/craft/CCompositionBase.h"

#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "windows/craft/CCompositionWindowMgr.h"

namespace {

const char* ConfirmText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

}  // namespace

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

bool CCompositionBase::IsMouseOver() {
    if (m_pConfirm && m_pConfirm->IsMouseOver()) return true;
    return CUIBase::IsMouseOver();
}
