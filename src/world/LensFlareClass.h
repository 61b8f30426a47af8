#pragma once
// The sky's lens flare: three flare pictures, twelve elements along the flare axis and a buffer for
// twelve screen quads. The sky calls the draw every frame; it draws nothing.
#include <array>
#include <memory>
#include <string>

class Halix3DClass;
class HalixPixelTexture;
class IDirect3DVertexBuffer9;
class IDirect3DDevice9;

struct LensFlareElement {
    int texture;     // 1 to 3
    float size;      // fraction of the screen width
    float position;  // along the axis: 1 at the sun, 0 at the centre, below 0 beyond it
    float red, green, blue, alpha;
};

class LensFlareClass {
public:
    static constexpr int kElementCount = 12;
    static constexpr int kVertexBytes = 28;
    static constexpr int kElementBytes = 6 * kVertexBytes;
    static const std::array<LensFlareElement, kElementCount>& Table();

    LensFlareClass();
    ~LensFlareClass();
    LensFlareClass(const LensFlareClass&) = delete;
    LensFlareClass& operator=(const LensFlareClass&) = delete;

    // Loads the pictures from the folder's "effect\", builds the elements and the vertex buffer.
    long Init(Halix3DClass* system, const std::string& folder);
    // Changes and draws nothing; returns the number of elements drawn (0).
    int Draw(float x, float y, float z, int width, int height, int flag);

    int GetElementCount() const { return m_ElementCount; }
    const LensFlareElement& GetElement(int i) const { return m_Elements[static_cast<size_t>(i)]; }
    HalixPixelTexture* GetTexture(int i) const { return m_Textures[static_cast<size_t>(i)].get(); }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_VertexBuffer; }

private:
    void LoadTextures();
    void BuildElements();
    long CreateVertexBuffer();

    std::string m_Folder;
    IDirect3DVertexBuffer9* m_VertexBuffer = nullptr;
    IDirect3DDevice9* m_Device = nullptr;
    int m_ElementCount = 0;
    std::array<std::unique_ptr<HalixPixelTexture>, 3> m_Textures;
    std::array<LensFlareElement, kElementCount> m_Elements{};
    Halix3DClass* m_System = nullptr;
};
