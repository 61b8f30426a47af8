#pragma once
// The pool of 1024-byte packet writers: taken and given back at the end of the free list,
// so no buffer is allocated per message once the pool has grown to the client's need.
#include <cstddef>
#include <vector>

#include "net/CPacketWriter.h"

class CProtocolDataPool {
public:
    static constexpr size_t kReserved = 10244;

    CProtocolDataPool(int initialCount, int growCount);
    ~CProtocolDataPool();
    CProtocolDataPool(const CProtocolDataPool&) = delete;
    CProtocolDataPool& operator=(const CProtocolDataPool&) = delete;

    static CProtocolDataPool* GetInstance() { return s_pInstance; }

    // A writer with length 0, reference count 0 and stamp -1.
    CPacketWriter* Acquire();
    CPacketWriter* Take() { return Acquire(); }
    // Lowers the reference count; the writer returns to the free list when no other holder keeps it.
    void Release(CPacketWriter* writer);

    int FreeCount() const { return m_nFreeCount; }
    int GrowCount() const { return m_nGrowCount; }

private:
    static CProtocolDataPool* s_pInstance;
    std::vector<CPacketWriter*> m_Free;
    int m_nGrowCount = 0;
    int m_nFreeCount = 0;
};
