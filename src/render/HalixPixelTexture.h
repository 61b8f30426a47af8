#pragma once
// A texture the engine fills pixel by pixel; loading and saving .gtx come with a later issue.

class Halix3DClass;
class HalixMultiRender;

class HalixPixelTexture {
public:
    HalixPixelTexture(Halix3DClass* owner, HalixMultiRender* multiRender)
        : m_Owner(owner), m_MultiRender(multiRender) {}
    // Not built yet: nothing is loaded and the sky keeps its other textures.
    bool LoadGtx(const char* /*path*/) { return false; }

private:
    [[maybe_unused]] Halix3DClass* m_Owner;
    [[maybe_unused]] HalixMultiRender* m_MultiRender;
};
