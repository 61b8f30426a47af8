/*
 * Drives a frame made of sheets. ProcessInput first carries out a waiting sheet change and clears
 * it so that it happens once, then each stage passes the elapsed time to the current sheet, or
 * does nothing without one.
 */
#include "shell/BuilderDocFrameClass2.h"

#include "net/ScreenChangeRequest.h"

void BuilderDocFrameClass2::ProcessInput(double elapsed) {
    // Sheet changes here are made at once, without a fade.
    if (g_ScreenChangeRequest.m_nKind == ScreenChangeRequest::kChangeSheet) {
        m_Sheets.ChangeSheet(g_ScreenChangeRequest.m_nSheetId, g_ScreenChangeRequest.m_nFrameOrEnter);
        g_ScreenChangeRequest.Clear();
    }
    if (SheetClass* sheet = m_Sheets.GetCurrent()) sheet->Process(elapsed);
}

void BuilderDocFrameClass2::Update(double elapsed) {
    if (SheetClass* sheet = m_Sheets.GetCurrent()) sheet->Update(elapsed);
}

void BuilderDocFrameClass2::Display(double elapsed) {
    if (SheetClass* sheet = m_Sheets.GetCurrent()) sheet->Render(elapsed);
}
