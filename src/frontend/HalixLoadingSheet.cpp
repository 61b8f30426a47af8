/*
 * Draws the loading window on the main thread, while the inherited frame loop only asks for the
 * frames; the light variables are read again for each one, so a change shows on the next frame.
 */
#include "frontend/HalixLoadingSheet.h"

#include "core/CVariableManagerClass.h"
#include "frontend/CUILoading.h"
#include "frontend/FrontendFrame.h"

namespace {

float LoadingSheetLight(const char* name) {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables ? variables->GetFloat(name) : 0.0f;
}

}  // namespace

HalixLoadingSheet::HalixLoadingSheet() : m_pWindow(std::make_unique<CUILoading>(nullptr)) {}

HalixLoadingSheet::~HalixLoadingSheet() {
    Stop();
}

void HalixLoadingSheet::DrawFrame() {
    frontendframe::Begin(0, 0, 0, LoadingSheetLight("LIGHTR"), LoadingSheetLight("LIGHTG"),
                         LoadingSheetLight("LIGHTB"));
    m_pWindow->Draw();
    frontendframe::FlushAndPresent();
}
