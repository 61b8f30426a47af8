/*
 * Turns one raw record of an item table file into an item script. ConvertItemRecord checks the
 * length and the leading word, has MakeScript create the class for the file, fills the type and
 * two names common to all layouts, and hands over to the file's reader. The readers copy fixed
 * byte offsets into fields and use Attrs and Pairs to fill the attribute map. The offsets are the
 * file format itself, so a changed offset or id order puts values under the wrong meaning without
 * any error.
 */
#include "tables/ItemFileRecords.h"

#include "tables/RecordView.h"
#include "tables/ScriptKeywords.h"

// The size is the least length ConvertItemRecord accepts, and the readers' offsets lie within it.
// A weapon's last word at 1812, for example, ends at 1816.
const ItemFileInfo kItemFiles[19] = {
    {ItemFile::Weapon, "\\ItemWeapon.bin", 1816},  {ItemFile::Armor, "\\ItemArmor.bin", 1668},
    {ItemFile::Shield, "\\ItemShield.bin", 1668},  {ItemFile::Accessory, "\\ItemAccessory.bin", 596},
    {ItemFile::Potion, "\\ItemPotion.bin", 516},   {ItemFile::Etc, "\\ItemEtc.bin", 680},
    {ItemFile::Option, "\\ItemOption.bin", 468},   {ItemFile::Scroll, "\\ItemScroll.bin", 624},
    {ItemFile::Quest, "\\ItemQuest.bin", 660},     {ItemFile::Siege, "\\ItemSiege.bin", 404},
    {ItemFile::Riding, "\\ItemRiding.bin", 584},   {ItemFile::Reset, "\\ItemReset.bin", 684},
    {ItemFile::Pet, "\\ItemPet.bin", 852},         {ItemFile::Fish, "\\ItemFish.bin", 444},
    {ItemFile::Costume, "\\ItemCostume.bin", 700}, {ItemFile::BuffScroll, "\\Itembuffscroll.bin", 596},
    {ItemFile::Charm, "\\ItemCharm.bin", 680},     {ItemFile::Recipe, "\\ItemRecipe.bin", 684},
    {ItemFile::Socket, "\\ItemSocket.bin", 720},
};

// Searches by the file member, so lookups do not depend on the table's order. A value that is not
// listed gets the weapon entry, which keeps the returned reference valid.
const ItemFileInfo& GetItemFileInfo(ItemFile file) {
    for (const ItemFileInfo& info : kItemFiles)
        if (info.file == file) return info;
    return kItemFiles[0];
}

namespace {

// One bit per race, in the order the armor records store their meshes; ReadArmor indexes this by
// position.
constexpr uint32_t kRaceMale[8] = {0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};

// Builds the key of the mesh maps by joining separate bits. Model(0x200, true) gives 0x170280 and
// Model(0x200, false) gives 0x170200.
uint32_t Model(uint32_t raceBit, bool sexBit) {
    return kPlayerModelBase | raceBit | (sexBit ? 0x80u : 0u);
}

void SetAttr(CItemScript& s, int32_t id, int32_t value) {
    s.m_Attributes.Set(id, value);
}

// Consecutive i32 attributes from offset on, under the listed ids.
void Attrs(RecordView& v, CItemScript& s, size_t offset, std::initializer_list<int32_t> ids) {
    // The list follows the order in the file, not the order of the ids. With offset 208 and ids
    // {1, 0, 2}, id 1 takes the word at 208, id 0 the one at 212 and id 2 the one at 216.
    for (int32_t id : ids) {
        SetAttr(s, id, v.I32(offset));
        offset += 4;
    }
}

// n ids, then n values; ids of 0 or below are skipped. idList gets the low 16 bits of every id.
void Pairs(RecordView& v, CSyncMap& target, size_t offset, size_t n,
           std::array<uint16_t, 6>* idList = nullptr) {
    // Ids and values form two blocks, not alternating pairs. With offset 1376 and n = 3, the ids
    // are at 1376, 1380 and 1384 and their values at 1388, 1392 and 1396, so the whole takes 8 * n
    // bytes.
    for (size_t k = 0; k < n; ++k) {
        const int32_t id = v.I32(offset + 4 * k);
        const int32_t value = v.I32(offset + 4 * (n + k));
        // Written before the id is tested, so list positions match the record's even where an id
        // is skipped. The size test keeps a larger n from writing past the array.
        if (idList && k < idList->size()) (*idList)[k] = static_cast<uint16_t>(id);
        if (id > 0) target.Set(id, value);
    }
}

// The class made here must fit the static_cast that ConvertItemRecord or ReadEtcLike applies for
// the same file, as those casts are not checked at run time. Files without a case of their own are
// read through the plain CItemScript.
std::unique_ptr<CItemScript> MakeScript(ItemFile file) {
    switch (file) {
        case ItemFile::Weapon:
            return std::make_unique<CWeaponItemScript>();
        case ItemFile::Armor:
            return std::make_unique<CArmorItemScript>();
        case ItemFile::Shield:
            return std::make_unique<CShieldItemScript>();
        case ItemFile::Accessory:
            return std::make_unique<CAccessoryItemScript>();
        case ItemFile::Etc:
            return std::make_unique<CEtcItemScript>();
        case ItemFile::Riding:
            return std::make_unique<CRidingItemScript>();
        case ItemFile::Costume:
            return std::make_unique<CCostumeItemScript>();
        case ItemFile::BuffScroll:
            return std::make_unique<CBuffScrollItemScript>();
        case ItemFile::Socket:
            return std::make_unique<CSocketItemScript>();
        default:
            return std::make_unique<CItemScript>();
    }
}

void ReadWeapon(RecordView& v, CWeaponItemScript& s) {
    Attrs(v, s, 108, {0, 1, 2, 3, 4, 5});
    Attrs(v, s, 132, {14});
    Attrs(v, s, 176, {15, 16, 17, 18});
    s.m_Text1 = v.Text(192, 52);
    s.m_EquipFlag = v.I32(244);
    // One sex's eight races, with the alternative meshes of two of them in between.
    struct MeshSlot {
        uint32_t model;
        bool alt;
    };
    // The order mirrors the file: ten meshes with the sex bit set, then ten without it. Entries 1,
    // 9, 11 and 19 are the alternatives and repeat the model code of the entry before them, so
    // they need a map of their own.
    const MeshSlot slots[20] = {
        {Model(0x100, true), false},   {Model(0x100, true), true},    {Model(0x200, true), false},
        {Model(0x400, true), false},   {Model(0x800, true), false},   {Model(0x1000, true), false},
        {Model(0x2000, true), false},  {Model(0x4000, true), false},  {Model(0x8000, true), false},
        {Model(0x8000, true), true},   {Model(0x100, false), false},  {Model(0x100, false), true},
        {Model(0x200, false), false},  {Model(0x400, false), false},  {Model(0x800, false), false},
        {Model(0x1000, false), false}, {Model(0x2000, false), false}, {Model(0x4000, false), false},
        {Model(0x8000, false), false}, {Model(0x8000, false), true},
    };
    // Twenty texts of 50 bytes run from 248 up to m_Code at 1248. For i = 9 the text at 698 goes
    // to m_AltMeshByModel under 0x178080, while i = 8 used the same key in m_MeshByModel.
    for (size_t i = 0; i < 20; ++i) {
        std::string mesh = v.Text(248 + 50 * i, 50);
        (slots[i].alt ? s.m_AltMeshByModel : s.m_MeshByModel)[slots[i].model] = std::move(mesh);
    }
    s.m_Code = v.I32(1248);
    s.m_Sound1 = v.Text(1252, 50);
    s.m_Sound2 = v.Text(1302, 50);
    v.Array(1352, s.m_ValuesA);
    v.Array(1364, s.m_ValuesB);
    Pairs(v, s.m_DefaultOptions, 1376, 3);
    Pairs(v, s.m_Attributes, 1400, 6, &s.m_AttrIdList);
    s.m_LongText = v.Text(1448, 256);
    s.m_Text2 = v.Text(1704, 50);
    s.m_Text3 = v.Text(1754, 50);
    s.m_EquipValue2 = v.I32(1804);
    s.m_Attr121 = v.I32(1808);
    s.m_PackedDigits = v.I32(1812);
}

// Serves both armor and shields, whose records have the same length, so it works on the equipment
// class and touches no field specific to either.
void ReadArmor(RecordView& v, CEquipmentItemScript& s) {
    Attrs(v, s, 108, {0, 1, 2, 3, 4, 5});
    Attrs(v, s, 132, {19, 20});
    s.m_Text1 = v.Text(140, 52);
    s.m_EquipFlag = v.I32(192);
    // The first eight texts have the sex bit set, the last eight do not. For i = 9 the race is
    // 0x200 without the sex bit, so the text at 646 is stored under 0x170200.
    for (size_t i = 0; i < 16; ++i)
        s.m_MeshByModel[Model(kRaceMale[i % 8], i < 8)] = v.Text(196 + 50 * i, 50);
    s.m_ArmorText1 = v.Text(996, 50);
    s.m_ArmorText2 = v.Text(1046, 50);
    s.m_Code = v.I32(1096);
    s.m_Sound1 = v.Text(1100, 50);
    s.m_Sound2 = v.Text(1150, 50);
    s.m_Value1 = v.I32(1200);
    v.Array(1204, s.m_ValuesA);
    v.Array(1216, s.m_ValuesB);
    Pairs(v, s.m_DefaultOptions, 1228, 3);
    Pairs(v, s.m_Attributes, 1252, 6, &s.m_AttrIdList);
    s.m_LongText = v.Text(1300, 256);
    s.m_Text2 = v.Text(1556, 50);
    s.m_Text3 = v.Text(1606, 50);
    s.m_EquipValue2 = v.I32(1656);
    s.m_Attr121 = v.I32(1660);
    s.m_PackedDigits = v.I32(1664);
}

void ReadAccessory(RecordView& v, CAccessoryItemScript& s) {
    Attrs(v, s, 108, {0, 1, 2, 3, 4, 5});
    s.m_Text1 = v.Text(132, 52);
    s.m_Code = v.I32(184);
    s.m_LongText = v.Text(188, 256);
    s.m_Text2 = v.Text(444, 50);
    s.m_Text3 = v.Text(494, 50);
    s.m_EquipValue2 = v.I32(544);
    s.m_AccValue1 = v.I32(548);
    s.m_PackedDigits = v.I32(552);
    s.m_AccValue2 = v.I32(556);
    Pairs(v, s.m_Attributes, 560, 4, &s.m_AttrIdList);
    s.m_AccValue3 = v.I32(592);
}

void ReadPotion(RecordView& v, CItemScript& s) {
    // Thirteen words fill 108 to 159, right up to the text at 160. An id added or dropped in the
    // middle would shift each one after it.
    Attrs(v, s, 108, {0, 1, 2, 3, 4, 27, 46, 21, 22, 23, 24, 25, 10});
    s.m_Text1 = v.Text(160, 52);
    s.m_Code = v.I32(212);
    s.m_Sound1 = v.Text(216, 50);
    s.m_Sound2 = v.Text(266, 50);
    s.m_LongText = v.Text(316, 100);
    s.m_Text2 = v.Text(416, 50);
    s.m_Text3 = v.Text(466, 50);
}

// ItemEtc, ItemCharm and ItemRecipe.
void ReadEtcLike(RecordView& v, CItemScript& s, ItemFile file) {
    Attrs(v, s, 108, {0, 1, 2, 3, 4, 10});
    // An Etc record passes no id list, so its m_AttrIdList is left as constructed; the other two
    // files fill the first four entries.
    Pairs(v, s.m_Attributes, 132, 4, file == ItemFile::Etc ? nullptr : &s.m_AttrIdList);
    s.m_Text1 = v.Text(164, 52);
    s.m_Code = v.I32(216);
    s.m_Sound1 = v.Text(220, 50);
    s.m_Sound2 = v.Text(270, 50);
    s.m_LongText = v.Text(320, 256);
    s.m_Text2 = v.Text(576, 50);
    s.m_Text3 = v.Text(626, 50);
    // The word at 676 is a field of its own for Etc but attribute 88 for the other two. Only
    // Recipe records, 684 bytes long, have a further word at 680; for the other two, at 680 bytes,
    // that read would lie past the record size.
    if (file == ItemFile::Etc) {
        static_cast<CEtcItemScript&>(s).m_EtcValue = v.I32(676);
    } else {
        Attrs(v, s, 676, {88});
        if (file == ItemFile::Recipe) Attrs(v, s, 680, {79});
    }
}

void ReadOption(RecordView& v, CItemScript& s) {
    s.m_Text1 = v.Text(108, 100);
    // Ids 1 and 0 come in the reverse of the order most readers use.
    Attrs(v, s, 208, {1, 0, 2, 3, 4, 10});
    s.m_Code = v.I32(232);
    s.m_OptionValueB = v.I32(236);
    s.m_OptionValueA = v.I32(240);
    v.Array(244, s.m_OptionParams);
    s.m_LongText = v.Text(268, 100);
    s.m_Text2 = v.Text(368, 50);
    s.m_Text3 = v.Text(418, 50);
}

void ReadScroll(RecordView& v, CItemScript& s) {
    Attrs(v, s, 108, {0, 1, 2, 3, 4, 10});
    Pairs(v, s.m_Attributes, 132, 3);
    s.m_Text1 = v.Text(156, 52);
    s.m_Code = v.I32(208);
    s.m_ScrollText = v.Text(212, 50);
    s.m_LongText = v.Text(262, 256);
    s.m_Text2 = v.Text(518, 50);
    s.m_Text3 = v.Text(568, 50);
    // The text before this ends at 618, so two bytes are passed over to reach the word at 620.
    Attrs(v, s, 620, {88});
}

// The first 304 bytes of ItemQuest and ItemSiege.
void ReadQuestHead(RecordView& v, CItemScript& s) {
    Attrs(v, s, 108, {0, 1, 2, 3, 4, 10});
    Pairs(v, s.m_Attributes, 132, 2);
    s.m_Text1 = v.Text(148, 52);
    s.m_Code = v.I32(200);
    s.m_Sound1 = v.Text(204, 50);
    s.m_Sound2 = v.Text(254, 50);
}

void ReadQuest(RecordView& v, CItemScript& s) {
    ReadQuestHead(v, s);
    s.m_LongText = v.Text(304, 256);
    s.m_Text2 = v.Text(560, 50);
    s.m_Text3 = v.Text(610, 50);
}

void ReadSiege(RecordView& v, CItemScript& s) {
    ReadQuestHead(v, s);
    // The add-on type is stored as a keyword and parsed into a number here. Siege records end at
    // 404, after one more text, so m_LongText and m_Text2 are not set.
    s.m_AddOnType = static_cast<int32_t>(ParseItemAddOnType(v.Text(304, 50)));
    s.m_Text3 = v.Text(354, 50);
}

void ReadRiding(RecordView& v, CRidingItemScript& s) {
    // The stack limit is a fixed 1 and does not come from the record; pets and fish do the same.
    SetAttr(s, kItemAttrMaxStack, 1);
    Attrs(v, s, 108, {0});
    s.m_Code = v.I32(112);
    Attrs(v, s, 116, {1});
    // This value and those at 124 and 144 go to fields of the script and not into the attribute
    // map, which is why the Attrs calls around them are split up.
    s.m_Attr35 = v.I32(120);
    s.m_Attr33 = v.I32(124);
    Attrs(v, s, 128, {3, 4});
    Attrs(v, s, 140, {2});
    s.m_Attr34 = v.I32(144);
    Attrs(v, s, 148, {5});
    s.m_Value1 = v.I32(152);
    // Any nonzero word becomes 1, so the flags hold just 0 or 1.
    for (size_t k = 0; k < 3; ++k) s.m_RideFlags[k] = v.I32(156 + 4 * k) != 0 ? 1 : 0;
    Attrs(v, s, 172, {78});
    s.m_Text1 = v.Text(176, 50);
    s.m_LongText = v.Text(226, 256);
    s.m_Text3 = v.Text(532, 50);
}

void ReadReset(RecordView& v, CItemScript& s) {
    Attrs(v, s, 108, {0, 1});
    // Maps the position in the file to the slot in m_ResetValues. The word at 120 (k = 1) goes to
    // slot 3, the one at 128 (k = 3) to slot 4 and the one at 132 (k = 4) to slot 1.
    constexpr size_t kOrder[6] = {0, 3, 2, 4, 1, 5};
    for (size_t k = 0; k < 6; ++k) s.m_ResetValues[kOrder[k]] = v.I32(116 + 4 * k);
    Attrs(v, s, 140, {2, 3, 4, 10});
    Pairs(v, s.m_Attributes, 156, 2);
    s.m_Text1 = v.Text(172, 52);
    s.m_Code = v.I32(224);
    s.m_Sound1 = v.Text(228, 50);
    s.m_Sound2 = v.Text(278, 50);
    s.m_LongText = v.Text(328, 256);
    s.m_Text2 = v.Text(584, 50);
    s.m_Text3 = v.Text(634, 50);
}

void ReadPet(RecordView& v, CItemScript& s) {
    SetAttr(s, kItemAttrMaxStack, 1);
    Attrs(v, s, 108, {0});
    s.m_Code = v.I32(112);
    Attrs(v, s, 116, {1});
    Attrs(v, s, 124, {27, 37, 38, 39, 40, 41, 3, 4});
    Attrs(v, s, 160, {2, 42, 43, 48, 49, 50});
    // Three groups of four words, each group 16 bytes after the last. For g = 1 the words from 200
    // on go to ids 91, 94, 111 and 114.
    for (int32_t g = 0; g < 3; ++g) Attrs(v, s, 184 + 16 * g, {90 + g, 93 + g, 110 + g, 113 + g});
    Attrs(v, s, 236, {78, 118});
    s.m_Text1 = v.Text(244, 50);
    s.m_Text2 = v.Text(294, 50);
    for (size_t k = 0; k < 4; ++k) s.m_PetTexts[k] = v.Text(344 + 50 * k, 50);
    s.m_LongText = v.Text(544, 256);
    s.m_Text3 = v.Text(800, 50);
}

void ReadFish(RecordView& v, CItemScript& s) {
    SetAttr(s, kItemAttrMaxStack, 1);
    // Id 0 comes last here: it takes the word at 120, while 108 holds id 2.
    Attrs(v, s, 108, {2, 3, 4, 0});
    s.m_Code = v.I32(124);
    Attrs(v, s, 128, {1, 58});
    s.m_Text1 = v.Text(136, 50);
    s.m_LongText = v.Text(186, 256);
}

void ReadCostume(RecordView& v, CCostumeItemScript& s) {
    Attrs(v, s, 108, {0, 1, 2, 3, 4, 10});
    s.m_CostumeValueB = v.I32(132);
    s.m_CostumeValueC = v.I32(136);
    // Five pairs fill the first five entries of the six in m_AttrIdList; the last keeps its
    // initial value.
    Pairs(v, s.m_Attributes, 140, 5, &s.m_AttrIdList);
    s.m_Text1 = v.Text(180, 52);
    s.m_Code = v.I32(232);
    Attrs(v, s, 236, {79});
    s.m_CostumeValueA = v.I32(240);
    s.m_CostumeText = v.Text(244, 50);
    s.m_Sound2 = v.Text(294, 50);
    s.m_LongText = v.Text(344, 256);
    s.m_Text2 = v.Text(600, 50);
    s.m_Text3 = v.Text(650, 50);
}

void ReadBuffScroll(RecordView& v, CBuffScrollItemScript& s) {
    Attrs(v, s, 108, {0});
    s.m_Code = v.I32(112);
    Attrs(v, s, 116, {1, 3, 4, 2, 5, 85, 10});
    s.m_Text1 = v.Text(144, 50);
    s.m_LongText = v.Text(194, 256);
    // The long text ends at 450 and this one starts at 500; the 50 bytes between are not read, and
    // m_Text2 is not set.
    s.m_Text3 = v.Text(500, 50);
    s.m_Value1 = v.I32(552);
    Pairs(v, s.m_Attributes, 556, 2);
    // These are 16-bit values, so the four take only 572 to 579, directly before the array at 580.
    for (size_t k = 0; k < 4; ++k) s.m_BuffAttrs[k] = v.U16(572 + 2 * k);
    v.Array(580, s.m_BuffLinked);
}

void ReadSocket(RecordView& v, CSocketItemScript& s) {
    Attrs(v, s, 108, {0, 1, 2, 3, 4, 10});
    Pairs(v, s.m_DefaultOptions, 132, 3);
    Pairs(v, s.m_Attributes, 156, 4);
    s.m_Text1 = v.Text(188, 52);
    s.m_Code = v.I32(240);
    s.m_Sound1 = v.Text(244, 50);
    s.m_Sound2 = v.Text(294, 50);
    s.m_LongText = v.Text(344, 256);
    s.m_Text2 = v.Text(600, 50);
    s.m_Text3 = v.Text(650, 50);
    v.Array(700, s.m_SocketValues);
    // Element 4 selects which block supplies the effect: 1 takes the first attribute pair (id at
    // 156, value at 172), 2 the first default option (id at 132, value at 144). They are read
    // again from the record because Pairs drops ids of 0 or below and the maps do not keep the
    // position. Other selectors leave both effect fields as constructed.
    if (s.m_SocketValues[4] == 1) {
        s.m_SocketEffectId = v.I32(156);
        s.m_SocketEffectValue = v.I32(172);
    } else if (s.m_SocketValues[4] == 2) {
        s.m_SocketEffectId = v.I32(132);
        s.m_SocketEffectValue = v.I32(144);
    }
}

}  // namespace

std::unique_ptr<CItemScript> ConvertItemRecord(ItemFile file, const uint8_t* record, size_t size) {
    // Tested before anything is read, so the readers can use fixed offsets without length checks
    // of their own. A longer record is accepted and its extra bytes are ignored.
    if (size < GetItemFileInfo(file).recordSize) return nullptr;
    RecordView v(record, size);
    if (v.U32(0) != 0) return nullptr;
    std::unique_ptr<CItemScript> s = MakeScript(file);
    s->m_Type = v.U32(4);
    // Buff scrolls store the two names the other way round: the text at 8 is m_Name and the one at
    // 58 is m_CodeName.
    const bool swapped = file == ItemFile::BuffScroll;
    (swapped ? s->m_Name : s->m_CodeName) = v.Text(8, 50);
    (swapped ? s->m_CodeName : s->m_Name) = v.Text(58, 50);
    // Each cast relies on MakeScript having built the matching class for this file, so a new file
    // with its own class needs a case in both switches.
    switch (file) {
        case ItemFile::Weapon:
            ReadWeapon(v, static_cast<CWeaponItemScript&>(*s));
            break;
        case ItemFile::Armor:
        case ItemFile::Shield:
            ReadArmor(v, static_cast<CEquipmentItemScript&>(*s));
            break;
        case ItemFile::Accessory:
            ReadAccessory(v, static_cast<CAccessoryItemScript&>(*s));
            break;
        case ItemFile::Potion:
            ReadPotion(v, *s);
            break;
        case ItemFile::Etc:
        case ItemFile::Charm:
        case ItemFile::Recipe:
            ReadEtcLike(v, *s, file);
            break;
        case ItemFile::Option:
            ReadOption(v, *s);
            break;
        case ItemFile::Scroll:
            ReadScroll(v, *s);
            break;
        case ItemFile::Quest:
            ReadQuest(v, *s);
            break;
        case ItemFile::Siege:
            ReadSiege(v, *s);
            break;
        case ItemFile::Riding:
            ReadRiding(v, static_cast<CRidingItemScript&>(*s));
            break;
        case ItemFile::Reset:
            ReadReset(v, *s);
            break;
        case ItemFile::Pet:
            ReadPet(v, *s);
            break;
        case ItemFile::Fish:
            ReadFish(v, *s);
            break;
        case ItemFile::Costume:
            ReadCostume(v, static_cast<CCostumeItemScript&>(*s));
            break;
        case ItemFile::BuffScroll:
            ReadBuffScroll(v, static_cast<CBuffScrollItemScript&>(*s));
            break;
        case ItemFile::Socket:
            ReadSocket(v, static_cast<CSocketItemScript&>(*s));
            break;
    }
    // If the view reports a failure, the whole script is dropped, so a caller does not get a
    // partly filled one. The move is required, as the conditional would otherwise have to copy a
    // unique_ptr.
    return v.Ok() ? std::move(s) : nullptr;
}
