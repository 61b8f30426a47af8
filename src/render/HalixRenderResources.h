#pragma once
// Device objects several renderers share: the streaming vertex and index buffers, the preview render
// targets, the fade quad, the 2D sprite object, the shader textures and the shader, bloom and sky
// objects. Released and restored around a device reset.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXObjects.h"
#include "render/HalixVertexBuffer.h"

class Halix3DClass;
class HalixD3DDevice;
class HalixCloudDome;
class HalixShaderSystem;
class HalixHDRPostProcess;
class HalixTargetTexturePool;
class HalixShadowMap;
class HalixPixelTexture;
class HalixProjectedShadow;

// A streaming buffer written by appending locks (see Lock).
class HalixDynamicBuffer {
public:
    enum class Kind { Index16, Vertex32, Vertex36 };

    // Creates the Direct3D buffer; a device that refuses ends the process after the report and box.
    static HalixDynamicBuffer* CreateIndexBuffer(IDirect3DDevice9* device, int capacity);
    static HalixDynamicBuffer* CreateVertexBuffer32(IDirect3DDevice9* device, DWORD fvf, int capacity);
    static HalixDynamicBuffer* CreateVertexBuffer36(IDirect3DDevice9* device, DWORD fvf, int capacity);
    ~HalixDynamicBuffer();
    HalixDynamicBuffer(const HalixDynamicBuffer&) = delete;
    HalixDynamicBuffer& operator=(const HalixDynamicBuffer&) = delete;

    // count writable elements after the last ones written, or from 0 with a discard when they do not
    // fit; null (start 0) for a request larger than the buffer. A failed lock ends the process.
    void* Lock(int count, int* start);
    void Unlock();

    int GetCapacity() const { return m_Capacity; }
    int GetWritePosition() const { return m_WritePosition; }
    bool IsLocked() const { return m_Locked; }
    bool DiscardsNext() const { return m_DiscardNext; }
    int ElementSize() const;
    Kind GetKind() const { return m_Kind; }
    D3D9Buffer* GetBuffer() const { return m_Buffer; }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_VertexBuffer; }
    IDirect3DIndexBuffer9* GetIndexBuffer() const { return m_IndexBuffer; }

private:
    HalixDynamicBuffer(Kind kind, int capacity) : m_Kind(kind), m_Capacity(capacity) {}
    static HalixDynamicBuffer* CreateVertexBuffer(Kind kind, IDirect3DDevice9* device, DWORD fvf,
                                                  int capacity);

    Kind m_Kind;
    D3D9Buffer* m_Buffer = nullptr;
    IDirect3DVertexBuffer9* m_VertexBuffer = nullptr;
    IDirect3DIndexBuffer9* m_IndexBuffer = nullptr;
    int m_Capacity;
    int m_WritePosition = 0;
    bool m_Locked = false;
    bool m_DiscardNext = true;
    D3DVERTEXBUFFER_DESC m_VertexDesc;
    D3DINDEXBUFFER_DESC m_IndexDesc;
};

// One dynamic vertex buffer paired with one dynamic index buffer.
class HalixPrimitiveBatch {
public:
    HalixPrimitiveBatch(HalixD3DDevice* device, DWORD fvf) : m_Fvf(fvf), m_Device(device) {}
    ~HalixPrimitiveBatch() { ReleaseBuffers(); }
    HalixPrimitiveBatch(const HalixPrimitiveBatch&) = delete;
    HalixPrimitiveBatch& operator=(const HalixPrimitiveBatch&) = delete;

    void CreateIndexBuffer(int capacity);
    void CreateVertexBuffer32(int capacity);
    void CreateVertexBuffer36(int capacity);
    void ReleaseBuffers();

    int LockVertices(int count, void** out);
    int LockIndices(int count, void** out);
    void UnlockVertices();
    void UnlockIndices();
    // Copies count 32-byte vertices into the vertex buffer; returns the start vertex.
    int FillVertices(int count, const void* vertices);
    // Copies n 16-bit indices into the index buffer; returns the first index.
    int WriteIndices(int n, const uint16_t* indices);
    // Copies n vertices of the buffer's size into the vertex buffer; returns the base vertex.
    int WriteVertices(int n, const void* vertices);
    // Writes both and draws one indexed triangle or line list with the batch's vertex format.
    void DrawIndexedTriangles(int indexCount, const uint16_t* indices, int vertexCount, const void* vertices);
    void DrawIndexedLines(int indexCount, const uint16_t* indices, int vertexCount, const void* vertices);

    int GetIndexStart() const { return m_IndexStart; }
    int GetVertexStart() const { return m_VertexStart; }
    int GetIndexCount() const { return m_IndexCount; }
    int GetVertexCount() const { return m_VertexCount; }
    DWORD GetFvf() const { return m_Fvf; }
    int GetVertexCapacity() const { return m_VertexCapacity; }
    int GetIndexCapacity() const { return m_IndexCapacity; }
    HalixDynamicBuffer* GetIndexBuffer() const { return m_Indices; }
    HalixDynamicBuffer* GetVertexBuffer() const { return m_Vertices; }

private:
    void DrawIndexed(D3DPRIMITIVETYPE type, int primitives, int indexCount, const uint16_t* indices,
                     int vertexCount, const void* vertices);

    int m_IndexStart = 0;
    int m_VertexStart = 0;
    int m_IndexCount = 0;
    int m_VertexCount = 0;
    DWORD m_Fvf;
    int m_VertexCapacity = 0;
    int m_IndexCapacity = 0;
    HalixDynamicBuffer* m_Indices = nullptr;
    HalixDynamicBuffer* m_Vertices = nullptr;
    HalixD3DDevice* m_Device;
};

// Whatever of a later subsystem holds device objects of its own (the terrain) registers here.
class HalixDeviceObjectOwner {
public:
    virtual ~HalixDeviceObjectOwner() = default;
    virtual void ReleaseDeviceObjects() = 0;
    virtual void RestoreDeviceObjects() = 0;
};

class HalixRenderResources {
public:
    static constexpr int kRenderTargets = 3;

    explicit HalixRenderResources(Halix3DClass* owner);
    ~HalixRenderResources();
    HalixRenderResources(const HalixRenderResources&) = delete;
    HalixRenderResources& operator=(const HalixRenderResources&) = delete;

    void Init();
    void RestoreDeviceObjects();
    void Release();

    void CreateRenderTarget(int n);
    void ReleaseRenderTarget(int n);
    void CreateRenderTargets();
    void ReleaseRenderTargets();
    ID3DXRenderToSurface* GetRenderToSurface(int n) const;
    IDirect3DSurface9* GetRenderTargetSurface(int n) const;
    IDirect3DTexture9* GetRenderTargetTexture(int n) const;

    IDirect3DCubeTexture9* GetLobbyCube();
    IDirect3DVolumeTexture9* GetNoiseVolume();

    IDirect3DVertexBuffer9* GetFadeQuad() const { return m_FadeQuad; }
    // The fade quad's lock and unlock; false releases the quad (the fade then switches itself off).
    bool FillFadeQuad(D3DCOLOR colour);
    HalixPrimitiveBatch* GetPairA() const { return m_PairA; }
    HalixPrimitiveBatch* GetPairB() const { return m_PairB; }
    ID3DXSprite* GetSprite() const { return m_Sprite; }
    ID3DXRenderToSurface* GetShadowRenderToSurface() const { return m_ShadowRenderToSurface; }
    HalixHDRPostProcess* GetBloom() const { return m_Bloom; }
    // The bloom chain takes over the frame only when it exists and is active.
    bool HasHDRChain() const;
    HalixShadowMap* GetShadowMap() const { return m_ShadowMap; }
    HalixShaderSystem* GetShaderSystem() const { return m_ShaderSystem; }
    HalixTargetTexturePool* GetTargetPool() const { return m_TargetPool; }
    HalixCloudDome* GetCloudDome() const { return m_CloudDome; }
    void SetCloudDome(HalixCloudDome* dome);
    void SetWorldObject(HalixDeviceObjectOwner* world) { m_WorldObject = world; }
    HalixDeviceObjectOwner* GetWorldObject() const { return m_WorldObject; }
    IDirect3DTexture9* GetStar1() const { return m_Star1; }
    IDirect3DTexture9* GetStar2() const { return m_Star2; }
    IDirect3DTexture9* GetCoast() const { return m_Coast; }
    HalixPixelTexture* GetCloudySky() const { return m_CloudySky; }
    // A 1x1 white texture bound where a material's texture is missing.
    IDirect3DTexture9* GetNeutralTexture() const { return m_Neutral; }
    bool IsCubeMapSupported() const { return m_CubeMapSupported; }
    void SetCubeMapSupportedForTesting(bool on) { m_CubeMapSupported = on; }
    bool AreProjectedTexturesSupported() const { return m_ProjectedTexturesSupported; }
    int GetShadowTargetWidth() const { return m_ShadowTargetWidth; }
    int GetShadowTargetHeight() const { return m_ShadowTargetHeight; }
    HalixVertexBufferFactory* GetVertexFactorySm2() const { return m_VertexFactorySm2; }
    HalixVertexBufferFactory* GetVertexFactoryFixed() const { return m_VertexFactoryFixed; }
    HalixVertexBufferFactory* GetVertexFactoryNarrow() const { return m_VertexFactoryNarrow; }
    HalixVertexBufferFactory* GetVertexFactoryWide() const { return m_VertexFactoryWide; }
    HalixIndexBufferFactory* GetIndexBufferFactory() const { return m_IndexBufferFactory; }

    // Projected shadows holding a target, guarded by the lock.
    void AddShadowObject(HalixProjectedShadow* shadow);
    void RemoveShadowObject(HalixProjectedShadow* shadow);
    // The same with the lock already held.
    void AddShadowObjectLocked(HalixProjectedShadow* shadow);
    void RemoveShadowObjectLocked(HalixProjectedShadow* shadow);
    size_t GetShadowObjectCount() const { return m_ShadowObjects.size(); }
    std::mutex& GetLock() { return m_Lock; }

private:
    IDirect3DDevice9* D3D() const;
    std::string ShaderPath(const char* relative) const;

    IDirect3DVertexBuffer9* m_FadeQuad = nullptr;
    ID3DXRenderToSurface* m_RenderToSurface[kRenderTargets] = {};
    IDirect3DSurface9* m_TargetSurface[kRenderTargets] = {};
    IDirect3DTexture9* m_TargetTexture[kRenderTargets] = {};
    HalixCloudDome* m_CloudDome = nullptr;
    std::map<HalixProjectedShadow*, int> m_ShadowObjects;
    Halix3DClass* m_Owner;
    HalixIndexBufferFactory* m_IndexBufferFactory = nullptr;
    HalixVertexBufferFactory* m_VertexFactorySm2 = nullptr;
    HalixVertexBufferFactory* m_VertexFactoryFixed = nullptr;
    HalixVertexBufferFactory* m_VertexFactoryNarrow = nullptr;
    HalixVertexBufferFactory* m_VertexFactoryWide = nullptr;
    IDirect3DCubeTexture9* m_LobbyCube = nullptr;
    ID3DXSprite* m_Sprite = nullptr;
    HalixPrimitiveBatch* m_PairA = nullptr;
    HalixPrimitiveBatch* m_PairB = nullptr;
    HalixTargetTexturePool* m_TargetPool = nullptr;
    IDirect3DVolumeTexture9* m_NoiseVolume = nullptr;
    HalixShadowMap* m_ShadowMap = nullptr;
    HalixHDRPostProcess* m_Bloom = nullptr;
    HalixDeviceObjectOwner* m_WorldObject = nullptr;
    IDirect3DTexture9* m_Star1 = nullptr;
    IDirect3DTexture9* m_Star2 = nullptr;
    IDirect3DTexture9* m_Coast = nullptr;
    HalixPixelTexture* m_CloudySky = nullptr;
    ID3DXRenderToSurface* m_ShadowRenderToSurface = nullptr;
    bool m_CubeMapSupported = false;
    int m_ShadowTargetWidth = 128;
    int m_ShadowTargetHeight = 128;
    bool m_ProjectedTexturesSupported = false;
    HalixShaderSystem* m_ShaderSystem = nullptr;
    std::mutex m_Lock;
    IDirect3DTexture9* m_Neutral = nullptr;
};
