#pragma once
// The loading sheet (sheet 11), the last sheet of the Gate frame. Its Enter frees the gate scene and
// builds the game frame, whose constructor starts the chain of map-login requests; the sheet shows the
// loading window and watches the chain: each request sets its id as the login step, each answer
// clears it, and a step left unanswered for 40 seconds is reported as a failed login.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/Hook.h"
#include "frontend/SheetClass.h"

class CUILoading;
class DocFrameClass;

// What the sheet needs of the shell and of the network chain; the shell installs them at start-up.
// Unset hooks do nothing (no game frame is built, the extra value is 0).
struct LoadingSheetHooks {
    Hook<std::function<void(DocFrameClass* gateFrame)>> releaseGateScene{
        "LoadingSheetHooks.releaseGateScene"};
    // Full screen: the option store commits and applies its pending display mode.
    Hook<std::function<void()>> commitDisplayMode{"LoadingSheetHooks.commitDisplayMode"};
    // Builds the game frame (id 3) and makes it the frame manager's prepared game frame.
    Hook<std::function<DocFrameClass*()>> buildGameFrame{"LoadingSheetHooks.buildGameFrame"};
    // The chain's item part counter, printed with a failed step.
    Hook<std::function<uint32_t()>> extraValue{"LoadingSheetHooks.extraValue"};
    // Whether a message from the server waits to be read (the next pass hands it to the chain).
    Hook<std::function<bool()>> answerWaiting{"LoadingSheetHooks.answerWaiting"};
};

class CLoadingSheet : public SheetClass {
public:
    static constexpr double kStepLimit = 40.0;
    static constexpr int32_t kTimeOutProtocol = 100;
    static constexpr int32_t kLoginFailReport = 33;
    static constexpr uint32_t kUpdateSleepMs = 100;
    // How often the update's pause looks for a waiting answer.
    static constexpr uint32_t kAnswerPollMs = 5;
    static constexpr const char* kLoginMusic = "song22master.mp3";

    CLoadingSheet(int32_t id, DocFrameClass* frame);
    ~CLoadingSheet() override;

    static LoadingSheetHooks& Hooks();

    void Enter() override;
    void Update(double elapsed) override;
    void Render(double elapsed) override;

    // A request waits for its answer (step = its id), or the answer came (0: the times restart).
    void SetLoginStep(int32_t step);
    // Reports a failed step (protocol 100: no answer in time) and clears the step.
    void OnLoginFail(int32_t protocol, int32_t error);
    // The start-game answer was applied: the login music stops and the game frame is asked for.
    void FinishLoading();
    // The name the network chain calls.
    void EnterGameFrame() { FinishLoading(); }

    int32_t GetLoginStep() const { return m_LoginStep; }
    double GetStepTime() const { return m_StepTime; }
    double GetTotalTime() const { return m_TotalTime; }
    double GetStepLimit() const { return m_StepLimit; }
    DocFrameClass* GetGameFrame() const { return m_pGameFrame; }
    CUILoading* GetWindow() const { return m_pWindow.get(); }

private:
    // The update's pause for the loading work; it ends early when there is nothing left to wait for.
    void PauseForLoadingWork();

    std::unique_ptr<CUILoading> m_pWindow;
    double m_StepLimit = kStepLimit;
    double m_StepTime = 0.0;
    double m_TotalTime = 0.0;
    int32_t m_LoginStep = 0;
    DocFrameClass* m_pGameFrame = nullptr;  // owned by the frame manager once current
};
