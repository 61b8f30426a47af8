#pragma once
// Our Direct3D 9 device and resources. Resources live in memory and may be made and filled on
// any thread; the GL device creates, uploads and frees their GL objects on its own thread when it
// next draws with them or reaches a frame boundary. Two devices share this interface: the GL 3.3
// device and a null device that keeps everything in memory and records what is drawn.
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Shader.h"
#include "platform/d3d9/D3D9Types.h"

struct SDL_Window;
class IDirect3DDevice9;

// GL names whose owners were freed, waiting for the render thread.
struct D3D9GLGarbage {
    std::mutex lock;
    std::vector<uint32_t> buffers;
    std::vector<uint32_t> textures;
    std::vector<uint32_t> framebuffers;
    std::vector<uint32_t> renderbuffers;
    std::vector<uint32_t> programs;
};

class IDirect3DResource9;
// The default-pool resources alive, so a refused Reset can say which ones were kept.
struct D3D9LiveDefaultPool {
    std::mutex lock;
    std::vector<const IDirect3DResource9*> resources;
};

// Reference counted like COM: made with one reference, deleted when the last is released.
class D3D9Object {
public:
    D3D9Object(const D3D9Object&) = delete;
    D3D9Object& operator=(const D3D9Object&) = delete;
    uint32_t AddRef() { return ++m_Refs; }
    uint32_t Release() {
        uint32_t left = --m_Refs;
        if (left == 0) delete this;
        return left;
    }

protected:
    D3D9Object() = default;
    virtual ~D3D9Object() = default;

private:
    std::atomic<uint32_t> m_Refs{1};
};

class IDirect3DResource9 : public D3D9Object {
public:
    virtual D3DRESOURCETYPE GetType() const = 0;
    D3DPOOL GetPool() const { return m_Pool; }
    DWORD GetUsage() const { return m_Usage; }

protected:
    // countForReset: a default-pool resource the application must release before Reset.
    IDirect3DResource9(IDirect3DDevice9* device, D3DPOOL pool, DWORD usage, bool countForReset = true);
    ~IDirect3DResource9() override;

    std::shared_ptr<D3D9GLGarbage> m_Garbage;
    std::shared_ptr<std::atomic<int>> m_DefaultPoolCount;
    std::shared_ptr<D3D9LiveDefaultPool> m_Live;
    D3DPOOL m_Pool;
    DWORD m_Usage;
    friend class D3D9GLRenderer;
};

// Vertex and index buffers: the bytes in memory, and the range written since the last upload.
class D3D9Buffer : public IDirect3DResource9 {
public:
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT Unlock();
    UINT Size() const { return static_cast<UINT>(m_Data.size()); }
    bool IsLocked() {
        std::lock_guard lock(m_Lock);
        return m_LockCount > 0;
    }
    // The flags of the last Lock, for tests of the streaming protocol.
    DWORD LastLockFlags() const { return m_LastLockFlags; }
    UINT LastLockOffset() const { return m_LastLockOffset; }
    const uint8_t* Bytes() const { return m_Data.data(); }
    // The largest of count indices from start (16- or 32-bit); remembered until the next write.
    uint32_t MaxIndex(UINT start, UINT count, UINT indexSize);

protected:
    D3D9Buffer(IDirect3DDevice9* device, UINT size, DWORD usage, D3DPOOL pool);
    ~D3D9Buffer() override;

    // The bytes, without a vector's zero fill where the creator writes them all first.
    struct Storage {
        std::unique_ptr<uint8_t[]> bytes;
        size_t count = 0;
        uint8_t* data() const { return bytes.get(); }
        size_t size() const { return count; }
    };

    std::mutex m_Lock;
    Storage m_Data;
    // While a lock is open the bytes may be written without m_Lock: the GL device leaves them alone.
    int m_LockCount = 0;
    DWORD m_LastLockFlags = 0;
    UINT m_LastLockOffset = 0;
    size_t m_DirtyBegin = 0;
    size_t m_DirtyEnd = 0;
    bool m_Orphan = true;
    uint32_t m_GLName = 0;
    uint64_t m_WriteVersion = 1;
    struct {
        uint64_t version = 0;
        UINT start = 0, count = 0;
        uint32_t max = 0;
    } m_MaxIndexCache;
    friend class D3D9GLRenderer;
};

class IDirect3DVertexBuffer9 : public D3D9Buffer {
public:
    IDirect3DVertexBuffer9(IDirect3DDevice9* device, UINT size, DWORD usage, DWORD fvf, D3DPOOL pool);
    D3DRESOURCETYPE GetType() const override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) const;

private:
    DWORD m_FVF;
};

class IDirect3DIndexBuffer9 : public D3D9Buffer {
public:
    IDirect3DIndexBuffer9(IDirect3DDevice9* device, UINT size, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    D3DRESOURCETYPE GetType() const override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) const;
    D3DFORMAT GetFormat() const { return m_Format; }

private:
    D3DFORMAT m_Format;
};

// One image of a texture level, a cube face or a volume slice set, in the format's own layout.
struct D3D9Image {
    UINT width = 0;
    UINT height = 0;
    UINT depth = 1;
    UINT pitch = 0;       // bytes per row (per row of 4x4 blocks for DXT formats)
    UINT slicePitch = 0;  // bytes per depth slice
    std::vector<uint8_t> bytes;
};

// Bytes per pixel (per 4x4 block for DXT formats); 0 for formats we cannot hold.
UINT D3D9FormatBytes(D3DFORMAT format);
bool D3D9IsCompressed(D3DFORMAT format);
// Row pitch and total size of a width x height image of the format.
UINT D3D9RowPitch(D3DFORMAT format, UINT width);
UINT D3D9ImageSize(D3DFORMAT format, UINT width, UINT height);
// Decodes one pixel row block-wise into 32-bit ARGB (A8R8G8B8 layout): the whole image at once.
bool D3D9DecodeToArgb(D3DFORMAT format, const D3D9Image& image, std::vector<uint32_t>& argb);
// Encodes width x height ARGB pixels into image in format (32-bit ARGB/XRGB, or DXT1-5 through
// libsquish); false for formats we cannot write.
bool D3D9EncodeFromArgb(D3DFORMAT format, const std::vector<uint32_t>& argb, UINT width, UINT height,
                        D3D9Image& image);

class IDirect3DSurface9;

class IDirect3DBaseTexture9 : public IDirect3DResource9 {
public:
    DWORD GetLevelCount() const { return static_cast<DWORD>(m_LevelCount); }
    DWORD SetLOD(DWORD lod);
    DWORD GetLOD() const { return m_LOD.load(); }
    D3DFORMAT GetFormat() const { return m_Format; }
    // Bumped by every unlock; the GL device re-uploads when it differs from what it holds.
    uint64_t Version() const { return m_Version.load(); }

protected:
    IDirect3DBaseTexture9(IDirect3DDevice9* device, D3DFORMAT format, UINT levels, DWORD usage, D3DPOOL pool);
    ~IDirect3DBaseTexture9() override;

    // Called by the level lock functions with m_Lock held: the GL device does not read the
    // images while a lock is open, as the filling thread writes them without m_Lock.
    void NoteLockedLocked() { ++m_LockCount; }
    HRESULT NoteUnlocked();

    std::mutex m_Lock;
    D3DFORMAT m_Format;
    UINT m_LevelCount;
    int m_LockCount = 0;  // guarded by m_Lock
    std::atomic<DWORD> m_LOD{0};
    std::atomic<uint64_t> m_Version{1};
    uint64_t m_GLVersion = 0;
    uint32_t m_GLName = 0;
    int32_t m_GLBaseLevel = -1;  // as last set in GL
    // Every texel of every level last uploaded holds one value: any filter gives that value.
    bool m_GLOneColour = false;
    friend class D3D9GLRenderer;
};

class IDirect3DTexture9 : public IDirect3DBaseTexture9 {
public:
    IDirect3DTexture9(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                      D3DFORMAT format, D3DPOOL pool);
    D3DRESOURCETYPE GetType() const override { return D3DRTYPE_TEXTURE; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface);
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect(UINT level);
    const D3D9Image& Level(UINT level) const { return m_Levels[level]; }
    bool IsRenderTarget() const { return (m_Usage & D3DUSAGE_RENDERTARGET) != 0; }

private:
    ~IDirect3DTexture9() override;
    std::vector<D3D9Image> m_Levels;
    // The GL framebuffer drawing into this render target.
    uint32_t m_GLFramebuffer = 0;
    friend class D3D9GLRenderer;
};

enum D3DCUBEMAP_FACES : uint32_t {
    D3DCUBEMAP_FACE_POSITIVE_X = 0,
    D3DCUBEMAP_FACE_NEGATIVE_X = 1,
    D3DCUBEMAP_FACE_POSITIVE_Y = 2,
    D3DCUBEMAP_FACE_NEGATIVE_Y = 3,
    D3DCUBEMAP_FACE_POSITIVE_Z = 4,
    D3DCUBEMAP_FACE_NEGATIVE_Z = 5,
};

class IDirect3DCubeTexture9 : public IDirect3DBaseTexture9 {
public:
    IDirect3DCubeTexture9(IDirect3DDevice9* device, UINT edge, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool);
    D3DRESOURCETYPE GetType() const override { return D3DRTYPE_CUBETEXTURE; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const;
    HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                     DWORD flags);
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level);
    const D3D9Image& Face(UINT face, UINT level) const { return m_Faces[face * m_LevelCount + level]; }

private:
    std::vector<D3D9Image> m_Faces;  // face-major
};

struct D3DLOCKED_BOX {
    int32_t RowPitch = 0;
    int32_t SlicePitch = 0;
    void* pBits = nullptr;
};

class IDirect3DVolumeTexture9 : public IDirect3DBaseTexture9 {
public:
    IDirect3DVolumeTexture9(IDirect3DDevice9* device, UINT width, UINT height, UINT depth, UINT levels,
                            DWORD usage, D3DFORMAT format, D3DPOOL pool);
    D3DRESOURCETYPE GetType() const override { return D3DRTYPE_VOLUMETEXTURE; }
    HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const void* box, DWORD flags);
    HRESULT UnlockBox(UINT level);
    const D3D9Image& Level(UINT level) const { return m_Levels[level]; }

private:
    std::vector<D3D9Image> m_Levels;
};

// A level of a texture, or a free-standing surface (back buffer, depth buffer).
class IDirect3DSurface9 : public IDirect3DResource9 {
public:
    IDirect3DSurface9(IDirect3DDevice9* device, IDirect3DTexture9* texture, UINT level);
    IDirect3DSurface9(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format, DWORD usage,
                      D3DPOOL pool, bool countForReset = true);
    D3DRESOURCETYPE GetType() const override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) const;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect();
    IDirect3DTexture9* GetTexture() const { return m_Texture; }
    UINT GetLevel() const { return m_Level; }
    bool IsBackBuffer() const { return m_BackBuffer; }

private:
    ~IDirect3DSurface9() override;
    IDirect3DTexture9* m_Texture = nullptr;  // referenced while the surface lives
    UINT m_Level = 0;
    D3D9Image m_Own;
    D3DFORMAT m_Format = D3DFMT_UNKNOWN;
    bool m_BackBuffer = false;
    uint32_t m_GLRenderbuffer = 0;
    friend class IDirect3DDevice9;
    friend class D3D9GLRenderer;
};

enum class D3D9DeviceKind { Null, GL };

// What the null device keeps of one draw.
struct D3D9DrawRecord {
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    bool indexed = false;
    bool userPointer = false;
    UINT startVertex = 0;  // base vertex for indexed draws
    UINT startIndex = 0;
    UINT primitiveCount = 0;
    DWORD fvf = 0;
    UINT stride = 0;
    std::array<DWORD, D3D9_RENDERSTATE_COUNT> renderStates{};
    std::array<DWORD, D3D9_STAGESTATE_COUNT> stage0{};
    std::array<DWORD, D3D9_STAGESTATE_COUNT> stage1{};
    IDirect3DBaseTexture9* texture0 = nullptr;  // not referenced: compare only
    D3DMATRIX world, view, projection;
    bool toRenderTarget = false;
    // Draws through a shader program: its label, and the uniform values and textures it drew with.
    std::string program;
    std::vector<std::pair<std::string, std::vector<float>>> uniforms;
    std::vector<std::pair<std::string, IDirect3DBaseTexture9*>> samplers;  // not referenced
    UINT declarationSize = 0;
};

// Counters and failure switches of the null device, for tests.
struct D3D9NullControl {
    bool failCreateBuffers = false;
    bool failCreateTextures = false;
    bool failBufferLocks = false;
    int clears = 0;
    int presents = 0;
    int scenes = 0;
    int evictions = 0;
    D3DCOLOR lastClearColor = 0;
    DWORD lastClearFlags = 0;
    std::vector<RECT> presentedRects;
    std::vector<D3D9DrawRecord> draws;
    int programsCreated = 0;
    // A program source the null device refuses, as a GL compiler would (tests of the error path).
    std::string failProgramContaining;
};

// Lighting, fog and stage state as one record, read by the GL program each draw.
struct D3D9FixedState {
    std::array<DWORD, D3D9_RENDERSTATE_COUNT> renderStates{};
    std::array<std::array<DWORD, D3D9_STAGESTATE_COUNT>, D3D9_MAX_STAGES> stages{};
    std::array<std::array<DWORD, D3D9_SAMPLERSTATE_COUNT>, D3D9_MAX_STAGES> samplers{};
    D3DMATRIX world, view, projection;
    D3DMATERIAL9 material;
    std::array<D3DLIGHT9, D3D9_MAX_LIGHTS> lights{};
    std::array<bool, D3D9_MAX_LIGHTS> lightEnabled{};
    D3DVIEWPORT9 viewport;
    // User clip planes (a, b, c, d), enabled by the bits of D3DRS_CLIPPLANEENABLE: in world space
    // for fixed-function draws, in clip space for shader draws.
    std::array<std::array<float, 4>, D3D9_MAX_CLIP_PLANES> clipPlanes{};
};

// What the GL device sent the driver since it was made (a driver validates its state again after most
// of these calls); all zero on the null device.
struct D3D9GLCallCounts {
    uint64_t frames = 0;
    uint64_t draws = 0;
    uint64_t framebufferBinds = 0;
    uint64_t attachments = 0;
    uint64_t activeTextures = 0;
    uint64_t textureBinds = 0;
    uint64_t samplerBinds = 0;
    uint64_t textureParameters = 0;
    uint64_t attribPointers = 0;
    uint64_t programs = 0;
    uint64_t rasterStates = 0;
};

class D3D9GLRenderer;

class IDirect3DDevice9 : public D3D9Object {
public:
    // The GL device draws into window (an SDL window made with SDL_WINDOW_OPENGL) or, when it is
    // null, into an offscreen EGL surface of the back-buffer size.
    static HRESULT CreateGL(SDL_Window* window, const D3DPRESENT_PARAMETERS& params, DWORD behaviorFlags,
                            IDirect3DDevice9** device, std::string* error = nullptr);
    static HRESULT CreateNull(const D3DPRESENT_PARAMETERS& params, DWORD behaviorFlags,
                              IDirect3DDevice9** device);

    D3D9DeviceKind Kind() const { return m_Kind; }
    D3D9NullControl& NullControl() { return m_Null; }
    // Tests give the device the capabilities of another card.
    void SetCapsForTesting(const D3DCAPS9& caps) { m_Caps = caps; }
    // Tests on the null device change what it reports (caps, adapter) and re-run the created step.
    D3DCAPS9& MutableCapsForTesting() { return m_Caps; }
    D3DADAPTER_IDENTIFIER9& MutableAdapterForTesting() { return m_Adapter; }
    // The null device answers DEVICELOST from Present and TestCooperativeLevel until Reset.
    void SimulateDeviceLost() { m_Lost = true; }
    // Adapter: description, caps, format checks.
    const D3DADAPTER_IDENTIFIER9& GetAdapterIdentifier() const { return m_Adapter; }
    HRESULT CheckDeviceFormat(DWORD usage, D3DRESOURCETYPE type, D3DFORMAT format) const;
    DWORD GetBehaviorFlags() const { return m_BehaviorFlags; }

    HRESULT TestCooperativeLevel();
    UINT GetAvailableTextureMem() const;
    HRESULT GetDeviceCaps(D3DCAPS9* caps) const;
    HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) const;
    HRESULT Reset(D3DPRESENT_PARAMETERS* params);
    // Managed resources keep their bytes in memory and their GL copies survive a reset, so there is
    // nothing to give back; the call is counted for tests.
    HRESULT EvictManagedResources();
    HRESULT Present(const RECT* source, const RECT* dest, HWND destWindow, const void* dirtyRegion);
    HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface);
    void SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp);
    void GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp) const;
    HRESULT SetDialogBoxMode(BOOL enable);
    const D3DPRESENT_PARAMETERS& PresentParameters() const { return m_Params; }

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, void* shared = nullptr);
    HRESULT CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** texture, void* shared = nullptr);
    HRESULT CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** texture,
                                void* shared = nullptr);
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** buffer, void* shared = nullptr);
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, void* shared = nullptr);
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL discard,
                                      IDirect3DSurface9** surface, void* shared = nullptr);
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface);
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface);
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface);
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface);

    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Clear(DWORD count, const void* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil);

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) const;
    HRESULT SetClipPlane(DWORD index, const float* plane);
    HRESULT GetClipPlane(DWORD index, float* plane) const;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport);
    HRESULT GetViewport(D3DVIEWPORT9* viewport) const;
    HRESULT SetMaterial(const D3DMATERIAL9* material);
    HRESULT GetMaterial(D3DMATERIAL9* material) const;
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light);
    HRESULT GetLight(DWORD index, D3DLIGHT9* light) const;
    HRESULT LightEnable(DWORD index, BOOL enable);
    HRESULT GetLightEnable(DWORD index, BOOL* enable) const;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) const;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture);
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture);
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) const;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) const;
    HRESULT SetScissorRect(const RECT* rect);

    // Vertex declarations and shader programs (see D3D9Shader.h). A program is a linked vertex +
    // pixel pair, so clearing either shader clears it.
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** out);
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration);
    IDirect3DVertexDeclaration9* GetVertexDeclaration() const { return m_Declaration; }
    // Compiles at once on the GL device (render thread); error gets the compiler's log.
    HRESULT CreateShaderProgram(const std::string& label, const std::string& vertexSource,
                                const std::string& fragmentSource, std::shared_ptr<D3D9UniformStore> store,
                                D3D9ShaderProgram** out, std::string* error);
    HRESULT SetShaderProgram(D3D9ShaderProgram* program);
    D3D9ShaderProgram* GetShaderProgram() const { return m_Program; }
    HRESULT SetVertexShader(std::nullptr_t) { return SetShaderProgram(nullptr); }
    HRESULT SetPixelShader(std::nullptr_t) { return SetShaderProgram(nullptr); }

    HRESULT SetFVF(DWORD fvf);
    HRESULT GetFVF(DWORD* fvf) const;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride);
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer);
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount);
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT numVertices,
                                 UINT startIndex, UINT primitiveCount);
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride);
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                   UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                   const void* vertices, UINT stride);

    // The current render target's pixels as ARGB, top row first (GL: read before Present).
    bool ReadRenderTarget(std::vector<uint32_t>& argb, UINT& width, UINT& height);
    // Runs the deferred GL work (uploads happen at draw time; frees happen here). Render thread only.
    void FlushGarbage();
    D3D9GLCallCounts GLCallCounts() const;

    const D3D9FixedState& FixedState() const { return m_State; }
    std::shared_ptr<D3D9GLGarbage> Garbage() const { return m_Garbage; }
    std::shared_ptr<std::atomic<int>> DefaultPoolCount() const { return m_DefaultPoolCount; }
    std::shared_ptr<D3D9LiveDefaultPool> LiveDefaultPool() const { return m_Live; }
    // One line per default-pool resource still alive (at most `most`), marking those the device holds.
    std::vector<std::string> DescribeDefaultPool(size_t most) const;

    // Vertex size in bytes of an FVF code; 0 when it has no position.
    static UINT FVFSize(DWORD fvf);

private:
    IDirect3DDevice9(D3D9DeviceKind kind, const D3DPRESENT_PARAMETERS& params, DWORD behaviorFlags);
    ~IDirect3DDevice9() override;
    void ResetStates();
    void RecordDraw(D3DPRIMITIVETYPE type, bool indexed, bool userPointer, UINT startVertex, UINT startIndex,
                    UINT primitiveCount, UINT stride);
    void MakeImplicitSurfaces();

    D3D9DeviceKind m_Kind;
    D3DPRESENT_PARAMETERS m_Params;
    DWORD m_BehaviorFlags;
    D3DCAPS9 m_Caps;
    D3DADAPTER_IDENTIFIER9 m_Adapter;
    D3D9FixedState m_State;
    D3DGAMMARAMP m_Gamma;
    D3D9NullControl m_Null;
    bool m_Lost = false;
    bool m_InScene = false;
    bool m_DialogBoxMode = false;
    std::shared_ptr<D3D9GLGarbage> m_Garbage;
    std::shared_ptr<std::atomic<int>> m_DefaultPoolCount;
    std::shared_ptr<D3D9LiveDefaultPool> m_Live;
    std::array<IDirect3DBaseTexture9*, D3D9_MAX_STAGES> m_Textures{};
    IDirect3DVertexBuffer9* m_Stream = nullptr;
    UINT m_StreamOffset = 0;
    UINT m_StreamStride = 0;
    IDirect3DIndexBuffer9* m_Indices = nullptr;
    DWORD m_FVF = 0;
    IDirect3DVertexDeclaration9* m_Declaration = nullptr;
    D3D9ShaderProgram* m_Program = nullptr;
    IDirect3DSurface9* m_BackBuffer = nullptr;
    IDirect3DSurface9* m_AutoDepth = nullptr;
    IDirect3DSurface9* m_RenderTarget = nullptr;
    IDirect3DSurface9* m_DepthStencil = nullptr;
    RECT m_Scissor;
    std::unique_ptr<D3D9GLRenderer> m_GL;
    friend class D3D9GLRenderer;
};
