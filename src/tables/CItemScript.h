#pragma once
// The static definition of one item type, and the derived records of the kinds that need more.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "core/CSyncMap.h"

constexpr int32_t kItemAttrKind = 0;
constexpr int32_t kItemAttrGrade = 1;
constexpr int32_t kItemAttrMaxStack = 10;

class CItemScript {
public:
    CItemScript();
    virtual ~CItemScript();
    CItemScript(const CItemScript&) = delete;
    CItemScript& operator=(const CItemScript&) = delete;

    // The base value of an attribute: the record's own field for the ids a kind keeps apart,
    // else the attribute map, else 0.
    virtual int32_t GetAttribute(int32_t id) const;
    int32_t GetOption(int32_t id) const;
    // Decimal digit n of the packed field (1 = units); n itself when n < 1 or the field is not positive.
    int32_t GetPackedDigit(int n) const;
    int32_t Kind() const { return GetAttribute(kItemAttrKind); }

    uint32_t m_Type = 0;
    std::string m_CodeName;
    std::string m_Name;
    std::string m_Text1;
    std::string m_Text2;
    std::array<std::string, 4> m_PetTexts;
    int32_t m_EquipFlag = 0;
    std::map<uint32_t, std::string> m_MeshByModel;
    std::map<uint32_t, std::string> m_AltMeshByModel;
    int32_t m_Code = 0;
    std::string m_ArmorText1;
    std::string m_ArmorText2;
    std::string m_Sound1;
    std::string m_Sound2;
    std::string m_PickupSound = "item_pickup.wav";
    int32_t m_Value1 = 0;
    std::array<int32_t, 3> m_ValuesA{};
    std::array<int32_t, 3> m_ValuesB{};
    // The level-down enchant's fees for one, two and three levels. No item file record carries them,
    // so they stay 0 and the server's own charge is what the player pays.
    std::array<int32_t, 3> m_LevelDownFees{};
    std::string m_ScrollText;
    int32_t m_OptionValueA = 0;
    int32_t m_OptionValueB = 0;
    std::string m_LongText;
    std::string m_Text3;
    int32_t m_AddOnType = static_cast<int32_t>(0x80000000u);
    std::array<int32_t, 6> m_OptionParams{};
    mutable CSyncMap m_Attributes;
    mutable CSyncMap m_DefaultOptions;
    std::array<int32_t, 6> m_ResetValues{};
    int32_t m_EquipValue2 = 0;
    std::array<uint16_t, 6> m_AttrIdList{};
    // Look fields of worn items. No item file record carries them: 0 is the first look of the list.
    int32_t m_LookIndex = 0;  // record number - 1 in the item's look list
    int32_t m_LookList = 0;   // look list of slot 7/8 items
    int32_t m_HeadMode = 0;   // also the part index of slot 7/8 looks
    int32_t m_PackedField = 0;
    // The packed digit field: the record's own where its kind has one, else m_PackedField. It is
    // also the look variant (record number) of hats, costumes and slot 7/8 items and a tool's grade.
    int32_t GetPackedField() const {
        const int32_t* own = PackedDigits();
        return own ? *own : m_PackedField;
    }

protected:
    virtual const int32_t* PackedDigits() const { return nullptr; }
};

// Weapons, armour and shields: three distinct record types of one shape.
class CEquipmentItemScript : public CItemScript {
public:
    int32_t GetAttribute(int32_t id) const override;

    int32_t m_Attr121 = 0;
    int32_t m_PackedDigits = 0;

protected:
    const int32_t* PackedDigits() const override { return &m_PackedDigits; }
};

class CWeaponItemScript final : public CEquipmentItemScript {};
class CArmorItemScript final : public CEquipmentItemScript {};
class CShieldItemScript final : public CEquipmentItemScript {};

class CAccessoryItemScript final : public CItemScript {
public:
    int32_t m_AccValue1 = 0;
    int32_t m_PackedDigits = 0;
    int32_t m_AccValue2 = 0;
    int32_t m_AccValue3 = 0;

protected:
    const int32_t* PackedDigits() const override { return &m_PackedDigits; }
};

class CEtcItemScript final : public CItemScript {
public:
    int32_t m_EtcValue = 0;
};

class CRidingItemScript final : public CItemScript {
public:
    int32_t GetAttribute(int32_t id) const override;

    std::array<uint8_t, 3> m_RideFlags{};
    int32_t m_Attr33 = 0;
    int32_t m_Attr34 = 0;
    int32_t m_Attr35 = 0;
};

class CCostumeItemScript final : public CItemScript {
public:
    int32_t m_CostumeValueA = 0;
    int32_t m_CostumeValueB = 0;
    int32_t m_CostumeValueC = 0;
    std::string m_CostumeText;
};

class CBuffScrollItemScript final : public CItemScript {
public:
    // The attribute ids whose values the record keeps in its own fields, in field order.
    static constexpr std::array<int32_t, 4> kBuffAttrIds = {81, 96, 97, 98};

    int32_t GetAttribute(int32_t id) const override;
    int32_t GetLinkedValue(int32_t id) const;

    std::array<uint16_t, 4> m_BuffAttrs{};
    std::array<int32_t, 4> m_BuffLinked{};
};

class CSocketItemScript final : public CItemScript {
public:
    std::array<int32_t, 5> m_SocketValues{};  // the fifth selects the socket effect
    int32_t m_SocketEffectId = 0;
    int32_t m_SocketEffectValue = 0;
};
