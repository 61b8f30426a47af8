#pragma once
// Derived character values shown by the status windows, computed from the base stats the server
// sends, the level and the race. Values live under small stat ids in a locked map.
#include <cstdint>

#include "core/CSyncMap.h"

class CCharacterStatCalculator : public CSyncMap {
public:
    static constexpr int32_t kLevelStat = 21;

    CCharacterStatCalculator();
    ~CCharacterStatCalculator();

    // 0 when the id has no value.
    int32_t GetStat(int32_t statId) const;
    // Stores the values (level first), then computes stats 6 to 17 in ascending order.
    void SetBaseStats(uint32_t playerType, int16_t level, int16_t stat0, int16_t stat3, int16_t stat1,
                      int16_t stat2, int16_t stat4, int16_t stat5, int16_t stat18, int16_t stat19);
    // Ids outside 6 to 17 store 0.
    void ComputeDerivedStat(int32_t statId);

    uint32_t m_PlayerType = 0;
};
