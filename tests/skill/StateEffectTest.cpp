// The synthesizer's projectile queue and the weapon glow of the state skill effects on a player.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ServiceHub.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPart.h"
#include "effect/EffectPartTemplate.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EntityEffectList.h"
#include "effect/ProgEffectLibrary.h"
#include "effect/SoundPartTemplate.h"
#include "effect/UFO_Entity.h"
#include "entity/CPlayer.h"
#include "entity/PlayerSwingTrails.h"
#include "fixtures/GameEffectFileWriter.h"
#include "item/EntityEquipSide.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/PlayerItemHooks.h"
#include "platform/win32/Paths.h"
#include "skill/CSkillSlotManager.h"
#include "skill/ClientSkillServices.h"
#include "skill/EffectSynthesizer.h"
#include "skill/GameEffectTable.h"
#include "skill/SkillSlotHooks.h"
#include "support/BugReportCapture.h"
#include "support/FlatEntityWorld.h"
#include "support/TempDir.h"
#include "world/SceneGraphClass.h"

namespace {

// The counter belongs to the test, not to the projectile, so the number of draws can still be read
// whatever happens to the object. It must outlive every arrow that points to it.
struct CountingArrow : UFO_Entity {
    int* renders;
    explicit CountingArrow(int* r) : renders(r) {}
    void Render() override { ++*renders; }
};

TEST(ArrowQueue, DrawsQueuedProjectilesOnce) {
    testsupport::BugReportCapture reports;
    // The queue is static and shared by all tests in the process, so each test empties it first;
    // otherwise a leftover entry would upset the counts.
    EffectSynthesizer::ClearArrows();
    int renders = 0;
    auto* kept = new CountingArrow(&renders);
    EffectSynthesizer::AddArrow(kept);
    // The null pointer is reported rather than queued. The capture opened at the top of the test
    // sees that one report, which the last check counts.
    EffectSynthesizer::AddArrow(nullptr);
    EXPECT_EQ(EffectSynthesizer::GetArrowCount(), 1u) << "a dead pointer is not queued";
    // A pass draws each queued entry and empties the queue, so an arrow must be added again for
    // each pass it is to appear in.
    EffectSynthesizer::RenderArrows();
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(EffectSynthesizer::GetArrowCount(), 0u);
    EffectSynthesizer::RenderArrows();
    EXPECT_EQ(renders, 1) << "a pass with nothing flying draws nothing";

    // The scene graph's hook draws them; the frame's clear drops what no pass drew.
    InstallArrowQueue();
    EffectSynthesizer::AddArrow(kept);
    SceneGraphClass::Hooks().renderArrows();
    EXPECT_EQ(renders, 2);
    EffectSynthesizer::AddArrow(kept);
    EffectSynthesizer::ClearArrows();
    EffectSynthesizer::RenderArrows();
    EXPECT_EQ(renders, 2);
    // The hook table is global and outlives this test, so the entry is taken out again.
    SceneGraphClass::Hooks().renderArrows = nullptr;
    // The queue only borrows its pointers: neither a pass nor a clear deletes the arrow, so the
    // test frees it, after its last entry has left the queue.
    delete kept;
    EXPECT_EQ(reports.Count("Arrow Bad Pointer"), 1u);
}

TEST(ArrowQueue, ProjectilesGoingBackToTheirPoolAreSkipped) {
    EffectSynthesizer::ClearArrows();
    int renders = 0;
    CountingArrow first(&renders), second(&renders);
    EffectSynthesizer::AddArrow(&first);
    EffectSynthesizer::AddArrow(&second);
    // Queued a second time on purpose: the release has to drop both entries of this arrow, since
    // one left behind would raise the count to 2.
    EffectSynthesizer::AddArrow(&first);
    std::vector<UFO_Entity*> leaving{&first};
    // The call consumes the list it is given, leaving it empty.
    EffectSynthesizer::ReleaseEntityArrows(leaving);
    EXPECT_TRUE(leaving.empty());
    EffectSynthesizer::RenderArrows();
    EXPECT_EQ(renders, 1) << "only the one still owned is drawn";
}

// Every weapon kind 1-13 has a glow entry for each subtype 28-35, with id kind * 100 + subtype; the
// template loops until it is stopped.
struct StateEffectTest : ::testing::Test {
    // Subtypes stay below 100, so ids of different kinds cannot collide: kind 5 with subtype 28
    // gives 528, kind 13 with subtype 30 gives 1330.
    static uint32_t Id(int kind, int subtype) { return static_cast<uint32_t>(kind * 100 + subtype); }

    // The order matters: the effect table is built only after its file has been written and the
    // path index flushed, and the hooks are installed before the player is set up.
    StateEffectTest() {
        auto effect = std::make_unique<EffectTemplate>();
        auto sound = std::make_unique<SoundPartTemplate>();
        // Running() tells a live glow by the track of this sound part, so the template needs at
        // least one, and its loop key keeps it off the end track until it is stopped.
        sound->AddKey(EffectPartTemplate::kLoopTrack)->m_Duration = 1.0f;
        effect->AddItem(std::move(sound));
        effect->NumberItems();
        library.Add(EffectTypeName("fx_glow"), std::move(effect));
        std::vector<fixtures::GameEffectFileRecord> records;
        for (int kind = 1; kind <= 13; ++kind)
            for (int subtype = 28; subtype <= 35; ++subtype) {
                fixtures::GameEffectFileRecord r;
                r.effectId = Id(kind, subtype);
                r.extra = fixtures::kGameEffectWeaponNames[kind];
                r.type = "GAMEEFFECT_TYPE_ITEM";
                r.subtype = GameEffectTable::GetSubtypeName(subtype);
                r.effectName = "fx_glow";
                records.push_back(r);
            }
        // Swing trails: kinds 1-8 name "trail_<kind>", the female variant of kind 7 "trail_7f".
        for (int kind = 1; kind <= 8; ++kind) {
            fixtures::GameEffectFileRecord r;
            r.effectId = Id(kind, 43);
            r.extra = fixtures::kGameEffectWeaponNames[kind];
            r.type = "GAMEEFFECT_TYPE_ITEM";
            r.subtype = GameEffectTable::GetSubtypeName(43);
            r.effectName = "trail_" + std::to_string(kind);
            records.push_back(r);
            // The record is reused for the second entry, 744. push_back stored a copy, so changing
            // r leaves entry 743 as it was.
            if (kind == 7) {
                r.effectId = Id(kind, 44);
                r.subtype = GameEffectTable::GetSubtypeName(44);
                r.effectName = "trail_7f";
                records.push_back(r);
            }
        }
        // The table also names trail_3 and trail_4, which get no definition here; the last test
        // adds its own trail_3.
        for (const char* name :
             {"trail_1", "trail_2", "trail_5", "trail_6", "trail_7", "trail_7f", "trail_8"}) {
            auto d = std::make_unique<ProgEffectDefinition>();
            d->m_Name = name;
            // Marker names: a trail that reports B1/B2 kept the bones of its definition, while
            // other names show that the player's bones were put in.
            d->m_FirstBone = "B1";
            d->m_SecondBone = "B2";
            progEffects.GetProgEffects()[EffectTypeName(name)] = std::move(d);
        }
        dir.Write("data/GameEffect.bin", fixtures::WriteGameEffectFile(records));
        win32::FlushPathIndex();
        table = std::make_unique<GameEffectTable>(dir.Join("data"));
        InstallSkillSlotHooks();
        InstallPlayerItemHooks();
        player = std::make_unique<CPlayer>();
        // The first number is the type word, here 0x30180: 3 in the high half, race and form bits
        // in the low half. The second is the serial.
        HalixID2 id((3u << 16) | 0x80 | 0x100, 1);
        D3DXVECTOR3 zero(0, 0, 0), one(1, 1, 1);
        player->Setup(&id, "p", &zero, &zero, &one, 0, StateID(0x60006));
    }
    ~StateEffectTest() override { player.reset(); }

    // Adds or removes a held skill on the player. Ids are cut to 16 bits, so they must not exceed
    // 65535.
    void Hold(uint32_t skill, bool on = true) {
        SkillEffectRecord r;
        r.skillId = static_cast<uint16_t>(skill);
        if (on)
            player->GetSkillSlotManager()->InsertSkillEffect(r);
        else
            player->GetSkillSlotManager()->RemoveSkillEffect(static_cast<uint16_t>(skill), 0, 0);
    }
    // Replaces the item in one hand slot; slot 5 is the main hand and 6 the off hand. The old item
    // is taken out before it is deleted, so the slot never points to freed memory. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    void Wield(int slot, int kind) {
        HalixItemSlotManager* slots = player->GetItemSlots();
        ASSERT_NE(slots, nullptr);
        if (HalixItem* old = slots->GetItem(0, slot)) {
            slots->RemoveItem(0, slot);
            delete old;
        }
        // A negative kind just empties the slot, which is how the cases ask for a bare hand.
        if (kind < 0) return;
        auto* item = new HalixItem(HalixID2(0x70001, static_cast<uint32_t>(slot)), nullptr);
        // The items share one type id, so attribute 0 alone tells the weapon kinds apart.
        item->SetAttribute(0, kind);
        ASSERT_NE(slots->PutItem(0, slot, item), 0);
    }
    // The entry ids of the glows still running.
    std::set<uint32_t> Running() const {
        std::set<uint32_t> ids;
        // A stopped glow can remain in the list on its end track, so being listed is not enough.
        // The upper half of the handle is the entry id: 0x0210 there is 528. Two glows of one
        // entry count once, as the result is a set.
        for (const auto& e : player->GetEffectList()->GetEffects())
            if (e->GetSoundParts().at(0)->GetTrack() != EffectPartTemplate::kEndTrack)
                ids.insert(e->GetHandle() >> 16);
        return ids;
    }

    // Members are destroyed in reverse order, so the player has to stay below the table, the
    // libraries and the world it was set up with.
    testsupport::FlatEntityWorld world;
    testsupport::TempDir dir;
    EffectTemplateLibrary library;
    ProgEffectLibrary progEffects;
    std::unique_ptr<GameEffectTable> table;
    std::unique_ptr<CPlayer> player;
};

TEST_F(StateEffectTest, WithoutAStateEffectTheGlowStays) {
    Wield(5, 5);
    Hold(19073);
    RefreshEntityStateEffect(player.get(), false);
    ASSERT_EQ(Running(), std::set<uint32_t>{Id(5, 28)});
    Hold(19073, false);
    // Dropping the skill and refreshing does not end the glow; stopping it takes the phase 1 event
    // tested further down.
    EXPECT_EQ(RefreshEntityStateEffect(player.get(), false), -1);
    EXPECT_EQ(Running(), std::set<uint32_t>{Id(5, 28)});
}

TEST_F(StateEffectTest, TheFirstHeldStateEffectAndTheWeaponsPickTheGlow) {
    // With split hands the off weapon gets its own glow, one subtype above the main one: club 3
    // and dagger 1 give 328 and 129. Without them only the main weapon counts, and an empty main
    // hand falls back to kind 13.
    struct Case {
        const char* what;
        int main, off;
        bool splitHands;
        std::set<uint32_t> running;
    } cases[] = {
        {"two-hand sword", 5, -1, false, {Id(5, 28)}},
        {"bare hands", -1, -1, false, {Id(13, 28)}},
        {"zen, not transformed", 8, -1, false, {Id(8, 28)}},
        {"club and dagger, one glow", 3, 1, false, {Id(3, 28)}},
        {"club and dagger, split hands", 3, 1, true, {Id(3, 28), Id(1, 29)}},
        {"club alone, split hands", 2, -1, true, {Id(2, 28)}},
        {"katar, split hands", 6, -1, true, {Id(6, 28)}},
    };
    Hold(19075);
    Hold(19073);  // 19073 wins over 19075 whatever the order they came in
    for (const Case& c : cases) {
        world.SetFeature(56, c.splitHands);
        Wield(5, c.main);
        Wield(6, c.off);
        // The result is -1 although a glow starts, so it does not tell whether a state skill is
        // held.
        EXPECT_EQ(RefreshEntityStateEffect(player.get(), false), -1);
        EXPECT_EQ(Running(), c.running) << c.what << ": the former glow is stopped first";
    }
    EXPECT_STREQ(EffectSynthesizer::StateTrailTexture(player.get()), "GT_W_B01R.gtx");
    Hold(19073, false);
    Hold(19075, false);
    EXPECT_EQ(EffectSynthesizer::StateTrailTexture(player.get()), nullptr);
    // This skill gives a trail texture but no glow. It stays held below, where 19076 takes
    // precedence over it.
    Hold(1025);
    EXPECT_STREQ(EffectSynthesizer::StateTrailTexture(player.get()), "GT_W_B01G.gtx");
    Hold(19076);
    EXPECT_STREQ(EffectSynthesizer::StateTrailTexture(player.get()), "GT_W_B01Y.gtx");
}

TEST_F(StateEffectTest, EquipChangesAndSkillUsesStartAndEndTheGlow) {
    // The equipment manager's hand-item paths reach the glow through the entity's equipment side.
    ClientSkillServices service;
    // The installed service is saved and put back later, because the hub would otherwise keep a
    // pointer to a local object.
    SkillServices* before = Services().InstalledSkills();
    Services().SetSkills(&service);
    EntityEquipSide side(player.get());
    Wield(5, 5);
    EXPECT_EQ(service.RefreshEquipStateEffect(player.get(), false), -1) << "no state skill held";
    Hold(19074);
    side.SetWeaponEffects(true);
    EXPECT_EQ(Running(), std::set<uint32_t>{Id(5, 30)});
    // Hand items taken off: the bare-hand glow.
    side.SetWeaponEffects(false);
    // The sword is still in slot 5, so the flag passed in, not the slot, selects the bare-hand
    // entry.
    EXPECT_EQ(Running(), std::set<uint32_t>{Id(13, 30)});
    EXPECT_EQ(service.RefreshEquipStateEffect(player.get(), false), 1);
    Services().SetSkills(before);

    // Empties the list so that the glows seen next come from the events alone.
    player->GetEffectList()->DeleteAll();
    // The event acts on the skill it is given, not on the held one: 19074 is held, yet the glow is
    // 534.
    EXPECT_TRUE(EffectSynthesizer::ApplyStateEffectEvent(player.get(), 19076, 4));
    EXPECT_EQ(Running(), std::set<uint32_t>{Id(5, 34)});
    // The result is true even for a phase that changes nothing, so it is no sign that a glow
    // started or ended.
    EXPECT_TRUE(EffectSynthesizer::ApplyStateEffectEvent(player.get(), 19076, 3));
    EXPECT_EQ(Running(), std::set<uint32_t>{Id(5, 34)}) << "only phases 4 and 1 act";
    EXPECT_TRUE(EffectSynthesizer::ApplyStateEffectEvent(player.get(), 19076, 1));
    EXPECT_TRUE(Running().empty());
    EXPECT_TRUE(EffectSynthesizer::ApplyStateEffectEvent(player.get(), 1025, 4));
    EXPECT_TRUE(Running().empty()) << "not a glow skill";

    // Through the skill service, as the equipment paths reach it.
    ClientSkillServices skills;
    // 19074 has been held since the equipment steps, hence subtype 30 again.
    skills.RefreshEntityStateEffect(player.get());
    EXPECT_EQ(Running(), std::set<uint32_t>{Id(5, 30)});
}

std::string Bones(const SwordTrailEffect& trail) {
    const ProgEffectDefinition* d = trail.GetDefinition();
    return d ? d->m_FirstBone + "/" + d->m_SecondBone : "none";
}

TEST_F(StateEffectTest, SwingTrailsFollowWeaponRaceAndForm) {
    struct Case {
        const char* what;
        // Joined with 3 in the high half when the player is set up: 0x80 | 0x1000 becomes 0x31080.
        // The female row is the one without 0x80.
        uint32_t bits;  // low 16 bits of the type word
        int main, off;
        bool splitHands;
        uint32_t held;
        std::string first, second;
    } cases[] = {
        {"default", 0x80 | 0x200, 5, -1, false, 0, "W_handarm_bon01/W_handarm_bon02", "none"},
        {"female pole arm", 0x1000, 7, -1, false, 0, "W_handarm_bon02/W_handarm_bon05", "none"},
        {"two-hand sword, both hands", 0x80 | 0x1000, 5, -1, false, 0, "W_handarm_bon01/W_handarm_bon02",
         "W_handarm_bon03/W_handarm_bon04"},
        {"katar", 0x80 | 0x800, 6, -1, false, 0, "W_KTR_R_bon01/W_KTR_R_bon02",
         "W_KTR_L_bon01/W_KTR_L_bon02"},
        {"sword and dagger, split hands", 0x80 | 0x100, 2, 1, true, 0, "B1/B2",
         "W_handarm_bon03/W_handarm_bon04"},
        {"sword and dagger, one trail", 0x80 | 0x100, 2, 1, false, 0, "B1/B2", "none"},
        {"transformed zen", 0x80 | 0x100 | 0x8000, 8, -1, false, 0, "W_handarm_bon01/W_handarm_bon02",
         "W_ZEN_B_bone01/W_ZEN_B_bone02"},
        {"transformed, magic hands", 0x80 | 0x100 | 0x8000, 8, -1, false, 16425,
         "E_MagicHand_R_Bone01/pinna_Rarm_bone01", "E_MagicHand_L_Bone01/pinna_Larm_bone01"},
        {"bare hands", 0x80 | 0x200, -1, -1, false, 0, "none", "none"},
        {"weapon without a trail", 0x80 | 0x200, 12, -1, false, 0, "none", "none"},
    };
    uint32_t serial = 10;
    for (const Case& c : cases) {
        world.SetFeature(56, c.splitHands);
        // A new player for each case, so no trail, item or held skill carries over from the row
        // before.
        player = std::make_unique<CPlayer>();
        HalixID2 id((3u << 16) | c.bits, serial++);
        D3DXVECTOR3 zero(0, 0, 0), one(1, 1, 1);
        player->Setup(&id, "p", &zero, &zero, &one, 0, StateID(0x60006));
        Wield(5, c.main);
        Wield(6, c.off);
        if (c.held) Hold(c.held);
        EffectSynthesizer::SwingTrails(player.get(), true);
        PlayerSwingTrails& trails = player->GetSwingTrails();
        EXPECT_EQ(Bones(trails.first), c.first) << c.what;
        EXPECT_EQ(trails.m_bSecondEnabled != 0, c.second != "none") << c.what;
        // Where no second trail is expected this compares equal strings; the enabled flag checked
        // just above decides, since a disabled trail may still have a definition.
        EXPECT_EQ(c.second == "none" ? "none" : Bones(trails.second), c.second) << c.what;
        // Holds for bare hands too, where the trail has no definition: active means a swing is on,
        // not that there is something to draw.
        EXPECT_EQ(trails.first.IsActive(), true) << c.what;
        EffectSynthesizer::SwingTrails(player.get(), false);
        EXPECT_FALSE(trails.first.IsActive()) << c.what;
        EXPECT_FALSE(trails.second.IsActive()) << c.what;
    }
    // The players' bones never reach the shared definitions.
    for (const auto& [name, d] : progEffects.GetProgEffects())
        EXPECT_EQ(d->m_FirstBone + d->m_SecondBone, "B1B2");
}

TEST_F(StateEffectTest, AWeaponWhoseTrailIsNotATrailKeepsTheFormerTrail) {
    auto ribbon = std::make_unique<ProgEffectDefinition>();
    ribbon->m_Name = "trail_3";
    // This kind marks the definition as something other than a sword trail, so the swing code must
    // turn it down.
    ribbon->m_Kind = 1;
    progEffects.GetProgEffects()[EffectTypeName("trail_3")] = std::move(ribbon);
    Wield(5, 2);
    EffectSynthesizer::SwingTrails(player.get(), true);
    PlayerSwingTrails& trails = player->GetSwingTrails();
    ASSERT_EQ(Bones(trails.first), "B1/B2");
    Wield(5, 3);
    // Kind 3 now leads to the refused definition, so the trail from kind 2 has to survive the
    // second start intact.
    EffectSynthesizer::SwingTrails(player.get(), true);
    // The definition the trail still uses is the one it owns, not a freed one.
    EXPECT_EQ(trails.first.GetDefinition(), trails.firstDefinition.get());
    EXPECT_EQ(Bones(trails.first), "B1/B2");
    trails.first.Update();
    EXPECT_TRUE(trails.first.IsActive());
}

}  // namespace
