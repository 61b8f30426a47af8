#include "shell/SkillUseCheckLinks.h"

#include "skill/SkillUseCheckHooks.h"
#include "windows/chat/CPartyData.h"
#include "windows/guild/GuildDataManager.h"

// The fence question waits for the circle fences; the special state, busy time and actor marker wait
// for the entity data that carries them (see the wiring list).
void InstallSkillUseCheckLinks() {
    SkillUseCheckHooks& hooks = GetSkillUseCheckHooks();
    hooks.isPartyMemberKey = [](const HalixID2& key) { return CPartyData::Instance().HasMemberKey(key); };
    hooks.guildSkillPoints = [] { return GuildDataManager::Instance().GetGuildSkillPoints(); };
}
