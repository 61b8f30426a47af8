/*
 * Runs the current document frame through input, update and display, and exchanges it when a
 * screen change is pending. Requests sit in the global ScreenChangeRequest and are taken up at the
 * start of the input stage, so a new frame already gets input, update and display in the pass that
 * builds it. A change fades the old frame out, deletes it, and only then creates the next one.
 * Sheet changes are left pending for the frame itself. Window messages go to whichever frame is
 * current and are dropped while there is none.
 */
#include "shell/DocFrameManagerClass.h"

#include <chrono>
#include <new>

#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "core/PerformanceTime.h"
#include "net/CPendingProtocolList.h"
#include "net/ScreenChangeRequest.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Time.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "shell/BuilderDocFrameClass2.h"
#include "shell/DocFrameClass.h"
#include "shell/GameDocFrameClass.h"
#include "shell/GateDocFrameClass2.h"
#include "shell/Screenshot.h"
#include "shell/SystemDocFrameClass2.h"
#include "skill/EffectSynthesizer.h"
#include "ui/InputDeviceClass.h"
#include "frontend/SheetListClass.h"

namespace {

float DocVariable(const char* name) {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    // A missing variable manager reads as 0, which means no local mode and a light colour of 0.
    return variables ? variables->GetFloat(name) : 0.0f;
}

bool DocLocalMode() {
    return DocVariable("LOCALMODE") != 0.0f;
}

}  // namespace

DocFrameManagerClass::DocFrameManagerClass() : m_pPendingProtocols(std::make_unique<CPendingProtocolList>()) {
    s_pInstance = this;
}

DocFrameManagerClass::~DocFrameManagerClass() {
    // The frame goes first, while GetInstance still returns this manager and the pending protocols
    // still exist, so its destructor can reach both.
    DeleteCurrentFrame();
    // The pointer is cleared only if it is still ours; a manager constructed later has already
    // replaced it and must stay reachable.
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Only files the request; the frame itself is built by the next ProcessInput.
void DocFrameManagerClass::RequestStartFrame() {
    g_ScreenChangeRequest.RequestFrame(ScreenChangeRequest::kChangeFrame, kSystemFrame);
}

void DocFrameManagerClass::ProcessInput(double elapsed) {
    double start = GetPerformanceTime();
    if (g_ScreenChangeRequest.m_nKind != ScreenChangeRequest::kNone) HandleScreenChangeRequest();
    if (InputDeviceClass* input = InputDeviceClass::GetInstance()) input->UpdateMousePosition();
    if (m_pCurrent) m_pCurrent->ProcessInput(elapsed);
    DebugTrace(" docframe input time %f\n", GetPerformanceTime() - start);
}

void DocFrameManagerClass::HandleScreenChangeRequest() {
    switch (g_ScreenChangeRequest.m_nKind) {
        case ScreenChangeRequest::kChangeFrame:
            ChangeFrame();
            // Outside local mode a request made by the new frame's constructor is dropped.
            if (!DocLocalMode()) g_ScreenChangeRequest.Clear();
            break;
        case ScreenChangeRequest::kChangeFrameKeep:
            // ChangeFrame clears the old request before it creates the frame, so whatever the new
            // constructor files survives here and is handled in a later pass.
            ChangeFrame();
            break;
        // These kinds cause no action but must be cleared, or they would stay pending and block
        // nothing but themselves on each later pass.
        case 5:
        case 8:
        case 10:
        case 12:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
        case 22:
            g_ScreenChangeRequest.Clear();
            break;
        default:
            // Sheet changes (23) are the current frame's business.
            break;
    }
}

// Runs nested display passes from inside the input stage, with a step of 0. A frame's Display must
// therefore cope with being called while its own ProcessInput is still running, as happens in a
// sheet change.
void DocFrameManagerClass::WaitForFadeOut() {
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : HalixD3DDevice::Get();
    if (!device) return;
    device->StartScreenFade(true);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(m_FadeWaitLimit);
    // Phase 0 is the darkening. The loop leaves as soon as the phase moves on, with the fade
    // possibly still active, so the rest of it plays over the new screen. A lost device or an
    // inactive fade ends the wait at once.
    while (!device->IsLost() && device->IsFadeActive() && device->GetFadePhase() == 0) {
        Display(0.0);
        if (std::chrono::steady_clock::now() >= deadline) {
            ClientLogOnce("docframe.fadewait", "screen fade did not finish; changing without it");
            break;
        }
    }
}

void DocFrameManagerClass::ChangeFrame() {
    if (m_pCurrent) WaitForFadeOut();
    DeleteCurrentFrame();
    // The id is copied before Clear wipes the request, and Clear runs before the constructor so
    // that a request made in there is not mistaken for the old one.
    m_FrameId = g_ScreenChangeRequest.m_nFrameOrEnter;
    g_ScreenChangeRequest.Clear();
    m_pCurrent = CreateFrame(m_FrameId);
    // The id member keeps the requested value even when no frame was made; HasCurrentFrame tells
    // whether there is one.
    if (!m_pCurrent) ClientLog("no document frame for id %d; the client has no current frame", m_FrameId);
}

// The manager takes ownership of what is returned and deletes it at the next change. That includes
// the game frame, although it is built elsewhere, so an override must return an object that may be
// deleted.
DocFrameClass* DocFrameManagerClass::CreateFrame(int32_t frameId) {
    switch (frameId) {
        case kBuilderFrame:
            return new (std::nothrow) BuilderDocFrameClass2(frameId);
        case kSystemFrame:
            return new (std::nothrow) SystemDocFrameClass2(frameId);
        case kGateFrame:
            return new (std::nothrow) GateDocFrameClass2(frameId);
        case kGameFrame:
            // Built earlier by the loading sheet; asking for it before that finds nothing.
            return GameDocFrameClass::GetInstance();
        default:
            return nullptr;
    }
}

void DocFrameManagerClass::DeleteCurrentFrame() {
    // The member is emptied before the delete, so calls that come back to the manager during the
    // frame's destructor find no frame instead of a half-destroyed one.
    DocFrameClass* frame = m_pCurrent;
    m_pCurrent = nullptr;
    delete frame;
}

void DocFrameManagerClass::Update(double elapsed) {
    double start = GetPerformanceTime();
    // Gives the loader and network threads a slice every pass.
    win32::Sleep(1);
    if (m_pCurrent) m_pCurrent->Update(elapsed);
    // Runs after the frame's own update, and also when no frame is current.
    m_pPendingProtocols->Update(elapsed);
    DebugTrace(" docframe process time %f\n", GetPerformanceTime() - start);
}

void DocFrameManagerClass::Display(double elapsed) {
    double start = GetPerformanceTime();
    Halix3DClass* system = Halix3DClass::Get();
    if (system) {
        int red = 0, green = 0, blue = 0;
        HalixD3DDevice* device = system->GetDevice();
        // Only the game frame clears to the fog colour, so that fogged distance merges with the
        // background; other frames clear to black. The float parts are cut, not rounded: 127.9
        // becomes 127.
        if (device && m_pCurrent && m_pCurrent->GetFrameId() == kGameFrame) {
            float r = 0, g = 0, b = 0;
            device->GetFogColour(&r, &g, &b);
            red = static_cast<int>(r);
            green = static_cast<int>(g);
            blue = static_cast<int>(b);
        }
        system->BeginScene(red, green, blue, DocVariable("LIGHTR"), DocVariable("LIGHTG"),
                           DocVariable("LIGHTB"));
    }
    if (m_pCurrent) m_pCurrent->Display(elapsed);
    // Emptied once the frame has drawn, so the next pass starts collecting from none.
    EffectSynthesizer::ClearArrows();
    double presentStart = GetPerformanceTime();
    if (system) system->Present();
    double presentTime = GetPerformanceTime() - presentStart;
    if (win32::GetAsyncKeyState(VK_F11) != 0) TakeScreenshot();
    DebugTrace(" present time %f\n", presentTime);
    DebugTrace(" docframe display time %f\n", GetPerformanceTime() - start);
}

SheetClass* DocFrameManagerClass::GetCurrentSheet(int32_t sheetId) const {
    if (!m_pCurrent) return nullptr;
    int32_t id = m_pCurrent->GetFrameId();
    // Only the System and Gate frames are asked; any other frame gives null. The id is looked up
    // in the frame's list without checking that the sheet is the one on show.
    if (id != kSystemFrame && id != kGateFrame) return nullptr;
    SheetListClass* sheets = m_pCurrent->GetSheetList();
    return sheets ? sheets->FindSheet(sheetId) : nullptr;
}

void DocFrameManagerClass::OnKeyDown(WPARAM wParam, LPARAM lParam) {
    if (m_pCurrent) m_pCurrent->OnKeyDown(wParam, lParam);
}
void DocFrameManagerClass::OnKeyUp(WPARAM wParam, LPARAM lParam) {
    if (m_pCurrent) m_pCurrent->OnKeyUp(wParam, lParam);
}
void DocFrameManagerClass::OnSysKey(WPARAM wParam, LPARAM lParam) {
    if (m_pCurrent) m_pCurrent->OnSysKey(wParam, lParam);
}
void DocFrameManagerClass::OnChar(WPARAM wParam, LPARAM lParam) {
    if (m_pCurrent) m_pCurrent->OnChar(wParam, lParam);
}
void DocFrameManagerClass::OnLButtonDown() {
    if (m_pCurrent) m_pCurrent->OnLButtonDown();
}
void DocFrameManagerClass::OnLButtonUp() {
    if (m_pCurrent) m_pCurrent->OnLButtonUp();
}
void DocFrameManagerClass::OnLButtonDblClk() {
    if (m_pCurrent) m_pCurrent->OnLButtonDblClk();
}
void DocFrameManagerClass::OnRButtonDown() {
    if (m_pCurrent) m_pCurrent->OnRButtonDown();
}
void DocFrameManagerClass::OnRButtonUp() {
    if (m_pCurrent) m_pCurrent->OnRButtonUp();
}
void DocFrameManagerClass::OnRButtonDblClk() {
    if (m_pCurrent) m_pCurrent->OnRButtonDblClk();
}
void DocFrameManagerClass::OnMouseMove() {
    if (m_pCurrent) m_pCurrent->OnMouseMove();
}
void DocFrameManagerClass::OnMouseWheel(int32_t steps) {
    if (m_pCurrent) m_pCurrent->OnMouseWheel(steps);
}
