/*
 * Answers attribute, option and digit queries on an item definition. Derived kinds check their own
 * fields first and fall back to the base class's map.
 */
#include "tables/CItemScript.h"

CItemScript::CItemScript() {
    // An item whose record sets no stack size thus reports 1 instead of the general default of 0.
    m_Attributes.Set(kItemAttrMaxStack, 1);
}

CItemScript::~CItemScript() = default;

int32_t CItemScript::GetAttribute(int32_t id) const {
    int32_t value = 0;
    m_Attributes.Find(id, &value);
    return value;
}

int32_t CItemScript::GetOption(int32_t id) const {
    int32_t value = 0;
    m_DefaultOptions.Find(id, &value);
    return value;
}

int32_t CItemScript::GetPackedDigit(int n) const {
    // No digit to pick, or no digits to pick from: the selector comes back as it is.
    int32_t v = GetPackedField();
    if (n < 1 || v <= 0) return n;
    // With 4725, n = 1 gives 5 and n = 3 divides twice to 47 and gives 7. Past the last digit v
    // reaches 0, which ends the loop early and gives 0.
    for (int i = 1; i < n && v > 0; ++i) v /= 10;
    return static_cast<int32_t>(v % 10);
}

int32_t CEquipmentItemScript::GetAttribute(int32_t id) const {
    return id == 121 ? m_Attr121 : CItemScript::GetAttribute(id);
}

int32_t CRidingItemScript::GetAttribute(int32_t id) const {
    switch (id) {
        case 33:
            return m_Attr33;
        case 34:
            return m_Attr34;
        case 35:
            return m_Attr35;
        default:
            return CItemScript::GetAttribute(id);
    }
}

int32_t CBuffScrollItemScript::GetAttribute(int32_t id) const {
    // The position in kBuffAttrIds is also the index into the value arrays: id 96 is at position 1
    // and reads m_BuffAttrs[1]. The two arrays must keep the same order.
    for (size_t i = 0; i < kBuffAttrIds.size(); ++i)
        if (kBuffAttrIds[i] == id) return m_BuffAttrs[i];
    return CItemScript::GetAttribute(id);
}

int32_t CBuffScrollItemScript::GetLinkedValue(int32_t id) const {
    for (size_t i = 0; i < kBuffAttrIds.size(); ++i)
        if (kBuffAttrIds[i] == id) return m_BuffLinked[i];
    return 0;
}
