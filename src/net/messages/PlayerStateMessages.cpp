/*
 * Decodes player-state messages and passes their values on, for the most part to the
 * PlayerStateLink that the social hooks supply. A reader takes its block off the connection first,
 * stops if it came back empty, picks fields at fixed offsets and then calls the link if there is
 * one. Because the block is taken before the link is looked up, a message is consumed even when
 * nobody receives it. Display texts, the echo reply and the critical notice go through CDisposer.
 * The readers return 0 on every path.
 */
#include "net/messages/PlayerStateMessages.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/ClientLog.h"
#include "core/FormatText.h"
#include "net/CDisposer.h"
#include "net/messages/SocialMessageHooks.h"

namespace {

using StateSizes = PlayerStateMessageSizes;
constexpr int32_t kStateChatKind = 12;

// The hook may be missing or may itself return null; both come out as null, so callers test one
// pointer.
PlayerStateLink* PlayerStateTarget() {
    const SocialMessageHooks& hooks = GetSocialMessageHooks();
    return hooks.playerState ? hooks.playerState() : nullptr;
}

// The readers take an empty result as a failed read, and otherwise index into the block without
// checking its size again. A size constant must therefore cover the highest offset its reader
// uses.
std::vector<uint8_t> StateBlock(CPacketReader* reader, size_t size, const char* what) {
    return ReadFixedBlock(reader, size, "player state", what);
}

// Without a disposer the text is empty, so a line is still built, just without its wording.
std::string PlayerStateText(int id) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer ? disposer->Text(id) : std::string();
}

// The hook's hour takes precedence over the system's local time. If the local conversion fails the
// hour is 0.
int PlayerStateLocalHour() {
    const SocialMessageHooks& hooks = GetSocialMessageHooks();
    if (hooks.localHour) return hooks.localHour();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    return local.tm_hour;
}

}  // namespace

int Unflat_CharOptionBroadCast(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, StateSizes::kCharOption, "0x1A17");
    if (block.empty()) return 0;
    ByteReader r(block.data(), block.size());
    uint32_t serial = r.U32();
    uint32_t option = r.U32();
    PlayerStateLink* state = PlayerStateTarget();
    if (state && state->SetCharOptions(serial, option)) return 0;
    // Reached both when there is no link and when the link does not know the serial.
    SendBugReport(1818, "[CharOptionBroadCast]",
                  FormatText("CharOptionBroadCast Player Not Found! -> %d", static_cast<int>(serial)));
    return 0;
}

int Unflat_1310(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, StateSizes::kPvPEvent, "0x1310");
    if (block.empty()) return 0;
    ByteReader r(block.data(), block.size());
    // Seek takes an offset from the start of the block: the player is at 4 and the kind at 16.
    r.Seek(4);
    uint32_t player = r.U32();
    r.Seek(16);
    uint32_t kind = r.U32();
    PlayerStateLink* state = PlayerStateTarget();
    // Kinds above 1 are dropped. The raw block goes along for the fields not decoded here; it
    // belongs to this function, so the pointer is valid just during the call.
    if (state && kind <= 1) state->OnPvPEvent(player, kind, block.data(), StateSizes::kPvPEvent);
    return 0;
}

int Unflat_1820(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, StateSizes::kEntityStates, "0x1820");
    if (block.empty()) return 0;
    ByteReader r(block.data(), block.size());
    uint32_t type = r.U32();
    uint32_t id = r.U32();
    // The two states are single bytes at 12 and 13; bytes 8 to 11 are passed over.
    if (PlayerStateLink* state = PlayerStateTarget()) state->SetEntityStates(type, id, block[12], block[13]);
    return 0;
}

int Unflat_1311(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, StateSizes::kKillPoints, "0x1311");
    if (block.empty()) return 0;
    ByteReader r(block.data(), block.size());
    // The message carries c and d before a and b, while SetKillPoints takes them in letter order.
    // These reads must stay in this order.
    uint32_t kept = r.U32();
    uint32_t c = r.U32();
    uint32_t d = r.U32();
    uint32_t a = r.U32();
    uint32_t b = r.U32();
    if (PlayerStateLink* state = PlayerStateTarget()) state->SetKillPoints(kept, a, b, c, d);
    return 0;
}

int Unflat_1312(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, StateSizes::kKillRanking, "0x1312");
    if (block.empty()) return 0;
    std::array<KillRankingSlot, 3> slots{};
    ByteReader r(block.data(), block.size());
    // Slots are filled by position in the message, not by rank: a first entry with rank 3 goes to
    // slots[0]. All four fields (13 bytes) are read before the check, so a rejected entry does not
    // shift the next one.
    for (KillRankingSlot& slot : slots) {
        KillRankingSlot entry;
        entry.rank = r.U8();
        entry.playerId = r.U32();
        entry.valueA = r.I32();
        entry.valueB = r.I32();
        // Only a plausible entry fills its slot; the rest stay empty.
        if (entry.playerId > 0 && entry.rank >= 1 && entry.rank <= 3 && entry.valueA > 0 && entry.valueB > 0)
            slot = entry;
    }
    if (PlayerStateLink* state = PlayerStateTarget()) state->SetKillRanking(slots);
    return 0;
}

int Unflat_1313(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, StateSizes::kRankNotice, "0x1313");
    if (block.empty()) return 0;
    ByteReader r(block.data(), block.size());
    uint32_t ranked = r.U32();
    uint32_t named = r.U32();
    if (PlayerStateLink* state = PlayerStateTarget()) state->ShowRankNotice(ranked, named);
    return 0;
}

int Unflat_1824(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, 1, "0x1824");
    if (block.empty()) return 0;
    if (PlayerStateLink* state = PlayerStateTarget()) state->OnWaterTempleAnswer(block[0]);
    return 0;
}

int Unflat_1828(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, StateSizes::kEcho, "0x1828");
    if (block.empty()) return 0;
    uint32_t value = ByteReader(block.data(), 4).U32();
    // Sends the received value back unchanged under the same protocol number.
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(0x1828, &value);
    return 0;
}

int Unflat_1826(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, StateSizes::kServerTime, "0x1826");
    if (block.empty()) return 0;
    if (PlayerStateLink* state = PlayerStateTarget()) state->SetServerTime(ByteReader(block.data(), 4).U32());
    return 0;
}

int Unflat_1A1B(CPacketReader* reader) {
    // The byte is taken off the connection and dropped.
    ReadSocialBlock(reader, 1);
    return 0;
}

int Unflat_1B16(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, StateSizes::kTimedPenalty, "0x1B16");
    if (block.empty()) return 0;
    PlayerStateLink* state = PlayerStateTarget();
    if (!state) return 0;
    // Byte 0 is the result, bytes 1 to 4 the minutes, and the name starts at 5.
    uint32_t minutes = ByteReader(block.data() + 1, 4).U32();
    std::string name = SocialFieldText(block.data() + 5, StateSizes::kGmName);
    // A nonzero result prints a line and applies nothing. A name longer than 28 characters is left
    // out of it, leaving the text alone.
    if (block[0] != 0) {
        state->PrintChat(kStateChatKind, (name.size() <= 28 ? name : std::string()) + PlayerStateText(2341));
        return 0;
    }
    // The message may concern another player. Then it becomes a chat line with the name and the
    // minutes, and the local penalty stays as it is; the penalty is set just when the name matches
    // the local player.
    if (name != state->LocalPlayerName()) {
        state->PrintChat(kStateChatKind,
                         FormatText("%s%s %d %s", name.c_str(), PlayerStateText(2338).c_str(),
                                    static_cast<int>(minutes), PlayerStateText(2339).c_str()));
        return 0;
    }
    state->SetTimedPenalty(minutes);
    return 0;
}

int Unflat_1B17(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, StateSizes::kPenaltyFlag, "0x1B17");
    if (block.empty()) return 0;
    PlayerStateLink* state = PlayerStateTarget();
    if (!state) return 0;
    // Nonzero means the penalty is being lifted, the reverse of the flag passed to SetPenaltyFlag:
    // byte 1 equal to 0 ends in SetPenaltyFlag(true).
    bool lift = block[1] != 0;
    std::string name = SocialFieldText(block.data() + 2, StateSizes::kGmName);
    if (block[0] != 0) {
        state->PrintChat(kStateChatKind, (name.size() <= 28 ? name : std::string()) + PlayerStateText(1066));
        return 0;
    }
    // As in Unflat_1B16, another player's name gives a chat line and leaves the local flag alone.
    if (name != state->LocalPlayerName()) {
        state->PrintChat(kStateChatKind,
                         lift ? FormatText("%s  %s", name.c_str(), PlayerStateText(1065).c_str())
                              : FormatText("%s%s", name.c_str(), PlayerStateText(1063).c_str()));
        return 0;
    }
    state->SetPenaltyFlag(!lift);
    return 0;
}

int Unflat_1B18(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, StateSizes::kPenaltyNotice, "0x1B18");
    if (block.empty()) return 0;
    PlayerStateLink* state = PlayerStateTarget();
    if (!state) return 0;
    ByteReader r(block.data(), block.size());
    // Bytes 0 to 2 are separate switches and the two durations follow at 3 and 7. Both are read
    // whatever the switches say, since their places are fixed.
    r.Seek(3);
    uint32_t muteMinutes = r.U32();
    uint32_t penaltyMinutes = r.U32();
    // The switches are independent, so one message can start all three. It carries no name check:
    // what is set applies at once.
    if (block[0]) state->StartMute(muteMinutes);
    if (block[1]) state->SetTimedPenalty(penaltyMinutes);
    if (block[2]) state->SetPenaltyFlag(true);
    return 0;
}

int Unflat_1B19(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, StateSizes::kCharacterInfo, "0x1B19");
    if (block.empty()) return 0;
    PlayerStateLink* state = PlayerStateTarget();
    // A nonzero first byte means there is nothing to show, and the rest of the block is not
    // decoded.
    if (!state || block[0] != 0) return 0;
    ByteReader r(block.data(), block.size());
    GmCharacterInfo info;
    r.Seek(1);
    info.valueA = r.I32();
    info.valueB = r.I32();
    info.x = r.F32();
    info.y = r.F32();
    info.z = r.F32();
    // Seeks from the block's start before each read, so these fields do not depend on one
    // another's order and the bytes between them are skipped.
    auto i16At = [&](size_t at) {
        r.Seek(at);
        return r.I16();
    };
    info.at21 = i16At(21);
    info.at35 = i16At(35);
    info.at39 = i16At(39);
    info.at41 = i16At(41);
    info.at43 = i16At(43);
    info.at63 = i16At(63);
    info.at65 = i16At(65);
    info.guildName = SocialFieldText(block.data() + 73, 16);
    r.Seek(89);
    for (uint64_t& money : info.money) {
        // Each amount arrives as two 32-bit halves, low half first: low 1 and high 1 give
        // 4294967297. The halves are held in 64 bits because shifting a 32-bit value by 32 is
        // undefined.
        uint64_t low = r.U32();
        uint64_t high = r.U32();
        money = low | (high << 32);
    }
    // These two follow straight after the amounts, so the length of info.money decides where they
    // are read.
    info.guildRank = r.I16();
    info.guildGrade = r.I16();
    info.name = SocialFieldText(block.data() + 125, 21);
    // Resumes right after the name, which takes 21 bytes from 125. The reads below then run
    // without gaps: 146, 150, 154, 155 and 159.
    r.Seek(146);
    info.at146 = r.I32();
    info.seconds = r.I32();
    info.at154 = r.U8();
    info.at155 = r.I32();
    info.at159 = r.I32();
    state->ShowCharacterInfo(info);
    return 0;
}

int Unflat_1B25(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, StateSizes::kDemerit, "0x1B25");
    if (block.empty()) return 0;
    PlayerStateLink* state = PlayerStateTarget();
    // The points follow the result byte and are shown just when that byte is 0.
    if (state && block[0] == 0) state->ShowDemeritPoints(ByteReader(block.data() + 1, 4).U32());
    return 0;
}

int Unflat_0201(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, 1, "0x0201");
    if (block.empty()) return 0;
    uint8_t code = block[0];
    PlayerStateLink* state = PlayerStateTarget();
    if (!state || code == 0) return 0;
    // Codes 1 to 6 have their own texts, 500001 to 500006, and higher codes share 500007. The
    // number is printed too, so code 9 shows the shared text with "(9)". Code 0 has already
    // returned without a box.
    int textId = code <= 6 ? 500000 + code : 500007;
    state->ShowNoticeBox(FormatText("%s (%d)", PlayerStateText(textId).c_str(), code), code);
    return 0;
}

int Unflat_0202(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, StateSizes::kPlayTime, "0x0202");
    if (block.empty()) return 0;
    PlayerStateLink* state = PlayerStateTarget();
    if (!state) return 0;
    std::string keyword = SocialFieldText(block.data(), 16);
    int32_t value = ByteReader(block.data() + 16, 4).I32();
    bool quiet = block[20] != 0;
    // Stays empty when no case below fits, for instance the first keyword with a value of 8;
    // nothing is printed then.
    std::string line;
    // The keyword is compared with a text from the client's own table, so both sides must use the
    // same wording. With a value of 1 to 7 the line also gives the hours left today: at hour 21 it
    // shows 3.
    if (keyword == PlayerStateText(500016)) {
        if (value >= 1 && value <= 7)
            line = FormatText("%s %d%s %d%s", PlayerStateText(500008).c_str(), value,
                              PlayerStateText(500019).c_str(), 24 - PlayerStateLocalHour(),
                              PlayerStateText(500020).c_str());
        else if (value == 0)
            line = PlayerStateText(500018);
    } else if (keyword == PlayerStateText(500017) || value > 0) {
        // Any other keyword with a positive value lands here as well. The division drops the
        // remainder, so 150 is shown as 2.
        line = FormatText("%s %d%s", PlayerStateText(500014).c_str(), value / 60,
                          PlayerStateText(500015).c_str());
    }
    // A quiet message raises the flag and discards the line built above; a normal one clears the
    // flag before printing.
    if (quiet) {
        state->SetPlayTimeNoticeFlag(true);
        return 0;
    }
    state->SetPlayTimeNoticeFlag(false);
    if (!line.empty()) state->PrintChat(kStateChatKind, line);
    return 0;
}

int Unflat_0501(CPacketReader* reader) {
    const std::vector<uint8_t> block = StateBlock(reader, StateSizes::kCritical, "0x0501");
    if (block.empty()) return 0;
    ByteReader r(block.data(), block.size());
    int32_t detail = r.I32();
    uint32_t reason = r.U32();
    // Goes to the disposer and not to the link, so the notice appears even when no player-state
    // hook is installed.
    if (CDisposer* disposer = CDisposer::GetInstance()) {
        disposer->ShowCriticalNotice(detail, reason);
        disposer->m_bServerNotice = 1;
    }
    return 0;
}
