#include "tables/CCharacterStatCalculator.h"

#include <algorithm>

namespace {

int32_t LevelFactor(int32_t level) {
    return level <= 50 ? 2 : level <= 70 ? 3 : 4;
}

// Entries 0 to min(level / 5, 20) of a table whose entry i is step * i.
int32_t TableSum(int32_t level, int32_t step) {
    const int32_t m = level / 5;
    if (m + 1 <= 0) return 0;
    int32_t sum = 0;
    for (int32_t i = 0; i <= std::min(m, 20); ++i) sum += step * i;
    return sum;
}

struct RaceFactors {
    uint32_t race;
    int32_t a;
    int32_t b;
};

constexpr RaceFactors kRaceFactors[] = {
    {0x100, 9, 5},  {0x200, 5, 9},  {0x400, 7, 5},  {0x800, 7, 7},
    {0x1000, 8, 5}, {0x2000, 5, 9}, {0x4000, 6, 5}, {0x8000, 7, 7},
};

const RaceFactors* FindRace(uint32_t playerType) {
    const uint32_t race = playerType & 0xFF00;
    for (const RaceFactors& r : kRaceFactors)
        if (r.race == race) return &r;
    return nullptr;
}

}  // namespace

CCharacterStatCalculator::CCharacterStatCalculator() {
    Clear();
}

CCharacterStatCalculator::~CCharacterStatCalculator() {
    Clear();
}

int32_t CCharacterStatCalculator::GetStat(int32_t statId) const {
    int32_t v = 0;
    Find(statId, &v);
    return v;
}

void CCharacterStatCalculator::SetBaseStats(uint32_t playerType, int16_t level, int16_t stat0, int16_t stat3,
                                            int16_t stat1, int16_t stat2, int16_t stat4, int16_t stat5,
                                            int16_t stat18, int16_t stat19) {
    m_PlayerType = playerType;
    Set(kLevelStat, level);
    Set(0, stat0);
    Set(3, stat3);
    Set(1, stat1);
    Set(2, stat2);
    Set(4, stat4);
    Set(5, stat5);
    Set(18, stat18);
    Set(19, stat19);
    for (int32_t id = 6; id <= 17; ++id) ComputeDerivedStat(id);
}

void CCharacterStatCalculator::ComputeDerivedStat(int32_t statId) {
    auto S = [this](int32_t id) { return GetStat(id); };
    const int32_t L = S(kLevelStat);
    const int32_t k = LevelFactor(L);
    auto G = [L](int32_t x, int32_t y) {
        if (L <= 50) return x + 2 * y + L;
        if (L <= 70) return x + 2 * (y + L);
        return x + 2 * y + 3 * L;
    };
    const RaceFactors* race = FindRace(m_PlayerType);
    int32_t v = 0;
    switch (statId) {
        case 6:
            v = 3 * S(0) + k * L;
            break;
        case 7:
            v = 3 * S(3) + k * L;
            break;
        case 8:
            v = 3 * S(2) + k * L;
            break;
        case 9:
            v = G(S(0), S(1));
            break;
        case 10:
            v = G(S(2), S(4));
            break;
        case 11:
            v = S(3) + L / 2;
            break;
        case 12:
            v = race ? S(5) * 120 / 100 + L / 2 : 0;
            break;
        case 13:
            v = (race ? 20 * S(1) + race->a * L : 0) + TableSum(L, 10);
            break;
        case 14:
            v = (S(13) - 2 * S(1)) / 15 + 3;
            break;
        case 15:
            v = (race ? 10 * S(4) + race->b * L : 0) + TableSum(L, 5);
            break;
        case 16:
            v = (S(15) - 2 * S(4)) / 15 + 3;
            break;
        case 17:
            v = (S(4) + S(2)) / 15;
            break;
        default:
            v = 0;
            break;
    }
    Set(statId, v);
}
