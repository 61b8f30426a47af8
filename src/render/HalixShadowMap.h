#pragma once
// The light-space shadow map. It takes part only when ready and enabled; nothing makes it ready.

class Halix3DClass;

class HalixShadowMap {
public:
    explicit HalixShadowMap(Halix3DClass* owner) : m_Owner(owner) {}
    bool IsReady() const { return m_Ready; }
    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool on) { m_Enabled = on; }

private:
    [[maybe_unused]] Halix3DClass* m_Owner;
    bool m_Ready = false;
    bool m_Enabled = true;
};
