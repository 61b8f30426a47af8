/*
 * Produces sample list pages in two steps: one function joins a result's fields into cell text,
 * the other wraps such cells in the page.
 */
#include "support/ConsignPages.h"

namespace testsupport {

// Fields without a value here stay "0". Text goes in unescaped, so a "|" in the seller would shift
// the later fields.
std::string ConsignRowText(const ConsignRowFields& row) {
    std::vector<std::string> fields(39, "0");
    fields[0] = row.seller;
    fields[1] = std::to_string(row.sellerId);
    fields[2] = std::to_string(row.price);
    fields[3] = std::to_string(row.itemId);
    fields[4] = "text";
    fields[5] = std::to_string(row.itemType);
    fields[8] = std::to_string(row.attribute5);
    fields[12] = std::to_string(row.attribute11);
    fields[13] = std::to_string(row.stack);
    // Pairs fill fields 14 to 37; the cap of 12 keeps them off field 38, the minutes.
    for (size_t k = 0; k < row.options.size() && k < 12; ++k) {
        fields[14 + 2 * k] = std::to_string(row.options[k].first);
        fields[15 + 2 * k] = std::to_string(row.options[k].second);
    }
    fields[38] = std::to_string(row.minutes);
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i) text += (i ? "|" : "") + fields[i];
    return text;
}

// Both totals are written as given, not counted from the cells, so a page can stand for part of a
// longer list.
std::string ConsignListPage(const std::vector<std::string>& cells, int32_t totalCount, int32_t totalPages) {
    std::string page = "<HTML><BODY>\n<form><INPUT type=\"hidden\" name=\"TotalCount\" value=\"" +
                       std::to_string(totalCount) +
                       "\">\n<input type=hidden name='TotalPage' value=" + std::to_string(totalPages) +
                       ">\n</form>\n<TABLE border=0>\n<TR><TD>list</TD></TR>\n";
    for (const std::string& cell : cells) page += "<TR><TD>" + cell + "</TD></TR>\n";
    page += "<TR><TD>EMPTY</TD></TR>\n</TABLE></BODY></HTML>\n";
    return page;
}

}  // namespace testsupport
