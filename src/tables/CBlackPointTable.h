#pragma once
// The GM score window's black-point records (data\BlackPoint.bin) and crime values (data\Crime.bin).
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

struct CrimeEntry {
    int32_t first = 0;
    int32_t second = 0;
};

class CBlackPointTable {
public:
    static constexpr size_t kBlackPointSize = 272;
    static constexpr size_t kCrimeSize = 12;
    using BlackPointRecord = std::array<uint8_t, kBlackPointSize>;

    explicit CBlackPointTable(const char* folder);
    ~CBlackPointTable();

    const BlackPointRecord* FindBlackPoint(int32_t key) const;
    const std::vector<BlackPointRecord>& BlackPoints() const { return m_BlackPointList; }
    const CrimeEntry* FindCrime(int32_t key) const;
    size_t CrimeCount() const { return m_Crimes.size(); }

private:
    std::map<int32_t, BlackPointRecord> m_BlackPoints;
    std::vector<BlackPointRecord> m_BlackPointList;
    std::map<int32_t, CrimeEntry> m_Crimes;
};
