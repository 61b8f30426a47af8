#include "core/ClientLog.h"
#include "entity/EntityKinds.h"

void ItemPetEntity::SetItemPetFields(int32_t kindIndex, uint32_t itemType, int32_t wornKind,
                                     int32_t wornIndex) {
    m_PetKindIndex = kindIndex;
    m_PetItemType = itemType;
    m_WornKind = wornKind;
    m_WornIndex = wornIndex;
    ClientLogOnce("itempet.dress", "item pet: dressing by the worn values waits for the pets subsystem");
}

int32_t GetItemPetKindIndex(int32_t itemKind) {
    switch (itemKind) {
        case 66:
            return 1;
        case 67:
            return 2;
        case 68:
            return 3;
        case 93:
            return 4;
        case 121:
            return 5;
        case 122:
            return 6;
        case 123:
            return 7;
        case 148:
            return 8;
        case 149:
        case 150:
            return 9;
        default:
            return 0;
    }
}
