// One guild store: the guild notices write it, the players in view follow it, and the production
// wiring's relation, name and master questions answer from it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "entity/CPlayer.h"
#include "entity/EntityAppearance.h"
#include "entity/NetEntityPursuitHooks.h"
#include "fixtures/ChatMessageBuilders.h"
#include "item/ItemTooltipHooks.h"
#include "item/ItemUseLinks.h"
#include "shell/GuildWiring.h"
#include "windows/ChatTestWorld.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CharacterWindowLinks.h"

namespace {

using chattest::Tx;

class GuildStore : public chattest::ChatWorld {
protected:
    void SetUp() override {
        ChatWorld::SetUp();
        // Registers the texts compared below under the strings Tx builds. Ranks 1 and 10 have a
        // text, so a rank clamped into range would show up as a name instead of nothing.
        for (int32_t id : {7544, 7588, 7584, 7580, 7701, 7703, 7710}) AddText(id, Tx(id));
    }

    // All players stand on one spot and differ by serial. Id and name are set on the entity
    // directly, without passing through the guild store.
    testsupport::FlatWorldEntity* AddPlayer(uint32_t serial, uint32_t guild, const std::string& guildName) {
        testsupport::FlatWorldEntity* player = world.Add(kHeroType, serial, D3DXVECTOR3(1100, 50, 1000));
        player->SetGuildId(guild);
        player->SetGuildName(guildName);
        return player;
    }
};

TEST_F(GuildStore, AGuildNameReachesItsPlayersAndAGoneGuildLeavesThem) {
    auto* member = AddPlayer(9, 500, "");
    // The serial equals the guild id, which makes this player the founder.
    auto* founder = AddPlayer(500, 500, "old");
    auto* stranger = AddPlayer(11, 600, "Owls");
    GuildDataManager& guilds = GuildDataManager::Instance();

    Deliver(0x1F0F, fixtures::GuildNameBody(500, "Wolves"));
    EXPECT_EQ(member->GetGuildName(), "Wolves");
    EXPECT_EQ(founder->GetGuildName(), "Wolves");
    EXPECT_EQ(stranger->GetGuildName(), "Owls");
    EXPECT_TRUE(main.lines.empty()) << "another guild's name is not announced";

    // A name that fills its whole field has no end within it: nobody takes it.
    Deliver(0x1F0F, fixtures::GuildNameBody(500, std::string(18, 'x')));
    EXPECT_EQ(member->GetGuildName(), "Wolves");

    // The guild at war with another: its record goes, and so does every mention of it.
    Deliver(0x1F1F, fixtures::GuildRelationBody(600, 0, 500, 0));
    // Guild 600 now has a record that lists 500 as an opponent. The ASSERT guards the later
    // dereference of the same lookup.
    ASSERT_NE(guilds.FindGuild(600), nullptr);
    // The length is given because the bytes hold zeros: a string built from the bare literal would
    // end after two bytes. Little-endian f4 01 00 00 is 0x1f4, or 500.
    Deliver(0x1F10, std::string("\xf4\x01\0\0", 4));  // 500
    EXPECT_EQ(member->GetGuildName(), "");
    EXPECT_EQ(member->GetGuildId(), 9u) << "a guildless player carries its own id";
    // The founder falls back to its own serial too, but that serial is 500, so the number looks
    // unchanged.
    EXPECT_EQ(founder->GetGuildId(), 500u);
    EXPECT_EQ(stranger->GetGuildId(), 600u);
    EXPECT_EQ(guilds.FindGuild(500), nullptr);
    EXPECT_TRUE(guilds.FindGuild(600)->opponents.empty());
    EXPECT_TRUE(main.lines.empty());
}

TEST_F(GuildStore, TheLocalPlayersGuildGoneIsToldByWhoFoundedIt) {
    struct Case {
        uint32_t guild;
        int32_t text;
    };
    // A guild id is its founder's serial: kHeroId is a guild the hero founded, 500 is somebody
    // else's.
    for (const Case& c : {Case{kHeroId, 7544}, Case{500, 7588}}) {
        SCOPED_TRACE(c.guild);
        hero.SetGuild(static_cast<int32_t>(c.guild), "Lions");
        GuildDataManager::Instance().SetGuildNameText("Lions");
        Deliver(0x1F10, fixtures::GuildRelationBody(c.guild, 0, 0, 0).substr(0, 4));
        ASSERT_FALSE(main.lines.empty());
        // Lines are not cleared between rounds, so the newest is read; as the two texts differ,
        // the first round's line cannot pass for the second's.
        EXPECT_EQ(main.lines.back().text, Tx(c.text));
        EXPECT_EQ(hero.GetGuildId(), static_cast<int32_t>(kHeroId));
        EXPECT_EQ(hero.GetGuildName(), "");
        EXPECT_FALSE(GuildDataManager::Instance().HasGuild());
    }
}

TEST_F(GuildStore, TheProductionWiringAsksTheStore) {
    InstallGuildWiring();
    Deliver(0x1F0F, fixtures::GuildNameBody(kHeroId, "Lions"));
    Deliver(0x1F24, fixtures::GuildRelationBody(kHeroId, 88, 0, 0).substr(0, 8));  // alliance 77-88
    Deliver(0x1F1F, fixtures::GuildRelationBody(90, 95, kHeroId, 88));              // 90 at war with 77
    Deliver(0x1F24, fixtures::GuildRelationBody(90, 95, 0, 0).substr(0, 8));       // 95 is 90's partner
    Deliver(0x1F1F, fixtures::GuildRelationBody(88, kHeroId, 120, 0));             // the ally at war with 120

    struct Case {
        uint32_t guild;
        bool mine, alliance, hostile;
    };
    const NetEntityPursuitHooks& pursuit = GetNetEntityPursuitHooks();
    const EntityAppearanceServices& appearance = GetEntityAppearanceServices();
    uint32_t serial = 200;
    // 90 is hostile itself, 95 as 90's partner and 120 because the ally fights it. 130 appears in
    // no message, so each question about it is answered no.
    for (const Case& c : {Case{kHeroId, true, false, false}, Case{88, false, true, false},
                          Case{90, false, false, true}, Case{95, false, false, true}, Case{120, false, false, true},
                          Case{130, false, false, false}}) {
        SCOPED_TRACE(c.guild);
        const auto* other = AddPlayer(serial++, c.guild, "G");
        EXPECT_EQ(pursuit.isMyGuild(other), c.mine);
        EXPECT_EQ(pursuit.isAllianceGuild(other), c.alliance);
        // This hook is true for a guild at war with the hero's side and false for the ally 88,
        // hence the comparison with hostile.
        EXPECT_EQ(pursuit.isAlliedWithMyGuild(other), c.hostile);
        EXPECT_EQ(appearance.isAlliedWithMyGuild(c.guild), c.hostile);
    }

    const ItemTooltipHooks& tooltip = GetItemTooltipHooks();
    CharacterWindowLinks& character = GetCharacterWindowLinks();
    // The text id is 7700 plus the rank, so rank 3 reads 7703; 0 and 11 are out of range.
    EXPECT_EQ(tooltip.guildRankName(3), Tx(7703));
    for (int32_t rank : {0, 11}) EXPECT_EQ(character.guildRankName(rank), "");
    // Grades count downwards from 7585: grade 1 reads 7584 and grade 5 reads 7580. 0 and 6 are out
    // of range and give an empty name.
    for (const auto& [grade, text] : std::vector<std::pair<int32_t, std::string>>{
             {1, Tx(7584)}, {5, Tx(7580)}, {0, ""}, {6, ""}}) {
        hero.SetGuildGrade(grade);
        EXPECT_EQ(character.guildGradeName(), text) << grade;
    }

    const ItemUseLinks& use = GetItemUseLinks();
    EXPECT_EQ(use.guildMasterId(), kHeroId);
    use.guildPointsChanged(4321);
    EXPECT_EQ(GuildDataManager::Instance().GetGuildPoints(), 4321u);
    Deliver(0x1F12, fixtures::GuildMemberLeftBody(kHeroId, "Hero", kHeroId, "Lions", 0));
    EXPECT_EQ(use.guildMasterId(), 0u) << "a player without a guild masters none";

    // The hooks are shared objects that outlive the test, so they go back to empty values.
    // character is a reference, so assigning to it resets the shared object as well.
    GetNetEntityPursuitHooks() = NetEntityPursuitHooks{};
    GetEntityAppearanceServices() = EntityAppearanceServices{};
    GetItemTooltipHooks() = ItemTooltipHooks{};
    GetItemUseLinks() = ItemUseLinks{};
    character = CharacterWindowLinks{};
}

}  // namespace
