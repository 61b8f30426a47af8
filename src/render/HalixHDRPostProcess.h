#pragma once
// The bloom post-process chain. Minimal for now: its targets and passes come with a later issue;
// the switch is kept, but the chain never takes over the frame, so scenes draw straight into the
// back buffer.

class Halix3DClass;

class HalixHDRPostProcess {
public:
    explicit HalixHDRPostProcess(Halix3DClass* owner) : m_Owner(owner) {}
    // Made disabled; the option store and the game client manager switch it.
    void SetEnabled(bool on) { m_Enabled = on; }
    bool IsEnabled() const { return m_Enabled; }
    // The final pass adds bloom x bloomScale to scene x originScale.
    void SetScales(float originScale, float bloomScale) {
        m_OriginScale = originScale;
        m_BloomScale = bloomScale;
    }
    float GetOriginScale() const { return m_OriginScale; }
    float GetBloomScale() const { return m_BloomScale; }
    // Whether the chain redirects the frame into its own target (never, until it is built).
    bool IsActive() const { return false; }
    void BeginFrame(int /*red*/, int /*green*/, int /*blue*/) {}
    void Finish() {}
    void ReleaseSavedSurfaces() {}

private:
    [[maybe_unused]] Halix3DClass* m_Owner;
    bool m_Enabled = false;
    float m_BloomScale = 0.09f;
    float m_OriginScale = 1.04f;
};
