/*
 * Turns buffered keyboard events into a map of held keys and steers the local player from it.
 * Create opens the device, Poll saves the last map and folds the waiting events into the current
 * one, and ApplyKeyboardMovement reads the result through the shared instance pointer. The held
 * keys become a unit direction on the ground plane, which is scaled to a step and handed to the
 * game partner as a move target. Movement sees new key presses only after a Poll, so Poll belongs
 * before it in a frame.
 */
#include "ui/KeyStateMap.h"

#include <cmath>
#include <cstring>

#include "core/CFeatureSwitch.h"
#include "core/ClientGlobals.h"
#include "platform/win32/Time.h"
#include "platform/win32/Window.h"
#include "ui/CKeyboardGamePartner.h"
#include "ui/CKeyboardInput.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/InputDeviceClass.h"

KeyStateMap::KeyStateMap() {
    Clear();
    s_pInstance = this;
}

KeyStateMap::~KeyStateMap() {
    Release();
    // A newer map may have taken over the pointer, so only the registered one clears it.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void KeyStateMap::Clear() {
    std::memset(m_Current, 0, sizeof m_Current);
    std::memset(m_Previous, 0, sizeof m_Previous);
    // -1 means the key is not down; the field initialiser's 0 would read as a press at time 0.
    for (int32_t& time : m_PressTime) time = -1;
}

HRESULT KeyStateMap::Create() {
    return CreateGameKeyboardDevice(m_pDevice);
}

bool KeyStateMap::Poll() {
    if (!m_pDevice) return false;
    input::DIDEVICEOBJECTDATA events[CKeyboardInput::kBufferedEvents];
    DWORD count = CKeyboardInput::kBufferedEvents;
    // count goes in as the buffer's capacity and comes back as the number of events read. On
    // failure both maps stay as they were.
    if (!ReadGameKeyboardEvents(*m_pDevice, events, &count)) return false;
    int32_t now = static_cast<int32_t>(win32::timeGetTime());
    // Saved before the new events are applied, so IsHeld and WasHeld together tell a fresh press
    // from a key held on. Events apply in order and the last one wins: a press and release in one
    // batch leave the key up with time -1.
    std::memcpy(m_Previous, m_Current, sizeof m_Current);
    for (DWORD i = 0; i < count; ++i) {
        DWORD key = events[i].dwOfs;
        if (key >= kKeys) continue;
        m_Current[key] = static_cast<uint8_t>(events[i].dwData);
        m_PressTime[key] = (events[i].dwData & 0x80) ? now : -1;
    }
    return true;
}

void KeyStateMap::Release() {
    if (m_pDevice) {
        m_pDevice->Unacquire();
        m_pDevice.reset();
    }
    Clear();
}

namespace {

void NormaliseMovementVector(float* v) {
    float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

constexpr int kMoveKeyQ = 16;
constexpr int kMoveKeyW = 17;
constexpr int kMoveKeyE = 18;
constexpr int kMoveKeyA = 30;
constexpr int kMoveKeyS = 31;
constexpr int kMoveKeyD = 32;
constexpr int kMoveKeyLeftCtrl = 29;
constexpr int kMoveKeyLeftAlt = 56;
constexpr int kMoveKeyRightAlt = 184;
constexpr int32_t kPlayerStateNoHeading = 0x60015;

}  // namespace

void ApplyKeyboardMovement(float dt) {
    CKeyboardGamePartner& game = CKeyboardGamePartner::Get();
    KeyboardMovementState* control = game.UserControl();
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    KeyStateMap* keys = KeyStateMap::GetInstance();
    if (!game.OptionStoreExists() || !game.KeyboardMovementOn() || !control || !control->enabled || !pool ||
        !keys)
        return;
    if (!g_hWnd || win32::GetFocus() != g_hWnd) return;

    control->ctrl = keys->IsHeld(kMoveKeyLeftCtrl);
    // Cleared ahead of the checks below, so their early returns do not leave last frame's value
    // standing.
    control->movingByKeys = false;
    if (keys->IsHeld(kMoveKeyLeftAlt) || keys->IsHeld(kMoveKeyRightAlt)) return;
    if (CFeatureSwitch::Instance().IsEnabled(29) && game.MiniGameChannelOpen()) return;
    if (pool->GetChatInput() && pool->GetChatInput()->IsActive()) return;

    float view[3] = {0.0f, 0.0f, 1.0f};
    game.GetViewDirection(view);
    NormaliseMovementVector(view);
    InputDeviceClass* mouse = InputDeviceClass::GetInstance();
    bool leftHeld = mouse && mouse->m_LeftButton;
    bool rightHeld = mouse && mouse->m_RightButton;
    float yaw = 0.0f;
    bool hasYaw = game.GetPlayerYaw(&yaw);
    // The player's yaw replaces the view when the camera looks almost straight down (within about
    // 10 degrees), where the view has little horizontal direction left, or during a left-button
    // camera drag.
    bool byHeading =
        hasYaw && ((game.CameraDragging() && leftHeld && game.PlayerState() != kPlayerStateNoHeading) ||
                   view[1] <= -0.984f);
    float forward[3], right[3];
    if (byHeading) {
        // (0, 0, 1) and (1, 0, 0) turned about the vertical axis by the yaw.
        forward[0] = std::sin(yaw), forward[1] = 0.0f, forward[2] = std::cos(yaw);
        right[0] = std::cos(yaw), right[1] = 0.0f, right[2] = -std::sin(yaw);
    } else {
        // The height is dropped and the rest brought back to length 1, so W and E weigh the same
        // at any camera pitch. right is forward turned a quarter: (0, 0, 1) gives (1, 0, 0).
        forward[0] = view[0], forward[1] = 0.0f, forward[2] = view[2];
        NormaliseMovementVector(forward);
        right[0] = forward[2], right[1] = 0.0f, right[2] = -forward[0];
        NormaliseMovementVector(right);
    }

    float direction[3] = {0.0f, 0.0f, 0.0f};
    auto add = [&direction](const float* v, float sign) {
        for (int i = 0; i < 3; ++i) direction[i] += sign * v[i];
    };
    if (keys->IsHeld(kMoveKeyW)) add(forward, 1.0f);
    if (keys->IsHeld(kMoveKeyQ)) add(right, -1.0f);
    if (keys->IsHeld(kMoveKeyE)) add(right, 1.0f);
    if (keys->IsHeld(kMoveKeyS)) add(forward, -1.0f);
    // About 0.94 radians (54 degrees) per second, so a frame of 0.02 s turns about 0.019.
    // std::fmod keeps the sign, so the yaw stays within one full turn either way.
    float turn = dt * 1.5707963f * 0.6f;
    // A and D step sideways only with the right button held; otherwise they turn the camera and
    // add nothing to the direction.
    if (keys->IsHeld(kMoveKeyA)) {
        if (rightHeld)
            add(right, -1.0f);
        else
            game.SetCameraYaw(std::fmod(game.GetCameraYaw() - turn, 6.283185f));
    }
    if (keys->IsHeld(kMoveKeyD)) {
        if (rightHeld)
            add(right, 1.0f);
        else
            game.SetCameraYaw(std::fmod(game.GetCameraYaw() + turn, 6.283185f));
    }
    // W with E adds up to length 1.41 and is cut back to 1, so diagonals are no faster. W with S
    // cancels to zero and ends in the stopping branch.
    NormaliseMovementVector(direction);
    float scale = game.PlayerMoveSpeed() * static_cast<float>(game.TimeStep()) * 1.5f;
    float offset[3] = {direction[0] * scale, direction[1] * scale, direction[2] * scale};
    float length = std::sqrt(offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2]);
    float position[3];
    if (length > 0.0f && game.GetPlayerPosition(position)) {
        control->clickMove = 0;
        // A pending carry joins the distance accumulated so far to this step once: 30 accumulated
        // and a step of 5 give an offset of 35, and accumulated is 35 again afterwards.
        if (control->carry) {
            for (int i = 0; i < 3; ++i) offset[i] += control->accumulated[i];
            for (float& a : control->accumulated) a = 0.0f;
            control->carry = false;
        }
        float target[3] = {position[0] + offset[0], position[1] + offset[1], position[2] + offset[2]};
        target[1] = game.GroundHeight(target);
        // The first step of a hold is sent as kind 2 and later ones as 1; heldTime returns to 0
        // only in the stopping branch.
        int32_t kind = control->heldTime == 0.0f ? 2 : 1;
        game.SetMoveTarget(target, 1, kind);
        control->heldTime += dt;
        control->movingByKeys = true;
        control->word = 0;
        for (int i = 0; i < 3; ++i) control->accumulated[i] += offset[i];
    } else {
        for (float& a : control->accumulated) a = 0.0f;
        control->movingByKeys = false;
        control->heldTime = 0.0f;
        control->carry = false;
    }
}
