#pragma once
// User-control state shared by the camera, the player commands and the game frame.
#include <cstdint>

class CUserCtrlManager {
public:
    // The cursor position is the input device's at creation (0, 0 without one).
    CUserCtrlManager();
    virtual ~CUserCtrlManager();
    CUserCtrlManager(const CUserCtrlManager&) = delete;
    CUserCtrlManager& operator=(const CUserCtrlManager&) = delete;

    static CUserCtrlManager* GetInstance() { return s_pInstance; }

    int32_t m_State = 0;
    int32_t m_CursorX = 0;
    int32_t m_CursorY = 0;
    int32_t m_Unset = 0;
    // Set: a left-button drag turns the camera as a right-button drag does.
    uint8_t m_LeftDragTurnsCamera = 0;
    uint8_t m_Flag2 = 0;
    int32_t m_Words[5] = {};
    // Option switches: a left press acts on the world, a right press picks, and in steering mode a left
    // press on empty ground still acts.
    static constexpr int kLeftPressActs = 2;
    static constexpr int kRightPressPicks = 3;
    static constexpr int kEmptyGroundActs = 5;
    uint8_t m_Bytes[7] = {0, 0, 1, 1, 0, 1, 1};
    // The staff's key movement mode ("usekeymoving").
    uint8_t m_KeyControl = 0;

private:
    inline static CUserCtrlManager* s_pInstance = nullptr;
};
