/*
 * Turns quest replies into calls on the QuestSystemManager singleton and writes two fixed-length
 * requests. Each reader pulls a block of its expected size, decodes the fields in wire order and
 * passes them on, keeping nothing between messages. Field order differs from message to message,
 * so the sequence of reads is the wire layout and cannot be rearranged. RegisterQuestMessages ties
 * the message codes to these functions.
 */
#include "windows/quest/QuestMessages.h"

#include <algorithm>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "item/GR_Item.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SharedWriters.h"
#include "net/messages/SocialMessageHooks.h"
#include "windows/quest/QuestSystemManager.h"
#include "windows/quest/QuestWorld.h"

namespace {

// The one completion error code that Unflat_1A09 passes on unchanged.
constexpr int32_t kMessageResultTooManyCompletions = 17;
// Stride of one ranking entry: 33 name bytes, 4 bytes of seconds and 4 bytes that are skipped.
constexpr size_t kMessageRankingEntry = 41;
constexpr size_t kMessageRankingName = 33;
constexpr size_t kMessageRankingMax = 10;

// The body's fixed block; a short body (logged once per message) leaves its tail zero.
bool ReadQuestBody(CPacketReader* reader, size_t size, const char* what, std::vector<uint8_t>* body) {
    *body = ReadFixedBlock(reader, size, "quest", what);
    // True guarantees at least one byte, which is what lets callers look at body[0] straight away.
    return !body->empty();
}

}  // namespace

// The length is a constant 4, so the payload must point to at least that many bytes.
int Flat_1A03(CPacketWriter* writer, const void* payload) {
    return WriteFixedPayload(writer, payload, static_cast<int>(QuestBodySizes::kAcceptRequest));
}

// Same contract as Flat_1A03, with 32 bytes behind the payload pointer.
int Flat_1A09(CPacketWriter* writer, const void* payload) {
    return WriteFixedPayload(writer, payload, static_cast<int>(QuestBodySizes::kCompleteRequest));
}

int Unflat_1A03(CPacketReader* reader) {
    std::vector<uint8_t> body;
    if (!ReadQuestBody(reader, QuestBodySizes::kAcceptReply, "Unflat_1A03", &body)) return 0;
    QuestSystemManager& manager = QuestSystemManager::Instance();
    // Only the first of the five bytes is used: zero means accepted, and another value goes to the
    // manager as the failure code.
    if (body[0] == 0)
        manager.OnAcceptResult();
    else
        manager.OnAcceptFailed(body[0]);
    return 0;
}

int Unflat_1A04(CPacketReader* reader) {
    std::vector<uint8_t> body;
    // The size check has to come first, since body[0] may be read only once the block is known to
    // be non-empty. A nonzero first byte drops the message.
    if (!ReadQuestBody(reader, QuestBodySizes::kSubQuestDone, "Unflat_1A04", &body) || body[0] != 0) return 0;
    ByteReader r(body.data(), body.size());
    // Steps over the byte tested above so that the quest id is read from offset 1.
    r.U8();
    const int32_t questId = r.I32();
    const uint8_t position = r.U8();
    QuestSystemManager::Instance().OnSubQuestDone(questId, position);
    return 0;
}

int Unflat_1A05(CPacketReader* reader) {
    std::vector<uint8_t> body;
    if (!ReadQuestBody(reader, QuestBodySizes::kGiveUpReply, "Unflat_1A05", &body)) return 0;
    ByteReader r(body.data(), body.size());
    // The quest id comes before the result here, the reverse of Unflat_1A09.
    const int32_t questId = r.I32();
    const uint8_t result = r.U8();
    QuestSystemManager& manager = QuestSystemManager::Instance();
    if (result == 0)
        manager.OnGiveUpResult(questId);
    else
        manager.OnGiveUpFailed();
    return 0;
}

int Unflat_1A06(CPacketReader* reader) {
    std::vector<uint8_t> body;
    if (!ReadQuestBody(reader, QuestBodySizes::kKillCount, "Unflat_1A06", &body)) return 0;
    // Fields fill the block exactly: 4 bytes of id, 1 of position, 2 of count, 7 in total.
    ByteReader r(body.data(), body.size());
    const int32_t questId = r.I32();
    const uint8_t position = r.U8();
    const uint16_t count = r.U16();
    QuestSystemManager::Instance().OnKillCount(questId, position, count);
    return 0;
}

int Unflat_1A09(CPacketReader* reader) {
    std::vector<uint8_t> body;
    if (!ReadQuestBody(reader, QuestBodySizes::kCompleteReply, "Unflat_1A09", &body)) return 0;
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const int32_t questId = r.I32();
    QuestSystemManager& manager = QuestSystemManager::Instance();
    // Failure codes are narrowed: 17 reaches the manager as 17, while a result such as 5 arrives
    // as 0.
    if (result == 0)
        manager.OnCompleteResult(questId);
    else
        manager.OnCompleteFailed(
            questId, result == kMessageResultTooManyCompletions ? kMessageResultTooManyCompletions : 0);
    return 0;
}

int Unflat_1A0A(CPacketReader* reader) {
    std::vector<uint8_t> body;
    if (!ReadQuestBody(reader, QuestBodySizes::kQuestTime, "Unflat_1A0A", &body)) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t questId = r.I32();
    // Read as signed, so a negative position keeps its sign when widened for the manager.
    const int16_t position = r.I16();
    const uint16_t seconds = r.U16();
    const bool timeOver = r.U8() != 0;
    QuestSystemManager::Instance().OnQuestTime(questId, position, seconds, timeOver);
    return 0;
}

int Unflat_1511(CPacketReader* reader) {
    std::vector<uint8_t> body;
    if (!ReadQuestBody(reader, QuestBodySizes::kQuestItem, "Unflat_1511", &body)) return 0;
    ByteReader r(body.data(), body.size());
    const GR_Item item = ReadItemRecordAt(r, 0);
    // Jumps to a fixed offset, whatever the item record reader consumed. The flag at 55 and the
    // count at 56 to 59 end the 60-byte block.
    r.Seek(55);
    const bool countGiven = r.U8() != 0;
    const uint32_t givenCount = r.U32();
    bool known = false;
    const int32_t type = static_cast<int32_t>(item.type);
    const std::string name = questworld::ItemName(type, &known);
    // An unknown type ends here, before the slot manager or the quest manager hears of the item.
    // The exception object is built without a throw, so the chat line still follows.
    if (!known) {
        HalixException(10, "Invalid Item", "no function info", "Network/NetGameFunction", 0);
        questworld::ChatLine("Invalid Item Type Received!");
        return 0;
    }
    // The item is handed over before CountItems is asked below, so that count is taken after the
    // receipt. Without a local slot manager only this step is skipped.
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->GetQuestItemResult(item);
    QuestSystemManager& manager = QuestSystemManager::Instance();
    // Held in 64 bits because the wire count is unsigned 32-bit and could exceed a signed int.
    int64_t count = givenCount;
    // Without a count from the message, the notice shows the number CountItems reports, and the
    // manager is told of the receipt.
    if (!countGiven) {
        count = questworld::CountItems(type);
        manager.OnQuestItemReceived();
    }
    manager.ShowNotice(questworld::Format("%s %s %lld%s %s", name.c_str(), questworld::Text(1100022).c_str(),
                                          static_cast<long long>(count), questworld::Text(1100003).c_str(),
                                          questworld::Text(1100023).c_str()));
    return 0;
}

int Unflat_181A(CPacketReader* reader) {
    std::vector<uint8_t> body;
    if (!ReadQuestBody(reader, QuestBodySizes::kRanking, "Unflat_181A", &body) || body[0] != 0) return 0;
    ByteReader r(body.data(), body.size());
    r.U8();
    const int32_t questId = r.I32();
    const int32_t kind = r.I32();
    const int32_t count = r.I32();
    // Read only to move past it: the header is 1 + 4 * 4 = 17 bytes, leaving 406 for entries, and
    // 406 / 41 gives 9 whole ones.
    r.I32();
    // Ten entries are announced; the body holds fewer whole ones.
    const size_t fit = r.Remaining() / kMessageRankingEntry;
    // The sign is tested before the cast, as a negative count would turn into a huge size_t. An
    // announced count of 10 becomes min(10, 10, 9) = 9.
    const size_t n = count < 0 ? 0 : std::min<size_t>({static_cast<size_t>(count), kMessageRankingMax, fit});
    std::vector<QuestSystemManager::RankingEntry> entries(n);
    for (QuestSystemManager::RankingEntry& entry : entries) {
        entry.name = r.FixedString(kMessageRankingName);
        entry.seconds = r.U32();
        // Skips the last 4 bytes of the entry so the next name starts on the 41-byte stride.
        r.Skip(kMessageRankingEntry - kMessageRankingName - 4);
    }
    QuestSystemManager::Instance().OnTimeAttackRanking(questId, kind, entries);
    return 0;
}

int Unflat_1819(CPacketReader* reader) {
    std::vector<uint8_t> body;
    if (!ReadQuestBody(reader, QuestBodySizes::kTimeAttackEvent, "Unflat_1819", &body)) return 0;
    // Uses the first 8 of the 12 bytes; the rest is left unread.
    ByteReader r(body.data(), body.size());
    const int32_t questId = r.I32();
    const int32_t kind = r.I32();
    QuestSystemManager::Instance().OnTimeAttackEvent(questId, kind);
    return 0;
}

int RegisterQuestMessages() {
    // Codes with null in the writer columns have only a reader in this table.
    static const MessageFunctions kFunctions[] = {
        {0x1A03, "Flat_1A03", Flat_1A03, "Unflat_1A03", Unflat_1A03},
        {0x1A04, nullptr, nullptr, "Unflat_1A04", Unflat_1A04},
        {0x1A05, nullptr, nullptr, "Unflat_1A05", Unflat_1A05},
        {0x1A06, nullptr, nullptr, "Unflat_1A06", Unflat_1A06},
        {0x1A09, "Flat_1A09", Flat_1A09, "Unflat_1A09", Unflat_1A09},
        {0x1A0A, nullptr, nullptr, "Unflat_1A0A", Unflat_1A0A},
        {0x1511, nullptr, nullptr, "Unflat_1511", Unflat_1511},
        {0x1819, nullptr, nullptr, "Unflat_1819", Unflat_1819},
        {0x181A, nullptr, nullptr, "Unflat_181A", Unflat_181A},
    };
    // This list is separate from the table above: 0x1A04, 0x1A05 and 0x181A are marked as sent
    // although their rows have no writer.
    static const uint16_t kSent[] = {0x1A03, 0x1A04, 0x1A05, 0x1A09, 0x181A};
    MarkSentMessages("quests", kSent);
    return RegisterMessageFunctions(kFunctions);
}
