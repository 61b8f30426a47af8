// Hostile web pages: the consignment market's tolerant list page scan (inputs, tables, cells, entities, cut
// tags), the split of every cell text into a result row, and the help window's page text lines.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "support/ConsignPages.h"
#include "windows/hud/CUIGMWebRequest.h"
#include "windows/market/CConsignWebBrowser.h"

namespace {

std::vector<std::string> ConsignPageSeeds() {
    testsupport::ConsignRowFields row;
    row.itemId = 5;
    row.itemType = 0x280002;
    row.options = {{47, 100}};
    const std::string text = testsupport::ConsignRowText(row);
    return {testsupport::ConsignListPage({text, text}, 2, 1),
            testsupport::ConsignListPage({}, 0, 0),
            "<table><tr><td>a&amp;b<td><b>c</b><tr><td>d</table><td>x<input name=TotalPage value=9",
            "<TABLE><TR><TD>" + text + "||||</TD></TR></TABLE>",
            "<table><tr><td",
            "<p>a &amp b<br/>c<script>x<style></p><",
            "<>&nbsp;&#39;\r\n<SCRIPT"};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_consign_page, ConsignPageSeeds) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    int32_t count = 0, pages = 0;
    for (const std::string& cell : CConsignWebBrowser::ScanPage(page, &count, &pages)) {
        ConsignSearchRow row;
        CConsignWebBrowser::ParseRow(cell, row);
    }
    ConsignSearchRow row;
    CConsignWebBrowser::ParseRow(page, row);
    CUIGMWebRequest::PageLines(page);
    return 0;
}
