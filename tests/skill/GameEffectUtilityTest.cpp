// The game-effect helpers: the subtype rules, the box-opening effect through the network read and the
// skill service, clearing an entity's effects, the attack shake and the local player's fishing effects.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPart.h"
#include "effect/EffectPartTemplate.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EntityEffectList.h"
#include "effect/SoundPartTemplate.h"
#include "entity/EntityDispatch.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/SceneNetEntityLink.h"
#include "fixtures/GameEffectFileWriter.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/SkillTableWriter.h"
#include "item/SkillTables.h"
#include "platform/win32/Paths.h"
#include "skill/CSkillSlotManager.h"
#include "skill/ClientSkillServices.h"
#include "skill/GameEffectStart.h"
#include "skill/GameEffectUtility.h"
#include "skill/SkillSlotHooks.h"
#include "support/FlatEntityWorld.h"
#include "support/TempDir.h"

namespace {

using testsupport::FlatWorldEntity;

// A mapped attack type is chosen by its low byte: 0x101 acts as 1 and gives 17, 0x7703 acts as 3
// and gives 13. A type without a mapping comes back whole, so 0x105 stays 0x105 and is not cut
// down to 5.
TEST(GameEffectSubtypes, AttackTypesArrowsAndSpecialHits) {
    const struct {
        int32_t attackType, subtype;
    } attacks[] = {{1, 17}, {0x101, 17}, {2, 13}, {3, 13},        {0x7703, 13}, {4, 12}, {6, 14},
                   {7, 16}, {8, 15},     {5, 5},  {0x105, 0x105}, {0, 0},       {-1, -1}};
    for (const auto& c : attacks)
        EXPECT_EQ(AttackTypeToEffectSubtype(c.attackType), c.subtype) << c.attackType;

    const struct {
        int32_t skill, plain;
    } arrows[] = {{19073, 28}, {19074, 30}, {19075, 32}, {19076, 34}, {19077, 0}, {1, 0}};
    // The plain subtypes go up in steps of two, 28 to 34, and a skill outside the four gives 0.
    // Asking for the transformed variant without an entity must fall back to the plain value.
    for (const auto& c : arrows) {
        EXPECT_EQ(ArrowSkillEffectSubtype(c.skill, nullptr, false), c.plain) << c.skill;
        EXPECT_EQ(ArrowSkillEffectSubtype(c.skill, nullptr, true), c.plain) << "no entity: " << c.skill;
    }
    // Two single ids and not a range: 0x801F lies between them and is refused, as is 32801, which
    // is 0x8021.
    for (int32_t skill : {0x801E, 0x8020}) EXPECT_TRUE(IsSpecialHitSkill(skill));
    for (int32_t skill : {0x801F, 0, 32801}) EXPECT_FALSE(IsSpecialHitSkill(skill));
}

// A transformed player with the twin-sword stance active takes its own arrow subtypes, which the
// fourth basic arrow lacks; without the flag, the stance or the transformation the plain ones apply.
TEST(GameEffectSubtypes, TransformedArrowsNeedTheFlagTheStanceAndTheTransformation) {
    testsupport::TempDir dir;
    testsupport::skills::SkillFields stance;
    stance.id = 16388;
    stance.kind = 5;
    testsupport::skills::SkillLevelFields level;
    level.requiredLevel = 1;
    testsupport::TableRecordBuilder levels = testsupport::skills::SkillLevelRecord(16388, level);
    // The tables have to hold skill 16388 before a LearnedSkill is made from that id below. The
    // temporary path strings live until the call returns.
    ASSERT_TRUE(LoadSkillTables(
        testsupport::items::WriteRecords(dir.Path(), "skill.bin", kSkillRecordSize,
                                         {testsupport::skills::SkillRecord(stance)})
            .c_str(),
        testsupport::items::WriteRecords(dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, {levels})
            .c_str()));
    InstallSkillSlotHooks();
    {
        // The entities sit in an inner scope so that they and their skill slots are destroyed
        // before the hooks and the skill tables are taken away below.
        NetEntityClass2 transformed, plain;
        // The two type words differ only in bit 0x8000, which makes the first player the
        // transformed one.
        HalixID2 a(0x38081, 1), b(0x30081, 2);
        D3DXVECTOR3 zero(0, 0, 0), one(1, 1, 1);
        transformed.Setup(&a, "", &zero, &zero, &one, 0, StateID(0x60006));
        plain.Setup(&b, "", &zero, &zero, &one, 0, StateID(0x60006));
        // Asked before any skill is inserted, so the flag and the transformation alone are shown
        // not to be enough.
        EXPECT_EQ(ArrowSkillEffectSubtype(19073, &transformed, true), 28) << "stance not active";
        // Each entity gets a LearnedSkill of its own. Both have the stance active, so from here on
        // only the transformation tells them apart.
        for (NetEntityClass2* e : {&transformed, &plain}) {
            auto* skill = new LearnedSkill(16388, 1, 0);
            e->GetSkillSlotManager()->InsertSkill(skill);
            e->GetSkillSlotManager()->ListActiveSkill(skill);
        }
        // 19076 gives 0 for the transformed player instead of falling back to the plain 34, so a
        // caller has to expect no subtype even for a known arrow.
        const struct {
            int32_t skill, transformedFlagged, plainFlagged;
        } cases[] = {{19073, 29, 28}, {19074, 31, 30}, {19075, 33, 32}, {19076, 0, 34}, {7, 0, 0}};
        for (const auto& c : cases) {
            EXPECT_EQ(ArrowSkillEffectSubtype(c.skill, &transformed, true), c.transformedFlagged) << c.skill;
            EXPECT_EQ(ArrowSkillEffectSubtype(c.skill, &plain, true), c.plainFlagged) << c.skill;
            // With the flag off the transformed player gets the plain value although its stance is
            // still active.
            EXPECT_EQ(ArrowSkillEffectSubtype(c.skill, &transformed, false), c.plainFlagged) << c.skill;
        }
    }
    // Hooks and tables are shared by the whole process, so both are reset for the tests that
    // follow.
    CBiotic::SetSkillSlotHooks({});
    LoadSkillTables(nullptr, nullptr);
}

// A template that plays until stopped, the box-opening entry and the five fishing entries.
struct GameEffectUtilityTest : ::testing::Test {
    // The effect id of the box entry. A started instance carries it in the upper 16 bits of its
    // handle, which is how the tests tell which entry was played.
    static constexpr uint32_t kBoxOpening = 21;
    testsupport::TempDir dir;
    EffectTemplateLibrary library;
    std::unique_ptr<GameEffectTable> table;
    testsupport::FlatEntityWorld world;

    // Sets up the chain a start follows: the table gives an entry, the entry names "fx_loop", and
    // the library holds the template under that name. All entries share one template, so the tests
    // tell instances apart by effect id.
    GameEffectUtilityTest() {
        auto effect = std::make_unique<EffectTemplate>();
        auto sound = std::make_unique<SoundPartTemplate>();
        // A key on the loop track keeps the sound part running, so an instance does not finish by
        // itself while a test counts the list.
        sound->AddKey(EffectPartTemplate::kLoopTrack)->m_Duration = 1.0f;
        effect->AddItem(std::move(sound));
        effect->NumberItems();
        library.Add(EffectTypeName("fx_loop"), std::move(effect));
        auto etc = [](uint32_t id, int32_t owner, const char* subtype) {
            fixtures::GameEffectFileRecord r;
            r.effectId = id;
            r.owner = owner;
            r.type = "GAMEEFFECT_TYPE_ETC";
            r.subtype = subtype;
            r.effectName = "fx_loop";
            return r;
        };
        dir.Write("data/GameEffect.bin",
                  fixtures::WriteGameEffectFile({
                      etc(kBoxOpening, 2, "GAMEEFFECT_SUBTYPE_ETC_TREASUREBOX_ITEMGET"),
                      etc(87, 11, "GAMEEFFECT_SUBTYPE_ETC_FISHINGDROP"),
                      etc(88, 11, "GAMEEFFECT_SUBTYPE_ETC_FISHINGROLLING1"),
                      etc(89, 11, "GAMEEFFECT_SUBTYPE_ETC_FISHINGROLLING2"),
                      etc(90, 11, "GAMEEFFECT_SUBTYPE_ETC_FISHINGSTRIKE"),
                      etc(91, 11, "GAMEEFFECT_SUBTYPE_ETC_FISHINGBAIT"),
                  }));
        // The file was just written, so the path index is flushed before the table looks for it.
        win32::FlushPathIndex();
        // Held by pointer so that a test can destroy it early. The helpers are never handed the
        // table, yet they find it while it lives.
        table = std::make_unique<GameEffectTable>(dir.Join("data"));
        // The flag outlives a single test, so it is cleared here and again in the destructor.
        ResetFishingEffectFlag();
    }
    // The fishing-manager hook may hold a lambda that refers to a local of the test body. That
    // local is gone by now, so the hook must be emptied before anything calls it again.
    ~GameEffectUtilityTest() override {
        GetNetEntityStateHooks().hasFishingManager = nullptr;
        GetGameEffectUtilityHooks().fishingSpot = nullptr;
        ResetFishingEffectFlag();
    }

    static void GiveActor(EntityObjectClass* e) { e->SetActor(new HalixActorClass(e, nullptr)); }
    // Returns the live list, so each call sees effects added or cleared since the last one.
    static const std::list<std::unique_ptr<EffectInstance>>& Effects(const EntityObjectClass* e) {
        return e->GetEffectList()->GetEffects();
    }
    // Stopping moves the part to the end track but leaves the instance in the list, so a list
    // count alone does not show it. An instance without sound parts makes at() throw.
    static bool Stopped(const EffectInstance& instance) {
        return instance.GetSoundParts().at(0)->GetTrack() == EffectPartTemplate::kEndTrack;
    }
};

TEST_F(GameEffectUtilityTest, TheBoxOpeningReadStartsTheBoxEffectOnTheBoxOnly) {
    ClientSkillServices skills;
    ServiceHub& hub = Services();
    SkillServices* before = hub.InstalledSkills();
    // The network read reaches the effect through the installed skill service. The earlier service
    // is kept and put back at the end, because this one is a local.
    hub.SetSkills(&skills);
    SceneNetEntityLink link;
    link.Install();
    FlatWorldEntity* box = world.Add(0x310001, 70, D3DXVECTOR3(100, 50, 100));
    FlatWorldEntity* wolf = world.Add(0x40001, 3, D3DXVECTOR3(100, 50, 100));
    nettest::EntityDispatch dispatch;
    // Both entities get the same kind of message, so the difference in outcome comes from the
    // entity alone.
    for (FlatWorldEntity* e : {box, wolf})
        dispatch.Deliver(0x140A, fixtures::BoxOpenBody(e->GetID().m_Type, e->GetID().m_ID));
    ASSERT_EQ(Effects(box).size(), 1u);
    EXPECT_EQ(Effects(box).front()->GetHandle() >> 16, kBoxOpening);
    EXPECT_TRUE(Effects(wolf).empty());
    // The kind is the upper half of the type word: 0x310001 gives 0x31, which is 49, while the
    // wolf's 0x40001 gives 4 and is turned away.
    EXPECT_EQ(PlayKind49EntityEffect(wolf), -1);
    EXPECT_EQ(PlayKind49EntityEffect(nullptr), -1);
    // The box played its effect a moment ago, so the -1 below can come only from the missing
    // table.
    table.reset();
    EXPECT_EQ(PlayKind49EntityEffect(box), -1) << "no table, no entry";
    // The link is a local too, so it is uninstalled before it goes out of scope.
    NetEntityLink::Install(nullptr);
    hub.SetSkills(before);
}

TEST_F(GameEffectUtilityTest, EntityStartsNeedAnActorAndClearsEmptyTheList) {
    FlatWorldEntity* wolf = world.Add(0x40001, 3, D3DXVECTOR3(100, 50, 100));
    FlatWorldEntity* player = world.Add(0x30081, 9, D3DXVECTOR3(100, 50, 100));
    GameEffectEntry entry;
    // Owner 2 with subtype 69 is the box-opening record. It serves here as any valid entry, so a
    // failed start is due to the entity and not to the entry.
    table->GetEtcEffect(2, 69, &entry);
    EXPECT_EQ(PlayEntityGameEffect(entry, wolf, wolf->GetEffectList()), -1) << "no actor";
    GiveActor(wolf);
    GiveActor(player);
    EXPECT_NE(PlayEntityGameEffect(entry, wolf, wolf->GetEffectList()), -1);
    EXPECT_NE(PlayEntityGameEffect(entry, player, player->GetEffectList()), -1);
    // Started twice so that the clear below has to remove more than one instance.
    EXPECT_NE(PlayEntityGameEffect(entry, player, player->GetEffectList()), -1);

    // Players are found by their serial whatever the rest of their type word says.
    EXPECT_EQ(ClearEntityEffectsById(HalixID2(0x30000, 9)), -1);
    EXPECT_TRUE(Effects(player).empty());
    EXPECT_EQ(Effects(wolf).size(), 1u);
    // Same type word as the wolf but another serial: for anything but a player both must match.
    // The return value is -1 here as well as after a real clear, so it does not tell whether
    // something was removed.
    EXPECT_EQ(ClearEntityEffectsById(HalixID2(0x40001, 4)), -1);
    EXPECT_EQ(Effects(wolf).size(), 1u);
    EXPECT_EQ(ClearEntityEffectsById(wolf->GetID()), -1);
    EXPECT_TRUE(Effects(wolf).empty());

    PlayEntityGameEffect(entry, player, player->GetEffectList());
    ClearLocalPlayerEffects();
    EXPECT_EQ(Effects(player).size(), 1u) << "no local player yet";
    world.SetLocalPlayer(player);
    ClearLocalPlayerEffects();
    EXPECT_TRUE(Effects(player).empty());

    // A resurrection clears the entity's effects through the skill service.
    ClientSkillServices skills;
    ServiceHub& hub = Services();
    SkillServices* before = hub.InstalledSkills();
    // The service must be installed before the wolf enters the resurrection state, since the state
    // change reaches the clear through it.
    hub.SetSkills(&skills);
    PlayEntityGameEffect(entry, wolf, wolf->GetEffectList());
    wolf->Enter(0xC0001);
    EXPECT_TRUE(Effects(wolf).empty());
    hub.SetSkills(before);

    wolf->SetAttackPoint(D3DXVECTOR3(1, 2, 3));
    // Arming sets the pending mark and also resets the attack point to zero. A null entity is
    // accepted and ignored.
    ArmAttackShake(wolf);
    EXPECT_TRUE(wolf->IsAttackShakePending());
    EXPECT_EQ(wolf->GetAttackPoint(), D3DXVECTOR3(0, 0, 0));
    ArmAttackShake(nullptr);
}

TEST_F(GameEffectUtilityTest, FishingStatesStartTheirEffectAtTheSpotAndTheStandStopsThem) {
    ClientSkillServices skills;
    ServiceHub& hub = Services();
    SkillServices* before = hub.InstalledSkills();
    hub.SetSkills(&skills);
    FlatWorldEntity* me = world.Add(0x30081, 1, D3DXVECTOR3(100, 50, 100));
    // Placed in the casting state from the start, so when it shows no effect the reason is that it
    // is not the local player.
    FlatWorldEntity* other = world.Add(0x30081, 2, D3DXVECTOR3(100, 50, 100), 0x12000E);
    world.SetLocalPlayer(me);
    bool fishing = true;
    // Captures the flag by reference, so setting it to false later takes the fishing manager away
    // without a new hook.
    GetNetEntityStateHooks().hasFishingManager = [&](const NetEntityClass2*) { return fishing; };
    // The spot differs from the player's own place in all three coordinates, so the position check
    // below cannot pass by accident.
    GetGameEffectUtilityHooks().fishingSpot = [](const NetEntityClass2*, D3DXVECTOR3* spot) {
        *spot = D3DXVECTOR3(400, 40, 400);
        return true;
    };

    // Casting: the bait at the spot, on the local player's list; another player shows nothing.
    me->Enter(0x12000E);
    ASSERT_EQ(Effects(me).size(), 1u);
    const EffectInstance& bait = *Effects(me).back();
    EXPECT_EQ(bait.GetHandle() >> 16, 91u);
    EXPECT_EQ(bait.GetOwnerKind(), 3);
    EXPECT_EQ(bait.GetPosition(), D3DXVECTOR3(400, 40, 400));
    EXPECT_TRUE(IsFishingEffectOn());
    StartFishingStateEffect(other);
    EXPECT_TRUE(Effects(other).empty());

    // The catch stops the bait and the first rolling; standing stops the rest and clears the flag.
    me->Enter(0x12000F);
    me->Enter(0x120011);
    ASSERT_EQ(Effects(me).size(), 3u);
    StopFishingStateEffects(me);
    // Also returns false when no instance has the id, so an expected false means something only
    // together with the count of three checked above.
    auto stopped = [&](uint32_t id) {
        for (const auto& e : Effects(me))
            if ((e->GetHandle() >> 16) == id) return Stopped(*e);
        return false;
    };
    EXPECT_TRUE(stopped(91));
    EXPECT_TRUE(stopped(88));
    EXPECT_FALSE(stopped(89));
    // Entering the standing state does the stopping itself; no direct call is needed. It takes the
    // last rolling effect that the catch left running, and the flag goes with it.
    me->Enter(0x60006);
    EXPECT_TRUE(stopped(89));
    EXPECT_FALSE(IsFishingEffectOn());

    // Standing with the flag clear stops nothing; without a fishing manager nothing starts.
    me->Enter(0x12000E);
    fishing = false;
    // Reset by hand while the bait still plays, so the stop below has no flag to act on and must
    // leave it running.
    ResetFishingEffectFlag();
    StopFishingStateEffects(me);
    EXPECT_FALSE(Stopped(*Effects(me).back()));
    const size_t count = Effects(me).size();
    // The player is still in the casting state, which started a bait before; now the missing
    // fishing manager keeps the count unchanged.
    StartFishingStateEffect(me);
    EXPECT_EQ(Effects(me).size(), count);
    hub.SetSkills(before);
}

}  // namespace
