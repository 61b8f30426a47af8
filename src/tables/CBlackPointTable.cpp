#include "tables/CBlackPointTable.h"

#include <algorithm>
#include <string>

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

CBlackPointTable::CBlackPointTable(const char* folder) {
    const std::string base = folder ? folder : "";
    {
        CBinTableReader reader(kBlackPointSize);
        if (reader.Load((base + "\\data\\BlackPoint.bin").c_str())) {
            for (const TableRecord rec : reader.Records()) {
                BlackPointRecord copy;
                std::copy_n(rec.data(), kBlackPointSize, copy.begin());
                m_BlackPoints.emplace(RecordView(rec.data(), rec.size()).I32(0), copy);
                m_BlackPointList.push_back(copy);
            }
        }
    }
    CBinTableReader reader(kCrimeSize);
    if (!reader.Load((base + "\\data\\Crime.bin").c_str())) return;
    for (const TableRecord rec : reader.Records()) {
        RecordView v(rec.data(), rec.size());
        m_Crimes.emplace(v.I32(0), CrimeEntry{v.I32(4), v.I32(8)});
    }
}

CBlackPointTable::~CBlackPointTable() = default;

const CBlackPointTable::BlackPointRecord* CBlackPointTable::FindBlackPoint(int32_t key) const {
    auto it = m_BlackPoints.find(key);
    return it == m_BlackPoints.end() ? nullptr : &it->second;
}

const CrimeEntry* CBlackPointTable::FindCrime(int32_t key) const {
    auto it = m_Crimes.find(key);
    return it == m_Crimes.end() ? nullptr : &it->second;
}
