#pragma once
// Bodies of the second-generation guild window's replies, each field written at the offset of its layout:
// the formation replies (0x1C18, 0x1C19) and the member summary lists (0x1C26, 0x1C1D, paged 0x1C17).
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The 30-byte formation record: 0 id, 4 name[21], 25 rank, 26 online, 27 formation value, 28 i16 level.
struct FormationMember {
    uint32_t id = 0;
    std::string name;
    uint8_t rank = 0;
    uint8_t online = 1;
    uint8_t value = 0;
    int16_t level = 0;
};
std::string FormationMemberBytes(const FormationMember& m);

// 483 bytes: 0 result, 1 root, 31 master, 61 chain count, 62 subordinate count, records from 63 (chain
// first). Counts other than the records' sizes can be forced with chainCount/subordinateCount >= 0.
struct FormationReplyFields {
    uint8_t result = 0;
    FormationMember root, master;
    std::vector<FormationMember> chain, subordinates;
    int chainCount = -1, subordinateCount = -1;
};
std::string FormationReplyBody(const FormationReplyFields& f);

// The 34-byte member summary: 0 type word, 4 id, 8 name[21], 29 i16 level, 31 rank, 32 grade, 33 online.
struct RankMember {
    uint32_t type = 0x30100;
    uint32_t id = 0;
    std::string name;
    int16_t level = 1;
    uint8_t rank = 0;
    uint8_t grade = 1;
    uint8_t online = 1;
};
std::string RankMemberBytes(const RankMember& m);
// 0x1C26 and 0x1C1D (3406 bytes): 0 result, 1 u16 first counter, 3 u16 second counter, 5 count, entries
// from 6.
std::string RankListBody(uint16_t first, uint16_t second, const std::vector<RankMember>& members,
                         uint8_t result = 0);
// 0x1C17 (3408 bytes): 0 result, 1 page, 2 last page, 3 u16 first counter, 5 u16 second counter, 7 count,
// entries from 8.
std::string PagedRankListBody(uint8_t page, uint8_t lastPage, uint16_t first, uint16_t second,
                              const std::vector<RankMember>& members, uint8_t result = 0);
// 0x1C09 and 0x1C0A replies (7 bytes): 0 result, 1 id, 5 grade, 6 unused.
std::string GradeReplyBody(uint8_t result, uint32_t id, uint8_t grade);

}  // namespace testsupport
