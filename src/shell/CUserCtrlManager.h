#pragma once
// User-control state shared by the camera, the player commands, keyboard movement and the game frame.
#include <cstdint>

#include "ui/CKeyboardGamePartner.h"

class CUserCtrlManager {
public:
    // The cursor position is the input device's at creation (0, 0 without one).
    CUserCtrlManager();
    virtual ~CUserCtrlManager();
    CUserCtrlManager(const CUserCtrlManager&) = delete;
    CUserCtrlManager& operator=(const CUserCtrlManager&) = delete;

    static CUserCtrlManager* GetInstance() { return s_pInstance; }

    // The key-control mode ("usekeymoving"): keyboard movement is enabled, a left-button drag turns the
    // camera as a right-button drag does, and the movement controller is active (a new selected target
    // refreshes the act-on-target action).
    bool IsKeyControl() const { return m_Keys.enabled; }
    void SetKeyControl(bool on) { m_Keys.enabled = on; }
    // Set while, in the key-control mode, a direction key is held and the player's move target has just
    // been set from the keys. The entities run their automatic mode on it: a queued skill goes off as
    // soon as its target is in reach, and an attack stops while the keys carry the player out of reach.
    bool IsKeyboardMoving() const { return m_Keys.movingByKeys; }
    // The automatic mode of the local player's pursuit and route (the keyboard-movement flag).
    static bool IsAutoMode();
    // In the key-control mode the local player faces where the camera looks (the keys turn the camera).
    bool IsCameraMode() const { return IsKeyControl(); }
    // Follow the target although the keys steer; the camera hold that keeps the player from turning with
    // the camera. No input sets them: they keep their start value 0.
    bool IsFollowing() const { return m_Following != 0; }
    bool IsCameraHeld() const { return m_CameraHeld != 0; }

    int32_t m_State = 0;
    int32_t m_CursorX = 0;
    int32_t m_CursorY = 0;
    int32_t m_Unset = 0;
    // The keyboard-movement fields (enable flag, moving-by-keys flag, held time, accumulated offset,
    // carry, Ctrl, click-move byte), as keyboard movement reads and writes them.
    KeyboardMovementState m_Keys;
    // Option switches: a left press acts on the world, a right press picks, and in the key-control mode
    // a left press on empty ground still acts.
    static constexpr int kLeftPressActs = 2;
    static constexpr int kRightPressPicks = 3;
    static constexpr int kEmptyGroundActs = 5;
    uint8_t m_Bytes[7] = {0, 0, 1, 1, 0, 1, 1};
    uint8_t m_Following = 0;
    uint8_t m_CameraHeld = 0;

private:
    inline static CUserCtrlManager* s_pInstance = nullptr;
};
