#include "shell/SkillUseCheckLinks.h"

#include "skill/AttackHitHooks.h"
#include "skill/SkillUseCheckHooks.h"
#include "windows/chat/CPartyData.h"
#include "windows/guild/GuildDataManager.h"

// The fence question waits for the circle fences; the special state, busy time wait
// for the entity data that carries them (see the wiring list).
void InstallSkillUseCheckLinks() {
    SkillUseCheckHooks& hooks = GetSkillUseCheckHooks();
    hooks.isPartyMemberKey = [](const HalixID2& key) { return CPartyData::Instance().HasMemberKey(key); };
    hooks.guildSkillPoints = [] { return GuildDataManager::Instance().GetGuildSkillPoints(); };
    hooks.guildLevel = [] { return static_cast<int>(GuildDataManager::Instance().GetGuildRate()); };
    GetAttackHitHooks().partyMemberKeys = [] {
        const CPartyData& party = CPartyData::Instance();
        std::vector<HalixID2> keys;
        for (size_t i = 0; i < party.GetMemberCount(); ++i) keys.push_back(party.GetMemberKeyAt(i));
        return keys;
    };
}
