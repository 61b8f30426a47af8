#pragma once
// Static geometry buffers: created and filled once from an array, never rewritten, in the managed
// pool. Every byte is counted in StaticVertexBufferBytes / StaticIndexBufferBytes, which the
// resource manager's vertex budget watches.
#include <cstdint>
#include <functional>

#include "platform/d3d9/D3D9.h"

class HalixD3DDevice;
class HalixVertexBufferFactory;
class HalixStaticIndexBuffer;

// One managed, write-only vertex buffer of a fixed number of vertices of one size.
class HalixVertexBuffer {
public:
    HalixVertexBuffer(const HalixVertexBufferFactory& factory, int count);
    ~HalixVertexBuffer();
    HalixVertexBuffer(const HalixVertexBuffer&) = delete;
    HalixVertexBuffer& operator=(const HalixVertexBuffer&) = delete;

    // Writable memory for n vertices from vertex 0, or null (n above the capacity, no buffer, or
    // a lock the device refused: reported as "fail to flush staticbuffer").
    void* Lock(int n, int* firstVertex);
    void Unlock();
    // Unlocks, subtracts the bytes from the count, releases the buffer and deletes the wrapper.
    static void Release(HalixVertexBuffer*& buffer);

    IDirect3DVertexBuffer9* GetBuffer() const { return m_Buffer; }
    int GetCapacity() const { return m_Capacity; }
    int GetUsed() const { return m_Used; }
    int GetVertexSize() const { return m_VertexSize; }
    bool IsLocked() const { return m_Locked != 0; }
    const D3DVERTEXBUFFER_DESC& GetDesc() const { return m_Desc; }

private:
    IDirect3DVertexBuffer9* m_Buffer = nullptr;
    int m_Capacity = 0;
    int m_Used = 0;
    uint8_t m_Locked = 0;
    int m_VertexSize = 0;
    D3DVERTEXBUFFER_DESC m_Desc{};
};

// The model layer's static vertex buffers of one layout are made through one of these.
class HalixVertexBufferFactory {
public:
    // The vertex size follows the format code: 0x152 -> 36, 0x252 -> 44, and for code 0 the skin
    // layout of the device (68 on the shader-model-2 path, else 52), unless one is given.
    HalixVertexBufferFactory(DWORD fvf, HalixD3DDevice* device, int vertexSize = 0);
    // A factory on a bare device (tools and tests).
    HalixVertexBufferFactory(DWORD fvf, IDirect3DDevice9* d3d, int vertexSize);

    DWORD GetFvf() const { return m_Fvf; }
    HalixD3DDevice* GetDevice() const { return m_Device; }
    IDirect3DDevice9* GetD3DDevice() const;
    int GetVertexSize() const { return m_VertexSize; }

    // Creates a buffer of n vertices filled from data; returns its first vertex (always 0). On
    // failure *out is null: the device's refusal is reported, and the caller fails its load.
    int CreateStaticVertexBuffer(int n, const void* data, HalixVertexBuffer** out) const;
    // The same, with fill writing the n vertices straight into the locked buffer (no copy in between).
    int CreateStaticVertexBuffer(int n, const std::function<void(void* vertices)>& fill,
                                 HalixVertexBuffer** out) const;

private:
    DWORD m_Fvf;
    HalixD3DDevice* m_Device = nullptr;
    IDirect3DDevice9* m_D3D = nullptr;
    int m_VertexSize = 0;
};

class HalixIndexBufferFactory {
public:
    explicit HalixIndexBufferFactory(HalixD3DDevice* device) : m_Device(device) {}
    explicit HalixIndexBufferFactory(IDirect3DDevice9* d3d) : m_D3D(d3d) {}
    HalixD3DDevice* GetDevice() const { return m_Device; }
    IDirect3DDevice9* GetD3DDevice() const;

    // A managed buffer of n 16-bit indices filled from indices; returns the start index of the
    // data (0). A device that refuses the buffer or its lock ends the process as HalixStaticIndexBuffer
    // does; *slot stays null only without a device or indices.
    int CreateStaticIndexBuffer(int n, const uint16_t* indices, IDirect3DIndexBuffer9** slot) const;
    // The same as a HalixStaticIndexBuffer of count indices stored in slot; null (slot null) when they
    // cannot be written.
    HalixStaticIndexBuffer** CreateStaticIndexBuffer(int count, const uint16_t* indices,
                                                     HalixStaticIndexBuffer** slot);
    // Subtracts the buffer's bytes from the count and releases it.
    static void ReleaseStaticIndexBuffer(IDirect3DIndexBuffer9*& buffer);

private:
    HalixD3DDevice* m_Device = nullptr;
    IDirect3DDevice9* m_D3D = nullptr;
};
