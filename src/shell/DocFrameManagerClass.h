#pragma once
// Holds the current document frame and is the only way the main loop and the window procedure reach
// it: the three per-pass stages, frame changes through the pending ScreenChangeRequest, and the
// window-message forwarders. One instance, created by the game client manager.
#include <cstdint>
#include <memory>

#include "platform/win32/WinDefs.h"

class CPendingProtocolList;
class DocFrameClass;
class SheetClass;

class DocFrameManagerClass {
public:
    enum FrameId : int32_t { kBuilderFrame = 1, kSystemFrame = 2, kGameFrame = 3, kGateFrame = 5 };

    DocFrameManagerClass();
    virtual ~DocFrameManagerClass();
    DocFrameManagerClass(const DocFrameManagerClass&) = delete;
    DocFrameManagerClass& operator=(const DocFrameManagerClass&) = delete;

    static DocFrameManagerClass* GetInstance() { return s_pInstance; }

    // Main-loop prologue: the first input stage builds the System frame.
    void RequestStartFrame();

    // The three stages of one main-loop pass, each with the pass's step in seconds.
    void ProcessInput(double elapsed);
    void Update(double elapsed);
    void Display(double elapsed);

    void HandleScreenChangeRequest();
    void ChangeFrame();

    // Fades the screen out by running display stages until the fade's darkening phase ends (or the
    // device is lost). Used before every frame and sheet change. A clock that does not move cannot
    // hold the client: the wait gives up after this many real seconds.
    void WaitForFadeOut();
    void SetFadeWaitLimitForTesting(double seconds) { m_FadeWaitLimit = seconds; }

    int32_t GetFrameId() const { return m_FrameId; }
    DocFrameClass* GetCurrentFrame() const { return m_pCurrent; }
    bool HasCurrentFrame() const { return m_pCurrent != nullptr; }
    SheetClass* GetCurrentSheet(int32_t sheetId) const;
    CPendingProtocolList* GetPendingProtocols() const { return m_pPendingProtocols.get(); }

    // Window-message forwarders; nothing happens when no frame is current.
    void OnKeyDown(WPARAM wParam, LPARAM lParam);
    void OnKeyUp(WPARAM wParam, LPARAM lParam);
    void OnSysKey(WPARAM wParam, LPARAM lParam);
    void OnChar(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown();
    void OnLButtonUp();
    void OnLButtonDblClk();
    void OnRButtonDown();
    void OnRButtonUp();
    void OnRButtonDblClk();
    void OnMouseMove();
    void OnMouseWheel(int32_t steps);

protected:
    // The frame for an id: new Builder, System and Gate frames, the existing game frame for 3, or
    // null for an id no frame has.
    virtual DocFrameClass* CreateFrame(int32_t frameId);

private:
    void DeleteCurrentFrame();

    inline static DocFrameManagerClass* s_pInstance = nullptr;

    int32_t m_FrameId = kSystemFrame;
    std::unique_ptr<CPendingProtocolList> m_pPendingProtocols;
    DocFrameClass* m_pCurrent = nullptr;
    double m_FadeWaitLimit = 2.0;
};
