#pragma once
// The local player's party: the ordered member list, the party id (the leader's key), the leader, the
// loot mode and the portal number. It sends the party requests that the windows and menus make and is
// the target of the party messages (PartyMessages.h). It keeps the HUD member list (window 80) sized to
// the party and closes it, with the kill counter (window 81), when the party ends.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"

class CPlayer;
class NetEntityClass2;

class CPartyMember {
public:
    CPartyMember(const HalixID2& key, std::string name, const std::array<uint32_t, 4>& status, int32_t level)
        : m_Key(key), m_Name(std::move(name)), m_Status(status), m_Level(level) {}

    const HalixID2& GetKey() const { return m_Key; }
    std::string GetName() const { return m_Name; }
    const std::array<uint32_t, 4>& GetStatus() const { return m_Status; }
    int32_t GetLevel() const { return m_Level; }
    const std::array<float, 3>& GetPosition() const { return m_Position; }

    void SetKey(const HalixID2& key) { m_Key = key; }
    void SetFromEntity(const HalixID2& key, const std::string& name, int32_t level);
    void SetStatus(const std::array<uint32_t, 4>& status) { m_Status = status; }
    void SetLevel(int32_t level) { m_Level = level; }
    void SetPosition(float x, float y, float z) { m_Position = {x, y, z}; }

private:
    HalixID2 m_Key;
    std::string m_Name;
    std::array<uint32_t, 4> m_Status{};
    int32_t m_Level = 0;
    std::array<float, 3> m_Position{};
};

class CPartyData {
public:
    static constexpr size_t kMaxMembers = 6;
    static constexpr int32_t kMemberStatusWindow = 80;
    static constexpr int32_t kKillCountWindow = 81;
    static constexpr int32_t kPartyChatWindow = 3;
    static constexpr int32_t kMiniStatusWindow = 8;
    static constexpr int kMemberRowHeight = 32;
    static constexpr int kMemberListWidth = 223;
    static constexpr uint16_t kInvite = 0x1701, kLeave = 0x1705, kLootMode = 0x1708, kInviteByName = 0x170C,
                              kInviteMatched = 0x1711, kLeaderChange = 0x1714;
    static constexpr size_t kNameField = 21;

    // The one party of the local player.
    static CPartyData& Instance();

    // Queries.
    bool IsInParty() const { return !m_PartyId.IsNull(); }
    bool IsLeader(const HalixID2& key) const { return key.m_ID == m_Leader.m_ID; }
    bool IsPartyMember(uint32_t characterId) const;
    CPartyMember* FindMember(const HalixID2& key) const;
    bool HasMemberKey(const HalixID2& key) const;
    HalixID2 GetMemberKeyAt(size_t index) const;
    size_t GetMemberCount() const { return m_Members.size(); }
    const std::vector<std::unique_ptr<CPartyMember>>& GetMembers() const { return m_Members; }
    const HalixID2& GetPartyId() const { return m_PartyId; }
    const HalixID2& GetLeaderKey() const { return m_Leader; }
    uint32_t GetLootMode() const { return m_LootMode; }
    void SetLootMode(uint32_t mode) { m_LootMode = mode; }
    // -1 when the party information gave none; the portal exits then pick at random.
    int32_t GetPortalNumber() const { return m_PortalNumber; }
    void SetLeader(const HalixID2& key) { m_Leader = key; }

    // Changes.
    void ReplaceMemberKey(const HalixID2& oldKey, const HalixID2& newKey);
    void UpdateMemberPosition(uint32_t partyIdWord, uint32_t characterId, float x, float y, float z);
    // A member already listed under the same character id is replaced in place; the list holds at most
    // kMaxMembers.
    void AddMember(const HalixID2& key, const std::string& name, const std::array<uint32_t, 4>& status,
                   int32_t level);
    void AddMemberWithLeaderNotice(const HalixID2& key, const std::string& name,
                                   const std::array<uint32_t, 4>& status, int32_t level);
    void AddMemberFromEntity(const NetEntityClass2& entity);
    // A member's entity came into view: its status values are reset and its level taken from the entity.
    void OnMemberEntityAppeared(const HalixID2& key, int32_t level);
    void RemoveMember(const CPartyMember* member);
    void Clear();
    // The local player is gone: the next one starts with no party and loot mode 0 (Clear keeps the mode).
    void ResetForNewPlayer();

    // Requests.
    void InviteEntity(NetEntityClass2* entity);
    void InviteByName(uint32_t characterId, const char* name);
    void InviteMatchedPlayer(uint32_t characterId, const char* name, uint8_t flag);
    void LeaveParty(const HalixID2& localKey);
    void ExileMember(const HalixID2& key);
    void RequestLeaderChange(const HalixID2& key);
    void SendLootMode();

    // Feedback from the read functions.
    void OnMemberLeft(uint32_t characterId, bool exiled);
    void OnPartyLeft();
    void ShowPartyResult(uint8_t code);
    // The whole party (0x1703, 0x1715): records of six members, the first the leader.
    struct MemberRecord {
        HalixID2 key;
        std::string name;
        std::array<uint32_t, 4> status{};
        int32_t level = 0;
    };
    void SetParty(const std::vector<MemberRecord>& records, int32_t portalNumber, bool leaderNotice);

    // HUD.
    void ArrangeMemberStatusWindow();
    void RefreshMemberStatusWindow();

private:
    enum class Notice { Joined, Leader };
    void AddMemberChecked(const HalixID2& key, const std::string& name, const std::array<uint32_t, 4>& status,
                          int32_t level, Notice notice);
    bool MayInvite() const;
    int Send(uint16_t id, const void* payload) const;

    std::vector<std::unique_ptr<CPartyMember>> m_Members;
    HalixID2 m_PartyId;
    HalixID2 m_Leader;
    uint32_t m_LootMode = 0;
    int32_t m_PortalNumber = -1;
};
