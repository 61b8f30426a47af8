#pragma once
// Actor billboards: camera-facing textured quads read from billboard files under "\billboard\" (size,
// anchor offset, texture coordinates and the picture itself, embedded). The renderer keeps one
// billboard per id, the pictures by name, and each frame turns the queued instances towards the camera
// (about the vertical axis) and draws them.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Halix3DClass;
class IDirect3DTexture9;

// One billboard file, as read.
struct HalixBillboardFile {
    static constexpr size_t kMaxNameLength = 1023;
    static constexpr size_t kMaxPictureBytes = 16u << 20;
    static constexpr int32_t kMaxSide = 100000;

    int32_t width = 0, height = 0;
    float offsetX = 0.0f, offsetY = 0.0f;
    uint32_t value7 = 0;
    std::string textureName;
    std::string textureData;
    float uLeft = 0.0f, vTop = 0.0f, uRight = 0.0f, vBottom = 0.0f;
};

// False (with the reason) for a foreign or damaged file; sizes, lengths and numbers are bounded.
bool ReadBillboardFile(const uint8_t* data, size_t size, HalixBillboardFile* out, std::string* error = nullptr);

// 36 bytes: position, normal, colour, texture coordinates.
struct HalixBillboardVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};

// Pictures by name, decoded from the bytes the billboard file carries (never written to disk).
class HalixBillboardTextureCache {
public:
    explicit HalixBillboardTextureCache(Halix3DClass* owner) : m_Owner(owner) {}
    ~HalixBillboardTextureCache();
    HalixBillboardTextureCache(const HalixBillboardTextureCache&) = delete;
    HalixBillboardTextureCache& operator=(const HalixBillboardTextureCache&) = delete;

    // The picture under `name`, decoded from `bytes` the first time; null when it cannot be.
    IDirect3DTexture9* GetTexture(const std::string& name, const std::string& bytes);
    Halix3DClass* GetOwner() const { return m_Owner; }
    size_t Size() const { return m_Textures.size(); }

private:
    std::map<std::string, IDirect3DTexture9*> m_Textures;
    Halix3DClass* m_Owner;
};

class HalixActorBillboard {
public:
    HalixActorBillboard(const std::string& name, int id, HalixBillboardTextureCache* cache, const float colour[3]);

    // Reads "\billboard\<name>" under the program folder; a missing or foreign file leaves no texture.
    void LoadFile(const std::string& name, HalixBillboardTextureCache* cache);
    void BuildQuad(const float colour[3]);
    void SetColour(const float colour[3]);
    // The quad's corners in its own frame (z = 0), positions only.
    void BuildCorners(float out[4][3]) const;

    int GetId() const { return m_Id; }
    bool HasTexture() const { return m_Texture != nullptr; }
    IDirect3DTexture9* GetTexture() const { return m_Texture; }
    const HalixBillboardVertex* GetVertices() const { return m_Vertices; }
    HalixBillboardVertex* GetVertices() { return m_Vertices; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }

private:
    Halix3DClass* m_Owner;
    HalixBillboardVertex m_Vertices[4] = {};
    int m_Id;
    int32_t m_Width = 0, m_Height = 0;
    uint32_t m_Value7 = 0;
    float m_ULeft = 0.0f, m_VTop = 0.0f, m_URight = 0.0f, m_VBottom = 0.0f;
    IDirect3DTexture9* m_Texture = nullptr;
    float m_OffsetX = 0.0f, m_OffsetY = 0.0f;
};

class HalixBillboardRenderer {
public:
    explicit HalixBillboardRenderer(Halix3DClass* owner);
    ~HalixBillboardRenderer();
    HalixBillboardRenderer(const HalixBillboardRenderer&) = delete;
    HalixBillboardRenderer& operator=(const HalixBillboardRenderer&) = delete;

    // The first billboard made for the id, else a new one loaded from the file.
    HalixActorBillboard* GetOrCreate(const std::string& name, int id);
    // Queues one instance for this frame's pass.
    void AddInstance(HalixActorBillboard* billboard, float x, float y, float z);
    // Turns the queued instances to the camera and draws them; the number of quads drawn.
    int RenderPass();
    void Render() { RenderPass(); }

    size_t BillboardCount() const { return m_List.size(); }
    HalixBillboardTextureCache& GetTextureCache() { return *m_TextureCache; }
    int FramesRendered() const { return m_Frames; }

private:
    struct Instance {
        float x, y, z;
        HalixActorBillboard* billboard;
    };

    std::list<std::unique_ptr<HalixActorBillboard>> m_List;
    Halix3DClass* m_Owner;
    float m_Colour[3] = {200.0f, 200.0f, 200.0f};
    std::map<IDirect3DTexture9*, std::vector<Instance>> m_DrawList;
    std::unique_ptr<HalixBillboardTextureCache> m_TextureCache;
    int m_Frames = 0;
};
