#pragma once
// A texture the engine fills pixel by pixel; loading and saving .gtx come with a later issue.

class Halix3DClass;
class IDirect3DTexture9;
class HalixMultiRender;

class HalixPixelTexture {
public:
    HalixPixelTexture(Halix3DClass* owner, HalixMultiRender* multiRender)
        : m_Owner(owner), m_MultiRender(multiRender) {}
    // Not built yet: nothing is loaded and the sky keeps its other textures.
    bool LoadGtx(const char* /*path*/) { return false; }
    // What the batcher's immediate draws read; nothing is loaded yet, so there is no texture.
    IDirect3DTexture9* GetTexture() const { return m_Texture; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

private:
    [[maybe_unused]] Halix3DClass* m_Owner;
    [[maybe_unused]] HalixMultiRender* m_MultiRender;
    IDirect3DTexture9* m_Texture = nullptr;
    int m_Width = 0;
    int m_Height = 0;
};
