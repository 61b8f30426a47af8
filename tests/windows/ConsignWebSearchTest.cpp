// The consignment market's web search: the query address, the split of a result text, the tolerant page
// scan, and a search fetched from a local HTTP server serving saved list pages.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "item/HalixItemManager.h"
#include "support/BugReportCapture.h"
#include "support/ConsignPages.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedFeatures.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "windows/market/CConsignWebBrowser.h"
#include "windows/market/CUIConsignmentSellMgr.h"

namespace consignweb {
namespace {

using testsupport::ConsignListPage;
using testsupport::ConsignRowFields;
using testsupport::ConsignRowText;

// A category of the tree stands for the item kinds its texts name (the item catalogue's kind names).
TEST(ConsignWebSearch, ACategoryStandsForTheKindsItsTextsName) {
    CTextTable texts("no-such-data-folder");
    for (int32_t id = 3395; id <= 3499; ++id) testsupport::AddText(texts, id, "K" + std::to_string(id));
    for (int32_t id : {4501, 4502}) testsupport::AddText(texts, id, "K" + std::to_string(id));
    CTextTable* previous = g_pTextTable;
    g_pTextTable = &texts;
    {
        HalixItemManager catalogue("no-such-data-folder");
        using Kinds = std::vector<int32_t>;
        auto first = [](int32_t textId, size_t n) {
            const auto kinds = CUIConsignmentSellSearch::KindsOfText(textId);
            return Kinds(kinds.begin(), kinds.begin() + static_cast<std::ptrdiff_t>(n));
        };
        struct Case {
            const char* what;
            int32_t text;
            bool features;
            Kinds kinds;  // the first eight of the fifteen; the rest -1
        };
        const Case cases[] = {
            {"nothing chosen", 0, true, Kinds(8, -1)},
            {"3455 sends four kinds and kind 8", 3455, false, {66, 67, 68, 93, -1, -1, -1, 53}},
            {"3433: two", 3433, false, {29, 30, -1, -1, -1, -1, -1, -1}},
            {"3452 needs feature 60", 3452, false, Kinds(8, -1)},
            {"3452 with feature 60", 3452, true, {54, 55, -1, -1, -1, -1, -1, -1}},
            {"a leaf names its own kind", 3414, false, {13, -1, -1, -1, -1, -1, -1, -1}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            testsupport::ScopedFeatures features{{60, c.features ? 1 : 0}, {35, c.features ? 1 : 0}};
            EXPECT_EQ(first(c.text, 8), c.kinds);
            EXPECT_EQ(first(c.text, 15).back(), -1);
        }
        testsupport::ScopedFeatures with35{{35, 1}};
        EXPECT_EQ(first(3401, 12), (Kinds{1, 2, 4, 3, 5, 9, 10, 11, 12, 6, 7, 8}));
    }
    g_pTextTable = previous;
}

TEST(ConsignWebSearch, TheQueryAddressCarriesOnlyTheFiltersGiven) {
    const std::string list = "http://market.example/consignlist.asp";
    ConsignSearchQuery all;
    all.worldId = 7;
    struct Case {
        const char* what;
        ConsignSearchQuery query;
        const char* expected;
    };
    ConsignSearchQuery oneLevel = all, levels = all, grade = all, named = all, kinds = all, sorted = all;
    oneLevel.levelMin = 10;
    levels.levelMin = 10;
    levels.levelMax = 20;
    grade.grade = 2;
    // Name and seller go out percent-encoded byte by byte, code page 949 bytes included.
    named.name = "a b&c=\xB0\xA1";
    named.seller = "Kim%";
    kinds.kinds[0] = 5;
    kinds.kinds[14] = 9;
    kinds.kinds[3] = 0;
    sorted.sortType = 3;
    sorted.page = 4;
    const Case cases[] = {
        {"empty", all, "?worldid=7&Page=1"},
        {"one level box", oneLevel, "?worldid=7&Page=1"},
        {"both levels", levels, "?worldid=7&Page=1&levels=10&levele=20"},
        {"grade choice 2", grade, "?worldid=7&Page=1&grade=3"},
        {"name and seller", named, "?worldid=7&Page=1&name=a%20b%26c%3d%b0%a1&seller=Kim%25"},
        {"kinds", kinds, "?worldid=7&Page=1&kind1=5&kind15=9"},
        {"sort", sorted, "?worldid=7&Page=4&sorttype=3&sort=2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CConsignWebBrowser::BuildSearchAddress(list, c.query), list + c.expected) << c.what;
}

// One reply text, field by field: 0 seller name, 1 seller id, 2 price, 3 item id, 4 unused text, 5 item
// type, 6 and 7 unused, 8 attribute 5, 9 to 11 attributes 6 to 8, 12 attribute 11, 13 stack, 14 + 2k and
// 15 + 2k option pair k, 38 remaining minutes.
std::vector<std::string> ReplyFields() {
    std::vector<std::string> f(39, "0");
    f[0] = std::string(60, 'S');
    f[1] = "  -17x";
    f[2] = "12345678901";
    f[3] = "77";
    f[4] = "text";
    f[5] = "2621441";
    f[6] = "300";
    f[7] = "-1";
    f[8] = "70000";
    f[9] = "*";
    f[10] = "65535";
    f[11] = "32768";
    f[12] = "258";
    f[13] = "0";
    f[14] = "303";
    f[15] = "1000";
    f[16] = "3";
    f[17] = "-1";
    f[36] = "9";
    f[37] = "+7";
    f[38] = "125";
    return f;
}

std::string Join(const std::vector<std::string>& fields) {
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i) text += (i ? "|" : "") + fields[i];
    return text;
}

TEST(ConsignWebSearch, AReplyTextOfThirtyNineFieldsBecomesARow) {
    ConsignSearchRow row;
    ASSERT_TRUE(CConsignWebBrowser::ParseRow(Join(ReplyFields()), row));
    EXPECT_EQ(row.sellerName, std::string(51, 'S')) << "at most 51 bytes";
    EXPECT_EQ(row.sellerId, -17) << "blanks, a sign, digits up to the first other character";
    EXPECT_EQ(row.price, 12345678901LL);
    EXPECT_EQ(row.itemId, 77u);
    EXPECT_EQ(row.itemType, 2621441u);
    EXPECT_EQ(row.attribute5, 70000 & 0xFFFF);
    EXPECT_EQ(row.attribute6, 0) << "the placeholder reads 0";
    EXPECT_EQ(row.attribute7, -1);
    EXPECT_EQ(row.attribute8, -32768);
    EXPECT_EQ(row.attribute11, 2);
    EXPECT_EQ(row.stack, 1) << "a stack of 0 is 1";
    EXPECT_EQ(row.optionIds[0], 47);
    EXPECT_EQ(row.optionValues[0], 1000);
    EXPECT_EQ(row.optionIds[1], 3);
    EXPECT_EQ(row.optionValues[1], 0xFFFF);
    EXPECT_EQ(row.optionIds[11], 9);
    EXPECT_EQ(row.optionValues[11], 7);
    EXPECT_EQ(row.minutes, 125);

    // How the separators split: two in a row hold a "*", three or more count as one, one at either end
    // holds a "*" there; only exactly 39 fields make a row.
    auto with = [](std::initializer_list<std::pair<size_t, const char*>> changes) {
        std::vector<std::string> f = ReplyFields();
        for (const auto& [at, value] : changes) f[at] = value;
        return Join(f);
    };
    std::vector<std::string> forty = ReplyFields(), short38 = ReplyFields();
    forty.push_back("1");
    short38.pop_back();
    struct Case {
        const char* what;
        std::string text;
        bool parses;
        const char* seller;
        int32_t minutes;
        uint16_t stack;
    };
    const std::string kept(51, 'S');
    const Case cases[] = {
        {"38 fields", Join(short38), false, "", 0, 0},
        {"40 fields", Join(forty), false, "", 0, 0},
        {"a header cell", "list", false, "", 0, 0},
        {"one empty field keeps its place", with({{13, ""}}), true, kept.c_str(), 125, 1},
        {"two empty fields in a row", with({{6, ""}, {7, ""}}), false, "", 0, 0},
        {"an empty seller at the start", with({{0, ""}}), true, "*", 125, 1},
        {"an empty last field", with({{38, ""}, {13, "4"}}), true, kept.c_str(), 0, 4},
        {"the last two fields empty", with({{37, ""}, {38, ""}}), false, "", 0, 0},
        {"two empty fields at the start", with({{0, ""}, {1, ""}}), true, "*", 125, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConsignSearchRow parsed;
        ASSERT_EQ(CConsignWebBrowser::ParseRow(c.text, parsed), c.parses) << c.text;
        if (!c.parses) continue;
        EXPECT_EQ(parsed.sellerName, c.seller);
        EXPECT_EQ(parsed.minutes, c.minutes);
        EXPECT_EQ(parsed.stack, c.stack);
        EXPECT_EQ(parsed.itemId, 77u);
        EXPECT_EQ(parsed.optionIds[0], 47);
    }
}

TEST(ConsignWebSearch, ThePageScanReadsTheTotalsAndTheCellsUpToEmpty) {
    ConsignRowFields first, second;
    first.itemId = 1;
    second.itemId = 2;
    std::string page = ConsignListPage({ConsignRowText(first), "  " + ConsignRowText(second) + " "}, 31, 2);
    page += "<table><tr><td>" + ConsignRowText(first) + "</td></tr></table>";
    int32_t count = -1, pages = -1;
    const std::vector<std::string> cells = CConsignWebBrowser::ScanPage(page, &count, &pages);
    EXPECT_EQ(count, 31);
    EXPECT_EQ(pages, 2);
    ASSERT_EQ(cells.size(), 3u) << "the header cell, two results; nothing after EMPTY";
    EXPECT_EQ(cells[0], "list");
    EXPECT_EQ(cells[2], ConsignRowText(second)) << "blanks at the ends cut";

    // Without the inputs the totals stay; cells without their closing tags and tags cut off end quietly.
    // Entities are decoded in any case; one not known, or cut off, stays as written.
    const std::vector<std::string> loose = CConsignWebBrowser::ScanPage(
        "<table><tr><td>a&amp;b&#124;&AMP;&#39;<td><b>c&copy;</b><tr><td>d&am</table><td>outside<input "
        "name=x",
        &count, &pages);
    EXPECT_EQ(loose, (std::vector<std::string>{"a&b|&'", "c&copy;", "d&am"}));
    EXPECT_EQ(count, 31);
    EXPECT_TRUE(CConsignWebBrowser::ScanPage("<table><tr><td", &count, &pages).empty());

    // The totals' inputs: names compared with their case; a missing value reads 0; out of range is kept
    // within 0 .. INT32_MAX.
    struct Total {
        const char* input;
        int32_t count;
    };
    const Total totals[] = {
        {"<input name=TotalCount>", 0},
        {"<input name=totalcount value=5>", 31},
        {"<INPUT\nname=\"TotalCount\" value=\"-5\">", 0},
        {"<input name=TotalCount value=99999999999>", INT32_MAX},
        {"<input name=TotalCount value=' 12abc'>", 12},
    };
    for (const Total& t : totals) {
        count = 31;
        CConsignWebBrowser::ScanPage(t.input, &count, &pages);
        EXPECT_EQ(count, t.count) << t.input;
    }

    // An element whose tag name is longer than 1,024 bytes ends the reading: what came before stays, the
    // inputs after it are not read.
    int errorLine = -1;
    const std::string longTag = "<table><tr><TD\n class=r>one</td><td>two</td></tr></table><" +
                                std::string(1025, 'x') + "><input name=TotalPage value=7>";
    count = pages = 3;
    EXPECT_EQ(CConsignWebBrowser::ScanPage(longTag, &count, &pages, &errorLine),
              (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(errorLine, 557);
    EXPECT_EQ(pages, 3);
    const std::string fits = "<" + std::string(1024, 'x') + "><input name=TotalPage value=7>";
    CConsignWebBrowser::ScanPage(fits, &count, &pages, &errorLine);
    EXPECT_EQ(errorLine, 0);
    EXPECT_EQ(pages, 7);

    // Comments and scripts hold no elements; the end-of-list text of the text table ends the cells as
    // "EMPTY" does.
    CTextTable texts("no-such-data-folder");
    testsupport::AddText(texts, 1700027, "No more goods");
    CTextTable* previous = g_pTextTable;
    g_pTextTable = &texts;
    count = 4;
    const std::vector<std::string> ended = CConsignWebBrowser::ScanPage(
        "<!-- <table><tr><td>hidden</td></tr></table> --><script>var s = '<input name=TotalCount value=5>"
        "<table><td>x';</SCRIPT><table><tr><td>a</td><td> No more goods </td><td>b</td></tr></table>",
        &count, &pages);
    g_pTextTable = previous;
    EXPECT_EQ(ended, (std::vector<std::string>{"a"}));
    EXPECT_EQ(count, 4);
}

TEST(ConsignWebSearch, ASearchIsFetchedFromTheListServiceAndItsRowsRead) {
    testsupport::LoopbackHttpServer server;
    ConsignRowFields potion;
    potion.seller = "\xB1\xE8";  // a Korean name, in code page 949 once read
    potion.itemId = 900;
    potion.itemType = 0x280002;
    potion.price = 1500;
    potion.minutes = 60;
    server.SetHandler([&](const testsupport::LoopbackHttpServer::Request& request) {
        testsupport::LoopbackHttpServer::Response response;
        if (request.Path() != "/consignlist.asp") {
            response.status = 404;
            response.reason = "Not Found";
            return response;
        }
        ConsignRowFields utf8 = potion;
        utf8.seller = "\xEA\xB9\x80";  // the same name in UTF-8
        response.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        response.body = ConsignListPage({ConsignRowText(utf8)}, 1, 1);
        // Page 2: no totals before an element the reader cannot take.
        if (request.Query().find("Page=2") != std::string::npos)
            response.body = "<table><tr><td>" + ConsignRowText(utf8) + "</td></tr></table><" +
                            std::string(1100, 'x') + "><input name=TotalCount value=9>";
        return response;
    });
    CConsignWebBrowser browser;
    ASSERT_TRUE(browser.Init(server.BaseUrl() + "/consignlist.asp"));
    // The search's view is a hidden one-pixel view at (1, 1) without any bar.
    EXPECT_TRUE(browser.IsOpen());
    EXPECT_FALSE(browser.IsVisible());
    const CWebBrowser::Rect view = browser.GetCreatedRect();
    EXPECT_EQ(view.left, 1);
    EXPECT_EQ(view.top, 1);
    EXPECT_EQ(view.right, 2);
    EXPECT_EQ(view.bottom, 2);
    for (int bar = 0; bar < CWebBrowser::kBarCount; ++bar)
        EXPECT_FALSE(browser.HasBar(static_cast<CWebBrowser::Bar>(bar)));
    ConsignSearchQuery query;
    query.worldId = 3;
    query.name = "potion";
    ASSERT_TRUE(browser.RequestSearch(query));
    const auto waitComplete = [&] {
        for (int i = 0; i < 500 && browser.GetReadyState() != CWebBrowser::kReadyComplete; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return browser.GetReadyState() == CWebBrowser::kReadyComplete;
    };
    ASSERT_TRUE(waitComplete());
    browser.LoadResults();
    browser.LoadResults();  // reading the page again gives the same rows
    ASSERT_EQ(browser.GetRows().size(), 1u);
    EXPECT_EQ(browser.GetRows()[0].itemId, 900u);
    EXPECT_EQ(browser.GetRows()[0].sellerName, potion.seller);
    EXPECT_EQ(browser.GetTotalCount(), 1);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Query(), "worldid=3&Page=1&name=potion");

    // The next search's page has no totals: they stay; its reading ends early and is reported.
    testsupport::BugReportCapture reports;
    query.page = 2;
    ASSERT_TRUE(browser.RequestSearch(query));
    ASSERT_TRUE(waitComplete());
    browser.LoadResults();
    EXPECT_EQ(browser.GetRows().size(), 1u);
    EXPECT_EQ(browser.GetTotalCount(), 1);
    EXPECT_EQ(browser.GetTotalPages(), 1);
    const auto sent = reports.Reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].subject, "ConsignWebBrowser Error Report!!");
    EXPECT_EQ(sent[0].body, "ErrorCode:122, ErrorStr:ERROR_INSUFFICIENT_BUFFER, ErrorLine:557");

    // A page that is not there completes with no rows; the totals stay.
    CConsignWebBrowser missing;
    missing.Init(server.BaseUrl() + "/nothing.asp");
    ASSERT_TRUE(missing.RequestSearch(query));
    for (int i = 0; i < 500 && missing.GetReadyState() != CWebBrowser::kReadyComplete; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    missing.LoadResults();
    EXPECT_TRUE(missing.GetRows().empty());
    missing.Quit();
    EXPECT_FALSE(missing.RequestSearch(query)) << "no browser after Quit";
}

}  // namespace
}  // namespace consignweb
