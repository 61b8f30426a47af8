/*
 * Creates, streams into and frees the Direct3D 9 objects that the renderers share. Geometry goes
 * through a batch: its indices and vertices are appended to two ring-like dynamic buffers, and the
 * start positions those locks return are then fed to the draw call. Around a device reset, Release
 * has to drop the default-pool objects first and RestoreDeviceObjects builds them again
 * afterwards; Init does the one-time work and ends in the same restore. Managed textures and the
 * vertex and index factories stay alive between the two and go only in the destructor. The target
 * pool and the shadow registry change under one mutex.
 */
#include "render/HalixRenderResources.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/CBugReport.h"
#include "core/DebugTrace.h"
#include "platform/d3d9/D3DXTexture.h"
#include "platform/win32/MessageBox.h"
#include "render/Halix3DClass.h"
#include "render/HalixCloudDome.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixHDRPostProcess.h"
#include "render/HalixPixelTexture.h"
#include "render/HalixProjectedShadow.h"
#include "render/HalixShaderSystem.h"
#include "render/HalixShadowMap.h"
#include "render/HalixTargetTexturePool.h"

namespace {

// The streaming buffers are the one way geometry reaches the screen: without them nothing can run.
[[noreturn]] void FatalBufferFailure(const char* subject, const char* text) {
    // The report goes out before the message box, which blocks until the user closes it. std::exit
    // does not unwind the stack, so callers free what they hold before coming here.
    SendBugReport(0, subject, "opps");
    win32::MessageBox(nullptr, text, "error", MB_OK);
    std::exit(EXIT_FAILURE);
}

// Takes the pointer by reference so that it ends up null: a second call does nothing, and a getter
// cannot hand out a released object.
template <class T>
void SafeRelease(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

template <class T>
void SafeDelete(T*& p) {
    delete p;
    p = nullptr;
}

// A 32^3 A8R8G8B8 volume of deterministic random texels (linear filtering smooths it).
IDirect3DVolumeTexture9* RenderResourcesNoiseVolume(IDirect3DDevice9* d3d) {
    // The texture has a single mip level and sits in the managed pool, so it survives a device
    // reset without being rebuilt.
    constexpr UINT kSide = 32;
    IDirect3DVolumeTexture9* volume = nullptr;
    if (!d3d || FAILED(d3d->CreateVolumeTexture(kSide, kSide, kSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                &volume, nullptr)))
        return nullptr;
    D3DLOCKED_BOX box;
    if (FAILED(volume->LockBox(0, &box, nullptr, 0))) {
        volume->Release();
        return nullptr;
    }
    // Start value of a 32-bit xorshift generator. It must not be zero, because zero maps to itself
    // and every texel would come out the same. Being constant, it gives the same noise on each
    // run.
    uint32_t seed = 0x2545F491u;
    for (UINT z = 0; z < kSide; ++z)
        for (UINT y = 0; y < kSide; ++y) {
            // Rows and slices are addressed by the pitches the driver returns, which may be larger
            // than the 128 bytes that 32 texels take up.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(box.pBits) + z * box.SlicePitch +
                                                    y * box.RowPitch);
            for (UINT x = 0; x < kSide; ++x) {
                seed ^= seed << 13;
                seed ^= seed >> 17;
                seed ^= seed << 5;
                // The generator's top byte is overwritten with 0xFF, so the noise is in the colour
                // channels and alpha is constant. seed itself is left alone and runs on into the
                // next texel.
                row[x] = seed | 0xFF000000u;
            }
        }
    volume->UnlockBox(0);
    return volume;
}
}  // namespace

// Bytes per element. Lock offsets, copy sizes and the stream stride all come from this value, so a
// new Kind needs a case here; the 0 at the end is reached only by a value outside the enum.
int HalixDynamicBuffer::ElementSize() const {
    switch (m_Kind) {
        case Kind::Index16:
            return 2;
        case Kind::Vertex32:
            return 32;
        case Kind::Vertex36:
            return 36;
    }
    return 0;
}

HalixDynamicBuffer* HalixDynamicBuffer::CreateIndexBuffer(IDirect3DDevice9* device, int capacity) {
    auto* b = new HalixDynamicBuffer(Kind::Index16, capacity);
    b->m_IndexDesc.Format = D3DFMT_INDEX16;
    b->m_IndexDesc.Usage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;
    b->m_IndexDesc.Pool = D3DPOOL_DEFAULT;
    b->m_IndexDesc.Size = static_cast<UINT>(capacity) * 2;
    if (capacity <= 0 || !device ||
        FAILED(device->CreateIndexBuffer(b->m_IndexDesc.Size, b->m_IndexDesc.Usage, D3DFMT_INDEX16,
                                         D3DPOOL_DEFAULT, &b->m_IndexBuffer))) {
        // m_Buffer is still null at this point, so the destructor releases nothing and only the
        // wrapper is freed.
        delete b;
        FatalBufferFailure("fail to create dynamic index", "fail to create dynamic index");
    }
    // The same interface under a second pointer, with no extra reference taken. The destructor
    // therefore releases m_Buffer alone; releasing m_IndexBuffer as well would drop one reference
    // too many.
    b->m_Buffer = b->m_IndexBuffer;
    return b;
}

// Shared by the 32 and 36 byte variants. fvf has to describe a vertex of exactly ElementSize()
// bytes whenever it is used for drawing, since nothing here compares the two.
HalixDynamicBuffer* HalixDynamicBuffer::CreateVertexBuffer(Kind kind, IDirect3DDevice9* device, DWORD fvf,
                                                           int capacity) {
    auto* b = new HalixDynamicBuffer(kind, capacity);
    b->m_VertexDesc.Format = D3DFMT_VERTEXDATA;
    b->m_VertexDesc.Type = D3DRTYPE_VERTEXBUFFER;
    b->m_VertexDesc.Usage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;
    b->m_VertexDesc.Pool = D3DPOOL_DEFAULT;
    b->m_VertexDesc.Size = static_cast<UINT>(capacity) * static_cast<UINT>(b->ElementSize());
    b->m_VertexDesc.FVF = fvf;
    if (capacity <= 0 || !device ||
        FAILED(device->CreateVertexBuffer(b->m_VertexDesc.Size, b->m_VertexDesc.Usage, fvf, D3DPOOL_DEFAULT,
                                          &b->m_VertexBuffer))) {
        delete b;
        FatalBufferFailure("fail to create dynamicbuffer", "fail to create dynamic buffer");
    }
    b->m_Buffer = b->m_VertexBuffer;
    return b;
}

HalixDynamicBuffer* HalixDynamicBuffer::CreateVertexBuffer32(IDirect3DDevice9* device, DWORD fvf,
                                                             int capacity) {
    return CreateVertexBuffer(Kind::Vertex32, device, fvf, capacity);
}

HalixDynamicBuffer* HalixDynamicBuffer::CreateVertexBuffer36(IDirect3DDevice9* device, DWORD fvf,
                                                             int capacity) {
    return CreateVertexBuffer(Kind::Vertex36, device, fvf, capacity);
}

HalixDynamicBuffer::~HalixDynamicBuffer() {
    if (m_Buffer && m_Locked) m_Buffer->Unlock();
    if (m_Buffer) m_Buffer->Release();
}

// Appends until the buffer is full, then starts over. With capacity 100, Lock(60) discards and
// starts at 0, Lock(30) starts at 60, and Lock(20) would end at 110, so it discards and starts at
// 0 again. Positions count elements, not bytes.
void* HalixDynamicBuffer::Lock(int count, int* start) {
    if (start) *start = 0;
    // Refusing oversized requests first guarantees that any request which gets past this line fits
    // after a discard.
    if (count < 0 || count > m_Capacity) return nullptr;
    if (!m_Buffer) return nullptr;
    // NOOVERWRITE promises Direct3D that data already handed to the GPU is not touched, so the
    // lock need not wait. The promise holds because the write position only moves forward between
    // discards.
    DWORD flags = D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK;
    // m_DiscardNext is true only for the first lock of a new buffer; after that, only running out
    // of room causes a discard. DISCARD supplies fresh memory, so draws still pending keep reading
    // the old contents.
    if (m_DiscardNext || m_WritePosition + count > m_Capacity) {
        m_DiscardNext = false;
        m_WritePosition = 0;
        flags = D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK;
    }
    int size = ElementSize();
    void* data = nullptr;
    if (FAILED(m_Buffer->Lock(static_cast<UINT>(m_WritePosition * size), static_cast<UINT>(count * size),
                              &data, flags)) ||
        !data) {
        if (m_Kind == Kind::Index16)
            FatalBufferFailure("fail to lock dynamic index", "fail to lock dynamic index");
        FatalBufferFailure("fail to lock dynamicbuffer", "fail to lock dynamic buffer");
    }
    m_Locked = true;
    if (start) *start = m_WritePosition;
    // Advances by the count requested, not by what the caller really writes, so an over-generous
    // lock uses up room and brings the next discard closer.
    m_WritePosition += count;
    return data;
}

void HalixDynamicBuffer::Unlock() {
    // Makes an extra unlock harmless, including one that follows a lock refused for its size.
    if (!m_Locked) return;
    m_Buffer->Unlock();
    m_Locked = false;
}

// Replaces any earlier buffer, so pointers taken from GetIndexBuffer go stale. A failed creation
// ends the process, which is why m_Indices needs no null check afterwards. The vertex versions
// work the same way.
void HalixPrimitiveBatch::CreateIndexBuffer(int capacity) {
    delete m_Indices;
    m_Indices = HalixDynamicBuffer::CreateIndexBuffer(m_Device->GetD3DDevice(), capacity);
    m_IndexCapacity = capacity;
}

void HalixPrimitiveBatch::CreateVertexBuffer32(int capacity) {
    delete m_Vertices;
    m_Vertices = HalixDynamicBuffer::CreateVertexBuffer32(m_Device->GetD3DDevice(), m_Fvf, capacity);
    m_VertexCapacity = capacity;
}

void HalixPrimitiveBatch::CreateVertexBuffer36(int capacity) {
    delete m_Vertices;
    m_Vertices = HalixDynamicBuffer::CreateVertexBuffer36(m_Device->GetD3DDevice(), m_Fvf, capacity);
    m_VertexCapacity = capacity;
}

void HalixPrimitiveBatch::ReleaseBuffers() {
    delete m_Indices;
    delete m_Vertices;
    m_Indices = nullptr;
    m_Vertices = nullptr;
}

// Records where the range begins for the later draw. On refusal or with no buffer the result is 0,
// which is also a valid start, so callers must test *out rather than the return value. After
// success the caller owes an UnlockVertices.
int HalixPrimitiveBatch::LockVertices(int count, void** out) {
    int start = 0;
    void* p = m_Vertices ? m_Vertices->Lock(count, &start) : nullptr;
    if (out) *out = p;
    m_VertexStart = start;
    m_VertexCount = p ? count : 0;
    return start;
}

int HalixPrimitiveBatch::LockIndices(int count, void** out) {
    int start = 0;
    void* p = m_Indices ? m_Indices->Lock(count, &start) : nullptr;
    if (out) *out = p;
    m_IndexStart = start;
    m_IndexCount = p ? count : 0;
    return start;
}

void HalixPrimitiveBatch::UnlockVertices() {
    if (m_Vertices) m_Vertices->Unlock();
}

void HalixPrimitiveBatch::UnlockIndices() {
    if (m_Indices) m_Indices->Unlock();
}

int HalixPrimitiveBatch::FillVertices(int count, const void* vertices) {
    void* p = nullptr;
    int start = LockVertices(count, &p);
    if (!p) return start;
    // Only a 32-byte buffer is filled. With 36-byte vertices the range is still reserved and
    // unlocked, but nothing is copied into it.
    if (m_Vertices->ElementSize() == 32 && vertices)
        std::memcpy(p, vertices, static_cast<size_t>(count) * 32);
    UnlockVertices();
    return start;
}

int HalixPrimitiveBatch::WriteIndices(int n, const uint16_t* indices) {
    void* p = nullptr;
    int start = LockIndices(n, &p);
    // A null source still reserves the range and moves the write position; its contents are then
    // undefined.
    if (p && indices) std::memcpy(p, indices, static_cast<size_t>(n) * 2);
    if (m_Indices && m_Indices->IsLocked()) UnlockIndices();
    return start;
}

int HalixPrimitiveBatch::WriteVertices(int n, const void* vertices) {
    void* p = nullptr;
    int start = LockVertices(n, &p);
    if (p && vertices) std::memcpy(p, vertices, static_cast<size_t>(n) * m_Vertices->ElementSize());
    if (m_Vertices && m_Vertices->IsLocked()) UnlockVertices();
    return start;
}

// Both writes come before the draw because they set m_IndexStart and m_VertexStart, and because
// the buffers must be unlocked when the GPU reads them.
void HalixPrimitiveBatch::DrawIndexed(D3DPRIMITIVETYPE type, int primitives, int indexCount,
                                      const uint16_t* indices, int vertexCount, const void* vertices) {
    IDirect3DDevice9* d3d = m_Device ? m_Device->GetD3DDevice() : nullptr;
    // Leaves before any lock, so a list too short for one primitive takes no buffer space.
    if (!d3d || !m_Indices || !m_Vertices || primitives <= 0) return;
    WriteIndices(indexCount, indices);
    WriteVertices(vertexCount, vertices);
    d3d->SetFVF(m_Fvf);
    d3d->SetStreamSource(0, m_Vertices->GetVertexBuffer(), 0, static_cast<UINT>(m_Vertices->ElementSize()));
    d3d->SetIndices(m_Indices->GetIndexBuffer());
    // The caller's indices count from 0 within its own vertices; the base vertex shifts them to
    // where the data landed. If the vertices start at 60, index 2 reads vertex 62.
    d3d->DrawIndexedPrimitive(type, m_VertexStart, 0, static_cast<UINT>(vertexCount),
                              static_cast<UINT>(m_IndexStart), static_cast<UINT>(primitives));
}

void HalixPrimitiveBatch::DrawIndexedTriangles(int indexCount, const uint16_t* indices, int vertexCount,
                                               const void* vertices) {
    // Integer division drops an incomplete last triangle: 7 indices draw 2 triangles, though all 7
    // are copied.
    DrawIndexed(D3DPT_TRIANGLELIST, indexCount / 3, indexCount, indices, vertexCount, vertices);
}

void HalixPrimitiveBatch::DrawIndexedLines(int indexCount, const uint16_t* indices, int vertexCount,
                                           const void* vertices) {
    DrawIndexed(D3DPT_LINELIST, indexCount / 2, indexCount, indices, vertexCount, vertices);
}

HalixRenderResources::HalixRenderResources(Halix3DClass* owner) : m_Owner(owner) {}

// Release comes first because it still calls into m_ShaderSystem, which is deleted below. What
// follows is the set of objects that outlive a reset. m_WorldObject is not owned, but Release
// calls it, so it must be alive or cleared by then.
HalixRenderResources::~HalixRenderResources() {
    Release();
    SafeRelease(m_Star1);
    SafeRelease(m_Star2);
    SafeRelease(m_Coast);
    SafeRelease(m_LobbyCube);
    SafeRelease(m_NoiseVolume);
    SafeRelease(m_Neutral);
    SafeDelete(m_CloudySky);
    SafeDelete(m_ShaderSystem);
    SafeDelete(m_CloudDome);
    SafeDelete(m_IndexBufferFactory);
    SafeDelete(m_VertexFactorySm2);
    SafeDelete(m_VertexFactoryFixed);
    SafeDelete(m_VertexFactoryNarrow);
    SafeDelete(m_VertexFactoryWide);
}

IDirect3DDevice9* HalixRenderResources::D3D() const {
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    return device ? device->GetD3DDevice() : nullptr;
}

// relative begins with a backslash, so the module path is expected without a trailing one. With no
// owner the result looks like ".\shaderbin\star1.dds".
std::string HalixRenderResources::ShaderPath(const char* relative) const {
    return std::string(m_Owner ? m_Owner->GetModulePath() : ".") + relative;
}

// Needs an owner with a working device, and runs once per object: it assigns the factories without
// freeing earlier ones.
void HalixRenderResources::Init() {
    HalixD3DDevice* device = m_Owner->GetDevice();
    m_IndexBufferFactory = new HalixIndexBufferFactory(device);
    // Exactly one of these two factories is created, so the getter for the other returns null. The
    // FX5200 takes the fixed path even though it reports shader model 2.
    if (device->SupportsShaderModel2() && !device->IsGeForceFX5200())
        m_VertexFactorySm2 = new HalixVertexBufferFactory(0, device);
    else
        m_VertexFactoryFixed = new HalixVertexBufferFactory(0, device);
    m_VertexFactoryNarrow = new HalixVertexBufferFactory(0x152, device);
    m_VertexFactoryWide =
        device->IsWideVertexFormat() ? new HalixVertexBufferFactory(0x252, device) : nullptr;
    m_CubeMapSupported = (device->GetDeviceCaps()->TextureCaps & D3DPTEXTURECAPS_CUBEMAP) != 0;
    if (m_CubeMapSupported) DebugTrace("cubemap enable. \n");
    D3DXCreateTextureFromFileA(D3D(), ShaderPath("\\shaderbin\\star1.dds").c_str(), &m_Star1);
    D3DXCreateTextureFromFileA(D3D(), ShaderPath("\\shaderbin\\star2.dds").c_str(), &m_Star2);
    D3DXCreateTextureFromFileA(D3D(), ShaderPath("\\shaderbin\\coast.dds").c_str(), &m_Coast);
    if (SUCCEEDED(D3D()->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_Neutral))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(m_Neutral->LockRect(0, &locked, nullptr, 0))) {
            *static_cast<uint32_t*>(locked.pBits) = 0xFFFFFFFFu;
            m_Neutral->UnlockRect(0);
        }
    }
    m_CloudySky = new HalixPixelTexture(m_Owner, m_Owner->GetMultiRender());
    m_CloudySky->LoadGtx(ShaderPath("\\shaderbin\\cloudysky.gtx").c_str());
    // A null pointer makes the restore below construct the shader system instead of resetting it.
    m_ShaderSystem = nullptr;
    RestoreDeviceObjects();
}

// Rebuilds what Release dropped. Each member is freed before it is assigned, so calling this twice
// in a row is fine.
void HalixRenderResources::RestoreDeviceObjects() {
    HalixD3DDevice* device = m_Owner->GetDevice();
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (!m_ShaderSystem)
        m_ShaderSystem = new HalixShaderSystem(m_Owner);
    else
        m_ShaderSystem->ResetDevice();
    CreateRenderTargets();
    device->SetFvfCodes(0x152, 0x252);
    // A restore without a release in between must not leak the previous buffers.
    SafeDelete(m_PairA);
    SafeDelete(m_PairB);
    m_PairA = new HalixPrimitiveBatch(device, 0x152);
    // 65000 indices of 2 bytes take 130000 bytes; 16384 vertices of 36 bytes take 589824. Every
    // vertex is within reach of a 16-bit index.
    m_PairA->CreateIndexBuffer(65000);
    m_PairA->CreateVertexBuffer36(16384);
    m_PairB = new HalixPrimitiveBatch(device, 0);
    m_PairB->CreateIndexBuffer(35000);
    m_PairB->CreateVertexBuffer32(8192);
    m_ProjectedTexturesSupported = (device->GetDeviceCaps()->TextureCaps & D3DPTEXTURECAPS_PROJECTED) != 0;
    m_ShadowTargetWidth = m_ShadowTargetHeight = 128;
    SafeRelease(m_ShadowRenderToSurface);
    // The 0 asks for no depth buffer, so the D3DFMT_UNKNOWN after it is ignored. The size repeats
    // the 128 stored in the shadow target fields and must change along with them.
    D3DXCreateRenderToSurface(d3d, 128, 128, D3DFMT_A8R8G8B8, 0, D3DFMT_UNKNOWN, &m_ShadowRenderToSurface);
    SafeRelease(m_Sprite);
    D3DXCreateSprite(d3d, &m_Sprite);
    {
        // Release tears the pool down under the same lock, so code that holds m_Lock never sees it
        // half replaced.
        std::lock_guard lock(m_Lock);
        SafeDelete(m_TargetPool);
        m_TargetPool = new HalixTargetTexturePool(device, d3d, 28, 128, 128);
    }
    SafeDelete(m_Bloom);
    SafeDelete(m_ShadowMap);
    m_Bloom = new HalixHDRPostProcess(m_Owner);
    m_ShadowMap = new HalixShadowMap(m_Owner);
    if (m_WorldObject) m_WorldObject->RestoreDeviceObjects();
    device->RestoreDeviceState();
    SafeRelease(m_FadeQuad);
    // 80 bytes are four vertices of 20: a 16-byte pre-transformed position and a 4-byte colour.
    if (FAILED(d3d->CreateVertexBuffer(80, D3DUSAGE_WRITEONLY, D3DFVF_XYZRHW | D3DFVF_DIFFUSE,
                                       D3DPOOL_MANAGED, &m_FadeQuad)))
        m_FadeQuad = nullptr;
    FillFadeQuad(0xFFFFFFFFu);
}

// Rewrites all four vertices with one colour, reading the screen size anew each time. At 800x600
// the corners are (0,600), (0,0), (800,600), (800,0), an order that forms a triangle strip.
bool HalixRenderResources::FillFadeQuad(D3DCOLOR colour) {
    if (!m_FadeQuad) return false;
    HalixD3DDevice* device = m_Owner->GetDevice();
    float w = static_cast<float>(device->GetScreenWidth());
    float h = static_cast<float>(device->GetScreenHeight());
    const float corners[4][2] = {{0, h}, {0, 0}, {w, h}, {w, 0}};
    void* data = nullptr;
    if (FAILED(m_FadeQuad->Lock(0, 0, &data, 0)) || !data) {
        SafeRelease(m_FadeQuad);
        return false;
    }
    auto* bytes = static_cast<uint8_t*>(data);
    for (int i = 0; i < 4; ++i) {
        const float v[4] = {corners[i][0], corners[i][1], 0.0f, 1.0f};
        std::memcpy(bytes + i * 20, v, 16);
        // The colour follows the four position floats: vertex 2 starts at byte 40 and its colour
        // at byte 56.
        std::memcpy(bytes + i * 20 + 16, &colour, 4);
    }
    if (FAILED(m_FadeQuad->Unlock())) {
        SafeRelease(m_FadeQuad);
        return false;
    }
    return true;
}

// Has to run before the device is reset, because Direct3D 9 refuses a reset while default-pool
// resources exist. The shader system is only told of the loss and kept. The destructor calls this
// again, so LostDevice and ReleaseDeviceObjects must accept repeated calls.
void HalixRenderResources::Release() {
    ReleaseRenderTargets();
    SafeRelease(m_FadeQuad);
    SafeDelete(m_PairB);
    SafeDelete(m_PairA);
    SafeRelease(m_ShadowRenderToSurface);
    SafeRelease(m_Sprite);
    if (m_ShaderSystem) m_ShaderSystem->LostDevice();
    SafeDelete(m_Bloom);
    SafeDelete(m_ShadowMap);
    {
        std::lock_guard lock(m_Lock);
        // Shadows give up their surfaces before the pool behind them is emptied and deleted. The
        // mutex is not recursive, so code reached from here must use the Locked variants of add
        // and remove.
        for (auto& [shadow, unused] : m_ShadowObjects)
            if (shadow->HoldsSurface()) shadow->DropTargetLocked();
        m_ShadowObjects.clear();
        if (m_TargetPool) m_TargetPool->ReleaseAll();
        SafeDelete(m_TargetPool);
    }
    if (m_WorldObject) m_WorldObject->ReleaseDeviceObjects();
}

// Replaces slot n with a 256x256 target in the display's format. An index outside 0 to 2 is
// ignored, and a failed texture leaves the whole slot null, so users of the getters must check for
// null.
void HalixRenderResources::CreateRenderTarget(int n) {
    if (n < 0 || n >= kRenderTargets) return;
    ReleaseRenderTarget(n);
    IDirect3DDevice9* d3d = D3D();
    if (!d3d) return;
    D3DDISPLAYMODE mode;
    d3d->GetDisplayMode(0, &mode);
    if (FAILED(d3d->CreateTexture(256, 256, 1, D3DUSAGE_RENDERTARGET, mode.Format, D3DPOOL_DEFAULT,
                                  &m_TargetTexture[n]))) {
        m_TargetTexture[n] = nullptr;
        return;
    }
    // GetSurfaceLevel adds a reference, so the surface is released separately from its texture;
    // while either is held, the video memory stays allocated.
    m_TargetTexture[n]->GetSurfaceLevel(0, &m_TargetSurface[n]);
    D3DSURFACE_DESC desc;
    m_TargetSurface[n]->GetDesc(&desc);
    if (FAILED(D3DXCreateRenderToSurface(d3d, desc.Width, desc.Height, desc.Format, 1, D3DFMT_D24S8,
                                         &m_RenderToSurface[n])))
        m_RenderToSurface[n] = nullptr;
}

void HalixRenderResources::ReleaseRenderTarget(int n) {
    if (n < 0 || n >= kRenderTargets) return;
    SafeRelease(m_TargetSurface[n]);
    SafeRelease(m_TargetTexture[n]);
    SafeRelease(m_RenderToSurface[n]);
}

void HalixRenderResources::CreateRenderTargets() {
    ReleaseRenderTargets();
    for (int n = 0; n < kRenderTargets; ++n) CreateRenderTarget(n);
}

void HalixRenderResources::ReleaseRenderTargets() {
    for (int n = 0; n < kRenderTargets; ++n) ReleaseRenderTarget(n);
}

ID3DXRenderToSurface* HalixRenderResources::GetRenderToSurface(int n) const {
    return n >= 0 && n < kRenderTargets ? m_RenderToSurface[n] : nullptr;
}

IDirect3DSurface9* HalixRenderResources::GetRenderTargetSurface(int n) const {
    return n >= 0 && n < kRenderTargets ? m_TargetSurface[n] : nullptr;
}

IDirect3DTexture9* HalixRenderResources::GetRenderTargetTexture(int n) const {
    return n >= 0 && n < kRenderTargets ? m_TargetTexture[n] : nullptr;
}

// Loads on first use and keeps the result. A failure is not remembered, so each later call tries
// the file again.
IDirect3DCubeTexture9* HalixRenderResources::GetLobbyCube() {
    if (!m_LobbyCube) {
        HalixD3DDevice* device = m_Owner->GetDevice();
        if (FAILED(D3DXCreateCubeTextureFromFileExA(D3D(), ShaderPath("\\shaderbin\\LobbyCube.dds").c_str(),
                                                    0, 0, 0, device->GetBackBufferFormat(), D3DPOOL_MANAGED,
                                                    D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                                    &m_LobbyCube))) {
            m_LobbyCube = nullptr;
            DebugTrace("fail to load cube map\n");
        }
    }
    return m_LobbyCube;
}

IDirect3DVolumeTexture9* HalixRenderResources::GetNoiseVolume() {
    if (!m_NoiseVolume && FAILED(D3DXCreateVolumeTextureFromFileA(
                              D3D(), ShaderPath("\\shaderbin\\noisevolume.dds").c_str(), &m_NoiseVolume)))
        m_NoiseVolume = nullptr;
    // Without the shipped volume the water still ripples over a generated one.
    if (!m_NoiseVolume) m_NoiseVolume = RenderResourcesNoiseVolume(D3D());
    return m_NoiseVolume;
}

bool HalixRenderResources::HasHDRChain() const {
    return m_Bloom && m_Bloom->IsActive();
}

void HalixRenderResources::SetCloudDome(HalixCloudDome* dome) {
    // Takes ownership: the previous dome is deleted, and the destructor deletes the last one. The
    // comparison keeps setting the same dome twice from destroying it.
    if (m_CloudDome != dome) delete m_CloudDome;
    m_CloudDome = dome;
}

void HalixRenderResources::AddShadowObject(HalixProjectedShadow* shadow) {
    std::lock_guard lock(m_Lock);
    AddShadowObjectLocked(shadow);
}

void HalixRenderResources::RemoveShadowObject(HalixProjectedShadow* shadow) {
    std::lock_guard lock(m_Lock);
    RemoveShadowObjectLocked(shadow);
}

void HalixRenderResources::AddShadowObjectLocked(HalixProjectedShadow* shadow) {
    // The map serves as a set and the value 1 carries nothing, so adding a shadow twice leaves one
    // entry. Erasing one that is absent does nothing.
    m_ShadowObjects[shadow] = 1;
}

void HalixRenderResources::RemoveShadowObjectLocked(HalixProjectedShadow* shadow) {
    m_ShadowObjects.erase(shadow);
}
