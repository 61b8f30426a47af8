// Guild statues and siege buildings as entities: the statue's damage stages while a guild war runs,
// its collapse and its owner's name; a siege building stands still and plays nothing for its states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entity/KindWorld.h"

using testsupport::KindWorld;

namespace {

constexpr uint32_t kStatueType = 0x470001;
constexpr uint32_t kTowerType = 0x320200;

// A world with a local player in guild war phase 3 and one statue. Mesh changes are not carried
// out but noted as text, so a step from stage 0 to stage 1 reads "0->1".
struct StatueWorld : KindWorld {
    StatueWorld() {
        AddScript(kStatueType);
        GetStatueHooks().changePartMesh = [this](CHalixStatue*, int from, int to) {
            meshes.push_back(std::to_string(from) + "->" + std::to_string(to));
            return true;
        };
        local = AddLocalPlayer();
        // The statue takes the war phase from the local player: with phase 2 the same hit points
        // change nothing.
        local->SetGuildWarPhase(3);
        statue = Add<CHalixStatue>(kStatueType, 9, {100, 0, 100});
    }
    // The mesh lambda points at this fixture, so the hooks must not keep it after the test.
    ~StatueWorld() override { GetStatueHooks() = StatueHooks{}; }

    // One update of the statue's state, then the messages it sent itself.
    void Frame(int32_t hp, int32_t maxHp) {
        // Both values are set before the first update, which judges them. That update may only
        // send the statue a message; the router then delivers it, and the second update applies
        // the requested state, so callers can check the new state right after one frame.
        statue->SetMaxHP(maxHp);
        statue->SetHP(hp);
        statue->ProcessUpdateEvent();
        router.DeliverDueMessages();
        statue->ProcessUpdateEvent();
    }

    std::vector<std::string> meshes;
    CPlayer* local = nullptr;
    CHalixStatue* statue = nullptr;
};

TEST_F(StatueWorld, DamageStagesFollowTheHitPointsOnlyWhileTheGuildWarRuns) {
    ASSERT_NE(statue, nullptr);
    // The three samples mark the stages: 60 of 100 is stage 1 (0x120014), 30 is stage 2 (0x120015)
    // and 90 is stage 0 (0x120013). A change may go back up, as the entry "2->0" shows.
    Frame(60, 100);
    EXPECT_EQ(statue->GetState().Get(), 0x120014u);
    EXPECT_EQ(meshes, (std::vector<std::string>{"0->1"}));
    Frame(60, 100);
    EXPECT_EQ(meshes.size(), 1u) << "already at stage 1";
    Frame(30, 100);
    EXPECT_EQ(statue->GetState().Get(), 0x120015u);
    EXPECT_EQ(statue->GetDamageStage(), 2);
    Frame(90, 100);
    EXPECT_EQ(statue->GetState().Get(), 0x120013u);
    Frame(90, 100);
    EXPECT_EQ(meshes, (std::vector<std::string>{"0->1", "1->2", "2->0"})) << "stage 0 is asked once";

    local->SetGuildWarPhase(2);
    Frame(30, 100);
    EXPECT_EQ(meshes.size(), 3u) << "no war, no change";
    local->SetGuildWarPhase(3);
    // At 1 of 100 the statue would be well inside stage 2, but the mesh list must not grow even
    // though the war phase is 3 again.
    Frame(1, 100);
    EXPECT_EQ(meshes.size(), 3u) << "one hit point changes nothing";
    Frame(5, 0);
    EXPECT_EQ(statue->GetState().Get(), 0x80001u) << "maximum not known yet: it collapses";
    EXPECT_EQ(Playing(statue), "ani_die1");
    EXPECT_FALSE(Looping(statue));
}

TEST_F(StatueWorld, TheOwnerNameIsTheGuildsWhenKnownAndAskedForOtherwise) {
    // Guild 7 is the one guild with a name, so guild 8 below has an owner id but no known name.
    GetStatueHooks().guildName = [](int32_t guild) {
        return guild == 7 ? std::string("Lions") : std::string();
    };
    SetStatueGuild(statue, 7);
    EXPECT_EQ(statue->GetOwnerText(), "Lions");
    EXPECT_TRUE(statue->IsNameKnown());
    SetStatueGuild(statue, 8);
    EXPECT_EQ(statue->GetOwnerGuildId(), 8);
    EXPECT_FALSE(statue->IsNameKnown()) << "asked for";
    SetStatueGuild(statue, 0);
    RequestStatueGuildName(statue);
    EXPECT_TRUE(statue->IsNameKnown()) << "no guild, nothing to ask";
}

TEST(StatueAnimation, EachStateHasItsAnimation) {
    struct Case {
        uint32_t state;
        int32_t animation;
        bool loop;
    } cases[] = {{0x80001, 19, false}, {0x8000A, 19, false}, {0x80002, 20, true}, {0x120014, 11, true},
                 {0x120015, 12, true}, {0x120013, 0, true},  {0x60006, 0, true},  {0xA0001, 0, true}};
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a call that leaves the flag untouched
        // fails the check.
        bool loop = !c.loop;
        EXPECT_EQ(CHalixStatue::AnimationFor(c.state, &loop), c.animation) << std::hex << c.state;
        EXPECT_EQ(loop, c.loop) << std::hex << c.state;
    }
}

TEST_F(KindWorld, ASiegeBuildingTakesAStateWithoutPlayingAnythingForIt) {
    AddScript(kTowerType);
    auto* tower = Add<CSiegeBuildingObject>(kTowerType, 0xC2000501, {100, 0, 100});
    ASSERT_NE(tower, nullptr);
    // Read before the state change, so the later check compares with whatever the building was
    // playing and needs no fixed animation name.
    const std::string standing = Playing(tower);
    tower->SetNextState(StateID(0x80001));
    tower->ProcessUpdateEvent();
    EXPECT_EQ(tower->GetState().Get(), 0x80001u);
    EXPECT_EQ(Playing(tower), standing) << "no death animation";
    EXPECT_EQ(tower->GetMoveMode(), 0);
    EXPECT_FLOAT_EQ(tower->GetAnimationRate(), 1.0f);
    // Siege buildings leave the scene through their castle, not the scene's clearing.
    graph.DeleteNetEntity(tower->GetID());
}

}  // namespace
