/*
 * Turns mouse movement into camera angles. Update runs Track for the horizontal and then the
 * vertical axis; each compares the cursor with a stored anchor and passes the difference to Yaw or
 * Pitch. Those change the shared HCamera directly, after which Update wraps both angles and hands
 * them on as the scene rotation. Cursor and buttons are reached through the hooks in Input(),
 * which are tested before use, so without getCursor the mouse turns nothing.
 */
#include "world/CameraMouseLook.h"

#include <cmath>

#include "platform/win32/Window.h"
#include "world/HCamera.h"

CameraMouseLookInput& CameraMouseLook::Input() {
    static CameraMouseLookInput input;
    return input;
}

CameraMouseLook::CameraMouseLook() {
    POINT cursor{0, 0};
    if (win32::GetCursorPos(&cursor)) {
        m_StoredX = cursor.x;
        m_StoredY = cursor.y;
    }
    s_pInstance = this;
}

CameraMouseLook::~CameraMouseLook() {
    // A newer object may have taken the instance slot; destroying an older one must not clear it.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CameraMouseLook::Pitch(int counts) {
    HCamera* camera = HCamera::GetInstance();
    float step = static_cast<float>(counts) * kStepPerCount;
    m_fLastVerticalStep = step;
    if (camera == nullptr) return;
    // For 40 counts the step is 10 and the polar angle falls by 0.065; a negative count raises it.
    camera->m_fPolarAngle -= step * kPitchPerStep;
    // Only the movement further out is stopped; an angle already outside is not snapped back otherwise.
    if (step < 0.0f && camera->m_fPolarAngle > kHighestPolar) camera->m_fPolarAngle = kHighestPolar;
    if (step > 0.0f && camera->m_fPolarAngle < kLowestPolar) camera->m_fPolarAngle = kLowestPolar;
}

void CameraMouseLook::Yaw(int counts) {
    HCamera* camera = HCamera::GetInstance();
    float step = static_cast<float>(counts) * kStepPerCount;
    m_fLastHorizontalStep = step;
    if (camera != nullptr) camera->m_fAzimuth += step * kYawPerStep;
}

bool CameraMouseLook::ButtonHeld() const {
    const CameraMouseLookInput& in = Input();
    if (in.rightHeld && in.rightHeld()) return true;
    return in.leftButtonTurns && in.leftButtonTurns() && in.leftHeld && in.leftHeld();
}

bool CameraMouseLook::Turning() const {
    HCamera* camera = HCamera::GetInstance();
    return camera != nullptr && camera->m_bMouseLook != 0 && ButtonHeld();
}

void CameraMouseLook::Track(bool horizontal) {
    const CameraMouseLookInput& in = Input();
    if (!in.getCursor) return;
    int32_t x = 0, y = 0;
    in.getCursor(&x, &y);
    int32_t& stored = horizontal ? m_StoredX : m_StoredY;
    int32_t cursor = horizontal ? x : y;
    (horizontal ? m_ReadX : m_ReadY) = cursor;
    if (!Turning()) {
        // While not turning, the anchor follows the cursor, so the next turn starts from a zero
        // difference instead of a jump.
        stored = cursor;
        return;
    }
    if (cursor == stored) return;
    int32_t delta = cursor - stored;
    if (horizontal) {
        m_fLastHorizontalStep = static_cast<float>(delta);
        Yaw(delta);
    } else {
        m_fLastVerticalStep = static_cast<float>(delta);
        Pitch(delta);
    }
    int mode = in.inputHookMode ? in.inputHookMode() : 0;
    // Either way a movement counts once: the anchor moves up to the cursor, or the cursor goes
    // back to the anchor on this axis only.
    if (mode == 1 || mode == 2) {
        stored = cursor;
    } else if (in.setCursor) {
        in.setCursor(horizontal ? stored : x, horizontal ? y : stored);
    }
}

void CameraMouseLook::ApplyMouseX() {
    Track(true);
}

void CameraMouseLook::ApplyMouseY() {
    Track(false);
}

float CameraMouseLook::NormaliseAngle(float a) {
    constexpr float kTwoPi = 6.2831855f;
    if (!std::isfinite(a)) return 0.0f;
    // 7 becomes about 0.717 and -1 about 5.283; an exact -2 pi comes out as 2 pi, not 0.
    float k = std::trunc(a / kTwoPi);
    return a >= 0.0f ? a - k * kTwoPi : a + (1.0f - k) * kTwoPi;
}

void CameraMouseLook::Update() {
    if (m_nMode == 1) {
        ApplyMouseX();
        ApplyMouseY();
        const CameraMouseLookInput& in = Input();
        if (Turning() && in.getCursor && in.warpCursor) {
            int32_t x = 0, y = 0;
            in.getCursor(&x, &y);
            // A slow frame reads the cursor long before this warp: motion that came since goes with it
            // into the next frame's step instead of being warped away.
            if (in.liveCursor) {
                // Preset to the frame's read, so a hook that writes nothing adds no motion. With a
                // read of 110, a live 113 and x at 100, the warp goes to 103.
                int32_t liveX = m_ReadX, liveY = m_ReadY;
                in.liveCursor(&liveX, &liveY);
                x += liveX - m_ReadX;
                y += liveY - m_ReadY;
            }
            in.warpCursor(x, y);
        }
    }
    HCamera* camera = HCamera::GetInstance();
    if (camera == nullptr) return;
    camera->m_fPolarAngle = NormaliseAngle(camera->m_fPolarAngle);
    camera->m_fAzimuth = NormaliseAngle(camera->m_fAzimuth);
    camera->SetSceneRotation(
        D3DXVECTOR3(camera->m_fPolarAngle, camera->m_fAzimuth, camera->GetSceneRotation().z));
}
