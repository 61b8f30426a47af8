/*
 * Runs the login stage of the client: it owns the login and server selection sheets, keeps one of
 * them current, and feeds it time, input and drawing. Sheet changes go through
 * g_ScreenChangeRequest, which Update checks on every call, while packets and sheet logic advance
 * only on a net tick. Keys go straight to the current sheet, and mouse events go through the base
 * class's routing with the same sheet list. With LOCALMODE set, the constructor requests the Gate
 * frame and Update stops asking for the login sheet.
 */
#include "shell/SystemDocFrameClass2.h"

#include <memory>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/DebugTrace.h"
#include "frontend/LoginSheetClass3.h"
#include "frontend/SelectServerSheetClass2.h"
#include "net/CDisposer.h"
#include "net/LoginValues.h"
#include "net/ScreenChangeRequest.h"
#include "shell/DocFrameManagerClass.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/EditTextInputPoolClass.h"

namespace {

constexpr int32_t kLocalModeCharacter = 27;

// A missing variable manager counts as normal mode, and any value other than 0 as local mode. The
// variable is read again on each call, so the constructor and Update both depend on its current
// value.
bool SystemLocalMode() {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables && variables->GetFloat("LOCALMODE") != 0.0f;
}

}  // namespace

// The frame id is stored before the sheets receive the this pointer. Both sheets are created even
// in local mode, which changes only the requested screen, the character number and the version
// key.
SystemDocFrameClass2::SystemDocFrameClass2(int32_t frameId) {
    DebugTrace("system doc start  \n");
    m_nFrameId = frameId;
    m_Sheets.Add(std::make_unique<LoginSheetClass3>(kLoginSheet, this));
    m_Sheets.Add(std::make_unique<SelectServerSheetClass2>(kSelectServerSheet, this));
    if (SystemLocalMode()) {
        // Local mode skips the login and goes straight to the Gate frame.
        g_ScreenChangeRequest.RequestFrame(ScreenChangeRequest::kChangeFrameKeep,
                                           DocFrameManagerClass::kGateFrame);
        g_SelectedCharacterNumber = kLocalModeCharacter;
        CFeatureSwitch::Instance().SetVersionKey("ZV_9.9.9.9");
    } else {
        DebugTrace("system doc end \n");
    }
}

SystemDocFrameClass2::~SystemDocFrameClass2() = default;

void SystemDocFrameClass2::Update(double elapsed) {
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->UpdateAll(static_cast<float>(elapsed));
    // With no sheet up, the login sheet is requested ahead of the request check below, so the
    // change can be served in the same call. Local mode is left out because it waits for the Gate
    // frame.
    if (!m_Sheets.GetCurrent() && !SystemLocalMode()) g_ScreenChangeRequest.RequestSheet(kLoginSheet, true);
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->UpdateAll();
    if (g_ScreenChangeRequest.m_nKind != ScreenChangeRequest::kNone) ChangeSheetIfRequested(m_Sheets);
    // Everything above runs on every call; packets, the disposer and the sheet's own update wait
    // for the net tick.
    if (!AdvanceNetTick(elapsed)) return;
    MarkNetTick();
    if (CDisposer* disposer = CDisposer::GetInstance()) {
        // Packets are taken in before the sheet updates, so the sheet works with what this tick
        // delivered.
        disposer->ReceivePackets(m_nFrameId);
        disposer->Update();
    }
    if (SheetClass* sheet = m_Sheets.GetCurrent()) sheet->Update(elapsed);
}

// Drawing order is stacking order: message boxes cover the sheet, and the common tail comes last.
void SystemDocFrameClass2::Display(double elapsed) {
    if (SheetClass* sheet = m_Sheets.GetCurrent()) sheet->Render(elapsed);
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->DrawAll();
    DrawCommonUITail();
}

void SystemDocFrameClass2::OnKeyDown(WPARAM key, LPARAM keyData) {
    if (SheetClass* sheet = m_Sheets.GetCurrent()) sheet->OnKeyDown(key, keyData);
}
void SystemDocFrameClass2::OnKeyUp(WPARAM key, LPARAM keyData) {
    if (SheetClass* sheet = m_Sheets.GetCurrent()) sheet->OnKeyUp(key, keyData);
}
void SystemDocFrameClass2::OnSysKey(WPARAM key, LPARAM keyData) {
    if (SheetClass* sheet = m_Sheets.GetCurrent()) sheet->OnSysKey(key, keyData);
}
void SystemDocFrameClass2::OnKeyEvent6(WPARAM key, LPARAM keyData) {
    if (SheetClass* sheet = m_Sheets.GetCurrent()) sheet->OnKeyMessage(key, keyData);
}
void SystemDocFrameClass2::OnChar(WPARAM character, LPARAM keyData) {
    if (SheetClass* sheet = m_Sheets.GetCurrent()) sheet->OnChar(character, keyData);
}
void SystemDocFrameClass2::OnLButtonDown() {
    RouteLButtonDown(m_Sheets);
}
void SystemDocFrameClass2::OnLButtonUp() {
    RouteLButtonUp(m_Sheets);
}
void SystemDocFrameClass2::OnLButtonDblClk() {
    RouteLButtonDblClk(m_Sheets);
}
void SystemDocFrameClass2::OnMouseMove() {
    RouteMouseMove(m_Sheets);
}
void SystemDocFrameClass2::OnMouseWheel(int32_t steps) {
    RouteMouseWheel(m_Sheets, steps);
}
