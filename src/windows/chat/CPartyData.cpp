#include "windows/chat/CPartyData.h"

#include <algorithm>

#include "core/ClientLog.h"

CPartyData& CPartyData::Instance() {
    static CPartyData instance;
    return instance;
}

bool CPartyData::HasMemberKey(const HalixID2& key) const {
    static bool logged = false;
    if (!logged) ClientLog("party: stand-in party data answers HasMemberKey");
    logged = true;
    return std::find(m_Members.begin(), m_Members.end(), key) != m_Members.end();
}

bool CPartyData::IsPartyMember(uint32_t serial) const {
    static bool logged = false;
    if (!logged) ClientLog("party: stand-in party data answers IsPartyMember");
    logged = true;
    return std::any_of(m_Members.begin(), m_Members.end(),
                       [serial](const HalixID2& key) { return key.m_ID == serial; });
}

HalixID2 CPartyData::GetMemberKeyAt(size_t index) const {
    return index < m_Members.size() ? m_Members[index] : HalixID2();
}

void CPartyData::SetMembers(const std::vector<HalixID2>& members) {
    m_Members.assign(members.begin(),
                     members.begin() + static_cast<std::ptrdiff_t>(std::min(members.size(), kMaxMembers)));
}
