#pragma once
// The world: terrain pages, water and sky, and the area loading around the player.
// Minimal for now: no terrain is loaded; updates do nothing.
#include <cstdint>

class Halix3DClass;
class CEntityScriptTable;

class HalixWorldClass {
public:
    HalixWorldClass(Halix3DClass* owner, CEntityScriptTable* templates);
    virtual ~HalixWorldClass();
    HalixWorldClass(const HalixWorldClass&) = delete;
    HalixWorldClass& operator=(const HalixWorldClass&) = delete;

    static HalixWorldClass* GetInstance() { return s_pInstance; }
    static void SetInstance(HalixWorldClass* world) { s_pInstance = world; }
    void Update(double elapsed);
    bool IsSuspended() const { return m_Suspended != 0; }

private:
    inline static HalixWorldClass* s_pInstance = nullptr;
    [[maybe_unused]] Halix3DClass* m_pOwner;
    [[maybe_unused]] CEntityScriptTable* m_pTemplates;
    uint8_t m_Suspended = 0;
};
