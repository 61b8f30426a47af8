/*
 * Runs the sheet where a look is picked for a new character: input and drawing go straight to the
 * hosted window, and leaving the sheet is a request put into the global g_ScreenChangeRequest. The
 * chosen look is a static shared by all instances, so other sheets can read it without holding a
 * pointer to this one.
 */
#include "frontend/PlayerCreateSheet2.h"

#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "frontend/GateMessages.h"
#include "net/ScreenChangeRequest.h"
#if __has_include("frontend/CUICreateCharSel.h")
#include "frontend/CUICreateCharSel.h"
#endif

PlayerCreateSheet2::PlayerCreateSheet2(int32_t id, DocFrameClass* frame) : SheetClass(id, frame) {
    // The look is static and would outlive an earlier sheet, so a new sheet starts it at 0,
    // meaning none chosen.
    s_ChosenLook = 0;
#if __has_include("frontend/CUICreateCharSel.h")
    m_pWindow = new CUICreateCharSel(this);
#endif
}

PlayerCreateSheet2::~PlayerCreateSheet2() {
#if __has_include("frontend/CUICreateCharSel.h")
    delete m_pWindow;
#endif
}

void PlayerCreateSheet2::SetLook(uint32_t lookId) {
    s_ChosenLook = lookId;
    m_fChoiceTime = static_cast<float>(GetPerformanceTime());
}

void PlayerCreateSheet2::GoToAppearance() {
    g_ScreenChangeRequest.RequestSheet(ScreenChangeRequest::kCreatePlayer, true);
}

void PlayerCreateSheet2::GoToCharacterSelect() {
    // The request is made only if the registered sheet implements GateSelectSheetLink; a null or
    // different sheet makes the call do nothing.
    if (!dynamic_cast<GateSelectSheetLink*>(Services().Screens().FindSheet(kSelectSheetId))) return;
    g_ScreenChangeRequest.RequestSheet(ScreenChangeRequest::kSelectPlayer, true);
}

void PlayerCreateSheet2::Render(double) {
#if __has_include("frontend/CUICreateCharSel.h")
    if (m_pWindow) m_pWindow->Draw();
#endif
}

void PlayerCreateSheet2::OnLButtonDown() {
#if __has_include("frontend/CUICreateCharSel.h")
    if (m_pWindow) m_pWindow->OnLButtonDown();
#endif
}

void PlayerCreateSheet2::OnLButtonUp() {
#if __has_include("frontend/CUICreateCharSel.h")
    if (m_pWindow) m_pWindow->OnLButtonUp();
#endif
}

void PlayerCreateSheet2::OnMouseMove() {
#if __has_include("frontend/CUICreateCharSel.h")
    if (m_pWindow) m_pWindow->OnMouseMove();
#endif
}
