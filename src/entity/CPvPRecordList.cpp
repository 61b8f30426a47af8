/*
 * Stores PvP records by serial in bounded lists whose memory is recycled through a pool. A record
 * from a server block goes to one of two lists, which copies it into a pooled record; callers get
 * copies back, never the stored pointer. Locks nest in one order: the pair's, then the list's,
 * then the pool's.
 */
#include "entity/CPvPRecordList.h"

#include <algorithm>
#include <cstring>

PvPRecordPool::PvPRecordPool(size_t initial) {
    Grow(initial);
}

PvPRecordPool::~PvPRecordPool() = default;

// The caller holds the lock, except in the constructor. The owning pointers stay until the pool
// dies, so a record's address holds while it moves between queue and list.
void PvPRecordPool::Grow(size_t count) {
    for (size_t i = 0; i < count; ++i) {
        m_Owned.push_back(std::make_unique<PvPRecord>());
        m_Free.push_back(m_Owned.back().get());
    }
}

PvPRecord* PvPRecordPool::Take() {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Free.empty()) Grow(kGrowBy);
    PvPRecord* record = m_Free.front();
    m_Free.pop_front();
    ++m_HandedOut;
    return record;
}

// Hand each taken record back once: a second return would queue it twice and let two takers share
// it.
void PvPRecordPool::Return(PvPRecord* record) {
    if (!record) return;
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Free.push_back(record);
    if (m_HandedOut > 0) --m_HandedOut;
}

size_t PvPRecordPool::GetFreeCount() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Free.size();
}

size_t PvPRecordPool::GetHandedOut() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_HandedOut;
}

CPvPRecordList::CPvPRecordList() = default;

CPvPRecordList::~CPvPRecordList() {
    Clear();
}

size_t CPvPRecordList::GetCount() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Records.size();
}

bool CPvPRecordList::GetAt(size_t index, PvPRecord* out) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (index >= m_Records.size()) return false;
    if (out) *out = **std::next(m_Records.begin(), static_cast<std::ptrdiff_t>(index));
    return true;
}

// Expects the list's lock to be held already; std::mutex is not recursive, so locking here would
// hang the callers.
PvPRecord* CPvPRecordList::FindLocked(uint32_t serial) const {
    for (PvPRecord* record : m_Records)
        if (record->GetSerial() == serial) return record;
    return nullptr;
}

bool CPvPRecordList::Find(uint32_t serial, PvPRecord* out) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    const PvPRecord* record = FindLocked(serial);
    if (record && out) *out = *record;
    return record != nullptr;
}

bool CPvPRecordList::Add(const PvPRecord& record) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Records.size() >= kMaxRecords || FindLocked(record.GetSerial())) return false;
    // Taken only after both refusals, so a refused record costs nothing from the pool. The
    // assignment overwrites whatever the record's last use left in it.
    PvPRecord* added = m_Pool.Take();
    *added = record;
    added->TerminateTexts();
    m_Records.push_back(added);
    return true;
}

bool CPvPRecordList::SetRecallFlags(uint32_t serial, int used, int recharged) {
    std::lock_guard<std::mutex> lock(m_Lock);
    PvPRecord* record = FindLocked(serial);
    if (!record) return false;
    // Zero is a real value and clears the flag; only a negative argument skips the byte.
    if (used >= 0) record->bytes[PvPRecord::kFlagDOffset] = static_cast<uint8_t>(used);
    if (recharged >= 0) record->bytes[PvPRecord::kFlagEOffset] = static_cast<uint8_t>(recharged);
    return true;
}

bool CPvPRecordList::RemoveOldest(PvPRecord* out) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Records.empty()) return false;
    PvPRecord* oldest = m_Records.front();
    if (out) *out = *oldest;
    m_Records.pop_front();
    m_Pool.Return(oldest);
    return true;
}

void CPvPRecordList::Clear() {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (PvPRecord* record : m_Records) m_Pool.Return(record);
    m_Records.clear();
}

bool CPvPRecordLists::AddRecordFromBlock(const PvPRecord& record, PvPRecord* out) {
    std::lock_guard<std::mutex> lock(m_Lock);
    CPvPRecordList& list = record.GetSelector() == 1 ? m_Kills : m_Deaths;
    if (list.Has(record.GetSerial())) return false;
    // At 50 records the oldest goes, leaving 49, and the new one makes 50 again. Otherwise out is
    // not written.
    if (list.GetCount() >= CPvPRecordList::kMaxRecords) list.RemoveOldest(out);
    return list.Add(record);
}
