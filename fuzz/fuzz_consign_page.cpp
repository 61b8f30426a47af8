// Hostile web pages: the consignment market's tolerant list page scan (inputs, tables, cells, entities, cut
// tags), the split of every cell text into a result row, and the help window's page: its text lines and
// links, the wrap of every line and the address of every link.
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "fixtures/FakeFont.h"
#include "support/ConsignPages.h"
#include "windows/hud/CUIGMWebRequest.h"
#include "windows/market/CConsignWebBrowser.h"

namespace {

// Feeds each page to two separate parsers and aborts when a result breaks its bounds. The market
// scan yields counts and cell texts, and each cell is split into a row. The help page reader
// yields lines, and links that refer to those lines by index and byte range; the links are
// resolved and the lines wrapped. The raw input also goes straight to the row splitter and the
// link resolver, so they are not limited to text a page scan has let through.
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
            "<table><tr><td>||" + text + "|||x||</td></tr></table><input name=TotalCount>",
            "<table><tr><td>" + text + "</td></tr></table><" + std::string(1030, 'x') +
                "><input name=TotalPage value=99999999999>",
            "<table><tr><td",
            "<!-- <td>a --><script>'<td>'</script><style>td{}</STYLE ><table><td>b<!--",
            "<p>a &amp b<br/>c<script>x<style></p><",
            "<>&nbsp;&#39;\r\n<SCRIPT",
            "<a href=\"../a.asp?x=1&amp;y=2#z\">one<br>two</a> <A HREF='//h/b'>\xB0\xA1 c</a><a "
            "href=javascript:x>",
            "<p>" + std::string(700, 'w') + " \xB0\xA1\xB0 " + std::string(90, ' ') + "z</p>"};
}

const FontClass& PageFont() {
    static const FontClass* font = [] {
        // The factory is installed before the font is constructed, so that the font can take its
        // faces from the fake one.
        FontClass::FaceFactorySeam() = fixtures::FakeFontFactory(6, 12);
        return new FontClass(0);
    }();
    return *font;
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_consign_page, ConsignPageSeeds) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    int32_t count = 0, pages = 0;
    int errorLine = 0;
    const std::vector<std::string> cells = CConsignWebBrowser::ScanPage(page, &count, &pages, &errorLine);
    // A total too large for 32 bits, such as the 99999999999 in one seed, must not come out
    // negative.
    if (count < 0 || pages < 0) std::abort();
    for (const std::string& cell : cells) {
        ConsignSearchRow row;
        CConsignWebBrowser::ParseRow(cell, row);
    }
    ConsignSearchRow row;
    CConsignWebBrowser::ParseRow(page, row);
    const CUIGMWebRequest::PageText text = CUIGMWebRequest::ReadPage(page);
    for (const CUIGMWebRequest::PageLink& link : text.links) {
        if (link.line >= text.lines.size() || link.begin >= link.end ||
            link.end > text.lines[link.line].size())
            std::abort();
        CUIGMWebRequest::ResolveLink("http://faq.example/customboard/faq_list.asp?strid=a", link.href);
    }
    for (const std::string& line : text.lines) {
        size_t at = 0;
        for (const auto& [begin, end] : CUIGMWebRequest::WrapLine(PageFont(), 2, line, 100)) {
            // Here at is the end of the previous piece. Pieces must keep their order and not
            // overlap, but gaps are allowed: after 0 to 10, a piece from 11 passes and one from 9
            // aborts.
            if (begin < at || end < begin || end > line.size()) std::abort();
            at = end;
        }
    }
    CUIGMWebRequest::ResolveLink("http://faq.example/a/b", page);
    return 0;
}
