/*
 * Carries the skill learning messages between packets and the local player's skill manager. The
 * writers copy a caller's raw payload into the packet, and the readers cut a fixed block into
 * fields and pass them to the manager or to the skill window's hooks. No state is kept here: the
 * flag that holds back a second request lives in the manager and is cleared when the 0x1601 reply
 * reaches it. RegisterSkillLearnMessages has to run before the catalogue can find these functions.
 */
#include "skill/SkillLearnMessages.h"

#include <vector>

#include "core/ByteReader.h"
#include "entity/CPlayer.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SharedWriters.h"
#include "net/messages/SocialMessageHooks.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillWindowHooks.h"

namespace {

constexpr int kLearnMsgLearnBodySize = 2;
// 4 bytes of result, 2 of skill id, 1 of level, 1 of enabled and 2 of points.
constexpr size_t kLearnMsgLearnAnswerSize = 10;
constexpr size_t kLearnMsgGuildAnswerSize = 12;
constexpr size_t kLearnMsgBonusAnswerSize = 9;
// The answer to the guild skill reset the guild skill window asks for (box 48).
constexpr uint32_t kLearnMsgGuildSkillsReset = 1;
constexpr int kLearnMsgGuildSkillBodySize = 13;
constexpr uint16_t kLearnMsgTextSkillA = 0x9007;
constexpr uint16_t kLearnMsgTextSkillB = 0x900A;
constexpr size_t kLearnMsgTextALimit = 160;
constexpr size_t kLearnMsgTextBLimit = 30;
constexpr size_t kLearnMsgTextBodyBase = 12;

CSkillSlotManager* LearnMsgLocalSkills() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetSkillSlotManager() : nullptr;
}

// The block of a reply; a cut body (logged once) leaves its tail zero.
std::vector<uint8_t> LearnMsgWholeBlock(CPacketReader* reader, size_t size, const char* what) {
    return ReadFixedBlock(reader, size, "skill learn", what);
}

}  // namespace

int Flat_1601(CPacketWriter* writer, const void* payload) {
    return WriteFixedPayload(writer, payload, kLearnMsgLearnBodySize);
}

// The payload comes without a size, so its own skill id decides how many bytes are read from it.
// The caller must supply 13 bytes, or 12 plus the text: 0x9007 with a length field of 20 makes 32
// bytes.
int Flat_160B(CPacketWriter* writer, const void* payload) {
    if (!writer || !payload) return 1;
    const auto* bytes = static_cast<const uint8_t*>(payload);
    const uint16_t skillId = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    if (skillId != kLearnMsgTextSkillA && skillId != kLearnMsgTextSkillB)
        return WriteFixedPayload(writer, payload, kLearnMsgGuildSkillBodySize);
    // A text after the 12 bytes, as long as the field at byte 3 says and no longer than the skill allows.
    const size_t length = static_cast<size_t>(bytes[3] | bytes[4] << 8);
    // Checked before the copy, because the 16-bit field could claim up to 65535 bytes. A text of
    // exactly the limit still passes.
    if (length > (skillId == kLearnMsgTextSkillA ? kLearnMsgTextALimit : kLearnMsgTextBLimit)) return 1;
    return WriteFixedPayload(writer, payload, static_cast<int>(kLearnMsgTextBodyBase + length));
}

int Unflat_1601(CPacketReader* reader) {
    const std::vector<uint8_t> block = LearnMsgWholeBlock(reader, kLearnMsgLearnAnswerSize, "0x1601");
    if (block.empty()) return 0;
    ByteReader r(block.data(), block.size());
    const int32_t result = r.I32();
    const uint16_t skillId = r.U16();
    const uint8_t level = r.U8();
    const uint8_t enabled = r.U8();
    const int16_t points = r.I16();
    // A failed result is passed on too, since HandleLearnResult must clear the pending flag before
    // another request can go out.
    if (CSkillSlotManager* skills = LearnMsgLocalSkills())
        skills->HandleLearnResult(result, skillId, level, enabled, points);
    return 0;
}

int Unflat_160C(CPacketReader* reader) {
    const std::vector<uint8_t> block = LearnMsgWholeBlock(reader, kLearnMsgGuildAnswerSize, "0x160C");
    if (block.empty()) return 0;
    ByteReader r(block.data(), block.size());
    const uint32_t result = r.U32();
    const uint32_t flag = r.U32();
    const int32_t points = r.I32();
    if (result != 0) return 0;
    // Only this flag value takes the skills away; the points and the window below are updated for
    // any flag. The removal comes first, so the refreshed window no longer finds those skills.
    if (flag == kLearnMsgGuildSkillsReset)
        if (CSkillSlotManager* skills = LearnMsgLocalSkills()) skills->RemoveGuildSkills();
    SkillWindowHooks& hooks = GetSkillWindowHooks();
    if (hooks.setGuildSkillPoints) hooks.setGuildSkillPoints(points);
    if (hooks.refreshGuildSkills) hooks.refreshGuildSkills();
    return 0;
}

int Unflat_1615(CPacketReader* reader) {
    // An item reply: a short body is applied with its missing tail as zero.
    const std::vector<uint8_t> block =
        ReadFixedBlock(reader, kLearnMsgBonusAnswerSize, "skill learn", "0x1615");
    ByteReader r(block.data(), block.size());
    const uint8_t result = r.U8();
    const uint8_t bonus = r.U8();
    // Moves past bytes 2 to 4, so that the skill id is read from byte 5.
    r.Skip(3);
    const uint32_t skillId = r.U32();
    if (result != 0) return 0;
    CSkillSlotManager* skills = LearnMsgLocalSkills();
    if (LearnedSkill* skill = skills ? skills->FindSkill(skillId) : nullptr) {
        // The bonus replaces the old one and is not added to it. A skill the player has not
        // learned is left out without a message.
        skill->m_BonusLevel = bonus;
        skill->m_Value = 0;
    }
    return 0;
}

int RegisterSkillLearnMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1601, "Flat_1601", Flat_1601, "Unflat_1601", Unflat_1601},
        {0x160B, "Flat_160B", Flat_160B, nullptr, nullptr},
        {0x160C, nullptr, nullptr, "Unflat_160C", Unflat_160C},
        {0x1615, nullptr, nullptr, "Unflat_1615", Unflat_1615},
    };
    // The reader for 0x160B is registered by RegisterSkillRecordMessages, which is why its row
    // above has none.
    static const uint16_t kSent[] = {0x1601, 0x160B};
    MarkSentMessages("skill learning", kSent);
    return RegisterMessageFunctions(kFunctions);
}
