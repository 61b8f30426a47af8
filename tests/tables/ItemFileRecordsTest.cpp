/*
 * Builds item records in memory, one layout at a time, and checks which script member or attribute
 * receives the bytes at a given offset. ItemRecord supplies a record with its header filled, the
 * I32, Text and Seq calls write fields from offset 108 on, and Convert or ConvertAs passes the
 * bytes to ConvertItemRecord. Neighbouring fields mostly get different values, so a swapped or
 * shifted offset shows up as a wrong number rather than passing by luck. No table is read from
 * disk here, and the tests share no state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/ItemTableWriter.h"
#include "tables/ItemFileRecords.h"

using testsupport::TableRecordBuilder;
using testsupport::items::ItemRecord;

namespace {

// Hands the converter the builder's own bytes together with their real length, so a record of the
// wrong size can be tested as well. The result may be null, which callers have to check before
// using it.
std::unique_ptr<CItemScript> Convert(ItemFile file, const TableRecordBuilder& r) {
    const std::string& b = r.Bytes();
    return ConvertItemRecord(file, reinterpret_cast<const uint8_t*>(b.data()), b.size());
}

// Converts and also checks the concrete class, which the tests need to reach members of the
// derived script. A null result means either that the record was refused or that it became another
// class.
template <typename T>
std::unique_ptr<T> ConvertAs(ItemFile file, const TableRecordBuilder& r) {
    auto s = Convert(file, r);
    T* t = dynamic_cast<T*>(s.get());
    // Ownership is still with s at this point, so a failed cast deletes the script on return.
    // Releasing before this test would leak it.
    if (!t) return nullptr;
    s.release();
    return std::unique_ptr<T>(t);
}

// Consecutive attributes from `first`: value base + k for the k-th id.
void ExpectAttrs(const CItemScript& s, std::initializer_list<int32_t> ids, int32_t base) {
    // The expected value follows the position in the list, not the id. With {1, 0, 2} and base
    // 500, attribute 1 must be 500 and attribute 0 must be 501, so the list spells out the order
    // of the fields in the record.
    int32_t k = 0;
    for (int32_t id : ids) EXPECT_EQ(s.GetAttribute(id), base + k++) << "attribute " << id;
}

// Writes count consecutive 32-bit values, each one higher than the last, and returns the builder
// for chaining. Seq(r, 108, 6, 100) puts 100 to 105 at offsets 108 to 128, which leaves 132 as the
// next free offset.
TableRecordBuilder& Seq(TableRecordBuilder& r, size_t offset, int count, int32_t base) {
    for (int k = 0; k < count; ++k) r.I32(offset + 4 * static_cast<size_t>(k), base + k);
    return r;
}

}  // namespace

TEST(ItemFileRecords, HeaderSkipWordAndRecordSize) {
    auto r = ItemRecord(ItemFile::Potion, 0x500001, "CODE", "Potion");
    auto s = Convert(ItemFile::Potion, r);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_Type, 0x500001u);
    EXPECT_EQ(s->m_CodeName, "CODE");
    EXPECT_EQ(s->m_Name, "Potion");
    EXPECT_EQ(s->m_PickupSound, "item_pickup.wav");
    EXPECT_EQ(s->m_AddOnType, static_cast<int32_t>(0x80000000u));
    // Potion records carry attribute 10 as their thirteenth integer, at 108 + 12 * 4 = 156, and it
    // is zero here. Layouts without that field, such as Riding and Fish, keep the default of 1.
    EXPECT_EQ(s->GetAttribute(10), 0) << "the file's attribute 10 replaces the default";

    // A nonzero first word drops an otherwise good record. The builder is changed in place, so r
    // can't be used for a valid potion after this.
    r.U32(0, 1);
    EXPECT_EQ(Convert(ItemFile::Potion, r), nullptr) << "skip word";
    // The last potion text starts at 466 and takes 50 bytes, so a whole record needs 516 and this
    // one is a byte short.
    TableRecordBuilder shortRecord(515);
    EXPECT_EQ(Convert(ItemFile::Potion, shortRecord), nullptr);

    // A name that fills its field has no terminator: it is cut at the field.
    auto full = ItemRecord(ItemFile::Potion, 1, std::string(50, 'A'), "x");
    EXPECT_EQ(Convert(ItemFile::Potion, full)->m_CodeName, std::string(50, 'A'));
}

// The weapon layout is the longest one tested and the only one here with alternate meshes.
TEST(ItemFileRecords, Weapon) {
    auto r = ItemRecord(ItemFile::Weapon, 0x280065, "W", "Sword");
    // Attributes 0 to 5 are contiguous, but attribute 14 follows them directly at 132, and 15 to
    // 18 come after a gap, at 176.
    Seq(r, 108, 6, 100).I32(132, 114);
    Seq(r, 176, 4, 115).Text(192, 52, "t1").I32(244, 1);
    // Twenty names of 50 bytes run from 248 up to 1248, where the code field begins. They fill two
    // maps: sixteen go to the main one and four to the alternate one.
    for (int i = 0; i < 20; ++i) r.Text(248 + 50 * static_cast<size_t>(i), 50, "m" + std::to_string(i));
    r.I32(1248, 0x280000).Text(1252, 50, "s1").Text(1302, 50, "s2");
    Seq(r, 1352, 3, 31);
    Seq(r, 1364, 3, 41);
    // Three option ids come first and their three values after them, so id 5 pairs with 50 and id
    // 6 with 70. They are not interleaved.
    r.I32s(1376, {5, 0, 6, 50, 60, 70});
    // Six attribute ids are followed by six values. The ids include the edge cases: zero, a
    // negative one, and 0x10063, which does not fit in 16 bits.
    r.I32s(1400, {60, 0, -3, 61, 62, 0x10063, 600, 601, 602, 610, 620, 630});
    // 255 letters are the longest text that still leaves room for a terminator in the 256-byte
    // field.
    r.Text(1448, 256, std::string(255, 'L')).Text(1704, 50, "t2").Text(1754, 50, "t3");
    r.I32(1804, 5000).I32(1808, 121).I32(1812, 4321);
    auto s = ConvertAs<CWeaponItemScript>(ItemFile::Weapon, r);
    ASSERT_NE(s, nullptr);
    // This also covers the id 0 in the pair block. Its value 601 must not be stored, or attribute
    // 0 would no longer be 100.
    ExpectAttrs(*s, {0, 1, 2, 3, 4, 5}, 100);
    EXPECT_EQ(s->GetAttribute(14), 114);
    ExpectAttrs(*s, {15, 16, 17, 18}, 115);
    EXPECT_EQ(s->m_Text1, "t1");
    EXPECT_EQ(s->m_EquipFlag, 1);
    ASSERT_EQ(s->m_MeshByModel.size(), 16u);
    ASSERT_EQ(s->m_AltMeshByModel.size(), 4u);
    // The names form two runs of ten, m0 to m9 and m10 to m19. In each run the first and last keys
    // take two names, main then alternate, and the six between take one. That is why 0x170280 gets
    // m2 and why m9 shares its key with m8.
    EXPECT_EQ(s->m_MeshByModel.at(0x170180), "m0");
    EXPECT_EQ(s->m_AltMeshByModel.at(0x170180), "m1");
    EXPECT_EQ(s->m_MeshByModel.at(0x170280), "m2");
    EXPECT_EQ(s->m_MeshByModel.at(0x178080), "m8");
    EXPECT_EQ(s->m_AltMeshByModel.at(0x178080), "m9");
    EXPECT_EQ(s->m_MeshByModel.at(0x170100), "m10");
    EXPECT_EQ(s->m_AltMeshByModel.at(0x170100), "m11");
    EXPECT_EQ(s->m_MeshByModel.at(0x174000), "m17");
    EXPECT_EQ(s->m_MeshByModel.at(0x178000), "m18");
    EXPECT_EQ(s->m_AltMeshByModel.at(0x178000), "m19");
    EXPECT_EQ(s->m_Code, 0x280000);
    EXPECT_EQ(s->m_Sound1, "s1");
    EXPECT_EQ(s->m_Sound2, "s2");
    EXPECT_EQ(s->m_ValuesA[2], 33);
    EXPECT_EQ(s->m_ValuesB[0], 41);
    EXPECT_EQ(s->GetOption(5), 50);
    EXPECT_EQ(s->GetOption(6), 70);
    EXPECT_EQ(s->GetAttribute(60), 600);
    EXPECT_EQ(s->GetAttribute(-3), 0) << "negative ids are skipped";
    // The attribute is stored under the full 32-bit id, while the id list below keeps the low 16
    // bits: 0x10063 becomes 0x63 and -3 becomes 0xFFFD. The list also keeps ids that stored no
    // attribute, in their original positions.
    EXPECT_EQ(s->GetAttribute(0x10063), 630);
    EXPECT_EQ(s->m_AttrIdList, (std::array<uint16_t, 6>{60, 0, 0xFFFD, 61, 62, 0x63}));
    EXPECT_EQ(s->m_LongText, std::string(255, 'L'));
    EXPECT_EQ(s->m_Text2, "t2");
    EXPECT_EQ(s->m_Text3, "t3");
    EXPECT_EQ(s->m_EquipValue2, 5000);
    EXPECT_EQ(s->GetAttribute(121), 121);
    // Digits are counted from the units, starting at 1. The packed field is 4321, so digit 1 is 1
    // and digit 4 is 4, and a position past the last digit gives 0.
    EXPECT_EQ(s->GetPackedDigit(1), 1);
    EXPECT_EQ(s->GetPackedDigit(4), 4);
    EXPECT_EQ(s->GetPackedDigit(5), 0);

    auto empty = ConvertAs<CWeaponItemScript>(ItemFile::Weapon, ItemRecord(ItemFile::Weapon, 1));
    EXPECT_EQ(empty->m_MeshByModel.size(), 16u) << "every key gets an entry, empty or not";
    EXPECT_EQ(empty->m_AltMeshByModel.size(), 4u);
    EXPECT_EQ(empty->m_AttrIdList, (std::array<uint16_t, 6>{}));
}

// Both files use the same offsets but must yield different classes, so the body runs once per file
// and checks the class with a cast.
TEST(ItemFileRecords, ArmorAndShield) {
    for (ItemFile file : {ItemFile::Armor, ItemFile::Shield}) {
        auto r = ItemRecord(file, 0x290001, "A", "Mail");
        // Eight integers start at 108: 200 to 205 are attributes 0 to 5, 206 is attribute 19 and
        // 207 is attribute 20.
        Seq(r, 108, 8, 200).Text(140, 52, "t1").I32(192, 1);
        for (int i = 0; i < 16; ++i) r.Text(196 + 50 * static_cast<size_t>(i), 50, "m" + std::to_string(i));
        r.Text(996, 50, "a1").Text(1046, 50, "a2").I32(1096, 7).Text(1100, 50, "s1").Text(1150, 50, "s2");
        r.I32(1200, 99);
        Seq(r, 1204, 3, 11);
        Seq(r, 1216, 3, 21);
        // The id block names attribute 19 again with the value 190, so the order of the two stores
        // decides the result. The unused slots have id 0 and value 0, and must leave attribute 0
        // at 200.
        r.I32s(1228, {3, 0, 0, 30, 0, 0}).I32s(1252, {19, 7, 0, 0, 0, 0, 190, 70, 0, 0, 0, 0});
        r.Text(1300, 256, "long")
            .Text(1556, 50, "t2")
            .Text(1606, 50, "t3")
            .I32(1656, 8)
            .I32(1660, 9)
            .I32(1664, 10);
        auto s = Convert(file, r);
        ASSERT_NE(s, nullptr);
        if (file == ItemFile::Armor)
            EXPECT_NE(dynamic_cast<CArmorItemScript*>(s.get()), nullptr);
        else
            EXPECT_NE(dynamic_cast<CShieldItemScript*>(s.get()), nullptr);
        ExpectAttrs(*s, {0, 1, 2, 3, 4, 5}, 200);
        EXPECT_EQ(s->GetAttribute(19), 190) << "the pair block comes after attribute 19 and overwrites it";
        EXPECT_EQ(s->GetAttribute(20), 207);
        EXPECT_EQ(s->GetAttribute(7), 70);
        EXPECT_EQ(s->m_Text1, "t1");
        EXPECT_EQ(s->m_EquipFlag, 1);
        ASSERT_EQ(s->m_MeshByModel.size(), 16u);
        // Sixteen names map one to one onto the sixteen keys here, so m7 and m8 fall where the
        // weapon layout has m8 and m10.
        EXPECT_TRUE(s->m_AltMeshByModel.empty());
        EXPECT_EQ(s->m_MeshByModel.at(0x170180), "m0");
        EXPECT_EQ(s->m_MeshByModel.at(0x178080), "m7");
        EXPECT_EQ(s->m_MeshByModel.at(0x170100), "m8");
        EXPECT_EQ(s->m_MeshByModel.at(0x178000), "m15");
        EXPECT_EQ(s->m_ArmorText1, "a1");
        EXPECT_EQ(s->m_ArmorText2, "a2");
        EXPECT_EQ(s->m_Code, 7);
        EXPECT_EQ(s->m_Sound2, "s2");
        EXPECT_EQ(s->m_Value1, 99);
        EXPECT_EQ(s->m_ValuesA[1], 12);
        EXPECT_EQ(s->m_ValuesB[2], 23);
        EXPECT_EQ(s->GetOption(3), 30);
        EXPECT_EQ(s->m_AttrIdList[1], 7);
        EXPECT_EQ(s->m_LongText, "long");
        EXPECT_EQ(s->m_Text3, "t3");
        EXPECT_EQ(s->m_EquipValue2, 8);
        EXPECT_EQ(s->GetAttribute(121), 9);
        // The packed field at 1664 is 10, so its units digit is 0 and its second digit is 1.
        EXPECT_EQ(s->GetPackedDigit(2), 1);
    }
}

TEST(ItemFileRecords, AccessoryPotionAndOption) {
    auto a = ItemRecord(ItemFile::Accessory, 0x2A0001);
    Seq(a, 108, 6, 300).Text(132, 52, "t1").I32(184, 5).Text(188, 256, "long").Text(444, 50, "t2");
    a.Text(494, 50, "t3").I32(544, 6).I32(548, 7).I32(552, 98).I32(556, 9);
    // Four ids and then four values. The third id is 0, so 720 must not replace attribute 0, which
    // is expected to stay 300.
    a.I32s(560, {70, 71, 0, 72, 700, 710, 720, 730}).I32(592, 11);
    auto acc = ConvertAs<CAccessoryItemScript>(ItemFile::Accessory, a);
    ASSERT_NE(acc, nullptr);
    ExpectAttrs(*acc, {0, 1, 2, 3, 4, 5}, 300);
    EXPECT_EQ(acc->m_Text1, "t1");
    EXPECT_EQ(acc->m_Code, 5);
    EXPECT_EQ(acc->m_LongText, "long");
    EXPECT_EQ(acc->m_Text3, "t3");
    EXPECT_EQ(acc->m_EquipValue2, 6);
    EXPECT_EQ(acc->m_AccValue1, 7);
    // Offset 552 holds 98, which splits into 8 for digit 1 and 9 for digit 2. The plain 9 at
    // offset 556 is a separate field, checked below as m_AccValue2.
    EXPECT_EQ(acc->GetPackedDigit(1), 8);
    EXPECT_EQ(acc->GetPackedDigit(2), 9);
    {
        auto negative = ItemRecord(ItemFile::Accessory, 0x2A0002);
        negative.I32(552, -98);  // a negative packed field has no digits: the selector comes back
        auto n = ConvertAs<CAccessoryItemScript>(ItemFile::Accessory, negative);
        ASSERT_NE(n, nullptr);
        // This differs from running out of digits: asking the weapon's 4321 for digit 5 gives 0,
        // while asking -98 for digit 3 gives 3.
        for (int digit : {1, 2, 3}) EXPECT_EQ(n->GetPackedDigit(digit), digit) << digit;
    }
    EXPECT_EQ(acc->m_AccValue2, 9);
    EXPECT_EQ(acc->GetAttribute(72), 730);
    // The list has six places in all layouts, but this one fills four of them, and the rest stay
    // zero.
    EXPECT_EQ(acc->m_AttrIdList, (std::array<uint16_t, 6>{70, 71, 0, 72, 0, 0}));
    EXPECT_EQ(acc->m_AccValue3, 11);

    auto p = ItemRecord(ItemFile::Potion, 0x500002);
    Seq(p, 108, 13, 400).Text(160, 52, "t1").I32(212, 6).Text(216, 50, "s1").Text(266, 50, "s2");
    // The long text takes 100 bytes in a potion record, not the 256 of most other layouts, so 99
    // letters are the most that fit with a terminator.
    p.Text(316, 100, std::string(99, 'P')).Text(416, 50, "t2").Text(466, 50, "t3");
    auto potion = Convert(ItemFile::Potion, p);
    // The ids are not in rising order. The sixth integer, at 128, is attribute 27 and the last, at
    // 156, is attribute 10.
    ExpectAttrs(*potion, {0, 1, 2, 3, 4, 27, 46, 21, 22, 23, 24, 25, 10}, 400);
    EXPECT_EQ(potion->m_Text1, "t1");
    EXPECT_EQ(potion->m_Code, 6);
    EXPECT_EQ(potion->m_Sound1, "s1");
    EXPECT_EQ(potion->m_LongText, std::string(99, 'P'));
    EXPECT_EQ(potion->m_Text3, "t3");

    auto o = ItemRecord(ItemFile::Option, 0x2F0001);
    // The first text is 100 bytes long and comes before the attributes, which pushes them from 108
    // to 208.
    o.Text(108, 100, "opt");
    Seq(o, 208, 6, 500).I32(232, 1).I32(236, 2).I32(240, 3);
    Seq(o, 244, 6, 50).Text(268, 100, "long").Text(368, 50, "t2").Text(418, 50, "t3");
    auto option = Convert(ItemFile::Option, o);
    EXPECT_EQ(option->m_Text1, "opt");
    // Attributes 1 and 0 are swapped compared with the other layouts: 500 at offset 208 belongs to
    // attribute 1 and 501 to attribute 0.
    ExpectAttrs(*option, {1, 0, 2, 3, 4, 10}, 500);
    EXPECT_EQ(option->m_Code, 1);
    // The B value comes first in the record, at 236, and the A value follows at 240.
    EXPECT_EQ(option->m_OptionValueB, 2);
    EXPECT_EQ(option->m_OptionValueA, 3);
    EXPECT_EQ(option->m_OptionParams, (std::array<int32_t, 6>{50, 51, 52, 53, 54, 55}));
    EXPECT_EQ(option->m_LongText, "long");
    EXPECT_EQ(option->m_Text2, "t2");
}

TEST(ItemFileRecords, EtcCharmAndRecipeShareALayout) {
    for (ItemFile file : {ItemFile::Etc, ItemFile::Charm, ItemFile::Recipe}) {
        auto r = ItemRecord(file, 0x300001);
        // The ids 80, 0, 81, 0 go with the values 800, 1, 810, 2. The nonzero values beside the
        // zero ids would show in attribute 0 if they were stored, since it must remain 600.
        Seq(r, 108, 6, 600).I32s(132, {80, 0, 81, 0, 800, 1, 810, 2}).Text(164, 52, "t1").I32(216, 4);
        r.Text(220, 50, "s1")
            .Text(270, 50, "s2")
            .Text(320, 256, "long")
            .Text(576, 50, "t2")
            .Text(626, 50, "t3");
        // The same offset means different things: an Etc record keeps it in m_EtcValue, while
        // Charm and Recipe store it as attribute 88. Recipe alone has a further field at 680,
        // which becomes attribute 79.
        r.I32(676, 88);
        if (file == ItemFile::Recipe) r.I32(680, 79);
        auto s = Convert(file, r);
        ASSERT_NE(s, nullptr);
        ExpectAttrs(*s, {0, 1, 2, 3, 4, 10}, 600);
        EXPECT_EQ(s->GetAttribute(80), 800);
        EXPECT_EQ(s->GetAttribute(81), 810);
        EXPECT_EQ(s->m_Text1, "t1");
        EXPECT_EQ(s->m_Code, 4);
        EXPECT_EQ(s->m_Sound2, "s2");
        EXPECT_EQ(s->m_LongText, "long");
        EXPECT_EQ(s->m_Text3, "t3");
        if (file == ItemFile::Etc) {
            auto* etc = dynamic_cast<CEtcItemScript*>(s.get());
            ASSERT_NE(etc, nullptr);
            EXPECT_EQ(etc->m_EtcValue, 88);
            EXPECT_EQ(s->GetAttribute(88), 0);
            EXPECT_EQ(s->m_AttrIdList, (std::array<uint16_t, 6>{})) << "ItemEtc keeps no id list";
        } else {
            EXPECT_EQ(s->GetAttribute(88), 88);
            EXPECT_EQ(s->m_AttrIdList, (std::array<uint16_t, 6>{80, 0, 81, 0, 0, 0}));
            EXPECT_EQ(s->GetAttribute(79), file == ItemFile::Recipe ? 79 : 0);
        }
    }
}

TEST(ItemFileRecords, ScrollQuestAndSiege) {
    auto sc = ItemRecord(ItemFile::Scroll, 0x310001);
    Seq(sc, 108, 6, 700).I32s(132, {90, 91, 92, 900, 910, 920}).Text(156, 52, "t1").I32(208, 3);
    // The place that holds the first sound in the Etc layout holds m_ScrollText here. The last
    // text ends at 568 + 50 = 618, and the integer after it begins at 620, so two bytes lie unused
    // between them.
    sc.Text(212, 50, "PORTAL_H01")
        .Text(262, 256, "long")
        .Text(518, 50, "t2")
        .Text(568, 50, "t3")
        .I32(620, 88);
    auto scroll = Convert(ItemFile::Scroll, sc);
    ExpectAttrs(*scroll, {0, 1, 2, 3, 4, 10}, 700);
    EXPECT_EQ(scroll->GetAttribute(92), 920);
    EXPECT_EQ(scroll->m_Text1, "t1");
    EXPECT_EQ(scroll->m_Code, 3);
    EXPECT_EQ(scroll->m_ScrollText, "PORTAL_H01");
    EXPECT_EQ(scroll->m_LongText, "long");
    EXPECT_EQ(scroll->m_Text3, "t3");
    EXPECT_EQ(scroll->GetAttribute(88), 88);

    // Quest and Siege records agree up to offset 304. From there a quest has its 256-byte long
    // text and a siege record a 50-byte keyword.
    auto head = [](ItemFile file) {
        auto r = ItemRecord(file, 0x320001);
        Seq(r, 108, 6, 800).I32s(132, {95, 96, 950, 960}).Text(148, 52, "t1").I32(200, 2);
        r.Text(204, 50, "s1").Text(254, 50, "s2");
        return r;
    };
    auto q = head(ItemFile::Quest);
    q.Text(304, 256, "long").Text(560, 50, "t2").Text(610, 50, "t3");
    auto quest = Convert(ItemFile::Quest, q);
    ExpectAttrs(*quest, {0, 1, 2, 3, 4, 10}, 800);
    EXPECT_EQ(quest->GetAttribute(96), 960);
    EXPECT_EQ(quest->m_Code, 2);
    EXPECT_EQ(quest->m_Sound1, "s1");
    EXPECT_EQ(quest->m_LongText, "long");
    EXPECT_EQ(quest->m_Text2, "t2");

    // Of these four keywords just the first changes m_AddOnType; the others leave the default
    // 0x80000000. DEF_FARM_1 shows that sharing the beginning of the known word is not enough.
    struct {
        const char* keyword;
        uint32_t addOn;
    } cases[] = {{"DEF_FARM_FOR_ITEM", 0x02000000},
                 {"DEF_FARM_1", 0x80000000u},
                 {"", 0x80000000u},
                 {"NULL_ADD_ON_TYPE_FOR_ITEM", 0x80000000u}};
    for (const auto& c : cases) {
        auto g = head(ItemFile::Siege);
        g.Text(304, 50, c.keyword).Text(354, 50, "t3");
        auto siege = Convert(ItemFile::Siege, g);
        // m_AddOnType is signed, so 0x80000000 is negative in it. The cast lets both sides compare
        // as the same unsigned bits.
        EXPECT_EQ(static_cast<uint32_t>(siege->m_AddOnType), c.addOn) << c.keyword;
        EXPECT_EQ(siege->m_Text3, "t3");
        EXPECT_EQ(siege->m_Sound2, "s2");
    }
}

TEST(ItemFileRecords, RidingResetPetAndFish) {
    auto rd = ItemRecord(ItemFile::Riding, 0x330001);
    // The fields are scattered, so they are written one by one. Offsets 136 and 168 are left unset
    // and have no expectation below.
    rd.I32(108, 1).I32(112, 2).I32(116, 3).I32(120, 35).I32(124, 33).I32(128, 4).I32(132, 5).I32(140, 6);
    rd.I32(144, 34).I32(148, 7).I32(152, 8).I32s(156, {0, 7, -1}).I32(172, 78).Text(176, 50, "t1");
    rd.Text(226, 256, "long").Text(482, 50, "unused").Text(532, 50, "t3");
    auto riding = ConvertAs<CRidingItemScript>(ItemFile::Riding, rd);
    ASSERT_NE(riding, nullptr);
    EXPECT_EQ(riding->GetAttribute(0), 1);
    EXPECT_EQ(riding->m_Code, 2);
    EXPECT_EQ(riding->GetAttribute(1), 3);
    EXPECT_EQ(riding->GetAttribute(35), 35);
    EXPECT_EQ(riding->GetAttribute(33), 33);
    EXPECT_EQ(riding->GetAttribute(34), 34);
    EXPECT_EQ(riding->GetAttribute(3), 4);
    EXPECT_EQ(riding->GetAttribute(4), 5);
    EXPECT_EQ(riding->GetAttribute(2), 6);
    EXPECT_EQ(riding->GetAttribute(5), 7);
    EXPECT_EQ(riding->GetAttribute(10), 1);
    EXPECT_EQ(riding->m_Value1, 8);
    // The record stores three full integers, 0, 7 and -1, and the script keeps whether each one is
    // nonzero.
    EXPECT_EQ(riding->m_RideFlags, (std::array<uint8_t, 3>{0, 1, 1}));
    EXPECT_EQ(riding->GetAttribute(78), 78);
    EXPECT_EQ(riding->m_Text1, "t1");
    EXPECT_EQ(riding->m_LongText, "long");
    EXPECT_EQ(riding->m_Text2, "") << "offset 482 is reserved";
    EXPECT_EQ(riding->m_Text3, "t3");

    auto rs = ItemRecord(ItemFile::Reset, 0x340001);
    rs.I32(108, 1).I32(112, 2).I32s(116, {10, 11, 12, 13, 14, 15});
    Seq(rs, 140, 4, 20).I32s(156, {44, 45, 440, 450}).Text(172, 52, "t1").I32(224, 3).Text(228, 50, "s1");
    rs.Text(278, 50, "s2").Text(328, 256, "long").Text(584, 50, "t2").Text(634, 50, "t3");
    auto reset = Convert(ItemFile::Reset, rs);
    // The six integers are reordered on the way in. In file order, 11 is second but lands at index
    // 3, 13 is fourth but lands at index 4, and 14 is fifth but lands at index 1.
    EXPECT_EQ(reset->m_ResetValues, (std::array<int32_t, 6>{10, 14, 12, 11, 13, 15}));
    ExpectAttrs(*reset, {2, 3, 4, 10}, 20);
    EXPECT_EQ(reset->GetAttribute(1), 2);
    EXPECT_EQ(reset->GetAttribute(45), 450);
    EXPECT_EQ(reset->m_Code, 3);
    EXPECT_EQ(reset->m_Sound2, "s2");
    EXPECT_EQ(reset->m_Text3, "t3");

    auto pt = ItemRecord(ItemFile::Pet, 0x350001);
    pt.I32(108, 1).I32(112, 2).I32(116, 3);
    // Three runs of attributes with gaps between them: 124 to 155, 160 to 183 and 184 to 231. The
    // bases 1000, 2000 and 3000 tell which run a wrong value came from.
    Seq(pt, 124, 8, 1000);
    Seq(pt, 160, 6, 2000);
    Seq(pt, 184, 12, 3000).I32(236, 78).I32(240, 118).Text(244, 50, "t1").Text(294, 50, "t2");
    for (int k = 0; k < 4; ++k) pt.Text(344 + 50 * static_cast<size_t>(k), 50, "p" + std::to_string(k));
    pt.Text(544, 256, "long").Text(800, 50, "t3");
    auto pet = Convert(ItemFile::Pet, pt);
    EXPECT_EQ(pet->GetAttribute(0), 1);
    EXPECT_EQ(pet->m_Code, 2);
    EXPECT_EQ(pet->GetAttribute(10), 1);
    ExpectAttrs(*pet, {27, 37, 38, 39, 40, 41, 3, 4}, 1000);
    ExpectAttrs(*pet, {2, 42, 43, 48, 49, 50}, 2000);
    // The twelve values come in three groups of four, and a group's ids are not consecutive. The
    // fifth value, 3004, belongs to attribute 91, not to 114.
    ExpectAttrs(*pet, {90, 93, 110, 113, 91, 94, 111, 114, 92, 95, 112, 115}, 3000);
    EXPECT_EQ(pet->GetAttribute(78), 78);
    EXPECT_EQ(pet->GetAttribute(118), 118);
    EXPECT_EQ(pet->m_Text2, "t2");
    EXPECT_EQ(pet->m_PetTexts[3], "p3");
    EXPECT_EQ(pet->m_LongText, "long");
    EXPECT_EQ(pet->m_Text3, "t3");

    auto fs = ItemRecord(ItemFile::Fish, 0x360001);
    Seq(fs, 108, 4, 40).I32(124, 5).I32(128, 6).I32(132, 58).Text(136, 50, "t1").Text(186, 256, "long");
    auto fish = Convert(ItemFile::Fish, fs);
    // Attribute 0 comes last in this run, so it gets 43, and attribute 1 is stored apart at 128.
    ExpectAttrs(*fish, {2, 3, 4, 0}, 40);
    EXPECT_EQ(fish->m_Code, 5);
    EXPECT_EQ(fish->GetAttribute(1), 6);
    EXPECT_EQ(fish->GetAttribute(58), 58);
    EXPECT_EQ(fish->GetAttribute(10), 1);
    EXPECT_EQ(fish->m_Text1, "t1");
    EXPECT_EQ(fish->m_LongText, "long");
}

TEST(ItemFileRecords, CostumeBuffScrollAndSocket) {
    auto c = ItemRecord(ItemFile::Costume, 0x370001);
    // The B and C values sit at 132 and 136, right after the attributes, while the A value is far
    // away at 240.
    Seq(c, 108, 6, 50).I32(132, 2).I32(136, 3);
    // Five ids and five values fill 140 to 179. The id list has six places, so its last one stays
    // 0.
    c.I32s(140, {11, 12, 13, 14, 15, 110, 120, 130, 140, 150}).Text(180, 52, "t1").I32(232, 4).I32(236, 79);
    c.I32(240, 1).Text(244, 50, "costume").Text(294, 50, "s2").Text(344, 256, "long").Text(600, 50, "t2");
    c.Text(650, 50, "t3");
    auto costume = ConvertAs<CCostumeItemScript>(ItemFile::Costume, c);
    ASSERT_NE(costume, nullptr);
    ExpectAttrs(*costume, {0, 1, 2, 3, 4, 10}, 50);
    EXPECT_EQ(costume->m_CostumeValueA, 1);
    EXPECT_EQ(costume->m_CostumeValueB, 2);
    EXPECT_EQ(costume->m_CostumeValueC, 3);
    EXPECT_EQ(costume->GetAttribute(15), 150);
    EXPECT_EQ(costume->m_AttrIdList, (std::array<uint16_t, 6>{11, 12, 13, 14, 15, 0}));
    EXPECT_EQ(costume->m_Code, 4);
    EXPECT_EQ(costume->GetAttribute(79), 79);
    EXPECT_EQ(costume->m_CostumeText, "costume");
    // Offset 244 holds the costume text in this layout, so there is no first sound to read and the
    // member stays empty.
    EXPECT_EQ(costume->m_Sound1, "");
    EXPECT_EQ(costume->m_Sound2, "s2");
    EXPECT_EQ(costume->m_Text3, "t3");

    // The two header texts trade roles in this file, so the display name is passed where the other
    // tests pass the code.
    auto b = ItemRecord(ItemFile::BuffScroll, 0x380001, "Display", "CODE");
    b.I32(108, 1).I32(112, 2).I32(116, 3).I32(120, 4).I32(124, 5).I32(128, 6).I32(132, 7).I32(136, 85);
    b.I32(140, 10).Text(144, 50, "t1").Text(194, 256, "long").Text(500, 50, "t3").I32(552, 9);
    // Four 16-bit fields follow the id block and are stored after it, which is why the first one
    // wins over 8100. The value 0xFFFF would come out as -1 if it were read as signed.
    b.I32s(556, {81, 82, 8100, 8200}).U16(572, 0xFFFF).U16(574, 96).U16(576, 97).U16(578, 98);
    b.I32s(580, {-1, -2, -3, -4});
    auto buff = ConvertAs<CBuffScrollItemScript>(ItemFile::BuffScroll, b);
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(buff->m_Name, "Display") << "the text at offset 8 is the display name";
    EXPECT_EQ(buff->m_CodeName, "CODE");
    EXPECT_EQ(buff->GetAttribute(0), 1);
    EXPECT_EQ(buff->m_Code, 2);
    ExpectAttrs(*buff, {1, 3, 4, 2, 5}, 3);
    EXPECT_EQ(buff->GetAttribute(85), 85);
    EXPECT_EQ(buff->GetAttribute(10), 10);
    EXPECT_EQ(buff->m_Text1, "t1");
    EXPECT_EQ(buff->m_Text3, "t3");
    EXPECT_EQ(buff->m_Value1, 9);
    EXPECT_EQ(buff->GetAttribute(81), 0xFFFF) << "the u16 field, zero-extended, over the map's 8100";
    EXPECT_EQ(buff->GetAttribute(82), 8200);
    EXPECT_EQ(buff->GetAttribute(98), 98);
    // The four integers at 580 run parallel to the 16-bit fields, so the second field, 96, goes
    // with -2. An unknown key gives 0.
    EXPECT_EQ(buff->GetLinkedValue(96), -2);
    EXPECT_EQ(buff->GetLinkedValue(99), 0);

    // The record is the same on each pass except for its last integer, at 716, which selects where
    // the socket effect is taken from.
    for (int32_t selector : {1, 2, 3}) {
        auto k = ItemRecord(ItemFile::Socket, 0x390001);
        Seq(k, 108, 6, 60).I32s(132, {21, 22, 0, 210, 220, 0}).I32s(156, {31, 0, 0, 32, 310, 0, 0, 320});
        k.Text(188, 52, "t1").I32(240, 4).Text(244, 50, "s1").Text(294, 50, "s2").Text(344, 256, "long");
        k.Text(600, 50, "t2").Text(650, 50, "t3").I32s(700, {1, 2, 3, 4, selector});
        auto socket = ConvertAs<CSocketItemScript>(ItemFile::Socket, k);
        ASSERT_NE(socket, nullptr);
        ExpectAttrs(*socket, {0, 1, 2, 3, 4, 10}, 60);
        EXPECT_EQ(socket->GetOption(22), 220);
        EXPECT_EQ(socket->GetAttribute(32), 320);
        EXPECT_EQ(socket->m_Code, 4);
        EXPECT_EQ(socket->m_Text3, "t3");
        EXPECT_EQ(socket->m_SocketValues[3], 4);
        // Selector 1 takes the first attribute pair, 31 with 310, and selector 2 the first option
        // pair, 21 with 210. Selector 3 takes neither, so both the id and the value stay 0.
        const int32_t id = selector == 1 ? 31 : selector == 2 ? 21 : 0;
        const int32_t value = selector == 1 ? 310 : selector == 2 ? 210 : 0;
        EXPECT_EQ(socket->m_SocketEffectId, id) << selector;
        EXPECT_EQ(socket->m_SocketEffectValue, value) << selector;
    }
}
