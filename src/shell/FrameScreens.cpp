/*
 * Answers the screen questions of other code by walking from the frame manager to the current
 * frame, its sheet list and the sheet. Nothing is cached, and a missing link anywhere on that path
 * gives 0, null or no action, so calls are harmless before the first frame exists.
 */
#include "shell/FrameScreens.h"

#include "frontend/CLoadingSheet.h"
#include "frontend/SheetListClass.h"
#include "net/messages/MapLoginChain.h"
#include "shell/DocFrameClass.h"
#include "shell/DocFrameManagerClass.h"
#include "shell/GameDocFrameClass.h"
#include "shell/GateDocFrameClass2.h"

namespace {

DocFrameClass* CurrentFrame() {
    DocFrameManagerClass* frames = DocFrameManagerClass::GetInstance();
    return frames ? frames->GetCurrentFrame() : nullptr;
}

// The dynamic_cast gives null if the sheet found under this id is of another class, so login steps
// and failures are then dropped silently.
CLoadingSheet* LoadingSheet() {
    DocFrameManagerClass* frames = DocFrameManagerClass::GetInstance();
    return frames ? dynamic_cast<CLoadingSheet*>(frames->GetCurrentSheet(kLoadingSheetId)) : nullptr;
}

}  // namespace

FrameScreens& FrameScreens::Instance() {
    static FrameScreens screens;
    return screens;
}

int32_t FrameScreens::CurrentFrameId() {
    DocFrameClass* frame = CurrentFrame();
    return frame ? frame->GetFrameId() : 0;
}

// Callers cannot tell a missing frame, sheet list or sheet apart, since all three give 0.
int32_t FrameScreens::CurrentSheetId() {
    DocFrameClass* frame = CurrentFrame();
    SheetListClass* sheets = frame ? frame->GetSheetList() : nullptr;
    SheetClass* sheet = sheets ? sheets->GetCurrent() : nullptr;
    return sheet ? sheet->GetId() : 0;
}

SheetClass* FrameScreens::FindSheet(int32_t sheetId) {
    DocFrameManagerClass* frames = DocFrameManagerClass::GetInstance();
    return frames ? frames->GetCurrentSheet(sheetId) : nullptr;
}

bool FrameScreens::GameFrameExists() {
    return GameDocFrameClass::GetInstance() != nullptr;
}

void FrameScreens::ShowLoginErrorBox(int32_t code) {
    GateDocFrameClass2::ShowLoginErrorBox(code);
}

void FrameScreens::SetLoginStep(int32_t step) {
    if (CLoadingSheet* sheet = LoadingSheet()) sheet->SetLoginStep(step);
}

void FrameScreens::ReportLoginFail(int32_t protocol, int32_t result) {
    if (CLoadingSheet* sheet = LoadingSheet()) sheet->OnLoginFail(protocol, result);
}
