// The consignment market's web search: the query address, the split of a result text, the tolerant page
// scan, and a search fetched from a local HTTP server serving saved list pages.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "item/HalixItemManager.h"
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

TEST(ConsignWebSearch, AResultTextNeedsExactlyThirtyNineFieldsAndKeepsEmptyOnesInPlace) {
    ConsignRowFields fields;
    fields.seller = std::string(60, 'S');
    fields.sellerId = 4242;
    fields.price = 12345678901LL;
    fields.itemId = 77;
    fields.itemType = 0x280001;
    fields.attribute5 = 300;
    fields.stack = 0;
    fields.options = {{47, 1000}, {3, -1}};
    fields.minutes = 125;
    const std::string text = ConsignRowText(fields);
    ConsignSearchRow row;
    ASSERT_TRUE(CConsignWebBrowser::ParseRow(text, row));
    EXPECT_EQ(row.sellerName, std::string(51, 'S'));
    EXPECT_EQ(row.sellerId, 4242);
    EXPECT_EQ(row.price, 12345678901LL);
    EXPECT_EQ(row.itemId, 77u);
    EXPECT_EQ(row.itemType, 0x280001u);
    EXPECT_EQ(row.attribute5, 300);
    EXPECT_EQ(row.stack, 1) << "a stack of 0 is 1";
    EXPECT_EQ(row.optionIds[0], 47);
    EXPECT_EQ(row.optionValues[0], 1000);
    EXPECT_EQ(row.optionValues[1], 0xFFFF);
    EXPECT_EQ(row.minutes, 125);

    // Fields 6, 7 and 8 empty: three separators in a row still give three fields, and what follows keeps
    // its place.
    std::string gaps = text;
    size_t at = 0;
    for (int bar = 0; bar < 6; ++bar) at = gaps.find('|', at) + 1;
    const size_t end = gaps.find('|', gaps.find('|', gaps.find('|', at) + 1) + 1);
    gaps.replace(at, end - at, "||");
    ASSERT_TRUE(CConsignWebBrowser::ParseRow(gaps, row)) << gaps;
    EXPECT_EQ(row.attribute5, 0);
    EXPECT_EQ(row.minutes, 125);
    EXPECT_EQ(row.optionIds[0], 47);

    EXPECT_FALSE(CConsignWebBrowser::ParseRow(text + "|1", row)) << "40 fields";
    EXPECT_FALSE(CConsignWebBrowser::ParseRow(text.substr(0, text.rfind('|')), row)) << "38 fields";
    EXPECT_FALSE(CConsignWebBrowser::ParseRow("list", row));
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
    const std::vector<std::string> loose = CConsignWebBrowser::ScanPage(
        "<table><tr><td>a&amp;b<td><b>c</b><tr><td>d</table><td>outside<input name=x", &count, &pages);
    EXPECT_EQ(loose, (std::vector<std::string>{"a&b", "c", "d"}));
    EXPECT_EQ(count, 31);
    EXPECT_TRUE(CConsignWebBrowser::ScanPage("<table><tr><td", &count, &pages).empty());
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
        return response;
    });
    CConsignWebBrowser browser;
    ASSERT_TRUE(browser.Init(server.BaseUrl() + "/consignlist.asp"));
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
    ASSERT_EQ(browser.GetRows().size(), 1u);
    EXPECT_EQ(browser.GetRows()[0].itemId, 900u);
    EXPECT_EQ(browser.GetRows()[0].sellerName, potion.seller);
    EXPECT_EQ(browser.GetTotalCount(), 1);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Query(), "worldid=3&Page=1&name=potion");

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
