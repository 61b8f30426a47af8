/*
 * Remembers ids with the time they were last touched, behind one mutex. Age is judged only in
 * Expire, so Contains can still find an id that is past its expiry until Expire has run.
 */
#include "effect/TimedIdSet.h"

#include "platform/win32/Time.h"

// The result is true even when the set is full and a new id was not stored.
bool TimedIdSet::Touch(uint32_t id) {
    std::lock_guard lock(m_Lock);
    const uint32_t now = win32::timeGetTime();
    auto it = m_Stamps.find(id);
    if (it != m_Stamps.end())
        it->second = now;
    else if (m_Stamps.size() < kMaxIds)
        m_Stamps.emplace(id, now);
    return true;
}

bool TimedIdSet::Contains(uint32_t id) const {
    std::lock_guard lock(m_Lock);
    return m_Stamps.count(id) != 0;
}

void TimedIdSet::Expire() {
    std::lock_guard lock(m_Lock);
    const uint32_t now = win32::timeGetTime();
    // An id aged exactly the expiry stays.
    for (auto it = m_Stamps.begin(); it != m_Stamps.end();) {
        // Unsigned age: the clock's wrap-around does no harm.
        if (now - it->second > m_ExpiryMs)
            it = m_Stamps.erase(it);
        else
            ++it;
    }
}

void TimedIdSet::Clear() {
    std::lock_guard lock(m_Lock);
    m_Stamps.clear();
}

size_t TimedIdSet::Size() const {
    std::lock_guard lock(m_Lock);
    return m_Stamps.size();
}
