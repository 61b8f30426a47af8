/*
 * Reads two server answers and registers their readers in the message catalogue. Each reader takes
 * a fixed-size block, drops it when fewer bytes arrive, and hands the fields to the local player's
 * objects. The skill answer goes on to CSkillSlotManager::HandleUseResult, which settles the
 * request; the item answer updates the stack or removes the item. Neither changes anything when
 * the object it needs can't be found.
 */
#include "skill/SkillUseMessages.h"

#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemBase.h"
#include "item/HalixItemSlotManager.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CTextTable.h"

namespace {
constexpr size_t kUseAnswerSize = 7;
constexpr size_t kSkillItemUsedSize = 11;
constexpr int32_t kSkillItemUsedUpText = 3306;
constexpr int kSkillItemChatKind = 12;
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

int Unflat_1406(CPacketReader* reader) {
    size_t received = 0;
    const std::vector<uint8_t> block = ReadSocialBlock(reader, kSkillItemUsedSize, &received);
    if (received < kSkillItemUsedSize) return 0;
    ByteReader r(block.data(), block.size());
    // The first six bytes are skipped unread; 6, plus 4 for the id and 1 for the uses, makes the
    // 11 bytes demanded above.
    r.Seek(6);
    const uint32_t itemId = r.U32();
    const uint8_t usesLeft = r.U8();
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    HalixItem* item = items ? items->FindItemByID(itemId) : nullptr;
    if (!item) return 0;
    if (usesLeft != 0) {
        item->SetAttribute(kItemAttrStack, usesLeft);
        return 0;
    }
    // Built before DeleteSlotItem, so the name is read while the item is still in its slot.
    const std::string line = item->GetItemName() + GameText(kSkillItemUsedUpText);
    Services().Chat().AddSystemMessage(line.c_str(), kSkillItemChatKind);
    items->DeleteSlotItem(item, __LINE__, __FILE__, "Use Skill Item Result");
    return 0;
}

int RegisterSkillUseMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1406, nullptr, nullptr, "Unflat_1406", Unflat_1406},
        {0x1602, nullptr, nullptr, "Unflat_1602", Unflat_1602},
    };
    // 0x1602 stands in both tables because the request and its answer share that id.
    static const uint16_t kSent[] = {0x1308, 0x1602, 0x1609, 0x160A};
    MarkSentMessages("skill use", kSent);
    return RegisterMessageFunctions(kFunctions);
}
