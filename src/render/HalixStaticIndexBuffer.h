#pragma once
// A managed, write-only 16-bit index buffer filled once (or in consecutive parts) through Lock.
// Every buffer counts its bytes in StaticIndexBufferBytes while it holds its Direct3D buffer.
#include "platform/d3d9/D3D9.h"

// A device that refuses an index buffer: the report (subject, "opps"), the "error" box with text, and
// the end of the process with a failure code.
[[noreturn]] void StaticIndexFatal(const char* subject, const char* text);

class HalixStaticIndexBuffer {
public:
    // Creates the Direct3D buffer; a device that refuses ends the process after the report and box.
    HalixStaticIndexBuffer(IDirect3DDevice9* device, int capacity);
    ~HalixStaticIndexBuffer();
    HalixStaticIndexBuffer(const HalixStaticIndexBuffer&) = delete;
    HalixStaticIndexBuffer& operator=(const HalixStaticIndexBuffer&) = delete;

    // count indices after those written so far; null (start 0) when they do not fit.
    void* Lock(int count, int* start);
    void Unlock();
    // Unlocks, releases the Direct3D buffer and takes its bytes off the count (once).
    void ReleaseBuffer();

    IDirect3DIndexBuffer9* GetBuffer() const { return m_Buffer; }
    int GetCapacity() const { return m_Capacity; }
    int GetFillPosition() const { return m_FillPosition; }
    bool IsLocked() const { return m_Locked; }
    const D3DINDEXBUFFER_DESC& GetDesc() const { return m_Desc; }

private:
    int m_Reserved = 0;
    IDirect3DIndexBuffer9* m_Buffer = nullptr;
    int m_Capacity = 0;
    int m_FillPosition = 0;
    bool m_Locked = false;
    D3DINDEXBUFFER_DESC m_Desc;
};
