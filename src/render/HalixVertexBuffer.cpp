/*
 * Creates static vertex and index buffers, fills them under a lock and keeps the two byte counters
 * in step. A vertex factory supplies the format, vertex size and device to a HalixVertexBuffer,
 * which adds its bytes when creation succeeds and subtracts them when destroyed. Index buffers
 * made here are bare Direct3D pointers, so they must go back through ReleaseStaticIndexBuffer for
 * their bytes to be subtracted.
 */
#include "render/HalixVertexBuffer.h"

#include <cstring>

#include "core/CBugReport.h"
#include "core/ClientLog.h"
#include "core/HalixResourceManager.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixStaticIndexBuffer.h"

namespace {

// Without a device, a format other than the two listed gets 68, which is what the bare-device
// factory falls back on. A device gets 52 when it lacks shader model 2 or is a GeForce FX 5200.
int DefaultStaticVertexSize(DWORD fvf, const HalixD3DDevice* device) {
    if (fvf == 0x152) return 36;
    if (fvf == 0x252) return 44;
    if (device && !(device->SupportsShaderModel2() && !device->IsGeForceFX5200())) return 52;
    return 68;
}

}  // namespace

// ---- vertex buffer ----

HalixVertexBuffer::HalixVertexBuffer(const HalixVertexBufferFactory& factory, int count)
    : m_Capacity(count), m_VertexSize(factory.GetVertexSize()) {
    m_Desc.Format = D3DFMT_VERTEXDATA;
    m_Desc.Type = D3DRTYPE_VERTEXBUFFER;
    m_Desc.Usage = D3DUSAGE_WRITEONLY;
    m_Desc.Pool = D3DPOOL_MANAGED;
    // 100 vertices of 36 bytes make 3600. The same figure is used to create the buffer, to count
    // it and to subtract it later.
    m_Desc.Size = static_cast<UINT>(count) * static_cast<UINT>(m_VertexSize);
    m_Desc.FVF = factory.GetFvf();
    IDirect3DDevice9* d3d = factory.GetD3DDevice();
    if (count <= 0 || !d3d ||
        FAILED(d3d->CreateVertexBuffer(m_Desc.Size, D3DUSAGE_WRITEONLY, m_Desc.FVF, D3DPOOL_MANAGED,
                                       &m_Buffer))) {
        // The caller fails its load; the process goes on.
        m_Buffer = nullptr;
        SendBugReport(0, "fail to create staticbuffer", "opps");
        ClientLogOnce("staticbuffer-create", "fail to create static buffer (%d vertices of %d bytes)", count,
                      m_VertexSize);
        // Leaves before the bytes are counted. The destructor subtracts only when m_Buffer is set,
        // so a failed buffer never touches the counter.
        return;
    }
    StaticVertexBufferBytes.fetch_add(int64_t{m_Desc.Size});
}

HalixVertexBuffer::~HalixVertexBuffer() {
    // Must come before the release, since Unlock still calls into the device buffer.
    Unlock();
    if (m_Buffer) {
        StaticVertexBufferBytes.fetch_sub(int64_t{m_Desc.Size});
        m_Buffer->Release();
        m_Buffer = nullptr;
    }
}

// Takes the pointer by reference so that the caller's copy is cleared too; a null pointer is
// accepted.
void HalixVertexBuffer::Release(HalixVertexBuffer*& buffer) {
    delete buffer;
    buffer = nullptr;
}

void* HalixVertexBuffer::Lock(int n, int* firstVertex) {
    if (firstVertex) *firstVertex = 0;
    // Zero has to be refused here: Direct3D takes a lock size of 0 to mean the whole buffer.
    if (n > m_Capacity || n <= 0 || !m_Buffer) return nullptr;
    // Every lock starts again at vertex 0, so m_Used ends as the n of the last successful lock
    // rather than a running total.
    m_Used = 0;
    void* data = nullptr;
    if (FAILED(m_Buffer->Lock(0, static_cast<UINT>(n) * static_cast<UINT>(m_VertexSize), &data,
                              D3DLOCK_NOSYSLOCK)) ||
        !data) {
        SendBugReport(0, "fail to flush staticbuffer", "opps");
        ClientLogOnce("staticbuffer-lock", "fail to flush static buffer (%d vertices)", n);
        return nullptr;
    }
    m_Locked = 1;
    if (firstVertex) *firstVertex = m_Used;
    m_Used += n;
    return data;
}

void HalixVertexBuffer::Unlock() {
    // Makes a second call harmless, which the destructor relies on after a normal fill and unlock.
    if (!m_Locked) return;
    if (m_Buffer) m_Buffer->Unlock();
    m_Locked = 0;
}

// ---- factories ----

HalixVertexBufferFactory::HalixVertexBufferFactory(DWORD fvf, HalixD3DDevice* device, int vertexSize)
    : m_Fvf(fvf),
      m_Device(device),
      m_VertexSize(vertexSize > 0 ? vertexSize : DefaultStaticVertexSize(fvf, device)) {}

HalixVertexBufferFactory::HalixVertexBufferFactory(DWORD fvf, IDirect3DDevice9* d3d, int vertexSize)
    : m_Fvf(fvf),
      m_D3D(d3d),
      m_VertexSize(vertexSize > 0 ? vertexSize : DefaultStaticVertexSize(fvf, nullptr)) {}

IDirect3DDevice9* HalixVertexBufferFactory::GetD3DDevice() const {
    // Each constructor sets only one of the two devices, so the order of these tests does not
    // matter.
    if (m_D3D) return m_D3D;
    return m_Device ? m_Device->GetD3DDevice() : nullptr;
}

int HalixVertexBufferFactory::CreateStaticVertexBuffer(int n, const void* data,
                                                       HalixVertexBuffer** out) const {
    if (!data) {
        *out = nullptr;
        // The return value is 0 on success as well, so callers have to test *out.
        return 0;
    }
    const size_t bytes = static_cast<size_t>(n) * static_cast<size_t>(m_VertexSize);
    // The lambda runs before this call returns, so data need only stay valid until then.
    return CreateStaticVertexBuffer(
        n, [data, bytes](void* vertices) { std::memcpy(vertices, data, bytes); }, out);
}

int HalixVertexBufferFactory::CreateStaticVertexBuffer(int n, const std::function<void(void* vertices)>& fill,
                                                       HalixVertexBuffer** out) const {
    // A refused creation still yields a wrapper object. Its Lock then returns null, so creation
    // and lock failures both end in the Release below, which deletes the wrapper and clears *out.
    auto* buffer = new HalixVertexBuffer(*this, n);
    *out = buffer;
    int first = 0;
    if (void* memory = buffer->Lock(n, &first)) {
        fill(memory);
        buffer->Unlock();
        return first;
    }
    HalixVertexBuffer::Release(*out);
    return 0;
}

IDirect3DDevice9* HalixIndexBufferFactory::GetD3DDevice() const {
    if (m_D3D) return m_D3D;
    return m_Device ? m_Device->GetD3DDevice() : nullptr;
}

int HalixIndexBufferFactory::CreateStaticIndexBuffer(int n, const uint16_t* indices,
                                                     IDirect3DIndexBuffer9** slot) const {
    *slot = nullptr;
    IDirect3DDevice9* d3d = GetD3DDevice();
    // Two bytes per 16-bit index: 36 indices take 72 bytes.
    const UINT bytes = static_cast<UINT>(n) * 2u;
    IDirect3DIndexBuffer9* buffer = nullptr;
    if (n <= 0 || !indices || !d3d) {
        ClientLogOnce("staticindex-create", "no static index buffer of %d indices without a device", n);
        return 0;
    }
    if (FAILED(d3d->CreateIndexBuffer(bytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer)) ||
        !buffer)
        StaticIndexFatal("fail to create staticindex", "fail to create static index");
    void* memory = nullptr;
    if (FAILED(buffer->Lock(0, bytes, &memory, D3DLOCK_NOSYSLOCK)) || !memory)
        StaticIndexFatal("fail to lock staticindex", "fail to lock static index");
    std::memcpy(memory, indices, bytes);
    buffer->Unlock();
    // Counted only once the buffer is filled and unlocked, just before the caller receives it.
    StaticIndexBufferBytes.fetch_add(int64_t{bytes});
    *slot = buffer;
    return 0;
}

void HalixIndexBufferFactory::ReleaseStaticIndexBuffer(IDirect3DIndexBuffer9*& buffer) {
    if (!buffer) return;
    // The size is read from the buffer itself, so this has to happen before the reference is given
    // up.
    StaticIndexBufferBytes.fetch_sub(int64_t{buffer->Size()});
    buffer->Release();
    buffer = nullptr;
}
