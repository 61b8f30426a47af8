/*
 * Fills 16-bit index buffers and keeps a running total of their bytes. The constructor adds the
 * size to StaticIndexBufferBytes and asks the device for the buffer; Lock hands out consecutive
 * stretches, Unlock closes them, and ReleaseBuffer takes the bytes off again. The factory goes
 * from an index array to a filled, unlocked buffer in one call.
 */
#include "render/HalixStaticIndexBuffer.h"

#include <cstdlib>
#include <cstring>

#include "core/CBugReport.h"
#include "core/HalixResourceManager.h"
#include "platform/win32/MessageBox.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixRenderResources.h"

// Meshes and terrain cannot draw without their indices; the failure is reported and ends the
// process with a failure code.
void StaticIndexFatal(const char* subject, const char* text) {
    SendBugReport(0, subject, "opps");
    win32::MessageBox(nullptr, text, "error", MB_OK);
    std::exit(EXIT_FAILURE);
}

HalixStaticIndexBuffer::HalixStaticIndexBuffer(IDirect3DDevice9* device, int capacity)
    : m_Capacity(capacity > 0 ? capacity : 0) {
    // Two bytes an index, so 300 indices count as 600. Counting before creation needs no undo,
    // because a refusal ends the process.
    StaticIndexBufferBytes += static_cast<int64_t>(m_Capacity) * 2;
    m_Desc.Format = D3DFMT_INDEX16;
    m_Desc.Type = D3DRTYPE_INDEXBUFFER;
    m_Desc.Usage = D3DUSAGE_WRITEONLY;
    m_Desc.Pool = D3DPOOL_MANAGED;
    m_Desc.Size = static_cast<UINT>(m_Capacity) * 2;
    if (!device || m_Capacity <= 0 ||
        FAILED(device->CreateIndexBuffer(m_Desc.Size, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                         &m_Buffer)) ||
        !m_Buffer)
        StaticIndexFatal("fail to create staticindex", "fail to create static index");
}

HalixStaticIndexBuffer::~HalixStaticIndexBuffer() {
    ReleaseBuffer();
}

void HalixStaticIndexBuffer::ReleaseBuffer() {
    if (!m_Buffer) return;
    // A locked buffer is unlocked first; the null pointer set below makes a second call, such as
    // the destructor's, subtract nothing.
    if (m_Locked) Unlock();
    m_Buffer->Release();
    m_Buffer = nullptr;
    StaticIndexBufferBytes -= static_cast<int64_t>(m_Capacity) * 2;
}

void* HalixStaticIndexBuffer::Lock(int count, int* start) {
    if (start) *start = 0;
    // A lock past the end would let the caller write outside the buffer.
    if (count < 0 || count > m_Capacity || m_FillPosition + count > m_Capacity) return nullptr;
    if (!m_Buffer) return nullptr;
    void* data = nullptr;
    if (FAILED(m_Buffer->Lock(static_cast<UINT>(m_FillPosition) * 2, static_cast<UINT>(count) * 2, &data,
                              D3DLOCK_NOSYSLOCK)) ||
        !data)
        StaticIndexFatal("fail to lock staticindex", "fail to lock static index");
    m_Locked = true;
    if (start) *start = m_FillPosition;
    // Moves at the lock, not the unlock. With capacity 300 and 200 filled, a request for 100
    // starts at index 200, byte 400; one for 101 gets null.
    m_FillPosition += count;
    return data;
}

void HalixStaticIndexBuffer::Unlock() {
    if (!m_Buffer || !m_Locked) return;
    m_Buffer->Unlock();
    m_Locked = false;
}

HalixStaticIndexBuffer** HalixIndexBufferFactory::CreateStaticIndexBuffer(int count, const uint16_t* indices,
                                                                          HalixStaticIndexBuffer** slot) {
    if (!slot) return nullptr;
    *slot = new HalixStaticIndexBuffer(m_Device ? m_Device->GetD3DDevice() : nullptr, count);
    int start = 0;
    void* data = (*slot)->Lock(count, &start);
    if (!data || !indices) {
        // With null indices the buffer is still locked here; its destructor unlocks it before
        // releasing.
        delete *slot;
        *slot = nullptr;
        return nullptr;
    }
    std::memcpy(data, indices, static_cast<size_t>(count) * 2);
    (*slot)->Unlock();
    return slot;
}
