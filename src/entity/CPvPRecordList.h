#pragma once
// One list of PvP records (the players a player killed, or those who killed it): at most 50 records of
// 59 bytes in the order they came, taken from and given back to the list's own pool. Every operation
// holds the list's lock, and the pool's while it takes or returns a record (list lock first).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>

#include "core/HalixID2.h"
#include "net/messages/SocialMessageHooks.h"

// Free 59-byte records, kept in a queue: taken from the front, returned to the back; an empty pool
// first grows by 200.
class PvPRecordPool {
public:
    static constexpr size_t kGrowBy = 200;

    explicit PvPRecordPool(size_t initial);
    ~PvPRecordPool();
    PvPRecordPool(const PvPRecordPool&) = delete;
    PvPRecordPool& operator=(const PvPRecordPool&) = delete;

    PvPRecord* Take();
    void Return(PvPRecord* record);
    size_t GetFreeCount() const;
    size_t GetHandedOut() const;

private:
    void Grow(size_t count);

    mutable std::mutex m_Lock;
    std::deque<PvPRecord*> m_Free;
    std::deque<std::unique_ptr<PvPRecord>> m_Owned;
    size_t m_HandedOut = 0;
};

class CPvPRecordList {
public:
    static constexpr size_t kMaxRecords = 50;

    CPvPRecordList();
    ~CPvPRecordList();
    CPvPRecordList(const CPvPRecordList&) = delete;
    CPvPRecordList& operator=(const CPvPRecordList&) = delete;

    size_t GetCount() const;
    // A copy of the record at the index (from the oldest); false past the end.
    bool GetAt(size_t index, PvPRecord* out) const;
    bool Find(uint32_t serial, PvPRecord* out) const;
    bool Has(uint32_t serial) const { return Find(serial, nullptr); }
    // False when the list is full or already has the serial.
    bool Add(const PvPRecord& record);
    // Recall used (byte 52) and recharged (byte 53) of the serial's record; a negative value leaves it.
    bool SetRecallFlags(uint32_t serial, int used, int recharged);
    // Takes the oldest record out (copied into out, which may be null); false when empty.
    bool RemoveOldest(PvPRecord* out);
    void Clear();
    const PvPRecordPool& GetPool() const { return m_Pool; }

private:
    PvPRecord* FindLocked(uint32_t serial) const;

    mutable std::mutex m_Lock;
    std::list<PvPRecord*> m_Records;
    PvPRecordPool m_Pool{kMaxRecords};
};

// The kill list and the death list of one player.
class CPvPRecordLists {
public:
    virtual ~CPvPRecordLists() = default;

    // A record of a server block: the kill list when its selector is 1, else the death list. A serial
    // the list has is left; a full list first gives up its oldest (into out, may be null).
    virtual bool AddRecordFromBlock(const PvPRecord& record, PvPRecord* out);

    CPvPRecordList& Kills() { return m_Kills; }
    CPvPRecordList& Deaths() { return m_Deaths; }
    const CPvPRecordList& Kills() const { return m_Kills; }
    const CPvPRecordList& Deaths() const { return m_Deaths; }

private:
    CPvPRecordList m_Kills;
    CPvPRecordList m_Deaths;
    std::mutex m_Lock;
};
