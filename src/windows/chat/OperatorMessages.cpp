/*
 * Turns the server's operator messages into chat lines and keeps the server clock as an offset.
 * Each Unflat_ reader takes a body of fixed size through ReadOperatorBody, decodes it at fixed
 * offsets, prints through OperatorLine or hands the result to another service, and returns 0. In
 * many bodies byte 0 is a result where zero means success. RegisterOperatorMessages ties the
 * readers to their message ids. The only state kept between messages is the pair of clock atomics,
 * written by Unflat_1B12 and ResetServerTime.
 */
#include "windows/chat/OperatorMessages.h"

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBoxMgr.h"
#include "windows/chat/CChatWindows.h"
#include "windows/guild/GuildDataManager.h"
#include "world/SceneGraphClass.h"

namespace {

using OperatorSizes = OperatorMessageSizes;

constexpr int kOperatorFeedbackKind = 12;
constexpr int kOperatorSwitchKind = 6;
constexpr int kOperatorNoticeKind = 16;
constexpr int kOperatorTargetKind = 9;
constexpr int32_t kOperatorNoticeBoxWindow = 253;
constexpr int32_t kOperatorNoticeBoxKind = 9;

// Seconds to add to the host clock. It is 0 until a server clock arrives, so GetServerTimeNow then
// gives plain host time and only HasServerTime tells the two cases apart.
std::atomic<int64_t> g_OperatorServerTimeOffset{0};
std::atomic<bool> g_OperatorHasServerTime{false};

void OperatorLine(int kind, const std::string& text) {
    // Before the chat windows exist the line goes to whichever chat service the hub holds, so it
    // is not lost here.
    if (CChatWindows* chat = CChatWindows::GetInstance())
        chat->AddSystemMessage(text.c_str(), kind);
    else
        Services().Chat().AddSystemMessage(text.c_str(), kind);
}

// A line formatted into the readers' 1024-byte buffer (so cut at 1023 characters).
void OperatorLineF(int kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Text from the server belongs in the arguments and never in `format`, where a % inside a name
// would be read as a conversion.
void OperatorLineF(int kind, const char* format, ...) {
    char line[OperatorSizes::kLineLimit + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    OperatorLine(kind, line);
}

const char* OperatorText(int32_t id) {
    return GameText(id);
}

// The fixed body; what the server did not send (logged once per message) reads as zeros.
bool ReadOperatorBody(CPacketReader* reader, size_t size, std::vector<uint8_t>* block, const char* what) {
    *block = ReadFixedBlock(reader, size, "operator messages", what);
    // The readers index the block at fixed offsets without further tests, so they have to stop
    // when this is false.
    return block->size() >= size;
}

std::string OperatorField(const std::vector<uint8_t>& block, size_t at, size_t width) {
    // There is no range check here: `at + width` must lie inside the block, which the callers
    // ensure by checking the body size first.
    return SocialFieldText(block.data() + at, width);
}

// Results 28 to 33 of the guild-war replies carry a text of their own; others print nothing.
void PrintOperatorWarResult(int result) {
    // Indexed by result - 28, so the six entries and the range test below must change together.
    // Result 31, for example, prints text 2130.
    static constexpr int32_t kTexts[] = {7608, 70386, 70387, 2130, 70101, 7660};
    if (result >= 28 && result <= 33)
        OperatorLineF(kOperatorFeedbackKind, "(%d)(%s)", result, OperatorText(kTexts[result - 28]));
}

struct OperatorEntityReport {
    uint32_t type = 0, id = 0;
    float x = 0, y = 0, z = 0;
    int16_t level = 0;
};

bool ReadOperatorEntityHead(ByteReader& r, OperatorEntityReport* report) {
    // Byte 0 is the result. Type and id follow at 1 and 5, the position at 9, 13 and 17, and the
    // level at 21, so the head ends at byte 23, where both callers go on.
    r.Seek(1);
    report->type = r.U32();
    report->id = r.U32();
    report->x = r.F32();
    report->y = r.F32();
    report->z = r.F32();
    report->level = r.I16();
    // The report is already filled when this fails, so callers must look at the return value
    // before printing it.
    if (std::isfinite(report->x) && std::isfinite(report->y) && std::isfinite(report->z)) return r.Ok();
    ClientLogOnce("operator.entity.nonfinite",
                  "operator messages: an entity report with a non-finite position; dropped");
    return false;
}

void PrintOperatorEntityHead(const OperatorEntityReport& report) {
    OperatorLineF(kOperatorFeedbackKind, "ID  type:%u,  id:%u", report.type, report.id);
    OperatorLineF(kOperatorFeedbackKind, "pos x:%f, y:%f, z:%f", report.x, report.y, report.z);
    OperatorLineF(kOperatorFeedbackKind, "level : %d", report.level);
}

void PrintOperatorPoints(ByteReader& r) {
    // The body holds each maximum before its current value, and the printed line swaps them.
    // Separate declarations fix the order of the reads; as function arguments they could run in
    // any order.
    const int32_t maxHp = r.I32(), hp = r.I32(), maxMp = r.I32(), mp = r.I32();
    OperatorLineF(kOperatorFeedbackKind, "hp:%d maxhp:%d, mp:%d maxmp:%d", hp, maxHp, mp, maxMp);
}

// The prefix of an operator notice by its kind.
std::string OperatorNoticePrefix(uint8_t kind) {
    // Kinds 0 to 6 map to consecutive texts, so kind 4 gives 1905227. Kind 7 and those above 9
    // fall through to the general prefix, which shows the number.
    if (kind <= 6) return OperatorText(1905223 + kind);
    if (kind == 8) return OperatorText(1905230);
    if (kind == 9) return "_CONSIGN : (";
    char prefix[OperatorSizes::kLineLimit + 1];
    std::snprintf(prefix, sizeof prefix, "(%s:%d) : (", OperatorText(1905231), kind);
    return prefix;
}

bool ValidOperatorClock(int year, int month, int day, int hour, int minute, int second) {
    // Second 60 is let through for a leap second, while hour 24 is refused.
    return year >= 1970 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 &&
           minute <= 59 && second <= 60 && hour >= 0 && minute >= 0 && second >= 0;
}

void PrintOperatorDeadline(const char* label, uint32_t seconds) {
    // The count is unsigned, so a value such as 4000000000 stays positive where time_t has 64
    // bits.
    const time_t when = static_cast<time_t>(static_cast<uint64_t>(seconds));
    struct tm local {};
    if (localtime_r(&when, &local))
        OperatorLineF(kOperatorFeedbackKind, "%s [%d-%d-%d %d:%d:%d]", label, local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    else
        OperatorLineF(kOperatorFeedbackKind, "%s [%d-%d-%d %d:%d:%d]", label, 0, 0, 0, -1, -1, -1);
}

}  // namespace

int64_t GetServerTimeOffset() {
    return g_OperatorServerTimeOffset.load();
}

bool HasServerTime() {
    return g_OperatorHasServerTime.load();
}

int64_t GetServerTimeNow() {
    return static_cast<int64_t>(std::time(nullptr)) + GetServerTimeOffset();
}

void ResetServerTime() {
    g_OperatorServerTimeOffset = 0;
    g_OperatorHasServerTime = false;
}

int Unflat_00FF(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadOperatorBody(reader, OperatorSizes::kErrorCode, &block, "0x00FF")) return 0;
    // Large enough for any code: 13 characters of label, at most 11 for a negative 32-bit number
    // and the terminator make 25.
    char description[48];
    std::snprintf(description, sizeof description, "error code : %d", ByteReader(block.data(), 4).I32());
    HalixException(10, description, "no function info", "Network/NetGameFunction", 0);
    return 0;
}

int Unflat_1B05(CPacketReader* reader) {
    std::vector<uint8_t> block;
    // A non-zero result prints nothing. After the shared head comes a 16-byte text at 23, then the
    // four point values from 39 and the 8-byte money at 55.
    if (!ReadOperatorBody(reader, OperatorSizes::kEntityReport, &block, "0x1B05") || block[0] != 0) return 0;
    ByteReader r(block.data(), block.size());
    OperatorEntityReport report;
    if (!ReadOperatorEntityHead(r, &report)) return 0;
    PrintOperatorEntityHead(report);
    OperatorLine(kOperatorFeedbackKind, OperatorField(block, 23, 16));
    r.Seek(39);
    PrintOperatorPoints(r);
    OperatorLineF(kOperatorFeedbackKind, "money : %llu", static_cast<unsigned long long>(r.U64()));
    return 0;
}

int Unflat_1B20(CPacketReader* reader) {
    std::vector<uint8_t> block;
    // Like 0x1B05 but without the text and the money, so the points follow the head directly at
    // byte 23.
    if (!ReadOperatorBody(reader, OperatorSizes::kShortEntityReport, &block, "0x1B20") || block[0] != 0)
        return 0;
    ByteReader r(block.data(), block.size());
    OperatorEntityReport report;
    if (!ReadOperatorEntityHead(r, &report)) return 0;
    PrintOperatorEntityHead(report);
    r.Seek(23);
    PrintOperatorPoints(r);
    return 0;
}

int Unflat_1B06(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadOperatorBody(reader, OperatorSizes::kServerReport, &block, "0x1B06") || block[0] != 0) return 0;
    ByteReader r(block.data() + 1, block.size() - 1);
    // Six 32-bit values fill bytes 1 to 24, and the order of these declarations is their order in
    // the body.
    const int32_t value = r.I32(), maxClients = r.I32(), shopClients = r.I32();
    const int32_t monsters = r.I32(), items = r.I32(), boxes = r.I32();
    OperatorLineF(kOperatorFeedbackKind, "%s : %d", OperatorText(522), value);
    OperatorLineF(kOperatorFeedbackKind, "max client : %d", maxClients);
    OperatorLineF(kOperatorFeedbackKind, "shop client : %d", shopClients);
    OperatorLineF(kOperatorFeedbackKind, "Monster: %d,  Item: %d,  MagicBox: %d", monsters, items, boxes);
    return 0;
}

int Unflat_1B10(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadOperatorBody(reader, OperatorSizes::kOperatorNotice, &block, "0x1B10")) return 0;
    const CPlayer* local = CPlayer::GetLocalPlayer();
    // Only a local player of grade 11 or higher sees the notice; at grade 10 or with no player it
    // is dropped.
    if (!local || local->GetGrade() <= 10) return 0;
    const uint8_t kind = block[0];
    // The kind is at byte 0, a 21-byte field at 1 and a 16-byte field at 22, each joined to the
    // fixed texts around it.
    const std::string line = OperatorNoticePrefix(kind) + OperatorField(block, 1, 21) +
                             OperatorText(1905232) + OperatorField(block, 22, 16) + OperatorText(1905233);
    OperatorLine(kOperatorNoticeKind, line);
    // Kinds 2 to 5 also open a message box with the same line, if the box manager exists.
    if (kind >= 2 && kind <= 5)
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
            boxes->ShowMessageBox(kOperatorNoticeBoxWindow, kOperatorNoticeBoxKind, HalixID2(), 0, 0, 0, 0,
                                  line.c_str(), true, false, 0.0f);
    return 0;
}

// The server's clock is kept as an offset from the host's; the host clock is left alone.
int Unflat_1B12(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadOperatorBody(reader, OperatorSizes::kServerClock, &block, "0x1B12")) return 0;
    // A non-zero result prints its text and leaves any earlier clock in force.
    if (block[0] != 0) {
        OperatorLine(kOperatorSwitchKind, OperatorText(110056));
        return 0;
    }
    ByteReader r(block.data() + 1, block.size() - 1);
    // The year takes two bytes and the other parts one each, seven in all. They are read in this
    // order, so the declarations must not be rearranged.
    const int year = r.I16(), month = r.U8(), day = r.U8(), hour = r.U8(), minute = r.U8(), second = r.U8();
    // An impossible date sets no clock, but the operator still sees the date the server sent.
    time_t server = static_cast<time_t>(-1);
    if (ValidOperatorClock(year, month, day, hour, minute, second)) {
        struct tm local {};
        // mktime wants years since 1900 and months from 0: March 2024 becomes 124 and 2. The date
        // is taken in the host's time zone, and -1 for tm_isdst lets mktime decide on daylight
        // saving.
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        server = mktime(&local);
    }
    // mktime also reports failure as -1, so one test covers a refused date and a failed
    // conversion.
    if (server != static_cast<time_t>(-1)) {
        // A server time 100 seconds ahead of the host stores +100. The offset is written before
        // the flag, so a thread that sees the flag set by this message also finds its offset.
        g_OperatorServerTimeOffset = static_cast<int64_t>(server) - static_cast<int64_t>(std::time(nullptr));
        g_OperatorHasServerTime = true;
    } else {
        ClientLog("operator messages: 0x1B12 with the date %d-%d-%d %d:%d:%d; no clock set", year, month, day,
                  hour, minute, second);
    }
    char line[OperatorSizes::kLineLimit + 1];
    std::snprintf(line, sizeof line, "%d-%d-%d %d:%d:%d", year, month, day, hour, minute, second);
    OperatorLine(kOperatorSwitchKind, std::string(line) + OperatorText(110055));
    return 0;
}

int Unflat_1B13(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadOperatorBody(reader, OperatorSizes::kAuthorityValues, &block, "0x1B13")) return 0;
    // Read before the result test because the failure line shows the name too. It fills bytes 1 to
    // 29, and the four values start at 30.
    const std::string name = OperatorField(block, 1, 29);
    if (block[0] != 0) {
        OperatorLineF(kOperatorFeedbackKind, "%s %s", name.c_str(), OperatorText(2342));
        return 0;
    }
    ByteReader r(block.data() + 30, 16);
    const int32_t v1 = r.I32(), v2 = r.I32(), v3 = r.I32(), v4 = r.I32();
    OperatorLineF(kOperatorFeedbackKind, "%s %s; %s%d; %s%d; %s%d, %s%d", OperatorText(1905248), name.c_str(),
                  OperatorText(1905249), v1, OperatorText(1905250), v2, OperatorText(1905251), v3,
                  OperatorText(1905252), v4);
    return 0;
}

int Unflat_1B14(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadOperatorBody(reader, OperatorSizes::kGuildAuthority, &block, "0x1B14")) return 0;
    if (block[0] != 0) {
        const auto& guild = GetSocialMessageHooks().guild;
        // A failure is shown by the guild link and not as an operator line. With no hook
        // installed, or a hook that returns null, nothing is shown.
        if (GuildLink* link = guild ? guild() : nullptr) link->ShowResultMessage(block[0]);
        return 0;
    }
    ByteReader r(block.data() + 30, 8);
    const int32_t number = r.I32(), grade = r.I32();
    OperatorLineF(kOperatorFeedbackKind, "Guild Authority: %s %s %d %s(%d)", OperatorText(1905253),
                  OperatorField(block, 1, 29).c_str(), number,
                  GuildDataManager::GetGuildGradeName(grade).c_str(), grade);
    return 0;
}

int Unflat_1B15(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadOperatorBody(reader, OperatorSizes::kGuildAuthorityReset, &block, "0x1B15")) return 0;
    const std::string name = OperatorField(block, 1, 29);
    // Both outcomes name the same field; success adds the name of grade 5, which is fixed here and
    // not read from the body.
    if (block[0] != 0)
        OperatorLineF(kOperatorFeedbackKind, "%s %s", name.c_str(), OperatorText(2344));
    else
        OperatorLineF(kOperatorFeedbackKind, "%s %s %s", name.c_str(), OperatorText(1905254),
                      GuildDataManager::GetGuildGradeName(5).c_str());
    return 0;
}

// Serves five ids, 0x1B1A to 0x1B1E, so a short body of any of them is reported under 0x1B1A. Zero
// prints nothing and any other result prints its number.
int Unflat_1B1A(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadOperatorBody(reader, 1, &block, "0x1B1A")) return 0;
    if (block[0] != 0) OperatorLineF(kOperatorFeedbackKind, "%d", block[0]);
    return 0;
}

int Unflat_1B21(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadOperatorBody(reader, OperatorSizes::kNamedValues, &block, "0x1B21") || block[0] != 0) return 0;
    // The 21-byte text ends at byte 21, and the three values fill bytes 22 to 33.
    ByteReader r(block.data() + 22, 12);
    const int32_t v1 = r.I32(), v2 = r.I32(), v3 = r.I32();
    OperatorLineF(kOperatorFeedbackKind, "%s %s %s %d %d %s %d", OperatorText(1905255),
                  OperatorField(block, 1, 21).c_str(), OperatorText(1905256), v1, v2, OperatorText(1905257),
                  v3);
    return 0;
}

int Unflat_1B23(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadOperatorBody(reader, OperatorSizes::kDemerit, &block, "0x1B23") || block[0] != 0) return 0;
    const CPlayer* local = CPlayer::GetLocalPlayer();
    const SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!local || !graph) return 0;
    // The name shown is that of the player targeted when the message arrives, since only a number
    // is read from the body. With no target, or one that is not a player, nothing is printed.
    const auto* target = dynamic_cast<const CPlayer*>(graph->FindPlayerById(local->GetSceneTarget().m_ID));
    if (!target) return 0;
    OperatorLineF(kOperatorTargetKind, "%s%s %d%s", target->GetName().c_str(), OperatorText(1201),
                  ByteReader(block.data() + 1, 4).I32(), OperatorText(1900062));
    return 0;
}

int Unflat_1B26(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadOperatorBody(reader, OperatorSizes::kWarRanking, &block, "0x1B26")) return 0;
    const int result = block[0];
    if (result != 0) {
        PrintOperatorWarResult(result);
        return 0;
    }
    // The count is a signed 16-bit value at bytes 2 and 3; byte 1 is not used.
    const int count = ByteReader(block.data() + 2, 2).I16();
    if (count == 0) OperatorLineF(kOperatorFeedbackKind, "(%d)(%s)", result, OperatorText(7608));
    // Capped at the number of records the body has room for, so a larger count cannot run past the
    // block. A negative count skips the loop.
    const int shown = count > OperatorSizes::kWarRankingRecords ? OperatorSizes::kWarRankingRecords : count;
    for (int i = 0; i < shown; ++i) {
        // Records start at byte 4. Within each, an 18-byte text is at 0, a 21-byte text at 18 and
        // a 16-bit number at 39.
        const size_t at = 4 + static_cast<size_t>(i) * OperatorSizes::kWarRankingRecord;
        OperatorLineF(kOperatorFeedbackKind, "(%s)(%s)(%d) ", OperatorField(block, at, 18).c_str(),
                      OperatorField(block, at + 18, 21).c_str(), ByteReader(block.data() + at + 39, 2).I16());
    }
    return 0;
}

int Unflat_1B27(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadOperatorBody(reader, OperatorSizes::kWarTopThree, &block, "0x1B27")) return 0;
    const int result = block[0];
    if (result != 0) {
        PrintOperatorWarResult(result);
        return 0;
    }
    bool anyRanked = false;
    for (int i = 0; i < 3; ++i) {
        // Records start at byte 2, each with the rank at 0, an 18-byte text at 1 and a 32-bit
        // number at 19.
        const size_t at = 2 + static_cast<size_t>(i) * OperatorSizes::kWarTopThreeRecord;
        const int rank = block[at];
        // Rank 0 is an unused place. Any other rank holds back the closing 7608 line, though only
        // ranks 1 to 3 are printed.
        if (rank != 0) anyRanked = true;
        if (rank >= 1 && rank <= 3)
            OperatorLineF(kOperatorFeedbackKind, "(%d)(%s)(%d)", rank,
                          OperatorField(block, at + 1, 18).c_str(),
                          ByteReader(block.data() + at + 19, 4).I32());
    }
    if (!anyRanked) OperatorLineF(kOperatorFeedbackKind, "(%d)(%s)", result, OperatorText(7608));
    return 0;
}

int Unflat_1B28(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadOperatorBody(reader, OperatorSizes::kWarValues, &block, "0x1B28")) return 0;
    if (block[0] != 0) {
        PrintOperatorWarResult(block[0]);
        return 0;
    }
    // The four values fill bytes 23 to 38; the bytes between the result and them are not used
    // here.
    ByteReader r(block.data() + 23, 16);
    const int32_t v1 = r.I32(), v2 = r.I32(), v3 = r.I32(), v4 = r.I32();
    OperatorLineF(kOperatorFeedbackKind, "(%d)(%d)(%d)(%d)", v1, v2, v3, v4);
    return 0;
}

int Unflat_1B29(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadOperatorBody(reader, OperatorSizes::kWarSetting, &block, "0x1B29")) return 0;
    if (block[0] != 0) {
        PrintOperatorWarResult(block[0]);
        return 0;
    }
    const uint8_t type = block[13];
    // Types 1 to 5 print as A to E, so 3 gives C; anything else prints a question mark.
    const char letter = type >= 1 && type <= 5 ? static_cast<char>('A' + type - 1) : '?';
    OperatorLineF(kOperatorFeedbackKind, "Guildwar Setting type : %c", letter);
    // The three deadlines fill bytes 1 to 12, just before the type at 13. Each is read in a
    // statement of its own, which keeps them matched to their labels.
    ByteReader r(block.data() + 1, 12);
    PrintOperatorDeadline("Application_End", r.U32());
    PrintOperatorDeadline("Wait_End", r.U32());
    PrintOperatorDeadline("War_End", r.U32());
    return 0;
}

int Unflat_1B2A(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadOperatorBody(reader, 1, &block, "0x1B2A")) return 0;
    static constexpr int32_t kTexts[] = {4322, 1102, 4323, 4324, 4325, 4326};
    const int code = block[0];
    // Codes 0x22 to 0x27 index the table from 0, so 0x24 prints text 4323. Other codes print
    // nothing.
    if (code >= 0x22 && code <= 0x27) OperatorLine(kOperatorFeedbackKind, OperatorText(kTexts[code - 0x22]));
    return 0;
}

int Unflat_1B2B(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (ReadOperatorBody(reader, 2, &block, "0x1B2B"))
        OperatorLine(kOperatorSwitchKind, block[1] ? "GMGuildWarEqual : on" : "GMGuildWarEqual : off");
    return 0;
}

int Unflat_1B2C(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (ReadOperatorBody(reader, 2, &block, "0x1B2C"))
        OperatorLine(kOperatorSwitchKind, block[1] ? "GMGuildWarBlock : on" : "GMGuildWarBlock : off");
    return 0;
}

int Unflat_1B2D(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadOperatorBody(reader, OperatorSizes::kEventLevel, &block, "0x1B2D")) return 0;
    if (block[0] != 0) {
        // A failure code goes to the chat windows' own notice printer, so without them it is not
        // shown.
        if (CChatWindows* chat = CChatWindows::GetInstance()) chat->PrintServerNotice(block[0]);
        return 0;
    }
    ByteReader r(block.data() + 1, 8);
    const int32_t v1 = r.I32(), v2 = r.I32();
    // Starts out empty, so that without a text table the line printed below is empty and not stray
    // memory.
    char line[CTextTable::kFormatBufferSize] = "";
    if (g_pTextTable) g_pTextTable->FormatText(1500299, line, sizeof line, "%d, %d", v1, v2);
    OperatorLine(kOperatorFeedbackKind, line);
    return 0;
}

int Unflat_1B2E(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (ReadOperatorBody(reader, 1, &block, "0x1B2E"))
        OperatorLine(kOperatorFeedbackKind,
                     block[0] == 0 ? "Party Remove: Success\n" : "Party Remove: Failed\n");
    return 0;
}

int Unflat_1B2F(CPacketReader* reader) {
    std::vector<uint8_t> block;
    // Only success has a line; a short body or another result stays silent.
    if (ReadOperatorBody(reader, 1, &block, "0x1B2F") && block[0] == 0)
        OperatorLine(kOperatorSwitchKind, OperatorText(110109));
    return 0;
}

int RegisterOperatorMessages() {
// #read turns the reader's name into a string, so the name stored in the table follows the
// function when it is renamed.
#define ZERAV_OPERATOR_READ(id, read)     \
    MessageFunctions {                    \
        id, nullptr, nullptr, #read, read \
    }
    // Static, so the entries outlive this call. One reader may stand under several ids, as
    // Unflat_1B1A does.
    static const MessageFunctions kFunctions[] = {
        ZERAV_OPERATOR_READ(0x00FF, Unflat_00FF), ZERAV_OPERATOR_READ(0x1B05, Unflat_1B05),
        ZERAV_OPERATOR_READ(0x1B06, Unflat_1B06), ZERAV_OPERATOR_READ(0x1B10, Unflat_1B10),
        ZERAV_OPERATOR_READ(0x1B12, Unflat_1B12), ZERAV_OPERATOR_READ(0x1B13, Unflat_1B13),
        ZERAV_OPERATOR_READ(0x1B14, Unflat_1B14), ZERAV_OPERATOR_READ(0x1B15, Unflat_1B15),
        ZERAV_OPERATOR_READ(0x1B1A, Unflat_1B1A), ZERAV_OPERATOR_READ(0x1B1B, Unflat_1B1A),
        ZERAV_OPERATOR_READ(0x1B1C, Unflat_1B1A), ZERAV_OPERATOR_READ(0x1B1D, Unflat_1B1A),
        ZERAV_OPERATOR_READ(0x1B1E, Unflat_1B1A), ZERAV_OPERATOR_READ(0x1B20, Unflat_1B20),
        ZERAV_OPERATOR_READ(0x1B21, Unflat_1B21), ZERAV_OPERATOR_READ(0x1B23, Unflat_1B23),
        ZERAV_OPERATOR_READ(0x1B26, Unflat_1B26), ZERAV_OPERATOR_READ(0x1B27, Unflat_1B27),
        ZERAV_OPERATOR_READ(0x1B28, Unflat_1B28), ZERAV_OPERATOR_READ(0x1B29, Unflat_1B29),
        ZERAV_OPERATOR_READ(0x1B2A, Unflat_1B2A), ZERAV_OPERATOR_READ(0x1B2B, Unflat_1B2B),
        ZERAV_OPERATOR_READ(0x1B2C, Unflat_1B2C), ZERAV_OPERATOR_READ(0x1B2D, Unflat_1B2D),
        ZERAV_OPERATOR_READ(0x1B2E, Unflat_1B2E), ZERAV_OPERATOR_READ(0x1B2F, Unflat_1B2F),
    };
#undef ZERAV_OPERATOR_READ
    // The staff commands' and the penalty window's requests.
    static const uint16_t kSent[] = {0x1B01, 0x1B03, 0x1B04, 0x1B06, 0x1B07, 0x1B08, 0x1B09, 0x1B0A, 0x1B0B,
                                     0x1B0C, 0x1B0D, 0x1B0E, 0x1B0F, 0x1B12, 0x1B13, 0x1B14, 0x1B15, 0x1B16,
                                     0x1B17, 0x1B19, 0x1B1A, 0x1B1B, 0x1B1C, 0x1B1D, 0x1B1E, 0x1B20, 0x1B21,
                                     0x1B22, 0x1B23, 0x1B24, 0x1B26, 0x1B27, 0x1B28, 0x1B29, 0x1B2A, 0x1B2B,
                                     0x1B2C, 0x1B2D, 0x1B2E, 0x1B2F, 0x1F09, 0x1F1B, 0x1F1C};
    // An id can be both a request and a reply: 0x1B12 is in both tables, while 0x1B01 is only sent
    // and 0x1B05 only read.
    MarkSentMessages("staff commands", kSent);
    return RegisterMessageFunctions(kFunctions);
}
