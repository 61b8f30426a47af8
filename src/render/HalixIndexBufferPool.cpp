/*
 * Fills the pool with equally sized buffers on construction and, on destruction, deletes those in
 * the list at that moment; a buffer still taken out then is not freed here.
 */
#include "render/HalixIndexBufferPool.h"

#include "render/HalixD3DDevice.h"
#include "render/HalixStaticIndexBuffer.h"

HalixIndexBufferPool::HalixIndexBufferPool(HalixD3DDevice* device, int capacity)
    : m_Capacity(capacity), m_Device(device) {
    m_Buffers.reserve(kBufferCount);
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
    for (int i = 0; i < kBufferCount; ++i) m_Buffers.push_back(new HalixStaticIndexBuffer(d3d, capacity));
    m_Count = kBufferCount;
}

HalixIndexBufferPool::~HalixIndexBufferPool() {
    for (HalixStaticIndexBuffer* buffer : m_Buffers) delete buffer;  // unlocks and releases first
    m_Buffers.clear();
}
