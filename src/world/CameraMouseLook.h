#pragma once
// Turns the game camera with the mouse (while the camera's mouse-look flag is set and the turning button
// is held) and with the turn keys. Only the camera's polar angle and azimuth change; each frame's step
// keeps both within 0 to 2 pi and hands them to the camera entity as its rotation.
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
    // Where the system has the cursor now, in the same client area: it can be ahead of the frame's read.
    Hook<std::function<void(int32_t* x, int32_t* y)>> liveCursor{"CameraMouseLookInput.liveCursor"};
};

class CameraMouseLook;
using CameraMouseControl = CameraMouseLook;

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
    void ApplyMouseX();
    void ApplyMouseY();
    // The per-frame step: in mode 1 both axes, then the cursor is held where the turn began (moved on by
    // what it moved since the frame read it); in every mode the angles are normalised and stored as the
    // camera entity's rotation.
    void Update();
    // a >= 0: a - k 2pi; a < 0: a + (1 - k) 2pi; k the integer part of a / 2pi.
    static float NormaliseAngle(float a);

    int32_t m_Words[2] = {0, 0};
    float m_fLastHorizontalStep = 0.0f;
    float m_fLastVerticalStep = 0.0f;
    int32_t m_StoredX = 0;
    int32_t m_StoredY = 0;
    int32_t m_Values[2] = {5, 5};
    int32_t m_nMode = 1;  // 1: rotation by mouse
    // The cursor as this frame's step read it.
    int32_t m_ReadX = 0;
    int32_t m_ReadY = 0;

private:
    bool Turning() const;
    bool ButtonHeld() const;
    void Track(bool horizontal);

    inline static CameraMouseLook* s_pInstance = nullptr;
};
