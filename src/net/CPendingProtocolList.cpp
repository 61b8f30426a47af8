/*
 * Keeps one record per AddPending call, in order of adding, and ages them by the seconds given to
 * Update.
 */
#include "net/CPendingProtocolList.h"

CPendingProtocolList* CPendingProtocolList::s_pInstance = nullptr;

CPendingProtocolList::CPendingProtocolList() {
    s_pInstance = this;
}

CPendingProtocolList::~CPendingProtocolList() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CPendingProtocolList::AddPending(int id) {
    m_Records.push_back(Record{id, 0.0, 1, 0});
}

bool CPendingProtocolList::IsPending(int id) const {
    for (const Record& r : m_Records)
        if (r.id == id) return r.active != 0;
    return false;
}

// Drops only the first match. If an id was added twice, IsPending still answers true until the
// second record is removed or expires.
void CPendingProtocolList::RemovePending(int id) {
    for (auto it = m_Records.begin(); it != m_Records.end(); ++it) {
        if (it->id == id) {
            m_Records.erase(it);
            return;
        }
    }
}

void CPendingProtocolList::Update(double frameSeconds) {
    for (Record& r : m_Records) {
        r.elapsed += frameSeconds;
        // A record at exactly 40.0 seconds stays; it goes once the sum is above that.
        if (r.elapsed > kExpirySeconds) r.expired = 1;
    }
    m_Records.remove_if([](const Record& r) { return r.expired != 0; });
}
