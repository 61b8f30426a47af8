// What refuses an equip, unequip, exchange or drop before anything is sent, and what taking the
// special-walk item off does to a walking player.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ItemTextsKit.h"
#include "ItemUseKit.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityStateHooks.h"
#include "fixtures/RegionFileWriter.h"
#include "support/ScopedFeatures.h"
#include "support/TempDir.h"
#include "world/CRegionAttrMap.h"
#include "world/RegionSystem.h"

namespace reply = testsupport::itemreply;
using testsupport::ScopedFeatures;

namespace {

constexpr uint32_t kSword = 0x280001;  // kind 1, weapon slot 5
constexpr uint32_t kStaff = 0x280002;  // kind 5: a class of race column 4 only
constexpr uint32_t kHeavySword = 0x280003;
constexpr uint32_t kHelmet = 0x290001;   // kind 13, slot 1
constexpr uint32_t kFlag = 0x300055;     // kind 85, event slot 14
constexpr uint32_t kWalker = 0x300060;   // kind 96, the special-walk item
constexpr uint32_t kPickaxe = 0x300087;  // kind 135, gathering tool slot 18
constexpr uint32_t kHammer = 0x30008C;   // kind 140, crafting tool slot 23
constexpr uint32_t kPetEgg = 0x300042;   // kind 66
constexpr uint32_t kHerb = 0x300001;     // kind 24

// The actor of the owner, playing the motion the test sets.
class MotionActor : public HalixActorClass {
public:
    explicit MotionActor(EntityObjectClass* owner) : HalixActorClass(owner, nullptr) {}
    // Writes the animation number straight into the field, so a refusal that depends on the motion
    // can be provoked without an animation being loaded or advanced.
    void Play(int32_t id) { m_nCurrentAnimation = id; }
};

class EquipRefusalsTest : public itemtest::ItemUseFixture {
protected:
    void SetUp() override {
        ItemUseFixture::SetUp();
        kit.AddScript(kSword, 1, {}, "sword");
        kit.AddScript(kStaff, 5, {}, "staff");
        kit.AddScript(kHeavySword, 1, {{kItemAttrLevel, 31}}, "heavy");
        kit.AddScript(kHelmet, 13, {}, "helmet");
        kit.AddScript(kFlag, 85, {}, "flag");
        kit.AddScript(kWalker, 96, {}, "walker");
        // Attribute 116 is matched with the player's class for the tool's trade and 117 with the
        // level there, so the hammer asks for crafting class 3 and level 7.
        kit.AddScript(kPickaxe, 135, {{116, 2}, {117, 1}}, "pickaxe");
        kit.AddScript(kHammer, 140, {{116, 3}, {117, 7}}, "hammer");
        kit.AddScript(kPetEgg, 66, {}, "egg");
        kit.AddScript(kHerb, 24, {}, "herb");
        actor = new MotionActor(&player);
        player.SetActor(actor);
        // Records the id of each state report sent. The hook is global and captures this fixture,
        // so TearDown has to reset it before the fixture is gone.
        GetNetEntityStateHooks().send = [this](uint16_t id, const void*) {
            reports.push_back(id);
            return 0;
        };
    }
    void TearDown() override {
        GetNetEntityStateHooks() = NetEntityStateHooks{};
        ItemUseFixture::TearDown();
    }
    // One request tried from a clean state: the lines it printed (with their kinds) and whether it went.
    void Expect(const char* what, const std::function<bool()>& request, std::vector<std::string> lines,
                int kind, bool sent) {
        SCOPED_TRACE(what);
        chat.lines.clear();
        chat.kinds.clear();
        server.sent.clear();
        EXPECT_EQ(request(), sent);
        EXPECT_EQ(chat.lines, lines);
        // A request that goes through prints nothing, so the kind is compared just when a line is
        // expected.
        if (!lines.empty()) {
            EXPECT_EQ(chat.kinds.back(), kind);
        }
        EXPECT_EQ(server.sent.size(), sent ? 1u : 0u);
        // No reply is pumped in here, so the request is ended by hand; otherwise it could hold
        // back the next case.
        items.FinishRequest();
    }

    itemtest::ScopedTexts texts{{711, 1035, 1900106, 1901114, 5002, 5003, 5004, 5005, 5007, 6503, 6505, 6506,
                                 3103, 70401, 1900065, 5024, 1700, 1701}};
    MotionActor* actor = nullptr;
    std::vector<uint16_t> reports;
};

TEST_F(EquipRefusalsTest, EquipRequirementsRefuseWithTheirOwnLine) {
    ScopedFeatures features({{79, 1}});
    ItemCraftValues craft{0, 2, 5, 3, 6};
    // The lambda captures craft by reference, so whatever a case writes into the local is what the
    // next request reads.
    GetItemSlotHooks().playerCraft = [&] { return craft; };
    EntityStatRecord* stats = player.GetStats();
    ASSERT_NE(stats, nullptr);
    // The level boundary is tested from both sides: with status level 30, a helmet asking for 31
    // is refused and one asking for 30 goes through.
    stats->m_Level = 30;
    Put(kStaff, 1, 1, 0);
    Put(kHeavySword, 2, 1, 1);
    HalixItem* helmet = Put(kHelmet, 3, 1, 2);
    Put(kFlag, 4, 1, 3);
    Put(kWalker, 5, 1, 4);
    Put(kPickaxe, 6, 1, 5);
    HalixItem* hammer = Put(kHammer, 7, 1, 6);
    // Attributes 6, 7 and 8 of the helmet are compared with m_A[5], m_A[6] and m_A[7]. Asking for
    // one point more than the player has gives T5003, T5004 or T5005.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int equipSlot, slot;
        const char* line;  // null: sent
        int kind;
    } cases[] = {
        {"class not allowed", [] {}, 5, 0, "T711", 12},
        {"weapon level counts the effective level", [] {}, 5, 1, "T5002", 12},
        {"other kinds count the status level", [&] { helmet->SetAttribute(kItemAttrLevel, 31); }, 1, 2,
         "T5002", 12},
        {"status level reached", [&] { helmet->SetAttribute(kItemAttrLevel, 30); }, 1, 2, nullptr, 0},
        {"first ability", [&] { helmet->SetAttribute(6, stats->m_A[5] + 1); }, 1, 2, "T5003", 12},
        {"second ability", [&] { helmet->SetAttribute(7, stats->m_A[6] + 1); }, 1, 2, "T5004", 12},
        {"third ability", [&] { helmet->SetAttribute(8, stats->m_A[7] + 1); }, 1, 2, "T5005", 12},
        {"rank", [&] { helmet->SetAttribute(kItemAttrRank, player.GetGuildRank() + 1); }, 1, 2, "T5007", 12},
        {"event motion holds the event slot", [&] { actor->Play(530); }, 14, 3, "T1900106", 9},
        {"the other event motion", [&] { actor->Play(531); }, 14, 3, "T1900106", 9},
        {"event slot free in another motion", [&] { actor->Play(601); }, 14, 3, nullptr, 0},
        {"the dance keeps the special-walk item off", [&] { actor->Play(601); }, 14, 4, "T1901114", 9},
        {"gathering tool of another class", [&] { craft.collectingClass = 1; }, 18, 5, "T6503", 12},
        {"gathering tool of the player's class", [] {}, 18, 5, nullptr, 0},
        {"crafting tool of another class", [&] { craft.craftingClass = 1; }, 23, 6, "T6505", 12},
        {"crafting level below the tool's", [&] { craft.craftingLevel = 6; }, 23, 6, "T6506", 12},
        {"crafting level reached", [&] { craft.craftingLevel = 7; }, 23, 6, nullptr, 0},
        {"gathering in progress", [&] { craft.collectingState = 1; }, 1, 2, "T1035", 6},
    };
    for (const Case& c : cases) {
        // Back to the base values before arrange runs, since craft, the helmet and the actor
        // outlive a case. Class 2 fits the pickaxe and class 3 the hammer.
        craft = ItemCraftValues{0, 2, 5, 3, 6};
        for (int a : {kItemAttrLevel, 6, 7, 8, kItemAttrRank}) helmet->SetAttribute(a, 0);
        actor->Play(0);
        c.arrange();
        Expect(
            c.what, [&] { return items.TryEquip(c.equipSlot, 1, c.slot); },
            c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{}, c.kind,
            c.line == nullptr);
        // An accepted equip moved the item: put it back for the next case.
        if (HalixItem* worn = items.GetItem(0, c.equipSlot)) {
            ASSERT_EQ(items.UnequipToInvenLogged(c.equipSlot, 1, c.slot, nullptr), 1);
            // The item carries its own inventory and slot besides its place in the tables, so both
            // are set to match once the move back is done.
            worn->SetInven(1);
            worn->SetSlot(c.slot);
        }
    }
    EXPECT_EQ(hammer->GetInven(), 1);
}

TEST_F(EquipRefusalsTest, UnequipAndExchangeHonourTheMotions) {
    ScopedFeatures features({{79, 1}});
    HalixItem* walker = Put(kWalker, 5, 1, 4);
    HalixItem* flag = Put(kFlag, 4, 1, 3);
    ASSERT_EQ(items.EquipFromInvenLogged(14, 1, 4, nullptr), 1);
    walker->SetInven(0);
    walker->SetSlot(14);

    actor->Play(530);
    Expect(
        "event motion: the event slot stays", [&] { return items.TryUnEquip(14, 1, 9, true); }, {"T1900106"},
        9, false);
    // Motion 530 holds slot 14 whatever the item, as the flag was refused during it in the test
    // above. Motion 601 holds just the special-walk item, and the flag could be put on during it.
    actor->Play(601);
    Expect(
        "dance: the special-walk item stays", [&] { return items.TryUnEquip(14, 1, 9, true); }, {"T1901114"},
        9, false);
    Expect(
        "dance: nor is it exchanged for another kind", [&] { return items.TryExchangeEquip(14, 1, 3); },
        {"T1901114"}, 9, false);
    EXPECT_EQ(items.GetItem(0, 14), walker);
    EXPECT_EQ(items.GetItem(1, 3), flag);
    // The same exchange as before now goes out, which shows that the motion alone was in its way.
    actor->Play(0);
    Expect(
        "no motion", [&] { return items.TryExchangeEquip(14, 1, 3); }, {}, 0, true);
}

TEST_F(EquipRefusalsTest, TakingTheSpecialWalkItemOffMakesAWalkingPlayerRun) {
    HalixItem* walker = Put(kWalker, 5, 1, 4);
    ASSERT_EQ(items.EquipFromInvenLogged(14, 1, 4, nullptr), 1);
    walker->SetInven(0);
    walker->SetSlot(14);
    player.SetWalkMode(true);
    player.ForceState(0x60007);
    player.SetPosition(D3DXVECTOR3(100, 0, 100));
    // Ten units away from the client position, so the server's idea of the player is out of date
    // when the walk ends.
    player.SetServerPosition(D3DXVECTOR3(90, 0, 100));

    // Replies are queued before the request that they answer, and reach the client in Pump. The
    // first argument is the result: 1 makes the unequip fail, 0 makes it succeed.
    server.Script(0x150D, reply::UnEquip(1, walker->GetID(), 1, 9));
    ASSERT_TRUE(items.TryUnEquip(14, 1, 9, true));
    server.Pump();
    EXPECT_TRUE(player.IsWalking()) << "a failed unequip leaves the walk";
    EXPECT_TRUE(reports.empty());

    server.Script(0x150D, reply::UnEquip(0, walker->GetID(), 1, 9));
    // Sending again works because the failed reply has already released the first request.
    ASSERT_TRUE(items.TryUnEquip(14, 1, 9, true));
    server.Pump();
    EXPECT_FALSE(player.IsWalking());
    EXPECT_EQ(player.GetNextState().Get(), 0x60001u);
    EXPECT_EQ(reports, std::vector<uint16_t>{0x1207}) << "the moved player reports where it stands";
    ExpectLocksHold();
}

TEST_F(EquipRefusalsTest, DropRefusals) {
    constexpr float kTile = 262144.0f;
    testsupport::TempDir dir;
    // The file name gives the tile. Each cell has the same value, so the exact spot inside the
    // tile doesn't matter.
    dir.Write("5-0.rdf", testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(124); }));
    CreateRegionSystem("", dir.Path().c_str());
    HalixItem* herb = Put(kHerb, 1, 1, 0, 5);
    HalixItem* egg = Put(kPetEgg, 2, 1, 1);
    player.SetPosition(D3DXVECTOR3(1000, 0, 1000));

    player.SetPlayerFlags(CPlayer::kObserver);
    Expect(
        "observer", [&] { return items.TryDropItem(herb, 1, 0, 1); }, {"T70401"}, 12, false);
    player.SetPlayerFlags(0);
    // 5 * 262144 + 1000 = 1311720 falls in tile 5 and z 1000 in tile 0, which together pick the
    // 5-0 file.
    player.SetPosition(D3DXVECTOR3(5 * kTile + 1000, 0, 1000));
    Expect(
        "prison", [&] { return items.TryDropItem(herb, 1, 0, 1); }, {"T1900065"}, 12, false);
    player.SetPosition(D3DXVECTOR3(1000, 0, 1000));
    Expect(
        "pet item", [&] { return items.TryDropItem(egg, 1, 1, 1); }, {"T5024"}, 12, false);
    // The herb refused twice above goes out once neither the flag nor the place stands in the way.
    Expect(
        "a plain item", [&] { return items.TryDropItem(herb, 1, 0, 1); }, {}, 0, true);
    // The region system is global, so it is taken down here and later tests don't meet this map.
    DestroyRegionSystem();
    ExpectLocksHold();
}

TEST(ItemPetResultLines, CodesPrintTheirTextsOrTheirNames) {
    itemtest::ScopedTexts texts{{2320, 5024, 1400031, 5816}};
    testsupport::RecordingChat chat;
    // Codes 38, 39 and 40 share one text, 43 prints its name, and unknown codes print their
    // number. 0 counts as unknown as well, so passing it for a success would still print a line.
    for (int32_t code : {1, 18, 38, 39, 40, 43, 60, 61, 0}) ReportItemPetResult(code);
    EXPECT_EQ(chat.lines, (std::vector<std::string>{"T2320", "T5024", "T1400031", "T1400031", "T1400031",
                                                    "E_FAILED_ALLOC", "T5816", "Undefined Error EPET : [61]",
                                                    "Undefined Error EPET : [0]"}));
    EXPECT_EQ(chat.kinds, std::vector<int>(9, 12));
}

}  // namespace
