/*
 * Applies the server's guild skill levels to the shared GuildDataManager and then has the skills
 * tab, if it exists, redraw its states from there. One reader replaces the whole set, the other
 * changes a single entry, and both go through SkillMsgStoreEntries(). RegisterGuildSkillMessages()
 * ties the two readers to their ids.
 */
#include "windows/guild/GuildSkillMessages.h"

#include <vector>

#include "core/ByteReader.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "windows/guild/CUIGuildSkill.h"
#include "windows/guild/GuildDataManager.h"

namespace {

constexpr size_t kSkillMsgEntrySize = 3;
constexpr size_t kSkillMsgEntryCount = 100;

void SkillMsgRefreshTab() {
    if (CUIGuildSkill* tab = CUIGuildSkill::Find()) tab->UpdateSkillStates();
}

// Entries past what arrived read as id 0, which the store refuses.
void SkillMsgStoreEntries(const std::vector<uint8_t>& block, size_t count) {
    GuildDataManager& guild = GuildDataManager::Instance();
    for (size_t i = 0; i < count; ++i) {
        // Entries are packed 3 bytes apart, a 16-bit id and then a level byte: entry 2 starts at
        // byte 6.
        ByteReader r(block.data() + i * kSkillMsgEntrySize, kSkillMsgEntrySize);
        const uint16_t id = r.U16();
        guild.SetSkillLevel(id, r.U8());
    }
}

}  // namespace

int Unflat_1611(CPacketReader* reader) {
    const std::vector<uint8_t> block = ReadSocialBlock(reader, kSkillMsgEntrySize * kSkillMsgEntryCount);
    // The list is complete, so old levels go first; a skill absent from it would otherwise keep
    // its level.
    GuildDataManager::Instance().ClearSkillLevels();
    SkillMsgStoreEntries(block, kSkillMsgEntryCount);
    SkillMsgRefreshTab();
    return 0;
}

int Unflat_1612(CPacketReader* reader) {
    size_t received = 0;
    const std::vector<uint8_t> block = ReadSocialBlock(reader, kSkillMsgEntrySize, &received);
    // A partial entry must not be stored: with two bytes the id is whole and the zero-filled level
    // would overwrite the real one.
    if (received < kSkillMsgEntrySize) return 0;
    SkillMsgStoreEntries(block, 1);
    SkillMsgRefreshTab();
    return 0;
}

int RegisterGuildSkillMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1611, nullptr, nullptr, "Unflat_1611", Unflat_1611},
        {0x1612, nullptr, nullptr, "Unflat_1612", Unflat_1612},
    };
    // The popups' answers and the guild warehouse window's page request.
    static const uint16_t kSent[] = {0x160B, 0x1D20};
    MarkSentMessages("guild skills and warehouse", kSent);
    return RegisterMessageFunctions(kFunctions);
}
