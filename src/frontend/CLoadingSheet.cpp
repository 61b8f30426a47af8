/*
 * Waits out the map login while the loading window is drawn. Enter builds the game frame through
 * the installed hooks, and Update then times the open login step and reports it once it passes the
 * limit. SetLoginStep opens and closes a step, and FinishLoading asks for the game frame through
 * g_ScreenChangeRequest, which the pause inside Update also watches.
 */
#include "frontend/CLoadingSheet.h"

#include <cstdio>

#include "core/CBugReport.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/ServiceHub.h"
#include "frontend/CUILoading.h"
#include "frontend/FrontEndWindow.h"
#include "net/NetMessageBoxes.h"
#include "net/ScreenChangeRequest.h"
#include "net/messages/MapLoginChain.h"
#include "platform/win32/Time.h"

namespace {

// Without a variable manager the value reads as 0, so Enter takes the full-screen path and Update
// waits for the login steps.
float LoadingSheetVariable(const char* name) {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables ? variables->GetFloat(name) : 0.0f;
}

}  // namespace

CLoadingSheet::CLoadingSheet(int32_t id, DocFrameClass* frame)
    : SheetClass(id, frame), m_pWindow(std::make_unique<CUILoading>(this)) {}

CLoadingSheet::~CLoadingSheet() = default;

LoadingSheetHooks& CLoadingSheet::Hooks() {
    static LoadingSheetHooks hooks;
    return hooks;
}

void CLoadingSheet::Enter() {
    LoadingSheetHooks& hooks = Hooks();
    if (hooks.releaseGateScene) hooks.releaseGateScene(GetFrame());
    if (LoadingSheetVariable("WINDOWMODE") == 0.0f) {
        if (hooks.commitDisplayMode) hooks.commitDisplayMode();
        CUILoading& w = *m_pWindow;
        // Placed again with its own rectangle only after the display mode is committed, so the
        // placing works with the new mode.
        w.SetRectAnchored(w.m_X, w.m_Y, w.m_Width, w.m_Height, true);
    }
    m_pGameFrame = hooks.buildGameFrame ? hooks.buildGameFrame() : nullptr;
    m_StepLimit = kStepLimit;
    m_StepTime = 0.0;
}

void CLoadingSheet::Update(double elapsed) {
    // Local mode has no login to wait for: the game frame is asked for at once and neither timer
    // runs.
    if (LoadingSheetVariable("LOCALMODE") != 0.0f) {
        FinishLoading();
        return;
    }
    // Step 0 means that no request is open, so time between an answer and the next request is not
    // counted.
    if (m_LoginStep != 0) {
        m_StepTime += elapsed;
        m_TotalTime += elapsed;
    }
    if (m_StepTime > m_StepLimit) {
        ClearMapLoginWait();
        // The open step goes out as the error number. OnLoginFail clears the step and its time, so
        // one timeout is reported once.
        OnLoginFail(kTimeOutProtocol, m_LoginStep);
        return;
    }
    PauseForLoadingWork();
}

void CLoadingSheet::PauseForLoadingWork() {
    // Leaves the processor to the loading work, about ten frames a second while loading. An answer
    // that arrives meanwhile ends the pause, and so does the game frame's request: the chain moves at
    // the server's pace, not one step per pause.
    const LoadingSheetHooks& hooks = Hooks();
    // At most 20 sleeps of 5 milliseconds. Both tests come before the sleep, so an answer already
    // waiting costs no delay.
    for (uint32_t slept = 0; slept < kUpdateSleepMs; slept += kAnswerPollMs) {
        if (g_ScreenChangeRequest.m_nKind == ScreenChangeRequest::kChangeFrameKeep) return;
        if (hooks.answerWaiting && hooks.answerWaiting()) return;
        win32::Sleep(kAnswerPollMs);
    }
}

void CLoadingSheet::Render(double /*elapsed*/) {
    m_pWindow->Draw();
}

void CLoadingSheet::SetLoginStep(int32_t step) {
    m_LoginStep = step;
    // Only step 0 restarts the times. A new step set without clearing the old one goes on using
    // the same 40 seconds.
    if (step == 0) {
        m_StepTime = 0.0;
        m_TotalTime = 0.0;
    }
}

void CLoadingSheet::OnLoginFail(int32_t protocol, int32_t error) {
    LoadingSheetHooks& hooks = Hooks();
    uint32_t extra = hooks.extraValue ? hooks.extraValue() : 0;
    char text[96];
    std::snprintf(text, sizeof(text), "protocol : %d,  err:%d,  Extra Value:%d", static_cast<int>(protocol),
                  static_cast<int>(error), static_cast<int>(extra));
    // A timeout in step 7 with no extra value hook gives "protocol : 100,  err:7,  Extra Value:0".
    SendBugReport(kLoginFailReport,
                  protocol == kTimeOutProtocol ? "Login fail Network Time Long!" : "Login Fail", text);
    NetMessageBoxes::Instance().ShowNetworkError(
        HalixID2(NetMessageBoxes::kErrorKeyType, static_cast<uint32_t>(protocol)), error);
    SetLoginStep(0);
}

void CLoadingSheet::FinishLoading() {
    Services().Sound().StopMusic(kLoginMusic);
    // Clears what was pending before asking for the game frame, the request that also ends
    // PauseForLoadingWork early.
    g_ScreenChangeRequest.Clear();
    g_ScreenChangeRequest.RequestFrame(ScreenChangeRequest::kChangeFrameKeep, ScreenChangeRequest::kGame);
    g_InWorldFlag = true;
}
