#pragma once
// Saved pages of the consignment market's list service, written the way the service writes them: the
// "TotalCount" and "TotalPage" inputs, a table whose header cell is no result, one cell per result with the
// 39 fields separated by "|", and a last cell reading "EMPTY".
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct ConsignRowFields {
    std::string seller = "Seller";
    int32_t sellerId = 0;
    int64_t price = 0;
    uint32_t itemId = 0;
    uint32_t itemType = 0;
    int32_t attribute5 = 0;
    int32_t attribute11 = 0;
    int32_t stack = 1;
    std::vector<std::pair<int, int>> options;  // (id, value) pairs, at most 12
    int32_t minutes = 0;
};

// The 39 fields of one result.
std::string ConsignRowText(const ConsignRowFields& row);
std::string ConsignListPage(const std::vector<std::string>& cells, int32_t totalCount, int32_t totalPages);

}  // namespace testsupport
