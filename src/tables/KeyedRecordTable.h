#pragma once
// A table of records kept by a signed 32-bit key; the first record of a key wins.
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

template <typename Record>
class KeyedRecordTable {
public:
    const Record* Find(int32_t key) const {
        auto it = m_Records.find(key);
        return it == m_Records.end() ? nullptr : &it->second;
    }
    size_t Size() const { return m_Records.size(); }
    const std::map<int32_t, Record>& Records() const { return m_Records; }

protected:
    bool Insert(int32_t key, Record record) { return m_Records.emplace(key, std::move(record)).second; }

    std::map<int32_t, Record> m_Records;
};
