#pragma once
// The engine's 2D texture resource: a Direct3D texture loaded from a .gtx file (a DDS or TGA file
// behind a three-byte marker) or any picture file, owned by the resource manager, unloaded and
// reloaded as the texture budget requires. Windows also make and fill textures of their own.
#include <cstdint>

#include "core/HalixResource.h"
#include "platform/d3d9/D3D9.h"

class Halix3DClass;
class HalixMultiRender;

class HalixTexture : public HalixResource {
public:
    static constexpr int kInterfaceKind = 50;
    static constexpr int kFilePixelFormat = 17;

    HalixTexture();
    ~HalixTexture() override;

    // Makes textures the resource factory's category 50, taken from the manager's texture pool.
    static void RegisterWithFactory();
    // Texture bytes loaded in the process (TextureMemoryBytes), compared with the texture budget.
    static uint32_t LoadedBytes();

    bool Create(ResHandle handle, const ResourceRequest& request) override;
    bool Load(EngineMemoryFile* file, int flag) override;
    bool ReleaseData() override;
    bool Recreate() override;
    bool IsUnloaded() override;
    void ApplyTextureDetail(int level) override { SetLOD(level); }
    // The resource manager's unload under the resource lock.
    bool UnloadLocked();
    bool Release() { return ReleaseData(); }

    void SetRenderer(Halix3DClass* owner, HalixMultiRender* multiRender);
    using HalixResource::SetSize;
    void SetSize(int width, int height);
    bool CreateEmpty(int width, int height, int levels);
    // Takes ownership of a texture made elsewhere (a video's frame target).
    void TakeTexture(IDirect3DTexture9* texture, int width, int height);
    bool LockSurface(int level);
    bool UnlockSurface(int level);
    void ReleaseTexture();
    void SetLOD(int lod);

    IDirect3DTexture9* GetTexture() const { return m_Texture; }
    const D3DLOCKED_RECT& GetLockedRect() const { return m_LockedRect; }
    int GetLoadMode() const { return m_LoadMode; }
    void SetLoadModeForTesting(int mode) { m_LoadMode = mode; }
    int GetPixelFormat() const { return m_PixelFormat; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetLOD() const { return m_Lod; }

    // The .gtx file the DDS-kind loader reads for a requested name: same folder and base, ".gtx".
    static std::string GtxNameFor(const std::string& path);

private:
    bool LoadDdsKind(const std::string& path);
    bool LoadTgaKind(const std::string& path, UINT mipLevels);
    bool LoadFile(const std::string& path);
    bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, int missingLine, int readLine,
                   const char* missingText);
    bool TakeCreated(HRESULT hr, const std::string& path, const int lines[4]);
    IDirect3DDevice9* Device() const;

    D3DLOCKED_RECT m_LockedRect;
    int m_LoadMode = 1;
    int m_PixelFormat = 0;
    Halix3DClass* m_Owner = nullptr;
    HalixMultiRender* m_MultiRender = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    IDirect3DTexture9* m_Texture = nullptr;
    int m_Lod = 0;
};
