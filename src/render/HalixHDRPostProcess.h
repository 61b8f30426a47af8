#pragma once
// The bloom post-process chain; its passes come with a later issue. Until then it never takes over
// the frame, so scenes draw straight into the back buffer.

class Halix3DClass;

class HalixHDRPostProcess {
public:
    explicit HalixHDRPostProcess(Halix3DClass* owner) : m_Owner(owner) {}
    // Whether the chain redirects the frame into its own target (never, until it is built).
    bool IsActive() const { return false; }
    void BeginFrame(int /*red*/, int /*green*/, int /*blue*/) {}
    void Finish() {}
    void ReleaseSavedSurfaces() {}

private:
    [[maybe_unused]] Halix3DClass* m_Owner;
};
