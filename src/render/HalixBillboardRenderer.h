#pragma once
// The actor billboard renderer; it comes with a later issue and draws nothing until then.

class Halix3DClass;

class HalixBillboardRenderer {
public:
    explicit HalixBillboardRenderer(Halix3DClass* owner) : m_Owner(owner) {}
    void Render() { ++m_Frames; }
    int FramesRendered() const { return m_Frames; }

private:
    [[maybe_unused]] Halix3DClass* m_Owner;
    int m_Frames = 0;
};
