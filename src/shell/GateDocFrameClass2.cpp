#include "shell/GateDocFrameClass2.h"

#include "net/CDisposer.h"
#include "net/NetMessageBoxes.h"
#include "net/ScreenChangeRequest.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/EditTextInputPoolClass.h"

GateDocFrameClass2::GateDocFrameClass2(int32_t frameId) {
    m_nFrameId = frameId;
}

GateDocFrameClass2::~GateDocFrameClass2() = default;

void GateDocFrameClass2::Update(double elapsed) {
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->UpdateAll();
    if (!m_Sheets.GetCurrent()) {
        g_ScreenChangeRequest.RequestSheet(kSelectPlayerSheet, true);
        ChangeSheetIfRequested(m_Sheets);
    } else if (g_ScreenChangeRequest.m_nKind != ScreenChangeRequest::kNone) {
        ChangeSheetIfRequested(m_Sheets);
    }
    if (!AdvanceNetTick(elapsed)) return;
    CDisposer* disposer = CDisposer::GetInstance();
    if (NetMessageBoxes::Instance().IsBusy()) {
        // A critical box is up. The tick stays due, so the connections are dropped again every pass.
        if (disposer) disposer->DeleteConnections();
        return;
    }
    MarkNetTick();
    if (disposer) {
        disposer->ReceivePackets(m_nFrameId);
        disposer->Update();
    }
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->UpdateAll(static_cast<float>(elapsed));
    if (SheetClass* sheet = m_Sheets.GetCurrent()) sheet->Update(elapsed);
    AdvanceNetTickAccumulator(elapsed);
}

void GateDocFrameClass2::Display(double elapsed) {
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    if (device && device->IsLost()) return;
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->DrawAll();
    if (SheetClass* sheet = m_Sheets.GetCurrent()) sheet->Render(elapsed);
    DrawCommonUITail();
}

void GateDocFrameClass2::OnLButtonDown() {
    RouteLButtonDown(m_Sheets);
}
void GateDocFrameClass2::OnLButtonUp() {
    RouteLButtonUp(m_Sheets);
}
void GateDocFrameClass2::OnLButtonDblClk() {
    RouteLButtonDblClk(m_Sheets);
}
void GateDocFrameClass2::OnRButtonDown() {
    RouteRButtonDown(m_Sheets);
}
void GateDocFrameClass2::OnRButtonUp() {
    RouteRButtonUp(m_Sheets);
}
void GateDocFrameClass2::OnMouseMove() {
    RouteMouseMove(m_Sheets);
}
void GateDocFrameClass2::OnMouseWheel(int32_t steps) {
    RouteMouseWheel(m_Sheets, steps);
}
