#pragma once
// An ordered map of signed 32-bit keys to signed 32-bit values, every operation under its own lock.
#include <cstdint>
#include <map>
#include <mutex>

class CSyncMap {
public:
    CSyncMap() = default;
    ~CSyncMap() { Clear(); }
    CSyncMap(const CSyncMap&) = delete;
    CSyncMap& operator=(const CSyncMap&) = delete;

    // *value is 0 when the key is missing.
    bool Find(int32_t key, int32_t* value) const;
    void Set(int32_t key, int32_t value);
    void Clear();
    size_t Size() const;

private:
    mutable std::mutex m_Lock;
    std::map<int32_t, int32_t> m_Map;
};
