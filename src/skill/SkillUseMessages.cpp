#include "skill/SkillUseMessages.h"

#include <vector>

#include "core/ByteReader.h"
#include "entity/CPlayer.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "skill/CSkillSlotManager.h"

namespace {
constexpr size_t kUseAnswerSize = 7;
}  // namespace

int Unflat_1602(CPacketReader* reader) {
    size_t received = 0;
    const std::vector<uint8_t> block = ReadSocialBlock(reader, kUseAnswerSize, &received);
    // A cut answer says nothing about the request; it stays pending until its time-out.
    if (received < kUseAnswerSize) return 0;
    ByteReader r(block.data(), block.size());
    const int32_t result = r.I32();
    const uint16_t skillId = r.U16();
    CPlayer* player = CPlayer::GetLocalPlayer();
    CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
    if (skills) skills->HandleUseResult(result, skillId);
    return 0;
}

int RegisterSkillUseMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1602, nullptr, nullptr, "Unflat_1602", Unflat_1602},
    };
    return RegisterMessageFunctions(kFunctions);
}
