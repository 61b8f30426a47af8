#include "support/GuildRankBuilders.h"

#include <algorithm>

namespace testsupport {
namespace {

void PutLe(std::string& out, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutName(std::string& out, size_t at, const std::string& name, size_t field) {
    out.replace(at, std::min(name.size(), field - 1), name.substr(0, field - 1));
}

std::string RankListEntries(const std::vector<RankMember>& members) {
    std::string out;
    for (const RankMember& m : members) out += RankMemberBytes(m);
    return out;
}

}  // namespace

std::string FormationMemberBytes(const FormationMember& m) {
    std::string out(30, '\0');
    PutLe(out, 0, m.id, 4);
    PutName(out, 4, m.name, 21);
    out[25] = static_cast<char>(m.rank);
    out[26] = static_cast<char>(m.online);
    out[27] = static_cast<char>(m.value);
    PutLe(out, 28, static_cast<uint16_t>(m.level), 2);
    return out;
}

std::string FormationReplyBody(const FormationReplyFields& f) {
    std::string out(483, '\0');
    out[0] = static_cast<char>(f.result);
    out.replace(1, 30, FormationMemberBytes(f.root));
    out.replace(31, 30, FormationMemberBytes(f.master));
    out[61] = static_cast<char>(f.chainCount >= 0 ? f.chainCount : static_cast<int>(f.chain.size()));
    out[62] = static_cast<char>(f.subordinateCount >= 0 ? f.subordinateCount
                                                        : static_cast<int>(f.subordinates.size()));
    size_t at = 63;
    for (const auto* list : {&f.chain, &f.subordinates})
        for (const FormationMember& m : *list) {
            if (at + 30 > out.size()) break;
            out.replace(at, 30, FormationMemberBytes(m));
            at += 30;
        }
    return out;
}

std::string RankMemberBytes(const RankMember& m) {
    std::string out(34, '\0');
    PutLe(out, 0, m.type, 4);
    PutLe(out, 4, m.id, 4);
    PutName(out, 8, m.name, 21);
    PutLe(out, 29, static_cast<uint16_t>(m.level), 2);
    out[31] = static_cast<char>(m.rank);
    out[32] = static_cast<char>(m.grade);
    out[33] = static_cast<char>(m.online);
    return out;
}

std::string RankListBody(uint16_t first, uint16_t second, const std::vector<RankMember>& members,
                         uint8_t result) {
    std::string out(3406, '\0');
    out[0] = static_cast<char>(result);
    PutLe(out, 1, first, 2);
    PutLe(out, 3, second, 2);
    out[5] = static_cast<char>(members.size());
    const std::string entries = RankListEntries(members);
    out.replace(6, entries.size(), entries);
    return out.substr(0, 3406);
}

std::string PagedRankListBody(uint8_t page, uint8_t lastPage, uint16_t first, uint16_t second,
                              const std::vector<RankMember>& members, uint8_t result) {
    std::string out(3408, '\0');
    out[0] = static_cast<char>(result);
    out[1] = static_cast<char>(page);
    out[2] = static_cast<char>(lastPage);
    PutLe(out, 3, first, 2);
    PutLe(out, 5, second, 2);
    out[7] = static_cast<char>(members.size());
    const std::string entries = RankListEntries(members);
    out.replace(8, entries.size(), entries);
    return out.substr(0, 3408);
}

std::string GradeReplyBody(uint8_t result, uint32_t id, uint8_t grade) {
    std::string out(7, '\0');
    out[0] = static_cast<char>(result);
    PutLe(out, 1, id, 4);
    out[5] = static_cast<char>(grade);
    return out;
}

}  // namespace testsupport
