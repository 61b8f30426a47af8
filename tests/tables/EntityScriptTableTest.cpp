#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/ItemTableWriter.h"
#include "fixtures/TableWriter.h"
#include "support/TempDir.h"
#include "tables/AnimationNameTable.h"
#include "tables/CBinTableReader.h"
#include "tables/CEntityScriptTable.h"
#include "tables/ScriptKeywords.h"

using testsupport::TableRecordBuilder;
using testsupport::TableWriter;
using testsupport::TempDir;
using testsupport::items::WriteRecords;

namespace {

// The 300-byte head shared by magic box, craft resource, magic door and siege building records.
TableRecordBuilder SharedHead(size_t size, uint32_t type, std::string_view name, uint32_t skip = 0) {
    TableRecordBuilder r(size);
    r.U32(0, skip).U32(4, type).Text(8, 50, "code").Text(58, 50, name).Text(108, 50, "model.gb");
    r.Text(158, 50, "coll.col").Text(208, 50, "five").I32(260, 2).F32(264, 12.5f).F32(268, 30.0f);
    r.I32(272, 7).I32(276, -3).F32(280, 900.0f).F32(292, 1.5f).F32(296, 2.5f);
    return r;
}

TableRecordBuilder PortalRecord(uint32_t id, std::string_view displayName, uint8_t a, uint8_t b, uint8_t c) {
    TableRecordBuilder r(160);
    r.U32(0, id == 0 ? 0 : 0x1D0000 | id)
        .Text(4, 50, "kept")
        .Text(54, 50, "PORTAL_X")
        .Text(104, 50, displayName);
    r.U8(154, a).U8(155, b).U8(156, c);
    return r;
}

// Every world file present with one record each, so LoadWorldScripts succeeds.
void WriteWorldFiles(const std::string& folder, bool withPortal = true) {
    TableRecordBuilder monster(744);
    monster.U32(4, 0x40001)
        .Text(58, 50, "Wolf")
        .I16(210, 2)
        .I16(212, -5)
        .I16(214, 40)
        .I16(216, -1)
        .I16(218, 9);
    monster.U16(220, 11).U16(256, 19).I32(260, -70).U8(276, 0xAB).I32(456, 123).I32(740, 456);
    WriteRecords(folder, "Monster.bin", 744, {monster});
    WriteRecords(folder, "MagicBox.bin", 740,
                 {SharedHead(740, 0x60001, "first"), SharedHead(740, 0x60001, "second"),
                  SharedHead(740, 0x60002, "skipped", 1)});
    TableRecordBuilder ore = SharedHead(376, 0x4C0001, "ore");
    // A long text at 208 runs over byte 220; then the first and last kept values.
    ore.Text(208, 50, "resource_effect_name").I32(300, 2).I32(372, 5000);
    WriteRecords(folder, "CraftResource.bin", 376, {ore});
    TableRecordBuilder guard(376);
    guard.U32(4, 0x2B0001).Text(58, 50, "Guard").I32(260, 5).I16(264, -2).I16(266, 3);
    WriteRecords(folder, "SiegeNpcGuard.bin", 376, {guard});
    TableRecordBuilder npc(492);
    npc.U32(0, 0).Text(54, 50, "nameless").I32(176, 257);
    TableRecordBuilder npc2(492);
    npc2.U32(0, 0x50007).Text(54, 50, "Merchant").F32(160, 33.0f).I32(176, 0x101).Text(239, 50, "hello.txt");
    WriteRecords(folder, "NPC.bin", 492, {npc, npc2});
    if (withPortal)
        WriteRecords(folder, "Portal.bin", 160,
                     {PortalRecord(6, "Town", 1, 0, 0), PortalRecord(0, "", 1, 1, 1)});
    TableRecordBuilder statue(292);
    statue.U32(4, 0x470001).Text(58, 50, "Statue").I16(164, -8);
    WriteRecords(folder, "Statue.bin", 292, {statue});
}

}  // namespace

TEST(EntityScriptTable, WorldScriptsFieldsSkipFlagsAndFirstWins) {
    TempDir dir;
    WriteWorldFiles(dir.Path());
    CEntityScriptTable table(dir.Path().c_str());
    EXPECT_EQ(table.FindScript(0x40001), nullptr) << "world scripts wait for LoadWorldScripts";
    ASSERT_TRUE(table.LoadWorldScripts(dir.Path().c_str()));
    EXPECT_TRUE(table.WorldScriptsLoaded());
    EXPECT_FALSE(table.LoadWorldScripts(dir.Path().c_str())) << "only once";

    auto* monster = dynamic_cast<const MonsterScript*>(table.FindScript(0x40001));
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->m_Text2, "Wolf");
    EXPECT_EQ(monster->m_Value1, 2);
    EXPECT_FLOAT_EQ(monster->m_Value2, -5.0f);
    EXPECT_FLOAT_EQ(monster->m_Value3, 40.0f);
    EXPECT_EQ(monster->m_Value4, -1);
    EXPECT_EQ(monster->m_Value5, 9);
    EXPECT_EQ(monster->m_Value10, 1);
    EXPECT_FLOAT_EQ(monster->m_Value6, 100000.0f);
    EXPECT_EQ(monster->m_Words220[0], 11);
    EXPECT_EQ(monster->m_Words220[18], 19);
    EXPECT_EQ(monster->m_Ints260[0], -70);
    EXPECT_EQ(monster->m_Bytes276[0], 0xAB);
    EXPECT_EQ(monster->m_Ints456[0], 123);
    EXPECT_EQ(monster->m_Ints456[71], 456);

    auto* box = table.FindScript(0x60001);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_Text2, "first");
    EXPECT_EQ(box->m_Text4, "model.gb");
    EXPECT_EQ(box->m_Text3, "coll.col");
    EXPECT_FLOAT_EQ(box->m_Value2, 12.5f);
    EXPECT_FLOAT_EQ(box->m_Value6, 900.0f);
    EXPECT_FLOAT_EQ(box->m_Value8, 2.5f);
    EXPECT_EQ(table.FindScript(0x60002), nullptr) << "skip flag 1";
    EXPECT_EQ(table.FindScript(0x60003), nullptr) << "kind exists, number does not";

    ASSERT_NE(table.FindScript(0), nullptr) << "an NPC record of type 0 is registered";
    auto* merchant = dynamic_cast<const NpcScript*>(table.FindScript(0x50007));
    ASSERT_NE(merchant, nullptr);
    EXPECT_EQ(merchant->GetFunctionCode(), 0x101);
    EXPECT_FLOAT_EQ(merchant->m_Value2, 33.0f);
    EXPECT_EQ(merchant->m_Texts239[0], "hello.txt");

    auto* portal = dynamic_cast<const PortalScript*>(table.FindScript(0x1D0006));
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->m_Text2, "Town");
    EXPECT_EQ(portal->m_Text4, "This is a portal entity");
    EXPECT_FLOAT_EQ(portal->m_Value3, 500.0f);
    EXPECT_EQ(portal->m_ListFlags[0], 1);
    ASSERT_NE(table.GetKindScripts(0x1D), nullptr);
    EXPECT_EQ(table.GetKindScripts(0x1D)->size(), 1u) << "a portal record of type 0 is ignored";

    auto* resource = dynamic_cast<const CraftResourceScript*>(table.FindScript(0x4C0001));
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->m_Text2, "ore");
    EXPECT_EQ(resource->m_Text5, "resource_effect_name");
    EXPECT_EQ(resource->m_Ints300[0], 2);
    EXPECT_EQ(resource->m_Ints300[18], 5000);

    EXPECT_FLOAT_EQ(table.FindScript(0x470001)->m_Value2, -8.0f);
    EXPECT_EQ(table.FindScript(0x2B0001)->m_Value4, -2);
}

TEST(EntityScriptTable, WorldLoadStopsAtTheFirstMissingFileAndRetries) {
    TempDir dir;
    WriteWorldFiles(dir.Path(), /*withPortal=*/false);
    CEntityScriptTable table(dir.Path().c_str());
    EXPECT_FALSE(table.LoadWorldScripts(dir.Path().c_str()));
    EXPECT_FALSE(table.WorldScriptsLoaded());
    EXPECT_NE(table.FindScript(0x40001), nullptr);
    EXPECT_NE(table.FindScript(0x50007), nullptr);
    EXPECT_EQ(table.FindScript(0x470001), nullptr) << "statues come after portals";

    WriteRecords(dir.Path(), "Portal.bin", 160, {PortalRecord(6, "Town", 1, 0, 0)});
    EXPECT_TRUE(table.LoadWorldScripts(dir.Path().c_str()));
    EXPECT_EQ(table.GetKindScripts(6)->size(), 1u) << "scripts of the first try are not duplicated";
    EXPECT_NE(table.FindScript(0x470001), nullptr);
}

TEST(EntityScriptTable, AShortFileAddsNothingAndStopsTheWorldLoad) {
    TempDir dir;
    WriteWorldFiles(dir.Path());
    TableWriter monsters(744);
    monsters.Add().U32(4, 0x40002);
    monsters.Append(std::string(100, '\0'));
    monsters.WriteTo(dir.Join("Monster.bin"));
    CEntityScriptTable table(dir.Path().c_str());
    EXPECT_FALSE(table.LoadWorldScripts(dir.Path().c_str()));
    EXPECT_EQ(table.FindScript(0x40002), nullptr);
    EXPECT_EQ(table.FindScript(0x60001), nullptr);
}

TEST(EntityScriptTable, StartUpScriptsKeywordsAndFixedValues) {
    TempDir dir;
    TableRecordBuilder etc0(348), etc(348);
    etc.U32(0, 0x70005).Text(54, 50, "Barrel").F32(160, 4.0f).Text(176, 50, "six").F32(228, 77.0f);
    etc.Text(232, 50, "three").I32(340, 9).I32(344, 10);
    WriteRecords(dir.Path(), "ETC.bin", 348, {etc0, etc});

    TableRecordBuilder pet(224);
    pet.U32(0, 0x3E0002).Text(54, 50, "Hawk").I32(156, 3).I32(164, 8).Text(172, 52, "ITEM_PET_LOOT");
    TableRecordBuilder pet2(224);
    pet2.U32(0, 0x3E0001).Text(54, 50, "Owl").Text(172, 52, "ITEM_PET_LOOT");
    WriteRecords(dir.Path(), "PetAsItem.bin", 224, {pet, pet2});

    TableRecordBuilder trigger(312);
    trigger.U32(0, 0x1E0001).Text(104, 50, "SIEGE_BD_NPC_GEN_POS_3").Text(154, 50, "BOX").I32(308, -4);
    WriteRecords(dir.Path(), "Trigger.bin", 312, {trigger});

    TableRecordBuilder sound(192);
    sound.U32(0, 0x1F0001).Text(104, 50, "wind.wav").U32(156, 0xFFFFFFFF).F32(184, 1.0f).F32(188, 2.0f);
    WriteRecords(dir.Path(), "EtcSound.bin", 192, {sound});

    auto building = [](uint32_t type, const char* kind, const char* addOn) {
        TableRecordBuilder r = SharedHead(412, type, "bd");
        r.Text(304, 50, kind).Text(354, 50, addOn);
        return r;
    };
    WriteRecords(dir.Path(), "SiegeBuilding.bin", 412,
                 {building(0x320003, "BDT_ADDON_BUILDING", "DEF_FARM_2"),
                  building(0x320001, "BDT_ADDON_BUILDING", "NULL_ADD_ON_TYPE"),
                  building(0x320002, "BDT_ADDON_BUILDING", "DEF_FARM_2"),
                  building(0x320004, "BDT_CASTLE_DOOR2", "DEF_FARM_2")});

    TableRecordBuilder lod1(116), lod2(116);
    lod1.I32(0, 1).Text(4, 50, "tree").I32(112, 5);
    lod2.I32(0, 2).Text(4, 50, "tree").I32(112, 6);
    WriteRecords(dir.Path(), "BillboardLODData.bin", 116, {lod1, lod2});

    CEntityScriptTable table(dir.Path().c_str());

    EXPECT_EQ(table.GetKindScripts(0), nullptr) << "an ETC record of type 0 is ignored";
    const EntityScript* barrel = table.FindScript(0x70005);
    ASSERT_NE(barrel, nullptr);
    EXPECT_FLOAT_EQ(barrel->m_Value2, 4.0f);
    EXPECT_FLOAT_EQ(barrel->m_Value6, 77.0f);
    EXPECT_EQ(barrel->m_Text3, "three");
    EXPECT_EQ(barrel->m_Value10, 10);

    auto* hawk = dynamic_cast<const PetAsItemScript*>(table.FindScript(0x3E0002));
    ASSERT_NE(hawk, nullptr);
    EXPECT_EQ(hawk->m_PetAbility, 4);
    EXPECT_FLOAT_EQ(hawk->m_Value3, 150.0f);
    EXPECT_EQ(table.FindKind62ScriptByValue(4), table.FindScript(0x3E0001)) << "lowest type word first";
    EXPECT_EQ(table.FindKind62ScriptByValue(5), nullptr);

    auto* trig = dynamic_cast<const TriggerScript*>(table.FindScript(0x1E0001));
    ASSERT_NE(trig, nullptr);
    EXPECT_EQ(trig->m_TriggerAction, 17);
    EXPECT_EQ(trig->m_CaptureShape, 2);
    EXPECT_EQ(trig->m_Text4, "This is a trigger entity");
    EXPECT_EQ(trig->m_Int308, -4);

    auto* wind = dynamic_cast<const EtcSoundScript*>(table.FindScript(0x1F0001));
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->m_Text4, "This is a sound entity");
    EXPECT_EQ(wind->m_Words156[0], 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(wind->m_Value8, 2.0f);

    std::vector<uint32_t> types{99};
    ASSERT_TRUE(table.GetAddOnBuildingTypes(ParseAddOnType("DEF_FARM_2"), types));
    EXPECT_EQ(types, (std::vector<uint32_t>{0x320003, 0x320002}))
        << "file order; doors and NULL add-ons left out";
    EXPECT_FALSE(table.GetAddOnBuildingTypes(kNullAddOnType, types));
    EXPECT_TRUE(types.empty());
    auto* door = dynamic_cast<const SiegeBuildingScript*>(table.FindScript(0x320004));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->m_BuildingCode, 5);
    EXPECT_EQ(door->m_BuildingClass, 2);
    EXPECT_NE(table.FindScript(0x320001), nullptr) << "registered although not listed";

    ASSERT_NE(table.FindBillboardLOD("tree"), nullptr);
    EXPECT_EQ(table.FindBillboardLOD("tree")->m_Values[2], 5) << "first wins";
    EXPECT_EQ(table.FindBillboardLOD("Tree"), nullptr);
}

TEST(EntityScriptTable, AnimationNamesAreFoundIgnoringCaseFirstIdWins) {
    TempDir dir;
    CEntityScriptTable table(dir.Path().c_str());
    AnimationNameTable* names = AnimationNameTable::GetInstance();
    ASSERT_NE(names, nullptr);
    names->Insert(9009, "ani_test_walk");
    names->Insert(9003, "ANI_Test_Walk");
    names->Insert(9009, "ani_other");
    EXPECT_EQ(names->FindId("Ani_Test_Walk"), 9003);
    EXPECT_EQ(names->GetName(9009), "ani_test_walk") << "an existing id keeps its name";
    EXPECT_EQ(names->FindId("ani_test_walk2"), 0);
    EXPECT_EQ(names->GetName(9004), "");
}

TEST(EntityScriptTable, PlayerScriptsCarryTheirAnimations) {
    TempDir dir;
    TableWriter players(732);
    players.Add()
        .U32(0, 0x30181)
        .I32(4, 0x170180)
        .Text(58, 50, "Human")
        .F32(164, 20.0f)
        .Text(680, 50, "last");
    auto anim = [](int32_t entry, const char* name, int32_t value) {
        TableRecordBuilder r(120);
        r.I32(0, entry).Text(4, 52, name).I32(56, value).Text(60, 4, "abc").I32(64, -1).Text(68, 52, "fx");
        return r;
    };
    players.AppendI32(3)
        .Append(anim(1, "ANI_STAND", 10).Bytes())
        .Append(anim(1, "ani_stand", 11).Bytes())
        .Append(anim(2, "unknown", 12).Bytes());
    players.Add().U32(0, 0x30182);
    players.AppendI32(-4);
    players.WriteTo(dir.Join("Player.bin"));

    CEntityScriptTable table(dir.Path().c_str());
    auto* human = dynamic_cast<const PlayerScript*>(table.FindScript(0x30181));
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(human->m_ModelCode, 0x170180);
    EXPECT_FLOAT_EQ(human->m_Value2, 20.0f);
    EXPECT_EQ(human->m_Value10, 1);
    EXPECT_EQ(human->m_Texts230[9], "last");
    ASSERT_NE(human->m_LastAnimation, nullptr);
    EXPECT_EQ(human->m_LastAnimation->value1, 12);
    EXPECT_EQ(human->m_LastAnimation->animationId, 0) << "an unknown name gives id 0";
    // Until the names are filled in every name is unknown, so all entries share animation id 0.
    const AnimationEventIndex::EventList* first = human->m_Animations.Find(0, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->size(), 2u) << "entries with the same pair accumulate";
    ASSERT_NE(human->m_Animations.Find(0, 2), nullptr);
    EXPECT_EQ(human->m_Animations.Find(0, 2)->size(), 1u);
    EXPECT_EQ(human->m_LastAnimation->text1, "abc");
    ASSERT_NE(table.FindScript(0x30182), nullptr) << "a negative count is an empty list";
    EXPECT_TRUE(dynamic_cast<const PlayerScript*>(table.FindScript(0x30182))->m_Animations.Empty());
}
