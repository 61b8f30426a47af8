#pragma once
// Recorders for the net tests: the local player's PvP state, the
// guild data manager with its windows and the player-state targets. Each keeps what the messages gave
// it (lists, values) and the latest calls as lines in m_Calls (at most kStandInRecentCalls); nothing is
// drawn or printed, and the first call of each is logged. The player-state stand-in knows the scene's
// players and the local player (through the network's entity link), so GM penalties land on the local
// player's values here. The client installs the real receivers (shell/ClientPlayerState, the guild and
// PvP wiring); these stand in for them where a test isolates the net readers.
#include <map>
#include <string>
#include <vector>

#include "net/messages/SocialMessageHooks.h"

inline constexpr size_t kStandInRecentCalls = 32;

class MinimalPvPState : public PvPStateLink {
public:
    void ReplaceRecords(bool killedList, const std::vector<PvPRecord>& records) override;
    void RefreshWindows() override;
    uint32_t GetModeTimerSeconds() const override { return m_TimerSeconds; }
    void SetPkState(uint32_t points, uint8_t state, uint32_t seconds) override;
    void SetPkStateTime(uint32_t seconds) override;

    std::vector<PvPRecord> m_Killed;
    std::vector<PvPRecord> m_KilledBy;
    uint32_t m_TimerSeconds = 0;
    uint32_t m_Points = 0;
    uint8_t m_State = 0;
    uint32_t m_StateSeconds = 0;
    uint32_t m_StampedSeconds = 0;
    int m_Refreshes = 0;
    std::vector<std::string> m_Calls;
};

class MinimalGuildData : public GuildLink {
public:
    void ShowResultMessage(uint8_t code) override;
    void PrintText(int32_t textId) override;
    void PrintMoneyLine(int32_t firstText, uint64_t amount, int32_t secondText) override;
    void PrintAllianceLine(int32_t textId) override;
    void SetMyGuildValue(uint32_t value) override;
    void ClearAlliance() override;
    void CloseFirstBox(int32_t kind) override;
    void ShowInfoPage(const GuildInfoPage& page) override;
    void ShowInvitation(uint32_t inviterId) override;
    void ClearInvitationPending() override;
    bool OnInvitationAnswer(uint32_t invitedId, bool accepted) override;
    void OnGuildCreated() override;
    void OnGuildJoined() override;
    void UpdateMemberRank(uint32_t memberId, uint8_t rank) override;
    void OnMemberResult(uint8_t result, uint32_t memberId, uint8_t value) override;
    void SetLocalGuildRank(uint8_t rank) override;
    // A guild that already has a mark keeps it.
    void AddGuildMark(uint32_t guildId, const uint8_t* image, int size) override;
    void ClearMembers(GuildMemberList list) override;
    void SetMemberValues(GuildMemberList list, uint16_t a, uint16_t b) override;
    void AppendMembers(GuildMemberList list, const std::vector<GuildMember>& members) override;
    void RefreshMembers(GuildMemberList list) override;
    void ClearGuildPageWaiting() override;
    void ShowGuildPage(int which, const uint8_t* record, int size) override;
    void SetGuildList(uint8_t page, uint8_t lastPage,
                      const std::vector<GuildDirectoryEntry>& entries) override;
    void UpdateGuilds(int which, uint8_t flag, const std::vector<std::vector<uint8_t>>& entries) override;
    void SetMyWarList(const std::vector<uint8_t>& block, size_t received) override;

    std::vector<GuildMember> m_Members[2];
    uint16_t m_MemberValues[2][2] = {{0, 0}, {0, 0}};
    GuildInfoPage m_InfoPages[2];
    std::map<uint32_t, std::vector<uint8_t>> m_Marks;
    std::map<uint32_t, GuildDirectoryEntry> m_Directory;
    std::vector<std::pair<uint32_t, uint32_t>> m_Alliances;
    uint32_t m_MyGuildValue = 0;
    std::vector<std::string> m_Calls;
};

class MinimalPlayerState : public PlayerStateLink {
public:
    bool SetCharOptions(uint32_t serialId, uint32_t optionWord) override;
    void OnPvPEvent(uint32_t playerId, uint32_t kind, const uint8_t* block, int size) override;
    void SetEntityStates(uint32_t typeWord, uint32_t id, uint8_t stateA, uint8_t stateB) override;
    void SetKillPoints(uint32_t kept, uint32_t a, uint32_t b, uint32_t c, uint32_t d) override;
    void SetKillRanking(const std::array<KillRankingSlot, 3>& slots) override;
    void ShowRankNotice(uint32_t rankedId, uint32_t namedId) override;
    void OnWaterTempleAnswer(uint8_t code) override;
    void SetServerTime(uint32_t time) override;
    // The scene's local player; m_LocalName while there is none.
    std::string LocalPlayerName() const override;
    void SetTimedPenalty(uint32_t minutes) override;
    void SetPenaltyFlag(bool set) override;
    void StartMute(uint32_t minutes) override;
    void ShowCharacterInfo(const GmCharacterInfo& info) override;
    void ShowDemeritPoints(uint32_t points) override;
    void PrintChat(int32_t kind, const std::string& line) override;
    void ShowNoticeBox(const std::string& text, int32_t code) override;
    void SetPlayTimeNoticeFlag(bool set) override;

    std::map<uint32_t, uint32_t> m_PlayerOptions;  // players told here by serial id, with their option word
    std::string m_LocalName;
    std::array<KillRankingSlot, 3> m_Ranking{};
    GmCharacterInfo m_CharacterInfo;
    uint32_t m_ServerTime = 0;
    uint32_t m_PenaltySeconds = 0;
    bool m_PenaltyFlag = false;
    bool m_PlayTimeNoticeFlag = false;
    std::vector<std::string> m_Calls;
};
