#pragma once
// Per player type, the percentage rates by which item code scales some item attributes.
#include <cstddef>
#include <cstdint>
#include <map>

struct ClassDamageRates {
    std::map<int32_t, uint16_t> m_Rates;  // rate id -> rate
    uint16_t m_RateA = 0;
    uint16_t m_RateB = 0;
};

class CPlayerClassDamageTable {
public:
    static constexpr size_t kRecordSize = 36;

    explicit CPlayerClassDamageTable(const char* dataFolder);

    void AddRecord(const uint8_t* record, size_t size);
    uint16_t GetRateA(int32_t key) const;
    uint16_t GetRateB(int32_t key) const;
    uint16_t GetAttr18Rate(int32_t key) const;
    const ClassDamageRates* Find(int32_t key) const;

private:
    std::map<int32_t, ClassDamageRates> m_Records;  // later wins
};
