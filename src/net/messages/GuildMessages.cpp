/*
 * Turns received guild message bodies into calls on the guild link that the social hooks supply,
 * and sends the few requests that follow from an answer. A handler reads its fixed-size block
 * first, then looks up the link and, in nearly all cases, ends quietly when there is none. Byte 0
 * is usually a result code: 0 leads to the success call, another value to the result text. List
 * handlers bound the count byte before they walk the records. The 0xD10B handler also moves the
 * map login on, with or without a link.
 */
#include "net/messages/GuildMessages.h"

#include <cstring>
#include <vector>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "net/CDisposer.h"
#include "net/messages/SharedWriters.h"
#include "net/messages/SocialMessageHooks.h"

namespace {

using GuildSizes = GuildMessageSizes;
// Unflat_1C05 closes the first box of this kind when the invitation answer reports a failure.
constexpr int kGuildChatLineBoxKind = 13;
// Unflat_1C10 closes the first box of this kind when its result is not 0.
constexpr int kGuildAllianceBoxKind = 19;

// Null when the hook is not installed or has no link to give, so the result has to be tested
// before use.
GuildLink* GuildTarget() {
    const SocialMessageHooks& hooks = GetSocialMessageHooks();
    return hooks.guild ? hooks.guild() : nullptr;
}

// entry must point at a full record of GuildMember::kSize bytes. The 21-byte name is taken
// straight from offset 8, which does not move the reader, so it has to seek to 8 + 21 = 29 for the
// numbers that follow.
GuildMember ParseGuildMember(const uint8_t* entry) {
    ByteReader r(entry, GuildMember::kSize);
    GuildMember m;
    m.type = r.U32();
    m.id = r.U32();
    m.name = SocialFieldText(entry + 8, 21);
    r.Seek(29);
    m.value = r.I16();
    m.valueA = r.U8();
    m.valueB = r.U8();
    m.flag = r.U8() != 0;
    return m;
}

// countAt is the offset of the count byte and the records start right behind it: with countAt 5
// the first record is at 6. what is the label handed to the count check.
std::vector<GuildMember> ReadGuildMembers(const std::vector<uint8_t>& block, size_t received, int countAt,
                                          const char* what) {
    // The count byte can claim up to 255 records, so it is bounded by the list maximum and the
    // received size before it drives the loop; the raw byte must not be used there.
    int count = BoundSocialCount(block[countAt], GuildLink::kMaxMembers, received, countAt + 1,
                                 GuildMember::kSize, what);
    std::vector<GuildMember> members;
    for (int i = 0; i < count; ++i)
        members.push_back(ParseGuildMember(block.data() + countAt + 1 + i * GuildMember::kSize));
    return members;
}

// 0x1C26 and 0x1C1D: result, u16, u16, count, records; the whole list is replaced.
int ApplyGuildMemberList(CPacketReader* reader, GuildMemberList list, const char* what) {
    size_t received = 0;
    std::vector<uint8_t> block = ReadSocialBlock(reader, GuildSizes::kMembers, &received);
    GuildLink* guild = GuildTarget();
    if (!guild) return 0;
    if (block[0] != 0) {
        guild->ShowResultMessage(block[0]);
        return 0;
    }
    ByteReader r(block.data(), block.size());
    r.Skip(1);
    uint16_t a = r.U16();
    uint16_t b = r.U16();
    // The old list goes only after a result of 0, so a refused request leaves the members as they
    // were.
    guild->ClearMembers(list);
    guild->SetMemberValues(list, a, b);
    guild->AppendMembers(list, ReadGuildMembers(block, received, 5, what));
    guild->RefreshMembers(list);
    return 0;
}

// which is 0 for 0x1C18 and 1 for 0x1C19. Only the first clears the waiting mark, and does so
// before the result is tested, so that a refusal ends the wait too. The page bytes lie in the
// local block, so the pointer is valid only during the ShowGuildPage call.
int ApplyGuildPage(CPacketReader* reader, int which) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, GuildSizes::kGuildPage);
    GuildLink* guild = GuildTarget();
    if (!guild) return 0;
    if (which == 0) guild->ClearGuildPageWaiting();
    if (block[0] == 0)
        guild->ShowGuildPage(which, block.data() + 1, GuildSizes::kGuildPage - 1);
    else
        guild->ShowResultMessage(block[0]);
    return 0;
}

// Layout: result, a byte handed on to UpdateGuilds, the count, then records of entrySize bytes
// from offset 3. The records go on as raw copies, unparsed. size, entrySize and capacity must
// belong together, or records would be read past the block.
int ApplyGuildWarList(CPacketReader* reader, int which, int size, int entrySize, int capacity,
                      const char* what) {
    size_t received = 0;
    std::vector<uint8_t> block = ReadSocialBlock(reader, static_cast<size_t>(size), &received);
    GuildLink* guild = GuildTarget();
    if (!guild) return 0;
    if (block[0] != 0) {
        guild->ShowResultMessage(block[0]);
        return 0;
    }
    int count = BoundSocialCount(block[2], capacity, received, 3, static_cast<size_t>(entrySize), what);
    std::vector<std::vector<uint8_t>> entries;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = block.data() + 3 + i * entrySize;
        entries.emplace_back(e, e + entrySize);
    }
    guild->UpdateGuilds(which, block[1], entries);
    return 0;
}

// A success line for result 0, the guild result text otherwise.
int ApplyGuildResult(CPacketReader* reader, int size, int32_t successText) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, static_cast<size_t>(size));
    GuildLink* guild = GuildTarget();
    if (!guild) return 0;
    if (block[0] == 0)
        guild->PrintText(successText);
    else
        guild->ShowResultMessage(block[0]);
    return 0;
}

// Builds a 64-bit amount from bytes 1 to 8, low half first: low 5 and high 1 give 4294967301. high
// is held in 64 bits because shifting a 32-bit value by 32 is undefined.
uint64_t GuildAmountAt1(const std::vector<uint8_t>& block) {
    ByteReader r(block.data(), block.size());
    r.Skip(1);
    uint64_t low = r.U32();
    uint64_t high = r.U32();
    return low | (high << 32);
}

// Without a disposer the request is dropped and the caller is not told.
void SendGuildRequest(uint16_t id, const void* payload) {
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(id, payload);
}

// Sent through the 1-byte writer registered for 0x1C03.
void RequestGuildInfoPage(uint8_t page) {
    // The payload points at the parameter, so it is valid only until this call returns.
    SendGuildRequest(0x1C03, &page);
}

}  // namespace

// payload must point at a whole record of kGuildRequest bytes.
int Flat_1C0B(CPacketWriter* writer, const void* payload) {
    return WriteFixedPayload(writer, payload, GuildSizes::kGuildRequest);
}

// An answer with a result other than 0 is dropped without a message, as is a page above 1. Texts
// come from fixed offsets while the reader takes only the numbers: textB ends at 24 + 21 = 45,
// where the reader seeks for value, and textC starts at 45 + 4 = 49.
int Unflat_1C03(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, GuildSizes::kInfoPage);
    GuildLink* guild = GuildTarget();
    if (!guild || block[0] != 0) return 0;
    GuildInfoPage page;
    page.page = block[1];
    if (page.page > 1) return 0;
    ByteReader r(block.data(), block.size());
    r.Seek(2);
    page.guildId = r.U32();
    page.textA = SocialFieldText(block.data() + 6, 18);
    page.textB = SocialFieldText(block.data() + 24, 21);
    r.Seek(45);
    page.value = r.U32();
    page.textC = SocialFieldText(block.data() + 49, 101);
    page.textD = SocialFieldText(block.data() + 150, 18);
    guild->ShowInfoPage(page);
    return 0;
}

// There is no result test here: the number comes from bytes 4 to 7, and bytes 0 to 3 are not used.
int Unflat_1C04(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, GuildSizes::kInvitation);
    if (GuildLink* guild = GuildTarget()) guild->ShowInvitation(ByteReader(block.data() + 4, 4).U32());
    return 0;
}

int Unflat_1C05(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, GuildSizes::kInvitationAnswer);
    GuildLink* guild = GuildTarget();
    if (!guild) return 0;
    // Cleared before the result test, so a failed invitation ends the pending state as well.
    guild->ClearInvitationPending();
    if (block[0] != 0) {
        guild->ShowResultMessage(block[0]);
        guild->CloseFirstBox(kGuildChatLineBoxKind);
        return 0;
    }
    guild->OnInvitationAnswer(ByteReader(block.data() + 2, 4).U32(), block[1] != 0);
    return 0;
}

int Unflat_1C06(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, GuildSizes::kResultAndValue);
    GuildLink* guild = GuildTarget();
    if (!guild) return 0;
    if (block[0] == 0)
        guild->OnGuildCreated();
    else
        guild->ShowResultMessage(block[0]);
    return 0;
}

// Only a failure is shown; a result of 0 changes nothing here.
int Unflat_1C07(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, GuildSizes::kResultAndValue);
    GuildLink* guild = GuildTarget();
    if (guild && block[0] != 0) guild->ShowResultMessage(block[0]);
    return 0;
}

// Byte 0 is the result, bytes 1 to 4 pick the member and byte 5 is the new rank.
int Unflat_1C09(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, GuildSizes::kRankChange);
    GuildLink* guild = GuildTarget();
    if (!guild) return 0;
    if (block[0] != 0)
        guild->ShowResultMessage(block[0]);
    else
        guild->UpdateMemberRank(ByteReader(block.data() + 1, 4).U32(), block[5]);
    return 0;
}

// Success asks for information page 0, whose answer Unflat_1C03 shows. No link is needed, since
// this only sends a request.
int Unflat_1C0B(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, 1);
    if (block[0] == 0) RequestGuildInfoPage(0);
    return 0;
}

// As for 0x1C0B, but a success asks for page 1.
int Unflat_1C0C(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, 1);
    if (block[0] == 0) RequestGuildInfoPage(1);
    return 0;
}

// The link hears of every result, a failure included, before the result text is shown.
int Unflat_1C0D(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, GuildSizes::kRankChange);
    GuildLink* guild = GuildTarget();
    if (!guild) return 0;
    guild->OnMemberResult(block[0], ByteReader(block.data() + 1, 4).U32(), block[5]);
    if (block[0] != 0) guild->ShowResultMessage(block[0]);
    return 0;
}

int Unflat_1C0E(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, 2);
    GuildLink* guild = GuildTarget();
    if (guild && block[0] != 0) guild->ShowResultMessage(block[0]);
    return 0;
}

// Byte 0 is the rank itself, not a result code, so 0 is passed on like any other value.
int Unflat_1C15(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, 1);
    if (GuildLink* guild = GuildTarget()) guild->SetLocalGuildRank(block[0]);
    return 0;
}

// Bytes 0 to 3 hold the guild id and the mark follows at offset 4. Id 0 is dropped before the link
// is looked up, so it raises no bug report; for any other id a missing link is reported, not just
// passed over.
int Unflat_GetGuildMark(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, GuildSizes::kGuildMark);
    uint32_t guildId = ByteReader(block.data(), 4).U32();
    if (guildId == 0) return 0;
    GuildLink* guild = GuildTarget();
    if (!guild) {
        SendBugReport(33, "g_pGuildDataMgr is NULL", "g_pGuildDataMgr is NULL");
        return 0;
    }
    guild->AddGuildMark(guildId, block.data() + 4, GuildLink::kGuildMarkSize);
    return 0;
}

// Collects a member list that comes in pages counted from 1. With lastPage 3, page 1 clears the
// old members, pages 1 to 3 each append theirs, and page 3 refreshes the view. This depends on
// page order: a late page 1 would wipe what came before it.
int Unflat_1C17(CPacketReader* reader) {
    size_t received = 0;
    std::vector<uint8_t> block = ReadSocialBlock(reader, GuildSizes::kPagedMembers, &received);
    GuildLink* guild = GuildTarget();
    if (!guild) return 0;
    if (block[0] != 0) {
        guild->ShowResultMessage(block[0]);
        return 0;
    }
    uint8_t page = block[1];
    uint8_t lastPage = block[2];
    ByteReader r(block.data(), block.size());
    r.Seek(3);
    uint16_t a = r.U16();
    uint16_t b = r.U16();
    if (page == 1) guild->ClearMembers(GuildMemberList::Main);
    guild->SetMemberValues(GuildMemberList::Main, a, b);
    // The count is at 7, two bytes later than in ApplyGuildMemberList, because the page and last
    // page bytes come before the two values.
    guild->AppendMembers(GuildMemberList::Main, ReadGuildMembers(block, received, 7, "guild member page"));
    if (page == lastPage) guild->RefreshMembers(GuildMemberList::Main);
    return 0;
}

int Unflat_1C18(CPacketReader* reader) {
    return ApplyGuildPage(reader, 0);
}

int Unflat_1C19(CPacketReader* reader) {
    return ApplyGuildPage(reader, 1);
}

int Unflat_1C1A(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, 1);
    GuildLink* guild = GuildTarget();
    if (!guild) return 0;
    if (block[0] == 0)
        guild->OnGuildJoined();
    else
        guild->ShowResultMessage(block[0]);
    return 0;
}

// The body is read from the reader, but its content is not used.
int Unflat_1C1B(CPacketReader* reader) {
    ReadSocialBlock(reader, GuildSizes::kResultAndValue);
    return 0;
}

int Unflat_1C1D(CPacketReader* reader) {
    return ApplyGuildMemberList(reader, GuildMemberList::Second, "guild second member list");
}

int Unflat_1C26(CPacketReader* reader) {
    return ApplyGuildMemberList(reader, GuildMemberList::Main, "guild member list");
}

// Bytes 1 and 2 go on to SetGuildList, bytes 3 and 4 are not read, and the count sits at 5 with
// the records from 6.
int Unflat_1C20(CPacketReader* reader) {
    size_t received = 0;
    std::vector<uint8_t> block = ReadSocialBlock(reader, GuildSizes::kDirectory, &received);
    GuildLink* guild = GuildTarget();
    if (!guild) return 0;
    if (block[0] != 0) {
        guild->ShowResultMessage(block[0]);
        return 0;
    }
    int count = BoundSocialCount(block[5], GuildLink::kMaxDirectory, received, 6, GuildDirectoryEntry::kSize,
                                 "guild directory");
    std::vector<GuildDirectoryEntry> entries;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = block.data() + 6 + i * GuildDirectoryEntry::kSize;
        ByteReader r(e, GuildDirectoryEntry::kSize);
        GuildDirectoryEntry d;
        d.guildId = r.U32();
        d.name = SocialFieldText(e + 4, 18);
        // Texts are taken through e, which does not move the reader, so it has to seek past each
        // of them: 4 + 18 = 22 here and 24 + 21 = 45 below.
        r.Seek(22);
        d.value = r.U16();
        d.secondName = SocialFieldText(e + 24, 21);
        r.Seek(45);
        d.level = r.U8();
        d.alliedGuildId = r.U32();
        // The raw record is kept beside the parsed fields, so bytes must have room for
        // GuildDirectoryEntry::kSize bytes.
        std::memcpy(d.bytes.data(), e, GuildDirectoryEntry::kSize);
        entries.push_back(std::move(d));
    }
    guild->SetGuildList(block[1], block[2], entries);
    return 0;
}

int Unflat_1C21(CPacketReader* reader) {
    return ApplyGuildWarList(reader, 0, GuildSizes::kGuildsA, GuildSizes::kGuildsAEntry,
                             GuildLink::kMaxGuildsA, "guild war list A");
}

int Unflat_1C22(CPacketReader* reader) {
    return ApplyGuildWarList(reader, 1, GuildSizes::kGuildsB, GuildSizes::kGuildsBEntry,
                             GuildLink::kMaxGuildsB, "guild war list B");
}

// The step is marked as answered first and the next one is sent last, both outside the link test,
// so that a missing guild link does not stall the map login.
int Unflat_D10B(CPacketReader* reader) {
    MarkSocialChainStepAnswered();
    size_t received = 0;
    std::vector<uint8_t> block = ReadSocialBlock(reader, GuildSizes::kAlliances, &received);
    if (GuildLink* guild = GuildTarget()) guild->SetMyWarList(block, received);
    SendSocialMapLoginStep();
    return 0;
}

int Unflat_1C01(CPacketReader* reader) {
    return ApplyGuildResult(reader, 1, 7542);
}

int Unflat_1C02(CPacketReader* reader) {
    return ApplyGuildResult(reader, 1, 7544);
}

int Unflat_1C08(CPacketReader* reader) {
    return ApplyGuildResult(reader, GuildSizes::kResultAndValue, 7516);
}

// On success byte 1 picks the line: 7551 when it is set, 7552 when it is 0.
int Unflat_1C10(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, 2);
    GuildLink* guild = GuildTarget();
    if (!guild) return 0;
    if (block[0] == 0) {
        guild->PrintText(block[1] != 0 ? 7551 : 7552);
        return 0;
    }
    guild->CloseFirstBox(kGuildAllianceBoxKind);
    // Code 28 is swapped for a different message number in each handler: 97 here, 99 in
    // Unflat_1C11 and 98 in Unflat_1C12. Other codes pass unchanged.
    guild->ShowResultMessage(block[0] == 28 ? 97 : block[0]);
    return 0;
}

int Unflat_1C11(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, 1);
    GuildLink* guild = GuildTarget();
    if (!guild) return 0;
    if (block[0] != 0) {
        guild->ShowResultMessage(block[0] == 28 ? 99 : block[0]);
        return 0;
    }
    guild->PrintAllianceLine(7525);
    guild->ClearAlliance();
    return 0;
}

int Unflat_1C12(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, GuildSizes::kResultAndValue);
    GuildLink* guild = GuildTarget();
    if (!guild) return 0;
    if (block[0] == 0) {
        guild->PrintText(7553);
        return 0;
    }
    guild->ShowResultMessage(block[0] == 28 ? 98 : block[0]);
    // The amount is read for result 72 only. It is printed in full but stored in units of 100000,
    // rounded down: 250000 becomes 2.
    if (block[0] == 72) {
        uint64_t amount = GuildAmountAt1(block);
        guild->PrintMoneyLine(60073, amount, 60074);
        guild->SetMyGuildValue(static_cast<uint32_t>(amount / 100000));
    }
    return 0;
}

// The test runs the other way round than in ApplyGuildResult: a value other than 0 prints the
// text, and 0 goes to ShowResultMessage.
int Unflat_1C13(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, 1);
    GuildLink* guild = GuildTarget();
    if (!guild) return 0;
    if (block[0] != 0)
        guild->PrintText(7554);
    else
        guild->ShowResultMessage(0);
    return 0;
}

int Unflat_1C14(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, GuildSizes::kResultAndValue);
    GuildLink* guild = GuildTarget();
    if (!guild) return 0;
    if (block[0] == 0) {
        guild->PrintText(7532);
        return 0;
    }
    guild->ShowResultMessage(block[0]);
    // Same steps as for result 72 in Unflat_1C12, with text 60076 in front of the amount.
    if (block[0] == 73) {
        uint64_t amount = GuildAmountAt1(block);
        guild->PrintMoneyLine(60076, amount, 60074);
        guild->SetMyGuildValue(static_cast<uint32_t>(amount / 100000));
    }
    return 0;
}
