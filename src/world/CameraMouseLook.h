#pragma once
// Turns the game camera with the mouse (while the camera's mouse-look flag is set and the turning button
// is held) and with the turn keys. Only the camera's polar angle and azimuth change.
#include <cstdint>
#include <functional>

#include "core/Hook.h"

// The mouse state the turning reads; the UI layer installs it (the mouse handler's cursor and buttons,
// the user-control settings and the shell's input hook).
struct CameraMouseLookInput {
    Hook<std::function<void(int32_t* x, int32_t* y)>> getCursor{"CameraMouseLookInput.getCursor"};
    Hook<std::function<void(int32_t x, int32_t y)>> setCursor{"CameraMouseLookInput.setCursor"};
    Hook<std::function<bool()>> rightHeld{"CameraMouseLookInput.rightHeld"};
    Hook<std::function<bool()>> leftHeld{"CameraMouseLookInput.leftHeld"};
    // The user-control settings exist and turn the camera with the left button too.
    Hook<std::function<bool()>> leftButtonTurns{"CameraMouseLookInput.leftButtonTurns"};
    // Mode of the shell's input hook object; 0 when there is none.
    Hook<std::function<int()>> inputHookMode{"CameraMouseLookInput.inputHookMode"};
    // Puts the system cursor on this point of the mouse handler's client area.
    Hook<std::function<void(int32_t x, int32_t y)>> warpCursor{"CameraMouseLookInput.warpCursor"};
};

class CameraMouseLook {
public:
    static constexpr float kStepPerCount = 0.25f;
    static constexpr float kPitchPerStep = 0.0065f;
    static constexpr float kYawPerStep = 0.015f;
    static constexpr float kLowestPolar = 0.7f;
    static constexpr float kHighestPolar = 2.2f;

    CameraMouseLook();
    ~CameraMouseLook();
    CameraMouseLook(const CameraMouseLook&) = delete;
    CameraMouseLook& operator=(const CameraMouseLook&) = delete;

    static CameraMouseLook* GetInstance() { return s_pInstance; }
    static CameraMouseLookInput& Input();

    void Pitch(int counts);
    void Yaw(int counts);
    void TrackHorizontal();
    void TrackVertical();
    // The controller's per-frame step: both tracks while active, then the cursor is held in place.
    void Update();

    int32_t m_Words[2] = {0, 0};
    float m_fLastHorizontalStep = 0.0f;
    float m_fLastVerticalStep = 0.0f;
    int32_t m_StoredX = 0;
    int32_t m_StoredY = 0;
    int32_t m_Values[2] = {5, 5};
    int32_t m_bActive = 1;

private:
    bool Turning() const;
    bool ButtonHeld() const;
    void Track(bool horizontal);

    inline static CameraMouseLook* s_pInstance = nullptr;
};
