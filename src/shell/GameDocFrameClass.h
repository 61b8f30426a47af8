#pragma once
// Minimal game frame (id 3): the process-wide instance that the loading sheet builds and the frame
// manager makes current, and the key-state reset the window procedure asks for. The world, the
// interface and the keyboard readers come with the game frame issue; until then there is no local
// player, and without one the game frame's stages do nothing.
#include <cstdint>

#include "shell/DocFrameClass.h"

class GameDocFrameClass : public DocFrameClass {
public:
    explicit GameDocFrameClass(int32_t frameId = 3) {
        m_nFrameId = frameId;
        s_pInstance = this;
    }
    ~GameDocFrameClass() override {
        if (s_pInstance == this) s_pInstance = nullptr;
    }

    static GameDocFrameClass* GetInstance() { return s_pInstance; }
    static void SetInstance(GameDocFrameClass* frame) { s_pInstance = frame; }

    // Window focus lost: forget which keys were down.
    void ClearKeyStates() { ++m_KeyStateClears; }
    // The main interface's chat flag (Enter opens the chat input line while it is set).
    bool IsChatFlagSet() const { return false; }

    int m_KeyStateClears = 0;

private:
    inline static GameDocFrameClass* s_pInstance = nullptr;
};
