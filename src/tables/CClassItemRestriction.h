#pragma once
// Which item kinds the characters of each race may use: a fixed matrix of item kind rows by
// race columns.
#include <cstdint>
#include <mutex>

class CClassItemRestriction {
public:
    static constexpr int kRows = 13;
    static constexpr int kColumns = 8;

    static CClassItemRestriction& Instance();

    static int GetItemKindRow(int32_t itemKind);
    // -1 unless the type word's player model code is one of the eight races, either sex.
    static int GetRaceColumn(uint32_t playerTypeWord);
    bool IsAllowed(int32_t itemKind, uint32_t playerTypeWord) const;

private:
    CClassItemRestriction();

    uint8_t m_Matrix[kRows][kColumns] = {};
    mutable std::mutex m_Lock;
};
