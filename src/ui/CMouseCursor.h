#pragma once
// The mouse cursor's pictures.
// Minimal for now: the system cursor stays; Release has nothing to free.
#include <cstdint>

class CMouseCursor {
public:
    CMouseCursor();
    virtual ~CMouseCursor();
    CMouseCursor(const CMouseCursor&) = delete;
    CMouseCursor& operator=(const CMouseCursor&) = delete;

    static CMouseCursor* GetInstance() { return s_pInstance; }
    void Release();
    bool IsReleased() const { return m_Released; }

private:
    inline static CMouseCursor* s_pInstance = nullptr;
    bool m_Released = false;
};
