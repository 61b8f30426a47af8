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
    // Tells a re-created cursor from the one before it; an address may be reused.
    int GetGeneration() const { return m_Generation; }

private:
    inline static CMouseCursor* s_pInstance = nullptr;
    inline static int s_LastGeneration = 0;
    bool m_Released = false;
    int m_Generation = ++s_LastGeneration;
};
