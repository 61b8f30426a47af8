#pragma once
// What the friend, block, search, PvP, guild and player-state messages need of the layers above the
// network: the player-finder window, the local player's PvP state, the guild data manager with its
// windows, and the player-state targets (entities, GM replies, notices). The layers install these when
// they start; a hook that is not installed counts as "absent" and its messages are dropped.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Hook.h"

struct FriendEntry {
    static constexpr int kSize = 40;
    uint32_t id = 0;
    uint32_t classId = 0;
    std::string name;
    uint16_t level = 0;
    uint8_t online = 0;
    uint32_t region[2] = {0, 0};
};

struct BlockEntry {
    static constexpr int kSize = 66;
    uint32_t id = 0;
    std::string name;
    std::string memo;
};

using SearchResultEntry = std::array<uint8_t, 37>;

// The finder window's pages; codes are the finder's result codes.
class PlayerFinderLink {
public:
    static constexpr int kMaxFriends = 80;
    static constexpr int kMaxBlocks = 50;
    static constexpr int kMaxSearchResults = 50;
    static constexpr uint8_t kFriendListFull = 6;
    static constexpr uint8_t kBlockListFull = 12;

    virtual ~PlayerFinderLink() = default;
    virtual void PrintError(uint8_t code) = 0;
    virtual void SetFriendList(const std::vector<FriendEntry>& friends) = 0;
    // Refuses with kFriendListFull when the list is full.
    virtual void AddFriend(const FriendEntry& entry) = 0;
    virtual void RemoveFriend(uint32_t id) = 0;
    virtual void CloseFriendInviteBox() = 0;
    virtual void ShowFriendInvite(uint32_t id, const std::string& name) = 0;
    virtual void SetBlockList(const std::vector<BlockEntry>& blocks) = 0;
    // Refuses with kBlockListFull when the list is full.
    virtual void AddBlock(const BlockEntry& entry) = 0;
    virtual void RemoveBlock(uint32_t id) = 0;
    virtual void SetSearchOption(uint8_t flag, bool announce) = 0;
    virtual void SetSearchResults(uint32_t value, const std::vector<SearchResultEntry>& results) = 0;
    // The block list holds this character id (chat from it is dropped).
    virtual bool IsBlocked(uint32_t id) const {
        (void)id;
        return false;
    }
};

// A PvP record as the server sends it (59 bytes, packed, little-endian).
struct PvPRecord {
    static constexpr int kSize = 59;
    static constexpr size_t kNameOffset = 8;
    static constexpr size_t kNameField = 21;
    static constexpr size_t kTextOffset = 29;
    static constexpr size_t kTextField = 17;
    static constexpr size_t kValueCOffset = 47;
    static constexpr size_t kSelectorOffset = 51;
    static constexpr size_t kFlagDOffset = 52;
    static constexpr size_t kFlagEOffset = 53;
    static constexpr size_t kValidOffset = 54;
    static constexpr size_t kValueFOffset = 55;

    std::array<uint8_t, kSize> bytes{};
    uint32_t OtherPlayerId() const;

    uint32_t GetType() const { return Word(0); }
    uint32_t GetSerial() const { return Word(4); }
    // The texts end at their NUL or at the end of their field, whichever comes first.
    std::string GetName() const { return Text(kNameOffset, kNameField); }
    std::string GetSecondText() const { return Text(kTextOffset, kTextField); }
    int32_t GetValueC() const { return static_cast<int32_t>(Word(kValueCOffset)); }
    uint8_t GetSelector() const { return bytes[kSelectorOffset]; }
    uint8_t GetFlagD() const { return bytes[kFlagDOffset]; }
    uint8_t GetFlagE() const { return bytes[kFlagEOffset]; }
    uint8_t IsValid() const { return bytes[kValidOffset]; }
    uint32_t GetValueF() const { return Word(kValueFOffset); }

    // Makes both texts end inside their fields (a record from the server may not).
    void TerminateTexts();

private:
    uint32_t Word(size_t offset) const;
    std::string Text(size_t offset, size_t field) const;
};

// The local player's PvP state and the PvP windows.
class PvPStateLink {
public:
    static constexpr int kMaxRecords = 50;
    virtual ~PvPStateLink() = default;
    // killedList: the players the local player killed; else the players who killed it.
    virtual void ReplaceRecords(bool killedList, const std::vector<PvPRecord>& records) = 0;
    virtual void RefreshWindows() = 0;
    virtual uint32_t GetModeTimerSeconds() const = 0;
    virtual void SetPkState(uint32_t points, uint8_t state, uint32_t seconds) = 0;
    virtual void SetPkStateTime(uint32_t seconds) = 0;
};

struct GuildMember {
    static constexpr int kSize = 34;
    uint32_t type = 0;
    uint32_t id = 0;
    std::string name;
    int16_t value = 0;
    uint8_t valueA = 0;
    uint8_t valueB = 0;
    bool flag = false;
};

struct GuildInfoPage {
    uint8_t page = 0;
    uint32_t guildId = 0;
    std::string textA, textB, textC, textD;
    uint32_t value = 0;
};

struct GuildDirectoryEntry {
    static constexpr int kSize = 73;
    uint32_t guildId = 0;
    std::string name;
    uint16_t value = 0;
    std::string secondName;
    uint8_t level = 0;
    uint32_t alliedGuildId = 0;
    std::array<uint8_t, kSize> bytes{};
};

enum class GuildMemberList : uint8_t { Main, Second };

// The guild data manager and the guild windows (18 and the guild war NPC window 174).
class GuildLink {
public:
    static constexpr int kMaxMembers = 100;
    static constexpr int kMaxDirectory = 50;
    static constexpr int kMaxGuildsA = 10;
    static constexpr int kMaxGuildsB = 40;
    static constexpr int kMaxWarPairs = 20;
    static constexpr int kGuildMarkSize = 1068;

    virtual ~GuildLink() = default;
    virtual void ShowResultMessage(uint8_t code) = 0;
    // A success line in the chat window (kind 12).
    virtual void PrintText(int32_t textId) = 0;
    // "%s %s %s": the first text, the amount with thousands groups, the second text.
    virtual void PrintMoneyLine(int32_t firstText, uint64_t amount, int32_t secondText) = 0;
    // The alliance name followed by a text.
    virtual void PrintAllianceLine(int32_t textId) = 0;
    virtual void SetMyGuildValue(uint32_t value) = 0;
    virtual void ClearAlliance() = 0;
    virtual void CloseFirstBox(int32_t kind) = 0;

    virtual void ShowInfoPage(const GuildInfoPage& page) = 0;
    virtual void ShowInvitation(uint32_t inviterId) = 0;
    virtual void ClearInvitationPending() = 0;
    // False when the invited player is not found.
    virtual bool OnInvitationAnswer(uint32_t invitedId, bool accepted) = 0;
    virtual void OnGuildCreated() = 0;
    virtual void OnGuildJoined() = 0;
    virtual void UpdateMemberRank(uint32_t memberId, uint8_t rank) = 0;
    virtual void OnMemberResult(uint8_t result, uint32_t memberId, uint8_t value) = 0;
    virtual void SetLocalGuildRank(uint8_t rank) = 0;
    virtual void AddGuildMark(uint32_t guildId, const uint8_t* image, int size) = 0;

    virtual void ClearMembers(GuildMemberList list) = 0;
    virtual void SetMemberValues(GuildMemberList list, uint16_t a, uint16_t b) = 0;
    virtual void AppendMembers(GuildMemberList list, const std::vector<GuildMember>& members) = 0;
    virtual void RefreshMembers(GuildMemberList list) = 0;

    virtual void ClearGuildPageWaiting() = 0;
    // which: 0 the first guild page, 1 the second; the record's 482 bytes.
    virtual void ShowGuildPage(int which, const uint8_t* record, int size) = 0;
    // One page of 0x1C20: its page byte, the last page's byte and its entries.
    virtual void SetGuildList(uint8_t page, uint8_t lastPage,
                              const std::vector<GuildDirectoryEntry>& entries) = 0;
    // which: 0 the 77-byte list A, 1 the 83-byte list B; each entry's bytes as received.
    virtual void UpdateGuilds(int which, uint8_t flag, const std::vector<std::vector<uint8_t>>& entries) = 0;
    // 0xD10B: the own guild's war pairs (count at 0, 20 pairs from 1) and the alliance's (count at 161,
    // pairs from 162); received is how much of the block the body held.
    virtual void SetMyWarList(const std::vector<uint8_t>& block, size_t received) = 0;
};

struct KillRankingSlot {
    uint8_t rank = 0;
    uint32_t playerId = 0;
    int32_t valueA = 0;
    int32_t valueB = 0;
};

struct GmCharacterInfo {
    int32_t valueA = 0, valueB = 0;
    float x = 0, y = 0, z = 0;
    int16_t at21 = 0, at35 = 0, at39 = 0, at41 = 0, at43 = 0, at63 = 0, at65 = 0;
    std::string guildName;
    uint64_t money[4] = {0, 0, 0, 0};
    int16_t guildRank = 0;
    int16_t guildGrade = 0;
    std::string name;
    int32_t at146 = 0;
    int32_t seconds = 0;
    uint8_t at154 = 0;
    int32_t at155 = 0, at159 = 0;
};

// The targets of the player-state, GM and notice messages: entities, the kill-point window, the local
// player's penalties, the chat window and the notice boxes.
class PlayerStateLink {
public:
    virtual ~PlayerStateLink() = default;
    // False when no player of that serial id exists.
    virtual bool SetCharOptions(uint32_t serialId, uint32_t optionWord) = 0;
    virtual void OnPvPEvent(uint32_t playerId, uint32_t kind, const uint8_t* block, int size) = 0;
    virtual void SetEntityStates(uint32_t typeWord, uint32_t id, uint8_t stateA, uint8_t stateB) = 0;
    virtual void SetKillPoints(uint32_t kept, uint32_t a, uint32_t b, uint32_t c, uint32_t d) = 0;
    virtual void SetKillRanking(const std::array<KillRankingSlot, 3>& slots) = 0;
    virtual void ShowRankNotice(uint32_t rankedId, uint32_t namedId) = 0;
    virtual void OnWaterTempleAnswer(uint8_t code) = 0;
    virtual void SetServerTime(uint32_t time) = 0;
    virtual std::string LocalPlayerName() const = 0;
    virtual void SetTimedPenalty(uint32_t minutes) = 0;
    virtual void SetPenaltyFlag(bool set) = 0;
    virtual void StartMute(uint32_t minutes) = 0;
    virtual void ShowCharacterInfo(const GmCharacterInfo& info) = 0;
    virtual void ShowDemeritPoints(uint32_t points) = 0;
    virtual void PrintChat(int32_t kind, const std::string& line) = 0;
    // Box of kind 33 keyed (0x10000, code | 0x1B58), OK only, at the upper quarter of the screen.
    virtual void ShowNoticeBox(const std::string& text, int32_t code) = 0;
    virtual void SetPlayTimeNoticeFlag(bool set) = 0;
};

struct SocialMessageHooks {
    Hook<std::function<PlayerFinderLink*()>> playerFinder{"SocialMessageHooks.playerFinder"};
    Hook<std::function<PvPStateLink*()>> pvpState{"SocialMessageHooks.pvpState"};
    Hook<std::function<GuildLink*()>> guild{"SocialMessageHooks.guild"};
    Hook<std::function<PlayerStateLink*()>> playerState{"SocialMessageHooks.playerState"};
    // A chain reply arrived: the loading sheet, when it is current, stops waiting for its step.
    void MarkSocialChainStepAnswered();
    // Local hour 0..23 for the play-time notice; without it the C library's local time.
    Hook<std::function<int()>> localHour{"SocialMessageHooks.localHour", HookSeam{}};
};

SocialMessageHooks& GetSocialMessageHooks();

class CPacketWriter;
// Reads a message's fixed block: zeroed first, so a short body leaves its tail at zero; a longer body
// is not read past the block.
// `received` gets how many of its bytes the body really held.
std::vector<uint8_t> ReadSocialBlock(CPacketWriter* reader, size_t size, size_t* received = nullptr);
// Reads the body over a block prepared by the caller (zero, item records empty): a short body fills the
// front and leaves the rest as prepared; a longer one is not read past the block. Answers the bytes read.
size_t ReadPreparedBlock(CPacketWriter* reader, std::vector<uint8_t>& block);
// A message's fixed block, applied whatever its length: a short body is logged once per family and
// message and its missing tail keeps the prepared values (zero in the second form).
std::vector<uint8_t> ReadFixedBlock(CPacketWriter* reader, std::vector<uint8_t> block, const char* family,
                                    const char* what);
std::vector<uint8_t> ReadFixedBlock(CPacketWriter* reader, size_t size, const char* family, const char* what);
// The whole fixed block, or nothing, for the families that do not apply a short body: it is logged once
// per family and message ("<family>: <what> cut short (n of size bytes); dropped") and comes back empty.
std::vector<uint8_t> ReadWholeBlock(CPacketWriter* reader, size_t size, const char* family, const char* what);
// A fixed-width text field: up to its first NUL, never past the field.
std::string SocialFieldText(const uint8_t* field, size_t width);
// A list count from the server bounded by what the block holds; an overlarge count is logged once.
int ClampSocialCount(int count, int capacity, const char* what);
// The same, further bounded by the whole entries that the body held after its header.
int BoundSocialCount(int count, int capacity, size_t received, size_t header, size_t entrySize,
                     const char* what);
// A chain reply arrived: the loading sheet, when it is current, stops waiting for its step.
void MarkSocialChainStepAnswered();
// The next request of the map login chain (the installed hook, else the chain list's current id).
void SendSocialMapLoginStep();
