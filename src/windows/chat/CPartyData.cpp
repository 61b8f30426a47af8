#include "windows/chat/CPartyData.h"

#include <algorithm>

#include "core/ClientLog.h"

CPartyData& CPartyData::Instance() {
    static CPartyData instance;
    return instance;
}

bool CPartyData::HasMemberKey(const HalixID2& key) const {
    ClientLogOnce("party.standin.HasMemberKey", "party: stand-in party data answers HasMemberKey");
    return std::find(m_Members.begin(), m_Members.end(), key) != m_Members.end();
}

bool CPartyData::IsPartyMember(uint32_t serial) const {
    ClientLogOnce("party.standin.IsPartyMember", "party: stand-in party data answers IsPartyMember");
    return std::any_of(m_Members.begin(), m_Members.end(),
                       [serial](const HalixID2& key) { return key.m_ID == serial; });
}

void CPartyData::SetMembers(const std::vector<HalixID2>& members) {
    m_Members.assign(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(
                                                            std::min(members.size(), kMaxMembers)));
}
