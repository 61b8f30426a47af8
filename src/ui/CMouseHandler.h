#pragma once
// What the mouse holds and whether the interface took the mouse.
// Minimal for now: only the UI flag.
#include <cstdint>

class Halix3DClass;

class CMouseHandler {
public:
    explicit CMouseHandler(Halix3DClass* owner);
    virtual ~CMouseHandler();
    CMouseHandler(const CMouseHandler&) = delete;
    CMouseHandler& operator=(const CMouseHandler&) = delete;

    static CMouseHandler* GetInstance() { return s_pInstance; }

    // Set by a window that takes a mouse message; the frames clear it before routing one.
    bool IsUITookMouse() const { return m_UITookMouse != 0; }
    void SetUITookMouse(bool taken) { m_UITookMouse = taken ? 1 : 0; }

private:
    inline static CMouseHandler* s_pInstance = nullptr;
    [[maybe_unused]] Halix3DClass* m_pOwner;
    uint8_t m_UITookMouse = 0;
};
