/*
 * Checks which mesh, material and effect calls follow when equipment on an entity changes. The
 * fixture writes small model files to a temporary folder, builds the equip manager on it and
 * creates an actor on a fake model that logs its calls as text. Most tests pass a new and an old
 * item with a slot to the manager and compare the log taken with TakeCalls(), which also empties
 * it, so the order of steps within a test matters. The last test reads a world player's costume
 * switch without that fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "fixtures/IefWriter.h"
#include "item/CEquipManager.h"
#include "item/CInventorySlotManager.h"
#include "item/EntityEquipSide.h"
#include "item/EquipEntity.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "support/BugReportCapture.h"
#include "support/FakeActorModel.h"
#include "support/TempDir.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CItemScript.h"
#include "tables/EntityScript.h"

namespace {

using fixtures::IefFile;
using fixtures::IefList;
using fixtures::IefRecord;
using fixtures::IefRecordWithMesh;
using Calls = std::vector<std::string>;

constexpr uint32_t kKnightMan = 0x30180;    // model code 0x170180
constexpr uint32_t kKnightWoman = 0x30100;  // model code 0x170100

// The bare body of a model: one mesh per part, each with the default material.
IefRecord IefBareBody(const std::string& code) {
    IefRecord r;
    const char* meshes[4] = {"_body01.gmf", "_legs01.gmf", "_hand01.gmf", "_shoes01.gmf"};
    for (int i = 0; i < 4; ++i)
        r.parts[static_cast<size_t>(i)].meshes.push_back({"c_" + code + meshes[i], {}});
    return r;
}

IefRecord IefAllParts(const std::string& prefix) {
    IefRecord r;
    for (int i = 0; i < 4; ++i)
        r.parts[static_cast<size_t>(i)].meshes.push_back({prefix + std::to_string(i) + ".gmf", {}});
    return r;
}

// The list numbers tie this file to the expectations of the tests: list 0 is the bare body, 1 the
// armour, 4 the hair, 5 the style colour, 7 the four-part costume and 8 the hats. Look index 0 of
// an armour item finds record 1 (armor_a) and index 1 finds record 2 (armor_b). Armour A alone
// names a material, so putting it on also gives a material call.
std::string PlayerIefFile(const std::string& code) {
    IefFile f;
    f.lists.push_back(IefList{0, {IefBareBody(code)}});
    f.lists.push_back(IefList{1,
                              {IefRecordWithMesh(1, 0, "c_" + code + "_armor_a.gmf", {"Armor #01010"}),
                               IefRecordWithMesh(2, 0, "c_" + code + "_armor_b.gmf")}});
    f.lists.push_back(IefList{4,
                              {IefRecordWithMesh(1, 1, "c_" + code + "_hair01.gmf"),
                               IefRecordWithMesh(2, 1, "c_" + code + "_hair02.gmf")}});
    f.lists.push_back(IefList{5, {IefRecordWithMesh(1, 0, "c_" + code + "_color.gmf")}});
    f.lists.push_back(IefList{7, {IefAllParts("c_" + code + "_costume")}});
    f.lists.push_back(IefList{8,
                              {IefRecordWithMesh(1, 1, "c_" + code + "_hat1.gmf"),
                               IefRecordWithMesh(2, 1, "c_" + code + "_hat2.gmf")}});
    return fixtures::WriteIef(f);
}

std::string MountIefFile(const std::string& name) {
    IefFile f;
    IefRecord r = IefRecordWithMesh(1, 0, name + "_body.gmf");
    r.parts[1].meshes.push_back({name + "_saddle.gmf", {}});
    f.lists.push_back(IefList{0, {r}});
    return fixtures::WriteIef(f);
}

// Stands in for the wearer. Type word, template, costume switch and slots can be varied by a test;
// the other queries return fixed values, and effect calls are kept as text such as "start 5/107"
// for ID 5 and subtype 107.
class FakeEquipEntity : public EquipEntity {
public:
    explicit FakeEquipEntity(uint32_t typeWord, int32_t modelCode) : m_TypeWord(typeWord), m_Slots(1) {
        m_Template.m_ModelCode = modelCode;
        m_Slots.ActivateInven(0, 29);
    }
    uint32_t GetTypeWord() const override { return m_TypeWord; }
    const EntityScript* GetTemplate() const override { return m_HasTemplate ? &m_Template : nullptr; }
    const CInventorySlotManager* GetItemSlots() const override { return &m_Slots; }
    bool IsCostumeShown() const override { return m_CostumeShown; }
    uint8_t GetAppearanceMode() const override { return 0; }
    int32_t GetSecondStyle() const override { return 0; }
    int32_t GetEntityEffectId() const override { return 0; }
    int32_t GetPlayerState() const override { return 0; }
    uint32_t GetStateId() const override { return 0; }
    const HalixItemBase* GetFishingItem() const override { return nullptr; }
    bool IsActorLoaded() const override { return true; }
    bool IsUseItemIdle() const override { return true; }
    bool HasSkillEffect(int32_t) const override { return false; }
    void StartEntityEffect(int32_t id, int32_t subtype) override {
        m_Effects.push_back("start " + std::to_string(id) + "/" + std::to_string(subtype));
    }
    void StopEntityEffect(int32_t id, int32_t subtype) override {
        m_Effects.push_back("stop " + std::to_string(id) + "/" + std::to_string(subtype));
    }
    void SelectWeaponAnimations() override {}
    void SetWeaponEffects(bool) override {}

    uint32_t m_TypeWord;
    bool m_HasTemplate = true;
    bool m_CostumeShown = true;
    PlayerScript m_Template;
    CInventorySlotManager m_Slots;
    std::vector<std::string> m_Effects;
};

// Turns one feature on for the first version key and makes that version current for as long as the
// object lives. The destructor sets the feature to 0, not to an earlier value, and then restores
// the version key saved at the start; the object therefore fits features that are off beforehand.
struct EquipFeatureScope {
    explicit EquipFeatureScope(uint32_t feature) : m_Feature(feature) {
        CFeatureSwitch& fs = CFeatureSwitch::Instance();
        m_OldKey = fs.GetVersionKey();
        fs.SetFeatureForVersions(feature, 1, {0});
        fs.SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
    }
    ~EquipFeatureScope() {
        CFeatureSwitch& fs = CFeatureSwitch::Instance();
        fs.SetFeatureForVersions(m_Feature, 0, {0});
        fs.SetVersionKey(m_OldKey);
    }
    uint32_t m_Feature;
    std::string m_OldKey;
};

// The model files are written before the manager is built on their folder. Mesh names are lower
// case in those files but upper case in the logged calls and in the fake's tables, so expectations
// and keys use upper case.
class EquipWorld : public ::testing::Test {
protected:
    EquipWorld() {
        SetClientLogToStderr(false);
        dir.Write("model/player/ief/km.ief", PlayerIefFile("km"));
        dir.Write("model/player/ief/kw.ief", PlayerIefFile("kw"));
        dir.Write("model/player/ief/m_v_horse.ief", MountIefFile("horse"));
        dir.Write("model/player/ief/m_v_tiger.ief", MountIefFile("tiger"));
        dir.Write("model/player/ief/dd.ief", fixtures::WriteIef(IefFile{}));
        manager = std::make_unique<CEquipManager>(dir.Path());
        model.m_ModelMeshes = {"C_KM_BODY01.GMF", "C_KM_LEGS01.GMF", "C_KM_HAND01.GMF", "C_KM_SHOES01.GMF"};
        // The material loaded with armour A ends in #01010 just like the record's "Armor #01010",
        // which is what lets the swap find it.
        model.m_MeshMaterials["C_KM_ARMOR_A.GMF"] = {"Material #01010"};
        core = model.CreateCore(ActorCoreLoadArgs{});
        actor = model.CreateInstance(core, 0, false);
    }
    ~EquipWorld() override {
        model.DestroyInstance(actor);
        SetClientLogToStderr(true);
    }

    // An item whose script has the given kind, group and look index.
    HalixItem* Item(int32_t kind, int32_t group, int32_t lookIndex, uint32_t type = 0x10001) {
        auto script = std::make_unique<CItemScript>();
        script->m_Attributes.Set(0, kind);
        script->m_Attributes.Set(1, group);
        script->m_LookIndex = lookIndex;
        script->m_Type = type;
        scripts.push_back(std::move(script));
        // The item is built on a bare pointer to a script that the fixture owns. Its ID comes from
        // the type and 1, so two items of the same type have equal IDs.
        items.push_back(std::make_unique<HalixItem>(HalixID2(type, 1), scripts.back().get()));
        return items.back().get();
    }
    // An inventory owns the items it holds.
    void HandOver(const HalixItem* item) {
        // Releasing leaves a null entry in the vector; without it both the inventory and the
        // fixture would delete the item.
        for (auto& owned : items)
            if (owned.get() == item) static_cast<void>(owned.release());
    }
    // Items hand out their script as const. The cast is well defined since Item() creates the
    // scripts as non-const objects, and a change affects one item alone because each has its own
    // script.
    CItemScript& ScriptOf(HalixItemBase* item) { return const_cast<CItemScript&>(*item->GetScript()); }

    Calls TakeCalls() {
        Calls c = testsupport::FakeActorModel::I(actor)->calls;
        testsupport::FakeActorModel::I(actor)->calls.clear();
        return c;
    }

    testsupport::TempDir dir;
    testsupport::FakeActorModel model;
    std::unique_ptr<CEquipManager> manager;
    HalixActorCoreClass* core = nullptr;
    HalixActorInst* actor = nullptr;
    // Declared before items and so destroyed after them, which keeps each script alive as long as
    // the items that point to it.
    std::vector<std::unique_ptr<CItemScript>> scripts;
    std::vector<std::unique_ptr<HalixItem>> items;
};

}  // namespace

TEST_F(EquipWorld, BodyItemsSwapTheDefaultLookAndTheirMaterials) {
    FakeEquipEntity knight(kKnightMan, 0x170180);
    HalixItemBase* armourA = Item(20, 3, 0);
    HalixItemBase* sameLook = Item(20, 3, 0);
    HalixItemBase* armourB = Item(20, 3, 1);

    // The new item comes before the old one, then the slot. With no old item the default body mesh
    // of slot 1 is what comes off.
    manager->EquipItem(&knight, actor, armourA, nullptr, 1, false);
    EXPECT_EQ(TakeCalls(), (Calls{"detach C_KM_BODY01.GMF", "attach C_KM_ARMOR_A.GMF",
                                  "load C_KM_ARMOR_A.GMF", "material Material #01010>Armor #01010"}));
    EXPECT_EQ(testsupport::FakeActorModel::I(actor)->meshes["C_KM_ARMOR_A.GMF"], (Calls{"Armor #01010"}));

    // Both items have look index 0 and so lead to the same mesh; the exchange touches nothing.
    manager->EquipItem(&knight, actor, sameLook, armourA, 1, false);
    EXPECT_TRUE(TakeCalls().empty());

    manager->EquipItem(&knight, actor, armourB, sameLook, 1, false);
    EXPECT_EQ(TakeCalls(),
              (Calls{"detach C_KM_ARMOR_A.GMF", "attach C_KM_ARMOR_B.GMF", "load C_KM_ARMOR_B.GMF"}));

    manager->EquipItem(&knight, actor, nullptr, armourB, 1, false);
    EXPECT_EQ(TakeCalls(), (Calls{"detach C_KM_ARMOR_B.GMF", "attach C_KM_BODY01.GMF"}));
}

TEST_F(EquipWorld, ReattachingASlotPutsOnWhatTheActiveEquipmentHolds) {
    FakeEquipEntity knight(kKnightMan, 0x170180);
    HalixItemSlotManager slots;
    slots.ReattachEquipSlot(&knight, actor, 1);
    EXPECT_TRUE(TakeCalls().empty()) << "no equipment inventory yet";
    slots.Reset(nullptr);
    HalixItem* armour = Item(13, 3, 0);
    // Ownership changes hands after the slot has taken the item; if the assertion fails, the test
    // ends with the fixture still the owner.
    ASSERT_EQ(slots.EquipNewItem(1, armour), 1);
    HandOver(armour);
    slots.ReattachEquipSlot(&knight, actor, 1);
    EXPECT_EQ(TakeCalls(), (Calls{"detach C_KM_BODY01.GMF", "attach C_KM_ARMOR_A.GMF",
                                  "load C_KM_ARMOR_A.GMF", "material Material #01010>Armor #01010"}));
}

TEST_F(EquipWorld, MissingLooksAreReportedAndSkipped) {
    testsupport::BugReportCapture reports;
    FakeEquipEntity knight(kKnightMan, 0x170180);
    HalixItemBase* undefined = Item(20, 3, 9);

    // Taking off an item without a definition still brings the default look back.
    manager->EquipItem(&knight, actor, nullptr, undefined, 2, false);
    EXPECT_EQ(TakeCalls(), (Calls{"attach C_KM_LEGS01.GMF"}));

    knight.m_HasTemplate = false;
    manager->EquipItem(&knight, actor, undefined, nullptr, 2, false);
    // Here both the template and the actor are missing, yet "Invalid Player!" is counted once in
    // all: the null actor is reported first and ends the call.
    manager->EquipItem(&knight, nullptr, undefined, nullptr, 2, false);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(reports.Count("Equip Fault!"), 1u);
    EXPECT_EQ(reports.Count("Invalid Player!"), 1u);
    EXPECT_EQ(reports.Count("Inst is Null!"), 1u);
}

TEST_F(EquipWorld, MaterialsGoOnTheFirstOtherNameWithTheSameEnding) {
    testsupport::BugReportCapture reports;
    EquipPart part;
    part.m_Meshes.push_back({"m.gmf", {"New #01010"}});
    struct Case {
        Calls current;
        std::string changed;
    };
    // The entry wants "New #01010". In the first case "Other #01010" differs but ends alike, so it
    // is replaced although the wanted name is already second. In the second case the first handle
    // has the wanted name and is passed over, so "Second #01010" changes.
    const std::vector<Case> cases = {
        {{"Other #01010", "New #01010"}, "material Other #01010>New #01010"},
        {{"New #01010", "Second #01010"}, "material Second #01010>New #01010"},
        {{"10"}, ""},  // a short name is its own ending
    };
    for (const Case& c : cases) {
        model.m_MeshMaterials["M.GMF"] = c.current;
        part.Apply(actor);
        Calls calls = TakeCalls();
        Calls expected = {"attach M.GMF", "load M.GMF"};
        if (!c.changed.empty()) expected.push_back(c.changed);
        EXPECT_EQ(calls, expected) << c.current[0];
    }
    // Two of the three cases had more handles than the entry has names.
    EXPECT_EQ(reports.Count("Mesh:M.GMF - 2 == 1 - Data Invalid!"), 2u);
}

TEST_F(EquipWorld, SeasonalHatsFollowTheModelSex) {
    FakeEquipEntity man(kKnightMan, 0x170180);
    FakeEquipEntity woman(kKnightWoman, 0x170100);
    HalixItemBase* horn = Item(30, 0, 0);
    // The 2 picks the numbered mesh, HORN02. On the woman's model code the same item attaches
    // nothing.
    ScriptOf(horn).m_PackedField = 2;

    manager->EquipItem(&woman, actor, horn, nullptr, 28, false);
    EXPECT_TRUE(TakeCalls().empty());
    manager->EquipItem(&man, actor, horn, nullptr, 28, false);
    EXPECT_EQ(TakeCalls(), (Calls{"attach C_KM_HALLOWEEN_HORN02.GMF"}));

    HalixItemBase* santa = Item(30, 0, 0);
    manager->EquipItem(&woman, actor, santa, nullptr, 28, false);
    EXPECT_EQ(TakeCalls(), (Calls{"attach C_KW_SANTACAP.GMF"}));

    // A hidden costume slot shows nothing unless forced.
    man.m_CostumeShown = false;
    manager->EquipItem(&man, actor, horn, nullptr, 28, false);
    EXPECT_TRUE(TakeCalls().empty());
    manager->EquipItem(&man, actor, horn, nullptr, 28, true);
    EXPECT_EQ(TakeCalls(), (Calls{"attach C_KM_HALLOWEEN_HORN02.GMF"}));
}

TEST_F(EquipWorld, HatExchangeWithHeadModeZeroRejectsPartMinusOne) {
    testsupport::BugReportCapture reports;
    FakeEquipEntity man(kKnightMan, 0x170180);
    HalixItemBase* hat1 = Item(30, 0, 0);
    HalixItemBase* hat2 = Item(30, 0, 0);
    // The pairs are copied into the binding, but they hold pointers, so the writes reach the
    // scripts of hat1 and hat2. The variants 1 and 2 select the HAT1 and HAT2 meshes.
    for (auto [item, variant] : {std::pair{hat1, 1}, std::pair{hat2, 2}}) {
        ScriptOf(item).m_Attributes.Set(79, 8);
        ScriptOf(item).m_PackedField = variant;
    }
    manager->EquipItem(&man, actor, hat1, nullptr, 28, false);
    EXPECT_EQ(TakeCalls(), (Calls{"attach C_KM_HAT1.GMF", "load C_KM_HAT1.GMF"}));
    manager->EquipItem(&man, actor, hat2, hat1, 28, false);
    EXPECT_EQ(TakeCalls(), (Calls{"attach C_KM_HAT2.GMF", "load C_KM_HAT2.GMF"}));
    EXPECT_EQ(reports.Count("Equip Fault!"), 1u);

    // Head mode 2 takes the hair off while the hat is on.
    ScriptOf(hat2).m_HeadMode = 2;
    // The head mode was changed while the hat was already on; removal reads the script as it
    // stands now, so the hair returns before the hat comes off.
    manager->EquipItem(&man, actor, nullptr, hat2, 28, false);
    EXPECT_EQ(TakeCalls(), (Calls{"attach C_KM_HAIR01.GMF", "load C_KM_HAIR01.GMF", "detach C_KM_HAT2.GMF"}));
}

TEST_F(EquipWorld, BodyCostumeReplacesTheBodyAndStartsItsEffect) {
    // Within this test the name hides the fixture's items vector; Item() and HandOver() still work
    // on the fixture's.
    HalixItemManager items;
    FakeEquipEntity knight(kKnightMan, 0x170180);
    HalixItem* worn = Item(20, 3, 0);
    ASSERT_EQ(knight.m_Slots.PutItem(0, 1, worn), 1);
    HandOver(worn);
    HalixItem* costume = Item(117, 0, 0, 0x20005);
    ScriptOf(costume).m_PackedField = 1;

    manager->EquipItem(&knight, actor, costume, nullptr, 14, false);
    const Calls on = TakeCalls();
    EXPECT_EQ(knight.m_Effects, (Calls{"start 5/107"}));
    // First the armour worn in slot 1 comes off, then the four bare meshes, then costume parts 0
    // to 3 go on, each attached and loaded in turn.
    const Calls expectedOn = {
        "detach C_KM_ARMOR_A.GMF",  "detach C_KM_BODY01.GMF",   "detach C_KM_LEGS01.GMF",
        "detach C_KM_HAND01.GMF",   "detach C_KM_SHOES01.GMF",  "attach C_KM_COSTUME0.GMF",
        "load C_KM_COSTUME0.GMF",   "attach C_KM_COSTUME1.GMF", "load C_KM_COSTUME1.GMF",
        "attach C_KM_COSTUME2.GMF", "load C_KM_COSTUME2.GMF",   "attach C_KM_COSTUME3.GMF",
        "load C_KM_COSTUME3.GMF"};
    EXPECT_EQ(on, expectedOn);

    // Shown, a kind-117 costume freezes body slots 1 to 4 with every feature switch off.
    ASSERT_EQ(knight.m_Slots.PutItem(0, 14, costume), 1);
    manager->EquipItem(&knight, actor, Item(20, 3, 1), nullptr, 2, false);
    EXPECT_TRUE(TakeCalls().empty());

    // The costume was put in without HandOver(), so the fixture still owns it. It has to leave the
    // slots before the knight is destroyed, and it stays alive for the next call.
    knight.m_Slots.RemoveItem(0, 14);
    manager->EquipItem(&knight, actor, nullptr, costume, 14, false);
    EXPECT_EQ(knight.m_Effects.back(), "stop 5/107");
    const Calls off = TakeCalls();
    EXPECT_EQ(off.front(), "detach C_KM_COSTUME0.GMF");
    // Slot 1 is filled again from the worn armour, while the empty shoe slot gets its bare mesh.
    // The order of these later calls is left unchecked.
    EXPECT_EQ(std::count(off.begin(), off.end(), "attach C_KM_ARMOR_A.GMF"), 1);
    EXPECT_EQ(std::count(off.begin(), off.end(), "attach C_KM_SHOES01.GMF"), 1);
}

TEST_F(EquipWorld, RidingUsesTheRaceMountUnlessTheTigerSwitchIsOn) {
    FakeEquipEntity rider(kKnightMan, 0x170180);
    HalixItemBase* tiger = Item(53, 0, 0);
    ScriptOf(tiger).m_CodeName = "IN_ETC_RIDING_TIGER";

    // With the switch off the item's code name has no effect and the horse is used. The mount's
    // meshes are detached before they are attached, even with no mount on the actor.
    manager->EquipItem(&rider, actor, tiger, nullptr, 20, false);
    EXPECT_EQ(TakeCalls(),
              (Calls{"detach HORSE_BODY.GMF", "detach HORSE_SADDLE.GMF", "attach HORSE_BODY.GMF",
                     "load HORSE_BODY.GMF", "attach HORSE_SADDLE.GMF", "load HORSE_SADDLE.GMF"}));
    EquipFeatureScope tigerSwitch(82);
    manager->EquipItem(&rider, actor, tiger, nullptr, 20, false);
    EXPECT_EQ(TakeCalls().back(), "load TIGER_SADDLE.GMF");
}

TEST_F(EquipWorld, StyleColourPartsOutsideZeroToThreeAreRejected) {
    testsupport::BugReportCapture reports;
    FakeEquipEntity knight(kKnightMan, 0x170180);
    manager->ChangeStyleColor(&knight, actor, 0x80, 0, 0, 0);
    EXPECT_TRUE(TakeCalls().empty());  // switch off
    EquipFeatureScope colours(43);
    // A part of 4 here and of 5 in the next call are both past 3; each call is refused with one
    // report and no mesh call.
    manager->ChangeStyleColor(&knight, actor, 0x80, 0, 0, 4);
    manager->ChangeStyleColor(&knight, actor, 0, 5, 0x80, 0);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(reports.Count("Equip Fault!"), 2u);
    manager->ChangeStyleColor(&knight, actor, 0x80, 0, 0, 0);
    EXPECT_EQ(TakeCalls(), (Calls{"attach C_KM_COLOR.GMF", "load C_KM_COLOR.GMF"}));
}

TEST_F(EquipWorld, TemplatePartMeshSwapsTheStageOfAnObjectWhoseTemplateNamesAPartTable) {
    testsupport::BugReportCapture reports;
    IefFile stages;
    // Records count from 1 and stages from 0, so going from stage 0 to 1 exchanges the whole
    // statue for the cracked one.
    stages.lists.push_back(
        IefList{0,
                {IefRecordWithMesh(1, 0, "statue_whole.gmf"), IefRecordWithMesh(2, 0, "statue_cracked.gmf"),
                 IefRecordWithMesh(3, 0, "statue_broken.gmf")}});
    dir.Write("model/player/ief/m_etc_brine_A.ief", fixtures::WriteIef(stages));  // object table 3
    // A manager of its own, built after the stage file exists; the fixture's was built before.
    CEquipManager objects(dir.Path());
    CEntityScriptTable templates{""};
    auto statue = std::make_unique<StatueScript>();
    statue->m_Word108 = 3;
    templates.RegisterScript(0x470002, std::move(statue));
    templates.RegisterScript(0x40001, std::make_unique<EntityScript>());
    EntityTemplateDb::SetScriptTable(&templates);

    objects.ChangeTemplatePartMesh(0x470002, actor, 0, 1);
    EXPECT_EQ(TakeCalls(),
              (Calls{"detach STATUE_WHOLE.GMF", "attach STATUE_CRACKED.GMF", "load STATUE_CRACKED.GMF"}));
    // The same stage again is only put on again.
    objects.ChangeTemplatePartMesh(0x470002, actor, 1, 1);
    EXPECT_EQ(TakeCalls(), (Calls{"attach STATUE_CRACKED.GMF", "load STATUE_CRACKED.GMF"}));
    // No part table, or no template at all: nothing changes and nothing is reported.
    objects.ChangeTemplatePartMesh(0x40001, actor, 0, 1);
    objects.ChangeTemplatePartMesh(0x470099, actor, 0, 1);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(reports.Count("Equip Fault!"), 0u);
    // A stage the table lacks is reported; the old one still comes off.
    objects.ChangeTemplatePartMesh(0x470002, actor, 1, 7);
    EXPECT_EQ(TakeCalls(), (Calls{"detach STATUE_CRACKED.GMF"}));
    EXPECT_EQ(reports.Count("Equip Fault!"), 1u);
    // The database was given a pointer to the local table, which must be cleared before templates
    // goes out of scope.
    EntityTemplateDb::SetScriptTable(nullptr);
}

TEST_F(EquipWorld, HandMeshesFollowTheTemplateModel) {
    FakeEquipEntity knight(kKnightMan, 0x170180);
    HalixItemBase* sword = Item(8, 0, 0);
    ScriptOf(sword).m_MeshByModel[0x170180] = "i_sword.gmf";
    HalixItemBase* other = Item(8, 0, 0);
    manager->EquipItem(&knight, actor, sword, nullptr, 5, false);
    // The second item has no mesh for this model, so the exchange ends with an empty hand: the
    // sword comes off and nothing follows.
    manager->EquipItem(&knight, actor, other, sword, 5, false);
    EXPECT_EQ(TakeCalls(), (Calls{"attach I_SWORD.GMF", "detach I_SWORD.GMF"}));
    EXPECT_EQ(CEquipManager::GetFishingToolMeshName(kKnightWoman, 0, nullptr), "I_FISHTOOL_01_KW.gmf");
    EXPECT_EQ(CEquipManager::GetFishingToolMeshName(0x30000, 0, nullptr), "I_FISHTOOL_01_.gmf");
}

// A world player's costume slots show while bit 0x10 of its option word is set; other bits do not count.
TEST(EntityEquipSideTest, CostumesShowByTheOptionWordsCostumeBit) {
    CPlayer player;
    // Built once for all cases: it asks the player on each call, so every SetCharOptions() shows
    // at once.
    EntityEquipSide side(&player);
    // 0xEF sets the bits of the low byte apart from 0x10, so it must not count as shown.
    const struct {
        uint32_t options;
        bool shown;
    } cases[] = {{0, false}, {0x10, true}, {0xEF, false}, {0xFFFFFFFF, true}};
    for (const auto& c : cases) {
        player.SetCharOptions(c.options);
        EXPECT_EQ(side.IsCostumeShown(), c.shown) << c.options;
    }
}
