// The hit of an attack on its targets as the entity's hit code shows it through the installed hooks:
// the weapon's hit entries drawn from the injected random source, the skill's hit entry, the result
// effects, a monster's own effects, the weapon glow, the damage numbers of the local player's hits,
// the monsters' attack shake, and the table preview of the "/createeffect" command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "effect/EffectInstance.h"
#include "effect/EffectPart.h"
#include "effect/EffectPartTemplate.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EntityEffectList.h"
#include "effect/SoundPartTemplate.h"
#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "entity/HalixActorClass.h"
#include "entity/NetCommandRecord.h"
#include "entity/ProjectileHandOff.h"
#include "entity/SceneNetEntityLink.h"
#include "fixtures/GameEffectFileWriter.h"
#include "fixtures/TableWriter.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/PlayerItemHooks.h"
#include "net/CNetCommandManager.h"
#include "platform/win32/Paths.h"
#include "render/HalixCamera.h"
#include "skill/AttackHitHooks.h"
#include "skill/CSkillSlotManager.h"
#include "skill/EffectSynthesizer.h"
#include "skill/GameEffectTable.h"
#include "skill/RandomHelper.h"
#include "skill/SkillSlotHooks.h"
#include "skill/SkillUseRecord.h"
#include "support/EntityModelBase.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "tables/AnimationNameTable.h"
#include "tables/CTextTable.h"
#include "ui/BitmapFont.h"
#include "world/HCamera.h"

namespace {

using testsupport::FlatWorldEntity;

// High word 3 is the kind and the low word is 0x180, so the type is 0x30180. The monster type
// below is packed the same way, as 0x40007.
constexpr uint32_t kHitPlayerType = (3u << 16) | 0x80 | 0x100;
constexpr uint32_t kHitMonster = 7;
constexpr uint32_t kHitMonsterType = (4u << 16) | kHitMonster;
// The hit entry of this skill is shown on the first target of an attack, while that of kOtherSkill
// is shown on each target; the skill test compares the two.
constexpr uint32_t kListedSkill = 147;
constexpr uint32_t kOtherSkill = 150;

// Each (type, owner, subtype) key of the table gets its own entry id, in the order first asked.
uint32_t EntryId(int type, int owner, int subtype) {
    // The map is static, so a key keeps its id across tests and across several HitEffects objects.
    // The size is read before the insertion, so the first key gets 100, the next 101, and emplace
    // leaves an existing key's id unchanged.
    static std::map<std::tuple<int, int, int>, uint32_t> ids;
    return ids.emplace(std::make_tuple(type, owner, subtype), static_cast<uint32_t>(100 + ids.size()))
        .first->second;
}

fixtures::GameEffectFileRecord Entry(int type, int owner, int subtype) {
    fixtures::GameEffectFileRecord r;
    r.effectId = EntryId(type, owner, subtype);
    r.type = GameEffectTable::GetTypeName(type);
    r.subtype = GameEffectTable::GetSubtypeName(subtype);
    // The id also forms the effect name, for example "fx_100". HitEffects files a template under
    // exactly this name, which ties a table entry to something that can run.
    r.effectName = "fx_" + std::to_string(r.effectId);
    // Item entries name their owner by the weapon's text, so the weapon kind indexes the name
    // list; the other types store the number itself.
    if (type == GameEffectTable::kItem)
        r.extra = fixtures::kGameEffectWeaponNames[owner];
    else
        r.owner = owner;
    return r;
}

// Looping templates and a table with the entries the hits look up; the critical entry (14, 27) may be
// left out to show the fall-back.
struct HitEffects {
    // Fixes both which lookups succeed and the order of the ids, as this is where the keys are
    // first asked for. Expected lists in the tests follow this order. Adding or removing an entry
    // also changes the counts that the preview test expects.
    explicit HitEffects(bool critical = true) {
        std::vector<fixtures::GameEffectFileRecord> records;
        using T = GameEffectTable;
        // Weapon kind 5 and the bare hands, kind 13, have the three drawn hit entries 24, 25 and
        // 26. They are asked for first, so (5, 24) is id 100 and (13, 24) is id 103.
        for (int subtype : {24, 25, 26}) records.push_back(Entry(T::kItem, 5, subtype));
        for (int subtype : {24, 25, 26}) records.push_back(Entry(T::kItem, 13, subtype));
        // Weapon kind 2 has its first hit entry alone, so that a draw of 26 finds nothing and has
        // to fall back to 24.
        records.push_back(Entry(T::kItem, 2, 24));
        // Kind 14 holds the entries shared by the attackers: 24 and 25 for a monster's hit, 30 for
        // the glow and, when wanted, 27 for a critical hit.
        for (int subtype : {24, 25, 30}) records.push_back(Entry(T::kItem, 14, subtype));
        if (critical) records.push_back(Entry(T::kItem, 14, 27));
        records.push_back(Entry(T::kSkill, kListedSkill, 21));
        records.push_back(Entry(T::kSkill, kOtherSkill, 21));
        records.push_back(Entry(T::kSkill, kOtherSkill, 12));
        records.push_back(Entry(T::kEtc, 3, 63));
        records.push_back(Entry(T::kEtc, 3, 64));
        records.push_back(Entry(T::kEtc, 13, 101));
        records.push_back(Entry(T::kEtc, 0, 135));
        for (int subtype : {4, 5, 7, 8}) records.push_back(Entry(T::kMonster, kHitMonster, subtype));
        for (int subtype : {4, 7, 8}) records.push_back(Entry(T::kMonster, 510, subtype));
        records.push_back(Entry(T::kTrap, 2, 1));
        // A template of its own for each entry: a list keeps only two running copies of one template.
        for (const fixtures::GameEffectFileRecord& r : records) {
            auto effect = std::make_unique<EffectTemplate>();
            auto loop = std::make_unique<SoundPartTemplate>();
            // A looping part does not run out by itself, so whatever a hit starts is still there
            // when Running looks for it.
            loop->AddKey(EffectPartTemplate::kLoopTrack)->m_Duration = 1.0f;
            effect->AddItem(std::move(loop));
            effect->NumberItems();
            library.Add(EffectTypeName(r.effectName.c_str()), std::move(effect));
        }
        dir.Write("data/GameEffect.bin", fixtures::WriteGameEffectFile(records));
        // The table is made after the file is written and the path index flushed, so that its
        // constructor can find the file.
        win32::FlushPathIndex();
        table = std::make_unique<GameEffectTable>(dir.Join("data"));
    }

    testsupport::TempDir dir;
    EffectTemplateLibrary library;
    std::unique_ptr<GameEffectTable> table;
};

// The entry ids running on an entity's list, in order.
std::vector<uint32_t> Running(const EntityObjectClass* e) {
    std::vector<uint32_t> ids;
    // Effects already on their end track are left out. The entry id is the high 16 bits of the
    // instance handle, so shifting by 16 gives the number that EntryId handed out.
    for (const auto& instance : e->GetEffectList()->GetEffects())
        if (instance->GetSoundParts().at(0)->GetTrack() != EffectPartTemplate::kEndTrack)
            ids.push_back(instance->GetHandle() >> 16);
    // Sorting makes the comparison independent of the order in which a hit starts its effects.
    // Expected lists must therefore be in ascending id order: item entries first, then skill, etc
    // and monster entries.
    std::sort(ids.begin(), ids.end());
    return ids;
}

class HitPlayer : public CPlayer {
public:
    HitPlayer(uint32_t serial, const D3DXVECTOR3& at) {
        HalixID2 id(kHitPlayerType, serial);
        D3DXVECTOR3 zero(0, 0, 0), one(1, 1, 1);
        Setup(&id, "hero", &at, &zero, &one, 0, StateID(0x60006));
    }
};

// Every entity stands drawn and in view.
struct ReadyScene : BitmapFontScene {
    // These answers take visibility out of the test: whether a number is listed then depends on
    // the hit alone.
    Presence Find(const HalixID2&) override { return Presence::kReady; }
    bool BoxTopOnScreen(const HalixID2&, int* x, int* y) override {
        *x = *y = 0;
        return true;
    }
    bool Exists(const HalixID2&) override { return true; }
    bool InView(const HalixID2&) override { return true; }
};

struct AttackHitTest : ::testing::Test {
    AttackHitTest() {
        InstallSkillSlotHooks();
        InstallPlayerItemHooks();
        InstallAttackHitHooks();
        player = std::make_unique<HitPlayer>(1, D3DXVECTOR3(100, 50, 100));
        world.graph.AddEntity(player.get());
        world.graph.SetLocalPlayerKey(player->GetID());
        // The three monsters get serials 10 to 12 and stand at x 300 with z 100, 200 and 300, so
        // targets[0] is straight along x from the player and targets[2] is on the diagonal.
        for (int i = 0; i < 3; ++i) {
            FlatWorldEntity* t = world.Add(kHitMonsterType, 10 + i, D3DXVECTOR3(300, 50, 100 + 100.0f * i));
            // The actor has no script, but its presence matters: a monster without an actor does
            // not show its own attack effects.
            t->SetActor(new HalixActorClass(t, nullptr));
            t->SetHP(100);
            targets.push_back(t);
        }
        player->SetActor(new HalixActorClass(player.get(), nullptr));
        // The source returns one less than draw, so tests can write their draws starting from 1.
        // The lambda reads the member at the time of the call, so setting draw takes effect for
        // the next hit.
        RandomHelper::Source() = [this] { return draw - 1; };
    }
    // The random source and the party hook may capture this fixture, so they are cleared first.
    // The player has to leave the graph before it is deleted, or the graph would keep a dangling
    // pointer.
    ~AttackHitTest() override {
        RandomHelper::Source() = nullptr;
        GetAttackHitHooks() = AttackHitHooks();
        GetProjectileHandOffHooks() = ProjectileHandOffHooks();
        world.graph.RemoveEntity(player.get());
        player.reset();
        CBiotic::SetSkillSlotHooks({});
    }

    void Wield(int kind) {
        HalixItemSlotManager* slots = player->GetItemSlots();
        ASSERT_NE(slots, nullptr);
        // RemoveItem hands the item back without deleting it, so the old weapon is deleted here.
        // Emptying the slot first also lets a test change weapons as often as it likes.
        if (HalixItem* old = slots->GetItem(HalixItemSlotManager::kEquipInven, 5)) {
            slots->RemoveItem(HalixItemSlotManager::kEquipInven, 5);
            delete old;
        }
        // A kind of 0 means bare hands: the slot stays empty.
        if (kind <= 0) return;
        auto* item = new HalixItem(HalixID2(0x70001, 5), nullptr);
        // Attribute 0 carries the weapon kind that selects the item entries, for example 5 for the
        // entries (5, 24) to (5, 26).
        item->SetAttribute(0, kind);
        ASSERT_NE(slots->PutItem(HalixItemSlotManager::kEquipInven, 5, item), 0);
    }
    void Hold(uint32_t skill) {
        // The record needs no more than the skill id: it makes the player count as being under
        // that skill's effect.
        SkillEffectRecord r;
        r.skillId = static_cast<uint16_t>(skill);
        player->GetSkillSlotManager()->InsertSkillEffect(r);
    }
    // Builds a result with the same code for the first count monsters, so count may be at most
    // three, the size of targets. The action and skill ids keep their defaults unless the test
    // sets them afterwards.
    NetCommandRecord Attack(const EntityObjectClass* attacker, uint32_t result, int count = 1) {
        NetCommandRecord c;
        c.m_FirstWord = NetCommandRecord::kAttackResult;
        c.m_Entity = attacker->GetID();
        c.m_TargetCount = static_cast<uint8_t>(count);
        for (int i = 0; i < count; ++i) {
            c.m_Targets[i].m_State = HitResult::kHit;
            c.m_Targets[i].m_Target = targets[static_cast<size_t>(i)]->GetID();
            c.m_Targets[i].m_ResultCode = result;
            c.m_Targets[i].m_TotalDamage = c.m_Targets[i].m_BaseDamage = 17;
            // Deliberately not 100 minus 17, so a test can tell whether the hit points come from
            // the record or from subtracting the damage.
            c.m_Targets[i].m_HitPointsLeft = 50;
        }
        return c;
    }
    // Clears the player and the three fixture monsters; an entity that a test adds itself is not
    // touched.
    void ClearEffects() {
        player->GetEffectList()->DeleteAll();
        for (FlatWorldEntity* t : targets) t->GetEffectList()->DeleteAll();
    }
    // The hit as the entity's hit code hands it over: the command hit hook on the target.
    void ShowHit(NetCommandRecord& command, int index) {
        // The target is looked up by its key in the graph, so it must have been added there. The
        // command goes on by reference, and what one hit changes in it is seen by the next.
        auto* target =
            dynamic_cast<NetEntityClass2*>(world.graph.FindEntity(command.m_Targets[index].m_Target));
        ASSERT_NE(target, nullptr);
        GetProjectileHandOffHooks().playCommandHitEffect(command, index, *target);
    }

    HitEffects effects;
    testsupport::FlatEntityWorld world;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    std::unique_ptr<HitPlayer> player;
    std::vector<FlatWorldEntity*> targets;
    int draw = 1;
};

// For a plain hit, draw 1 gives entry 24, draws 2 to 4 give 25, and draws 5 and 6 give 26. A
// critical skips the draw and uses (14, 27). Weapon kind 2 with draw 5 would get (2, 26), which is
// not in the table, and so shows (2, 24).
TEST_F(AttackHitTest, APlayersWeaponHitIsDrawnFromTheRandomSource) {
    using T = GameEffectTable;
    // Sounds: the weapon's hit (257, 259) or critical hit (258), and the attacker's shout on a critical.
    struct Case {
        int weapon;
        uint32_t result;
        int32_t action;
        int draw;
        std::vector<uint32_t> expected;
        size_t sounds;
    } cases[] = {
        {5, 257, 0, 1, {EntryId(T::kItem, 5, 24)}, 1},
        {5, 257, 0, 2, {EntryId(T::kItem, 5, 25)}, 1},
        {5, 257, 0, 4, {EntryId(T::kItem, 5, 25)}, 1},
        {5, 257, 0, 5, {EntryId(T::kItem, 5, 26)}, 1},
        {5, 257, 0, 6, {EntryId(T::kItem, 5, 26)}, 1},
        {5, 258, 0, 1, {EntryId(T::kItem, 14, 27)}, 2},
        {5, 259, 1026, 1, {EntryId(T::kItem, 14, 27)}, 1},  // the critical action whatever the result
        {2, 257, 0, 5, {EntryId(T::kItem, 2, 24)}, 1},      // no (2, 26): the first hit entry
        {5, 260, 0, 1, {}, 0},                              // a block shows no weapon hit
        {0, 260, 0, 3, {EntryId(T::kItem, 13, 25)}, 0},     // bare hands whatever the result
        {0, 257, 0, 6, {EntryId(T::kItem, 13, 26)}, 0},
    };
    for (const Case& c : cases) {
        // Effects and sounds are cleared for each row, since both are compared as complete results
        // and not as additions.
        ClearEffects();
        sound.entitySounds.clear();
        Wield(c.weapon);
        draw = c.draw;
        NetCommandRecord command = Attack(player.get(), c.result);
        command.m_ActionId = c.action;
        ShowHit(command, 0);
        EXPECT_EQ(Running(targets[0]), c.expected) << c.weapon << " " << c.result << " draw " << c.draw;
        // The weapon's effect belongs to the one who is hit; nothing may start on the attacker.
        EXPECT_TRUE(Running(player.get()).empty());
        EXPECT_EQ(sound.entitySounds.size(), c.sounds) << c.weapon << " " << c.result;
    }

    // Without the critical entry the weapon's first hit entry stands in.
    effects.table.reset();
    // The ids come out the same as before because EntryId remembers its keys. The first table is
    // dropped beforehand, so this one, without (14, 27), is the one the hits use.
    HitEffects noCritical(false);
    ClearEffects();
    Wield(5);
    NetCommandRecord critical = Attack(player.get(), 258);
    ShowHit(critical, 0);
    // draw is still 6 from the last row, which for an ordinary hit would give entry 26. Getting 24
    // shows that the fall-back takes the first entry and does not draw.
    EXPECT_EQ(Running(targets[0]), std::vector<uint32_t>{EntryId(T::kItem, 5, 24)});
}

TEST_F(AttackHitTest, AListedSkillsHitEntryGoesToTheFirstTargetOnly) {
    using T = GameEffectTable;
    Wield(5);
    draw = 1;
    for (uint32_t skill : {kListedSkill, kOtherSkill}) {
        ClearEffects();
        NetCommandRecord command = Attack(player.get(), 257, 3);
        command.m_SkillId = static_cast<uint16_t>(skill);
        // All three hits use the same command object, in target order, as the real hit code would
        // go through them. This matters because the first hit may change the command for the later
        // ones.
        for (int i = 0; i < 3; ++i) ShowHit(command, i);
        const uint32_t hit = EntryId(T::kSkill, static_cast<int>(skill), 21);
        const uint32_t weapon = EntryId(T::kItem, 5, 24);
        EXPECT_EQ(Running(targets[0]), (std::vector<uint32_t>{weapon, hit})) << skill;
        // For the listed skill the first hit shows the skill's entry and then sets the command's
        // skill id to 0, so targets 1 and 2 find no skill and get the weapon hit alone.
        const std::vector<uint32_t> later =
            skill == kListedSkill ? std::vector<uint32_t>{weapon} : std::vector<uint32_t>{weapon, hit};
        EXPECT_EQ(Running(targets[1]), later) << skill;
        EXPECT_EQ(Running(targets[2]), later) << skill;
        EXPECT_EQ(command.m_SkillId, skill == kListedSkill ? 0 : skill);
    }
}

TEST_F(AttackHitTest, AGlowReplacesTheWeaponHitOnlyWithAWeapon) {
    using T = GameEffectTable;
    // The player carries this skill effect for the whole test; what differs between the two halves
    // is the weapon.
    Hold(19074);
    draw = 1;
    Wield(5);
    NetCommandRecord command = Attack(player.get(), 257);
    ShowHit(command, 0);
    // The list holds the glow's entry and nothing else, so (5, 24), which draw 1 would have given,
    // was replaced and not added to.
    EXPECT_EQ(Running(targets[0]), std::vector<uint32_t>{EntryId(T::kItem, 14, 30)});

    ClearEffects();
    Wield(0);
    NetCommandRecord bare = Attack(player.get(), 257);
    ShowHit(bare, 0);
    // With an empty weapon slot the effect held makes no difference, and draw 1 gives the ordinary
    // bare-hand entry.
    EXPECT_EQ(Running(targets[0]), std::vector<uint32_t>{EntryId(T::kItem, 13, 24)});
}

// A monster has no weapon kind, so its hits use kind 14: entry 24 for draw 1, 25 for draw 3 and 27
// for a critical. On top of that come its own entries 4 and 7. A block, result 260, drops the
// first part but keeps the monster's own two.
TEST_F(AttackHitTest, AMonsterHitsWithTheBaseEntriesAndShowsItsOwnAttack) {
    using T = GameEffectTable;
    FlatWorldEntity* monster = targets[2];
    HitPlayer* victim = player.get();
    struct Case {
        uint32_t result;
        int draw;
        bool withActor;
        std::vector<uint32_t> onTarget;
    } cases[] = {
        {257, 1, true, {EntryId(T::kItem, 14, 24), EntryId(T::kMonster, 7, 4), EntryId(T::kMonster, 7, 7)}},
        {257, 3, true, {EntryId(T::kItem, 14, 25), EntryId(T::kMonster, 7, 4), EntryId(T::kMonster, 7, 7)}},
        {258, 1, true, {EntryId(T::kItem, 14, 27), EntryId(T::kMonster, 7, 4), EntryId(T::kMonster, 7, 7)}},
        {260, 1, true, {EntryId(T::kMonster, 7, 4), EntryId(T::kMonster, 7, 7)}},
        {257, 1, false, {EntryId(T::kItem, 14, 24)}},
    };
    for (const Case& c : cases) {
        ClearEffects();
        sound.entitySounds.clear();
        draw = c.draw;
        if (!c.withActor) {
            // The test deletes the actor itself and then clears the pointer. It is not put back,
            // so the row without an actor has to stay the last one.
            delete monster->GetActor();
            monster->SetActor(nullptr);
        }
        NetCommandRecord command;
        command.m_FirstWord = NetCommandRecord::kAttackResult;
        command.m_Entity = monster->GetID();
        command.m_TargetCount = 1;
        command.m_Targets[0].m_Target = victim->GetID();
        command.m_Targets[0].m_ResultCode = c.result;
        // The monster's own effect starts on the list handed in with the hit: the target's.
        EXPECT_EQ(EffectSynthesizer::PresentAttackHit(command, victim->GetEffectList(), 0), -1);
        EXPECT_EQ(Running(victim), c.onTarget) << c.result << " draw " << c.draw;
        // Unlike a player's attack, a monster's ordinary or critical hit plays no entity sound
        // here; the one sound is that of the blocking player.
        EXPECT_EQ(sound.entitySounds.size(), c.result == 260 ? 1u : 0u) << "a player's block is heard";
    }
    // The target was lit from the side of the attacker, a hundred units towards it and raised.
    const EntityHitLight& light = victim->GetHitLight();
    EXPECT_EQ(light.m_bOn, 1);
    EXPECT_FLOAT_EQ(light.m_fRange, 300.0f);
    // The victim is at (100, 50, 100) and the monster at (300, 50, 300), so the offset is 200
    // along both x and z and its length about 282.84. A hundred units along it adds 70.71, which
    // puts x at about 170.71.
    EXPECT_FLOAT_EQ(light.m_Position.x,
                    100.0f + 100.0f * 200.0f / std::sqrt(200.0f * 200.0f + 200.0f * 200.0f));
    // The victim's height of 50 raised by 100.
    EXPECT_FLOAT_EQ(light.m_Position.y, 150.0f);
}

TEST_F(AttackHitTest, ResultCodesStartTheirOwnEffectsAndNotices) {
    using T = GameEffectTable;
    // With bare hands and draw 2 the weapon part of a hit is (13, 25) throughout, which is the
    // entry that turns up next to the result's own effects below.
    Wield(0);
    draw = 2;
    auto run = [&](uint32_t result) {
        ClearEffects();
        NetCommandRecord command = Attack(player.get(), result);
        ShowHit(command, 0);
    };
    run(262);
    // Results 262 and 267 start their effect on the attacker, not on the target, so the attacker's
    // list is the one checked.
    EXPECT_EQ(Running(player.get()), std::vector<uint32_t>{EntryId(T::kEtc, 3, 63)});
    run(267);
    EXPECT_EQ(Running(player.get()), std::vector<uint32_t>{EntryId(T::kEtc, 13, 101)});
    // The whole sound list is compared, so this also shows that result 262 before it played none
    // of these sounds.
    EXPECT_EQ(sound.sounds, std::vector<std::string>{"BattleMode_Win.wav"});

    // The party's effect goes to each member found, only with its feature on.
    GetAttackHitHooks().partyMemberKeys = [this] {
        // Besides a real member the list has an empty key and a serial, 99, that no entity in the
        // graph has. Both have to be passed over without stopping the walk.
        return std::vector<HalixID2>{HalixID2(), targets[1]->GetID(), HalixID2(kHitMonsterType, 99)};
    };
    run(265);
    // Feature 18 is still off, so the same result code that works a few lines further down starts
    // nothing on the member.
    EXPECT_TRUE(Running(targets[1]).empty());
    world.SetFeature(18, true);
    run(265);
    EXPECT_EQ(Running(targets[1]), std::vector<uint32_t>{EntryId(T::kEtc, 3, 63)});

    run(268);
    // Without feature 167 result 268 shows the ordinary bare-hand hit; switching the feature on
    // adds the mark (0, 135) and leaves the hit as it was.
    EXPECT_EQ(Running(targets[0]), std::vector<uint32_t>{EntryId(T::kItem, 13, 25)});
    world.SetFeature(167, true);
    run(268);
    EXPECT_EQ(Running(targets[0]),
              (std::vector<uint32_t>{EntryId(T::kItem, 13, 25), EntryId(T::kEtc, 0, 135)}));
    EXPECT_TRUE(chat.lines.empty()) << "the notice is for a marked local player only";

    // The local player marked by a monster's hit reads the notice.
    testsupport::TableWriter texts(CTextTable::kTextRecordSize);
    // The notice is looked up by text id 5098, so the record must carry that id for the chat line
    // to appear.
    texts.AppendRecord(testsupport::tables::TextRecord(5098, "You are marked."));
    texts.WriteTo(effects.dir.Path() + "/data/Text.bin");
    effects.dir.Write("data/UIText.bin", "");
    win32::FlushPathIndex();
    CTextTable table((effects.dir.Path() + "/data").c_str());
    // The global pointer is about to refer to a local table, so the old value is kept and put back
    // before the test ends.
    CTextTable* saved = g_pTextTable;
    g_pTextTable = &table;
    ClearEffects();
    NetCommandRecord command;
    command.m_FirstWord = NetCommandRecord::kAttackResult;
    command.m_Entity = targets[2]->GetID();
    command.m_TargetCount = 1;
    command.m_Targets[0].m_Target = player->GetID();
    command.m_Targets[0].m_ResultCode = 268;
    EffectSynthesizer::PresentAttackHit(command, player->GetEffectList(), 0);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"You are marked."});
    EXPECT_EQ(chat.kinds, std::vector<int>{6});
    const std::vector<uint32_t> marked = Running(player.get());
    // The monster's hit starts other entries on the player too, so the mark is searched for
    // instead of comparing the whole list.
    EXPECT_NE(std::find(marked.begin(), marked.end(), EntryId(T::kEtc, 0, 135)), marked.end());

    // A monster of the few that show no effect of their own marks nobody.
    FlatWorldEntity* boss = world.Add((4u << 16) | 510u, 20, D3DXVECTOR3(300, 50, 500));
    // The actor is needed for the check to mean anything: without one, no monster would show an
    // effect of its own, whatever its type.
    boss->SetActor(new HalixActorClass(boss, nullptr));
    ClearEffects();
    chat.lines.clear();
    // The command is otherwise unchanged and still carries result 268, so the attacker's type is
    // the one difference from the hit that did mark the player.
    command.m_Entity = boss->GetID();
    EffectSynthesizer::PresentAttackHit(command, player->GetEffectList(), 0);
    g_pTextTable = saved;
    EXPECT_TRUE(chat.lines.empty());
    const std::vector<uint32_t> unmarked = Running(player.get());
    EXPECT_EQ(std::find(unmarked.begin(), unmarked.end(), EntryId(T::kEtc, 0, 135)), unmarked.end());
}

// Two persistent skills switch the caster's optional look parts while their effect lasts.
TEST_F(AttackHitTest, TheLookPartsSkillsSetAndRestoreThePartsMode) {
    SkillUseRecord record;
    record.owner = player->GetID();
    record.phase = SkillUseRecord::kEffectStarted;
    // Sent first with feature 146 off, so the parts mode must not change even though the skill is
    // one of the two.
    record.skillId = 36897;
    EffectSynthesizer::PresentSkillEvent(record);
    EXPECT_EQ(player->GetPartsMode(), 0) << "only with the feature on";
    world.SetFeature(146, true);
    // Both phases run for each skill: the start sets the mode to 1 and the end returns it to 0,
    // which is also the starting state the next skill needs.
    for (uint16_t skill : {36897, 40975}) {
        record.skillId = skill;
        record.phase = SkillUseRecord::kEffectStarted;
        EffectSynthesizer::PresentSkillEvent(record);
        EXPECT_EQ(player->GetPartsMode(), 1) << skill;
        record.phase = SkillUseRecord::kEffectEnded;
        EffectSynthesizer::PresentSkillEvent(record);
        EXPECT_EQ(player->GetPartsMode(), 0) << skill;
    }
    // The number right after the first skill, sent with the feature on. The mode staying 0 shows
    // that the skills are matched one by one and not as a range.
    record.skillId = 36898;
    record.phase = SkillUseRecord::kEffectStarted;
    EffectSynthesizer::PresentSkillEvent(record);
    EXPECT_EQ(player->GetPartsMode(), 0);
}

// The local player's plain attack on the boar: the hit code's hooks show the damage as floating numbers.
TEST_F(AttackHitTest, TheLocalPlayersHitOnTheBoarReachesTheFloatingNumbers) {
    CNetCommandManager commands;
    BitmapFont numbers(std::make_unique<ReadyScene>());
    SceneNetEntityLink link;
    // Passes the numbers on to the font, so the test covers the path from the applied hit through
    // the entity link to the list of floating numbers.
    link.m_StrikeInfo = [](const HalixID2& entity, const std::string& text, const std::string& bonus,
                           int32_t kind, float delay, int32_t code) {
        BitmapFont::GetInstance()->AddStrikeInfo(entity, text, bonus, kind, delay, code);
    };
    link.Install();
    Wield(5);
    NetCommandRecord command = Attack(player.get(), 257);
    // The entity keeps a pointer to this local command, so it is taken back right after the hits
    // are applied.
    player->SetCurrentCommand(&command);
    player->ApplyAllHits();
    player->SetCurrentCommand(nullptr);

    ASSERT_EQ(numbers.GetActiveList().size(), 1u);
    const StrikeInfo* shown = numbers.GetActiveList().front();
    EXPECT_EQ(shown->m_Entity, targets[0]->GetID());
    EXPECT_EQ(shown->m_Text, "17");
    // Applying the hits marks the command itself as shown, which is why it is passed around by
    // pointer and not copied.
    EXPECT_EQ(command.m_bShown, 1);
    // The monster had 100 and the damage is 17, yet it ends at 50: the hit points are taken from
    // the record and not calculated from the damage.
    EXPECT_EQ(targets[0]->GetHP(), 50);
    EXPECT_FALSE(Running(targets[0]).empty()) << "the weapon hit shows too";

    // A hit between two others is not the local player's to see.
    FlatWorldEntity* other = world.Add(kHitPlayerType, 40, D3DXVECTOR3(200, 50, 100));
    // The attacker has a player's type but serial 40, so it is not the local player, and neither
    // is the target.
    NetCommandRecord elsewhere = Attack(other, 257);
    ShowHit(elsewhere, 0);
    EXPECT_EQ(numbers.GetActiveList().size(), 1u);
}

// A limit of 0 means no limit. Otherwise the walk stops when the count has gone past the limit, so
// limit 3 starts 4 effects and limit 8 starts 9. Monster entries number 4 + 3 = 7 and skill
// entries 3, which gives 10 for type -1.
TEST_F(AttackHitTest, ThePreviewStartsTableEntriesOnTheLocalPlayerUpToTheLimit) {
    struct Case {
        int32_t type, key, limit;
        int started;
    } cases[] = {
        {1, 0, 3, 4},                           // the limit ends the walk once passed
        {3, 5, 0, 3},                           // one weapon kind's entries
        {3, 0, 0, 0},                           // no kind 0: a key of 0 walks all keys of types 1 and 2 only
        {2, 0, 0, 3},                           // every skill entry
        {2, kOtherSkill, 0, 2}, {1, -5, 0, 7},  // every monster entry
        {-1, 0, 0, 10},                         // every monster, then every skill entry
        {-1, 0, 8, 9},          {4, 3, 0, 2},
        {6, 2, 0, 1},           {7, kOtherSkill, 0, 0},  // the second-form entries are not previewed
    };
    for (const Case& c : cases) {
        // Effects of the row before would otherwise be counted in this row's running total.
        player->GetEffectList()->DeleteAll();
        EXPECT_EQ(EffectSynthesizer::PreviewEffectTable(c.type, c.key, c.limit), c.started)
            << c.type << " " << c.key << " " << c.limit;
        // Comparing the return value with the list shows that each counted entry really runs. It
        // works because every entry has its own template, so the limit of two copies does not
        // apply.
        EXPECT_EQ(Running(player.get()).size(), static_cast<size_t>(c.started));
    }
}

// A monster with an attack shake, made and driven as the client makes it: its melee attack arms the
// shake and the attack's first frames start its effect, store the shake point and shake the camera.
struct AttackShakeTest : ::testing::Test, testsupport::EntityModelBase {
    // Number 510 is a monster with an attack shake. 511 below differs in the number alone and has
    // no shake, so it serves as the counterexample.
    static constexpr uint32_t kShaker = (4u << 16) | 510;
    static constexpr uint32_t kPlain = (4u << 16) | 511;

    AttackShakeTest() {
        AddScript(kShaker);
        AddScript(kPlain);
        AddScript(kHitPlayerType);
        // The name table is shared by the process, so one is made just when no other exists, and
        // the fixture then owns it.
        if (!AnimationNameTable::GetInstance()) names = std::make_unique<AnimationNameTable>();
        UseScripts();
        InstallSkillSlotHooks();
        InstallAttackHitHooks();
        SceneGraphClass::SetInstance(&graph);
    }
    ~AttackShakeTest() override {
        for (NetEntityClass2* e : made) {
            // An entity leaves the graph before the factory releases it, so the graph does not
            // keep a pointer to a released entity.
            graph.RemoveEntity(e);
            factory.ReleaseEntity(e);
        }
        SceneGraphClass::SetInstance(nullptr);
        GetProjectileHandOffHooks() = ProjectileHandOffHooks();
        EntityTemplateDb::SetScriptTable(nullptr);
        CBiotic::SetSkillSlotHooks({});
    }
    // Returns null when the factory gives nothing or something that is not a NetEntityClass2. Such
    // an entity is neither put into the graph nor remembered for the clean-up, so the caller has
    // to check the result.
    NetEntityClass2* Create(uint32_t type, uint32_t serial, const D3DXVECTOR3& at) {
        EntityCreateInfo r;
        r.m_ID = HalixID2(type, serial);
        r.m_Name = "m";
        r.m_Position = at;
        r.m_InitialState = StateID(0x60006);
        auto* e = dynamic_cast<NetEntityClass2*>(factory.CreateWorldEntity(&r, nullptr));
        if (e) {
            made.push_back(e);
            graph.AddEntity(e);
        }
        return e;
    }
    // The monster's melee attack on the target: the state's entry and one update.
    void Attack(NetEntityClass2* monster, NetEntityClass2* target, NetCommandRecord& command) {
        command.m_FirstWord = NetCommandRecord::kAttackResult;
        command.m_Entity = monster->GetID();
        command.m_TargetCount = 1;
        command.m_Targets[0].m_Target = target->GetID();
        command.m_Targets[0].m_ResultCode = 257;
        command.m_Targets[0].m_HitPointsLeft = 10;
        // The command is set before the state changes, so that it is already there when the update
        // below enters the attack state. The monster keeps the pointer, so the caller's command
        // must live until the test clears it.
        monster->SetCurrentCommand(&command);
        monster->SetNextState(StateID(0x20001));
        monster->ProcessUpdateEvent();
    }

    HitEffects effects;
    std::unique_ptr<AnimationNameTable> names;
    SceneGraphClass graph{nullptr, nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          100.0f,  108140.0f, 15000.0f, 500.0f};
    CEntityFactory factory{0.01f};
    // Declared before camera, which is given its address, so that it also outlives it.
    HalixCamera engine;
    HCamera camera{HalixID2(0x10000, 1), &engine};
    std::vector<NetEntityClass2*> made;
};

TEST_F(AttackShakeTest, TheFirstFramesOfAShakersAttackShakeTheCameraOnce) {
    NetEntityClass2* target = Create(kHitPlayerType, 1, D3DXVECTOR3(0, 0, 0));
    NetEntityClass2* shaker = Create(kShaker, 2, D3DXVECTOR3(0, 0, 300));
    ASSERT_TRUE(shaker && target && shaker->IsActorReady());
    // A progress of 30 lies past the first frames of the attack, so the shake is armed on entry
    // but does not go off yet.
    model.m_Progress = 30.0f;
    NetCommandRecord command;
    Attack(shaker, target, command);
    EXPECT_TRUE(shaker->IsAttackShakePending()) << "armed as the attack began, waiting for its start";
    EXPECT_EQ(camera.m_bShakeActive, 0);

    // Back in the first frames, the next update uses up the armed shake: the pending flag falls
    // and the camera starts shaking.
    model.m_Progress = 1.0f;
    shaker->ProcessUpdateEvent();
    EXPECT_FALSE(shaker->IsAttackShakePending());
    EXPECT_NE(camera.m_bShakeActive, 0);
    // (-300, 100, 400) turned with the monster, which faces its target: about the vertical axis only.
    const D3DXVECTOR3 turn = shaker->GetRotation();
    // The expected point below is worked out for a turn about y alone, so any other rotation has
    // to stop the test here.
    ASSERT_EQ(turn.x, 0.0f);
    ASSERT_EQ(turn.z, 0.0f);
    const D3DXVECTOR3 point = shaker->GetAttackPoint();
    // With no turn the point would be (-300, 100, 400); a half turn would give (300, 100, -400).
    // The monster's own position is not part of it, although it stands at z 300.
    EXPECT_NEAR(point.x, -300.0f * std::cos(turn.y) + 400.0f * std::sin(turn.y), 0.01f);
    EXPECT_NEAR(point.y, 100.0f, 0.01f);
    EXPECT_NEAR(point.z, 300.0f * std::sin(turn.y) + 400.0f * std::cos(turn.y), 0.01f);
    const int animation = shaker->GetActor()->GetCurrentAnimation();
    // The attack may play either of two animations, so both are accepted.
    ASSERT_TRUE(animation == 11 || animation == 12) << animation;
    EXPECT_EQ(shaker->GetEffectList()->GetEffectCount(), 1u) << "the attack's own effect by name";

    // Another monster outside the shaking areas has none.
    camera.m_bShakeActive = 0;
    // The camera flag was cleared by hand just before, so a shake seen from here on could come
    // only from this monster. The model's progress is still 1, the same moment at which the first
    // monster shook the camera.
    NetEntityClass2* plain = Create(kPlain, 3, D3DXVECTOR3(0, 0, -300));
    NetCommandRecord other;
    Attack(plain, target, other);
    plain->ProcessUpdateEvent();
    // The flag is armed for this monster as well, but nothing uses it up, so it stays set while
    // the camera stays still.
    EXPECT_TRUE(plain->IsAttackShakePending());
    EXPECT_EQ(camera.m_bShakeActive, 0);
    // Both commands are locals of this test, while the monsters live on until the fixture's
    // destructor, so the pointers are cleared first.
    shaker->SetCurrentCommand(nullptr);
    plain->SetCurrentCommand(nullptr);
}

}  // namespace
