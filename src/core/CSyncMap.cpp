/*
 * Wraps a std::map so that each operation holds the one mutex while it touches the map; a Find
 * followed by a Set is therefore two separate steps.
 */
#include "core/CSyncMap.h"

bool CSyncMap::Find(int32_t key, int32_t* value) const {
    if (!value) return false;
    *value = 0;
    std::lock_guard lock(m_Lock);
    auto it = m_Map.find(key);
    if (it == m_Map.end()) return false;
    *value = it->second;
    return true;
}

void CSyncMap::Set(int32_t key, int32_t value) {
    std::lock_guard lock(m_Lock);
    m_Map[key] = value;
}

void CSyncMap::Clear() {
    std::lock_guard lock(m_Lock);
    m_Map.clear();
}

size_t CSyncMap::Size() const {
    std::lock_guard lock(m_Lock);
    return m_Map.size();
}
