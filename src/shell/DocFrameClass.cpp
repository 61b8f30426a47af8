/*
 * Supplies the steps the front-end frames share: changing sheets, pacing the network pump, passing
 * mouse events on and finishing the picture. A frame calls AdvanceNetTick with the pass's step,
 * pumps when it returns true and then calls MarkNetTick; both times are kept in the system clock
 * object, not in the frame. Mouse events first clear the interface's claim on the mouse, then
 * reach the current sheet, with most of them held back while a critical box is up. The display
 * tail comes after the sheet's own drawing and ends by flushing the queued sprites.
 */
#include "shell/DocFrameClass.h"

#include <algorithm>
#include <cmath>

#include "core/CVariableManagerClass.h"
#include "core/HalixSystemClass.h"
#include "frontend/SheetClass.h"
#include "frontend/SheetListClass.h"
#include "net/NetMessageBoxes.h"
#include "net/ScreenChangeRequest.h"
#include "render/Halix3DClass.h"
#include "render/HalixBillboardRenderer.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixSpriteQueue.h"
#include "shell/DocFrameManagerClass.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIIMEManager.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIToolTipBox.h"
#include "ui/EditTextInputPoolClass.h"

namespace {

constexpr double kDefaultRate = 2500.0;

void ClearMouseTaken() {
    if (CMouseHandler* handler = CMouseHandler::GetInstance()) handler->SetUITookMouse(false);
}

// Set while a critical box (a network error, a server notice) is up: only the boxes take the mouse.
bool NetworkErrorShown() {
    return NetMessageBoxes::Instance().IsBusy();
}

}  // namespace

// Through the default record's handle: a "rate" from config.cfg does not reach the front-end frames.
double DocFrameClass::GetNetTickRate() {
    // The default gives 2500 x 0.0125 = 31.25 ticks a second. Rates below 2400 end at 30 and rates
    // above 5760 at 72, so the result can be used as a divisor. The finite check comes before the
    // clamp because NaN would pass through it and no tick would ever be due.
    double rate = kDefaultRate;
    if (const CVariable* handle = DefaultCVariables().m_pRate) rate = handle->GetValue();
    if (!std::isfinite(rate)) rate = kDefaultRate;
    return std::clamp(rate * 0.0125, 30.0, 72.0);
}

void DocFrameClass::ChangeSheetIfRequested(SheetListClass& sheets) {
    if (g_ScreenChangeRequest.m_nKind != ScreenChangeRequest::kChangeSheet) return;
    const SheetClass* current = sheets.GetCurrent();
    // Remembered before the change, because the choice of fade afterwards depends on the sheet
    // that was left.
    const bool fromBlank = current && ShowsBlankScreen(current->GetId());
    // Fading a blank screen out or in would only hold the player on black.
    if (current && !fromBlank)
        if (DocFrameManagerClass* manager = DocFrameManagerClass::GetInstance()) manager->WaitForFadeOut();
    // The fade-out has to be over by now: it runs display passes that still draw the old sheet.
    // Clearing after the change also drops a request filed while the sheets are being exchanged.
    sheets.ChangeSheet(g_ScreenChangeRequest.m_nSheetId, g_ScreenChangeRequest.m_nFrameOrEnter);
    g_ScreenChangeRequest.Clear();
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : HalixD3DDevice::Get();
    const SheetClass* next = sheets.GetCurrent();
    if (!device || device->IsLost()) return;
    // Between two ordinary sheets no further fade is started here; the one begun by WaitForFadeOut
    // runs on.
    if (next && ShowsBlankScreen(next->GetId()))
        device->StartScreenFade(false);
    else if (fromBlank)
        device->StartScreenFadeFromDark();
}

void DocFrameClass::AdvanceNetTickAccumulator(double elapsed) {
    HalixSystemClass* clock = HalixSystemClass::GetInstance();
    if (!clock) return;
    clock->SetNetTickAccumulator(clock->GetNetTickAccumulator() + elapsed);
    // Keeps the difference from going negative: with a last tick of 10.0 and an accumulator of
    // 0.5, the last tick becomes 0 and a tick is due at once instead of 9.5 seconds later.
    if (clock->GetLastNetTick() > clock->GetNetTickAccumulator()) clock->SetLastNetTick(0.0);
}

bool DocFrameClass::AdvanceNetTick(double elapsed) {
    HalixSystemClass* clock = HalixSystemClass::GetInstance();
    // Without the clock there is nothing to throttle against: pump every pass.
    if (!clock) return true;
    AdvanceNetTickAccumulator(elapsed);
    // At 31.25 ticks a second the interval is 0.032 s. With steps of 0.0167 s the first pass after
    // a tick gives 0.0167, not due, and the second 0.0334, due.
    return clock->GetNetTickAccumulator() - clock->GetLastNetTick() >= 1.0 / GetNetTickRate();
}

// Until this is called AdvanceNetTick stays true on every pass. It stamps the present accumulator,
// so time beyond the interval is not carried over and a long pass yields one tick, not several.
void DocFrameClass::MarkNetTick() {
    if (HalixSystemClass* clock = HalixSystemClass::GetInstance())
        clock->SetLastNetTick(clock->GetNetTickAccumulator());
}

void DocFrameClass::RouteLButtonDown(SheetListClass& sheets) {
    ClearMouseTaken();
    // The boxes get the press before the critical-box check, otherwise the box that blocks
    // everything else could not be pressed itself.
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->RouteMouseDown();
    if (NetworkErrorShown()) return;
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->CheckClicks();
    if (SheetClass* sheet = sheets.GetCurrent()) sheet->OnLButtonDown();
    // A click empties the hover text; the owner rebuilds it while the mouse rests.
    if (CUIToolTipBox* tip = CUIToolTipBox::GetInstance()) tip->OnLButtonDown();
}

void DocFrameClass::RouteLButtonUp(SheetListClass& sheets) {
    ClearMouseTaken();
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->RouteClick();
    if (NetworkErrorShown()) return;
    if (SheetClass* sheet = sheets.GetCurrent()) sheet->OnLButtonUp();
    if (CUIToolTipBox* tip = CUIToolTipBox::GetInstance()) tip->OnLButtonUp();
}

void DocFrameClass::RouteLButtonDblClk(SheetListClass& sheets) {
    ClearMouseTaken();
    if (NetworkErrorShown()) return;
    if (SheetClass* sheet = sheets.GetCurrent()) sheet->OnLButtonDblClk();
}

void DocFrameClass::RouteRButtonDown(SheetListClass& sheets) {
    ClearMouseTaken();
    if (SheetClass* sheet = sheets.GetCurrent()) sheet->OnRButtonDown();
}

void DocFrameClass::RouteRButtonUp(SheetListClass& sheets) {
    ClearMouseTaken();
    if (SheetClass* sheet = sheets.GetCurrent()) sheet->OnRButtonUp();
}

void DocFrameClass::RouteMouseMove(SheetListClass& sheets) {
    ClearMouseTaken();
    if (NetworkErrorShown()) return;
    if (SheetClass* sheet = sheets.GetCurrent()) sheet->OnMouseMove();
    if (CUIToolTipBox* tip = CUIToolTipBox::GetInstance()) tip->OnMouseMove();
}

void DocFrameClass::RouteMouseWheel(SheetListClass& sheets, int32_t steps) {
    if (SheetClass* sheet = sheets.GetCurrent()) sheet->OnMouseWheel(steps);
}

void DocFrameClass::DrawCommonUITail() {
    Halix3DClass* system = Halix3DClass::Get();
    if (!system) return;
    if (HalixBillboardRenderer* billboards = system->GetBillboards()) billboards->Render();
    // The console overlay joins here when its subsystem is built.
    // The hover text the sheets' controls filled while drawing stands over them.
    if (CUIToolTipBox* tip = CUIToolTipBox::GetInstance()) tip->Draw();
    // The flush stays last so that sprites queued by the steps before it are still drawn in this
    // pass.
    RefreshImeWindow();
    FlushSpriteLayers(*system);
}

void DocFrameClass::FlushSpriteLayers(Halix3DClass& system) {
    HalixD3DDevice* device = system.GetDevice();
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
    if (device) device->EnableZBuffer(false);
    if (d3d) d3d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    if (HalixSpriteQueue* sprites = system.GetSpriteQueue()) {
        sprites->FlushLayer1();
        sprites->FlushLayer2();
        sprites->FlushLayer3();
    }
    // Depth testing and depth writing are separate states, so both are switched back. They are set
    // to on, not to their former values; a caller that wants them off must set them again.
    if (device) device->EnableZBuffer(true);
    if (d3d) d3d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
}
