/*
 * Decodes friend, block, search, PvP record and PK state messages and passes the results to two
 * interfaces, the player finder and the PvP state, obtained through the installed hooks. The
 * Unflat functions read a fixed-size block, look up the interface, test the leading result byte
 * where the message has one, then parse by byte offset. List handlers pass their count through
 * BoundSocialCount, with the bytes received, before parsing entries. Three handlers are also steps
 * of a chain: they mark the step answered first and call SendSocialMapLoginStep last, whatever the
 * result byte says.
 */
#include "net/messages/SocialMessages.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/ByteReader.h"
#include "core/CVariableManagerClass.h"
#include "core/DebugTrace.h"
#include "net/messages/SharedWriters.h"
#include "net/messages/SocialMessageHooks.h"

namespace {

using SocialSizes = SocialMessageSizes;

// Looked up again for every message, so no pointer is kept between calls. Null means the hook is
// unset or returned null itself, and callers then drop the message after reading its block.
PlayerFinderLink* SocialFinder() {
    const SocialMessageHooks& hooks = GetSocialMessageHooks();
    return hooks.playerFinder ? hooks.playerFinder() : nullptr;
}

PvPStateLink* SocialPvPState() {
    const SocialMessageHooks& hooks = GetSocialMessageHooks();
    return hooks.pvpState ? hooks.pvpState() : nullptr;
}

// Wire layout of 40 bytes: id at 0, class at 4, name at 8, level at 29, online flag at 31, two
// region words at 32 and 36. The entry pointer must have FriendEntry::kSize readable bytes behind
// it.
FriendEntry ParseSocialFriend(const uint8_t* entry) {
    ByteReader r(entry, FriendEntry::kSize);
    FriendEntry f;
    f.id = r.U32();
    f.classId = r.U32();
    f.name = SocialFieldText(entry + 8, 21);
    // The name was taken through the raw pointer, which leaves the reader at 8; its 21-byte field
    // ends at 8 + 21 = 29. Without the seek, the level would be read out of the name.
    r.Seek(29);
    f.level = r.U16();
    f.online = r.U8();
    f.region[0] = r.U32();
    f.region[1] = r.U32();
    return f;
}

// Wire layout of 66 bytes: id at 0, name at 4 (21 bytes), memo at 25 (41 bytes). Unflat_1006
// passes one such entry after the result byte, so its block is 1 + 66 = 67 bytes.
BlockEntry ParseSocialBlock(const uint8_t* entry) {
    BlockEntry b;
    b.id = ByteReader(entry, 4).U32();
    b.name = SocialFieldText(entry + 4, 21);
    b.memo = SocialFieldText(entry + 25, 41);
    return b;
}

// Result byte, count byte, then the entries: the count is bounded by the list's capacity.
std::vector<FriendEntry> ReadSocialFriendList(const std::vector<uint8_t>& block, size_t received) {
    // Entries start after the 2 header bytes and are 40 bytes apart, so the third one begins at 2
    // + 2 * 40 = 82. The full 3202-byte block has room for (3202 - 2) / 40 = 80 entries.
    int count = BoundSocialCount(block[1], PlayerFinderLink::kMaxFriends, received, 2, FriendEntry::kSize,
                                 "friend list");
    std::vector<FriendEntry> friends;
    for (int i = 0; i < count; ++i)
        friends.push_back(ParseSocialFriend(block.data() + 2 + i * FriendEntry::kSize));
    return friends;
}

// Shared by Unflat_1001 and the chain step Unflat_D10C. A non-zero result leaves the finder's
// current list alone, while a zero result with a count of 0 hands over an empty list.
int ApplySocialFriendList(CPacketReader* reader) {
    size_t received = 0;
    std::vector<uint8_t> block = ReadSocialBlock(reader, SocialSizes::kFriendList, &received);
    PlayerFinderLink* finder = SocialFinder();
    if (!finder) return 0;
    if (block[0] != 0)
        finder->PrintError(block[0]);
    else
        finder->SetFriendList(ReadSocialFriendList(block, received));
    return 0;
}

// Tests the result itself instead of using SocialResultOk, because a failure must also close the
// invite box after the error is printed.
int ApplySocialFriendAdded(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, SocialSizes::kFriendAdded);
    PlayerFinderLink* finder = SocialFinder();
    if (!finder) return 0;
    if (block[0] != 0) {
        finder->PrintError(block[0]);
        finder->CloseFriendInviteBox();
        return 0;
    }
    finder->AddFriend(ParseSocialFriend(block.data() + 1));
    return 0;
}

// Reads the u32 that follows the result byte, at offsets 1 to 4. The removal replies carry the
// entry's id there; the search reply carries the value passed on to SetSearchResults.
uint32_t SocialIdAfterResult(const std::vector<uint8_t>& block) {
    ByteReader r(block.data(), block.size());
    r.Skip(1);
    return r.U32();
}

// Result byte only; a non-zero result is printed by the finder.
bool SocialResultOk(PlayerFinderLink* finder, uint8_t result) {
    if (result == 0) return true;
    finder->PrintError(result);
    return false;
}

// The two option replies share the layout of result byte, then option byte. They differ just in
// the announce flag: Unflat_100A passes false and Unflat_100B passes true.
int ApplySocialOption(CPacketReader* reader, bool announce) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, SocialSizes::kOption);
    PlayerFinderLink* finder = SocialFinder();
    if (finder && SocialResultOk(finder, block[0])) finder->SetSearchOption(block[1], announce);
    return 0;
}

}  // namespace

// Leaves the writer untouched, so this request adds no body bytes.
int Flat_D10D(CPacketWriter*, const void*) {
    return 0;
}

// The 45 bytes are the 4-byte id plus the 41-byte memo field, the same memo width that
// ParseSocialBlock reads.
int Flat_1009(CPacketWriter* writer, const void* payload) {
    return WriteFixedPayload(writer, payload, SocialSizes::kBlockMemo);
}

int Flat_100C(CPacketWriter* writer, const void* payload) {
    return WriteFixedPayload(writer, payload, SocialSizes::kSearchRequest);
}

int Unflat_1001(CPacketReader* reader) {
    return ApplySocialFriendList(reader);
}

int Unflat_D10C(CPacketReader* reader) {
    MarkSocialChainStepAnswered();
    ApplySocialFriendList(reader);
    // Called even if the list carried an error or there is no finder, since ApplySocialFriendList
    // returns normally in those cases. An early return before this call would stop the chain here.
    SendSocialMapLoginStep();
    return 0;
}

int Unflat_1002(CPacketReader* reader) {
    return ApplySocialFriendAdded(reader);
}

int Unflat_1003(CPacketReader* reader) {
    return ApplySocialFriendAdded(reader);
}

// This message has no result byte: the id sits at 0 and the 21-byte name at 4, which makes up the
// 25 bytes read.
int Unflat_1004(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, SocialSizes::kFriendRequest);
    PlayerFinderLink* finder = SocialFinder();
    if (!finder) return 0;
    finder->ShowFriendInvite(ByteReader(block.data(), 4).U32(), SocialFieldText(block.data() + 4, 21));
    return 0;
}

int Unflat_1005(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, SocialSizes::kRemoved);
    PlayerFinderLink* finder = SocialFinder();
    if (finder && SocialResultOk(finder, block[0])) finder->RemoveFriend(SocialIdAfterResult(block));
    return 0;
}

int Unflat_1006(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, SocialSizes::kBlockAdded);
    PlayerFinderLink* finder = SocialFinder();
    if (finder && SocialResultOk(finder, block[0])) finder->AddBlock(ParseSocialBlock(block.data() + 1));
    return 0;
}

int Unflat_D10D(CPacketReader* reader) {
    MarkSocialChainStepAnswered();
    size_t received = 0;
    std::vector<uint8_t> block = ReadSocialBlock(reader, SocialSizes::kBlockList, &received);
    PlayerFinderLink* finder = SocialFinder();
    // A missing finder or an error skips the list but must not return, because the call that
    // continues the chain comes after this branch.
    if (finder && SocialResultOk(finder, block[0])) {
        int count = BoundSocialCount(block[1], PlayerFinderLink::kMaxBlocks, received, 2, BlockEntry::kSize,
                                     "block list");
        std::vector<BlockEntry> blocks;
        for (int i = 0; i < count; ++i)
            blocks.push_back(ParseSocialBlock(block.data() + 2 + i * BlockEntry::kSize));
        finder->SetBlockList(blocks);
    }
    SendSocialMapLoginStep();
    return 0;
}

int Unflat_D10F(CPacketReader* reader) {
    MarkSocialChainStepAnswered();
    // The single byte is read and dropped; its value does not affect whether the chain goes on.
    ReadSocialBlock(reader, 1);
    SendSocialMapLoginStep();
    return 0;
}

int Unflat_1008(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, SocialSizes::kRemoved);
    PlayerFinderLink* finder = SocialFinder();
    if (finder && SocialResultOk(finder, block[0])) finder->RemoveBlock(SocialIdAfterResult(block));
    return 0;
}

int Unflat_1009(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, 1);
    // The return value is ignored on purpose: an error gets printed, and success needs no further
    // change in the finder.
    if (PlayerFinderLink* finder = SocialFinder()) SocialResultOk(finder, block[0]);
    return 0;
}

int Unflat_100A(CPacketReader* reader) {
    return ApplySocialOption(reader, false);
}

int Unflat_100B(CPacketReader* reader) {
    return ApplySocialOption(reader, true);
}

int Unflat_100C(CPacketReader* reader) {
    size_t received = 0;
    std::vector<uint8_t> block = ReadSocialBlock(reader, SocialSizes::kSearchResults, &received);
    PlayerFinderLink* finder = SocialFinder();
    if (!finder || !SocialResultOk(finder, block[0])) return 0;
    uint32_t value = SocialIdAfterResult(block);
    // Header of 6 bytes: result at 0, value at 1, count at 5. Entries follow in steps of 37, so
    // the third starts at 6 + 2 * 37 = 80. They are copied as raw bytes, not parsed here.
    int count = BoundSocialCount(block[5], PlayerFinderLink::kMaxSearchResults, received, 6,
                                 SocialSizes::kSearchEntry, "search results");
    std::vector<SearchResultEntry> results(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        std::memcpy(results[i].data(), block.data() + 6 + i * SocialSizes::kSearchEntry,
                    SocialSizes::kSearchEntry);
    finder->SetSearchResults(value, results);
    return 0;
}

int Unflat_1A01(CPacketReader* reader) {
    size_t received = 0;
    std::vector<uint8_t> block = ReadSocialBlock(reader, SocialSizes::kPvPRecords, &received);
    PvPStateLink* pvp = SocialPvPState();
    if (!pvp) return 0;
    if (block[0] == 0) {
        ByteReader r(block.data(), block.size());
        // Byte 0 is the result and byte 1 the flag given to ReplaceRecords, so the 32-bit count
        // starts at 2 and the records at 6.
        r.Seek(2);
        uint32_t raw = r.U32();
        // A raw count above 0x7FFFFFFF does not fit an int, so it is passed as -1 and left to
        // BoundSocialCount. The bounded count must be zero or more, as it becomes a vector size
        // below.
        int count = BoundSocialCount(raw > 0x7FFFFFFFu ? -1 : static_cast<int>(raw),
                                     PvPStateLink::kMaxRecords, received, 6, PvPRecord::kSize, "pvp records");
        std::vector<PvPRecord> records(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            std::memcpy(records[i].bytes.data(), block.data() + 6 + i * PvPRecord::kSize, PvPRecord::kSize);
        pvp->ReplaceRecords(block[1] != 0, records);
    }
    // Outside the result test, so the windows are refreshed after an error too, with the records
    // unchanged.
    pvp->RefreshWindows();
    return 0;
}

int Unflat_1A02(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadSocialBlock(reader, SocialSizes::kPkState);
    PvPStateLink* pvp = SocialPvPState();
    if (!pvp) return 0;
    ByteReader r(block.data(), block.size());
    uint32_t points = r.U32();
    uint8_t state = r.U8();
    uint32_t bodySeconds = r.U32();
    // The message's seconds become the mode timer just in state 3; otherwise the current timer is
    // read and handed back unchanged. With 120 seconds in the message, state 3 sets both times to
    // 120, while state 1 keeps the timer and passes 120 to SetPkStateTime alone.
    uint32_t seconds = state == 3 ? bodySeconds : pvp->GetModeTimerSeconds();
    pvp->SetPkState(points, state, seconds);
    pvp->SetPkStateTime(bodySeconds);
    const CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    // The trace line is built just while this variable is above zero; a missing variable manager
    // counts as off.
    if (variables && variables->GetFloat("KwibPrint") > 0.0f) {
        char line[96];
        std::snprintf(line, sizeof line, "pkpoint:%d,   pkstate:%d,   pkstatesecond:%d",
                      static_cast<int>(points), static_cast<int>(state), static_cast<int>(bodySeconds));
        DebugPrintLine(line);
    }
    return 0;
}
