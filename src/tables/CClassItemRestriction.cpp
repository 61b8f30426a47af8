#include "tables/CClassItemRestriction.h"

#include <initializer_list>

CClassItemRestriction& CClassItemRestriction::Instance() {
    static CClassItemRestriction instance;
    return instance;
}

CClassItemRestriction::CClassItemRestriction() {
    const std::initializer_list<int> allowed[kRows] = {
        {0, 1, 2, 3, 4, 5, 6, 7},
        {0, 1, 2, 3, 4, 5, 6, 7},
        {0, 2, 4},
        {0, 4},
        {4},
        {4},
        {1, 5},
        {1, 5},
        {3},
        {7},
        {2, 6},
        {2, 6},
        {0, 2},
    };
    for (int row = 0; row < kRows; ++row)
        for (int column : allowed[row]) m_Matrix[row][column] = 1;
}

int CClassItemRestriction::GetItemKindRow(int32_t itemKind) {
    switch (itemKind) {
        case 1:
        case 53:
            return 0;
        case 2:
            return 1;
        case 3:
            return 2;
        case 4:
            return 3;
        case 5:
            return 4;
        case 7:
            return 5;
        case 11:
            return 6;
        case 12:
            return 7;
        case 6:
            return 8;
        case 8:
            return 9;
        case 9:
            return 10;
        case 10:
            return 11;
        case 18:
            return 12;
        default:
            return -1;
    }
}

int CClassItemRestriction::GetRaceColumn(uint32_t playerTypeWord) {
    const uint32_t model = ((playerTypeWord & ~0x7Fu) | 0x170000u) & ~0x80u;
    switch (model) {
        case 0x170100:
            return 0;
        case 0x170400:
            return 1;
        case 0x170200:
            return 2;
        case 0x170800:
            return 3;
        case 0x171000:
            return 4;
        case 0x174000:
            return 5;
        case 0x172000:
            return 6;
        case 0x178000:
            return 7;
        default:
            return -1;
    }
}

bool CClassItemRestriction::IsAllowed(int32_t itemKind, uint32_t playerTypeWord) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    const int row = GetItemKindRow(itemKind);
    const int column = GetRaceColumn(playerTypeWord);
    return row >= 0 && column >= 0 && m_Matrix[row][column] == 1;
}
