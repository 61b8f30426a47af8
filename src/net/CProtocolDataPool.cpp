/*
 * Lends writers from the end of a free list, so the one released last is reused first.
 * m_nFreeCount mirrors the size of m_Free and must change with every push and pop. The destructor
 * deletes only writers that are on the list.
 */
#include "net/CProtocolDataPool.h"

CProtocolDataPool* CProtocolDataPool::s_pInstance = nullptr;

CProtocolDataPool::CProtocolDataPool(int initialCount, int growCount)
    : m_nGrowCount(growCount < 0 ? 0 : growCount) {
    s_pInstance = this;
    m_Free.reserve(kReserved);
    for (int i = 0; i < initialCount; ++i) m_Free.push_back(new CPacketWriter(CPacketWriter::kPoolCapacity));
    m_nFreeCount = static_cast<int>(m_Free.size());
}

CProtocolDataPool::~CProtocolDataPool() {
    for (CPacketWriter* w : m_Free) delete w;
    m_Free.clear();
    if (s_pInstance == this) s_pInstance = nullptr;
}

CPacketWriter* CProtocolDataPool::Acquire() {
    CPacketWriter* w;
    // With a grow count of 8 an empty list allocates nine writers: eight for the list and one for
    // the caller.
    if (m_nFreeCount < 1) {
        for (int i = 0; i < m_nGrowCount; ++i)
            m_Free.push_back(new CPacketWriter(CPacketWriter::kPoolCapacity));
        m_nFreeCount += m_nGrowCount;
        w = new CPacketWriter(CPacketWriter::kPoolCapacity);
    } else {
        w = m_Free.back();
        m_Free.pop_back();
        --m_nFreeCount;
    }
    w->m_nLength = 0;
    w->m_nReadPos = 0;
    w->m_nRefCount = 0;
    w->m_fStamp = -1.0f;
    return w;
}

void CProtocolDataPool::Release(CPacketWriter* writer) {
    if (!writer) return;
    --writer->m_nRefCount;
    // A count of 0 or 1 drops to -1 or 0 and the writer goes back; 2 drops to 1 and it stays out.
    if (writer->m_nRefCount > 0) return;
    m_Free.push_back(writer);
    ++m_nFreeCount;
}
