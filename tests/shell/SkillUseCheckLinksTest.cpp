// The running client's skill use checks ask the party and the guild data through the links the client
// manager installs.
#include <gtest/gtest.h>

#include "shell/SkillUseCheckLinks.h"
#include "skill/SkillUseCheckHooks.h"
#include "windows/chat/CPartyData.h"
#include "windows/guild/GuildDataManager.h"

namespace {

// Installs the links, changes the party and guild singletons, and checks that the hooks report
// each change, including the return to 0 after Clear, so they must ask afresh on every call.
TEST(SkillUseCheckLinks, PartyKeysAndGuildPointsComeFromThePartyAndGuildData) {
    InstallSkillUseCheckLinks();
    const SkillUseCheckHooks& hooks = GetSkillUseCheckHooks();
    ASSERT_TRUE(hooks.isPartyMemberKey.IsSet());
    ASSERT_TRUE(hooks.guildSkillPoints.IsSet());

    CPartyData::Instance().SetParty({{HalixID2(0x30000, 5), "Ally"}}, -1, false);
    EXPECT_TRUE(hooks.isPartyMemberKey(HalixID2(0x30000, 5)));
    EXPECT_FALSE(hooks.isPartyMemberKey(HalixID2(0x40000, 5))) << "the whole key, not only the serial";
    GuildDataManager::Instance().SetGuildSkillPoints(1234);
    EXPECT_EQ(hooks.guildSkillPoints(), 1234);
    GuildDataManager::Instance().OnGuildRateSet(7);
    EXPECT_EQ(hooks.guildLevel(), 7);

    CPartyData::Instance().Clear();
    GuildDataManager::Instance().Clear();
    EXPECT_EQ(hooks.guildSkillPoints(), 0);
    EXPECT_EQ(hooks.guildLevel(), 0);
    // The hooks are shared by the whole process, so they are emptied again; the const reference
    // above sees the same object.
    GetSkillUseCheckHooks() = SkillUseCheckHooks{};
}

}  // namespace
