/*
 * Checks which animation a player picks for a state and whether it loops. A test sets up whatever
 * the choice depends on, such as weapon, effects, vehicle item, command or movement target, then
 * calls Choose, which changes the state's animation and returns the id now playing. The world's
 * hooks answer effect questions from fields the test fills in, so these must be set before Choose
 * is called. An id of 77 coming back means that nothing was played.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "entity/CPlayer.h"
#include "entity/KindWorld.h"
#include "entity/NetCommandRecord.h"
#include "entity/SkillAnimationTables.h"
#include "support/BugReportCapture.h"
#include "support/RecordingServices.h"

namespace {

using testsupport::FakeActorModel;
using testsupport::KindWorld;

// Every player animation id gets a name, so the fake model plays it and keeps its loop flag.
struct PlayerAnimationWorld : KindWorld {
    PlayerAnimationWorld() {
        // Names cover ids 100 to 699. Ids outside that range, such as 5 for the overlay, keep
        // whatever the table already holds for them.
        for (int32_t id = 100; id < 700; ++id)
            AnimationNameTable::GetInstance()->Insert(id, "a" + std::to_string(id));
        // Reads the effects list at the time of the question, so a test can change it between two
        // choices on players that already exist.
        GetNetEntityStateHooks().hasSkillEffect = [this](const NetEntityClass2*, uint32_t skill) {
            for (uint32_t e : effects)
                if (e == skill) return true;
            return false;
        };
        GetNetEntityStateHooks().hasEffectFromSet = [this](const NetEntityClass2*, char set) {
            return set == 'A' && setA;
        };
    }

    CPlayer* Player(uint32_t type = 0x30100) {
        // The serial goes up before use, so the first player gets 2 and several players in one
        // test never share an id.
        auto* p = Add<CPlayer>(type, ++serial, {1000, testsupport::FlatGround::kGround, 1000});
        EXPECT_TRUE(p && p->IsActorReady());
        return p;
    }
    // Plays the state's choice from another animation, so that a looping replay is not skipped.
    static int32_t Choose(CPlayer* p, uint32_t state) {
        // 77 also serves as the mark for "no choice made", since it stays current when
        // ChangeAnimation plays nothing.
        p->GetActor()->PlayAnimation(77, false, nullptr);
        p->ChangeAnimation(state, 0);
        return p->GetActor()->GetCurrentAnimation();
    }

    std::vector<uint32_t> effects;
    bool setA = false;
    uint32_t serial = 1;
};

TEST_F(PlayerAnimationWorld, FixedAnimationsByState) {
    CPlayer* p = Player();
    struct Case {
        uint32_t state;
        int32_t id;
        bool loop;
    } cases[] = {
        {0x40001, 403, false}, {0x50002, 132, false},  {0x50005, 210, true},   {0x60003, 621, true},
        {0x60006, 131, true},  {0x60007, 600, true},   {0x6000A, 202, true},   {0x6000B, 623, true},
        {0x60010, 628, true},  {0x80001, 139, false},  {0x80002, 140, true},   {0x80009, 143, false},
        {0xD0001, 136, false}, {0xD0002, 137, true},   {0xD0003, 138, false},  {0xE0005, 133, true},
        {0xE0006, 420, true},  {0x100001, 141, false}, {0x110001, 135, false}, {0x150003, 450, false},
        {0x120004, 263, true}, {0x120003, 403, false}, {0x120016, 450, true},  {0x12000E, 550, false},
        {0x120011, 553, true}, {0x99999, 131, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Choose(p, c.state), c.id) << std::hex << c.state;
        EXPECT_EQ(Looping(p), c.loop) << std::hex << c.state;
    }
    // A choice stops the upper-body overlay first.
    p->GetActor()->PlayUpperBodyAnimation(5, 30.0f);
    p->ChangeAnimation(0x60006, 0);
    EXPECT_EQ(p->GetActor()->GetUpperBodyAnimation(), -1);
    EXPECT_EQ(FakeActorModel::I(p->GetActor()->GetActorInstance())->calls.back(), "bone Bip01 Spine1 off");
    // The overlay plays as the model's layer and the choice ends it.
    const std::vector<std::string>& overlays = FakeActorModel::I(p->GetActor()->GetActorInstance())->overlays;
    ASSERT_GE(overlays.size(), 2u);
    // The second to last entry is the overlay started with id 5, under its table name; the last
    // was added when the choice ended it.
    EXPECT_EQ(overlays[overlays.size() - 2], "ani_sitdown");
    EXPECT_EQ(overlays.back(), "");
}

TEST_F(PlayerAnimationWorld, AttackComboAndStruckVariantsCycle) {
    CPlayer* p = Player();
    // Five animations starting at 340. The counter steps before it plays, so the first swing is
    // 341 and the fifth wraps round to 340. States 0x20001, 0x20004 and 0x20003 share that
    // counter, so 0x20003 carries on with 342.
    p->SetWeaponAnimations(2, 340, 5);
    std::vector<int32_t> played;
    for (int i = 0; i < 6; ++i) played.push_back(Choose(p, i % 2 ? 0x20004 : 0x20001));
    EXPECT_EQ(played, (std::vector<int32_t>{341, 342, 343, 344, 340, 341}));
    EXPECT_FALSE(Looping(p));
    EXPECT_EQ(Choose(p, 0x20003), 342);
    p->SetWeaponAnimations(12, 362, 1);
    EXPECT_EQ(Choose(p, 0x20001), 362) << "a one-animation combo repeats it";
    EXPECT_EQ(Choose(p, 0x20001), 362);

    played.clear();
    for (int i = 0; i < 4; ++i) played.push_back(Choose(p, 0xA0001));
    // The struck animations cycle in the same way over 200 to 202, starting with the second.
    EXPECT_EQ(played, (std::vector<int32_t>{201, 202, 200, 201}));
    // A non-zero animation set here is played as it is and becomes the current variant. After it
    // is reset to 0, stepping goes on from 14 and gives 15.
    p->SetStruckAnimation(14);
    EXPECT_EQ(Choose(p, 0xA0001), 14);
    EXPECT_EQ(p->GetStruckVariant(), 14);
    p->SetStruckAnimation(0);
    EXPECT_EQ(p->NextStruckAnimation(), 15) << "steps on from the server's animation";
}

TEST_F(PlayerAnimationWorld, MissingAnimationsAreReportedAndPlayed) {
    testsupport::BugReportCapture reports;
    CPlayer bare;
    bare.ChangeAnimation(0x60006, 0);
    // No weapon selected yet: the combo of -1 animations steps onto 0.
    CPlayer* p = Player();
    // Stepping on from -1 gives 0, which is reported as missing but played all the same.
    EXPECT_EQ(Choose(p, 0x20001), 0);
    // -1 stands for no motion and is skipped without a report, while 0 is a missing animation and
    // gets one.
    p->SetPendingSocialMotionId(-1);
    EXPECT_EQ(Choose(p, 0x70001), 77) << "no motion: nothing played";
    p->SetPendingSocialMotionId(0);
    EXPECT_EQ(Choose(p, 0x70001), 0);
    p->SetPendingSocialMotionId(505);
    EXPECT_EQ(Choose(p, 0x70001), 505);
    EXPECT_FALSE(Looping(p));
    std::vector<testsupport::BugReportCapture::Report> sent = reports.Reports();
    // One report each for the player without an actor, the attack on 0 and the social motion 0.
    // Motions -1 and 505 add none.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].subject, "actor null");
    EXPECT_EQ(sent[0].body, "CPlayer::ChangeAnimation");
    EXPECT_EQ(sent[1].subject, "ani missing report");
    EXPECT_EQ(sent[1].body, "STATE_BasicAttack ret 0!");
    EXPECT_EQ(sent[2].body, "STATE_SocialAni ret 0!");
}

TEST_F(PlayerAnimationWorld, RunAnimationFollowsRaceEffectsAndTranslucency) {
    struct Case {
        uint32_t type;
        bool setA, locked;
        std::vector<uint32_t> effects;
        int32_t id;
    } cases[] = {
        {0x30100, false, false, {}, 133},     {0x30100, true, true, {}, 449},
        {0x30100, true, false, {}, 133},      {0x30100, true, true, {566}, 449},
        {0x30100, false, false, {576}, 447},  {0x30100, false, false, {1032}, 133},
        {0x30880, true, true, {566}, 133},    {0x30880, true, true, {566, 516}, 447},
        {0x30880, false, false, {1032}, 447}, {0x38080, true, true, {}, 449},
    };
    for (const Case& c : cases) {
        CPlayer* p = Player(c.type);
        setA = c.setA;
        effects = c.effects;
        p->GetActor()->GetFade().SetTranslucent(c.locked);
        EXPECT_EQ(Choose(p, 0x60001), c.id) << std::hex << c.type << " setA " << c.setA;
        // State 0x60008 follows the same rule as 0x60001, so both must give the same id.
        EXPECT_EQ(Choose(p, 0x60008), c.id);
        EXPECT_TRUE(Looping(p));
    }
}

TEST_F(PlayerAnimationWorld, RidingAnimationsFollowTheVehicleItem) {
    // Stands in for the item windows' vehicle use-item.
    struct UseItem : testsupport::FakeItemWindows {
        // Returns false without touching the output when there is no vehicle, so the player has to
        // fall back to its default riding set.
        bool GetUseItem(CPlayer*, PlayerUseItem* use) override {
            if (!has) return false;
            *use = item;
            return true;
        }
        bool has = false;
        PlayerUseItem item;
    } items;
    CPlayer* p = Player();
    struct Case {
        bool has;
        int32_t useState;
        const char* script;
        bool tiger, horse;
        int32_t stand, idle, run, byIdentity;
    } cases[] = {
        {false, 2, "", true, true, 510, 511, 512, 510},
        {true, 2, "IN_ETC_RIDING_TIGER", true, true, 513, 514, 515, 513},
        {true, 2, "IN_ETC_RIDING_TIGER", false, true, 510, 511, 512, 510},
        {true, 2, "IN_ETC_RIDING_HORSE_ALL", true, true, 516, 517, 518, 516},
        {true, 2, "IN_ETC_RIDING_HORSE_ALL", true, false, 510, 511, 512, 510},
        {true, 1, "IN_ETC_RIDING_HORSE_ALL", true, true, 510, 511, 512, 516},
    };
    for (const Case& c : cases) {
        items.has = c.has;
        items.item.m_UseState = c.useState;
        items.item.m_ScriptName = c.script;
        Feature(82, c.tiger);
        Feature(112, c.horse);
        std::string name = std::string(c.script) + " " + std::to_string(c.useState);
        EXPECT_EQ(Choose(p, 0x60014), c.stand) << name;
        EXPECT_EQ(Choose(p, 0x5000A), c.idle) << name;
        EXPECT_FALSE(Looping(p));
        EXPECT_EQ(Choose(p, 0x60015), c.run) << name;
        EXPECT_EQ(Choose(p, 0x12000C), c.byIdentity) << name;
    }
}

TEST_F(PlayerAnimationWorld, SkillStatesPlayTheSkillTablesAnimations) {
    CPlayer* p = Player();
    EXPECT_EQ(Choose(p, 0xE0001), 77) << "no command: nothing played";
    NetCommandRecord cmd;
    cmd.m_SkillId = 156;
    cmd.m_ActionId = 130;
    p->SetCurrentCommand(&cmd);
    EXPECT_EQ(Choose(p, 0xE0001), 404);
    EXPECT_TRUE(Looping(p));
    // The first word decides which id counts: with 0 state 0xE0002 uses m_SkillId 156 and plays
    // 435, with 1 state 0xE0007 uses m_ActionId 130 and plays 410.
    cmd.m_FirstWord = 0;
    EXPECT_EQ(Choose(p, 0xE0002), 435) << "the command's own skill id";
    cmd.m_FirstWord = 1;
    EXPECT_EQ(Choose(p, 0xE0007), 410) << "the header's id";
    EXPECT_FALSE(Looping(p));
    cmd.m_ActionId = 170;
    EXPECT_EQ(Choose(p, 0xE0003), 77) << "no animation for the skill";
    // The edits above took effect without setting the command again, so the player holds a pointer
    // to this local record and must drop it before the test returns.
    p->SetCurrentCommand(nullptr);
}

TEST_F(PlayerAnimationWorld, DirectionalMoveBySideAndAngle) {
    CPlayer* p = Player();
    const D3DXVECTOR3 at = p->GetPosition();
    p->SetRotation(D3DXVECTOR3(0, 0, 0));  // facing +z; the right hand side is +x
    EXPECT_EQ(p->GetDirectionalMoveAnimation(), -1) << "no movement target";
    struct Case {
        float c;  // cosine of the angle between facing and movement
        float side;
        int32_t id;
    } cases[] = {
        {1.0f, 1, 133},    {0.9f, 1, 133},   {0.855f, 1, 626}, {0.855f, -1, 625}, {0.7f, 1, 626},
        {0.5f, -1, 625},   {0.0f, 1, 622},   {0.0f, -1, 621},  {-0.7f, 1, 628},   {-0.7f, -1, 627},
        {-0.855f, 1, 628}, {-0.9f, -1, 620}, {-1.0f, 1, 620},
    };
    for (const Case& c : cases) {
        // The sine follows from the cosine and the side gives its sign. The max keeps rounding
        // from putting a negative number under the root.
        float s = std::sqrt(std::max(0.0f, 1.0f - c.c * c.c)) * c.side;
        // The target lies 500 units away on the ground plane. The extra 40 in height must not
        // change the angle.
        p->SetMoveTarget(at.x + 500.0f * s, at.y + 40.0f, at.z + 500.0f * c.c, 1, 1);
        EXPECT_EQ(p->GetDirectionalMoveAnimation(), c.id) << c.c << " " << c.side;
    }
    // Turned to face +x, a target at +x is straight ahead.
    p->SetRotation(D3DXVECTOR3(0, 1.5707964f, 0));
    p->SetMoveTarget(at.x + 500.0f, at.y, at.z, 1, 1);
    EXPECT_EQ(p->GetDirectionalMoveAnimation(), 133);
}

}  // namespace
