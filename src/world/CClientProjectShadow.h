#pragma once
// The projected shadows of actors; the option store switches them.
// Only the enabled byte is kept: the option store writes it and the display options read it.
#include <cstdint>

class Halix3DClass;

class CClientProjectShadow {
public:
    explicit CClientProjectShadow(Halix3DClass* owner);
    virtual ~CClientProjectShadow();
    CClientProjectShadow(const CClientProjectShadow&) = delete;
    CClientProjectShadow& operator=(const CClientProjectShadow&) = delete;

    static CClientProjectShadow* GetInstance() { return s_pInstance; }
    bool IsEnabled() const { return m_Enabled != 0; }
    void SetEnabled(bool on) { m_Enabled = on ? 1 : 0; }

private:
    inline static CClientProjectShadow* s_pInstance = nullptr;
    [[maybe_unused]] Halix3DClass* m_pOwner;
    uint8_t m_Enabled = 1;
};
