#pragma once
// Minimal for now: the local player's party as the names over entities ask it. Nothing fills the
// member list yet: the chat and social subsystem replaces this class with the party its messages keep.
// The first use of each question is logged.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/HalixID2.h"

class CPartyData {
public:
    static constexpr size_t kMaxMembers = 6;

    static CPartyData& Instance();

    // A member's key equals the id.
    bool HasMemberKey(const HalixID2& key) const;
    // False without a party; else whether a member has that serial.
    bool IsPartyMember(uint32_t serial) const;

    // The key of a member place; the null key for a place without a member.
    HalixID2 GetMemberKeyAt(size_t index) const;
    size_t GetMemberCount() const { return m_Members.size(); }

    // At most kMaxMembers are kept.
    void SetMembers(const std::vector<HalixID2>& members);
    void Clear() {
        m_Members.clear();
        m_PartyId = 0;
        m_PartyValue = -1;
    }

    // The local player's party id (0: in no party).
    bool IsInParty() const { return m_PartyId != 0; }
    uint32_t GetPartyId() const { return m_PartyId; }
    void SetPartyId(uint32_t id) { m_PartyId = id; }
    // The whole-party message's party value; -1 until one came (the portal exits then pick at random).
    int32_t GetPartyValue() const { return m_PartyValue; }
    void SetPartyValue(int32_t value) { m_PartyValue = value; }

private:
    std::vector<HalixID2> m_Members;
    uint32_t m_PartyId = 0;
    int32_t m_PartyValue = -1;
};
