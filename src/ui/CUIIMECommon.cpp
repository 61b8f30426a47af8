/*
 * Gives input-method windows their common parts: the current candidate page, the text of one
 * candidate, a device check and the frame.
 */
#include "ui/CUIIMECommon.h"

#include <cstring>

#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "ui/InputLocale.h"
#include "ui/UIWindowFrame.h"

CUIIMECommon::CUIIMECommon() : CUIBase(kWindowId) {}

CUIIMECommon::~CUIIMECommon() = default;

ImeCandidatePage CUIIMECommon::ReadCandidatePage() {
    const InputLocale& locale = GetInputLocale();
    ImeCandidatePage page;
    page.count = locale.GetCandidateCount();
    page.start = locale.GetCandidatePageStart();
    page.size = locale.GetCandidatePageSize();
    page.selection = locale.GetCandidateSelection();
    if (page.count == 0 || page.size == 0 || page.start >= page.count) return page;
    // Limits the page to the list: with 23 candidates and size 9, start 9 ends at 18 and start 18
    // at 23. Comparing the remainder avoids overflow in start + size.
    page.end = page.count - page.start >= page.size ? page.start + page.size : page.count;
    return page;
}

// The buffer must hold kCandidateBytes; the length passed on is one less, which reserves the final
// zero.
void CUIIMECommon::ReadCandidate(uint32_t index, char* buffer) {
    std::memset(buffer, 0, kCandidateBytes);
    GetInputLocale().GetCandidate(index, buffer, kCandidateBytes - 1);
}

// A missing engine or device counts as not lost.
bool CUIIMECommon::IsDeviceLost() {
    Halix3DClass* engine = Halix3DClass::Get();
    HalixD3DDevice* device = engine ? engine->GetDevice() : nullptr;
    return device && device->IsLost();
}

void CUIIMECommon::CreateFrame() {
    m_pFrame = LoadFramedLayout(*this, "ChildDlg.ui", 1);
    if (!m_pFrame) return;
    ArrangeControls();
    m_pFrame->SetRect(m_X, m_Y, m_Width, m_Height);
}
