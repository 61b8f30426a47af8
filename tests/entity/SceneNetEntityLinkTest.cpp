/*
 * Feeds server messages to their reader functions and checks what they do to real entities in a
 * scene graph, reached through an installed SceneNetEntityLink. The fixture joins factory, graph
 * and link and adds a player, me, and a monster, wolf; most tests then build a message body, pass
 * it through Feed and inspect the entity. Attack results take a longer way: they wait as commands
 * in a CNetCommandManager owned by the test until an entity starts them or they are applied.
 * Deletion has two stages, release from the graph at once and freeing in a later pass of the
 * deleter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "entity/ActorCacheManager.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CD3DTextureDeleter.h"
#include "entity/CEntityFactory.h"
#include "entity/CGroundItemBufferManager.h"
#include "entity/CPlayer.h"
#include "entity/CharacterStatusMessages.h"
#include "entity/EntityMovementMessages.h"
#include "entity/EntityTemplateDb.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityPursuitHooks.h"
#include "entity/SceneGraphEntityHooks.h"
#include "entity/SceneNetEntityLink.h"
#include "fixtures/EntityMovementBuilders.h"
#include "net/CEntityMessageRouter.h"
#include "net/CNetCommandManager.h"
#include "net/CPacketWriter.h"
#include "net/EntityRecords.h"
#include "support/EntityModelBase.h"
#include "support/FakeActorModel.h"
#include "support/ManualClock.h"
#include "support/RecordingServices.h"
#include "tables/CEntityScriptTable.h"
#include "world/SceneGraphClass.h"

namespace {

// The network messages acting on real entities of a scene graph through the installed link.
class SceneNetEntityLinkTest : public ::testing::Test, protected testsupport::EntityModelBase {
protected:
    // The scripts and the factory hooks must be in place before the first Add, which depends on
    // them to make an entity from its type.
    SceneNetEntityLinkTest() {
        // These are the two types known at the start. A test that uses another type has to add its
        // script and call UseScripts again.
        for (uint32_t type : {0x30104u, 0x40001u}) AddScript(type, "", 0.0f, 0.0f);
        UseScripts();
        InstallSceneGraphEntityHooks(factory, graph);
        SceneGraphClass::SetInstance(&graph);
        // No game frame runs in a test, so the link is told that the game frame is the current
        // one.
        link.m_GameFrameCurrent = [] { return true; };
        link.Install();
        me = Add(HalixID2(0x30104, 1), D3DXVECTOR3(10, 0, 20));
        wolf = Add(HalixID2(0x40001, 5), D3DXVECTOR3(50, 0, 60));
        // From here on me is the local player. It is known by its key, and messages that name no
        // entity act on it.
        graph.SetLocalPlayerKey(me->GetID());
    }
    ~SceneNetEntityLinkTest() override {
        // Entities go back through the factory and are freed by the deleter's pass.
        for (const HalixID2& key : {HalixID2(0x30104, 1), HalixID2(0x40001, 5)}) graph.DeleteNetEntity(key);
        // The deleter holds released entities back for some seconds. Without this step the pass
        // would leave them waiting while the members they came from are destroyed.
        clock.Advance(5.5);
        deleter.ProcessPass();
        // These are globals that outlive the fixture, so they are reset before the graph they
        // point to goes away.
        SceneGraphClass::SetInstance(nullptr);
        SceneGraphClass::Hooks() = SceneGraphHooks{};
        graph.SetEntityReleaser(nullptr);
        EntityTemplateDb::SetScriptTable(nullptr);
        ResetPerformanceTime();
    }

    // Returns the entity as the graph holds it, or null if none was made or it is of another
    // class. The graph keeps control of it, so the pointer is good only until the key is deleted.
    NetEntityClass2* Add(const HalixID2& key, const D3DXVECTOR3& at) {
        EntityCreateInfo r;
        r.m_ID = key;
        r.m_Name = "e";
        r.m_Position = at;
        graph.AddNetEntity(r, nullptr);
        return dynamic_cast<NetEntityClass2*>(graph.FindEntity(key));
    }
    // The length is passed on its own, so a body may hold zero bytes. The reader's result is
    // dropped: tests judge a message by its effect.
    static void Feed(int (*fn)(CPacketReader*), const std::string& body) {
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        fn(&reader);
    }

    // Members are destroyed in reverse order, so the link goes before the graph, and the graph
    // before the factory.
    CEntityFactory factory{0.01f};
    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};
    SceneNetEntityLink link;
    // Neither pointer owns its entity. A test that removes one must stop using it, while the
    // destructor works by key and can meet a key that is already gone.
    NetEntityClass2* me = nullptr;
    NetEntityClass2* wolf = nullptr;
};

TEST_F(SceneNetEntityLinkTest, MessagesMoveTurnHealAndRemoveSceneEntities) {
    ASSERT_NE(me, nullptr);
    ASSERT_NE(wolf, nullptr);
    fixtures::MoveFields f;
    f.type = 0x40001;
    f.id = 5;
    f.state = 0x60001;
    f.position[0] = 80;
    f.position[2] = 90;
    f.target[0] = 70;
    f.target[1] = 3;
    f.target[2] = 90;
    Feed(Unflat_1205, fixtures::MoveBody(f));
    // A walk whose server position is far from the move target steers to the destination.
    EXPECT_EQ(wolf->GetMoveTarget(), D3DXVECTOR3(70, 3, 90));
    EXPECT_EQ(wolf->GetMoveMode(), 1);
    // The position the server sent is kept apart from the move target; its y is 0 because the test
    // leaves that field unset.
    EXPECT_EQ(wolf->GetServerPosition(), D3DXVECTOR3(80, 0, 90));
    EXPECT_EQ(wolf->GetNetworkState().Get(), 0x60001u);

    Feed(Unflat_1210, fixtures::TurnBody(0x40001, 5, 1.25f));
    EXPECT_FLOAT_EQ(wolf->GetRotation().y, 1.25f);

    // The last four numbers are HP, maximum HP, MP and maximum MP.
    Feed(unflat_lifemana, fixtures::LifeManaBody(1, 0x40001, 5, 30, 120, 10, 40));
    EXPECT_EQ(wolf->GetHP(), 30);
    EXPECT_EQ(wolf->GetMaxHP(), 120);
    EXPECT_EQ(wolf->GetMaxMP(), 40);

    Feed(Unflat_1204, fixtures::KeyBody(0x40001, 5));
    EXPECT_EQ(graph.FindEntity(HalixID2(0x40001, 5)), nullptr);
    // The entity has been released and will be freed by the deleter, so the fixture's pointer is
    // cleared.
    wolf = nullptr;
}

// The scene's per-frame pass runs each entity's state handler: a standing monster given a move
// target by the server sets off on its run.
TEST_F(SceneNetEntityLinkTest, TheScenesUpdateSetsAMonsterWithAMoveTargetRunning) {
    ASSERT_NE(wolf, nullptr);
    // Fixes the starting point: the wolf stands in 0x60006, so the 0x60001 at the end has to come
    // from the message and the update.
    EXPECT_EQ(wolf->GetState().Get(), 0x60006u);
    fixtures::MoveFields f;
    f.type = 0x40001;
    f.id = 5;
    f.state = 0x60001;
    // The server saw it away from where it stands: it is steered to the destination.
    f.position[0] = 150;
    f.position[2] = 60;
    f.target[0] = 250;
    f.target[2] = 60;
    Feed(Unflat_1205, fixtures::MoveBody(f));
    graph.Update();
    EXPECT_EQ(wolf->GetState().Get(), 0x60001u);
}

TEST_F(SceneNetEntityLinkTest, LocalPlayerReportsItsOwnMove) {
    // The player stands at (10, 0, 20), so the target is 5 units away, a real move to report.
    me->SetMoveTarget(D3DXVECTOR3(13, 0, 24), 0, 0);
    CPacketWriter writer(1024);
    ASSERT_EQ(Flat_1211(&writer, me), 0);
    fixtures::ReportFields r;
    // State and position are taken from the entity itself, so the expected body does not depend on
    // what the scene made of its start position.
    r.state = me->GetState().Get();
    r.position[0] = me->GetPosition().x;
    r.position[1] = me->GetPosition().y;
    r.position[2] = me->GetPosition().z;
    r.target[0] = 13;
    r.target[2] = 24;
    r.mode = 1;
    // The body holds zero bytes, so the string is built with the written length and not up to the
    // first NUL.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(writer.m_pBuffer), writer.m_nLength),
              fixtures::MoveReport1211Body(r));
    EXPECT_EQ(me->GetMoveMode(), 1);

    std::string block(50, '\0');
    // The rest of the block stays zero. Maximum HP fills bytes 26 to 29 and maximum MP starts at
    // 32, so the two are not adjacent.
    fixtures::PutU32(block, 26, 900);  // maximum HP
    fixtures::PutU32(block, 32, 300);  // maximum MP
    Feed(Unflat_1801, block);
    EXPECT_EQ(me->GetMaxHP(), 900);
    EXPECT_EQ(me->GetMaxMP(), 300);

    CPacketWriter other(1024);
    // The wolf is not the local player: the call still reports success but writes nothing, so a
    // caller must look at the length as well.
    ASSERT_EQ(Flat_1207(&other, wolf), 0);
    EXPECT_EQ(other.m_nLength, 0);
}

}  // namespace

namespace {

// Until command states are started, an entity asking for its next command applies the queue at once:
// the hits land and nothing is left to pile up.
TEST_F(SceneNetEntityLinkTest, AQueuedAttackResultBecomesTheCommandTheEntityPlaysNext) {
    CNetCommandManager manager;
    fixtures::AttackFields attack;
    attack.type = 0x30104;
    attack.id = 1;
    // Two results for the same attacker, with sequence numbers 30 and 60, so that a second command
    // is waiting behind the first.
    for (int32_t hp : {70, 40}) {
        fixtures::HitFields hit;
        hit.sequence = static_cast<uint32_t>(100 - hp);
        hit.type = 0x40001;
        hit.id = 5;
        hit.result = 0x101;
        hit.base = 30;
        hit.hp = hp;
        hit.mp = 10;
        attack.hits = {hit};
        Feed(Unflat_1301, fixtures::AttackResultBody(attack));
    }
    // Commands are queued under the attacker's key, not under that of the wolf that was hit.
    ASSERT_EQ(manager.CountCommands(me->GetID()), 2);
    NetCommandRecord* first = manager.GetFrontCommand(me->GetID());
    // Starting a command does not take it out of the queue: it stays at the front while it plays,
    // which is why the count is still 2 at the end.
    EXPECT_TRUE(me->StartNextCommand());
    EXPECT_EQ(me->GetCurrentCommand(), first);
    // The second waits until the first has played out.
    EXPECT_FALSE(me->StartNextCommand());
    EXPECT_EQ(manager.CountCommands(me->GetID()), 2);
}

TEST_F(SceneNetEntityLinkTest, AFreedEntityHandsBackTheCommandItWasPlaying) {
    CNetCommandManager manager;
    const HalixID2 key(0x40001, 9);
    NetEntityClass2* bat = Add(key, D3DXVECTOR3(80, 0, 80));
    ASSERT_NE(bat, nullptr);
    NetCommandRecord* command = manager.Pool().Acquire();
    ASSERT_NE(command, nullptr);
    command->m_FirstWord = NetCommandRecord::kAction;
    command->m_Entity = key;
    // The record now belongs to the manager's queue; the test must not release it itself.
    manager.AddCommand(command);
    bat->SetCurrentCommand(manager.GetFrontCommand(key));
    NetCommandRecord* waiting = manager.Pool().Acquire();
    waiting->m_FirstWord = NetCommandRecord::kAction;
    waiting->m_Entity = key;
    manager.AddCommand(waiting);
    ASSERT_EQ(manager.CountCommands(key), 2);
    // Taken when both commands are out of the pool, so the +2 below covers the one being played
    // and the one waiting.
    const int freeBefore = manager.Pool().FreeCount();
    graph.DeleteNetEntity(key);
    // On the game thread, at the release: the deleter thread frees the entity seconds later.
    EXPECT_EQ(manager.CountCommands(key), 0);
    EXPECT_EQ(manager.Pool().FreeCount(), freeBefore + 2);
    // The bat is freed here, while the manager still exists. The manager is local to the test and
    // is gone before the fixture's destructor runs its own pass.
    clock.Advance(5.5);
    deleter.ProcessPass();
    // Nothing is left to replay on the next entity that gets the identity.
    EXPECT_EQ(manager.CountCommands(key), 0);
}

}  // namespace

TEST_F(SceneNetEntityLinkTest, EtcEffectsOfTheMessagesPlayOnPlayersOnly) {
    // Nothing hands this object on: while it exists, the link's calls reach it, so declaring it is
    // enough to record them.
    struct Effects : testsupport::FakeSkills {
        void PlayEtcEffect(CPlayer* player, int32_t id, int32_t subtype) override {
            played.push_back({player, id, subtype});
        }
        struct Played {
            CPlayer* player;
            int32_t id, subtype;
        };
        std::vector<Played> played;
    } effects;
    NetEntityLink::Get().PlayEtcEffect(me->GetID(), 5, 72);
    // The wolf is in the scene but is not a CPlayer, so this call has to end without an effect.
    NetEntityLink::Get().PlayEtcEffect(wolf->GetID(), 69, 0);
    NetEntityLink::Get().PlayEtcEffect(HalixID2(0x30104, 99), 3, 64);  // not in the scene
    // Stops the test here if the count is wrong, since the lines below read element 0.
    ASSERT_EQ(effects.played.size(), 1u);
    EXPECT_EQ(effects.played[0].player, dynamic_cast<CPlayer*>(me));
    EXPECT_EQ(effects.played[0].id, 5);
    EXPECT_EQ(effects.played[0].subtype, 72);
}

namespace {

// What the local player's panel shows follows the status messages on the real entity.
TEST_F(SceneNetEntityLinkTest, StatusMessagesChangeTheLocalPlayersValues) {
    ASSERT_NE(me, nullptr);
    ByteWriter level;
    // After the first word and the key come the level in one byte and the two point counts in two
    // bytes, each filled up with zeros to four.
    level.U32(1).U32(0x30104).U32(1).U8(12).Zeros(3).U16(4).Zeros(2).U16(2).Zeros(2);
    // HP, maximum HP, MP and maximum MP, in that order.
    level.U32(400).U32(450).U32(60).U32(70);
    Feed(Unflat_180A, level.Str());
    EntityStatRecord* stats = me->GetStats();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->m_Level, 12);
    EXPECT_EQ(stats->m_StatPoints, 4);
    EXPECT_EQ(stats->m_SkillPoints, 2);
    EXPECT_EQ(me->GetHP(), 400);
    EXPECT_EQ(me->GetMaxHP(), 450);
    EXPECT_EQ(me->GetMP(), 60);
    EXPECT_EQ(me->GetMaxMP(), 70);

    ByteWriter hit;
    // The message carries the change and the resulting value: 400 - 150 = 250. The mana message
    // below does the same with 60 - 20 = 40.
    hit.U32(2).U32(0x30104).U32(1).U8(5).I32(-150).I32(250);
    Feed(Unflat_1812, hit.Str());
    ByteWriter mana;
    mana.U32(3).U32(0x30104).U32(1).U8(2).I32(-20).I32(40);
    Feed(Unflat_1813, mana.Str());
    EXPECT_EQ(me->GetHP(), 250);
    EXPECT_EQ(me->GetMP(), 40);

    ByteWriter money;
    // The new amount does not fit in 32 bits. Cut to its low half it would read 5, the same as the
    // number before it.
    money.U8(3).U64(5).U64(0x200000005ull);
    Feed(Unflat_1506, money.Str());
    EXPECT_EQ(stats->m_Money, 0x200000005ull);
    ByteWriter point;
    point.U8(0).U32(901);
    Feed(Unflat_180D, point.Str());
    // The return point is kept by the link, not by the player entity.
    EXPECT_EQ(link.GetReturnPoint(), 901u);
}

}  // namespace

namespace {

// The flag byte of the player messages is what the name, attack and visibility rules read.
TEST_F(SceneNetEntityLinkTest, PlayerFlagMessagesReachTheRulesOfThePlayer) {
    NetEntityClass2* rival = Add(HalixID2(0x30104, 2), D3DXVECTOR3(30, 0, 30));
    auto* player = dynamic_cast<CPlayer*>(rival);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(link.DisplayName(rival->GetID()), "e") << "no PvP: its own name";
    // The steps build on one another, so their order matters. Unflat_180F replaces all the flags,
    // while Unflat_1B1F changes bit 0x80 alone: 0x01 becomes 0x81 and then 0x01 again.
    struct Step {
        const char* what;
        int (*reader)(CPacketReader*);
        uint8_t value;
        uint32_t flags;
        bool visible;
        bool ownName;
    } steps[] = {
        {"PvP on", Unflat_180F, 0x01, 0x01, true, false},
        {"hidden", Unflat_1B1F, 1, 0x81, false, false},
        {"shown again", Unflat_1B1F, 0, 0x01, true, false},
        {"observer", Unflat_180F, 0x40, 0x40, false, true},
        {"nothing", Unflat_180F, 0x00, 0x00, true, true},
    };
    for (const Step& s : steps) {
        Feed(s.reader, fixtures::PlayerByteBody(2, s.value));
        EXPECT_EQ(player->GetPvpFlags(), s.flags) << s.what;
        EXPECT_EQ(player->IsVisible(), s.visible) << s.what;
        // With flag 0x01 set the link shows something other than the entity's own name. The
        // observer flag 0x40 hides the player but leaves the name.
        EXPECT_EQ(link.DisplayName(rival->GetID()) == "e", s.ownName) << s.what;
    }
    Feed(Unflat_1B1F, fixtures::PlayerByteBody(77, 1));  // nobody of that id: nothing
    // The fixture's destructor knows just the keys of me and wolf, so a test deletes what it
    // added.
    graph.DeleteNetEntity(rival->GetID());
}

// Loot the server takes back while its dropper still stands never lands when the dropper dies.
TEST_F(SceneNetEntityLinkTest, LootRemovedBeforeItsDropperDiesStaysRemoved) {
    AddScript(0xB0001, "");
    UseScripts();
    struct Case {
        const char* what;
        int (*reader)(CPacketReader*);
        std::string body;
    } cases[] = {
        {"removed", Unflat_1204, fixtures::KeyBody(0xB0001, 70)},
        {"picked up", Unflat_1505, fixtures::PickUpBody(0x30104, 1, 0xB0001, 70)},
    };
    for (const Case& c : cases) {
        // Each case gets a new buffer, so no item of the first case is still waiting in the
        // second.
        CGroundItemBufferManager buffer;
        NetEntityClass2* boar = Add(HalixID2(0x40001, 6), D3DXVECTOR3(40, 0, 40));
        ASSERT_NE(boar, nullptr);
        GroundItemRecord kept, taken;
        kept.m_ID = HalixID2(0xB0001, 71);
        taken.m_ID = HalixID2(0xB0001, 70);
        // Both items belong to the boar, so they are held in the buffer while it stands and are
        // not in the scene yet.
        kept.m_Owner = taken.m_Owner = boar->GetID();
        buffer.AddGroundItem(kept);
        buffer.AddGroundItem(taken);
        // The message names an item the graph does not know, so it has to take it out of the
        // buffer.
        Feed(c.reader, c.body);
        graph.DeleteNetEntity(boar->GetID());
        // The dropper is gone by now, so this pass puts into the scene what the buffer still holds
        // for it.
        buffer.Update();
        EXPECT_EQ(graph.FindEntity(taken.m_ID), nullptr) << c.what;
        EXPECT_NE(graph.FindEntity(kept.m_ID), nullptr) << c.what << ": the rest of the loot lands";
        // Both cases use the same ids. An item left lying here would meet the second case's check
        // without having landed in it.
        graph.DeleteNetEntity(kept.m_ID);
    }
}

// A command applied at once plays its action code on the entity, which holds it only meanwhile.
TEST_F(SceneNetEntityLinkTest, ApplyingAnActionPlaysItsSkillOnTheEntity) {
    testsupport::FakeSkills skills;
    CNetCommandManager manager;
    NetCommandRecord* command = manager.Pool().Acquire();
    command->m_FirstWord = NetCommandRecord::kAction;
    command->m_Entity = wolf->GetID();
    command->m_ActionId = command->m_SkillId = 1077;  // the killing skill: its caster falls
    command->m_Action.m_ActionType = NetCommandAction::kAttackAction;
    command->m_SkillTargetCount = 1;
    command->m_SkillTargets[0] = wolf->GetID();
    manager.AddCommand(command);
    // Gives the wolf points to lose, so that the 0 checked below is the result of the skill.
    wolf->SetHP(80);
    manager.ApplyAllCommands(wolf->GetID());
    EXPECT_EQ(wolf->GetHP(), 0);
    // Once applied, the command is neither held by the entity nor left in the queue.
    EXPECT_EQ(wolf->GetCurrentCommand(), nullptr);
    EXPECT_EQ(manager.CountCommands(wolf->GetID()), 0);

    std::vector<uint16_t> ended;
    GetNetEntityPursuitHooks().handleSkillEnd = [&](NetEntityClass2* e, const NetCommandRecord& c) {
        // Skill ends of other entities are ignored, so the list shows what reached the local
        // player.
        if (e == me) ended.push_back(c.m_Action.m_ActionCode);
    };
    NetCommandRecord* end = manager.Pool().Acquire();
    end->m_FirstWord = NetCommandRecord::kAction;
    end->m_Entity = me->GetID();
    end->m_Action.m_ActionType = NetCommandAction::kSkillEnd;
    end->m_Action.m_ActionCode = 260;
    manager.AddCommand(end);
    manager.ApplyAllCommands(me->GetID());
    // The hook is global and holds a reference to the local list, so it has to be cleared before
    // the test returns.
    GetNetEntityPursuitHooks().handleSkillEnd = nullptr;
    EXPECT_EQ(ended, std::vector<uint16_t>{260});
}

// A hit taken by the local player: the notice, the time of a kill and the attacker as the next target.
TEST_F(SceneNetEntityLinkTest, AHitOnTheLocalPlayerMarksItAndAimsAtTheAttacker) {
    CNetCommandManager manager;
    me->SetHitNoticeState(3);
    clock.Advance(2.0);
    // Read after the clock has moved and not moved again, so the time of the kill can be compared
    // exactly.
    const double now = HalixSystemClass::GetInstance()->GetElapsedTime();
    fixtures::AttackFields attack;
    attack.type = 0x40001;
    attack.id = 5;
    fixtures::HitFields hit;
    hit.sequence = 9;
    hit.type = 0x30104;
    hit.id = 1;
    hit.result = 0x101;
    hit.base = 25;
    // No points left makes this hit a kill, which is what sets the time checked below.
    hit.hp = 0;
    attack.hits = {hit};
    Feed(Unflat_1301, fixtures::AttackResultBody(attack));
    // The time of the kill is set when the message is read, before the hit is shown.
    EXPECT_DOUBLE_EQ(me->GetKilledAt(), now);
    NetCommandRecord* command = manager.GetFrontCommand(wolf->GetID());
    ASSERT_NE(command, nullptr);
    // Shows the first hit of the command, index 0. The notice state going from 3 to 4 and the new
    // target are checked after this call.
    manager.ShowHitResult(command, 0);
    EXPECT_EQ(me->GetHitNoticeState(), 4);
    // The attacker becomes the pending target, which is held apart from the current one.
    EXPECT_EQ(me->GetBioticTarget().GetPendingTarget(), wolf->GetID());
}

// The server's correction of the local player's own move, and the move that clears it.
TEST_F(SceneNetEntityLinkTest, TheLocalPlayersCorrectionFollowsItsMoveMessages) {
    fixtures::MoveFields f;
    f.type = 0x30104;
    f.id = 1;
    f.state = 0x60001;
    // Set beforehand to show that the correction raises the flag and leaves this value alone,
    // while the move message resets both.
    me->SetCorrectionValue(2.5f);
    Feed(Unflat_1212, fixtures::CorrectionBody(f));
    EXPECT_EQ(me->GetCorrectionFlag(), 1);
    EXPECT_FLOAT_EQ(me->GetCorrectionValue(), 2.5f);
    Feed(Unflat_1205, fixtures::MoveBody(f));
    EXPECT_EQ(me->GetCorrectionFlag(), 0);
    EXPECT_FLOAT_EQ(me->GetCorrectionValue(), 0.0f);
}

}  // namespace

namespace {

// The target another player's move names is the one its target controller holds.
TEST_F(SceneNetEntityLinkTest, AnotherPlayersMoveSetsItsTarget) {
    NetEntityClass2* rival = Add(HalixID2(0x30104, 2), D3DXVECTOR3(30, 0, 30));
    ASSERT_NE(rival, nullptr);
    fixtures::MoveFields f;
    f.type = 0x30104;
    f.id = 2;
    f.state = 0x60001;
    // Position and target are both where the rival already stands, so the target key is the part
    // of the message under test.
    f.position[0] = f.target[0] = 30;
    f.position[2] = f.target[2] = 30;
    f.targetType = 0x40001;
    f.targetId = 5;
    Feed(Unflat_1212, fixtures::CorrectionBody(f));
    EXPECT_EQ(rival->GetBioticTarget().GetTarget(), wolf->GetID());
    EXPECT_EQ(rival->GetSceneTargetKey(), wolf->GetID());
    graph.DeleteNetEntity(rival->GetID());
}

}  // namespace

namespace {

// A monster already within reach of its target is not pulled towards the position the server saw.
TEST_F(SceneNetEntityLinkTest, AMonsterWithinReachOfItsTargetIsNotSteered) {
    // This type gets a radius of its own through its script; the types added by the fixture have 0
    // there.
    AddScript(0x40002, "", 40.0f, 0.0f);
    UseScripts();
    struct Case {
        const char* what;
        float x;
        bool steered;
    } cases[] = {{"within both radii and the margin", 55.0f, false}, {"beyond them", 120.0f, true}};
    // The local player stands at x = 10 with the same z, so the boar is 45 units away in the first
    // case and 110 in the second.
    for (const Case& c : cases) {
        NetEntityClass2* boar = Add(HalixID2(0x40002, 7), D3DXVECTOR3(c.x, 0, 20));
        ASSERT_NE(boar, nullptr);
        // The reach is measured to the current target, so it has to be set before the move message
        // arrives.
        boar->GetBioticTarget().SetCurrentTarget(me->GetID());
        fixtures::MoveFields f;
        f.type = 0x40002;
        f.id = 7;
        f.state = 0x60006;
        f.position[0] = f.target[0] = 20;
        f.position[2] = f.target[2] = 20;
        Feed(Unflat_1205, fixtures::MoveBody(f));
        // The server's position and destination are both (20, 0, 20), so a steered boar has
        // exactly that move target and one left alone does not.
        EXPECT_EQ(boar->GetMoveTarget() == D3DXVECTOR3(20, 0, 20), c.steered) << c.what;
        graph.DeleteNetEntity(boar->GetID());
    }
}

}  // namespace

namespace {

// The PvP mode message sets the player's PK state: mode 3 the endless murderer state, others the plain one.
TEST_F(SceneNetEntityLinkTest, ThePvPModeMessageSetsThePlayersPkState) {
    NetEntityClass2* rival = Add(HalixID2(0x30104, 2), D3DXVECTOR3(30, 0, 30));
    auto* player = dynamic_cast<CPlayer*>(rival);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->GetPvPSystem(), nullptr);
    Feed(Unflat_1E0E, fixtures::PlayerByteBody(2, 3));
    EXPECT_EQ(player->GetPvPSystem()->GetPkPoints(), 1000u);
    EXPECT_EQ(player->GetPvPSystem()->GetModeTimer().GetMode(), 3);
    // The second message has to undo the first: the points fall from 1000 to 0 along with the
    // change of mode.
    Feed(Unflat_1E0E, fixtures::PlayerByteBody(2, 1));
    EXPECT_EQ(player->GetPvPSystem()->GetPkPoints(), 0u);
    EXPECT_EQ(player->GetPvPSystem()->GetModeTimer().GetMode(), 1);
    graph.DeleteNetEntity(rival->GetID());
}

}  // namespace
