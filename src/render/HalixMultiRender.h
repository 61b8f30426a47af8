#pragma once
// The 2D batcher every window draws through; it comes with a later issue.

class Halix3DClass;

class HalixMultiRender {
public:
    HalixMultiRender(Halix3DClass* owner, int mode) : m_Owner(owner), m_Mode(mode) {}
    void Init() { m_Ready = true; }
    bool IsReady() const { return m_Ready; }
    // The engine pixel-format code of the batcher's textures: 32-bit ARGB.
    int GetPixelFormat() const { return 17; }

private:
    [[maybe_unused]] Halix3DClass* m_Owner;
    [[maybe_unused]] int m_Mode;
    bool m_Ready = false;
};
