#pragma once
// The guild store as the 0x1C family's readers see it: results, member summaries, the guild lists and war
// relations, info pages and marks go to GuildDataManager; a member authority lookup goes to window 18's guild
// manager, formation replies to its formation page and member lists and grades to its rank lists.
#include "net/messages/SocialMessageHooks.h"

class GuildMessageLink : public GuildLink {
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
    void ClearInvitationPending() override {}
    bool OnInvitationAnswer(uint32_t invitedId, bool accepted) override;
    void OnGuildCreated() override;
    void OnGuildJoined() override;
    void UpdateMemberRank(uint32_t memberId, uint8_t rank) override;
    void OnMemberResult(uint8_t result, uint32_t memberId, uint8_t value) override;
    void SetLocalGuildRank(uint8_t rank) override;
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
};
